// The centric page: width of a centre-input column, how the centre line divides it, and the
// rounding of its corners, head and tail, with a picture of the division.
#pragma once

#include "common/params/fill_params.h"
#include "panels/panel_mechanics.h"

class CPropertyCentricDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CPropertyCentricDlg(QWidget* parent = nullptr);

    void SetPara(CInputCenterC para, CInputCenterCData flags);
    void UpdatePara(CInputCenterC para, CInputCenterCData flags);
    void GetPara(CInputCenterC* para, CInputCenterCData* flags);
    void GetStoredPara(CInputCenterC* para, CInputCenterCData* flags) const;
    void ClearChangeFlags() { m_Change.SetAll(0); }
    void OnDestroy() override;

    // The heights above and below the centre line in a preview of height h.
    static void SplitHeights(int ratio, int h, int& above, int& below);

protected:
    void InitControls() override;
    void showEvent(QShowEvent* event) override;

private:
    void ReadEdits();
    void EnableDependents();
    void ShowValues();

    double m_dWidth = 3.0;
    int m_nOffsetRatio = 50;
    int m_bCornerRound = 0;
    int m_nCornerAngle = 90;
    double m_dFirstSide = 1.0;
    double m_dSecondSide = 1.0;
    int m_bHeadRound = 0;
    double m_dHeadLength = 1.0;
    int m_bTailRound = 0;
    double m_dTailLength = 1.0;
    CInputCenterCData m_Load;
    CInputCenterCData m_Change;
    CGeneralEdit* m_editWidth = nullptr;
    CGeneralEdit* m_editRatio = nullptr;
    CGeneralEdit* m_editAngle = nullptr;
    CGeneralEdit* m_editFirst = nullptr;
    CGeneralEdit* m_editSecond = nullptr;
    CGeneralEdit* m_editHead = nullptr;
    CGeneralEdit* m_editTail = nullptr;
    QCheckBox* m_checkCorner = nullptr;
    QCheckBox* m_checkHead = nullptr;
    QCheckBox* m_checkTail = nullptr;
    QWidget* m_pPreview = nullptr;
};

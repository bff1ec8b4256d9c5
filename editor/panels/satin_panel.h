// The satin panel: stitch spacing, repeat count, interval and automatic split of a satin fill.
#pragma once

#include "panels/panel_mechanics.h"
#include "common/params/fill_params.h"

class CStitchSatinDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchSatinDlg(QWidget* parent = nullptr);

    void SetPara(CStitchSatin para, CStitchSatinData flags);
    void UpdatePara(CStitchSatin para, CStitchSatinData flags);
    void GetPara(CStitchSatin& para, CStitchSatinData& flags);
    void GetStoredPara(CStitchSatin& para, CStitchSatinData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override;

    static constexpr int kRepeatValues[] = {1, 3, 5, 7, 9, 11, 13, 15, 20, 30, 40, 50};

protected:
    void InitControls() override;

private:
    void ReadEdits();
    void EnableSplit();

    // Working copy: lengths in millimetres, the byte field as an int.
    int m_nRepeatCount = 1;
    double m_dSpacing = 0.40;
    int m_bAutoSplit = 0;
    double m_dSplitLength = 7.00;
    double m_dMinStitch = 0.40;
    int m_bBothSides = 0;
    int m_nInterval = 0;
    // The backlash group has no visible control; its fields pass through as the record holds them.
    int m_bCompA = 0;
    int m_nCompPosA = 2;
    int m_nCompValueA = 50;
    int m_bCompB = 0;
    int m_nCompPosB = 2;
    int m_nCompValueB = 50;
    int m_nCompType = 1;

    CStitchSatinData m_LoadFlags;
    CStitchSatinData m_ChangeFlags;

    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editSplitLength = nullptr;
    CGeneralEdit* m_editMinStitch = nullptr;
    CGeneralEdit* m_editInterval = nullptr;
    QComboBox* m_comboRepeat = nullptr;
    QCheckBox* m_checkAutoSplit = nullptr;
};

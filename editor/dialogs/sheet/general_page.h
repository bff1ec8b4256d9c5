// The general page: size of the selection in mm and percent (optionally keeping the aspect
// ratio), position, mirroring, rotation and slant.
#pragma once

#include "model/common_para.h"
#include "panels/panel_mechanics.h"

class CPropertyCommonDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CPropertyCommonDlg(QWidget* parent = nullptr);

    // The selection's size and centre in mm, the base of the percent values; before the page is
    // built.
    void SetCurrentGeometry(double width, double height, double x, double y);
    // Reads no control: the values are those of the last edit.
    void GetPara(COMMON_PARA* para, COMMON_PARA_DATA* flags) const;
    void ClearChangeFlags() { m_Change = COMMON_PARA_DATA(); }
    void OnDestroy() override;

protected:
    void InitControls() override;
    void showEvent(QShowEvent* event) override;

private:
    // A size edit changed: width (or height) in mm or in percent.
    void OnSizeChanged(bool width, bool percent);
    void Show(CGeneralEdit* edit, double value);

    double m_dCurWidth = 0, m_dCurHeight = 0;
    double m_dWidth = 0, m_dHeight = 0;
    double m_dHeightPercent = 100, m_dWidthPercent = 100;
    double m_dX = 0, m_dY = 0;
    int m_nRotate = 0, m_nSlant = 0;
    int m_bKeepRatio = 1, m_bMirrorX = 0, m_bMirrorY = 0;
    COMMON_PARA_DATA m_Change;
    int m_bWriting = 0;  // the page writes its own edits
    int m_nSizeEditFlag = 0;  // the size edits set their flags themselves
    CGeneralEdit* m_editWidth = nullptr;
    CGeneralEdit* m_editHeight = nullptr;
    CGeneralEdit* m_editWidthPercent = nullptr;
    CGeneralEdit* m_editHeightPercent = nullptr;
    CGeneralEdit* m_editX = nullptr;
    CGeneralEdit* m_editY = nullptr;
    CGeneralEdit* m_editRotate = nullptr;
    CGeneralEdit* m_editSlant = nullptr;
    QCheckBox* m_checkKeep = nullptr;
    QCheckBox* m_checkMirrorX = nullptr;
    QCheckBox* m_checkMirrorY = nullptr;
};

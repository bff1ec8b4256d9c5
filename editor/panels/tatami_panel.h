// The tatami panel: stitch spacing and lengths, a random factor, how neighbouring rows are offset
// (two factors or a standard pattern from the tatami library, previewed) and the return stitch.
// Its new-pattern button opens the pattern dialog to make a pattern file.
#pragma once

#include "common/params/fill_params.h"
#include "panels/panel_mechanics.h"

class QPushButton;
class QRadioButton;
class QToolButton;
class CPatternWnd;

class CStitchTatamiDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchTatamiDlg(QWidget* parent = nullptr);

    void SetPara(CStitchTatami para, CStitchTatamiData flags);
    void UpdatePara(CStitchTatami para, CStitchTatamiData flags);
    void GetPara(CStitchTatami& para, CStitchTatamiData& flags);
    void GetStoredPara(CStitchTatami& para, CStitchTatamiData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    // "新建图案": the pattern dialog, then the list again with the new pattern chosen.
    void OnNewPattern();

    CPatternWnd* m_pPreview = nullptr;
    QComboBox* m_comboPattern = nullptr;     // 3268
    QPushButton* m_btnNewPattern = nullptr;  // 3269
    QRadioButton* m_radioFactors = nullptr;  // 3262
    QRadioButton* m_radioSplit = nullptr;    // 3263 (hidden)
    QRadioButton* m_radioPattern = nullptr;  // 3267
    QToolButton* m_btnReturn[3] = {};        // 3264, 3265, 3266

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ShowMode();
    void ShowReturnKind();
    void SelectPatternIndex();
    void ShowPattern();
    void ReadEdits();
    void FillPatternList();
    void OnReturnKind(int kind);
    void OnModeFactors();
    void OnModeSplit();
    void OnModePattern();
    void OnPatternChosen(int index);

    int m_nReturnKind = 1;
    int m_nOffsetMode = 0;
    double m_dSpacing = 0.40;
    double m_dStitchLength = 4.00;
    double m_dMinStitch = 0.40;
    int m_nRandomFactor = 0;
    double m_dOffsetA = 0.60;
    double m_dOffsetB = 0.60;
    int m_nPatternIndex = 0;
    int m_nPatternPeriod = 4;
    int m_nPatternOffsets[TATAMI_PATTERN_COUNT] = {};

    CStitchTatamiData m_LoadFlags;
    CStitchTatamiData m_ChangeFlags;

    CGeneralEdit* m_editSpacing = nullptr;       // 3240
    CGeneralEdit* m_editRandom = nullptr;        // 3241
    CGeneralEdit* m_editStitchLength = nullptr;  // 3242
    CGeneralEdit* m_editMinStitch = nullptr;     // 3243
    CGeneralEdit* m_editOffsetA = nullptr;       // 3244
    CGeneralEdit* m_editOffsetB = nullptr;       // 3245
    CGeneralEdit* m_editAngle = nullptr;         // 3246 (hidden)
    CGeneralEdit* m_editOrder = nullptr;         // 3247 (hidden)
};

// The sequin fill panel: the tack style of the sequins (a list of pictures), the sequin feeder,
// the spacing and the margin to the outline.
#pragma once

#include <memory>

#include "common/params/fill_params.h"
#include "panels/panel_mechanics.h"

class CBitmapKeyed;
class CBitmapPickerCombo;

class CStitchFillSequinDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchFillSequinDlg(QWidget* parent = nullptr);
    ~CStitchFillSequinDlg() override;

    void SetPara(CStitchFillSequin para, CStitchFillSequinData flags);
    void UpdatePara(CStitchFillSequin para, CStitchFillSequinData flags);
    void GetPara(CStitchFillSequin& para, CStitchFillSequinData& flags);
    void GetStoredPara(CStitchFillSequin& para, CStitchFillSequinData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    static constexpr int kStyleCount = 30;
    // Picture of style i: resource kFirstStyleBitmap + i.
    static constexpr unsigned kFirstStyleBitmap = 255;
    // Styles whose sequins touch: the spacing is not used and is stored as 0.
    static bool IsTouchingStyle(int style) { return style == 15 || style == 16 || style == 19 || style == 20; }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();
    // The spacing rule needs a style that is one value for everything edited, or one the user chose.
    bool SpacingUnused() const;

    int m_bRandomFill = 0;
    int m_nSequinStyle = 0;
    int m_nSequinType = 30;
    double m_dSequinSpacing = 0.0;
    double m_dOuterDistance = 0.20;
    CStitchFillSequinData m_LoadFlags;
    CStitchFillSequinData m_ChangeFlags;
    // One picture per style, alive as long as the list that shows them.
    std::unique_ptr<CBitmapKeyed> m_StyleBitmaps[kStyleCount];
    CBitmapPickerCombo* m_comboStyle = nullptr;
    QComboBox* m_comboType = nullptr;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editOuter = nullptr;
};

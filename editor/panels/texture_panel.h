// The texture fill panel (pattern repeat split): which repeat pattern of the library, its size and
// repeat spacings and offsets, the stitch values and one of three placement modes. Its pattern
// button opens the library browser on the repeat patterns; the preview shows the pattern's lines.
#pragma once

#include "common/params/fill_params.h"
#include "panels/panel_mechanics.h"

class QPushButton;
class QToolButton;
class CPreviewFrame;

class CStitchTextureDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchTextureDlg(QWidget* parent = nullptr);

    void SetPara(CStitchTexture para, CStitchTextureData flags);
    void UpdatePara(CStitchTexture para, CStitchTextureData flags);
    void GetPara(CStitchTexture& para, CStitchTextureData& flags);
    void GetStoredPara(CStitchTexture& para, CStitchTextureData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    // "图案类型": the browser on the repeat patterns.
    void OnPatternButton();

    enum { E_SIZE_X, E_SIZE_Y, E_SPACING, E_LENGTH, E_MIN, E_OFFSET, E_RANDOM, E_ROW_SPACING, E_ROW_OFFSET,
           E_COL_SPACING, E_COL_OFFSET, E_COUNT };
    CGeneralEdit* m_edit[E_COUNT] = {};
    QToolButton* m_btnMode[3] = {};  // 3341, 3342, 3343
    QPushButton* m_btnPattern = nullptr;  // 3357
    CPreviewFrame* m_pFrame = nullptr;
    double m_dNaturalWidth = 0.0;
    double m_dNaturalHeight = 0.0;

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ShowMode();
    void ReadEdits();
    // Draws the pattern of the title; 0 (and the old picture kept) when it has no line.
    int DrawPattern();
    void OnMode(int mode);

    int m_nPatternMode = 0;
    // Lengths in millimetres, by edit; the random factor as a whole number.
    double m_dValue[E_COUNT] = {6.00, 6.00, 0.40, 4.00, 0.40, 0.25, 0.0, 6.00, 0.00, 6.00, 0.00};
    CString m_strPattern = L"Arrow";
    CStitchTextureData m_LoadFlags;
    CStitchTextureData m_ChangeFlags;
};

// The texture split page: the object's stitches split along the lines of a library pattern, tiled
// over the object with a tile size, row and column spacing and rotation, in one of four kinds. The
// pattern button opens the library browser on the repeat patterns; the frame shows the pattern.
#pragma once

#include "common/params/effect_params.h"
#include "panels/effect_page_base.h"

class CPreviewFrame;
class QPushButton;

class CEffectTextureDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 465 };
    explicit CEffectTextureDlg(QWidget* parent = nullptr);

    void SetPara(CEffectTexture para, CEffectTextrueData flags);
    void UpdatePara(CEffectTexture para, CEffectTextrueData flags);
    void GetPara(CEffectTexture& para, CEffectTextrueData& flags);
    void OnDestroy() override { ReadEdits(); }

    // "图案类型".
    void OnPatternButton();

    enum { E_SIZE_X, E_SIZE_Y, E_ROW_SPACING, E_COL_SPACING, E_COUNT };
    CGeneralEdit* m_edit[E_COUNT] = {};        // 3685-3688
    CGeneralEdit* m_editRotation = nullptr;    // 3691
    QCheckBox* m_checkUse = nullptr;           // 3684
    QToolButton* m_btnKind[4] = {};            // 3680-3683
    QPushButton* m_btnPattern = nullptr;       // 3694
    CPreviewFrame* m_pFrame = nullptr;         // 3695
    double m_dNaturalWidth = 0.0;
    double m_dNaturalHeight = 0.0;

protected:
    void InitControls() override;

private:
    void ShowValues() override;
    void ReadEdits();
    // The preview of the held title; 0 (the old picture kept) when the file has no line.
    int DrawPattern();
    void ShowPreview();

    int m_bShown = 0;
    int m_bUse = 0;
    int m_nSplitKind = 0;
    double m_dValue[E_COUNT] = {6.00, 6.00, 6.00, 6.00};
    int m_nRotation = 0;
    CString m_strPattern = L"Arrow";
    CEffectTextrueData m_LoadFlags;
    CEffectTextrueData m_ChangeFlags;
};

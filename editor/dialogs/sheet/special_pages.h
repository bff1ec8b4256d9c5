// The pages of the object values that are no stitch-type panels: the underlay run of fills
// (embroidery page), brightness and contrast of images, and line style, width and fill of vector
// objects.
#pragma once

#include "common/params/text_vector_image_params.h"
#include "panels/panel_mechanics.h"

class CLineTypeCombo;
class CPropertyCentricDlg;
class CPropertyFontDlg;
class QRadioButton;

class CPropertyEmbDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CPropertyEmbDlg(QWidget* parent = nullptr);

    // Lengths in 0.01 mm; the last two values are not taken.
    void SetPara(int runLength, int edgeDistance, int runLoad, int edgeLoad, int, int);
    void UpdatePara(int runLength, int edgeDistance, int runLoad, int edgeLoad, int alongLoad, int alongEdge);
    void GetPara(int* runLength, int* edgeDistance, int* runFlag, int* edgeFlag, int* alongFlag, int* alongEdge);
    void ClearChangeFlags();
    void OnDestroy() override;

    CGeneralEdit* RunLengthEdit() const { return m_editRunLength; }

protected:
    void InitControls() override;
    void showEvent(QShowEvent* event) override;

private:
    double m_dRunLength = 2.5;
    int m_bRunLoad = 1;
    int m_bRunChange = 0;
    int m_bEdgeLoad = 1;
    int m_bEdgeChange = 0;
    double m_dEdgeDistance = 0.6;
    CGeneralEdit* m_editRunLength = nullptr;
    CGeneralEdit* m_editEdgeDistance = nullptr;
    int m_bAlongLoad = 1;
    int m_bAlongChange = 0;
    int m_bAlongEdge = 0;
    QCheckBox* m_checkAlong = nullptr;
};

class CPropertyImageDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CPropertyImageDlg(QWidget* parent = nullptr);

    void SetPara(CImagePara para, CImageParaData flags);
    void UpdatePara(CImagePara para, CImageParaData flags);
    // The record's third value is left alone.
    void GetPara(CImagePara* para, CImageParaData* flags);
    void ClearChangeFlags() { m_Change.SetAll(0); }
    void OnDestroy() override;

protected:
    void InitControls() override;
    void showEvent(QShowEvent* event) override;

private:
    void ReadEdits();

    CImageParaData m_Load;
    CImageParaData m_Change;
    CGeneralEdit* m_editBrightness = nullptr;
    int m_nBrightness = 0;
    CGeneralEdit* m_editContrast = nullptr;
    int m_nContrast = 0;
};

class CPropertyVectorDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CPropertyVectorDlg(QWidget* parent = nullptr);

    void SetPara(CVectorPara para, CVectorParaData flags);
    void UpdatePara(CVectorPara para, CVectorParaData flags);
    void GetPara(CVectorPara* para, CVectorParaData* flags);
    // The values stored when the window went; no control is read.
    void GetStoredPara(CVectorPara* para, CVectorParaData* flags) const;
    void ClearChangeFlags() { m_Change.SetAll(0); }
    void OnDestroy() override;

    CGeneralEdit* WidthEdit() const { return m_editWidth; }
    CLineTypeCombo* StyleCombo() const { return m_comboStyle; }

protected:
    void InitControls() override;
    void showEvent(QShowEvent* event) override;

private:
    void ReadWidth();
    void ShowFillType();

    int m_nLineStyle = 0;
    COLORREF m_clrLine = 255;
    double m_dWidth = 0.1;  // mm
    CGeneralEdit* m_editWidth = nullptr;
    CLineTypeCombo* m_comboStyle = nullptr;
    int m_nFillType = 0;
    COLORREF m_clrFill = 0;
    CVectorParaData m_Load;
    CVectorParaData m_Change;
    QRadioButton* m_radioNone = nullptr;
    QRadioButton* m_radioColour = nullptr;
};

// The property bar's special page: a combo switching between the embroidery, centric, letters,
// vector and image pages nested in it.
class CPropertySpecialDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CPropertySpecialDlg(QWidget* parent = nullptr);

    // Flags of the selection: centre-input, text, vector and image objects. Exactly one set shows
    // its page, none shows the embroidery page, more than one changes nothing.
    void SelectPageByKinds(int centric, int text, int vector, int image);

    CPropertyEmbDlg* EmbPage() const { return m_pEmb; }
    CPropertyCentricDlg* CentricPage() const { return m_pCentric; }
    CPropertyFontDlg* LettersPage() const { return m_pFont; }
    CPropertyVectorDlg* VectorPage() const { return m_pVector; }
    CPropertyImageDlg* ImagePage() const { return m_pImage; }
    QComboBox* Combo() const { return m_combo; }
    // The nested page shown, null for none.
    QWidget* ShownPage() const;

protected:
    void InitControls() override;

private:
    QWidget* Page(int item) const;
    void ShowSelectedPage();

    QComboBox* m_combo = nullptr;
    CPropertyEmbDlg* m_pEmb;
    CPropertyCentricDlg* m_pCentric;
    CPropertyFontDlg* m_pFont;
    CPropertyVectorDlg* m_pVector;
    CPropertyImageDlg* m_pImage;
};

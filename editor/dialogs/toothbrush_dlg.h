// The dialog of toothbrush stitch: the picture beside a copy reduced to a few colours, the list of
// those colours with removal, and the stitch length and density (row spacing) of the conversion.
#pragma once

#include "dialogs/reduce_color_dlg.h"

class CToothBrushDlg : public CReduceColorBase {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_colors READ ResultProperty)
    // Hundredths of a millimetre, as SetParams and GetParams take them.
    Q_PROPERTY(int m_nStitchLength READ StitchLengthProperty WRITE SetStitchLengthProperty)
    Q_PROPERTY(int m_nDensity READ DensityProperty WRITE SetDensityProperty)
public:
    explicit CToothBrushDlg(const CString& path = CString(), QWidget* parent = nullptr);

    // Both in hundredths of a millimetre.
    void SetParams(int length, int density);
    void GetParams(int& length, int& density) const;

    // "移除颜色": the selected colours leave the palette, their pixels turn white, and the
    // remaining colours become the result.
    void OnRemoveColors();
    void OnColorListChanged();
    // The lengths as typed; without an earlier removal the colours selected now are left out of
    // the result.
    void OnOK();
    void accept() override;

    double m_dStitchLength = 0.5;  // millimetres
    double m_dDensity = 0.5;
    // The result colours (red in the low byte), empty until a removal or OK fills it.
    CList<COLORREF, COLORREF> m_colors;
    CGeneralEdit* m_editDensity = nullptr;
    CGeneralEdit* m_editLength = nullptr;
    QPushButton* m_btnRemove = nullptr;
    CPictureFrame* m_frameSource = nullptr;
    CPictureFrame* m_frameResult = nullptr;

protected:
    void OnInitDialog() override;
    void ShowPictures() override;
    // The preview shows the colours exactly as the remap gave them.
    void SmoothReduced() override {}

private:
    QVariantList ResultProperty() const;
    int StitchLengthProperty() const;
    void SetStitchLengthProperty(int length);
    int DensityProperty() const;
    void SetDensityProperty(int density);
    // The palette colours that are not in rows; what they were is added to removed.
    void RemovePaletteRows(const std::vector<int>& rows, std::vector<RGBQUAD>* removed);
    void FillResultFromPalette();
};

void g_RegisterToothBrushDialog();

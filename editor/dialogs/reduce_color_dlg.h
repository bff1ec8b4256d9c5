// The colour-reduction dialogs: the picture is reduced to a few palette colours, shown beside
// its source, and the user trims the palette before a conversion. CReduceColorBase holds the
// steps both dialogs share (load and reduce, process with a typed colour count, the colour list,
// the results); CReduceColorDlg is the one of image to vector, with merging of colours.
#pragma once

#include <QDialog>
#include <QImage>
#include <QVariantList>

#include <memory>
#include <vector>

#include "afx.h"
#include "afxcoll.h"
#include "image/picture_file.h"
#include "image/quantizer.h"

class CGeneralEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// A frame that shows a picture fitted into it at the source picture's aspect ratio.
class CPictureFrame : public QWidget {
    Q_OBJECT
public:
    explicit CPictureFrame(QWidget* parent = nullptr);
    void SetPicture(const QImage& image, double ratio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    double m_dRatio = 1.0;
};

class CReduceColorBase : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_strPath READ PathProperty WRITE SetPathProperty)
    Q_PROPERTY(QVariantList m_colors READ ColorsProperty)
    Q_PROPERTY(QImage m_imgReduced READ ReducedProperty)
    // The reduced picture's resolution, which a QImage cannot carry when it is 0.
    Q_PROPERTY(int m_nReducedDpmX READ ReducedDpmX)
    Q_PROPERTY(int m_nReducedDpmY READ ReducedDpmY)
public:
    CReduceColorBase(const CString& path, QWidget* parent);

    // Loads the picture, builds the colour table and the first palette and reduces the picture;
    // false (nothing loaded, m_bReady 0) when the picture cannot be loaded.
    bool LoadAndReduce();
    // The first m_nColors palette colours, as red + 256 green + 65536 blue.
    void GetColors(CList<COLORREF, COLORREF>& out) const;
    fipWinImage GetReducedImage() const { return m_imgReduced; }

    // "处理图像": the palette rebuilt from the table's first n colours, n as typed (clamped).
    void OnProcessImage();
    void FillColorList();

    CString m_strPath;
    double m_dMinShare = 0.02;
    fipWinImage m_imgReduced;
    fipWinImage m_imgSource;
    int m_nColors = 256;
    std::vector<COLOR_COUNT> m_palette;
    std::vector<COLOR_COUNT> m_table;
    CGeneralEdit* m_editColors = nullptr;
    QListWidget* m_listColors = nullptr;
    int m_bReady = 0;
    QPushButton* m_btnProcess = nullptr;
    QLabel* m_labelInfo[3] = {};  // resolution, pixel size, print size

protected:
    void showEvent(QShowEvent* event) override;
    // Fills the controls once the picture is loaded.
    virtual void OnInitDialog();
    virtual void ShowPictures() = 0;
    // The reduced picture just remapped to the palette: smoothed by a majority filter.
    virtual void SmoothReduced();
    // The resolution, pixel size and print size texts.
    void InfoTexts(QString& resolution, QString& size, QString& print) const;
    std::vector<int> SelectedRows() const;
    // The colour options box (count, "处理图像", colour list) under the given control ids; row 2 of its grid is
    // left for the dialog's own button.
    QGroupBox* BuildColorOptions(int idCount, int idProcess, int idList);
    // The resolution, size and print size box; its three labels take the ids from idFirst on.
    QGroupBox* BuildInfoBox(int idFirst);

private:
    QString PathProperty() const;
    void SetPathProperty(const QString& path);
    QVariantList ColorsProperty() const;
    QImage ReducedProperty() const { return m_imgReduced.ToImage(); }
    int ReducedDpmX() const;
    int ReducedDpmY() const;

    bool m_bInitDone = false;
};

class CReduceColorDlg : public CReduceColorBase {
    Q_OBJECT
public:
    explicit CReduceColorDlg(const CString& path = CString(), QWidget* parent = nullptr);

    // "合并": the selected colours after the first become the first one, in palette and picture.
    void OnMergeColors();
    void OnColorListChanged();

    QPushButton* m_btnMerge = nullptr;
    CPictureFrame* m_frameSource = nullptr;
    CPictureFrame* m_frameResult = nullptr;

protected:
    void ShowPictures() override;
};

class CFreeImageView;
class QTemporaryDir;
class QToolButton;

// The dialog of image to stitches (and cross stitch): the reduced picture in a picture editor
// where the user paints with straw, pen, fill and crop, with undo and redo; colours can be
// deleted from the palette.
class CReduceColor2Dlg : public CReduceColorBase {
    Q_OBJECT
    Q_PROPERTY(int m_bCrossMode MEMBER m_bCrossMode)
    Q_PROPERTY(double m_dCrossSize MEMBER m_dCrossSize)
    Q_PROPERTY(double m_dPrintWidth MEMBER m_dPrintWidth)
    Q_PROPERTY(double m_dPrintHeight MEMBER m_dPrintHeight)
public:
    explicit CReduceColor2Dlg(const CString& path = CString(), QWidget* parent = nullptr);
    ~CReduceColor2Dlg() override;

    // "删除": the selected colours leave the palette; the picture keeps their pixels.
    void OnDeleteColors();
    void OnColorListChanged();
    void OnTool(int mode);
    void OnUndo();
    void OnRedo();
    void OnShowAll();
    // Mirrors a tool change the picture editor made itself.
    void SetToolButtons(int mode);
    // The editor's picture taken back into the reduced picture (whole dots per centimetre).
    void TakeEditedPicture();
    // The path of a temporary picture of this dialog ("123.bmp", "cross.bmp").
    CString TempPath(const char* name) const;

    int m_bCrossMode = 0;
    double m_dCrossSize = 2.0;
    double m_dPrintWidth = 100.0;
    double m_dPrintHeight = 100.0;
    CGeneralEdit* m_editCrossSize = nullptr;
    CGeneralEdit* m_editWidth = nullptr;
    CGeneralEdit* m_editHeight = nullptr;
    CFreeImageView* m_pView = nullptr;
    CPictureFrame* m_frameSource = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QToolButton* m_btnTools[7] = {};  // straw, pen, fill, crop, undo, redo, show all

protected:
    void OnInitDialog() override;
    void ShowPictures() override;
    void done(int result) override;

private:
    void ShowInEditor();
    void Restore(bool undo);

    std::unique_ptr<QTemporaryDir> m_tempDir;
    QWidget* m_crossRows = nullptr;
};

void g_RegisterReduceColorDialogs();

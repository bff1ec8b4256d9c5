// The stipple art dialog: the picture with its resolution and pixel size, and the embroidered
// size, contrast, white level and point density a user sets before the picture becomes one
// stipple run. The caller fills the fields (as properties through the dialog seam) before it
// runs and reads the size and settings back after OK.
#pragma once

#include <QDialog>
#include <QString>

#include "afx.h"
#include "image/picture_file.h"

class CGeneralEdit;
class QLabel;
class QToolButton;
class CTspPreview;

class CImageToTspArtDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_strPath READ PathProperty WRITE SetPathProperty)
    Q_PROPERTY(int m_nHorzDpi MEMBER m_nHorzDpi)
    Q_PROPERTY(int m_nVertDpi MEMBER m_nVertDpi)
    Q_PROPERTY(int m_nPixelWidth MEMBER m_nPixelWidth)
    Q_PROPERTY(int m_nPixelHeight MEMBER m_nPixelHeight)
    Q_PROPERTY(int m_nWidth MEMBER m_nWidth)
    Q_PROPERTY(int m_nHeight MEMBER m_nHeight)
    Q_PROPERTY(int m_nContrast MEMBER m_nContrast)
    Q_PROPERTY(int m_nWhiteLevel MEMBER m_nWhiteLevel)
    Q_PROPERTY(double m_dDensity MEMBER m_dDensity)
public:
    explicit CImageToTspArtDlg(QWidget* parent = nullptr);

    // Fills the controls from the fields and loads the preview; runs once, when first shown.
    void OnInitDialog();
    // A typed width or height: with the aspect lock on, the other side follows the first
    // proportions.
    void OnChangeWidth();
    void OnChangeHeight();
    void OnKeepAspect();
    // The edits into the fields, within the stipple art's limits.
    void ReadFields();

    // The lock picture: closed links when on, broken ones when off.
    static QImage AspectLockPicture(bool on);

    CString m_strPath;
    int m_nHorzDpi = 0;
    int m_nVertDpi = 0;
    int m_nPixelWidth = 0;
    int m_nPixelHeight = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    double m_dOrigWidth = 0;
    double m_dOrigHeight = 0;
    int m_nContrast = 50;
    int m_nWhiteLevel = 245;
    double m_dDensity = 1.2;
    int m_bImageLoaded = 0;
    int m_bKeepAspect = 1;
    fipWinImage m_image;

    CTspPreview* m_preview = nullptr;
    QLabel* m_labelResolution = nullptr;
    QLabel* m_labelPixels = nullptr;
    CGeneralEdit* m_editWidth = nullptr;
    CGeneralEdit* m_editHeight = nullptr;
    CGeneralEdit* m_editContrast = nullptr;
    CGeneralEdit* m_editWhiteLevel = nullptr;
    CGeneralEdit* m_editDensity = nullptr;
    QToolButton* m_btnKeepAspect = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString PathProperty() const;
    void SetPathProperty(const QString& path);
    void ShowAspectLock();

    bool m_bInitDone = false;
    bool m_bSyncing = false;  // one side written by the other: no echo back
};

// Makes the dialog known to the dialog seam.
void g_RegisterTspArtDialog();

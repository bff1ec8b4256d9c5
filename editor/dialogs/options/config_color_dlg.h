// The display colours and background pictures dialog: seven colours of the design window, and
// the fabric and garment pictures drawn behind a design with the garment's size in millimetres.
// The opener fills the fields, runs the dialog and takes them back after OK.
#pragma once

#include <QString>

#include "afx.h"
#include "dialogs/sequins/code_dialog.h"

class QListWidget;
class QFrame;

enum { CONFIG_COLOR_ENTRIES = 7 };

// The size in millimetres of a picture of that many pixels at dots per metre (as pictures store
// their resolution): a resolution below 1 dot per inch is taken as 72.
double g_PictureSideMm(int pixels, int dotsPerMeter);

class CConfigColorDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(uint m_clrBackground MEMBER m_clrBackground)
    Q_PROPERTY(uint m_clrOutline MEMBER m_clrOutline)
    Q_PROPERTY(uint m_clrSelected MEMBER m_clrSelected)
    Q_PROPERTY(uint m_clrRunStitch MEMBER m_clrRunStitch)
    Q_PROPERTY(uint m_clrGrid MEMBER m_clrGrid)
    Q_PROPERTY(uint m_clrGuideLine MEMBER m_clrGuideLine)
    Q_PROPERTY(uint m_clrCrossCursor MEMBER m_clrCrossCursor)
    Q_PROPERTY(int m_bShowTexture MEMBER m_bShowTexture)
    Q_PROPERTY(QString m_strTexturePath MEMBER m_strTexturePath)
    Q_PROPERTY(int m_bShowBackground MEMBER m_bShowBackground)
    Q_PROPERTY(QString m_strBackgroundPath MEMBER m_strBackgroundPath)
    Q_PROPERTY(double m_dBackgroundWidth MEMBER m_dBackgroundWidth)
    Q_PROPERTY(double m_dBackgroundHeight MEMBER m_dBackgroundHeight)
public:
    explicit CConfigColorDlg(QWidget* parent = nullptr);

    uint m_clrBackground = RGB(255, 255, 255);
    uint m_clrOutline = RGB(255, 0, 255);
    uint m_clrSelected = RGB(0, 0, 255);
    uint m_clrRunStitch = RGB(63, 63, 63);
    uint m_clrGrid = RGB(0, 0, 0);
    uint m_clrGuideLine = RGB(255, 0, 0);
    uint m_clrCrossCursor = RGB(0, 0, 0);
    int m_bShowTexture = 0;       // the fabric picture is drawn
    QString m_strTexturePath;
    int m_bShowBackground = 0;    // the garment picture is drawn
    QString m_strBackgroundPath;
    double m_dBackgroundWidth = 10.0;   // mm
    double m_dBackgroundHeight = 10.0;  // mm

    // The colour of list entry 0..6.
    uint& EntryColor(int entry);

    void OnEditColor();
    void OnShowTexture();
    void OnShowBackground();
    void OnBrowseTexture();
    void OnBrowseBackground();
    // Sets the garment size from a picture file; FALSE, with the size unchanged, when it cannot
    // be read.
    BOOL TakeBackgroundSize(const QString& path);

    QListWidget* m_wndList = nullptr;  // 4200

protected:
    void InitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void EnableControls();
    BOOL BrowsePicture(const wchar_t* folder, QString& path);

    QFrame* m_wndTexture = nullptr;     // 4201
    QFrame* m_wndSwatch = nullptr;      // 4202
    QFrame* m_wndBackground = nullptr;  // 4203
};

// Makes the dialog known to the dialog seam under its class name.
void g_RegisterConfigColorDialog();

// The scan dialog: takes one picture from a scanner and saves it as "ScanTempImage.bmp" in the
// program folder. The caller reads m_bAcquired and m_strImagePath after the modal run, never
// its result: a received picture ends the dialog as cancelled.
#pragma once

#include <QDialog>

#include "afx.h"
#include "image/twain.h"

// No meta-object of its own: the scanner headers clash with the picture library's in the shared
// moc unit, and the dialog needs no signals or properties.
class CScanDlg : public QDialog, public CTwain {
public:
    explicit CScanDlg(QWidget* parent = nullptr);
    ~CScanDlg() override;

    // Loads the source manager with the dialog's window; showing the dialog runs it once.
    BOOL OnInitDialog();
    void OnScanSettings();
    void OnStartScan();
    // While a source is enabled its messages go to the source manager; TRUE when it took one.
    BOOL PreTranslateMessage(WINMSG* pMsg);
    void ReceiveImage(HGLOBAL hImage, TW_IMAGEINFO& info) override;

    int m_bAcquired = 0;
    CString m_strImagePath;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Brings the program's main window back to the front after the close box.
    void OnClose();

    int m_bInitDone = 0;
    int m_bPosterInstalled = 0;
    WindowMessagePoster m_oldPoster;
    ScanDeviceChooser m_oldChooser;
};

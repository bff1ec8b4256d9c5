// How a bitmap of the design is captured: the whole design at 1:1 or the current design window,
// with or without the background, and a picture format. The caller reads m_nRange and
// m_bBackground after OK; the save dialog's file type decides the format.
#pragma once

#include <QDialog>

#include "afx.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

class CDesignCaptureDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nRange MEMBER m_nRange)
    Q_PROPERTY(int m_bBackground MEMBER m_bBackground)
    Q_PROPERTY(int m_nFormat MEMBER m_nFormat)
public:
    explicit CDesignCaptureDlg(QWidget* parent = nullptr);

    // Shows the held values in the controls and fills the format list; showing the dialog runs it once.
    BOOL OnInitDialog();
    void OnFormatChanged();
    void accept() override;

    int m_nRange = 0;        // 0 whole design 1:1, 1 current design window
    int m_bBackground = 0;
    int m_nFormat = 0;       // 0 BMP, 1 JPG, 2 PNG, 3 GIF, 4 TIF

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* m_pRange = nullptr;
    QCheckBox* m_pBackground = nullptr;
    QComboBox* m_wndFormat = nullptr;
    int m_bInitDone = 0;
};

void g_RegisterDesignCaptureDialog();

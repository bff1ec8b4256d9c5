// The shell's small dialogs: About, the one-value dialog (zoom factor, stitch number or
// photo-stitch cell size) and the vector-text dialog.
#pragma once

#include <QDialog>

#include "afx.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class CGeneralEdit;
class CFontPreviewCombo;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QString GetLineText(int line) const;  // the four lines 0..3

private:
    QLabel* m_lines[4] = {};
};

class CZoomFactorDlg : public QDialog {
    Q_OBJECT
    // The values callers below the dialogs reach by name.
    Q_PROPERTY(int m_nMode MEMBER m_nMode)
    Q_PROPERTY(double m_dZoomFactor MEMBER m_dZoomFactor)
    Q_PROPERTY(int m_nStitchNo MEMBER m_nStitchNo)
    Q_PROPERTY(int m_nMinStitch MEMBER m_nMinStitch)
    Q_PROPERTY(int m_nMaxStitch MEMBER m_nMaxStitch)
    Q_PROPERTY(double m_dCellSize MEMBER m_dCellSize)
    Q_PROPERTY(int m_bEdgeBlur MEMBER m_bEdgeBlur)
public:
    enum { MODE_ZOOM = 0, MODE_STITCH = 1, MODE_CELL = 2 };
    explicit CZoomFactorDlg(QWidget* parent = nullptr);

    int m_nMode = MODE_ZOOM;
    double m_dZoomFactor = 1.0;
    int m_nStitchNo = 1;
    int m_nMinStitch = 1;
    int m_nMaxStitch = 10;
    double m_dCellSize = 1.0;
    int m_bEdgeBlur = 0;

    // Sets the field up for the mode; runs when the dialog is shown, tests call it directly.
    void OnInitDialog();
    void accept() override;

    CGeneralEdit* m_editValue = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_unit = nullptr;
    QCheckBox* m_checkBlur = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bInitDone = false;
};

class CVectorFontDlg : public QDialog {
    Q_OBJECT
    // The values callers hand in and take back by name.
    Q_PROPERTY(QString m_strFontName READ FontNameProperty WRITE SetFontNameProperty)
    Q_PROPERTY(QString m_strText READ TextProperty WRITE SetTextProperty)
    Q_PROPERTY(double m_dSize MEMBER m_dSize)
    Q_PROPERTY(double m_dSpacing MEMBER m_dSpacing)
public:
    explicit CVectorFontDlg(QWidget* parent = nullptr);

    CString m_strFontName = L"Arial";
    CString m_strText;
    double m_dSize = 20.0;
    double m_dSpacing = 0.0;

    void OnInitDialog();
    void accept() override;

    QString FontNameProperty() const { return QString::fromStdString(m_strFontName.ToUtf8()); }
    void SetFontNameProperty(const QString& name) { m_strFontName = CString::FromUtf8(name.toStdString()); }
    QString TextProperty() const { return QString::fromStdString(m_strText.ToUtf8()); }
    void SetTextProperty(const QString& text) { m_strText = CString::FromUtf8(text.toStdString()); }

    CFontPreviewCombo* m_wndFontCombo = nullptr;
    CGeneralEdit* m_editSize = nullptr;
    CGeneralEdit* m_editSpacing = nullptr;
    QPlainTextEdit* m_editText = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bInitDone = false;
};

// Puts the shell dialogs that folders below reach by class name into the dialog seam.
void g_RegisterShellDialogs();

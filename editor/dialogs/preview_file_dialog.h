// The editor's open dialog: the file list with a panel beside it that draws the selected file
// (a design's stored thumbnail, machine and vector files as lines, or a picture), shows a
// design's colours and stitches, and edits the recognition options of machine files.
#pragma once

#include <QFileDialog>
#include <QImage>

#include "afx.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CPreviewArea;
class CDialogSeam;
struct NRV_FILE_DIALOG;

class CPreviewFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // filter: "text|mask|...||"; defExt without the dot.
    CPreviewFileDialog(BOOL bOpen, const CString& defExt, const CString& fileName, const CString& filter,
                       QWidget* parent = nullptr);
    ~CPreviewFileDialog() override;

    int m_bImageMode = 0;    // 1: pictures only, the counts and options unused
    int m_bShowPreview = 1;  // mirrors 3011
    CString m_strPreviewPath;  // the last selection that could be opened for reading
    // The machine files' recognition options as the options button edits them: objects by
    // colour, stop code as stop, jump count. The caller keeps them whichever way the dialog ends.
    int m_nRecognizeA = 0;
    int m_nRecognizeB = 0;
    int m_nRecognizeC = 3;

    CString GetSelectedPath() const;
    // 1-based index of the selected name filter.
    int GetFilterIndex() const;

    // Runs when the dialog is first shown; tests call it directly.
    void OnInitDialog();
    void OnFileNameChange(const QString& path);
    void OnTypeChange();
    void OnShowPreview();
    void OnOptions();
    // Draws m_strPreviewPath into the preview area again.
    void RefreshPreview();
    // The preview area's picture as last drawn.
    const QImage& PreviewPicture() const { return m_preview; }

    static QSize PreviewAreaSize();

    QCheckBox* m_checkPreview = nullptr;  // 3011
    QLineEdit* m_editColors = nullptr;    // 3013
    QLineEdit* m_editStitches = nullptr;  // 3014
    QPushButton* m_btnOptions = nullptr;  // 3010
    QLabel* m_labelDamaged = nullptr;     // shown while the selected file is damaged

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawDesignFile(const CString& path, const CString& ext);
    void DrawImageFile(const CString& path);
    void ShowCounts(int colours, int stitches);
    void ShowDamaged();

    CPreviewArea* m_pArea = nullptr;  // 3012
    QImage m_preview;
    bool m_bInitDone = false;
};

// The largest rectangle of a picture's proportions within the area, never enlarged, centred.
QRect g_FitPreviewRect(const QSize& picture, const QRect& area);

// Runs a file request with a preview mode in CPreviewFileDialog, with the recognition options
// handed in and out. The program installs this into the dialog seam.
BOOL g_RunPreviewFileDialog(const NRV_FILE_DIALOG& request, QWidget* parent, CString& path, int& filterIndex,
                            int recognize[3]);

// Makes the recognition options dialog known to the dialog seam, with its three members as
// properties.
void g_RegisterPreviewFileDialogs();

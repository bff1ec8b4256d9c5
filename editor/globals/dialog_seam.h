// Every modal dialog, file dialog, message box and save-changes prompt of the shell goes
// through here. In normal use it shows the real thing; a test switches it to scripted mode,
// preloads the answers and reads back the texts that would have been shown.
#pragma once

#include <QVariantMap>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "afx.h"

class QDialog;
class QMenu;
class QPoint;
class QWidget;

// What an open dialog shows beside the files: nothing, the selected design, or the selected picture.
enum NrvFilePreview { NRV_PREVIEW_NONE = 0, NRV_PREVIEW_DESIGN = 1, NRV_PREVIEW_IMAGE = 2 };

struct NRV_FILE_DIALOG {
    BOOL bOpen = TRUE;
    CString strTitle;
    CString strDefExt;   // without the dot
    CString strFilter;   // "text|mask|text|mask||"
    int nFilterIndex = 1;  // from 1
    CString strFolder;
    CString strFileName;   // the proposed name (save)
    int nPreviewMode = NRV_PREVIEW_NONE;
};

class QFileDialog;

// The title of a file dialog: the caller's, or, as the system's own dialogs say when the caller
// names none, "Open" or "Save As" in the program's language.
CString g_FileDialogTitle(const NRV_FILE_DIALOG& request);
// Makes a file dialog wide enough, whenever it shows, that its file list shows the size, type and
// date of a file whole beside the name.
void g_KeepFileColumnsWhole(QFileDialog* dialog);
// In a save dialog, a name typed without an extension takes the extension of the type chosen in
// the dialog, as the system's own save dialogs do; a type without one (all files) gives defExt.
void g_NameAfterChosenType(QFileDialog* dialog, const CString& defExt);

// The width a window needs for its title to show whole beside the icon and buttons that the
// window frame puts in the title bar.
int g_TitleWidthNeeded(const QWidget* window);
// Keeps the window at least that wide whenever it shows or its title changes; the seam does so
// for every dialog it makes.
void g_KeepTitleWhole(QWidget* window);

class CDialogSeam {
public:
    // Scripted mode: nothing is shown; answers come from the queues below.
    void SetScripted(bool scripted);
    bool IsScripted() const { return m_bScripted; }

    int MessageBox(const CString& text, UINT type);
    // TRUE when the user chose a file: path and the chosen filter index (from 1) are set.
    BOOL FileDialog(const NRV_FILE_DIALOG& request, CString& path, int& filterIndex);
    // An open dialog that takes several existing files at once; TRUE when at least one was chosen.
    // A scripted answer lists its paths one a line.
    BOOL FileDialogMany(const NRV_FILE_DIALOG& request, std::vector<CString>& paths, int& filterIndex);
    int DoModal(QDialog* dialog);
    // The dialog that shows requests with a preview mode; the program installs it at start-up
    // (the previewing dialog lives above this folder). Without one they get the plain dialog.
    using FileDialogFactory =
        std::function<BOOL(const NRV_FILE_DIALOG& request, QWidget* parent, CString& path, int& filterIndex)>;
    void SetFileDialogFactory(FileDialogFactory factory) { m_fileDialogFactory = std::move(factory); }
    // The save-changes prompt for a closing design: IDYES, IDNO or IDCANCEL.
    int SaveChangesPrompt(const CString& title);

    // Dialogs of the folders above this one, made by their class name: the dialogs register
    // their makers at start-up, and a caller hands values in and out through the dialog's
    // properties. Null when no maker is registered under the name.
    using DialogMaker = std::function<QDialog*(QWidget* parent)>;
    // Registering works before the seam itself is first used (at static start-up).
    static void RegisterDialog(const char* className, DialogMaker maker);
    QDialog* CreateDialog(const char* className, QWidget* parent);
    // The dialog of a class, run modally over a record of values: each field is handed to the
    // dialog as the property of its name and, on OK, read back from it. IDOK or IDCANCEL; a
    // class without a maker answers IDCANCEL and leaves the values as they were.
    int DoModal(const char* className, QVariantMap& values, QWidget* parent = nullptr);
    // A popup menu at a global position, its items carrying their command ids as data: the id
    // chosen, 0 for none.
    UINT TrackPopupMenu(QMenu* menu, const QPoint& at);

    // The parent of the dialogs shown for real.
    void SetParentWidget(QWidget* parent) { m_pParent = parent; }

    // ---- scripted mode -----------------------------------------------------------------------
    std::deque<int> m_answers;                       // message boxes, prompts, modal dialogs
    struct FileAnswer {
        BOOL bOk;
        CString strPath;
        int nFilterIndex;
    };
    std::deque<FileAnswer> m_fileAnswers;
    std::vector<CString> m_shownTexts;               // message and prompt texts, in order
    std::vector<NRV_FILE_DIALOG> m_fileRequests;     // the file dialogs asked for
    // Dialogs by class name: an IDOK answer (from m_answers) also takes the next fields here.
    std::deque<QVariantMap> m_valueAnswers;
    struct DialogRequest {
        std::string className;
        QVariantMap values;  // as preset by the caller
    };
    std::vector<DialogRequest> m_dialogRequests;
    std::deque<UINT> m_menuAnswers;                  // popup menus: the id chosen, 0 for none
    std::vector<std::vector<UINT>> m_menusShown;     // the enabled items of each popup, in order

private:
    int NextAnswer(int fallback);

    static std::map<std::string, DialogMaker>& Makers();

    bool m_bScripted = false;
    QWidget* m_pParent = nullptr;
    FileDialogFactory m_fileDialogFactory;
};

CDialogSeam& g_DialogSeam();

// Qt name filters from a filter text of the "text|mask|...||" form. Masks match either case,
// as they did on a file system that ignores case.
std::vector<CString> g_FilterToNameFilters(const CString& filter);

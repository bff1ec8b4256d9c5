// The application object: start-up and shut-down, the logs, the one running editor, the
// global settings, the document template and the application's own commands.
#pragma once

#include <QStringList>

#include "afx.h"
#include "records/settings_access.h"

class CMainFrame;
class CNrvDocTemplate;
class CNrvEmbDoc;
class CCommandRegistry;
class CSingleInstance;
class QDialog;
class QWidget;

class CNrvEmbApp : public CSettingsAccess {
public:
    CNrvEmbApp();
    ~CNrvEmbApp();
    CNrvEmbApp(const CNrvEmbApp&) = delete;
    CNrvEmbApp& operator=(const CNrvEmbApp&) = delete;

    // ---- Start-up and shut-down (a QApplication must exist) -----------------------------------
    // args without the program name. FALSE ends the process with m_nExitCode.
    BOOL InitInstance(const QStringList& args);
    int ExitInstance();

    // ---- Services ----------------------------------------------------------------------------
    // Each line is preceded by a line break; a missing log stays missing.
    void WriteLog(const CString& text);
    void WriteErrorLog(const CString& text);
    CString GetModuleFilePath() const;
    CString GetProgramFolder() const;
    // Bytes, or -1 when the file cannot be opened.
    long long QueryFileSize(const CString& path) const;
    // 1 when the folder exists or (with create) was made.
    int EnsureFolder(const CString& path, int create) const;
    int ActivateMainWindow(QWidget* window = nullptr);
    // Opens a design (or brings it to the front) and titles it by its file name.
    CNrvEmbDoc* OpenDocumentFile(const CString& path);

    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    // The frame's window layout is not written at this close, and the stored one is dropped.
    void ResetWorkspaceSaveFlag();
    BOOL m_bSaveWorkspace = TRUE;
    void DetachMainFrame() { m_pMainFrame = nullptr; }
    CCommandRegistry* GetCommands() const { return m_pCommands; }

    void OnFileNew();
    void OnFileOpen();
    void OnFileOpenBackup();

    // ---- Settings (the store itself is CSettingsAccess) ------------------------------------
    // Every stored setting: built-in values, loading (which ends by applying the colour scheme
    // and rebuilding the shared pens) and saving, all in one order.
    void SetSettingDefaults();
    void LoadGlobalSettings();
    void SaveGlobalSettings();

    // ---- Members -----------------------------------------------------------------------------
    CNrvDocTemplate* m_pDocTemplate = nullptr;
    QDialog* m_pSplashDlg = nullptr;
    BOOL m_bSemaphoreReleased = FALSE;  // this process is the running editor
    CString m_strLogPath;
    CString m_strErrorLogPath;
    int m_nOpenFilterIndex = 1;
    int m_bRightToLeft = 0;
    int m_nExitCode = 0;

private:
    void ApplyLanguage();
    // An interface font that holds the glyphs of the chosen texts.
    void ChooseInterfaceFont();
    void RegisterCommands();
    void OnInstanceRequests(const QStringList& requests);
    void CreateLog(const CString& path, const CString& firstLine);
    static void AppendLine(const CString& path, const CString& text);

    CMainFrame* m_pMainFrame = nullptr;
    CCommandRegistry* m_pCommands = nullptr;
    CSingleInstance* m_pInstance = nullptr;
};

extern CNrvEmbApp theApp;

// Puts the application's frame services in place of the frameless ones.
void g_InstallAppFrameServices();
// Makes every dialog of the editor known to the dialog seam by its class name.
void g_RegisterEditorDialogs();
// The key states of GetKeyState while the editor runs; false takes the source away again.
void g_InstallAppKeyStateSource(bool install);

// The editor's main window: the tabbed area of the open designs, the menu bar, the fifteen
// toolbars, the five panes and the status bar; the bar and full-screen commands, the looks,
// the backup timer and the orderly close.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>

#include <functional>
#include <vector>

#include "afx.h"
#include "afxcoll.h"
#include "commands/undo_dropdown.h"
#include "globals/favorite_style.h"
#include "records/hotkeys.h"

class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class CNrvEmbView;
class CNrvDocTemplate;
class CColorPaletteBar;
class CCommonDialogBar;
class CStitchlistBar;
class CPrimitivelistBar;
class CPropertyDialogBar;

class CMainFrame : public QMainWindow, public CUndoStepSource {
    Q_OBJECT
public:
    enum { ID_TIMER_BACKUP = 1 };

    CMainFrame();
    ~CMainFrame() override;

    // The view of the active design window, or null.
    CNrvEmbView* GetActiveEmbView() const;
    // The design window the commands work on: the active one, else the one activated last.
    QMdiSubWindow* ActiveDesignWindow() const;

    // ---- frame data -------------------------------------------------------------------------
    enum { READ_BUFFER_SIZE = 33554432 };
    void InitFrameData();
    // The screen-sized back buffer, made again for a new screen size; a maximised frame is
    // restored when the display changes.
    void OnDisplayChange(int width, int height);

    // ---- status bar -------------------------------------------------------------------------
    void SetStatusStitchNumber(const CString& text) { SetStatusText(0, text); }
    void SetStatusSize(const CString& text) { SetStatusText(2, text); }
    void SetStatusStitchType(const CString& text) { SetStatusText(4, text); }
    void SetStatusStitchInfo(const CString& text) { SetStatusText(6, text); }
    void SetStatusPrompt(const CString& text) { SetStatusText(8, text); }
    // Elements count the separators: 0, 2, ... 10; odd numbers and others give "".
    CString GetStatusText(int element) const;
    int GetStatusPaneCount() const { return 6; }
    QLabel* GetStatusPane(int element) const;

    // The accelerators: the configurable records with a modifier and the fixed ones that carry
    // one become shortcuts of their commands' actions; a key taken by an earlier record stays
    // with it. Built at the end of start-up and again whenever the table changes.
    void BuildAcceleratorTable();
    // A single-key shortcut of the main editor: 1 when one of this key was found and its
    // command sent, 0 while the mouse is captured or a modifier is held.
    int DispatchSingleKeyShortcut(UINT key);
    // The shortcut table, loaded from the settings when the frame is made.
    CSysHotKey m_SysHotKey;

    // ---- title and hand-over ------------------------------------------------------------------
    // The caption stays the program's name for the whole run (the design browser finds a
    // running editor by it); the title text of the active design goes to OnSetText.
    void OnUpdateFrameTitle(BOOL addToTitle);
    // A text handed to the frame: a path of a native, DST, TBF, DSB or DSZ design opens.
    LRESULT OnSetText(const CString& text);
    CString GetCaption() const { return m_strCaption; }
    // "Norvane-Studio", or the content of icon/main.txt of the program folder.
    CString m_strTitle;

    // ---- favourite styles -------------------------------------------------------------------
    // Slots 1 to 8 at index 0 to 7: factory defaults, then what cfgpara/style<n>.ini holds.
    // The files are never written; what a slot takes lasts for the run.
    void ResetFavoriteStyles();
    void LoadFavoriteStyles();
    CFavoriteStyle m_FavoriteStyle[FAVORITE_STYLE_COUNT];

    // ---- the view's private messages ----------------------------------------------------------
    LRESULT SendViewMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void PostViewMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Messages the panes address to the frame: 0x465, 0x466, 0x468 and 0x46D go on unchanged
    // to the active view; 0x471 saves the state and closes.
    LRESULT SendFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT RelayToActiveView(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT SaveStateAndClose();

    // ---- bars -------------------------------------------------------------------------------
    QToolBar* GetToolBar(int controlId) const;
    QDockWidget* GetPane(int id) const;
    // The bar that a View-menu command switches, or null.
    QWidget* GetBarOfCommand(UINT id) const;
    static bool IsBarVisible(const QWidget* bar);
    void OnToggleBar(UINT id);
    // Builds a toolbar's custom buttons after its plain ones.
    void OnResetToolbar(int resourceId);
    CColorPaletteBar* GetColorPaletteBar() const { return m_wndColorBar; }
    CString GetFocusedEditText(UINT id) const;
    QComboBox* GetSequinComboButton() const;
    QComboBox* GetZoomComboButton() const;
    // A right click on a button of the run, edit or stitch toolbar; position counts separators.
    void OnToolbarRightClick(QToolBar* bar, int position);

    // ---- undo and redo drop-downs of the standard bar ---------------------------------------
    // Through the active design view's design; an empty list and nothing done without one.
    void GetStepDescriptions(UINT id, CStringList& out) override;
    void UndoRedoSteps(UINT id, int count) override;

    // ---- clipboard buffer ---------------------------------------------------------------------
    // Filled and emptied again within one copy, cut or paste of the design view.
    CObList m_lstClipObjects;
    CList<int, int> m_lstClipInts;
    void ClearClipboardObjects();

    // ---- full screen ------------------------------------------------------------------------
    void ToggleFullScreen();
    BOOL IsFullScreen() const { return m_bFullScreen; }
    QRect GetFullScreenRect() const { return m_rcFullScreen; }
    void ShowBarsForFullScreen(BOOL show);
    QToolBar* GetFullScreenBar() const { return m_pFullScreenBar; }

    // ---- looks ------------------------------------------------------------------------------
    void OnAppLook(UINT id);
    void ApplyRightToLeftLayout(QWidget* window);
    void OnScan();
    void OnWindowsDialog();

    // Timer 1: the period is the setting's hundredths of a minute.
    static unsigned BackupPeriodMs();
    void StartBackupTimer();
    void KillBackupTimer();
    bool IsBackupTimerActive() const { return m_nBackupTimer != 0; }
    void OnTimer(int id);
    // Copies every open, non-empty design into the backup folder.
    void AutoBackup();
    // The backup's clock; tests pin it.
    static void SetClock(std::function<QDateTime()> clock);

    // Settings, window state and display settings written, then the designs closed; FALSE
    // when the user kept a design open.
    BOOL OnClose();

    QMdiArea* m_pMdiArea = nullptr;
    // The design window activated last, for the times no window of the area is active.
    QPointer<QMdiSubWindow> m_pLastDesignWindow;
    int m_nViewCount = 0;
    // The machine-file import options of the recognition dialog.
    int m_nRecognizeA = 0;
    int m_nRecognizeB = 0;
    int m_nRecognizeC = 0;
    int m_nAppLook = 0;
    CStringArray m_arrFontNames;
    CStringArray m_arrLetterNames;
    int m_bBackBufferOk = 0;
    QImage m_backBuffer;
    BYTE* m_pReadBuffer = nullptr;
    int m_nReadBufferSize = 10;
    int m_nReadBufferSize2 = 100;
    int m_bOwnReadBuffer = 0;

    QToolBar* m_wndEditBar2 = nullptr;
    QToolBar* m_wndOtherBar2 = nullptr;
    QToolBar* m_wndToolBar2 = nullptr;
    QToolBar* m_wndFillStitchBar2 = nullptr;
    QToolBar* m_wndStitchBar = nullptr;
    QToolBar* m_wndTransformBar2 = nullptr;
    QToolBar* m_wndMagicBar2 = nullptr;
    QToolBar* m_wndSRunBar2 = nullptr;
    QToolBar* m_wndMirrorBar2 = nullptr;
    QToolBar* m_wndShapeBar2 = nullptr;
    QToolBar* m_wndSequinBar2 = nullptr;
    QToolBar* m_wndStyleBar2 = nullptr;
    QToolBar* m_wndZoomBar2 = nullptr;
    QToolBar* m_wndVectorBar2 = nullptr;
    QToolBar* m_wndLineTypeBar2 = nullptr;
    CColorPaletteBar* m_wndColorBar = nullptr;
    CCommonDialogBar* m_wndCommonBar = nullptr;
    CStitchlistBar* m_wndStitchlistBar = nullptr;
    CPrimitivelistBar* m_wndPrimitivelistBar = nullptr;
    CPropertyDialogBar* m_wndPropertyBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void RegisterCommands();
    void CreateBars();
    QToolBar* MakeToolBar(int controlId, const QString& title, int resourceId);
    // The command's action with its text, tooltip and picture of the current language and look.
    QAction* AddCommandAction(UINT id);
    // The reset's button replacement and removal; a bar without the button stays as it is.
    static void ReplaceButton(QToolBar* bar, UINT id, QWidget* widget);
    static void RemoveButtonAt(QToolBar* bar, int position, UINT id);
    // Pictures drawn again in the colours of a new look.
    void RefreshIcons();
    void CreateStatusBar();
    void SetStatusText(int element, const CString& text);
    void SyncPaneFlags();
    void RebuildBackBuffer(int width, int height);
    // The 22 bars remembered by full-screen mode, in the order of m_bSavedVisible.
    std::vector<QWidget*> FullScreenBars() const;

    QLabel* m_statusPanes[6] = {};
    std::vector<BYTE> m_readBuffer;
    int m_bSavedVisible[22];
    BOOL m_bFullScreen = FALSE;
    QRect m_rcFullScreen;
    QRect m_wpFullScreen;  // the frame's normal geometry before full screen
    bool m_bWasMaximized = false;
    QToolBar* m_pFullScreenBar = nullptr;
    bool m_bClosing = false;
    CString m_strCaption;
    bool m_bSettingCaption = false;
    // The key sequences BuildAcceleratorTable gave, taken back before it gives them again.
    std::vector<std::pair<QAction*, QKeySequence>> m_accelerators;
    bool m_bAcceleratorFilter = false;

    int m_nBackupTimer = 0;  // Qt's id of timer 1, 0 while stopped
};

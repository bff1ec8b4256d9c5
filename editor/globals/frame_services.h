// What the design objects, commands, tools and the view ask of the frame around them. The
// application installs the real services at start-up; until then (and in tests that build no
// frame) every question gets the answer of a program without a main window.
#pragma once

#include <vector>

#include "afx.h"

struct COLORWAY_PARA;
class CCommandRegistry;
class CNrvEmbDoc;
class CNrvEmbView;
class CNrvStyle;
class CSysHotKey;
class QComboBox;
class QImage;
class QWidget;

// How a design came into its document.
enum NRV_LOAD_KIND { LOAD_NEW = 100, LOAD_STITCH_FILE = 101, LOAD_NATIVE = 102, LOAD_VECTOR_FILE = 103 };

// The six fields of the position and size bar (centre y upwards, scales in hundredths of a
// percent). A selection's geometry comes in hundredths of a millimetre and becomes the bar's base
// size; the live values of a change under way (bLive 1) come in hundredths of the shown unit.
struct SIZE_BAR_VALUES {
    int nHeight = 0;
    int nWidth = 0;
    int nScaleH = 10000;
    int nScaleW = 10000;
    int nCentreX = 0;
    int nCentreY = 0;
    int bLive = 0;
};

class CFrameServices {
public:
    virtual ~CFrameServices() = default;

    // ---- the application -----------------------------------------------------------------
    virtual CCommandRegistry* GetCommands() { return nullptr; }
    virtual void WriteErrorLog(const CString&) {}

    // ---- the main frame ------------------------------------------------------------------
    virtual BOOL HasMainFrame() { return FALSE; }
    virtual void SetStatusPrompt(const CString&) {}
    virtual void SetStatusSize(const CString&) {}
    virtual void SetStatusStitchNumber(const CString&) {}
    virtual void SetStatusStitchType(const CString&) {}
    virtual void SetStatusStitchInfo(const CString&) {}
    // The design window of the active tab, and the design it shows.
    virtual CNrvEmbView* GetActiveEmbView() { return nullptr; }
    virtual CNrvStyle* GetActiveStyle() { return nullptr; }
    virtual QComboBox* GetZoomComboButton() { return nullptr; }
    virtual BOOL IsFullScreen() { return FALSE; }
    virtual void ToggleFullScreen() {}
    // The frame's shared back buffer, or null when it has none ready.
    virtual QImage* GetSharedBackBuffer() { return nullptr; }
    // Design windows report their birth (+1) and end (-1).
    virtual void CountView(int) {}
    // The frame's clipboard buffer that copy and paste fill and empty within one command: the
    // object copies (owned by the buffer) and their IDs in stitch order. Null without a frame.
    virtual CObList* GetClipboardObjects() { return nullptr; }
    virtual CList<int, int>* GetClipboardIds() { return nullptr; }
    // Deletes the buffer's objects and empties both lists.
    virtual void ClearClipboardObjects() {}
    // The frame's shortcut table, and its single keys of the main editor (1 when one ran).
    virtual const CSysHotKey* GetShortcutTable() { return nullptr; }
    virtual int DispatchSingleKeyShortcut(UINT /*key*/) { return 0; }
    // The same table for the shortcut page to change in place, and the accelerators built
    // again from it after a change.
    virtual CSysHotKey* GetEditableShortcutTable() { return nullptr; }
    virtual void RebuildAccelerators() {}
    // The stored window layout is dropped and not written again this run.
    virtual void ResetWorkspaceState() {}

    // ---- the panes ------------------------------------------------------------------------
    virtual BOOL IsPropertyBarVisible() { return FALSE; }
    virtual void ShowPropertyBar() {}
    // The property bar's page; extra as the bar takes it (1 for a letter selection on page 17).
    virtual void SelectPropertyPage(int /*page*/, int /*extra*/) {}
    virtual void SetStitchListDesign(CNrvStyle*) {}
    virtual void SetStitchListCurrent(int /*stitch*/) {}
    virtual BOOL IsObjectListVisible() { return FALSE; }
    // Repaints the object list; rebuild first makes its rows again.
    virtual void RefreshObjectList(BOOL /*rebuild*/) {}
    virtual void SetObjectListDesign(CNrvStyle*) {}
    // The palette bar: the entries the design uses, the whole table, the current entry.
    virtual void SetPaletteUsedColors(const std::vector<int>&) {}
    virtual void SetPaletteTable(const COLORWAY_PARA* /*palette*/, int /*count*/) {}
    virtual void SelectPaletteColor(int) {}
    // The position and size bar: shows values with its fields enabled, reads them back, or clears
    // them (lengths 0, scales 100 %) and disables them.
    virtual void SetSizeBarValues(const SIZE_BAR_VALUES&) {}
    virtual void GetSizeBarValues(SIZE_BAR_VALUES&) {}
    virtual void ResetSizeBar() {}
    // A popup of the design window, mirrored while the layout runs right to left.
    virtual void PreparePopup(QWidget*) {}
    // The panes' messages: to the active design view (sent or posted), or to the frame, which
    // relays its pane messages to the active view (0x471 there saves every setting and closes). 0
    // and nothing done without a view.
    virtual LRESULT SendViewMessage(UINT /*msg*/, WPARAM, LPARAM) { return 0; }
    virtual void PostViewMessage(UINT /*msg*/, WPARAM, LPARAM) {}
    virtual LRESULT SendFrameMessage(UINT /*msg*/, WPARAM, LPARAM) { return 0; }
    // A key typed in a pane: sent to the active view as its own key-down (0x46F), pre-translated
    // by it, and the view takes the keyboard focus.
    virtual void ForwardPaneKey(UINT /*vk*/, LPARAM /*data*/, int /*qtKey*/) {}
    virtual void FocusActiveView() {}

    // ---- the child frame around a design window --------------------------------------------
    virtual void SetViewRulers(QWidget*, double /*scale*/, int /*scrollX*/, int /*scrollY*/) {}
    virtual void ShowViewRulers(QWidget*, BOOL) {}
    virtual void SetViewRulerMousePos(QWidget*, int, int) {}

    // ---- the document behind a design window -----------------------------------------------
    virtual CNrvStyle* GetDocumentStyle(CNrvEmbDoc*) { return nullptr; }
    // One of NRV_LOAD_KIND.
    virtual int GetDocumentLoadKind(CNrvEmbDoc*) { return LOAD_NEW; }

    // ---- the document's files and the frame's backup timer (the view's file commands) ------
    virtual CString GetDocumentTitle(CNrvEmbDoc*) { return CString(); }
    virtual void SetDocumentTitle(CNrvEmbDoc*, const CString&) {}
    // The path the design was last opened from or saved to by the user.
    virtual CString GetDocumentFilePath(CNrvEmbDoc*) { return CString(); }
    virtual void SetDocumentFilePath(CNrvEmbDoc*, const CString&) {}
    virtual BOOL IsDocumentModified(CNrvEmbDoc*) { return FALSE; }
    // Writes by the extension, as the document's save does; FALSE when nothing was written.
    virtual BOOL SaveDocumentTo(CNrvEmbDoc*, const CString&) { return FALSE; }
    // The design as a DST file; nonzero when written.
    virtual int ExportDocumentDst(CNrvEmbDoc*, const CString&) { return 0; }
    virtual int ConvertPmfToMotif(CNrvEmbDoc*, const CString&) { return 0; }
    // Timer 1 of the main window: started again with the backup period, or stopped.
    virtual void StartBackupTimer() {}
    virtual void KillBackupTimer() {}
};

CFrameServices& g_FrameServices();
// The application installs its own; null puts back the frameless answers.
void g_SetFrameServices(CFrameServices* services);

// The status bar's stitch texts, one form for the design window and the stitch list: the cursor's
// stitch number and the design's stitch count ("12/ 345"), and a stitch's width, height, length
// and angle (hundredths of a millimetre and of a degree) in the interface language.
CString g_FormatStitchNumber(int cursor, int total);
CString g_FormatStitchMeasures(int dx, int dy, int length, int angle);

// The design view: the window of one design. It owns one instance of every tool, the grid and
// the zoom and scroll state, keeps a persistent backing image that tools draw their XOR
// feedback into at any time, paints the design into it for the invalidated area, and routes
// mouse and keys to the current tool.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "afx.h"
#include "afxcoll.h"
#include "afxgdi.h"
#include "common/params/connect_params.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "common/params/outline_params.h"
#include "common/params/sequin_bead_info.h"
#include "common/params/stitch_sheet_data.h"
#include "common/params/text_vector_image_params.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "controls/tooltips.h"
#include "globals/frame_services.h"
#include "view/grid.h"

class CNrvEmbDoc;
class CNrvStyle;
class CNrvTool;
class QCursor;
class QDialog;
class QMenu;
class QTimer;
struct CCmdUI;
struct COLORWAY_PARA;
struct DRAW_PARA;

// What the object property sheet's Apply hands the view: the page flags, every parameter
// record the sheet holds and, for each, the flags of the fields the user edited.
struct NRV_PARAMETER_SET {
    CStitchSheetData pages;
    CStitchOutlineData outlineFlags;
    CStitchOutlineType outline;
    CStitchFillData fillFlags;
    CStitchFillType fill;
    CStitchEffectData effectFlags;
    CStitchEffect effect;
    CStitchConnectData connectFlags;
    CStitchConnectType connect;
    CLetterParaData letterFlags;
    CLetterPara letter;
    CVectorParaData vectorFlags;
    CVectorPara vector;
    CImageParaData imageFlags;
    CImagePara image;
};

// The private messages of the panes and the frame.
enum {
    WM_RUNBAR_STEP = 0x465,
    WM_STITCHLIST_SELECT = 0x466,
    WM_STITCHLIST_CHANGED = 0x468,
    WM_PALETTE_PICK = 0x469,
    WM_PALETTE_EDIT = 0x46A,
    WM_SIZEBAR_APPLY = 0x46B,
    WM_OBJECTLIST_COMMAND = 0x46D,
    WM_PANE_KEYDOWN = 0x46F,
    WM_PANE_CHANGED = 0x474,
};

class CNrvEmbView : public QAbstractScrollArea, public CDrawSurface {
    Q_OBJECT
public:
    enum { TOOL_COUNT = 65, TOOL_IDLE = 52, TOOL_ZOOM_BOX = 100 };
    enum { ESC_TIMER = 5 };

    explicit CNrvEmbView(CNrvEmbDoc* doc, QWidget* parent = nullptr);
    ~CNrvEmbView() override;

    CNrvEmbDoc* GetDocument() const { return m_pDoc; }
    CNrvStyle* GetStyle() const;
    double GetScale() const { return m_dScale; }
    void GetScrollOrigin(int& x, int& y) const;
    void SetDefaultToolId(int id) { m_nDefaultToolId = id; }
    RECT& GetToolSelectRect(RECT& rc);
    void CloseSlowRedraw();
    void InsertPictureFile(const CString& path);
    int DrawPrintColorBlock(CDC* dc, int block, int x0, int y0);
    COLORREF GetPixelAtEventPoint(DRAW_PARA* dp);

    // The view's entry for the private window messages of the frame and the panes: each
    // message has at most one handler; a message without one is ignored and gives 0.
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void SetMessageHandler(UINT msg, MessageHandler handler);
    LRESULT OnViewMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // ---- drawing context ----------------------------------------------------------------------
    void PrepareDrawPara(DRAW_PARA* dp, CDC* target, int clientDC, int backBuffer);
    void SetupThreadShading(DRAW_PARA* dp);

    // ---- creation and activation ----------------------------------------------------------------
    void OnInitialUpdate();
    // The window became the active design window: palette bar, status and the view's commands.
    void OnMDIActivate();
    void RefreshStatusAndPanes() { OnMDIActivate(); }
    // Puts the view's commands on the command route; the active view's replace another's.
    void RegisterCommands();
    // The view whose commands are on the route now, or null.
    static CNrvEmbView* CommandView() { return s_pCommandView; }

    // ---- painting -------------------------------------------------------------------------------
    void OnDraw(CDC* dc);
    int TileBackgroundTexture(DRAW_PARA* dp);
    void DrawBackgroundPicture(DRAW_PARA* dp);
    // Both write the picture by the path's extension; 0 when nothing was written.
    int SaveDesignAreaPicture(const CString& path, int viewBackground);
    int SaveWindowPicture(const CString& path, int viewBackground);
    // Client pixels, as the window system takes them; the next paint draws the area again.
    void InvalidateRect(const RECT* rc, BOOL erase = FALSE);
    void InvalidateAll();
    // Paints what is pending now instead of at the next event.
    void UpdateWindow();
    CRect GetClientRect() const;
    // The persistent image of the window.
    QImage* GetSurfaceImage() override;
    void SurfaceChanged() override;

    // ---- input and tool switching ---------------------------------------------------------------
    void SelectSelectionTool();
    int SelectSelectionToolWithClick(DRAW_PARA* dp);
    void SelectReshapeTool();
    void SelectIdleTool();
    void SelectRunTool();
    void SelectManualRunTool();
    void SelectDefaultTool();
    void SwapWithPreviousTool();
    // The work mode a tool id gives.
    static int WorkModeOfTool(int id);
    void SetZoomToolActive(int active) { m_bZoomMode = active; }
    void SetCurrentAndPreviousToolId(int id);
    void SetPaletteColorPicked(int picked) { m_bPaletteColorPicked = picked; }
    int HasCapture() const { return m_bCapture; }

    // ---- zoom, scroll and coordinates -----------------------------------------------------------
    static void ScaleDesignPoint(double zoom, const POINT& in, POINT& out);
    static void ScaleDesignRect(double zoom, const RECT& in, RECT& out);
    static void UnscalePoint(double zoom, const POINT& in, POINT& out);
    static void UnscaleRect(double zoom, const RECT& in, RECT& out);
    static void OffsetRectByOrigin(int x, int y, const RECT& in, RECT& out);
    static void AddOriginToPoint(int x, int y, const POINT& in, POINT& out);
    static void AddOriginToRect(int x, int y, const RECT& in, RECT& out);
    void SetZoom(double zoom, int atCursor);
    void ZoomToRect(int left, int top, int right, int bottom);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomTrueSize();
    void OnPreviousView();
    void OnZoomBox();
    void OnZoomFactor();
    void OnZoomComboSelEndOk();
    void UpdateZoomCombo(double zoom);
    void OnZoomAllObjects();
    // A scroll request: code low byte horizontal, high byte vertical (SB_ codes).
    BOOL OnScroll(UINT code, UINT pos, BOOL doScroll = TRUE);
    void KeepCursorVisible();
    void ScrollToSelection();
    void RememberPreviousView();

    // ---- grid snapping --------------------------------------------------------------------------
    void SnapToGrid(CTPoint* pt);
    int SnapToGridIfNear(CTPoint* pt);
    int DrawSnapMark(DRAW_PARA* dp, CTPoint pt);

    // ---- status bar and panes --------------------------------------------------------------------
    // After a change of the design: lists, start and end points, the status texts, used colours.
    void UpdateDesignStatus();
    // After a move of the stitch cursor: the stitch list row and the status texts.
    void UpdateCursorStatus();
    // Status element 4: the default stitch kind of the current input tool.
    void ShowDefaultStitchType();
    // Shows the property bar on page (-1: the page the selection needs) and the status element 4
    // of a single stitched object.
    void UpdatePropertyBar(int page);
    void RefreshObjectListBar(int rebuild);
    void SetObjectListDesign();
    // 1: the size bar shows the selection as it is; anything else: what it shows may no longer
    // hold, and the next update shows the selection's size again, or empties the bar.
    void SetSizeBarValid(int valid) { m_bSizeBarValid = valid == 1 ? 1 : 2; }
    // Brings the size bar up to date with the selection now.
    void RefreshSizeBar();
    // A design rectangle (a tool's live frame) in the position and size bar.
    void ShowRectInSizeBar(const RECT& rc);
    void SetCurrentColor(int index);
    void SetScrollOrigin(int x, int y);
    void SetManualStitchLimit(int limit) { m_bManualStitchLimit = limit; }
    void SetMaxStitchLength(double length) { m_dMaxStitchLength = length; }
    // Idle refreshes of the palette bar's current colour (33593) and the size bar (4055).
    void OnUpdatePaletteBar(CCmdUI& ui);
    void OnUpdateSizeBar(CCmdUI& ui);
    void OnCentreCursor();          // 33213
    void OnToggleLimitInputABC();   // 33620
    void OnSwapSawtoothSides();     // 33690

    // ---- cursors and popup menus -----------------------------------------------------------------
    // A cursor resource (1000 to 1011) or a system cursor (IDC_ values); set while over the view.
    void SetToolCursor(int cursorId);
    // The mouse cursor of the current tool at the last mouse point; FALSE leaves it to Qt.
    BOOL OnSetCursor(CPoint point);
    static QCursor LoadToolCursor(int cursorId);
    // Menus 132, 133, 134, 138 and 160: the chosen command runs before these return.
    void ShowSelectPopupMenu();
    void ShowDragPopupMenu();
    void ShowGuideLineMenu();
    void ShowReshapePopupMenu();
    void ShowVectorEditPopupMenu();
    UINT ShowPopupMenu(int menuId);
    // The items of a popup menu (QAction data = command id).
    static QMenu* BuildPopupMenu(int menuId, QWidget* parent);

    // ---- property-page decision --------------------------------------------------------------
    void UpdatePropertyPages();
    // The decision for a tool and default fill kind, or for a selection; 48 ints.
    static void DecideToolPages(int toolId, int fillKind, const CStitchEffect& defaults, int* state);
    static int FillKindIndex(int kind);
    static int FillKindOfIndex(int i);
    int FillCheck(int i) const { return m_pageState[i]; }
    int EffectCheck(int j) const { return m_pageState[12 + j]; }
    int FillEnabled(int i) const { return m_pageState[24 + i]; }
    int EffectEnabled(int j) const { return m_pageState[36 + j]; }
    // The object property sheet's Apply.
    void ApplyParameterSet(const NRV_PARAMETER_SET& set);

    // ---- stitch-property commands ------------------------------------------------------------
    void OnGenerateStitches();            // 32911
    void OnEffectSwitch(int j);           // 32936 ... 33298
    void OnEffectSettings(int j);         // 32937 ... 32957
    void OnThreadWeight(int n);           // 33670 ... 33674
    void OnThreadWeightSettings();        // 33675
    void OnFillKind(int i);               // 32918 ... 32994
    void OnFillKindCompanion(int i);      // 32919 ... 32995
    void OnDefaultFillParameters();       // 33101
    // The switch of effect j in an effect record, in the order of the command-state record.
    static int& EffectSwitch(CStitchEffect& effect, int j);
    // The spacing field of a fill kind, null for a kind without one.
    static int* FillSpacing(CStitchFillType& fill, int kind);

    // ---- tool and input-method commands --------------------------------------------------------
    void OnToolCommand(UINT id);
    void OnConvertCommand(UINT id);
    void OnInputParameters(UINT id);
    void OnOppositeInput();               // 32860, 32861
    void OnMoveWindow();                  // 33436
    void OnCancelInput();                 // 32910

    // ---- stitch-cursor stepping --------------------------------------------------------------
    void OnStepCommand(UINT id);          // 32886 ... 32909
    void OnCentreCurrentStitch();         // 33437

    // ---- edit, selection, arrange, copy and boolean commands ------------------------------------
    // The undo drop-down: count - 1 steps of undo (57643) or redo (57644), then one refresh.
    void UndoRedoSteps(UINT id, int count);
    void GetUndoDescriptions(CStringList& out);
    void GetRedoDescriptions(CStringList& out);
    // The picture on the clipboard as a new image object; the arguments are not used.
    void PasteBitmap(int, int);
    void OnEditCopy();                    // 57634
    void OnEditCut();                     // 57635
    void OnEditPaste();                   // 57637
    void OnEditDuplicate();               // 32964
    // A value box of the mirror copy toolbar (its own id on Enter, its preview id while typing).
    void OnCopyBox(UINT id);
    // The enabled state of an edit command by the one table of them; TRUE for ids not in it.
    BOOL IsEditCommandEnabled(UINT id);
    // The client area still to be painted.
    const QRegion& GetPendingRegion() const { return m_pending; }

    // ---- sequin, bead, hoop and start point commands ------------------------------------------
    // The sequin (bead 0) or bead settings dialog. keepPending presets it from the pending table
    // as it stands instead of the design's defaults (the colour pick hands back its colour so).
    void OnSequinBeadSettings(int bead, int keepPending);
    // The sequin kind box of the toolbar chose a style.
    void OnSequinStyleChosen();

    // ---- the panes' messages, slow redraw ------------------------------------------------------
    LRESULT OnRunBarStep(WPARAM id, LPARAM forward);
    LRESULT OnStitchListSelect(int stitch);
    LRESULT OnStitchListChanged();
    LRESULT OnPalettePick(int index);
    // Operation 1 takes the bar's 256 records; the others need none.
    LRESULT OnPaletteEdit(int op, const COLORWAY_PARA* palette);
    LRESULT OnSizeBarApply();
    LRESULT OnObjectListCommand(UINT id, int object);
    LRESULT OnPaneChanged(RECT rc, int what);
    void StartSlowRedraw();
    void ResumeSlowRedraw();
    void PauseSlowRedraw();
    void StopSlowRedraw();
    void SetSlowRedrawStep(int step) { m_nSlowShowStep = step; }
    void SetSlowRedrawFollow(int follow) { m_bSlowShowFollow = follow; }
    // Timer 3's tick.
    void OnSlowRedrawTick();
    BOOL IsSlowRedrawRunning() const;
    // Keys the design windows saw go down and not yet up (virtual-key codes).
    static int IsKeyHeld(int vk);
    static void NoteKey(int vk, bool down);
    // The keys the view takes before the tools and the framework: F10 and a lone Alt.
    BOOL PreTranslateKey(int qtKey, int release);
    // Ctrl+Tab and Ctrl+Shift+Tab add to the selection here (the select tool with an editable
    // selection) instead of walking the design windows.
    BOOL TakesCtrlTab() const;

    // The tool that goes takes its pointer marks with it, then is told it goes.
    void DeactivateTool(DRAW_PARA* dp);

    // ---- members --------------------------------------------------------------------------------
    CDC* m_pBackBufferDC = nullptr;
    CGrid m_grid;
    CNrvTool* m_pCurTool = nullptr;
    CNrvTool* m_pTools[TOOL_COUNT] = {};
    int m_nCurToolId = TOOL_IDLE;
    int m_nPrevToolId = TOOL_IDLE;
    int m_nDefaultToolId = 4;
    CNrvTool* m_pZoomTool = nullptr;
    int m_bZoomMode = 0;
    // The read-out tip that follows the mouse: the tools' measures while they drag.
    CToolTip2 m_tip;
    double m_dScale = 0.5;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    double m_dPrevScale = 0.5;
    int m_nPrevScrollX = 0;
    int m_nPrevScrollY = 0;
    CTPoint m_ptLast;
    int m_nPrintLayout[7] = {0, 0, 20, 80, 8, 42, 36};
    CRect m_rcBackPicture;
    CString m_strPrintName;
    CString m_strPrintVersion = L"1.00";
    CString m_strPrintMachine = L"Tajima";
    CList<int, int> m_listPrintColors;
    CList<CStitchPos, CStitchPos> m_listPrintStitches;
    int m_nSequinBeadIndex = 0;
    CSequinInfo m_sequins[15];
    CSequinInfoData m_sequinFlags[15];
    CBeadInfo m_beads[15];
    CBeadInfoData m_beadFlags[15];
    int m_pageState[48] = {};
    int m_bSlowShow = 0;
    int m_bSlowShowFollow = 1;
    int m_nSlowShowPos = 1;
    int m_nSlowShowStep = 40;
    int m_nSlowShowTimer = 0;
    // The slow-show panel, made hidden at the first update; a child of the view, deleted with it.
    QDialog* m_pSlowShowDlg = nullptr;
    int m_nEscTimer = 0;
    int m_nEscCount = 0;
    int m_bManualStitchLimit = 0;
    double m_dMaxStitchLength = 0;
    int m_bPaletteColorPicked = 0;
    int m_bSizeBarValid = 2;  // 1 showing the selection, 2 out of date, 3 empty
    SIZE_BAR_VALUES m_sizeBarShown;  // the selection's geometry the bar last took

Q_SIGNALS:
    // The slow redraw reached the last stitch by itself.
    void slowRedrawEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

public:
    // The message handlers, with the point in client pixels.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A single key of the drawing editor's shortcuts, then the frame's; 1 when a command ran.
    int DispatchSingleKeyShortcuts(UINT nChar);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    static inline CNrvEmbView* s_pCommandView = nullptr;
    // The work mode is one for the program, yet each design window has its own tool: the mode
    // this window's tool left, kept while another window is the active one. Unset until the
    // window was left once.
    static constexpr int kWorkModeUnset = -1000;
    int m_nWorkMode = kWorkModeUnset;
    // Set while a key whose character needs Shift ("+") is handled: Shift does not count as held.
    int m_bShiftInCharacter = 0;
    void PrepareMouseEvent(DRAW_PARA* dp, UINT flags, CPoint point);
    void PrepareKeyEvent(DRAW_PARA* dp, UINT nChar, UINT nRepCnt, UINT nFlags);
    CNrvTool* DispatchTool() const;
    // The key to the current tool (the zoom tool in zoom mode); 1 when the tool acted on it.
    int DispatchKeyToTool(DRAW_PARA* dp);
    void SwitchTool(int newId, int prevId, DRAW_PARA* dp);
    void ShowReadoutTip(const DRAW_PARA& dp, CPoint point);
    // The cursor keys' step of the stitch cursor; the design rectangle to repaint.
    RECT StepStitchCursor(int delta);
    void RepaintCursorRect(const RECT& rc);
    // Scroll bars: extent in pixels and the positions; the ranges keep the whole extent reachable.
    void SetScrollExtent(int w, int h);
    void SetScrollPositions(int x, int y);
    void ZoomEnding();
    void ShowScrollInRulers();
    void CopyViewStateToStyle();
    void PaintPending();
    void EnsureBackBuffer();
    // The changed-area repaint of a design rectangle.
    void RepaintDesignRect(const RECT& rc);
    RECT SelectionExtent();
    void ShowStitchStatus(CNrvStyle* style);
    void InstallMessageHandlers();
    void RegisterStatusCommands();
    void RegisterPageCommands();
    void RegisterToolCommands();
    void RegisterSteppingCommands();
    void RegisterEditCommands();
    void RegisterSelectCommands();
    void RegisterArrangeCommands();
    void RegisterCopyCommands();
    void RegisterContextCommands();
    // A command on the route with its enabled state from the edit commands' table.
    void OnEditCommand(UINT id, std::function<void()> handler);
    // The edit commands' closing repaint: the whole client area for an empty rectangle.
    void RepaintDesignRectOrAll(const RECT& rc);
    // Copy's clipboard half; FALSE when nothing was put on the clipboard.
    BOOL CopySelectionToClipboard();
    // Selects one tool without touching the work mode or the panes.
    void SwitchToCopyTool(int toolId);
    void RegisterLibraryCommands();
    void RegisterLanguageCommands();
    void RegisterMachineCommands();
    void RegisterSequinCommands();
    void RegisterOutlineCommands();
    // The colour pick tool current in a mode, by the tool switch alone.
    void StartColorPick(int mode);
    // Frame (0) or repeat pattern (1) files from the selected curves.
    void OnMakeLibraryLines(int pattern);  // 33174, 33179
    void OnMakeMotif();                    // 33176
    void OnChooseMotif();                  // 33177
    void OnUseFrame();                     // 33382
    void OnLanguageCommand(int code);      // 33330 ... 33351
    void OnUseInch();                      // 33710
    // The switch of the tool commands: previous id, zoom off, deactivate, activate.
    void SwitchToToolFor(int toolId, DRAW_PARA* dp);
    void RunClosingSteps(const char* steps, int mode, int bar);
    int RunConversion(int conversion, DRAW_PARA* dp, RECT& rc);
    void ConversionFirst(UINT id);
    // Timer 3.
    QTimer* m_pSlowTimer = nullptr;

    CNrvEmbDoc* m_pDoc;
    std::map<UINT, MessageHandler> m_messageHandlers;
    QImage m_image;             // the window's pixels, one image pixel per client pixel
    QRegion m_pending;          // client area to draw again at the next paint
    QImage m_ownBackBuffer;     // the back buffer when no main frame provides one
    CDC m_backDC;
    int m_bCapture = 0;
    int m_bSettingScroll = 0;   // the view itself moves the bars
    int m_nScrollW = 0;         // scroll extent in pixels
    int m_nScrollH = 0;
    // Until the user first scrolls, clicks or types in the view, a change of its size keeps the
    // first placement while the window still takes its size, as at start-up: 1 the design point in
    // the middle stays there, 2 all objects are fitted again.
    int m_bKeepMiddle = 0;
    QSize m_szViewport;         // the viewport's size at the last placement or resize
    int m_nEscTimerId = 0;      // Qt's id of timer 5
};

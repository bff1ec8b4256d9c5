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

#include "afx.h"
#include "afxcoll.h"
#include "afxgdi.h"
#include "common/params/sequin_bead_info.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "view/grid.h"

class CNrvEmbDoc;
class CNrvStyle;
class CNrvTool;
struct DRAW_PARA;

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

    // ---- status and panes: filled in by the status and property-page work ------------------------
    void UpdateDesignStatus() {}
    void UpdatePropertyPages() {}
    void UpdatePropertyBar(int /*page*/) {}
    void RefreshObjectListBar(int /*flag*/) {}
    void ShowDefaultStitchType() {}
    void UpdateCursorStatus() {}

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
    // The read-out tip next to the cursor: its two lines, where it shows and whether it does.
    CString m_strTip1, m_strTip2;
    CPoint m_ptTip;
    int m_bTipShown = 0;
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
    int m_nEscTimer = 0;
    int m_nEscCount = 0;
    int m_bManualStitchLimit = 0;
    double m_dMaxStitchLength = 0;
    int m_bPaletteColorPicked = 0;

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
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    void PrepareMouseEvent(DRAW_PARA* dp, UINT flags, CPoint point);
    void PrepareKeyEvent(DRAW_PARA* dp, UINT nChar, UINT nRepCnt, UINT nFlags);
    CNrvTool* DispatchTool() const;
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
    int m_nEscTimerId = 0;      // Qt's id of timer 5
};

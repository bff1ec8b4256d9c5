/*
 * Turns Qt mouse, wheel, key and timer events into Windows-style handler calls and passes most of
 * them on to the active drawing tool. The Qt overrides translate positions, buttons and keys; the
 * handlers then build a DRAW_PARA, add the design point or key to it, and hand it to the zoom tool
 * while m_bZoomMode is set or else to the current tool. Tool switching keeps the tool pointer, the
 * current and previous ids and g_nWorkMode in step, and must deactivate the old tool before the
 * pointer changes. The last mouse point is shared state: key events carry no position of their own
 * and reuse it.
 */
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"
#include "view/view_prompts.h"

namespace {

constexpr UINT kNoScroll = 0xFF;  // the other axis of a one-axis scroll request
// The horizontal code sits in the low byte and the vertical one in the next: HScroll(3) gives
// 0xFF03 and VScroll(3) gives 0x03FF.
UINT HScroll(UINT code) { return (kNoScroll << 8) | code; }
UINT VScroll(UINT code) { return (code << 8) | kNoScroll; }

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// GetKeyState sets the top bit of its short result while the key is down, which makes the value
// negative.
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// ---- work mode and tool switching ----------------------------------------------------------------

int CNrvEmbView::WorkModeOfTool(int id)
{
    // Ids outside these groups, such as 36, end at -1, the same work mode SelectIdleTool stores.
    if (id == 0) return 100;
    if (id == 2) return 101;
    if (id == 3) return 102;
    if (id >= 17 && id <= 32) return 103;
    if ((id >= 4 && id <= 16) || id == 33 || id == 34 || id == 35 || id == 38 || id == 39 || id == 49) return 104;
    return -1;
}

// Changes the ids only: no tool is activated or deactivated and m_pCurTool stays as it is. With
// both ids equal, SwapWithPreviousTool has nothing to swap.
void CNrvEmbView::SetCurrentAndPreviousToolId(int id)
{
    m_nCurToolId = id;
    m_nPrevToolId = id;
}

// Leaves g_nWorkMode to the caller, which sets it afterwards. With a null record the function
// prepares its own, and does so after the ids have changed; a caller whose tools must see the old
// id passes a record made earlier.
void CNrvEmbView::SwitchTool(int newId, int prevId, DRAW_PARA* given)
{
    // Dropping zoom mode makes DispatchTool return the new tool for the events that follow.
    m_bZoomMode = 0;
    m_nPrevToolId = prevId;
    m_nCurToolId = newId;
    CClientDC dc(this);
    DRAW_PARA own;
    DRAW_PARA* dp = given;
    if (!dp) {
        PrepareDrawPara(&own, &dc, 1, 0);
        dp = &own;
    }
    // This works on m_pCurTool, so it has to run before the pointer is replaced on the next line.
    DeactivateTool(dp);
    // An id outside 0 to TOOL_COUNT - 1 leaves no current tool, so code that uses m_pCurTool tests
    // it for null.
    m_pCurTool = newId >= 0 && newId < TOOL_COUNT ? m_pTools[newId] : nullptr;
    if (m_pCurTool) m_pCurTool->Activate(dp);
    g_ShowToolPrompt(this);
}

// The pointer marks are hidden while the tool is still active. m_pCurTool is not cleared here; the
// caller must set the next tool.
void CNrvEmbView::DeactivateTool(DRAW_PARA* dp)
{
    if (!m_pCurTool) return;
    m_pCurTool->HidePointerMarks(dp);
    m_pCurTool->Deactivate(dp);
}

void CNrvEmbView::SelectSelectionTool()
{
    SwitchTool(0, 0, nullptr);
    g_nWorkMode = 100;
    UpdatePropertyPages();
    RefreshObjectListBar(0);
}

// Switches to the selection tool from inside a mouse press and gives that same press to it, so one
// click both ends the old tool and selects. The record must already hold the design point and
// flags. SwitchTool is not used because it would clear zoom mode.
int CNrvEmbView::SelectSelectionToolWithClick(DRAW_PARA* dp)
{
    // Put back once the tools have been exchanged, so a change they make to the flag in between
    // does not last.
    const int zoom = m_bZoomMode;
    m_nPrevToolId = m_nCurToolId = 0;
    DeactivateTool(dp);
    m_pCurTool = m_pTools[0];
    if (m_pCurTool) m_pCurTool->Activate(dp);
    m_bZoomMode = zoom;
    g_nWorkMode = 100;
    UpdatePropertyPages();
    RefreshObjectListBar(0);
    if (m_pCurTool) m_pCurTool->OnLButtonDown(dp);
    return 0;
}

void CNrvEmbView::SelectReshapeTool()
{
    // Work mode 101 also matters to OnKeyDown: in it the arrow keys go to the tool and do not move
    // the stitch cursor.
    SwitchTool(2, 2, nullptr);
    g_nWorkMode = 101;
    UpdatePropertyPages();
    RefreshObjectListBar(0);
}

void CNrvEmbView::SelectIdleTool()
{
    SwitchTool(TOOL_IDLE, TOOL_IDLE, nullptr);
    g_nWorkMode = -1;
    // The selection is dropped before the pages and the object list are refreshed, so they are
    // updated against the new state.
    if (CNrvStyle* style = GetStyle()) style->DeselectAll();
    UpdatePropertyPages();
    RefreshObjectListBar(0);
}

void CNrvEmbView::SelectRunTool()
{
    // Without this return a second call would store 9 as the previous id too, and
    // SwapWithPreviousTool would lose the way back.
    if (m_nCurToolId == 9) return;
    // The record is made before the ids change: the tools see the old id in it.
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    SwitchTool(9, m_nCurToolId, &dp);
    g_nWorkMode = 104;
    ShowDefaultStitchType();
    UpdatePropertyPages();
}

void CNrvEmbView::SelectManualRunTool()
{
    if (m_nCurToolId == 14) return;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    SwitchTool(14, m_nCurToolId, &dp);
    g_nWorkMode = 104;
    ShowDefaultStitchType();
    UpdatePropertyPages();
}

void CNrvEmbView::SelectDefaultTool()
{
    // The previous id is passed through unchanged, so a later swap still leads to the tool
    // remembered before.
    SwitchTool(m_nDefaultToolId, m_nPrevToolId, nullptr);
    // The combined polygon comes back as the vector tool it is; the others are stitch tools.
    g_nWorkMode = m_nDefaultToolId == 64 ? 103 : 104;
    UpdatePropertyPages();
    RefreshObjectListBar(0);
}

void CNrvEmbView::SwapWithPreviousTool()
{
    if (m_nCurToolId == m_nPrevToolId) return;
    // Copied first because SwitchTool overwrites m_nPrevToolId. From current 9 and previous 2 the
    // swap gives current 2 and previous 9, and a second swap restores the start.
    const int target = m_nPrevToolId;
    SwitchTool(target, m_nCurToolId, nullptr);
    g_nWorkMode = WorkModeOfTool(target);
    UpdatePropertyPages();
    RefreshObjectListBar(0);
}

// ---- grid snapping -------------------------------------------------------------------------------

int CNrvEmbView::SnapToGridIfNear(CTPoint* pt)
{
    // Holding Ctrl suspends snapping. The scale must be positive because the tolerance below
    // divides by it.
    if (!pt || !g_bSnapToGridCoord || CtrlDown() || !(m_dScale > 0)) return 0;
    // The spacing belongs to the design, so the grid takes it afresh before each snap.
    if (CNrvStyle* style = GetStyle()) m_grid.SetSpacing(style->m_nGridSpaceX, style->m_nGridSpaceY);
    CTPoint node = *pt;
    m_grid.SnapPoint(node);
    // The tolerance is in design units and shrinks as the view is enlarged: 2000 at a scale of
    // 0.5, 500 at a scale of 2.
    const double tol = 1000.0 / m_dScale;
    // Each axis is judged alone, so a point may snap in x and keep its y. Type 0 snaps both axes,
    // 1 only x and 2 only y. A coordinate already on its node counts as snapped, so the result can
    // be 1 without a move.
    const bool snapX = (g_nSnapToGridType == 0 || g_nSnapToGridType == 1) && std::abs((double)pt->x - node.x) <= tol;
    const bool snapY = (g_nSnapToGridType == 0 || g_nSnapToGridType == 2) && std::abs((double)pt->y - node.y) <= tol;
    if (snapX) pt->x = node.x;
    if (snapY) pt->y = node.y;
    return snapX || snapY ? 1 : 0;
}

void CNrvEmbView::SnapToGrid(CTPoint* pt) { SnapToGridIfNear(pt); }

// Returns 1 if at least one line was drawn. The lines use an XOR pen, so drawing the same mark a
// second time removes it; the caller has to repeat the call with the same point and view.
int CNrvEmbView::DrawSnapMark(DRAW_PARA* dp, CTPoint pt)
{
    if (!g_bSnapToGridCoord || !dp || !dp->pDC || !(dp->dScale > 0)) return 0;
    CDC* dc = dp->pDC;
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    CPen* oldPen = dc->SelectObject(&g_penSnapToGrid);
    RECT client;
    AddOriginToRect(dp->nScrollX, dp->nScrollY, GetClientRect(), client);
    // Scroll offset and scale are taken out of the client rectangle so that its edges can be
    // compared with design coordinates.
    UnscaleRect(dp->dScale, client, client);
    if (CNrvStyle* style = GetStyle()) m_grid.SetSpacing(style->m_nGridSpaceX, style->m_nGridSpaceY);
    CTPoint node = pt;
    m_grid.SnapPoint(node);
    int drawn = 0;
    switch (g_nSnapToGridType) {
    case 0:
        // A line appears only where the point lies exactly on a grid line. The comma keeps drawn =
        // 1 under the same condition as the drawing.
        if (node.x == pt.x) g_DrawLine(dp, CTPoint(pt.x, 0), CTPoint(pt.x, client.bottom + 5)), drawn = 1;
        if (node.y == pt.y) g_DrawLine(dp, CTPoint(0, pt.y), CTPoint(client.right + 5, pt.y)), drawn = 1;
        break;
    case 1:
        // The line is at least 12000000 long: a bottom of 3000000 still gives 12000000, while
        // 15000000 gives 15000005. Unlike type 0, no match with the node is needed.
        g_DrawLine(dp, CTPoint(pt.x, 0), CTPoint(pt.x, std::max(12000000, (int)client.bottom + 5)));
        drawn = 1;
        break;
    case 2:
        g_DrawLine(dp, CTPoint(0, pt.y), CTPoint(std::max(12000000, (int)client.right + 5), pt.y));
        drawn = 1;
        break;
    default: break;
    }
    // The DC belongs to the caller, so its pen, raster mode and background mode go back to what
    // they were.
    dc->SelectObject(oldPen);
    dc->SetROP2(oldRop);
    dc->SetBkMode(oldBk);
    return drawn;
}

// ---- event preparation and dispatch --------------------------------------------------------------

CNrvTool* CNrvEmbView::DispatchTool() const { return m_bZoomMode ? m_pZoomTool : m_pCurTool; }

// Needs a record already filled by PrepareDrawPara, since the conversion reads the view's state
// from it. The design point is also kept in m_ptLast for later key events.
void CNrvEmbView::PrepareMouseEvent(DRAW_PARA* dp, UINT flags, CPoint point)
{
    g_ClientToDesign(*dp, point, m_ptLast);
    dp->pt = m_ptLast;
    dp->nFlags = flags;
}

void CNrvEmbView::PrepareKeyEvent(DRAW_PARA* dp, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    dp->pt = m_ptLast;
    dp->nChar = nChar;
    dp->nRepCnt = nRepCnt;
    dp->nKeyFlags = nFlags;
}

// Declares dc and dp in the handler's own scope, where both live until the handler ends. It is
// therefore several statements and cannot stand as the body of an unbraced if.
#define NRV_MOUSE_EVENT(dp, flags, point)  \
    CClientDC dc(this);                    \
    DRAW_PARA dp;                          \
    PrepareDrawPara(&dp, &dc, 1, 0);       \
    PrepareMouseEvent(&dp, flags, point)

void CNrvEmbView::OnLButtonDown(UINT flags, CPoint point)
{
    NRV_MOUSE_EVENT(dp, flags, point);
    // Set before the tool is called, and cleared in OnLButtonUp only after the tool returns, so
    // the tool finds it set during both press and release.
    m_bCapture = 1;
    if (CNrvTool* t = DispatchTool()) t->OnLButtonDown(&dp);
    g_ShowToolPrompt(this);
}

void CNrvEmbView::OnLButtonUp(UINT flags, CPoint point)
{
    NRV_MOUSE_EVENT(dp, flags, point);
    if (CNrvTool* t = DispatchTool()) t->OnLButtonUp(&dp);
    m_bCapture = 0;
    g_ShowToolPrompt(this);
}

void CNrvEmbView::OnLButtonDblClk(UINT flags, CPoint point)
{
    NRV_MOUSE_EVENT(dp, flags, point);
    if (CNrvTool* t = DispatchTool()) t->OnLButtonDblClk(&dp);
}

void CNrvEmbView::OnRButtonDown(UINT flags, CPoint point)
{
    NRV_MOUSE_EVENT(dp, flags, point);
    m_bCapture = 1;
    if (CNrvTool* t = DispatchTool()) t->OnRButtonDown(&dp);
    g_ShowToolPrompt(this);
}

void CNrvEmbView::OnRButtonUp(UINT flags, CPoint point)
{
    NRV_MOUSE_EVENT(dp, flags, point);
    if (CNrvTool* t = DispatchTool()) t->OnRButtonUp(&dp);
    m_bCapture = 0;
}

void CNrvEmbView::OnMButtonDown(UINT flags, CPoint point)
{
    NRV_MOUSE_EVENT(dp, flags, point);
    dp.nChar = VK_RETURN;
    // The middle button is Enter for the tools; only the zoom tool has a use of its own for it.
    if (m_bZoomMode) {
        if (m_pZoomTool) m_pZoomTool->OnMButtonDown(&dp);
    } else if (m_pCurTool) {
        // Called directly, without DispatchKeyToTool, so no single-key shortcut follows when the
        // tool ignores it.
        m_pCurTool->OnKeyDown(&dp);
    }
    g_ShowToolPrompt(this);
}

void CNrvEmbView::OnMouseMove(UINT flags, CPoint point)
{
    const CRect client = GetClientRect();
    // Moves can arrive from outside the client area while a button is held; those leave the ruler
    // marks where they were.
    if (client.PtInRect(point))
        g_FrameServices().SetViewRulerMousePos(this, point.x, point.y);
    NRV_MOUSE_EVENT(dp, flags, point);
    if (CNrvTool* t = DispatchTool()) t->OnMouseMove(&dp);

    // Edge scrolling happens only while a tool is collecting input, and after the tool has handled
    // the move at the unscrolled position.
    if (!m_bZoomMode && g_bScrollScreenMode && m_pCurTool && m_pCurTool->IsInputBusy()) {
        CPoint moved = point;
        bool scrolled = true;
        // The pointer is carried 200 pixels inward after a scroll, as otherwise the next small
        // move would scroll again. With a client width of 800 and x at 780 the distance is 20, so
        // the view scrolls and the pointer goes to 580. In a corner only the horizontal axis
        // scrolls, being tested first.
        if (client.right - point.x <= 29) {
            OnScroll(HScroll(3), 0);
            moved.x -= 200;
        } else if (point.x - client.left <= 29) {
            OnScroll(HScroll(2), 0);
            moved.x += 200;
        } else if (client.bottom - point.y <= 29) {
            OnScroll(VScroll(3), 0);
            moved.y -= 200;
        } else if (point.y - client.top <= 29) {
            OnScroll(VScroll(2), 0);
            moved.y += 200;
        } else {
            scrolled = false;
        }
        if (scrolled) QCursor::setPos(viewport()->mapToGlobal(QPoint(moved.x, moved.y)));
    }
    ShowReadoutTip(dp, point);
}

// Shows the texts the tool left in the record during OnMouseMove, so it must run after the tool. A
// case that shows the tip returns; one that breaks falls through to hiding it.
void CNrvEmbView::ShowReadoutTip(const DRAW_PARA& dp, CPoint point)
{
    auto Q = [](const CString& s) { return QString::fromStdString(s.ToUtf8()); };
    const QString unit = g_bUseInchSize ? QStringLiteral(" inch") : QStringLiteral(" mm");
    const QString degree = QStringLiteral(" °");
    const QString r1 = Q(dp.strReadout1), r2 = Q(dp.strReadout2);
    QPoint at(point.x + 5, point.y + 10);
    switch (m_nCurToolId) {
    case 0:
        if (r1.isEmpty() && r2.isEmpty()) break;
        m_tip.SetText(r1);
        m_tip.SetText2(r2);
        m_tip.Show(at);
        return;
    case 2:
        // The second line stays what it was.
        if (r1.isEmpty()) break;
        m_tip.SetText(r1 + degree);
        m_tip.Show(at);
        return;
    case 4:
    case 8:
        if (r1.isEmpty() && r2.isEmpty()) break;
        m_tip.SetText(r1 + unit);
        m_tip.SetText2(QString());
        m_tip.Show(at);
        return;
    // This tool has no test for empty readouts, so its tip shows on every move.
    case 36:
        m_tip.SetText(r1 + unit);
        m_tip.SetText2(r2 + degree);
        m_tip.Show(QPoint(point.x + 10, point.y + 22));
        return;
    default: break;
    }
    m_tip.Hide();
}

BOOL CNrvEmbView::OnMouseWheel(UINT flags, short delta, CPoint)
{
    int mode = g_nMouseWheelMode;
    // Only one modifier counts: Alt wins over Ctrl, and Ctrl over Shift. The Alt bit is added by
    // wheelEvent.
    if (flags & 0x20 /* Alt */) mode = g_nMouseWheelOfAltMode;
    else if (flags & MK_CONTROL) mode = g_nMouseWheelOfCtrlMode;
    else if (flags & MK_SHIFT) mode = g_nMouseWheelOfShiftMode;
    const bool back = delta < 1;
    switch (mode) {
    case 0: OnScroll(HScroll(back ? 3 : 2), 0); break;
    case 1: OnScroll(VScroll(back ? 3 : 2), 0); break;
    // Forward and back are inverse steps: a scale of 1 goes to 1.25 and back to 1. The next mode
    // doubles and halves instead.
    case 2: SetZoom(back ? m_dScale / 1.25 : m_dScale * 1.25, g_bZoomOfCurPoint); break;
    case 3: SetZoom(back ? m_dScale * 0.5 : m_dScale * 2.0, g_bZoomOfCurPoint); break;
    default: break;
    }
    return TRUE;
}

// A negative delta steps backward, a positive one forward. The result is the design rectangle to
// repaint, empty when there is no design or no step. The colour is synchronised after the step
// because it follows the new cursor position.
RECT CNrvEmbView::StepStitchCursor(int delta)
{
    CNrvStyle* style = GetStyle();
    if (!style || !delta) return RECT{0, 0, 0, 0};
    const RECT rc = delta < 0 ? style->StepCursorBackward(-delta) : style->StepCursorForward(delta);
    style->SyncColorToStitchCursor();
    return rc;
}

void CNrvEmbView::RepaintCursorRect(const RECT& rc)
{
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    RECT px;
    g_DesignToClientRect(dp, rc, px);
    CRect r(px);
    // The margin is added in pixels, after the conversion, so it stays 32 on each side at any
    // zoom: 100 by 100 becomes 164 by 164.
    r.InflateRect(32, 32);
    InvalidateRect(&r, FALSE);
    UpdateWindow();
    KeepCursorVisible();
    UpdateCursorStatus();
    SetPaletteColorPicked(0);
}

void CNrvEmbView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Whichever way the key went, the prompt tells the step the tool is at now.
    struct PromptAfter {
        CNrvEmbView* view;
        ~PromptAfter() { g_ShowToolPrompt(view); }
    } promptAfter{this};
    if (g_FrameServices().IsFullScreen() && nChar == VK_ESCAPE && g_bEscExitFullScreen) {
        // The third Escape leaves full screen and stops here; the first two also go on to the
        // tool. The timer starts at the first press and is not restarted by the second, so presses
        // at 0, 400 and 900 ms work, while with 0, 600 and 1100 ms the last counts as a new first.
        if (m_nEscCount == 0) {
            m_nEscCount = 1;
            if (m_nEscTimerId) killTimer(m_nEscTimerId);
            m_nEscTimerId = startTimer(1000);
            m_nEscTimer = ESC_TIMER;
        } else if (m_nEscCount == 1) {
            m_nEscCount = 2;
        } else {
            g_FrameServices().ToggleFullScreen();
            if (m_nEscTimerId) killTimer(m_nEscTimerId);
            m_nEscTimerId = 0;
            m_nEscCount = 0;
            return;
        }
    }
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    PrepareKeyEvent(&dp, nChar, nRepCnt, nFlags);
    CNrvStyle* style = GetStyle();
    const bool sel = g_nWorkMode == 100 && style && style->HasEditableSelection();
    // The arrows belong to the stitch cursor unless objects are selected in selection mode or the
    // work mode is 101. In those cases, or without stitches, they go on to the tool.
    const bool cursorKeys = !sel && g_nWorkMode != 101 && style && style->HasStitches();
    const bool ctrl = CtrlDown();
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    int step = 0;
    switch (nChar) {
    case VK_TAB:
        if (sel && ctrl && reg) reg->TriggerCommand(33388);
        break;
    case VK_LEFT:
    // The keypad digits 4, 8, 6 and 2 act as arrows too. Left and right move by 1, up and down by
    // 10; step stays 0 for other keys.
    case VK_NUMPAD0 + 4: step = -1; break;
    case VK_UP:
    case VK_NUMPAD0 + 8: step = -10; break;
    case VK_RIGHT:
    case VK_NUMPAD0 + 6: step = 1; break;
    case VK_DOWN:
    case VK_NUMPAD0 + 2: step = 10; break;
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
        if (reg) reg->TriggerCommand(32971);
        break;
    default: break;
    }
    if (step && cursorKeys) {
        // With Ctrl, Left and Right step by sections; the key is the cursor's either way.
        if (ctrl && (step == 1 || step == -1))
            RepaintCursorRect(step > 0 ? style->StepToNextSection() : style->StepToPrevSection());
        else
            RepaintCursorRect(StepStitchCursor(step));
        return;
    }
    // The tool has the key first; a single-key shortcut acts only where the tool left it.
    if (DispatchKeyToTool(&dp)) return;
    DispatchSingleKeyShortcuts(nChar);
}

// Returns 1 when the key is used up, which keeps OnKeyDown from trying the shortcuts. The tool may
// still change bKeyTaken, since it is read again after the call.
int CNrvEmbView::DispatchKeyToTool(DRAW_PARA* dp)
{
    CNrvTool* tool = DispatchTool();
    if (!tool) return 0;
    // A tool collecting points takes the keys that finish, step back or cancel its input.
    switch (dp->nChar) {
    case VK_RETURN:
    case VK_SPACE:
    case VK_ESCAPE:
    case VK_BACK:
    case VK_DELETE: dp->bKeyTaken = tool->IsInputBusy() ? 1 : 0; break;
    default: dp->bKeyTaken = 0; break;
    }
    // Remembered because the tool may switch tools while handling the key. The old pointer is only
    // compared, not used.
    const CNrvTool* before = m_pCurTool;
    const int id = m_nCurToolId, zoom = m_bZoomMode;
    tool->OnKeyDown(dp);
    // A key that handed over to another tool was the tool's too.
    return dp->bKeyTaken || m_pCurTool != before || m_nCurToolId != id || m_bZoomMode != zoom ? 1 : 0;
}

void CNrvEmbView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    PrepareKeyEvent(&dp, nChar, nRepCnt, nFlags);
    // Key-up goes to the current tool also while the zoom tool has the mouse.
    if (m_pCurTool) m_pCurTool->OnKeyUp(&dp);
}

// ---- Qt events -----------------------------------------------------------------------------------

void CNrvEmbView::mousePressEvent(QMouseEvent* e)
{
    // A click on the design takes the keys back from any pane field, so Ctrl+Z and the
    // clipboard keys act on the design again.
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    m_bKeepMiddle = 0;
    const CPoint p(e->position().toPoint().x(), e->position().toPoint().y());
    const UINT flags = MouseFlags(e->buttons(), e->modifiers());
    switch (e->button()) {
    case Qt::LeftButton: OnLButtonDown(flags, p); break;
    case Qt::RightButton: OnRButtonDown(flags, p); break;
    case Qt::MiddleButton: OnMButtonDown(flags, p); break;
    default: break;
    }
}

void CNrvEmbView::mouseReleaseEvent(QMouseEvent* e)
{
    const CPoint p(e->position().toPoint().x(), e->position().toPoint().y());
    // Qt reports the buttons still held after the release, so the released one is missing from the
    // flags.
    const UINT flags = MouseFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton) OnLButtonUp(flags, p);
    else if (e->button() == Qt::RightButton) OnRButtonUp(flags, p);
}

void CNrvEmbView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const CPoint p(e->position().toPoint().x(), e->position().toPoint().y());
    // Qt sends a double click in place of the second press. For the other buttons it is treated as
    // a plain press, so quick repeated clicks are not lost.
    if (e->button() == Qt::LeftButton) OnLButtonDblClk(MouseFlags(e->buttons(), e->modifiers()), p);
    else mousePressEvent(e);
}

void CNrvEmbView::mouseMoveEvent(QMouseEvent* e)
{
    OnSetCursor(CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
    OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void CNrvEmbView::wheelEvent(QWheelEvent* e)
{
    m_bKeepMiddle = 0;
    UINT flags = MouseFlags(e->buttons(), e->modifiers());
    if (e->modifiers() & Qt::AltModifier) flags |= 0x20;
    // Alt turns a vertical wheel into a horizontal one in Qt; either axis is the step.
    const int d = e->angleDelta().y() ? e->angleDelta().y() : e->angleDelta().x();
    OnMouseWheel(flags, (short)d, CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
    e->accept();
}

void CNrvEmbView::keyPressEvent(QKeyEvent* e)
{
    m_bKeepMiddle = 0;
    UINT vk = AfxVirtualKeyFromQt(e->key(), (e->modifiers() & Qt::KeypadModifier) ? 1 : 0);
    // Noted before PreTranslateKey, so keys consumed there are recorded as well.
    NoteKey((int)vk, true);
    if (PreTranslateKey(e->key(), 0)) return e->accept();
    if (!vk) return QAbstractScrollArea::keyPressEvent(e);
    // "+" and "-" of the main keyboard are the keypad's: the Shift that "+" may need is part of
    // the character, not a modifier of the key.
    const bool sign = !(e->modifiers() & (Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier)) &&
                      (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus);
    if (sign) vk = e->key() == Qt::Key_Plus ? VK_ADD : VK_SUBTRACT;
    // Valid only while OnKeyDown runs and cleared right after it. Shift with "+" gives VK_ADD and
    // 1 here.
    m_bShiftInCharacter = sign && (e->modifiers() & Qt::ShiftModifier) ? 1 : 0;
    OnKeyDown(vk, 1, e->isAutoRepeat() ? 0x4000 : 0);
    m_bShiftInCharacter = 0;
}

void CNrvEmbView::keyReleaseEvent(QKeyEvent* e)
{
    // While a key is held Qt may send release and press pairs; passing these on would tell the
    // tool the key went up.
    if (e->isAutoRepeat()) return;
    const UINT vk = AfxVirtualKeyFromQt(e->key(), (e->modifiers() & Qt::KeypadModifier) ? 1 : 0);
    NoteKey((int)vk, false);
    if (PreTranslateKey(e->key(), 1)) return e->accept();
    if (!vk) return QAbstractScrollArea::keyReleaseEvent(e);
    OnKeyUp(vk, 1, 0xC000);
}

void CNrvEmbView::timerEvent(QTimerEvent* e)
{
    // Timer 5: Escape presses more than a second apart start counting again.
    if (e->timerId() == m_nEscTimerId) {
        // Qt timers repeat until killed, so this one is stopped after its first tick.
        killTimer(m_nEscTimerId);
        m_nEscTimerId = 0;
        m_nEscCount = 0;
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

// Refusing the focus change lets Tab arrive in keyPressEvent as an ordinary key.
bool CNrvEmbView::focusNextPrevChild(bool) { return false; }

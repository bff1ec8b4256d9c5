/*
 * Turns a clicked path into a run object that carries sequins, in two variants. The automatic one
 * reuses the bead tool's input and adds an opaque preview computed by the stitch library, which a
 * second drawing cannot remove, so its area is repainted instead. The other handles clicks, keys
 * and movement itself, snaps each segment's direction, and draws curve, nodes and rubber line in
 * XOR, where an erasing call must see the same nodes and pointer as the drawing one. In both, the
 * finish keys need at least two nodes, and BuildObject converts the nodes to control points for
 * the new object.
 */
#include "tools/tool_sequin.h"

#include "afxvkeys.h"
#include "dravik/runstitch.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/run_object.h"
#include "quorith/bezier.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"

namespace {

constexpr int SEQUIN_RUN_AUTO = 30;

bool IsStepBack(UINT c) { return c == VK_BACK || c == VK_DELETE; }
bool IsFinish(UINT c) { return c == VK_RETURN || c == VK_SPACE; }

}  // namespace

// ---- automatic sequins --------------------------------------------------------------------------

CNrvTSequin::CNrvTSequin(CNrvEmbView* view) : CNrvTBead(view) {}

// With m_bCloseAll set the path is closed without further tests. Otherwise g_ApplyClosingRule
// decides, and a path of two points or fewer stays open.
CNrvPrimitive* CNrvTSequin::BuildObject(CNrvStyle* style)
{
    CList<CTPoint, CTPoint> control;
    int closed = 1;
    if (m_bCloseAll) {
        g_GetTBCtrlPointList(m_listNodes, control, 1);
    } else {
        g_GetTBCtrlPointList(m_listNodes, control, 0);
        // Two nodes close to each other are a short line, not a loop of one node.
        closed = control.GetCount() > 2 ? g_ApplyClosingRule(control) : 0;
    }
    return new CNrvPRun(style, control, RUN_KIND_AUTO_SEQUIN, closed);
}

void CNrvTSequin::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsFinish(c)) {
        // With fewer than two nodes the key is ignored and the input goes on.
        if (m_nPhase != 1 || m_listNodes.GetCount() < 2) return;
        DrawOverlay(dp);
        // The opaque preview goes with the repaint of its area.
        InvalidatePath(dp);
        // Space closes the path keeping every node; Enter closes it when its ends nearly meet.
        m_bCloseAll = c == VK_SPACE;
        // m_bCloseAll is raised just around this call, because BuildObject reads it and a later
        // object must not inherit it.
        CreateObject(dp, 0);
        m_bCloseAll = 0;
        return;
    }
    // The area is computed from the nodes, so it is invalidated before the bead tool handles
    // Escape.
    if (c == VK_ESCAPE && m_nPhase == 1) InvalidatePath(dp);
    CNrvTBead::OnKeyDown(dp);
}

// Runs the stitch generator on the path entered so far. The path is taken as open here, even if
// the finishing key will later close it.
void CNrvTSequin::DrawPreview(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(m_listNodes, control, 0);
    if (control.GetCount() < 2) return;
    // The outline type is a copy: switching it to the sequin run must not alter the design's
    // default.
    CStitchOutlineType outline = style->m_DefOutlineType;
    outline.m_nStitchType = OUTLINE_SEQUIN_RUN;
    CStitchEffect effect = style->m_DefEffect;
    CList<CStitchPos, CStitchPos> stitches;
    g_CreateSequinRunStitch(control, control.GetHead(), control.GetTail(), outline, SEQUIN_RUN_AUTO, effect,
                            style->m_DefSequinInfo, stitches, 0);
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        const int entry = CNrvTMSequin::SequinEntryOfKind(s.nAttrCode);
        // Stitches whose attribute is no sequin kind have no table entry and are passed over.
        if (entry < 0) continue;
        const CSequinInfo& info = style->m_DefSequinInfo[entry];
        // Copy mode makes the marker opaque, unlike the XOR marks; drawing it again does not take
        // it away.
        DrawSequinMarker(dp, info, info.m_clrColor, s.x, s.y, R2_COPYPEN);
    }
}

int CNrvTSequin::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTBead::DrawOverlay(dp);
    if (!dp->pDC || m_nPhase != 1 || m_listNodes.IsEmpty()) return r;
    DrawPreview(dp);
    return r;
}

// ---- sequins along a run ------------------------------------------------------------------------

CNrvTYSequin::CNrvTYSequin(CNrvEmbView* view) : CNrvTBead(view) {}

void CNrvTYSequin::OnLButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTYSequin::OnRButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }

// The direction from the last node is snapped first, so the stored node matches the line the user
// saw. The overlay is drawn off before the node is added and on again afterwards, with the rubber
// line at zero length.
void CNrvTYSequin::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) SnapAbout15(m_listNodes.GetTail(), pt);
    DrawOverlay(dp);
    m_nPhase = 1;
    m_listNodes.AddTail(ClickedNode(pt, right));
    m_ptCur = pt;
    DrawOverlay(dp);
}

CNrvPrimitive* CNrvTYSequin::BuildObject(CNrvStyle* style)
{
    // Never closed, however near the ends come.
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(m_listNodes, control, 0);
    return new CNrvPRun(style, control, RUN_KIND_SEQUIN_ALONG, 0);
}

void CNrvTYSequin::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        if (m_nPhase != 1) return;
        DrawOverlay(dp);
        if (!m_listNodes.IsEmpty()) m_listNodes.RemoveTail();
        // Once the last node is gone there is nothing left to draw, and Activate starts the input
        // over.
        if (m_listNodes.IsEmpty()) {
            Activate(dp);
            return;
        }
        DrawOverlay(dp);
    } else if (IsFinish(c)) {
        if (m_nPhase != 1 || m_listNodes.GetCount() < 2) return;
        DrawOverlay(dp);
        CreateObject(dp, 0);
    } else {
        CNrvTBead::OnKeyDown(dp);
    }
}

// Only the rubber part is erased and redrawn, since the nodes do not change. The pointer is
// snapped before it is measured and drawn, so the read-out and the line agree.
void CNrvTYSequin::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nPhase != 1 || m_listNodes.IsEmpty()) return;
    DrawRubber(dp);
    m_ptCur = dp->pt;
    SnapAbout15(m_listNodes.GetTail(), m_ptCur);
    ShowMeasure(m_listNodes.GetTail(), m_ptCur);
    DrawRubber(dp);
}

void CNrvTYSequin::DrawSequinAt(DRAW_PARA* dp, CTPoint at)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    const int entry = CNrvTMSequin::SequinEntryOfKind(style->m_DefOutlineType.m_SequinRun.m_nSequinType);
    if (entry < 0) return;
    // On a white background 0xFFFFFF, a sequin of 0x0000FF is drawn with 0xFFFF00, and 0xFFFF00 ^
    // 0xFFFFFF gives 0x0000FF on screen.
    const CSequinInfo& info = style->m_DefSequinInfo[entry];
    // Combined with the background, the exclusive-or shows the sequin's own colour.
    DrawSequinMarker(dp, info, info.m_clrColor ^ (COLORREF)g_clrWorkViewBkColor, at.x, at.y, R2_XORPEN);
}

void CNrvTYSequin::DrawRubber(DRAW_PARA* dp)
{
    if (!dp->pDC || m_nPhase != 1 || m_listNodes.IsEmpty()) return;
    CXorDrawing xor_(dp);
    g_DrawInputLine(dp, m_listNodes.GetTail(), m_ptCur);
    DrawSequinAt(dp, m_ptCur);
}

// Calls the basic tool's overlay and bypasses the bead tool's, because the nodes are drawn
// differently here.
int CNrvTYSequin::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nPhase != 1 || m_listNodes.IsEmpty()) return r;
    {
        // The inner block ends this XOR setting before DrawRubber opens its own.
        CXorDrawing xor_(dp);
        CList<CTPoint, CTPoint> control;
        g_GetTBCtrlPointList(m_listNodes, control, 0);
        g_DrawInputCurve(dp, &control, 0);
        for (POSITION p = m_listNodes.GetHeadPosition(); p;) {
            const CTPoint n = m_listNodes.GetNext(p);
            // Corner and smooth nodes show the sequin they will carry; the other points get the
            // plain square.
            if (n.nType == TPOINT_CORNER || n.nType == TPOINT_SMOOTH) DrawSequinAt(dp, n);
            else g_DrawInputPointSquare(dp, n);
        }
    }
    DrawRubber(dp);
    return r;
}

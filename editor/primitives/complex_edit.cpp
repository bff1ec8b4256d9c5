// Node editing of the complex fill object: outline nodes and control points (kinds 1 and 2) work
// as on a closed curve, line by line; the fill direction points (kind 3) and the stitch start and
// end points (kind 4) are handles of their own.
#include "afxgdi.h"
#include "globals/settings.h"
#include "primitives/complex.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// Shows, picks, drags and commits the editing handles of a fill object, and runs the node commands
// on its outlines. Most entry points do nothing unless the object is held. A press goes through
// HitTestHandles, which settles the bSelect flags; DragNode then draws the selected handles
// displaced without storing anything, and CommitNodeEdit applies the same offset to the stored
// points. The flags on the points carry the choice from press to commit. Commands that change the
// outline end in Rebuild, while ReplaceLines and RebuildCurveControls leave regeneration to the
// caller.
constexpr int kClosed = 1;

// Hand editing needs the control points on show and automatic-curve mode off. DragNode and the hit
// tests ask here so that they agree; CommitNodeEdit tests the two flags separately, because it
// still rebuilds in automatic mode.
bool ControlsEditable() { return g_bShapeShowCtrlPoint && !g_bShapeOperateMode; }

// The lists receive positions inside pts, not copies, so a hit test can change the points in
// place. A position is good only until its element is removed from pts. Both lists are appended
// to, so callers pass empty ones.
void SplitNodes(CList<CTPoint, CTPoint>& pts, CList<POSITION, POSITION>& controls, CList<POSITION, POSITION>& anchors)
{
    for (POSITION pos = pts.GetHeadPosition(); pos; pts.GetNext(pos))
        (pts.GetAt(pos).nType == TPOINT_CONTROL ? controls : anchors).AddTail(pos);
}

// Drawing the same square twice in XOR restores the pixels, so the first call wipes the old state
// and the second paints the new one. The from value must match what is on the screen, or a ghost
// of the square stays behind.
void RedrawSquare(DRAW_PARA* dp, const CTPoint& q, int from, int to)
{
    if (!dp || !dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawNodeSquare(dp, q, 0.0, from);
    g_DrawNodeSquare(dp, q, 0.0, to);
}

}  // namespace

int CNrvPComplex::IsHeld() const { return g_IsObjectHeld(*this); }

// Call this once outlines, direction, ends and fill parameters have their final values. Links and
// bounds are refreshed after the stitches, so that they do not go on describing the previous ones.
void CNrvPComplex::Rebuild()
{
    GenerateStitches();
    UpdateLinks();
    RecalcBounds();
}

// An unselected end is skipped, because redrawing it from state 1 would leave XOR remains of a
// square that was never there.
void CNrvPComplex::DeselectDirection(DRAW_PARA* dp)
{
    for (CTPoint* q : {&m_ptDirStart, &m_ptDirEnd}) {
        if (q->bSelect != 1) continue;
        q->bSelect = 0;
        RedrawSquare(dp, *q, 1, 0);
    }
}

// ---- Drawing the handles ----------------------------------------------------------------------

int CNrvPComplex::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    // The result tells whether the object is held, not whether something was painted, so a missing
    // device context still gives 1.
    if (!dp || !dp->pDC) return 1;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) g_DrawOutlineNodes(dp, m_listLine.GetNext(p)->m_listPoint, kClosed);
    if (g_bShapeShowEEixt) {
        g_DrawStartPointMark(dp, m_ptStart);
        g_DrawEndPointMark(dp, m_ptEnd);
    }
    if (g_bShapeShowDirection) {
        g_DrawOutlineLine(dp, m_ptDirStart, m_ptDirEnd, 0);
        g_DrawNodeSquare(dp, m_ptDirStart, 0.0, m_ptDirStart.bSelect == 1);
        g_DrawNodeSquare(dp, m_ptDirEnd, 0.0, m_ptDirEnd.bSelect == 1);
    }
    return 1;
}

void CNrvPComplex::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    // Preview only: the stored points stay as they are until CommitNodeEdit. A kind whose handles
    // are hidden draws nothing.
    if (!IsHeld() || !dp || !dp->pDC) return;
    // The offset is measured from the press, not from the last mouse position: from (100, 200) to
    // (150, 180) gives dx 50 and dy -20.
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (mode == 1 || (mode == 2 && ControlsEditable())) {
        for (POSITION p = m_listLine.GetHeadPosition(); p;)
            g_DrawOutlineDrag(dp, m_listLine.GetNext(p)->m_listPoint, from, to, mode, kClosed);
    } else if (mode == 3 && g_bShapeShowDirection) {
        // The copies carry bSelect along, so the selected end moves, the other stays put, and the
        // line between them is drawn stretched.
        CTPoint a = m_ptDirStart, b = m_ptDirEnd;
        for (CTPoint* q : {&a, &b}) {
            if (q->bSelect != 1) continue;
            q->x += dx;
            q->y += dy;
        }
        g_DrawOutlineLine(dp, a, b, 0);
        g_DrawNodeSquare(dp, a, 0.0, a.bSelect == 1);
        g_DrawNodeSquare(dp, b, 0.0, b.bSelect == 1);
    } else if (mode == 4 && g_bShapeShowEEixt) {
        if (m_ptStart.bSelect == 1) g_DrawStartPointMark(dp, CTPoint(m_ptStart.x + dx, m_ptStart.y + dy));
        if (m_ptEnd.bSelect == 1) g_DrawEndPointMark(dp, CTPoint(m_ptEnd.x + dx, m_ptEnd.y + dy));
    }
}

// ---- Selection --------------------------------------------------------------------------------

int CNrvPComplex::BreakApart(DRAW_PARA*, int mode)
{
    // Only selection flags are cleared here; the outline is not cut and nothing is redrawn. Modes
    // 1 and 2 share a branch because nodes and control points sit in the same list. A result of 1
    // means the mode is known, even if nothing was selected.
    if (!IsHeld()) return 0;
    switch (mode) {
    case 1:
    case 2:
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            for (POSITION q = pts.GetHeadPosition(); q;) pts.GetNext(q).bSelect = 0;
        }
        return 1;
    case 3: m_ptDirStart.bSelect = m_ptDirEnd.bSelect = 0; return 1;
    case 4: m_ptStart.bSelect = m_ptEnd.bSelect = 0; return 1;
    default: return 0;
    }
}

// Handles a press for one kind of handle: the other kinds lose their selection first, then the
// pressed handle is looked for. Besides answering, this changes bSelect and draws, so it is no
// plain query; HitTestNodes is the one that leaves the selection alone.
int CNrvPComplex::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    if (!IsHeld() || !dp) return 0;
    // Used by modes 3 and 4, which go over the marks and tangents of each outline but do not test
    // its nodes.
    auto clearNodeMarks = [&] {
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            CList<POSITION, POSITION> controls, anchors;
            SplitNodes(pts, controls, anchors);
            DrawNodeMarks(dp, anchors, pts);
            DrawNodeTangents(dp, controls, pts, kClosed);
        }
    };
    switch (mode) {
    case 1: {
        ClearStartEndMarks();
        DeselectDirection(dp);
        // A press on a selected node keeps a multiple selection for the drag.
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            CList<POSITION, POSITION> controls, anchors;
            SplitNodes(pts, controls, anchors);
            if (HitTestMarkedNodes(dp, pt, anchors, pts)) return 1;
        }
        // Reached only when the press was not on an already selected node, so this pass may pick a
        // new one. The loop runs on after a hit, because the tangents and marks of the remaining
        // lines still have to be dealt with.
        int hit = 0;
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            CList<POSITION, POSITION> controls, anchors;
            SplitNodes(pts, controls, anchors);
            DrawNodeTangents(dp, controls, pts, kClosed);
            // With add set this step is left out, so that the nodes chosen earlier stay with the
            // new one.
            if (!add) DrawNodeMarks(dp, anchors, pts);
            if (!hit) hit = HitTestNodeHandles(dp, pt, anchors, pts) ? 1 : 0;
        }
        return hit;
    }
    case 2:
        if (!ControlsEditable()) return 0;
        ClearStartEndMarks();
        DeselectDirection(dp);
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            CList<POSITION, POSITION> controls, anchors;
            SplitNodes(pts, controls, anchors);
            DrawNodeMarks(dp, anchors, pts);
            // The helper's own result is passed on unchanged, whereas mode 1 reduces its answer to
            // 0 or 1.
            if (const int r = HitTestControlPoints(dp, pt, controls, pts, kClosed)) return r;
        }
        return 0;
    case 3: {
        if (!g_bShapeShowDirection) return 0;
        clearNodeMarks();
        ClearStartEndMarks();
        // The array lets the loop reach the opposite end as 1 - i: for i = 0 that is ends[1], for
        // i = 1 it is ends[0].
        CTPoint* ends[2] = {&m_ptDirStart, &m_ptDirEnd};
        for (int i = 0; i < 2; ++i) {
            CTPoint& q = *ends[i];
            const bool inside = runbody::InPickSquare(dp, q, pt, g_nPickupShapePoint);
            if (q.bSelect == 1) {
                // Leaving before the flag is touched keeps the end selected, ready for the drag.
                if (inside) return 1;
                q.bSelect = 0;
                RedrawSquare(dp, q, 1, 0);
            } else if (inside) {
                q.bSelect = 1;
                RedrawSquare(dp, q, 0, 1);
                CTPoint& other = *ends[1 - i];
                // A newly picked end takes the selection from the other one, which is redrawn at
                // once to match.
                if (other.bSelect == 1) {
                    other.bSelect = 0;
                    RedrawSquare(dp, other, 1, 0);
                }
                return 1;
            }
        }
        return 0;
    }
    case 4:
        clearNodeMarks();
        DeselectDirection(dp);
        ClearStartEndMarks();
        return HitTestStartEnd(dp, pt);
    default: return 0;
    }
}

// Tells which kind of handle lies under the point without selecting it. Outline nodes are tried
// first, then direction points, then the stitch ends, so a start point lying on a node is reported
// as kind 1. On a miss kind is left unwritten.
int CNrvPComplex::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !IsHeld()) return 0;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
        for (POSITION q = pts.GetHeadPosition(); q;) {
            const CTPoint& node = pts.GetNext(q);
            if (!runbody::InPickSquare(dp, node, pt, g_nPickupShapePoint)) continue;
            if (node.nType != TPOINT_CONTROL) {
                kind = 1;
                return 1;
            }
            if (ControlsEditable()) {
                kind = 2;
                return 1;
            }
            break;  // a hidden control point ends the search on this line
        }
    }
    if (g_bShapeShowDirection) {
        for (const CTPoint& q : {m_ptDirStart, m_ptDirEnd}) {
            if (!runbody::InPickSquare(dp, q, pt, g_nPickupShapePoint)) continue;
            kind = 3;
            return 1;
        }
    }
    if (g_bShapeShowEEixt) {
        // The stitch ends have a pick size of their own, separate from the one for nodes and
        // direction points.
        for (const CTPoint& q : {m_ptStart, m_ptEnd}) {
            if (!runbody::InPickSquare(dp, q, pt, g_nPickupShapeExit)) continue;
            kind = 4;
            return 1;
        }
    }
    return 0;
}

void CNrvPComplex::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (IsHeld()) g_LinesSelectNodesInRect(m_listLine, rc);
}

int CNrvPComplex::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    // out is written only on a hit, so a caller can run several objects over the same variable and
    // keep an earlier 1.
    if (!IsHeld() || !g_LinesHasNodeInRect(m_listLine, rc)) return 0;
    out = 1;
    return 1;
}

int CNrvPComplex::HasSelectedNode() { return g_LinesHasSelectedNode(m_listLine); }
int CNrvPComplex::HasSelectedSmoothNode() { return g_LinesHasSelectedSmoothNode(m_listLine); }
int CNrvPComplex::HasSelectedCornerNode() { return g_LinesHasSelectedCornerNode(m_listLine); }
int CNrvPComplex::HasSelectedAsymmetricNode() { return g_LinesHasSelectedAsymmetricNode(m_listLine); }

int CNrvPComplex::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    // The tolerance is worked out from dp, so there is no test without it.
    if (!dp) return 0;
    return g_LinesHitTestPath(m_listLine, pt, g_CaptureTolerance(dp));
}

int CNrvPComplex::HitTestOutline(DRAW_PARA* dp)
{
    return g_LinesHitTestOutline(dp, m_listLine, m_rcBound, g_CaptureTolerance(dp));
}

// ---- Committing a drag ------------------------------------------------------------------------

void CNrvPComplex::MoveStartEndWithNodes(int dx, int dy)
{
    // Lets the stitch start follow the first anchor of the head line and the stitch end follow its
    // last anchor, when those nodes are being moved. An end the user has placed by hand stays
    // where it is. With a single anchor both searches find the same node, so both ends move with
    // it.
    if (m_listLine.IsEmpty()) return;
    CList<CTPoint, CTPoint>& pts = m_listLine.GetHead()->m_listPoint;
    auto anchor = [&](bool fromTail) -> const CTPoint* {
        POSITION p = fromTail ? pts.GetTailPosition() : pts.GetHeadPosition();
        while (p) {
            const CTPoint& q = fromTail ? pts.GetPrev(p) : pts.GetNext(p);
            if (q.nType != TPOINT_CONTROL) return &q;
        }
        return nullptr;
    };
    const CTPoint* first = anchor(false);
    const CTPoint* last = anchor(true);
    if (first && first->bSelect == 1 && !m_bStartFixed) {
        m_ptStart.x += dx;
        m_ptStart.y += dy;
    }
    if (last && last->bSelect == 1 && !m_bEndFixed) {
        m_ptEnd.x += dx;
        m_ptEnd.y += dy;
    }
}

void CNrvPComplex::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    // Stores what DragNode previewed. A return inside the switch skips the rebuild, a break
    // reaches it, so hidden handles cost no regeneration.
    if (!IsHeld()) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    switch (mode) {
    case 1:
        for (POSITION p = m_listLine.GetHeadPosition(); p;)
            g_CommitOutlineDrag(m_listLine.GetNext(p)->m_listPoint, from, to, 1, kClosed);
        // Runs after the nodes have moved and reads their bSelect flags, so the selection must
        // still be in place at this point.
        MoveStartEndWithNodes(dx, dy);
        break;
    case 2:
        if (!g_bShapeShowCtrlPoint) return;
        // In automatic-curve mode the controls follow the nodes: nothing moves, the object is
        // still rebuilt.
        if (!g_bShapeOperateMode)
            for (POSITION p = m_listLine.GetHeadPosition(); p;)
                g_CommitOutlineDrag(m_listLine.GetNext(p)->m_listPoint, from, to, 2, kClosed);
        break;
    case 3:
        if (!g_bShapeShowDirection) return;
        for (CTPoint* q : {&m_ptDirStart, &m_ptDirEnd}) {
            if (q->bSelect != 1) continue;
            q->x += dx;
            q->y += dy;
        }
        break;
    case 4:
        if (!g_bShapeShowEEixt) return;
        if (m_ptStart.bSelect == 1) {
            m_ptStart.x += dx;
            m_ptStart.y += dy;
            // From now on MoveStartEndWithNodes leaves this point alone, and moving the first node
            // no longer drags it along.
            m_bStartFixed = 1;
        }
        if (m_ptEnd.bSelect == 1) {
            m_ptEnd.x += dx;
            m_ptEnd.y += dy;
            m_bEndFixed = 1;
        }
        break;
    default: break;
    }
    Rebuild();
}

// ---- Node commands ----------------------------------------------------------------------------

int CNrvPComplex::InsertNode(DRAW_PARA* dp, int smooth)
{
    // A refused insertion returns before Rebuild, so the existing stitches are kept.
    if (!g_LinesInsertNode(m_listLine, dp, smooth)) return 0;
    Rebuild();
    return 1;
}

int CNrvPComplex::DeleteLeavesTooFewNodes() { return g_LinesDeleteLeavesTooFewNodes(m_listLine); }

int CNrvPComplex::DeleteSelectedNodes(DRAW_PARA*, int)
{
    // The tool deletes the whole object instead; an object without lines would be left behind.
    if (m_listLine.IsEmpty() || g_LinesDeleteLeavesTooFewNodes(m_listLine)) return 0;
    const int changed = g_LinesDeleteSelectedNodes(m_listLine);
    // Regeneration is skipped when no node was removed; the same holds for ChangeNodeSmoothness.
    if (changed) Rebuild();
    return changed;
}

int CNrvPComplex::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    if (mode != 1) return 0;
    const int changed = g_LinesSmoothSelectedNodes(m_listLine);
    if (changed) Rebuild();
    return changed;
}

int CNrvPComplex::MakeNodesSymmetric()
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        // Stops at the first line that reports a change and passes its result on, so later lines
        // are not looked at in the same call.
        if (const int r = g_MakeSelectedNodesSymmetric(m_listLine.GetNext(p)->m_listPoint, kClosed)) {
            Rebuild();
            return r;
        }
    }
    return 0;
}

// Works on the outlines alone; stitches and bounds are not refreshed here.
void CNrvPComplex::RebuildCurveControls() { g_RebuildLineCurves(m_listLine); }

// Takes over the line objects: the pointers move into m_listLine, while the caller's list still
// holds them and must not delete them. Its entries have to be CComplexline objects, as the cast is
// unchecked.
void CNrvPComplex::ReplaceLines(CObList& lines)
{
    // The old lines are destroyed first, so the incoming list must not contain one of them.
    g_DeleteLines(m_listLine);
    CComplexlineList typed;
    for (POSITION p = lines.GetHeadPosition(); p;) typed.AddTail(static_cast<CComplexline*>(lines.GetNext(p)));
    // Which line is the outer one can only be told by comparing them, so this needs the complete
    // set.
    g_ChooseOuterLine(typed);
    for (POSITION p = typed.GetHeadPosition(); p;) {
        CComplexline* line = typed.GetNext(p);
        CList<CTPoint, CTPoint> controls;
        // The converted points go to a separate list, because the source is emptied before they
        // are put back.
        g_GetTBCtrlPointList(line->m_listPoint, controls, kClosed);
        line->m_listPoint.RemoveAll();
        line->m_listPoint.AddTail(&controls);
        m_listLine.AddTail(line);
    }
}

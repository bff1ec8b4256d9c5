// Previews, transforms and node editing of the grouped vector curve: every contour by itself,
// with the closed curve's rules; the point after a contour's last point is its own first point.
#include "primitives/group_curve.h"

#include "globals/settings.h"
#include "primitives/outline_ops.h"
#include "quorith/quorith.h"
#include "records/node_editing.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

constexpr int kClosed = 1;

// Control points can be picked only while they are shown and the shape operate mode is off. Both
// HitTestHandles and HitTestNodes ask this, so that the two agree on what can be hit.
bool ControlsEditable() { return g_bShapeShowCtrlPoint && !g_bShapeOperateMode; }

// Positions of a contour's control points and of its other points (anchors).
void SplitNodes(CList<CTPoint, CTPoint>& pts, CList<POSITION, POSITION>& controls, CList<POSITION, POSITION>& anchors)
{
    // Only list positions are collected, so the helpers reach the nodes in pts itself; a position
    // stays valid as long as its node is not removed from pts.
    for (POSITION pos = pts.GetHeadPosition(); pos; pts.GetNext(pos))
        (pts.GetAt(pos).nType == TPOINT_CONTROL ? controls : anchors).AddTail(pos);
}

}  // namespace

int CNrvPGroupCurve::IsHeld() const { return g_IsObjectHeld(*this); }

// ---- Previews -----------------------------------------------------------------------------------

void CNrvPGroupCurve::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                           CTPoint p1, CTPoint p2)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> pts;
        // The preview works on a copy, so the stored contour stays as it is until the transform is
        // carried out.
        pts.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        // A refused preview ends the loop for all contours, not just for this one.
        if (!g_TransformPreviewOutline(pts, mode, side, centre, rc, p1, p2)) return;
        g_DrawInputCurve(dp, &pts, kClosed);
    }
}

void CNrvPGroupCurve::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                             int centred)
{
    g_DrawLinesScalePreview(dp, m_listLine, handle, rcOld, dx, dy, centred);
}

void CNrvPGroupCurve::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                           const RECT& rc)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        g_PlacementOutline(pts, dx, dy, mirror, angle, a, b, rc);
        g_DrawInputCurve(dp, &pts, kClosed);
    }
}

void CNrvPGroupCurve::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        g_MirrorOutlineAboutLine(pts, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
        g_DrawInputCurve(dp, &pts, kClosed);
    }
}

// ---- Transforms ---------------------------------------------------------------------------------

void CNrvPGroupCurve::Move(int dx, int dy)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) g_MoveOutline(m_listLine.GetNext(p)->m_listPoint, dx, dy);
    // Each transform ends with new bounds, because Draw and several hit tests refuse by m_rcBound
    // before they look at a contour.
    RecalcBounds();
}

void CNrvPGroupCurve::RotateAboutPoint(CTPoint centre, double angle)
{
    // All contours turn about the same centre, so the holes keep their place in the outer contour.
    for (POSITION p = m_listLine.GetHeadPosition(); p;)
        g_RotateOutline(m_listLine.GetNext(p)->m_listPoint, centre, angle);
    RecalcBounds();
}

void CNrvPGroupCurve::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& line = m_listLine.GetNext(p)->m_listPoint;
        CList<CTPoint, CTPoint> pts;
        // The scaled points go into a separate list and then replace the contour's nodes. rcOld is
        // the same for every contour, so the holes scale with the outer contour rather than each
        // within its own box.
        ScalePointsByHandle(line, pts, handle, rcOld, dx, dy, centred);
        line.RemoveAll();
        line.AddTail(&pts);
    }
    RecalcBounds();
}

void CNrvPGroupCurve::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;)
        g_SkewOutline(m_listLine.GetNext(p)->m_listPoint, rc, side, from, to);
    RecalcBounds();
}

void CNrvPGroupCurve::MirrorAboutCentre(const RECT& rc, int kind, int)
{
    // rc gives one centre for all contours; with a centre for each, the holes would stay where
    // they are while the outer contour flipped.
    for (POSITION p = m_listLine.GetHeadPosition(); p;)
        g_MirrorOutlineAboutCentre(m_listLine.GetNext(p)->m_listPoint, rc, kind);
    RecalcBounds();
}

void CNrvPGroupCurve::MirrorAboutLine(CPoint a, CPoint b, int)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) g_MirrorOutlineAboutLine(m_listLine.GetNext(p)->m_listPoint, a, b);
    RecalcBounds();
}

// ---- Node editing -------------------------------------------------------------------------------

void CNrvPGroupCurve::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    // In shape operate mode only a drag of mode 1 is drawn. CommitNodeEdit applies the same
    // condition, so that a drag without a preview is not carried out either.
    if (!IsHeld() || (g_bShapeOperateMode && mode != 1)) return;
    for (POSITION p = m_listLine.GetHeadPosition(); p;)
        g_DrawOutlineDrag(dp, m_listLine.GetNext(p)->m_listPoint, from, to, mode, kClosed);
}

int CNrvPGroupCurve::DrawNodes(DRAW_PARA* dp)
{
    // The result tells whether the shape is held, not whether there was a node to draw.
    if (!IsHeld()) return 0;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) g_DrawOutlineNodes(dp, m_listLine.GetNext(p)->m_listPoint, kClosed);
    return 1;
}

int CNrvPGroupCurve::BreakApart(DRAW_PARA*, int mode)
{
    // No contour is taken apart here: modes 1 and 2 clear the selection of all points, control
    // points included, and report 1.
    if (!IsHeld() || (mode != 1 && mode != 2)) return 0;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
        for (POSITION q = pts.GetHeadPosition(); q;) pts.GetNext(q).bSelect = 0;
    }
    return 1;
}

void CNrvPGroupCurve::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld()) return;
    if (!g_bShapeOperateMode || mode == 1) {
        for (POSITION p = m_listLine.GetHeadPosition(); p;)
            g_CommitOutlineDrag(m_listLine.GetNext(p)->m_listPoint, from, to, mode, kClosed);
    }
    RecalcBounds();
}

int CNrvPGroupCurve::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!g_LinesInsertNode(m_listLine, dp, smooth)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPGroupCurve::DeleteLeavesTooFewNodes() { return g_LinesDeleteLeavesTooFewNodes(m_listLine); }

int CNrvPGroupCurve::DeleteSelectedNodes(DRAW_PARA*, int)
{
    // Whole contours may go along with the nodes, so the bounds are taken again from what is left.
    const int changed = g_LinesDeleteSelectedNodes(m_listLine);
    if (changed) RecalcBounds();
    return changed;
}

int CNrvPGroupCurve::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    // Mode 1 smooths the selected nodes; any other mode changes nothing and returns 0.
    if (mode != 1) return 0;
    const int changed = g_LinesSmoothSelectedNodes(m_listLine);
    if (changed) RecalcBounds();
    return changed;
}

void CNrvPGroupCurve::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (IsHeld()) g_LinesSelectNodesInRect(m_listLine, rc);
}

int CNrvPGroupCurve::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    if (!IsHeld() || !dp) return 0;
    // Mode 1 first looks for marked nodes on all contours, so a hit on one wins over a handle on
    // an earlier contour and returns before the tangents and marks below are drawn.
    if (mode == 1) {
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            CList<POSITION, POSITION> controls, anchors;
            SplitNodes(pts, controls, anchors);
            if (HitTestMarkedNodes(dp, pt, anchors, pts)) return 1;
        }
        int hit = 0;
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            CList<POSITION, POSITION> controls, anchors;
            SplitNodes(pts, controls, anchors);
            DrawNodeTangents(dp, controls, pts, kClosed);
            if (!add) DrawNodeMarks(dp, anchors, pts);
            // The loop goes on after a hit, so that every contour gets its tangents drawn; hit
            // keeps the first result and spares the later tests. A nonzero add leaves out the node
            // marks.
            if (!hit) hit = HitTestNodeHandles(dp, pt, anchors, pts) ? 1 : 0;
        }
        return hit;
    }
    if (mode == 2) {
        if (!ControlsEditable()) return 0;
        for (POSITION p = m_listLine.GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
            CList<POSITION, POSITION> controls, anchors;
            SplitNodes(pts, controls, anchors);
            DrawNodeMarks(dp, anchors, pts);
            // The helper's own code is returned, not a plain 1, and the contours after the one hit
            // are not drawn.
            if (const int r = HitTestControlPoints(dp, pt, controls, pts, kClosed)) return r;
        }
        return 0;
    }
    // Modes 3 and 4 draw nothing and hit nothing; the modes left over draw the marks and tangents
    // of all contours and still return 0.
    if (mode == 3 || mode == 4) return 0;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
        CList<POSITION, POSITION> controls, anchors;
        SplitNodes(pts, controls, anchors);
        DrawNodeMarks(dp, anchors, pts);
        DrawNodeTangents(dp, controls, pts, kClosed);
    }
    return 0;
}

int CNrvPGroupCurve::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld() || !g_LinesHasNodeInRect(m_listLine, rc)) return 0;
    // out is written only on a hit; otherwise the caller's value stays.
    out = 1;
    return 1;
}

int CNrvPGroupCurve::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !IsHeld()) return 0;
    POINT c;
    // Pointer and nodes are compared in device units, so the pick area keeps its size on screen at
    // every zoom.
    g_DesignToDevice(*dp, POINT{pt.x, pt.y}, c);
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
        for (POSITION q = pts.GetHeadPosition(); q;) {
            const CTPoint& node = pts.GetNext(q);
            POINT d;
            g_DesignToDevice(*dp, POINT{node.x, node.y}, d);
            const CRect r = g_RectOfPoint(CPoint(d.x, d.y), g_nPickupShapePoint);
            // The right and bottom edges do not count: with left 95 and right 105, x from 95 to
            // 104 hits.
            if (c.x < r.left || c.x >= r.right || c.y < r.top || c.y >= r.bottom) continue;
            if (node.nType != TPOINT_CONTROL) {
                // kind becomes 1 for an anchor and 2 for a control point; it is left as it is when
                // nothing is hit.
                kind = 1;
                return 1;
            }
            if (ControlsEditable()) {
                kind = 2;
                return 1;
            }
            break;  // a hidden control point ends the search on this contour
        }
    }
    return 0;
}

int CNrvPGroupCurve::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    return g_LinesHitTestPath(m_listLine, pt, g_CaptureTolerance(dp));
}

int CNrvPGroupCurve::HasSelectedNode() { return g_LinesHasSelectedNode(m_listLine); }

int CNrvPGroupCurve::MakeNodesSymmetric()
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        if (const int r = g_MakeSelectedNodesSymmetric(m_listLine.GetNext(p)->m_listPoint, kClosed)) {
            // Changed control points can alter the extent of the curve, so the bounds are renewed
            // before returning.
            RecalcBounds();
            return r;
        }
    }
    return 0;
}

int CNrvPGroupCurve::HasSelectedSmoothNode() { return g_LinesHasSelectedSmoothNode(m_listLine); }
int CNrvPGroupCurve::HasSelectedCornerNode() { return g_LinesHasSelectedCornerNode(m_listLine); }
int CNrvPGroupCurve::HasSelectedAsymmetricNode() { return g_LinesHasSelectedAsymmetricNode(m_listLine); }

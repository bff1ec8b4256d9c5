// Hit tests, node editing, previews and transforms of the manual stitch object. Every node is one
// input point; an edit changes the points and regenerates the stitches.
#include <cmath>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/run_object.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/shape_painters.h"
#include "records/draw_para.h"

using runbody::InPickSquare;
using runbody::IsInDesign;
using runbody::PickTolerance;

namespace {

// asin(1) is half of pi, so this is pi; DrawPlacementPreview uses it to turn whole degrees into
// radians (90 becomes 90 * kPi / 180, a quarter turn).
const double kPi = 2.0 * std::asin(1.0);

// dst is emptied before src is read, so the two must be different lists: passing one list as both
// would leave it empty. Selection flags travel with the points, since whole CTPoint values are
// added.
void CopyList(const CList<CTPoint, CTPoint>& src, CList<CTPoint, CTPoint>& dst)
{
    dst.RemoveAll();
    for (POSITION p = src.GetHeadPosition(); p;) dst.AddTail(src.GetNext(p));
}

// A node mark changing from one state to another: the old XOR mark off, the new one on.
void RedrawNodeMark(DRAW_PARA* dp, const CTPoint& n, int from, int to)
{
    // Without a device context nothing is drawn, but the callers have already changed bSelect, so
    // the selection is still right.
    if (!dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    // Under R2_XORPEN a second identical drawing restores the pixels. This holds as long as the
    // mark on screen was drawn in state "from"; any other state would leave remains behind.
    g_DrawCtrlNodeSquare(dp, n, from);
    g_DrawCtrlNodeSquare(dp, n, to);
}

}  // namespace

// ---- Hit tests --------------------------------------------------------------------------------

int CNrvPManualRun::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    return g_IsTwoPolylineOfInt(lasso, m_listPoints) ? 1 : 0;
}

// Selects by enclosure. The bounding rectangles give a cheap refusal first, then a single input
// point outside the polygon is enough to return 0.
int CNrvPManualRun::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    CRect bounds(m_rcBound), lasso(rcLasso);
    if (!g_IsRectIntersect(&bounds, &lasso, 1)) return 0;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;)
        if (!g_IsPointInPolygon(n, xs, ys, m_listPoints.GetNext(p).ToCPoint())) return 0;
    // Once stitches exist, having all input points inside is not enough: the stitches themselves
    // are tested against the polygon and decide the result.
    if (m_bGenerated) return m_Stitch.IsInPolygon(n, xs, ys);
    return 1;
}

// Goes from cheap to exact: bounds against the visible area, the pick point against the bounds,
// and last the distance to the polyline.
int CNrvPManualRun::HitTestOutline(DRAW_PARA* dp)
{
    const double t = PickTolerance(dp);
    // Written as a negation so that a NaN tolerance is refused along with zero and negative ones.
    if (!(t > 0.0) || m_listPoints.IsEmpty()) return 0;
    CRect bounds(m_rcBound), visible(dp->rcVisibleDesign);
    if (!g_IsRectIntersect(&bounds, &visible, 1)) return 0;
    // The bounds are widened by the tolerance, or a pick just beside an outermost segment would be
    // dropped before the exact test. With tolerance 6 and a right edge at 100, x = 106 still goes
    // on and x = 107 does not.
    const int grow = (int)g_FloatToInt(t);
    const CTPoint& pt = dp->pt;
    if (pt.x < bounds.left - grow || pt.x > bounds.right + grow || pt.y < bounds.top - grow ||
        pt.y > bounds.bottom + grow)
        return 0;
    CTPoint foot;
    return g_FixPointAtPolyline(m_listPoints, t, pt, foot) ? 1 : 0;
}

// Tests the segments one by one against pt, the argument, where HitTestOutline uses dp->pt. There
// is no test against bounds or visible area here.
int CNrvPManualRun::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    const double t = PickTolerance(dp);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        const CTPoint a = m_listPoints.GetNext(p);
        // GetNext has moved p on to the segment's far end; null means a was the last point, so n
        // points give n - 1 segments and a single point gives none.
        if (!p) break;
        CTPoint foot;
        if (g_FixPointAtline(pt, a, m_listPoints.GetAt(p), foot, t)) return 1;
    }
    return 0;
}

// ---- Node selection ---------------------------------------------------------------------------

int CNrvPManualRun::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int)
{
    // Modes 3 and 4 leave the selection alone. Mode 1 keeps it when the press is on a selected
    // node; otherwise it is replaced by the nodes under the press. The remaining modes just clear
    // it and return 0. With A selected and a press on B in mode 1, A goes off, B goes on and the
    // result is 1.
    if (!dp || !IsInDesign(*this)) return 0;
    if (mode == 3 || mode == 4) return 0;
    if (mode == 1) {
        // A press on a selected node starts a drag of the whole selection.
        for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
            const CTPoint& n = m_listPoints.GetNext(p);
            if (n.bSelect == 1 && InPickSquare(dp, n, pt, g_nPickupShapePoint)) return 1;
        }
    }
    // In mode 1 this pass is reached only when no selected node lies under the press, so clearing
    // the selected ones cannot lose the node being pressed. Unselected nodes lying on top of each
    // other under the press are all selected.
    int hit = 0;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        CTPoint& n = m_listPoints.GetNext(p);
        if (n.bSelect == 1) {
            n.bSelect = 0;
            RedrawNodeMark(dp, n, 1, 0);
        } else if (mode == 1 && InPickSquare(dp, n, pt, g_nPickupShapePoint)) {
            n.bSelect = 1;
            RedrawNodeMark(dp, n, 0, 1);
            hit = 1;
        }
    }
    return hit;
}

// Replaces the selection instead of adding to it: nodes outside the rectangle lose their flag.
// PtInRect leaves out the right and bottom edges, so for 0 to 10 a node at x = 10 is not selected.
// Nothing is redrawn here.
void CNrvPManualRun::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (!IsInDesign(*this)) return;
    const CRect r(rc);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        CTPoint& n = m_listPoints.GetNext(p);
        n.bSelect = r.PtInRect(n.ToCPoint()) ? 1 : 0;
    }
}

// out is written on a hit alone; after a return of 0 it still holds the caller's value.
int CNrvPManualRun::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsInDesign(*this)) return 0;
    const CRect r(rc);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        if (r.PtInRect(m_listPoints.GetNext(p).ToCPoint())) {
            out = 1;
            return 1;
        }
    }
    return 0;
}

// The input points are tested before the start and end marks, so where both lie under the press
// the point wins with kind 1. Kind 4 stands for either mark and is the mode in which DragNode
// draws them. On a miss kind is left unchanged.
int CNrvPManualRun::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !IsInDesign(*this)) return 0;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        if (InPickSquare(dp, m_listPoints.GetNext(p), pt, g_nPickupShapePoint)) {
            kind = 1;
            return 1;
        }
    }
    if (g_bShapeShowEEixt &&
        (InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit) || InPickSquare(dp, m_ptEnd, pt, g_nPickupShapeExit))) {
        kind = 4;
        return 1;
    }
    return 0;
}

// The object is not split: mode 1 clears the node selection, without redrawing, and the result is
// 0 in every case.
int CNrvPManualRun::BreakApart(DRAW_PARA*, int mode)
{
    if (!IsInDesign(*this)) return 0;
    if (mode == 1)
        for (POSITION p = m_listPoints.GetHeadPosition(); p;) m_listPoints.GetNext(p).bSelect = 0;
    return 0;
}

// ---- Node editing -----------------------------------------------------------------------------

int CNrvPManualRun::DrawNodes(DRAW_PARA* dp)
{
    // Drawn in XOR, so a second call removes the first, provided that no point or selection flag
    // has changed in between.
    if (!dp || !dp->pDC || !IsInDesign(*this)) return 0;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawOutlineSegments(dp, &m_listPoints);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        const CTPoint& n = m_listPoints.GetNext(p);
        g_DrawCtrlNodeSquare(dp, n, n.bSelect == 1);
    }
    return 1;
}

// Draws the drag without touching the object; CommitNodeEdit makes the change. A repeated call
// with the same arguments takes the drawing away again.
void CNrvPManualRun::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!dp || !dp->pDC || !IsInDesign(*this)) return;
    // This is the whole way from the start of the drag, not a step since the last call, because
    // the stored points have not moved. From (100,100) to (130,90) gives 30 and -10.
    const int dx = to.x - from.x, dy = to.y - from.y;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    if (mode == 1) {
        CList<CTPoint, CTPoint> moved;
        // The offset goes into a copy, as the stored points must stay at their old places until
        // the drag is committed.
        CopyList(m_listPoints, moved);
        for (POSITION p = moved.GetHeadPosition(); p;) {
            CTPoint& n = moved.GetNext(p);
            if (n.bSelect == 1) {
                n.x += dx;
                n.y += dy;
            }
            g_DrawCtrlNodeSquare(dp, n, n.bSelect == 1);
        }
        g_DrawOutlineSegments(dp, &moved);
    } else if (mode == 4) {
        // Start and end have their own selection flags, so either one can be dragged while the
        // other stays.
        if (m_ptStart.bSelect == 1) g_DrawStartPointMark(dp, CTPoint(m_ptStart.x + dx, m_ptStart.y + dy));
        if (m_ptEnd.bSelect == 1) g_DrawEndPointMark(dp, CTPoint(m_ptEnd.x + dx, m_ptEnd.y + dy));
    }
}

// The mode is not consulted: the selection flags decide, so selected input points and a selected
// start or end move by the same offset. The offset is added to the stored coordinates, so one drag
// must be committed once.
void CNrvPManualRun::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int)
{
    if (!IsInDesign(*this)) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        CTPoint& n = m_listPoints.GetNext(p);
        if (n.bSelect != 1) continue;
        n.x += dx;
        n.y += dy;
    }
    // The loop runs over addresses so that the members themselves are moved, not copies of them.
    for (CTPoint* e : {&m_ptStart, &m_ptEnd}) {
        if (e->bSelect != 1) continue;
        e->x += dx;
        e->y += dy;
    }
    // Regeneration comes last, since it must see the points and both ends at their new places.
    runbody::Regenerate(*this);
}

// Puts a new node on the first segment within tolerance of dp->pt, even if a later one is nearer.
// With points (0,0) and (100,0) and a pick at (40,3), the foot (40,0) goes between them, so the
// shape stays the same.
int CNrvPManualRun::InsertNode(DRAW_PARA* dp, int)
{
    if (!dp) return 0;
    const double t = PickTolerance(dp);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        // GetNext moves p on to the segment's end, so the position of its first point is kept for
        // InsertAfter. Inserting anywhere else would break the order of the run.
        const POSITION at = p;
        const CTPoint a = m_listPoints.GetNext(p);
        if (!p) break;
        CTPoint foot;
        if (!g_FixPointAtline(dp->pt, a, m_listPoints.GetAt(p), foot, t)) continue;
        m_listPoints.InsertAfter(at, CTPoint(foot.x, foot.y));
        runbody::Regenerate(*this);
        return 1;
    }
    return 0;
}

// Counts the points that would survive a deletion. Of five points with four selected one is left,
// which gives 1; with three selected two are left, which gives 0.
int CNrvPManualRun::DeleteLeavesTooFewNodes()
{
    INT_PTR left = 0;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) left += m_listPoints.GetNext(p).bSelect != 1;
    return left < 2 ? 1 : 0;
}

int CNrvPManualRun::DeleteSelectedNodes(DRAW_PARA*, int)
{
    if (!IsInDesign(*this)) return 0;
    // The object would be left with no stitches to make.
    if (DeleteLeavesTooFewNodes()) return 0;
    int removed = 0;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        // The position is saved before GetNext steps past it, so RemoveAt frees a node the loop no
        // longer needs.
        const POSITION at = p;
        if (m_listPoints.GetNext(p).bSelect == 1) {
            m_listPoints.RemoveAt(at);
            removed = 1;
        }
    }
    // With nothing selected the stitches are left as they are, and 0 is returned just as for a
    // refusal.
    if (removed) runbody::Regenerate(*this);
    return removed;
}

int CNrvPManualRun::CanEditSelectedNode()
{
    if (m_bHasEmbedded) return 0;
    return g_CanEditSelectedNode(m_listPoints, 0);
}

// ---- Previews ---------------------------------------------------------------------------------

void CNrvPManualRun::DrawPreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts)
{
    if (!dp || !dp->pDC) return;
    // In XOR, so that the tool takes the preview away by drawing it again.
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawInputPolyline(dp, &pts);
}

// Mode 2 rotates, 3 moves and 4 skews a copy of the points; any other mode draws nothing.
void CNrvPManualRun::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                          CTPoint p1, CTPoint p2)
{
    if (mode < 2 || mode > 4) return;
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    // One angle serves all points. It is worked out before the loop, and in rotation mode alone,
    // because p1 and p2 have other meanings in the other modes.
    const double angle = mode == 2 ? g_Get3PointAngle(centre, p1, p2) : 0.0;
    for (POSITION p = copy.GetHeadPosition(); p;) {
        CTPoint& q = copy.GetNext(p);
        if (mode == 2) {
            g_RotationPoint(centre, q, angle);
        } else if (mode == 3) {
            q.x += p2.x - p1.x;
            q.y += p2.y - p1.y;
        } else {
            runbody::SkewPoint(q, rc, side, p1, p2);
        }
    }
    DrawPreview(dp, copy);
}

void CNrvPManualRun::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                            int centred)
{
    CList<CTPoint, CTPoint> copy;
    // ScaleByHandle uses the same ScalePointsByHandle, so the preview shows what the commit will
    // do to the points.
    ScalePointsByHandle(m_listPoints, copy, handle, rcOld, dx, dy, centred);
    DrawPreview(dp, copy);
}

void CNrvPManualRun::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                          const RECT& rc)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    // The centre already includes the shift, so each point must be shifted before it is rotated or
    // mirrored. For rc from 0 to 100 and dx = 20 the centre is at x = 70, the middle of the
    // shifted rectangle.
    const CTPoint centre(dx + (rc.left + rc.right) / 2, dy + (rc.top + rc.bottom) / 2);
    double mx[3][3], my[3][3], ml[3][3];
    g_Set2DMirrorXTM(mx, centre.x);
    g_Set2DMirrorYTM(my, centre.y);
    g_Set2DMirrorTM(ml, a, b);
    for (POSITION p = copy.GetHeadPosition(); p;) {
        CTPoint& q = copy.GetNext(p);
        q.x += dx;
        q.y += dy;
        // Rotation comes before mirroring, and the order matters: mirrored once first, the shape
        // would end up turned the opposite way.
        if (angle != 0) g_RotationPoint(centre, q, angle * kPi / 180.0);
        // mirror 3 satisfies this test and the next one, so it applies both centre mirrors; 4 uses
        // the line through a and b instead.
        if (mirror == 1 || mirror == 3) g_TransPOINT(q, mx);
        if (mirror == 2 || mirror == 3) g_TransPOINT(q, my);
        if (mirror == 4) g_TransPOINT(q, ml);
    }
    DrawPreview(dp, copy);
}

void CNrvPManualRun::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    double m[3][3];
    // One matrix is built from the line and applied to all the copied points.
    g_Set2DMirrorTM(m, p1.ToCPoint(), p2.ToCPoint());
    for (POSITION p = copy.GetHeadPosition(); p;) g_TransPOINT(copy.GetNext(p), m);
    DrawPreview(dp, copy);
}

// ---- Transforms -------------------------------------------------------------------------------

void CNrvPManualRun::RotateAboutPoint(CTPoint centre, double angle)
{
    runbody::Rotate(*this, m_listPoints, centre, angle);
}

void CNrvPManualRun::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(m_listPoints, scaled, handle, rcOld, dx, dy, centred);
    // An empty result is not taken over, so the object keeps its old points.
    if (!scaled.IsEmpty()) CopyList(scaled, m_listPoints);
    // With regenerate 0 the points have changed but this method leaves the stitches alone, so they
    // no longer match until something regenerates them.
    if (regenerate) runbody::Regenerate(*this);
}

void CNrvPManualRun::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    // Another side changes no geometry, though a requested regeneration still runs.
    if (side >= 1 && side <= 4) {
        for (POSITION p = m_listPoints.GetHeadPosition(); p;) runbody::SkewPoint(m_listPoints.GetNext(p), rc, side, from, to);
        // Start and end are skewed as copies and handed over together, so that they keep their
        // place relative to the points.
        CTPoint start(m_ptStart), end(m_ptEnd);
        runbody::SkewPoint(start, rc, side, from, to);
        runbody::SkewPoint(end, rc, side, from, to);
        SetStartEndPoints(start, end);
    }
    if (regenerate) runbody::Regenerate(*this);
}

void CNrvPManualRun::ReverseDirection()
{
    // Both arguments are copies made before the call, so writing one member cannot spoil the value
    // meant for the other.
    SetStartEndPoints(CTPoint(m_ptEnd), CTPoint(m_ptStart));
    CList<CTPoint, CTPoint> reversed;
    for (POSITION p = m_listPoints.GetTailPosition(); p;) reversed.AddTail(m_listPoints.GetPrev(p));
    CopyList(reversed, m_listPoints);
    // The existing stitches are reversed, not generated anew, so an object still showing its given
    // stitches keeps them, in the opposite order.
    m_Stitch.Reverse();
}

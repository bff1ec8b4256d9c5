// Centre-line editing and the transforms of the centre-input object. The node edits that the
// curves make alike come from the shared outline bodies; what is this object's own is that the
// start and end points follow the line and that every edit regenerates the band's stitches.
#include <cmath>

#include "globals/settings.h"
#include "primitives/centric.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

void MovePoint(CTPoint& p, int dx, int dy)
{
    p.x += dx;
    p.y += dy;
}

// Start and end after a drag of their picked handles; false when the handles may not be dragged.
bool DragEnds(CTPoint& start, CTPoint& end, int dx, int dy)
{
    // CommitNodeEdit passes the members themselves and DragNode passes copies, so a drag in
    // progress leaves the object unchanged. Only a point whose bSelect is 1 moves.
    if (!g_bShapeShowEEixt) return false;
    if (start.bSelect == 1) MovePoint(start, dx, dy);
    if (end.bSelect == 1) MovePoint(end, dx, dy);
    return true;
}

}  // namespace

// Works from the line, end points and fill settings as they stand, so callers must finish their
// changes first.
void CNrvPCentric::Refresh() { runbody::Regenerate(*this); }

int CNrvPCentric::IsHeld() const { return g_IsObjectHeld(*this); }

// ---- Node drags -------------------------------------------------------------------------------

void CNrvPCentric::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld()) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (mode == 4) {
        const int startPicked = m_ptStart.bSelect == 1, endPicked = m_ptEnd.bSelect == 1;
        if (!DragEnds(m_ptStart, m_ptEnd, dx, dy)) return;
        // Once placed by hand, a point is fixed, and MoveStartEndWithNodes no longer moves it
        // along with the line.
        if (startPicked) m_bStartFixed = 1;
        if (endPicked) m_bEndFixed = 1;
    } else if (mode == 1 || (mode == 2 && !g_bShapeOperateMode)) {
        // Hidden control points are not dragged at all.
        if (mode == 2 && !g_bShapeShowCtrlPoint) return;
        // The line has to move first, because MoveStartEndWithNodes may build the band sides from
        // it.
        g_CommitOutlineDrag(m_listCentre, from, to, mode, m_bClosed);
        MoveStartEndWithNodes(dx, dy);
    }
    Refresh();
}

// Draws the drag in XOR without changing the object, under the same mode rules as CommitNodeEdit.
// Repeating the call with the same points erases the picture.
void CNrvPCentric::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!dp || !dp->pDC || !IsHeld()) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    if (mode == 4) {
        CTPoint start = m_ptStart, end = m_ptEnd;
        if (!DragEnds(start, end, to.x - from.x, to.y - from.y)) return;
        if (start.bSelect == 1) g_DrawStartPointMark(dp, start);
        if (end.bSelect == 1) g_DrawEndPointMark(dp, end);
        return;
    }
    if (mode == 1 || (mode == 2 && !g_bShapeOperateMode && g_bShapeShowCtrlPoint))
        g_DrawOutlineDrag(dp, m_listCentre, from, to, mode, m_bClosed);
}

void CNrvPCentric::MoveStartEndWithNodes(int dx, int dy)
{
    // An empty line has no end to follow.
    if (m_listCentre.IsEmpty()) return;
    // When the first or last node itself is dragged, its point shifts by the same amount, unless
    // it has been fixed.
    if (m_listCentre.GetHead().bSelect == 1 && !m_bStartFixed) MovePoint(m_ptStart, dx, dy);
    if (m_listCentre.GetTail().bSelect == 1 && !m_bEndFixed) MovePoint(m_ptEnd, dx, dy);
    if (m_listCentre.GetCount() < 2) return;
    // The node next to an end counts as that end's tangent only if it is a control point. The
    // count check above keeps both lookups inside the list.
    const CTPoint& second = m_listCentre.GetAt(m_listCentre.FindIndex(1));
    const CTPoint& beforeLast = m_listCentre.GetAt(m_listCentre.FindIndex(m_listCentre.GetCount() - 2));
    const bool startFollows = second.nType == TPOINT_CONTROL && second.bSelect == 1 && !m_bStartFixed;
    const bool endFollows = beforeLast.nType == TPOINT_CONTROL && beforeLast.bSelect == 1 && !m_bEndFixed;
    // A moved end tangent turns the band's end: the point goes back onto the side line's end.
    for (int which = 0; which < 2; ++which) {
        if (!(which == 0 ? startFollows : endFollows)) continue;
        // The sides are built from the line as already dragged. If either is empty, the points
        // keep their place.
        CList<CTPoint, CTPoint> sideA, sideB;
        LibraryBandSides(m_listCentre, sideA, sideB);
        if (sideA.IsEmpty() || sideB.IsEmpty()) continue;
        // On a closed band start and end share the head of side A. On an open one the start takes
        // the head of side B and the end takes the tail of side A, opposite corners of the band.
        if (m_bClosed) {
            m_ptStart = sideA.GetHead();
            m_ptEnd = sideA.GetHead();
        } else if (which == 0) {
            m_ptStart = sideB.GetHead();
        } else {
            m_ptEnd = sideA.GetTail();
        }
    }
}

// Drops the selection that belongs to mode and returns mode unchanged, or 0 when the object is not
// held. The shape does not change, so nothing is regenerated.
int CNrvPCentric::BreakApart(DRAW_PARA*, int mode)
{
    if (!IsHeld()) return 0;
    if (mode == 1 || mode == 2) {
        for (POSITION p = m_listCentre.GetHeadPosition(); p;) {
            CTPoint& q = m_listCentre.GetNext(p);
            if (q.bSelect == 1) q.bSelect = 0;
        }
    } else if (mode == 4) {
        ClearStartEndMarks();
    }
    return mode;
}

// ---- Node commands ----------------------------------------------------------------------------

int CNrvPCentric::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!dp) return 0;
    // A copy, so that setting the smooth type does not alter dp->pt.
    CTPoint at = dp->pt;
    if (smooth) at.nType = TPOINT_SMOOTH;
    // If no node could be inserted, the stitches are left alone and 0 is returned.
    if (!g_InsertNodeOnPath(m_listCentre, at, g_CaptureTolerance(dp), m_bClosed)) return 0;
    Refresh();
    return 1;
}

int CNrvPCentric::DeleteLeavesTooFewNodes() { return g_DeleteLeavesTooFewAnchors(m_listCentre, m_bClosed); }

int CNrvPCentric::DeleteSelectedNodes(DRAW_PARA*, int)
{
    if (!IsHeld()) return 0;
    const int changed = g_DeleteSelectedNodes(m_listCentre, m_bClosed);
    // Stitches are rebuilt only after a real change. The other node commands follow the same
    // pattern.
    if (changed) Refresh();
    return changed;
}

int CNrvPCentric::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    if (mode != 1) return 0;
    const int changed = g_SmoothSelectedNodes(m_listCentre, m_bClosed);
    if (changed) Refresh();
    return changed;
}

int CNrvPCentric::MakeNodesSymmetric()
{
    const int changed = g_MakeSelectedNodesSymmetric(m_listCentre, m_bClosed);
    if (changed) Refresh();
    return changed;
}

int CNrvPCentric::RoundCorners()
{
    if (!g_RoundOutlineCorner(m_listCentre, m_bClosed)) return 0;
    Refresh();
    return 1;
}

int CNrvPCentric::CloseOutline()
{
    // The curves are rebuilt while the line still counts as open; the flag is set before Refresh
    // so that the stitches are made for a closed band.
    g_RebuildPathCurves(m_listCentre);
    m_bClosed = 1;
    Refresh();
    return 1;
}

// The control points are made on a copy, which then replaces the line. There is no Refresh here,
// so the stitches stay as they were until the caller regenerates them.
void CNrvPCentric::RebuildCurveControls()
{
    CList<CTPoint, CTPoint> copy;
    copy.AddTail(&m_listCentre);
    MakeArcControlPoints(copy, m_bClosed);
    m_listCentre.RemoveAll();
    m_listCentre.AddTail(&copy);
}

int CNrvPCentric::CanRoundCorners() { return g_CanRoundOutlineCorner(m_listCentre, m_bClosed); }
int CNrvPCentric::IsOutlineOpen() { return m_bClosed ? 0 : 1; }
int CNrvPCentric::HasSelectedSmoothNode() { return g_HasSelectedSmoothNode(m_listCentre, m_bClosed); }
int CNrvPCentric::HasSelectedCornerNode() { return g_HasSelectedCornerNode(m_listCentre, m_bClosed); }
int CNrvPCentric::HasSelectedAsymmetricNode() { return g_HasSelectedAsymmetricNode(m_listCentre, m_bClosed); }

int CNrvPCentric::CanEditSelectedNode()
{
    // An object with something embedded refuses node editing whatever is selected.
    return m_bHasEmbedded ? 0 : g_CanEditSelectedNode(m_listCentre, m_bClosed);
}

// ---- Transforms of the whole object -----------------------------------------------------------

void CNrvPCentric::Move(int dx, int dy) { runbody::Move(*this, m_listCentre, dx, dy); }

void CNrvPCentric::RotateAboutPoint(CTPoint centre, double angle)
{
    runbody::Rotate(*this, m_listCentre, centre, angle);
}

// The line and its end points are scaled first, then the band width is worked out anew, and the
// stitches come last because they depend on both.
void CNrvPCentric::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(m_listCentre, scaled, handle, rcOld, dx, dy, centred);
    m_listCentre.RemoveAll();
    m_listCentre.AddTail(&scaled);
    ScaleStartEndByHandle(handle, rcOld, dx, dy, centred);

    // The band scales with the line: its new width is measured across the scaled side lines.
    CList<CTPoint, CTPoint> sideA, sideB, a, b;
    // These sides still have the old width. Scaling them once more stretches the gap between them
    // by the handle's factor: a gap of 100 scaled by 2 both ways measures 200. If either list is
    // empty, the old width stays.
    LibraryBandSides(m_listCentre, sideA, sideB);
    ScalePointsByHandle(sideA, a, handle, rcOld, dx, dy, centred);
    ScalePointsByHandle(sideB, b, handle, rcOld, dx, dy, centred);
    if (!a.IsEmpty() && !b.IsEmpty()) {
        double d = 0.0;
        if (m_bClosed) {
            POSITION pos = a.GetHeadPosition();
            CTPoint across = a.GetHead();
            // Walks to the middle of side A: with 10 points the loop ends on the fifth. The width
            // is then the distance from there to the nearest point of side B, so the two sides
            // need not match point for point.
            for (INT_PTR i = 0; i < a.GetCount() / 2 && pos; ++i) across = a.GetNext(pos);
            CTPoint nearest;
            g_FixPointAtPolyline(b, across, nearest, d);
        } else {
            d = g_DistOfTwoPoint(b.GetHead(), a.GetHead());
        }
        // The width is stored as a whole number of hundredths of the length, so a length of 0.4
        // becomes 40. It must be set before Refresh.
        m_FillType.m_InputCenterC.m_nWidth = (int)g_FloatToInt(g_CoordToLength(d) * 100.0);
    }
    if (regenerate) Refresh();
}

void CNrvPCentric::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    g_SkewOutline(m_listCentre, rc, side, from, to);
    // The end points are skewed with the same rectangle and drag as the line, or they would come
    // off the band. The band width is not measured again here.
    runbody::SkewPoint(m_ptStart, rc, side, from, to);
    runbody::SkewPoint(m_ptEnd, rc, side, from, to);
    if (regenerate) Refresh();
}

void CNrvPCentric::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    runbody::MirrorAboutCentre(*this, m_listCentre, rc, kind, regenerate);
}

void CNrvPCentric::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    runbody::MirrorAboutLine(*this, m_listCentre, a, b, regenerate);
}

void CNrvPCentric::ReverseDirection()
{
    // Copies are passed because the call sets the very members the values come from.
    SetStartEndPoints(CTPoint(m_ptEnd), CTPoint(m_ptStart));
    CList<CTPoint, CTPoint> reversed;
    for (POSITION p = m_listCentre.GetTailPosition(); p;) reversed.AddTail(m_listCentre.GetPrev(p));
    // A closed line keeps its first node and the closing segment's controls at the end.
    if (m_bClosed && !reversed.IsEmpty()) reversed.AddHead(reversed.RemoveTail());
    m_listCentre.RemoveAll();
    m_listCentre.AddTail(&reversed);
    // The existing stitches are reversed to match the line, with no regeneration.
    m_Stitch.Reverse();
}

// ---- The parts of a text character ------------------------------------------------------------

void CNrvPCentric::MoveOutline(int dx, int dy)
{
    g_MoveOutline(m_listCentre, dx, dy);
    MovePoint(m_ptStart, dx, dy);
    MovePoint(m_ptEnd, dx, dy);
    RecalcBounds();
}

void CNrvPCentric::RotateOutline(CTPoint centre, double angle)
{
    g_RotateOutline(m_listCentre, centre, angle);
    g_RotationPoint(centre, m_ptStart, angle);
    g_RotationPoint(centre, m_ptEnd, angle);
    RecalcBounds();
}

void CNrvPCentric::ScaleOutlineByHandle(const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(m_listCentre, scaled, 3, rc, to.x - from.x, to.y - from.y, 0);
    m_listCentre.RemoveAll();
    m_listCentre.AddTail(&scaled);
    // The end points use the same handle and rectangle as the line, so they keep their place on
    // it. The band width stays as it is.
    ScaleStartEndByHandle(3, rc, to.x - from.x, to.y - from.y, 0);
    RecalcBounds();
}

void CNrvPCentric::SlantOutlineByDrag(const RECT& rc, CTPoint from, CTPoint to)
{
    g_SkewOutline(m_listCentre, rc, 1, from, to);
    runbody::SkewPoint(m_ptStart, rc, 1, from, to);
    runbody::SkewPoint(m_ptEnd, rc, 1, from, to);
    RecalcBounds();
}

// Shifts first, then turns about centre, for the line and for both end points alike. The result
// points to the member m_ptStart, so it is valid only as long as this object. Neither bounds nor
// stitches are updated here.
CTPoint* CNrvPCentric::OffsetRotateOutline(int dx, int dy, CTPoint centre, double angle, int rotate)
{
    g_MoveOutline(m_listCentre, dx, dy);
    if (rotate) g_RotateOutline(m_listCentre, centre, angle);
    for (CTPoint* p : {&m_ptEnd, &m_ptStart}) {
        MovePoint(*p, dx, dy);
        if (rotate) g_RotationPoint(centre, *p, angle);
    }
    return &m_ptStart;
}

void CNrvPCentric::SlantOutline(double factor, double y0)
{
    // Points at height y0 stay put and the others slide sideways in proportion to their distance
    // from it. With factor 0.2, a point whose y is 100 less than y0 moves 20 to the left, and one
    // 100 greater moves 20 to the right. Control points are sheared too, so the curves slant with
    // the nodes.
    auto shear = [&](CTPoint& p) { p.x = (int)g_FloatToInt(p.x - (y0 - p.y) * factor); };
    for (POSITION p = m_listCentre.GetHeadPosition(); p;) shear(m_listCentre.GetNext(p));
    shear(m_ptEnd);
    shear(m_ptStart);
}

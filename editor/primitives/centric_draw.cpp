/*
 * Draws a centre line and the band around it, tests what a point or lasso hits, and turns the band
 * into outline records. The previews copy m_listCentre, transform the copy and pass it to
 * DrawLinePreview, or through a side builder to DrawBand, so the object stays unchanged.
 * MainBandSides offsets the line itself, while LibraryBandSides asks the stitch library. Previews
 * and nodes are drawn in XOR, so the same call with unchanged state takes them away again.
 * GetOutlinePolylines treats a closed band as separate rings and an open one as a single loop.
 */
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"
#include "records/clipper_outlines.h"
#include "zizodiviva/offset.h"

#include <algorithm>
#include <cmath>

// The selection pen comes first, then the stitch-line pen, then the thread colour. A locked object
// is drawn as if it were not selected, and so is any object outside work mode 100.
void CNrvPCentric::DrawLine(DRAW_PARA* dp)
{
    CDC* dc = dp->pDC;
    // Declared before sel so that it is destroyed after it: the pen must still exist while the
    // selection is being undone.
    CPen threadPen;
    CDcSelection sel(dc);
    if (m_bSelected && g_nWorkMode == 100 && !m_bLocked) {
        sel.Pen(&g_penSelected);
    } else if (dp->bShowStitchLines) {
        sel.Pen(&g_penOutline);
    } else {
        // Without a style there is no palette to look the index up in, so the object's own colour
        // is used.
        threadPen.CreatePen(PS_SOLID, 1, m_pStyle ? m_pStyle->GetPaletteColor(m_nColorIndex) : m_clrColor);
        sel.Pen(&threadPen);
    }
    g_DrawPath(dp, &m_listCentre, m_bClosed);
}

void CNrvPCentric::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible) return;
    RECT r;
    CRect device;
    // The visibility test needs device coordinates, so the design bounds are converted first.
    g_DesignToDeviceRect(*dp, GetBounds(r), device);
    if (!g_IsRectVisible(dp, &device) || !dp->bShowOutline) return;
    DrawLine(dp);
}

// Unlike Draw, this compares the bounds with rcClip directly, so both must be in the same
// coordinates. It does not look at m_bVisible, which leaves that choice to the caller.
void CNrvPCentric::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    RECT r;
    CRect bounds(GetBounds(r));
    CRect area(dp->rcClip);
    if (!g_IsRectIntersect(&bounds, &area, 1) || !dp->bShowOutline) return;
    DrawLine(dp);
}

void CNrvPCentric::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    // Stitches are shown only when they are generated and the list holds some; otherwise the
    // centre line stands in for them.
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    // Fitting changes the points in place, so it works on a copy and m_listCentre keeps its design
    // coordinates.
    CList<CTPoint, CTPoint> copy;
    for (POSITION p = m_listCentre.GetHeadPosition(); p;) copy.AddTail(m_listCentre.GetNext(p));
    // The size passed is 5 less than the box each way: a box 105 wide and 85 high gives 100 by 80.
    g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, m_rcBound, copy);
    g_DrawDevicePath(dc, &copy, m_bClosed);
}

// ---- The band -----------------------------------------------------------------------------------

void CNrvPCentric::MainBandSides(CList<CTPoint, CTPoint>& line, CList<CTPoint, CTPoint>& sideA,
                                 CList<CTPoint, CTPoint>& sideB)
{
    sideA.RemoveAll();
    sideB.RemoveAll();
    const double ratio = m_FillType.m_InputCenterC.m_nOffsetRatio;
    const double width = m_FillType.m_InputCenterC.m_nWidth;
    // The ratio puts the line across the band: u of the width on side A, v on side B.
    const int u = (int)g_FloatToInt(ratio * width / 100.0);
    // With ratio 25 and width 40, u is 10 and v is 30. Each part is rounded separately, so they
    // need not add up to the width: at width 5 and ratio 50 both are 2.5 and round alike, which
    // gives an even sum.
    const int v = (int)g_FloatToInt((1.0 - ratio / 100.0) * width);
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(line, flat, m_bClosed);
    if (flat.IsEmpty()) return;
    // The opposite signs put the two sides on opposite sides of the line. GetOutlinePolylines
    // relies on the same signs when it widens the band.
    g_Offsetlist(flat, m_bClosed, -u, sideA);
    g_Offsetlist(flat, m_bClosed, v, sideB);
}

// Takes the sides from the stitch library, using the settings in m_FillType. The corners list is
// needed for the call only and is dropped afterwards.
void CNrvPCentric::LibraryBandSides(CList<CTPoint, CTPoint>& line, CList<CTPoint, CTPoint>& sideA,
                                    CList<CTPoint, CTPoint>& sideB)
{
    CList<CTPoint, CTPoint> corners;
    sideA.RemoveAll();
    sideB.RemoveAll();
    g_CentricStitchLibrary.GetCentricTwoSidePoint(line, m_FillType, m_bClosed, sideA, sideB, corners);
}

// Draws nothing unless both sides exist, so a side builder that came back empty needs no check in
// the callers. The drawing mode is left to them as well.
void CNrvPCentric::DrawBand(DRAW_PARA* dp, CList<CTPoint, CTPoint>& sideA, CList<CTPoint, CTPoint>& sideB)
{
    if (!dp || !dp->pDC || sideA.IsEmpty() || sideB.IsEmpty()) return;
    g_DrawInputBand(dp, sideA, sideB, m_bClosed);
}

// Shows just the curve, without the band. It checks dp for the previews that call it, which is why
// they have no check of their own.
void CNrvPCentric::DrawLinePreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& line, int closed)
{
    if (!dp || !dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawInputCurve(dp, &line, closed);
}

// ---- Node display -------------------------------------------------------------------------------

int CNrvPCentric::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    if (!dp || !dp->pDC) return 0;
    // In XOR, so that drawing it again takes it away.
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    CList<CTPoint, CTPoint> sideA, sideB;
    MainBandSides(m_listCentre, sideA, sideB);
    DrawBand(dp, sideA, sideB);
    g_DrawOutlineNodes(dp, m_listCentre, m_bClosed);
    if (g_bShapeShowEEixt) {
        g_DrawStartPointMark(dp, m_ptStart);
        g_DrawEndPointMark(dp, m_ptEnd);
    }
    return 1;
}

// ---- Previews -----------------------------------------------------------------------------------

void CNrvPCentric::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                                        CTPoint p2)
{
    if (!dp || !dp->pDC) return;
    CList<CTPoint, CTPoint> copy, sideA, sideB;
    copy.AddTail(&m_listCentre);
    g_TransformPreviewOutline(copy, mode, side, centre, rc, p1, p2);
    LibraryBandSides(copy, sideA, sideB);
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    DrawBand(dp, sideA, sideB);
}

// The band is built with m_FillType as it stands. ScaleByHandle is what measures and stores a new
// width.
void CNrvPCentric::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    if (!dp || !dp->pDC) return;
    CList<CTPoint, CTPoint> copy, sideA, sideB;
    ScalePointsByHandle(m_listCentre, copy, handle, rcOld, dx, dy, centred);
    LibraryBandSides(copy, sideA, sideB);
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    DrawBand(dp, sideA, sideB);
}

// Mirror, angle and shift are applied to the copy in one call before the sides are built, so the
// band's offset is worked out on the line as placed.
void CNrvPCentric::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                        const RECT& rc)
{
    if (!dp || !dp->pDC) return;
    CList<CTPoint, CTPoint> copy, sideA, sideB;
    copy.AddTail(&m_listCentre);
    g_PlacementOutline(copy, dx, dy, mirror, angle, a, b, rc);
    MainBandSides(copy, sideA, sideB);
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    DrawBand(dp, sideA, sideB);
}

void CNrvPCentric::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    if (!dp || !dp->pDC) return;
    CList<CTPoint, CTPoint> copy, sideA, sideB;
    copy.AddTail(&m_listCentre);
    // The mirror helper takes CPoint, so the two axis points are converted first.
    g_MirrorOutlineAboutLine(copy, p1.ToCPoint(), p2.ToCPoint());
    MainBandSides(copy, sideA, sideB);
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    DrawBand(dp, sideA, sideB);
}

void CNrvPCentric::DrawMovePreview(DRAW_PARA* dp, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> copy;
    copy.AddTail(&m_listCentre);
    g_MoveOutline(copy, to.x - from.x, to.y - from.y);
    DrawLinePreview(dp, copy, m_bClosed);
}

void CNrvPCentric::DrawRotatePreview(DRAW_PARA* dp, CTPoint centre, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> copy;
    copy.AddTail(&m_listCentre);
    // The turn is the angle at centre from p1 to p2, so the preview follows the drag around that
    // point.
    g_RotateOutline(copy, centre, g_Get3PointAngle(centre, p1, p2));
    DrawLinePreview(dp, copy, m_bClosed);
}

void CNrvPCentric::DrawScalePreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> copy;
    // Handle 3 without centring is also what ScaleOutlineByHandle uses, so the preview and the
    // final shape agree.
    ScalePointsByHandle(m_listCentre, copy, 3, rc, to.x - from.x, to.y - from.y, 0);
    DrawLinePreview(dp, copy, m_bClosed);
}

void CNrvPCentric::DrawSlantPreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> copy;
    copy.AddTail(&m_listCentre);
    // Side 1 matches SlantOutlineByDrag; the two must change together.
    g_SkewOutline(copy, rc, 1, from, to);
    DrawLinePreview(dp, copy, m_bClosed);
}

void CNrvPCentric::DrawOffsetRotatePreview(DRAW_PARA* dp, int dx, int dy, CTPoint centre, double angle, int rotate)
{
    CList<CTPoint, CTPoint> copy;
    copy.AddTail(&m_listCentre);
    // The shift must come before the turn, as in OffsetRotateOutline. With centre (0,0), a shift
    // of 10 in x and a quarter turn, a point at the centre ends 10 units away on the y axis; in
    // the other order it would stay on the x axis.
    g_MoveOutline(copy, dx, dy);
    if (rotate) g_RotateOutline(copy, centre, angle);
    DrawLinePreview(dp, copy, 1);
}

// ---- Picking ------------------------------------------------------------------------------------

int CNrvPCentric::HitTestOutline(DRAW_PARA* dp) { return g_HitTestOutlineInView(dp, m_listCentre, m_bClosed, m_rcBound); }

// The curve is flattened first because the intersection test works on straight segments.
int CNrvPCentric::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listCentre, flat, m_bClosed);
    return g_IsTwoPolylineOfInt(lasso, flat) ? 1 : 0;
}

// The tests run from cheap to costly: bounds, then the outline, then the stitches. A generated
// object must pass the last one too, so having its line in the lasso is not enough.
int CNrvPCentric::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    CRect bounds(m_rcBound), lasso(rcLasso);
    if (!g_IsRectIntersect(&bounds, &lasso, 1)) return 0;
    if (!g_OutlineInLasso(m_listCentre, m_bClosed, n, xs, ys)) return 0;
    if (m_bGenerated && !m_Stitch.IsInPolygon(n, xs, ys)) return 0;
    return 1;
}

int CNrvPCentric::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    return g_HitTestPath(m_listCentre, pt, g_CaptureTolerance(dp), m_bClosed);
}

void CNrvPCentric::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (IsHeld()) g_SelectOutlineNodesInRect(m_listCentre, rc);
}

// The out value is written only on a hit; otherwise the caller's value stays.
int CNrvPCentric::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld() || !g_HasOutlineNodeInRect(m_listCentre, rc)) return 0;
    out = 1;
    return 1;
}

// Sets kind to 1 for a node on the line, 2 for a control point and 4 for the start or end point,
// the numbers CommitNodeEdit and DragNode take as mode. On a miss kind is left untouched.
int CNrvPCentric::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !IsHeld()) return 0;
    // The first match in list order wins, so where two squares overlap the earlier node is picked.
    for (POSITION p = m_listCentre.GetHeadPosition(); p;) {
        const CTPoint& q = m_listCentre.GetNext(p);
        if (!runbody::InPickSquare(dp, q, pt, g_nPickupShapePoint)) continue;
        if (q.nType != TPOINT_CONTROL) {
            kind = 1;
            return 1;
        }
        if (g_bShapeShowCtrlPoint && !g_bShapeOperateMode) {
            kind = 2;
            return 1;
        }
        // A hidden control point in front hides the nodes behind it.
        break;
    }
    // Tested after the nodes, so a node lying on the start or end point is picked first. The
    // search also gets here after the break above.
    if (g_bShapeShowEEixt && (runbody::InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit) ||
                              runbody::InPickSquare(dp, m_ptEnd, pt, g_nPickupShapeExit))) {
        kind = 4;
        return 1;
    }
    return 0;
}

int CNrvPCentric::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int)
{
    if (!dp || !IsHeld()) return 0;
    // The lists hold positions, not copies, so the helpers reach the real nodes. The positions
    // stay valid only while no node is removed from m_listCentre.
    CList<POSITION, POSITION> anchors, controls;
    for (POSITION pos = m_listCentre.GetHeadPosition(); pos; m_listCentre.GetNext(pos))
        (m_listCentre.GetAt(pos).nType == TPOINT_CONTROL ? controls : anchors).AddTail(pos);
    // The kinds of handle that mode does not name go to the drawing helpers, and then the named
    // kind is tested. Modes 2 and 4 return early, before anything is drawn, when their handles are
    // hidden.
    switch (mode) {
    case 1:
        DrawNodeTangents(dp, controls, m_listCentre, m_bClosed);
        ClearStartEndMarks();
        return HitTestNodeHandles(dp, pt, anchors, m_listCentre);
    case 2:
        if (!g_bShapeShowCtrlPoint || g_bShapeOperateMode) return 0;
        DrawNodeMarks(dp, anchors, m_listCentre);
        ClearStartEndMarks();
        return HitTestControlPoints(dp, pt, controls, m_listCentre, m_bClosed);
    case 3:
        return 0;
    case 4:
        if (!g_bShapeShowEEixt) return 0;
        DrawNodeMarks(dp, anchors, m_listCentre);
        DrawNodeTangents(dp, controls, m_listCentre, m_bClosed);
        // Has to stay ahead of HitTestStartEnd, or it would act on the result of the new test.
        ClearStartEndMarks();
        return HitTestStartEnd(dp, pt);
    default:
        DrawNodeMarks(dp, anchors, m_listCentre);
        DrawNodeTangents(dp, controls, m_listCentre, m_bClosed);
        ClearStartEndMarks();
        return 0;
    }
}

int CNrvPCentric::HasSelectedNode() { return runbody::HasSelectedNode(m_listCentre); }

// ---- Outline export -----------------------------------------------------------------------------

void CNrvPCentric::AppendOutlineRecord(CObList& out)
{
    auto* split = new CDefinedSplit;
    split->m_bClosed = m_bClosed;
    split->m_listPoint.AddTail(&m_listCentre);
    out.AddTail(split);
}

namespace {

// Sums the cross products of neighbouring points, with the last point joined to the first. The
// square (0,0), (10,0), (10,10), (0,10) gives 0 + 100 + 100 + 0, halved to 100. The direction of
// the ring does not matter, a repeated closing point adds nothing, and an empty ring gives 0.
double RingArea(const CList<CTPoint, CTPoint>& ring)
{
    double a = 0;
    for (POSITION p = ring.GetHeadPosition(); p;) {
        const CTPoint& s = ring.GetNext(p);
        const CTPoint& t = p ? ring.GetAt(p) : ring.GetHead();
        // The casts make the products double, so large coordinates cannot overflow an int.
        a += (double)s.x * t.y - (double)t.x * s.y;
    }
    return std::fabs(a) / 2;
}

// No side at all, or one that crosses itself: the offset split into pieces and joined them.
bool BrokenSide(CList<CTPoint, CTPoint>& side)
{
    if (side.GetCount() < 3) return true;
    ClipperLib::Path path;
    g_ListToClipperPath(side, path);
    ClipperLib::Paths parts;
    // A figure eight comes back as two parts and counts as broken; a plain square comes back as
    // one.
    ClipperLib::SimplifyPolygon(path, parts, ClipperLib::pftNonZero);
    return parts.size() > 1;
}

// Each path a closed outline record.
void AppendRings(CObList& out, const ClipperLib::Paths& rings)
{
    for (const ClipperLib::Path& ring : rings) {
        auto* line = new CComplexline;
        line->m_bClosed = 1;
        g_ClipperPathToList(ring, line->m_listPoint);
        // The bounds are taken from the points, so the list must be filled first. A hole becomes a
        // record of its own just like an outer ring.
        line->m_rcBound = g_GetListBoundRect(line->m_listPoint);
        out.AddTail(line);
    }
}

// The outer side's clean-up joins the offsets of two parts of the line where they cross: across a
// letter's narrow opening it closes the opening with a corner, and the ground it closes in lies
// farther than the outer width from the line, where no row reaches. Such pockets are cut out of the
// side; a mitred corner of the side (all of it nearest one corner of the line) is the side's own.
// Returns false, adding nothing, when the side has none.
bool AppendSideWithoutPockets(CObList& out, CList<CTPoint, CTPoint>& outerSide, CList<CTPoint, CTPoint>& flat,
                              double outerWidth, int distance, int roundJoins)
{
    if (outerSide.GetCount() < 3 || flat.GetCount() < 3 || outerWidth <= 0) return false;
    ClipperLib::Path side, line;
    g_ListToClipperPath(outerSide, side);
    g_ListToClipperPath(flat, line);
    // The arc tolerance is 1% of the width but at least 1. At width 300 the arcs may cut in by 3,
    // which the 2% of slack below (6 units) covers, so a proper round corner is not mistaken for
    // unreached ground.
    ClipperLib::ClipperOffset grow(2.0, std::max(1.0, outerWidth / 100.0));
    grow.AddPath(line, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths reached;
    grow.Execute(reached, outerWidth * 1.02);
    ClipperLib::Clipper beyond;
    beyond.AddPath(side, ClipperLib::ptSubject, true);
    beyond.AddPaths(reached, ClipperLib::ptClip, true);
    ClipperLib::Paths pieces;
    // What remains is the part of the side that lies farther from the line than the grown width:
    // pockets, mitred corners and slivers.
    beyond.Execute(ClipperLib::ctDifference, pieces, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // The point of the line nearest p.
    auto nearest = [&](const ClipperLib::IntPoint& p) {
        double best = 1e300, bx = 0, by = 0;
        // Here k trails j by one and starts at the last point, so the closing segment is tested
        // too.
        for (size_t j = 0, k = line.size() - 1; j < line.size(); k = j++) {
            const double ax = (double)line[k].X, ay = (double)line[k].Y;
            const double dx = (double)line[j].X - ax, dy = (double)line[j].Y - ay, len = dx * dx + dy * dy;
            // Clamping keeps the foot point on the segment. From (0,0) to (10,0), the point (15,5)
            // gives t = 1.5, cut to 1, so the nearest point is (10,0). A segment of no length uses
            // its start.
            const double t = len > 0 ? std::clamp(((p.X - ax) * dx + (p.Y - ay) * dy) / len, 0.0, 1.0) : 0.0;
            const double d = std::hypot(p.X - ax - t * dx, p.Y - ay - t * dy);
            if (d < best) best = d, bx = ax + t * dx, by = ay + t * dy;
        }
        return std::make_pair(bx, by);
    };
    ClipperLib::Paths pockets;
    const double least = 0.2 * outerWidth;
    for (const ClipperLib::Path& piece : pieces) {
        // Slivers are dropped: at width 300 the limit is 60 squared, or 3600 square units.
        if (std::fabs(ClipperLib::Area(piece)) < least * least) continue;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const ClipperLib::IntPoint& q : piece) {
            const auto [nx, ny] = nearest(q);
            x0 = std::min(x0, nx), y0 = std::min(y0, ny), x1 = std::max(x1, nx), y1 = std::max(y1, ny);
        }
        // The box around the nearest points shows how much of the line the piece faces. A mitred
        // corner's points share one corner, so the diagonal is near 0; a pocket faces both flanks
        // of the opening and exceeds half the width, 150 at width 300.
        if (std::hypot(x1 - x0, y1 - y0) > 0.5 * outerWidth) pockets.push_back(piece);
    }
    if (pockets.empty()) return false;
    ClipperLib::Clipper cut;
    cut.AddPath(side, ClipperLib::ptSubject, true);
    cut.AddPaths(pockets, ClipperLib::ptClip, true);
    ClipperLib::Paths kept;
    cut.Execute(ClipperLib::ctDifference, kept, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    if (distance) {
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.AddPaths(kept, roundJoins ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        // One unit of distance is ten design units, so a distance of 3 grows the side by 30.
        // AddPaths has already copied the paths, so kept can take the result.
        offset.Execute(kept, distance * 10.0);
    }
    AppendRings(out, kept);
    return true;
}

}  // namespace

void CNrvPCentric::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    CList<CTPoint, CTPoint> sideA, sideB;
    MainBandSides(m_listCentre, sideA, sideB);
    if (m_bClosed) {
        // Where the line's inner side narrows away (a letter's stem thinner than the band), the
        // side's offset comes apart; the outline takes that side as every piece the centre line
        // shrinks to, so open ground in the middle stays out of the object's shape.
        const bool brokenA = BrokenSide(sideA), brokenB = BrokenSide(sideB);
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(m_listCentre, flat, 1);
        // The band's width on each side of the line, in design units (the fill's width is in tenths).
        const double ratio = m_FillType.m_InputCenterC.m_nOffsetRatio;
        // With ratio 25 and width 40 these are 100 and 300, ten times the offsets in
        // MainBandSides.
        const double widthA = ratio * m_FillType.m_InputCenterC.m_nWidth / 10.0;
        const double widthB = (100.0 - ratio) * m_FillType.m_InputCenterC.m_nWidth / 10.0;
        if (brokenA != brokenB && flat.GetCount() >= 3) {
            CList<CTPoint, CTPoint>& sound = brokenA ? sideB : sideA;
            // The special case holds only when the sound side is the outer one, that is, when it
            // encloses more than the line itself.
            if (RingArea(sound) > RingArea(flat)) {
                const double inner = brokenA ? widthA : widthB;
                sound.AddTail(CTPoint(sound.GetHead()));
                if (!AppendSideWithoutPockets(out, sound, flat, brokenA ? widthB : widthA, distance, roundJoins))
                    runbody::AppendOffsetOutline(out, sound, brokenA ? distance : -distance, roundJoins);
                ClipperLib::Path path;
                g_ListToClipperPath(flat, path);
                ClipperLib::ClipperOffset offset(2.0, 0.25);
                offset.AddPath(path, roundJoins ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
                ClipperLib::Paths pieces;
                // The inner edge moves farther inward by distance, just as the outer edge moves
                // outward. An inner width of 100 and a distance of 3 shrink the line by 130. Where
                // it shrinks to nothing, no inner ring is added.
                offset.Execute(pieces, -(inner + distance * 10.0));
                AppendRings(out, pieces);
                return;
            }
        }
        if (!sideA.IsEmpty()) sideA.AddTail(CTPoint(sideA.GetHead()));
        if (!sideB.IsEmpty()) sideB.AddTail(CTPoint(sideB.GetHead()));
        // The side with the larger area is the outer one, and on a tie B counts as outer. Only the
        // outer side is searched for pockets; if it has none, it gets the plain offset like the
        // inner side.
        const bool outerA = RingArea(sideA) > RingArea(sideB);
        if (!(outerA && AppendSideWithoutPockets(out, sideA, flat, widthA, distance, roundJoins)))
            runbody::AppendOffsetOutline(out, sideA, -distance, roundJoins);
        if (!(!outerA && AppendSideWithoutPockets(out, sideB, flat, widthB, distance, roundJoins)))
            runbody::AppendOffsetOutline(out, sideB, distance, roundJoins);
        return;
    }
    // One closed outline round the band: side A out, side B back.
    g_InvertedOrderPolyline(sideB);
    sideA.AddTail(&sideB);
    runbody::AppendOffsetOutline(out, sideA, distance, roundJoins);
}

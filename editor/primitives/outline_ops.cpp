/*
 * Geometry, hit testing, drawing and node editing for a curve outline kept as a list of corner,
 * smooth and control points, with a closed flag that joins the last point to the first. Transforms
 * and node edits change the caller's list in place, while hit tests, fills and DXF output first
 * flatten the curve into a polyline. Node editing acts on the points whose bSelect is 1, so a
 * selection has to be made before a drag, deletion or rounding has any effect. The globals
 * g_bShapeOperateMode and g_bShapeShowCtrlPoint decide whether control points are rebuilt from the
 * nodes or edited by hand. The drag preview runs the commit on a copy, so it shows the shape the
 * commit would give.
 */
#include "primitives/outline_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/node_editing.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

const double kPi = 2.0 * std::asin(1.0);

bool IsControl(const CTPoint& p) { return p.nType == TPOINT_CONTROL; }
bool IsCornerOrSmooth(const CTPoint& p) { return p.nType == TPOINT_CORNER || p.nType == TPOINT_SMOOTH; }

// Neighbours of pos; a closed outline wraps around, an open one answers null at its ends.
POSITION PrevOf(CList<CTPoint, CTPoint>& pts, POSITION pos, int closed)
{
    POSITION p = pos;
    pts.GetPrev(p);
    if (!p && closed) p = pts.GetTailPosition();
    // In a closed outline of one point the wrap leads back to pos itself; null is returned so that
    // callers never treat a point as its own neighbour.
    return p == pos ? nullptr : p;
}

POSITION NextOf(CList<CTPoint, CTPoint>& pts, POSITION pos, int closed)
{
    POSITION p = pos;
    pts.GetNext(p);
    if (!p && closed) p = pts.GetHeadPosition();
    return p == pos ? nullptr : p;
}

void ApplyMatrix(CList<CTPoint, CTPoint>& pts, double m[3][3])
{
    for (POSITION p = pts.GetHeadPosition(); p;) g_TransPOINT(pts.GetNext(p), m);
}

// Left and top edges in, right and bottom out.
bool InRect(const CTPoint& p, const RECT& rc)
{
    // The half-open edges mean that two rectangles sharing an edge never both claim a point lying
    // on it. A rectangle whose left and right, or top and bottom, are equal or swapped contains
    // nothing.
    return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom;
}

// The anchor a control point's tangent leads to. Closed: the point before when it is a corner or
// smooth node, else the one after when it is. Open: the point after when the one before is a
// control, else the point before when it is a corner or smooth node.
POSITION TangentAnchor(CList<CTPoint, CTPoint>& pts, POSITION pos, int closed)
{
    const POSITION prev = PrevOf(pts, pos, closed);
    const POSITION next = NextOf(pts, pos, closed);
    if (closed) {
        if (prev && IsCornerOrSmooth(pts.GetAt(prev))) return prev;
        if (next && IsCornerOrSmooth(pts.GetAt(next))) return next;
        return nullptr;
    }
    // In the run node, control 1, control 2, node, control 1 has a node before it and takes that
    // one. Control 2 has control 1 before it, so its tangent leads forward to the closing node.
    if (prev && IsControl(pts.GetAt(prev))) return next;
    if (prev && IsCornerOrSmooth(pts.GetAt(prev))) return prev;
    return nullptr;
}

// Tangent line from the control point to its anchor and the arrowhead at the control point.
void DrawControlTangent(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, POSITION pos, int closed, int selected)
{
    const POSITION anchor = TangentAnchor(pts, pos, closed);
    if (!anchor) return;
    const CTPoint c = pts.GetAt(pos), a = pts.GetAt(anchor);
    g_DrawOutlineLine(dp, a, c, selected);
    // The y difference is taken as anchor minus control, the reverse of the x difference, because
    // the angle is measured with y pointing up. Taking off kPi turns the direction round by half a
    // turn.
    g_DrawDirectionArrow(dp, c, g_GetAngle(c.x - a.x, a.y - c.y) - kPi, selected);
}

void DrawNodeMark(DRAW_PARA* dp, const CTPoint& p, int selected)
{
    if (p.nType == TPOINT_SMOOTH)
        g_DrawNodeCircle(dp, p, selected);
    else
        g_DrawCtrlNodeSquare(dp, p, selected);
}

// While g_bShapeOperateMode is on, a drag throws the control points away and rebuilds them from
// the nodes, so they are neither drawn nor picked one by one.
bool ControlsEditable() { return g_bShapeShowCtrlPoint && !g_bShapeOperateMode; }

std::vector<POINT> MapForDraw(const DRAW_PARA* dp, CList<CTPoint, CTPoint>& flat, bool yUp)
{
    std::vector<POINT> v;
    v.reserve((size_t)flat.GetCount());
    for (POSITION p = flat.GetHeadPosition(); p;) {
        const CTPoint& q = flat.GetNext(p);
        v.push_back(yUp ? g_DesignToDrawPointYUp(dp, q.x, q.y) : g_DesignToDrawPoint(dp, q.x, q.y));
    }
    return v;
}

void PolygonAlternate(CDC* dc, const std::vector<POINT>& v)
{
    if (v.empty()) return;
    // ALTERNATE fills by the even-odd rule, so a region the outline encloses twice stays empty.
    // The former mode is put back because the device context belongs to the caller.
    const int old = dc->SetPolyFillMode(ALTERNATE);
    dc->Polygon(v.data(), (int)v.size());
    dc->SetPolyFillMode(old);
}

}  // namespace

// ---- Flattening, bounds and pick tolerance -----------------------------------------------------

void g_FlattenOutline(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& flat, int closed)
{
    g_TBCurveToLine(pts, flat, closed ? 1 : 0);
    // The first point is repeated at the end so that polyline tests and line output also cover the
    // closing edge. A flattened triangle A B C becomes A B C A.
    if (closed && !flat.IsEmpty()) flat.AddTail(CTPoint(flat.GetHead()));
}

CRect g_OutlineBounds(CList<CTPoint, CTPoint>& pts, int closed)
{
    if (pts.IsEmpty()) return CRect();
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(pts, flat, closed ? 1 : 0);
    CRect rc = g_GetListBoundRect(flat);
    // Gives a straight horizontal or vertical line some breadth to intersect and pick. Each side
    // narrower than m is widened by half of m at both ends: with m = 50, a height of 0 becomes 50
    // and a width of 30 becomes 80. An empty outline returned earlier and keeps its empty
    // rectangle.
    const int m = (int)g_LengthToCoord(0.5);
    const int a = m / 2;
    if (rc.right - rc.left < m) {
        rc.left -= a;
        rc.right += a;
    }
    if (rc.bottom - rc.top < m) {
        rc.top -= a;
        rc.bottom += a;
    }
    return rc;
}

// Pick distance in design units, which shrinks as the view is enlarged so that it covers the same
// distance on screen. With a sensitivity of 5, a scale of 2 gives 250 and a scale of 4 gives 125.
// Without a usable scale the tolerance is 0.
double g_CaptureTolerance(const DRAW_PARA* dp)
{
    if (!dp || !(dp->dScale > 0.0)) return 0.0;
    return g_nCaptureSensitivity * 100.0 / dp->dScale;
}

// Cheap rejection before any curve work: the bounds must meet the visible area and the cursor must
// lie within them, edges included. No pick tolerance is added here, unlike in
// g_HitTestOutlineInView.
int g_OutlinePreTest(const DRAW_PARA* dp, const RECT& rcBound)
{
    if (!dp || !drawgeom::IsRectIntersect(rcBound, dp->rcVisibleDesign, 1)) return 0;
    const CTPoint& pt = dp->pt;
    return pt.x >= rcBound.left && pt.x <= rcBound.right && pt.y >= rcBound.top && pt.y <= rcBound.bottom ? 1 : 0;
}

int g_OutlinePassVisible(const DRAW_PARA* dp, const RECT& rcBound)
{
    if (!dp || !dp->bShowOutline) return 0;
    const CPoint a = g_DesignToDrawPointYUp(dp, rcBound.left, rcBound.top);
    const CPoint b = g_DesignToDrawPointYUp(dp, rcBound.right, rcBound.bottom);
    CRect r(a.x, a.y, b.x, b.y);
    // The y-up mapping can swap top and bottom, and the intersection test needs an ordered
    // rectangle.
    r.NormalizeRect();
    return drawgeom::IsRectIntersect(r, dp->rcClip, 1);
}

// ---- Transforms --------------------------------------------------------------------------------

void g_MoveOutline(CList<CTPoint, CTPoint>& pts, int dx, int dy)
{
    for (POSITION p = pts.GetHeadPosition(); p;) {
        CTPoint& q = pts.GetNext(p);
        q.x += dx;
        q.y += dy;
    }
}

void g_RotateOutline(CList<CTPoint, CTPoint>& pts, CTPoint centre, double angle)
{
    for (POSITION p = pts.GetHeadPosition(); p;) g_RotationPoint(centre, pts.GetNext(p), angle);
}

// Slants the outline by holding one edge of rc still while the opposite edge follows the drag from
// p1 to p2. Sides 1 and 3 shift x and move the top and bottom edges; sides 2 and 4 shift y and
// move the right and left edges. For side 1 with top 0, bottom 100 and a drag of 20 in x, a point
// at y 0 moves by 20, at y 50 by 10 and at y 100 not at all.
void g_SkewOutline(CList<CTPoint, CTPoint>& pts, const RECT& rc, int side, CTPoint p1, CTPoint p2)
{
    const double h = (double)rc.bottom - rc.top, w = (double)rc.right - rc.left;
    // A flat rectangle gives no factor: the points stay.
    if ((side == 1 || side == 3) && h == 0.0) return;
    if ((side == 2 || side == 4) && w == 0.0) return;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        CTPoint& q = pts.GetNext(p);
        switch (side) {
        case 1: q.x = (int)g_FloatToInt(q.x - (rc.bottom - q.y) * ((p1.x - p2.x) / h)); break;
        case 2: q.y = (int)g_FloatToInt(q.y - (rc.left - q.x) * ((p2.y - p1.y) / w)); break;
        case 3: q.x = (int)g_FloatToInt(q.x - (rc.top - q.y) * ((p2.x - p1.x) / h)); break;
        case 4: q.y = (int)g_FloatToInt(q.y - (rc.right - q.x) * ((p1.y - p2.y) / w)); break;
        default: return;
        }
    }
}

void g_MirrorOutlineAboutCentre(CList<CTPoint, CTPoint>& pts, const RECT& rc, int kind)
{
    double m[3][3];
    // The axis is a whole coordinate, so an odd width rounds: left 0 and right 5 put it at 2. A
    // kind other than 1 or 2 returns before the unset matrix can be applied.
    if (kind == 1)
        g_Set2DMirrorXTM(m, (rc.left + rc.right) / 2);
    else if (kind == 2)
        g_Set2DMirrorYTM(m, (rc.top + rc.bottom) / 2);
    else
        return;
    ApplyMatrix(pts, m);
}

void g_MirrorOutlineAboutLine(CList<CTPoint, CTPoint>& pts, CPoint a, CPoint b)
{
    double m[3][3];
    g_Set2DMirrorTM(m, a, b);
    ApplyMatrix(pts, m);
}

// Applies the transform of the current drag to pts, which should be a copy if the original is to
// survive the preview. Only mode 2 uses centre, and only mode 4 uses side and rc. False means the
// mode has no preview here and the points are unchanged.
bool g_TransformPreviewOutline(CList<CTPoint, CTPoint>& pts, int mode, int side, CTPoint centre, const RECT& rc,
                               CTPoint p1, CTPoint p2)
{
    switch (mode) {
    case 2:
        // The turn that brings the direction of p1 onto that of p2.
        g_RotateOutline(pts, centre, g_Get3PointAngle(centre, p1, p2));
        return true;
    case 3: g_MoveOutline(pts, p2.x - p1.x, p2.y - p1.y); return true;
    case 4: g_SkewOutline(pts, rc, side, p1, p2); return true;
    default: return false;
    }
}

void g_PlacementOutline(CList<CTPoint, CTPoint>& pts, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                        const RECT& rc)
{
    // The order is move, turn, mirror, and it affects the result: turning by 30 degrees and then
    // mirroring differs from mirroring and then turning by 30.
    g_MoveOutline(pts, dx, dy);
    // rc is the box before the move, so the shift is added to its centre. The outline then turns
    // and mirrors about its new position instead of swinging around the old one.
    const CTPoint centre((rc.left + rc.right) / 2 + dx, (rc.top + rc.bottom) / 2 + dy);
    if (angle != 0) g_RotateOutline(pts, centre, angle * kPi / 180.0);
    double m[3][3];
    switch (mirror) {
    case 1:
    case 3:
        g_Set2DMirrorXTM(m, centre.x);
        ApplyMatrix(pts, m);
        // Mirroring in both directions about the same centre amounts to a half turn.
        if (mirror == 3) {
            g_Set2DMirrorYTM(m, centre.y);
            ApplyMatrix(pts, m);
        }
        break;
    case 2:
        g_Set2DMirrorYTM(m, centre.y);
        ApplyMatrix(pts, m);
        break;
    // The line a to b is used as passed in; the shift by dx and dy is not applied to it.
    case 4: g_MirrorOutlineAboutLine(pts, a, b); break;
    default: break;
    }
}

// ---- Hit tests ---------------------------------------------------------------------------------

int g_OutlineNear(CList<CTPoint, CTPoint>& pts, int closed, CTPoint p, double tol)
{
    if (pts.IsEmpty()) return 0;
    CList<CTPoint, CTPoint> flat;
    g_FlattenOutline(pts, flat, closed);
    CTPoint out;
    return g_FixPointAtPolyline(flat, tol, p, out) ? 1 : 0;
}

int g_HitTestOutlineInView(const DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed, const RECT& rcBound)
{
    if (!dp || !drawgeom::IsRectIntersect(rcBound, dp->rcVisibleDesign, 1)) return 0;
    const double tol = g_CaptureTolerance(dp);
    const int t = (int)g_FloatToInt(tol);
    CRect wide = rcBound;
    // The box grows by the tolerance because a cursor just outside the bounds can still be close
    // enough to the curve. Testing this box first avoids flattening outlines that are far from the
    // cursor.
    wide.InflateRect(t, t);
    const CTPoint& pt = dp->pt;
    if (pt.x < wide.left || pt.x > wide.right || pt.y < wide.top || pt.y > wide.bottom) return 0;
    return g_OutlineNear(pts, closed, pt, tol);
}

int g_OutlineContains(CList<CTPoint, CTPoint>& pts, CTPoint p)
{
    if (pts.IsEmpty()) return 0;
    CList<CTPoint, CTPoint> flat;
    // Flattened as closed whatever the outline is, since only a closed area has an inside.
    g_FlattenOutline(pts, flat, 1);
    return g_IsPointInPolygon(flat, CPoint(p.x, p.y)) ? 1 : 0;
}

int g_OutlineInLasso(CList<CTPoint, CTPoint>& pts, int closed, int n, float* xs, float* ys)
{
    CList<CTPoint, CTPoint> flat;
    // The flattened curve is tested, not the control points, so a control point outside the lasso
    // does no harm, while a curve that bulges out of it fails. One point outside is enough for 0;
    // an empty outline has none and answers 1.
    g_TBCurveToLine(pts, flat, closed ? 1 : 0);
    for (POSITION p = flat.GetHeadPosition(); p;) {
        const CTPoint& q = flat.GetNext(p);
        if (!g_IsPointInPolygon(n, xs, ys, CPoint(q.x, q.y))) return 0;
    }
    return 1;
}

int g_SnapToOutline(const DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed, CTPoint& out)
{
    if (pts.IsEmpty()) return 0;
    const double tol = g_CaptureTolerance(dp);
    CList<CTPoint, CTPoint> flat;
    g_FlattenOutline(pts, flat, closed);
    CTPoint snapped;
    if (!g_FixPointAtPolyline(flat, tol, dp->pt, snapped)) return 0;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& q = pts.GetNext(p);
        // A node takes precedence over the nearest place on the curve. If the curve point is less
        // than tol from a node, the whole node is copied to the result, including its type and
        // selection. On failure out is left as it was.
        if (IsCornerOrSmooth(q) && g_DistOfTwoPoint(q.x, q.y, snapped.x, snapped.y) < tol) snapped = q;
    }
    out = snapped;
    return 1;
}

int g_FitClosedPiece(CList<CTPoint, CTPoint>& piece, CList<CTPoint, CTPoint>& fitted)
{
    fitted.RemoveAll();
    CList<CTPoint, CTPoint> clean;
    for (POSITION p = piece.GetHeadPosition(); p;) {
        const CTPoint& q = piece.GetNext(p);
        // Drops repeats that follow one another, so the fit gets no edges of zero length.
        if (clean.IsEmpty() || clean.GetTail().x != q.x || clean.GetTail().y != q.y) clean.AddTail(q);
    }
    // The fit is told the piece is closed, so a final point equal to the first would be a
    // duplicate. A A B C A is reduced to A B C. Fewer than three points left enclose no area, and
    // the function returns 0 with fitted empty.
    while (clean.GetCount() > 1 && clean.GetHead().x == clean.GetTail().x && clean.GetHead().y == clean.GetTail().y)
        clean.RemoveTail();
    if (clean.GetCount() < 3) return 0;
    g_IdCurveCtrlPoint(clean, fitted, g_bShapeOperateMode, 1);
    return fitted.IsEmpty() ? 0 : 1;
}

// ---- Drawing -----------------------------------------------------------------------------------

void g_DrawOutlineBody(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed, const CVectorPara& para,
                       COLORREF penColour)
{
    if (!dp || !dp->pDC || pts.IsEmpty()) return;
    CPen pen;
    g_CreateStylePen(pen, (unsigned)para.m_nLineStyle, para.m_nLineWidth, penColour);
    CBrush brush;
    // The selection object is declared after the pen and brush and is therefore destroyed before
    // them. Keep this order, because GDI objects must not be deleted while they are selected into
    // a device context.
    CDcSelection sel(dp->pDC);
    sel.Pen(&pen);
    // Polygon draws the border with the selected pen as well as the fill, so this branch returns
    // without drawing the path again.
    if (closed && para.m_nFillType != 0) {
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(pts, flat, 1);
        // Mapped as the path is, so a printed fill lies under its outline.
        const std::vector<POINT> v = MapForDraw(dp, flat, true);
        brush.CreateSolidBrush(para.m_clrFill);
        sel.Brush(&brush);
        PolygonAlternate(dp->pDC, v);
        return;
    }
    g_DrawPath(dp, &pts, closed);
}

void g_DrawOutlineHatched(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, const CVectorPara& para)
{
    if (!dp || !dp->pDC || pts.IsEmpty()) return;
    const COLORREF c = para.m_nFillType == 1 ? para.m_clrFill : (COLORREF)g_clrWorkViewBkColor;
    CBrush brush;
    // A COLORREF holds red in its low byte, so this XOR inverts red only: white gives a cyan
    // hatch. The pen's XOR with 0x808080 shifts each channel by 128, which keeps the border
    // distinct from the base colour: white gives 0x7F7F7F.
    brush.CreateHatchBrush(HS_BDIAGONAL, c ^ 0x0000FF);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, c ^ 0x808080);
    CDcSelection sel(dp->pDC);
    sel.Pen(&pen);
    sel.Brush(&brush);
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(pts, flat, 1);
    std::vector<POINT> v = MapForDraw(dp, flat, false);
    // GDI needs at least two vertices for a polygon, so a single point gets a second one a pixel
    // away.
    if (v.size() == 1) v.push_back(POINT{v[0].x, v[0].y + 1});
    PolygonAlternate(dp->pDC, v);
}

void g_DrawOutlineToDC(CDC* dc, CList<CTPoint, CTPoint>& pts, int closed, const CVectorPara& para,
                       const RECT& rcBox, const RECT* rcDesign)
{
    if (!dc || pts.IsEmpty()) return;
    // Fitting rewrites the coordinates, so it is done on a copy and the caller's outline stays in
    // design units.
    CList<CTPoint, CTPoint> copy;
    copy.AddTail(&pts);
    // Passing the same rcDesign for several outlines places them all from one common frame.
    // Without it, each outline is fitted by its own bounds.
    const CRect from = rcDesign ? CRect(*rcDesign) : g_GetListBoundRect(copy);
    g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, from, copy);
    if (!closed) {
        g_DrawDevicePathStyled(dc, &copy, (unsigned)para.m_nLineStyle, para.m_nLineWidth, para.m_clrLine,
                               R2_COPYPEN, 0);
        return;
    }
    CPen pen;
    g_CreateStylePen(pen, (unsigned)para.m_nLineStyle, para.m_nLineWidth, para.m_clrLine);
    CBrush brush;
    CDcSelection sel(dc);
    sel.Pen(&pen);
    if (para.m_nFillType != 0) {
        brush.CreateSolidBrush(para.m_clrFill);
        sel.Brush(&brush);
    } else {
        // Polygon always fills with the selected brush, so an unfilled shape needs a hollow one to
        // leave the background visible.
        sel.Hollow();
    }
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(copy, flat, 1);
    std::vector<POINT> v;
    for (POSITION p = flat.GetHeadPosition(); p;) {
        const CTPoint& q = flat.GetNext(p);
        // The points were already fitted to the box, so they go to the device context without the
        // view mapping.
        v.push_back(POINT{q.x, q.y});
    }
    PolygonAlternate(dc, v);
}

// ---- Node editing ------------------------------------------------------------------------------

void g_CommitOutlineDrag(CList<CTPoint, CTPoint>& pts, CTPoint from, CTPoint to, int mode, int closed)
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    // Here mode is ignored. Selected nodes are shifted, the old control points are dropped and new
    // ones are computed from the nodes, so the number of points in the list may change.
    if (g_bShapeOperateMode) {
        CList<CTPoint, CTPoint> anchors, rebuilt;
        for (POSITION p = pts.GetHeadPosition(); p;) {
            CTPoint q = pts.GetNext(p);
            if (IsControl(q)) continue;
            if (q.bSelect == 1) {
                q.x += dx;
                q.y += dy;
            }
            anchors.AddTail(q);
        }
        g_ReGetTBCtrlPointList(anchors, rebuilt, closed ? 1 : 0);
        pts.RemoveAll();
        pts.AddTail(&rebuilt);
        return;
    }
    auto shift = [&](POSITION pos) {
        CTPoint& q = pts.GetAt(pos);
        q.x += dx;
        q.y += dy;
    };
    if (mode == 1) {
        for (POSITION pos = pts.GetHeadPosition(); pos; pts.GetNext(pos)) {
            CTPoint& q = pts.GetAt(pos);
            if (q.bSelect != 1 || (q.nType != TPOINT_SMOOTH && q.nType != TPOINT_CORNER)) continue;
            shift(pos);
            q.bSelect = 1;
            // The controls beside a node move with it, which keeps its tangents in shape: a corner
            // at (0,0) with a control at (10,0), dragged by (5,5), leaves the control at (15,5).
            // In a closed outline the wrap lets the first node carry along a control stored at the
            // tail.
            const POSITION prev = PrevOf(pts, pos, closed);
            if (prev && IsControl(pts.GetAt(prev))) shift(prev);
            POSITION next = pos;
            pts.GetNext(next);
            if (next && IsControl(pts.GetAt(next))) shift(next);
        }
        return;
    }
    // Dragging control points needs them to be displayed; otherwise the outline stays unchanged.
    if (mode != 2 || !g_bShapeShowCtrlPoint) return;
    for (POSITION pos = pts.GetHeadPosition(); pos; pts.GetNext(pos)) {
        CTPoint& c = pts.GetAt(pos);
        if (c.bSelect != 1 || !IsControl(c)) continue;
        shift(pos);
        const POSITION n = NextOf(pts, pos, closed);
        const POSITION p = PrevOf(pts, pos, closed);
        // The opposite control of a smooth node turns to stay on one line with the dragged one.
        auto turn = [&](POSITION node, POSITION opposite) {
            // Nothing is turned where the far side of the node has no control, as beside a
            // straight edge, or where wrapping leads back to the dragged control itself.
            if (!opposite || opposite == pos || !IsControl(pts.GetAt(opposite))) return;
            CTPoint cc = pts.GetAt(pos);
            const CTPoint nn = pts.GetAt(node);
            CTPoint& o = pts.GetAt(opposite);
            // The dragged control has already been shifted, so d is its new distance to the node
            // plus the opposite control's present one. Measured from the dragged control through
            // the node, this keeps the opposite length. With the node at (0,0), the dragged
            // control at (30,40) and the opposite at (-20,0), d is 50 + 20 = 70 and the opposite
            // lands at (-12,-16), still 20 away.
            const double d = g_DistOfTwoPoint(cc.x, cc.y, nn.x, nn.y) + g_DistOfTwoPoint(o.x, o.y, nn.x, nn.y);
            o = g_GetPointAt2(cc, nn, d);
            // Deselected so that the loop, if it reaches this control later, does not shift it as
            // a dragged one too.
            o.bSelect = 0;
            o.nType = TPOINT_CONTROL;
        };
        if (n && pts.GetAt(n).nType == TPOINT_SMOOTH)
            turn(n, NextOf(pts, n, closed));
        else if (p && pts.GetAt(p).nType == TPOINT_SMOOTH)
            turn(p, PrevOf(pts, p, closed));
    }
}

void g_DrawOutlineDrag(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, CTPoint from, CTPoint to, int mode, int closed)
{
    if (!dp || !dp->pDC || pts.IsEmpty()) return;
    CList<CTPoint, CTPoint> copy;
    copy.AddTail(&pts);
    g_CommitOutlineDrag(copy, from, to, mode, closed);
    if (g_bShapeOperateMode) {
        for (POSITION p = copy.GetHeadPosition(); p;) {
            const CTPoint& q = copy.GetNext(p);
            if (!IsControl(q) && q.bSelect == 1) DrawNodeMark(dp, q, 1);
        }
        g_DrawOutlinePath(dp, &copy, closed);
        return;
    }
    // The moved points are found against the outline as it was, point for point.
    POSITION orig = pts.GetHeadPosition();
    // Walking both lists together works because outside g_bShapeOperateMode the commit neither
    // adds, removes nor reorders points. The branch above cannot do this, since it rebuilds the
    // list.
    for (POSITION pos = copy.GetHeadPosition(); pos && orig; copy.GetNext(pos)) {
        const CTPoint q = copy.GetAt(pos);
        const CTPoint was = pts.GetNext(orig);
        const bool moved = q.x != was.x || q.y != was.y;
        if (mode == 1) {
            if (!IsControl(q) && q.bSelect == 1 && moved) DrawNodeMark(dp, q, 1);
            if (IsControl(q) && moved && g_bShapeShowCtrlPoint) DrawControlTangent(dp, copy, pos, closed, 0);
        } else if (mode == 2 && IsControl(q)) {
            // The dragged control is drawn as selected. Another control that moved was turned by a
            // smooth node, and its tangent is drawn unselected.
            if (q.bSelect == 1)
                DrawControlTangent(dp, copy, pos, closed, 1);
            else if (moved)
                DrawControlTangent(dp, copy, pos, closed, 0);
        }
    }
    g_DrawOutlinePath(dp, &copy, closed);
}

void g_DrawOutlineNodes(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed)
{
    if (!dp || !dp->pDC || pts.IsEmpty()) return;
    g_DrawOutlinePath(dp, &pts, closed);
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& q = pts.GetNext(p);
        if (!IsControl(q)) DrawNodeMark(dp, q, q.bSelect == 1);
    }
    if (!ControlsEditable()) return;
    for (POSITION pos = pts.GetHeadPosition(); pos; pts.GetNext(pos)) {
        const CTPoint& q = pts.GetAt(pos);
        if (IsControl(q)) DrawControlTangent(dp, pts, pos, closed, q.bSelect == 1);
    }
}

void g_SelectOutlineNodesInRect(CList<CTPoint, CTPoint>& pts, const RECT& rc)
{
    for (POSITION p = pts.GetHeadPosition(); p;) {
        CTPoint& q = pts.GetNext(p);
        // This replaces the earlier selection: nodes outside the rectangle and all control points
        // are deselected.
        q.bSelect = !IsControl(q) && InRect(q, rc) ? 1 : 0;
    }
}

int g_HasOutlineNodeInRect(CList<CTPoint, CTPoint>& pts, const RECT& rc)
{
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& q = pts.GetNext(p);
        if (!IsControl(q) && InRect(q, rc)) return 1;
    }
    return 0;
}

// Finds the first point in list order whose mark is under pt and sets kind to 1 for a node or 2
// for a control, the same numbers g_CommitOutlineDrag takes as mode. When the result is 0, kind is
// left alone.
int g_HitTestOutlineNodes(const DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, CTPoint pt, int& kind)
{
    if (!dp) return 0;
    POINT c;
    g_DesignToDevice(*dp, POINT{pt.x, pt.y}, c);
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& q = pts.GetNext(p);
        POINT d;
        g_DesignToDevice(*dp, POINT{q.x, q.y}, d);
        // Compared in device pixels, so the target stays 8 pixels wide at every zoom. A point
        // drawn at x 100 is hit from 96 to 103.
        if (c.x < d.x - 4 || c.x >= d.x + 4 || c.y < d.y - 4 || c.y >= d.y + 4) continue;
        if (IsControl(q)) {
            if (!ControlsEditable()) return 0;
            kind = 2;
            return 1;
        }
        kind = 1;
        return 1;
    }
    return 0;
}

// Tries the deletion on a copy and counts the nodes that remain, so the real outline is untouched
// whatever the answer. A closed outline must keep three nodes and an open one two.
int g_DeleteLeavesTooFewAnchors(CList<CTPoint, CTPoint>& pts, int closed)
{
    CList<CTPoint, CTPoint> copy, anchors;
    copy.AddTail(&pts);
    g_DeleteSelectedNodes(copy, closed);
    g_CopyAnchorPoints(copy, anchors);
    return anchors.GetCount() < (closed ? 3 : 2) ? 1 : 0;
}

namespace {

// The first selected corner between two corners; an open outline's ends take no part.
POSITION FindRoundableCorner(CList<CTPoint, CTPoint>& pts, int closed, POSITION start, POSITION& prev,
                             POSITION& next)
{
    for (POSITION pos = start; pos; pts.GetNext(pos)) {
        const CTPoint& q = pts.GetAt(pos);
        if (q.bSelect != 1 || q.nType != TPOINT_CORNER) continue;
        prev = PrevOf(pts, pos, closed);
        next = NextOf(pts, pos, closed);
        // The two neighbours are the same point in a closed outline of two points, which has no
        // corner to round.
        if (!prev || !next || prev == next) continue;
        // Neighbours that are themselves corners, not controls, mean that the edges on both sides
        // are straight.
        if (pts.GetAt(prev).nType == TPOINT_CORNER && pts.GetAt(next).nType == TPOINT_CORNER) return pos;
    }
    return nullptr;
}

}  // namespace

// Replaces the first roundable selected corner with a curve and returns 0 if there is none. One
// call rounds one corner, and the new points are left unselected.
int g_RoundOutlineCorner(CList<CTPoint, CTPoint>& pts, int closed)
{
    POSITION prev = nullptr, next = nullptr;
    const POSITION pos = FindRoundableCorner(pts, closed, pts.GetHeadPosition(), prev, next);
    if (!pos) return 0;
    const double r = g_LengthToCoord(g_nShapeRoundCorner / 100.0);
    CTPoint node = pts.GetAt(pos);
    CTPoint a = pts.GetAt(prev), b = pts.GetAt(next);
    // This has to be read before the removal, after which pos is no longer valid. The neighbours'
    // positions survive it.
    const bool wasFirst = pos == pts.GetHeadPosition();
    pts.RemoveAt(pos);
    // The cut along each edge is at most the edge's own length, so it cannot pass the neighbouring
    // corner. With r = 100 and edges of 60 and 200, d1 is 60 and d2 is 100, and the controls sit
    // 21.48 and 35.8 from the old corner.
    const double d1 = std::min(r, g_DistOfTwoPoint(node.x, node.y, a.x, a.y));
    const double d2 = std::min(r, g_DistOfTwoPoint(node.x, node.y, b.x, b.y));
    CTPoint in[4] = {node, node, node, node};
    g_GetLineInnerPoint(node, a, in[0], d1);
    g_GetLineInnerPoint(node, a, in[1], 0.358 * d1);
    g_GetLineInnerPoint(node, b, in[2], 0.358 * d2);
    g_GetLineInnerPoint(node, b, in[3], d2);
    const BYTE kinds[4] = {TPOINT_CORNER, TPOINT_CONTROL, TPOINT_CONTROL, TPOINT_CORNER};
    for (int i = 0; i < 4; ++i) {
        in[i].bSelect = 0;
        in[i].nType = kinds[i];
    }
    // Two cubic curves of four points each share the one in the middle, which makes seven.
    CTPoint out[7];
    g_SegBezierTo2Bezier(in, out);
    // If the removed corner was the head, its predecessor is the tail, so appending puts the new
    // points in the right place. The outline then starts at what was the second point.
    if (wasFirst) {
        for (const CTPoint& q : out) pts.AddTail(q);
    } else {
        POSITION at = prev;
        for (const CTPoint& q : out) at = pts.InsertAfter(at, q);
    }
    return 1;
}

// Answers 1 only when exactly one selected corner can be rounded and measures less than 150
// degrees. Flatter corners are not counted, and a second sharp one gives 0.
int g_CanRoundOutlineCorner(CList<CTPoint, CTPoint>& pts, int closed)
{
    int counted = 0;
    for (POSITION pos = pts.GetHeadPosition(); pos; pts.GetNext(pos)) {
        POSITION prev = nullptr, next = nullptr;
        // The search resumes at pos and moves it to the corner found, and the loop then steps past
        // it. The break is needed because a null position must not be advanced.
        pos = FindRoundableCorner(pts, closed, pos, prev, next);
        if (!pos) break;
        const double a = g_Get3PointAngle(pts.GetAt(pos), pts.GetAt(prev), pts.GetAt(next)) * 180.0 / kPi;
        if (a < 150.0 && ++counted > 1) return 0;
    }
    return counted == 1 ? 1 : 0;
}

// ---- Curve records and output ------------------------------------------------------------------

void g_SerializeCurveRecord(CArchive& ar, int& shapeCode, CList<CTPoint, CTPoint>& pts, CVectorPara& para)
{
    if (ar.IsStoring()) {
        // Loading reads the same order: version, shape code, points, parameters. A change to one
        // side needs the same change to the other.
        ar << (int)0 << shapeCode;
        pts.Serialize(ar);
        para.Serialize(ar);
        return;
    }
    int version = 0;
    ar >> version;
    // A later version's fields would leave the rest of the file out of step.
    if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> shapeCode;
    pts.Serialize(ar);
    // A failed parameter read stops the load with an exception, because whatever follows in the
    // archive could no longer be located.
    if (!para.Serialize(ar)) AfxThrowArchiveException(CArchiveException::badSchema);
}

void g_WriteOutlineDxf(DL_Dxf* dxf, DL_WriterA* writer, CList<CTPoint, CTPoint>& pts, int closed)
{
    if (!dxf || !writer || pts.IsEmpty()) return;
    CList<CTPoint, CTPoint> flat;
    g_FlattenOutline(pts, flat, closed);
    POSITION pos = flat.GetHeadPosition();
    CTPoint p = flat.GetNext(pos);
    // Each pass writes one line from the previous point to the next, so a closed triangle
    // flattened to four points gives three lines. A single point gives none.
    while (pos) {
        const CTPoint q = flat.GetNext(pos);
        // 1000 design units make one millimetre.
        dxf->writeLine(*writer, DL_LineData(p.x / 100.0 / 10.0, p.y / 100.0 / 10.0, 0.0, q.x / 100.0 / 10.0,
                                            q.y / 100.0 / 10.0, 0.0),
                       DL_Attributes("mainlayer", 256, -1, -1, "BYLAYER", -1));
        p = q;
    }
}

COLORREF g_CurvePenColour(const CNrvPrimitive& obj, const CVectorPara& para)
{
    // The selection colour needs all three conditions, so a locked object keeps its own line
    // colour even when selected.
    if (obj.IsSelected() && g_nWorkMode == 100 && !obj.IsLocked()) return (COLORREF)g_clrSelected;
    return para.m_clrLine;
}

int g_IsObjectHeld(const CNrvPrimitive& obj)
{
    const CNrvStyle* style = obj.GetOwner();
    // An object without an owning style counts as not held.
    return style && style->HasObjectId(obj.GetNumber()) ? 1 : 0;
}

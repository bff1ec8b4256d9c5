/*
 * Draws outlines, nodes, handles, input previews, frames and marks on a device context. Painters
 * that take design coordinates map them to pixels first, while the device variants and the hot
 * point and handle painters take pixels directly. Paths are drawn in one of two ways: WalkPath
 * follows the node kinds and draws each cubic itself, whereas input curves and wide paths are
 * flattened with g_TBCurveToLine and drawn as polylines. Pens, brushes and raster modes are chosen
 * through a CDcSelection local to the painter, except where the raster mode is set on the context
 * on purpose.
 */
#include "records/shape_painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "globals/settings.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/unit_conversions.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"

CPoint g_DesignToDrawPoint(const DRAW_PARA* dp, int x, int y)
{
    POINT out;
    // The node and input painters share this choice of mapping, so their marks and lines stay
    // aligned with each other.
    if (dp->bNoScroll)
        g_DesignToDevice(*dp, POINT{x, y}, out);
    else
        g_DesignToClient(*dp, POINT{x, y}, out);
    return CPoint(out);
}

CPoint g_DesignToDrawPointYUp(const DRAW_PARA* dp, int x, int y)
{
    // Only printing turns y round. With scale 2 and no scroll, design point (100, 10) prints at
    // (50, -5); otherwise the result equals g_DesignToDrawPoint.
    if (!dp->bPrinting) return g_DesignToDrawPoint(dp, x, y);
    return CPoint(g_RoundHalfEven((double)(x - dp->nScrollX) / dp->dScale),
                  g_RoundHalfEven(-(double)(y - dp->nScrollY) / dp->dScale));
}

namespace {

using PointMap = CPoint (*)(const DRAW_PARA*, int, int);

std::vector<POINT> MapList(const DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, PointMap map)
{
    std::vector<POINT> out;
    out.reserve((size_t)pts->GetCount());
    for (POSITION pos = pts->GetHeadPosition(); pos;) {
        const CTPoint& p = pts->GetNext(pos);
        out.push_back(map(dp, p.x, p.y));
    }
    return out;
}

// One polyline of a design list; a single point becomes a dot one pixel long.
void DrawDesignPolyline(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts)
{
    std::vector<POINT> v = MapList(dp, pts, g_DesignToDrawPoint);
    if (v.empty()) return;
    if (v.size() == 1) v.push_back(POINT{v[0].x, v[0].y + 1});
    dp->pDC->Polyline(v.data(), (int)v.size());
}

// A cubic Bezier from p0 through c1 and c2 to e as a polyline; the current position is left at e.
void DrawCubicTo(CDC* dc, POINT p0, POINT c1, POINT c2, POINT e)
{
    // Enough pieces that none is longer than about two pixels along the control polygon.
    const double len = g_DistOfTwoPoint(p0.x, p0.y, c1.x, c1.y) + g_DistOfTwoPoint(c1.x, c1.y, c2.x, c2.y) +
                       g_DistOfTwoPoint(c2.x, c2.y, e.x, e.y);
    // A control polygon 101 pixels long gives 50 pieces, and one shorter than 4 gives a single
    // straight piece. Above 512 pixels the cap of 256 holds and the pieces grow longer.
    const int pieces = std::clamp((int)(len / 2.0), 1, 256);
    std::vector<POINT> v;
    v.reserve((size_t)pieces + 1);
    v.push_back(p0);
    // Only the inner points are computed. Both ends are added as given, so rounding cannot shift
    // them off their nodes.
    for (int i = 1; i < pieces; ++i) {
        const double t = (double)i / pieces, u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        v.push_back(POINT{g_FloatToInt(a * p0.x + b * c1.x + c * c2.x + d * e.x),
                          g_FloatToInt(a * p0.y + b * c1.y + c * c2.y + d * e.y)});
    }
    v.push_back(e);
    dc->Polyline(v.data(), (int)v.size());
    // Polyline does not move the current position, so it is set here.
    dc->MoveTo(e);
}

// Bezier path walk over nodes already mapped to the DC's pixels. Kinds listed in straightKinds
// are line ends, kind 3 is a cubic control; any other kind breaks the path on both sides.
void WalkPath(CDC* dc, const std::vector<CTPoint>& n, int closed, bool extraStraightKinds)
{
    const size_t count = n.size();
    // Without this, count - 1 would wrap round for an empty list, as size_t is unsigned.
    if (count == 0) return;
    // Kinds 8 and 9 are line ends for the design painters only; g_DrawDevicePath passes false and
    // so breaks the path at them.
    auto isStraight = [&](BYTE k) { return k == 0 || k == 2 || (extraStraightKinds && (k == 8 || k == 9)); };
    auto pt = [&](size_t i) { return POINT{n[i].x, n[i].y}; };
    size_t p = 0;
    // Each step moves p forward by at least one node, so the walk ends.
    while (true) {
        // p has reached the last node. A closed path gets a straight line back to the start here,
        // unless a closing curve has already ended the walk below.
        if (p == count - 1) {
            if (closed) {
                dc->MoveTo(pt(p));
                dc->LineTo(pt(0));
            }
            return;
        }
        const size_t nx = p + 1;
        const BYTE kind = n[nx].nType;
        if (kind == TPOINT_CONTROL) {
            // A single control at the end cannot form a cubic, so the walk stops, without a
            // closing line even when closed.
            if (nx == count - 1) return;
            const size_t c = nx + 1;
            size_t e;
            if (c == count - 1) {
                if (!closed) return;
                // The closing curve ends at node 0. Any other end index is at least 3, so e == 0
                // can also serve as the sign that the walk is done.
                e = 0;
            } else {
                e = c + 1;
            }
            dc->MoveTo(pt(p));
            DrawCubicTo(dc, pt(p), pt(nx), pt(c), pt(e));
            if (e == 0) return;
            p = e;
        } else if (isStraight(kind)) {
            dc->MoveTo(pt(p));
            dc->LineTo(pt(nx));
            p = nx;
        } else {
            // Skipping to the node after the break leaves out both neighbouring segments: if node
            // 1 is of such a kind, neither 0-1 nor 1-2 is drawn.
            if (nx + 1 >= count) return;
            p = nx + 1;
        }
    }
}

std::vector<CTPoint> MapNodes(const DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, PointMap map)
{
    std::vector<CTPoint> out;
    out.reserve((size_t)pts->GetCount());
    for (POSITION pos = pts->GetHeadPosition(); pos;) {
        const CTPoint& p = pts->GetNext(pos);
        // A null map means the points are pixels already. The kind is carried along because
        // WalkPath needs it to tell curves from lines.
        const CPoint d = map ? map(dp, p.x, p.y) : CPoint(p.x, p.y);
        out.emplace_back(d.x, d.y, p.nType);
    }
    return out;
}

void DrawSegments(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, PointMap map)
{
    const std::vector<POINT> v = MapList(dp, pts, map);
    // Node kinds are ignored, so control points are joined by straight lines like the rest.
    for (size_t i = 1; i < v.size(); ++i) {
        dp->pDC->MoveTo(v[i - 1]);
        dp->pDC->LineTo(v[i]);
    }
}

// Rectangle of half size s around a point: the coordinates passed to Rectangle.
void SquareAt(CDC* dc, CPoint p, int s) { dc->Rectangle(p.x - s, p.y - s, p.x + s, p.y + s); }

}  // namespace

void g_DrawNodeSquare(DRAW_PARA* dp, CTPoint pt, double, int selected)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penShapeRect);
    sel.Brush(selected ? &g_brushShapeFillSel : &g_brushNode);
    SquareAt(dp->pDC, g_DesignToDrawPoint(dp, pt.x, pt.y), selected ? 5 : 4);
}

void g_DrawCtrlNodeSquare(DRAW_PARA* dp, CTPoint pt, int selected)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penShapeRect);
    sel.Brush(selected ? &g_brushShapeFillSel : &g_brushCtrlNode);
    SquareAt(dp->pDC, g_DesignToDrawPoint(dp, pt.x, pt.y), selected ? 6 : 5);
}

void g_DrawNodeCircle(DRAW_PARA* dp, CTPoint pt, int selected)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penShapeRect);
    sel.Brush(selected ? &g_brushShapeFillSel : &g_brushShapeFill);
    const CPoint p = g_DesignToDrawPoint(dp, pt.x, pt.y);
    const int s = selected ? 6 : 5;
    // The extra 1 makes up for the right and bottom edges that Ellipse leaves out: s = 5 spans 11
    // pixels with p in the middle.
    dp->pDC->Ellipse(p.x - s, p.y - s, p.x + s + 1, p.y + s + 1);
}

void g_DrawDirectionArrow(DRAW_PARA* dp, CTPoint pt, double angle, int selected)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penShapeRect);
    sel.Brush(selected ? &g_brushShapeArrowFillSel : &g_brushShapeArrowFill);
    const int s = selected ? 5 : 4;
    g_DrawArrowhead(dp->pDC, g_DesignToDrawPoint(dp, pt.x, pt.y), s, s, 0, angle, 1);
}

namespace {

// The four grey corner squares shared by the start and end marks, drawn with the caller's pen.
void DrawCornerSquares(CDC* dc, CPoint p, int d)
{
    CBrush grey;
    grey.CreateSolidBrush(0xC0C0C0);
    {
        // This scope ends the brush selection before grey is destroyed, since a brush must not be
        // deleted while selected.
        CDcSelection brushSel(dc);
        brushSel.Brush(&grey);
        // The size follows d by integer division: d = 12 gives g = 2, hence squares 4 wide centred
        // on the four tips.
        const int g = d / 5;
        const POINT corners[4] = {{p.x, p.y - d}, {p.x + d, p.y}, {p.x, p.y + d}, {p.x - d, p.y}};
        for (const POINT& c : corners) dc->Rectangle(c.x - g, c.y - g, c.x + g, c.y + g);
    }
}

}  // namespace

void g_DrawStartPointMark(DRAW_PARA* dp, CTPoint pt)
{
    CDC* dc = dp->pDC;
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, 0xA029A0);
    CDcSelection sel(dc);
    // In XOR mode, drawing the same mark a second time in the same place restores the pixels
    // beneath it.
    sel.Rop(R2_XORPEN);
    const CPoint p = g_DesignToDrawPoint(dp, pt.x, pt.y);
    const int d = g_nPickupShapeExit;
    {
        // The coloured pen is selected for the diamond only; the scope closes before
        // DrawCornerSquares, which draws with the pen that was there before.
        CDcSelection penSel(dc);
        penSel.Pen(&pen);
        // The first corner is repeated because Polyline does not close a figure.
        const POINT diamond[5] = {{p.x, p.y - d}, {p.x + d, p.y}, {p.x, p.y + d}, {p.x - d, p.y}, {p.x, p.y - d}};
        dc->Polyline(diamond, 5);
    }
    DrawCornerSquares(dc, p, d);
}

void g_DrawEndPointMark(DRAW_PARA* dp, CTPoint pt)
{
    CDC* dc = dp->pDC;
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, 0xA0A01F);
    CDcSelection sel(dc);
    sel.Rop(R2_XORPEN);
    const CPoint p = g_DesignToDrawPoint(dp, pt.x, pt.y);
    const int d = g_nPickupShapeExit;
    {
        CDcSelection penSel(dc);
        penSel.Pen(&pen);
        // The arms reach d from the centre, so the corner squares sit on their four tips.
        dc->MoveTo(p.x, p.y - d);
        dc->LineTo(p.x, p.y + d);
        dc->MoveTo(p.x + d, p.y);
        dc->LineTo(p.x - d, p.y);
    }
    DrawCornerSquares(dc, p, d);
}

void g_DrawHotPoint(DRAW_PARA* dp, int x, int y)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penHotPointRect);
    // Hollow comes first so that what lies inside the circle stays visible; the fill brush is
    // chosen afterwards for the small centre square.
    sel.Hollow();
    dp->pDC->Ellipse(x - 8, y - 8, x + 8, y + 8);
    sel.Brush(&g_brushHotPointFill);
    dp->pDC->Rectangle(x - 2, y - 2, x + 2, y + 2);
}

void g_DrawHandleSquare(DRAW_PARA* dp, int x, int y)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penHotPointRect);
    sel.Brush(&g_brushHotPointFill);
    dp->pDC->Rectangle(x - 4, y - 4, x + 4, y + 4);
}

void g_DrawHandleArrow(DRAW_PARA* dp, int x, int y, unsigned type)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penHotPointRect);
    sel.Brush(&g_brushHotPointFill);
    // Checked before the cast to int, so a negative number passed as unsigned is turned away here
    // as well.
    if (type < 1 || type > 8) return;
    const int size = (type == 2 || type == 4 || type == 5 || type == 7) ? 6 : 8;
    g_DrawArrowLine(dp->pDC, CPoint(x, y), size, (int)type, 1);
}

void g_DrawInputPointCircle(DRAW_PARA* dp, CTPoint pt)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputRect);
    sel.Hollow();
    const CPoint p = g_DesignToDrawPoint(dp, pt.x, pt.y);
    dp->pDC->Ellipse(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
}

void g_DrawInputPointSquare(DRAW_PARA* dp, CTPoint pt)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputRect);
    sel.Hollow();
    SquareAt(dp->pDC, g_DesignToDrawPoint(dp, pt.x, pt.y), 3);
}

void g_DrawInputLine(DRAW_PARA* dp, CTPoint a, CTPoint b)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputOutline);
    dp->pDC->MoveTo(g_DesignToDrawPoint(dp, a.x, a.y));
    dp->pDC->LineTo(g_DesignToDrawPoint(dp, b.x, b.y));
}

void g_DrawInputEllipse(DRAW_PARA* dp, CTPoint a, CTPoint b)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputOutline);
    sel.Hollow();
    const CPoint pa = g_DesignToDrawPoint(dp, a.x, a.y);
    // When b lies right of and below a, the added pixel brings b inside the ellipse's box, whose
    // right and bottom edges are left out.
    const CPoint pb = g_DesignToDrawPoint(dp, b.x, b.y) + CPoint(1, 1);
    // Sorting the corners lets a and b come in any order: pixels (50, 40) and (10, 20) give the
    // box 11 to 50 by 21 to 40.
    dp->pDC->Ellipse(std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::max(pa.x, pb.x), std::max(pa.y, pb.y));
}

void g_DrawInputPolyline(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputOutline);
    DrawDesignPolyline(dp, pts);
}

namespace {

void DrawFlattened(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed)
{
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(*pts, flat, closed);
    if (flat.IsEmpty()) return;
    DrawDesignPolyline(dp, &flat);
    // The polyline does not join its last point to its first, so a closed curve gets that line
    // separately. Where the two points coincide, the line has no length.
    if (closed) {
        const CTPoint first = flat.GetHead(), last = flat.GetTail();
        dp->pDC->MoveTo(g_DesignToDrawPoint(dp, first.x, first.y));
        dp->pDC->LineTo(g_DesignToDrawPoint(dp, last.x, last.y));
    }
}

}  // namespace

void g_DrawInputCurve(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputOutline);
    DrawFlattened(dp, pts, closed);
}

void g_DrawInputBand(DRAW_PARA* dp, CList<CTPoint, CTPoint>& sideA, CList<CTPoint, CTPoint>& sideB, int closed)
{
    // Both sides need points, because the end lines below read the head and tail of each.
    if (sideA.IsEmpty() || sideB.IsEmpty()) return;
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
    // Keeps pts and counts in step. A single point is doubled one pixel lower, since each polyline
    // in PolyPolyline needs at least two points.
    auto add = [&](std::vector<POINT> v) {
        if (v.empty()) return;
        if (v.size() == 1) v.push_back(POINT{v[0].x, v[0].y + 1});
        pts.insert(pts.end(), v.begin(), v.end());
        counts.push_back((DWORD)v.size());
    };
    for (CList<CTPoint, CTPoint>* side : {&sideA, &sideB}) {
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(*side, flat, closed);
        if (flat.IsEmpty()) continue;
        add(MapList(dp, &flat, g_DesignToDrawPoint));
        if (closed) {
            const CTPoint first = flat.GetHead(), last = flat.GetTail();
            add({g_DesignToDrawPoint(dp, first.x, first.y), g_DesignToDrawPoint(dp, last.x, last.y)});
        }
    }
    // An open band is closed off by lines joining the two heads and the two tails. Sides of 20 and
    // 25 flattened points then give counts of 20, 25, 2 and 2, while a closed band would give 20,
    // 2, 25 and 2.
    if (!closed) {
        for (const auto& [a, b] : {std::pair{sideA.GetHead(), sideB.GetHead()}, std::pair{sideA.GetTail(), sideB.GetTail()}})
            add({g_DesignToDrawPoint(dp, a.x, a.y), g_DesignToDrawPoint(dp, b.x, b.y)});
    }
    if (counts.empty()) return;
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputOutline);
    dp->pDC->PolyPolyline(pts.data(), counts.data(), (int)counts.size());
}

void g_DrawWidePath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penWidePath);
    DrawFlattened(dp, pts, closed);
}

void g_DrawLine(DRAW_PARA* dp, CTPoint a, CTPoint b)
{
    // No pen is selected here, so the line takes whatever pen the caller has put on the context.
    dp->pDC->MoveTo(g_DesignToDrawPointYUp(dp, a.x, a.y));
    dp->pDC->LineTo(g_DesignToDrawPointYUp(dp, b.x, b.y));
}

void g_DrawOutlineLine(DRAW_PARA* dp, CTPoint a, CTPoint b, int selected)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(selected ? &g_penShapeOutlineSel : &g_penShapeOutline);
    dp->pDC->MoveTo(g_DesignToDrawPoint(dp, a.x, a.y));
    dp->pDC->LineTo(g_DesignToDrawPoint(dp, b.x, b.y));
}

void g_DrawPath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed)
{
    // This too uses the caller's pen, and it goes through the mapping that turns y round when
    // printing.
    WalkPath(dp->pDC, MapNodes(dp, pts, g_DesignToDrawPointYUp), closed, true);
}

void g_DrawOutlinePath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penShapeOutline);
    WalkPath(dp->pDC, MapNodes(dp, pts, g_DesignToDrawPoint), closed, true);
}

void g_DrawDevicePath(CDC* dc, CList<CTPoint, CTPoint>* pts, int closed)
{
    WalkPath(dc, MapNodes(nullptr, pts, nullptr), closed, false);
}

void g_DrawDevicePathStyled(CDC* dc, CList<CTPoint, CTPoint>* pts, unsigned style, int width, COLORREF colour,
                            int rop, int closed)
{
    if (pts->IsEmpty()) return;
    // pen is declared before sel, so sel is destroyed first, while the pen still exists. Keep this
    // order.
    CPen pen;
    g_CreateStylePen(pen, style, width, colour);
    CDcSelection sel(dc);
    sel.Rop(rop);
    sel.Pen(&pen);
    g_DrawDevicePath(dc, pts, closed);
}

void g_DrawSegmentPath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts) { DrawSegments(dp, pts, g_DesignToDrawPointYUp); }

void g_DrawOutlineSegments(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts)
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penShapeOutline);
    DrawSegments(dp, pts, g_DesignToDrawPoint);
}

void g_DrawDevicePolyline(CDC* dc, CList<CPoint, CPoint>* pts, int asSegments)
{
    std::vector<POINT> v;
    for (POSITION pos = pts->GetHeadPosition(); pos;) v.push_back(pts->GetNext(pos));
    if (v.empty()) return;
    // As segments, a single point draws nothing; as a polyline it becomes a dot.
    if (asSegments) {
        for (size_t i = 1; i < v.size(); ++i) {
            dc->MoveTo(v[i - 1]);
            dc->LineTo(v[i]);
        }
        return;
    }
    if (v.size() == 1) v.push_back(POINT{v[0].x, v[0].y + 1});
    dc->Polyline(v.data(), (int)v.size());
}

void g_DrawPointPolyline(CDC* dc, CList<CPoint, CPoint>* pts)
{
    std::vector<POINT> v;
    for (POSITION pos = pts->GetHeadPosition(); pos;) v.push_back(pts->GetNext(pos));
    if (!v.empty()) dc->Polyline(v.data(), (int)v.size());
}

namespace {

void DrawClosedFrame(DRAW_PARA* dp, const POINT (&corners)[4])
{
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penSelectRect);
    POINT v[5];
    for (int i = 0; i < 4; ++i) v[i] = g_DesignToDrawPoint(dp, corners[i].x, corners[i].y);
    // Copying the mapped corner makes the frame end on exactly the pixel where it began.
    v[4] = v[0];
    dp->pDC->Polyline(v, 5);
}

}  // namespace

void g_DrawSelectRect(DRAW_PARA* dp, const POINT& a, const POINT& b)
{
    // The corners go round the rectangle, which keeps the frame from crossing itself. a and b may
    // be any two opposite corners.
    DrawClosedFrame(dp, {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}});
}

void g_DrawTransformFrame(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts)
{
    // Fewer than four points draw nothing, and points after the fourth are ignored. The first four
    // must go round the frame in order.
    if (pts->GetCount() < 4) return;
    POINT corners[4];
    POSITION pos = pts->GetHeadPosition();
    for (POINT& c : corners) {
        const CTPoint& p = pts->GetNext(pos);
        c = POINT{p.x, p.y};
    }
    DrawClosedFrame(dp, corners);
}

void g_DrawPointRings(CDC* dc, const POINT* p, COLORREF colour)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, colour);
    CDcSelection sel(dc);
    sel.Pen(&pen);
    sel.Hollow();
    // p is in pixels; the two boxes are 2 and 6 pixels wide around it.
    dc->Ellipse(p->x - 1, p->y - 1, p->x + 1, p->y + 1);
    dc->Ellipse(p->x - 3, p->y - 3, p->x + 3, p->y + 3);
}

namespace {

// XORed onto the plain background, this pen shows the handle colour. For one colour byte,
// background 0xFF and handle 0x20 give pen 0xDF, and 0xFF ^ 0xDF is 0x20 again.
void LetterHandlePen(CPen& pen) { pen.CreatePen(PS_SOLID, 1, (COLORREF)(g_clrWorkViewBkColor ^ g_clrLetterHandle)); }

}  // namespace

void g_DrawFilledDiamond(DRAW_PARA* dp, CTPoint pt, int selected)
{
    CDC* dc = dp->pDC;
    CPen pen;
    LetterHandlePen(pen);
    dc->SetROP2(R2_XORPEN);  // left set: the handles drawn next use it too
    CDcSelection sel(dc);
    sel.Pen(&pen);
    sel.Brush(selected ? &g_brushShapeFillSel : &g_brushCtrlNode);
    const CPoint p = g_DesignToDrawPoint(dp, pt.x, pt.y);
    // Polygon joins the last corner to the first itself, so four points are enough.
    const POINT v[4] = {{p.x, p.y - 6}, {p.x + 6, p.y}, {p.x, p.y + 6}, {p.x - 6, p.y}};
    dc->Polygon(v, 4);
}

void g_DrawXorSquare(DRAW_PARA* dp, CTPoint pt)
{
    CPen pen;
    LetterHandlePen(pen);
    // The raster mode is not set here, so the square is XORed only if that mode is already on the
    // context, as g_DrawFilledDiamond and g_DrawXorDiamond leave it.
    CDcSelection sel(dp->pDC);
    sel.Pen(&pen);
    sel.Brush(&g_brushLetterHandle);
    SquareAt(dp->pDC, g_DesignToDrawPoint(dp, pt.x, pt.y), 5);
}

void g_DrawXorCircle(DRAW_PARA* dp, CTPoint pt)
{
    CPen pen;
    LetterHandlePen(pen);
    // As with the square, the raster mode must already be in place.
    CDcSelection sel(dp->pDC);
    sel.Pen(&pen);
    sel.Brush(&g_brushLetterHandle);
    const CPoint p = g_DesignToDrawPoint(dp, pt.x, pt.y);
    dp->pDC->Ellipse(p.x - 5, p.y - 5, p.x + 6, p.y + 6);
}

void g_DrawXorDiamond(DRAW_PARA* dp, CTPoint pt)
{
    CDC* dc = dp->pDC;
    CPen pen;
    LetterHandlePen(pen);
    // Set on the context before sel is created, as in g_DrawFilledDiamond, so that it also applies
    // to handles drawn afterwards.
    dc->SetROP2(R2_XORPEN);
    CDcSelection sel(dc);
    sel.Pen(&pen);
    const CPoint p = g_DesignToDrawPoint(dp, pt.x, pt.y);
    const POINT v[5] = {{p.x, p.y - 5}, {p.x + 5, p.y}, {p.x, p.y + 5}, {p.x - 5, p.y}, {p.x, p.y - 5}};
    // Only the outline is drawn, so no brush is needed; the fifth point closes it.
    dc->Polyline(v, 5);
}

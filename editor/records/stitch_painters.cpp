/*
 * Draws the marks of single stitches: point markers, a function mark, sequins and beads. The entry
 * points for a whole stitch read its codes, pick table entries and hand over to the sequin and
 * bead painters, which can also be called directly. These drop what lies outside the visible area,
 * build the outline as a polygon in DC coordinates and draw it hollow, opaque or anti-aliased with
 * transparency. The bPrinting flag switches to the y-up mapping, where dScale counts design units
 * per pixel and so divides; elsewhere it multiplies, and a larger value means a closer view.
 */
#include "records/stitch_painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "afxgdi.h"
#include "afxgdiplus.h"
#include "globals/settings.h"
#include "quorith/angles.h"
#include "quorith/flatten.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/path_geometry.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

constexpr double kMinZoom = 0.1;       // below it sequins and beads are not drawn
constexpr double kDetailZoom = 0.35;   // from it on they are drawn with all detail
// The y-up counterpart of kDetailZoom: the largest dScale, in design units per pixel, that still
// gets full detail.
constexpr double kYUpDetailLimit = 200.0;

// 250 units at dScale 1 are 2.5 pixels and round to the even 2. The scroll offset is not yet taken
// off.
int ToDevice(const DRAW_PARA* dp, int v) { return g_RoundHalfEven((double)v / 100.0 * dp->dScale); }

// Wholly outside: the closed square of half size r about p does not meet the rectangle.
bool SquareOutside(const CPoint& p, int r, const RECT& rect)
{
    return drawgeom::IsRectIntersect(RECT{p.x - r, p.y - r, p.x + r, p.y + r}, rect, 1) == 0;
}

// Maps a design point for the stitch painters after the visibility tests against the clip box
// and the visible rectangle. false when the square of half size r (pixels, or design units in the
// y-up mapping) around it cannot be seen.
bool MapVisible(const DRAW_PARA* dp, int x, int y, int r, int rDesign, CPoint& out)
{
    if (dp->bPrinting) {
        if (SquareOutside(CPoint(x, y), rDesign, dp->rcVisibleDesign)) return false;
        out = g_DesignToDrawPointYUp(dp, x, y);
        return true;
    }
    // p is compared before the scroll offset is subtracted, since rcClip and rcVisible are in
    // unscrolled pixels; subtracting first would drop visible marks once the view is scrolled. out
    // is left alone when the answer is false.
    CPoint p(ToDevice(dp, x), ToDevice(dp, y));
    if (dp->bPartial && SquareOutside(p, r, dp->rcClip)) return false;
    if (!dp->rcVisible.IsRectEmpty() && SquareOutside(p, r, dp->rcVisible)) return false;
    if (!dp->bNoScroll) p -= CPoint(dp->nScrollX, dp->nScrollY);
    out = p;
    return true;
}

CPoint MapPoint(const DRAW_PARA* dp, int x, int y)
{
    if (dp->bPrinting) return g_DesignToDrawPointYUp(dp, x, y);
    CPoint p(ToDevice(dp, x), ToDevice(dp, y));
    if (!dp->bNoScroll) p -= CPoint(dp->nScrollX, dp->nScrollY);
    return p;
}

// Half size in pixels of a length in hundredths of a millimetre, and in design units for the
// y-up visibility test.
struct HalfSize {
    int pixels = 0;
    int design = 0;
};

// For a coord of 3000, dScale 100 in the y-up mapping gives design 1500 and pixels 15. Elsewhere
// dScale 1 gives 3000 / 100 * 1 * 0.5 = 15 pixels, and design is just a copy that MapVisible does
// not read in that mode.
HalfSize HalfOf(const DRAW_PARA* dp, double hundredths)
{
    const double coord = g_LengthToCoord(hundredths / 100.0);
    HalfSize h;
    if (dp->bPrinting) {
        h.design = g_FloatToInt(coord * 0.5);
        h.pixels = g_FloatToInt(h.design / dp->dScale);
    } else {
        h.pixels = g_FloatToInt(coord / 100.0 * dp->dScale * 0.5);
        h.design = h.pixels;
    }
    return h;
}

bool Detailed(const DRAW_PARA* dp) { return dp->bPrinting ? dp->dScale <= kYUpDetailLimit : dp->dScale >= kDetailZoom; }

// A circle as a closed polygon, for outlines that go into one path with the hole; nothing for
// a radius of 0.
std::vector<POINT> CirclePolygon(CPoint c, int r)
{
    if (r <= 0) return {};
    // The number of sides grows with the radius within limits: r = 3 gives 8, r = 10 gives 20, r =
    // 60 gives 96.
    const int n = std::clamp(r * 2, 8, 96);
    const double step = 2.0 * QUORITH_PI / n;
    std::vector<POINT> v;
    v.reserve((size_t)n);
    for (int i = 0; i < n; ++i)
        v.push_back(POINT{c.x + g_FloatToInt(r * std::cos(i * step)), c.y - g_FloatToInt(r * std::sin(i * step))});
    return v;
}

// The outline of a sequin of the given shape about c with outer half size r (pixels).
std::vector<POINT> SequinOutline(const DRAW_PARA* dp, BYTE shape, CPoint c, int r)
{
    switch (shape) {
    case 0:
        return CirclePolygon(c, r);
    case 2:
        return {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}};
    case 3:
        return {{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}};
    default:
        break;
    }
    // Flower: the sides of a regular pentagon replaced by outward half circles.
    CTPoint v[6];
    for (int i = 0; i < 5; ++i) {
        const double a = QUORITH_PI / 2.0 - i * 2.0 * QUORITH_PI / 5.0;
        v[i] = CTPoint(g_FloatToInt(c.x + r * std::cos(a)), g_FloatToInt(c.y - r * std::sin(a)));
    }
    v[5] = v[0];
    const double tol = dp->dScale < 1.0 ? 0.1 : 0.5;
    std::vector<POINT> out;
    for (int i = 0; i < 5; ++i) {
        const CTPoint mid((v[i].x + v[i + 1].x) / 2, (v[i].y + v[i + 1].y) / 2);
        // Turning one end of the side a quarter turn about its middle gives a point half a side
        // away, the top of the half circle. The sign of the angle puts it on the outer side.
        CTPoint through = v[i];
        g_RotationPoint(mid, through, -QUORITH_PI / 2.0);
        CList<CTPoint, CTPoint> arc;
        g_Arc3ToLine(v[i], through, v[i + 1], tol, arc);
        for (POSITION pos = arc.GetHeadPosition(); pos;) {
            const CTPoint& p = arc.GetNext(pos);
            out.push_back(POINT{p.x, p.y});
        }
    }
    return out;
}

// Anti-aliased fill of the polygons (alternate rule, so inner ones are holes) at the alpha of the
// transparency, outlined in black.
void DrawSmooth(CDC* dc, const std::vector<std::vector<POINT>>& polys, COLORREF colour, int transparency)
{
    CGraphicsAA g(dc);
    if (!g.IsValid()) return;
    g.SetSmoothing(TRUE);
    CGraphicsPath path(ALTERNATE);
    for (const std::vector<POINT>& poly : polys)
        if (!poly.empty()) path.AddPolygon(poly.data(), (int)poly.size());
    // Transparency is a percentage: 20 gives alpha 255 - 51 = 204, and 100 gives 0, which leaves
    // just the black outline.
    const int alpha = 255 - g_FloatToInt(transparency / 100.0 * 255.0);
    g.FillPath(ColorRefToARGB(colour, alpha), path);
    g.DrawPath(ColorRefToARGB(0x000000, 255), 1.0, path);
}

// Outlines and fills the polygons as one path: the pen strokes each, the brush fills between them
// by the alternate rule.
void StrokeAndFill(CDC* dc, const std::vector<std::vector<POINT>>& polys)
{
    std::vector<POINT> pts;
    std::vector<int> counts;
    for (const auto& poly : polys) {
        // An empty polygon, such as a hole of radius 0, is left out because PolyPolygon needs at
        // least two points per polygon. The shape is then filled without a hole.
        if (poly.empty()) continue;
        pts.insert(pts.end(), poly.begin(), poly.end());
        counts.push_back((int)poly.size());
    }
    if (counts.empty()) return;
    const int oldMode = dc->SetPolyFillMode(ALTERNATE);
    dc->PolyPolygon(pts.data(), counts.data(), (int)counts.size());
    dc->SetPolyFillMode(oldMode);
}

// Step 7 of the sequin drawing: outline only, in the selection, sequin or not-yet-sewn colour.
void DrawSequinOutline(DRAW_PARA* dp, const std::vector<POINT>& outline, CPoint c, int hole, COLORREF colour,
                       int selected)
{
    CDC* dc = dp->pDC;
    // Selection wins. Otherwise the given colour is used, unless bCursorPassed is set and
    // bCursorStitch is not, which gives the run stitch colour.
    COLORREF penColour;
    if (selected)
        penColour = (COLORREF)g_clrSelected;
    else if (!dp->bCursorPassed || dp->bCursorStitch)
        penColour = colour;
    else
        penColour = (COLORREF)g_clrRunStitch;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, penColour);
    // Declared here and not in the branch that uses it: locals are destroyed in reverse order, so
    // sel goes before hatch and pen. A GDI object must not be deleted while it is selected into a
    // DC.
    CBrush hatch;
    CDcSelection sel(dc);
    sel.Pen(&pen);
    if (dp->bSequinOn) {
        sel.Hollow();
        dc->Polygon(outline.data(), (int)outline.size());
        dc->Ellipse(c.x - hole, c.y - hole, c.x + hole, c.y + hole);
    } else {
        // Outside a sequin section the sequin is hatched, so a missing sequin-on code shows.
        hatch.CreateHatchBrush(HS_DIAGCROSS, 0xFF00FF);
        sel.Brush(&hatch);
        StrokeAndFill(dc, {outline, CirclePolygon(c, hole)});
    }
}

void DrawColourChangeMark(DRAW_PARA* dp, CPoint p, int b)
{
    struct UV {
        int u, v;
    };
    static const UV first[] = {{10, 5}, {10, 8}, {11, 10}, {13, 10}, {14, 8}, {14, 5}};
    static const UV second[] = {{12, 10}, {12, 12}};
    static const UV third[] = {{13, 13}, {15, 13}, {16, 14}, {16, 16}, {15, 17}, {14, 17}, {13, 16}, {13, 12},
                               {11, 12}, {11, 17}, {10, 18}, {9, 18}, {8, 17}, {8, 15}, {9, 14}, {11, 14}};
    // Grid point (12, 11) falls on p. Using 22 - v flips the mark about that row and keeps it
    // upright in the y-up mapping: for b = 2 and p = (100, 100), grid point (12, 12) goes to y =
    // 102, or to 98 when mirrored.
    const int x0 = p.x - 12 * b, y0 = p.y - 11 * b;
    const bool mirrored = dp->bPrinting != 0;
    auto draw = [&](const UV* uv, int n) {
        std::vector<POINT> v;
        for (int i = 0; i < n; ++i) v.push_back(POINT{x0 + uv[i].u * b, y0 + (mirrored ? 22 - uv[i].v : uv[i].v) * b});
        dp->pDC->Polyline(v.data(), n);
    };
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, 0xFF00FF);
    CDcSelection sel(dp->pDC);
    sel.Pen(&pen);
    draw(first, 6);
    draw(second, 2);
    draw(third, 16);
}

}  // namespace

int g_GetStackedSequinEntries(int code, int entries[4])
{
    // Bits 0 to 3 of a mask stand for the entries 0 to 3. Code 48 picks mask 7 and gives entries
    // 2, 1, 0 with a count of 3; code 55 picks mask 15 and fills the whole array.
    static const int masks[11] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
    if (code < 45 || code > 55) return 0;
    const int mask = masks[code - 45];
    int n = 0;
    for (int bit = 3; bit >= 0; --bit)
        if (mask & (1 << bit)) entries[n++] = bit;
    return n;
}

void g_DrawStitchPoint(DRAW_PARA* dp, CStitchPos* stitch)
{
    const int c = dp->nNodeSize;
    CPoint p;
    if (!MapVisible(dp, stitch->x, stitch->y, c, c, p)) return;
    CDC* dc = dp->pDC;
    if (dp->bScaledNodes) {
        CDcSelection sel(dc);
        sel.Pen(stitch->bSelected ? &g_penStitchPtSel : &g_penStitchPt);
        dc->MoveTo(p.x - c, p.y);
        // LineTo leaves out its end point, so the + 1 makes both arms equal: c = 3 covers p.x - 3
        // to p.x + 3.
        dc->LineTo(p.x + c + 1, p.y);
        dc->MoveTo(p.x, p.y - c);
        dc->LineTo(p.x, p.y + c + 1);
        return;
    }
    // The right and bottom edges are not filled, so c = 3 gives a 5 x 5 square centred on p.
    const CRect r(p.x - c + 1, p.y - c + 1, p.x + c, p.y + c);
    dc->FillSolidRect(&r, (COLORREF)(stitch->bSelected ? g_clrStitchPtSel : g_clrStitchPt));
}

void g_DrawStitchFunctionMark(DRAW_PARA* dp, CTPoint pt)
{
    CPoint p;
    int b;
    if (dp->bPrinting) {
        p = g_DesignToDrawPointYUp(dp, pt.x, pt.y);
        b = g_RoundHalfEven(120.0 / dp->dScale);
    } else {
        p = g_DesignToDrawPoint(dp, pt.x, pt.y);
        b = g_RoundHalfEven(120.0 / 100.0 * dp->dScale);
    }
    // b is the pixel size of one grid step, standing for 120 design units until the limits apply.
    // Outside the y-up mapping dScale 2.5 gives 3, while 0.2 gives 0 and is raised to 1.
    DrawColourChangeMark(dp, p, std::clamp(b, 1, 4));
}

// selected has an effect only when filled is 0. A transparent sequin is blended only when
// detailed; in coarser views it is drawn opaque.
void g_DrawSequin(DRAW_PARA* dp, CSequinInfo* info, int x, int y, int selected, int filled)
{
    if (!info || info->m_nShape > 3) return;
    if (!dp->bPrinting && dp->dScale < kMinZoom) return;
    const HalfSize R = HalfOf(dp, info->m_nSize);
    const int h = HalfOf(dp, info->m_nHoleSize).pixels;
    CPoint c;
    if (!MapVisible(dp, x, y, R.pixels, R.design, c)) return;

    const std::vector<POINT> outline = SequinOutline(dp, info->m_nShape, c, R.pixels);
    if (outline.empty()) return;
    const COLORREF colour = dp->bShowSequinBack ? info->m_clrColor2 : info->m_clrColor;
    if (!filled) {
        DrawSequinOutline(dp, outline, c, h, colour, selected);
        return;
    }
    if (Detailed(dp) && info->m_nTransparency > 0) {
        DrawSmooth(dp->pDC, {outline, CirclePolygon(c, h)}, colour, info->m_nTransparency);
        return;
    }
    CBrush brush;
    brush.CreateSolidBrush(colour);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, 0x3F3F3F);
    CDcSelection sel(dp->pDC);
    sel.Pen(&pen);
    sel.Brush(&brush);
    StrokeAndFill(dp->pDC, {outline, CirclePolygon(c, h)});
}

void g_DrawSequinMark(DRAW_PARA* dp, const POINT* pt, COLORREF colour, int selected)
{
    if (!pt) return;
    if (!dp->bPrinting && dp->dScale < kMinZoom) return;
    // Sizes are in hundredths of a millimetre: a circle 3 mm across with a 1 mm hole, as there is
    // no sequin entry to take them from.
    const HalfSize R = HalfOf(dp, 300.0);
    const int h = HalfOf(dp, 100.0).pixels;
    CPoint c;
    if (!MapVisible(dp, pt->x, pt->y, R.pixels, R.design, c)) return;
    DrawSequinOutline(dp, CirclePolygon(c, R.pixels), c, h, colour, selected);
}

void g_DrawBead(DRAW_PARA* dp, CBeadInfo* info, CTPoint stitch, CTPoint next, int selected, int filled)
{
    if (!info) return;
    const double L = g_LengthToCoord(info->m_nLength / 100.0);
    const double W = g_LengthToCoord(info->m_nWidth / 100.0);
    const CRect span(std::min(stitch.x, next.x), std::min(stitch.y, next.y), std::max(stitch.x, next.x),
                     std::max(stitch.y, next.y));
    if (dp->bPrinting) {
        if (!drawgeom::IsRectInRect(span, dp->rcVisibleDesign)) return;
    } else {
        // The bead can reach beyond the two stitches, so their span is grown by its length and
        // width on each side before the test. As in MapVisible, the pixels are unscrolled.
        const int ix = (int)L, iy = (int)W;
        const RECT dev{ToDevice(dp, span.left - ix), ToDevice(dp, span.top - iy), ToDevice(dp, span.right + ix),
                       ToDevice(dp, span.bottom + iy)};
        if (dp->bPartial && !drawgeom::IsRectIntersect(dev, dp->rcClip, 1)) return;
        if (!dp->rcVisible.IsRectEmpty() && !drawgeom::IsRectIntersect(dev, dp->rcVisible, 1)) return;
        if (dp->dScale < kMinZoom) return;
    }
    // Two stitches on the same point give no direction to lay the bead along.
    if (stitch.x == next.x && stitch.y == next.y) return;

    // The bead's axis: centred on the stitch when it is longer than the bead, else from the stitch
    // on past the next stitch.
    CTPoint A, B;
    // D = 1000 and L = 600 put A at 200 and B at 800 along the line. D = 600 and L = 1000 put A on
    // the stitch and B 400 past the next one.
    const double D = g_DistOfTwoPoint(stitch, next);
    if (L < D) {
        g_GetLineInnerPoint(stitch, next, A, (D - L) / 2.0);
        g_GetLineInnerPoint(stitch, next, B, (D - L) / 2.0 + L);
    } else {
        A = stitch;
        g_GetLineExtendPoint(stitch, next, B, L - D);
    }
    CTPoint a2 = A, b2 = B;
    // The ends are moved outwards by half the width, then swung a quarter turn about A and B,
    // which leaves them half a width to either side of the axis.
    g_ExtrendLine(a2, b2, W / 2.0, W / 2.0);
    const double halfPi = 2.0 * std::asin(1.0) / 2.0;
    // a2 and b2 lie in opposite directions from the axis, so using the same signs at both ends
    // lists the corners around the rectangle and not crosswise.
    CTPoint corners[4] = {a2, a2, b2, b2};
    g_RotationPoint(A, corners[0], -halfPi);
    g_RotationPoint(A, corners[1], halfPi);
    g_RotationPoint(B, corners[2], -halfPi);
    g_RotationPoint(B, corners[3], halfPi);

    const bool detailed = Detailed(dp);
    CList<CTPoint, CTPoint> path;
    // Built in design units and mapped point by point afterwards, so one construction serves both
    // mappings.
    g_MakeRoundRectPath(corners, detailed ? 300.0 : 0.0, path);
    std::vector<POINT> poly;
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        const CTPoint& p = path.GetNext(pos);
        poly.push_back(MapPoint(dp, p.x, p.y));
    }
    if (poly.empty()) return;

    CDC* dc = dp->pDC;
    if (filled && detailed && info->m_nTransparency > 0) {
        DrawSmooth(dc, {poly}, info->m_clrColor, info->m_nTransparency);
        return;
    }
    if (filled) {
        CBrush brush;
        brush.CreateSolidBrush(info->m_clrColor);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, 0x3F3F3F);
        CDcSelection sel(dc);
        sel.Pen(&pen);
        sel.Brush(&brush);
        dc->Polygon(poly.data(), (int)poly.size());
        return;
    }
    COLORREF penColour = info->m_clrColor;
    // Unlike the sequin outline, this does not look at bCursorStitch: bCursorPassed alone changes
    // the colour.
    if (selected)
        penColour = (COLORREF)g_clrSelected;
    else if (dp->bCursorPassed)
        penColour = (COLORREF)g_clrRunStitch;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, penColour);
    CDcSelection sel(dc);
    sel.Pen(&pen);
    sel.Hollow();
    dc->Polygon(poly.data(), (int)poly.size());
}

namespace {

void DrawSequinsOfCode(DRAW_PARA* dp, const CStitchPos* s, CSequinInfo* table, int selected, int filled)
{
    // Codes 30 to 44 stand for the fifteen entries, 30 being entry 0. Callers have to test table
    // for null, since &table[1] of a null table would get past the null test in g_DrawSequin.
    const int code = s->nAttrCode;
    if (code >= 30 && code <= 44) {
        g_DrawSequin(dp, &table[code - 30], s->x, s->y, selected, filled);
        return;
    }
    int entries[4];
    const int n = g_GetStackedSequinEntries(code, entries);
    // Entries come highest first, so the lowest one is drawn last and lies on top.
    for (int i = 0; i < n; ++i) g_DrawSequin(dp, &table[entries[i]], s->x, s->y, selected, filled);
}

void DrawBeadOfCode(DRAW_PARA* dp, const CStitchPos* s, const POINT* next, CBeadInfo* table, int selected,
                    int filled)
{
    const int code = s->nAttrCode;
    // The next point gives the bead its direction, so without one no bead is drawn. Codes 70 to 84
    // stand for entries 0 to 14.
    if (code < 70 || code > 84 || !next || !table) return;
    g_DrawBead(dp, &table[code - 70], CTPoint(s->x, s->y), CTPoint(next->x, next->y), selected, filled);
}

}  // namespace

void g_DrawStitchMarks(DRAW_PARA* dp, CStitchPos* stitch, const POINT* next, CSequinInfo* sequins,
                       CBeadInfo* beads, int selected, int markOption)
{
    const CTPoint at(stitch->x, stitch->y);
    // Function code and attribute code are handled apart, so one stitch can show this mark
    // together with a sequin or a bead.
    if (stitch->nFuncCode == 8) g_DrawStitchFunctionMark(dp, at);
    const int code = stitch->nAttrCode;
    if (code >= 25 && code <= 27) {
        if (markOption) g_DrawStitchFunctionMark(dp, at);
    } else if (code >= 30 && code <= 55) {
        if (sequins) DrawSequinsOfCode(dp, stitch, sequins, selected, 0);
    } else {
        // Takes all remaining codes; DrawBeadOfCode itself turns away those that are not beads.
        DrawBeadOfCode(dp, stitch, next, beads, selected, 0);
    }
}

void g_DrawStitchSequins(DRAW_PARA* dp, CStitchPos* stitch, CSequinInfo* sequins, int filled)
{
    if (sequins) DrawSequinsOfCode(dp, stitch, sequins, 0, filled);
}

void g_DrawStitchBead(DRAW_PARA* dp, CStitchPos* stitch, const POINT* next, CBeadInfo* beads, int filled)
{
    DrawBeadOfCode(dp, stitch, next, beads, 0, filled);
}

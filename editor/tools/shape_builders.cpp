// The outline builders of the box-drawn shape tools: pure functions of the drag's two corners.
#include <cmath>
#include <cstdlib>

#include "quorith/arcbezier.h"
#include "quorith/arrows.h"
#include "quorith/crossings.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "tools/nrvtool.h"

namespace {

// Integer division drops the half, so Mid(1, 4) is 2. The sum a + b has to fit in an int.
int Mid(int a, int b) { return (a + b) / 2; }

void Corner(CList<CTPoint, CTPoint>& out, int x, int y) { out.AddTail(CTPoint(x, y)); }
void Control(CList<CTPoint, CTPoint>& out, int x, int y) { out.AddTail(CTPoint(x, y, TPOINT_CONTROL)); }

// Crossing of two segments; when they do not cross, at keeps what it held.
void CrossInto(CTPoint a1, CTPoint a2, CTPoint b1, CTPoint b2, CTPoint& at)
{
    CPoint x;
    if (g_GetCrossPtOfTwoLine(a1.ToCPoint(), a2.ToCPoint(), b1.ToCPoint(), b2.ToCPoint(), x)) {
        at.x = x.x;
        at.y = x.y;
    }
    // The flags are reset even without a crossing, so a point carried over from an earlier call
    // still comes out as an unselected corner.
    at.bSelect = 0;
    at.nType = TPOINT_CORNER;
}

}  // namespace

// Appends to out without clearing it. For x from 0 to 1600 the straight top edge runs from 400 to
// 1200 and the handles sit at 200 and 1400: a quarter of the side is rounded, with handles an
// eighth from the corner.
void CNrvTool::BuildRoundRect(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out)
{
    const int x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const int mx = Mid(x1, x2), q3x = Mid(mx, x2), e7x = Mid(x2, q3x), q1x = Mid(mx, x1), e1x = Mid(x1, q1x);
    const int my = Mid(y1, y2), q1y = Mid(y1, my), e1y = Mid(y1, q1y), q3y = Mid(my, y2), e7y = Mid(y2, q3y);
    // Each corner, control, control, corner run is one cubic curve, and two corners in a row make
    // a straight side. The closing side from the last point back to this one is the top edge.
    Corner(out, q3x, y1);
    Control(out, e7x, y1);
    Control(out, x2, e1y);
    Corner(out, x2, q1y);
    Corner(out, x2, q3y);
    Control(out, x2, e7y);
    Control(out, e7x, y2);
    Corner(out, q3x, y2);
    Corner(out, q1x, y2);
    Control(out, e1x, y2);
    Control(out, x1, e7y);
    Corner(out, x1, q3y);
    Corner(out, x1, q1y);
    Control(out, x1, e1y);
    Control(out, e1x, y1);
    Corner(out, q1x, y1);
}

// The tip is at p2's x, so a drag to the left turns the arrow round. In a box of 800 by 400 the
// shaft lies between y 100 and 300, the head starts at x 400 and the tip is (800, 200).
void CNrvTool::BuildArrow(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    const int x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const int mx = Mid(x1, x2), my = Mid(y1, y2), q1y = Mid(y1, my), q3y = Mid(my, y2);
    Corner(out, x1, q1y);
    Corner(out, mx, q1y);
    Corner(out, mx, y1);
    Corner(out, x2, my);
    Corner(out, mx, y2);
    Corner(out, mx, q3y);
    Corner(out, x1, q3y);
}

// The vertices lie on the ellipse inscribed in the box, first one at the top. Centre and radii
// ignore the drag direction, so the polygon is never flipped. Fewer than three sides leave out
// empty.
void CNrvTool::BuildRegularPolygon(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out, int n)
{
    out.RemoveAll();
    if (n < 3) return;
    const int cx = g_FloatToInt((p1.x + (double)p2.x) * 0.5), cy = g_FloatToInt((p1.y + (double)p2.y) * 0.5);
    const int rx = g_FloatToInt(std::abs((double)p1.x - p2.x) * 0.5);
    const int ry = g_FloatToInt(std::abs((double)p1.y - p2.y) * 0.5);
    for (int i = 0; i < n; ++i) {
        const double a = M_PI / 2 - i * 2 * M_PI / n;
        Corner(out, g_FloatToInt(std::cos(a) * rx + cx), g_FloatToInt(cy - std::sin(a) * ry));
    }
}

void CNrvTool::BuildFiveStar(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out)
{
    CList<CTPoint, CTPoint> poly;
    BuildRegularPolygon(p1, p2, poly, 5);
    CTPoint v[5];
    int i = 0;
    for (POSITION p = poly.GetHeadPosition(); p && i < 5;) v[i++] = poly.GetNext(p);
    // A flat box has no crossings: the inner points then stay at the box centre instead of
    // falling back to the design space's corner.
    CTPoint inner(g_FloatToInt((p1.x + (double)p2.x) * 0.5), g_FloatToInt((p1.y + (double)p2.y) * 0.5));
    for (int k = 0; k < 5; ++k) {
        // The inner point between v[k] and v[k + 1] is where two diagonals cross: for k = 0, v0 to
        // v2 and v1 to v4. A failed crossing reuses the inner point of the previous pass.
        CrossInto(v[k], v[(k + 2) % 5], v[(k + 1) % 5], v[(k + 4) % 5], inner);
        out.AddTail(v[k]);
        out.AddTail(inner);
    }
}

// Takes the top spike of a five-pointed star and mirrors its two inner points downwards; the other
// three tips are the middles of the box sides. In a box of 2000 by 2000 the right inner point is
// about (1225, 691) and its mirror (1225, 1309).
void CNrvTool::BuildFourStar(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out)
{
    const int L = std::min(p1.x, p2.x), R = std::max(p1.x, p2.x);
    const int T = std::min(p1.y, p2.y), B = std::max(p1.y, p2.y);
    const int mx = Mid(L, R), my = Mid(T, B);
    CList<CTPoint, CTPoint> poly;
    BuildRegularPolygon(CTPoint(L, T), CTPoint(R, B), poly, 5);
    CTPoint v[5];
    int i = 0;
    for (POSITION p = poly.GetHeadPosition(); p && i < 5;) v[i++] = poly.GetNext(p);
    CTPoint i0(g_FloatToInt((L + (double)R) * 0.5), g_FloatToInt((T + (double)B) * 0.5));
    CrossInto(v[0], v[2], v[1], v[4], i0);
    CTPoint i4 = i0;
    CrossInto(v[4], v[1], v[0], v[3], i4);
    // Mirrored across y = my directly: a flat box gives the mirror line no length.
    const CTPoint i0m(i0.x, 2 * my - i0.y), i4m(i4.x, 2 * my - i4.y);
    out.AddTail(v[0]);
    out.AddTail(i0);
    Corner(out, R, my);
    out.AddTail(i0m);
    Corner(out, mx, B);
    out.AddTail(i4m);
    Corner(out, L, my);
    out.AddTail(i4);
}

void CNrvTool::BuildHeartTemplate(CList<CTPoint, CTPoint>& out, RECT& box)
{
    // The fixed box: 10 mm square with its top-left corner at the design origin.
    const int left = 6000000, top = 6000000;
    auto at = [&](int dx, int dy, BYTE kind = TPOINT_CORNER) { return CTPoint(left + dx, top + dy, kind); };
    // Each row is an arc's start, a point on it and its end. They run from the notch over the
    // right lobe, down to the tip, up the left side and back over the left lobe, each starting
    // where the last one ended.
    CTPoint arcs[4][3] = {
        {at(5000, 1700), at(7500, 0), at(10000, 3000)},
        {at(10000, 3000), at(8000, 8000), at(5000, 10000, TPOINT_CORNER)},
        {at(5000, 10000), at(2000, 8000), at(0, 3000, TPOINT_SMOOTH)},
        {at(0, 3000), at(2500, 0), at(5000, 1700, TPOINT_SMOOTH)},
    };
    // The steps below count on seven points per arc: nodes at 0, 3 and 6 with handles between
    // them.
    CTPoint node[4][7];
    for (int a = 0; a < 4; ++a) {
        CList<CTPoint, CTPoint> l;
        g_ArcToTBeziers(arcs[a], l);
        int i = 0;
        for (POSITION p = l.GetHeadPosition(); p && i < 7;) node[a][i++] = l.GetNext(p);
    }
    // Gives a handle's mirror image beyond its node, at the same distance, so that the curve
    // passes through the node without a kink.
    auto reflect = [](CTPoint from, CTPoint through) {
        CTPoint r;
        g_GetLineExtendPoint(from, through, r, g_DistOfTwoPoint(from, through));
        r.nType = TPOINT_CONTROL;
        r.bSelect = 0;
        return r;
    };
    // The first arc's last handle and end node are left out: the mirrored first handle of the next
    // arc and the smooth join take their places.
    for (int i = 0; i < 5; ++i) out.AddTail(node[0][i]);
    out.AddTail(reflect(node[1][1], node[1][0]));
    CTPoint join = node[1][0];
    join.nType = TPOINT_SMOOTH;
    out.AddTail(join);
    for (int i = 1; i < 7; ++i) out.AddTail(node[1][i]);
    for (int i = 1; i < 7; ++i) out.AddTail(node[2][i]);
    CTPoint end = out.GetTail();
    end.nType = TPOINT_SMOOTH;
    out.SetAt(out.GetTailPosition(), end);
    out.AddTail(reflect(node[2][5], end));
    // The mirrored handle stands in for this arc's point 1, and point 6 is dropped because it is
    // the outline's first node. That leaves 24 points, eight cubic pieces of a closed curve.
    for (int i = 2; i < 6; ++i) out.AddTail(node[3][i]);
    box = g_GetListBoundRect(out);
}

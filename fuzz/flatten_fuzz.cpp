// The curve flatteners and curve builders (arcs as cubics too), any points and any tolerance.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "quorith/quorith.h"

namespace {

// Each input picks one case of the switch and runs its curve function once on freshly drawn
// points. The case number, the coordinate width and the tolerance are drawn before the switch, so
// they take their bytes in the same way whichever case runs, even one that ignores the tolerance.
// The results are thrown away: what is tested is that the call comes back without a crash or a
// sanitizer report.
CTPoint Point(FuzzedDataProvider& in, bool narrow) {
    const int x = fuzzsupport::Coord(in, narrow);
    const int y = fuzzsupport::Coord(in, narrow);
    return CTPoint(x, y, in.ConsumeIntegral<BYTE>() & 7);
}

// Any double, NaN and infinities included, or an ordinary tolerance.
double Tolerance(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return in.ConsumeFloatingPointInRange<double>(0.01, 100.0);
    uint64_t bits = in.ConsumeIntegral<uint64_t>();
    double d;
    // Copying the bytes is the defined way to read a bit pattern as a double; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The upper bound has to match the last case label: a case 14 would never run until the range
    // is raised with it.
    const int which = in.ConsumeIntegralInRange<int>(0, 13);
    const bool narrow = in.ConsumeBool();
    const double tol = Tolerance(in);
    CList<CTPoint, CTPoint> list, out;
    switch (which) {
    case 0: {
        // A braced list is evaluated from left to right, so the points take their bytes in a fixed
        // order. Only the coordinates are passed on here; the node kinds are dropped.
        const CTPoint p[4] = {Point(in, narrow), Point(in, narrow), Point(in, narrow), Point(in, narrow)};
        g_TBezierToLine(out, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
        break;
    }
    case 1: {
        const CTPoint p0 = Point(in, narrow), c = Point(in, narrow), p1 = Point(in, narrow);
        g_QBezierToLine(out, p0, c, p1, tol);
        break;
    }
    case 2:
        fuzzsupport::PointList(in, narrow, 500, list);
        g_QBezierToLine(list, out, tol);
        break;
    case 3:
        fuzzsupport::PointList(in, narrow, 500, list);
        g_SplineToLine(list, in.ConsumeBool(), tol, out);
        break;
    case 4:
        fuzzsupport::PointList(in, narrow, 500, list);
        if (in.ConsumeBool()) g_CurveToLine(list, out);
        else g_CurveToLineC(list, out);
        break;
    case 5: {
        // The output array has room for the four control points of a cubic, one more than the
        // quadratic has.
        CTPoint q[3] = {Point(in, narrow), Point(in, narrow), Point(in, narrow)}, c[4];
        g_QBezierToTBezier(q, c);
        break;
    }
    case 6:
        fuzzsupport::PointList(in, narrow, 500, list);
        g_QBezierToTBezier(list, out);
        break;
    case 7: {
        CTPoint pts[3] = {Point(in, narrow), Point(in, narrow), Point(in, narrow)};
        int n = 0;
        g_Arc3ToLine(pts, n, tol, out);
        break;
    }
    case 8: {
        const CTPoint c1 = Point(in, narrow), c2 = Point(in, narrow);
        // The range starts at -2, so that negative and zero turn counts are tried as well.
        const int turns = in.ConsumeIntegralInRange<int>(-2, 200);
        if (in.ConsumeBool()) g_SpiralToTBezier(c1, c2, turns, out);
        else g_SpiralToLine(c1, c2, turns, out);
        break;
    }
    case 9: {
        const CTPoint a = Point(in, narrow), b = Point(in, narrow);
        g_EllipseToTBezier(a.x, a.y, b.x, b.y, out);
        break;
    }
    case 10: {
        const CTPoint a = Point(in, narrow), b = Point(in, narrow);
        CTPoint q[4];
        g_ArcCurveToTBezier(a, b, q);
        break;
    }
    case 11: {
        const CTPoint a = Point(in, narrow), b = Point(in, narrow), c = Point(in, narrow);
        CPoint mid;
        g_GetArcMidPt(a.x, a.y, b.x, b.y, c.x, c.y, in.ConsumeIntegralInRange<int>(-1, 1), mid);
        break;
    }
    case 12: {
        CTPoint pts[3] = {Point(in, narrow), Point(in, narrow), Point(in, narrow)};
        g_ArcToTBezier(pts, out);
        break;
    }
    case 13: {
        CTPoint pts[3] = {Point(in, narrow), Point(in, narrow), Point(in, narrow)};
        g_ArcToTBeziers(pts, out);
        break;
    }
    }
    return 0;
}

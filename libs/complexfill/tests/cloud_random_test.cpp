// Seeded stars and rings with holes through the cloud fill at its defaults, every path style:
// finite needle points in the region, and the same stitches on every run and on every thread.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "star_shapes.h"

using plorwin_test::Outlines;
using plorwin_test::Polygon;

namespace {

// One test region: an outer contour and a single hole, in units of 0.001 mm. Sew hands them over
// with hole flags 0 and 1.
struct Shape {
    Polygon outer;
    Polygon hole;
};

// The cast cuts each coordinate towards zero, so a vertex can lie just under one unit off the
// circle in x and in y. The first point is not repeated at the end.
Polygon Circle(double cx, double cy, double r, int n) {
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        p.pts.emplace_back((int)(cx + r * std::cos(a)), (int)(cy + r * std::sin(a)));
    }
    return p;
}

// The fixed seed gives the same list on every run. All draws come from one generator in sequence,
// so an added or removed draw changes the shapes after it.
std::vector<Shape> Shapes(int count) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> size(25000.0, 60000.0);
    std::uniform_int_distribution<int> arms(4, 9);
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i) {
        const double r = size(rng);
        const double c = 80000.0;
        Shape s;
        if (i % 2 == 0) {
            s.outer = plorwin_test::Star(rng, c, c, r, 0.6 * r, arms(rng));
            // The hole's centre is about 0.07 r off the star's, so the hole reaches at most about
            // 0.32 r out, well under the 0.6 r given to Star.
            s.hole = Circle(c + 0.05 * r, c - 0.05 * r, 0.25 * r, 12 + i % 20);
        } else {
            s.outer = Circle(c, c, r, 24 + i % 40);
            // The hole's radius steps from 0.15 r to 0.45 r with i % 7: shape 7 gets 0.15 r, shape
            // 13 gets 0.45 r.
            s.hole = Circle(c, c, (0.15 + 0.3 * (i % 7) / 6.0) * r, 16 + i % 17);
        }
        shapes.push_back(s);
    }
    return shapes;
}

std::vector<CStitchPos> Sew(const Shape& s, int style) {
    Outlines lines;
    lines.AddTail(plorwin_test::Outline(s.outer, 0));
    lines.AddTail(plorwin_test::Outline(s.hole, 1));
    CStitchFillType fill;
    fill.m_nStitchType = 8;
    fill.m_Stippling.m_nCurveType = style;
    CStitchEffect effect;
    CStitchConnectType connect;
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    const CTPoint start = s.outer.pts.front();
    g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(1000, 0), splits, start, start, fill, effect, connect, out);
    std::vector<CStitchPos> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

// Compares count, order, position and stitch kind; codes and first or last flags are not looked
// at.
bool Same(const std::vector<CStitchPos>& a, const std::vector<CStitchPos>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].nStitchKind != b[i].nStitchKind) return false;
    return true;
}

}  // namespace

TEST(CloudRandom, StarsAndRingsStayInsideAndRepeat) {
    const std::vector<Shape> shapes = Shapes(1000);
    // One slot per shape and style at 4 * i + style, so shape 3 in style 2 is slot 14.
    std::vector<std::vector<CStitchPos>> first(shapes.size() * 4);
    size_t empty[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (int style = 0; style < 4; ++style) {
            const std::vector<CStitchPos>& got = first[4 * i + style] = Sew(shapes[i], style);
            empty[style] += got.empty();
            for (const CStitchPos& p : got) {
                // Style 2 may cross the hole and leave the outline by 3 mm, because its tree is
                // not clipped to the region; the others get 0.1 mm.
                const bool inside =
                    style == 2 ? Polygon::InRegion(p.x, p.y, shapes[i].outer, Polygon(), 3000.0)
                               : Polygon::InRegion(p.x, p.y, shapes[i].outer, shapes[i].hole, 100.0);
                if (!inside) {
                    ADD_FAILURE() << "shape " << i << " style " << style << " point " << p.x << "," << p.y;
                    break;
                }
            }
        }
    }
    // A ring too thin for the inset and a first row of points leaves nothing to fill; most
    // shapes are filled in every style.
    for (int style = 0; style < 4; ++style) EXPECT_LT(empty[style], shapes.size() / 4) << style;

    // The step is odd, so the sample alternates between stars and rings.
    for (size_t i = 0; i < shapes.size(); i += 7)
        for (int style = 0; style < 4; ++style)
            EXPECT_TRUE(Same(Sew(shapes[i], style), first[4 * i + style])) << i << " " << style;

    // Four threads at once, between them sewing every shape again.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes shapes t, t + 4, t + 8 and so on, and writes only mismatches[t];
            // first is only read, so no lock is needed.
            for (size_t i = t; i < shapes.size(); i += 4)
                for (int style = 0; style < 4; ++style)
                    if (!Same(Sew(shapes[i], style), first[4 * i + style])) ++mismatches[t];
        });
    // The counts may be read only after every join.
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << t;
}

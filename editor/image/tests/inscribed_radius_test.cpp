/*
 * Checks the inscribed-circle estimate on shapes whose answer is known from plain geometry. Point
 * helpers list an outline, `Line` turns it into a heap-allocated closed curve, and `Region` owns
 * the curves and asks for the radius. A second test feeds the same estimate with outlines traced
 * from a drawn bitmap, and the last one checks the underlying point and distance functions on
 * small polygons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QImage>

#include "image/inscribed_radius.h"
#include "image/picture_file.h"
#include "image/trace_regions.h"

namespace {

constexpr int O = 6000000;

// Points in the turn of traced outlines: outer outlines clockwise with y upwards, holes the other
// way; the helpers below list them counter-clockwise.
CComplexline* Line(const std::vector<std::pair<int, int>>& pts, BYTE hole)
{
    // The caller owns the result; the tests hand it to a `Region`, whose destructor deletes it.
    auto* l = new CComplexline;
    l->m_bClosed = 1;
    l->m_bHole = hole;
    if (hole) {
        for (const auto& [x, y] : pts) l->m_listPoint.AddTail(CTPoint(x, y, TPOINT_CORNER));
    } else {
        // The helpers list points counter-clockwise, so an outer outline is added back to front,
        // while a hole keeps the listed order.
        for (auto it = pts.rbegin(); it != pts.rend(); ++it) l->m_listPoint.AddTail(CTPoint(it->first, it->second, TPOINT_CORNER));
    }
    return l;
}

std::vector<std::pair<int, int>> Circle(double r, int n = 72)
{
    // The vertices lie on the circle, so the edges cut slightly inside it: with r = 1000 and 72
    // points the edge middles are about 999 from the centre.
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        pts.emplace_back((int)std::lround(O + r * std::cos(a)), (int)std::lround(O + r * std::sin(a)));
    }
    return pts;
}

std::vector<std::pair<int, int>> Box(int x0, int y0, int x1, int y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

struct Region {
    CTypedPtrList<CObList, CComplexline*> lines;
    ~Region()
    {
        while (!lines.IsEmpty()) delete lines.RemoveHead();
    }
    int Radius()
    {
        // Starting at -1 shows that the call wrote the result, since 0 is a valid answer for an
        // empty region.
        int r = -1;
        EXPECT_EQ(g_GetInscribedRadius(lines, &r), 1);
        return r;
    }
};

}  // namespace

TEST(InscribedRadius, EstimatesTheLargestCircleOfDisksStrokesAndRings)
{
    {
        Region disk;
        disk.lines.AddTail(Line(Circle(1000), 0));
        EXPECT_NEAR(disk.Radius(), 1000, 80);  // the simplified polygon lies inside the circle
    }
    for (int length : {6000, 60000}) {
        Region stroke;
        stroke.lines.AddTail(Line(Box(O, O, O + length, O + 3000), 0));
        EXPECT_NEAR(stroke.Radius(), 1500, 5) << length;
    }
    {
        // The band is 800 wide: about 400, not the hole's radius.
        Region ring;
        ring.lines.AddTail(Line(Circle(5000, 144), 0));
        ring.lines.AddTail(Line(Circle(4200, 144), 1));
        EXPECT_NEAR(ring.Radius(), 400, 50);
    }
    {
        // Repeated points (edges of no length) are passed over.
        Region dup;
        dup.lines.AddTail(Line({{O, O}, {O, O}, {O + 2000, O}, {O + 2000, O}, {O + 2000, O + 2000}, {O, O + 2000}}, 0));
        EXPECT_NEAR(dup.Radius(), 1000, 5);
    }
    {
        Region none;
        EXPECT_EQ(none.Radius(), 0);
        // An outline without points must give the same 0 as a region without outlines.
        none.lines.AddTail(Line({}, 0));
        EXPECT_EQ(none.Radius(), 0);
    }
}

TEST(InscribedRadius, TracedBarsGiveHalfTheirWidth)
{
    // 30 px is 3000 units wide: about 1500, whatever the length.
    for (int length : {60, 200}) {
        QImage img(length + 20, 50, QImage::Format_RGB32);
        img.fill(Qt::white);
        // Rows 10 to 39 are black, which makes the 30 px, with a white margin of 10 px on every
        // side.
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 10 + length; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
        fipWinImage f;
        ASSERT_TRUE(f.CopyFromImage(img));
        TracedRegionList regions;
        ASSERT_EQ(g_TraceColorRegions(f, RGB(0, 0, 0), regions), 1);
        ASSERT_EQ(regions.GetCount(), 1);
        int r = -1;
        g_GetInscribedRadius(*regions.GetHead(), &r);
        EXPECT_NEAR(r, 1500, 60) << length;
        g_FreeTracedRegions(regions);
    }
}

TEST(InscribedRadius, PointInPolygonAndDistanceToABorder)
{
    const DPolygon square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(g_IsPointInPolygon2({5, 5}, square));
    EXPECT_FALSE(g_IsPointInPolygon2({15, 5}, square));
    EXPECT_FALSE(g_IsPointInPolygon2({5, 5}, {}));
    const std::vector<DPolygon> holes = {{{4, 4}, {6, 4}, {6, 6}, {4, 6}}};
    EXPECT_FALSE(g_IsInsideRegion({5, 5}, square, holes));
    EXPECT_TRUE(g_IsInsideRegion({2, 2}, square, holes));
    EXPECT_DOUBLE_EQ(g_DistToPolygon({5, 3}, square), 3.0);
    // The hole's edge at y = 4 is 1 away and the square's edge at y = 0 is 3 away; the nearer
    // border counts.
    EXPECT_DOUBLE_EQ(g_DistToRegion({5, 3}, square, holes), 1.0);
    // Outside the square the nearest border point is the corner (10, 10), offset by 3 and 4, hence
    // 5.
    EXPECT_DOUBLE_EQ(g_DistToPolygon({13, 14}, square), 5.0);
    EXPECT_EQ(g_DistToPolygon({0, 0}, {}), std::numeric_limits<double>::max());
}

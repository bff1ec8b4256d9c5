/*
 * Follows contours from input units to a raster mask and back. NormalizeLineSet and
 * NormalizeLineSetWide resize a set in place and report the scale; records, frame, polygons and
 * mask are then built from the resized lines, in that order. RestoreLineSet undoes the resizing
 * and needs that same scale together with the bounds of the resized set. The remaining tests cover
 * refused sets and the mapping between points and pixels.
 */
#include "raster_frame.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ostrel;
using namespace test_shapes;

namespace {
// Wraps the new contour at once, so that the set it is pushed into owns it.
std::unique_ptr<CComplexline> Rect(int l, int t, int r, int b) { return std::unique_ptr<CComplexline>(NewRect(l, t, r, b)); }
}  // namespace

TEST(RasterFrame, FitRuleBringsSmallSetToHundredMillimetres) {
    for (int n : {1, 10}) {
        OwnedLines lines;
        lines.push_back(Rect(kOrigin, kOrigin, kOrigin + 3000, kOrigin + 1500));
        double scale = 0;
        ASSERT_TRUE(NormalizeLineSet(Raw(lines), n, scale));
        // The scale is the old size over the new: 3000 / 100000 = 0.03. The height follows as 1500
        // / 0.03 = 50000.
        EXPECT_DOUBLE_EQ(scale, 0.03) << n;
        const CRect w = GetLineSetBounds(Raw(lines));
        EXPECT_EQ(w.Width(), 100000) << n;
        EXPECT_EQ(w.Height(), 50000) << n;
        // Resizing keeps the centre of the set in place; 1 unit is left for rounding.
        EXPECT_NEAR((w.left + w.right) / 2.0, kOrigin + 1500, 1) << n;
        EXPECT_NEAR((w.top + w.bottom) / 2.0, kOrigin + 750, 1) << n;

        SunkenLines records = BuildSunkenLines(Raw(lines));
        RasterFrame frame;
        ASSERT_TRUE(MakeRasterFrame(records, frame));
        // A pixel is 100 units, so the width is 100000 / 100 = 1000 pixels and a margin of 4 on
        // both sides.
        EXPECT_EQ(frame.width, 1008);
        EXPECT_EQ(frame.height, 516);
        const cv::Mat mask = BuildStandardMask(BuildPolygons(records, frame), frame);
        EXPECT_EQ(mask.cols, 1008);
        EXPECT_EQ(mask.rows, 516);
        // The shape starts 4 pixels in; the margin stays 0.
        EXPECT_EQ(mask.at<uchar>(10, 10), 255);
        EXPECT_EQ(mask.at<uchar>(2, 2), 0);
        // at() takes the row first. The shape's 500 rows start at row 4, so row 510 is below it.
        EXPECT_EQ(mask.at<uchar>(510, 500), 0);
    }
}

TEST(RasterFrame, SizeRulesPickTheirScale) {
    struct Case {
        bool wide;
        int n;
        int width, height;
        double scale;
    };
    // Each scale is the longer side over the working size. With n = 10 that size is 1000000, so
    // 150000 gives 0.15; with n = 1 it is 100000, so 2500000 gives 25.
    const Case cases[] = {
        {false, 10, 150000, 1000, 0.15},              // fit: larger than 100 mm goes to n * 100 mm
        {false, 1, 2500000, 10, 25.0},                // fit: beyond n * 100 mm as well
        {true, 3, 2000, 2000, 2000.0 / 300000},       // wide: fits n * 100 mm
        {true, 3, 600000, 10, 0.6},                   // wide: beyond n * 100 mm goes to 1000 mm
        {true, 5, 3000000, 100, 3.0},                 // wide: beyond 1000 mm
        {false, 1, 1, 40000, 0.4},                    // a line of one x: width 1, no division by zero
    };
    for (const Case& c : cases) {
        OwnedLines lines;
        // A width of 1 stands for a vertical line of two points with the same x, not for a
        // rectangle.
        if (c.width == 1)
            lines.push_back(std::unique_ptr<CComplexline>(NewLine({{kOrigin, kOrigin}, {kOrigin, kOrigin + c.height}})));
        else
            lines.push_back(Rect(kOrigin, kOrigin, kOrigin + c.width, kOrigin + c.height));
        double scale = 0;
        ASSERT_TRUE(c.wide ? NormalizeLineSetWide(Raw(lines), c.n, scale) : NormalizeLineSet(Raw(lines), c.n, scale))
            << c.width;
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.width;
        const CRect w = GetLineSetBounds(Raw(lines));
        // Dividing the longer side by the scale gives the working size, within 2 units of
        // rounding.
        EXPECT_NEAR(std::max(w.Width(), w.Height()), std::max(c.width, c.height) / c.scale, 2) << c.width;
    }
}

TEST(RasterFrame, RestoreReturnsNormalisedLinesToTheirPlace) {
    for (bool wide : {false, true}) {
        std::unique_ptr<CComplexline> original(NewEllipse(kOrigin - 1234, kOrigin + 77, kOrigin + 4321, kOrigin + 2999));
        OwnedLines lines;
        // The copy is resized and restored, while the original stays as it was for the comparison.
        lines.push_back(CopyLine(*original, false));
        lines.push_back(Rect(kOrigin - 1000, kOrigin, kOrigin + 10, kOrigin + 500));
        double scale = 0;
        ASSERT_TRUE(wide ? NormalizeLineSetWide(Raw(lines), 3, scale) : NormalizeLineSet(Raw(lines), 10, scale));
        // The bounds must be taken after resizing and before restoring, since RestoreLineSet needs
        // them to find the way back.
        const CRect working = GetLineSetBounds(Raw(lines));
        RestoreLineSet(Raw(lines), scale, working);
        const auto want = Points(original->m_listPoint), got = Points(lines[0]->m_listPoint);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            // Coordinates are whole numbers and are rounded on the way, so 2 units of drift are
            // allowed; the point types must match exactly.
            EXPECT_NEAR(got[i].x, want[i].x, 2) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 2) << i;
            EXPECT_EQ(got[i].nType, want[i].nType);
        }
        // Restoring must also renew the stored bounds, not just the points.
        EXPECT_EQ(lines[0]->m_rcBound, FlatBounds(*lines[0]));
    }
}

TEST(RasterFrame, RefusedSetsStayUntouched) {
    // Starts at 1, so that the 0 checked below can only come from the refused call.
    double scale = 1;
    OwnedLines empty;
    EXPECT_FALSE(NormalizeLineSet(Raw(empty), 5, scale));
    EXPECT_EQ(scale, 0);
    OwnedLines noPoints;
    // A contour without points leaves the set with no size to scale by.
    noPoints.push_back(std::make_unique<CComplexline>());
    EXPECT_FALSE(NormalizeLineSetWide(Raw(noPoints), 5, scale));

    OwnedLines lines;
    lines.push_back(Rect(0, 0, 1000, 1000));
    EXPECT_FALSE(NormalizeLineSet(Raw(lines), 0, scale));
    // n = 200: the working size would be 20 m, far beyond the largest raster.
    lines.push_back(Rect(0, 0, 10000000, 1000));
    EXPECT_FALSE(NormalizeLineSet(Raw(lines), 200, scale));
    // The set was refused before any point was moved, so the last y is still 1000.
    EXPECT_EQ(lines[0]->m_listPoint.GetTail().y, 1000);

    CList<CTPoint, CTPoint> far;
    far.AddTail(CTPoint(0, 0));
    EXPECT_TRUE(PointsInRange(far));
    far.AddTail(CTPoint(2000000000, 0));
    EXPECT_FALSE(PointsInRange(far));
}

TEST(RasterFrame, PointBoundsAndPixelMapping) {
    CList<dPOINT, dPOINT> pts;
    EXPECT_EQ(GetDPointBounds(pts), CRect(0, 0, 0, 0));
    pts.AddTail(dPOINT(10.4, -3.5));
    // A single point would give an empty rectangle, so each side is widened by 1: 10 to 11 and -4
    // to -3.
    EXPECT_EQ(GetDPointBounds(pts), CRect(10, -4, 11, -3));  // -3.5 rounds away from zero
    pts.AddTail(dPOINT(7.6, 2.2));
    // With two points both sides have a length, so nothing is added: 7.6 and 10.4 give 8 and 10.
    EXPECT_EQ(GetDPointBounds(pts), CRect(8, -4, 10, 2));

    RasterFrame frame;
    // The frame's rectangle counts in pixels of 100 units, and its corner (100, 200) lands on
    // pixel (4, 4), inside the margin.
    frame.rcMM.SetRect(100, 200, 300, 400);
    EXPECT_EQ(PixelOfPoint(dPOINT(100.0, 200.4), frame), cv::Point(4, 4));
    const CTPoint back = PointOfPixel(4, 5, frame);
    // The way back takes off the margin: (4 - 4 + 100) * 100 = 10000 and (5 - 4 + 200) * 100 =
    // 20100.
    EXPECT_EQ(back.x, 10000);
    EXPECT_EQ(back.y, 20100);
}

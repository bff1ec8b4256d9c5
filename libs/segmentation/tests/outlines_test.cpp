/*
 * Checks two calls: g_GetOutlineOflistPoint, which appends the outline of a union of shapes to a
 * list, and g_GetCreateImageOfComplexline, which saves shapes as a picture. The outline tests look
 * at the number of contours, their hole flags and bounds, and at what was in the lists before. The
 * picture tests read the saved file back, or check that a refused save returns 0 and leaves an
 * existing file alone.
 */
#include "ostrel/outlines.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace test_shapes;
namespace fs = std::filesystem;

namespace {

// Takes the folder from NRV_TEST_OUTPUT, or the system's temporary folder if that is not set. A
// folder that already exists is no error, so every test can call this.
fs::path OutputDir() {
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    fs::path p = fs::path(dir ? dir : fs::temp_directory_path().string()) / "ostrel_outlines";
    fs::create_directories(p);
    return p;
}

// A file that cannot be opened gives an empty string, so the comparison with the expected text
// fails.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool HasControls(CComplexline& line) {
    for (const CTPoint& p : Points(line.m_listPoint))
        if (p.nType == TPOINT_CONTROL) return true;
    return false;
}

}  // namespace

TEST(Outline, OverlappingCirclesGiveOneGrownOuter) {
    for (int fit : {0, 1}) {
        Lines in, out;
        in.list.AddTail(NewCircle(kOrigin, kOrigin, 10000));
        // The centres are 12000 apart, less than the two radii of 10000 together, so the circles
        // overlap and give a single outline.
        in.list.AddTail(NewCircle(kOrigin + 12000, kOrigin, 10000));
        const auto before = Points(in.list.GetHead()->m_listPoint);
        // Already in the output list: it must stay first with its four points, so the count is 2
        // with the new outline.
        CComplexline* earlier = NewRect(0, 0, 5, 5);
        out.list.AddTail(earlier);

        g_GetOutlineOflistPoint(in.list, out.list, fit);
        ASSERT_EQ(out.list.GetCount(), 2) << fit;
        EXPECT_EQ(out.list.GetHead(), earlier);
        EXPECT_EQ(Points(earlier->m_listPoint).size(), 4u);
        CComplexline& o = *out.list.GetTail();
        EXPECT_EQ(o.m_bHole, 0);
        EXPECT_EQ(o.m_bClosed, 1);
        // Only the unfitted outline is held to having no control points; with fit set, nothing is
        // asked about them.
        if (!fit) {
            EXPECT_FALSE(HasControls(o));
        }
        // Grown by the 8-pixel pen: 4 pixels of a 5000-pixel raster over 32 mm is about 26 units.
        const CRect b = FlatBounds(o);
        // The raster pixel is 32000 / 5000 = 6.4 units, so the tolerance of 40 is about six
        // pixels.
        EXPECT_NEAR(b.left, kOrigin - 10026, 40) << fit;
        EXPECT_NEAR(b.right, kOrigin + 22026, 40) << fit;
        EXPECT_NEAR(b.top, kOrigin - 10026, 40) << fit;
        EXPECT_NEAR(b.bottom, kOrigin + 10026, 40) << fit;
        EXPECT_EQ(Points(in.list.GetHead()->m_listPoint).size(), before.size());
        EXPECT_EQ(in.list.GetHead()->m_listPoint.GetHead().x, before[0].x);
    }
}

TEST(Outline, HolesOnlyWhereTheUnionEnclosesBackground) {
    {
        // A ring given as outer and hole fills to a disc.
        Lines in, out;
        in.list.AddTail(NewCircle(kOrigin, kOrigin, 10000));
        in.list.AddTail(NewCircle(kOrigin, kOrigin, 5000, 1));
        g_GetOutlineOflistPoint(in.list, out.list, 1);
        ASSERT_EQ(out.list.GetCount(), 1);
        EXPECT_EQ(out.list.GetHead()->m_bHole, 0);
    }
    {
        // Four bars round a square leave it as a hole.
        Lines in, out;
        // The bars overlap at the corners, so the square from 5000 to 35000 is closed in on all
        // sides.
        in.list.AddTail(NewRect(0, 0, 40000, 5000));
        in.list.AddTail(NewRect(0, 35000, 40000, 40000));
        in.list.AddTail(NewRect(0, 0, 5000, 40000));
        in.list.AddTail(NewRect(35000, 0, 40000, 40000));
        g_GetOutlineOflistPoint(in.list, out.list, 0);
        ASSERT_EQ(out.list.GetCount(), 2);
        int holes = 0;
        // The flag is 0 or 1, so the sum counts the holes whichever contour comes first.
        for (CComplexline* l : out.Lines()) holes += l->m_bHole;
        EXPECT_EQ(holes, 1);
    }
}

TEST(Outline, NothingToOutlineAppendsNothing) {
    // One output list serves all three calls, so anything appended by any of them would show.
    Lines in, out;
    g_GetOutlineOflistPoint(in.list, out.list, 1);
    EXPECT_TRUE(out.list.IsEmpty());
    // A contour without points gives nothing to draw.
    in.list.AddTail(new CComplexline);
    g_GetOutlineOflistPoint(in.list, out.list, 1);
    EXPECT_TRUE(out.list.IsEmpty());
    // A width of 2000000000 units makes the call refuse the set.
    in.list.AddTail(NewRect(0, 0, 2000000000, 10));
    g_GetOutlineOflistPoint(in.list, out.list, 1);
    EXPECT_TRUE(out.list.IsEmpty());
}

TEST(Picture, RectangleWithHoleIsBlackOnWhiteAtFifthMillimetres) {
    // A folder of its own: tests running at the same time save into the shared output folder.
    const fs::path dir = OutputDir() / "rect_picture";
    fs::create_directories(dir);
    const fs::path file = dir / "rect.png";
    // Removes the picture of an earlier run, so that the checks below can only see the one saved
    // now.
    fs::remove(file);
    Lines in;
    in.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 10000, kOrigin + 5000));
    in.list.AddTail(NewRect(kOrigin + 2000, kOrigin + 2000, kOrigin + 4000, kOrigin + 3000, 1));
    EXPECT_EQ(g_GetCreateImageOfComplexline(in.list, CString::FromUtf8(file.string())), 1);
    const cv::Mat back = cv::imread(file.string(), cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(back.empty());
    // One pixel is 0.2 mm or 200 units: 10000 / 200 = 50 columns and 5000 / 200 = 25 rows, with no
    // margin.
    EXPECT_EQ(back.cols, 50);
    EXPECT_EQ(back.rows, 25);
    EXPECT_EQ(back.type(), CV_8UC1);
    EXPECT_EQ(back.at<uchar>(1, 1), 0);
    EXPECT_EQ(back.at<uchar>(23, 48), 0);
    // at() takes the row first. The hole covers columns 10 to 20 and rows 10 to 15, so row 12,
    // column 15 is inside.
    EXPECT_EQ(back.at<uchar>(12, 15), 255);  // inside the hole
    // A finished save must leave no file with .nrvsave in its name beside the picture.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".nrvsave"), std::string::npos);
}

TEST(Picture, FailedWritesReturnZeroAndKeepTheOldFile) {
    Lines in;
    in.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 10000, kOrigin + 5000));
    // The save must fail here and not create the folder.
    const fs::path missing = OutputDir() / "no such folder" / "p.png";
    EXPECT_EQ(g_GetCreateImageOfComplexline(in.list, CString::FromUtf8(missing.string())), 0);
    EXPECT_FALSE(fs::exists(missing));

    // A good old picture under a name whose type no encoder knows, and one without a type.
    for (const char* name : {"old.xyz", "old"}) {
        const fs::path old = OutputDir() / name;
        {
            // The stream closes at the end of this block, so the text is in the file before the
            // save tries the same name.
            std::ofstream f(old, std::ios::binary);
            f << "old picture";
        }
        EXPECT_EQ(g_GetCreateImageOfComplexline(in.list, CString::FromUtf8(old.string())), 0) << name;
        EXPECT_EQ(ReadAll(old), "old picture") << name;
    }

    // Two more refusals: no shapes with a good name, then good shapes with an empty name.
    Lines empty;
    EXPECT_EQ(g_GetCreateImageOfComplexline(empty.list, CString::FromUtf8((OutputDir() / "e.png").string())), 0);
    EXPECT_EQ(g_GetCreateImageOfComplexline(in.list, CString()), 0);
}

TEST(Picture, PathIsTakenAsUtf8) {
    // The check looks for the file under this same path, so a save that changed the encoding of
    // the name would fail.
    const fs::path file = OutputDir() / "图片 ü.png";
    fs::remove(file);
    Lines in;
    in.list.AddTail(NewRect(0, 0, 4000, 2000));
    EXPECT_EQ(g_GetCreateImageOfComplexline(in.list, CString::FromUtf8(file.string())), 1);
    EXPECT_TRUE(fs::exists(file));
}

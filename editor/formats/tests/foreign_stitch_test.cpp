#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

#include "formats/foreign_stitch.h"
#include "formats/tests/machine_test_support.h"
#include "model/nrvstyle.h"

using namespace machinetest;

namespace {

constexpr int O = DESIGN_ORIGIN;

CMdPointList Points(std::initializer_list<CMdPoint> pts)
{
    CMdPointList l;
    for (const CMdPoint& p : pts) l.AddTail(p);
    return l;
}

// Blocks of one horizontal line each, on rows 2 apart, each ended by a colour change.
CMdPointList Blocks(int changes)
{
    CMdPointList l;
    for (int i = 0; i <= changes; ++i) {
        l.AddTail(CMdPoint(0, 2 * i, MD_STITCH));
        l.AddTail(CMdPoint(10, 2 * i, i < changes ? MD_COLOR_CHANGE : MD_STITCH));
    }
    return l;
}

// The pen of each drawn row, top to bottom.
std::vector<COLORREF> RowColours(const CBitmap& bitmap)
{
    const QImage& img = *bitmap.GetImage();
    std::vector<COLORREF> v;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            const COLORREF r = RGB(qRed(c), qGreen(c), qBlue(c));
            if (r != RGB(192, 192, 192)) {
                v.push_back(r);
                break;
            }
        }
    return v;
}

}  // namespace

TEST(ForeignImport, FlagsNeedlesAndCentring)
{
    CStitchPosList out;
    ASSERT_EQ(g_ConvertForeignPoints(Points({{0, 0, MD_STITCH}, {1, 0, MD_JUMP}, {2, 0, MD_JUMP_TRIM},
                                             {2, 0, MD_COLOR_CHANGE}, {3, 1, MD_END}, {4, 1, 9}, {4, 1, MD_TRIM}}),
                                     out),
              1);
    const std::vector<CStitchPos> v = Vec(out);
    ASSERT_EQ(v.size(), 7u);
    // The end record sews nothing: it moves to its place.
    const int kinds[] = {1, 2, 2, 1, 2, 1, 2};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i].nStitchKind, kinds[i]) << i;
    // A trim is a jump that carries the design's trim code.
    EXPECT_EQ(v[6].nAttrCode, 25);
    EXPECT_EQ(v[5].nAttrCode, 0);
    EXPECT_EQ(v[3].nFuncCode, 8);
    EXPECT_EQ(v[3].nNeedle, 1);
    EXPECT_EQ(v[4].nNeedle, 0);
    // 0..400 by 0..100 units, centred: the halves of 400 and 100, each taken down to a whole
    // 0.1 mm step so that the stitches stay on the file's grid.
    EXPECT_EQ(v[0].x, O - 200);
    EXPECT_EQ(v[5].x, O + 200);
    EXPECT_EQ(v[0].y, O);
    EXPECT_EQ(v[5].y, O + 100);
    // 21 colour blocks: the changes carry 1 to 19, then 0.
    CStitchPosList blocks;
    ASSERT_EQ(g_ConvertForeignPoints(Blocks(20), blocks), 1);
    std::vector<int> needles;
    for (const CStitchPos& s : Vec(blocks))
        if (s.nFuncCode == 8) needles.push_back(s.nNeedle);
    ASSERT_EQ(needles.size(), 20u);
    EXPECT_EQ(needles[0], 1);
    EXPECT_EQ(needles[18], 19);
    EXPECT_EQ(needles[19], 0);
}

// An end record where the last stitch already is (TAP, HUS and VIP write one there) is neither a
// stitch nor a move: the design ends with its last stitch.
TEST(ForeignImport, EndRecordWhereTheNeedleIsAddsNothing)
{
    CStitchPosList out;
    ASSERT_EQ(g_ConvertForeignPoints(Points({{0, 0, MD_STITCH}, {10, 0, MD_STITCH}, {10, 0, MD_END}}), out), 1);
    EXPECT_EQ(Vec(out), (std::vector<CStitchPos>{S(O - 500, O), S(O + 500, O)}));
}

TEST(ForeignImport, OnePointAndRefusals)
{
    CStitchPosList out;
    ASSERT_EQ(g_ConvertForeignPoints(Points({{-3.4, 7.6, 0}, {-3.4, 7.6, 0}}), out), 1);
    for (const CStitchPos& s : Vec(out)) EXPECT_EQ(s, S(O, O));
    out.RemoveAll();
    out.AddTail(S(1, 2));
    EXPECT_EQ(g_ConvertForeignPoints(CMdPointList(), out), 0);
    // Wider than 1,000,000,000 units: refused, nothing added.
    EXPECT_EQ(g_ConvertForeignPoints(Points({{0, 0, 0}, {10000000.01, 0, 0}}), out), 0);
    EXPECT_EQ(out.GetCount(), 1);
    EXPECT_EQ(g_ConvertForeignPoints(Points({{-5000000, 0, 0}, {5000000, 3e6, 0}}), out), 1);
    EXPECT_EQ(out.GetTail(), S(O + 500000000, O + 150000000));
}

TEST(ForeignPreview, PensAndCounts)
{
    CDC dc;
    int colours = -1, stitches = -1;
    // 25 colour changes with the pen table: blocks 21 and on start at entry 0 again.
    std::unique_ptr<CBitmap> b(g_DrawForeignPreview(Blocks(25), nullptr, &dc, CRect(0, 0, 60, 80), &colours, &stitches));
    ASSERT_TRUE(b);
    // One colour, and one more per colour change: 25 changes give 26.
    EXPECT_EQ(colours, 26);
    EXPECT_EQ(stitches, 52);
    EXPECT_EQ(b->GetImage()->size(), QSize(60, 80));
    std::vector<COLORREF> want;
    for (int i = 0; i < 26; ++i) want.push_back(PREVIEW_PEN_TABLE[i % 20]);
    EXPECT_EQ(RowColours(*b), want);

    // With file colours: in turn, from the first again when the blocks outnumber them.
    CMdColorList file;
    file.AddTail(RGB(10, 20, 30));
    file.AddTail(RGB(40, 50, 60));
    file.AddTail(RGB(70, 80, 90));
    b.reset(g_DrawForeignPreview(Blocks(4), &file, &dc, CRect(0, 0, 60, 80), &colours, &stitches));
    ASSERT_TRUE(b);
    // The file's own colours are counted.
    EXPECT_EQ(colours, 3);
    EXPECT_EQ(RowColours(*b), (std::vector<COLORREF>{RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90),
                                                     RGB(10, 20, 30), RGB(40, 50, 60)}));

    for (int i = 0; i < 13; ++i) file.AddTail(RGB(i, i, i));
    b.reset(g_DrawForeignPreview(Blocks(1), &file, &dc, CRect(0, 0, 60, 80), &colours, &stitches));
    ASSERT_TRUE(b);
    EXPECT_EQ(colours, 16);

    // No file colours: drawn with the pen table, as the file opens all the same.
    CMdColorList none;
    b.reset(g_DrawForeignPreview(Blocks(1), &none, &dc, CRect(0, 0, 60, 80), &colours, &stitches));
    ASSERT_TRUE(b);
    EXPECT_EQ(RowColours(*b), (std::vector<COLORREF>{PREVIEW_PEN_TABLE[0], PREVIEW_PEN_TABLE[1]}));
    EXPECT_EQ(colours, 2);

    // No points: no bitmap, counts untouched.
    colours = stitches = -1;
    EXPECT_EQ(g_DrawForeignPreview(CMdPointList(), nullptr, &dc, CRect(0, 0, 60, 80), &colours, &stitches), nullptr);
    EXPECT_EQ(colours, -1);
    EXPECT_EQ(stitches, -1);
}

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/image.h"

namespace {

using Pts = CList<CTPoint, CTPoint>;

// A one-colour picture whose bounds are (0, 0)-(w, h); at 96 dpi 200 pixels cover them all.
struct Photo {
    CNrvStyle style;
    CBitmap bitmap;
    std::unique_ptr<CNrvPImage> obj;
    Photo(QRgb colour, int w, int h)
    {
        QImage img(200, 200, QImage::Format_ARGB32);
        img.fill(colour);
        bitmap.CreateFromImage(img);
        obj = std::make_unique<CNrvPImage>(&style, (HBITMAP)bitmap);
        Pts& o = obj->GetOutline();
        o.RemoveAll();
        o.AddTail(CTPoint(0, 0));
        o.AddTail(CTPoint(w, 0));
        o.AddTail(CTPoint(w, h));
        o.AddTail(CTPoint(0, h));
        obj->RecalcBounds();
    }
    void Cut(std::initializer_list<CTPoint> pts)
    {
        Pts l;
        for (const CTPoint& p : pts) l.AddTail(p);
        obj->SetCutOutline(l);
        obj->SetCutEnabled(1);
    }
};

// The four paths, yellow, magenta, cyan, black.
std::vector<std::vector<CTPoint>> Paths(CNrvPImage& obj, int a)
{
    CObList out;
    obj.MakePhotoStitchLines(a, out);
    std::vector<std::vector<CTPoint>> paths;
    while (!out.IsEmpty()) {
        auto* line = static_cast<CComplexline*>(out.RemoveHead());
        EXPECT_EQ(line->m_bClosed, 0);
        paths.emplace_back();
        for (POSITION p = line->m_listPoint.GetHeadPosition(); p;) paths.back().push_back(line->m_listPoint.GetNext(p));
        delete line;
    }
    return paths;
}

enum { Y, M, C, K };

}  // namespace

TEST(PhotoStitch, WhitePictureGivesPlainRowsTheFirstAlongTheBottom)
{
    Photo p(qRgb(255, 255, 255), 10000, 10000);
    p.obj->SetCutEnabled(0);
    const auto paths = Paths(*p.obj, 1000);
    ASSERT_EQ(paths.size(), 4u);
    // 11 rows of 11 points: plain running stitches, joined at the edges.
    ASSERT_EQ(paths[Y].size(), 121u);
    ASSERT_EQ(paths[M].size(), 121u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(paths[Y][i], CTPoint(i * 1000, 10000));  // left to right along the bottom edge
        EXPECT_EQ(paths[Y][11 + i], CTPoint(10000 - i * 1000, 9000));  // and back
        EXPECT_EQ(paths[M][i], CTPoint(0, 10000 - i * 1000));  // up the left edge
    }
    EXPECT_EQ(paths[Y].back(), CTPoint(10000, 0));
    for (int ink : {Y, M, C, K})
        for (size_t i = 1; i < paths[ink].size(); ++i) {
            const CTPoint &a = paths[ink][i - 1], &b = paths[ink][i];
            EXPECT_EQ(b.nType, 0);
            // Along the ink's rows or from one row to the next: never a zigzag.
            const bool straight = a.x == b.x || a.y == b.y;
            if (ink == Y || ink == M) EXPECT_TRUE(straight) << ink << " " << i;
            else EXPECT_TRUE(straight || std::abs(std::abs(b.x - a.x) - std::abs(b.y - a.y)) <= 4) << ink << " " << i;
        }
    // Cyan and black start with their lowest turned corner alone: bottom right and bottom left.
    EXPECT_NEAR(paths[C][0].x, 10000, 2);
    EXPECT_NEAR(paths[C][0].y, 10000, 2);
    EXPECT_NEAR(paths[K][0].x, 0, 2);
    EXPECT_NEAR(paths[K][0].y, 10000, 2);
}

TEST(PhotoStitch, InkLevelsChooseTheCellPatterns)
{
    std::vector<size_t> white;
    {
        Photo p(qRgb(255, 255, 255), 10000, 10000);
        for (const auto& path : Paths(*p.obj, 1000)) white.push_back(path.size());
    }
    struct Case {
        const char* name;
        QRgb colour;
        int plainLightBlack;
        int moreInk;  // the ink whose path grows; -1 none
    };
    const Case cases[] = {
        {"yellow 8", qRgb(255, 255, 0), 0, Y},
        {"black 8", qRgb(0, 0, 0), 0, K},
        {"cyan 2 is plain", qRgb(178, 255, 255), 0, -1},
        {"black 1", qRgb(216, 216, 216), 0, K},
        {"black 1 plain", qRgb(216, 216, 216), 1, -1},
    };
    for (const Case& c : cases) {
        Photo p(c.colour, 10000, 10000);
        p.obj->SetPlainLightBlack(c.plainLightBlack);
        const auto paths = Paths(*p.obj, 1000);
        for (int ink : {Y, M, C, K}) {
            if (ink == c.moreInk) EXPECT_GT(paths[ink].size(), white[ink]) << c.name;
            else EXPECT_EQ(paths[ink].size(), white[ink]) << c.name;
        }
    }
    // Level 8 yellow: pattern F (six stitches) in the 8 inner cells of each of the 10 upper rows.
    Photo p(qRgb(255, 255, 0), 10000, 10000);
    const auto paths = Paths(*p.obj, 1000);
    EXPECT_EQ(paths[Y].size(), 11u + 10u * (2 + 8 * 6 + 1));
    // The first inner cell of row 1 (right to left): P0, m12, m30, P2, m01, P3, P1.
    const std::vector<CTPoint> cell(paths[Y].begin() + 12, paths[Y].begin() + 19);
    const std::vector<CTPoint> want = {CTPoint(9000, 9000), CTPoint(8000, 9500), CTPoint(9000, 9500),
                                       CTPoint(8000, 10000), CTPoint(8500, 9000), CTPoint(9000, 10000),
                                       CTPoint(8000, 9000)};
    EXPECT_EQ(cell, want);
}

TEST(PhotoStitch, GapsOutsideTheCutRegionGetMarkedPoints)
{
    // A comb of three teeth: the row at y 5 000 crosses it six times, with gaps of 2 500 and 6 000.
    Photo p(qRgb(255, 255, 255), 20000, 10000);
    p.Cut({CTPoint(1000, 1000), CTPoint(5000, 1000), CTPoint(5000, 8000), CTPoint(7500, 8000), CTPoint(7500, 1000),
           CTPoint(12000, 1000), CTPoint(12000, 8000), CTPoint(18000, 8000), CTPoint(18000, 1000),
           CTPoint(19500, 1000), CTPoint(19500, 9000), CTPoint(1000, 9000)});
    const auto paths = Paths(*p.obj, 1000);
    // Every row through the teeth: 4 points across the narrow gap, 6 across the wide one, the
    // last of them where the next inside piece starts.
    for (int row = 2000; row <= 7000; row += 1000) {
        int narrow = 0, wide = 0;
        for (const CTPoint& pt : paths[Y]) {
            if (pt.nType != 9 || pt.y != row) continue;
            if (pt.x >= 5000 && pt.x <= 7500) ++narrow;
            else if (pt.x >= 12000 && pt.x <= 18000) ++wide;
            else ADD_FAILURE() << "marked point inside at " << pt.x << "," << pt.y;
        }
        EXPECT_EQ(narrow, 4) << row;
        EXPECT_EQ(wide, 6) << row;
    }
    // Nothing outside the region: the row at y 0 misses it.
    for (const CTPoint& pt : paths[Y]) EXPECT_GT(pt.y, 0);
}

TEST(PhotoStitch, LongJoinsBetweenRowsAreSplitUpToTheMachineMaximum)
{
    // An L whose foot steps in by 5 000 between the rows at y 8 000 and y 7 000.
    Photo p(qRgb(255, 255, 255), 20000, 10000);
    p.Cut({CTPoint(1000, 500), CTPoint(3000, 500), CTPoint(3000, 6500), CTPoint(14000, 6500), CTPoint(14000, 7500),
           CTPoint(19000, 7500), CTPoint(19000, 9500), CTPoint(1000, 9500)});
    // The machine maximum bounds the split joins as a number of design units: the default 1210
    // leaves the 5 099-unit join whole, 6 000 splits it into four.
    struct Case {
        int machineMax;
        int joins;
    };
    for (const Case& c : {Case{1210, 0}, Case{5000, 0}, Case{6000, 3}}) {
        p.style.m_nMachMaxStitch = c.machineMax;
        const auto paths = Paths(*p.obj, 1000);
        const auto& y = paths[Y];
        size_t i = 0;
        while (i < y.size() && !(y[i].x == 19000 && y[i].y == 8000)) ++i;
        ASSERT_LT(i + c.joins + 1, y.size()) << c.machineMax;
        for (int k = 1; k <= c.joins; ++k) {
            EXPECT_NEAR(y[i + k].x, 19000 - k * 1250, 2) << c.machineMax;
            EXPECT_NEAR(y[i + k].y, 8000 - k * 250, 2) << c.machineMax;
        }
        EXPECT_EQ(y[i + c.joins + 1], CTPoint(14000, 7000)) << c.machineMax;
    }
}

TEST(PhotoStitch, SpacingLargerThanThePictureOrNotPositive)
{
    Photo p(qRgb(0, 0, 0), 600, 800);
    p.obj->SetCutEnabled(0);
    CObList none;
    p.obj->MakePhotoStitchLines(0, none);
    EXPECT_TRUE(none.IsEmpty());
    // Two edge rows, each one straight stitch.
    const auto paths = Paths(*p.obj, 1000);
    ASSERT_EQ(paths.size(), 4u);
    const std::vector<CTPoint> yellow = {CTPoint(0, 800), CTPoint(600, 800), CTPoint(600, 0), CTPoint(0, 0)};
    EXPECT_EQ(paths[Y], yellow);
    for (int ink : {M, C, K}) EXPECT_FALSE(paths[ink].empty()) << ink;
}

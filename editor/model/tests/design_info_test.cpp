/*
 * Feeds hand-made stitches to GetDesignStatistics and checks the counts, colours, thread lengths
 * and extents it returns. OneObject gives a style a single object with the listed stitches and
 * recounts the design, so the expected figures follow from the list alone. One table covers the
 * function and attribute codes, and a separate test covers the lengths and extents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formats/preview/design_head.h"
#include "model/tests/style_test_support.h"

namespace {

using namespace modeltest;

// Position relative to O, then the codes in the order used by the tables: {0, 0, 8, 0, 1, 5} is
// function 8, attribute 0, kind 1 and needle 5. Left-out codes keep the defaults.
struct St {
    int x, y;
    int func = 0, attr = 0, kind = 1, needle = 0;
};

// One stitched object holding exactly these stitches; its links carry none.
void OneObject(CNrvStyle& s, const std::vector<St>& stitches)
{
    KeptRun* o = Append(s, Row(1));
    o->RemoveAllStitches();
    for (const St& t : stitches) {
        CStitchPos p(O + t.x, O + t.y);
        p.nFuncCode = (BYTE)t.func;
        p.nAttrCode = (BYTE)t.attr;
        p.nStitchKind = (BYTE)t.kind;
        p.nNeedle = (BYTE)t.needle;
        o->GetStitch()->m_listStitch.AddTail(p);
    }
    // Link stitches must go before the recount, otherwise they would add to the stitch total,
    // which Cases compares with the length of its list.
    ClearLinkStitches(s);
    s.CountAllStitches();
}

TEST(DesignStatistics, EmptyDesignCountsOnlyObjects)
{
    CNrvStyle s;
    s.m_listObject.AddTail(new KeptRun(&s, {}, 26, PRIM_KIND_VECTOR));
    CDesignInfo info;
    CList<int, int> colours;
    s.GetDesignStatistics(info, colours);
    EXPECT_EQ(info.m_nObjects, 1);
    EXPECT_EQ(info.m_nStitches, 0);
    // An empty design reports 0 here. A design whose stitches all lie on one point reports 12100
    // instead, as the trim code case below shows.
    EXPECT_EQ(info.m_nMinStitch, 0);
    EXPECT_EQ(info.m_nJumpLength, 0);
    EXPECT_EQ(info.m_nStops, 0);
    EXPECT_TRUE(colours.IsEmpty());
    EXPECT_EQ(info.m_strMachine, CString(L"Tajima"));
}

TEST(DesignStatistics, Cases)
{
    // colours counts distinct colours while colourList has an entry for each change, repeats
    // included: {0, 5, 5} goes with a count of 2. In these rows stops equals the colour changes
    // plus the function 15 stitches plus one, so the last row gives 0 + 2 + 1 = 3. A zero-length
    // step does not lower the minimum: the first row moves 1000 and then 0, and both extremes are
    // 1000.
    struct Case {
        const char* what;
        std::vector<St> stitches;
        int colourChanges, colours, stops, trims;
        int seq[4];
        int maxStitch, minStitch;
        std::vector<int> colourList;
    } cases[] = {
        {"one colour", {{0, 0}, {1000, 0}, {1000, 0}}, 0, 1, 1, 0, {0, 0, 0, 0}, 1000, 1000, {0}},
        {"a colour twice", {{0, 0}, {0, 0, 8, 0, 1, 5}, {10, 0}, {10, 0, 8, 0, 1, 5}}, 2, 2, 3, 2, {0, 0, 0, 0}, 10, 10,
         {0, 5, 5}},
        {"colour change with a trim code", {{0, 0}, {0, 0, 8, 25, 1, 3}, {0, 0, 8, 23, 1, 4}}, 2, 3, 3, 1,
         {0, 0, 0, 0}, 0, 12100, {0, 3, 4}},
        {"code 55 outside sequins", {{0, 0, 0, 55}, {3, 4, 0, 55}}, 0, 1, 1, 0, {0, 0, 0, 0}, 5, 5, {0}},
        {"code 55 inside sequins", {{0, 0, 9, 55}, {3, 4, 0, 55}, {6, 8, 10, 55}, {9, 12, 0, 55}}, 0, 1, 1, 0,
         {2, 2, 2, 2}, 5, 5, {0}},
        {"jumps among sequins feed A", {{0, 0, 11}, {3, 4, 0, 31, 2}, {6, 8, 12, 0, 5}}, 0, 1, 1, 0, {1, 1, 0, 0}, 5,
         5, {0}},
        {"stops", {{0, 0, 15}, {1, 0, 15, 26}}, 0, 1, 3, 1, {0, 0, 0, 0}, 1, 1, {0}},
    };
    for (const Case& c : cases) {
        CNrvStyle s;
        OneObject(s, c.stitches);
        CDesignInfo info;
        CList<int, int> colours;
        s.GetDesignStatistics(info, colours);
        EXPECT_EQ(info.m_nStitches, (int)c.stitches.size()) << c.what;
        EXPECT_EQ(info.m_nColorChanges, c.colourChanges) << c.what;
        EXPECT_EQ(info.m_nColors, c.colours) << c.what;
        EXPECT_EQ(info.m_nStops, c.stops) << c.what;
        EXPECT_EQ(info.m_nTrims, c.trims) << c.what;
        EXPECT_EQ(info.m_nSequinA, c.seq[0]) << c.what;
        EXPECT_EQ(info.m_nSequinB, c.seq[1]) << c.what;
        EXPECT_EQ(info.m_nSequinC, c.seq[2]) << c.what;
        EXPECT_EQ(info.m_nSequinD, c.seq[3]) << c.what;
        EXPECT_EQ(info.m_nMaxStitch, c.maxStitch) << c.what;
        EXPECT_EQ(info.m_nMinStitch, c.minStitch) << c.what;
        EXPECT_EQ(info.m_nJumpLength, 7000) << c.what;
        std::vector<int> list;
        for (POSITION p = colours.GetHeadPosition(); p;) list.push_back(colours.GetNext(p));
        EXPECT_EQ(list, c.colourList) << c.what;
    }
}

TEST(DesignStatistics, ThreadAndExtents)
{
    CNrvStyle s;
    // 1000 units: 1.0 of bobbin, 1.0 + 2 x thickness / 100 of top thread; every stitch adds the thickness term.
    OneObject(s, {{0, 0}, {1000, 0}, {1000, -300}, {-200, 500}});
    CDesignInfo info;
    CList<int, int> colours;
    s.GetDesignStatistics(info, colours);
    // The three moves are 1000, 300 and (1200, 800) units long, divided by 1000. The last one
    // measures 1442.2, which the maximum stitch below truncates to 1442.
    const double d = 1.0 + 0.3 + std::hypot(1.2, 0.8);
    EXPECT_NEAR(info.m_dTotalBobbin, d, 1e-9);
    EXPECT_NEAR(info.m_dTotalThread, d + 4 * 2.0, 1e-9);
    // Extents are distances from the origin, so x = -200 gives a left of 200 and the width is 200
    // + 1000. The end point keeps its sign in X but has Y flipped: 500 becomes -500.
    EXPECT_EQ(info.m_nLeft, 200);
    EXPECT_EQ(info.m_nRight, 1000);
    EXPECT_EQ(info.m_nTop, 300);
    EXPECT_EQ(info.m_nBottom, 500);
    EXPECT_EQ(info.m_nWidth, 1200);
    EXPECT_EQ(info.m_nHeight, 800);
    EXPECT_EQ(info.m_nEndX, -200);
    EXPECT_EQ(info.m_nEndY, -500);
    EXPECT_EQ(info.m_nMinStitch, 300);
    EXPECT_EQ(info.m_nMaxStitch, 1442);

    // The percentage scales the length part of both threads but not the thickness term. Halving
    // the thickness to 50 brings that term from 2.0 to 1.0 for each of the four stitches.
    s.m_nThreadPercent = 200;
    s.m_nFabricThickness = 50;
    CDesignInfo twice;
    s.GetDesignStatistics(twice, colours);
    EXPECT_NEAR(twice.m_dTotalBobbin, 2 * d, 1e-9);
    EXPECT_NEAR(twice.m_dTotalThread, 2 * d + 4 * 1.0, 1e-9);
}

}  // namespace

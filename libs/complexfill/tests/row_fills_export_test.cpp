// Satin, zigzag and E-stitch through the export: needle points inside the region and out of its
// hole, rows at the asked spacing, with and without underlay; and seeded random stars and rings
// over their settings and underlay slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "star_shapes.h"

using plorwin_test::Outlines;
using plorwin_test::Polygon;

namespace {

struct Call {
    CStitchFillType fill;
    CStitchEffect effect;
    CStitchConnectType connect;

    // The other fill types' spacings are set apart, so that a fill reading the wrong one shows.
    explicit Call(int type, int spacing) {
        fill.m_nStitchType = type;
        fill.m_Satin.m_nSpacing = type == 1 ? spacing : 3 * spacing;
        fill.m_Sawtooth.m_nSpacing = type == 2 ? spacing : 3 * spacing;
        fill.m_EChar.m_nSpacing = type == 4 ? spacing : 3 * spacing;
    }
    void Underlay(int slot, int type) {
        CEffectUnderlayLayer& l = effect.m_Underlay.m_Layer[slot];
        l.m_bUse = 1;
        l.m_nType = type;
    }
    std::vector<CStitchPos> Run(const Polygon& outer, const Polygon& hole, CTPoint d1, CTPoint start, CTPoint end,
                                int* result = nullptr) {
        Outlines lines;
        lines.AddTail(plorwin_test::Outline(outer, 0));
        lines.AddTail(plorwin_test::Outline(hole, 1));
        CTypedPtrList<CObList, CDefinedSplit*> splits;
        CList<CStitchPos, CStitchPos> out;
        const int r = g_CreateComplexStitch(lines, CTPoint(0, 0), d1, splits, start, end, fill, effect, connect, out);
        if (result) *result = r;
        std::vector<CStitchPos> v;
        for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
        return v;
    }
};

}  // namespace

TEST(RowFillsExport, InsideTheRegionWithRowsAtTheAskedSpacing) {
    const Polygon outer = plorwin_test::Rectangle(0, 0, 40000, 20000);
    const Polygon hole = plorwin_test::Rectangle(15000, 7000, 25000, 13000);
    struct Case {
        int type;
        int spacing;  // hundredths of a millimetre
    } cases[] = {{1, 40}, {2, 60}, {4, 80}};
    for (const Case& c : cases) {
        for (int underlay = 0; underlay < 3; ++underlay) {
            Call call(c.type, c.spacing);
            if (underlay == 1) call.Underlay(0, 0);  // edge run
            if (underlay == 2) {
                call.Underlay(0, 4);  // tatami, then zigzag
                call.Underlay(1, 1);
            }
            int result = 0;
            const std::vector<CStitchPos> out =
                call.Run(outer, hole, CTPoint(10000, 0), CTPoint(0, 0), CTPoint(40000, 20000), &result);
            SCOPED_TRACE(testing::Message() << "type " << c.type << " underlay " << underlay);
            EXPECT_EQ(result, 1);
            ASSERT_GT(out.size(), 100u);
            // Travel runs (type 1) follow a curve fitted through their points; the E-stitch's
            // runs between groups may cut a hole's corner.
            for (const CStitchPos& s : out)
                EXPECT_TRUE(Polygon::InRegion(s.x, s.y, outer, hole, s.nStitchType == 1 ? 1000 : 500))
                    << s.x << "," << s.y << " type " << (int)s.nStitchType;

            // Every row has a piece that starts on the left side: their spacing is the asked one.
            std::set<int> ys;
            for (const CStitchPos& s : out)
                if (s.x <= 5) ys.insert(s.y);
            std::vector<int> gaps;
            for (auto a = ys.begin(), b = std::next(a); b != ys.end(); ++a, ++b) gaps.push_back(*b - *a);
            ASSERT_GT(gaps.size(), 20u);
            std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
            EXPECT_NEAR(gaps[gaps.size() / 2], c.spacing * 10, c.spacing * 10 * 0.05);
        }
    }
}

TEST(RowFillsExport, StarsAndRingsStayInside) {
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    const int types[] = {1, 2, 4};
    const BYTE repeats[] = {1, 3, 5, 20};
    const int slotTypes[] = {0, 1, 4};
    int crossing = 0;
    for (int shape = 0; shape < 1000; ++shape) {
        const bool ring = shape % 2 == 1;
        Polygon outer, hole;
        if (ring) {
            outer = plorwin_test::Star(rng, 0, 0, 30000, 28000, 18);
            hole = plorwin_test::Star(rng, 2000, -1000, 12000, 10000, 7);
        } else {
            outer = plorwin_test::Star(rng, 0, 0, 30000, 12000, 3 + pick(rng) % 6);
            hole = plorwin_test::Star(rng, 0, 0, 4000, 3000, 5);
        }
        const int type = types[(shape / 2) % 3];
        const int spacing = 30 + pick(rng) % 100;
        Call call(type, spacing);
        int widest = spacing;
        call.fill.m_Satin.m_nRepeatCount = repeats[pick(rng) % 4];
        call.fill.m_Satin.m_nInterval = pick(rng) % 3;
        call.fill.m_Satin.m_bAutoSplit = pick(rng) % 2;
        call.fill.m_Satin.m_nSplitLength = 200 + pick(rng) % 800;
        call.fill.m_Sawtooth.m_nRepeatCount = repeats[pick(rng) % 3];
        call.fill.m_bUnderAlongEdge = pick(rng) % 2;
        call.effect.m_nReseed = pick(rng) % 2;
        call.effect.m_Degrade.m_bUse = pick(rng) % 4 == 0;
        call.effect.m_Degrade.m_nStyle = (BYTE)(pick(rng) % 8);
        call.effect.m_Jump.m_bUse = pick(rng) % 2;
        for (int slot = 0; slot < 2; ++slot) {
            if (pick(rng) % 2) continue;
            const int t = slotTypes[pick(rng) % 3];
            call.Underlay(slot, t);
            if (t == 1) widest = std::max(widest, call.effect.m_Underlay.m_Layer[slot].m_nZigzagSpacing);
            if (t == 4) widest = std::max(widest, call.effect.m_Underlay.m_Layer[slot].m_nTatamiSpacing / 2);
        }
        const double a = (pick(rng) % 360) * 3.141592653589793 / 180;
        const CTPoint d1((int)(10000 * std::cos(a)), (int)(10000 * std::sin(a)));
        int result = 0;
        const std::vector<CStitchPos> out = call.Run(outer, hole, d1, CTPoint(-30000, -30000), CTPoint(30000, 30000), &result);
        ASSERT_EQ(result, 1) << shape;
        EXPECT_FALSE(out.empty()) << shape;
        // Spines, joins and steps between rows meet the contour at both ends but cut across a
        // sharp notch between them, by up to about two row spacings: the bound is half a
        // millimetre more than twice the widest spacing of the fill and of its underlay rows
        // (zigzag 3 mm, tatami 1.5 mm), half a millimetre more for travel runs, which follow a
        // fitted curve. Travel legs keep inside; the jumps of a move that starts with a trim
        // lay no thread and may cross anything.
        const double bound = 500 + 2 * widest * 10;
        int outside = 0;
        bool trimmed = false;
        for (const CStitchPos& s : out) {
            const bool jump = s.nStitchKind == 2;
            if (!jump) trimmed = s.nAttrCode == 27;
            const double grow = s.nStitchType == 1 ? bound + 500 : bound;
            if (!(jump && trimmed) && !Polygon::InRegion(s.x, s.y, outer, hole, grow)) ++outside;
        }
        if (outside) {
            ++crossing;
            std::printf("shape %d, fill type %d: %d needle points beyond %.1f mm\n", shape, type, outside, bound / 1000);
        }
    }
    EXPECT_EQ(crossing, 0);
}

// Fixed-seed runs of random shapes and records through the entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "../src/fill_records.h"
#include "fill_test_util.h"
#include "tessaro/fillstitch.h"

namespace {

// Two fixed-seed tests that share RandomiseEffect. The first sends rotated ellipses through
// g_CreateStarStitch and measures each returned position against the ellipse. The second puts a
// default-constructed routine table in place and checks that three other entry points return a
// value that depends on the stitch type alone, and leave the output list empty.
typedef CTypedPtrList<CObList, CDefinedSplit*> SplitList;

void RandomiseEffect(std::mt19937& rng, CStitchEffect& e) {
    std::uniform_int_distribution<int> any(-3000, 30000), sw(0, 1);
    e.m_Jump.m_nMaxStitch = any(rng);
    e.m_Jump.m_nJumpLength = any(rng);
    e.m_Degrade.m_bUse = sw(rng);
    e.m_Degrade.m_nMaxSpacing = any(rng);
    e.m_Compensate.m_bUse = sw(rng);
    // The remainder keeps the sign of the draw, so the amount lies in -199..199: 250 gives 50 and
    // -2999 gives -199.
    e.m_Compensate.m_nAmount = any(rng) % 200;
    e.m_Sawtooth.m_bUse = sw(rng);
    e.m_DefSplit.m_bUse = sw(rng);
    e.m_Texture.m_bUse = sw(rng);
    e.m_nReseed = sw(rng);
}

}  // namespace

TEST(FillRandom, EllipsesThroughTheStarStayInsideTheirOutline) {
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> axis(100, 100000), unit(0, 1);
    SplitList splits;
    for (int run = 0; run < 1000; ++run) {
        const double rx = axis(rng), ry = axis(rng), rot = unit(rng) * 6.283185307179586;
        CList<CTPoint, CTPoint> outline = filltest::EllipseOutline(0, 0, rx, ry, rot);
        // Fresh records in each run, so the fields not set here have their defaults instead of
        // values from the run before.
        CStitchFillType fill;
        CStitchEffect effect;
        RandomiseEffect(rng, effect);
        fill.m_Sawtooth.m_nSpacing = std::uniform_int_distribution<int>(-50, 400)(rng);
        fill.m_Sawtooth.m_nRepeatCount = (BYTE)std::uniform_int_distribution<int>(0, 5)(rng);
        // Each coordinate reaches 1.5 times its axis either way, so the point is often outside the
        // ellipse; it serves as both point arguments.
        const CTPoint start((int)((unit(rng) - 0.5) * 3 * rx), (int)((unit(rng) - 0.5) * 3 * ry));
        CList<CStitchPos, CStitchPos> out;
        ASSERT_EQ(g_CreateStarStitch(outline, splits, start, start, fill, effect, out), 1);
        // Within the compensation plus one unit of the ellipse (design units: x 100). Compensation
        // moves row ends along their rows, which the gradient can slant, so a point outside the
        // ellipse with grown axes is measured against the outline itself.
        const double grow = (effect.m_Compensate.m_bUse ? std::max(0, effect.m_Compensate.m_nAmount) * 10.0 : 0) + 100;
        // Turning a position back by the rotation lines it up with the axes; no shift is needed
        // because the outline is centred on the origin.
        const double c = std::cos(-rot), s = std::sin(-rot);
        for (POSITION p = out.GetHeadPosition(); p;) {
            const CStitchPos& st = out.GetNext(p);
            const double x = st.x * c - st.y * s, y = st.x * s + st.y * c;
            // With compensation on and an amount of 150, grow is 150 * 10 + 100 = 1600, so an rx
            // of 1000 becomes 2600. A negative amount leaves just the 100.
            const double ax = rx + grow, ay = ry + grow;
            if (x * x / (ax * ax) + y * y / (ay * ay) <= 1.0 + 1e-9) continue;
            const int samples = 100000;
            double nearest = 1e300;
            for (int k = 0; k < samples; ++k) {
                // The nearest sample can only overstate the true distance, so the limit below adds
                // one sample gap: 6.3 units for a longer axis of 100000.
                const double t = k * 6.283185307179586 / samples;
                nearest = std::min(nearest, std::hypot(x - rx * std::cos(t), y - ry * std::sin(t)));
            }
            // The samples lie at most 2 pi max(rx, ry) / samples apart along the outline.
            ASSERT_LE(nearest, grow + 6.3 * std::max(rx, ry) / samples) << "run " << run;
        }
    }
}

TEST(FillRandom, RandomRecordsGiveTheResultOfTheirType) {
    std::mt19937 rng(2600);
    // The routine table is global, so the scope must outlive every call below; its destructor
    // restores the saved entries.
    filltest::RoutineScope routines;
    *routines = tessaro::FillRoutines();
    SplitList splits;
    CList<CTPoint, CTPoint> centre, e1, e2, pairs;
    for (int i = 0; i < 5; ++i) {
        centre.AddTail(CTPoint(i * 1000, (i % 2) * 700, (BYTE)(i % 4)));
        e1.AddTail(CTPoint(i * 1000, 0));
        e2.AddTail(CTPoint(i * 1000, 800));
        // The pairs alternate between the heights of the two edges, 0 and 800.
        pairs.AddTail(CTPoint(i * 900, i % 2 ? 800 : 0));
    }
    for (int run = 0; run < 1000; ++run) {
        CStitchFillType fill;
        CStitchEffect effect;
        RandomiseEffect(rng, effect);
        fill.m_nStitchType = std::uniform_int_distribution<int>(-2, 18)(rng);
        fill.m_InputCenterC.m_nWidth = std::uniform_int_distribution<int>(-100, 2000)(rng);
        const int t = fill.m_nStitchType;
        // Types 1 to 4, 6 and 9 to 12 expect 1; the others drawn, such as 5, 7, 0 or 18, expect 0.
        const int want = (t >= 1 && t <= 4) || t == 6 || (t >= 9 && t <= 12) ? 1 : 0;
        // One list goes through all three calls and is checked after the last.
        CList<CStitchPos, CStitchPos> out;
        EXPECT_EQ(g_CreateCentricStitch(centre, splits, {}, {}, fill, effect, out, run % 2), want);
        EXPECT_EQ(g_CreateTwainStitch(e1, e2, pairs, splits, {}, {}, fill, effect, out), want);
        EXPECT_EQ(g_CreateOppoisteStitch(e1, e2, pairs, splits, {}, {}, fill, effect, out), want);
        EXPECT_TRUE(out.IsEmpty());
    }
}

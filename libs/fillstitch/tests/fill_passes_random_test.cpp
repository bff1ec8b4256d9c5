// Hostile sections through every effect pass: rows that cross or have no length, sides of unequal
// length, and parameter blocks with counts, spacings and profiles outside their ranges. Every pass
// must end, keep its points finite, and keep the moved row ends on their rows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/kernelguard.h"
#include "fill_pass_test_util.h"

using namespace tessaro;
using namespace passtest;

namespace {

// Sends each random section through the side passes in turn, then makes stitches of the rows that
// are left for the splitting and repeating passes. The two sides are changed in place, so a pass
// starts from whatever the one before it produced. The row checks therefore compare with copies
// taken just before the pass under test. One generator supplies the sides, the parameters and the
// per-call arguments, so adding or removing a draw changes the input of all later rounds.
typedef std::mt19937 Rng;

template <class T>
T Pick(Rng& rng, std::initializer_list<T> values) {
    // The range is closed, hence size() - 1 for the last index; the list must not be empty.
    // Repeating a value raises its share: {0, 0, 1, 12345} gives 0 half the time.
    std::uniform_int_distribution<size_t> d(0, values.size() - 1);
    return *(values.begin() + d(rng));
}

double Uniform(Rng& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// Two sides: mostly a band along x with some crossing and some zero-length rows; one side may
// lose points at its end.
void RandomSection(Rng& rng, CList<dPOINT>& a, CList<dPOINT>& b) {
    a.RemoveAll();
    b.RemoveAll();
    const int rows = std::uniform_int_distribution<int>(2, 400)(rng);
    const double width = Uniform(rng, 0, 600), spacing = Uniform(rng, 0.5, 8);
    for (int i = 0; i < rows; ++i) {
        // The order in which the arguments, and so the draws, are evaluated is up to the compiler,
        // so a round number repeats a section only within one build setup.
        dPOINT p(i * spacing + Uniform(rng, -1, 1), Uniform(rng, -2, 2), (BYTE)(i % 4), 1);
        dPOINT q(i * spacing + Uniform(rng, -1, 1), width + Uniform(rng, -2, 2), 1, 2);
        // One draw of 20 picks the kind, so a row gets at most one defect and 17 values out of 20
        // leave it plain.
        const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
        // Copies the type and select bytes too, so both ends become identical.
        if (kind == 0) q = p;  // no length
        if (kind == 1) q.x += Uniform(rng, -200, 200);  // crosses its neighbours
        if (kind == 2) p = dPOINT(Uniform(rng, -1000, 1000), Uniform(rng, -1000, 1000));
        a.AddTail(p);
        b.AddTail(q);
    }
    const int drop = std::uniform_int_distribution<int>(-3, 3)(rng);
    // The sign picks the side and the size the number of points: -2 takes two from the first side,
    // 3 takes three from the second, 0 leaves both alone.
    for (int i = 0; i < std::abs(drop); ++i) {
        CList<dPOINT>& side = drop < 0 ? a : b;
        // A side keeps at least one point: with two rows and a drop of 3, only the first removal
        // happens.
        if (side.GetCount() > 1) side.RemoveTail();
    }
}

FILL_PARAM RandomParams(Rng& rng) {
    FILL_PARAM p;
    // The explicit BYTE is needed because the literals would otherwise make Pick return int.
    p.bCompensateType = Pick<BYTE>(rng, {0, 1, 2, 3});
    p.dCompensateValue = Uniform(rng, -40, 10);

    p.bSawtoothSides = Pick<BYTE>(rng, {0, 1, 2, 7});
    p.nSawtoothTypeA = Pick(rng, {-1, 0, 1, 2, 3});
    p.nSawtoothTypeB = Pick(rng, {-1, 0, 1, 2, 3});
    // Ten ratios per side are filled in below, so 10 uses them all, while 11 and 255 ask for more
    // and -1 for fewer than none.
    p.nSawtoothCountA = Pick(rng, {-1, 0, 1, 2, 5, 10, 11, 255});
    p.nSawtoothCountB = Pick(rng, {-1, 0, 1, 2, 5, 10, 11, 255});
    for (int i = 0; i < 10; ++i) {
        p.dSawtoothRatioA[i] = Uniform(rng, -0.5, 1.5);
        p.dSawtoothRatioB[i] = Uniform(rng, -0.5, 1.5);
    }
    p.dSawtoothMaxA = Uniform(rng, -1, 1);
    // Half the draws make the minimum equal to the maximum, a range of no width; the others are
    // independent, so the minimum can also be the larger. The Uniform value is drawn either way.
    p.dSawtoothMinA = Pick(rng, {p.dSawtoothMaxA, Uniform(rng, -1, 1)});
    p.dSawtoothMaxB = Uniform(rng, -1, 1);
    p.dSawtoothMinB = Uniform(rng, -1, 1);
    p.dSawtoothRandomA = Pick(rng, {-1.0, 0.0, 0.25, 0.3, 5.0});
    p.dSawtoothRandomB = Pick(rng, {-1.0, 0.0, 0.25, 0.3, 5.0});
    p.dSawtoothAmplitude = Uniform(rng, -1, 3);

    p.bShortType = Pick<BYTE>(rng, {0, 1});
    p.dShortSpacingRatio = Pick(rng, {0.0, 0.5, 2.0, -1.0});
    p.bShortMaxCount = Pick<BYTE>(rng, {0, 1, 3, 5, 6, 255});
    for (double& f : p.dShortPercent) f = Uniform(rng, -1, 2);

    p.bGradientStyle = (BYTE)std::uniform_int_distribution<int>(0, 9)(rng);
    p.dGradientMaxSpacing = Pick(rng, {0.0, 0.4, 2.0, Uniform(rng, 0, 3), -1.0});
    p.dGradientMinSpacing = Pick(rng, {0.0, 0.4, 2.0, Uniform(rng, 0, 3)});
    return p;
}

STITCH_PARAM RandomBacklash(Rng& rng) {
    STITCH_PARAM s;
    s.nBacklashOnA = Pick(rng, {0, 1});
    s.nBacklashPosA = Pick(rng, {-1, 0, 1, 2, 3});
    // About ten values in eleven are negative.
    s.nBacklashValueA = std::uniform_int_distribution<int>(-3000, 300)(rng);
    s.nBacklashOnB = Pick(rng, {0, 1});
    s.nBacklashPosB = Pick(rng, {-1, 0, 1, 2, 3});
    s.nBacklashValueB = std::uniform_int_distribution<int>(-3000, 300)(rng);
    return s;
}

bool Finite(const CList<dPOINT>& l) {
    // NaN fails this test as well as the infinities.
    for (const dPOINT& p : Vec(l))
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// m lies on the line through p and q (rows shorter than 1e-3 are not checked).
bool OnRow(const dPOINT& p, const dPOINT& q, const dPOINT& m) {
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    if (len < 1e-3) return true;
    // The cross product divided by the row length is the distance of m from the line. With p (0,
    // 0), q (0, 10) and m (0.5, 4) it is -5, so the distance is 0.5 and the check fails. The line
    // has no ends here, so a point moved beyond p or q still passes.
    const double cross = (q.x - p.x) * (m.y - p.y) - (q.y - p.y) * (m.x - p.x);
    // The tolerance grows with the distance from p, as rounding errors do: 1e-7 at p, 1e-6 at a
    // distance of 9.
    const double scale = 1 + std::hypot(m.x - p.x, m.y - p.y);
    return std::fabs(cross) / len <= 1e-7 * scale;
}

// Every point of the side after the pass, up to the one before its last, on its row as it was.
void ExpectOnRows(const std::vector<dPOINT>& before, const std::vector<dPOINT>& other,
                  const std::vector<dPOINT>& after, const char* what) {
    // Rows are paired by index, so the shortest list sets the limit. Writing i + 1 < size() also
    // copes with an empty list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < after.size() && i < before.size() && i < other.size(); ++i)
        EXPECT_TRUE(OnRow(before[i], other[i], after[i])) << what << " row " << i;
}

TEST(FillPassesRandom, HostileSections) {
    Rng rng(20250);
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        CList<dPOINT> a, b;
        RandomSection(rng, a, b);
        const FILL_PARAM params = RandomParams(rng);
        // Lives until the end of the round, and its destructor sets the value back to 0 even when
        // an ASSERT leaves the test early.
        RandomSwitch random(Pick(rng, {0, 0, 1, 12345}));
        g_KernelSrand(1);

        // Compensation keeps row ends on their rows.
        std::vector<dPOINT> a0 = Vec(a), b0 = Vec(b);
        g_ApplyPullCompensation(a, b, params);
        ExpectOnRows(a0, b0, Vec(a), "pull, first side");
        ExpectOnRows(b0, a0, Vec(b), "pull, second side");
        // Backlash starts from the compensated rows, so they become the new reference; both copies
        // are needed because a row is defined by its two ends.
        a0 = Vec(a);
        b0 = Vec(b);
        g_ApplyBacklashCompensation(a, b, RandomBacklash(rng));
        ExpectOnRows(a0, b0, Vec(a), "backlash, first side");

        g_ApplyDensityGradient(a, b, params);
        // An ASSERT, not an EXPECT, so that the later passes do not run on points that are not
        // finite.
        ASSERT_TRUE(Finite(a) && Finite(b));

        a0 = Vec(a);
        b0 = Vec(b);
        g_ApplySawtoothEdge(a, b, params);
        ExpectOnRows(a0, b0, Vec(a), "sawtooth, first side");
        ExpectOnRows(b0, a0, Vec(b), "sawtooth, second side");
        ASSERT_TRUE(Finite(a) && Finite(b));

        g_ApplyShortStitches(a, b, Pick(rng, {0.0, 4.0, 10.0, 40.0}), params);
        ASSERT_TRUE(Finite(a) && Finite(b));

        // The rows as stitches, one row entry per row, through the list passes.
        CList<STITCH_PT> stitches;
        CList<GROUP_INFO> rows;
        // Stops at the end of the shorter side; points without a partner make no row.
        POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition();
        for (int i = 0; pa && pb; ++i) {
            const dPOINT& p = a.GetNext(pa);
            const dPOINT& q = b.GetNext(pb);
            GROUP_INFO g;
            // Odd rows run from the second side to the first, so the stitches zigzag: p0, q0, q1,
            // p1. Each entry holds positions in the stitch list, which must keep those nodes while
            // the entries are in use.
            g.First = stitches.AddTail(STITCH_PT(i % 2 ? q.x : p.x, i % 2 ? q.y : p.y, 0, 1));
            g.Last = stitches.AddTail(STITCH_PT(i % 2 ? p.x : q.x, i % 2 ? p.y : q.y, 0, 1));
            rows.AddTail(g);
        }
        // Two stitches per row at this point; the passes below may add to that but not end with
        // fewer.
        const INT_PTR count = stitches.GetCount();
        g_SplitLongRowsStaggered(stitches, rows, Pick(rng, {0.0, 70.0, 5.0, Uniform(rng, 0, 200)}),
                                 Pick(rng, {0.0, 4.0, 100.0, -1.0}));
        const int k = Pick(rng, {0, 1, 2, 3}), n = Pick(rng, {0, 1, 2, 3, 4, 6});
        g_RepeatStitchGroups(stitches, rows, k, n);
        // Both functions work on the whole list, so the rounds take turns: odd ones repeat every
        // segment, even ones use k as well.
        if (round % 2)
            g_RepeatEveryStitchSegment(stitches, n);
        else
            g_RepeatAlternateSegments(stitches, k, n);
        EXPECT_GE(stitches.GetCount(), count);
        for (const STITCH_PT& s : Vec(stitches)) ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    }
}

}  // namespace

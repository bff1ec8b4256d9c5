// The passes that change a section's two side lines: compensation, sawtooth, short stitches and
// density gradient, on small sections worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "common/kernelguard.h"
#include "fill_pass_test_util.h"

using namespace tessaro;
using namespace passtest;

namespace {

const double kEps = 1e-9;

void ExpectPoint(const dPOINT& p, double x, double y, const char* what = "") {
    EXPECT_NEAR(p.x, x, kEps) << what;
    EXPECT_NEAR(p.y, y, kEps) << what;
}

// ---- pull and backlash compensation ---------------------------------------------------------------

TEST(PullCompensation, RowEndsByMode) {
    struct Case {
        int type;
        double value;
        double py, qy;  // the row (0,0)-(0,10) afterwards
        bool pMoved, qMoved;
    } cases[] = {
        {0, 0.13, -1.3, 11.3, true, true},
        {0, -0.6, 5, 5, true, true},     // ends would cross: both at the midpoint
        {1, 0.13, -1.3, 10, true, false},
        {1, -0.6, 5, 10, true, false},   // the test takes 2d even when one end moves
        {1, -0.4, 4, 10, true, false},   // 10 - 0.8 >= 0: moved, not collapsed
        {2, 0.13, 0, 11.3, false, true},
        {3, 0.13, 0, 10, false, false},  // unknown mode
    };
    for (const Case& c : cases) {
        CList<dPOINT> a = Side({dPOINT(0, 0, 2, 7)}), b = Side({dPOINT(0, 10, 2, 7)});
        FILL_PARAM params;
        params.bCompensateType = (BYTE)c.type;
        params.dCompensateValue = c.value;
        g_ApplyPullCompensation(a, b, params);
        const dPOINT p = a.GetHead(), q = b.GetHead();
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        ExpectPoint(p, 0, c.py);
        ExpectPoint(q, 0, c.qy);
        EXPECT_EQ(p.nType, c.pMoved ? 0 : 2);
        EXPECT_EQ(p.bSelect, c.pMoved ? 0 : 7);
        EXPECT_EQ(q.nType, c.qMoved ? 0 : 2);
    }
}

TEST(PullCompensation, ListsAndDegenerateRows) {
    FILL_PARAM params;
    params.dCompensateValue = 1.0;

    // Unequal lists: only the rows present in both move.
    CList<dPOINT> a = Row(3, 0), b = Row(2, 10);
    g_ApplyPullCompensation(a, b, params);
    std::vector<dPOINT> va = Vec(a);
    ExpectPoint(va[0], 0, -10);
    ExpectPoint(va[1], 1, -10);
    ExpectPoint(va[2], 2, 0);

    // A row whose ends agree has no direction and stays, bytes and all.
    a = Side({dPOINT(3, 3, 1, 1)});
    b = Side({dPOINT(3, 3 + 1e-7, 1, 1)});
    params.dCompensateValue = -1.0;
    g_ApplyPullCompensation(a, b, params);
    EXPECT_EQ(a.GetHead(), dPOINT(3, 3, 1, 1));
    EXPECT_EQ(b.GetHead(), dPOINT(3, 3 + 1e-7, 1, 1));

    // Empty sides.
    CList<dPOINT> empty;
    a = Row(2, 0);
    g_ApplyPullCompensation(a, empty, params);
    g_ApplyPullCompensation(empty, a, params);
    EXPECT_EQ(Vec(a)[1], dPOINT(1, 0));
}

TEST(BacklashCompensation, RowModes) {
    struct Case {
        int posA, posB;
        std::vector<int> rowsA, rowsB;  // rows (from 1) whose end moved
    } cases[] = {
        {1, -1, {1, 3, 5}, {}},
        {2, -1, {2, 4}, {}},
        {-1, 0, {}, {1, 2, 3, 4, 5}},
        {7, 2, {}, {2, 4}},
    };
    for (const Case& c : cases) {
        CList<dPOINT> a = Row(5, 0), b = Row(5, 10);
        STITCH_PARAM stitch;
        stitch.nBacklashOnA = c.posA >= 0;
        stitch.nBacklashPosA = c.posA;
        stitch.nBacklashValueA = 5;  // 0.05 mm: half a unit
        stitch.nBacklashOnB = c.posB >= 0;
        stitch.nBacklashPosB = c.posB;
        stitch.nBacklashValueB = 10;
        g_ApplyBacklashCompensation(a, b, stitch);
        std::vector<dPOINT> va = Vec(a), vb = Vec(b);
        for (int r = 1; r <= 5; ++r) {
            const bool movedA = std::count(c.rowsA.begin(), c.rowsA.end(), r) > 0;
            const bool movedB = std::count(c.rowsB.begin(), c.rowsB.end(), r) > 0;
            EXPECT_NEAR(va[r - 1].y, movedA ? -0.5 : 0, kEps) << "row " << r << " posA " << c.posA;
            EXPECT_NEAR(vb[r - 1].y, movedB ? 11 : 10, kEps) << "row " << r << " posB " << c.posB;
        }
    }
}

TEST(BacklashCompensation, SecondWalkMeasuresTheMovedFirstSide) {
    // The row is 10 long; the first walk makes it 15, so the second side's -7 fits (15 - 14 >= 0)
    // where on the row as it was it would have collapsed.
    CList<dPOINT> a = Row(1, 0), b = Row(1, 10);
    STITCH_PARAM stitch;
    stitch.nBacklashOnA = 1;
    stitch.nBacklashPosA = 0;
    stitch.nBacklashValueA = 50;
    stitch.nBacklashOnB = 1;
    stitch.nBacklashPosB = 0;
    stitch.nBacklashValueB = -70;
    g_ApplyBacklashCompensation(a, b, stitch);
    ExpectPoint(a.GetHead(), 0, -5);
    ExpectPoint(b.GetHead(), 0, 3);

    // A second side pulled past the midpoint collapses alone.
    a = Row(1, 0);
    b = Row(1, 10);
    stitch.nBacklashOnA = 0;
    stitch.nBacklashValueB = -60;
    g_ApplyBacklashCompensation(a, b, stitch);
    ExpectPoint(a.GetHead(), 0, 0);
    ExpectPoint(b.GetHead(), 0, 5);
}

// ---- sawtooth -------------------------------------------------------------------------------------

FILL_PARAM SawtoothParams(int sides) {
    FILL_PARAM p;
    p.bSawtoothSides = (BYTE)sides;
    for (int i = 0; i < 10; ++i) p.dSawtoothRatioA[i] = p.dSawtoothRatioB[i] = 0.1 * (i + 1);
    p.nSawtoothCountA = p.nSawtoothCountB = 2;
    p.dSawtoothMaxA = p.dSawtoothMaxB = 0.20;
    p.dSawtoothMinA = p.dSawtoothMinB = 0.33;
    p.dSawtoothRandomA = p.dSawtoothRandomB = 0.25;
    p.dSawtoothAmplitude = 0.15;
    return p;
}

// The fraction of the row (p on one side, q on the other) at which the moved point m lies.
double Fraction(const dPOINT& p, const dPOINT& q, const dPOINT& m) {
    return ((m.x - p.x) * (q.x - p.x) + (m.y - p.y) * (q.y - p.y)) /
           ((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
}

TEST(Sawtooth, RandomTeethOnTheSecondSideOnly) {
    FILL_PARAM params = SawtoothParams(2);
    params.nSawtoothTypeB = 2;
    const CList<dPOINT> a0 = Row(12, 0, 1, 1, 1), b0 = Row(12, 10, 1, 1, 1);
    CList<dPOINT> a = a0, b = b0;
    g_ApplySawtoothEdge(a, b, params);
    EXPECT_EQ(Vec(a), Vec(a0));
    std::vector<dPOINT> vb = Vec(b), va = Vec(a0), vb0 = Vec(b0);
    ASSERT_EQ(vb.size(), 12u);
    EXPECT_EQ(vb.front(), vb0.front());
    EXPECT_EQ(vb.back(), vb0.back());
    double previous = 0;
    for (size_t i = 1; i + 1 < vb.size(); ++i) {
        const double f = Fraction(vb0[i], va[i], vb[i]);
        EXPECT_NEAR(vb[i].x, vb0[i].x, kEps);  // along its own row
        EXPECT_GE(f, 0.20);
        EXPECT_LE(f, 0.33);
        EXPECT_GE(std::fabs(f - previous), 0.13 * 0.25 - 1e-12);
        EXPECT_EQ(vb[i].nType, 0);
        previous = f;
    }

    // The seed comes from the side lengths only: a second pass gives the same teeth.
    CList<dPOINT> a2 = a0, b2 = b0;
    g_ApplySawtoothEdge(a2, b2, params);
    EXPECT_EQ(Vec(b2), vb);

    // Equal bounds: every toothed row gets that fraction.
    params.dSawtoothMaxB = params.dSawtoothMinB = 0.25;
    a2 = a0;
    b2 = b0;
    g_ApplySawtoothEdge(a2, b2, params);
    std::vector<dPOINT> eq = Vec(b2);
    for (size_t i = 1; i + 1 < eq.size(); ++i) EXPECT_NEAR(eq[i].y, 7.5, kEps) << i;
}

TEST(Sawtooth, TabledTeethAndPlainRows) {
    FILL_PARAM params = SawtoothParams(1);
    params.nSawtoothTypeA = 0;
    const CList<dPOINT> a0 = Row(9, 0, 1, 1, 1), b0 = Row(9, 10);
    CList<dPOINT> a = a0, b = b0;
    g_ApplySawtoothEdge(a, b, params);
    std::vector<dPOINT> va = Vec(a);
    EXPECT_EQ(Vec(b), Vec(b0));
    // rows 1..7: table[0], table[1], plain, table[0], table[1], plain, table[0]
    const double ys[] = {0, 1, 2, 0, 1, 2, 0, 1, 0};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(va[i].y, ys[i], kEps) << i;
    EXPECT_EQ(va[3], dPOINT(3, 0, 1, 1));  // a plain row keeps its point exactly
    EXPECT_EQ(va[1].nType, 0);

    // A count above ten counts as ten; a count of 0 makes every row plain.
    params.nSawtoothCountA = 11;
    a = Row(13, 0);
    b = Row(13, 10);
    g_ApplySawtoothEdge(a, b, params);
    va = Vec(a);
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(va[i].y, i, kEps) << i;
    EXPECT_NEAR(va[11].y, 0, kEps);

    RandomSwitch on(5);
    params.nSawtoothCountA = 0;
    a = a0;
    g_ApplySawtoothEdge(a, b, params);
    EXPECT_EQ(Vec(a), Vec(a0));
}

TEST(Sawtooth, ExtraVariationOnlyWhileRandomSwitchIsOn) {
    FILL_PARAM params = SawtoothParams(1);
    params.nSawtoothTypeA = 1;  // runs of two random teeth, then a plain row; period 5
    const CList<dPOINT> a0 = Row(40, 0), b0 = Row(40, 10);

    CList<dPOINT> a = a0, b = b0;
    g_ApplySawtoothEdge(a, b, params);
    std::vector<dPOINT> plain = Vec(a);
    for (int i = 3; i < 39; i += 3) EXPECT_EQ(plain[i], dPOINT(i, 0)) << i;

    RandomSwitch on(17);
    a = a0;
    g_ApplySawtoothEdge(a, b, params);
    std::vector<dPOINT> varied = Vec(a);
    for (int i = 3, j = 1; i < 39; i += 3, ++j) {
        // outwards (away from the second side) by 1.5 when j is odd, inwards when even,
        // unchanged when j is a multiple of the period
        const double y = j % 5 == 0 ? 0 : (j % 2 ? -1.5 : 1.5);
        EXPECT_NEAR(varied[i].y, y, kEps) << "row " << i << " j " << j;
    }
    // Random teeth themselves get no variation.
    for (int i = 1; i < 39; ++i) {
        if (i % 3) {
            EXPECT_EQ(varied[i], plain[i]) << i;
        }
    }

    // Tabled teeth: a toothed row varies by its slot's own counter.
    params.nSawtoothTypeA = 0;
    a = a0;
    g_ApplySawtoothEdge(a, b, params);
    std::vector<dPOINT> tabled = Vec(a);
    EXPECT_NEAR(tabled[1].y, 1 - 1.5, kEps);  // slot 0, counter 1: outwards
    EXPECT_NEAR(tabled[4].y, 1 + 1.5, kEps);  // slot 0, counter 2: inwards
}

TEST(Sawtooth, UnequalAndEmptySides) {
    FILL_PARAM params = SawtoothParams(0);
    params.nSawtoothCountA = params.nSawtoothCountB = 10;
    // A first side longer than the second: its walk stops at the second side's end and drops
    // the points between there and its last point.
    CList<dPOINT> a = Row(8, 0), b = Row(5, 10);
    g_ApplySawtoothEdge(a, b, params);
    std::vector<dPOINT> va = Vec(a), vb = Vec(b);
    ASSERT_EQ(va.size(), 6u);
    EXPECT_NEAR(va[4].x, 4, kEps);
    EXPECT_NEAR(va[4].y, 4, kEps);  // row 4 toothed by table[3]
    EXPECT_EQ(va[5], dPOINT(7, 0));
    // The second side ends at its own last point, which appears once.
    ASSERT_EQ(vb.size(), 5u);
    EXPECT_EQ(vb[4], dPOINT(4, 10));
    EXPECT_NEAR(vb[3].y, 7, kEps);

    CList<dPOINT> empty, one = Row(3, 0);
    g_ApplySawtoothEdge(one, empty, params);
    g_ApplySawtoothEdge(empty, one, params);
    EXPECT_EQ(one.GetCount(), 3);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Sawtooth, RowEndHelpers) {
    double previous = 0.5;
    // Equal bounds: one draw.
    double x = g_NextRandomInRange(3, previous, 0.25, 0.25, 0.3);
    EXPECT_EQ(x, std::fmod(3 * 2053.0 + 13849, 65536));
    EXPECT_EQ(previous, 0.25);
    // A least change no draw can meet ends after one period (the state is back at its seed),
    // keeping the last value.
    previous = 0;
    x = g_NextRandomInRange(1234, previous, 0, 1, 5);
    EXPECT_EQ(x, 1234);
    EXPECT_DOUBLE_EQ(previous, 1234 / 65536.0);

    const dPOINT a(0, 0), b(0, 10);
    dPOINT out(9, 9, 3, 3);
    g_ExtendRowEnd(a, b, 2, out);
    ExpectPoint(out, 0, 12);
    EXPECT_EQ(out.nType, 3);
    g_ShortenRowEnd(a, b, 2, out);
    ExpectPoint(out, 0, 8);
    out = dPOINT(9, 9);
    g_ExtendRowEnd(a, a, 2, out);  // no row: kept
    ExpectPoint(out, 9, 9);
    g_ShortenRowEnd(a, a, 2, out);  // no row, nothing left: a
    ExpectPoint(out, 0, 0);
    EXPECT_EQ(g_LerpDPoint(dPOINT(0, 0, 1, 1), dPOINT(10, 20, 1, 1), 0.25), dPOINT(2.5, 5));
}

// ---- short stitches ---------------------------------------------------------------------------------

FILL_PARAM ShortParams(int maxCount) {
    FILL_PARAM p;
    p.dShortSpacingRatio = 0.5;
    p.bShortMaxCount = (BYTE)maxCount;
    const double table[15] = {0.80, 0.85, 0.72, 0.70, 0.90, 0.70, 0.70, 0.90,
                              0.80, 0.70, 0.70, 0.87, 0.65, 0.83, 0.70};
    for (int i = 0; i < 15; ++i) p.dShortPercent[i] = table[i];
    return p;
}

TEST(ShortStitches, OneRowRun) {
    // Row 2's first-side end lies 1 from row 1's (threshold 0.5 x 10); the second side is spread.
    CList<dPOINT> a = Side({dPOINT(0, 0), dPOINT(10, 0), dPOINT(11, 0, 2, 2), dPOINT(30, 0), dPOINT(40, 0)});
    CList<dPOINT> b = Row(5, 20, 10);
    const std::vector<dPOINT> b0 = Vec(b);
    g_ApplyShortStitches(a, b, 10, ShortParams(5));
    std::vector<dPOINT> va = Vec(a);
    // Half row from the midpoint (15, 20) of the neighbouring second-side points, cut to 0.80.
    EXPECT_EQ(va[2], dPOINT(15 + (11 - 15) * 0.8, 20 - 20 * 0.8));
    EXPECT_EQ(va[3], dPOINT(30, 0));
    EXPECT_EQ(Vec(b), b0);

    // Spread ends on both sides: nothing changes.
    a = Row(5, 0, 10);
    g_ApplyShortStitches(a, b, 10, ShortParams(5));
    EXPECT_EQ(Vec(a), Vec(Row(5, 0, 10)));
}

// Row 0 far away, then a crowded stretch: every first-side end within 5 of row 1's.
void CrowdedSides(CList<dPOINT>& a, CList<dPOINT>& b, int rows) {
    a.RemoveAll();
    b.RemoveAll();
    a.AddTail(dPOINT(-100, 0));
    b.AddTail(dPOINT(-100, 50));
    for (int i = 1; i < rows; ++i) {
        a.AddTail(dPOINT(0.1 * i, 0));
        b.AddTail(dPOINT(20.0 * i, 50));
    }
}

TEST(ShortStitches, RunsOfTheMaximumCount) {
    CList<dPOINT> a, b;
    CrowdedSides(a, b, 14);
    const std::vector<dPOINT> a0 = Vec(a), b0 = Vec(b);
    g_ApplyShortStitches(a, b, 10, ShortParams(3));
    std::vector<dPOINT> va = Vec(a);
    // Runs of three (rows 2-4, 6-8, 10-12), each ended by a row that stays (5, 9, 13).
    const double f[14] = {1, 1, 0.70, 0.90, 0.70, 1, 0.70, 0.90, 0.70, 1, 0.70, 0.90, 0.70, 1};
    for (int i = 0; i < 14; ++i) {
        const dPOINT m((b0[i - (i > 0)].x + b0[i].x) / 2, 50);
        if (f[i] == 1) {
            EXPECT_EQ(va[i], a0[i]) << i;
        } else {
            EXPECT_NEAR(va[i].x, m.x + (a0[i].x - m.x) * f[i], kEps) << i;
            EXPECT_NEAR(va[i].y, 50 - 50 * f[i], kEps) << i;
        }
    }

    // Runs longer than the table (count 6) stay as they are.
    CrowdedSides(a, b, 9);
    const std::vector<dPOINT> six = Vec(a);
    g_ApplyShortStitches(a, b, 10, ShortParams(6));
    EXPECT_EQ(Vec(a), six);
}

TEST(ShortStitches, RandomChangeRepeatsFromTheSeed) {
    CList<dPOINT> a, b, plainA, plainB;
    CrowdedSides(plainA, plainB, 30);
    g_ApplyShortStitches(plainA, plainB, 10, ShortParams(3));

    FILL_PARAM params = ShortParams(3);
    params.bShortType = 1;
    std::vector<dPOINT> runs[2];
    for (std::vector<dPOINT>& run : runs) {
        CrowdedSides(a, b, 30);
        g_KernelSrand(1);
        g_ApplyShortStitches(a, b, 10, params);
        run = Vec(a);
    }
    EXPECT_EQ(runs[0], runs[1]);
    const std::vector<dPOINT> exact = Vec(plainA);
    bool changed = false;
    for (size_t i = 0; i < exact.size(); ++i) {
        // y = 50 (1 - f): the fraction moves by less than 0.05
        EXPECT_LE(std::fabs(runs[0][i].y - exact[i].y), 50 * 0.05 + 1e-9) << i;
        changed |= runs[0][i].y != exact[i].y;
    }
    EXPECT_TRUE(changed);
}

// ---- density gradient -------------------------------------------------------------------------------

FILL_PARAM GradientParams(int profile, double maxSpacing, double minSpacing) {
    FILL_PARAM p;
    p.bGradientStyle = (BYTE)profile;
    p.dGradientMaxSpacing = maxSpacing;
    p.dGradientMinSpacing = minSpacing;
    return p;
}

std::vector<double> Xs(const CList<dPOINT>& l) {
    std::vector<double> xs;
    for (const dPOINT& p : Vec(l)) xs.push_back(p.x);
    return xs;
}

void ExpectXs(const CList<dPOINT>& l, const std::vector<double>& xs) {
    std::vector<double> got = Xs(l);
    ASSERT_EQ(got.size(), xs.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(got[i], xs[i], 1e-3) << i;
}

TEST(DensityGradient, LinearProfileInsertsBetweenPoints) {
    CList<dPOINT> a = Row(11, 0, 1, 2, 1), b = Row(11, 5, 1, 2, 1);
    const POSITION tail = a.GetTailPosition();
    g_ApplyDensityGradient(a, b, GradientParams(0, 0.3, 0.3));
    ExpectXs(a, {0, 3.111, 6.444, 10});
    ExpectXs(b, {0, 3.111, 6.444, 10});
    std::vector<dPOINT> va = Vec(a);
    EXPECT_EQ(va[0], dPOINT(0, 0, 2, 1));
    EXPECT_EQ(va[1].nType, 0);
    EXPECT_EQ(va[1].bSelect, 0);
    EXPECT_EQ(va[3], dPOINT(10, 0, 2, 1));
    EXPECT_EQ(a.GetTailPosition(), tail);  // kept points keep their nodes
}

TEST(DensityGradient, SymmetricProfileWithOneRamp) {
    CList<dPOINT> a = Row(21, 0), b = Row(21, 5);
    g_ApplyDensityGradient(a, b, GradientParams(2, 2.0, 0.4));
    ExpectXs(a, {0, 10, 20});
}

TEST(DensityGradient, EqualSpacingsGiveEvenRowsInEveryProfile) {
    std::vector<double> every4;
    for (int x = 0; x <= 160; x += 4) every4.push_back(x);
    for (int profile = 0; profile < 8; ++profile) {
        SCOPED_TRACE(testing::Message() << "profile " << profile);
        CList<dPOINT> a = Row(161, 0), b = Row(161, 5);
        g_ApplyDensityGradient(a, b, GradientParams(profile, 0.4, 0.4));
        ExpectXs(a, every4);
        ExpectXs(b, every4);
    }
}

TEST(DensityGradient, SidesLeftAlone) {
    struct Case {
        int points, profile;
        double a, b;
        std::vector<double> xs;
    } cases[] = {
        {3, 0, 0.4, 0.4, {0, 2}},          // N = 2 but t < 2: ends only
        {2, 0, 0.0, 0.0, {0, 1}},          // N < 2
        {11, 8, 0.4, 0.4, Xs(Row(11, 0))}, // no such profile
        {11, 1, 0.0, 0.0, {0, 10}},        // no spacing: the ends
        {11, 3, 0.0, 0.0, {0, 5, 10}},
        {11, 5, -1, -1, {0, 10}},          // negative spacings count as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, profile " << c.profile);
        CList<dPOINT> a = Row(c.points, 0), b = Row(c.points, 5);
        g_ApplyDensityGradient(a, b, GradientParams(c.profile, c.a, c.b));
        ExpectXs(a, c.xs);
    }
}

TEST(DensityGradient, ShorterSecondSideKeepsItsEnd) {
    CList<dPOINT> a = Row(11, 0), b = Row(7, 5);
    g_ApplyDensityGradient(a, b, GradientParams(0, 0.3, 0.3));
    ExpectXs(b, {0, 3.111, 6});
}

}  // namespace

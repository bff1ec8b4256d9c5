#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../src/fill_records.h"
#include "../src/side_lines.h"
#include "fill_test_util.h"
#include "tessaro/fillstitch.h"

using namespace tessaro;
using filltest::Vec;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct P {
    double x, y;
    int kind = 0;
};

CList<dPOINT> Line(std::initializer_list<P> pts) {
    CList<dPOINT> l;
    for (const P& p : pts) l.AddTail(dPOINT(p.x, p.y, (BYTE)p.kind, 0));
    return l;
}

std::vector<int> Flags(const CList<dPOINT>& l) {
    std::vector<int> f;
    for (const dPOINT& p : Vec(l)) f.push_back(p.bSelect);
    return f;
}

double Dist(const dPOINT& a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

dPOINT Dir(double d, double t) { return dPOINT(d * std::cos(t), d * std::sin(t)); }

int Count(const std::vector<int>& v, int value) { return (int)std::count(v.begin(), v.end(), value); }

}  // namespace

TEST(CentreLine, FlagsOfPreparedPoints) {
    struct Case {
        const char* name;
        CList<dPOINT> line;
        bool closed;
        double step;
        std::vector<int> flags;
    };
    std::vector<Case> cases;
    cases.push_back({"10 steps", Line({{0, 0}, {40, 0}}), false, 4, {0, 1, 0}});
    cases.push_back({"exactly 1.5 steps", Line({{0, 0}, {3, 0}, {6, 0}}), false, 2, {0, 3, 0}});
    cases.push_back({"closed triangle", Line({{0, 0}, {40, 0}, {0, 40}}), true, 4, {0, 1, 0, 1, 0, 1}});
    // A cubic without its end point is dropped, and nothing after it is read.
    cases.push_back({"cut cubic", Line({{0, 0}, {40, 0, 1}, {60, 10, 3}, {80, 10, 3}}), false, 4, {0, 1, 0}});
    cases.push_back({"empty", Line({}), false, 4, {}});
    cases.push_back({"one point", Line({{5, 5}}), false, 4, {0}});
    // No step to divide by: no promotion, and no endless loop.
    cases.push_back({"step 0", Line({{0, 0}, {1, 0}, {2, 0}}), false, 0, {0, 1, 0, 1, 0}});
    for (const Case& c : cases) {
        CList<dPOINT> out;
        g_PrepareCentreLine(c.line, c.closed, c.step, out);
        EXPECT_EQ(Flags(out), c.flags) << c.name;
    }

    // The triangle: every vertex once, midpoints after each, the closing side included.
    CList<dPOINT> tri;
    g_PrepareCentreLine(Line({{0, 0}, {40, 0}, {0, 40}}), true, 4, tri);
    const std::vector<dPOINT> t = Vec(tri);
    EXPECT_DOUBLE_EQ(t[5].x, 0);
    EXPECT_DOUBLE_EQ(t[5].y, 20);
}

TEST(CentreLine, LongRunsGetKeyPointsAndCurvesAreSplit) {
    // Ten steps of short segments: 7 pieces, 6 promoted key points, each at the start of the
    // segment in which its division falls.
    CList<dPOINT> line;
    for (int i = 0; i <= 10; ++i) line.AddTail(dPOINT(4.0 * i, 0));
    CList<dPOINT> out;
    g_PrepareCentreLine(line, false, 4, out);
    EXPECT_EQ(Flags(out), (std::vector<int>{0, 0, 0, 3, 0, 0, 3, 0, 0, 3, 0}));

    // A long cubic: flattened, split point 1, its end a key point; short pieces keep flag 3 inside.
    CList<dPOINT> curve;
    g_PrepareCentreLine(Line({{0, 0, 1}, {0, 100, 3}, {100, 100, 3}, {100, 0}}), false, 4, curve);
    const std::vector<int> f = Flags(curve);
    ASSERT_GT(f.size(), 8u);
    EXPECT_EQ(Count(f, 1), 1);
    EXPECT_EQ(f.front(), 0);
    EXPECT_EQ(f.back(), 0);
    EXPECT_EQ(curve.GetTail().nType, 0);
}

TEST(SideJoints, OffsetsAndJointsByTurn) {
    const double a = 3, b = 5;
    {
        // A centre point on its successor: direction 0.
        CList<dPOINT> sb, sa;
        g_OffsetSidesAtPoint(sb, sa, dPOINT(1, 1, 0, 3), dPOINT(1, 1), a, b);
        const dPOINT pb = sb.GetHead(), pa = sa.GetHead();
        EXPECT_NEAR(Dist(pb, 1, 6), 0, 1e-12);
        EXPECT_NEAR(Dist(pa, 1, -2), 0, 1e-12);
        EXPECT_EQ(pb.bSelect + pa.bSelect, 6);
    }
    // The previous point lies along +x from the vertex at the origin, the next one at angle D.
    enum Kind { Straight, MitreB, SpikeB, MitreA, SpikeA };
    struct Case {
        double D;
        Kind kind;
    } cases[] = {{kPi, Straight}, {kPi / 2, MitreB}, {10 * kPi / 180, SpikeB}, {kPi / 12 + 1e-12, MitreB},
                 {3.0, MitreB},   {3.28, MitreA},    {3.0 + 1e-9, Straight}, {350 * kPi / 180, SpikeA}};
    for (const Case& c : cases) {
        CList<dPOINT> sb, sa;
        const dPOINT prev(10, 0), next = Dir(10, c.D);
        g_JoinSidesAtVertex(sb, sa, prev, dPOINT(0, 0), next, a, b);
        const std::vector<dPOINT> B = Vec(sb), A = Vec(sa);
        const double beta = c.D, half = c.D / 2;
        SCOPED_TRACE(c.D);
        switch (c.kind) {
        case Straight:
            ASSERT_EQ(B.size(), 2u);
            EXPECT_EQ(B[0], B[1]);
            EXPECT_NEAR(Dist(B[0], b * std::cos(beta + kPi / 2), b * std::sin(beta + kPi / 2)), 0, 1e-9);
            EXPECT_EQ(A[0], A[1]);
            break;
        case MitreB:
            ASSERT_EQ(B.size(), 2u);
            EXPECT_EQ(B[0], B[1]);
            EXPECT_NEAR(Dist(B[0], 0, 0), b / std::sin(half), 1e-9);
            EXPECT_NEAR(Dist(B[0], (b / std::sin(half)) * std::cos(beta - half + kPi),
                             (b / std::sin(half)) * std::sin(beta - half + kPi)),
                        0, 1e-9);
            ASSERT_EQ(A.size(), 2u);
            EXPECT_NEAR(Dist(A[0], 0, a), 0, 1e-9);  // alpha + 90 degrees
            break;
        case MitreA:
            ASSERT_EQ(A.size(), 2u);
            EXPECT_EQ(A[0], A[1]);
            EXPECT_NEAR(Dist(A[0], 0, 0), a / std::sin(half), 1e-9);
            EXPECT_NEAR(Dist(B[0], 0, -b), 0, 1e-9);
            break;
        case SpikeB:
        case SpikeA: {
            const std::vector<dPOINT>& S = c.kind == SpikeB ? B : A;
            const double w = c.kind == SpikeB ? b : a;
            ASSERT_GE(S.size(), 4u);
            int apex = -1, zeros = 0;
            double far = 0;
            for (size_t i = 0; i < S.size(); ++i) {
                EXPECT_EQ(S[i].nType, 0);
                if (S[i].bSelect == 0) {
                    ++zeros;
                    if (apex < 0) apex = (int)i;
                } else {
                    EXPECT_EQ(S[i].bSelect, 3);
                }
                far = std::max(far, Dist(S[i], 0, 0));
            }
            EXPECT_EQ(zeros, 2);
            EXPECT_EQ(S[apex], S[apex + 1]);
            EXPECT_NEAR(Dist(S[apex], 0, 0), 2 * w, 1e-9);
            EXPECT_NEAR(far, 2 * w, 1e-6);
            break;
        }
        }
    }
}

namespace {

// The raw sides of an open centre line, as the builder walks it before the clean-up.
void RawSides(const CList<dPOINT>& centre, double a, double b, double step, CList<dPOINT>& sb, CList<dPOINT>& sa) {
    CList<dPOINT> L;
    g_PrepareCentreLine(centre, false, step, L);
    const std::vector<dPOINT> P = Vec(L);
    g_OffsetSidesAtPoint(sb, sa, P[0], P[1], a, b);
    for (size_t i = 1; i + 1 < P.size(); ++i) {
        if (P[i].bSelect == 0)
            g_JoinSidesAtVertex(sb, sa, P[i - 1], P[i], P[i + 1], a, b);
        else
            g_OffsetSidesAtPoint(sb, sa, P[i], P[i + 1], a, b);
    }
    const double t = g_GetDirAngle(P[P.size() - 2], P.back());
    sb.AddTail(dPOINT(P.back().x + b * std::cos(t + kPi / 2), P.back().y + b * std::sin(t + kPi / 2)));
    sa.AddTail(dPOINT(P.back().x + a * std::cos(t - kPi / 2), P.back().y + a * std::sin(t - kPi / 2)));
}

struct Sides {
    CList<dPOINT> a, b;
};

Sides Build(const CList<dPOINT>& centre, bool closed, double a, double b, double step = 4) {
    Sides s;
    FILL_REGION region;
    g_GetCentricSideLines(centre, closed, region, s.a, s.b, a, b, step);
    return s;
}

}  // namespace

TEST(SideLines, StraightBandsAndDegenerateLines) {
    // Ten steps, a = b = 15: start, the point beside the midpoint (a corner mark on both sides), end.
    Sides s = Build(Line({{0, 0}, {40, 0}}), false, 15, 15);
    ASSERT_EQ(s.a.GetCount(), 3);
    ASSERT_EQ(s.b.GetCount(), 3);
    EXPECT_EQ(Flags(s.a), (std::vector<int>{0, 4, 0}));
    EXPECT_EQ(Flags(s.b), (std::vector<int>{0, 4, 0}));
    EXPECT_NEAR(Dist(Vec(s.a)[1], 20, -15), 0, 1e-9);
    EXPECT_NEAR(Dist(Vec(s.b)[1], 20, 15), 0, 1e-9);

    // Ratio 0: side A on the centre line, side B at the full width.
    s = Build(Line({{0, 0}, {40, 0}, {40, 40}}), false, 0, 20);
    for (const dPOINT& p : Vec(s.a)) EXPECT_TRUE(std::fabs(p.y) < 1e-9 || std::fabs(p.x - 40) < 1e-9);
    EXPECT_NEAR(Dist(s.b.GetHead(), 0, 20), 0, 1e-9);

    for (auto line : {Line({}), Line({{3, 3}})}) {
        s = Build(line, false, 5, 5);
        EXPECT_TRUE(s.a.IsEmpty());
        EXPECT_TRUE(s.b.IsEmpty());
    }

    // A straight band with no inner key points passes the clean-up unchanged.
    CList<dPOINT> sb, sa;
    RawSides(Line({{0, 0}, {100, 0}}), 7, 3, 4, sb, sa);
    const std::vector<dPOINT> before = Vec(sb), beforeA = Vec(sa);
    g_CleanSideJoints(sb, sa, false);
    EXPECT_EQ(Vec(sb), before);
    EXPECT_EQ(Vec(sa), beforeA);
}

TEST(SideLines, TurnsGiveOneKeyPointPerSide) {
    // A right turn towards side A: the loop on side A is cut at its crossing, the doubled mitre
    // point on side B becomes one point; both are corner marks.
    Sides s = Build(Line({{0, 0}, {100, 0}, {100, -100}}), false, 10, 10);
    const std::vector<dPOINT> A = Vec(s.a), B = Vec(s.b);
    ASSERT_EQ(A.size(), 5u);
    ASSERT_EQ(B.size(), 5u);
    EXPECT_EQ(Flags(s.a), (std::vector<int>{0, 4, 4, 4, 0}));
    EXPECT_EQ(Flags(s.b), (std::vector<int>{0, 4, 4, 4, 0}));
    EXPECT_NEAR(Dist(A[2], 90, -10), 0, 1e-9);
    EXPECT_NEAR(Dist(B[2], 110, 10), 0, 1e-9);

    // A closed square: every corner once, each side closed where it starts.
    s = Build(Line({{0, 0}, {100, 0}, {100, -100}, {0, -100}}), true, 10, 10);
    ASSERT_EQ(s.a.GetCount(), 9);
    EXPECT_EQ(s.a.GetHead(), s.a.GetTail());
    EXPECT_NEAR(Dist(s.a.GetHead(), 10, -10), 0, 1e-9);
    EXPECT_NEAR(Dist(s.b.GetHead(), -10, 10), 0, 1e-9);
    EXPECT_EQ(Count(Flags(s.b), 4), 7);
}

TEST(SideLines, UTurnIsBridgedByAHalfCircleOnTheInnerSide) {
    // A sharp left turn after a short leg: side B's runs meet neither each other, side A's cut nor
    // the rows, and the rows do not cross.
    CList<dPOINT> sb, sa;
    RawSides(Line({{-36, -69}, {-28, -76}, {58, 40}}), 18, 39, 40, sb, sa);
    const std::vector<dPOINT> raw = Vec(sb);
    ASSERT_EQ(raw.size(), 5u);  // start, the joint twice, midpoint, end
    const dPOINT jA = raw[1], jB = raw[2];
    g_CleanSideJoints(sb, sa, false);
    const std::vector<dPOINT> B = Vec(sb);
    ASSERT_GT(B.size(), raw.size() + 4);
    EXPECT_EQ(B[1], dPOINT(jA.x, jA.y, 0, 3));
    const dPOINT M((jA.x + jB.x) / 2, (jA.y + jB.y) / 2);
    const double r = Dist(jA, jB.x, jB.y) / 2;
    size_t k = 2;
    for (; k < B.size() && !(B[k].x == jB.x && B[k].y == jB.y); ++k) {
        EXPECT_EQ(B[k].bSelect, 3);
        EXPECT_NEAR(Dist(B[k], M.x, M.y), r, 0.05 * r);
        // Left of the chord jA -> jB: side B's own side.
        EXPECT_GT((jB.x - jA.x) * (B[k].y - jA.y) - (jB.y - jA.y) * (B[k].x - jA.x), 0);
    }
    ASSERT_LT(k, B.size());
    EXPECT_EQ(B[k].bSelect, 3);
}

TEST(SideRounding, CornersHeadsAndTails) {
    // The corner angle test at 90 degrees: 90 and 90.4 are rounded, 91 is not.
    for (double deg : {90.0, 90.4, 91.0}) {
        CList<dPOINT> side;
        side.AddTail(Dir(30, deg * kPi / 180));
        side.AddTail(dPOINT(0, 0));
        side.AddTail(dPOINT(30, 0));
        g_RoundSideCorners(side, false, 10, 90);
        EXPECT_EQ(side.GetCount(), deg < 91 ? 22 : 3) << deg;
        if (deg == 90.0) {
            const std::vector<dPOINT> v = Vec(side);
            EXPECT_EQ(Count(Flags(side), 4), 1);
            EXPECT_EQ(v[10].bSelect, 4);  // the 10th point of the curve
            EXPECT_NEAR(Dist(v[1], 0, 10), 0.6, 0.6);  // the curve starts L from the corner
        }
    }
    // Legs of at most L / 2, and the doubled mitre point, are left alone.
    {
        CList<dPOINT> side = Line({{0, 30}, {0, 0}, {5, 0}, {5, 30}});
        g_RoundSideCorners(side, false, 10, 90);
        EXPECT_EQ(side.GetCount(), 4);
        CList<dPOINT> mitre = Line({{0, 30}, {0, 0}, {0, 0}, {30, 0}});
        g_RoundSideCorners(mitre, false, 10, 90);
        EXPECT_EQ(mitre.GetCount(), 4);
    }
    // Sides 8 apart, L = 10: M lies 2 from each head, so the heads end 4 apart.
    {
        CList<dPOINT> a = Line({{0, 0}, {50, 0}}), b = Line({{0, 8}, {50, 8}});
        g_RoundSidesHead(a, b, 10);
        ASSERT_EQ(a.GetCount(), 23);
        EXPECT_NEAR(Dist(a.GetHead(), 0, 2), 0, 1e-9);
        EXPECT_NEAR(Dist(b.GetHead(), 0, 6), 0, 1e-9);
        EXPECT_NEAR(Dist(Vec(a)[21], 10, 0), 0, 1e-9);  // T, then the rest of the side
        EXPECT_NEAR(Dist(a.GetTail(), 50, 0), 0, 1e-9);
        g_RoundSidesTail(a, b, 10);
        EXPECT_NEAR(Dist(a.GetTail(), 50, 2), 0, 1e-9);
        EXPECT_NEAR(Dist(b.GetTail(), 50, 6), 0, 1e-9);
        EXPECT_EQ(Count(Flags(a), 4), 2);
    }
    // A side not longer than L leaves that end unrounded on both sides.
    {
        CList<dPOINT> a = Line({{0, 0}, {50, 0}}), b = Line({{0, 8}, {9, 8}});
        g_RoundSidesHead(a, b, 10);
        EXPECT_EQ(a.GetCount(), 2);
        EXPECT_EQ(b.GetCount(), 2);
    }
    // Every option off: the builder's sides as they are.
    {
        CList<dPOINT> c = Line({{0, 0}, {100, 0}, {100, -100}, {30, -40}});
        CList<dPOINT> a1, b1, a2, b2;
        FILL_REGION off;
        g_GetCentricSideLines(c, false, off, a1, b1, 10, 10, 4);
        g_GetCentricSideLines2(c, false, a2, b2, 10, 10, 4);
        EXPECT_EQ(Vec(a1), Vec(a2));
        EXPECT_EQ(Vec(b1), Vec(b2));
        FILL_REGION on;
        on.bCornerRound1 = on.bCornerRound2 = 1;
        on.dCornerAngle1 = on.dCornerAngle2 = 90;
        on.dFirstSideLen = on.dSecondSideLen = 1.0;
        CList<dPOINT> a3, b3;
        g_GetCentricSideLines(c, false, on, a3, b3, 10, 10, 4);
        EXPECT_GT(a3.GetCount(), a1.GetCount());
    }
}

TEST(SideLines, DisplayExportRunsTheBuilder) {
    CList<CTPoint, CTPoint> centre;
    centre.AddTail(CTPoint(0, 0));
    centre.AddTail(CTPoint(10000, 0));
    centre.AddTail(CTPoint(10000, -10000));
    CStitchFillType fill;
    fill.m_nStitchType = 1;
    fill.m_Satin.m_nSpacing = 40;
    fill.m_InputCenterC.m_nWidth = 300;
    fill.m_InputCenterC.m_nOffsetRatio = 30;
    CList<CTPoint, CTPoint> s1, s2, rungs;
    g_GetCentricTwoSidePoint(centre, fill, 0, s1, s2, rungs);

    CList<dPOINT> c = Line({{0, 0}, {100, 0}, {100, -100}});
    FILL_REGION region;
    region.dCornerAngle1 = region.dCornerAngle2 = 90;
    CList<dPOINT> a, b;
    g_GetCentricSideLines(c, false, region, a, b, 9, 21, 4);
    ASSERT_EQ(s1.GetCount(), a.GetCount());
    ASSERT_EQ(s2.GetCount(), b.GetCount());
    std::vector<CTPoint> ra, rb;
    POSITION p = s1.GetHeadPosition();
    for (const dPOINT& q : Vec(a)) {
        const CTPoint t = s1.GetNext(p);
        EXPECT_EQ(t.x, dPOINT::DesignUnit(q.x));
        EXPECT_EQ(t.y, dPOINT::DesignUnit(q.y));
        if (q.bSelect == 4) ra.push_back(t);
    }
    p = s2.GetHeadPosition();
    for (const dPOINT& q : Vec(b)) {
        const CTPoint t = s2.GetNext(p);
        EXPECT_EQ(t.x, dPOINT::DesignUnit(q.x));
        if (q.bSelect == 4) rb.push_back(t);
    }
    ASSERT_EQ(ra.size(), 3u);
    ASSERT_EQ(rungs.GetCount(), 6);
    p = rungs.GetHeadPosition();
    for (size_t i = 0; i < ra.size(); ++i) {
        const CTPoint r1 = rungs.GetNext(p), r2 = rungs.GetNext(p);
        EXPECT_TRUE(r1.x == ra[i].x && r1.y == ra[i].y);
        EXPECT_TRUE(r2.x == rb[i].x && r2.y == rb[i].y);
    }
}

TEST(SideLines, RandomCentreLinesStayBounded) {
    std::mt19937 rng(2027);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int run = 0; run < 1000; ++run) {
        const bool closed = run % 2 == 1;
        const int nodes = 2 + (int)(unit(rng) * 39);
        CList<dPOINT> centre;
        double x = 0, y = 0;
        for (int i = 0; i < nodes; ++i) {
            const double r = unit(rng);
            if (r < 0.1 && !centre.IsEmpty()) {
                centre.AddTail(centre.GetTail());  // repeated point
            } else if (r < 0.2 && centre.GetCount() >= 2) {
                // hairpin: straight back past the previous point
                const dPOINT prev = Vec(centre)[centre.GetCount() - 2];
                centre.AddTail(dPOINT(prev.x + (prev.x - x) * 0.01, prev.y + 0.3));
            } else if (r < 0.35 && i + 3 < nodes) {
                centre.AddTail(dPOINT(x, y, 1));  // a cubic piece
                for (int k = 0; k < 2; ++k) centre.AddTail(dPOINT(x + unit(rng) * 200 - 100, y + unit(rng) * 200 - 100, 3));
                i += 2;
                x += unit(rng) * 200 - 100;
                y += unit(rng) * 200 - 100;
                continue;
            } else {
                centre.AddTail(dPOINT(x, y));
            }
            x = centre.GetTail().x + unit(rng) * 200 - 100;
            y = centre.GetTail().y + unit(rng) * 200 - 100;
        }
        const double width = 5 + unit(rng) * 95, ratio = std::floor(unit(rng) * 101) / 100;
        const double a = width * ratio, b = width - a;
        FILL_REGION region;
        region.bClosed = closed && run % 4 == 1;
        region.bCornerRound1 = unit(rng) < 0.5;
        region.bCornerRound2 = unit(rng) < 0.5;
        region.dCornerAngle1 = region.dCornerAngle2 = 30 + unit(rng) * 150;
        region.dFirstSideLen = region.dSecondSideLen = unit(rng) * 3;
        region.bHeadRound = unit(rng) < 0.5;
        region.bTailRound = unit(rng) < 0.5;
        region.dHeadRoundLen = region.dTailRoundLen = unit(rng) * 3;
        CList<dPOINT> s1, s2;
        g_GetCentricSideLines(centre, closed, region, s1, s2, a, b, 4);

        dPOINT box[3];
        g_GetBoundBoxOfCurveList(centre, box);
        const double grow = 16 * std::max(a, b) + 1;
        for (const CList<dPOINT>* side : {&s1, &s2}) {
            const std::vector<dPOINT> v = Vec(*side);
            for (size_t i = 0; i < v.size(); ++i) {
                ASSERT_TRUE(std::isfinite(v[i].x) && std::isfinite(v[i].y)) << run;
                ASSERT_GE(v[i].x, box[0].x - grow) << run;
                ASSERT_LE(v[i].x, box[1].x + grow) << run;
                ASSERT_GE(v[i].y, box[0].y - grow) << run;
                ASSERT_LE(v[i].y, box[1].y + grow) << run;
                ASSERT_TRUE(v[i].bSelect == 0 || v[i].bSelect == 4) << run;
                if (i > 0) ASSERT_EQ(v[i].nType, 0) << run;
            }
            if (!v.empty()) {
                ASSERT_EQ(v.front().bSelect, 0) << run;
                ASSERT_EQ(v.back().bSelect, 0) << run;
            }
        }
    }
}

TEST(SideLines, ClosedLineWithOneKeyPointKeepsItsSides) {
    // A small closed polygon of short segments: only its first point is a key point.
    CList<dPOINT> ring;
    for (int i = 0; i < 24; ++i) ring.AddTail(Dir(30, 2 * kPi * i / 24));
    Sides s = Build(ring, true, 5, 5);
    for (const CList<dPOINT>* side : {&s.a, &s.b}) {
        EXPECT_GE(side->GetCount(), 20);
        for (const dPOINT& p : Vec(*side)) {
            const double r = Dist(p, 0, 0);
            EXPECT_TRUE(r > 24 && r < 36) << r;
        }
    }
}

TEST(SideLines, ClosedStemNarrowerThanTheBandMeetsInItsMiddle) {
    // A closed outline round a stem 15 wide and 200 long, sewn as a band 30 wide: the inner halves
    // of its long edges meet in the middle of the stem instead of reaching its far edge, and the
    // outer halves keep the full width.
    const CList<dPOINT> stem = Line({{0, 0}, {15, 0}, {15, 200}, {0, 200}});
    const Sides s = Build(stem, true, 15, 15);
    ASSERT_FALSE(s.a.IsEmpty());
    ASSERT_FALSE(s.b.IsEmpty());
    // The inner side is the one that stays round the stem's middle.
    auto width = [](const CList<dPOINT>& l) {
        double lo = 1e300, hi = -1e300;
        for (const dPOINT& p : Vec(l)) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        return hi - lo;
    };
    const bool aInner = width(s.a) < width(s.b);
    const CList<dPOINT>& inner = aInner ? s.a : s.b;
    const CList<dPOINT>& outer = aInner ? s.b : s.a;
    for (const dPOINT& p : Vec(inner)) {
        EXPECT_GT(p.x, 3) << p.y;
        EXPECT_LT(p.x, 12) << p.y;
    }
    for (const dPOINT& p : Vec(outer)) EXPECT_TRUE(p.x < -14 || p.x > 29 || p.y < -14 || p.y > 214) << p.x << "," << p.y;
}

TEST(SideLines, ClosingASideLeavesALoopOfItsOwnAlone) {
    // A closed side whose start and end meet cleanly, with a small loop of its own halfway round:
    // the closing does not take the loop's crossing for the overlap of start and end.
    CList<dPOINT> side = Line({{0, 0}, {100, 0}, {100, 100}, {40, 100}, {40, 110}, {60, 110}, {60, 90}, {0, 90}, {0, 0}});
    CList<dPOINT> other = Line({{-10, -10}, {110, -10}, {110, 110}, {-10, 110}, {-10, -10}});
    const std::vector<dPOINT> before = Vec(side);
    g_CloseSideLoops(side, other);
    EXPECT_EQ(Vec(side), before);
}

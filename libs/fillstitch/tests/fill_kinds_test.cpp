// The fill-kind handlers: every fill type through the entry points, and the frame's order of
// passes on small shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../src/fill_kinds.h"
#include "../src/fill_passes.h"
#include "../src/fill_records.h"
#include "../src/row_groups.h"
#include "../src/row_pairing.h"
#include "../src/side_lines.h"
#include "fill_test_util.h"
#include "tessaro/fillstitch.h"

using namespace tessaro;

namespace {

typedef CList<CTPoint, CTPoint> PointList;
typedef CTypedPtrList<CObList, CDefinedSplit*> SplitList;

PointList Design(std::initializer_list<CTPoint> pts) {
    PointList l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

double PolylineDistance(double x, double y, const std::vector<dPOINT>& line) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, SegmentDistance(x, y, line[i].x, line[i].y, line[i + 1].x, line[i + 1].y));
    return best;
}

std::vector<STITCH_PT> Vec(const CList<STITCH_PT>& l) {
    std::vector<STITCH_PT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Records at their factory values, the long-stitch split off unless a test wants it.
struct Records {
    FILL_PARAM fp;
    STITCH_PARAM sp;
    FILL_REGION region;
    Records() {
        fp.SetDefaults();
        sp.SetDefaults();
        fp.bJumpLength10 = 0;
        sp.bZigzagWave = 0;
        region.bRegionType = 3;
        region.dWidth = 3.0;
        region.dOffsetRatio = 0.5;
    }
};

CList<dPOINT> Centre(const std::vector<dPOINT>& pts) {
    CList<dPOINT> l;
    for (const dPOINT& p : pts) l.AddTail(p);
    return l;
}

// A column of the two-edge handlers: two edges as contours of one point list.
void TwoEdges(CList<dPOINT>& points, FILL_REGION& region, const std::vector<dPOINT>& e1,
              const std::vector<dPOINT>& e2) {
    region.bRegionType = 5;
    for (const auto* e : {&e1, &e2}) {
        GROUP_INFO g;
        for (const dPOINT& p : *e) {
            const POSITION pos = points.AddTail(p);
            if (!g.First) g.First = pos;
            g.Last = pos;
        }
        region.lstContours.AddTail(g);
    }
}

}  // namespace

TEST(FillKinds, EveryFillTypeSewsInsideItsShape) {
    // Fill types: satin, zigzag, tatami, E-stitch, grid, motif, pattern repeat, line, contour.
    const int types[] = {1, 2, 3, 4, 6, 9, 10, 11, 12};
    SplitList splits;
    // A centre line with a bend, 3 mm wide; two parallel edges 8 mm apart.
    PointList open = Design({{0, 0}, {20000, 0}, {30000, 15000}});
    PointList ring = Design({{0, 0}, {20000, 0}, {20000, 15000}, {0, 15000}});
    const std::vector<dPOINT> openLine = {dPOINT(0, 0), dPOINT(20000, 0), dPOINT(30000, 15000)};
    PointList e1 = Design({{0, 0}, {30000, 0}}), e2 = Design({{0, 8000}, {30000, 8000}}), pairs;
    for (int type : types) {
        for (int closed : {0, 1}) {
            CStitchFillType fill;
            CStitchEffect effect;
            fill.m_nStitchType = type;
            CList<CStitchPos, CStitchPos> out;
            ASSERT_EQ(g_CreateCentricStitch(closed ? ring : open, splits, CTPoint(0, 0), CTPoint(30000, 15000), fill,
                                            effect, out, closed),
                      1);
            EXPECT_GE(out.GetCount(), 20) << "type " << type << " closed " << closed;
            for (POSITION p = out.GetHeadPosition(); p;) {
                const CStitchPos& s = out.GetNext(p);
                if (closed) {
                    // Inside the ring's outer edge (mitred corners included) grown by 0.5 mm.
                    ASSERT_GE(s.x, -2000) << "type " << type;
                    ASSERT_LE(s.x, 22000) << "type " << type;
                    ASSERT_GE(s.y, -2000) << "type " << type;
                    ASSERT_LE(s.y, 17000) << "type " << type;
                } else {
                    // Half the width plus 0.5 mm; the bend's mitre stays well inside that.
                    ASSERT_LE(PolylineDistance(s.x, s.y, openLine), 1500 * 2 + 500) << "type " << type;
                }
            }
        }
        CStitchFillType fill;
        CStitchEffect effect;
        fill.m_nStitchType = type;
        // The satin with automatic split on: its 8 mm rows are cut at the 7 mm split length.
        const bool split = type == 1;
        fill.m_Satin.m_bAutoSplit = split;
        CList<CStitchPos, CStitchPos> out;
        ASSERT_EQ(g_CreateTwainStitch(e1, e2, pairs, splits, CTPoint(0, 0), CTPoint(30000, 8000), fill, effect, out),
                  1);
        EXPECT_GE(out.GetCount(), 20) << "type " << type;
        CStitchPos prev = out.GetHead();
        for (POSITION p = out.GetHeadPosition(); p;) {
            const CStitchPos& s = out.GetNext(p);
            ASSERT_GE(s.x, -500) << "type " << type;
            ASSERT_LE(s.x, 30500) << "type " << type;
            ASSERT_GE(s.y, -500) << "type " << type;
            ASSERT_LE(s.y, 8500) << "type " << type;
            if (split) ASSERT_LE(std::hypot(s.x - prev.x, s.y - prev.y), 7000) << s.x << "," << s.y;
            prev = s;
        }
    }
}

TEST(FillKinds, ZeroWidthFillsAsThreeMillimetres) {
    Records r;
    r.region.dWidth = 0;
    r.sp.bKind = 3;
    CList<dPOINT> centre = Centre({dPOINT(0, 0), dPOINT(300, 0)});
    CList<STITCH_PT> out;
    g_DispatchFillRegion(centre, r.region, r.fp, r.sp, out);
    ASSERT_FALSE(out.IsEmpty());
    double widest = 0;
    for (const STITCH_PT& s : Vec(out)) widest = std::max(widest, std::fabs(s.y));
    EXPECT_NEAR(widest, 15, 0.5);
}

TEST(FillKinds, AppendingAndReplacingKinds) {
    // Contour, E-stitch and straight line append in both families, the two-edge zigzag appends;
    // the others replace what out held.
    struct Case {
        int slot;
        bool centreAppends, twainAppends;
    } cases[] = {
        {kFillDefault, false, false}, {kFillZigzag, false, true}, {kFillTatami, false, false},
        {kFillPattern, false, false}, {kFillContour, true, true}, {kFillEStitch, true, true},
        {kFillLine, true, true},
    };
    const STITCH_PT sentinel(1e6, 1e6, 1, 1);
    for (const Case& c : cases) {
        for (bool twain : {false, true}) {
            Records r;
            CList<dPOINT> points;
            if (twain)
                TwoEdges(points, r.region, {dPOINT(0, 0), dPOINT(300, 0)}, {dPOINT(0, 80), dPOINT(300, 80)});
            else
                {
                CList<dPOINT> c = Centre({dPOINT(0, 0), dPOINT(300, 0)});
                points.AddTail(&c);
            }
            CList<STITCH_PT> out;
            out.AddTail(sentinel);
            FillHandler h = (twain ? g_FillRoutines().twain : g_FillRoutines().centric)[c.slot];
            ASSERT_NE(h, nullptr);
            h(points, r.region, r.fp, r.sp, out);
            EXPECT_GT(out.GetCount(), 1) << c.slot << " " << twain;
            EXPECT_EQ(out.GetHead() == sentinel, twain ? c.twainAppends : c.centreAppends) << c.slot << " " << twain;
        }
    }
}

TEST(FillKinds, StraightColumnWithCornerSwitchesIsOneSection) {
    for (int slot : {kFillDefault, kFillZigzag, kFillTatami, kFillPattern}) {
        std::vector<STITCH_PT> plain, cut;
        for (bool corners : {false, true}) {
            Records r;
            r.fp.bMitreCornerOn = corners;
            r.fp.bCapCornerOn = corners;
            CList<dPOINT> centre = Centre({dPOINT(0, 0), dPOINT(150, 0), dPOINT(300, 0)});
            CList<STITCH_PT> out;
            g_KernelSrand(1);
            g_FillRoutines().centric[slot](centre, r.region, r.fp, r.sp, out);
            (corners ? cut : plain) = Vec(out);
        }
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(plain, cut) << slot;
    }
}

TEST(FillKinds, CutColumnSewsUnderlayInPlaceOfTheFirstTravel) {
    // A sharp turn with mitre corners cuts the satin column into pieces.
    const std::vector<dPOINT> turn = {dPOINT(0, 0), dPOINT(300, 0), dPOINT(50, 120)};
    for (bool underlay : {false, true}) {
        Records r;
        r.region.ptStart = dPOINT(150, 0);
        r.region.ptEnd = dPOINT(50, 120);
        r.fp.bMitreCornerOn = 1;
        r.fp.stLayer[0].bOn = underlay;
        r.fp.stLayer[0].nType = 0;
        r.fp.stLayer[0].dEdgeDist1 = 0.3;
        r.fp.stLayer[0].dRunStitchLen = 2.0;
        CList<dPOINT> centre = Centre(turn);
        CList<STITCH_PT> out;
        g_FillCentricDefault(centre, r.region, r.fp, r.sp, out);

        // The same column built step by step.
        CList<dPOINT> A, B, C, D;
        g_BuildCentricSides(Centre(turn), r.region, g_PairingStep(r.fp, r.sp.dSatinSpacing * 10), A, B, true);
        g_AppendDPointList(A, C, 1);
        g_AppendDPointList(B, D, 1);
        CRegionList regions;
        g_ApplyCornerCuts(A, B, r.region.bClosed, regions, r.fp);
        ASSERT_GE(regions.GetCount(), 2);
        CList<STITCH_PT> T;
        g_SewColumnUnderlay(C, D, r.fp, r.region, r.sp, T);
        ColumnStitches col;
        g_SewRegionColumn(regions, r.region, r.fp, r.sp, r.sp.dSatinSpacing, 0, true, nullptr, nullptr, col);
        EXPECT_EQ(T.IsEmpty(), !underlay);
        EXPECT_FALSE(col.K.IsEmpty());

        CList<STITCH_PT> expected;
        expected.AddTail(underlay ? &T : &col.K);
        expected.AddTail(&col.M);
        expected.AddTail(&col.L);
        expected.AddTail(&col.N);
        EXPECT_EQ(Vec(out), Vec(expected)) << underlay;
    }
}

TEST(FillKinds, WaveZigzagGivesOnlyTheWave) {
    Records r;
    r.sp.bKindVariant = 1;
    r.sp.bZigzagWave = 1;
    r.sp.nZigzagWaveCount = 2;
    r.sp.nZigzagInterval = 3;
    r.fp.bMitreCornerOn = 1;
    r.fp.stLayer[0].bOn = 1;
    const std::vector<dPOINT> turn = {dPOINT(0, 0), dPOINT(300, 0), dPOINT(50, 120)};
    CList<dPOINT> centre = Centre(turn);
    CList<STITCH_PT> out;
    out.AddTail(STITCH_PT(1e6, 1e6));
    g_FillCentricZigzag(centre, r.region, r.fp, r.sp, out);

    const double p = r.sp.dZigzagSpacing * 10;
    CList<dPOINT> A, B, P, Q;
    g_BuildCentricSides(Centre(turn), r.region, p, A, B, true);
    g_PairSideSections(A, B, P, Q, p);
    CList<STITCH_PT> wave;
    g_BuildZigzagWavePasses(P, Q, r.sp, wave);
    ASSERT_FALSE(wave.IsEmpty());
    EXPECT_EQ(Vec(out), Vec(wave));

    // Without a pair list the two-edge zigzag leaves out alone.
    CList<dPOINT> none;
    CList<STITCH_PT> kept;
    kept.AddTail(STITCH_PT(1, 2));
    r.sp.bZigzagWave = 0;
    g_FillTwainZigzag(none, r.region, r.fp, r.sp, kept);
    ASSERT_EQ(kept.GetCount(), 1);
    EXPECT_EQ(kept.GetHead().x, 1);
}

// The factory tatami underlay layer (rows 3.0 mm apart, 0.2 mm in from the sides) under a straight
// column 30 mm long and 8 mm wide, each row kind at its factory spacing: the layer's rows keep the
// spacing set whatever step the kind pairs its own rows at.
TEST(FillKinds, ColumnUnderlayRowsAtTheLayersSpacing) {
    using Handler = void (*)(CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&, CList<STITCH_PT>&);
    struct Case {
        const char* kind;
        Handler handler;
        bool twoEdges;
        bool gradient;
    } cases[] = {
        {"satin", g_FillCentricDefault, false, false},   {"satin", g_FillCentricDefault, false, true},
        {"zigzag", g_FillCentricZigzag, false, false},   {"zigzag", g_FillCentricZigzag, false, true},
        {"zigzag", g_FillTwainZigzag, true, false},      {"tatami", g_FillCentricTatami, false, false},
        {"tatami", g_FillCentricTatami, false, true},    {"pattern", g_FillCentricPattern, false, false},
        {"pattern", g_FillCentricPattern, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.twoEdges ? " between two edges" : "") +
                     (c.gradient ? " with the gradient" : ""));
        Records r;
        r.fp.bGradientOn = c.gradient;
        r.region.dWidth = 8.0;
        r.region.ptStart = dPOINT(0, 40);
        r.region.ptEnd = dPOINT(300, 40);
        UNDERLAY_LAYER& u = r.fp.stLayer[0];
        u.bOn = 1;
        u.nType = 4;
        u.dTatamiSpacing = 3.0;
        CList<dPOINT> points;
        if (c.twoEdges)
            TwoEdges(points, r.region, {dPOINT(0, 0), dPOINT(300, 0)}, {dPOINT(0, 80), dPOINT(300, 80)});
        else
            points = Centre({dPOINT(0, 40), dPOINT(300, 40)});
        CList<STITCH_PT> out;
        c.handler(points, r.region, r.fp, r.sp, out);
        // The rows' ends on each inset side, 0.2 mm in.
        for (double y : {2.0, 78.0}) {
            std::set<long> xs;
            for (const STITCH_PT& p : Vec(out))
                if (p.nStitchType == 1 && std::fabs(p.y - y) < 1e-3) xs.insert(std::lround(p.x * 1000));
            ASSERT_GE(xs.size(), 2u) << y;
            const double gap = (*xs.rbegin() - *xs.begin()) / 1000.0 / (double)(xs.size() - 1);
            // Within 10 % of the 3.0 mm set.
            EXPECT_NEAR(gap, 30.0, 3.0) << y << ": " << xs.size() << " row ends";
        }
    }
}

TEST(FillKinds, TatamiSectionEmptiesItsSidesAndKeepsLongStitches) {
    Records r;
    r.fp.bJumpMaxStitch10 = 10;
    r.fp.bJumpLength10 = 10;
    r.sp.TatamiPattern.bTatamiStitchLen10 = 40;
    CList<dPOINT> a, b;
    for (int i = 0; i <= 10; ++i) {
        a.AddTail(dPOINT(30.0 * i, 0));
        b.AddTail(dPOINT(30.0 * i, 80));
    }
    CList<STITCH_PT> out;
    g_FillSectionTatami(a, b, r.region, r.fp, r.sp, out);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
    double longest = 0;
    const std::vector<STITCH_PT> v = Vec(out);
    for (size_t i = 1; i < v.size(); ++i) longest = std::max(longest, std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y));
    EXPECT_GT(longest, 20);
}

TEST(FillKinds, ContourEndExtension) {
    // Same output as without the extension, or not, by the mode and the closed flag.
    struct Case {
        BYTE closed, mode;
        bool extended;
    } cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, true}, {0, 3, false}, {1, 0, false}};
    for (const Case& c : cases) {
        std::vector<STITCH_PT> plain, ext;
        for (bool on : {false, true}) {
            Records r;
            r.region.bClosed = c.closed;
            r.fp.bCompensateOn = on;
            r.fp.bCompensateType = c.mode;
            r.fp.dCompensateValue = 1.0;
            CList<dPOINT> centre =
                c.closed ? Centre({dPOINT(0, 0), dPOINT(300, 0), dPOINT(300, 300), dPOINT(0, 300)})
                         : Centre({dPOINT(0, 0), dPOINT(300, 0)});
            CList<STITCH_PT> out;
            g_KernelSrand(1);
            g_FillCentricContour(centre, r.region, r.fp, r.sp, out);
            (on ? ext : plain) = Vec(out);
        }
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(plain != ext, c.extended) << int(c.closed) << " " << int(c.mode);
    }
    // Mode 1 moves the starts out: the open line now reaches 10 before x = 0.
    Records r;
    r.fp.bCompensateOn = 1;
    r.fp.bCompensateType = 1;
    r.fp.dCompensateValue = 1.0;
    CList<dPOINT> centre = Centre({dPOINT(0, 0), dPOINT(300, 0)});
    CList<STITCH_PT> out;
    g_FillCentricContour(centre, r.region, r.fp, r.sp, out);
    double lo = 1e9, hi = -1e9;
    for (const STITCH_PT& s : Vec(out)) {
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
    }
    EXPECT_NEAR(lo, -10, 1e-6);
    EXPECT_LE(hi, 300 + 1e-6);
}

TEST(FillKinds, ClosedEStitchSewsTheOuterRingFirst) {
    for (bool clockwise : {false, true}) {
        Records r;
        r.region.bClosed = 1;
        std::vector<dPOINT> ring;
        for (int i = 0; i < 24; ++i) {
            const double t = (clockwise ? -1 : 1) * i * 2 * 3.141592653589793 / 24;
            ring.push_back(dPOINT(200 * std::cos(t), 200 * std::sin(t)));
        }
        CList<dPOINT> centre = Centre(ring);
        CList<STITCH_PT> out;
        g_FillCentricEStitch(centre, r.region, r.fp, r.sp, out);
        ASSERT_FALSE(out.IsEmpty());
        EXPECT_GT(std::hypot(out.GetHead().x, out.GetHead().y), 205) << clockwise;
    }
}

TEST(FillKinds, StraightLineCutsStitchesLongerThanTheLongestStitch) {
    // Rows 8 mm across sewn in 4 mm stitches (6 mm asked for), under a longest stitch of 2 mm, and
    // of 1.5 mm with a jump length of 3 mm (pieces of the jump length would be 2 mm): from the
    // centre line and from two edges alike, every stitch fits, the pieces of a stitch equal.
    struct Case {
        BYTE longest, jump;
    } cases[] = {{20, 20}, {15, 30}};
    for (const Case c : cases)
        for (bool twain : {false, true}) {
            SCOPED_TRACE(std::to_string(c.longest) + (twain ? " two edges" : " centre line"));
            Records r;
            r.fp.bJumpMaxStitch10 = c.longest;
            r.fp.bJumpLength10 = c.jump;
            r.sp.bLineStitchLen10 = 60;
            r.region.dWidth = 8;
            CList<dPOINT> points;
            if (twain) {
                TwoEdges(points, r.region, {dPOINT(0, 0), dPOINT(300, 0)}, {dPOINT(0, 80), dPOINT(300, 80)});
            } else {
                CList<dPOINT> centre = Centre({dPOINT(0, 0), dPOINT(300, 0)});
                points.AddTail(&centre);
            }
            CList<STITCH_PT> out;
            (twain ? g_FillTwainLine : g_FillCentricLine)(points, r.region, r.fp, r.sp, out);
            const std::vector<STITCH_PT> v = Vec(out);
            ASSERT_GT(v.size(), 20u);
            double longest = 0;
            // Lengths of the stitches across the rows, to 0.01 mm, away from the ends the
            // travel runs along.
            std::set<long> across;
            for (size_t i = 1; i < v.size(); ++i) {
                const double len = std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
                longest = std::max(longest, len);
                if (std::fabs(v[i].x - v[i - 1].x) < 1e-6 && v[i].x > 1 && v[i].x < 299 && len > 1)
                    across.insert(std::lround(len * 10));
            }
            EXPECT_LE(longest, c.longest + 1e-6);
            EXPECT_EQ(across.size(), 1u) << *across.begin() << " .. " << *across.rbegin();
        }
}

TEST(FillKinds, SatinRepeatOfRowsSharingTheirEnds) {
    // The row marks of a satin share their end stitches; each row is still sewn three times.
    CList<STITCH_PT> out;
    for (int i = 0; i < 5; ++i) out.AddTail(STITCH_PT(10.0 * i, i % 2 ? 40 : 0, 0, 1));
    CList<GROUP_INFO> Q;
    g_AddPlainRowGroups(out, Q, 0);
    ASSERT_EQ(Q.GetCount(), 4);
    g_RepeatStitchGroups(out, Q, 0, 3);
    std::vector<double> xs;
    for (const STITCH_PT& s : Vec(out)) xs.push_back(s.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 10, 0, 10, 20, 10, 20, 30, 20, 30, 40, 30, 40}));
}

TEST(FillKinds, LongRowsAreSewnInPiecesNotJumpedOver) {
    // With the factory values every fill type sews a column 25 mm wide: its rows are longer than
    // the longest stitch, and the pieces they are cut into are stitches. Jumps are a small share,
    // and no three follow each other (a machine cuts the thread there).
    // The last row: the straight line's 12.0 mm stitches cut for a longest stitch of 7.0 mm; none
    // of its pieces may be a jump.
    struct Row {
        int type;
        int lineStitch = 0, maxStitch = 0;  // hundredths of a millimetre; 0 keeps the factory value
    };
    const Row rows[] = {{1}, {2}, {3}, {4}, {6}, {9}, {10}, {11}, {12}, {11, 1200, 700}};
    SplitList splits;
    PointList e1 = Design({{0, 0}, {30000, 0}, {60000, 0}}), e2 = Design({{0, 25000}, {30000, 25000}, {60000, 25000}});
    PointList centre = Design({{0, 0}, {30000, 0}, {60000, 0}}), pairs;
    for (const Row& row : rows) {
        const int type = row.type;
        for (const char* road : {"two edges", "opposite sides", "centre"}) {
            CStitchFillType fill;
            CStitchEffect effect;
            fill.m_nStitchType = type;
            fill.m_InputCenterC.m_nWidth = 2500;
            if (row.lineStitch) fill.m_Line.m_nStitchLength = row.lineStitch;
            if (row.maxStitch) effect.m_Jump.m_nMaxStitch = row.maxStitch;
            CList<CStitchPos, CStitchPos> out;
            const CTPoint start(0, 0), end(60000, 25000);
            int made;
            if (road[0] == 't')
                made = g_CreateTwainStitch(e1, e2, pairs, splits, start, end, fill, effect, out);
            else if (road[0] == 'o')
                made = g_CreateOppoisteStitch(e1, e2, pairs, splits, start, end, fill, effect, out);
            else
                made = g_CreateCentricStitch(centre, splits, start, end, fill, effect, out, 0);
            ASSERT_EQ(made, 1) << type << " " << road;
            ASSERT_GE(out.GetCount(), 20) << type << " " << road;
            int jumps = 0, run = 0, groups = 0;
            for (POSITION p = out.GetHeadPosition(); p;) {
                if (out.GetNext(p).nStitchKind == 2) {
                    ++jumps;
                    if (++run == 3) ++groups;
                } else {
                    run = 0;
                }
            }
            EXPECT_LE(jumps * 20, out.GetCount()) << "type " << type << " " << road << ": " << jumps << " jumps in "
                                                  << out.GetCount();
            if (row.maxStitch) {
                EXPECT_EQ(jumps, 0) << "type " << type << " " << road;
                // Nor any piece longer than the longest stitch (design units are thousandths).
                double longest = 0;
                CStitchPos a = out.GetHead();
                for (POSITION p = out.GetHeadPosition(); p;) {
                    const CStitchPos b = out.GetNext(p);
                    longest = std::max(longest, std::hypot(double(b.x - a.x), double(b.y - a.y)));
                    a = b;
                }
                EXPECT_LE(longest, row.maxStitch * 10 + 1) << "type " << type << " " << road;
            }
            EXPECT_EQ(groups, 0) << "type " << type << " " << road;
        }
    }
}

TEST(FillKinds, PatternRepeatSewsNoStitchAcrossTheCounter) {
    // Pattern Repeat Split round a counter 17 mm in radius: a ring 6 mm wide given as its centre
    // line, and a three-quarter bowl between two arcs as a letter's column. Whichever rows the
    // travel leads to, no sewn stitch cuts across the counter.
    const double pi = 3.141592653589793;
    auto arc = [&](double r, double from, double to, int n) {
        PointList l;
        for (int i = 0; i <= n; ++i) {
            const double t = (from + (to - from) * i / n) * pi / 180;
            l.AddTail(CTPoint((int)std::lround(r * std::cos(t)), (int)std::lround(r * std::sin(t))));
        }
        return l;
    };
    auto at = [&](double r, double degrees) {
        return CTPoint((int)std::lround(r * std::cos(degrees * pi / 180)), (int)std::lround(r * std::sin(degrees * pi / 180)));
    };
    struct Case {
        bool ring;
        double startAt, endAt;  // degrees
    } cases[] = {{true, 0, 180}, {true, 90, 300}, {false, 0, 135}, {false, 135, 270}, {false, 270, 90}};
    SplitList splits;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.ring ? "ring from " : "bowl from ") + std::to_string(c.startAt) + " to " +
                     std::to_string(c.endAt));
        CStitchFillType fill;
        CStitchEffect effect;
        fill.m_nStitchType = 10;
        fill.m_InputCenterC.m_nWidth = 600;
        CList<CStitchPos, CStitchPos> out;
        int made;
        if (c.ring) {
            PointList centre = arc(20000, 0, 352.5, 47);
            made = g_CreateCentricStitch(centre, splits, at(20000, c.startAt), at(20000, c.endAt), fill, effect, out, 1);
        } else {
            PointList outer = arc(23000, 0, 270, 36), inner = arc(17000, 0, 270, 36), pairs;
            made = g_CreateOppoisteStitch(outer, inner, pairs, splits, at(23000, c.startAt), at(23000, c.endAt), fill,
                                          effect, out);
        }
        ASSERT_EQ(made, 1);
        ASSERT_GE(out.GetCount(), 50);
        int crossing = 0;
        CStitchPos prev = out.GetHead();
        for (POSITION p = out.GetHeadPosition(); p;) {
            const CStitchPos& s = out.GetNext(p);
            // The counter's edge is a polygon inside the 17 mm circle; 0.5 mm leeway for that.
            if (s.nStitchKind == 1 && SegmentDistance(0, 0, prev.x, prev.y, s.x, s.y) < 16500) {
                if (crossing++ == 0)
                    ADD_FAILURE() << "sewn from " << prev.x << "," << prev.y << " to " << s.x << "," << s.y;
            }
            prev = s;
        }
        EXPECT_EQ(crossing, 0);
    }
}

namespace {

// The fill kinds a centre-input column is tried with, and the needle points of one such column.
struct ColumnKind {
    int type;
    const char* name;
};
constexpr ColumnKind kColumnKinds[] = {{3, "tatami"}, {10, "pattern repeat"}, {1, "satin"}, {2, "zigzag"}};

std::vector<CStitchPos> SewColumn(PointList& centre, const CTPoint& start, const CTPoint& end,
                                  CStitchFillType& fill, CStitchEffect& effect, int closed = 0) {
    SplitList splits;
    CList<CStitchPos, CStitchPos> out;
    std::vector<CStitchPos> v;
    if (g_CreateCentricStitch(centre, splits, start, end, fill, effect, out, closed) != 1) return v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

// An E-stitch round a closed centre line comes back to its first rung: that rung is sewn once (its
// first end out and back), not again at the close, wherever the ring starts.
TEST(FillKinds, ClosedEStitchSewsItsFirstRungOnce) {
    const double kPi = 3.141592653589793;
    for (double startAt : {0.0, 100.0, 225.0}) {
        SCOPED_TRACE("start at " + std::to_string(startAt));
        PointList centre;
        for (int i = 0; i < 48; ++i)
            centre.AddTail(CTPoint((int)std::lround(20000 * std::cos(2 * kPi * i / 48)),
                                   (int)std::lround(20000 * std::sin(2 * kPi * i / 48))));
        const CTPoint start((int)std::lround(20000 * std::cos(startAt * kPi / 180)),
                            (int)std::lround(20000 * std::sin(startAt * kPi / 180)));
        CStitchFillType fill;
        CStitchEffect effect;
        fill.m_nStitchType = FILL_ECHAR;
        const std::vector<CStitchPos> v = SewColumn(centre, start, start, fill, effect, 1);
        ASSERT_GT(v.size(), 100u);
        // The most sewn needle points within 0.1 mm of one.
        int most = 0;
        for (const CStitchPos& p : v) {
            if (p.nStitchKind != 1) continue;
            int n = 0;
            for (const CStitchPos& q : v) n += q.nStitchKind == 1 && std::hypot(q.x - p.x, q.y - p.y) <= 100;
            most = std::max(most, n);
        }
        EXPECT_LE(most, 2);
    }
}

double StitchLength(const std::vector<CStitchPos>& v, size_t i) {
    return std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
}

// Whether stitch i of a column along x from 0 to 60 mm lies in its middle, 5 mm or more from either end.
bool InColumnMiddle(const std::vector<CStitchPos>& v, size_t i) {
    return std::min(v[i].x, v[i - 1].x) > 5000 && std::max(v[i].x, v[i - 1].x) < 55000;
}

double LongestInColumnMiddle(const std::vector<CStitchPos>& v) {
    double longest = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (InColumnMiddle(v, i)) longest = std::max(longest, StitchLength(v, i));
    return longest;
}

}  // namespace

TEST(FillKinds, CentreColumnEndsAreNotSewnBackOverTheTravel) {
    // A centre line of 60 mm, 25 mm wide, with the start and end the Centre Input tool gives it
    // (first point of the second side, last of the first side), reversed, and both on one side.
    // The fill begins at the start and ends at the end; no stitch at either end is longer than the
    // longest the kind sews in the middle of the column (give or take 0.1 mm); and where start and end lie on different
    // sides, each end row is crossed once, not travelled down and sewn back up.
    PointList centre = Design({{0, 0}, {60000, 0}});
    std::vector<ColumnKind> kinds(std::begin(kColumnKinds), std::end(kColumnKinds));
    kinds.push_back({11, "straight line"});  // sews no underlay, so it is tried here only
    for (const ColumnKind& kind : kinds) {
        CStitchFillType fill;
        CStitchEffect effect;
        fill.m_nStitchType = kind.type;
        fill.m_InputCenterC.m_nWidth = 2500;
        PointList a, b, rungs;
        g_GetCentricTwoSidePoint(centre, fill, 0, a, b, rungs);
        ASSERT_FALSE(a.IsEmpty() || b.IsEmpty());
        const struct {
            CTPoint start, end;
            bool crossOnce;
        } ends[] = {{b.GetHead(), a.GetTail(), true}, {a.GetTail(), b.GetHead(), true}, {a.GetHead(), a.GetTail(), false}};
        for (const auto& e : ends) {
            SCOPED_TRACE(testing::Message() << kind.name << " from " << e.start.x << "," << e.start.y << " to "
                                            << e.end.x << "," << e.end.y);
            const std::vector<CStitchPos> v = SewColumn(centre, e.start, e.end, fill, effect);
            ASSERT_GT(v.size(), 20u);
            EXPECT_LE(std::hypot(v.front().x - e.start.x, v.front().y - e.start.y), 10);
            EXPECT_LE(std::hypot(v.back().x - e.end.x, v.back().y - e.end.y), 10);
            const double middle = LongestInColumnMiddle(v);
            for (size_t i = 1; i < v.size(); ++i) {
                if (InColumnMiddle(v, i)) continue;
                EXPECT_LE(StitchLength(v, i), middle + 100) << "stitch " << i << " of " << v.size();
            }
            if (!e.crossOnce) continue;
            for (int x : {0, 60000}) {
                std::vector<int> ys;
                for (const CStitchPos& s : v)
                    if (s.x == x) ys.push_back(s.y);
                EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()) || std::is_sorted(ys.rbegin(), ys.rend()))
                    << "end row at x " << x << ": " << ys.size() << " needle points";
            }
        }
    }
}

TEST(FillKinds, ColumnUnderlayLeadsToWhereTheFirstRowBegins) {
    // A centre line of 60 mm, 10 mm wide, under each underlay kind, with start and end on different
    // sides, reversed, and on one side (A forwards and back, B). The underlay's last travel ends
    // where the fill's first row begins: the stitch into that row is no longer than a travel
    // stitch (a run of up to 3.3 mm has no inner point) nor than the fill's stitches in the middle,
    // and the column still begins at its start end.
    PointList centre = Design({{0, 0}, {60000, 0}});
    for (const ColumnKind& kind : kColumnKinds) {
        CStitchFillType fill;
        fill.m_nStitchType = kind.type;
        fill.m_InputCenterC.m_nWidth = 1000;
        PointList a, b, rungs;
        g_GetCentricTwoSidePoint(centre, fill, 0, a, b, rungs);
        ASSERT_FALSE(a.IsEmpty() || b.IsEmpty());
        const struct {
            CTPoint start, end;
        } ends[] = {{b.GetHead(), a.GetTail()},
                    {a.GetTail(), b.GetHead()},
                    {a.GetHead(), a.GetTail()},
                    {a.GetTail(), a.GetHead()},
                    {b.GetHead(), b.GetTail()}};
        for (const auto& e : ends) {
            CStitchEffect effect;
            const std::vector<CStitchPos> plain = SewColumn(centre, e.start, e.end, fill, effect);
            ASSERT_FALSE(plain.empty());
            const double middle = LongestInColumnMiddle(plain);
            for (int type = 0; type <= 5; ++type) {
                SCOPED_TRACE(testing::Message() << kind.name << ", underlay " << type << ", from " << e.start.x << ","
                                                << e.start.y << " to " << e.end.x << "," << e.end.y);
                effect.m_Underlay.m_Layer[0].m_bUse = 1;
                effect.m_Underlay.m_Layer[0].m_nType = type;
                const std::vector<CStitchPos> v = SewColumn(centre, e.start, e.end, fill, effect);
                ASSERT_FALSE(v.empty());
                // The fill's rows are the same with the underlay as without: the first stitch of
                // what both end with is the first row's first.
                size_t i = v.size(), j = plain.size();
                while (i > 0 && j > 0 && v[i - 1].x == plain[j - 1].x && v[i - 1].y == plain[j - 1].y) --i, --j;
                ASSERT_GT(i, 0u);
                ASSERT_LT(i, v.size());
                EXPECT_LE(StitchLength(v, i), std::min(middle, 3300.0) + 100) << "from " << v[i - 1].x << "," << v[i - 1].y;
                EXPECT_LE(std::hypot(v.front().x - e.start.x, v.front().y - e.start.y), 5100);
            }
        }
    }
}

namespace {

// How much the needle sews within 0.5 mm of the row from a to b, from its first needle point until it
// first leaves there.
double SewnAtRowBeforeLeaving(const std::vector<CStitchPos>& v, const CTPoint& a, const CTPoint& b) {
    const auto near = [&](const CStitchPos& p) { return SegmentDistance(p.x, p.y, a.x, a.y, b.x, b.y) <= 500; };
    double sewn = 0;
    for (size_t i = 1; i < v.size() && near(v[i - 1]) && near(v[i]); ++i) sewn += StitchLength(v, i);
    return sewn;
}

}  // namespace

TEST(FillKinds, ColumnUnderlayBeginsWhereTheFirstTravelEnds) {
    // A centre line of 60 mm, 25 mm wide, with start and end on one side at one end (side A or B,
    // forwards or back) or as the Centre Input tool gives them, and a closed centre line (a ring)
    // with start = end, under each underlay kind. The travel from the start leads to where the
    // underlay begins, so the needle crosses the start row at most once before it moves on along
    // the column (before, the travel ran across to the other side and the underlay began back on
    // the start side: a 15-23 mm stitch, or the same line in split pieces). And no stitch is
    // longer than the longest stitch (the double zigzag's crossings between its two passes), nor
    // at the column's ends longer than the longest in its middle (the run back along the middle
    // after zigzag and tatami layers, the step from one contour line to the next).
    PointList line = Design({{0, 0}, {60000, 0}}), ring;
    for (int k = 0; k < 24; ++k)
        ring.AddTail(CTPoint((int)(20000 * std::cos(k * M_PI / 12)), (int)(20000 * std::sin(k * M_PI / 12))));
    for (const ColumnKind& kind : kColumnKinds) {
        for (int closed : {0, 1}) {
            PointList& centre = closed ? ring : line;
            CStitchFillType fill;
            fill.m_nStitchType = kind.type;
            fill.m_InputCenterC.m_nWidth = 2500;
            PointList a, b, rungs;
            g_GetCentricTwoSidePoint(centre, fill, closed, a, b, rungs);
            ASSERT_FALSE(a.IsEmpty() || b.IsEmpty());
            struct Ends {
                CTPoint start, end, rowA, rowB;
                bool oneSide;
            };
            std::vector<Ends> ends;
            if (closed) {
                ends.push_back({a.GetHead(), a.GetHead(), a.GetHead(), b.GetHead(), true});
            } else {
                ends.push_back({a.GetHead(), a.GetTail(), a.GetHead(), b.GetHead(), true});
                ends.push_back({a.GetTail(), a.GetHead(), a.GetTail(), b.GetTail(), true});
                ends.push_back({b.GetHead(), b.GetTail(), a.GetHead(), b.GetHead(), true});
                ends.push_back({b.GetTail(), b.GetHead(), a.GetTail(), b.GetTail(), true});
                // The Centre Input tool's start and end, on different sides: there the column
                // begins with the underlay's own first stitch.
                ends.push_back({b.GetHead(), a.GetTail(), a.GetHead(), b.GetHead(), false});
            }
            for (const Ends& e : ends) {
                const double row = std::hypot(e.rowB.x - e.rowA.x, e.rowB.y - e.rowA.y);
                for (int type = 0; type <= 5; ++type) {
                    SCOPED_TRACE(testing::Message() << kind.name << (closed ? ", ring" : "") << ", underlay " << type
                                                    << ", from " << e.start.x << "," << e.start.y << " to "
                                                    << e.end.x << "," << e.end.y);
                    CStitchEffect effect;
                    effect.m_Underlay.m_Layer[0].m_bUse = 1;
                    effect.m_Underlay.m_Layer[0].m_nType = type;
                    const std::vector<CStitchPos> v = SewColumn(centre, e.start, e.end, fill, effect, closed);
                    ASSERT_GT(v.size(), 20u);
                    if (e.oneSide) EXPECT_LE(std::hypot(v.front().x - e.start.x, v.front().y - e.start.y), 10);
                    EXPECT_LE(SewnAtRowBeforeLeaving(v, e.rowA, e.rowB), row + 1000);
                    size_t longest = 1;
                    for (size_t i = 2; i < v.size(); ++i)
                        if (StitchLength(v, i) > StitchLength(v, longest)) longest = i;
                    EXPECT_LE(StitchLength(v, longest), 12100 + 1)
                        << "from " << v[longest - 1].x << "," << v[longest - 1].y;
                    if (closed) continue;
                    size_t end = 0;
                    for (size_t i = 1; i < v.size(); ++i)
                        if (!InColumnMiddle(v, i) && (end == 0 || StitchLength(v, i) > StitchLength(v, end))) end = i;
                    ASSERT_GT(end, 0u);
                    EXPECT_LE(StitchLength(v, end), LongestInColumnMiddle(v) + 100)
                        << "from " << v[end - 1].x << "," << v[end - 1].y << " to " << v[end].x << "," << v[end].y;
                }
            }
        }
    }
}

// Pattern Repeat Split between two straight edges 60 mm long and 25 mm apart, the pattern's
// cell 30 mm high so that a row crosses one figure at most: the rows' long stitches are cut, and
// the cuts move from row to row. No more than four rows one after another are cut within 0.1 mm
// of one line away from the figures, and no sewn stitch is longer than the longest stitch.
TEST(FillKinds, PatternRepeatColumnCutsOfLongRowsDoNotLineUp) {
    for (int spacing : {0, 42, 28}) {  // 0.01 mm; 0 the factory's
        SCOPED_TRACE("spacing " + std::to_string(spacing));
        CStitchFillType fill;
        CStitchEffect effect;
        fill.m_nStitchType = 10;
        fill.m_Texture.m_nSizeY = fill.m_Texture.m_nRowSpacing = 3000;
        if (spacing > 0) fill.m_Texture.m_nSpacing = spacing;
        PointList e1, e2, pairs;
        e1.AddTail(CTPoint(0, 0));
        e1.AddTail(CTPoint(60000, 0));
        e2.AddTail(CTPoint(0, 25000));
        e2.AddTail(CTPoint(60000, 25000));
        SplitList splits;
        CList<CStitchPos, CStitchPos> out;
        ASSERT_EQ(g_CreateOppoisteStitch(e1, e2, pairs, splits, CTPoint(0, 0), CTPoint(60000, 25000), fill, effect, out),
                  1);
        std::vector<CStitchPos> v;
        for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
        ASSERT_GE(v.size(), 100u);
        // Rows run across the column, along y; a row ends where the needle turns back.
        std::map<long, size_t> last, now;
        size_t longestRun = 0, rows = 0;
        double longest = 0;
        std::vector<size_t> row;
        auto endRow = [&]() {
            now.clear();
            if (row.size() > 2) ++rows;
            for (size_t k = 1; k + 1 < row.size(); ++k) {
                const double y = v[row[k]].y;
                if (y < 1000 || y > 24000) continue;
                const long b = (long)std::floor(y / 100);
                size_t run = 1;
                for (long d = -1; d <= 1; ++d)
                    if (auto it = last.find(b + d); it != last.end()) run = std::max(run, it->second + 1);
                now[b] = std::max(now[b], run);
                longestRun = std::max(longestRun, run);
            }
            last.swap(now);
            row.clear();
        };
        int way = 0;
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i].nStitchKind != 1 || v[i - 1].nStitchKind != 1) {
                endRow();
                way = 0;
                continue;
            }
            longest = std::max(longest, std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y));
            const double dy = v[i].y - v[i - 1].y;
            const int w = dy > 300 ? 1 : dy < -300 ? -1 : 0;
            if (w == 0 || w != way) {
                endRow();
                way = w;
                if (w == 0) continue;
                row.push_back(i - 1);
            }
            row.push_back(i);
        }
        endRow();
        EXPECT_GE(rows, 50u);
        EXPECT_LE(longestRun, 4u);
        EXPECT_LE(longest, 12100 + 1);
    }
}

// A ring between edges of 30 and 20 mm radius, sewn in two parts that meet at the end row: the
// row on the seam is the section's first and its last, and no row is sewn twice; at 0.2 mm no spot
// near the seam takes more than three other needle points within 0.1 mm.
TEST(FillKinds, ClosedColumnSewsItsSeamRowOnce) {
    const double kPi = 3.141592653589793;
    auto arc = [&](double r, int n) {
        PointList l;
        for (int i = 0; i <= n; ++i)
            l.AddTail(CTPoint((int)std::lround(r * std::cos(2 * kPi * i / n)), (int)std::lround(r * std::sin(2 * kPi * i / n))));
        return l;
    };
    auto on = [&](double r, double degrees) {
        return CTPoint((int)std::lround(r * std::cos(degrees * kPi / 180)), (int)std::lround(r * std::sin(degrees * kPi / 180)));
    };
    // The end just before the seam (the first part sews from the seam nearly all the way round),
    // and the start past the end (the first part sews back to the seam's far side).
    const struct {
        const char* name;
        double start, end;
    } ends[] = {{"end before the seam", 0, -5}, {"start past the end", 90, 45}};
    for (int type : {FILL_SATIN, FILL_TATAMI, FILL_TEXTURE})
        for (int spacing : {0, 20})
            for (const auto& e : ends) {
                SCOPED_TRACE("type " + std::to_string(type) + " spacing " + std::to_string(spacing) + ", " + e.name);
                CStitchFillType fill;
                CStitchEffect effect;
                fill.m_nStitchType = type;
                if (spacing) *(type == FILL_SATIN ? &fill.m_Satin.m_nSpacing
                               : type == FILL_TATAMI ? &fill.m_Tatami.m_nSpacing
                                                     : &fill.m_Texture.m_nSpacing) = spacing;
                PointList outer = arc(30000, 96), inner = arc(20000, 64), pairs;
                SplitList splits;
                CList<CStitchPos, CStitchPos> out;
                g_CreateTwainStitch(outer, inner, pairs, splits, on(30000, e.start), on(20000, e.end), fill, effect, out);
                std::vector<CStitchPos> v;
                for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
                ASSERT_GT(v.size(), 300u);
                // Every sewn stitch over 1 mm by its two ends, either way round.
                std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> laid;
                int twice = 0;
                for (size_t i = 1; i < v.size(); ++i) {
                    if (v[i].nStitchKind != 1 || v[i - 1].nStitchKind != 1) continue;
                    if (std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y) <= 1000) continue;
                    auto a = std::make_pair(v[i - 1].x, v[i - 1].y), b = std::make_pair(v[i].x, v[i].y);
                    if (++laid[std::minmax(a, b)] == 2) ++twice;
                }
                EXPECT_EQ(twice, 0);
                int most = 0;
                for (const CStitchPos& p : v) {
                    if (std::hypot(p.x - 25000.0, (double)p.y) > 6000 || std::fabs((double)p.y) > 2000) continue;
                    int n = -1;
                    for (const CStitchPos& q : v) n += std::hypot(q.x - p.x, q.y - p.y) <= 100;
                    most = std::max(most, n);
                }
                EXPECT_LE(most, 3);
            }
}

// Motif run, return stitch and rope with their shared path preparation and travel stitches.
#include "test_support.h"

#include <filesystem>
#include <memory>
#include <string>

#include "afxpath.h"
#include "dravik/runstitch.h"
#include "fendral/libraryfiles.h"

// Declared by hand because no header carries it, so the signature must stay in step with the
// definition in effect_record.cpp or the link fails. It has to stand outside the unnamed namespace
// below; inside it, this would name a different function with no body.
std::shared_ptr<CStitchEffect> MakeTestEffect(bool changed);

namespace {

using namespace dravik;

// Reads the node types in list order, so that a test can check the curve structure separately from
// the coordinates that Xys compares.
std::vector<int> Kinds(const CList<dPOINT>& list) {
    std::vector<int> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos).nType);
    return v;
}

double Length(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// ---- preparation and travel -------------------------------------------------------------------

TEST(OutlinePath, OpenPathRunsFromTheEndNearerTheStart) {
    CList<dPOINT> cubic, prepared;
    AddPoints(cubic, {{0, 0, 1}, {10, 10, 3}, {20, 10, 3}, {30, 0, 0}});
    // The start (31, 0) is 1 from the last node and 31 from the first, so the path is turned
    // round. The new head must carry type 1 because it now starts the cubic; the old head keeps
    // its 1 at the tail.
    g_PrepareOutlinePath(cubic, 0, dPOINT(31, 0), dPOINT(0, 0), prepared);
    EXPECT_EQ(Xys(prepared), (XyList{{30, 0}, {20, 10}, {10, 10}, {0, 0}}));
    EXPECT_EQ(Kinds(prepared), (std::vector<int>{1, 3, 3, 1}));

    CList<dPOINT> line, kept;
    AddPoints(line, {{0, 0}, {10, 0}});
    // (5, 3) lies sqrt(34) from both ends. Only a strictly nearer end may reverse the path, so a
    // tie keeps the given order.
    g_PrepareOutlinePath(line, 0, dPOINT(5, 3), dPOINT(0, 0), kept);  // equal distances
    EXPECT_EQ(Xys(kept), (XyList{{0, 0}, {10, 0}}));
}

TEST(OutlinePath, ClosedRingBeginsNearTheStartUnlessNearANode) {
    CList<dPOINT> square, prepared;
    AddPoints(square, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The point of the ring nearest the start is (50, 0), 50 from both neighbouring nodes. The
    // ring is opened there and closed by repeating that point, which turns four nodes into six
    // points.
    g_PrepareOutlinePath(square, 1, dPOINT(50, -5), dPOINT(50, -5), prepared);
    EXPECT_EQ(Xys(prepared), (XyList{{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {50, 0}}));
    EXPECT_EQ(prepared.GetTail().nType, 0);

    CList<dPOINT> small, notRotated;
    AddPoints(small, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The same position on a side of 10 is only 5 from either node, too near to insert a new one.
    // The ring keeps its first node, but that node is still repeated at the end to close it.
    g_PrepareOutlinePath(small, 1, dPOINT(5, -5), dPOINT(5, -5), notRotated);
    EXPECT_EQ(Xys(notRotated), (XyList{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    CList<dPOINT> atStart;
    g_PrepareOutlinePath(square, 1, dPOINT(0, 0), dPOINT(0, 0), atStart);
    EXPECT_EQ(Xys(atStart), (XyList{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
}

// Numbers the stitches 1, 2, 3 and so on through nAttrCode. A travel stitch copied from the list
// keeps its source's number, so Codes shows which stitch was repeated, and in what order, without
// comparing coordinates.
CList<STITCH_PT> Stitches(std::initializer_list<XyPair> xy) {
    CList<STITCH_PT> list;
    BYTE code = 1;
    for (const XyPair& p : xy) {
        STITCH_PT s(p.first, p.second, 0, 1);
        s.nAttrCode = code++;  // travel stitches must repeat every byte
        list.AddTail(s);
    }
    return list;
}

std::vector<int> Codes(const CList<STITCH_PT>& list) {
    std::vector<int> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos).nAttrCode);
    return v;
}

TEST(OutlinePath, TravelStitches) {
    struct Case {
        const char* name;
        BYTE closed;
        dPOINT start, end;
        std::vector<int> want;  // codes 1.. of the stitches 0, 100, 109.1, 300
    };
    // In the first case stitch 3 is about 1.0 from the start and stitch 2 about 9.1, so 3, 3, 2
    // goes in front: the nearest stitch doubled, then the way back to the first. At the end an
    // open path walks back from its last stitch (3, 2, 2), while a closed one goes on from the
    // ring's start (2, 2). The stitch that the end falls on is doubled as well.
    const Case cases[] = {
        {"start travel from the nearest stitch", 0, dPOINT(109, 1), dPOINT(300, 0), {3, 3, 2, 1, 2, 3, 4}},
        {"start within 10.0 of the first stitch", 0, dPOINT(9, 0), dPOINT(300, 0), {1, 2, 3, 4}},
        // 4.9 and 4.2 away both count as 4: the earlier stitch is the end stitch.
        {"end travel, open", 0, dPOINT(0, 0), dPOINT(104.9, 0), {1, 2, 3, 4, 3, 2, 2}},
        {"end travel, closed", 1, dPOINT(0, 0), dPOINT(104.9, 0), {1, 2, 3, 4, 2, 2}},
        {"closed, end stitch is the first", 1, dPOINT(0, 0), dPOINT(0, 20), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CList<STITCH_PT> list = Stitches({{0, 0}, {100, 0}, {109.1, 0}, {300, 0}});
        g_AddTravelStitches(list, c.closed, c.start, c.end);
        EXPECT_EQ(Codes(list), c.want);
    }
    // Both points lie far from the origin, so only the list being empty can prevent travel
    // stitches here; there is no nearest stitch to look up.
    CList<STITCH_PT> empty;
    g_AddTravelStitches(empty, 0, dPOINT(50, 50), dPOINT(90, 90));
    EXPECT_TRUE(empty.IsEmpty());
}

// ---- rope -------------------------------------------------------------------------------------

STITCH_PARAM RopeParams(double angle, BYTE kind) {
    STITCH_PARAM sp;
    sp.SetDefaults();
    // Lengths in the run library are tenths of a millimetre, so 30 is 3 mm; the export's path
    // coordinates are thousandths, where the same spacing is 3000.
    sp.dRopeSpacing = 30;
    sp.dRopeAngle = angle;
    sp.dRopeThickness = 20;       // width
    sp.dRopeGroupThickness = 4;   // between the strokes
    sp.bRopeKind = kind;
    return sp;
}

TEST(Rope, StraightPathThroughTheExport) {
    CStitchOutlineType outline;
    outline.m_nStitchType = 24;
    auto effect = MakeTestEffect(false);
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(0, 0));
    path.AddTail(CTPoint(30000, 0));  // ten spacings of 3 mm
    for (int kind : {0, 1}) {
        outline.m_RopeRun.m_nRopeType = (BYTE)kind;
        CList<CStitchPos, CStitchPos> out;
        EXPECT_EQ(g_CreateRunStitch(path, 1210, CTPoint(0, 0), CTPoint(30000, 0), outline, *effect, out, 0), 1);
        // Both figures are the first and last point plus the stroke ends of ten pieces: 2 + 10 x 2
        // = 22 for the single stroke and 2 + 10 x 4 = 42 for the triple one. The export's types 0
        // and 1 thus give the counts of kinds 1 and 2 in the tests below.
        EXPECT_EQ(out.GetCount(), kind == 0 ? 22 : 42);
        EXPECT_EQ(out.GetTail().x, 30000);
    }
}

TEST(Rope, SlantedStitchSpansTheWidth) {
    struct Case {
        double angle, expected;
    };
    // A stroke that crosses a width of 20 at angle a is 20 / sin(a) long: 20 at 90 degrees, about
    // 26.1 at 50 and about 77.3 at 15. The formula has no usable value once the sine reaches zero,
    // hence the fallback angle.
    const double s50 = 20 / std::sin(50 * kPi / 180), s15 = 20 / std::sin(15 * kPi / 180);
    // Angles never offered (sin <= 0) take the nearest angle the panel offers.
    for (Case c : {Case{90, 20}, Case{50, s50}, Case{0, s15}, Case{-30, s15}, Case{200, s15}}) {
        SCOPED_TRACE(c.angle);
        CList<dPOINT> T, rope;
        AddPoints(T, {{0, 0}, {30, 0}});
        g_BuildRopeStitches(T, RopeParams(c.angle, 1), rope);
        // One spacing gives one piece: first point, two stroke ends, last point. The count must be
        // asserted before v[1] and v[2] are read as the stroke.
        ASSERT_EQ(rope.GetCount(), 4);
        const std::vector<dPOINT> v = ToVector(rope);
        EXPECT_NEAR(Length(v[1], v[2]), c.expected, 1e-9);
        EXPECT_NEAR((v[1].x + v[2].x) / 2, 15, 1e-9);  // crosses the path at the piece's middle
    }
    // Triple: right copy, diagonal back, left copy, the two copies thickness apart.
    CList<dPOINT> T, rope;
    AddPoints(T, {{0, 0}, {30, 0}});
    g_BuildRopeStitches(T, RopeParams(90, 2), rope);
    // The piece's middle is x = 15 and the strokes stand 4 apart, so they fall at 17 and 13; half
    // the width of 20 puts their ends at y = -10 and 10. The step from (17, 10) to (13, -10) is
    // the diagonal.
    EXPECT_EQ(Xys(rope), (XyList{{0, 0}, {17, -10}, {17, 10}, {13, -10}, {13, 10}, {30, 0}}));
}

TEST(Rope, DegeneratePathsAndClosedRing) {
    CList<dPOINT> dot;
    // A path without length has no direction to lay strokes across, so just its two points come
    // back.
    AddPoints(dot, {{5, 5}, {5, 5}});
    CList<STITCH_PT> out;
    g_CreateRopeRun(dot, 0, dPOINT(5, 5), dPOINT(5, 5), RopeParams(50, 1), out);
    EXPECT_EQ(Xys(out), (XyList{{5, 5}, {5, 5}}));

    CList<dPOINT> square;
    AddPoints(square, {{0, 0}, {60, 0}, {60, 60}, {0, 60}});
    CList<STITCH_PT> ring;
    g_CreateRopeRun(square, 1, dPOINT(0, 0), dPOINT(0, 0), RopeParams(50, 1), ring);
    // 4 sides of 2 pieces, each side first point, 2 ends per piece, last point, joined at one
    // point; the closing side from the first point to itself adds that point once more.
    ASSERT_EQ(ring.GetCount(), 6 + 3 * 5 + 1);
    const std::vector<STITCH_PT> v = ToVector(ring);
    EXPECT_EQ(Xy(v[v.size() - 1]), XyPair(0, 0));
    EXPECT_EQ(Xy(v[v.size() - 2]), XyPair(0, 0));

    CList<STITCH_PT> none;
    STITCH_PARAM zero = RopeParams(50, 1);
    zero.dRopeSpacing = 0;
    g_CreateRopeRun(square, 1, dPOINT(0, 0), dPOINT(0, 0), zero, none);
    CList<dPOINT> empty;
    g_CreateRopeRun(empty, 0, dPOINT(0, 0), dPOINT(0, 0), RopeParams(50, 1), none);
    EXPECT_TRUE(none.IsEmpty());
}

// ---- return stitch ----------------------------------------------------------------------------

STITCH_PARAM ReturnParams(int count) {
    STITCH_PARAM sp;
    sp.SetDefaults();
    // The count is stored in a byte, so 255 is the largest value the pass count test can try.
    sp.bReturnCount = (BYTE)count;
    sp.dReturnLen = 30;
    sp.dReturnMinLen = 6;
    sp.dReturnChord = 0.07;
    sp.dReturnThickness = 2;
    sp.dReturnOverlap = 0.5;
    return sp;
}

TEST(ReturnStitch, PassCountsAndTheThreePassFigure) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {20, 0}});  // one piece: no overlap extension
    for (int count : {0, 1, 2, 3, 4, 5, 6, 255}) {
        SCOPED_TRACE(count);
        CList<dPOINT> R;
        g_BuildReturnSections(path, ReturnParams(count), R);
        // Each pass is one stitch, so 4 points are three passes and 6 are five. Counts below 3 are
        // raised to 3, 4 becomes 5, and larger ones stop at 5.
        EXPECT_EQ(R.GetCount(), count <= 3 ? 4 : 6);
    }
    CList<dPOINT> R;
    g_BuildReturnSections(path, ReturnParams(3), R);
    // Each pass is as long as the piece, 20, and ends 2 to the side, so it reaches sqrt(400 - 4),
    // about 19.9, along it. The way back lands at 20 - 19.9, about 0.1, on the other side, and the
    // last pass from there to (20, 0) is again 20 long.
    const double c = std::sqrt(400.0 - 4.0);  // the passes end thickness 2 off the piece
    EXPECT_EQ(Xys(R), (XyList{{0, 0}, {Round6(c), -2}, {Round6(20 - c), 2}, {20, 0}}));
}

TEST(ReturnStitch, ShortPiecesAndOverlap) {
    CList<dPOINT> shortPiece;
    AddPoints(shortPiece, {{0, 0}, {1, 0}});
    // A piece of 1 is shorter than the thickness of 2, and the root of 1 - 4 does not exist. The
    // expected points are those of an offset cut to 1: the reach is sqrt(1 - 1) = 0, giving (0,
    // -1) and (1 - 0, 1).
    g_BuildReturnStitches(shortPiece, 3, 2.0, 0.5);
    EXPECT_EQ(Xys(shortPiece), (XyList{{0, 0}, {0, -1}, {1, 1}, {1, 0}}));

    // Every backward pass but the first reaches (overlap + 1) x the piece length back.
    CList<dPOINT> pieces;
    AddPoints(pieces, {{0, 0}, {20, 0}, {40, 0}});
    g_BuildReturnStitches(pieces, 3, 2.0, 0.5);
    const std::vector<dPOINT> v = ToVector(pieces);
    ASSERT_EQ(v.size(), 7u);
    // Three points are added per piece, so v[2] and v[5] end the backward passes and v[3] and v[6]
    // are the pieces' far ends. The first piece keeps its plain 20; the second gives (0.5 + 1) x
    // 20 = 30.
    EXPECT_NEAR(Length(v[2], v[3]), 20, 1e-9);
    EXPECT_NEAR(Length(v[5], v[6]), 30, 1e-9);
}

// Five passes on a path with a corner: forward to the right of the piece, back, forward on its left,
// back, forward; after a section's first piece the way back reaches the overlap beyond its start.
TEST(ReturnStitch, FivePassesAlternateSidesAndReachBack) {
    CList<dPOINT> path, R;
    AddPoints(path, {{0, 0}, {60, 0}, {60, 45}});
    g_BuildReturnSections(path, ReturnParams(5), R);  // stitch 30, overlap 0.5, thickness 2
    const std::vector<dPOINT> v = ToVector(R);
    // A whole stitch first, then pieces of at most 30 / 1.5; the corner is sewn once.
    const XyList ends = {{0, 0}, {30, 0}, {45, 0}, {60, 0}, {60, 22.5}, {60, 33.75}, {60, 45}};
    ASSERT_EQ(v.size(), 5 * (ends.size() - 1) + 1);
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(Xy(v[5 * i]), ends[i]) << i;
    // A corner or pass end sewn twice in one place would show up here as a stitch of almost no
    // length.
    for (size_t i = 1; i < v.size(); ++i) EXPECT_GT(Length(v[i - 1], v[i]), 0.1) << i;

    for (size_t p = 0; p + 1 < ends.size(); ++p) {
        SCOPED_TRACE(p);
        const dPOINT &A = v[5 * p], &C = v[5 * p + 5];
        const double J = Length(A, C), dx = (C.x - A.x) / J, dy = (C.y - A.y) / J;
        // These two give a point's position relative to the piece: the distance along it from A,
        // and the signed distance to the side, positive on the left. They make the checks
        // independent of the leg's direction.
        auto along = [&](const dPOINT& q) { return (q.x - A.x) * dx + (q.y - A.y) * dy; };
        auto left = [&](const dPOINT& q) { return dx * (q.y - A.y) - dy * (q.x - A.x); };
        // The points are read in sewing order; the names do not follow it, X4 being sewn before
        // X3.
        const dPOINT &X1 = v[5 * p + 1], &X2 = v[5 * p + 2], &X4 = v[5 * p + 3], &X3 = v[5 * p + 4];
        // Forward passes end at the far end, backward ones at the near end.
        EXPECT_GT(along(X1), J / 2);
        EXPECT_LT(along(X2), J / 2);
        EXPECT_GT(along(X4), J / 2);
        EXPECT_LT(along(X3), J / 2);
        EXPECT_NEAR(left(X1), -2, 1e-9);
        EXPECT_LT(left(X2), -0.5);
        EXPECT_GT(left(X4), 1.5);
        EXPECT_GT(left(X3), 0.5);
        // Pieces 0 and 3 begin at (0, 0) and at the corner (60, 0). There the way back must stay
        // within the piece; on the others it goes half a piece past the start, for example to
        // about x = 22.5 for the piece from 30 to 45.
        const bool sectionStart = p == 0 || p == 3;
        if (sectionStart) {
            EXPECT_GT(along(X3), 0);
        } else {
            EXPECT_NEAR(along(X3), -0.5 * J, 0.1);
            EXPECT_NEAR(along(X2), -0.5 * J, 0.5);
        }
    }
}

TEST(ReturnStitch, StrayControlPointKeepsThePointBeforeIt) {
    CList<dPOINT> path, R;
    AddPoints(path, {{0, 0}, {20, 0, 3}, {40, 0}});
    g_BuildReturnSections(path, ReturnParams(3), R);
    ASSERT_FALSE(R.IsEmpty());
    EXPECT_EQ(Xy(R.GetTail()), XyPair(20, 0));

    CList<STITCH_PT> none;
    STITCH_PARAM zero = ReturnParams(3);
    // Small but not zero: the length is checked against a threshold, so such a value must lay
    // nothing instead of dividing the path into a huge number of stitches.
    zero.dReturnLen = 1e-7;
    g_CreateReturnRun(path, 0, dPOINT(0, 0), dPOINT(40, 0), zero, none);
    EXPECT_TRUE(none.IsEmpty());
}

// ---- motif run --------------------------------------------------------------------------------

STITCH_PARAM MotifParams(std::initializer_list<XyPair> motif) {
    STITCH_PARAM sp;
    sp.SetDefaults();
    // Motif points are in the motif's own units. The tests draw them 10 wide and 2 high, so with
    // the size set below (10, 1) ends up 100 along and 10 above the path.
    for (const XyPair& p : motif) sp.lstMotifRunStitches.AddTail(STITCH_PT(p.first, p.second, 0, 1));
    sp.dMotifRunWidth = 10;   // 100 across
    sp.dMotifRunHeight = 2;   // 20 high
    sp.dMotifRunSpacing = 100;
    sp.bMotifRunKeepFirst = 0;
    sp.bMotifRunKeepLast = 1;
    sp.bMotifRunArrangeH = 0;
    sp.dMotifRunDensity = 0.3;
    return sp;
}

CList<STITCH_PT> MotifsOn(double length, const STITCH_PARAM& sp) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {length, 0}});
    FILL_PARAM fp;
    fp.SetDefaults();
    CList<STITCH_PT> out;
    // Start and end are the path's own end points, so the path is not reversed and the result can
    // be compared with the bare motif copies.
    g_CreateMotifRun(path, 0, dPOINT(0, 0), dPOINT(length, 0), fp, sp, out);
    return out;
}

TEST(MotifRun, KeepLastAndArrangement) {
    STITCH_PARAM sp = MotifParams({{0, -1}, {10, 1}});
    sp.bMotifRunKeepLast = 0;
    EXPECT_EQ(Xys(MotifsOn(200, sp)), (XyList{{0, -10}, {100, 10}}));  // three anchors, one copy
    sp.bMotifRunKeepLast = 1;
    // The copies cover 0 to 100 and 100 to 200, so the anchor at 200 begins none. The keep-last
    // flag decides whether the copy that ends there is laid.
    EXPECT_EQ(Xys(MotifsOn(200, sp)), (XyList{{0, -10}, {100, 10}, {100, -10}, {200, 10}}));

    // Alternate H arrangement: the middle stitch of each of five copies is up (+) or mirrored (-).
    STITCH_PARAM alt = MotifParams({{0, -1}, {5, 1}, {10, 0}});
    alt.bMotifRunArrangeH = 2;
    for (BYTE keepFirst : {0, 1}) {
        alt.bMotifRunKeepFirst = keepFirst;
        const std::vector<STITCH_PT> v = ToVector(MotifsOn(500, alt));
        ASSERT_EQ(v.size(), 15u);
        std::vector<int> up;
        // The middle stitch is drawn at +1, the top of the motif, so the sign of its y tells
        // whether that copy was mirrored. Keeping the first copy only shifts the alternation by
        // one.
        for (size_t k = 0; k < 5; ++k) up.push_back(v[3 * k + 1].y > 0 ? 1 : -1);
        EXPECT_EQ(up, keepFirst ? (std::vector<int>{1, -1, 1, -1, 1}) : (std::vector<int>{-1, 1, -1, 1, -1}));
    }
}

TEST(MotifRun, LongMotifStitchesSplit) {
    for (double len : {250.0, 121.0}) {
        CList<STITCH_PT> motif;
        motif.AddTail(STITCH_PT(0, 0, 0, 1));
        motif.AddTail(STITCH_PT(len, 0, 0, 1));
        // 250 needs three parts to stay within 121, since two would be 125 each. A stitch of
        // exactly 121 is within the limit and stays whole.
        g_SplitLongMotifStitches(motif, 121);
        if (len == 121.0) {
            EXPECT_EQ(motif.GetCount(), 2);
        } else {
            EXPECT_EQ(Xys(motif), (XyList{{0, 0}, {Round6(250.0 / 3), 0}, {Round6(500.0 / 3), 0}, {250, 0}}));
        }
    }
}

TEST(MotifRun, FireworkAndCloseCopies) {
    STITCH_PARAM fw = MotifParams({{0, -1}, {5, 1}, {10, 0}});
    fw.bMotifRunFirework = 1;
    // The path of 50 holds half a copy of 100, so the one copy is scaled by 0.5 in both
    // directions: 50 long, with its heights of 10 reduced to 5.
    EXPECT_EQ(Xys(MotifsOn(50, fw)), (XyList{{0, -5}, {25, 5}, {50, 0}}));  // half a spacing

    // The first copy ends 0.2 mm from where the second begins: its last stitch goes, no jump.
    const CList<STITCH_PT> out = MotifsOn(200, MotifParams({{0, 0}, {5, 1}, {7, -1}, {10, 0.2}}));
    // The stitch dropped is (100, 2), just before the second copy's (100, 0). The last copy has no
    // follower and keeps its end at (200, 2).
    EXPECT_EQ(Xys(out), (XyList{{0, 0}, {50, 10}, {70, -10}, {100, 0}, {150, 10}, {170, -10}, {200, 2}}));
    for (POSITION pos = out.GetHeadPosition(); pos;) EXPECT_EQ(out.GetNext(pos).nStitchType, 0);
}

// Gives each test a program folder of its own, named after the test, so that motif files can be
// written and looked up without touching a real installation.
class MotifExport : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("NRV_TEST_OUTPUT");
        folder = std::filesystem::path(base ? base : "/tmp") /
                 ("dravik_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since old motif files would
        // otherwise be found by the test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "theme");
        AfxSetProgramFolderOverride(CString(folder.string().c_str()));
    }
    void TearDown() override {
        // The override outlives the fixture, so it is reset here; later tests would otherwise look
        // in a folder that has been deleted.
        AfxSetProgramFolderOverride(CString());
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(MotifExport, CopiesJoinedByJumps) {
    CList<CStitchPos, CStitchPos> motif;
    motif.AddTail(CStitchPos(0, -100));
    motif.AddTail(CStitchPos(500, 100));
    motif.AddTail(CStitchPos(1000, 0));
    // The folder must exist before the file is written into it. The outline below never sets a
    // motif name, so these two names have to match its defaults for the copies to be found.
    ASSERT_EQ(g_CreateMotifFolder(CString("default")), 1);
    ASSERT_EQ(g_CreateMotifFile(motif, CString("default"), CString("motif001")), 1);

    CStitchOutlineType outline;  // motif run: 1 mm wide copies, 8.96 mm high, 20.48 mm apart
    outline.m_nStitchType = 22;
    outline.m_MotifRun.m_nWidth = 100;
    outline.m_MotifRun.m_nSpacing = 2048;
    auto effect = MakeTestEffect(false);
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(0, 0));
    path.AddTail(CTPoint(40960, 0));
    CList<CStitchPos, CStitchPos> out;
    // The motif's lowest point is scaled to half the height of 8.96 mm, so the first stitch lies
    // at (0, -4480). Starting exactly there keeps travel stitches out of the count.
    EXPECT_EQ(g_CreateRunStitch(path, 1210, CTPoint(0, -4480), CTPoint(40960, 0), outline, *effect, out, 0), 1);
    // Two copies of three stitches; the 19.99 mm between them go in three jumps (two points).
    ASSERT_EQ(out.GetCount(), 8);
    std::vector<int> kinds, types;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        const CStitchPos& s = out.GetNext(pos);
        kinds.push_back(s.nStitchKind);
        types.push_back(s.nStitchType);
    }
    // The two points in the middle are the jump points, kind 2 and type 3; the jump itself ends on
    // the second copy's first stitch, which stays an ordinary one.
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 2, 2, 1, 1, 1}));
    EXPECT_EQ(types, (std::vector<int>{0, 0, 0, 3, 3, 0, 0, 0}));
    // The second copy starts one spacing along, at 20480, and is 1000 wide.
    EXPECT_EQ(out.GetTail().x, 21480);

    // The list still holds the eight stitches from above on purpose: with an unknown motif the
    // export must empty it and still return 1, so a result of 1 alone does not mean that stitches
    // were made.
    outline.m_MotifRun.m_strMotif = CString("nothere");
    EXPECT_EQ(g_CreateRunStitch(path, 1210, CTPoint(0, 0), CTPoint(40960, 0), outline, *effect, out, 0), 1);
    EXPECT_TRUE(out.IsEmpty());
}

}  // namespace

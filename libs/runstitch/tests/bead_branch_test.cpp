// The bead run and the branch run exports.
#include "test_support.h"

#include <memory>

#include "common/params/sequin_bead_info.h"
#include "common/records.h"
#include "dravik/runstitch.h"

std::shared_ptr<CStitchEffect> MakeTestEffect(bool changed);

namespace {

// GetNext returns the item at pos and moves pos on, and pos becomes null after the last item. An
// empty list therefore gives an empty vector.
template <class T, class A> std::vector<T> ToVector(const CList<T, A>& list) {
    std::vector<T> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

typedef CList<CTPoint, CTPoint> PointList;
typedef CList<CStitchPos, CStitchPos> StitchList;

struct BeadRun {
    CStitchOutlineType outline;
    // Type 70 reads entry 0, so the 15 entries serve types 70 to 84. NothingToLay tries 69 and 85,
    // one step outside on each side.
    CBeadInfo beads[15];
    // The run takes the effect by reference, so the fixture has to keep the record alive.
    std::shared_ptr<CStitchEffect> effect = MakeTestEffect(false);

    // Two scales meet in these tests: record lengths are in hundredths of a millimetre (300 is 3
    // mm), path coordinates in thousandths (3000 is 3 mm).
    BeadRun() {
        outline.m_nStitchType = 26;
        beads[0].m_nLength = 300;  // type 70: 3 mm high
    }
    int Run(PointList& path, StitchList& out, int closed = 0) {
        return g_CreateBeadRunStitch(path, CTPoint(0, 0), CTPoint(0, 0), outline, *effect, beads, out, closed);
    }
};

PointList Straight(int length) {
    PointList path;
    path.AddTail(CTPoint(0, 0));
    path.AddTail(CTPoint(length, 0));
    return path;
}

// Picks beads by attribute code 70, so it finds them only in runs that use bead type 70.
std::vector<CStitchPos> BeadsOf(const StitchList& out) {
    std::vector<CStitchPos> v;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        const CStitchPos& s = out.GetNext(pos);
        if (s.nAttrCode == 70) v.push_back(s);
    }
    return v;
}

TEST(BeadRun, BeadCountsByMode) {
    struct Case {
        const char* name;
        int spacing, arrangement, centre;
        size_t beads;
        double step;
    };
    // At 4 mm, 40 mm takes 10 beads, the last at 36 mm and none on the end point. At 3.6 mm it
    // takes 11.1, so 11 beads share the length at 3636.4 each. The arrangement for one bead more
    // turns 10 into 11 with the same step.
    const Case cases[] = {
        {"normal: 40 mm at 4 mm", 400, 0, 0, 10, 4000},
        {"interval below the pitch: equal spacing at 3.6 mm", 300, 0, 0, 11, 40000.0 / 11},
        {"one bead more", 400, 1, 0, 11, 40000.0 / 11},
        {"needle at the centre: equal spacing", 400, 0, 1, 10, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeadRun run;
        run.outline.m_BeadRun.m_nSpacing = c.spacing;
        run.outline.m_BeadRun.m_nSplitMode = c.arrangement;
        run.outline.m_BeadRun.m_bCentreNeedle = c.centre;
        PointList path = Straight(40000);
        StitchList out;
        EXPECT_EQ(run.Run(path, out), 1);
        const std::vector<CStitchPos> beads = BeadsOf(out);
        ASSERT_EQ(beads.size(), c.beads);
        // The tolerance of one unit allows for positions such as 3636.4 being stored as whole
        // numbers.
        for (size_t k = 0; k < beads.size(); ++k) EXPECT_NEAR(beads[k].x, k * c.step, 1.0);
    }
}

TEST(BeadRun, NormalModeStitchesAndTheCodedEnds) {
    BeadRun run;
    run.outline.m_BeadRun.m_nSpacing = 1000;
    PointList path = Straight(30000);
    StitchList out;
    ASSERT_EQ(run.Run(path, out), 1);
    // Beads sit at 0, 10000 and 20000 (entries 2, 7 and 12). Each is reached from a stitch 3600
    // further on, and the run returns there afterwards. The 10000 from 3600 to 13600 is then sewn
    // in three equal steps of 3333.3. The last bead is followed by one stitch to the end of the
    // path, which is written twice.
    const double want[] = {3600, 3600, 0, 3600, 6933.3, 10266.7, 13600, 10000, 13600,
                           16933.3, 20266.7, 23600, 20000, 23600, 30000, 30000};
    const std::vector<CStitchPos> v = ToVector(out);
    // Has to stop the test on a mismatch, because the loop below indexes want with the positions
    // of v.
    ASSERT_EQ(v.size(), std::size(want));
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x, want[i], 1.0) << i;
        EXPECT_EQ(v[i].nAttrCode, (i == 2 || i == 7 || i == 12) ? 70 : 0) << i;
        EXPECT_EQ(v[i].nStitchKind, 1);
        // Code 19 belongs on the second stitch and 20 on the last. Every other stitch carries 0.
        EXPECT_EQ(v[i].nFuncCode, i == 1 ? 19 : i + 1 == v.size() ? 20 : 0) << i;
        EXPECT_EQ(v[i].bFirst, i == 0 ? 1 : 0) << i;
        EXPECT_EQ(v[i].bLast, i + 1 == v.size() ? 1 : 0) << i;
    }
}

TEST(BeadRun, ClosedSquareSideBySide) {
    BeadRun run;
    run.outline.m_BeadRun.m_bKeepVertex = 1;
    PointList square;
    // The path holds four corners and does not repeat the first. The side from (0, 20000) back to
    // the start exists only because closed is 1, and beads 15 to 19 lie on it.
    for (CTPoint p : {CTPoint(0, 0), CTPoint(20000, 0), CTPoint(20000, 20000), CTPoint(0, 20000)}) square.AddTail(p);
    // Run takes the path by non-const reference, so this copy is what shows that the caller's path
    // is left as it was.
    const PointList before(square);
    StitchList out;
    ASSERT_EQ(run.Run(square, out, 1), 1);
    const std::vector<CStitchPos> beads = BeadsOf(out);
    ASSERT_EQ(beads.size(), 20u);  // five on each side, each side on its own
    // Beads come in path order, five to a side, so the index tells the side. Only the coordinate
    // that stays fixed along a side is checked, not the spacing.
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(beads[k].y, 0);
        EXPECT_EQ(beads[5 + k].x, 20000);
        EXPECT_EQ(beads[10 + k].y, 20000);
        EXPECT_EQ(beads[15 + k].x, 0);
    }
    EXPECT_EQ(ToVector(square), ToVector(before));
}

// Having nothing to lay still returns 1. The output must end up empty, not merely unchanged.
TEST(BeadRun, NothingToLay) {
    struct Case {
        const char* name;
        int type, keep, closed, height, edge;
        bool emptyPath;
    };
    const Case cases[] = {
        {"empty path", 70, 0, 0, 300, 30, true},
        {"empty closed path, per piece", 70, 1, 1, 300, 30, true},
        {"empty open path, per piece", 70, 1, 0, 300, 30, true},
        {"bead type past the table", 85, 0, 0, 300, 30, false},
        {"bead type before the table", 69, 0, 0, 300, 30, false},
        {"no pitch", 70, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeadRun run;
        run.outline.m_BeadRun.m_nBeadType = c.type;
        run.outline.m_BeadRun.m_bKeepVertex = c.keep;
        run.outline.m_BeadRun.m_nEdgeDistance = c.edge;
        run.beads[0].m_nLength = c.height;
        PointList path = c.emptyPath ? PointList() : Straight(40000);
        StitchList out;
        // A leftover stitch from an earlier run. Without it the final check would also pass if the
        // call never touched the list.
        out.AddTail(CStitchPos(7, 7));
        EXPECT_EQ(run.Run(path, out, c.closed), 1);
        EXPECT_TRUE(out.IsEmpty());
    }
}

// ---- branch run -------------------------------------------------------------------------------

struct Branch {
    // The list holds bare pointers and does not free them, so this struct owns the lines that Add
    // allocates.
    CTypedPtrList<CObList, CComplexline*> lines;
    CStitchOutlineType outline;
    std::shared_ptr<CStitchEffect> effect = MakeTestEffect(false);

    Branch() { outline.m_Run.m_nStitchLength = 30; }  // 0.3 mm

    ~Branch() {
        while (!lines.IsEmpty()) delete lines.RemoveHead();
    }
    void Add(std::initializer_list<CTPoint> pts) {
        auto* line = new CComplexline;
        for (const CTPoint& p : pts) line->m_listPoint.AddTail(p);
        lines.AddTail(line);
    }
    // Returns the x values with the -1 marker still in front, so the expected lists start with -1.
    // The run's own first stitch is therefore at index 1. This export returns 0 here, where the
    // bead run returns 1.
    std::vector<int> Xs(CTPoint start, CTPoint end) {
        StitchList out;
        out.AddTail(CStitchPos(-1, -1));  // appended to, never emptied
        EXPECT_EQ(g_CreateBranchStitch(lines, start, end, outline, *effect, out), 0);
        std::vector<int> xs;
        for (POSITION pos = out.GetHeadPosition(); pos;) xs.push_back(out.GetNext(pos).x);
        EXPECT_EQ(out.GetAt(out.FindIndex(1)).bFirst, 1);
        EXPECT_EQ(out.GetTail().bLast, 1);
        return xs;
    }
};

TEST(BranchRun, OneLineOutAndBack) {
    Branch b;
    b.Add({CTPoint(0, 0), CTPoint(1000, 0)});  // 1 mm at 0.3 mm: four pieces
    EXPECT_EQ(b.Xs(CTPoint(0, 0), CTPoint(1000, 0)), (std::vector<int>{-1, 0, 250, 500, 750, 1000}));
    EXPECT_EQ(b.Xs(CTPoint(1000, 0), CTPoint(0, 0)), (std::vector<int>{-1, 1000, 750, 500, 250, 0}));
    // Start and end both lie beside the middle of the line. The run goes to one end, back across
    // to the other and home to 500, so each half is sewn twice.
    EXPECT_EQ(b.Xs(CTPoint(500, 10), CTPoint(500, -10)),
              (std::vector<int>{-1, 500, 750, 1000, 750, 500, 250, 0, 250, 500}));
}

// The second line never shows up in the output: only the line nearest the start point is sewn.
TEST(BranchRun, OnlyTheLineNearestTheStart) {
    Branch b;
    b.Add({CTPoint(0, 0), CTPoint(1000, 0)});
    b.Add({CTPoint(0, 5000), CTPoint(1000, 5000)});
    // The end point lies nearest the other line: the run ends at the start line's point nearest it.
    EXPECT_EQ(b.Xs(CTPoint(0, 0), CTPoint(1000, 4900)), (std::vector<int>{-1, 0, 250, 500, 750, 1000}));
    // Start and end meet at the same end of the line, so the run must go out to 0 and come back,
    // giving nine stitches instead of five.
    EXPECT_EQ(b.Xs(CTPoint(1000, 100), CTPoint(1000, 100)), (std::vector<int>{-1, 1000, 750, 500, 250, 0, 250, 500, 750, 1000}));
}

}  // namespace

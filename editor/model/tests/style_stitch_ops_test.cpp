#include <gtest/gtest.h>

#include <cmath>

#include "model/tests/stitch_ops_support.h"
#include "primitives/manual_run.h"

using namespace stitchops;

namespace {

bool Empty(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Three objects of five stitches, numbered 1-5, 6-10 and 11-15 (links carry none): trim kind 27
// at 2, trim 25 at 4, colour changes at 8 and 14, a jump at 12.
struct SmallDesign {
    CNrvStyle s;
    EditRun* a;
    EditRun* b;
    EditRun* c;
    SmallDesign()
    {
        a = AppendEdit(s, Row(5));
        b = AppendEdit(s, Row(5, O, O + 1000));
        c = AppendEdit(s, Row(5, O, O + 2000));
        a->At(1).nAttrCode = 27;
        a->At(3).nAttrCode = 25;
        b->At(2).nFuncCode = 8;
        c->At(3).nFuncCode = 8;
        c->At(1).nStitchKind = 2;
        ClearLinkStitches(s);
        // The links mark the stitches they leave from as trims; these tests want only their own.
        for (EditRun* o : {a, b, c}) o->At(4).nAttrCode = 0;
        s.CountAllStitches();
    }
};

}  // namespace

TEST(StitchStepping, CountsAndMarks)
{
    struct Case {
        const char* name;
        int from;
        RECT (CNrvStyle::*step)();
        int to;
    };
    const Case cases[] = {
        {"next colour from no cursor", 0, &CNrvStyle::StepToNextColour, 15},
        {"previous object from no cursor", 0, &CNrvStyle::StepToPrevObject, 15},
        {"next colour", 1, &CNrvStyle::StepToNextColour, 8},
        {"next colour from a colour change", 8, &CNrvStyle::StepToNextColour, 14},
        {"no colour change after", 14, &CNrvStyle::StepToNextColour, 15},
        {"no colour change before", 5, &CNrvStyle::StepToPrevColour, 1},
        {"trim 27 found forward", 1, &CNrvStyle::StepToNextTrim, 2},
        {"trim 27 skipped backward", 3, &CNrvStyle::StepToPrevTrim, 1},
        {"trim 25 backward", 5, &CNrvStyle::StepToPrevTrim, 4},
        {"next object end", 3, &CNrvStyle::StepToNextObject, 5},
        {"previous object end", 7, &CNrvStyle::StepToPrevObject, 5},
        {"next section", 5, &CNrvStyle::StepToNextSection, 6},
        {"previous section", 6, &CNrvStyle::StepToPrevSection, 5},
        {"next function: the jump", 9, &CNrvStyle::StepToNextFunction, 12},
        {"previous function: the colour change", 12, &CNrvStyle::StepToPrevFunction, 8},
    };
    SmallDesign d;
    for (const Case& k : cases) {
        d.s.LocateCursorStitch(k.from);
        (d.s.*k.step)();
        EXPECT_EQ(d.s.GetCursorStitchNumber(), k.to) << k.name;
    }

    struct CountCase {
        int from;
        int forward;
        int n;
        int to;
        bool empty;
    };
    const CountCase counts[] = {{15, 1, 1, 15, true}, {1, 0, 1, 1, true}, {10, 1, 10, 15, false}, {4, 0, 10, 1, false},
                                {7, 1, 1, 8, false}};
    for (const CountCase& k : counts) {
        d.s.LocateCursorStitch(k.from);
        const RECT r = k.forward ? d.s.StepCursorForward(k.n) : d.s.StepCursorBackward(k.n);
        EXPECT_EQ(d.s.GetCursorStitchNumber(), k.to) << k.from << " by " << k.n;
        EXPECT_EQ(Empty(r), k.empty) << k.from << " by " << k.n;
    }
}

TEST(StitchStepping, NoStitchesClearsTheCursor)
{
    CNrvStyle s;
    s.LocateCursorStitch(3);
    s.StepToNextColour();
    EXPECT_EQ(s.GetCursorStitchNumber(), 0);
    EXPECT_EQ(s.m_StitchCursor.bValid, 0);
}

TEST(FunctionCodes, TrimAddsJumpsAndUndoGivesTheStitchesBack)
{
    CNrvStyle s;
    auto* o = AppendEdit(s, Spaced(4, 400));
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.m_nMachJumpTrim = 3;
    const std::vector<CStitchPos> before = Stitches(o);

    s.LocateCursorStitch(2);
    ASSERT_EQ(s.InsertTrim(), 1);
    EXPECT_EQ(LastOp(s), 101);
    std::vector<CStitchPos> after = Stitches(o);
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(after[1].nAttrCode, 25);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(after[2 + k].nStitchKind, 3);
        EXPECT_EQ(after[2 + k].x, O + 400 + 100 * (k + 1));
    }
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(Stitches(o), before);
    EXPECT_EQ(s.GetCursorStitchNumber(), 2);

    // On the last stitch: three jumps at the cursor, the end flag on the last of them.
    s.LocateCursorStitch(4);
    ASSERT_EQ(s.InsertTrim(), 1);
    after = Stitches(o);
    ASSERT_EQ(after.size(), 7u);
    for (int k = 4; k < 7; ++k) {
        EXPECT_EQ(after[k].nStitchKind, 2);
        EXPECT_EQ(after[k].x, O + 1200);
    }
    EXPECT_EQ(after[3].bLast, 0);
    EXPECT_EQ(after[6].bLast, 1);
    s.Undo(rc);
    EXPECT_EQ(Stitches(o), before);

    // Without output trim codes only the code is set.
    s.m_bMachOutputTrim = 0;
    s.LocateCursorStitch(2);
    s.InsertTrim();
    EXPECT_EQ(Stitches(o).size(), 4u);
    EXPECT_EQ(Stitches(o)[1].nAttrCode, 25);
}

TEST(FunctionCodes, ClearingATrimRemovesOnlyItsOwnJumps)
{
    CNrvStyle s;
    auto* o = AppendEdit(s, Spaced(8, 100));
    o->At(1).nAttrCode = 25;
    for (int k : {2, 3, 4, 6}) o->At(k).nStitchKind = 3;
    ClearLinkStitches(s);
    s.CountAllStitches();
    const std::vector<CStitchPos> before = Stitches(o);
    s.LocateCursorStitch(2);
    ASSERT_EQ(s.ClearCursorFunctionCode(), 1);
    EXPECT_EQ(LastOp(s), 72);
    const std::vector<CStitchPos> after = Stitches(o);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[1].nAttrCode, 0);
    EXPECT_EQ(after[3].nStitchKind, 3);  // the jump beyond the next three stays
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(Stitches(o), before);
    EXPECT_EQ(s.GetCursorStitchNumber(), 2);
}

TEST(FunctionCodes, ClearingByStitchKind)
{
    struct Case {
        BYTE kind;
        size_t left;
        BYTE kindAfter;
    };
    const Case cases[] = {{2, 4, 1}, {4, 3, 1}, {5, 3, 1}};
    for (const Case& k : cases) {
        CNrvStyle s;
        auto* o = AppendEdit(s, Spaced(4, 100));
        o->At(1).nStitchKind = k.kind;
        ClearLinkStitches(s);
        s.CountAllStitches();
        s.LocateCursorStitch(2);
        ASSERT_EQ(s.ClearCursorFunctionCode(), 1) << (int)k.kind;
        ASSERT_EQ(Stitches(o).size(), k.left) << (int)k.kind;
        EXPECT_EQ(Stitches(o)[1].nStitchKind, k.kindAfter) << (int)k.kind;
    }
}

TEST(FunctionCodes, EmptyJumpInsertedAfterTheCursor)
{
    CNrvStyle s;
    auto* o = AppendEdit(s, Spaced(4, 100));
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(4);
    ASSERT_EQ(s.InsertEmptyJump(), 1);
    EXPECT_EQ(LastOp(s), 104);
    const std::vector<CStitchPos> after = Stitches(o);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[4].nStitchKind, 2);
    EXPECT_EQ(after[4].x, after[3].x);
    // The new stitch ends the object now.
    EXPECT_EQ(after[3].bLast, 0);
    EXPECT_EQ(after[4].bLast, 1);
    EXPECT_EQ(after[4].nEmbedObject, 0);
}

TEST(FunctionCodes, ColourChangeRecoloursTheFollowingRunAndUndoes)
{
    SmallDesign d;
    d.a->SetColorIndex(1);
    d.b->SetColorIndex(1);
    d.c->SetColorIndex(2);
    d.s.LocateCursorStitch(3);
    // The owner's own colour changes nothing.
    EXPECT_EQ(d.s.InsertColourChange(1), 0);
    EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
    ASSERT_EQ(d.s.InsertColourChange(5), 1);
    EXPECT_EQ(LastOp(d.s), 105);
    EXPECT_EQ(d.a->GetColorIndex(), 1);
    EXPECT_EQ(d.b->GetColorIndex(), 5);
    EXPECT_EQ(d.c->GetColorIndex(), 2);
    RECT rc;
    d.s.Undo(rc);
    EXPECT_EQ(d.b->GetColorIndex(), 1);
}

TEST(FunctionCodes, LinkRefusals)
{
    RecordingSink sink;
    SmallDesign d;
    d.s.SetSink(&sink);
    CNrvLink* tail = d.c->GetOutLink();
    tail->GetStitch()->m_listStitch.AddTail(CStitchPos(O, O));
    tail->GetStitch()->m_listStitch.GetTail().nFuncCode = 8;
    CursorOnLink(d.s, tail);
    // A colour change on the last link has no next object to compare with.
    EXPECT_EQ(d.s.ClearCursorFunctionCode(), 0);
    EXPECT_EQ(d.s.InsertFunctionCode(25, 1, 0), 0);
    EXPECT_EQ(sink.messages, (std::vector<UINT>{IDS_INVALID_OPERATION, IDS_INVALID_OPERATION}));
    EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
    d.s.SetSink(nullptr);

    // A sequin-off stitch on a link goes as one step.
    tail->GetStitch()->m_listStitch.GetTail().nFuncCode = 12;
    CursorOnLink(d.s, tail);
    EXPECT_EQ(d.s.ClearCursorFunctionCode(), 1);
    EXPECT_EQ(LastOp(d.s), 72);

    // Refused on a link of two stitches (6 and 7), the cursor moves past it to the next object's
    // first stitch, where the next edit is taken.
    SmallDesign e;
    e.s.SetSink(&sink);
    CStitchPosList& between = e.b->GetInLink()->GetStitch()->m_listStitch;
    between.AddTail(CStitchPos(O + 500, O + 300));
    between.AddTail(CStitchPos(O + 500, O + 700));
    e.s.CountAllStitches();
    e.s.LocateCursorStitch(6);
    ASSERT_EQ(e.s.m_StitchCursor.bOwnerIsLink, 1);
    e.s.ToggleJumpAtCursor();
    EXPECT_EQ(e.s.GetCursorStitchNumber(), 8);
    EXPECT_EQ(e.s.m_StitchCursor.pOwner, e.b);
    EXPECT_EQ(e.s.m_StitchCursor.pos, e.b->GetFirstStitchPosition());
    e.s.ToggleJumpAtCursor();
    EXPECT_EQ(e.b->At(0).nStitchKind, 2);
    // So does an edit that leaves the cursor's number on the link: deleting the last stitch of a.
    e.s.LocateCursorStitch(5);
    e.s.DeleteStitchAtCursor();
    EXPECT_EQ(e.s.m_StitchCursor.pOwner, e.b);
    EXPECT_EQ(e.s.m_StitchCursor.pos, e.b->GetFirstStitchPosition());
    e.s.SetSink(nullptr);
}

TEST(FunctionCodes, ExportSplitsLongStitches)
{
    auto split = [](std::vector<int> xs, int moveAt = -1) {
        CNrvStyle s;
        CStitchPosList list;
        for (int x : xs) {
            CStitchPos st(x, 0);
            if ((int)list.GetCount() == moveAt) st.nStitchKind = 2;
            list.AddTail(st);
        }
        s.SplitLongStitchesForExport(list);
        std::vector<CStitchPos> v;
        for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
        return v;
    };
    // A sewn stitch goes out in the fewest pieces of at most 12.1 mm, on the 0.1 mm grid: jumps,
    // then the stitch.
    std::vector<CStitchPos> v = split({0, 30000});
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].x, 10000);
    EXPECT_EQ(v[2].x, 20000);
    EXPECT_EQ(v[1].nStitchKind, 2);
    EXPECT_EQ(v[2].nStitchKind, 2);
    EXPECT_EQ(v[3].nStitchKind, 1);
    EXPECT_EQ(split({0, 12100}).size(), 2u);
    EXPECT_EQ(split({0, 12099}).size(), 2u);
    v = split({0, 12200});
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].x, 6100);
    v = split({0, 36300});
    EXPECT_EQ(v.size(), 4u);
    v = split({0, 15000, 15100, 30100});
    EXPECT_EQ(v.size(), 4u + 1 + 1);
    // Pieces rounded onto the grid stay within 12.1 mm: a diagonal of 24.18 mm would give two
    // of 12.16 mm (8.6 mm on each axis), so it goes in three.
    {
        CNrvStyle s;
        CStitchPosList list;
        list.AddTail(CStitchPos(0, 0));
        list.AddTail(CStitchPos(17100, 17100));
        s.SplitLongStitchesForExport(list);
        ASSERT_EQ(list.GetCount(), 4);
        CStitchPos prev = list.GetHead();
        for (POSITION p = list.GetHeadPosition(); p;) {
            const CStitchPos st = list.GetNext(p);
            EXPECT_LE(std::hypot(double(st.x - prev.x), double(st.y - prev.y)), 12100.0);
            EXPECT_EQ(st.x % 100, 0);
            prev = st;
        }
    }
    // A move goes in the fewest jumps of at most 12.1 mm on either axis, as other writers' files
    // hold it: one of 12.1 mm stays one, 30 mm takes three.
    EXPECT_EQ(split({0, 12100}, 1).size(), 2u);
    v = split({0, 30000}, 1);
    ASSERT_EQ(v.size(), 4u);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(v[k].x, 10000 * k) << k;
        EXPECT_EQ(v[k].nStitchKind, 2);
    }
}

// Three jumps in a row before a needle record (or as many as the trim setting counts, where
// fewer) are a thread cut to machines and readers: a long sewn stitch never adds its jumps to
// moves so that they reach that, unless a trim is there already. The moves are laid anew to take
// its jumps in, or else the stitch is sewn in pieces. Each record holds its move, and the needle
// points stay, in order, with any piece on its stitch.
TEST(FunctionCodes, ExportNeverMakesASewnStitchATrim)
{
    struct Case {
        const char* name;
        std::vector<CStitchPos> in;
        int records;
        int jumps;
        int longestRun;  // jumps in a row
        int trimJumps = 3;  // the trim setting
    };
    auto at = [](int x, int y, BYTE kind = 1, BYTE attr = 0, BYTE func = 0) {
        CStitchPos s(x, y);
        s.nStitchKind = kind;
        s.nAttrCode = attr;
        s.nFuncCode = func;
        return s;
    };
    const Case cases[] = {
        // 12.1 mm across and 0.4 mm along fits one record.
        {"12.1 x 0.4", {at(0, 0), at(12100, 400)}, 2, 0, 0},
        {"two moves, 15 mm", {at(0, 0), at(1000, 0), at(2000, 0, 2), at(3000, 0, 2), at(18000, 0)}, 5, 2, 2},
        {"two moves, 12.5 mm", {at(0, 0), at(1000, 0), at(1000, 1000, 2), at(1000, 2000, 2), at(13500, 2000)}, 5, 2, 2},
        {"one move, 25 mm", {at(0, 0), at(1000, 0), at(3000, 0, 2), at(28000, 0)}, 5, 2, 2},
        // Laid anew from the stitch before, the way of 38 mm would still need three jumps.
        {"one move, 30 mm", {at(0, 0), at(-8000, 0, 2), at(-38000, 0)}, 5, 0, 0},
        {"40 mm", {at(0, 0), at(0, 40000), at(400, 0), at(800, 40000)}, 13, 0, 0},
        // The thread runs from the needle point before the moves: the pieces lie on that line.
        {"40 mm after a move", {at(0, 0), at(4000, 0, 2), at(400, 40000)}, 5, 0, 0},
        // A trim stays a trim: three moves, or a trim code and its jumps.
        {"three moves, 15 mm", {at(0, 0), at(1000, 0, 2), at(2000, 0, 2), at(3000, 0, 2), at(18000, 0)}, 6, 4, 4},
        {"trim, 25 mm", {at(0, 0, 1, 25), at(1000, 0, 3), at(26000, 0)}, 5, 3, 3},
        {"trim on the move, 25 mm", {at(0, 0), at(1000, 0, 2, 25), at(26000, 0)}, 5, 3, 3},
        // An empty jump counts: the stitch after it goes in pieces, not in two jumps more.
        {"empty jump, 36.3 mm", {at(0, 0), at(1000, 0), at(1000, 0, 5), at(37300, 0)}, 6, 1, 1},
        // A jump inside a sequin section drops a sequin: the stitch is sewn in pieces.
        {"sequin section, 25 mm", {at(0, 0), at(0, 0, 1, 0, 9), at(2000, 0), at(27000, 0)}, 6, 0, 0},
        // The setting counts: at 2, one move and a stitch's jump would make a cut; at 4, three
        // moves are none, and a long stitch after them makes none either.
        {"setting 2, one move, 15 mm", {at(0, 0), at(1000, 0), at(2000, 0, 2), at(17000, 0)}, 4, 1, 1, 2},
        {"setting 4, three moves, 25 mm",
         {at(0, 0), at(1000, 0), at(1000, 1000, 2), at(1000, 2000, 2), at(1000, 3000, 2), at(26000, 3000)}, 6, 3, 3, 4},
        // A long move goes in the fewest records; laid anew with the stitch after it, two jumps.
        {"move 30 mm, 3 mm", {at(0, 0), at(1000, 0), at(1000, 30000, 2), at(1000, 33000)}, 5, 2, 2},
        // The other writer's long stitch: its jumps of 12.1 mm stay as they are.
        {"stored as two jumps, 36.3 mm", {at(0, 0), at(12100, 0, 2), at(24200, 0, 2), at(36300, 0)}, 4, 2, 2},
    };
    for (const Case& c : cases) {
        CNrvStyle s;
        s.m_nMachJumpTrim = c.trimJumps;
        CStitchPosList list;
        for (const CStitchPos& st : c.in) list.AddTail(st);
        s.SplitLongStitchesForExport(list);
        std::vector<CStitchPos> out;
        for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
        EXPECT_EQ((int)out.size(), c.records) << c.name;
        int jumps = 0, run = 0, longestRun = 0;
        size_t next = 0;  // the next needle point of the design to meet
        for (size_t i = 0; i < out.size(); ++i) {
            const CStitchPos& st = out[i];
            if (i > 0) {
                EXPECT_LE(std::abs(st.x - out[i - 1].x), 12100) << c.name << " " << i;
                EXPECT_LE(std::abs(st.y - out[i - 1].y), 12100) << c.name << " " << i;
            }
            if (st.nStitchKind != 1) {
                ++jumps;
                longestRun = std::max(longestRun, ++run);
                continue;
            }
            run = 0;
            while (next < c.in.size() && c.in[next].nStitchKind != 1) ++next;
            ASSERT_LT(next, c.in.size()) << c.name;
            if (st.x == c.in[next].x && st.y == c.in[next].y) {
                ++next;
                continue;
            }
            // A piece: on the way from the needle point before to the next one.
            size_t from = next;
            while (from > 0 && c.in[--from].nStitchKind != 1) {}
            const double ax = c.in[from].x, ay = c.in[from].y, bx = c.in[next].x, by = c.in[next].y;
            const double off = std::abs((bx - ax) * (st.y - ay) - (by - ay) * (st.x - ax)) / std::hypot(bx - ax, by - ay);
            EXPECT_LE(off, 100.0) << c.name << " " << i;
        }
        while (next < c.in.size() && c.in[next].nStitchKind != 1) ++next;
        EXPECT_EQ(next, c.in.size()) << c.name;
        EXPECT_EQ(jumps, c.jumps) << c.name;
        EXPECT_EQ(longestRun, c.longestRun) << c.name;
    }
}

TEST(StitchTool, DeletingTheOnlyStitchSwitchesTheObjectOff)
{
    CNrvStyle s;
    AppendEdit(s, Row(3));
    auto* single = AppendEdit(s, {CPoint(O, O + 500)});
    AppendEdit(s, Row(3, O, O + 1000));
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(4);
    ASSERT_EQ(s.m_StitchCursor.pOwner, single);
    s.DeleteStitchAtCursor();
    EXPECT_EQ(single->IsGenerated(), 0);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 3}));
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(single->IsGenerated(), 1);
    EXPECT_EQ(single->GetStitchCount(), 1);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(LinksConsistent(s));
}

TEST(StitchTool, DeletingASelectionIsOneStep)
{
    CNrvStyle s;
    auto* a = AppendEdit(s, Row(3));
    auto* b = AppendEdit(s, Row(5, O, O + 1000));
    ClearLinkStitches(s);
    s.CountAllStitches();
    const std::vector<CStitchPos> before = Stitches(b);
    // All of a, the first three stitches of b.
    const RECT band{O - 10, O - 10, O + 250, O + 1010};
    s.SelectStitchesInRect(band);
    EXPECT_EQ(s.DeleteSelectedStitches(band), 1);
    EXPECT_EQ(a->IsGenerated(), 0);
    EXPECT_EQ(b->GetStitchCount(), 2);
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(a->IsGenerated(), 1);
    EXPECT_EQ(a->GetStitchCount(), 3);
    ASSERT_EQ(b->GetStitchCount(), 5);
    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(Stitches(b)[k].x, before[k].x);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2}));
}

TEST(StitchTool, MovingASelectionIsOneStepAndUndoes)
{
    CNrvStyle s;
    AppendEdit(s, Row(3));
    auto* b = AppendEdit(s, Row(5, O, O + 1000));
    ClearLinkStitches(s);
    s.CountAllStitches();
    const std::vector<CStitchPos> before = Stitches(b);
    // The first three stitches of b only.
    s.SelectStitchesInRect(RECT{O - 10, O + 990, O + 250, O + 1010});
    const RECT rc = s.MoveSelectedStitches(0, 500);
    const std::vector<CStitchPos> moved = Stitches(b);
    ASSERT_EQ(moved.size(), before.size());
    for (size_t k = 0; k < moved.size(); ++k) EXPECT_EQ(moved[k].y, before[k].y + (k < 3 ? 500 : 0)) << k;
    EXPECT_LE(rc.top, O + 1000);
    EXPECT_GE(rc.bottom, O + 1500);
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    RECT u;
    s.Undo(u);
    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(Stitches(b)[k].y, before[k].y) << k;
}

TEST(StitchTool, PickToggleAndDrag)
{
    CNrvStyle s;
    auto* o = AppendEdit(s, Row(5));
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(3);
    DRAW_PARA dp;
    dp.dScale = 1.0;  // pick distance 600
    RECT repaint{0, 0, 0, 0};
    dp.pt = CTPoint(O + 450, O);  // nearer stitch 5, within reach of the cursor at 3
    EXPECT_EQ(s.HitTestStitchAtPoint(dp, repaint), 1);
    EXPECT_EQ(s.GetCursorStitchNumber(), 3);
    dp.dScale = 10.0;  // pick distance 60
    EXPECT_EQ(s.HitTestStitchAtPoint(dp, repaint), 1);
    EXPECT_EQ(s.GetCursorStitchNumber(), 5);
    dp.pt = CTPoint(O + 5000, O);
    EXPECT_EQ(s.HitTestStitchAtPoint(dp, repaint), 0);

    // Space on an empty stitch records nothing; on a normal one it makes a jump.
    o->At(1).nStitchKind = 4;
    s.LocateCursorStitch(2);
    s.ToggleJumpAtCursor();
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
    s.LocateCursorStitch(3);
    s.ToggleJumpAtCursor();
    EXPECT_EQ(o->At(2).nStitchKind, 2);
    EXPECT_EQ(LastOp(s), 73);

    // Dragged far, the stitch gets jumps before it and the cursor follows it.
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(4);
    s.EditStitchAtCursor(O + 300, O + 30000, 0);
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(s.GetCursorStitchNumber());
    EXPECT_GT(s.GetCursorStitchNumber(), 4);
    EXPECT_EQ(s.m_StitchCursor.stitch.y, O + 30000);
    EXPECT_EQ(s.m_StitchCursor.pOwner, o);
}

TEST(SplitAtCursor, TwoManualObjectsInTheChainPlace)
{
    CNrvStyle s;
    AppendEdit(s, Row(3, O, O - 1000));
    auto* S = AppendEdit(s, Row(100));
    AppendEdit(s, Row(3, O, O + 1000));
    S->SetColorIndex(7);
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(3 + 40);
    RECT out;
    const RECT r = s.SplitObjectAtCursor(out);
    EXPECT_FALSE(Empty(r));
    EXPECT_EQ(LastOp(s), 37);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 4u);
    auto* A = static_cast<CNrvPManualRun*>(s.FindObject(order[1]));
    auto* B = static_cast<CNrvPManualRun*>(s.FindObject(order[2]));
    EXPECT_EQ(A->GetRunKind(), MANUAL_KIND_RUN);
    EXPECT_EQ(A->GetColorIndex(), 7);
    ASSERT_EQ(A->GetStitchCount(), 40);
    ASSERT_EQ(B->GetStitchCount(), 61);
    EXPECT_EQ(Stitches(A).back().x, O + 3900);
    EXPECT_EQ(Stitches(B).front().x, O + 3900);
    EXPECT_TRUE(LinksConsistent(s));

    s.Undo(out);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.FindObject(2)->GetStitchCount(), 100);
    EXPECT_TRUE(LinksConsistent(s));
}

TEST(SplitAtCursor, RefusedOnLinksAndBoundaries)
{
    SmallDesign d;
    RECT out;
    d.s.LocateCursorStitch(5);  // last stitch of a
    EXPECT_TRUE(Empty(d.s.SplitObjectAtCursor(out)));
    CursorOnLink(d.s, d.b->GetInLink());
    EXPECT_TRUE(Empty(d.s.SplitObjectAtCursor(out)));
    d.s.LocateCursorStitch(0);
    EXPECT_TRUE(Empty(d.s.SplitObjectAtCursor(out)));
    EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
}

TEST(SplitAtCursor, SideChainHeadKeepsTheHostsStitches)
{
    CNrvStyle s;
    AppendEdit(s, Row(4));
    auto* host = AppendEdit(s, Row(4, O + 1000));
    CursorOnStitch(s, host, 1);
    auto* side = new EditRun(&s, Row(5, O + 5000));
    RECT rc;
    s.InsertObject(&rc, side, 0);
    side->SetSelected(0);
    AppendEdit(s, Row(2, O, O + 2000));
    ASSERT_EQ(side->IsEmbedded(), 1);
    const int hostCount = host->GetStitchCount();
    s.SetStitchCursorToPos(side->FindStitchIndex(2));
    s.SplitObjectAtCursor(rc);
    EXPECT_EQ(host->GetStitchCount(), hostCount);
    int markers = 0;
    WORD named = 0;
    for (const CStitchPos& st : Stitches(host))
        if (st.nEmbedObject) ++markers, named = st.nEmbedObject;
    EXPECT_EQ(markers, 1);
    CNrvPrimitive* A = s.FindObject(named);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->GetStitchCount(), 3);
    EXPECT_EQ(A->IsEmbedded(), 1);
    EXPECT_TRUE(LinksConsistent(s));
    s.Undo(rc);
    EXPECT_EQ(host->GetStitchCount(), hostCount);
    EXPECT_NE(s.FindObject(side->GetNumber()), nullptr);
}

TEST(FunctionCodes, TrimSettingsAndShortStitchesOverTheDesign)
{
    CNrvStyle s;
    auto* o = AppendEdit(s, Spaced(4, 400));
    o->At(1).nAttrCode = 25;
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.ApplyMachineTrimSettings();
    EXPECT_EQ(LastOp(s), 70);
    std::vector<CStitchPos> after = Stitches(o);
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(after[2].nStitchKind, 3);
    EXPECT_EQ(s.GetCursorStitchNumber(), s.GetStitchCount());

    // Nothing short enough: no step.
    const INT_PTR steps = s.m_listUndo.GetCount();
    s.RemoveShortStitches(10);
    EXPECT_EQ(s.m_listUndo.GetCount(), steps);
    CNrvStyle t;
    auto* p = AppendEdit(t, {CPoint(O, O), CPoint(O + 400, O), CPoint(O + 410, O), CPoint(O + 800, O)});
    t.RemoveShortStitches(50);
    EXPECT_EQ(LastOp(t), 69);
    EXPECT_EQ(p->GetStitchCount(), 3);
}

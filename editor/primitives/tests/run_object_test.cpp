/*
 * Exercises CNrvPRun from construction through storage, copying, stitch generation, bounds,
 * flagged edits and moves. Runs are built from node lists against a shared style, and generation
 * is answered by a fake stitch library, so a test sets the answer first, generates, then reads
 * back the kind, the outline type, the sequin mark and the stitches. Record tests compare stored
 * bytes with a second, hand-written encoding of the same fields. Generation has two entry points,
 * one for edits and one for commands, and several tests run the same checks through both because
 * they choose the library call differently.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/manual_run.h"
#include "primitives/run_object.h"
#include "record_test_support.h"
#include "run_test_support.h"

using namespace runtest;

namespace {

// Base coordinate for most geometry here, so expected values read as distances from it: O - 250 is
// 250 units left of the start. It is large enough that the negative offsets used still give
// positive coordinates.
constexpr int O = 6000000;

// Members are built in declaration order and destroyed in reverse, so the scope starts after the
// fake it refers to and ends before it. Keep scope below lib.
class RunObject : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeLibrary lib;
    FakeLibraryScope scope{lib};
};

// The part of the record after the base record, written out from the record's rules.
Bytes RunClassPart(int version, int kind, int closed, const std::vector<CTPoint>& pts, CTPoint start, CTPoint end,
                   int linkVersion, const CStitchConnectType& links, CStitchOutlineType& outline, CStitchEffect& effect,
                   int colour, const std::vector<CStitchPos>& stitches)
{
    Bytes b;
    PutD(b, version);
    PutD(b, kind);
    PutD(b, closed);
    // The count is a WORD, so this helper can describe at most 65535 nodes; the stitch count
    // further down has the same limit.
    PutW(b, (WORD)pts.size());
    for (const CTPoint& p : pts) {
        // A node in the list ends with two zero bytes after its type. The start and end points
        // below carry the same four fields without them, so the two loops can't be merged.
        PutD(b, p.x); PutD(b, p.y); PutB(b, p.bSelect); PutB(b, p.nType); PutB(b, 0); PutB(b, 0);
    }
    for (const CTPoint& p : {start, end}) {
        PutD(b, p.x); PutD(b, p.y); PutB(b, p.bSelect); PutB(b, p.nType);
    }
    // The marker is written in both cases, but link data follows it only when it is 0. With 1 the
    // outline comes directly after the marker.
    PutD(b, linkVersion);
    if (linkVersion == 0) {
        // The links arrive const and are serialized from a local copy; outline and effect are
        // taken by non-const reference and serialized directly.
        CStitchConnectType c = links;
        PutBytes(b, Stored([&](CArchive& ar) { c.m_LinkInside.Serialize(ar); c.m_LinkAfter.Serialize(ar); }));
    }
    // Outline first, then effect, through one archive. Swapping them would shift the bytes that
    // follow and fail the comparison.
    PutBytes(b, Stored([&](CArchive& ar) { outline.Serialize(ar); effect.Serialize(ar); }));
    PutD(b, 0);  // stitch list version
    PutD(b, colour);
    PutW(b, (WORD)stitches.size());
    for (const CStitchPos& s : stitches) {
        PutD(b, s.x); PutD(b, s.y); PutW(b, s.nEmbedObject);
        // The two trailing zeros belong to the stitch entry. Without them each later stitch would
        // be read two bytes early.
        for (BYTE v : {s.nStitchType, s.bSelected, s.nFuncCode, s.nAttrCode, s.nStitchKind, s.nNeedle, s.bFirst, s.bLast,
                       (BYTE)0, (BYTE)0})
            PutB(b, v);
    }
    return b;
}

}  // namespace

// ---- Construction and record ------------------------------------------------------------------

TEST_F(RunObject, ConstructorSetsTheOutlineTypeOfTheKindAndStartsAClosedLineAtItsFirstNode)
{
    // Each row gives a kind, the outline type expected from it and the sequin mark. 45 and 46
    // share type 25 and start marked, while 47 gets its own type 26 and no mark. The last two rows
    // lie just outside 40 to 47: they fall back to type 20, yet the kind itself is kept as given.
    struct Case { int kind, type, mark; } cases[] = {
        {40, 20, 0}, {41, 21, 0}, {42, 22, 0}, {43, 23, 0}, {44, 24, 0}, {45, 25, 1}, {46, 25, 1}, {47, 26, 0},
        {39, 20, 0}, {48, 20, 0}};
    // Set before the runs are built, because the constructor takes the colour index from the
    // style.
    style.m_nCurColorIndex = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The third argument of CTPoint is the node type and the fourth the selection, so the
        // first node here is selected and the last has type 2.
        auto pts = Points({CTPoint(10, 20, 0, 1), CTPoint(300, 20), CTPoint(300, 400, 2)});
        CNrvPRun run(&style, pts, c.kind, 1);
        CStitchOutlineType o;
        run.GetOutlineType(o);
        CStitchEffect e;
        run.GetEffect(e);
        EXPECT_EQ(run.GetObjectType(), 14);
        EXPECT_EQ(run.GetRunKind(), c.kind);
        EXPECT_EQ(o.m_nStitchType, c.type);
        EXPECT_EQ(e.m_bHasSequins, c.mark);
        EXPECT_EQ(run.GetColorIndex(), 7);
        EXPECT_EQ(g_GetRunKind(&run), c.kind);
        CTPoint s, t;
        run.GetStartEndPoints(s, t);
        EXPECT_EQ(s.x, 10);
        EXPECT_EQ(s.bSelect, 1);
        // The line is closed, so its end is the first node again: x is 10, not the 300 of the last
        // node.
        EXPECT_EQ(t.x, 10);
        EXPECT_EQ(t.y, 20);
    }
    // An open line ends at its last node instead, so x is 3.
    auto open = Points({CTPoint(1, 2), CTPoint(3, 4)});
    CNrvPRun run(&style, open, 40, 0);
    CTPoint s, t;
    run.GetStartEndPoints(s, t);
    EXPECT_EQ(t.x, 3);
    // A run needs at least one node; an empty list makes the constructor throw.
    CList<CTPoint, CTPoint> none;
    EXPECT_TRUE(record_test::Throws<CInvalidArgException>([&] { CNrvPRun(&style, none, 40, 0); }));
}

TEST_F(RunObject, RecordOfAClosedTripleRunIsTheBaseRecordThenItsOwnFields)
{
    // The nodes differ in type and selection, so a record that swapped or dropped either field
    // would not match.
    auto pts = Points({CTPoint(O, O, 0, 1), CTPoint(O + 500, O, 2), CTPoint(O + 500, O - 300, 3)});
    CNrvPRun run(&style, pts, 41, 1);
    run.SetColorIndex(3);
    run.GetStitch()->m_listStitch.AddTail(St(O + 1, O + 2, 31, 8));

    const Bytes all = Stored([&](CArchive& ar) { run.Serialize(ar); });
    // The qualified call bypasses the virtual override and stores just the base part, which then
    // serves as the prefix of the expected bytes.
    const Bytes base = Stored([&](CArchive& ar) { run.CNrvPrimitive::Serialize(ar); });
    CStitchConnectType links;
    run.GetConnectType(links);
    CStitchOutlineType outline;
    run.GetOutlineType(outline);
    CStitchEffect effect;
    run.GetEffect(effect);
    CStitchPos st = St(O + 1, O + 2, 31, 8);
    Bytes expected = base;
    // Start and end are both the first node because the line is closed. The 3 near the end is the
    // colour index set above, stored again with the stitch list.
    PutBytes(expected, RunClassPart(0, 41, 1, {CTPoint(O, O, 0, 1), CTPoint(O + 500, O, 2), CTPoint(O + 500, O - 300, 3)},
                                    CTPoint(O, O, 0, 1), CTPoint(O, O, 0, 1), 0, links, outline, effect, 3, {st}));
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected) << " of "
                             << all.size() << " and " << expected.size();

    // The bytes are loaded into a default-built run and stored again. The last check needs the
    // same bytes back, so a field lost in loading shows up even if it has no check of its own.
    CNrvPRun back;
    Loaded(all, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetRunKind(), 41);
    EXPECT_EQ(back.IsClosed(), 1);
    ASSERT_EQ(back.GetPoints().GetCount(), 3);
    EXPECT_EQ(back.GetPoints().GetTail().nType, 3);
    EXPECT_EQ(back.GetPoints().GetHead().bSelect, 1);
    EXPECT_EQ(Stitches(back).size(), 1u);
    EXPECT_EQ(Stitches(back)[0].nAttrCode, 31);
    EXPECT_EQ(back.GetStitch()->m_nColorIndex, 3);
    EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), all);
}

TEST_F(RunObject, UnknownRecordVersionIsRefusedAndALinkBlockMarkerSkipsOnlyTheLinks)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 500, O)});
    CNrvPRun run(&style, pts, 40, 0);
    CStitchConnectType links;
    run.GetConnectType(links);
    CStitchOutlineType outline;
    outline.m_nStitchType = 22;
    CStitchEffect effect;
    effect.m_bHasSequins = 1;
    const Bytes base = Stored([&](CArchive& ar) { run.CNrvPrimitive::Serialize(ar); });

    // The base part is a valid one, so the exception comes from the run's own version number, 1
    // instead of 0.
    Bytes v1 = base;
    PutBytes(v1, RunClassPart(1, 40, 0, {}, CTPoint(), CTPoint(), 0, links, outline, effect, 0, {}));
    CNrvPRun refused;
    EXPECT_TRUE(record_test::Throws<CArchiveException>([&] {
        Loaded(v1, [&](CArchive& ar) { refused.Serialize(ar); });
    }));

    Bytes noLinks = base;
    // Link version 1 means no link bytes follow. A reader that tried to load links anyway would
    // consume the outline, so the checks on type 22, the sequin mark and the stitch at x 7 prove
    // it stays in step after the gap.
    PutBytes(noLinks, RunClassPart(0, 42, 0, {CTPoint(1, 2)}, CTPoint(1, 2), CTPoint(1, 2), 1, links, outline, effect, 5,
                                   {St(7, 8)}));
    CNrvPRun back;
    Loaded(noLinks, [&](CArchive& ar) { back.Serialize(ar); });
    CStitchOutlineType o;
    back.GetOutlineType(o);
    CStitchEffect e;
    back.GetEffect(e);
    EXPECT_EQ(back.GetRunKind(), 42);
    EXPECT_EQ(o.m_nStitchType, 22);
    EXPECT_EQ(e.m_bHasSequins, 1);
    ASSERT_EQ(Stitches(back).size(), 1u);
    EXPECT_EQ(Stitches(back)[0].x, 7);
    // The object's own colour index wins over the stored list's.
    EXPECT_EQ(back.GetStitch()->m_nColorIndex, back.GetColorIndex());
}

TEST_F(RunObject, CloneWithStitchesCopiesLineKindAndStitches)
{
    auto pts = Points({CTPoint(1, 2), CTPoint(300, 2)});
    CNrvPRun run(&style, pts, 43, 1);
    run.GetStitch()->m_listStitch.AddTail(St(5, 5));
    // Both clone calls hand the copy back through a pointer the test must delete. The copies
    // differ in the stitches: CloneWithStitches brings the one stitch over, Clone returns an
    // object with none.
    CNrvPrimitive* copy = nullptr;
    run.CloneWithStitches(&copy);
    auto* c = dynamic_cast<CNrvPRun*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRunKind(), 43);
    EXPECT_EQ(c->IsClosed(), 1);
    EXPECT_EQ(c->GetPoints().GetCount(), 2);
    EXPECT_EQ(c->GetStitchCount(), 1);
    CNrvPrimitive* bare = nullptr;
    run.Clone(&bare);
    EXPECT_EQ(bare->GetStitchCount(), 0);
    delete copy;
    delete bare;
}

// ---- Generation -------------------------------------------------------------------------------

TEST_F(RunObject, GenerationChoosesTheLibraryCallAndBringsTheKindInLine)
{
    // kind is what the run is built with, type the outline type set afterwards. On an edit the
    // type decides: 25 calls sequin, 26 bead, others run. For a command the kind decides and the
    // type is ignored, so 40 with type 25 still calls run. A sequin call uses 31 for kind 46 and
    // 30 otherwise. Kinds 45 and 46 given a run type become the matching plain kind (21 gives 41),
    // while 47 given type 20 stays 47. A bead call leaves the mark as it was: 45 keeps its 1, 42
    // its 0.
    struct Case {
        int kind, type;
        bool command;  // the generate command's slot instead of the edit one
        const char* call;
        int sequinKind, kindAfter, markAfter;
    } cases[] = {
        {40, 25, false, "sequin", 30, 45, 1},
        {45, 21, false, "run", 0, 41, 0},
        {45, 26, false, "bead", 0, 47, 1},
        {46, 25, false, "sequin", 31, 46, 1},
        {46, 24, false, "run", 0, 44, 0},
        {46, 26, false, "bead", 0, 47, 1},
        {47, 26, false, "bead", 0, 47, 0},
        {47, 25, false, "sequin", 30, 45, 1},
        {47, 20, false, "run", 0, 47, 0},
        {42, 26, false, "bead", 0, 47, 0},
        {40, 25, true, "run", 0, 40, 0},
        {45, 21, true, "sequin", 30, 45, 1},
        {46, 20, true, "sequin", 31, 46, 1},
        {47, 20, true, "bead", 0, 47, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.type << (c.command ? " command" : ""));
        auto pts = Points({CTPoint(O, O), CTPoint(O + 1000, O)});
        CNrvPRun run(&style, pts, c.kind, 0);
        CStitchOutlineType o;
        run.GetOutlineType(o);
        o.m_nStitchType = c.type;
        run.SetOutlineType(o);
        // Resetting the fake in place clears the call count and the recorded arguments of the
        // previous row; without it, calls would not be 1.
        lib = FakeLibrary();
        if (c.command)
            run.GenerateStitchesForCommand();
        else
            run.GenerateStitches();
        EXPECT_EQ(lib.call, c.call);
        EXPECT_EQ(lib.calls, 1);
        // A 0 in the table means the library's sequin kind is not checked, since the call is not a
        // sequin one.
        if (c.sequinKind) {
            EXPECT_EQ(lib.kind, c.sequinKind);
        }
        if (lib.call == "run") {
            EXPECT_EQ(lib.maxStitch, 1210);
        }
        EXPECT_EQ(run.GetRunKind(), c.kindAfter);
        CStitchEffect e;
        run.GetEffect(e);
        EXPECT_EQ(e.m_bHasSequins, c.markAfter);
        EXPECT_EQ(run.GetStitchCount(), 2);
    }
}

TEST_F(RunObject, LeadingSequinFeedGetsAPlainCopyExceptOnMotifRuns)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 1000, O)});
    CNrvPRun sequin(&style, pts, 45, 0);
    sequin.SetColorIndex(4);
    sequin.SetSelected(1);
    // Attribute 31 marks a sequin feed on the very first stitch. The other fields are set so the
    // test can see that the added copy keeps them.
    CStitchPos first = St(O, O, 31);
    first.bFirst = 1;
    first.nStitchKind = 2;
    lib.answer = {first, St(O + 300, O, 31)};
    sequin.GenerateStitches();
    auto s = Stitches(sequin);
    ASSERT_EQ(s.size(), 3u);
    // Two stitches become three: a copy with attribute 0 goes in front and the original feed
    // follows unchanged. bFirst and nStitchKind stay the same in both.
    CStitchPos plain = first;
    plain.nAttrCode = 0;
    EXPECT_EQ(s[0], plain);
    EXPECT_EQ(s[1], first);
    // Generation replaces the stitches, but the list must still carry the object's colour and
    // selection.
    EXPECT_EQ(sequin.GetStitch()->m_nColorIndex, 4);
    EXPECT_EQ(sequin.GetStitch()->m_bSelected, 1);

    // Only the first stitch matters for the copy. Attribute 23 leads here, so the feed in second
    // place adds nothing and the count stays 2.
    lib.answer = {St(O, O, 23), St(O + 300, O, 31)};
    sequin.GenerateStitches();
    EXPECT_EQ(Stitches(sequin).size(), 2u);

    // A motif run with a leading feed, here attribute 32, gets the mark but no plain copy, so its
    // two stitches stay two.
    CNrvPRun motif(&style, pts, 42, 0);
    lib.answer = {St(O, O, 32), St(O + 300, O)};
    motif.GenerateStitches();
    CStitchEffect e;
    motif.GetEffect(e);
    EXPECT_EQ(e.m_bHasSequins, 1);
    EXPECT_EQ(Stitches(motif).size(), 2u);

    // Stitches without a sequin feed (a motif without sequins, or the plain run type) take the
    // mark away again, from either slot.
    for (const bool command : {false, true}) {
        // Puts the mark back to 1 before each pass; otherwise the second pass would start from 0
        // and prove nothing.
        lib.answer = {St(O, O, 32), St(O + 300, O)};
        motif.GenerateStitches();
        lib.answer = {St(O, O), St(O + 300, O)};
        command ? motif.GenerateStitchesForCommand() : motif.GenerateStitches();
        motif.GetEffect(e);
        EXPECT_EQ(e.m_bHasSequins, 0) << command;
    }
}

// The sequin mark of the plain kinds given the motif run type: stitches with a sequin feed (a sequin
// motif) set it, and it goes again with them; a mark the user set on stitches without sequins stays
// through every regeneration.
TEST_F(RunObject, SequinMarkFollowsASequinMotifAndKeepsTheUsersSwitch)
{
    // The feed sits in the middle, so the rule for a leading feed plays no part in this test.
    const std::vector<CStitchPos> sequins{St(O, O), St(O + 300, O, 31), St(O + 600, O)};
    const std::vector<CStitchPos> plain{St(O, O), St(O + 300, O), St(O + 600, O)};
    for (int kind : {40, 41, 42, 43, 44}) {
        SCOPED_TRACE(kind);
        auto pts = Points({CTPoint(O, O), CTPoint(O + 1000, O)});
        CNrvPRun run(&style, pts, kind, 0);
        CStitchOutlineType o;
        run.GetOutlineType(o);
        o.m_nStitchType = OUTLINE_MOTIF_RUN;
        run.SetOutlineType(o);
        auto mark = [&] {
            CStitchEffect e;
            run.GetEffect(e);
            return e.m_bHasSequins;
        };
        for (const bool command : {false, true}) {
            SCOPED_TRACE(command ? "for a command" : "regenerated");
            auto generate = [&](const std::vector<CStitchPos>& answer) {
                lib.answer = answer;
                command ? run.GenerateStitchesForCommand() : run.GenerateStitches();
            };
            // Generated twice with the same answer, to show that a mark derived from the stitches
            // is stable and does not toggle.
            generate(sequins);
            EXPECT_EQ(mark(), 1);
            generate(sequins);
            EXPECT_EQ(mark(), 1);
            // The same plain answer gives 0 here and 1 after the user's edit below. What differs
            // is the stitches held before: a mark that came with sequin stitches leaves with them,
            // one set on plain stitches stays.
            generate(plain);
            EXPECT_EQ(mark(), 0);
            // Sequin > Sequin Effect on the run: its links switch the device on.
            CStitchEffect on;
            on.m_bHasSequins = 1;
            run.SetEffectItem(11, on);
            generate(plain);
            EXPECT_EQ(mark(), 1);
            generate(plain);
            EXPECT_EQ(mark(), 1);
            // Switching off by hand must hold as well, and it returns the run to an unmarked state
            // for the pass through the other entry point.
            CStitchEffect off;
            off.m_bHasSequins = 0;
            run.SetEffectItem(11, off);
            generate(plain);
            EXPECT_EQ(mark(), 0);
        }
    }
}

TEST_F(RunObject, KeepFunctionCodesDecidesWhetherAHandInsertedCodeSurvivesRegeneration)
{
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        style.m_bKeepFunction = keep;
        auto pts = Points({CTPoint(O, O), CTPoint(O + 1000, O)});
        CNrvPRun run(&style, pts, 40, 0);
        // The library gives the same three positions both times and no function codes, so a 15
        // found after the second generation can only come from the old list.
        lib.answer = {St(O, O), St(O + 500, O), St(O + 1000, O)};
        run.GenerateStitches();
        CStitchPosList& l = run.GetStitch()->m_listStitch;
        l.GetAt(l.FindIndex(1)).nFuncCode = 15;  // a stop put in by hand
        run.GenerateStitches();
        int codes = 0;
        // Adds 1 for each stitch with code 15. Comparing with keep also catches a code carried
        // over twice, which would give 2.
        for (const CStitchPos& s : Stitches(run)) codes += s.nFuncCode == 15;
        EXPECT_EQ(codes, keep);
    }
}

// ---- Bounds -----------------------------------------------------------------------------------

TEST_F(RunObject, BoundsWidenThinLinesAndSequinFullBoundsReachFarOut)
{
    // The line is 499 wide and has no height. Both directions are widened by 250 on each side, so
    // it ends up 999 wide and 500 high.
    auto pts = Points({CTPoint(O, O), CTPoint(O + 499, O)});
    CNrvPRun run(&style, pts, 40, 0);
    run.RecalcBounds();
    RECT r;
    run.GetBounds(r);
    EXPECT_EQ(r.left, O - 250);
    EXPECT_EQ(r.right, O + 499 + 250);
    EXPECT_EQ(r.top, O - 250);

    auto wide = Points({CTPoint(O, O), CTPoint(O + 2000, O + 1000)});
    for (int kind : {40, 45, 47}) {
        SCOPED_TRACE(kind);
        CNrvPRun line(&style, wide, kind, 0);
        // The stitches span the same corners as the nodes, so the expected box is the same
        // whichever of the two it is taken from.
        lib.answer = {St(O, O), St(O + 2000, O + 1000)};
        line.GenerateStitchesForCommand();
        line.RecalcBounds();
        line.GetFullBounds(r);
        // Kinds 45 and 47 reach 20000 further on each side, giving a left edge of O - 20000; the
        // plain kind keeps its exact box. Kind 47 grows although it carries no sequin mark, so the
        // kind matters here, not the mark.
        const int grow = kind == 40 ? 0 : 20000;
        EXPECT_EQ(r.left, O - grow);
        EXPECT_EQ(r.bottom, O + 1000 + grow);
    }
}

// ---- Flagged outline edits ----------------------------------------------------------------------

// Each bead-run value comes under its own flag, whatever order the flag record keeps them in: an
// edit of one value in the property pane changes that value and no other.
TEST_F(RunObject, FlaggedBeadRunEditCopiesEachValueUnderItsOwnFlagAlone)
{
    using V = int CStitchBeadRun::*;
    using F = int CStitchBeadRunData::*;
    // Pairs each value with its flag through member pointers, so a new value is covered by adding
    // one row.
    const struct Row {
        const char* name;
        V value;
        F flag;
    } rows[] = {
        {"bead type", &CStitchBeadRun::m_nBeadType, &CStitchBeadRunData::m_bBeadType},
        {"spare", &CStitchBeadRun::m_nSpare2, &CStitchBeadRunData::m_bSpare2},
        {"edge distance", &CStitchBeadRun::m_nEdgeDistance, &CStitchBeadRunData::m_bEdgeDistance},
        {"split mode", &CStitchBeadRun::m_nSplitMode, &CStitchBeadRunData::m_bSplitMode},
        {"spacing", &CStitchBeadRun::m_nSpacing, &CStitchBeadRunData::m_bSpacing},
        {"keep vertex", &CStitchBeadRun::m_bKeepVertex, &CStitchBeadRunData::m_bKeepVertex},
        {"centre needle", &CStitchBeadRun::m_bCentreNeedle, &CStitchBeadRunData::m_bCentreNeedle},
        {"offset", &CStitchBeadRun::m_bOffset, &CStitchBeadRunData::m_bOffset},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto pts = Points({CTPoint(0, 0), CTPoint(3000, 0)});
        CNrvPRun run(&style, pts, 47, 0);
        CStitchOutlineType before;
        run.GetOutlineType(before);
        ASSERT_EQ(before.m_nStitchType, OUTLINE_BEAD_RUN);
        CStitchOutlineType given = before;
        // Shifts all the listed values, not just the flagged one. A value copied under the wrong
        // flag then shows as 7 too much.
        for (const Row& r : rows) given.m_BeadRun.*r.value += 7;
        CStitchOutlineData flags;
        // Clears the flags first, so the single one set next is the only permission to copy.
        flags.SetAll(0);
        flags.m_BeadRun.*row.flag = 1;
        run.SetOutlineTypeSelected(given, flags);
        CStitchOutlineType after;
        run.GetOutlineType(after);
        // Expects the new value for the flagged row and the old one for the others. With the
        // spacing flag set, spacing rises by 7 and edge distance stays.
        for (const Row& r : rows)
            EXPECT_EQ(after.m_BeadRun.*r.value, (r.value == row.value ? given : before).m_BeadRun.*r.value) << r.name;
    }
}

// ---- Embedded objects follow their markers ------------------------------------------------------

// Moving or rotating a host carries the anchor of each object embedded in it to its marker stitch.
TEST_F(RunObject, MoveAndRotateCarryTheEmbeddedObjectsAnchorWithTheirMarker)
{
    // Runs once for a node-based run and once for manual stitches, since both kinds of host must
    // carry the anchor.
    for (int manual = 0; manual < 2; ++manual) {
        SCOPED_TRACE(manual ? "manual stitches" : "run");
        CNrvStyle s;
        CList<CStitchPos, CStitchPos> guest;
        guest.AddTail(CStitchPos(O + 5000, O + 5000));
        guest.AddTail(CStitchPos(O + 5100, O + 5000));
        CNrvPrimitive* embedded = CNrvPManualRun::ConstructFromStitches(&s, guest, 0);
        // The marker stitch names its guest by this number. Both objects are put into the same
        // style's list, through which the number can be matched to an object.
        embedded->SetNumber(7);
        s.m_listObject.AddTail(embedded);

        CNrvPrimitive* host = nullptr;
        if (manual) {
            CList<CStitchPos, CStitchPos> st;
            for (int i = 0; i < 4; ++i) st.AddTail(CStitchPos(O + 1000 * i, O));
            host = CNrvPManualRun::ConstructFromStitches(&s, st, 0);
        } else {
            auto pts = Points({CTPoint(O, O), CTPoint(O + 3000, O)});
            host = new CNrvPRun(&s, pts, 40, 0);
            // Stitches are added directly instead of generated, so the third is known to lie at O
            // + 2000.
            for (int i = 0; i < 4; ++i) host->GetStitch()->m_listStitch.AddTail(CStitchPos(O + 1000 * i, O));
        }
        host->SetNumber(3);
        s.m_listObject.AddTail(host);
        CStitchPosList& list = host->GetStitch()->m_listStitch;
        // Ties the third stitch to object 7. The anchor is then set to that stitch's position, so
        // marker and anchor start out together.
        list.GetAt(list.FindIndex(2)).nEmbedObject = 7;
        embedded->SetEmbedAnchor(CTPoint(O + 2000, O));

        // The anchor must shift by the same amounts as the marker, from O + 2000 to O + 2300 in x
        // and from O to O - 400 in y.
        host->Move(300, -400);
        EXPECT_EQ(embedded->GetEmbedAnchor().x, O + 2300);
        EXPECT_EQ(embedded->GetEmbedAnchor().y, O - 400);
        if (manual) {
            // A quarter turn about the first stitch.
            host->RotateAboutPoint(CTPoint(O + 300, O - 400), std::acos(-1.0) / 2);
            // Looked up again after the turn, so the anchor is compared with where the marker now
            // is and not with a computed point that rounding could miss.
            const CStitchPos& marker = list.GetAt(list.FindIndex(2));
            EXPECT_EQ(embedded->GetEmbedAnchor().x, marker.x);
            EXPECT_EQ(embedded->GetEmbedAnchor().y, marker.y);
            // Guards against a turn that does nothing: marker and anchor would still agree, but y
            // would remain at O - 400.
            EXPECT_NE(marker.y, O - 400);
        }
    }
}

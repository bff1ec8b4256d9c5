/*
 * Builds machine stitch lists by hand, passes them to the import methods of CNrvStyle and checks
 * the objects, colours, stitches and trims that come out. The import tests fill a MachineList,
 * import it into a style and read the result back through the object list or GetAllStitches. Tests
 * that loop over kImports must hold for both methods; the others call a method by name, among them
 * MergeStitches with its undo. The SelectBy tests at the end need no import and work on small
 * edited designs.
 */
#include <gtest/gtest.h>

#include "formats/preview/design_head.h"
#include "model/tests/stitch_ops_support.h"
#include "primitives/manual_run.h"
#include "primitives/oppoiste.h"

using namespace stitchops;

namespace {

// A machine stitch list written out by hand: normal stitches, jumps and colour changes.
struct MachineList {
    CStitchPosList list;
    // The helpers return the list itself so that calls chain in sewing order. Five stitches from O
    // end at O + 400, and they read back as kind 1.
    MachineList& Run(int n, int x0, int y = O, int step = 100)
    {
        for (int i = 0; i < n; ++i) list.AddTail(CStitchPos(x0 + step * i, y));
        return *this;
    }
    MachineList& Jumps(int n, int x0, int y = O)
    {
        for (int i = 0; i < n; ++i) {
            CStitchPos s(x0 + 100 * i, y);
            s.nStitchKind = 2;
            list.AddTail(s);
        }
        return *this;
    }
    // A colour change is an entry of its own with a position, so it takes a place in the list and
    // moves the index of what follows.
    MachineList& Change(int x, int y = O)
    {
        CStitchPos s(x, y);
        s.nFuncCode = 8;
        list.AddTail(s);
        return *this;
    }
};

std::vector<int> Colours(const CNrvStyle& s)
{
    std::vector<int> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) v.push_back(Obj(s.m_listObject.GetNext(p))->GetColorIndex());
    return v;
}

std::vector<int> ListOrder(const CNrvStyle& s)
{
    std::vector<int> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) v.push_back(Obj(s.m_listObject.GetNext(p))->GetNumber());
    return v;
}

typedef void (CNrvStyle::*ImportFn)(CStitchPosList&, int);
// Both methods share one signature, so the same list can go through each. Keep the order: the trim
// test labels index 1 as the import that recognises columns.
const ImportFn kImports[] = {&CNrvStyle::AddImportedStitchesBySection, &CNrvStyle::AddImportedStitchesByColour};

}  // namespace

TEST(StitchImport, ColourChangesGiveColoursInListOrder)
{
    for (ImportFn import : kImports) {
        MachineList m;
        for (int k = 0; k < 6; ++k) {
            // The first block has no change before it, so six blocks carry five changes. Each
            // change lies on the first point of the block it opens.
            if (k) m.Change(O + 10000 * k);
            m.Run(5, O + 10000 * k);
        }
        CNrvStyle s;
        (s.*import)(m.list, 0);
        EXPECT_EQ(Colours(s), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        // Objects are both listed and linked in a chain. An import that linked them in another
        // order would pass the colour check and fail here.
        EXPECT_EQ(StitchOrder(s), ListOrder(s));
        EXPECT_EQ(s.GetChainHead(), Obj(s.m_listObject.GetHead()));
        EXPECT_TRUE(LinksConsistent(s));
    }
}

TEST(StitchImport, JumpsAsTrimCutTheObject)
{
    for (ImportFn import : kImports) {
        for (auto [jumps, objects] : {std::pair{2, 1}, {3, 2}}) {
            MachineList m;
            // Points keep an even step of 100: three jumps lie at O + 500 to O + 700 and the
            // second run starts at O + 800. Only the number of jumps can therefore cause the cut,
            // at the threshold of 3 asserted below.
            m.Run(5, O).Jumps(jumps, O + 500).Run(5, O + 500 + 100 * jumps);
            CNrvStyle s;
            ASSERT_EQ(s.m_nMachJumpTrim, 3);
            (s.*import)(m.list, 0);
            EXPECT_EQ(s.m_listObject.GetCount(), objects) << jumps << " jumps";
        }
    }
}

TEST(StitchImport, TrimCodeCutsAndEveryStitchFromTheFirstIsKept)
{
    auto stitches = [](const CNrvStyle& s) {
        CStitchPosList all;
        s.GetAllStitches(all);
        std::vector<CStitchPos> v;
        for (POSITION p = all.GetHeadPosition(); p;) v.push_back(all.GetNext(p));
        return v;
    };
    for (ImportFn import : kImports) {
        // Two moves to the start, a stitch, two moves away from it, a run; a trim the file wrote
        // (a jump with the trim code) and one move to a second run. The moves before the first
        // stitch only bring the needle there; that stitch and the moves after it stay.
        MachineList m;
        m.Jumps(2, O - 12000).Run(1, O - 9000).Jumps(2, O - 5000).Run(5, O).Jumps(2, O + 500).Run(5, O + 6000);
        POSITION p = m.list.GetHeadPosition();
        // Two jumps, a stitch, two jumps and five stitches make ten entries, so ten steps leave p
        // on the eleventh, the first jump after the run. Two jumps are below the trim threshold,
        // so the cut there comes from code 25 alone.
        for (int i = 0; i < 10; ++i) m.list.GetNext(p);
        m.list.GetAt(p).nAttrCode = 25;
        CNrvStyle s;
        (s.*import)(m.list, 0);
        EXPECT_EQ(s.m_listObject.GetCount(), 2);
        std::vector<CStitchPos> v = stitches(s);
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(v[0].x, O - 9000);
        EXPECT_EQ(v[0].nStitchKind, 1);
        EXPECT_EQ(v[1].nStitchKind, 2);
        EXPECT_EQ(v[2].nStitchKind, 2);
        EXPECT_EQ(v[3].x, O);
        EXPECT_EQ(v[3].nStitchKind, 1);

        // The first stitch is a needle point whatever follows it: moves to where the next stitch
        // is sewn on the spot, a trim, lone stitches each cut off by a trim, or the jump of a
        // 12.5 mm upright stitch split at its middle. Every needle point opens, in order, and
        // each trim stays after the needle point it follows.
        struct Row {
            const char* what;
            MachineList m;
            std::vector<int> trimmedAfter;  // the needle points that a trim follows
        };
        Row rows[] = {{"moves to the spot", MachineList(), {}},
                      {"trim", MachineList(), {0}},
                      {"three lone stitches", MachineList(), {0, 1, 2}},
                      {"upright", MachineList(), {}}};
        // The jumps lie at O - 5000 and O - 4900, and the run starts at O - 4900, exactly where
        // the last jump ended.
        rows[0].m.Run(1, O - 9000).Jumps(2, O - 5000).Run(5, O - 5000 + 100);
        rows[1].m.Run(1, O - 9000).Jumps(3, O - 5000).Run(5, O);
        rows[2].m.Run(1, O - 9000).Jumps(3, O - 8000).Run(1, O - 7000).Jumps(3, O - 6000).Run(1, O - 5000);
        rows[2].m.Jumps(3, O - 4000).Run(10, O);
        // The jump at O + 6250 is halfway to the stitch at O + 12500. A single jump stays below
        // the threshold, so no trim is expected.
        rows[3].m.Run(1, O).Jumps(1, O, O + 6250).Run(1, O, O + 12500).Run(4, O + 100, O + 12500);
        for (Row& r : rows) {
            const std::string what = std::string(r.what) + (import == kImports[1] ? " recognised" : "");
            std::vector<std::pair<int, int>> want, got;
            for (POSITION p = r.m.list.GetHeadPosition(); p;) {
                const CStitchPos& st = r.m.list.GetNext(p);
                if (st.nStitchKind == 1) want.emplace_back(st.x, st.y);
            }
            CNrvStyle u;
            (u.*import)(r.m.list, 0);
            std::vector<int> trimmedAfter;
            for (const CStitchPos& st : stitches(u)) {
                if (st.nStitchKind == 1 && st.nFuncCode == 0) got.emplace_back(st.x, st.y);
                // The size less one is the index of the latest needle point, so a trim code on
                // that stitch or on a jump after it gives the same answer. A trim ahead of the
                // first needle point would show as -1.
                if (st.nAttrCode >= 25 && st.nAttrCode <= 27) trimmedAfter.push_back((int)got.size() - 1);
            }
            EXPECT_EQ(got, want) << what;
            EXPECT_EQ(trimmedAfter, r.trimmedAfter) << what;
            CDesignInfo info;
            CList<int, int> threads;
            u.GetDesignStatistics(info, threads);
            EXPECT_EQ(info.m_nTrims, (int)r.trimmedAfter.size()) << what;
        }
    }
}

// A sequin (code 30) as the last stitch of a part that a trim and a colour change end: the trim
// kept before the change does not take the place of the sequin's own code.
TEST(StitchImport, SequinBeforeATrimAndAColourChangeKeepsItsCode)
{
    for (ImportFn import : kImports) {
        MachineList m;
        m.Run(5, O);
        CStitchPos sequin(O + 500, O);
        sequin.nAttrCode = 30;
        m.list.AddTail(sequin);
        m.Jumps(3, O + 600).Change(O + 900).Run(5, O + 1000);
        CNrvStyle s;
        (s.*import)(m.list, 0);
        CStitchPosList all;
        s.GetAllStitches(all);
        int sequins = 0, trims = 0;
        for (POSITION p = all.GetHeadPosition(); p;) {
            const CStitchPos& st = all.GetNext(p);
            // Only the needle point at the sequin's place is examined; a trim code on the jumps
            // from O + 600 onwards does not count against the test.
            if (st.x != O + 500 || st.y != O || st.nStitchKind != 1) continue;
            sequins += st.nAttrCode == 30;
            trims += st.nAttrCode == 25;
        }
        EXPECT_EQ(sequins, 1);
        EXPECT_EQ(trims, 0);
    }
}

TEST(StitchImport, OwnColoursTakeTheAppendedEntries)
{
    MachineList m;
    for (int k = 0; k < 4; ++k) {
        if (k) m.Change(O + 10000 * k);
        m.Run(5, O + 10000 * k);
    }
    CNrvStyle s;
    ASSERT_EQ(s.m_nUsedColorCount, 64);
    s.AddImportedStitchesBySection(m.list, 3);
    // The style already uses 64 colours, so the three appended ones are 64 to 66. The fourth block
    // wraps round: 64 + 3 % 3 is 64 again.
    EXPECT_EQ(Colours(s), (std::vector<int>{64, 65, 66, 64}));
}

TEST(StitchImport, SatinZigzagBecomesAColumn)
{
    MachineList m;
    // The height flips between O and O + 1000 while x advances by 50, as in a satin column. The
    // last point is at O + 950, and the run goes on from O + 1050 at the same height, so 20 zigzag
    // and 10 straight stitches make the 30 counted below.
    for (int i = 0; i < 20; ++i) m.list.AddTail(CStitchPos(O + 50 * i, O + (i % 2) * 1000));
    m.Run(10, O + 50 * 19 + 100, O + 1000);
    CNrvStyle s;
    s.AddImportedStitchesByColour(m.list, 0);
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    auto* column = dynamic_cast<CNrvPOppoiste*>(Obj(s.m_listObject.GetHead()));
    ASSERT_NE(column, nullptr);
    CStitchFillType fill;
    column->GetFillType(fill);
    EXPECT_EQ(fill.m_nStitchType, 1);
    EXPECT_GT(fill.m_Satin.m_nSpacing, 0);
    auto* rest = dynamic_cast<CNrvPManualRun*>(Obj(s.m_listObject.GetTail()));
    ASSERT_NE(rest, nullptr);
    // Every imported stitch is in one of the two.
    EXPECT_EQ(column->GetStitchCount() + rest->GetStitchCount(), 30);

    // Three stitches are never recognised.
    MachineList few;
    few.Run(3, O);
    CNrvStyle t;
    t.AddImportedStitchesByColour(few.list, 0);
    ASSERT_EQ(t.m_listObject.GetCount(), 1);
    EXPECT_NE(dynamic_cast<CNrvPManualRun*>(Obj(t.m_listObject.GetHead())), nullptr);
}

TEST(StitchImport, TatamiRowsBecomeAColumnWithTatamiFill)
{
    // Eight rows 200 apart, sewn back and forth; the last stitch of a row runs back into the next.
    MachineList m;
    // The edges are at -300 and 1000. Row 0 starts on an edge; each later row starts 400 inside
    // the edge where the previous one ended, at 600 after 1000 or at 100 after -300, and ends on
    // the opposite edge.
    const int xs[3][3] = {{-300, 350, 1000}, {600, 150, -300}, {100, 550, 1000}};
    for (int r = 0; r < 8; ++r) {
        const int* row = r == 0 ? xs[0] : r % 2 ? xs[1] : xs[2];
        for (int i = 0; i < 3; ++i) m.list.AddTail(CStitchPos(O + row[i], O + 200 * r));
    }
    CNrvStyle s;
    s.AddImportedStitchesByColour(m.list, 0);
    // How many objects follow the column is left open. The total of 8 * 3 = 24 stitches shows that
    // none is lost or added, whichever object holds it.
    ASSERT_GE(s.m_listObject.GetCount(), 1);
    auto* column = dynamic_cast<CNrvPOppoiste*>(Obj(s.m_listObject.GetHead()));
    ASSERT_NE(column, nullptr);
    CStitchFillType fill;
    column->GetFillType(fill);
    EXPECT_EQ(fill.m_nStitchType, 3);
    EXPECT_GT(fill.m_Tatami.m_nSpacing, 0);
    int total = 0;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) total += Obj(s.m_listObject.GetNext(p))->GetStitchCount();
    EXPECT_EQ(total, 24);
}

TEST(StitchImport, OneStitchColourBlock)
{
    MachineList m;
    m.Run(1, O).Change(O + 50).Run(4, O + 1000);
    CNrvStyle plain, recognising;
    // The lone stitch gets an object of two stitches from the plain import, while the recognising
    // import ends with a single object for the whole list.
    plain.AddImportedStitchesBySection(m.list, 0);
    recognising.AddImportedStitchesByColour(m.list, 0);
    ASSERT_EQ(plain.m_listObject.GetCount(), 2);
    EXPECT_EQ(Obj(plain.m_listObject.GetHead())->GetStitchCount(), 2);
    EXPECT_EQ(recognising.m_listObject.GetCount(), 1);
}

TEST(StitchImport, MergeIsOneStepAndUndoRestoresThePalette)
{
    CNrvStyle s;
    AppendEdit(s, Row(4));
    const COLORREF before = s.GetPaletteColor(64);
    MachineList m;
    m.Run(5, O + 1000).Change(O + 2000).Run(5, O + 2000);
    s.MergeStitches(m.list, 2);
    EXPECT_EQ(LastOp(s), 106);
    EXPECT_EQ(s.m_listObject.GetCount(), 3);
    EXPECT_EQ(StitchOrder(s), ListOrder(s));
    EXPECT_EQ(s.GetCursorStitchNumber(), s.GetStitchCount());
    // The merge tool appends the file's colours afterwards.
    s.m_Palette[64].Color = RGB(1, 2, 3);
    s.m_nUsedColorCount = 66;
    RECT rc;
    // The palette writes above come after the merge and record no step of their own, so one undo
    // can restore the old colour only from what the merge step kept.
    s.Undo(rc);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
    EXPECT_EQ(s.m_nUsedColorCount, 64);
    EXPECT_EQ(s.GetPaletteColor(64), before);
    EXPECT_TRUE(LinksConsistent(s));
}

TEST(SelectBy, BeadSignalTakesDefaultRecordsAndSkipsLocked)
{
    CNrvStyle s;
    auto* fill = AppendEdit(s, Row(3));
    auto* other = AppendEdit(s, Row(3, O, O + 1000));
    auto* locked = AppendEdit(s, Row(3, O, O + 2000));
    CStitchOutlineType outline;
    other->GetOutlineType(outline);
    outline.m_BeadRun.m_nBeadType = 71;
    other->SetOutlineType(outline);
    locked->SetLocked(1);
    other->SetSelected(1);
    CList<int, int> values;
    values.AddTail(70);
    // The untouched record of fill matches 70, while other was given 71. The result replaces the
    // selection: other was selected before and loses it. The locked object has an untouched record
    // too but is passed over.
    s.SelectByBeadSignal(values);
    EXPECT_EQ(fill->IsSelected(), 1);
    EXPECT_EQ(other->IsSelected(), 0);
    EXPECT_EQ(locked->IsSelected(), 0);
    values.RemoveAll();
    // An empty list matches nothing, so the call clears the selection.
    s.SelectByBeadSignal(values);
    EXPECT_EQ(fill->IsSelected(), 0);
}

TEST(SelectBy, TypedGeometry)
{
    CNrvStyle s;
    auto* a = AppendEdit(s, Row(3));
    auto* b = AppendEdit(s, Row(3, O, O + 1000));
    a->SetSelected(1);
    b->SetSelected(1);
    a->generated = b->generated = 0;
    s.UpdateSelectionRect();
    SELECTION_SIZE_INFO info;
    s.GetSelectionSizeInfo(info);

    EXPECT_EQ(s.ApplySelectionGeometry(info.nHeight, info.nWidth, info.nCentreX, info.nCentreY), 0);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());

    const int ax = Stitches(a)[0].x;
    // Adding 100 to the typed centre moves the stitches by 1000, so one typed unit is ten stitch
    // units. A pure move shifts the stitches without generating them again.
    EXPECT_EQ(s.ApplySelectionGeometry(info.nHeight, info.nWidth, info.nCentreX + 100, info.nCentreY), 1);
    EXPECT_EQ(LastOp(s), 32);
    EXPECT_EQ(Stitches(a)[0].x, ax + 1000);
    EXPECT_EQ(a->generated + b->generated, 0);

    // Read again because info still holds the centre from before the move; passing that on would
    // also move the selection back.
    s.GetSelectionSizeInfo(info);
    const INT_PTR steps = s.m_listUndo.GetCount();
    // Height and width change together but make one undo step, and each object is generated once,
    // not once per dimension.
    EXPECT_EQ(s.ApplySelectionGeometry(info.nHeight + 100, info.nWidth + 100, info.nCentreX, info.nCentreY), 1);
    EXPECT_EQ(s.m_listUndo.GetCount(), steps + 1);
    EXPECT_EQ(LastOp(s), 32);
    EXPECT_EQ(a->scaled, 1);
    EXPECT_EQ(a->generated, 1);
    EXPECT_EQ(b->generated, 1);

    // Nothing selected: nothing recorded.
    s.DeselectAll();
    EXPECT_EQ(s.ResizeSelection(1000, 1000), 0);
    EXPECT_EQ(s.m_listUndo.GetCount(), steps + 1);
}

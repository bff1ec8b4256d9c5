/*
 * Checks two parts of a style's colour handling: the lists of palette indices in use, and the
 * palette edit that runs through the sink's dialog. The first test mixes plain, embedded and
 * unstitched runs and compares stitching order with list order. The second lets a TableSink play
 * the user, who first cancels and then confirms, and checks the undo state after both answers.
 */
#include <gtest/gtest.h>

#include "model/tests/style_test_support.h"

using namespace modeltest;

namespace {

std::vector<int> Ids(const CList<int, int>& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Confirms the dialog with entry 0 recoloured and a new used count, or cancels it.
struct TableSink : RecordingSink {
    int accept = 1;
    // Grows with each dialog call and is never cleared, so it equals {4} only before the second
    // call.
    std::vector<int> marked;
    int ShowThreadTableDialog(COLORWAY_PARA* palette, int& count, const int* marks) override
    {
        for (int i = 0; i < PALETTE_SIZE; ++i)
            if (marks[i]) marked.push_back(i);
        if (!accept) return 0;
        palette[0].Color = 0x010203;
        count = 80;
        return 1;
    }
};

}  // namespace

TEST(StyleColours, UsedColoursInStitchAndListOrder)
{
    CNrvStyle s;
    CList<int, int> used;
    s.GetUsedColours(used);
    EXPECT_TRUE(used.IsEmpty());
    KeptRun* a = Append(s, Row(4, O));
    KeptRun* b = Append(s, Row(4, O + 1000));
    a->SetColorIndex(5);
    b->SetColorIndex(2);
    // b changes colour twice, once back to a's colour.
    CStitchPosList& l = b->GetStitch()->m_listStitch;
    POSITION p = l.GetHeadPosition();
    l.GetNext(p);
    l.GetAt(p).nFuncCode = 8, l.GetAt(p).nNeedle = 7;
    l.GetNext(p);
    l.GetAt(p).nFuncCode = 8, l.GetAt(p).nNeedle = 5;
    // An embedded object's colour counts right after its host's.
    CursorOnStitch(s, a, 1);
    auto* e = new KeptRun(&s, Row(3, O + 7000));
    RECT rc;
    s.InsertObject(&rc, e, 0);
    e->SetColorIndex(9);
    // An unstitched object counts only in list order.
    auto* off = new KeptRun(&s, {});
    off->SetGenerated(0);
    s.InsertObject(&rc, off, 0);
    off->SetColorIndex(11);

    s.GetUsedColours(used);
    // The return to 5 inside b adds nothing, as each index is listed once; 11 is absent because
    // its run is not stitched.
    EXPECT_EQ(Ids(used), (std::vector<int>{5, 9, 2, 7}));
    s.GetUsedColoursInListOrder(used);
    // The 7 is gone although the list still held it: the call replaces the old contents, and this
    // order ignores colour changes within the stitches.
    EXPECT_EQ(Ids(used), (std::vector<int>{5, 2, 9, 11}));
}

TEST(StyleColours, ThreadTableIsOneUndoStepOnlyWhenConfirmed)
{
    CNrvStyle s;
    TableSink sink;
    s.SetSink(&sink);
    KeptRun* a = Append(s, Row(2));
    a->SetColorIndex(4);
    const COLORREF old = s.m_Palette[0].Color;
    const int oldCount = s.m_nUsedColorCount;

    sink.accept = 0;
    s.EditThreadTable();
    EXPECT_EQ(sink.marked, (std::vector<int>{4}));
    EXPECT_FALSE(s.CanUndo());

    sink.accept = 1;
    s.EditThreadTable();
    EXPECT_EQ(s.m_Palette[0].Color, 0x010203u);
    EXPECT_EQ(s.m_nUsedColorCount, 80);
    ASSERT_TRUE(s.CanUndo());
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 121);
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(s.m_Palette[0].Color, old);
    EXPECT_EQ(s.m_nUsedColorCount, oldCount);
    // The sink was declared after s and is destroyed first, so it is detached here.
    s.SetSink(nullptr);
}

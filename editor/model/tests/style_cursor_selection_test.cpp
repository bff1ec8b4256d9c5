/*
 * Checks how a CNrvStyle numbers its stitches, places its stitch cursor, and picks and measures
 * objects. The cursor tests build a chain with Append and empty the joining links with
 * ClearLinkStitches, so that stitch numbers can be counted by hand from 1 along the chain. They
 * then move the cursor and read the result from m_StitchCursor. The selection tests set the
 * selected flags directly or through SelectInRect and compare the bounds and lists that the style
 * derives from them.
 */
#include <gtest/gtest.h>

#include "model/tests/style_test_support.h"
#include "primitives/group.h"

using namespace modeltest;

TEST(StyleCursor, NumbersLocatesAndClears)
{
    CNrvStyle s;
    auto* o = Append(s, {CPoint(O, O), CPoint(O + 300, O + 400), CPoint(O + 300, O)});
    ClearLinkStitches(s);
    s.CountAllStitches();
    EXPECT_EQ(s.GetStitchCount(), 3);

    s.LocateCursorStitch(1);
    EXPECT_EQ(s.m_StitchCursor.nDx + s.m_StitchCursor.nDy + s.m_StitchCursor.nLength + s.m_StitchCursor.nAngle, 0);
    s.LocateCursorStitch(2);
    const STITCH_CURSOR& c = s.m_StitchCursor;
    EXPECT_EQ(c.bValid, 1);
    EXPECT_EQ(c.pOwner, o);
    EXPECT_EQ(c.pos, o->FindStitchIndex(1));
    // Design coordinates are ten times finer than the cursor's values: a step of (300, 400) gives
    // 30, 40 and a length of 50.
    EXPECT_EQ(c.nDx, 30);
    EXPECT_EQ(c.nDy, 40);
    EXPECT_EQ(c.nLength, 50);
    s.LocateCursorStitch(3);
    // The third stitch goes from y O + 400 back to O at the same x; the angle counts hundredths of
    // a degree, so 90 degrees read 9000.
    EXPECT_EQ(c.nAngle, 9000);  // straight up the screen

    // One past the last stitch, and below the first further on, the cursor keeps the number asked
    // for but has no owner and is not valid.
    s.LocateCursorStitch(4);
    EXPECT_EQ(s.GetCursorStitchNumber(), 4);
    EXPECT_EQ(c.bValid, 0);
    EXPECT_EQ(c.pOwner, nullptr);
    EXPECT_EQ(c.stitch.nStitchKind, 1);
    s.LocateCursorStitch(-2);
    EXPECT_EQ(s.GetCursorStitchNumber(), -2);
    EXPECT_EQ(c.bValid, 0);
    EXPECT_EQ(s.GetCursorPosition().x, DESIGN_ORIGIN);
}

TEST(StyleCursor, SideChainStitchesFollowTheMarker)
{
    CNrvStyle s;
    Append(s, Row(4));
    auto* b = Append(s, Row(4, O + 1000));
    CursorOnStitch(s, b, 1);
    auto* n = new KeptRun(&s, Row(3, O + 5000));
    RECT rc;
    s.InsertObject(&rc, n, 0);
    ClearLinkStitches(s);
    s.CountAllStitches();
    EXPECT_EQ(s.GetStitchCount(), 4 + 5 + 3);
    struct Case { int number; CNrvPrimitive* owner; int x; };
    // Numbers 1 to 4 belong to the first run, 5 and 6 to b, 7 to 9 to n, and 10 to 12 to b again.
    // The stitch at O + 1100 is sewn before and after the side chain, so b counts five.
    const Case cases[] = {{6, b, O + 1100}, {7, n, O + 5000}, {9, n, O + 5200}, {10, b, O + 1100}, {12, b, O + 1300}};
    for (const Case& k : cases) {
        s.LocateCursorStitch(k.number);
        EXPECT_EQ(s.m_StitchCursor.pOwner, k.owner) << k.number;
        EXPECT_EQ(s.m_StitchCursor.stitch.x, k.x) << k.number;
    }
    // Found by position, the number is the same.
    s.SetStitchCursorToPos(n->GetLastStitchPosition());
    EXPECT_EQ(s.GetCursorStitchNumber(), 9);
    // The join point of an embedded object is its marker.
    s.SetStitchCursorToJoinPoint(nullptr, n);
    EXPECT_EQ(s.GetCursorStitchNumber(), 6);
}

TEST(StyleCursor, ColourChangeGivesTheNeedleOnwards)
{
    CNrvStyle s;
    auto* o = Append(s, Row(12));
    o->SetColorIndex(2);
    CStitchPos st;
    // Index 9 is stitch number 10, so number 9 still shows the object's colour 2 while 10 and 12
    // show needle 4.
    POSITION p = o->FindStitchIndex(9);
    o->GetStitchAt(st, p);
    st.nFuncCode = 8;
    st.nNeedle = 4;
    o->SetStitchAt(p, st);
    ClearLinkStitches(s);
    for (auto [number, colour] : {std::pair{9, 2}, {10, 4}, {12, 4}}) {
        s.LocateCursorStitch(number);
        EXPECT_EQ(s.m_StitchCursor.nColorIndex, colour) << number;
    }
}

TEST(StyleCursor, StalePositionEndsOnTheLastStitch)
{
    CNrvStyle s;
    Append(s, Row(5));
    ClearLinkStitches(s);
    // A position from a list the style does not hold is not found by the search, which leaves the
    // cursor on stitch 5.
    CStitchPosList elsewhere;
    elsewhere.AddTail(CStitchPos(1, 1));
    s.SetStitchCursorToPos(elsewhere.GetHeadPosition());
    EXPECT_EQ(s.GetStitchCount(), 5);
    EXPECT_EQ(s.GetCursorStitchNumber(), 5);
    EXPECT_EQ(s.m_StitchCursor.bValid, 1);
}

TEST(StyleCursor, RepaintAfterAMove)
{
    CNrvStyle s;
    Append(s, Row(60));
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(5);
    // Stitches 5 and 6 stand at O + 400 and O + 500; the rectangle takes in both with 30 units to
    // spare on every side.
    EXPECT_EQ(CRect(s.SetStitchCursor(6)), CRect(O + 370, O - 30, O + 530, O + 30));
    s.LocateCursorStitch(5);
    // Over a long move the rectangle spans stitches 5 to 50, x O + 400 to O + 4900, without that
    // margin.
    const CRect range = s.SetStitchCursor(50);
    EXPECT_EQ(range.left, O + 400);
    EXPECT_EQ(range.top, O);
    EXPECT_GE(range.right, O + 4900);
    EXPECT_LE(range.right, O + 4901);
}

TEST(StyleCursor, DeletingTheCursorsObjectPutsItOnTheNextSection)
{
    CNrvStyle s;
    Append(s, Row(4));
    auto* b = Append(s, Row(4, O + 1000));
    auto* c = Append(s, Row(4, O + 2000));
    ClearLinkStitches(s);
    s.CountAllStitches();
    s.LocateCursorStitch(6);
    ASSERT_EQ(s.m_StitchCursor.pOwner, b);
    s.DeselectAll();
    b->SetSelected(1);
    s.DeleteSelected();
    // The joining link was rebuilt between the two that remain.
    const int link = (int)c->GetInLink()->GetStitch()->m_listStitch.GetCount();
    EXPECT_EQ(s.GetStitchCount(), 8 + link);
    EXPECT_EQ(s.m_StitchCursor.pOwner, c);
    EXPECT_EQ(s.m_StitchCursor.pos, c->GetFirstStitchPosition());
    // Four stitches of the first run and the link come before c, so c's first stitch is number 4 +
    // link + 1.
    EXPECT_EQ(s.GetCursorStitchNumber(), 5 + link);
    // The undo record holds the cursor and the total from before the deletion: stitch 6 of 12.
    EXPECT_EQ(s.m_listUndo.GetTail()->nCursorStitch, 6);
    EXPECT_EQ(s.m_listUndo.GetTail()->nStitchTotal, 12);
}

TEST(StyleSelection, PickStepsDownThroughStackedObjectsWithTheKey)
{
    CNrvStyle s;
    RecordingSink sink;
    s.SetSink(&sink);
    KeptRun* o[3];
    for (auto& k : o) k = Append(s, Row(4));
    DRAW_PARA dp;
    dp.pt = CTPoint(O + 150, O);
    CNrvPrimitive* hit = nullptr;
    ASSERT_EQ(s.PickObjectAtPoint(&dp, &hit), 1);
    EXPECT_EQ(hit, o[2]);  // topmost
    EXPECT_EQ(s.PickObjectAtPoint(&dp, &hit), 1);
    EXPECT_EQ(hit, o[2]);

    sink.keys.insert(0x32);
    // Each pick starts from the selected object and takes the one beneath: o[2] gives o[1], o[1]
    // gives o[0], and the lowest wraps round to o[2].
    for (KeptRun* expected : {o[1], o[0], o[2]}) {
        s.DeselectAll();
        hit->SetSelected(1);
        ASSERT_EQ(s.PickObjectAtPoint(&dp, &hit), 1);
        EXPECT_EQ(hit, expected);
    }
    dp.pt = CTPoint(O - 5000, O);
    EXPECT_EQ(s.PickObjectAtPoint(&dp, &hit), 0);

    // A group member gives its outermost group.
    CObList members;
    members.AddTail(o[2]);
    auto* g = new CNrvPGroup(&s, members);
    s.m_listObject.AddTail(g);
    o[2]->SetTopLevel(0);
    dp.pt = CTPoint(O + 150, O);
    sink.keys.clear();
    ASSERT_EQ(s.PickObjectAtPoint(&dp, &hit), 1);
    EXPECT_EQ(hit, g);
    // The sink is destroyed before the style, being declared after it, so it is detached first.
    s.SetSink(nullptr);
}

TEST(StyleSelection, RubberBandSelectsOnlyWhatLiesStrictlyInside)
{
    CNrvStyle s;
    auto* o = Append(s, Row(4));  // bounds O..O+301, O..O+1
    auto* vec = new KeptRun(&s, Row(2, O + 100, O), 25, PRIM_KIND_VECTOR);
    s.m_listObject.AddTail(vec);
    struct Case { CRect band; int selected; };
    // The right edge of the bounds is O + 301, so a band ending there selects nothing and one
    // ending at O + 302 does.
    const Case cases[] = {
        {CRect(O, O, O + 301, O + 1), 0},            // touching every edge
        {CRect(O - 1, O - 1, O + 301, O + 2), 0},    // touching the right edge
        {CRect(O - 1, O - 1, O + 200, O + 2), 0},    // partly covered
        {CRect(O - 1, O - 1, O + 302, O + 2), 1},
    };
    for (const Case& k : cases) {
        s.DeselectAll();
        s.SelectInRect(k.band.left, k.band.top, k.band.right, k.band.bottom);
        EXPECT_EQ(o->IsSelected(), k.selected) << k.band.right;
        EXPECT_EQ(vec->IsSelected(), 0);  // vectors are hidden
    }
    EXPECT_EQ(s.m_rcSelect, CRect(O, O, O + 301, O + 1));
    EXPECT_EQ(s.m_ptRotateCentre, CPoint(O + 150, O));
    EXPECT_EQ(s.m_listSelectOrder.GetCount(), 1);

    vec->SetSelected(1);
    RECT rc;
    EXPECT_EQ(CRect(s.GetSelectionBounds(rc)), CRect(O, O, O + 301, O + 1));
    EXPECT_EQ(CRect(s.GetDesignBounds(rc)), CRect(O, O, O + 301, O + 1));
    vec->RecalcBounds();
    s.m_listObject.GetTail();
    s.DeselectAll();
    s.UpdateSelectionRect();
    EXPECT_TRUE(s.m_rcSelect.IsRectEmpty());
    EXPECT_EQ(s.m_ptRotateCentre, CPoint(0, 0));
}

TEST(StyleSelection, AlignReferenceSkipsGoneEntries)
{
    CNrvStyle s;
    auto* a = Append(s, Row(2));
    auto* b = Append(s, Row(2, O + 1000));
    RECT rc;
    a->SetSelected(1);
    b->SetSelected(1);
    s.m_listSelectOrder.AddTail(a);
    s.m_listSelectOrder.AddTail(b);
    // The reference is the latest entry in the selection order that is still selected: b, then a
    // once b is deselected.
    EXPECT_EQ(CRect(s.GetAlignReferenceBounds(rc)).left, O + 1000);
    b->SetSelected(0);
    EXPECT_EQ(CRect(s.GetAlignReferenceBounds(rc)).left, O);
    a->SetSelected(0);
    EXPECT_TRUE(CRect(s.GetAlignReferenceBounds(rc)).IsRectNull());  // no fall-back to the list
    // Same size without a reference changes nothing and records nothing.
    s.SameWidth();
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
}

TEST(StyleSelection, SignalsAndSizeRecord)
{
    CNrvStyle s;
    auto* o = Append(s, {CPoint(O - 200, O - 100), CPoint(O, O - 300), CPoint(O + 200, O - 500)});
    int codes[] = {75, 71, 75};
    int i = 0;
    for (POSITION p = o->GetFirstStitchPosition(); p; ++i) {
        const POSITION here = p;
        CStitchPos st;
        o->GetNextStitch(st, p);
        st.nAttrCode = (BYTE)codes[i];
        o->SetStitchAt(here, st);
    }
    CList<int, int> beads;
    s.GetUsedBeadSignals(beads);
    ASSERT_EQ(beads.GetCount(), 2);
    EXPECT_EQ(beads.GetHead(), 71);
    EXPECT_EQ(beads.GetTail(), 75);

    o->SetSelected(1);
    SELECTION_SIZE_INFO info;
    const int cy = s.GetSelectionSizeInfo(info);
    EXPECT_EQ(info.nCentreX, 0);
    // The y values run from O - 100 to O - 500, centre O - 300; upwards counts as positive, giving
    // 30.
    EXPECT_EQ(cy, 30);  // 0.3 mm above the origin
    EXPECT_EQ(info.nStitchCount, 3);
    EXPECT_EQ(info.nScaleX, 10000);
}

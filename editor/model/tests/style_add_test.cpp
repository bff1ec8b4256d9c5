/*
 * Checks the calls that add things to a design: curves from outline records, plain and imported
 * objects, a picture, a palette entry and a text. A test hands its input to the style, then reads
 * the object list, the selection, the undo list or the returned rectangle. Records that are taken
 * leave the caller's list; what remains in it is the caller's to free. Undo shows that a call can
 * be taken back as one step.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/records.h"
#include "primitives/group_curve.h"
#include "model/tests/style_test_support.h"

using namespace modeltest;

namespace {

// A square outline record of side 2r around (cx, cy).
CComplexline* Square(int cx, int cy, int r)
{
    auto* l = new CComplexline;
    l->m_bClosed = 1;
    const int xs[] = {-r, r, r, -r}, ys[] = {-r, -r, r, r};
    for (int i = 0; i < 4; ++i) {
        CTPoint p;
        p.x = cx + xs[i], p.y = cy + ys[i], p.nType = 0;
        l->m_listPoint.AddTail(p);
    }
    // The bound is set by hand and has to match the points. With r = 0 it is empty, which makes an
    // outline without area.
    l->m_rcBound.SetRect(cx - r, cy - r, cx + r, cy + r);
    return l;
}

}  // namespace

// The hole is listed before its ring, so the grouping cannot rely on list order. The rectangle is
// the union of both curves: the ring gives O - 1000, the lone outline O + 5000 + 300.
TEST(StyleAdd, NestedRingsAndOneOutlineGiveTwoGroupCurves)
{
    CNrvStyle s;
    CObList records;
    records.AddTail(Square(O, O, 100));          // the hole
    records.AddTail(Square(O + 5000, O, 300));   // alone
    records.AddTail(Square(O, O, 1000));         // the ring around the hole
    RECT out;
    s.AddGroupCurves(out, records);
    EXPECT_TRUE(records.IsEmpty());
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    auto* ring = static_cast<CNrvPGroupCurve*>(s.m_listObject.GetHead());
    auto* alone = static_cast<CNrvPGroupCurve*>(s.m_listObject.GetTail());
    EXPECT_EQ(ring->GetLines().GetCount(), 2);
    EXPECT_EQ(alone->GetLines().GetCount(), 1);
    EXPECT_EQ(CRect(out), CRect(O - 1000, O - 1000, O + 5300, O + 1000));
    EXPECT_TRUE(s.m_bShowVector);
    RECT rc;
    s.Undo(rc);
    EXPECT_TRUE(s.m_listObject.IsEmpty());

    // Outlines without area are never taken: no curve, an empty step, the records stay the caller's.
    records.AddTail(Square(O, O, 0));
    s.AddGroupCurves(out, records);
    EXPECT_EQ(records.GetCount(), 1);
    EXPECT_TRUE(s.m_listObject.IsEmpty());
    delete records.GetHead();
}

// Each outline becomes its own object within one undo step. The two curves take numbers 1 and 2,
// so the next object gets 3. AddObject leaves the selection and the undo list alone, whereas an
// imported object comes out selected.
TEST(StyleAdd, OutlineCurvesAndPlainAppends)
{
    CNrvStyle s;
    CObList records;
    records.AddTail(Square(O, O, 100));
    records.AddTail(Square(O + 500, O, 100));
    RECT out;
    s.AddOutlineCurves(out, records);
    EXPECT_TRUE(records.IsEmpty());
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);

    auto* kept = new KeptRun(&s, Row(2));
    kept->SetSelected(0);
    s.AddObject(kept);
    EXPECT_EQ(kept->GetNumber(), 3);
    EXPECT_FALSE(kept->IsSelected());
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    auto* imported = new KeptRun(&s, Row(2));
    s.AddImportedObject(imported);
    EXPECT_TRUE(imported->IsSelected());
}

TEST(StyleAdd, PictureIsTheOnlySelectionAndUndoes)
{
    CNrvStyle s;
    KeptRun* a = Append(s, Row(2));
    a->SetSelected(1);
    RECT out;
    s.InsertImageFile(out, CString(L"/nonexistent/picture.png"));
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(static_cast<CNrvPrimitive*>(s.m_listObject.GetTail())->IsSelected());
    EXPECT_TRUE(s.m_bShowPicture);
    s.Undo(out);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
}

// The new entry's index is the old count, 64, and it becomes current; undo restores both values.
// At 256 the palette is full, so nothing changes and no step is recorded.
TEST(StyleAdd, PaletteEntryIsOneStepAndStopsAtTheLast)
{
    CNrvStyle s;
    s.m_nUsedColorCount = 64;
    s.m_nCurColorIndex = 5;
    s.AddPaletteEntry();
    EXPECT_EQ(s.m_nUsedColorCount, 65);
    EXPECT_EQ(s.m_nCurColorIndex, 64);
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(s.m_nUsedColorCount, 64);
    EXPECT_EQ(s.m_nCurColorIndex, 5);

    s.m_nUsedColorCount = 256;
    s.AddPaletteEntry();
    EXPECT_EQ(s.m_nUsedColorCount, 256);
    EXPECT_EQ(s.m_nCurColorIndex, 5);
    EXPECT_FALSE(s.CanUndo());
}

// The walk lists an embedded object behind its host, so 4 follows 2. With the cursor inside e the
// text goes behind b, which puts 5 before 3; in the other two cases it goes to the end.
TEST(StyleAdd, TextGoesAfterTheOutermostHostNeverInside)
{
    struct Case {
        std::string name;
        int where;  // 0 inside the embedded object, 1 no cursor owner, 2 the tail link
        std::vector<int> order;
    };
    const Case cases[] = {
        {"inside an embedded object", 0, {1, 2, 4, 5, 3}},
        {"no cursor owner", 1, {1, 2, 4, 3, 5}},
        {"tail link", 2, {1, 2, 4, 3, 5}},
    };
    for (const Case& k : cases) {
        CNrvStyle s;
        KeptRun* a = Append(s, Row(4, O));
        KeptRun* b = Append(s, Row(4, O + 1000));
        KeptRun* c = Append(s, Row(4, O + 2000));
        CursorOnStitch(s, b, 1);
        auto* e = new KeptRun(&s, Row(3, O + 7000));
        RECT rc;
        s.InsertObject(&rc, e, 0);
        ASSERT_TRUE(e->IsEmbedded());
        (void)a;
        if (k.where == 0) CursorOnStitch(s, e, 1);
        else if (k.where == 1) CNrvStyle::ResetCursorRecord(s.m_StitchCursor);
        else CursorOnLink(s, c->GetOutLink());
        auto* text = new KeptRun(&s, Row(2, O + 9000), 24);
        RECT out;
        s.InsertTextObject(out, text);
        EXPECT_FALSE(text->IsEmbedded()) << k.name;
        if (k.where == 0) {
            // b's host; then the cursor owner e is united too, and the text.
            EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 4, 5, 3})) << k.name;
            EXPECT_LE(out.left, O + 1000) << k.name;
            EXPECT_GE(out.right, O + 9100) << k.name;
        } else {
            EXPECT_EQ(StitchOrder(s), k.order) << k.name;
        }
        EXPECT_TRUE(LinksConsistent(s)) << k.name;
        s.Undo(out);
        EXPECT_FALSE(s.FindObject(5)) << k.name;
    }
}

/*
 * Checks that a selected picture is turned into four stitched colour layers, which are sewn after
 * the cursor object, use four consecutive palette entries and can be undone in one step. Each test
 * builds a PhotoDesign, adds pictures with Picture, calls MakePhotoStitch and finds the layers
 * again through Selected. That works because the command leaves just the new layers selected.
 * Palette entries and the used colour count belong to the design as a whole, so undo has to
 * restore them along with the objects.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "afxgdi.h"
#include "model/undo_records.h"
#include "model/tests/style_test_support.h"
#include "primitives/image.h"
#include "primitives/manual_run.h"

using namespace modeltest;

namespace {

struct PaletteSink : RecordingSink {
    // Stays at -1 until the design reports a colour count, so a missing notification cannot pass
    // for a real count.
    int lastCount = -1;
    void SetColorCount(int count) override { lastCount = count; }
};

// Two chained runs and a grey picture 10 mm square beside them.
struct PhotoDesign {
    CNrvStyle s;
    PaletteSink sink;
    CBitmap bitmap;
    KeptRun* a;
    KeptRun* b;

    PhotoDesign()
    {
        s.SetSink(&sink);
        a = Append(s, Row(5, O, O));
        b = Append(s, Row(5, O, O + 2000));
        s.CountAllStitches();
        QImage img(200, 200, QImage::Format_ARGB32);
        img.fill(qRgb(120, 120, 120));
        bitmap.CreateFromImage(img);
    }
    // The sink is declared after the style and so is destroyed before it. Detaching it first keeps
    // the style from holding a pointer to a dead sink while it is torn down.
    ~PhotoDesign() { s.SetSink(nullptr); }

    // Puts the picture straight into the object list, which records no undo step. Bounds and
    // number have to be set by hand, because the outline is replaced after construction.
    CNrvPImage* Picture(int x0)
    {
        auto* p = new CNrvPImage(&s, (HBITMAP)bitmap);
        CList<CTPoint, CTPoint>& o = p->GetOutline();
        o.RemoveAll();
        for (CTPoint c : {CTPoint(x0, O), CTPoint(x0 + 10000, O), CTPoint(x0 + 10000, O + 10000), CTPoint(x0, O + 10000)})
            o.AddTail(c);
        p->RecalcBounds();
        p->SetNumber(++s.m_nLastObjectId);
        p->SetSelected(1);
        s.m_listObject.AddTail(p);
        return p;
    }
};

std::vector<CNrvPrimitive*> Selected(const CNrvStyle& s)
{
    std::vector<CNrvPrimitive*> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Obj(s.m_listObject.GetNext(p));
        if (o->IsSelected()) v.push_back(o);
    }
    return v;
}

}  // namespace

TEST(PhotoStitchCommand, FourLayersAfterTheCursorObjectInFourNewThreads)
{
    PhotoDesign d;
    d.Picture(O + 20000);
    d.s.m_nUsedColorCount = 100;
    d.s.m_nCurColorIndex = 7;
    COLORWAY_PARA old[PALETTE_SIZE];
    std::memcpy(old, d.s.m_Palette, sizeof(old));
    CursorOnStitch(d.s, d.a, 2);
    const int aId = d.a->GetNumber(), bId = d.b->GetNumber();

    RECT out;
    EXPECT_EQ(d.s.MakePhotoStitch(out, 1000), &out);
    EXPECT_FALSE(CRect(out).IsRectEmpty());
    const std::vector<CNrvPrimitive*> layers = Selected(d.s);
    ASSERT_EQ(layers.size(), 4u);
    // COLORREF keeps red in the low byte, so these are yellow, red, cyan and black, in sewing
    // order.
    const COLORREF inks[4] = {0x00FFFF, 0x0000FF, 0xFFFF00, 0x000000};
    std::vector<int> order{aId};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layers[i]->GetObjectType(), MANUAL_RUN_OBJECT_TYPE);
        EXPECT_EQ(static_cast<CNrvPManualRun*>(layers[i])->GetRunKind(), MANUAL_KIND_RUN);
        EXPECT_EQ(layers[i]->GetColorIndex(), 100 + i);
        EXPECT_EQ(d.s.m_Palette[100 + i].Color, inks[i]);
        // Only the colour of the entry is replaced; its code stays.
        EXPECT_STREQ(d.s.m_Palette[100 + i].Code, old[100 + i].Code);
        EXPECT_GT(layers[i]->GetStitchCount(), 10);
        order.push_back(layers[i]->GetNumber());
    }
    order.push_back(bId);
    // The cursor was on a, so the layers are sewn between a and b rather than at the end.
    EXPECT_EQ(StitchOrder(d.s), order);
    EXPECT_EQ(d.s.m_nUsedColorCount, 104);
    EXPECT_EQ(d.sink.lastCount, 104);
    ASSERT_FALSE(d.s.m_listUndo.IsEmpty());
    UNREDO_ITEM* step = d.s.m_listUndo.GetTail();
    EXPECT_EQ(step->nOpCode, 150);
    ASSERT_EQ(step->listAtom.GetCount(), 2);
    EXPECT_EQ(step->listAtom.GetHead()->nKind, UNDO_ATOM_ADDED);
    EXPECT_EQ(step->listAtom.GetTail()->nKind, UNDO_ATOM_PALETTE);

    RECT rc;
    d.s.Undo(rc);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{aId, bId}));
    // The two runs and the picture.
    EXPECT_EQ(d.s.m_listObject.GetCount(), 3);
    EXPECT_EQ(std::memcmp(d.s.m_Palette, old, sizeof(old)), 0);
    EXPECT_EQ(d.s.m_nUsedColorCount, 100);
    EXPECT_EQ(d.s.m_nCurColorIndex, 7);
    EXPECT_TRUE(LinksConsistent(d.s));

    d.s.Redo(rc);
    EXPECT_EQ(StitchOrder(d.s), order);
    EXPECT_EQ(d.s.m_nUsedColorCount, 104);
    EXPECT_EQ(d.s.m_Palette[103].Color, 0x000000u);
    EXPECT_TRUE(LinksConsistent(d.s));
}

TEST(PhotoStitchCommand, LayersFollowTheUsedPartOrTakeTheLastFourEntries)
{
    struct Case {
        int count;
        int first;
        int countAfter;
    };
    // Four new entries fit as long as the count is at most 252: there they take 252 to 255 and the
    // count becomes 256. From 253 on they would run past the end, so the last four entries are
    // overwritten instead.
    for (const Case& c : {Case{250, 250, 254}, Case{251, 251, 255}, Case{252, 252, 256}, Case{253, 252, 256},
                          Case{256, 252, 256}}) {
        PhotoDesign d;
        SCOPED_TRACE(c.count);
        d.Picture(O + 20000);
        d.s.m_nUsedColorCount = c.count;
        RECT out;
        d.s.MakePhotoStitch(out, 1000);
        const std::vector<CNrvPrimitive*> layers = Selected(d.s);
        ASSERT_EQ(layers.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(layers[i]->GetColorIndex(), c.first + i);
        EXPECT_EQ(d.s.m_nUsedColorCount, c.countAfter);
        EXPECT_EQ(d.s.m_Palette[c.first].Color, 0x00FFFFu);
        EXPECT_EQ(d.s.m_Palette[c.first + 3].Color, 0x000000u);
    }
}

TEST(PhotoStitchCommand, OnlyTheFirstEditablePictureAndNothingWithoutOne)
{
    PhotoDesign d;
    RECT out;
    const INT_PTR objects = d.s.m_listObject.GetCount();
    d.s.MakePhotoStitch(out, 1000);
    EXPECT_TRUE(CRect(out).IsRectEmpty());
    EXPECT_EQ(d.s.m_listObject.GetCount(), objects);

    CNrvPImage* locked = d.Picture(O + 20000);
    // Still selected, but a locked picture is passed over.
    locked->SetLocked(1);
    d.s.MakePhotoStitch(out, 1000);
    EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
    CNrvPImage* first = d.Picture(O + 40000);
    d.Picture(O + 60000);
    d.s.MakePhotoStitch(out, 0);  // a spacing of nothing makes nothing
    EXPECT_TRUE(d.s.m_listUndo.IsEmpty());

    d.s.MakePhotoStitch(out, 1000);
    const std::vector<CNrvPrimitive*> layers = Selected(d.s);
    ASSERT_EQ(layers.size(), 4u);
    // The layers lie over the first picture only.
    RECT pb;
    first->GetBounds(pb);
    for (CNrvPrimitive* l : layers) {
        RECT lb;
        l->GetBounds(lb);
        // The pictures are 10000 wide with gaps of 10000, so a margin of 1000 cannot hide a layer
        // made from a neighbour.
        EXPECT_GE(lb.left, pb.left - 1000);
        EXPECT_LE(lb.right, pb.right + 1000);
    }
    EXPECT_EQ(d.s.m_listUndo.GetCount(), 1);
}

/*
 * Checks the guide line's two record layouts, its drawing and its hit test. Records are compared
 * as raw bytes, and a known int stored behind each one shows whether loading consumed exactly the
 * right length. The drawing tests use a small canvas with a fixed ratio of design units to pixels
 * and look at the painted pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/guide_line.h"
#include "../../records/tests/painter_test_support.h"

namespace {

using Bytes = std::vector<BYTE>;

// Appends the low byte first, so 0x12345678 becomes 78 56 34 12, the order in which the archive
// reads an int back.
void PutD(Bytes& b, DWORD v)
{
    for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i)));
}

Bytes Store(CNrvPrimitive& p)
{
    CMemFile f;
    {
        // The archive buffers its output, so it is closed before the bytes are taken from the
        // file.
        CArchive ar(&f, CArchive::store);
        p.Serialize(ar);
        ar.Close();
    }
    return f.Data();
}

// Loads the record and answers the int stored after it, to show where the reading stopped.
int LoadThenReadSentinel(Bytes bytes, CNrvPrimitive& p)
{
    PutD(bytes, 0x12345678);
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    p.Serialize(ar);
    int sentinel = 0;
    ar >> sentinel;
    return sentinel;
}

// Four ints, low byte first: version 0, orientation 1 (vertical), x 0x005B8D80 = 6000000 and y 0.
// No base record follows.
const Bytes kVersion0 = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                         0x80, 0x8D, 0x5B, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST(GuideLine, Version0RecordReadsSixteenBytes)
{
    CNrvPGuideLine g;
    // Values other than the expected ones are set first, to show that loading resets colour index
    // and selection.
    g.SetColorIndex(9);
    g.SetSelected(1);
    EXPECT_EQ(LoadThenReadSentinel(kVersion0, g), 0x12345678);
    EXPECT_EQ(g.GetOrientation(), GUIDE_VERTICAL);
    EXPECT_EQ(g.GetX(), 6000000);
    EXPECT_EQ(g.GetY(), 0);
    EXPECT_EQ(g.GetKind(), PRIM_KIND_GUIDELINE);
    EXPECT_EQ(g.GetObjectType(), 29);
    EXPECT_EQ(g.GetColorIndex(), 0);
    EXPECT_EQ(g.GetInLink(), nullptr);
    EXPECT_EQ(g.GetOutLink(), nullptr);
    EXPECT_EQ(g.IsSelected(), 0);
    EXPECT_EQ(g.IsVisible(), 1);
}

TEST(GuideLine, Version1RecordIsFollowedByTheBaseRecordAndNeverLoadsSelected)
{
    CNrvStyle style;
    CNrvPGuideLine src(&style, GUIDE_HORIZONTAL, 100, 6000000);
    src.SetNumber(7);
    src.SetSelected(1);
    const Bytes stored = Store(src);
    // Storing itself clears the selection of the source object.
    EXPECT_EQ(src.IsSelected(), 0);
    CNrvPrimitive base(&style, 29, PRIM_KIND_GUIDELINE);
    base.SetNumber(7);
    base.SetSelected(1);
    // Version 1, orientation 0, x 0x64 = 100, y 6000000; the bytes of a plain primitive with the
    // same number are appended below.
    Bytes expected = {0x01, 0, 0, 0, 0, 0, 0, 0, 0x64, 0, 0, 0, 0x80, 0x8D, 0x5B, 0x00};
    const Bytes baseRecord = Store(base);
    expected.insert(expected.end(), baseRecord.begin(), baseRecord.end());
    EXPECT_EQ(stored, expected);

    CNrvPGuideLine back;
    EXPECT_EQ(LoadThenReadSentinel(stored, back), 0x12345678);
    EXPECT_EQ(back.GetOrientation(), GUIDE_HORIZONTAL);
    EXPECT_EQ(back.GetY(), 6000000);
    EXPECT_EQ(back.GetNumber(), 7);
    EXPECT_EQ(back.IsSelected(), 0);
}

TEST(GuideLine, UnknownVersionRefusesTheFile)
{
    Bytes bytes = kVersion0;
    bytes[0] = 2;
    CNrvPGuideLine g;
    int cause = -1;
    try {
        LoadThenReadSentinel(bytes, g);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::badSchema);
}

// Shows 10000 design units on 100 pixels, so one pixel is 100 units and a line at y 5000 falls on
// row 50.
struct GuideCanvas : PainterCanvas {
    GuideCanvas() : PainterCanvas(100, 100)
    {
        dp.rcVisible = CRect(0, 0, 100, 100);
        dp.rcVisibleDesign = CRect(0, 0, 10000, 10000);
    }
    bool Blank() const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(x, y) != 0xFFFFFFu) return false;
        return true;
    }
};

TEST(GuideLine, DrawnAndHitOnlyInsideTheVisibleArea)
{
    CNrvPGuideLine inside(nullptr, GUIDE_HORIZONTAL, 0, 5000);
    CNrvPGuideLine outside(nullptr, GUIDE_HORIZONTAL, 0, 20000);
    GuideCanvas c;
    inside.Draw(&c.dp);
    int painted = 0;
    for (int x = 0; x < 100; ++x)
        if (c.At(x, 50) == (COLORREF)g_clrGuideLineColor) ++painted;
    EXPECT_GT(painted, 30);
    EXPECT_LT(painted, 100);  // dotted
    c.Save("guide_line");
    // The point is 40 units off the line, within the tolerance of 60; the next one is 100 off and
    // misses.
    EXPECT_EQ(inside.HitTest(&c.dp, CPoint(3000, 5040), 60.0), 1);
    EXPECT_EQ(inside.HitTest(&c.dp, CPoint(3000, 5100), 60.0), 0);

    GuideCanvas o;
    outside.Draw(&o.dp);
    EXPECT_TRUE(o.Blank());
    // The point lies exactly on the line, yet misses because the line is outside the visible
    // design area.
    EXPECT_EQ(outside.HitTest(&o.dp, CPoint(3000, 20000), 60.0), 0);
}

TEST(GuideLine, DrawLineTwiceLeavesTheView)
{
    CNrvPGuideLine g(nullptr, GUIDE_VERTICAL, 4000, 0);
    GuideCanvas c;
    const QImage before = c.image.copy();
    g.DrawLine(&c.dp);
    EXPECT_NE(c.image, before);
    // The second stroke has to restore every pixel of the first, so a line can be removed without
    // redrawing the view.
    g.DrawLine(&c.dp);
    EXPECT_EQ(c.image, before);
}

}  // namespace

/*
 * Draws stitch lists, embedded objects and links on small canvases and checks single pixels. The
 * canvas shows 100 design units as one pixel, so a stitch at (5000, 1000) lands on pixel (50, 10).
 * Each test sets up the style, the stitches and the draw parameters first, then calls a painter
 * and probes points on and beside the expected lines. Cursor state lives in the draw parameters
 * and is changed by drawing, so a test that needs a fresh walk takes a new canvas. Colours are
 * COLORREF values with red in the low byte.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/nrvstitch.h"
#include "records/shaded_thread.h"
#include "../../records/tests/painter_test_support.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// The order is kind, func, attr, unlike the St of the run tests. Kind 2 is what the jump tests
// below use for a jump.
CStitchPos St(int x, int y, BYTE kind = 1, BYTE func = 0, BYTE attr = 0)
{
    CStitchPos s(x, y);
    s.nStitchKind = kind;
    s.nFuncCode = func;
    s.nAttrCode = attr;
    return s;
}

// A canvas together with a style and one stitch list that draws in palette entry 5. The list's
// At(int) would hide the pixel reader At(x, y), so the using declaration brings that one back.
struct ListCanvas : PainterCanvas {
    CNrvStyle style;
    CNrvStitch list;
    explicit ListCanvas(std::initializer_list<CStitchPos> stitches) : PainterCanvas(120, 120)
    {
        list.SetDocument(&style);
        list.SetColorIndex(5);
        style.m_Palette[5].Color = 0x0000C0;
        for (const CStitchPos& s : stitches) list.m_listStitch.AddTail(s);
        dp.rcVisible = CRect(0, 0, 120, 120);
        // The same area as rcVisible in design units: 120 pixels times 100.
        dp.rcVisibleDesign = CRect(0, 0, 12000, 12000);
    }
    // Zero-based; the result serves as a cursor position or for changing the stitch in place.
    POSITION At(int i) const { return list.m_listStitch.FindIndex(i); }
    bool Blank() const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(x, y) != kWhite) return false;
        return true;
    }
    using PainterCanvas::At;
};

// Keeps the program-wide settings the painters read as the tests found them.
struct SettingsScope {
    // The initialisers copy the globals, so the scope has to be declared before a test changes
    // them.
    int mode = g_nWorkMode, run = g_clrRunStitch, pt = g_clrStitchPt;
    ~SettingsScope()
    {
        g_nWorkMode = mode;
        g_clrRunStitch = run;
        g_clrStitchPt = pt;
    }
};

// Three segments in pixels: (10, 10) to (50, 10), down to (50, 50), then on to (90, 50). The
// probes at (30, 10), (50, 30) and (70, 50) are their midpoints.
const std::initializer_list<CStitchPos> kFour = {St(1000, 1000), St(5000, 1000), St(5000, 5000), St(9000, 5000)};

TEST(StitchListPainters, FlatStopsAtTheCursorAndTheAfterCursorLayerDrawsTheRest)
{
    SettingsScope keep;
    g_clrRunStitch = 0x00A000;
    ListCanvas c(kFour);
    // The cursor is on the third stitch, so the first two segments end at or before it and the
    // last one lies beyond.
    c.dp.posCursor = c.At(2);
    c.list.DrawFlat(&c.dp, 1);
    EXPECT_EQ(c.At(30, 10), 0x0000C0u);
    EXPECT_EQ(c.At(50, 30), 0x0000C0u);
    EXPECT_EQ(c.At(70, 50), kWhite);
    EXPECT_EQ(c.dp.bCursorPassed, 1);
    c.Save("stitch_flat_to_cursor");

    // A new canvas, because the flat drawing has already set bCursorPassed in c.dp.
    ListCanvas a(kFour);
    a.dp.posCursor = a.At(2);
    a.list.DrawAfterCursor(&a.dp, 1);
    // The layer after the cursor takes g_clrRunStitch and not the list's palette colour.
    EXPECT_EQ(a.At(70, 50), 0x00A000u);
    EXPECT_EQ(a.At(30, 10), kWhite);
    EXPECT_EQ(a.At(50, 30), kWhite);
    a.Save("stitch_after_cursor");

    // A list met after the cursor was passed is drawn whole by the after-cursor layer.
    ListCanvas b(kFour);
    b.dp.bCursorPassed = 1;
    b.list.DrawAfterCursor(&b.dp, 1);
    EXPECT_EQ(b.At(30, 10), 0x00A000u);

    // Not visible: nothing drawn, but the walk still passes the cursor.
    ListCanvas h(kFour);
    h.dp.posCursor = h.At(2);
    h.list.DrawFlat(&h.dp, 0);
    EXPECT_TRUE(h.Blank());
    EXPECT_EQ(h.dp.bCursorPassed, 1);
}

TEST(StitchListPainters, HideAfterCursorKeepsPointsAndMarksBeforeIt)
{
    SettingsScope keep;
    g_clrStitchPt = 0x800000;
    for (int slow : {0, 1}) {
        ListCanvas c(kFour);
        c.dp.posCursor = c.At(2);
        c.dp.bSlowShow = slow;
        c.list.DrawPoints(&c.dp, 1);
        EXPECT_EQ(c.At(10, 10), 0x800000u);
        // The fourth stitch, at pixel (90, 50), is past the cursor: it is shown normally and left
        // out when bSlowShow is set.
        EXPECT_EQ(c.At(90, 50) == kWhite, slow == 1) << slow;
        c.Save(slow ? "stitch_points_hidden_after_cursor" : "stitch_points");
    }
    for (int slow : {0, 1}) {
        // Only the last stitch carries a mark (a colour change).
        ListCanvas c({St(1000, 1000), St(5000, 1000), St(5000, 5000), St(9000, 5000, 1, 8)});
        c.dp.posCursor = c.At(2);
        c.dp.bSlowShow = slow;
        c.list.DrawMarks(&c.dp, 1);
        // The one mark sits beyond the cursor, so the canvas is blank exactly when bSlowShow is
        // set.
        EXPECT_EQ(c.Blank(), slow == 1) << slow;
        c.Save(slow ? "stitch_marks_hidden_after_cursor" : "stitch_marks");
    }
}

TEST(StitchListPainters, JumpSegmentsAreDottedOnlyWhileTheSequinDeviceIsOff)
{
    struct Case {
        BYTE func;
        bool solid;
    } cases[] = {{0, false}, {9, true}};
    for (const Case& k : cases) {
        // The jump runs from pixel (10, 30) to (90, 30). Function code 9 on the first stitch
        // switches the sequin device on before the jump is reached.
        ListCanvas c({St(1000, 3000, 1, k.func), St(9000, 3000, 2), St(9000, 9000)});
        c.list.DrawFlat(&c.dp, 1);
        int gaps = 0;
        // Leaves out both end points and stays clear of the ordinary segment at x = 90. A single
        // white pixel among these 78 makes the line count as dotted.
        for (int x = 11; x < 89; ++x)
            if (c.At(x, 30) == kWhite) ++gaps;
        EXPECT_EQ(gaps == 0, k.solid) << (int)k.func;
        c.Save(k.solid ? "stitch_jump_sequin_on" : "stitch_jump_dotted");
    }
}

// A line needs two stitches, so each of the four painters must cope with a list that has no
// segment, and with bounds of no size.
TEST(StitchListPainters, OneStitchDrawsNothing)
{
    ListCanvas c({St(5000, 5000)});
    c.list.DrawFlat(&c.dp, 1);
    c.list.DrawAfterCursor(&c.dp, 1);
    c.list.DrawInRect(&c.dc, CRect(0, 0, 100, 100), CRect(4000, 4000, 6000, 6000));
    c.list.DrawToBox(&c.dc, CRect(0, 0, 100, 100), CRect(4000, 4000, 6000, 6000));
    EXPECT_TRUE(c.Blank());
}

TEST(StitchListPainters, PainterRestoresPenBackgroundModeAndRasterOperation)
{
    ListCanvas c(kFour);
    CPen mine(PS_SOLID, 1, 0x123456);
    // SelectObject returns the pen that was selected before; it is put back below, ahead of the
    // destruction of mine.
    CGdiObject* before = c.dc.SelectObject(&mine);
    c.dc.SetBkMode(OPAQUE);
    c.dc.SetROP2(R2_COPYPEN);
    c.list.DrawFlat(&c.dp, 1);
    c.list.DrawDragPreview(&c.dp, 100, 100);
    // SelectObject, SetBkMode and SetROP2 return the previous setting, so these calls read the
    // state the painters left behind.
    EXPECT_EQ(c.dc.SelectObject(before), &mine);
    EXPECT_EQ(c.dc.SetBkMode(OPAQUE), OPAQUE);
    EXPECT_EQ(c.dc.SetROP2(R2_COPYPEN), R2_COPYPEN);
}

TEST(StitchListPainters, DragPreviewTwiceLeavesTheImage)
{
    ListCanvas c({St(1000, 1000), St(5000, 1000), St(5000, 5000), St(9000, 5000)});
    c.list.DrawFlat(&c.dp, 1);
    // Marks the second stitch as selected, which gives the preview something to move.
    c.list.m_listStitch.GetAt(c.At(1)).bSelected = 1;
    // A separate copy of the pixels, since the canvas is painted over next.
    const QImage before = c.image.copy();
    c.list.DrawDragPreview(&c.dp, 1000, 2000);
    EXPECT_NE(c.image, before);
    c.Save("stitch_drag_preview");
    // The same offset has to be used for the second call, as the preview is removed by drawing it
    // again on top of itself.
    c.list.DrawDragPreview(&c.dp, 1000, 2000);
    EXPECT_EQ(c.image, before);
}

TEST(StitchListPainters, ShadedJumpRunsJoinOrCutByTheTrimCount)
{
    // A, jumps off the line, B: two jumps are one thread A-B, three cut the thread.
    struct Case {
        int jumps;
        bool thread;
    } cases[] = {{2, true}, {3, false}};
    for (const Case& k : cases) {
        ListCanvas c({St(1000, 5000)});
        // The jumps land at (3000, 1000), (4000, 1000) and, in the second case, (5000, 1000), far
        // above the line from A to B.
        for (int i = 0; i < k.jumps; ++i) c.list.m_listStitch.AddTail(St(3000 + 1000 * i, 1000, 2));
        c.list.m_listStitch.AddTail(St(7000, 5000));
        // The limit is reached at three: two jumps stay below it and the thread is joined, three
        // cut it.
        c.style.m_nMachJumpTrim = 3;
        c.list.DrawShaded(&c.dp, 1);
        // Pixel (40, 50) is the midpoint of A to B. With the thread cut, A and B are left as
        // single stitches and nothing is drawn.
        EXPECT_EQ(c.At(40, 50) != kWhite, k.thread) << k.jumps;
        EXPECT_EQ(c.At(40, 10), kWhite);
        if (!k.thread) EXPECT_TRUE(c.Blank());
        c.Save(k.thread ? "stitch_shaded_jumps_joined" : "stitch_shaded_jumps_cut");
    }
}

TEST(StitchListPainters, RepeatsDrawTheCopiesBesideTheListWithTheColourOffsetHeldToThePalette)
{
    ListCanvas c({St(5000, 4000), St(5000, 6000)});
    c.list.SetColorIndex(250);
    c.style.m_Palette[255].Color = 0x00C0C0;  // 250 + 10 is past the end: the last entry
    c.style.m_nRepeatCountX = 2;
    c.style.m_nRepeatCountY = 1;
    // The list is a vertical line at pixel x = 50 with no width. This spacing puts the neighbours
    // 10 pixels away, and a count of 2 gives one on each side, at 40 and 60. The list itself is
    // not drawn by this painter, so x = 50 stays white.
    c.style.m_nRepeatSpaceX = 100;
    c.style.m_nRepeatColorOffset = 10;
    c.list.DrawRepeats(&c.dp, 1);
    EXPECT_EQ(c.At(40, 50), 0x00C0C0u);
    EXPECT_EQ(c.At(60, 50), 0x00C0C0u);
    EXPECT_EQ(c.At(50, 50), kWhite);
    EXPECT_EQ(c.At(30, 50), kWhite);
    EXPECT_EQ(c.At(70, 50), kWhite);
    c.Save("stitch_repeats");

    ListCanvas slow({St(5000, 4000), St(5000, 6000)});
    slow.style.m_nRepeatCountX = 2;
    slow.dp.bSlowShow = 1;
    slow.list.DrawRepeats(&slow.dp, 1);
    EXPECT_TRUE(slow.Blank());
}

TEST(StitchListPainters, BoxPreviewFitsTheListAndRingsCodedStitches)
{
    // Attribute code 30 on the middle stitch asks for the rings, which are centred on pixel (100,
    // 0).
    ListCanvas c({St(0, 0), St(10000, 0, 1, 0, 30), St(10000, 10000)});
    c.list.DrawToBox(&c.dc, CRect(0, 0, 105, 105), CRect(0, 0, 10000, 10000));
    EXPECT_EQ(c.At(50, 0), 0x0000C0u);
    EXPECT_EQ(c.At(100, 50), 0x0000C0u);
    EXPECT_EQ(c.At(101, 50), kWhite);     // fitted into 100 x 100, never enlarged past it
    int ring = 0;  // rings round the sequin stitch
    // Searches a window around the stitch. Rows above 0 are off the canvas, so just the lower half
    // of the rings can be found.
    for (int y = 0; y <= 4; ++y)
        for (int x = 96; x <= 104; ++x)
            if (c.At(x, y) == 0x0000FFu) ++ring;
    EXPECT_GT(ring, 0);
    EXPECT_EQ(c.At(50, 50), kWhite);
    c.Save("stitch_to_box");
}

TEST(StitchListPainters, ObjectLayerDrawsTheEmbeddedChainAtItsMarker)
{
    for (int hidden : {0, 1}) {
        CNrvStyle style;
        style.m_Palette[1].Color = 0x0000C0;
        style.m_Palette[3].Color = 0xC00000;
        auto* host = new CNrvPrimitive(&style, 10, PRIM_KIND_EMBROIDERY);
        auto* inner = new CNrvPrimitive(&style, 10, PRIM_KIND_EMBROIDERY);
        style.m_listObject.AddTail(host);
        style.m_listObject.AddTail(inner);
        host->SetNumber(1);
        inner->SetNumber(2);
        host->SetColorIndex(1);
        inner->SetColorIndex(3);
        CStitchPos marker = St(5000, 1000);
        // Refers to the inner object by its number, set above; the stitch marks the place in the
        // chain and is not sewn to.
        marker.nEmbedObject = 2;
        // Only 10 to 30 and 70 to 90 are drawn on row 10, because the segments on either side of
        // the marker are dropped.
        for (const CStitchPos& st : {St(1000, 1000), St(3000, 1000), marker, St(7000, 1000), St(9000, 1000)})
            host->GetStitch()->m_listStitch.AddTail(st);
        host->SetHasEmbeddedObjects(1);
        inner->GetStitch()->m_listStitch.AddTail(St(5000, 3000));
        inner->GetStitch()->m_listStitch.AddTail(St(5000, 7000));
        // Hiding the host must hide the embedded object too, although the inner object itself is
        // left visible.
        host->SetVisible(hidden ? 0 : 1);
        PainterCanvas c(120, 120);
        c.dp.rcVisible = CRect(0, 0, 120, 120);
        host->DrawStitches(&c.dp);
        EXPECT_EQ(c.At(20, 10), hidden ? kWhite : 0x0000C0u);
        EXPECT_EQ(c.At(80, 10), hidden ? kWhite : 0x0000C0u);
        EXPECT_EQ(c.At(50, 50), hidden ? kWhite : 0xC00000u);
        EXPECT_EQ(c.At(40, 10), kWhite);  // no segment to or from the marker
        EXPECT_EQ(c.At(60, 10), kWhite);
        if (!hidden) c.Save("stitch_layer_embedded_chain");
    }
}

TEST(LinkPainters, PathFromStartThroughTheStitchesToTheEnd)
{
    CNrvStyle style;
    style.m_Palette[2].Color = 0xC00000;
    CNrvLink link(&style);
    link.m_nFromColor = 2;
    link.m_Start = St(1000, 1000);
    link.m_End = St(9000, 9000);
    // The single stitch is a corner, so the path goes right along row 10 and then down column 90.
    link.GetStitch()->m_listStitch.AddTail(St(9000, 1000));
    PainterCanvas c(120, 120);
    c.dp.bShowLinks = 1;
    c.dp.bShowStitchLines = 1;
    link.DrawFlat(&c.dp);
    EXPECT_EQ(c.At(50, 10), 0xC00000u);
    EXPECT_EQ(c.At(90, 50), 0xC00000u);
    c.Save("link_flat");

    PainterCanvas off(120, 120);
    // Turning links off wins even though stitch lines are still shown.
    off.dp.bShowLinks = 0;
    off.dp.bShowStitchLines = 1;
    link.DrawFlat(&off.dp);
    EXPECT_EQ(off.At(50, 10), kWhite);
}

}  // namespace

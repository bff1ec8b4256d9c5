// The ruler, the colour pick and the zoom tool as the user drives them: their commands, the
// mouse through the window and keys through the view.
#include "afxmsgbox.h"
#include "tools/tool_measure.h"
#include "tools/tool_zoom.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

// Holds the zoom at one pixel to 100 design units, so tests can name round design points and
// compare exact tip texts.
class SmallTools : public OutputRoute {
protected:
    void SetUp() override
    {
        OutputRoute::SetUp();
        // One pixel is 100 design units: hundreds land exactly.
        view->SetZoom(1, 0);
    }
    CString Tip1() const { return CString::FromUtf8(view->m_tip.m_strText1.toStdString()); }
    CString Tip2() const { return CString::FromUtf8(view->m_tip.m_strText2.toStdString()); }
    // The colour the window shows at the pointer's design point.
    COLORREF PixelAtPointer()
    {
        // Reads at the view's last pointer position, so a test has to move the pointer to the spot
        // first. The colour comes from the window itself, which saves the tests from naming a
        // background colour.
        Context c(view);
        c.dp.pt = view->m_ptLast;
        return view->GetPixelAtEventPoint(&c.dp);
    }
    void ClickHere(QPoint p)
    {
        Move(p, Qt::NoModifier, Qt::NoButton);
        Press(p);
        Release(p);
    }
};

TEST_F(SmallTools, TheRulerReadsDistanceAndDirectionFromTheOriginThenFromTheClick)
{
    // Offsets of 3000 and 4000 give 5000 units, shown as 5.00 mm, so 1000 units are one
    // millimetre. The angle is negative because the pointer lies below the origin and y grows
    // downward.
    ASSERT_TRUE(Run(33006));
    ASSERT_EQ(view->m_nCurToolId, 36);
    // Before the first click: from the design origin.
    Move(Px(O + 3000, O + 4000), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(Tip1(), CString(L"5.00 mm"));
    EXPECT_EQ(Tip2(), CString(L"-53.13 °"));

    // From this point to the next pointer position the offsets are again 3000 and 4000. The
    // unchanged reading shows that the base has moved from the origin to the click.
    Click(Px(O + 1000, O + 1000));
    ASSERT_TRUE(ToolAs<CNrvTRuler>()->IsMeasuring());
    Move(Px(O + 4000, O + 5000), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(Tip1(), CString(L"5.00 mm"));
    EXPECT_EQ(Tip2(), CString(L"-53.13 °"));
    // Right, left, above, and the clicked point itself, where the distance is zero and the angle
    // is expected to read 180.00.
    const struct {
        CTPoint p;
        const wchar_t* distance;
        const wchar_t* angle;
    } rows[] = {{CTPoint(O + 3000, O + 1000), L"2.00", L"0.00"},
                {CTPoint(O - 1000, O + 1000), L"2.00", L"180.00"},
                {CTPoint(O + 1000, O - 1000), L"2.00", L"90.00"},
                {CTPoint(O + 1000, O + 1000), L"0.00", L"180.00"}};
    for (const auto& r : rows) {
        Move(Px(r.p), Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ(Tip1(), CString(r.distance) + L" mm") << r.angle;
        EXPECT_EQ(Tip2(), CString(r.angle) + L" °");
    }
    // The 5 mm from above are 0.197 inch, shown as 0.20. The tip text is made on a pointer move,
    // so the setting shows after the next one.
    g_bUseInchSize = 1;
    Move(Px(O + 4000, O + 5000), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(Tip1(), CString(L"0.20 inch"));

    // Escape drops the measurement, then leaves for the idle tool.
    KeyDown(VK_ESCAPE);
    EXPECT_FALSE(ToolAs<CNrvTRuler>()->IsMeasuring());
    EXPECT_EQ(view->m_nCurToolId, 36);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, CNrvEmbView::TOOL_IDLE);
}

TEST_F(SmallTools, TheRulerOverlayDrawnTwiceLeavesTheImage)
{
    ASSERT_TRUE(Run(33006));
    Click(Px(O, O));
    Move(Px(O + 3000, O + 2000), Qt::NoModifier, Qt::NoButton);
    const QImage shown = view->GetSurfaceImage()->copy();
    Context c(view);
    // One more draw must alter the image and a second must restore it, so the overlay can be
    // removed by drawing it again.
    Tool()->DrawOverlay(&c.dp);
    EXPECT_FALSE(view->GetSurfaceImage()->copy() == shown);
    Tool()->DrawOverlay(&c.dp);
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == shown);
}

TEST_F(SmallTools, APaletteEntryTakesThePickedColourAndTheNextBecomesCurrent)
{
    ASSERT_TRUE(Run(33561));
    ASSERT_EQ(view->m_nCurToolId, 57);
    for (int entry : {5, 255}) {
        S().m_nCurColorIndex = entry;
        const QPoint p = Px(O + 2000, O - 1000);
        Move(p, Qt::NoModifier, Qt::NoButton);
        const COLORREF expected = PixelAtPointer();
        // Flipping the 24 colour bits makes the entry differ from the picked colour for certain,
        // so a pick that did nothing would be noticed. It is done before the steps are counted, to
        // keep it out of the difference.
        S().SetPaletteColor(entry, expected ^ 0xFFFFFF);
        const int steps = Steps();
        Press(p);
        Release(p);
        EXPECT_EQ(S().GetPaletteColor(entry), expected) << entry;
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(LastOp(), 121);
        // The last entry stays current.
        EXPECT_EQ(S().m_nCurColorIndex, entry == 255 ? 255 : entry + 1);
        EXPECT_EQ(view->m_nCurToolId, 57);
    }
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 0);
}

TEST_F(SmallTools, APickForTheSequinDialogFillsThePendingEntryAndReopensIt)
{
    // Queued ahead of the command because the command opens the dialog at once and takes its
    // answers from here. The values ask for a pick for entry 3, which is the entry checked below.
    Seam().m_answers.push_back(IDOK);
    Seam().m_valueAnswers.push_back({{QStringLiteral("m_nResult"), 2}, {QStringLiteral("m_nCurrent"), 3}});
    ASSERT_TRUE(Run(33296));
    ASSERT_EQ(view->m_nCurToolId, 57);
    ASSERT_EQ(view->m_pCurTool->m_nMode, 2);
    // The pending table as the dialog left it, unlike the design's defaults.
    view->m_sequins[3].m_nSize = 777;
    const QPoint p = Px(O + 2000, O - 1000);
    Move(p, Qt::NoModifier, Qt::NoButton);
    const COLORREF picked = PixelAtPointer();
    // Counted just before the click, so the one request added afterwards is the dialog that the
    // pick opens again.
    const size_t asked = Seam().m_dialogRequests.size();
    Press(p);
    Release(p);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(view->m_sequins[3].m_clrColor2, picked);
    ASSERT_EQ(Seam().m_dialogRequests.size(), asked + 1);
    const auto& again = Seam().m_dialogRequests.back();
    EXPECT_EQ(again.className, "CSequinInfoDlg");
    const QVariantList table = again.values.value(QStringLiteral("m_SequinTable")).toList();
    // The table is flat with six values to an entry: for entry 3 the size is at 19 and the second
    // colour at 22. The length is asserted first because both are read by index.
    ASSERT_GT(table.size(), 6 * 3 + 4);
    EXPECT_EQ(table[6 * 3 + 1].toInt(), 777);
    EXPECT_EQ(table[6 * 3 + 4].toUInt(), (uint)picked);
    // The pick changed the pending table alone, so the design has no step to undo.
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SmallTools, ZoomClicksStepAndABoxFitsAndEndsTheMode)
{
    ASSERT_TRUE(Run(32979));
    ASSERT_EQ(view->m_bZoomMode, 1);
    ASSERT_EQ(view->m_nCurToolId, CNrvEmbView::TOOL_ZOOM_BOX);
    const double z0 = view->GetScale();
    ClickHere(QPoint(300, 200));
    // A left click multiplies the scale by kStep and the right click below divides it out again.
    // The small tolerance allows for rounding in that round trip, and neither click ends the mode.
    EXPECT_NEAR(view->GetScale(), z0 * CNrvTZoom::kStep, 1e-9);
    const QPoint q(300, 200);
    Move(q, Qt::NoModifier, Qt::NoButton);
    Press(q, Qt::NoModifier, Qt::RightButton);
    Release(q, Qt::NoModifier, Qt::RightButton);
    EXPECT_NEAR(view->GetScale(), z0, 1e-9);
    EXPECT_EQ(view->m_bZoomMode, 1);

    // The box drawn twice leaves the image as it was.
    Move(QPoint(100, 100), Qt::NoModifier, Qt::NoButton);
    Press(QPoint(100, 100));
    Move(QPoint(300, 250));
    const QImage shown = view->GetSurfaceImage()->copy();
    {
        Context c(view);
        view->m_pZoomTool->DrawOverlay(&c.dp);
        view->m_pZoomTool->DrawOverlay(&c.dp);
    }
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == shown);
    Release(QPoint(300, 250));
    EXPECT_GT(view->GetScale(), z0 * 2);
    EXPECT_EQ(view->m_bZoomMode, 0);
    EXPECT_EQ(view->m_nCurToolId, CNrvEmbView::TOOL_IDLE);
    // The previous tool must not be the zoom tool either, or going back to the previous tool would
    // start zooming again.
    EXPECT_EQ(view->m_nPrevToolId, CNrvEmbView::TOOL_IDLE);
}

TEST_F(SmallTools, AZeroWidthBoxOrEscapeEndsTheModeWithoutZooming)
{
    // The first pass lets go of a box whose x is 100 at both ends; the second presses Escape in
    // mid-drag. The scale is compared exactly, since in neither case should it be computed anew.
    for (int escape : {0, 1}) {
        ASSERT_TRUE(Run(32979));
        const double z0 = view->GetScale();
        Move(QPoint(100, 100), Qt::NoModifier, Qt::NoButton);
        Press(QPoint(100, 100));
        Move(QPoint(100, 250));
        if (escape) KeyDown(VK_ESCAPE);
        else Release(QPoint(100, 250));
        EXPECT_EQ(view->GetScale(), z0) << escape;
        EXPECT_EQ(view->m_bZoomMode, 0);
        EXPECT_EQ(view->m_nCurToolId, CNrvEmbView::TOOL_IDLE);
        // After Escape the button is still down, so it is let go here to finish the press.
        if (escape) Release(QPoint(100, 250));
    }
}

TEST_F(SmallTools, APanMovesTheScrollAgainstThePointerAndEndsTheMode)
{
    ASSERT_TRUE(Run(33436));
    ASSERT_EQ(view->m_bZoomMode, 1);
    int x0 = 0, y0 = 0;
    view->GetScrollOrigin(x0, y0);
    const QPoint p(200, 200);
    Move(p, Qt::NoModifier, Qt::NoButton);
    Press(p);
    Move(p + QPoint(50, 30));
    int x1 = 0, y1 = 0;
    view->GetScrollOrigin(x1, y1);
    // The pointer went 50 right and 30 down, so the origin goes the same amount the other way and
    // the design stays under the pointer. This is read before the release: the scroll follows the
    // move itself.
    EXPECT_EQ(x1 - x0, -50);
    EXPECT_EQ(y1 - y0, -30);
    Release(p + QPoint(50, 30));
    EXPECT_EQ(view->m_bZoomMode, 0);
    EXPECT_EQ(view->m_nCurToolId, CNrvEmbView::TOOL_IDLE);
}

}  // namespace

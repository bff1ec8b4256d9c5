/*
 * Runs the rectangular picture crop through its command and the mouse and checks which pictures
 * change, how the rectangle is shaped and what the window shows during the drag. A test sets the
 * zoom, places pictures, marks them selected and then starts the tool, in that order, because
 * starting it works from the selection as it stands. Letting go of the button ends the crop and
 * must bring back tool 0, even when nothing was cropped.
 */
#include <QImage>

#include "tools/tool_image.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

// Supplies pictures at chosen places and starts the crop tool. Pictures come back unselected, so a
// test has to select the ones it wants cropped.
class CutRoute : public OutputRoute {
protected:
    CNrvPrimitive* Picture(int x, int y)
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::green);
        // The counter goes up before use, so pictures in one test get files of their own:
        // pic1.png, pic2.png and so on.
        const QString path = Path(QStringLiteral("pic%1.png").arg(++m_n));
        EXPECT_TRUE(img.save(path));
        RECT rc;
        S().InsertImageFile(rc, C(path));
        auto* p = static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
        // Placed where the test wants it.
        RECT b;
        // Move takes a shift, not a position, so the present corner is subtracted: a left edge at
        // 200 that should be at 1000 is moved by 800.
        p->GetBounds(b);
        p->Move(x - b.left, y - b.top);
        p->RecalcBounds();
        p->SetSelected(0);
        return p;
    }
    void StartCut()
    {
        // Made current first so that it is the tool the crop returns to. The selection rectangle
        // is refreshed by hand because the tests set the selected flag on the pictures directly.
        view->SelectSelectionTool();
        S().UpdateSelectionRect();
        ASSERT_TRUE(Run(33217));
        ASSERT_EQ(view->m_nCurToolId, 40);
    }
    int m_n = 0;
};

}  // namespace

TEST_F(CutRoute, AnEmptyRectangleCropsNothingButReturnsToThePreviousTool)
{
    view->SetZoom(2, 0);
    CNrvPrimitive* pic = Picture(O, O);
    pic->SetSelected(1);
    StartCut();
    const CRect before = Bounds(pic);
    const int steps = Steps();
    Click(Px(O + 1000, O + 1000));
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(Bounds(pic), before);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(CutRoute, CtrlKeepsTheRectangleSquare)
{
    view->SetZoom(2, 0);
    CNrvPrimitive* pic = Picture(O, O);
    pic->SetSelected(1);
    StartCut();
    const QPoint a = Px(O, O);
    Move(a, Qt::NoModifier, Qt::NoButton);
    Press(a);
    // The pull is 120 by 40 pixels, unequal so that a square can come from Ctrl alone. The corners
    // are read before the release, which ends the tool.
    Move(a + QPoint(120, 40), Qt::ControlModifier);
    auto* cut = ToolAs<CNrvTCutImage>();
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->GetState(), 1);
    const CTPoint p1 = cut->GetFirstCorner(), p2 = cut->GetSecondCorner();
    EXPECT_NE(p2.x, p1.x);
    EXPECT_EQ(std::abs(p2.x - p1.x), std::abs(p2.y - p1.y));
    Release(a + QPoint(120, 40), Qt::ControlModifier);
    EXPECT_EQ(view->m_nCurToolId, 0);
}

TEST_F(CutRoute, OnlySelectedVisibleUnlockedPicturesAreCropped)
{
    view->SetZoom(1, 0);
    CNrvPrimitive* chosen = Picture(O, O);
    CNrvPrimitive* unselected = Picture(O, O);
    CNrvPrimitive* hidden = Picture(O, O);
    CNrvPrimitive* locked = Picture(O, O);
    chosen->SetSelected(1);
    hidden->SetSelected(1);
    hidden->SetVisible(0);
    locked->SetSelected(1);
    locked->SetLocked(1);
    StartCut();
    // The four pictures have the same size and place, so the bounds of the unselected one also
    // serve as the starting bounds of the chosen one. The drag covers the same quarter of each, so
    // position cannot explain why three are left alone.
    const CRect whole = Bounds(unselected), hiddenBefore = Bounds(hidden), lockedBefore = Bounds(locked);
    Drag(Px(whole.left - 500, whole.top - 500), Px(whole.left + whole.Width() / 2, whole.top + whole.Height() / 2));
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_LT(Bounds(chosen).Width(), whole.Width());
    EXPECT_EQ(Bounds(unselected), whole);
    EXPECT_EQ(Bounds(hidden), hiddenBefore);
    EXPECT_EQ(Bounds(locked), lockedBefore);
}

TEST_F(CutRoute, NoCrossFollowsThePointerWhileTheRectangleIsDragged)
{
    g_bShowCrossCursor = 1;
    view->SetZoom(2, 0);
    CNrvPrimitive* pic = Picture(O, O);
    pic->SetSelected(1);
    StartCut();
    // Forces a full repaint so that the reference image is up to date before the drag begins.
    view->InvalidateAll();
    view->UpdateWindow();
    const QImage before = view->GetSurfaceImage()->copy();
    const QPoint a = Px(O + 500, O + 500), b = a + QPoint(80, 60);
    Move(a, Qt::NoModifier, Qt::NoButton);
    Press(a);
    Move(a + QPoint(40, 30));
    Move(b);
    view->UpdateWindow();
    const QImage& shown = *view->GetSurfaceImage();
    // Left of and above the rectangle the window is as it was: no line through the press point
    // or the pointer.
    for (int y : {a.y(), b.y()})
        for (int x = 0; x < a.x() - 2; ++x) ASSERT_EQ(shown.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    // The scan stops two pixels short of the press point to stay clear of the rectangle's own
    // outline.
    for (int x : {a.x(), b.x()})
        for (int y = 0; y < a.y() - 2; ++y) ASSERT_EQ(shown.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    // The rectangle itself shows.
    EXPECT_FALSE(shown.copy(QRect(a, b)) == before.copy(QRect(a, b)));
    Release(b);
    EXPECT_EQ(view->m_nCurToolId, 0);
}

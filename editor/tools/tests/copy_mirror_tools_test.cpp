// The copy tools and the mirror tool as the user drives them: the copy commands, the mouse,
// the keys and the number boxes of the mirror copy toolbar.
#include <QDir>
#include <QLineEdit>

#include <cstdlib>

#include "panes/toolbar_boxes.h"
#include "tools/copy_tools.h"
#include "tools/mirror_tool.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

class CopyTools : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
        g_nWorkMode = 100;
        // A run of 2000 by 1000 around (O + 1000, O + 500), selected.
        source = AddRun(Points({CTPoint(O, O), CTPoint(O + 2000, O + 1000)}));
        source->SetSelected(1);
        S().UpdateSelectionRect();
        RECT b;
        S().GetSelectionBounds(b);
        centre = CTPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        sourceBounds = Bounds(source);
    }
    void TearDown() override
    {
        g_nArrayRowSum = saved[0], g_nArrayColSum = saved[1], g_nArrayHSpace = saved[2];
        g_nArrayVSpace = saved[3], g_nLinearSpace = saved[4], g_nLinearSum = saved[5];
        g_nLinearAngle = saved[6];
        delete box;
        ToolRoute::TearDown();
    }
    CNrvTCopy* CopyTool() { return dynamic_cast<CNrvTCopy*>(view->m_pCurTool); }
    CNrvTMirror* MirrorTool() { return dynamic_cast<CNrvTMirror*>(view->m_pCurTool); }
    // The toolbar box of an id with the keyboard focus and a text in it.
    void Type(UINT id, const QString& text)
    {
        if (!box) {
            box = new QLineEdit;
            box->show();
        }
        box->setObjectName(QString::number(id));
        box->setText(text);
        box->activateWindow();
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        ASSERT_TRUE(box->hasFocus());
    }
    // The tool's event at a design point, as the view fills it for the mouse.
    void MoveTo(CTPoint p)
    {
        Context c(view);
        c.dp.pt = p;
        view->m_pCurTool->OnMouseMove(&c.dp);
    }
    void ClickAt(CTPoint p)
    {
        Context c(view);
        c.dp.pt = p;
        view->m_pCurTool->OnLButtonDown(&c.dp);
    }
    // The offsets of the copies from the source, in list order.
    std::vector<CPoint> CopyOffsets()
    {
        std::vector<CPoint> v;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;) {
            auto* o = static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p));
            if (o == source) continue;
            const CRect r = Bounds(o);
            v.emplace_back(r.left - sourceBounds.left, r.top - sourceBounds.top);
        }
        return v;
    }

    CNrvPRun* source = nullptr;
    CTPoint centre;
    CRect sourceBounds;
    QLineEdit* box = nullptr;
    int saved[7] = {g_nArrayRowSum, g_nArrayColSum, g_nArrayHSpace, g_nArrayVSpace,
                    g_nLinearSpace, g_nLinearSum,   g_nLinearAngle};
};

TEST_F(CopyTools, ArrayCopyFromTheBoxesMakesFiveCopiesInOneStep)
{
    ASSERT_TRUE(Run(33261));
    ASSERT_NE(CopyTool(), nullptr);
    Type(33263, QStringLiteral("3"));
    Run(33520);
    Type(33264, QStringLiteral("2"));
    Run(33521);
    Type(33265, QStringLiteral("1"));
    Run(33522);
    EXPECT_EQ(g_nArrayHSpace, 10);
    // Enter in the column spacing box: the cursor 1000 right of and 500 below the centre.
    Type(33266, QStringLiteral("-0.5"));
    ASSERT_TRUE(Run(33266));
    EXPECT_EQ(g_nArrayVSpace, -5);
    EXPECT_EQ(CopyOffsets(),
              (std::vector<CPoint>{{2000, 0}, {4000, 0}, {4000, 1000}, {2000, 1000}, {0, 1000}}));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 85);
    EXPECT_EQ(view->m_nCurToolId, 0);
    Run(57643);
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
}

TEST_F(CopyTools, ReflectingArrayMirrorsItsNeighboursInSerpentineOrder)
{
    g_nArrayRowSum = 3;
    g_nArrayColSum = 2;
    ASSERT_TRUE(Run(33262));
    CList<CWreath, CWreath> places;
    CopyTool()->BuildPlacements(CTPoint(0, 0), CTPoint(1000, 500), places);
    std::vector<int> kinds;
    for (POSITION p = places.GetHeadPosition(); p;) kinds.push_back(places.GetNext(p).mirror);
    EXPECT_EQ(kinds, (std::vector<int>{1, 0, 2, 3, 2}));
    MoveTo(CTPoint(centre.x + 1000, centre.y + 500));
    KeyDown(VK_RETURN);
    EXPECT_EQ(LastOp(), 86);
    EXPECT_EQ(S().m_listObject.GetCount(), 6);
}

TEST_F(CopyTools, LinearCopiesStopBeforeTheCursor)
{
    g_nLinearSpace = 15;  // 1.5 mm
    ASSERT_TRUE(Run(33272));
    MoveTo(CTPoint(centre.x + 4000, centre.y));
    ClickAt(CTPoint(centre.x + 4000, centre.y));
    EXPECT_EQ(CopyOffsets(), (std::vector<CPoint>{{1500, 0}, {3000, 0}}));
    EXPECT_EQ(LastOp(), 83);
    EXPECT_EQ(view->m_nCurToolId, 0);
}

TEST_F(CopyTools, LinearBoxesTakeTenthsAndANonPositiveSpacingMakesNothing)
{
    ASSERT_TRUE(Run(33273));
    Type(33275, QStringLiteral("12.34"));
    Run(33528);
    EXPECT_EQ(g_nLinearSpace, 123);
    for (int spacing : {0, -5}) {
        view->SelectSelectionTool();
        ASSERT_TRUE(Run(33272));
        g_nLinearSpace = spacing;
        MoveTo(CTPoint(centre.x + 4000, centre.y));
        ClickAt(CTPoint(centre.x + 4000, centre.y));
        EXPECT_EQ(S().m_listObject.GetCount(), 1) << spacing;
        EXPECT_EQ(Steps(), 0) << spacing;
        EXPECT_EQ(view->m_nCurToolId, 0);
    }
}

TEST_F(CopyTools, TypingInACountBoxPreviewsAndEnterPlaces)
{
    g_nLinearSpace = 10;  // 1 mm
    g_nLinearAngle = 0;
    ASSERT_TRUE(Run(33272));
    CMyToolbarSpinEditBoxButton count(33274, 80);
    count.show();
    CNumEdit* edit = count.GetEdit();
    edit->clear();
    edit->activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&count));
    QTest::keyClick(edit, Qt::Key_3);
    EXPECT_EQ(g_nLinearSum, 3);
    EXPECT_EQ(Steps(), 0);
    // Enter sends the box's own command: three copies 1 mm apart, the focus stays in the box.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(CopyOffsets(), (std::vector<CPoint>{{1000, 0}, {2000, 0}, {3000, 0}}));
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(CopyTools, AnEmptiedRowsBoxPreviewsNothing)
{
    ASSERT_TRUE(Run(33261));
    g_nArrayRowSum = 4;
    view->UpdateWindow();
    const QImage before = *view->GetSurfaceImage();
    Type(33263, QString());
    Run(33520);
    EXPECT_EQ(g_nArrayRowSum, 4);
    EXPECT_TRUE(*view->GetSurfaceImage() == before);
    // So does the columns box; an emptied spacing box previews with the value 0.
    const int columns = g_nArrayColSum;
    Type(33264, QString());
    Run(33521);
    EXPECT_EQ(g_nArrayColSum, columns);
    Type(33265, QString());
    Run(33522);
    EXPECT_EQ(g_nArrayHSpace, 0);
}

TEST_F(CopyTools, APreviewDrawnTwiceLeavesTheWindowAsItWas)
{
    g_nArrayRowSum = 3;
    g_nArrayColSum = 2;
    ASSERT_TRUE(Run(33262));
    view->UpdateWindow();
    const QImage before = *view->GetSurfaceImage();
    MoveTo(CTPoint(centre.x + 1200, centre.y + 800));
    const QImage shown = *view->GetSurfaceImage();
    EXPECT_FALSE(shown == before);
    if (const char* dir = std::getenv("NRV_TEST_OUTPUT")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shown.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("array_reflect_preview.png")));
    }
    {
        Context c(view);
        CopyTool()->DrawOverlay(&c.dp);
    }
    EXPECT_TRUE(*view->GetSurfaceImage() == before);
    // Escape takes the preview away and hands back to the selection tool.
    {
        Context c(view);
        CopyTool()->DrawOverlay(&c.dp);
    }
    KeyDown(VK_ESCAPE);
    EXPECT_TRUE(*view->GetSurfaceImage() == before);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(Steps(), 0);
}

// ---- mirror tool -------------------------------------------------------------------------------

TEST_F(CopyTools, HorizontalMirrorLineIsUprightThroughTheCursorAndEnterMirrors)
{
    ASSERT_TRUE(Run(33070));
    ASSERT_EQ(view->m_nCurToolId, 48);
    ClickAt(CTPoint(O + 3000, O));
    MoveTo(CTPoint(O + 4000, O + 7000));
    EXPECT_EQ(MirrorTool()->GetLineStart().x, O + 4000);
    EXPECT_EQ(MirrorTool()->GetLineEnd().x, O + 4000);
    EXPECT_EQ(MirrorTool()->GetLineStart().y, O);
    KeyDown(VK_RETURN);
    // Mirrored left to right about x = O + 4000.
    EXPECT_NEAR(Bounds(source).left, 2 * (O + 4000) - sourceBounds.right, 1);
    EXPECT_EQ(Bounds(source).top, sourceBounds.top);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(view->m_nCurToolId, 0);
}

TEST_F(CopyTools, MirrorWithoutALineTurnsAboutTheKindsOwnAxisOrWaits)
{
    // The vertical kind with both clicks on one point: level axis through it.
    ASSERT_TRUE(Run(33071));
    ClickAt(CTPoint(O, O + 2000));
    ClickAt(CTPoint(O, O + 2000));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Bounds(source).left, sourceBounds.left);
    EXPECT_NEAR(Bounds(source).bottom, 2 * (O + 2000) - sourceBounds.top, 1);
    // The free kind ignores a second click on the first point.
    source->SetSelected(1);
    S().UpdateSelectionRect();
    ASSERT_TRUE(Run(33069));
    ClickAt(CTPoint(O, O));
    ClickAt(CTPoint(O, O));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(MirrorTool()->GetClickState(), 1);
}

TEST_F(CopyTools, EscapeInTheMirrorToolDeselectsAndReturnsToSelection)
{
    ASSERT_TRUE(Run(33069));
    ClickAt(CTPoint(O, O));
    MoveTo(CTPoint(O + 500, O + 3000));
    KeyDown(VK_ESCAPE);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(Bounds(source), sourceBounds);
    EXPECT_EQ(Steps(), 0);
}

}  // namespace

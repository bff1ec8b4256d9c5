// The wreath copy tools as the user drives them: their commands, the pointer, clicks and keys.
#include <QLineEdit>

#include <cmath>
#include <cstdlib>

#include "tools/tests/tool_test_support.h"
#include "tools/tool_wreath.h"

namespace {

using namespace tooltest;

class WreathTools : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(1, 0);
        g_nWorkMode = 100;
        source = AddRun(Points({CTPoint(O, O), CTPoint(O + 2000, O + 1000)}));
        source->SetSelected(1);
        S().UpdateSelectionRect();
        RECT b;
        S().GetSelectionBounds(b);
        centre = CTPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    void TearDown() override
    {
        g_nWreathSum = savedSum;
        g_nWreathSpace = savedSpace;
        g_nWreathAngle = savedAngle;
        delete box;
        ToolRoute::TearDown();
    }
    // The mirror copy toolbar's box of an id with the keyboard focus and a text in it.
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
    }
    CNrvTWreath* Wreath() { return ToolAs<CNrvTWreath>(); }
    // The pointer at an exact design point, as the view hands a move over.
    void PointAt(CTPoint p)
    {
        Context c(view);
        c.dp.pt = p;
        view->m_ptLast = p;
        Tool()->OnMouseMove(&c.dp);
    }

    CNrvPRun* source = nullptr;
    CTPoint centre;
    int savedSum = g_nWreathSum, savedSpace = g_nWreathSpace, savedAngle = g_nWreathAngle;
    QLineEdit* box = nullptr;
};

TEST_F(WreathTools, SixPositionsMakeFiveCopiesInOneStepThatOneUndoTakesBack)
{
    g_nWreathSum = 6;
    ASSERT_TRUE(Run(33267));
    ASSERT_NE(Wreath(), nullptr);
    const CTPoint pivot(centre.x, centre.y + 2000);
    PointAt(pivot);
    KeyDown(VK_RETURN);
    EXPECT_EQ(S().m_listObject.GetCount(), 6);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 87);
    EXPECT_EQ(view->m_nCurToolId, 0);
    // The third copy sits opposite the selection across the pivot, turned half round.
    auto* third = static_cast<CNrvPrimitive*>(S().m_listObject.GetAt(S().m_listObject.FindIndex(3)));
    const CRect r = Bounds(third);
    EXPECT_NEAR(r.CenterPoint().x, centre.x, 2);
    EXPECT_NEAR(r.CenterPoint().y, centre.y + 4000, 2);
    Run(57643);
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
}

TEST_F(WreathTools, TheReflectingToolMirrorsTheOddCopiesAcrossTheirPivotLine)
{
    g_nWreathSum = 4;
    ASSERT_TRUE(Run(33268));
    const CTPoint pivot(centre.x + 3000, centre.y);
    CList<CWreath, CWreath> places;
    Wreath()->BuildPlacements(centre, pivot, places);
    std::vector<int> mirror, angle;
    for (POSITION p = places.GetHeadPosition(); p;) {
        const CWreath& w = places.GetNext(p);
        mirror.push_back(w.mirror);
        angle.push_back(w.angle);
        if (w.mirror == 4) {
            EXPECT_EQ(CPoint(w.x1, w.y1), CPoint(pivot.x, pivot.y));
            EXPECT_EQ(CPoint(w.x2, w.y2), CPoint(centre.x + w.dx, centre.y + w.dy));
        }
    }
    EXPECT_EQ(mirror, (std::vector<int>{4, 0, 4}));
    EXPECT_EQ(angle, (std::vector<int>{-90, -180, -270}));
    // Copy 2 lies opposite the selection across the pivot.
    EXPECT_EQ(CPoint(places.GetAt(places.FindIndex(1)).dx, places.GetAt(places.FindIndex(1)).dy), CPoint(6000, 0));
    PointAt(pivot);
    Click(Px(pivot));
    EXPECT_EQ(LastOp(), 88);
    EXPECT_EQ(S().m_listObject.GetCount(), 4);
}

TEST_F(WreathTools, ACountOfOneOrNoSelectionRecordsNothingAndHandsOver)
{
    g_nWreathSum = 1;
    ASSERT_TRUE(Run(33267));
    PointAt(CTPoint(centre.x, centre.y + 2000));
    KeyDown(VK_RETURN);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(view->m_nCurToolId, 0);

    // A click on the centre itself is ignored.
    g_nWreathSum = 4;
    ASSERT_TRUE(Run(33267));
    Context c(view);
    c.dp.pt = centre;
    Tool()->OnLButtonDown(&c.dp);
    EXPECT_EQ(view->m_nCurToolId, 43);

    // The selection went while the tool was current: nothing to copy.
    source->SetSelected(0);
    S().UpdateSelectionRect();
    PointAt(CTPoint(centre.x, centre.y + 2000));
    KeyDown(VK_RETURN);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(view->m_nCurToolId, 0);
}

TEST_F(WreathTools, CtrlPutsThePivotOnAFifteenDegreeRay)
{
    CKeyStateOverride ctrl({VK_CONTROL});
    ASSERT_TRUE(Run(33267));
    PointAt(CTPoint(centre.x + 3000, centre.y + 1000));
    const CTPoint p = Wreath()->GetPivot();
    const double deg = std::atan2(-(double)(p.y - centre.y), p.x - centre.x) * 180 / M_PI;
    EXPECT_NEAR(std::remainder(deg, 15.0), 0.0, 0.5) << deg;
    EXPECT_NE(p.x, centre.x);
}

TEST_F(WreathTools, ThePreviewDrawnTwiceLeavesTheImageAndIsSavedForALook)
{
    g_nWreathSum = 6;
    ASSERT_TRUE(Run(33268));
    view->UpdateWindow();
    const QImage before = view->GetSurfaceImage()->copy();
    PointAt(CTPoint(centre.x + 1500, centre.y + 2500));
    const QImage shown = view->GetSurfaceImage()->copy();
    EXPECT_FALSE(shown == before);
    {
        Context c(view);
        Tool()->DrawOverlay(&c.dp);
        EXPECT_TRUE(view->GetSurfaceImage()->copy() == before);
        Tool()->DrawOverlay(&c.dp);
    }
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == shown);
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    shown.save(QString(dir && *dir ? dir : "/tmp") + "/wreath_preview.png");
    // Escape takes the preview away and returns to the selection tool.
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == before);
}

TEST_F(WreathTools, TheToolbarBoxesPlaceThePivotByDistanceAndAngle)
{
    g_nWreathSum = 4;
    ASSERT_TRUE(Run(33267));
    Type(33270, QStringLiteral("20"));
    Run(33525);
    EXPECT_EQ(g_nWreathSpace, 200);
    // Typing previews with the pivot 20 mm right of the centre.
    EXPECT_EQ(Wreath()->GetPivot().x, centre.x + 20000);
    EXPECT_EQ(Wreath()->GetPivot().y, centre.y);
    EXPECT_EQ(Steps(), 0);
    // Enter in the angle box places the wreath round a pivot 20 mm above.
    Type(33271, QStringLiteral("90"));
    ASSERT_TRUE(Run(33271));
    EXPECT_EQ(LastOp(), 87);
    EXPECT_EQ(S().m_listObject.GetCount(), 4);
    auto* opposite = static_cast<CNrvPrimitive*>(S().m_listObject.GetAt(S().m_listObject.FindIndex(2)));
    EXPECT_EQ(Bounds(opposite).CenterPoint().y - Bounds(source).CenterPoint().y, -40000);
    EXPECT_EQ(view->m_nCurToolId, 0);
}

}  // namespace

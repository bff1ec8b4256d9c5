// A click on another object's row of the object list: the design window then shows only the new
// selection, as a full repaint would draw it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "app/nrvembdoc.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "panes/primitivelist_bar.h"
#include "panes/primitivelist_view.h"
#include "view/nrvembview.h"

namespace {

using namespace modeltest;

// Overrides just the lookup of the active view; every other frame service keeps what
// CFrameServices does.
struct Services : CFrameServices {
    CNrvEmbView* view = nullptr;
    CNrvEmbView* GetActiveEmbView() override { return view; }
};

class ObjectListRepaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "editor_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        savedMode = g_nWorkMode;
        savedScale = g_dTrueScale;
        savedAdjust = g_nScreenAdjustWidth;
        savedGuides = g_bShowCenterGuideLine;
        g_nScreenAdjustWidth = 4000;
        g_dTrueScale = 2;
        g_bShowCenterGuideLine = 0;
        g_DialogSeam().SetScripted(true);
        view = new CNrvEmbView(&doc);
        services.view = view;
        // Kept by address before the swap, so that TearDown can put back the very services that
        // were installed before.
        previous = &g_FrameServices();
        g_SetFrameServices(&services);
        view->show();
        view->resize(640, 480);
        QCoreApplication::processEvents();
        view->OnInitialUpdate();

        // Two runs far apart, in colours of their own, so that each has a row of the list.
        CNrvStyle& s = *doc.GetStyle();
        A = Append(s, Row(4, O - 20000, O - 10000));
        A->SetColorIndex(1);
        B = Append(s, Row(4, O + 10000, O + 10000));
        B->SetColorIndex(2);
        // Starts with nothing selected, so the first click on A is what selects it.
        s.DeselectAll();

        bar = new CPrimitivelistBar(QStringLiteral("list"));
        bar->resize(320, 520);
        bar->show();
        QCoreApplication::processEvents();
        bar->SetStyle(&s);
        list = bar->GetView();
    }
    void TearDown() override
    {
        // The bar goes while the view and its services are still in place; the view is deleted
        // last, after the global services have stopped pointing at it.
        delete bar;
        g_SetFrameServices(previous);
        delete view;
        g_nWorkMode = savedMode;
        g_dTrueScale = savedScale;
        g_nScreenAdjustWidth = savedAdjust;
        g_bShowCenterGuideLine = savedGuides;
        g_DialogSeam().SetScripted(false);
    }
    // The centre of the thumbnail of an object's row.
    QPoint RowOf(CNrvPrimitive* o) const
    {
        for (POSITION p = list->m_listRows.GetHeadPosition(); p;) {
            CDrawItemUnitRect* row = list->m_listRows.GetNext(p);
            if (row->m_pObject != o) continue;
            const CPoint c = row->m_rcThumb.CenterPoint();
            // Row rectangles are in list coordinates, mouse events in viewport coordinates: a
            // centre at y 250 with the bar at 200 is clicked at y 50.
            return QPoint(c.x - list->horizontalScrollBar()->value(), c.y - list->verticalScrollBar()->value());
        }
        // ADD_FAILURE marks the test failed but does not leave the function, so a point still has
        // to be returned.
        ADD_FAILURE() << "no row";
        return QPoint();
    }
    // Press and release share one point, so the list sees a click and not a drag.
    void ClickRow(CNrvPrimitive* o)
    {
        const QPoint at = RowOf(o);
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Brings pending painting onto the surface and returns a deep copy, which later painting
    // cannot change.
    QImage Shown()
    {
        view->UpdateWindow();
        return view->GetSurfaceImage()->copy();
    }
    // Marks the whole window for painting first, so the picture owes nothing to what was there
    // before. It also wipes leftover marks, so call Shown() first when looking for them.
    QImage Redrawn()
    {
        view->InvalidateAll();
        return Shown();
    }

    int savedMode = 0, savedAdjust = 0, savedGuides = 0;
    double savedScale = 1;
    CFrameServices* previous = nullptr;
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
    Services services;
    KeptRun *A = nullptr, *B = nullptr;
    CPrimitivelistBar* bar = nullptr;
    CPrimitivelistView* list = nullptr;
};

}  // namespace

TEST_F(ObjectListRepaint, AClickOnAnotherRowLeavesNoMarksOfTheOldSelection)
{
    // With the select tool current (its marks of A on the window) and with another tool current.
    for (int selectToolFirst : {1, 0}) {
        SCOPED_TRACE(selectToolFirst);
        if (selectToolFirst) view->SelectSelectionTool();
        else view->SelectIdleTool();
        ClickRow(A);
        ASSERT_TRUE(A->IsSelected());
        ASSERT_EQ(view->m_nCurToolId, 0);
        const QImage withA = Redrawn();
        // A second picture with no change between must be identical; otherwise the comparisons
        // below would prove nothing about the selection.
        EXPECT_TRUE(Shown() == withA);

        ClickRow(B);
        ASSERT_FALSE(A->IsSelected());
        ASSERT_TRUE(B->IsSelected());
        // Taken before Redrawn(), whose full repaint would hide marks left behind.
        const QImage after = Shown();
        // Guards against a window that did not react at all to the click on B.
        EXPECT_FALSE(after == withA);
        EXPECT_TRUE(after == Redrawn()) << "marks of the old selection stayed";
    }
}

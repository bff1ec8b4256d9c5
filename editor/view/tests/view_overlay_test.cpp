// What the design window shows after the user's moves, clicks and drawings: the design and one
// cursor, exactly what a repaint of the whole window draws, with no lines of an earlier cursor
// position and no second stitch cursor left behind.
#include <QDir>
#include <QScrollBar>

#include <algorithm>

#include "model/tests/style_test_support.h"
#include "panes/primitivelist_bar.h"
#include "panes/primitivelist_view.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

class DesignWindowOverlay : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        savedBack = g_clrWorkViewBkColor;
        savedCrossColour = g_clrCrossCursor;
        // Factory look: a dark ground, the cross cursor and the pointer ring shown.
        g_clrWorkViewBkColor = RGB(0, 0, 0);
        g_clrCrossCursor = 0x3F3F3F;
        g_bShowCrossCursor = 1;
        g_bShowCustomCursor = 1;
        g_RebuildColorPens();
        view->SetZoom(4, 0);
    }
    void TearDown() override
    {
        g_clrWorkViewBkColor = savedBack;
        g_clrCrossCursor = savedCrossColour;
        ToolRoute::TearDown();
        g_RebuildColorPens();
    }
    // The window as the user sees it now, and as a repaint of all of it draws it.
    QImage Shown()
    {
        view->UpdateWindow();
        return view->GetSurfaceImage()->copy();
    }
    QImage Repainted()
    {
        view->InvalidateAll();
        return Shown();
    }
    // The pixels that differ, marked on a copy of what was shown; their count.
    int Differences(const QImage& shown, const QImage& clean, QImage* marked)
    {
        *marked = shown.convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != clean.pixel(x, y)) {
                    ++n;
                    marked->setPixel(x, y, qRgb(255, 0, 255));
                }
        return n;
    }
    void Save(const QImage& img, const QString& name)
    {
        const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
        if (out.isEmpty()) return;
        const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/design_window");
        QDir().mkpath(dir);
        img.save(dir + QLatin1Char('/') + name);
    }
    void ExpectAsRepainted(const QString& name)
    {
        const QImage shown = Shown();
        const QImage clean = Repainted();
        QImage marked;
        const int n = Differences(shown, clean, &marked);
        Save(shown, name + QStringLiteral(".png"));
        if (n) Save(marked, name + QStringLiteral("_leftovers.png"));
        EXPECT_EQ(n, 0) << "pixels left over from earlier drawing";
    }

    int savedBack = 0, savedCrossColour = 0;
};

TEST_F(DesignWindowOverlay, SelectMoveAndClicksLeaveTheDesignAndOneCursor)
{
    AddCurve(Box(O, O, 2000, 1000));
    AddRun(Points({CTPoint(O, O + 2000), CTPoint(O + 3000, O + 2000)}));
    ASSERT_TRUE(Run(32850));
    Repainted();
    Move(Px(O - 500, O - 500), Qt::NoModifier, Qt::NoButton);
    Move(Px(O + 300, O + 200), Qt::NoModifier, Qt::NoButton);
    Click(Px(O + 1000, O + 500));                        // select the curve
    Drag(Px(O + 1000, O + 500), Px(O + 1600, O + 900));  // move it
    Move(Px(O + 2500, O + 3000), Qt::NoModifier, Qt::NoButton);
    Click(Px(O + 4000, O + 3500));  // click on nothing: the selection goes
    Move(Px(O + 3500, O - 800), Qt::NoModifier, Qt::NoButton);
    Click(Px(O + 1500, O + 2000));  // select the run
    Move(Px(O + 200, O + 2600), Qt::NoModifier, Qt::NoButton);
    ExpectAsRepainted(QStringLiteral("select_move_click"));
    // The cursor shows once, where the pointer is: its lines cross the window there.
    const QImage clean = Repainted();
    const QPoint at = Px(O + 200, O + 2600);
    const QRgb ground = qRgb(0, 0, 0);
    EXPECT_NE(clean.pixel(at.x(), 2), ground);
    EXPECT_NE(clean.pixel(2, at.y()), ground);
}

TEST_F(DesignWindowOverlay, DrawingARingLeavesOneStitchCursor)
{
    AddRun(Points({CTPoint(O, O + 2000), CTPoint(O + 3000, O + 2000)}));
    Repainted();
    ASSERT_TRUE(Run(32989));  // the ring tool
    const CTPoint c(O + 1500, O - 1500);
    // Centre and outer radius, Enter for a circle, the inner radius, Enter.
    Click(Px(c));
    Click(Px(c.x + 1000, c.y));
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    Click(Px(c.x + 500, c.y));
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    Move(Px(O + 4000, O + 3000), Qt::NoModifier, Qt::NoButton);
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    ExpectAsRepainted(QStringLiteral("ring_after_run"));
}

// The object list beside the window, as the frame shows it: its clicks reach this window.
class ObjectListClick : public DesignWindowOverlay {
protected:
    struct ListFrame : ToolFrame {
        CNrvEmbView* view = nullptr;
        CNrvEmbView* GetActiveEmbView() override { return view; }
    };
    void SetUp() override
    {
        DesignWindowOverlay::SetUp();
        // The handles in the factory colours the program sets at start-up: left at zero they are
        // drawn in the ground's colour and show nothing on it.
        savedHandle = g_clrHotPointRect;
        savedHandleFill = g_clrHotPointFill;
        g_clrHotPointRect = g_clrHotPointFill = 0xE1E1E1;
        g_RebuildColorPens();
        listFrame.view = view;
        g_SetFrameServices(&listFrame);
        view->RegisterCommands();
        // Two boxes of stitches in colours of their own. A ends where the short jump to B starts, so
        // that the jump, drawn as selected with either, lies in what either's repaint covers; A's
        // left and top handles lie outside B's.
        A = modeltest::Append(S(), {CPoint(O, O), CPoint(O + 1500, O), CPoint(O + 1500, O + 800), CPoint(O, O + 800),
                                    CPoint(O, O), CPoint(O + 1500, O + 800)});
        A->SetColorIndex(1);
        B = modeltest::Append(S(), {CPoint(O + 2000, O + 1200), CPoint(O + 3500, O + 1200), CPoint(O + 3500, O + 2000),
                                    CPoint(O + 2000, O + 2000), CPoint(O + 2000, O + 1200)});
        B->SetColorIndex(2);
        S().DeselectAll();
        bar = new CPrimitivelistBar(QStringLiteral("list"));
        bar->resize(320, 520);
        bar->show();
        QCoreApplication::processEvents();
        bar->SetStyle(&S());
        list = bar->GetView();
    }
    void TearDown() override
    {
        delete bar;
        g_clrHotPointRect = savedHandle;
        g_clrHotPointFill = savedHandleFill;
        DesignWindowOverlay::TearDown();
    }
    BOOL Run(UINT id) { return listFrame.reg.TriggerCommand(id); }
    // A click on the middle of an object's picture in its row.
    void ClickRow(CNrvPrimitive* o)
    {
        for (POSITION p = list->m_listRows.GetHeadPosition(); p;) {
            const CDrawItemUnitRect* row = list->m_listRows.GetNext(p);
            if (row->m_pObject != o) continue;
            const CPoint c = row->m_rcThumb.CenterPoint();
            const QPoint at(c.x - list->horizontalScrollBar()->value(), c.y - list->verticalScrollBar()->value());
            QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return;
        }
        ADD_FAILURE() << "no row of the object";
    }

    ListFrame listFrame;
    modeltest::KeptRun *A = nullptr, *B = nullptr;
    CPrimitivelistBar* bar = nullptr;
    CPrimitivelistView* list = nullptr;
    int savedHandle = 0, savedHandleFill = 0;
};

TEST_F(ObjectListClick, AClickOnAnotherObjectsRowLeavesNoMarksOfTheOldSelection)
{
    ASSERT_TRUE(Run(32850));
    ASSERT_EQ(view->m_nCurToolId, 0);
    Move(Px(O - 2000, O + 4000), Qt::NoModifier, Qt::NoButton);
    const QImage none = Repainted();

    ClickRow(A);
    ASSERT_TRUE(A->IsSelected());
    ExpectAsRepainted(QStringLiteral("object_list_first_row"));
    const QImage withA = Shown();
    EXPECT_NE(withA, none) << "the selection's marks show";

    // A's corner lies outside what B's extent alone repaints (32 pixels around it).
    const QPoint gap = Px(O + 2000, O + 1200) - Px(O, O);
    ASSERT_GT(std::min(gap.x(), gap.y()), 40);

    ClickRow(B);
    ASSERT_FALSE(A->IsSelected());
    ASSERT_TRUE(B->IsSelected());
    ASSERT_EQ(view->m_nCurToolId, 0);
    ExpectAsRepainted(QStringLiteral("object_list_other_row"));
}

}  // namespace

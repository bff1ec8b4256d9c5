// The panes inside the running editor: the run bar's twin step and repeat, the palette bar fed by
// the document's design, and a key typed in the stitch list reaching the design window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <unistd.h>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "app/nrvembdoc.h"
#include "controls/general_edit.h"
#include "globals/settings.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "app/childfrm.h"
#include "panes/color_palette_bar.h"
#include "panes/common_dialog_bar.h"
#include "panes/ruler_bar.h"
#include "primitives/run_object.h"
#include "primitives/guide_line.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "panes/stitch_run_bar.h"
#include "panes/stitchlist_bar.h"
#include "panes/stitchlist_grid.h"
#include "view/nrvembview.h"

namespace {

// Pumps the event loop while it polls, so timers and posted events on this thread can make the
// condition true; a plain sleep would block them. The condition is tested before the clock, so one
// that already holds returns true without handling an event. The limit is only looked at between
// passes.
bool WaitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class FramePanes : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // m_view without checking it for null.
        ASSERT_TRUE(Start());
        m_view = F()->GetActiveEmbView();
        ASSERT_NE(m_view, nullptr);
    }

    CNrvEmbView* m_view = nullptr;
};

TEST_F(FramePanes, ARightPressOnTheRunBarIsOneTwinStepThenTheRepeat)
{
    auto* bar = qobject_cast<CStitchRunBar*>(F()->GetToolBar(33534));
    ASSERT_NE(bar, nullptr);
    std::vector<UINT> commands;
    // The recorder takes the place of the command's own route, so the press is seen as an id.
    theApp.GetCommands()->SetHandler(CCommandRegistry::View, 32903, [&commands] { commands.push_back(32903); });
    std::vector<std::pair<WPARAM, LPARAM>> steps;
    m_view->SetMessageHandler(0x465, [&steps](WPARAM w, LPARAM l) {
        steps.emplace_back(w, l);
        return LRESULT(0);
    });
    QToolButton* one = bar->GetButton(32902);
    ASSERT_NE(one, nullptr);
    QTest::mousePress(one, Qt::RightButton);
    // The right press on button 32902 runs its twin 32903 at once, within the press itself. The
    // repeat comes later from the timer, as message 0x465 carrying the button's own id 32902 and
    // 1.
    EXPECT_EQ(commands, std::vector<UINT>{32903});
    EXPECT_TRUE(one->isDown());
    // Two messages are needed to show a repeat and not a single late step. The assert also guards
    // the read of steps[0].
    ASSERT_TRUE(WaitFor([&] { return steps.size() >= 2; }, 2000));
    EXPECT_EQ(steps[0], std::make_pair(WPARAM(32902), LPARAM(1)));
    QTest::mouseRelease(one, Qt::RightButton);
    EXPECT_FALSE(one->isDown());
    EXPECT_FALSE(bar->GetTimer()->isActive());
    // Still one command after the repeat: the repeated steps travel as view messages and do not
    // run 32903 again.
    EXPECT_EQ(commands.size(), 1u);
    // The handler holds a reference to the local vector, so it has to go before the vector does.
    theApp.GetCommands()->RemoveHandlers(CCommandRegistry::View);
}

TEST_F(FramePanes, TheDesignsPaletteReachesTheBarThroughTheDocument)
{
    CColorPaletteBar* bar = F()->GetColorPaletteBar();
    ASSERT_NE(bar, nullptr);
    CNrvStyle* style = m_view->GetStyle();
    // No refresh or event processing stands between the change and the read below, so the design
    // must pass the colour on to the bar synchronously.
    style->SetPaletteColor(5, RGB(1, 2, 3));
    EXPECT_EQ(bar->GetPalette()[5].Color, RGB(1, 2, 3));
    // Taken before the add, so count + 1 proves that the colour was appended and not found among
    // those in use.
    const int count = style->m_nUsedColorCount;
    const int index = style->FindOrAddThreadColor(RGB(7, 8, 9));
    EXPECT_EQ(bar->GetColorCount(), count + 1);
    EXPECT_EQ(bar->GetPalette()[index].Color, RGB(7, 8, 9));

    // A thread edited in the bar goes back into the design.
    COLORWAY_PARA edited[256];
    // Works on a copy, so the bar's own table stays unchanged until the dialog's answer is
    // applied. All 256 entries are copied, the size of the block handed back below.
    std::memcpy(edited, bar->GetPalette(), sizeof edited);
    edited[0].Color = RGB(200, 100, 50);
    // The answers are queued before the click because the dialog is answered inside the handler:
    // OK, with the whole thread table as raw bytes.
    g_DialogSeam().m_answers.push_back(IDOK);
    g_DialogSeam().m_valueAnswers.push_back(
        {{QStringLiteral("m_ThreadTable"), QByteArray(reinterpret_cast<const char*>(edited), sizeof edited)}});
    bar->OnRButtonDown(bar->GetCellRect(0).center());
    EXPECT_EQ(style->GetPaletteColor(0), RGB(200, 100, 50));
}

TEST_F(FramePanes, AKeyInTheStitchListGoesToTheDesignWindowWithTheFocus)
{
    F()->show();
    F()->activateWindow();
    CStitchlistBar* pane = F()->m_wndStitchlistBar;
    pane->show();
    pane->raise();
    std::vector<WPARAM> keys;
    m_view->SetMessageHandler(0x46F, [&keys](WPARAM w, LPARAM) {
        keys.push_back(w);
        return LRESULT(0);
    });
    pane->GetGrid()->setFocus();
    QTest::keyClick(pane->GetGrid(), Qt::Key_Home);
    // One message for a full press and release: the key is not forwarded twice.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], WPARAM(0x24));  // VK_HOME
    // Asks the window for its focus widget, which Qt remembers even while the window is inactive,
    // so the check does not depend on the window system activating it.
    EXPECT_EQ(m_view->window()->focusWidget(), m_view);
}

TEST_F(FramePanes, ClosingTheLastDesignEmptiesAHiddenStitchList)
{
    CStitchlistBar* pane = F()->m_wndStitchlistBar;
    pane->hide();
    pane->SetView(m_view->GetStyle());
    EXPECT_EQ(pane->GetStyle(), m_view->GetStyle());
    theApp.m_pDocTemplate->CloseAllDocuments();
    // Objects given to deleteLater are destroyed here and not at some later turn of the event
    // loop. From the close on, m_view must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pane->GetStyle(), nullptr);
    // Showing the pane must not bring back rows of the closed design.
    pane->show();
    EXPECT_EQ(pane->GetGrid()->GetShownCount(), 0);
}

// A mouse event at a global position, as the ruler sees it while its button is down.
void SendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    // Mapped by the receiving widget, so a point outside it gives coordinates beyond its edges, as
    // a widget gets while it holds the mouse.
    const QPointF local = w->mapFromGlobal(QPointF(global));
    QMouseEvent e(type, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(FramePanes, TheRulerCornerIsOneToOneAndGuideLinesComeOutOfTheRuler)
{
    F()->resize(1000, 800);
    F()->show();
    // Lets the layout settle before positions are mapped between ruler and view.
    QCoreApplication::processEvents();
    auto* child = qobject_cast<CChildFrame*>(F()->m_pMdiArea->subWindowList().value(0));
    ASSERT_NE(child, nullptr);
    std::vector<UINT> commands;
    theApp.GetCommands()->SetHandler(CCommandRegistry::View, 32960, [&commands] { commands.push_back(32960); });
    QTest::mouseClick(child->GetRulerCorner(), Qt::LeftButton);
    EXPECT_EQ(commands, std::vector<UINT>{32960});
    theApp.GetCommands()->RemoveHandlers(CCommandRegistry::View);

    CHyRulerBar* top = child->GetHorzRuler();
    QWidget* client = m_view->viewport();
    CNrvStyle* style = m_view->GetStyle();
    const int objects = (int)style->m_listObject.GetCount();
    m_view->UpdateWindow();
    // A deep copy, since the view goes on drawing into the surface itself.
    const QImage before = m_view->GetSurfaceImage()->copy();

    // Out of the ruler, into the view and out again: nothing stays.
    const QPoint start = top->mapToGlobal(QPoint(60, 10));
    SendMouse(top, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(top, QEvent::MouseMove, client->mapToGlobal(QPoint(60, 90)), Qt::LeftButton);
    ASSERT_NE(top->GetNewGuideLine(), nullptr);
    EXPECT_NE(*m_view->GetSurfaceImage(), before);
    // A second move inside makes the ruler shift a line it has already drawn; a trace left at y 90
    // would fail the image comparison below.
    SendMouse(top, QEvent::MouseMove, client->mapToGlobal(QPoint(60, 120)), Qt::LeftButton);
    SendMouse(top, QEvent::MouseMove, client->mapToGlobal(QPoint(60, -5)), Qt::LeftButton);
    SendMouse(top, QEvent::MouseButtonRelease, client->mapToGlobal(QPoint(60, -5)), Qt::NoButton);
    EXPECT_EQ((int)style->m_listObject.GetCount(), objects);
    EXPECT_EQ(*m_view->GetSurfaceImage(), before);

    // Released inside: one horizontal line at the release's y.
    SendMouse(top, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(top, QEvent::MouseMove, client->mapToGlobal(QPoint(60, 90)), Qt::LeftButton);
    SendMouse(top, QEvent::MouseMove, client->mapToGlobal(QPoint(70, 150)), Qt::LeftButton);
    SendMouse(top, QEvent::MouseButtonRelease, client->mapToGlobal(QPoint(70, 150)), Qt::NoButton);
    ASSERT_EQ((int)style->m_listObject.GetCount(), objects + 1);
    auto* line = dynamic_cast<CNrvPGuideLine*>(style->m_listObject.GetTail());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetOrientation(), GUIDE_HORIZONTAL);
    CClientDC dc(m_view);
    DRAW_PARA dp;
    // Sets up the view's current mapping, so the expected y comes from the same client-to-design
    // conversion at the release point.
    m_view->PrepareDrawPara(&dp, &dc, 1, 0);
    CTPoint at;
    g_ClientToDesign(dp, POINT{70, 150}, at);
    EXPECT_EQ(line->GetY(), at.y);
    // The ruler has let go of the line that is now in the design's list.
    EXPECT_EQ(top->GetNewGuideLine(), nullptr);
}

// With inch units the size bar follows a selection dragged with the select tool in inches, the
// unit it shows the selection in at rest.
TEST_F(FramePanes, ADraggedSelectionShowsItsLiveSizeAndCentreInInches)
{
    // Restores the global on every way out, including the early return of a failed assert, so
    // later tests keep their unit.
    struct InchGuard {
        int saved = g_bUseInchSize;
        ~InchGuard() { g_bUseInchSize = saved; }
    } guard;
    g_bUseInchSize = 1;
    F()->resize(1000, 800);
    F()->show();
    QCoreApplication::processEvents();
    QWidget* client = m_view->viewport();
    const QPoint c = client->rect().center();
    CClientDC dc(m_view);
    DRAW_PARA dp;
    m_view->PrepareDrawPara(&dp, &dc, 1, 0);
    CTPoint at;
    g_ClientToDesign(dp, POINT{c.x(), c.y()}, at);
    // A run around a 1 x 2 inch box at the window's centre, selected as a drawn object is.
    CNrvStyle* style = m_view->GetStyle();
    CList<CTPoint, CTPoint> pts;
    // The corners lie 12700 either side in x and 25400 in y, so an inch is 25400 design units. The
    // size info counts in tenths of that, hence about 2540 for the width below.
    for (CPoint p : {CPoint(-12700, -25400), CPoint(12700, -25400), CPoint(12700, 25400), CPoint(-12700, 25400)})
        pts.AddTail(CTPoint(at.x + p.x, at.y + p.y));
    RECT drawn;
    style->InsertObject(&drawn, new CNrvPRun(style, pts, RUN_KIND_RUN, 1), 0);
    style->UpdateSelectionRect();
    m_view->SelectSelectionTool();
    SELECTION_SIZE_INFO info{};
    // Read before the drag, as the baseline for the live values.
    style->GetSelectionSizeInfo(info);
    ASSERT_NEAR(info.nWidth, 2540, 30);

    const QPoint to = c + QPoint(40, 30);
    CTPoint moved;
    g_ClientToDesign(dp, POINT{to.x(), to.y()}, moved);
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseMove(client, c + QPoint(20, 10));
    QTest::mouseMove(client, to);
    CCommonDialogBar* bar = F()->m_wndCommonBar;
    // Reads the text the field shows, so the conversion to inches is tested along with the value.
    auto shown = [bar](int id) { return bar->GetField(id)->text().toDouble(); };
    EXPECT_NEAR(shown(CCommonDialogBar::IDC_WIDTH), info.nWidth / 2540.0, 0.011);
    EXPECT_NEAR(shown(CCommonDialogBar::IDC_HEIGHT), info.nHeight / 2540.0, 0.011);
    // The centre moves with the pointer (design y grows downwards, the bar's upwards).
    EXPECT_NEAR(shown(CCommonDialogBar::IDC_CENTRE_X), (info.nCentreX + (moved.x - at.x) / 10.0) / 2540.0, 0.011);
    // Dividing by 10 turns design units into size-info units, and 2540 of those make an inch: a
    // drag 25400 units down lowers the shown centre by 1.
    EXPECT_NEAR(shown(CCommonDialogBar::IDC_CENTRE_Y), (info.nCentreY - (moved.y - at.y) / 10.0) / 2540.0, 0.011);
    // Released only after the checks, so the values above are those shown in mid-drag.
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace

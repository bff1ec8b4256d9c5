#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <unistd.h>

#include <cmath>
#include <string>

#include "afxkeystate.h"
#include "afxpath.h"
#include "afxvkeys.h"
#include "afxsettings.h"
#include "app/childfrm.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "app/nrvembdoc.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "commands/undo_dropdown.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "panes/ruler_bar.h"
#include "records/draw_para.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

// A started editor with its own program folder, settings file and instance name.
class Frame : public frametest::StartedFrame {
protected:
    void Start() { ASSERT_TRUE(frametest::StartedFrame::Start()); }

    static void RightClick(QToolBar* bar, int position)
    {
        QWidget* w = bar->widgetForAction(bar->actions().at(position));
        ASSERT_NE(w, nullptr);
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
};

TEST_F(Frame, FreshStartLaysOutToolbarsPanesAndStatusBar)
{
    QDir().mkpath(m_folder + QStringLiteral("letter/old"));
    for (const char* name : {"b.let", "a.let"}) {
        QFile f(m_folder + QStringLiteral("letter/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Start();
    CMainFrame* f = F();
    ProcessEventsFor(50);

    // Toolbars by control id, row by row: a break starts each row after the first.
    struct Row {
        int id;
        Qt::ToolBarArea area;
        bool startsRow;
    };
    const Row rows[] = {{33541, Qt::TopToolBarArea, false}, {808, Qt::TopToolBarArea, false},
                        {812, Qt::TopToolBarArea, false},   {806, Qt::TopToolBarArea, true},
                        {809, Qt::TopToolBarArea, false},   {805, Qt::TopToolBarArea, false},
                        {815, Qt::TopToolBarArea, false},   {33534, Qt::TopToolBarArea, true},
                        {33551, Qt::TopToolBarArea, false}, {811, Qt::TopToolBarArea, false},
                        {810, Qt::TopToolBarArea, false},   {814, Qt::TopToolBarArea, false},
                        {33531, Qt::LeftToolBarArea, false}, {33532, Qt::LeftToolBarArea, false},
                        {816, Qt::LeftToolBarArea, false}};
    for (const Row& r : rows) {
        QToolBar* bar = f->GetToolBar(r.id);
        ASSERT_NE(bar, nullptr) << r.id;
        EXPECT_EQ(f->toolBarArea(bar), r.area) << r.id;
        if (r.area == Qt::TopToolBarArea) EXPECT_EQ(f->toolBarBreak(bar), r.startsRow) << r.id;
    }
    EXPECT_EQ(f->GetToolBar(33531)->windowTitle(), QStringLiteral("Edit Toolbar"));  // English by default
    // Fourteen menus; View holds the bar switches (once each) and the look submenu.
    const QList<QAction*> menus = f->menuBar()->actions();
    ASSERT_EQ(menus.size(), 14);
    QMenu* viewMenu = menus[2]->menu();
    EXPECT_EQ(viewMenu->actions().count(R()->GetAction(33005)), 1);
    EXPECT_NE(viewMenu->findChild<QMenu*>(), nullptr);
    EXPECT_TRUE(menus[0]->menu()->actions().contains(R()->GetAction(57603)));
    // The picture and magic conversions are reached from the Image menu as well as the toolbars.
    for (UINT id : {33599u, 33600u, 33608u, 33607u, 32096u, 33603u, 33611u, 33612u, 33613u, 33614u, 33621u})
        EXPECT_TRUE(menus[8]->menu()->actions().contains(R()->GetAction(id))) << id;
    EXPECT_EQ(f->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly).size(), 15);

    // Custom buttons of the reset: 27 sequin shapes, zoom at 100, the mirror bar's boxes.
    ASSERT_NE(f->GetSequinComboButton(), nullptr);
    EXPECT_EQ(f->GetSequinComboButton()->count(), 27);
    EXPECT_EQ(f->GetSequinComboButton()->currentText(), QStringLiteral("A"));
    ASSERT_NE(f->GetZoomComboButton(), nullptr);
    EXPECT_EQ(f->GetZoomComboButton()->currentText(), QStringLiteral("100"));
    for (int id : {33263, 33264, 33265, 33266, 33269, 33270, 33271})
        EXPECT_NE(f->GetToolBar(808)->findChild<QLineEdit*>(QString::number(id)), nullptr) << id;

    // Panes: palette and dialog bar at the bottom, the lists tabbed on the right.
    EXPECT_EQ(f->dockWidgetArea(f->GetPane(33536)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(f->dockWidgetArea(f->GetPane(447)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(f->dockWidgetArea(f->GetPane(523)), Qt::RightDockWidgetArea);
    EXPECT_TRUE(f->GetPane(523)->isVisible());
    EXPECT_FALSE(f->GetPane(33004)->isVisible());
    EXPECT_FALSE(f->GetPane(33005)->isVisible());
    R()->TriggerCommand(33004);
    R()->TriggerCommand(33005);
    EXPECT_EQ(f->dockWidgetArea(f->GetPane(33004)), Qt::RightDockWidgetArea);
    EXPECT_TRUE(f->tabifiedDockWidgets(f->GetPane(33004)).contains(f->GetPane(33005)));

    // Status bar: six panes; only the five named services write.
    f->SetStatusStitchNumber(L"1/20");
    f->SetStatusPrompt(L"pick");
    EXPECT_EQ(f->GetStatusText(0), CString(L"1/20"));
    EXPECT_EQ(f->GetStatusText(8), CString(L"pick"));
    EXPECT_TRUE(f->GetStatusText(10).IsEmpty());
    EXPECT_NE(f->GetStatusPane(10), nullptr);
    EXPECT_EQ(f->GetStatusPane(11), nullptr);

    // Frame data: the letter files, not the subfolder, sorted; the read buffer.
    ASSERT_EQ(f->m_arrLetterNames.GetSize(), 2);
    EXPECT_EQ(f->m_arrLetterNames.GetAt(0), CString(L"a"));
    EXPECT_EQ(f->m_arrLetterNames.GetAt(1), CString(L"b"));
    EXPECT_EQ(f->m_nRecognizeC, 3);
    EXPECT_EQ(f->m_nReadBufferSize, 33554432);
    EXPECT_TRUE(f->m_bBackBufferOk);

    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (!out.isEmpty()) f->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/main_window.png"));
}

TEST_F(Frame, RightToLeftMirrorsTheLayout)
{
    g_nLanguange = 9;
    AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", 9);
    Start();
    ASSERT_TRUE(theApp.m_bRightToLeft);
    CMainFrame* f = F();
    EXPECT_NE(f->m_pMdiArea->viewMode(), QMdiArea::TabbedView);
    for (int id : {33004, 33005, 523}) EXPECT_EQ(f->dockWidgetArea(f->GetPane(id)), Qt::LeftDockWidgetArea) << id;
    for (int id : {33531, 33532, 816}) EXPECT_EQ(f->toolBarArea(f->GetToolBar(id)), Qt::RightToolBarArea) << id;
}

TEST_F(Frame, PaneToggleFollowsItsFlagAcrossARestart)
{
    Start();
    R()->TriggerCommand(33005);
    EXPECT_TRUE(F()->GetPane(33005)->isVisibleTo(F()));
    EXPECT_EQ(g_bShowPrimitivelist, 1);
    R()->UpdateCommand(33005);
    EXPECT_TRUE(R()->GetAction(33005)->isChecked());
    R()->TriggerCommand(33005);
    EXPECT_FALSE(F()->GetPane(33005)->isVisibleTo(F()));
    EXPECT_EQ(g_bShowPrimitivelist, 0);
    R()->TriggerCommand(33005);
    Stop();
    theApp.SetSettingDefaults();
    Start();
    EXPECT_EQ(g_bShowPrimitivelist, 1);
    EXPECT_TRUE(F()->GetPane(33005)->isVisibleTo(F()));
}

TEST_F(Frame, FullScreenTwiceBringsBackExactlyTheEarlierBars)
{
    Start();
    CMainFrame* f = F();
    R()->TriggerCommand(33536);  // palette off
    R()->TriggerCommand(33534);  // run bar off
    ProcessEventsFor(20);
    const QRect geometry = f->geometry();
    const bool maximised = f->isMaximized();
    auto visibleSet = [f] {
        QStringList names;
        for (QWidget* w : f->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if ((qobject_cast<QToolBar*>(w) || qobject_cast<QDockWidget*>(w)) && !w->isHidden())
                names << w->objectName();
        names.sort();
        return names;
    };
    const QStringList before = visibleSet();
    ASSERT_FALSE(before.contains(QStringLiteral("33536")));
    ASSERT_TRUE(before.contains(QStringLiteral("523")));
    for (int round = 0; round < 2; ++round) {
        R()->TriggerCommand(32006);
        EXPECT_TRUE(f->IsFullScreen());
        ASSERT_NE(f->GetFullScreenBar(), nullptr);
        EXPECT_EQ(f->GetFullScreenBar()->windowTitle(), QStringLiteral("Full Screen"));
        EXPECT_TRUE(f->GetPane(523)->isHidden());
        EXPECT_TRUE(f->statusBar()->isHidden());
        R()->TriggerCommand(32006);
        EXPECT_FALSE(f->IsFullScreen());
        EXPECT_EQ(f->GetFullScreenBar(), nullptr);
        EXPECT_EQ(visibleSet(), before) << round;
        EXPECT_FALSE(f->statusBar()->isHidden());
    }
    EXPECT_EQ(g_bShowPropertieslist, 1);
    EXPECT_EQ(f->isMaximized(), maximised);
    if (!maximised) EXPECT_EQ(f->geometry(), geometry);

    // A property panel hidden before full screen stays hidden after it.
    R()->TriggerCommand(33560);
    R()->TriggerCommand(32006);
    R()->TriggerCommand(32006);
    EXPECT_TRUE(f->GetPane(523)->isHidden());
}

TEST_F(Frame, RightClicksAndPaneMessagesReachTheActiveView)
{
    Start();
    CMainFrame* f = F();
    // Without a view nothing happens (and nothing breaks).
    theApp.m_pDocTemplate->CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f->SendFrameMessage(0x466, 5, 6), 0);

    theApp.OpenDocumentFile(CString());
    ProcessEventsFor(20);
    CNrvEmbView* view = f->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> got;
    for (UINT msg : {0x466u, 0x472u})
        view->SetMessageHandler(msg, [&got, msg](WPARAM w, LPARAM l) {
            got.emplace_back(msg, w, l);
            return 0;
        });
    std::vector<UINT> commands;
    for (UINT id : {32899u, 32937u, 32975u})
        R()->SetHandler(CCommandRegistry::View, id, [&commands, id] { commands.push_back(id); });

    f->SendFrameMessage(0x466, 7, -3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_tuple(0x466u, WPARAM(7), LPARAM(-3)));

    RightClick(f->GetToolBar(33531), 19);  // edit bar: grid
    RightClick(f->GetToolBar(33551), 9);   // stitch bar: the separator
    RightClick(f->GetToolBar(33534), 7);   // run bar: 100 stitches
    EXPECT_EQ(commands, std::vector<UINT>{32899});  // called at once
    ProcessEventsFor(20);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], std::make_tuple(0x472u, WPARAM(1), LPARAM(0)));
    RightClick(f->GetToolBar(33551), 10);  // stitch bar: auto jump
    ProcessEventsFor(20);
    EXPECT_EQ(commands, (std::vector<UINT>{32899, 32937}));
    R()->RemoveHandlers(CCommandRegistry::View);
}

TEST_F(Frame, StandardBarUndoListsFollowTheActiveDesign)
{
    Start();
    CMainFrame* f = F();
    const QList<CUndoButton*> buttons = f->GetToolBar(33541)->findChildren<CUndoButton*>();
    ASSERT_EQ(buttons.size(), 2);
    CUndoButton* undo = buttons[0]->GetCommandId() == 57643 ? buttons[0] : buttons[1];
    EXPECT_EQ(undo->GetCommandId(), 57643u);

    theApp.m_pDocTemplate->CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(undo->CreatePopupMenu()->GetMenuBar()->GetList()->count(), 0);

    theApp.OpenDocumentFile(CString());
    ProcessEventsFor(20);
    CNrvEmbView* view = f->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* style = view->GetDocument()->GetStyle();
    style->AddPaletteEntry();
    style->AddPaletteEntry();
    EXPECT_EQ(undo->CreatePopupMenu()->GetMenuBar()->GetList()->count(), 2);
    undo->PerformSteps(3);
    EXPECT_FALSE(style->CanUndo());
    EXPECT_EQ(style->m_listRedo.GetCount(), 2);
}

TEST_F(Frame, LookIsCheckedStoredAndKeptAfterARestart)
{
    Start();
    EXPECT_EQ(F()->m_nAppLook, 32093);
    R()->TriggerCommand(32087);
    EXPECT_TRUE(R()->GetAction(32087)->isChecked());
    EXPECT_FALSE(R()->GetAction(32093)->isChecked());
    EXPECT_EQ(g_nAppLookStyle, 32087);
    EXPECT_EQ(AfxGetSettingsStore().GetProfileInt(L"Workspace", L"ApplicationLook", 0), 32087);
    R()->TriggerCommand(32088);  // a look without a menu item still moves the mark
    EXPECT_TRUE(R()->GetAction(32088)->isChecked());
    EXPECT_FALSE(R()->GetAction(32087)->isChecked());
    R()->TriggerCommand(32087);
    Stop();
    theApp.SetSettingDefaults();
    Start();
    EXPECT_EQ(F()->m_nAppLook, 32087);
}

TEST_F(Frame, SecondDesignWindowOpensMaximisedWithRulersAndTitleCaption)
{
    Start();
    auto* first = qobject_cast<CChildFrame*>(F()->m_pMdiArea->subWindowList().value(0));
    ASSERT_NE(first, nullptr);
    first->ShowRulers(0);
    EXPECT_TRUE(first->GetHorzRuler()->isHidden());
    theApp.OpenDocumentFile(CString());
    ProcessEventsFor(20);
    const auto windows = F()->m_pMdiArea->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    auto* second = qobject_cast<CChildFrame*>(windows[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isMaximized());
    EXPECT_EQ(second->AreRulersShown(), 1);
    EXPECT_FALSE(second->GetHorzRuler()->isHidden());
    EXPECT_FALSE(second->GetVertRuler()->isHidden());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Design2"));
    second->SetHorzRulerPos(-5);
    second->SetRulerScale(2.5);
    EXPECT_EQ(second->GetHorzRuler()->GetPos(), 0);
    EXPECT_EQ(second->GetVertRuler()->GetScale(), 2.5);
}

}  // namespace

namespace {

// Reads Ctrl through GetKeyState when a key reaches it.
class CtrlProbe : public CNrvTool {
public:
    using CNrvTool::CNrvTool;
    std::vector<int> ctrl;
    void OnKeyDown(DRAW_PARA* dp) override
    {
        if (dp->nChar == VK_F1 + 6) ctrl.push_back(GetKeyState(VK_CONTROL) < 0 ? 1 : 0);
    }
};

}  // namespace

TEST_F(Frame, KeyStatesStatusBarAndAStepReachTheRunningEditor)
{
    Start();
    CMainFrame* f = F();
    ProcessEventsFor(20);
    CNrvEmbView* view = f->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    auto* probe = new CtrlProbe(view);
    delete view->m_pTools[52];
    view->m_pTools[52] = probe;
    view->m_pCurTool = probe;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F7, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_F7);  // a key the shortcut table leaves free
    EXPECT_EQ(probe->ctrl, (std::vector<int>{1, 0}));

    // A design of 200 stitches: the run command steps the cursor and the frame's status shows it.
    CNrvStyle* s = view->GetStyle();
    modeltest::Append(*s, modeltest::Row(200, 6000000, 6000000));
    s->CountAllStitches();
    s->SetStitchCursor(1);
    ASSERT_TRUE(R()->TriggerCommand(32903));
    EXPECT_EQ(s->GetCursorStitchNumber(), 2);
    EXPECT_EQ(f->GetStatusText(0), CString(L"2/ 200"));
    ProcessEventsFor(20);
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (!out.isEmpty()) f->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/frame_after_step.png"));
}

// At the window's first size on a small screen the status bar's panes sit side by side, each wide
// enough for what it shows while a shape is drawn; the hint pane takes what room is left.
TEST_F(Frame, StatusPanesNeverOverlapAtASmallWindow)
{
    Start();
    CMainFrame* f = F();
    f->resize(1040, 780);
    f->show();
    ProcessEventsFor(20);
    f->SetStatusStitchNumber(L"32800/ 32800");
    f->SetStatusSize(CNrvTool::FormatMeasure(CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN),
                                             CTPoint(DESIGN_ORIGIN - 12345, DESIGN_ORIGIN + 23456)));
    f->SetStatusStitchType(g_LoadResString(50000));
    f->SetStatusPrompt(CString(L"Click the points of the outline; Enter ends it and Backspace takes one back."));
    ProcessEventsFor(20);
    for (int a = 0; a <= 10; a += 2) {
        QLabel* pane = f->GetStatusPane(a);
        ASSERT_NE(pane, nullptr);
        if (a != 8)
            EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(pane->text().trimmed()))
                << a << ": " << pane->text().toStdString();
        for (int b = a + 2; b <= 10; b += 2)
            EXPECT_FALSE(pane->geometry().intersects(f->GetStatusPane(b)->geometry())) << a << " and " << b;
    }
}

// The design at the middle of a design window, in design units.
static CPoint MiddleOf(CNrvEmbView* view)
{
    const QSize s = view->viewport()->size();
    return CPoint((int)std::lround((s.width() / 2 + view->horizontalScrollBar()->value()) / view->m_dScale * 100),
                  (int)std::lround((s.height() / 2 + view->verticalScrollBar()->value()) / view->m_dScale * 100));
}

// The design that the started editor opens shows the design origin in the middle of its window, as
// File > New does: what is drawn there stays in view when the design is opened again. The window
// taking its size keeps the origin there until the user scrolls; after that a new size keeps the
// window's top-left corner.
TEST_F(Frame, TheFirstDesignShowsTheOriginInTheMiddleOfItsWindow)
{
    Start();
    CMainFrame* f = F();
    f->show();
    ProcessEventsFor(50);
    CNrvEmbView* first = f->GetActiveEmbView();
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->viewport()->width(), 300);
    const int tolerance = (int)std::ceil(2 * 100 / first->m_dScale);  // two pixels: halves of odd sizes
    auto atOrigin = [&](CNrvEmbView* v) {
        const CPoint m = MiddleOf(v);
        return std::abs(m.x - DESIGN_ORIGIN) <= tolerance && std::abs(m.y - DESIGN_ORIGIN) <= tolerance;
    };
    // Where the window's middle lies from the origin, for a failure's message.
    auto offset = [](CNrvEmbView* v) {
        const CPoint m = MiddleOf(v);
        return std::to_string(m.x - DESIGN_ORIGIN) + ", " + std::to_string(m.y - DESIGN_ORIGIN);
    };
    EXPECT_TRUE(atOrigin(first)) << offset(first);

    f->resize(f->width() + 200, f->height() + 100);
    ProcessEventsFor(50);
    EXPECT_TRUE(atOrigin(first)) << offset(first);

    ASSERT_TRUE(R()->TriggerCommand(57600));
    ProcessEventsFor(50);
    CNrvEmbView* second = f->GetActiveEmbView();
    ASSERT_NE(second, first);
    EXPECT_TRUE(atOrigin(second)) << offset(second);

    // Scrolled by the user, the window keeps its corner when it changes size.
    second->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ProcessEventsFor(20);
    const int x = second->horizontalScrollBar()->value(), y = second->verticalScrollBar()->value();
    f->resize(f->width() - 200, f->height() - 100);
    ProcessEventsFor(50);
    EXPECT_EQ(second->horizontalScrollBar()->value(), x);
    EXPECT_EQ(second->verticalScrollBar()->value(), y);
}

// The zoom box names the zoom of the design shown: a click on another design's tab shows that
// design's zoom there, not the one of the design zoomed last.
TEST_F(Frame, TheZoomBoxFollowsTheDesignTabClicked)
{
    Start();
    CMainFrame* f = F();
    f->show();
    ProcessEventsFor(50);
    CNrvEmbView* first = f->GetActiveEmbView();
    ASSERT_TRUE(R()->TriggerCommand(57600));
    ProcessEventsFor(50);
    CNrvEmbView* second = f->GetActiveEmbView();
    ASSERT_NE(second, first);
    ASSERT_TRUE(R()->TriggerCommand(32962));  // View > Zoom In, on the second design
    ProcessEventsFor(20);
    ASSERT_NE(second->m_dScale, first->m_dScale);
    QComboBox* box = f->GetZoomComboButton();
    ASSERT_NE(box, nullptr);
    auto percent = [](CNrvEmbView* v) { return QString::number((int)std::lround(v->m_dScale / g_dTrueScale * 100.0)); };
    ASSERT_EQ(box->currentText(), percent(second));

    QTabBar* tabs = f->m_pMdiArea->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (auto [index, view] : {std::pair{0, first}, std::pair{1, second}}) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        ProcessEventsFor(50);
        ASSERT_EQ(f->GetActiveEmbView(), view) << index;
        EXPECT_EQ(box->currentText(), percent(view)) << index;
    }
}

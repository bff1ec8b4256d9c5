/*
 * Drives the browser's main window, its folder tree, the size dialog and the hand-over of a design
 * to the editor. The frame tests build a CMainFrame on an ini store inside the temporary folder,
 * pick a folder through OnFolderSelected and read the outcome from the view, the tabs or the
 * store. The display sizes are static members that outlive a frame, so the tests rely on the
 * fixture's SetUp to put them back. The hand-over tests play the editor with a local socket server
 * or a small shell script, or leave it out to see the failure reported.
 */
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTest>
#include <QSplitter>
#include <QThread>
#include <QTimer>

#include "afxinstance.h"
#include "afxmsgbox.h"
#include "afxsettings.h"
#include "browser_fixture.h"
#include "controls/general_edit.h"
#include "mainfrm.h"
#include "setsizedlg.h"
#include "shelltree.h"
#include "vistrelview.h"
#include "xtabctrl.h"

namespace {

using FrameTest = BrowserTest;

// Two applications run one after the other on the same settings. The first lives in its own block,
// so it is gone before the second reads what ExitInstance stored.
TEST_F(FrameTest, DisplaySettingsStartAtTheirDefaultsAndComeBackAfterExit)
{
    {
        CVistrelApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(CVistrelApp::m_nShowWidth, 120);
        EXPECT_EQ(CVistrelApp::m_nShowHeight, 120);
        EXPECT_EQ(CVistrelApp::m_bShowInformation, 1);
        EXPECT_EQ(g_nInfoHeight, 90);
        EXPECT_EQ(app.MainFrame()->AppLook(), ID_VIEW_APPLOOK_DEFAULT);
        // The 0 is what comes back when nothing is stored, so this also checks that the first
        // start writes its look into the store.
        EXPECT_EQ(app.Store().GetProfileInt(L"Settings", L"ApplicationLook", 0), ID_VIEW_APPLOOK_DEFAULT);
        CVistrelApp::m_nShowWidth = 150;
        CVistrelApp::m_nShowHeight = 200;
        // This is a toggle: it takes the flag from 1 to 0 and the information height from 90 to
        // 15, the values expected after the restart.
        app.MainFrame()->View()->OnShowInformation();
        app.ExitInstance();
    }
    // The statics would otherwise carry 150, 200 and 15 over to the second application, and the
    // checks below would pass without anything being loaded.
    CVistrelApp::m_nShowWidth = CVistrelApp::m_nShowHeight = CVistrelApp::m_bShowInformation = g_nInfoHeight = 0;
    CVistrelApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(CVistrelApp::m_nShowWidth, 150);
    EXPECT_EQ(CVistrelApp::m_nShowHeight, 200);
    EXPECT_EQ(CVistrelApp::m_bShowInformation, 0);
    EXPECT_EQ(g_nInfoHeight, 15);
    app.ExitInstance();
}

// Follows one click from the view through the frame to the tabs, then a folder change along the
// same route.
TEST_F(FrameTest, FileClicksReachTheTabsAndANewFolderEmptiesBothPages)
{
    Write("a.dst", ThreeColourDst());
    CSettingsStore store(m_dir.filePath(QStringLiteral("store.ini")).toStdWString().c_str());
    CMainFrame frame(store);
    frame.resize(900, 600);
    frame.show();
    frame.WorkSpace()->setFloating(true);  // the route does not depend on where the pane is
    frame.OnFolderSelected(Folder());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vistrel - ") + Folder());
    CVistrelView* view = frame.View();
    // With cells 120 pixels wide and high, this point lies in the first one, which holds the only
    // file.
    ASSERT_TRUE(view->SelectAt(QPoint(20, 20)));
    CXTabCtrl* tabs = frame.WorkSpace()->TabCtrl();
    EXPECT_EQ(tabs->CurrentFile(), Path("a.dst"));
    QTableWidget* list = tabs->AttributeList();
    // The design's x runs from 9 at its first point to 90, which is 81 tenths of a millimetre; its
    // y runs from 45 down to 0.
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("8.10  mm"));
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("4.50  mm"));
    // All records count here: 15 moves, two colour changes and the end code.
    EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("18  Stitches"));
    EXPECT_EQ(list->item(3, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(list->item(4, 1)->text(), Path("a.dst"));
    EXPECT_FALSE(list->item(6, 1)->text().isEmpty());

    // A folder change selects no file: the view reports an empty path, and the tabs must then
    // clear the texts left from a.dst.
    frame.OnFolderSelected(m_dir.path());
    EXPECT_TRUE(tabs->CurrentFile().isEmpty());
    for (int row = 0; row < 7; ++row) EXPECT_TRUE(list->item(row, 1)->text().isEmpty()) << row;
}

// The one-letter contents are enough, since files are listed by name and never need to be readable
// designs.
TEST_F(FrameTest, MenuTogglesAKindThroughItsAction)
{
    Write("a.nvd", "x");
    Write("b.dst", "x");
    CSettingsStore store(m_dir.filePath(QStringLiteral("store.ini")).toStdWString().c_str());
    CMainFrame frame(store);
    frame.OnFolderSelected(Folder());
    ASSERT_NE(frame.Action(ID_VIEW_NVD), nullptr);
    frame.Action(ID_VIEW_NVD)->trigger();
    EXPECT_EQ(frame.View()->FileNames(), QStringList{"b.dst"});
}

// Runs the size command through its real modal dialog, and checks that the view takes up the new
// width without being told to.
TEST_F(FrameTest, DisplaySizeCommandStoresTheDialogsValuesAndLaysOutAgain)
{
    for (int i = 0; i < 9; ++i) Write(QStringLiteral("f%1.dst").arg(i), "x");
    CSettingsStore store(m_dir.filePath(QStringLiteral("store.ini")).toStdWString().c_str());
    CMainFrame frame(store);
    frame.resize(900, 600);
    frame.show();
    frame.OnFolderSelected(Folder());
    const int columns = frame.View()->Columns();
    bool seen = false;
    // Must be queued before the trigger below, which does not return until the dialog closes; the
    // timer fires inside the dialog's own event loop. A failed ASSERT leaves only the lambda, so
    // the seen flag tells the test whether the dialog was reached.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CSetSizeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        seen = true;
        EXPECT_EQ(dlg->WidthEdit()->text(), QStringLiteral("120"));
        dlg->WidthEdit()->setText(QStringLiteral("240"));
        dlg->HeightEdit()->setText(QStringLiteral("150"));
        dlg->accept();
    });
    frame.Action(ID_SET_DISPLAY_SIZE)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(CVistrelApp::m_nShowWidth, 240);
    EXPECT_EQ(CVistrelApp::m_nShowHeight, 150);
    // Whole cells only: a viewport of 500 pixels would go from 500 / 120 = 4 columns to 500 / 240
    // = 2.
    EXPECT_EQ(frame.View()->Columns(), frame.View()->viewport()->width() / 240);
    EXPECT_LT(frame.View()->Columns(), columns);
}

TEST_F(FrameTest, AStoredLookOutsideTheRangeKeepsTheCurrentOne)
{
    CSettingsStore store(m_dir.filePath(QStringLiteral("store.ini")).toStdWString().c_str());
    // Written before the frame exists, because the constructor is where the stored look is taken
    // up.
    store.WriteProfileInt(L"Settings", L"ApplicationLook", 32830);
    CMainFrame frame(store);
    EXPECT_EQ(frame.AppLook(), 32830);
    // A number outside the range changes neither the frame's look nor the stored one.
    frame.OnApplicationLook(40000);
    EXPECT_EQ(frame.AppLook(), 32830);
    EXPECT_EQ(store.GetProfileInt(L"Settings", L"ApplicationLook", 0), 32830);
}

// The height of the tab row is forced back to 100 only by a change of the bar's height; a change
// of width respects what the user dragged.
TEST_F(FrameTest, TabRowReturnsTo100PixelsWhenTheBarHeightChanges)
{
    CSettingsStore store(m_dir.filePath(QStringLiteral("store.ini")).toStdWString().c_str());
    CMainFrame frame(store);
    frame.resize(900, 600);
    frame.show();
    CWorkSpaceBar* bar = frame.WorkSpace();
    // Floating, the bar takes the sizes set here instead of those the main window's dock layout
    // would give it.
    bar->setFloating(true);
    bar->resize(300, 500);
    QApplication::processEvents();
    EXPECT_EQ(bar->Splitter()->sizes().value(1), 100);
    bar->Splitter()->setSizes({200, 300});
    // Read back rather than assumed to be 200 and 300, because the splitter adjusts the requested
    // sizes to the room it has.
    const QList<int> dragged = bar->Splitter()->sizes();
    bar->resize(320, 500);  // width only: the dragged sizes stay
    QApplication::processEvents();
    EXPECT_EQ(bar->Splitter()->sizes(), dragged);
    bar->resize(320, 450);
    QApplication::processEvents();
    EXPECT_EQ(bar->Splitter()->sizes().value(1), 100);
}

// Subfolders are listed when their parent becomes current, not when it is expanded, and expanding
// it later must not add them a second time.
TEST_F(FrameTest, TreeListsAFolderWhenItIsSelectedAndNeverTwice)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("home/one/inner"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home/two"));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    CShellTree tree;
    QStringList selected;
    // Connected before FillRoots so that the selection of the root folder made while filling is
    // recorded too.
    QObject::connect(&tree, &CShellTree::folderSelected, [&](const QString& p) { selected << p; });
    tree.FillRoots();
    // Put back before the first ASSERT, which would leave the test early and the changed HOME in
    // force for those after it.
    qputenv("HOME", oldHome);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(selected, QStringList{QStringLiteral("/")});
    QTreeWidgetItem* home = tree.topLevelItem(1);
    EXPECT_EQ(CShellTree::ItemPath(home), m_dir.filePath(QStringLiteral("home")));
    tree.setCurrentItem(home);
    EXPECT_EQ(selected.last(), m_dir.filePath(QStringLiteral("home")));
    EXPECT_FALSE(home->isExpanded());
    ASSERT_EQ(home->childCount(), 2);
    EXPECT_EQ(home->child(0)->text(0), QStringLiteral("one"));
    // The folder "one" shows an expander before its own children are listed, because it has a
    // subfolder; "two" has none.
    EXPECT_EQ(home->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(home->child(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    home->setExpanded(true);
    EXPECT_EQ(home->childCount(), 2);
}

// A right-click on a folder's icon or label opens its menu; beside the label it only selects.
TEST_F(FrameTest, TreeMenuOpensOnIconOrLabelAndBesideItOnlySelects)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("home/ab"));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    CShellTree tree;
    tree.FillRoots();
    qputenv("HOME", oldHome);
    tree.resize(400, 300);
    tree.show();
    QTreeWidgetItem* home = tree.topLevelItem(1);
    home->setExpanded(true);
    ASSERT_EQ(home->childCount(), 1);
    QTreeWidgetItem* folder = home->child(0);
    const QRect row = tree.visualItemRect(folder), hot = tree.IconAndLabelRect(folder);
    ASSERT_TRUE(row.contains(hot.center()));
    // The third case clicks 30 pixels right of the label, so the row has to reach further than
    // that for the click to hit it at all.
    ASSERT_LT(hot.right() + 40, row.right()) << "no room beside the label";
    const struct {
        const char* where;
        QPoint at;
        bool menu;
    } cases[] = {
        {"label", QPoint(hot.right() - 3, row.center().y()), true},
        {"icon", QPoint(hot.left() + 3, row.center().y()), true},
        {"beside the label", QPoint(hot.right() + 30, row.center().y()), false},
    };
    for (const auto& c : cases) {
        // Moves the selection away from the folder, so that each case shows its own click
        // selecting it.
        tree.setCurrentItem(home);
        bool opened = false;
        // Looks for an open menu after the click and closes it, which also lets a menu that blocks
        // while open return.
        QTimer::singleShot(100, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, c.at, tree.viewport()->mapToGlobal(c.at));
        QApplication::sendEvent(tree.viewport(), &click);
        // Keeps the loop running past the 100 ms timer. The timer's lambda refers to this round's
        // local flag, so it has to fire before the round ends.
        QTest::qWait(200);
        EXPECT_EQ(tree.currentItem(), folder) << c.where;
        EXPECT_EQ(opened, c.menu) << c.where;
    }
}

// Both edges are limited to 100 to 300, once when the dialog fills its fields and again when it
// accepts what was typed.
TEST_F(FrameTest, SetSizeDialogClampsToItsLimits)
{
    CSetSizeDlg dlg;
    dlg.m_dWidth = 50;
    dlg.m_dHeight = 400;
    // Called directly, so the clamping is tested without showing the dialog.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_dWidth, 100.0);
    EXPECT_EQ(dlg.m_dHeight, 300.0);
    EXPECT_EQ(dlg.WidthEdit()->text(), QStringLiteral("100"));
    EXPECT_EQ(dlg.HeightEdit()->text(), QStringLiteral("300"));
    dlg.WidthEdit()->setText(QStringLiteral("250"));
    dlg.HeightEdit()->setText(QStringLiteral("20"));  // typed outside the limits
    dlg.accept();
    EXPECT_EQ(dlg.m_dWidth, 250.0);
    EXPECT_EQ(dlg.m_dHeight, 100.0);
}

// The menus are made from the path and the folder flag alone; a b.nvd is never written.
TEST_F(FrameTest, FixedContextMenusOfferOnlyTheirOwnCommands)
{
    QMenu* file = CVistrelView::MakeContextMenu(Path("a b.nvd"), false, nullptr);
    QStringList texts;
    for (QAction* a : file->actions()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Open in editor", "Show in file manager", "Copy path"}));
    // The space in the name checks that the path is copied whole and unquoted.
    file->actions().last()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Path("a b.nvd"));
    // Made without a parent, so the test has to delete it.
    delete file;
    QMenu* folder = CVistrelView::MakeContextMenu(Folder(), true, nullptr);
    EXPECT_EQ(folder->actions().size(), 2);
    delete folder;
}

// ---- Hand-over -------------------------------------------------------------------------------

class HandOverTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // The process id keeps test runs side by side apart, and the counter keeps apart the tests
        // within one process, so none meets another's socket.
        m_name = QStringLiteral("vistrel_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++s_count);
        qputenv("NRV_INSTANCE_NAME", m_name.toUtf8());
        // Collects message texts and answers OK at once, where a real box would wait for a user.
        m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
            m_messages << QString::fromStdString(text.ToUtf8());
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The handler holds this fixture's pointer and must not stay installed once the fixture is
        // gone.
        AfxSetMessageBoxHandler(m_previous);
        qunsetenv("NRV_INSTANCE_NAME");
    }
    QString m_name;
    QStringList m_messages;
    AfxMessageBoxHandler m_previous;
    static inline int s_count = 0;
};

TEST_F(HandOverTest, RunningEditorReceivesTheSetTextLineOnItsSocket)
{
    QLocalServer server;
    ASSERT_TRUE(server.listen(m_name));
    const QString path = Path("my design.nvd");
    // Returns before the server has accepted anything, since both ends run in this thread; the
    // connection waits until the next line picks it up.
    EXPECT_TRUE(CVistrelView::OpenInEditor(path, m_dir.path()));
    ASSERT_TRUE(server.waitForNewConnection(2000));
    QLocalSocket* socket = server.nextPendingConnection();
    // Data may have arrived already, so it is read before waiting; the loop then ends after 500 ms
    // of silence.
    QByteArray got = socket->readAll();
    while (socket->waitForReadyRead(500)) got += socket->readAll();
    EXPECT_EQ(got, (QStringLiteral("settext:") + path + QLatin1Char('\n')).toUtf8());
    // The temporary folder holds no editor program, so falling back to starting one would have
    // left a message here.
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(HandOverTest, DoubleClickOnACellHandsItsDesignToTheRunningEditor)
{
    Write("my design.nvd", DesignHead(101, QuadrantThumbnail(), 1, 1, 1, 1));
    QLocalServer server;
    ASSERT_TRUE(server.listen(m_name));
    CSettingsStore store(m_dir.filePath(QStringLiteral("store.ini")).toStdWString().c_str());
    CMainFrame frame(store);
    frame.resize(900, 600);
    frame.show();
    frame.OnFolderSelected(Folder());
    // The point lies inside the first cell, which must end up selected as well as handed over.
    QTest::mouseDClick(frame.View()->viewport(), Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(frame.View()->Selected(), 0);
    ASSERT_TRUE(server.waitForNewConnection(2000));
    QLocalSocket* socket = server.nextPendingConnection();
    QByteArray got = socket->readAll();
    while (socket->waitForReadyRead(500)) got += socket->readAll();
    EXPECT_EQ(got, (QStringLiteral("settext:") + Path("my design.nvd") + QLatin1Char('\n')).toUtf8());
}

TEST_F(HandOverTest, WithoutARunningEditorOneIsStartedWithThePathAsOneArgument)
{
    const QString stub = m_dir.filePath(QStringLiteral("NorvaneDraw"));
    const QString out = m_dir.filePath(QStringLiteral("args.txt"));
    // The stub writes its argument count and first argument to a side file and renames it, so the
    // polling loop below cannot see a half-written result.
    WriteBytes(stub, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n").arg(out).toUtf8());
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = Path("my design.dst");
    EXPECT_TRUE(CVistrelView::OpenInEditor(path, m_dir.path()));
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(out) && timer.elapsed() < 10000) QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Had the path been split at its space, the count would be 2 and the name cut after "my".
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("1\n") + path + QLatin1Char('\n'));
}

// With no server listening and no such program folder, the call returns false and shows exactly
// one message naming the program.
TEST_F(HandOverTest, AFailedStartIsReported)
{
    EXPECT_FALSE(CVistrelView::OpenInEditor(Path("a.nvd"), m_dir.filePath(QStringLiteral("nowhere"))));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("NorvaneDraw")));
}

}  // namespace

// What a user can reach and what the menus say: every handled command is offered by a menu, a
// toolbar, a popup menu of the design window or a key; the menu bar's items are enabled and
// checked as their commands' update rules say at the moment a menu opens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QDockWidget>

#include <map>
#include <memory>
#include <set>

#include "afxvkeys.h"
#include "app/mainframe.h"
#include "afxmsgbox.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "globals/dialog_seam.h"
#include "globals/settings.h"
#include "panes/property_dialog_bar.h"
#include "app/tests/started_frame.h"
#include "commands/undo_dropdown.h"
#include "dialogs/sheet/fill_page.h"
#include "panels/panel_mechanics.h"
#include "primitives/complex.h"
#include "globals/command_registry.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "primitives/nrvprimitive.h"
#include "records/draw_para.h"
#include "records/hotkeys.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "tools/outline_input_tools.h"
#include "view/nrvembview.h"
#include "fendral/libraryfiles.h"

#include <QDir>
#include <QFile>

namespace {

using frametest::ProcessEventsFor;

class CommandReach : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        ASSERT_TRUE(Start());
        F()->show();
        ProcessEventsFor(20);
        ASSERT_NE(F()->GetActiveEmbView(), nullptr);
    }

    // The menu bar's item of a command, searched through every menu and submenu.
    QAction* MenuItem(UINT id) const
    {
        QAction* found = nullptr;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (found) return;
                if (a->menu()) walk(a->menu());
                else if (a->data().toUInt() == id && a->isVisible()) found = a;
            }
        };
        for (QAction* top : F()->menuBar()->actions())
            if (top->menu()) walk(top->menu());
        return found;
    }
    // The top-level menu holding the command's item.
    QMenu* MenuOf(UINT id) const
    {
        for (QAction* top : F()->menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu) continue;
            std::function<bool(QMenu*)> has = [&](QMenu* m) {
                for (QAction* a : m->actions())
                    if ((a->menu() && has(a->menu())) || (!a->menu() && a->data().toUInt() == id)) return true;
                return false;
            };
            if (has(menu)) return menu;
        }
        return nullptr;
    }
    // The menu opened as a user opens it: its aboutToShow runs first.
    QAction* Opened(UINT id)
    {
        QMenu* menu = MenuOf(id);
        if (!menu) return nullptr;
        emit menu->aboutToShow();
        QAction* a = MenuItem(id);
        emit menu->aboutToHide();
        return a;
    }

    std::set<UINT> Offered() const
    {
        std::set<UINT> ids;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu()) walk(a->menu());
                else if (a->isVisible() && a->data().toUInt()) ids.insert(a->data().toUInt());
            }
        };
        for (QAction* top : F()->menuBar()->actions())
            if (top->menu()) walk(top->menu());
        for (QToolBar* bar : F()->findChildren<QToolBar*>()) {
            for (QAction* a : bar->actions())
                if (a->data().toUInt()) ids.insert(a->data().toUInt());
            // The boxes of a bar carry their command as their name.
            for (QWidget* w : bar->findChildren<QWidget*>()) {
                bool ok = false;
                const UINT id = w->objectName().toUInt(&ok);
                if (ok && id) ids.insert(id);
            }
        }
        for (CUndoButton* b : F()->findChildren<CUndoButton*>()) ids.insert(b->GetCommandId());
        // The design window's right-click menus.
        for (int menuId : {132, 133, 134, 138, 160}) {
            std::unique_ptr<QMenu> popup(CNrvEmbView::BuildPopupMenu(menuId, nullptr));
            walk(popup.get());
        }
        // Keys: every record of the shortcut table with a key.
        const CSysHotKey& table = F()->m_SysHotKey;
        for (POSITION p = table.m_listSorts.GetHeadPosition(); p;) {
            const CHotKeySort* sort = table.m_listSorts.GetNext(p);
            for (POSITION q = sort->m_listItems.GetHeadPosition(); q;) {
                const HOTKEYITEM& item = sort->m_listItems.GetNext(q);
                if (CSysHotKey::IsItemValid(item)) ids.insert((UINT)item.nCmdID);
            }
        }
        return ids;
    }
};

// Commands that only a control sends, that the Parts keep out of the menus, or that are known
// gaps still to be placed. Keep this list short: a command added here is one no user reaches by
// the menus, the toolbars or a key.
const std::set<UINT> kSentByControls = {
    // The right clicks of the run bar's buttons: the twin step of each.
    32887, 32889, 32891, 32893, 32895, 32897, 32899, 32901, 32903, 32909,
    // The right clicks of the stitch bar's buttons: the companion settings of each stitch kind.
    32919, 32921, 32923, 32925, 32927, 32929, 32931, 32933, 32935, 32937, 32939, 32941, 32943, 32947,
    32949, 32951, 32953, 32957,
    // The right clicks of the edit bar's buttons.
    32975, 33056, 33219, 33622,
    // The palette pane's buttons; the number boxes of the copy bar and the status bar's size box.
    33591, 33592, 33593, 33594, 33595, 33596, 33597, 33520, 33521, 33522, 33523, 33524, 33525, 33526,
    33527, 33528, 33529, 33274, 33275, 33276, 4055,
    // Looks the Parts give no menu item; the frame's no-op entries (customisation, bar entries).
    32088, 32090, 32091, 32094, 32770, 33343, 33535, 33544, 33547, 33551, 33554,
    // Placeholders that are always disabled.
    32906, 32958, 32959, 33210, 33211, 33325, 33334, 33336, 33701,
    // "To be completed": a shortcut record without a key and no menu item, as its Part says; the
    // simple offset, whose button the special bar's reset removes.
    33180, 33376,
    // The input tools' twins (the same tool as the command before each), the idle tool and the
    // start point at the design centre, which have no text of their own.
    32841, 32849, 32861, 32863, 32865, 32881, 32883, 32885, 32988, 32990,
    // The companion settings of the toothbrush and cloud kinds, as those of the stitch bar above.
    32993, 32995,
    // The sequin colour command that its Part keeps out of every menu.
    33333,
};

TEST_F(CommandReach, EveryHandledCommandIsOfferedByAMenuToolbarPopupOrKey)
{
    const std::set<UINT> offered = Offered();
    std::vector<UINT> missing;
    for (UINT id : R()->GetHandledCommands())
        if (!offered.count(id) && !kSentByControls.count(id)) missing.push_back(id);
    std::string list;
    for (UINT id : missing) list += std::to_string(id) + " " + g_LoadCommandText((int)id).ToUtf8() + "\n";
    EXPECT_TRUE(missing.empty()) << list;
    // A command the Parts keep out of the menus.
    EXPECT_EQ(MenuItem(33180), nullptr);
    // Each offered command has a text of its own in both languages.
    for (UINT id : {33101u, 32867u, 32869u, 32871u, 32873u, 32875u, 32877u, 32879u, 33103u, 33294u, 33324u, 33509u,
                    33008u, 33089u, 33323u, 33329u, 33328u, 33091u, 33092u, 33445u, 33675u, 33444u, 33212u, 33432u,
                    33344u, 57665u}) {
        QAction* item = MenuItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_FALSE(item->text().isEmpty()) << id;
    }
}

// File > Convert PMF Motifs takes several stitch text files in one pick, each into a motif.
TEST_F(CommandReach, PmfConversionTakesSeveralFilesInOnePick)
{
    ASSERT_TRUE(QDir(m_folder).mkpath(QStringLiteral("theme")));
    QStringList picked;
    for (const char* name : {"leaf.pmf", "bud.pmf"}) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("@L001 5 100 200 300 400 \r\n");
        picked << path;
    }
    g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(picked.join(QLatin1Char('\n'))), 1});
    QAction* item = MenuItem(33344);
    ASSERT_NE(item, nullptr);
    item->trigger();
    CStitchPosList motif;
    EXPECT_EQ(g_GetMotifFile(motif, L"default", L"leaf"), 1);
    EXPECT_EQ(g_GetMotifFile(motif, L"default", L"bud"), 1);
}

TEST_F(CommandReach, MenuItemsTakeTheirCommandsStateWhenTheirMenuOpens)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* s = view->GetStyle();
    struct Row {
        const char* state;
        UINT id;
        bool enabled;
    };
    auto check = [&](const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            QAction* a = Opened(r.id);
            ASSERT_NE(a, nullptr) << r.id;
            EXPECT_EQ(a->isEnabled(), r.enabled) << r.state << ": " << r.id << " " << a->text().toStdString();
        }
    };
    // An empty design.
    check({{"empty", 57644, false}, {"empty", 57643, false}, {"empty", 32984, false}, {"empty", 57602, true},
           {"empty", 33222, false}, {"empty", 57665, true}});

    // A run with its stitches, selected: the edit commands its keys reach are offered.
    CNrvPrimitive* run = modeltest::Append(*s, modeltest::Row(40, 6000000, 6000000));
    s->CountAllStitches();
    run->SetSelected(1);
    g_nWorkMode = 100;
    check({{"selected", 57635, true},
           {"selected", 57634, true},
           {"selected", 32964, true},
           {"selected", 32984, true},
           {"selected", 33077, true},
           {"selected", 33070, true},
           {"selected", 33074, true},
           {"selected", 33076, true},
           {"selected", 33222, true},
           {"selected", 57644, false},
           {"selected", 57602, true}});

    // Deleted through its menu item: undo is offered, redo is not until the undo.
    Opened(32984)->trigger();
    EXPECT_FALSE(s->HasObjects());
    check({{"deleted", 57643, true}, {"deleted", 57644, false}, {"deleted", 32984, false}});
    Opened(57643)->trigger();
    EXPECT_TRUE(s->HasObjects());
    check({{"undone", 57644, true}});
}

TEST_F(CommandReach, FileExitClosesTheProgramAfterAskingAboutTheDesigns)
{
    QAction* exit = Opened(57665);
    ASSERT_NE(exit, nullptr);
    // The last item of the File menu.
    QMenu* file = MenuOf(57665);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().last(), exit);
    // A changed design asks first; Cancel keeps the program open.
    F()->GetActiveEmbView()->GetDocument()->SetModifiedFlag(TRUE);
    g_DialogSeam().m_answers.push_back(IDCANCEL);
    exit->trigger();
    ProcessEventsFor(20);
    EXPECT_TRUE(F()->isVisible());
    F()->GetActiveEmbView()->GetDocument()->SetModifiedFlag(FALSE);
    exit->trigger();
    ProcessEventsFor(20);
    EXPECT_FALSE(F()->isVisible());
}

// File > Send to Machine with no sender installed: the machine file is written all the same, and the
// user is told where it is and that nothing went to the machine.
TEST_F(CommandReach, SendToMachineWithoutASenderSaysWhereTheFileWasWritten)
{
    CNrvStyle* s = F()->GetActiveEmbView()->GetStyle();
    modeltest::Append(*s, modeltest::Row(40, 6000000, 6000000));
    s->CountAllStitches();
    QAction* send = Opened(33432);
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(send->isEnabled());
    send->trigger();
    const QString file = m_folder + QStringLiteral("user/state/NorvaneDraw/Design/Send.dst");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(3) == "LA:");
    CString text = g_LoadResString(52010);
    text.Replace(L"%1", frametest::C(file));
    text.Replace(L"%2", frametest::C(m_folder + QStringLiteral("Feedara/Feedara")));
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], text);
}

// Stitch > Insert Function Between Stitches works on the stitched objects picked with the selection
// tool: grey while nothing is picked or a drawing tool is on, offered once the run is picked with the
// selection tool on, and then a function goes between every two of its stitches.
TEST_F(CommandReach, FunctionsBetweenStitchesGoIntoTheRunPickedWithTheSelectionTool)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* s = view->GetStyle();
    // 40 stitches zigzagging over a 39 by 20 mm box near the design's origin.
    std::vector<CPoint> zigzag;
    for (int i = 0; i < 40; ++i) zigzag.emplace_back(DESIGN_ORIGIN + 100 * i, DESIGN_ORIGIN + (i % 2) * 2000);
    CNrvPrimitive* run = modeltest::Append(*s, zigzag);
    s->CountAllStitches();
    auto button = [&](UINT id) {
        for (QToolBar* bar : F()->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->data().toUInt() == id) return a;
        return (QAction*)nullptr;
    };
    EXPECT_FALSE(Opened(33445)->isEnabled());
    // Picked while a drawing tool is on: still grey, as for the other commands on the selection.
    run->SetSelected(1);
    ASSERT_TRUE(R()->TriggerCommand(32866));
    EXPECT_FALSE(Opened(33445)->isEnabled());

    // The selection tool's button.
    ASSERT_NE(button(32850), nullptr);
    button(32850)->trigger();
    s->DeselectAll();
    // Edit > Select All picks the run.
    ASSERT_NE(Opened(32982), nullptr);
    Opened(32982)->trigger();
    ASSERT_TRUE(run->IsSelected());
    QAction* item = Opened(33445);
    ASSERT_TRUE(item->isEnabled());
    // A trim (9) between every two stitches.
    g_DialogSeam().m_answers.push_back(IDOK);
    g_DialogSeam().m_valueAnswers.push_back({{QStringLiteral("m_nFunction"), 9}});
    item->trigger();
    const std::vector<CStitchPos> after = modeltest::Stitches(run);
    ASSERT_EQ(after.size(), 79u);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].nFuncCode, i % 2 ? 9 : 0) << i;
    EXPECT_EQ(s->GetStitchCount(), 79);
    // The status bar counts the stitches the design has now.
    EXPECT_EQ(F()->GetStatusText(0), g_FormatStitchNumber(s->GetCursorStitchNumber(), 79));
    // Edit > Undo gives the run its 40 stitches back.
    ASSERT_TRUE(Opened(57643)->isEnabled());
    Opened(57643)->trigger();
    CNrvPrimitive* back = s->GetChainHead();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(modeltest::Stitches(back).size(), 40u);
    EXPECT_EQ(s->GetStitchCount(), 40);
}

// The status bar's stitch type follows the one object picked when the property pane gives it
// another type: the pane's type box, then Apply.
TEST_F(CommandReach, StatusBarShowsTheTypeThePaneGaveThePickedObject)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* s = view->GetStyle();
    // A complex fill drawn with its tool: four clicks, then Enter three times.
    ASSERT_TRUE(R()->TriggerCommand(32864));
    const QPoint c = view->viewport()->rect().center();
    for (QPoint p : {c + QPoint(-80, -60), c + QPoint(80, -60), c + QPoint(80, 60), c + QPoint(-80, 60)})
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(s->m_listObject.GetCount(), 1);
    auto* fill = dynamic_cast<CNrvPComplex*>(s->m_listObject.GetHead());
    ASSERT_NE(fill, nullptr);
    // The selection tool, Edit > Select All, stitches on.
    ASSERT_TRUE(R()->TriggerCommand(32850));
    Opened(32982)->trigger();
    ASSERT_TRUE(fill->IsSelected());
    if (!fill->IsGenerated()) ASSERT_TRUE(R()->TriggerCommand(32911));
    ASSERT_GT(fill->GetStitchCount(), 0);
    view->UpdatePropertyBar(-1);
    const QString satin = QString::fromStdString(g_LoadResString(50000).ToUtf8());
    const QString tatami = QString::fromStdString(g_LoadResString(50002).ToUtf8());
    auto status = [&] { return QString::fromStdString(F()->GetStatusText(4).ToUtf8()); };
    ASSERT_TRUE(status().startsWith(satin)) << status().toStdString();

    CPropertyStitchFillDlg* page = F()->m_wndPropertyBar->FillPage();
    auto* combo = page->findChild<QComboBox*>(QStringLiteral("3020"));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    for (int i = 0; i < combo->count() && !page->PanelOfType(FILL_TATAMI)->isVisibleTo(page); ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(page->PanelOfType(FILL_TATAMI)->isVisibleTo(page));
    F()->m_wndPropertyBar->Button(CPropertyDialogBar::ID_APPLY)->click();
    ProcessEventsFor(20);
    CStitchFillType now;
    fill->GetFillType(now);
    ASSERT_EQ(now.m_nStitchType, FILL_TATAMI);
    EXPECT_TRUE(status().startsWith(tatami)) << status().toStdString();
    EXPECT_EQ(F()->GetStatusText(0), g_FormatStitchNumber(s->GetCursorStitchNumber(), s->GetStitchCount()));
}

// The keys of a drawing tool that collects points go to the tool before the shortcut table.
TEST_F(CommandReach, SpaceAndEnterFinishTheComplexFillStepsWithTheirPrompts)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* s = view->GetStyle();
    F()->activateWindow();
    view->setFocus();
    // The complex fill's toolbar button.
    QAction* button = nullptr;
    for (QToolBar* bar : F()->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->data().toUInt() == 32864) button = a;
    ASSERT_NE(button, nullptr);
    button->trigger();
    auto* tool = dynamic_cast<CNrvTComplex*>(view->m_pCurTool);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(F()->GetStatusText(8), g_LoadResString(52500));
    const QRect area = view->viewport()->rect();
    const QPoint c = area.center();
    for (QPoint p : {c + QPoint(-80, -60), c + QPoint(80, -60), c + QPoint(80, 60), c + QPoint(-80, 60)})
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_EQ(tool->m_listNodes.GetCount(), 4);
    // Space closes the outline (by default it is the "move window" key).
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(view->m_pCurTool, tool);
    EXPECT_EQ(tool->m_listOutlines.GetCount(), 1);
    EXPECT_EQ(F()->GetStatusText(8), g_LoadResString(52501));
    // Enter ends the outlines and asks for the direction line; Enter again makes the fill.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(tool->m_nPhase, 2);
    EXPECT_EQ(F()->GetStatusText(8), g_LoadResString(52502));
    const INT_PTR before = s->m_listObject.GetCount();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(s->m_listObject.GetCount(), before + 1);
    // Backspace steps back within the input rather than deleting anything.
    button->trigger();
    auto* again = dynamic_cast<CNrvTComplex*>(view->m_pCurTool);
    ASSERT_NE(again, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c + QPoint(40, 0));
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(again->m_listNodes.GetCount(), 1);
    // Escape cancels the input; the design keeps its fill.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(again->m_nPhase, 0);
    EXPECT_EQ(s->m_listObject.GetCount(), before + 1);
}

// Sequin > Sequin Fill and Vector > Ellipse prompt each step under their own names: the sequin fill
// has no direction line (Enter after the outlines makes it), the ellipse takes a centre and two axes.
TEST_F(CommandReach, SequinFillAndEllipsePromptTheirOwnSteps)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* s = view->GetStyle();
    F()->activateWindow();
    view->setFocus();
    const QPoint c = view->viewport()->rect().center();
    auto prompt = [&] { return F()->GetStatusText(8); };
    auto click = [&](QPoint p) { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p); };
    const INT_PTR before = s->m_listObject.GetCount();

    QAction* fill = Opened(33294);  // Sequin > Sequin Fill
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(fill->isEnabled());
    fill->trigger();
    EXPECT_EQ(prompt(), g_LoadResString(52596));
    for (QPoint p : {c + QPoint(-80, -60), c + QPoint(80, -60), c + QPoint(80, 60), c + QPoint(-80, 60)}) click(p);
    EXPECT_EQ(prompt(), g_LoadResString(52596));
    QTest::keyClick(view, Qt::Key_Return);  // closes the outline
    EXPECT_EQ(prompt(), g_LoadResString(52597));
    QTest::keyClick(view, Qt::Key_Return);  // makes the fill
    EXPECT_EQ(s->m_listObject.GetCount(), before + 1);

    QAction* ellipse = Opened(33110);  // Vector > Ellipse
    ASSERT_NE(ellipse, nullptr);
    ASSERT_TRUE(ellipse->isEnabled());
    ellipse->trigger();
    EXPECT_EQ(prompt(), g_LoadResString(52592));
    // The centre, the end of the first axis, the end of the second.
    const QPoint points[] = {c, c + QPoint(90, 0), c + QPoint(0, -50)};
    for (int i = 0; i < 3; ++i) {
        click(points[i]);
        EXPECT_EQ(prompt(), g_LoadResString(52593 + i)) << i;
    }
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(s->m_listObject.GetCount(), before + 2);
    EXPECT_EQ(prompt(), g_LoadResString(52592));
}

TEST_F(CommandReach, SlowRedrawPlaysTheDesignStitchByStitchAtTheChosenSpeed)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* s = view->GetStyle();
    modeltest::Append(*s, modeltest::Row(200, 6000000, 6000000));
    s->CountAllStitches();
    QAction* item = Opened(33222);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QDialog* panel = view->m_pSlowShowDlg;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->property("m_nSpeed").toInt(), view->m_nSlowShowStep);
    auto* play = panel->findChild<QPushButton*>(QStringLiteral("4402"));
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    // The first tick draws up to stitch 1 + step, the next ones a step further each.
    const int step = view->m_nSlowShowStep;
    EXPECT_EQ(s->GetCursorStitchNumber(), 1);
    std::vector<int> seen;
    for (int i = 0; i < 400 && view->IsSlowRedrawRunning(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (view->IsSlowRedrawRunning() && (seen.empty() || seen.back() != s->GetCursorStitchNumber()))
            seen.push_back(s->GetCursorStitchNumber());
        QTest::qWait(5);
    }
    // Stitch 1, then a step further at each tick.
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ((seen[i] - 1) % step, 0) << seen[i];
    // It ends by itself on the last stitch, with Play offered again.
    EXPECT_FALSE(view->IsSlowRedrawRunning());
    EXPECT_EQ(s->GetCursorStitchNumber(), 200);
    EXPECT_TRUE(play->isEnabled());
}

TEST_F(CommandReach, AClickOnTheDesignTakesTheKeysBackFromAPaneField)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    F()->activateWindow();
    QApplication::setActiveWindow(F());
    auto* field = new QLineEdit(F()->m_wndPropertyBar);
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->viewport()->rect().center());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_FALSE(field->hasFocus());
    delete field;
}

}  // namespace

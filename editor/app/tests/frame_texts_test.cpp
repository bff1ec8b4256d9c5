/*
 * Checks what a user reads and sees in the main window (menu, pane, toolbar and dialog texts, tips
 * and pictures), with the frame tests run once in Chinese and once in English. The fixture stores
 * the run's language before it starts the frame; its tests then reach the window through F() and
 * the commands through R(). The dialog tests switch off the scripted mode of g_DialogSeam() and
 * arm a timer before they trigger a command, because the modal dialog holds that call until the
 * timer's callback closes it. The TextCatalogue tests need no frame and ask the text tables and
 * icon loaders directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <map>
#include <set>

#include <unistd.h>

#include "afxpath.h"
#include "afxsettings.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "app/toolbar_layout.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"

namespace {

using frametest::EnsureApp;

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// One Han character anywhere is enough. Latin letters, digits and full-width punctuation do not
// count, so a text of those alone reads as not Chinese in either run.
bool HasHan(const QString& s) { return s.contains(QRegularExpression(QStringLiteral("\\p{Han}"))); }

// Handles events until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int ms)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // handling any event. Time is read only between rounds: a slow event handler can stretch the
    // wait beyond ms.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The characters of a text that the widget's own font has no glyph for ("&" marks a mnemonic).
QString MissingGlyphs(const QWidget* w, const QString& text)
{
    // The font is the one of the widget passed in, so callers must hand over the widget that draws
    // the text: a menu for its items, the bar for its tips. The result lists the characters
    // themselves, a repeated one each time, so that a failure prints what cannot be drawn.
    const QFontMetrics fm(w->font());
    QString missing;
    for (const QChar ch : text)
        if (ch != QLatin1Char('&') && !ch.isSpace() && !fm.inFont(ch)) missing += ch;
    return missing;
}

// The editor started in one interface language, with its own program folder and settings.
class FrameTexts : public frametest::StartedFrameT<::testing::TestWithParam<int>> {
protected:
    // The language must be in the store before Start() brings up the frame, and the base SetUp()
    // must come first, as it prepares the store written to here. A failed ASSERT_TRUE in SetUp
    // keeps the test body from running, so the tests can count on a started frame.
    void SetUp() override
    {
        StartedFrameT::SetUp();
        AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", GetParam());
        ASSERT_TRUE(Start());
    }
    bool English() const { return GetParam() == NRV_LANG_ENGLISH; }

    // A text of the interface: never empty, never a bare number, Chinese exactly in Chinese
    // (product names in English aside), and drawable by the font of its widget.
    void CheckText(const QWidget* w, const QString& text, const QString& where) const
    {
        EXPECT_FALSE(text.trimmed().isEmpty()) << where.toStdString();
        bool number = false;
        // number becomes true only when the whole text parses as an integer: "57601" fails the
        // check, while "Rotate 45°" passes.
        text.toInt(&number);
        EXPECT_FALSE(number) << where.toStdString() << " " << text.toStdString();
        // Only the English run has a rule here. A Chinese run may rightly show a name in Latin
        // letters, so the exact Chinese wording is pinned by the single comparisons in the tests.
        if (English()) EXPECT_FALSE(HasHan(text)) << where.toStdString() << " " << text.toStdString();
        EXPECT_EQ(MissingGlyphs(w, text), QString()) << where.toStdString() << " " << text.toStdString();
    }
    // Walks depth first. items is never reset here, so one counter adds up over all the menus a
    // caller walks, and the path grows with each level so that a failure names the whole way to
    // the item.
    void WalkMenu(const QMenu* menu, const QString& path, int& items) const
    {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            // The title of a submenu counts as an item of its own, before its children are
            // counted; separators do not count.
            ++items;
            const QString where = path + QStringLiteral(" > ") + a->text();
            CheckText(menu, a->text(), where);
            if (a->menu()) WalkMenu(a->menu(), where, items);
        }
    }
};

// The number of items guards against a menu that is built only in part, which checking the texts
// alone would not notice.
TEST_P(FrameTexts, EveryMenuItemReadsInTheLanguageWithGlyphsOfItsFont)
{
    CMainFrame* f = F();
    int items = 0;
    int chineseMenus = 0;
    for (QAction* top : f->menuBar()->actions()) {
        CheckText(f->menuBar(), top->text(), top->text());
        if (HasHan(top->text())) ++chineseMenus;
        // WalkMenu reads the menu without a null check, so each entry of the menu bar has to open
        // a menu; a plain command placed there would crash the test.
        WalkMenu(top->menu(), top->text(), items);
    }
    // The 238 default records and the frame's own items.
    EXPECT_GT(items, 238);
    // Counts the top menus whose title holds a Han character. Adding or removing a top menu
    // changes the 14, and a single title left in Chinese breaks the 0 of the English run.
    EXPECT_EQ(chineseMenus, English() ? 0 : 14);
    // The two languages place the mnemonic differently: English marks a letter inside the word,
    // Chinese adds the letter in brackets behind the text.
    EXPECT_EQ(f->menuBar()->actions().at(0)->text(), English() ? QStringLiteral("&File") : QStringLiteral("文件(&F)"));
    EXPECT_EQ(R()->GetAction(57604)->text(), English() ? QStringLiteral("Save &As...") : QStringLiteral("另存为(&A)..."));
    EXPECT_EQ(R()->GetAction(57606)->text(), English() ? QStringLiteral("P&rint Setup...") : QStringLiteral("打印设置(&R)..."));
}

// Two commands of one menu, its submenus included, never read alike: a user could not tell them apart.
TEST_P(FrameTexts, NoTwoCommandsOfOneMenuReadAlike)
{
    for (QAction* top : F()->menuBar()->actions()) {
        // A new map for each top menu: the same wording under two different top menus is allowed.
        std::map<QString, UINT> seen;
        // A std::function rather than a plain lambda, because the walk calls itself for submenus.
        // All levels share the one map, so a submenu's command is also compared with those of its
        // parent.
        std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu()) walk(a->menu());
                const UINT id = a->data().toUInt();
                // Submenu titles and entries whose data gives no id are not compared, since they
                // are no commands.
                if (a->isSeparator() || a->menu() || !id) continue;
                // Reduces the text to what the eye compares: the shortcut after the tab goes
                // first, then a bracketed mnemonic, then a lone "&". "另存为(&A)..." becomes "另存为..."
                // and "P&rint Setup..." becomes "Print Setup...". The dots stay, so "Open" and
                // "Open..." count as different.
                QString text = a->text().section(QLatin1Char('\t'), 0, 0);
                text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
                text.remove(QLatin1Char('&'));
                // emplace keeps the first id when the text is already there, so the check below
                // can name both commands. The same id listed twice is no clash.
                const auto [it, added] = seen.emplace(text.trimmed(), id);
                EXPECT_TRUE(added || it->second == id) << top->text().toStdString() << ": " << text.toStdString()
                                                       << " for " << it->second << " and " << id;
            }
        };
        walk(top->menu());
    }
    EXPECT_EQ(R()->GetAction(33089)->text(), English() ? QStringLiteral("Stitch Simulation Window...") : QStringLiteral("针迹模拟窗口..."));
}

TEST_P(FrameTexts, PanesToolbarsAndStatusBarReadInTheLanguage)
{
    CMainFrame* f = F();
    // Only direct children are the frame's own panes; dock widgets nested deeper are not looked
    // at. The pane named 447 is exempt from the title check.
    for (QDockWidget* pane : f->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (pane->objectName() != QStringLiteral("447")) CheckText(pane, pane->windowTitle(), pane->objectName());
    for (QToolBar* bar : f->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        CheckText(bar, bar->windowTitle(), bar->objectName());
        // QAction falls back to its text when no tip was set, so an empty tip here means that the
        // action has neither.
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && !a->toolTip().isEmpty()) CheckText(bar, a->toolTip(), bar->objectName());
    }
    EXPECT_EQ(f->GetToolBar(33531)->windowTitle(), English() ? QStringLiteral("Edit Toolbar") : QStringLiteral("编辑工具栏"));
    EXPECT_EQ(f->GetToolBar(33541)->windowTitle(), English() ? QStringLiteral("Standard") : QStringLiteral("标准"));
    EXPECT_EQ(f->GetPane(33004)->windowTitle(), English() ? QStringLiteral("Stitch List") : QStringLiteral("针迹清单"));
    // Texts the design view writes into the status bar come from the same catalogue.
    f->SetStatusStitchType(g_LoadResString(50000));
    // Reads back from pane 4 what SetStatusStitchType just wrote, so the check covers the label
    // the user sees and not only the string loaded.
    CheckText(f->GetStatusPane(4), f->GetStatusPane(4)->text(), QStringLiteral("status"));

    // Pictures for a person to look at, made only when the variable names a folder. Nothing here
    // is asserted, and save() does not create the folder, so it must exist beforehand.
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (!out.isEmpty()) {
        f->resize(1600, 1000);
        f->show();
        QCoreApplication::processEvents();
        const QString name = English() ? QStringLiteral("english") : QStringLiteral("chinese");
        f->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/main_window_%1.png").arg(name));
        // The File menu opened over the window.
        QMenu* file = f->menuBar()->actions().at(0)->menu();
        // popup() returns at once where exec() would block, so the menu can be grabbed after one
        // round of events.
        file->popup(f->mapToGlobal(QPoint(10, 30)));
        QCoreApplication::processEvents();
        file->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/file_menu_%1.png").arg(name));
        file->hide();
        // A dark look: the pictures are drawn again in its light text colour.
        const int look = f->m_nAppLook;
        R()->TriggerCommand(32088);
        QCoreApplication::processEvents();
        f->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/main_window_%1_dark.png").arg(name));
        // m_nAppLook holds the command id of the look, so triggering that id brings the earlier
        // look back.
        R()->TriggerCommand((UINT)look);
    }
}

TEST_P(FrameTexts, EveryToolbarButtonHasAPictureAndATipAndStaysShownWhenDisabled)
{
    CMainFrame* f = F();
    int disabled = 0;
    std::set<int> bars;
    // One pass collects three things: which bars exist, how many real buttons each has, and how
    // many commands are greyed. The checks after the loop need the pass to be complete.
    for (QToolBar* bar : f->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        bars.insert(bar->property("resourceId").toInt());
        int buttons = 0;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            QWidget* w = bar->widgetForAction(a);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(a->isVisible()) << bar->objectName().toStdString();
            const UINT id = a->data().toUInt();
            // Buttons must have both picture and tip. Of the other widgets in a bar a combo box
            // must have a tip too, while one that is neither may go without.
            if (auto* button = qobject_cast<QToolButton*>(w)) {
                ++buttons;
                EXPECT_FALSE(button->icon().isNull()) << id;
                EXPECT_FALSE(button->toolTip().isEmpty()) << id;
            } else if (!w->toolTip().isEmpty() || qobject_cast<QComboBox*>(w)) {
                EXPECT_FALSE(w->toolTip().isEmpty()) << bar->objectName().toStdString();
            }
            // Actions without an id never reach UpdateCommand. When it returns false for a
            // command, the button must be greyed yet still visible, as checked above.
            if (id && !R()->UpdateCommand(id)) {
                EXPECT_FALSE(a->isEnabled()) << id;
                ++disabled;
            }
        }
        EXPECT_GE(buttons, 5) << bar->objectName().toStdString();
    }
    // Comparing whole sets catches a missing bar as well as an unexpected one, 813 for example.
    EXPECT_EQ(bars, (std::set<int>{801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 814, 815, 816}));
    // Commands whose handlers come with later work are there, greyed.
    EXPECT_GT(disabled, 0);

    // The reset's removals and boxes keep the positions that right clicks count.
    EXPECT_EQ(f->GetToolBar(806)->actions().at(6)->data().toUInt(), 32095u);
    EXPECT_EQ(f->GetToolBar(816)->actions().at(0)->data().toUInt(), 33375u);
    QToolBar* sequin = f->GetToolBar(809);
    EXPECT_EQ(sequin->widgetForAction(sequin->actions().at(8)), f->GetSequinComboButton());
    EXPECT_EQ(sequin->actions().at(11)->data().toUInt(), 33051u);
    EXPECT_EQ(f->GetToolBar(33534)->actions().at(5)->data().toUInt(), 32908u);
    EXPECT_EQ(f->GetToolBar(33551)->actions().at(9)->isSeparator(), true);

    // The full-screen bar: its five buttons with pictures.
    f->ToggleFullScreen();
    ASSERT_NE(f->GetFullScreenBar(), nullptr);
    ASSERT_EQ(f->GetFullScreenBar()->actions().size(), 5);
    for (QAction* a : f->GetFullScreenBar()->actions()) EXPECT_FALSE(a->icon().isNull()) << a->data().toUInt();
    // The second toggle leaves full screen again, so the frame is torn down in its normal state.
    f->ToggleFullScreen();
}

TEST_P(FrameTexts, TheStitchRunButtonsTellWhichWayTheyRun)
{
    // Each button runs toward the first stitch; its right click, the twin, toward the last.
    const struct {
        // id is the command on the button itself; twin has no button in this bar.
        UINT id, twin;
        const char* tip;  // UTF-8
        const char* twinTip;
        const char* englishTip;
        const char* englishTwinTip;
    } rows[] = {
        {32886, 32887, "运行到花样开始", "运行到花样结束", "Run to Design Start", "Run to Design End"},
        {32888, 32889, "运行到前一个对象", "运行到后一个对象", "Run to Previous Object", "Run to Next Object"},
        {32890, 32891, "运行到前一区段", "运行到后一区段", "Run to Previous Section", "Run to Next Section"},
        {32892, 32893, "运行到前一颜色", "运行到后一颜色", "Run to Previous Colour", "Run to Next Colour"},
        {32894, 32895, "运行到前一功能码", "运行到后一功能码", "Run to Previous Function Code",
         "Run to Next Function Code"},
        {32908, 32909, "运行到前一个剪线", "运行到后一个剪线", "Run to Previous Trim", "Run to Next Trim"},
        {32896, 32897, "向前运行1000针", "向后运行1000针", "Run Back 1000 Stitches", "Run Forward 1000 Stitches"},
        {32898, 32899, "向前运行100针", "向后运行100针", "Run Back 100 Stitches", "Run Forward 100 Stitches"},
        {32900, 32901, "向前运行10针", "向后运行10针", "Run Back 10 Stitches", "Run Forward 10 Stitches"},
        {32902, 32903, "向前运行1针", "向后运行1针", "Run Back 1 Stitch", "Run Forward 1 Stitch"},
    };
    // Row i is compared with action i, so the rows must stand in the bar's order, and the bar may
    // hold nothing else, not even a separator.
    QToolBar* bar = F()->GetToolBar(33534);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 10);
    for (int i = 0; i < 10; ++i) {
        const auto& r = rows[i];
        QAction* a = bar->actions().at(i);
        ASSERT_EQ(a->data().toUInt(), r.id);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(English() ? r.englishTip : r.tip)) << r.id;
        // With no button to ask, the twin's tip comes straight from the text table in the selected
        // language.
        EXPECT_EQ(Q(g_LoadToolTipText((int)r.twin)), QString::fromUtf8(English() ? r.englishTwinTip : r.twinTip))
            << r.twin;
    }
    // Centre current stitch: its own tip beside the menu text.
    QAction* centre = R()->GetAction(33437);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->toolTip(),
              English() ? QStringLiteral("Move Window to Current Stitch") : QStringLiteral("移动窗口到现行针迹"));
}

// File > Open and File > Save As show dialogs titled in the program's language, whose file
// lists show a file's size and date whole.
TEST_P(FrameTexts, OpenAndSaveDialogsAreTitledAndShowEveryColumnWhole)
{
    QFile design(m_dir.filePath(QStringLiteral("a design with a long name.dst")));
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write(QByteArray(600, ' '));
    design.close();
    // Both the stored path and the variable are set: the frame is already running, so writing the
    // store alone need not change the value in memory.
    AfxGetSettingsStore().WriteProfileString(L"SYSTEM_PARA", L"g_strOpenFileNvdPath",
                                             frametest::C(design.fileName()));
    g_strOpenFileNvdPath = frametest::C(design.fileName());
    g_DialogSeam().SetScripted(false);
    F()->resize(1200, 800);
    F()->show();
    struct Seen {
        QString title;
        QStringList cut;
        bool shown = false;
    };
    // Must be called before the command is triggered: the dialog runs its own event loop inside
    // trigger(), and the timer fires there after 300 ms. Seen is held by reference and has to
    // outlive the dialog. If no file dialog is active by then, shown stays false.
    auto look = [](Seen& seen) {
        QTimer::singleShot(300, [&seen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen.shown = true;
            seen.title = dialog->windowTitle();
            // "listView" is the object name Qt's own file dialog gives its icon list. Only the
            // detail view has columns to measure, so a dialog showing the list is switched over.
            if (auto* list = dialog->findChild<QListView*>(QStringLiteral("listView")); list && list->isVisible())
                dialog->setViewMode(QFileDialog::Detail);
            QCoreApplication::processEvents();
            auto* tree = dialog->findChild<QTreeView*>();
            if (tree && tree->isVisible()) {
                QHeaderView* header = tree->header();
                // A column is cut when its right edge passes the viewport: starting at 500 with a
                // width of 120 it ends at 620, too far for a viewport of 600. Ending exactly at
                // 600 is whole.
                for (int c = 0; c < header->count(); ++c)
                    if (!header->isSectionHidden(c) &&
                        header->sectionViewportPosition(c) + header->sectionSize(c) > tree->viewport()->width())
                        seen.cut << header->model()->headerData(c, Qt::Horizontal).toString();
            } else {
                // Recorded as a cut column, so that a dialog without a visible tree fails instead
                // of passing with an empty list.
                seen.cut << QStringLiteral("no file list");
            }
            dialog->reject();
        });
    };
    Seen open, save;
    look(open);
    R()->GetAction(57601)->trigger();
    look(save);
    R()->GetAction(57604)->trigger();
    // Put back before the ASSERTs, since a failing one leaves the test at once.
    g_DialogSeam().SetScripted(true);
    // Checked first, because a dialog never seen leaves cut empty and would pass the column
    // checks.
    ASSERT_TRUE(open.shown);
    ASSERT_TRUE(save.shown);
    EXPECT_EQ(open.title, English() ? QStringLiteral("Open") : QStringLiteral("打开"));
    EXPECT_EQ(save.title, English() ? QStringLiteral("Save As") : QStringLiteral("另存为"));
    EXPECT_TRUE(open.cut.isEmpty()) << open.cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(save.cut.isEmpty()) << save.cut.join(QStringLiteral(", ")).toStdString();
}

// Once the native type is registered with the desktop (as the installer does), its description
// stands in the type column; File > Open and File > Open Backup File still show every file name
// whole beside it.
TEST_P(FrameTexts, OpenDialogsShowTheNamesWholeBesideALongTypeDescription)
{
    const QString longType =
        QStringLiteral("NorvaneDraw embroidery design with its stitches, threads, pictures and lettering kept whole");
    const QString mime = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/mime/packages");
    ASSERT_TRUE(QDir().mkpath(mime));
    {
        // The inner block closes the file, which writes it out in full before the type database is
        // asked about it.
        QFile package(mime + QStringLiteral("/norvanedraw-test-design.xml"));
        ASSERT_TRUE(package.open(QIODevice::WriteOnly));
        package.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                     "  <mime-type type=\"application/x-norvanedraw-design\">\n"
                                     "    <comment>%1</comment>\n    <glob pattern=\"*.nvd\"/>\n"
                                     "  </mime-type>\n</mime-info>\n")
                          .arg(longType)
                          .toUtf8());
    }
    const QString name = QStringLiteral("a design whose name is rather long for a file list.nvd");
    const QString backups = Q(AfxGetUserFolder(AFX_USER_STATE)) + QStringLiteral("backup/");
    ASSERT_TRUE(QDir().mkpath(backups));
    // The same name goes into both folders, so each of the two dialogs has the file to list and
    // one search by name serves both.
    for (const QString& folder : {m_dir.path() + QLatin1Char('/'), backups}) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, '\0'));
    }
    g_strOpenFileNvdPath = frametest::C(m_dir.filePath(name));
    // The desktop's type database looks for new types every few seconds.
    ASSERT_TRUE(WaitUntil([&] { return QMimeDatabase().mimeTypeForFile(m_dir.filePath(name)).comment() == longType; },
                                     8000))
        << "the type was never registered";

    g_DialogSeam().SetScripted(false);
    F()->resize(1200, 800);
    F()->show();
    for (UINT command : {57601u, 32842u}) {  // File > Open, File > Open Backup File
        // The timer's callback writes to these by reference. They are still alive when it runs,
        // because trigger() below returns only after the dialog has closed.
        bool shown = false, typed = false;
        int nameWidth = 0, nameNeed = 0, viewWidth = 0;
        QTimer::singleShot(300, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            dialog->setViewMode(QFileDialog::Detail);
            auto* tree = dialog->findChild<QTreeView*>();
            if (tree) {
                // The entries and their types arrive after the dialog shows.
                QPersistentModelIndex first;
                // Waits for two things: the row with the file's name, and the long description in
                // column 2, the type column of Qt's file model. The index is persistent, so it
                // still points to the file when rows are added or sorted meanwhile.
                typed = WaitUntil(
                    [&] {
                        const QModelIndex root = tree->rootIndex();
                        for (int r = 0; r < tree->model()->rowCount(root); ++r)
                            if (tree->model()->index(r, 0, root).data().toString() == name) {
                                first = tree->model()->index(r, 0, root);
                                return tree->model()->index(r, 2, root).data().toString() == longType;
                            }
                        return false;
                    },
                    3000);
                // Leaves the dialog a moment to fit its columns after the type has arrived;
                // measured earlier, the widths could be those from before the long text.
                frametest::ProcessEventsFor(200);
                // Compares what the name cell wants, what it got and what room there is. With a
                // need of 340 and a room of 500, a cell of 360 passes, one of 320 would shorten
                // the name and one of 600 would run out of sight.
                nameNeed = tree->sizeHintForIndex(first).width();
                nameWidth = tree->visualRect(first).width();
                viewWidth = tree->viewport()->width() - tree->header()->sectionViewportPosition(0);
            }
            dialog->reject();
        });
        R()->GetAction(command)->trigger();
        SCOPED_TRACE(command);
        ASSERT_TRUE(shown);
        // Without this a list that never filled would leave all widths at 0 and pass both
        // comparisons below.
        ASSERT_TRUE(typed) << "the list never showed the type";
        // The name's text and its picture fit its cell, and the cell lies in sight.
        EXPECT_GE(nameWidth, nameNeed);
        EXPECT_LE(nameWidth, viewWidth);
    }
    g_DialogSeam().SetScripted(true);
    QFile::remove(mime + QStringLiteral("/norvanedraw-test-design.xml"));
}

// Runs each FrameTexts test twice. The name function lets a failure show as /Chinese or /English
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Languages, FrameTexts, ::testing::Values(0, NRV_LANG_ENGLISH),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == NRV_LANG_ENGLISH ? std::string("English") : std::string("Chinese");
                         });

// The English catalogue holds every built-in text under the same id, in English.
TEST(TextCatalogue, EnglishHasEveryBuiltInIdAndNoChinese)
{
    for (auto get : {&g_GetStringTable, &g_GetCommandTextTable}) {
        const NRV_STRING_ENTRY* builtin = nullptr;
        const NRV_STRING_ENTRY* english = nullptr;
        const size_t nb = get(NRV_LANG_BUILTIN, &builtin);
        const size_t ne = get(NRV_LANG_ENGLISH, &english);
        // Two empty tables would compare equal further down, so an empty built-in table has to
        // stop the test here.
        ASSERT_GT(nb, 0u);
        std::set<int> builtinIds, englishIds;
        for (size_t i = 0; i < nb; ++i) builtinIds.insert(builtin[i].nId);
        for (size_t i = 0; i < ne; ++i) {
            englishIds.insert(english[i].nId);
            const QString text = QString::fromUtf8(english[i].pszText);
            EXPECT_FALSE(HasHan(text)) << english[i].nId;
            EXPECT_FALSE(text.trimmed().isEmpty()) << english[i].nId;
        }
        // Equality works both ways: an id without a translation fails, and so does an English text
        // whose id is no longer built in.
        EXPECT_EQ(builtinIds, englishIds);
        // A set drops duplicates, so fewer ids than entries means that an id was repeated.
        EXPECT_EQ(builtinIds.size(), nb) << "an id given twice";
    }
}

TEST(TextCatalogue, ToolTipsTakeTheStringAfterTheLineFeedElseTheBareMenuText)
{
    struct Case {
        int lang;
        int id;
        const char* tip;
    };
    // Covers the ways to a tip: the part after the line feed when the string has one, else the
    // menu text without mnemonic and dots, and an empty tip for the unknown id 99999.
    const Case cases[] = {
        {NRV_LANG_BUILTIN, 32854, "整形"},          // from the string "\n整形"
        {NRV_LANG_BUILTIN, 57601, "打开"},          // "打开(&O)..."
        {NRV_LANG_ENGLISH, 57601, "Open"},          // "&Open..."
        {NRV_LANG_ENGLISH, 57606, "Print Setup"},   // "P&rint Setup..."
        {NRV_LANG_ENGLISH, 33072, "Rotate 45° Counter-Clockwise"},
        {NRV_LANG_BUILTIN, 1, "编辑"},
        {NRV_LANG_BUILTIN, 99999, ""},
    };
    for (const Case& c : cases) {
        // The selected table is shared state that g_LoadToolTipText reads, so it is chosen anew
        // for each case.
        ASSERT_TRUE(g_SelectStringTable(c.lang));
        EXPECT_EQ(Q(g_LoadToolTipText(c.id)), QString::fromUtf8(c.tip)) << c.id;
    }
    // Tests that run later in the same process would otherwise still read the last case's
    // language.
    g_SelectStringTable(NRV_LANG_BUILTIN);
}

// Our own pictures follow the look: the lines take the text colour of a light or dark look.
TEST(TextCatalogue, OwnPicturesTakeTheLooksTextColour)
{
    // Pixmaps need a running application object, and this test has no fixture to start one.
    EnsureApp();
    for (QColor text : {QColor(Qt::black), QColor(Qt::white)}) {
        QPalette pal;
        pal.setColor(QPalette::WindowText, text);
        const QIcon icon = g_LoadCommandIcon(32850, pal);  // select: an outline in the text colour
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(24, 24).toImage();
        int matching = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                // Black has lightness 0 and white 255, so a match means below 40 or above 215. The
                // alpha limit leaves out soft edges and also the transparent background, which
                // would otherwise count as black.
                if (px.alpha() > 200 && qAbs(px.lightness() - text.lightness()) < 40) ++matching;
            }
        EXPECT_GT(matching, 10) << text.name().toStdString();
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    }
    EXPECT_FALSE(g_LoadPaneIcon(249, QPalette()).isNull());
    // An id without a picture gives a null icon, here for 252, while 249 above has one.
    EXPECT_TRUE(g_LoadPaneIcon(252, QPalette()).isNull());
}

}  // namespace

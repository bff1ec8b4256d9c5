// Menu items chosen from the menu bar of the editor started in its default interface (English), as
// a user does: the parameter sheets show their page under its name, the options' shortcut page
// changes a key that then works on the design window and after a restart, and the items named
// for what they open open it.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <functional>

#include "afxmsgbox.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "controls/general_edit.h"
#include "controls/line_type_combo.h"
#include "dialogs/options/config_sheet.h"
#include "dialogs/preview_file_dialog.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/property_sheet.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "panels/link_panels.h"
#include "panes/property_dialog_bar.h"
#include "panes/tab_ctrl_complex.h"
#include "primitives/run_object.h"
#include "records/hotkeys.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

class MenuItems : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        Open();
    }
    void TearDown() override
    {
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_answers.clear();
        g_DialogSeam().m_fileAnswers.clear();
        g_DialogSeam().m_dialogRequests.clear();
        frametest::StartedFrame::TearDown();
    }
    void Open()
    {
        ASSERT_TRUE(Start());
        F()->show();
        F()->activateWindow();
        ProcessEventsFor(20);
        ASSERT_NE(F()->GetActiveEmbView(), nullptr);
    }
    CNrvEmbView* View() const { return F()->GetActiveEmbView(); }

    // The menu bar's item of a command and the top menu it sits in.
    std::pair<QMenu*, QAction*> Item(UINT id) const
    {
        for (QAction* top : F()->menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu) continue;
            QAction* found = nullptr;
            std::function<void(QMenu*)> walk = [&](QMenu* m) {
                for (QAction* a : m->actions()) {
                    if (a->menu()) walk(a->menu());
                    else if (!found && a->data().toUInt() == id) found = a;
                }
            };
            walk(menu);
            if (found) return {menu, found};
        }
        return {nullptr, nullptr};
    }
    // The item chosen as a user does: the menu opens (its items take their state), the item is clicked.
    void Choose(UINT id)
    {
        auto [menu, action] = Item(id);
        ASSERT_NE(action, nullptr) << id;
        emit menu->aboutToShow();
        const bool enabled = action->isEnabled();
        emit menu->aboutToHide();
        ASSERT_TRUE(enabled) << id;
        action->trigger();
        ProcessEventsFor(10);
    }
    // A key pressed on the design window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        F()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F()));
        View()->setFocus();
        QTest::keyClick(View()->viewport(), key, modifiers);
        ProcessEventsFor(10);
    }
    // An embroidery object of n stitches in the given colour.
    void Stitched(int colour, int y)
    {
        CNrvPrimitive* o = modeltest::Append(*View()->GetStyle(), modeltest::Row(12, DESIGN_ORIGIN, DESIGN_ORIGIN + y), 14);
        o->SetColorIndex(colour);
    }
};

}  // namespace

// Tool > Letter, Centre Input and the run parameters, Stitch > Stitch Scheme and Vector > Vector
// Parameters: one tab, named, whose page shows its fields inside the sheet.
TEST_F(MenuItems, ParameterSheetsShowTheirOnePageUnderItsName)
{
    struct Case {
        UINT command;
        const char* tab;
    };
    const Case cases[] = {{32867, "Text"},           {32869, "Centre Input"},   {32871, "Outline Stitch"},
                          {32873, "Outline Stitch"}, {32875, "Outline Stitch"}, {32877, "Outline Stitch"},
                          {32879, "Outline Stitch"}, {33101, "Fill Stitch"},    {33103, "Vector"}};
    g_DialogSeam().SetScripted(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool reached = false;
        OnNextModal([&](QWidget* w) {
            auto* sheet = qobject_cast<CNrvPropertySheet*>(w);
            ASSERT_NE(sheet, nullptr);
            reached = true;
            auto* tabs = sheet->findChild<QTabWidget*>();
            ASSERT_EQ(tabs->count(), 1);
            EXPECT_EQ(tabs->tabText(0), QString::fromUtf8(c.tab));
            QWidget* page = tabs->currentWidget();
            ASSERT_TRUE(page->isVisible());
            // Every field the page shows lies inside the page and the page inside the sheet's window.
            int shown = 0;
            for (QWidget* field : page->findChildren<QWidget*>()) {
                if (!field->isVisibleTo(sheet) || field->parentWidget() != page) continue;
                ++shown;
                EXPECT_TRUE(page->rect().contains(field->geometry())) << field->objectName().toStdString();
            }
            EXPECT_GT(shown, 2);
            EXPECT_TRUE(sheet->rect().contains(QRect(page->mapTo(sheet, QPoint(0, 0)), page->size())));
            if (c.command == 33103) {
                CPropertyVectorDlg* vector = sheet->VectorPage();
                EXPECT_EQ(vector, page);
                for (QWidget* field : {static_cast<QWidget*>(vector->StyleCombo()), static_cast<QWidget*>(vector->WidthEdit()),
                                       vector->findChild<QWidget*>(QStringLiteral("3126")),
                                       vector->findChild<QWidget*>(QStringLiteral("3127"))}) {
                    ASSERT_NE(field, nullptr);
                    EXPECT_TRUE(field->isVisible());
                    EXPECT_FALSE(field->visibleRegion().isEmpty()) << field->objectName().toStdString();
                }
            }
            sheet->reject();
        });
        Choose(c.command);
        EXPECT_TRUE(reached);
    }
}

// Tools > Options in English offers the shortcut page: a key given to Show Vectors there works on
// the design window at once, and again after the program was closed and started anew.
TEST_F(MenuItems, ShortcutChangedInTheOptionsIsUsedAndKept)
{
    constexpr UINT kShowVectors = 33056;
    CString held;
    ASSERT_EQ(F()->m_SysHotKey.FindItemByKey(2 | 4, 'J', held), nullptr);
    // Where the command is listed on the page: its group and row.
    int group = 0, row = -1;
    for (POSITION gp = F()->m_SysHotKey.m_listSorts.GetHeadPosition(); gp && row < 0; ++group) {
        CHotKeySort* sort = F()->m_SysHotKey.m_listSorts.GetNext(gp);
        int r = 0;
        for (POSITION ip = sort->m_listItems.GetHeadPosition(); ip; ++r)
            if (sort->m_listItems.GetNext(ip).nCmdID == (int)kShowVectors) row = r;
    }
    --group;
    ASSERT_GE(row, 0);

    g_DialogSeam().SetScripted(false);
    bool assigned = false;
    OnNextModal([&](QWidget* w) {
        auto* sheet = qobject_cast<CNrvConfigSheet*>(w);
        ASSERT_NE(sheet, nullptr);
        QTabBar* bar = sheet->Tabs()->tabBar();
        int index = -1;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == QStringLiteral("Shortcut Keys")) index = i;
        ASSERT_GE(index, 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QWidget* page = sheet->Tabs()->currentWidget();
        ASSERT_EQ(page->objectName(), QStringLiteral("506"));
        auto* groups = Child<QComboBox>(page, 4661);
        groups->setCurrentIndex(group);
        emit groups->activated(group);
        auto* commands = Child<QListWidget>(page, 4665);
        commands->scrollToItem(commands->item(row));
        QTest::mouseClick(commands->viewport(), Qt::LeftButton, {}, commands->visualItemRect(commands->item(row)).center());
        ASSERT_EQ(commands->currentRow(), row);
        QWidget* edit = Child(page, 4667);
        edit->setFocus();
        QTest::keyPress(edit, Qt::Key_Control);
        QTest::keyPress(edit, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyPress(edit, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(Child(page, 4663)->isEnabled());
        Click(page, 4663);
        assigned = Child<QListWidget>(page, 4666)->count() == 1 &&
                   Child<QListWidget>(page, 4666)->item(0)->text() == QStringLiteral("Ctrl+Shift+J");
        Click(sheet, IDOK);
    });
    Choose(33015);
    ASSERT_TRUE(assigned);
    g_DialogSeam().SetScripted(true);

    CNrvStyle* style = View()->GetStyle();
    const int shown = style->m_bShowVector;
    Key(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(style->m_bShowVector, shown);

    // Closing keeps the key; the next start has it.
    Stop();
    Open();
    style = View()->GetStyle();
    const int again = style->m_bShowVector;
    Key(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(style->m_bShowVector, again);
}

// Show > Stitch Simulation Window opens the simulation window; Stitch > Remove Short Stitches asks
// for the length of the stitches to remove; the Short Stitches effect is a switch.
TEST_F(MenuItems, NamedItemsOpenWhatTheyName)
{
    Stitched(0, 0);
    View()->GetStyle()->CountAllStitches();
    EXPECT_EQ(Item(33089).second->text(), QStringLiteral("Stitch Simulation Window..."));
    EXPECT_EQ(Item(33227).second->text(), QStringLiteral("Remove Short Stitches..."));
    EXPECT_EQ(Item(32938).second->text(), QStringLiteral("Short Stitches"));
    EXPECT_TRUE(Item(32938).second->isCheckable());
    g_DialogSeam().m_dialogRequests.clear();
    Choose(33089);
    Choose(33227);
    ASSERT_EQ(g_DialogSeam().m_dialogRequests.size(), 2u);
    EXPECT_EQ(g_DialogSeam().m_dialogRequests[0].className, "CSimulationDlg");
    EXPECT_EQ(g_DialogSeam().m_dialogRequests[1].className, "CSmallStitchDlg");
}

// Every item that opens a design or a picture shows the open dialog with the preview beside the
// files: the design preview with its counts, or the picture preview without them.
TEST_F(MenuItems, OpenItemsShowThePreviewDialogInTheirMode)
{
    const struct {
        UINT id;
        int imageMode;
    } kItems[] = {
        {57601, 0}, {32842, 0}, {33509, 0}, {33003, 1}, {33599, 1}, {33600, 1}, {33607, 1}, {33608, 1}, {32096, 1},
    };
    g_DialogSeam().SetScripted(false);
    for (const auto& item : kItems) {
        bool acted = false;
        std::string shown = "nothing";
        int mode = -1;
        bool counts = false, preview = false;
        OnNextModal([&](QWidget* w) {
            acted = true;
            if (w) shown = w->metaObject()->className();
            auto* dialog = qobject_cast<CPreviewFileDialog*>(w);
            if (!dialog) return;
            mode = dialog->m_bImageMode;
            preview = dialog->findChild<QWidget*>(QStringLiteral("3011"))->isVisible();
            counts = dialog->m_editColors->isEnabled() && dialog->m_editStitches->isEnabled();
            dialog->reject();
        });
        Choose(item.id);
        for (int i = 0; i < 200 && !acted; ++i) ProcessEventsFor(10);
        EXPECT_EQ(shown, "CPreviewFileDialog") << item.id;
        EXPECT_EQ(mode, item.imageMode) << item.id;
        EXPECT_TRUE(preview) << item.id;
        EXPECT_EQ(counts, item.imageMode == 0) << item.id;
    }
    g_DialogSeam().SetScripted(true);
}

// File > Export Production Package of a two-colour design: the colour-stop list holds the heading
// and one line per palette entry in use, in the code page the palette keeps its texts in, and the
// export ends by saying where the package was written.
TEST_F(MenuItems, ProductionColourStopListHasALinePerPaletteEntryInUse)
{
    CNrvStyle* style = View()->GetStyle();
    // Five stitches in colour 3, the last a colour change to colour 1, then four stitches, the
    // third a jump with a trim code; the links carry none.
    CNrvPrimitive* o = modeltest::Append(*style, {{DESIGN_ORIGIN, DESIGN_ORIGIN},
                                                  {DESIGN_ORIGIN + 500, DESIGN_ORIGIN},
                                                  {DESIGN_ORIGIN + 1000, DESIGN_ORIGIN},
                                                  {DESIGN_ORIGIN + 1500, DESIGN_ORIGIN},
                                                  {DESIGN_ORIGIN + 1500, DESIGN_ORIGIN},
                                                  {DESIGN_ORIGIN + 1500, DESIGN_ORIGIN + 2500},
                                                  {DESIGN_ORIGIN + 1000, DESIGN_ORIGIN + 2500},
                                                  {DESIGN_ORIGIN, DESIGN_ORIGIN + 2500},
                                                  {DESIGN_ORIGIN, DESIGN_ORIGIN + 1250}});
    o->SetColorIndex(2);
    CStitchPosList& list = o->GetStitch()->m_listStitch;
    CStitchPos& change = list.GetAt(list.FindIndex(4));
    change.nFuncCode = 8;
    change.nNeedle = 0;
    CStitchPos& jump = list.GetAt(list.FindIndex(7));
    jump.nStitchKind = 2;
    jump.nAttrCode = 25;
    modeltest::ClearLinkStitches(*style);
    style->CountAllStitches();
    std::snprintf(style->m_Palette[2].Code, sizeof style->m_Palette[2].Code, "%s", "1801");
    std::snprintf(style->m_Palette[2].Brand, sizeof style->m_Palette[2].Brand, "%s", "Velmora");
    // "red" in the code page the palette's texts are kept in
    std::snprintf(style->m_Palette[2].Explain, sizeof style->m_Palette[2].Explain, "%s", "\xBA\xEC");
    std::snprintf(style->m_Palette[0].Code, sizeof style->m_Palette[0].Code, "%s", "1702");
    std::snprintf(style->m_Palette[0].Brand, sizeof style->m_Palette[0].Brand, "%s", "Velmora");
    std::snprintf(style->m_Palette[0].Explain, sizeof style->m_Palette[0].Explain, "%s", "Sky Blue");
    std::snprintf(style->m_Palette[1].Code, sizeof style->m_Palette[1].Code, "%s", "2");
    std::snprintf(style->m_Palette[1].Brand, sizeof style->m_Palette[1].Brand, "%s", "Velmora");
    style->m_Palette[1].Explain[0] = '\0';
    style->m_nUsedColorCount = 3;
    const QString chosen = m_dir.filePath(QStringLiteral("rose.nvd"));
    g_DialogSeam().m_fileAnswers.push_back({TRUE, C(chosen), 1});
    g_DialogSeam().m_shownTexts.clear();
    Choose(33212);
    QFile sheet(m_dir.filePath(QStringLiteral("rose/rose Print.txt")));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_EQ(sheet.readAll().toStdString(),
              "\xCD\xA3\xD6\xB9\xCB\xB3\xD0\xF2:\r\n"  // 停止顺序:
              "# #:\r\n"
              "1.  1702  Velmora  Sky Blue  \r\n"
              "2.  2  Velmora    \r\n"
              "3.  1801  Velmora  \xBA\xEC  \r\n");
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0],
              C(QStringLiteral("The production package was written to the folder %1.")
                    .arg(QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("rose"))))));
}

// The run length of the connection after an object, typed into the property pane's link page, is
// held to the machine's longest stitch as Tools > Machine Format Values sets it, lowered or raised
// again after the page was built.
TEST_F(MenuItems, LinkRunLengthFollowsTheMachinesLongestStitch)
{
    CNrvStyle* style = View()->GetStyle();
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + 3000, DESIGN_ORIGIN));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + 3000, DESIGN_ORIGIN + 3000));
    RECT rc;
    style->InsertObject(&rc, new CNrvPRun(style, pts, RUN_KIND_RUN, 0), 0);
    style->CountAllStitches();
    ASSERT_GT(style->GetStitchCount(), 0);
    Key(Qt::Key_A, Qt::ControlModifier);
    auto* pane = static_cast<CPropertyDialogBar*>(F()->GetPane(523));
    ASSERT_NE(pane, nullptr);
    QTabBar* tabs = pane->ParamStrip()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CPropertyDialogBar::PAGE_LINK).center());
    ProcessEventsFor(10);
    auto* run = pane->LinkPage()->OutLinkPanel()->findChild<CGeneralEdit*>(QStringLiteral("3299"));
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->isVisible());
    ASSERT_TRUE(run->isEnabled());

    // The longest stitch set in the dialog, as a user types it there.
    const auto machine = [&](const QString& longest) {
        g_DialogSeam().SetScripted(false);
        OnNextModal([&](QWidget* w) {
            auto* edit = Child<CGeneralEdit>(w, 4029);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, longest);
            Click(w, IDOK);
        });
        Choose(33022);
        g_DialogSeam().SetScripted(true);
    };
    // A length typed into the pane and entered; what the selected object keeps.
    const auto typed = [&](const QString& length) {
        QTest::mouseClick(run, Qt::LeftButton);
        run->selectAll();
        QTest::keyClicks(run, length);
        QTest::keyClick(run, Qt::Key_Return);
        ProcessEventsFor(20);
        CNrvPrimitive* o = style->GetChainHead();
        CStitchConnectType c;
        o->GetConnectType(c);
        return c.m_LinkAfter.m_dRunLength;
    };

    machine(QStringLiteral("8"));
    EXPECT_EQ(pane->GetCurrentPage(), CPropertyDialogBar::PAGE_LINK);
    EXPECT_TRUE(run->isVisible());
    EXPECT_EQ(style->m_nMachMaxStitch, 800);
    EXPECT_DOUBLE_EQ(typed(QStringLiteral("11")), 8.0);
    machine(QStringLiteral("12.1"));
    EXPECT_EQ(style->m_nMachMaxStitch, 1210);
    EXPECT_DOUBLE_EQ(typed(QStringLiteral("11")), 11.0);
    EXPECT_DOUBLE_EQ(typed(QStringLiteral("13")), 12.1);
}

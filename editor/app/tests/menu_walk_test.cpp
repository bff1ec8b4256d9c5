// Every item of the menu bar and every toolbar button the menus lack, chosen once, as a user might
// go down the menus and along the bars, on designs with and without objects and a selection: the
// program stays up, the design window stays usable, and no command leaves a window open that the
// next one would stumble over.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <cstdio>
#include <ostream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "afxmsgbox.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "view/nrvembview.h"

namespace {

using frametest::ProcessEventsFor;

// The design the walk starts on: empty, with objects none of which is selected, or all selected.
// SelectedAnsweringOk: all selected, and every dialog of the commands is answered with OK and the
// values it was given.
enum class Design { Empty, Unselected, Selected, SelectedAnsweringOk };

std::string DesignName(Design d)
{
    switch (d) {
    case Design::Empty: return "Empty";
    case Design::Unselected: return "Unselected";
    case Design::Selected: return "Selected";
    default: return "SelectedAnsweringOk";
    }
}
void PrintTo(Design d, std::ostream* out) { *out << DesignName(d); }

class MenuWalk : public frametest::StartedFrameT<::testing::TestWithParam<Design>> {
protected:
    void SetUp() override
    {
        frametest::StartedFrameT<::testing::TestWithParam<Design>>::SetUp();
        ASSERT_TRUE(Start());
        F()->show();
        ProcessEventsFor(20);
        ASSERT_NE(F()->GetActiveEmbView(), nullptr);
    }

    // The walk's design: an open curve and a closed one, selected or not, or nothing.
    void FillDesign()
    {
        if (GetParam() == Design::Empty) return;
        CNrvStyle* style = F()->GetActiveEmbView()->GetStyle();
        CList<CTPoint, CTPoint> open;
        for (CTPoint p : {CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN), CTPoint(DESIGN_ORIGIN + 20000, DESIGN_ORIGIN + 5000),
                          CTPoint(DESIGN_ORIGIN + 30000, DESIGN_ORIGIN + 20000)})
            open.AddTail(p);
        style->AddCurveFromPoints(open, 0);
        CList<CTPoint, CTPoint> closed;
        for (CTPoint p : {CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN + 30000), CTPoint(DESIGN_ORIGIN + 25000, DESIGN_ORIGIN + 30000),
                          CTPoint(DESIGN_ORIGIN + 25000, DESIGN_ORIGIN + 45000), CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN + 45000)})
            closed.AddTail(p);
        style->AddCurveFromPoints(closed, 1);
        style->CountAllStitches();
        if (GetParam() == Design::Selected || GetParam() == Design::SelectedAnsweringOk) style->SelectAll();
        else style->DeselectAll();
        F()->GetActiveEmbView()->UpdateDesignStatus();
    }

    struct Item {
        QMenu* top;
        QAction* action;
        UINT id;
    };
    std::vector<Item> Items() const
    {
        std::vector<Item> items;
        for (QAction* top : F()->menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu) continue;
            std::function<void(QMenu*)> walk = [&](QMenu* m) {
                for (QAction* a : m->actions()) {
                    if (a->menu()) walk(a->menu());
                    else if (!a->isSeparator() && a->data().toUInt()) items.push_back({menu, a, a->data().toUInt()});
                }
            };
            walk(menu);
        }
        // Then the toolbar buttons of commands the menus do not carry.
        std::set<UINT> inMenus;
        for (const Item& i : items) inMenus.insert(i.id);
        for (QToolBar* bar : F()->findChildren<QToolBar*>())
            for (QAction* a : bar->actions()) {
                const UINT id = a->data().toUInt();
                if (id && !a->isSeparator() && !qobject_cast<QWidgetAction*>(a) && inMenus.insert(id).second)
                    items.push_back({nullptr, a, id});
            }
        return items;
    }
};

TEST_P(MenuWalk, EveryEnabledItemRunsAndTheProgramStaysUp)
{
    // Commands that end the walk itself: leaving the program, closing the window or every design.
    const std::set<UINT> kEndsTheWalk = {57665, 57602};
    FillDesign();
    // Anything a command opens outside the dialog seam is closed again and named.
    QStringList strays;
    QTimer guard;
    guard.setInterval(50);
    QObject::connect(&guard, &QTimer::timeout, [&strays] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            strays << QString::fromLatin1(popup->metaObject()->className());
            popup->close();
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            strays << QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(" ") + modal->windowTitle();
            modal->close();
        }
    });
    guard.start();
    int ran = 0;
    for (const Item& item : Items()) {
        if (kEndsTheWalk.count(item.id)) continue;
        if (!F()->GetActiveEmbView()) {
            ASSERT_TRUE(R()->TriggerCommand(57600));
            FillDesign();
        }
        // A menu takes its items' state as it opens; a button as the frame's update reaches it.
        if (item.top) emit item.top->aboutToShow();
        else R()->UpdateCommand(item.id);
        const bool enabled = item.action->isEnabled();
        if (item.top) emit item.top->aboutToHide();
        if (!enabled) continue;
        std::fprintf(stderr, "menu walk: %u %s\n", item.id, item.action->text().toUtf8().constData());
        g_DialogSeam().m_answers.clear();
        if (GetParam() == Design::SelectedAnsweringOk) g_DialogSeam().m_answers = {IDOK, IDOK, IDOK, IDOK};
        item.action->trigger();
        ProcessEventsFor(20);
        ++ran;
        // The tool a command chose is put down again, as a user would press Escape.
        if (CNrvEmbView* view = F()->GetActiveEmbView()) view->SelectDefaultTool();
    }
    guard.stop();
    EXPECT_GT(ran, 180);
    std::fprintf(stderr, "menu walk: %d items run; windows closed by the guard: %s\n", ran,
                 strays.join(QStringLiteral(", ")).toUtf8().constData());
}

INSTANTIATE_TEST_SUITE_P(Designs, MenuWalk,
                         ::testing::Values(Design::Empty, Design::Unselected, Design::Selected, Design::SelectedAnsweringOk),
                         [](const ::testing::TestParamInfo<Design>& info) { return DesignName(info.param); });

}  // namespace

// Every item of the menu bar and every toolbar button the menus lack, chosen once, as a user might
// go down the menus and along the bars, on designs with and without objects and a selection; a
// drawing tool a command chooses is tried on the design window with the mouse and keys. The program
// stays up, the design window stays usable, and no command leaves a window open that the next one
// would stumble over. What the walk made is saved and opened again whole.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "afxmsgbox.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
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

    // A drawing tool a command chose, used as a user tries it: four clicks on the design, Enter, two
    // more clicks (a direction line, a second side), Enter again, then Escape.
    void UseTool(CNrvEmbView* view)
    {
        QWidget* target = view->viewport();
        auto px = [view](int x, int y) {
            CClientDC dc(view);
            DRAW_PARA dp;
            view->PrepareDrawPara(&dp, &dc, 1, 0);
            POINT p;
            g_DesignToClient(dp, POINT{DESIGN_ORIGIN + x, DESIGN_ORIGIN + y}, p);
            return QPoint(p.x, p.y);
        };
        auto click = [&](int x, int y) {
            const QPoint p = px(x, y);
            QTest::mouseMove(target, p);
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
        };
        for (auto [x, y] : {std::pair{5000, 5000}, {25000, 6000}, {24000, 20000}, {6000, 19000}}) click(x, y);
        QTest::keyClick(view, Qt::Key_Return);
        click(4000, 12000);
        click(27000, 12000);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Escape);
        ProcessEventsFor(10);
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
    int ran = 0, toolsUsed = 0;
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
        if (CNrvEmbView* view = F()->GetActiveEmbView()) {
            if (view->m_nCurToolId != CNrvEmbView::TOOL_IDLE && view->m_nCurToolId != view->m_nDefaultToolId) {
                UseTool(view);
                ++toolsUsed;
            }
            // The tool is put down again; the design still counts its stitches.
            if ((view = F()->GetActiveEmbView())) {
                view->SelectDefaultTool();
                view->GetStyle()->CountAllStitches();
            }
        }
    }
    guard.stop();
    EXPECT_GT(ran, 180);
    EXPECT_GT(toolsUsed, 20);
    std::fprintf(stderr, "menu walk: %d items run, %d tools used; windows closed by the guard: %s\n", ran, toolsUsed,
                 strays.join(QStringLiteral(", ")).toUtf8().constData());

    // What the walk made is saved, closed and opened again: every object with stitches comes back
    // with them. An object without stitches in the stitch order is dropped on opening, as the
    // design file's reading does, so only those may be missing.
    ASSERT_NE(F()->GetActiveEmbView(), nullptr);
    struct Count {
        int objects = 0, sewn = 0;
        long long stitches = 0;
    };
    const auto count = [](CNrvStyle* style) {
        Count c;
        for (POSITION p = style->m_listObject.GetHeadPosition(); p;) {
            ++c.objects;
            auto* object = dynamic_cast<CNrvPrimitive*>(style->m_listObject.GetNext(p));
            if (object && object->GetStitchCount() > 0) {
                ++c.sewn;
                c.stitches += object->GetStitchCount();
            }
        }
        return c;
    };
    const Count made = count(F()->GetActiveEmbView()->GetStyle());
    const QString path = m_dir.filePath(QStringLiteral("walk.nvd"));
    g_DialogSeam().m_answers.clear();
    g_DialogSeam().m_fileAnswers.clear();
    g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(path), 1});
    ASSERT_TRUE(R()->TriggerCommand(57604));  // Save As
    ASSERT_TRUE(R()->TriggerCommand(57602));  // Close
    // The closed window's design goes once the window is deleted, as the event loop would do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(path), 1});
    ASSERT_TRUE(R()->TriggerCommand(57601));  // Open
    ASSERT_NE(F()->GetActiveEmbView(), nullptr);
    const Count opened = count(F()->GetActiveEmbView()->GetStyle());
    EXPECT_EQ(opened.sewn, made.sewn);
    EXPECT_EQ(opened.stitches, made.stitches);
    std::fprintf(stderr, "menu walk: %d objects, %d with %lld stitches, saved and opened again as %d objects\n",
                 made.objects, made.sewn, made.stitches, opened.objects);
}

INSTANTIATE_TEST_SUITE_P(Designs, MenuWalk,
                         ::testing::Values(Design::Empty, Design::Unselected, Design::Selected, Design::SelectedAnsweringOk),
                         [](const ::testing::TestParamInfo<Design>& info) { return DesignName(info.param); });

}  // namespace

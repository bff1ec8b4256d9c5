/*
 * Presses a tool button with either mouse button and compares the messages that reach a spy view
 * with the commands its action fires. Holding a button runs the bar's timer, which sends 0x465
 * with the button's id and a direction, 1 for right and 0 for left. A short left click fires the
 * command instead, and without a view neither happens.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "panes/stitch_run_bar.h"
#include "panes/tests/pane_test_support.h"

namespace {

using namespace panetest;

struct RunBar {
    SpyView spy{0x465};
    // Declared after the spy, so the bar and its timer are destroyed first.
    CStitchRunBar bar{QStringLiteral("run")};
    int triggered = 0;
    RunBar()
    {
        for (UINT id : {32886u, 32902u}) {
            QAction* a = bar.addAction(QString::number(id));
            a->setData(id);
            // Both actions share one counter, so a command from the wrong button would show too.
            QObject::connect(a, &QAction::triggered, [this] { ++triggered; });
        }
        bar.show();
    }
    QToolButton* B() const { return bar.GetButton(32902); }
};

TEST(RunBar, HoldingTheRightButtonRepeatsForwardsUntilRelease)
{
    RunBar r;
    ASSERT_NE(r.B(), nullptr);
    QTest::mousePress(r.B(), Qt::RightButton);
    EXPECT_TRUE(r.B()->isDown());
    EXPECT_EQ(r.bar.GetTimer()->interval(), 500);
    ASSERT_TRUE(WaitFor([&] { return !r.spy.got.empty(); }, 2000));
    EXPECT_EQ(r.spy.got[0], Message(0x465, 32902, 1));
    EXPECT_EQ(r.bar.GetTimer()->interval(), 100);
    // Three messages take about 500 + 100 + 100 = 700 ms, well inside the limit.
    ASSERT_TRUE(WaitFor([&] { return r.spy.got.size() >= 3; }, 2000));
    EXPECT_TRUE(r.B()->isDown());
    QTest::mouseRelease(r.B(), Qt::RightButton);
    EXPECT_FALSE(r.B()->isDown());
    EXPECT_FALSE(r.bar.GetTimer()->isActive());
    const size_t steps = r.spy.got.size();
    // Spans two 100 ms periods, so a timer still running would add messages.
    QTest::qWait(250);
    EXPECT_EQ(r.spy.got.size(), steps);
    EXPECT_EQ(r.triggered, 0);  // the right button delivers no command
}

TEST(RunBar, AShortLeftClickIsOneCommandAndNoViewIsNothing)
{
    RunBar r;
    QTest::mouseClick(r.B(), Qt::LeftButton);
    EXPECT_EQ(r.triggered, 1);
    EXPECT_FALSE(r.bar.GetTimer()->isActive());
    // Longer than the first 500 ms wait, so a late repeat would be seen.
    QTest::qWait(600);
    EXPECT_TRUE(r.spy.got.empty());

    // A long left press repeats backwards.
    QTest::mousePress(r.B(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !r.spy.got.empty(); }, 2000));
    EXPECT_EQ(r.spy.got[0], Message(0x465, 32902, 0));
    QTest::mouseRelease(r.B(), Qt::LeftButton);

    r.spy.services.view = nullptr;
    r.triggered = 0;
    r.spy.got.clear();
    QTest::mouseClick(r.B(), Qt::LeftButton);
    QTest::mousePress(r.B(), Qt::RightButton);
    EXPECT_FALSE(r.bar.GetTimer()->isActive());
    QTest::qWait(600);
    QTest::mouseRelease(r.B(), Qt::RightButton);
    EXPECT_EQ(r.triggered, 0);
    EXPECT_TRUE(r.spy.got.empty());
}

}  // namespace

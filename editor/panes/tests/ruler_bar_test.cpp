#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "globals/settings.h"
#include "panes/ruler_bar.h"
#include "panes/tests/pane_test_support.h"

namespace {

using panetest::EnsureApp;

// The labels of a ruler with the pixel of each.
std::vector<std::pair<int, double>> Labels(const CHyRulerBar& r)
{
    std::vector<std::pair<int, double>> out;
    for (const CHyRulerBar::Tick& t : r.Ticks())
        if (!t.label.isEmpty()) out.emplace_back(t.pixel, t.label.toDouble());
    return out;
}

TEST(Rulers, InchNumbersEveryTwoInchesAtScaleOneFifth)
{
    EnsureApp();
    const int saved = g_bUseInchSize;
    g_bUseInchSize = 1;
    CHyRulerBar r(true);
    g_bUseInchSize = saved;
    r.resize(800, CHyRulerBar::RULER_SIZE);
    r.SetScale(0.2);
    r.SetPos(60000 * 0.2 - 100);  // the design origin at pixel 100
    EXPECT_EQ(r.TickMultiplier(), 2);
    const auto labels = Labels(r);
    ASSERT_GE(labels.size(), 3u);
    for (const auto& [pixel, value] : labels) {
        EXPECT_EQ(std::fmod(value, 2.0), 0.0) << value;
        // 2 inches are 2 x 25.4 mm x 0.2 / 0.1 pixels.
        EXPECT_NEAR(pixel, 100 + value / 2 * 101.6, 1.0);
    }
    // Every tenth tick is long, one inch apart the medium ones.
    int longTicks = 0;
    for (const CHyRulerBar::Tick& t : r.Ticks()) longTicks += t.length == CHyRulerBar::LONG_TICK;
    EXPECT_GE(longTicks, 7);
}

TEST(Rulers, VerticalNumbersGrowUpwardsAndBadScalesDrawNoTicks)
{
    EnsureApp();
    CHyRulerBar r(false);
    r.resize(CHyRulerBar::RULER_SIZE, 600);
    r.SetScale(1.0);
    r.SetPos(60000 - 300);  // the origin at pixel 300
    const auto labels = Labels(r);
    ASSERT_FALSE(labels.empty());
    bool above = false, below = false;
    for (const auto& [pixel, value] : labels) {
        if (pixel > 300) {
            EXPECT_LT(value, 0) << pixel;
            below = true;
        } else if (pixel < 300) {
            EXPECT_GT(value, 0) << pixel;
            above = true;
        }
    }
    EXPECT_TRUE(above && below);

    // A scale of zero, below zero or not a number gives no ticks (and no endless step search).
    for (double bad : {0.0, -2.0, std::nan(""), (double)INFINITY}) {
        r.SetScale(bad);
        EXPECT_TRUE(r.Ticks().empty());
        r.grab();
    }
    r.SetScale(1e-12);
    EXPECT_GT(r.TickMultiplier(), 1e12);
}

TEST(Rulers, TheMouseMarkLeavesNoTrace)
{
    EnsureApp();
    CHyRulerBar r(true);
    r.resize(400, CHyRulerBar::RULER_SIZE);
    r.SetScale(1.0);
    r.SetMousePos(80);
    const QImage clean = r.grab().toImage();
    r.SetMousePos(50);
    const QImage marked = r.grab().toImage();
    EXPECT_NE(marked, clean);
    r.SetMousePos(80);
    EXPECT_EQ(r.grab().toImage(), clean);
    const QString out = panetest::OutputPath(QStringLiteral("ruler_horizontal.png"));
    if (!out.isEmpty()) marked.save(out);
}

}  // namespace

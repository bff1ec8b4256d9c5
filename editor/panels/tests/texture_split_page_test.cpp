// The texture split page on a temporary pattern library: a pattern chosen through the browser sets
// the tile size and spacings, a damaged pattern file changes nothing.
#include <gtest/gtest.h>

#include <QPushButton>

#include "dialogs/library/tests/library_fixture.h"
#include "panels/pattern_preview.h"
#include "panels/tests/effect_bar_fixture.h"

using namespace effecttest;
using namespace libtest;

TEST(TextureSplitPage, APatternFromTheBrowserSetsTheTileAndRotationIsClamped)
{
    Library lib;
    lib.Write("pattern/wide.pat",
              PatternBytes({{1, {{0, 0}, {12000, 0}, {6000, 8000}}}, {0, {{3000, 4000}, {9000, 4000}}}}));
    SettingGuard setting(1);
    StandInBar bar;
    bar.Create();
    CEffectTexture rec;
    // Outside the edit's range of -180 to 180, so it shows as 180.
    rec.m_nRotation = 270;
    bar.texture->UpdatePara(rec, CEffectTextrueData());
    EXPECT_EQ(Text(bar.texture, 3691), QStringLiteral("180"));
    EXPECT_EQ(Text(bar.texture, 3685), QStringLiteral("6.00"));
    // The buttons 3680 to 3683 stand for the kinds 0 to 3, and a new record has kind 0.
    EXPECT_TRUE(Control<QToolButton>(bar.texture, 3680)->isChecked());

    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("wide")}}};
    bar.texture->m_btnPattern->click();
    EXPECT_EQ(g_DialogSeam().m_dialogRequests.at(0).values.value("m_nLibraryKind").toInt(), 1);
    // The natural width goes to size X and row spacing, the natural height to size Y and column
    // spacing.
    EXPECT_EQ(Text(bar.texture, 3685), QStringLiteral("12.00"));
    EXPECT_EQ(Text(bar.texture, 3687), QStringLiteral("12.00"));
    EXPECT_EQ(Text(bar.texture, 3686), QStringLiteral("8.00"));
    EXPECT_EQ(Text(bar.texture, 3688), QStringLiteral("8.00"));
    EXPECT_EQ(bar.changed, 1);  // the pattern tells the bar at once; the lengths wait
    EXPECT_FALSE(bar.texture->m_pFrame->m_image.isNull());

    // Third button of the group, so the record comes back with kind 2.
    Control<QToolButton>(bar.texture, 3682)->click();
    CEffectTexture got;
    CEffectTextrueData flags;
    bar.texture->GetPara(got, flags);
    EXPECT_EQ(got.m_strPattern, L"wide");
    // 12.00 mm goes back into the record as 1200 hundredths.
    EXPECT_EQ(got.m_nSizeX, 1200);
    EXPECT_EQ(got.m_nColSpacing, 800);
    // The limited value is what comes back, but the check on the flags below shows that limiting
    // it does not count as an edit.
    EXPECT_EQ(got.m_nRotation, 180);
    EXPECT_EQ(got.m_nSplitKind, 2);
    EXPECT_TRUE(flags.m_bPattern && flags.m_bSizeX && flags.m_bSizeY && flags.m_bRowSpacing && flags.m_bColSpacing &&
                flags.m_bSplitKind);
    EXPECT_FALSE(flags.m_bUse || flags.m_bRotation || flags.m_bRowOffset || flags.m_bColOffset);
    // Picking a pattern does not switch the effect on: the box stays clear and m_bUse stays
    // unflagged.
    EXPECT_FALSE(Control<QCheckBox>(bar.texture, 3684)->isChecked());
}

TEST(TextureSplitPage, ADamagedPatternLeavesThePreviewAndTheRecord)
{
    Library lib;
    lib.Write("pattern/good.pat", PatternBytes({{0, {{0, 0}, {4000, 2000}}}}));
    Bytes cut = PatternBytes({{1, {{0, 0}, {12000, 0}, {6000, 8000}}}});
    // Losing the last five bytes makes the reader deliver no line at all.
    cut.resize(cut.size() - 5);
    lib.Write("pattern/cut.pat", cut);
    StandInBar bar;
    bar.Create();
    CEffectTexture rec;
    rec.m_strPattern = L"good";
    bar.texture->UpdatePara(rec, CEffectTextrueData());
    // QImage shares its data only until one side changes, so this copy keeps the old picture even
    // if the frame gets a new one.
    const QImage before = bar.texture->m_pFrame->m_image;
    ASSERT_FALSE(before.isNull());

    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("cut")}}};
    bar.texture->m_btnPattern->click();
    EXPECT_EQ(bar.texture->m_pFrame->m_image, before);
    EXPECT_EQ(bar.changed, 0);
    // The failed pick must not leave the page deaf to later edits.
    EXPECT_TRUE(bar.texture->IsLive());
    CEffectTexture got;
    CEffectTextrueData flags;
    bar.texture->GetPara(got, flags);
    EXPECT_EQ(got.m_strPattern, L"cut");  // the title is kept
    EXPECT_EQ(got.m_nSizeX, 600);
    // The title alone changed, without a flag, so an apply driven by the flags would not write it
    // to the selection.
    EXPECT_FALSE(flags.IsAnySet());

    // Refreshed with the damaged title: still live, the old picture stays.
    bar.texture->UpdatePara(got, CEffectTextrueData());
    // The refresh has to switch reporting back on even though the pattern could not be drawn.
    EXPECT_TRUE(bar.texture->IsLive());
    EXPECT_EQ(bar.texture->m_pFrame->m_image, before);
}

// The sawtooth page: which controls the edge side, kinds and counts offer, the count edits' notice,
// the copy buttons and the ratio limits.
#include <gtest/gtest.h>

#include <QPushButton>

#include "panels/tests/effect_bar_fixture.h"

using namespace effecttest;

namespace {

struct SideCase {
    int edgeSide, typeA, countA, typeB, countB;
    // For each side: ratio edits shown, ratio edits enabled (the first n), random values shown and
    // enabled, count enabled, kind list enabled.
    bool ratiosShown[2];
    int ratiosEnabled[2];
    bool valuesShown[2];
    bool valuesEnabled[2];
    bool countEnabled[2];
    bool kindEnabled[2];
};

bool Shown(QWidget* page, int id) { return Control<QWidget>(page, id)->isVisibleTo(page); }
bool Enabled(QWidget* page, int id) { return Control<QWidget>(page, id)->isEnabled(); }

}  // namespace

TEST(SawtoothPage, EdgeSideKindsAndCountsDecideTheControls)
{
    SettingGuard setting(0);
    StandInBar bar;
    bar.Create();
    const SideCase cases[] = {
        // Side A only: kind 0 with three ratios; side B (kind 2) stays visible but is off.
        {1, 0, 3, 2, 4, {true, false}, {3, 0}, {false, true}, {false, false}, {true, false}, {true, false}},
        // Both sides: random values on A, four ratios on B.
        {0, 1, 5, 0, 4, {false, true}, {0, 4}, {true, false}, {true, false}, {true, true}, {true, true}},
        // Side B only: A (kind 0) shows its ratios, all off; B fully random has no count.
        {2, 0, 5, 2, 3, {true, false}, {0, 0}, {false, true}, {false, true}, {false, false}, {false, true}},
    };
    const int ratioBase[2] = {4481, 4491}, valueBase[2] = {4513, 4516}, countId[2] = {4477, 4480},
              kindId[2] = {4472, 4473};
    for (const SideCase& c : cases) {
        CEffectSawtooth rec;
        rec.m_bUse = 1;
        rec.m_nEdgeSide = (BYTE)c.edgeSide;
        rec.m_nTypeA = (BYTE)c.typeA;
        rec.m_nCountA = c.countA;
        rec.m_nTypeB = (BYTE)c.typeB;
        rec.m_nCountB = c.countB;
        bar.sawtooth->UpdatePara(rec, CEffectSawtoothData());
        const std::string at = "edge " + std::to_string(c.edgeSide) + " kinds " + std::to_string(c.typeA) +
                               std::to_string(c.typeB);
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) {
                EXPECT_EQ(Shown(bar.sawtooth, ratioBase[s] + i), c.ratiosShown[s])
                    << at << " side " << s << " ratio " << i;
                if (c.ratiosShown[s]) {
                    EXPECT_EQ(Enabled(bar.sawtooth, ratioBase[s] + i), i < c.ratiosEnabled[s])
                        << at << " side " << s << " ratio " << i;
                }
            }
            for (int v = 0; v < 3; ++v) {
                EXPECT_EQ(Shown(bar.sawtooth, valueBase[s] + v), c.valuesShown[s]) << at << " side " << s;
                if (c.valuesShown[s]) {
                    EXPECT_EQ(Enabled(bar.sawtooth, valueBase[s] + v), c.valuesEnabled[s]) << at << " side " << s;
                }
            }
            EXPECT_TRUE(Shown(bar.sawtooth, countId[s])) << at;
            EXPECT_EQ(Enabled(bar.sawtooth, countId[s]), c.countEnabled[s]) << at << " side " << s;
            EXPECT_TRUE(Shown(bar.sawtooth, kindId[s])) << at;
            EXPECT_EQ(Enabled(bar.sawtooth, kindId[s]), c.kindEnabled[s]) << at << " side " << s;
        }
    }
    EXPECT_EQ(bar.changed, 0);
}

TEST(SawtoothPage, CountsNotifyAtOnceAndTheCopyButtonsMoveWholeSides)
{
    SettingGuard setting(1);
    StandInBar bar;
    bar.Create();
    CEffectSawtooth rec;
    rec.m_bUse = 1;
    rec.m_nEdgeSide = 0;
    rec.m_nTypeA = 0;
    rec.m_nCountA = 2;
    rec.m_nTypeB = 1;
    rec.m_nCountB = 4;
    rec.m_anRatioA[0] = -150;
    rec.m_nRandomB = 40;
    bar.sawtooth->UpdatePara(rec, CEffectSawtoothData());
    EXPECT_EQ(Text(bar.sawtooth, 4481), QStringLiteral("-0.99"));

    // A typed count tells the bar even while changes wait for Enter, and offers its ratios at once.
    Type(bar.sawtooth, 4477, QStringLiteral("5"));
    EXPECT_EQ(bar.changed, 1);
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) EXPECT_EQ(Enabled(bar.sawtooth, 4481 + i), i < 5) << i;
    // Other edits wait.
    Type(bar.sawtooth, 4482, QStringLiteral("0.5"));
    EXPECT_EQ(bar.changed, 1);
    Type(bar.sawtooth, 4477, QStringLiteral("2"));

    Control<QPushButton>(bar.sawtooth, 4564)->click();  // A和B交换
    CEffectSawtooth got;
    CEffectSawtoothData flags;
    bar.sawtooth->GetPara(got, flags);
    EXPECT_EQ(got.m_nTypeA, 1);
    EXPECT_EQ(got.m_nCountA, 4);
    EXPECT_EQ(got.m_nTypeB, 0);
    EXPECT_EQ(got.m_nCountB, 2);
    EXPECT_EQ(got.m_anRatioB[0], -99);
    EXPECT_EQ(got.m_anRatioB[1], 50);
    EXPECT_EQ(got.m_nRandomA, 40);
    EXPECT_EQ(got.m_nRandomB, rec.m_nRandomA);
    EXPECT_TRUE(flags.m_bTypeA && flags.m_bTypeB && flags.m_bCountA && flags.m_bCountB);
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) EXPECT_TRUE(flags.m_bRatioA[i] && flags.m_bRatioB[i]) << i;
    EXPECT_TRUE(flags.m_bMaxRatioA && flags.m_bRandomB);
    EXPECT_FALSE(flags.m_bUse || flags.m_bEdgeSide || flags.m_bDegree || flags.m_bRange || flags.m_bSpare5 ||
                 flags.m_bSpare12 || flags.m_bFluctuation);
    // The sides show what they now hold.
    EXPECT_EQ(Control<QComboBox>(bar.sawtooth, 4472)->currentIndex(), 1);
    EXPECT_TRUE(Shown(bar.sawtooth, 4513));
    EXPECT_FALSE(Shown(bar.sawtooth, 4481));
    EXPECT_EQ(Text(bar.sawtooth, 4491), QStringLiteral("-0.99"));

    // "A等于B": side A takes side B's values, B stays.
    bar.sawtooth->UpdatePara(rec, CEffectSawtoothData());
    Control<QPushButton>(bar.sawtooth, 4562)->click();
    bar.sawtooth->GetPara(got, flags);
    EXPECT_EQ(got.m_nTypeA, 1);
    EXPECT_EQ(got.m_nCountA, 4);
    EXPECT_EQ(got.m_nRandomA, 40);
    EXPECT_TRUE(flags.m_bTypeA && flags.m_bCountA && flags.m_bRandomA);
    EXPECT_FALSE(flags.m_bTypeB || flags.m_bCountB || flags.m_bRatioB[0]);

    // Off: no copying.
    CEffectSawtooth off = rec;
    off.m_bUse = 0;
    bar.sawtooth->UpdatePara(off, CEffectSawtoothData());
    EXPECT_FALSE(Enabled(bar.sawtooth, 4562));
    Control<QCheckBox>(bar.sawtooth, 4474)->click();
    EXPECT_TRUE(Enabled(bar.sawtooth, 4564));
}

// The underlay page: the controls of each kind, the line count in pairs, the layers' enable rules,
// and an edit reaching two objects as one undo step.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <set>

#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/nrvprimitive.h"
#include "panels/tests/effect_bar_fixture.h"

using namespace effecttest;

namespace {

// Tells whether the control would show if the page did. isVisible would be false for every control
// while the page or a parent of it is hidden.
bool Shown(QWidget* page, int id) { return Control<QWidget>(page, id)->isVisibleTo(page); }

// A fill object of the model that copies itself whole for the undo steps.
class FillObject : public CNrvPrimitive {
public:
    explicit FillObject(CNrvStyle* s) : CNrvPrimitive(s, 10, PRIM_KIND_EMBROIDERY) {}
    void GenerateStitches() override {}
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        // With a null target, or one that points to null, a new object is made; otherwise the
        // object already there is overwritten. The result is returned in each case and also stored
        // through target when there is one.
        CNrvPrimitive* c = target && *target ? *target : new FillObject(GetOwner());
        c->CopyAttributes(this);
        c->CopyStitches(this);
        if (target) *target = c;
        return c;
    }
};

CNrvPrimitive* AddObject(CNrvStyle& s, int spacing)
{
    auto* o = new FillObject(&s);
    s.AddObject(o);
    // Only selected objects are reached by ApplyParametersToSelection in the undo test.
    o->SetSelected(1);
    CStitchEffect e;
    e.m_Underlay.m_Layer[0].m_bUse = 1;
    e.m_Underlay.m_Layer[0].m_nType = 4;
    e.m_Underlay.m_Layer[0].m_nTatamiSpacing = spacing;
    // A spacing of 300 gives a length of 750, one of 350 gives 800. An apply that wrote more than
    // the edited field would make the two objects alike and be noticed.
    e.m_Underlay.m_Layer[0].m_nZigzagLength = 450 + spacing;  // every object its own other values
    o->SetEffect(e);
    return o;
}

// The whole effect as bytes, for comparing two states in one step. A spacing of 0 or more replaces
// the first layer's tatami spacing in the copy, so that one field can be left out of the
// comparison; -1 compares the object as it is.
std::vector<BYTE> EffectBytes(CNrvPrimitive* o, int spacing = -1)
{
    CStitchEffect e;
    o->GetEffect(e);
    if (spacing >= 0) e.m_Underlay.m_Layer[0].m_nTatamiSpacing = spacing;
    return RecordBytes(e);
}

}  // namespace

TEST(UnderlayPage, EachKindShowsItsOwnValues)
{
    StandInBar bar;
    bar.Create();
    // kind -> the first layer's value edits shown, the "mm" labels shown, the return buttons shown.
    struct KindCase {
        int kind;
        std::set<int> edits;
        std::set<int> units;
        bool returns;
    };
    // Edits and units do not always match in number: kind 5 has two edits but one "mm" label,
    // because 4725 holds a count of lines.
    const KindCase cases[] = {
        {0, {4713, 4726, 4714, 4715}, {4751, 4754, 4752, 4753}, false},
        {1, {4716, 4717}, {4751, 4754}, false},
        {2, {4718, 4720}, {4751, 4754}, false},
        {3, {4721}, {4751}, false},
        {4, {4722, 4723, 4727}, {4751, 4754}, true},
        {5, {4724, 4725}, {4751}, false},
    };
    // Every edit named in the cases, so each kind is also checked for hiding the edits of the
    // other five.
    const int valueEdits[] = {4713, 4726, 4714, 4715, 4716, 4717, 4718, 4720, 4721, 4722, 4723, 4727, 4724, 4725};
    for (const KindCase& c : cases) {
        // Setting the index from code does not emit activated, which stands for the user's choice.
        // Emitting it leaves the box's own index alone, so the page has to go by the number passed
        // along.
        emit Control<QComboBox>(bar.underlay, 4708)->activated(c.kind);
        for (int id : valueEdits) EXPECT_EQ(Shown(bar.underlay, id), c.edits.count(id) == 1) << c.kind << " " << id;
        for (int id : {4751, 4754, 4752, 4753}) EXPECT_EQ(Shown(bar.underlay, id), c.units.count(id) == 1) << c.kind << " " << id;
        for (int id : {4702, 4703, 4704}) EXPECT_EQ(Shown(bar.underlay, id), c.returns) << c.kind;
        for (int id : {4710, 4711, 4712}) EXPECT_TRUE(Shown(bar.underlay, id));
    }
    CEffectUnderlay got;
    CEffectUnderlayData flags;
    bar.underlay->GetPara(got, flags);
    // The loop ended with kind 5, and the page keeps the last choice.
    EXPECT_EQ(got.m_Layer[0].m_nType, 5);
    EXPECT_TRUE(flags.m_Layer[0].m_bType);
    // The untouched second layer has its own default angle, so reading both from one layer would
    // fail here.
    EXPECT_EQ(got.m_Layer[1].m_nTatamiAngle, 135);
    EXPECT_EQ(got.m_Layer[0].m_nTatamiAngle, 90);
}

TEST(UnderlayPage, LineCountsGoInPairsAndTheFirstLayerRulesTheSecond)
{
    SettingGuard setting(1);
    StandInBar bar;
    bar.Create();
    CEffectUnderlay rec;
    rec.m_Layer[0].m_bUse = rec.m_Layer[1].m_bUse = 1;
    // Kind 5 is the one that shows the line count 4725, where the keys are sent.
    rec.m_Layer[0].m_nType = 5;
    bar.underlay->UpdatePara(rec, CEffectUnderlayData());
    // Typed and expected text. An odd count goes up to the next even one, 5 to 6 and 1 to 2, but
    // 21 comes down to 20; the even 8 stays.
    const std::pair<const char*, const char*> counts[] = {{"5", "6"}, {"21", "20"}, {"1", "2"}, {"8", "8"}};
    for (const auto& c : counts) {
        // Without this the new digits would join the count left by the case before.
        Edit(bar.underlay, 4725)->clear();
        // Keys arrive one at a time, so for 21 the edit holds 2 first, and correcting that must
        // not spoil the second digit.
        QTest::keyClicks(Edit(bar.underlay, 4725), QString::fromLatin1(c.first));
        EXPECT_EQ(Text(bar.underlay, 4725), QString::fromLatin1(c.second)) << c.first;
    }
    // Also while the page is refreshed.
    rec.m_Layer[1].m_nReturnCount = 7;
    bar.underlay->UpdatePara(rec, CEffectUnderlayData());
    EXPECT_EQ(Text(bar.underlay, 4774), QStringLiteral("8"));
    // Neither the typed counts nor the one corrected on loading were reported to the bar.
    EXPECT_EQ(bar.changed, 0);

    // Lengths wait for Enter; the return style too; a kind tells the bar at once.
    Type(bar.underlay, 4724, QStringLiteral("3"));
    EXPECT_EQ(bar.changed, 0);
    Control<QToolButton>(bar.underlay, 4706)->click();
    EXPECT_EQ(bar.changed, 0);
    emit Control<QComboBox>(bar.underlay, 4709)->activated(2);
    EXPECT_EQ(bar.changed, 1);

    Control<QCheckBox>(bar.underlay, 4700)->click();  // first layer off
    EXPECT_EQ(bar.changed, 2);
    // First-layer controls that go grey with their switch, whichever kind is showing.
    for (int id : {4708, 4710, 4718, 4720, 4726, 4730, 4742, 4751, 4754})
        EXPECT_FALSE(Control<QWidget>(bar.underlay, id)->isEnabled()) << id;
    // These stay usable while the layer is off, so disabling all of the layer's controls at once
    // would fail here.
    for (int id : {4727, 4743, 4702, 4703, 4704}) EXPECT_TRUE(Control<QWidget>(bar.underlay, id)->isEnabled()) << id;
    // The second layer depends on the first: with that off, its box loses its tick and cannot be
    // ticked.
    auto* second = Control<QCheckBox>(bar.underlay, 4701);
    EXPECT_FALSE(second->isChecked());
    EXPECT_FALSE(second->isEnabled());
    for (int id : {4709, 4760, 4775, 4780, 4755}) EXPECT_FALSE(Control<QWidget>(bar.underlay, id)->isEnabled()) << id;
    CEffectUnderlay got;
    CEffectUnderlayData flags;
    bar.underlay->GetPara(got, flags);
    EXPECT_EQ(got.m_Layer[0].m_bUse, 0);
    EXPECT_EQ(got.m_Layer[1].m_bUse, 0);
    EXPECT_TRUE(flags.m_Layer[0].m_bUse);
    // The second layer went off only as a result of the first, so its value reads 0 but its flag
    // stays clear; only the switch that was clicked is flagged.
    EXPECT_FALSE(flags.m_Layer[1].m_bUse);
    // Set by the click on 4706 above: the choice was not reported then, but it is stored and
    // flagged for the next read.
    EXPECT_EQ(got.m_Layer[1].m_nTatamiReturn, 1);
    EXPECT_TRUE(flags.m_Layer[1].m_bTatamiReturn);
    // The 3 typed into 4724 is 3.00 mm, stored as 300 although Enter was never pressed.
    EXPECT_EQ(got.m_Layer[0].m_nReturnLength, 300);

    // On again: the second layer shows off and can be switched on.
    Control<QCheckBox>(bar.underlay, 4700)->click();
    EXPECT_TRUE(second->isEnabled());
    // The record had this layer on at the start, but switching the first one back does not bring
    // that state back.
    EXPECT_FALSE(second->isChecked());
    EXPECT_TRUE(Control<QWidget>(bar.underlay, 4710)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(bar.underlay, 4760)->isEnabled());
    second->click();
    EXPECT_TRUE(Control<QWidget>(bar.underlay, 4760)->isEnabled());
}

TEST(UnderlayPage, AnEditReachesTwoObjectsAsOneUndoStep)
{
    // With 0 here a typed length is reported at once, as the count after Type shows; with 1 in the
    // test above the same kind of typing left the count at 0.
    SettingGuard setting(0);
    StandInBar bar;
    bar.Create();
    CNrvStyle style;
    CNrvPrimitive* a = AddObject(style, 300);
    CNrvPrimitive* b = AddObject(style, 350);
    const std::vector<BYTE> beforeA = EffectBytes(a), beforeB = EffectBytes(b);
    // Plays the program's part when the bar asks to apply. All flag sets are cleared first, so
    // only what the page flags in the underlay can reach the objects; the other records are there
    // to fill the argument list.
    bar.onApply = [&] {
        CStitchSheetData pages;
        CStitchOutlineData outlineFlags;
        CStitchOutlineType outline;
        CStitchFillData fillFlags;
        CStitchFillType fill;
        CStitchEffectData effectFlags;
        CStitchEffect effect;
        CStitchConnectData connectFlags;
        CStitchConnectType connect;
        CVectorParaData vectorFlags;
        CVectorPara vector;
        CImageParaData imageFlags;
        CImagePara image;
        CLetterParaData letterFlags;
        CLetterPara letter;
        outlineFlags.SetAll(0);
        fillFlags.SetAll(0);
        effectFlags.SetAll(0);
        connectFlags.SetAll(0);
        vectorFlags.SetAll(0);
        imageFlags.SetAll(0);
        letterFlags.SetAll(0);
        bar.underlay->GetPara(effect.m_Underlay, effectFlags.m_Underlay);
        style.ApplyParametersToSelection(nullptr, pages, outlineFlags, outline, fillFlags, fill, effectFlags, effect,
                                         connectFlags, connect, vectorFlags, vector, imageFlags, image, letterFlags,
                                         letter);
    };

    // The selection differs in the spacing and the zigzag length: both show empty.
    CStitchEffect ea;
    a->GetEffect(ea);
    // The loaded record is that of object a, with spacing 300, but a cleared load flag marks a
    // value that differs within the selection, and the edit stays empty instead of showing it.
    CEffectUnderlayData load;
    load.m_Layer[0].m_bTatamiSpacing = 0;
    load.m_Layer[0].m_bZigzagLength = 0;
    bar.underlay->UpdatePara(ea.m_Underlay, load);
    EXPECT_TRUE(Text(bar.underlay, 4722).isEmpty());
    const int steps = (int)style.m_listUndo.GetCount();
    Type(bar.underlay, 4722, QStringLiteral("2.50"));
    EXPECT_EQ(bar.changed, 1);
    QTest::keyClick(Edit(bar.underlay, 4722), Qt::Key_Return);
    // Lets anything the Enter key left in the event queue run before the count of applies is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.applied, 1);
    // One step for the whole selection, not one for each object.
    EXPECT_EQ((int)style.m_listUndo.GetCount(), steps + 1);
    for (CNrvPrimitive* o : {a, b}) {
        CStitchEffect e;
        o->GetEffect(e);
        EXPECT_EQ(e.m_Underlay.m_Layer[0].m_nTatamiSpacing, 250);
    }
    // With the old spacing put back into the copy, all bytes must match the state before. This
    // proves that the zigzag lengths, 750 and 800, stayed apart although the page was loaded from
    // object a.
    EXPECT_EQ(EffectBytes(a, 300), beforeA);
    EXPECT_EQ(EffectBytes(b, 350), beforeB);
    RECT rc;
    // A single undo has to restore both objects.
    style.Undo(rc);
    EXPECT_EQ(EffectBytes(a), beforeA);
    EXPECT_EQ(EffectBytes(b), beforeB);
}

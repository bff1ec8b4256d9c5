// The effect pages under a stand-in bar: every page's record through the window, blanks by the load
// flags, silence while refreshed, and the small pages' own rules.
#include <gtest/gtest.h>

#include <QTest>

#include "panels/tests/effect_bar_fixture.h"

using namespace effecttest;

namespace {

// Refreshes the page with every flag 1 and then with every flag 0: neither is an edit, and the page
// returns the record it was given; the caller's unedited fields (the same in shown and passed) are
// left alone.
template <class Page, class Rec, class Flags>
void RoundTrip(StandInBar& bar, Page* page, const Rec& shown, const Rec& passed, bool tableAlwaysShown = false)
{
    // The same checks run for nine pages, so the class name goes into each message to tell which
    // one failed.
    const char* name = page->metaObject()->className();
    bar.changed = 0;
    page->UpdatePara(shown, AllFlags<Flags>(1));
    EXPECT_EQ(bar.changed, 0) << name;
    // Starts from the passed record and from flags all set, so a field or flag that GetPara
    // forgets to write shows up as a difference wherever the two records differ.
    Rec got = passed;
    Flags flags = AllFlags<Flags>(1);
    page->GetPara(got, flags);
    EXPECT_FALSE(flags.IsAnySet()) << name;
    EXPECT_EQ(RecordBytes(got), RecordBytes(shown)) << name;

    // The second round clears the load flags: the controls go blank, yet the held values must
    // still come back whole, since a blank means differing objects and not an empty value.
    page->UpdatePara(shown, AllFlags<Flags>(0));
    EXPECT_EQ(bar.changed, 0) << name;
    // With tableAlwaysShown, edits from id 3565 up are left out. The short stitch page needs this
    // because its percent table keeps its numbers whatever the flags say. The word template is
    // required since the page's type depends on a template parameter.
    for (CGeneralEdit* e : page->template findChildren<CGeneralEdit*>())
        if (!tableAlwaysShown || e->objectName().toInt() < 3565) {
            EXPECT_TRUE(e->text().isEmpty()) << name << e->objectName().toStdString();
        }
    for (QToolButton* b : page->template findChildren<QToolButton*>()) EXPECT_FALSE(b->isChecked()) << name;
    // An index of -1 is a combo with no row chosen, the counterpart of an empty edit.
    for (QComboBox* c : page->template findChildren<QComboBox*>()) EXPECT_EQ(c->currentIndex(), -1) << name;
    for (QCheckBox* c : page->template findChildren<QCheckBox*>()) EXPECT_EQ(c->checkState(), Qt::Unchecked) << name;
    got = passed;
    flags = AllFlags<Flags>(1);
    page->GetPara(got, flags);
    EXPECT_FALSE(flags.IsAnySet()) << name;
    EXPECT_EQ(RecordBytes(got), RecordBytes(shown)) << name;
}

}  // namespace

// Each record uses values its page can show unchanged. A value outside a page's limits would be
// pulled to the limit at the refresh, as the jump tests below show, and the bytes would no longer
// match.
TEST(EffectPages, EveryPageReturnsItsRecordAndBlanksByTheLoadFlags)
{
    StandInBar bar;
    bar.Create();
    // Giving the default records and building the windows must not count as an edit either.
    EXPECT_EQ(bar.changed, 0);
    EXPECT_EQ(bar.jump->TemplateId(), 406);
    EXPECT_EQ(bar.underlay->TemplateId(), 411);
    EXPECT_EQ(bar.second->tabText(4), QStringLiteral("柔性分割"));

    CEffectJump jump;
    jump.m_bUse = 0;
    jump.m_nMeasure = 1;
    jump.m_nMaxStitch = 1000;
    jump.m_nJumpLength = 550;
    RoundTrip<CEffectJumpDlg, CEffectJump, CEffectJumpData>(bar, bar.jump, jump, CEffectJump());

    CEffectCompensate comp;
    comp.m_bUse = 1;
    comp.m_nSide = 2;
    // A negative amount, to show that the sign survives the way through the edit.
    comp.m_nAmount = -125;
    RoundTrip<CEffectCompensateDlg, CEffectCompensate, CEffectCompensateData>(bar, bar.compensate, comp,
                                                                              CEffectCompensate());

    CEffectShort shorts;
    shorts.m_bUse = 0;
    shorts.m_nShortType = 0;
    shorts.m_nThreshold = 33;
    shorts.m_nMaxCount = 3;
    // Gives 50, 53, 56 and so on, so each entry is different and two swapped ones would show in
    // the bytes.
    for (int i = 0; i < SHORT_PERCENT_COUNT; ++i) shorts.m_anPercent[i] = 50 + 3 * i;
    RoundTrip<CEffectShortDlg, CEffectShort, CEffectShortData>(bar, bar.shorts, shorts, CEffectShort(), true);
    {
        // The switch is not stored with the record.
        CEffectShort got;
        CEffectShortData flags;
        // The byte comparison cannot see the switch, so it is read from the page, which still
        // holds the 0 of the last refresh.
        bar.shorts->GetPara(got, flags);
        EXPECT_EQ(got.m_bUse, 0);
    }

    CEffectDegrade degrade;
    degrade.m_bUse = 1;
    degrade.m_nStyle = 6;
    degrade.m_nMaxSpacing = 350;
    degrade.m_nMinSpacing = 25;
    RoundTrip<CEffectDegradeDlg, CEffectDegrade, CEffectDegradeData>(bar, bar.degrade, degrade, CEffectDegrade());

    CEffectDefSplit split;
    split.m_bUse = split.m_bAlternate = 1;
    RoundTrip<CEffectDefSplitDlg, CEffectDefSplit, CEffectDefSplitData>(bar, bar.defSplit, split, CEffectDefSplit());

    CEffectSmartAngle corner;
    corner.m_bMitre = 1;
    corner.m_nMitreAngle = 60;
    corner.m_nMitreOverlap = 120;
    corner.m_bCap = 1;
    corner.m_nCapAngle = 30;
    corner.m_nCapRows = 3;
    corner.m_nCapMaxLength = 85;
    corner.m_nMaxAngle = 100;
    corner.m_nMaxExtension = 150;
    RoundTrip<CEffectSmartAngleDlg, CEffectSmartAngle, CEffectSmartAngleData>(bar, bar.smartAngle, corner,
                                                                              CEffectSmartAngle());

    CEffectSawtooth saw;
    saw.m_bUse = 1;
    saw.m_nEdgeSide = 0;
    // Degree, range and fluctuation have no control and are not copied into the passed record, so
    // they can only come back if the page carries them.
    saw.m_nDegree = 7;
    saw.m_nRange = 450;
    saw.m_nSpare5 = 1234;
    saw.m_nTypeA = 0;
    saw.m_nTypeB = 1;
    saw.m_nCountA = 4;
    saw.m_nCountB = 6;
    // Side A gets -50 to 40 and side B 0 to 180, so exchanged sides would be noticed. All ten
    // ratios are filled although the counts are 4 and 6, which checks that the ratios past the
    // count come back too.
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) saw.m_anRatioA[i] = -50 + 10 * i, saw.m_anRatioB[i] = 20 * i;
    saw.m_nSpare12 = 4321;
    saw.m_nMaxRatioA = 120, saw.m_nMinRatioA = -40, saw.m_nRandomA = 35;
    saw.m_nMaxRatioB = 200, saw.m_nMinRatioB = -10, saw.m_nRandomB = 50;
    saw.m_nFluctuation = 77;
    CEffectSawtooth sawPassed;
    // The page does not write the two spare fields, so the caller's record must already hold them
    // for the bytes to match.
    sawPassed.m_nSpare5 = saw.m_nSpare5;
    sawPassed.m_nSpare12 = saw.m_nSpare12;
    RoundTrip<CEffectSawtoothDlg, CEffectSawtooth, CEffectSawtoothData>(bar, bar.sawtooth, saw, sawPassed);

    CEffectTexture texture;
    texture.m_bUse = 1;
    texture.m_nSplitKind = 2;
    texture.m_nSizeX = 700, texture.m_nSizeY = 800, texture.m_nRowSpacing = 900, texture.m_nColSpacing = 1000;
    texture.m_nRowOffset = 11, texture.m_nColOffset = 22;
    texture.m_nRotation = -45;
    // A title that is meant to match nothing in the library: the page must return it rather than
    // drop it.
    texture.m_strPattern = L"no-such-pattern";
    CEffectTexture texturePassed;
    // Row and column offset are fields the page leaves to the caller, so they are given the same
    // values in both records.
    texturePassed.m_nRowOffset = 11, texturePassed.m_nColOffset = 22;
    RoundTrip<CEffectTextureDlg, CEffectTexture, CEffectTextrueData>(bar, bar.texture, texture, texturePassed);

    CEffectUnderlay under;
    CEffectUnderlay underPassed;
    // Some values depend on the layer so that mixed-up layers show: layer 0 has type 4, return 2
    // and angle 45, layer 1 has type 5, return 1 and angle 120.
    for (int l = 0; l < UNDERLAY_LAYER_COUNT; ++l) {
        CEffectUnderlayLayer& r = under.m_Layer[l];
        r.m_bUse = 1;
        r.m_nType = 4 + l;
        r.m_nEdgeDist1 = 10 + l, r.m_nEdgeDist2 = -20, r.m_nEdgeDist3 = 30;
        r.m_nRunLength = 300, r.m_nRunStartOffset = 50, r.m_nRunEndOffset = 60;
        r.m_nZigzagSpacing = 250, r.m_nZigzagLength = 400, r.m_nSpare11 = 91;
        r.m_nDZigzagSpacing = 280, r.m_nDZigzagLength = 900, r.m_nRunMinLength = 90;
        r.m_nCenterRunLength = 230, r.m_nTatamiReturn = 2 - l, r.m_nSpare17 = 81;
        r.m_nTatamiLength = 450, r.m_nTatamiSpacing = 320, r.m_nTatamiAngle = 45 + 75 * l;
        r.m_nReturnCount = 6 + 2 * l, r.m_nReturnLength = 250;
        r.m_nSpare23 = 101, r.m_nSpare24 = 301, r.m_nSpare25 = 31;
        CEffectUnderlayLayer& p = underPassed.m_Layer[l];
        // The spare fields are the caller's, as with the sawtooth record.
        p.m_nSpare11 = 91, p.m_nSpare17 = 81, p.m_nSpare23 = 101, p.m_nSpare24 = 301, p.m_nSpare25 = 31;
    }
    RoundTrip<CEffectUnderlayDlg, CEffectUnderlay, CEffectUnderlayData>(bar, bar.underlay, under, underPassed);

    // Pictures of the pages as the default records show them.
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    // Without the output directory in the environment the test ends here, with all round trips
    // already checked.
    if (out.isEmpty()) return;
    const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
    QDir().mkpath(dir);
    bar.jump->UpdatePara(CEffectJump(), CEffectJumpData());
    bar.compensate->UpdatePara(CEffectCompensate(), CEffectCompensateData());
    bar.shorts->UpdatePara(CEffectShort(), CEffectShortData());
    bar.degrade->UpdatePara(CEffectDegrade(), CEffectDegradeData());
    bar.defSplit->UpdatePara(CEffectDefSplit(), CEffectDefSplitData());
    bar.smartAngle->UpdatePara(CEffectSmartAngle(), CEffectSmartAngleData());
    bar.sawtooth->UpdatePara(CEffectSawtooth(), CEffectSawtoothData());
    bar.texture->UpdatePara(CEffectTexture(), CEffectTextrueData());
    // The underlay page is pictured with the filled record from above, unlike the other pages.
    bar.underlay->UpdatePara(under, CEffectUnderlayData());
    bar.resize(360, 1500);
    bar.show();
    for (CEffectPage* page : bar.Pages()) {
        // indexOf gives -1 for a page that is not in the first tab control, so the page belongs to
        // the second. The page is made current and events are processed before the grab, so that
        // it is laid out when pictured.
        QTabWidget* tabs = bar.first->indexOf(page) >= 0 ? bar.first : bar.second;
        tabs->setCurrentWidget(page);
        QCoreApplication::processEvents();
        const QString name = QString::fromLatin1(page->metaObject()->className());
        EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/effect_%1.png").arg(name))) << name.toStdString();
    }
}

TEST(EffectPages, JumpLimitsFollowTheMachineAndEnterIsTheBars)
{
    SettingGuard setting(1);
    StandInBar bar;
    bar.Create();
    CEffectJump longer;
    // Lengths here count hundredths of a millimetre. 1500 is 15 mm and is cut to the limit of
    // 12.1, while 5 is 0.05 mm and comes up as 0.1.
    longer.m_nMaxStitch = 1500;
    longer.m_nJumpLength = 5;
    bar.jump->UpdatePara(longer, CEffectJumpData());
    EXPECT_EQ(Text(bar.jump, 3539), QStringLiteral("12.1"));
    EXPECT_EQ(Text(bar.jump, 3541), QStringLiteral("0.1"));
    {
        CEffectJump got;
        CEffectJumpData flags;
        bar.jump->GetPara(got, flags);
        // The page returns the limited value, so the clear flag is what keeps it from counting as
        // an edit.
        EXPECT_EQ(got.m_nMaxStitch, 1210);
        EXPECT_EQ(flags.m_bMaxStitch, 0);  // untouched, the objects keep their own
    }

    // A machine that allows longer stitches and jumps.
    bar.jump->m_nMaxStitchLimit = 2000;
    bar.jump->m_nMaxJumpLimit = 1000;
    // Refreshed after the new limits are set, so that the page works with them; under the earlier
    // limit the 15 typed next would be above 12.1.
    bar.jump->UpdatePara(CEffectJump(), CEffectJumpData());
    Type(bar.jump, 3539, QStringLiteral("15"));
    Type(bar.jump, 3541, QStringLiteral("9.5"));
    EXPECT_EQ(bar.changed, 0);  // typing waits for Enter
    // Setting the edit to its own value rewrites the typed 15 with one decimal, which shows that
    // the number was accepted and not cut.
    Edit(bar.jump, 3539)->SetValue(Edit(bar.jump, 3539)->GetValue());
    EXPECT_EQ(Text(bar.jump, 3539), QStringLiteral("15.0"));
    CEffectJump got;
    CEffectJumpData flags;
    bar.jump->GetPara(got, flags);
    EXPECT_EQ(got.m_nMaxStitch, 1500);
    EXPECT_EQ(got.m_nJumpLength, 950);
    EXPECT_TRUE(flags.m_bMaxStitch && flags.m_bJumpLength);
    // Only the two typed fields may be flagged; the switch and the measure were not touched.
    EXPECT_FALSE(flags.m_bUse || flags.m_bMeasure);

    // A picture button tells the bar at once; the buttons act as one group.
    Control<QToolButton>(bar.jump, 3538)->click();
    // The count is exactly 1 because the typing before the click added nothing.
    EXPECT_EQ(bar.changed, 1);
    EXPECT_FALSE(Control<QToolButton>(bar.jump, 3537)->isChecked());
    bar.jump->GetPara(got, flags);
    EXPECT_EQ(got.m_nMeasure, 1);

    // Enter goes to the bar through the event queue and stops at the page.
    int returns = 0;
    QObject::connect(Edit(bar.jump, 3541), &QLineEdit::returnPressed, [&returns] { ++returns; });
    QTest::keyClick(Edit(bar.jump, 3541), Qt::Key_Return);
    EXPECT_EQ(bar.applied, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.applied, 1);
    EXPECT_EQ(returns, 0);
}

// The jump length is held to the machine's jump limit, not its stitch limit, whichever is larger.
TEST(EffectPages, JumpLengthIsBoundedByTheJumpLimit)
{
    SettingGuard setting(1);
    StandInBar bar;
    bar.Create();
    struct Case {
        int stitchLimit, jumpLimit, jump;
        const char* shown;
        int held;
    } cases[] = {
        {1210, 700, 900, "7.0", 700},     // the factory limits: 9 mm is refused above 7
        {1210, 700, 650, "6.5", 650},
        {2000, 1000, 1500, "10.0", 1000},
        {1210, 1500, 1400, "14.0", 1400},  // a jump limit above the stitch limit
    };
    // One bar serves all cases, so each sets both limits before its refresh. In the third, 1500
    // exceeds the jump limit 1000 but not the stitch limit 2000, and 1000 must come back. In the
    // fourth, 1400 is above the stitch limit 1210 but passes because the jump limit is 1500.
    for (const Case& c : cases) {
        // Adds the jump length to a failure message, which tells the four cases apart.
        SCOPED_TRACE(c.jump);
        bar.jump->m_nMaxStitchLimit = c.stitchLimit;
        bar.jump->m_nMaxJumpLimit = c.jumpLimit;
        CEffectJump record;
        record.m_nJumpLength = c.jump;
        bar.jump->UpdatePara(record, CEffectJumpData());
        EXPECT_EQ(Text(bar.jump, 3541), QString::fromLatin1(c.shown));
        CEffectJump got;
        CEffectJumpData flags;
        bar.jump->GetPara(got, flags);
        EXPECT_EQ(got.m_nJumpLength, c.held);
    }
}

TEST(EffectPages, CompensationShortStitchesAndGradient)
{
    SettingGuard setting(0);
    StandInBar bar;
    bar.Create();

    CEffectCompensate comp;
    // -250 would read -2.50 but is held to -2.00, and GetPara below returns -200 without flagging
    // the amount.
    comp.m_nAmount = -250;
    bar.compensate->UpdatePara(comp, CEffectCompensateData());
    EXPECT_EQ(Text(bar.compensate, 3604), QStringLiteral("-2.00"));
    // Emitted by hand because a row set by code does not raise this signal. The combo's own row
    // does not move, so the page must take the side from the signal's argument.
    emit Control<QComboBox>(bar.compensate, 3603)->activated(1);
    EXPECT_EQ(bar.changed, 1);
    CEffectCompensate gotComp;
    CEffectCompensateData compFlags;
    bar.compensate->GetPara(gotComp, compFlags);
    EXPECT_EQ(gotComp.m_nAmount, -200);
    EXPECT_EQ(gotComp.m_nSide, 1);
    EXPECT_TRUE(compFlags.m_bSide);
    EXPECT_FALSE(compFlags.m_bAmount || compFlags.m_bUse);

    CEffectShort shorts;
    // Values outside the limits on purpose: the threshold 10 comes up as 20 and the percentage 99
    // as 95. A count of 3 is shown in row 2, one below the number.
    shorts.m_nThreshold = 10;
    shorts.m_anPercent[0] = 99;
    shorts.m_nMaxCount = 3;
    bar.shorts->UpdatePara(shorts, CEffectShortData());
    EXPECT_EQ(Text(bar.shorts, 3564), QStringLiteral("20"));
    EXPECT_EQ(Text(bar.shorts, 3565), QStringLiteral("95"));
    EXPECT_EQ(Control<QComboBox>(bar.shorts, 3563)->currentIndex(), 2);
    bar.changed = 0;
    // The percent edits start at 3565, so 3577 is entry 12, the one checked below. Replacing the
    // text must give a single notice.
    Type(bar.shorts, 3577, QStringLiteral("66"));
    EXPECT_EQ(bar.changed, 1);
    // Row 4 stands for a count of 5.
    emit Control<QComboBox>(bar.shorts, 3563)->activated(4);
    CEffectShort gotShort;
    CEffectShortData shortFlags;
    bar.shorts->GetPara(gotShort, shortFlags);
    // One flag covers the whole percent table. The threshold was moved to its limit by the refresh
    // and not by the user, so it comes back as 20 but stays unflagged.
    EXPECT_TRUE(shortFlags.m_bPercent);
    EXPECT_EQ(gotShort.m_anPercent[12], 66);
    EXPECT_EQ(gotShort.m_anPercent[0], 95);
    EXPECT_EQ(gotShort.m_nThreshold, 20);
    EXPECT_EQ(gotShort.m_nMaxCount, 5);
    EXPECT_FALSE(shortFlags.m_bThreshold);

    // Enter asks the bar to apply and still reaches the edit.
    int returns = 0;
    // Unlike on the jump page, where Enter goes no further than the page, the edit's own signal
    // must still arrive here.
    QObject::connect(Edit(bar.shorts, 3564), &QLineEdit::returnPressed, [&returns] { ++returns; });
    QTest::keyClick(Edit(bar.shorts, 3564), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.applied, 1);
    EXPECT_EQ(returns, 1);

    bar.changed = 0;
    // Style numbers count from button 3613, so 3619 is style 6.
    Control<QToolButton>(bar.degrade, 3619)->click();
    EXPECT_EQ(bar.changed, 1);
    for (int id : {3613, 3614, 3615, 3616, 3617, 3618, 3621})
        EXPECT_FALSE(Control<QToolButton>(bar.degrade, id)->isChecked()) << id;
    EXPECT_TRUE(Control<QToolButton>(bar.degrade, 3619)->isChecked());
    CEffectDegrade gotDegrade;
    CEffectDegradeData degradeFlags;
    bar.degrade->GetPara(gotDegrade, degradeFlags);
    EXPECT_EQ(gotDegrade.m_nStyle, 6);
    EXPECT_TRUE(degradeFlags.m_bStyle);
    EXPECT_FALSE(degradeFlags.m_bUse || degradeFlags.m_bMaxSpacing);
}

TEST(EffectPages, ShortStitchSwitchIsIndeterminateOnlyWhenBuilt)
{
    AppGuard app;
    StandInBar bar;
    CEffectShortData mixed;
    mixed.m_bUse = 0;
    // Calls SetPara and OnInitDialog directly instead of Create, so that the cleared flag is
    // already there when the controls are first built.
    bar.shorts->SetPara(CEffectShort(), mixed);
    bar.shorts->OnInitDialog();
    auto* check = Control<QCheckBox>(bar.shorts, 3561);
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);
    // The same record and flags give a plain unchecked box once the page exists, since only the
    // first build uses the third state.
    bar.shorts->UpdatePara(CEffectShort(), mixed);
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
}

TEST(EffectPages, CornerKindsExcludeTheOverlappedCornerAndFlagWhatTheyEnd)
{
    StandInBar bar;
    bar.Create();
    CEffectSmartAngle both;
    both.m_bMitre = both.m_bCap = 1;
    // This field counts tenths of a millimetre, so 85 reads 8.50.
    both.m_nCapMaxLength = 85;
    bar.smartAngle->UpdatePara(both, CEffectSmartAngleData());
    EXPECT_EQ(Text(bar.smartAngle, 3719), QStringLiteral("8.50"));
    // Edit 3713 belongs to the overlapped corner, which is off here; mitre and cap may be on
    // together.
    EXPECT_FALSE(Edit(bar.smartAngle, 3713)->isEnabled());

    // Turning the overlapped corner on ends both other kinds. All three switches changed, so all
    // three must be flagged, or the objects would keep a kind the page no longer shows.
    Control<QCheckBox>(bar.smartAngle, 3710)->click();
    CEffectSmartAngle got;
    CEffectSmartAngleData flags;
    bar.smartAngle->GetPara(got, flags);
    EXPECT_EQ(got.m_bOverlap, 1);
    EXPECT_EQ(got.m_bMitre, 0);
    EXPECT_EQ(got.m_bCap, 0);
    EXPECT_TRUE(flags.m_bOverlap && flags.m_bMitre && flags.m_bCap);
    // The cap's edits are disabled now, but its length must still come back unchanged.
    EXPECT_EQ(got.m_nCapMaxLength, 85);
    EXPECT_FALSE(Control<QCheckBox>(bar.smartAngle, 3711)->isChecked());
    for (int id : {3715, 3716, 3717, 3718, 3719}) EXPECT_FALSE(Edit(bar.smartAngle, id)->isEnabled()) << id;
    EXPECT_TRUE(Edit(bar.smartAngle, 3713)->isEnabled());

    // A record can arrive with cap and overlap both on. Clicking the mitre ends the overlap only,
    // and the cap stays on and unflagged because nothing changed it.
    CEffectSmartAngle capped;
    capped.m_bCap = 1;
    capped.m_bOverlap = 1;
    bar.smartAngle->UpdatePara(capped, CEffectSmartAngleData());
    Control<QCheckBox>(bar.smartAngle, 3711)->click();
    bar.smartAngle->GetPara(got, flags);
    EXPECT_EQ(got.m_bMitre, 1);
    EXPECT_EQ(got.m_bOverlap, 0);
    EXPECT_EQ(got.m_bCap, 1);
    EXPECT_TRUE(flags.m_bMitre && flags.m_bOverlap);
    EXPECT_FALSE(flags.m_bCap);
    EXPECT_TRUE(Control<QCheckBox>(bar.smartAngle, 3712)->isChecked());
}

TEST(EffectPages, DefinedSplitTurnsLiveAtTheFirstRefresh)
{
    StandInBar bar;
    bar.Create();
    // Create gives the record and builds the controls, but this page is not live yet: the click
    // changes the held value without a flag or a notice.
    Control<QCheckBox>(bar.defSplit, 3731)->click();
    CEffectDefSplit got;
    CEffectDefSplitData flags;
    bar.defSplit->GetPara(got, flags);
    EXPECT_EQ(got.m_bAlternate, 1);
    EXPECT_FALSE(flags.IsAnySet());
    EXPECT_EQ(bar.changed, 0);

    // The refresh turns the page live and puts the default record back, so the same click now sets
    // the flag and tells the bar once.
    bar.defSplit->UpdatePara(CEffectDefSplit(), CEffectDefSplitData());
    Control<QCheckBox>(bar.defSplit, 3731)->click();
    bar.defSplit->GetPara(got, flags);
    EXPECT_EQ(flags.m_bAlternate, 1);
    EXPECT_EQ(flags.m_bUse, 0);
    EXPECT_EQ(bar.changed, 1);
}

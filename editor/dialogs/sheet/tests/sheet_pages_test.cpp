// The fill, outline, link and special pages on their own: which panel shows for which record,
// what counts as an edit, and what the reads give back.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/bitmap_picker.h"
#include "controls/general_edit.h"
#include "controls/line_type_combo.h"
#include "globals/settings.h"
#include "dialogs/sheet/centric_page.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/general_page.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/special_pages.h"
#include "panels/fill_panels.h"
#include "panels/link_panels.h"
#include "panels/run_panels.h"
#include "panels/satin_panel.h"

namespace {

// Creates the QApplication on the first call and does nothing on later ones. Qt aborts when a
// widget is built without an application object, so each test calls this before its first page.
// argc and argv are static because QApplication keeps using them for its whole life, and the
// object itself is never deleted.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A property bar stand-in that counts the notices of its pages.
class CountingHost : public QWidget, public CParaHost {
public:
    // Both counts only go up, so a test that expects an exact number covers everything since the
    // host was built, including loading the page.
    int changed = 0;
    int applied = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override { ++applied; }
};

// Builds a page inside a counting host. The host is the page's parent and deletes it, so the raw
// pointer needs no delete. Tests that don't care about notices create the page alone on the stack
// instead.
template <class Page>
struct Hosted {
    CountingHost host;
    Page* page;
    Hosted()
    {
        auto* layout = new QVBoxLayout(&host);
        page = new Page(&host);
        layout->addWidget(page);
    }
};

// Acts like a user picking an item. Qt emits activated only for user action, not for
// setCurrentIndex, so the signal is sent by hand. A page can thus tell a choice from an index that
// the program has moved.
void Choose(QComboBox* combo, int item)
{
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

// Gives the folder for saved pictures, creating it when needed. The result is empty when the
// variable is unset or empty, and callers take that as the sign to save nothing.
QString PictureDir()
{
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (out.isEmpty()) return QString();
    const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

TEST(FillPage, SwitchesDecideTheListedStitchTypes)
{
    EnsureApp();
    struct Case {
        int column, complex, star;
        std::vector<int> types;
    };
    // Each row holds the column, complex and star switches, then the expected types in list order.
    // The last row is the base list. Column adds 11 and 12, complex adds 9, 6, 8, 14 and 15 after
    // them, and star adds nothing beside the others. Star alone does not extend the base list but
    // cuts it down to type 2.
    const Case cases[] = {
        {1, 1, 1, {1, 3, 2, 4, 10, 11, 12, 9, 6, 8, 14, 15}},
        {1, 0, 0, {1, 3, 2, 4, 10, 11, 12}},
        {0, 1, 0, {1, 3, 2, 4, 10, 9, 6, 8, 14, 15}},
        {0, 0, 1, {2}},
        {0, 0, 0, {1, 3, 2, 4, 10}},
    };
    for (const Case& c : cases) {
        CPropertyStitchFillDlg page;
        // The switches are set before OnInitDialog, since the list it fills depends on them.
        page.m_bColumn = c.column;
        page.m_bComplex = c.complex;
        page.m_bStar = c.star;
        CStitchFillType fill;
        fill.m_nStitchType = FILL_SAWTOOTH;
        page.SetPara(fill, CStitchFillData());
        page.OnInitDialog();
        EXPECT_EQ(page.ItemTypes(), c.types) << c.column << c.complex << c.star;
        // An assert, not an expect: the combo's index is used on c.types just below, which only
        // makes sense when both lists have the same length.
        ASSERT_EQ(page.Combo()->count(), (int)c.types.size());
        // Sawtooth is listed everywhere: its item is selected and only its panel shows.
        EXPECT_EQ(c.types[page.Combo()->currentIndex()], FILL_SAWTOOTH);
        EXPECT_EQ(page.VisiblePanel(), page.PanelOfType(FILL_SAWTOOTH));
    }
}

TEST(FillPage, RecordsWithoutPanelOrCommonTypeShowNone)
{
    EnsureApp();
    // Neither type has a panel, but the page must still remember it: ShownStitchType returns the
    // record's type even with no panel to show.
    for (int type : {FILL_TOOTHBRUSH, FILL_TOWEL}) {
        CPropertyStitchFillDlg page;
        CStitchFillType fill;
        fill.m_nStitchType = type;
        page.SetPara(fill, CStitchFillData());
        page.OnInitDialog();
        EXPECT_EQ(page.VisiblePanel(), nullptr) << type;
        EXPECT_EQ(page.ShownStitchType(), type);
    }
    // Mixed types: no item, no panel; a choice shows its panel with exactly one notice.
    Hosted<CPropertyStitchFillDlg> rig;
    CStitchFillType fill;
    CStitchFillData mixed;
    // On the way in, a flag of 0 means that the selected objects do not share this value. On the
    // way out, GetPara uses the same struct for another purpose: there a 1 means that the user
    // changed the value.
    mixed.m_bStitchType = 0;
    rig.page->SetPara(fill, mixed);
    rig.page->OnInitDialog();
    EXPECT_EQ(rig.page->Combo()->currentIndex(), -1);
    EXPECT_EQ(rig.page->VisiblePanel(), nullptr);
    EXPECT_EQ(rig.host.changed, 0);
    Choose(rig.page->Combo(), 1);
    EXPECT_EQ(rig.page->VisiblePanel(), rig.page->PanelOfType(FILL_TATAMI));
    EXPECT_EQ(rig.host.changed, 1);
    CStitchFillType got;
    CStitchFillData flags;
    // Cleared first, so that the 1 found below can only come from GetPara.
    flags.SetAll(0);
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(got.m_nStitchType, FILL_TATAMI);
    EXPECT_EQ(flags.m_bStitchType, 1);
    rig.page->ClearChangeFlags();
    // The flags still carry the 1 from the read before. Finding none set shows that GetPara writes
    // the flag in both directions instead of only raising it, so a caller may reuse the struct.
    rig.page->GetPara(&got, &flags);
    EXPECT_FALSE(flags.IsAnySet());
}

TEST(FillPage, RefreshKeepsOrMovesThePanelWithoutNotices)
{
    EnsureApp();
    Hosted<CPropertyStitchFillDlg> rig;
    rig.page->SetPara(CStitchFillType(), CStitchFillData());
    rig.page->OnInitDialog();
    CStitchFillType fill;
    fill.m_nStitchType = FILL_GRID;
    // UpdatePara moves the combo and the panel by program. The host must hear nothing of it, or
    // showing another selection would count as an edit of the objects in it.
    rig.page->UpdatePara(fill, CStitchFillData());
    EXPECT_EQ(rig.page->VisiblePanel(), rig.page->PanelOfType(FILL_GRID));
    EXPECT_EQ(rig.page->Combo()->currentIndex(), 8);
    // A star-only selection lists sawtooth alone.
    rig.page->m_bColumn = rig.page->m_bComplex = 0;
    fill.m_nStitchType = FILL_SAWTOOTH;
    // The changed switches take effect with this call, which fills the list anew. Only the star
    // switch is still on, so one entry remains.
    rig.page->UpdatePara(fill, CStitchFillData());
    EXPECT_EQ(rig.page->Combo()->count(), 1);
    EXPECT_EQ(rig.page->VisiblePanel(), rig.page->PanelOfType(FILL_SAWTOOTH));
    EXPECT_EQ(rig.host.changed, 0);
    CStitchFillType got;
    CStitchFillData flags;
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(flags.m_bStitchType, 0);  // a refresh chooses nothing
}

TEST(FillPage, AfterAMixedSelectionTheFirstObjectAloneShowsItsPanel)
{
    EnsureApp();
    Hosted<CPropertyStitchFillDlg> rig;
    CStitchFillType fill;
    fill.m_nStitchType = FILL_TATAMI;
    rig.page->SetPara(fill, CStitchFillData());
    rig.page->OnInitDialog();
    ASSERT_EQ(rig.page->VisiblePanel(), rig.page->PanelOfType(FILL_TATAMI));
    // Objects of different fill types, the first a satin: no type, no panel.
    CStitchFillData mixed;
    mixed.m_bStitchType = 0;
    // The record says satin in both refreshes and only the flag differs between them. Comparing
    // the new type with the last one is therefore not enough to decide that nothing has to be
    // done: the second call would leave the panel hidden.
    fill.m_nStitchType = FILL_SATIN;
    rig.page->UpdatePara(fill, mixed);
    EXPECT_EQ(rig.page->Combo()->currentIndex(), -1);
    EXPECT_EQ(rig.page->VisiblePanel(), nullptr);
    // The first of them alone: its type and its panel, without a notice or a choice.
    rig.page->UpdatePara(fill, CStitchFillData());
    EXPECT_EQ(rig.page->ShownStitchType(), FILL_SATIN);
    EXPECT_EQ(rig.page->VisiblePanel(), rig.page->PanelOfType(FILL_SATIN));
    EXPECT_EQ(rig.host.changed, 0);
    CStitchFillType got;
    CStitchFillData flags;
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(flags.m_bStitchType, 0);
}

TEST(FillPage, EffectIsFactoryWithNoFlag)
{
    EnsureApp();
    CPropertyStitchFillDlg page;
    CStitchFillType fill;
    fill.m_nStitchType = FILL_SATIN;
    fill.m_Satin.m_nSpacing = 77;
    page.SetPara(fill, CStitchFillData());
    page.OnInitDialog();
    CStitchEffect effect;
    // Starts as the opposite of the default, so that equality after the call proves that GetEffect
    // wrote the field and did not just leave it alone.
    effect.m_Jump.m_bUse = !CStitchEffect().m_Jump.m_bUse;
    CStitchEffectData flags;
    page.GetEffect(&effect, &flags);
    EXPECT_EQ(effect.m_Jump.m_bUse, CStitchEffect().m_Jump.m_bUse);
    EXPECT_FALSE(flags.IsAnySet());
    // The panels hold the record's values.
    CStitchFillType got;
    CStitchFillData changes;
    // GetPara fills in the values whether or not they were edited; only the flags tell the two
    // cases apart.
    page.GetPara(&got, &changes);
    EXPECT_EQ(got.m_Satin.m_nSpacing, 77);
}

TEST(OutlinePage, RunPanelsKeepTheirLongestStitchAndKindsMapToItems)
{
    EnsureApp();
    CPropertyStitchOutlineDlg page;
    // The first limit does not reach the two run panels: their m_nMaxStitch stays 5000, not 1210.
    // The other two do arrive, 40 as the shortest stitch and 800 as the longest jump.
    page.SetStitchLimits(1210, 40, 800);
    CStitchOutlineType outline;
    outline.m_nStitchType = OUTLINE_BEAD_RUN;
    page.SetPara(outline, CStitchOutlineData());
    page.OnInitDialog();
    EXPECT_EQ(page.RunPanel()->m_nMaxStitch, 5000);
    EXPECT_EQ(page.ThreeRunPanel()->m_nMaxStitch, 5000);
    EXPECT_EQ(page.RunPanel()->m_nMinStitch, 40);
    EXPECT_EQ(page.ThreeRunPanel()->m_nMaxJump, 800);
    EXPECT_EQ(page.Combo()->currentIndex(), 6);
    EXPECT_EQ(page.Combo()->currentText(), QStringLiteral("珠子绣运行自动"));
    // Panel takes the item's position in the combo, not the outline kind. The fill page differs
    // here, as its PanelOfType takes the stitch type.
    EXPECT_EQ(page.VisiblePanel(), page.Panel(6));

    // Differing kinds: no item and no panel; a refresh with the same kind leaves the combo.
    CPropertyStitchOutlineDlg mixed;
    CStitchOutlineData flags;
    flags.m_bStitchType = 0;
    mixed.SetPara(CStitchOutlineType(), flags);
    mixed.OnInitDialog();
    EXPECT_EQ(mixed.Combo()->currentIndex(), -1);
    EXPECT_EQ(mixed.VisiblePanel(), nullptr);
    // The kind in the record is the one already loaded and only the flag has changed. The combo
    // stays without an item, whereas the fill page selects its item again in the same situation.
    mixed.UpdatePara(CStitchOutlineType(), CStitchOutlineData());
    EXPECT_EQ(mixed.Combo()->currentIndex(), -1);
}

TEST(OutlinePage, ChoosingAKindNotifiesOnceAndFlagsIt)
{
    EnsureApp();
    Hosted<CPropertyStitchOutlineDlg> rig;
    rig.page->SetPara(CStitchOutlineType(), CStitchOutlineData());
    rig.page->OnInitDialog();
    // Item 4 is the rope run, so this one choice checks the mapping from item to kind as well as
    // the notice and the flag.
    Choose(rig.page->Combo(), 4);
    EXPECT_EQ(rig.host.changed, 1);
    EXPECT_EQ(rig.page->VisiblePanel(), rig.page->Panel(4));
    CStitchOutlineType got;
    CStitchOutlineData flags;
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(got.m_nStitchType, OUTLINE_ROPE_RUN);
    EXPECT_EQ(flags.m_bStitchType, 1);
}

TEST(LinkPage, StartsOnTheOutLinkAndSwitchingChangesNothing)
{
    EnsureApp();
    Hosted<CPropertyLinkDlg> rig;
    CStitchConnectType connect;
    // The two links get different trim modes, so the reads at the end would show it if the panels
    // were swapped or one overwrote the other while switching.
    connect.m_LinkInside.m_nTrimMode = 1;
    connect.m_LinkAfter.m_nTrimMode = 2;
    rig.page->SetPara(connect, CStitchConnectData());
    rig.page->OnInitDialog();
    EXPECT_EQ(rig.page->Combo()->currentText(), QStringLiteral("对象后的连接线"));
    // Asks isHidden and not isVisible because the host is never shown: isVisible would be false
    // for both panels, whichever one is selected.
    EXPECT_FALSE(rig.page->OutLinkPanel()->isHidden());
    EXPECT_TRUE(rig.page->InLinkPanel()->isHidden());
    // True right after loading, before any choice, while the flags read below are all clear. It
    // therefore says nothing about whether the user edited a link.
    EXPECT_TRUE(rig.page->IsModified());
    // This combo only selects which panel is in view. Unlike the type combos of the fill and
    // outline pages, choosing in it neither notifies the host nor sets a flag.
    Choose(rig.page->Combo(), 1);
    EXPECT_FALSE(rig.page->InLinkPanel()->isHidden());
    Choose(rig.page->Combo(), 0);
    EXPECT_EQ(rig.host.changed, 0);
    CStitchConnectType got;
    CStitchConnectData flags;
    rig.page->GetPara(&got, &flags);
    EXPECT_FALSE(flags.IsAnySet());
    EXPECT_EQ(got.m_LinkInside.m_nTrimMode, 1);
    EXPECT_EQ(got.m_LinkAfter.m_nTrimMode, 2);
}

TEST(VectorPage, WidthRoundsToTenthsAndChoicesFlag)
{
    EnsureApp();
    Hosted<CPropertyVectorDlg> rig;
    CVectorPara vector;
    // The record counts in tenths of the unit shown, so 3 appears as 0.30.
    vector.m_nLineWidth = 3;
    rig.page->SetPara(vector, CVectorParaData());
    rig.page->OnInitDialog();
    EXPECT_EQ(rig.page->WidthEdit()->text(), QStringLiteral("0.30"));
    EXPECT_EQ(rig.page->StyleCombo()->count(), 5);
    rig.page->WidthEdit()->setText(QStringLiteral("0.25"));
    // The controls carry their numeric id as object name, which lets a test reach those without an
    // accessor.
    rig.page->findChild<QRadioButton*>(QStringLiteral("3127"))->click();
    CVectorPara got;
    CVectorParaData flags;
    rig.page->GetPara(&got, &flags);
    // 0.25 is 2.5 tenths and rounds up to 3, the width that was loaded. The flag is set all the
    // same: it follows the edit, not a difference in value.
    EXPECT_EQ(got.m_nLineWidth, 3);
    EXPECT_EQ(got.m_nFillType, 1);
    EXPECT_EQ(flags.m_bLineWidth, 1);
    EXPECT_EQ(flags.m_bFillType, 1);
    EXPECT_EQ(flags.m_bLineStyle, 0);
    // One notice for the text and one for the radio button.
    EXPECT_EQ(rig.host.changed, 2);
    // Out of range is pulled to the edit's limits.
    rig.page->WidthEdit()->setText(QStringLiteral("40"));
    rig.page->GetPara(&got, &flags);
    // 40 would be 400 tenths; the edit's upper limit is 15.00, which reads as 150.
    EXPECT_EQ(got.m_nLineWidth, 150);
}

TEST(SpecialPages, ImageAndUnderlayReads)
{
    EnsureApp();
    CPropertyImageDlg image;
    CImagePara para;
    para.m_nBrightness = 10;
    CImageParaData mixed;
    mixed.m_bContrast = 0;
    image.SetPara(para, mixed);
    image.OnInitDialog();
    CImagePara got;
    // The page does not write this field, so the caller's 5 must survive the read. A caller that
    // wants a complete record has to pass one in.
    got.m_nSpare3 = 5;
    CImageParaData flags;
    image.GetPara(&got, &flags);
    EXPECT_EQ(got.m_nBrightness, 10);
    EXPECT_EQ(got.m_nSpare3, 5);
    EXPECT_FALSE(flags.IsAnySet());

    CPropertyEmbDlg emb;
    // Lengths here are in hundredths, unlike the tenths of the vector page: 250 shows as 2.50, and
    // 3.1 reads back as 310.
    emb.SetPara(250, 60, 1, 1, 0, 0);
    emb.OnInitDialog();
    EXPECT_EQ(emb.RunLengthEdit()->text(), QStringLiteral("2.50"));
    emb.RunLengthEdit()->setText(QStringLiteral("3.1"));
    // All six arguments are pointers to int, so a swapped pair would still compile. The untouched
    // edge value comes back as loaded, with its flag at 0.
    int run = 0, edge = 0, runFlag = 0, edgeFlag = 0, alongFlag = 0, along = 0;
    emb.GetPara(&run, &edge, &runFlag, &edgeFlag, &alongFlag, &along);
    EXPECT_EQ(run, 310);
    EXPECT_EQ(edge, 60);
    EXPECT_EQ(runFlag, 1);
    EXPECT_EQ(edgeFlag, 0);
}

TEST(CentricPage, CornerCheckDisablesItsEditsAndMixedValuesStay)
{
    EnsureApp();
    Hosted<CPropertyCentricDlg> rig;
    CInputCenterC para;
    para.m_bCornerRound = 1;
    para.m_nWidth = 420;
    para.m_nCornerAngle2 = 33;
    CInputCenterCData load;
    // The width differs among the selected objects, so its edit starts empty rather than showing
    // the 420 of the record.
    load.m_bWidth = 0;
    rig.page->SetPara(para, load);
    rig.page->OnInitDialog();
    CGeneralEdit* width = rig.page->findChild<CGeneralEdit*>(QStringLiteral("3094"));
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->text().isEmpty());
    for (int id : {3096, 3097, 3098}) EXPECT_TRUE(rig.page->findChild<CGeneralEdit*>(QString::number(id))->isEnabled());
    // The box starts checked from m_bCornerRound, so this click clears it, which disables the
    // three corner edits and sends a single notice.
    rig.page->findChild<QCheckBox*>(QStringLiteral("3091"))->click();
    for (int id : {3096, 3097, 3098}) EXPECT_FALSE(rig.page->findChild<CGeneralEdit*>(QString::number(id))->isEnabled());
    EXPECT_EQ(rig.host.changed, 1);
    CInputCenterC got;
    // Differs from the 33 that was loaded, so the read shows which of the two survives.
    got.m_nCornerAngle2 = 44;
    CInputCenterCData flags;
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(got.m_bCornerRound, 0);
    EXPECT_EQ(flags.m_bCornerRound, 1);
    EXPECT_EQ(got.m_nWidth, 420);  // the differing width goes back as passed, unflagged
    EXPECT_EQ(flags.m_bWidth, 0);
    EXPECT_EQ(got.m_nCornerAngle2, 44);  // not the page's
    // The preview splits the height by the ratio.
    int above = 0, below = 0;
    // The total is 42 in both calls. A first argument of 0 puts all of it below and 140 puts all
    // of it above: a ratio that is too large is held at the end, so the lower part cannot become
    // negative.
    CPropertyCentricDlg::SplitHeights(0, 100, above, below);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 42);
    CPropertyCentricDlg::SplitHeights(140, 100, above, below);
    EXPECT_EQ(above, 42);
    EXPECT_EQ(below, 0);
}

TEST(GeneralPage, PercentKeepsTheRatioAndAZeroSizeDividesNothing)
{
    EnsureApp();
    // The switch is a global that the page writes back in OnDestroy. It is saved here and restored
    // at the end so that the tests that follow are not affected.
    const int saved = g_bCommonKeepRatio;
    g_bCommonKeepRatio = 1;
    {
        CPropertyCommonDlg page;
        page.SetCurrentGeometry(30, 10, 1, 2);
        page.OnInitDialog();
        COMMON_PARA para;
        COMMON_PARA_DATA flags;
        page.GetPara(&para, &flags);
        EXPECT_FALSE(flags.IsAnySet());
        auto edit = [&](int id) { return page.findChild<CGeneralEdit*>(QString::number(id)); };
        // Half of the current width of 30 gives 15.00. With the ratio kept, the height percent
        // follows to 50.00 and the height becomes half of 10, which is 5.00.
        edit(3042)->setText(QStringLiteral("50"));
        EXPECT_EQ(edit(3043)->text(), QStringLiteral("50.00"));
        EXPECT_EQ(edit(3040)->text(), QStringLiteral("15.00"));
        EXPECT_EQ(edit(3041)->text(), QStringLiteral("5.00"));
        page.GetPara(&para, &flags);
        // Sizes and percents are read in hundredths: 15.00 gives 1500 and 50.00 gives 5000. The
        // one typed value flags all four fields, because the other three moved with it.
        EXPECT_EQ(para.m_nWidth, 1500);
        EXPECT_EQ(para.m_nHeight, 500);
        EXPECT_EQ(para.m_nHeightPercent, 5000);
        EXPECT_TRUE(flags.m_bWidth && flags.m_bHeight && flags.m_bWidthPercent && flags.m_bHeightPercent);
        EXPECT_FALSE(flags.m_bPosX || flags.m_bRotate);
        edit(3046)->setText(QStringLiteral("400"));
        page.GetPara(&para, &flags);
        // The typed 400 is held at the upper limit of 360, in whole degrees rather than
        // hundredths.
        EXPECT_EQ(para.m_nRotate, 360);
        EXPECT_EQ(flags.m_bRotate, 1);
        // Clears the keep-ratio box. The global takes the new state when OnDestroy runs, so the
        // page in the next block starts with the ratio switched off.
        page.findChild<QCheckBox*>(QStringLiteral("3050"))->click();
        page.OnDestroy();
        EXPECT_EQ(g_bCommonKeepRatio, 0);
    }
    {
        CPropertyCommonDlg page;  // nothing selected: no current size
        page.OnInitDialog();
        auto edit = [&](int id) { return page.findChild<CGeneralEdit*>(QString::number(id)); };
        // Without a current size there is nothing to take a percent of. A typed width leaves the
        // percent at 100.00, and a typed percent leaves the width text exactly as entered.
        edit(3040)->setText(QStringLiteral("12"));
        EXPECT_EQ(edit(3042)->text(), QStringLiteral("100.00"));
        edit(3042)->setText(QStringLiteral("50"));
        EXPECT_EQ(edit(3040)->text(), QStringLiteral("12"));
    }
    g_bCommonKeepRatio = saved;
}

TEST(GeneralPage, TypedPositionIsReadBackOnItsOwnAxis)
{
    EnsureApp();
    CPropertyCommonDlg page;
    page.SetCurrentGeometry(30, 10, 1, 2);
    page.OnInitDialog();
    auto edit = [&](int id) { return page.findChild<CGeneralEdit*>(QString::number(id)); };
    COMMON_PARA para;
    COMMON_PARA_DATA flags;
    edit(3044)->setText(QStringLiteral("12.5"));
    page.GetPara(&para, &flags);
    EXPECT_EQ(para.m_nPosX, 1250);
    // The axis that was not typed returns the current position, 2 as 200, without a flag.
    EXPECT_EQ(para.m_nPosY, 200);
    EXPECT_TRUE(flags.m_bPosX && !flags.m_bPosY);
    edit(3045)->setText(QStringLiteral("-7.25"));
    page.GetPara(&para, &flags);
    // The earlier edit is still there: flags gather over several reads, so reading does not reset
    // them.
    EXPECT_EQ(para.m_nPosX, 1250);
    EXPECT_EQ(para.m_nPosY, -725);
    EXPECT_TRUE(flags.m_bPosX && flags.m_bPosY);
}

TEST(LettersPage, BlankTextAndDifferingFontsStayUnflagged)
{
    EnsureApp();
    Hosted<CPropertyFontDlg> rig;
    // The names must be in place before OnInitDialog, which fills the font combo. Its three items
    // are the blank one and these two fonts.
    rig.page->m_arrLetterNames.Add(CString(L"Script"));
    rig.page->m_arrLetterNames.Add(CString(L"Block2"));
    CLetterPara para;
    para.m_strFont = L"Block2";
    para.m_strText = L"old";
    CLetterParaData load;
    load.m_bFont = 0;  // the selected texts differ in font
    rig.page->SetPara(para, load);
    rig.page->OnInitDialog();
    EXPECT_EQ(rig.page->LetterFontCombo()->count(), 3);
    EXPECT_EQ(rig.page->LetterFontCombo()->currentIndex(), CPropertyFontDlg::kBlankItem);
    // Text made only of spaces counts as no text: GetPara neither flags it nor writes the field,
    // so the caller's "kept" stays. The font is treated differently, being written back as loaded
    // but without a flag.
    rig.page->TextEdit()->setPlainText(QStringLiteral("   "));
    CLetterPara got;
    got.m_strText = L"kept";
    CLetterParaData flags;
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(got.m_strFont, CString(L"Block2"));
    EXPECT_EQ(flags.m_bFont, 0);
    EXPECT_EQ(flags.m_bText, 0);
    EXPECT_EQ(got.m_strText, CString(L"kept"));
    rig.page->TextEdit()->setPlainText(QStringLiteral("AB"));
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(flags.m_bText, 1);
    EXPECT_EQ(got.m_strText, CString(L"AB"));
    // Picking a font names it and flags it.
    rig.page->LetterFontCombo()->setCurrentIndex(2);
    emit rig.page->LetterFontCombo()->activated(2);
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(got.m_strFont, CString(L"Script"));
    EXPECT_EQ(flags.m_bFont, 1);
    // The insert-character dialog's answer appends and selects its font.
    rig.page->TakeInsertedCharacters(CString(L"Block2"), CString(L"xy"));
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(got.m_strText, CString(L"ABxy"));
    EXPECT_EQ(got.m_strFont, CString(L"Block2"));
}

// The baseline list shows each baseline's picture beside its name, and an item clicked in the
// open list becomes the baseline.
TEST(LettersPage, BaselineListShowsThePicturesAndTakesTheClickedItem)
{
    EnsureApp();
    Hosted<CPropertyFontDlg> rig;
    CLetterPara para;
    para.m_nBaseline = 1;
    rig.page->SetPara(para, CLetterParaData());
    rig.host.resize(300, 640);
    rig.host.show();
    // The list opens as a popup over a real window and is then grabbed, so the host has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.host));
    auto* combo = rig.page->findChild<CBitmapPickerCombo*>(QStringLiteral("3089"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentIndex(), 1);

    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    QCoreApplication::processEvents();
    // The viewport is grabbed, not the whole list, because visualRect gives its rows in viewport
    // coordinates and can then be used on the image directly.
    const QImage shown = list->viewport()->grab().toImage();
    if (const QString dir = PictureDir(); !dir.isEmpty())
        EXPECT_TRUE(list->window()->grab().save(dir + QStringLiteral("/letters_baselines.png")));
    // Each row: its name, and left of it a line in thread red, every picture its own.
    std::vector<QImage> pictures;
    for (int i = 0; i < 5; ++i) {
        const QRect row = list->visualRect(combo->model()->index(i, 0));
        ASSERT_GE(row.height(), 20) << i;
        // The picture is 40 by 20, starts 2 pixels from the left of the row and is centred in
        // height: in a row of 26 it begins 3 pixels down. The assert above keeps that offset from
        // going negative.
        const QImage picture = shown.copy(row.left() + 2, row.top() + (row.height() - 20) / 2, 40, 20);
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Red must be strong and well above both other channels. A colour such as 200, 40,
                // 40 counts, while white, grey and black fail because their channels are equal.
                if (c.red() > 150 && c.red() - c.green() > 60 && c.red() - c.blue() > 60) ++red;
            }
        EXPECT_GT(red, 8) << "baseline " << i;
        // Compares with each earlier row, so a picture used for two baselines is caught.
        for (const QImage& other : pictures) EXPECT_NE(picture, other) << "baseline " << i;
        pictures.push_back(picture);
        EXPECT_EQ(combo->itemText(i).isEmpty(), false) << i;
    }

    // A release this soon after the list opened would be taken as the end of the opening click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint item = list->visualRect(combo->model()->index(3, 0)).center();
    // The popup follows the pointer, so the move makes row 3 the current one before the click, as
    // happens with a real mouse.
    QTest::mouseMove(list->viewport(), item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    QCoreApplication::processEvents();
    EXPECT_EQ(combo->currentIndex(), 3);
    CLetterPara got;
    CLetterParaData flags;
    rig.page->GetPara(&got, &flags);
    EXPECT_EQ(got.m_nBaseline, 3);
    EXPECT_EQ(flags.m_bBaseline, 1);
}

TEST(LettersPage, TextEditPassesOnlyEscapeToItsParent)
{
    EnsureApp();
    QWidget parent;
    auto* edit = new CCharEdit(&parent);
    parent.show();
    edit->setFocus();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The events are sent straight to the edit, so the result does not depend on whether the
    // window system gave it the focus.
    QCoreApplication::sendEvent(edit, &a);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a"));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &left);
    // The typed "a" left the cursor at 1, so Left takes it to 0.
    EXPECT_EQ(edit->textCursor().position(), 0);  // other keys edit as usual
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &escape);
    // Escape neither clears the text nor adds a character to it.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a"));
}

TEST(SheetPages, Pictures)
{
    EnsureApp();
    const QString dir = PictureDir();
    if (dir.isEmpty()) GTEST_SKIP();
    // Shows the page as a window of its own and lets the pending events run before the grab, so
    // that the resize and the layout are done. A picture that cannot be written fails the test.
    auto shoot = [&](QWidget* page, const char* name) {
        page->resize(360, 620);
        page->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".png")));
    };
    CPropertyStitchFillDlg fill;
    fill.SetPara(CStitchFillType(), CStitchFillData());
    shoot(&fill, "page_fill");
    CPropertyStitchOutlineDlg outline;
    outline.SetPara(CStitchOutlineType(), CStitchOutlineData());
    shoot(&outline, "page_outline");
    CPropertyLinkDlg link;
    shoot(&link, "page_link");
    CPropertyVectorDlg vector;
    shoot(&vector, "page_vector");
    CPropertyImageDlg image;
    shoot(&image, "page_image");
    CPropertyEmbDlg emb;
    shoot(&emb, "page_underlay");
    CPropertyCentricDlg centric;
    centric.SetPara(CInputCenterC(), CInputCenterCData());
    shoot(&centric, "page_centric");
    CPropertyCommonDlg general;
    general.SetCurrentGeometry(30, 10, 0, 0);
    shoot(&general, "page_general");
    CPropertyFontDlg letters;
    letters.SetPara(CLetterPara(), CLetterParaData());
    shoot(&letters, "page_letters");
}

// Checks which page follows from the kinds in the selection: a single kind brings up its page,
// several kinds leave the shown page alone, and no kind goes back to the page shown at the start.
TEST(SpecialPage, SelectPageByKinds)
{
    EnsureApp();
    CPropertySpecialDlg page;
    page.OnInitDialog();
    EXPECT_EQ(page.ShownPage(), page.EmbPage());
    page.SelectPageByKinds(0, 0, 1, 0);
    EXPECT_EQ(page.ShownPage(), page.VectorPage());
    page.SelectPageByKinds(0, 1, 1, 0);  // text and vector: as it was
    EXPECT_EQ(page.ShownPage(), page.VectorPage());
    EXPECT_EQ(page.Combo()->currentIndex(), 3);
    // All zeros is not treated like a mixed selection: it returns to the starting page instead of
    // keeping the vector page.
    page.SelectPageByKinds(0, 0, 0, 0);
    EXPECT_EQ(page.ShownPage(), page.EmbPage());
    page.SelectPageByKinds(1, 0, 0, 0);
    EXPECT_EQ(page.ShownPage(), (QWidget*)page.CentricPage());
}

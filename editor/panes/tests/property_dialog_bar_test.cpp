// The object property pane over a real design and design window: which tab a request turns to,
// what the pages show for a selection or the defaults, how edits reach the design, and the
// template save.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "afxpath.h"
#include "controls/general_edit.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "panels/effect_pages.h"
#include "panels/link_panels.h"
#include "panes/property_dialog_bar.h"
#include "panes/tab_ctrl_complex.h"
#include "panes/tests/pane_test_support.h"
#include "params/param_archives.h"
#include "primitives/fill_type_selected.h"
#include "primitives/nrvprimitive.h"

namespace fs = std::filesystem;

namespace {

using Bar = CPropertyDialogBar;

// A satin object whose extent grows with its spacing, copied whole for the undo steps.
class SatinObject : public CNrvPrimitive {
public:
    explicit SatinObject(CNrvStyle* s, int type = 10) : CNrvPrimitive(s, type, PRIM_KIND_EMBROIDERY) {}
    // Left empty so that a changed parameter shows up in the bounds without any real stitching.
    void GenerateStitches() override {}
    // Takes over just the fields marked in the mask, so fields not edited keep each object's own
    // value.
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override
    {
        g_SetFillTypeSelected(m_FillType, fill, mask, false);
    }
    // The slot sets the place and the spacing the width: slot 1 with spacing 50 covers x 1000 to
    // 1500, and with spacing 60 up to 1600. That lets a test tell the extent before an edit from
    // the one after.
    RECT& GetFullBounds(RECT& rc) override
    {
        const int x = 1000 * m_nSlot;
        rc = RECT{x, 0, x + 10 * m_FillType.m_Satin.m_nSpacing, 100};
        return rc;
    }
    // Reuses the target when one is handed in, which must then be a SatinObject, and otherwise
    // makes a new one and reports it through the pointer.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        auto* c = target && *target ? static_cast<SatinObject*>(*target) : new SatinObject(GetOwner(), GetObjectType());
        c->CopyAttributes(this);
        c->CopyStitches(this);
        // The base class knows nothing of the slot; without this line the copy would have its
        // bounds at x 0.
        c->m_nSlot = m_nSlot;
        if (target) *target = c;
        return c;
    }
    int m_nSlot = 0;
};

struct Refresh {
    RECT rc;
    int what;
};

// Settings the pane reads, put back after each case.
struct Settings {
    // Read from the globals when the object is built, so it has to exist before a test changes
    // them; the destructor writes them back. In the fixture it is a member, and so is built before
    // SetUp runs.
    int mode = g_nWorkMode, effective = g_bPropertyChangeEffective, language = g_nLanguange;
    ~Settings()
    {
        g_nWorkMode = mode;
        g_bPropertyChangeEffective = effective;
        g_nLanguange = language;
    }
};

class PropertyBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        panetest::EnsureApp();
        g_nWorkMode = 100;
        g_bPropertyChangeEffective = 0;
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_answers.clear();
        g_DialogSeam().m_shownTexts.clear();
        view = new CNrvEmbView(&doc);
        services.view = view;
        g_SetFrameServices(&services);
        view->SetMessageHandler(WM_PANE_CHANGED, [this](WPARAM w, LPARAM l) {
            // w may be null, which is recorded as an empty rectangle; otherwise the rectangle is
            // copied while the sender's one still exists.
            refreshes.push_back({w ? *reinterpret_cast<RECT*>(w) : RECT{}, (int)l});
            return LRESULT(0);
        });
        bar = std::make_unique<Bar>(QStringLiteral("bar"));
        bar->resize(320, 820);
        bar->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The bar is destroyed first, while the view, the design and the services it may still use
        // are alive.
        bar.reset();
        g_SetFrameServices(nullptr);
        delete view;
        g_DialogSeam().SetScripted(false);
    }
    CNrvStyle& S() { return *doc.GetStyle(); }
    // Adds a selected satin object. The split length is 650 plus the spacing, so objects with
    // spacings 40 and 50 hold 690 and 700 and show whether an edit of the spacing touched another
    // field.
    SatinObject* AddSatin(int spacing, int slot = 0)
    {
        auto* o = new SatinObject(&S());
        o->m_nSlot = slot;
        S().AddObject(o);
        o->SetSelected(1);
        CStitchFillType f;
        f.m_nStitchType = FILL_SATIN;
        f.m_Satin.m_nSpacing = spacing;
        f.m_Satin.m_nSplitLength = 650 + spacing;
        o->SetFillType(f);
        return o;
    }
    // Adds a selected vector object. The width is in tenths of the unit the page shows: 25 appears
    // as 2.50.
    CNrvPrimitive* AddVector(int width)
    {
        auto* o = new CNrvPrimitive(&S(), 26, PRIM_KIND_VECTOR);
        S().AddObject(o);
        o->SetSelected(1);
        CVectorPara v;
        v.m_nLineWidth = width;
        o->SetVectorPara(v);
        return o;
    }
    static CStitchFillType FillOf(CNrvPrimitive* o)
    {
        CStitchFillType f;
        o->GetFillType(f);
        return f;
    }
    int UndoSteps() { return (int)S().m_listUndo.GetCount(); }
    // The edit is found by its object name, the control's number as text, inside the satin panel.
    // The field holds hundredths of what is shown, so 40 reads 0.40.
    CGeneralEdit* SpacingEdit() const
    {
        return bar->FillPage()->PanelOfType(FILL_SATIN)->findChild<CGeneralEdit*>(QStringLiteral("3215"));
    }
    CGeneralEdit* InLinkEdit(int id) const
    {
        return bar->LinkPage()->InLinkPanel()->findChild<CGeneralEdit*>(QString::number(id));
    }
    QPushButton* ApplyButton() const { return bar->Button(Bar::ID_APPLY); }
    // The view's request for the pane, as the selection or a command makes it.
    void Show(int page = -1, int force = 0) { bar->SetStyle(&S(), page, force); }

    Settings settings;
    CNrvEmbDoc doc;
    panetest::Services services;
    CNrvEmbView* view = nullptr;
    std::unique_ptr<Bar> bar;
    std::vector<Refresh> refreshes;
};

}  // namespace

// ---- tabs, strips, buttons --------------------------------------------------------------------

TEST_F(PropertyBar, PageCodesTurnTabsByTheirRules)
{
    // Start: a code that places the pane; then (code, force) and the tab it ends on.
    struct Case {
        // The page is the one the bar must report at the end; effects is 1 when the effects strip
        // must be the visible one.
        int startCode, code, force, page, effects;
    };
    // The same code can end on different tabs by where it starts: code 1 turns outline (2) to
    // fill, but leaves connection (0) and the effects strip (8) alone unless it is forced, as in
    // {6, 1, 1}.
    const Case cases[] = {
        {6, 2, 0, Bar::PAGE_OUTLINE, 0},   // from the effects strip to outline
        {0, 2, 0, Bar::PAGE_LINK, 0},      // connection stays
        {1, 2, 0, Bar::PAGE_OUTLINE, 0},
        {0, 1, 0, Bar::PAGE_LINK, 0},      // connection stays
        {2, 1, 0, Bar::PAGE_FILL, 0},      // outline gives fill
        {8, 1, 0, 8, 1},                   // effects strip stays
        {6, 1, 1, Bar::PAGE_FILL, 0},
        {0, 13, 1, Bar::PAGE_OTHER, 0},
        {2, 17, 0, Bar::PAGE_FILL, 0},
        {0, 17, 0, Bar::PAGE_LINK, 0},
        {6, 15, 0, Bar::PAGE_OTHER, 0},
        {1, 4, 0, Bar::PAGE_UNDERLAY, 0},
        {1, 5, 0, Bar::PAGE_COMPENSATE, 0},
        {1, 12, 0, 12, 1},
        {2, 3, 1, Bar::PAGE_OUTLINE, 0},   // no tab change
        {9, 18, 1, 9, 1},
    };
    for (const Case& c : cases) {
        // Forced, so each case starts from its own place whatever tab the case before it ended on.
        Show(c.startCode, 1);
        Show(c.code, c.force);
        EXPECT_EQ(bar->GetCurrentPage(), c.page) << c.startCode << " then " << c.code << "/" << c.force;
        EXPECT_EQ(bar->IsEffectsShown(), c.effects) << c.startCode << " then " << c.code;
        // One strip is shown and the other hidden, never both or neither.
        EXPECT_EQ(bar->ParamStrip()->isHidden(), c.effects == 1);
        EXPECT_EQ(bar->EffectStrip()->isHidden(), c.effects == 0);
    }
}

TEST_F(PropertyBar, CodesThatTurnNoTabStillRefill)
{
    for (int code : {3, 18}) {
        Show(Bar::PAGE_LINK, 1);
        // Changed after the first request has filled the pages, so the new text can come from the
        // second request alone. The value differs by code, 0.33 for 3 and 0.48 for 18, so the
        // second round cannot pass on text left by the first.
        S().m_DefFillType.m_nStitchType = FILL_SATIN;
        S().m_DefFillType.m_Satin.m_nSpacing = 30 + code;
        Show(code, 0);
        EXPECT_EQ(bar->GetCurrentPage(), Bar::PAGE_LINK);
        EXPECT_EQ(SpacingEdit()->text(), QString::number((30 + code) / 100.0, 'f', 2)) << code;
    }
}

TEST_F(PropertyBar, EffectsButtonSwapsStripsAndButtonsFollowTheDesign)
{
    EXPECT_EQ(bar->GetCurrentPage(), Bar::PAGE_FILL);
    EXPECT_FALSE(bar->EffectStrip()->isVisible());
    // Before any design is given, there is nothing to apply, save or show effects for.
    for (int id : {Bar::ID_APPLY, Bar::ID_SAVE, Bar::ID_EFFECTS}) EXPECT_FALSE(bar->Button(id)->isEnabled()) << id;

    Show(3, 0);
    EXPECT_TRUE(bar->Button(Bar::ID_SAVE)->isEnabled());
    EXPECT_TRUE(bar->Button(Bar::ID_EFFECTS)->isEnabled());
    // Apply waits for an edit, whereas the other two buttons need just a design.
    EXPECT_FALSE(ApplyButton()->isEnabled());

    bar->Button(Bar::ID_EFFECTS)->click();
    EXPECT_TRUE(bar->EffectStrip()->isVisible());
    EXPECT_FALSE(bar->ParamStrip()->isVisible());
    // Each click swaps the strips and lands on a fixed tab: jump on the effects strip, fill on the
    // way back.
    EXPECT_EQ(bar->GetCurrentPage(), Bar::PAGE_JUMP);
    bar->Button(Bar::ID_EFFECTS)->click();
    EXPECT_TRUE(bar->ParamStrip()->isVisible());
    EXPECT_EQ(bar->GetCurrentPage(), Bar::PAGE_FILL);

    bar->OnPropertyChanged();
    EXPECT_TRUE(ApplyButton()->isEnabled());
    Show(3, 0);  // every request ends pending edits
    EXPECT_FALSE(ApplyButton()->isEnabled());
    bar->OnPropertyChanged();
    // Taking the design away disables Apply too, even though an edit was pending a moment before.
    bar->SetStyle(nullptr, 3, 0);
    EXPECT_EQ(bar->GetStyle(), nullptr);
    for (int id : {Bar::ID_APPLY, Bar::ID_SAVE, Bar::ID_EFFECTS}) EXPECT_FALSE(bar->Button(id)->isEnabled()) << id;
}

TEST_F(PropertyBar, LayoutKeepsTheButtonRowBelowTheStrips)
{
    // The strips get the height less 60: 500 gives 440, and the button row starts right there.
    bar->OnSize(300, 500);
    EXPECT_EQ(bar->ParamStrip()->geometry(), QRect(0, 0, 300, 440));
    EXPECT_EQ(bar->EffectStrip()->geometry(), QRect(0, 0, 300, 440));
    EXPECT_EQ(bar->Button(Bar::ID_EFFECTS)->geometry(), QRect(10, 440, 90, 28));
    EXPECT_EQ(bar->Button(Bar::ID_SAVE)->geometry(), QRect(110, 440, 90, 28));
    EXPECT_EQ(bar->Button(Bar::ID_APPLY)->geometry(), QRect(200, 440, 90, 28));
    // At height 40 the strips stop at 0 instead of going negative, while the buttons simply follow
    // to 40 - 60 = -20.
    bar->OnSize(300, 40);
    EXPECT_EQ(bar->ParamStrip()->height(), 0);
    EXPECT_EQ(bar->Button(Bar::ID_APPLY)->y(), -20);
}

TEST(PropertyBarTabs, CaptionsAsTextOnlyUnderLanguageNine)
{
    panetest::EnsureApp();
    // Restores the language at the end, as this test runs without the fixture.
    Settings settings;
    for (int language : {0, 9}) {
        // Set before the bar is built, since each round checks the captions of a newly built bar.
        g_nLanguange = language;
        Bar bar(QStringLiteral("bar"));
        const int ids[] = {51010, 51011, 51012, 51013, 51014, 51015};
        ASSERT_EQ(bar.ParamStrip()->count(), 6);
        ASSERT_EQ(bar.EffectStrip()->count(), 7);
        for (int i = 0; i < 6; ++i) {
            const QString caption = QString::fromStdString(g_LoadResString(ids[i]).ToUtf8());
            // The tooltip carries the caption under both languages, so an icon tab can still be
            // identified when it has no text.
            EXPECT_EQ(bar.ParamStrip()->tabToolTip(i), caption);
            EXPECT_EQ(bar.ParamStrip()->tabText(i), language == 9 ? caption : QString());
            EXPECT_EQ(bar.ParamStrip()->tabIcon(i).isNull(), language == 9);
        }
        for (int i = 0; i < 7; ++i) {
            const QString caption = QString::fromStdString(g_LoadResString(51016 + i).ToUtf8());
            EXPECT_EQ(bar.EffectStrip()->tabToolTip(i), caption);
            EXPECT_EQ(bar.EffectStrip()->tabIcon(i).isNull(), language == 9);
        }
    }
}

// ---- filling ----------------------------------------------------------------------------------

TEST_F(PropertyBar, VectorsAloneFillOnlyTheVectorPage)
{
    S().m_DefFillType.m_nStitchType = FILL_SATIN;
    S().m_DefFillType.m_Satin.m_nSpacing = 44;
    // Fills the pages from the defaults while nothing is selected, which puts 0.44 into the
    // spacing edit.
    Show(3, 0);
    AddVector(25);
    Show(17, 0);
    EXPECT_EQ(bar->SpecialPage()->ShownPage(), bar->SpecialPage()->VectorPage());
    EXPECT_EQ(bar->SpecialPage()->VectorPage()->WidthEdit()->text(), QStringLiteral("2.50"));
    EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("0.44"));  // kept from before
}

TEST_F(PropertyBar, LettersWithVectorsKeepTheNestedPage)
{
    AddSatin(40);
    Show(-1, 0);
    // The selected satin brings up the embroidery page, the state that the mixed selection below
    // must leave alone.
    EXPECT_EQ(bar->SpecialPage()->ShownPage(), bar->SpecialPage()->EmbPage());
    auto* letters = new CNrvPrimitive(&S(), 24, PRIM_KIND_EMBROIDERY);
    S().AddObject(letters);
    letters->SetSelected(1);
    AddVector(5);
    // By now the satin, the letters and the vector are all selected, so neither the letters page
    // nor the vector page fits the whole selection.
    Show(17, 1);
    EXPECT_EQ(bar->SpecialPage()->ShownPage(), bar->SpecialPage()->EmbPage());
}

// Letters carry an outline, so selecting them refreshes the outline page as well as the letters
// page; a satin has none and leaves the page as it was.
TEST_F(PropertyBar, SelectingLettersRefreshesTheOutlinePage)
{
    Show(3, 0);
    // The page starts on the default outline; the satin and the letters each get another type
    // below, so the page tells which object it was filled from.
    ASSERT_EQ(bar->OutlinePage()->ShownStitchType(), OUTLINE_RUN);
    CStitchOutlineType outline;
    outline.m_nStitchType = OUTLINE_THREE_RUN;
    SatinObject* satin = AddSatin(40);
    satin->SetOutlineType(outline);
    Show(-1, 0);
    EXPECT_EQ(bar->OutlinePage()->ShownStitchType(), OUTLINE_RUN);

    // Deselected so that the letters alone decide what the pages show.
    satin->SetSelected(0);
    auto* letters = new CNrvPrimitive(&S(), 24, PRIM_KIND_EMBROIDERY);
    S().AddObject(letters);
    letters->SetSelected(1);
    outline.m_nStitchType = OUTLINE_ROPE_RUN;
    letters->SetOutlineType(outline);
    Show(-1, 0);
    EXPECT_EQ(bar->OutlinePage()->ShownStitchType(), OUTLINE_ROPE_RUN);
    EXPECT_EQ(bar->SpecialPage()->ShownPage(), bar->SpecialPage()->LettersPage());
}

TEST_F(PropertyBar, ConnectionPageShowsSharedValuesAndOnlyForStitchedObjects)
{
    // The defaults 5.0 and 2.0 differ from every value the objects get, so each text says where it
    // came from.
    S().m_DefConnectType.m_LinkInside.m_dJumpLength = 5.0;
    S().m_DefConnectType.m_LinkInside.m_dRunLength = 2.0;
    Show(3, 0);
    ASSERT_EQ(InLinkEdit(3168)->text(), QStringLiteral("5.0"));

    SatinObject* a = AddSatin(40);
    SatinObject* b = AddSatin(40);
    CStitchConnectType ca, cb;
    ca.m_LinkInside.m_dJumpLength = 6.0;
    cb.m_LinkInside.m_dJumpLength = 8.0;
    // The run length is shared and the jump length is not, which lets one request show both a
    // common value and a blank field.
    ca.m_LinkInside.m_dRunLength = cb.m_LinkInside.m_dRunLength = 2.5;
    a->SetConnectType(ca);
    b->SetConnectType(cb);
    // Without generated stitches the objects have no connection to show, so the page keeps the
    // defaults from the first request.
    a->SetGenerated(0);
    b->SetGenerated(0);
    Show(-1, 0);
    EXPECT_EQ(InLinkEdit(3168)->text(), QStringLiteral("5.0"));  // no stitches: page as it was
    EXPECT_EQ(InLinkEdit(3169)->text(), QStringLiteral("2.0"));

    a->SetGenerated(1);
    b->SetGenerated(1);
    Show(-1, 0);
    EXPECT_EQ(InLinkEdit(3168)->text(), QString());  // the two differ
    EXPECT_EQ(InLinkEdit(3169)->text(), QStringLiteral("2.5"));
}

TEST_F(PropertyBar, DrawingModeShowsDefaultsAndCodeFifteenTheVectorPage)
{
    AddSatin(40);
    S().m_DefFillType.m_nStitchType = FILL_SATIN;
    S().m_DefFillType.m_Satin.m_nSpacing = 33;
    S().m_vpCurrent.m_nLineWidth = 7;
    S().m_DefEffect.m_Jump.m_bUse = 0;
    // Set after an object with spacing 40 is selected: in this mode the pages must show the
    // default 33 as 0.33 and pass the selection over.
    g_nWorkMode = 1;
    Show(15, 1);
    EXPECT_EQ(bar->GetCurrentPage(), Bar::PAGE_OTHER);
    EXPECT_EQ(bar->SpecialPage()->ShownPage(), bar->SpecialPage()->VectorPage());
    EXPECT_EQ(bar->SpecialPage()->VectorPage()->WidthEdit()->text(), QStringLiteral("0.70"));
    EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("0.33"));
    EXPECT_FALSE(bar->JumpPage()->m_checkUse->isChecked());
    // The vector page belongs to code 15; another code in the same mode brings the embroidery page
    // back.
    Show(4, 1);
    EXPECT_EQ(bar->SpecialPage()->ShownPage(), bar->SpecialPage()->EmbPage());
}

TEST_F(PropertyBar, SelectionFillsFillAndEffectPagesFromTheObjects)
{
    // The default has the box ticked and the objects do not, so a cleared box must come from the
    // selection.
    S().m_DefEffect.m_Jump.m_bUse = 1;
    Show(3, 0);
    ASSERT_TRUE(bar->JumpPage()->m_checkUse->isChecked());
    // Two objects with the same spacing, because a value they did not share would leave the field
    // empty.
    for (int spacing : {40, 40}) {
        CStitchEffect e;
        SatinObject* o = AddSatin(spacing);
        // Reads the whole effect first, so that writing it back changes nothing but the jump flag.
        o->GetEffect(e);
        e.m_Jump.m_bUse = 0;
        o->SetEffect(e);
    }
    Show(-1, 0);
    EXPECT_EQ(SpacingEdit()->text(), QStringLiteral("0.40"));
    EXPECT_FALSE(bar->JumpPage()->m_checkUse->isChecked());
}

// ---- applying ---------------------------------------------------------------------------------

TEST_F(PropertyBar, EnterAppliesTheEditedFieldOnceAsOneUndoStep)
{
    SatinObject* a = AddSatin(40, 0);
    SatinObject* b = AddSatin(50, 1);
    Show(-1, 0);
    const int steps = UndoSteps();
    CGeneralEdit* spacing = SpacingEdit();
    spacing->selectAll();
    spacing->insert(QStringLiteral("0.60"));
    EXPECT_TRUE(ApplyButton()->isEnabled());
    // Immediate application is off in the fixture, so typing marks the edit as pending and leaves
    // the design alone.
    EXPECT_EQ(UndoSteps(), steps);

    QTest::keyClick(spacing, Qt::Key_Return);
    // Enter may take effect by way of the event loop, so the test waits for the step instead of
    // expecting it at once.
    ASSERT_TRUE(panetest::WaitFor([&] { return UndoSteps() == steps + 1; }, 2000));
    // One more pass gives a second application the chance to show itself; the count must still be
    // one step.
    QCoreApplication::processEvents();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(FillOf(a).m_Satin.m_nSpacing, 60);
    EXPECT_EQ(FillOf(b).m_Satin.m_nSpacing, 60);
    EXPECT_EQ(FillOf(a).m_Satin.m_nSplitLength, 690);  // only the edited field
    EXPECT_EQ(FillOf(b).m_Satin.m_nSplitLength, 700);
    EXPECT_FALSE(ApplyButton()->isEnabled());
    // The objects grew: the redraw covers both extents.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].what, 1);
    // The first object now covers 0 to 600 and the second 1000 to 1600, so the joined rectangle
    // runs to 1600; the extent before the edit ended at 1500.
    EXPECT_EQ(CRect(refreshes[0].rc), CRect(0, 0, 1600, 100));
}

TEST_F(PropertyBar, VectorEditWithOnlyEmbroiderySelectedAppliesNothing)
{
    AddSatin(40);
    Show(-1, 0);
    const int steps = UndoSteps();
    CGeneralEdit* width = bar->SpecialPage()->VectorPage()->WidthEdit();
    width->selectAll();
    width->insert(QStringLiteral("1.50"));
    ASSERT_TRUE(ApplyButton()->isEnabled());
    ApplyButton()->click();
    // No selected object can take a line width, so there is no undo step and no redraw, and the
    // edit stays pending with Apply enabled.
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(ApplyButton()->isEnabled());
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(PropertyBar, ImmediateApplicationTakesACheckBoxAtOnce)
{
    g_bPropertyChangeEffective = 1;
    SatinObject* a = AddSatin(40);
    CStitchEffect e;
    a->GetEffect(e);
    e.m_Jump.m_bUse = 0;
    // Cleared on the object before the request, so that the click below turns the box on and
    // changes a value.
    a->SetEffect(e);
    Show(-1, 0);
    const int steps = UndoSteps();
    ASSERT_FALSE(bar->JumpPage()->m_checkUse->isChecked());
    bar->JumpPage()->m_checkUse->click();
    // Checked without waiting for events: the step must exist as soon as the click returns.
    EXPECT_EQ(UndoSteps(), steps + 1);
    a->GetEffect(e);
    EXPECT_EQ(e.m_Jump.m_bUse, 1);
    EXPECT_FALSE(ApplyButton()->isEnabled());
}

TEST_F(PropertyBar, WithNothingEditableTheValuesBecomeTheDefaults)
{
    S().m_DefFillType.m_nStitchType = FILL_SATIN;
    S().m_DefFillType.m_bUnderAlongEdge = 0;
    Show(3, 0);
    // No object was added, so Apply has nowhere to write but the design's defaults.
    SpacingEdit()->setText(QStringLiteral("0.55"));
    CPropertyEmbDlg* emb = bar->SpecialPage()->EmbPage();
    emb->findChild<CGeneralEdit*>(QStringLiteral("3147"))->setText(QStringLiteral("3.10"));
    emb->findChild<CGeneralEdit*>(QStringLiteral("3148"))->setText(QStringLiteral("0.80"));
    QCheckBox* along = emb->findChild<QCheckBox*>(QStringLiteral("3149"));
    ASSERT_NE(along, nullptr);
    // The default was set to 0 before the pages were filled, so this click ticks the box and must
    // store 1.
    along->click();
    ASSERT_TRUE(ApplyButton()->isEnabled());
    ApplyButton()->click();
    // Texts return to whole hundredths: 0.55 becomes 55, 3.10 becomes 310 and 0.80 becomes 80.
    EXPECT_EQ(S().m_DefFillType.m_Satin.m_nSpacing, 55);
    EXPECT_EQ(S().m_DefFillType.m_nUnderRunLength, 310);
    EXPECT_EQ(S().m_DefFillType.m_nUnderEdgeDist, 80);
    EXPECT_EQ(S().m_DefFillType.m_bUnderAlongEdge, 1);
    ASSERT_EQ(refreshes.size(), 1u);
    // Changed defaults are announced with 3 and no rectangle, whereas a change to objects comes
    // with 1 and the area to redraw.
    EXPECT_EQ(refreshes[0].what, 3);
    EXPECT_TRUE(CRect(refreshes[0].rc).IsRectEmpty());
    EXPECT_FALSE(ApplyButton()->isEnabled());
}

// ---- the template -----------------------------------------------------------------------------

namespace {

// Stores a record in memory and returns the bytes, so two records can be compared over all they
// serialize without a field list. It works on a copy, so the caller's record is left alone.
template <class R>
std::vector<BYTE> Bytes(R record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        // Closing flushes the archive's buffer into the file; the bytes are complete only after
        // that.
        ar.Close();
    }
    return file.Data();
}

// A program folder of its own, with the user's "cfgpara" (where templates are saved), or with a
// file in the way of the user's folders, so that nothing can be saved.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withParams = true)
    {
        const char* out = std::getenv("NRV_TEST_OUTPUT");
        const fs::path base = out ? fs::path(out) : fs::temp_directory_path();
        fs::create_directories(base);
        std::string tmpl = (base / "bar-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a buffer it may change;
        // the root is read back from the same string.
        if (::mkdtemp(tmpl.data())) root = tmpl;
        // Without the folders, a plain file named "user" is made instead: a directory of that name
        // can then not be created, and saving has nowhere to go.
        if (withParams) fs::create_directories(Params());
        else std::ofstream(root / "user");
        AfxSetProgramFolderOverride(CString::FromUtf8(root.string()));
    }
    // The override is dropped before the folder vanishes. An immutable flag has to be lifted
    // first, since permissions cannot be restored nor files removed while it is set. The error
    // codes keep a missing folder from throwing here.
    ~ProgramFolder()
    {
        AfxSetProgramFolderOverride(CString());
        if (immutable) SetImmutable(false);
        std::error_code ec;
        fs::permissions(Params(), fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    fs::path Params() const { return root / "user/config/NorvaneDraw/cfgpara"; }
    // A missing file and an empty one both come back as an empty array.
    QByteArray Read() const
    {
        QFile f(QString::fromStdString((Params() / "stitchpara.ini").string()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // No write gets into the folder any more (as root, only an immutable folder refuses).
    bool Lock()
    {
        fs::permissions(Params(), fs::perms::owner_read | fs::perms::owner_exec);
        fs::path probe = Params() / "probe";
        // If the probe cannot be opened, the permissions were enough. Root passes them by, so the
        // probe is then created, removed again while that is still possible, and the immutable
        // flag set. False means that neither way works on this file system.
        if (!std::ofstream(probe)) return true;
        fs::remove(probe);
        return SetImmutable(true);
    }
    bool SetImmutable(bool on)
    {
        const int fd = ::open(Params().c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        // The flags are read first so that this one bit is changed and the folder's others are
        // written back as they were.
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        // Remembers that the flag was set, so the destructor knows it has to lift it.
        immutable = on && ok;
        return ok;
    }
    fs::path root;
    bool immutable = false;
};

}  // namespace

TEST_F(PropertyBar, SaveWritesEveryPageIntoTheTemplate)
{
    ProgramFolder folder;
    S().m_DefFillType.m_nStitchType = FILL_SATIN;
    Show(6, 1);  // the effects strip shown: the other strip's pages are written too
    SpacingEdit()->setText(QStringLiteral("0.47"));
    bar->SpecialPage()->VectorPage()->WidthEdit()->setText(QStringLiteral("1.20"));
    // The expected flag is the opposite of what the box shows now, so the test does not depend on
    // the default.
    const int jump = bar->JumpPage()->m_checkUse->isChecked() ? 1 : 0;
    bar->JumpPage()->m_checkUse->click();
    // Queued before the click, because the question is asked while the click is still being
    // handled.
    g_DialogSeam().m_answers.push_back(IDOK);
    bar->Button(Bar::ID_SAVE)->click();
    // A single text, the question itself: no message about a failure followed it.
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50821));

    STITCH_DEFAULTS saved;
    // Read back with the program's own loader, so the check covers the file as later readers will
    // see it.
    ASSERT_EQ(g_LoadStitchDefaults(saved), ParamFileLoad::Loaded);
    EXPECT_EQ(saved.m_FillType.m_Satin.m_nSpacing, 47);
    EXPECT_EQ(saved.m_VectorPara.m_nLineWidth, 12);
    EXPECT_EQ(saved.m_Effect.m_Jump.m_bUse, 1 - jump);
    // The rest as the pages show it: the design's defaults.
    EXPECT_EQ(Bytes(saved.m_OutlineType), Bytes(S().m_DefOutlineType));
    EXPECT_EQ(Bytes(saved.m_LetterPara), Bytes(S().m_DefLetterPara));
}

TEST_F(PropertyBar, SaveCancelledLeavesFileAndPendingEdits)
{
    ProgramFolder folder;
    SatinObject* a = AddSatin(40);
    Show(-1, 0);
    SpacingEdit()->setText(QStringLiteral("0.47"));
    g_DialogSeam().m_answers.push_back(IDCANCEL);
    // Counted before the cancelled save, and used again below to show that the two saves together
    // made one step.
    const int steps = UndoSteps();
    bar->Button(Bar::ID_SAVE)->click();
    EXPECT_TRUE(folder.Read().isEmpty());
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(ApplyButton()->isEnabled());
    // The text 0.47 waits in the page; the object still has its old 40.
    EXPECT_EQ(FillOf(a).m_Satin.m_nSpacing, 40);

    g_DialogSeam().m_answers.push_back(IDOK);
    bar->Button(Bar::ID_SAVE)->click();
    EXPECT_EQ(UndoSteps(), steps + 1);  // pending edits applied once, then written
    EXPECT_EQ(FillOf(a).m_Satin.m_nSpacing, 47);
    EXPECT_FALSE(ApplyButton()->isEnabled());
    STITCH_DEFAULTS saved;
    ASSERT_EQ(g_LoadStitchDefaults(saved), ParamFileLoad::Loaded);
    EXPECT_EQ(saved.m_FillType.m_Satin.m_nSpacing, 47);
}

TEST_F(PropertyBar, SaveThatCannotWriteSaysSoAndKeepsTheOldFile)
{
    {
        // The inner scope ends this folder before the next one is built: its destructor clears the
        // program folder override, which would otherwise undo the second folder's.
        ProgramFolder folder;
        Show(3, 0);
        g_DialogSeam().m_answers.push_back(IDOK);
        bar->OnSaveTemplate();
        // The first save must have succeeded, or the later comparison would just find nothing
        // equal to nothing.
        const QByteArray before = folder.Read();
        ASSERT_FALSE(before.isEmpty());
        if (!folder.Lock()) GTEST_SKIP() << "this file system lets every write through";
        SpacingEdit()->setText(QStringLiteral("0.47"));
        g_DialogSeam().m_shownTexts.clear();
        g_DialogSeam().m_answers.push_back(IDOK);
        bar->OnSaveTemplate();
        // Two texts: the question, answered with OK, and then the message that the file could not
        // be written.
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 2u);
        EXPECT_EQ(g_DialogSeam().m_shownTexts[1], g_LoadResString(50855));
        EXPECT_EQ(folder.Read(), before);
    }
    ProgramFolder bare(false);
    g_DialogSeam().m_shownTexts.clear();
    g_DialogSeam().m_answers.push_back(IDOK);
    bar->OnSaveTemplate();
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 2u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[1], g_LoadResString(50855));
    // The failed save must not have cleared the blocking file out of the way to make its folders.
    EXPECT_FALSE(fs::exists(bare.Params()));
}

// A template that is there but cannot be read whole (cut short, or a record of a newer version)
// is never replaced: the other records would be lost to factory values.
TEST_F(PropertyBar, SaveLeavesATemplateItCannotReadAndSaysWhy)
{
    ProgramFolder folder;
    Show(6, 0);
    g_DialogSeam().m_answers.push_back(IDOK);
    // Lets the program write a valid template first, so both damaged versions differ from a
    // readable one by a known change.
    bar->Button(Bar::ID_SAVE)->click();
    const QByteArray whole = folder.Read();
    ASSERT_FALSE(whole.isEmpty());
    QByteArray newer = whole;
    newer[0] = 99;  // the first record's version
    // One copy loses its last 3 bytes, the other has its full length but another version number.
    for (const QByteArray& bytes : {whole.left(whole.size() - 3), newer}) {
        {
            // The scope closes the file, so all bytes are on disk before the save looks at them.
            QFile f(QString::fromStdString((folder.Params() / "stitchpara.ini").string()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        SpacingEdit()->setText(QStringLiteral("0.47"));
        g_DialogSeam().m_shownTexts.clear();
        g_DialogSeam().m_answers.push_back(IDOK);
        bar->Button(Bar::ID_SAVE)->click();
        // The one text is the refusal, so the question was never put: the file is judged before
        // the user is asked.
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(52000));
        EXPECT_EQ(folder.Read(), bytes);
        // Drops an answer that was not used up, so that it cannot stand in for one in the next
        // round.
        g_DialogSeam().m_answers.clear();
    }
}
// The text page needs no more width with a system font than with a letter font: the system font
// list, whose entries show a sample beside each name, gives way rather than widen the pane or
// push the page under a sideways scroll bar.
TEST_F(PropertyBar, TextPageIsNoWiderWithASystemFont)
{
    // Returns the least width the text page asks for with the given font type, or -1 when the
    // current tab is no scroll area. Nothing is selected, so the page is filled from the default
    // letter record.
    const auto least = [&](int type) {
        S().m_DefLetterPara.m_nFontType = type;
        Show(13, 1);
        // Lets showing and hiding of controls reach the layout before its size is measured.
        QCoreApplication::processEvents();
        // Makes sure the page really switched: 3071 must be visible for a system font and 3088 for
        // a letter font, or both widths would measure the same state.
        EXPECT_EQ(bar->findChild<QWidget*>(type ? QStringLiteral("3071") : QStringLiteral("3088"))->isVisible(), true);
        auto* scroll = qobject_cast<QScrollArea*>(bar->ParamStrip()->currentWidget());
        return scroll ? scroll->widget()->minimumSizeHint().width() : -1;
    };
    const int letters = least(0);
    // Rules out the -1, against which the comparison below would mean nothing.
    ASSERT_GT(letters, 0);
    EXPECT_LE(least(1), letters);
}

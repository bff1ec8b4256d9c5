// The panel mechanics through the satin panel: the road of one edit to the design, notifications,
// flags, limits and the numeric-edit swap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

#include "controls/general_edit.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/fill_type_selected.h"
#include "primitives/nrvprimitive.h"
#include "panels/satin_panel.h"

namespace {

// An application already created by other tests in the same process is reused, as Qt allows just
// one. The static arguments must outlive it, because it refers to them.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Applies the panel's flagged fields to the selection, as the property bar will.
class TestHost : public QWidget, public CParaHost {
public:
    // Both pointers may stay null. Apply requests are then counted but change no design, which
    // suits the tests that look at the panel alone.
    CNrvStyle* style = nullptr;
    CStitchSatinDlg* panel = nullptr;
    int changed = 0;
    int applied = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override
    {
        ++applied;
        if (!style || !panel) return;
        // ApplyParametersToSelection takes every page's record together with its flags, so all of
        // them have to exist even though just the satin part is filled.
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
        // The flag twins start out set. Without these calls the default values of all the other
        // records would be written into the selected objects.
        outlineFlags.SetAll(0);
        fillFlags.SetAll(0);
        effectFlags.SetAll(0);
        connectFlags.SetAll(0);
        vectorFlags.SetAll(0);
        imageFlags.SetAll(0);
        letterFlags.SetAll(0);
        pages.m_bColumn = 1;
        fill.m_nStitchType = FILL_SATIN;
        // Fills the satin record and marks the edited fields in one step. Flags of untouched
        // fields stay 0, so each object keeps its own values there.
        panel->GetPara(fill.m_Satin, fillFlags.m_Satin);
        style->ApplyParametersToSelection(nullptr, pages, outlineFlags, outline, fillFlags, fill, effectFlags, effect,
                                          connectFlags, connect, vectorFlags, vector, imageFlags, image,
                                          letterFlags, letter);
        // The edits are now in the design. Left set, the flags would make the next apply write the
        // same fields again.
        panel->ClearChangeFlags();
    }
};

// Host, a page between, and the panel: the host is found past the page.
// Constructed first, so that the application exists before any widget member.
struct AppGuard {
    AppGuard() { EnsureApp(); }
};

struct Rig {
    // Members are constructed in the order they are declared, so this must stay above host.
    AppGuard app;
    TestHost host;
    QWidget* page;
    CStitchSatinDlg* panel;
    Rig()
    {
        EnsureApp();
        page = new QWidget(&host);
        auto* layout = new QVBoxLayout(page);
        // The page, not the host, is the parent, so the panel has to search further up the parent
        // chain for its host.
        panel = new CStitchSatinDlg(page);
        layout->addWidget(panel);
        host.panel = panel;
    }
    CGeneralEdit* Edit(int id) { return panel->findChild<CGeneralEdit*>(QString::number(id)); }
    template <class T>
    T* Control(int id)
    {
        return panel->findChild<T*>(QString::number(id));
    }
};

// Sets the global setting for one test and restores it in the destructor, so a test that leaves
// early through ASSERT does not affect later ones. The member initialiser saves the old value
// before the constructor body overwrites it.
struct SettingGuard {
    int saved = g_bPropertyChangeEffective;
    explicit SettingGuard(int value) { g_bPropertyChangeEffective = value; }
    ~SettingGuard() { g_bPropertyChangeEffective = saved; }
};

CStitchSatinData Flags(int value)
{
    CStitchSatinData f;
    f.SetAll(value);
    return f;
}

// Turns an object's fill into its serialised bytes, so that two states can be compared in
// everything Serialize writes without listing fields.
std::vector<BYTE> FillBytes(CNrvPrimitive* o)
{
    CStitchFillType f;
    o->GetFillType(f);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        f.Serialize(ar);
        // The archive buffers its output, so it has to be closed before the file's data is read.
        ar.Close();
    }
    return file.Data();
}

// A fill object of the model that copies itself whole for the undo steps.
class FillObject : public CNrvPrimitive {
public:
    explicit FillObject(CNrvStyle* s) : CNrvPrimitive(s, 10, PRIM_KIND_EMBROIDERY) {}
    // Left empty because these tests compare parameters and need no stitches.
    void GenerateStitches() override {}
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override
    {
        // The mask decides which fields are taken from fill; the others keep the object's own
        // values. The test of one edit on two objects depends on this.
        g_SetFillTypeSelected(m_FillType, fill, mask, false);
    }
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        // When target already points to an object, that object is overwritten and keeps its
        // address. Otherwise a new one is created and handed back through target as well as the
        // return value.
        CNrvPrimitive* c = target && *target ? *target : new FillObject(GetOwner());
        c->CopyAttributes(this);
        c->CopyStitches(this);
        if (target) *target = c;
        return c;
    }
};

CNrvPrimitive* AddSatin(CNrvStyle& s, int spacing)
{
    auto* o = new FillObject(&s);
    s.AddObject(o);
    // Parameters are applied to the selection, so an unselected object would not receive them.
    o->SetSelected(1);
    CStitchFillType f;
    f.m_nStitchType = FILL_SATIN;
    f.m_Satin.m_nSpacing = spacing;
    // Spacings of 40 and 50 give split lengths of 690 and 700.
    f.m_Satin.m_nSplitLength = 650 + spacing;  // every object its own other values
    o->SetFillType(f);
    return o;
}

// Every field, padding aside.
void ExpectSame(const CStitchSatin& got, const CStitchSatin& want)
{
    EXPECT_EQ(got.m_nRepeatCount, want.m_nRepeatCount);
    EXPECT_EQ(got.m_nSpacing, want.m_nSpacing);
    EXPECT_EQ(got.m_bAutoSplit, want.m_bAutoSplit);
    EXPECT_EQ(got.m_nSplitLength, want.m_nSplitLength);
    EXPECT_EQ(got.m_nMinStitch, want.m_nMinStitch);
    EXPECT_EQ(got.m_bBothSides, want.m_bBothSides);
    EXPECT_EQ(got.m_nInterval, want.m_nInterval);
    EXPECT_EQ(got.m_bCompA, want.m_bCompA);
    EXPECT_EQ(got.m_nCompPosA, want.m_nCompPosA);
    EXPECT_EQ(got.m_nCompValueA, want.m_nCompValueA);
    EXPECT_EQ(got.m_bCompB, want.m_bCompB);
    EXPECT_EQ(got.m_nCompPosB, want.m_nCompPosB);
    EXPECT_EQ(got.m_nCompValueB, want.m_nCompValueB);
    EXPECT_EQ(got.m_nCompType, want.m_nCompType);
}

}  // namespace

// Follows one typed value from the edit through the host into two objects and back by undo. The
// objects differ in spacing and split length, so copying more than the edited field from one to
// the other would show up.
TEST(ParaPanel, RoadOfOneEditReachesBothObjectsAsOneUndoStep)
{
    // With the setting at 0, typing is reported to the host as it happens.
    SettingGuard setting(0);
    Rig rig;
    CNrvStyle style;
    CNrvPrimitive* a = AddSatin(style, 40);
    CNrvPrimitive* b = AddSatin(style, 50);
    const std::vector<BYTE> beforeA = FillBytes(a), beforeB = FillBytes(b);
    rig.host.style = &style;

    CStitchSatin common;
    CStitchSatinData load;
    rig.panel->SetPara(common, load);
    rig.panel->OnInitDialog();
    CStitchFillType fa;
    a->GetFillType(fa);
    common = fa.m_Satin;
    // These two fields differ between the objects, so they are loaded as mixed. The rest of the
    // record is taken from the first object.
    load.m_bSpacing = 0;
    load.m_bSplitLength = 0;
    rig.panel->UpdatePara(common, load);
    CGeneralEdit* spacing = rig.Edit(3215);
    ASSERT_NE(spacing, nullptr);
    EXPECT_TRUE(spacing->text().isEmpty());
    EXPECT_EQ(rig.host.changed, 0);
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_FALSE(changes.IsAnySet());

    // insert() changes the text once and so leads to one notification; separate key presses would
    // change it four times.
    spacing->insert(QStringLiteral("0.45"));  // typed in one go
    EXPECT_EQ(spacing->text(), QStringLiteral("0.45"));
    EXPECT_EQ(rig.host.changed, 1);
    const int changedCalls = rig.host.changed;
    EXPECT_EQ(rig.host.applied, 0);
    const int steps = (int)style.m_listUndo.GetCount();

    QTest::keyClick(spacing, Qt::Key_Return);
    EXPECT_EQ(rig.host.applied, 0);  // queued, not yet delivered
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.host.applied, 1);
    EXPECT_EQ(rig.host.changed, changedCalls);
    // Two objects were changed, but the count grows by one, so a single undo has to restore both.
    EXPECT_EQ((int)style.m_listUndo.GetCount(), steps + 1);

    for (CNrvPrimitive* o : {a, b}) {
        CStitchFillType f;
        o->GetFillType(f);
        EXPECT_EQ(f.m_Satin.m_nSpacing, 45);
    }
    // Everything else keeps its bytes: put the old spacing back and compare.
    auto withSpacing = [](CNrvPrimitive* o, int spacing) {
        CStitchFillType f;
        o->GetFillType(f);
        f.m_Satin.m_nSpacing = spacing;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            f.Serialize(ar);
            ar.Close();
        }
        return file.Data();
    };
    // If spacing alone was changed, putting back 40 and 50 reproduces the original bytes,
    // including the differing split lengths.
    EXPECT_EQ(withSpacing(a, 40), beforeA);
    EXPECT_EQ(withSpacing(b, 50), beforeB);

    RECT rc;
    style.Undo(rc);
    EXPECT_EQ(FillBytes(a), beforeA);
    EXPECT_EQ(FillBytes(b), beforeB);
}

// With the setting at 1, typed text is held back from the host until it is applied, while a check
// box still reports at once. The typed field is flagged all the same.
TEST(ParaPanel, WithChangesEffectiveTypingIsSilentAndAClickNotifiesAtOnce)
{
    SettingGuard setting(1);
    Rig rig;
    CStitchSatin rec;
    rig.panel->SetPara(rec, Flags(1));
    rig.panel->OnInitDialog();
    QTest::keyClicks(rig.Edit(3215), QStringLiteral("1"));
    EXPECT_EQ(rig.host.changed, 0);
    auto* check = rig.Control<QCheckBox>(3226);
    ASSERT_NE(check, nullptr);
    // Automatic splitting is off in the default record, so its edits start disabled and the click
    // below enables them.
    EXPECT_FALSE(rig.Edit(3216)->isEnabled());
    check->click();
    EXPECT_EQ(rig.host.changed, 1);
    EXPECT_TRUE(rig.Edit(3216)->isEnabled());
    EXPECT_TRUE(rig.Edit(3217)->isEnabled());
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_bAutoSplit, 1);
    EXPECT_EQ(changes.m_bAutoSplit, 1);
    EXPECT_EQ(changes.m_bSpacing, 1);
}

// A panel without a host must accept edits and the Return key, then hand out its values when
// asked. Entry 3 of this list stands for 7.
TEST(ParaPanel, WithoutHostNothingIsSentAndFlagsAreStillKept)
{
    EnsureApp();
    CStitchSatinDlg panel;
    panel.SetPara(CStitchSatin(), Flags(1));
    panel.OnInitDialog();
    auto* combo = panel.findChild<QComboBox*>(QStringLiteral("3211"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(3);
    emit combo->activated(3);
    QTest::keyClick(panel.findChild<CGeneralEdit*>(QStringLiteral("3218")), Qt::Key_Return);
    CStitchSatin got;
    CStitchSatinData changes;
    panel.GetPara(got, changes);
    EXPECT_EQ(got.m_nRepeatCount, 7);
    EXPECT_EQ(changes.m_bRepeatCount, 1);
}

TEST(ParaPanel, RecordsComeBackUnchangedThroughSetUpdateAndGet)
{
    Rig rig;
    CStitchSatin first;
    first.m_nRepeatCount = 20;
    first.m_nSpacing = 45;
    first.m_bAutoSplit = 1;
    first.m_nSplitLength = 1210;
    first.m_nMinStitch = 33;
    first.m_bBothSides = 1;
    first.m_nInterval = 7;
    first.m_bCompA = 1;
    first.m_nCompPosA = 1;
    first.m_nCompValueA = -480;
    first.m_nCompType = 2;
    CStitchSatin second = first;
    second.m_nRepeatCount = 50;
    second.m_nSpacing = 10000;
    second.m_bAutoSplit = 0;
    second.m_nSplitLength = 1;
    second.m_nInterval = 100;
    second.m_nCompValueB = 499;
    for (const CStitchSatin& rec : {first, second}) {
        SCOPED_TRACE(rec.m_nSpacing);
        // A fresh rig for each record checks the opening path on its own; the outer rig is kept
        // for changing from the first record to the second.
        Rig r;
        r.panel->SetPara(rec, Flags(1));
        r.panel->OnInitDialog();
        CStitchSatin got;
        CStitchSatinData changes;
        r.panel->GetPara(got, changes);
        ExpectSame(got, rec);
        EXPECT_FALSE(changes.IsAnySet());
    }
    rig.panel->SetPara(first, Flags(1));
    rig.panel->OnInitDialog();
    rig.panel->UpdatePara(second, Flags(1));
    EXPECT_EQ(rig.host.changed, 0);
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    ExpectSame(got, second);
    EXPECT_FALSE(changes.IsAnySet());
    // Entry 11 of the list stands for the repeat count of 50.
    EXPECT_EQ(rig.Control<QComboBox>(3211)->currentIndex(), 11);
    EXPECT_FALSE(rig.Control<QCheckBox>(3226)->isChecked());
}

TEST(ParaPanel, LoadFlagZeroBlanksEachControl)
{
    Rig rig;
    CStitchSatin rec;
    // The box would be checked if its load flag were ignored, so finding it unchecked shows that
    // the flag wins over the value.
    rec.m_bAutoSplit = 1;
    rig.panel->SetPara(rec, Flags(0));
    rig.panel->OnInitDialog();
    for (int id : {3215, 3216, 3217, 3218}) EXPECT_TRUE(rig.Edit(id)->text().isEmpty()) << id;
    EXPECT_FALSE(rig.Control<QCheckBox>(3226)->isChecked());
    EXPECT_EQ(rig.Control<QComboBox>(3211)->currentIndex(), -1);
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_FALSE(changes.IsAnySet());
    // A blank edit still returns the value held in the record, not 0.
    EXPECT_EQ(got.m_nSpacing, rec.m_nSpacing);
    EXPECT_EQ(rig.host.changed, 0);
}

TEST(ParaPanel, OutOfRangeValuesAreShownAndReturnedAtTheNearerLimit)
{
    Rig rig;
    CStitchSatin rec;
    // 1250 is above the limit of 1210 and 0 is below the minimum of 1, so one record covers both
    // directions.
    rec.m_nSplitLength = 1250;
    rec.m_nSpacing = 0;
    rig.panel->SetPara(rec, Flags(1));
    rig.panel->OnInitDialog();
    EXPECT_EQ(rig.Edit(3216)->text(), QStringLiteral("12.10"));
    EXPECT_EQ(rig.Edit(3215)->text(), QStringLiteral("0.01"));
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nSplitLength, 1210);
    EXPECT_EQ(got.m_nSpacing, 1);
}

// Enter applies before the edit loses the focus: the typed value is still clamped.
TEST(ParaPanel, TypedOutOfRangeValueIsClampedWhenRead)
{
    Rig rig;
    rig.panel->SetPara(CStitchSatin(), Flags(1));
    rig.panel->OnInitDialog();
    CGeneralEdit* interval = rig.Edit(3218);
    // 150 is above the limit of 100, and no focus change takes place before Return that could
    // correct it.
    interval->setText(QStringLiteral("150"));
    QTest::keyClick(interval, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.host.applied, 1);
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nInterval, 100);
    EXPECT_EQ(changes.m_bInterval, 1);
}

TEST(ParaPanel, AnEmptiedEditGivesTheHeldValueWithoutItsChangeFlag)
{
    Rig rig;
    CStitchSatin rec;
    rec.m_nSpacing = 45;
    rig.panel->SetPara(rec, Flags(1));
    rig.panel->OnInitDialog();
    // Clearing an edit means that no value was given. The panel falls back to the held 45 and
    // leaves the flag at 0, so applying it would change nothing.
    rig.Edit(3215)->setText(QString());
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nSpacing, 45);
    EXPECT_EQ(changes.m_bSpacing, 0);
}

// A field whose value stays while its load flag changes gets its control rewritten.
TEST(ParaPanel, UpdateRewritesAControlWhoseLoadFlagChanged)
{
    Rig rig;
    CStitchSatin rec;
    rec.m_nSpacing = 45;
    rec.m_nRepeatCount = 3;
    CStitchSatinData mixed = Flags(1);
    mixed.m_bSpacing = 0;
    mixed.m_bRepeatCount = 0;
    rig.panel->SetPara(rec, mixed);
    rig.panel->OnInitDialog();
    EXPECT_TRUE(rig.Edit(3215)->text().isEmpty());
    // The record is the same as before and just the flags differ. An update that compared values
    // alone would leave the controls blank.
    rig.panel->UpdatePara(rec, Flags(1));
    EXPECT_EQ(rig.Edit(3215)->text(), QStringLiteral("0.45"));
    EXPECT_EQ(rig.Control<QComboBox>(3211)->currentIndex(), 1);
    rig.panel->UpdatePara(rec, mixed);
    EXPECT_TRUE(rig.Edit(3215)->text().isEmpty());
    EXPECT_EQ(rig.Control<QComboBox>(3211)->currentIndex(), -1);
    EXPECT_EQ(rig.host.changed, 0);
}

TEST(ParaPanel, RepeatCountOutsideTheListIsKept)
{
    Rig rig;
    CStitchSatin rec;
    rec.m_nRepeatCount = 4;
    rig.panel->SetPara(rec, Flags(1));
    rig.panel->OnInitDialog();
    // The list has no entry for 4, so none is selected. GetPara must then return the held value
    // and not derive one from index -1.
    EXPECT_EQ(rig.Control<QComboBox>(3211)->currentIndex(), -1);
    CStitchSatin got;
    CStitchSatinData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nRepeatCount, 4);
}

TEST(ParaPanel, StoredParaAfterDestroyHasTheTypedInterval)
{
    EnsureApp();
    CStitchSatinDlg panel;
    panel.SetPara(CStitchSatin(), Flags(1));
    panel.OnInitDialog();
    QTest::keyClicks(panel.findChild<CGeneralEdit*>(QStringLiteral("3218")), QStringLiteral("5"));
    // Afterwards the result is read with GetStoredPara instead of GetPara, as the window counts as
    // closed.
    panel.OnDestroy();
    CStitchSatin got;
    CStitchSatinData changes;
    panel.GetStoredPara(got, changes);
    EXPECT_EQ(got.m_nInterval, 5);
    EXPECT_EQ(changes.m_bInterval, 1);
}

TEST(ParaPanel, ReplaceControlKeepsTheCellAndTheName)
{
    EnsureApp();
    QWidget dialog;
    auto* grid = new QGridLayout(&dialog);
    // The placeholder sits in a nested box, so the replacement has to find the layout that really
    // holds it and not assume the dialog's own grid.
    auto* box = new QWidget(&dialog);
    auto* inner = new QGridLayout(box);
    grid->addWidget(box, 0, 0);
    auto* placeholder = new QLineEdit(box);
    placeholder->setObjectName(QStringLiteral("3300"));
    inner->addWidget(placeholder, 2, 1);
    for (int scroll : {0, 1}) {
        // The edit is created without a parent. The replacement has to give it the placeholder's
        // parent, name and cell.
        auto* edit = new CGeneralEdit();
        if (scroll) {
            auto* p2 = new QLineEdit(box);
            p2->setObjectName(QStringLiteral("3301"));
            inner->addWidget(p2, 3, 1);
            g_ReplaceControlWithScrollEdit(&dialog, 3301, edit);
        } else {
            g_ReplaceControlWithEdit(&dialog, 3300, edit);
        }
        const QString name = QString::number(3300 + scroll);
        EXPECT_EQ(edit->objectName(), name);
        // Exactly one widget may carry the name right after the call. A placeholder that lingered
        // under it would make later lookups by number ambiguous.
        EXPECT_EQ(dialog.findChildren<QWidget*>(name).size(), 1);
        EXPECT_EQ(edit->parentWidget(), box);
        // The two placeholders were put in rows 2 and 3, so the row is 2 + scroll.
        EXPECT_EQ(inner->itemAtPosition(2 + scroll, 1)->widget(), edit);
        EXPECT_NE(edit->m_Spin, nullptr);
    }
}

TEST(ParaPanel, Pictures)
{
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (out.isEmpty()) GTEST_SKIP();
    const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
    QDir().mkpath(dir);
    // Spacing, repeat count and the split box are shown as mixed, so the second picture has a
    // blank edit, an empty list and a cleared box.
    CStitchSatinData mixed = Flags(1);
    mixed.m_bSpacing = 0;
    mixed.m_bRepeatCount = 0;
    mixed.m_bAutoSplit = 0;
    for (int i = 0; i < 2; ++i) {
        Rig rig;
        rig.panel->SetPara(CStitchSatin(), i ? mixed : Flags(1));
        rig.panel->OnInitDialog();
        rig.host.resize(270, 300);
        rig.host.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(rig.panel->grab().save(dir + (i ? QStringLiteral("/satin_mixed.png") : QStringLiteral("/satin.png"))));
    }
}

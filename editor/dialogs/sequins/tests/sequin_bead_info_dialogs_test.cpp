// The sequin and bead settings dialogs as the view's settings commands use them: the selection's
// gathered table in, the flagged entries back and applied by the design model as one undo step.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QListWidget>

#include "controls/general_edit.h"
#include "dialogs/sequins/sequin_bead_info_dialogs.h"
#include "dialogs/sequins/sequin_codes.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/threads/thread_colour_dialogs.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/nrvprimitive.h"

namespace {

// The least a concrete primitive needs: it generates no stitches, so the cases deal with its
// sequin and bead tables alone.
class Probe : public CNrvPrimitive {
public:
    Probe(CNrvStyle* s) : CNrvPrimitive(s, 10, PRIM_KIND_EMBROIDERY) {}
    void GenerateStitches() override {}
    // Copies into *target when the caller supplies an object and otherwise creates a probe under
    // the same owner; either way the caller's pointer ends up at the result. Both target and
    // *target may be null.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        CNrvPrimitive* c = target && *target ? *target : new Probe(GetOwner());
        c->CopyAttributes(this);
        c->CopyStitches(this);
        if (target) *target = c;
        return c;
    }
};

// The probe is selected at once because the style's gather and apply functions work on the
// selection; an unselected one would leave the dialogs nothing to show or change.
Probe* AddProbe(CNrvStyle& s)
{
    auto* o = new Probe(&s);
    s.AddObject(o);
    o->SetSelected(1);
    CStitchFillType f;
    f.m_nStitchType = FILL_SATIN;
    o->SetFillType(f);
    return o;
}

// Flattens the table to six values an entry, so value j of entry i sits at 6 * i + j and fifteen
// entries make 90. The second colour of entry 2 is at 6 * 2 + 4 = 16.
QVariantList SequinList(const CSequinInfo* t)
{
    QVariantList v;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        v << (int)t[i].m_nShape << t[i].m_nSize << t[i].m_nHoleSize << (uint)t[i].m_clrColor << (uint)t[i].m_clrColor2
          << t[i].m_nTransparency;
    return v;
}
// Keeps the order of SequinList, so a flag and the value it speaks for share one index.
QVariantList SequinFlagList(const CSequinInfoData* f)
{
    QVariantList v;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        v << f[i].m_bShape << f[i].m_bSize << f[i].m_bHoleSize << f[i].m_bColor << f[i].m_bColor2 << f[i].m_bTransparency;
    return v;
}
// Five values an entry: length, width, shape, colour, transparency. Fifteen entries make 75.
QVariantList BeadList(const CBeadInfo* t)
{
    QVariantList v;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        v << t[i].m_nLength << t[i].m_nWidth << t[i].m_nShape << (uint)t[i].m_clrColor << t[i].m_nTransparency;
    return v;
}
// The order differs from BeadList: shape comes first here, then length and width. The length of
// entry i is value 5 * i but flag 5 * i + 1, so the two lists must not be read with one index for
// the first three fields.
QVariantList BeadFlagList(const CBeadInfoData* f)
{
    QVariantList v;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        v << f[i].m_bShape << f[i].m_bLength << f[i].m_bWidth << f[i].m_bColor << f[i].m_bTransparency;
    return v;
}

// Goes through key events, not setText, so that the edit takes the text as typed by a user.
void Retype(CGeneralEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to the
// list itself.
void SelectEntry(QWidget* d, int id, int row)
{
    auto* list = Child<QListWidget>(d, id);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

// Two selected probes disagree on one outer diameter. The case follows that entry through
// gathering, the dialog and the model, and checks that a field left blank never overwrites the
// differing values.
TEST(SequinInfoDialog, MixedEntryStaysBlankAndUnflagged)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    g_RegisterThreadDialogs();
    CNrvStyle s;
    Probe* a = AddProbe(s);
    Probe* b = AddProbe(s);
    CSequinInfo ta[SEQUIN_DEVICE_COUNT], tb[SEQUIN_DEVICE_COUNT];
    a->GetSequinTable(ta);
    b->GetSequinTable(tb);
    ta[2].m_nSize = 300;
    tb[2].m_nSize = 450;
    a->SetSequinTable(ta);
    b->SetSequinTable(tb);
    CSequinInfo gathered[SEQUIN_DEVICE_COUNT];
    CSequinInfoData flags[SEQUIN_DEVICE_COUNT];
    s.UpdateSequinSettings(gathered, flags);
    // The rest depends on this: 0 marks a value on which the selection disagrees, and the dialog
    // shows it blank.
    ASSERT_EQ(flags[2].m_bSize, 0);

    // The map works both ways: the dialog starts from these values, and after OK its table and
    // flags are read back under the same keys.
    QVariantMap v{{QStringLiteral("m_SequinTable"), SequinList(gathered)},
                  {QStringLiteral("m_SequinFlags"), SequinFlagList(flags)},
                  {QStringLiteral("m_nResult"), 0},
                  {QStringLiteral("m_nCurrent"), 0}};
    const int r = RunThroughSeam("CSequinInfoDlg", v, [](QDialog* d) {
        EXPECT_EQ(Child<QListWidget>(d, 3492)->count(), 15);
        EXPECT_EQ(Child<QComboBox>(d, 3493)->count(), 4);
        SelectEntry(d, 3492, 2);
        // Size is mixed and so blank, while the hole size next to it agrees and is shown.
        EXPECT_TRUE(Child<CGeneralEdit>(d, 3498)->text().isEmpty());
        EXPECT_FALSE(Child<CGeneralEdit>(d, 3499)->text().isEmpty());
        // The back colour through the colour dialog.
        OnNextModal([](QWidget* w) {
            auto* c = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(c, nullptr);
            c->setCurrentColor(QColor(1, 2, 3));
            c->accept();
        });
        // The handler has to be queued before this click, because the click opens a modal colour
        // dialog and returns only once that has closed.
        Click(d, 3495);
        // "设置所有" with the outer diameter blank copies only the other two.
        Retype(Child<CGeneralEdit>(d, 3500), QStringLiteral("40"));
        Click(d, 3502);
        SavePicture(d, QStringLiteral("sequin_settings"));
        // Buttons 1 and 2 are IDOK and IDCANCEL, here and in the other cases.
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    const QVariantList back = v.value(QStringLiteral("m_SequinTable")).toList();
    const QVariantList changes = v.value(QStringLiteral("m_SequinFlags")).toList();
    ASSERT_EQ(back.size(), 90);
    ASSERT_EQ(changes.size(), 90);
    // Flags change their meaning on the way back: going in, 0 means the selection differs; coming
    // out, 1 means the dialog changed the value. Hole size and transparency are flagged in all
    // fifteen entries, the second colour only in entry 2, where it was picked.
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[6 * i + 1].toInt(), 0);  // outer diameter: never flagged
        EXPECT_EQ(changes[6 * i + 2].toInt(), 1);
        EXPECT_EQ(changes[6 * i + 5].toInt(), 1);
        EXPECT_EQ(back[6 * i + 5].toInt(), 40);
        EXPECT_EQ(changes[6 * i + 4].toInt(), i == 2 ? 1 : 0);
    }
    EXPECT_EQ(back[6 * 2 + 4].toUInt(), (uint)RGB(1, 2, 3));
    // 0 tells a plain OK from the endings by a colour pick, which give 1 or 2.
    EXPECT_EQ(v.value(QStringLiteral("m_nResult")).toInt(), 0);

    // Applied by the model: the diameters stay as they were.
    CSequinInfo entries[SEQUIN_DEVICE_COUNT];
    // The flat lists are unpacked by hand into the structures that the model takes.
    CSequinInfoData entryFlags[SEQUIN_DEVICE_COUNT];
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        const int k = 6 * i;
        entries[i].m_nShape = (BYTE)back[k].toInt();
        entries[i].m_nSize = back[k + 1].toInt();
        entries[i].m_nHoleSize = back[k + 2].toInt();
        entries[i].m_clrColor = back[k + 3].toUInt();
        entries[i].m_clrColor2 = back[k + 4].toUInt();
        entries[i].m_nTransparency = back[k + 5].toInt();
        // The pointers stand in the order of SequinFlagList, so flag k + j lands in its own field;
        // a different order here would apply the wrong fields.
        int* f[6] = {&entryFlags[i].m_bShape, &entryFlags[i].m_bSize, &entryFlags[i].m_bHoleSize,
                     &entryFlags[i].m_bColor, &entryFlags[i].m_bColor2, &entryFlags[i].m_bTransparency};
        for (int j = 0; j < 6; ++j) *f[j] = changes[k + j].toInt();
    }
    s.ApplySequinSettingsToSelection(entries, entryFlags);
    a->GetSequinTable(ta);
    b->GetSequinTable(tb);
    // Both diameters survive although one table was applied to both objects, since their flag was
    // 0.
    EXPECT_EQ(ta[2].m_nSize, 300);
    EXPECT_EQ(tb[2].m_nSize, 450);
    EXPECT_EQ(tb[2].m_clrColor2, RGB(1, 2, 3));
    // Entry 7 was never selected in the dialog; it has 40 only through the button that sets all
    // entries.
    EXPECT_EQ(ta[7].m_nTransparency, 40);
}

// Two buttons end the dialog with IDOK and a code that says which colour is to be picked, leaving
// the pick itself to the caller; Cancel is run as the contrast.
TEST(SequinInfoDialog, ColourPickEndsWithItsCode)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    CSequinInfo t[SEQUIN_DEVICE_COUNT];
    CSequinInfoData f[SEQUIN_DEVICE_COUNT];
    SetDefaultSequinTable(t);
    for (int pick : {3503, 3504, 2}) {
        SCOPED_TRACE(pick);
        QVariantMap v{{QStringLiteral("m_SequinTable"), SequinList(t)},
                      {QStringLiteral("m_SequinFlags"), SequinFlagList(f)},
                      {QStringLiteral("m_nResult"), 0},
                      {QStringLiteral("m_nCurrent"), 0}};
        const int r = RunThroughSeam("CSequinInfoDlg", v, [pick](QDialog* d) {
            SelectEntry(d, 3492, 4);
            Click(d, pick);
        });
        if (pick == 2) {
            EXPECT_EQ(r, IDCANCEL);
            continue;
        }
        ASSERT_EQ(r, IDOK);
        EXPECT_EQ(v.value(QStringLiteral("m_nResult")).toInt(), pick == 3503 ? 1 : 2);
        // The entry comes back with the code, as the caller has to know where the picked colour
        // belongs.
        EXPECT_EQ(v.value(QStringLiteral("m_nCurrent")).toInt(), 4);
        const QVariantList changes = v.value(QStringLiteral("m_SequinFlags")).toList();
        // Index 27 is the first colour of entry 4 and 28 the second. The flag is already set
        // although the dialog itself chose no colour.
        EXPECT_EQ(changes[6 * 4 + (pick == 3503 ? 3 : 4)].toInt(), 1);
    }
}

// Changes one length and checks that the other entries, and the other fields compared, keep their
// values through the dialog and the model.
TEST(BeadInfoDialog, HeightOfOneEntryIsAppliedAlone)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    CNrvStyle s;
    Probe* a = AddProbe(s);
    CBeadInfo before[SEQUIN_DEVICE_COUNT];
    a->GetBeadTable(before);
    CBeadInfo gathered[SEQUIN_DEVICE_COUNT];
    CBeadInfoData flags[SEQUIN_DEVICE_COUNT];
    s.GatherSelectionBeads(gathered, flags);

    QVariantMap v{{QStringLiteral("m_BeadTable"), BeadList(gathered)},
                  {QStringLiteral("m_BeadFlags"), BeadFlagList(flags)},
                  {QStringLiteral("m_nResult"), 0},
                  {QStringLiteral("m_nCurrent"), 0}};
    const int r = RunThroughSeam("CBeadInfoDlg", v, [](QDialog* d) {
        // The list offers eleven entries while the table carries fifteen; the last four still
        // travel in the lists.
        EXPECT_EQ(Child<QListWidget>(d, 5271)->count(), 11);
        EXPECT_FALSE(Child<QWidget>(d, 5273)->isVisible());
        SelectEntry(d, 5271, 1);
        Retype(Child<CGeneralEdit>(d, 5274), QStringLiteral("7.25"));
        SavePicture(d, QStringLiteral("bead_settings"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    const QVariantList back = v.value(QStringLiteral("m_BeadTable")).toList();
    const QVariantList changes = v.value(QStringLiteral("m_BeadFlags")).toList();
    ASSERT_EQ(changes.size(), 75);
    // Flag 6 is the length of entry 1, 5 * 1 + 1, as shape takes the first place among the flags.
    for (int k = 0; k < 75; ++k) EXPECT_EQ(changes[k].toInt(), k == 5 + 1 ? 1 : 0) << k;
    // The same length is value 5, since BeadList puts length first. The edit shows hundredths as
    // decimals: "7.25" is stored as 725.
    EXPECT_EQ(back[5].toInt(), 725);

    CBeadInfo entries[SEQUIN_DEVICE_COUNT];
    CBeadInfoData entryFlags[SEQUIN_DEVICE_COUNT];
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        const int k = 5 * i;
        entries[i].m_nLength = back[k].toInt();
        entries[i].m_nWidth = back[k + 1].toInt();
        entries[i].m_nShape = back[k + 2].toInt();
        entries[i].m_clrColor = back[k + 3].toUInt();
        entries[i].m_nTransparency = back[k + 4].toInt();
        // Shape, length, width as in BeadFlagList, not the order in which the values were read
        // just above.
        int* f[5] = {&entryFlags[i].m_bShape, &entryFlags[i].m_bLength, &entryFlags[i].m_bWidth,
                     &entryFlags[i].m_bColor, &entryFlags[i].m_bTransparency};
        for (int j = 0; j < 5; ++j) *f[j] = changes[k + j].toInt();
    }
    // Counted just before applying, so that the difference is the undo steps of this one call.
    const INT_PTR steps = s.m_listUndo.GetCount();
    s.ApplyBeadSettingsToSelection(entries, entryFlags);
    EXPECT_EQ(s.m_listUndo.GetCount(), steps + 1);
    CBeadInfo after[SEQUIN_DEVICE_COUNT];
    a->GetBeadTable(after);
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].m_nLength, i == 1 ? 725 : before[i].m_nLength);
        EXPECT_EQ(after[i].m_nWidth, before[i].m_nWidth);
        EXPECT_EQ(after[i].m_clrColor, before[i].m_clrColor);
    }
}

// Covers the entries beyond the eleven listed: setting all reaches them, while a pick alone leaves
// them as they came.
TEST(BeadInfoDialog, SetAllWritesEveryEntryAndPickEndsWithThree)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    CBeadInfo t[SEQUIN_DEVICE_COUNT];
    SetDefaultBeadTable(t);
    // Entry 13 is not in the list, so its odd width shows whether a blank field was copied over
    // it.
    t[13].m_nWidth = 123;
    CBeadInfoData f[SEQUIN_DEVICE_COUNT];
    f[0].m_bWidth = 0;  // differing widths: a blank that "设置所有" does not copy
    QVariantMap v{{QStringLiteral("m_BeadTable"), BeadList(t)},
                  {QStringLiteral("m_BeadFlags"), BeadFlagList(f)},
                  {QStringLiteral("m_nResult"), 0},
                  {QStringLiteral("m_nCurrent"), 0}};
    int r = RunThroughSeam("CBeadInfoDlg", v, [](QDialog* d) {
        // No entry was clicked: m_nCurrent 0 brings up entry 0, whose width flag was cleared
        // above.
        EXPECT_TRUE(Child<CGeneralEdit>(d, 5275)->text().isEmpty());
        Retype(Child<CGeneralEdit>(d, 5274), QStringLiteral("3"));
        Click(d, 5281);
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    QVariantList back = v.value(QStringLiteral("m_BeadTable")).toList();
    QVariantList changes = v.value(QStringLiteral("m_BeadFlags")).toList();
    EXPECT_EQ(back[5 * 14].toInt(), 300);       // O written too
    EXPECT_EQ(back[5 * 13 + 1].toInt(), 123);   // widths kept
    EXPECT_EQ(changes[5 * 13 + 2].toInt(), 0);
    // Index 71 is the length flag of entry 14; index 68 before it is the width flag of entry 13.
    EXPECT_EQ(changes[5 * 14 + 1].toInt(), 1);

    // Without "设置所有" entries L to O pass through; the pick ends with code 3.
    QVariantMap pick{{QStringLiteral("m_BeadTable"), BeadList(t)},
                     {QStringLiteral("m_BeadFlags"), BeadFlagList(f)},
                     {QStringLiteral("m_nResult"), 0},
                     {QStringLiteral("m_nCurrent"), 0}};
    r = RunThroughSeam("CBeadInfoDlg", pick, [](QDialog* d) {
        // Row 10 is the last one listed, K.
        SelectEntry(d, 5271, 10);
        Click(d, 5282);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(pick.value(QStringLiteral("m_nResult")).toInt(), 3);
    EXPECT_EQ(pick.value(QStringLiteral("m_nCurrent")).toInt(), 10);
    back = pick.value(QStringLiteral("m_BeadTable")).toList();
    // Value 55 is 5 * 11, the start of entry 11, so this compares the last twenty values, L to O.
    EXPECT_EQ(back.mid(55), BeadList(t).mid(55));
    // Flag 53 is the colour of entry 10, set by the pick as in the sequin dialog.
    EXPECT_EQ(pick.value(QStringLiteral("m_BeadFlags")).toList()[5 * 10 + 3].toInt(), 1);
}

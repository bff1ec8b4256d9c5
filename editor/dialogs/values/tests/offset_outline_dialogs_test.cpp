// The offset, outline and stitch value dialogs as their callers use them: values handed in and
// read back through the seam, the real dialog clicked and typed in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "afxmsgbox.h"
#include "dialogs/values/offset_outline_dialogs.h"
#include "dialogs/values/tests/value_dialog_test_support.h"
#include "globals/dialog_seam.h"
#include "globals/settings.h"
#include "records/unit_conversions.h"
#include "tools/tests/tool_test_support.h"

using namespace valuetest;

namespace {

// Runs the offset, outline and stitch value dialogs for real and checks what they hand back. A
// test fills a QVariantMap, and Open queues the user's actions and then blocks in the dialog seam
// until the dialog closes. The actions find controls by number, and the map is read afterwards as
// the dialog's caller would read it. The short stitch dialog is the exception: its value travels
// through a global. Tests write to shared globals, so the fixture copies three of them on
// construction and puts them back in TearDown.
class OffsetOutlineDialogs : public ::testing::Test {
protected:
    // The application object has to exist before a widget is made, and the dialogs have to be
    // registered before the seam can open them by class name. Scripted mode is switched off so
    // that DoModal shows the real dialog.
    void SetUp() override
    {
        tooltest::EnsureApp();
        g_RegisterValueDialogs();
        g_DialogSeam().SetScripted(false);
    }
    // Runs after failed tests too, so a value written by one test does not become the opening
    // value of the next.
    void TearDown() override
    {
        g_OffsetPara = savedOffset;
        g_DesignOutlinePara = savedOutline;
        g_nSmallStitchLength = savedSmall;
    }
    // Runs a dialog over the values as its caller does.
    int Open(const char* name, QVariantMap& v, std::function<void(QDialog*)> act)
    {
        bool reached = false;
        // Queued before DoModal, which does not return until the dialog has closed. The references
        // to reached and act stay valid because both outlive that call.
        ActOnModal([&](QDialog* d) {
            reached = d != nullptr;
            act(d);
        });
        const int r = g_DialogSeam().DoModal(name, v);
        // The checks inside act say nothing if act never meets a dialog, so a dialog that failed
        // to open is reported here by name.
        EXPECT_TRUE(reached) << name;
        return r;
    }
    // Packs the struct under keys spelled exactly like its members; TakeBack reads the same
    // spellings. The two arrays of eight travel as lists, with row i at index i.
    static QVariantMap OffsetRecord(const COffsetPara& p)
    {
        QVariantList rows, steps;
        for (int i = 0; i < 8; ++i) {
            rows.append(p.m_bOffet[i]);
            steps.append(p.m_nOffet[i]);
        }
        return {{QStringLiteral("m_bClose"), p.m_bClose},           {QStringLiteral("m_nSum"), p.m_nSum},
                {QStringLiteral("m_nSize"), p.m_nSize},             {QStringLiteral("m_bOffet"), rows},
                {QStringLiteral("m_nOffet"), steps},                {QStringLiteral("m_nOffsetType"), p.m_nOffsetType},
                {QStringLiteral("m_nType"), p.m_nType},             {QStringLiteral("m_bSprial"), p.m_bSprial},
                {QStringLiteral("m_bRepalceOrg"), p.m_bRepalceOrg}, {QStringLiteral("m_nStitchDir"), p.m_nStitchDir},
                {QStringLiteral("m_nOpenTailType"), p.m_nOpenTailType}, {QStringLiteral("m_nOPenLink"), p.m_nOPenLink}};
    }
    // The reverse of OffsetRecord, except that m_bClose is not read back: it tells the dialog what
    // kind of outline it has and is no result. Both lists must still hold eight entries, since
    // they are indexed without a size check.
    static void TakeBack(const QVariantMap& v, COffsetPara& p)
    {
        p.m_nSum = v[QStringLiteral("m_nSum")].toInt();
        p.m_nSize = v[QStringLiteral("m_nSize")].toInt();
        const QVariantList rows = v[QStringLiteral("m_bOffet")].toList();
        const QVariantList steps = v[QStringLiteral("m_nOffet")].toList();
        for (int i = 0; i < 8; ++i) {
            p.m_bOffet[i] = rows[i].toInt();
            p.m_nOffet[i] = steps[i].toInt();
        }
        p.m_nOffsetType = v[QStringLiteral("m_nOffsetType")].toInt();
        p.m_nType = v[QStringLiteral("m_nType")].toInt();
        p.m_bSprial = v[QStringLiteral("m_bSprial")].toInt();
        p.m_bRepalceOrg = v[QStringLiteral("m_bRepalceOrg")].toInt();
        p.m_nStitchDir = v[QStringLiteral("m_nStitchDir")].toInt();
        p.m_nOpenTailType = v[QStringLiteral("m_nOpenTailType")].toInt();
        p.m_nOPenLink = v[QStringLiteral("m_nOPenLink")].toInt();
    }
    // Collects the texts in display order, so that one comparison covers wording, order and count.
    static QStringList Items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }

    // Member initialisers run when the fixture object is built, which googletest does anew for
    // each test. The copies are therefore taken before SetUp and the test body can change
    // anything.
    const COffsetPara savedOffset = g_OffsetPara;
    const DESIGN_OUTLINE_PARA savedOutline = g_DesignOutlinePara;
    const int savedSmall = g_nSmallStitchLength;
};

// One row in use, a size of 200 and steps of 100. Values are hundredths, so the size opens as
// "2.00". Members not set here keep what a default-constructed COffsetPara holds.
COffsetPara Defaults()
{
    COffsetPara p;
    p.m_nSum = 1;
    p.m_nSize = 200;
    p.m_bOffet[0] = 1;
    for (int& s : p.m_nOffet) s = 100;
    return p;
}

}  // namespace

TEST_F(OffsetOutlineDialogs, OffsetListRunsItsSumsAndKeepsTheRowsInUseARun)
{
    COffsetPara p = Defaults();
    p.m_bClose = 1;
    // Offset type 1 works from the list of rows, so the single size field 4263 is off and the list
    // button 4265 is on.
    p.m_nOffsetType = 1;
    p.m_bOffet[1] = p.m_bOffet[2] = 1;
    p.m_nOffet[1] = 150;
    p.m_nOffet[2] = 200;
    QVariantMap v = OffsetRecord(p);
    ASSERT_EQ(Open("COffsetDlg", v, [](QDialog* d) {
        EXPECT_FALSE(Child<QWidget>(d, 4263)->isEnabled());
        EXPECT_TRUE(Child<QWidget>(d, 4265)->isEnabled());
        // The list is a second modal dialog that runs inside the click on 4265 further down, so
        // its actions must be queued before that click.
        ActOnModal([](QDialog* list) {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->windowTitle(), QStringLiteral("偏移清单"));
            // Each label shows the running sum of the steps 100, 150 and 200: 1.00, then 1.00 +
            // 1.50 = 2.50, then 2.50 + 2.00 = 4.50.
            const char* shown[3] = {"1.00", "2.50", "4.50"};
            for (int i = 0; i < 3; ++i) EXPECT_EQ(Child<QLabel>(list, 4296 + i)->text(), QLatin1String(shown[i]));
            // Row 4 is not in use: its sum is blank and its step field cannot be edited.
            EXPECT_EQ(Child<QLabel>(list, 4299)->text(), QString());
            EXPECT_FALSE(Child<QWidget>(list, 4291)->isEnabled());
            // Rows 2 and 3 off, then "偏移5" on: rows 1 to 5 in use.
            ClickId(list, 4282);
            ClickId(list, 4281);
            EXPECT_EQ(Child<QLabel>(list, 4297)->text(), QString());
            ClickId(list, 4284);
            // Rows in use form an unbroken run from the first, so ticking row 5 also ticks rows 2
            // to 4.
            for (int id : {4281, 4282, 4283, 4284}) EXPECT_TRUE(Child<QCheckBox>(list, id)->isChecked()) << id;
            // Row 5 sums 1.00 + 1.50 + 2.00 + 1.00 + 1.00 = 6.50, which shows that rows 2 and 3
            // kept their steps while they were off.
            EXPECT_EQ(Child<QLabel>(list, 4300)->text(), QStringLiteral("6.50"));
            // "偏移3" off leaves rows 1 and 2.
            ClickId(list, 4282);
            EXPECT_TRUE(Child<QCheckBox>(list, 4281)->isChecked());
            for (int id : {4282, 4283, 4284}) EXPECT_FALSE(Child<QCheckBox>(list, id)->isChecked()) << id;
            // The sum follows the typing without a change of focus: 1.00 + 0.25 = 1.25.
            Type(list, 4289, "0.25");
            EXPECT_EQ(Child<QLabel>(list, 4297)->text(), QStringLiteral("1.25"));
            ClickId(list, IDOK);
        }, d);
        // Returns once the list has been closed with OK. The outer dialog then needs its own OK
        // before the rows reach the map.
        ClickId(d, 4265);
        ClickId(d, IDOK);
    }), IDOK);
    TakeBack(v, g_OffsetPara);
    const int rows[8] = {1, 1, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_OffsetPara.m_bOffet[i], rows[i]) << i;
    EXPECT_EQ(g_OffsetPara.m_nOffet[1], 25);
    // Row 3 is off, yet its step of 200 comes back unchanged: switching a row off does not clear
    // its step.
    EXPECT_EQ(g_OffsetPara.m_nOffet[2], 200);
    EXPECT_EQ(g_OffsetPara.m_nOffsetType, 1);
}

TEST_F(OffsetOutlineDialogs, OffsetTypesFollowTheOutlineAndTheSpiral)
{
    // An open outline that remembered the complex fill opens on the vector shape, its closed
    // controls off.
    COffsetPara open = Defaults();
    // The open outline offers four types, indexes 0 to 3, so a stored 4 has no entry. The dialog
    // falls back to the vector shape, and the type comes back as 3.
    open.m_nType = 4;
    QVariantMap v = OffsetRecord(open);
    ASSERT_EQ(Open("COffsetDlg", v, [](QDialog* d) {
        auto* types = Child<QComboBox>(d, 4262);
        EXPECT_EQ(types->count(), 4);
        EXPECT_EQ(types->currentText(), QStringLiteral("矢量图形"));
        for (int id : {4253, 4254, 4261}) EXPECT_FALSE(Child<QWidget>(d, id)->isEnabled()) << id;
        EXPECT_TRUE(Child<QWidget>(d, 4257)->isEnabled());
        EXPECT_TRUE(Child<QWidget>(d, 4263)->hasFocus());
        EXPECT_EQ(Text(d, 4263), QStringLiteral("2.00"));
        // 4257 and 4258 exclude each other; choosing 4258 is what makes m_nOPenLink come back as
        // 1.
        ClickId(d, 4258);
        EXPECT_FALSE(Child<QPushButton>(d, 4257)->isChecked());
        // The value is kept in hundredths, so the third decimal is lost: 1.234 comes back as 123.
        Type(d, 4263, "1.234");
        Type(d, 4264, "0");
        // The count is corrected when its field loses focus, not while typing. Moving the focus
        // and letting the events run turns the 0 into 1 before the text is read.
        Child<QWidget>(d, 4263)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(d, 4264), QStringLiteral("1"));
        Type(d, 4264, "7");
        ClickId(d, IDOK);
    }), IDOK);
    TakeBack(v, g_OffsetPara);
    EXPECT_EQ(g_OffsetPara.m_nType, 3);
    EXPECT_EQ(g_OffsetPara.m_nOPenLink, 1);
    EXPECT_EQ(g_OffsetPara.m_nSize, 123);
    EXPECT_EQ(g_OffsetPara.m_nSum, 7);

    // The spiral on a closed outline drops the complex fill and starts over at the run.
    COffsetPara closed = Defaults();
    closed.m_bClose = 1;
    // Type 2 starts the dialog away from the first entry, so the jump to index 0 after the spiral
    // is clicked can be seen.
    closed.m_nType = 2;
    v = OffsetRecord(closed);
    ASSERT_EQ(Open("COffsetDlg", v, [](QDialog* d) {
        auto* types = Child<QComboBox>(d, 4262);
        EXPECT_EQ(types->count(), 5);
        EXPECT_EQ(types->currentIndex(), 2);
        // The mirror of the open outline: here the controls for open ends are off.
        for (int id : {4257, 4258, 4255, 4256}) EXPECT_FALSE(Child<QWidget>(d, id)->isEnabled()) << id;
        ClickId(d, 4261);
        // The list is refilled while the dialog is open and shrinks from five entries to four. An
        // index kept from before could then name a different type, so the choice restarts at 0.
        EXPECT_EQ(Items(types), (QStringList{QStringLiteral("平针"), QStringLiteral("主题花纹平针"),
                                             QStringLiteral("中心输入法"), QStringLiteral("矢量图形")}));
        EXPECT_EQ(types->currentIndex(), 0);
        ClickId(d, 4254);
        ClickId(d, IDOK);
    }), IDOK);
    EXPECT_EQ(v[QStringLiteral("m_nType")].toInt(), 0);
    EXPECT_EQ(v[QStringLiteral("m_bSprial")].toInt(), 1);
    EXPECT_EQ(v[QStringLiteral("m_nStitchDir")].toInt(), 1);

    // Cancel hands nothing back.
    v = OffsetRecord(closed);
    // An independent copy taken before the dialog runs. Comparing whole maps catches a change to
    // any key, not just to the spiral that was clicked.
    const QVariantMap before = v;
    EXPECT_EQ(Open("COffsetDlg", v, [](QDialog* d) {
        ClickId(d, 4261);
        ClickId(d, IDCANCEL);
    }), IDCANCEL);
    EXPECT_EQ(v, before);
}

TEST_F(OffsetOutlineDialogs, DesignOutlineHandsBackHundredthsOfAMillimetre)
{
    // The map starts from the global as it stands, so the opening checks rely on its initial
    // values, such as an offset of 100 shown as "1.00".
    QVariantMap v{{QStringLiteral("m_nOffset"), g_DesignOutlinePara.nOffset},
                  {QStringLiteral("m_nObjectKind"), g_DesignOutlinePara.nObjectKind},
                  {QStringLiteral("m_nOutlineType"), g_DesignOutlinePara.nOutlineType}};
    ASSERT_EQ(Open("CDesignOutlineDlg", v, [](QDialog* d) {
        EXPECT_EQ(Text(d, 4574), QStringLiteral("1.00"));
        EXPECT_TRUE(Child<QRadioButton>(d, 4571)->isChecked());
        auto* kinds = Child<QComboBox>(d, 4575);
        EXPECT_EQ(kinds->count(), 3);
        EXPECT_EQ(kinds->itemText(2), QStringLiteral("矢量图形"));
        ClickId(d, 4573);
        Type(d, 4574, "2.5");
        // Setting the index from code does not emit activated, which Qt keeps for choices made by
        // the user, so the signal is sent by hand.
        kinds->setCurrentIndex(1);
        emit kinds->activated(1);
        ClickId(d, IDOK);
    }), IDOK);
    g_DesignOutlinePara.nOffset = v[QStringLiteral("m_nOffset")].toInt();
    g_DesignOutlinePara.nObjectKind = v[QStringLiteral("m_nObjectKind")].toInt();
    g_DesignOutlinePara.nOutlineType = v[QStringLiteral("m_nOutlineType")].toInt();
    // 2.5 typed in millimetres comes back as 250.
    EXPECT_EQ(g_DesignOutlinePara.nOffset, 250);
    EXPECT_EQ(g_DesignOutlinePara.nObjectKind, 1);
    EXPECT_EQ(g_DesignOutlinePara.nOutlineType, 2);
}

TEST_F(OffsetOutlineDialogs, FillHolesRefusesTextThatIsNoNumber)
{
    QVariantMap v{{QStringLiteral("m_dOffset"), -1.0}};
    // Declared outside the action so that the result can be checked after the dialog has closed.
    bool stayed = false;
    EXPECT_EQ(Open("CFillComplexDlg", v, [&stayed](QDialog* d) {
        EXPECT_EQ(Text(d, 4411), QStringLiteral("-1.00"));
        Type(d, 4411, "");
        bool messaged = false;
        // The message box opens inside the click on OK and blocks it, so its answer is queued
        // first. With no box the pointer is null and messaged stays false.
        ActOnModal([&messaged](QDialog* box) {
            messaged = box != nullptr;
            if (box) box->accept();
        }, d);
        ClickId(d, IDOK);
        // Both parts matter: the message must have appeared, and the dialog must still be open
        // behind it for the text to be corrected.
        stayed = messaged && d->isVisible();
        Type(d, 4411, "-0.5");
        ClickId(d, IDOK);
    }), IDOK);
    EXPECT_TRUE(stayed);
    // This dialog exchanges a double in the unit shown, not hundredths, and accepts negative
    // values.
    EXPECT_DOUBLE_EQ(v[QStringLiteral("m_dOffset")].toDouble(), -0.5);
}

TEST_F(OffsetOutlineDialogs, OverlapTakesEachValueAsTypedWithinItsLimits)
{
    const char* names[6] = {"m_nHead", "m_nTail", "m_nSideA", "m_nSideB", "m_nOuterWidth", "m_nInnerWidth"};
    QVariantMap v;
    for (const char* n : names) v[QLatin1String(n)] = 0;
    ASSERT_EQ(Open("CAutoOverlapDlg", v, [](QDialog* d) {
        EXPECT_EQ(Text(d, 4800), QStringLiteral("0.00"));
        Type(d, 4798, "0.35");
        Type(d, 4797, "7");
        // Leaving 4797 applies its upper limit, so the 7 becomes 5.00 before OK is clicked.
        Child<QWidget>(d, 4800)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(d, 4797), QStringLiteral("5.00"));
        ClickId(d, IDOK);
    }), IDOK);
    // In the order of names: 0.35 gives 35 for m_nSideA and the limited 5.00 gives 500 for
    // m_nInnerWidth. The four untouched fields must stay 0, so a value stored under the wrong name
    // shows up.
    const int expected[6] = {0, 0, 35, 0, 0, 500};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[QLatin1String(names[i])].toInt(), expected[i]) << names[i];
}

TEST_F(OffsetOutlineDialogs, WrappingAndKnockDownHandBackTheirFields)
{
    QVariantMap w{{QStringLiteral("m_nStitchType"), 0}, {QStringLiteral("m_dOffset"), 0.0},
                  {QStringLiteral("m_bSmoothCorner"), 0}, {QStringLiteral("m_bKeepHole"), 1}};
    ASSERT_EQ(Open("CAutoWrappingStitchDlg", w, [](QDialog* d) {
        auto* types = Child<QComboBox>(d, 5775);
        EXPECT_EQ(types->itemText(1), QStringLiteral("平针"));
        EXPECT_TRUE(Child<QWidget>(d, 5771)->hasFocus());
        // No activated signal is sent here, so the dialog has to return the chosen type without
        // relying on one.
        types->setCurrentIndex(1);
        Type(d, 5771, "2.5");
        // The two boxes start in opposite states, so one click each turns smooth corners from 0 to
        // 1 and keep hole from 1 to 0.
        ClickId(d, 5772);
        ClickId(d, 5773);
        ClickId(d, IDOK);
    }), IDOK);
    EXPECT_EQ(w[QStringLiteral("m_nStitchType")].toInt(), 1);
    EXPECT_DOUBLE_EQ(w[QStringLiteral("m_dOffset")].toDouble(), 2.5);
    EXPECT_EQ(w[QStringLiteral("m_bSmoothCorner")].toInt(), 1);
    EXPECT_EQ(w[QStringLiteral("m_bKeepHole")].toInt(), 0);

    QVariantMap k{{QStringLiteral("m_dSpace"), 1.0},  {QStringLiteral("m_dLength"), 4.0},
                  {QStringLiteral("m_dOffset"), 1.0}, {QStringLiteral("m_bGrid"), 0},
                  {QStringLiteral("m_bSmoothCorner"), 0}, {QStringLiteral("m_bKeepHole"), 1}};
    ASSERT_EQ(Open("CKnockDownStitchDlg", k, [](QDialog* d) {
        EXPECT_EQ(Text(d, 5663), QStringLiteral("4.0"));
        Type(d, 5662, "2.0");
        // Below the lower limit; leaving the field raises 0.2 to 0.5. This dialog shows one
        // decimal where the others above show two.
        Type(d, 5663, "0.2");
        Child<QWidget>(d, 5664)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(d, 5663), QStringLiteral("0.5"));
        ClickId(d, 5666);
        ClickId(d, IDOK);
    }), IDOK);
    EXPECT_DOUBLE_EQ(k[QStringLiteral("m_dSpace")].toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(k[QStringLiteral("m_dLength")].toDouble(), 0.5);
    EXPECT_EQ(k[QStringLiteral("m_bGrid")].toInt(), 1);
    EXPECT_EQ(k[QStringLiteral("m_bKeepHole")].toInt(), 1);
}

TEST_F(OffsetOutlineDialogs, ShortStitchAcceptsUpToSixMillimetresAndWritesDesignUnits)
{
    // The global holds design units, so 0.5 mm is converted and rounded to a whole unit before the
    // dialog shows it as "0.50".
    g_nSmallStitchLength = (int)std::lround(g_LengthToCoord(0.5));
    // Left empty because this dialog reads and writes g_nSmallStitchLength itself.
    QVariantMap none;
    ASSERT_EQ(Open("CSmallStitchDlg", none, [](QDialog* d) {
        EXPECT_EQ(Text(d, 4211), QStringLiteral("0.50"));
        Type(d, 4211, "5.0");
        ClickId(d, IDOK);
    }), IDOK);
    EXPECT_EQ(g_nSmallStitchLength, (int)std::lround(g_LengthToCoord(5.0)));

    Open("CSmallStitchDlg", none, [](QDialog* d) {
        Type(d, 4211, "1");
        ClickId(d, IDCANCEL);
    });
    // Still the 5.0 accepted before; the 1 typed ahead of Cancel never reached the global.
    EXPECT_EQ(g_nSmallStitchLength, (int)std::lround(g_LengthToCoord(5.0)));
}

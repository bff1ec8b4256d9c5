// The selection, order and setup dialogs as their commands open them; where no command opens a
// dialog yet, the test hands in the values as its caller does.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/values/select_order_dialogs.h"
#include "dialogs/values/tests/value_dialog_test_support.h"
#include "tools/tests/tool_test_support.h"

using namespace tooltest;
using namespace valuetest;

namespace {

// Checks the selection, order and setup dialogs by two routes. RunWith starts a menu command,
// which opens its dialog and applies the answer to the design or the settings, so the test looks
// at the objects or globals afterwards. Other tests call the dialog seam directly with a map and
// read the map. On both routes the clicks are queued first, because the call that opens the dialog
// blocks until it closes. The fixture also saves the five line widths that one command overwrites.
class SelectOrderDialogs : public ToolRoute {
protected:
    // The base fixture is set up first, so that the real-dialog mode and the work mode chosen here
    // are the ones that stand when the test begins.
    void SetUp() override
    {
        ToolRoute::SetUp();
        g_RegisterValueDialogs();
        g_DialogSeam().SetScripted(false);
        g_nWorkMode = 100;
    }
    // The widths go back before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override
    {
        for (int i = 0; i < 5; ++i) *widths[i] = savedWidths[i];
        ToolRoute::TearDown();
    }
    // Adds a horizontal run 2000 units long, y above the origin offset O. Callers space y by 3000
    // so that the runs do not overlap, and give each its own colour to tell them apart.
    CNrvPRun* Run2(int y, int colour)
    {
        CNrvPRun* r = AddRun(Points({CTPoint(O, O + y), CTPoint(O + 2000, O + y)}));
        r->SetColorIndex(colour);
        return r;
    }
    // Queues the action, runs the command and returns the command's own result. A command that
    // opened no dialog is reported by its number, since the checks inside act would not have
    // spoken up.
    BOOL RunWith(UINT id, std::function<void(QDialog*)> act)
    {
        bool reached = false;
        ActOnModal([&](QDialog* d) {
            reached = d != nullptr;
            act(d);
        });
        const BOOL r = Run(id);
        EXPECT_TRUE(reached) << id;
        return r;
    }
    // Reads the colours from the head of the object list on. GetNext returns the current object
    // and advances p, which becomes null after the last one. The cast requires the list to hold
    // CNrvPrimitive objects.
    std::vector<int> ColoursInOrder()
    {
        std::vector<int> out;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            out.push_back(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p))->GetColorIndex());
        return out;
    }

    // Pointers to the globals, so that a loop can save, set and restore them. savedWidths must
    // list the same five in the same order.
    int* const widths[5] = {&g_nLineTypeOf75, &g_nLineTypeOf108, &g_nLineTypeOf120, &g_nLineTypeOf250,
                            &g_nLineTypeOf300};
    const int savedWidths[5] = {g_nLineTypeOf75, g_nLineTypeOf108, g_nLineTypeOf120, g_nLineTypeOf250,
                                g_nLineTypeOf300};
};

// Picks rows of a list as a user does with Ctrl held.
void PickRows(QWidget* d, int id, std::initializer_list<int> rows)
{
    auto* list = Child<QListWidget>(d, id);
    if (!list) return;
    // Clears what the dialog had selected, so that exactly the given rows end up chosen. Each row
    // must exist, because item() returns null past the end of the list.
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
}

}  // namespace

TEST_F(SelectOrderDialogs, SelectByColourStaysOpenUntilAColourIsChosenAndReturnsThemInListOrder)
{
    CNrvPRun* a = Run2(0, 1);
    CNrvPRun* b = Run2(3000, 2);
    CNrvPRun* c = Run2(6000, 3);
    // Starts with nothing selected, so any selection found later was made by the command.
    S().DeselectAll();
    ASSERT_TRUE(RunWith(33082, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("按颜色选择"));
        auto* list = Child<QListWidget>(d, 3795);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("1"));
        ClickId(d, IDOK);
        EXPECT_TRUE(d->isVisible());  // nothing chosen: OK does nothing
        // Rows 2 and 0 carry colours 3 and 1, so runs c and a become selected and b does not.
        PickRows(d, 3795, {2, 0});
        ClickId(d, IDOK);
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(c->IsSelected());

    // Cancel hands nothing back and the selection stays as it was.
    S().DeselectAll();
    RunWith(33082, [](QDialog* d) {
        PickRows(d, 3795, {1});
        ClickId(d, IDCANCEL);
    });
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(SelectOrderDialogs, SelectByColourGivesTheChosenNumbersToItsCaller)
{
    // The numbers differ from their row positions, so returning row indexes instead of colours
    // would fail: rows 0 and 2 must give 4 and 9.
    QVariantMap v{{QStringLiteral("m_listColors"), QVariantList{4, 7, 9}},
                  {QStringLiteral("m_listSelected"), QVariantList()}};
    ActOnModal([](QDialog* d) {
        // A double click chooses like OK.
        auto* list = Child<QListWidget>(d, 3795);
        PickRows(d, 3795, {0, 2});
        // Sends the list's signal directly instead of simulating the mouse. No click on OK
        // follows, so the double click has to close the dialog with IDOK by itself.
        emit list->itemDoubleClicked(list->item(2));
    });
    ASSERT_EQ(g_DialogSeam().DoModal("CSelectByColorDlg", v), IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_listSelected")).toList(), (QVariantList{4, 9}));
}

TEST_F(SelectOrderDialogs, SelectByStitchTypeNamesTheTypesInTheirOrder)
{
    EXPECT_EQ(CSelectByStitchTypeDlg::TypeName(13), QStringLiteral("毛巾绣"));
    EXPECT_EQ(CSelectByStitchTypeDlg::TypeName(14), QStringLiteral("简易毛巾绣"));
    EXPECT_EQ(CSelectByStitchTypeDlg::TypeName(15), QStringLiteral("金片填充"));
    // A type number without a name gives an empty string.
    EXPECT_EQ(CSelectByStitchTypeDlg::TypeName(7), QString());

    // The rows keep the order given, not a sorted one: 20, 1 and 7 become rows 0, 1 and 2. Type 7
    // has no name but still gets a row and can be chosen.
    QVariantMap v{{QStringLiteral("m_listTypes"), QVariantList{20, 1, 7}},
                  {QStringLiteral("m_listSelected"), QVariantList()}};
    ActOnModal([](QDialog* d) {
        auto* list = Child<QListWidget>(d, 3805);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("平针"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("平包针"));
        EXPECT_EQ(list->item(2)->text(), QString());
        ClickId(d, IDOK);
        EXPECT_TRUE(d->isVisible());
        PickRows(d, 3805, {1, 2});
        ClickId(d, IDOK);
    });
    ASSERT_EQ(g_DialogSeam().DoModal("CSelectByStitchTypeDlg", v), IDOK);
    // Rows 1 and 2 map back to the type numbers 1 and 7.
    EXPECT_EQ(v.value(QStringLiteral("m_listSelected")).toList(), (QVariantList{1, 7}));
}

TEST_F(SelectOrderDialogs, SelectByStitchTypeCommandSelectsTheChosenType)
{
    CNrvPRun* a = Run2(0, 1);
    S().DeselectAll();
    ASSERT_TRUE(RunWith(33083, [](QDialog* d) {
        auto* list = Child<QListWidget>(d, 3805);
        // The design holds a single run, so there is one type to offer.
        ASSERT_EQ(list->count(), 1);
        PickRows(d, 3805, {0});
        ClickId(d, IDOK);
    }));
    EXPECT_TRUE(a->IsSelected());
}

TEST_F(SelectOrderDialogs, SortByColourMovesRowsAndReordersTheDesign)
{
    // One object per colour, so the order of colours read at the end is also the order of the
    // objects.
    Run2(0, 1);
    Run2(3000, 2);
    Run2(6000, 3);
    ASSERT_TRUE(RunWith(33196, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("按颜色排顺序"));
        auto* up = Child<QPushButton>(d, 5264);
        auto* down = Child<QPushButton>(d, 5265);
        EXPECT_FALSE(Child<QWidget>(d, 5266)->isVisible());
        EXPECT_FALSE(Child<QWidget>(d, 5267)->isVisible());
        // The first row is current on opening and cannot go higher, so the up button is off.
        EXPECT_FALSE(up->isEnabled());
        EXPECT_TRUE(down->isEnabled());
        // The current row travels with the colour it moves: 1,2,3 becomes 2,1,3 and then 2,3,1,
        // leaving row 2 current and the down button off.
        ClickId(d, 5265);
        ClickId(d, 5265);
        auto* list = Child<QListWidget>(d, 5263);
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("1"));
        EXPECT_TRUE(up->isEnabled());
        EXPECT_FALSE(down->isEnabled());
        // Picking a row makes it the one the buttons move.
        list->setCurrentRow(0);
        EXPECT_FALSE(up->isEnabled());
        ClickId(d, IDOK);
    }));
    // OK carries the order of the rows over to the object list of the design.
    EXPECT_EQ(ColoursInOrder(), (std::vector<int>{2, 3, 1}));
}

TEST_F(SelectOrderDialogs, ReorderLimitsTheNumberToTheObjects)
{
    QVariantMap v{{QStringLiteral("m_nPosition"), 0}, {QStringLiteral("m_nMinNumber"), 4},
                  {QStringLiteral("m_nMaxNumber"), 6}, {QStringLiteral("m_nNumber"), 4}};
    ActOnModal([](QDialog* d) {
        EXPECT_EQ(Text(d, 4243), QStringLiteral("4"));
        EXPECT_TRUE(Child<QRadioButton>(d, 4241)->isChecked());
        // Above the maximum of 6. The limit is applied when the focus leaves the field, hence the
        // move to 4242 before the text is read.
        Type(d, 4243, "9");
        Child<QWidget>(d, 4242)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(d, 4243), QStringLiteral("6"));
        ClickId(d, 4242);
        ClickId(d, IDOK);
    });
    ASSERT_EQ(g_DialogSeam().DoModal("CReOrderDlg", v), IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nNumber")).toInt(), 6);
    EXPECT_EQ(v.value(QStringLiteral("m_nPosition")).toInt(), 1);

    // An emptied number goes back to the smallest on leaving the field.
    ActOnModal([](QDialog* d) {
        Type(d, 4243, "");
        ClickId(d, IDOK);
    });
    // The map still holds the 6 from the first run, so a result of 4 proves that the field fell
    // back to the minimum and not to its previous value.
    EXPECT_EQ(g_DialogSeam().DoModal("CReOrderDlg", v), IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nNumber")).toInt(), 4);
}

TEST_F(SelectOrderDialogs, HoopClampsItsSizeAndTakesTheShape)
{
    QVariantMap v{{QStringLiteral("m_nHoopWidth"), 200}, {QStringLiteral("m_nHoopHeight"), 150},
                  {QStringLiteral("m_nHoopKind"), 2}};
    ActOnModal([](QDialog* d) {
        EXPECT_EQ(Text(d, 4805), QStringLiteral("200"));
        EXPECT_TRUE(Child<QPushButton>(d, 4809)->isChecked());
        // The size is held between 10 and 5000: 6000 drops to 5000 here, and the height of 5 rises
        // to 10 below.
        Type(d, 4805, "6000");
        Child<QWidget>(d, 4806)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(d, 4805), QStringLiteral("5000"));
        Type(d, 4806, "5");
        Child<QWidget>(d, 4805)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(d, 4806), QStringLiteral("10"));
        // The shape buttons exclude each other. Kind 2 opened with 4809 down; choosing 4808
        // releases it and returns kind 1.
        ClickId(d, 4808);
        EXPECT_TRUE(Child<QPushButton>(d, 4808)->isChecked());
        EXPECT_FALSE(Child<QPushButton>(d, 4809)->isChecked());
        ClickId(d, IDOK);
    });
    ASSERT_EQ(g_DialogSeam().DoModal("CHoopSetDlg", v), IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nHoopWidth")).toInt(), 5000);
    EXPECT_EQ(v.value(QStringLiteral("m_nHoopHeight")).toInt(), 10);
    EXPECT_EQ(v.value(QStringLiteral("m_nHoopKind")).toInt(), 1);

    // A copy of the accepted values, against which the cancelled run is compared as a whole.
    QVariantMap kept = v;
    ActOnModal([](QDialog* d) {
        ClickId(d, 4807);
        Type(d, 4805, "300");
        ClickId(d, IDCANCEL);
    });
    EXPECT_EQ(g_DialogSeam().DoModal("CHoopSetDlg", v), IDCANCEL);
    EXPECT_EQ(v, kept);
}

TEST_F(SelectOrderDialogs, LineTypeCommandWritesTheWidthsOnlyOnOk)
{
    // Hundredths, set explicitly so that the test does not depend on the widths in force: 28 must
    // show as "0.28" and 110 as "1.10".
    const int defaults[5] = {28, 35, 42, 75, 110};
    for (int i = 0; i < 5; ++i) *widths[i] = defaults[i];
    ASSERT_TRUE(RunWith(33675, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("设置绣线类型"));
        const char* shown[5] = {"0.28", "0.35", "0.42", "0.75", "1.10"};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(d, CLineTypeDlg::s_nEdits[i]), QLatin1String(shown[i]));
        Type(d, 5194, "1.234");
        Type(d, 5195, "60");
        Child<QWidget>(d, 5191)->setFocus();
        QCoreApplication::processEvents();
        // Both edits have already been processed by their fields when Cancel comes, and still no
        // global may change.
        ClickId(d, IDCANCEL);
    }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(*widths[i], defaults[i]);

    RunWith(33675, [](QDialog* d) {
        Type(d, 5194, "1.23");
        Type(d, 5195, "60");
        Child<QWidget>(d, 5191)->setFocus();
        QCoreApplication::processEvents();
        // The upper limit is 50.00, so the 60 is stored as 5000.
        EXPECT_EQ(Text(d, 5195), QStringLiteral("50.00"));
        ClickId(d, IDOK);
    });
    EXPECT_EQ(g_nLineTypeOf250, 123);
    EXPECT_EQ(g_nLineTypeOf300, 5000);
    // A width that was not edited keeps its value through OK.
    EXPECT_EQ(g_nLineTypeOf75, 28);
}

TEST_F(SelectOrderDialogs, ScreenCalibrationDefaultMeasuresTheDialogItself)
{
    // The defaults go in as 0.0, so a positive width afterwards must have been filled in by the
    // dialog.
    QVariantMap v{{QStringLiteral("m_dWidth"), 42.0}, {QStringLiteral("m_dHeight"), 28.5},
                  {QStringLiteral("m_dDefaultWidth"), 0.0}, {QStringLiteral("m_dDefaultHeight"), 0.0}};
    ActOnModal([](QDialog* d) {
        EXPECT_EQ(Text(d, 4634), QStringLiteral("42.0"));
        EXPECT_FALSE(Child<QLabel>(d, 4630)->text().isEmpty());
        // Puts the dialog's default measurements into the two size fields, replacing 42.0 and
        // 28.5.
        ClickId(d, 4633);
        ClickId(d, IDOK);
    });
    ASSERT_EQ(g_DialogSeam().DoModal("CScreenAdjustDlg", v), IDOK);
    const double defWidth = v.value(QStringLiteral("m_dDefaultWidth")).toDouble();
    EXPECT_GT(defWidth, 0.0);
    // Measuring exactly the default gives a true scale of 1 (to the one decimal the field keeps).
    EXPECT_NEAR(defWidth / v.value(QStringLiteral("m_dWidth")).toDouble(), 1.0, 0.01);
    // One decimal rounds by at most 0.05, which is the tolerance here. The ratio above allows
    // 0.01, enough for that rounding once the width is 5 or more.
    EXPECT_NEAR(v.value(QStringLiteral("m_dHeight")).toDouble(),
                v.value(QStringLiteral("m_dDefaultHeight")).toDouble(), 0.05);
}

/*
 * Drives CGeneralEdit and its CGeneralSpin through key events, focus moves, mouse clicks and
 * direct calls, then checks the text, the no-value flag, the focus and the number of change
 * signals. EnsureApp has to run before the first widget of a test. Tests that need focus or a spin
 * build a Fields dialog, while the value test uses a lone field. The table-driven tests reuse one
 * field for all their rows, so each row sets the mode, text and precision it depends on before it
 * acts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include "controls/general_edit.h"

namespace {

// Qt allows one QApplication per process, so the first test to run creates it and later tests find
// it through instance(). It is never deleted.
void EnsureApp()
{
    // QApplication takes argc by reference and keeps using argv, so both need static storage to
    // live as long as it does.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A small dialog with two fields, as a panel holds them.
struct Fields {
    // The dialog owns both fields as children and deletes them in its destructor, so a and b are
    // plain pointers that must not be used after it.
    QDialog dlg;
    CGeneralEdit* a;
    CGeneralEdit* b;
    Fields()
    {
        auto* layout = new QVBoxLayout(&dlg);
        a = new CGeneralEdit(&dlg);
        b = new CGeneralEdit(&dlg);
        layout->addWidget(a);
        layout->addWidget(b);
        // Both fields accept 0.01 to 12.1 in steps of 0.01 with two decimals; the expected "12.10"
        // and "0.01" in the tests below come from these limits.
        for (CGeneralEdit* e : {a, b}) {
            e->m_dStep = 0.01;
            e->SetLimits(0.01, 12.1);
            e->m_nPrecision = 2;
        }
        dlg.show();
        dlg.activateWindow();
        // Focus changes take effect only in an active window, so the tests that move the focus
        // rely on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
};

TEST(GeneralEdit, TypedCharactersFollowTheModeOfTheField)
{
    EnsureApp();
    // A single digit makes a paste visible: Ctrl+V at the end of "15" gives "157", and a swallowed
    // paste leaves the text alone.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    struct Case {
        bool nonNegative;
        int precision;
        const char* text;
        // A start of 0 or more with length 0 places the caret there without selecting anything.
        int selStart, selLen;  // selStart -1: caret at the end
        int key;
        Qt::KeyboardModifiers mods;
        const char* keyText;
        bool noValueBefore;
        const char* expect;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, pad = Qt::KeypadModifier;
    // Each row is one key press on a fresh text. A minus goes in only at the start: "12" becomes
    // "-12" with the caret at 0 but stays "12" with it at the end. The keypad point or comma is
    // added at the end wherever the caret stands, so "15" with the caret at 0 becomes "15.". In
    // non-negative mode a point typed over the whole text or into an empty field gives "0.".
    const Case cases[] = {
        // signed mode
        {false, 2, "12", -1, 0, Qt::Key_Minus, none, "-", false, "12"},
        {false, 2, "12", 0, 0, Qt::Key_Minus, none, "-", false, "-12"},
        {false, 2, "12", 0, 2, Qt::Key_Minus, none, "-", false, "-"},
        {false, 2, "1.5", -1, 0, Qt::Key_Period, none, ".", false, "1.5"},
        {false, 0, "15", -1, 0, Qt::Key_Period, none, ".", false, "15"},
        {false, 2, "15", -1, 0, Qt::Key_Period, none, ".", false, "15."},
        {false, 2, "15", -1, 0, Qt::Key_A, none, "a", false, "15"},
        {false, 2, "15", -1, 0, Qt::Key_V, ctrl, "\x16", false, "157"},
        {false, 2, "15", 0, 0, Qt::Key_Period, pad, ".", false, "15."},
        {false, 2, "15", 0, 0, Qt::Key_Comma, pad, ",", false, "15."},
        {false, 0, "1.5", 0, 0, Qt::Key_Period, pad, ".", false, "1.5"},
        {false, 2, "", -1, 0, Qt::Key_3, none, "3", true, "3"},
        // non-negative mode
        {true, 2, "12.5", 0, 4, Qt::Key_Period, none, ".", false, "0."},
        {true, 2, "12.5", 0, 4, Qt::Key_Minus, none, "-", false, "12.5"},
        {true, 2, "12.5", 0, 4, Qt::Key_V, ctrl, "\x16", false, "12.5"},  // no paste, no cut: control keys swallowed
        {true, 2, "12.5", 0, 4, Qt::Key_X, ctrl, "\x18", false, "12.5"},
        {true, 2, "12.5", 0, 4, Qt::Key_Z, ctrl, "\x1a", false, "12.5"},
        {true, 2, "", -1, 0, Qt::Key_Period, none, ".", false, "0."},
        {true, 2, "12", -1, 0, Qt::Key_Period, none, ".", false, "12."},
        {true, 2, "12.5", -1, 0, Qt::Key_Period, none, ".", false, "12.5"},
        {true, 0, "12", 0, 2, Qt::Key_Period, none, ".", false, "0."},
        {true, 0, "12", -1, 0, Qt::Key_Period, none, ".", false, "12"},
        {true, 2, "12.5", 0, 4, Qt::Key_Period, pad, ".", false, "0."},
        {true, 2, "12", 0, 0, Qt::Key_Period, pad, ".", false, "12."},
        {true, 2, "12", 0, 0, Qt::Key_Comma, pad, ",", false, "12."},
        {true, 2, "12", -1, 0, Qt::Key_Backspace, none, "\b", false, "1"},
        {true, 2, "", -1, 0, Qt::Key_X, none, "x", true, ""},
    };
    Fields f;
    for (const Case& c : cases) {
        CGeneralEdit* e = f.a;
        // The minimum check selects the mode: with it on and the minimum at 0.01, the field
        // refuses signs.
        e->m_bCheckMin = c.nonNegative ? 1 : 0;
        e->m_nPrecision = c.precision;
        // Text comes first, because setText drops the selection and moves the caret to the end;
        // the no-value state and the caret are set on top of it.
        e->setText(QString::fromLatin1(c.text));
        if (c.noValueBefore) e->SetNoValue();
        if (c.selStart < 0)
            e->setCursorPosition(e->text().size());
        else if (c.selLen == 0)
            e->setCursorPosition(c.selStart);
        else
            e->setSelection(c.selStart, c.selLen);
        e->setFocus();
        // A hand-built event carries the exact modifiers and key text of the row. sendEvent
        // delivers it before returning and does not take ownership, so it can live on the stack.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.keyText));
        QApplication::sendEvent(e, &press);
        const std::string where = std::string(c.text) + " key " + c.keyText + (c.nonNegative ? " non-negative" : " signed");
        EXPECT_EQ(e->text().toStdString(), c.expect) << where;
        EXPECT_EQ(e->m_bNoValue, 0) << where;  // every key leaves the no-value state
    }
    // A minimum of exactly 0 takes no sign, pasted or typed; one just below 0 takes both.
    QApplication::clipboard()->setText(QStringLiteral("-7"));
    // The whole "12.5" is selected each time, so an accepted key replaces it: at -0.01 the paste
    // leaves "-7" and the typed minus leaves "-". At 0 the old text survives both.
    const struct {
        double minimum;
        int key;
        Qt::KeyboardModifiers mods;
        const char* keyText;
        const char* expect;
    } signs[] = {
        {0.0, Qt::Key_V, ctrl, "\x16", "12.5"},
        {0.0, Qt::Key_Minus, none, "-", "12.5"},
        {-0.01, Qt::Key_V, ctrl, "\x16", "-7"},
        {-0.01, Qt::Key_Minus, none, "-", "-"},
    };
    for (const auto& c : signs) {
        CGeneralEdit* e = f.a;
        e->SetLimits(c.minimum, 12.1);
        e->setText(QStringLiteral("12.5"));
        e->selectAll();
        e->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.keyText));
        QApplication::sendEvent(e, &press);
        EXPECT_EQ(e->text().toStdString(), c.expect) << "minimum " << c.minimum << " key " << c.keyText;
    }
}

TEST(GeneralEdit, OnlyTheFirstFieldOutOfRangeCorrectsAndKeepsTheFocus)
{
    EnsureApp();
    Fields f;
    int changesA = 0;
    QObject::connect(f.a, &QLineEdit::textChanged, [&] { ++changesA; });
    f.a->setFocus();
    // Typing is not limited: "2" and then "20" are two changes, although 20 is above 12.1. The
    // correction comes only when the field loses the focus.
    QTest::keyClicks(f.a, QStringLiteral("20"));
    EXPECT_EQ(changesA, 2);
    f.b->setText(QStringLiteral("30"));
    // Leaving a with 20 in it rewrites the text to the maximum, which is the third change, and a
    // takes the focus back from b.
    f.b->setFocus();
    EXPECT_EQ(f.a->text(), QStringLiteral("12.10"));
    EXPECT_EQ(changesA, 3);
    EXPECT_TRUE(f.a->hasFocus());
    EXPECT_EQ(f.b->text(), QStringLiteral("30"));  // never had the focus, so never corrected

    // Blank in the no-value state stays blank; blank otherwise counts as 0.
    f.a->SetNoValue();
    f.b->setFocus();
    EXPECT_EQ(f.a->text(), QString());
    EXPECT_EQ(f.a->m_bNoValue, 1);
    EXPECT_TRUE(f.b->hasFocus());
    // Emptying the text with setText does not enter the no-value state, so the blank is read as 0,
    // which is below 0.01, and b is corrected when it loses the focus.
    f.b->setText(QString());
    f.a->setFocus();
    EXPECT_EQ(f.b->text(), QStringLiteral("0.01"));
    EXPECT_TRUE(f.b->hasFocus());
}

TEST(GeneralEdit, SetValueClampsTheCallersVariableAndFormatsByPrecision)
{
    EnsureApp();
    CGeneralEdit e;
    e.SetLimits(0.01, 12.1);
    // SetValue takes the variable by reference and writes the limited value back, so v itself
    // drops from 20.0 to 12.1.
    double v = 20.0;
    e.m_nPrecision = 2;
    e.SetNoValue();
    e.SetValue(v);
    EXPECT_EQ(v, 12.1);
    EXPECT_EQ(e.text(), QStringLiteral("12.10"));
    EXPECT_EQ(e.m_bNoValue, 0);
    // At precision 4 the text stays blank as SetNoValue left it, yet the no-value state still
    // ends.
    e.m_nPrecision = 4;
    e.SetNoValue();
    e.SetValue(1.0);
    EXPECT_EQ(e.text(), QString());
    EXPECT_EQ(e.m_bNoValue, 0);

    // Whole numbers are held to the limits with their fractions cut: 12 becomes 9 from 9.9, and -3
    // becomes 0 from 0.5.
    e.SetLimits(0.5, 9.9);
    int n = 12;
    e.SetIntValue(n);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(e.text(), QStringLiteral("9"));
    n = -3;
    e.SetIntValue(n);
    EXPECT_EQ(n, 0);

    // GetValue reads the number at the start of the text: leading blanks and a trailing unit are
    // ignored, and text without a number counts as 0.
    e.setText(QStringLiteral("abc"));
    EXPECT_EQ(e.GetValue(), 0.0);
    e.setText(QStringLiteral(" 2.5mm"));
    EXPECT_EQ(e.GetValue(), 2.5);
}

TEST(GeneralSpin, StepsCutTheTextAndRefuseWhatLeavesTheLimits)
{
    EnsureApp();
    struct Case {
        const char* start;  // null: the no-value state
        double step;
        int precision;
        bool checkMin, checkMax;
        int delta;
        // The expected return of OnDeltaPos: 1 when the step is refused and the text stays, 0
        // otherwise.
        int refused;
        const char* expect;
    };
    // The new value is the old one less delta times step, so a negative delta raises it: 5 with
    // delta -10 and step 1 gives 15. Surplus digits are cut, not rounded: 1.00 + 0.019 shows as
    // "1.01", and -0.3 - 0.08 = -0.38 shows as "-0.3". A limit itself can be reached, as 12.09 to
    // 12.10 shows, but not passed while its check is on.
    const Case cases[] = {
        {"1.00", 0.019, 2, false, false, -1, 0, "1.01"},
        {"-0.3", 0.08, 1, false, false, 1, 0, "-0.3"},
        {"0.29", 0.01, 2, true, true, -1, 0, "0.30"},
        {"-0.5", 1.0, 1, false, false, 1, 0, "-1.5"},
        {"5", 1.0, 0, true, false, -10, 0, "15"},
        {nullptr, 0.01, 2, true, true, -1, 0, "0.01"},
        {"12.10", 0.01, 2, true, true, -1, 1, "12.10"},
        {"12.09", 0.01, 2, true, true, -1, 0, "12.10"},
        {"0.01", 0.01, 2, true, true, 1, 1, "0.01"},
        {"12.10", 0.01, 2, false, false, -1, 0, "12.11"},
    };
    Fields f;
    CGeneralEdit* e = f.a;
    // Every row calls through the spin, so a missing one ends the test here.
    ASSERT_NE(e->m_Spin, nullptr);
    int changes = 0;
    QObject::connect(e, &QLineEdit::textChanged, [&] { ++changes; });
    for (const Case& c : cases) {
        e->m_dStep = c.step;
        e->m_nPrecision = c.precision;
        e->m_bCheckMin = c.checkMin;
        e->m_bCheckMax = c.checkMax;
        if (c.start)
            e->setText(QString::fromLatin1(c.start));
        else
            e->SetNoValue();
        const int before = changes;
        EXPECT_EQ(e->m_Spin->OnDeltaPos(c.delta), c.refused) << (c.start ? c.start : "no value");
        EXPECT_EQ(e->text().toStdString(), c.expect) << (c.start ? c.start : "no value");
        // A step signals one change when the text differs and none when it comes out the same, as
        // with "-0.3". The no-value state counts as an empty start text.
        EXPECT_EQ(changes - before, e->text() == QString::fromLatin1(c.start ? c.start : "") ? 0 : 1);
    }
    EXPECT_EQ(CGeneralEdit::SpinText(1e12, 1), QStringLiteral("1000000000000."));  // no digits left after the point
    EXPECT_EQ(CGeneralEdit::SpinText(0.0, 2), QStringLiteral("0.00"));
}

TEST(GeneralSpin, SitsAtTheFieldsEdgeFollowsItsStateAndGivesItTheFocus)
{
    EnsureApp();
    Fields f;
    CGeneralSpin* spin = f.a->m_Spin;
    ASSERT_NE(spin, nullptr);
    // The spin is a sibling of the field, not its child, so its geometry is compared with the
    // field's in the dialog's coordinates.
    EXPECT_EQ(spin->parentWidget(), &f.dlg);
    EXPECT_EQ(spin->geometry().right(), f.a->geometry().right());
    EXPECT_EQ(spin->height(), f.a->height());
    EXPECT_TRUE(spin->isVisible());

    f.b->setFocus();
    f.a->setText(QStringLiteral("1.00"));
    // Two pixels below the top hits the upper half, which raises the value by one step; Key_Down
    // in the field lowers it again.
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(spin->width() / 2, 2));
    EXPECT_EQ(f.a->text(), QStringLiteral("1.01"));
    EXPECT_TRUE(f.a->hasFocus());
    QTest::keyClick(f.a, Qt::Key_Down);
    EXPECT_EQ(f.a->text(), QStringLiteral("1.00"));

    // A field switched off or hidden keeps its value, and its spin goes with it.
    f.a->setEnabled(false);
    EXPECT_FALSE(spin->isEnabled());
    // While the field is disabled or hidden, even a direct call is refused with 1, so the value
    // cannot move.
    EXPECT_EQ(spin->OnDeltaPos(-1), 1);
    f.a->setEnabled(true);
    f.a->hide();
    EXPECT_FALSE(spin->isVisible());
    EXPECT_EQ(spin->OnDeltaPos(-1), 1);
    EXPECT_EQ(f.a->text(), QStringLiteral("1.00"));
    f.a->show();
    EXPECT_TRUE(spin->isVisible());

    // The spin is destroyed with its field.
    QPointer<CGeneralSpin> guard = spin;
    // Deleting a child takes it off the dialog's list, so the dialog does not delete it again. The
    // QPointer turns null once the spin is gone.
    delete f.a;
    EXPECT_TRUE(guard.isNull());
}

TEST(GeneralEdit, TextsUseThePointUnderAGermanLocale)
{
    EnsureApp();
    const QLocale old;
    // German writes the decimal separator as a comma. The default is changed before the fields
    // exist, because a widget takes up its locale when it is built.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Fields f;
    f.a->SetValue(1.5);
    EXPECT_EQ(f.a->text(), QStringLiteral("1.50"));
    f.a->m_Spin->OnDeltaPos(-1);
    EXPECT_EQ(f.a->text(), QStringLiteral("1.51"));
    EXPECT_DOUBLE_EQ(f.a->GetValue(), 1.51);
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(old);
}

}  // namespace

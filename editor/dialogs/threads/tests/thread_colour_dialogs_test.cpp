// The thread colour and change colour dialogs, opened through the dialog seam as the palette bar,
// the thread table and the view's commands open them.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstring>
#include <vector>

#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/threads/thread_colour_dialogs.h"

namespace {

std::vector<COLORWAY_PARA> Palette()
{
    std::vector<COLORWAY_PARA> t(PALETTE_ENTRIES);
    // Clears whole records, the bytes behind each text included, so that they can be compared as
    // raw memory later.
    std::memset(t.data(), 0, t.size() * sizeof(COLORWAY_PARA));
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        t[i].Number = i;
        // Gives each index its own colour, so a record that ends up in the wrong place can be told
        // apart.
        t[i].Color = RGB(i, 255 - i, 7);
        t[i].SpaceType = i % 4;
        std::snprintf(t[i].Code, sizeof(t[i].Code), "C%03d", i);
    }
    // A brand that fills its field without a terminator.
    std::memset(t[1].Brand, 'M', sizeof(t[1].Brand));
    return t;
}

QByteArray Bytes(const std::vector<COLORWAY_PARA>& t)
{
    return QByteArray(reinterpret_cast<const char*>(t.data()), (qsizetype)(t.size() * sizeof(COLORWAY_PARA)));
}

QVariantMap ThreadValues(int count, int current, const std::vector<COLORWAY_PARA>& t)
{
    return {{QStringLiteral("m_nColorCount"), count},
            {QStringLiteral("m_nCurrentIndex"), current},
            {QStringLiteral("m_ThreadTable"), Bytes(t)}};
}

const COLORWAY_PARA* Records(const QVariantMap& v)
{
    // The temporary array shares its data with the value in the map, so the pointer is good only
    // while v keeps that value unchanged.
    return reinterpret_cast<const COLORWAY_PARA*>(v.value(QStringLiteral("m_ThreadTable")).toByteArray().constData());
}

// Typed text, as an input method commits it (Chinese has no keys of its own).
void Type(QWidget* d, int id, const QString& text)
{
    auto* edit = Child<QLineEdit>(d, id);
    // Selecting everything first makes the committed text replace the old one instead of joining
    // it.
    edit->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

}  // namespace

TEST(ThreadColourDialog, StepsEditsAndKeepsTypedTexts)
{
    EnsureApp();
    g_RegisterThreadDialogs();
    const std::vector<COLORWAY_PARA> palette = Palette();
    // Three threads, starting at the first: enough to see the step buttons at both ends and in
    // between.
    QVariantMap v = ThreadValues(3, 0, palette);
    const int r = RunThroughSeam("CEmbColorParaDlg", v, [](QDialog* d) {
        // The number field counts from 1, so index 0 reads "1". There is nothing before it, so the
        // back button is off.
        EXPECT_EQ(Child<QLineEdit>(d, 4134)->text(), QStringLiteral("1"));
        EXPECT_TRUE(Child<QLineEdit>(d, 4134)->isReadOnly());
        EXPECT_FALSE(Child<QPushButton>(d, 4142)->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(d, 4143)->isEnabled());
        EXPECT_FALSE(Child<QWidget>(d, 4144)->isVisible());
        EXPECT_FALSE(Child<QWidget>(d, 4145)->isVisible());
        EXPECT_FALSE(Child<QWidget>(d, 4146)->isVisible());
        Type(d, 4131, QStringLiteral("Rose"));
        // Moving on has to store the text typed for the first record; "Rose" is checked in the
        // returned table.
        Click(d, 4143);
        // The second record: its brand has no terminator and is read within its 32 bytes.
        EXPECT_EQ(Child<QLineEdit>(d, 4132)->text(), QString(32, QLatin1Char('M')));
        EXPECT_EQ(Child<QLineEdit>(d, 4133)->text(), QStringLiteral("C001"));
        // A 40-character code is cut to 15 bytes on a whole character.
        Type(d, 4133, QString(40, QChar(0x7EA2)));
        ChooseItem(d, 4147, 3);
        // Has to be set up before the click on 4141, because that click does not return until the
        // colour dialog is closed.
        OnNextModal([](QWidget* w) {
            auto* colour = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(colour, nullptr);
            EXPECT_EQ(colour->currentColor(), QColor(0, 0, 0));
            colour->setCurrentColor(QColor(10, 20, 30));
            colour->accept();
        });
        Click(d, 4141);
        Click(d, 4143);
        EXPECT_FALSE(Child<QPushButton>(d, 4143)->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(d, 4134)->text(), QStringLiteral("3"));
        SavePicture(d, QStringLiteral("thread_colour"));
        // Steps back to the second record, so the code shown now is the stored, shortened one.
        Click(d, 4142);
        EXPECT_EQ(Child<QLineEdit>(d, 4133)->text().size(), 7);
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    const COLORWAY_PARA* back = Records(v);
    EXPECT_STREQ(back[0].Explain, "Rose");
    EXPECT_EQ(std::strlen(back[1].Code), 14u);
    EXPECT_EQ(back[1].SpaceType, 3);
    EXPECT_EQ(back[1].Color, RGB(10, 20, 30));
    // The 254 records from index 2 on match byte for byte, including the third, which was visited
    // but not edited.
    EXPECT_EQ(std::memcmp(back + 2, palette.data() + 2, 254 * sizeof(COLORWAY_PARA)), 0);
}

TEST(ThreadColourDialog, CancelAndSingleThread)
{
    EnsureApp();
    g_RegisterThreadDialogs();
    const std::vector<COLORWAY_PARA> palette = Palette();
    // With a single thread the first record is also the last, so neither step button is available.
    QVariantMap v = ThreadValues(1, 0, palette);
    const int r = RunThroughSeam("CEmbColorParaDlg", v, [](QDialog* d) {
        EXPECT_FALSE(Child<QPushButton>(d, 4142)->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(d, 4143)->isEnabled());
        Type(d, 4131, QStringLiteral("changed"));
        Click(d, 2);
    });
    EXPECT_EQ(r, IDCANCEL);
    // The typed text must not reach the map: after a cancel it still holds the table as it was
    // passed in.
    EXPECT_EQ(v.value(QStringLiteral("m_ThreadTable")).toByteArray(), Bytes(palette));
}

TEST(ChangeColourDialog, HundredItemsAndTheChosenIndex)
{
    EnsureApp();
    g_RegisterThreadDialogs();
    QVariantList colours;
    // Passes the full palette of 256 colours, of which the list offers the first 100.
    for (int i = 0; i < PALETTE_ENTRIES; ++i) colours << (uint)RGB(i, 0, 255 - i);
    QVariantMap v{{QStringLiteral("m_ColorTable"), colours}, {QStringLiteral("m_nColorIndex"), 5}};
    int r = RunThroughSeam("CChangeColorDlg", v, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("换色"));
        auto* list = Child<QListWidget>(d, 3795);
        EXPECT_EQ(list->count(), 100);
        EXPECT_EQ(list->item(99)->text(), QStringLiteral("100"));
        Click(d, 1);
    });
    EXPECT_EQ(r, IDOK);
    // OK without a chosen item gives -1, even though 5 was passed in.
    EXPECT_EQ(v.value(QStringLiteral("m_nColorIndex")).toInt(), -1);

    r = RunThroughSeam("CChangeColorDlg", v, [](QDialog* d) {
        auto* list = Child<QListWidget>(d, 3795);
        // The item's rectangle is in viewport coordinates, so the clicks go to the viewport and
        // not to the list itself.
        const QRect rc = list->visualItemRect(list->item(4));
        SavePicture(d, QStringLiteral("change_colour"));
        // A double click: the press and release of its first click, then the second.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rc.center());
        // The double click both chooses the item and accepts the dialog; OK is not pressed in this
        // run. Item 4, the fifth in the list, comes back as index 4.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rc.center());
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nColorIndex")).toInt(), 4);
}

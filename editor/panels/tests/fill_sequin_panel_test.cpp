// The sequin fill panel's own rules: touching styles store no spacing, a type code below the
// feeders reads as A, the style pictures and the two lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <set>

#include "controls/bitmap_picker.h"
#include "controls/control_bitmaps.h"
#include "controls/general_edit.h"
#include "panels/fill_sequin_panel.h"

namespace {

// Puts the sequin fill panel on a counting host, gives it a record with load flags, and checks
// what the controls show against what the panel hands back. Data enters through SetPara before
// OnInitDialog, or later through UpdatePara, and leaves through GetPara as a record plus change
// flags, while the host counts the notices sent on the way. Controls are found by their numeric
// id, which is also their object name. The tests near the end check the picture resources directly
// and draw the style list into an image file. EnsureApp has to run before the first widget is
// made.
void EnsureApp()
{
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals that die when this function returns.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Is both a widget and the receiver of the panel's notices. Edits and apply requests are counted
// apart, so a test can tell a changed value from Enter pressed in the list.
class CountingHost : public QWidget, public CParaHost {
public:
    int changed = 0;
    int applied = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override { ++applied; }
};

// The id must belong to an edit on the panel, because the lookup result is used without a null
// test.
QString EditText(QWidget* panel, int id)
{
    return panel->findChild<CGeneralEdit*>(QString::number(id))->text();
}

}  // namespace

TEST(FillSequinPanel, TouchingStylesStoreNoSpacing)
{
    EnsureApp();
    struct Row {
        int style;
        const char* shown;
        int written;
    };
    // Styles 15, 16, 19 and 20 touch; 14, 17 and 21 are neighbours that do not, so an off-by-one
    // in the style ranges shows up here. Spacing counts hundredths of the shown unit: 220 reads as
    // 2.20.
    const Row rows[] = {{15, "0.10", 0}, {16, "0.10", 0}, {19, "0.10", 0}, {20, "0.10", 0},
                        {0, "2.20", 220}, {14, "2.20", 220}, {17, "2.20", 220}, {21, "2.20", 220}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        CStitchFillSequin rec;
        rec.m_nSequinStyle = (BYTE)r.style;
        // The record carries 220 for every style, so a 0 coming back can only be due to the style.
        rec.m_nSequinSpacing = 220;
        // Through the window's first build and through a refresh.
        for (int refresh : {0, 1}) {
            CountingHost host;
            auto* panel = new CStitchFillSequinDlg(&host);
            // On the refresh pass the panel is first built from a default record, so the row's
            // values can reach it only through UpdatePara.
            panel->SetPara(refresh ? CStitchFillSequin() : rec, CStitchFillSequinData());
            panel->OnInitDialog();
            if (refresh) panel->UpdatePara(rec, CStitchFillSequinData());
            // For a touching style the shown text and the stored value part ways: the edit reads
            // 0.10 while GetPara returns 0.
            EXPECT_EQ(EditText(panel, 5683).toStdString(), r.shown);
            CStitchFillSequin got;
            CStitchFillSequinData changes;
            panel->GetPara(got, changes);
            EXPECT_EQ(got.m_nSequinSpacing, r.written);
            EXPECT_EQ(got.m_nSequinStyle, r.style);
            // Loading 220 and getting back 0 is not a user edit, so it must leave no change flag
            // and send no notice.
            EXPECT_FALSE(changes.IsAnySet());
            EXPECT_EQ(host.changed, 0);
        }
    }
}

// Unlike the loading test, the spacing is lost here through a user's choice: style 3 keeps 220,
// then style 19 takes it to 0.
TEST(FillSequinPanel, ChoosingATouchingStyleDropsTheSpacing)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchFillSequinDlg(&host);
    CStitchFillSequin rec;
    rec.m_nSequinStyle = 3;
    rec.m_nSequinSpacing = 220;
    panel->SetPara(rec, CStitchFillSequinData());
    panel->OnInitDialog();
    auto* styles = panel->findChild<QComboBox*>(QStringLiteral("5680"));
    styles->setCurrentIndex(19);
    // setCurrentIndex alone does not send activated, which Qt keeps for a choice made by the user,
    // so the signal is emitted by hand.
    emit styles->activated(19);
    EXPECT_EQ(host.changed, 1);
    CStitchFillSequin got;
    CStitchFillSequinData changes;
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nSequinStyle, 19);
    EXPECT_EQ(got.m_nSequinSpacing, 0);
    EXPECT_EQ(changes.m_bSequinStyle, 1);
    // The spacing went from 220 to 0, yet only the style counts as edited; the zero follows from
    // the style and is not flagged by itself.
    EXPECT_EQ(changes.m_bSequinSpacing, 0);
}

// Objects of different styles: the style the common record happens to carry is no reason to zero
// a spacing the user typed for all of them.
TEST(FillSequinPanel, MixedStylesKeepTheTypedSpacing)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchFillSequinDlg(&host);
    CStitchFillSequin rec;
    // 16 is a touching style, so a panel that looked at the record without its load flag would
    // drop the spacing.
    rec.m_nSequinStyle = 16;
    rec.m_nSequinSpacing = 220;
    CStitchFillSequinData mixed;
    // A load flag of 0 says the selected objects disagree on this field; the style list then shows
    // no item.
    mixed.m_bSequinStyle = 0;
    panel->SetPara(rec, mixed);
    panel->OnInitDialog();
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("5680"))->currentIndex(), -1);
    auto* spacing = panel->findChild<CGeneralEdit*>(QStringLiteral("5683"));
    EXPECT_EQ(spacing->text(), QStringLiteral("2.20"));
    // Selecting first makes the keystroke replace 2.20 instead of adding to it; the typed 3 then
    // reads back as 300 hundredths.
    spacing->selectAll();
    QTest::keyClicks(spacing, QStringLiteral("3"));
    CStitchFillSequin got;
    CStitchFillSequinData changes;
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nSequinSpacing, 300);
    EXPECT_EQ(changes.m_bSequinSpacing, 1);
    EXPECT_EQ(changes.m_bSequinStyle, 0);
}

// The list index and the stored code differ by 30: index 0 is code 30 and index 7 is code 37. The
// fifteen items are the non-empty combinations of four feeders, 2 to the power 4 less 1.
TEST(FillSequinPanel, TypeCodesAndTheFeederList)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchFillSequinDlg(&host);
    CStitchFillSequin rec;
    rec.m_nSequinType = 0;
    panel->SetPara(rec, CStitchFillSequinData());
    panel->OnInitDialog();
    auto* types = panel->findChild<QComboBox*>(QStringLiteral("5681"));
    QStringList items;
    for (int i = 0; i < types->count(); ++i) items << types->itemText(i);
    EXPECT_EQ(items.join(QLatin1Char(' ')).toStdString(), "A B C D AB AC BC ABC AD BD ABD CD ACD BCD ABCD");
    EXPECT_EQ(types->currentIndex(), 0);
    CStitchFillSequin got;
    CStitchFillSequinData changes;
    panel->GetPara(got, changes);
    // Code 0 lies below the list, is shown as A and comes back as A's code 30, without a change
    // flag since nobody touched the list.
    EXPECT_EQ(got.m_nSequinType, 30);
    EXPECT_EQ(changes.m_bSequinType, 0);

    // A code past the list shows no item and comes back as it was.
    rec.m_nSequinType = 56;
    // With fifteen items starting at code 30 the list ends at 44, so 56 has no item. It must
    // survive the round trip, unlike the low code above, which is replaced.
    panel->UpdatePara(rec, CStitchFillSequinData());
    EXPECT_EQ(types->currentIndex(), -1);
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nSequinType, 56);

    types->setCurrentIndex(7);
    emit types->activated(7);
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nSequinType, 37);  // ABC
    EXPECT_EQ(changes.m_bSequinType, 1);
    EXPECT_EQ(host.changed, 1);
}

// Checks the list as the panel fills it: names, picture sizes, row height and the default choice.
TEST(FillSequinPanel, StyleListShowsThirtyPictures)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchFillSequinDlg(&host);
    panel->SetPara(CStitchFillSequin(), CStitchFillSequinData());
    panel->OnInitDialog();
    auto* styles = panel->findChild<CBitmapPickerCombo*>(QStringLiteral("5680"));
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->count(), 30);
    for (int i = 0; i < 30; ++i) {
        // Names count from 1 while the index counts from 0, so style 0 is listed as Sequin Style1.
        EXPECT_EQ(styles->itemText(i), QStringLiteral("Sequin Style%1").arg(i + 1));
        // The picture travels in the item data as an untyped pointer, and static_cast cannot check
        // it, so what the panel stores must really be a CBitmapKeyed.
        const auto* bitmap = static_cast<const CBitmapKeyed*>(styles->itemData(i).value<void*>());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetBitmapSize(), QSize(32, 17));
    }
    EXPECT_EQ(styles->m_nItemHeight, 17);
    EXPECT_EQ(styles->currentIndex(), 0);
    // Enter in the list applies.
    QTest::keyClick(styles, Qt::Key_Return);
    // Delivers events still in the queue before the count is read, so the check holds whether the
    // apply is called directly or posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.applied, 1);
}

TEST(FillSequinPanel, StylePicturesAreThirtyDifferentImages)
{
    EnsureApp();
    std::set<QByteArray> seen;
    // 255 to 284 are thirty ids, and the null checks on 254 and 285 below pin both ends of the
    // range.
    for (unsigned id = 255; id <= 284; ++id) {
        SCOPED_TRACE(id);
        const QImage img = g_LoadBitmapResource(id);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(32, 17));
        // Each picture is its own mask, so it shows as drawn: on white.
        EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
        // The set keeps one entry for each distinct run of pixel bytes, so two identical pictures
        // would leave 29 entries and fail the size check.
        seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), (int)img.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_TRUE(g_LoadBitmapResource(254).isNull());
    EXPECT_TRUE(g_LoadBitmapResource(285).isNull());
}

// The open style list as a person sees it, for review.
TEST(FillSequinPanel, StyleListPicture)
{
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (out.isEmpty()) GTEST_SKIP();
    EnsureApp();
    CStitchFillSequinDlg panel;
    panel.SetPara(CStitchFillSequin(), CStitchFillSequinData());
    panel.OnInitDialog();
    auto* styles = panel.findChild<CBitmapPickerCombo*>(QStringLiteral("5680"));
    const int rowHeight = styles->m_nItemHeight + 3;
    // With an item height of 17 each row is 20 pixels high, so thirty styles give an image 200 by
    // 600.
    QImage img(200, rowHeight * styles->count(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved, since a QImage should not be
        // written out while a painter is still active on it.
        QPainter p(&img);
        for (int i = 0; i < styles->count(); ++i)
            styles->DrawItem(&p, QRect(0, i * rowHeight, img.width(), rowHeight), i, i == 4, false);
    }
    const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + QStringLiteral("/fill_sequin_styles.png")));
}

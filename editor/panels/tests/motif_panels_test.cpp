// The motif fill and motif-run panels on a temporary library: picking motifs, their previews and
// the sizes they write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "controls/general_edit.h"
#include "dialogs/library/tests/library_fixture.h"
#include "globals/settings.h"
#include "panels/motif_panels.h"
#include "panels/pattern_preview.h"

using namespace libtest;

namespace {

// Tries the motif fill and motif run panels against motif files that each test writes into its own
// library. The files come first, so that they exist when the panel is built and fills its group
// and motif lists. Picking a motif sets the size and spacing edits from the motif's extent, and
// typing goes through real key events; GetPara then gives the values with their change flags, and
// the host counts the notices. Lengths appear in three scales: 20 000 file units show as 20.00 and
// are stored as 2000.
class CountingHost : public QWidget, public CParaHost {
public:
    int changed = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override {}
};

// theme/g/a: 20 000 x 10 000 units, a sequin feed (31) at its middle and a code 29 further on.
void WriteMotifs(const Library& lib)
{
    // Each entry is x, y and a code. The feed sits exactly in the middle and code 29 in a far
    // corner, so the preview test can tell which of them got a ring.
    lib.Write("theme/g/a.mif", MotifBytes({{0, 0, 0}, {10000, 5000, 31}, {20000, 10000, 29}, {20000, 0, 0}}));
    // A default record opens on this group and motif, so the file has to be there for the lists to
    // select them.
    lib.Write("theme/default/motif001.mif", MotifBytes({{0, 0, 0}, {1000, 1000, 0}}));
}

// Acts like a user's choice: setCurrentIndex alone would not send activated, so the signal follows
// by hand. A missing text fails the assertion, which leaves only this helper and not the calling
// test.
void Pick(QComboBox* combo, const QString& text)
{
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
    emit combo->activated(at);
}

QString Text(QWidget* panel, int id) { return panel->findChild<CGeneralEdit*>(QString::number(id))->text(); }

// Selects the old text first so that the keys replace it, and sends key events so that the edit
// reacts as it does to a person typing.
void Type(QWidget* panel, int id, const char* text)
{
    auto* e = panel->findChild<CGeneralEdit*>(QString::number(id));
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Red must be strong with little green or blue. Green only has to lead both others by more than
// 40, so blended pixels along a line still count: 100, 150, 100 is green.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90; }
bool IsGreen(QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; }

}  // namespace

TEST(MotifPanel, PickingAGroupChoosesItsFirstMotifAndItsSize)
{
    Library lib;
    WriteMotifs(lib);
    CountingHost host;
    auto* panel = new CStitchMotifDlg(&host);
    panel->SetPara(CStitchMotif(), CStitchMotifData());
    panel->OnInitDialog();
    EXPECT_EQ(panel->m_comboMotif->currentText(), QStringLiteral("motif001"));
    EXPECT_EQ(panel->m_comboGroup->currentText(), QStringLiteral("default"));
    EXPECT_EQ(panel->m_comboHArrange->itemText(2), QStringLiteral("交错"));

    Pick(panel->m_comboGroup, QStringLiteral("g"));
    EXPECT_EQ(panel->m_comboMotif->currentText(), QStringLiteral("a"));
    EXPECT_EQ(Text(panel, 3321), QStringLiteral("20.00"));
    EXPECT_EQ(Text(panel, 3322), QStringLiteral("10.00"));
    EXPECT_EQ(Text(panel, 3323), QStringLiteral("20.00"));
    EXPECT_EQ(Text(panel, 3324), QStringLiteral("10.00"));
    // One pick changes the group, the motif and four sizes, yet the host hears of it once.
    EXPECT_EQ(host.changed, 1);
    CStitchMotif got;
    CStitchMotifData flags;
    panel->GetPara(got, flags);
    EXPECT_EQ(got.m_strGroup, L"g");
    EXPECT_EQ(got.m_strMotif, L"a");
    EXPECT_EQ(got.m_nWidth, 2000);
    EXPECT_EQ(got.m_nVSpacing, 1000);
    EXPECT_TRUE(flags.m_bGroup && flags.m_bMotif && flags.m_bWidth && flags.m_bHeight && flags.m_bHSpacing &&
                flags.m_bVSpacing);
    // The arrangement lists were not touched by the pick, so they must stay unflagged.
    EXPECT_FALSE(flags.m_bHArrange || flags.m_bVArrange);

    // The preview: green lines, red rings around the sequin feed only.
    const QImage& img = panel->m_pFrame->m_image;
    // The scan counts green pixels and grows one rectangle around all the red ones.
    int green = 0;
    QRect red;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (IsGreen(c)) ++green;
            if (IsRed(c)) red |= QRect(x, y, 1, 1);
        }
    EXPECT_GT(green, 50);
    ASSERT_FALSE(red.isNull());
    // The motif fits 90 x 45 pixels of the 90 x 86 box: its middle is near (45, 43).
    EXPECT_LE(red.width(), 8);
    // A single small ring keeps the rectangle within 8 pixels. A second ring at code 29, in the
    // corner of the motif, would stretch it across about half the preview.
    EXPECT_LE(red.height(), 8);
    EXPECT_NEAR(red.center().x(), 45, 3);
    // The motif is twice as wide as high, so it fills 90 by 45 pixels. Centred in a height of 86
    // it starts near 20.5, and half of 45 more gives 43.
    EXPECT_NEAR(red.center().y(), 43, 3);

    const QString dir = Library::PictureFolder();
    // The checks are done by now; without a picture folder just the saved image is left out.
    if (dir.isEmpty()) return;
    host.resize(300, 520);
    host.show();
    // Lets the pending layout and paint events run, so that the grab shows the panel at its new
    // size.
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->grab().save(dir + QStringLiteral("/motif.png")));
}

TEST(MotifPanel, MixedGroupLeavesTheFrameEmptyAndTheMotifListOff)
{
    Library lib;
    WriteMotifs(lib);
    CountingHost host;
    auto* panel = new CStitchMotifDlg(&host);
    CStitchMotifData mixed;
    // The record still names group g and motif a, but a load flag of 0 says the objects differ, so
    // neither may be shown.
    mixed.m_bGroup = 0;
    CStitchMotif rec;
    rec.m_strGroup = L"g";
    rec.m_strMotif = L"a";
    panel->SetPara(rec, mixed);
    panel->OnInitDialog();
    EXPECT_EQ(panel->m_comboGroup->currentIndex(), -1);
    EXPECT_FALSE(panel->m_comboMotif->isEnabled());
    // Grabs the widget as it draws itself instead of reading the stored image, since the point is
    // what is visible.
    const QImage frame = panel->m_pFrame->grab().toImage();
    int green = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) green += IsGreen(frame.pixel(x, y));
    EXPECT_EQ(green, 0);

    // A refresh of one group shows it again, listing that group's titles.
    panel->UpdatePara(rec, CStitchMotifData());
    // The same record with its group flag on fills both lists again, without a notice to the host.
    EXPECT_EQ(panel->m_comboGroup->currentText(), QStringLiteral("g"));
    EXPECT_EQ(panel->m_comboMotif->currentText(), QStringLiteral("a"));
    EXPECT_TRUE(panel->m_pFrame->m_bShowBitmap);
    EXPECT_EQ(host.changed, 0);
}

TEST(MotifPanel, KeepRatioAndTheLibraryButton)
{
    Library lib;
    WriteMotifs(lib);
    // The switch is a shared setting, not part of the record. It is set before the panel is made,
    // which then opens with the box checked.
    g_bMotifKeepRatio = 1;
    CountingHost host;
    auto* panel = new CStitchMotifDlg(&host);
    panel->SetPara(CStitchMotif(), CStitchMotifData());
    panel->OnInitDialog();
    EXPECT_TRUE(panel->m_checkKeepRatio->isChecked());
    EXPECT_EQ(Text(panel, 3322), QStringLiteral("8.96"));  // the record's height is left alone

    // ">>": the browser with the panel's motif; OK takes group and motif without a notice.
    g_DialogSeam().m_answers = {IDOK};
    // The answers are queued before the click: the dialog request is then met with OK and these
    // values, and no real browser opens.
    g_DialogSeam().m_valueAnswers = {
        QVariantMap{{QStringLiteral("m_strGroup"), QStringLiteral("g")}, {QStringLiteral("m_strName"), QStringLiteral("a")}}};
    panel->m_btnLibrary->click();
    const auto& asked = g_DialogSeam().m_dialogRequests.at(0);
    EXPECT_EQ(asked.className, "CMotifLibDlg");
    EXPECT_EQ(asked.values.value("m_nLibraryKind").toInt(), 0);
    EXPECT_EQ(asked.values.value("m_strGroup").toString(), QStringLiteral("default"));
    // motif001 is the one motif in group default, so the browser is asked to open on index 0.
    EXPECT_EQ(asked.values.value("m_nSelIndex").toInt(), 0);
    EXPECT_EQ(panel->m_comboGroup->currentText(), QStringLiteral("g"));
    EXPECT_EQ(Text(panel, 3321), QStringLiteral("20.00"));
    EXPECT_EQ(Text(panel, 3322), QStringLiteral("10.00"));
    // Choosing through the browser changes group, motif and sizes silently, while the same choice
    // in the lists sends a notice.
    EXPECT_EQ(host.changed, 0);

    // The motif is 20.00 by 10.00, a ratio of 2 to 1, so a width of 8 brings the height to 4.00.
    Type(panel, 3321, "8");
    EXPECT_EQ(Text(panel, 3322), QStringLiteral("4.00"));
    CStitchMotif got;
    CStitchMotifData flags;
    // Drops the flags left by the browser and the width edit, so those checked below come from
    // typing the height alone.
    panel->ClearChangeFlags();
    Type(panel, 3322, "5");
    panel->GetPara(got, flags);
    // The ratio works the other way too: height 5 gives width 10.00, stored as 1000, and both
    // fields are flagged.
    EXPECT_EQ(got.m_nWidth, 1000);
    EXPECT_TRUE(flags.m_bWidth && flags.m_bHeight);

    // Clicking the switch writes the shared value back.
    panel->m_checkKeepRatio->click();
    // The click takes the shared setting from 1 to 0, so it does not stay on for the tests that
    // follow.
    EXPECT_EQ(g_bMotifKeepRatio, 0);
}

TEST(MotifRunPanel, DensityTypeAndNaturalSizeWithSpacing)
{
    Library lib;
    WriteMotifs(lib);
    // 150 000 by 30 000 units would show as 150.00 by 30.00, which is wider than the width field
    // lets through.
    lib.Write("theme/g/wide.mif", MotifBytes({{0, 0, 0}, {150000, 30000, 0}}));
    CountingHost host;
    auto* panel = new CStitchMotifRunDlg(&host);
    panel->SetPara(CStitchMotifRun(), CStitchMotifRunData());
    panel->OnInitDialog();
    EXPECT_EQ(panel->m_comboDensityType->currentIndex(), 0);
    // The level belongs to a density type: it is off for the first type and comes on once another
    // is picked.
    EXPECT_FALSE(panel->m_editDensityLevel->isEnabled());
    Pick(panel->m_comboDensityType, QStringLiteral("凸起"));
    EXPECT_TRUE(panel->m_editDensityLevel->isEnabled());

    Pick(panel->m_comboGroup, QStringLiteral("g"));
    // The group comes first, because the motif list holds the titles of the chosen group.
    Pick(panel->m_comboMotif, QStringLiteral("wide"));
    // The width is held at 100.00 while the height keeps its natural 30.00, so the motif's ratio
    // is not kept here. The spacing follows the held width.
    EXPECT_EQ(Text(panel, 3403), QStringLiteral("100.00"));
    EXPECT_EQ(Text(panel, 3404), QStringLiteral("30.00"));
    EXPECT_EQ(Text(panel, 3405), QStringLiteral("100.00"));
    Type(panel, 3406, "55");
    CStitchMotifRun got;
    CStitchMotifRunData flags;
    panel->GetPara(got, flags);
    EXPECT_EQ(got.m_nDensityType, 2);
    // The level is stored as typed, while the spacing of 100.00 is stored in hundredths as 10000.
    EXPECT_EQ(got.m_nDensityLevel, 55);
    EXPECT_EQ(got.m_strMotif, L"wide");
    EXPECT_EQ(got.m_nSpacing, 10000);
    EXPECT_TRUE(flags.m_bDensityType && flags.m_bDensityLevel && flags.m_bMotif && flags.m_bSpacing);

    // A refresh with keep first 1 but its load flag 0 clears the box; GetPara then gives 0 unflagged.
    CStitchMotifRunData mixed;
    // A load flag of 0 marks the field as mixed, so the box must not show the record's value.
    mixed.m_bKeepFirst = 0;
    panel->UpdatePara(CStitchMotifRun(), mixed);
    EXPECT_FALSE(panel->m_checkKeepFirst->isChecked());
    panel->GetPara(got, flags);
    EXPECT_EQ(got.m_bKeepFirst, 0);
    // Earlier picks and typing had set several flags; the refresh must drop those as well, or old
    // edits would be applied to the new record.
    EXPECT_FALSE(flags.IsAnySet());

    const QString dir = Library::PictureFolder();
    if (dir.isEmpty()) return;
    host.resize(300, 620);
    host.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->grab().save(dir + QStringLiteral("/motif_run.png")));
}


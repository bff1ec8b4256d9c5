// The texture fill panel on a temporary pattern library, and what damaged motif, pattern and tatami
// files leave alone.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include "controls/general_edit.h"
#include "dialogs/library/tests/library_fixture.h"
#include "panels/motif_panels.h"
#include "panels/pattern_preview.h"
#include "panels/texture_panel.h"

using namespace libtest;

namespace {

// Parent for the panels under test: it counts each report of a change and ignores requests to
// apply, so a test can tell one report from several. As their Qt parent it also deletes the panels
// when it goes out of scope, which is why the tests never delete them.
class CountingHost : public QWidget, public CParaHost {
public:
    int changed = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override {}
};

// theme/g/a: 20 000 x 10 000 units, a sequin feed (31) at its middle and a code 29 further on.
void WriteMotifs(const Library& lib)
{
    lib.Write("theme/g/a.mif", MotifBytes({{0, 0, 0}, {10000, 5000, 31}, {20000, 10000, 29}, {20000, 0, 0}}));
    lib.Write("theme/default/motif001.mif", MotifBytes({{0, 0, 0}, {1000, 1000, 0}}));
}

// The edits carry their decimal id as object name. An id the panel has not built gives a null
// pointer here, so the test crashes instead of failing a check.
QString Text(QWidget* panel, int id) { return panel->findChild<CGeneralEdit*>(QString::number(id))->text(); }

// Green must lead both red and blue by more than 40, so white, grey and black pixels do not count.
bool IsGreen(QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; }

}  // namespace

TEST(TexturePanel, FactoryRecordModesAndAPatternFromTheBrowser)
{
    Library lib;
    // 12 000 x 8 000 units: a closed triangle and an open bar.
    lib.Write("pattern/tri.pat",
              PatternBytes({{1, {{0, 0}, {12000, 0}, {6000, 8000}}}, {0, {{3000, 4000}, {9000, 4000}}}}));
    CountingHost host;
    auto* panel = new CStitchTextureDlg(&host);
    // Only stores the record; the edits take it over while the controls are built, so it has to
    // come before OnInitDialog.
    panel->SetPara(CStitchTexture(), CStitchTextureData());
    panel->OnInitDialog();
    // Edit id and expected text. The record holds hundredths of a millimetre, so 600 shows as
    // 6.00; 3349 is the percentage and has no decimals.
    const std::pair<int, const char*> shown[] = {{3344, "6.00"}, {3345, "6.00"}, {3346, "0.40"}, {3347, "4.00"},
                                                 {3348, "0.40"}, {3355, "0.25"}, {3349, "0"},    {3351, "6.00"},
                                                 {3352, "6.00"}, {3353, "0.00"}, {3354, "0.00"}};
    for (const auto& s : shown) EXPECT_EQ(Text(panel, s.first), QString::fromUtf8(s.second)) << s.first;
    EXPECT_TRUE(panel->m_btnMode[0]->isChecked());

    panel->m_btnMode[2]->click();
    EXPECT_FALSE(panel->m_btnMode[0]->isChecked());
    EXPECT_EQ(host.changed, 1);

    // Answers for the next dialog: it ends with IDOK and hands back "tri" as the title, without a
    // window.
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("tri")}}};
    panel->m_btnPattern->click();
    EXPECT_EQ(g_DialogSeam().m_dialogRequests.at(0).values.value("m_nLibraryKind").toInt(), 1);
    // The file counts 1000 units to the millimetre: the width of 12 000 gives 12.00 for size X and
    // row spacing, the height of 8 000 gives 8.00 for size Y and column spacing.
    EXPECT_EQ(Text(panel, 3344), QStringLiteral("12.00"));
    EXPECT_EQ(Text(panel, 3351), QStringLiteral("12.00"));
    EXPECT_EQ(Text(panel, 3345), QStringLiteral("8.00"));
    EXPECT_EQ(Text(panel, 3352), QStringLiteral("8.00"));
    // Four edits were set, yet the pick adds a single report to the one from the mode button.
    EXPECT_EQ(host.changed, 2);
    CStitchTexture got;
    CStitchTextureData flags;
    panel->GetPara(got, flags);
    EXPECT_EQ(got.m_nPatternMode, 2);
    EXPECT_EQ(got.m_strPattern, L"tri");
    EXPECT_EQ(got.m_nColSpacing, 800);
    EXPECT_TRUE(flags.m_bPatternMode && flags.m_bPattern && flags.m_bSizeX && flags.m_bSizeY &&
                flags.m_bRowSpacing && flags.m_bColSpacing);
    EXPECT_FALSE(flags.m_bSpacing || flags.m_bRowOffset);

    // The closing side of the triangle (from the apex back to the first corner) is drawn.
    const QImage& img = panel->m_pFrame->m_image;
    int top = img.height();
    // Stops after the first row with a green pixel. If there is none, top stays at the image
    // height, the count below finds nothing and the check fails.
    for (int y = 0; y < img.height() && top == img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (IsGreen(img.pixel(x, y))) top = y;
    int green = 0;
    // Starting three rows lower keeps a line along the topmost green row out of the count. Only
    // the left quarter is searched, because the open bar begins a quarter of the way across.
    for (int y = top + 3; y < img.height(); ++y)
        for (int x = 0; x < img.width() / 4; ++x) green += IsGreen(img.pixel(x, y));
    EXPECT_GT(green, 10);

    // A stitch length beyond the edit's range shows as its limit.
    CStitchTexture longer;
    // 15.00 mm in the edit's unit, above its maximum of 12.1.
    longer.m_nStitchLength = 1500;
    panel->UpdatePara(longer, CStitchTextureData());
    EXPECT_EQ(Text(panel, 3347), QStringLiteral("12.10"));

    const QString dir = Library::PictureFolder();
    if (dir.isEmpty()) return;
    // Brings the chosen pattern and its sizes back for the picture, in place of the long stitch
    // record.
    panel->UpdatePara(got, CStitchTextureData());
    host.resize(280, 620);
    host.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->grab().save(dir + QStringLiteral("/texture.png")));
}

TEST(LibraryPanels, DamagedFilesChangeNothing)
{
    Library lib;
    WriteMotifs(lib);
    Bytes motif = MotifBytes({{0, 0, 0}, {5000, 5000, 0}, {9000, 0, 0}});
    motif.resize(motif.size() - 7);
    lib.Write("theme/g/cut.mif", motif);
    Bytes pattern = PatternBytes({{1, {{0, 0}, {12000, 0}, {6000, 8000}}}});
    pattern.resize(pattern.size() - 5);
    lib.Write("pattern/cut.pat", pattern);

    {
        CList<CStitchPos, CStitchPos> stitches;
        // A file cut short must not hand over the points read before the break: the result is 0
        // and the list stays empty.
        EXPECT_EQ(g_ReadMotifStitches(stitches, L"g", L"cut"), 0);
        EXPECT_TRUE(stitches.IsEmpty());
        CountingHost host;
        auto* panel = new CStitchMotifDlg(&host);
        CStitchMotif rec;
        rec.m_strGroup = L"g";
        rec.m_strMotif = L"cut";
        panel->SetPara(rec, CStitchMotifData());
        panel->OnInitDialog();
        EXPECT_EQ(panel->m_dNaturalWidth, 0.0);
        CStitchMotif got;
        CStitchMotifData flags;
        panel->GetPara(got, flags);
        EXPECT_EQ(got.m_strMotif, L"cut");
        EXPECT_EQ(got.m_nWidth, rec.m_nWidth);
        EXPECT_FALSE(flags.IsAnySet());
    }
    {
        CTypedPtrList<CObList, CDefinedSplit*> lines;
        EXPECT_EQ(g_ReadPatternLines(lines, L"cut"), 0);
        EXPECT_TRUE(lines.IsEmpty());
        CountingHost host;
        auto* panel = new CStitchTextureDlg(&host);
        panel->SetPara(CStitchTexture(), CStitchTextureData());
        panel->OnInitDialog();
        g_DialogSeam().m_answers = {IDOK};
        g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("cut")}}};
        // The pick ends as soon as no line can be drawn, before the sizes are set, a flag is
        // raised or the host is told.
        panel->m_btnPattern->click();
        CStitchTexture got;
        CStitchTextureData flags;
        panel->GetPara(got, flags);
        // The title is taken; nothing else changes and nothing is flagged.
        EXPECT_EQ(got.m_strPattern, L"cut");
        EXPECT_EQ(got.m_nSizeX, 600);
        EXPECT_FALSE(flags.IsAnySet());
        EXPECT_EQ(host.changed, 0);
    }
    {
        Bytes tatami = TatamiBytes(3, {1, 2, 3});
        tatami.resize(50);
        lib.Write("Tatami/cut.ttm", tatami);
        // Start values that differ from the 3 and the 1 the file was built from, so a partly
        // stored result would show.
        int count = 7, offsets[24] = {};
        offsets[0] = 9;
        EXPECT_EQ(g_ReadTatamiPattern(count, offsets, L"cut"), 0);
        EXPECT_EQ(count, 7);
        EXPECT_EQ(offsets[0], 9);
    }
}

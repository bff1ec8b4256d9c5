/*
 * Exercises the toothbrush stitch feature at two levels. The dialog tests drive the widgets
 * directly and read the chosen colours and lengths back as properties; the command tests queue
 * answers for the file and colour dialogs, run the command and inspect the runs, palette and undo
 * list it leaves. Test pictures are saved as PNG, which keeps colours exact, so results can be
 * compared by colour value. The fixture resets the remembered lengths around each command test,
 * because the command stores them in globals that would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>

#include "afxmsgbox.h"
#include "commands/toothbrush.h"
#include "controls/general_edit.h"
#include "dialogs/toothbrush_dlg.h"
#include "model/undo_records.h"
#include "primitives/image.h"
#include "primitives/manual_run.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

const QRgb kRed = qRgb(201, 31, 29), kBlue = qRgb(29, 33, 203), kGreen = qRgb(27, 190, 35);

// QRgb keeps red in the higher byte and COLORREF in the lowest, so the channels are repacked
// rather than the number cast.
COLORREF Ref(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// w x h, left half red, right half blue, stored at dpi.
QString Halves(const QString& path, int w, int h, double dpi)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, x < w / 2 ? kRed : kBlue);
    // The resolution is stored in dots per metre: 300 dpi becomes 300 / 0.0254 = 11811. It sets
    // the physical size, and with it the number of samples.
    img.setDotsPerMeterX((int)std::lround(dpi / 0.0254));
    img.setDotsPerMeterY((int)std::lround(dpi / 0.0254));
    EXPECT_TRUE(img.save(path));
    return path;
}

// Listed by falling share of the picture, which is the order the dialog tests expect the colour
// list to have.
const QRgb kFour[4] = {qRgb(250, 250, 250), qRgb(200, 20, 20), qRgb(20, 150, 20), qRgb(20, 20, 200)};

// Bands of 40, 30, 20 and 10 % of a 100 x 50 picture.
QString FourBands(const QString& path)
{
    QImage img(100, 50, QImage::Format_RGB32);
    // The bands are vertical, so a test may read a pixel by x alone; x = 0, 50, 80 and 99 fall in
    // one band each.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) img.setPixel(x, y, kFour[x < 40 ? 0 : x < 70 ? 1 : x < 90 ? 2 : 3]);
    EXPECT_TRUE(img.save(path));
    return path;
}

// Reads the result through the property, the same way in which AnswerDialog supplies one, and
// gives an empty vector when no colours are set.
std::vector<COLORREF> Result(const CToothBrushDlg& d)
{
    std::vector<COLORREF> v;
    for (const QVariant& c : d.property("m_colors").toList()) v.push_back((COLORREF)c.toUInt());
    return v;
}

// Afterwards exactly the given rows are selected. Each row must exist, since item() returns null
// past the end of the list.
void Select(QListWidget* list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (int r : rows) list->item(r)->setSelected(true);
}

// Collects the manual runs in list order and passes over other objects. GetNext moves p on inside
// the condition, so it has to be called once per pass whether or not the cast succeeds.
std::vector<CNrvPManualRun*> Runs(CNrvStyle& s)
{
    std::vector<CNrvPManualRun*> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;)
        if (auto* r = dynamic_cast<CNrvPManualRun*>(static_cast<CObject*>(s.m_listObject.GetNext(p)))) v.push_back(r);
    return v;
}

std::vector<std::pair<int, int>> Points(const CNrvPManualRun* r)
{
    std::vector<std::pair<int, int>> v;
    for (POSITION p = r->GetPoints().GetHeadPosition(); p;) {
        const CTPoint& t = r->GetPoints().GetNext(p);
        v.emplace_back(t.x, t.y);
    }
    return v;
}

// Saves the two global lengths, starts each test at 50 hundredths of a millimetre and restores
// them afterwards. Tests can therefore rely on the first dialog opening with 50, whatever ran
// before.
class ToothBrushRoute : public OutputRoute {
protected:
    void SetUp() override
    {
        OutputRoute::SetUp();
        m_nLength = g_nToothBrushLength;
        m_nDensity = g_nToothBrushDensity;
        g_nToothBrushLength = g_nToothBrushDensity = 50;
    }
    void TearDown() override
    {
        g_nToothBrushLength = m_nLength;
        g_nToothBrushDensity = m_nDensity;
        OutputRoute::TearDown();
    }
    // Queues one accepted dialog: the button and the property values go into two separate queues,
    // so they are pushed together to stay in step. Call it once for each dialog expected to be
    // accepted.
    void AnswerDialog(std::vector<COLORREF> colours, int length, int density)
    {
        QVariantList list;
        for (COLORREF c : colours) list.append((uint)c);
        Seam().m_answers.push_back(IDOK);
        Seam().m_valueAnswers.push_back({{QStringLiteral("m_colors"), list},
                                         {QStringLiteral("m_nStitchLength"), length},
                                         {QStringLiteral("m_nDensity"), density}});
    }
    // The samples of a colour as the picture object places them, step units apart.
    std::set<std::pair<int, int>> Samples(const QString& path, QRgb colour, int step)
    {
        // Asks the picture for the samples of this one colour, so the points of a finished run can
        // be compared with the sampling itself and not with a hand-made list.
        std::unique_ptr<CNrvPImage> picture(CNrvPImage::ConstructFromFile(&S(), C(path)));
        CTypedPtrList<CObList, CImagelineData*> rows;
        CList<COLORREF, COLORREF> one;
        one.AddTail(Ref(colour));
        picture->SampleColorGrid(rows, step, step, one);
        std::set<std::pair<int, int>> out;
        // The lists hold bare pointers, so each point and then its row is taken off and deleted
        // here.
        while (!rows.IsEmpty()) {
            CImagelineData* row = rows.RemoveHead();
            while (!row->m_listPoint.IsEmpty()) {
                CImagePointData* p = row->m_listPoint.RemoveHead();
                out.emplace(p->m_nX, p->m_nY);
                delete p;
            }
            delete row;
        }
        return out;
    }
    void SaveResult(const char* name)
    {
        // Pictures are written only when this variable names a folder; a normal run leaves no
        // files.
        const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
        if (out.isEmpty()) return;
        // The window zoomed to the objects: the design-area picture is true size, a few pixels here.
        view->OnZoomAllObjects();
        view->SaveWindowPicture(C(QString::fromUtf8(out) + QStringLiteral("/") + QString::fromLatin1(name)), 0);
    }

    int m_nLength = 50, m_nDensity = 50;
};

}  // namespace

// ---- Dialog --------------------------------------------------------------------------------------

TEST(ToothBrushDlg, RemovingEveryColourWhitensThePictureAndLeavesAnEmptyResult)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    CToothBrushDlg dlg(C(FourBands(dir.filePath(QStringLiteral("bands.png")))));
    dlg.show();
    ASSERT_EQ(dlg.m_bReady, 1);
    ASSERT_EQ(dlg.m_listColors->count(), 4);
    // Opening the dialog does not fill the result. It is set by removing colours or by accepting.
    EXPECT_TRUE(Result(dlg).empty());
    EXPECT_FALSE(dlg.m_btnRemove->isEnabled());
    Select(dlg.m_listColors, {0, 1, 2, 3});
    ASSERT_TRUE(dlg.m_btnRemove->isEnabled());
    dlg.m_btnRemove->click();
    EXPECT_EQ(dlg.m_listColors->count(), 0);
    EXPECT_EQ(dlg.m_editColors->text(), QStringLiteral("1"));
    EXPECT_FALSE(dlg.m_btnProcess->isEnabled());
    for (int x : {0, 50, 80, 99}) {
        RGBQUAD c{};
        dlg.m_imgReduced.getPixelColor((unsigned)x, 10, &c);
        EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), RGB(255, 255, 255)) << x;
    }
    dlg.accept();
    // Accepting after everything was removed keeps the empty result and does not fall back to the
    // picture's colours.
    EXPECT_TRUE(Result(dlg).empty());
}

TEST(ToothBrushDlg, OkLeavesOutTheSelectedColoursOnlyWhenNothingWasRemovedBefore)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    const QString path = FourBands(dir.filePath(QStringLiteral("bands.png")));
    const COLORREF all[4] = {Ref(kFour[0]), Ref(kFour[1]), Ref(kFour[2]), Ref(kFour[3])};
    {
        CToothBrushDlg dlg(C(path));
        dlg.show();
        // These colours are selected but not removed. With no earlier removal, accepting treats
        // the selection as the colours to leave out.
        Select(dlg.m_listColors, {1, 3});
        dlg.accept();
        EXPECT_EQ(Result(dlg), (std::vector<COLORREF>{all[0], all[2]}));
    }
    {
        CToothBrushDlg dlg(C(path));
        dlg.show();
        Select(dlg.m_listColors, {2});
        dlg.m_btnRemove->click();
        // The result is already fixed by the click on remove, before the dialog is accepted.
        const std::vector<COLORREF> removal{all[0], all[1], all[3]};
        EXPECT_EQ(Result(dlg), removal);
        // The band's pixels turned white; the others kept their colour.
        RGBQUAD c{};
        // x = 80 lies in the removed third band, columns 70 to 89; x = 95 lies in the fourth.
        dlg.m_imgReduced.getPixelColor(80, 10, &c);
        EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), RGB(255, 255, 255));
        dlg.m_imgReduced.getPixelColor(95, 10, &c);
        EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), all[3]);
        // Processing again and selecting more changes the palette, not that result.
        dlg.m_editColors->setText(QStringLiteral("4"));
        ASSERT_TRUE(dlg.m_btnProcess->isEnabled());
        dlg.m_btnProcess->click();
        EXPECT_EQ(dlg.m_listColors->count(), 4);
        // Without the earlier removal this selection would drop the first colour on accept. The
        // result stays the one made by the removal, first colour included.
        Select(dlg.m_listColors, {0});
        dlg.accept();
        EXPECT_EQ(Result(dlg), removal);
    }
}

TEST(ToothBrushDlg, LengthsGoInAndComeBackInHundredthsAsTyped)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    CToothBrushDlg dlg(C(Halves(dir.filePath(QStringLiteral("p.png")), 600, 300, 300)));
    // The properties are set before show(), in hundredths of a millimetre: 50 appears as 0.50 and
    // 125 as 1.25.
    dlg.setProperty("m_nStitchLength", 50);
    dlg.setProperty("m_nDensity", 125);
    dlg.show();
    EXPECT_EQ(dlg.m_editLength->text(), QStringLiteral("0.50"));
    EXPECT_EQ(dlg.m_editDensity->text(), QStringLiteral("1.25"));
    EXPECT_EQ(dlg.m_labelInfo[0]->text(), QStringLiteral("300x300 DPI"));
    // 600 x 300 pixels at 300 dpi are 2 x 1 inches, or 5.08 x 2.54 cm, shown with one decimal.
    EXPECT_EQ(dlg.m_labelInfo[2]->text(), QStringLiteral("5.1x2.5 cm"));
    dlg.m_editLength->setText(QStringLiteral("2.35"));
    // The dialog hands back 0.05 as 5 without raising it; the least length is applied later, by
    // the command.
    dlg.m_editDensity->setText(QStringLiteral("0.05"));
    dlg.accept();
    int length = 0, density = 0;
    dlg.GetParams(length, density);
    EXPECT_EQ(length, 235);
    EXPECT_EQ(density, 5);
    EXPECT_EQ(dlg.property("m_nDensity").toInt(), 5);
}

// ---- Command -------------------------------------------------------------------------------------

TEST_F(ToothBrushRoute, OnePathPerColourNewColoursAddedAndOneUndoPutsAllBack)
{
    // Three colours in use, their objects in entries 0 to 2.
    S().m_nUsedColorCount = 3;
    const COLORREF used[3] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    for (int i = 0; i < 3; ++i) {
        S().m_Palette[i].Color = used[i];
        // Gives each used palette entry an object of its own, so a command that renumbered
        // existing colours would show up in the index check further down.
        Stitched(12, O, O + 300 * i)->SetColorIndex(i);
    }
    COLORWAY_PARA palette[PALETTE_SIZE];
    // Keeps the whole palette, unused entries too, for the byte comparison after the undo.
    std::memcpy(palette, S().m_Palette, sizeof(palette));
    const int objectsBefore = (int)S().m_listObject.GetCount();

    // 120 x 60 px at 300 dpi: 10160 x 5080 units, 20 columns and 10 rows of 0.5 mm samples.
    const QString path = Halves(Path(QStringLiteral("halves.png")), 120, 60, 300);
    AnswerFile(path);
    {
        // Opens the real dialog on the same file first, to show that the answer queued below
        // agrees with what it would give. The two colours are compared as a set, so their order
        // does not matter here.
        CToothBrushDlg dlg(C(path));
        dlg.setProperty("m_nStitchLength", 50);
        dlg.setProperty("m_nDensity", 50);
        dlg.show();
        dlg.accept();
        const std::vector<COLORREF> chosen = Result(dlg);
        ASSERT_EQ(std::set<COLORREF>(chosen.begin(), chosen.end()), (std::set<COLORREF>{Ref(kRed), Ref(kBlue)}));
        // A colour the file does not hold (merged in the dialog) makes no object but a palette entry.
        AnswerDialog({Ref(kRed), Ref(kBlue), Ref(kGreen)}, dlg.property("m_nStitchLength").toInt(),
                     dlg.property("m_nDensity").toInt());
    }
    ASSERT_TRUE(Run(33607));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests[0].className, "CToothBrushDlg");
    EXPECT_EQ(Seam().m_dialogRequests[0].values.value(QStringLiteral("m_nStitchLength")).toInt(), 50);
    EXPECT_EQ(Seam().m_fileRequests.back().nPreviewMode, NRV_PREVIEW_IMAGE);

    const std::vector<CNrvPManualRun*> runs = Runs(S());
    ASSERT_EQ(runs.size(), 2u);
    const QRgb colours[2] = {kRed, kBlue};
    // 20 columns by 10 rows make 200 samples: 11 columns are red and 9 are blue.
    const size_t counts[2] = {110, 90};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runs[i]->GetRunKind(), MANUAL_KIND_RUN);
        EXPECT_EQ(runs[i]->GetColorIndex(), 3 + i);
        EXPECT_EQ(S().m_Palette[3 + i].Color, Ref(colours[i]));
        EXPECT_TRUE(runs[i]->IsSelected());
        const auto pts = Points(runs[i]);
        // A set as large as the point list means that no sample is visited twice; equality with
        // Samples means that none is missed or added.
        const std::set<std::pair<int, int>> distinct(pts.begin(), pts.end());
        EXPECT_EQ(pts.size(), counts[i]);
        EXPECT_EQ(distinct, Samples(path, colours[i], 500)) << i;
        EXPECT_EQ(distinct.size(), pts.size());
    }
    // Green has no samples and so no run, yet it takes the entry after red and blue, which brings
    // the used count to 3 + 3 = 6.
    EXPECT_EQ(S().m_Palette[5].Color, Ref(kGreen));
    EXPECT_EQ(S().m_nUsedColorCount, 6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(S().m_Palette[i].Color, used[i]);
    // The three earlier objects still lead the list with their own colour indices.
    int index = 0;
    for (POSITION p = S().m_listObject.GetHeadPosition(); p && index < 3; ++index)
        EXPECT_EQ(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p))->GetColorIndex(), index);
    // Both runs and the palette change sit in a single undo record, which is why one Undo below
    // restores everything.
    ASSERT_EQ(S().m_listUndo.GetCount(), 1);
    EXPECT_EQ(S().m_listUndo.GetTail()->nOpCode, 206);
    SaveResult("toothbrush.png");

    RECT rc;
    S().Undo(rc);
    EXPECT_EQ((int)S().m_listObject.GetCount(), objectsBefore);
    EXPECT_TRUE(Runs(S()).empty());
    EXPECT_EQ(S().m_nUsedColorCount, 3);
    EXPECT_EQ(std::memcmp(S().m_Palette, palette, sizeof(palette)), 0);
}

TEST_F(ToothBrushRoute, LengthsAreKeptForTheNextRunAndTooShortOnesTakeTheLeast)
{
    const QString path = Halves(Path(QStringLiteral("halves.png")), 120, 60, 300);
    struct Case {
        int length, density;
        size_t samples;
    };
    // 10160 x 5080 units: steps of 1200 x 700 give 8 x 7 samples; 0.05 mm and 0 are taken as 0.1 mm.
    const Case cases[] = {{120, 70, 56}, {5, 0, 101 * 50}, {50, 50, 200}};
    int lastLength = 50, lastDensity = 50;
    for (const Case& c : cases) {
        AnswerFile(path);
        AnswerDialog({Ref(kRed), Ref(kBlue)}, c.length, c.density);
        ASSERT_TRUE(Run(33607));
        const QVariantMap& asked = Seam().m_dialogRequests.back().values;
        // The dialog opens with the lengths of the run before as they were entered. After the
        // second case that is 5 and 0, not the raised values used for stitching.
        EXPECT_EQ(asked.value(QStringLiteral("m_nStitchLength")).toInt(), lastLength);
        EXPECT_EQ(asked.value(QStringLiteral("m_nDensity")).toInt(), lastDensity);
        size_t total = 0;
        for (CNrvPManualRun* r : Runs(S())) total += Points(r).size();
        EXPECT_EQ(total, c.samples) << c.length << " " << c.density;
        RECT rc;
        // Takes the runs away again, so the next total counts the next case alone.
        S().Undo(rc);
        lastLength = c.length;
        lastDensity = c.density;
    }
}

TEST_F(ToothBrushRoute, CancelAndRefusalChangeNothing)
{
    const QString path = Halves(Path(QStringLiteral("halves.png")), 120, 60, 300);
    COLORWAY_PARA palette[PALETTE_SIZE];
    std::memcpy(palette, S().m_Palette, sizeof(palette));
    const int used = S().m_nUsedColorCount;
    // Checks objects, undo records, used colour count and palette bytes together; the text names
    // the step that failed.
    auto unchanged = [&](const char* what) {
        EXPECT_TRUE(S().m_listObject.IsEmpty()) << what;
        EXPECT_EQ(S().m_listUndo.GetCount(), 0) << what;
        EXPECT_EQ(S().m_nUsedColorCount, used) << what;
        EXPECT_EQ(std::memcmp(S().m_Palette, palette, sizeof(palette)), 0) << what;
    };

    // A refused file dialog ends the command before the colour dialog is asked for.
    Seam().m_fileAnswers.push_back({FALSE, CString(), 1});
    ASSERT_TRUE(Run(33607));
    EXPECT_TRUE(Seam().m_dialogRequests.empty());
    AnswerFile(path);
    Seam().m_answers.push_back(IDCANCEL);
    ASSERT_TRUE(Run(33607));
    EXPECT_EQ(Seam().m_dialogRequests.size(), 1u);
    unchanged("cancelled dialogs");

    CList<COLORREF, COLORREF> colours;
    colours.AddTail(RGB(0, 255, 0));  // not in the palette yet
    colours.AddTail(Ref(kRed));
    colours.AddTail(Ref(kBlue));
    // One thread: progress is heard before each colour and once at the end.
    const int threads = g_nToothBrushThreads;
    // The thread count is a global too, so it is saved here and put back after the loop.
    g_nToothBrushThreads = 1;
    // The callback returns false on call number stopAt + 1. Three colours make four calls, so 0
    // stops before the first colour, 1 before the second, and 3 at the closing call, when the
    // colours have been worked through but nothing may be kept.
    for (int stopAt : {0, 1, 3}) {
        int calls = 0;
        RECT rc;
        EXPECT_EQ(g_ToothBrushStitch(S(), C(path), colours, 50, 50, rc, [&](int, int) { return calls++ < stopAt; }),
                  ToothBrushResult::Cancelled)
            << stopAt;
    }
    g_nToothBrushThreads = threads;
    unchanged("cancelled through progress");

    // 90 x 90 px at 10 dpi with the least step: 2284 x 2284 samples, over the cap.
    AnswerFile(Halves(Path(QStringLiteral("large.png")), 90, 90, 10));
    AnswerDialog({Ref(kRed)}, 0, 0);
    ASSERT_TRUE(Run(33607));
    // A count of one also shows that the cancelled runs before this put up no message.
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(IDS_TOOTHBRUSH_TOO_MANY_SAMPLES));
    unchanged("too many samples");
}

TEST_F(ToothBrushRoute, SeededRandomPicturesGiveOneDistinctPathPerColourFound)
{
    std::mt19937 rng(8484);
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 100; ++n) {
        const int w = rnd(1, 60), h = rnd(1, 60), k = rnd(1, 4), band = rnd(1, 8);
        std::vector<QRgb> palette;
        for (int i = 0; i < k; ++i) palette.push_back(qRgb(rnd(0, 255), rnd(0, 255), rnd(0, 255)));
        QImage img(w, h, QImage::Format_RGB32);
        // Vertical bands whose colours move on by one every five rows, so a colour is usually
        // split into separate patches.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.setPixel(x, y, palette[(size_t)((x / band + y / 5) % k)]);
        // About one picture in four keeps the default resolution of QImage.
        if (rnd(0, 3)) {
            // At 3000 dots per metre 60 pixels are 20 mm, which the least step of 0.1 mm divides
            // into 200 samples.
            const int dpm = rnd(3000, 12000);  // up to 200 x 200 samples
            img.setDotsPerMeterX(dpm);
            img.setDotsPerMeterY(dpm);
        }
        const QString path = Path(QStringLiteral("random.png"));
        ASSERT_TRUE(img.save(path));
        CList<COLORREF, COLORREF> colours;
        // Draws from none to k colours, with repeats possible. An empty list must still finish as
        // Done, and repeated or unsampled colours may leave fewer runs than entries.
        for (int i = rnd(0, k); i > 0; --i) colours.AddTail(Ref(palette[(size_t)rnd(0, k - 1)]));
        RECT rc;
        ASSERT_EQ(g_ToothBrushStitch(S(), C(path), colours, rnd(0, 200), rnd(0, 200), rc), ToothBrushResult::Done);
        const std::vector<CNrvPManualRun*> runs = Runs(S());
        EXPECT_LE(runs.size(), (size_t)colours.GetCount()) << n;
        for (CNrvPManualRun* r : runs) {
            const auto pts = Points(r);
            const std::set<std::pair<int, int>> distinct(pts.begin(), pts.end());
            EXPECT_EQ(distinct.size(), pts.size()) << n;
        }
        while (S().CanUndo()) S().Undo(rc);
        EXPECT_TRUE(S().m_listObject.IsEmpty()) << n;
    }
}

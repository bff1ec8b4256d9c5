/*
 * These tests run the command that turns a picture into one stippled manual run. Most of them save
 * a picture to disk, queue the answers for the file pick and the settings dialog, run command
 * 32096, and then read the object list, the undo list and the shown texts. Two tests call
 * AddStippleArtPicture on the design directly, to stop it through its progress callback or to feed
 * it random settings. The settings are globals that an accepted dialog changes, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "afxmsgbox.h"

#include "image/stipple_path.h"
#include "image/tests/bmp_bytes.h"
#include "model/undo_records.h"
#include "primitives/manual_run.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

// Segments of a polyline that cross, counted with a sweep over their left ends.
int CrossingSegments(const std::vector<CTPoint>& pts)
{
    // lo and hi are the segment's extent in x, and index is its place along the polyline, which is
    // still needed after sorting to tell neighbours apart.
    struct Seg {
        tour::TOUR_XY a, b;
        int lo, hi, index;
    };
    std::vector<Seg> segs;
    // The polyline is open: n points give n - 1 segments, and no segment joins the last point back
    // to the first. Fewer than two points give none.
    for (size_t i = 1; i < pts.size(); ++i) {
        const tour::TOUR_XY a{pts[i - 1].x, pts[i - 1].y}, b{pts[i].x, pts[i].y};
        segs.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), (int)i});
    }
    // With the left ends in order, the inner loop below can stop at the first segment that starts
    // right of the current one's right end, because those after it start no further left.
    std::sort(segs.begin(), segs.end(), [](const Seg& l, const Seg& r) { return l.lo < r.lo; });
    int crossings = 0;
    // Each pair is seen once, as j starts after i. Segments whose indexes differ by 1 share an end
    // point, so they are skipped instead of being counted as a crossing.
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size() && segs[j].lo <= segs[i].hi; ++j)
            if (std::abs(segs[i].index - segs[j].index) > 1 && tour::g_SegmentsCross(segs[i].a, segs[i].b, segs[j].a, segs[j].b))
                ++crossings;
    return crossings;
}

// A dark disc on white, stored at the given resolution.
QImage DiscPicture(int w, int h, int radius, int dpm)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Without a pen the disc has no outline, so its size comes from the radius alone.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPoint(w / 2, h / 2), radius, radius);
    // The painter has to let go of the image before the image is changed further and returned.
    p.end();
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

// A white 24-bit .BMP that states no resolution (0 pixels a metre).
QByteArray WhiteBmpWithoutResolution(int w, int h)
{
    // Every pixel byte is 0xFF, which is white in all three channels, so no row needs to be built
    // by itself.
    const int pixels = bmptest::BmpRowBytes(w) * h;
    return bmptest::BmpHeader(w, h, pixels) + QByteArray(pixels, '\xFF');
}

// 128-byte header and run-length rows of a 2 x 2 white 24-bit PCX picture.
QByteArray PcxBytes()
{
    // The header starts as zeros, so the fields not set below read 0, the left and top edges among
    // them.
    QByteArray b(128, '\0');
    // The fields sit at byte offsets in a char buffer, so the value is copied with memcpy instead
    // of being written through a 16-bit pointer.
    auto put16 = [&](int at, uint16_t v) { memcpy(b.data() + at, &v, 2); };
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
    // The right and bottom edges are inclusive: from 0 to 1 makes 2 pixels.
    put16(8, 1);   // right
    put16(10, 1);  // bottom
    put16(12, 72);
    put16(14, 72);
    b[65] = 3;      // planes
    put16(66, 2);   // bytes a plane row
    put16(68, 1);
    // 0xC2 is a run marker with a count of 2, so each pair of bytes unpacks to two 0xFF bytes, one
    // full plane row. Two rows of three planes take 12 bytes. The length is passed to append so
    // that exactly the two bytes are taken.
    for (int row = 0; row < 2; ++row)
        for (int plane = 0; plane < 3; ++plane) b.append("\xC2\xFF", 2);
    return b;
}

// The density global counts tenths of what the dialog shows: 12 appears there as 1.2.
class StippleArtRoute : public OutputRoute {
protected:
    void SetUp() override
    {
        OutputRoute::SetUp();
        g_nStippleDensity = 12;
        g_nStippleWhiteLevel = 255;
        g_strStipplePicturePath.Empty();
    }
    // An accepted dialog leaves its values in these globals, and later tests in the same process
    // would start from them without this reset.
    void TearDown() override
    {
        g_nStippleDensity = 12;
        g_nStippleWhiteLevel = 255;
        g_strStipplePicturePath.Empty();
        OutputRoute::TearDown();
    }
    // The file format follows from the extension in the name. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    QString Save(const QImage& img, const QString& name)
    {
        const QString path = Path(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // Picks the file and answers the dialog with OK and these fields (none: as proposed).
    void Answer(const QString& path, const QVariantMap& fields = {})
    {
        AnswerFile(path);
        Seam().m_answers.push_back(IDOK);
        Seam().m_valueAnswers.push_back(fields);
    }
    // At least one dialog must have been opened before this is called, since back() on an empty
    // list is undefined.
    QVariantMap LastRequest() const { return Seam().m_dialogRequests.back().values; }
    std::vector<CNrvPrimitive*> Objects()
    {
        std::vector<CNrvPrimitive*> v;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;) v.push_back(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p)));
        return v;
    }
    // The points are copied out, so they can still be compared after the run itself has been
    // undone.
    static std::vector<CTPoint> Points(const CNrvPManualRun* run)
    {
        std::vector<CTPoint> v;
        for (POSITION p = run->GetPoints().GetHeadPosition(); p;) v.push_back(run->GetPoints().GetNext(p));
        return v;
    }
};

}  // namespace

// The dialog is cancelled in each case of the table, so the values read are what the command
// proposed, and the design must stay empty.
TEST_F(StippleArtRoute, ProposesThePrintSizeAndShowsTheLastAcceptedSettings)
{
    struct Case {
        const char* name;
        int w, h, dpm;  // dpm 0: no resolution stated, counted as 72 dpi
        // The size is pixels / dpi * 25.4, rounded: 600 px at 150 dpi are 101.6, so 102 mm, and
        // 400 px are 67.7, so 68 mm. The dpi is rounded too: 2834 dots a metre are 71.98 dpi,
        // which cutting off would turn into 71.
        int dpi, mmW, mmH;
    };
    // 300 dpi is stored as 11811 dots a metre: still 300 dpi, 1800 px are 152 mm. Some writers cut
    // 72 dpi down to 2834 dots a metre: still 72 dpi.
    for (const Case& c : {Case{"p150.png", 600, 400, 5906, 150, 102, 68}, Case{"p300.png", 1200, 1800, 11811, 300, 102, 152},
                          Case{"p72.png", 200, 100, 2834, 72, 71, 35}, Case{"p0.bmp", 144, 72, 0, 72, 51, 25}}) {
        SCOPED_TRACE(c.name);
        // A QImage carries a resolution of its own, so the case without one is written as raw file
        // bytes.
        if (c.dpm) {
            QImage img(c.w, c.h, QImage::Format_RGB32);
            img.fill(Qt::white);
            img.setDotsPerMeterX(c.dpm);
            img.setDotsPerMeterY(c.dpm);
            AnswerFile(Save(img, QString::fromLatin1(c.name)));
        } else {
            QFile f(Path(QString::fromLatin1(c.name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(WhiteBmpWithoutResolution(c.w, c.h));
            // Closing writes out what is still buffered before the command opens the file.
            f.close();
            AnswerFile(f.fileName());
        }
        Seam().m_answers.push_back(IDCANCEL);
        ASSERT_TRUE(Run(32096));
        const QVariantMap v = LastRequest();
        EXPECT_EQ(Seam().m_dialogRequests.back().className, "CImageToTspArtDlg");
        EXPECT_EQ(v.value(QStringLiteral("m_nHorzDpi")).toInt(), c.dpi);
        EXPECT_EQ(v.value(QStringLiteral("m_nPixelWidth")).toInt(), c.w);
        EXPECT_EQ(v.value(QStringLiteral("m_nPixelHeight")).toInt(), c.h);
        EXPECT_EQ(v.value(QStringLiteral("m_nWidth")).toInt(), c.mmW);
        EXPECT_EQ(v.value(QStringLiteral("m_nHeight")).toInt(), c.mmH);
        EXPECT_EQ(v.value(QStringLiteral("m_nContrast")).toInt(), 50);
        EXPECT_EQ(v.value(QStringLiteral("m_nWhiteLevel")).toInt(), 255);
        EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dDensity")).toDouble(), 1.2);
    }
    EXPECT_TRUE(S().m_listObject.IsEmpty());
    EXPECT_EQ(S().m_listUndo.GetCount(), 0);
    // The file dialog starts in the folder of the last picture, picked even when cancelled.
    EXPECT_EQ(Seam().m_fileRequests.front().strFolder, AfxGetProgramFolder() + L"ZelClipArt");
    EXPECT_EQ(Q(Seam().m_fileRequests.back().strFolder), m_dir.path());
    EXPECT_EQ(Seam().m_fileRequests.back().nPreviewMode, NRV_PREVIEW_IMAGE);

    // Accepted values are kept for the next run; contrast starts at 50 every time. Typed
    // values beyond the limits are taken at the limit.
    const QString disc = Save(DiscPicture(600, 400, 100, 5906), QStringLiteral("disc.png"));
    Answer(disc, {{QStringLiteral("m_nWidth"), 99999}, {QStringLiteral("m_nHeight"), 0},
                  {QStringLiteral("m_nContrast"), 70}, {QStringLiteral("m_nWhiteLevel"), 300},
                  {QStringLiteral("m_dDensity"), 2.84}});
    ASSERT_TRUE(Run(32096));
    // 2.84 is kept as 28 tenths, so the dialog shows 2.8 the next time.
    EXPECT_EQ(g_nStippleDensity, 28);
    // 300 was typed, and 256 is the highest level.
    EXPECT_EQ(g_nStippleWhiteLevel, 256);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    RECT b;
    Objects()[0]->GetFullBounds(b);
    // 2000 x 10 mm: 20000 x 100 cells of 100 units.
    EXPECT_NEAR(b.right - b.left, 2000000, 5000);
    EXPECT_NEAR(b.bottom - b.top, 10000, 500);
    AnswerFile(disc);
    Seam().m_answers.push_back(IDCANCEL);
    ASSERT_TRUE(Run(32096));
    EXPECT_EQ(LastRequest().value(QStringLiteral("m_nContrast")).toInt(), 50);
    EXPECT_EQ(LastRequest().value(QStringLiteral("m_nWhiteLevel")).toInt(), 256);
    EXPECT_DOUBLE_EQ(LastRequest().value(QStringLiteral("m_dDensity")).toDouble(), 2.8);
}

TEST_F(StippleArtRoute, ADiscBecomesOneCrossingFreeRunCentredOnTheOriginAsOneUndoStep)
{
    const QString disc = Save(DiscPicture(600, 400, 120, 5906), QStringLiteral("disc.png"));
    // One object goes on each side of the origin, and the cursor then stands in the first. The new
    // run must come between them in stitching order, although it is the last in the object list.
    CNrvPrimitive* first = Stitched(6, O - 30000, O - 30000);
    CNrvPrimitive* second = Stitched(6, O + 30000, O + 30000);
    S().CountAllStitches();
    modeltest::CursorOnStitch(S(), first, 2);
    // Counted after the setup, so that only what the command adds is measured.
    const INT_PTR undoBefore = S().m_listUndo.GetCount();

    Answer(disc);
    ASSERT_TRUE(Run(32096));
    EXPECT_TRUE(Seam().m_shownTexts.empty());
    const std::vector<CNrvPrimitive*> objs = Objects();
    ASSERT_EQ(objs.size(), 3u);
    auto* run = dynamic_cast<CNrvPManualRun*>(objs[2]);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(modeltest::StitchOrder(S()), (std::vector<int>{first->GetNumber(), run->GetNumber(), second->GetNumber()}))
        << "after the object that holds the cursor";
    EXPECT_EQ(run->GetRunKind(), MANUAL_KIND_RUN);
    EXPECT_EQ(run->GetColorIndex(), 13);
    const std::vector<CTPoint> pts = Points(run);
    ASSERT_GT(pts.size(), 100u);
    int left = pts[0].x, right = left, top = pts[0].y, bottom = top;
    for (const CTPoint& p : pts) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        // The x positions lie on a grid of 100 units. Measuring from the first point avoids having
        // to know where the grid starts.
        EXPECT_EQ((p.x - pts[0].x) % 100, 0);
    }
    EXPECT_NEAR((left + right) / 2, DESIGN_ORIGIN, 1);
    EXPECT_NEAR((top + bottom) / 2, DESIGN_ORIGIN, 1);
    // At the white level 255 white cells get points too, at the widest spacing: the run spans
    // the grid of 1020 x 680 cells of 100 units.
    EXPECT_LE(right - left, 101900);
    // 1020 columns put the outermost cells 1019 steps of 100 units apart, hence 101900. The
    // outermost points need not lie in the outermost cells, so up to 42 cells may be missing. The
    // rows work alike: 679 steps make 67900.
    EXPECT_GT(right - left, 101900 - 4200);
    EXPECT_LE(bottom - top, 67900);
    EXPECT_GT(bottom - top, 67900 - 4200);
    // The disc, 240 of 600 px across (40.8 mm), holds points far denser than the white around it.
    int inside = 0;
    // The disc's radius is 120 of 600 px on 102 mm, so 20.4 mm. The circle tested is 19 mm, which
    // keeps the disc's edge out of the count.
    for (const CTPoint& p : pts) {
        const double dx = p.x - DESIGN_ORIGIN, dy = p.y - DESIGN_ORIGIN;
        if (dx * dx + dy * dy < 19000.0 * 19000.0) ++inside;
    }
    // The circle covers about 0.164 of the area. Evenly spread points would put about 0.2 inside
    // for each one outside, and the check asks for more than 4 * 0.164, about 0.66.
    const double discShare = 3.1416 * 19000.0 * 19000.0 / (101900.0 * 67900.0);
    EXPECT_GT(inside, 4 * discShare * (double)(pts.size() - inside));
    // The path runs from the leftmost to the rightmost point.
    EXPECT_EQ(pts.front().x, left);
    EXPECT_EQ(pts.back().x, right);
    EXPECT_EQ(CrossingSegments(pts), 0);
    ASSERT_EQ(S().m_listUndo.GetCount(), undoBefore + 1);
    EXPECT_EQ(S().m_listUndo.GetTail()->nOpCode, 205);
    // Nothing recounts the stitches here, so the command itself must have brought the total up to
    // date.
    EXPECT_GT(S().m_nStitchTotal, (int)pts.size());
    SaveResult("stipple_art.png");

    RECT rc;
    S().Undo(rc);
    EXPECT_EQ(S().m_listObject.GetCount(), 2);
    // The same picture and settings give the same path, point for point.
    Answer(disc);
    ASSERT_TRUE(Run(32096));
    auto* again = dynamic_cast<CNrvPManualRun*>(Objects().back());
    ASSERT_NE(again, nullptr);
    const std::vector<CTPoint> pts2 = Points(again);
    // The sizes must match first, because std::equal with three iterators reads the second vector
    // without checking its end.
    ASSERT_EQ(pts2.size(), pts.size());
    EXPECT_TRUE(std::equal(pts.begin(), pts.end(), pts2.begin(), [](const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y; }));
}

TEST_F(StippleArtRoute, UnreadablePicturesSayTheFormatIsInvalidAndEmptyOnesMakeNothing)
{
    // A PCX picture is offered by the filter but the stipple decoder cannot read it.
    const QString pcx = Path(QStringLiteral("white.pcx"));
    {
        // The inner block closes the file before the command reads it.
        QFile f(pcx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PcxBytes());
    }
    AnswerFile(pcx);
    ASSERT_TRUE(Run(32096));
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(50834));
    // No dialog answer was queued either: the command has to give up before the dialog.
    EXPECT_TRUE(Seam().m_dialogRequests.empty());
    // The path is remembered even though the picture could not be read.
    EXPECT_EQ(g_strStipplePicturePath, C(pcx));

    // A picture brighter than the white level everywhere places no point: nothing, silently.
    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    Answer(Save(white, QStringLiteral("white.png")), {{QStringLiteral("m_nWhiteLevel"), 245}});
    // The accepted level of 245 lies below white's 255, so no cell of this picture takes a point.
    ASSERT_TRUE(Run(32096));
    // The one text is still the message about the PCX picture.
    EXPECT_EQ(Seam().m_shownTexts.size(), 1u);
    // A cancelled file pick or dialog changes nothing either.
    Seam().m_fileAnswers.push_back({FALSE, CString(), 1});
    ASSERT_TRUE(Run(32096));
    AnswerFile(Path(QStringLiteral("white.png")));
    Seam().m_answers.push_back(IDCANCEL);
    ASSERT_TRUE(Run(32096));
    EXPECT_TRUE(S().m_listObject.IsEmpty());
    EXPECT_EQ(S().m_listUndo.GetCount(), 0);
    EXPECT_EQ(S().m_nStitchTotal, 0);
}

TEST_F(StippleArtRoute, CancelAtAnyStepLeavesTheDesignAsItWas)
{
    const QString disc = Save(DiscPicture(300, 200, 60, 5906), QStringLiteral("disc.png"));
    Stitched();
    S().CountAllStitches();
    const int total = S().m_nStitchTotal;
    // The callback returns true stopAt times and then false. With stopAt 2, calls 0 and 1 go on
    // and call 2 stops, which makes 3 calls in all. A further call after the false would break the
    // count.
    for (int stopAt = 0; stopAt < 4; ++stopAt) {
        int calls = 0;
        RECT rc;
        // 510 x 340 cells are 51 x 34 mm at 10 cells a millimetre, the size of 300 x 200 px at 150
        // dpi.
        const RECT* made = S().AddStippleArtPicture(rc, C(disc), 510, 340, 50, 255, [&](int, int) { return calls++ < stopAt; });
        // A cancelled run still returns the rectangle, left empty. Null is kept for a picture that
        // cannot be loaded, as the last check shows.
        EXPECT_EQ(made, &rc) << stopAt;
        EXPECT_EQ(calls, stopAt + 1);
        EXPECT_TRUE(CRect(rc).IsRectEmpty());
        EXPECT_EQ(S().m_listObject.GetCount(), 1);
        EXPECT_EQ(S().m_listUndo.GetCount(), 0);
        EXPECT_EQ(S().m_nStitchTotal, total);
    }
    RECT rc;
    EXPECT_EQ(S().AddStippleArtPicture(rc, C(Path(QStringLiteral("none.png"))), 510, 340, 50, 255), nullptr);
}

TEST_F(StippleArtRoute, SeededRandomPicturesGiveBoundedCrossingFreeRuns)
{
    // The seed is fixed, so a failing picture number can be run again.
    std::mt19937 rng(8585);
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const QString path = Path(QStringLiteral("random.png"));
    int made = 0;
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        const int w = rnd(1, 160), h = rnd(1, 160);
        QImage img(w, h, QImage::Format_ARGB32);
        // A gradient, blobs and noise; some pictures partly transparent.
        const int gx = rnd(-3, 3), gy = rnd(-3, 3), base = rnd(0, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int g = std::clamp(base + gx * x + gy * y + rnd(-20, 20), 0, 255);
                img.setPixel(x, y, qRgba(g, g, g, 255));
            }
        QPainter p(&img);
        // Source mode replaces the pixels with their alpha. In the default mode a fully
        // transparent brush would leave the picture unchanged instead of cutting a hole.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setPen(Qt::NoPen);
        for (int s = rnd(0, 5); s > 0; --s) {
            const int g = rnd(0, 255);
            // About one blob in five is such a hole.
            p.setBrush(QColor(g, g, g, rnd(0, 4) == 0 ? 0 : 255));
            p.drawEllipse(QRect(rnd(-10, w), rnd(-10, h), rnd(1, w + 10), rnd(1, h + 10)));
        }
        p.end();
        // The old file goes first, so an earlier picture cannot be taken for the new one.
        QFile::remove(path);
        ASSERT_TRUE(img.save(path));
        const int cols = rnd(10, 40) * 10, rows = rnd(10, 40) * 10;
        // The density is read from the global, while the contrast and the white level are passed
        // as arguments.
        g_nStippleDensity = rnd(8, 28);
        const int contrast = rnd(1, 100), whiteLevel = rnd(1, 256);
        StippleWhiteLevelScope level(whiteLevel);
        RECT rc;
        ASSERT_NE(S().AddStippleArtPicture(rc, C(path), cols, rows, contrast, whiteLevel), nullptr);
        // A picture may be too bright for its white level and give no run. Then there is nothing
        // to check and nothing to undo.
        if (S().m_listObject.IsEmpty()) continue;
        ++made;
        ASSERT_EQ(S().m_listObject.GetCount(), 1);
        auto* run = dynamic_cast<CNrvPManualRun*>(Objects()[0]);
        ASSERT_NE(run, nullptr);
        const std::vector<CTPoint> pts = Points(run);
        ASSERT_GE(pts.size(), 2u);
        for (const CTPoint& q : pts) {
            // Half the grid and one cell to spare: 100 columns allow 5100 units from the origin.
            ASSERT_LE(std::abs(q.x - DESIGN_ORIGIN), cols * 100 / 2 + 100);
            ASSERT_LE(std::abs(q.y - DESIGN_ORIGIN), rows * 100 / 2 + 100);
        }
        EXPECT_EQ(CrossingSegments(pts), 0);
        // The design must be empty again for the next pass, which expects its run to be the only
        // object.
        S().Undo(rc);
        ASSERT_TRUE(S().m_listObject.IsEmpty());
    }
    // Without this the test would also pass if no picture ever gave a run.
    EXPECT_GT(made, 50);
}

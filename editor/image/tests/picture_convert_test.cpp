#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <random>

#include "afxmsgbox.h"

#include "commands/image_conversions.h"
#include "dialogs/reduce_color_dlg.h"
#include "image/picture_file.h"
#include "image/tests/bmp_bytes.h"
#include "image/quantizer.h"
#include "image/trace_regions.h"
#include "model/undo_records.h"
#include "primitives/complex.h"
#include "primitives/group_curve.h"
#include "primitives/twain.h"
#include "view/tests/output_route.h"
#include "view/view_picture_convert_cmds.h"

using namespace outputtest;

namespace {

constexpr int kOrigin = TRACE_ORIGIN;

// A 24-bit .BMP written from the format's rules: file header, info header with the given
// resolution in pixels per metre, rows bottom-up padded to four bytes.
QByteArray BmpBytes(const QImage& img, int ppm)
{
    const int w = img.width(), h = img.height(), stride = bmptest::BmpRowBytes(w);
    QByteArray b = bmptest::BmpHeader(w, h, stride * h, ppm);
    b.append(QByteArray(stride * h, '\0'));
    for (int y = 0; y < h; ++y) {
        char* row = b.data() + 54 + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            row[3 * x] = (char)qBlue(c), row[3 * x + 1] = (char)qGreen(c), row[3 * x + 2] = (char)qRed(c);
        }
    }
    return b;
}

QImage TwoHalves(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, x < w / 2 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
    return img;
}

class PictureConvertRoute : public OutputRoute {
protected:
    // Runs the colour-reduction dialog on the file as the user would open it and takes its
    // answer for the command.
    void AnswerReduceDialog(const QString& path)
    {
        CReduceColorDlg dlg(C(path));
        ASSERT_TRUE(dlg.LoadAndReduce());
        Seam().m_answers.push_back(IDOK);
        QVariantMap back;
        for (const char* name : {"m_colors", "m_imgReduced", "m_nReducedDpmX", "m_nReducedDpmY"})
            back.insert(QString::fromLatin1(name), dlg.property(name));
        Seam().m_valueAnswers.push_back(back);
    }
    void AnswerColours(fipWinImage& picture, std::initializer_list<QRgb> colours)
    {
        QVariantList list;
        for (QRgb c : colours) list.append((uint)RGB(qRed(c), qGreen(c), qBlue(c)));
        Seam().m_answers.push_back(IDOK);
        Seam().m_valueAnswers.push_back({{QStringLiteral("m_colors"), list},
                                         {QStringLiteral("m_imgReduced"), picture.ToImage()},
                                         {QStringLiteral("m_nReducedDpmX"), (int)FreeImage_GetDotsPerMeterX(picture)},
                                         {QStringLiteral("m_nReducedDpmY"), (int)FreeImage_GetDotsPerMeterY(picture)}});
    }
    RECT StoredBounds()
    {
        RECT u{0, 0, 0, 0};
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;) {
            RECT b;
            static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p))->GetBounds(b);
            g_UniteTracedRect(u, b);
        }
        return u;
    }
    QByteArray DesignBytes()
    {
        const QString path = Path(QStringLiteral("design.nvd"));
        QFile::remove(path);
        EXPECT_TRUE(doc.OnSaveDocument(C(path)));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

}  // namespace

TEST_F(PictureConvertRoute, ImageToVectorPlacesThePrintSizeCentredAsOneUndoStep)
{
    struct Case {
        const char* name;
        int ppm;  // 0: the file states no resolution
        int spanX, spanY;
    };
    // 200 dpi is 7874 dots per metre: 200 x 100 px print 25.4 x 12.7 mm.
    for (const Case& c : {Case{"png200.png", 7874, 25400, 12700}, Case{"bmp0.bmp", 0, 20000, 10000}}) {
        const QString path = Path(QString::fromLatin1(c.name));
        const QImage img = TwoHalves(200, 100);
        if (c.ppm) {
            QImage stored = img;
            stored.setDotsPerMeterX(c.ppm);
            stored.setDotsPerMeterY(c.ppm);
            ASSERT_TRUE(stored.save(path));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(BmpBytes(img, 0));
        }
        AnswerFile(path);
        AnswerReduceDialog(path);
        const INT_PTR undoBefore = S().m_listUndo.GetCount();
        ASSERT_TRUE(Run(33599));
        ASSERT_EQ(Seam().m_dialogRequests.back().className, "CReduceColorDlg");
        EXPECT_EQ(Seam().m_fileRequests.back().nPreviewMode, NRV_PREVIEW_IMAGE);
        ASSERT_EQ(S().m_listObject.GetCount(), 2) << c.name;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;) {
            auto* g = dynamic_cast<CNrvPGroupCurve*>(static_cast<CObject*>(S().m_listObject.GetNext(p)));
            ASSERT_NE(g, nullptr);
            CVectorPara vp;
            g->GetVectorPara(vp);
            EXPECT_EQ(vp.m_nFillType, 1);
            EXPECT_EQ(vp.m_clrLine, vp.m_clrFill);
        }
        const RECT u = StoredBounds();
        EXPECT_NEAR(u.left, kOrigin - c.spanX / 2, 2) << c.name;
        EXPECT_NEAR(u.right, kOrigin + c.spanX / 2, 2) << c.name;
        EXPECT_NEAR(u.top, kOrigin - c.spanY / 2, 2) << c.name;
        EXPECT_NEAR(u.bottom, kOrigin + c.spanY / 2, 2) << c.name;
        EXPECT_EQ(S().m_bShowVector, 1);
        ASSERT_EQ(S().m_listUndo.GetCount(), undoBefore + 1);
        EXPECT_EQ(S().m_listUndo.GetTail()->nOpCode, 130);
        if (c.ppm) SaveResult("image_to_vector.png");
        RECT rc;
        S().Undo(rc);
        EXPECT_TRUE(S().m_listObject.IsEmpty()) << c.name;
    }
}

TEST_F(PictureConvertRoute, CancelledPickOrDialogChangesNothing)
{
    Seam().m_fileAnswers.push_back({FALSE, CString(), 1});
    ASSERT_TRUE(Run(33599));
    EXPECT_TRUE(Seam().m_dialogRequests.empty());
    const QString path = Path(QStringLiteral("halves.png"));
    ASSERT_TRUE(TwoHalves(20, 10).save(path));
    AnswerFile(path);
    Seam().m_answers.push_back(IDCANCEL);
    ASSERT_TRUE(Run(33600));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests.back().className, "CReduceColor2Dlg");
    EXPECT_TRUE(S().m_listObject.IsEmpty());
    EXPECT_EQ(S().m_listUndo.GetCount(), 0);
}

// A picture the dialogs cannot load is refused with a word on why before any dialog opens, by each
// command that opens one; the design stays as it was.
TEST_F(PictureConvertRoute, APictureTheLoadersRefuseOpensNoDialog)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        UINT text;
    };
    const Case cases[] = {
        {"wide.bmp", bmptest::BmpHeader(40000, 10), IDS_PICTURE_TOO_LARGE},
        {"tall.bmp", bmptest::BmpHeader(10, 40000), IDS_PICTURE_TOO_LARGE},
        {"many.bmp", bmptest::BmpHeader(20000, 20000), IDS_PICTURE_TOO_LARGE},  // 4 x 10^8 pixels
        {"broken.png", QByteArray("\x89PNG\r\n\x1a\n broken", 16), 50834},
    };
    for (const Case& c : cases) {
        const QString path = Path(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // Image to vector, image to stitches, cross stitch, toothbrush stitch.
        for (UINT command : {33599u, 33600u, 33608u, 33607u}) {
            SCOPED_TRACE(testing::Message() << c.name << " command " << command);
            Seam().m_shownTexts.clear();
            Seam().m_dialogRequests.clear();
            AnswerFile(path);
            ASSERT_TRUE(Run(command));
            EXPECT_TRUE(Seam().m_dialogRequests.empty());
            EXPECT_EQ(Seam().m_shownTexts, std::vector<CString>{g_LoadResString(c.text)});
            EXPECT_TRUE(S().m_listObject.IsEmpty());
            EXPECT_EQ(S().m_listUndo.GetCount(), 0);
        }
    }
}

// A picture beyond the loaders' sides, both sides at least 8 pixels, opens in each picture
// command's dialog as a copy of one eighth of its sides (JPEG data as "Temp.bmp" in the program's
// folder "Temporarily"), without a word.
TEST_F(PictureConvertRoute, APictureTooLargeOpensAsItsEighthCopy)
{
    const QString path = Path(QStringLiteral("long.bmp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BmpBytes(TwoHalves(40000, 16), 0));
    }
    const QString copy = Path(QStringLiteral("Temporarily/Temp.bmp"));
    for (UINT command : {33599u, 33600u, 33608u, 33607u}) {
        SCOPED_TRACE(testing::Message() << "command " << command);
        Seam().m_shownTexts.clear();
        Seam().m_dialogRequests.clear();
        QFile::remove(copy);
        AnswerFile(path);
        Seam().m_answers.push_back(IDCANCEL);
        ASSERT_TRUE(Run(command));
        EXPECT_TRUE(Seam().m_shownTexts.empty());
        ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
        EXPECT_EQ(Seam().m_dialogRequests[0].values.value(QStringLiteral("m_strPath")).toString(), copy);
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(2) == QByteArray("\xFF\xD8", 2));
        QImage picture;
        ASSERT_TRUE(g_LoadPicturePixels(C(copy), picture));
        EXPECT_EQ(picture.size(), QSize(5000, 2));
        // The left half red, the right half blue, as in the picture.
        EXPECT_GT(qRed(picture.pixel(100, 1)), 150);
        EXPECT_GT(qBlue(picture.pixel(4900, 1)), 150);
        EXPECT_TRUE(S().m_listObject.IsEmpty());
    }
}

TEST_F(PictureConvertRoute, ImageToStitchesMakesColumnsForABarAndAFillForADiscFillsFirst)
{
    // No resolution: 100 units (0.1 mm) a pixel. The bar is 1.5 mm wide, the disc 30 mm across.
    const QRgb bar = qRgb(220, 20, 20), disc = qRgb(20, 20, 220);
    QImage img(520, 340, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 20; y < 35; ++y)
        for (int x = 20; x < 180; ++x) img.setPixel(x, y, bar);
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 520; ++x)
            if ((x - 360) * (x - 360) + (y - 170) * (y - 170) <= 150 * 150) img.setPixel(x, y, disc);
    const QString path = Path(QStringLiteral("bar_disc.bmp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BmpBytes(img, 0));
    }
    fipWinImage loaded;
    ASSERT_TRUE(loaded.LoadPicture(C(path)));
    EXPECT_EQ(loaded.getHorizontalResolution(), 0.0);

    // A cancel through the progress callback leaves the design and its undo list as they were.
    const QByteArray before = DesignBytes();
    CList<COLORREF, COLORREF> colours;
    colours.AddTail(RGB(220, 20, 20));
    colours.AddTail(RGB(20, 20, 220));
    for (int stopAt : {0, 1, 3}) {
        int calls = 0;
        const RECT rc = ImageToStitches(S(), loaded, colours, [&](int, int) { return calls++ < stopAt; });
        EXPECT_EQ(rc.right - rc.left, 0);
        EXPECT_TRUE(S().m_listObject.IsEmpty());
        EXPECT_EQ(S().m_listUndo.GetCount(), 0);
    }
    EXPECT_EQ(DesignBytes(), before);

    AnswerFile(path);
    AnswerColours(loaded, {bar, disc});
    ASSERT_TRUE(Run(33600));
    std::vector<CNrvPrimitive*> objs;
    for (POSITION p = S().m_listObject.GetHeadPosition(); p;) objs.push_back(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p)));
    ASSERT_GE(objs.size(), 2u);
    EXPECT_NE(dynamic_cast<CNrvPComplex*>(objs[0]), nullptr);
    int fills = 0, columns = 0;
    for (size_t i = 0; i < objs.size(); ++i) {
        if (dynamic_cast<CNrvPComplex*>(objs[i])) {
            ++fills;
            EXPECT_EQ(columns, 0) << "fills come first";
            CStitchFillType f;
            objs[i]->GetFillType(f);
            EXPECT_EQ(f.m_nStitchType, FILL_TATAMI);
        } else if (dynamic_cast<CNrvPTwain*>(objs[i])) {
            ++columns;
            CStitchFillType f;
            objs[i]->GetFillType(f);
            EXPECT_EQ(f.m_nStitchType, FILL_SATIN);
            EXPECT_EQ(f.m_Satin.m_nSpacing, 45);
        }
    }
    EXPECT_EQ(fills, 1);
    EXPECT_GE(columns, 1);
    EXPECT_GT(S().m_nStitchTotal, 0);
    ASSERT_EQ(S().m_listUndo.GetCount(), 1);
    EXPECT_EQ(S().m_listUndo.GetTail()->nOpCode, 132);
    SaveResult("image_to_stitches.png");
    RECT rc;
    S().Undo(rc);
    EXPECT_TRUE(S().m_listObject.IsEmpty());
}

TEST_F(PictureConvertRoute, SeededRandomPicturesGoThroughEveryStep)
{
    std::mt19937 rng(8383);
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 300; ++n) {
        const int w = n == 0 ? 1 : rnd(1, n % 10 == 0 ? 400 : 120), h = n == 0 ? 1 : rnd(1, n % 10 == 0 ? 300 : 90);
        const int k = rnd(1, 8);
        std::vector<QRgb> palette;
        for (int i = 0; i < k; ++i) palette.push_back(qRgb(rnd(0, 255), rnd(0, 255), rnd(0, 255)));
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(palette[0]);
        QPainter p(&img);
        for (int s = rnd(0, 6); s > 0; --s) {
            const QColor c(palette[(size_t)rnd(0, k - 1)]);
            const QRect r(rnd(-5, w), rnd(-5, h), rnd(1, w), rnd(1, h));
            if (rnd(0, 1)) {
                p.setPen(QPen(c, rnd(1, 8)));
                p.setBrush(Qt::NoBrush);  // a ring
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(c);  // a blob
            }
            p.drawEllipse(r);
        }
        p.end();
        for (int s = rnd(0, w * h / 20); s > 0; --s) img.setPixel(rnd(0, w - 1), rnd(0, h - 1), palette[(size_t)rnd(0, k - 1)]);
        if (rnd(0, 2)) {
            const int dpm = rnd(500, 12000);
            img.setDotsPerMeterX(dpm);
            img.setDotsPerMeterY(dpm);
        }
        fipWinImage picture;
        ASSERT_TRUE(picture.CopyFromImage(img));
        if (rnd(0, 3) == 0) {
            FreeImage_SetDotsPerMeterX(picture, 0);
            FreeImage_SetDotsPerMeterY(picture, 0);
        }
        std::vector<COLOR_COUNT> table, pal;
        g_BuildColorTable(picture, table);
        g_FirstPalette(table, 0.02, pal);
        ASSERT_EQ(pal.empty(), table.empty()) << n;
        fipWinImage reduced = picture;
        g_RemapToPalette(reduced, pal, (int)pal.size());
        g_MajorityFilter(reduced, 3);
        CList<COLORREF, COLORREF> colours;
        for (const COLOR_COUNT& e : pal) colours.AddTail(RGB(e.color.rgbRed, e.color.rgbGreen, e.color.rgbBlue));
        ImageToVector(S(), reduced, colours);
        // Cutting narrow regions into columns takes the segmentation library a second or more per
        // region: every twenty-fifth picture goes on to stitches.
        if (n % 25 == 0) ImageToStitches(S(), reduced, colours);
        // The steps undone leave the design empty again.
        RECT rc;
        while (S().CanUndo()) S().Undo(rc);
        EXPECT_TRUE(S().m_listObject.IsEmpty()) << n;
    }
}

TEST_F(PictureConvertRoute, AfterImageToStitchesOnlyTheNewObjectsAreSelectedAndDeleteTakesThemAlone)
{
    // A red disc on white, inserted as a picture: the picture is selected.
    const QRgb red = qRgb(220, 20, 20), white = qRgb(255, 255, 255);
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(white);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) <= 70 * 70) img.setPixel(x, y, red);
    const QString path = Path(QStringLiteral("disc.bmp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BmpBytes(img, 0));
    }
    AnswerFile(path);
    ASSERT_TRUE(Run(33003));  // Image > Insert Image File
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* picture = static_cast<CNrvPrimitive*>(S().m_listObject.GetHead());
    ASSERT_EQ(picture->GetKind(), PRIM_KIND_IMAGE);
    ASSERT_TRUE(picture->IsSelected());

    fipWinImage loaded;
    ASSERT_TRUE(loaded.LoadPicture(C(path)));
    AnswerFile(path);
    AnswerColours(loaded, {red, white});
    ASSERT_TRUE(Run(33600));  // Image > Image to Stitches
    ASSERT_GE(S().m_listObject.GetCount(), 3);
    EXPECT_FALSE(picture->IsSelected());
    for (POSITION p = S().m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p));
        if (o != picture) {
            EXPECT_TRUE(o->IsSelected()) << o->GetNumber();
        }
    }
    // The handles go round the new objects.
    RECT selected;
    S().GetSelectionBounds(selected);
    EXPECT_FALSE(CRect(selected).IsRectEmpty());
    EXPECT_EQ(CRect(S().m_rcSelect), CRect(selected));

    // Edit > Delete takes the new objects and leaves the picture.
    ASSERT_TRUE(Run(32984));
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(S().m_listObject.GetHead(), static_cast<CObject*>(picture));
}

// Image to Stitches with the white background deleted in its dialog: the shapes left keep their
// size and their place in the picture, as they do with the white kept.
TEST_F(PictureConvertRoute, ShapesKeepSizeAndPlaceWhenTheDialogDeletesTheBackground)
{
    // 140 x 80 mm at 5 pixels a millimetre: a 64 mm disc and a 42 x 49 mm rectangle on white.
    const QRgb disc = kDiscColour, box = kBoxColour;
    const QString path = Path(QStringLiteral("disc_box.png"));
    ASSERT_TRUE(SaveDiscAndBoxPicture(path));

    // Where each shape lies: the picture's 140 x 80 mm centred on the origin, 200 units a pixel.
    struct Shape {
        QRgb colour;
        CRect want;
    };
    const int l = kOrigin - 70000, t = kOrigin - 40000;
    const Shape shapes[] = {{disc, CRect(l + 40 * 200, t + 40 * 200, l + 360 * 200, t + 360 * 200)},
                            {box, CRect(l + 450 * 200, t + 80 * 200, l + 660 * 200, t + 325 * 200)}};
    for (bool deleteWhite : {false, true}) {
        SCOPED_TRACE(deleteWhite ? "white deleted" : "white kept");
        // The dialog as the user works it: the white swatch clicked, Delete, then OK.
        {
            CReduceColor2Dlg dlg(C(path));
            dlg.show();
            ASSERT_EQ(dlg.m_bReady, 1);
            ASSERT_EQ(dlg.m_listColors->count(), 3);
            if (deleteWhite) {
                DeleteWhiteSwatch(dlg);
                if (HasFatalFailure()) return;
                ASSERT_EQ(dlg.m_listColors->count(), 2);
            }
            dlg.accept();
            Seam().m_answers.push_back(IDOK);
            QVariantMap back;
            for (const char* name : {"m_colors", "m_imgReduced", "m_nReducedDpmX", "m_nReducedDpmY"})
                back.insert(QString::fromLatin1(name), dlg.property(name));
            Seam().m_valueAnswers.push_back(back);
        }
        AnswerFile(path);
        ASSERT_TRUE(Run(33600));  // Image > Image to Stitches
        ASSERT_EQ(S().m_listObject.GetCount(), deleteWhite ? 2 : 3);
        for (const Shape& shape : shapes) {
            CNrvPrimitive* made = nullptr;
            for (POSITION p = S().m_listObject.GetHeadPosition(); p;) {
                auto* o = static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p));
                if (o->GetColor() == RGB(qRed(shape.colour), qGreen(shape.colour), qBlue(shape.colour))) made = o;
            }
            ASSERT_NE(made, nullptr);
            RECT b;
            made->GetBounds(b);
            // Within a pixel (0.2 mm) of the drawn shape: the tracing smooths the pixel steps.
            EXPECT_NEAR(b.left, shape.want.left, 200);
            EXPECT_NEAR(b.top, shape.want.top, 200);
            EXPECT_NEAR(b.right, shape.want.right, 200);
            EXPECT_NEAR(b.bottom, shape.want.bottom, 200);
        }
        RECT rc;
        S().Undo(rc);
        ASSERT_TRUE(S().m_listObject.IsEmpty());
    }
}

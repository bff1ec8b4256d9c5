/*
 * Checks the picture object from creation, by paste or from a file, through its record,
 * transforms, drawing, cropping, export and colour sampling. The object holds an outline of four
 * corners, a working picture with the source pixels and a display picture rendered from it to fit
 * the outline. Transforms move the corners and render again from the working picture, while a crop
 * that takes effect replaces the working picture too. Test images have known colours at known
 * places, so a wrong orientation, shift or scale shows in single pixels.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/image.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

namespace {

using Bytes = std::vector<BYTE>;
using Pts = CList<CTPoint, CTPoint>;

// GetNext returns the current point and advances p, which becomes null after the last one; an
// empty list gives an empty vector.
std::vector<CTPoint> ToVec(Pts& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Left half red, right half blue, top-left pixel green.
QImage TwoHalves(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // Set after the fill, which would otherwise overwrite it. The single odd corner tells a
    // mirrored or turned picture from an upright one.
    img.setPixel(0, 0, qRgb(0, 255, 0));
    return img;
}

// A pasted picture: the clipboard hands a bitmap handle.
struct Pasted {
    // The style and the bitmap are declared before the object, so they are destroyed after it and
    // the pointer and handle given to it stay valid for its lifetime.
    CNrvStyle style;
    CBitmap bitmap;
    std::unique_ptr<CNrvPImage> obj;
    explicit Pasted(const QImage& img)
    {
        bitmap.CreateFromImage(img);
        obj = std::make_unique<CNrvPImage>(&style, (HBITMAP)bitmap);
    }
};

class RecordImage : public CNrvPImage {
public:
    using CNrvPImage::CNrvPImage;
    // The qualified call bypasses the virtual Serialize and writes the base part alone. Its length
    // tells the tests where the picture's own fields begin.
    void SerializeBase(CArchive& ar) { CNrvPrimitive::Serialize(ar); }
};

// Runs fn on a storing archive and returns the bytes written. The archive is closed in the inner
// scope, because buffered output reaches the file only then.
template <class Fn>
Bytes StoreWith(Fn fn)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return f.Data();
}

void Load(const Bytes& bytes, CNrvPrimitive& p)
{
    // CMemFile takes a non-const buffer and works on it in place without copying. The cast is
    // acceptable since the archive only loads, and bytes has to outlive the file.
    CMemFile f(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    p.Serialize(ar);
}

QByteArray Jpeg(const QImage& img)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(img);
    return data;
}

// Allows a difference of up to 39 per channel, because JPEG coding and resampling shift colours.
// Alpha is not compared.
int Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

}  // namespace

TEST(PictureObject, PastedPictureIsPlacedAtItsSizeCentredOnTheDesignOrigin)
{
    Pasted p(TwoHalves(960, 480));
    CNrvPImage& obj = *p.obj;
    EXPECT_EQ(obj.GetObjectType(), 27);
    EXPECT_EQ(obj.GetKind(), PRIM_KIND_IMAGE);
    EXPECT_EQ(obj.GetDpiX(), 96.0f);
    EXPECT_EQ(obj.IsCutEnabled(), 1);
    const auto c = ToVec(obj.GetOutline());
    ASSERT_EQ(c.size(), 4u);
    // 960 pixels at 96 dpi are 10 inches, or 254000 units at 25400 to the inch. Half of that left
    // of 6000000 gives 5873000; the height of 127000 gives 5936500 in the same way.
    EXPECT_EQ(c[0], CTPoint(5873000, 5936500));
    EXPECT_EQ(c[1], CTPoint(6127000, 5936500));
    EXPECT_EQ(c[2], CTPoint(6127000, 6063500));
    EXPECT_EQ(c[3], CTPoint(5873000, 6063500));
    RECT rc;
    obj.GetBounds(rc);
    EXPECT_EQ(CRect(rc), CRect(5873000, 5936500, 6127000, 6063500));
    ASSERT_TRUE(obj.GetWorkingPicture());
    EXPECT_EQ(obj.GetWorkingPicture()->size(), QSize(960, 480));
    EXPECT_EQ(obj.GetWorkingPicture()->format(), QImage::Format_ARGB32);
    EXPECT_EQ(obj.GetWorkingPicture()->pixel(0, 0), qRgb(0, 255, 0));

    // A bitmap of no size gives an empty object.
    Pasted empty{QImage()};
    EXPECT_FALSE(empty.obj->GetDisplayPicture());
    EXPECT_TRUE(empty.obj->GetOutline().IsEmpty());
}

TEST(PictureObject, NarrowOutlineWidensItsBounds)
{
    // An outline narrower than 500 units gets 250 more on each side, so 0 to 400 becomes -250 to
    // 650. At exactly 500 nothing is added, and the height of 1000 stays as it is.
    struct Case {
        int width, left, right;
    };
    for (const Case& c : {Case{400, -250, 650}, Case{500, 0, 500}}) {
        CNrvPImage obj;
        Pts& o = obj.GetOutline();
        o.AddTail(CTPoint(0, 0));
        o.AddTail(CTPoint(c.width, 0));
        o.AddTail(CTPoint(c.width, 1000));
        o.AddTail(CTPoint(0, 1000));
        // The corners were added through the list reference, which does not update the bounds by
        // itself.
        obj.RecalcBounds();
        RECT rc;
        obj.GetBounds(rc);
        EXPECT_EQ(rc.left, c.left) << c.width;
        EXPECT_EQ(rc.right, c.right) << c.width;
        EXPECT_EQ(rc.bottom - rc.top, 1000);
    }
}

TEST(PictureObject, FileResolutionByExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage img = TwoHalves(60, 30);
    struct Case {
        const char* name;
        const char* format;
        // Dots per metre times 0.0254 give dpi: 5906 becomes 150.01 and 7874 becomes 199.9996.
        // This rounding is why the comparisons below allow a tolerance.
        int dpm;  // stored dots per metre
        float dpi;
    };
    // JPEG density through the second reader, whatever the case of the extension; BMP the
    // header's value as the first reader has it.
    const Case cases[] = {
        {"a.jpeg", "jpeg", 5906, 150.0f},
        {"b.Jpeg", "jpeg", 5906, 150.0f},
        {"c.bmp", "bmp", 11811, 300.0f},
        {"d.png", "png", 7874, 200.0f},
    };
    for (const Case& c : cases) {
        img.setDotsPerMeterX(c.dpm);
        img.setDotsPerMeterY(c.dpm);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(img.save(path, c.format)) << c.name;
        CNrvStyle style;
        // The caller owns the returned object. The style is declared first, so that it outlives
        // the object that refers to it.
        std::unique_ptr<CNrvPImage> obj(CNrvPImage::ConstructFromFile(&style, CString(path.toStdWString().c_str())));
        ASSERT_TRUE(obj->GetDisplayPicture()) << c.name;
        EXPECT_NEAR(obj->GetDpiX(), c.dpi, 0.5) << c.name;
        EXPECT_NEAR(obj->GetDpiY(), c.dpi, 0.5) << c.name;
        const auto pts = ToVec(obj->GetOutline());
        // The top edge follows from pixels and resolution: 60 pixels at 150 dpi are 0.4 inch, or
        // 10160 units.
        EXPECT_NEAR(pts[1].x - pts[0].x, 60 / c.dpi * 25400, 200) << c.name;
    }
    // A JPEG that stores no resolution (density unit 0, aspect ratio 1:1) is placed at 72 dpi.
    {
        QByteArray data = Jpeg(img);
        // The explicit length of 5 keeps the terminating zero in the search pattern. The marker is
        // followed by two version bytes, so the density unit stands 7 bytes after its start, then
        // two bytes each for x and y density.
        const int at = (int)data.indexOf(QByteArray("JFIF\0", 5));
        ASSERT_GT(at, 0);
        const char noDensity[5] = {0, 0, 1, 0, 1};  // unit, x density, y density
        // Replaces five bytes by five, so the segment length stored in the JPEG header remains
        // right.
        data.replace(at + 7, 5, QByteArray(noDensity, 5));
        const QString path = dir.filePath("g.jpg");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        CNrvStyle style;
        std::unique_ptr<CNrvPImage> obj(CNrvPImage::ConstructFromFile(&style, CString(path.toStdWString().c_str())));
        ASSERT_TRUE(obj->GetDisplayPicture());
        // The second reader's default of 2835 dots per metre.
        EXPECT_NEAR(obj->GetDpiX(), 72.0f, 0.05);
        EXPECT_NEAR(obj->GetDpiY(), 72.0f, 0.05);
        const auto pts = ToVec(obj->GetOutline());
        // 60 pixels at 72 dpi make about 21167 units.
        EXPECT_NEAR(pts[1].x - pts[0].x, 60 / 72.0 * 25400, 10);
    }
    // A file that cannot be read gives an empty object.
    CNrvStyle style;
    std::unique_ptr<CNrvPImage> none(CNrvPImage::ConstructFromFile(&style, L"/nonexistent/x.png"));
    // A failed read still returns an object, so callers have to test the picture and not the
    // pointer.
    EXPECT_FALSE(none->GetDisplayPicture());
    EXPECT_TRUE(none->GetOutline().IsEmpty());
}

TEST(PictureObject, RecordRoundTripKeepsResolutionOutlineAndBothPictures)
{
    Pasted p(TwoHalves(40, 20));
    // Turned before storing, so that the display picture and the outline differ from the untouched
    // working picture and a mix-up of the two blocks would show.
    p.obj->RotateAboutPoint(CTPoint(6000000, 6000000), 0.5);
    const Bytes bytes = StoreWith([&](CArchive& ar) { p.obj->Serialize(ar); });
    RecordImage copy;
    Load(bytes, copy);
    EXPECT_EQ(copy.GetDpiX(), 96.0f);
    EXPECT_EQ(copy.GetDpiY(), 96.0f);
    EXPECT_EQ(ToVec(copy.GetOutline()), ToVec(p.obj->GetOutline()));
    ASSERT_TRUE(copy.GetDisplayPicture() && copy.GetWorkingPicture());
    EXPECT_EQ(copy.GetDisplayPicture()->size(), p.obj->GetDisplayPicture()->size());
    // The working picture keeps its 40 x 20 pixels in spite of the turn.
    EXPECT_EQ(copy.GetWorkingPicture()->size(), QSize(40, 20));
    EXPECT_TRUE(Near(copy.GetWorkingPicture()->pixel(35, 10), qRgb(0, 0, 255)));

    // The class part after the base: version 1, two floats, the outline, two JPEG blocks.
    const Bytes base = StoreWith([&](CArchive& ar) { static_cast<RecordImage&>(copy).SerializeBase(ar); });
    // Only the length of the base record is used, as the offset of the class part in the full
    // record.
    const size_t at = base.size();
    ASSERT_GT(bytes.size(), at + 12);
    // Version 1 as an int, then 96.0f twice: its bits are 0x42C00000, stored low byte first.
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 12),
              (Bytes{1, 0, 0, 0, 0, 0, 0xC0, 0x42, 0, 0, 0xC0, 0x42}));
    EXPECT_EQ(bytes[at + 12], 4);  // point count
    // Skips 12 bytes of version and resolution, 2 of point count and 4 points of 12 bytes each, 62
    // bytes in all, to the length of the first picture.
    size_t pos = at + 12 + 2 + 4 * 12;
    for (int block = 0; block < 2; ++block) {
        ASSERT_LE(pos + 4, bytes.size());
        const int n = bytes[pos] | bytes[pos + 1] << 8 | bytes[pos + 2] << 16 | bytes[pos + 3] << 24;
        EXPECT_EQ(bytes[pos + 4], 0xFF);  // JPEG start of image
        EXPECT_EQ(bytes[pos + 5], 0xD8);
        // The stored length does not count its own four bytes.
        pos += 4 + n;
    }
    // Ending exactly here proves that nothing follows the second picture.
    EXPECT_EQ(pos, bytes.size());
}

TEST(PictureObject, VersionZeroRecordMakesTheWorkingPictureFromTheDisplayPicture)
{
    RecordImage src;
    const QByteArray jpeg = Jpeg(TwoHalves(30, 10));
    // Writes a version 0 record by hand, field by field, in the order the loader reads it. It ends
    // after one picture, where version 1 has two.
    const Bytes bytes = StoreWith([&](CArchive& ar) {
        src.SerializeBase(ar);
        // The types of the literals fix the field widths: an int and two floats of four bytes
        // each.
        ar << 0 << 72.0f << 72.0f;
        Pts o;
        o.AddTail(CTPoint(0, 0));
        // The outline matches the picture at 72 dpi: 30 pixels are 10583 units and 10 pixels are
        // 3528.
        o.AddTail(CTPoint(10583, 0));
        o.AddTail(CTPoint(10583, 3528));
        o.AddTail(CTPoint(0, 3528));
        o.Serialize(ar);
        // The cast keeps the length at four bytes, since size() may return a wider type.
        ar << (int)jpeg.size();
        ar.Write(jpeg.constData(), (UINT)jpeg.size());
    });
    CNrvPImage obj;
    Load(bytes, obj);
    ASSERT_TRUE(obj.GetDisplayPicture() && obj.GetWorkingPicture());
    EXPECT_EQ(obj.GetWorkingPicture()->size(), QSize(30, 10));
    // Both pictures come from the same decoded JPEG, so they can be compared exactly in spite of
    // the lossy coding.
    EXPECT_EQ(*obj.GetWorkingPicture(), *obj.GetDisplayPicture());
    EXPECT_EQ(obj.GetDpiX(), 72.0f);
    EXPECT_EQ(obj.GetOutline().GetCount(), 4);
}

TEST(PictureObject, UnknownVersionAndOversizedPictureAreRefused)
{
    Pasted p(TwoHalves(8, 8));
    const Bytes good = StoreWith([&](CArchive& ar) { p.obj->Serialize(ar); });
    const Bytes base = StoreWith([&](CArchive& ar) { static_cast<RecordImage*>(p.obj.get())->SerializeBase(ar); });
    const size_t at = base.size();
    Bytes v2 = good;
    v2[at] = 2;
    Bytes huge = good;
    const size_t nAt = at + 12 + 2 + 4 * 12;
    // The highest of the four length bytes, which raises n to at least 0x7F000000, over two
    // thousand million bytes.
    huge[nAt + 3] = 0x7F;  // n far beyond the archive
    struct Case {
        const Bytes* bytes;
        int cause;
    };
    for (const Case& c : {Case{&v2, CArchiveException::badSchema}, Case{&huge, CArchiveException::badIndex}}) {
        CNrvPImage obj;
        try {
            Load(*c.bytes, obj);
            // Reached only if Load returns without an exception, which would mean that a bad
            // record was accepted.
            ADD_FAILURE() << "loaded";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, c.cause);
            // MFC exceptions are caught by pointer and have to be released with Delete.
            e->Delete();
        }
        EXPECT_FALSE(obj.GetDisplayPicture());
        // In the oversized case the outline stands before the bad length in the record, so an
        // empty outline here shows that a failed load leaves no half-filled object.
        EXPECT_TRUE(obj.GetOutline().IsEmpty());
    }
}

TEST(PictureObject, CloneCopiesPicturesButNotCutOutlineOrFlags)
{
    Pasted p(TwoHalves(20, 10));
    Pts cut;
    cut.AddTail(CTPoint(1, 2));
    p.obj->SetCutOutline(cut);
    // This flag and the cut outline are set, and pasting has already enabled the cut, so all three
    // differ from what the clone should hold.
    p.obj->SetPlainLightBlack(1);
    CNrvPrimitive* target = nullptr;
    p.obj->Clone(&target);
    // The downcast yields null if the clone is of another class, which the next line catches. The
    // unique_ptr then owns the clone.
    std::unique_ptr<CNrvPImage> clone(DYNAMIC_DOWNCAST(CNrvPImage, target));
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->GetCutOutline().IsEmpty());
    EXPECT_EQ(clone->IsCutEnabled(), 0);
    EXPECT_EQ(clone->IsPlainLightBlack(), 0);
    EXPECT_EQ(ToVec(clone->GetOutline()), ToVec(p.obj->GetOutline()));
    EXPECT_EQ(*clone->GetWorkingPicture(), *p.obj->GetWorkingPicture());
}

TEST(PictureObject, TransformsChangeTheCornersAndRenderFromTheWorkingPicture)
{
    Pasted p(TwoHalves(96, 48));  // 25400 x 12700 units
    CNrvPImage& obj = *p.obj;
    const auto before = ToVec(obj.GetOutline());

    // Moving by nothing renders the same pixels again.
    const QImage shown = *obj.GetDisplayPicture();
    obj.Move(0, 0);
    EXPECT_EQ(*obj.GetDisplayPicture(), shown);

    // Dragging the top edge by +1000 in x moves the upper corners only.
    RECT rc;
    obj.GetBounds(rc);
    // Drags handle 1 from the first point to the second. Only the difference of 1000 in x counts
    // for the corners: the upper two move by it and the lower two stay.
    obj.SkewByHandle(rc, 1, CTPoint(6000000, rc.top), CTPoint(6001000, rc.top), 1);
    auto after = ToVec(obj.GetOutline());
    EXPECT_EQ(after[0].x, before[0].x + 1000);
    EXPECT_EQ(after[1].x, before[1].x + 1000);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
    // The bounds are now 26400 units wide; 26400 / 25400 * 96 is 99.8, which makes 100 pixels.
    EXPECT_EQ(obj.GetDisplayPicture()->width(), 96 + 4);

    // Turning back and forth many times does not blur: the pixels come from the working picture.
    obj.SkewByHandle(rc, 1, CTPoint(6001000, rc.top), CTPoint(6000000, rc.top), 1);
    // Even steps turn by 0.7 and odd ones by -0.7, so after eight steps the angle is zero again.
    // Rendering each turn from the previous display picture would have blurred the exact colours
    // tested below.
    for (int i = 0; i < 8; ++i) obj.RotateAboutPoint(CTPoint(6000000, 6000000), i % 2 ? -0.7 : 0.7);
    EXPECT_EQ(ToVec(obj.GetOutline()).size(), 4u);
    const QImage& back = *obj.GetDisplayPicture();
    EXPECT_EQ(back.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(back.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(70, 20), qRgb(0, 0, 255));

    // A quarter turn makes the display picture tall; transparent nowhere inside.
    obj.RotateAboutPoint(CTPoint(6000000, 6000000), std::acos(-1.0) / 2);
    // The arc cosine of -1 is pi, so the turn was 90 degrees and 96 x 48 pixels become 48 x 96.
    EXPECT_EQ(obj.GetDisplayPicture()->size(), QSize(48, 96));
    EXPECT_EQ(qAlpha(obj.GetDisplayPicture()->pixel(24, 48)), 255);

    // Mirroring about the vertical centre line swaps the halves.
    obj.RotateAboutPoint(CTPoint(6000000, 6000000), -std::acos(-1.0) / 2);
    // The bounds are read again because rc serves both as the frame to mirror in and as the origin
    // of the sample points below.
    obj.GetBounds(rc);
    obj.MirrorAboutCentre(rc, 1, 1);
    EXPECT_EQ(obj.GetDisplayPicture()->pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(obj.GetColorAt(rc.left + 100, rc.top + 5000), RGB(0, 0, 255));
    // A point outside the picture answers 0, which is also the value of black.
    EXPECT_EQ(obj.GetColorAt(rc.left - 5000, rc.top), 0u);
}

TEST(PictureObject, DrawShowsThePictureOnlyWhilePicturesAreShown)
{
    Pasted p(TwoHalves(96, 48));  // 254 x 127 pixels at scale 1
    CNrvPImage& obj = *p.obj;
    obj.RotateAboutPoint(CTPoint(6000000, 6000000), std::acos(-1.0) / 6);
    PainterCanvas canvas(320, 320);
    // At scale 1 a pixel is 100 units, so the design centre 6000000 lies at 60000. Taking off 160
    // puts it in the middle of the 320 pixel canvas.
    canvas.dc.SetWindowOrg(60000 - 160, 60000 - 160);
    canvas.dp.rcClip = CRect(0, 0, 320, 320);
    // QRgb and COLORREF hold red and blue in opposite places, so the pixel is rebuilt with RGB
    // before it is compared.
    auto At = [&](int x, int y) {
        const QRgb c = canvas.image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };

    // The hidden case has to come first: the canvas is not cleared between the draws, so white at
    // the centre proves something only before the picture is painted.
    p.style.m_bShowPicture = 0;
    obj.Draw(&canvas.dp);
    EXPECT_EQ(At(160, 160), 0xFFFFFFu);

    p.style.m_bShowPicture = 1;
    obj.Draw(&canvas.dp);
    canvas.Save("picture_turned_30");
    // The centre lies on the red/blue boundary; left of it red, right of it blue, corners of the
    // bounds the work-view background.
    EXPECT_EQ(At(120, 160), RGB(255, 0, 0));
    EXPECT_EQ(At(200, 160), RGB(0, 0, 255));
    RECT rc;
    obj.GetBounds(rc);
    // Converts the corner of the bounds from design units to canvas pixels, with the same offset
    // as the window origin above.
    const int left = rc.left / 100 - 60000 + 160, top = rc.top / 100 - 60000 + 160;
    EXPECT_EQ(At(left + 2, top + 2), 0xC0C0C0u);

    // Drawn again after a change, the picture shows as it is now.
    obj.MirrorAboutCentre(rc, 1, 1);
    obj.Draw(&canvas.dp);
    // A rendering kept from the first draw would still show red here.
    EXPECT_EQ(At(120, 160), RGB(0, 0, 255));
    EXPECT_EQ(At(200, 160), RGB(255, 0, 0));
}

namespace {

// Every pixel a colour of its own, so a shifted or scaled copy shows.
QImage Numbered(int w, int h)
{
    // The factors keep each channel within a byte for the 96 x 48 pictures used here: 95 * 2 = 190
    // and 47 * 4 = 188. Widths above 128 or heights above 64 would repeat colours.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 2, y * 4, 100));
    return img;
}

CRect Bounds(CNrvPrimitive& obj)
{
    RECT rc;
    // GetBounds fills rc and returns a reference to it; the CRect is a copy, so nothing refers to
    // the local after the return.
    return CRect(obj.GetBounds(rc));
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PictureCrop, RightHalfKeepsItsPixelsUnscaled)
{
    Pasted p(Numbered(96, 48));  // 25 400 x 12 700 units, 254 device pixels wide at scale 1
    CNrvPImage& obj = *p.obj;
    DRAW_PARA dp;
    dp.dScale = 1.0;
    const CRect b = Bounds(obj);
    // Starts at the middle of the picture and reaches 5000 units past it on the other three sides.
    // The crop has to be limited to the picture, as the outline below shows.
    const CRect half(6000000, b.top - 5000, b.right + 5000, b.bottom + 5000);
    obj.CropToRect(&dp, half);

    const auto c = ToVec(obj.GetOutline());
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], CTPoint(6000000, b.top));
    EXPECT_EQ(c[2], CTPoint(b.right, b.bottom));
    EXPECT_EQ(Bounds(obj), CRect(6000000, b.top, b.right, b.bottom));
    const QImage& shown = *obj.GetDisplayPicture();
    ASSERT_EQ(shown.size(), QSize(48, 48));
    for (int y : {0, 20, 47})
        for (int x : {0, 13, 47}) EXPECT_EQ(shown.pixel(x, y), qRgb((x + 48) * 2, y * 4, 100)) << x << "," << y;
    // The working picture is what is shown now.
    EXPECT_EQ(*obj.GetWorkingPicture(), shown);
}

TEST(PictureCrop, CropsWithoutAreaOrCoveringAllLeaveTheOutline)
{
    Pasted p(Numbered(96, 48));
    CNrvPImage& obj = *p.obj;
    DRAW_PARA dp;
    dp.dScale = 1.0;
    const CRect b = Bounds(obj);
    const auto before = ToVec(obj.GetOutline());
    // Copied by value, to compare with the display picture after each crop.
    const QImage pixels = *obj.GetDisplayPicture();
    const CRect cases[] = {
        CRect(b.right, b.top, b.right + 1000, b.bottom),       // touches the right edge only
        CRect(b.left - 9000, b.top - 9000, b.left - 10, b.top),  // outside
        CRect(b.left - 10, b.top - 10, b.right + 10, b.bottom + 10),  // contains it all
    };
    // The crops run one after another on the same object, so a change left by one would also fail
    // the cases after it.
    for (const CRect& rc : cases) {
        obj.CropToRect(&dp, rc);
        EXPECT_EQ(ToVec(obj.GetOutline()), before) << rc.left;
        EXPECT_EQ(obj.GetDisplayPicture()->size(), pixels.size()) << rc.left;
        EXPECT_EQ(obj.GetDisplayPicture()->pixel(5, 5), pixels.pixel(5, 5)) << rc.left;
    }
}

TEST(PictureCrop, TurnedPictureCroppedToItsBoundsBecomesUprightWithWhiteCorners)
{
    Pasted p(TwoHalves(96, 48));
    CNrvPImage& obj = *p.obj;
    obj.RotateAboutPoint(CTPoint(6000000, 6000000), std::acos(-1.0) / 6);
    DRAW_PARA dp;
    dp.dScale = 1.0;
    // The bounds of the turned picture are larger than its slanted outline. Cropping to them is
    // therefore not a crop that leaves things as they are, but makes the rectangle the new
    // outline.
    const CRect b = Bounds(obj);
    obj.CropToRect(&dp, b);
    const auto c = ToVec(obj.GetOutline());
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], CTPoint(b.left, b.top));
    EXPECT_EQ(c[1], CTPoint(b.right, b.top));
    EXPECT_EQ(c[2], CTPoint(b.right, b.bottom));
    EXPECT_EQ(c[3], CTPoint(b.left, b.bottom));
    const QImage& src = *obj.GetWorkingPicture();
    // The corners that the turned picture did not cover are opaque white in the working picture,
    // not transparent.
    EXPECT_EQ(src.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(src.pixel(src.width() - 1, src.height() - 1), 0xFFFFFFFFu);
    // Fifteen pixels left of the centre still lie in the red half after a turn of 30 degrees. The
    // comparison is loose because the pixels were resampled.
    EXPECT_TRUE(Near(src.pixel(src.width() / 2 - 15, src.height() / 2), qRgb(255, 0, 0)));
    // A later turn turns the white-cornered picture as a whole.
    obj.RotateAboutPoint(CTPoint(6000000, 6000000), -std::acos(-1.0) / 6);
    // Turning changes the outline and the display picture only, so the working picture keeps its
    // size.
    EXPECT_EQ(obj.GetWorkingPicture()->size(), src.size());
}

TEST(PictureExport, FileTypeFollowsTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Pasted p(TwoHalves(40, 20));
    struct Case {
        const char* name;
        QByteArray magic;  // empty: nothing written
    };
    // The lengths are given because two of the signatures contain zero bytes, at which a plain
    // string conversion would stop.
    const QByteArray jpeg("\xFF\xD8\xFF", 3), tiffLE("II*\0", 4), tiffBE("MM\0*", 4);
    // An unknown extension falls back to JPEG, and so does .tiff, while .tif further down gives a
    // real TIFF. The extensions .tga and .pcx are refused and write nothing.
    const Case cases[] = {
        {"a.jpg", jpeg},  {"b.JPEG", jpeg}, {"c.tiff", jpeg},          {"d.xyz", jpeg},
        {"e.png", QByteArray("\x89PNG", 4)}, {"f.bmp", QByteArray("BM")}, {"g.gif", QByteArray("GIF8")},
        {"h.tga", QByteArray()},             {"i.pcx", QByteArray()},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        // An old file, kept when nothing is written.
        {
            // The inner scope closes the file before SaveToFile opens the same path.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const int written = p.obj->SaveToFile(CString(path.toStdWString().c_str()));
        const QByteArray bytes = FileBytes(path);
        if (c.magic.isEmpty()) {
            EXPECT_EQ(written, 0) << c.name;
            // The old content shows that a refused type does not even truncate an existing file.
            EXPECT_EQ(bytes, QByteArray("old")) << c.name;
            continue;
        }
        EXPECT_EQ(written, 1) << c.name;
        EXPECT_TRUE(bytes.startsWith(c.magic)) << c.name;
        QImage back;
        ASSERT_TRUE(back.loadFromData(bytes)) << c.name;
        EXPECT_EQ(back.size(), QSize(40, 20)) << c.name;
        // Sampled well inside each half, away from the colour boundary where JPEG coding smears.
        EXPECT_TRUE(Near(back.pixel(5, 10), qRgb(255, 0, 0))) << c.name;
        EXPECT_TRUE(Near(back.pixel(35, 10), qRgb(0, 0, 255))) << c.name;
    }
    // TIFF itself.
    const QString tif = dir.filePath("j.tif");
    ASSERT_EQ(p.obj->SaveToFile(CString(tif.toStdWString().c_str())), 1);
    const QByteArray t = FileBytes(tif);
    // The signature depends on the byte order the TIFF writer chose, and either is valid.
    EXPECT_TRUE(t.startsWith(tiffLE) || t.startsWith(tiffBE));
    // A folder that does not exist: nothing written, answered 0.
    EXPECT_EQ(p.obj->SaveToFile(CString(dir.filePath("none/x.png").toStdWString().c_str())), 0);
}

TEST(PictureSampling, GridRowsHoldTheSamplesOfListedColours)
{
    Pasted p(TwoHalves(40, 20));  // 96 dpi: design x 0..5291 is the red half
    CNrvPImage& obj = *p.obj;
    Pts& o = obj.GetOutline();
    // Replaces the pasted outline with one starting at 0, so that sample positions are plain
    // multiples of the step.
    o.RemoveAll();
    o.AddTail(CTPoint(0, 0));
    o.AddTail(CTPoint(10500, 0));
    o.AddTail(CTPoint(10500, 5000));
    o.AddTail(CTPoint(0, 5000));
    obj.RecalcBounds();

    auto Sample = [&](std::initializer_list<COLORREF> wanted) {
        CList<COLORREF, COLORREF> colors;
        for (COLORREF c : wanted) colors.AddTail(c);
        CTypedPtrList<CObList, CImagelineData*> rows;
        // Hands back row objects that the caller owns and has to delete.
        obj.SampleColorGrid(rows, 1000, 1000, colors);
        std::vector<std::vector<CImagePointData*>> out;
        while (!rows.IsEmpty()) {
            CImagelineData* row = rows.RemoveHead();
            out.emplace_back();
            for (POSITION q = row->m_listPoint.GetHeadPosition(); q;) out.back().push_back(row->m_listPoint.GetNext(q));
            // Deleting a row leaves its points alive: they are returned to the test, which
            // releases them with Free.
            delete row;
        }
        return out;
    };
    auto Free = [](std::vector<std::vector<CImagePointData*>>& rows) {
        for (auto& r : rows)
            for (CImagePointData* d : r) delete d;
    };

    auto all = Sample({RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)});
    ASSERT_EQ(all.size(), 5u);
    // Only whole steps count: the height of 5000 gives rows at 0 to 4000, and the width of 10500
    // gives columns at 0 to 9000, with none at 10000.
    for (auto& r : all) ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(all[0][0]->m_nX, 0);
    EXPECT_EQ(all[0][0]->m_clrPoint, (int)RGB(0, 255, 0));
    EXPECT_EQ(all[4][9]->m_nX, 9000);
    EXPECT_EQ(all[4][9]->m_nY, 4000);
    EXPECT_EQ(all[4][9]->m_clrPoint, (int)RGB(0, 0, 255));
    Free(all);

    // Unlisted colours leave gaps; an empty row is still handed back.
    auto red = Sample({RGB(255, 0, 0)});
    ASSERT_EQ(red.size(), 5u);
    EXPECT_EQ(red[0].size(), 5u);  // the green corner pixel is not listed
    // The red half ends at 5291, so the columns at 0 to 5000 are red, six in all. The first row
    // has one less because its first sample hits the green pixel.
    EXPECT_EQ(red[1].size(), 6u);
    Free(red);
    auto none = Sample({RGB(1, 2, 3)});
    ASSERT_EQ(none.size(), 5u);
    // Rows without a listed colour hold no points, so there is nothing to release here.
    EXPECT_TRUE(none[0].empty());
}

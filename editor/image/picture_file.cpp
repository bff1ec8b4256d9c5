/*
 * Reads picture files through Qt, or through FreeImage where Qt does not deliver, and converts the
 * pixels between QImage, FreeImage bitmaps and packed DIBs. Sizes are checked against the caps
 * from the header where it can be read, and otherwise on the decoded result. QImage keeps its rows
 * top-down and the other two bottom-up, so each conversion flips the row order.
 * fipWinImage::LoadPicture joins the parts: decode to a QImage, read the resolution from the file,
 * copy the pixels, then set the resolution.
 */
#include "image/picture_file.h"

#include <QImageReader>
#include <QImageWriter>

#include <FreeImage.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "afxgdi.h"

namespace {

// Goes through UTF-8, the same form in which the FreeImage calls get the path.
QString ToQ(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// The file's content decides first and its name only when the content is not recognised. Types
// that FreeImage knows but cannot read also come back as FIF_UNKNOWN, so callers need a single
// test.
FREE_IMAGE_FORMAT FreeImageType(const std::string& file)
{
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(file.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(file.c_str());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return FIF_UNKNOWN;
    return fif;
}

// Header only: size and resolution without decoding the pixels. Null when unreadable.
FIBITMAP* FreeImageHeader(const std::string& file, FREE_IMAGE_FORMAT fif)
{
    // Accepting FIF_UNKNOWN lets callers pass the result of FreeImageType straight in. A non-null
    // result belongs to the caller, who must unload it.
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(fif)) return nullptr;
    return FreeImage_Load(fif, file.c_str(), FIF_LOAD_NOPIXELS);
}

}  // namespace

// The 64-bit parameters keep the product from overflowing, and both sides are bounded before it is
// formed.
bool g_IsLoadablePictureSize(long long width, long long height)
{
    return width > 0 && height > 0 && width <= PICTURE_MAX_SIDE && height <= PICTURE_MAX_SIDE &&
           width * height <= PICTURE_MAX_PIXELS;
}

bool g_LoadPicturePixels(const CString& path, QImage& out)
{
    // Cleared first, so out holds a picture only when the function returns true.
    out = QImage();
    {
        // The reader lives in its own block, so it has let go of the file before FreeImage opens
        // it.
        QImageReader reader(ToQ(path));
        // Orientation tags are not applied, so the decoded width and height match those stated by
        // size().
        reader.setAutoTransform(false);
        if (reader.canRead()) {
            const QSize size = reader.size();
            // A reader that cannot tell the size before decoding is trusted only with the
            // decoded result checked below.
            if (size.isValid() && !g_IsLoadablePictureSize(size.width(), size.height())) return false;
            // The caps above bound what the reader may allocate once the size is known.
            if (size.isValid()) reader.setAllocationLimit(0);
            QImage img = reader.read();
            // A failed or oversized decode is not final: control falls through to FreeImage. A
            // stated size beyond the caps has already ended the call.
            if (!img.isNull() && g_IsLoadablePictureSize(img.width(), img.height())) {
                out = img.convertToFormat(QImage::Format_ARGB32);
                return !out.isNull();
            }
        }
    }
    // Types Qt has no reader for.
    const std::string file = path.ToUtf8();
    const FREE_IMAGE_FORMAT fif = FreeImageType(file);
    if (fif == FIF_UNKNOWN) return false;
    // No header means the format cannot be loaded without pixels or the header load failed; the
    // size is then checked on the decoded bitmap below.
    if (FIBITMAP* head = FreeImageHeader(file, fif)) {
        const bool ok = g_IsLoadablePictureSize(FreeImage_GetWidth(head), FreeImage_GetHeight(head));
        FreeImage_Unload(head);
        if (!ok) return false;
    }
    FIBITMAP* fib = FreeImage_Load(fif, file.c_str(), 0);
    if (!fib) return false;
    // Stays null both for an oversized picture and for a failed conversion, so one test after the
    // unload covers the two.
    FIBITMAP* b32 = nullptr;
    if (g_IsLoadablePictureSize(FreeImage_GetWidth(fib), FreeImage_GetHeight(fib)))
        b32 = FreeImage_ConvertTo32Bits(fib);
    FreeImage_Unload(fib);
    if (!b32) return false;
    const int w = (int)FreeImage_GetWidth(b32), h = (int)FreeImage_GetHeight(b32);
    QImage img(w, h, QImage::Format_ARGB32);
    if (!img.isNull()) {
        // FreeImage keeps rows bottom-up, bytes blue, green, red, alpha.
        for (int y = 0; y < h; ++y) memcpy(img.scanLine(h - 1 - y), FreeImage_GetScanLine(b32, y), (size_t)w * 4);
        img.setDotsPerMeterX((int)FreeImage_GetDotsPerMeterX(b32));
        img.setDotsPerMeterY((int)FreeImage_GetDotsPerMeterY(b32));
    }
    FreeImage_Unload(b32);
    out = img;
    return !out.isNull();
}

PictureFault g_PictureFault(const CString& path)
{
    // The size a header states tells a picture too large from a damaged one without decoding it.
    QSize stated;
    {
        QImageReader reader(ToQ(path));
        if (reader.canRead()) stated = reader.size();
    }
    // Qt has no reader for the type or cannot state its size, so FreeImage's header is asked.
    if (!stated.isValid()) {
        const std::string file = path.ToUtf8();
        if (FIBITMAP* head = FreeImageHeader(file, FreeImageType(file))) {
            // An unsigned size above INT_MAX would turn negative as an int and miss the test for
            // positive sizes below; clamping keeps it positive.
            stated = QSize((int)std::min<unsigned>(FreeImage_GetWidth(head), INT_MAX),
                           (int)std::min<unsigned>(FreeImage_GetHeight(head), INT_MAX));
            FreeImage_Unload(head);
        }
    }
    // Must come before the load, which returns false for oversized and damaged pictures alike. An
    // unknown size is -1 by -1 and goes on to the full decode.
    if (stated.width() > 0 && stated.height() > 0 && !g_IsLoadablePictureSize(stated.width(), stated.height()))
        return PictureFault::TooLarge;
    QImage img;
    return g_LoadPicturePixels(path, img) ? PictureFault::None : PictureFault::Unreadable;
}

// The caps apply to the reduced size, so a source too large for g_LoadPicturePixels can still get
// a copy. Sources under 8 pixels on either side are refused, since an eighth of them would be
// empty.
bool g_WriteEighthPictureCopy(const CString& source, const CString& target)
{
    QSize stated;
    QImage copy;
    {
        QImageReader reader(ToQ(source));
        reader.setAutoTransform(false);
        if (reader.canRead()) stated = reader.size();
        if (stated.width() >= 8 && stated.height() >= 8) {
            // Whole-number division drops the remainder: 1003 by 805 becomes 125 by 100.
            const QSize eighth(stated.width() / 8, stated.height() / 8);
            if (!g_IsLoadablePictureSize(eighth.width(), eighth.height())) return false;
            // Decoders that can shrink while decoding do; the others decode whole, within the
            // reader's own allocation bound, and are shrunk after.
            reader.setScaledSize(eighth);
            copy = reader.read();
            if (!copy.isNull() && copy.size() != eighth)
                copy = copy.scaled(eighth, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    // Taken only when Qt could state no size. A picture that Qt measured but could not decode, or
    // that is too small, ends at the null test below.
    if (copy.isNull() && !stated.isValid()) {
        // Types Qt has no reader for, decoded whole only within the same bound.
        constexpr long long kMaxDecodedBytes = 256LL * 1024 * 1024;
        const std::string file = source.ToUtf8();
        const FREE_IMAGE_FORMAT fif = FreeImageType(file);
        FIBITMAP* head = FreeImageHeader(file, fif);
        // Unlike g_LoadPicturePixels, this path needs the header, because the memory bound has to
        // be checked before the full decode.
        if (!head) return false;
        const long long w = FreeImage_GetWidth(head), h = FreeImage_GetHeight(head);
        FreeImage_Unload(head);
        // Counts 4 bytes for each source pixel: 8192 by 8192 gives 268435456 bytes, which just
        // meets the bound.
        if (w < 8 || h < 8 || !g_IsLoadablePictureSize(w / 8, h / 8) || w * h * 4 > kMaxDecodedBytes) return false;
        FIBITMAP* fib = FreeImage_Load(fif, file.c_str(), 0);
        if (!fib) return false;
        // Shrinking comes before the conversion to 32 bits, so only the small bitmap is expanded.
        FIBITMAP* small = FreeImage_Rescale(fib, (int)(w / 8), (int)(h / 8), FILTER_BILINEAR);
        FreeImage_Unload(fib);
        FIBITMAP* b32 = small ? FreeImage_ConvertTo32Bits(small) : nullptr;
        if (small) FreeImage_Unload(small);
        if (!b32) return false;
        const int cw = (int)FreeImage_GetWidth(b32), ch = (int)FreeImage_GetHeight(b32);
        copy = QImage(cw, ch, QImage::Format_ARGB32);
        if (!copy.isNull())
            for (int y = 0; y < ch; ++y) memcpy(copy.scanLine(ch - 1 - y), FreeImage_GetScanLine(b32, y), (size_t)cw * 4);
        FreeImage_Unload(b32);
    }
    if (copy.isNull()) return false;
    // Naming the format makes the copy a JPEG whatever the target's extension.
    QImageWriter writer(ToQ(target), "jpeg");
    // JPEG stores no alpha, so the alpha channel is dropped first.
    return writer.write(copy.convertToFormat(QImage::Format_RGB32));
}

void g_ReadPictureDotsPerMeter(const CString& path, int& dpmX, int& dpmY)
{
    // Both values stay 0 when the file cannot be read or is beyond the caps.
    dpmX = dpmY = 0;
    const std::string file = path.ToUtf8();
    const FREE_IMAGE_FORMAT fif = FreeImageType(file);
    // This way needs no pixels. It returns even when the resolution found is 0, without asking Qt.
    if (FIBITMAP* head = FreeImageHeader(file, fif)) {
        dpmX = (int)FreeImage_GetDotsPerMeterX(head);
        dpmY = (int)FreeImage_GetDotsPerMeterY(head);
        FreeImage_Unload(head);
        return;
    }
    // Types FreeImage cannot read without decoding: Qt's reader states what it found.
    QImageReader reader(ToQ(path));
    const QSize size = reader.size();
    if (size.isValid() && !g_IsLoadablePictureSize(size.width(), size.height())) return;
    const QImage img = reader.read();
    if (img.isNull()) return;
    dpmX = std::max(0, img.dotsPerMeterX());
    dpmY = std::max(0, img.dotsPerMeterY());
}

// The result is a 40-byte info header followed directly by 24-bit rows, with no file header and no
// colour table. A null image gives the header alone.
std::vector<BYTE> g_PackedDibFromImage(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const long long w = src.width(), h = src.height();
    // Rows are padded to 4 bytes: 3 pixels give (72 + 31) / 32 * 4 = 12, which is 9 colour bytes
    // and 3 of padding.
    const long long stride = (24 * w + 31) / 32 * 4;
    // The zero fill supplies the row padding and the header fields not set below, among them
    // compression and the colour counts.
    std::vector<BYTE> dib((size_t)(40 + stride * h), 0);
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&dib[at], &v, 4); };
    put32(0, 40);
    put32(4, (uint32_t)w);
    // A positive height declares the rows bottom-up, which is why the loop below reads the source
    // from its last line.
    put32(8, (uint32_t)h);
    const uint16_t planes = 1, bits = 24;
    memcpy(&dib[12], &planes, 2);
    memcpy(&dib[14], &bits, 2);
    put32(20, (uint32_t)(stride * h));
    put32(24, (uint32_t)std::max(0, src.dotsPerMeterX()));
    put32(28, (uint32_t)std::max(0, src.dotsPerMeterY()));
    for (long long y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine((int)(h - 1 - y)));
        BYTE* row = &dib[(size_t)(40 + y * stride)];
        for (long long x = 0; x < w; ++x) {
            row[x * 3] = (BYTE)qBlue(line[x]);
            row[x * 3 + 1] = (BYTE)qGreen(line[x]);
            row[x * 3 + 2] = (BYTE)qRed(line[x]);
        }
    }
    return dib;
}

BOOL fipWinImage::LoadPicture(const CString& path)
{
    // The old picture goes first, so a failed load leaves the object empty.
    clear();
    QImage img;
    if (!g_LoadPicturePixels(path, img)) return FALSE;
    int dpmX = 0, dpmY = 0;
    g_ReadPictureDotsPerMeter(path, dpmX, dpmY);
    if (!CopyFromImage(img)) return FALSE;
    // Has to follow CopyFromImage, which replaces the bitmap and sets the resolution carried by
    // the QImage.
    SetDotsPerMeter(dpmX, dpmY);
    return TRUE;
}

void fipWinImage::SetDotsPerMeter(int x, int y)
{
    if (!isValid()) return;
    // A negative value would become a huge unsigned one, so it is raised to 0.
    FreeImage_SetDotsPerMeterX(*this, (unsigned)std::max(0, x));
    FreeImage_SetDotsPerMeterY(*this, (unsigned)std::max(0, y));
}

BOOL fipWinImage::CopyFromImage(const QImage& image)
{
    clear();
    if (image.isNull()) return FALSE;
    // Transparency is lost here: the pixels are stored as 24-bit colour without alpha.
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    if (!setSize(FIT_BITMAP, (unsigned)w, (unsigned)h, 24)) return FALSE;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - y));
        BYTE* row = getScanLine((unsigned)y);
        for (int x = 0; x < w; ++x) {
            // The FI_RGBA constants give FreeImage's own byte positions, so the colours land
            // correctly in either channel order.
            row[x * 3 + FI_RGBA_BLUE] = (BYTE)qBlue(line[x]);
            row[x * 3 + FI_RGBA_GREEN] = (BYTE)qGreen(line[x]);
            row[x * 3 + FI_RGBA_RED] = (BYTE)qRed(line[x]);
        }
    }
    FreeImage_SetDotsPerMeterX(*this, (unsigned)std::max(0, image.dotsPerMeterX()));
    FreeImage_SetDotsPerMeterY(*this, (unsigned)std::max(0, image.dotsPerMeterY()));
    return TRUE;
}

QImage fipWinImage::ToImage() const
{
    if (!isValid()) return QImage();
    // The conversion makes a new bitmap and leaves this one unchanged, so the cast does not break
    // const. The copy must be unloaded below.
    FIBITMAP* b24 = FreeImage_ConvertTo24Bits(const_cast<fipWinImage&>(*this));
    if (!b24) return QImage();
    const int w = (int)FreeImage_GetWidth(b24), h = (int)FreeImage_GetHeight(b24);
    QImage img(w, h, QImage::Format_RGB32);
    // When the image could not be allocated the loop is skipped, but the code still reaches the
    // unload and returns the null image.
    for (int y = 0; y < h && !img.isNull(); ++y) {
        const BYTE* row = FreeImage_GetScanLine(b24, (unsigned)y);
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(row[x * 3 + FI_RGBA_RED], row[x * 3 + FI_RGBA_GREEN], row[x * 3 + FI_RGBA_BLUE]);
    }
    if (!img.isNull()) {
        img.setDotsPerMeterX((int)FreeImage_GetDotsPerMeterX(b24));
        img.setDotsPerMeterY((int)FreeImage_GetDotsPerMeterY(b24));
    }
    FreeImage_Unload(b24);
    return img;
}

BOOL fipWinImage::SaveByName(const CString& path) const
{
    if (!isValid()) return FALSE;
    const std::string file = path.ToUtf8();
    // The extension alone picks the format; a name without a known one fails before anything is
    // written.
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(file.c_str());
    if (fif == FIF_UNKNOWN) return FALSE;
    return FreeImage_Save(fif, const_cast<fipWinImage&>(*this), file.c_str(), 0);
}

void fipWinImage::Draw(CDC* pDC, const RECT& rc) const
{
    if (!pDC || !isValid()) return;
    CBitmap bitmap;
    if (!bitmap.CreateFromImage(ToImage())) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    pDC->StretchBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, &mem, 0, 0, (int)getWidth(),
                    (int)getHeight(), SRCCOPY);
    // The bitmap must not be destroyed while selected, so the old one is put back before both
    // locals go out of scope.
    mem.SelectObject(old);
}

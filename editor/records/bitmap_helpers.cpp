/*
 * Gives direct access to picture pixels, adjusts their brightness and contrast, writes JPEG and
 * BMP files, and splits a colour into four ink parts. Pixel work goes in three steps that share
 * one BITMAP_BITS: lock, change the bytes, unlock, with the unlock copying the pixels back when
 * the lock had to convert them. Both writers build the complete file in memory before they hand it
 * to the atomic file writer, so a failed encoding does not touch the target.
 */
#include "records/bitmap_helpers.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A null pointer becomes an empty string. The text passes through UTF-16 because wchar_t is not 16
// bits wide on every platform.
QString ToQString(const wchar_t* s) { return QString::fromStdU16String(CString(s ? s : L"").Utf16()); }

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Writes all bytes through a temporary, so a failed write leaves any old file as it was.
bool WriteFileAtomically(const wchar_t* path, const void* data, size_t size) {
    CAtomicFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    try {
        file.Write(data, (UINT)size);
        // Close stays inside the try block so that an error while finishing the file counts as a
        // failed write too.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
    return true;
}

// The bytes are put out low byte first, as BMP requires, whatever the byte order of the machine.
void PutWord(std::vector<BYTE>& b, WORD v) {
    b.push_back((BYTE)(v & 0xFF));
    b.push_back((BYTE)(v >> 8));
}
void PutDword(std::vector<BYTE>& b, DWORD v) {
    for (int i = 0; i < 4; ++i) b.push_back((BYTE)((v >> (8 * i)) & 0xFF));
}

}  // namespace

// A picture already in ARGB32 is edited in place; any other is converted to a working copy that
// g_UnlockBitmapBits writes back. Scan0 is good only until the unlock, and the picture must live
// that long. A null argument or null picture leaves pData unchanged.
void g_LockBitmapBits(QImage* pBitmap, BITMAP_BITS* pData) {
    if (!pBitmap || !pData || pBitmap->isNull()) return;
    pData->Width = (UINT)pBitmap->width();
    pData->Height = (UINT)pBitmap->height();
    pData->PixelFormat = NRV_PIXELFORMAT_32BPP_ARGB;
    if (pBitmap->format() == QImage::Format_ARGB32) {
        pData->bWorkCopy = false;
        pData->Scan0 = pBitmap->bits();
        pData->Stride = (INT)pBitmap->bytesPerLine();
    } else {
        pData->work = pBitmap->convertToFormat(QImage::Format_ARGB32);
        pData->bWorkCopy = true;
        pData->Scan0 = pData->work.bits();
        pData->Stride = (INT)pData->work.bytesPerLine();
    }
    // The flag is taken from the picture itself, since an ARGB32 working copy would report an
    // alpha channel every time.
    if (pBitmap->hasAlphaChannel())
        pData->Reserved |= 0x10000;
    else
        pData->Reserved &= ~(UINT_PTR)0x10000;
}

int g_UnlockBitmapBits(QImage* pBitmap, BITMAP_BITS* pData) {
    if (!pBitmap || !pData) return NrvImageInvalidParameter;
    pData->Reserved &= 0xFF;
    // The copy goes back in the picture's own format, so this must be the same picture that was
    // locked.
    if (pData->bWorkCopy) {
        *pBitmap = pData->work.convertToFormat(pBitmap->format());
        pData->work = QImage();
        pData->bWorkCopy = false;
    }
    pData->Scan0 = nullptr;
    return NrvImageOk;
}

// Computes the result once for each of the 256 byte values and then maps the pixels through that
// table. Positive contrast pushes values away from nLevel, negative contrast pulls them towards
// it. Alpha, the fourth byte, is left alone.
void g_AdjustBrightnessContrast(BITMAP_BITS* pData, int nBrightness, int nContrast, BYTE nLevel) {
    if (!pData || !pData->Scan0) return;
    const int B = nBrightness, C = nContrast, L = nLevel;
    if (B == 0 && C == 0) return;
    const float x = C <= -255 ? -1.0f : (float)C / 255.0f;
    // Contrast 51 gives x = 0.2 and f = 0.25, so with level 128 and no brightness a value of 168
    // becomes 168 + 10 = 178. At 255 the formula would divide by zero, hence the plain threshold
    // below.
    const float f = (C >= 1 && C <= 254) ? 1.0f / (1.0f - x) - 1.0f : x;
    BYTE table[256];
    for (int v = 0; v < 256; ++v) {
        // Brightness is added before a positive contrast but after a zero or negative one, so at
        // -255 the pixels all end at level plus brightness.
        const int d = C > 0 ? Clamp255(v + B) : v;
        int e;
        if (C >= 255) {
            e = d >= L ? 255 : 0;
        } else {
            const int t = (int)((float)(d - L) * f + 0.5f);
            e = Clamp255(d + t);
        }
        if (C <= 0) e = Clamp255(e + B);
        table[v] = (BYTE)e;
    }
    BYTE* row = static_cast<BYTE*>(pData->Scan0);
    for (UINT y = 0; y < pData->Height; ++y, row += pData->Stride) {
        BYTE* px = row;
        for (UINT x2 = 0; x2 < pData->Width; ++x2, px += 4) {
            px[0] = table[px[0]];
            px[1] = table[px[1]];
            px[2] = table[px[2]];
        }
    }
}

bool g_GetEncoderClsid(const wchar_t* pszMimeType, ENCODER_ID* pId) {
    if (!pszMimeType) return false;
    const QByteArray wanted = ToQString(pszMimeType).toUtf8();
    const QList<QByteArray> mimes = QImageWriter::supportedMimeTypes();
    if (!mimes.contains(wanted)) return false;
    // The writer's format of that MIME type: the subtype, as Qt names its writers.
    QByteArray format = wanted.mid(wanted.indexOf('/') + 1);
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    if (!formats.contains(format)) {
        if (format == "x-ms-bmp" || format == "bmp") format = "bmp";
        else if (format == "x-portable-bitmap") format = "pbm";
    }
    // A null pId just asks whether the type is supported. Clearing the array and copying one byte
    // less than its size keeps the name terminated.
    if (pId) {
        std::memset(pId->szFormat, 0, sizeof(pId->szFormat));
        std::strncpy(pId->szFormat, format.constData(), sizeof(pId->szFormat) - 1);
    }
    return true;
}

// Height comes before width in the parameters. The picture is stretched to exactly that size,
// without keeping its proportions.
bool g_SaveImageAsJpeg(const wchar_t* pszSource, const wchar_t* pszTarget, int nHeight, int nWidth) {
    if (!pszSource || !pszTarget) return false;
    QImageReader reader(ToQString(pszSource));
    const QImage source = reader.read();
    if (source.isNull() || source.width() == 0 || source.height() == 0) return false;
    ENCODER_ID encoder;
    if (!g_GetEncoderClsid(L"image/jpeg", &encoder)) return false;
    if (nWidth <= 0 || nHeight <= 0) return false;

    QImage target(nWidth, nHeight, QImage::Format_ARGB32);
    if (target.isNull()) return false;
    target.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter painter(&target);
        if (!painter.isActive()) return false;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawImage(QRect(0, 0, nWidth, nHeight), source);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoder.szFormat);
    if (!writer.write(target)) return false;
    return WriteFileAtomically(pszTarget, bytes.constData(), (size_t)bytes.size());
}

// Writes the 14-byte file header, the 40-byte info header and then the pixels. A handle that
// yields no image has size 0 x 0, which leaves just the 54 header bytes.
int g_SaveBitmapToBmpFile(HBITMAP hBitmap, const wchar_t* pszFile) {
    if (!pszFile) return 0;
    // A bitmap handle is the address of its CBitmap.
    CGdiObject* object = reinterpret_cast<CGdiObject*>(hBitmap);
    CBitmap* bitmap = object && object->GetObjectKind() == 4 ? static_cast<CBitmap*>(object) : nullptr;
    QImage image = bitmap && bitmap->GetImage() ? bitmap->GetImage()->convertToFormat(QImage::Format_RGB32) : QImage();

    // The display is true colour here: 24 bits without a colour table.
    const int depth = 24;
    const DWORD table = 0;
    const LONG width = image.width(), height = image.height();
    // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in (72 +
    // 31) / 32 * 4 = 12.
    const DWORD rowBytes = (DWORD)(((long long)width * depth + 31) / 32 * 4);
    const DWORD pixelBytes = (DWORD)height * rowBytes;

    std::vector<BYTE> out;
    out.reserve(54 + table + pixelBytes);
    PutWord(out, 0x4D42);
    PutDword(out, table + pixelBytes + 54);
    PutWord(out, 0);
    PutWord(out, 0);
    PutDword(out, table + 54);
    PutDword(out, 40);
    PutDword(out, (DWORD)width);
    PutDword(out, (DWORD)height);
    PutWord(out, 1);
    PutWord(out, (WORD)depth);
    for (int i = 0; i < 6; ++i) PutDword(out, 0);
    // A positive height in the header means that the bottom row comes first.
    for (LONG y = height - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const size_t start = out.size();
        for (LONG x = 0; x < width; ++x) {
            out.push_back((BYTE)qBlue(line[x]));
            out.push_back((BYTE)qGreen(line[x]));
            out.push_back((BYTE)qRed(line[x]));
        }
        out.resize(start + rowBytes, 0);
    }
    return WriteFileAtomically(pszFile, out.data(), out.size()) ? 1 : 0;
}

// Black is the smallest of the three ink amounts and is taken out of the others. The results are
// cut, not rounded: RGB 255, 128, 0 gives cyan 0, magenta 3 (from 3.98), yellow 8 and black 0.
void g_ColorToCmyk8(COLORREF color, int* pCyan, int* pMagenta, int* pYellow, int* pBlack) {
    double c = (255 - GetRValue(color)) / 255.0;
    double m = (255 - GetGValue(color)) / 255.0;
    double y = (255 - GetBValue(color)) / 255.0;
    double k;
    if (m >= c && y >= c) k = c;
    else if (c >= m && y >= m) k = m;
    else k = y;
    // Pure black would divide by zero in the other branch.
    if (k == 1.0) {
        c = m = y = 0.0;
    } else {
        c = (c - k) / (1 - k);
        m = (m - k) / (1 - k);
        y = (y - k) / (1 - k);
    }
    if (pCyan) *pCyan = (int)(c * 8);
    if (pMagenta) *pMagenta = (int)(m * 8);
    if (pYellow) *pYellow = (int)(y * 8);
    if (pBlack) *pBlack = (int)(k * 8);
}

// Picture files for the conversions: size-checked decoding (Qt's readers first, FreeImage for
// the types Qt cannot read), the resolution a file states, packed bitmaps, and fipWinImage, a
// FreeImage picture with the few jobs the picture dialogs need.
#pragma once

#include <QImage>

#include <FreeImagePlus.h>

#include <vector>

#include "afx.h"

class CDC;

// Pictures larger than this are refused before their pixels are decoded.
constexpr long long PICTURE_MAX_SIDE = 32767;
constexpr long long PICTURE_MAX_PIXELS = 1LL << 28;
bool g_IsLoadablePictureSize(long long width, long long height);

// The picture's pixels as 32-bit ARGB; false (out left null) when the file cannot be decoded
// or is too large.
bool g_LoadPicturePixels(const CString& path, QImage& out);

// Why g_LoadPicturePixels would refuse the file: too large by the caps above, or not decodable.
enum class PictureFault { None, TooLarge, Unreadable };
PictureFault g_PictureFault(const CString& path);

// A picture refused for its size, both sides at least 8 pixels: a copy of one eighth of its width
// and height (whole pixels) written as JPEG data to target, whatever target's name. False when
// the picture cannot be decoded within the decoders' memory bound or the copy not written.
bool g_WriteEighthPictureCopy(const CString& source, const CString& target);

// The resolution the file states, in dots per metre; 0 where it states none or the file cannot
// be read.
void g_ReadPictureDotsPerMeter(const CString& path, int& dpmX, int& dpmY);

// A 24-bit packed device-independent bitmap (40-byte header, rows bottom-up, padded to four
// bytes, colour bytes blue, green, red) of the picture; alpha is dropped, never blended.
std::vector<BYTE> g_PackedDibFromImage(const QImage& image);

class fipWinImage : public fipImage {
public:
    fipWinImage() = default;
    fipWinImage(const fipWinImage& src) = default;
    fipWinImage& operator=(const fipWinImage& src)
    {
        fipImage::operator=(src);
        return *this;
    }

    // Decodes the file (size-checked) into 24 bits with the resolution the file states.
    BOOL LoadPicture(const CString& path);
    // The picture in 24 bits, resolution kept from the QImage's dots per metre.
    BOOL CopyFromImage(const QImage& image);
    // A QImage cannot hold a resolution of 0 (no resolution stated): set it here.
    void SetDotsPerMeter(int x, int y);
    QImage ToImage() const;
    // Saves with the format taken from the name.
    BOOL SaveByName(const CString& path) const;
    // Draws the picture stretched into rc.
    void Draw(CDC* pDC, const RECT& rc) const;
};

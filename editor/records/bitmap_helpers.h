// Picture helpers of the picture object and the picture-processing dialogs: locked ARGB pixel
// access with a brightness/contrast table, JPEG and BMP writing, and a CMYK split of a colour.
// Pictures are QImages; HBITMAP is the drawing layer's bitmap handle.
#pragma once

#include "afx.h"
#include "afxgdi.h"

#include <QImage>

// Pixel format of locked bits: 32 bits per pixel, bytes blue, green, red, alpha.
constexpr int NRV_PIXELFORMAT_32BPP_ARGB = 0x26200A;
// Pixel format flag of a bitmap that has an alpha channel.
constexpr int NRV_PIXELFORMAT_ALPHA = 0x40000;

// Status of a bitmap operation (0 is success).
enum NrvImageStatus { NrvImageOk = 0, NrvImageGenericError = 1, NrvImageInvalidParameter = 2 };

// A locked rectangle of pixels, rows Stride bytes apart.
struct BITMAP_BITS {
    UINT Width = 0;
    UINT Height = 0;
    INT Stride = 0;
    INT PixelFormat = 0;
    void* Scan0 = nullptr;
    UINT_PTR Reserved = 0;
    QImage work;                 // working copy when the bitmap is not stored as 32-bit ARGB
    bool bWorkCopy = false;
};

// An image encoder, found by its MIME type.
struct ENCODER_ID {
    char szFormat[16] = {0};  // the image writer's format name
};

// Locks the whole bitmap for reading and writing as 32-bit ARGB. Bit 16 of Reserved is set
// when the bitmap itself has an alpha channel.
void g_LockBitmapBits(QImage* pBitmap, BITMAP_BITS* pData);
// Keeps only the low byte of Reserved and writes the pixels back; returns the status.
int g_UnlockBitmapBits(QImage* pBitmap, BITMAP_BITS* pData);
// Rewrites blue, green and red of every pixel through a brightness/contrast table about nLevel.
void g_AdjustBrightnessContrast(BITMAP_BITS* pData, int nBrightness, int nContrast, BYTE nLevel);

// Saves the picture file stretched to nWidth x nHeight as JPEG (the encoder's default quality).
bool g_SaveImageAsJpeg(const wchar_t* pszSource, const wchar_t* pszTarget, int nHeight, int nWidth);
// True when an encoder with exactly that MIME type exists (case-sensitive).
bool g_GetEncoderClsid(const wchar_t* pszMimeType, ENCODER_ID* pId);
// Writes the bitmap as a 24-bit Windows BMP file; 1 written, 0 when the file could not be made.
int g_SaveBitmapToBmpFile(HBITMAP hBitmap, const wchar_t* pszFile);

// Cyan, magenta, yellow and black of a colour, each 0 to 8.
void g_ColorToCmyk8(COLORREF color, int* pCyan, int* pMagenta, int* pYellow, int* pBlack);

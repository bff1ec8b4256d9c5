// The raster of a region rendering: a 24-bit bottom-up picture thinned to a skeleton one pixel
// wide, with its branch points and skeleton pixels.
#pragma once

#include <vector>

#include "afx.h"

namespace cambrin {

struct SKELETON_NEIGHBOUR {
    int row = 0;
    int column = 0;
    BYTE counted = 0;
};

// A skeleton pixel: rows and columns are buffer positions (row 0 the bottom of the picture).
struct SKELETON {
    BYTE count = 0;
    int row = 0;
    int column = 0;
    BYTE flag = 0;
    SKELETON_NEIGHBOUR neighbours[8];
};

class CThinBitmap {
public:
    static constexpr int kMaxSide = 16384;

    // A white canvas; false for a side below 1 or above kMaxSide.
    bool Create(int width, int height);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Stride() const { return m_nStride; }
    BYTE* Row(int row) { return m_bits.data() + (size_t)row * (size_t)m_nStride; }
    const BYTE* Row(int row) const { return m_bits.data() + (size_t)row * (size_t)m_nStride; }
    const std::vector<BYTE>& Bits() const { return m_bits; }

    // The three bytes as (first << 16) | (second << 8) | third; white outside the picture.
    int GetPixel(int column, int row) const;
    void SetPixel(int column, int row, BYTE b, BYTE g, BYTE r);
    void Binarize();
    void Thin();
    BYTE CountBranches(int row, int column, SKELETON_NEIGHBOUR* neighbours);
    bool IsAdjacentBlack(int row1, int column1, int row2, int column2) const;
    void CollectSkeleton();
    void MergeJunctions();

    CList<SKELETON, SKELETON&> m_listJunction;
    CList<SKELETON, SKELETON&> m_listSkeleton;

private:
    bool IsBlack(int column, int row) const;  // all three bytes 0
    bool ThinBlack(int column, int row) const;  // the third byte alone
    int Neighbourhood(int column, int row) const;

    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nStride = 0;
    bool m_bBinarized = false;
    std::vector<BYTE> m_bits;
};

// A 24-bit bottom-up Windows bitmap of the canvas: file header, info header, rows.
std::vector<BYTE> g_BitmapFileBytes(const CThinBitmap& bitmap);

}  // namespace cambrin

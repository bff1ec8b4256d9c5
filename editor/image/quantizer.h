// Colour reduction: an octree quantizer over a packed bitmap, and the palette operations the
// colour-reduction dialogs share (merge near colours, keep the dominant ones, remap every pixel
// to the palette, smooth with a majority filter).
#pragma once

#include <cstdint>
#include <vector>

#include "afx.h"

class fipWinImage;

#include <FreeImage.h>  // RGBQUAD

struct COLOR_COUNT {
    RGBQUAD color{};
    int count = 0;
};

bool g_ComparePixelCount(COLOR_COUNT a, COLOR_COUNT b);

struct OCTREE_NODE {
    int bLeaf = 0;
    uint32_t nPixels = 0;
    // 64-bit sums: a large picture of a bright colour would wrap 32 bits.
    uint64_t nRedSum = 0, nGreenSum = 0, nBlueSum = 0, nAlphaSum = 0;
    OCTREE_NODE* apChild[8] = {};
    OCTREE_NODE* pNextReducible = nullptr;
};

class CQuantizer {
public:
    CQuantizer(unsigned requested, unsigned depth);
    virtual ~CQuantizer();
    CQuantizer(const CQuantizer&) = delete;
    CQuantizer& operator=(const CQuantizer&) = delete;

    // Feeds every pixel of a packed bitmap of size bytes; 1 for 1, 4, 8 and 24 bits per pixel,
    // 0 (nothing done) for other depths or a block too short for its header.
    int ScanDib(const BYTE* dib, size_t size);
    // Appends one entry per leaf of more than 5 pixels.
    void FillPalette(std::vector<COLOR_COUNT>& out) const;
    unsigned GetLeafCount() const { return m_nLeaves; }

private:
    void InsertColor(BYTE r, BYTE g, BYTE b, BYTE a);
    void MergeDeepestNode();
    static void FreeTree(OCTREE_NODE*& node);
    static void CollectLeaves(const OCTREE_NODE* node, std::vector<COLOR_COUNT>& out);

    OCTREE_NODE* m_pRoot = nullptr;
    unsigned m_nLeaves = 0;
    OCTREE_NODE* m_levelLists[9] = {};
    unsigned m_nLeafLimit;
    unsigned m_nRequested;
    unsigned m_nDepth;
};

double g_ColorDistance(const RGBQUAD& a, const RGBQUAD& b);
bool g_SameColor(const RGBQUAD& a, const RGBQUAD& b);

void g_MergeNearColors(std::vector<COLOR_COUNT>& table);
void g_SelectDominantColors(const std::vector<COLOR_COUNT>& table, double minShare, std::vector<COLOR_COUNT>& palette);
// Every pixel takes the nearest of the first n palette colours; nothing changes for an empty
// palette.
void g_RemapToPalette(fipWinImage& image, const std::vector<COLOR_COUNT>& palette, int n);
void g_MajorityFilter(fipWinImage& image, int n);

// The colour-reduction dialogs' first steps: the picture's colour table (256 colours at depth 8,
// largest count first, near colours merged) and the first working palette (the dominant colours,
// or the table's first entry when no colour is dominant; empty only for an empty table).
void g_BuildColorTable(const fipWinImage& picture, std::vector<COLOR_COUNT>& table);
void g_FirstPalette(const std::vector<COLOR_COUNT>& table, double minShare, std::vector<COLOR_COUNT>& palette);

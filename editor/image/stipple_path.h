// Stipple path: a picture sampled into a grey grid, points placed on its dark cells and joined
// by the grid tour into one open path from the leftmost to the rightmost point. The complex
// fill's sequin tour places its points at one uniform spacing.
#pragma once

#include <memory>
#include <vector>

#include "afx.h"
#include "common/stipple_tour.h"

// Cells brighter than this get no point.
extern int g_nStippleWhiteLevel;

struct StippleGrid {
    int m_nCols = 0;
    int m_nRows = 0;
    std::vector<unsigned char> m_vecValue;  // row by row; 0 black, 255 white

    unsigned char At(int c, int r) const { return m_vecValue[(size_t)r * (size_t)m_nCols + (size_t)c]; }
    // contrast in percent; 50 leaves the grid as it is. Cells at or above whiteLevel keep theirs.
    void AdjustContrast(int contrast, int whiteLevel);
};

struct StippleSettings {
    int m_nSeed = 0;
    int m_nWidth = 640;
    int m_nHeight = 480;
    int m_nMinSpacing = 10;
    int m_nMaxSpacing = 50;
    int m_nWhiteLevel = 255;
    int m_nRadiusFactor = 15;
    int m_nLinkDistance = 100;
    int m_nMinIslandSize = 8;
    int m_nMaxNeighbours = 10;
    int m_nWhiskerLength = 3;
    float m_fMinAngle = (float)(3.1415 / 9);
    bool m_bVerbose = false;
};

// Decodes the picture (UTF-8 path) as grey and alpha and samples it into cols x rows cells;
// null when it cannot be decoded or the grid would be empty.
std::unique_ptr<StippleGrid> LoadStippleGrid(const CString& path, int cols, int rows, int radius, int invert);
// pixels: grey and alpha byte pairs, row by row. Each cell is the mean grey of a window of
// source pixels around it; 255 where any of them is transparent.
std::unique_ptr<StippleGrid> SampleStippleGrid(const unsigned char* pixels, int pixelWidth, int pixelHeight, int cols,
                                               int rows, int radius, int invert);
// The defaults with the point area's size; the white level is the current g_nStippleWhiteLevel.
StippleSettings MakeStippleSettings(int width, int height);

// The tour over the settings' point area: cells of 25 units, the settings' tour values, AfxRand
// as the shuffle's draw.
tour::TOUR_SOLVER MakeStippleTour(const StippleSettings& settings);
// A point not dropped lies strictly within r of (x, y).
bool HasPointWithin(const tour::TOUR_SOLVER& solver, int x, int y, int r);
// One scan of the grid with a spacing that does not follow the grey value: spacing / 9.6 cells in
// the upper half of the rows, spacing / 10 in the lower half. AfxRand is seeded first.
void PlacePointsUniform(tour::TOUR_SOLVER& solver, const StippleSettings& settings, const StippleGrid& grid,
                        int spacing);
// Start: the first point with the smallest x; end: the first with the largest x.
void PickEnds(tour::TOUR_SOLVER& solver);
// The path's points from the start along the tour.
void ExtractPath(const tour::TOUR_SOLVER& solver, std::vector<tour::TOUR_XY>& out);

// Sets g_nStippleWhiteLevel for a scope and gives the old value back on every exit.
class StippleWhiteLevelScope {
public:
    explicit StippleWhiteLevelScope(int level) : m_nOld(g_nStippleWhiteLevel) { g_nStippleWhiteLevel = level; }
    ~StippleWhiteLevelScope() { g_nStippleWhiteLevel = m_nOld; }
    StippleWhiteLevelScope(const StippleWhiteLevelScope&) = delete;
    StippleWhiteLevelScope& operator=(const StippleWhiteLevelScope&) = delete;

private:
    int m_nOld;
};

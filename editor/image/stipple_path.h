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
// Point density of the stipple art in tenths (12 is 1.2): spacings are divided by it.
extern int g_nStippleDensity;
// The picture last chosen for stipple art, kept while the program runs.
extern CString g_strStipplePicturePath;

// The stipple art's settings are kept within these: a typed size far beyond them would ask for a
// grid no machine can hold.
constexpr int STIPPLE_MIN_SIZE_MM = 10, STIPPLE_MAX_SIZE_MM = 2000;
constexpr int STIPPLE_MIN_CONTRAST = 1, STIPPLE_MAX_CONTRAST = 100;
constexpr int STIPPLE_MIN_WHITE_LEVEL = 1, STIPPLE_MAX_WHITE_LEVEL = 256;
constexpr double STIPPLE_MIN_DENSITY = 0.8, STIPPLE_MAX_DENSITY = 2.8;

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
// null when it cannot be decoded, is larger than the picture caps or the grid would be empty.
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
// The pixel size of a picture the stipple decoder can read within the picture caps; false for
// any other file. Reads the header only.
bool ReadStipplePictureSize(const CString& path, int& width, int& height);

// One scan of the grid with a spacing that follows the grey value: from m_nMinSpacing for black
// to m_nMaxSpacing at 255, divided by g_nStippleDensity / 10. A point keeps the spacing of its
// own cell from the points before it. AfxRand is seeded first.
void PlacePointsByDensity(tour::TOUR_SOLVER& solver, const StippleSettings& settings, const StippleGrid& grid);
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

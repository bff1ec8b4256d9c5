#include "image/stipple_path.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <stb/stb_image.h>

#include "afxrand.h"
#include "image/picture_file.h"
#include "quorith/numbers.h"

int g_nStippleWhiteLevel = 255;
int g_nStippleDensity = 12;
CString g_strStipplePicturePath;

void StippleGrid::AdjustContrast(int contrast, int whiteLevel)
{
    if (contrast == 50) return;
    const float c = (float)contrast / 100.0f * 512.0f - 256.0f;
    const float f = (c + 255.0f) * 259.0f / ((259.0f - c) * 255.0f);
    for (unsigned char& v : m_vecValue) {
        if (v >= whiteLevel) continue;
        const float n = ((float)v - 128.0f) * f + 128.0f;
        v = n < 0.0f ? 0 : n > 255.0f ? 255 : (unsigned char)n;
    }
}

namespace {

// The source indices a window visits along one axis for each cell: trunc((cell + d) * scale) for
// d = -k .. k, negative ones skipped, stopping at the first one past the picture. Cell c's
// indices are index[first[c]] .. index[first[c + 1] - 1].
struct WindowIndices {
    std::vector<int> first;
    std::vector<int> index;

    WindowIndices(int cells, double scale, int k, int limit)
    {
        first.reserve((size_t)cells + 1);
        for (int c = 0; c < cells; ++c) {
            first.push_back((int)index.size());
            for (int d = -k; d <= k; ++d) {
                const int i = (int)std::trunc((c + d) * scale);
                if (i < 0) continue;
                if (i >= limit) break;
                index.push_back(i);
            }
        }
        first.push_back((int)index.size());
    }
    const int* begin(int c) const { return index.data() + first[(size_t)c]; }
    const int* end(int c) const { return index.data() + first[(size_t)c + 1]; }
    long long size(int c) const { return first[(size_t)c + 1] - first[(size_t)c]; }
};

}  // namespace

std::unique_ptr<StippleGrid> SampleStippleGrid(const unsigned char* pixels, int pixelWidth, int pixelHeight, int cols,
                                               int rows, int radius, int invert)
{
    if (!pixels || pixelWidth <= 0 || pixelHeight <= 0 || cols <= 0 || rows <= 0) return nullptr;
    auto grid = std::make_unique<StippleGrid>();
    grid->m_nCols = cols;
    grid->m_nRows = rows;
    grid->m_vecValue.assign((size_t)cols * (size_t)rows, 255);
    const double sx = (double)pixelWidth / cols, sy = (double)pixelHeight / rows;
    const int k = std::max(1, (int)std::trunc(2.0 * radius * sy));
    const WindowIndices colIdx(cols, sx, k, pixelWidth);
    const WindowIndices rowIdx(rows, sy, k, pixelHeight);

    // The window is a product of a row set and a column set: for each cell row the source
    // columns are summed down its row set once, then every cell adds up its column set.
    std::vector<long long> columnSum((size_t)pixelWidth);
    std::vector<unsigned char> columnClear((size_t)pixelWidth);
    for (int r = 0; r < rows; ++r) {
        std::fill(columnSum.begin(), columnSum.end(), 0);
        std::fill(columnClear.begin(), columnClear.end(), 0);
        for (const int* sr = rowIdx.begin(r); sr != rowIdx.end(r); ++sr) {
            const unsigned char* row = pixels + (size_t)*sr * (size_t)pixelWidth * 2;
            for (int sc = 0; sc < pixelWidth; ++sc) {
                columnSum[(size_t)sc] += row[sc * 2];
                columnClear[(size_t)sc] |= row[sc * 2 + 1] == 0 ? 1 : 0;
            }
        }
        for (int c = 0; c < cols; ++c) {
            long long sum = 0;
            bool transparent = false;
            for (const int* sc = colIdx.begin(c); sc != colIdx.end(c); ++sc) {
                sum += columnSum[(size_t)*sc];
                transparent = transparent || columnClear[(size_t)*sc];
            }
            const long long count = rowIdx.size(r) * colIdx.size(c);
            const int mean = count ? (int)(sum / count) : 0;
            grid->m_vecValue[(size_t)r * (size_t)cols + (size_t)c] =
                (unsigned char)(transparent ? 255 : invert ? 255 - mean : mean);
        }
    }
    return grid;
}

std::unique_ptr<StippleGrid> LoadStippleGrid(const CString& path, int cols, int rows, int radius, int invert)
{
    int w = 0, h = 0, n = 0;
    // The size first: a picture beyond the caps is never decoded.
    if (!ReadStipplePictureSize(path, w, h)) return nullptr;
    unsigned char* pixels = stbi_load(path.ToUtf8().c_str(), &w, &h, &n, 2);
    if (!pixels) return nullptr;
    auto grid = SampleStippleGrid(pixels, w, h, cols, rows, radius, invert);
    stbi_image_free(pixels);
    return grid;
}

bool ReadStipplePictureSize(const CString& path, int& width, int& height)
{
    int w = 0, h = 0, n = 0;
    if (!stbi_info(path.ToUtf8().c_str(), &w, &h, &n) || !g_IsLoadablePictureSize(w, h)) return false;
    width = w;
    height = h;
    return true;
}

StippleSettings MakeStippleSettings(int width, int height)
{
    StippleSettings s;
    s.m_nWidth = width;
    s.m_nHeight = height;
    s.m_nWhiteLevel = g_nStippleWhiteLevel;
    return s;
}

tour::TOUR_SOLVER MakeStippleTour(const StippleSettings& s)
{
    tour::TOUR_PARAMS p;
    p.neighbourRadius = s.m_nRadiusFactor;
    p.longEdgeLength = s.m_nLinkDistance;
    p.minIslandSize = s.m_nMinIslandSize;
    p.maxDegree = s.m_nMaxNeighbours;
    p.spurLength = s.m_nWhiskerLength;
    p.minAngle = s.m_fMinAngle;
    p.verbose = s.m_bVerbose ? 1 : 0;
    return tour::TOUR_SOLVER(p, (s.m_nWidth + 24) / 25, (s.m_nHeight + 24) / 25, [] { return AfxRand(); });
}

bool HasPointWithin(const tour::TOUR_SOLVER& solver, int x, int y, int r)
{
    tour::GRID_NEIGHBOURHOOD it = tour::g_BeginGridNeighbourhood(solver, x, y, r);
    return !it.done;
}

void PlacePointsByDensity(tour::TOUR_SOLVER& solver, const StippleSettings& s, const StippleGrid& grid)
{
    AfxSrand((unsigned)s.m_nSeed);
    // A density below a tenth would divide by nothing.
    const double density = std::max(1, g_nStippleDensity) / 10.0;
    const int width = std::min(s.m_nWidth, grid.m_nCols), height = std::min(s.m_nHeight, grid.m_nRows);
    if (width <= 0 || height <= 0) return;
    const int minSpacing = s.m_nMinSpacing > 0 ? s.m_nMinSpacing : 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = grid.At(x, y);
            if (v > s.m_nWhiteLevel) continue;
            const double wanted = (v * (s.m_nMaxSpacing - s.m_nMinSpacing) / 255 + s.m_nMinSpacing) / density;
            const int d = std::max(0, (int)g_FloatToInt(wanted));
            if (HasPointWithin(solver, x, y, d)) continue;
            const int i = tour::g_AddTourPoint(solver, x, y);
            solver.points[(size_t)i].radius = s.m_nRadiusFactor * d / minSpacing;
            // A spacing below one cell would stand the scan still.
            x += std::max(d, 1) - 1;
        }
    }
}

void PlacePointsUniform(tour::TOUR_SOLVER& solver, const StippleSettings& s, const StippleGrid& grid, int spacing)
{
    AfxSrand((unsigned)s.m_nSeed);
    const int width = std::min(s.m_nWidth, grid.m_nCols), height = std::min(s.m_nHeight, grid.m_nRows);
    if (width <= 0 || height <= 0) return;
    const int minSpacing = s.m_nMinSpacing > 0 ? s.m_nMinSpacing : 1;
    const int half = s.m_nHeight / 2;
    // A negative spacing keeps no distance, as a zero one.
    auto spacingOf = [&](int y) { return std::max(0, y < half ? (int)std::trunc(spacing / 9.6) : spacing / 10); };
    // The spacing depends only on the half of the rows, so instead of a neighbour search per
    // cell each placed point marks the cells still to come that lie within the spacing of their
    // own half. Points the solver held before are searched as usual.
    const bool fresh = solver.points.empty();
    std::vector<unsigned char> covered(fresh ? (size_t)width * (size_t)height : 0, 0);
    auto mark = [&](int px, int py) {
        for (int y = py; y < height; ++y) {
            // The upper half's spacing is never the smaller, so the reach only shrinks downwards.
            const long long d = spacingOf(y), dy = y - py;
            if (dy >= d) break;
            const long long reach = d * d - dy * dy;  // dx * dx < reach
            // The widest dx with dx * dx < reach, no wider than the grid.
            long long w = std::min<long long>((long long)std::sqrt((double)reach), width);
            while (w > 0 && w * w >= reach) --w;
            while (w < width && (w + 1) * (w + 1) < reach) ++w;
            const int from = y == py ? px + 1 : (int)std::max<long long>(0, px - w);
            const int to = (int)std::min<long long>(width - 1, px + w);
            for (int x = from; x <= to; ++x) covered[(size_t)y * (size_t)width + (size_t)x] = 1;
        }
    };
    for (int y = 0; y < height; ++y) {
        const int d = spacingOf(y);
        for (int x = 0; x < width; ++x) {
            if (grid.At(x, y) > s.m_nWhiteLevel) continue;
            if (fresh ? covered[(size_t)y * (size_t)width + (size_t)x] != 0 : HasPointWithin(solver, x, y, d)) continue;
            const int i = tour::g_AddTourPoint(solver, x, y);
            // In 64 bits: a large radius factor times the spacing does not fit an int.
            solver.points[(size_t)i].radius =
                (int)std::min<long long>(INT_MAX, (long long)d * s.m_nRadiusFactor / minSpacing);
            if (fresh) mark(x, y);
            // A spacing below one cell would stand the scan still.
            x += std::max(d, 1) - 1;
        }
    }
}

void PickEnds(tour::TOUR_SOLVER& solver)
{
    solver.startIndex = solver.endIndex = -1;
    for (size_t i = 0; i < solver.points.size(); ++i) {
        const tour::TOUR_POINT& p = solver.points[i];
        if (solver.startIndex < 0 || p.x < solver.points[(size_t)solver.startIndex].x) solver.startIndex = (int)i;
        if (solver.endIndex < 0 || p.x > solver.points[(size_t)solver.endIndex].x) solver.endIndex = (int)i;
    }
}

void ExtractPath(const tour::TOUR_SOLVER& solver, std::vector<tour::TOUR_XY>& out)
{
    // At most one visit per point, so that a damaged chain cannot loop.
    size_t left = solver.points.size();
    for (int i = solver.startIndex; i >= 0 && (size_t)i < solver.points.size() && left; --left) {
        const tour::TOUR_POINT& p = solver.points[(size_t)i];
        out.push_back({p.x, p.y});
        i = p.next;
    }
}

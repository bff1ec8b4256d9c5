// The raster frame shared by the library's raster exports: line sets are brought to a fixed
// working size, converted to tenths of a millimetre (one pixel each), drawn into an 8-bit image,
// and pixel results are converted back and scaled to the input's size.
#pragma once

#include "ostrel/ostrel_api.h"
#include "common/records.h"

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

namespace ostrel {

// Largest raster side any export allocates; normalised rasters stay near 10000 pixels.
constexpr int kMaxRasterSide = 16384;
// Largest coordinate magnitude accepted from a caller, so that every width fits an int.
constexpr long long kMaxCoord = 1LL << 30;

// One line flattened and converted to tenths of a millimetre.
struct SUNKENLINE {
    CList<dPOINT, dPOINT> m_Points;
    CRect m_rcBound{0, 0, 0, 0};  // whole tenths of a millimetre
    BYTE m_bHole = 0;
};

using LineSet = std::vector<CComplexline*>;
using OwnedLines = std::vector<std::unique_ptr<CComplexline>>;
using SunkenLines = std::vector<std::unique_ptr<SUNKENLINE>>;
using PolygonSet = std::vector<std::vector<cv::Point>>;

LineSet Raw(const OwnedLines& lines);

// A working copy made field by field: kind, hole flag and bounds copied; the points flattened
// (closed) when flatten is set, else copied as they stand.
std::unique_ptr<CComplexline> CopyLine(CComplexline& src, bool flatten);

// True when every point of every line lies within the accepted coordinate range.
bool PointsInRange(CList<CTPoint, CTPoint>& pts);

void RecalcLineBounds(const LineSet& lines);
CRect GetLineSetBounds(const LineSet& lines);
// Both return false (lines untouched, scale 0) for n below 1, an empty or zero-size set, or a
// working size whose raster would exceed kMaxRasterSide.
bool NormalizeLineSet(const LineSet& lines, int n, double& scale);
bool NormalizeLineSetWide(const LineSet& lines, int n, double& scale);
void RestoreLineSet(const LineSet& lines, double scale, const CRect& working);
void RestoreTwainlineSet(const std::vector<CTwainline*>& lines, double scale, const CRect& working);
void ScaleLinesFromCorner(const LineSet& lines, int dx, const CRect& r, int dy);
void OffsetLines(const LineSet& lines, int dx, int dy);

CRect GetDPointBounds(CList<dPOINT, dPOINT>& pts);
// Each flattened point becomes (x / 100.0 * factor, y / 100.0 * factor): tenths of a millimetre
// for factor 1, the picture's fifths of a millimetre for 0.5.
SunkenLines BuildSunkenLines(const LineSet& lines, double factor = 1.0);

// The frame of a set of records: rcMM and the image size with its margins.
struct RasterFrame {
    CRect rcMM{0, 0, 0, 0};
    int width = 0;
    int height = 0;
    int margin = 4;  // left and top; the right margin is 4, the bottom one 12
};
// False when the union is empty or the image would exceed kMaxRasterSide. Without the margin the
// image is exactly the union.
bool MakeRasterFrame(const SunkenLines& records, RasterFrame& frame, bool withMargin = true);

cv::Point PixelOfPoint(const dPOINT& p, const RasterFrame& frame);
CTPoint PointOfPixel(int px, int py, const RasterFrame& frame);

std::vector<cv::Point> PixelPolyline(SUNKENLINE& rec, const RasterFrame& frame);
// One pixel polyline per record that has points, in order.
PolygonSet BuildPolygons(const SunkenLines& records, const RasterFrame& frame);
// Closing and opening with a fresh 3 x 3 rectangle each, constant border.
void CleanMask(cv::Mat& image, bool close, bool open);
// Shapes 255 on 0, all contours filled in one call, closed then opened.
cv::Mat BuildStandardMask(const PolygonSet& polygons, const RasterFrame& frame);

// Pixels -> design units through the frame, into out (emptied first): the first attribute byte
// is kept, the node kind is 0.
void PixelsToPoints(CList<CTPoint, CTPoint>& pixels, const RasterFrame& frame, CList<CTPoint, CTPoint>& out);
// A line holding pixels gets its design-unit bounds and the Bezier control list fitted to them.
void FitPixelLine(CComplexline& line, const RasterFrame& frame, int closed);

}  // namespace ostrel

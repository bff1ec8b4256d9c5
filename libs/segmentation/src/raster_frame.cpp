/*
 * Carries line sets from the caller's coordinates through a working size to the pixels of a mask,
 * and back. Normalising scales a set in place about its centre and reports the factor; the lines
 * are then flattened into records, from which a frame and pixel polygons are made. Traced pixels
 * return through the same frame, and restoring needs the same factor together with the bounds
 * measured after normalising.
 */
#include "raster_frame.h"

#include "quorith/quorith.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrel {

namespace {

// Every line scaled about the centre of U so that U becomes w by h; bounds recomputed.
void ScaleAboutCentre(const LineSet& lines, const CRect& U, double w, double h) {
    const double Wu = (double)((int64_t)U.right - U.left);
    const double Hu = (double)((int64_t)U.bottom - U.top);
    const double dx = w - Wu, dy = h - Hu;
    const int64_t cx = ((int64_t)U.left + U.right) / 2;
    const int64_t cy = ((int64_t)U.top + U.bottom) / 2;
    // This is the centre moved back by half the growth, not an edge; minus cx it is the shift that
    // re-centres. For U from 0 to 100 and w = 200, scaling from the corner gives 0 to 200, and the
    // offset 0 - 50 makes that -50 to 150.
    const int newLeft = g_FloatToInt((double)cx - dx * 0.5);
    const int newTop = g_FloatToInt((double)cy - dy * 0.5);
    ScaleLinesFromCorner(lines, g_FloatToInt(dx), U, g_FloatToInt(dy));
    RecalcLineBounds(lines);
    OffsetLines(lines, (int)(newLeft - cx), (int)(newTop - cy));
    RecalcLineBounds(lines);
}

// The origin stays put while size grows by delta: origin 100, size 100 and delta 100 take v = 150
// to 100 + 50 * 200 / 100 = 200.
double ScaledCoord(int origin, int v, int delta, int size) {
    if (size == 0) return v;
    return (double)origin - (double)((int64_t)origin - v) * ((double)delta + size) / (double)size;
}

void ScalePoints(CList<CTPoint, CTPoint>& pts, int dx, const CRect& r, int dy) {
    const int rw = r.Width(), rh = r.Height();
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        CTPoint& p = pts.GetNext(pos);
        p.x = g_FloatToInt(ScaledCoord(r.left, p.x, dx, rw));
        p.y = g_FloatToInt(ScaledCoord(r.top, p.y, dy, rh));
    }
}

// Both rules bring the longer side to one of two sizes. With n = 5, Fit makes sides up to 100000
// into 100000 and longer ones into 500000; Wide makes sides up to 500000 into 500000 and longer
// ones into 1000000.
enum class SizeRule { Fit, Wide };

// scale is the size before over the size after: under Wide with n = 5, a longer side of 250000
// gives 0.5 and one of 2000000 gives 2. On a refusal scale is 0 and no point has moved.
bool Normalize(const LineSet& lines, int n, double& scale, SizeRule rule) {
    scale = 0.0;
    if (n < 1) return false;
    // The stored bounds may be stale; CopyLine, for one, takes them over from its source
    // unmeasured.
    RecalcLineBounds(lines);
    const CRect U = GetLineSetBounds(lines);
    if (U.IsRectEmpty()) return false;
    const double Wu = (double)((int64_t)U.right - U.left);
    const double Hu = (double)((int64_t)U.bottom - U.top);
    const double big = std::max(Wu, Hu);
    const double nSize = (double)n * 100000.0;
    if (rule == SizeRule::Fit) {
        if (Wu / nSize <= 1 && Hu / nSize <= 1)
            scale = (Wu / 100000.0 <= 1 && Hu / 100000.0 <= 1) ? big / 100000.0 : big / nSize;
        else
            scale = big / nSize;
    } else {
        if (Wu / 1000000.0 <= 1 && Hu / 1000000.0 <= 1)
            scale = (Wu / nSize <= 1 && Hu / nSize <= 1) ? big / nSize : big / 1000000.0;
        else
            scale = big / 1000000.0;
    }
    // Written as a negation so that NaN fails too.
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        scale = 0.0;
        return false;
    }
    // Refuse before anything grows: the raster is the working size in tenths of a millimetre.
    const double w = Wu / scale, h = Hu / scale;
    // The 16 is the larger of the two margins MakeRasterFrame adds; a side of 500000 counts as
    // 5016 pixels.
    if (w / 100.0 + 16 > kMaxRasterSide || h / 100.0 + 16 > kMaxRasterSide) {
        scale = 0.0;
        return false;
    }
    ScaleAboutCentre(lines, U, g_FloatToInt(w), g_FloatToInt(h));
    return true;
}

}  // namespace

LineSet Raw(const OwnedLines& lines) {
    LineSet raw;
    raw.reserve(lines.size());
    for (const auto& l : lines) raw.push_back(l.get());
    return raw;
}

std::unique_ptr<CComplexline> CopyLine(CComplexline& src, bool flatten) {
    auto copy = std::make_unique<CComplexline>();
    copy->m_bClosed = src.m_bClosed;
    copy->m_bHole = src.m_bHole;
    copy->m_rcBound = src.m_rcBound;
    if (flatten) {
        g_TBCurveToLine(src.m_listPoint, copy->m_listPoint, 1);
    } else {
        for (POSITION pos = src.m_listPoint.GetHeadPosition(); pos;) copy->m_listPoint.AddTail(src.m_listPoint.GetNext(pos));
    }
    return copy;
}

bool PointsInRange(CList<CTPoint, CTPoint>& pts) {
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const CTPoint& p = pts.GetNext(pos);
        // Widened before llabs, since the magnitude of the smallest int does not fit an int.
        if (std::llabs((long long)p.x) > kMaxCoord || std::llabs((long long)p.y) > kMaxCoord) return false;
    }
    return true;
}

// Measured on the flattened line, because a curve's control points can lie outside the curve.
void RecalcLineBounds(const LineSet& lines) {
    CList<CTPoint, CTPoint> flat;
    for (CComplexline* line : lines) {
        g_TBCurveToLine(line->m_listPoint, flat, 1);
        line->m_rcBound = g_GetListBoundRect(flat);
    }
}

CRect GetLineSetBounds(const LineSet& lines) {
    // UnionRect ignores an empty rectangle, so this start value does not pull the point 0, 0 into
    // the bounds.
    CRect u(0, 0, 0, 0);
    for (CComplexline* line : lines) u.UnionRect(&u, &line->m_rcBound);
    return u;
}

bool NormalizeLineSet(const LineSet& lines, int n, double& scale) { return Normalize(lines, n, scale, SizeRule::Fit); }

bool NormalizeLineSetWide(const LineSet& lines, int n, double& scale) {
    return Normalize(lines, n, scale, SizeRule::Wide);
}

// working must be the whole set's bounds right after normalising, not those of the lines passed
// in, which may be only pieces of it. A working width of 500000 with scale 0.5 returns to 250000
// about the same centre.
void RestoreLineSet(const LineSet& lines, double scale, const CRect& working) {
    const double Wu = (double)((int64_t)working.right - working.left);
    const double Hu = (double)((int64_t)working.bottom - working.top);
    ScaleAboutCentre(lines, working, g_FloatToInt(Wu * scale), g_FloatToInt(Hu * scale));
}

// Does the work of ScaleAboutCentre for the three lists of each CTwainline. One shift serves them
// all, so they keep their places relative to each other; no bounds are measured.
void RestoreTwainlineSet(const std::vector<CTwainline*>& lines, double scale, const CRect& working) {
    const double Wu = (double)((int64_t)working.right - working.left);
    const double Hu = (double)((int64_t)working.bottom - working.top);
    const double dx = g_FloatToInt(Wu * scale) - Wu, dy = g_FloatToInt(Hu * scale) - Hu;
    const int64_t cx = ((int64_t)working.left + working.right) / 2;
    const int64_t cy = ((int64_t)working.top + working.bottom) / 2;
    const int offX = (int)(g_FloatToInt((double)cx - dx * 0.5) - cx);
    const int offY = (int)(g_FloatToInt((double)cy - dy * 0.5) - cy);
    for (CTwainline* t : lines) {
        for (CList<CTPoint, CTPoint>* list : {&t->m_listRail1, &t->m_listRail2, &t->m_listDirection}) {
            ScalePoints(*list, g_FloatToInt(dx), working, g_FloatToInt(dy));
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                CTPoint& p = list->GetNext(pos);
                p.x += offX;
                p.y += offY;
            }
        }
    }
}

void ScaleLinesFromCorner(const LineSet& lines, int dx, const CRect& r, int dy) {
    for (CComplexline* line : lines) ScalePoints(line->m_listPoint, dx, r, dy);
}

// Leaves m_rcBound as it was, so the caller has to measure the bounds again.
void OffsetLines(const LineSet& lines, int dx, int dy) {
    for (CComplexline* line : lines) {
        for (POSITION pos = line->m_listPoint.GetHeadPosition(); pos;) {
            CTPoint& p = line->m_listPoint.GetNext(pos);
            p.x += dx;
            p.y += dy;
        }
    }
}

CRect GetDPointBounds(CList<dPOINT, dPOINT>& pts) {
    if (pts.IsEmpty()) return CRect(0, 0, 0, 0);
    int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const dPOINT& p = pts.GetNext(pos);
        const int x = g_FloatToInt(p.x), y = g_FloatToInt(p.y);
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    // Widened so that a single point or a level or upright line still counts in a union, which
    // drops empty rectangles: the point 7, 9 gives 7, 9, 8, 10.
    if (r == l) r = l + 1;
    if (b == t) b = t + 1;
    return CRect(l, t, r, b);
}

// Makes one record per line in the same order, even for a line without points, so a caller can
// find a record by its place.
SunkenLines BuildSunkenLines(const LineSet& lines, double factor) {
    SunkenLines records;
    CList<CTPoint, CTPoint> flat;
    for (CComplexline* line : lines) {
        auto rec = std::make_unique<SUNKENLINE>();
        rec->m_bHole = line->m_bHole;
        g_TBCurveToLine(line->m_listPoint, flat, 1);
        for (POSITION pos = flat.GetHeadPosition(); pos;) {
            const CTPoint& p = flat.GetNext(pos);
            rec->m_Points.AddTail(dPOINT(p.x / 100.0 * factor, p.y / 100.0 * factor, p.nType, p.bSelect));
        }
        rec->m_rcBound = GetDPointBounds(rec->m_Points);
        records.push_back(std::move(rec));
    }
    return records;
}

bool MakeRasterFrame(const SunkenLines& records, RasterFrame& frame, bool withMargin) {
    CRect u(0, 0, 0, 0);
    for (const auto& rec : records) u.UnionRect(&u, &rec->m_rcBound);
    if (u.IsRectEmpty()) return false;
    // With the margin, a set 100 wide covers columns 4 to 104 of 108, which leaves 4 free on the
    // left and 3 on the right. The sums are 64-bit, so the limit is tested before anything is cut
    // to int.
    const int64_t w = (int64_t)u.right - u.left + (withMargin ? 8 : 0);
    const int64_t h = (int64_t)u.bottom - u.top + (withMargin ? 16 : 0);
    if (w > kMaxRasterSide || h > kMaxRasterSide) return false;
    frame.rcMM = u;
    frame.width = (int)w;
    frame.height = (int)h;
    frame.margin = withMargin ? 4 : 0;
    return true;
}

cv::Point PixelOfPoint(const dPOINT& p, const RasterFrame& frame) {
    return cv::Point(g_FloatToInt(p.x - frame.rcMM.left + frame.margin),
                     g_FloatToInt(p.y - frame.rcMM.top + frame.margin));
}

// The inverse of PixelOfPoint, times 100: with left 50 and margin 4, pixel 14 gives (50 + 14 - 4)
// * 100 = 6000.
CTPoint PointOfPixel(int px, int py, const RasterFrame& frame) {
    return CTPoint(g_FloatToInt(((double)frame.rcMM.left + px - frame.margin) * 100.0),
                   g_FloatToInt(((double)frame.rcMM.top + py - frame.margin) * 100.0));
}

// Records without points are left out, so an index here may not match the record's.
PolygonSet BuildPolygons(const SunkenLines& records, const RasterFrame& frame) {
    PolygonSet polygons;
    polygons.reserve(records.size());
    for (const auto& rec : records)
        if (!rec->m_Points.IsEmpty()) polygons.push_back(PixelPolyline(*rec, frame));
    return polygons;
}

std::vector<cv::Point> PixelPolyline(SUNKENLINE& rec, const RasterFrame& frame) {
    std::vector<cv::Point> poly;
    poly.reserve(rec.m_Points.GetCount());
    for (POSITION pos = rec.m_Points.GetHeadPosition(); pos;) poly.push_back(PixelOfPoint(rec.m_Points.GetNext(pos), frame));
    return poly;
}

// The close runs first: it bridges gaps of one or two pixels, so thin parts it joins can survive
// the open, which removes whatever the 3 x 3 square does not fit into.
void CleanMask(cv::Mat& image, bool close, bool open) {
    if (close)
        cv::morphologyEx(image, image, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)),
                         cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    if (open)
        cv::morphologyEx(image, image, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)),
                         cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
}

cv::Mat BuildStandardMask(const PolygonSet& polygons, const RasterFrame& frame) {
    cv::Mat image = cv::Mat::zeros(frame.height, frame.width, CV_8UC1);
    // All polygons in one call, so by the even-odd rule a hole cuts into its outer; m_bHole plays
    // no part.
    cv::fillPoly(image, polygons, cv::Scalar::all(255), cv::LINE_4, 0, cv::Point(0, 0));
    CleanMask(image, true, true);
    return image;
}

// out is emptied first, so it must not be the list being read.
void PixelsToPoints(CList<CTPoint, CTPoint>& pixels, const RasterFrame& frame, CList<CTPoint, CTPoint>& out) {
    out.RemoveAll();
    for (POSITION pos = pixels.GetHeadPosition(); pos;) {
        const CTPoint& px = pixels.GetNext(pos);
        CTPoint p = PointOfPixel(px.x, px.y, frame);
        p.bSelect = px.bSelect;
        out.AddTail(p);
    }
}

// Goes through temp because m_listPoint is both source and target. The bounds are those of the
// points before fitting; RestoreLineSet measures them anew.
void FitPixelLine(CComplexline& line, const RasterFrame& frame, int closed) {
    CList<CTPoint, CTPoint> temp;
    PixelsToPoints(line.m_listPoint, frame, temp);
    line.m_rcBound = g_GetListBoundRect(temp);
    line.m_listPoint.RemoveAll();
    g_IdCurveCtrlPointBezier(temp, line.m_listPoint, closed);
}

}  // namespace ostrel

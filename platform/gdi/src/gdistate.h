// Internals shared by the drawing objects and the device contexts.
#pragma once

#include "afxgdi.h"

#include <QImage>
#include <QPointF>
#include <QPolygon>
#include <QRegion>

#include <vector>

struct GdiObjectAccess {
    static void MarkStock(CGdiObject* o) { o->m_bStock = true; }
};
void GdiMarkStock(CGdiObject* object);

// Pixel spans: rows of half-open [x0, x1) intervals.
struct Span {
    int y, x0, x1;
};
using SpanList = std::vector<Span>;

// Sorts by row and x and merges overlapping or touching spans.
void NormalizeSpans(SpanList& spans);
// a minus b; both normalised.
SpanList SubtractSpans(const SpanList& a, const SpanList& b);

// Fills polygons by sampling pixel centres (x + 0.5, y + 0.5): left and top edges are in, right
// and bottom edges out. Only rows and columns inside `box` are produced, so far-off coordinates
// cost nothing.
SpanList FillPolygons(const std::vector<std::vector<QPointF>>& polygons, bool winding, const QRect& box);

// The region of the polygons, without a bounding box.
QRegion RegionFromPolygons(const std::vector<std::vector<QPointF>>& polygons, bool winding);
QRegion RegionFromSpans(const SpanList& spans);

// Pixels of a one-pixel line from a to b, end point excluded; only those inside `box` are
// visited. `fn(x, y, index)` gets the pixel's index along the line.
template <class Fn>
void RasterLine(int ax, int ay, int bx, int by, const QRect& box, Fn&& fn);

// Implementation of the line walk: the pixel at step i of the major axis has its minor offset
// round(i * dmin / dmax) (halves rounded up), which lets the walk start at the box.
template <class Fn>
void RasterLine(int ax, int ay, int bx, int by, const QRect& box, Fn&& fn) {
    long long dx = (long long)bx - ax, dy = (long long)by - ay;
    long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    bool xMajor = adx >= ady;
    long long dmax = xMajor ? adx : ady, dmin = xMajor ? ady : adx;
    if (dmax == 0 || box.isEmpty())
        return;
    // Steps whose major coordinate lies inside the box.
    long long lo = 0, hi = dmax - 1;
    long long start = xMajor ? ax : ay;
    int smaj = xMajor ? sx : sy;
    long long bmin = xMajor ? box.left() : box.top(), bmax = xMajor ? box.right() : box.bottom();
    if (smaj > 0) {
        lo = std::max(lo, bmin - start);
        hi = std::min(hi, bmax - start);
    } else {
        lo = std::max(lo, start - bmax);
        hi = std::min(hi, start - bmin);
    }
    if (lo > hi)
        return;
    // m = floor((2 i dmin + dmax) / (2 dmax)), kept as quotient and remainder from one division:
    // each step adds 2 dmin <= 2 dmax, so the quotient grows by one at most. Only the first
    // product can pass 64 bits; the remainder stays below 2 dmax.
    const __int128 num0 = (__int128)2 * lo * dmin + dmax;
    const long long den = 2 * dmax, step = 2 * dmin;
    long long m = (long long)(num0 / den);
    long long rem = (long long)(num0 - (__int128)m * den);
    const long long minorLo = xMajor ? box.top() : box.left(), minorHi = xMajor ? box.bottom() : box.right();
    const long long minorStart = xMajor ? ay : ax;
    const int sminor = xMajor ? sy : sx;
    for (long long i = lo; i <= hi; ++i) {
        if (i > lo) {
            rem += step;
            if (rem >= den) {
                rem -= den;
                ++m;
            }
        }
        const long long major = start + smaj * i, minor = minorStart + sminor * m;
        if (minor < minorLo || minor > minorHi)
            continue;
        if (xMajor)
            fn((int)major, (int)minor, i);
        else
            fn((int)minor, (int)major, i);
    }
}

// Applies a binary raster operation (R2_...) to 24-bit colours.
inline QRgb Rop2(int rop, QRgb pen, QRgb dst) {
    unsigned t = (unsigned)(rop - 1) & 15;
    QRgb r = 0;
    if (t & 1)
        r |= ~pen & ~dst;
    if (t & 2)
        r |= ~pen & dst;
    if (t & 4)
        r |= pen & ~dst;
    if (t & 8)
        r |= pen & dst;
    return r | 0xFF000000u;
}

// Applies a ternary raster operation (the byte of the block transfer code) bit by bit.
inline QRgb Rop3(unsigned code, QRgb pat, QRgb src, QRgb dst) {
    QRgb r = 0;
    for (unsigned idx = 0; idx < 8; ++idx) {
        if (!((code >> idx) & 1))
            continue;
        QRgb p = (idx & 4) ? pat : ~pat;
        QRgb s = (idx & 2) ? src : ~src;
        QRgb d = (idx & 1) ? dst : ~dst;
        r |= p & s & d;
    }
    return r | 0xFF000000u;
}

inline QRgb ColorToRgb(COLORREF c) {
    return 0xFF000000u | ((QRgb)GetRValue(c) << 16) | ((QRgb)GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF RgbToColor(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

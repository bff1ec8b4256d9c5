// Our own scan conversion: polygons to pixel spans and regions, with GDI's edge rules.
#include "gdistate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Sorts by row and then x0, drops empty spans and joins those of a row that overlap or touch.
// SubtractSpans and RegionFromSpans count on that order. The extents are long long because y1 - y0
// can exceed int.
void NormalizeSpans(SpanList& spans) {
    auto less = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
    long long y0 = spans.empty() ? 0 : spans[0].y, y1 = y0;
    for (const Span& s : spans) {
        y0 = std::min<long long>(y0, s.y);
        y1 = std::max<long long>(y1, s.y);
    }
    // The second test keeps the count table in proportion to the input: 100 spans may be at most
    // 4495 rows apart, and a wider scatter goes to the plain sort.
    if (spans.size() > 64 && y1 - y0 < 4 * (long long)spans.size() + 4096) {
        // Many spans over few rows (a polyline's pixels): bucketed by row, then each row's few
        // spans sorted by x, instead of one comparison sort of them all.
        const size_t rows = (size_t)(y1 - y0 + 1);
        // Each count goes one slot up, so the running sum turns start[r] into the index of row r's
        // first span: row counts 2, 0, 3 give 0, 2, 0, 3 and then 0, 2, 2, 5.
        std::vector<uint32_t> start(rows + 1, 0);
        for (const Span& s : spans) ++start[(size_t)(s.y - y0) + 1];
        for (size_t r = 0; r < rows; ++r) start[r + 1] += start[r];
        SpanList sorted(spans.size());
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (const Span& s : spans) sorted[fill[(size_t)(s.y - y0)]++] = s;
        for (size_t r = 0; r < rows; ++r) {
            Span* b = sorted.data() + start[r];
            Span* e = sorted.data() + start[r + 1];
            if (e - b > 16) {
                std::sort(b, e, less);
                continue;
            }
            // A row has a few spans: insertion sort by x.
            for (Span* i = b + 1; i < e; ++i) {
                const Span v = *i;
                Span* j = i;
                for (; j > b && v.x0 < (j - 1)->x0; --j)
                    *j = *(j - 1);
                *j = v;
            }
        }
        spans.swap(sorted);
    } else {
        std::sort(spans.begin(), spans.end(), less);
    }
    // Merged in place: the write index never passes the read index.
    size_t w = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span s = spans[i];
        if (s.x1 <= s.x0)
            continue;
        // Touching spans join too, [0,3) and [3,5) giving [0,5). The max matters when a span lies
        // within the one before: [0,9) then [2,4) must stay [0,9).
        if (w > 0 && spans[w - 1].y == s.y && s.x0 <= spans[w - 1].x1)
            spans[w - 1].x1 = std::max(spans[w - 1].x1, s.x1);
        else
            spans[w++] = s;
    }
    spans.resize(w);
}

// Both lists must be sorted as NormalizeSpans leaves them. Taking [2,4) and [6,12) from [0,10)
// leaves [0,2) and [4,6).
SpanList SubtractSpans(const SpanList& a, const SpanList& b) {
    SpanList out;
    size_t j = 0;
    for (const Span& s : a) {
        while (j < b.size() && (b[j].y < s.y || (b[j].y == s.y && b[j].x1 <= s.x0)))
            ++j;
        int x = s.x0;
        // k scans ahead while j stays, because one span of b may reach over several spans of a.
        size_t k = j;
        while (k < b.size() && b[k].y == s.y && b[k].x0 < s.x1) {
            if (b[k].x0 > x)
                out.push_back({s.y, x, b[k].x0});
            x = std::max(x, b[k].x1);
            ++k;
        }
        if (x < s.x1)
            out.push_back({s.y, x, s.x1});
    }
    return out;
}

namespace {
// A non-horizontal polygon side, turned so that it starts at its smaller y. dir keeps the original
// direction, 1 for growing y and -1 otherwise, for the winding sum.
struct Edge {
    double ylo, yhi; // ylo < yhi
    double x0, y0, slope;
    int dir;
};
} // namespace

// Walks the pixel rows downward, crosses the active edges with each row's centre line and fills
// between the sorted crossings. The square (1,1)-(6,5) gives rows 1 to 4 and columns 1 to 5. The
// polygons share one count, so one may cut a hole in another.
SpanList FillPolygons(const std::vector<std::vector<QPointF>>& polygons, bool winding, const QRect& box) {
    SpanList out;
    if (box.isEmpty())
        return out;
    std::vector<Edge> edges;
    double ymin = HUGE_VAL, ymax = -HUGE_VAL;
    for (const auto& poly : polygons) {
        size_t n = poly.size();
        if (n < 3)
            continue;
        for (size_t i = 0; i < n; ++i) {
            QPointF a = poly[i], b = poly[(i + 1) % n];
            // One infinite or NaN coordinate empties the whole result, not just its own polygon.
            if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
                return out;
            // A horizontal side would divide by zero in the slope, and it adds no crossing of its
            // own.
            if (a.y() == b.y())
                continue;
            Edge e;
            e.dir = a.y() < b.y() ? 1 : -1;
            if (a.y() > b.y())
                std::swap(a, b);
            e.ylo = a.y();
            e.yhi = b.y();
            e.x0 = a.x();
            e.y0 = a.y();
            e.slope = (b.x() - a.x()) / (b.y() - a.y());
            edges.push_back(e);
            ymin = std::min(ymin, e.ylo);
            ymax = std::max(ymax, e.yhi);
        }
    }
    if (edges.empty())
        return out;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ylo < b.ylo; });
    // Rows whose centre lies in [ymin, ymax), limited to the box.
    long long yFirst = std::max<long long>(box.top(), (long long)std::ceil(std::max(ymin, -4e18) - 0.5));
    // The limits of 4e18 keep the casts within long long. The final -1 makes yLast inclusive and
    // leaves out a row whose centre is exactly ymax.
    long long yLast = std::min<long long>(box.bottom(), (long long)std::ceil(std::min(ymax, 4e18) - 0.5) - 1);
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> xs;
    size_t next = 0;
    for (long long y = yFirst; y <= yLast; ++y) {
        double yc = (double)y + 0.5;
        while (next < edges.size() && edges[next].ylo <= yc) {
            active.push_back(&edges[next]);
            ++next;
        }
        // An edge ending exactly on the row centre goes, while one starting there was just added.
        // Sides 0 to 2.5 and 2.5 to 5 therefore count once at 2.5, not twice.
        active.erase(std::remove_if(active.begin(), active.end(), [yc](const Edge* e) { return e->yhi <= yc; }),
                     active.end());
        xs.clear();
        for (const Edge* e : active)
            if (e->ylo <= yc)
                xs.push_back({e->x0 + (yc - e->y0) * e->slope, e->dir});
        if (xs.size() < 2)
            continue;
        std::sort(xs.begin(), xs.end());
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            // Two laps around a square cross as left, left, right, right: the winding sum is 2 in
            // between, the parity 0.
            wind = winding ? wind + xs[i].second : wind ^ 1;
            if (wind == 0)
                continue;
            // Pixel x is in when its centre x + 0.5 lies in [xa, xb).
            double xa = std::max(xs[i].first, (double)box.left() - 1.0);
            // Limiting the doubles first keeps far-off crossings within the cast; the exact cut to
            // the box follows on the integers.
            double xb = std::min(xs[i + 1].first, (double)box.right() + 2.0);
            if (xb <= xa)
                continue;
            long long p0 = (long long)std::ceil(xa - 0.5);
            long long p1 = (long long)std::ceil(xb - 0.5);
            p0 = std::max<long long>(p0, box.left());
            p1 = std::min<long long>(p1, (long long)box.right() + 1);
            if (p0 < p1)
                out.push_back({(int)y, (int)p0, (int)p1});
        }
    }
    NormalizeSpans(out);
    return out;
}

QRegion RegionFromSpans(const SpanList& spans) {
    // Rows with the same spans are merged into bands, as a region keeps them.
    std::vector<QRect> rects;
    size_t i = 0;
    size_t bandStart = 0, bandCount = 0; // rects of the current band
    int bandRow = 0;
    while (i < spans.size()) {
        int y = spans[i].y;
        size_t j = i;
        while (j < spans.size() && spans[j].y == y)
            ++j;
        // A skipped row ends the band even if the spans match.
        bool same = bandCount == j - i && bandRow + 1 == y;
        if (same) {
            for (size_t k = 0; k < bandCount; ++k) {
                const QRect& r = rects[bandStart + k];
                if (r.left() != spans[i + k].x0 || r.right() + 1 != spans[i + k].x1) {
                    same = false;
                    break;
                }
            }
        }
        if (same) {
            for (size_t k = 0; k < bandCount; ++k)
                rects[bandStart + k].setBottom(y);
        } else {
            bandStart = rects.size();
            bandCount = j - i;
            for (size_t k = i; k < j; ++k)
                rects.push_back(QRect(QPoint(spans[k].x0, y), QPoint(spans[k].x1 - 1, y)));
        }
        bandRow = y;
        i = j;
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), (int)rects.size());
    return region;
}

QRegion RegionFromPolygons(const std::vector<std::vector<QPointF>>& polygons, bool winding) {
    double l = HUGE_VAL, t = HUGE_VAL, r = -HUGE_VAL, b = -HUGE_VAL;
    for (const auto& poly : polygons)
        for (const QPointF& p : poly) {
            l = std::min(l, p.x());
            t = std::min(t, p.y());
            r = std::max(r, p.x());
            b = std::max(b, p.y());
        }
    // With no points the bounds stay infinite and the wrong way round, so this test gives an empty
    // region.
    if (!(l <= r && t <= b))
        return QRegion();
    // Regions keep pixel rows: coordinates are limited so that no polygon makes a billion of them.
    const double lim = (double)(1 << 25);
    auto c = [lim](double v) { return (int)std::clamp(v, -lim, lim); };
    QRect box(QPoint(c(std::floor(l) - 1), c(std::floor(t) - 1)), QPoint(c(std::ceil(r) + 1), c(std::ceil(b) + 1)));
    return RegionFromSpans(FillPolygons(polygons, winding, box));
}

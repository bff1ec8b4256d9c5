/*
 * Answers where a point lies relative to a closed polygon and which edges a segment crosses,
 * without walking every edge. The constructor copies the contour and files each edge under all the
 * equal height bands it touches, so a query reads only the bands of its own heights. If the bands
 * would be useless or too full, indexed_ is not set and queries go to the plain functions over the
 * whole polygon. Segment queries share scratch members, so a list of found edges holds only until
 * the next one.
 */
#include "contour_index.h"

#include <algorithm>
#include <cmath>

#include "common/fillgeom.h"
#include "common/stitchgeom.h"

namespace plorwin {

namespace {
// Beyond the tolerance of the on-edge and crossing tests.
constexpr double kMargin = 1e-5;
// An edge leaning this far from upright may take a point above or below its ends as lying on it:
// its own margin covers that.
double EdgeMargin(const dPOINT& a, const dPOINT& b) {
    const double dx = std::fabs(b.x - a.x);
    // The margin grows as the edge nears upright: a dx of 0.001 adds 2000 times kFillEps. An
    // exactly upright edge gets just kMargin.
    return dx > 0 ? kMargin + 2 * kFillEps / dx : kMargin;
}
}  // namespace

CONTOUR_INDEX::CONTOUR_INDEX(const LINKLIST& contour, bool skipCuts) {
    for (LINKNODE* n = contour.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        if (skipCuts && p.Kind == 6) continue;
        poly_.emplace_back(p.x, p.y);
    }
    if (poly_.empty()) return;
    poly_.push_back(poly_.front());
    n_ = (int)poly_.size() - 1;
    if (n_ <= 0) return;
    double lo = poly_[0].y, hi = lo;
    for (const dPOINT& p : poly_) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    const int buckets = n_;
    y0_ = lo;
    step_ = (hi - lo) / buckets;
    // A contour without height, such as a single point or a level line, stays unindexed.
    if (!(step_ > 0) || !std::isfinite(step_)) return;
    std::vector<int> first((size_t)n_), last((size_t)n_);
    // Bucket reads the band count from the size of start_, so this comes before the first call to
    // it.
    start_.assign((size_t)buckets + 1, 0);
    size_t filed = 0;
    for (int i = 0; i < n_; ++i) {
        const dPOINT& a = poly_[(size_t)i];
        const dPOINT& b = poly_[(size_t)i + 1];
        const double m = EdgeMargin(a, b);
        first[(size_t)i] = Bucket(std::min(a.y, b.y) - m);
        last[(size_t)i] = Bucket(std::max(a.y, b.y) + m);
        filed += (size_t)(last[(size_t)i] - first[(size_t)i] + 1);
        // Long edges over many heights: the plain walk is as good.
        if (filed > 16 * (size_t)n_ + 1024) return;
        // Counts go one slot up, so that the running sum turns start_[k] into the first entry of
        // band k and start_[k + 1] into its end.
        for (int k = first[(size_t)i]; k <= last[(size_t)i]; ++k) ++start_[(size_t)k + 1];
    }
    for (size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
    edges_.resize(filed);
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    // Edges are filed in rising order, which leaves every band sorted.
    for (int i = 0; i < n_; ++i)
        for (int k = first[(size_t)i]; k <= last[(size_t)i]; ++k) edges_[(size_t)fill[(size_t)k]++] = i;
    seen_.assign((size_t)n_, 0);
    indexed_ = true;
}

int CONTOUR_INDEX::Bucket(double y) const {
    const double b = std::floor((y - y0_) / step_);
    const int count = (int)start_.size() - 1;
    // Heights outside the contour go to the first or last band. The comparison is made in double,
    // before a huge value could overflow the int.
    return b < 0 ? 0 : b >= (double)count ? count - 1 : (int)b;
}

const std::vector<int>& CONTOUR_INDEX::EdgesBetween(double lo, double hi) const {
    found_.clear();
    const int a = Bucket(lo), b = Bucket(hi);
    if (a == b) {
        // One bucket holds each edge once, already in edge order.
        found_.assign(edges_.begin() + start_[(size_t)a], edges_.begin() + start_[(size_t)a + 1]);
        return found_;
    }
    // A new stamp marks all edges unseen without clearing seen_. When the counter wraps to 0, old
    // stamps could match again, so they are wiped.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        stamp_ = 1;
    }
    for (int k = a; k <= b; ++k)
        for (int j = start_[(size_t)k]; j < start_[(size_t)k + 1]; ++j) {
            const int e = edges_[(size_t)j];
            if (seen_[(size_t)e] == stamp_) continue;
            seen_[(size_t)e] = stamp_;
            found_.push_back(e);
        }
    std::sort(found_.begin(), found_.end());
    return found_;
}

int CONTOUR_INDEX::Position(double x, double y) const {
    if (n_ <= 0) return -1;
    if (!indexed_ || !std::isfinite(y)) return g_GetPointPolygonPosition(x, y, n_, poly_.data());
    const int b = Bucket(y);
    const int from = start_[(size_t)b], to = start_[(size_t)b + 1];
    // The border test covers the whole band before any parity is counted, so a point on an edge
    // gives 0, never inside or outside.
    for (int j = from; j < to; ++j) {
        const int i = edges_[(size_t)j];
        const dPOINT& p = poly_[(size_t)i];
        const dPOINT& q = poly_[(size_t)i + 1];
        if (g_IsPointOnSegmentD(x, y, p.x, p.y, q.x, q.y)) return 0;
    }
    bool inside = false;
    for (int j = from; j < to; ++j) {
        const int i = edges_[(size_t)j];
        const dPOINT& pj = poly_[(size_t)i + 1];
        const dPOINT& pk = poly_[(size_t)i];
        // The half-open test counts a vertex at height y for one of two edges passing through it
        // and skips level edges, so the division never meets zero.
        if ((y < pj.y) != (y < pk.y) && x < (pk.x - pj.x) * (y - pj.y) / (pk.y - pj.y) + pj.x) inside = !inside;
    }
    return inside ? 1 : -1;
}

int CONTOUR_INDEX::SegmentCrossings(const dPOINT& p, const dPOINT& q, dPOINT* cross, int* edges, int& count) const {
    if (n_ <= 0) return 0;
    if (!indexed_ || !std::isfinite(p.y) || !std::isfinite(q.y))
        return g_GetSegPolygonCrossings(n_, const_cast<dPOINT*>(poly_.data()), cross, edges, count, p, q);
    int found = 0;
    for (int i : EdgesBetween(std::min(p.y, q.y), std::max(p.y, q.y))) {
        const dPOINT& a = poly_[(size_t)i];
        const dPOINT& b = poly_[(size_t)i + 1];
        double ox, oy;
        if (!g_GetCrossPtOfTwoSegD(p.x, p.y, q.x, q.y, a.x, a.y, b.x, b.y, ox, oy)) continue;
        // Crossings are stored from the caller's count onward, in edge order rather than along the
        // segment. Either array may be null.
        if (cross) cross[count] = dPOINT(ox, oy);
        if (edges) edges[count] = i;
        ++count;
        found = 1;
    }
    return found;
}

}  // namespace plorwin

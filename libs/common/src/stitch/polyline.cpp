/*
 * Resamples, divides, flattens, splits and measures point lists that mix straight corners with
 * cubic curves, where nType 3 marks a control point between on-curve nodes. Several functions copy
 * the incoming list into a vector for index access, work there and append to the output, so what
 * the output already held stays. The range, contour and conversion functions empty their output
 * first instead. Mixed lists are cut into pieces that share their end nodes: cubics are
 * subdivided, straight pieces are walked by arc length. No state is kept between calls.
 */
#include <cmath>
#include <vector>

#include "common/stitchgeom.h"
#include "common/stitchpoly.h"

namespace {

// Serves as the smallest usable step, as the slack when counting pieces and as the distance within
// which two points count as one.
constexpr double kEps = 1e-6;
constexpr double kMaxCount = 1e8;  // more points than any list here can hold

// NaN fails the comparison and infinity fails isfinite, so callers can divide by an accepted step.
bool UsableStep(double step) { return step > kEps && std::isfinite(step); }

double Len(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::vector<dPOINT> ToVector(const CList<dPOINT>& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

// A count computed in double, refused before it becomes an int when no list could hold it.
long long CheckedCount(double n) {
    // The negated test also catches NaN, which would pass a plain n < 0.0 check and then be cast.
    if (!(n >= 0.0)) return 0;
    if (n > kMaxCount) AfxThrowMemoryException();
    return (long long)n;
}

// Places targets[0..] (increasing arc lengths) on the polyline pts; returns the points.
template <class Emit>
void WalkArcLengths(const std::vector<dPOINT>& pts, long long count, double first, double piece, Emit emit) {
    // Target k lies at first + k * piece, and cum is the length before segment i. Segments of 3
    // and 4 with first = piece = 3.5 show the path: 3.5 is beyond 3, so the walk moves on with cum
    // = 3 and places the point 0.5 into the second segment. One segment may take several targets.
    long long k = 0;
    double cum = 0.0;
    for (size_t i = 0; i + 1 < pts.size() && k < count; ++i) {
        double len = Len(pts[i], pts[i + 1]);
        bool lastSegment = i + 2 == pts.size();
        while (k < count) {
            // Computed from k rather than added up, so rounding errors don't pile up over long
            // lists.
            double target = first + (double)k * piece;
            // Rounding may leave the last targets a hair beyond the end: they go on the last segment.
            if (target > cum + len && !lastSegment) break;
            dPOINT p;
            g_GetPointToward(pts[i], pts[i + 1], target - cum, p);
            emit(k, p);
            ++k;
        }
        cum += len;
    }
}

}  // namespace

// ---- resampling and dividing ------------------------------------------------------------------

void g_ResamplePolylineByStep(const CList<dPOINT>& in, CList<dPOINT>& out, double step) {
    if (in.IsEmpty()) return;
    std::vector<dPOINT> pts = ToVector(in);
    CList<dPOINT> result;
    // The start gets type 100 in place of its own. When pieces are joined, g_ResampleCurvePolyline
    // drops this head from the later ones.
    result.AddTail(dPOINT(pts[0].x, pts[0].y, 100, 0));
    if (!UsableStep(step)) {
        if (pts.size() > 1) result.AddTail(pts.back());
        out.AddTail(&result);
        return;
    }
    double L = 0.0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) L += Len(pts[i], pts[i + 1]);
    // With no length to divide, or one that overflowed, only the start point is appended.
    if (L == 0.0 || !std::isfinite(L)) {
        out.AddTail(&result);
        return;
    }
    double q = L / step;
    double n = std::trunc(q);
    // Rounds the piece count up, so the spacing shrinks to fit rather than leaving a short rest: L
    // = 10 and step = 3 give q = 3.33, n = 4 and pieces of 2.5. An excess within kEps is taken as
    // rounding and adds no piece.
    if (q - n > kEps) n += 1.0;
    // A length tiny against the step leaves n at 0, which would make the division below fail.
    if (n < 1.0) n = 1.0;
    long long count = CheckedCount(n);
    double piece = L / (double)count;
    dPOINT last = result.GetTail();
    WalkArcLengths(pts, count, piece, piece, [&](long long, const dPOINT& p) {
        last = dPOINT(p.x, p.y);
        result.AddTail(last);
    });
    // The last target should fall on the end point; if it landed elsewhere, the true end is added
    // so that the line keeps its extent.
    if (Len(last, pts.back()) > kEps) result.AddTail(pts.back());
    out.AddTail(&result);
}

void g_ResampleCurvePolyline(const CList<dPOINT>& in, CList<dPOINT>& out, double step, double limit,
                             double tolerance) {
    std::vector<dPOINT> pts = ToVector(in);
    CList<dPOINT> result;
    auto append = [&](CList<dPOINT>& work) {
        // A piece starts on the node where the one before ended, so its head would be a duplicate.
        if (!result.IsEmpty() && !work.IsEmpty()) work.RemoveHead();
        result.AddTail(&work);
    };
    size_t i = 0;
    while (i + 1 < pts.size()) {
        CList<dPOINT> piece, work;
        BYTE kind = pts[i].nType;
        // A node of type 1 or 2 opens a cubic if three more points follow; otherwise the piece is
        // a straight line to the next point. The index moves by 3 or 1, onto the shared end node.
        // A list of fewer than two points yields nothing.
        if ((kind == 1 || kind == 2) && i + 3 < pts.size()) {
            for (size_t k = 0; k < 4; ++k) piece.AddTail(pts[i + k]);
            g_ResampleCubicByStep(piece, work, step, limit, tolerance);
            i += 3;
        } else {
            piece.AddTail(pts[i]);
            piece.AddTail(pts[i + 1]);
            g_ResamplePolylineByStep(piece, work, step);
            i += 1;
        }
        append(work);
    }
    out.AddTail(&result);
}

namespace {

// The 22-point flattening of one cubic and its length.
double FlatLength(const dPOINT* c) {
    CList<dPOINT> flat;
    g_FlattenCubicBezier(c[0], c[1], c[2], c[3], flat);
    double L = 0.0;
    POSITION pos = flat.GetHeadPosition();
    dPOINT prev = flat.GetNext(pos);
    while (pos) {
        const dPOINT& p = flat.GetNext(pos);
        L += Len(prev, p);
        prev = p;
    }
    return L;
}

// The curve point at t = 0.5, from the Bernstein weights 1, 3, 3, 1 over 8: y values 0, 4, 4, 0
// give 3.
dPOINT CubicMid(const dPOINT* c) {
    return dPOINT((c[0].x + 3 * c[1].x + 3 * c[2].x + c[3].x) / 8.0, (c[0].y + 3 * c[1].y + 3 * c[2].y + c[3].y) / 8.0);
}

}  // namespace

// Subdivides the chain inside pts until each measurable cubic is no longer than step and passes
// the bend test, then outputs the nodes alone. Nodes sit at every third index; a split swaps two
// control points for five points, so this layout holds.
void g_ResampleCubicByStep(const CList<dPOINT>& chain, CList<dPOINT>& out, double step, double limit,
                           double tolerance) {
    std::vector<dPOINT> pts = ToVector(chain);
    if (pts.empty()) return;
    if (!UsableStep(step)) {
        out.AddTail(pts.front());
        if (pts.size() > 1) out.AddTail(pts.back());
        return;
    }
    // The bend test applies to lengths from m up to step, so it matters only when limit is at most
    // half of step. Step 10 and limit 2 test pieces from 4 to 10; with limit 6, m is 12 and no
    // piece gets there.
    const double m = 2.0 * std::fmin(step, limit);
    // Pieces only change themselves, so a piece is worked on until it is stable and the walk then
    // moves on: the same result as starting again at the head after every change.
    size_t i = 0;
    while (i + 3 < pts.size()) {
        if (pts.size() > (size_t)kMaxCount) AfxThrowMemoryException();
        const dPOINT* c = &pts[i];
        double L = FlatLength(c);
        // An infinite length would exceed step after every split and the loop would not end, so
        // such a piece is passed over.
        if (!std::isfinite(L)) {
            i += 3;
            continue;
        }
        if (L > step) {
            CList<dPOINT> piece;
            piece.AddTail(c[0]);
            POSITION head = piece.GetHeadPosition();
            g_FlattenCubicToList(c, piece, head);
            std::vector<dPOINT> inner = ToVector(piece);  // P0 and the five new points
            // The new points are already copied into inner, because c points into pts and is
            // invalid after this erase. The continue fetches it afresh and measures the first new
            // piece.
            pts.erase(pts.begin() + (long)i + 1, pts.begin() + (long)i + 3);
            pts.insert(pts.begin() + (long)i + 1, inner.begin() + 1, inner.end());
            continue;
        }
        // Compares the middle of the chord with the middle of the curve: a piece that bows by more
        // than tolerance is halved even though it is short enough.
        if (L >= m && Len(dPOINT((c[0].x + c[3].x) / 2, (c[0].y + c[3].y) / 2), CubicMid(c)) > tolerance) {
            dPOINT half[7];
            g_SplitCubicHalf(c[0], c[1], c[2], c[3], half);
            dPOINT inner[5] = {half[1], half[2], half[3], half[4], half[5]};
            // g_SplitCubicHalf hands over its midpoints with nType 0 and bSelect 3, so both fields
            // are set again here; the middle one becomes a type 2 node.
            for (dPOINT& p : inner) p.bSelect = 0;
            inner[0].nType = inner[1].nType = inner[3].nType = inner[4].nType = 3;
            inner[2].nType = 2;
            pts.erase(pts.begin() + (long)i + 1, pts.begin() + (long)i + 3);
            pts.insert(pts.begin() + (long)i + 1, inner, inner + 5);
            continue;
        }
        i += 3;
    }
    // The on-curve nodes: every third point from the head, and the end.
    CList<dPOINT> result;
    for (size_t k = 0; k < pts.size(); k += 3) result.AddTail(pts[k]);
    // If the chain isn't 3k + 1 points long, the loop misses the tail: of 5 points it takes 0 and
    // 3, and point 4 is added here.
    if ((pts.size() - 1) % 3 != 0) result.AddTail(pts.back());
    out.AddTail(&result);
}

// Appends exactly count points spaced L / (count - 1) apart, the first one at arc length first; a
// count below 2 gives just the end point. Length 12, count 4 and first 1 aim at 1, 5, 9 and 13.
// The last is beyond the end, so the end node at 12 takes its place.
void g_DividePolylineIntoCount(const CList<dPOINT>& polyline, int count, CList<dPOINT>& out, double first) {
    if (polyline.IsEmpty()) return;
    std::vector<dPOINT> all = ToVector(polyline);
    if (count < 2) {
        out.AddTail(dPOINT(all.back().x, all.back().y));
        return;
    }
    std::vector<dPOINT> pts;  // the on-curve nodes
    for (const dPOINT& p : all)
        if (p.nType != 3) pts.push_back(p);
    if (pts.empty()) pts.push_back(all.front());
    double L = 0.0;
    // This measure skips type 3 points just as pts does, so L matches the line that is walked.
    g_GetChordLength(polyline, L);
    double piece = L / (double)(count - 1);
    std::vector<dPOINT> placed;
    if (piece > 0.0 && std::isfinite(piece) && pts.size() > 1) {
        WalkArcLengths(pts, count, first, piece, [&](long long k, const dPOINT& p) {
            double target = first + (double)k * piece;
            // WalkArcLengths puts overlong targets on the last segment, so they have to be refused
            // here.
            if (target > L + kEps) return;  // beyond the end: only the padding below
            placed.push_back(dPOINT(p.x, p.y, 0, k == 0 ? 0 : 1));
        });
        if (!placed.empty() && Len(placed.back(), pts.back()) > 1.0)
            placed.push_back(dPOINT(pts.back().x, pts.back().y, 0, 1));
    }
    if (placed.empty()) placed.push_back(dPOINT(pts.front().x, pts.front().y));
    while ((int)placed.size() < count) placed.push_back(placed.back());
    // Cuts the surplus when the end node was added on top of count placed points.
    placed.resize((size_t)count);
    for (const dPOINT& p : placed) out.AddTail(p);
}

void g_DivideSegmentEvenly(const dPOINT& a, const dPOINT& b, double step, CList<dPOINT>& out) {
    out.AddTail(a);
    if (UsableStep(step)) {
        double len = Len(a, b);
        // Adding 0.5, truncating and testing the remainder amounts to rounding up: a ratio of 2.25
        // gives 2.75, then 2, then 3, while exactly 2 stays 2. Pieces are therefore not longer
        // than step, and a segment within one step gets no inner points.
        double sum = len / step + 0.5;
        double n = std::trunc(sum);
        if (sum - n > 0.5) n += 1.0;
        long long count = CheckedCount(n);
        for (long long k = 1; k < count; ++k) {
            double t = (double)k / (double)count;
            out.AddTail(dPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
        }
    }
    out.AddTail(b);
}

void g_DivideSegmentIntoCount(const dPOINT& a, const dPOINT& b, int count, CList<dPOINT>& out) {
    if (count <= 0) return;
    // Handled apart because the spacing below divides by count - 1. From 2 upwards both ends are
    // included: 5 points lie at t = 0, 0.25, 0.5, 0.75 and 1.
    if (count == 1) {
        out.AddTail(dPOINT((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
        return;
    }
    for (int k = 0; k < count; ++k) {
        double t = (double)k / (double)(count - 1);
        out.AddTail(dPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
    }
}

// ---- lengths ----------------------------------------------------------------------------------

double g_GetCurvePolylineLength(const CList<dPOINT>& polyline, BOOL flatten) {
    CList<dPOINT> flat;
    const CList<dPOINT>* list = &polyline;
    // Without flattening, control points count as vertices and the length follows the control
    // polygon instead of the curve.
    if (flatten) {
        g_FlattenCurveDPointList(polyline, 0, flat);
        list = &flat;
    }
    double L = 0.0;
    POSITION pos = list->GetHeadPosition();
    if (!pos) return 0.0;
    dPOINT prev = list->GetNext(pos);
    while (pos) {
        const dPOINT& p = list->GetNext(pos);
        L += Len(prev, p);
        prev = p;
    }
    return L;
}

// Measures straight from node to node, leaving out control points, so a curve counts as its chord.
// The sum is both stored in length and returned.
double g_GetChordLength(const CList<dPOINT>& polyline, double& length) {
    length = 0.0;
    bool have = false;
    dPOINT prev;
    for (POSITION pos = polyline.GetHeadPosition(); pos;) {
        const dPOINT& p = polyline.GetNext(pos);
        if (p.nType == 3) continue;
        if (have) length += Len(prev, p);
        prev = p;
        have = true;
    }
    return length;
}

// ---- cubic pieces -----------------------------------------------------------------------------

bool g_IsCubicFlat(const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3, double tolerance) {
    // This tests size rather than straightness: a long straight cubic fails because its ends are
    // farther apart than the tolerance.
    return Len(p0, c1) <= tolerance && Len(c2, p3) <= tolerance && Len(p0, p3) <= tolerance;
}

// Splits by repeated midpoints. out[0..3] and out[3..6] are the two halves and share out[3]; x
// values 0, 4, 8, 12 give 0, 2, 4, 6, 8, 10, 12.
void g_SplitCubicHalf(const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3, dPOINT out[7]) {
    auto mid = [](const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0, 3); };
    dPOINT ab = mid(p0, c1), bc = mid(c1, c2), cd = mid(c2, p3);
    dPOINT abc = mid(ab, bc), bcd = mid(bc, cd);
    out[0] = p0;
    out[1] = ab;
    out[2] = abc;
    out[3] = mid(abc, bcd);
    out[4] = bcd;
    out[5] = cd;
    out[6] = p3;
}

namespace {

// Halving stops at this depth whatever the tolerance: 65536 pieces per cubic at most.
constexpr int kMaxHalvingDepth = 16;

void FlattenByTolerance(const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3, double tol,
                        int depth, CList<dPOINT>& out) {
    if (depth >= kMaxHalvingDepth || g_IsCubicFlat(p0, c1, c2, p3, tol)) {
        // The start is written only into an empty list; otherwise the tail of out is expected to
        // be this piece's start already. The first half must therefore be flattened before the
        // second.
        if (out.IsEmpty()) out.AddTail(dPOINT(p0.x, p0.y, 0, p0.bSelect));
        out.AddTail(dPOINT(p3.x, p3.y, 0, p3.bSelect));
        return;
    }
    dPOINT h[7];
    g_SplitCubicHalf(p0, c1, c2, p3, h);
    FlattenByTolerance(h[0], h[1], h[2], h[3], tol, depth + 1, out);
    FlattenByTolerance(h[3], h[4], h[5], h[6], tol, depth + 1, out);
}

}  // namespace

void g_FlattenCubicChainByTolerance(const CList<dPOINT>& chain, CList<dPOINT>& out, double tolerance) {
    std::vector<dPOINT> pts = ToVector(chain);
    for (size_t i = 0; i + 3 < pts.size(); i += 3)
        FlattenByTolerance(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], tolerance, 0, out);
}

void g_FlattenCurvesByTolerance(const CList<dPOINT>& in, CList<dPOINT>& out) {
    std::vector<dPOINT> pts = ToVector(in);
    size_t i = 0;
    while (i < pts.size()) {
        const dPOINT& p = pts[i];
        if (p.nType == 0 || i + 3 >= pts.size()) {
            // A corner, or the points of a cubic that the list cuts short, copied as corners.
            out.AddTail(dPOINT(p.x, p.y, 0, p.bSelect));
            ++i;
            continue;
        }
        // The piece's start node stays, even after a corner.
        if (out.IsEmpty() || Len(out.GetTail(), p) > kEps) out.AddTail(dPOINT(p.x, p.y, 0, p.bSelect));
        CList<dPOINT> piece;
        for (size_t k = 0; k < 4; ++k) piece.AddTail(pts[i + k]);
        g_FlattenCubicChainByTolerance(piece, out, 4.0);
        i += 3;
        // An end node of another type is not skipped, since the next cubic may start there; the
        // distance check above then keeps it from being written twice.
        if (pts[i].nType == 0) ++i;  // the end node is in already
    }
}

void g_FlattenCubic20(const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3, CList<dPOINT>& list) {
    CList<dPOINT> flat;
    g_FlattenCubicBezier(p0, c1, c2, p3, flat);
    POSITION pos = flat.GetHeadPosition();
    flat.GetNext(pos);  // P0
    for (int i = 1; i <= 20; ++i) {
        dPOINT p = flat.GetNext(pos);
        // The tenth point carries bSelect 4, which g_DPointListToStitches turns into an attribute
        // code.
        list.AddTail(dPOINT(p.x, p.y, 0, i == 10 ? 4 : 0));
    }
    list.AddTail(dPOINT(p3.x, p3.y));
    // P0 goes to the head of the whole list, so the points come out in curve order only if list
    // was empty on entry.
    list.AddHead(dPOINT(p0.x, p0.y));
}

// Splits the cubic near its farthest point from the chord and inserts the five new inner points
// after pos, which should be the position of the piece's start.
void g_FlattenCubicToList(const dPOINT piece[4], CList<dPOINT>& list, POSITION pos) {
    CList<dPOINT> flat;
    g_FlattenCubicBezier(piece[0], piece[1], piece[2], piece[3], flat);
    std::vector<dPOINT> f = ToVector(flat);
    const dPOINT& a = piece[0];
    const dPOINT& b = piece[3];
    double chord = Len(a, b);
    size_t far = 0;
    double best = -1.0;
    for (size_t k = 0; k < f.size(); ++k) {
        // Below a chord of 1 the division would be unstable or by zero, so the distance to the end
        // point is used instead.
        double d = chord < 1.0 ? Len(f[k], b)
                               : std::fabs((b.x - a.x) * (f[k].y - a.y) - (b.y - a.y) * (f[k].x - a.x)) / chord;
        if (d > best) {
            best = d;
            far = k;
        }
    }
    double upTo = 0.0, whole = 0.0;
    for (size_t k = 0; k + 1 < f.size(); ++k) {
        double l = Len(f[k], f[k + 1]);
        whole += l;
        if (k < far) upTo += l;
    }
    // The share of the flattened length before the farthest sample serves as the curve parameter:
    // 30 of 100 gives 0.3. It is an estimate, as length and parameter don't run evenly.
    double t = whole > 0.0 ? upTo / whole : 0.0;
    double p0[2] = {piece[0].x, piece[0].y}, c1[2] = {piece[1].x, piece[1].y};
    double c2[2] = {piece[2].x, piece[2].y}, p3[2] = {piece[3].x, piece[3].y};
    double s[14];
    // A split at an end would change nothing and never finish the caller's subdivision: such a
    // piece is split in the middle instead.
    if (!g_SplitCubicAt(p0, c1, c2, p3, t, s)) g_SplitCubicAt(p0, c1, c2, p3, 0.5, s);
    const BYTE kinds[5] = {3, 3, 2, 3, 3};
    POSITION at = pos;
    // s holds seven x, y pairs. Reading starts at s[2] and stops at s[11], leaving out both ends,
    // which the caller already has. Moving at along keeps the order.
    for (int k = 0; k < 5; ++k) at = list.InsertAfter(at, dPOINT(s[2 + 2 * k], s[3 + 2 * k], kinds[k], 0));
}

// ---- ranges, contours, crossings --------------------------------------------------------------

void g_CollectIndexRanges(const CList<GROUP_INDEX>& entries, const CList<dPOINT>& points, CList<dPOINT>& out) {
    // Cleared before points is read, so the two must be different lists.
    out.RemoveAll();
    std::vector<dPOINT> pts = ToVector(points);
    const long long n = (long long)pts.size();
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const GROUP_INDEX& e = entries.GetNext(pos);
        if (e.First < 0 || e.Last < e.First || e.Last >= n) continue;
        for (int i = e.First; i < e.Last; ++i) out.AddTail(dPOINT(pts[i].x, pts[i].y, pts[i].nType, 0));
        const dPOINT& last = pts[e.Last];
        const dPOINT& first = pts[e.First];
        // Last is inclusive, and bSelect 255 marks the end of a range. First 2 and Last 4 give
        // points 2, 3, 4; Kind 1 closes the loop as 2, 3, 4, 2, with the mark on the repeated
        // point.
        if (e.Kind == 1) {
            out.AddTail(dPOINT(last.x, last.y, last.nType, 0));
            out.AddTail(dPOINT(first.x, first.y, first.nType, 255));
        } else {
            out.AddTail(dPOINT(last.x, last.y, last.nType, 255));
        }
    }
}

void g_CopyContours(const CList<GROUP_INFO>& contours, const CList<dPOINT>& points, CList<dPOINT>& outPoints,
                    CList<GROUP_INFO>& outContours) {
    outPoints.RemoveAll();
    outContours.RemoveAll();
    for (POSITION cpos = contours.GetHeadPosition(); cpos;) {
        const GROUP_INFO& g = contours.GetNext(cpos);
        POSITION first = nullptr, last = nullptr;
        bool reached = false;
        for (POSITION p = g.First; p;) {
            POSITION here = p;
            const dPOINT& pt = points.GetNext(p);
            last = outPoints.AddTail(pt);
            if (!first) first = last;
            // Compared through here because GetNext has already moved p on. The copied contour
            // needs positions in outPoints, as those of the source belong to another list.
            if (here == g.Last) {
                reached = true;
                break;
            }
        }
        if (reached) {
            GROUP_INFO copy;
            copy.First = first;
            copy.Last = last;
            outContours.AddTail(copy);
        }
    }
}

bool g_GetSegmentCrossing(const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d, dPOINT& out) {
    if (!g_SegmentsIntersect(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y)) return false;
    double ax = b.x - a.x, ay = b.y - a.y, bx = d.x - c.x, by = d.y - c.y;
    double den = ax * by - ay * bx;
    // Parallel segments have no single crossing, so they return false even when they overlap.
    if (den == 0.0) return false;
    // Position along a to b: from (0,0) to (4,0), crossed by (1,-1) to (1,1), den is 8 and t is
    // 0.25, so x is 1. Only x and y of out are written.
    double t = ((c.x - a.x) * by - (c.y - a.y) * bx) / den;
    out.x = a.x + t * ax;
    out.y = a.y + t * ay;
    return true;
}

bool g_IntersectSegmentsXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y) {
    return g_GetCrossPtOfTwoSegD(x1, y1, x2, y2, x3, y3, x4, y4, x, y) == 1;
}

// ---- conversions ------------------------------------------------------------------------------

void g_CTPointListToDPointList(const CList<CTPoint, CTPoint>& in, CList<dPOINT>& out) {
    out.RemoveAll();
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        const CTPoint& p = in.GetNext(pos);
        BYTE kind = p.nType;
        if (pos) {
            // GetNext has moved pos on, so this is the following point. A 0 before a control point
            // becomes 1, as the resampler opens cubics only at 1 or 2, and a 2 with no curve after
            // it becomes a corner. Types 0, 3, 3, 0 turn into 1, 3, 3, 0.
            BYTE next = in.GetAt(pos).nType;
            if (kind == 0 && next == 3) kind = 1;
            else if (kind == 2 && (next == 0 || next == 2)) kind = 0;
        }
        out.AddTail(dPOINT(p.x / 100.0, p.y / 100.0, kind, p.bSelect));
    }
}

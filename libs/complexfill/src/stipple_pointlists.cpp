// Bezier smoothing of stipple paths and the point-list operations of the point sources.
#include <cmath>
#include <limits>
#include <unordered_map>

#include "afx.h"
#include "stipple.h"

namespace plorwin::stipple {

namespace {
// Smooths and resamples stipple paths and filters point lists. For resampling, a path is split at
// sharp corners, each piece becomes cubic Bezier controls, these are flattened into the settings'
// smoothPoints, and points are picked from there by arc length. That list is shared state: making
// the controls clears it and flattening appends to it, so the two must run in this order.
// Thinning, duplicate removal and the check for known squares look up neighbours in hashed cells
// and fall back to plain comparison for coordinates the cells cannot hold.
double Length(const STIPPLE_POINT& a, const STIPPLE_POINT& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

STIPPLE_POINT Mid(const STIPPLE_POINT& a, const STIPPLE_POINT& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, 1, 0}; }

// Moves base by a fraction of the vector between two other points, so the result need not lie on
// the line through them.
STIPPLE_POINT Along(const STIPPLE_POINT& base, const STIPPLE_POINT& from, const STIPPLE_POINT& to, double f) {
    return {base.x + (to.x - from.x) * f, base.y + (to.y - from.y) * f, 1, 0};
}

// Points bucketed by square cells of a given size, for "is any point within d" questions whose
// d does not exceed the cell size. Coordinates too large for a cell number make it refuse.
class POINT_BUCKETS {
public:
    explicit POINT_BUCKETS(double cell) : m_cell(cell) {}
    // Must hold before Add or ForNear is called for a point: converting NaN, infinity or a huge
    // quotient to a cell number would be undefined.
    bool Usable(const STIPPLE_POINT& p) const {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x / m_cell) < 1e15 &&
               std::fabs(p.y / m_cell) < 1e15;
    }
    void Add(const STIPPLE_POINT& p, int index) { m_cells[Key(Cell(p.x), Cell(p.y))].push_back(index); }
    // Two points no further apart than a cell's side lie in the same or adjoining cells, so nine
    // cells are enough. The callback also gets points that are further away and has to measure for
    // itself.
    template <class F>
    void ForNear(const STIPPLE_POINT& p, F&& f) const {
        const std::int64_t cx = Cell(p.x), cy = Cell(p.y);
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                auto it = m_cells.find(Key(cx + dx, cy + dy));
                if (it == m_cells.end()) continue;
                for (int i : it->second) f(i);
            }
    }

private:
    std::int64_t Cell(double v) const { return static_cast<std::int64_t>(std::floor(v / m_cell)); }
    // Different cells may share a key. That only mixes their buckets, as the callers compare the
    // actual coordinates.
    static std::int64_t Key(std::int64_t cx, std::int64_t cy) { return cx * 0x1F1F1F1F1LL ^ cy; }
    double m_cell;
    std::unordered_map<std::int64_t, std::vector<int>> m_cells;
};

// The index of the recorded squares by corner 0, kept in step with the settings' list: it
// follows appends and starts again when the list shrinks or the settings were remade.
struct SQUARE_INDEX {
    const STIPPLE_SETTINGS* owner = nullptr;
    // The address of the list's storage at the last call. An append that moves the storage
    // therefore also causes a rebuild.
    const STIPPLE_SQUARE* data = nullptr;
    // How many squares from the front of the list have been looked at, including those that only
    // set odd.
    std::size_t indexed = 0;
    bool odd = false;  // some square lies too far out for a cell number
    // The lookup finds an equal square only while g_SameSquareCorners accepts first corners at
    // most this far apart, so the two belong together.
    POINT_BUCKETS buckets{1e-3};
};
// One index for each thread, so it needs no lock.
thread_local SQUARE_INDEX t_squares;
}  // namespace

// Returns groups of four controls and clears smoothPoints for the flattening that follows. Two
// points give P0, P0, P0, P1, a straight piece; three give P0, P0, P1, P2; four give the two
// groups P0, P0, P1, P1 and P1, out, P2, P3. The last point but one is thus a control that the
// curve need not pass through.
std::vector<STIPPLE_POINT> g_MakeStippleBezierControls(const std::vector<STIPPLE_POINT>& P) {
    g_GetStippleSettings().smoothPoints.clear();
    const std::size_t n = P.size();
    if (n == 0) return {};
    if (n == 1) return {P[0], P[0], P[0], P[0]};
    std::vector<STIPPLE_POINT> C{P[0], P[0]};
    C.reserve(4 * n);
    for (std::size_t i = 0; i + 3 < n; ++i) {
        const double e = Length(P[i + 2], P[i]), h = Length(P[i + 1], P[i]), m = Length(P[i + 2], P[i + 1]);
        // Both sums are zero only when the three points coincide; the divisions below would then
        // fail, so the joint is simply repeated.
        if (h + e > 0 && m + e > 0) {
            // Both handles are parallel to the line between the neighbours, which keeps the joint
            // smooth. For points at 0, 1 and 2 on a line, h = m = 1 and e = 2, the factor is 0.5 /
            // 3 = 1/6, and the outgoing handle lies at 1 + 2/6, a third of the way to the next
            // point.
            const STIPPLE_POINT in = i == 0 ? P[1] : Along(P[i + 1], P[i + 2], P[i], 0.5 * h / (h + e));
            const STIPPLE_POINT out = Along(P[i + 1], P[i], P[i + 2], 0.5 * m / (m + e));
            C.insert(C.end(), {in, P[i + 1], P[i + 1], out});
        } else {
            C.insert(C.end(), {P[i + 1], P[i + 1], P[i + 1], P[i + 1]});
        }
    }
    C.push_back(P[n - 2]);
    C.push_back(P[n - 1]);
    return C;
}

void g_FlattenStippleBeziers(const std::vector<STIPPLE_POINT>& C) {
    if (C.empty()) return;
    // Only the very first point is added here; the subdivision adds what follows a segment's
    // start, so joints are not doubled.
    g_GetStippleSettings().smoothPoints.push_back(C[0]);
    for (std::size_t g = 0; g + 3 < C.size(); g += 4) g_SubdivideStippleBezier(C[g], C[g + 1], C[g + 2], C[g + 3]);
}

void g_SubdivideStippleBezier(const STIPPLE_POINT& q0, const STIPPLE_POINT& q1, const STIPPLE_POINT& q2,
                              const STIPPLE_POINT& q3) {
    STIPPLE_SETTINGS& s = g_GetStippleSettings();
    const double tolerance = s.spacing / 10;
    const bool divide = g_UsableStep(tolerance);  // a tolerance that cannot be met gives one leaf
    const STIPPLE_POINT m01 = Mid(q0, q1), m12 = Mid(q1, q2), m23 = Mid(q2, q3);
    const STIPPLE_POINT m012 = Mid(m01, m12), m123 = Mid(m12, m23), m = Mid(m012, m123);
    // Measures the distance from the start to the curve's middle, not flatness, so straight pieces
    // are divided too and the points come out dense. With spacing 1 and evenly spaced controls
    // over a length of 1, the distances are 0.5, 0.25, 0.125 and 0.0625; the last is below 0.1,
    // which gives 8 leaves of two points.
    if (divide && Length(q0, m) > tolerance) {
        // The first half goes first so that the points are appended in path order.
        g_SubdivideStippleBezier(q0, m01, m012, m);
        g_SubdivideStippleBezier(m, m123, m23, q3);
        return;
    }
    s.smoothPoints.push_back(m);
    s.smoothPoints.push_back(q3);
}

// Skips followers within 0.1 so that an angle is not taken from a tiny, noisy step. An invalid
// point ends the search and is returned itself; at the end of the list P[i] comes back.
STIPPLE_POINT g_NextDistinctPoint(int i, const std::vector<STIPPLE_POINT>& P) {
    const int n = static_cast<int>(P.size());
    int j = i + 1;
    while (j < n && P[j].valid && P[i].valid && g_StippleDistance(P[j], P[i]) <= 0.1) ++j;
    return j < n ? P[j] : P[i];
}

STIPPLE_POINT g_PreviousDistinctPoint(int i, const std::vector<STIPPLE_POINT>& P) {
    int j = i - 1;
    while (j >= 0 && P[j].valid && P[i].valid && g_StippleDistance(P[j], P[i]) <= 0.1) --j;
    return j >= 0 ? P[j] : P[i];
}

// Neighbouring pieces share the corner point: it ends one and starts the next. Without a corner,
// the whole path comes back as one piece.
std::vector<std::vector<STIPPLE_POINT>> g_SplitAtCorners(int limitAngle, std::vector<STIPPLE_POINT> P) {
    const int n = static_cast<int>(P.size());
    if (n == 0) return {};
    if (n - 1 < 2) return {P};
    const double limit = limitAngle * 3.1415926 / 180;
    std::vector<std::vector<STIPPLE_POINT>> pieces;
    std::vector<STIPPLE_POINT> piece{P[0]};
    STIPPLE_POINT r = P[0];
    for (int i = 1; i <= n - 2; ++i) {
        piece.push_back(P[i]);
        // Repeats of the last tested point stay in the piece but are not tested again, so one
        // corner does not split twice.
        if (!(g_StippleDistance(P[i], r) > 1e-5)) continue;
        r = P[i];
        const double x = g_StippleVertexAngle(P[i], g_PreviousDistinctPoint(i, P), g_NextDistinctPoint(i, P));
        // Angles of almost zero are not treated as corners.
        if (1e-4 < x && x < limit + 1e-5) {
            pieces.push_back(std::move(piece));
            piece = {P[i]};
        }
    }
    if (pieces.empty()) return {P};
    piece.push_back(P[n - 1]);
    pieces.push_back(std::move(piece));
    return pieces;
}

// Entry k is the distance from P[k] to P[k + 1], so there is one entry fewer than points.
std::vector<double> g_SegmentLengths(const std::vector<STIPPLE_POINT>& P) {
    std::vector<double> out;
    for (std::size_t k = 1; k < P.size(); ++k) out.push_back(Length(P[k], P[k - 1]));
    return out;
}

std::vector<STIPPLE_POINT> g_ResamplePolyline(std::vector<STIPPLE_POINT> P, int limitAngle, double step) {
    std::vector<STIPPLE_POINT> result;
    const std::vector<std::vector<STIPPLE_POINT>> pieces = g_SplitAtCorners(limitAngle, std::move(P));
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        g_FlattenStippleBeziers(g_MakeStippleBezierControls(pieces[j]));
        // Copied because the next piece clears the shared list.
        const std::vector<STIPPLE_POINT> F = g_GetStippleSettings().smoothPoints;
        if (F.empty()) continue;
        const std::vector<double> lengths = g_SegmentLengths(F);
        double total = 0;
        for (double l : lengths) total += l;
        double count = 0;  // a step that cannot divide counts the piece as 0: no points
        // Rounds the number of steps up and then stretches or shrinks them to fit: length 10 with
        // step 3 gives 4 steps of 2.5. The 0.001 keeps a tiny excess from adding a step, so 9.002
        // still gives 3.
        if (g_UsableStep(step)) count = std::trunc(std::ceil(total / step - 0.001));
        if (count > 1e8) AfxThrowMemoryException();
        // A count of 0 makes the pitch infinite or NaN; the comparisons below then fail and no
        // further points are added.
        const double pitch = total / count;
        // Later pieces start at the corner where the one before ended, so only the first adds its
        // start.
        if (j == 0) result.push_back(F[0]);
        double running = 0;
        double mark = 1;
        for (std::size_t e = 0; e < lengths.size(); ++e) {
            running += lengths[e];
            // Takes the flattened point at which the running length reaches the mark, without
            // interpolating; the dense flattening keeps the error small.
            if (running >= mark * pitch) {
                result.push_back(F[e + 1]);
                mark += 1;
            } else if (e + 1 == lengths.size() && running >= mark * pitch - 0.01) {
                result.push_back(F[e + 1]);
            }
        }
    }
    return result;
}

// An empty list gives 1e10.
double g_MinDistanceToPoints(const STIPPLE_POINT& p, std::vector<STIPPLE_POINT> P) {
    double best = 1e10;
    bool any = false;
    for (const STIPPLE_POINT& q : P) {
        const double d = Length(p, q);
        if (!any || d < best) best = d;
        any = true;
    }
    return best;
}

std::vector<STIPPLE_POINT> g_ThinPoints(std::vector<STIPPLE_POINT> P, double threshold) {
    // A point goes when an earlier point lies closer than the threshold. Earlier points are
    // looked up in cells as large as the threshold; a threshold the cells cannot hold falls
    // back to comparing with every earlier point.
    std::vector<STIPPLE_POINT> out;
    // Zero, negative and NaN thresholds return the list unchanged.
    if (!(threshold > 0)) return P;
    const bool cells = std::isfinite(threshold) && threshold > 1e-6;
    POINT_BUCKETS buckets(cells ? threshold : 1.0);
    std::vector<std::size_t> odd;  // earlier points too far out for a cell number
    for (std::size_t i = 0; i < P.size(); ++i) {
        const STIPPLE_POINT& p = P[i];
        bool drop = false;
        if (cells && buckets.Usable(p)) {
            buckets.ForNear(p, [&](int j) { drop = drop || threshold > Length(p, P[static_cast<std::size_t>(j)]); });
            for (std::size_t k = 0; k < odd.size() && !drop; ++k) drop = threshold > Length(p, P[odd[k]]);
            // Dropped points are entered as well and go on dropping others: with threshold 1 and
            // points at 0, 0.6 and 1.2, the last goes because of 0.6, although that one is already
            // gone.
            buckets.Add(p, static_cast<int>(i));
        } else {
            odd.push_back(i);
            for (std::size_t j = 0; j < i && !drop; ++j) drop = threshold > Length(p, P[j]);
        }
        if (!drop) out.push_back(p);
    }
    return out;
}

ClipperLib::Path g_ToIntegerPoints(std::vector<STIPPLE_POINT> P) {
    const double scale = g_GetStippleSettings().clipScale;
    // Beyond this the offsetting library refuses coordinates; such points cannot be offset.
    constexpr double kRange = 4.0e18;
    // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    auto round = [](double v) { return v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); };
    ClipperLib::Path out;
    out.reserve(P.size());
    for (const STIPPLE_POINT& p : P) {
        const double x = round(p.x * scale), y = round(p.y * scale);
        // The negated tests also drop NaN. The result can be shorter than the input, so positions
        // in the two need not match.
        if (!(std::fabs(x) < kRange) || !(std::fabs(y) < kRange)) continue;
        out.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
    }
    return out;
}

std::vector<STIPPLE_POINT> g_RemoveDuplicatePoints(std::vector<STIPPLE_POINT> P) {
    std::vector<STIPPLE_POINT> out;
    // Cells of 1e-4 are wider than the tolerance of 1e-5, as the lookup requires.
    POINT_BUCKETS buckets(1e-4);
    std::vector<int> odd;  // kept points too far out for a cell number
    auto same = [](const STIPPLE_POINT& a, const STIPPLE_POINT& b) {
        return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5;
    };
    // Compares with kept points only, unlike g_ThinPoints: of 0, 0.8e-5 and 1.6e-5 the second goes
    // and the third stays.
    for (const STIPPLE_POINT& p : P) {
        bool seen = false;
        if (buckets.Usable(p)) buckets.ForNear(p, [&](int j) { seen = seen || same(p, out[static_cast<std::size_t>(j)]); });
        for (std::size_t k = 0; k < odd.size() && !seen; ++k) seen = same(p, out[static_cast<std::size_t>(odd[k])]);
        if (!buckets.Usable(p))
            for (std::size_t k = 0; k < out.size() && !seen; ++k) seen = same(p, out[k]);
        if (seen) continue;
        if (buckets.Usable(p))
            buckets.Add(p, static_cast<int>(out.size()));
        else
            odd.push_back(static_cast<int>(out.size()));
        out.push_back(p);
    }
    return out;
}

// Only answers the question; adding the square to the list is left to the caller.
bool g_IsNewSquare(const STIPPLE_SQUARE& square) {
    STIPPLE_SETTINGS& s = g_GetStippleSettings();
    SQUARE_INDEX& index = t_squares;
    if (index.owner != &s || index.data != s.squares.data() || index.indexed > s.squares.size()) {
        index.owner = &s;
        index.indexed = 0;
        index.odd = false;
        index.buckets = POINT_BUCKETS(1e-3);
    }
    index.data = s.squares.data();
    // Enters just the squares added since the last call, which keeps repeated calls cheap.
    for (; index.indexed < s.squares.size(); ++index.indexed) {
        const STIPPLE_POINT& c0 = s.squares[index.indexed].corners[0];
        if (index.buckets.Usable(c0))
            index.buckets.Add(c0, static_cast<int>(index.indexed));
        else
            index.odd = true;
    }
    bool found = false;
    auto check = [&](int k) { found = found || g_SameSquareCorners(s.squares[static_cast<std::size_t>(k)], square); };
    // One square that the cells cannot hold is enough to make the lookup incomplete, so the whole
    // list is compared instead.
    if (!index.odd && index.buckets.Usable(square.corners[0])) {
        index.buckets.ForNear(square.corners[0], check);
        return !found;
    }
    for (std::size_t k = 0; k < s.squares.size() && !found; ++k) check(static_cast<int>(k));
    return !found;
}

}  // namespace plorwin::stipple

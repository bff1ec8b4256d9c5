#include "records/concave_hull.h"

#include "quorith/lines.h"
#include "quorith/numbers.h"

#include <flann/flann.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEps = 2.220446049250313e-16;
const double kTwoPi = 4.0 * std::asin(1.0);

bool Same(const HULL_POINT& a, const HULL_POINT& b) {
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
}

// Angle of the direction from a to b, clockwise in a y-up frame, in [0, 2pi).
double ClockwiseAngle(double dx, double dy) {
    double a = -std::atan2(dy, dx);
    if (a < 0) a += kTwoPi;
    return a;
}

void AssignIds(HullPointVector& points) {
    for (size_t i = 0; i < points.size(); ++i) points[i].id = i;
}

void AppendHull(const HullPointVector& hull, CList<CTPoint, CTPoint>& out, BYTE select, BYTE type) {
    for (const HULL_POINT& h : hull) {
        CTPoint p(g_FloatToInt(h.x * 100.0), g_FloatToInt(h.y * 100.0));
        p.bSelect = select;
        p.nType = type;
        out.AddTail(p);
    }
}

HullPointVector HullOf(HullPointVector& points) {
    g_SortUniquePoints(points);
    AssignIds(points);
    const long long n = (long long)points.size();
    const long long k0 = std::min(n - 1, 3LL);
    return g_ConcaveHull(points, (unsigned)k0, true);
}

}  // namespace

void g_AddStitchMidpoints(CList<CStitchPos, CStitchPos>& stitches, int nSpacing) {
    const int t = g_FloatToInt(nSpacing / 100.0 * 10 * 100.0);
    POSITION pos = stitches.GetHeadPosition();
    while (pos) {
        POSITION curPos = pos;
        const CStitchPos cur = stitches.GetNext(pos);
        if (!pos) break;
        const CStitchPos& next = stitches.GetAt(pos);
        if (g_DistOfTwoPoint(cur.x, cur.y, next.x, next.y) > t + 10) {
            CStitchPos mid((int)(((long long)cur.x + next.x) / 2), (int)(((long long)cur.y + next.y) / 2));
            mid.nStitchKind = 2;
            stitches.InsertAfter(curPos, mid);
        }
    }
}

void g_SortUniquePoints(HullPointVector& points) {
    // Exact ordering: values within the tolerance of each other are already bit-close, and
    // a tolerance inside a sort comparator would not be a strict weak order.
    std::sort(points.begin(), points.end(), [](const HULL_POINT& a, const HULL_POINT& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    points.erase(std::unique(points.begin(), points.end(), Same), points.end());
}

bool g_SegmentsCross(const HULL_POINT& p1, const HULL_POINT& p2, const HULL_POINT& q1, const HULL_POINT& q2) {
    const double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
    const double a2 = q2.y - q1.y, b2 = q1.x - q2.x, c2 = a2 * q1.x + b2 * q1.y;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) <= kEps) return false;
    const double x = (b2 * c1 - b1 * c2) / det;
    const double y = (a1 * c2 - a2 * c1) / det;
    auto within = [](double v, double lo, double hi) {
        return std::min(lo, hi) <= v + kEps && v <= std::max(lo, hi) + kEps;
    };
    return within(x, p1.x, p2.x) && within(y, p1.y, p2.y) && within(x, q1.x, q2.x) && within(y, q1.y, q2.y);
}

HullPointVector::iterator g_RemoveHullPoints(HullPointVector& points, const HullPointVector& hull) {
    std::vector<uint64_t> ids;
    ids.reserve(hull.size());
    for (const HULL_POINT& h : hull) ids.push_back(h.id);
    std::sort(ids.begin(), ids.end());
    return std::remove_if(points.begin(), points.end(),
                          [&](const HULL_POINT& p) { return std::binary_search(ids.begin(), ids.end(), p.id); });
}

bool g_AnyPointOutside(const HullPointVector& points, const HullPointVector& hull) {
    if (hull.size() < 3) return !points.empty();
    for (const HULL_POINT& p : points) {
        int crossings = 0;
        for (size_t i = 0; i + 1 < hull.size(); ++i) {
            const HULL_POINT& q = hull[i];
            const HULL_POINT& r = hull[i + 1];
            const bool qBelow = q.y <= p.y + kEps, rBelow = r.y <= p.y + kEps;
            if (qBelow == rBelow || std::fabs(r.y - q.y) <= kEps) continue;
            const double x = (r.x - q.x) * (p.y - q.y) / (r.y - q.y) + q.x - kEps;
            if (x > p.x) ++crossings;
        }
        if (crossings % 2 == 0) return true;
    }
    return false;
}

std::vector<HULL_CANDIDATE> g_NearestCandidates(HullSearchIndex& index, const HULL_POINT& p, unsigned k) {
    std::vector<HULL_CANDIDATE> out;
    if (k == 0) return out;
    double query[2] = {p.x, p.y};
    flann::Matrix<double> q(query, 1, 2);
    std::vector<std::vector<size_t>> indices;
    std::vector<std::vector<double>> dists;
    flann::SearchParams params(128, 0.0f, true);
    params.max_neighbors = -1;
    params.cores = 1;
    index.knnSearch(q, indices, dists, k, params);
    if (indices.empty()) return out;
    for (size_t i = 0; i < indices[0].size(); ++i) {
        const double* pt = index.getPoint(indices[0][i]);
        out.push_back({pt[0], pt[1], (uint64_t)indices[0][i], dists[0][i], 0.0});
    }
    return out;
}

bool g_ConcaveHullWithK(HullPointVector& points, unsigned k, HullPointVector& hull) {
    hull.clear();
    const size_t n = points.size();
    if (n < 3) return true;
    if (n == 3) {
        hull = points;
        return true;
    }

    flann::Matrix<double> data(&points[0].x, n, 2, sizeof(HULL_POINT));
    HullSearchIndex index(data, flann::KDTreeIndexParams(4));
    index.buildIndex();

    size_t first = 0;
    for (size_t i = 1; i < n; ++i) {
        const HULL_POINT& a = points[i];
        const HULL_POINT& b = points[first];
        if (a.y < b.y - kEps || (std::fabs(a.y - b.y) <= kEps && a.x > b.x + kEps)) first = i;
    }
    const HULL_POINT F = points[first];
    hull.push_back(F);
    index.removePoint(F.id);
    HULL_POINT current = F;
    double prevAngle = 0.0;
    size_t step = 1;
    HULL_POINT firstCopy = F;  // storage the index reads when the first point is added back

    while (!Same(current, F) || step == 1) {
        if (hull.size() == n) {
            // Every point is on the hull: close it like a walk that returned to the start.
            hull.push_back(F);
            break;
        }
        if (step == 4) index.addPoints(flann::Matrix<double>(&firstCopy.x, 1, 2, sizeof(HULL_POINT)));

        std::vector<HULL_CANDIDATE> cands = g_NearestCandidates(index, current, k);
        for (HULL_CANDIDATE& c : cands) {
            double a = ClockwiseAngle(c.x - current.x, c.y - current.y) - prevAngle;
            if (a < 0) a += kTwoPi;
            c.angle = a;
        }
        std::sort(cands.begin(), cands.end(),
                  [](const HULL_CANDIDATE& a, const HULL_CANDIDATE& b) { return a.angle > b.angle; });

        const HULL_CANDIDATE* accepted = nullptr;
        for (const HULL_CANDIDATE& c : cands) {
            const HULL_POINT cp{c.x, c.y, c.id};
            const size_t lastPoint = Same(cp, F) ? 1 : 0;
            bool crosses = false;
            for (size_t j = 2; j < hull.size() - lastPoint; ++j) {
                if (g_SegmentsCross(hull[step - 1], cp, hull[step - 1 - j], hull[step - j])) {
                    crosses = true;
                    break;
                }
            }
            if (!crosses) {
                accepted = &c;
                break;
            }
        }
        if (!accepted) return false;

        current = HULL_POINT{accepted->x, accepted->y, accepted->id};
        hull.push_back(current);
        prevAngle = ClockwiseAngle(hull[step - 1].x - current.x, hull[step - 1].y - current.y);
        index.removePoint(current.id);
        ++step;
    }

    HullPointVector rest(points);
    rest.erase(g_RemoveHullPoints(rest, hull), rest.end());
    return !g_AnyPointOutside(rest, hull);
}

HullPointVector g_ConcaveHull(HullPointVector& points, unsigned k, bool retry) {
    const size_t n = points.size();
    for (unsigned kk = k; kk < n; ++kk) {
        HullPointVector hull;
        if (g_ConcaveHullWithK(points, kk, hull) || !retry) return hull;
    }
    return HullPointVector();
}

void g_GetStitchOutlineHull(const CList<CStitchPos, CStitchPos>* pStitches, CList<CTPoint, CTPoint>& out) {
    if (!pStitches) AfxThrowInvalidArgException();
    CList<CStitchPos, CStitchPos> work(*pStitches);
    g_AddStitchMidpoints(work, 200);
    HullPointVector points;
    points.reserve((size_t)work.GetCount());
    for (POSITION pos = work.GetHeadPosition(); pos;) {
        const CStitchPos& s = work.GetNext(pos);
        points.push_back({s.x / 100.0, s.y / 100.0, 0});
    }
    AppendHull(HullOf(points), out, 0, 0);
}

void g_GetPathPointsHull(CList<CTPoint, CTPoint>& points, CList<CTPoint, CTPoint>& out) {
    if (points.IsEmpty()) return;
    const CTPoint last = points.GetTail();
    HullPointVector v;
    v.reserve((size_t)points.GetCount());
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CTPoint& p = points.GetNext(pos);
        v.push_back({p.x / 100.0, p.y / 100.0, 0});
    }
    AppendHull(HullOf(v), out, last.bSelect, last.nType);
}

// Edges and sides paired into rungs: pair lines recorded as corners, sections halved and paired by
// length across the rows, sides walked section by section, and the zigzag shift.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "row_pairing.h"

namespace tessaro {

namespace {

constexpr double kEps = 1e-6;
// Halving makes a new direction for each half, so nothing else bounds it.
constexpr int kMaxSubdivideDepth = 32;
constexpr double kMaxCount = 1e7;

std::vector<dPOINT> ToVector(const CList<dPOINT>& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

void AppendVector(const std::vector<dPOINT>& v, CList<dPOINT>& out) {
    for (const dPOINT& p : v) out.AddTail(p);
}

double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }
bool Near(const dPOINT& a, const dPOINT& b) { return Dist(a, b) < kEps; }

bool UsableStep(double step) { return step > kEps && std::isfinite(step); }

struct Normal {
    double nx = 0.0, ny = 0.0;
    explicit Normal(double theta) : nx(std::sin(theta)), ny(-std::cos(theta)) {}
    double Project(const dPOINT& p, const dPOINT& q) const { return std::fabs(nx * (q.x - p.x) + ny * (q.y - p.y)); }
};

dPOINT Lerp(const dPOINT& p, const dPOINT& q, double t) { return dPOINT(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t); }

// One side's cut into the next section: from cur through the next corner, or to the end.
size_t CutSection(const std::vector<dPOINT>& side, size_t cur, CList<dPOINT>& section) {
    section.AddTail(side[cur]);
    size_t k = cur + 1;
    for (; k < side.size(); ++k) {
        section.AddTail(side[k]);
        if (side[k].bSelect == 4) break;
    }
    return k < side.size() ? k : side.size() - 1;
}

// The section loop shared by both side pairings; leaves the indices where it stopped.
void PairSectionsWhileBoth(const std::vector<dPOINT>& s1, const std::vector<dPOINT>& s2, CList<dPOINT>& o1,
                           CList<dPOINT>& o2, double step, size_t& c1, size_t& c2) {
    c1 = 0;
    c2 = 0;
    // A side is used up once its current point is its last point.
    while (c1 + 1 < s1.size() && c2 + 1 < s2.size()) {
        CList<dPOINT> sec1, sec2;
        c1 = CutSection(s1, c1, sec1);
        c2 = CutSection(s2, c2, sec2);
        if (!o1.IsEmpty() && !o2.IsEmpty()) {
            o1.RemoveTail();
            o2.RemoveTail();
        }
        g_SubdivideSectionPair(sec1, sec2, sec1.GetHeadPosition(), sec1.GetTailPosition(), sec2.GetHeadPosition(),
                               sec2.GetTailPosition(), step);
        g_PairSectionByProjection(sec1, sec2, o1, o2, step);
    }
}

// Splits the stretch [first, last] at its projected middle h; returns the inserted corner.
POSITION InsertProjectedMiddle(CList<dPOINT>& side, POSITION first, POSITION last, const Normal& n, double h,
                               BYTE flag2) {
    POSITION pos = first;
    while (pos != last) {
        POSITION pPos = pos;
        const dPOINT p = side.GetNext(pos);
        if (!pos) break;
        const dPOINT q = side.GetAt(pos);
        const double d = n.Project(p, q);
        if (h > d && pos != last) {
            h -= d;
            continue;
        }
        // The point across the middle; a piece along the rows has no length here, so P stands in.
        dPOINT x = d > 0.0 ? Lerp(p, q, std::min(1.0, h / d)) : dPOINT(p.x, p.y);
        x.bSelect = 4;
        x.nType = d > 0.0 ? flag2 : p.nType;
        return side.InsertAfter(pPos, x);
    }
    return nullptr;
}

void Subdivide(CList<dPOINT>& side1, CList<dPOINT>& side2, POSITION first1, POSITION last1, POSITION first2,
               POSITION last2, double step, int depth) {
    if (!UsableStep(step)) return;
    while (first1 && last1 && first2 && last2 && depth < kMaxSubdivideDepth) {
        if (first1 == last1 || first2 == last2) return;
        // Where the sides start or end together the rows' direction comes from the first rung apart.
        POSITION a0 = first1, b0 = first2;
        while (Near(side1.GetAt(a0), side2.GetAt(b0)) && a0 != last1 && b0 != last2) {
            side1.GetNext(a0);
            side2.GetNext(b0);
        }
        POSITION a1 = last1, b1 = last2;
        while (Near(side1.GetAt(a1), side2.GetAt(b1)) && a1 != first1 && b1 != first2) {
            side1.GetPrev(a1);
            side2.GetPrev(b1);
        }
        const dPOINT A0 = side1.GetAt(a0), B0 = side2.GetAt(b0), A1 = side1.GetAt(a1), B1 = side2.GetAt(b1);
        double theta;
        if (Near(A0, B0)) theta = g_GetDirAngle(A1, B1);
        else if (Near(A1, B1)) theta = g_GetDirAngle(A0, B0);
        else theta = (g_GetDirAngle(A0, B0) + g_GetDirAngle(A1, B1)) / 2.0;
        const Normal n(theta);

        auto total = [&](CList<dPOINT>& side, POSITION first, POSITION last, const dPOINT& origin) {
            double t = n.Project(origin, side.GetAt(first));
            POSITION pos = first;
            while (pos != last) {
                const dPOINT& p = side.GetNext(pos);
                if (!pos) break;
                t += n.Project(p, side.GetAt(pos));
            }
            return t;
        };
        const double total1 = total(side1, first1, last1, A0);
        const double total2 = total(side2, first2, last2, B0);
        const double halves = std::max(total1, total2) / step;
        if (!(halves >= 2.0)) return;
        if (halves > kMaxCount) AfxThrowMemoryException();  // the pairing could not hold the rows

        const BYTE flag2 = side2.GetAt(last2).nType;
        POSITION mid1 = InsertProjectedMiddle(side1, first1, last1, n, total1 * 0.5, flag2);
        POSITION mid2 = InsertProjectedMiddle(side2, first2, last2, n, total2 * 0.5, flag2);
        if (!mid1 || !mid2) return;
        ++depth;
        Subdivide(side1, side2, first1, mid1, first2, mid2, step, depth);
        first1 = mid1;
        first2 = mid2;
    }
}

}  // namespace

int g_CheckedRowCount(double n) {
    if (!std::isfinite(n) || n > kMaxCount) AfxThrowMemoryException();
    return n < 0.0 ? 0 : (int)n;
}

void g_AppendDPointRange(const CList<dPOINT>& source, POSITION first, POSITION last, CList<dPOINT>& out) {
    if (source.IsEmpty() || !first) return;
    for (POSITION pos = first; pos;) {
        POSITION here = pos;
        out.AddTail(source.GetNext(pos));
        if (here == last) break;
    }
}

void g_PairTwoEdges(const CList<dPOINT>& points, const FILL_REGION& region, CList<dPOINT>& edge1,
                    CList<dPOINT>& edge2) {
    CList<dPOINT> raw1, raw2;
    int edges = 0;
    for (POSITION p = region.lstContours.GetHeadPosition(); p && edges < 2;) {
        const GROUP_INFO& g = region.lstContours.GetNext(p);
        if (g.bGroupKind != 0) continue;
        g_AppendDPointRange(points, g.First, g.Last, edges == 0 ? raw1 : raw2);
        ++edges;
    }
    if (raw1.IsEmpty() || raw2.IsEmpty()) return;

    CList<dPOINT> flat1, flat2;
    g_FlattenCurvesByTolerance(raw1, flat1);
    g_FlattenCurvesByTolerance(raw2, flat2);
    std::vector<dPOINT> e[2] = {ToVector(flat1), ToVector(flat2)};
    for (auto& edge : e)
        for (dPOINT& p : edge)
            if (p.bSelect == 4) p.bSelect = 1;

    const bool stopAtCorners = region.bRegionType == 4;
    // Scans one edge from segment `from`: the segment crossed (true), else where it stopped.
    auto scan = [&](const std::vector<dPOINT>& edge, size_t from, const dPOINT& a, const dPOINT& b, size_t& seg,
                    dPOINT& x, bool& atCorner) {
        atCorner = false;
        for (size_t k = from; k + 1 < edge.size(); ++k) {
            if (g_GetSegmentCrossing(edge[k], edge[k + 1], a, b, x)) {
                seg = k;
                return true;
            }
            if (stopAtCorners && edge[k + 1].bSelect == 4) {
                seg = k + 1;
                atCorner = true;
                return false;
            }
        }
        seg = edge.size();
        return false;
    };
    auto record = [](std::vector<dPOINT>& edge, size_t seg, const dPOINT& x) {
        dPOINT& q = edge[seg + 1];
        if (std::fabs(q.x - x.x) <= kEps && std::fabs(q.y - x.y) <= kEps) {
            q.x = x.x;
            q.y = x.y;
            q.bSelect = 4;
            q.nType = 0;
        } else {
            edge.insert(edge.begin() + (std::ptrdiff_t)seg + 1, dPOINT(x.x, x.y, 0, 4));
        }
    };

    for (POSITION p = region.lstContours.GetHeadPosition(); p;) {
        const GROUP_INFO& g = region.lstContours.GetNext(p);
        if (g.bGroupKind != 2 || !g.First || !g.Last) continue;
        const dPOINT A = points.GetAt(g.First), B = points.GetAt(g.Last);
        dPOINT a = A, b = B;
        const double d = Dist(A, B);
        if (d >= 1e-15) {
            a = dPOINT(A.x + (A.x - B.x) * 5.0 / d, A.y + (A.y - B.y) * 5.0 / d);
            b = dPOINT(B.x + (B.x - A.x) * 5.0 / d, B.y + (B.y - A.y) * 5.0 / d);
        }
        size_t from1 = 0, from2 = 0;
        for (;;) {
            size_t seg1 = 0, seg2 = 0;
            dPOINT x1, x2;
            bool corner1 = false, corner2 = false;
            const bool hit1 = scan(e[0], from1, a, b, seg1, x1, corner1);
            const bool hit2 = scan(e[1], from2, a, b, seg2, x2, corner2);
            if (hit1 && hit2) {
                record(e[0], seg1, x1);
                record(e[1], seg2, x2);
                break;
            }
            if (hit1 || hit2) break;
            // Neither crossed in this pair of sections: try the next pair, if both have one.
            if (!corner1 || !corner2) break;
            from1 = seg1;
            from2 = seg2;
        }
    }
    AppendVector(e[0], edge1);
    AppendVector(e[1], edge2);
}

void g_SubdivideSectionPair(CList<dPOINT>& side1, CList<dPOINT>& side2, POSITION first1, POSITION last1,
                            POSITION first2, POSITION last2, double step) {
    Subdivide(side1, side2, first1, last1, first2, last2, step, 0);
}

void g_PairSectionByProjection(const CList<dPOINT>& section1, const CList<dPOINT>& section2, CList<dPOINT>& out1,
                               CList<dPOINT>& out2, double step) {
    if (section1.IsEmpty() || section2.IsEmpty()) return;
    const std::vector<dPOINT> s1 = ToVector(section1), s2 = ToVector(section2);
    std::vector<double> len1, len2;
    double total1 = 0.0, total2 = 0.0;
    size_t a = 0, b = 0;
    while (a + 1 < s1.size() && b + 1 < s2.size()) {
        const double theta =
            Near(s1[a], s2[b]) ? g_GetDirAngle(s1[a + 1], s2[b + 1]) : g_GetDirAngle(s1[a], s2[b]);
        const Normal n(theta);
        auto walk = [&](const std::vector<dPOINT>& s, size_t& at, std::vector<double>& lens, double& total) {
            while (at + 1 < s.size()) {
                const double d = n.Project(s[at], s[at + 1]);
                lens.push_back(d);
                total += d;
                ++at;
                if (s[at].bSelect == 4) break;
            }
        };
        walk(s1, a, len1, total1);
        walk(s2, b, len2, total2);
    }

    const double M = std::max(total1, total2);
    if (!(M >= kEps)) {
        out1.AddTail(s1.front());
        out2.AddTail(s2.back());
        return;
    }
    int n = 1;
    if (UsableStep(step)) {
        const double q = M / step + 0.1667;
        double whole = std::trunc(q);
        if (q - whole > 0.5) whole += 1.0;
        n = g_CheckedRowCount(whole);
    }
    if (n < 2) {
        out1.AddTail(s1.front());
        out1.AddTail(s1.back());
        out2.AddTail(s2.front());
        out2.AddTail(s2.back());
        return;
    }
    auto spread = [n](const std::vector<dPOINT>& s, const std::vector<double>& lens, double total,
                      CList<dPOINT>& out) {
        std::vector<dPOINT> placed;
        placed.reserve((size_t)n + 1);
        placed.push_back(s.front());
        const double piece = total / n;
        size_t j = 0;
        double before = 0.0;  // projected length of the segments ahead of segment j
        for (int k = 1; k <= n; ++k) {
            double r = piece * k - before;
            while (j < lens.size() && r > lens[j]) {
                r -= lens[j];
                before += lens[j];
                ++j;
            }
            if (j >= lens.size()) {
                dPOINT last = s[lens.size()];
                last.nType = 0;
                placed.push_back(last);
            } else if (lens[j] > 0.0) {
                placed.push_back(Lerp(s[j], s[j + 1], r / lens[j]));
            } else {
                // A piece along the rung has no projected length: its start stands in.
                placed.push_back(dPOINT(s[j].x, s[j].y));
            }
        }
        AppendVector(placed, out);
    };
    spread(s1, len1, total1, out1);
    spread(s2, len2, total2, out2);
}

void g_ResampleSectionPairEqually(const CList<dPOINT>& section1, const CList<dPOINT>& section2,
                                  CList<dPOINT>& out1, CList<dPOINT>& out2, double step) {
    double l1 = 0.0, l2 = 0.0;
    g_GetChordLength(section1, l1);
    g_GetChordLength(section2, l2);
    int n = 1;
    if (UsableStep(step)) {
        const double q = std::max(l1, l2) / step + 0.5;
        double whole = std::trunc(q);
        if (q - whole > 0.5) whole += 1.0;
        n = g_CheckedRowCount(whole);
    }
    g_DividePolylineIntoCount(section1, n, out1, 0.0);
    g_DividePolylineIntoCount(section2, n, out2, 0.0);
}

void g_PairSideSections(const CList<dPOINT>& side1, const CList<dPOINT>& side2, CList<dPOINT>& out1,
                        CList<dPOINT>& out2, double step) {
    if (side1.IsEmpty() || side2.IsEmpty()) return;
    const std::vector<dPOINT> s1 = ToVector(side1), s2 = ToVector(side2);
    CList<dPOINT> o1, o2;
    size_t c1 = 0, c2 = 0;
    PairSectionsWhileBoth(s1, s2, o1, o2, step, c1, c2);
    // The part of one side beyond the other's end fans out to the other's last point.
    const bool rest1 = c1 + 1 < s1.size(), rest2 = c2 + 1 < s2.size();
    if (rest1 || rest2) {
        CList<dPOINT> sec1, sec2;
        if (rest1) {
            for (size_t k = c1; k < s1.size(); ++k) sec1.AddTail(s1[k]);
            sec2.AddTail(s2.back());
        } else {
            sec1.AddTail(s1.back());
            for (size_t k = c2; k < s2.size(); ++k) sec2.AddTail(s2[k]);
        }
        if (!o1.IsEmpty() && !o2.IsEmpty()) {
            o1.RemoveTail();
            o2.RemoveTail();
        }
        g_ResampleSectionPairEqually(sec1, sec2, o1, o2, step);
    }
    out1.AddTail(&o1);
    out2.AddTail(&o2);
}

void g_DropBunchedRungs(CList<dPOINT>& side1, CList<dPOINT>& side2, double near) {
    if (!(near > 0.0) || side1.GetCount() != side2.GetCount() || side1.GetCount() < 3) return;
    const std::vector<dPOINT> a = ToVector(side1), b = ToVector(side2);
    std::vector<size_t> kept{0};
    auto bunched = [&](size_t i, size_t k) {
        return std::hypot(a[i].x - a[k].x, a[i].y - a[k].y) < near && std::hypot(b[i].x - b[k].x, b[i].y - b[k].y) < near;
    };
    for (size_t i = 1; i + 1 < a.size(); ++i)
        if (!bunched(i, kept.back())) kept.push_back(i);
    // The last rung ends the column: it takes the place of a kept rung it bunches with.
    if (kept.size() > 1 && bunched(a.size() - 1, kept.back())) kept.pop_back();
    kept.push_back(a.size() - 1);
    if (kept.size() == a.size()) return;
    side1.RemoveAll();
    side2.RemoveAll();
    for (size_t i : kept) {
        side1.AddTail(a[i]);
        side2.AddTail(b[i]);
    }
}

namespace {

// The point of the rung from `from` to `to`, no deeper than its first half and in steps of half of
// spread, nearest `from` that keeps spread from the ends placed before (gapAt gives the distance to
// the nearest of them); failing that, the one that keeps farthest.
template <class GapAt>
dPOINT LeastClearDepth(const dPOINT& from, const dPOINT& to, double spread, GapAt gapAt) {
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    if (!(len > 0.0)) return from;
    const double ux = (to.x - from.x) / len, uy = (to.y - from.y) / len;
    dPOINT best = from;
    double bestGap = -1.0;
    for (double d = 0.0; d <= 0.5 * len; d += 0.5 * spread) {
        const dPOINT q(from.x + ux * d, from.y + uy * d);
        const double gap = gapAt(q);
        if (gap > bestGap) {
            best = q;
            bestGap = gap;
        }
        if (gap >= spread) break;
    }
    return best;
}

// The ends of a fan on side s (rungs from one pivot out to a spread other side) are moved along
// their rungs, each to the least depth at which it keeps near from the fan's ends placed before.
bool StaggerFannedSide(std::vector<dPOINT>& s, const std::vector<dPOINT>& o, double near) {
    auto dist = [](const dPOINT& p, const dPOINT& q) { return std::hypot(p.x - q.x, p.y - q.y); };
    bool moved = false;
    for (size_t i = 0; i < s.size();) {
        size_t j = i + 1;
        while (j < s.size() && dist(s[j], s[j - 1]) < near) ++j;
        // Two rungs from one spot are a corner; three or more punch it again and again.
        if (j - i >= 3) {
            // Needle points land on the stitch grid: a gap of only near may round to less.
            const double spread = 2.0 * near;
            std::vector<dPOINT> placed{s[i]};
            // The list's last rung ends the column where it is.
            for (size_t k = i + 1; k < j && k + 1 < s.size(); ++k) {
                if (!(dist(s[k], o[k]) > 0.0)) continue;
                const dPOINT best = LeastClearDepth(s[k], o[k], spread, [&](const dPOINT& q) {
                    double gap = std::numeric_limits<double>::max();
                    for (const dPOINT& p : placed) gap = std::min(gap, dist(p, q));
                    return gap;
                });
                moved = moved || best.x != s[k].x || best.y != s[k].y;
                s[k] = best;
                placed.push_back(best);
            }
        }
        i = j;
    }
    return moved;
}

// Rungs that come back to a spot of side s already struck twice (a side that doubles back on itself
// where a band is narrower than its width): each later end there moves along its own rung, as a
// fan's do, to the least depth at which it keeps clear of the ends before it. The list's first and
// last rungs stay.
struct PlacedEnds {
    std::vector<size_t> at;
};

bool SpreadReturningEnds(std::vector<dPOINT>& s, const std::vector<dPOINT>& o, double near) {
    if (s.size() < 3) return false;
    const double spread = 2.0 * near;
    auto key = [&](double v) { return (long long)std::floor(v / spread); };
    auto cell = [](long long x, long long y) { return (x << 32) ^ (y & 0xffffffffLL); };
    std::unordered_map<long long, PlacedEnds> grid;
    // How many ends placed before index `before` lie within r of q (r at most spread); gap is the
    // nearest one's distance.
    auto around = [&](const dPOINT& q, double r, size_t before, double& gap) {
        int count = 0;
        gap = std::numeric_limits<double>::max();
        for (long long cx = key(q.x) - 1; cx <= key(q.x) + 1; ++cx)
            for (long long cy = key(q.y) - 1; cy <= key(q.y) + 1; ++cy) {
                auto it = grid.find(cell(cx, cy));
                if (it == grid.end()) continue;
                for (size_t k : it->second.at) {
                    if (k >= before) continue;
                    const double d = std::hypot(s[k].x - q.x, s[k].y - q.y);
                    gap = std::min(gap, d);
                    count += d < r;
                }
            }
        return count;
    };
    bool moved = false;
    for (size_t k = 0; k < s.size(); ++k) {
        double gap;
        if (k > 0 && k + 1 < s.size() && around(s[k], near, k, gap) >= 2) {
            const dPOINT best = LeastClearDepth(s[k], o[k], spread, [&](const dPOINT& q) {
                double g;
                around(q, spread, k, g);
                return g;
            });
            moved = moved || best.x != s[k].x || best.y != s[k].y;
            s[k] = best;
        }
        grid[cell(key(s[k].x), key(s[k].y))].at.push_back(k);
    }
    return moved;
}

}  // namespace

void g_StaggerFannedRungEnds(CList<dPOINT>& side1, CList<dPOINT>& side2, double near) {
    if (!(near > 0.0) || side1.GetCount() != side2.GetCount() || side1.GetCount() < 3) return;
    std::vector<dPOINT> a = ToVector(side1), b = ToVector(side2);
    bool movedA = StaggerFannedSide(a, b, near);
    bool movedB = StaggerFannedSide(b, a, near);
    movedA = SpreadReturningEnds(a, b, near) || movedA;
    movedB = SpreadReturningEnds(b, a, near) || movedB;
    if (!movedA && !movedB) return;
    side1.RemoveAll();
    side2.RemoveAll();
    for (size_t i = 0; i < a.size(); ++i) {
        side1.AddTail(a[i]);
        side2.AddTail(b[i]);
    }
}

void g_PairSidesForZigzag(const CList<dPOINT>& side1, const CList<dPOINT>& side2, CList<dPOINT>& out1,
                          CList<dPOINT>& out2, double step) {
    if (side1.IsEmpty() && side2.IsEmpty()) return;
    const std::vector<dPOINT> s1 = ToVector(side1), s2 = ToVector(side2);
    CList<dPOINT> o1, o2;
    size_t c1 = 0, c2 = 0;
    PairSectionsWhileBoth(s1, s2, o1, o2, step, c1, c2);

    // Each second-side point moves to where the line through the two mid-rung points of its rung
    // and the next meets side 2.
    const std::vector<dPOINT> r1 = ToVector(o1), r2 = ToVector(o2);
    std::vector<dPOINT> shifted;
    size_t seg = 0;
    for (size_t i = 0; i + 1 < r1.size() && i + 1 < r2.size() && s2.size() >= 2; ++i) {
        const dPOINT ma((r1[i].x + r1[i + 1].x) / 2.0, (r1[i].y + r1[i + 1].y) / 2.0);
        const dPOINT mb((r2[i].x + r2[i + 1].x) / 2.0, (r2[i].y + r2[i + 1].y) / 2.0);
        const double dx = mb.x - ma.x, dy = mb.y - ma.y;
        for (size_t k = seg;; ++k) {
            if (k + 1 >= s2.size()) {
                seg = s2.size() - 2;  // later pairs meet the last segment only
                break;
            }
            const dPOINT& p = s2[k];
            const dPOINT& q = s2[k + 1];
            const double ex = q.x - p.x, ey = q.y - p.y;
            const double den = dx * ey - dy * ex;
            if (den == 0.0) continue;
            const double t = ((p.x - ma.x) * ey - (p.y - ma.y) * ex) / den;
            const dPOINT x(ma.x + t * dx, ma.y + t * dy);
            auto atEnd = [&](const dPOINT& v) { return std::fabs(x.x - v.x) <= kEps && std::fabs(x.y - v.y) <= kEps; };
            const double cross = ex * (x.y - p.y) - ey * (x.x - p.x);
            const bool between = (x.x > std::min(p.x, q.x) && x.x < std::max(p.x, q.x)) ||
                                 (x.y > std::min(p.y, q.y) && x.y < std::max(p.y, q.y));
            if (atEnd(p) || atEnd(q) || (std::fabs(cross) <= kEps && between)) {
                shifted.push_back(x);
                seg = k;
                break;
            }
        }
    }
    if (!r2.empty() && shifted.size() + 1 == r2.size()) {
        shifted.push_back(r2.back());
        o2.RemoveAll();
        AppendVector(shifted, o2);
    }
    out1.AddTail(&o1);
    out2.AddTail(&o2);
}

}  // namespace tessaro

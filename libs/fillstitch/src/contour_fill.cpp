// Contour fill: an odd number of running-stitch lines between the two sides of a section, each
// dividing every row in equal parts, sewn back and forth with their penetrations staggered.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "row_pairing.h"
#include "section_stitches.h"
#include "stitch_rhythm.h"

namespace tessaro {

namespace {

// How far a stitch may stray from the contour line it is sewn along (internal units).
constexpr double kLineSag = 5.0;

double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The fraction of the spacing that a crowded line end keeps.
double ShortFraction(const ContourShortFields& f, int run) {
    if (f.bShortType != 0) return f.dShortPercent[g_KernelRand() % 15];
    switch (f.bShortMaxCount) {
        case 2: return f.dShortPercent[1 + run % 2];
        case 3: return f.dShortPercent[3 + run % 3];
        case 4: return f.dShortPercent[6 + run % 4];
        case 5: return f.dShortPercent[10 + run % 5];
        default: return f.dShortPercent[0];
    }
}

// Moves the first points of the line (given as grid indices in walking order) onto the point cut
// back from its end; only the first half of the line is walked.
void CutBack(ContourGrid& grid, int j, bool fromStart, double cut) {
    const int n = grid.rows;
    auto at = [&](int k) -> dPOINT& { return grid.At(j, fromStart ? k : n - 1 - k); };
    double covered = 0.0;
    for (int k = 0; k + 1 <= n / 2 && k + 1 < n; ++k) {
        const double seg = Dist(at(k), at(k + 1));
        if (covered + seg > cut) {
            const double t = seg > 0.0 ? (cut - covered) / seg : 0.0;
            const dPOINT p(at(k).x + (at(k + 1).x - at(k).x) * t, at(k).y + (at(k + 1).y - at(k).y) * t);
            for (int q = 0; q <= k; ++q) {
                at(q).x = p.x;
                at(q).y = p.y;
            }
            return;
        }
        covered += seg;
    }
    // A line half shorter than the cut keeps its end.
}

// Pushes the end point of a line outwards along its end segment.
void PushOut(dPOINT& end, const dPOINT& next, double d) {
    const double len = Dist(end, next);
    if (len < 1e-15) return;
    end.x += (end.x - next.x) / len * d;
    end.y += (end.y - next.y) / len * d;
}

void ExtendEnds(ContourGrid& grid, const FILL_PARAM& fp) {
    const int k = fp.bSawtoothRange;
    if (k == 0 || grid.rows < 2) return;
    const double D = 10.0 * fp.dSawtoothDepth;
    const int n = grid.rows;
    if (fp.bSawtoothSides != 2)
        for (int j = grid.lines - 2; j >= 1; --j)
            PushOut(grid.At(j, 0), grid.At(j, 1), (double)(g_KernelRand() % (k + 1)) / k * D);
    if (fp.bSawtoothSides != 1)
        for (int j = grid.lines - 2; j >= 1; --j)
            PushOut(grid.At(j, n - 1), grid.At(j, n - 2), (double)(g_KernelRand() % (k + 1)) / k * D);
}

STITCH_PT Stitch(const dPOINT& p) { return STITCH_PT(p.x, p.y, 0, 1); }

// The point at distance `at` along line j from row 0.
dPOINT PointAlong(const ContourGrid& grid, int j, double at) {
    double start = 0.0;
    for (int i = 0; i + 1 < grid.rows; ++i) {
        const dPOINT &a = grid.At(j, i), &b = grid.At(j, i + 1);
        const double seg = Dist(a, b);
        if (at <= start + seg) {
            const double t = seg > 0.0 ? std::max(0.0, at - start) / seg : 0.0;
            return dPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        start += seg;
    }
    return grid.At(j, grid.rows - 1);
}

// Penetrations along line j, walked from row 0: positions g, g + step, ... below the line's
// length, with the distance of each from the line's start.
struct Penetration {
    dPOINT point;
    double at;
};

std::vector<Penetration> WalkLine(const ContourGrid& grid, int j, double g, StitchRhythm& rhythm, double& total) {
    std::vector<Penetration> out;
    const int n = grid.rows;
    total = 0.0;
    for (int i = 0; i + 1 < n; ++i) total += Dist(grid.At(j, i), grid.At(j, i + 1));
    if (!std::isfinite(total) || !std::isfinite(g)) return out;
    g_CheckedRowCount(total);
    double start = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const dPOINT &a = grid.At(j, i), &b = grid.At(j, i + 1);
        const double seg = Dist(a, b);
        while (g <= start + seg && g < total) {
            const double t = seg > 0.0 ? (g - start) / seg : 0.0;
            out.push_back({dPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t), g});
            g += rhythm.Next();
        }
        start += seg;
    }
    return out;
}

// The rhythm leaves the last penetration of a line up to a stitch and the end gap short of the
// line's end, and a chisel tip starts the line back from the turn: the stitch from the end (or the
// turn from the neighbouring line) to that penetration would then be sewn longer than the stitch
// length. One more penetration splits it, halfway but no nearer the end than `least` and no nearer
// the penetration than the shortest stitch. `lowEnd` and `highEnd` are the points sewn next to the
// line's ends at row 0 and at its last row.
void SplitLongEnds(const ContourGrid& grid, int j, std::vector<Penetration>& pen, double total,
                   const dPOINT* lowEnd, const dPOINT* highEnd, double L, double least, double shortest) {
    if (pen.empty() || !(L > 0.0)) return;
    if (lowEnd && Dist(*lowEnd, pen.front().point) > L) {
        const double d = pen.front().at, at = std::max(least, d / 2);
        if (at <= d - shortest) pen.insert(pen.begin(), {PointAlong(grid, j, at), at});
    }
    if (highEnd && Dist(*highEnd, pen.back().point) > L) {
        const double d = total - pen.back().at, at = total - std::max(least, d / 2);
        if (at >= pen.back().at + shortest) pen.push_back({PointAlong(grid, j, at), at});
    }
}

// A stitch is sewn straight from one penetration to the next; where line j bends between them (a
// tight bowl round a counter) the straight stitch would cut across whatever the bend goes round.
// The line's own point farthest from such a stitch becomes a penetration, again and again, until
// every stitch keeps within `sag` of its line. `lowEnd` and `highEnd` are the points sewn next to
// the line's ends (its own end points, or the turns from and to its neighbours), so that the stitches
// from and to them are kept on the line too; no point nearer an end than `least` is added.
void KeepStitchesOnTheLine(const ContourGrid& grid, int j, std::vector<Penetration>& pen, double total,
                           const dPOINT* lowEnd, const dPOINT* highEnd, double least, double sag) {
    const int n = grid.rows;
    if (n < 3 || !(sag > 0.0)) return;
    std::vector<double> at((size_t)n, 0.0);
    for (int i = 1; i < n; ++i) at[(size_t)i] = at[(size_t)i - 1] + Dist(grid.At(j, i - 1), grid.At(j, i));
    std::vector<Penetration> all;
    if (lowEnd) all.push_back({*lowEnd, 0.0});
    all.insert(all.end(), pen.begin(), pen.end());
    if (highEnd) all.push_back({*highEnd, total});
    if (all.size() < 2) return;
    std::vector<Penetration> kept{all.front()};
    // Each stitch is split at its worst vertex, then the two halves are looked at in turn.
    std::vector<Penetration> todo(all.rbegin(), all.rend() - 1);
    while (!todo.empty()) {
        const Penetration a = kept.back(), b = todo.back();
        const double len = Dist(a.point, b.point);
        double worst = sag;
        int pick = -1;
        for (int i = 1; i + 1 < n; ++i) {
            const double ai = at[(size_t)i];
            if (ai <= a.at || ai >= b.at || ai < least || ai > total - least) continue;
            const dPOINT& q = grid.At(j, i);
            const double d = len > 1e-9 ? std::fabs((b.point.x - a.point.x) * (q.y - a.point.y) -
                                                    (b.point.y - a.point.y) * (q.x - a.point.x)) / len
                                        : Dist(a.point, q);
            if (d > worst) worst = d, pick = i;
        }
        if (pick >= 0)
            todo.push_back({grid.At(j, pick), at[(size_t)pick]});
        else {
            kept.push_back(b);
            todo.pop_back();
        }
    }
    if (lowEnd) kept.erase(kept.begin());
    if (highEnd) kept.pop_back();
    pen.swap(kept);
}

// The needle points sewn so far with the line each belongs to, looked up by cells of the reach.
class SewnPoints {
public:
    explicit SewnPoints(double reach) : m_reach(reach) {}
    // True when a point of another line lies within the reach of p: a line meets its own start
    // only at the seam of a closed section, which is no crowding.
    bool Near(const dPOINT& p, int line) const {
        if (!Usable(p)) return false;
        const long long cx = Cell(p.x), cy = Cell(p.y);
        for (long long x = cx - 1; x <= cx + 1; ++x)
            for (long long y = cy - 1; y <= cy + 1; ++y) {
                const auto it = m_cells.find(Key(x, y));
                if (it == m_cells.end()) continue;
                for (const Sewn& q : it->second)
                    if (q.line != line && Dist(p, q.point) < m_reach) return true;
            }
        return false;
    }
    void Add(const dPOINT& p, int line) {
        if (Usable(p)) m_cells[Key(Cell(p.x), Cell(p.y))].push_back({p, line});
    }

private:
    struct Sewn {
        dPOINT point;
        int line;
    };
    bool Usable(const dPOINT& p) const {
        return m_reach > 0.0 && std::fabs(p.x / m_reach) < 1e15 && std::fabs(p.y / m_reach) < 1e15;
    }
    long long Cell(double v) const { return (long long)std::floor(v / m_reach); }
    // Cells that share a key only cost a few more distance checks.
    static unsigned long long Key(long long x, long long y) {
        return (unsigned long long)x * 0x9E3779B97F4A7C15ULL ^ (unsigned long long)y;
    }

    double m_reach;
    std::unordered_map<unsigned long long, std::vector<Sewn>> m_cells;
};

// The section: its two sides (the outer lines, which the end effects leave alone) joined by its
// first and last rows.
class SectionOutline {
public:
    explicit SectionOutline(const ContourGrid& grid) {
        for (int i = 0; i < grid.rows; ++i) m_ring.push_back(grid.At(0, i));
        for (int i = grid.rows - 1; i >= 0; --i) m_ring.push_back(grid.At(grid.lines - 1, i));
        m_ring.push_back(m_ring.front());
    }
    // True when the straight stitch from a to b stays in the section; touching its outline counts
    // as in.
    bool Holds(const dPOINT& a, const dPOINT& b) const {
        const double ab = Dist(a, b);
        if (!(ab > kTouch)) return true;
        const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        for (size_t k = 0; k + 1 < m_ring.size(); ++k) {
            const dPOINT &c = m_ring[k], &d = m_ring[k + 1];
            if (std::max(c.x, d.x) < x0 || std::min(c.x, d.x) > x1 || std::max(c.y, d.y) < y0 ||
                std::min(c.y, d.y) > y1)
                continue;
            const double cd = Dist(c, d);
            if (!(cd > kTouch)) continue;
            const double sc = Side(a, b, c) / ab, sd = Side(a, b, d) / ab;
            const double sa = Side(c, d, a) / cd, sb = Side(c, d, b) / cd;
            if (Apart(sc, sd) && Apart(sa, sb)) return false;
        }
        // With no crossing the stitch is in or out as a whole (its ends may lie on the outline).
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        bool in = false;
        for (size_t k = 0; k + 1 < m_ring.size(); ++k) {
            const dPOINT &c = m_ring[k], &d = m_ring[k + 1];
            if ((c.y > my) != (d.y > my) && mx < (d.x - c.x) * (my - c.y) / (d.y - c.y) + c.x) in = !in;
        }
        return in;
    }

private:
    static constexpr double kTouch = 1e-6;
    static double Side(const dPOINT& a, const dPOINT& b, const dPOINT& p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    // Clearly on opposite sides.
    static bool Apart(double u, double v) {
        return (u > kTouch && v < -kTouch) || (u < -kTouch && v > kTouch);
    }

    std::vector<dPOINT> m_ring;
};

// Where a crowded point cannot be left out because the stitch over it would be too long, a spot
// on that stitch clear of every point sewn on another line, with both halves between the shortest
// and the longest stitch and in the section. The middle is tried first, then spots ever nearer
// the ends.
bool FreeSpotBetween(const dPOINT& from, const dPOINT& to, int line, const SewnPoints& sewn,
                     const SectionOutline& section, double shortest, double longest, dPOINT& spot) {
    constexpr int kTries = 16;
    for (int i = 0; i <= kTries; ++i) {
        const double off = 0.5 * ((i + 1) / 2) / (kTries / 2 + 1);
        const double t = i % 2 ? 0.5 - off : 0.5 + off;
        const dPOINT q(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        const double a = Dist(from, q), b = Dist(q, to);
        if (a > longest || b > longest || a < shortest || b < shortest || sewn.Near(q, line)) continue;
        if (!section.Holds(from, q) || !section.Holds(q, to)) continue;
        spot = q;
        return true;
    }
    return false;
}

// Where the lines converge (the poles of a circle, the tip of a lens) their ends and penetrations
// crowd one spot, which a machine punches into a hole: a needle point within the reach of one
// already sewn on another line is left out. The reach is the shortest stitch, but under half the
// line spacing, so that lines laid at their own spacing never thin each other. Where the stitch
// over the point would grow past the longest stitch, the point moves to a free spot on that
// stitch instead; it stays where there is none, or where the stitch would leave the section
// (across the inside of a bend). The first and the last stay. line[k] is the line of s[k].
std::vector<STITCH_PT> SkipCrowdedPoints(const std::vector<STITCH_PT>& s, const std::vector<int>& line,
                                         const SectionOutline& section, double reach, double shortest,
                                         double longest) {
    if (s.size() < 3 || !(reach > 0.0)) return s;
    std::vector<STITCH_PT> kept;
    kept.reserve(s.size());
    SewnPoints sewn(reach);
    for (size_t k = 0; k < s.size(); ++k) {
        const dPOINT p(s[k].x, s[k].y);
        if (k > 0 && k + 1 < s.size() && sewn.Near(p, line[k])) {
            const dPOINT from(kept.back().x, kept.back().y), to(s[k + 1].x, s[k + 1].y);
            const bool holds = section.Holds(from, to);
            if (Dist(from, to) <= longest && holds) continue;
            dPOINT spot;
            if (holds && FreeSpotBetween(from, to, line[k], sewn, section, shortest, longest, spot)) {
                STITCH_PT moved = s[k];
                moved.x = spot.x;
                moved.y = spot.y;
                kept.push_back(moved);
                sewn.Add(spot, line[k]);
                continue;
            }
        }
        kept.push_back(s[k]);
        sewn.Add(p, line[k]);
    }
    return kept;
}

}  // namespace

ContourShortFields::ContourShortFields(const FILL_PARAM& p)
    : bShortOn(p.bShortOn), bShortType(p.bShortType), dShortSpacingRatio(p.dShortSpacingRatio),
      bShortMaxCount(p.bShortMaxCount) {
    std::copy(std::begin(p.dShortPercent), std::end(p.dShortPercent), dShortPercent);
}

void g_ShortenContourEnds(ContourGrid& grid, const ContourShortFields& fields, double spacing) {
    if (!fields.bShortOn || grid.lines < 3 || grid.rows < 1) return;
    const double T = fields.dShortSpacingRatio * spacing;
    for (int side = 0; side < 2; ++side) {
        const int row = side == 0 ? 0 : grid.rows - 1;
        dPOINT kept = grid.At(0, row);
        int run = 0;
        for (int j = 1; j <= grid.lines - 2; ++j) {
            const dPOINT p = grid.At(j, row);
            if (Dist(p, kept) >= T) {
                kept = p;
                run = 0;
                continue;
            }
            const double f = ShortFraction(fields, run++);
            CutBack(grid, j, side == 0, (1.0 - f) * spacing);
        }
    }
}

void g_CreateContourStitch(const CList<dPOINT>& side1, const CList<dPOINT>& side2, const FILL_PARAM& params,
                           const STITCH_PARAM& stitch, CList<STITCH_PT>& out) {
    const INT_PTR count = side1.GetCount();
    if (count < 1 || count != side2.GetCount()) return;
    std::vector<dPOINT> P, Q;
    for (POSITION a = side1.GetHeadPosition(), b = side2.GetHeadPosition(); a && b;) {
        P.push_back(side1.GetNext(a));
        Q.push_back(side2.GetNext(b));
    }
    const double S = 10.0 * stitch.dContourSpacing;
    double W = 0.0;
    for (size_t i = 0; i < P.size(); ++i) W = std::max(W, Dist(P[i], Q[i]));
    const double x = W / S + 1.0;
    double lines = std::trunc(x);
    if (x - lines > 0.5) lines += 1.0;
    ContourGrid grid;
    grid.lines = g_CheckedRowCount(lines);
    if (grid.lines % 2 == 0) ++grid.lines;
    grid.rows = (int)count;
    g_CheckedRowCount((double)grid.lines * grid.rows);
    grid.points.resize((size_t)grid.lines * (size_t)grid.rows);
    for (int i = 0; i < grid.rows; ++i)
        for (int j = 0; j < grid.lines; ++j) {
            const double t = grid.lines > 1 ? (double)j / (grid.lines - 1) : 0.0;
            grid.At(j, i) = dPOINT(P[i].x + (Q[i].x - P[i].x) * t, P[i].y + (Q[i].y - P[i].y) * t);
        }

    if (params.bSawtoothOn) ExtendEnds(grid, params);
    g_ShortenContourEnds(grid, ContourShortFields(params), S);

    const double L = stitch.bContourStitchLen10;
    const double m = stitch.bContourShortest10;
    const double chisel = 10.0 * stitch.dContourChisel;
    const bool place = L > 1e-6;
    StitchRhythm rhythm(L);
    if (stitch.dContourRandom > 0.0) {
        const double w = std::max(m, (1.0 - stitch.dContourRandom) * L);
        rhythm.SetRandom(w, L - w);
    }
    auto advanceTo = [&](double& g, double least) {
        if (!std::isfinite(g)) return;
        if (g < least) g += std::ceil((least - g) / L) * L;
        while (g < least) g += L;
    };

    const int n = grid.rows;
    std::vector<STITCH_PT> sewn;
    std::vector<int> lineOf;
    const dPOINT& o0 = grid.At(0, 0);
    const dPOINT& o1 = grid.At(0, n > 1 ? 1 : 0);
    const double d01 = Dist(o0, o1);
    for (int j = 0; j < grid.lines; ++j) {
        std::vector<STITCH_PT> line;
        const dPOINT first = grid.At(j, 0), last = grid.At(j, n - 1);
        std::vector<Penetration> pen;
        double total = 0.0;
        if (place && n > 1) {
            const dPOINT F = g_FootOnLine(first, o0, o1);
            double g = j * stitch.dContourOffset * L + (Dist(F, o1) - d01);
            if (g > L && std::isfinite(g)) g -= std::ceil((g - L) / L) * L;
            while (g > L) g -= L;
            const bool forward = j % 2 == 0;
            const double least = forward ? std::max(m, 1e-9) : stitch.bContourTipType == 0 ? std::max(chisel, 1e-9) : 1e-9;
            advanceTo(g, least);
            pen = WalkLine(grid, j, g, rhythm, total);
            const double endGap = forward || stitch.bContourTipType != 0 ? m : chisel;
            if (!pen.empty() && total - pen.back().at < endGap) pen.pop_back();
            // The points sewn next to the line's ends: its own end points where it has them, else the
            // turns from the line before (at its last row) and to the line after (at row 0).
            const bool ends = stitch.bContourTipType != 0;
            const dPOINT prevLast = j > 0 ? grid.At(j - 1, n - 1) : last;
            const dPOINT prevFirst = j > 0 ? grid.At(j - 1, 0) : first;
            const dPOINT* lowEnd = &first;
            const dPOINT* highEnd = &last;
            dPOINT before, after;
            if (!forward) {
                if (!(ends && Dist(last, prevLast) >= m)) {
                    before = dPOINT(sewn.back().x, sewn.back().y);
                    highEnd = &before;
                }
                if (!(ends && Dist(first, prevFirst) >= m)) {
                    after = j + 1 < grid.lines ? grid.At(j + 1, 0) : first;
                    lowEnd = j + 1 < grid.lines ? &after : nullptr;
                }
            }
            const double endLeast = !forward && !ends ? std::max(chisel, m) : m;
            SplitLongEnds(grid, j, pen, total, lowEnd, highEnd, L, endLeast, m);
            KeepStitchesOnTheLine(grid, j, pen, total, lowEnd, highEnd, endLeast, kLineSag);
        }
        if (j % 2 == 0) {
            line.push_back(Stitch(first));
            for (const Penetration& p : pen) line.push_back(Stitch(p.point));
            if (n > 1) line.push_back(Stitch(last));
        } else {
            const dPOINT prevFirst = grid.At(j - 1, 0), prevLast = grid.At(j - 1, n - 1);
            const bool ends = stitch.bContourTipType != 0;
            if (ends && Dist(last, prevLast) >= m) line.push_back(Stitch(last));
            for (auto it = pen.rbegin(); it != pen.rend(); ++it) line.push_back(Stitch(it->point));
            if (ends && n > 1 && Dist(first, prevFirst) >= m) line.push_back(Stitch(first));
        }
        sewn.insert(sewn.end(), line.begin(), line.end());
        lineOf.insert(lineOf.end(), line.size(), j);
    }
    const SectionOutline section(grid);
    const double reach = std::min(m, S / 2);
    for (const STITCH_PT& s : SkipCrowdedPoints(sewn, lineOf, section, reach, m, (double)params.bJumpMaxStitch10))
        out.AddTail(s);
}

}  // namespace tessaro

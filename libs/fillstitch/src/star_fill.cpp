#include "star_fill.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "common/fillgeom.h"
#include "fill_dispatch.h"
#include "row_groups.h"

namespace tessaro {

namespace {

double Dist(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

// More steps than this cannot come from a real star; such a step places nothing.
constexpr double kMaxStarSteps = 1e7;

}  // namespace

void g_SplitStarOutline(const CList<dPOINT>& outline, double rx, double ry, CList<dPOINT>& half1,
                        CList<dPOINT>& half2) {
    half1.RemoveAll();
    half2.RemoveAll();
    if (outline.IsEmpty()) return;

    std::vector<dPOINT> pts;
    pts.reserve((size_t)outline.GetCount());
    for (POSITION p = outline.GetHeadPosition(); p;) pts.push_back(outline.GetNext(p));

    size_t start = 0;
    double best = Dist(pts[0].x, pts[0].y, rx, ry);
    for (size_t i = 1; i < pts.size(); ++i) {
        if (pts[i].nType == 3) continue;
        const double d = Dist(pts[i].x, pts[i].y, rx, ry);
        if (d < best) {
            best = d;
            start = i;
        }
    }

    const size_t n = pts.size();
    for (size_t k = 0; k < 7; ++k) half1.AddTail(pts[(start + k) % n]);
    for (size_t k = 0; k < 6; ++k) half2.AddTail(pts[(start + 6 + k) % n]);
    half2.AddTail(pts[start]);

    half1.GetHead().nType = 2;
    half1.GetTail().nType = 2;
    half2.GetHead().nType = 2;
    half2.GetTail().nType = 2;
}

void g_ResampleStarOutline(CList<dPOINT>& half1, CList<dPOINT>& half2, double step) {
    CList<dPOINT> path;
    for (POSITION p = half1.GetHeadPosition(); p;) path.AddTail(half1.GetNext(p));
    POSITION p2 = half2.GetHeadPosition();
    if (p2) half2.GetNext(p2);
    while (p2) path.AddTail(half2.GetNext(p2));

    CList<dPOINT> flat;
    g_FlattenCurveDPointList(path, 1, flat);
    half1.RemoveAll();
    half2.RemoveAll();
    if (flat.IsEmpty()) return;

    std::vector<dPOINT> poly;
    poly.reserve((size_t)flat.GetCount());
    for (POSITION p = flat.GetHeadPosition(); p;) poly.push_back(flat.GetNext(p));

    double length = 0.0;
    for (size_t i = 1; i < poly.size(); ++i) length += Dist(poly[i - 1].x, poly[i - 1].y, poly[i].x, poly[i].y);

    const bool canStep = step > 1e-6 && std::isfinite(length) && length / step < kMaxStarSteps;
    int n = 0;
    if (canStep) {
        n = (int)(length / step);
        if (n > 0) {
            if (n % 2 == 0) ++n;
            step = length / n;
        }
    }

    int placed = 0;
    if (canStep) {
        // Points at whole multiples of the step, each on the segment its arc length falls on.
        double segStart = 0.0;
        double target = step;
        for (size_t i = 1; i < poly.size(); ++i) {
            const dPOINT& a = poly[i - 1];
            const dPOINT& b = poly[i];
            const double d = Dist(a.x, a.y, b.x, b.y);
            const double segEnd = segStart + d;
            while (d > 0.0 && target <= segEnd) {
                const double t = (target - segStart) / d;
                const dPOINT q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
                (placed <= n / 2 ? half1 : half2).AddTail(q);
                ++placed;
                target = step * (placed + 1);
            }
            segStart = segEnd;
        }
    }
    const dPOINT& end = poly.back();
    (placed > n / 2 ? half2 : half1).AddTail(dPOINT(end.x, end.y));
}

namespace {

// The needle points placed so far, looked up by cells of the reach.
class PlacedPoints {
public:
    explicit PlacedPoints(double reach) : m_reach(reach) {}
    bool Near(double x, double y) const {
        if (!Usable(x, y)) return false;
        const long long cx = Cell(x), cy = Cell(y);
        for (long long i = cx - 1; i <= cx + 1; ++i)
            for (long long j = cy - 1; j <= cy + 1; ++j) {
                const auto it = m_cells.find(Key(i, j));
                if (it == m_cells.end()) continue;
                for (const dPOINT& q : it->second)
                    if (Dist(x, y, q.x, q.y) < m_reach) return true;
            }
        return false;
    }
    void Add(double x, double y) {
        if (Usable(x, y)) m_cells[Key(Cell(x), Cell(y))].push_back(dPOINT(x, y));
    }

private:
    bool Usable(double x, double y) const {
        return m_reach > 0.0 && std::fabs(x / m_reach) < 1e15 && std::fabs(y / m_reach) < 1e15;
    }
    long long Cell(double v) const { return (long long)std::floor(v / m_reach); }
    static unsigned long long Key(long long x, long long y) {
        return (unsigned long long)x * 0x9E3779B97F4A7C15ULL ^ (unsigned long long)y;
    }

    double m_reach;
    std::unordered_map<unsigned long long, std::vector<dPOINT>> m_cells;
};

// The needle points of a star crowd where its rows converge; a cut closer than this to one
// already placed is left out or moved along its row. A tenth of a millimetre, as a machine
// punches a hole about that wide.
constexpr double kStarCrowdReach = 1.0;
// How far a cut may move along its row, in tenths of a millimetre per try.
constexpr double kStarCutTry = 1.0;

}  // namespace

void g_SplitStarRows(CList<STITCH_PT>& stitches, bool markAll, double t, double l) {
    if (!(l > 1e-6)) return;
    POSITION pos = stitches.GetHeadPosition();
    if (!pos) return;
    PlacedPoints placed(kStarCrowdReach);
    for (POSITION p = pos; p;) {
        const STITCH_PT& s = stitches.GetNext(p);
        placed.Add(s.x, s.y);
    }
    // The cuts of the stitch split last, as shares of it: a repeated row sewn back over it takes
    // the same holes.
    std::vector<double> lastCuts;
    STITCH_PT lastA{}, lastB{};
    bool haveLast = false;
    POSITION prevPos = pos;
    stitches.GetNext(pos);
    while (pos) {
        const POSITION curPos = pos;
        const STITCH_PT a = stitches.GetAt(prevPos);
        const STITCH_PT& b = stitches.GetNext(pos);
        const double len = Dist(a.x, a.y, b.x, b.y);
        if (len > t) {
            double k = g_LongStitchCuts(len, t, l);
            if (std::fmod(k, 2.0) == 1.0 && k + 1 < std::floor(len)) k += 1;
            const BYTE mark = markAll || (a.nMark == 2 && b.nMark == 2) ? 2 : 1;
            std::vector<double> cuts;
            if (haveLast && a.x == lastB.x && a.y == lastB.y && b.x == lastA.x && b.y == lastA.y) {
                for (auto it = lastCuts.rbegin(); it != lastCuts.rend(); ++it) cuts.push_back(len - *it);
            } else {
                // Each cut stays where the equal pieces put it unless it lands on a needle point
                // already placed; then it moves along the row to the nearest free spot that keeps
                // both its pieces within t, or with none free is left out where the stitch over it
                // stays within t. Else it stays.
                const double piece = len / (k + 1);
                double from = 0.0;
                for (double i = 1; i <= k; i += 1) {
                    const double nominal = piece * i;
                    const double next = std::min(len, piece * (i + 1));
                    auto at = [&](double d, double& x, double& y) {
                        x = a.x + (b.x - a.x) * d / len;
                        y = a.y + (b.y - a.y) * d / len;
                    };
                    double x, y;
                    at(nominal, x, y);
                    if (mark == 2 || !placed.Near(x, y)) {
                        cuts.push_back(nominal);
                        from = nominal;
                        continue;
                    }
                    // No piece shorter than half the others, none longer than t.
                    const double lo = std::max(from + piece / 2, next - t), hi = std::min(from + t, next - piece / 2);
                    double chosen = nominal;
                    for (double m = kStarCutTry; nominal - m >= lo || nominal + m <= hi; m += kStarCutTry) {
                        if (nominal + m <= hi) {
                            at(nominal + m, x, y);
                            if (!placed.Near(x, y)) {
                                chosen = nominal + m;
                                break;
                            }
                        }
                        if (nominal - m >= lo) {
                            at(nominal - m, x, y);
                            if (!placed.Near(x, y)) {
                                chosen = nominal - m;
                                break;
                            }
                        }
                    }
                    if (chosen == nominal && next - from <= t) continue;
                    cuts.push_back(chosen);
                    from = chosen;
                }
            }
            POSITION at = prevPos;
            for (double d : cuts) {
                STITCH_PT s;
                s.x = a.x + (b.x - a.x) * d / len;
                s.y = a.y + (b.y - a.y) * d / len;
                s.nMark = mark;
                at = stitches.InsertAfter(at, s);
                placed.Add(s.x, s.y);
            }
            lastCuts = std::move(cuts);
            lastA = a;
            lastB = b;
            haveLast = true;
        }
        prevPos = curPos;
    }
}

void g_FillStarRegion(CList<dPOINT>& outline, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                      CList<STITCH_PT>& out) {
    const FillRoutines& routines = g_FillRoutines();
    const double step = params.bGradientOn ? 1.0 : stitch.dZigzagSpacing * 10;
    if (outline.IsEmpty()) return;

    CList<dPOINT> A, B;
    g_SplitStarOutline(outline, region.ptStart.x, region.ptStart.y, A, B);
    g_ResampleStarOutline(A, B, step);
    if (params.bGradientOn && routines.densityGradient) routines.densityGradient(A, B, params);

    // Row i now joins A(i+1) and B(i): the needle zigzags from B to the next point of A.
    if (!A.IsEmpty()) B.AddTail(A.RemoveHead());

    if (params.bCompensateOn && routines.pullCompensation) routines.pullCompensation(A, B, params);
    if (params.bSawtoothOn && routines.sawtoothEdge) routines.sawtoothEdge(A, B, params);

    CList<STITCH_PT> rows;
    POSITION pa = A.GetHeadPosition(), pb = B.GetHeadPosition();
    while (pa && pb) {
        const dPOINT& b = B.GetNext(pb);
        rows.AddTail(STITCH_PT(b.x, b.y, 0, 1));
        const dPOINT& a = A.GetNext(pa);
        rows.AddTail(STITCH_PT(a.x, a.y, 0, 1));
    }
    if (!B.IsEmpty()) {
        rows.AddTail(STITCH_PT(B.GetTail().x, B.GetTail().y, 0, 1));
        rows.AddTail(STITCH_PT(B.GetHead().x, B.GetHead().y, 0, 1));
    }

    if (stitch.bZigzagRepeat > 1 && routines.repeatEverySegment) routines.repeatEverySegment(rows, stitch.bZigzagRepeat);
    g_SplitStitchesAtLines(params, rows);
    // Every row of a star crosses the whole shape: its long stitches are cut into shorter
    // stitches that sew, never into jumps.
    if (routines.splitLongStitches)
        routines.splitLongStitches(rows, false, (double)params.bJumpMaxStitch10, (double)params.bJumpLength10);

    out.AddTail(&rows);
}

}  // namespace tessaro

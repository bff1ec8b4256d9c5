#include "towel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "complex_region.h"
#include "outline_services.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "toothbrush.h"

namespace plorwin {

namespace {

constexpr double kTiny = 1e-6;
constexpr double kPi = 3.141592653589793;
// The longest stitch a machine sews, and the longest jump of a move.
constexpr double kLongestStitch = 12100.0;
constexpr double kLongestJump = 7000.0;
// How far a run may stray outside the outlines (a row end shortened off the outline, rounding).
constexpr double kStray = 300.0;

bool RunStaysInside(CTPoint a, CTPoint b, const FLAT_OUTLINES& outlines) { return g_RunStaysInside(a, b, outlines, kStray); }

void AddCut(CList<CTPoint, CTPoint>& path, CTPoint from, CTPoint to, double step) {
    CList<CTPoint, CTPoint> inner;
    g_AddTowelLoop(from, to, inner, step);
    path.AddTail(&inner);
}

bool Same(const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y; }

double Dist(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

// The run along the outline that both points lie on, the shorter way round, as corner points
// from a to b; empty when no outline passes near both.
std::vector<CTPoint> RunAlongOutline(CTPoint a, CTPoint b, const FLAT_OUTLINES& outlines) {
    std::vector<CTPoint> best;
    double bestLength = 1e300;
    for (const std::vector<CTPoint>& o : outlines) {
        const size_t n = o.size();
        if (n < 3) continue;
        // The nearest segment of the closed outline to each point.
        auto nearest = [&](CTPoint p, size_t& seg, CTPoint& q) {
            double d = 1e300;
            for (size_t i = 0; i < n; ++i) {
                double qx, qy;
                const double e = g_NearestPointOnSegment(o[i], o[(i + 1) % n], p.x, p.y, qx, qy);
                if (e < d) {
                    d = e;
                    seg = i;
                    q = CTPoint((int)std::lround(qx), (int)std::lround(qy));
                }
            }
            return d;
        };
        size_t sa = 0, sb = 0;
        CTPoint qa, qb;
        if (nearest(a, sa, qa) > 2 * kStray + 500 || nearest(b, sb, qb) > 2 * kStray + 500) continue;
        for (int way = 0; way < 2; ++way) {
            std::vector<CTPoint> run{a, qa};
            if (sa != sb) {
                // Forward from sa's end to sb's start, or backward from sa's start to sb's end.
                for (size_t i = way == 0 ? (sa + 1) % n : sa;; i = way == 0 ? (i + 1) % n : (i + n - 1) % n) {
                    run.push_back(o[i]);
                    if (i == (way == 0 ? sb : (sb + 1) % n)) break;
                }
            }
            run.push_back(qb);
            run.push_back(b);
            double length = 0;
            for (size_t i = 1; i < run.size(); ++i) length += Dist(run[i - 1].x, run[i - 1].y, run[i].x, run[i].y);
            if (length < bestLength) {
                bestLength = length;
                best = run;
            }
        }
    }
    return best;
}

void AppendStitch(CTPoint p, BYTE kind, CList<CStitchPos, CStitchPos>& out) {
    CStitchPos s(p.x, p.y);
    s.nStitchKind = kind;
    out.AddTail(s);
}

// The move from the last stitch of out to the point to, to included: a straight run when it
// stays inside, else a run along the outline both ends lie on (the second layer covers the
// first layer's runs), else a trimmed jump that lands on to.
// The rows still to be sewn, and how near a point must lie to one of them to be covered.
struct LATER_ROWS {
    std::vector<std::pair<CTPoint, CTPoint>> rows;
    double reach = 0;
};

// Whether every point of the run lies under a row still to be sewn.
bool Covered(const std::vector<CTPoint>& run, const LATER_ROWS& later) {
    for (size_t i = 1; i < run.size(); ++i) {
        const double d = Dist(run[i - 1].x, run[i - 1].y, run[i].x, run[i].y);
        const int n = std::max(1, (int)std::ceil(d / 500.0));
        for (int k = i == 1 ? 0 : 1; k <= n; ++k) {
            const double x = run[i - 1].x + ((double)run[i].x - run[i - 1].x) * k / n;
            const double y = run[i - 1].y + ((double)run[i].y - run[i - 1].y) * k / n;
            bool under = false;
            for (const auto& r : later.rows) {
                double qx, qy;
                if (g_NearestPointOnSegment(r.first, r.second, x, y, qx, qy) <= later.reach) {
                    under = true;
                    break;
                }
            }
            if (!under) return false;
        }
    }
    return true;
}

void Travel(CTPoint from, CTPoint to, double step, const FLAT_OUTLINES& outlines, CList<CStitchPos, CStitchPos>& out,
            const LATER_ROWS* later = nullptr) {
    if (Same(from, to)) return;
    // On the last layer only the rows still to come cover a run: a run they leave bare is a
    // trimmed jump instead.
    auto hidden = [&](const std::vector<CTPoint>& run) { return !later || Covered(run, *later); };
    CList<CTPoint, CTPoint> run;
    if (RunStaysInside(from, to, outlines) && hidden({from, to})) {
        AddCut(run, from, to, step);
        run.AddTail(to);
        g_AppendPointsAsStitches(run, out);
        return;
    }
    const std::vector<CTPoint> along = RunAlongOutline(from, to, outlines);
    bool inside = !along.empty();
    for (size_t i = 1; inside && i < along.size(); ++i) inside = RunStaysInside(along[i - 1], along[i], outlines);
    if (inside && hidden(along)) {
        for (size_t i = 1; i < along.size(); ++i) {
            if (Same(along[i], along[i - 1])) continue;
            AddCut(run, along[i - 1], along[i], step);
            run.AddTail(along[i]);
        }
        g_AppendPointsAsStitches(run, out);
        return;
    }
    CList<CStitchPos, CStitchPos> move;
    const double d = Dist(from.x, from.y, to.x, to.y);
    g_SplitMoveIntoStitches(from, to, move, step, std::min(kLongestJump, d / 3.5));
    // The move starts at the last stitch sewn, which takes the trim; the jumps land on to.
    if (!move.IsEmpty()) {
        if (!out.IsEmpty()) out.GetTail().nAttrCode = move.GetHead().nAttrCode;
        move.RemoveHead();
    }
    out.AddTail(&move);
    AppendStitch(to, 2, out);
}

// Whether p lies on the straight line through a and b, beyond b.
bool Continues(const CTPoint& a, const CTPoint& b, const CTPoint& p) {
    const double dx = (double)b.x - a.x, dy = (double)b.y - a.y, l = std::hypot(dx, dy);
    if (!(l > kTiny)) return false;
    const double across = std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / l;
    const double along = (dx * (p.x - a.x) + dy * (p.y - a.y)) / l;
    return across <= 5.0 && along > l;
}

// One layer: the row regions, their paths, and every region's path as stitches, each reached
// from the end of the one before. A run of a path that would leave the outlines (between rows
// that meet the outline on either side of a notch) travels as a move between regions does.
// On the last layer a move between regions is sewn only where the rows still to come cover it.
void SewLayer(OWNED_REGION_INFOS& regions, double step, const FLAT_OUTLINES& outlines, bool last,
              CList<CStitchPos, CStitchPos>& out) {
    g_BuildTowelLoops(regions, step);
    double gap = 0;  // between neighbouring rows
    for (POSITION p = regions.GetHeadPosition(); p && gap <= 0;) {
        const CRegionInfoData* r = regions.GetNext(p);
        if (r->Rows.GetCount() < 2) continue;
        const CDirectLineData* a = r->Rows.GetHead();
        const CDirectLineData* b = r->Rows.GetAt(r->Rows.FindIndex(1));
        const double l = Dist(a->First.x, a->First.y, a->Second.x, a->Second.y);
        if (l > kTiny)
            gap = std::fabs(((double)a->Second.x - a->First.x) * ((double)b->First.y - a->First.y) -
                            ((double)a->Second.y - a->First.y) * ((double)b->First.x - a->First.x)) / l;
    }
    while (!regions.IsEmpty()) {
        LATER_ROWS later;
        if (last) {
            later.reach = 0.6 * gap;  // a point between two rows is covered by the nearer
            for (POSITION p = regions.GetHeadPosition(); p;) {
                const CRegionInfoData* r = regions.GetNext(p);
                for (POSITION q = r->Rows.GetHeadPosition(); q;) {
                    const CDirectLineData* row = r->Rows.GetNext(q);
                    later.rows.push_back({row->First, row->Second});
                }
            }
        }
        CRegionInfoData* r = regions.RemoveHead();
        std::vector<CTPoint> path;
        for (POSITION p = r->Path.GetHeadPosition(); p;) path.push_back(r->Path.GetNext(p));
        delete r;
        if (path.empty()) continue;
        if (out.IsEmpty()) AppendStitch(path[0], 1, out);
        else Travel(CTPoint(out.GetTail().x, out.GetTail().y), path[0], step, outlines, out, last ? &later : nullptr);
        for (size_t i = 0; i + 1 < path.size();) {
            if (RunStaysInside(path[i], path[i + 1], outlines)) {
                AppendStitch(path[i + 1], 1, out);
                ++i;
                continue;
            }
            // The whole straight run this piece belongs to.
            size_t j = i + 1;
            while (j + 1 < path.size() && Continues(path[i], path[j], path[j + 1])) ++j;
            Travel(path[i], path[j], step, outlines, out);
            i = j;
        }
    }
}

// Sewn stitches longer than a machine sews are cut into equal pieces.
void SplitLongStitches(CList<CStitchPos, CStitchPos>& out) {
    POSITION p = out.GetHeadPosition();
    if (!p) return;
    CStitchPos prev = out.GetNext(p);
    while (p) {
        const POSITION here = p;
        const CStitchPos s = out.GetNext(p);
        const double d = Dist(prev.x, prev.y, s.x, s.y);
        if (s.nStitchKind == 1 && prev.nStitchKind == 1 && d > kLongestStitch) {
            const int n = (int)std::ceil(d / kLongestStitch);
            for (int i = 1; i < n; ++i) {
                CStitchPos q((int)std::lround(prev.x + ((double)s.x - prev.x) * i / n),
                             (int)std::lround(prev.y + ((double)s.y - prev.y) * i / n));
                out.InsertBefore(here, q);
            }
        }
        prev = s;
    }
}

}  // namespace

void g_AddTowelLoop(CTPoint from, CTPoint to, CList<CTPoint, CTPoint>& out, double step) {
    out.RemoveAll();
    if (!(step > kTiny) || !std::isfinite(step)) return;
    const double d = g_DistOfTwoPoint(from, to);
    const double pieces = d / step;
    if (!(pieces >= 2.0)) return;
    const long n = (long)std::min(pieces, 1e7);  // a step this small against the segment is no step
    for (long i = 1; i < n; ++i) {
        CTPoint p;
        g_GetLineInnerPoint(from, to, p, d * (double)i / (double)n);
        out.AddTail(p);
    }
}

void g_BuildTowelLoops(CList<CRegionInfoData*>& regions, double step) {
    for (POSITION p = regions.GetHeadPosition(); p;) {
        CRegionInfoData* r = regions.GetNext(p);
        if (r->Mode != 0 || r->Rows.IsEmpty()) continue;
        CTPoint current;
        int k = 0;
        for (POSITION q = r->Rows.GetHeadPosition(); q;) {
            const CDirectLineData* row = r->Rows.GetNext(q);
            ++k;
            if (k == 1) {
                r->Path.AddTail(row->First);
                AddCut(r->Path, row->First, row->Second, step);
                current = row->Second;
                continue;
            }
            // Even rows go back from their second end, odd ones forward from their first.
            const CTPoint near = k % 2 == 0 ? row->Second : row->First;
            const CTPoint far = k % 2 == 0 ? row->First : row->Second;
            r->Path.AddTail(current);
            AddCut(r->Path, current, near, step);
            r->Path.AddTail(near);
            AddCut(r->Path, near, far, step);
            current = far;
        }
        r->Path.AddTail(current);
    }
}

void g_CreateTowelStitch(CTypedPtrList<CObList, CComplexline*>& lines, CStitchFillType& fill, CTPoint dirStart,
                         CTPoint dirEnd, CTPoint start, CTPoint end, CList<CStitchPos, CStitchPos>& out) {
    if (lines.IsEmpty()) return;
    const int* v = fill.m_Towel.m_nValue;
    const double spacing = v[1] / 10.0;
    const double step = v[2] * 10.0;
    const double shorten = v[4] * 10.0;

    OWNED_COMPLEX_LINES work;
    g_CopyComplexLines(lines, work);
    FLAT_OUTLINES outlines;
    g_FlattenOutlines(work, outlines);

    CList<CStitchPos, CStitchPos> made;
    {
        OWNED_REGION_INFOS first;
        g_RegionInfoFromOutlines(dirStart, dirEnd, start, end, spacing, work, first);
        SewLayer(first, step, outlines, false, made);
    }

    CTPoint turned = dirEnd;
    g_RotationPoint(dirStart, turned, kPi * 90 / 180);
    OWNED_REGION_INFOS second;
    g_RegionInfoFromOutlines(dirStart, turned, start, end, spacing, work, second);
    for (POSITION p = second.GetHeadPosition(); p;) {
        CRegionInfoData* r = second.GetNext(p);
        for (POSITION q = r->Rows.GetHeadPosition(); q;) {
            const POSITION at = q;
            CDirectLineData* row = r->Rows.GetNext(q);
            // Shortened by half its length or more, a row would turn round and leave the outline.
            if (shorten * 2 >= g_DistOfTwoPoint(row->First, row->Second)) {
                r->Rows.RemoveAt(at);
                delete row;
                continue;
            }
            if (shorten != 0) g_ExtrendLine(row->First, row->Second, -shorten, -shorten);
        }
    }
    SewLayer(second, step, outlines, true, made);
    SplitLongStitches(made);
    out.AddTail(&made);
}

}  // namespace plorwin

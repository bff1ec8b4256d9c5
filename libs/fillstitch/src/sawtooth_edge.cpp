// Sawtooth edge: on chosen rows one end is pulled towards the other side by a fraction of the row,
// so the edge shows teeth. Fractions come from a table or from the 2053/13849 generator, seeded
// from the side lengths, so the same section always gets the same teeth.
#include <cmath>
#include <vector>

#include "common/kernelguard.h"
#include "common/stitchgeom.h"
#include "common/stitchpoly.h"
#include "fill_passes.h"
#include "fill_state.h"

namespace tessaro {

namespace {

const int kTableSize = 10;
const int kGeneratorPeriod = 65536;

// The settings of one side's teeth.
struct ToothSide {
    int kind;  // 1 random teeth in runs, 2 random teeth on every row, else tabled teeth
    int count;
    const double* table;
    double lo, hi, leastChange;
    int period;
};

// Builds the new points of the side s (rows against o). The first and the last point of s stay;
// the walk ends at the last point of the first side or of s, or where o ends.
std::vector<dPOINT> WalkSide(const CList<dPOINT>& s, const CList<dPOINT>& o, const CList<dPOINT>& first,
                             const ToothSide& t, double seed, double amplitude) {
    std::vector<dPOINT> out;
    out.push_back(s.GetHead());
    const POSITION firstTail = first.GetTailPosition();
    const POSITION sTail = s.GetTailPosition();
    POSITION ps = s.GetHeadPosition(), po = o.GetHeadPosition(), pf = first.GetHeadPosition();
    s.GetNext(ps);
    o.GetNext(po);
    first.GetNext(pf);

    const bool variation = g_RandomSwitch != 0 && t.count > 0;
    double x = seed, previous = 0;
    int k = 0, j = 0;
    int slotCount[kTableSize] = {};
    while (ps && po && pf && pf != firstTail && ps != sTail) {
        const dPOINT& p = s.GetNext(ps);
        const dPOINT& q = o.GetNext(po);
        first.GetNext(pf);

        dPOINT moved = p;
        int counter = 0;  // the count the extra variation reads; 0 gives none
        if (t.kind == 1 || t.kind == 2) {
            if (t.kind == 2 || k < t.count) {
                x = g_NextRandomInRange(x, previous, t.lo, t.hi, t.leastChange);
                moved = g_LerpDPoint(p, q, previous);
                ++k;
            } else {
                k = 0;
                counter = ++j;
            }
        } else if (k < t.count) {
            moved = g_LerpDPoint(p, q, t.table[k]);
            counter = ++slotCount[k];
            ++k;
        } else {
            k = 0;
            counter = ++j;
        }

        if (variation && counter % t.period != 0) {
            const dPOINT from = moved;
            if (counter % t.count != 0)
                g_ExtendRowEnd(q, from, amplitude, moved);
            else
                g_ShortenRowEnd(q, from, amplitude, moved);
        }
        out.push_back(moved);
    }
    if (sTail != s.GetHeadPosition()) out.push_back(s.GetTail());
    return out;
}

// Writes pts over the nodes of the list and drops the nodes left over, so the kept nodes keep
// their positions.
void Refill(CList<dPOINT>& list, const std::vector<dPOINT>& pts) {
    POSITION pos = list.GetHeadPosition();
    for (const dPOINT& p : pts) {
        if (pos) {
            list.SetAt(pos, p);
            list.GetNext(pos);
        } else {
            list.AddTail(p);
        }
    }
    while (list.GetCount() > (INT_PTR)pts.size()) list.RemoveTail();
}

// The bounds are taken as lo and hi in the order the record holds them. Tabled teeth have ten
// fractions, so a larger count counts as ten.
ToothSide MakeToothSide(int kind, int count, const double* table, double lo, double hi, double leastChange) {
    const bool tabled = kind != 1 && kind != 2;
    return ToothSide{kind, tabled && count > kTableSize ? kTableSize : count, table, lo, hi, leastChange,
                     count < 5 ? 5 : 3};
}

double ClampLeastChange(double c) {
    if (c < 0) return 0.1;
    return c > 0.3 ? 0.3 : c;
}

}  // namespace

double g_NextRandomInRange(double x, double& previous, double lo, double hi, double c) {
    const double need = (hi - lo) * c;
    double v = previous;
    for (int draws = 0; draws < kGeneratorPeriod; ++draws) {
        g_NextRandom2053(x);
        v = lo + (x / 65536.0) * (hi - lo);
        if (hi == lo || std::fabs(v - previous) >= need) break;
    }
    previous = v;
    return x;
}

dPOINT g_LerpDPoint(const dPOINT& a, const dPOINT& b, double t) {
    return dPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

namespace {

void MoveRowEnd(const dPOINT& a, const dPOINT& b, double newLength, double length, dPOINT& out) {
    if (length < 1e-15) {
        if (newLength < 1e-15) {
            out.x = a.x;
            out.y = a.y;
        }
        return;
    }
    out.x = a.x + (b.x - a.x) * newLength / length;
    out.y = a.y + (b.y - a.y) * newLength / length;
}

}  // namespace

void g_ExtendRowEnd(const dPOINT& a, const dPOINT& b, double d, dPOINT& out) {
    const double len = g_DistOfTwoPtFill(a.x, a.y, b.x, b.y);
    MoveRowEnd(a, b, len + d, len, out);
}

void g_ShortenRowEnd(const dPOINT& a, const dPOINT& b, double d, dPOINT& out) {
    const double len = g_DistOfTwoPtFill(a.x, a.y, b.x, b.y);
    MoveRowEnd(a, b, len - d, len, out);
}

void g_ApplySawtoothEdge(CList<dPOINT>& first, CList<dPOINT>& second, const FILL_PARAM& params) {
    const int mode = params.bSawtoothSides;
    if (mode > 2 || first.IsEmpty() || second.IsEmpty()) return;

    ToothSide a = MakeToothSide(params.nSawtoothTypeA, params.nSawtoothCountA, params.dSawtoothRatioA,
                                params.dSawtoothMaxA, params.dSawtoothMinA, params.dSawtoothRandomA);
    ToothSide b = MakeToothSide(params.nSawtoothTypeB, params.nSawtoothCountB, params.dSawtoothRatioB,
                                params.dSawtoothMaxB, params.dSawtoothMinB, params.dSawtoothRandomB);

    double seed = 0;
    if (a.kind > 0 || b.kind > 0) {
        a.leastChange = ClampLeastChange(a.leastChange);
        b.leastChange = ClampLeastChange(b.leastChange);
        const double total = g_GetCurvePolylineLength(first, FALSE) + g_GetCurvePolylineLength(second, FALSE);
        seed = total - std::trunc(total);
        if (!std::isfinite(seed)) seed = 0;
    }

    const double amplitude = 10 * params.dSawtoothAmplitude;
    // Both walks read the sides as they were before the pass.
    std::vector<dPOINT> newFirst, newSecond;
    if (mode != 2) newFirst = WalkSide(first, second, first, a, seed, amplitude);
    if (mode != 1) newSecond = WalkSide(second, first, first, b, seed, amplitude);
    if (mode != 2) Refill(first, newFirst);
    if (mode != 1) Refill(second, newSecond);
}

}  // namespace tessaro

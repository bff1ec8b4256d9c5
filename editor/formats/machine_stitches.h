// What the machine-file readers and writers share: collecting read stitches with positions checked
// and centred on the design origin, and cutting moves that a record cannot carry.
#pragma once

#include <vector>

#include "afx.h"
#include "common/stitchpos.h"

// The widest design a machine file may hold, per axis, in design units.
constexpr long long MACHINE_SPAN_MAX = 1000000000;
// A design unit is a thousandth of a millimetre: a file step of 0.1 mm is this many.
constexpr int MACHINE_UNITS_PER_STEP = 100;

// Stitches as a reader finds them, at 64-bit positions; the list goes out only whole, centred.
class CMachineStitchCollector {
public:
    // false (and nothing added) when the stitch would make the design wider than
    // MACHINE_SPAN_MAX on an axis.
    bool Add(long long x, long long y, const CStitchPos& codes);
    void Reserve(size_t n) { m_stitches.reserve(n); }
    bool IsEmpty() const { return m_stitches.empty(); }
    // The stitches so far, at positions relative to the first, for passes over their codes.
    std::vector<CStitchPos>& Stitches() { return m_stitches; }
    size_t GetCount() const { return m_stitches.size(); }
    // Appends the stitches moved so that the centre of their bounding rectangle (at least one
    // unit wide and high) lands on the design origin, halves rounded down.
    void TakeCentred(CStitchPosList& out);

private:
    std::vector<CStitchPos> m_stitches;  // positions relative to the first stitch
    long long m_x0 = 0, m_y0 = 0;
    long long m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
};

// Puts jumps behind every trim stitch (trim code 25) that has fewer than jumps of them, so that
// each trim reaches the machine as the run of jumps it takes for one: the missing jumps share the
// way to the next stitch (a trim inserted between stitches has none) on the 0.1 mm grid, each
// moving at least one step; where the way is too short for that (and at the design's end) they
// go one step aside and back.
void g_AddTrimJumps(CStitchPosList& stitches, int jumps);

// A design coordinate in 0.1 mm: v / 100 to the nearest integer, an exact half to the even one.
long long g_DesignToStep(long long v);

// Whether a record of that reach carries the move (dx, dy).
inline bool g_FitsReach(long long dx, long long dy, int reach)
{
    return dx <= reach && dx >= -reach && dy <= reach && dy >= -reach;
}

// The part of a move (dx, dy) that a record of reach finalReach cannot carry goes, whole, into
// jump records of reach jumpReach in front of it, as equal as whole steps allow; dx and dy are
// then 0. A move within reach stays.
template <class EmitJump>
void g_CutMoveIntoJumps(long long& dx, long long& dy, int finalReach, int jumpReach, EmitJump emit)
{
    const long long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const long long m = ax > ay ? ax : ay;
    if (m <= finalReach) return;
    const long long k = (m + jumpReach - 1) / jumpReach;
    auto share = [k](long long v, long long i) {
        // round(v * i / k), halves up, with floor division
        const long long n = 2 * v * i + k, d = 2 * k;
        return n >= 0 ? n / d : -((-n + d - 1) / d);
    };
    long long px = 0, py = 0;
    for (long long i = 1; i <= k; ++i) {
        const long long nx = share(dx, i), ny = share(dy, i);
        emit((int)(nx - px), (int)(ny - py));
        px = nx;
        py = ny;
    }
    dx = dy = 0;
}

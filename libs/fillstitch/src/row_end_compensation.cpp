// Pull and backlash compensation: row ends moved along their row.
#include <cmath>

#include "common/stitchgeom.h"
#include "fill_passes.h"

namespace tessaro {

namespace {

const double kPi = 3.14159265358979323846;

void ClearBytes(dPOINT& p) {
    p.bSelect = 0;
    p.nType = 0;
}

// Moves the chosen ends of the row p-q away from each other by d. Ends that would cross (also
// when only one moves, the test takes 2d) go to the midpoint. A row whose ends agree has no
// direction and stays as it is.
void MoveRowEnds(dPOINT& p, dPOINT& q, double d, bool moveP, bool moveQ) {
    const double a = g_GetDirectionAngle(q, p);  // direction of p - q
    if (a < 0) return;
    const double len = g_DistOfTwoPtFill(p.x, p.y, q.x, q.y);
    if (len + 2 * d < 0) {
        const dPOINT mid((p.x + q.x) / 2, (p.y + q.y) / 2);
        if (moveP) p = mid;
        if (moveQ) q = mid;
        return;
    }
    if (moveP) {
        p.x += d * std::cos(a);
        p.y += d * std::sin(a);
        ClearBytes(p);
    }
    if (moveQ) {
        q.x += d * std::cos(a + kPi);
        q.y += d * std::sin(a + kPi);
        ClearBytes(q);
    }
}

// Row r counted from 1: mode 0 every row, 1 odd rows, 2 even rows.
bool RowSelected(int mode, int r) {
    switch (mode) {
        case 0: return true;
        case 1: return r % 2 == 1;
        case 2: return r % 2 == 0;
        default: return false;
    }
}

// One backlash walk: the first side's ends (moveFirst) or the second side's on the chosen rows.
void BacklashWalk(CList<dPOINT>& first, CList<dPOINT>& second, double d, int mode, bool moveFirst) {
    POSITION a = first.GetHeadPosition(), b = second.GetHeadPosition();
    for (int r = 1; a && b; ++r) {
        dPOINT& p = first.GetNext(a);
        dPOINT& q = second.GetNext(b);
        if (RowSelected(mode, r)) MoveRowEnds(p, q, d, moveFirst, !moveFirst);
    }
}

}  // namespace

void g_ApplyPullCompensation(CList<dPOINT>& first, CList<dPOINT>& second, const FILL_PARAM& params) {
    const int mode = params.bCompensateType;
    if (mode > 2) return;
    const double d = 10 * params.dCompensateValue;
    POSITION a = first.GetHeadPosition(), b = second.GetHeadPosition();
    while (a && b) {
        dPOINT& p = first.GetNext(a);
        dPOINT& q = second.GetNext(b);
        MoveRowEnds(p, q, d, mode != 2, mode != 1);
    }
}

void g_ApplyBacklashCompensation(CList<dPOINT>& first, CList<dPOINT>& second, const STITCH_PARAM& stitch) {
    if (stitch.nBacklashOnA) BacklashWalk(first, second, stitch.nBacklashValueA / 10.0, stitch.nBacklashPosA, true);
    if (stitch.nBacklashOnB) BacklashWalk(first, second, stitch.nBacklashValueB / 10.0, stitch.nBacklashPosB, false);
}

}  // namespace tessaro

/*
 * Helps code that walks stitch lists: it measures jump runs, gives the trim limit, works out the
 * cursor's motion values and records which lists a walk has entered. Nested guards share one
 * record, which is emptied when the outermost one ends. Until then a finished inner list still
 * counts as seen.
 */
#include "primitives/stitch_walk.h"

#include <algorithm>
#include <cmath>

#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "quorith/angles.h"
#include "records/unit_conversions.h"

namespace stitchwalk {

namespace {

const double kRadToDeg = 180.0 / (2.0 * std::asin(1.0));

// The lists of the current walk; used from the interface thread only.
std::vector<const CNrvStitch*> g_walked;
int g_depth = 0;

}  // namespace

// Returns 0 with after at pos when pos is no jump; after is null when the run reaches the end of
// the list.
int JumpRun(const CList<CStitchPos, CStitchPos>& list, POSITION pos, POSITION& after)
{
    int n = 0;
    while (pos) {
        POSITION here = pos;
        const CStitchPos& s = list.GetNext(pos);
        if (!IsJump(s)) {
            after = here;
            return n;
        }
        ++n;
    }
    after = nullptr;
    return n;
}

int JumpTrimCount(const CNrvStyle* style) { return style ? style->m_nMachJumpTrim : 3; }

void FillCursorMotion(STITCH_CURSOR& cursor, const CStitchPos& s, const CTPoint& prev)
{
    const double dx = (double)s.x - prev.x;
    const double dy = (double)s.y - prev.y;
    cursor.nDx = g_RoundHalfEven(dx / 10.0);
    cursor.nDy = g_RoundHalfEven(dy / 10.0);
    cursor.nLength = g_RoundHalfEven(std::sqrt(dx * dx + dy * dy) / 10.0);
    double a = g_CalcuAngle(s.x, s.y, prev.x, prev.y) * kRadToDeg;
    // Turns the direction round by half a circle within -180 to 180: 30 becomes -150, stored as
    // -15000. Exactly 0 stays 0.
    if (a > 0) a -= 180;
    else if (a != 0) a += 180;
    cursor.nAngle = g_RoundHalfEven(a * 100.0);
}

CWalkGuard::CWalkGuard(const CNrvStitch* list)
{
    if (g_depth++ == 0) g_walked.clear();
    g_walked.push_back(list);
}

CWalkGuard::~CWalkGuard()
{
    if (--g_depth == 0) g_walked.clear();
}

bool CWalkGuard::Seen(const CNrvStitch* list)
{
    return g_depth > 0 && std::find(g_walked.begin(), g_walked.end(), list) != g_walked.end();
}

}  // namespace stitchwalk

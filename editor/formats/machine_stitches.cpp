#include "formats/machine_stitches.h"

#include <algorithm>

#include "model/nrvstyle.h"

namespace {

// Halves rounded down, so a design on one point lands on the origin wherever it was.
long long FloorHalf(long long v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

long long FloorToStep(long long v)
{
    const long long r = v % MACHINE_UNITS_PER_STEP;
    return r < 0 ? v - r - MACHINE_UNITS_PER_STEP : v - r;
}

}  // namespace

bool CMachineStitchCollector::Add(long long x, long long y, const CStitchPos& codes)
{
    if (m_stitches.empty()) {
        m_x0 = x;
        m_y0 = y;
    }
    const long long rx = x - m_x0, ry = y - m_y0;
    const long long minX = std::min(m_minX, rx), maxX = std::max(m_maxX, rx);
    const long long minY = std::min(m_minY, ry), maxY = std::max(m_maxY, ry);
    if (maxX - minX > MACHINE_SPAN_MAX || maxY - minY > MACHINE_SPAN_MAX) return false;
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
    CStitchPos s = codes;
    s.x = (int)rx;
    s.y = (int)ry;
    m_stitches.push_back(s);
    return true;
}

void CMachineStitchCollector::TakeCentred(CStitchPosList& out)
{
    if (m_stitches.empty()) return;
    const long long left = m_x0 + m_minX, top = m_y0 + m_minY;
    const long long right = m_x0 + (m_maxX == m_minX ? m_minX + 1 : m_maxX);
    const long long bottom = m_y0 + (m_maxY == m_minY ? m_minY + 1 : m_maxY);
    // The centre taken down to the file's own 0.1 mm grid: half a step off it, the stitches of a
    // design an odd number of steps wide would each be rounded when it is written out again.
    const long long ox = DESIGN_ORIGIN - FloorToStep(FloorHalf(left + right) - m_x0);
    const long long oy = DESIGN_ORIGIN - FloorToStep(FloorHalf(top + bottom) - m_y0);
    for (CStitchPos& s : m_stitches) {
        s.x = (int)(s.x + ox);
        s.y = (int)(s.y + oy);
        out.AddTail(s);
    }
    m_stitches.clear();
}

long long g_DesignToStep(long long v)
{
    long long q = v / 100, r = v % 100;
    if (r < 0) {
        r += 100;
        --q;
    }
    if (r > 50 || (r == 50 && (q & 1))) ++q;
    return q;
}

void g_AddTrimJumps(CStitchPosList& stitches, int jumps)
{
    auto isJump = [](const CStitchPos& s) { return s.nStitchKind == 2 || s.nStitchKind == 3; };
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const POSITION at = p;
        const CStitchPos trim = stitches.GetNext(p);
        if (trim.nAttrCode != 25) continue;
        int have = 0;
        for (POSITION q = p; q && have < jumps && isJump(stitches.GetAt(q)); stitches.GetNext(q)) ++have;
        const int add = jumps - have;
        const CStitchPos to = p ? stitches.GetAt(p) : trim;
        POSITION here = at;
        for (int k = 1; k <= add; ++k) {
            CStitchPos jump((int)(trim.x + ((long long)to.x - trim.x) * k / (add + 1)),
                            (int)(trim.y + ((long long)to.y - trim.y) * k / (add + 1)));
            jump.nStitchKind = 3;
            here = stitches.InsertAfter(here, jump);
        }
    }
}

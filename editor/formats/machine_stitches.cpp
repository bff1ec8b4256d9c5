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
    // round(v * i / k), halves up, with floor division
    auto share = [](long long v, long long i, long long k) {
        const long long n = 2 * v * i + k, d = 2 * k;
        return n >= 0 ? n / d : -((-n + d - 1) / d);
    };
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const POSITION at = p;
        const CStitchPos trim = stitches.GetNext(p);
        if (trim.nAttrCode != 25) continue;
        int have = 0;
        for (POSITION q = p; q && have < jumps && isJump(stitches.GetAt(q)); stitches.GetNext(q)) ++have;
        const int add = jumps - have;
        if (add <= 0) continue;
        const CStitchPos to = p ? stitches.GetAt(p) : trim;
        // The jumps lie on the files' 0.1 mm grid, each a step or more from the one before: a
        // jump record that does not move is no jump to the machine (it reads as a sequin drop).
        // A move too short to share out goes one step aside and back.
        const long long tx = g_DesignToStep(trim.x), ty = g_DesignToStep(trim.y);
        const long long dx = g_DesignToStep(to.x) - tx, dy = g_DesignToStep(to.y) - ty;
        const long long reach = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
        POSITION here = at;
        for (int k = 1; k <= add; ++k) {
            long long jx = tx, jy = ty;
            if (reach > add) {
                jx += share(dx, k, add + 1);
                jy += share(dy, k, add + 1);
            } else if (k % 2) {
                jx += dx < 0 ? -1 : 1;
            }
            CStitchPos jump((int)(jx * MACHINE_UNITS_PER_STEP), (int)(jy * MACHINE_UNITS_PER_STEP));
            jump.nStitchKind = 3;
            here = stitches.InsertAfter(here, jump);
        }
    }
}

/*
 * Draws the design grid and snaps points to its nodes. Both convert the spacing on each call under
 * the current unit setting and count whole steps outwards from the same origin, so drawn lines and
 * snapped points agree.
 */
#include "view/grid.h"

#include "afxgdi.h"
#include "globals/settings.h"
#include "quorith/numbers.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

constexpr int kOrigin = 6000000;

// Where no spacing can be laid out (0, negative or not a number), nothing is drawn or snapped.
bool Usable(double s) { return s >= 1.0; }

// Measures the distance from the origin as a positive number on either side, so rounding is
// symmetric. With a spacing of 1,000, both 6,001,600 and 5,998,400 are 1.6 steps away and go to
// 6,002,000 and 5,998,000.
int Snap(int v, double s)
{
    if (v >= kOrigin) {
        const double k = (double)g_FloatToInt(((double)v - kOrigin) / s);
        return (int)g_FloatToInt(kOrigin + k * s);
    }
    const double k = (double)g_FloatToInt(((double)kOrigin - v) / s);
    return (int)g_FloatToInt(kOrigin - k * s);
}

}  // namespace

CGrid::CGrid() : m_nUnit(g_bUseInchSize ? 2 : 0) {}

void CGrid::SetShowFlag(int show) { m_bShow = (show & 0xFF) != 0 ? 1 : 0; }

void CGrid::SetSpacing(int x, int y)
{
    m_nSpaceX = x;
    m_nSpaceY = y;
}

// A spacing of 10 means 0.10 mm, or 0.10 inch = 2.54 mm when inches are set.
double CGrid::SpacingToCoord(int spacing)
{
    const double mm = spacing / 100.0;
    return g_LengthToCoord(g_bUseInchSize ? mm * 25.4 : mm);
}

// Does not look at m_bShow; the caller decides whether the grid is shown.
void CGrid::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    const double sx = SpacingToCoord(m_nSpaceX);
    const double sy = SpacingToCoord(m_nSpaceY);
    if (!Usable(sx) || !Usable(sy)) return;

    CDC* dc = dp->pDC;
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, (COLORREF)g_clrGridColor);
    CPen* oldPen = dc->SelectObject(&pen);

    const CRect area = dp->rcVisibleDesign;
    // The layout never depends on how much is shown: at least 6000000 units each way.
    const double w = area.Width() > kOrigin ? (double)area.Width() : (double)kOrigin;
    const double h = area.Height() > kOrigin ? (double)area.Height() : (double)kOrigin;
    const long nx = g_FloatToInt(w / sx);
    const long ny = g_FloatToInt(h / sy);

    auto line = [&](int x1, int y1, int x2, int y2) {
        dc->MoveTo(g_DesignToDrawPoint(dp, x1, y1));
        dc->LineTo(g_DesignToDrawPoint(dp, x2, y2));
    };
    for (long g = 0; g < nx; ++g) {
        for (int sign : {1, -1}) {
            const int x = (int)g_FloatToInt(kOrigin + sign * (double)g * sx);
            // Lines outside the visible area are skipped, not drawn and clipped.
            if (x >= area.left && x <= area.right) line(x, area.top, x, area.bottom);
        }
    }
    for (long g = 0; g < ny; ++g) {
        for (int sign : {1, -1}) {
            const int y = (int)g_FloatToInt(kOrigin + sign * (double)g * sy);
            if (y >= area.top && y <= area.bottom) line(area.left, y, area.right, y);
        }
    }

    // The pen must be deselected before it is destroyed at the end of the scope.
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldBk);
    dc->SetROP2(oldRop);
}

void CGrid::SnapPoint(CTPoint& pt)
{
    POINT p{pt.x, pt.y};
    SnapPoint(p);
    pt.x = p.x;
    pt.y = p.y;
}

void CGrid::SnapPoint(POINT& pt)
{
    const double sx = SpacingToCoord(m_nSpaceX);
    const double sy = SpacingToCoord(m_nSpaceY);
    // The axes are independent: an unusable spacing leaves just its own coordinate unchanged.
    if (Usable(sx)) pt.x = Snap(pt.x, sx);
    if (Usable(sy)) pt.y = Snap(pt.y, sy);
}

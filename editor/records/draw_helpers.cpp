/*
 * Shared rules for the painters: whether an object needs drawing, some plane geometry, and a guard
 * for drawing-context selections. The geometry functions depend on their arguments alone.
 * CDcSelection works by state: the first change of each kind stores what was selected before, and
 * the destructor puts it back.
 */
#include "records/draw_helpers.h"

#include <cmath>

#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_para.h"

namespace drawgeom {

int IsRectIntersect(const RECT& a, const RECT& b, int whenEmpty)
{
    CRect ra(a), rb(b);
    return g_IsRectIntersect(&ra, &rb, whenEmpty);
}

int IsRectInRect(const RECT& inner, const RECT& outer)
{
    CRect ri(inner), ro(outer);
    return g_IsRectInRect(&ri, &ro);
}

}  // namespace drawgeom

int g_IsRectVisible(DRAW_PARA* dp, CRect* rect)
{
    if (!drawgeom::IsRectIntersect(*rect, dp->rcVisible, 1)) return 0;
    if (!dp->bPartial) return 1;
    if (dp->bBackBuffer) {
        const RECT r{rect->left - dp->nScrollX, rect->top - dp->nScrollY, rect->right - dp->nScrollX,
                     rect->bottom - dp->nScrollY};
        return drawgeom::IsRectIntersect(r, dp->rcClipClient, 1);
    }
    // An object without width or height, such as a level line, is tested against the clip box by
    // the touching rule instead of RectVisible.
    if (rect->IsRectEmpty()) return drawgeom::IsRectIntersect(*rect, dp->rcClip, 1);
    return dp->pDC && dp->pDC->RectVisible(rect) ? 1 : 0;
}

void g_RotatePointAbout(const int* centre, int* point, const double* angle)
{
    const double pi = 2.0 * std::asin(1.0);
    // Both branches give minus the angle, up to a full turn. With angle pi/2, phi is 3pi/2 and an
    // offset of (10, 0) becomes (0, -10).
    const double phi = *angle < 0 ? std::fabs(*angle) : 2.0 * pi - *angle;
    const double dx = point[0] - centre[0], dy = point[1] - centre[1];
    point[0] = centre[0] + g_FloatToInt(std::cos(phi) * dx - std::sin(phi) * dy);
    point[1] = centre[1] + g_FloatToInt(std::sin(phi) * dx + std::cos(phi) * dy);
}

std::vector<std::pair<double, double>> g_ChainHullOfPoints(const CChainHull& hull)
{
    using Pt = std::pair<double, double>;
    const std::vector<Pt>& p = hull.Points();
    const int n = (int)p.size();
    if (n < 3) return {};
    auto turn = [](const Pt& a, const Pt& b, const Pt& q) {
        return (b.second - a.second) * (q.first - a.first) - (b.first - a.first) * (q.second - a.second);
    };
    auto push = [&](std::vector<Pt>& chain, const Pt& q) {
        while (chain.size() >= 2 && turn(chain[chain.size() - 2], chain.back(), q) <= 0) chain.pop_back();
        chain.push_back(q);
    };
    std::vector<Pt> fwd{p[0], p[1]};
    for (int i = 2; i < n; ++i) push(fwd, p[i]);
    std::vector<Pt> back{p[n - 1], p[n - 2]};
    for (int i = 2; i < n; ++i) push(back, p[n - 1 - i]);
    // Both chains keep their end points, so the last point appears twice in the middle and the
    // result ends with the first point again.
    fwd.insert(fwd.end(), back.begin(), back.end());
    return fwd;
}

LINE_ABC g_LineThroughPoints(dPOINT p1, dPOINT p2)
{
    LINE_ABC l{p2.y - p1.y, p1.x - p2.x, p2.x * p1.y - p1.x * p2.y};
    if (l.a < 0) {
        l.a = -l.a;
        l.b = -l.b;
        l.c = -l.c;
    }
    return l;
}

dPOINT g_MirrorPointAboutLine(double a, double b, double c, double x, double y)
{
    // Dividing by s means a and b need not be normalised. About x - 2 = 0 (a = 1, b = 0, c = -2)
    // the point (5, 3) goes to (-1, 3).
    const double s = a * a + b * b;
    return dPOINT(((b * b - a * a) * x - 2 * a * b * y - 2 * a * c) / s,
                  ((a * a - b * b) * y - 2 * a * b * x - 2 * b * c) / s);
}

CDcSelection::~CDcSelection()
{
    if (m_brush && m_oldBrush) m_dc->SelectObject(m_oldBrush);
    if (m_pen && m_oldPen) m_dc->SelectObject(m_oldPen);
    if (m_rop) m_dc->SetROP2(m_oldRop);
}

void CDcSelection::Pen(CPen* pen)
{
    CGdiObject* old = m_dc->SelectObject(pen);
    // Only the first call stores the old pen; a later one would store a pen selected by this
    // object, and the destructor would then leave that one in the DC.
    if (!m_pen) m_oldPen = old;
    m_pen = true;
}

void CDcSelection::Brush(CBrush* brush)
{
    CGdiObject* old = m_dc->SelectObject(brush);
    if (!m_brush) m_oldBrush = old;
    m_brush = true;
}

void CDcSelection::Hollow()
{
    // Shares the stored brush with Brush, so the two can be mixed in any order.
    CGdiObject* old = m_dc->SelectStockObject(NULL_BRUSH);
    if (!m_brush) m_oldBrush = old;
    m_brush = true;
}

void CDcSelection::Rop(int mode)
{
    const int old = m_dc->SetROP2(mode);
    if (!m_rop) m_oldRop = old;
    m_rop = true;
}

// Drawing of what an engine kept: its split lines, the skeleton path of its last column and that
// column's two end directions, over the host's picture.
#include "afxgdi.h"
#include "engine.h"

namespace cambrin {

namespace {

// Scaling and rounding to whole pixels come before the offset is taken off, so the offset counts
// in screen pixels. At scale 0.5 with an offset of 10, x = 101 becomes 50.5, rounds to 51 and
// lands on 41. A nonzero nOffsetSwitch leaves the offset out.
CPoint ScreenPos(const CIDC2* idc, double x, double y) {
    int sx = g_RoundHalfAway(x * idc->dScale), sy = g_RoundHalfAway(y * idc->dScale);
    if (idc->nOffsetSwitch == 0) {
        sx -= idc->nOffsetX;
        sy -= idc->nOffsetY;
    }
    return CPoint(sx, sy);
}

// A solid pen selected for one drawing and put back after it.
class PenScope {
public:
    PenScope(CDC* dc, COLORREF colour, int width) : m_dc(dc) {
        m_pen.CreatePen(PS_SOLID, width, colour);
        m_old = m_dc->SelectObject(&m_pen);
    }
    // The old pen goes back in before m_pen is destroyed, since members die after this body and
    // GDI must not delete a pen that is still selected.
    ~PenScope() { m_dc->SelectObject(m_old); }

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old;
};

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

void g_DrawMarker(double x, double y, CIDC2* idc) {
    PenScope pen(idc->pDC, kBlue, 1);
    const CPoint p = ScreenPos(idc, x, y);
    // The 4 is added to pixels that are already scaled, so the square stays 8 pixels wide at every
    // zoom.
    idc->pDC->MoveTo(p.x - 4, p.y - 4);
    idc->pDC->LineTo(p.x + 4, p.y - 4);
    idc->pDC->LineTo(p.x + 4, p.y + 4);
    idc->pDC->LineTo(p.x - 4, p.y + 4);
    idc->pDC->LineTo(p.x - 4, p.y - 4);
}

void g_DrawPolyline(CIDC2* idc, const DPointList& points) {
    PenScope pen(idc->pDC, kGreen, 2);
    for (POSITION p = points.GetHeadPosition(); p;) {
        const dPOINT& a = points.GetNext(p);
        // GetNext has already moved p on to the second point. Null here means a was the last one,
        // so a list of one point draws nothing.
        if (!p) break;
        const dPOINT& b = points.GetAt(p);
        const CPoint sa = ScreenPos(idc, a.x, a.y), sb = ScreenPos(idc, b.x, b.y);
        idc->pDC->MoveTo(sa.x, sa.y);
        idc->pDC->LineTo(sb.x, sb.y);
    }
}

void g_DrawSegment(COLORREF colour, const dPOINT& from, const dPOINT& to, int width, CIDC2* idc) {
    PenScope pen(idc->pDC, colour, width);
    const CPoint a = ScreenPos(idc, from.x, from.y), b = ScreenPos(idc, to.x, to.y);
    idc->pDC->MoveTo(a.x, a.y);
    idc->pDC->LineTo(b.x, b.y);
}

void g_DrawSplitLines(CIDC2* idc, const CComplexToTwain& engine) {
    for (POSITION p = engine.m_listSplit.GetHeadPosition(); p;) {
        const CSplitLine& s = engine.m_listSplit.GetNext(p);
        g_DrawMarker(s.interA.pt.x, s.interA.pt.y, idc);
        g_DrawMarker(s.interB.pt.x, s.interB.pt.y, idc);
        g_DrawSegment(kBlue, s.interA.pt, s.interB.pt, 1, idc);
    }
}

void g_DrawEngineResults(CIDC2* idc, const CComplexToTwain& engine) {
    if (!engine.m_listDrawD.IsEmpty()) {
        DPointList flat;
        // The 0 keeps the path open, so no line runs back from its last point to its first.
        g_CurveListToPolyline(flat, engine.m_listDrawD, 0);
        g_DrawPolyline(idc, flat);
    }
    // The two end directions are drawn even when the path list is empty.
    g_DrawSegment(kBlack, engine.m_ptDrawA, engine.m_ptDrawB, 2, idc);
    g_DrawSegment(kBlack, engine.m_ptDrawC, engine.m_ptDrawD, 2, idc);
}

void g_DrawEngine(CIDC2* idc, const CComplexToTwain& engine) {
    g_DrawSplitLines(idc, engine);
    g_DrawEngineResults(idc, engine);
}

}  // namespace cambrin

// Small geometry and drawing-context helpers of the editor's drawing code, and the few
// geometry rules the painters share.
#pragma once

#include <utility>
#include <vector>

#include "afx.h"
#include "afxgdi.h"
#include "common/tpoint.h"

struct DRAW_PARA;

// 1 when the object's canvas rectangle (pixels, before scrolling) must be drawn in this paint.
int g_IsRectVisible(DRAW_PARA* dp, CRect* rect);

// Turns point about centre by -angle in the list's frame (the rotation of the geometry library
// for plain int pairs); only x and y change.
void g_RotatePointAbout(const int* centre, int* point, const double* angle);

// The ordered points whose convex chain g_ChainHullOfPoints gives; it owns the vector.
class CChainHull {
public:
    explicit CChainHull(std::vector<std::pair<double, double>>&& pts) : m_pts(std::move(pts)) {}

    int GetCount() const { return (int)m_pts.size(); }
    double GetX(int i) const { return m_pts[i].first; }
    void SetPoint(int i, double x, double y) { m_pts[i] = {x, y}; }
    const std::vector<std::pair<double, double>>& Points() const { return m_pts; }

private:
    std::vector<std::pair<double, double>> m_pts;
};

std::vector<std::pair<double, double>> g_ChainHullOfPoints(const CChainHull& hull);

struct LINE_ABC {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

// a x + b y + c = 0 through both points, a made non-negative.
LINE_ABC g_LineThroughPoints(dPOINT p1, dPOINT p2);
// Callers never pass a line with a = b = 0.
dPOINT g_MirrorPointAboutLine(double a, double b, double c, double x, double y);

// The geometry library's rules in the forms the painters use them.
namespace drawgeom {

// 1 when the closed rectangles overlap or touch; whenEmpty when either has no width and no height.
int IsRectIntersect(const RECT& a, const RECT& b, int whenEmpty);
// 1 when both corners of inner pass outer's PtInRect (left/top in, right/bottom out).
int IsRectInRect(const RECT& inner, const RECT& outer);

}  // namespace drawgeom

// Selects pens, brushes and a raster mode into a DC and selects the previous ones back, in
// reverse order, when it goes out of scope. Pens and brushes made by a painter are declared
// before it, so they are deselected before they are destroyed.
class CDcSelection {
public:
    explicit CDcSelection(CDC* dc) : m_dc(dc) {}
    ~CDcSelection();
    CDcSelection(const CDcSelection&) = delete;
    CDcSelection& operator=(const CDcSelection&) = delete;

    void Pen(CPen* pen);
    void Brush(CBrush* brush);
    void Hollow();
    void Rop(int mode);

private:
    CDC* m_dc;
    CGdiObject* m_oldPen = nullptr;
    CGdiObject* m_oldBrush = nullptr;
    bool m_pen = false;
    bool m_brush = false;
    bool m_rop = false;
    int m_oldRop = 0;
};

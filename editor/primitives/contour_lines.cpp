/*
 * Edits, measures, hit-tests and draws a list of closed contours by walking the list and handing a
 * contour's nodes to the single-outline helpers. The list owns its lines through raw pointers, so
 * taking a line out goes together with deleting it. Hole flags and rectangles are stored in the
 * lines and go stale when nodes change: g_RecalcLineBounds refreshes the rectangles,
 * g_ChooseOuterLine derives the flags from them, and g_FindOuterLine relies on the flags. Run them
 * in that order after an edit.
 */
#include "primitives/contour_lines.h"

#include <cmath>

#include "globals/settings.h"
#include "primitives/nrvprimitive.h"
#include "primitives/outline_ops.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/node_editing.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

constexpr int kClosed = 1;

template <class F>
void ForEachLine(CComplexlineList& lines, F f)
{
    // GetNext moves p on before f runs, so p already stands past the line that f receives.
    for (POSITION p = lines.GetHeadPosition(); p;) f(*lines.GetNext(p));
}

template <class F>
int AnyLine(CComplexlineList& lines, F f)
{
    // Stops at the first hit, so f must not be relied on to visit the later lines; an empty list
    // answers 0.
    for (POSITION p = lines.GetHeadPosition(); p;)
        if (f(*lines.GetNext(p))) return 1;
    return 0;
}

}  // namespace

// ---- Contours as records ---------------------------------------------------------------------

CComplexline* g_ChooseOuterLine(CComplexlineList& lines)
{
    CComplexline* best = nullptr;
    double bestArea = 0.0;
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        const CRect& r = line->m_rcBound;
        // Doubles keep large shapes from overflowing: a square of 50000 units has an area of
        // 2.5e9, beyond a 32-bit int. The absolute values let a rectangle with swapped edges count
        // too.
        const double area = std::fabs((double)r.top - r.bottom) * std::fabs((double)r.left - r.right);
        // Testing for a null best lets the first line win even with area 0; the strict comparison
        // then keeps the earlier of two equals.
        if (!best || area > bestArea) {
            best = line;
            bestArea = area;
        }
    }
    // Rewrites the flag of every line by comparing addresses, so a non-empty list ends with
    // exactly one outer contour whatever the flags were before.
    ForEachLine(lines, [&](CComplexline& l) { l.m_bHole = &l == best ? 0 : 1; });
    return best;
}

CComplexline* g_FindOuterLine(CComplexlineList& lines)
{
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        if (line->m_bHole == 0) return line;
    }
    return nullptr;
}

CComplexline* g_CopyLine(const CComplexline& src)
{
    // The caller owns the new line until it puts it in a list that g_DeleteLines will clear.
    CComplexline* line = new CComplexline;
    line->m_bClosed = src.m_bClosed;
    line->m_bHole = src.m_bHole;
    line->m_rcBound = src.m_rcBound;
    for (POSITION p = src.m_listPoint.GetHeadPosition(); p;) line->m_listPoint.AddTail(src.m_listPoint.GetNext(p));
    return line;
}

void g_CopyLines(const CComplexlineList& src, CComplexlineList& dst)
{
    // src and dst must be different lists: with two or more lines, appending to the list being
    // walked would never reach its end.
    for (POSITION p = src.GetHeadPosition(); p;) dst.AddTail(g_CopyLine(*src.GetNext(p)));
}

void g_DeleteLines(CComplexlineList& lines)
{
    while (!lines.IsEmpty()) delete lines.RemoveHead();
}

CRect g_FlatLineBounds(CList<CTPoint, CTPoint>& pts)
{
    if (pts.IsEmpty()) return CRect();
    CList<CTPoint, CTPoint> flat;
    // Measured on the flattened curve because control points can lie well off it and would make
    // the rectangle too large.
    g_TBCurveToLine(pts, flat, kClosed);
    return g_GetListBoundRect(flat);
}

// ---- Bounds and geometry ---------------------------------------------------------------------

void g_GrowToPickSize(CRect& rc)
{
    // The margin is added to the axis, not filled up to: with m at 500, an axis from 0 to 100
    // becomes -250 to 350, which is 600 wide.
    const int m = (int)g_FloatToInt(g_LengthToCoord(0.5));
    if (rc.right - rc.left < m) {
        rc.left -= m / 2;
        rc.right += m / 2;
    }
    if (rc.bottom - rc.top < m) {
        rc.top -= m / 2;
        rc.bottom += m / 2;
    }
}

CRect g_RecalcLineBounds(CComplexlineList& lines)
{
    CRect u;
    ForEachLine(lines, [&](CComplexline& l) {
        l.m_rcBound = g_FlatLineBounds(l.m_listPoint);
        // UnionRect passes over a rectangle without width or height. Only the union is grown
        // below; the rectangles stored in the lines stay exact, which keeps the area comparison in
        // g_ChooseOuterLine true to the shapes.
        u.UnionRect(&u, &l.m_rcBound);
    });
    g_GrowToPickSize(u);
    return u;
}

void g_GetOuterControlPoints(CComplexlineList& lines, CList<CTPoint, CTPoint>& out, int& closed)
{
    closed = kClosed;
    CComplexline* outer = g_FindOuterLine(lines);
    if (!outer) return;
    // Cleared only once an outer line is known. out must not be that line's own list, or its nodes
    // would be lost here.
    out.RemoveAll();
    out.AddTail(&outer->m_listPoint);
}

void g_RebuildLineCurves(CComplexlineList& lines)
{
    ForEachLine(lines, [](CComplexline& l) { CNrvPrimitive::MakeArcControlPoints(l.m_listPoint, kClosed); });
}

// ---- Hit tests -------------------------------------------------------------------------------

int g_LinesHitTestPolyline(CComplexlineList& lines, CList<CTPoint, CTPoint>& polyline)
{
    return AnyLine(lines, [&](CComplexline& l) {
        CList<CTPoint, CTPoint> flat;
        g_FlattenOutline(l.m_listPoint, flat, kClosed);
        return g_IsTwoPolylineOfInt(polyline, flat) != 0;
    });
}

int g_LinesHitTestOutline(const DRAW_PARA* dp, CComplexlineList& lines, const RECT& rcBound, double tol)
{
    if (!dp || !drawgeom::IsRectIntersect(rcBound, dp->rcVisibleDesign, 1)) return 0;
    const int t = (int)g_FloatToInt(tol);
    const CTPoint& pt = dp->pt;
    // Cheap rejection before the curve test. With left at 100 and t at 30, x = 70 goes on and x =
    // 69 is turned away.
    if (pt.x < rcBound.left - t || pt.x > rcBound.right + t || pt.y < rcBound.top - t || pt.y > rcBound.bottom + t)
        return 0;
    return AnyLine(lines, [&](CComplexline& l) { return g_OutlineNear(l.m_listPoint, kClosed, pt, tol) != 0; });
}

int g_LinesHitTestPath(CComplexlineList& lines, CTPoint pt, double tol)
{
    return AnyLine(lines, [&](CComplexline& l) { return g_HitTestPath(l.m_listPoint, pt, tol, kClosed) != 0; });
}

// ---- Node editing ----------------------------------------------------------------------------

int g_LinesInsertNode(CComplexlineList& lines, const DRAW_PARA* dp, int smooth)
{
    if (!dp) return 0;
    // A copy, so marking the node smooth does not alter the drawing context.
    CTPoint at = dp->pt;
    if (smooth) at.nType = TPOINT_SMOOTH;
    const double tol = g_CaptureTolerance(dp);
    for (POSITION p = lines.GetHeadPosition(); p;)
        if (g_InsertNodeOnPath(lines.GetNext(p)->m_listPoint, at, tol, kClosed)) return 1;
    return 0;
}

int g_LinesDeleteSelectedNodes(CComplexlineList& lines)
{
    int changed = 0;
    for (POSITION p = lines.GetHeadPosition(); p;) {
        // Kept because GetNext moves p on, while RemoveAt below needs the position of this line; p
        // already points at the next one and survives the removal.
        const POSITION at = p;
        CComplexline* line = lines.GetNext(p);
        CList<CTPoint, CTPoint> copy, anchors;
        // The deletion runs on a copy, so the line itself is replaced or dropped only after its
        // remaining anchors are counted: 3 keep it, 2 remove it.
        copy.AddTail(&line->m_listPoint);
        if (!g_DeleteSelectedNodes(copy, kClosed)) continue;
        changed = 1;
        g_CopyAnchorPoints(copy, anchors);
        if (anchors.GetCount() >= 3) {
            line->m_listPoint.RemoveAll();
            line->m_listPoint.AddTail(&copy);
        } else {
            lines.RemoveAt(at);
            delete line;
        }
    }
    // From the rectangles the lines carry now.
    g_ChooseOuterLine(lines);
    return changed;
}

int g_LinesSmoothSelectedNodes(CComplexlineList& lines)
{
    int changed = 0;
    // Uses |= instead of AnyLine, which would stop after the first contour that changed and leave
    // the others unsmoothed.
    for (POSITION p = lines.GetHeadPosition(); p;)
        changed |= g_SmoothSelectedNodes(lines.GetNext(p)->m_listPoint, kClosed) ? 1 : 0;
    return changed;
}

int g_LinesDeleteLeavesTooFewNodes(CComplexlineList& lines)
{
    // Looks for one contour that survives a trial deletion on a copy, then inverts the answer. If
    // all anchors of the outer contour are selected but a hole keeps 4, the result is 0; an empty
    // list gives 1.
    return AnyLine(lines, [](CComplexline& l) {
               CList<CTPoint, CTPoint> copy, anchors;
               copy.AddTail(&l.m_listPoint);
               g_DeleteSelectedNodes(copy, kClosed);
               g_CopyAnchorPoints(copy, anchors);
               return anchors.GetCount() >= 3;
           })
               ? 0
               : 1;
}

void g_LinesSelectNodesInRect(CComplexlineList& lines, const RECT& rc)
{
    ForEachLine(lines, [&](CComplexline& l) { g_SelectOutlineNodesInRect(l.m_listPoint, rc); });
}

int g_LinesHasNodeInRect(CComplexlineList& lines, const RECT& rc)
{
    return AnyLine(lines, [&](CComplexline& l) { return g_HasOutlineNodeInRect(l.m_listPoint, rc) != 0; });
}

int g_LinesHasSelectedNode(CComplexlineList& lines)
{
    return AnyLine(lines, [](CComplexline& l) {
        for (POSITION p = l.m_listPoint.GetHeadPosition(); p;)
            if (l.m_listPoint.GetNext(p).bSelect == 1) return true;
        return false;
    });
}

int g_LinesHasSelectedSmoothNode(CComplexlineList& lines)
{
    return AnyLine(lines, [](CComplexline& l) { return g_HasSelectedSmoothNode(l.m_listPoint, kClosed) != 0; });
}

int g_LinesHasSelectedCornerNode(CComplexlineList& lines)
{
    return AnyLine(lines, [](CComplexline& l) { return g_HasSelectedCornerNode(l.m_listPoint, kClosed) != 0; });
}

int g_LinesHasSelectedAsymmetricNode(CComplexlineList& lines)
{
    return AnyLine(lines, [](CComplexline& l) { return g_HasSelectedAsymmetricNode(l.m_listPoint, kClosed) != 0; });
}

// ---- Drawing ---------------------------------------------------------------------------------

void g_DrawLinesScalePreview(DRAW_PARA* dp, CComplexlineList& lines, int handle, const RECT& rcOld, int dx, int dy,
                             int centred)
{
    if (!dp || !dp->pDC) return;
    ForEachLine(lines, [&](CComplexline& l) {
        CList<CTPoint, CTPoint> pts;
        CNrvPrimitive::ScalePointsByHandle(l.m_listPoint, pts, handle, rcOld, dx, dy, centred);
        g_DrawInputCurve(dp, &pts, kClosed);
    });
}

void g_DrawLinesSelected(DRAW_PARA* dp, CComplexlineList& lines, const RECT& rcBound, int selected, int locked,
                         COLORREF colour)
{
    if (!dp || !dp->pDC || !g_OutlinePassVisible(dp, rcBound)) return;
    // Declared before sel so that it is destroyed after it: the pen must still exist while sel
    // holds it.
    CPen own;
    CDcSelection sel(dp->pDC);
    if (selected && g_nWorkMode == 100 && !locked) {
        sel.Pen(&g_penSelected);
    } else if (dp->bShowStitchLines) {
        // With stitch lines shown every outline takes the shared outline pen.
        sel.Pen(&g_penOutline);
    } else {
        own.CreatePen(PS_SOLID, 1, colour);
        sel.Pen(&own);
    }
    ForEachLine(lines, [&](CComplexline& l) {
        if (!l.m_listPoint.IsEmpty()) g_DrawPath(dp, &l.m_listPoint, kClosed);
    });
}

/*
 * Keeps a filled vector shape as a list of closed contours, one outer and the rest holes, and
 * builds, stores, tests, cuts and draws it. AdoptLines takes the contours over, has the outer one
 * chosen and computes m_rcBound, which Draw and several hit tests use to refuse early, so it must
 * be renewed whenever points change. For drawing, the contours are flattened to polygons and
 * handed to GDI in one call; for hit tests, InsideShape reaches its answer from the hole flags
 * instead. A knife cut builds new shapes from copied lines and leaves this one alone.
 */
#include "primitives/group_curve.h"

#include <vector>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "ostrel/manual_split.h"
#include "primitives/outline_ops.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "globals/settings.h"
#include "records/draw_para.h"

IMPLEMENT_SERIAL(CNrvPGroupCurve, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

namespace {

constexpr int kClosed = 1;

// Contours as polygons for one PolyPolygon call.
struct Polygons {
    std::vector<POINT> pts;
    std::vector<int> counts;

    void Add(const std::vector<POINT>& v)
    {
        // An empty contour is left out, as PolyPolygon takes no polygon without points. An outer
        // contour of 40 points and a hole of 12 give 52 points and the counts 40 and 12.
        if (v.empty()) return;
        pts.insert(pts.end(), v.begin(), v.end());
        counts.push_back((int)v.size());
    }
    // ALTERNATE fill, so holes stay open.
    void Draw(CDC* dc) const
    {
        if (counts.empty()) return;
        const int old = dc->SetPolyFillMode(ALTERNATE);
        dc->PolyPolygon(pts.data(), counts.data(), (int)counts.size());
        dc->SetPolyFillMode(old);
    }
    // With the pen of the line values and a brush of the fill colour when there is a fill.
    void Draw(CDC* dc, const CVectorPara& para) const
    {
        CPen pen;
        g_CreateStylePen(pen, (unsigned)para.m_nLineStyle, para.m_nLineWidth, para.m_clrLine);
        CBrush brush;
        // Pen and brush are declared before sel, so at the end of the scope sel is destroyed first
        // and the GDI objects after it.
        CDcSelection sel(dc);
        sel.Pen(&pen);
        if (para.m_nFillType != 0) {
            brush.CreateSolidBrush(para.m_clrFill);
            sel.Brush(&brush);
        } else {
            sel.Hollow();
        }
        Draw(dc);
    }
};

void Flatten(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& flat) { g_TBCurveToLine(pts, flat, kClosed); }

}  // namespace

// ---- Construction ---------------------------------------------------------------------------------

CNrvPGroupCurve::CNrvPGroupCurve(CNrvStyle* owner, CComplexlineList& lines)
    : CNrvPrimitive(owner, TYPE_CODE, PRIM_KIND_VECTOR)
{
    AdoptLines(lines);
}

CNrvPGroupCurve::CNrvPGroupCurve() = default;

CNrvPGroupCurve::~CNrvPGroupCurve() { g_DeleteLines(m_listLine); }

// From here on the shape deletes the lines, so the caller must not. The outer contour is chosen by
// the stored rectangles, which the lines have to bring along.
void CNrvPGroupCurve::AdoptLines(CComplexlineList& lines)
{
    g_ChooseOuterLine(lines);
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        line->m_bClosed = 1;
        m_listLine.AddTail(line);
    }
    RecalcBounds();
}

CNrvPGroupCurve* CNrvPGroupCurve::CNrvPGroupCurveFromList(CNrvStyle* owner, CObList& lines, int)
{
    CComplexlineList typed;
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = static_cast<CComplexline*>(lines.GetNext(p));
        // Size decides which line becomes the outer contour, so a missing rectangle is filled in
        // before the constructor compares them.
        if (line->m_rcBound.IsRectEmpty()) line->m_rcBound = g_FlatLineBounds(line->m_listPoint);
        typed.AddTail(line);
    }
    return new CNrvPGroupCurve(owner, typed);
}

CNrvPGroupCurve& CNrvPGroupCurve::operator=(const CNrvPGroupCurve& src)
{
    if (&src == this) return *this;
    CopyAttributes(const_cast<CNrvPGroupCurve*>(&src));
    g_DeleteLines(m_listLine);
    g_CopyLines(src.m_listLine, m_listLine);
    return *this;
}

CNrvPrimitive* CNrvPGroupCurve::Clone(CNrvPrimitive** ppTarget)
{
    if (!ppTarget) return nullptr;
    if (!*ppTarget) *ppTarget = new CNrvPGroupCurve;
    if (CNrvPGroupCurve* target = DYNAMIC_DOWNCAST(CNrvPGroupCurve, *ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPGroupCurve::CloneWithStitches(CNrvPrimitive** ppTarget) { return Clone(ppTarget); }

void CNrvPGroupCurve::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (int)VERSION;
        m_VectorPara.Serialize(ar);
        ar.WriteCount((ULONGLONG)m_listLine.GetCount());
        for (POSITION p = m_listLine.GetHeadPosition(); p;) ar.WriteObject(m_listLine.GetNext(p));
        return;
    }
    int version = 0;
    ar >> version;
    // Another version's fields would leave the rest of the file out of step.
    if (version != 0 && version != 1) AfxThrowArchiveException(CArchiveException::badSchema);
    // Version 0 holds no line and fill values, so the object keeps those it has; version 1 has
    // them before the contours.
    if (version == 1 && !m_VectorPara.Serialize(ar)) AfxThrowArchiveException(CArchiveException::badSchema);
    g_DeleteLines(m_listLine);
    const ULONGLONG count = ar.ReadCount();
    AfxCheckCount<char>(ar, count * 2);
    for (ULONGLONG i = 0; i < count; ++i) {
        // Only a line of its own may enter the list: the object deletes what it holds.
        CComplexline* line = static_cast<CComplexline*>(ar.ReadObject(RUNTIME_CLASS(CComplexline)));
        if (!line || m_listLine.Find(line)) AfxThrowArchiveException(CArchiveException::badClass);
        // The line joins the list at once, so that the destructor deletes it if a later read
        // throws.
        m_listLine.AddTail(line);
    }
}

// ---- Outline and bounds ---------------------------------------------------------------------------

void CNrvPGroupCurve::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    g_GetOuterControlPoints(m_listLine, out, closed);
}

void CNrvPGroupCurve::RecalcBounds() { m_rcBound = g_RecalcLineBounds(m_listLine); }

RECT& CNrvPGroupCurve::GetFullBounds(RECT& rc)
{
    CRect u;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CComplexline* line = m_listLine.GetNext(p);
        if (line->m_listPoint.IsEmpty()) continue;
        // This rectangle covers the control points too, which may lie outside the curve; the
        // stored bounds are added after the loop.
        const CRect r = g_GetListBoundRect(line->m_listPoint);
        u.UnionRect(&u, &r);
    }
    CRect full;
    full.UnionRect(&u, &m_rcBound);
    rc = full;
    return rc;
}

void CNrvPGroupCurve::RebuildCurveControls() { g_RebuildLineCurves(m_listLine); }

// ---- Hit tests ----------------------------------------------------------------------------------

int CNrvPGroupCurve::InsideShape(CTPoint pt)
{
    // The order of the contours does not matter: a point in a hole gives 0 even after the outer
    // contour has set inside to 1, and a point outside the outer contour gives 0 as soon as that
    // contour is reached. Without an outer contour the result stays 0.
    int inside = 0;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CComplexline* line = m_listLine.GetNext(p);
        const int in = g_OutlineContains(line->m_listPoint, pt);
        if (line->m_bHole == 0) {
            if (!in) return 0;
            inside = 1;
        } else if (in) {
            return 0;
        }
    }
    return inside;
}

int CNrvPGroupCurve::PointInShape(int x, int y) { return InsideShape(CTPoint(x, y)); }

int CNrvPGroupCurve::HitTestPoint(DRAW_PARA* dp)
{
    if (!dp) return 0;
    // The outline test comes first because its capture tolerance can also accept a point just
    // outside the shape.
    if (HitTestOutline(dp)) return 1;
    return InsideShape(dp->pt);
}

int CNrvPGroupCurve::HitTestPolyline(CList<CTPoint, CTPoint>& lasso) { return g_LinesHitTestPolyline(m_listLine, lasso); }

int CNrvPGroupCurve::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    if (!drawgeom::IsRectIntersect(m_rcBound, rcLasso, 1)) return 0;
    CComplexline* outer = g_FindOuterLine(m_listLine);
    if (!outer) return 1;
    return g_OutlineInLasso(outer->m_listPoint, kClosed, n, xs, ys);
}

int CNrvPGroupCurve::ContainsPoint(DRAW_PARA* dp)
{
    if (!g_OutlinePreTest(dp, m_rcBound)) return 0;
    return InsideShape(dp->pt);
}

int CNrvPGroupCurve::ContainsPointForMagic(DRAW_PARA* dp) { return ContainsPoint(dp); }

int CNrvPGroupCurve::HitTestCurve(DRAW_PARA* dp) { return ContainsPointForMagic(dp); }

int CNrvPGroupCurve::HitTestOutline(DRAW_PARA* dp)
{
    return g_LinesHitTestOutline(dp, m_listLine, m_rcBound, g_CaptureTolerance(dp));
}

int CNrvPGroupCurve::HitTestOutlineAt(DRAW_PARA* dp, CTPoint& out)
{
    if (!dp || !drawgeom::IsRectIntersect(m_rcBound, dp->rcVisibleDesign, 1)) return 0;
    const int t = (int)g_FloatToInt(g_CaptureTolerance(dp));
    const CTPoint& pt = dp->pt;
    // The rectangle is widened by the tolerance on all sides: with left 100 and t 3, x 97 goes on
    // to the contours and 96 is refused.
    if (pt.x < m_rcBound.left - t || pt.x > m_rcBound.right + t || pt.y < m_rcBound.top - t ||
        pt.y > m_rcBound.bottom + t)
        return 0;
    for (POSITION p = m_listLine.GetHeadPosition(); p;)
        if (g_SnapToOutline(dp, m_listLine.GetNext(p)->m_listPoint, kClosed, out)) return 1;
    return 0;
}

int CNrvPGroupCurve::DivideShape(CList<CTPoint, CTPoint>& knife, CObList& out)
{
    CList<CList<CComplexline*, CComplexline*>*, CList<CComplexline*, CComplexline*>*> groups;
    g_ManualSplitGroupVector(knife, m_listLine, groups);
    int made = 0;
    // The groups and their lines are taken over here: each is removed from its list before it is
    // deleted, so no list keeps a dead pointer.
    while (!groups.IsEmpty()) {
        CList<CComplexline*, CComplexline*>* piece = groups.RemoveHead();
        // The pieces are the segmentation library's records: their lines are copied into lines of
        // this program's own, so that each is stored as one, and the originals deleted.
        CObList lines;
        while (!piece->IsEmpty()) {
            CComplexline* line = piece->RemoveHead();
            if (line) {
                if (!line->m_listPoint.IsEmpty()) lines.AddTail(g_CopyLine(*line));
                delete line;
            }
        }
        delete piece;
        if (lines.IsEmpty()) continue;
        CNrvPGroupCurve* curve = CNrvPGroupCurveFromList(m_pStyle, lines, 0);
        // The new curve does not yet have this shape's look, so the line and fill values and the
        // colour index are carried over. It then passes to the caller through out.
        curve->SetVectorPara(m_VectorPara);
        curve->SetColorIndex(m_nColorIndex);
        out.AddTail(curve);
        ++made;
    }
    // No piece (a refused or failed cut): the knife must not delete this shape.
    return made ? 1 : 0;
}

// ---- Drawing ------------------------------------------------------------------------------------

void CNrvPGroupCurve::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible || !m_pStyle || !m_pStyle->m_bShowVector) return;
    RECT dev;
    g_DesignToDeviceRect(*dp, m_rcBound, dev);
    CRect r(dev);
    if (!g_IsRectVisible(dp, &r)) return;
    // The contours are collected and drawn in one call; drawn one by one, each hole would be
    // filled over the outer contour.
    Polygons poly;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> flat;
        Flatten(m_listLine.GetNext(p)->m_listPoint, flat);
        std::vector<POINT> v;
        v.reserve((size_t)flat.GetCount());
        for (POSITION q = flat.GetHeadPosition(); q;) {
            const CTPoint& pt = flat.GetNext(q);
            v.push_back(g_DesignToDrawPoint(dp, pt.x, pt.y));
        }
        poly.Add(v);
    }
    poly.Draw(dp->pDC, m_VectorPara);
}

void CNrvPGroupCurve::DrawFitted(CDC* dc, const RECT& rcFrom, int boxWidth, int boxHeight)
{
    if (!dc) return;
    Polygons poly;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> copy, flat;
        // Fitting changes the points in place, so it works on a copy, and it comes before
        // flattening so that control points are fitted with the anchors. Every contour uses the
        // same rcFrom, which keeps the holes in place within the outer contour.
        copy.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        g_FitCTPointsToBox(boxWidth, boxHeight, CRect(rcFrom), copy);
        Flatten(copy, flat);
        std::vector<POINT> v;
        for (POSITION q = flat.GetHeadPosition(); q;) {
            const CTPoint& pt = flat.GetNext(q);
            v.push_back(POINT{pt.x, pt.y});
        }
        poly.Add(v);
    }
    poly.Draw(dc, m_VectorPara);
}

void CNrvPGroupCurve::DrawToDC(CDC* dc, const RECT& rcBox)
{
    // The 5 units taken off leave a margin in the box: a width of 105 gives a fit to 100.
    DrawFitted(dc, m_rcBound, rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5);
}

void CNrvPGroupCurve::DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget)
{
    // The caller's design rectangle sets the scale here, not the shape's own bounds, so shapes
    // drawn with the same rectangles keep their relative places.
    DrawFitted(dc, rcDesign, rcTarget.right - rcTarget.left - 5, rcTarget.bottom - rcTarget.top - 5);
}

void CNrvPGroupCurve::DrawHatched(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    // With any fill type but 1 the work view's background colour is the base for the hatch and pen
    // colours below.
    const COLORREF c = m_VectorPara.m_nFillType == 1 ? m_VectorPara.m_clrFill : (COLORREF)g_clrWorkViewBkColor;
    Polygons poly;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> flat;
        Flatten(m_listLine.GetNext(p)->m_listPoint, flat);
        std::vector<POINT> v;
        for (POSITION q = flat.GetHeadPosition(); q;) {
            const CTPoint& pt = flat.GetNext(q);
            v.push_back(g_DesignToDrawPoint(dp, pt.x, pt.y));
        }
        // PolyPolygon needs at least two points per polygon, so a contour flattened to one point
        // gets a second one below it.
        if (v.size() == 1) v.push_back(POINT{v[0].x, v[0].y + 1});
        poly.Add(v);
    }
    CBrush brush;
    // COLORREF keeps red in its lowest byte, so this inverts red alone: white 0xFFFFFF gives
    // 0xFFFF00, which is cyan. The pen flips the top bit of each channel, white giving the grey
    // 0x7F7F7F, so both stand out from the base colour.
    brush.CreateHatchBrush(HS_BDIAGONAL, c ^ 0x0000FF);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, c ^ 0x808080);
    CDcSelection sel(dp->pDC);
    sel.Pen(&pen);
    sel.Brush(&brush);
    poly.Draw(dp->pDC);
}

void CNrvPGroupCurve::DrawSelected(DRAW_PARA* dp)
{
    const COLORREF colour = m_pStyle ? m_pStyle->GetPaletteColor(m_nColorIndex) : m_clrColor;
    g_DrawLinesSelected(dp, m_listLine, m_rcBound, m_bSelected, m_bLocked, colour);
}

void CNrvPGroupCurve::WriteDxf(DL_Dxf* dxf, DL_WriterA* writer)
{
    // Each contour goes out as a closed outline of its own; the hole flag is not passed on.
    for (POSITION p = m_listLine.GetHeadPosition(); p;)
        g_WriteOutlineDxf(dxf, writer, m_listLine.GetNext(p)->m_listPoint, kClosed);
}

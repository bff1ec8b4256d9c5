// Transforms, previews, drawing, hit tests, bounds, outline offsets and the flagged fill setter
// of the complex fill object.
#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/complex.h"
#include "primitives/embroidery_shared.h"
#include "primitives/fill_type_selected.h"
#include "primitives/outline_ops.h"
#include "primitives/overlap_para.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/clipper_outlines.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// Transforms, draws, hit-tests and measures a fill object, and copies flagged fill parameters into
// it. A transform gathers the outline nodes and handle points into one list, changes that list as
// a whole and writes it back in the same order; afterwards the stitches are regenerated or only
// the bounds refreshed. Previews apply their change to copies of the outlines, so the object stays
// as it is until the real transform is called. SetFillTypeSelected alters parameters only and
// leaves regeneration to the caller.
constexpr int kClosed = 1;

}  // namespace

// Nodes of every line, then the two direction points; with ends, the start and end points last.
static void GatherPoints(CComplexlineList& lines, CTPoint& dirStart, CTPoint& dirEnd, CTPoint* start, CTPoint* end,
                         CList<CTPoint, CTPoint>& out)
{
    // The order is a contract with ScatterPoints. Two lines of 4 and 3 nodes give 9 points, or 11
    // with the start and end points.
    for (POSITION p = lines.GetHeadPosition(); p;) out.AddTail(&lines.GetNext(p)->m_listPoint);
    out.AddTail(dirStart);
    out.AddTail(dirEnd);
    if (start) out.AddTail(*start);
    if (end) out.AddTail(*end);
}

// Writes the list back by position alone, so it needs the same lines, the same node counts and the
// same choice of start and end as the matching GatherPoints call. Whole points are assigned, so
// node type and selection flag come from the list too. A shorter list would run off its end.
static void ScatterPoints(CComplexlineList& lines, CTPoint& dirStart, CTPoint& dirEnd, CTPoint* start, CTPoint* end,
                          CList<CTPoint, CTPoint>& in)
{
    POSITION q = in.GetHeadPosition();
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& pts = lines.GetNext(p)->m_listPoint;
        for (POSITION r = pts.GetHeadPosition(); r;) pts.GetNext(r) = in.GetNext(q);
    }
    dirStart = in.GetNext(q);
    dirEnd = in.GetNext(q);
    if (start) *start = in.GetNext(q);
    if (end) *end = in.GetNext(q);
}

// Calls f once with all points, not once per point. f may change the points but must keep their
// number and order, since ScatterPoints assigns them back by position. The start and end points
// are included, so f must be a change that nothing else applies to them as well.
template <class F>
void CNrvPComplex::ForEachPoint(F f)
{
    CList<CTPoint, CTPoint> all;
    GatherPoints(m_listLine, m_ptDirStart, m_ptDirEnd, &m_ptStart, &m_ptEnd, all);
    f(all);
    ScatterPoints(m_listLine, m_ptDirStart, m_ptDirEnd, &m_ptStart, &m_ptEnd, all);
}

// ---- Transforms -------------------------------------------------------------------------------

void CNrvPComplex::Move(int dx, int dy)
{
    // The run bodies move the stitches and the start and end points with the given points.
    CList<CTPoint, CTPoint> pts;
    // The start and end points are left out with null pointers; gathered here, they would be moved
    // twice.
    GatherPoints(m_listLine, m_ptDirStart, m_ptDirEnd, nullptr, nullptr, pts);
    runbody::Move(*this, pts, dx, dy);
    ScatterPoints(m_listLine, m_ptDirStart, m_ptDirEnd, nullptr, nullptr, pts);
    RecalcBounds();
}

void CNrvPComplex::RotateAboutPoint(CTPoint centre, double angle)
{
    CList<CTPoint, CTPoint> pts;
    GatherPoints(m_listLine, m_ptDirStart, m_ptDirEnd, nullptr, nullptr, pts);
    // As in Move, the run body turns the stitches and both ends itself, so no regeneration is
    // needed and only the bounds are refreshed.
    runbody::Rotate(*this, pts, centre, angle);
    ScatterPoints(m_listLine, m_ptDirStart, m_ptDirEnd, nullptr, nullptr, pts);
    RecalcBounds();
}

void CNrvPComplex::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    CList<CTPoint, CTPoint> pts, scaled;
    GatherPoints(m_listLine, m_ptDirStart, m_ptDirEnd, nullptr, nullptr, pts);
    // The result goes to a second list, which must hold one point for each point in pts to be
    // scattered back. The start and end points are not in it and are scaled by their own call
    // below.
    ScalePointsByHandle(pts, scaled, handle, rcOld, dx, dy, centred);
    ScatterPoints(m_listLine, m_ptDirStart, m_ptDirEnd, nullptr, nullptr, scaled);
    ScaleStartEndByHandle(handle, rcOld, dx, dy, centred);
    // Without regenerate the stitches are not rebuilt, which suits a caller that changes several
    // things and rebuilds once at the end.
    if (regenerate) Rebuild();
    else RecalcBounds();
}

void CNrvPComplex::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    // Unlike Move and RotateAboutPoint, no run body takes part here, so the start and end points
    // have to travel in the list.
    ForEachPoint([&](CList<CTPoint, CTPoint>& all) { g_SkewOutline(all, rc, side, from, to); });
    if (regenerate) Rebuild();
    else RecalcBounds();
}

void CNrvPComplex::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    // Direction points are mirrored with the nodes, so the fill direction keeps its place relative
    // to the shape.
    ForEachPoint([&](CList<CTPoint, CTPoint>& all) { g_MirrorOutlineAboutCentre(all, rc, kind); });
    if (regenerate) Rebuild();
    else RecalcBounds();
}

void CNrvPComplex::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    ForEachPoint([&](CList<CTPoint, CTPoint>& all) { g_MirrorOutlineAboutLine(all, a, b); });
    if (regenerate) Rebuild();
    else RecalcBounds();
}

void CNrvPComplex::ReverseDirection()
{
    // The ends are exchanged together with the stitch order, so that sewing still begins at
    // m_ptStart. The outline does not change, hence no new bounds.
    std::swap(m_ptStart, m_ptEnd);
    m_Stitch.Reverse();
}

int CNrvPComplex::SwapStartEnd() { return g_SwapStartEnd(this); }
int CNrvPComplex::CanSwapStartEnd() { return g_CanSwapStartEnd(this); }

// Widens or narrows each outline by the overlap amounts and regenerates the fill. The offset is
// cut from a flattened copy of the curve, and curve nodes are then fitted to the result, so the
// nodes afterwards are new ones and the old selection is gone.
void CNrvPComplex::RebuildStructure(const OVERLAP_PARA& overlap)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CComplexline* line = m_listLine.GetNext(p);
        // The outer line (0) takes nOuter, a hole (1) takes nInner, and another value gives 0 and
        // leaves the line alone. With nOuter 30 and nInner 0 only the outer line is changed.
        const int d = line->m_bHole == 0 ? overlap.nOuter : line->m_bHole == 1 ? overlap.nInner : 0;
        if (d == 0) continue;
        CList<CTPoint, CTPoint> flat, offset, nodes;
        g_TBCurveToLine(line->m_listPoint, flat, kClosed);
        g_OffsetPathClipper(flat, d, offset, 0);
        g_IdCurveCtrlPoint(offset, nodes, g_bShapeOperateMode, kClosed);
        // A line the offset makes vanish keeps its shape rather than becoming an empty outline.
        if (nodes.IsEmpty()) continue;
        line->m_listPoint.RemoveAll();
        line->m_listPoint.AddTail(&nodes);
        // Each line keeps a box of its own, which has to follow its new points; Rebuild deals with
        // the box of the whole object.
        line->m_rcBound = g_GetListBoundRect(line->m_listPoint);
    }
    Rebuild();
}

// ---- Previews ---------------------------------------------------------------------------------

void CNrvPComplex::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                        CTPoint p1, CTPoint p2)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> pts;
        // AddTail with a list copies its elements, so the transform below works on the copy and
        // the stored nodes stay untouched.
        pts.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        // A refusal ends the whole preview, not just this line.
        if (!g_TransformPreviewOutline(pts, mode, side, centre, rc, p1, p2)) return;
        g_DrawInputCurve(dp, &pts, kClosed);
    }
}

void CNrvPComplex::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    g_DrawLinesScalePreview(dp, m_listLine, handle, rcOld, dx, dy, centred);
}

void CNrvPComplex::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                        const RECT& rc)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        // Applies the placement to the copied nodes only; stitches and handle points take no part
        // in this preview.
        g_PlacementOutline(pts, dx, dy, mirror, angle, a, b, rc);
        g_DrawInputCurve(dp, &pts, kClosed);
    }
}

void CNrvPComplex::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        // The same mirror function as in MirrorAboutLine, so the preview and the final outline
        // agree.
        g_MirrorOutlineAboutLine(pts, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
        g_DrawInputCurve(dp, &pts, kClosed);
    }
}

// ---- Drawing ----------------------------------------------------------------------------------

void CNrvPComplex::DrawLines(DRAW_PARA* dp, bool)
{
    // The pen is declared before sel and so outlives it, because locals are destroyed in reverse
    // order. A GDI pen must not be deleted while it is still selected into a device context.
    CPen thread;
    CDcSelection sel(dp->pDC);
    g_SelectOutlinePen(sel, thread, *this, dp);
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
        if (!pts.IsEmpty()) g_DrawPath(dp, &pts, kClosed);
    }
}

void CNrvPComplex::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible) return;
    RECT r;
    CRect device;
    // The bounds are in design units and the visibility test wants device units, hence the
    // conversion first.
    g_DesignToDeviceRect(*dp, GetBounds(r), device);
    if (!g_IsRectVisible(dp, &device) || !dp->bShowOutline) return;
    DrawLines(dp, false);
}

void CNrvPComplex::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    RECT r;
    CRect bounds(GetBounds(r));
    CRect area(dp->rcClip);
    // Here the bounds are compared with dp->rcClip directly, without the conversion to device
    // units that Draw makes.
    if (!g_IsRectIntersect(&bounds, &area, 1) || !dp->bShowOutline) return;
    DrawLines(dp, true);
}

// Paints a small picture of the object into rcBox: the stitches if there are some, otherwise the
// outlines.
void CNrvPComplex::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> copy;
        copy.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        // Each line is fitted against the bounds of the whole object, not its own, so holes keep
        // their size and place within the outer line. The 5 taken off leaves a little room: a box
        // 100 wide gives 95 for the shape.
        g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, m_rcBound, copy);
        g_DrawDevicePath(dc, &copy, kClosed);
    }
}

// ---- Hit tests and queries --------------------------------------------------------------------

int CNrvPComplex::HitTestPoint(DRAW_PARA* dp) { return g_HitTestPointByOutline(this, dp); }

int CNrvPComplex::HitTestPolyline(CList<CTPoint, CTPoint>& lasso) { return g_LinesHitTestPolyline(m_listLine, lasso); }

// The object counts as caught only if it lies in the lasso completely: each outline must be
// inside, and so must the stitches once generated. The comparison of boxes comes first, as it is
// the cheapest way to rule an object out.
int CNrvPComplex::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    if (m_listLine.IsEmpty()) return 0;
    CRect bounds(m_rcBound), lasso(rcLasso);
    if (!g_IsRectIntersect(&bounds, &lasso, 1)) return 0;
    for (POSITION p = m_listLine.GetHeadPosition(); p;)
        if (!g_OutlineInLasso(m_listLine.GetNext(p)->m_listPoint, kClosed, n, xs, ys)) return 0;
    if (m_bGenerated && !m_Stitch.IsInPolygon(n, xs, ys)) return 0;
    return 1;
}

void CNrvPComplex::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    g_GetOuterControlPoints(m_listLine, out, closed);
}

void CNrvPComplex::AppendOutlineRecord(CObList& out)
{
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        // The new records belong to the owner of the list, since a CObList does not delete its
        // elements. They hold copies of the nodes, so later edits of the object do not reach them.
        auto* split = new CDefinedSplit;
        split->m_listPoint.AddTail(&m_listLine.GetNext(p)->m_listPoint);
        split->m_bClosed = 1;
        out.AddTail(split);
    }
}

void CNrvPComplex::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    // The outer outline grows and the holes shrink, so every piece keeps to the filled area's edge.
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CComplexline* line = m_listLine.GetNext(p);
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(line->m_listPoint, flat, kClosed);
        // With a distance of 50 the outer line is offset by 50 and a hole by -50. The curve is
        // flattened beforehand, as the offset is taken from a polyline.
        runbody::AppendOffsetOutline(out, flat, line->m_bHole == 0 ? distance : -distance, roundJoins);
    }
}

void CNrvPComplex::GetOffsetPolylines(CObList& out, int distance, int roundJoins)
{
    GetOutlinePolylines(out, distance, roundJoins);
}

// Gives the area the object may occupy with all its attachments. Without generated stitches it is
// the stored bounds joined with the boxes of the outlines; the handle points, links, repeats and
// margin are added only once stitches exist.
RECT& CNrvPComplex::GetFullBounds(RECT& rc)
{
    CRect full(m_rcBound);
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint>& pts = m_listLine.GetNext(p)->m_listPoint;
        if (pts.IsEmpty()) continue;
        const CRect r = g_GetListBoundRect(pts);
        full.UnionRect(&full, &r);
    }
    if (m_bGenerated) {
        full.NormalizeRect();
        // A single point makes a rectangle of no size, which UnionRect would ignore as empty, so
        // the points go through g_GrowRect.
        for (const CTPoint& q : {m_ptStart, m_ptEnd, m_ptDirStart, m_ptDirEnd}) g_GrowRect(full, CRect(q.x, q.y, q.x, q.y));
        g_UniteLinkAndEmbedBounds(this, full);
        RECT r;
        if (m_pStyle && m_pStyle->m_bShowRepeat) g_GrowRect(full, GetRepeatBounds(r));
        // A margin on each side: a box from 0 to 1000 becomes -20000 to 21000.
        full.InflateRect(20000, 20000);
    }
    // rc is filled in at the end, and the returned reference is the caller's own rectangle.
    rc = full;
    return rc;
}

// ---- Fill parameters --------------------------------------------------------------------------


#define COPY_IF(block, field, flag) \
    if (mask.block.flag) to.block.field = fill.block.field

// Copies from fill just what mask flags, so one dialog can change a value on several objects
// without levelling their other settings. If the type itself is flagged, the whole parameter block
// of the new type is taken over instead. Stitches are not regenerated here.
void CNrvPComplex::SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask)
{
    CStitchFillType& to = m_FillType;
    if (!mask.m_bStitchType) {
        // The three common values and the flagged values of the current type; the shared setter
        // knows the row fills, the others of this object's types follow here.
        g_SetFillTypeSelected(to, fill, mask, false);
        // The object's own type decides, not the one in fill: on a grid object flagged motif
        // values are passed over, and only the grid flags are read.
        switch (to.m_nStitchType) {
        case FILL_TOOTHBRUSH:
            // COPY_IF takes the flag from the block of the same name in mask. It expands to a bare
            // if, so an else must not follow it.
            COPY_IF(m_Zigzag, m_nSpacing, m_bSpacing);
            // The index is part of the macro arguments, so each of the nine values is copied under
            // its own flag.
            for (int i = 0; i < 9; ++i) COPY_IF(m_Zigzag, m_nValue[i], m_bValue[i]);
            break;
        case FILL_GRID:
            COPY_IF(m_Grid, m_nDropType, m_bDropType);
            COPY_IF(m_Grid, m_nSpacing, m_bSpacing);
            COPY_IF(m_Grid, m_nStitchLength, m_bStitchLength);
            COPY_IF(m_Grid, m_nSecondAngle, m_bSecondAngle);
            break;
        case FILL_STIPPLING:
            COPY_IF(m_Stippling, m_nRingSpacing, m_bRingSpacing);
            COPY_IF(m_Stippling, m_nCurveType, m_bCurveType);
            COPY_IF(m_Stippling, m_nRingToOutline, m_bRingToOutline);
            COPY_IF(m_Stippling, m_bFillOutline, m_bFillOutline);
            COPY_IF(m_Stippling, m_nStitchLength, m_bStitchLength);
            COPY_IF(m_Stippling, m_nMinLength, m_bMinLength);
            COPY_IF(m_Stippling, m_nChordHeight, m_bChordHeight);
            break;
        case FILL_MOTIF:
            COPY_IF(m_Motif, m_nHArrange, m_bHArrange);
            COPY_IF(m_Motif, m_nVArrange, m_bVArrange);
            COPY_IF(m_Motif, m_nWidth, m_bWidth);
            COPY_IF(m_Motif, m_nHeight, m_bHeight);
            COPY_IF(m_Motif, m_nHSpacing, m_bHSpacing);
            COPY_IF(m_Motif, m_nVSpacing, m_bVSpacing);
            COPY_IF(m_Motif, m_strGroup, m_bGroup);
            COPY_IF(m_Motif, m_strMotif, m_bMotif);
            break;
        case FILL_TOWEL:
            for (int i = 0; i < 5; ++i) COPY_IF(m_Towel, m_nValue[i], m_bValue[i]);
            break;
        case FILL_TOWEL2:
            COPY_IF(m_Towel2, m_nSpacing, m_bSpacing);
            COPY_IF(m_Towel2, m_nStitchLength, m_bStitchLength);
            COPY_IF(m_Towel2, m_nUnderlayLength, m_bUnderlayLength);
            COPY_IF(m_Towel2, m_nEdgeSpacing, m_bEdgeSpacing);
            break;
        case FILL_SEQUIN:
            COPY_IF(m_FillSequin, m_bRandomFill, m_bRandomFill);
            COPY_IF(m_FillSequin, m_nSequinStyle, m_bSequinStyle);
            COPY_IF(m_FillSequin, m_nSequinType, m_bSequinType);
            COPY_IF(m_FillSequin, m_nSequinSpacing, m_bSequinSpacing);
            COPY_IF(m_FillSequin, m_nOuterDistance, m_bOuterDistance);
            break;
        default: break;
        }
        return;
    }
    // The type is changing, so apart from these three common values the single flags are no longer
    // asked.
    if (mask.m_bUnderRunLength) to.m_nUnderRunLength = fill.m_nUnderRunLength;
    if (mask.m_bUnderEdgeDist) to.m_nUnderEdgeDist = fill.m_nUnderEdgeDist;
    if (mask.m_bUnderAlongEdge) to.m_bUnderAlongEdge = fill.m_bUnderAlongEdge;
    // Only the block belonging to the new type is overwritten. The old type's block stays in the
    // object, and its values are still there if a later change names just the type's number.
    to.m_nStitchType = fill.m_nStitchType;
    switch (fill.m_nStitchType) {
    case FILL_SATIN: to.m_Satin = fill.m_Satin; break;
    case FILL_SAWTOOTH: to.m_Sawtooth = fill.m_Sawtooth; break;
    case FILL_TATAMI: to.m_Tatami = fill.m_Tatami; break;
    case FILL_ECHAR: to.m_EChar = fill.m_EChar; break;
    case FILL_TOOTHBRUSH: to.m_Zigzag = fill.m_Zigzag; break;
    case FILL_GRID: to.m_Grid = fill.m_Grid; break;
    case FILL_STIPPLING: to.m_Stippling = fill.m_Stippling; break;
    case FILL_MOTIF: to.m_Motif = fill.m_Motif; break;
    case FILL_TEXTURE: to.m_Texture = fill.m_Texture; break;
    case FILL_TOWEL: to.m_Towel = fill.m_Towel; break;
    case FILL_TOWEL2: to.m_Towel2 = fill.m_Towel2; break;
    case FILL_SEQUIN: to.m_FillSequin = fill.m_FillSequin; break;
    default: break;  // 7, 11 and 12 change only the number
    }
}

#undef COPY_IF

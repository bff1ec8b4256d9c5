/*
 * Builds the stitches of a toothbrush fill from closed or open outlines. Working copies take a
 * first offset, and prepared outlines derived from them take a second one; the rows are cut from
 * the prepared set, while the edge run, the hole runs and the crossing tests use the copies. The
 * paths are queued in one list, rows first and hole runs behind them, and are then taken off one
 * by one, each joined to the end of the one before. Stitches gather in a local list that is
 * appended to the caller's only at the end.
 */
#include "toothbrush.h"

#include <cmath>
#include <vector>

#include "common/stitchrec.h"
#include "complex_region.h"
#include "crossing_order.h"
#include "outline_services.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/bezierfit.h"
#include "quorith/pointlists.h"
#include "quorith/polylines.h"
#include "regions.h"
#include "scanlines.h"

namespace plorwin {

namespace {

// Lengths at or below this lay, split or step nothing.
constexpr double kTiny = 1e-6;

// NaN fails the comparison and infinity the second test, so both become 0 like a tiny length.
double Step(double v) { return v > kTiny && std::isfinite(v) ? v : 0.0; }

// Whether the straight move from a to b crosses one of the outlines.
bool LeavesRegion(CTPoint a, CTPoint b, std::vector<CList<CTPoint, CTPoint>>& outlines) {
    // The move is made into a two-point polyline because the crossing test takes polylines;
    // outlines of fewer than two points cannot be crossed and are passed over.
    CList<CTPoint, CTPoint> move;
    move.AddTail(a);
    move.AddTail(b);
    for (CList<CTPoint, CTPoint>& o : outlines)
        if (o.GetCount() >= 2 && g_IsTwoPolylineOfInt(move, o)) return true;
    return false;
}

// The move from the current position to the next record: a run when short enough and inside
// the outlines, else jumps. Without a usable jump length every move is a jump.
void Connect(CTPoint from, CTPoint to, double step, double maxMove, std::vector<CList<CTPoint, CTPoint>>& outlines,
             CList<CStitchPos, CStitchPos>& out) {
    CList<CStitchPos, CStitchPos> move;
    const double d = std::hypot((double)to.x - from.x, (double)to.y - from.y);
    // The outlines are tested only when the move is short enough to be a run. A crossing clears
    // the limit, which sends the move to the jump branch.
    if (maxMove > kTiny && maxMove >= d && LeavesRegion(from, to, outlines)) maxMove = 0;
    if (!(maxMove > kTiny)) {
        // The limit is derived from the distance and so is always shorter than the move: a
        // distance of 350 gets a limit of 100. Without distance nothing is added.
        if (d > 0.0) g_SplitMoveIntoStitches(from, to, move, step, d / 3.5);
    } else {
        g_SplitMoveIntoStitches(from, to, move, step, maxMove);
    }
    out.AddTail(&move);
}

}  // namespace

// The list owns its lines. Whoever takes a pointer out with RemoveHead has to delete it.
OWNED_COMPLEX_LINES::~OWNED_COMPLEX_LINES() {
    while (!IsEmpty()) delete RemoveHead();
}

OWNED_REGION_INFOS::~OWNED_REGION_INFOS() {
    while (!IsEmpty()) delete RemoveHead();
}

void g_CopyComplexLines(CTypedPtrList<CObList, CComplexline*>& lines, CTypedPtrList<CObList, CComplexline*>& out) {
    for (POSITION p = lines.GetHeadPosition(); p;) {
        const CComplexline* line = lines.GetNext(p);
        if (!line) continue;
        auto* copy = new CComplexline;
        // Handed to the list before it is filled, so the list already owns it if copying the
        // points throws.
        out.AddTail(copy);
        copy->m_bClosed = line->m_bClosed;
        copy->m_bHole = line->m_bHole;
        copy->m_rcBound = line->m_rcBound;
        copy->m_listPoint.AddTail(const_cast<CList<CTPoint, CTPoint>*>(&line->m_listPoint));
    }
}

void g_PrepareToothbrushOutlines(CTypedPtrList<CObList, CComplexline*>& copies, int outerOffset, int outerInset,
                                 int holeOffset, int holeInset, CTypedPtrList<CObList, CComplexline*>& out) {
    // The lines in copies are changed as well: with a first offset their points are replaced by
    // the moved outline, which later steps rely on. Null entries are not expected, since
    // g_CopyComplexLines leaves them out.
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CComplexline* line = copies.GetNext(p);
        const bool outer = line->m_bHole == 0;
        const int first = outer ? outerOffset : holeOffset;
        const int second = outer ? outerInset : holeInset;
        CList<CTPoint, CTPoint> w;
        g_TBCurveToLine(line->m_listPoint, w, 1);
        if (first != 0) {
            CList<CTPoint, CTPoint> moved;
            g_OffsetOutline(w, moved, 10.0 * first);
            w.RemoveAll();
            w.AddTail(&moved);
            line->m_listPoint.RemoveAll();
            line->m_listPoint.AddTail(&w);
        }
        CList<CTPoint, CTPoint> q;
        if (second != 0) {
            // The second offset starts from the outline already moved by the first. Outer lines
            // take it with a minus sign and holes with a plus: a value of 3 becomes -30 or 30.
            g_OffsetOutline(w, q, outer ? -10.0 * second : 10.0 * second);
            if (outer && !q.IsEmpty()) g_CounterClockWiseOflist(q);
        } else {
            q.AddTail(&w);
        }
        auto* made = new CComplexline;
        out.AddTail(made);
        made->m_bHole = line->m_bHole;
        made->m_bClosed = line->m_bClosed;
        made->m_listPoint.AddTail(&q);
        // An outline that the offset leaves empty is still passed on, without a bounding rectangle
        // being computed.
        if (!q.IsEmpty()) made->m_rcBound = g_GetListBoundRect(q);
    }
}

void g_RegionInfoFromOutlines(CTPoint dirStart, CTPoint dirEnd, CTPoint start, CTPoint end, double rowSpacing,
                              CTypedPtrList<CObList, CComplexline*>& outlines, CList<CRegionInfoData*>& regions) {
    // Drops the pointers without deleting what they point to, so the list should arrive empty or
    // its records be owned elsewhere.
    regions.RemoveAll();
    if (!(rowSpacing > kTiny) || !std::isfinite(rowSpacing)) return;
    CList<dPOINT> points;
    FILL_REGION region;
    g_PrepareComplexRegion(outlines, points, dirStart, dirEnd, start, end, region);

    FILL_DECOMPOSITION dec;
    dec.HoleCount = g_CountRegionHoles(region);
    if (dec.HoleCount > 0) dec.Holes = new LINKLIST[dec.HoleCount];
    g_GetRegionContours(region, points, dec.Outer, dec.Holes);
    if (!dec.Outer.Head) return;
    dec.Outer.BuildIndex();
    for (int i = 0; i < dec.HoleCount; ++i)
        if (dec.Holes[i].Head) dec.Holes[i].BuildIndex();
    g_GetKind2Contours(region, points, dec.Direction);
    g_InitRectPointRecord(dec.Box);
    g_FitDirectionLineToContour(dec.Outer, dec.Direction, dec.Box);
    // Fewer than two direction points after the fitting give no line to lay rows along, and
    // regions stays empty.
    if (dec.Direction.Count < 2) return;
    // From here each call works on lists filled by the ones before: lines are cut, clipped to the
    // contours, grouped, merged and finally turned into paths. The order is fixed.
    g_CutParallelLinesFromFifth(dec.CutPoints, dec.CutSegments, rowSpacing, dec.Direction, dec.Box);
    g_CutScanLinesByRegion(dec.Outer, dec.Holes, dec.HoleCount, dec.CutPoints, dec.CutSegments);
    g_NumberSpecialVertices(dec.Outer, dec.Holes, dec.HoleCount, dec.CutPoints);
    g_BuildGroupsFromSegments(dec.CutSegments, dec.Groups);
    g_MergeSingleLinkedGroups(dec.Groups);
    g_BuildRegionInfoList(dec.Groups, regions);
}

void g_CreateToothbrushFill(CTypedPtrList<CObList, CComplexline*>& outlines, CStitchFillType& fill, CTPoint dirStart,
                            CTPoint dirEnd, CTPoint start, CTPoint end, CStitchEffect& effect,
                            CStitchConnectType& connect, CList<CStitchPos, CStitchPos>& out) {
    if (outlines.IsEmpty()) return;
    const CStitchZigzag& z = fill.m_Zigzag;
    const int rowSpacing = z.m_nSpacing;
    const int stitchLength = z.m_nValue[0];
    const int order = z.m_nValue[2];
    const int outerInset = z.m_nValue[3];
    const int outerOffset = z.m_nValue[4];
    const int edgeRun = z.m_nValue[5];
    const int holeInset = z.m_nValue[6];
    const int holeOffset = z.m_nValue[7];
    const int mergeHoles = z.m_nValue[8];

    OWNED_COMPLEX_LINES copies, prepared;
    g_CopyComplexLines(outlines, copies);
    if (copies.IsEmpty()) return;
    g_PrepareToothbrushOutlines(copies, outerOffset, outerInset, holeOffset, holeInset, prepared);

    // An unusable stitch length becomes 0 here, and every later step receives that 0.
    const double l = Step(10.0 * stitchLength);
    CList<CStitchPos, CStitchPos> made;
    bool edgeDone = false;
    if (edgeRun != 0) {
        CComplexline* line = nullptr;
        for (POSITION p = copies.GetHeadPosition(); p;) {
            CComplexline* c = copies.GetNext(p);
            // The edge run follows the first outline that is not a hole; if all are holes, the
            // last one is used.
            if (c->m_bHole == 0) {
                line = c;
                break;
            }
        }
        if (!line) line = copies.GetTail();
        CList<CTPoint, CTPoint> w, r, s;
        g_TBCurveToLine(line->m_listPoint, w, 1);
        if (!w.IsEmpty()) {
            g_CounterClockWiseOflist(w);
            g_RestartOutlineAtPoint(start, w, r);
            g_ResamplePathWithCorners(r, 1, l, s);
            g_AppendPointsAsStitches(s, made);
        }
        edgeDone = true;
    }

    OWNED_REGION_INFOS regions;
    // Division by 10.0 keeps the fraction: a spacing of 4 gives 0.4, where whole-number division
    // would give 0 and no rows at all.
    g_RegionInfoFromOutlines(dirStart, dirEnd, start, end, rowSpacing / 10.0, prepared, regions);
    if (order == 2) g_ReverseRegionLines(regions);
    g_OrderRegionInfoList(order, regions, start);

    // The edge run may have produced nothing. Then there is no position yet, and the first path
    // starts without a connecting move.
    bool known = edgeDone && !made.IsEmpty();
    CTPoint at = known ? CTPoint(made.GetTail().x, made.GetTail().y) : CTPoint();

    if (mergeHoles != 0) {
        std::vector<CRegionInfoData*> holes;
        for (POSITION p = copies.GetHeadPosition(); p;) {
            CComplexline* c = copies.GetNext(p);
            if (c->m_bHole == 0) continue;
            auto* h = new CRegionInfoData;
            holes.push_back(h);
            g_TBCurveToLine(c->m_listPoint, h->Path, 1);
            // The first point is repeated at the end so that the crossing test and the run include
            // the closing side.
            if (!h->Path.IsEmpty()) h->Path.AddTail(CTPoint(h->Path.GetHead()));
            h->IsOutline = 1;
        }
        // Holes that cross become one run round their union, until none cross.
        for (bool merged = true; merged;) {
            // Each union replaces two paths by one, so the loop must end. The search restarts
            // after every union because the indexes have moved and the joined path may cross
            // others that were already compared.
            merged = false;
            for (size_t t = 0; t < holes.size() && !merged; ++t) {
                for (size_t u = 0; u < holes.size() && !merged; ++u) {
                    if (u == t || holes[t]->Path.IsEmpty() || holes[u]->Path.IsEmpty()) continue;
                    if (!g_IsTwoPolylineOfInt(holes[t]->Path, holes[u]->Path)) continue;
                    auto* joined = new CRegionInfoData;
                    joined->IsOutline = 1;
                    g_UniteOutlines(holes[t]->Path, holes[u]->Path, joined->Path);
                    delete holes[t];
                    delete holes[u];
                    // The larger index goes first, since erasing the smaller one would shift it:
                    // for 1 and 3, erase 3 and then 1.
                    holes.erase(holes.begin() + (long)std::max(t, u));
                    holes.erase(holes.begin() + (long)std::min(t, u));
                    holes.push_back(joined);
                    merged = true;
                }
            }
        }
        // Ownership passes to regions. Added after the ordering, the hole runs keep their place
        // behind all the rows.
        for (CRegionInfoData* h : holes) regions.AddTail(h);
    }

    const double runGap = 10.0 * effect.m_Jump.m_nJumpLength;
    std::vector<CList<CTPoint, CTPoint>> flat(copies.GetCount());
    {
        size_t i = 0;
        for (POSITION p = copies.GetHeadPosition(); p; ++i) {
            g_TBCurveToLine(copies.GetNext(p)->m_listPoint, flat[i], 1);
            // Closed in the same way, so that a connecting move through the closing side counts as
            // a crossing.
            if (!flat[i].IsEmpty()) flat[i].AddTail(CTPoint(flat[i].GetHead()));
        }
    }
    const CStitchLink& link = connect.m_LinkInside;
    while (!regions.IsEmpty()) {
        CRegionInfoData* d = regions.RemoveHead();
        // Taken off the list, d belongs to this loop and is deleted on both ways out.
        if (d->Path.IsEmpty()) {  // a region left without a path has nothing to sew
            delete d;
            continue;
        }
        CList<CTPoint, CTPoint> w;
        w.AddTail(&d->Path);
        if (known) Connect(at, w.GetHead(), l, runGap, flat, made);
        // The next move starts from the path's end point, not from the last stitch record.
        at = w.GetTail();
        known = true;
        CList<CTPoint, CTPoint> s;
        if (d->IsOutline == 1) {
            CList<CTPoint, CTPoint> r;
            g_IdCurveCtrlPointBezier(w, r, 1);
            g_ResamplePathWithCorners(r, 0, l, s);
        } else if (link.m_nLinkType != 0) {
            g_ResampleRowsAndTurns(w, s, l, Step(1000.0 * link.m_dRunLength));
        } else {
            g_ResampleRowsAndMarkedTurns(w, s, l, Step(1000.0 * link.m_dJumpLength));
        }
        g_AppendPointsAsStitches(s, made);
        delete d;
    }
    if (!made.IsEmpty()) {
        // The flags frame the whole fill, including the edge run and hole runs; a single record
        // gets both.
        made.GetHead().bFirst = 1;
        made.GetTail().bLast = 1;
    }
    out.AddTail(&made);
}

}  // namespace plorwin

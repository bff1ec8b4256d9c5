/*
 * Turns outlines into a stipple path and that path into stitches, and builds the path previews for
 * the stipple and toothbrush fills. The stitch builder copies and insets the outlines, sews an
 * optional run round the outer edge, adds the resampled path, inserts the runs round the holes and
 * then drops repeated penetrations. The stipple preview shares the inset and path steps but skips
 * the resampling. Path building works through one shared set of stipple settings, which is
 * released before each path and guarded by a scope. The public entry points run inside
 * g_KernelCall, which turns an exception into 0, and they fill the caller's list last.
 */
#include "cloud.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "complex_region.h"
#include "outline_services.h"
#include "plorwin/complexfill.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/pointlists.h"
#include "quorith/polylines.h"
#include "region_info.h"
#include "stipple.h"
#include "toothbrush.h"

namespace plorwin {

namespace {

// A box round some of a line's points.
struct BOX {
    double x0, y0, x1, y1;
    // Gives 0 for a point inside the box. For a box from 0 to 10 on both axes, the point (13, 14)
    // has dx 3 and dy 4, so the result is 25; the root is left to the caller, which needs it once
    // per stitch.
    double SquaredDistance(double x, double y) const {
        const double dx = std::max({x0 - x, 0.0, x - x1});
        const double dy = std::max({y0 - y, 0.0, y - y1});
        return dx * dx + dy * dy;
    }
};

// Lengths at or below this step nothing.
double Step(double v) { return v > 1e-6 && std::isfinite(v) ? v : 0.0; }

// The line's points with the first repeated at the end, as the stipple region wants them.
std::vector<CTPoint> ClosedPoints(const CList<CTPoint, CTPoint>& points) {
    // An empty list stays empty, and a single point comes back twice.
    std::vector<CTPoint> v;
    for (POSITION p = points.GetHeadPosition(); p;) v.push_back(points.GetNext(p));
    if (!v.empty()) v.push_back(v.front());
    return v;
}

void AppendDesignPoints(std::vector<stipple::STIPPLE_POINT> points, CList<CTPoint, CTPoint>& path) {
    for (const CTPoint& p : stipple::g_StippleToDesignPoints(std::move(points))) path.AddTail(p);
}

// A flattened copy of the line's points, hole byte and closed flag.
CComplexline* FlatCopy(CComplexline& line) {
    auto* copy = new CComplexline;
    copy->m_bHole = line.m_bHole;
    copy->m_bClosed = line.m_bClosed;
    g_TBCurveToLine(line.m_listPoint, copy->m_listPoint, 1);
    // An empty line has no extent to measure, so its box is left as constructed.
    if (!copy->m_listPoint.IsEmpty()) copy->m_rcBound = g_GetListBoundRect(copy->m_listPoint);
    return copy;
}

// The path line the previews hand out: open, marked as a hole so it is never filled.
CComplexline* PathLine(CList<CTPoint, CTPoint>& points) {
    auto* line = new CComplexline;
    line->m_bHole = 1;
    line->m_bClosed = 0;
    line->m_rcBound = CRect(0, 0, 0, 0);
    // AddTail with a list copies the elements, so the caller's list keeps its points.
    line->m_listPoint.AddTail(&points);
    return line;
}

void HandOver(OWNED_COMPLEX_LINES& made, CTypedPtrList<CObList, CComplexline*>& out) {
    while (!made.IsEmpty()) out.AddTail(made.RemoveHead());
}

// The path of a walk in parts, each resampled on its own. The move to the next part is sewn at
// the step, straight or the shortest way round inside the outline; with no way inside it stays
// one stitch, which the cloud's routing turns into a trimmed jump.
void ResampleParts(CTypedPtrList<CObList, CComplexline*>& lines, CList<CTPoint, CTPoint>& path,
                   const std::vector<size_t>& parts, double step, CList<CTPoint, CTPoint>& run) {
    // The shape tests below need flattened outlines, so this is done once for all the parts.
    FLAT_OUTLINES outlines;
    g_FlattenOutlines(lines, outlines);
    POSITION p = path.GetHeadPosition();
    size_t at = 0;
    // The loop runs once more than parts has entries, to take the piece from the last start to the
    // end of path. With 10 points and parts {4, 7} the pieces are 0-3, 4-6 and 7-9; p and at carry
    // on from piece to piece.
    for (size_t k = 0; k <= parts.size(); ++k) {
        const size_t end = k < parts.size() ? parts[k] : static_cast<size_t>(path.GetCount());
        CList<CTPoint, CTPoint> piece, sewn;
        for (; p && at < end; ++at) piece.AddTail(path.GetNext(p));
        g_ResamplePathWithCorners(piece, 0, step, sewn);
        // A part without points is skipped, so the next move starts from the last part that was
        // really sewn.
        if (sewn.IsEmpty()) continue;
        if (!run.IsEmpty()) {
            const CTPoint a = run.GetTail(), b = sewn.GetHead();
            CList<CTPoint, CTPoint> move, moveSewn;
            // The straight move may stray by 50 design units, which is 0.05 mm; past that the way
            // round is asked for, keeping 0.3 mm inside.
            if (g_RunStaysInside(a, b, outlines, 50.0)) {
                move.AddTail(a);
                move.AddTail(b);
            } else {
                for (const CTPoint& w : g_ShortestWayInside(a, b, outlines, 300.0)) move.AddTail(w);
            }
            if (!move.IsEmpty()) g_ResamplePathWithCorners(move, 0, step, moveSewn);
            // The ends of the move are the tail of run and the head of sewn. They are dropped so
            // that neither is sewn twice; with two points or fewer there is nothing between them
            // to add.
            if (moveSewn.GetCount() > 2) {
                moveSewn.RemoveHead();
                moveSewn.RemoveTail();
                run.AddTail(&moveSewn);
            }
        }
        run.AddTail(&sewn);
    }
}

// Runs round every hole of lines and inserts each run after the stitch of made nearest to the
// hole, with that stitch's flags; with no stitch to attach to, the run goes at the end.
void InsertHoleRuns(CTypedPtrList<CObList, CComplexline*>& lines, double step, CList<CStitchPos, CStitchPos>& made) {
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        if (line->m_bHole == 0) continue;
        CList<CTPoint, CTPoint> hole;
        g_TBCurveToLine(line->m_listPoint, hole, 1);
        if (hole.IsEmpty()) continue;
        // The search covers made as it stands now, so a hole may attach to the run of a hole
        // inserted before it.
        const POSITION nearest = g_NearestStitchToLine(made, hole);
        g_CounterClockWiseOflist(hole);
        CList<CTPoint, CTPoint> restarted, run;
        const CTPoint from = nearest ? CTPoint(made.GetAt(nearest).x, made.GetAt(nearest).y) : hole.GetHead();
        g_RestartOutlineAtPoint(from, hole, restarted);
        g_ResamplePathWithCorners(restarted, 1, step, run);
        // A run of one or two points is kept whole, since removing both ends would leave nothing
        // for a very small hole.
        if (run.GetCount() > 2) {
            run.RemoveHead();
            run.RemoveTail();
        }
        if (!nearest) {
            g_AppendPointsAsStitches(run, made);
            continue;
        }
        const CStitchPos flags = made.GetAt(nearest);
        // after moves along with each insertion. Inserting behind nearest every time would sew the
        // run backwards, as r3, r2, r1.
        POSITION after = nearest;
        for (POSITION q = run.GetHeadPosition(); q;) {
            const CTPoint& t = run.GetNext(q);
            CStitchPos s = flags;
            s.x = t.x;
            s.y = t.y;
            after = made.InsertAfter(after, s);
        }
    }
}

}  // namespace

// Measuring every stitch against every segment is slow on large fills. Each stitch first gets a
// cheap lower bound from the boxes, the stitch with the lowest bound is measured to set a distance
// to beat, and the rest are measured only where their bound could still match it.
POSITION g_NearestStitchToLine(const CList<CStitchPos, CStitchPos>& made, CList<CTPoint, CTPoint>& line) {
    if (made.IsEmpty() || line.IsEmpty()) return nullptr;
    // Boxes round runs of about sqrt(n) segments (neighbouring boxes share the end point).
    std::vector<CTPoint> points;
    points.reserve(static_cast<size_t>(line.GetCount()));
    for (POSITION p = line.GetHeadPosition(); p;) points.push_back(line.GetNext(p));
    // A single point counts as one segment, so it still gets a box. For 100 segments run is 10,
    // which makes 10 boxes and keeps both the box count and the box size small.
    const size_t segments = points.size() > 1 ? points.size() - 1 : 1;
    const size_t run = std::max<size_t>(1, static_cast<size_t>(std::sqrt(static_cast<double>(segments))));
    std::vector<BOX> boxes;
    for (size_t first = 0; first < segments; first += run) {
        const size_t last = std::min(first + run, points.size() - 1);
        const double x = points[first].x, y = points[first].y;
        BOX b{x, y, x, y};
        for (size_t i = first + 1; i <= last; ++i) {
            b.x0 = std::min<double>(b.x0, points[i].x);
            b.y0 = std::min<double>(b.y0, points[i].y);
            b.x1 = std::max<double>(b.x1, points[i].x);
            b.y1 = std::max<double>(b.y1, points[i].y);
        }
        boxes.push_back(b);
    }
    // The measured nearest point is rounded to whole units, which keeps it in its segment's box
    // (the corners are whole); the allowance covers floating error in finding it.
    constexpr double kRounding = 2.0;
    std::vector<POSITION> where;
    std::vector<double> bound;
    where.reserve(static_cast<size_t>(made.GetCount()));
    bound.reserve(static_cast<size_t>(made.GetCount()));
    size_t seed = 0;
    for (POSITION q = made.GetHeadPosition(); q;) {
        where.push_back(q);
        const CStitchPos& s = made.GetNext(q);
        double squared = std::numeric_limits<double>::infinity();
        for (const BOX& b : boxes) squared = std::min(squared, b.SquaredDistance(s.x, s.y));
        // The bound may turn negative for a stitch in or near a box. That does no harm, because it
        // is only compared, and it must never exceed the measured distance.
        bound.push_back(std::sqrt(squared) - kRounding);
        if (bound.back() < bound[seed]) seed = bound.size() - 1;
    }
    // The first stitch in list order at the least distance, as one walk over every stitch finds
    // it; a stitch is measured only while its bound does not exceed the best distance so far.
    auto measure = [&](size_t i) {
        const CStitchPos& s = made.GetAt(where[i]);
        CTPoint onLine;
        return g_GetPointToPolylineOfDis(line, CTPoint(s.x, s.y), onLine);
    };
    size_t best = seed;
    double bestDistance = measure(seed);
    for (size_t i = 0; i < where.size(); ++i) {
        // A bound equal to the best distance is still measured, because that stitch could tie and
        // stand earlier in the list.
        if (i == seed || bound[i] > bestDistance) continue;
        const double d = measure(i);
        // The seed was measured out of order, so ties go to the lower index: if stitch 7 was the
        // seed at distance 40 and stitch 3 also measures 40, stitch 3 wins.
        if (d < bestDistance || (d == bestDistance && i < best)) {
            best = i;
            bestDistance = d;
        }
    }
    return where[best];
}

void g_BuildStippleInsetLines(CTypedPtrList<CObList, CComplexline*>& lines, int inset,
                              CTypedPtrList<CObList, CComplexline*>& out) {
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        if (!line) continue;
        const bool outer = line->m_bHole == 0;
        CList<CTPoint, CTPoint> flat, moved;
        g_TBCurveToLine(line->m_listPoint, flat, 1);
        if (inset != 0 && !flat.IsEmpty()) {
            // The sign decides the direction: an inset of 30 moves an outer outline by -300 design
            // units and a hole by +300, so both shrink the area to be filled.
            g_OffsetOutline(flat, moved, outer ? -10.0 * inset : 10.0 * inset);
            if (outer && !moved.IsEmpty()) g_CounterClockWiseOflist(moved);
        } else {
            // Without an inset the flattened points pass through as they are, and the outline
            // keeps its direction.
            moved.AddTail(&flat);
        }
        auto* made = new CComplexline;
        // The line joins out before it is filled, so a list that owns its lines can free it if a
        // later step throws.
        out.AddTail(made);
        made->m_bHole = line->m_bHole;
        made->m_bClosed = line->m_bClosed;
        made->m_listPoint.AddTail(&moved);
        if (!moved.IsEmpty()) made->m_rcBound = g_GetListBoundRect(moved);
    }
}

void g_BuildStipplePath(CTypedPtrList<CObList, CComplexline*>& insetLines, int style, double spacing, CTPoint start,
                        CTPoint /*end*/, CList<CTPoint, CTPoint>& path, std::vector<size_t>* parts) {
    using namespace stipple;
    // Clearing first means that the early returns below leave an empty path, not an old one. parts
    // is not cleared here, so callers pass it empty.
    path.RemoveAll();
    // Every path starts from fresh settings, and leaves none behind however it ends.
    g_ReleaseStippleSettings();
    STIPPLE_SETTINGS_SCOPE scope;
    STIPPLE_SETTINGS& s = g_GetStippleSettings();
    // Styles without a generator of their own fall back to 2, the square tiling.
    s.mode = (style == 0 || style == 1 || style == 3) ? style : 2;
    s.width = 0.0;
    // The factor is 20 where 10 would turn 0.01 mm into design units, so the points lie twice the
    // ring spacing apart: 100 gives 2000 design units before the division by coordScale.
    s.spacing = 20.0 * spacing / s.coordScale;
    if (!g_UsableStep(s.spacing)) return;

    bool outer = false;
    for (POSITION p = insetLines.GetHeadPosition(); p;) {
        CComplexline* line = insetLines.GetNext(p);
        if (!line) continue;
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(line->m_listPoint, flat, 1);
        if (flat.IsEmpty()) continue;  // an inset that vanished
        STIPPLE_POLYGON polygon;
        polygon.points = g_DesignToStipplePoints(ClosedPoints(flat));
        polygon.hole = line->m_bHole != 0 ? 1 : 0;
        if (!polygon.hole) outer = true;
        s.region.polygons.push_back(std::move(polygon));
    }
    // Holes alone enclose no area to fill.
    if (!outer) return;

    std::vector<STIPPLE_POINT> points;
    switch (s.mode) {
    case 2: points = g_MakeSquareTilingPoints(s.region, s.spacing); break;
    case 3: points = g_MakeOffsetRingPoints(s.region, s.spacing); break;
    default: points = g_MakeLatticePoints(s.region, s.spacing); break;
    }
    if (points.empty()) return;

    // The ring tour thins its points to half the spacing and returns here, so start, the step and
    // parts play no role in this style.
    if (s.mode == 3) {
        std::vector<STIPPLE_POINT> tour;
        g_BuildGridTour(g_ThinPoints(std::move(points), 0.5 * s.spacing), tour);
        AppendDesignPoints(std::move(tour), path);
        return;
    }
    // The generated points are in stipple units, so the start has to be divided by coordScale
    // before it can be compared with them.
    const STIPPLE_POINT from{start.x / s.coordScale, start.y / s.coordScale, 1, 0};
    const double step = s.spacing;
    AppendDesignPoints(s.mode == 2 ? g_MakeStipplePathByTree(std::move(points), from, step, parts)
                                   : g_MakeStipplePathByWalk(std::move(points), from, step, parts),
                       path);
}

void g_BuildPolygonStipplePath(CList<CTPoint, CTPoint>& polygon, double spacing, double width, double step,
                               CList<CTPoint, CTPoint>& path) {
    using namespace stipple;
    path.RemoveAll();
    g_ReleaseStippleSettings();
    STIPPLE_SETTINGS_SCOPE scope;
    STIPPLE_SETTINGS& s = g_GetStippleSettings();
    s.mode = 2;
    s.spacing = spacing;
    s.width = width;
    // With 1000 design units to a millimetre, this scale makes a stipple unit 1 mm.
    s.coordScale = 1000.0;
    if (polygon.IsEmpty() || !g_UsableStep(spacing) || !g_UsableStep(step)) return;
    STIPPLE_POLYGON outline;
    outline.points = g_DesignToStipplePoints(ClosedPoints(polygon));
    // The polygon is copied, not moved, into the region, because its first point is needed below
    // as the start of the path.
    s.region.polygons.push_back(outline);
    const std::vector<STIPPLE_POINT> points = g_MakeSquareTilingPoints(s.region, spacing);
    if (points.empty()) return;
    AppendDesignPoints(g_MakeStipplePathByTree(points, outline.points.front(), step), path);
}

void g_CreateStippleStitch(CTypedPtrList<CObList, CComplexline*>& lines, CStitchFillType& fill, CTPoint start,
                           CTPoint end, CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out) {
    if (lines.IsEmpty()) return;
    const CStitchStippling& st = fill.m_Stippling;
    OWNED_COMPLEX_LINES copies, inset;
    g_CopyComplexLines(lines, copies);
    g_BuildStippleInsetLines(copies, st.m_nRingToOutline, inset);
    // A stitch length of 250 gives 2500 design units, or 2.5 mm. Zero, negative and non-finite
    // lengths all become 0.
    const double step = Step(10.0 * st.m_nStitchLength);
    const bool edgeRun = st.m_bFillOutline != 0;

    CList<CStitchPos, CStitchPos> made;
    if (edgeRun) {
        for (POSITION p = copies.GetHeadPosition(); p;) {
            CComplexline* line = copies.GetNext(p);
            if (line->m_bHole != 0) continue;
            CList<CTPoint, CTPoint> flat, restarted, run;
            g_TBCurveToLine(line->m_listPoint, flat, 1);
            if (!flat.IsEmpty()) {
                g_CounterClockWiseOflist(flat);
                g_RestartOutlineAtPoint(start, flat, restarted);
                g_ResamplePathWithCorners(restarted, 1, step, run);
                g_AppendPointsAsStitches(run, made);
            }
            // The break stands outside the test for points, so the first outer outline ends the
            // search even when it is empty.
            break;
        }
    }

    CList<CTPoint, CTPoint> path;
    std::vector<size_t> parts;
    g_BuildStipplePath(inset, st.m_nCurveType, st.m_nRingSpacing, start, end, path, &parts);
    // The ring tour's points become stitches as they are: they are not resampled, and no
    // connecting move is sewn from the edge run.
    if (st.m_nCurveType == 3) {
        g_AppendPointsAsStitches(path, made);
    } else {
        CList<CTPoint, CTPoint> run;
        if (parts.empty()) g_ResamplePathWithCorners(path, 0, step, run);
        else ResampleParts(copies, path, parts, step, run);
        // The move starts at the last stitch of the edge run, so it has to be added before the
        // path follows. Without an edge run the path simply begins at its own first point.
        if (edgeRun && !made.IsEmpty() && !run.IsEmpty()) {
            const CStitchPos& last = made.GetTail();
            CList<CStitchPos, CStitchPos> move;
            g_SplitMoveIntoStitches(CTPoint(last.x, last.y), run.GetHead(), move, step,
                                    10.0 * effect.m_Jump.m_nJumpLength);
            made.AddTail(&move);
        }
        g_AppendPointsAsStitches(run, made);
    }

    // The hole runs go in after the path, because each attaches to the nearest stitch in the list;
    // earlier, there would be only the outer run and the holes would be reached by long moves.
    if (edgeRun) InsertHoleRuns(copies, step, made);
    // The path may come back to the point it left (a short tour leg resampled to nothing): a
    // second penetration in the same hole is no stitch. Records with a code stay.
    for (POSITION p = made.GetHeadPosition(); p;) {
        // prev is a copy that stays fixed while the inner loop removes repeats, so three stitches
        // in one hole shrink to the first.
        const CStitchPos prev = made.GetNext(p);
        while (p) {
            const CStitchPos& s = made.GetAt(p);
            if (s.x != prev.x || s.y != prev.y || s.nStitchKind != prev.nStitchKind || s.nAttrCode != 0 ||
                s.nFuncCode != 0)
                break;
            // p steps on before the removal, since the removed node can no longer lead to the next
            // one.
            const POSITION gone = p;
            made.GetNext(p);
            made.RemoveAt(gone);
        }
    }
    // The flag is set last because the hole runs copy the flags of the stitch they attach to; set
    // earlier, it could spread to a whole run.
    if (!made.IsEmpty()) made.GetHead().bFirst = 1;
    out.AddTail(&made);
}

}  // namespace plorwin

int g_GetPathOfStipple(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint /*dirStart*/, CTPoint /*dirEnd*/,
                       CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& /*effect*/,
                       CTypedPtrList<CObList, CComplexline*>& out) {
    return g_KernelCall(0, [&] {
        if (lines.IsEmpty()) return 0;
        const CStitchStippling& st = fill.m_Stippling;
        plorwin::OWNED_COMPLEX_LINES inset, made;
        plorwin::g_BuildStippleInsetLines(lines, st.m_nRingToOutline, inset);
        // These are copies of the inset outlines, not of the caller's lines, so the preview shows
        // the edge after the inset.
        if (st.m_bFillOutline != 0) plorwin::g_CopyComplexLines(inset, made);
        CList<CTPoint, CTPoint> path;
        plorwin::g_BuildStipplePath(inset, st.m_nCurveType, st.m_nRingSpacing, start, end, path);
        // The path line is added even when the path came out empty, so a result of 1 does not
        // promise any points.
        made.AddTail(plorwin::PathLine(path));
        plorwin::HandOver(made, out);
        return 1;
    });
}

int g_GetPathOfStipple(CList<CTPoint, CTPoint>& polygon, CTPoint density, CTPoint /*ignored*/,
                       CList<CTPoint, CTPoint>& out) {
    return g_KernelCall(0, [&] {
        // A density.x of 1500 passes here and becomes a spacing of 1.5; zero or less is refused
        // before any path is built.
        if (polygon.IsEmpty() || density.x <= 0) return 0;
        CList<CTPoint, CTPoint> path;
        plorwin::g_BuildPolygonStipplePath(polygon, density.x / 1000.0, density.y / 1000.0, 20.0, path);
        out.AddTail(&path);
        return 1;
    });
}

int g_GetPathOfZigzag(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint dirStart, CTPoint dirEnd, CTPoint start,
                      CTPoint end, CStitchFillType& fill, CStitchEffect& /*effect*/,
                      CTypedPtrList<CObList, CComplexline*>& out) {
    return g_KernelCall(0, [&] {
        if (lines.IsEmpty()) return 0;
        const CStitchZigzag& z = fill.m_Zigzag;
        const int order = z.m_nValue[2];
        plorwin::OWNED_COMPLEX_LINES copies, prepared, made;
        plorwin::g_CopyComplexLines(lines, copies);
        plorwin::g_PrepareToothbrushOutlines(copies, z.m_nValue[4], z.m_nValue[3], z.m_nValue[7], z.m_nValue[6],
                                             prepared);
        if (z.m_nValue[5] != 0) {
            for (POSITION p = copies.GetHeadPosition(); p;) {
                CComplexline* line = copies.GetNext(p);
                // One outer outline is copied, the first in the list; later ones are passed over.
                if (line->m_bHole != 0) continue;
                made.AddTail(plorwin::FlatCopy(*line));
                break;
            }
        }
        if (z.m_nValue[8] != 0) {
            for (POSITION p = copies.GetHeadPosition(); p;) {
                CComplexline* line = copies.GetNext(p);
                if (line->m_bHole != 0) made.AddTail(plorwin::FlatCopy(*line));
            }
        }
        plorwin::OWNED_REGION_INFOS regions;
        plorwin::g_RegionInfoFromOutlines(dirStart, dirEnd, start, end, z.m_nSpacing / 10.0, prepared, regions);
        // The reversal comes before the ordering, so the regions are ordered with their lines
        // already turned.
        if (order == 2) plorwin::g_ReverseRegionLines(regions);
        plorwin::g_OrderRegionInfoList(order, regions, start);
        for (POSITION p = regions.GetHeadPosition(); p;) {
            plorwin::CRegionInfoData* region = regions.GetNext(p);
            CList<CTPoint, CTPoint> points;
            // The points are copied out, and the region keeps its own path.
            points.AddTail(&region->Path);
            made.AddTail(plorwin::PathLine(points));
        }
        // Handing over comes after every building step, so an exception in any of them leaves out
        // as it was.
        plorwin::HandOver(made, out);
        return 1;
    });
}

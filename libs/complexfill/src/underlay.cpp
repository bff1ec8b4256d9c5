/*
 * Turns a fill region into the stitches that lie under its fill. g_CreateUnderlayOfRegion drives
 * it: the edge runs follow the moved contours and append straight to the output, then up to two
 * tatami and two zigzag passes are each made in a list of their own, joined to what is already
 * there and appended. The order matters, because a pass starts at the last stitch made before it.
 * The passes borrow the region's ends, the direction line in the shared point list and the
 * library's random switch; small scope objects put these back.
 */
#include "underlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/fillgeom.h"
#include "common/stitchgeom.h"
#include "kernel_lists.h"
#include "library_frame.h"
#include "outline_services.h"
#include "quorith/numbers.h"
#include "regions.h"
#include "satin.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "stitchpasses.h"
#include "tatami_fill.h"
#include "zizodiviva/offset.h"

namespace plorwin {

namespace {

// Passes closer than this to the stitches before them need no joining run.
constexpr double kJoinGap = 70.0;

// Frees the lines on early returns too. The passes declare it after their OWNED_POINTS, so the
// lines, which refer to nodes of the point list, are destroyed before the points.
struct OWNED_LINES : LINKLIST {
    ~OWNED_LINES() { RemoveAllLines(); }
};

// Puts the region's Start and End back on every way out of a pass.
struct SavedEnds {
    // Held by reference, so the region must outlive this object. The ends are copied at
    // construction, which therefore has to come before they are overwritten.
    FILL_REGION& region;
    dPOINT start, end;
    explicit SavedEnds(FILL_REGION& r) : region(r), start(r.ptStart), end(r.ptEnd) {}
    ~SavedEnds() {
        region.ptStart = start;
        region.ptEnd = end;
    }
};

// Holds the library's random switch at 0 and puts it back on every way out.
struct RandomOff {
    // The member initialiser runs before the constructor body, so the old value is read before the
    // switch goes to 0.
    int saved = g_RandomSwitch;
    RandomOff() { g_RandomSwitch = 0; }
    ~RandomOff() { g_RandomSwitch = saved; }
};

// Puts the direction line's two end points back on every way out of a turn.
struct SavedDirection {
    // The positions stay usable because a turn only replaces values with SetAt; removing nodes
    // from the list while this object lives would break the write-back.
    CList<dPOINT>& points;
    POSITION first = nullptr, last = nullptr;
    dPOINT a, b;
    SavedDirection(CList<dPOINT>& pts, const FILL_REGION& region) : points(pts) {
        for (POSITION pos = region.lstContours.GetHeadPosition(); pos;) {
            const GROUP_INFO& c = region.lstContours.GetNext(pos);
            // The same test as in g_TurnDirectionLine, so both settle on the first matching
            // contour and the points saved are the points turned. Change the two together.
            if (c.bGroupKind != 2 || !c.First || !c.Last) continue;
            first = c.First;
            last = c.Last;
            a = points.GetAt(first);
            b = points.GetAt(last);
            break;
        }
    }
    ~SavedDirection() {
        // No direction line was found, so there is nothing to put back.
        if (!first) return;
        points.SetAt(first, a);
        points.SetAt(last, b);
    }
};

using OffsetFn = void (*)(const CList<dPOINT>&, CList<dPOINT>&, int);

void MitreOffset(const CList<dPOINT>& in, CList<dPOINT>& out, int amount) { g_OffsetDPointOutline(in, out, amount); }

// The shape library moves a dPOINT outline by amount / 10 of its units; on points ten times
// larger the outline moves by amount / 100 of the region's units, as the first slot's does. The
// outline goes in as a closed one: open, only one side of the polyline would be moved.
void ShapeOffset(const CList<dPOINT>& in, CList<dPOINT>& out, int amount) {
    // With a distance of 1.5 the amount is 150: a point at 12.0 goes in as 120, is moved by 15,
    // and comes back divided by ten, a shift of 1.5 in region units.
    CList<dPOINT, dPOINT> scaled, moved;
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        dPOINT p = in.GetNext(pos);
        p.x *= 10.0;
        p.y *= 10.0;
        scaled.AddTail(p);
    }
    g_Offsetlist(scaled, 1, amount, moved);
    // Whatever out held is replaced. If the library returns no points out stays empty, which
    // EdgeRun takes as its signal to stop.
    out.RemoveAll();
    for (POSITION pos = moved.GetHeadPosition(); pos;) {
        dPOINT p = moved.GetNext(pos);
        p.x /= 10.0;
        p.y /= 10.0;
        out.AddTail(p);
    }
}

// Shared by both edge run slots, which differ in step, distance and offset routine. Contours are
// sewn in list order, and no joining run is added between them.
void EdgeRun(const CList<dPOINT>& points, const FILL_REGION& region, BYTE step, double distance, OffsetFn offset,
             CList<STITCH_PT>& out) {
    // An infinite or NaN distance has no valid conversion to int, so it is turned away before the
    // cast below.
    if (!std::isfinite(distance)) return;
    // Hundredths of a region unit, cut towards zero: 1.239 gives 123.
    const int amount = (int)std::trunc(distance * 100.0);
    for (POSITION pos = region.lstContours.GetHeadPosition(); pos;) {
        const GROUP_INFO& c = region.lstContours.GetNext(pos);
        // Only contours of kind 0 are followed; others, such as the direction line of kind 2, get
        // no run.
        if (c.bGroupKind != 0) continue;
        CList<dPOINT> copy, flat, moved, run;
        g_CopyDPointRange(points, c.First, c.Last, copy);
        // Curves become straight pieces first, since the offset routines are handed plain outline
        // points.
        g_FlattenControlPointPath(copy, flat);
        offset(flat, moved, amount);
        if (moved.IsEmpty()) return;  // too far in: no later contour is looked at either
        // Must come before the resampling, which spaces the stitches from the outline's first
        // point. Each contour is started near the region's start, not near the end of the contour
        // before it.
        g_StartOutlineNearPoint(region.ptStart, moved);
        g_ResampleDPointPath(moved, step, 0.0, run);
        for (POSITION p = run.GetHeadPosition(); p;) {
            const dPOINT& d = run.GetNext(p);
            out.AddTail(STITCH_PT(d.x, d.y, 0, 1));
        }
    }
}

}  // namespace

// Adds only the stitches between the two; the caller appends the pass itself afterwards. If either
// list is empty there is no gap to bridge.
void g_JoinUnderlayPass(const CList<STITCH_PT>& pass, int runLength, CList<STITCH_PT>& out) {
    if (out.IsEmpty() || pass.IsEmpty()) return;
    const STITCH_PT a = out.GetTail();
    const STITCH_PT& b = pass.GetHead();
    if (!(std::hypot(b.x - a.x, b.y - a.y) > kJoinGap)) return;
    CList<STITCH_PT> run;
    // The division is between integers, so a run length of 25 gives a step of 2, not 2.5.
    g_PointsAlongSegment((double)(runLength / 10), run, 0.0, STITCH_PT(a.x, a.y), STITCH_PT(b.x, b.y));
    if (run.GetCount() < 2) return;
    // The two ends are already there as the last stitch of out and the first of the pass; kept,
    // they would be sewn twice.
    run.RemoveHead();
    run.RemoveTail();
    out.AddTail(&run);
}

// Turns the closed outline so that it begins at the point, and closes it again by repeating the
// first point when the restarted list does not end on it. A closing point of another type does not
// count as closed.
void g_RestartPolylineAtPoint(const CTPoint& point, CList<CTPoint, CTPoint>& outline) {
    CList<CTPoint, CTPoint> result;
    g_RestartOutlineAtPoint(point, outline, result);
    if (!result.IsEmpty()) {
        const CTPoint first = result.GetHead();
        const CTPoint& last = result.GetTail();
        if (last.x != first.x || last.y != first.y || last.nType != first.nType) result.AddTail(first);
    }
    // Done even when the restart gave nothing, so the outline is then left empty.
    outline.RemoveAll();
    outline.AddTail(&result);
}

// Goes through whole design units, a hundred to one region unit, because the restart works on
// CTPoint. The points therefore come back on a grid of hundredths, with their type and selection
// kept.
void g_StartOutlineNearPoint(const dPOINT& point, CList<dPOINT>& outline) {
    CList<CTPoint, CTPoint> design;
    for (POSITION pos = outline.GetHeadPosition(); pos;) {
        const dPOINT& d = outline.GetNext(pos);
        design.AddTail(CTPoint(g_FloatToInt(d.x * 100), g_FloatToInt(d.y * 100), d.nType, d.bSelect));
    }
    g_RestartPolylineAtPoint(CTPoint(g_FloatToInt(point.x * 100), g_FloatToInt(point.y * 100)), design);
    outline.RemoveAll();
    for (POSITION pos = design.GetHeadPosition(); pos;) {
        const CTPoint& t = design.GetNext(pos);
        outline.AddTail(dPOINT(t.x / 100.0, t.y / 100.0, t.nType, t.bSelect));
    }
}

void g_CreateEdgeRunUnderlay(const CList<dPOINT>& points, const FILL_REGION& region, const FILL_PARAM& fill,
                             CList<STITCH_PT>& out) {
    EdgeRun(points, region, fill.EdgeRun1Step, fill.EdgeRun1Distance, MitreOffset, out);
}

void g_CreateEdgeRunUnderlay2(const CList<dPOINT>& points, const FILL_REGION& region, const FILL_PARAM& fill,
                              CList<STITCH_PT>& out) {
    EdgeRun(points, region, fill.EdgeRun2Step, fill.EdgeRun2Distance, ShapeOffset, out);
}

// Changes the shared point list in place, so the caller must hold a SavedDirection made
// beforehand. False means that no line was found and nothing was changed.
bool g_TurnDirectionLine(CList<dPOINT>& points, FILL_REGION& region, double degrees) {
    CList<dPOINT> line, turned;
    g_GetKind2ContourList(region, points, line);
    if (line.IsEmpty()) return false;
    g_RotateDirectionLine(line, turned, degrees);
    for (POSITION pos = region.lstContours.GetHeadPosition(); pos;) {
        const GROUP_INFO& c = region.lstContours.GetNext(pos);
        if (c.bGroupKind != 2 || !c.First || !c.Last) continue;
        // Only the two end points are written; points between them, if there are any, stay where
        // they were.
        points.SetAt(c.First, turned.GetHead());
        points.SetAt(c.Last, turned.GetTail());
        return true;
    }
    return false;
}

void g_CreateTatamiUnderlay(CList<dPOINT>& points, FILL_REGION& region, TATAMI_PATTERN& layer,
                            CList<STITCH_PT>& out, double midDistance, int midRandom) {
    POINT_TRIPLE box;
    g_InitPointTriple(box);
    box.Point[0].x = region.ptMin.x;
    box.Point[0].y = region.ptMin.y;
    box.Point[1].x = region.ptMax.x;
    box.Point[1].y = region.ptMax.y;
    box.Point[2].x = region.ptCentre.x;
    box.Point[2].y = region.ptCentre.y;

    // Half of ten times the spacing: 3.0 gives 15. The zigzag pass uses the full ten times.
    const double c = layer.dTatamiSpacing * 10.0 * 0.5;
    if (c < 0) return;
    // Lives until the function returns, so the switch stays at 0 from the decomposition through to
    // the final split.
    RandomOff randomOff;

    DECOMPOSE_INPUT in;
    in.Spacing = c;
    in.MidFlag = midRandom;
    in.MidDistance = midDistance;
    in.Start = tagSunkenPoint::FromDPoint(region.ptStart);
    in.End = tagSunkenPoint::FromDPoint(region.ptEnd);
    FILL_DECOMPOSITION dec;
    SEWING_ORDER order;
    // Return mode 2 selects order value 3, the one the zigzag underlay uses as well; other modes
    // take 4.
    if (!g_DecomposeAndOrder(kDecomposeUnderlayRows, region, points, in, layer.bTatamiReturnMode == 2 ? 3 : 4, dec,
                             order))
        return;

    OWNED_POINTS pts;
    OWNED_LINES lines;
    // The steps depend on each other: the row lines are built from the sewing order, stitches are
    // placed on them, and only then are they flattened into a list.
    g_BuildRowLines(dec.Groups, midDistance, dec.NearEnd, midRandom, order.Order, pts, lines, true);
    g_PlaceRowStitches(dec.Direction, dec.Outer, layer, box, 1, pts, lines);
    g_LinesToStitchList(lines, out);
    // Works on the whole of out, so the caller passes a fresh list rather than the stitches made
    // so far.
    g_SplitStitchesOver(out, layer.bTatamiStitchLen10);
}

// Cuts the rows, and the connections between them, into pieces no longer than length, and
// resamples the travels at step. Lines are visited front to back, so the next line is still uncut
// when it is looked at and its First and Last are the true row ends.
void g_CutZigzagRows(LINKLIST& points, LINKLIST& lines, double length, double step) {
    // Without a usable length the rows stay whole, but travels are still resampled.
    const bool cut = std::isfinite(length) && length > 1e-6;
    // Inserts the points that divide a->b into n equal steps after node; returns the last one.
    auto divide = [&](LINKNODE* at, const tagSunkenPoint& a, const tagSunkenPoint& b) {
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        // Rounded up so that no piece exceeds length: 95 at a length of 40 gives 3 pieces of about
        // 31.7, thus two inserted points. A distance within one length inserts none.
        const double n = std::ceil(d / length);
        for (int i = 1; i < n; ++i) {
            const tagSunkenPoint p = d < 1e-6 ? tagSunkenPoint::At(a.x, a.y)
                                              : tagSunkenPoint::At(a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n);
            at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(p));
        }
        return at;
    };
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!l.First || !l.Last) continue;
        if (l.Kind == 2) {
            g_ResampleContourRun(step, l, points);
            // A travel that ends on the row sewn next, away from where that row begins, runs on
            // along the row to its start, under its stitches, instead of one long stitch.
            if (ln->Next && step > 1e-6) {
                const FILL_LINE& next = *DataOf<FILL_LINE>(ln->Next);
                if (next.Kind == 0 && next.First && next.Last) {
                    // On the row: within a millimetre of it (the row's far end may have moved
                    // half a spacing to meet the next row).
                    const tagSunkenPoint a = *PointOf(l.Last), b = *PointOf(next.First), c = *PointOf(next.Last);
                    const tagSunkenPoint entry = next.Forward ? b : c;
                    const double ux = c.x - b.x, uy = c.y - b.y, l2 = ux * ux + uy * uy;
                    // The nearest place on the row, as a fraction from First to Last. For a row
                    // from (0,0) to (200,0) and a travel ending at (150,6), t is 0.75 and the
                    // distance 6, so the travel counts as on the row.
                    const double t = l2 > 1e-12 ? std::clamp(((a.x - b.x) * ux + (a.y - b.y) * uy) / l2, 0.0, 1.0) : 0.0;
                    const bool onRow = l2 > 1e-12 && std::hypot(a.x - b.x - t * ux, a.y - b.y - t * uy) <= 10.0;
                    // In that example, entering at (0,0) with a step of 40, e is about 150.1 and m
                    // is 4, so three points are added. The entry itself is left out because the
                    // row begins with it.
                    const double e = std::hypot(entry.x - a.x, entry.y - a.y), m = std::ceil(e / step);
                    LINKNODE* at = l.Last;
                    for (int i = 1; onRow && i < m; ++i)
                        at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(
                                                        a.x + (entry.x - a.x) * i / m, a.y + (entry.y - a.y) * i / m)));
                    l.Last = at;
                }
            }
            continue;
        }
        if (l.Kind != 0 || !cut) continue;
        divide(l.First, *PointOf(l.First), *PointOf(l.Last));
        if (!ln->Next) break;
        const FILL_LINE& next = *DataOf<FILL_LINE>(ln->Next);
        if (!next.First || !next.Last) continue;
        // A row sewn backwards is entered at its Last point.
        const tagSunkenPoint entry = *PointOf(next.Forward ? next.First : next.Last);
        // Last moves to the final inserted point, so the connection's stitches stay within this
        // line.
        l.Last = divide(l.Last, *PointOf(l.Last), entry);
    }
}

void g_FinishZigzagUnderlay(const ZIGZAG_LAYER& layer, int runLength, LINKLIST& points, LINKLIST& lines) {
    // Has to come before the cutting, which moves Last away from the row's real end.
    if (layer.bKindVariant == 1) g_AverageZigzagEnds(lines);
    // A run length below 10 gives a step of 0, and travels are then not continued along the next
    // row.
    g_CutZigzagRows(points, lines, layer.ZigzagStitchLength, (double)(runLength / 10));
}

void g_CreateZigzagUnderlay(CList<dPOINT>& points, FILL_REGION& region, const FILL_PARAM& fill,
                            const ZIGZAG_LAYER& layer, int runLength, CList<STITCH_PT>& out) {
    const double c = layer.dSatinSpacing * 10.0;
    if (c < 0) return;
    DECOMPOSE_INPUT in;
    in.Spacing = c;
    in.Start = tagSunkenPoint::FromDPoint(region.ptStart);
    in.End = tagSunkenPoint::FromDPoint(region.ptEnd);
    FILL_DECOMPOSITION dec;
    SEWING_ORDER order;
    if (!g_DecomposeAndOrder(kDecomposeZigzagUnderlay, region, points, in, 3, dec, order)) return;

    OWNED_POINTS pts;
    OWNED_LINES lines;
    g_GroupOrderToLines(dec.NearEnd, order.Order, pts, lines, true, &in.Start);
    // The rows must have their final ends before the next call cuts them into stitches.
    if (fill.bCompensateOn) g_ExtendFillLines(fill, lines);
    g_FinishZigzagUnderlay(layer, runLength, pts, lines);
    g_LinesToStitchList(lines, out);
}

void g_CreateUnderlayOfRegion(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fill, STITCH_PARAM& stitch,
                              CList<STITCH_PT>& out) {
    if (!fill.UnderlayOn) return;
    if (fill.EdgeRun1On) g_CreateEdgeRunUnderlay(points, region, fill, out);
    if (fill.EdgeRun2On) g_CreateEdgeRunUnderlay2(points, region, fill, out);

    struct Pass {
        bool tatami;
        BYTE on, ret, length;
        double inset, spacing, angle;
    };
    // The order here is the sewing order. The zigzag entries carry zeros for return mode, inset
    // and angle, which their branch does not read.
    const Pass passes[] = {
        {true, fill.Tatami1On, fill.Tatami1Return, fill.Tatami1StitchLength, fill.Tatami1Inset, fill.Tatami1Spacing,
         fill.Tatami1Angle},
        {true, fill.Tatami2On, fill.Tatami2Return, fill.Tatami2StitchLength, fill.Tatami2Inset, fill.Tatami2Spacing,
         fill.Tatami2Angle},
        {false, fill.Zigzag1On, 0, fill.Zigzag1StitchLength, 0.0, fill.Zigzag1Spacing, 0.0},
        {false, fill.Zigzag2On, 0, fill.Zigzag2StitchLength, 0.0, fill.Zigzag2Spacing, 0.0},
    };
    for (const Pass& pass : passes) {
        if (!pass.on) continue;
        CList<STITCH_PT> made;
        {
            // The pass runs from where the stitches so far stopped back to where the fill starts.
            SavedEnds ends(region);
            // Must precede the change of ptStart, or the pass would end where it begins. With the
            // fill starting at (5,5) and the last stitch at (80,20), the pass runs from (80,20) to
            // (5,5). With no stitches yet, it starts and ends at the fill's start.
            region.ptEnd = region.ptStart;
            if (!out.IsEmpty()) {
                region.ptStart.x = out.GetTail().x;
                region.ptStart.y = out.GetTail().y;
            }
            if (pass.tatami) {
                // Saved before the turn and put back after each pass, so angles do not add up:
                // passes at 45 and 90 degrees are both measured from the region's own line.
                SavedDirection direction(points, region);
                // Leaves the pass without joining or appending anything; the saved ends and
                // direction are still restored on the way out.
                if (!g_TurnDirectionLine(points, region, pass.angle)) continue;  // no fill direction
                // A copy, so the fill's own pattern is untouched. Fields not set below keep the
                // fill's values.
                TATAMI_PATTERN layer = stitch.TatamiPattern;
                layer.dTatamiSpacing = pass.spacing;
                layer.bTatamiStitchLen10 = pass.length;
                layer.bTatamiReturnMode = pass.ret;
                layer.dTatamiTurnInset = pass.inset;
                layer.dTatamiOffsetA = 0.6;
                layer.dTatamiOffsetB = 0.6;
                g_CreateTatamiUnderlay(points, region, layer, made, stitch.nCommon2 / 10.0, stitch.nCommon3);
            } else {
                ZIGZAG_LAYER layer;
                // Makes g_FinishZigzagUnderlay average the row ends before it cuts the rows.
                layer.bKindVariant = 1;
                layer.dSatinSpacing = pass.spacing;
                layer.ZigzagStitchLength = pass.length;
                g_CreateZigzagUnderlay(points, region, fill, layer, stitch.nCommon1, made);
            }
        }
        // Must run before the append, since it reads the tail of out as the end of the earlier
        // stitches. A pass that made nothing adds no run either.
        g_JoinUnderlayPass(made, stitch.nCommon1, out);
        out.AddTail(&made);
    }
}

}  // namespace plorwin

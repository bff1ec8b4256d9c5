/*
 * Fills a region with parallel stitch rows and cuts those rows where copies of a decorative
 * pattern, repeated on a grid, cross them. g_CreatePatternSplitFill drives the run: underlay,
 * decomposition into groups of rows, sewing order, row lines, needle points, pattern cuts, and
 * last the stitch list. The pattern reaches the rows through g_SplitRowsByPattern, which flattens
 * its curves, fits it to size and has it tiled over the rows. The passes share two linked lists:
 * the points, and the lines, each of which marks a stretch of the points by its First and Last
 * nodes. Their order matters, since each pass works on the ends, points and Kind values the
 * earlier ones left.
 */
#include "pattern_split.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/fillgeom.h"
#include "cut_stagger.h"
#include "kernel_lists.h"
#include "regions.h"
#include "row_anchors.h"
#include "rowends.h"
#include "sewingorder.h"
#include "tatami_fill.h"
#include "tatami_oneway.h"

namespace plorwin {

namespace {

// Lengths and extents at or below this count as nothing, which keeps them out of the divisions
// below.
constexpr double kEps = 1e-6;
// Bounds the recursion of RefineGroup: a group yields at most 2^16 = 65536 points, however long it
// is.
constexpr int kMaxRefineDepth = 16;
// The nType of the extra point that g_FlattenPatternElements puts between two pattern elements.
constexpr BYTE kSeparator = 255;
// The Kind a row gets once pattern crossings have been added to it; passes that ask for Kind 0
// skip it from then on.
constexpr BYTE kSplitRow = 7;

// Frees its lines when it goes out of scope. A plain LINKLIST serves where lines are only
// borrowed, as in the last loop of g_CreatePatternSplitFill.
struct OWNED_LINES : LINKLIST {
    ~OWNED_LINES() { RemoveAllLines(); }
};

// NaN fails the comparison and infinity fails isfinite, so a value that passes can be used as a
// divisor or a step.
bool Usable(double v) { return v > kEps && std::isfinite(v); }

double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

dPOINT Mid(const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2); }

// Appends the nodes of the group P0..P3 after P0, split at t = 1/2 while long or bent.
void RefineGroup(const dPOINT& p0, const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, int depth,
                 std::vector<dPOINT>& out) {
    // The four points are the control points of a cubic Bezier curve, and mid is its point at t =
    // 1/2. A chord above 200 is split in any case, one above 60 only when the curve's middle lies
    // more than 4 from the chord's middle. Evenly spaced points from (0,0) to (300,0) split once
    // at x = 150; the two halves, 150 long and straight, stay whole.
    const double span = Dist(p0, p3);
    const dPOINT mid((p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8, (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8);
    const bool split = span > 200 || (span > 60 && Dist(mid, Mid(p0, p3)) > 4);
    if (split && depth < kMaxRefineDepth) {
        // Repeated midpoints give the control points of both halves, so the curve keeps its shape.
        const dPOINT a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
        const dPOINT ab = Mid(a, b), bc = Mid(b, c);
        dPOINT m = Mid(ab, bc);
        // Marks a node that splitting added; g_FlattenPatternElements sets the type back to 0.
        m.nType = 2;
        // The first half appends m as its end point and the second half takes m as its unappended
        // start, so m appears once and the nodes stay in curve order.
        RefineGroup(p0, a, ab, m, depth + 1, out);
        RefineGroup(m, bc, c, p3, depth + 1, out);
        return;
    }
    out.push_back(p3);
}

// Copies of the region's box corners: (left, top), (right, bottom), centre.
POINT_TRIPLE BoxOf(const FILL_REGION& region) {
    POINT_TRIPLE box;
    g_InitPointTriple(box);
    box.Point[0].x = region.ptMin.x;
    box.Point[0].y = region.ptMin.y;
    box.Point[1].x = region.ptMax.x;
    box.Point[1].y = region.ptMax.y;
    box.Point[2].x = region.ptCentre.x;
    box.Point[2].y = region.ptCentre.y;
    return box;
}

tagSunkenPoint At(double x, double y) { return tagSunkenPoint::At(x, y); }

}  // namespace

// Gives the rows (Kind 0) their needle points and has contour runs (Kind 2) resampled at
// travelStep. With style 0 the row ends are pulled back instead and the rows get no points here,
// so only the pattern's crossings divide them later. Rows must have their final ends by now,
// because the points are laid between the ends as they stand.
void g_PlaceSplitFillStitches(const STITCH_PARAM& stitch, const POINT_TRIPLE& box, double travelStep, LINKLIST& points,
                            LINKLIST& lines) {
    const double L = stitch.bPatternStitchLen10;
    const double Lmin = stitch.bPatternMinStitch10;
    const double fraction = std::isfinite(stitch.dPatternOffset) ? stitch.dPatternOffset : 0.0;
    // The shift from one row to the next: a stitch length of 40 and an offset of 0.25 give 30.
    const double O = L * (1 - fraction);
    const double r = std::isfinite(stitch.dPatternRandom) ? std::clamp(stitch.dPatternRandom, 0.0, 1.0) : 0.0;
    const BYTE style = stitch.bPatternShape;
    std::vector<double> table;
    // Random numbers are drawn only when randomness is asked for, so a fill without it leaves the
    // generator's sequence untouched.
    if (r * 100 > 0) {
        table.resize(100);
        for (double& v : table) v = g_KernelRand() / 32767.0;
    }
    // The random part of a step is capped at the minimum stitch length. With L = 40, r = 0.5 and
    // Lmin = 10, e is 10, so a table value of 0 steps 30, 0.5 steps 35 and 1 steps 40.
    const double e = std::min(r * L, Lmin);
    auto step = [&] { return table.empty() ? L : table[g_KernelRand() % 100] * e + (L - e); };
    // The right top corner of the region's box. One origin for all rows puts their points on a
    // common grid, whichever group a row belongs to.
    const tagSunkenPoint origin = At(box.Point[1].x, box.Point[0].y);

    if (style == 0) g_PullBackRowEnds(lines, Lmin);
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!l.First || !l.Last) continue;
        if (l.Kind == 2) {
            g_ResampleContourRun(travelStep, l, points);
            continue;
        }
        // An unusable L must stop here: it divides the shift below and is the step of the placing
        // loop.
        if (l.Kind != 0 || style == 0 || !Usable(L)) continue;
        const ROW_FRAME f(origin, *PointOf(l.First), *PointOf(l.Last));
        if (!(f.J - f.M > kEps)) continue;
        const int row = l.Piece;
        // The row's shift is its number times O, brought back below one stitch length. With O = 30
        // and L = 40, row 3 gives 60 + 30 = 90, and taking off 80 leaves 10.
        double S = std::trunc(row / 2) * 2 * O + (row % 2 != 0 ? O : 0.0);
        S -= std::trunc(S / L) * L;
        LINKNODE* at = l.First;
        double R = g_FirstGridPosition(f.M, S, L);
        // A step can shrink to almost nothing when e comes close to L, so each advance is at least
        // 1e-3 and the guard caps the points of a row.
        for (int guard = 0; R < f.J && guard < 10000000; ++guard) {
            // Each point goes in behind the one before it, starting after First, so First and Last
            // stay the ends of the line's stretch.
            at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(f.At(R)));
            R += std::max(step(), 1e-3);
        }
    }
}

namespace {

// The box of the points first..last as four corners.
ROTATED_BOX BoxOfRun(LINKNODE* first, LINKNODE* last) {
    // The extremes start inverted, so a null first yields a meaningless box; g_TilePatternOverRows
    // skips such a grid row before it uses the box.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (LINKNODE* n = first; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        // The run is a stretch of a longer list, so the walk has to stop at last rather than at
        // the list's end.
        if (n == last) break;
    }
    ROTATED_BOX b;
    g_InitRectPointRecord(b);
    b.Point[kBoxUpperLeft] = At(x0, y0);
    b.Point[kBoxLowerLeft] = At(x0, y1);
    b.Point[kBoxUpperRight] = At(x1, y0);
    b.Point[kBoxLowerRight] = At(x1, y1);
    b.Point[kBoxCentre] = At((x0 + x1) / 2, (y0 + y1) / 2);
    return b;
}

// The crossing routine answers a pattern line lying along the row with that line's end, which
// may be off the row: such points go.
void DropCrossingsOffRow(LINKLIST& points, FILL_LINE& l) {
    const tagSunkenPoint P = *PointOf(l.First), Q = *PointOf(l.Last);
    const double len = std::hypot(Q.x - P.x, Q.y - P.y);
    // Only points strictly between the ends are looked at, so First and Last stay valid. The next
    // node is read first because n may be removed.
    for (LINKNODE* n = l.First->Next; n && n != l.Last;) {
        LINKNODE* next = n->Next;
        const tagSunkenPoint& p = *PointOf(n);
        // Points of other types, such as the needle points placed earlier, are left alone.
        if (p.StitchType == 4) {
            // t is the position along the row, 0 at First and 1 at Last, and off is the distance
            // from the row's line. On a row from (0,0) to (100,0), the point (50,2) has t = 0.5
            // and off = 2 and goes; (120,0) has t = 1.2 and goes too. On a row without length the
            // fallback values fail the test, so all its crossings go.
            const double t = len > kEps ? ((p.x - P.x) * (Q.x - P.x) + (p.y - P.y) * (Q.y - P.y)) / (len * len) : -1;
            const double off = len > kEps ? std::fabs((Q.x - P.x) * (p.y - P.y) - (Q.y - P.y) * (p.x - P.x)) / len : 1;
            if (!(t >= 0 && t <= 1 && off < 1e-3)) points.RemoveNodeAndPoint(n);
        }
        n = next;
    }
}

// Counts both ends; a null first gives 0. g_TilePatternOverRows compares the counts before and
// after a cut.
int CountRun(LINKNODE* first, LINKNODE* last) {
    int n = 0;
    for (LINKNODE* p = first; p; p = p->Next) {
        ++n;
        if (p == last) break;
    }
    return n;
}

}  // namespace

// Neighbouring groups share a point: 7 points make the groups 0..3 and 3..6, and with 9 points the
// last two are copied unchanged. The output is cleared first, so it must not be the input vector.
void g_RefineCurvePoints(const std::vector<dPOINT>& points, std::vector<dPOINT>& out) {
    out.clear();
    if (points.empty()) return;
    out.push_back(points.front());
    size_t s = 0;
    for (; s + 3 < points.size(); s += 3) RefineGroup(points[s], points[s + 1], points[s + 2], points[s + 3], 0, out);
    // Points that make no whole group stay as they are.
    for (size_t i = s + 1; i < points.size(); ++i) out.push_back(points[i]);
}

// Appends to out without clearing it. A point with bSelect 1 or 2 starts a curve segment of four
// points if three more follow; any other point is copied as it is.
void g_FlattenPatternElement(const CList<dPOINT>& in, CList<dPOINT>& out) {
    std::vector<dPOINT> pts;
    for (POSITION p = in.GetHeadPosition(); p;) pts.push_back(in.GetNext(p));
    for (size_t i = 0; i < pts.size();) {
        const BYTE first = pts[i].bSelect;
        if ((first == 1 || first == 2) && i + 3 < pts.size()) {
            CList<dPOINT> flat;
            g_FlattenBezierToDPointList(&pts[i], 4, flat);
            std::vector<dPOINT> curve, refined;
            for (POSITION p = flat.GetHeadPosition(); p;) curve.push_back(flat.GetNext(p));
            g_RefineCurvePoints(curve, refined);
            for (const dPOINT& q : refined) out.AddTail(q);
            i += 3;
            // The segment's last point was appended with it unless it starts the next one.
            const BYTE next = i < pts.size() ? pts[i].bSelect : 0;
            // When the segment's end also starts the next segment, i stays on it and its copy in
            // out is dropped, because the next segment brings it again. With 7 points and curve
            // starts at 0 and 3, point 3 thus comes out once.
            if (!((next == 1 || next == 2) && i + 3 < pts.size())) ++i;
            else if (!out.IsEmpty()) out.RemoveTail();
            continue;
        }
        out.AddTail(pts[i]);
        ++i;
    }
}

// Joins the elements into one point list with a separator between neighbours. An element with bad
// indices or no points is passed over and leaves no separator behind.
void g_FlattenPatternElements(const SPLIT_SET& pattern, CList<dPOINT>& out) {
    std::vector<dPOINT> all;
    for (POSITION p = pattern.lstPoints.GetHeadPosition(); p;) all.push_back(pattern.lstPoints.GetNext(p));
    bool any = false;
    for (POSITION p = pattern.lstLines.GetHeadPosition(); p;) {
        const GROUP_INDEX& g = pattern.lstLines.GetNext(p);
        if (g.First < 0 || g.Last < g.First || g.Last >= (int)all.size()) continue;  // an index past the points
        CList<dPOINT> element, flat;
        for (int i = g.First; i <= g.Last; ++i) element.AddTail(all[(size_t)i]);
        // An element of Kind 1 is closed by repeating its first point at the end.
        if (g.Kind == 1) element.AddTail(all[(size_t)g.First]);
        g_FlattenPatternElement(element, flat);
        if (flat.IsEmpty()) continue;
        if (any) {
            // The separator copies the position of the point before it, so it cannot widen the box
            // that g_FitPatternToSize measures.
            dPOINT sep = out.GetTail();
            sep.bSelect = 0;
            sep.nType = kSeparator;
            out.AddTail(sep);
        }
        for (POSITION q = flat.GetHeadPosition(); q;) {
            dPOINT d = flat.GetNext(q);
            // The curve marks have done their work; clearing them leaves the separators as the
            // only points with a type of their own.
            d.bSelect = 0;
            d.nType = 0;
            out.AddTail(d);
        }
        any = true;
    }
}

// Scales width and height independently, in place, and keeps the box's smallest x and y where they
// are. With x from 10 to 60 and a width of 100 the factor is 2, so 60 moves to 110.
void g_FitPatternToSize(CList<dPOINT>& points, double width, double height) {
    if (points.IsEmpty()) return;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (POSITION p = points.GetHeadPosition(); p;) {
        const dPOINT& d = points.GetNext(p);
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    const double bw = x1 - x0, bh = y1 - y0;
    // A pattern without extent in one direction cannot be scaled there. It keeps factor 1 and is
    // centred by the last term below: a vertical line at x = 10 with a width of 100 moves to 60.
    const double fx = bw < kEps ? 1.0 : width / bw;
    const double fy = bh < kEps ? 1.0 : height / bh;
    for (POSITION p = points.GetHeadPosition(); p;) {
        dPOINT& d = points.GetNext(p);
        d.x = (d.x - x0) * fx + x0 + (width - fx * bw) / 2;
        d.y = (d.y - y0) * fy + y0 + (height - fy * bh) / 2;
    }
}

// Moves the figure onto the base line, lays grid rows with anchors, copies the figure to the
// anchors and cuts the fill rows at the copies. The grid is temporary and freed on return; the
// crossings go into the caller's points.
void g_TilePatternOverRows(const LINKLIST& baseLine, const ROTATED_BOX& gridBox, const STITCH_PARAM& stitch,
                           LINKLIST& figure, LINKLIST& points, LINKLIST& lines) {
    const double rowSpacing = stitch.dPatternRowSpacing * 10;
    const double colSpacing = stitch.dPatternColSpacing * 10;
    const double rowShift = stitch.dPatternRowOffset * 10;
    double colShift = stitch.dPatternColOffset * 10;
    // Checked before anything is changed, so bad spacings leave the figure and the rows as they
    // were.
    if (!Usable(rowSpacing) || !Usable(colSpacing) || !std::isfinite(rowShift) || !std::isfinite(colShift)) return;
    g_MoveFigureToRow(figure, baseLine);
    // Whole row distances are taken off the column shift and its sign is kept: with a row spacing
    // of 50, 120 becomes 20 and -120 becomes -20.
    colShift -= std::trunc(colShift / rowSpacing) * rowSpacing;
    const double gridWidth = std::hypot(gridBox.Point[kBoxUpperRight].x - gridBox.Point[kBoxUpperLeft].x,
                                        gridBox.Point[kBoxUpperRight].y - gridBox.Point[kBoxUpperLeft].y);
    // What the column shift adds up to across the grid: 20 per column over a width of 1000 with
    // columns 100 apart gives 200.
    const double reach = colShift * (gridWidth / colSpacing);

    OWNED_POINTS gridPoints;
    OWNED_SEGMENTS gridRows;
    g_CutParallelLinesByStep(gridPoints, gridRows, rowSpacing, reach, 1, baseLine, gridBox);
    if (!gridRows.Head) return;
    g_LayAnchorsOnRows(colSpacing, rowShift, colShift, gridPoints, gridRows);
    g_CopyPatternAtAnchors(figure, gridPoints, gridRows);

    // The boxes are taken after copying, so that they enclose the copies, and only once, since
    // each fill row is tested against all of them. One box is stored per grid row, even an empty
    // one, to keep the index i in step with the list.
    std::vector<ROTATED_BOX> boxes;
    for (LINKNODE* sn = gridRows.Head; sn; sn = sn->Next) {
        const FILL_SEGMENT& g = *DataOf<FILL_SEGMENT>(sn);
        boxes.push_back(BoxOfRun(g.First, g.Last));
    }
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind != 0 || !l.First || !l.Last) continue;
        bool split = false;
        size_t i = 0;
        for (LINKNODE* sn = gridRows.Head; sn; sn = sn->Next, ++i) {
            const FILL_SEGMENT& g = *DataOf<FILL_SEGMENT>(sn);
            if (!g.First) continue;
            const int before = CountRun(l.First, l.Last);
            if (!g_CutLineAtFigures(points, l.First, l.Last, g.First, g.Last, boxes[i], figure, 0)) continue;
            // The cut may leave the line without ends, and the calls after this follow both.
            if (!l.First || !l.Last) break;
            DropCrossingsOffRow(points, l);
            // Compared only after stray crossings are gone, so a row whose crossings were all
            // dropped does not count as split.
            if (CountRun(l.First, l.Last) != before) split = true;
        }
        // Set after the last grid row, once all copies have had their turn at the row.
        if (split) l.Kind = kSplitRow;
    }
}

// An empty pattern skips only the tiling; sorting, trimming and the removal of short stitches
// still run on the rows. Short stitches come last because both the crossings and the earlier
// removals change the distances between points.
void g_SplitRowsByPattern(const LINKLIST& baseLine, const ROTATED_BOX& gridBox, const STITCH_PARAM& stitch,
                          LINKLIST& points, LINKLIST& lines, double endTrim) {
    const SPLIT_SET& pattern = stitch.stPattern;
    CList<dPOINT> flat;
    g_FlattenPatternElements(pattern, flat);
    if (!flat.IsEmpty()) {
        g_FitPatternToSize(flat, stitch.dPatternSizeX * 10, stitch.dPatternSizeY * 10);
        OWNED_POINTS figure;
        g_DPointListToLinkList(flat, figure);
        g_TilePatternOverRows(baseLine, gridBox, stitch, figure, points, lines);
    }
    g_SortLinePoints(lines);
    g_TrimShortLineEnds(points, lines, endTrim);
    if (stitch.bPatternShape == 1) g_RemoveBoundedPoints(points, lines);
    g_RemoveShortStitches(points, lines, stitch.bPatternMinStitch10, 1);
}

void g_CreatePatternSplitFill(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2,
                              FILL_REGION& region2, FILL_PARAM& fill, STITCH_PARAM& stitch,
                              CList<STITCH_PT>& stitches) {
    const double l = stitch.dPatternSpacing * 10;
    if (!Usable(l)) return;  // no row spacing, no fill (and no underlay)
    const POINT_TRIPLE box = BoxOf(region);

    DECOMPOSE_INPUT in;
    in.Start = tagSunkenPoint::FromDPoint(region.ptStart);
    in.End = tagSunkenPoint::FromDPoint(region.ptEnd);
    // The underlay is sewn first, and the fill then starts from the last stitch in the list
    // instead of the region's start point. This has to come before the decomposition, which takes
    // its start from in.
    if (fill.UnderlayOn) g_UnderlayEngine()(outline2, region2, fill, stitch, stitches);
    if (!stitches.IsEmpty()) {
        in.Start.x = stitches.GetTail().x;
        in.Start.y = stitches.GetTail().y;
    }
    // The rows are laid at half the pattern's spacing: a dPatternSpacing of 0.4 gives l = 4 and
    // rows 2 apart.
    in.Spacing = l * 0.5;
    in.GradientStart = l;  // the gradient lays its lines from the whole row distance
    in.Second = 0.0;
    in.StepFlag = 0;
    in.Param = &fill;
    in.MidFlag = stitch.nCommon3;
    in.MidDistance = stitch.nCommon2 / 10.0;
    FILL_DECOMPOSITION dec;
    g_DecomposeRegion(kDecomposePatternSplit, region, outline, in, dec);
    // Without groups there is nothing to fill, but underlay stitches already in the list stay.
    if (!dec.Groups.Head) return;

    SEWING_ORDER order;
    // The connections are built from the order and its root, so the order comes first. When there
    // are none, the block below sets up the first travel instead.
    g_OrderGroups(dec.Groups, dec.NearStart, dec.NearEnd, order.Order, order.Root, 4);
    g_BuildGroupConnections(order.Root, dec.NearStart, order.Connections, dec.Groups, order.Order);
    if (order.Connections.Head) g_StartNearStartPoint(dec, order);

    // Without connections the first travel leads only where the start row does not begin.
    if (!order.Connections.Head && order.Order.Head && dec.NearStart.Group && dec.NearStart.Row) {
        const FILL_GROUP& startGroup = *DataOf<FILL_GROUP>(dec.NearStart.Group);
        ORDER_STEP& first = *DataOf<ORDER_STEP>(order.Order.Head);
        // Applies only when the start row is the first of its group. The travel is emptied if the
        // start is not at that row's first end, if the end row also heads its group, or if the
        // first group has no rows.
        if (dec.NearStart.Row == startGroup.Rows.Head) {
            const bool endFirst = dec.NearEnd.Group && dec.NearEnd.Row &&
                                  dec.NearEnd.Row == DataOf<FILL_GROUP>(dec.NearEnd.Group)->Rows.Head;
            const FILL_GROUP* firstGroup = DataOf<FILL_GROUP>(first.Group);
            if (!dec.NearStart.AtFirst || endFirst || !firstGroup || !firstGroup->Rows.Head) {
                first.Travel.RemoveAllPoints();
            } else {
                const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(firstGroup->Rows.Head);
                // The travel runs from the start point along the first row to its far end:
                // on its own that end would be the fill's first penetration.
                if (row.Last && !first.Travel.Head)
                    first.Travel.AddTail(std::make_unique<tagSunkenPoint>(dec.NearStart.Point));
                if (row.Last) first.Travel.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(row.Last)));
            }
        }
    }

    // Declared before the lines, so it is destroyed after them and the nodes outlive the lines
    // that refer to them.
    OWNED_POINTS points;
    OWNED_LINES lines;
    // As the tatami: the fill finishes at the end row's end nearest the end point, and the last
    // row is reached by a travel that lands where its sewing starts.
    g_BuildRowLines(dec.Groups, in.MidDistance, dec.NearEnd, 0, order.Order, points, lines, true);
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& r = *DataOf<FILL_LINE>(ln);
        if (r.Kind != 0 || !r.First || !r.Last) continue;
        PointOf(r.First)->StitchType = 0;
        PointOf(r.Last)->StitchType = 0;
    }
    // Both passes change the row ends, so they have to run before the needle points are laid
    // between those ends.
    if (fill.bSawtoothOn) g_OffsetRowEnds(fill, lines);
    if (fill.bCompensateOn) g_ExtendFillLines(fill, lines);
    g_PlaceSplitFillStitches(stitch, box, (double)(stitch.nCommon1 / 10), points, lines);

    // The pattern grid's base line runs along the bottom of the region's box, half a copy to
    // the left of it; the grid box spans the same.
    const double width = stitch.dPatternSizeX * 10;
    // With a region from x = 200 to 900 and a pattern 100 wide, the grid runs from 150 to 900. The
    // larger y is the bottom here.
    const double left = region.ptMin.x - width * 0.5, top = region.ptMin.y;
    const double right = region.ptMax.x, bottom = region.ptMax.y;
    OWNED_POINTS baseLine;
    baseLine.AddTail(std::make_unique<tagSunkenPoint>(At(left, bottom)));
    baseLine.AddTail(std::make_unique<tagSunkenPoint>(At(right, bottom)));
    ROTATED_BOX gridBox;
    g_InitRectPointRecord(gridBox);
    gridBox.Point[kBoxUpperLeft] = At(left, top);
    gridBox.Point[kBoxLowerLeft] = At(left, bottom);
    gridBox.Point[kBoxUpperRight] = At(right, top);
    gridBox.Point[kBoxLowerRight] = At(right, bottom);
    gridBox.Point[kBoxCentre] = At((left + right) / 2, (top + bottom) / 2);
    g_SplitRowsByPattern(baseLine, gridBox, stitch, points, lines, fill.bPresetMax10);

    g_SplitLinesAtUserLines(fill, points, lines, 1);
    // Long stitches are split line by line: a long move from one line to the next may leave the
    // outline and is left whole, for the long-move pass to make it a jump. The added cuts move
    // from row to row; the pattern's own needle points stay.
    CCutStagger stagger;
    // The stagger lives outside the loop, so its state carries over from one line to the next.
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        LINKLIST one;
        // The line is only lent to this list and still belongs to lines; it is taken out again
        // with RemoveAll, not RemoveAllLines, which is what OWNED_LINES uses to free.
        one.AddTail(DataOf<FILL_LINE>(ln));
        CList<STITCH_PT> made;
        g_LinesToStitchList(one, made);
        one.RemoveAll();
        g_SplitLongStitchesOfRow(made, fill.bJumpMaxStitch10, fill.bJumpLength10, stagger);
        // Appending line by line keeps the sewing order and puts the fill after any underlay.
        stitches.AddTail(&made);
    }
}

}  // namespace plorwin

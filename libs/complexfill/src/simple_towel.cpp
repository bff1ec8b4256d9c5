/*
 * Fills a region with columns that run along y, each sewn out over an underlay and back with a
 * second pass of stitches. The region is cut into groups of columns, the groups are put in sewing
 * order, and that order is flattened into lines: Kind 0 for a column, Kind 2 for a travel. A line
 * holds no points itself; First and Last mark its stretch of one shared point list, so a pass that
 * replaces points must reset both. Stitching works from the two bare ends of a column, so whatever
 * moves those ends has to run before it. The finished lines are then turned into stitches in
 * batches.
 */
#include "simple_towel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "kernel_lists.h"
#include "regions.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "stitchpasses.h"

namespace plorwin {

namespace {

constexpr double kEps = 1e-6;
constexpr double kShortPiece = 3.0;  // dense pieces below this merge with a neighbour
constexpr BYTE kTopTurn = 28;
constexpr BYTE kBottomTurn = 29;

// Clears the lines at scope end. The points they refer to live in a separate list with its own
// owner.
struct OWNED_LINES : LINKLIST {
    ~OWNED_LINES() { RemoveAllLines(); }
};

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Whole pieces of at most length in d; a remainder above 1e-6 counts as one more.
double Pieces(double d, double length) {
    // With length 4, d = 10 gives k = 2.5 and so 3 pieces, while d = 8 gives exactly 2. The
    // tolerance applies to the fraction of a piece, not to the distance, and the result is at
    // least 1.
    const double k = d / length;
    const double n = std::floor(k);
    return k - n > kEps ? n + 1 : std::max(n, 1.0);
}

// A NaN fails the first comparison, so zero, negative, infinite and NaN values are all refused
// before anything divides by them.
bool Usable(double v) { return v > kEps && std::isfinite(v); }

// Takes over the remaining fields of the model point, but resets type and attribute so that an
// inner point does not inherit the marking of a column end.
tagSunkenPoint Made(const tagSunkenPoint& like, double x, double y) {
    tagSunkenPoint p = like;
    p.x = x;
    p.y = y;
    p.StitchType = 0;
    p.StitchAttr = 0;
    p.StitchMark = 1;
    return p;
}

// Points of a..b cut into n equal pieces, ends left out.
void AddInner(const tagSunkenPoint& a, const tagSunkenPoint& b, double n, std::vector<tagSunkenPoint>& out) {
    // The negated test also stops a NaN. Above a million pieces no inner point is added at all,
    // which leaves a straight stretch. For x from 0 to 9 and n = 3 the points lie at 3 and 6.
    if (!(n > 1) || n > 1e6) return;
    for (double j = 1; j < n; j += 1) out.push_back(Made(a, a.x + (b.x - a.x) * j / n, a.y + (b.y - a.y) * j / n));
}

void AddUnderlay(const tagSunkenPoint& a, const tagSunkenPoint& b, double length, std::vector<tagSunkenPoint>& out) {
    const double d = Dist(a, b);
    if (Usable(length) && d >= kEps) AddInner(a, b, Pieces(d, length), out);
}

// The dense return from a toward b: pieces of the stitch length, none shorter than 3 unless the
// whole stretch is.
void AddDense(const tagSunkenPoint& a, const tagSunkenPoint& b, double length, std::vector<tagSunkenPoint>& out) {
    const double d = Dist(a, b);
    if (!Usable(length) || d < kEps) return;
    double n = Pieces(d, length);
    // d = 7 with length 3 gives 3 pieces of 2.33, so one is dropped and 2 pieces of 3.5 remain. n
    // cannot fall to 0: with a single piece the two conditions exclude each other.
    if (d / n < kShortPiece && d > kShortPiece) n -= 1;
    AddInner(a, b, n, out);
}

// Puts pts in place of the line's points.
void ReplacePoints(LINKLIST& points, FILL_LINE& l, const std::vector<tagSunkenPoint>& pts) {
    if (pts.empty() || !l.First || !l.Last) return;
    LINKNODE* oldFirst = l.First;
    LINKNODE* oldLast = l.Last;
    // The new points go in behind the old last one before the old ones are removed, so the line
    // keeps its place in the shared list between its neighbours.
    LINKNODE* at = oldLast;
    LINKNODE* first = nullptr;
    for (const tagSunkenPoint& p : pts) {
        at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(p));
        if (!first) first = at;
    }
    for (LINKNODE* n = oldFirst; n;) {
        // The successor and the end test are both taken before the node is freed. Stopping at the
        // old last node keeps the loop from running on into the points just inserted.
        LINKNODE* next = n->Next;
        const bool end = n == oldLast;
        points.RemoveNodeAndPoint(n);
        if (end) break;
        n = next;
    }
    l.First = first;
    l.Last = at;
}

std::vector<tagSunkenPoint> ColumnPoints(const FILL_SEGMENT& row) {
    std::vector<tagSunkenPoint> pts;
    for (LINKNODE* n = row.First; n; n = n->Next) {
        pts.push_back(*PointOf(n));
        if (n == row.Last) break;
    }
    if (!pts.empty()) pts.front().StitchType = 6;
    return pts;
}

// Appends copies of the points to the shared list and a line that spans them. With no points,
// First and Last stay null, which later passes test for. CutLine carries the step number here, or
// -1 for a travel, and Piece carries the row's cut line.
FILL_LINE* AddLine(LINKLIST& points, LINKLIST& lines, const std::vector<tagSunkenPoint>& pts, BYTE kind, int group,
                   int row) {
    auto owned = std::make_unique<FILL_LINE>();
    FILL_LINE* line = owned.get();
    lines.AddTail(std::move(owned));
    line->Kind = kind;
    line->Forward = 1;
    line->CutLine = group;
    line->Piece = row;
    for (const tagSunkenPoint& p : pts) {
        LINKNODE* n = points.AddTail(std::make_unique<tagSunkenPoint>(p));
        if (!line->First) line->First = n;
        line->Last = n;
    }
    return line;
}

void AddColumn(LINKLIST& points, LINKLIST& lines, const FILL_SEGMENT& row, int group) {
    AddLine(points, lines, ColumnPoints(row), 0, group, row.CutLine);
}

}  // namespace

void g_BuildTowelRowLines(LINKLIST&, const LINE_END& end, LINKLIST& steps, LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* sn = steps.Head; sn; sn = sn->Next) {
        ORDER_STEP& step = *DataOf<ORDER_STEP>(sn);
        FILL_GROUP* group = DataOf<FILL_GROUP>(step.Group);
        std::vector<FILL_SEGMENT*> columns;
        if (group)
            for (LINKNODE* n = group->Rows.Head; n; n = n->Next) columns.push_back(DataOf<FILL_SEGMENT>(n));
        // Only the sequence of the columns is turned round; each column keeps its own First and
        // Last.
        if (!step.Forward) std::reverse(columns.begin(), columns.end());
        if (step.Travel.Head) {
            std::vector<tagSunkenPoint> travel;
            for (LINKNODE* n = step.Travel.Head; n; n = n->Next) travel.push_back(*PointOf(n));
            if (!columns.empty() && columns.front()->First) {
                const tagSunkenPoint& to = *PointOf(columns.front()->First);
                // The last travel point is moved onto the First end of the column sewn next, so
                // the travel ends exactly where that column begins.
                travel.back().x = to.x;
                travel.back().y = to.y;
            }
            AddLine(points, lines, travel, 2, -1, 0);
        }
        if (columns.empty()) continue;
        const int k = (int)columns.size();
        // Stays -1 when this step is not the end group or its end row is not among the columns;
        // the group is then sewn straight through.
        int e = -1;
        if (step.Group == end.Group && end.Row)
            for (int i = 0; i < k; ++i)
                if (columns[i] == DataOf<FILL_SEGMENT>(end.Row)) e = i;
        if (e < 0) {
            for (FILL_SEGMENT* c : columns) AddColumn(points, lines, *c, step.Number);
            continue;
        }
        // The end group: up to the turn column, a travel from the column after it (the end
        // column itself, unless that came first) over the midpoints of every column to the
        // group's last, those columns sewn back, and the end column last of all.
        const int turn = e > 0 ? e - 1 : e;
        // With 5 columns and the end at index 2, turn is 1: columns 0 and 1 are sewn, the travel
        // crosses the midpoints of 2, 3 and 4, then 4 and 3 are sewn and 2 closes the group. With
        // the end at index 0, the travel starts at column 1 instead.
        for (int i = 0; i <= turn; ++i)
            if (i != e) AddColumn(points, lines, *columns[i], step.Number);
        if (turn + 1 < k) {
            std::vector<tagSunkenPoint> travel{*PointOf(columns[turn + 1]->First)};
            for (int i = turn + 1; i < k; ++i) {
                const tagSunkenPoint& a = *PointOf(columns[i]->First);
                tagSunkenPoint mid = a;
                g_GetMidPointOfTwoPts(a, *PointOf(columns[i]->Last), mid);
                travel.push_back(mid);
            }
            travel.push_back(*PointOf(columns[k - 1]->First));
            for (tagSunkenPoint& p : travel) p.StitchType = 0;
            AddLine(points, lines, travel, 2, -1, 0);
            for (int i = k - 1; i > turn; --i)
                if (i != e) AddColumn(points, lines, *columns[i], step.Number);
        }
        AddColumn(points, lines, *columns[e], step.Number);
    }
}

// Sews a column out and back on its own line, finishing where it began. For y from 0 to 9,
// underlay 4.5 and stitch length 3, the points lie at 0, 4.5, 9, 9, 6, 3, 0, 0; the doubled ends
// carry the turn attributes. A column without length is left as it is.
void g_StitchTowelColumn(LINKLIST& points, FILL_LINE& column, double stitchLength, double underlayLength) {
    if (!column.First || !column.Last) return;
    // Copies, not references: ReplacePoints frees the nodes these points come from.
    const tagSunkenPoint P = *PointOf(column.First);
    const tagSunkenPoint Q = *PointOf(column.Last);
    if (Dist(P, Q) < kEps) return;
    std::vector<tagSunkenPoint> pts{P};
    AddUnderlay(P, Q, underlayLength, pts);
    pts.push_back(Q);
    tagSunkenPoint top = Q;
    top.StitchAttr = kTopTurn;
    pts.push_back(top);
    AddDense(Q, P, stitchLength, pts);
    pts.push_back(P);
    tagSunkenPoint bottom = P;
    bottom.StitchAttr = kBottomTurn;
    pts.push_back(bottom);
    ReplacePoints(points, column, pts);
}

void g_StitchTowelRows(LINKLIST& points, LINKLIST& lines, double stitchLength, double underlayLength,
                       double edgeSpacing) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind != 2 || !l.First || !l.Last) continue;
        PointOf(l.First)->StitchType = 16;
        PointOf(l.Last)->StitchType = 16;
    }
    const double e = std::fabs(edgeSpacing);
    for (LINKNODE* ln = lines.Head; ln;) {
        if (DataOf<FILL_LINE>(ln)->Kind != 0) {
            ln = ln->Next;
            continue;
        }
        // A run is an unbroken series of columns with the same step number. A travel ends it, so
        // the end group can yield two runs, each with its own first and last column.
        std::vector<FILL_LINE*> run;
        const int group = DataOf<FILL_LINE>(ln)->CutLine;
        for (; ln && DataOf<FILL_LINE>(ln)->Kind == 0 && DataOf<FILL_LINE>(ln)->CutLine == group; ln = ln->Next)
            run.push_back(DataOf<FILL_LINE>(ln));
        for (size_t i = 0; i < run.size(); ++i) {
            FILL_LINE& C = *run[i];
            if (!C.First || !C.Last) continue;
            if (i == 0 || i + 1 == run.size()) {
                if (i == 0) {
                    PointOf(C.First)->StitchType = 6;
                    PointOf(C.Last)->StitchType = 6;
                }
                g_StitchTowelColumn(points, C, stitchLength, underlayLength);
                continue;
            }
            // The run must be worked through from front to back: the next column has not been
            // rewritten yet, so its First and Last are still its two ends. Once stitched, its Last
            // would no longer be the far end.
            const FILL_LINE& N = *run[i + 1];
            if (!N.First || !N.Last) continue;
            const tagSunkenPoint& P = *PointOf(N.First);
            const tagSunkenPoint& Q = *PointOf(N.Last);
            // The underlay goes up beside the column only when the next column lies beside it;
            // otherwise the column is sewn on its own.
            const tagSunkenPoint& C0 = *PointOf(C.First);
            const tagSunkenPoint& C1 = *PointOf(C.Last);
            // Compares the y ranges only: the higher of the lower ends against the lower of the
            // upper ends. Ranges 0 to 10 and 5 to 20 overlap; 0 to 10 and 10 to 20 merely touch
            // and count as not beside each other.
            if (std::max(std::min(C0.y, C1.y), std::min(P.y, Q.y)) >= std::min(std::max(C0.y, C1.y), std::max(P.y, Q.y))) {
                g_StitchTowelColumn(points, C, stitchLength, underlayLength);
                continue;
            }
            const tagSunkenPoint former = *PointOf(C.First);
            const tagSunkenPoint last = *PointOf(C.Last);
            // The underlay runs on the next column's x, drawn in by the edge spacing at both ends:
            // for y from 0 to 40 and spacing 2 it goes from 2 to 38. The limits keep both points
            // within that column's span.
            const tagSunkenPoint U = Made(former, P.x, std::min(P.y + e, Q.y));
            const tagSunkenPoint V = Made(former, Q.x, std::max(Q.y - e, P.y));
            // Unlike a point from Made, the first point keeps the column's own type and attribute;
            // only its position changes.
            tagSunkenPoint start = former;
            start.x = U.x;
            start.y = U.y;
            std::vector<tagSunkenPoint> pts{start};
            AddUnderlay(U, V, underlayLength, pts);
            pts.push_back(V);
            pts.push_back(last);
            AddDense(last, former, stitchLength, pts);
            pts.push_back(former);
            ReplacePoints(points, C, pts);
        }
    }
}

// Appends the fill to stitches. The result is 1 on every path, so an unusable spacing, an empty
// outline or a region without groups shows only in nothing being added.
int g_CreateSimpleTowelFill(CList<dPOINT>& outline, FILL_REGION& region, FILL_PARAM& fill, STITCH_PARAM& stitch,
                            CList<STITCH_PT>& stitches) {
    const double l = stitch.dKind15Spacing * 10.0;
    if (!Usable(l) || outline.IsEmpty()) return 1;

    // The columns run along y whatever the fill direction: a short line down from its end.
    CList<dPOINT> direction;
    dPOINT top = outline.GetTail();
    dPOINT below = top;
    below.y -= 20;
    direction.AddTail(top);
    direction.AddTail(below);

    DECOMPOSE_INPUT in;
    in.Spacing = l;
    in.Param = &fill;
    in.Direction = &direction;
    in.Start = tagSunkenPoint::FromDPoint(region.ptStart);
    in.End = tagSunkenPoint::FromDPoint(region.ptEnd);
    FILL_DECOMPOSITION dec;
    g_DecomposeRegion(kDecomposeKind15, region, outline, in, dec);
    if (!dec.Groups.Head) return 1;

    // The steps point at nodes of the group list in dec, so dec is declared first and outlives
    // them.
    SEWING_ORDER order;
    g_OrderGroups(dec.Groups, dec.NearStart, dec.NearEnd, order.Order, order.Root, 3);
    g_BuildGroupConnections(order.Root, dec.NearStart, order.Connections, dec.Groups, order.Order);

    // Declared before the lines and so destroyed after them, since the lines refer to nodes of
    // this list.
    OWNED_POINTS points;
    OWNED_LINES lines;
    g_BuildTowelRowLines(dec.Groups, dec.NearEnd, order.Order, points, lines);
    if (fill.bCompensateOn) g_ExtendFillLines(fill, lines);
    g_JoinRunsToRows(points, lines);
    // Byte 1 is passed as the stitch length and byte 0 as the underlay length; mind the order.
    g_StitchTowelRows(points, lines, stitch.aKind15Bytes1[1], stitch.aKind15Bytes1[0], stitch.dKind15Spacing2);
    // A move from one column straight to a column that is not beside it may cross a hole or a
    // notch of the outline: it is left whole, for the long-move pass to make it a jump, rather
    // than cut into stitches.
    const double pieceLength = (double)(stitch.nCommon1 / 10);
    CList<STITCH_PT> made;
    const FILL_LINE* before = nullptr;
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE* line = DataOf<FILL_LINE>(ln);
        // With l = 4, a move of 9 between two columns closes the batch and one of 8 does not.
        // Tidying the batch before the move means the move never lies inside a list that is cut by
        // piece length.
        if (before && before->Kind == 0 && line->Kind == 0 && line->First &&
            before->Last && Dist(*PointOf(before->Last), *PointOf(line->First)) > 2 * l) {
            g_TidyStitchList(made, kEps, fill.StitchLimit, pieceLength);
            stitches.AddTail(&made);
            made.RemoveAll();
        }
        LINKLIST one;
        one.AddTail(line);
        g_LinesToStitchList(one, made);
        // The line still belongs to lines, so it is taken out of this temporary list before the
        // list goes.
        one.RemoveAll();
        before = line;
    }
    // The loop flushes only at a wide move, so the last batch, often the whole fill, is still
    // waiting here.
    g_TidyStitchList(made, kEps, fill.StitchLimit, pieceLength);
    stitches.AddTail(&made);
    return 1;
}

}  // namespace plorwin

/*
 * Turns a region into satin or zigzag stitches. g_CreateSatinStitch drives the work:
 * g_DecomposeAndOrder cuts the region into groups of rows and orders them, g_GroupOrderToLines
 * writes them out as lines over one shared point list, and later passes adjust, join, split and
 * repeat those lines before they become stitches. The passes tell lines apart by Kind: 0 is a row,
 * 2 a travel, 8 a join between two rows. Each line is a run of nodes from First to Last in the
 * point list, so a pass that inserts points has to keep them inside the right run.
 */
#include "satin.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/fillgeom.h"
#include "cut_stagger.h"
#include "kernel_lists.h"
#include "regions.h"
#include "rowends.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "underlay.h"

namespace plorwin {

namespace {

constexpr double kEps = 1e-6;

struct OWNED_LINES : LINKLIST {
    ~OWNED_LINES() { RemoveAllLines(); }
};

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::vector<tagSunkenPoint> RowPoints(const FILL_SEGMENT& row, bool reversed) {
    std::vector<tagSunkenPoint> pts;
    for (LINKNODE* n = row.First; n; n = n->Next) {
        pts.push_back(*PointOf(n));
        if (n == row.Last) break;
    }
    if (reversed) std::reverse(pts.begin(), pts.end());
    return pts;
}

}  // namespace

// The groups' order and root have to exist before the connections can be built from them. With no
// groups the result is false and order is left untouched.
bool g_DecomposeAndOrder(DECOMPOSE_ENGINE engine, const FILL_REGION& region, const CList<dPOINT>& points,
                         const DECOMPOSE_INPUT& in, int orderType, FILL_DECOMPOSITION& dec, SEWING_ORDER& order) {
    g_DecomposeRegion(engine, region, points, in, dec);
    if (!dec.Groups.Head) return false;
    g_OrderGroups(dec.Groups, dec.NearStart, dec.NearEnd, order.Order, order.Root, orderType);
    g_BuildGroupConnections(order.Root, dec.NearStart, order.Connections, dec.Groups, order.Order);
    return true;
}

bool g_StepLeavesRegion(const tagSunkenPoint& a, const tagSunkenPoint& b, const FILL_DECOMPOSITION& region) {
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    if (!std::isfinite(d)) return true;
    // Sets the sampling so that test points lie at most one unit apart up to a length of 1e5; the
    // cap bounds the work and keeps the conversion to int in range. A step of 3.4 gives n = 4 and
    // tests at 0.85, 1.7 and 2.55. At least 2 means that the middle is tested even on the shortest
    // step, while the two ends themselves are not.
    const int n = std::max(2, (int)std::ceil(std::min(d, 1e5)));
    for (int k = 1; k < n; ++k) {
        const double t = (double)k / n;
        const tagSunkenPoint p = tagSunkenPoint::At(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        // Passing p as both ends makes p its own midpoint.
        if (g_IsMidpointOutsideRegion(region.Outer, region.Holes, region.HoleCount, p, p) == 1) return true;
    }
    return false;
}

// The pointers lead into the group's own row list, so they hold just as long as the decomposition
// does.
std::vector<FILL_SEGMENT*> g_WalkedRows(const ORDER_STEP& step) {
    std::vector<FILL_SEGMENT*> rows;
    const FILL_GROUP* group = DataOf<FILL_GROUP>(step.Group);
    if (!group) return rows;
    for (LINKNODE* n = group->Rows.Head; n; n = n->Next) rows.push_back(DataOf<FILL_SEGMENT>(n));
    if (!step.Forward) std::reverse(rows.begin(), rows.end());
    return rows;
}

// The points are copied to the tail of the list, which keeps the line's run contiguous. With no
// points the line is still added, with First and Last null.
FILL_LINE* g_AppendLine(LINKLIST& points, LINKLIST& lines, const std::vector<tagSunkenPoint>& pts, BYTE kind,
                        int cutLine, int piece) {
    auto owned = std::make_unique<FILL_LINE>();
    FILL_LINE* line = owned.get();
    lines.AddTail(std::move(owned));
    line->Kind = kind;
    line->Forward = 1;
    line->CutLine = cutLine;
    line->Piece = piece;
    for (const tagSunkenPoint& p : pts) {
        LINKNODE* n = points.AddTail(std::make_unique<tagSunkenPoint>(p));
        if (!line->First) line->First = n;
        line->Last = n;
    }
    return line;
}

void g_GroupOrderToLines(const LINE_END& end, LINKLIST& steps, LINKLIST& points, LINKLIST& lines,
                         bool travelToMidpoint, const tagSunkenPoint* start) {
    // Every travel leaves from where the needle is: a bare step there would be one long stitch, cut
    // later into jumps that float over the fill. The connections between groups begin at an end of
    // the last row sewn, and the run to the far rows of the end group under rows still to come, so
    // the run from the needle stays inside the region.
    const auto leaveFromNeedle = [&](std::vector<tagSunkenPoint>& travel) {
        if (!lines.Tail) return;
        const tagSunkenPoint& at = *PointOf(DataOf<FILL_LINE>(lines.Tail)->Last);
        if (!travel.empty() && travel.front().x == at.x && travel.front().y == at.y) return;
        travel.insert(travel.begin(), tagSunkenPoint::At(at.x, at.y));
    };
    for (LINKNODE* sn = steps.Head; sn; sn = sn->Next) {
        ORDER_STEP& step = *DataOf<ORDER_STEP>(sn);
        if (step.Travel.Head) {
            std::vector<tagSunkenPoint> travel;
            for (LINKNODE* n = step.Travel.Head; n; n = n->Next) travel.push_back(*PointOf(n));
            leaveFromNeedle(travel);
            g_AppendLine(points, lines, travel, 2, -1, 0);
        }
        const std::vector<FILL_SEGMENT*> rows = g_WalkedRows(step);
        const int n = (int)rows.size();
        // k is the place of the end row in walking order, or -1 when this step is not the end
        // group.
        int k = -1;
        if (step.Group == end.Group && end.Row)
            for (int i = 0; i < n; ++i)
                if (rows[i] == DataOf<FILL_SEGMENT>(end.Row)) k = i;
        const bool back = k >= 0 && end.AtFirst;  // rows of the end group finish at the end point
        // With no lead-in the first group's first row begins at its end nearest the start point;
        // the group's rows are all sewn that way round.
        const bool fromLast = start && sn == steps.Head && !step.Travel.Head && k < 0 && n > 0 &&
                              Dist(*start, *PointOf(rows[0]->Last)) < Dist(*start, *PointOf(rows[0]->First));

        bool entered = false;
        auto addRow = [&](const FILL_SEGMENT& row) {
            const std::vector<tagSunkenPoint> pts = RowPoints(row, back || fromLast);
            // The first row of a group is reached by a two-point travel from the last point
            // written. This relies on points being appended at the tail in sewing order; the very
            // first row has no point before it and gets no travel.
            if (!entered && points.Tail && !pts.empty())
                g_AppendLine(points, lines, {*PointOf(points.Tail), pts.front()}, 2, -1, 0);
            entered = true;
            // A row's CutLine holds the step number and its Piece the cut line it came from;
            // g_AverageZigzagEnds relies on this to stay within one group.
            g_AppendLine(points, lines, pts, 0, step.Number, row.CutLine);
        };
        if (k < 0) {
            for (const FILL_SEGMENT* row : rows) addRow(*row);
            continue;
        }

        // The rows before the end row, a travel through the middle of the others to the far end,
        // then back row by row so that the end row comes last.
        for (int i = 0; i < k; ++i) addRow(*rows[i]);
        // With five rows and k = 2, rows 0 and 1 are sewn, the travel passes the middles of rows
        // 2, 3 and 4, and then rows 4, 3 and 2 follow. With k = 0 nothing has been sewn in the
        // group yet, so the travel starts at row 1; a group of a single row needs none.
        const int beyond = k > 0 ? k : 1;
        if (beyond < n) {
            std::vector<tagSunkenPoint> travel;
            for (int i = beyond; i < n; ++i) {
                tagSunkenPoint mid;
                g_GetMidPointOfTwoPts(*PointOf(rows[i]->First), *PointOf(rows[i]->Last), mid);
                travel.push_back(tagSunkenPoint::At(mid.x, mid.y));
            }
            // The last row walked is entered where it is sewn from.
            if (!travelToMidpoint && lines.Head) travel.push_back(RowPoints(*rows[n - 1], back).front());
            leaveFromNeedle(travel);
            g_AppendLine(points, lines, travel, 2, -1, 0);
            // The travel has already led into the group, so addRow must not add an entry of its
            // own.
            entered = true;
        }
        for (int i = n - 1; i > k; --i) addRow(*rows[i]);
        addRow(*rows[k]);
    }
}

// Puts a line of Kind 8 between two neighbouring rows, from where the first is left to where the
// second is entered. The join gets its own copies of both points, so points inserted into it later
// do not fall into a row's run. A travel between two rows prevents a join.
void g_InsertJoinLines(LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* ln = lines.Head; ln && ln->Next; ln = ln->Next) {
        FILL_LINE& p = *DataOf<FILL_LINE>(ln);
        const FILL_LINE& q = *DataOf<FILL_LINE>(ln->Next);
        if (p.Kind != 0 || q.Kind != 0 || !p.First || !p.Last || !q.First || !q.Last) continue;
        const tagSunkenPoint exit = *PointOf(p.Forward ? p.Last : p.First);
        const tagSunkenPoint entry = *PointOf(q.Forward ? q.First : q.Last);
        LINKNODE* a = points.InsertAfter(p.Last, std::make_unique<tagSunkenPoint>(exit));
        LINKNODE* b = points.InsertAfter(a, std::make_unique<tagSunkenPoint>(entry));
        auto join = std::make_unique<FILL_LINE>(p);
        join->Kind = 8;
        join->Forward = 1;
        join->First = a;
        join->Last = b;
        // Standing on the new join, the loop moves on to the second row, which may need a join to
        // the row after it.
        ln = lines.InsertAfter(ln, std::move(join));
    }
}

// Moves the end of a row halfway towards the end of the next row in the same group. The next end
// is read before it is moved itself: ends at 0, 10 and 20 become 5, 15 and 20, the last row
// keeping its own. Travels have CutLine -1 and so end the chain.
void g_AverageZigzagEnds(LINKLIST& lines) {
    for (LINKNODE* ln = lines.Head; ln && ln->Next; ln = ln->Next) {
        FILL_LINE& r = *DataOf<FILL_LINE>(ln);
        const FILL_LINE& s = *DataOf<FILL_LINE>(ln->Next);
        if (r.Kind != 0 || s.CutLine < 0 || s.CutLine != r.CutLine || !r.Last || !s.Last) continue;
        tagSunkenPoint& a = *PointOf(r.Last);
        const tagSunkenPoint& b = *PointOf(s.Last);
        a.x = (a.x + b.x) / 2;
        a.y = (a.y + b.y) / 2;
    }
}

void g_ResampleTravelLines(double runLength, LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind == 2) g_ResampleContourRun(runLength, l, points);
    }
}

void g_SplitLongRows(LINKLIST& points, LINKLIST& lines, double C, double B) {
    if (!(C > kEps) || !std::isfinite(C) || !std::isfinite(B)) return;
    int c = 0;
    double f = -1;  // base step of the current run; negative: none yet
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        // A line of another Kind, or further down one shorter than C, ends the run: the next row
        // to be cut starts the offset pattern afresh with its own base step.
        if ((l.Kind != 0 && l.Kind != 8) || !l.First || !l.Last) {
            c = 0;
            f = -1;
            continue;
        }
        const tagSunkenPoint F = *PointOf(l.First), L = *PointOf(l.Last);
        const double d = Dist(F, L);
        if (d < C) {
            c = 0;
            f = -1;
            continue;
        }
        // Together with the next two lines this rounds d / C up, so no even piece is longer than
        // C. For d = 100 and C = 30, x is 3.83, n becomes 3 and then 4, and a piece is 25; for d =
        // 60, x is exactly 2.5 and n stays 2.
        const double x = (d + C / 2) / C;
        double n = std::trunc(x);
        if (x - n > 0.5) n += 1;
        // The base step is a twentieth of the piece length of the run's first cut row, and the
        // table moves the cuts back by 1 to 5 such steps so that they do not line up. With pieces
        // of 25, f is 1.25: the first row is cut at 23.75, 48.75 and 73.75, the next in the run at
        // 21.25, 46.25 and 71.25.
        if (f < 0) f = d / (20 * n);
        static const double kOffsets[6] = {1, 3, 3, 2, 5, 5};
        double e = kOffsets[c % 6] * f;
        const double v = d / n;
        if (e > v) e = d / (20 * n);
        // With two pieces the offset shortens the first one; if that would fall below B, the cut
        // goes to the middle instead.
        if (n == 2 && B > v - e) e = 0;
        double A = 0;
        LINKNODE* at = l.First;
        for (int j = 1; j < n; ++j) {
            const double w = j * v - e;
            // A cut is left out when it would leave less than B since the last cut made or before
            // the row's end. A moves on just for cuts that are made.
            if (w - A < B || d - w < B) continue;
            tagSunkenPoint p;
            p.Reset();
            p.x = d < kEps ? F.x : F.x + (L.x - F.x) * w / d;
            p.y = d < kEps ? F.y : F.y + (L.y - F.y) * w / d;
            p.StitchType = 0;
            p.StitchMark = 0;
            at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(p));
            A = w;
        }
        c = (c + 1) % 6;
    }
}

namespace {

// Sews the line 2k + 1 times over: after its last point, back to its first and forward again,
// k times, so that it still ends on its own end point.
void RepeatLine(LINKLIST& points, FILL_LINE& l, int k) {
    // The points are copied first because l.Last moves with each insertion. The end already sewn
    // is not repeated at a turn: A B C with k = 1 becomes A B C B A B C.
    std::vector<tagSunkenPoint> pts;
    for (LINKNODE* n = l.First; n; n = n->Next) {
        pts.push_back(*PointOf(n));
        if (n == l.Last) break;
    }
    if (pts.size() < 2) return;
    for (int r = 0; r < k; ++r) {
        for (int i = (int)pts.size() - 2; i >= 0; --i)
            l.Last = points.InsertAfter(l.Last, std::make_unique<tagSunkenPoint>(pts[i]));
        for (size_t i = 1; i < pts.size(); ++i)
            l.Last = points.InsertAfter(l.Last, std::make_unique<tagSunkenPoint>(pts[i]));
    }
}

int RepeatLines(LINKLIST& points, LINKLIST& lines, int count, bool joins) {
    if (count < 2) return -1;
    // This equals count / 2 rounded down, so the number of passes is odd: counts 2 and 3 both give
    // three passes, 4 gives five. Below 2 nothing is changed and -1 is returned.
    const int k = (count - 2) / 2 + 1;
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!l.First || !l.Last) continue;
        if (l.Kind == 0 || (l.Kind == 8 && joins)) RepeatLine(points, l, k);
    }
    return 0;
}

}  // namespace

int g_RepeatSatinLines(LINKLIST& points, LINKLIST& lines, int interval, int count) {
    return RepeatLines(points, lines, count, interval == 1);
}

int g_RepeatZigzagLines(LINKLIST& points, LINKLIST& lines, int count) {
    return RepeatLines(points, lines, count, true);
}

void g_CreateSatinStitch(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                         FILL_PARAM& fill, STITCH_PARAM& stitch, CList<STITCH_PT>& stitches) {
    const bool zigzag = stitch.bKindVariant == 1;
    const double s = 10.0 * (zigzag ? stitch.dZigzagSpacing : stitch.dSatinSpacing);
    // The finite test is needed besides the sign test because a NaN is not less than zero. Leaving
    // here skips the underlay too.
    if (s < 0 || !std::isfinite(s)) return;
    // The underlay goes into stitches first so that it is sewn beneath the rows, and it stays
    // there even if the decomposition below yields no groups.
    if (fill.UnderlayOn) g_CreateUnderlayOfRegion(outline2, region2, fill, stitch, stitches);

    DECOMPOSE_INPUT in;
    in.Spacing = s;
    in.Param = &fill;
    in.MidFlag = stitch.nCommon3;
    in.MidDistance = stitch.nCommon2 / 10.0;
    in.Start = tagSunkenPoint::FromDPoint(region.ptStart);
    in.End = tagSunkenPoint::FromDPoint(region.ptEnd);
    FILL_DECOMPOSITION dec;
    SEWING_ORDER order;
    if (!g_DecomposeAndOrder(kDecomposeSatin, region, outline, in, 3, dec, order)) return;

    OWNED_POINTS points;
    // Declared after points, so the lines are destroyed before the nodes they refer to.
    OWNED_LINES lines;
    g_GroupOrderToLines(dec.NearEnd, order.Order, points, lines, false, &in.Start);
    // The passes that move row ends have to come before g_InsertJoinLines, which copies those ends
    // into the joins. Averaging also needs rows to be direct neighbours, which they no longer are
    // once joins stand between them.
    if (fill.bSawtoothOn) g_OffsetRowEnds(fill, lines);
    if (fill.bCompensateOn) g_ExtendFillLines(fill, lines);
    if (zigzag) g_AverageZigzagEnds(lines);
    g_InsertJoinLines(points, lines);
    g_ResampleTravelLines((double)(stitch.nCommon1 / 10), points, lines);
    if (!zigzag && stitch.bSatinAutoSplit) {
        const double C = stitch.nSatinSplitLen / 100.0 * 10.0;
        const double B = stitch.nSatinMinStitch / 100.0 * 10.0;
        // Splitting is skipped unless the target length exceeds the shortest allowed stitch.
        if (C > B) g_SplitLongRows(points, lines, C, B);
    }
    g_SplitLinesAtUserLines(fill, points, lines, 0);
    // Repeating follows both splitting passes, so the backward and forward passes go through the
    // same cut points as the first.
    if (zigzag)
        g_RepeatZigzagLines(points, lines, stitch.bZigzagRepeat);
    else
        g_RepeatSatinLines(points, lines, stitch.bSatinInterval, stitch.bSatinRepeat);
    g_LinesToStitchList(lines, stitches);
    // A row longer than the longest stitch is cut into shorter stitches that sew it, the cuts
    // moving from row to row; only a jump cut in pieces stays a jump.
    g_SplitLongStitchesStaggered(stitches, fill.bJumpMaxStitch10, fill.bJumpLength10);
}

}  // namespace plorwin

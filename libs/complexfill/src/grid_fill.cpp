/*
 * Lays one or two passes of parallel rows over a region and appends them to the caller's stitch
 * list. Each pass cuts the region into groups of rows, orders the groups around the holes and
 * writes FILL_LINE records whose First and Last are nodes of one shared point list. The later
 * steps edit that pair of lists together, so a node named by a line must not be removed unless the
 * line is moved off it. The last line of pass 1 marks the border between the passes.
 * g_CreateGridLineFill picks the variant and finally thins and divides only the stitches it added.
 */
#include "grid_fill.h"

#include <cmath>
#include <memory>
#include <vector>

#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "contour_walks.h"
#include "crossing_order.h"
#include "hole_order.h"
#include "kernel_lists.h"
#include "regions.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "stitchpasses.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;
double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Gives the point at distance d from p towards q, where len is their distance. A len near 0 yields
// p itself, which avoids the division.
std::unique_ptr<tagSunkenPoint> NewAt(const tagSunkenPoint& p, const tagSunkenPoint& q, double d, double len) {
    auto n = std::make_unique<tagSunkenPoint>();
    n->Reset();
    if (len < kEps) {
        n->x = p.x;
        n->y = p.y;
    } else {
        n->x = p.x + (q.x - p.x) * d / len;
        n->y = p.y + (q.y - p.y) * d / len;
    }
    return n;
}

// The n - 1 points dividing p..q into n = ceil(|pq| / a) equal stitches, nearest to p first.
std::vector<std::unique_ptr<tagSunkenPoint>> Divide(const tagSunkenPoint& p, const tagSunkenPoint& q, double a) {
    std::vector<std::unique_ptr<tagSunkenPoint>> out;
    if (!(a > kEps)) return out;
    const double len = Dist(p, q);
    // A distance of 100 with a = 30 gives n = 4 and points at 25, 50 and 75. A distance of at most
    // a adds nothing.
    const double n = std::ceil(len / a);
    for (double k = 1; k < n; k += 1) out.push_back(NewAt(p, q, k * len / n, len));
    return out;
}

// The end at which the needle enters the line; travel lines are stored with Forward 1, so theirs
// is First.
LINKNODE* EntryOf(const FILL_LINE& l) { return l.Forward == 1 ? l.First : l.Last; }

// How far a run along a contour may stray from it where it drops contour points.
constexpr double kRunTolerance = 1.0;

double DistanceToSegment(const tagSunkenPoint& p, const tagSunkenPoint& a, const tagSunkenPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(p.x - a.x - dx * t, p.y - a.y - dy * t);
}

// Evens out a run along a contour at the stitch length a without leaving the contour: points
// lying on the straight stretch between their neighbours (the cut points of the rows, repeats)
// go, the contour's corners stay, and each stretch is divided into equal stitches of at most a.
// Dropping every point closer than a would sew straight across a hole's corner or a notch.
void EvenOutContourRun(LINKNODE* first, LINKNODE* last, double a, LINKLIST& points) {
    LINKNODE* from = first;
    while (from != last) {
        // the farthest point reachable in a straight stretch that keeps every point between
        LINKNODE* to = from->Next;
        if (!to) return;
        // Lengthens the stretch point by point while every point it would drop stays within the
        // tolerance of the chord. For (0,0), (10,0), (20,0), (20,15) the chord to (20,0) passes,
        // but the one to (20,15) leaves (20,0) 12 away, so (20,0) stays as a corner and only
        // (10,0) goes.
        while (to != last && to->Next) {
            LINKNODE* cand = to->Next;
            bool straight = true;
            for (LINKNODE* k = from->Next; k != cand && straight; k = k->Next)
                straight = DistanceToSegment(*PointOf(k), *PointOf(from), *PointOf(cand)) <= kRunTolerance;
            if (!straight) break;
            to = cand;
        }
        while (from->Next != to) points.RemoveNodeAndPoint(from->Next);
        // Only nodes strictly between from and to were removed, so the line's First and Last
        // remain valid. A stretch of 20 at a = 8 gets new points at 6.67 and 13.33.
        LINKNODE* at = from;
        for (std::unique_ptr<tagSunkenPoint>& p : Divide(*PointOf(from), *PointOf(to), a)) {
            p->StitchMark = 0;
            at = points.InsertAfter(at, std::move(p));
        }
        from = to;
    }
}

// Divides a line's row when row is set, then the turn from its exit to the entry of the next line.
// The row must come first: the turn's points join the line by moving Last or First outwards, after
// which those nodes are no longer the row's ends. Without a following line there is no turn to
// divide.
void SplitOne(LINKNODE* ln, double a, LINKLIST& points, bool row) {
    FILL_LINE& l = *DataOf<FILL_LINE>(ln);
    if (!l.First || !l.Last) return;
    FILL_LINE* next = ln->Next ? DataOf<FILL_LINE>(ln->Next) : nullptr;
    if (l.Kind == 0 && l.Forward == 1) {
        if (row) {
            LINKNODE* at = l.First;
            for (std::unique_ptr<tagSunkenPoint>& p : Divide(*PointOf(l.First), *PointOf(l.Last), a))
                at = points.InsertAfter(at, std::move(p));
        }
        if (next && EntryOf(*next)) {
            LINKNODE* at = l.Last;
            for (std::unique_ptr<tagSunkenPoint>& p : Divide(*PointOf(l.Last), *PointOf(EntryOf(*next)), a))
                at = points.InsertAfter(at, std::move(p));
            l.Last = at;
        }
    } else if (l.Kind == 0) {
        if (row) {
            // A backward row is sewn from Last to First, so it is divided from Last and each point
            // goes in before the previous one. A row from 0 to 100 at a = 30 receives 75, 50, 25
            // in that order, and the list still reads upwards.
            LINKNODE* at = l.Last;
            for (std::unique_ptr<tagSunkenPoint>& p : Divide(*PointOf(l.Last), *PointOf(l.First), a))
                at = points.InsertBefore(at, std::move(p));
        }
        if (next && EntryOf(*next)) {
            LINKNODE* at = l.First;
            for (std::unique_ptr<tagSunkenPoint>& p : Divide(*PointOf(l.First), *PointOf(EntryOf(*next)), a))
                at = points.InsertBefore(at, std::move(p));
            l.First = at;
        }
    } else if (l.Kind == 2 && row && l.First != l.Last) {
        EvenOutContourRun(l.First, l.Last, a, points);
    }
}

// Appends copies of a row's points, so that splitting the line later leaves the group's own row
// untouched. For a row without points both first and the result are null.
LINKNODE* CopyRow(const FILL_SEGMENT& row, LINKLIST& points, LINKNODE*& first) {
    first = nullptr;
    LINKNODE* last = nullptr;
    for (LINKNODE* n = row.First; n; n = n->Next) {
        last = points.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (!first) first = last;
        if (n == row.Last) break;
    }
    return last;
}

FILL_LINE* AddLine(LINKLIST& lines, LINKNODE* first, LINKNODE* last, BYTE kind, BYTE forward, int cutLine) {
    auto owned = std::make_unique<FILL_LINE>();
    FILL_LINE* l = owned.get();
    l->First = first;
    l->Last = last;
    l->Kind = kind;
    l->Forward = forward;
    l->CutLine = cutLine;
    lines.AddTail(std::move(owned));
    return l;
}

struct OwnedSteps : LINKLIST {
    ~OwnedSteps() { g_FreeContourRecords(*this); }
};

// Pass 1 along the region's direction line, the override of pass 2 and its turned direction.
LINKNODE* FirstPass(const FILL_REGION& region, const CList<dPOINT>& rp, const FILL_PARAM& fp,
                    const STITCH_PARAM& sp, LINKLIST& points, LINKLIST& lines, bool split) {
    OWNED_POINTS d1;
    g_GetKind2Contours(region, rp, d1);
    g_CreateParallelLinePass(region, rp, fp, sp, dPOINT(), 0, d1, points, lines);
    if (split) g_SplitRowsAndTurns(sp.bGridStitchLen10, points, lines);
    // The border between the passes; null when no line was laid, which the later steps test for.
    return lines.Tail;
}

void SecondPass(const FILL_REGION& region, const CList<dPOINT>& rp, const FILL_PARAM& fp, const STITCH_PARAM& sp,
                LINKNODE* t, LINKLIST& points, LINKLIST& lines) {
    dPOINT over;
    // Pass 2 starts where pass 1 stopped: a forward line ends on the last point of the list, since
    // its points were appended last, and a backward one ends at its First.
    if (t && points.Tail) {
        const FILL_LINE& tl = *DataOf<FILL_LINE>(t);
        const tagSunkenPoint& p = tl.Forward == 1 ? *PointOf(points.Tail) : *PointOf(tl.First);
        over = dPOINT(p.x, p.y, p.StitchType, p.Type);
    }
    CList<dPOINT> line, turned;
    g_GetKind2ContourList(region, rp, line);
    if (line.GetCount() >= 1) g_RotateDirectionLine(line, turned, sp.dGridAngle2);
    OWNED_POINTS d2;
    g_DPointListToLinkList(turned, d2);
    g_CreateParallelLinePass(region, rp, fp, sp, over, 1, d2, points, lines);
}

std::unique_ptr<tagSunkenPoint> CrossingPoint(const tagSunkenPoint& c, BYTE side) {
    auto p = std::make_unique<tagSunkenPoint>();
    p->Reset();
    p->x = c.x;
    p->y = c.y;
    p->StitchType = 0;
    p->StitchMark = 0;
    if (side != 255) p->Side = side;
    return p;
}

// Crossings of every row of pass 1 (up to t) with every row of pass 2.
void InsertCrossings(LINKNODE* t, LINKLIST& points, LINKLIST& lines, bool afterFirst) {
    // Each crossing is stored twice, once in either row, so every line keeps its own nodes. First
    // to Last is taken as the straight row, so the turns must not have been added yet; the callers
    // therefore run the first pass with split off.
    if (!t) return;
    for (LINKNODE* an = lines.Head; an; an = an->Next) {
        FILL_LINE& A = *DataOf<FILL_LINE>(an);
        if (A.Kind == 0 && A.First && A.Last) {
            for (LINKNODE* bn = t->Next; bn; bn = bn->Next) {
                FILL_LINE& B = *DataOf<FILL_LINE>(bn);
                if (B.Kind != 0 || !B.First || !B.Last) continue;
                tagSunkenPoint c;
                if (g_GetCrossPtOfTwoSegPts(*PointOf(A.First), *PointOf(A.Last), *PointOf(B.First), *PointOf(B.Last),
                                            c) != 1)
                    continue;
                const BYTE side = afterFirst ? 0 : 255;
                // Points go in beside the row's end in the order the rows are met, not in their
                // order along the row, which is why the lines are sorted at the end.
                if (afterFirst) {
                    points.InsertAfter(A.First, CrossingPoint(c, side));
                    points.InsertAfter(B.First, CrossingPoint(c, side));
                } else {
                    points.InsertBefore(A.Last, CrossingPoint(c, side));
                    points.InsertBefore(B.Last, CrossingPoint(c, side));
                }
            }
        }
        if (an == t) break;
    }
    g_SortLinePoints(lines);
}
}  // namespace

// Reverses the sewing direction at each row, counting from the first one emitted: a step starting
// at the row start gives Forward 1, 0, 1, 0. A null stopRow runs to the end of the list.
void g_EmitGroupRowsAlternating(int startForward, const ORDER_STEP& step, LINKNODE* firstRow, LINKNODE* stopRow,
                                LINKLIST& points, LINKLIST& lines) {
    int i = 0;
    for (LINKNODE* rn = firstRow; rn; rn = startForward ? rn->Next : rn->Prev, ++i) {
        LINKNODE* first = nullptr;
        LINKNODE* last = CopyRow(*DataOf<FILL_SEGMENT>(rn), points, first);
        const bool odd = i % 2 != 0;
        const BYTE fwd = step.StartAtRowStart ? (odd ? 0 : 1) : (odd ? 1 : 0);
        if (first) AddLine(lines, first, last, 0, fwd, step.Number);
        if (rn == stopRow) break;
    }
}

// Writes each step as its travel line followed by its rows. An even group named by two steps is
// crossed twice: the first step sews all rows but the far one, an odd number, and so leaves on the
// opposite side; the later step sews the withheld row back. With four rows started forwards at the
// row start, the first step gives Forward 1, 0, 1 and the later one gives the fourth row 0, just
// as it would have had in one go.
void g_OrderStepsToRowLines(const LINKLIST& order, LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* sn = order.Head; sn; sn = sn->Next) {
        const ORDER_STEP& s = *DataOf<ORDER_STEP>(sn);
        if (s.Travel.Head) {
            LINKNODE *first = nullptr, *last = nullptr;
            for (LINKNODE* p = s.Travel.Head; p; p = p->Next) {
                last = points.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(p)));
                if (!first) first = last;
            }
            AddLine(lines, first, last, 2, 1, -1);
        }
        if (!s.Group) continue;
        const FILL_GROUP& g = *DataOf<FILL_GROUP>(s.Group);
        if (!g.Rows.Head) continue;
        int refs = 0;
        const ORDER_STEP* earlier = nullptr;
        for (LINKNODE* m = order.Head; m; m = m->Next) {
            if (DataOf<ORDER_STEP>(m)->Group != s.Group) continue;
            ++refs;
            if (m != sn && !earlier && refs == 1) {
                // the first step of the group, when it comes before this one
                bool before = false;
                for (LINKNODE* k = m->Next; k; k = k->Next)
                    if (k == sn) before = true;
                if (before) earlier = DataOf<ORDER_STEP>(m);
            }
        }
        const bool fwd = s.Forward == 1;
        if (g.Rows.Count % 2 != 0 || refs < 2) {
            g_EmitGroupRowsAlternating(fwd, s, fwd ? g.Rows.Head : g.Rows.Tail, nullptr, points, lines);
        } else if (earlier) {
            const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(earlier->Forward == 1 ? g.Rows.Tail : g.Rows.Head);
            LINKNODE* first = nullptr;
            LINKNODE* last = CopyRow(row, points, first);
            if (first) AddLine(lines, first, last, 0, earlier->StartAtRowStart == 0 ? 1 : 0, s.Number);
        } else if (fwd) {
            g_EmitGroupRowsAlternating(1, s, g.Rows.Head, g.Rows.Tail->Prev, points, lines);
        } else {
            g_EmitGroupRowsAlternating(0, s, g.Rows.Tail, g.Rows.Head->Next, points, lines);
        }
    }
}

void g_CreateParallelLinePass(const FILL_REGION& region, const CList<dPOINT>& rp, const FILL_PARAM& fp,
                              const STITCH_PARAM& sp, const dPOINT& over, int useOverride,
                              const LINKLIST& directionLine, LINKLIST& points, LINKLIST& lines) {
    const tagSunkenPoint start = tagSunkenPoint::FromDPoint(useOverride ? over : region.ptStart);
    const tagSunkenPoint end = tagSunkenPoint::FromDPoint(region.ptEnd);
    const double s = 10.0 * sp.dGridSpacing;
    // A spacing that small would lay rows without end.
    if (!(s > kEps)) return;
    FILL_DECOMPOSITION d;
    d.HoleCount = g_CountRegionHoles(region);
    if (d.HoleCount > 0) d.Holes = new LINKLIST[d.HoleCount];
    g_GetRegionContours(region, rp, d.Outer, d.Holes);
    if (!d.Outer.Head) return;
    d.Outer.BuildIndex();
    for (int i = 0; i < d.HoleCount; ++i)
        if (d.Holes[i].Head) d.Holes[i].BuildIndex();
    // Fitting works on the list it is given, so it gets a copy and the caller's direction line
    // stays as it is.
    g_CopyLinkList(directionLine, d.Direction);
    g_InitRectPointRecord(d.Box);
    g_FitDirectionLineToContour(d.Outer, d.Direction, d.Box);
    if (d.Direction.Count < 2) return;
    g_CutParallelLines(d.CutPoints, d.CutSegments, s, 0.0, d.Direction, d.Box);
    g_CutScanLinesByRegion(d.Outer, d.Holes, d.HoleCount, d.CutPoints, d.CutSegments);
    g_NumberSpecialVertices(d.Outer, d.Holes, d.HoleCount, d.CutPoints);
    g_BuildGroupsFromSegments(d.CutSegments, d.Groups);
    g_MergeSingleLinkedGroups(d.Groups);
    g_RemoveIsolatedGroups(d.Groups);
    // From here on hole paths, near ends and steps refer to groups by their list nodes, so merging
    // and removing must be finished first.
    g_BuildHolePaths(d.Groups);
    g_BuildGroupMidPaths(d.Groups, sp.nCommon3, sp.nCommon2 / 10.0);
    g_FindNearestLineEnds(start, end, d.Groups, d.NearStart, d.NearEnd);
    OwnedSteps order;
    g_OrderGroupsAroundHoles(d.Groups, d.NearEnd, order);
    g_FinishHoleOrder(d.Outer, d.Holes, d.HoleCount, d.NearStart, d.NearEnd, d.Groups, order);
    // Marks where this pass begins, as lines may already hold pass 1; null means the list was
    // empty.
    LINKNODE* before = lines.Tail;
    g_OrderStepsToRowLines(order, points, lines);
    if (fp.bCompensateOn) {
        // only the lines of this pass
        LINKLIST mine;
        for (LINKNODE* n = before ? before->Next : lines.Head; n; n = n->Next) mine.AddTail(n->Data);
        g_ExtendFillLines(fp, mine);
        // The records belong to lines and were only borrowed, so the borrowing list is emptied
        // before it goes out of scope.
        mine.RemoveAll();
    }
}

void g_SplitRowsAndTurns(double a, LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) SplitOne(ln, a, points, true);
}

void g_SplitRowsAndTurnsFrom(LINKNODE* firstLine, double a, LINKLIST& points) {
    // The first line's row was already divided with pass 1; its turn was not, because the first
    // line of pass 2 did not exist then.
    for (LINKNODE* ln = firstLine; ln; ln = ln->Next) SplitOne(ln, a, points, ln != firstLine);
}

int g_CreateGridAtStitchLength(const FILL_REGION& region, const CList<dPOINT>& rp, const FILL_PARAM& fp,
                               const STITCH_PARAM& sp, LINKLIST& points, LINKLIST& lines) {
    LINKNODE* t = FirstPass(region, rp, fp, sp, points, lines, true);
    SecondPass(region, rp, fp, sp, t, points, lines);
    if (t)
        g_SplitRowsAndTurnsFrom(t, sp.bGridStitchLen10, points);
    else
        g_SplitRowsAndTurns(sp.bGridStitchLen10, points, lines);
    return 1;
}

int g_CreateGridAtCrossings(const FILL_REGION& region, const CList<dPOINT>& rp, const FILL_PARAM& fp,
                            const STITCH_PARAM& sp, LINKLIST& points, LINKLIST& lines) {
    LINKNODE* t = FirstPass(region, rp, fp, sp, points, lines, false);
    SecondPass(region, rp, fp, sp, t, points, lines);
    InsertCrossings(t, points, lines, false);
    return 1;
}

// Puts needle points halfway between neighbouring crossings. With crossings at 20 and 60 on a row
// from 0 to 100, the midpoints 10, 40 and 80 are added, and the second loop then drops points with
// Side 0 and a nonzero Contour. The midpoints carry Side 1 and so stay, and the line's Last is not
// visited.
int g_CreateGridBetweenCrossings(const FILL_REGION& region, const CList<dPOINT>& rp, const FILL_PARAM& fp,
                                 const STITCH_PARAM& sp, LINKLIST& points, LINKLIST& lines) {
    LINKNODE* t = FirstPass(region, rp, fp, sp, points, lines, false);
    SecondPass(region, rp, fp, sp, t, points, lines);
    InsertCrossings(t, points, lines, true);
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind != 0 || !l.First || !l.Last || l.First == l.Last) continue;
        for (LINKNODE* n = l.First; n && n != l.Last;) {
            // Taken before the insertion, so that a new midpoint is not halved again.
            LINKNODE* next = n->Next;
            const tagSunkenPoint& p = *PointOf(n);
            const tagSunkenPoint& q = *PointOf(next);
            auto m = std::make_unique<tagSunkenPoint>();
            m->Reset();
            m->x = (p.x + q.x) / 2;
            m->y = (p.y + q.y) / 2;
            m->StitchType = 0;
            m->StitchMark = 0;
            m->Side = 1;
            points.InsertAfter(n, std::move(m));
            n = next;
        }
        for (LINKNODE* n = l.First; n && n != l.Last;) {
            LINKNODE* next = n->Next;
            const tagSunkenPoint& p = *PointOf(n);
            if (p.Side == 0 && p.Contour != 0) {
                // First moves on before its node goes, so the line does not name a removed node.
                if (n == l.First) l.First = next;
                points.RemoveNodeAndPoint(n);
            }
            n = next;
        }
    }
    return 1;
}

int g_CreateGridLineFill(const CList<dPOINT>& rp, const FILL_REGION& region, const FILL_PARAM& fp,
                         const STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    OWNED_POINTS points;
    struct OwnedLines : LINKLIST {
        ~OwnedLines() { RemoveAllLines(); }
    } lines;
    if (sp.GridTwoPasses != 0) {
        switch (sp.bGridPointType) {
        case 0: g_CreateGridAtStitchLength(region, rp, fp, sp, points, lines); break;
        case 1: g_CreateGridAtCrossings(region, rp, fp, sp, points, lines); break;
        case 2: g_CreateGridBetweenCrossings(region, rp, fp, sp, points, lines); break;
        default: break;
        }
    } else {
        OWNED_POINTS d;
        g_GetKind2Contours(region, rp, d);
        g_CreateParallelLinePass(region, rp, fp, sp, dPOINT(), 0, d, points, lines);
        g_SplitRowsAndTurns(sp.bGridStitchLen10, points, lines);
    }
    // Only the stitches made here are divided, not what the caller had before.
    POSITION from = out.GetTailPosition();
    const int before = out.GetCount();
    g_LinesToStitchList(lines, out);
    if (from)
        out.GetNext(from);
    else
        from = out.GetHeadPosition();
    if (from) {
        // The runs along the outline between groups and passes take the same even steps over
        // the same stretches (the run tolerance off a curved outline).
        FILL_DECOMPOSITION d;
        d.HoleCount = g_CountRegionHoles(region);
        if (d.HoleCount > 0) d.Holes = new LINKLIST[d.HoleCount];
        g_GetRegionContours(region, rp, d.Outer, d.Holes);
        g_LeaveOutCrowdedTravel(d.Outer, d.Holes, d.HoleCount, kRunTolerance, 0.0, sp.bGridStitchLen10, out, from);
        // Looked up again by index, because thinning the list can remove the stitch the old
        // position named.
        from = out.FindIndex(before);
    }
    // The limit lies 5 units above the stitch length, so stitches already divided to that length
    // stay below it.
    if (from) g_DensifyStitchList(out, from, sp.bGridStitchLen10 + 5.0);
    return 0;
}

}  // namespace plorwin

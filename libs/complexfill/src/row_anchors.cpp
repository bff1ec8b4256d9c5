/*
 * Lays copies of a small figure along fill rows and cuts other lines where they meet those copies.
 * g_LayAnchorsOnRows swaps the points of the rows for anchor points, and g_CopyPatternAtAnchors
 * then puts the figure behind each anchor, so the figure has to go through g_MoveFigureToRow
 * first. The layout this leaves, an anchor with StitchType 10 followed by the figure's points in
 * order, is what g_CutLineAtFigures and g_RemovePointsInsideFigures read back. The nonzero Kind of
 * the anchors is what keeps them out of the figure edges there.
 */
#include "row_anchors.h"

#include <cmath>
#include <memory>
#include <vector>

#include "common/fillgeom.h"
#include "common/stitchgeom.h"
#include "kernel_lists.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;
double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// H stays a reference into the list, while T is a copy because the tail node is freed before the
// anchors are placed. Anchor positions are distances h along the line from H to T, starting at
// -|o|, so the first may lie before H. With S = 30, k = 1, o = 0 and a row 100 long, h runs 0, 30,
// 60, 90, 120 and stops at 150, since the limit is 130. A row of one point gets its Kind and no
// anchors.
void g_LayRowAnchors(double S, double o, double k, LINKLIST& row, int flag) {
    if (!row.Head) return;
    tagSunkenPoint& H = *PointOf(row.Head);
    const BYTE kind = flag ? 254 : 1;
    H.Kind = kind;
    if (row.Tail == row.Head) return;
    const tagSunkenPoint T = *PointOf(row.Tail);
    const double d = Dist(H, T);
    row.RemoveNodeAndPoint(row.Tail);
    // Everything after the first point goes: the row is its first point and the anchors.
    while (row.Tail != row.Head) row.RemoveNodeAndPoint(row.Tail);
    double h = -std::fabs(o);
    if (d + S <= h) return;
    const double step = S * k;
    LINKNODE* at = row.Head;
    do {
        auto p = std::make_unique<tagSunkenPoint>();
        p->Reset();
        // A row without length has no direction and d would be the divisor, so its anchors all
        // land on H.
        if (d < kEps) {
            p->x = H.x;
            p->y = H.y;
        } else {
            p->x = H.x + (T.x - H.x) * h / d;
            p->y = H.y + (T.y - H.y) * h / d;
        }
        p->Kind = kind;
        p->StitchType = 10;
        p->StitchMark = 1;
        at = row.InsertAfter(at, std::move(p));
        // A step that small would never reach the end, nor would one going backwards.
        if (!(step > kEps)) break;
        h += step;
    } while (h < d + S);
}

// The start offset c * shift grows with the row number and is not wrapped at the spacing: with
// shift 5, row 3 starts 15 before its first point. Even rows get Kind 254, odd rows Kind 1.
void g_LayAnchorsOnRows(double S, double shift, double drop, LINKLIST& points, LINKLIST& segments) {
    OWNED_POINTS newPoints;
    OWNED_SEGMENTS newSegments;
    int c = 0;
    for (LINKNODE* sn = segments.Head; sn; sn = sn->Next, ++c) {
        const FILL_SEGMENT& seg = *DataOf<FILL_SEGMENT>(sn);
        OWNED_POINTS copy;
        for (LINKNODE* n = seg.First; n; n = n->Next) {
            copy.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
            if (n == seg.Last) break;
        }
        g_LayRowAnchors(S, c * shift, 1, copy, c % 2 == 0);
        int i = 0;
        // Index 0 is the row's first point, which keeps its height; with drop 2 the first anchor
        // goes down by 2 and the second by 4.
        for (LINKNODE* n = copy.Head; n; n = n->Next, ++i) PointOf(n)->y -= i * drop;
        auto ns = std::make_unique<FILL_SEGMENT>();
        ns->Kind = seg.Kind;
        ns->CutLine = seg.CutLine;
        ns->Piece = seg.Piece;
        while (copy.Head) {
            LINKNODE* m = newPoints.AddTail(copy.Head->Data);
            if (!ns->First) ns->First = m;
            ns->Last = m;
            // Just the node goes here, since the point itself now hangs in newPoints.
            copy.RemoveNode(copy.Head);
        }
        newSegments.AddTail(std::move(ns));
    }
    // The loop reads seg and its points out of the old lists, so they can be emptied no earlier
    // than here.
    points.RemoveAllPoints();
    segments.RemoveAllSegments();
    g_CopySegmentRuns(newSegments, points, segments);
}

void g_CopyPatternAtAnchors(const LINKLIST& figure, LINKLIST& points, LINKLIST& segments) {
    int n = 0;
    for (LINKNODE* sn = segments.Head; sn; sn = sn->Next) {
        FILL_SEGMENT& seg = *DataOf<FILL_SEGMENT>(sn);
        for (LINKNODE* p = seg.First; p;) {
            const tagSunkenPoint a = *PointOf(p);
            const bool last = p == seg.Last;
            LINKNODE* next = p->Next;
            if (a.StitchType == 10) {
                LINKNODE* at = p;
                for (LINKNODE* f = figure.Head; f; f = f->Next) {
                    auto c = std::make_unique<tagSunkenPoint>(*PointOf(f));
                    c->x += a.x;
                    c->y += a.y;
                    // The number runs on across segments, so copies on different rows differ in it
                    // too.
                    c->Copy = n;
                    at = points.InsertAfter(at, std::move(c));
                }
                ++n;
                // When the anchor closed the segment, Last moves to the final figure point so that
                // the segment's run takes in the copy.
                if (last) {
                    seg.Last = at;
                    break;
                }
                // Going on behind the copy keeps its points from being taken for anchors
                // themselves.
                next = at->Next;
            }
            if (last) break;
            p = next;
        }
    }
}

void g_MoveFigureToRow(LINKLIST& figure, const LINKLIST& direction) {
    if (!figure.Head) return;
    // Kept aside because the first pass of the loop sets the head point to zero.
    const double x0 = PointOf(figure.Head)->x, y0 = PointOf(figure.Head)->y;
    for (LINKNODE* n = figure.Head; n; n = n->Next) {
        PointOf(n)->x -= x0;
        PointOf(n)->y -= y0;
    }
    if (direction.Head && direction.Tail) g_RotatePointsByDirection(*PointOf(direction.Head), *PointOf(direction.Tail), figure);
}

void g_RemovePointsInsideFigures(LINKLIST& linePoints, LINKNODE*& first, LINKNODE*& end, LINKNODE* figFirst,
                                 LINKNODE* figLast, const LINKLIST& figure) {
    if (!first || !figFirst || !figure.Head) return;
    const int m = figure.Count;
    std::vector<std::vector<dPOINT>> polys;
    for (LINKNODE* a = figFirst; a; a = a->Next) {
        if (PointOf(a)->StitchType == 10) {
            std::vector<dPOINT> poly;
            LINKNODE* f = a->Next;
            for (int i = 0; i < m && f; ++i, f = f->Next) poly.emplace_back(PointOf(f)->x, PointOf(f)->y);
            // A copy cut short by the end of the list gives no polygon. The closing point makes m
            // + 1 elements, while m is what the position test gets as its count.
            if ((int)poly.size() == m) {
                poly.push_back(poly.front());
                polys.push_back(std::move(poly));
            }
        }
        if (a == figLast) break;
    }
    for (LINKNODE* n = first; n;) {
        const bool atEnd = n == end;
        LINKNODE* next = n->Next;
        const tagSunkenPoint& p = *PointOf(n);
        bool inside = false;
        for (auto& poly : polys)
            if (g_GetPointPolygonPosition(p.x, p.y, m, poly.data()) == 1) {
                inside = true;
                break;
            }
        if (inside && p.StitchType != 6) {
            if (n == first) first = atEnd ? nullptr : next;
            // When the point at end goes, end steps back to the one before it. If no point is
            // left, first is already null and the check after the loop clears end as well.
            if (atEnd) end = n == first ? nullptr : n->Prev;
            linePoints.RemoveNodeAndPoint(n);
        }
        if (atEnd) break;
        n = next;
    }
    if (!first) end = nullptr;
}

bool g_CutLineAtFigures(LINKLIST& linePoints, LINKNODE*& first, LINKNODE*& end, LINKNODE* figFirst, LINKNODE* figLast,
                        const ROTATED_BOX& box, const LINKLIST& figure, int cleanup) {
    if (!first || !end) return false;
    dPOINT poly[5] = {dPOINT(box.Point[kBoxUpperLeft].x, box.Point[kBoxUpperLeft].y),
                      dPOINT(box.Point[kBoxLowerLeft].x, box.Point[kBoxLowerLeft].y),
                      dPOINT(box.Point[kBoxLowerRight].x, box.Point[kBoxLowerRight].y),
                      dPOINT(box.Point[kBoxUpperRight].x, box.Point[kBoxUpperRight].y), dPOINT()};
    dPOINT cross[8];
    int edges[8];
    int count = 0;
    const int r = g_GetSegPolygonCrossingsOrInside(4, poly, cross, edges, count, dPOINT(PointOf(first)->x, PointOf(first)->y),
                                                   dPOINT(PointOf(end)->x, PointOf(end)->y));
    // Results other than -1 and 1 leave the line as it was. A return of true, in turn, does not
    // mean that a crossing was inserted.
    if (r != -1 && r != 1) return false;
    if (cleanup) g_RemovePointsInsideFigures(linePoints, first, end, figFirst, figLast, figure);
    if (!first || !end || !figFirst) return true;
    for (LINKNODE* p = first; p && p != end;) {
        LINKNODE* q = p->Next;
        if (!q) break;
        if (Dist(*PointOf(p), *PointOf(q)) < kEps) {
            p = q;
            continue;
        }
        LINKNODE* cur = p;
        // Crossings go in behind cur, and the next edge is tested against the rest from cur to q,
        // so the new points stand in order from p to q. q was read beforehand, which lets the
        // outer loop step over them.
        for (LINKNODE* f = figFirst; f && f != figLast && f->Next; f = f->Next) {
            const tagSunkenPoint& a = *PointOf(f);
            const tagSunkenPoint& b = *PointOf(f->Next);
            // Anchors carry Kind 1 or 254, so this drops the links from an anchor to its copy and
            // from a copy to the next anchor. Figure points need Kind 0 for their edges to count.
            if (a.Kind || b.Kind || Dist(a, b) < kEps) continue;
            const tagSunkenPoint& s = *PointOf(cur);
            const tagSunkenPoint& t = *PointOf(q);
            double x = 0, y = 0;
            if (!g_GetCrossPtOfTwoSegD(s.x, s.y, t.x, t.y, a.x, a.y, b.x, b.y, x, y)) continue;
            auto c = std::make_unique<tagSunkenPoint>();
            c->Reset();
            c->x = x;
            c->y = y;
            c->StitchType = 4;
            c->Copy = a.Copy;
            c->StitchMark = 0;
            cur = linePoints.InsertAfter(cur, std::move(c));
        }
        p = q;
    }
    return true;
}

}  // namespace plorwin

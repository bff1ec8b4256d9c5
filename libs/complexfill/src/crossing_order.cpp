/*
 * Sorts crossings along a line or run, tests points and pieces against a region, merges groups of
 * fill rows and respaces the points of a run. The work on lists is done in place: nodes are
 * relinked, replaced or freed, so a caller must not hold on to a node that a function removes.
 * Both crossing sorts share one routine and differ in how they find the start of a segment.
 * Merging moves rows without copying them where it can, through g_AppendList.
 */
#include "crossing_order.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/fillgeom.h"
#include "kernel_lists.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A closed polygon array of the contour's points, cut points left out when asked.
std::vector<dPOINT> PolygonOf(const LINKLIST& contour, bool skipCuts) {
    std::vector<dPOINT> poly;
    poly.reserve((size_t)contour.Count + 1);
    for (LINKNODE* n = contour.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        if (skipCuts && p.Kind == 6) continue;
        poly.emplace_back(p.x, p.y);
    }
    if (!poly.empty()) poly.push_back(poly.front());
    return poly;
}

// The foot of p on the line a-b lies on the piece a-b.
bool FootOnPiece(const tagSunkenPoint& a, const tagSunkenPoint& b, const tagSunkenPoint& p) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double l2 = dx * dx + dy * dy;
    if (std::hypot(dx, dy) < kEps || l2 <= 0) return false;
    // How far p lies to the side does not matter: for a = (0, 0), b = (10, 0) and p = (4, 7), t is
    // 0.4 and the foot (4, 0) is on the piece.
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
    return g_IsPointOnSegmentD(a.x + dx * t, a.y + dy * t, a.x, a.y, b.x, b.y);
}

void EndContours(const FILL_GROUP& g, int& c1, int& c2) {
    c1 = c2 = -1;
    const FILL_SEGMENT* row = DataOf<FILL_SEGMENT>(g.Rows.Head);
    if (!row || !row->First || !row->Last) return;
    c1 = std::max(0, PointOf(row->First)->Contour);
    c2 = std::max(0, PointOf(row->Last)->Contour);
}

// The group's point list is its rows' runs one after the other, and every row is as a copy would
// make it (Kind 0, valid).
bool RowsHoldAllPoints(const FILL_GROUP& g) {
    LINKNODE* p = g.Points.Head;
    for (LINKNODE* rn = g.Rows.Head; rn; rn = rn->Next) {
        const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(rn);
        if (!row.First || !row.Last || row.First != p || row.Kind != 0 || row.Valid != 1) return false;
        for (; p != row.Last; p = p->Next)
            if (!p) return false;
        p = p->Next;
    }
    return p == nullptr;
}

// Fills the segment from a to b with ceil(len / d) - 1 points at equal steps, inserted after a.
// Returns the last new node, or null when the segment is not longer than d.
LINKNODE* FillSegment(LINKLIST& points, LINKNODE* a, LINKNODE* b, double d) {
    // The pieces are equal and at most d long: 10 with d = 4 gives m = 3 and points at 3.33 and
    // 6.67. The length is divided by d, so callers check it first.
    const tagSunkenPoint& p = *PointOf(a);
    const tagSunkenPoint& q = *PointOf(b);
    double len = Dist(p, q);
    if (!(len > d)) return nullptr;
    double m = std::ceil(len / d);
    double px = p.x, py = p.y, qx = q.x, qy = q.y;
    LINKNODE* at = a;
    for (double i = 1; i < m; i += 1) {
        tagSunkenPoint n = tagSunkenPoint::At(px, py);
        if (len >= kEps) {
            n.x = px + (qx - px) * i / m;
            n.y = py + (qy - py) * i / m;
        }
        n.StitchType = 0;
        n.StitchMark = 0;
        at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(n));
    }
    return at == a ? nullptr : at;
}
}  // namespace

namespace {
// One crossing while its list is sorted: the point, its segment and its distance from the start
// of that segment (when the segment has one).
struct SORT_ENTRY {
    tagSunkenPoint* point;
    int segment;
    bool hasStart;
    double along;
};

// Orders the crossings in an array and writes them back into the list's nodes; the nodes of
// dropped duplicates go with their points. startOf(s) is the start point of segment s or null.
template <class StartOf>
void SortCrossings(LINKLIST& crossings, const StartOf& startOf) {
    constexpr int kLocal = 32;
    SORT_ENTRY local[kLocal];
    std::vector<SORT_ENTRY> heap;
    int c = 0;
    for (LINKNODE* n = crossings.Head; n; n = n->Next) ++c;
    SORT_ENTRY* e = local;
    if (c > kLocal) {
        heap.resize((size_t)c);
        e = heap.data();
    }
    {
        int i = 0;
        for (LINKNODE* n = crossings.Head; n; n = n->Next, ++i) e[i].point = PointOf(n);
    }
    for (int i = 0; i < c; ++i) e[i].segment = e[i].point->Segment;

    // By segment: the smallest to the front, the largest to the back, closing in from both ends;
    // the others keep their order.
    for (int r = 0; c - 2 * r > 0; ++r) {
        // The part not yet settled is [j, k). Segments 3 1 2 0 are in order after one round: 0 is
        // rotated to the front, then 3 to the back.
        const int j = r, k = c - r;
        int lo = j, hi = j;
        for (int i = j; i < k; ++i) {
            if (e[i].segment < e[lo].segment) lo = i;
            if (e[i].segment > e[hi].segment) hi = i;
        }
        if (lo == hi) continue;
        std::rotate(e + j, e + lo, e + lo + 1);
        if (hi < lo) ++hi;
        std::rotate(e + hi, e + hi + 1, e + k);
    }
    for (int i = 0; i < c; ++i) {
        const tagSunkenPoint* s = startOf(e[i].segment);
        e[i].hasStart = s != nullptr;
        e[i].along = s ? Dist(*e[i].point, *s) : 0.0;
    }

    // Along each segment: a bubble by distance from the segment's start, duplicates dropped.
    int n = c;
    int dropped = 0;
    // Keeps n equal to c - dropped: later entries move down and the dropped one takes the place
    // freed at the end. Its point is not deleted yet, as a list node still refers to it.
    auto drop = [&](int i) {
        // The dropped points wait behind the kept ones until the list is written back.
        SORT_ENTRY gone = e[i];
        std::copy(e + i + 1, e + c - dropped, e + i);
        e[c - dropped - 1] = gone;
        ++dropped;
        --n;
    };
    int passes = crossings.Count - 1;
    for (int pass = 0; pass < passes; ++pass) {
        bool changed = false;
        for (int i = 0; i + 1 < n;) {
            SORT_ENTRY& a = e[i];
            SORT_ENTRY& b = e[i + 1];
            if (a.segment == b.segment) {
                if (!a.hasStart) {
                    ++i;
                    continue;
                }
                if (std::fabs(a.along - b.along) < kEps) {
                    drop(i + 1);
                    ++passes;
                    changed = true;
                    continue;
                }
                if (a.along > b.along) {
                    std::swap(a, b);
                    changed = true;
                }
            } else if (b.segment == a.segment + 1) {
                if (b.hasStart && std::fabs(Dist(*a.point, *startOf(b.segment)) - b.along) < kEps) {
                    drop(i + 1);
                    ++passes;
                    changed = true;
                    continue;
                }
            }
            ++i;
        }
        if (!changed) break;
    }

    // The kept points in order, then the dropped ones, whose nodes go.
    LINKNODE* node = crossings.Head;
    // The nodes stay and receive the points in their new order; the dropped points land in the
    // last nodes, which are then removed from the tail.
    for (int i = 0; i < c && node; ++i, node = node->Next) node->Data = e[i].point;
    for (LINKNODE* m = crossings.Tail; dropped > 0 && m; --dropped) {
        LINKNODE* before = m->Prev;
        crossings.RemoveNodeAndPoint(m);
        m = before;
    }
}
}  // namespace

// A crossing's segment number is the place of the node it starts at, counted from the head. A
// number outside the line has no start, and such crossings are ordered by number alone.
void g_SortCrossingsAlongLine(LINKLIST& cutLine, LINKLIST& crossings) {
    // Short lines are walked; long ones are looked up through their index.
    if (!cutLine.IndexValid && cutLine.Count > 8) cutLine.BuildIndex();
    SortCrossings(crossings, [&](int s) -> const tagSunkenPoint* {
        if (s < 0 || s >= cutLine.Count) return nullptr;
        if (cutLine.IndexValid) return s < (int)cutLine.Index.size() ? PointOf(cutLine.Index[(size_t)s]) : nullptr;
        LINKNODE* n = cutLine.Head;
        for (int i = 0; i < s && n; ++i) n = n->Next;
        return PointOf(n);
    });
}

// Segment 0 starts at first here, and a number leading past last has no start. Each lookup walks
// the run from first, so long runs cost more.
void g_SortCrossingsAlongRun(LINKNODE* first, LINKNODE* last, LINKLIST& crossings) {
    SortCrossings(crossings, [&](int s) -> const tagSunkenPoint* {
        if (s < 0) return nullptr;
        LINKNODE* n = first;
        for (int i = 0; i < s && n; ++i) n = n == last ? nullptr : n->Next;
        return PointOf(n);
    });
}

// Relinks the chain of from behind to, so nodes and points keep their addresses. from ends up
// empty, and appending a list to itself is refused, as it would close into a ring.
void g_AppendList(LINKLIST& from, LINKLIST& to) {
    if (&from == &to || !from.Head) return;
    if (to.Tail) {
        to.Tail->Next = from.Head;
        from.Head->Prev = to.Tail;
    } else {
        to.Head = from.Head;
    }
    to.Tail = from.Tail;
    to.Count += from.Count;
    to.IndexValid = 0;
    from.Head = from.Tail = nullptr;
    from.Count = 0;
    from.IndexValid = 0;
}

// Cut points stay in the polygon, so contour.Count is its number of edges. An empty contour gives
// -1, as for a point outside.
int g_GetPointPositionInContour(double x, double y, const LINKLIST& contour) {
    std::vector<dPOINT> poly = PolygonOf(contour, false);
    if (poly.empty()) return -1;
    return g_GetPointPolygonPosition(x, y, contour.Count, poly.data());
}

// Gives -1 without an outer contour, 1 when the middle of a-b is outside it or in a hole, else 0.
// The rest of a-b is not tested and may still cross the outline.
int g_IsMidpointOutsideRegion(const LINKLIST& outer, const LINKLIST* holes, int holeCount, const tagSunkenPoint& a,
                              const tagSunkenPoint& b) {
    if (!outer.Head) return -1;
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    std::vector<dPOINT> poly = PolygonOf(outer, true);
    if (poly.empty() || !g_IsPointInPolygonD(mx, my, (int)poly.size() - 1, poly.data())) return 1;
    for (int h = 0; holes && h < holeCount; ++h) {
        poly = PolygonOf(holes[h], true);
        if (!poly.empty() && g_IsPointInPolygonD(mx, my, (int)poly.size() - 1, poly.data())) return 1;
    }
    return 0;
}

// Both pieces are tested on each other, because a long piece spanning a short one has neither of
// its ends' feet on it. From 0 to 10 along x and 8 to 20 at height 3 overlap, through the foot at
// 8; 12 to 20 does not. The distance between the pieces plays no part.
int g_DoPiecesOverlap(const tagSunkenPoint& a0, const tagSunkenPoint& a1, const tagSunkenPoint& b0,
                      const tagSunkenPoint& b1) {
    return (FootOnPiece(a0, a1, b0) || FootOnPiece(a0, a1, b1) || FootOnPiece(b0, b1, a0) || FootOnPiece(b0, b1, a1))
               ? 1
               : 0;
}

// start and end are searched independently and may settle on the same row end. The first of
// equally near ends wins, and without a usable row nearStart and nearEnd stay as they came.
void g_FindNearestLineEnds(const tagSunkenPoint& start, const tagSunkenPoint& end, const LINKLIST& groups,
                           LINE_END& nearStart, LINE_END& nearEnd) {
    double bestS = 1e100, bestE = 1e100;
    auto take = [](LINE_END& e, LINKNODE* g, LINKNODE* r, int i, BYTE atFirst, const tagSunkenPoint& p) {
        e.Group = g;
        e.Row = r;
        e.RowIndex = i;
        e.AtFirst = atFirst;
        e.Point = p;
    };
    for (LINKNODE* gn = groups.Head; gn; gn = gn->Next) {
        int i = 0;
        for (LINKNODE* rn = DataOf<FILL_GROUP>(gn)->Rows.Head; rn; rn = rn->Next, ++i) {
            const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(rn);
            if (!row.First || !row.Last) continue;
            const tagSunkenPoint& f = *PointOf(row.First);
            const tagSunkenPoint& l = *PointOf(row.Last);
            double d;
            if ((d = Dist(start, f)) < bestS) { bestS = d; take(nearStart, gn, rn, i, 1, f); }
            if ((d = Dist(end, f)) < bestE) { bestE = d; take(nearEnd, gn, rn, i, 1, f); }
            if ((d = Dist(start, l)) < bestS) { bestS = d; take(nearStart, gn, rn, i, 0, l); }
            if ((d = Dist(end, l)) < bestE) { bestE = d; take(nearEnd, gn, rn, i, 0, l); }
        }
    }
}

// Takes a group into the one before it when the first has a single link back, the second a single
// link on, and their first rows end on the same two contours. Going from the tail folds a chain
// listed in order in one pass: C goes into B, then B with C's rows into A. The group taken in is
// deleted.
void g_MergeSingleLinkedGroups(LINKLIST& groups) {
    for (LINKNODE* gn = groups.Tail; gn;) {
        LINKNODE* before = gn->Prev;
        FILL_GROUP& g = *DataOf<FILL_GROUP>(gn);
        if (g.Prev.Count != 1) {
            gn = before;
            continue;
        }
        LINKNODE* hn = DataOf<LINK_CELL>(g.Prev.Head)->Group;
        FILL_GROUP* h = DataOf<FILL_GROUP>(hn);
        if (!h || h == &g || h->Next.Count != 1) {
            gn = before;
            continue;
        }
        int g1, g2, h1, h2;
        EndContours(g, g1, g2);
        EndContours(*h, h1, h2);
        if (!((g1 == h1 && g2 == h2) || (g1 == h2 && g2 == h1))) {
            gn = before;
            continue;
        }
        if (RowsHoldAllPoints(g)) {
            // The rows and their points move over as they are.
            g_AppendList(g.Points, h->Points);
            // The rows' First and Last are nodes of the point list just moved and stay valid; both
            // of g's lists are empty when its records are freed.
            g_AppendList(g.Rows, h->Rows);
        } else {
            g_CopyGroupRows(g, h->Points, h->Rows);
        }
        g_CopyCells(g.Next, h->Next);
        for (LINKNODE* c = g.Next.Head; c; c = c->Next) {
            FILL_GROUP* s = DataOf<FILL_GROUP>(DataOf<LINK_CELL>(c)->Group);
            if (!s) continue;
            for (LINKNODE* pc = s->Prev.Head; pc; pc = pc->Next) {
                if (DataOf<LINK_CELL>(pc)->Group == gn) {
                    DataOf<LINK_CELL>(pc)->Group = hn;
                    break;
                }
            }
        }
        groups.RemoveNode(gn);
        g_FreeGroupRecords(g);
        delete &g;
        gn = before;
    }
}

// Moves the lines from the one before startLine back to stopLine to the end of both lists, one by
// one, which reverses their order: A B C D E with stopLine B and startLine E becomes A E D C B.
// The points within a line keep their order. stopLine has to lie before startLine, or the walk
// runs on to the head.
void g_ReverseLineRange(LINKLIST& points, LINKLIST& lines, LINKNODE* stopLine, LINKNODE* startLine) {
    if (stopLine == startLine || !startLine) return;
    for (LINKNODE* ln = startLine->Prev; ln;) {
        LINKNODE* before = ln->Prev;
        const bool last = (ln == stopLine);
        FILL_LINE* old = DataOf<FILL_LINE>(ln);
        auto moved = std::make_unique<FILL_LINE>();
        moved->Kind = old->Kind;
        moved->Forward = old->Forward;
        moved->CutLine = old->CutLine;
        moved->Piece = old->Piece;
        // The points are copied out before their nodes are removed; the line gets new nodes, so
        // pointers to the old ones must not be kept.
        std::vector<tagSunkenPoint> work;
        for (LINKNODE* p = old->First; p;) {
            LINKNODE* next = p->Next;
            const bool end = (p == old->Last);
            work.push_back(*PointOf(p));
            points.RemoveNodeAndPoint(p);
            if (end) break;
            p = next;
        }
        lines.RemoveNode(ln);
        delete old;
        for (const tagSunkenPoint& p : work) {
            LINKNODE* n = points.AddTail(std::make_unique<tagSunkenPoint>(p));
            if (!moved->First) moved->First = n;
            moved->Last = n;
        }
        lines.AddTail(std::move(moved));
        if (last) break;
        ln = before;
    }
}

// First and Last stay, so the line's own pointers hold; the points between them are replaced by
// those of g_ResamplePointList. The result is 1 also when the spacing is too small or the run is a
// single node and nothing is done.
int g_ResampleContourRun(double& spacing, FILL_LINE& line, LINKLIST& points) {
    if (!(spacing > kEps) || !line.First || !line.Last || line.First == line.Last) return 1;
    CList<tagSunkenPoint> run, even;
    for (LINKNODE* n = line.First; n; n = n->Next) {
        run.AddTail(*PointOf(n));
        if (n == line.Last) break;
    }
    g_ResamplePointList(run, even, spacing);
    while (line.First->Next && line.First->Next != line.Last) points.RemoveNodeAndPoint(line.First->Next);
    LINKNODE* at = line.First;
    POSITION pos = even.GetHeadPosition();
    if (pos) even.GetNext(pos);
    for (; pos;) {
        tagSunkenPoint p = even.GetNext(pos);
        if (!pos) break;  // the last one is Last itself
        p.StitchAttr = 0;
        p.Function = 0;
        at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(p));
    }
    return 1;
}

// Fills gaps longer than d and removes points closer than d, moving end to the last point filled
// in; the result is 0 either way. When start and end are one node, the gap to the next node is
// filled: from 0 to 10 with d = 4, end moves to the new point at 6.67.
int g_EvenOutRun(double& d, LINKNODE*& start, LINKNODE*& end, LINKLIST& points) {
    if (!(d > kEps) || !start || !end) return 0;
    if (start == end) {
        if (start->Next) {
            if (LINKNODE* last = FillSegment(points, start, start->Next, d)) end = last;
        }
        return 0;
    }
    // end moves during the walk, so the old end is kept to stop at and to protect from removal.
    LINKNODE* const end0 = end;
    for (LINKNODE* q = start; q && q != end0;) {
        LINKNODE* n = q->Next;
        if (!n || n == end) break;
        double len = Dist(*PointOf(q), *PointOf(n));
        if (len > d) {
            if (LINKNODE* last = FillSegment(points, q, n, d)) end = last;
            q = n;
        } else if (len < d) {
            // Drops the points too close to q, never the start, the current end or the old end.
            LINKNODE* x = n;
            while (x && x != start && x != end && x != end0 && Dist(*PointOf(q), *PointOf(x)) < d) {
                LINKNODE* next = x->Next;
                points.RemoveNodeAndPoint(x);
                x = next;
            }
            if (!x) break;
            // With q at 0, points at 1, 2 and 9 and d = 3, the first two go and the gap is filled
            // at 3 and 6.
            if (Dist(*PointOf(q), *PointOf(x)) > d) {
                if (LINKNODE* last = FillSegment(points, q, x, d)) end = last;
            }
            q = x;
        } else {
            q = n;
        }
    }
    return 0;
}

}  // namespace plorwin

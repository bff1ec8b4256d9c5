/*
 * Edits the cut lines of a fill, held as one list of points plus a list of segments whose First
 * and Last mark runs of nodes in it. Marking crossings, adding gap marks and shifting lines share
 * one path: Rebuild copies each run into a work list, a callback edits that copy, Emit packs it
 * into new lists, and the caller's lists are replaced only after the last line. The gap marks
 * count StitchType 6 points in pairs, so the crossings must already be in the lines. Contour runs
 * and lead-ins instead link new points straight into the caller's list and then move a line's end
 * or add a line.
 */
#include "motif_lines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "contour_index.h"
#include "contour_walks.h"
#include "kernel_lists.h"
#include "regions.h"
#include "scanlines.h"

namespace plorwin {

namespace {
// Lengths and offsets up to about this size count as zero, which also keeps the divisions by a
// length below from dividing by nothing.
constexpr double kEps = 1e-6;
double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Deep copies the nodes from first to last inclusive, so edits to out never reach the source. With
// a null last the copy runs on to the end of the list, and with a null first nothing is copied.
void CopyRun(LINKNODE* first, LINKNODE* last, LINKLIST& out) {
    for (LINKNODE* n = first; n; n = n->Next) {
        out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (n == last) break;
    }
}

// Moves the work line into the new lists under a segment carrying seg's fields.
void Emit(LINKLIST& work, const FILL_SEGMENT& seg, LINKLIST& points, LINKLIST& segments) {
    // Only Kind, CutLine and Piece are carried over; First and Last are set from the new nodes. An
    // emptied work line still yields a segment, with both ends null, so the number of segments
    // does not change here.
    auto s = std::make_unique<FILL_SEGMENT>();
    s->Kind = seg.Kind;
    s->CutLine = seg.CutLine;
    s->Piece = seg.Piece;
    while (work.Head) {
        LINKNODE* n = points.AddTail(work.Head->Data);
        if (!s->First) s->First = n;
        s->Last = n;
        work.RemoveNode(work.Head);
    }
    segments.AddTail(std::move(s));
}

// Distance from p to the endless line through a and b, not to the piece between them: the cross
// product divided by the length. For a (0,0), b (10,0), p (3,4) it is |10*4 - 0*3| / 10 = 4. When
// a and b coincide there is no direction, so the distance to a is used.
double LineDistance(const tagSunkenPoint& a, const tagSunkenPoint& b, const tagSunkenPoint& p) {
    const double len = Dist(a, b);
    if (len < kEps) return Dist(a, p);
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

// The point at distance d from from on the line to to. d is not clamped: from (0,0) to (10,0), d =
// 12 gives (12,0) and d = -2 gives (-2,0). Coincident points give from unchanged, and the other
// fields are copied from from.
tagSunkenPoint Towards(const tagSunkenPoint& from, const tagSunkenPoint& to, double d) {
    tagSunkenPoint p = from;
    const double len = Dist(from, to);
    if (len >= kEps) {
        p.x = from.x + (to.x - from.x) * d / len;
        p.y = from.y + (to.y - from.y) * d / len;
    }
    return p;
}

// Runs the per-line rebuild and swaps the caller's lists for the new ones.
template <class F>
void Rebuild(LINKLIST& points, LINKLIST& segments, F perLine) {
    OWNED_POINTS newPoints;
    OWNED_SEGMENTS newSegments;
    for (LINKNODE* sn = segments.Head; sn; sn = sn->Next) {
        const FILL_SEGMENT& seg = *DataOf<FILL_SEGMENT>(sn);
        OWNED_POINTS work;
        CopyRun(seg.First, seg.Last, work);
        perLine(seg, work);
        Emit(work, seg, newPoints, newSegments);
    }
    // The old lists must last until here, because every seg read in the loop points at nodes of
    // points.
    segments.RemoveAllSegments();
    points.RemoveAllPoints();
    g_CopySegmentRuns(newSegments, points, segments);
}
}  // namespace

// Takes the crossings with the outer contour first; a line that has none is left as it is and the
// holes are not tried. Otherwise the hole crossings are added, the whole set is sorted and paired,
// and what remains is linked in between the line's own vertices.
void g_MarkLineCrossings(LINKLIST& outer, LINKLIST* holes, int holeCount, LINKLIST& points, LINKLIST& segments) {
    // The contours stay as they are while the lines are marked: index them once.
    const CONTOUR_INDEX outerEdges(outer), outerMid(outer, true);
    std::vector<CONTOUR_INDEX> holeEdges, holeMid;
    for (int i = 0; holes && i < holeCount; ++i) {
        holeEdges.emplace_back(holes[i]);
        holeMid.emplace_back(holes[i], true);
    }
    const bool hasOuter = outer.Head != nullptr;
    // As g_IsMidpointOutsideRegion.
    auto outside = [&](const tagSunkenPoint& a, const tagSunkenPoint& b) {
        // The answer is -1 without an outer contour, 1 when the midpoint is off the outer contour
        // or at Position 0 or above for a hole, and 0 otherwise.
        if (!hasOuter) return -1;
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        if (outerMid.Empty() || outerMid.Position(mx, my) < 0) return 1;
        for (const CONTOUR_INDEX& h : holeMid)
            if (!h.Empty() && h.Position(mx, my) >= 0) return 1;
        return 0;
    };
    Rebuild(points, segments, [&](const FILL_SEGMENT& seg, LINKLIST& w) {
        OWNED_POINTS x;
        g_GetPolylineCrossings(outerEdges, w, x);
        if (!x.Head) return;
        for (LINKNODE* c = x.Head; c; c = c->Next) {
            PointOf(c)->StitchType = 6;
            PointOf(c)->CutLine = seg.CutLine;
            PointOf(c)->Contour = 0;
        }
        for (int i = 0; holes && i < holeCount; ++i) {
            // Remembers where this hole's crossings will start, so that those found earlier keep
            // their own Contour: 0 for the outer contour, i + 1 for holes[i].
            LINKNODE* before = x.Tail;
            g_GetPolylineCrossings(holeEdges[(size_t)i], w, x);
            for (LINKNODE* c = before ? before->Next : x.Head; c; c = c->Next) {
                PointOf(c)->StitchType = 6;
                PointOf(c)->CutLine = seg.CutLine;
                PointOf(c)->Contour = i + 1;
            }
        }
        if (outer.Head) {
            outer.BuildIndex();
            for (int i = 0; holes && i < holeCount; ++i)
                if (holes[i].Head) holes[i].BuildIndex();
        }
        g_SortCrossingsAlongLine(w, x);
        g_PairCrossingsBy(x, hasOuter, outside);
        if (!x.Head) return;
        g_SortCrossingsAlongLine(w, x);
        // each crossing after the vertex that starts its segment, in order along the segment
        std::vector<LINKNODE*> vertex;
        // The vertices are gathered before anything is inserted, because Segment counts the line's
        // original vertices and would no longer match once crossings are linked in.
        for (LINKNODE* v = w.Head; v; v = v->Next) vertex.push_back(v);
        std::vector<LINKNODE*> lastAt(vertex.begin(), vertex.end());
        // Each crossing is linked into the line before x lets it go.
        while (x.Head) {
            tagSunkenPoint* c = PointOf(x.Head);
            // A Segment below 0 is taken as 0 and one past the end as the last vertex. lastAt[k]
            // moves on to each inserted crossing, so two crossings c1 and c2 of segment 0 end up
            // as v0, c1, c2, v1 and not reversed.
            const size_t k = std::min<size_t>(c->Segment < 0 ? 0 : (size_t)c->Segment, vertex.size() - 1);
            lastAt[k] = w.InsertAfter(lastAt[k], c);
            x.RemoveNode(x.Head);
        }
    });
}

// Walks each line once, counting crossings: the first and second bound a piece, the second and
// third a gap, the third and fourth the next piece. Each gap gets one mark halfway between its two
// crossings.
void g_AddGapMidpoints(LINKLIST& points, LINKLIST& segments) {
    if (!points.Head || !segments.Head) return;
    Rebuild(points, segments, [](const FILL_SEGMENT&, LINKLIST& w) {
        if (!w.Head) return;
        PointOf(w.Head)->Type = 11;
        PointOf(w.Tail)->Type = 11;
        int cuts = 0;
        for (LINKNODE* e = w.Head; e; e = e->Next) {
            // The count rises only on a StitchType 6 point, and only an even one, the end of a
            // piece, goes on. For a gap from (40,0) to (60,0) the mark gets the coordinates
            // (50,0).
            if (PointOf(e)->StitchType != 6 || ++cuts % 2 != 0) continue;
            LINKNODE* s = e->Next;
            int anchors = 0;
            while (s && PointOf(s)->StitchType != 6) {
                if (PointOf(s)->StitchType == 10) ++anchors;
                s = s->Next;
            }
            // No crossing follows, so this was the last piece and there is no gap to mark.
            if (!s) break;
            auto m = std::make_unique<tagSunkenPoint>();
            m->Reset();
            m->x = (PointOf(e)->x + PointOf(s)->x) / 2;
            m->y = (PointOf(e)->y + PointOf(s)->y) / 2;
            m->Type = 11;
            LINKNODE* after = e;
            if (anchors > 1) {
                for (int i = 0; i < (anchors + 1) / 2 - 1; ++i) after = after->Next;
            } else if (e->Prev) {
                after = e->Prev;
            }
            w.InsertAfter(after, std::move(m));
            // Stops one node short of s, so that the loop's own step lands on s and counts it as
            // the odd crossing that opens the next piece.
            e = s->Prev;  // go on at the next piece start
        }
    });
}

// out must already hold its two end points, since they give the direction. The new points go in
// between them in the order of distances, which therefore has to be ascending for the points to
// run along the line.
void g_SetPointsAlongLine(const LINKLIST& source, const CList<double>& distances, LINKLIST& out) {
    if (!out.Head || !out.Tail) return;
    const tagSunkenPoint a = *PointOf(out.Head), b = *PointOf(out.Tail);
    LINKNODE* at = out.Head;
    for (POSITION p = distances.GetHeadPosition(); p;) {
        const double d = distances.GetNext(p);
        const tagSunkenPoint t = Towards(a, b, d);
        at = out.InsertAfter(at, std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(t.x, t.y)));
    }
    // Marks are copied by position, not by place: the nth point of source gives its StitchType and
    // Type to the nth of out, until the shorter list ends. One distance per inner point of source
    // keeps the two in step.
    LINKNODE* o = out.Head;
    for (LINKNODE* s = source.Head; s && o; s = s->Next, o = o->Next) {
        PointOf(o)->StitchType = PointOf(s)->StitchType;
        PointOf(o)->Type = PointOf(s)->Type;
    }
}

// Finds a point n that the moved line has to pass through, lays a line through it from the ends of
// q, then puts the inner points back at their old distances from the first one. x is measured
// along the join of the two lines' first points. The first and last segments must have points, as
// their First nodes are read untested. An early return leaves out untouched.
void g_ShiftLine(const LINKLIST& points, const LINKLIST& segments, double x, const LINKLIST& q, int flag,
                 LINKLIST& out, const ROTATED_BOX* box) {
    if (!points.Head || !segments.Head || !q.Head || std::fabs(x) <= kEps) return;
    const FILL_SEGMENT* ref = DataOf<FILL_SEGMENT>(flag ? segments.Tail : segments.Head);
    const tagSunkenPoint& q0 = *PointOf(q.Head);
    auto on = [&](const FILL_SEGMENT* s) {
        return std::fabs(PointOf(s->First)->x - q0.x) <= kEps && std::fabs(PointOf(s->First)->y - q0.y) <= kEps;
    };
    tagSunkenPoint n;
    // The reference line cannot be moved away from itself, so it moves towards the opposite end
    // row, which is the same way the others go. With rows at y = 0, 10, 20, flag set and x = 3,
    // the reference is 20: it goes to 17, while 10 goes to 20 - (10 + 3) = 7 and 0 to -3.
    if (on(ref)) {
        ref = DataOf<FILL_SEGMENT>(flag ? segments.Head : segments.Tail);
        if (on(ref)) {
            // Both end rows lie on this line (a shape one row of copies high, where the two
            // families meet on one line): the box tells which way the first row lies.
            if (!box) return;
            const tagSunkenPoint& top = box->Point[kBoxUpperLeft];
            const tagSunkenPoint& bottom = box->Point[kBoxLowerLeft];
            // The lines are laid from the lower side up: the first row lies towards it.
            const tagSunkenPoint& towards = flag ? bottom : top;
            const tagSunkenPoint& from = flag ? top : bottom;
            if (Dist(top, bottom) < kEps) return;
            n = q0;
            // The box's left side is scaled to length x: with from (0,0), towards (0,100) and x =
            // 5, n moves by (0,5).
            n.x += (towards.x - from.x) * x / Dist(top, bottom);
            n.y += (towards.y - from.y) * x / Dist(top, bottom);
        } else {
            n = Towards(q0, *PointOf(ref->First), x);
        }
    } else {
        const tagSunkenPoint& r0 = *PointOf(ref->First);
        n = Towards(r0, q0, Dist(r0, q0) + x);
    }
    // inner distances from the first point, the second to the last but one
    CList<double> distances;
    for (LINKNODE* p = q.Head->Next; p && p != q.Tail; p = p->Next) distances.AddTail(Dist(q0, *PointOf(p)));
    OWNED_POINTS ends;
    ends.AddTail(std::make_unique<tagSunkenPoint>(q0));
    ends.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(q.Tail)));
    g_GetCutLineThroughPoint(ends, n, out);
    g_SetPointsAlongLine(q, distances, out);
}

void g_ShiftLines(double a, LINKLIST& points, LINKLIST& segments, double b, const ROTATED_BOX* box) {
    // the reference lines are read from the lists as they stand
    OWNED_POINTS refPoints;
    OWNED_SEGMENTS refSegments;
    g_CopySegmentRuns(segments, refPoints, refSegments);
    Rebuild(points, segments, [&](const FILL_SEGMENT& seg, LINKLIST& w) {
        // Rows take a and are measured from the last segment, other lines take b and are measured
        // from the first. Positive values thus move them opposite ways: for lines laid at rising
        // y, a row goes to y - a and another line to y + b.
        const double d = seg.Kind != 0 ? b : a;
        if (std::fabs(d) <= kEps) return;
        OWNED_POINTS out;
        g_ShiftLine(refPoints, refSegments, d, w, seg.Kind == 0, out, box);
        // No moved line came back, so w keeps its points and the line stays where it was.
        if (!out.Head) return;
        w.RemoveAllPoints();
        while (out.Head) {
            w.AddTail(out.Head->Data);
            out.RemoveNode(out.Head);
        }
    });
}

// Only the first point is measured, against the endless lines through the two sides, so the result
// speaks for the whole line only when that runs parallel to them. The distances carry no sign: a
// point outside the box gives positive values too. Without points both are 0.
void g_GetBoxSideDistances(const ROTATED_BOX& box, const LINKLIST& points, double& upper, double& lower) {
    upper = lower = 0;
    if (!points.Head) return;
    const tagSunkenPoint& p = *PointOf(points.Head);
    upper = LineDistance(box.Point[kBoxUpperLeft], box.Point[kBoxUpperRight], p);
    lower = LineDistance(box.Point[kBoxLowerLeft], box.Point[kBoxLowerRight], p);
}

// The same measure from the first point to the left and right sides of the box.
void g_GetBoxEndDistances(const ROTATED_BOX& box, const LINKLIST& points, double& left, double& right) {
    left = right = 0;
    if (!points.Head) return;
    const tagSunkenPoint& p = *PointOf(points.Head);
    left = LineDistance(box.Point[kBoxUpperLeft], box.Point[kBoxLowerLeft], p);
    right = LineDistance(box.Point[kBoxUpperRight], box.Point[kBoxLowerRight], p);
}

// lines and companions are matched by position, hence the test for equal counts. A run is added
// only when a row and the next line that has ends are both Kind 0, and it becomes part of the
// earlier row.
void g_AddContourRunsBetweenLines(const LINKLIST& outer, const LINKLIST* holes, int holeCount,
                                  const LINKLIST& companions, LINKLIST& points, LINKLIST& lines) {
    if (companions.Count != lines.Count || !outer.Head || !lines.Head || !points.Head) return;
    for (LINKNODE *ln = lines.Head, *cn = companions.Head; ln && cn; ln = ln->Next, cn = cn->Next) {
        FILL_LINE& q = *DataOf<FILL_LINE>(ln);
        if (q.Kind != 0 || !q.First || !q.Last) continue;
        LINKNODE* nn = ln->Next;
        while (nn && !(DataOf<FILL_LINE>(nn)->First && DataOf<FILL_LINE>(nn)->Last)) nn = nn->Next;
        // With no line left that has ends, later rows have nothing to run to either.
        if (!nn) return;
        const FILL_LINE& n = *DataOf<FILL_LINE>(nn);
        if (n.Kind != 0) continue;
        // A reference to the line's own field, so the assignment after the walk stretches the line
        // over the new points. A line that is not Forward is sewn from Last to First and finishes
        // at First.
        LINKNODE*& finish = q.Forward == 1 ? q.Last : q.First;
        LINKNODE* start = n.Forward == 1 ? n.First : n.Last;
        OWNED_POINTS walk;
        g_WalkContourBetweenPoints(outer, holes, holeCount, DataOf<FILL_LINE>(cn)->ExitHole, *PointOf(finish),
                                   *PointOf(start), walk);
        if (!walk.Head) continue;
        LINKNODE* at = finish;
        // Each walk point is linked into points before the walk lets it go.
        while (walk.Head) {
            tagSunkenPoint* p = PointOf(walk.Head);
            // For a backward line each point goes before the previous one: stored p1 p2 with walk
            // w1 w2 becomes w2 w1 p1 p2, which reads p2, p1, w1, w2 when sewn from Last to First.
            at = q.Forward == 1 ? points.InsertAfter(at, p) : points.InsertBefore(at, p);
            walk.RemoveNode(walk.Head);
        }
        finish = at;
    }
}

void g_AddOuterLeadInOut(const LINKLIST& outer, const LINKLIST* holes, int holeCount, const LINE_END& start,
                         const LINE_END& end, LINKLIST& points, LINKLIST& lines) {
    if (!outer.Head || !points.Head || !lines.Head) return;
    // Both the way in and the way out are made as Kind 2 lines with LeadIn set. Forward is 1
    // because their points are stored in the order they are sewn.
    auto travel = [](LINKNODE* first, LINKNODE* last) {
        auto l = std::make_unique<FILL_LINE>();
        l->First = first;
        l->Last = last;
        l->Kind = 2;
        l->Forward = 1;
        l->CutLine = 0;
        l->LeadIn = 1;
        return l;
    };
    // The first and the last line sewn: lines of rows that got no stitch have no ends.
    LINKNODE* an = lines.Head;
    while (an && !(DataOf<FILL_LINE>(an)->First && DataOf<FILL_LINE>(an)->Last)) an = an->Next;
    if (!an) return;
    // The search back needs no test for null, since the line found above stops it at the latest.
    LINKNODE* zn = lines.Tail;
    while (!(DataOf<FILL_LINE>(zn)->First && DataOf<FILL_LINE>(zn)->Last)) zn = zn->Prev;
    const FILL_LINE& a = *DataOf<FILL_LINE>(an);
    const FILL_LINE& z = *DataOf<FILL_LINE>(zn);
    LINKNODE* aStart = a.Forward == 1 ? a.First : a.Last;
    LINKNODE* zFinish = z.Forward == 1 ? z.Last : z.First;
    if (aStart) {
        OWNED_POINTS walk;
        g_WalkContourBetweenPoints(outer, holes, holeCount, 0, start.Point, *PointOf(aStart), walk);
        // The walk leaves out its two ends: the lead-in starts at the start point itself.
        if (Dist(start.Point, *PointOf(aStart)) > kEps)
            walk.AddHead(std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(start.Point.x, start.Point.y)));
        if (walk.Head) {
            LINKNODE* last = nullptr;
            LINKNODE* first = nullptr;
            // Taken from the tail and put at the head, the points keep their order, so the first
            // one moved becomes the last of the new line.
            while (walk.Tail) {
                first = points.AddHead(walk.Tail->Data);
                walk.RemoveNode(walk.Tail);
                if (!last) last = first;
            }
            lines.AddHead(travel(first, last));
        }
    }
    if (zFinish) {
        OWNED_POINTS walk;
        g_WalkContourBetweenPoints(outer, holes, holeCount, 0, *PointOf(zFinish), end.Point, walk);
        // The end point is added unless the last line already finishes there; if the walk is empty
        // as well, no lead-out line is made.
        if (Dist(end.Point, *PointOf(zFinish)) > kEps)
            walk.AddTail(std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(end.Point.x, end.Point.y)));
        if (walk.Head) {
            LINKNODE* first = nullptr;
            LINKNODE* last = nullptr;
            while (walk.Head) {
                last = points.AddTail(walk.Head->Data);
                walk.RemoveNode(walk.Head);
                if (!first) first = last;
            }
            lines.AddTail(travel(first, last));
        }
    }
}

}  // namespace plorwin

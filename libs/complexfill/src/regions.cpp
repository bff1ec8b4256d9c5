/*
 * Turns region contours with cubic curves into plain point lists, finds where lines and contours
 * cross, and writes finished fill lines out as stitches. Contours are flattened first, because the
 * crossing functions treat every pair of neighbouring points as a straight edge. A crossing
 * carries the number of the contour edge and of the polyline piece it lies on, both counted as the
 * lists stood on entry. Some functions insert the crossings into the lists they are given, others
 * only collect them, and a few exist twice: for a plain polygon and for a prebuilt contour index.
 */
#include "regions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/fillgeom.h"
#include "common/stitchrec.h"
#include "contour_index.h"
#include "kernel_lists.h"
#include "scanlines.h"

namespace plorwin {

namespace {
struct Diff {
    double x, y;
};

// Forward differencing of the cubic at t = k / 21; calls put(x, y) for k = 1 .. 20.
template <class Put>
void InnerPoints(const dPOINT p[4], Put put) {
    // With a and b as the second and third differences of the control points, the cubic is p0 +
    // 3(p1 - p0)t + 3at² + bt³. The divisors are the step 1/21 put into that: 3/21 = 1/7, 3/441 =
    // 1/147 and 1/9261. Control values 0, 7, 14, 21 give a = b = 0 and a first step of 1, so the
    // points are 1, 2, up to 20.
    Diff a{p[0].x - 2 * p[1].x + p[2].x, p[0].y - 2 * p[1].y + p[2].y};
    Diff b{p[3].x - 3 * p[2].x + 3 * p[1].x - p[0].x, p[3].y - 3 * p[2].y + 3 * p[1].y - p[0].y};
    Diff d1{(p[1].x - p[0].x) / 7 + a.x / 147 + b.x / 9261, (p[1].y - p[0].y) / 7 + a.y / 147 + b.y / 9261};
    Diff d2{2 * a.x / 147 + 6 * b.x / 9261, 2 * a.y / 147 + 6 * b.y / 9261};
    Diff d3{6 * b.x / 9261, 6 * b.y / 9261};
    double x = p[0].x, y = p[0].y;
    for (int k = 0; k < 20; ++k) {
        x += d1.x;
        y += d1.y;
        put(x, y);
        // The first difference has to take the old second difference before that one moves on;
        // swapped, the points would leave the curve.
        d1.x += d2.x; d1.y += d2.y;
        d2.x += d3.x; d2.y += d3.y;
    }
}

// Accepts 4, 7, 10 and so on, the lengths of chained cubics, yet the callers below flatten just
// the first four points.
bool ValidCount(int count) { return count >= 4 && count % 3 == 1; }

// Copies a point list into a polygon array of n + 1 elements.
std::vector<dPOINT> PolygonOf(const LINKLIST& list) {
    std::vector<dPOINT> poly;
    poly.reserve((size_t)list.Count + 1);
    for (LINKNODE* n = list.Head; n; n = n->Next) poly.emplace_back(PointOf(n)->x, PointOf(n)->y);
    // The extra element repeats the first point, so edge i runs from element i to i + 1 and the
    // last edge closes the polygon. An empty list still gives one element.
    poly.emplace_back();
    if (poly.size() > 1) poly.back() = poly.front();
    return poly;
}

// Edge is the polygon edge that was hit, Segment the piece of the crossing line that hit it.
tagSunkenPoint Crossing(const dPOINT& at, int edge, int segment) {
    tagSunkenPoint p = tagSunkenPoint::At(at.x, at.y);
    p.Kind = 0;
    p.Edge = edge;
    p.Segment = segment;
    return p;
}
}  // namespace

// ---- flattening twins ---------------------------------------------------------------------

int g_FlattenBezierToDPointList(const dPOINT pts[4], int count, CList<dPOINT>& out) {
    if (!ValidCount(count)) return 0;
    InnerPoints(pts, [&](double x, double y) { out.AddTail(dPOINT(x, y)); });
    out.AddTail(dPOINT(pts[3].x, pts[3].y));
    // The start goes to the head of the whole list, so out has to be empty on entry for the points
    // to be in curve order. One curve gives 22 points: start, 20 inner points and end.
    out.AddHead(dPOINT(pts[0].x, pts[0].y));
    return 1;
}

int g_FlattenBezierToLinkList(const dPOINT pts[4], int count, LINKLIST& out) {
    if (!ValidCount(count)) return 0;
    InnerPoints(pts, [&](double x, double y) { out.AddTail(std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(x, y))); });
    out.AddTail(std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(pts[3].x, pts[3].y)));
    out.AddHead(std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(pts[0].x, pts[0].y)));
    return 1;
}

// ---- region contours -----------------------------------------------------------------------

void g_DPointRangeToLinkList(const CList<dPOINT>& points, POSITION first, POSITION last, LINKLIST& out) {
    out.RemoveAllPoints();
    auto plain = [&](const dPOINT& d) { out.AddTail(std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(d.x, d.y))); };
    POSITION pos = first;
    while (pos) {
        POSITION p0Pos = pos;
        const dPOINT& p0 = points.GetAt(p0Pos);
        if (p0.nType != 1 && p0.nType != 2) {
            plain(p0);
            // The test comes after the point is put out, so the run includes its last point.
            if (p0Pos == last) return;
            points.GetNext(pos);
            continue;
        }
        // A cubic: P0 and the next three points; P3 wraps to the run's first point when P2 is
        // the run's last. The run's end counts as the list's end for P1 and P2.
        POSITION p1Pos = p0Pos;
        points.GetNext(p1Pos);
        if (!p1Pos || p0Pos == last) {
            plain(p0);
            return;
        }
        POSITION p2Pos = p1Pos;
        points.GetNext(p2Pos);
        if (!p2Pos || p1Pos == last) {
            plain(p0);
            plain(points.GetAt(p1Pos));
            return;
        }
        POSITION p3Pos = p2Pos;
        points.GetNext(p3Pos);
        bool closing = (p2Pos == last);
        if (closing) p3Pos = first;
        // The list ended before the run did and there is no fourth point; this curve adds nothing.
        if (!p3Pos) return;
        dPOINT c[4] = {p0, points.GetAt(p1Pos), points.GetAt(p2Pos), points.GetAt(p3Pos)};
        LINKLIST work;
        g_FlattenBezierToLinkList(c, 4, work);
        // The curve's end is left out because it is the start of the next step, which puts it out,
        // or the run's first point, which is already there. A curve thus adds 21 points.
        for (LINKNODE* n = work.Head; n && n != work.Tail; n = n->Next) plain(dPOINT(PointOf(n)->x, PointOf(n)->y));
        work.RemoveAllPoints();
        if (closing) return;
        pos = p3Pos;
    }
}

void g_FlattenCurveNodes(const LINKLIST& in, LINKLIST& out) {
    // Clearing out comes first, so in must be a different list.
    out.RemoveAllPoints();
    for (LINKNODE* n = in.Head; n;) {
        const tagSunkenPoint& p = *PointOf(n);
        if (p.Kind == 1 || p.Kind == 2) {
            LINKNODE* n1 = n->Next;
            LINKNODE* n2 = n1 ? n1->Next : nullptr;
            // A curve whose second control point is the last node ends at the contour's first
            // node. With fewer than two nodes behind the start, n3 stays null and the start is
            // copied as a plain point.
            LINKNODE* n3 = n2 ? (n2->Next ? n2->Next : in.Head) : nullptr;
            if (n3) {
                dPOINT c[4] = {dPOINT(p.x, p.y), dPOINT(PointOf(n1)->x, PointOf(n1)->y),
                               dPOINT(PointOf(n2)->x, PointOf(n2)->y), dPOINT(PointOf(n3)->x, PointOf(n3)->y)};
                LINKLIST work;
                g_FlattenBezierToLinkList(c, 4, work);
                for (LINKNODE* w = work.Head; w && w != work.Tail; w = w->Next)
                    out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(w)));
                work.RemoveAllPoints();
                // n3 can only be the head after the wrap above, so the contour is finished.
                if (n3 == in.Head) break;
                n = n3;
                continue;
            }
        }
        tagSunkenPoint q = p;
        // The copy loses its curve mark, so a later pass does not take it for the start of a
        // curve.
        q.Type = q.Kind = 0;
        out.AddTail(std::make_unique<tagSunkenPoint>(q));
        n = n->Next;
    }
}

void g_GetTurnedFlatBox(const LINKLIST& contour, double angle, tagSunkenPoint& upperLeft, tagSunkenPoint& lowerRight,
                        tagSunkenPoint& centre) {
    struct Turned {
        double x, y;
        BYTE kind;
    };
    std::vector<Turned> t;
    t.reserve((size_t)std::max(contour.Count, 0));
    const double c = std::cos(angle), s = std::sin(angle);
    for (LINKNODE* n = contour.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        // Turns the contour by minus angle, so the direction at angle becomes the x axis: at 90
        // degrees (0, 5) goes to (5, 0). Control points can be turned before flattening, since a
        // turned cubic is the cubic of its turned control points.
        t.push_back({p.x * c + p.y * s, p.y * c - p.x * s, p.Kind});
    }
    bool any = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    auto put = [&](double x, double y) {
        // The first point sets the extents; starting from zero would pull the origin into the box.
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    // The walk of g_FlattenCurveNodes: a curve start with two points after it is flattened up
    // to its end point (the first point when the contour ends there).
    const size_t n = t.size();
    for (size_t i = 0; i < n;) {
        if ((t[i].kind == 1 || t[i].kind == 2) && i + 2 < n) {
            const size_t i3 = i + 3 < n ? i + 3 : 0;
            const dPOINT cp[4] = {dPOINT(t[i].x, t[i].y), dPOINT(t[i + 1].x, t[i + 1].y),
                                  dPOINT(t[i + 2].x, t[i + 2].y), dPOINT(t[i3].x, t[i3].y)};
            put(cp[0].x, cp[0].y);
            InnerPoints(cp, put);
            // Index 0 stands for the wrap to the first point, which has already been counted.
            if (i3 == 0) break;
            i = i3;
            continue;
        }
        put(t[i].x, t[i].y);
        ++i;
    }
    // An empty contour leaves the three results as the caller had them.
    if (!any) return;
    g_SetBoxFromExtents(x0, y0, x1, y1, upperLeft, lowerRight, centre);
}

void g_CopyDPointRange(const CList<dPOINT>& points, POSITION first, POSITION last, CList<dPOINT>& out) {
    // Appends up to and including last. A null first copies nothing, and a last that is not met
    // lets the copy run to the end of the list.
    for (POSITION pos = first; pos;) {
        POSITION at = pos;
        out.AddTail(points.GetNext(pos));
        if (at == last) break;
    }
}

void g_GetRegionContours(const FILL_REGION& region, const CList<dPOINT>& points, LINKLIST& outer, LINKLIST* holes) {
    int h = 0;
    OWNED_POINTS work;
    for (POSITION pos = region.lstContours.GetHeadPosition(); pos;) {
        const GROUP_INFO& c = region.lstContours.GetNext(pos);
        if (c.bGroupKind == 0) {
            // A second outer contour replaces the first.
            g_DPointRangeToLinkList(points, c.First, c.Last, outer);
            // Repeats the first point at the end, so that the list is closed for code that walks
            // from node to node.
            if (outer.Head) outer.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(outer.Head)));
        } else if (c.bGroupKind == 1) {
            g_DPointRangeToLinkList(points, c.First, c.Last, work);
            if (holes) {
                // Holes are numbered in the order they appear among the contours, so the caller's
                // array needs a list for every contour of kind 1. With a null array they are
                // passed over.
                LINKLIST& hole = holes[h];
                g_CopyLinkListPts(work, hole, 0);
                if (hole.Head) hole.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(hole.Head)));
            }
            ++h;
        }
        work.RemoveAllPoints();
    }
}

// ---- crossings -----------------------------------------------------------------------------

BYTE g_CutContourByLine(LINKLIST& contour, const LINKLIST& cutLine, LINKLIST& crossings, int number) {
    const int n = contour.Count;
    if (n <= 0) return 0;
    if (!contour.IndexValid) contour.BuildIndex();
    // Node of each edge's start vertex, fixed before the twins go in.
    const std::vector<LINKNODE*> vertex(contour.Index);
    std::vector<dPOINT> poly = PolygonOf(contour);
    // Two places per edge: one for a crossing found on it, one for an earlier twin at its start
    // vertex added by the loop below.
    std::vector<dPOINT> cross(2 * (size_t)n);
    std::vector<int> edges(2 * (size_t)n);
    BYTE found = 0;
    int k = 0;
    // k also counts pieces that are skipped or cross nothing, so Segment is the piece's place in
    // cutLine.
    for (LINKNODE* s = cutLine.Head; s && s->Next; s = s->Next, ++k) {
        const tagSunkenPoint& a = *PointOf(s);
        const tagSunkenPoint& b = *PointOf(s->Next);
        // A piece without length crosses nothing: it would only meet the edges through its point,
        // twins of earlier cuts among them, and double them on every cut at that point.
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < kFillEps) continue;
        int count = 0;
        g_GetSegPolygonCrossingsOrInside(n, poly.data(), cross.data(), edges.data(), count, dPOINT(a.x, a.y),
                                         dPOINT(b.x, b.y));
        // A line laid where an earlier one was passes through the twins that one left; off them by
        // a rounding, it can miss both edges at a twin, each leaving the point to the other.
        for (int e = 0; e < n; ++e) {
            const tagSunkenPoint& v = *PointOf(vertex[(size_t)e]);
            if (v.Kind != 6) continue;
            // t is the twin's place along the piece, 0 at a and 1 at b, and the last term is its
            // distance from the line. For a piece from (0, 0) to (10, 0), a twin at (4,
            // 0.00000005) has t = 0.4 and lies within 1e-7, so it counts as met.
            const double t = ((v.x - a.x) * (b.x - a.x) + (v.y - a.y) * (b.y - a.y)) / (len * len);
            if (t < 0 || t > 1 || std::fabs((v.x - a.x) * (b.y - a.y) - (v.y - a.y) * (b.x - a.x)) / len > 1e-7) continue;
            bool met = false;
            // A twin that the crossing search has already found must not be added a second time.
            for (int i = 0; i < count && !met; ++i) met = std::hypot(cross[(size_t)i].x - v.x, cross[(size_t)i].y - v.y) < kFillEps;
            if (met) continue;
            cross[(size_t)count] = dPOINT(v.x, v.y);
            edges[(size_t)count] = e;
            ++count;
        }
        if (count == 0) continue;
        found = 1;
        for (int i = 0; i < count; ++i) {
            tagSunkenPoint c = Crossing(cross[(size_t)i], edges[(size_t)i], k);
            crossings.AddTail(std::make_unique<tagSunkenPoint>(c));
            // The copy in crossings keeps Kind 0. Its twin in the contour gets Kind 6, the mark by
            // which later cuts recognise it, and the number of the cutting line.
            c.Kind = 6;
            c.CutLine = number;
            // Twins go directly behind the start vertex of their edge, so of several on one edge
            // the one inserted last stands nearest to that vertex.
            contour.InsertAfter(vertex[(size_t)edges[(size_t)i]], std::make_unique<tagSunkenPoint>(c));
        }
    }
    return found;
}

void g_SortDoubles(const double* values, int count, double* sorted) {
    for (int i = 0; i < count; ++i) sorted[i] = values[i];
    // Each pass carries the smallest remaining value to place i - 1: 3, 1, 2 becomes 1, 3, 2 and
    // then 1, 2, 3. The input array is left alone, which the caller needs to match distances to
    // crossings.
    for (int i = 1; i < count; ++i) {
        for (int j = count - 1; j >= i; --j) {
            if (sorted[j] < sorted[j - 1]) std::swap(sorted[j], sorted[j - 1]);
        }
    }
}

namespace {
// Find(p, q, cross, edges, count): the crossings of p-q with the polygon's n edges, in edge order.
template <class Find>
BYTE InsertCrossingsWith(int n, const Find& find, LINKLIST& polyline, int number) {
    if (n <= 0) return 0;
    // Room for a crossing with every edge, kept between calls: many short polylines meet one
    // long contour.
    thread_local std::vector<dPOINT> cross;
    thread_local std::vector<int> edges;
    // The buffers only grow and keep old contents, so nothing past count may be read.
    if (cross.size() < (size_t)n) cross.resize((size_t)n);
    if (edges.size() < (size_t)n) edges.resize((size_t)n);
    // The segments the polyline had on entry.
    std::vector<LINKNODE*> nodes;
    // Without this list the loop would run into the points it inserts, and the segment numbers
    // would shift.
    for (LINKNODE* p = polyline.Head; p; p = p->Next) nodes.push_back(p);
    BYTE inserted = 0;
    std::vector<double> dist, sorted;
    std::vector<bool> taken;
    for (size_t k = 0; k + 1 < nodes.size(); ++k) {
        const tagSunkenPoint& s = *PointOf(nodes[k]);
        const tagSunkenPoint& e = *PointOf(nodes[k + 1]);
        int count = 0;
        if (!find(dPOINT(s.x, s.y), dPOINT(e.x, e.y), cross.data(), edges.data(), count)) continue;
        dist.assign((size_t)count, 0.0);
        sorted.assign((size_t)count, 0.0);
        for (int i = 0; i < count; ++i) dist[(size_t)i] = std::hypot(cross[(size_t)i].x - s.x, cross[(size_t)i].y - s.y);
        // The sorted values are exact copies of the distances, so they can be compared for
        // equality below. Distances 5, 2, 5 sort to 2, 5, 5 and pick crossings 1, 0, 2.
        g_SortDoubles(dist.data(), count, sorted.data());
        // Each crossing is taken once: of equal distances, the first not yet taken (in edge order),
        // so every inserted point keeps its own edge.
        taken.assign((size_t)count, false);
        LINKNODE* at = nodes[k];
        for (int i = 0; i < count; ++i) {
            int pick = 0;
            while (pick < count && (taken[(size_t)pick] || dist[(size_t)pick] != sorted[(size_t)i])) ++pick;
            // A distance that is not a number equals nothing, not even itself; the fallback keeps
            // the index inside the arrays.
            if (pick == count) pick = i;
            taken[(size_t)pick] = true;
            tagSunkenPoint c = Crossing(cross[(size_t)pick], edges[(size_t)pick], (int)k);
            c.Contour = number;
            // Moving at along puts the next, farther crossing behind this one, so the points stay
            // in order along the segment.
            at = polyline.InsertAfter(at, std::make_unique<tagSunkenPoint>(c));
            inserted = 1;
        }
    }
    return inserted;
}

// Collects the crossings and leaves the polyline as it is. Within a piece they stay in the order
// find gives them, not by distance. The callers have to rule out a count of zero or less, since a
// negative n would turn into a huge buffer size.
template <class Find>
BYTE PolylineCrossingsWith(int n, const Find& find, const LINKLIST& polyline, LINKLIST& out) {
    thread_local std::vector<dPOINT> cross;
    thread_local std::vector<int> edges;
    if (cross.size() < (size_t)n) cross.resize((size_t)n);
    if (edges.size() < (size_t)n) edges.resize((size_t)n);
    BYTE found = 0;
    int k = 0;
    for (LINKNODE* s = polyline.Head; s && s->Next; s = s->Next, ++k) {
        int count = 0;
        const tagSunkenPoint& a = *PointOf(s);
        const tagSunkenPoint& b = *PointOf(s->Next);
        if (!find(dPOINT(a.x, a.y), dPOINT(b.x, b.y), cross.data(), edges.data(), count)) continue;
        found = 1;
        for (int i = 0; i < count; ++i) out.AddTail(std::make_unique<tagSunkenPoint>(Crossing(cross[(size_t)i], edges[(size_t)i], k)));
    }
    return found;
}
}  // namespace

BYTE g_InsertPolygonCrossings(const LINKLIST& polygon, LINKLIST& polyline, int number) {
    const int n = polygon.Count;
    if (n <= 0) return 0;
    // The array is built anew on every call; when many polylines meet the same contour, the index
    // overload below saves that work.
    std::vector<dPOINT> poly = PolygonOf(polygon);
    return InsertCrossingsWith(
        n,
        [&](const dPOINT& p, const dPOINT& q, dPOINT* cross, int* edges, int& count) {
            return g_GetSegPolygonCrossings(n, poly.data(), cross, edges, count, p, q);
        },
        polyline, number);
}

BYTE g_InsertPolygonCrossings(const CONTOUR_INDEX& polygon, LINKLIST& polyline, int number) {
    // An index without edges needs no check here, because InsertCrossingsWith returns 0 for it.
    return InsertCrossingsWith(
        polygon.Edges(),
        [&](const dPOINT& p, const dPOINT& q, dPOINT* cross, int* edges, int& count) {
            return polygon.SegmentCrossings(p, q, cross, edges, count);
        },
        polyline, number);
}

BYTE g_GetPolylineCrossings(dPOINT* poly, int n, const LINKLIST& polyline, LINKLIST& out) {
    // poly is expected with its first point repeated behind the n points, as PolygonOf lays it
    // out.
    if (n <= 0 || !poly) return 0;
    return PolylineCrossingsWith(
        n,
        [&](const dPOINT& p, const dPOINT& q, dPOINT* cross, int* edges, int& count) {
            return g_GetSegPolygonCrossings(n, poly, cross, edges, count, p, q);
        },
        polyline, out);
}

BYTE g_GetPolylineCrossings(const CONTOUR_INDEX& polygon, const LINKLIST& polyline, LINKLIST& out) {
    if (polygon.Edges() <= 0) return 0;
    return PolylineCrossingsWith(
        polygon.Edges(),
        [&](const dPOINT& p, const dPOINT& q, dPOINT* cross, int* edges, int& count) {
            return polygon.SegmentCrossings(p, q, cross, edges, count);
        },
        polyline, out);
}

BYTE g_GetPolylineCrossingsOfList(const LINKLIST& polygon, const LINKLIST& polyline, LINKLIST& out) {
    if (polygon.Count <= 0) return 0;
    std::vector<dPOINT> poly = PolygonOf(polygon);
    return g_GetPolylineCrossings(poly.data(), polygon.Count, polyline, out);
}

void g_GetDistancesFromFirst(const LINKLIST& points, CList<double>& out) {
    out.RemoveAll();
    // Only points between the first and the last are measured, in a straight line from the first
    // and not along the list. Points (0, 0), (3, 4), (6, 8), (9, 12) give 5 and 10.
    if (points.Count <= 2) return;
    const tagSunkenPoint& f = *PointOf(points.Head);
    for (LINKNODE* n = points.Head->Next; n && n != points.Tail; n = n->Next)
        out.AddTail(std::hypot(PointOf(n)->x - f.x, PointOf(n)->y - f.y));
}

// ---- stitch output -------------------------------------------------------------------------

void g_LinesToStitchList(const LINKLIST& lines, CList<STITCH_PT>& out) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        const FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!l.First || !l.Last) continue;
        const bool fwd = l.Forward == 1;
        // Any Forward value other than 1 walks the line backwards, so start and finish below mean
        // the sewing direction and not the storage order.
        LINKNODE* start = fwd ? l.First : l.Last;
        LINKNODE* finish = fwd ? l.Last : l.First;
        for (LINKNODE* n = start; n; n = fwd ? n->Next : n->Prev) {
            const tagSunkenPoint& p = *PointOf(n);
            const bool atEnd = (n == finish);
            bool take = !p.Deleted;
            // A line of kind 8 gives its inner points alone; both ends are left out.
            if (l.Kind == 8) take = take && n != start && !atEnd;
            // The end point of a kind 2 line is put out even if it is marked deleted, so the line
            // still reaches its end.
            if (l.Kind == 2 && atEnd) take = true;
            if (take) {
                STITCH_PT s = p.ToStitch();
                const BYTE a = s.nStitchType;
                BYTE type;
                if (l.Kind == 8) {
                    type = a == 6 ? 6 : 0;
                } else if (l.Kind == 2) {
                    // 16 and 32 are taken from the point's own StitchType and win over type 6. A
                    // point with none of these gets 3.
                    type = p.StitchType == 16 ? 16 : p.StitchType == 32 ? 32 : a == 6 ? 6 : 3;
                } else {
                    // Type 6 survives in every kind; otherwise the line's kind decides. In a kind
                    // 7 line a point of type 0 becomes 4, one of type 6 stays 6.
                    type = a == 6 ? 6 : l.Kind == 0 ? 0 : l.Kind == 7 ? 4 : 3;
                }
                s.nStitchType = type;
                out.AddTail(s);
            }
            if (atEnd) break;
        }
    }
}

void g_LinesToStitchListKeep(const LINKLIST& lines, CList<STITCH_PT>& out) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        const FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!l.First || !l.Last) continue;
        // Only kinds 0 and 5 follow Forward; a kind 2 line with Forward 0 still runs from First to
        // Last. Deleted points are put out as well, and the stitch types stay as ToStitch sets
        // them.
        const bool fwd = (l.Kind != 0 && l.Kind != 5) || l.Forward == 1;
        LINKNODE* start = fwd ? l.First : l.Last;
        LINKNODE* finish = fwd ? l.Last : l.First;
        for (LINKNODE* n = start; n; n = fwd ? n->Next : n->Prev) {
            out.AddTail(PointOf(n)->ToStitch());
            if (n == finish) break;
        }
    }
}

}  // namespace plorwin

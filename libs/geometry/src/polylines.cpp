// Polylines, polygons and rectangles.
#include "quorith/polylines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "quorith/arrows.h"
#include "quorith/crossings.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"

typedef CList<CTPoint, CTPoint> TPList;

// Start value for the minimum searches, and the distance returned when there was nothing to
// measure.
static const double kFar = 999999999999999.9;

static double Dist(const CTPoint& a, const CTPoint& b) {
    double dx = (double)b.x - a.x, dy = (double)b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double g_GetPolylineLength(TPList& list) {
    // The tiny start value keeps the result above zero even for an empty list, a single point or
    // coincident points.
    double sum = 1e-15;
    POSITION pos = list.GetHeadPosition();
    if (!pos) return sum;
    const CTPoint* prev = &list.GetNext(pos);
    while (pos) {
        const CTPoint& cur = list.GetNext(pos);
        sum += Dist(*prev, cur);
        prev = &cur;
    }
    return sum;
}

void g_GetPolylineLength(TPList& list, double& len) { len = g_GetPolylineLength(list); }

// Coordinates are divided by 1000 first, so a 1000 by 1000 square has area 1, not 1000000. The
// result carries no orientation, and fewer than three points give 0.
double g_GetAreaOfPolygon(TPList& list) {
    const INT_PTR n = list.GetCount();
    if (n < 3) return 0;
    std::vector<double> x, y;
    x.reserve(n);
    y.reserve(n);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CTPoint& p = list.GetNext(pos);
        x.push_back(p.x / 1000.0);
        y.push_back(p.y / 1000.0);
    }
    double s2 = (x[n - 1] - x[1]) * y[0];
    // Each y is weighted by the x of its two neighbours, with % n wrapping the last point to the
    // first. For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 0, 1, 1, so s2 = 2
    // and the area is 1.
    for (INT_PTR i = 1; i < n; ++i) s2 += (x[i - 1] - x[(i + 1) % n]) * y[i];
    return std::fabs(s2 / 2);
}

// Sums mean y times dx along the list and returns 1 when the negated sum is positive. The closing
// edge is not added, so a ring has to repeat its first point for its full area to count. From
// (10,10) to (0,10) the sum is -100, which gives 1; the opposite direction gives 0.
int g_GreenOfPolyline(TPList& list) {
    if (list.IsEmpty()) return 0;
    double s = 0;
    POSITION pos = list.GetHeadPosition();
    const CTPoint* prev = &list.GetNext(pos);
    while (pos) {
        const CTPoint& cur = list.GetNext(pos);
        // Widened to 64 bits before adding, so large coordinates cannot overflow.
        int64_t sy = (int64_t)prev->y + cur.y;
        int64_t dx = (int64_t)cur.x - prev->x;
        s += 0.5 * (double)sy * (double)dx;
        prev = &cur;
    }
    s = -s;
    if (s > 0) return 1;
    if (s < 0) return 0;
    // A zero sum, as for a vertical line, is decided by the end points: (5,10) to (5,0) gives 1
    // and (5,0) to (5,10) gives 0. A single point gives 1.
    const CTPoint& f = list.GetHead();
    const CTPoint& l = list.GetTail();
    if (f.x == l.x) return f.y >= l.y ? 1 : 0;
    return (f.y == l.y && f.x > l.x) ? 1 : 0;
}

// The nodes are created anew, so positions held by a caller do not survive the call. Controls are
// not rearranged as in g_ReverselistPoint.
void g_InvertedOrderPolyline(TPList& list) {
    TPList rev;
    for (POSITION pos = list.GetTailPosition(); pos;) rev.AddTail(list.GetPrev(pos));
    list.RemoveAll();
    list.AddTail(&rev);
}

int g_GetPointOfPolyline(TPList& list, double dist, CTPoint& out, POSITION& segEnd) {
    double sum = 1e-15;
    POSITION pos = list.GetHeadPosition();
    if (!pos) return 0;
    CTPoint* node = &list.GetNext(pos);
    while (pos) {
        POSITION nextPos = pos;
        CTPoint& next = list.GetNext(pos);
        double len = Dist(*node, next);
        sum += len;
        if (dist < sum) {
            // sum already includes this segment, so len - (sum - dist) is the distance from its
            // start. For x = 0, 10, 30 and dist = 14, sum is 30 and len is 20, giving 4 past the
            // point at 10.
            out = g_GetPointAt2(*node, next, len - (sum - dist));
            segEnd = nextPos;
            return 1;
        }
        node = &next;
    }
    // Past the end the result is clamped to the last point, and a null segEnd tells the caller
    // that no segment holds it.
    if (dist > sum) {
        out = list.GetTail();
        segEnd = nullptr;
        return 1;
    }
    return 0;
}

// Gives the length along the list from its start to p, using the first segment that p is within
// 100 of. For (0,0), (1000,0), (1000,1000) and p = (1000,400), the second segment matches and the
// result is 2000 - 600 = 1400. Without a match it is 0.
double g_GetDisOfPointToPolyline(TPList& list, CTPoint& p) {
    double sum = 1e-15;
    POSITION pos = list.GetHeadPosition();
    if (!pos) return 0;
    const CTPoint* a = &list.GetNext(pos);
    while (pos) {
        const CTPoint& b = list.GetNext(pos);
        sum += Dist(*a, b);
        if (g_DistOfPointToLine(p, *a, b) < 100) return sum - Dist(p, b);
        a = &b;
    }
    return 0;
}

static double NearestOnSegment(const CTPoint& p, const CTPoint& a, const CTPoint& b, CPoint& n) {
    double dMin, dMax;
    CPoint f;
    g_GetMinMaxDistPointOnLine(p.x, p.y, a.x, a.y, b.x, b.y, dMin, dMax, n, f);
    return dMin;
}

namespace {
// One walk for both snapping forms: the tolerance form takes the first segment within tol,
// the nearest form the nearest segment.
struct Snap {
    bool found = false;
    CTPoint out;
    bool wholePoint = false;  // out carries both bytes of a list point
    double d = 0;
    // pos1 and pos3 are the nodes on either side of the snapped point. pos2 is the node that was
    // hit, or null when the point lies inside a segment.
    POSITION pos1 = nullptr, pos2 = nullptr, pos3 = nullptr;
};

// An exact hit on a node ends the walk at once, but in the tolerance form an earlier segment
// within tol is taken before a later node is looked at. In the nearest form the strict comparison
// lets the earliest of equally near segments win.
Snap Walk(TPList& list, const CTPoint& p, bool useTol, double tol) {
    Snap s;
    POSITION pos = list.GetHeadPosition();
    if (!pos) return s;
    if (list.GetCount() == 1) {
        const CTPoint& only = list.GetHead();
        double c = Dist(p, only);
        if (useTol && c >= tol) return s;
        s.found = s.wholePoint = true;
        s.out = only;
        s.d = c;
        s.pos1 = s.pos2 = s.pos3 = pos;
        return s;
    }
    double best = kFar;
    POSITION nodePos = pos;
    CTPoint* node = &list.GetNext(pos);
    while (pos) {
        POSITION nextPos = pos;
        CTPoint& next = list.GetNext(pos);
        // This can succeed just for the head, since a later node was already compared as next one
        // step before.
        if (*node == p) {
            s.found = s.wholePoint = true;
            s.out = *node;
            s.d = 1e-15;
            s.pos1 = s.pos2 = nodePos;
            s.pos3 = nextPos;
            return s;
        }
        if (next == p) {
            s.found = s.wholePoint = true;
            s.out = next;
            // An exact hit reports 0 or 1e-15 depending on the form and the node, so callers
            // should not test d for equality with zero.
            s.d = useTol ? 0 : 1e-15;
            s.pos1 = nodePos;
            s.pos2 = nextPos;
            // At the tail there is no following node, so pos3 repeats the tail itself.
            s.pos3 = pos ? pos : nextPos;
            return s;
        }
        CPoint n;
        double d = NearestOnSegment(p, *node, next, n);
        if (useTol ? d < tol : d < best) {
            best = d;
            s.found = true;
            s.wholePoint = false;
            s.out.x = n.x;
            s.out.y = n.y;
            s.d = d;
            s.pos1 = nodePos;
            s.pos2 = nullptr;
            s.pos3 = nextPos;
            if (useTol) return s;
        }
        nodePos = nextPos;
        node = &next;
    }
    return s;
}

// For a point inside a segment just the coordinates are written, so out keeps the type and
// selection the caller gave it.
void Apply(const Snap& s, CTPoint& out) {
    if (s.wholePoint) {
        out = s.out;
    } else {
        out.x = s.out.x;
        out.y = s.out.y;
    }
}
}  // namespace

// When nothing lies within tol the result is 0 and none of the output arguments is written.
int g_FixPointAtPolyline(TPList& list, double tol, const CTPoint& p, CTPoint& out, double& d, POSITION& pos1,
                         POSITION& pos2, POSITION& pos3) {
    Snap s = Walk(list, p, true, tol);
    if (!s.found) return 0;
    Apply(s, out);
    d = s.d;
    pos1 = s.pos1;
    pos2 = s.pos2;
    pos3 = s.pos3;
    return 1;
}

int g_FixPointAtPolyline(TPList& list, double tol, const CTPoint& p, CTPoint& out) {
    Snap s = Walk(list, p, true, tol);
    if (!s.found) return 0;
    Apply(s, out);
    return 1;
}

// The nearest form fails just on an empty list, and then leaves the outputs as they were. There is
// no return value to show this, so the caller has to preset them.
void g_FixPointAtPolyline(TPList& list, const CTPoint& p, CTPoint& out, double& d, POSITION& pos1, POSITION& pos2,
                          POSITION& pos3) {
    Snap s = Walk(list, p, false, 0);
    if (!s.found) return;
    Apply(s, out);
    d = s.d;
    pos1 = s.pos1;
    pos2 = s.pos2;
    pos3 = s.pos3;
}

void g_FixPointAtPolyline(TPList& list, const CTPoint& p, CTPoint& out) {
    Snap s = Walk(list, p, false, 0);
    if (s.found) Apply(s, out);
}

void g_FixPointAtPolyline(TPList& list, const CTPoint& p, CTPoint& out, double& d) {
    Snap s = Walk(list, p, false, 0);
    if (!s.found) return;
    Apply(s, out);
    d = s.d;
}

double g_GetPointToPolylineOfDis(TPList& list, CTPoint p, CTPoint& nearest) {
    // An empty list has no distance; report the library's "far" value.
    double d = kFar;
    // Relies on d staying at its preset value when the list is empty.
    g_FixPointAtPolyline(list, p, nearest, d);
    return d;
}

// Compares every segment of a with every segment of b, so the cost grows with the product of their
// sizes. Lists without a segment return kFar and leave pa and pb alone; otherwise just their
// coordinates are set.
double g_GetTwoPolylineOfMinDis(TPList& a, TPList& b, CTPoint& pa, CTPoint& pb) {
    double best = kFar;
    if (a.GetCount() < 2 || b.GetCount() < 2) return best;
    POSITION ia = a.GetHeadPosition();
    const CTPoint* a1 = &a.GetNext(ia);
    while (ia) {
        const CTPoint& a2 = a.GetNext(ia);
        POSITION ib = b.GetHeadPosition();
        const CTPoint* b1 = &b.GetNext(ib);
        while (ib) {
            const CTPoint& b2 = b.GetNext(ib);
            CPoint qa, qb;
            double d = g_GetNearestPtOfTwoLine(*a1, a2, *b1, b2, qa, qb);
            // With <= the last of several equally near pairs supplies pa and pb.
            if (d <= best) {
                best = d;
                pa.x = qa.x;
                pa.y = qa.y;
                pb.x = qb.x;
                pb.y = qb.y;
            }
            b1 = &b2;
        }
        a1 = &a2;
    }
    return best;
}

// Calls f(s1, s2) for each segment of the list until it returns true.
template <class F>
static bool ForEachSegment(TPList& list, F f) {
    // A list of one point has no segments, so f is not called and the result is false. f must not
    // alter the list, since pos and s1 refer to its nodes.
    POSITION pos = list.GetHeadPosition();
    if (!pos) return false;
    const CTPoint* s1 = &list.GetNext(pos);
    while (pos) {
        const CTPoint& s2 = list.GetNext(pos);
        if (f(*s1, s2)) return true;
        s1 = &s2;
    }
    return false;
}

static bool SegmentsCross(const CTPoint& a1, const CTPoint& a2, const CTPoint& b1, const CTPoint& b2, CTPoint& x) {
    return g_GetCrossPtOfTwoLine(a1, a2, b1, b2, x) != 0;
}

// A one-point list counts as meeting the other list, and its point is reported without a position
// test. out is cleared first, so it must not be a or b.
int g_IntOfTwoPolyline(TPList& a, TPList& b, TPList& out) {
    out.RemoveAll();
    if (a.GetCount() == 1) {
        out.AddTail(a.GetHead());
        return 1;
    }
    if (b.GetCount() == 1) {
        out.AddTail(b.GetHead());
        return 1;
    }
    int n = 0;
    ForEachSegment(a, [&](const CTPoint& a1, const CTPoint& a2) {
        ForEachSegment(b, [&](const CTPoint& b1, const CTPoint& b2) {
            CTPoint x;
            if (SegmentsCross(a1, a2, b1, b2, x)) {
                out.AddTail(x);
                ++n;
            }
            return false;
        });
        return false;
    });
    return n;
}

// Counts the segments of a that meet b, not the crossings, because the inner walk stops at its
// first hit. One segment cutting both arms of a U gives 1 here and 2 in the form that collects
// points.
int g_IntOfTwoPolyline(TPList& a, TPList& b) {
    if (a.GetCount() == 1 || b.GetCount() == 1) return 1;
    if (a.IsEmpty() || b.IsEmpty()) return 0;
    int n = 0;
    ForEachSegment(a, [&](const CTPoint& a1, const CTPoint& a2) {
        CTPoint x;
        if (ForEachSegment(b, [&](const CTPoint& b1, const CTPoint& b2) { return SegmentsCross(a1, a2, b1, b2, x); }))
            ++n;
        return false;
    });
    return n;
}

// Stops at the first crossing found. A one-point list gives 0 here, unlike in g_IntOfTwoPolyline.
int g_IsTwoPolylineOfInt(TPList& a, TPList& b) {
    if (a.GetCount() < 2 || b.GetCount() < 2) return 0;
    return ForEachSegment(a, [&](const CTPoint& a1, const CTPoint& a2) {
               CTPoint x;
               return ForEachSegment(
                   b, [&](const CTPoint& b1, const CTPoint& b2) { return SegmentsCross(a1, a2, b1, b2, x); });
           })
               ? 1
               : 0;
}

int g_IntLineOfPolyline(CTPoint a, CTPoint b, TPList& poly, CTPoint& first) {
    int count = 0;
    ForEachSegment(poly, [&](const CTPoint& s1, const CTPoint& s2) {
        CTPoint x;
        if (!SegmentsCross(a, b, s1, s2, x)) return false;
        if (count == 0) {
            first = CTPoint(x.x, x.y);
            // While count is 1, a repeat of first is skipped: a line through the vertex joining
            // two segments and then through one more edge gives 2, not 3.
            count = 1;
        } else if (!(count == 1 && x.x == first.x && x.y == first.y)) {
            // A crossing through a shared vertex is found on both of its segments.
            ++count;
        }
        return false;
    });
    return count;
}

// Appends to out without clearing it, so hits of several lines can be gathered in one list. A
// crossing at a shared vertex can be added once for each of its segments.
int g_IntLineOfPolyline(CTPoint a, CTPoint b, TPList& poly, TPList& out) {
    int n = 0;
    ForEachSegment(poly, [&](const CTPoint& s1, const CTPoint& s2) {
        CTPoint x;
        if (SegmentsCross(a, b, s1, s2, x)) {
            out.AddTail(x);
            ++n;
        }
        return false;
    });
    return n;
}

// Returns the first hit in list order, which need not be the one nearest to a.
int g_IntLineOfPolyline2(CTPoint a, CTPoint b, TPList& poly, CTPoint& out) {
    return ForEachSegment(poly,
                          [&](const CTPoint& s1, const CTPoint& s2) {
                              CTPoint x;
                              if (g_GetCrossPtOfTwoLine2(a, b, s1, s2, x) != QUORITH_LINES_CROSS) return false;
                              CPoint n;
                              // The crossing is kept just when it lies on the segment s1-s2
                              // itself; nothing here checks that it lies between a and b.
                              if (!(NearestOnSegment(x, s1, s2, n) < 1e-15)) return false;
                              out = CTPoint(x.x, x.y);
                              return true;
                          })
               ? 1
               : 0;
}

// Even-odd test that counts the edges to the right of p. On the square from 0 to 10, (5,5) and
// (0,5) pass one such edge and are inside, while (10,5) passes none and is outside.
int g_IsPointInPolygon(int n, float* xs, float* ys, CPoint p) {
    if (n <= 0 || !xs || !ys) return 0;
    const float x = (float)p.x, y = (float)p.y;
    int inside = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // True just when the edge ends lie on different sides of y, so ys[j] - ys[i] below cannot
        // be zero. An end exactly at y counts as one side, so a shared vertex is not counted twice
        // by a line passing through it.
        if ((y < ys[i]) != (y < ys[j])) {
            float xc = (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i];
            if (x < xc) inside = !inside;
        }
    }
    return inside;
}

// The even-odd walk straight over a list, in the same float arithmetic as the array form.
template <class L>
static int PointInList(L& list, CPoint p) {
    POSITION pos = list.GetHeadPosition();
    if (!pos) return 0;
    const float x = (float)p.x, y = (float)p.y;
    const auto& tail = list.GetTail();
    // Starting from the tail supplies the closing edge. A list that repeats its first point adds a
    // zero-length edge, which never toggles inside.
    float xj = (float)tail.x, yj = (float)tail.y;
    int inside = 0;
    while (pos) {
        const auto& q = list.GetNext(pos);
        const float xi = (float)q.x, yi = (float)q.y;
        if ((y < yi) != (y < yj)) {
            float xc = (xj - xi) * (y - yi) / (yj - yi) + xi;
            if (x < xc) inside = !inside;
        }
        xj = xi;
        yj = yi;
    }
    return inside;
}

int g_IsPointInPolygon(TPList& list, CPoint p) { return PointInList(list, p); }
int g_IsPointInPolygon(CList<CPoint, CPoint>& list, CPoint p) { return PointInList(list, p); }

// Every point of inner has to be inside outer and no segments may cross. An empty inner gives 0,
// because last is never set.
int g_IsPolylineInPolyline(TPList& inner, TPList& outer, int checkRect) {
    if (checkRect) {
        CRect ri = g_GetListBoundRect(inner), ro = g_GetListBoundRect(outer);
        if (!g_IsRectInRect(&ri, &ro)) return 0;
    }
    int last = 0;
    for (POSITION pos = inner.GetHeadPosition(); pos;) {
        last = PointInList(outer, inner.GetNext(pos).ToCPoint());
        if (!last) return 0;
    }
    // Needed for a concave outer: a segment can have both ends inside and still pass across a
    // notch.
    if (g_IsTwoPolylineOfInt(inner, outer)) return 0;
    return last;
}

// Shared borders count as meeting: spans 0..10 and 10..20 give 1. A rectangle is empty just when
// neither side is positive, so one with width but no height is still compared.
int g_IsRectIntersect(CRect* a, CRect* b, int whenEmpty) {
    auto empty = [](const CRect* r) { return r->right - r->left <= 0 && r->bottom - r->top <= 0; };
    if (empty(a) || empty(b)) return whenEmpty;
    if (b->bottom < a->top || a->bottom < b->top || b->right < a->left || a->right < b->left) return 0;
    return 1;
}

// Tests the square of half-side r around p, not a circle. For the rectangle 0,0,10,10 with p =
// (14,14) and r = 5 it gives 1, although the corner is about 5.7 away. The 64-bit sums keep p plus
// or minus r from overflowing.
int g_IsRectIntersect(CRect* a, CPoint p, int r, int whenEmpty) {
    if (a->right - a->left <= 0 && a->bottom - a->top <= 0) return whenEmpty;
    if ((int64_t)p.y + r < a->top || a->bottom < (int64_t)p.y - r || (int64_t)p.x + r < a->left ||
        a->right < (int64_t)p.x - r)
        return 0;
    return 1;
}

// PtInRect leaves out the right and bottom borders, so a rectangle whose right or bottom edge
// coincides with that of outer is not inside it, nor is a rectangle inside itself.
int g_IsRectInRect(CRect* inner, CRect* outer) {
    return (outer->PtInRect(inner->TopLeft()) && outer->PtInRect(inner->BottomRight())) ? 1 : 0;
}

void g_UnionTwoRect(CRect* a, CRect* b) {
    auto zero = [](const CRect* r) { return r->left == 0 && r->top == 0 && r->right == 0 && r->bottom == 0; };
    // An all-zero rectangle stands for "nothing yet", so a union built up from a zeroed one does
    // not take in the origin. A zero-size rectangle elsewhere still counts as a place to cover.
    if (zero(a)) {
        *a = *b;
        return;
    }
    if (zero(b)) return;
    *a = CRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom));
}

// Has no special case for a zeroed r, so r should start from a real point or the origin stays
// included.
void g_RectPtBound(CRect& r, tagPOINT p) {
    if (p.x < r.left) r.left = p.x;
    if (p.x > r.right) r.right = p.x;
    if (p.y < r.top) r.top = p.y;
    if (p.y > r.bottom) r.bottom = p.y;
}

CRect g_RectOfPoint(CPoint p, int r) { return CRect(p.x - r, p.y - r, p.x + r, p.y + r); }

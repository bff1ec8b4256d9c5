// Point-list operations in place.
#include "quorith/pointlists.h"
#include "geometry_internal.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"

#include <cmath>
#include <vector>

namespace {

using quorith_internal::Rnd;
using quorith_internal::ToVec;
using quorith_internal::Assign;
using quorith_internal::PtList;
using quorith_internal::Vec;

// Plain reversal that treats corners and controls alike, unlike g_ReverselistPoint. The nodes are
// rebuilt, so a POSITION taken before the call is no longer valid.
void Reverse(PtList& l) {
    Vec v = ToVec(l);
    l.RemoveAll();
    for (auto it = v.rbegin(); it != v.rend(); ++it) l.AddTail(*it);
}

inline double Dist(const CTPoint& a, const CTPoint& b) {
    return std::hypot((double)a.x - b.x, (double)a.y - b.y);
}

inline bool Within10(const CTPoint& p, const CTPoint& a, const CTPoint& b) {
    return g_IsPtOnLine2(p.x, p.y, a.x, a.y, b.x, b.y, 10.0) != 0;
}

// A cubic S, C1, C2, E whose controls hug the chord (or whose ends hug the control line) is straight.
bool NearlyStraight(const CTPoint& S, const CTPoint& C1, const CTPoint& C2, const CTPoint& E) {
    // The type of C1 is not tested here, because g_ProcessCtrlPoint has already found it to be a
    // control.
    if (S.nType != TPOINT_CORNER || C2.nType != TPOINT_CONTROL || E.nType != TPOINT_CORNER) return false;
    return (Within10(C1, S, E) && Within10(C2, S, E)) || (Within10(S, C1, C2) && Within10(E, C1, C2));
}

// Cuts d off the start; every point leaving pts goes to cut when one is given.
void SubHead(PtList& pts, double d, PtList* cut) {
    if (pts.IsEmpty()) return;
    // A d above the full length empties pts; a d equal to it goes through the loop, which leaves
    // the last point.
    if (d > g_GetPolylineLength(pts)) {
        if (cut) cut->AddTail(&pts);
        pts.RemoveAll();
        return;
    }
    if (cut) cut->RemoveAll();
    double rem = d;
    for (;;) {
        POSITION headPos = pts.GetHeadPosition();
        POSITION nPos = headPos;
        CTPoint P = pts.GetNext(nPos);
        if (cut) cut->AddTail(P);
        if (!nPos) return;  // the last point stays
        CTPoint N = pts.GetAt(nPos);
        const double len = Dist(P, N);
        // With (0,0), (10,0), (20,0) and d = 14, the first segment brings rem to 4 and loses its
        // head. The second is longer than 4, so X lands at (14,0), 6 back from N. pts ends as
        // (14,0), (20,0) and cut as (0,0), (10,0), (14,0).
        if (len > rem) {
            pts.RemoveHead();
            CTPoint X(P.x, P.y);
            g_GetLineInnerPoint(N, P, X, len - rem);
            X.bSelect = X.nType = 0;
            pts.AddHead(X);
            if (cut) cut->AddTail(X);
            return;
        }
        rem -= len;
        pts.RemoveHead();
    }
}

}  // namespace

// Shoelace sum that starts from the tail, so the closing edge is included. (0,0), (10,0), (10,10),
// (0,10) gives sum = -200 and area = 100, hence 0: clockwise on a screen with y down. One or two
// points, or no area, also give 0.
int g_GetDirectionOfPolygon(PtList& list) {
    const INT_PTR n = list.GetCount();
    if (n == 0) return 1;
    if (n <= 2) return 0;
    double sum = 0;
    const CTPoint* prev = &list.GetTail();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CTPoint& cur = list.GetNext(pos);
        sum += ((double)prev->y - cur.y) * ((double)cur.x + prev->x);
        prev = &cur;
    }
    const double area = -0.5 * sum;
    return area < 0 ? 1 : 0;
}

void g_CounterClockWiseOflist(PtList& list) {
    if (g_GetDirectionOfPolygon(list) == 0) Reverse(list);
}

void g_ClockWiseOflist(PtList& list) {
    if (g_GetDirectionOfPolygon(list) == 1) Reverse(list);
}

void g_ReverselistPoint(PtList& list) {
    if (list.IsEmpty()) return;
    Vec v = ToVec(list);
    Vec r(v.rbegin(), v.rend());
    // A list that ended with the controls of its closing cubic must start on the curve.
    if (r.front().nType == TPOINT_CONTROL) {
        // S, C1, C2, E, C3, C4 reverses to C4, C3, E, C2, C1, S; moving S to the front gives S,
        // C4, C3, E, C2, C1, the same closed curve run backwards.
        CTPoint first = r.back();
        r.pop_back();
        r.insert(r.begin(), first);
    }
    Assign(list, r);
}

void g_AveDivLine(CTPoint a, CTPoint b, int n, PtList& out) {
    out.RemoveAll();
    out.AddTail(a);
    // Each point is computed from a, so rounding does not build up. With n of 1 or less the loop
    // is skipped and out holds just a and b.
    for (int k = 1; k < n; ++k) {
        CTPoint p(Rnd(a.x + k * ((double)b.x - a.x) / n), Rnd(a.y + k * ((double)b.y - a.y) / n), a.nType,
                  a.bSelect);
        out.AddTail(p);
    }
    out.AddTail(b);
}

void g_ProcessCtrlPoint(PtList& ctrl, int closed) {
    if (ctrl.GetCount() <= 3) return;
    Vec v = ToVec(ctrl);

    // Straightening pass.
    size_t i = 0;
    while (i < v.size()) {
        if (v[i].nType != TPOINT_CONTROL || i == 0 || i + 1 >= v.size()) {
            ++i;
            continue;
        }
        const CTPoint S = v[i - 1], C1 = v[i], C2 = v[i + 1];
        if (i + 2 < v.size()) {
            if (NearlyStraight(S, C1, C2, v[i + 2])) {
                v.erase(v.begin() + (std::ptrdiff_t)i, v.begin() + (std::ptrdiff_t)i + 2);
                continue;  // at E
            }
        } else if (NearlyStraight(S, C1, C2, v[0])) {
            v.erase(v.begin() + (std::ptrdiff_t)i, v.begin() + (std::ptrdiff_t)i + 2);
            break;
        }
        // At C2 the point before it is a control, so NearlyStraight rejects it and the scan moves
        // on to E.
        ++i;  // on to C2
    }

    // Merging pass: a run of close corners shrinks to its last point.
    i = 0;
    // Distance is measured between neighbours, so corners at x = 0, 40, 80, 120 collapse to the
    // one at 120 although the run is longer than 50.
    while (i + 1 < v.size()) {
        if (v[i].nType == TPOINT_CORNER && v[i + 1].nType == TPOINT_CORNER && Dist(v[i], v[i + 1]) < 50)
            v.erase(v.begin() + (std::ptrdiff_t)i);
        else
            ++i;
    }
    if (closed && v.size() >= 2 && v.back().nType == TPOINT_CORNER && v.front().nType == TPOINT_CORNER &&
        Dist(v.back(), v.front()) < 50)
        v.pop_back();

    // If two points or fewer remain, ctrl keeps its original contents.
    if (v.size() > 2) Assign(ctrl, v);
}

void g_SubHeadDisOflistPoint(PtList& pts, double d) { SubHead(pts, d, nullptr); }

void g_SubHeadDisOflistPoint2(PtList& pts, double d, PtList& cut) { SubHead(pts, d, &cut); }

void g_SubTailDisOflistPoint(PtList& pts, double d) {
    if (pts.IsEmpty()) return;
    g_ReverselistPoint(pts);
    g_SubHeadDisOflistPoint(pts, d);
    if (!pts.IsEmpty()) g_ReverselistPoint(pts);
}

void g_SubTailDisOflistPoint2(PtList& pts, double d, PtList& cut) {
    if (pts.IsEmpty()) return;
    // SubHead appends to cut when d exceeds the length, so cut has to start out empty.
    cut.RemoveAll();
    g_ReverselistPoint(pts);
    g_SubHeadDisOflistPoint2(pts, d, cut);
    if (!pts.IsEmpty()) {
        g_ReverselistPoint(pts);
        // Turns cut back to the original direction as well: (0,0), (10,0), (20,0) with d = 4
        // leaves pts ending at (16,0) and cut as (16,0), (20,0).
        g_ReverselistPoint(cut);
    }
}

// Cubic Bezier control lists: building, regenerating and flattening.
#include "quorith/bezier.h"
#include "geometry_internal.h"
#include "quorith/arcbezier.h"
#include "quorith/flatten.h"
#include "quorith/lines.h"

#include <cmath>
#include <vector>

namespace {

using quorith_internal::Rnd;
using quorith_internal::ToVec;
using quorith_internal::Assign;
using quorith_internal::PtList;
using quorith_internal::Vec;

void Append(Vec& out, const Vec& v, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    for (size_t i = from; i < to; ++i) out.push_back(v[i]);
}

// An empty list is accepted because the first piece has no shared node to give up.
void DropLast(Vec& out) {
    if (!out.empty()) out.pop_back();
}

inline double Dist(const CTPoint& a, const CTPoint& b) {
    return std::hypot((double)a.x - b.x, (double)a.y - b.y);
}

inline bool IsCtrl(const CTPoint& p) { return p.nType == TPOINT_CONTROL; }

// The four controls along the arc through a, b, c (selection bytes 0).
void ArcControls(const CTPoint& a, const CTPoint& b, const CTPoint& c, CTPoint out[4]) {
    CTPoint in[3] = {a, b, c};
    for (int i = 0; i < 4; ++i) out[i] = CTPoint();
    // The first two controls belong to the cubic from a to b, the last two to the one from b to c.
    g_ArcToTBeziers(in, out);
}

// A control at distance d from a towards b.
CTPoint ControlAt(const CTPoint& a, const CTPoint& b, double d) {
    CTPoint from = a;
    CTPoint p = g_GetPointAt2(from, b, d);
    p.nType = TPOINT_CONTROL;
    p.bSelect = 0;
    return p;
}

// Smooth chain of cubics through all points; every inner segment gets equal arms at both ends.
Vec Chain(const Vec& P) {
    // n nodes give 3n - 2 entries, two controls between neighbours: 4 nodes give 10. One or two
    // points come back as they are, without controls.
    const size_t n = P.size();
    if (n <= 2) return P;
    Vec out;
    out.reserve(3 * n);
    for (size_t k = 1; k + 1 < n; ++k) {
        CTPoint c4[4];
        ArcControls(P[k - 1], P[k], P[k + 1], c4);
        if (k == 1) {
            out.push_back(P[0]);
            out.push_back(c4[0]);
            out.push_back(c4[1]);
            out.push_back(P[1]);
            out.push_back(c4[2]);
        } else {
            // The arm leaving P[k-1] sets the arm arriving at P[k].
            CTPoint b = ControlAt(P[k], c4[1], Dist(P[k - 1], out.back()));
            // out.back() was still the control leaving P[k-1] when b was computed. c4[1] supplies
            // just the direction; its own distance is dropped.
            out.push_back(b);
            out.push_back(P[k]);
            out.push_back(c4[2]);
        }
        if (k == n - 2) {
            out.push_back(c4[3]);
            out.push_back(P[n - 1]);
        }
    }
    return out;
}

// Straight or arc-following segment A -> B at the open end, the node before A giving the circle.
void OpenEndSegment(Vec& O, const Vec& N, int i, const CTPoint& A, const CTPoint& B) {
    DropLast(O);
    if (i > 0) {
        CTPoint c4[4];
        // The circle through the node before A, A and B shapes the segment, and just its second
        // half is used. With i = 0 there is no such node and the segment stays straight.
        ArcControls(N[i - 1], A, B, c4);
        O.push_back(A);
        O.push_back(c4[2]);
        O.push_back(c4[3]);
        O.push_back(B);
    } else {
        O.push_back(A);
        O.push_back(B);
    }
}

}  // namespace

void g_GetTBezierList(PtList& pts, PtList& out) {
    Vec v = Chain(ToVec(pts));
    Assign(out, v);
}

// O ends with the node where the next piece begins; each piece drops that node and writes it
// again. A segment arriving at a smooth node opens a run up to the next corner, other segments
// become lines. A closing cubic is stored without its end node, because a closed list wraps round
// to the first entry.
void g_GetTBCtrlPointList(PtList& nodes, PtList& out, int closed) {
    const Vec N = ToVec(nodes);
    const int n = (int)N.size();
    if (n <= 2) {
        Assign(out, N);
        return;
    }
    Vec O;
    O.reserve((size_t)n * 3);
    int i = 0;
    bool closing = false;
    while (i < n - 1) {
        const CTPoint A = N[i];
        ++i;
        const CTPoint B = N[i];
        if (B.nType == TPOINT_SMOOTH) {
            Vec run{A, B};
            while (i < n - 1) {
                ++i;
                run.push_back(N[i]);
                // The corner is the run's last node and also starts the next piece.
                if (N[i].nType == TPOINT_CORNER) break;
            }
            Vec ch = Chain(run);
            DropLast(O);
            Append(O, ch);
            if (i == n - 1 && closed) {
                closing = true;
                break;
            }
        } else {
            DropLast(O);
            O.push_back(A);
            O.push_back(B);
        }
    }

    if (closing && N[n - 1].nType == TPOINT_SMOOTH) {
        const CTPoint L = N[n - 1], K = N[n - 2], F = N[0];
        if (K.nType == TPOINT_CORNER) {
            // Seven entries: K, two controls, L, two controls, F. O already ends with K and L, so
            // L is dropped and entries 1 to 5 are added, without K and F.
            Vec ch = Chain({K, L, F});
            DropLast(O);
            Append(O, ch, 1, ch.size() - 1);
        } else if (K.nType == TPOINT_SMOOTH && O.size() >= 2) {
            const CTPoint T = O.back(), P = O[O.size() - 2];
            const bool pCtrl = IsCtrl(P);
            // The arm arriving at L was made without regard to F. It gives way to one along the
            // circle through K, L and F, at its old length.
            if (pCtrl) O.resize(O.size() - 2);
            CTPoint c4[4];
            ArcControls(K, L, F, c4);
            if (pCtrl) {
                O.push_back(ControlAt(L, c4[1], Dist(P, T)));
                O.push_back(L);
            }
            O.push_back(c4[2]);
            O.push_back(c4[3]);
        }
        // The first node becomes smooth across the closing cubic; its outgoing arm keeps its length.
        if (F.nType == TPOINT_SMOOTH && O.size() >= 3 && IsCtrl(O[1]) && IsCtrl(O.back())) {
            CTPoint& S = O[1];
            const CTPoint& last = O.back();
            const double dl = Dist(last, F);
            // A control on top of F gives no direction and would divide by zero.
            if (dl > 0) {
                // Measured before S moves. With F at (0, 0), the last control at (-30, 0) and an
                // arm of 20, S goes to (20, 0).
                const double len = Dist(F, S);
                S.x = Rnd(F.x + ((double)F.x - last.x) * len / dl);
                S.y = Rnd(F.y + ((double)F.y - last.y) * len / dl);
                S.nType = TPOINT_CONTROL;
                if (K.nType == TPOINT_SMOOTH) S.bSelect = 0;
            }
        }
    }

    // A smooth node keeps its kind only with controls on both sides.
    const size_t m = O.size();
    if (m > 1) {
        for (size_t k = 0; k < m; ++k) {
            if (O[k].nType != TPOINT_SMOOTH) continue;
            bool keep;
            // In a closed list the neighbours wrap round; in an open one the two ends keep their
            // kind untested.
            if (k == 0) keep = closed ? IsCtrl(O[1]) && IsCtrl(O[m - 1]) : true;
            else if (k == m - 1) keep = closed ? IsCtrl(O[m - 2]) && IsCtrl(O[0]) : true;
            else keep = IsCtrl(O[k - 1]) && IsCtrl(O[k + 1]);
            if (!keep) O[k].nType = TPOINT_CORNER;
        }
    }
    Assign(out, O);
}

// Rebuilds the control list from the nodes. With more than two nodes it also changes the caller's
// list, which keeps its TPOINT_CURVE marks, while out gets corners in their place.
void g_ReGetTBCtrlPointList(PtList& nodes, PtList& out, int closed) {
    Vec N = ToVec(nodes);
    const int n = (int)N.size();
    if (n <= 2) {
        Assign(out, N);
        return;
    }
    // Mark the kinds in the caller's list: open ends are corners, a corner that starts a curve is
    // a curve start (kind 1).
    if (!closed) {
        N[0].nType = TPOINT_CORNER;
        N[n - 1].nType = TPOINT_CORNER;
    }
    const BYTE firstKind = N[0].nType;
    for (int k = 0; k < n; ++k) {
        // -1 matches no kind, so the last node of an open list cannot become a curve start.
        // Corner, smooth, corner, corner turns into curve, smooth, corner, corner.
        int succ = k + 1 < n ? N[k + 1].nType : (closed ? firstKind : -1);
        if (N[k].nType == TPOINT_CORNER && succ == TPOINT_SMOOTH) N[k].nType = TPOINT_CURVE;
    }
    {
        int k = 0;
        for (POSITION pos = nodes.GetHeadPosition(); pos; ++k) nodes.GetNext(pos).nType = N[k].nType;
    }

    Vec O;
    O.reserve((size_t)n * 3);
    bool closingStep = false;
    int i = 0;
    while (i < n - 1) {
        const CTPoint A = N[i];
        int j = i + 1;
        const CTPoint B = N[j];
        if (A.nType == TPOINT_CORNER) {
            DropLast(O);
            O.push_back(A);
            O.push_back(B);
            if (j == n - 1 && closed) {
                if (B.nType == TPOINT_CURVE || B.nType == TPOINT_SMOOTH) {
                    CTPoint c4[4];
                    ArcControls(A, B, N[0], c4);
                    O.push_back(c4[2]);
                    O.push_back(c4[3]);
                }
                break;  // the closing cubic is already in place
            }
            i = j;
            continue;
        }
        if (A.nType != TPOINT_CURVE && A.nType != TPOINT_SMOOTH) {
            i = j;
            continue;
        }
        if (B.nType == TPOINT_CORNER) {
            if (j < n - 1) {
                // C lends the third point for the circle. Cutting the last three of the seven
                // entries leaves A, two controls and B; C then adds the straight line after B, and
                // ++j passes over that segment.
                const CTPoint C = N[j + 1];
                Vec ch = Chain({A, B, C});
                ch.resize(ch.size() - 3);
                DropLast(O);
                Append(O, ch);
                O.push_back(C);
                ++j;
            } else if (closed) {
                // The first node serves as the third point and is cut off again with the two
                // controls before it.
                Vec ch = Chain({A, B, N[0]});
                ch.resize(ch.size() - 3);
                DropLast(O);
                Append(O, ch);
            } else {
                OpenEndSegment(O, N, i, A, B);
            }
        } else {
            Vec run{A, B};
            bool appended = false;
            while (j < n - 1) {
                ++j;
                run.push_back(N[j]);
                appended = true;
                // A corner or a curve start ends the run. When B itself is a curve start, one node
                // past it is enough to shape the circle.
                if (N[j].nType == TPOINT_CORNER || N[j].nType == TPOINT_CURVE || B.nType == TPOINT_CURVE) break;
            }
            if (!appended) {
                if (!closed) {
                    OpenEndSegment(O, N, i, A, B);
                } else {
                    run.push_back(N[0]);
                    Vec ch = Chain(run);
                    ch.resize(ch.size() - 3);
                    DropLast(O);
                    Append(O, ch);
                }
            } else {
                Vec ch = Chain(run);
                if (B.nType == TPOINT_CURVE) {
                    // B starts a curve of its own: the walk computes the segment after it again.
                    --j;
                    // A, B and the node past B give seven entries; dropping three leaves the cubic
                    // from A to B.
                    if (ch.size() > 3) ch.resize(ch.size() - 3);
                }
                DropLast(O);
                Append(O, ch);
            }
        }
        if (j == n - 1 && closed) {
            closingStep = true;
            break;
        }
        i = j;
    }

    if (closingStep) {
        const CTPoint L = N[n - 1], K = N[n - 2];
        // A corner at the end gets no closing cubic.
        if ((L.nType == TPOINT_CURVE || L.nType == TPOINT_SMOOTH) && O.size() >= 2) {
            const CTPoint T = O.back(), P = O[O.size() - 2];
            const double d = Dist(P, T);
            const bool pCtrl = IsCtrl(P);
            if (IsCtrl(T)) O.resize(O.size() - 2);
            if (pCtrl) O.resize(O.size() >= 2 ? O.size() - 2 : 0);
            CTPoint c4[4];
            ArcControls(K, L, N[0], c4);
            if (pCtrl) {
                // The arm arriving at L keeps its length d but takes its direction from the circle
                // through K, L and the first node.
                O.push_back(ControlAt(L, c4[1], d));
                O.push_back(L);
            }
            O.push_back(c4[2]);
            O.push_back(c4[3]);
        }
    }

    if (closed) {
        if (O.empty()) AfxThrowInvalidArgException();  // no node of a usable kind
        const CTPoint T = O.back();
        if (IsCtrl(T) && O[0].nType == TPOINT_SMOOTH && O.size() >= 2 && IsCtrl(O[1])) {
            const CTPoint F = O[0];
            // Puts the first arm on the ray from the closing control through F, beyond F at its
            // old length: with 30 to F and an arm of 20 it lies 50 from T.
            O[1] = ControlAt(T, F, Dist(T, F) + Dist(F, O[1]));
        }
    }
    for (CTPoint& p : O)
        if (p.nType == TPOINT_CURVE) p.nType = TPOINT_CORNER;
    Assign(out, O);
}

// Slides along the list: a node followed by another node gives a vertex, one followed by two
// controls a flattened cubic. out is cleared before ctrl is read, so they must be different lists.
void g_TBCurveToLine(PtList& ctrl, PtList& out, int closed) {
    out.RemoveAll();
    // Up to three entries are copied as they stand, controls included.
    if (ctrl.GetCount() <= 3) {
        out.AddTail(&ctrl);
        return;
    }
    auto appendUnlessRepeat = [&](const CTPoint& p) {
        if (out.IsEmpty() || out.GetTail().x != p.x || out.GetTail().y != p.y) out.AddTail(p);
    };
    auto flatten = [&](const CTPoint& p0, const CTPoint& p1, const CTPoint& p2, const CTPoint& p3) {
        // The cubic starts where out ends: its own first point takes that place.
        if (!out.IsEmpty() && out.GetTail().x == p0.x && out.GetTail().y == p0.y) out.RemoveTail();
        g_TBezierToLine(out, p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    };
    POSITION pos = ctrl.GetHeadPosition();
    while (pos) {
        POSITION qPos = pos;
        const CTPoint& P = ctrl.GetNext(qPos);
        if (!qPos) {
            appendUnlessRepeat(P);
            break;
        }
        POSITION rPos = qPos;
        const CTPoint& Q = ctrl.GetNext(rPos);
        if (!IsCtrl(Q)) {
            appendUnlessRepeat(P);
            pos = qPos;
            continue;
        }
        if (!rPos) {
            CTPoint a = P, b = Q;
            a.nType = b.nType = TPOINT_CORNER;
            out.AddTail(a);
            out.AddTail(b);
            break;
        }
        POSITION sPos = rPos;
        const CTPoint& R = ctrl.GetNext(sPos);
        if (sPos) {
            // The end node is not used up: pos moves onto it, and it becomes P of the next step.
            flatten(P, Q, R, ctrl.GetAt(sPos));
            pos = sPos;
        } else if (closed) {
            // Two controls at the end of a closed list lead back to the first node.
            flatten(P, Q, R, ctrl.GetHead());
            break;
        } else {
            pos = qPos;
        }
    }
    // A closed outline is returned without a repeat of its first point at the end.
    if (closed && out.GetCount() > 1 && out.GetHead().x == out.GetTail().x && out.GetHead().y == out.GetTail().y)
        out.RemoveTail();
}

void g_TBCurveToSimilarLine(PtList& ctrl, PtList& out, int closed) {
    out.RemoveAll();
    if (ctrl.IsEmpty()) return;
    for (POSITION pos = ctrl.GetHeadPosition(); pos;) {
        CTPoint p = ctrl.GetNext(pos);
        if (p.nType == TPOINT_CORNER || p.nType == TPOINT_SMOOTH) {
            p.nType = TPOINT_CORNER;
            out.AddTail(p);
        }
    }
    // Unlike g_TBCurveToLine, a closed outline here ends with a copy of its first node.
    if (closed) out.AddTail(CTPoint(out.GetHead()));  // raises on an outline without nodes
}

// Edits the list in place, removing a corner that lies on the line between two neighbouring
// corners within a tolerance of 10. A node next to a control stays, since both neighbours have to
// be corners.
void g_RemoveTrivialPoint(PtList& pts, int closed) {
    const POSITION head = pts.GetHeadPosition();
    if (!head) return;
    POSITION cur = head;
    pts.GetNext(cur);  // the first entry is never tested
    while (cur) {
        POSITION nextPos = cur, prevPos = cur;
        pts.GetNext(nextPos);
        pts.GetPrev(prevPos);
        const bool isLast = nextPos == nullptr;
        if (isLast && !closed) break;
        // The last point of a closed list is tested against the first.
        const POSITION bPos = isLast ? pts.GetHeadPosition() : nextPos;
        const CTPoint& P = pts.GetAt(cur);
        const CTPoint& A = pts.GetAt(prevPos);
        const CTPoint& B = pts.GetAt(bPos);
        if (P.nType == TPOINT_CORNER && A.nType == TPOINT_CORNER && B.nType == TPOINT_CORNER &&
            g_IsPtOnLine2(P.x, P.y, A.x, A.y, B.x, B.y, 10.0)) {
            pts.RemoveAt(cur);
            if (isLast) break;
            // Test the predecessor again against its new neighbour.
            cur = prevPos == pts.GetHeadPosition() ? nextPos : prevPos;
            continue;
        }
        if (isLast) break;
        cur = nextPos;
    }
}

// Counts as closed with at least three entries and the first equal to the last. The repeated last
// entry is then removed, so a second call tests the shortened list.
int g_IsCurvelistClose(PtList& pts) {
    if (pts.GetCount() < 3 || !(pts.GetHead() == pts.GetTail())) return 0;
    pts.RemoveTail();
    return 1;
}

// The corner pass of column fills: sharp corners of the two side lines become mitre, cap or
// overlap joints, and the side lines are cut into pieces at the markers that the builders leave.
#include <cmath>
#include <memory>
#include <vector>

#include "common/fillgeom.h"
#include "region_piece.h"

namespace tessaro {

namespace {

// Splits the two side lines of a column at sharp corners in two stages that share one channel, the
// flag in each point's bSelect. The marking stage picks a joint for each corner pair from its two
// angles, and a builder inserts crossing points and flags into both lists. The cutting stage then
// walks the two lists in step, reads those flags and copies the stretches between them into pieces
// appended to the region list. Marking has to finish before cutting starts, and it changes the
// side lists in place. The mitre builder also serves a separate pass for zigzag pairs, which marks
// without cutting.
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-6;

// Values of bSelect. kCorner marks a point that pairs with one on the other side but does not end
// a piece. kCut ends a piece, kApex is the outer corner of a cap between two kCut points, and
// kOverlapCut ends a piece in the overlap cutter, which looks for no other flag.
enum : BYTE { kCorner = 4, kCut = 5, kApex = 6, kOverlapCut = 7 };

double Len(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

POSITION NextOf(const CList<dPOINT>& list, POSITION pos) {
    list.GetNext(pos);
    return pos;
}
POSITION PrevOf(const CList<dPOINT>& list, POSITION pos) {
    list.GetPrev(pos);
    return pos;
}

// Neighbours of a corner; at the closing corner (the tail of a closed side) the successor is the
// second point.
void Neighbours(const CList<dPOINT>& list, POSITION at, bool closing, POSITION& prev, POSITION& next) {
    prev = PrevOf(list, at);
    next = closing ? NextOf(list, list.GetHeadPosition()) : NextOf(list, at);
    if (closing && next == at) next = nullptr;
}

// Side of the line a->b on which p lies: +1, -1 or 0.
int SideOf(const dPOINT& a, const dPOINT& b, const dPOINT& p) {
    // The sign of the cross product, with no tolerance: 0 comes back only when the product is
    // exactly zero.
    double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// p turned about c by t (counter-clockwise in a y-up frame).
dPOINT Turned(const dPOINT& c, const dPOINT& p, double t) {
    double s = std::sin(t), k = std::cos(t), dx = p.x - c.x, dy = p.y - c.y;
    return dPOINT(c.x + dx * k - dy * s, c.y + dx * s + dy * k);
}

dPOINT Toward(const dPOINT& a, const dPOINT& b, double d) {
    dPOINT out;
    g_GetPointToward(a, b, d, out);
    return dPOINT(out.x, out.y);
}

dPOINT Marked(const dPOINT& p, BYTE flag) { return dPOINT(p.x, p.y, 0, flag); }

// Searches the list from the corner along its segments (corner -> neighbour first, then on in the
// same direction) for a crossing with p-q. A segment ending at a corner mark stops the search:
// before it, or (inclusive) after testing it. end receives the far point of the crossed segment.
bool SearchCrossing(const CList<dPOINT>& list, POSITION corner, POSITION neighbour, bool forward, bool inclusive,
                    const dPOINT& p, const dPOINT& q, dPOINT& x, POSITION& end) {
    POSITION from = corner, to = neighbour;
    for (INT_PTR guard = list.GetCount() + 1; to && guard > 0; --guard) {
        const dPOINT& b = list.GetAt(to);
        const bool mark = b.bSelect == kCorner;
        // An exclusive search does not test the segment that leads up to the next corner, so its
        // crossing stays clear of that corner's own joint.
        if (mark && !inclusive) return false;
        dPOINT c;
        if (g_GetCrossPtOfTwoSegByLines(p, q, list.GetAt(from), b, c) == 1) {
            x = dPOINT(c.x, c.y);
            end = to;
            return true;
        }
        if (mark) return false;
        from = to;
        to = forward ? NextOf(list, to) : PrevOf(list, to);
    }
    return false;
}

// Of the two points, the one on the same side of a->b as ref first.
void OrderBySide(const dPOINT& a, const dPOINT& b, const dPOINT& ref, dPOINT& plus, dPOINT& minus) {
    if (SideOf(a, b, minus) == SideOf(a, b, ref) && SideOf(a, b, plus) != SideOf(a, b, ref)) std::swap(plus, minus);
}

// Copies both working lists into a new record, so the caller still has to empty them before
// starting the next piece. Index is the count before the append, that is, the zero-based place in
// the region list.
void AppendPiece(CList<tagRegionInfo*>& regions, CList<dPOINT>& w1, CList<dPOINT>& w2, BYTE cap) {
    auto rec = std::make_unique<tagRegionInfo>();
    rec->Cap = cap;
    rec->Side1.AddTail(&w1);
    rec->Side2.AddTail(&w2);
    if (cap) {
        // The apex of a cap is pulled back along each side so its rows do not pile up there.
        for (CList<dPOINT>* side : {&rec->Side1, &rec->Side2}) {
            if (side->GetCount() < 2) continue;
            POSITION p = side->GetHeadPosition();
            dPOINT& first = side->GetNext(p);
            const dPOINT& second = side->GetAt(p);
            double l = Len(first, second);
            // The end moves 8 units along its first segment, or a third of it when the segment is
            // shorter than 8: a length of 24 gives 8, a length of 6 gives 2. The type is kept and
            // the flag cleared, so kApex does not reach the piece.
            dPOINT moved = Toward(first, second, l >= 8.0 ? 8.0 : l / 3.0);
            first = dPOINT(moved.x, moved.y, first.nType, 0);
        }
    }
    rec->Index = (int)regions.GetCount();
    // The list takes ownership of the raw pointer. Releasing after the append means that the
    // record is still freed if the append throws.
    regions.AddTail(rec.get());
    rec.release();
}

// Appends the points after cur up to and including stop (to the end when stop is null).
void AppendAfter(CList<dPOINT>& w, const CList<dPOINT>& side, POSITION cur, POSITION stop) {
    POSITION p = cur ? NextOf(side, cur) : side.GetHeadPosition();
    while (p) {
        POSITION here = p;
        w.AddTail(side.GetNext(p));
        if (here == stop) break;
    }
}

// The next point after cur whose flag1 is a or b.
POSITION NextFlagged(const CList<dPOINT>& side, POSITION cur, BYTE a, BYTE b) {
    for (POSITION p = NextOf(side, cur); p;) {
        POSITION here = p;
        BYTE f = side.GetNext(p).bSelect;
        if (f == a || f == b) return here;
    }
    return nullptr;
}

// A cap on this side: after the cut point s the next marker is an apex, followed by a cut point.
bool CapAhead(const CList<dPOINT>& side, POSITION s, POSITION& apex, POSITION& end) {
    POSITION p = s;
    for (p = NextOf(side, p); p; p = NextOf(side, p)) {
        BYTE f = side.GetAt(p).bSelect;
        if (f == kApex) break;
        if (f == kCorner || f == kCut) return false;
    }
    if (!p) return false;
    apex = p;
    end = NextFlagged(side, apex, kCut, kCut);
    return end != nullptr;
}

// The cap of one side: its first side runs from the apex back to the cut point s, its second from
// the apex on to the cut point end.
void AppendCap(CList<tagRegionInfo*>& regions, const CList<dPOINT>& side, POSITION s, POSITION apex,
               POSITION end) {
    // Adding at the head reverses the stretch from s to the apex, so both sides of the cap start
    // at the apex, which is the end that AppendPiece pulls back. The loops stop only on reaching
    // apex and end, so these must follow s in that order, as CapAhead ensures.
    CList<dPOINT> back, on;
    for (POSITION p = s;;) {
        POSITION here = p;
        back.AddHead(side.GetNext(p));
        if (here == apex) break;
    }
    for (POSITION p = apex;;) {
        POSITION here = p;
        on.AddTail(side.GetNext(p));
        if (here == end) break;
    }
    AppendPiece(regions, back, on, 1);
}

// A corner pair with the neighbours of both corners; false when a neighbour is missing.
struct CornerPair {
    POSITION ap = nullptr, an = nullptr, bp = nullptr, bn = nullptr;
    dPOINT A, B, PA, NA, PB, NB;
    bool Load(const CList<dPOINT>& listA, const CList<dPOINT>& listB, POSITION a, POSITION b, bool closing) {
        Neighbours(listA, a, closing, ap, an);
        Neighbours(listB, b, closing, bp, bn);
        if (!ap || !an || !bp || !bn) return false;
        A = listA.GetAt(a);
        B = listB.GetAt(b);
        PA = listA.GetAt(ap);
        NA = listA.GetAt(an);
        PB = listB.GetAt(bp);
        NB = listB.GetAt(bn);
        return true;
    }
    // B turned about A by +t and -t: the one on the side of A's successor first.
    void Rays(double t, dPOINT& fwd, dPOINT& back) const {
        fwd = Turned(A, B, t);
        back = Turned(A, B, -t);
        OrderBySide(A, B, NA, fwd, back);
    }
};

}  // namespace

// ---- builders -----------------------------------------------------------------------------------

void g_BuildMitreCorner(CList<dPOINT>& listA, CList<dPOINT>& listB, POSITION a, POSITION b, bool closing,
                        double overlap, double theta) {
    CornerPair c;
    if (!c.Load(listA, listB, a, b, closing)) return;
    const dPOINT &A = c.A, &B = c.B, &NA = c.NA;

    // T lies a fifth of the way from B back to A. For a distance of 50 it is 10 from B, and the
    // midpoint M of A and T is 20 from A.
    const dPOINT T = Toward(B, A, Len(A, B) / 5.0);
    dPOINT M;
    g_GetMidPointD(A, T, M);
    M = dPOINT(M.x, M.y);
    // Turning A about M by a quarter turn either way gives the two directions square to AB. The
    // one on the side of A's successor is taken, so the curve bulges by the overlap towards the
    // leg that follows.
    dPOINT up = Turned(M, A, kPi / 2), down = Turned(M, A, -kPi / 2);
    OrderBySide(A, B, NA, up, down);
    const dPOINT O = Toward(M, up, overlap);

    dPOINT fwd, back;
    // With a theta of 90 degrees the rays leave A at 45 degrees on either side of the line to B.
    // Where AB halves the corner, such a ray meets a parallel outer side at a right angle.
    c.Rays((kPi - theta) / 2.0, fwd, back);
    dPOINT I1, I2;
    POSITION end1 = nullptr, end2 = nullptr;
    // The crossings are useful only as a pair: if one is missing, neither is inserted and the copy
    // of A below gets no corner mark that would wait for a partner.
    const bool both = SearchCrossing(listB, b, c.bn, true, false, A, fwd, I1, end1) &&
                      SearchCrossing(listB, b, c.bp, false, false, A, back, I2, end2);
    if (!both) listA.GetAt(a).bSelect = 0;

    dPOINT pts[3] = {A, O, T}, ctrl[4];
    POSITION at = a;
    // On success `at` has moved from A to T, the last inserted point. On failure the list has no
    // new points, and A is marked as a corner again so that it still pairs with B, whose flag has
    // not been touched yet.
    if (!g_InsertTwoPieceCurve(listA, at, pts, ctrl)) {
        listA.GetAt(a).bSelect = kCorner;
        return;
    }
    // A loses its mark because the cut at T now stands for this joint on the inner side. The
    // crossing I2 comes earlier on the outer side and stays without a partner; the cutter handles
    // that by letting the inner side wait at T.
    listA.GetAt(a).bSelect = 0;
    if (both && !closing) {
        // end2 is the far point of a segment searched backwards, so I2 goes after it; end1 was
        // found searching forwards, so I1 goes before it. Both then fall inside the segments they
        // cross.
        listB.InsertAfter(end2, Marked(I2, kCorner));
        listB.InsertBefore(end1, Marked(I1, kCorner));
    }
    listB.GetAt(b).bSelect = kCut;
    // The next piece starts at T and B and has to come back to A before it follows the leg. Its
    // mark pairs with I1 on the outer side.
    const dPOINT copy = Marked(A, both ? kCorner : 0);
    if (!closing) {
        listA.InsertAfter(at, copy);
    } else {
        // At a closing corner the following piece begins at the head of the list. Adding A first
        // and T second leaves them in the order T, A.
        listA.AddHead(copy);
        listA.AddHead(Marked(T, 0));
    }
}

// Cuts off the outer corner along the line through A square to AB. List B then reads D (cut), B
// (apex), E (cut), while A keeps its corner mark: the piece before ends at A and D, the piece
// after starts at A and E, and the triangle D, B, E becomes the cap. If either crossing is
// missing, the lists stay unchanged.
void g_BuildCapCorner(CList<dPOINT>& listA, CList<dPOINT>& listB, POSITION a, POSITION b, bool closing,
                      double maxLength, double theta) {
    CornerPair c;
    if (!c.Load(listA, listB, a, b, closing)) return;
    const dPOINT &A = c.A, &B = c.B;
    dPOINT fwd, back;
    c.Rays(kPi / 2, fwd, back);
    dPOINT E, D;
    POSITION endE = nullptr, endD = nullptr;
    if (!SearchCrossing(listB, b, c.bn, true, true, A, fwd, E, endE) ||
        !SearchCrossing(listB, b, c.bp, false, true, A, back, D, endD))
        return;
    // D to E is the widest part of the cap. When it is over the limit the corner gets a mitre with
    // an overlap of 8; nothing has been inserted yet, so the mitre builder starts from unchanged
    // lists.
    if (Len(D, E) > maxLength) {
        g_BuildMitreCorner(listA, listB, a, b, closing, 8.0, theta);
        return;
    }
    listB.GetAt(b).bSelect = kApex;
    // Head and tail are the same corner of a closed side. The cutter recognises a cap at the
    // closing corner by the apex flag on the head.
    if (closing) listB.GetHead().bSelect = kApex;
    listB.InsertAfter(endD, Marked(D, kCut));
    listB.InsertBefore(endE, Marked(E, kCut));
}

// Lets both legs run on past the corner so that their pieces cover each other. List A becomes A,
// IA, P1 (cut), P3, IB, A, and list B becomes IB, P2 (cut), P1, IA, with B removed. The first
// piece thus ends at P1 and P2, and the second starts at P3 and P1.
void g_BuildOverlapCorner(CList<dPOINT>& listA, CList<dPOINT>& listB, POSITION a, POSITION b, bool closing,
                          double factor, double theta) {
    CornerPair c;
    if (!c.Load(listA, listB, a, b, closing)) return;
    const dPOINT &A = c.A, &B = c.B, &PA = c.PA, &NA = c.NA, &PB = c.PB, &NB = c.NB;
    const double d = Len(A, B);
    dPOINT X1, X2;
    // X1 prolongs the arriving inner leg beyond A and X2 prolongs the following one backwards,
    // each by the distance from A to B. X1 is then tested against the outer side after B, and X2
    // against the outer side before it.
    g_ExtendSegmentEnd(PA, A, d, X1);
    g_ExtendSegmentEnd(NA, A, d, X2);

    dPOINT IA, IB;
    POSITION endA = nullptr, endB = nullptr;
    if (!SearchCrossing(listB, b, c.bp, false, false, A, X2, IB, endB) ||
        !SearchCrossing(listB, b, c.bn, true, false, A, X1, IA, endA))
        return;
    listB.InsertAfter(endB, Marked(IB, kCorner));
    listB.InsertBefore(endA, Marked(IA, kCorner));
    listA.GetAt(a).bSelect = 0;

    // How far the pieces may reach from B along the outer side. With IA and IB 40 apart, a factor
    // of 0.5 and a theta of 60 degrees, this is 40 * 0.5 * 0.5 / 0.5 = 20. The sine is not zero
    // because the callers turn away angles below kEps.
    const double E = Len(IA, IB) * 0.5 * factor / std::sin(theta / 2.0);
    POSITION ia = listA.InsertAfter(a, Marked(IA, kCorner));

    const double lN = Len(B, NB), lP = Len(B, PB);
    // An outer segment no longer than E is entered only halfway, so P1 stays between B and its
    // neighbour.
    const dPOINT P1 = Toward(B, NB, lN <= E ? lN / 2.0 : E);
    if (!closing) {
        listB.InsertAfter(b, Marked(P1, kCorner));
    } else {
        // The head repeats B, so P1 takes its place as the start of the first piece. The second
        // point, from which the crossing search began, is not touched.
        listB.RemoveHead();
        listB.AddHead(Marked(P1, kCorner));
    }
    POSITION p1 = listA.InsertAfter(ia, Marked(P1, kOverlapCut));

    const dPOINT P2 = Toward(B, PB, lP <= E ? lP / 2.0 : E);
    listB.InsertBefore(b, Marked(P2, kOverlapCut));
    // B has to stay until P1 and P2 are placed, because both are inserted relative to it.
    listB.RemoveAt(b);

    // For an E of 20 and a segment of 60, P2 is 20 from B and P3 is 25. On a segment of 18 they
    // are 9 and 10 from B. The second piece thus starts slightly off the cut of the first.
    const dPOINT P3 = Toward(B, PB, lP <= E + 5.0 ? lP / 1.8 : E + 5.0);
    if (!closing) {
        POSITION p = listA.InsertAfter(p1, Marked(P3, kCorner));
        p = listA.InsertAfter(p, Marked(IB, kCorner));
        // The second piece needs its own inner corner, since the first A stays in the piece before
        // the cut. It keeps its type but carries no mark.
        listA.InsertAfter(p, dPOINT(A.x, A.y, A.nType, 0));
    } else {
        // The piece after the closing corner starts at P3, then I_B.
        listA.AddHead(Marked(IB, kCorner));
        listA.AddHead(Marked(P3, kCorner));
    }
}

// ---- marking ------------------------------------------------------------------------------------

namespace {

struct CornerSettings {
    bool mitre, cap, overlap;
    double mitreAngle, capAngle, overlapAngle, mitreOverlap, factor, capMax;
};

enum class Joint { None, Mitre, Cap, Overlap };

// Overlap goes first and rules out the other joints when it is on. Overlap and mitre need one
// sharp angle of the two; a cap needs both.
Joint ChooseJoint(const CornerSettings& s, double f1, double f2) {
    if (s.overlap) return (f1 < s.overlapAngle || f2 < s.overlapAngle) ? Joint::Overlap : Joint::None;
    if (s.cap && !s.mitre) {
        const bool b1 = f1 < s.capAngle, b2 = f2 < s.capAngle;
        if (b1 && b2) return Joint::Cap;
        // With caps alone, a pair with just one angle below the limit gets a mitre, although
        // mitres are switched off.
        return b1 != b2 ? Joint::Mitre : Joint::None;
    }
    if (s.cap && s.mitre) {
        const bool bothCap = f1 < s.capAngle && f2 < s.capAngle;
        const bool mitre = f1 < s.mitreAngle || f2 < s.mitreAngle;
        // The joint with the smaller limit has precedence. With a cap limit of 60 and a mitre
        // limit of 90, angles of 50 and 55 give a cap and 50 and 70 a mitre. With the limits
        // exchanged, 50 and 70 still give a mitre, and 70 and 80 a cap.
        if (s.capAngle < s.mitreAngle) return bothCap ? Joint::Cap : (mitre ? Joint::Mitre : Joint::None);
        return mitre ? Joint::Mitre : (bothCap ? Joint::Cap : Joint::None);
    }
    if (s.mitre && (f1 < s.mitreAngle || f2 < s.mitreAngle)) return Joint::Mitre;
    return Joint::None;
}

// At the closing corner every test asks both angles.
Joint ChooseClosingJoint(const CornerSettings& s, double f1, double f2) {
    // Unlike the choice at inner corners, a joint that does not qualify here lets the next one be
    // tried, so a cap or a mitre is possible even with overlap on.
    if (s.overlap && f1 < s.overlapAngle && f2 < s.overlapAngle) return Joint::Overlap;
    if (s.cap && f1 < s.capAngle && f2 < s.capAngle) return Joint::Cap;
    if (s.mitre && f1 < s.mitreAngle && f2 < s.mitreAngle) return Joint::Mitre;
    return Joint::None;
}

void ProcessPair(CList<dPOINT>& side1, CList<dPOINT>& side2, POSITION c1, POSITION c2, bool closing,
                 const CornerSettings& s) {
    POSITION p1, n1, p2, n2;
    Neighbours(side1, c1, closing, p1, n1);
    Neighbours(side2, c2, closing, p2, n2);
    if (!p1 || !n1 || !p2 || !n2) return;
    const dPOINT C1 = side1.GetAt(c1), P1 = side1.GetAt(p1), N1 = side1.GetAt(n1);
    const dPOINT C2 = side2.GetAt(c2), P2 = side2.GetAt(p2), N2 = side2.GetAt(n2);
    // Degenerate corners have no direction to cut along (the overlap builder divides by the angle).
    if (Len(P1, C1) < kEps || Len(C1, N1) < kEps || Len(P2, C2) < kEps || Len(C2, N2) < kEps) return;
    const double f1 = g_GetTurnAngle(P1, C1, N1), f2 = g_GetTurnAngle(P2, C2, N2);
    if (!(f1 >= kEps) || !(f2 >= kEps)) return;

    const double dx = C1.x - C2.x, dy = C1.y - C2.y;
    // Decides which corner is the outer one, along the axis on which the two lie farther apart. It
    // is positive when C1 lies ahead of C2 in the direction in which side 1 arrives. With P1
    // (0,10), C1 (10,10) and C2 (5,5) the product is 5 * 10 = 50, so side 1 is outer and becomes
    // list B. On zero side 1 counts as inner.
    const double sgn = std::fabs(dy) > std::fabs(dx) ? dy * (C1.y - P1.y) : dx * (C1.x - P1.x);
    CList<dPOINT>& lA = sgn > 0 ? side2 : side1;
    CList<dPOINT>& lB = sgn > 0 ? side1 : side2;
    POSITION a = sgn > 0 ? c2 : c1, b = sgn > 0 ? c1 : c2;
    // The builders work with the angle of the inner corner, even where the other angle was the one
    // that chose the joint.
    const double theta = sgn > 0 ? f2 : f1;

    switch (closing ? ChooseClosingJoint(s, f1, f2) : ChooseJoint(s, f1, f2)) {
    case Joint::Mitre: g_BuildMitreCorner(lA, lB, a, b, closing, s.mitreOverlap, theta); break;
    case Joint::Cap: g_BuildCapCorner(lA, lB, a, b, closing, s.capMax, theta); break;
    case Joint::Overlap: g_BuildOverlapCorner(lA, lB, a, b, closing, s.factor, theta); break;
    case Joint::None: break;
    }
}

// Returns list positions, which stay valid while other points are inserted or removed.
std::vector<POSITION> CornerMarks(const CList<dPOINT>& side) {
    std::vector<POSITION> marks;
    for (POSITION p = side.GetHeadPosition(); p;) {
        POSITION here = p;
        if (side.GetNext(p).bSelect == kCorner) marks.push_back(here);
    }
    return marks;
}

}  // namespace

void g_MarkCornerCuts(CList<dPOINT>& side1, CList<dPOINT>& side2, BYTE closed, const FILL_PARAM& params) {
    CornerSettings s;
    s.mitre = params.bMitreCornerOn != 0;
    s.cap = params.bCapCornerOn != 0;
    s.overlap = params.bOverlapCornerOn != 0;
    s.mitreAngle = params.dMitreAngle * kPi / 180.0;
    s.capAngle = params.dCapAngle * kPi / 180.0;
    s.overlapAngle = params.dOverlapMaxAngle * kPi / 180.0;
    s.mitreOverlap = 10.0 * params.dMitreOverlap;
    // A setting of 1000 gives a factor of 0.5, which the overlap builder multiplies by half the
    // distance between its two crossings.
    s.factor = params.dOverlapMaxExtension / 2000.0;
    s.capMax = (double)params.bCapMaxLen10;

    // The k-th corner of one side belongs to the k-th of the other. Builders insert corner marks of
    // their own (the crossings of a mitre or an overlap) further along; those pair with nothing,
    // so the walk takes the marks present before it starts.
    const std::vector<POSITION> m1 = CornerMarks(side1), m2 = CornerMarks(side2);
    for (size_t k = 0; k < m1.size() && k < m2.size(); ++k) ProcessPair(side1, side2, m1[k], m2[k], false, s);
    // The closing corner is found by its place at the tail and needs no mark. It comes last, after
    // the marked pairs have been worked on.
    if (closed && side1.GetCount() >= 3 && side2.GetCount() >= 3)
        ProcessPair(side1, side2, side1.GetTailPosition(), side2.GetTailPosition(), true, s);
}

// ---- cutting ------------------------------------------------------------------------------------

void g_CutSidesIntoRegions(CList<dPOINT>& side1, CList<dPOINT>& side2, BYTE closed,
                           CList<tagRegionInfo*>& regions) {
    if (closed) {
        // A cap at the closing corner: cut from the head and the tail of that side.
        for (CList<dPOINT>* side : {&side1, &side2}) {
            // The head is an apex only if the cap builder worked on this closing corner. The side
            // then reads apex, E (cut), ..., D (cut), apex.
            if (side->GetCount() < 3 || side->GetHead().bSelect != kApex) continue;
            POSITION f5 = NextFlagged(*side, side->GetHeadPosition(), kCut, kCut);
            POSITION l5 = nullptr;
            for (POSITION p = side->GetTailPosition(); p; p = PrevOf(*side, p))
                if (side->GetAt(p).bSelect == kCut) {
                    l5 = p;
                    break;
                }
            // The first and the last cut must be two different points, or nothing would be left of
            // the side between them.
            if (!f5 || !l5 || f5 == l5 || !NextFlagged(*side, f5, kCut, kCut)) continue;
            CList<dPOINT> w1, w2;
            // The first side of the cap runs from the tail back to D and the second from the head
            // on to E, so both start at the apex, as AppendPiece expects of a cap.
            for (POSITION p = side->GetTailPosition();;) {
                POSITION here = p;
                w1.AddTail(side->GetPrev(p));
                if (here == l5) break;
            }
            for (POSITION p = side->GetHeadPosition();;) {
                POSITION here = p;
                w2.AddTail(side->GetNext(p));
                if (here == f5) break;
            }
            while (side->GetHeadPosition() != f5) side->RemoveHead();
            while (side->GetTailPosition() != l5) side->RemoveTail();
            AppendPiece(regions, w1, w2, 1);
        }
    }

    POSITION cur1 = side1.GetHeadPosition(), cur2 = side2.GetHeadPosition();
    if (!cur1 || !cur2) return;
    CList<dPOINT> w1, w2;
    w1.AddTail(side1.GetAt(cur1));
    w2.AddTail(side2.GetAt(cur2));
    // The next piece starts with the very points on which the last one ended, so neighbouring
    // pieces share that edge. They are stored as corners, so no kCut flag gets into a piece.
    auto restart = [&](POSITION s1, POSITION s2) {
        w1.RemoveAll();
        w2.RemoveAll();
        w1.AddTail(Marked(side1.GetAt(s1), kCorner));
        w2.AddTail(Marked(side2.GetAt(s2), kCorner));
        cur1 = s1;
        cur2 = s2;
    };
    // Every pass that does not break moves at least one of the two cursors forward, so the number
    // of points bounds the loop.
    for (INT_PTR guard = side1.GetCount() + side2.GetCount() + 2; guard > 0; --guard) {
        POSITION s1 = NextFlagged(side1, cur1, kCorner, kCut), s2 = NextFlagged(side2, cur2, kCorner, kCut);
        if (!s1 || !s2) break;
        const BYTE f1 = side1.GetAt(s1).bSelect, f2 = side2.GetAt(s2).bSelect;
        POSITION apex, end;
        // A cap on side 1: the piece before it ends at the cut on side 1 and the corner on side 2.
        // Side 1 then goes on from the far cut, while side 2 goes on from the same corner, around
        // which the two pieces turn. The next branch is the mirror case.
        if (f1 == kCut && f2 == kCorner && CapAhead(side1, s1, apex, end)) {
            AppendAfter(w1, side1, cur1, s1);
            AppendAfter(w2, side2, cur2, s2);
            w1.GetTail().bSelect = kCorner;
            AppendPiece(regions, w1, w2, 0);
            AppendCap(regions, side1, s1, apex, end);
            restart(end, s2);
        } else if (f1 == kCorner && f2 == kCut && CapAhead(side2, s2, apex, end)) {
            AppendAfter(w1, side1, cur1, s1);
            AppendAfter(w2, side2, cur2, s2);
            w2.GetTail().bSelect = kCorner;
            AppendPiece(regions, w1, w2, 0);
            AppendCap(regions, side2, s2, apex, end);
            restart(s1, end);
        } else if (f1 == kCut && f2 == kCut) {
            AppendAfter(w1, side1, cur1, s1);
            AppendAfter(w2, side2, cur2, s2);
            w1.GetTail().bSelect = kCorner;
            w2.GetTail().bSelect = kCorner;
            AppendPiece(regions, w1, w2, 0);
            restart(s1, s2);
        } else if (f1 == kCut) {
            // A mitre's crossing mark on the outer side comes before its cut point: it stays in
            // the piece and the inner side waits at its cut.
            AppendAfter(w2, side2, cur2, s2);
            cur2 = s2;
        } else if (f2 == kCut) {
            AppendAfter(w1, side1, cur1, s1);
            cur1 = s1;
        } else {
            // Two plain corners stay inside the piece with their marks, and the walk goes on.
            AppendAfter(w1, side1, cur1, s1);
            AppendAfter(w2, side2, cur2, s2);
            cur1 = s1;
            cur2 = s2;
        }
    }
    // Whatever follows the last cut forms the final piece. If one side has run out of markers, the
    // remaining marks of the other are copied along with it. A side with fewer than two points
    // gives no piece.
    AppendAfter(w1, side1, cur1, nullptr);
    AppendAfter(w2, side2, cur2, nullptr);
    if (w1.GetCount() > 1 && w2.GetCount() > 1) AppendPiece(regions, w1, w2, 0);
}

// Each joint has put separate end and start points into both lists, so here the pieces share no
// cut point: the next one begins at the point after the cut.
void g_CutSidesIntoOverlapRegions(CList<dPOINT>& side1, CList<dPOINT>& side2, CList<tagRegionInfo*>& regions) {
    POSITION c1 = side1.GetHeadPosition(), c2 = side2.GetHeadPosition();
    CList<dPOINT> w1, w2;
    // Unlike NextFlagged this includes the starting point, because the cursors already stand on a
    // point of the new piece.
    auto cutAt = [](const CList<dPOINT>& side, POSITION from) {
        for (POSITION p = from; p;) {
            POSITION here = p;
            if (side.GetNext(p).bSelect == kOverlapCut) return here;
        }
        return POSITION(nullptr);
    };
    auto take = [](CList<dPOINT>& w, const CList<dPOINT>& side, POSITION from, POSITION stop) {
        for (POSITION p = from; p;) {
            POSITION here = p;
            const dPOINT& q = side.GetNext(p);
            w.AddTail(here == stop ? Marked(q, kCorner) : q);
            if (here == stop) break;
        }
    };
    while (c1 && c2) {
        POSITION s1 = cutAt(side1, c1), s2 = cutAt(side2, c2);
        if (!s1 || !s2) break;
        take(w1, side1, c1, s1);
        take(w2, side2, c2, s2);
        // If either side is too short, the working lists are not emptied and their points go into
        // the following piece.
        if (w1.GetCount() > 1 && w2.GetCount() > 1) {
            AppendPiece(regions, w1, w2, 0);
            w1.RemoveAll();
            w2.RemoveAll();
        }
        // After a closing joint the cut can be the tail. The cursor is then null, the loop ends
        // and the last take adds nothing.
        c1 = NextOf(side1, s1);
        c2 = NextOf(side2, s2);
    }
    take(w1, side1, c1, nullptr);
    take(w2, side2, c2, nullptr);
    if (w1.GetCount() > 1 && w2.GetCount() > 1) AppendPiece(regions, w1, w2, 0);
}

void g_ApplyCornerCuts(CList<dPOINT>& side1, CList<dPOINT>& side2, BYTE closed, CList<tagRegionInfo*>& regions,
                       const FILL_PARAM& params) {
    // With the three joints off, regions gets no piece, so an empty result means that the sides
    // were not cut.
    if (!params.bMitreCornerOn && !params.bCapCornerOn && !params.bOverlapCornerOn) return;
    g_MarkCornerCuts(side1, side2, closed, params);
    if (params.bOverlapCornerOn)
        g_CutSidesIntoOverlapRegions(side1, side2, regions);
    else
        g_CutSidesIntoRegions(side1, side2, closed, regions);
}

// Finds the piece vertices nearest to two given points, in separate searches over both sides of
// every piece. Distances are taken to vertices, not to the lines between them, and on a tie the
// first one found stays. The side is given as 1 for Side1 and 0 for Side2. With no pieces, first
// and last keep their values.
void g_FindRegionStartEnd(const dPOINT& start, const dPOINT& end, const CList<tagRegionInfo*>& regions,
                          SIDE_LOCATION& first, SIDE_LOCATION& last) {
    double bestStart = 1e100, bestEnd = 1e100;
    for (POSITION r = regions.GetHeadPosition(); r;) {
        const tagRegionInfo* piece = regions.GetNext(r);
        for (int side = 0; side < 2; ++side) {
            const CList<dPOINT>& pts = side == 0 ? piece->Side1 : piece->Side2;
            int index = 0;
            for (POSITION p = pts.GetHeadPosition(); p; ++index) {
                const dPOINT& q = pts.GetNext(p);
                const double ds = Len(q, start), de = Len(q, end);
                if (ds < bestStart) {
                    bestStart = ds;
                    first = {piece->Index, index, (BYTE)(side == 0 ? 1 : 0), q};
                }
                if (de < bestEnd) {
                    bestEnd = de;
                    last = {piece->Index, index, (BYTE)(side == 0 ? 1 : 0), q};
                }
            }
        }
    }
}

// ---- zigzag mitre pairs -------------------------------------------------------------------------

namespace {

void InsertFlattenedPiece(CList<dPOINT>& list, POSITION& pos, const dPOINT& p0, const dPOINT& c1, const dPOINT& c2,
                          const dPOINT& p3) {
    CList<dPOINT> chain, flat;
    chain.AddTail(p0);
    chain.AddTail(c1);
    chain.AddTail(c2);
    chain.AddTail(p3);
    g_FlattenCubicChainByTolerance(chain, flat, 4.0);
    // The first flattened point is skipped because it repeats p0, which is already in the list at
    // pos. pos then moves along and ends on the last inserted point, so a second piece can follow
    // directly.
    POSITION f = flat.GetHeadPosition();
    if (f) flat.GetNext(f);
    while (f) {
        const dPOINT& q = flat.GetNext(f);
        pos = list.InsertAfter(pos, dPOINT(q.x, q.y, 0, q.bSelect));
    }
}

}  // namespace

// Inserts a curve from p[0] through p[1] to p[2] after pos, as two flattened cubics. If no arc can
// be made it returns 0 before the list or pos has changed. The caller's p and ctrl arrays are
// modified.
int g_InsertTwoPieceCurve(CList<dPOINT>& list, POSITION& pos, dPOINT p[3], dPOINT ctrl[4]) {
    if (!g_ArcThrough3To2CubicsAlt(p, ctrl)) return 0;
    p[0].bSelect = 0;
    p[1].bSelect = 0;
    for (int k = 0; k < 2; ++k) ctrl[k] = dPOINT(ctrl[k].x, ctrl[k].y, 3, 0);
    InsertFlattenedPiece(list, pos, p[0], ctrl[0], ctrl[1], p[1]);
    // Set before the second piece is flattened, so that the end of the curve reaches the list as
    // the cut at which the inner side is split.
    p[2].bSelect = kCut;
    for (int k = 2; k < 4; ++k) ctrl[k] = dPOINT(ctrl[k].x, ctrl[k].y, 3, 0);
    InsertFlattenedPiece(list, pos, p[1], ctrl[2], ctrl[3], p[2]);
    return 1;
}

// Puts mitres at marked pairs where both angles are below the limit, given in degrees, and leaves
// the cutting to the caller. The overlap is used as given plus 2, without the factor of 10 that
// the corner pass applies to its setting.
void g_MitreSharpCornerPairs(CList<dPOINT>& side1, CList<dPOINT>& side2, double angle, double overlap) {
    const double limit = angle * kPi / 180.0, d = overlap + 2.0;
    // Pairs by the marks present at the start, as the corner pass does.
    const std::vector<POSITION> m1 = CornerMarks(side1), m2 = CornerMarks(side2);
    for (size_t k = 0; k < m1.size() && k < m2.size(); ++k) {
        POSITION a = m1[k], b = m2[k];
        POSITION c1 = NextOf(side1, a), c2 = NextOf(side2, b);
        POSITION ap = PrevOf(side1, a), an = c1, bp = PrevOf(side2, b), bn = c2;
        if (!ap || !an || !bp || !bn) continue;
        const dPOINT A = side1.GetAt(a), Ap = side1.GetAt(ap), An = side1.GetAt(an);
        const dPOINT B = side2.GetAt(b), Bp = side2.GetAt(bp), Bn = side2.GetAt(bn);
        if (Len(A, Ap) < kEps || Len(A, An) < kEps || Len(B, Bp) < kEps || Len(B, Bn) < kEps) continue;
        const double phiA = g_GetTurnAngle(Ap, A, An), phiB = g_GetTurnAngle(Bp, B, Bn);
        if (!(phiA >= kEps) || !(phiB >= kEps)) continue;
        if (!(limit > phiA && limit > phiB)) continue;
        // The same test for the outer corner as in the corner pass: true means that side 1 is
        // outer, so side 2 is handed over as the inner list together with its own angle.
        const bool first = std::fabs(A.y - B.y) > std::fabs(A.x - B.x) ? (A.y - Ap.y) * (A.y - B.y) > 0
                                                                      : (A.x - Ap.x) * (A.x - B.x) > 0;
        if (first)
            g_BuildMitreCorner(side2, side1, b, a, false, d, phiB);
        else
            g_BuildMitreCorner(side1, side2, a, b, false, d, phiA);
    }
}

}  // namespace tessaro

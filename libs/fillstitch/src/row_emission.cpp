// Row lists turned into stitches, with the return across the gap for one-way rows, and a section's
// rows split into the two parts that both end on its end row.
#include <cmath>
#include <vector>

#include "row_pairing.h"

namespace tessaro {

namespace {

std::vector<dPOINT> ToVector(const CList<dPOINT>& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

dPOINT Mid(const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }
double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Rows whose ends lie this close (a hundredth of a tenth of a millimetre) are one row.
constexpr double kSameRow = 0.01;

void Emit(const dPOINT& p, CList<STITCH_PT>& out) { out.AddTail(STITCH_PT(p.x, p.y, 0, 1)); }

// The foot of the perpendicular from p onto the line through q and r (p itself when q = r).
dPOINT Foot(const dPOINT& p, const dPOINT& q, const dPOINT& r) {
    const double dx = r.x - q.x, dy = r.y - q.y, l2 = dx * dx + dy * dy;
    // The negated comparison also catches a NaN length, which a test for l2 <= 0 would let through
    // to the division.
    if (!(l2 > 0.0)) return p;
    // t is not held to 0..1, so the foot can lie beyond q or r.
    const double t = ((p.x - q.x) * dx + (p.y - q.y) * dy) / l2;
    return dPOINT(q.x + t * dx, q.y + t * dy);
}

dPOINT Along(const dPOINT& p, double angle, double d) {
    return dPOINT(p.x + d * std::cos(angle), p.y + d * std::sin(angle));
}

// Both sides as arrays, with the start row s and the end row e, each -1 when unset. EndSide() is
// the side the end lies on, and g_EmitSectionRows orders the points of its rows by it.
struct Sides {
    std::vector<dPOINT> a, b;
    int s = -1, e = -1;
    bool endOnA = false;
    const std::vector<dPOINT>& EndSide() const { return endOnA ? a : b; }
    const std::vector<dPOINT>& Opposite() const { return endOnA ? b : a; }
};

// Empty sides or unequal counts fail, so callers can index a and b with the same row. An index on
// side A wins over one on side B: {-1, 2, 4, -1} gives s = 4, e = 2 and endOnA true.
bool ReadSides(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const int indices[4], Sides& out) {
    if (sideA.IsEmpty() || sideA.GetCount() != sideB.GetCount()) return false;
    out.a = ToVector(sideA);
    out.b = ToVector(sideB);
    out.s = indices[0] != -1 ? indices[0] : indices[2];
    out.e = indices[1] != -1 ? indices[1] : indices[3];
    out.endOnA = indices[1] != -1;
    return true;
}

// Emits a part's rows; its own last stitch is dropped when asked, never one already in out.
void EmitPart(const CList<dPOINT>& rows, const STITCH_PARAM& stitch, bool dropLast, CList<STITCH_PT>& out) {
    if (rows.IsEmpty()) return;
    CList<STITCH_PT> part;
    g_EmitRowsWithTurns(rows, stitch, part);
    if (dropLast && !part.IsEmpty()) part.RemoveTail();
    out.AddTail(&part);
}

}  // namespace

// Modes 0 and 1 sew the points as they come. Modes 2 and 3 sew each row in its given direction and
// put two stitches, q2 and p2t, between rows for the way back; there the points after the first
// row are taken only in pairs. Modes from 4 up append nothing.
void g_EmitRowsWithTurns(const CList<dPOINT>& rows, const STITCH_PARAM& stitch, CList<STITCH_PT>& out,
                         const CList<dPOINT>* turnEnds) {
    int mode;
    double gap, inset = 0.0;
    if (stitch.bKind == 4) {
        mode = stitch.TatamiPattern.bTatamiReturnMode == 0 ? 2 : stitch.TatamiPattern.bTatamiReturnMode == 1 ? 3 : 0;
        // Times 10 brings the setting to internal units, so 1.5 becomes 15; the fields whose names
        // end in 10 are used as they stand.
        gap = stitch.TatamiPattern.dTatamiMinStitch * 10.0;
        inset = stitch.TatamiPattern.dTatamiTurnInset * 10.0;
    } else if (stitch.bKind == 11) {
        mode = 3;
        gap = stitch.bPatternMinStitch10;
    } else {
        mode = stitch.bKindVariant;
        gap = stitch.bVariantGap10;
    }
    if (mode >= 4) return;

    const std::vector<dPOINT> p = ToVector(rows);
    std::vector<dPOINT> ends;
    if (turnEnds) ends = ToVector(*turnEnds);
    CList<STITCH_PT> result;
    if (mode <= 1) {
        for (const dPOINT& q : p) Emit(q, result);
        out.AddTail(&result);
        return;
    }
    for (size_t i = 0; i < p.size() && i < 2; ++i) Emit(p[i], result);
    for (size_t i = 2; i + 1 < p.size(); i += 2) {
        // p0-p1 is the row just sewn and p2-p3 the next one. The return starts at Q, between the
        // rows' last ends, and runs back to P, between their first ends.
        const dPOINT &p0 = p[i - 2], &p1 = p[i - 1], &p2 = p[i], &p3 = p[i + 1];
        // At i = 4 this reads ends[2] and ends[3]. If turnEnds stops short, the remaining gaps
        // fall back to midpoints.
        const bool onSides = i - 1 < ends.size();
        const dPOINT Q = onSides ? ends[i - 2] : Mid(p1, p3), P = onSides ? ends[i - 1] : Mid(p0, p2);
        const double D = Dist(Q, P);
        const double a = g_GetDirectionAngle(Q, P);
        dPOINT q2 = Q, p2t = P;
        if (mode == 2) {
            // The turns move inward by inset only if more than gap stays between them. With inset
            // 5 and gap 10, D = 30 leaves 20 between them, while D = 18 puts both on the midpoint.
            if (D > 2.0 * inset + gap) {
                q2 = Along(Q, a, inset);
                p2t = Along(P, a + M_PI, inset);
            } else {
                q2 = p2t = Mid(Q, P);
            }
        } else {
            const dPOINT C = Mid(P, Q);
            // A turn nearer than gap to its row end is placed again, gap away from the foot of
            // that end, so the stitch to it is at least gap long whatever the sideways offset.
            // With gap 10, D = 100 and p1 on Q, q2 lands 10 along the line; with D = 30 it goes to
            // the midpoint C.
            if (Dist(p1, Q) < gap) q2 = D > 3.0 * gap ? Along(Foot(p1, Q, P), a, gap) : C;
            if (Dist(p2, P) < gap) p2t = D > 3.0 * gap ? Along(Foot(p2, Q, P), a + M_PI, gap) : C;
        }
        Emit(q2, result);
        Emit(p2t, result);
        Emit(p2, result);
        Emit(p3, result);
    }
    out.AddTail(&result);
}

// The first part writes each row from the opposite side to the end side, the second part the other
// way round. Both finish with row e, so dropping the second part's last stitch leaves both on
// endSide[e].
void g_EmitSectionRows(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const STITCH_PARAM& stitch,
                       const int indices[4], CList<STITCH_PT>& out1, CList<STITCH_PT>& out2) {
    Sides sd;
    if (!ReadSides(sideA, sideB, indices, sd)) return;
    const int n = (int)sd.a.size(), e = sd.e;
    const auto &endSide = sd.EndSide(), &opposite = sd.Opposite();
    CList<dPOINT> first, second;
    auto firstRow = [&](int i) {
        first.AddTail(opposite[i]);
        first.AddTail(endSide[i]);
    };
    auto secondRow = [&](int i) {
        second.AddTail(endSide[i]);
        second.AddTail(opposite[i]);
    };
    // A closed section's last row lies on its first: the first part sews it, the second leaves it.
    const bool closing = n > 2 && Dist(sd.a[0], sd.a[n - 1]) < kSameRow && Dist(sd.b[0], sd.b[n - 1]) < kSameRow;
    // With n = 5, s = 4 and e = 2 the first part sews rows 4, 3, 2 and the second rows 0, 1, 2.
    if (e < sd.s) {
        // The bound of 0 lets an unset e of -1 take in every row without indexing below the first.
        for (int i = n - 1; i >= std::max(e, 0); --i) firstRow(i);
        // In a closed section row 0 was already sewn as row n - 1 and is left out. With e = 1 it
        // stays, since the part would otherwise hold row 1 alone.
        if (e > 0)
            for (int j = closing && e > 1 ? 1 : 0; j <= e && j < n; ++j) secondRow(j);
    } else {
        for (int j = 0; j <= e && j < n; ++j) firstRow(j);
        if (e < n - 1)
            for (int i = closing && e < n - 2 ? n - 2 : n - 1; i >= std::max(e, 0); --i) secondRow(i);
    }
    EmitPart(first, stitch, false, out1);
    EmitPart(second, stitch, true, out2);
}

// The walk from the high end shifts B by one row and finishes on B[e], so one more A[e] can
// follow; the walk from the low end finishes on A[e], B[e]. Keeping or dropping the last point
// picks the side a part ends on.
void g_EmitZigzagSectionRows(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const STITCH_PARAM& stitch,
                             const int indices[4], CList<STITCH_PT>& out1, CList<STITCH_PT>& out2) {
    Sides sd;
    if (!ReadSides(sideA, sideB, indices, sd)) return;
    const int n = (int)sd.a.size(), e = sd.e;
    const auto &A = sd.a, &B = sd.b;
    CList<dPOINT> first, second;
    if (n == 1) {
        first.AddTail(A[0]);
        first.AddTail(B[0]);
        EmitPart(first, stitch, false, out1);
        return;
    }
    // Without an end row the high-end walk would pair A[0] with a row before the first.
    if (e < 0 || e >= n) return;
    auto highEnd = [&](CList<dPOINT>& rows) {
        for (int i = n - 1; i >= e + 1; --i) {
            rows.AddTail(A[i]);
            rows.AddTail(B[i - 1]);
        }
    };
    auto lowEnd = [&](CList<dPOINT>& rows) {
        for (int j = 0; j <= e && j < n; ++j) {
            rows.AddTail(A[j]);
            rows.AddTail(B[j]);
        }
    };
    // With n = 4, s = 3, e = 1 and the end on A, the first list is A3 B2 A2 B1 A1 and the second
    // A0 B0 A1 B1. Sewn point by point, the second loses B1 and both stop at A1.
    if (e < sd.s) {
        highEnd(first);
        // At e = 0 no second part follows, so A[0] is added even when the end lies on B; otherwise
        // neither part would hold it.
        if (sd.endOnA || e == 0) first.AddTail(A[e]);
        EmitPart(first, stitch, false, out1);
        if (e > 0) {
            lowEnd(second);
            EmitPart(second, stitch, sd.endOnA, out2);
        }
    } else {
        lowEnd(first);
        EmitPart(first, stitch, sd.endOnA || e == n - 1, out1);
        highEnd(second);
        second.AddTail(A[e]);
        EmitPart(second, stitch, !sd.endOnA && e > 0, out2);
    }
}

}  // namespace tessaro

// Triangle (styles 19 to 22), zigzag (27, 28) and ring (29) figures.
#include "sequin_run.h"

namespace dravik {

// Each sequin is sewn as pos[0], centre with the drop, pos[2], centre without a drop, pos[1]. Kind
// 30 omits pos[1] between adjacent sequins, so an open run of two gives 4 + 5 stitches when both
// pos[0] are clear, and kind 31 gives 5 + 5.
void TackTriangle(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closed, bool kind31,
                  CList<STITCH_PT>& out) {
    if (v.empty()) return;
    STITCH_PT pos[3];
    // Refills the shared pos array, so the slots of one point must be written out before the next
    // call.
    auto positions = [&](const SEQUIN_PT& x) {
        for (STITCH_PT& p : pos) p = RunStitchAt(0, 0);
        g_GetTriangleTackPositions(x.ptPrev, x.ptNext, CentreOf(x), T, flag, pos, sz.Of(x));
    };
    // A lone point is sewn in full whatever its code, and closing adds no stitch.
    if (v.size() == 1) {
        positions(v[0]);
        out.AddTail(Tack(pos[0]));
        out.AddTail(v[0].stitch);
        out.AddTail(Tack(pos[2]));
        out.AddTail(Returned(v[0]));
        out.AddTail(Tack(pos[1]));
        return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const SEQUIN_PT& x = v[i];
        positions(x);
        if (!IsSequinPt(x)) {
            // A run point adds one stitch midway between its first two slots, dropped if it would
            // fall within 3.0 of the last stitch.
            const STITCH_PT mid = TackMid(pos[0], pos[1]);
            if (ClearOfLast(out, mid)) out.AddTail(mid);
            continue;
        }
        // An entry 3.0 or less from the last stitch is left out; the run then goes directly to the
        // centre.
        if (ClearOfLast(out, pos[0])) out.AddTail(Tack(pos[0]));
        out.AddTail(x.stitch);
        out.AddTail(Tack(pos[2]));
        out.AddTail(Returned(x));
        // Before a following sequin the run goes straight on to that sequin's first point.
        if (kind31 || i + 1 == v.size() || !IsSequinPt(v[i + 1])) out.AddTail(Tack(pos[1]));
    }
    // The stitch repeated is the head of out, so a list that already held stitches would close on
    // its own first one.
    if (closed && !out.IsEmpty()) out.AddTail(STITCH_PT(out.GetHead()));
}

void TackZigzag(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closed,
                CList<STITCH_PT>& out) {
    const size_t n = v.size();
    // A closed run starts at 1, an open one at 0; the byte wraps from 255 to 0, which keeps odd
    // and even alternating.
    BYTE alternation = closed ? 1 : 0;
    STITCH_PT prevSlot1;
    for (size_t i = 0; i < n; ++i, ++alternation) {
        const SEQUIN_PT& x = v[i];
        // On a closed run the neighbours wrap round the list; on an open one the missing neighbour
        // at either end is passed as null.
        const SEQUIN_PT* after = i + 1 < n ? &v[i + 1] : (closed ? &v[0] : nullptr);
        const SEQUIN_PT* before = i > 0 ? &v[i - 1] : (closed ? &v[n - 1] : nullptr);
        // The i == 0 test must come first, because prevSlot1 holds no earlier apex until one point
        // is done.
        STITCH_PT pos[2] = {RunStitchAt(0, 0), RunStitchAt(0, 0)};
        // The point after X goes in the first neighbour place, the point before it in the second.
        g_GetDiagonalTackPositions(after, flag, alternation, pos, sz.Of(x), T, before, &x);
        // Neighbouring points share an apex: it is written once.
        if (i == 0 || DistXY(pos[0].x, pos[0].y, prevSlot1.x, prevSlot1.y) >= 1e-6) out.AddTail(Tack(pos[0]));
        out.AddTail(x.stitch);
        out.AddTail(Tack(pos[1]));
        prevSlot1 = pos[1];
    }
}

// Run points pass through with their own stitch; each sequin is tacked through three slots and
// then gets its ring.
void TackRing(const std::vector<SEQUIN_PT>& v, double A, double B, SizeRule sz, double T, CList<STITCH_PT>& out) {
    for (size_t i = 0; i < v.size(); ++i) {
        const SEQUIN_PT& x = v[i];
        if (!IsSequinPt(x)) {
            out.AddTail(x.stitch);
            continue;
        }
        const double s = sz.Of(x);
        STITCH_PT pos[3] = {RunStitchAt(0, 0), RunStitchAt(0, 0), RunStitchAt(0, 0)};
        CList<STITCH_PT> ring;
        // The last argument is capped at the sequin's size: s = 30 and A = 50 pass 30.
        g_BuildRingTackStitches(x.ptPrev, x.ptNext, CentreOf(x), B, pos, ring, s, T, std::min(s, A));
        out.AddTail(Tack(pos[0]));
        out.AddTail(x.stitch);
        out.AddTail(Tack(pos[1]));
        out.AddTail(Returned(x));
        out.AddTail(Tack(pos[2]));
        out.AddTail(&ring);
        // Back to the centre before going on; after the last point the run ends on the ring.
        if (i + 1 < v.size()) out.AddTail(Returned(x));
    }
}

// Standard lists are built with dSize 0, so the size must come from the argument.
void g_TackSequinStyle19To22Kind30(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                                   CList<STITCH_PT>& out) {
    TackTriangle(ToVector(pts), flag, SizeRule{size, false}, T, closed != 0, false, out);
}
void g_TackSequinStyle19To22Kind31(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                                   CList<STITCH_PT>& out) {
    TackTriangle(ToVector(pts), flag, SizeRule{size, false}, T, closed != 0, true, out);
}
void g_TackSequinStyle27Or28(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                             CList<STITCH_PT>& out) {
    TackZigzag(ToVector(pts), flag, SizeRule{size, false}, T, closed != 0, out);
}
void g_TackSequinStyle29(const CSequinPtList& pts, double A, double B, double size, double T, CList<STITCH_PT>& out) {
    TackRing(ToVector(pts), A, B, SizeRule{size, false}, T, out);
}
// With own set the 0 is never read: each point's dSize counts, and the figure takes kind 30's
// form.
void g_TackCustomSequinStyle19To22(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, CList<STITCH_PT>& out) {
    TackTriangle(ToVector(pts), flag, SizeRule{0, true}, T, closed != 0, false, out);
}
void g_TackCustomSequinStyle27Or28(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, CList<STITCH_PT>& out) {
    TackZigzag(ToVector(pts), flag, SizeRule{0, true}, T, closed != 0, out);
}
void g_TackCustomSequinStyle29(const CSequinPtList& pts, double A, double B, double T, CList<STITCH_PT>& out) {
    TackRing(ToVector(pts), A, B, SizeRule{0, true}, T, out);
}

}  // namespace dravik

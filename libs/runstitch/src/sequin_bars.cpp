// Bar figures (styles 13 to 18) and the cross (styles 25, 26): the run moves off the path to one
// side and the needle dips into every sequin's centre from there.
#include "sequin_run.h"

namespace dravik {

namespace {

// The slots are reset first, so nothing from the previous point can remain in the array that the
// callers reuse.
void Cross(const SEQUIN_PT& x, double a, double s, double d, STITCH_PT pos[4]) {
    for (int k = 0; k < 4; ++k) pos[k] = RunStitchAt(0, 0);
    g_GetCrossTackPositions(a, x, pos, s, d);
}

void AddIfClear(CList<STITCH_PT>& out, const STITCH_PT& s) {
    if (ClearOfLast(out, s)) out.AddTail(s);
}

// Closes on the first stitch of the whole output list, so a closed run needs out to be empty on
// entry. An empty list stays empty.
void CloseOnFirst(CList<STITCH_PT>& out) {
    if (!out.IsEmpty()) out.AddTail(STITCH_PT(out.GetHead()));
}

}  // namespace

// Each sequin gets three stitches: the tack point on the entry side, the centre, and the tack
// point opposite. Mirrored runs use slots 2 and 3 instead of 0 and 1. An entry too close to the
// last stitch is dropped, but centre and exit are added regardless.
void TackBar(const std::vector<SEQUIN_PT>& v, bool mirrored, double angle, SizeRule sz, double T, bool closed,
             bool kind31, CList<STITCH_PT>& out) {
    if (v.empty()) return;
    // Folds an angle between -pi and pi into 0 to pi/2, so a bar and its opposite direction give
    // the same figure: -2.5 becomes 2.5 and then about 0.64.
    double a = std::fabs(angle);
    if (a > kPi / 2) a = kPi - a;
    const int s0 = mirrored ? 2 : 0, s1 = mirrored ? 3 : 1;
    STITCH_PT pos[4];
    // A single point is tacked as a sequin without asking whether it is one, and the closing
    // stitch is not added.
    if (v.size() == 1) {
        Cross(v[0], a, sz.Of(v[0]), T, pos);
        out.AddTail(Tack(pos[s0]));
        out.AddTail(v[0].stitch);
        out.AddTail(Tack(pos[s1]));
        return;
    }
    for (const SEQUIN_PT& x : v) {
        const double s = sz.Of(x);
        if (IsSequinPt(x)) {
            Cross(x, a, s, T, pos);
            AddIfClear(out, Tack(pos[s0]));
            out.AddTail(x.stitch);
            out.AddTail(Tack(pos[s1]));
            continue;
        }
        // A run point moves sideways by as much as the sequins' tack points.
        const double k = std::sin(a);
        Cross(x, kPi / 2, s * k, T * k, pos);
        const STITCH_PT mid = TackMid(pos[s0], pos[s1]);
        // Kind 31 goes to the middle of the two tack points. The other kind prefers the entry side
        // and falls back to the middle; if neither is clear of the last stitch, the run point adds
        // nothing.
        if (kind31) AddIfClear(out, mid);
        else if (ClearOfLast(out, pos[s0])) out.AddTail(Tack(pos[s0]));
        else AddIfClear(out, mid);
    }
    if (closed) CloseOnFirst(out);
}

// Makes seven stitches per sequin, with the centre between every two arms. The stored centre
// stitch is used once; the two later visits use Returned(x), so the sequin is not dropped again.
void TackCross(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closed,
               CList<STITCH_PT>& out) {
    if (v.empty()) return;
    // Flag 0 enters by slot 0 and crosses 2, 3, 1; flag 1 the mirror image.
    static const int kOrder[2][4] = {{0, 2, 3, 1}, {2, 0, 1, 3}};
    const int* o = kOrder[flag ? 1 : 0];
    STITCH_PT pos[4];
    for (const SEQUIN_PT& x : v) {
        Cross(x, kPi / 4, sz.Of(x), T, pos);
        if (v.size() > 1 && !IsSequinPt(x)) {
            // The middle of the entry and exit slots of the chosen order: 0 and 1 for flag 0, 2
            // and 3 for flag 1. The run thus stays on the side where the sequins are entered and
            // left.
            AddIfClear(out, flag ? TackMid(pos[2], pos[3]) : TackMid(pos[0], pos[1]));
            continue;
        }
        // The single figure keeps its entry stitch unconditionally; in a run it is skipped when
        // too close to the last stitch.
        if (v.size() == 1) out.AddTail(Tack(pos[o[0]]));
        else AddIfClear(out, Tack(pos[o[0]]));
        out.AddTail(x.stitch);
        out.AddTail(Tack(pos[o[1]]));
        out.AddTail(Returned(x));
        out.AddTail(Tack(pos[o[2]]));
        out.AddTail(Returned(x));
        out.AddTail(Tack(pos[o[3]]));
    }
    if (closed) CloseOnFirst(out);
}

void g_TackSequinBarForwardKind30(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                  CList<STITCH_PT>& out) {
    TackBar(ToVector(pts), false, angle, SizeRule{size, false}, T, closed != 0, false, out);
}
void g_TackSequinBarMirroredKind30(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                   CList<STITCH_PT>& out) {
    TackBar(ToVector(pts), true, angle, SizeRule{size, false}, T, closed != 0, false, out);
}
void g_TackSequinBarForwardKind31(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                  CList<STITCH_PT>& out) {
    TackBar(ToVector(pts), false, angle, SizeRule{size, false}, T, closed != 0, true, out);
}
void g_TackSequinBarMirroredKind31(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                   CList<STITCH_PT>& out) {
    TackBar(ToVector(pts), true, angle, SizeRule{size, false}, T, closed != 0, true, out);
}
// Mirror 0 is the forward bar and 1 the mirrored one; any other value adds no stitches.
void g_TackSequinBarKind30(const CSequinPtList& pts, BYTE mirror, double angle, double size, double T, BYTE closed,
                           CList<STITCH_PT>& out) {
    if (mirror <= 1) TackBar(ToVector(pts), mirror == 1, angle, SizeRule{size, false}, T, closed != 0, false, out);
}
void g_TackSequinBarKind31(const CSequinPtList& pts, BYTE mirror, double angle, double size, double T, BYTE closed,
                           CList<STITCH_PT>& out) {
    if (mirror <= 1) TackBar(ToVector(pts), mirror == 1, angle, SizeRule{size, false}, T, closed != 0, true, out);
}
void g_TackSequinStyle25Or26(BYTE flag, double T, CList<STITCH_PT>& out, const CSequinPtList& pts, BYTE closed,
                             double size) {
    TackCross(ToVector(pts), flag, SizeRule{size, false}, T, closed != 0, out);
}

// The custom variants take no size from the caller: they pass 0 and set the rule's second member,
// and the size for each point comes from sz.Of.
void g_TackCustomSequinBarForward(const CSequinPtList& pts, double angle, double T, BYTE closed,
                                  CList<STITCH_PT>& out) {
    TackBar(ToVector(pts), false, angle, SizeRule{0, true}, T, closed != 0, false, out);
}
void g_TackCustomSequinBarMirrored(const CSequinPtList& pts, double angle, double T, BYTE closed,
                                   CList<STITCH_PT>& out) {
    TackBar(ToVector(pts), true, angle, SizeRule{0, true}, T, closed != 0, false, out);
}
void g_TackCustomSequinBar(const CSequinPtList& pts, BYTE mirror, double angle, double T, BYTE closed,
                           CList<STITCH_PT>& out) {
    if (mirror <= 1) TackBar(ToVector(pts), mirror == 1, angle, SizeRule{0, true}, T, closed != 0, false, out);
}
void g_TackCustomSequinStyle25Or26(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, CList<STITCH_PT>& out) {
    TackCross(ToVector(pts), flag, SizeRule{0, true}, T, closed != 0, out);
}

}  // namespace dravik

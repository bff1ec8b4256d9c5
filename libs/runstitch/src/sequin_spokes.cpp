// Spoke figures: from the sequin's centre out to one or two points beside it and back, at a fixed
// angle (styles 1 to 7) or at 60 and 120 degrees in turn (styles 23 and 24).
#include "sequin_run.h"

namespace dravik {

namespace {

// Each spoke asked for adds two stitches: the tack at its outer point, then the way back from
// Returned, so the next spoke starts from the sequin again. pos[1] is the first spoke's point and
// pos[2] the second's. pos[0] and pos[3] are the entry and exit points, which the callers write
// themselves.
void Spokes(const SEQUIN_PT& x, const STITCH_PT pos[4], bool first, bool second, CList<STITCH_PT>& out) {
    if (first) {
        out.AddTail(Tack(pos[1]));
        out.AddTail(Returned(x));
    }
    if (second) {
        out.AddTail(Tack(pos[2]));
        out.AddTail(Returned(x));
    }
}

}  // namespace

// Walks the run in order and passes plain stitches through. For a sequin it writes the drop first
// and the spokes after it. Variant 0 sews both spokes, 1 only the first, 2 only the second, and
// anything higher none.
void TackSpokes(const std::vector<SEQUIN_PT>& v, BYTE variant, double angle, SizeRule sz, double T, bool closingRule,
                bool kind31, CList<STITCH_PT>& out) {
    // Needed before front() and back(), which are undefined on an empty vector.
    if (v.empty()) return;
    // With the closing rule on, a run whose last item is a plain stitch counts as closed whatever
    // its first item is. If the last item is a sequin, the first must be one too and lie nearer to
    // it than sz.L.
    const SEQUIN_PT &H = v.front(), &Tl = v.back();
    // A closed run enters its first sequin from the end of the run and leaves its last for the
    // start when the two ends meet.
    const bool closing = closingRule && (!IsSequinPt(Tl) || (IsSequinPt(H) && IsSequinPt(Tl) &&
                                                            DistXY(H.stitch.x, H.stitch.y, Tl.stitch.x,
                                                                   Tl.stitch.y) < sz.L));
    for (size_t i = 0; i < v.size(); ++i) {
        const SEQUIN_PT& x = v[i];
        if (!IsSequinPt(x)) {
            // For kind31 a plain stitch is left out when ClearOfLast rejects it against the output
            // written so far. Other kinds keep every plain stitch.
            if (!kind31 || ClearOfLast(out, x.stitch.x, x.stitch.y)) out.AddTail(x.stitch);
            continue;
        }
        STITCH_PT pos[4];
        // Gives all four points a known value, so a point the next call leaves alone is still
        // defined.
        for (STITCH_PT& p : pos) p = RunStitchAt(0, 0);
        g_GetSpokeTackPositions(x.ptPrev, x.ptNext, CentreOf(x), T, pos, angle, sz.Of(x));
        // A variant without spokes writes the drops alone, with no entry or exit point.
        if (variant > 2) {
            out.AddTail(x.stitch);
            continue;
        }
        // Only a sequin that is the very first item gets an entry point, and only one that is the
        // very last gets an exit point. A lone sequin gets both.
        if (i == 0) out.AddTail(closing ? TackAtCentre(Tl) : Tack(pos[0]));
        out.AddTail(x.stitch);
        Spokes(x, pos, variant != 2, variant != 1, out);
        if (i + 1 == v.size()) out.AddTail(closing ? TackAtCentre(H) : Tack(pos[3]));
    }
}

// Both spokes are sewn at every sequin here, and flag only picks their order. The run counts as
// closed only when both ends are sequins nearer to each other than sz.L.
void TackAlternatingSpokes(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closingRule,
                           CList<STITCH_PT>& out) {
    if (v.empty()) return;
    const SEQUIN_PT &H = v.front(), &Tl = v.back();
    const bool closing = closingRule && IsSequinPt(H) && IsSequinPt(Tl) &&
                         DistXY(H.stitch.x, H.stitch.y, Tl.stitch.x, Tl.stitch.y) < sz.L;
    // Counts sequins alone, so plain stitches between them do not upset the alternation: sequin,
    // stitch, sequin still gets 60 and then 120 degrees.
    int sequins = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const SEQUIN_PT& x = v[i];
        if (!IsSequinPt(x)) {
            out.AddTail(x.stitch);
            continue;
        }
        // 60 degrees for the first, third, ... sequin, 120 for the second, fourth, ...
        const double angle = (sequins % 2 == 0) ? kPi / 3 : 2 * kPi / 3;
        STITCH_PT pos[4];
        for (STITCH_PT& p : pos) p = RunStitchAt(0, 0);
        g_GetSpokeTackPositions(x.ptPrev, x.ptNext, CentreOf(x), T, pos, angle, sz.Of(x));
        // Tests the sequin count and not i, so the entry point is written even when plain stitches
        // come before the first sequin.
        if (sequins == 0) out.AddTail(closing ? TackAtCentre(Tl) : Tack(pos[0]));
        ++sequins;
        out.AddTail(x.stitch);
        // Spokes always writes pos[1] before pos[2] within one call, so the reversed order needs
        // two calls.
        if (flag == 0) {
            Spokes(x, pos, true, false, out);
            Spokes(x, pos, false, true, out);
        } else {
            Spokes(x, pos, false, true, out);
            Spokes(x, pos, true, false, out);
        }
        if (i + 1 == v.size()) out.AddTail(closing ? TackAtCentre(H) : Tack(pos[3]));
    }
}

void g_TackSequinSpokesKind30(const CSequinPtList& pts, BYTE variant, double angle, double size, double T,
                              BYTE closed, CList<STITCH_PT>& out) {
    TackSpokes(ToVector(pts), variant, angle, SizeRule{size, false}, T, closed != 0, false, out);
}
// The closing rule is off here, and the kind31 filter on plain stitches is on.
void g_TackSequinSpokesKind31(const CSequinPtList& pts, BYTE variant, double angle, double size, double T,
                              CList<STITCH_PT>& out) {
    TackSpokes(ToVector(pts), variant, angle, SizeRule{size, false}, T, false, true, out);
}
void g_TackSequinStyle23Or24Kind30(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                                   CList<STITCH_PT>& out) {
    TackAlternatingSpokes(ToVector(pts), flag, SizeRule{size, false}, T, closed != 0, out);
}
void g_TackSequinStyle23Or24Kind31(const CSequinPtList& pts, BYTE flag, double T, double size,
                                   CList<STITCH_PT>& out) {
    TackAlternatingSpokes(ToVector(pts), flag, SizeRule{size, false}, T, false, out);
}
// With the closing rule off, the size of 0 in SizeRule is never used as the limit for the distance
// between the ends.
void g_TackCustomSequinSpokes(const CSequinPtList& pts, BYTE variant, double angle, double T, CList<STITCH_PT>& out) {
    TackSpokes(ToVector(pts), variant, angle, SizeRule{0, true}, T, false, false, out);
}
void g_TackCustomSequinStyle23Or24(const CSequinPtList& pts, BYTE flag, double T, CList<STITCH_PT>& out) {
    TackAlternatingSpokes(ToVector(pts), flag, SizeRule{0, true}, T, false, out);
}

}  // namespace dravik

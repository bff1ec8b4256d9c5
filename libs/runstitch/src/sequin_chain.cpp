// Chain figures (styles 8 to 12): each sequin is tied to the centres of its neighbours in the
// list; only the ends of the run get stitches to an entry or exit point beside the sequin.
#include "sequin_run.h"

namespace dravik {

// Walks the list once and lets each sequin add its own stitches, reaching to its neighbours'
// centres where the style asks for it. For sequins A B C, style 8 gives In A B C Out, and style 9
// gives In A B A B C B C Out C Out. An unknown style adds no tie stitches.
void TackChain(const std::vector<SEQUIN_PT>& v, int style, SizeRule sz, double T, bool closingRule, bool kind31,
               CList<STITCH_PT>& out) {
    const size_t n = v.size();
    if (n == 0) return;
    auto inOut = [&](size_t i, STITCH_PT pos[2]) { SequinInOut(v, i, sz.Of(v[i]), T, pos); };

    // A lone sequin has no neighbours, so its own entry and exit points stand in for them. Whether
    // it is a sequin or a run point is not asked.
    if (n == 1) {
        const SEQUIN_PT& x = v[0];
        STITCH_PT io[2];
        inOut(0, io);
        const STITCH_PT In = Tack(io[0]), Out = Tack(io[1]), C = Returned(x);
        switch (style) {
        case 8:
        case 10: out.AddTail(In), out.AddTail(x.stitch), out.AddTail(Out); break;
        // A lone sequin returns to its centre without a second drop on the same spot.
        case 9: out.AddTail(In), out.AddTail(x.stitch), out.AddTail(Out), out.AddTail(C), out.AddTail(Out); break;
        case 11:
            out.AddTail(In), out.AddTail(x.stitch), out.AddTail(Out), out.AddTail(C);
            out.AddTail(In), out.AddTail(C), out.AddTail(Out);
            break;
        case 12: out.AddTail(Out), out.AddTail(x.stitch), out.AddTail(C); break;
        default: break;
        }
        return;
    }

    const SEQUIN_PT &H = v.front(), &Tl = v.back();
    // The ends are tied together only if both are sequins and their centres lie closer than sz.L.
    const bool closing = closingRule && IsSequinPt(H) && IsSequinPt(Tl) &&
                         DistXY(H.stitch.x, H.stitch.y, Tl.stitch.x, Tl.stitch.y) < sz.L;
    for (size_t i = 0; i < n; ++i) {
        const SEQUIN_PT& x = v[i];
        const bool first = i == 0, last = i + 1 == n;
        if (!IsSequinPt(x)) {
            // Run points go in as they are. Only kind 31 with style 8 skips one too close to the
            // last stitch, and even then the last point of the run is kept.
            if (!kind31 || style != 8 || last || ClearOfLast(out, x.stitch)) out.AddTail(x.stitch);
            continue;
        }
        STITCH_PT io[2];
        inOut(i, io);
        STITCH_PT In = Tack(io[0]), Out = Tack(io[1]);
        // Must come before P and N are chosen: they take over In at the first sequin and Out at
        // the last, so a closing run ties these two to each other like any neighbours.
        if (closing && first) In = TackAtCentre(Tl);
        if (closing && last) Out = TackAtCentre(H);
        const STITCH_PT C = Returned(x);
        const STITCH_PT P = first ? In : TackAtCentre(v[i - 1]);
        // Kind 31 goes out to the exit point rather than to a run point that follows.
        const bool nextRun = !last && !IsSequinPt(v[i + 1]);
        const STITCH_PT N = last ? Out : (kind31 && style != 10 && nextRun ? Out : TackAtCentre(v[i + 1]));
        // In style 11 the second tie goes back to the previous centre; kind 31 uses the sequin's
        // own entry point instead.
        const STITCH_PT Back = kind31 && style == 11 ? In : P;

        // Style 12 works ahead and steps back: the needle goes to the next centre first, then
        // returns to this one. The sequins A B C are visited as B A, B C B, C Out C Out. The first
        // sequin has no entry stitch.
        if (style == 12) {
            if (!last) {
                if (!first) out.AddTail(C);
                out.AddTail(N), out.AddTail(x.stitch);
            } else {
                out.AddTail(C), out.AddTail(Out), out.AddTail(x.stitch), out.AddTail(Out);
            }
            continue;
        }
        // Further sequins are reached straight from the previous stitch. Kind 31 with style 8
        // enters beside the sequin again after a run point, matching the exit it makes before one.
        if (first) out.AddTail(In);
        else if (kind31 && style == 8 && !IsSequinPt(v[i - 1]) && ClearOfLast(out, In)) out.AddTail(In);
        out.AddTail(x.stitch);
        switch (style) {
        case 8:
        case 10:
            if (last) out.AddTail(Out);
            else if (kind31 && style == 8 && nextRun) out.AddTail(Out);
            break;
        case 9:
            if (!last) out.AddTail(N), out.AddTail(C);
            else out.AddTail(Out), out.AddTail(C), out.AddTail(Out);
            break;
        case 11:
            // For A B C the middle sequin gives B C B A B: out to the next centre, back, out to
            // the previous one, back.
            if (!last) out.AddTail(N), out.AddTail(C), out.AddTail(Back), out.AddTail(C);
            else out.AddTail(Out), out.AddTail(C), out.AddTail(Back), out.AddTail(C), out.AddTail(Out);
            break;
        default: break;
        }
    }
}

namespace {
void Chain(const CSequinPtList& pts, int style, double size, double T, bool closed, bool kind31, bool own,
           CList<STITCH_PT>& out) {
    TackChain(ToVector(pts), style, SizeRule{size, own}, T, closed, kind31, out);
}
// The sub number counts only for variant 1, where 0 gives style 9, 1 gives 11 and anything else
// 10. An unknown variant gives 0, on which the callers add nothing.
int ChainStyle(BYTE variant, BYTE sub) {
    switch (variant) {
    case 0: return 8;
    case 1: return sub == 0 ? 9 : sub == 1 ? 11 : 10;
    case 2: return 12;
    default: return 0;
    }
}
}  // namespace

void g_TackSequinChainKind30(const CSequinPtList& pts, BYTE variant, BYTE sub, double size, double T, BYTE closed,
                             CList<STITCH_PT>& out) {
    if (const int style = ChainStyle(variant, sub)) Chain(pts, style, size, T, closed != 0, false, false, out);
}
// Kind 31 and the custom chains never apply the closing rule: they have no closed argument and
// pass false.
void g_TackSequinChainKind31(const CSequinPtList& pts, BYTE variant, BYTE sub, double size, double T,
                             CList<STITCH_PT>& out) {
    if (const int style = ChainStyle(variant, sub)) Chain(pts, style, size, T, false, true, false, out);
}
void g_TackCustomSequinChain(const CSequinPtList& pts, BYTE variant, BYTE sub, double T, CList<STITCH_PT>& out) {
    if (const int style = ChainStyle(variant, sub)) Chain(pts, style, 0, T, false, false, true, out);
}

// Each use defines three functions for one style. Mind the argument order: here T comes before
// size, while the functions above take size before T. Both are doubles, so a swap compiles without
// complaint.
#define NRV_CHAIN_MEMBERS(S)                                                                                  \
    void g_TackSequinChainStyle##S##Kind30(const CSequinPtList& pts, double T, BYTE closed, double size,      \
                                           CList<STITCH_PT>& out) {                                           \
        Chain(pts, S, size, T, closed != 0, false, false, out);                                               \
    }                                                                                                         \
    void g_TackSequinChainStyle##S##Kind31(const CSequinPtList& pts, double T, double size, CList<STITCH_PT>& out) { \
        Chain(pts, S, size, T, false, true, false, out);                                                      \
    }                                                                                                         \
    void g_TackCustomSequinChainStyle##S(const CSequinPtList& pts, double T, CList<STITCH_PT>& out) {         \
        Chain(pts, S, 0, T, false, false, true, out);                                                         \
    }
// The numbers become part of the function names and are passed on as the style, so they must be
// ones that TackChain handles.
NRV_CHAIN_MEMBERS(8)
NRV_CHAIN_MEMBERS(9)
NRV_CHAIN_MEMBERS(10)
NRV_CHAIN_MEMBERS(11)
NRV_CHAIN_MEMBERS(12)
#undef NRV_CHAIN_MEMBERS

}  // namespace dravik

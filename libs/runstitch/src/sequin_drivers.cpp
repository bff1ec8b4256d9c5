// The three sequin run drivers: spread at a spacing (kind 30), one on every node (kind 31) and
// manual (kind 32), and the choice of tack figure by style.
#include "sequin_run.h"

namespace dravik {

// Lays a sequin run in one of three ways. The spread and node drivers pass code 56 to the custom
// run; for other codes they build the points, link them, and then either lay style 0 themselves or
// let the style pick a tack figure. The manual driver works straight from the path nodes, with no
// setting and no figure. The style switch and the exit stitch also serve the custom run.
void TackByStyle(SequinFamily family, const CSequinPtList& pts, const SEQUIN_PARAM& setting, double L, double T,
                 BYTE closed, CList<STITCH_PT>& out) {
    const bool custom = family == SequinFamily::Custom, k31 = family == SequinFamily::Kind31;
    BYTE style = setting.bStyle;
    // Past the last style a node run lays nothing, while the other families fall back to style 1.
    if (style > 29) {
        if (k31) return;
        style = 1;
    }
    const double a120 = 2 * kPi / 3, a90 = kPi / 2, a45 = kPi / 4, angle = setting.dAngle;
    switch (style) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: {
        // Indexed by the style itself, so entry 0 is only filler. Styles 1 to 3 use 120 degrees, 4
        // uses 90 and 5 to 7 the setting's angle; style 6 gives variant 1 with that angle.
        static const BYTE kVariant[8] = {0, 0, 1, 2, 0, 0, 1, 2};
        const double a = style <= 3 ? a120 : style == 4 ? a90 : angle;
        if (custom) g_TackCustomSequinSpokes(pts, kVariant[style], a, T, out);
        else if (k31) g_TackSequinSpokesKind31(pts, kVariant[style], a, L, T, out);
        else g_TackSequinSpokesKind30(pts, kVariant[style], a, L, T, closed, out);
        return;
    }
    case 8: case 9: case 10: case 11: case 12: {
        // Indexed by the style less 8: styles 9, 10 and 11 share variant 1 and differ only in the
        // second value, 0, 255 and 1.
        static const BYTE kVariant[5] = {0, 1, 1, 1, 2}, kSub[5] = {255, 0, 255, 1, 255};
        const BYTE v = kVariant[style - 8], u = kSub[style - 8];
        if (custom) g_TackCustomSequinChain(pts, v, u, T, out);
        else if (k31) g_TackSequinChainKind31(pts, v, u, L, T, out);
        else g_TackSequinChainKind30(pts, v, u, L, T, closed, out);
        return;
    }
    case 13: case 14: case 15: case 16: case 17: case 18: {
        const BYTE mirror = style % 2 == 0 ? 1 : 0;
        // Style 16, for example, gives 45 degrees with mirror 1; 17 and 18 take the setting's
        // angle.
        const double a = style <= 14 ? a90 : style <= 16 ? a45 : angle;
        if (custom) g_TackCustomSequinBar(pts, mirror, a, T, closed, out);
        else if (k31) g_TackSequinBarKind31(pts, mirror, a, L, T, closed, out);
        else g_TackSequinBarKind30(pts, mirror, a, L, T, closed, out);
        return;
    }
    case 19: case 20: case 21: case 22: {
        // Styles 19 and 21 make the same call, as do 20 and 22; the spread runs set them apart
        // earlier, by fixing the spacing for 19 and 20.
        const BYTE flag = style % 2 == 0 ? 1 : 0;
        if (custom) g_TackCustomSequinStyle19To22(pts, flag, T, closed, out);
        else if (k31) g_TackSequinStyle19To22Kind31(pts, flag, T, closed, L, out);
        else g_TackSequinStyle19To22Kind30(pts, flag, T, closed, L, out);
        return;
    }
    case 23: case 24: {
        const BYTE flag = style == 24 ? 1 : 0;
        if (custom) g_TackCustomSequinStyle23Or24(pts, flag, T, out);
        else if (k31) g_TackSequinStyle23Or24Kind31(pts, flag, T, L, out);
        else g_TackSequinStyle23Or24Kind30(pts, flag, T, closed, L, out);
        return;
    }
    case 25: case 26: {
        const BYTE flag = style == 26 ? 1 : 0;
        if (custom) g_TackCustomSequinStyle25Or26(pts, flag, T, closed, out);
        else g_TackSequinStyle25Or26(flag, T, out, pts, closed, L);
        return;
    }
    case 27: case 28: {
        const BYTE flag = style == 28 ? 1 : 0;
        if (custom) g_TackCustomSequinStyle27Or28(pts, flag, T, closed, out);
        else g_TackSequinStyle27Or28(pts, flag, T, closed, L, out);
        return;
    }
    case 29: {
        const double A = setting.dStyle29LenA * 10, B = setting.dStyle29LenB * 10;
        if (custom) g_TackCustomSequinStyle29(pts, A, B, T, out);
        else g_TackSequinStyle29(pts, A, B, L, T, out);
        return;
    }
    default: return;  // style 0 is the driver's own
    }
}

// The size comes from the caller because custom sequins differ in size. Nothing is added when the
// list is empty or ends on a run point, since only a sequin has an exit.
void AddExitOfLast(const CSequinPtList& pts, double size, double T, CList<STITCH_PT>& out) {
    if (pts.IsEmpty() || !IsSequinPt(pts.GetTail())) return;
    const std::vector<SEQUIN_PT> v = ToVector(pts);
    STITCH_PT io[2];
    SequinInOut(v, v.size() - 1, size, T, io);
    out.AddTail(Tack(io[1]));
}

void g_CreateSequinRunKind30(const CList<dPOINT>& path, const FILL_REGION& region, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out) {
    // Cleared before any return, so an empty path leaves no old stitches; the custom run only
    // appends and relies on this.
    out.RemoveAll();
    if (path.IsEmpty()) return;
    const BYTE closed = region.bClosed;
    if (setting.bCode == 56) {
        g_CustomSequinRunKind30(path, closed, setting, out);
        return;
    }
    const double L = g_GetRunSequinSize(setting) * 10, T = setting.dTackDistance * 10, R = setting.dRunLength * 10;
    double S = setting.dSpacing * 10;
    const BYTE style = setting.bStyle;
    if (style == 15 || style == 16 || style == 19 || style == 20) S = L;  // the sequins touch
    // Without a spacing the centres go half a sequin apart: L 30 gives S 15.
    if (S < 1e-6) S = L / 2;

    CList<dPOINT> positions;
    g_PlaceSequinPositions(setting.bDistribution, setting.bSplitCorners, S, L, positions, path, closed);
    CSequinPtList pts;
    g_BuildSequinPointsKind30(setting.bCode, R, SequinAllowance(style, 30, L, T), pts, positions, closed);
    if (pts.IsEmpty()) {
        // No position found: one sequin on the path's first point.
        SEQUIN_PT sp = MakeSequinPt(path.GetHead(), setting.bCode, 0);
        sp.ptNext = path.GetTail();
        pts.AddTail(sp);
    }
    g_LinkSequinPoints(closed, pts, S / 2);

    if (style != 0) {
        TackByStyle(SequinFamily::Kind30, pts, setting, L, T, closed, out);
        return;
    }
    // Run points are laid only when the spacing exceeds a run stitch plus a sequin: L 30 and R 20
    // need more than 50. Otherwise the stitches go from sequin to sequin.
    if (S > R + L) {
        for (POSITION pos = pts.GetHeadPosition(); pos;) out.AddTail(pts.GetNext(pos).stitch);
        AddExitOfLast(pts, L, T, out);
        return;
    }
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const SEQUIN_PT& p = pts.GetNext(pos);
        if (IsSequinPt(p)) out.AddTail(p.stitch);
    }
    // A closed run comes back to the centre of its first sequin.
    if (closed && IsSequinPt(pts.GetHead())) out.AddTail(TackAtCentre(pts.GetHead()));
}

void g_CreateSequinRunKind31(const CList<dPOINT>& path, const FILL_REGION& region, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out) {
    out.RemoveAll();
    const BYTE closed = region.bClosed;
    if (setting.bCode == 56) {
        g_CustomSequinRunKind31(path, closed, setting, out);
        return;
    }
    const double L = g_GetRunSequinSize(setting) * 10, T = setting.dTackDistance * 10, R = setting.dRunLength * 10;
    CSequinPtList pts;
    g_BuildSequinPointsKind31(setting.bCode, R, SequinAllowance(setting.bStyle, 31, L, T), pts, path, closed);
    // A node run has no spacing, so half the sequin size is passed where the spread run passes
    // half the spacing.
    g_LinkSequinPoints(closed, pts, L / 2);
    if (setting.bStyle != 0) {
        TackByStyle(SequinFamily::Kind31, pts, setting, L, T, closed, out);
        return;
    }
    for (POSITION pos = pts.GetHeadPosition(); pos;) out.AddTail(pts.GetNext(pos).stitch);
}

// Appends to out without clearing it, so the caller provides an empty list.
void g_CreateSequinRunKind32(const CList<dPOINT>& path, BYTE maxLen, BYTE splitLen, CList<STITCH_PT>& out) {
    bool first = true;
    STITCH_PT q;
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        const dPOINT& p = path.GetNext(pos);
        if (!first) {
            double d;
            g_DistOfTwoPtRef(dPOINT(q.x, q.y), p, d);
            // A gap of exactly maxLen stays whole. A longer one is cut into a rounded number of
            // equal steps: 100 with splitLen 30 makes three steps, so two inner stitches about
            // 33.3 apart.
            if (d > maxLen) {
                CList<STITCH_PT> inner;
                g_DivideSegmentToStitches(dPOINT(q.x, q.y), p, inner, splitLen);
                for (POSITION ip = inner.GetHeadPosition(); ip;) {
                    STITCH_PT s = inner.GetNext(ip);
                    s.nMark = 2;
                    out.AddTail(s);
                }
            }
        }
        // The inner stitches include neither end of the gap, so the node is added here, and q
        // stays as the start of the next gap.
        q = RunStitchAt(p.x, p.y);
        g_SetStitchCode(q, p.nType);  // a point marked with a sequin code drops a sequin
        out.AddTail(q);
        first = false;
    }
}

}  // namespace dravik

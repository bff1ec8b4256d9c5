// Geometry shared by the tack figures that hold a sequin down: the size of a sequin code, the
// split of a long segment into equal stitches, the in and out points of a sequin and the five
// builders that place the tack positions around one sequin.
#include "runstitch_internal.h"

#include <cmath>

namespace dravik {

// The larger of the two diameters of one sequin-table entry.
static double EntrySize(const SEQUIN_PARAM& setting, int k) {
    return std::max(SequinOuterSize(setting, k), SequinInnerSize(setting, k));
}

// Entries (A = 0, B = 1, C = 2, D = 3) of the combined devices 45 to 55.
static const char* const kGroups[11] = {"AB", "AC", "BC", "ABC", "AD", "BD", "ABD", "CD", "ACD", "BCD", "ABCD"};

double g_GetSequinSizeOfCode(const SEQUIN_PARAM& setting, BYTE code) {
    if (code >= 30 && code <= 44) return EntrySize(setting, code - 30);
    if (code >= 45 && code <= 55) {
        double m = 0.0;
        bool any = false;
        for (const char* g = kGroups[code - 45]; *g; ++g) {
            const double v = EntrySize(setting, *g - 'A');
            m = any ? std::max(m, v) : v;
            any = true;
        }
        return m;
    }
    return 0.0;
}

double g_GetRunSequinSize(const SEQUIN_PARAM& setting) {
    const BYTE code = SequinRunCode(setting);
    if (code >= 30 && code <= 55) return g_GetSequinSizeOfCode(setting, code);
    return EntrySize(setting, 0);
}

int g_DivideSegmentToStitches(const dPOINT& A, const dPOINT& B, CList<STITCH_PT>& list, double step) {
    list.RemoveAll();
    if (!UsableLength(step)) return 0;
    const double len = std::hypot(B.x - A.x, B.y - A.y);
    const double q = len / step;
    if (!(q < 1e7)) return 0;  // not a segment a sequin figure can hold
    int n = (int)q;
    if (q - n > 0.5) ++n;
    if (n <= 1) return n;
    for (int k = 1; k < n; ++k) {
        dPOINT p;
        g_GetPointToward(A, B, k * len / n, p);
        list.AddTail(RunStitchAt(p.x, p.y));
    }
    return n - 1;
}

static bool At(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; }

// X turned about C by +a (counterclockwise, y up).
static dPOINT TurnBy(const dPOINT& C, dPOINT X, double a) {
    const double dx = X.x - C.x, dy = X.y - C.y;
    X.x = C.x + std::cos(a) * dx - std::sin(a) * dy;
    X.y = C.y + std::sin(a) * dx + std::cos(a) * dy;
    return X;
}

static dPOINT TurnBack(const dPOINT& C, dPOINT X, double a) {
    g_RotatePointByMinusAngle(C, X, a);
    return X;
}

// The in and out points of a sequin at C between P and N; opposing asks for the step that puts
// them on the diameter across the bisector of the corner.
static void InOutPoints(const dPOINT& P, const dPOINT& N, const dPOINT& C, double s, double d, bool opposing,
                        dPOINT& in, dPOINT& out) {
    const double r = s / 2 + d;
    const bool pAt = At(P, C), nAt = At(N, C);
    in = C;
    out = C;
    if (pAt && nAt) {
        in.x = C.x - r;
        out.x = C.x + r;
        return;
    }
    if (pAt) {
        g_ExtendSegmentEnd(N, C, r, in);
        g_GetPointToward(C, N, r, out);
        return;
    }
    if (nAt) {
        g_GetPointToward(C, P, r, in);
        g_ExtendSegmentEnd(P, C, r, out);
        return;
    }
    g_GetPointToward(C, P, r, in);
    g_GetPointToward(C, N, r, out);
    const double t = dravik::g_GetTurnAngle(C, P, N);
    if (!opposing || std::fabs(t) <= 1e-6 || std::fabs(std::fabs(t) - kPi) <= 1e-6) return;
    const double u = dravik::g_GetTurnAngle(out, C, in);
    const double v = dravik::g_GetTurnAngle(in, C, out);
    g_RotatePointByMinusAngle(C, out, u);
    g_RotatePointByMinusAngle(C, in, v);
}

static void SetXY(STITCH_PT& slot, const dPOINT& p) {
    slot.x = p.x;
    slot.y = p.y;
}

void g_GetSpokeTackPositions(const dPOINT& P, const dPOINT& N, const dPOINT& C, double d, STITCH_PT* pos,
                             double angle, double s) {
    dPOINT in, out;
    InOutPoints(P, N, C, s, d, true, in, out);
    const double a = std::fabs(angle);
    SetXY(pos[0], in);
    SetXY(pos[1], TurnBack(C, out, a));
    SetXY(pos[2], TurnBy(C, out, a));
    SetXY(pos[3], out);
}

void g_GetInOutTackPositions(const SEQUIN_PT* pair, STITCH_PT* pos, double s, double d) {
    const SEQUIN_PT& sp = pair[0];
    const dPOINT C(sp.stitch.x, sp.stitch.y);
    const double follow = std::hypot(pair[1].stitch.x - C.x, pair[1].stitch.y - C.y);
    dPOINT in, out;
    InOutPoints(sp.ptPrev, sp.ptNext, C, s, d, follow >= s + 2 * d, in, out);
    SetXY(pos[0], in);
    SetXY(pos[1], out);
}

void g_GetCrossTackPositions(double angle, const SEQUIN_PT& sp, STITCH_PT* pos, double s, double d) {
    const dPOINT C(sp.stitch.x, sp.stitch.y);
    dPOINT in, out;
    InOutPoints(sp.ptPrev, sp.ptNext, C, s, d, true, in, out);
    const double a = std::fabs(angle);
    SetXY(pos[0], TurnBy(C, in, a));
    SetXY(pos[1], TurnBack(C, out, a));
    SetXY(pos[2], TurnBack(C, in, a));
    SetXY(pos[3], TurnBy(C, out, a));
}

void g_GetTriangleTackPositions(const dPOINT& P, const dPOINT& N, const dPOINT& C, double d, BYTE flag,
                                STITCH_PT* pos, double s) {
    dPOINT in, out;
    InOutPoints(P, N, C, s, d, true, in, out);
    if (flag) {
        SetXY(pos[0], TurnBy(C, in, kPi / 6));
        SetXY(pos[1], TurnBack(C, out, kPi / 6));
        SetXY(pos[2], TurnBack(C, in, kPi / 2));
    } else {
        SetXY(pos[0], TurnBack(C, in, kPi / 6));
        SetXY(pos[1], TurnBy(C, out, kPi / 6));
        SetXY(pos[2], TurnBy(C, in, kPi / 2));
    }
}

// Y mirrored through C, kept at distance len on the other side (Y itself when it is at C).
static dPOINT MirrorThrough(const dPOINT& C, const dPOINT& Y, double len) {
    const double cy = std::hypot(C.x - Y.x, C.y - Y.y);
    if (cy < 1e-6) return Y;
    dPOINT r = Y;
    r.x = Y.x + len * (C.x - Y.x) / cy;
    r.y = Y.y + len * (C.y - Y.y) / cy;
    return r;
}

void g_GetDiagonalTackPositions(const SEQUIN_PT* prev, BYTE flag, BYTE alternation, STITCH_PT* pos, double s,
                                double d, const SEQUIN_PT* next, const SEQUIN_PT* cur) {
    if (!cur) return;
    const double q = std::sin(kPi / 4);
    const double w = flag ? kPi / 4 : -kPi / 4;
    const bool odd = alternation & 1;
    const double o = ((flag && !odd) || (!flag && odd)) ? kPi / 4 : -kPi / 4;
    const dPOINT C(cur->stitch.x, cur->stitch.y);
    dPOINT X = C, Y = C;
    double lenN = 0, lenP = 0;
    if (next) {
        const dPOINT Nc(next->stitch.x, next->stitch.y);
        lenN = std::hypot(Nc.x - C.x, Nc.y - C.y);
        g_GetPointToward(C, Nc, q * lenN, X);
    }
    if (prev) {
        const dPOINT Pc(prev->stitch.x, prev->stitch.y);
        lenP = std::hypot(Pc.x - C.x, Pc.y - C.y);
        g_GetPointToward(C, Pc, q * lenP, Y);
    }
    if (prev && next) {
        SetXY(pos[0], TurnBack(C, X, o));
        SetXY(pos[1], TurnBack(C, Y, o));
    } else if (prev) {
        Y = TurnBack(C, Y, w);
        SetXY(pos[1], Y);
        SetXY(pos[0], MirrorThrough(C, Y, 2 * q * lenP));
    } else if (next) {
        X = TurnBack(C, X, o);
        SetXY(pos[0], X);
        SetXY(pos[1], MirrorThrough(C, X, 2 * q * lenN));
    } else {
        X = dPOINT(C.x - s / 2 - d, C.y);
        X = TurnBack(C, X, w);
        SetXY(pos[0], X);
        SetXY(pos[1], MirrorThrough(C, X, 2 * d + s));
    }
}

void g_BuildRingTackStitches(const dPOINT& P, const dPOINT& N, const dPOINT& C, double L, STITCH_PT* pos,
                             CList<STITCH_PT>& list, double s, double d, double h) {
    dPOINT in, out;
    InOutPoints(P, N, C, s, d, true, in, out);
    const dPOINT T1 = TurnBy(C, in, kPi / 6), T2 = TurnBack(C, in, kPi / 2), T3 = TurnBack(C, out, kPi / 6);
    SetXY(pos[0], T1);
    SetXY(pos[1], T2);
    SetXY(pos[2], T3);

    // Stitches around the ring: a step that is not usable lays the three corners only.
    const double kd = UsableLength(L) ? (2 * d + s) * kPi / L : 0.0;
    int k = kd < 30000 ? (int)kd : 30000;
    if (k > 3) k = 3 * (k / 3);
    const int m = std::max(k, 3);
    const int n = m / 3;
    const double W = 2 * kPi / m;

    if (std::fabs(h - s) < 1e-6 && d < 1e-6) h -= 2;
    // The chord must lie inside the ring; a ring of no size takes the full turn.
    const double ratio = std::fabs(s + d) > 0 ? std::clamp(h / (s + d), -1.0, 1.0) : 1.0;
    const double b = 2 * std::acos(ratio);

    auto add = [&](const dPOINT& p) { list.AddTail(RunStitchAt(p.x, p.y)); };
    auto pairs = [&](const dPOINT& T) {
        for (int i = 1; i < n; ++i) {
            const dPOINT Y = TurnBack(C, T, i * W);
            add(Y);
            add(TurnBack(C, Y, b));
        }
    };
    auto corner = [&](const STITCH_PT& slot, const dPOINT& T) {
        STITCH_PT st = slot;
        st.x = T.x;
        st.y = T.y;
        list.AddTail(st);
    };
    add(TurnBack(C, T3, b));
    pairs(T3);
    corner(pos[0], T1);
    add(TurnBack(C, T1, b));
    pairs(T1);
    corner(pos[1], T2);
    add(TurnBack(C, T2, b));
    pairs(T2);
    corner(pos[2], T3);
}

}  // namespace dravik

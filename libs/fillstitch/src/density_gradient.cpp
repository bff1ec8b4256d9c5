// Density gradient: the row spacing changes along the section. The handlers resample the sides
// one unit apart; this pass keeps the points that become row ends, at positions given by one of
// eight spacing profiles, and inserts points where a position falls between two.
#include <cmath>
#include <vector>

#include "afx.h"
#include "fill_passes.h"

namespace tessaro {

namespace {

const double kMaxCount = 1e8;  // more rows than any list here can hold

// The integer part, plus 1 when the fraction is above one half (exactly a half rounds down).
// Negative and NaN quotients count as 0; a divisor not above 1e-6 gives 0 as well.
int RoundedCount(double numerator, double divisor) {
    if (!(divisor > 1e-6)) return 0;
    const double q = numerator / divisor;
    if (!(q >= 0)) return 0;
    if (q > kMaxCount) AfxThrowMemoryException();
    const double whole = std::floor(q);
    return (int)whole + (q - whole > 0.5 ? 1 : 0);
}

// Linear change of spacing from s0 over the whole section.
void LinearProfile(double n, double m, double s0, std::vector<double>& out) {
    const int t = RoundedCount(n, m);
    if (t >= 2) {
        const double w = 2 * (n / t - s0) / t;
        for (int v = 1; v < t; ++v) out.push_back(s0 * v + w * v * v / 2);
    }
    out.push_back(n);
}

// s0 v + k v^3 / 3 with k chosen so that v = t lands on length.
double Cubic(double s0, double k, int v) { return s0 * v + k * v * v * v / 3.0; }

double CubicK(double length, int t, double s0) { return 3 * (length - t * s0) / ((double)t * t * t); }

// Quadratic change of spacing from s0 to about s1.
void QuadraticProfile(double n, double s0, double s1, std::vector<double>& out) {
    const int t = RoundedCount(3 * n, 2 * s0 + s1);
    if (t >= 2) {
        const double k = CubicK(n, t, s0);
        for (int v = 1; v < t; ++v) out.push_back(Cubic(s0, k, v));
    }
    out.push_back(n);
}

// Ramps over [start, start + 2 half] that mirror about its middle: the positions up to the middle
// from s0 (length half), the middle, and the mirrored ones; every position is offset by start.
// t below 1 gives the end only, t below 2 the middle and the end.
void MirroredRamp(double start, double half, int t, double s0, std::vector<double>& out) {
    const double end = start + 2 * half;
    if (t >= 2) {
        const double k = CubicK(half, t, s0);
        for (int v = 1; v < t; ++v) out.push_back(start + Cubic(s0, k, v));
        out.push_back(start + half);
        for (int v = t - 1; v >= 1; --v) out.push_back(end - Cubic(s0, k, v));
    } else if (t >= 1) {
        out.push_back(start + half);
    }
    out.push_back(end);
}

// The positions of the profile, ascending and ending with n; empty for an unknown profile.
std::vector<double> Positions(int profile, double n, double a, double b) {
    std::vector<double> out;
    const double m = (a + b) / 2, h = n / 2;
    switch (profile) {
        case 0: LinearProfile(n, m, b, out); break;
        case 4: LinearProfile(n, m, a, out); break;
        case 1: QuadraticProfile(n, b, a, out); break;
        case 5: QuadraticProfile(n, a, b, out); break;
        case 2: MirroredRamp(0, h, RoundedCount(3 * h, 2 * b + a), b, out); break;
        case 6: MirroredRamp(0, h, RoundedCount(3 * h, 2 * a + b), a, out); break;
        case 3:
        case 7: {
            // Wave: the mean spacing at the ends and the middle, a at one quarter and b at three
            // quarters (exchanged for 7).
            const double hi = profile == 3 ? a : b, lo = profile == 3 ? b : a;
            MirroredRamp(0, n / 4, RoundedCount(0.75 * n, lo + 2 * hi), m, out);
            MirroredRamp(h, n / 4, RoundedCount(0.75 * n, 2 * lo + hi), m, out);
            break;
        }
        default: break;
    }
    return out;
}

// Rebuilds a side from the positions (ascending, above 0): the point at a position is kept, a
// position between two points gets a new point, every other point goes. The first and the last
// point always stay.
void Rebuild(CList<dPOINT>& side, const std::vector<double>& positions) {
    POSITION pos = side.GetHeadPosition();
    if (!pos) return;
    dPOINT before = side.GetNext(pos);  // the point that stood at v - 1, kept or removed
    const POSITION tail = side.GetTailPosition();
    double v = 1;
    for (double p : positions) {
        if (!pos) break;
        while (v < p && pos != tail) {
            POSITION at = pos;
            before = side.GetNext(pos);
            side.RemoveAt(at);
            v += 1;
        }
        if (v < p) break;  // a shorter second side: its last point stays the last row
        if (v == p) {
            before = side.GetNext(pos);
            v += 1;
        } else {
            const dPOINT& cur = side.GetAt(pos);
            const double f = v - p;
            side.InsertBefore(pos, dPOINT(cur.x + (before.x - cur.x) * f, cur.y + (before.y - cur.y) * f));
        }
    }
}

}  // namespace

void g_ApplyDensityGradient(CList<dPOINT>& first, CList<dPOINT>& second, const FILL_PARAM& params) {
    const double n = (double)first.GetCount() - 1;
    if (n < 2 || params.bGradientStyle > 7) return;
    std::vector<double> positions =
        Positions(params.bGradientStyle, n, 10 * params.dGradientMaxSpacing, 10 * params.dGradientMinSpacing);
    // Drop positions outside (0, n) that degenerate spacings can give; the list ends with n.
    std::vector<double> kept;
    for (double p : positions) {
        if (p > (kept.empty() ? 0.0 : kept.back()) && p < n) kept.push_back(p);
    }
    kept.push_back(n);
    Rebuild(first, kept);
    Rebuild(second, kept);
}

}  // namespace tessaro

/*
 * Turns a gradient appearance into a list of positions along the sweep and cuts one line at each.
 * g_GetStepPositionsOfSeg measures the sweep on the fitted box, has g_GetGradientPositions fill
 * the list and hands it to g_CutLinesAtOffsets, which appends to the caller's points and segments.
 * Each curve takes its step count from the two spacings and is then bent to end on the sweep
 * length, so rounding the count leaves no remainder at the end.
 */
#include "gradient.h"

#include <climits>
#include <cmath>

#include "common/stitchparam.h"
#include "kernel_lists.h"
#include "scanlines.h"

namespace plorwin {

namespace {
// A count from a length ratio: rounded, 0.5 going down. One that is not finite or is more
// than a layer's lines counts as 0, below every threshold of the appearances.
int Count(double v) {
    double r = g_RoundCount(v);
    // The tests precede the cast because converting a double outside the int range is undefined.
    // Two spacings of 0 make the ratio infinite.
    if (!std::isfinite(r) || r > kMaxCutLines || r < INT_MIN) return 0;
    return (int)r;
}

// The increasing list q(1) .. q(n-1), mid, end - q(n-1) .. end - q(1), end, each value offset
// by base. q(k) = G k^3 / 3 + a k with G = 3 (half - a n) / n^3.
void Mirrored(int n, double half, double a, double mid, double end, double base, std::vector<double>& out) {
    const double nd = n;
    // This g makes q(n) equal half, so both halves meet at mid. With n = 2, half = 50, a = 10,
    // base = 0 and end = 100, g is 11.25 and the list is 13.75, 50, 86.25, 100.
    const double g = 3 * (half - a * nd) / (nd * nd * nd);
    auto q = [&](int k) { return g * k * k * k / 3 + a * k; };
    for (int k = 1; k < n; ++k) out.push_back(base + q(k));
    out.push_back(mid);
    for (int k = n - 1; k >= 1; --k) out.push_back(end - q(k));
    out.push_back(end);
}

// Cubic curve from a at the start: q(1) .. q(n-1), L.
void Cubic(int n, double L, double a, std::vector<double>& out) {
    if (n < 2) {
        out.push_back(L);
        return;
    }
    const double nd = n;
    const double g = 3 * (L - a * nd) / (nd * nd * nd);
    for (int k = 1; k < n; ++k) out.push_back(g * k * k * k / 3 + a * k);
    out.push_back(L);
}

// One half of the four-quarter appearances: from base to end, mid its middle.
void Quarter(int n, double H, double a, double base, double mid, double end, std::vector<double>& out) {
    if (n < 1) {
        out.push_back(end);
    } else if (n == 1) {
        out.push_back(mid);
        out.push_back(end);
    } else {
        Mirrored(n, H / 2, a, mid, end, base, out);
    }
}
}  // namespace

void g_GetGradientPositions(int mode, double L, double S, double B, std::vector<double>& out) {
    const double H = L / 2;
    const double A = (S + B) / 2;
    const bool zero = (S == 0 || B == 0);
    switch (mode) {
    case 0: {
        if (S == 0) S = 1;
        const int n = Count(L / A);
        if (n < 2) {
            out.push_back(L);
            break;
        }
        const double nd = n;
        const double m = 2 * (L / nd - S) / nd;
        out.push_back(S);
        for (int k = 1; k <= n; ++k) out.push_back(m * k * k / 2 + S * k);
        out.push_back(L);
        break;
    }
    case 4: {
        const int n = Count(L / A);
        if (n < 2) {
            out.push_back(L);
            break;
        }
        const double nd = n;
        // The slope makes the parabola reach L at k = n. For L = 100, S = 4 and B = 16, n is 10
        // and m is -1.2: the first position is 15.4 and the last before L is 95.4.
        const double m = 2 * (L / nd - B) / nd;
        for (int k = 1; k < n; ++k) out.push_back(m * k * k / 2 + B * k);
        out.push_back(L);
        break;
    }
    case 1:
    case 5: {
        if (zero) S = 1;
        const double a = mode == 1 ? S : B;
        const double other = mode == 1 ? B : S;
        // The step grows or shrinks from about a to g n^2 + a, and this count makes that end value
        // equal other. L = 100, a = 5 and other = 20 give n = 10.
        Cubic(Count(3 * L / (2 * a + other)), L, a, out);
        break;
    }
    case 2:
    case 6: {
        if (zero) S = 1;
        const double a = mode == 2 ? S : B;
        const double other = mode == 2 ? B : S;
        const int n = Count(3 * H / (2 * a + other));
        if (n < 1) {
            out.push_back(L);
        } else if (n == 1) {
            out.push_back(H);
            out.push_back(L);
        } else {
            Mirrored(n, H, a, H, L, 0.0, out);
        }
        break;
    }
    case 3:
    case 7: {
        if (zero) S = 1;
        const double first = mode == 3 ? B : S;
        const double second = mode == 3 ? S : B;
        // The spacing runs from the mean A to first and back over this half, then from A to second
        // and back over the other.
        Quarter(Count(1.5 * H / (2 * A + first)), H, A, 0.0, H / 2, H, out);
        Quarter(Count(1.5 * H / (2 * A + second)), H, A, H, 0.75 * L, L, out);
        break;
    }
    default:
        break;
    }
}

void g_CutLinesAtOffsets(const std::vector<double>& positions, double f, const LINKLIST& direction,
                         const ROTATED_BOX& box, LINKLIST& points, LINKLIST& segments) {
    int k = 0;
    g_AddCutLineAt(points, segments, f + 0.0, k++, direction, box);
    for (size_t i = 0; i + 1 < positions.size(); ++i) g_AddCutLineAt(points, segments, positions[i], k++, direction, box);
}

void g_GetStepPositionsOfSeg(const LINKLIST& direction, const ROTATED_BOX& box, const FILL_PARAM& param, double& f,
                             LINKLIST& points, LINKLIST& segments) {
    const int mode = param.bGradientStyle;
    if (mode > 7) return;
    const tagSunkenPoint& p1 = box.Point[kBoxUpperLeft];
    const tagSunkenPoint& p0 = box.Point[kBoxLowerLeft];
    const double L = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (!(L >= 2.0)) return;
    std::vector<double> positions;
    g_GetGradientPositions(mode, L, param.dGradientMinSpacing * 10.0, param.dGradientMaxSpacing * 10.0, positions);
    // An empty list would still get the line at f.
    if (!positions.empty()) g_CutLinesAtOffsets(positions, f, direction, box, points, segments);
}

}  // namespace plorwin

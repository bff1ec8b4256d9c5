// Points, numbers and transforms.
#include "quorith/numbers.h"

#include <climits>
#include <cmath>

// Rounds doubles to integers, compares numbers within small tolerances, builds and applies 3x3
// transforms, and solves banded systems and polynomials up to degree three. The transforms treat a
// point as a row vector, with the translation in row 2; SetRows writes that layout and the
// g_TransPOINT functions read it. The band solvers overwrite their inputs and leave the solution
// in rhs, returning 0 when a pivot is negligible. The polynomial solvers return the number of
// roots written, and the cubic hands over to the quadratic when its leading coefficient vanishes.
LONG g_FloatToInt(const double& x) {
    // Outside int32 there is nothing sound to return but the nearest end.
    if (std::isnan(x)) return 0;
    if (x >= 0) {
        double v = x + 0.500001;
        // The limit is tested before the cast because converting an out-of-range double to an
        // integer is undefined. In range, 2.5 becomes 3.000001 and is cut to 3.
        return v >= 2147483647.0 ? INT_MAX : (LONG)v;
    }
    double v = x - 0.500001;
    return v <= -2147483648.0 ? INT_MIN : (LONG)v;
}

// The tolerance is absolute: from 8 upwards neighbouring doubles lie further apart than 1e-15, so
// there the test amounts to exact equality.
int g_bEqualOfFloat(const double& a, const double& b) { return std::fabs(a - b) < 1e-15 ? 1 : 0; }

int g_bEqualOfFloat(const float& a, const float& b) {
    float d = a - b;
    return std::fabs(d) < 1e-15 ? 1 : 0;
}

int g_Sign(double x) {
    if (x > 0) return 1;
    if (x == 0) return 0;
    return -1;
}

int g_EQUAL_0(double x) { return std::fabs(x) <= 1e-15 ? 1 : 0; }
int g_EQUAL_1(double x) { return (x >= 0.999999999999999 && x <= 1.000000000000001) ? 1 : 0; }
int g_EQUAL_NEG1(double x) { return (x >= -1.000000000000001 && x <= -0.999999999999999) ? 1 : 0; }
int g_EQUAL_ABS1(double x) { return g_EQUAL_1(std::fabs(x)); }

// The bounds may come in either order. Touching intervals count as meeting; for disjoint ones lo
// and hi are still written, with lo above hi. For 5,1 and 4,9 the result is 4 to 5.
int g_GetIntersectSet(double a1, double a2, double b1, double b2, double& lo, double& hi) {
    if (a1 > a2) std::swap(a1, a2);
    if (b1 > b2) std::swap(b1, b2);
    lo = a1 > b1 ? a1 : b1;
    hi = a2 < b2 ? a2 : b2;
    return hi >= lo ? 1 : 0;
}

// Divides the transposed cofactors by the determinant. They are all computed before dst is
// written, so s and dst may be the same array.
int g_InvMatrix(double s[3][3], double dst[3][3]) {
    double c[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
            // Cyclic index order gives the cofactor sign directly.
            c[i][j] = s[r0][c0] * s[r1][c1] - s[r0][c1] * s[r1][c0];
        }
    }
    double det = s[0][0] * c[0][0] + s[0][1] * c[0][1] + s[0][2] * c[0][2];
    // The limit is absolute, so small scales count as singular too: a 2D scale of 0.0005 has
    // determinant 2.5e-7. dst is then left untouched.
    if (std::fabs(det) < 1e-6) return 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) dst[i][j] = c[j][i] / det;
    return 1;
}

// One step of a linear congruential generator modulo 65536. The return value is the new state, to
// be passed as the next seed. Seed 0 gives 13849, which for the range 0 to 1 is about 0.211.
double g_GetRandom(double seed, double* value, double lo, double hi) {
    double s = seed * 2053.0 + 13849.0;
    s -= std::trunc(s / 65536.0) * 65536.0;
    *value = (hi - lo) * (s / 65536.0) + lo;
    return s;
}

// Redraws until the value lies at least minStep, a fraction of the range, from the one already in
// *value, so *value must be set on entry. For 0 to 200 and 0.25 the gap is 50.
double g_GetRandom2(double seed, double* value, double lo, double hi, double minStep) {
    const double prev = *value;
    const double gap = (hi - lo) * minStep;
    // One full cycle of the generator is the most that can help; beyond it no value is far enough.
    for (int i = 0; i <= 65536; ++i) {
        seed = g_GetRandom(seed, value, lo, hi);
        if (!(gap > std::fabs(*value - prev))) break;
    }
    return seed;
}

static void SetRows(double m[3][3], double a, double b, double c, double d, double e, double f) {
    m[0][0] = a; m[0][1] = b; m[0][2] = 0;
    m[1][0] = c; m[1][1] = d; m[1][2] = 0;
    m[2][0] = e; m[2][1] = f; m[2][2] = 1;
}

// Maps x to 2 * x0 - x, so with x0 = 10 a point at 3 goes to 17.
void g_Set2DMirrorXTM(double m[3][3], double x0) { SetRows(m, -1, 0, 0, 1, 2 * x0, 0); }
void g_Set2DMirrorYTM(double m[3][3], double y0) { SetRows(m, 1, 0, 0, -1, 0, 2 * y0); }

void g_Set2DMirrorTM(double m[3][3], tagPOINT a, tagPOINT b) {
    if (a.x == b.x && a.y != b.y) {
        g_Set2DMirrorXTM(m, a.x);
    } else if (a.x == b.x) {
        // Coincident points define no line, so the matrix reflects through the point a instead.
        SetRows(m, -1, 0, 0, -1, 2.0 * a.x, 2.0 * a.y);
    } else if (a.y == b.y) {
        g_Set2DMirrorYTM(m, a.y);
    } else {
        double k = (double)(b.y - a.y) / (double)(b.x - a.x);
        double c = a.y - k * a.x;
        double D = 1 + k * k;
        // Reflection in y = kx + c. With k = 1 and c = 2, D is 2 and (x,y) goes to (y - 2, x + 2),
        // so the origin lands on (-2,2).
        SetRows(m, (1 - k * k) / D, 2 * k / D, 2 * k / D, (k * k - 1) / D, -2 * k * c / D, 2 * c / D);
    }
}

static void RotateTM(double m[3][3], double t, double cx, double cy) {
    double c = std::cos(t), s = std::sin(t);
    // The last two terms move the centre back onto itself after the turn. A positive quarter turn
    // about the origin takes (1,0) to (0,-1).
    SetRows(m, c, -s, s, c, (1 - c) * cx - cy * s, (1 - c) * cy + cx * s);
}

void g_Set2DRotateTM(double m[3][3], double angle, tagPOINT c) { RotateTM(m, angle, c.x, c.y); }
void g_Set2DRotateTM(double m[3][3], double angle, dPOINT c) { RotateTM(m, angle, c.x, c.y); }

template <class P>
static void TransInt(P& p, double m[3][3]) {
    // Both coordinates are read first, since the new y still needs the old x. The third column of
    // m is ignored.
    double x = p.x, y = p.y;
    double nx = m[0][0] * x + m[1][0] * y + m[2][0];
    double ny = m[0][1] * x + m[1][1] * y + m[2][1];
    p.x = g_FloatToInt(nx);
    p.y = g_FloatToInt(ny);
}

void g_TransPOINT(tagPOINT& p, double m[3][3]) { TransInt(p, m); }
void g_TransPOINT(CPoint& p, double m[3][3]) { TransInt(p, m); }
void g_TransPOINT(CTPoint& p, double m[3][3]) { TransInt(p, m); }

// Stays in double, so a chain of transforms gathers no integer rounding.
void g_TransPOINT(dPOINT& p, double m[3][3]) {
    double x = p.x, y = p.y;
    p.x = m[0][0] * x + m[1][0] * y + m[2][0];
    p.y = m[0][1] * x + m[1][1] * y + m[2][1];
}

// True once p is too small to change 1.0, at about 1e-16; the scale of the matrix plays no part.
static bool Negligible(double p) { return std::fabs(p) + 1.0 == 1.0; }

// Solves a tridiagonal system by elimination without row exchanges; band holds 3n - 2 entries.
// After a 0 both arrays may be partly changed. For band {2,1,1,3} and rhs {3,5} the second row
// reduces to 2.5 and 3.5, giving 1.4 and then 0.8.
int g_Cetrd1(double* band, int n, double* rhs) {
    if (n < 1 || !band || !rhs) return 0;
    // Row i keeps its diagonal at 3i, the upper entry at 3i + 1 and the lower one at 3i - 1.
    for (int j = 0; j + 1 < n; ++j) {
        double p = band[3 * j];
        if (Negligible(p)) return 0;
        band[3 * j + 1] /= p;
        rhs[j] /= p;
        double l = band[3 * j + 2];
        band[3 * (j + 1)] -= l * band[3 * j + 1];
        rhs[j + 1] -= l * rhs[j];
    }
    double p = band[3 * (n - 1)];
    if (Negligible(p)) return 0;
    rhs[n - 1] /= p;
    for (int i = n - 2; i >= 0; --i) rhs[i] -= band[3 * i + 1] * rhs[i + 1];
    return 1;
}

// Solves a tridiagonal system with extra entries in two corners, held in 4n - 3 values. Each
// unknown is first expressed through the last one, which the final row then fixes.
int g_Cetrd2(double* band, int n, double* rhs) {
    if (n < 3 || !band || !rhs) return 0;
    // Row j < n - 1: diagonal 4j, upper 4j + 1, last column 4j + 2, next row's lower 4j + 3.
    // Row n - 2 holds the corner a(n-1, 0) at 4j + 2, its upper entry already lies in the last column.
    const int last = n - 1;
    double& dLast = band[4 * n - 4];
    for (int j = 0; j <= n - 2; ++j) {
        double p = band[4 * j];
        if (Negligible(p)) return 0;
        band[4 * j] = 1.0;
        band[4 * j + 1] /= p;
        // In row n - 2 this slot holds the corner of the last row, so it must not be scaled by
        // this row's pivot.
        if (j <= n - 3) band[4 * j + 2] /= p;
        rhs[j] /= p;
        double l = band[4 * j + 3];
        if (j <= n - 3) {
            band[4 * (j + 1)] -= l * band[4 * j + 1];
            double& nextLast = (j + 1 == n - 2) ? band[4 * (j + 1) + 1] : band[4 * (j + 1) + 2];
            nextLast -= l * band[4 * j + 2];
            rhs[j + 1] -= l * rhs[j];
        } else {
            dLast -= l * band[4 * j + 1];
            rhs[last] -= l * rhs[j];
        }
    }
    const double corner = band[4 * (n - 2) + 2];
    // c_j in place of the last-column entries; c_(n-2) is row n - 2's upper entry.
    double cNext = band[4 * (n - 2) + 1];
    for (int j = n - 3; j >= 0; --j) {
        double u = band[4 * j + 1];
        // Substituting the row below leaves x_j + c * x_last = rhs[j], which takes x_(j+1) out of
        // the row.
        double c = band[4 * j + 2] - u * cNext;
        band[4 * j + 2] = c;
        rhs[j] -= u * rhs[j + 1];
        cNext = c;
    }
    // cNext is now c_0, so replacing x_0 in the last row leaves a single equation for x_last.
    double d = dLast - corner * cNext;
    if (Negligible(d)) return 0;
    double xl = (rhs[last] - corner * rhs[0]) / d;
    rhs[last] = xl;
    for (int j = 0; j <= n - 2; ++j) {
        double c = (j == n - 2) ? band[4 * j + 1] : band[4 * j + 2];
        rhs[j] -= c * xl;
    }
    return 1;
}

double g_CubeF(int a, int b, int c, int d, double x) { return ((a * x + b) * x + c) * x + d; }

// Returns -1 when every x is a solution. roots needs room for two values; a double root is written
// once.
int g_CalcuQuadEquation(double a, double b, double c, double*& roots) {
    if (std::fabs(a) < 1e-15) {
        if (std::fabs(b) < 1e-15) return std::fabs(c) < 1e-15 ? -1 : 0;
        roots[0] = -c / b;
        return 1;
    }
    double disc = b * b - 4 * a * c;
    if (disc >= 1e-30) {
        double sq = std::sqrt(disc);
        roots[0] = (-b + sq) / (2 * a);
        roots[1] = (-b - sq) / (2 * a);
        return 2;
    }
    if (std::fabs(disc) < 1e-30) {
        roots[0] = -b / (2 * a);
        return 1;
    }
    return 0;
}

static double Cbrt(double s) {
    // pow of a negative base with a fractional exponent is NaN, so the sign is taken off and put
    // back.
    double r = std::pow(std::fabs(s), 0.3333333333333333);
    return s < 0 ? -r : r;
}

// Substitutes x = y - b / (3a) to remove the square term, then lets the sign of D choose between
// one, repeated and three real roots. roots needs room for three values.
int g_CalcuCubicEquation(double a, double b, double c, double d, double* roots) {
    if (std::fabs(a) < 1e-30) return g_CalcuQuadEquation(b, c, d, roots);
    double p = c / a - b * b / (3 * a * a);
    double q = 2 * b * b * b / (27 * a * a * a) - b * c / (3 * a * a) + d / a;
    double D = q * q / 4 + p * p * p / 27;
    int n;
    if (D >= 1e-30) {
        double sq = std::sqrt(D);
        roots[0] = Cbrt(-q / 2 + sq) + Cbrt(-q / 2 - sq);
        n = 1;
    } else if (std::fabs(D) < 1e-30) {
        if (std::fabs(p) < 1e-15 && std::fabs(q) < 1e-15) {
            roots[0] = 0;
            n = 1;
        } else {
            // For y^3 - 3y + 2, g is -1, giving the simple root -2 and the double root 1, which is
            // written once.
            double g = Cbrt(-q / 2);
            roots[0] = 2 * g;
            roots[1] = -g;
            n = 2;
        }
    } else {
        // D below zero forces p to be negative, so the square root is real and r is above zero.
        double r = std::sqrt(-p * p * p / 27);
        // Rounding can push the cosine a hair past 1, which would make every root NaN.
        double cs = -q / (2 * r);
        if (cs > 1) cs = 1;
        if (cs < -1) cs = -1;
        double phi = std::acos(cs);
        double g = std::pow(r, 0.3333333333333333);
        roots[0] = 2 * g * std::cos(phi / 3);
        roots[1] = 2 * g * std::cos(2 * QUORITH_PI / 3 + phi / 3);
        roots[2] = 2 * g * std::cos(4 * QUORITH_PI / 3 + phi / 3);
        n = 3;
    }
    // Undoes the substitution, turning each y back into a root of the original cubic.
    double shift = b / (3 * a);
    for (int i = 0; i < n; ++i) roots[i] -= shift;
    return n;
}

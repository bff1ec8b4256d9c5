/*
 * Checks the numeric helpers: rounding and tolerances, interval overlap, 3x3 matrices, a seeded
 * random sequence, banded linear solvers and polynomial roots. Solvers and the matrix inverse are
 * checked by rebuilding a known answer, while the scalar helpers are probed right at their limits.
 * Status codes matter as much as values, since failures are reported through the return value.
 * Several functions work in place or take their previous output as input, so the starting contents
 * of their arguments are part of each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quorith/numbers.h"

TEST(QuorithNumbers, FloatToIntBiasAwayFromZero) {
    // The values behave as if 0.500001 were added to the magnitude before truncation: 0.499999
    // reaches 1, while 0.4999989 stays at 0. Out-of-range input is clamped to the integer limits,
    // and NaN becomes 0.
    struct { double x; LONG want; } cases[] = {
        {0.499999, 1}, {0.4999989, 0}, {-0.499999, -1}, {-0.4999989, 0}, {2.5, 3}, {-2.5, -3},
        {2.4999995, 3}, {0.0, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0},
    };
    for (auto& c : cases) EXPECT_EQ(g_FloatToInt(c.x), c.want) << c.x;
}

TEST(QuorithNumbers, TolerancesStrictAndInclusive) {
    EXPECT_EQ(g_EQUAL_0(1e-15), 1);
    EXPECT_EQ(g_EQUAL_0(1.1e-15), 0);
    // A difference of exactly 1e-15 is unequal here, although g_EQUAL_0 accepts 1e-15 itself.
    double a = 0, b = 1e-15;
    EXPECT_EQ(g_bEqualOfFloat(a, b), 0);
    float fa = 1.0f, fb = 1.0f;
    EXPECT_EQ(g_bEqualOfFloat(fa, fb), 1);
    // The double nearest to this literal is about 1.11e-15 above 1. Rewriting the test as
    // g_EQUAL_0(x - 1) would therefore reject it.
    EXPECT_EQ(g_EQUAL_1(1.000000000000001), 1);
    EXPECT_EQ(g_EQUAL_1(0.999999999999999), 1);
    EXPECT_EQ(g_EQUAL_1(1.00000000000001), 0);
    EXPECT_EQ(g_EQUAL_NEG1(-1.0), 1);
    EXPECT_EQ(g_EQUAL_ABS1(-1.0), 1);
    EXPECT_EQ(g_EQUAL_ABS1(0.5), 0);
    EXPECT_EQ(g_Sign(2), 1);
    EXPECT_EQ(g_Sign(0), 0);
    EXPECT_EQ(g_Sign(-0.1), -1);
    // NaN compares false with everything, so it ends up in the negative case.
    EXPECT_EQ(g_Sign(NAN), -1);
}

TEST(QuorithNumbers, IntersectSet) {
    double lo, hi;
    // Touching intervals intersect, with both bounds equal.
    EXPECT_EQ(g_GetIntersectSet(0, 1, 1, 2, lo, hi), 1);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 1);
    // Both bounds are written even without an overlap: the larger lower end 2 and the smaller
    // upper end 1, so lo > hi.
    EXPECT_EQ(g_GetIntersectSet(0, 1, 2, 3, lo, hi), 0);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 1);
    // Ends may come in either order: [0, 1] and [0.5, 3] share [0.5, 1].
    EXPECT_EQ(g_GetIntersectSet(1, 0, 3, 0.5, lo, hi), 1);
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, 1);
}

TEST(QuorithNumbers, InvMatrix) {
    double m[3][3] = {{2, 1, 0}, {0, 3, 0}, {5, -7, 1}};
    double inv[3][3];
    ASSERT_EQ(g_InvMatrix(m, inv), 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            // Multiplying back must give the identity matrix; the unequal off-diagonal entries
            // expose a transposed result.
            for (int k = 0; k < 3; ++k) s += m[i][k] * inv[k][j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
        }
    // A determinant of 1e-7 already counts as singular, and the output matrix must then keep its
    // nines.
    double sing[3][3] = {{1e-7, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double keep[3][3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    EXPECT_EQ(g_InvMatrix(sing, keep), 0);
    EXPECT_EQ(keep[1][2], 9);
}

TEST(QuorithNumbers, RandomSequenceAndCycle) {
    double v = -1;
    // The return value is the next seed and has to be passed back in. The expected seeds fit (2053
    // * s + 13849) mod 65536, and v is the new seed divided by 65536: 13849 / 65536 = 0.21131897.
    double s = g_GetRandom(0, &v, 0, 1);
    EXPECT_EQ(s, 13849);
    EXPECT_EQ(v, 0.2113189697265625);
    s = g_GetRandom(s, &v, 0, 1);
    EXPECT_EQ(s, 3222);
    EXPECT_EQ(g_GetRandom(s, &v, 0, 1), 9479);
    // A full cycle before the first repeat.
    std::vector<bool> seen(65536);
    s = 0;
    for (int i = 0; i < 65536; ++i) {
        s = g_GetRandom(s, &v, 0, 1);
        // The seed doubles as an index, so it must stay within 0 to 65535. No repeat in 65536
        // calls means each of those values came up once.
        ASSERT_FALSE(seen[(int)s]) << i;
        seen[(int)s] = true;
    }
}

TEST(QuorithNumbers, Random2KeepsDistanceAndEnds) {
    double v = 0.5;
    double s = 7;
    for (int i = 0; i < 200; ++i) {
        double prev = v;
        // v is input as well as output: the new value must differ from the old one by at least 0.3
        // of the range, which is 30 here. It therefore needs a value before the first call.
        s = g_GetRandom2(s, &v, 0, 100, 0.3);
        ASSERT_GE(std::fabs(v - prev), 30.0);
    }
    // No value can be far enough: the call still returns.
    v = 50;
    // A gap of 5.0 * 100 = 500 cannot fit in the range, so finishing at all is the result under
    // test.
    g_GetRandom2(3, &v, 0, 100, 5.0);
}

TEST(QuorithNumbers, MirrorAndRotateMatrices) {
    double m[3][3];
    tagPOINT a{100, 50};
    // Two equal axis points turn the mirror into a reflection through that point: 2 * 100 - 103 =
    // 97 and 2 * 50 - 48 = 52.
    g_Set2DMirrorTM(m, a, a);
    CPoint p(103, 48);
    g_TransPOINT(p, m);
    EXPECT_EQ(p, CPoint(97, 52));

    g_Set2DMirrorTM(m, tagPOINT{0, 0}, tagPOINT{10, 10});  // the diagonal swaps x and y
    tagPOINT q{7, -3};
    g_TransPOINT(q, m);
    EXPECT_EQ(q.x, -3);
    EXPECT_EQ(q.y, 7);

    g_Set2DMirrorTM(m, tagPOINT{5, 0}, tagPOINT{5, 10});
    q = {7, 2};
    g_TransPOINT(q, m);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 2);

    // A positive angle takes the +x axis to -y, which is counterclockwise when y grows downward.
    g_Set2DRotateTM(m, QUORITH_PI / 2, tagPOINT{0, 0});
    CTPoint t(100, 0, 2, 1);
    g_TransPOINT(t, m);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, -100);
    EXPECT_EQ(t.nType, 2);
    EXPECT_EQ(t.bSelect, 1);

    dPOINT c(10, 10);
    g_Set2DRotateTM(m, QUORITH_PI, c);
    // The dPOINT form keeps fractions, 2 * 10 - 11.5 = 8.5, with no rounding to integers.
    dPOINT d(11.5, 10);
    g_TransPOINT(d, m);
    EXPECT_NEAR(d.x, 8.5, 1e-12);
    EXPECT_NEAR(d.y, 10, 1e-12);
}

TEST(QuorithNumbers, TridiagonalSolver) {
    // 4 rows: diag 4, off-diagonals 1; x = (1, 2, 3, 4).
    double band[] = {4, 1, 1, 4, 1, 1, 4, 1, 1, 4};
    // The band stores the rows one after another without the zeros, 3 * 4 - 2 = 10 entries. Row 1
    // gives 1 + 8 + 3 = 12. The solution replaces the right-hand side.
    double rhs[] = {6, 12, 18, 19};
    ASSERT_EQ(g_Cetrd1(band, 4, rhs), 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rhs[i], i + 1, 1e-12);

    double one[] = {2};
    double r1[] = {5};
    EXPECT_EQ(g_Cetrd1(one, 1, r1), 1);
    EXPECT_EQ(r1[0], 2.5);
    // The matrix {0, 1; 1, 2} can be inverted, but its first pivot is 0 and the solver gives up
    // rather than swap rows.
    double zero[] = {0, 1, 1, 2};
    double r2[] = {1, 1};
    EXPECT_EQ(g_Cetrd1(zero, 2, r2), 0);
}

TEST(QuorithNumbers, CyclicTridiagonalSolver) {
    for (int n : {3, 4, 7}) {
        // Dense cyclic matrix with distinct entries, diagonally dominant.
        std::vector<std::vector<double>> A(n, std::vector<double>(n, 0));
        for (int i = 0; i < n; ++i) {
            A[i][i] = 10 + i;
            // The modulo wraps the neighbours, which fills the corners A[n - 1][0] and A[0][n -
            // 1].
            A[i][(i + 1) % n] = 1 + 0.5 * i;
            A[i][(i + n - 1) % n] = 2 - 0.25 * i;
        }
        std::vector<double> x(n), rhs(n, 0);
        for (int i = 0; i < n; ++i) x[i] = i * 1.5 - 2;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) rhs[i] += A[i][j] * x[j];
        std::vector<double> band(4 * n - 3, 0);
        for (int j = 0; j <= n - 2; ++j) {
            band[4 * j] = A[j][j];
            band[4 * j + 1] = A[j][j + 1];
            // Slot 2 holds the last-column entry of row j. In row n - 2 that entry is already the
            // right neighbour in slot 1, so the slot carries the bottom-left corner instead.
            band[4 * j + 2] = (j == n - 2) ? A[n - 1][0] : A[j][n - 1];
            band[4 * j + 3] = A[j + 1][j];
        }
        band[4 * n - 4] = A[n - 1][n - 1];
        ASSERT_EQ(g_Cetrd2(band.data(), n, rhs.data()), 1) << n;
        for (int i = 0; i < n; ++i) EXPECT_NEAR(rhs[i], x[i], 1e-10) << n << " " << i;
    }
    double zero[9] = {0};
    double r[3] = {1, 1, 1};
    EXPECT_EQ(g_Cetrd2(zero, 3, r), 0);
    EXPECT_EQ(g_Cetrd2(zero, 2, r), 0);
}

TEST(QuorithNumbers, PolynomialRoots) {
    double buf[3] = {0, 0, 0};
    double* r = buf;
    // The larger root comes first: (6 + 2) / 4 = 2, then (6 - 2) / 4 = 1. A double root is counted
    // once, and -1 means that any x solves the equation.
    EXPECT_EQ(g_CalcuQuadEquation(2, -6, 4, r), 2);
    EXPECT_DOUBLE_EQ(r[0], 2);
    EXPECT_DOUBLE_EQ(r[1], 1);
    EXPECT_EQ(g_CalcuQuadEquation(1, 2, 1, r), 1);
    EXPECT_DOUBLE_EQ(r[0], -1);
    EXPECT_EQ(g_CalcuQuadEquation(1, 0, 1, r), 0);
    EXPECT_EQ(g_CalcuQuadEquation(0, 0, 0, r), -1);
    EXPECT_EQ(g_CalcuQuadEquation(0, 2, -4, r), 1);
    EXPECT_DOUBLE_EQ(r[0], 2);

    // Three roots are not sorted; callers must not rely on an ascending or descending order.
    EXPECT_EQ(g_CalcuCubicEquation(1, -6, 11, -6, buf), 3);
    EXPECT_NEAR(buf[0], 3, 1e-9);
    EXPECT_NEAR(buf[1], 1, 1e-9);
    EXPECT_NEAR(buf[2], 2, 1e-9);
    EXPECT_EQ(g_CalcuCubicEquation(1, 0, 0, -8, buf), 1);
    EXPECT_NEAR(buf[0], 2, 1e-12);
    EXPECT_EQ(g_CalcuCubicEquation(1, -3, 3, -1, buf), 1);
    EXPECT_NEAR(buf[0], 1, 1e-12);
    // The equation is (x + 2)(x - 1)^2 = 0: the simple root comes first, the double root second
    // and once.
    EXPECT_EQ(g_CalcuCubicEquation(1, 0, -3, 2, buf), 2);
    EXPECT_NEAR(buf[0], -2, 1e-12);
    EXPECT_NEAR(buf[1], 1, 1e-12);
    // A zero leading coefficient falls back to the quadratic, whose larger root comes first.
    EXPECT_EQ(g_CalcuCubicEquation(0, 1, -3, 2, buf), 2);
    EXPECT_DOUBLE_EQ(buf[0], 2);
    EXPECT_DOUBLE_EQ(buf[1], 1);
    EXPECT_EQ(g_CubeF(1, 2, 3, 4, 2.0), 26.0);
}

/*
 * Checks angle, direction, circle and rotation functions against small inputs whose results can be
 * worked out by hand. The tests share just the constant PI, but inside a test some variables are
 * reused, so the order of its lines matters. Many cases fix a convention: which way an angle
 * grows, what a selector argument changes, and which value stands for degenerate input. Since
 * screen y points down, several functions measure with y negated while others use it as given, and
 * the expected signs tell them apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quorith/angles.h"

static const double PI = QUORITH_PI;

TEST(QuorithAngles, Normalize) {
    // The range includes 0 and excludes 2 PI, so a full turn either way becomes 0; 7 PI loses
    // three turns and leaves PI.
    struct { double in, want; } rad[] = {{-0.5, 2 * PI - 0.5}, {2 * PI, 0}, {7 * PI, PI}, {-2 * PI, 0}, {1.0, 1.0}};
    for (auto& c : rad) {
        double a = c.in;
        g_NormalizeAngle(a);
        EXPECT_NEAR(a, c.want, 1e-12) << c.in;
    }
    struct { double in, want; } deg[] = {{-30, 330}, {720, 0}, {359, 359}, {-720, 0}};
    for (auto& c : deg) {
        double a = c.in;
        g_NormalizeAngle2(a);
        EXPECT_DOUBLE_EQ(a, c.want) << c.in;
    }
}

TEST(QuorithAngles, DirectionsAndSenses) {
    // A zero vector has no direction and yields -2 PI, a value outside the normal range of 0 to 2
    // PI.
    EXPECT_EQ(g_GetAngle(0, 0), -2 * PI);
    EXPECT_EQ(g_GetAngle(-5, 0), PI);
    EXPECT_EQ(g_GetAngle(0, -5), 3 * PI / 2);
    EXPECT_NEAR(g_GetAngle(5, -5), 7 * PI / 4, 1e-12);
    EXPECT_NEAR(g_GetAngle(-5, 5), 3 * PI / 4, 1e-12);
    // The last argument picks the sense of y: (0,10) is PI / 2 with 3 and 3 PI / 2 with 0.
    EXPECT_DOUBLE_EQ(g_GetAngle(CPoint(0, 10), 3), PI / 2);
    EXPECT_DOUBLE_EQ(g_GetAngle(CPoint(0, 10), 0), 3 * PI / 2);
    EXPECT_DOUBLE_EQ(g_GetAngle2(0.0, 10.0, 1), 3 * PI / 2);
    EXPECT_NEAR(g_GetAngle2(-1.0, -1.0), 5 * PI / 4, 1e-12);
    EXPECT_DOUBLE_EQ(g_GetLineAngle(tagPOINT{0, 0}, tagPOINT{0, 10}), 3 * PI / 2);
    EXPECT_EQ(g_GetLineAngle(tagPOINT{3, 3}, tagPOINT{3, 3}), -2 * PI);

    // Signed angle with y negated, so a point above on the screen gives PI / 2. Coincident points
    // give 0, not the -2 PI of g_GetLineAngle.
    EXPECT_DOUBLE_EQ(g_CalcuAngle(0, 0, 0, -10), PI / 2);
    EXPECT_DOUBLE_EQ(g_CalcuAngle(0, 0, 10, 10), -PI / 4);
    EXPECT_DOUBLE_EQ(g_CalcuAngle(0, 0, -10, 0), PI);
    EXPECT_EQ(g_CalcuAngle(4, 4, 4, 4), 0);
    // Matches atan2 on the screen-sense vector everywhere.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            if (dx == 0 && dy == 0) continue;
            // dy is an integer, so -dy is never a negative zero, and atan2 gives PI, not -PI, for
            // a vector pointing left.
            EXPECT_NEAR(g_CalcuAngle(1.0, 1.0, 1.0 + dx, 1.0 + dy), std::atan2(-dy, dx), 1e-12) << dx << "," << dy;
        }

    EXPECT_NEAR(g_GetAngleToX(0, 0, 1, -1), 7 * PI / 4, 1e-12);
    EXPECT_EQ(g_GetAngleToX(0, 0, 1e-16, 0), 0);
}

TEST(QuorithAngles, Regions) {
    // A half-axis belongs to the region it opens: positive x to 1, positive y to 2, negative x to
    // 3, negative y to 4. The origin gives -1.
    struct { int x, y, want; } c[] = {{5, 0, 1}, {0, 5, 2}, {-5, 0, 3}, {0, -5, 4}, {0, 0, -1}, {3, -3, 4}, {-1, 2, 2}};
    for (auto& k : c) {
        EXPECT_EQ(g_GetRegion(k.x, k.y), k.want);
        EXPECT_EQ(g_GetRegion2(k.x, k.y), k.want);
    }
}

TEST(QuorithAngles, SweepsBetweenAnglesAndRays) {
    EXPECT_EQ(g_GetCrossAngle(0.5, 0.5, 0), 0);
    // Selector 1 sweeps upward from 0.5 to 1.0, selector 0 goes the other way round, and another
    // value gives 0.
    EXPECT_NEAR(g_GetCrossAngle(0.5, 1.0, 0), 2 * PI - 0.5, 1e-12);
    EXPECT_NEAR(g_GetCrossAngle(0.5, 1.0, 1), 0.5, 1e-12);
    EXPECT_EQ(g_GetCrossAngle(0.5, 1.0, 2), 0);
    EXPECT_NEAR(g_GetAngleAt(0.5, 1.0, 1, 0.5), 0.75, 1e-12);
    EXPECT_NEAR(g_GetAngleAt(6.0, 0.5, 1, 1.0), 0.5 + 2 * PI, 1e-12);  // not normalised
    EXPECT_EQ(g_GetAngleAt(6.0, 0.5, 5, 1.0), 0);

    // Swapping the two rays gives the rest of the turn: 3 PI / 2 here and PI / 2 below.
    EXPECT_NEAR(g_GetCrossAngle(tagPOINT{10, 0}, tagPOINT{0, 0}, tagPOINT{0, -10}), 3 * PI / 2, 1e-12);
    EXPECT_NEAR(g_GetCrossAngle(0.0, -10.0, 0.0, 0.0, 10.0, 0.0), PI / 2, 1e-12);
}

TEST(QuorithAngles, TurningDirection) {
    EXPECT_EQ(g_GetDirection(0.0, 1.0, 2.0), 1);
    EXPECT_EQ(g_GetDirection(2.0, 1.0, 0.0), 0);
    EXPECT_EQ(g_GetDirection(1.0, 1.0, 2.0), -1);
    // Growing across the wrap: 6.0, 0.5, 1.0 unrolls to about 6.0, 6.78, 7.28.
    EXPECT_EQ(g_GetDirection(6.0, 0.5, 1.0), 1);
    // About the centre, y-up: (10,0) -> (0,10) -> (-10,0) grows, clockwise on the screen.
    EXPECT_EQ(g_GetDirection(CPoint(10, 0), CPoint(0, 10), CPoint(-10, 0)), 1);
    EXPECT_EQ(g_GetDirection(CPoint(-10, 0), CPoint(0, 10), CPoint(10, 0)), 0);
}

TEST(QuorithAngles, CircleThroughThreePoints) {
    dPOINT pts[3] = {dPOINT(0, 0), dPOINT(10, 0), dPOINT(20, 0)};
    // Preset to odd values so that the check on r shows it was really set to 0 for collinear
    // points.
    dPOINT c(-1, -1);
    double r = 7;
    EXPECT_EQ(g_CalCirPara(pts, c, r), 0);
    EXPECT_EQ(r, 0);
    // In a right triangle the hypotenuse is the diameter, so the centre is its midpoint (5,5) and
    // the radius is sqrt(50).
    dPOINT tri[3] = {dPOINT(0, 0), dPOINT(10, 0), dPOINT(0, 10)};
    EXPECT_EQ(g_CalCirPara(tri, c, r), 1);
    EXPECT_NEAR(c.x, 5, 1e-8);
    EXPECT_NEAR(c.y, 5, 1e-8);
    EXPECT_NEAR(r, std::sqrt(50.0), 1e-8);
    dPOINT dup[3] = {dPOINT(1, 1), dPOINT(1, 1), dPOINT(5, 0)};
    EXPECT_EQ(g_CalCirPara(dup, c, r), 0);

    // The points are read from index 1 to 3; element 0 is only a filler. The radius 707.1 becomes
    // 707 in the integer outputs.
    int x[4] = {0, 0, 1000, 0}, y[4] = {0, 0, 0, 1000};
    int ir = 0, icx = 0, icy = 0;
    double rd, cxd, cyd;
    LONG rl;
    g_CalCirPara(x, y, &ir, &icx, &icy, &rd, &cxd, &cyd, &rl);
    EXPECT_EQ(icx, 500);
    EXPECT_EQ(icy, 500);
    EXPECT_EQ(ir, 707);
    EXPECT_EQ(rl, 707);
    EXPECT_NEAR(rd, std::sqrt(500000.0), 1e-6);

    double dcx, dcy, dr;
    EXPECT_EQ(g_CalCirPara(0, 0, 10, 0, 0, 10, dcx, dcy, dr), 1);
    EXPECT_DOUBLE_EQ(dcx, 5);
    EXPECT_DOUBLE_EQ(dcy, 5);
    // The marker 99 shows that this form leaves its centre alone when the points are collinear.
    dcx = 99;
    EXPECT_EQ(g_CalCirPara(0, 0, 1, 1, 2, 2, dcx, dcy, dr), 0);
    EXPECT_EQ(dcx, 99);

    double fcx, fcy, fr;
    EXPECT_EQ(g_FindCenter(0, 0, 5, 5, 10, 10, &fcx, &fcy, &fr), -1);
    EXPECT_EQ(g_FindCenter(-5, 0, 5, 0, 0, 5, &fcx, &fcy, &fr), 1);
    EXPECT_NEAR(fr, 5, 1e-9);

    CTPoint circ[3] = {CTPoint(-5, 0), CTPoint(5, 0), CTPoint(0, 5)};
    // 0 means on the circle within the tolerance, 1 means off it and 2 means the three points
    // define no circle. The limit is inclusive, as 7 = 5 + 2 still passes.
    EXPECT_EQ(g_IsPointAtCircle(circ, CTPoint(0, 7), 2.0), 0);  // exactly r + tol
    EXPECT_EQ(g_IsPointAtCircle(circ, CTPoint(0, 8), 2.0), 1);
    CTPoint line[3] = {CTPoint(0, 0), CTPoint(1, 1), CTPoint(2, 2)};
    EXPECT_EQ(g_IsPointAtCircle(line, CTPoint(0, 7), 2.0), 2);
}

TEST(QuorithAngles, ThreePointAngleAndCosine) {
    CTPoint v(0, 0);
    EXPECT_NEAR(g_Get3PointAngle(v, CTPoint(0, 10), CTPoint(10, 0)), PI / 2, 1e-12);
    EXPECT_NEAR(g_Get3PointAngle(v, CTPoint(10, 0), CTPoint(0, 10)), -PI / 2, 1e-12);
    // A straight angle gives PI in either order, whereas swapping the arms of a right angle flips
    // its sign.
    EXPECT_DOUBLE_EQ(g_Get3PointAngle(v, CTPoint(-10, 0), CTPoint(10, 0)), PI);
    EXPECT_DOUBLE_EQ(g_Get3PointAngle(v, CTPoint(10, 0), CTPoint(-10, 0)), PI);
    // An arm of zero length returns exactly 1e-15, not 0.
    EXPECT_EQ(g_Get3PointAngle(v, v, CTPoint(10, 0)), 1e-15);
    EXPECT_NEAR(g_Get3PointAngle(0.0, 0.0, 10.0, -1.0, 10.0, 1.0), -2 * std::atan(0.1), 1e-12);

    // The four points form two directed segments: (10,0) and (0,10) are perpendicular, giving 0.
    // Changing the last point makes the second (-5,0), which is opposite, giving -1.
    CTPoint pts[4] = {CTPoint(0, 0), CTPoint(10, 0), CTPoint(5, 5), CTPoint(5, 15)};
    EXPECT_NEAR(g_GetCosPoint(pts), 0, 1e-15);
    pts[3] = CTPoint(0, 5);
    EXPECT_NEAR(g_GetCosPoint(pts), -1, 1e-15);
}

TEST(QuorithAngles, Rotations) {
    // Type and selection are set to 1 so the checks can show that rotation keeps them.
    CTPoint p(10, 0, 1, 1);
    g_RotationPoint(CTPoint(0, 0), p, PI / 2);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, -10);
    EXPECT_EQ(p.nType, 1);
    EXPECT_EQ(p.bSelect, 1);
    p = CTPoint(110, 100);
    g_RotationPoint(CTPoint(100, 100), p, -PI / 2);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 110);

    dPOINT d(10, 0);
    // Selectors 0 and 1 turn (10,0) towards negative y for a positive angle, and 3 turns it the
    // opposite way.
    g_RotatePointAt(d, dPOINT(0, 0), PI / 2, 0);
    EXPECT_NEAR(d.x, 0, 1e-12);
    EXPECT_NEAR(d.y, -10, 1e-12);
    d = dPOINT(10, 0);
    g_RotatePointAt(d, dPOINT(0, 0), PI / 2, 3);
    EXPECT_NEAR(d.x, 0, 1e-12);
    EXPECT_NEAR(d.y, 10, 1e-12);
    d = dPOINT(12, 5);
    g_RotatePointAt(d, dPOINT(2, 5), PI / 2, 1);
    EXPECT_NEAR(d.x, 2, 1e-12);
    EXPECT_NEAR(d.y, -5, 1e-12);

    double x = 20, y = 10;
    g_RotatePointAt(&x, &y, tagPOINT{10, 10}, PI);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 10, 1e-12);
    x = 1, y = 0;
    // Here a positive angle turns x towards positive y, the reverse of g_RotationPoint.
    g_RotatePoint(&x, &y, PI / 2);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 1, 1e-15);
}

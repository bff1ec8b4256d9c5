// Plane-geometry helpers on doubles shared by the boolean and offset engines. Private to the
// library (hidden); one tolerance, 1e-6, throughout.
//
// zizodiviva_tests compiles shape_helpers.cpp, bool_engine.cpp and bool_passes.cpp in once, through
// tests/booleans_test.cpp, because the library hides them; other test files include headers only.
#pragma once

// Distance of (x1, y1) and (x2, y2).
double g_DistOfXYXY(double x1, double y1, double x2, double y2);

// Direction angle of the vector centre -> point, counter-clockwise with y up, in [0, 2pi);
// 0 when the two points are within 1e-6.
double g_GetAngleOfPointD(double cx, double cy, double px, double py);

// Circle through three points: 0 with centre and radius, -1 (outputs untouched) when the middle
// point lies on the segment of the other two.
int g_GetCircleOf3PtD(const double xs[3], const double ys[3], double& cx, double& cy, double& r);

// Crossing of a1 x + b1 y + c1 = 0 and a2 x + b2 y + c2 = 0: 1 and out written, 0 parallel,
// -1 the same line.
int g_GetCrossPtOfLineEquations(double a1, double b1, double c1, double a2, double b2, double c2,
                                double out[2]);

// p lies on the segment a-b (ends within 1e-6 per coordinate, or doubled area <= 1e-6 and strictly
// between the ends in x or in y).
bool g_IsPtOnSegmentD(double ax, double ay, double bx, double by, double px, double py);

// p inside the closed point array (last pair repeats the first) or on its boundary; false for n < 2.
bool g_IsPtInPolygonD(double px, double py, int n, const double pts[][2]);

// out = the point at distance d from p towards t; false (out = p when d < 1e-6, else untouched)
// when p and t are within 1e-6.
bool g_GetPointTowardAtDist(const double p[2], const double t[2], const double& d, double out[2]);

// The arc through in[0], in[1], in[2] as two cubic segments: out = P0, C1, C2, P1, C3, C4, P2.
// May move in[1] to the midpoint of the arc when a half sweep exceeds pi.
bool g_Arc3PtToTBeziersD(double in[3][2], double out[7][2]);

// Nearest integer with exact halves to the even neighbour (the library's conversion back to design
// units), held within the int range; NaN gives 0.
int g_RoundHalfEven(double v);

// The return stitch: the path cut into pieces of about one stitch length, each sewn forward, back
// and forward again (three or five passes), the passes spread sideways by the thickness and each
// backward pass reaching back beyond its piece by the overlap.
#include "runstitch_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dravik {

// Turns the point towards about origin by angle in radians, from the x axis to the y axis when
// positive. The distance from origin stays the same, and both marks come from flags.
static dPOINT Rotated(const dPOINT& origin, const dPOINT& towards, double angle, const dPOINT& flags) {
    const double vx = towards.x - origin.x, vy = towards.y - origin.y;
    const double c = std::cos(angle), s = std::sin(angle);
    return dPOINT(origin.x + vx * c - vy * s, origin.y + vx * s + vy * c, flags.nType, flags.bSelect);
}

static double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// asin of a ratio that may exceed 1 (a piece shorter than the thickness stands perpendicular).
static double SideAngle(double thickness, double length) {
    return std::asin(std::clamp(thickness / length, -1.0, 1.0));
}

// Sews A to X1, X1 to X2 and X2 to B for each piece. Both turns are by -theta but from opposite
// ends, so X1 and X2 fall on opposite sides of the path, each off it by the thickness. For A
// (0,0), B (10,0) and thickness 6, X1 is (8,-6) and X2 is (2,6).
static void ReturnThreeTimes(const std::vector<dPOINT>& P, double thickness, double overlap, CList<dPOINT>& out) {
    out.AddTail(P.front());
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const dPOINT &A = P[i], &B = P[i + 1];
        const double J = Dist(A, B);
        const double theta = SideAngle(thickness, J);
        const dPOINT X1 = Rotated(A, B, -theta, B);
        dPOINT X2 = Rotated(B, A, -theta, A);
        // From the second piece on, X2 is pushed out along its line from B until it lies (overlap
        // + 1) piece lengths away: 15 for a piece of 10 and an overlap of 0.5. The first piece has
        // nothing before it to overlap.
        if (i > 0) {
            const double e = Dist(X2, B);
            if (e >= 1e-6) {
                const double f = (overlap + 1) * J / e;
                X2.x = B.x + (X2.x - B.x) * f;
                X2.y = B.y + (X2.y - B.y) * f;
            } else {
                X2.x = B.x;
                X2.y = B.y;
            }
        }
        out.AddTail(X1);
        out.AddTail(X2);
        out.AddTail(B);
    }
}

// Sews five strokes per piece: A to X1, back to X2, forward to X4, back to X3 and forward to C. X3
// is worked out before X4, which is turned about it, yet X4 is sewn first.
static void ReturnManyTimes(const std::vector<dPOINT>& P, double thickness, double overlap, CList<dPOINT>& out) {
    out.AddTail(P.front());
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const dPOINT &A = P[i], &C = P[i + 1];
        const double J = Dist(A, C);
        const double theta = SideAngle(thickness, J);
        const dPOINT X1 = Rotated(A, C, -theta, C);
        dPOINT B = A;
        double phi = theta;
        if (i > 0) {
            const double reach = (overlap + 1) * J;
            if (J >= 1e-6) B = dPOINT(C.x + (A.x - C.x) * reach / J, C.y + (A.y - C.y) * reach / J);
            // The angle is taken anew from the longer reach, so that the sideways spread stays at
            // the thickness instead of growing with the overlap.
            phi = SideAngle(thickness, reach);
        }
        const dPOINT X2 = Rotated(X1, B, phi / 2, A);
        const dPOINT X3 = Rotated(C, B, -phi / 2, A);
        const dPOINT X4 = Rotated(X3, C, phi, C);
        out.AddTail(X1);
        out.AddTail(X2);
        out.AddTail(X4);
        out.AddTail(X3);
        out.AddTail(C);
    }
}

void g_BuildReturnStitches(CList<dPOINT>& pieces, int count, double thickness, double overlap) {
    if (pieces.IsEmpty()) return;
    const std::vector<dPOINT> P = ToVector(pieces);
    CList<dPOINT> figure;
    if (count == 3) ReturnThreeTimes(P, thickness, overlap, figure);
    else ReturnManyTimes(P, thickness, overlap, figure);
    pieces.RemoveAll();
    pieces.AddTail(&figure);
}

void g_BuildReturnSections(const CList<dPOINT>& prepared, const STITCH_PARAM& sp, CList<dPOINT>& points) {
    const int count = std::clamp((int)sp.bReturnCount, 3, 5);
    const double step = sp.dReturnLen;
    if (!UsableLength(step)) return;
    // A backward pass is (overlap + 1) times as long as its piece, so the pieces are cut shorter
    // to bring that pass back to about one step: step 30 and overlap 0.5 give pieces of 20.
    const double backStep = step / (sp.dReturnOverlap + 1);
    const double curveMin = std::min(step, sp.dReturnMinLen);
    const double chord = sp.dReturnChord * 10;

    const std::vector<dPOINT> Q = ToVector(prepared);
    size_t i = 0;
    while (i < Q.size()) {
        const dPOINT& p = Q[i];
        CList<dPOINT> section;
        size_t next;
        if (p.nType == 0) {
            if (i + 1 >= Q.size()) break;
            CList<dPOINT> segment;
            segment.AddTail(p);
            segment.AddTail(Q[i + 1]);
            g_ResampleSectionByStep(segment, step, section);
            next = i + 1;
        } else if (p.nType == 1 || p.nType == 2) {
            if (i + 3 >= Q.size()) break;
            CList<dPOINT> chain;
            for (size_t k = i; k <= i + 3; ++k) chain.AddTail(Q[k]);
            g_BezierToPolylineAdaptive(chord, chain, section, step, curveMin);
            next = i + 3;
        } else {
            // A control point without its curve node begins no section; nothing follows here.
            ++i;
            continue;
        }
        if (!points.IsEmpty()) points.RemoveTail();  // the new section starts there
        if (!section.IsEmpty()) {
            CList<dPOINT> pieces;
            if (section.GetCount() > 2) {
                // The first piece keeps its full step because its backward pass is not lengthened;
                // the rest, from the second point on, is cut again at backStep. A section of 90
                // with step 30 and overlap 0.5 becomes 30, 20, 20, 20.
                pieces.AddTail(section.RemoveHead());
                g_ResampleSectionByStep(section, backStep, pieces);
            } else {
                pieces.AddTail(&section);
            }
            // Called once per section, so the rule for the first piece applies anew after each
            // node and no backward pass reaches over a corner into the section before.
            g_BuildReturnStitches(pieces, count, sp.dReturnThickness, sp.dReturnOverlap);
            points.AddTail(&pieces);
        }
        i = next;
    }
}

// The stitches are gathered in a list of their own because the travel stitches are found by
// searching the whole figure, and stitches already in out must not take part. An empty path or an
// unusable length leaves out as it was.
void g_CreateReturnRun(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end, const STITCH_PARAM& sp,
                       CList<STITCH_PT>& out) {
    if (path.IsEmpty() || !UsableLength(sp.dReturnLen)) return;
    CList<dPOINT> prepared, points;
    g_PrepareOutlinePath(path, closed, start, end, prepared);
    g_BuildReturnSections(prepared, sp, points);
    CList<STITCH_PT> stitches;
    g_DPointListToRunStitches(points, stitches);
    g_AddTravelStitches(stitches, closed, start, end);
    out.AddTail(&stitches);
}

}  // namespace dravik

// The two side lines of a centre-input band: centre-line preparation, the offsets and joints of
// the sides, the clean-up of the joints, the rounding options and the builder that ties them
// together. Side A lies a to the right of the direction of travel, side B b to the left. Lengths
// are stitch units (0.1 mm). Work routines take side B first.
#pragma once

#include "fill_kernel.h"

namespace tessaro {

// Flattens the centre line's cubic pieces and marks each point: 0 key point, 1 midpoint of a
// long segment or split point of a long curve, 3 ordinary. Appends to out.
void g_PrepareCentreLine(const CList<dPOINT>& centre, bool closed, double step, CList<dPOINT>& out);

// One point on each side, square to the direction p->q.
void g_OffsetSidesAtPoint(CList<dPOINT>& sideB, CList<dPOINT>& sideA, dPOINT p, dPOINT q, double a, double b);
// The joint at a key point: two points on each side, a mitre, or a rounded spike past 165 degrees.
void g_JoinSidesAtVertex(CList<dPOINT>& sideB, CList<dPOINT>& sideA, dPOINT prev, dPOINT c, dPOINT next, double a,
                         double b);
// The same where the legs' widths differ (a and b before the vertex, aOut and bOut after it) and
// the tip of a mitre or spike may reach no farther from the vertex than reachA or reachB.
void g_JoinSidesAtVertex(CList<dPOINT>& sideB, CList<dPOINT>& sideA, dPOINT prev, dPOINT c, dPOINT next, double a,
                         double b, double aOut, double bOut, double reachA, double reachB);

// Removes the loops and overlaps that the joints leave, joint by joint on both sides.
void g_CleanSideJoints(CList<dPOINT>& sideB, CList<dPOINT>& sideA, bool closed);
// Inserts the arc a->r->b (apex r left out) between the two positions, which follow the insertions.
void g_InsertRoundedCorner(CList<dPOINT>& side, POSITION& after, POSITION& before, dPOINT a, dPOINT r, dPOINT b);

// Trims the overlap where a closed side's start and end meet.
void g_CloseSideLoops(CList<dPOINT>& sideB, CList<dPOINT>& sideA);
// Turns the midpoints of runs that both sides share into key points (ratio 0.5 only).
void g_MarkPairedMidpoints(CList<dPOINT>& sideB, CList<dPOINT>& sideA, double ratio);

// The rounding options of the region: corners of each side, head and tail of the band.
void g_RoundCentricSides(CList<dPOINT>& side1, CList<dPOINT>& side2, const FILL_REGION& region);
void g_RoundSideCorners(CList<dPOINT>& side, bool closed, double L, double angle);
void g_RoundSidesHead(CList<dPOINT>& sideA, CList<dPOINT>& sideB, double L);
void g_RoundSidesTail(CList<dPOINT>& sideA, CList<dPOINT>& sideB, double L);

// side1 (side A) and side2 (side B) of the band, corner marks flag 4; rounded as the region asks.
void g_GetCentricSideLines(const CList<dPOINT>& centre, bool closed, FILL_REGION& region, CList<dPOINT>& side1,
                           CList<dPOINT>& side2, double a, double b, double step);
// The same without the rounding.
void g_GetCentricSideLines2(const CList<dPOINT>& centre, bool closed, CList<dPOINT>& side1, CList<dPOINT>& side2,
                            double a, double b, double step);

}  // namespace tessaro

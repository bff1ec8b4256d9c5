// The flexible split: a tiled pattern of lines laid over a finished fill in the frame straightened
// along the region's mid line; every stitch gets a needle point where it crosses a pattern line.
//
// In the straightened frame x is the distance along the mid line to where a row crosses it and y
// the signed distance from there along the row. S is the list of the rows' straightened points
// (a point shared by two rows stored once); G holds one entry per straightened row (positions in
// S, bGroupKind 0 a main row, 1 a connecting row). Marked crossings carry flag1 10. Lengths are
// stitch units (0.1 mm); the pattern settings of FILL_PARAM are millimetres.
#pragma once

#include "fill_kernel.h"

namespace tessaro {

// Inserts the needle points of the texture pattern (stFlex and the dFlex sizes of params) into the
// stitches of the rows of the row index. side1 and side2 are the paired side lines the rows were
// built from. The stitch list only grows.
void g_ApplyFlexibleSplit(const CList<dPOINT>& side1, const CList<dPOINT>& side2, const FILL_PARAM& params,
                          CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows);

// Appends the midpoints of the rungs (point i of each side) to out.
void g_BuildMidLine(const CList<dPOINT>& side1, const CList<dPOINT>& side2, CList<dPOINT>& out);
// Appends the straightened copies of the rows to S and their entries to G.
void g_StraightenRows(const CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, const CList<dPOINT>& mid,
                      CList<dPOINT>& S, CList<GROUP_INFO>& G);
// Carries a[2] by the rigid motion that takes the row a[0] -> a[1] onto its copy b[0] -> b[1];
// the result goes to b[2].
void g_MapPointByRowFrame(dPOINT a[3], dPOINT b[3]);
// Carries the marked points of each copy back onto its row as needle points (type 5, mark 1).
// Points on the axes or not strictly inside the region box are left out.
void g_InsertFlexNeedlePoints(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, const dPOINT box[3],
                              const CList<dPOINT>& S, const CList<GROUP_INFO>& G);
void g_CopyBoundingBox(dPOINT to[3], const dPOINT from[3]);

// ---- tiling -------------------------------------------------------------------------------------

// Tiles the pattern over the straightened rows and marks its crossings with them in S.
void g_LayFlexPattern(CList<dPOINT>& S, const CList<GROUP_INFO>& G, const FILL_PARAM& params);
// The pattern lines as one flattened list; flag1 255 ends a line.
void g_FlattenPatternLines(const SPLIT_SET& set, CList<dPOINT>& out);
// Halves the cubic pieces of a chain (3n + 1 points) that are long or bent, then keeps the
// on-curve points. out is emptied first.
void g_FlattenBezierAdaptive(const CList<dPOINT>& chain, CList<dPOINT>& out);
// Marks the crossings of the tile with the row F..L of S, then sorts the row's run.
void g_MarkRowCrossings(CList<dPOINT>& S, const CList<dPOINT>& tile, POSITION F, POSITION L);
// The same against the row stretched to v1 -> v2, crossings carried back onto the row.
void g_MarkStretchedRowCrossings(CList<dPOINT>& S, const CList<dPOINT>& tile, POSITION F, POSITION L, dPOINT v1,
                                 dPOINT v2);
// Sorts the points from F up to, not including, L along the direction F -> L (stable).
void g_SortRunAlongRow(CList<dPOINT>& list, POSITION F, POSITION L);
// 1 when the segment p-q lies wholly outside the box, else 0.
int g_SegmentMissesBox(const dPOINT box[3], const dPOINT& p, const dPOINT& q);
// 0 the segments meet (out written), -1 they lie on one line, 1 they do not meet.
int g_IntersectSegments(const dPOINT& p1, const dPOINT& p2, const dPOINT& q1, const dPOINT& q2, dPOINT& out);
// A point on a segment: at one of its ends, or on its line strictly between the ends in x or y.
bool g_IsOnFlexSegment(const dPOINT& x, const dPOINT& a, const dPOINT& b);

}  // namespace tessaro

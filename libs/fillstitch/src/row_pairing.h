// The row machinery shared by every row-based fill: edges and sides paired into rungs, rows turned
// into stitches, a section's end rows and the travel paths through its middle, and the E-stitch and
// straight-line generators. Lengths are internal units (0.1 mm). In dPOINT, bSelect 4 marks a
// corner that bounds a section. Section indices are four ints, -1 when unset: [0] start row on
// side A, [1] end row on side A, [2] start row on side B, [3] end row on side B.
#pragma once

#include "fill_kernel.h"

namespace tessaro {

// ---- pairing ----------------------------------------------------------------------------------

// Copies of the points from first up to and including last; nothing for an empty list or a null
// first position.
void g_AppendDPointRange(const CList<dPOINT>& source, POSITION first, POSITION last, CList<dPOINT>& out);

// The two edges of a two-edge (type 5) or opposite-edge (type 4) region, flattened, with every pair
// line recorded on both as a matching pair of corners. Appends to edge1 and edge2.
void g_PairTwoEdges(const CList<dPOINT>& points, const FILL_REGION& region, CList<dPOINT>& edge1,
                    CList<dPOINT>& edge2);

// Cuts a long section pair into halves by inserting matching corners, until every piece is shorter
// than twice the step measured across the rows.
void g_SubdivideSectionPair(CList<dPOINT>& side1, CList<dPOINT>& side2, POSITION first1, POSITION last1,
                            POSITION first2, POSITION last2, double step);

// Appends the same number of points to both outputs, spread evenly by length across the local row
// direction of each corner-bounded piece.
void g_PairSectionByProjection(const CList<dPOINT>& section1, const CList<dPOINT>& section2, CList<dPOINT>& out1,
                               CList<dPOINT>& out2, double step);

// Pairs two sides section by section into rungs (item i of out1 with item i of out2).
void g_PairSideSections(const CList<dPOINT>& side1, const CList<dPOINT>& side2, CList<dPOINT>& out1,
                        CList<dPOINT>& out2, double step);

// Drops every rung whose two ends both lie within near of the ends of the rung kept before it; the
// first and the last rung stay. Where a side's nodes bunch (a glyph's corner drawn with many tiny
// segments) pairing lays rungs a few hundredths of a millimetre apart, and a kind that sews each
// rung end once or twice punches one spot again and again.
void g_DropBunchedRungs(CList<dPOINT>& side1, CList<dPOINT>& side2, double near);
// Where rungs fan out from one spot of a side (the tight end of a counter's inner side), moves
// each rung's end there along the rung to the least depth, in steps of near, at which it keeps near
// from the fan's ends before it, so the spot is not punched by every rung; the first rung of a fan
// and the list's last rung stay.
void g_StaggerFannedRungEnds(CList<dPOINT>& side1, CList<dPOINT>& side2, double near);
// The share of the pairing step within which the kinds that sew rung ends more than once take
// two rungs as one.
constexpr double kBunchedRungShare = 0.25;

// Pairs like g_PairSideSections, then moves every point of out2 half a rung forward along side 2.
void g_PairSidesForZigzag(const CList<dPOINT>& side1, const CList<dPOINT>& side2, CList<dPOINT>& out1,
                          CList<dPOINT>& out2, double step);

// Both sections in ceil(longer length / step) points at equal arc-length spacing.
void g_ResampleSectionPairEqually(const CList<dPOINT>& section1, const CList<dPOINT>& section2,
                                  CList<dPOINT>& out1, CList<dPOINT>& out2, double step);

// ---- rows -------------------------------------------------------------------------------------

// Consecutive points pair into rows; appends the stitches with the turns of the fill kind. A return
// row between rows k and k + 1 runs between the midpoints of their ends, or, when turnEnds holds
// points 2k and 2k + 1, from the first (between the rows' last ends) to the second (between their
// first ends): points on the sides themselves, which a straight midpoint is not on a curved side.
void g_EmitRowsWithTurns(const CList<dPOINT>& rows, const STITCH_PARAM& stitch, CList<STITCH_PT>& out,
                         const CList<dPOINT>* turnEnds = nullptr);

// Rows of a section in two parts that both end on the end row.
void g_EmitSectionRows(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const STITCH_PARAM& stitch,
                       const int indices[4], CList<STITCH_PT>& out1, CList<STITCH_PT>& out2);
// The zigzag form: rows walked from the high end pair A[i] with B[i - 1].
void g_EmitZigzagSectionRows(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const STITCH_PARAM& stitch,
                             const int indices[4], CList<STITCH_PT>& out1, CList<STITCH_PT>& out2);

// ---- end rows and centre paths ----------------------------------------------------------------

void g_FindSectionEndIndices(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, BYTE closed, int indices[4],
                             dPOINT start, dPOINT end);
// The first segment, the middle and the last segment resampled apart, so the end vertices stay.
void g_ResampleEndSegments(const CList<dPOINT>& polyline, CList<dPOINT>& out, double step);

// firstTo: where the first path ends in place of the first part's first row (where an underlay
// begins); that point itself is not part of the path.
void g_BuildSectionCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, BYTE closed, int offsetSwitch,
                              BYTE sawtoothOn, int sawtoothSide, CList<STITCH_PT>& path1, CList<STITCH_PT>& path2,
                              int indices[4], dPOINT start, dPOINT end, double step, double offset,
                              const dPOINT* firstTo = nullptr);
void g_BuildTatamiCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const FILL_REGION& region,
                             int offsetSwitch, CList<STITCH_PT>& path1, CList<STITCH_PT>& path2, int indices[4],
                             double step, double offset);
void g_BuildZigzagCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, BYTE closed, int offsetSwitch,
                             int indices[4], CList<STITCH_PT>& path1, CList<STITCH_PT>& path2, dPOINT cornerB,
                             dPOINT start, dPOINT end, double step, double offset);
void g_BuildStraightCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const FILL_REGION& region,
                               CList<STITCH_PT>& path1, CList<STITCH_PT>& path2, int indices[4], double step);

// ---- generators -------------------------------------------------------------------------------

// A run along side 1 with a spoke to side 2 and back from every row end; runs + 1 points per leg.
void g_CreateEStitchRows(const CList<dPOINT>& side1, const CList<dPOINT>& side2, int runs, CList<STITCH_PT>& out);

// The rows as a needle zigzag in two parts split at the end row, legs cut into stitches of at most
// length. The first part begins on side A when g_StraightLineFirstRowOnA holds.
void g_CreateStraightLineStitch(const int indices[4], CList<STITCH_PT>& out1, CList<STITCH_PT>& out2, double length,
                                const CList<dPOINT>& side1, const CList<dPOINT>& side2);

// Whether the straight-line fill's first row begins on side A: its rows, alternating, then reach the
// end row on the side the end lies on. n is the point count of each side.
bool g_StraightLineFirstRowOnA(const int indices[4], int n);

// ---- shared helpers ---------------------------------------------------------------------------

// A count computed in double, refused (memory exception) when it is not finite or too large.
int g_CheckedRowCount(double n);

}  // namespace tessaro

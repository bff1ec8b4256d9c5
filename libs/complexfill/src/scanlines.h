// The decomposition that every row-sewing fill runs: a direction line fitted to the region, cut
// lines laid across it, the lines cut by the contours into inside pieces, the cut points
// numbered along the contours and the pieces of consecutive lines joined into fill groups.
// Lengths are kernel units (0.1 mm).
#pragma once

#include <functional>

#include "crossing_order.h"
#include "kernel_records.h"

struct FILL_REGION;
struct FILL_PARAM;

namespace plorwin {

// The contour's bounding box in the frame turned by the fill angle, its corners turned back:
// upper-left, lower-left, upper-right, lower-right, centre. Only x and y are ever set.
struct ROTATED_BOX {
    tagSunkenPoint Point[5];
};
enum { kBoxUpperLeft = 0, kBoxLowerLeft = 1, kBoxUpperRight = 2, kBoxLowerRight = 3, kBoxCentre = 4 };

// One cut point of a contour, as the numbering collects them.
struct _tagPtsInfo {
    int Contour = 0;
    int CutLine = 0;
    double x = 0.0;
    double y = 0.0;
    BYTE Type = 0;
    BYTE Kind = 0;
};

// Local work lists that free their records on every exit, an exception's included.
struct OWNED_POINTS : LINKLIST {
    ~OWNED_POINTS() { RemoveAllPoints(); }
};
struct OWNED_SEGMENTS : LINKLIST {
    ~OWNED_SEGMENTS() { RemoveAllSegments(); }
};
struct OWNED_CELLS : LINKLIST {
    ~OWNED_CELLS() { RemoveAllCells(); }
};

// ---- region, direction line and box --------------------------------------------------------

int g_CountRegionHoles(const FILL_REGION& region);
// The region's direction-line contour (Kind 2) into out; the last one wins. Nothing when the
// region's point list is empty.
void g_GetKind2Contours(const FILL_REGION& region, const CList<dPOINT>& points, LINKLIST& out);
void g_InitRectPointRecord(ROTATED_BOX& box);
// Copies of the points turned by minus the angle (radians); out loses its nodes, not its points.
void g_RotatePointList(const LINKLIST& in, LINKLIST& out, double angle);
// The corners and centre of the box from x0 to x1 and y0 to y1 (upper left at y1).
void g_SetBoxFromExtents(double x0, double y0, double x1, double y1, tagSunkenPoint& upperLeft,
                         tagSunkenPoint& lowerRight, tagSunkenPoint& centre);
// Upper-left (min x, max y), lower-right (max x, min y) and their midpoint.
void g_GetBoxOfPointList(const LINKLIST& list, tagSunkenPoint& upperLeft, tagSunkenPoint& lowerRight,
                         tagSunkenPoint& centre);
void g_RotateBoxBack(const tagSunkenPoint& upperLeft, const tagSunkenPoint& lowerRight, const tagSunkenPoint& centre,
                     ROTATED_BOX& box, double angle);
// Replaces the two-point direction line by one at the same angle folded into [0, 180] degrees
// that spans the contour's turned box plus 5 at each end. Nothing when either list is empty.
void g_FitDirectionLineToContour(const LINKLIST& outer, LINKLIST& direction, ROTATED_BOX& box);

// ---- cut-line layers (positions measured from the box's lower-left corner upwards) ---------

// The most lines one layer is given: 0.01 mm apart over the largest hoop (5,000 mm, in the fills'
// 0.1 mm units) takes half as many. A layer that would need more is not laid, and the fill comes
// out empty rather than filling memory with rows no machine could sew.
constexpr double kMaxCutLines = 1000000;

// n + 1 lines evenly over the box height less 2 at each side; n from the spacing.
void g_CutParallelLines(LINKLIST& points, LINKLIST& segments, double spacing, double offset, const LINKLIST& direction,
                        const ROTATED_BOX& box);
void g_CutParallelLinesByStep(LINKLIST& points, LINKLIST& segments, double spacing, double second, int flag,
                              const LINKLIST& direction, const ROTATED_BOX& box);
void g_CutParallelLinesFromOffset(LINKLIST& points, LINKLIST& segments, double start, double step,
                                  const LINKLIST& direction, const ROTATED_BOX& box);
void g_CutParallelLinesFromFifth(LINKLIST& points, LINKLIST& segments, double spacing, const LINKLIST& direction,
                                 const ROTATED_BOX& box);
// One cut line through the point at distance v from the lower-left corner towards the upper-left.
void g_AddCutLineAt(LINKLIST& points, LINKLIST& segments, double v, int number, const LINKLIST& direction,
                    const ROTATED_BOX& box);

// ---- cutting by the region -----------------------------------------------------------------

// Replaces every cut line by its crossings with the region, paired into inside pieces; the
// twins of the crossings go into the contours. Lines without a piece are dropped.
void g_CutScanLinesByRegion(LINKLIST& outer, LINKLIST* holes, int holeCount, LINKLIST& points, LINKLIST& segments);
// Merges coinciding crossings, doubles a crossing where two inside stretches meet (Type 7) and
// drops what does not bound an inside piece.
void g_PairCrossings(LINKLIST& crossings, const LINKLIST& outer, const LINKLIST* holes, int holeCount);
// The same with the midpoint test given: outside(a, b) answers as g_IsMidpointOutsideRegion.
void g_PairCrossingsBy(LINKLIST& crossings, bool hasOuter,
                       const std::function<int(const tagSunkenPoint&, const tagSunkenPoint&)>& outside);
// Crossings of one line into work (a copy of the line) and crossings (sorted and paired);
// the crossing routine gets the segment's CutLine, the crossings get number.
void g_CutOneLineByRegion(LINKLIST& outer, LINKLIST* holes, int holeCount, const FILL_SEGMENT& line, int number,
                          LINKLIST& work, LINKLIST& crossings);
double g_GetPairsLength(const LINKLIST& crossings);
// Two families at once: line by line the family with more crossings (then the longer pieces,
// then A) gives its crossings to A and its uncut line to B.
void g_CutLinePairsByRegion(const LINKLIST& segmentsA, const LINKLIST& segmentsB, LINKLIST& outer, LINKLIST* holes,
                            int holeCount, LINKLIST& outPointsA, LINKLIST& outSegmentsA, LINKLIST& outPointsB,
                            LINKLIST& outSegmentsB);

// ---- numbering and groups ------------------------------------------------------------------

void g_NumberSpecialVertices(const LINKLIST& outer, const LINKLIST* holes, int holeCount, LINKLIST& points);
void g_BuildGroupsFromSegments(const LINKLIST& segments, LINKLIST& groups);
// Drops groups without any link, from the tail, while at least two remain.
void g_RemoveIsolatedGroups(LINKLIST& groups);
// Outline (EdgeA), mid path (EdgeB, last row to first) and corner points of every group.
void g_BuildGroupMidPaths(LINKLIST& groups, int flag, double distance);
void g_BuildGroupMidPaths2(LINKLIST& groups);
// Frees every group with the records of its lists.
void g_FreeFillGroups(LINKLIST& groups);

// ---- the decomposition of one engine -------------------------------------------------------

// The engines that run the decomposition; each picks its cut lines and group passes.
enum DECOMPOSE_ENGINE {
    kDecomposeSatin,          // satin and zigzag
    kDecomposeTatami,
    kDecomposeEStitch,
    kDecomposeGrid,           // grid and straight line
    kDecomposeMotif,
    kDecomposePatternSplit,   // pattern repeat split
    kDecomposeKind15,
    kDecomposeUnderlayRows,
    kDecomposeZigzagUnderlay,
};

struct DECOMPOSE_INPUT {
    double Spacing = 0.0;      // row spacing; the step of the motif families
    double Second = 0.0;       // second distance of the stepped layer
    int StepFlag = 0;          // stepped layer: step by the spacing
    double FirstStart = 0.0;   // motif: start of the first family
    double SecondStart = 0.0;  // motif: start of the second family
    const FILL_PARAM* Param = nullptr;             // gradient block, where the engine has one
    double GradientStart = -1.0;  // the gradient's first cut line; negative: at the spacing
    const CList<dPOINT>* Direction = nullptr;      // the engine's own direction line; null: Kind 2
    int MidFlag = 0;
    double MidDistance = 0.0;
    tagSunkenPoint Start;      // start and end points of the stitching
    tagSunkenPoint End;
};

// The work lists of one decomposition; everything is freed when the owner goes.
struct FILL_DECOMPOSITION {
    LINKLIST Outer;
    LINKLIST* Holes = nullptr;
    int HoleCount = 0;
    LINKLIST Direction;
    ROTATED_BOX Box;
    LINKLIST CutPoints;
    LINKLIST CutSegments;
    LINKLIST CutPointsB;    // motif: the uncut lines of the chosen family
    LINKLIST CutSegmentsB;
    LINKLIST Groups;
    LINE_END NearStart;
    LINE_END NearEnd;

    FILL_DECOMPOSITION() = default;
    ~FILL_DECOMPOSITION();
    FILL_DECOMPOSITION(const FILL_DECOMPOSITION&) = delete;
    FILL_DECOMPOSITION& operator=(const FILL_DECOMPOSITION&) = delete;
};

// Contours, direction line, cut lines, cutting, numbering, groups, their passes and the row
// ends nearest to the start and end points, as the engine's choices say. The sewing order is
// the engine's own step.
void g_DecomposeRegion(DECOMPOSE_ENGINE engine, const FILL_REGION& region, const CList<dPOINT>& points,
                       const DECOMPOSE_INPUT& input, FILL_DECOMPOSITION& out);

}  // namespace plorwin

// Stipple paths: the working record, point records and geometry, the three point sources
// (scan-line lattice, square tiling, offset rings), Bezier smoothing, point-list operations and
// the grid tour of the offset-ring mode. Coordinates are stipple units (design units divided by
// coordScale).
#pragma once

#include <clipper.hpp>

#include <memory>
#include <vector>

namespace plorwin::stipple {

struct STIPPLE_POINT {
    double x = 0.0;
    double y = 0.0;
    unsigned char valid = 1;  // 0 marks a missing point
    int tag = 0;
};

struct STIPPLE_SEGMENT {
    STIPPLE_POINT start;
    STIPPLE_POINT end;
};

struct STIPPLE_POLYGON {
    std::vector<STIPPLE_POINT> points;  // closed: the first point repeated at the end
    unsigned char hole = 0;
};

struct STIPPLE_REGION {
    std::vector<STIPPLE_POLYGON> polygons;
};

struct STIPPLE_SQUARE {
    STIPPLE_POINT corners[4];  // corner 0 is the anchor, the rest counter-clockwise (y up)
    int kind = 1;              // 1 along the axes, 2 turned by angle
    double angle = 3.1415926 / 6;
    double side = 0.0;
};

// Nodes of the path generators' trees; they own their layout, the settings only own the nodes.
struct STIPPLE_WALK_NODE;
struct STIPPLE_TREE_NODE;

struct STIPPLE_SETTINGS {
    double spacing = 3.0;
    double width = 0.0;
    STIPPLE_REGION region;
    int lineExtent = 50000;
    double coordScale = 1000.0;
    double clipScale = 100.0;
    int mode = 0;
    std::vector<STIPPLE_POINT> walkPoints;
    std::vector<STIPPLE_POINT> treeWalk;
    std::vector<STIPPLE_POINT> outlinePoints;
    std::vector<STIPPLE_POINT> smoothPoints;
    STIPPLE_WALK_NODE* walkRoot = nullptr;
    std::vector<std::shared_ptr<STIPPLE_WALK_NODE>> walkNodes;
    STIPPLE_TREE_NODE* treeRoot = nullptr;
    std::vector<std::shared_ptr<STIPPLE_TREE_NODE>> treeNodes;
    std::vector<STIPPLE_SQUARE> squares;
    int seed = 1;
};

// The settings of this thread, made with the defaults on first use.
STIPPLE_SETTINGS& g_GetStippleSettings();
// Frees the nodes and the settings; the next access starts again from the defaults.
void g_ReleaseStippleSettings();

// Releases the settings when it goes out of scope, however the scope is left.
class STIPPLE_SETTINGS_SCOPE {
public:
    STIPPLE_SETTINGS_SCOPE() = default;
    ~STIPPLE_SETTINGS_SCOPE() { g_ReleaseStippleSettings(); }
    STIPPLE_SETTINGS_SCOPE(const STIPPLE_SETTINGS_SCOPE&) = delete;
    STIPPLE_SETTINGS_SCOPE& operator=(const STIPPLE_SETTINGS_SCOPE&) = delete;
};

// Point and segment operations.
STIPPLE_POINT g_AddStipplePoints(const STIPPLE_POINT& a, const STIPPLE_POINT& b);
STIPPLE_POINT g_DivideStipplePoint(const STIPPLE_POINT& p, double s);
bool g_NearlyEqual(double a, double b);
bool g_StipplePointEquals(const STIPPLE_POINT& p, double x, double y);
bool g_StipplePointDiffers(const STIPPLE_POINT& p, const STIPPLE_POINT& q);
STIPPLE_SEGMENT g_MakeStippleSegment(double x0, double y0, double x1, double y1);
double g_StippleDistance(const STIPPLE_POINT& p, const STIPPLE_POINT& q);
double g_StippleVertexAngle(const STIPPLE_POINT& v, const STIPPLE_POINT& p, const STIPPLE_POINT& q);
double g_SegmentTurnDegrees(const STIPPLE_SEGMENT& a, const STIPPLE_SEGMENT& b);
// 0 parallel, 1 crossing within both, 2 the lines cross outside a segment.
int g_CrossStippleSegments(const STIPPLE_SEGMENT& a, const STIPPLE_SEGMENT& b, STIPPLE_POINT* out);
bool g_StipplePointInPolygon(const STIPPLE_POLYGON& polygon, const STIPPLE_POINT& p);

// Scan-line lattice.
std::vector<STIPPLE_POINT> g_SortRowPoints(const std::vector<STIPPLE_POINT>& points, double y);
std::vector<STIPPLE_POINT> g_SortColumnPoints(const std::vector<STIPPLE_POINT>& points, double x);
std::vector<STIPPLE_POINT> g_RowCrossings(const STIPPLE_POLYGON& polygon, double y);
std::vector<STIPPLE_POINT> g_ColumnCrossings(const STIPPLE_POLYGON& polygon, double x);
std::vector<STIPPLE_SEGMENT> g_RowSpans(const STIPPLE_REGION& region, double y);
std::vector<STIPPLE_SEGMENT> g_ColumnSpans(const STIPPLE_REGION& region, double x);
std::vector<STIPPLE_SEGMENT> g_HorizontalScanSpans(const STIPPLE_REGION& region, double spacing);
std::vector<STIPPLE_SEGMENT> g_VerticalScanSpans(const STIPPLE_REGION& region, double spacing);
std::vector<STIPPLE_POINT> g_MakeLatticePoints(const STIPPLE_REGION& region, double spacing);

// Square tiling.
STIPPLE_SQUARE g_MakeStippleSquare(double x, double y, unsigned char valid, int tag, int kind, double side);
STIPPLE_SQUARE g_SquareAtCorner0(const STIPPLE_SQUARE& s);
STIPPLE_SQUARE g_SquareAtCorner1(const STIPPLE_SQUARE& s);
STIPPLE_SQUARE g_SquareAtCorner2(const STIPPLE_SQUARE& s);
STIPPLE_SQUARE g_SquareAtCorner3(const STIPPLE_SQUARE& s);
bool g_SameSquareCorners(const STIPPLE_SQUARE& a, const STIPPLE_SQUARE& b);
bool g_IsInsideStippleRegion(const STIPPLE_REGION& region, const STIPPLE_POINT& p);
bool g_AnyUsefulSquare(const STIPPLE_REGION& region, const std::vector<STIPPLE_SQUARE>& list);
void g_GrowSquareTiling(const STIPPLE_REGION& region, const STIPPLE_SQUARE& start);
std::vector<STIPPLE_POINT> g_MakeSquareTilingPoints(const STIPPLE_REGION& region, double spacing);

// Offset rings.
std::vector<STIPPLE_POINT> g_MakeOffsetRingPoints(const STIPPLE_REGION& region, double spacing);

// Smoothing.
std::vector<STIPPLE_POINT> g_MakeStippleBezierControls(const std::vector<STIPPLE_POINT>& points);
void g_FlattenStippleBeziers(const std::vector<STIPPLE_POINT>& controls);
void g_SubdivideStippleBezier(const STIPPLE_POINT& q0, const STIPPLE_POINT& q1, const STIPPLE_POINT& q2,
                              const STIPPLE_POINT& q3);

// Point-list operations.
std::vector<STIPPLE_POINT> g_ResamplePolyline(std::vector<STIPPLE_POINT> points, int limitAngle, double step);
std::vector<std::vector<STIPPLE_POINT>> g_SplitAtCorners(int limitAngle, std::vector<STIPPLE_POINT> points);
STIPPLE_POINT g_NextDistinctPoint(int i, const std::vector<STIPPLE_POINT>& points);
STIPPLE_POINT g_PreviousDistinctPoint(int i, const std::vector<STIPPLE_POINT>& points);
std::vector<double> g_SegmentLengths(const std::vector<STIPPLE_POINT>& points);
std::vector<STIPPLE_POINT> g_ThinPoints(std::vector<STIPPLE_POINT> points, double threshold);
ClipperLib::Path g_ToIntegerPoints(std::vector<STIPPLE_POINT> points);
std::vector<STIPPLE_POINT> g_RemoveDuplicatePoints(std::vector<STIPPLE_POINT> points);
double g_MinDistanceToPoints(const STIPPLE_POINT& p, std::vector<STIPPLE_POINT> points);
bool g_IsNewSquare(const STIPPLE_SQUARE& square);

// Whether a spacing or step can divide anything: finite and above 1e-6.
bool g_UsableStep(double step);

// Grid tour of the offset-ring mode.
void g_BuildGridTour(const std::vector<STIPPLE_POINT>& points, std::vector<STIPPLE_POINT>& out);

}  // namespace plorwin::stipple

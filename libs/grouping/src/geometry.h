// The grouping library's own geometry on library-unit points: line and segment tests, cubic
// flattening and splitting, outline probes that make crossing records, and the rail and path
// operations of the column builders. No state; outputs only through the arguments.
#pragma once

#include <vector>

#include "afx.h"
#include "common/tpoint.h"

namespace cambrin {

struct SUNKENLINE;

// A crossing of a probe with an outline.
struct CInterPoint {
    int nLine = 0;   // outline number
    int nStart = 0;  // vertex that starts the crossed segment
    int nEnd = 0;    // vertex that ends it (0 for the closing segment)
    dPOINT pt;
    int nFlag = 0;   // 0 plain, 1 on a vertex, 2 concave corner vertex
};

typedef CList<dPOINT, dPOINT> DPointList;
typedef CList<CInterPoint, CInterPoint&> InterList;

// ---- scalar and segment functions ------------------------------------------------------

// Half away from zero with a bias of 0.500001; NaN gives 0, values past int its ends.
int g_RoundHalfAway(double x);
// A library-unit point as a design point of a column line: coordinates times 100 rounded as
// above, selection byte 0, the node kind kept.
CTPoint g_ToDesignPoint(const dPOINT& p);
double g_CrossOf3Points(double x1, double y1, double x2, double y2, double x0, double y0);
void g_GetLineCoefOf2Points(double x1, double y1, double x2, double y2, double& a, double& b, double& c);
int g_IsTwoSegmentCross(const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, const dPOINT& p4);
// 1 one crossing, 0 parallel, -1 one line; out untouched unless 1.
int g_GetCrossOfTwoLineCoef(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y);
int g_GetPointAtDistance(double d, const dPOINT& a, const dPOINT& b, dPOINT& out);
void g_GetExtendedPoint(double d, dPOINT& out, const dPOINT& a, const dPOINT& b);
int g_GetQuadrant(double x, double y);
int g_GetQuadrantExact(double x, double y);
double g_GetVectorAngle(double x, double y);
double g_GetTriangleArea(const dPOINT& a, const dPOINT& b, const dPOINT& c);
int g_IsPointInTriangle(const dPOINT& p, const dPOINT& t0, const dPOINT& t1, const dPOINT& t2);
// Whether b lies on the segment p-a within a small slack.
int g_IsPointNearSegment(const dPOINT& p, const dPOINT& a, const dPOINT& b);
void g_GetTriangleAngles(const CInterPoint& t0, const CInterPoint& t1, const CInterPoint& t2, double angles[3],
                         double cosines[3]);
double g_Distance(const dPOINT& a, const dPOINT& b);
// Equal within 1e-15 in both coordinates.
bool g_SamePoint(const dPOINT& a, const dPOINT& b);

// ---- polylines and cubics --------------------------------------------------------------

double g_GetPolylineLengthD(const DPointList& list);
void g_GetBoundRectOfList(const DPointList& list, RECT& rect);
int g_IsPointInPolygonD(const DPointList& polygon, const dPOINT& p);
void g_CrossTwoPolylines(const DPointList& a, const DPointList& b, DPointList& out);
void g_CurveListToPolyline(DPointList& out, const DPointList& src, int closed);
void g_CubicToPolyline(DPointList& out, const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3);
dPOINT g_CubicPoint(const dPOINT cubic[4], double t);
int g_SplitCubicAtParam(double t, const dPOINT* cubic, dPOINT* out);
int g_SplitCubicAtPoint(const dPOINT* cubic, dPOINT* out, const dPOINT& q);
int g_GetCubicParamOfPoint(const dPOINT& q, const dPOINT cubic[4], double tolMin, double& t);
// Raises the invalid-argument exception for an empty outline.
int g_IsChordMidOutside(const dPOINT& a, const dPOINT& b, const DPointList& outline);

// ---- crossing records ------------------------------------------------------------------

void g_GetNearestInterPoint(const dPOINT& p, const InterList& list, CInterPoint& out);
void g_RemoveCloseInterPoints(InterList& list);
void g_CrossOutlineRangeWithPolyline(int first, const SUNKENLINE& outline, int last, const DPointList& poly,
                                     InterList& out);
int g_CrossPolylineWithBisector(dPOINT& out, const DPointList& poly, const dPOINT& a, const dPOINT& b);
void g_CrossOutlineWithBisector(CInterPoint& out, const SUNKENLINE& outline, const dPOINT& a, const dPOINT& b);
int g_GetCornerInterPoints(int first, int last, const SUNKENLINE& outline, InterList& out);

void g_SortInterPointsByAngle(CInterPoint* items, int n);
void g_SortInterPointsByStart(CInterPoint* items, int n);
void g_SortThreeInterPointsByKey(CInterPoint* items, double* keys);
void g_SortThreeInterPointsByLine(CInterPoint* items);
void g_SortThreeInterPointsByFlag(CInterPoint* items);

// ---- rails and paths of the column builders --------------------------------------------

int g_HasNegativeArea(const DPointList& list);
void g_NormalizeOrientation(DPointList& list);
int g_GetPerpendicularFoot(const dPOINT& a, const dPOINT& b, const dPOINT& p, dPOINT& foot);
double g_GetNearestOnSegment(const dPOINT& p, const dPOINT& a, const dPOINT& b, dPOINT& nearest);
double g_GetNearestOnPolyline(const DPointList& list, const dPOINT& p, dPOINT& nearest);
double g_GetNearestOnOutline(const DPointList& outline, const dPOINT& p, dPOINT& nearest, int& startNode,
                             int& endNode);
double g_GetNearestOnRail(const DPointList& rail, const dPOINT& p, dPOINT& nearest);
double g_GetNearestInWindow(const DPointList& list, const dPOINT& p, double x, dPOINT& nearest);
double g_GetRelativePosition(const DPointList& list, const dPOINT& p);
double g_GetVertexAngle(const dPOINT& v, const dPOINT& a, const dPOINT& b);
void g_CopyOutlinePiece(const DPointList& list, int from, int to, DPointList& out);
void g_SplitIntoRails(const DPointList& outline, int s1, int e1, int s2, int e2, DPointList& rail1,
                      DPointList& rail2);
void g_RotateHoleOutline(DPointList& hole, const dPOINT& p, int s, int e);
void g_OrderSkeletonPath(DPointList& pixels);
void g_SimplifyPath(const DPointList& path, int closed, DPointList& out);
void g_GetHeadEndDirection(DPointList& path, const DPointList& outline, dPOINT& p1, dPOINT& p2);
void g_GetTailEndDirection(DPointList& path, const DPointList& outline, dPOINT& p1, dPOINT& p2);
void g_FindEndSegment(const DPointList& outline, const dPOINT& p1, const dPOINT& p2, int& s, int& e);
void g_PushApart(dPOINT& a, dPOINT& b);
void g_BuildDirectionPairsFromPath(const DPointList& path, const DPointList& rail1, const DPointList& rail2,
                                   DPointList& out);
void g_BuildDirectionPairsBetweenRails(const DPointList& rail1, const DPointList& rail2, DPointList& out);

inline DPointList g_TwoPoints(const dPOINT& a, const dPOINT& b) {
    DPointList l;
    l.AddTail(a);
    l.AddTail(b);
    return l;
}

// The segments of an outline walk: straight (two nodes), cubic (four nodes) or the closing one.
struct OUTLINE_SEGMENT {
    int start = 0;
    int end = 0;  // index of the end node (0 for the closing segment)
    bool closing = false;
    DPointList points;  // the segment as a polyline (cubics flattened)
};

// Walks an outline from vertex `first` up to vertex `last` as the probes do: a node followed by a
// control point opens a cubic (ended by the first node when the controls close the outline), the
// last vertex closes it, other node kinds are stepped over.
// With anyKindStraight a node of any other kind than a control point ends a straight segment.
template <class F>
void WalkOutline(const std::vector<dPOINT>& pts, int first, int last, F&& visit, bool anyKindStraight = false) {
    const int n = (int)pts.size();
    if (first < 0 || first >= n) return;
    int i = first;
    while (i <= last && i < n) {
        OUTLINE_SEGMENT seg;
        seg.start = i;
        if (i == n - 1) {
            seg.end = 0;
            seg.closing = true;
            seg.points = g_TwoPoints(pts[(size_t)i], pts[0]);
            visit(seg);
            return;
        }
        const BYTE kind = pts[(size_t)i + 1].nType;
        if (kind == TPOINT_CORNER || kind == TPOINT_SMOOTH || (anyKindStraight && kind != TPOINT_CONTROL)) {
            seg.end = i + 1;
            seg.points = g_TwoPoints(pts[(size_t)i], pts[(size_t)i + 1]);
            visit(seg);
            i += 1;
        } else if (kind == TPOINT_CONTROL) {
            if (i + 2 >= n) return;  // a cubic without its second control point ends the walk
            seg.end = i + 3 < n ? i + 3 : 0;
            g_CubicToPolyline(seg.points, pts[(size_t)i], pts[(size_t)i + 1], pts[(size_t)i + 2],
                              pts[(size_t)seg.end]);
            visit(seg);
            i += 3;
        } else {
            i += 2;
        }
    }
}

// Index access to a node list.
std::vector<dPOINT> g_ToVector(const DPointList& list);
void g_FromVector(const std::vector<dPOINT>& v, DPointList& list);

}  // namespace cambrin

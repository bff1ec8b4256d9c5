// The grouping engine: one per grouped region, with its outlines, the skeleton's junctions and
// pixels, the split lines and what it keeps for drawing; and the module state that keeps engines.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "afx.h"
#include "cambrin/group_complex.h"
#include "common/records.h"
#include "geometry.h"

namespace cambrin {

// One region outline in library units.
struct SUNKENLINE {
    DPointList m_listPoint;  // unflattened: cubic control points (kind 3) included
    RECT m_rcBound{0, 0, 0, 0};  // of the flattened outline, whole library units
    int m_nLine = 0;         // 0 the outer outline, 1, 2, ... the others
};

// A branch point of the skeleton.
struct SKELETONPOINT {
    dPOINT ptJunction;
    int nBranch = 0;
    InterList listInter;  // its crossings, later its corner points
};

// A straight cut between two corner points of a junction.
struct CSplitLine {
    int nJunctionKind = 0;  // the junction's branch count
    CInterPoint interA;     // the end on the smaller outline number or segment start
    CInterPoint interB;
};

// A traced outline point or skeleton pixel.
struct CXT_TPoint {
    double x = 0.0;
    double y = 0.0;
    BYTE bMark = 0;  // 100: end point of a split line
    BYTE nType = 0;  // node kind
    int nVisited = 0;
};

// One traced outline.
struct XT_LST_PT {
    CList<CXT_TPoint, CXT_TPoint&> listPoint;
    int nLine = 0;
};

class CComplexToTwain;
typedef CList<SKELETONPOINT*, SKELETONPOINT*> JunctionList;

class CComplexToTwain {
public:
    // One traced region.
    struct XT_REGION_OUTLINE {
        DPointList* pOutline = nullptr;
        DPointList* pHole = nullptr;
        int nType = 1;  // 1 plain, 2 holding a hole
    };

    explicit CComplexToTwain(CTypedPtrList<CObList, CComplexline*>& listIn);
    virtual ~CComplexToTwain();
    CComplexToTwain(const CComplexToTwain&) = delete;
    CComplexToTwain& operator=(const CComplexToTwain&) = delete;

    void Run(CIDC2* pDC);

    // Region rendering and thinning: the junctions and every skeleton pixel of the outlines.
    void RenderSkeleton(CDC* pDC, CList<SUNKENLINE*, SUNKENLINE*>& outlines,
                        CList<SKELETONPOINT*, SKELETONPOINT*>& junctions, DPointList& skeleton);
    // Column assembly and its services.
    void AssembleColumns(CIDC2* pDC);
    // A traced copy of every outline with points, into m_listLstPt.
    void TraceOutlines();
    // The closed regions that the split lines cut, into m_listRegion.
    void CollectRegions();
    static void SortJunctionCrossings(const CComplexToTwain& engine, SKELETONPOINT* junction);
    int TraceRegion(const dPOINT& from, const dPOINT& current, const dPOINT& target, int side, DPointList& outline,
                    DPointList& hole);
    void MarkSplitPoints();
    int GetSplitPartner(const dPOINT& p, dPOINT& partner) const;
    int IsSplitPoint(const dPOINT& p) const;
    void GroupRegion(CIDC2* pDC, SUNKENLINE* outline);
    void GroupRingRegion(CList<SUNKENLINE*, SUNKENLINE*>& outlines, CIDC2* pDC);
    void PruneBranches(CList<SKELETONPOINT*, SKELETONPOINT*>& junctions, DPointList& skeleton);
    void PruneRingBranches(CList<SUNKENLINE*, SUNKENLINE*>& outlines, CList<SKELETONPOINT*, SKELETONPOINT*>& junctions,
                           DPointList& skeleton);
    void BuildSimpleColumn(DPointList& skeleton, const DPointList& outline);
    void BuildColumnOneJunction(const DPointList& outline, DPointList& skeleton);
    void BuildColumnTwoJunctions(const DPointList& outline);
    void BuildRingColumn(CList<SUNKENLINE*, SUNKENLINE*>& outlines, DPointList& skeleton);

    CTypedPtrList<CObList, CTwainline*> m_listTwain;
    CList<SUNKENLINE*, SUNKENLINE*> m_listOutline;
    CList<SKELETONPOINT*, SKELETONPOINT*> m_listJunction;
    DPointList m_listSkeleton;
    CList<CSplitLine, CSplitLine&> m_listSplit;
    CList<XT_LST_PT*, XT_LST_PT*> m_listLstPt;
    CList<DPointList*, DPointList*> m_listPolyline;
    CList<XT_REGION_OUTLINE*, XT_REGION_OUTLINE*> m_listRegion;
    dPOINT m_ptDrawA, m_ptDrawB, m_ptDrawC, m_ptDrawD;
    DPointList m_listDrawA, m_listDrawB, m_listDrawC, m_listDrawD;
    dPOINT m_ptDrawE;
    int m_nRender = 0;

private:
    void AppendColumn(const DPointList& rail1, const DPointList& rail2, bool reverseRail2, const DPointList& pairs);
};

// ---- the stages of a run, in order, and their steps --------------------------------------

// Junction merging and circle probes.
void AnalyseJunctions(CComplexToTwain& engine);
double g_GetNearestVertexDist(const CComplexToTwain& engine, const dPOINT& p);
int MergeCloseJunctions(CComplexToTwain& engine, SKELETONPOINT* junction);
int ProbeJunction(CComplexToTwain& engine, SKELETONPOINT* junction, double radius);
int CrossCircleWithOutlines(CComplexToTwain& engine, SKELETONPOINT* junction, double radius);
void ReduceThreeBranchJunctions(CComplexToTwain& engine);
void ChooseSurroundingTriangle(SKELETONPOINT* junction, CComplexToTwain& engine);
void JoinSharingJunctions(CComplexToTwain& engine);
int JoinTwoJunctions(SKELETONPOINT* junction, SKELETONPOINT* other);

// Corner points of the junctions.
void ReduceCrossingsPerOutline(CComplexToTwain& engine, SKELETONPOINT* junction, double r);
void AlignPairsWithRegion(InterList& group, const SUNKENLINE& outline, const std::vector<CInterPoint>& sorted);
void PairCrossingsToCorners(CComplexToTwain& engine, SKELETONPOINT* junction, double r);
void SelectCornersOfThreeBranch(SKELETONPOINT* junction, CComplexToTwain& engine);
void CompleteThreeBranch(SKELETONPOINT* junction, CComplexToTwain& engine);
void OrderCornersAroundJunction(SKELETONPOINT* junction);
double GetSegmentBend(const CComplexToTwain& engine, const CInterPoint& p);

// Outline vertex insertion.
void InsertCornerVertices(CComplexToTwain& engine);
CInterPoint ReindexCornerPoint(const CComplexToTwain& engine, const CInterPoint& corner);

// Split lines.
void BuildSplitLines(CComplexToTwain& engine);

// Skeleton pixel walk: 1 and the last pixel reached when the branch ends, 0 when it ran farther
// than twice the limit from S.
typedef CList<CXT_TPoint, CXT_TPoint&> XTPointList;
// Pixels in list order with a table of their positions; `gone` marks pixels taken out of the list.
struct WALK_PIXELS {
    std::vector<CXT_TPoint> px;
    std::vector<char> gone;
    std::map<std::pair<double, double>, std::vector<size_t>> at;
    void Index();
};
int g_WalkPixels(const CXT_TPoint& s, const CXT_TPoint& c, WALK_PIXELS& pixels, double& maxDist, double limit,
                 CXT_TPoint* end);
int WalkSkeleton(const CXT_TPoint& s, const CXT_TPoint& c, XTPointList& pixels, double& maxDist, double limit,
                 CXT_TPoint* end);

// A column end: the outline segment from node s to node e.
struct COLUMN_END {
    int s = 0;
    int e = 0;
};
// Column ends by split marks: neighbouring nodes marked 100 whose corners add up to less than 210
// degrees, in outline order.
std::vector<COLUMN_END> g_FindMarkedEnds(const std::vector<dPOINT>& outline);

// The traced outlines' services of the column assembly.
int g_MarkSplitPoint(CList<XT_LST_PT*, XT_LST_PT*>& lists, const dPOINT& p);
int g_FindOutlineNode(CList<XT_LST_PT*, XT_LST_PT*>& lists, const dPOINT& p, XT_LST_PT** list, POSITION* node);
int g_CollectHole(CList<XT_LST_PT*, XT_LST_PT*>& lists, const dPOINT& p, const DPointList& traced, DPointList& hole);
double g_GetDirectedAngle(double fx, double fy, double cx, double cy, double nx, double ny);

// Points of two outlines: the smallest distance to a point that is not a control point (0 for none).
double g_GetNearestVertexDistance(const dPOINT& p, CList<SUNKENLINE*, SUNKENLINE*>& outlines);

// A drawable object of the module's second list; nothing in the library makes one.
class COstrel {
public:
    virtual ~COstrel() = default;
    virtual void DrawSplitLines(CIDC2* pDC) = 0;
    virtual void DrawResults(CIDC2* pDC) = 0;
    virtual void DrawOutlines(CIDC2* pDC) = 0;
};

// The module state, built when the library is loaded.
class CCambrinApp {
public:
    CCambrinApp();
    ~CCambrinApp();
    CCambrinApp(const CCambrinApp&) = delete;
    CCambrinApp& operator=(const CCambrinApp&) = delete;
    int InitInstance();

    CList<CComplexToTwain*, CComplexToTwain*> m_listComplexToTwain;
    CList<COstrel*, COstrel*> m_listOstrel;
    int m_bKeepForDraw = 0;
};

CCambrinApp& g_CambrinApp();

// Draws what an engine kept: its split lines, then its last skeleton path and end directions.
void g_DrawEngine(CIDC2* pDC, const CComplexToTwain& engine);
void g_DrawSplitLines(CIDC2* pDC, const CComplexToTwain& engine);
void g_DrawEngineResults(CIDC2* pDC, const CComplexToTwain& engine);
void g_DrawMarker(double x, double y, CIDC2* pDC);
void g_DrawPolyline(CIDC2* pDC, const DPointList& points);
void g_DrawSegment(COLORREF colour, const dPOINT& from, const dPOINT& to, int width, CIDC2* pDC);

// The engine's outline of a number, null when there is none.
SUNKENLINE* g_FindOutline(const CComplexToTwain& engine, int number);

}  // namespace cambrin

// The grouping engine: one per grouped region, with its outlines, the skeleton's junctions and
// pixels, the split lines and what it keeps for drawing; and the module state that keeps engines.
#pragma once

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
    // The stages of a run, in order.
    void RenderRegion(CIDC2* pDC);
    void AnalyseJunctions();
    void InsertCornerVertices();
    void BuildSplitLines();
    void AssembleColumns(CIDC2* pDC);
};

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

// The engine's outline of a number, null when there is none.
SUNKENLINE* g_FindOutline(const CComplexToTwain& engine, int number);

}  // namespace cambrin

/*
 * Builds an engine from the caller's lines, runs its stages and frees what it owns. The
 * constructor copies the lines into outlines, puts the largest first and numbers them from 0;
 * g_FindOutline and the stages use these numbers. Run then finds junctions, analyses them, inserts
 * corner vertices, builds split lines and assembles columns, in that order, passing results on
 * through the member lists.
 */
#include "engine.h"

#include <cmath>

namespace cambrin {

CComplexToTwain::CComplexToTwain(CTypedPtrList<CObList, CComplexline*>& listIn) {
    try {
        for (POSITION pos = listIn.GetHeadPosition(); pos;) {
            CComplexline* line = listIn.GetNext(pos);
            if (!line) continue;
            SUNKENLINE* outline = new SUNKENLINE;
            m_listOutline.AddTail(outline);  // owned from here, so an exception below frees it
            // Provisional: the numbering below overwrites it.
            outline->m_nLine = line->m_bHole;
            for (POSITION p = line->m_listPoint.GetHeadPosition(); p;) {
                const CTPoint& pt = line->m_listPoint.GetNext(p);
                // Hundredths become library units: 1234 turns into 12.34.
                outline->m_listPoint.AddTail(dPOINT(pt.x / 100.0, pt.y / 100.0, pt.nType, pt.bSelect));
            }
            DPointList flat;
            // Control points can lie off the curve, so the box is taken from the flattened
            // outline.
            g_CurveListToPolyline(flat, outline->m_listPoint, 1);
            g_GetBoundRectOfList(flat, outline->m_rcBound);
        }
        // The outline with the largest bounding area is the outer one; the earliest wins ties.
        SUNKENLINE* outer = nullptr;
        double outerArea = 0;
        for (POSITION pos = m_listOutline.GetHeadPosition(); pos;) {
            SUNKENLINE* o = m_listOutline.GetNext(pos);
            const double area = std::fabs((double)o->m_rcBound.top - o->m_rcBound.bottom) *
                                std::fabs((double)o->m_rcBound.left - o->m_rcBound.right);
            if (!outer || area > outerArea) {
                outer = o;
                outerArea = area;
            }
        }
        if (outer) {
            POSITION at = m_listOutline.Find(outer);
            // The others keep their order: with C the largest, A, B, C becomes C, A, B, numbered
            // 0, 1, 2.
            m_listOutline.RemoveAt(at);
            m_listOutline.AddHead(outer);
            int number = 0;
            for (POSITION pos = m_listOutline.GetHeadPosition(); pos;) m_listOutline.GetNext(pos)->m_nLine = number++;
        }
    } catch (...) {
        while (!m_listOutline.IsEmpty()) delete m_listOutline.RemoveHead();
        // A constructor that throws gets no destructor call, so the outlines are freed here first.
        throw;
    }
}

CComplexToTwain::~CComplexToTwain() {
    while (!m_listOutline.IsEmpty()) delete m_listOutline.RemoveHead();
    while (!m_listJunction.IsEmpty()) delete m_listJunction.RemoveHead();
    while (!m_listLstPt.IsEmpty()) delete m_listLstPt.RemoveHead();
    while (!m_listRegion.IsEmpty()) {
        XT_REGION_OUTLINE* r = m_listRegion.RemoveHead();
        // A region owns both its lists; deleting a null one does nothing.
        delete r->pOutline;
        delete r->pHole;
        delete r;
    }
    while (!m_listPolyline.IsEmpty()) delete m_listPolyline.RemoveHead();
    // The column lines belong to the caller.
}

void CComplexToTwain::Run(CIDC2* pDC) {
    while (!m_listJunction.IsEmpty()) delete m_listJunction.RemoveHead();
    // Clears the previous run's skeleton before rendering fills it again.
    m_listSkeleton.RemoveAll();
    m_listDrawA.RemoveAll();
    m_nRender = 0;
    RenderSkeleton(pDC ? pDC->pDC : nullptr, m_listOutline, m_listJunction, m_listSkeleton);
    AnalyseJunctions(*this);
    InsertCornerVertices(*this);
    BuildSplitLines(*this);
    AssembleColumns(pDC);
}


SUNKENLINE* g_FindOutline(const CComplexToTwain& engine, int number) {
    for (POSITION pos = engine.m_listOutline.GetHeadPosition(); pos;) {
        SUNKENLINE* o = engine.m_listOutline.GetNext(pos);
        if (o->m_nLine == number) return o;
    }
    return nullptr;
}

}  // namespace cambrin

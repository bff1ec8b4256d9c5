// Outline queries, hit tests, node editing and transforms of the running-stitch line.
#include <algorithm>
#include <cmath>

#include "app/settings.h"
#include "model/nrvstyle.h"
#include "primitives/run_object.h"
#include "quorith/angles.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/bezierquery.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/clipper_outlines.h"
#include "records/node_editing.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/draw_para.h"
#include "zizodiviva/offset.h"

// ---- Outline queries --------------------------------------------------------------------------

void CNrvPRun::AppendOutlineRecord(CObList& out)
{
    auto* split = new CDefinedSplit;
    split->m_bClosed = m_bClosed;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) split->m_listPoint.AddTail(m_listPoints.GetNext(p));
    out.AddTail(split);
}

void CNrvPRun::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    out.RemoveAll();
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) out.AddTail(m_listPoints.GetNext(p));
    closed = m_bClosed;
}

namespace {

void AppendOutline(CObList& out, CList<CTPoint, CTPoint>& path, double distance, int roundJoins)
{
    if (path.IsEmpty()) return;
    CList<CTPoint, CTPoint> result;
    g_OffsetPathClipper(path, distance, result, roundJoins);
    if (result.IsEmpty()) return;
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    for (POSITION p = result.GetHeadPosition(); p;) line->m_listPoint.AddTail(result.GetNext(p));
    line->m_rcBound = g_GetListBoundRect(result);
    out.AddTail(line);
}

}  // namespace

void CNrvPRun::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    CList<CTPoint, CTPoint> flat, side1, side2;
    g_TBCurveToLine(m_listPoints, flat, m_bClosed);
    if (flat.IsEmpty()) return;
    const int unit = (int)g_FloatToInt(100.0 / 100.0);
    g_Offsetlist(flat, m_bClosed, -unit, side1);
    g_Offsetlist(flat, m_bClosed, unit, side2);
    if (m_bClosed) {
        if (!side1.IsEmpty()) side1.AddTail(CTPoint(side1.GetHead()));
        if (!side2.IsEmpty()) side2.AddTail(CTPoint(side2.GetHead()));
        AppendOutline(out, side1, -distance, roundJoins);
        AppendOutline(out, side2, distance, roundJoins);
        return;
    }
    g_InvertedOrderPolyline(side2);
    for (POSITION p = side2.GetHeadPosition(); p;) side1.AddTail(side2.GetNext(p));
    AppendOutline(out, side1, distance, roundJoins);
}

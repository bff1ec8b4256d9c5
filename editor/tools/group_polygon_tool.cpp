#include "tools/group_polygon_tool.h"

#include "afxvkeys.h"
#include "model/nrvstyle.h"
#include "primitives/group_curve.h"
#include "quorith/bezier.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"

CNrvTGroupPolygon::CNrvTGroupPolygon(CNrvEmbView* view) : CNrvTComplex(view) {}

void CNrvTGroupPolygon::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    // Enter or Space while idle hands over to manual stitching or the run tool, which then
    // return to this tool: back in the complex fill tool the outlines would become a fill.
    if (c == VK_RETURN || c == VK_SPACE) FinishKey(dp, 0, 64);
    else CNrvTComplex::OnKeyDown(dp);
}

void CNrvTGroupPolygon::MakeFromOutlines(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || m_listOutlines.IsEmpty()) return;
    CToolWaitCursor wait;
    CObList lines;
    for (POSITION p = m_listOutlines.GetHeadPosition(); p;) {
        CComplexline* line = m_listOutlines.GetNext(p);
        CList<CTPoint, CTPoint> control;
        g_GetTBCtrlPointList(line->m_listPoint, control, 1);
        line->m_listPoint.RemoveAll();
        line->m_listPoint.AddTail(&control);
        lines.AddTail(line);
    }
    style->DeselectAll();
    CNrvPGroupCurve* group = CNrvPGroupCurve::CNrvPGroupCurveFromList(style, lines, 0);
    // The group took the records over.
    m_listOutlines.RemoveAll();
    const COLORREF c = style->GetPaletteColor(style->m_nCurColorIndex);
    CVectorPara para;
    para.m_nLineStyle = 0;
    para.m_nLineWidth = 1;
    para.m_nFillType = 1;
    para.m_clrLine = c;
    para.m_clrFill = c;
    group->SetVectorPara(para);
    group->SetColorIndex(style->m_nCurColorIndex);
    group->SetSelected(1);
    style->AddShapeObject(group, 1);
    if (m_pView) m_pView->SetObjectListDesign();
    Activate(dp);
    RECT rc{0, 0, 0, 0};
    group->GetFullBounds(rc);
    InvalidateDesignRect(dp, rc);
    ShowCursorOverlay(dp);
}

#include "app/settings.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "view/draw_para.h"

void CNrvPCentric::DrawLine(DRAW_PARA* dp)
{
    CDC* dc = dp->pDC;
    CPen threadPen;
    CDcSelection sel(dc);
    if (m_bSelected && g_nWorkMode == 100 && !m_bLocked) {
        sel.Pen(&g_penSelected);
    } else if (dp->bShowStitchLines) {
        sel.Pen(&g_penOutline);
    } else {
        threadPen.CreatePen(PS_SOLID, 1, m_pStyle ? m_pStyle->GetPaletteColor(m_nColorIndex) : m_clrColor);
        sel.Pen(&threadPen);
    }
    g_DrawPath(dp, &m_listCentre, m_bClosed);
}

void CNrvPCentric::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible) return;
    RECT r;
    CRect device;
    g_DesignToDeviceRect(*dp, GetBounds(r), device);
    if (!g_IsRectVisible(dp, &device) || !dp->bShowOutline) return;
    DrawLine(dp);
}

void CNrvPCentric::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    RECT r;
    CRect bounds(GetBounds(r));
    CRect area(dp->rcClip);
    if (!g_IsRectIntersect(&bounds, &area, 1) || !dp->bShowOutline) return;
    DrawLine(dp);
}

void CNrvPCentric::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    CList<CTPoint, CTPoint> copy;
    for (POSITION p = m_listCentre.GetHeadPosition(); p;) copy.AddTail(m_listCentre.GetNext(p));
    g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, m_rcBound, copy);
    g_DrawDevicePath(dc, &copy, m_bClosed);
}

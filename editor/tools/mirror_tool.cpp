/*
 * Takes a line from two points and mirrors the selection about it, with an exclusive-or preview
 * between the clicks. The first click stores both ends and the selection's frame, moves shift the
 * line, and the second click or key applies it and returns to the selection tool. m_bShown records
 * whether a preview is on the screen; it must be erased with the same ends, kind and frame that
 * drew it.
 */
#include "tools/mirror_tool.h"

#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

bool SamePoint(const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y && a.nType == b.nType; }

}  // namespace

void CNrvTMirror::Activate(DRAW_PARA*)
{
    // Also the reset after mirroring and on Escape. It draws nothing, so a preview must have been
    // erased beforehand.
    m_nState = 0;
    m_bShown = 0;
}

void CNrvTMirror::Deactivate(DRAW_PARA* dp)
{
    DrawOverlay(dp);
    m_nState = 0;
    m_bShown = 0;
}

void CNrvTMirror::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style) return;
    if (m_nState == 0) {
        RECT rc;
        m_rcFrame = style->GetSelectionBounds(rc);
        m_ptB = dp->pt;
        m_ptA = m_ptB;
        m_nState = 1;
        return;
    }
    // Mirrors about the ends set by the last move; the position of this click is not read.
    Mirror(dp);
}

void CNrvTMirror::Mirror(DRAW_PARA* dp)
{
    CNrvStyle* style = m_pView->GetStyle();
    // Copies, because the axis may be extended below while DrawOverlay still needs the fields as
    // they were drawn. The horizontal kind with both ends at (500, 200) gets b = (500, 1200), the
    // upright line x = 500, so x = 300 lands on 700.
    CTPoint a = m_ptA, b = m_ptB;
    if (a.x == b.x && a.y == b.y) {
        // A point is no line: the upright and level kinds take their own axis through it, the
        // free kind waits for a second point.
        if (m_nKind == KIND_HORIZONTAL) b.y = a.y + 1000;
        else if (m_nKind == KIND_VERTICAL) b.x = a.x + 1000;
        else return;
    }
    // The preview goes before the objects move, so the XOR marks are taken off what drew them.
    DrawOverlay(dp);
    m_bShown = 0;
    RECT out{0, 0, 0, 0};
    style->MirrorSelectionAboutLine(out, a.x, a.y, b.x, b.y);
    Activate(dp);
    InvalidateDesignRect(dp, out);
    m_pView->SelectSelectionTool();
    m_pView->UpdateDesignStatus();
}

void CNrvTMirror::OnMouseMove(DRAW_PARA* dp)
{
    if (m_nState != 1) return;
    if (m_bShown) DrawPreview(dp);
    m_ptB = dp->pt;
    // The start follows the cursor in one coordinate: after a first click at (100, 100), a cursor
    // at (250, 400) moves the start to (250, 100) and the line stands upright.
    if (m_nKind == KIND_HORIZONTAL) m_ptA.x = m_ptB.x;
    else if (m_nKind == KIND_VERTICAL) m_ptA.y = m_ptB.y;
    DrawPreview(dp);
    m_bShown = 1;
}

void CNrvTMirror::OnKeyDown(DRAW_PARA* dp)
{
    switch (dp->nChar) {
    case 13:
    case 32:
        // The key stands for a click: it takes the line's first point or mirrors.
        dp->bKeyTaken = 1;
        OnLButtonDown(dp);
        break;
    case 27: {
        dp->bKeyTaken = 1;
        DrawOverlay(dp);
        Activate(dp);
        CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
        if (!style) return;
        RECT before;
        // Taken while the objects are still selected; after DeselectAll there would be no extent
        // to repaint.
        style->GetSelectionExtent(before);
        style->DeselectAll();
        style->UpdateSelectionRect();
        InvalidateDesignRect(dp, before);
        m_pView->SelectSelectionTool();
        break;
    }
    default: break;
    }
}

int CNrvTMirror::DrawOverlay(DRAW_PARA* dp)
{
    if (m_nState == 1 && m_bShown) DrawPreview(dp);
    return 0;
}

void CNrvTMirror::DrawPreview(DRAW_PARA* dp)
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style || !dp->pDC || SamePoint(m_ptA, m_ptB)) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    style->MirrorSelection(dp, m_ptA, m_ptB);
    if (m_nKind == KIND_FREE) {
        POINT a, b;
        if (dp->bNoScroll) {
            g_DesignToDevice(*dp, POINT{m_ptA.x, m_ptA.y}, a);
            g_DesignToDevice(*dp, POINT{m_ptB.x, m_ptB.y}, b);
        } else {
            g_DesignToClient(*dp, POINT{m_ptA.x, m_ptA.y}, a);
            g_DesignToClient(*dp, POINT{m_ptB.x, m_ptB.y}, b);
        }
        CDcSelection pen(dp->pDC);
        pen.Pen(&g_penSelectRect);
        dp->pDC->MoveTo(a.x, a.y);
        dp->pDC->LineTo(b.x, b.y);
    }
    if (!m_rcFrame.IsRectEmpty()) {
        double m[3][3];
        g_Set2DMirrorTM(m, POINT{m_ptA.x, m_ptA.y}, POINT{m_ptB.x, m_ptB.y});
        // The corners run round the frame in order, so the mirrored ones still form an outline
        // without crossing sides.
        CList<CTPoint, CTPoint> corners;
        for (const POINT& c : {POINT{m_rcFrame.left, m_rcFrame.top}, POINT{m_rcFrame.right, m_rcFrame.top},
                               POINT{m_rcFrame.right, m_rcFrame.bottom}, POINT{m_rcFrame.left, m_rcFrame.bottom}}) {
            CTPoint p(c.x, c.y);
            g_TransPOINT(p, m);
            corners.AddTail(p);
        }
        g_DrawTransformFrame(dp, &corners);
    }
    dp->pDC->SetBkMode(oldBk);
}

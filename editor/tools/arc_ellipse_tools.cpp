/*
 * Turns clicks into an arc through three points, and the circle tool's input into an ellipse, each
 * handed to CommitShape as a vector curve. The arc's m_nState says how many points are fixed, and
 * the point after them follows the mouse. Its preview is drawn in XOR, so drawing it again with
 * the same state and points erases it. Each change of a point or the state while a preview shows
 * therefore runs in the order erase, change, draw.
 */
#include "tools/arc_ellipse_tools.h"

#include "afxvkeys.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "quorith/arcbezier.h"
#include "records/draw_para.h"
#include "records/path_geometry.h"
#include "records/shape_painters.h"

constexpr int SHAPE_THREE_POINT_ARC = 57;

CNrvT3PArc::CNrvT3PArc(CNrvEmbView* view) : CNrvTPointInput(view) {}

void CNrvT3PArc::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_nState = 0;
}

// The overlay is on screen while the tool is current, so drawing it once more takes it away.
void CNrvT3PArc::Deactivate(DRAW_PARA* dp) { DrawOverlay(dp); }

void CNrvT3PArc::BuildArc(CList<CTPoint, CTPoint>& out)
{
    CTPoint pts[3] = {m_pt1, m_pt2, m_pt3};
    g_ArcToTBezier(pts, out);
}

void CNrvT3PArc::Commit(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    // Without an active style nothing is made, and m_nState stays as it was.
    if (!style) return;
    style->DeselectAll();
    CList<CTPoint, CTPoint> outline;
    BuildArc(outline);
    CommitShape(dp, new CNrvPOpenCurve(style, outline, SHAPE_THREE_POINT_ARC));
}

void CNrvT3PArc::OnLButtonDown(DRAW_PARA* dp)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nState == 1) SnapAbout15(m_pt1, pt);
    else if (m_nState == 2) SnapAbout15(m_pt2, pt);
    // Erases the old preview, so it has to run before the state and the points below change.
    DrawOverlay(dp);
    if (m_nState == 0) {
        m_nState = 1;
        m_pt1 = m_pt2 = pt;
    } else if (m_nState == 1) {
        m_nState = 2;
        // The moving end starts on the point just fixed, so the first preview has defined points
        // and the next mouse move can erase exactly what was drawn.
        m_pt2 = m_pt3 = pt;
    } else {
        m_pt3 = pt;
        Commit(dp);
    }
    DrawOverlay(dp);
}

void CNrvT3PArc::OnRButtonDown(DRAW_PARA* dp) { OnLButtonDown(dp); }

void CNrvT3PArc::DrawRubber(DRAW_PARA* dp)
{
    if (!dp->pDC) return;
    CXorDrawing xor_(dp);
    if (m_nState == 1) {
        g_DrawInputLine(dp, m_pt1, m_pt2);
    } else if (m_nState == 2) {
        CList<CTPoint, CTPoint> arc;
        BuildArc(arc);
        g_DrawInputCurve(dp, &arc, 0);
    }
}

void CNrvT3PArc::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nState == 0) return;
    // Only the rubber line is redrawn here: the squares mark fixed points, which a mouse move
    // leaves alone.
    DrawRubber(dp);
    CTPoint pt = dp->pt;
    if (m_nState == 1) {
        SnapAbout15(m_pt1, pt);
        m_pt2 = pt;
        ShowMeasure(m_pt1, m_pt2);
    } else {
        SnapAbout15(m_pt2, pt);
        m_pt3 = pt;
        ShowMeasure(m_pt2, m_pt3);
    }
    DrawRubber(dp);
}

void CNrvT3PArc::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    // Points being placed: the keys that finish, step back or cancel are the arc's.
    if (m_nState == 2 || (m_nState == 1 && c != VK_RETURN && c != VK_SPACE))
        dp->bKeyTaken = c == VK_BACK || c == VK_DELETE || c == VK_RETURN || c == VK_SPACE || c == VK_ESCAPE;
    if (c == VK_BACK || c == VK_DELETE) {
        if (m_nState == 0) return;
        DrawOverlay(dp);
        // Dropping the middle point brings the rubber line back from the start.
        if (m_nState == 2) {
            m_nState = 1;
            // m_pt3 is where the preview last ended, so the restored line runs to the cursor and
            // not to the dropped point.
            m_pt2 = m_pt3;
        } else {
            m_nState = 0;
        }
        DrawOverlay(dp);
    } else if (c == VK_RETURN || c == VK_SPACE) {
        // The arc ends at the last previewed m_pt3; with only the start fixed there is no arc to
        // make.
        if (m_nState != 2) return;
        DrawOverlay(dp);
        Commit(dp);
        ShowCursorOverlay(dp);
    } else if (c == VK_ESCAPE) {
        if (m_nState == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        m_nState = 0;
        ShowCursorOverlay(dp);
    }
}

int CNrvT3PArc::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nState == 0) return r;
    DrawRubber(dp);
    CXorDrawing xor_(dp);
    g_DrawInputPointSquare(dp, m_pt1);
    // The end point gets no square, as it still moves with the mouse.
    if (m_nState == 2) g_DrawInputPointSquare(dp, m_pt2);
    return r;
}

// ---- ellipse ------------------------------------------------------------------------------------

CNrvTEllipse::CNrvTEllipse(CNrvEmbView* view) : CNrvTCircle(view) {}

void CNrvTEllipse::Commit(DRAW_PARA* dp)
{
    // Erased before the style check, so the preview goes even when no ellipse can be made.
    DrawOverlay(dp);
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    style->DeselectAll();
    CList<CTPoint, CTPoint> outline;
    g_MakeEllipsePath(m_ptC, m_ptA, m_ptD, outline);
    CommitShape(dp, new CNrvPCloseCurve(style, outline, SHAPE_ELLIPSE));
    ShowCursorOverlay(dp);
}

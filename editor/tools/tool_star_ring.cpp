/*
 * Takes the input for stars and rings. The star reuses the circle tool's steps and changes only
 * the object built and some keys. The ring collects a centre and then two axes for the outer and
 * two for the inner ellipse; five flags record how far it has got, and CurrentEllipse turns them
 * into the ellipse being placed. Feedback is XOR-drawn from the stored points and flags, so a
 * change to them must stand between two identical draws, the first erasing and the second showing
 * the new state.
 */
#include "tools/tool_star_ring.h"

#include <cmath>

#include "afxvkeys.h"
#include "model/nrvstyle.h"
#include "primitives/ring.h"
#include "primitives/star.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/path_geometry.h"
#include "records/shape_painters.h"

// ---- star ---------------------------------------------------------------------------------------

CNrvTStar::CNrvTStar(CNrvEmbView* view) : CNrvTCircle(view) {}

CNrvPrimitive* CNrvTStar::BuildObject(CNrvStyle* style) { return new CNrvPStar(style, m_ptC, m_ptA, m_ptD); }

void CNrvTStar::OnKeyDown(DRAW_PARA* dp)
{
    // Only Backspace steps back here.
    if (dp->nChar == VK_DELETE) return;
    // Enter and Space stand for a click at the pointer as it is, Ctrl or not.
    if ((dp->nChar == VK_RETURN || dp->nChar == VK_SPACE) && (m_nPhase == 0 || !m_bFirstAxis)) {
        dp->bKeyTaken = 1;
        TakePoint(dp, dp->pt, 0);
        return;
    }
    CNrvTCircle::OnKeyDown(dp);
}

// ---- ring ---------------------------------------------------------------------------------------

namespace {

// The point at distance d from c towards a, turned a quarter about c.
CTPoint QuarterTurned(CTPoint c, CTPoint a, double d)
{
    // With c at (0, 0), a at (100, 0) and d = 40, out is first (40, 0) and then lies 40 from c at
    // a right angle to the axis.
    CTPoint out;
    g_GetLineInnerPoint(c, a, out, d);
    g_RotationPoint(c, out, M_PI / 2);
    return out;
}

// One ellipse's feedback: the circle of the first axis while it is placed, then the first axis
// with the second following the pointer (stored in f[0]), then both axes.
void DrawEllipseFeedback(DRAW_PARA* dp, CTPoint c, CTPoint* e, CTPoint* f, int axis1, int axis2)
{
    if (!axis1) {
        g_DrawInputLine(dp, c, e[0]);
        // The box is the circle's bounding square: c (100, 100) and e[0] (130, 140) give r = 50
        // and corners (50, 50) and (150, 150).
        const double r = g_DistOfTwoPoint(c, e[0]);
        g_DrawInputEllipse(dp, CTPoint(g_FloatToInt(c.x - r), g_FloatToInt(c.y - r)),
                           CTPoint(g_FloatToInt(c.x + r), g_FloatToInt(c.y + r)));
        return;
    }
    g_DrawInputLine(dp, e[0], e[1]);
    CList<CTPoint, CTPoint> path;
    if (!axis2) {
        // Here f[0] is the raw pointer, and only its distance from the first axis counts. On the
        // axis itself there is no ellipse to show, so just the axis is drawn.
        const double d = g_DistOfPointToLine(f[0], e[0], c);
        if (!(d > 1e-15)) return;
        const CTPoint p = QuarterTurned(c, e[0], d), q = QuarterTurned(c, e[1], d);
        g_DrawInputLine(dp, p, q);
        g_MakeEllipsePath(c, e[0], p, path);
    } else {
        g_DrawInputLine(dp, f[0], f[1]);
        g_MakeEllipsePath(c, e[0], f[0], path);
    }
    g_DrawInputCurve(dp, &path, 1);
}

}  // namespace

CNrvTRing::CNrvTRing(CNrvEmbView* view) : CNrvTPointInput(view) {}

void CNrvTRing::ResetInput(int)
{
    m_bStarted = m_bOuterAxis1 = m_bInnerAxis1 = m_bOuterAxis2 = m_bInnerAxis2 = 0;
}

void CNrvTRing::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTRing::Deactivate(DRAW_PARA* dp)
{
    // Must come before the reset: DrawFeedback draws nothing once m_bStarted is 0, and the old
    // feedback would stay on screen.
    if (m_bStarted) DrawOverlay(dp);
    ResetInput(1);
}

void CNrvTRing::OnLButtonDown(DRAW_PARA* dp)
{
    SnapEvent(dp);
    TakePoint(dp, dp->pt, 1);
}

void CNrvTRing::OnRButtonDown(DRAW_PARA* dp) { OnLButtonDown(dp); }

// Hands out the outer ellipse until both its axes are placed, then the inner one. False means all
// four axes are in, though the pointers are still set, to the inner ellipse.
bool CNrvTRing::CurrentEllipse(CTPoint*& axis1, CTPoint*& axis2, int*& flag1, int*& flag2)
{
    if (!m_bOuterAxis1 || !m_bOuterAxis2) {
        axis1 = m_ptOuter1;
        axis2 = m_ptOuter2;
        flag1 = &m_bOuterAxis1;
        flag2 = &m_bOuterAxis2;
        return true;
    }
    axis1 = m_ptInner1;
    axis2 = m_ptInner2;
    flag1 = &m_bInnerAxis1;
    flag2 = &m_bInnerAxis2;
    return !m_bInnerAxis1 || !m_bInnerAxis2;
}

void CNrvTRing::TakePoint(DRAW_PARA* dp, CTPoint pt, int snap)
{
    if (!m_bStarted) {
        DrawOverlay(dp);
        m_ptCentre = pt;
        // Each end starts at the centre, so the feedback has no stale points from an earlier ring.
        for (CTPoint* a : {m_ptOuter1, m_ptOuter2, m_ptInner1, m_ptInner2}) a[0] = a[1] = pt;
        m_bStarted = 1;
        DrawOverlay(dp);
        return;
    }
    if (snap) SnapAbout15(m_ptCentre, pt);
    CTPoint *e, *f;
    int *flag1, *flag2;
    if (!CurrentEllipse(e, f, flag1, flag2)) return;
    if (!*flag1) {
        // A press on the centre gives no direction for the axis and is ignored. Otherwise e[1]
        // becomes the opposite end: centre (0, 0) and pt (30, 0) give (-30, 0).
        const double r = g_DistOfTwoPoint(pt, m_ptCentre);
        if (r < 1e-15) return;
        DrawOverlay(dp);
        e[0] = e[1] = pt;
        g_GetLineExtendPoint(e[0], m_ptCentre, e[1], r);
        *flag1 = 1;
        DrawOverlay(dp);
    } else {
        // The point need not lie on the second axis: with the first along x through (0, 0), a
        // press at (10, 40) gives a half length of 40.
        const double d = g_DistOfPointToLine(pt, e[0], e[1]);
        if (!(d > 1e-15)) return;
        DrawOverlay(dp);
        f[0] = QuarterTurned(m_ptCentre, e[0], d);
        f[1] = QuarterTurned(m_ptCentre, e[1], d);
        *flag2 = 1;
        DrawOverlay(dp);
    }
}

CNrvPrimitive* CNrvTRing::BuildObject(CNrvStyle* style)
{
    // Both ellipses share the centre, and one end of each axis is enough because the other mirrors
    // it.
    return new CNrvPRing(style, m_ptCentre, m_ptOuter1[0], m_ptOuter2[0], m_ptCentre, m_ptInner1[0], m_ptInner2[0]);
}

void CNrvTRing::Commit(DRAW_PARA* dp)
{
    DrawOverlay(dp);
    CreateObject(dp, 1);
}

void CNrvTRing::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (c == VK_BACK) {
        if (!m_bStarted) return;
        dp->bKeyTaken = 1;
        DrawOverlay(dp);
        // Newest step first, and only one per key: with the outer ellipse done and one inner axis
        // placed, just m_bInnerAxis1 is cleared. The points stay, so the preview continues from
        // them until the pointer moves.
        for (int* flag : {&m_bInnerAxis2, &m_bInnerAxis1, &m_bOuterAxis2, &m_bOuterAxis1, &m_bStarted}) {
            if (*flag) {
                *flag = 0;
                break;
            }
        }
        DrawOverlay(dp);
    } else if (c == VK_RETURN || c == VK_SPACE) {
        dp->bKeyTaken = 1;
        CTPoint *e, *f;
        int *flag1, *flag2;
        if (!m_bStarted) return TakePoint(dp, dp->pt, 0);
        // Read before *flag2 is set below. Finishing the outer ellipse therefore goes on to the
        // inner one, and only finishing the inner one commits.
        const bool inner = m_bOuterAxis1 && m_bOuterAxis2;
        if (!CurrentEllipse(e, f, flag1, flag2)) return Commit(dp);
        if (!*flag1) return TakePoint(dp, dp->pt, 0);
        // The second axis as long as the first: a circle.
        DrawOverlay(dp);
        f[0] = e[0];
        f[1] = e[1];
        g_RotationPoint(m_ptCentre, f[0], M_PI / 2);
        g_RotationPoint(m_ptCentre, f[1], M_PI / 2);
        *flag2 = 1;
        DrawOverlay(dp);
        if (inner) Commit(dp);
    } else if (c == VK_ESCAPE) {
        if (!m_bStarted) return IdleEscape(dp);
        DrawOverlay(dp);
        Activate(dp);
        ShowCursorOverlay(dp);
    }
}

void CNrvTRing::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (!m_bStarted) return;
    CTPoint *e, *f;
    int *flag1, *flag2;
    if (!CurrentEllipse(e, f, flag1, flag2)) return;
    CTPoint pt = dp->pt;
    SnapAbout15(m_ptCentre, pt);
    // Erases with the old point; it has to run before e[0] or f[0] changes.
    DrawFeedback(dp);
    if (!*flag1) e[0] = pt;
    else f[0] = pt;
    ShowMeasure(m_ptCentre, pt);
    DrawFeedback(dp);
}

void CNrvTRing::DrawFeedback(DRAW_PARA* dp)
{
    if (!dp->pDC || !m_bStarted) return;
    CXorDrawing xor_(dp);
    DrawEllipseFeedback(dp, m_ptCentre, m_ptOuter1, m_ptOuter2, m_bOuterAxis1, m_bOuterAxis2);
    if (m_bOuterAxis1 && m_bOuterAxis2)
        DrawEllipseFeedback(dp, m_ptCentre, m_ptInner1, m_ptInner2, m_bInnerAxis1, m_bInnerAxis2);
}

int CNrvTRing::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    DrawFeedback(dp);
    return r;
}

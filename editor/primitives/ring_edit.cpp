// What the ring edits differently from the one-ellipse objects: its start point follows the first
// axis end, a move leaves the end point, and the scale preview maps the nodes.
#include "primitives/ring.h"

void CNrvPRing::MoveStartEndWithNodes(int, int)
{
    if (m_bStartFixed) return;
    if (m_ptCenter.bSelect == 1 || m_ptAxis1.bSelect == 1) m_ptStart = m_ptAxis1;
}

void CNrvPRing::Move(int dx, int dy)
{
    const CTPoint end = m_ptEnd;
    CNrvEllipseBase::Move(dx, dy);
    m_ptEnd = end;
}

void CNrvPRing::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    DrawNodeScalePreview(dp, handle, rcOld, dx, dy, centred);
}

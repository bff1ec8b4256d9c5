// The column as a stroke of a text character: outline-only transforms driven by the character's
// handles, and node editing while the text has put the character into node editing. The
// character owns the stroke, which is never in the design, so nothing here asks the design, moves
// stitches or touches links.
#include "primitives/oppoiste.h"
#include "quorith/angles.h"
#include "quorith/numbers.h"
#include "records/node_editing.h"

namespace {

// Stroke handle kinds and the object kinds they stand for.
constexpr int kStrokeKindOffset = 9;

int ObjectKind(int strokeKind)
{
    return strokeKind >= 10 && strokeKind <= 12 ? strokeKind - kStrokeKindOffset : 0;
}

}  // namespace

void CNrvPOppoiste::MoveOutline(int dx, int dy)
{
    auto move = [&](CTPoint& p) {
        p.x += dx;
        p.y += dy;
    };
    ForEachPoint(move);
    move(m_ptStart);
    move(m_ptEnd);
    RecalcBounds();
}

void CNrvPOppoiste::RotateOutline(CTPoint centre, double angle)
{
    auto turn = [&](CTPoint& p) { g_RotationPoint(centre, p, angle); };
    ForEachPoint(turn);
    turn(m_ptStart);
    turn(m_ptEnd);
    RecalcBounds();
}

void CNrvPOppoiste::ScaleOutlineByHandle(const RECT& rc, CTPoint from, CTPoint to)
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines}) {
        CList<CTPoint, CTPoint> scaled;
        ScalePointsByHandle(*l, scaled, 3, rc, dx, dy, 0);
        l->RemoveAll();
        l->AddTail(&scaled);
    }
    ScaleStartEndByHandle(3, rc, dx, dy, 0);
    RecalcBounds();
}

void CNrvPOppoiste::SlantOutlineByDrag(const RECT& rc, CTPoint from, CTPoint to)
{
    const double h = (double)rc.bottom - rc.top;
    // A rectangle without height has no slant to follow.
    if (h == 0.0) return;
    const double m = ((double)from.x - to.x) / h;
    auto slant = [&](CTPoint& p) { p.x = (int)g_FloatToInt(p.x - (rc.bottom - p.y) * m); };
    ForEachPoint(slant);
    slant(m_ptStart);
    slant(m_ptEnd);
    RecalcBounds();
}

// ---- Node editing of the stroke ----------------------------------------------------------------

void CNrvPOppoiste::DragNode2(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (const int kind = ObjectKind(mode)) DragRailNode(dp, from, to, kind, true);
}

void CNrvPOppoiste::DrawNodes2(DRAW_PARA* dp)
{
    DrawRailNodes(dp, true);
}

void CNrvPOppoiste::BreakApart2(DRAW_PARA*, int mode)
{
    if (mode == 10 || mode == 11) {
        for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2})
            for (POSITION p = rail->GetHeadPosition(); p;) rail->GetNext(p).bSelect = 0;
    } else if (mode == 12) {
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) m_listDirLines.GetNext(p).bSelect = 0;
    }
}

void CNrvPOppoiste::CommitNodeEdit2(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (const int kind = ObjectKind(mode)) CommitRailEdit(dp, from, to, kind, true);
}

int CNrvPOppoiste::InsertNode2(DRAW_PARA* dp, int smooth)
{
    return InsertNode(dp, smooth);
}

int CNrvPOppoiste::DeleteSelectedNodes2(DRAW_PARA*, int)
{
    if (DeleteLeavesTooFewNodes()) return 0;
    const int r1 = g_DeleteSelectedNodes(m_listRail1, 0);
    const int r2 = g_DeleteSelectedNodes(m_listRail2, 0);
    if (r1 || r2) FitDirectionLinesToRails();
    const int lines = DeleteSelectedDirectionLine();
    return r1 || r2 || lines ? 1 : 0;
}

int CNrvPOppoiste::ChangeNodeSmoothness2(DRAW_PARA*, int mode)
{
    if (mode != 10) return 0;
    BuildScaleSegments();
    const int r1 = g_SmoothSelectedNodes(m_listRail1, 0);
    const int r2 = g_SmoothSelectedNodes(m_listRail2, 0);
    if (!r1 && !r2) return 0;
    RebuildDirectionLinesFromSegments();
    return 1;
}

int CNrvPOppoiste::HitTestHandles2(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    return PickRailHandles(dp, pt, ObjectKind(mode), add, true);
}

int CNrvPOppoiste::HitTestNodes2(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    int objectKind = 0;
    if (!HitTestRailNodes(dp, pt, objectKind, true)) return 0;
    kind = objectKind + kStrokeKindOffset;
    return 1;
}

int CNrvPOppoiste::HitTestPath2(DRAW_PARA* dp, CTPoint pt)
{
    return HitTestPath(dp, pt);
}

int CNrvPOppoiste::HasSelectedNode2()
{
    return HasSelectedNode();
}

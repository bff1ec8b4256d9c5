// A character's own handles (the centre diamond and, while it is picked, the rotate, stretch and
// slant handles around the glyph) and the node editing of its strokes. The handles are drawn in
// exclusive-or, so drawing one twice erases it.
#include <cmath>

#include "afxgdi.h"
#include "afxkeystate.h"
#include "globals/settings.h"
#include "primitives/word.h"
#include "quorith/angles.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// GetKeyState returns a signed value whose high bit is set while the key is held, so "negative"
// means down. The toggle state in the low bit plays no part.
bool KeyDown(int vk)
{
    return GetKeyState(vk) < 0;
}

bool CanDraw(DRAW_PARA* dp)
{
    return dp && dp->pDC;
}

}  // namespace

// Both points are converted to device coordinates before the comparison, so the pickup box keeps
// its size on screen whatever the zoom. Nothing is drawn or changed here, and a missing dp counts
// as a miss.
int CNrvPWord::IsOnHandle(DRAW_PARA* dp, CTPoint pt, const CTPoint& handle) const
{
    if (!dp) return 0;
    POINT cursor, at;
    g_DesignToDevice(*dp, POINT{pt.x, pt.y}, cursor);
    g_DesignToDevice(*dp, POINT{handle.x, handle.y}, at);
    const CRect box = g_RectOfPoint(CPoint(at.x, at.y), g_nPickupShapePoint);
    return box.PtInRect(cursor) ? 1 : 0;
}

void CNrvPWord::DrawCentreHandle(DRAW_PARA* dp, int picked)
{
    if (CanDraw(dp)) g_DrawFilledDiamond(dp, m_ptCentreHandle, picked);
}

void CNrvPWord::DrawBoxHandles(DRAW_PARA* dp)
{
    if (!CanDraw(dp)) return;
    // Exclusive-or makes a second call at the same positions erase the first, so each change of
    // visibility must draw exactly once, before the handle points move. The DC is left in this
    // drawing mode on return.
    dp->pDC->SetROP2(R2_XORPEN);
    g_DrawXorCircle(dp, m_ptBottomRightHandle);
    g_DrawXorSquare(dp, m_ptTopRightHandle);
    g_DrawXorDiamond(dp, m_ptTopLeftHandle);
}

// ---- Hit tests and picks --------------------------------------------------------------------------

int CNrvPWord::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int& type, int flag)
{
    // The order sets the priority: the centre handle wins over the box handles, and those win over
    // stroke nodes. This method writes type only on a hit of its own handles, and changes no pick;
    // PickHandle does that.
    if (m_bEmpty) return 0;
    if (IsOnHandle(dp, pt, m_ptCentreHandle)) {
        type = WORD_HANDLE_CENTRE;
        return 1;
    }
    // The box handles are on screen only while the centre is picked and flag is 0, so they can be
    // hit only under the same condition.
    if (m_ptCentreHandle.bSelect == 1 && flag == 0) {
        for (const CTPoint* h : {&m_ptBottomRightHandle, &m_ptTopRightHandle, &m_ptTopLeftHandle}) {
            if (IsOnHandle(dp, pt, *h)) {
                type = WORD_HANDLE_BOX;
                return 1;
            }
        }
    }
    if (IsNodeEditing()) {
        for (POSITION p = m_listParts.GetHeadPosition(); p;)
            if (int r = m_listParts.GetNext(p)->HitTestNodes2(dp, pt, type)) return r;
    }
    return 0;
}

int CNrvPWord::PickHandle(DRAW_PARA* dp, CTPoint pt, int type, int flag)
{
    if (m_bEmpty) return 0;
    if (type == WORD_HANDLE_CENTRE) {
        if (!IsOnHandle(dp, pt, m_ptCentreHandle)) return 0;
        // An already picked centre returns before any drawing, because another exclusive-or pass
        // would wipe the box handles that are on screen.
        if (m_ptCentreHandle.bSelect == 1) return 1;
        m_ptCentreHandle.bSelect = 1;
        // The first call erases the unpicked diamond and the second draws the picked one.
        // ReleaseCentreHandle and ClearHandlePicks run the same pair the other way round.
        DrawCentreHandle(dp, 0);
        DrawCentreHandle(dp, 1);
        if (flag == 0) DrawBoxHandles(dp);
        return 1;
    }
    if (type == WORD_HANDLE_BOX) {
        if (flag != 0) return 0;
        // The loop stops at the first hit, so handles before it are cleared while later ones keep
        // their flag. DragBoxHandle and CommitBoxHandle test the flags in this same order, which
        // lets the new pick win: picking the top right one with the top left still flagged gives a
        // stretch, not a slant. Keep the three orders alike.
        for (CTPoint* h : {&m_ptBottomRightHandle, &m_ptTopRightHandle, &m_ptTopLeftHandle}) {
            if (IsOnHandle(dp, pt, *h)) {
                h->bSelect = 1;
                return 1;
            }
            h->bSelect = 0;
        }
        return 0;
    }
    int result = 0;
    if (IsNodeEditing()) {
        // Every stroke is asked, so that each updates its own picks.
        for (POSITION p = m_listParts.GetHeadPosition(); p;) {
            const int r = m_listParts.GetNext(p)->HitTestHandles2(dp, pt, type, flag);
            if (!result) result = r;
        }
    }
    return result;
}

int CNrvPWord::IsCentreHandleHit(DRAW_PARA* dp, CTPoint pt)
{
    return !m_bEmpty && m_ptCentreHandle.bSelect == 1 && IsOnHandle(dp, pt, m_ptCentreHandle) ? 1 : 0;
}

// The test runs in design coordinates, without the pickup tolerance of IsOnHandle, and PtInRect
// leaves out the right and bottom edges. Only the flag is set; nothing is redrawn here.
int CNrvPWord::MarkCentreHandleInRect(const RECT& rc)
{
    const int inside = CRect(rc).PtInRect(POINT{m_ptCentreHandle.x, m_ptCentreHandle.y}) ? 1 : 0;
    if (inside) m_ptCentreHandle.bSelect = 1;
    return inside;
}

void CNrvPWord::ReleaseCentreHandle(DRAW_PARA* dp, CTPoint pt, int type, int flag)
{
    // A point still on the centre handle keeps the pick, so only a click elsewhere releases it.
    if (type != WORD_HANDLE_CENTRE || m_ptCentreHandle.bSelect != 1 || IsOnHandle(dp, pt, m_ptCentreHandle)) return;
    m_ptCentreHandle.bSelect = 0;
    DrawCentreHandle(dp, 1);
    DrawCentreHandle(dp, 0);
    if (flag == 0) {
        m_ptBottomRightHandle.bSelect = m_ptTopRightHandle.bSelect = m_ptTopLeftHandle.bSelect = 0;
        DrawBoxHandles(dp);
    }
}

void CNrvPWord::ClearHandlePicks(DRAW_PARA* dp, int mode, int flag)
{
    if (m_bEmpty) return;
    if (m_ptCentreHandle.bSelect == 1) {
        // The box handles are visible only if the centre was picked, so they are erased inside
        // this branch. Outside it the same call would draw them instead.
        if (flag == 0) {
            m_ptBottomRightHandle.bSelect = m_ptTopRightHandle.bSelect = m_ptTopLeftHandle.bSelect = 0;
            DrawBoxHandles(dp);
        }
        m_ptCentreHandle.bSelect = 0;
        DrawCentreHandle(dp, 1);
        DrawCentreHandle(dp, 0);
    }
    if (IsNodeEditing())
        for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->BreakApart2(dp, mode);
}

// ---- Drawing --------------------------------------------------------------------------------------

void CNrvPWord::DrawNodes(DRAW_PARA* dp, int flag)
{
    if (m_bEmpty) return;
    DrawCentreHandle(dp, m_ptCentreHandle.bSelect == 1);
    if (flag == 0 && m_ptCentreHandle.bSelect == 1) DrawBoxHandles(dp);
    if (IsNodeEditing()) DrawNodes2(dp);
}

void CNrvPWord::DrawNodes2(DRAW_PARA* dp)
{
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->DrawNodes2(dp);
}

// Only previews are drawn here, and no handle moves. CommitCentreHandle takes the same offset,
// pivot and angle to apply the result.
void CNrvPWord::DragCentreHandle(DRAW_PARA* dp, int dx, int dy, CTPoint pivot, double angle, int rotate)
{
    if (m_ptCentreHandle.bSelect != 1) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        m_listParts.GetNext(p)->DrawOffsetRotatePreview(dp, dx, dy, pivot, angle, rotate);
}

void CNrvPWord::DragBoxHandle(DRAW_PARA* dp, CTPoint from, CTPoint to, int type)
{
    if (m_bEmpty) return;
    if (type == WORD_HANDLE_BOX) {
        for (POSITION p = m_listParts.GetHeadPosition(); p;) {
            CNrvPrimitive* part = m_listParts.GetNext(p);
            // The flagged handle selects the operation: bottom right turns about the centre
            // handle, top right stretches and top left slants, the last two measured against the
            // character's bounds.
            if (m_ptBottomRightHandle.bSelect == 1)
                part->DrawRotatePreview(dp, m_ptCentreHandle, from, to);
            else if (m_ptTopRightHandle.bSelect == 1)
                part->DrawScalePreview(dp, m_rcBounds, from, to);
            else if (m_ptTopLeftHandle.bSelect == 1)
                part->DrawSlantPreview(dp, m_rcBounds, from, to);
        }
    }
    if (IsNodeEditing())
        for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->DragNode2(dp, from, to, type);
}

// ---- Commits --------------------------------------------------------------------------------------

void CNrvPWord::CommitCentreHandle(DRAW_PARA*, int dx, int dy, CTPoint pivot, double angle, int rotate)
{
    if (m_bEmpty || m_ptCentreHandle.bSelect != 1) return;
    // Control takes precedence over Shift. With Control the strokes are only moved and the handles
    // are not turned; with Shift the strokes still go through OffsetRotateOutline, but the handles
    // only move.
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = !ctrl && KeyDown(VK_SHIFT);
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = m_listParts.GetNext(p);
        if (ctrl)
            part->MoveOutline(dx, dy);
        else
            part->OffsetRotateOutline(dx, dy, pivot, angle, rotate);
    }
    for (CTPoint* h : {&m_ptCentreHandle, &m_ptBottomRightHandle, &m_ptTopRightHandle, &m_ptTopLeftHandle}) {
        // The offset comes before the rotation, and the order matters. With the pivot at (0,0), dx
        // 10 and a quarter turn, a handle at (0,0) moves to (10,0) and then swings onto the y
        // axis; turning first would leave it at (10,0).
        h->x += dx;
        h->y += dy;
        if (!ctrl && !shift && rotate) g_RotationPoint(pivot, *h, angle);
    }
}

void CNrvPWord::CommitBoxHandle(DRAW_PARA* dp, CTPoint from, CTPoint to, int type, int& changed)
{
    // The caller gets 1 only after a stretch or slant that was carried out. A rotation, or bounds
    // with no size to divide by, leaves it at 0.
    changed = 0;
    if (m_bEmpty) return;
    // This copy keeps the box from before the edit, so strokes and handles are all measured
    // against the same edges until RecalcRect at the end.
    const RECT rc = m_rcBounds;
    if (type == WORD_HANDLE_BOX) {
        if (m_ptBottomRightHandle.bSelect == 1) {
            const double a = g_Get3PointAngle(m_ptCentreHandle, from, to);
            for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->RotateOutline(m_ptCentreHandle, a);
            g_RotationPoint(m_ptCentreHandle, m_ptBottomRightHandle, a);
        } else if (m_ptTopRightHandle.bSelect == 1) {
            const double w = (double)rc.right - rc.left, h = (double)rc.bottom - rc.top;
            if (w != 0.0 && h != 0.0) {
                for (POSITION p = m_listParts.GetHeadPosition(); p;)
                    m_listParts.GetNext(p)->ScaleOutlineByHandle(rc, from, to);
                // The left and bottom edges stay fixed. For a box from (0,0) to (100,100), a drag
                // from (100,0) to (150,-50) gives kx = ky = 1.5, so a point at (40,40) goes to
                // (60,10).
                const double kx = (w + (to.x - from.x)) / w, ky = (h - (to.y - from.y)) / h;
                for (CTPoint* pt : {&m_ptCentreHandle, &m_ptBottomRightHandle, &m_ptTopRightHandle, &m_ptTopLeftHandle,
                                    &m_ptMetricStart, &m_ptMetricEnd}) {
                    pt->x = (int)g_FloatToInt(rc.left - (rc.left - pt->x) * kx);
                    pt->y = (int)g_FloatToInt(rc.bottom - (rc.bottom - pt->y) * ky);
                }
                // The metric points have just been scaled, so this call has to follow the loop.
                UpdateAdvance();
                changed = 1;
            }
        } else if (m_ptTopLeftHandle.bSelect == 1) {
            const double h = (double)rc.bottom - rc.top;
            if (h != 0.0) {
                for (POSITION p = m_listParts.GetHeadPosition(); p;)
                    m_listParts.GetNext(p)->SlantOutlineByDrag(rc, from, to);
                // The shift grows with the height above the fixed bottom edge. In a box 100 high,
                // a drag of 20 to the right moves a handle at the top by 20 and one at half height
                // by 10.
                m_ptTopLeftHandle.x = (int)g_FloatToInt(m_ptTopLeftHandle.x -
                                                        (rc.bottom - m_ptTopLeftHandle.y) * ((double)from.x - to.x) / h);
                changed = 1;
            }
        }
    }
    if (IsNodeEditing())
        for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->CommitNodeEdit2(dp, from, to, type);
    RecalcRect();
}

// ---- Node editing of the strokes ------------------------------------------------------------------

int CNrvPWord::InsertNode2(DRAW_PARA* dp, int smooth)
{
    if (m_bEmpty || !IsNodeEditing()) return 0;
    int result = 0;
    // Or-ing the results asks every stroke, so one call can insert nodes in several strokes,
    // unlike the methods below that stop at the first nonzero answer.
    for (POSITION p = m_listParts.GetHeadPosition(); p;) result |= m_listParts.GetNext(p)->InsertNode2(dp, smooth);
    return result;
}

int CNrvPWord::DeleteSelectedNodes2(DRAW_PARA* dp, int mode)
{
    if (m_bEmpty || !IsNodeEditing()) return 0;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        // GetNext moves p on, so the stroke's own position is saved first for RemoveAt. That call
        // only unlinks the stroke, which is why it is deleted separately.
        const POSITION at = p;
        CNrvPrimitive* part = m_listParts.GetNext(p);
        if (part->DeleteLeavesTooFewNodes()) {
            // A stroke that would fall apart goes whole, unless it is the character's last one.
            if (m_listParts.GetCount() < 2) return 0;
            m_listParts.RemoveAt(at);
            delete part;
            return 1;
        }
        if (int r = part->DeleteSelectedNodes2(dp, mode)) return r;
    }
    return 0;
}

int CNrvPWord::ChangeNodeSmoothness2(DRAW_PARA* dp, int mode)
{
    if (m_bEmpty || !IsNodeEditing()) return 0;
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        if (int r = m_listParts.GetNext(p)->ChangeNodeSmoothness2(dp, mode)) return r;
    return 0;
}

int CNrvPWord::HitTestPath2(DRAW_PARA* dp, CTPoint pt)
{
    if (m_bEmpty || !IsNodeEditing()) return 0;
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        if (int r = m_listParts.GetNext(p)->HitTestPath2(dp, pt)) return r;
    return 0;
}

// Unlike the other node methods, this one does not require node editing to be on.
int CNrvPWord::HasSelectedNode2()
{
    if (m_bEmpty) return 0;
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        if (int r = m_listParts.GetNext(p)->HasSelectedNode2()) return r;
    return 0;
}

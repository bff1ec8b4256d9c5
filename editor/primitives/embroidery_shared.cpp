/*
 * Gives embroidery object classes common bodies for swapping ends, reading the run kind, growing
 * bounds, choosing the outline pen and the first step of a hit test. They keep no state and work
 * through the object's own methods. The bounds helpers change the caller's rectangle in place, so
 * it must hold real bounds before they run.
 */
#include "primitives/embroidery_shared.h"

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

int g_HitTestPointByOutline(CNrvPrimitive* obj, DRAW_PARA* dp)
{
    return obj->HitTestOutline(dp);
}

int g_SwapStartEnd(CNrvPrimitive* obj)
{
    // Both ends are read before either is written. The links are updated last, when points and
    // stitches have already been turned round.
    CTPoint start, end;
    obj->GetStartEndPoints(start, end);
    obj->SetStartEndPoints(end, start);
    obj->GetStitch()->Reverse();
    obj->UpdateLinks();
    return 1;
}

int g_CanSwapStartEnd(const CNrvPrimitive* obj)
{
    return obj->IsGenerated();
}

int g_GetRunKind(const CNrvPrimitive* obj)
{
    if (!obj) return 0;
    if (obj->GetObjectType() == RUN_OBJECT_TYPE) {
        if (auto* run = dynamic_cast<const CNrvPRun*>(obj)) return run->GetRunKind();
    } else if (obj->GetObjectType() == MANUAL_RUN_OBJECT_TYPE) {
        if (auto* manual = dynamic_cast<const CNrvPManualRun*>(obj)) return manual->GetRunKind();
    }
    return 0;
}

void g_GrowRect(CRect& rc, const RECT& r)
{
    // Takes rc as it stands: growing a zero rectangle by one from 50 to 80 gives 0 to 80, with the
    // origin still inside.
    if (r.left < rc.left) rc.left = r.left;
    if (r.top < rc.top) rc.top = r.top;
    if (r.right > rc.right) rc.right = r.right;
    if (r.bottom > rc.bottom) rc.bottom = r.bottom;
}

void g_UniteLinkAndEmbedBounds(CNrvPrimitive* obj, CRect& rc)
{
    RECT r;
    if (obj->GetInLink()) g_GrowRect(rc, obj->GetInLink()->GetStitchBounds(r));
    if (obj->GetOutLink()) g_GrowRect(rc, obj->GetOutLink()->GetStitchBounds(r));
    CNrvStyle* style = obj->GetOwner();
    if (!obj->HasEmbeddedObjects() || !style) return;
    const CList<CStitchPos, CStitchPos>& stitches = obj->GetStitch()->m_listStitch;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        if (!s.nEmbedObject) continue;
        CNrvPrimitive* o = style->FindObject(s.nEmbedObject);
        if (!o) continue;
        g_GrowRect(rc, o->GetBounds(r));
        // An embedded object that is not generated adds its bounds but no link stitches.
        if (!o->IsGenerated()) continue;
        if (o->GetInLink()) g_GrowRect(rc, o->GetInLink()->GetStitchBounds(r));
        CNrvLink* last = o->GetOutLink();
        // A damaged chain could loop; it is followed no further than the design has objects.
        for (int guard = style->m_listObject.GetCount(); last && last->GetNextObject() &&
                                                         last->GetNextObject()->GetOutLink() && guard > 0;
             --guard)
            last = last->GetNextObject()->GetOutLink();
        // Only the first object's in-link and this final out-link count. If o links to B, B to C,
        // and C has no out-link, last is B's link.
        if (last) g_GrowRect(rc, last->GetStitchBounds(r));
    }
}

void g_WidenToMinimumSize(CRect& rc)
{
    // m is added in full: at 500, an axis of 400 becomes 900.
    const int m = (int)g_FloatToInt(g_LengthToCoord(0.5));
    if (rc.right - rc.left < m) {
        rc.left -= m / 2;
        rc.right += m / 2;
    }
    if (rc.bottom - rc.top < m) {
        rc.top -= m / 2;
        rc.bottom += m / 2;
    }
}

void g_SelectOutlinePen(CDcSelection& sel, CPen& thread, const CNrvPrimitive& obj, const DRAW_PARA* dp)
{
    if (obj.IsSelected() && g_nWorkMode == 100 && !obj.IsLocked()) {
        sel.Pen(&g_penSelected);
    } else if (dp->bShowStitchLines) {
        sel.Pen(&g_penOutline);
    } else {
        const CNrvStyle* style = obj.GetOwner();
        // The pen is made in this branch alone; an object without an owner has no palette to look
        // in and uses its own colour.
        thread.CreatePen(PS_SOLID, 1, style ? style->GetPaletteColor(obj.GetColorIndex()) : obj.GetColor());
        sel.Pen(&thread);
    }
}

int g_PointNearBounds(const DRAW_PARA* dp, const RECT& rcBound, double tol)
{
    if (!dp || !drawgeom::IsRectIntersect(rcBound, dp->rcVisibleDesign, 1)) return 0;
    const int t = (int)g_FloatToInt(tol);
    const CTPoint& pt = dp->pt;
    // Points on the widened edge count as near. This is just a filter, so a 1 still needs the
    // exact outline test.
    return pt.x >= rcBound.left - t && pt.x <= rcBound.right + t && pt.y >= rcBound.top - t &&
                   pt.y <= rcBound.bottom + t
               ? 1
               : 0;
}

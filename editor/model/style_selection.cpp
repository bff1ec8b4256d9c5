// Selection sets: the object filters, bounds, picking, rubber band and lasso, the selection
// rectangle, drag previews and the same-size commands.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/primitive_info.h"
#include "model/style_sink.h"
#include "primitives/group.h"
#include "primitives/guide_line.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"
#include "records/path_geometry.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// An unchecked cast: the object lists hold plain CObject pointers, so use it only on entries known
// to be primitives. A null pointer passes through as null.
CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// The gate for commands that change the selection: a locked or hidden object may carry the
// selected flag and still must not be edited.
bool Editable(const CNrvPrimitive* o) { return o->IsSelected() && o->IsVisible() && !o->IsLocked(); }
// Groups are left out because their members stand in m_listObject beside them. The members are
// edited one by one and the group's box is refreshed afterwards by RecalcGroupBounds.
bool EditableSingle(const CNrvPrimitive* o) { return Editable(o) && o->GetKind() != PRIM_KIND_GROUP; }

// UnionRect ignores an empty rectangle, so an accumulator starting at 0,0,0,0 does not pull the
// origin into the result. For the same reason a box without width or height adds nothing.
void Unite(CRect& acc, const RECT& r) { acc.UnionRect(&acc, &r); }

// Integer division drops the half unit: a box from 10 to 15 has its centre at 12.
CPoint Centre(const RECT& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The virtual-key code of the "2" key, held to step down through stacked objects.
constexpr int KEY_STEP_DOWN = 0x32;

}  // namespace

// Only vectors and pictures have a display switch of their own here. Any other kind passes, so
// callers test IsVisible separately.
bool CNrvStyle::IsShownKind(const CNrvPrimitive* o) const
{
    if (o->GetKind() == PRIM_KIND_VECTOR) return m_bShowVector != 0;
    if (o->GetKind() == PRIM_KIND_IMAGE) return m_bShowPicture != 0;
    return true;
}

// ---- Bounds -----------------------------------------------------------------------------------

RECT& CNrvStyle::GetSelectionBounds(RECT& rc)
{
    // Stays 0,0,0,0 when nothing qualifies, so callers get an empty rectangle rather than a
    // failure code.
    CRect acc;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsShownKind(o) || !Editable(o)) continue;
        CRect r;
        Unite(acc, o->GetBounds(r));
    }
    rc = acc;
    return rc;
}

// Wider than GetSelectionBounds in two ways: locked objects count, and GetFullBounds replaces
// GetBounds. SameSize takes it before and after the edit to know what to repaint.
RECT& CNrvStyle::GetSelectionExtent(RECT& rc)
{
    CRect acc;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsShownKind(o) || !o->IsSelected() || !o->IsVisible()) continue;
        CRect r;
        Unite(acc, o->GetFullBounds(r));
    }
    rc = acc;
    return rc;
}

namespace {

// Shared loop of the four bounds methods below: take picks the objects, and a nonzero withRepeat
// also unites each one's repeat box. The result is gathered in acc and reaches rc only at the end;
// with no match it is empty.
template <class Filter>
RECT& BoundsWithRepeat(const CObList& list, int withRepeat, RECT& rc, Filter&& take)
{
    CRect acc;
    for (POSITION p = list.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(list.GetNext(p));
        if (!take(o)) continue;
        CRect r;
        Unite(acc, o->GetBounds(r));
        if (withRepeat) {
            CRect rep;
            Unite(acc, o->GetRepeatBounds(rep));
        }
    }
    rc = acc;
    return rc;
}

}  // namespace

// Hidden objects count too. Repeat boxes join in only while m_bShowRepeat is set, so the result
// changes with that display switch.
RECT& CNrvStyle::GetDesignBounds(RECT& rc)
{
    return BoundsWithRepeat(m_listObject, m_bShowRepeat, rc, [](CNrvPrimitive*) { return true; });
}

// Follows the display: an object needs both its own visible flag and, for vectors and pictures,
// the switch of its kind.
RECT& CNrvStyle::GetVisibleBounds(RECT& rc)
{
    return BoundsWithRepeat(m_listObject, m_bShowRepeat, rc,
                            [&](CNrvPrimitive* o) { return IsShownKind(o) && o->IsVisible(); });
}

RECT& CNrvStyle::GetEmbroideryBounds(RECT& rc)
{
    return BoundsWithRepeat(m_listObject, m_bShowRepeat, rc,
                            [](CNrvPrimitive* o) { return o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsVisible(); });
}

// Takes the same objects as GetDesignBounds but never their repeats, so the result does not depend
// on m_bShowRepeat.
RECT& CNrvStyle::GetAllObjectsBounds(RECT& rc)
{
    return BoundsWithRepeat(m_listObject, 0, rc, [](CNrvPrimitive*) { return true; });
}

RECT& CNrvStyle::GetCursorOwnerRect(RECT& rc) const
{
    rc = RECT{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner) return rc;
    // pOwner is either a link or a primitive, and bOwnerIsLink is what tells them apart. Keep the
    // two fields in step, or the cast reads the object as the wrong class.
    if (c.bOwnerIsLink) static_cast<CNrvLink*>(c.pOwner)->GetStitchBounds(rc);
    else Prim(c.pOwner)->GetFullBounds(rc);
    return rc;
}

// Reaches further than GetCursorOwnerRect: a link is measured together with its objects, and a
// primitive together with its stitch points. Without an owner both return 0,0,0,0.
RECT& CNrvStyle::GetCursorOwnerBounds(RECT& rc) const
{
    rc = RECT{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner) return rc;
    if (c.bOwnerIsLink) return static_cast<CNrvLink*>(c.pOwner)->GetBoundsWithObjects(rc);
    CNrvPrimitive* o = Prim(c.pOwner);
    CRect acc;
    o->GetFullBounds(acc);
    // The count is tested first, so the stitch data is read only for an object that has stitches.
    if (o->GetStitchCount() > 0) Unite(acc, g_GetPointListRect(o->GetStitch()->m_listStitch));
    rc = acc;
    return rc;
}

// ---- Lists ------------------------------------------------------------------------------------

void CNrvStyle::CloneSelectedObjects(CObList& out)
{
    // Copies are appended to out without clearing it, and they belong to the caller, as the style
    // keeps no reference to them. Selected groups are copied as well, since the test is Editable
    // and not EditableSingle.
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Editable(o)) continue;
        CNrvPrimitive* copy = nullptr;
        o->CloneWithStitches(&copy);
        // The pointer starts as null, so a clone that yields nothing is left out instead of adding
        // a null entry.
        if (copy) out.AddTail(copy);
    }
}

// Builds the order from back to front: pictures, vectors, embroidery without generated stitches,
// then the stitch order. PickObjectAtPoint reads the list from its tail to find the topmost
// object, so a change here also changes what a click selects. The entries are the style's own
// objects, not copies.
void CNrvStyle::GetObjectsInDrawOrder(CObList& out) const
{
    out.RemoveAll();
    for (int kind : {PRIM_KIND_IMAGE, PRIM_KIND_VECTOR})
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (o->GetKind() == kind) out.AddTail(o);
        }
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_EMBROIDERY && !o->IsGenerated()) out.AddTail(o);
    }
    CObList chained;
    GetObjectsInStitchOrder(chained);
    out.AddTail(&chained);
}

// Each entry is newly allocated and the list does not free it, so the caller has to delete them.
// Embroidery without generated stitches is passed over, and out is not cleared first.
void CNrvStyle::CollectStitchedObjectInfo(CObList& out)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsGenerated()) continue;
        auto* info = new CPrimitiveInfo;
        o->GetEmbedInfo(*info);
        out.AddTail(info);
    }
}

void CNrvStyle::CopyDefinedSplits(CObList& out) const
{
    // Drops the old pointers without deleting them, so any splits already in out must have another
    // owner.
    out.RemoveAll();
    for (POSITION p = m_listDefinedSplit.GetHeadPosition(); p;) {
        const CDefinedSplit* src = m_listDefinedSplit.GetNext(p);
        auto* copy = new CDefinedSplit;
        copy->m_bClosed = src->m_bClosed;
        // AddTail wants a non-const list pointer, hence the cast; the source points are only read.
        // Copying them makes each new split independent of the style's own.
        copy->m_listPoint.AddTail(const_cast<CList<CTPoint, CTPoint>*>(&src->m_listPoint));
        out.AddTail(copy);
    }
}

// Keeps the order of first appearance: objects of kinds 3, 1, 3 give 3, 1. The Find call scans the
// list each time, which suits a small set of kinds.
void CNrvStyle::GetUsedStitchKinds(CList<int, int>& out) const
{
    out.RemoveAll();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY) continue;
        const int kind = o->GetStitchTypeIndex();
        if (!out.Find(kind)) out.AddTail(kind);
    }
}

// Gathers the codes of all embroidery objects, hidden ones included, and returns them ascending
// and without repeats. A nonzero bead asks for bead codes, zero for sequin codes.
void CNrvStyle::CollectSignals(CList<int, int>& out, int bead) const
{
    out.RemoveAll();
    CList<int, int> found;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY) continue;
        if (bead) o->CollectBeadCodes(found);
        else o->CollectSequinCodes(found);
    }
    std::vector<int> v;
    for (POSITION p = found.GetHeadPosition(); p;) v.push_back(found.GetNext(p));
    // Sorting has to come first because unique drops only neighbouring equals: 5, 2, 5 becomes 2,
    // 5, 5 and then 2, 5.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    for (int n : v) out.AddTail(n);
}

void CNrvStyle::GetUsedBeadSignals(CList<int, int>& out) const { CollectSignals(out, 1); }
void CNrvStyle::GetUsedSequinSignals(CList<int, int>& out) const { CollectSignals(out, 0); }

int CNrvStyle::GetChainHeadColorIndex() const
{
    const CNrvPrimitive* head = GetChainHead();
    return head ? head->GetColorIndex() : 0;
}

// The order of ids decides, not that of objects: the first ID that leads to embroidery with
// stitches wins. IDs that are not found are skipped, and out is left unchanged when 0 is returned.
int CNrvStyle::FindFirstStitchedStartPoint(CObList& objects, CList<int, int>& ids, CTPoint& out) const
{
    for (POSITION p = ids.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = FindObjectInList(objects, ids.GetNext(p));
        if (!o || o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsGenerated() || o->GetStitchCount() == 0) continue;
        CStitchPos s;
        o->GetFirstStitch(s);
        out = CTPoint(s.x, s.y);
        return 1;
    }
    return 0;
}

// Picks the objects of one colour and appends them to out, which is not cleared. With reorder 1
// each next object is the one starting nearest to where the last one ended; with 2 the largest
// bottom coordinate goes first; other values keep the list order.
void CNrvStyle::GetObjectsOfColor(int colorIndex, CObList& objects, CObList& out, int reorder) const
{
    std::vector<CNrvPrimitive*> v;
    for (POSITION p = objects.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(objects.GetNext(p));
        if (o && o->GetColorIndex() == colorIndex) v.push_back(o);
    }
    std::vector<CNrvPrimitive*> ordered;
    if (reorder == 1 && !v.empty()) {
        // The first object in list order is the fixed start of the chain. The search is greedy, so
        // it shortens each single jump but does not promise the shortest total path.
        ordered.push_back(v.front());
        v.erase(v.begin());
        while (!v.empty()) {
            CNrvPrimitive* last = ordered.back();
            CStitchPos end;
            if (last->GetStitchCount() > 0) last->GetLastStitch(end);
            size_t best = 0;
            double bestDist = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                CStitchPos start;
                if (v[i]->GetStitchCount() > 0) v[i]->GetFirstStitch(start);
                const double d = g_DistOfTwoPoint(end.x, end.y, start.x, start.y);
                // The first candidate seeds the minimum, and the strict comparison lets the
                // earlier one win a tie: distances 30, 10, 10 pick index 1.
                if (i == 0 || d < bestDist) best = i, bestDist = d;
            }
            ordered.push_back(v[best]);
            v.erase(v.begin() + (long)best);
        }
    } else if (reorder == 2) {
        while (!v.empty()) {
            size_t best = 0;
            int bottom = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                CRect r;
                v[i]->GetBounds(r);
                // Seeding with the first object makes negative bottoms work too. Bottoms 50, 80,
                // 80 come out as the first 80, the second 80, then 50.
                if (i == 0 || r.bottom > bottom) best = i, bottom = r.bottom;
            }
            ordered.push_back(v[best]);
            v.erase(v.begin() + (long)best);
        }
    } else {
        ordered = v;
    }
    for (CNrvPrimitive* o : ordered) out.AddTail(o);
}

int CNrvStyle::GetSelectionSizeInfo(SELECTION_SIZE_INFO& info)
{
    CRect b;
    int n = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // Unlike GetSelectionBounds, this does not ask IsShownKind, so a selected vector still
        // counts while vectors are switched off.
        if (!Editable(o)) continue;
        CRect r;
        Unite(b, o->GetBounds(r));
        n += o->GetStitchCount();
    }
    // Turns a coordinate distance into whole hundredths of the length unit, rounded to nearest: a
    // length of 12.345 would otherwise lose its last part to truncation.
    auto hundredths = [](double coord) { return (int)std::lround(g_CoordToLength(coord) * 100); };
    const int cx = (b.left + b.right) / 2;
    const int cy = (b.top + b.bottom) / 2;
    // The fields are filled by position, so this must follow the member order of
    // SELECTION_SIZE_INFO. The centre is measured from DESIGN_ORIGIN, with the vertical sign
    // turned so that smaller y coordinates give larger values.
    info = SELECTION_SIZE_INFO{{0, 0, 0, 0}, 10000, 10000, hundredths(b.right - b.left), hundredths(b.bottom - b.top),
                               hundredths(cx - DESIGN_ORIGIN), -hundredths(cy - DESIGN_ORIGIN), n};
    return info.nCentreY;
}

// ---- Picking and selecting --------------------------------------------------------------------

int CNrvStyle::PickObjectAtPoint(DRAW_PARA* dp, CNrvPrimitive** out)
{
    // Cleared before anything can return, so a caller that gets 0 also finds null here.
    if (out) *out = nullptr;
    if (!dp) return 0;
    CObList order;
    GetObjectsInDrawOrder(order);
    std::vector<CNrvPrimitive*> hits;  // topmost first
    // Walks the draw order backwards and collects every hit rather than stopping at the first,
    // because the step-down key needs the whole stack under the point.
    for (POSITION p = order.GetTailPosition(); p;) {
        CNrvPrimitive* o = Prim(order.GetPrev(p));
        if (o->IsLocked() || !o->IsVisible()) continue;
        bool hit = false;
        // Objects can be hit only through what is displayed. Embroidery answers by its outline or
        // its stitches, whichever is switched on, while a picture answers anywhere in its box.
        // Groups and guide lines fall to the default and are never hit directly.
        switch (o->GetKind()) {
        case PRIM_KIND_VECTOR:
            hit = m_bShowVector && o->HitTestPoint(dp);
            break;
        case PRIM_KIND_IMAGE: {
            CRect r;
            o->GetBounds(r);
            hit = m_bShowPicture && r.PtInRect(POINT{dp->pt.x, dp->pt.y});
            break;
        }
        case PRIM_KIND_EMBROIDERY:
            hit = (m_bShowOutline && o->HitTestPoint(dp)) || (m_bShowStitchLine && o->HitTestStitches(dp));
            break;
        default:
            break;
        }
        if (hit) hits.push_back(o);
    }
    if (hits.empty()) return 0;
    CNrvPrimitive* found = hits.front();
    // With one object of the stack selected, the next one below is taken, wrapping at the end: of
    // three hits with index 2 selected, (2 + 1) % 3 gives the top again. With several selected the
    // lowest of them is taken, and with none the topmost stays.
    if (hits.size() > 1 && m_pSink->IsKeyDown(KEY_STEP_DOWN)) {
        std::vector<size_t> selected;
        for (size_t i = 0; i < hits.size(); ++i)
            if (hits[i]->IsSelected()) selected.push_back(i);
        if (selected.size() == 1) found = hits[(selected.front() + 1) % hits.size()];
        else if (selected.size() > 1) found = hits[selected.back()];
    }
    // Done last, so that stepping works on the single objects; a member is then replaced by its
    // top group.
    if (!found->IsTopLevel()) found = GetTopGroupOf(found);
    if (out) *out = found;
    return 1;
}

void CNrvStyle::SelectInRect(int left, int top, int right, int bottom)
{
    // Only the order list is emptied. Selected flags from before stay set and count in
    // UpdateSelectionRect, so call DeselectAll first if the new selection is to replace the old
    // one.
    m_listSelectOrder.RemoveAll();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // Members are skipped, so a group is judged by its own box and taken as a whole.
        if (!IsShownKind(o) || !o->IsTopLevel() || !o->IsVisible() || o->IsLocked()) continue;
        CRect b;
        o->GetBounds(b);
        // The object must lie strictly inside: one whose left edge is at 10 is not taken by a
        // rectangle starting at 10. The corners must come in order, since left greater than right
        // matches nothing.
        if (b.right < right && left < b.left && b.bottom < bottom && top < b.top) {
            o->SetSelected(1);
            m_listSelectOrder.AddTail(o);
        }
    }
    UpdateSelectionRect();
}

// The box outline is tested first and the object's own, finer test runs only if that succeeds.
// Both must agree, so crossing just the empty corner of a box does not select.
bool CNrvStyle::PolylineCrossesObject(CNrvPrimitive* o, CList<CTPoint, CTPoint>& polyline)
{
    CRect b;
    o->GetBounds(b);
    CList<CTPoint, CTPoint> outline;
    outline.AddTail(CTPoint(b.left, b.top));
    outline.AddTail(CTPoint(b.right, b.top));
    outline.AddTail(CTPoint(b.right, b.bottom));
    outline.AddTail(CTPoint(b.left, b.bottom));
    // Repeating the first corner closes the outline; without it the left side would be missing.
    outline.AddTail(CTPoint(b.left, b.top));
    return g_IsTwoPolylineOfInt(polyline, outline) && o->HitTestPolyline(polyline);
}

void CNrvStyle::SelectByPolygon(CList<CTPoint, CTPoint>& lasso)
{
    CRect running;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->IsLocked() || !o->IsVisible() || !IsShownKind(o) || !PolylineCrossesObject(o, lasso)) continue;
        // A crossed member selects its top group instead of itself. Several crossed members of one
        // group add that group to the order list several times.
        CNrvPrimitive* target = o->IsTopLevel() ? o : GetTopGroupOf(o);
        target->SetSelected(1);
        CRect r;
        Unite(running, target->GetBounds(r));
        m_listSelectOrder.AddTail(target);
    }
    // Covers only what this call hit, unlike UpdateSelectionRect, which goes through all selected
    // objects. The rotation centre is set along with it because RotateSelectionAboutCentre uses
    // both.
    m_rcSelect = running;
    m_ptRotateCentre = Centre(running);
}

int CNrvStyle::FindNodeEditObject(DRAW_PARA* dp, CNrvPrimitive** out)
{
    if (out) *out = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass leaves out vectors and the second embroidery, so an embroidery object
        // under the point wins over a vector even if the vector comes earlier in the list. The
        // object itself is returned, not its group.
        const int skip = pass == 0 ? PRIM_KIND_VECTOR : PRIM_KIND_EMBROIDERY;
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            const int kind = o->GetKind();
            if (o->IsLocked() || !o->IsVisible() || kind == PRIM_KIND_GROUP || kind == PRIM_KIND_IMAGE || kind == skip)
                continue;
            if (o->HitTestOutline(dp)) {
                if (out) *out = o;
                return 1;
            }
        }
    }
    return 0;
}

CNrvPrimitive* CNrvStyle::HitGuideLine(DRAW_PARA* dp, int x, int y)
{
    if (!dp || dp->dScale <= 0) return nullptr;
    // Keeps the catching distance tied to the zoom: a sensitivity of 5 gives 5.0 at dScale 100 and
    // 2.5 at 200. The check above rules out a division by zero.
    const double tolerance = g_nCaptureSensitivity * 100.0 / dp->dScale;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_GUIDELINE) continue;
        if (static_cast<CNrvPGuideLine*>(o)->HitTest(dp, CPoint(x, y), tolerance)) {
            // The hit also selects the line, but neither the selection-order list nor m_rcSelect
            // is updated here.
            o->SetSelected(1);
            return o;
        }
    }
    return nullptr;
}

// ---- Drag previews ----------------------------------------------------------------------------

void CNrvStyle::ScaleSelectionByHandle(DRAW_PARA* dp, int handle, CTPoint from, CTPoint to, int centred, int direct)
{
    int dx = to.x - from.x, dy = to.y - from.y;
    // Unless direct is set, the raw movement is adjusted for the handle and the selection box.
    // ScaleSelectionWithUndo computes dx and dy in the same way, so change both together or the
    // preview will not match the result.
    if (!direct) g_ConstrainHandleDelta(handle, m_rcSelect, from, to, dx, dy);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (EditableSingle(o)) o->DrawHandleScalePreview(dp, handle, m_rcSelect, dx, dy, centred);
    }
}

// Draws the mirrored shape only; the objects, the undo list and m_rcSelect are left alone.
void CNrvStyle::MirrorSelection(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (EditableSingle(o)) o->DrawMirrorPreview(dp, p1, p2);
    }
}

void CNrvStyle::RotateSelectionAboutCentre(DRAW_PARA* dp, int mode, int side, CTPoint p1, CTPoint p2)
{
    // The centre is the one stored when the selection rectangle was last set, so m_rcSelect and
    // m_ptRotateCentre must be current before the drag starts.
    const CTPoint centre(m_ptRotateCentre.x, m_ptRotateCentre.y);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (EditableSingle(o)) o->DrawTransformPreview(dp, mode, side, centre, m_rcSelect, p1, p2);
    }
}

void CNrvStyle::TransformSelection(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (EditableSingle(o)) o->DrawPlacementPreview(dp, dx, dy, mirror, angle, a, b, m_rcSelect);
    }
}

// ---- Same size and the resize drag ------------------------------------------------------------

RECT CNrvStyle::SameSize(int which)
{
    // Takes the box of the reference object as the target size. An ungrouped reference passes
    // through the loop as well, with differences of 0.
    CRect R;
    GetAlignReferenceBounds(R);
    // The null test, all four sides 0, is what decides: it means no reference object was found. A
    // reference that is merely without width still goes on. Returning here comes before the undo
    // records are allocated.
    if (R.IsRectEmpty() && R.IsRectNull()) return R;
    // Takes the stitch cursor and the total as they are before the edit, so it has to be built
    // ahead of the loop.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CRect repaint;
    GetSelectionExtent(repaint);
    CObList touched;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!EditableSingle(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) touched.AddTail(o);
        CRect B;
        o->GetBounds(B);
        CNrvPrimitive* copy = nullptr;
        // The copy is taken before ScaleByHandle, so the undo record holds the old shape and
        // stitches.
        o->CloneWithStitches(&copy);
        if (copy) atom->listObject.AddTail(copy);
        // The two differences have opposite senses: with a target of 100 by 40 and an object of 60
        // by 50, dw is 40 and dh is 10, although the object must grow wider and lower.
        const int dw = R.Width() - B.Width(), dh = B.Height() - R.Height();
        // Each object is scaled against its own box B, and the direction that is not asked for
        // gets 0, so its size there is kept.
        if (which == 0) o->ScaleByHandle(B, 4, dw, 0, 0, 1);
        else if (which == 1) o->ScaleByHandle(B, 2, 0, dh, 0, 1);
        else o->ScaleByHandle(B, 3, dw, dh, 0, 1);
    }
    // The loop skipped the groups, so their boxes are stale by now. This has to run before
    // UpdateSelectionRect, which reads the box of a selected group before refreshing it.
    RecalcGroupBounds();
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    // Gives the three commands their own undo codes: 60 for width, 61 for height and 62 for both.
    PushUndo(60 + which, item);
    UpdateSelectionRect();
    CRect after;
    // Unites the extent from before the edit with the new one, so that the area an object has left
    // is repainted too.
    Unite(repaint, GetSelectionExtent(after));
    CountAllStitches();
    RestoreCursorAfterEdit(touched);
    return repaint;
}

RECT CNrvStyle::SameWidth() { return SameSize(0); }
RECT CNrvStyle::SameHeight() { return SameSize(1); }
RECT CNrvStyle::SameWidthAndHeight() { return SameSize(2); }

void CNrvStyle::ScaleSelectionWithUndo(int handle, CTPoint from, CTPoint to, int centred, int direct)
{
    int dx = to.x - from.x, dy = to.y - from.y;
    if (!direct) g_ConstrainHandleDelta(handle, m_rcSelect, from, to, dx, dy);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CObList touched;
    // A copy of the box from before the edit: all objects are scaled against this one frame, which
    // keeps their places relative to each other.
    const CRect rcOld = m_rcSelect;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!EditableSingle(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) touched.AddTail(o);
        CNrvPrimitive* copy = nullptr;
        o->CloneWithStitches(&copy);
        if (copy) atom->listObject.AddTail(copy);
        o->ScaleByHandle(rcOld, handle, dx, dy, centred, 1);
    }
    // Needed before UpdateSelectionRect for the same reason as in SameSize: the groups were
    // skipped and their boxes are out of date.
    RecalcGroupBounds();
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    PushUndo(3, item);
    UpdateSelectionRect();
    CountAllStitches();
    RestoreCursorAfterEdit(touched);
}

// ---- Selection rectangle ----------------------------------------------------------------------

void CNrvStyle::UpdateSelectionRect()
{
    m_rcSelect.SetRectEmpty();
    CRect acc;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsShownKind(o) || !Editable(o)) continue;
        CRect r;
        Unite(acc, o->GetBounds(r));
    }
    // This runs after the union above, so code that has moved group members must call
    // RecalcGroupBounds itself before coming here.
    RecalcGroupBounds();
    m_rcSelect = acc;
    // Box and centre are renewed together, which discards any centre set before. With nothing
    // selected the box is empty and the centre is 0,0.
    m_ptRotateCentre = Centre(acc);
}

void CNrvStyle::RecalcGroupBounds()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_GROUP) o->RecalcBounds();
    }
}

// Finds the object the others are matched to: the last one selected that still qualifies, or, when
// no order was recorded, the first selected one in list order. The result is 0,0,0,0 if there is
// none.
RECT& CNrvStyle::GetAlignReferenceBounds(RECT& rc)
{
    rc = RECT{0, 0, 0, 0};
    // The null check covers a lookup that finds nothing. Groups do not qualify themselves, but a
    // selected member does and is exchanged for its top group below.
    auto qualifies = [](const CNrvPrimitive* o) {
        return o && o->IsSelected() && o->GetKind() != PRIM_KIND_GROUP && !o->IsLocked() && o->IsVisible();
    };
    CNrvPrimitive* taken = nullptr;
    if (m_listSelectOrder.IsEmpty()) {
        for (POSITION p = m_listObject.GetHeadPosition(); p && !taken;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (qualifies(o)) taken = o;
        }
    } else {
        // The selection-order list may name objects deleted since: look each up by ID.
        for (POSITION p = m_listSelectOrder.GetTailPosition(); p && !taken;) {
            CNrvPrimitive* entry = Prim(m_listSelectOrder.GetPrev(p));
            if (!entry) continue;
            CNrvPrimitive* o = FindObject(entry->GetNumber());
            if (qualifies(o)) taken = o;
        }
    }
    if (!taken) return rc;
    if (!taken->IsTopLevel()) taken = GetTopGroupOf(taken);
    return taken->GetBounds(rc);
}

int CNrvStyle::SelectObjectsInRegion(int n, float* xs, float* ys, RECT bounds)
{
    CRect R, U;
    int hit = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->IsLocked() || !o->IsVisible() || !IsShownKind(o)) continue;
        if (!o->HitTestRect(n, xs, ys, bounds)) continue;
        // Both the member and its top group are marked here, whereas SelectByPolygon marks only
        // the group.
        o->SetSelected(1);
        CNrvPrimitive* target = o;
        if (!o->IsTopLevel()) {
            target = GetTopGroupOf(o);
            target->SetSelected(1);
        }
        CRect r;
        Unite(U, target->GetBounds(r));
        m_listSelectOrder.AddTail(target);
        Unite(R, U);
        hit = 1;
    }
    // Built from the hits of this call alone. If nothing was hit, the rectangle becomes empty and
    // the centre 0,0, even when older selected flags remain.
    m_rcSelect = R;
    m_ptRotateCentre = Centre(R);
    return hit;
}

// Clears the flags and the order list together but does not renew m_rcSelect; call
// UpdateSelectionRect where the rectangle must follow.
void CNrvStyle::DeselectAll()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) Prim(m_listObject.GetNext(p))->SetSelected(0);
    m_listSelectOrder.RemoveAll();
}

namespace {

// Leaves the selection-order list as it is. GetAlignReferenceBounds copes with that by asking
// again whether each entry is still selected.
void DeselectKind(CObList& list, int kind)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(list.GetNext(p));
        if (o->GetKind() == kind) o->SetSelected(0);
    }
}

}  // namespace

void CNrvStyle::DeselectVectors() { DeselectKind(m_listObject, PRIM_KIND_VECTOR); }
void CNrvStyle::DeselectImages() { DeselectKind(m_listObject, PRIM_KIND_IMAGE); }
void CNrvStyle::DeselectGuideLines() { DeselectKind(m_listObject, PRIM_KIND_GUIDELINE); }

// Moves the counter past the highest given ID, and by one even if none is higher: from 10, the
// values -1, 7 and 15 give 16, while an empty list gives 11.
void CNrvStyle::RaiseLastObjectId(const CList<int, int>& values)
{
    // Compared signed: a negative value must not pass for a huge one.
    int m = m_nLastObjectId;
    for (POSITION p = values.GetHeadPosition(); p;) {
        const int v = values.GetNext(p);
        if (v > 0 && v > m) m = v;
    }
    m_nLastObjectId = m + 1;
}

void CNrvStyle::RebuildCurveControlPoints()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_EMBROIDERY || o->GetKind() == PRIM_KIND_VECTOR) o->RebuildCurveControls();
    }
}

// The walks over an object's stitches in sewing order, with the chains embedded at its markers
// in their place, and the stitch layers that hand the object's list to its painters.
#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/stitch_walk.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/stitch_texts.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

using stitchwalk::CWalkGuard;
using stitchwalk::TrackSequin;
using stitchwalk::WalkEmbeddedChain;

namespace {

// Records a hit on an object's own stitch. prev is the point sewn before it, from which the motion
// is worked out; with a null prev the motion fields are left as they were.
void FillObjectCursor(STITCH_CURSOR& cursor, CNrvPrimitive* owner, const CStitchPos& s, POSITION pos,
                      const CTPoint* prev)
{
    cursor.stitch = s;
    cursor.pos = pos;
    cursor.pOwner = owner;
    cursor.bOwnerIsLink = 0;
    cursor.bValid = 1;
    if (prev) stitchwalk::FillCursorMotion(cursor, s, *prev);
}

void GrowRect(RECT& rc, const CStitchPos& s)
{
    // An inverted or all-zero rectangle counts as empty, so the first stitch starts it instead of
    // stretching it from the origin. From zeros, a stitch at (500, 300) gives 500, 300, 500, 300.
    if (rc.right < rc.left || (rc.left == rc.right && rc.top == rc.bottom && rc.left == 0 && rc.top == 0)) {
        rc = RECT{s.x, s.y, s.x, s.y};
        return;
    }
    CRect r(rc);
    g_RectPtBound(r, POINT{s.x, s.y});
    rc = r;
}

}  // namespace

// ---- Stitch cursor walks ----------------------------------------------------------------------

int CNrvPrimitive::HitTestStitch(CTPoint pt, double distance, STITCH_CURSOR& cursor, CTPoint& prev, int& counter)
{
    // Stops at the first stitch in sewing order that is nearer than distance, which need not be
    // the nearest one. cursor, prev and counter are passed by reference into the embedded chains,
    // so numbers and sequin state run on through them. On a miss they hold the state after this
    // object, ready for the next one.
    CWalkGuard guard(&m_Stitch);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        // GetNext moves p past the stitch, so its own position is saved first.
        const POSITION here = p;
        const CStitchPos s = m_Stitch.m_listStitch.GetNext(p);
        // The state at a hit depends on the stitches before it, so it is tracked for each stitch
        // passed and not just for the one found.
        TrackSequin(cursor.bSequinOn, s);
        ++counter;
        // A hidden object is still walked, so that the numbers after it hold.
        if (m_bVisible && g_DistOfTwoPoint(pt.x, pt.y, s.x, s.y) < distance) {
            // The cursor is filled before prev is overwritten, because the motion runs from the
            // old prev to this stitch.
            FillObjectCursor(cursor, this, s, here, &prev);
            prev = CTPoint(s.x, s.y);
            return 1;
        }
        prev = CTPoint(s.x, s.y);
        // The marker is counted before its chain: if it is number 10, counting inside the chain
        // goes on from 11, and the resume stitch follows the whole chain.
        if (s.nEmbedObject &&
            WalkEmbeddedChain(
                m_pStyle, s.nEmbedObject,
                [&](CNrvLink& l) { return l.HitTestStitch(pt, distance, cursor, prev, counter); },
                [&](CNrvPrimitive& o) { return o.HitTestStitch(pt, distance, cursor, prev, counter); }))
            return 1;
    }
    return 0;
}

// Counts up to number from the counter handed in; with 0 at the start, the first stitch is 1. On a
// miss it returns 0 with the counter raised by the stitches walked, so a caller can go on with the
// next object.
int CNrvPrimitive::GetStitchByNumber(STITCH_CURSOR& cursor, CTPoint& prev, int number, int& counter)
{
    CWalkGuard guard(&m_Stitch);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos s = m_Stitch.m_listStitch.GetNext(p);
        // The function text needs the sequin state from before this stitch, which TrackSequin may
        // change.
        const int before = cursor.bSequinOn;
        TrackSequin(cursor.bSequinOn, s);
        if (++counter == number) {
            FillObjectCursor(cursor, this, s, here, &prev);
            cursor.strText = g_GetStitchFunctionText(&s, before);
            prev = CTPoint(s.x, s.y);
            return 1;
        }
        prev = CTPoint(s.x, s.y);
        if (s.nEmbedObject && m_bHasEmbedded &&
            WalkEmbeddedChain(
                m_pStyle, s.nEmbedObject,
                [&](CNrvLink& l) { return l.GetStitchByNumber(cursor, prev, number, counter); },
                [&](CNrvPrimitive& o) { return o.GetStitchByNumber(cursor, prev, number, counter); }))
            return 1;
    }
    return 0;
}

// The reverse of GetStitchByNumber: it looks for a list position and leaves the stitch's number in
// counter. A POSITION belongs to one node of one list, so comparing it is enough to tell the
// stitches of nested objects apart.
int CNrvPrimitive::GetStitchAtPosition(STITCH_CURSOR& cursor, CTPoint& prev, POSITION pos, int& counter)
{
    CWalkGuard guard(&m_Stitch);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos s = m_Stitch.m_listStitch.GetNext(p);
        const int before = cursor.bSequinOn;
        TrackSequin(cursor.bSequinOn, s);
        ++counter;
        if (here == pos) {
            FillObjectCursor(cursor, this, s, here, &prev);
            cursor.strText = g_GetStitchFunctionText(&s, before);
            prev = CTPoint(s.x, s.y);
            return 1;
        }
        prev = CTPoint(s.x, s.y);
        if (s.nEmbedObject && m_bHasEmbedded &&
            WalkEmbeddedChain(
                m_pStyle, s.nEmbedObject,
                [&](CNrvLink& l) { return l.GetStitchAtPosition(cursor, prev, pos, counter); },
                [&](CNrvPrimitive& o) { return o.GetStitchAtPosition(cursor, prev, pos, counter); }))
            return 1;
    }
    return 0;
}

// Finds a stitch again from a remembered position and point. It keeps no previous point, so the
// cursor receives neither motion nor function text.
int CNrvPrimitive::LocateStitch(STITCH_CURSOR& cursor, POSITION pos, CTPoint pt, int& counter)
{
    CWalkGuard guard(&m_Stitch);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos s = m_Stitch.m_listStitch.GetNext(p);
        TrackSequin(cursor.bSequinOn, s);
        ++counter;
        // pos is only compared and never followed, so one whose stitch is gone simply fails to
        // match. The coordinates must agree too, in case the position now belongs to a stitch
        // elsewhere. A point with another nType matches none of the object's own stitches.
        if (here == pos && s.x == pt.x && s.y == pt.y && pt.nType == 0) {
            FillObjectCursor(cursor, this, s, here, nullptr);
            return 1;
        }
        if (s.nEmbedObject &&
            WalkEmbeddedChain(
                m_pStyle, s.nEmbedObject, [&](CNrvLink& l) { return l.LocateStitch(cursor, pos, pt, counter); },
                [&](CNrvPrimitive& o) { return o.LocateStitch(cursor, pos, pt, counter); }))
            return 1;
    }
    return 0;
}

// Grows rc by the stitches numbered first to last, both included. The result 1 means that the
// range has been passed and the walk can stop; 0 means that it may go on in the next object. With
// first 3, last 5 and counter 0, stitches 3 to 5 count and the sixth returns 1. rc is added to, so
// a new search starts with a zero rectangle.
int CNrvPrimitive::GetStitchRangeBounds(int& counter, int first, int last, RECT& rc)
{
    CWalkGuard guard(&m_Stitch);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        const int n = ++counter;
        if (n > last) return 1;
        if (n >= first) GrowRect(rc, s);
        if (s.nEmbedObject && m_bHasEmbedded &&
            WalkEmbeddedChain(
                m_pStyle, s.nEmbedObject,
                [&](CNrvLink& l) { return l.GetStitchRangeBounds(counter, first, last, rc); },
                [&](CNrvPrimitive& o) { return o.GetStitchRangeBounds(counter, first, last, rc); }))
            return 1;
    }
    return 0;
}

// Finds the first stitch from number onwards that has a first or last flag and lies in an object
// that is not selected. With flags at 8 and 14 and number 10, the result is 14.
int CNrvPrimitive::FindSectionStitch(POSITION& out, int number, int& counter)
{
    CWalkGuard guard(&m_Stitch);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        // The counter comes first in the condition, so it is raised for each stitch, in selected
        // objects as well; otherwise later numbers would shift.
        if (++counter >= number && (s.bFirst || s.bLast) && !m_bSelected) {
            out = here;
            return 1;
        }
        if (s.nEmbedObject && m_bHasEmbedded &&
            WalkEmbeddedChain(
                m_pStyle, s.nEmbedObject, [&](CNrvLink& l) { return l.FindSectionStitch(counter); },
                [&](CNrvPrimitive& o) { return o.FindSectionStitch(out, number, counter); }))
            return 1;
    }
    return 0;
}

// Adds the object's own stitches in one step and then those of links and objects in its chains.
// For a sum the sewing order does not matter, so the list is walked only to find markers.
void CNrvPrimitive::CountStitches(int& counter)
{
    CWalkGuard guard(&m_Stitch);
    counter += GetStitchCount();
    if (!m_bHasEmbedded) return;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        if (!s.nEmbedObject) continue;
        // Both callbacks return 0, so that the chain is walked to its end; the searches above
        // return 1 to stop it.
        WalkEmbeddedChain(
            m_pStyle, s.nEmbedObject,
            [&](CNrvLink& l) {
                l.CountStitches(counter);
                return 0;
            },
            [&](CNrvPrimitive& o) {
                o.CountStitches(counter);
                return 0;
            });
    }
}

// Copies the stitches as they are sewn: a marker first, then the links and objects of its chain,
// then the resume stitch. out is added to and not cleared.
void CNrvPrimitive::AppendStitchesInOrder(CList<CStitchPos, CStitchPos>& out)
{
    CWalkGuard guard(&m_Stitch);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        out.AddTail(s);
        if (!s.nEmbedObject || !m_bHasEmbedded) continue;
        WalkEmbeddedChain(
            m_pStyle, s.nEmbedObject,
            [&](CNrvLink& l) {
                l.AppendStitches(out);
                return 0;
            },
            [&](CNrvPrimitive& o) {
                o.AppendStitchesInOrder(out);
                return 0;
            });
    }
}

// ---- Embedded objects -------------------------------------------------------------------------

void CNrvPrimitive::AppendEmbeddedWalk(CObList* objects, CList<int, int>* numbers, int selectedOnly)
{
    // Goes depth first: an object is added before those embedded in it, and these before the next
    // object of the chain. Either output list may be null.
    CWalkGuard guard(&m_Stitch);
    if (!m_bHasEmbedded) return;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        if (!s.nEmbedObject) continue;
        WalkEmbeddedChain(
            m_pStyle, s.nEmbedObject, [](CNrvLink&) { return 0; },
            [&](CNrvPrimitive& o) {
                // The filter decides only what is added. The walk still enters an object that
                // fails it, so a selected object inside an unselected one is found.
                if (!selectedOnly || (o.IsSelected() && o.IsVisible() && !o.IsLocked())) {
                    if (objects) objects->AddTail(&o);
                    if (numbers) numbers->AddTail(o.GetNumber());
                }
                o.AppendEmbeddedWalk(objects, numbers, selectedOnly);
                return 0;
            });
    }
}

// The list receives pointers to the objects themselves and no copies, so whoever empties it must
// not delete them.
void CNrvPrimitive::AppendEmbeddedObjects(CObList& out) { AppendEmbeddedWalk(&out, nullptr, 0); }
void CNrvPrimitive::AppendEmbeddedNumbers(CList<int, int>& out) { AppendEmbeddedWalk(nullptr, &out, 0); }
void CNrvPrimitive::AppendSelectedEmbeddedNumbers(CList<int, int>& out) { AppendEmbeddedWalk(nullptr, &out, 1); }

// ---- Stitch layers ----------------------------------------------------------------------------

int CNrvPrimitive::IsStitchLayerVisible(DRAW_PARA* dp, int widen)
{
    if (!dp || !m_bVisible || !m_bGenerated) return 0;
    CRect bounds;
    GetBoundsWithStitches(bounds);
    RECT device;
    g_DesignToDeviceRect(*dp, bounds, device);
    CRect r(device);
    // The mapping to device units may swap the edges. They are put in order first, because
    // InflateRect would shrink an inverted rectangle instead of widening it.
    r.NormalizeRect();
    r.InflateRect(widen, widen);
    return g_IsRectVisible(dp, &r);
}

void CNrvPrimitive::DrawStitches(DRAW_PARA* dp)
{
    if (!dp || !m_bVisible || !m_bGenerated) return;
    // An object outside the view is still handed to the painter, with visible 0; the method does
    // not return early for it.
    const int visible = IsStitchLayerVisible(dp, 0);
    // The shaded view returns here, so the repeats are drawn with the flat one only.
    if (dp->bShow3D) {
        m_Stitch.DrawShaded(dp, visible);
        return;
    }
    m_Stitch.DrawFlat(dp, visible);
    if (m_pStyle && m_pStyle->m_bShowRepeat) {
        CRect repeat;
        GetRepeatBounds(repeat);
        RECT device;
        g_DesignToDeviceRect(*dp, repeat, device);
        CRect r(device);
        r.NormalizeRect();
        // An empty repeat area counts as not visible without being tested against the view.
        m_Stitch.DrawRepeats(dp, repeat.IsRectEmpty() ? 0 : g_IsRectVisible(dp, &r));
    }
}

void CNrvPrimitive::DrawStitchesAfterCursor(DRAW_PARA* dp)
{
    if (!dp || !m_bVisible || !m_bGenerated) return;
    m_Stitch.DrawAfterCursor(dp, IsStitchLayerVisible(dp, 0));
}

void CNrvPrimitive::DrawStitchPoints(DRAW_PARA* dp)
{
    if (!dp || !m_bVisible || !m_bGenerated) return;
    m_Stitch.DrawPoints(dp, IsStitchLayerVisible(dp, 0));
}

void CNrvPrimitive::DrawStitchMarks(DRAW_PARA* dp)
{
    if (!dp || !m_bVisible || !m_bGenerated) return;
    // Widened by 32 device units, so that marks reaching past the stitch bounds are still drawn
    // when the stitches themselves lie just outside the view.
    m_Stitch.DrawMarks(dp, IsStitchLayerVisible(dp, 32));
}

void CNrvPrimitive::DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget)
{
    if (!dc || m_nKind != PRIM_KIND_EMBROIDERY || !m_bGenerated) return;
    // The painter takes the target box before the design area, the reverse of this method's own
    // order; both are RECTs, so the compiler would not notice a swap.
    m_Stitch.DrawToBox(dc, rcTarget, rcDesign);
}

void CNrvPrimitive::DrawSelectedStitchesDragPreview(DRAW_PARA* dp, int dx, int dy)
{
    m_Stitch.DrawDragPreview(dp, dx, dy);
}

// ---- Print layers -----------------------------------------------------------------------------

namespace {

// The bounds are compared with rcClip as they are, with no mapping to device units as in the
// screen layers.
int InClip(CNrvPrimitive& o, DRAW_PARA* dp)
{
    CRect bounds;
    o.GetBounds(bounds);
    CRect clip = dp->rcClip;
    return g_IsRectIntersect(&bounds, &clip, 1);
}

}  // namespace

void CNrvPrimitive::DrawStitchesInRect(DRAW_PARA* dp)
{
    // The print layers do not look at m_bVisible, unlike the screen layers, so leaving out hidden
    // objects is up to the caller.
    if (!dp || !m_bGenerated) return;
    if (dp->bShow3D) m_Stitch.PrintShaded(dp, InClip(*this, dp));
    else m_Stitch.PrintFlat(dp, InClip(*this, dp));
}

void CNrvPrimitive::DrawStitchPointsInRect(DRAW_PARA* dp)
{
    if (!dp || !m_bGenerated) return;
    m_Stitch.PrintPoints(dp, InClip(*this, dp));
}

void CNrvPrimitive::DrawStitchMarksInRect(DRAW_PARA* dp)
{
    if (!dp || !m_bGenerated) return;
    m_Stitch.PrintMarks(dp, InClip(*this, dp));
}

void CNrvPrimitive::AppendSimSegments(DRAW_PARA* dp, CObList& segments)
{
    if (!m_Stitch.IsEmpty()) m_Stitch.BuildSimSegments(dp, segments);
}

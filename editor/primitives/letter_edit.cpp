// Editing of a text object: its baseline nodes (any-shape baselines only), its stitch start and
// end, the handles of its characters, whole-object transforms and hit tests.
#include <cmath>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/letter.h"
#include "primitives/run_object.h"
#include "primitives/word.h"
#include "quorith/angles.h"
#include "quorith/bezier.h"
#include "quorith/flatten.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"
#include "afxkeystate.h"

namespace {

// Node editing of the baseline is open to this kind alone: InsertNode, DeleteSelectedNodes and
// ChangeNodeSmoothness skip the baseline when this is false and go on to the characters.
bool IsShapeBaseline(const CLetterPara& lp) { return lp.m_nBaseline == LETTER_BASELINE_SHAPE; }

void Flatten(CList<CTPoint, CTPoint>& ctrl, CList<CTPoint, CTPoint>& flat) { g_TBCurveToLine(ctrl, flat, 0); }

// Stores list positions rather than copies, so the callers can mark and redraw the real nodes. The
// positions stay good only while those elements remain in pts; a rebuild of the list with
// RemoveAll makes both lists stale.
void SplitNodes(CList<CTPoint, CTPoint>& pts, CList<POSITION, POSITION>& nodes, CList<POSITION, POSITION>& controls)
{
    for (POSITION p = pts.GetHeadPosition(); p;) {
        // GetNext moves p on, so the position of the current element has to be kept first.
        const POSITION at = p;
        (pts.GetNext(p).nType == TPOINT_CONTROL ? controls : nodes).AddTail(at);
    }
}

// The nearest point of the polyline to p.
CTPoint NearestOn(CList<CTPoint, CTPoint>& flat, CTPoint p)
{
    // Starting from p gives a defined answer even if the search writes nothing, as with a polyline
    // that has no points.
    CTPoint out = p;
    g_FixPointAtPolyline(flat, p, out);
    return out;
}

// GetKeyState reports a held key in the high bit of a SHORT, which makes the value negative. The
// low bit is the toggle state and must not count as pressed.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

bool CentrePicked(const CNrvPWord* c) { return c->m_ptCentreHandle.bSelect == 1; }

}  // namespace

// Expands to a bare for statement whose position is already advanced when the call runs. The
// arguments are evaluated again for each character, so they must have no side effects, and none of
// them may use the name p_.
#define EACH_CHARACTER(call) \
    for (POSITION p_ = m_listCharacters.GetHeadPosition(); p_;) m_listCharacters.GetNext(p_)->call

// Common last step of edits that change the geometry. The stitches are made first, so that the
// links and the bounds are worked out from the new state of the object; call it after the
// baseline, the ends and the characters have their final positions.
void CNrvPLetter::FinishEdit()
{
    GenerateStitches();
    UpdateLinks();
    RecalcBounds();
}

// Answers 1 from two picked centre handles upwards; one picked character gives 0. The result goes
// to the characters as a flag, so that a character can take into account whether it is picked
// alone or with others.
int CNrvPLetter::HasSeveralPickedCharacters()
{
    int picked = 0;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (m_listCharacters.GetNext(p)->m_ptCentreHandle.bSelect == 1) ++picked;
    return picked >= 2 ? 1 : 0;
}

// ---- Hit tests --------------------------------------------------------------------------------

int CNrvPLetter::HitTestOutline(DRAW_PARA* dp)
{
    if (!dp) return 0;
    // A rectangle without width or height at the cursor, grown by the tolerance on each side: at x
    // = 100 with a tolerance of 4 it reaches from 96 to 104. Comparing it with the bounds avoids
    // flattening the baseline for clicks far from the object.
    CRect pick(dp->pt.x, dp->pt.y, dp->pt.x, dp->pt.y);
    const double tol = runbody::PickTolerance(dp);
    pick.InflateRect((int)tol, (int)tol);
    // Touching counts as meeting.
    if (pick.right < m_rcBound.left || pick.left > m_rcBound.right || pick.bottom < m_rcBound.top ||
        pick.top > m_rcBound.bottom)
        return 0;
    CList<CTPoint, CTPoint> flat;
    Flatten(m_listBaseline, flat);
    CTPoint snapped;
    // The baseline is tried before the characters, so a click on it picks the text object even
    // between two letters. An empty baseline is skipped and the characters decide.
    if (!flat.IsEmpty() && g_FixPointAtPolyline(flat, tol, dp->pt, snapped)) return 1;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (m_listCharacters.GetNext(p)->HitTestOutline(dp)) return 1;
    return 0;
}

// The second pass asks the characters without the bounds check that HitTestOutline makes first,
// and it hands back the character's own result rather than a plain 1.
int CNrvPLetter::HitTestPoint(DRAW_PARA* dp)
{
    if (int r = HitTestOutline(dp)) return r;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (int r = m_listCharacters.GetNext(p)->HitTestOutline(dp)) return r;
    return 0;
}

int CNrvPLetter::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (int r = m_listCharacters.GetNext(p)->HitTestPolyline(lasso)) return r;
    return 0;
}

int CNrvPLetter::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (int r = m_listCharacters.GetNext(p)->HitTestRect(n, xs, ys, rcLasso)) return r;
    return 0;
}

// Unlike HitTestOutline this has no early rejection by bounds. An any-shape baseline takes
// precedence over the characters; with other baselines the characters alone answer.
int CNrvPLetter::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    if (IsShapeBaseline(m_LetterPara)) {
        if (int r = g_HitTestPath(m_listBaseline, pt, runbody::PickTolerance(dp), 0)) return r;
    }
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (int r = m_listCharacters.GetNext(p)->HitTestPath2(dp, pt)) return r;
    return 0;
}

// Zero for any other kind of baseline, since there is no freely shaped path to pick there. The
// nearest point found is dropped; what matters is whether it lies within the pick tolerance.
int CNrvPLetter::HitTestBaseline(DRAW_PARA* dp)
{
    if (!dp || !IsShapeBaseline(m_LetterPara)) return 0;
    CList<CTPoint, CTPoint> flat;
    Flatten(m_listBaseline, flat);
    if (flat.IsEmpty()) return 0;
    CTPoint snapped;
    return g_FixPointAtPolyline(flat, runbody::PickTolerance(dp), dp->pt, snapped);
}

void CNrvPLetter::DrawSelected(DRAW_PARA* dp)
{
    if (!dp) return;
    CRect dev;
    POINT a{m_rcBound.left, m_rcBound.top}, b{m_rcBound.right, m_rcBound.bottom}, da, db;
    g_DesignToDevice(*dp, a, da);
    g_DesignToDevice(*dp, b, db);
    dev.SetRect(da.x, da.y, db.x, db.y);
    // The mapping to device units can turn an axis round, which would leave top below bottom. The
    // intersection test needs ordered edges, or a visible object could be skipped.
    dev.NormalizeRect();
    CRect clip = dp->rcClip;
    if (!g_IsRectIntersect(&dev, &clip, 1)) return;
    EACH_CHARACTER(DrawSelected(dp));
}

// Brings node editing in line with the cursor: characters under it enter, characters away from it
// leave. Characters whose state already agrees are not drawn, because a second XOR drawing would
// wipe their nodes off the screen.
void CNrvPLetter::ToggleCharacterNodeEdit(DRAW_PARA* dp)
{
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        const int hit = c->HitTestOutline(dp);
        if (hit && !c->IsNodeEditing()) {
            // State first, then drawing, so the nodes are drawn for a character that is already in
            // node editing. Leaving runs the other way round: the nodes are drawn out while the
            // state is still set.
            c->SetNodeEditState(9);
            c->DrawNodes2(dp);
        } else if (!hit && c->IsNodeEditing()) {
            // Drawn again in XOR: the part nodes go.
            c->DrawNodes2(dp);
            c->SetNodeEditState(0);
        }
        // A character already in node editing stays there; nothing to tell the user.
    }
}

int CNrvPLetter::IsNodeEditCharacterAt(DRAW_PARA* dp)
{
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        if (c->HitTestOutline(dp) && c->IsNodeEditing()) return 1;
    }
    return 0;
}

// ---- Preview transforms -----------------------------------------------------------------------

void CNrvPLetter::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                                       CTPoint p2)
{
    EACH_CHARACTER(DrawTransformPreview(dp, mode, side, centre, rc, p1, p2));
}

void CNrvPLetter::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    EACH_CHARACTER(DrawHandleScalePreview(dp, handle, rcOld, dx, dy, centred));
}

void CNrvPLetter::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                       const RECT& rc)
{
    EACH_CHARACTER(DrawPlacementPreview(dp, dx, dy, mirror, angle, a, b, rc));
}

void CNrvPLetter::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2) { EACH_CHARACTER(DrawMirrorPreview(dp, p1, p2)); }

// ---- Whole-object transforms ------------------------------------------------------------------

void CNrvPLetter::RelinkAfterTransform(const CList<CStitchPos, CStitchPos>& old)
{
    // Linking comes before collecting, so the collected list already holds the parts as joined.
    // The embedded markers are remapped last among the stitch steps because they need both the old
    // list and the new one.
    LinkParts();
    CollectPartStitches();
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old, 1);
    UpdateLinks();
    RecalcBounds();
}

void CNrvPLetter::Move(int dx, int dy)
{
    // A copy taken before anything moves. RelinkAfterTransform needs the former stitches to find
    // the places of the embedded markers again, and by then the object's own list has been
    // collected anew.
    const CList<CStitchPos, CStitchPos> old(m_Stitch.m_listStitch);
    EACH_CHARACTER(Move(dx, dy));
    // Control points are moved together with the nodes. Shifting the nodes alone would bend the
    // curves between them.
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) {
        CTPoint& n = m_listBaseline.GetNext(p);
        n.x += dx;
        n.y += dy;
    }
    m_ptStart.x += dx;
    m_ptStart.y += dy;
    m_ptEnd.x += dx;
    m_ptEnd.y += dy;
    RelinkAfterTransform(old);
}

void CNrvPLetter::RotateAboutPoint(CTPoint centre, double angle)
{
    const CList<CStitchPos, CStitchPos> old(m_Stitch.m_listStitch);
    EACH_CHARACTER(RotateAboutPoint(centre, angle));
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) g_RotationPoint(centre, m_listBaseline.GetNext(p), angle);
    g_RotationPoint(centre, m_ptStart, angle);
    g_RotationPoint(centre, m_ptEnd, angle);
    RelinkAfterTransform(old);
}

// Covers just what the text object holds itself. The caller has to apply the same transform to the
// characters, or they would part from their baseline.
void CNrvPLetter::TransformBaselineAndEnds(double m[3][3])
{
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) g_TransPOINT(m_listBaseline.GetNext(p), m);
    g_TransPOINT(m_ptStart, m);
    g_TransPOINT(m_ptEnd, m);
}

// The characters mirror themselves, then one matrix carries the baseline and both ends across the
// same line. The stitches are generated afresh by FinishEdit, not relinked as in Move. The last
// parameter has no effect.
void CNrvPLetter::MirrorAboutLine(CPoint a, CPoint b, int)
{
    EACH_CHARACTER(MirrorAboutLine(a, b));
    double m[3][3];
    g_Set2DMirrorTM(m, a, b);
    TransformBaselineAndEnds(m);
    FinishEdit();
}

void CNrvPLetter::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    // Only the two axes exist; any other kind leaves the object as it is.
    if (kind != 1 && kind != 2) return;
    EACH_CHARACTER(MirrorAboutCentre(rc, kind, regenerate));
    double m[3][3];
    // Kind 1 swaps left and right about the middle x of rc, kind 2 top and bottom about its middle
    // y. The division is in whole numbers: edges at 10 and 21 put the axis at 15.
    if (kind == 1)
        g_Set2DMirrorXTM(m, (rc.left + rc.right) / 2);
    else
        g_Set2DMirrorYTM(m, (rc.top + rc.bottom) / 2);
    TransformBaselineAndEnds(m);
    FinishEdit();
}

void CNrvPLetter::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    EACH_CHARACTER(ScaleByHandle(rcOld, handle, dx, dy, centred));
    // The scaled points go into a list of their own, so the source is not changed while it is
    // still being read; it is replaced once the result is complete.
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(m_listBaseline, scaled, handle, rcOld, dx, dy, centred);
    m_listBaseline.RemoveAll();
    m_listBaseline.AddTail(&scaled);
    ScaleStartEndByHandle(handle, rcOld, dx, dy, centred);
    GenerateStitches();
    RecalcBounds();
    m_Stitch.SetSelected(1);
}

// Shears the object by pulling one side of rc while the opposite side stays put. Sides 1 and 3 are
// the top and bottom and shift x, sides 2 and 4 are the right and left and shift y. The characters
// receive the same rectangle and drag, so they follow the baseline.
void CNrvPLetter::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    EACH_CHARACTER(SkewByHandle(rc, side, from, to, regenerate));
    const double L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    const double dx = (double)to.x - from.x, dy = (double)to.y - from.y;
    // The shift grows linearly from zero on the fixed side to the full drag on the pulled side.
    // With T = 0, B = 100 and dx = 20, a point at y = 25 moves by 75 * 20 / 100 = 15 for side 1
    // and by 25 * 20 / 100 = 5 for side 3.
    auto skew = [&](CTPoint& p) {
        switch (side) {
        case 1:
            // A rectangle without height has no slope to spread the shift over; the point is left
            // alone, which also avoids a division by zero. The other cases guard in the same way.
            if (B != T) p.x = g_FloatToInt(p.x + (B - p.y) * dx / (B - T));
            break;
        case 2:
            if (R != L) p.y = g_FloatToInt(p.y + (p.x - L) * dy / (R - L));
            break;
        case 3:
            if (B != T) p.x = g_FloatToInt(p.x + (p.y - T) * dx / (B - T));
            break;
        case 4:
            if (R != L) p.y = g_FloatToInt(p.y + (R - p.x) * dy / (R - L));
            break;
        default: break;
        }
    };
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) skew(m_listBaseline.GetNext(p));
    skew(m_ptStart);
    skew(m_ptEnd);
    FinishEdit();
    m_Stitch.SetSelected(1);
}

// ---- Baseline nodes ---------------------------------------------------------------------------

int CNrvPLetter::InsertBaselineNode(CList<CTPoint, CTPoint>& list, CTPoint p, double tol, int closed)
{
    int inserted = 0;
    for (POSITION qpos = list.GetHeadPosition(); qpos && !inserted;) {
        const CTPoint q = list.GetAt(qpos);
        POSITION npos = qpos;
        list.GetNext(npos);
        // The last element has no successor. A closed path still has the line from there back to
        // the head to test; an open path ends here.
        if (!npos) {
            if (closed) {
                CTPoint hit;
                if (g_FixPointAtline(p, q, list.GetHead(), hit, tol)) {
                    hit.nType = p.nType;
                    hit.bSelect = 0;
                    list.InsertAfter(qpos, hit);
                    inserted = 1;
                }
            }
            break;
        }
        const CTPoint n = list.GetAt(npos);
        // A curve takes four points: the anchor q, two control points and the end anchor. If the
        // list breaks off before the second control point the segment is incomplete and the search
        // stops.
        if (n.nType == TPOINT_CONTROL) {
            POSITION c2pos = npos;
            list.GetNext(c2pos);
            if (!c2pos) break;
            POSITION epos = c2pos;
            list.GetNext(epos);
            const CTPoint c2 = list.GetAt(c2pos);
            CTPoint e;
            // The end anchor may be missing from the tail of a closed path, where the curve runs
            // back to the head. In an open path such a curve has no end and cannot be tested.
            if (epos)
                e = list.GetAt(epos);
            else if (closed)
                e = list.GetHead();
            else
                break;
            CList<CTPoint, CTPoint> seg;
            g_TBezierToLine(seg, q.x, q.y, n.x, n.y, c2.x, c2.y, e.x, e.y);
            CTPoint hit;
            if (g_FixPointAtPolyline(seg, tol, p, hit)) {
                // The hit is a point computed on the segment, so it takes over the type wanted for
                // the new node and starts unselected. Otherwise the next drag or delete could
                // include it.
                hit.nType = p.nType;
                hit.bSelect = 0;
                list.InsertAfter(qpos, hit);
                inserted = 1;
                break;
            }
            if (!epos) break;
            // Go on from the end anchor, past both control points. For anchor, control, control,
            // anchor, anchor the second round starts at the fourth element and tests the line to
            // the fifth.
            qpos = epos;
        } else if (n.nType == TPOINT_CORNER || n.nType == TPOINT_SMOOTH) {
            CTPoint hit;
            if (g_FixPointAtline(p, q, n, hit, tol)) {
                hit.nType = p.nType;
                hit.bSelect = 0;
                list.InsertAfter(qpos, hit);
                inserted = 1;
                break;
            }
            qpos = npos;
        } else {
            qpos = npos;
        }
    }
    // A node put into a curve leaves the old control points in the wrong place: q, c1, c2, e has
    // become q, hit, c1, c2, e. Reducing the list to q, hit, e and deriving the control points
    // again gives each span its own. This runs even when nothing was inserted.
    CList<CTPoint, CTPoint> anchors, rebuilt;
    g_CopyAnchorPoints(list, anchors);
    g_ReGetTBCtrlPointList(anchors, rebuilt, closed);
    list.RemoveAll();
    list.AddTail(&rebuilt);
    return inserted;
}

// Tries the baseline first and then all the characters, so one click can add nodes to both. The
// baseline needs its characters laid out again and their joins planned before FinishEdit makes the
// stitches; nodes added inside characters alone need just FinishEdit.
int CNrvPLetter::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!dp || !runbody::IsInDesign(*this)) return 0;
    int result = 0;
    if (IsShapeBaseline(m_LetterPara)) {
        CTPoint p = dp->pt;
        // Without smooth the new node keeps the type that dp->pt carries.
        if (smooth) p.nType = TPOINT_SMOOTH;
        if (InsertBaselineNode(m_listBaseline, p, runbody::PickTolerance(dp), 0)) {
            RelayoutCharacters();
            PlanCharacterJoins();
            result = 1;
        }
    }
    int any = 0;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) any |= m_listCharacters.GetNext(p)->InsertNode2(dp, smooth);
    if (result || any) FinishEdit();
    return result | any;
}

// Asks in advance whether a deletion would leave the baseline without a path. It is tried on a
// copy, so the object is untouched. Two anchors are the least that span a line: three anchors with
// two deleted leave one, and the answer is 1.
int CNrvPLetter::DeleteLeavesTooFewNodes()
{
    if (!IsShapeBaseline(m_LetterPara)) return 0;
    CList<CTPoint, CTPoint> copy(m_listBaseline);
    g_DeleteSelectedNodes(copy, 0);
    CList<CTPoint, CTPoint> anchors;
    g_CopyAnchorPoints(copy, anchors);
    return anchors.GetCount() < 2 ? 1 : 0;
}

int CNrvPLetter::DeleteSelectedNodes(DRAW_PARA* dp, int mode)
{
    if (!runbody::IsInDesign(*this)) return 0;
    int result = 0;
    if (IsShapeBaseline(m_LetterPara)) result = g_DeleteSelectedNodes(m_listBaseline, 0) ? 1 : 0;
    // Stops at the first success: if the baseline lost nodes no character is asked, and after one
    // character has deleted something the following ones keep their selected nodes.
    for (POSITION p = m_listCharacters.GetHeadPosition(); p && !result;)
        result |= m_listCharacters.GetNext(p)->DeleteSelectedNodes2(dp, mode);
    if (result) {
        RelayoutCharacters();
        PlanCharacterJoins();
        FinishEdit();
    }
    return result;
}

// For mode 1 the selected baseline anchors flip between corner and smooth, each by itself, so a
// mixed selection stays mixed. The characters then get the same mode for their own nodes.
int CNrvPLetter::ChangeNodeSmoothness(DRAW_PARA* dp, int mode)
{
    int changed = 0;
    if (mode == 1 && IsShapeBaseline(m_LetterPara)) {
        CList<CTPoint, CTPoint> anchors, rebuilt;
        g_CopyAnchorPoints(m_listBaseline, anchors);
        int switched = 0;
        for (POSITION p = anchors.GetHeadPosition(); p;) {
            CTPoint& n = anchors.GetNext(p);
            if (n.bSelect != 1) continue;
            if (n.nType == TPOINT_CORNER) {
                n.nType = TPOINT_SMOOTH;
                switched = 1;
            } else if (n.nType == TPOINT_SMOOTH) {
                n.nType = TPOINT_CORNER;
                switched = 1;
            }
        }
        // The type of an anchor decides how the curve passes through it, so the control points are
        // derived again from the anchors after the change.
        g_ReGetTBCtrlPointList(anchors, rebuilt, 0);
        m_listBaseline.RemoveAll();
        m_listBaseline.AddTail(&rebuilt);
        // Without a flipped node the baseline asks for no new layout; the stitches are then made
        // again only if a character reports a change.
        if (switched) {
            RelayoutCharacters();
            PlanCharacterJoins();
            changed = 1;
        }
    }
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        changed |= m_listCharacters.GetNext(p)->ChangeNodeSmoothness2(dp, mode);
    if (changed) FinishEdit();
    return changed;
}

// Looks from the outside in: baseline nodes, then the four handles of the characters, then the
// nodes inside the characters. The answer is the same flag for the first two and the character's
// own result for the last.
int CNrvPLetter::HasSelectedNode()
{
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;)
        if (m_listBaseline.GetNext(p).bSelect == 1) return 1;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        const CNrvPWord* c = m_listCharacters.GetNext(p);
        for (const CTPoint* h : {&c->m_ptCentreHandle, &c->m_ptTopRightHandle, &c->m_ptBottomRightHandle,
                                 &c->m_ptTopLeftHandle})
            if (h->bSelect == 1) return 1;
    }
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (int r = m_listCharacters.GetNext(p)->HasSelectedNode2()) return r;
    return 0;
}

// ---- Picking and marking ----------------------------------------------------------------------

int CNrvPLetter::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !runbody::IsInDesign(*this)) return 0;
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) {
        const CTPoint& n = m_listBaseline.GetNext(p);
        if (!runbody::InPickSquare(dp, n, pt, g_nPickupShapePoint)) continue;
        // A control point also counts as a hit, but kind then keeps the value the caller gave it.
        if (n.nType != TPOINT_CONTROL) kind = 1;
        return 1;
    }
    if (g_bShapeShowEEixt) {
        if (runbody::InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit) ||
            runbody::InPickSquare(dp, m_ptEnd, pt, g_nPickupShapeExit)) {
            kind = 4;
            return 1;
        }
    }
    const int several = HasSeveralPickedCharacters();
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        if (int r = m_listCharacters.GetNext(p)->HitTestHandles(dp, pt, kind, several)) return r;
    return 0;
}

// Picks a handle of the given kind and first clears the marks of the other kinds, so that baseline
// nodes, ends and character handles are not picked side by side. Returns nonzero if something was
// hit.
int CNrvPLetter::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    if (!dp || !runbody::IsInDesign(*this)) return 0;
    CList<POSITION, POSITION> nodes, controls;
    SplitNodes(m_listBaseline, nodes, controls);
    // Counted before any pick is cleared. The loops below release picks as they go, so a later
    // count could differ from one character to the next.
    const int several = HasSeveralPickedCharacters();
    // Draws the part nodes while the character is still in node editing, which removes them in
    // XOR, and resets the state afterwards.
    auto leaveNodeEdit = [&]() {
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            CNrvPWord* c = m_listCharacters.GetNext(p);
            if (c->IsNodeEditing()) {
                c->DrawNodes2(dp);
                c->SetNodeEditState(0);
            }
        }
    };
    switch (mode) {
    case 1:
        EACH_CHARACTER(ClearHandlePicks(dp, 1, several));
        leaveNodeEdit();
        DrawNodeTangents(dp, controls, m_listBaseline, 0);
        ClearStartEndMarks();
        return HitTestNodeHandles(dp, pt, nodes, m_listBaseline);
    case 2:
    case 3: return 0;
    case 4:
        if (!g_bShapeShowEEixt) return 0;
        EACH_CHARACTER(ClearHandlePicks(dp, 4, several));
        leaveNodeEdit();
        DrawNodeMarks(dp, nodes, m_listBaseline);
        DrawNodeTangents(dp, controls, m_listBaseline, 0);
        ClearStartEndMarks();
        return HitTestStartEnd(dp, pt);
    case 7: {
        DrawNodeMarks(dp, nodes, m_listBaseline);
        DrawNodeTangents(dp, controls, m_listBaseline, 0);
        ClearStartEndMarks();
        // A centre picked already stays picked and is not drawn again.
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
            if (int r = m_listCharacters.GetNext(p)->IsCentreHandleHit(dp, pt)) return r;
        EACH_CHARACTER(ReleaseCentreHandle(dp, pt, 7, several));
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            if (m_listCharacters.GetNext(p)->PickHandle(dp, pt, 7, add)) {
                leaveNodeEdit();
                return 1;
            }
        }
        return 0;
    }
    case 8:
    case 10:
    case 11:
    case 12:
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
            if (int r = m_listCharacters.GetNext(p)->PickHandle(dp, pt, mode, add)) return r;
        return 0;
    default:
        EACH_CHARACTER(ClearHandlePicks(dp, mode, 0));
        DrawNodeMarks(dp, nodes, m_listBaseline);
        DrawNodeTangents(dp, controls, m_listBaseline, 0);
        return 0;
    }
}

// PtInRect takes in the left and top edges but not the right and bottom ones, and it finds nothing
// in a rectangle that is not normalized. Baseline nodes go first and set out to 1; a character
// centre sets it to 7.
int CNrvPLetter::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!runbody::IsInDesign(*this)) return 0;
    const CRect r(rc);
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) {
        const CTPoint& n = m_listBaseline.GetNext(p);
        if (n.nType != TPOINT_CONTROL && r.PtInRect(CPoint(n.x, n.y))) {
            out = 1;
            return 1;
        }
    }
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        const CTPoint& h = m_listCharacters.GetNext(p)->m_ptCentreHandle;
        if (r.PtInRect(CPoint(h.x, h.y))) {
            out = 7;
            return 1;
        }
    }
    return 0;
}

void CNrvPLetter::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (!runbody::IsInDesign(*this)) return;
    const CRect r(rc);
    int selected = 0;
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) {
        CTPoint& n = m_listBaseline.GetNext(p);
        n.bSelect = (n.nType != TPOINT_CONTROL && r.PtInRect(CPoint(n.x, n.y))) ? 1 : 0;
        selected += n.bSelect;
    }
    // A lasso around at least two baseline nodes is a node selection. With fewer, the single mark
    // is dropped again and the rectangle picks character centres instead, so one lasso never
    // leaves both sorts marked by this method.
    if (selected >= 2) return;
    for (POSITION p = m_listBaseline.GetHeadPosition(); p;) m_listBaseline.GetNext(p).bSelect = 0;
    EACH_CHARACTER(MarkCentreHandleInRect(rc));
}

// Splits nothing: it clears the marks that belong to the mode, on the baseline for 1 and on the
// ends for 4, lets the characters clear theirs, and reports 0.
int CNrvPLetter::BreakApart(DRAW_PARA* dp, int mode)
{
    if (!runbody::IsInDesign(*this)) return 0;
    if (mode == 1)
        for (POSITION p = m_listBaseline.GetHeadPosition(); p;) m_listBaseline.GetNext(p).bSelect = 0;
    if (mode == 4) {
        m_ptStart.bSelect = 0;
        m_ptEnd.bSelect = 0;
    }
    const int several = HasSeveralPickedCharacters();
    EACH_CHARACTER(ClearHandlePicks(dp, mode, several));
    return 0;
}

// The result is not whether anything was drawn but whether several characters are picked. The
// baseline part needs a device context; the characters are called even without one.
int CNrvPLetter::DrawNodes(DRAW_PARA* dp)
{
    if (!dp || !runbody::IsInDesign(*this)) return 0;
    if (dp->pDC) {
        CDcSelection sel(dp->pDC);
        // In XOR a second identical drawing restores the screen, so calls have to come in pairs
        // with unchanged nodes between them.
        sel.Rop(R2_XORPEN);
        g_DrawOutlinePath(dp, &m_listBaseline, 0);
        for (POSITION p = m_listBaseline.GetHeadPosition(); p;) {
            const CTPoint& n = m_listBaseline.GetNext(p);
            if (n.nType == TPOINT_SMOOTH)
                g_DrawNodeCircle(dp, n, n.bSelect == 1);
            else if (n.nType != TPOINT_CONTROL)
                g_DrawCtrlNodeSquare(dp, n, n.bSelect == 1);
        }
        if (g_bShapeShowEEixt) {
            g_DrawStartPointMark(dp, m_ptStart);
            g_DrawEndPointMark(dp, m_ptEnd);
        }
    }
    const int several = HasSeveralPickedCharacters();
    EACH_CHARACTER(DrawNodes(dp, several));
    return several;
}

int CNrvPLetter::RedrawNodes(DRAW_PARA* dp)
{
    EACH_CHARACTER(SetNodeEditState(0));
    return DrawNodes(dp);
}

// ---- Drags ------------------------------------------------------------------------------------

void CNrvPLetter::CentreDragMotion(CNrvPWord* c, CTPoint from, CTPoint to, CTPoint& shift, CTPoint& pivot,
                                   double& angle)
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    const CTPoint centre = c->m_ptCentreHandle;
    const CTPoint moved(centre.x + dx, centre.y + dy);
    angle = 0.0;
    pivot = moved;
    if (KeyDown(VK_CONTROL)) {
        shift = CTPoint(dx, dy);
        return;
    }
    CList<CTPoint, CTPoint> flat;
    Flatten(m_listBaseline, flat);
    // A single point or an empty baseline has no direction to slide along or measure from, so the
    // drag is taken as it is.
    if (flat.GetCount() < 2) {
        shift = CTPoint(dx, dy);
        return;
    }
    if (KeyDown(VK_SHIFT)) {
        const CTPoint v = NearestOn(flat, centre);
        // A centre that lies on the baseline gives no line from the baseline to the centre, and so
        // no direction for the move. The character stays where it is.
        if (v.x == centre.x && v.y == centre.y) {
            shift = CTPoint(0, 0);
            return;
        }
        const POINT f = g_GetVerticalPoint(moved.x, moved.y, centre.x, centre.y, v.x, v.y);
        shift = CTPoint(f.x - centre.x, f.y - centre.y);
        return;
    }
    // Sliding along the baseline: the chord turns with the baseline.
    const CTPoint u = NearestOn(flat, centre);
    const CTPoint w = NearestOn(flat, moved);
    CTPoint a, b;
    c->GetPlacementPoints(a, b);
    // Half the distance between the two placement points, the character's half width on the
    // baseline. Going this far along the path to both sides of a point gives the chord the
    // character stands on.
    const double h = 0.5 * std::hypot((double)b.x - a.x, (double)b.y - a.y);
    CTPoint am, ap, bm, bp;
    g_GetPointAlongPath(flat, u, &am, h, 1);
    g_GetPointAlongPath(flat, u, &ap, h, 0);
    g_GetPointAlongPath(flat, w, &bm, h, 1);
    g_GetPointAlongPath(flat, w, &bp, h, 0);
    // The chord around u is the old footing and the one around w the new footing; the angle
    // between them is the turn. On a level baseline with the centre at (50, -30), a drag by (30,
    // 5) moves the foot from (50, 0) to (80, 0): the shift is (30, 0), the angle 0, and the
    // downward part of the drag is lost.
    const double a1 = g_CalcuAngle(am.x, am.y, ap.x, ap.y);
    const double a2 = g_CalcuAngle(bm.x, bm.y, bp.x, bp.y);
    angle = g_GetCrossAngle(a1, a2, 1);
    shift = CTPoint(bm.x - am.x, bm.y - am.y);
    // The shift carries the chord end am onto bm, so turning about bm afterwards lays the old
    // chord along the new one. Another pivot would lift the character off the baseline.
    pivot = bm;
}

// Shows the drag without changing the baseline or the ends; CommitNodeEdit does that on release.
// Baseline anchors are shifted in a copy, from which the curve is drawn in XOR.
void CNrvPLetter::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!dp || !runbody::IsInDesign(*this)) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        if (mode == 7 && c->m_ptCentreHandle.bSelect == 1) {
            CTPoint shift, pivot;
            double angle = 0.0;
            CentreDragMotion(c, from, to, shift, pivot, angle);
            // An angle of exactly zero also clears the last argument, so the character is told
            // that there is only a shift.
            c->DragCentreHandle(dp, shift.x, shift.y, pivot, angle, angle != 0.0);
        } else {
            c->DragBoxHandle(dp, from, to, mode);
        }
    }
    if (!dp->pDC) return;
    if (mode == 1) {
        CList<CTPoint, CTPoint> anchors, ctrl;
        g_CopyAnchorPoints(m_listBaseline, anchors);
        CDcSelection sel(dp->pDC);
        sel.Rop(R2_XORPEN);
        for (POSITION p = anchors.GetHeadPosition(); p;) {
            CTPoint& n = anchors.GetNext(p);
            if (n.bSelect != 1) continue;
            n.x += dx;
            n.y += dy;
            if (n.nType == TPOINT_SMOOTH)
                g_DrawNodeCircle(dp, n, 1);
            else
                g_DrawCtrlNodeSquare(dp, n, 1);
        }
        // The control points are derived from the shifted anchors, so the preview curve has the
        // form that CommitNodeEdit will store.
        g_GetTBCtrlPointList(anchors, ctrl, 0);
        g_DrawOutlinePath(dp, &ctrl, 0);
    } else if (mode == 4 && g_bShapeShowEEixt) {
        CDcSelection sel(dp->pDC);
        sel.Rop(R2_XORPEN);
        if (m_ptStart.bSelect == 1) g_DrawStartPointMark(dp, CTPoint(m_ptStart.x + dx, m_ptStart.y + dy));
        if (m_ptEnd.bSelect == 1) g_DrawEndPointMark(dp, CTPoint(m_ptEnd.x + dx, m_ptEnd.y + dy));
    }
}

void CNrvPLetter::CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!runbody::IsInDesign(*this)) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    // The full chain for changes that affect where the characters stand. The layout comes first,
    // since the joins depend on the placed characters and the stitches on both.
    auto full = [&]() {
        RelayoutCharacters();
        PlanCharacterJoins();
        FinishEdit();
    };
    switch (mode) {
    case 1: {
        CList<CTPoint, CTPoint> anchors;
        g_CopyAnchorPoints(m_listBaseline, anchors);
        for (POSITION p = anchors.GetHeadPosition(); p;) {
            CTPoint& n = anchors.GetNext(p);
            if (n.bSelect != 1) continue;
            n.x += dx;
            n.y += dy;
        }
        // Emptied first, because the control points are then written straight into the baseline
        // from the shifted anchors. The anchors are a separate copy and survive this.
        m_listBaseline.RemoveAll();
        g_GetTBCtrlPointList(anchors, m_listBaseline, 0);
        full();
        return;
    }
    case 4: {
        if (!g_bShapeShowEEixt) return;
        if (m_ptStart.bSelect == 1) {
            m_ptStart.x += dx;
            m_ptStart.y += dy;
        }
        if (m_ptEnd.bSelect == 1) {
            m_ptEnd.x += dx;
            m_ptEnd.y += dy;
        }
        // Without strokes there is nothing to begin or end at these points.
        CList<CNrvPrimitive*, CNrvPrimitive*> parts;
        CollectParts(parts);
        if (parts.IsEmpty()) return;
        // The parts are in stitching order, so the head takes the start and the tail the end. Both
        // are set even if just one mark was dragged. With a single part, head and tail are the
        // same object.
        parts.GetHead()->SetStartPoint(m_ptStart);
        parts.GetTail()->SetEndPoint(m_ptEnd);
        FinishEdit();
        return;
    }
    case 7:
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            CNrvPWord* c = m_listCharacters.GetNext(p);
            if (!CentrePicked(c)) continue;
            CTPoint shift, pivot;
            double angle = 0.0;
            CentreDragMotion(c, from, to, shift, pivot, angle);
            c->CommitCentreHandle(dp, shift.x, shift.y, pivot, angle, angle != 0.0);
        }
        // The characters keep the places they were dragged to, so there is no new layout here;
        // just the joins between them and the stitches are made again.
        PlanCharacterJoins();
        FinishEdit();
        return;
    case 8: {
        int relayout = 0;
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            int flag = 0;
            m_listCharacters.GetNext(p)->CommitBoxHandle(dp, from, to, 8, flag);
            // The flags are gathered until all the characters have committed. One that asks for a
            // new layout is enough for the whole text, since its neighbours may have to shift too.
            relayout |= flag;
        }
        if (relayout)
            full();
        else
            FinishEdit();
        return;
    }
    case 10:
    case 11:
    case 12:
        // The flag is not looked at for these handles, because the layout is done again in any
        // case.
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            int flag = 0;
            m_listCharacters.GetNext(p)->CommitBoxHandle(dp, from, to, mode, flag);
        }
        full();
        return;
    default: full(); return;
    }
}

/*
 * Fills a band along a centre line and keeps the object's record and bounds. The constructor
 * copies the line and the style's defaults, then takes the start and end points from the fill
 * library's side lines. Both generation calls go through CallLibrary, which saves the present
 * stitches in a local copy and lets the library fill the emptied list; the callers then decide
 * whether the new stitches stay or the copy comes back. RecalcBounds stores a rectangle computed
 * from the line and the stitches, so it has to follow a change of either.
 */
#include "primitives/centric.h"

#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/fill_type_selected.h"
#include "primitives/nrv_link.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "tessaro/fillstitch.h"

IMPLEMENT_SERIAL(CNrvPCentric, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

CENTRIC_STITCH_LIBRARY g_CentricStitchLibrary = {g_CreateCentricStitch, g_GetCentricTwoSidePoint};

// ---- Construction -----------------------------------------------------------------------------

CNrvPCentric::CNrvPCentric(CNrvStyle* owner, CList<CTPoint, CTPoint>& centre, int closed)
    : CNrvPrimitive(owner, CENTRIC_OBJECT_TYPE, PRIM_KIND_EMBROIDERY)
{
    for (POSITION p = centre.GetHeadPosition(); p;) m_listCentre.AddTail(centre.GetNext(p));
    m_bClosed = closed;
    if (owner) {
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetFillType(owner->m_DefFillType);
        SetEffect(owner->m_DefEffect);
    }
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
    CList<CTPoint, CTPoint> sideA, sideB, corners;
    // This needs the fill type set above, since the sides depend on it. An empty side means the
    // line is degenerate, and construction fails before start and end are set.
    g_CentricStitchLibrary.GetCentricTwoSidePoint(m_listCentre, m_FillType, m_bClosed, sideA, sideB, corners);
    if (sideA.IsEmpty() || sideB.IsEmpty()) AfxThrowInvalidArgException();
    SetStartEndPoints(sideB.GetHead(), sideA.GetTail());
}

// The form that archive loading and Clone need: no owner, no line and no start or end yet. The
// caller must fill it through Serialize or CopyFrom before use.
CNrvPCentric::CNrvPCentric()
{
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = m_bEmbedded = m_nHostNumber = m_nHostStitchIndex = 0;
    m_nNumber = m_nPrevNumber = m_nNextNumber = 0;
    m_pInLink = m_pOutLink = nullptr;
    m_bTopLevel = 1;
}

CNrvPCentric::~CNrvPCentric()
{
    m_listCentre.RemoveAll();
}

// The line is emptied before it is refilled, so a copy onto itself would lose it; hence the test
// first. The const_cast is there because CopyAttributes takes a non-const source.
void CNrvPCentric::CopyFrom(const CNrvPCentric* src)
{
    if (src == this) return;
    CopyAttributes(const_cast<CNrvPCentric*>(src));
    m_bClosed = src->m_bClosed;
    m_listCentre.RemoveAll();
    for (POSITION p = src->m_listCentre.GetHeadPosition(); p;) m_listCentre.AddTail(src->m_listCentre.GetNext(p));
}

CNrvPrimitive* CNrvPCentric::Clone(CNrvPrimitive** ppTarget)
{
    if (!*ppTarget) *ppTarget = new CNrvPCentric;
    if (auto* target = dynamic_cast<CNrvPCentric*>(*ppTarget)) target->CopyFrom(this);
    return *ppTarget;
}

CNrvPrimitive* CNrvPCentric::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

// ---- Record -----------------------------------------------------------------------------------

void CNrvPCentric::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bClosed;
        m_listCentre.Serialize(ar);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        ar << (int)LINK_VERSION;
        m_ConnectType.m_LinkInside.Serialize(ar);
        m_ConnectType.m_LinkAfter.Serialize(ar);
        m_FillType.Serialize(ar);
        m_Effect.Serialize(ar);
        m_Stitch.Serialize(ar);
    } else {
        int version = 0;
        ar >> version;
        // The rest of this record and the design after it could not be found again.
        if (version != VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> m_bClosed;
        m_listCentre.RemoveAll();
        m_listCentre.Serialize(ar);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        int linkVersion = 0;
        ar >> linkVersion;
        if (linkVersion == LINK_VERSION) {
            if (!m_ConnectType.m_LinkInside.Serialize(ar) || !m_ConnectType.m_LinkAfter.Serialize(ar))
                AfxThrowArchiveException(CArchiveException::badSchema);
        }
        if (!m_FillType.Serialize(ar) || !m_Effect.Serialize(ar))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_Stitch.Serialize(ar);
        m_bStartFixed = m_bEndFixed = 0;
    }
    m_Stitch.SetColorIndex(m_nColorIndex);
}

// ---- Fill parameters --------------------------------------------------------------------------

namespace {

// Halfway from p towards q, truncating toward zero.
void HalfwayTo(CTPoint& p, const CTPoint& q)
{
    p.x = (p.x + q.x) / 2;
    p.y = (p.y + q.y) / 2;
}

}  // namespace

// Copies one value of the fill when its flag in the matching mask block is set. Value and flag
// names can differ, as with m_nWidth and m_bWidth.
#define COPY_IF(block, field, flag) if (mask.block.flag) to.block.field = from.block.field

void CNrvPCentric::SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask)
{
    CStitchFillType& to = m_FillType;
    const CStitchFillType& from = fill;
    // Values 4 and 6 (second rounding and second corner angle) are left alone.
    COPY_IF(m_InputCenterC, m_nOffsetRatio, m_bOffsetRatio);
    COPY_IF(m_InputCenterC, m_nWidth, m_bWidth);
    COPY_IF(m_InputCenterC, m_bCornerRound, m_bCornerRound);
    COPY_IF(m_InputCenterC, m_nCornerAngle, m_bCornerAngle);
    COPY_IF(m_InputCenterC, m_nFirstSideLength, m_bFirstSideLength);
    COPY_IF(m_InputCenterC, m_nSecondSideLength, m_bSecondSideLength);
    COPY_IF(m_InputCenterC, m_bHeadRound, m_bHeadRound);
    COPY_IF(m_InputCenterC, m_nHeadRoundLength, m_bHeadRoundLength);
    COPY_IF(m_InputCenterC, m_bTailRound, m_bTailRound);
    COPY_IF(m_InputCenterC, m_nTailRoundLength, m_bTailRoundLength);
    // Both the flag and the new value must be on: switching a rounding off moves nothing. The
    // start then goes halfway to the line's first point, the end halfway to its last, so with a
    // start x of 100 and a first point at 40 the start lands on 70.
    const bool head = mask.m_InputCenterC.m_bHeadRound && from.m_InputCenterC.m_bHeadRound;
    const bool tail = mask.m_InputCenterC.m_bTailRound && from.m_InputCenterC.m_bTailRound;
    if ((head || tail) && m_listCentre.IsEmpty()) AfxThrowInvalidArgException();
    if (head) HalfwayTo(m_ptStart, m_listCentre.GetHead());
    if (tail) HalfwayTo(m_ptEnd, m_listCentre.GetTail());

    g_SetFillTypeSelected(to, from, mask, false);
}

#undef COPY_IF

// ---- Stitches ---------------------------------------------------------------------------------

bool CNrvPCentric::CallLibrary(CNrvStitch& old, int& result)
{
    switch (m_FillType.m_nStitchType) {
    case FILL_TOOTHBRUSH:
    case FILL_GRID:
    case FILL_STIPPLING:
    case FILL_MOTIF:
    case FILL_TOWEL:
        return false;
    default: break;
    }
    m_Effect.m_nReseed = 0;
    old.CopyFrom(m_Stitch);
    m_Stitch.Reset();
    result = g_CentricStitchLibrary.CreateCentricStitch(m_listCentre, m_listDefinedSplit, m_ptStart, m_ptEnd,
                                                        m_FillType, m_Effect, m_Stitch.m_listStitch, m_bClosed);
    return true;
}

void CNrvPCentric::GenerateStitches()
{
    CNrvStitch old;
    int result = 0;
    if (!CallLibrary(old, result)) return;
    if (result == 0) {
        // A rejected generation keeps what the object had.
        m_Stitch.Reset();
        m_Stitch.CopyFrom(old);
        return;
    }
    // The library can accept the call and still give no stitches; the previous ones are kept then
    // too, but the steps below are run on them.
    if (m_Stitch.m_listStitch.IsEmpty()) m_Stitch.CopyFrom(old);
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

// Same as GenerateStitches, except that embedded markers and function codes are not carried over
// from the previous stitches.
void CNrvPCentric::GenerateStitchesForCommand()
{
    CNrvStitch old;
    int result = 0;
    if (!CallLibrary(old, result)) return;
    if (result == 0) {
        m_Stitch.Reset();
        m_Stitch.CopyFrom(old);
        return;
    }
    if (m_Stitch.m_listStitch.IsEmpty()) m_Stitch.CopyFrom(old);
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
}

// ---- Bounds -----------------------------------------------------------------------------------

void CNrvPCentric::RecalcBounds()
{
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listCentre, flat, m_bClosed);
    CRect rc = flat.IsEmpty() ? CRect(0, 0, 0, 0) : g_GetListBoundRect(flat);
    rc.UnionRect(rc, g_GetPointListRect(m_Stitch.m_listStitch));
    // The bounds get a least size of about m each way, so that a straight horizontal or vertical
    // line still has an area. The growth is m / 2 on both sides, not up to m: with m at 10, a
    // width of 0 becomes 10 and a width of 9 becomes 19.
    const int m = (int)g_FloatToInt(g_LengthToCoord(0.5));
    if (rc.right - rc.left < m) {
        rc.left -= m / 2;
        rc.right += m / 2;
    }
    if (rc.bottom - rc.top < m) {
        rc.top -= m / 2;
        rc.bottom += m / 2;
    }
    m_rcBound = rc;
}

RECT& CNrvPCentric::GetFullBounds(RECT& out)
{
    RECT r;
    CRect rc(GetBounds(r));
    if (m_bGenerated) {
        rc.UnionRect(rc, g_GetPointListRect(m_Stitch.m_listStitch));
        rc.NormalizeRect();
        // A single point has no area and UnionRect ignores empty rectangles, so start and end
        // widen the box by hand.
        for (const CTPoint& p : {m_ptStart, m_ptEnd}) {
            if (p.x < rc.left) rc.left = p.x;
            if (p.x > rc.right) rc.right = p.x;
            if (p.y < rc.top) rc.top = p.y;
            if (p.y > rc.bottom) rc.bottom = p.y;
        }
        if (m_pInLink) rc.UnionRect(rc, CRect(m_pInLink->GetStitchBounds(r)));
        if (m_pOutLink) rc.UnionRect(rc, CRect(m_pOutLink->GetStitchBounds(r)));
        if (m_bHasEmbedded && m_pStyle) {
            for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
                const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
                if (!s.nEmbedObject) continue;
                CNrvPrimitive* o = m_pStyle->FindObject(s.nEmbedObject);
                if (!o) continue;
                if (o->IsGenerated()) {
                    if (o->GetInLink()) rc.UnionRect(rc, CRect(o->GetInLink()->GetStitchBounds(r)));
                    rc.UnionRect(rc, CRect(o->GetBounds(r)));
                    CNrvLink* last = o->GetOutLink();
                    // Follows the chain of links to its last one: while the object behind a link
                    // has an out link of its own, go on to that. From o through a to b, where b
                    // has none, this ends at a's out link. The guard stops a chain that closes on
                    // itself after 100000 steps.
                    for (int guard = 0;
                         last && last->GetNextObject() && last->GetNextObject()->GetOutLink() && guard < 100000; ++guard)
                        last = last->GetNextObject()->GetOutLink();
                    if (last) rc.UnionRect(rc, CRect(last->GetStitchBounds(r)));
                } else {
                    rc.UnionRect(rc, CRect(o->GetBounds(r)));
                }
            }
        }
        if (m_pStyle && m_pStyle->m_bShowRepeat) rc.UnionRect(rc, CRect(GetRepeatBounds(r)));
    }
    out = rc;
    return out;
}

// ---- Shared slots -----------------------------------------------------------------------------

void CNrvPCentric::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    out.RemoveAll();
    for (POSITION p = m_listCentre.GetHeadPosition(); p;) out.AddTail(m_listCentre.GetNext(p));
    closed = m_bClosed;
}

int CNrvPCentric::HitTestPoint(DRAW_PARA* dp) { return g_HitTestPointByOutline(this, dp); }
int CNrvPCentric::SwapStartEnd() { return g_SwapStartEnd(this); }
int CNrvPCentric::CanSwapStartEnd() { return g_CanSwapStartEnd(this); }

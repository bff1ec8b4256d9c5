/*
 * Holds the data side of an ellipse object and turns it into stitches. Base code reaches the
 * points through NodeCount and NodeAt in groups of three, so outlines, bounds and records work for
 * one ellipse or several. A constructor, Clone or Serialize fills the points and settings;
 * Generate then cuts the ellipse into two rails at the start point and passes them with fill and
 * effect to the stitch library, putting the old stitches back if none result. Bounds come in two
 * steps: RecalcBounds stores the box of the outline, and GetFullBounds widens a copy of it by the
 * start point and whatever the stitches add.
 */
#include "primitives/circle.h"

#include <algorithm>

#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/fill_type_selected.h"
#include "primitives/oppoiste.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/clipper_outlines.h"
#include "records/path_geometry.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"

IMPLEMENT_SERIAL(CNrvPCircle, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

// ---- Ellipse base -----------------------------------------------------------------------------

CNrvEllipseBase::CNrvEllipseBase(CNrvStyle* owner, int typeCode) : CNrvPrimitive(owner, typeCode, PRIM_KIND_EMBROIDERY)
{
}

// Gives an object made by the archive or by Clone a definite state (visible, unlocked, unlinked,
// unnumbered) before its real values arrive.
CNrvEllipseBase::CNrvEllipseBase()
{
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = m_bEmbedded = m_nHostNumber = m_nHostStitchIndex = 0;
    m_nNumber = m_nPrevNumber = m_nNextNumber = 0;
    m_pInLink = m_pOutLink = nullptr;
    m_bTopLevel = 1;
}

void CNrvEllipseBase::CopyEllipse(const CNrvEllipseBase& src)
{
    if (&src == this) return;
    CopyAttributes(const_cast<CNrvEllipseBase*>(&src));
    // The smaller count bounds the copy: three nodes copied into an object with six fill its first
    // ellipse and leave the second as it was.
    const int n = std::min(NodeCount(), src.NodeCount());
    for (int i = 0; i < n; ++i) NodeAt(i) = src.NodeAt(i);
}

void CNrvEllipseBase::SetNodes(CTPoint center, CTPoint axis1, CTPoint axis2)
{
    m_ptCenter = center;
    m_ptAxis1 = axis1;
    m_ptAxis2 = axis2;
}

int CNrvEllipseBase::IsHeld() const { return runbody::IsInDesign(*this); }

void CNrvEllipseBase::Regenerate() { runbody::Regenerate(*this); }

// Any index other than 0 and 1 yields the second axis end, so a class with more nodes must
// override this together with NodeCount.
CTPoint& CNrvEllipseBase::NodeAt(int i)
{
    switch (i) {
    case 0: return m_ptCenter;
    case 1: return m_ptAxis1;
    default: return m_ptAxis2;
    }
}

void CNrvEllipseBase::GetOutline(CList<CTPoint, CTPoint>& out) const { GetEllipseOutline(0, out); }

void CNrvEllipseBase::GetEllipseOutline(int k, CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    // Ellipse k owns nodes 3k to 3k+2, so k = 1 reads nodes 3, 4 and 5. k must stay below
    // EllipseCount(): with three nodes, k = 1 would get the second axis end three times.
    g_MakeEllipsePath(NodeAt(3 * k), NodeAt(3 * k + 1), NodeAt(3 * k + 2), out);
}

// The record has no field lengths, so the order of writing and reading must match item for item; a
// new field needs a place in both branches.
void CNrvEllipseBase::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (int)VERSION;
        ForEachNode([&](CTPoint& q) { q.Serialize(ar); });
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
        // A later record's fields are unknown: the rest of the design could not be found again.
        if (version != VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
        ForEachNode([&](CTPoint& q) { q.Serialize(ar); });
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        int linkVersion = 0;
        ar >> linkVersion;
        // The links are read under a matching link version; with any other value they keep what
        // they held and reading goes on with the fill type.
        if (linkVersion == LINK_VERSION) {
            if (!m_ConnectType.m_LinkInside.Serialize(ar) || !m_ConnectType.m_LinkAfter.Serialize(ar))
                AfxThrowArchiveException(CArchiveException::badSchema);
        }
        if (!m_FillType.Serialize(ar) || !m_Effect.Serialize(ar))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_Stitch.Serialize(ar);
    }
    // Runs after storing as well as loading, so the stitches take the object's colour index
    // whatever their own record held.
    m_Stitch.SetColorIndex(m_nColorIndex);
}

// ---- Outline queries and bounds ---------------------------------------------------------------

void CNrvEllipseBase::AppendOutlineRecord(CObList& out)
{
    for (int k = 0; k < EllipseCount(); ++k) {
        // CObList does not delete its elements, so whoever receives the list has to free these
        // records. An object with six nodes adds two of them.
        auto* split = new CDefinedSplit;
        GetEllipseOutline(k, split->m_listPoint);
        split->m_bClosed = 1;
        out.AddTail(split);
    }
}

void CNrvEllipseBase::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    // Returns the first ellipse alone, even where there is a second.
    GetOutline(out);
    closed = 1;
}

void CNrvEllipseBase::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    CList<CTPoint, CTPoint> outline, flat;
    GetOutline(outline);
    g_TBCurveToLine(outline, flat, 1);
    if (!flat.IsEmpty()) runbody::AppendOffsetOutline(out, flat, distance, roundJoins);
}

void CNrvEllipseBase::RecalcBounds()
{
    // The centre serves as the box when no ellipse yields any points; otherwise the first box
    // replaces it and later ones grow that box.
    CRect rc(m_ptCenter.x, m_ptCenter.y, m_ptCenter.x, m_ptCenter.y);
    bool any = false;
    for (int k = 0; k < EllipseCount(); ++k) {
        CList<CTPoint, CTPoint> outline, flat;
        GetEllipseOutline(k, outline);
        // Measured on the flattened curve, because the handles of a rotated cubic outline can
        // reach past the curve and would make the box too large.
        g_TBCurveToLine(outline, flat, 1);
        if (flat.IsEmpty()) continue;
        const CRect one = g_GetListBoundRect(flat);
        if (any)
            g_GrowRect(rc, one);
        else
            rc = one;
        any = true;
    }
    // An ellipse whose points coincide would otherwise leave a rectangle without width or height.
    g_WidenToMinimumSize(rc);
    m_rcBound = rc;
}

RECT& CNrvEllipseBase::GetFullBounds(RECT& out)
{
    RECT r;
    CRect rc(GetBounds(r));
    rc.NormalizeRect();
    // The start point may have been dragged off the outline. Its one-point box goes through
    // g_GrowRect, since CRect::UnionRect ignores empty rectangles.
    g_GrowRect(rc, CRect(m_ptStart.x, m_ptStart.y, m_ptStart.x, m_ptStart.y));
    if (m_bGenerated) {
        g_UniteLinkAndEmbedBounds(this, rc);
        if (m_pStyle && m_pStyle->m_bShowRepeat) rc.UnionRect(rc, CRect(GetRepeatBounds(r)));
    }
    out = rc;
    return out;
}

int CNrvEllipseBase::HitTestPoint(DRAW_PARA* dp) { return g_HitTestPointByOutline(this, dp); }
int CNrvEllipseBase::SwapStartEnd() { return g_SwapStartEnd(this); }
int CNrvEllipseBase::CanSwapStartEnd() { return g_CanSwapStartEnd(this); }

// ---- Circle -----------------------------------------------------------------------------------

CNrvPCircle::CNrvPCircle(CNrvStyle* style, CTPoint center, CTPoint axis1, CTPoint axis2)
    : CNrvEllipseBase(style, CIRCLE_OBJECT_TYPE)
{
    SetNodes(center, axis1, axis2);
    // The column starts and ends at the second axis end. MoveStartEndWithNodes keeps the start
    // there through later node edits until the user places it elsewhere.
    SetStartEndPoints(axis2, axis2);
    if (style) {
        SetConnectType(style->m_DefConnectType);
        SetSequinTable(style->m_DefSequinInfo);
        SetBeadTable(style->m_DefBeadInfo);
        SetFillType(style->m_DefFillType);
        SetEffect(style->m_DefEffect);
    }
    SetColorIndex(style ? style->m_nCurColorIndex : 0);
}

CNrvPCircle::CNrvPCircle() = default;

CNrvPCircle& CNrvPCircle::operator=(const CNrvPCircle& other)
{
    CopyEllipse(other);
    return *this;
}

CNrvPrimitive* CNrvPCircle::Clone(CNrvPrimitive** ppTarget)
{
    // A caller that passes a null pointer gets a new object to own. A target of another class
    // fails the cast and comes back unchanged.
    if (!*ppTarget) *ppTarget = new CNrvPCircle;
    if (auto* target = dynamic_cast<CNrvPCircle*>(*ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPCircle::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

void CNrvPCircle::SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask)
{
    g_SetFillTypeSelected(m_FillType, fill, mask, false);
}

void CNrvPCircle::Generate(int flattened)
{
    m_Effect.m_nReseed = 0;
    CList<CTPoint, CTPoint> rail1, rail2, pair;
    g_SplitEllipseAtNearestAxis(m_ptCenter, m_ptAxis1, m_ptAxis2, CPoint(m_ptStart.x, m_ptStart.y), rail1, rail2,
                                pair);
    // Leaving here is harmless to the existing stitches, as m_Stitch has not been touched yet.
    if (rail1.IsEmpty() || rail2.IsEmpty()) return;
    // Taken before the rails are flattened, so both modes hand over the same start and end.
    const CTPoint start = rail1.GetHead(), end = rail2.GetTail();
    if (flattened) {
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(rail1, flat, 0);
        rail1.RemoveAll();
        rail1.AddTail(&flat);
        flat.RemoveAll();
        g_TBCurveToLine(rail2, flat, 0);
        rail2.RemoveAll();
        rail2.AddTail(&flat);
    }
    // The copy serves twice: it is restored when generation fails, and it is the source for the
    // embed markers and function codes carried over below.
    CNrvStitch old;
    old.CopyFrom(m_Stitch);
    m_Stitch.Reset();
    const int result = g_OppoisteStitchLibrary.CreateOppoisteStitch(rail1, rail2, pair, m_listDefinedSplit, start, end,
                                                                    m_FillType, m_Effect, m_Stitch.m_listStitch);
    if (result == 0 || m_Stitch.m_listStitch.IsEmpty()) {
        // Nothing made: the ellipse keeps the stitches it had.
        m_Stitch.Reset();
        m_Stitch.CopyFrom(old);
        return;
    }
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
    // The command path, which passes 0, stops here: embed markers and function codes are carried
    // over for flattened rails alone.
    if (!flattened) return;
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

void CNrvPCircle::GenerateStitches() { Generate(1); }
void CNrvPCircle::GenerateStitchesForCommand() { Generate(0); }

/*
 * Makes the stitches of a ring bounded by two ellipses, each given by a centre and two axis
 * points. Generate turns both ellipses into closed outlines and has the twain library stitch
 * between them, as for a column. The old stitches are set aside first, to be put back on failure
 * or, in a full run, to supply embedded markers and function codes. GenerateStitches is the full
 * run, while GenerateStitchesForCommand stops before that transfer.
 */
#include "primitives/ring.h"

#include "model/nrvstyle.h"
#include "primitives/fill_type_selected.h"
#include "primitives/twain.h"
#include "records/point_list_builders.h"

IMPLEMENT_SERIAL(CNrvPRing, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

CNrvPRing::CNrvPRing(CNrvStyle* owner, CTPoint center1, CTPoint axisA1, CTPoint axisB1, CTPoint center2,
                     CTPoint axisA2, CTPoint axisB2)
    : CNrvEllipseBase(owner, RING_OBJECT_TYPE)
{
    SetNodes(center1, axisA1, axisB1);
    SetNodes2(center2, axisA2, axisB2);
    // Sewing starts at the first ellipse's A axis point until another start is set.
    m_ptStart = axisA1;
    if (owner) {
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetFillType(owner->m_DefFillType);
        SetEffect(owner->m_DefEffect);
    }
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
}

// Needed by IMPLEMENT_SERIAL, which creates the object empty before loading it, and by Clone.
CNrvPRing::CNrvPRing() = default;

CNrvPRing& CNrvPRing::operator=(const CNrvPRing& other)
{
    CopyEllipse(other);
    return *this;
}

void CNrvPRing::SetNodes2(CTPoint center, CTPoint axisA, CTPoint axisB)
{
    m_ptCenter2 = center;
    m_ptAxisA2 = axisA;
    m_ptAxisB2 = axisB;
}

// Nodes 3 to 5 are the second ellipse; any other index goes to the base class.
CTPoint& CNrvPRing::NodeAt(int i)
{
    switch (i) {
    case 3: return m_ptCenter2;
    case 4: return m_ptAxisA2;
    case 5: return m_ptAxisB2;
    default: return CNrvEllipseBase::NodeAt(i);
    }
}

CNrvPrimitive* CNrvPRing::Clone(CNrvPrimitive** ppTarget)
{
    // With a null target a new ring is made and belongs to the caller. A target of another class
    // is returned unchanged.
    if (!*ppTarget) *ppTarget = new CNrvPRing;
    if (auto* target = dynamic_cast<CNrvPRing*>(*ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPRing::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

// The ring takes the masked fill setter of the columns (it is stitched as one).
void CNrvPRing::SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask)
{
    g_SetFillTypeSelected(m_FillType, fill, mask, true);
}

RECT& CNrvPRing::GetFullBounds(RECT& rc) { return CNrvPrimitive::GetFullBounds(rc); }
int CNrvPRing::SwapStartEnd() { return CNrvPrimitive::SwapStartEnd(); }
int CNrvPRing::CanSwapStartEnd() { return CNrvPrimitive::CanSwapStartEnd(); }

void CNrvPRing::Generate(int full)
{
    m_Effect.m_nReseed = 0;
    CList<CTPoint, CTPoint> edgeA, edgeB, pairs;
    g_MakeRingOutlines(m_ptCenter, m_ptAxis1, m_ptAxis2, m_ptCenter2, m_ptAxisA2, m_ptAxisB2, m_ptStart, &edgeA,
                       &edgeB);
    if (edgeA.IsEmpty() || edgeB.IsEmpty()) return;
    // Taken before the edges are closed; afterwards the tail of edgeB would be a repeat of its
    // head.
    const CTPoint start = edgeA.GetHead(), end = edgeB.GetTail();
    // Both edges go to the library closed.
    for (CList<CTPoint, CTPoint>* edge : {&edgeA, &edgeB}) {
        const CTPoint head = edge->GetHead(), tail = edge->GetTail();
        // A single point is its own head and tail, so the count is tested too and the point is
        // added a second time.
        if (edge->GetCount() < 2 || head.x != tail.x || head.y != tail.y) edge->AddTail(head);
    }
    CNrvStitch old;
    old.CopyFrom(m_Stitch);
    m_Stitch.Reset();
    const int result = g_TwainStitchLibrary.CreateTwainStitch(edgeA, edgeB, pairs, m_listDefinedSplit, start, end,
                                                              m_FillType, m_Effect, m_Stitch.m_listStitch);
    if (result == 0 || m_Stitch.m_listStitch.IsEmpty()) {
        // Nothing made: the ring keeps the stitches, markers and function codes it had.
        m_Stitch.Reset();
        m_Stitch.CopyFrom(old);
        return;
    }
    // Colour and selection are set again on the new stitches from the ring's own fields.
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
    if (!full) return;
    // Needs the old list, since the new stitches carry no markers yet.
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

void CNrvPRing::GenerateStitches() { Generate(1); }
void CNrvPRing::GenerateStitchesForCommand() { Generate(0); }

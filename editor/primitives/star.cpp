/*
 * Builds the star's stitches by handing its ellipse outline, split lines, start and end points and
 * fill settings to the fill library through g_StarStitchLibrary. Both public generate methods go
 * through Generate and differ in whether embedded markers and function codes are carried over from
 * the previous stitches. The sawtooth type is set on construction and again before each library
 * call, so a type changed in between does not reach the library.
 */
#include "primitives/star.h"

#include "model/nrvstyle.h"
#include "primitives/fill_type_selected.h"
#include "tessaro/fillstitch.h"

IMPLEMENT_SERIAL(CNrvPStar, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

STAR_STITCH_LIBRARY g_StarStitchLibrary = {g_CreateStarStitch};

CNrvPStar::CNrvPStar(CNrvStyle* owner, CTPoint center, CTPoint axis1, CTPoint axis2)
    : CNrvEllipseBase(owner, STAR_OBJECT_TYPE)
{
    SetNodes(center, axis1, axis2);
    SetStartEndPoints(axis2, axis2);
    if (owner) {
        // Works on a copy, so forcing the sawtooth type leaves the design's default fill as it
        // was.
        CStitchFillType fill = owner->m_DefFillType;
        fill.m_nStitchType = FILL_SAWTOOTH;
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetFillType(fill);
        SetEffect(owner->m_DefEffect);
    } else {
        m_FillType.m_nStitchType = FILL_SAWTOOTH;
    }
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
}

CNrvPStar::CNrvPStar() = default;

CNrvPStar& CNrvPStar::operator=(const CNrvPStar& other)
{
    CopyEllipse(other);
    return *this;
}

// A null *ppTarget gets a new star, which the caller then owns. An existing target of another
// class is returned unchanged, because the cast fails.
CNrvPrimitive* CNrvPStar::Clone(CNrvPrimitive** ppTarget)
{
    if (!*ppTarget) *ppTarget = new CNrvPStar;
    if (auto* target = dynamic_cast<CNrvPStar*>(*ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPStar::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

void CNrvPStar::SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask)
{
    g_SetFillTypeSelectedOfType(m_FillType, fill, mask, FILL_SAWTOOTH);
}

void CNrvPStar::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    DrawNodeScalePreview(dp, handle, rcOld, dx, dy, centred);
}

int CNrvPStar::SwapStartEnd() { return CNrvPrimitive::SwapStartEnd(); }
int CNrvPStar::CanSwapStartEnd() { return CNrvPrimitive::CanSwapStartEnd(); }

void CNrvPStar::Generate(int full)
{
    // The star fill reads the unflattened outline.
    CList<CTPoint, CTPoint> outline;
    GetOutline(outline);
    m_Effect.m_nReseed = 0;
    CNrvStitch old;
    // The old stitches must be copied before Reset: they are put back if the library makes
    // nothing, and a full run reads their markers and function codes afterwards.
    old.CopyFrom(m_Stitch);
    m_Stitch.Reset();
    m_FillType.m_nStitchType = FILL_SAWTOOTH;
    const int result = g_StarStitchLibrary.CreateStarStitch(outline, m_listDefinedSplit, m_ptStart, m_ptEnd,
                                                            m_FillType, m_Effect, m_Stitch.m_listStitch);
    if (result == 0 || m_Stitch.m_listStitch.IsEmpty()) {
        // Nothing made: the star keeps the stitches, markers and function codes it had.
        m_Stitch.Reset();
        m_Stitch.CopyFrom(old);
        return;
    }
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
    if (!full) return;
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

void CNrvPStar::GenerateStitches() { Generate(1); }
void CNrvPStar::GenerateStitchesForCommand() { Generate(0); }

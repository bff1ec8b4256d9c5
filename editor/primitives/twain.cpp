/*
 * Builds, copies, stores and stitches a column between two side lines, leaning on CNrvColumnBase
 * for nearly all of it. The constructor fills the rails and takes the owner's defaults;
 * CallColumnLibrary later hands that state to the library table, which writes into the stitch
 * list.
 */
#include "primitives/twain.h"

#include "model/nrvstyle.h"
#include "tessaro/fillstitch.h"

IMPLEMENT_SERIAL(CNrvPTwain, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

TWAIN_STITCH_LIBRARY g_TwainStitchLibrary = {g_CreateTwainStitch};

CNrvPTwain::CNrvPTwain(CNrvStyle* owner, CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2)
    : CNrvColumnBase(owner, TWAIN_OBJECT_TYPE, TWAIN_LINE_OVERHANG)
{
    // Checked first, because GetHead and GetTail below need a point in each rail.
    if (rail1.IsEmpty() || rail2.IsEmpty()) AfxThrowInvalidArgException();
    for (POSITION p = rail1.GetHeadPosition(); p;) m_listRail1.AddTail(rail1.GetNext(p));
    for (POSITION p = rail2.GetHeadPosition(); p;) m_listRail2.AddTail(rail2.GetNext(p));
    // Without an owner these settings stay as the base class left them.
    if (owner) {
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetFillType(owner->m_DefFillType);
        SetEffect(owner->m_DefEffect);
    }
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
    // Rails (0,0)-(0,1000) and (500,0)-(500,1000) give start (0,0) and end (500,1000), diagonally
    // across the column.
    SetStartEndPoints(rail1.GetHead(), rail2.GetTail());
}

CNrvPTwain::CNrvPTwain() : CNrvColumnBase(TWAIN_LINE_OVERHANG) {}

CNrvPTwain::~CNrvPTwain() = default;

CNrvPTwain& CNrvPTwain::operator=(const CNrvPTwain& other)
{
    CopyColumn(other);
    return *this;
}

CNrvPrimitive* CNrvPTwain::Clone(CNrvPrimitive** ppTarget)
{
    if (!*ppTarget) *ppTarget = new CNrvPTwain;
    // A target of another class is handed back unchanged.
    if (auto* target = dynamic_cast<CNrvPTwain*>(*ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPTwain::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

void CNrvPTwain::Serialize(CArchive& ar)
{
    // Only version 0 was ever written for this object.
    SerializeColumn(ar, 0);
}

int CNrvPTwain::CallColumnLibrary()
{
    return g_TwainStitchLibrary.CreateTwainStitch(m_listRail1, m_listRail2, m_listDirLines, m_listDefinedSplit,
                                                  m_ptStart, m_ptEnd, m_FillType, m_Effect, m_Stitch.m_listStitch);
}

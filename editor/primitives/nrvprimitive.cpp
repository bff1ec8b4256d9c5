/*
 * Holds the state that the objects of an embroidery design have in common: numbering, colour,
 * bounds, start and end points, the settings for embroidery, vector and image kinds, and the
 * stitch list in m_Stitch. Many setters look at m_nKind first and ignore calls meant for another
 * kind, so the kind has to be set before them. Visibility, selection and locking run on from the
 * object to its stitches and its two links, and the sequin and bead tables are handed to m_Stitch
 * again whenever they change. Outline queries, transforms and node editing have neutral defaults
 * here. The helpers at the end work on point lists supplied by the caller and do the handle
 * scaling, picking and XOR marking.
 */
#include "primitives/nrvprimitive.h"

#include <cmath>
#include <cstdlib>

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/primitive_setters.h"
#include "quorith/angles.h"
#include "quorith/arcfit.h"
#include "quorith/bezier.h"
#include "quorith/numbers.h"
#include "records/draw_helpers.h"
#include "records/path_geometry.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

// The MFC schema number is 0. Serialize writes a version number of its own and tells the record
// layouts apart by that.
IMPLEMENT_SERIAL(CNrvPrimitive, CObject, VERSIONABLE_SCHEMA | 0)

namespace {

const double kPi = 2.0 * std::asin(1.0);

// Design point pt lies in the square of half size s pixels around centre.
bool InPickSquare(const DRAW_PARA* dp, const CTPoint& centre, const CTPoint& pt, int s)
{
    // Both points go to device pixels before they are compared, so the pick distance looks the
    // same on screen at every zoom. The edge counts as a hit: with s = 4 a difference of 4 pixels
    // hits and 5 misses.
    POINT a, b;
    g_DesignToDevice(*dp, POINT{centre.x, centre.y}, a);
    g_DesignToDevice(*dp, POINT{pt.x, pt.y}, b);
    return std::abs(a.x - b.x) <= s && std::abs(a.y - b.y) <= s;
}

// The node marker: a circle for a smooth node, a square for every other kind.
void DrawNodeMarker(DRAW_PARA* dp, const CTPoint& node, int selected)
{
    if (node.nType == TPOINT_SMOOTH)
        g_DrawNodeCircle(dp, node, selected);
    else
        g_DrawCtrlNodeSquare(dp, node, selected);
}

// Scales v along one axis while the opposite edge stays fixed. With lo = 0, hi = 100 and drag =
// 20, moving the low edge takes 0 to 20, 50 to 60 and leaves 100. Moving the high edge leaves 0
// and takes 50 to 60 and 100 to 120. If neither flag is set, v stays as it is.
void ScaleAxis(int& v, int lo, int hi, int drag, bool moveLow, bool moveHigh)
{
    const int size = hi - lo;
    // A rectangle without size on this axis cannot be scaled along it.
    if (size == 0) return;
    if (moveLow)
        v = (int)g_FloatToInt(hi - (double)(hi - v) * (size - drag) / size);
    else if (moveHigh)
        v = (int)g_FloatToInt(lo - (double)(lo - v) * (drag + size) / size);
}

// The point scaled by the handle; centred drags use twice the drag (the shift back follows).
CTPoint ScaleByHandlePoint(CTPoint p, int handle, const RECT& rc, int e, int f)
{
    // Handles run 1 to 8 around the rectangle from the left top corner: 1, 3, 5 and 7 are corners
    // that move two edges, while 2, 4, 6 and 8 move one edge and leave the other axis alone.
    const bool left = handle == 1 || handle == 7 || handle == 8;
    const bool right = handle == 3 || handle == 4 || handle == 5;
    const bool top = handle == 1 || handle == 2 || handle == 3;
    const bool bottom = handle == 5 || handle == 6 || handle == 7;
    ScaleAxis(p.x, rc.left, rc.right, e, left, right);
    ScaleAxis(p.y, rc.top, rc.bottom, f, top, bottom);
    return p;
}

}  // namespace

// ---- Construction -----------------------------------------------------------------------------

CNrvPrimitive::CNrvPrimitive()
{
    // The tables need their defaults before the stitch list is given them.
    SetDefaultSequinTable(m_SequinInfo);
    SetDefaultBeadTable(m_BeadInfo);
    m_Stitch.SetSequinInfos(m_SequinInfo);
    m_Stitch.SetBeadInfos(m_BeadInfo);
}

// The default constructor runs first, so the tables are in place here. The kind must be set before
// SetVisible and SetLocked, because both pass the state on to the stitches for embroidery only.
CNrvPrimitive::CNrvPrimitive(CNrvStyle* owner, int typeCode, int kind) : CNrvPrimitive()
{
    m_pStyle = owner;
    m_Stitch.SetDocument(owner);
    m_Stitch.m_listStitch.RemoveAll();
    m_nObjectType = typeCode;
    m_nKind = kind;
    CNrvPrimitive::SetVisible(1);
    CNrvPrimitive::SetLocked(0);
}

// The object owns its split lines, which SetDefinedSplits allocates with new, so they are deleted
// one by one here.
CNrvPrimitive::~CNrvPrimitive()
{
    while (!m_listDefinedSplit.IsEmpty()) delete m_listDefinedSplit.RemoveHead();
}

// Makes no object at this level: it returns whatever ppTarget already points at, or null without a
// target.
CNrvPrimitive* CNrvPrimitive::Clone(CNrvPrimitive** ppTarget) { return ppTarget ? *ppTarget : nullptr; }

CNrvPrimitive* CNrvPrimitive::CloneWithStitches(CNrvPrimitive** ppTarget) { return ppTarget ? *ppTarget : nullptr; }

CNrvPrimitive* CNrvPrimitive::CloneStitched(CNrvPrimitive** ppTarget)
{
    // Clone decides what *ppTarget points at, so it has to run before the stitches are copied.
    // Clone accepts a null ppTarget, but this method reads through it and needs a real one.
    Clone(ppTarget);
    if (*ppTarget) (*ppTarget)->CopyStitches(this);
    return *ppTarget;
}

// Copies settings and state but not the stitches, the split lines or the list of embedded numbers;
// CopyStitches adds the stitches. A null source or the object itself changes nothing.
CNrvPrimitive* CNrvPrimitive::CopyAttributes(CNrvPrimitive* src)
{
    if (!src || src == this) return this;
    // An object of another design keeps its design (and takes its colour from that palette);
    // a fresh clone target joins the source's.
    if (!m_pStyle) m_pStyle = src->m_pStyle;
    m_nNumber = src->m_nNumber;
    m_nPrevNumber = src->m_nPrevNumber;
    m_nNextNumber = src->m_nNextNumber;
    m_nReserved = src->m_nReserved;
    m_bGenerated = src->m_bGenerated;
    m_bSelected = src->m_bSelected;
    // The kind must be copied before SetColorIndex below, which uses it to decide whether the
    // vector colours follow the palette.
    m_nKind = src->m_nKind;
    m_nObjectType = src->m_nObjectType;
    m_bVisible = src->m_bVisible;
    m_bTopLevel = src->m_bTopLevel;
    // Goes through the setter so that the stitch list gets the index too and the colour is looked
    // up in this object's own design.
    SetColorIndex(src->m_nColorIndex);
    m_bLocked = src->m_bLocked;
    m_rcBound = src->m_rcBound;
    m_bFirstInOrder = src->m_bFirstInOrder;
    m_FillType = src->m_FillType;
    m_Effect = src->m_Effect;
    m_ptStart = src->m_ptStart;
    m_ptEnd = src->m_ptEnd;
    m_bHasEmbedded = src->m_bHasEmbedded;
    m_bEmbedded = src->m_bEmbedded;
    m_nHostNumber = src->m_nHostNumber;
    m_nHostStitchIndex = src->m_nHostStitchIndex;
    m_ptAnchor = src->m_ptAnchor;
    m_bStartFixed = src->m_bStartFixed;
    m_bEndFixed = src->m_bEndFixed;
    m_LetterPara = src->m_LetterPara;
    m_OutlineType = src->m_OutlineType;
    m_ConnectType.m_LinkInside = src->m_ConnectType.m_LinkInside;
    m_ConnectType.m_LinkAfter = src->m_ConnectType.m_LinkAfter;
    // Comes after SetColorIndex on purpose of order: for a vector object the source's line and
    // fill colours replace the palette colour that the setter put there.
    m_VectorPara = src->m_VectorPara;
    m_ImagePara = src->m_ImagePara;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        m_SequinInfo[i] = src->m_SequinInfo[i];
        m_BeadInfo[i] = src->m_BeadInfo[i];
    }
    m_listStitchOrder.RemoveAll();
    for (POSITION p = src->m_listStitchOrder.GetHeadPosition(); p;) m_listStitchOrder.AddTail(src->m_listStitchOrder.GetNext(p));
    // The tables were overwritten above, so the stitch list has to be given them again.
    m_Stitch.SetSequinInfos(m_SequinInfo);
    m_Stitch.SetBeadInfos(m_BeadInfo);
    return this;
}

CNrvPrimitive* CNrvPrimitive::CopyStitches(CNrvPrimitive* src)
{
    if (src && src != this) m_Stitch = src->m_Stitch;
    return this;
}

void CNrvPrimitive::SetDefinedSplits(CDefinedSplitList& splits)
{
    // Copy first: the given list may hold this object's own lines.
    CDefinedSplitList copies;
    for (POSITION p = splits.GetHeadPosition(); p;) {
        const CDefinedSplit* s = splits.GetNext(p);
        auto* c = new CDefinedSplit;
        c->m_bClosed = s->m_bClosed;
        for (POSITION q = s->m_listPoint.GetHeadPosition(); q;) c->m_listPoint.AddTail(s->m_listPoint.GetNext(q));
        copies.AddTail(c);
    }
    while (!m_listDefinedSplit.IsEmpty()) delete m_listDefinedSplit.RemoveHead();
    while (!copies.IsEmpty()) m_listDefinedSplit.AddTail(copies.RemoveHead());
}

// The table must hold SEQUIN_DEVICE_COUNT entries. The stitch list is told afterwards, so it works
// with the new values.
void CNrvPrimitive::SetSequinTable(const CSequinInfo* table)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) m_SequinInfo[i] = table[i];
    m_Stitch.SetSequinInfos(m_SequinInfo);
}

// Bead tables have the same length as sequin tables, SEQUIN_DEVICE_COUNT entries.
void CNrvPrimitive::SetBeadTable(const CBeadInfo* table)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) m_BeadInfo[i] = table[i];
    m_Stitch.SetBeadInfos(m_BeadInfo);
}

// The caller supplies room for SEQUIN_DEVICE_COUNT entries.
void CNrvPrimitive::GetSequinTable(CSequinInfo* table) const
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) table[i] = m_SequinInfo[i];
}

void CNrvPrimitive::GetBeadTable(CBeadInfo* table) const
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) table[i] = m_BeadInfo[i];
}

// ---- Record -----------------------------------------------------------------------------------

void CNrvPrimitive::Serialize(CArchive& ar)
{
    // Fields are written in a fixed order without names, so the loading half must read the same
    // fields in the same order. A new field belongs at the end, under a higher VERSION, with a
    // matching version test on loading.
    if (ar.IsStoring()) {
        if (m_bHasEmbedded) {
            // The numbers of the objects sewn at the marker stitches; a marker naming no object
            // of the design is left out.
            m_listEmbedded.RemoveAll();
            for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
                const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
                if (!s.nEmbedObject || !m_pStyle) continue;
                // The number is taken from the object found, and the list follows stitch order. An
                // object named by two markers is listed twice.
                if (CNrvPrimitive* o = m_pStyle->FindObject(s.nEmbedObject)) m_listEmbedded.AddTail(o->GetNumber());
            }
        }
        // Fill, outline, effect, link settings and the stitches themselves are not part of this
        // record.
        ar << (int)VERSION << m_nNumber << m_nPrevNumber << m_nNextNumber << m_nKind << m_nObjectType << m_bVisible
           << m_bTopLevel << m_bSelected << m_nColorIndex << m_bLocked;
        // The RECT members are LONG; the casts fix them as int in the record, which is how they
        // are read back.
        ar << (int)m_rcBound.left << (int)m_rcBound.top << (int)m_rcBound.right << (int)m_rcBound.bottom;
        ar << m_bFirstInOrder << m_bHasEmbedded << m_bEmbedded << m_nHostNumber << m_nHostStitchIndex;
        ar << m_ptAnchor.x << m_ptAnchor.y << m_ptAnchor.bSelect << m_ptAnchor.nType;
        m_listEmbedded.Serialize(ar);
        ar << m_bGenerated;
        m_listStitchOrder.Serialize(ar);
        ar << (DWORD)m_clrColor;
        SerializeSequinTable(ar, m_SequinInfo);
        SerializeBeadTable(ar, m_BeadInfo);
        return;
    }

    int version = 0;
    ar >> version;
    // A version this build does not know would leave the class record after it out of step.
    if (version < 0 || version > VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nNumber >> m_nPrevNumber >> m_nNextNumber >> m_nKind >> m_nObjectType >> m_bVisible >> m_bTopLevel >>
        m_bSelected >> m_nColorIndex >> m_bLocked;
    int l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    m_rcBound = CRect(l, t, r, b);
    ar >> m_bFirstInOrder >> m_bHasEmbedded >> m_bEmbedded >> m_nHostNumber >> m_nHostStitchIndex;
    ar >> m_ptAnchor.x >> m_ptAnchor.y >> m_ptAnchor.bSelect >> m_ptAnchor.nType;
    // CList loads by appending, so the lists of the object being loaded must be empty beforehand
    // or old entries stay in front of the stored ones.
    m_listEmbedded.Serialize(ar);
    ar >> m_bGenerated;
    m_listStitchOrder.Serialize(ar);
    // Version 0 ends before the colour, version 1 adds it and version 2 adds the sequin and bead
    // tables. Loading a version 0 record therefore leaves the colour and both tables as the object
    // had them.
    if (version >= 1) {
        DWORD clr = 0;
        ar >> clr;
        m_clrColor = clr;
    }
    if (version >= 2) {
        const bool sequinsKnown = SerializeSequinTable(ar, m_SequinInfo);
        // The bead table follows the sequin table in the archive, so it is read only if the first
        // one was understood; after a failure the read position could not be relied on.
        if (!sequinsKnown || !SerializeBeadTable(ar, m_BeadInfo))
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
    // Done for all versions, so the stitch list has the tables whether they were just read or are
    // still the earlier ones.
    m_Stitch.SetSequinInfos(m_SequinInfo);
    m_Stitch.SetBeadInfos(m_BeadInfo);
}

// ---- Setters ----------------------------------------------------------------------------------

void CNrvPrimitive::SetOwner(CNrvStyle* owner)
{
    m_pStyle = owner;
    // Only embroidery passes the design on to the stitches and links. Either link may be null.
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    m_Stitch.SetDocument(owner);
    if (m_pInLink) m_pInLink->SetDocument(owner);
    if (m_pOutLink) m_pOutLink->SetDocument(owner);
}

void CNrvPrimitive::SetVisible(int b)
{
    m_bVisible = b;
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    m_Stitch.SetVisible(b);
    // An object without stitches leaves its links as they are.
    if (m_Stitch.m_listStitch.IsEmpty()) return;
    if (m_pInLink) m_pInLink->SetVisible(b);
    if (m_pOutLink) m_pOutLink->SetVisible(b);
}

// Sets the index on the object and its stitches and then looks the colour up. Without a design
// there is no palette, so m_clrColor keeps its earlier value, and a vector object takes that value
// for both line and fill.
void CNrvPrimitive::SetColorIndex(int n)
{
    m_nColorIndex = n;
    m_Stitch.SetColorIndex(n);
    if (m_pStyle) m_clrColor = m_pStyle->GetPaletteColor(n);
    if (m_nKind == PRIM_KIND_VECTOR) {
        m_VectorPara.m_clrLine = m_clrColor;
        m_VectorPara.m_clrFill = m_clrColor;
    }
}

// Changes the colour alone: the palette index, the stitches and the vector colours stay, and a
// later SetColorIndex in a design replaces it.
void CNrvPrimitive::SetColor(COLORREF clr) { m_clrColor = clr; }

void CNrvPrimitive::SetTopLevel(int b) { m_bTopLevel = b; }

void CNrvPrimitive::SetSelected(int b)
{
    m_bSelected = b;
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    m_Stitch.SetSelected(b);
    // Unlike SetVisible, this reaches the links even when the object has no stitches.
    if (m_pInLink) m_pInLink->SetSelected(b);
    if (m_pOutLink) m_pOutLink->SetSelected(b);
}

void CNrvPrimitive::SetLocked(int b)
{
    m_bLocked = b;
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    m_Stitch.SetLocked(b);
    if (m_pInLink) m_pInLink->SetLocked(b);
    if (m_pOutLink) m_pOutLink->SetLocked(b);
}

void CNrvPrimitive::SetConnectType(const CStitchConnectType& type)
{
    m_ConnectType.m_LinkInside = type.m_LinkInside;
    m_ConnectType.m_LinkAfter = type.m_LinkAfter;
}

void CNrvPrimitive::SetConnectTypeSelected(const CStitchConnectType& type, const CStitchConnectData& flags)
{
    // Copies just the link fields whose flags are set, and for embroidery only, whereas
    // SetConnectType takes both links whole for any kind.
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    g_CopyLinkSelected(m_ConnectType.m_LinkInside, type.m_LinkInside, flags.m_LinkInside);
    g_CopyLinkSelected(m_ConnectType.m_LinkAfter, type.m_LinkAfter, flags.m_LinkAfter);
}

void CNrvPrimitive::SetOutlineType(const CStitchOutlineType& type)
{
    if (m_nKind == PRIM_KIND_EMBROIDERY) m_OutlineType = type;
}

void CNrvPrimitive::SetOutlineTypeSelected(const CStitchOutlineType&, const CStitchOutlineData&) {}

void CNrvPrimitive::SetFillType(const CStitchFillType& type)
{
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    // Some object types refuse certain fills. The call then returns without a sign, and the former
    // fill stays.
    if (RefusesFillKind(m_nObjectType, type.m_nStitchType)) return;
    m_FillType = type;
}

void CNrvPrimitive::SetFillTypeSelected(const CStitchFillType&, const CStitchFillData&) {}

void CNrvPrimitive::SetFillKind(int fillKind, const CStitchFillType& type)
{
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    if (m_nObjectType >= 14 && m_nObjectType <= 20) return;  // run objects have no fill
    if (RefusesFillKind(m_nObjectType, type.m_nStitchType)) return;
    // An object that already has this fill kind keeps its own settings; the others take over all
    // of type. fillKind serves for this comparison only, and the stitch type stored is the one
    // inside type.
    if (m_FillType.m_nStitchType == fillKind) return;
    m_FillType = type;
}

void CNrvPrimitive::SetEffect(const CStitchEffect& effect)
{
    if (m_nKind == PRIM_KIND_EMBROIDERY) m_Effect = effect;
}

void CNrvPrimitive::SetEffectSelected(const CStitchEffect& effect, const CStitchEffectData& flags)
{
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    g_CopyEffectSelected(m_Effect, effect, flags, m_nObjectType);
}

void CNrvPrimitive::SetEffectItem(int index, const CStitchEffect& effect)
{
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    g_CopyEffectItem(m_Effect, effect, index);
}

void CNrvPrimitive::SetLetterPara(const CLetterPara& para) { m_LetterPara = para; }

void CNrvPrimitive::SetVectorPara(const CVectorPara& para)
{
    if (m_nKind != PRIM_KIND_VECTOR) return;
    m_VectorPara = para;
    // The fill colour doubles as the object's colour, so the two must be brought together whenever
    // the vector settings change.
    m_clrColor = m_VectorPara.m_clrFill;
}

void CNrvPrimitive::SetVectorParaSelected(const CVectorPara& para, const CVectorParaData& flags)
{
    if (m_nKind != PRIM_KIND_VECTOR) return;
    if (flags.m_bLineStyle) m_VectorPara.m_nLineStyle = para.m_nLineStyle;
    if (flags.m_bLineWidth) m_VectorPara.m_nLineWidth = para.m_nLineWidth;
    if (flags.m_bFillType) m_VectorPara.m_nFillType = para.m_nFillType;
    if (flags.m_bLine) m_VectorPara.m_clrLine = para.m_clrLine;
    if (flags.m_bFill) m_VectorPara.m_clrFill = para.m_clrFill;
    // Runs whichever flags are set. If only the line changed, this makes the object's colour equal
    // to the existing fill colour.
    m_clrColor = m_VectorPara.m_clrFill;
}

void CNrvPrimitive::SetImagePara(const CImagePara& para)
{
    if (m_nKind == PRIM_KIND_IMAGE) m_ImagePara = para;
}

void CNrvPrimitive::SetImageParaSelected(const CImagePara& para, const CImageParaData& flags)
{
    if (m_nKind != PRIM_KIND_IMAGE) return;
    if (flags.m_bBrightness) m_ImagePara.m_nBrightness = para.m_nBrightness;
    if (flags.m_bContrast) m_ImagePara.m_nContrast = para.m_nContrast;
    if (flags.m_bSpare3) m_ImagePara.m_nSpare3 = para.m_nSpare3;
}

// ---- Field accessors --------------------------------------------------------------------------

void CNrvPrimitive::GetEmbeddedNumbers(CList<int, int>& out) const
{
    // Copies the stored numbers without looking at the stitches. Serialize is what rebuilds them
    // from the marker stitches, and it does so when storing.
    out.RemoveAll();
    for (POSITION p = m_listEmbedded.GetHeadPosition(); p;) out.AddTail(m_listEmbedded.GetNext(p));
}

void CNrvPrimitive::GetStitchOrderList(CList<int, int>& out) const
{
    // Without this test a caller passing the member itself would have it emptied by RemoveAll
    // before the copy.
    if (&out == &m_listStitchOrder) return;
    out.RemoveAll();
    for (POSITION p = m_listStitchOrder.GetHeadPosition(); p;) out.AddTail(m_listStitchOrder.GetNext(p));
}

void CNrvPrimitive::SetStitchOrderList(const CList<int, int>& list)
{
    if (&list == &m_listStitchOrder) return;
    m_listStitchOrder.RemoveAll();
    for (POSITION p = list.GetHeadPosition(); p;) m_listStitchOrder.AddTail(list.GetNext(p));
}

void CNrvPrimitive::GetStartPoint(CTPoint& pt) const
{
    if (&pt != &m_ptStart) pt = m_ptStart;
}

void CNrvPrimitive::GetEndPoint(CTPoint& pt) const
{
    if (&pt != &m_ptEnd) pt = m_ptEnd;
}

void CNrvPrimitive::GetStartEndPoints(CTPoint& start, CTPoint& end) const
{
    GetStartPoint(start);
    GetEndPoint(end);
}

void CNrvPrimitive::GetConnectType(CStitchConnectType& out) const
{
    out.m_LinkInside = m_ConnectType.m_LinkInside;
    out.m_LinkAfter = m_ConnectType.m_LinkAfter;
}

void CNrvPrimitive::GetVectorPara(CVectorPara& out) const
{
    out.m_nLineStyle = m_VectorPara.m_nLineStyle;
    out.m_nLineWidth = m_VectorPara.m_nLineWidth;
    out.m_nFillType = m_VectorPara.m_nFillType;
    out.m_clrLine = m_VectorPara.m_clrLine;
    out.m_clrFill = m_VectorPara.m_clrFill;
}

void CNrvPrimitive::GetImagePara(CImagePara& out) const
{
    out.m_nBrightness = m_ImagePara.m_nBrightness;
    out.m_nContrast = m_ImagePara.m_nContrast;
    out.m_nSpare3 = m_ImagePara.m_nSpare3;
}

// Object types 10 to 13 and 21 to 24 report their fill's stitch type, 14 and 15 their outline's.
// Anything else, such as type 16 or a vector object, gives 0.
int CNrvPrimitive::GetStitchTypeIndex() const
{
    if (m_nKind != PRIM_KIND_EMBROIDERY) return 0;
    const int t = m_nObjectType;
    if ((t >= 10 && t <= 13) || (t >= 21 && t <= 24)) return m_FillType.m_nStitchType;
    if (t == 14 || t == 15) return m_OutlineType.m_nStitchType;
    return 0;
}

// ---- Geometry queries -------------------------------------------------------------------------

void CNrvPrimitive::AppendOutlineRecord(CObList&) {}
// No outline points are kept at this level, so these queries leave the caller's lists as they are;
// they do not clear them.
void CNrvPrimitive::GetControlPoints(CList<CTPoint, CTPoint>&, int&) {}
void CNrvPrimitive::GetOutlinePolylines(CObList&, int, int) {}
void CNrvPrimitive::GetOffsetPolylines(CObList&, int, int) {}
void CNrvPrimitive::Reverse() {}
void CNrvPrimitive::RebuildStructure(const OVERLAP_PARA&) {}

RECT& CNrvPrimitive::GetBounds(RECT& rc)
{
    rc = m_rcBound;
    return rc;
}

RECT& CNrvPrimitive::GetBoundsWithStitches(RECT& rc)
{
    CRect r = m_rcBound;
    // An empty list is skipped, so the result is then the plain bounds. UnionRect ignores a
    // rectangle without width or height, so an object whose own bounds are empty gets the stitch
    // rectangle alone.
    if (!m_Stitch.m_listStitch.IsEmpty()) {
        const CRect s = g_GetPointListRect(m_Stitch.m_listStitch);
        CRect u;
        u.UnionRect(&r, &s);
        r = u;
    }
    rc = r;
    return rc;
}

// There is no outline to measure here, so the bounds become empty.
void CNrvPrimitive::RecalcBounds() { m_rcBound.SetRectEmpty(); }

// Gives the rectangle around the repeated copies of the object, without the object itself. It is
// empty when there is no design or the repeat is 1 by 1. Other kinds than embroidery are not
// repeated and return their own bounds.
RECT& CNrvPrimitive::GetRepeatBounds(RECT& rc)
{
    if (m_nKind != PRIM_KIND_EMBROIDERY) {
        rc = m_rcBound;
        return rc;
    }
    CRect u;
    if (m_pStyle) {
        // The counts are made odd so that one copy sits in the middle: 0 becomes 1, 2 becomes 3, 3
        // stays and 4 becomes 5.
        auto odd = [](int n) { return n < 1 ? 1 : (n % 2 == 0 ? n + 1 : n); };
        const int nx = odd(m_pStyle->m_nRepeatCountX);
        const int ny = odd(m_pStyle->m_nRepeatCountY);
        // The spacing is stored in hundredths, and dividing by 100.0 keeps the fraction until the
        // final rounding.
        const int sx = (int)g_FloatToInt(g_LengthToCoord(m_pStyle->m_nRepeatSpaceX / 100.0));
        const int sy = (int)g_FloatToInt(g_LengthToCoord(m_pStyle->m_nRepeatSpaceY / 100.0));
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                // The middle cell is the object itself. For nx = 3 the columns i = 0, 1, 2 lie at
                // -sx, 0 and +sx, so index 1 is the one left out.
                if (i == nx / 2 && j == ny / 2) continue;
                CRect copy = m_rcBound;
                copy.OffsetRect((i - nx / 2) * sx, (j - ny / 2) * sy);
                CRect next;
                // The union starts from an empty rectangle, which UnionRect ignores, so the first
                // copy is taken as it is and no false point at 0,0 gets in.
                next.UnionRect(&u, &copy);
                u = next;
            }
    }
    rc = u;
    return rc;
}

RECT& CNrvPrimitive::GetFullBounds(RECT& rc)
{
    rc = m_rcBound;
    return rc;
}

// ---- Hit tests --------------------------------------------------------------------------------

int CNrvPrimitive::PointInShape(int, int) { return 0; }

int CNrvPrimitive::HitTestStitches(DRAW_PARA* dp)
{
    // The cheap tests come first: walking the stitch list is the costly part and is reached only
    // for generated stitches, visible bounds and a point inside them.
    if (!dp || !m_bGenerated) return 0;
    if (!drawgeom::IsRectIntersect(dp->rcVisibleDesign, m_rcBound, 1)) return 0;
    const CTPoint& pt = dp->pt;
    if (pt.x < m_rcBound.left || pt.x > m_rcBound.right || pt.y < m_rcBound.top || pt.y > m_rcBound.bottom) return 0;
    // Guards the division below. Written this way round, the test also turns away a scale that is
    // not a number.
    if (!(dp->dScale > 0.0)) return 0;
    // The reach in design units shrinks as the scale grows, so it stays even on screen. A
    // sensitivity of 5 gives 10 units at scale 50 and 2.5 at scale 200.
    const double tol = g_nCaptureSensitivity * 100.0 / dp->dScale;
    CTPoint out;
    return g_HitPolylinePoint(m_Stitch.m_listStitch, tol, CPoint(pt.x, pt.y), out) ? 1 : 0;
}

// The hit tests below answer 0 for no hit and leave their output arguments untouched.
int CNrvPrimitive::HitTestPoint(DRAW_PARA*) { return 0; }
int CNrvPrimitive::HitTestPolyline(CList<CTPoint, CTPoint>&) { return 0; }
int CNrvPrimitive::HitTestRect(int, float*, float*, const RECT&) { return 0; }
int CNrvPrimitive::ContainsPoint(DRAW_PARA*) { return 0; }
int CNrvPrimitive::ContainsPointForMagic(DRAW_PARA*) { return 0; }
int CNrvPrimitive::HitTestCurve(DRAW_PARA*) { return 0; }
int CNrvPrimitive::HitTestOutlineAt(DRAW_PARA*, CTPoint&) { return 0; }
int CNrvPrimitive::DivideShape(CList<CTPoint, CTPoint>&, CObList&) { return 0; }

// ---- Transforms -------------------------------------------------------------------------------

void CNrvPrimitive::DrawTransformPreview(DRAW_PARA*, int, int, CTPoint, const RECT&, CTPoint, CTPoint) {}
void CNrvPrimitive::DrawHandleScalePreview(DRAW_PARA*, int, const RECT&, int, int, int) {}
void CNrvPrimitive::DrawPlacementPreview(DRAW_PARA*, int, int, int, int, CPoint, CPoint, const RECT&) {}
void CNrvPrimitive::DrawMirrorPreview(DRAW_PARA*, CTPoint, CTPoint) {}
// These defaults change nothing, neither the bounds nor the start and end points nor the stitches.
void CNrvPrimitive::Move(int, int) {}
void CNrvPrimitive::RotateAboutPoint(CTPoint, double) {}
void CNrvPrimitive::ScaleByHandle(const RECT&, int, int, int, int, int) {}
void CNrvPrimitive::SkewByHandle(const RECT&, int, CTPoint, CTPoint, int) {}
void CNrvPrimitive::MirrorAboutCentre(const RECT&, int, int) {}
void CNrvPrimitive::MirrorAboutLine(CPoint, CPoint, int) {}
void CNrvPrimitive::ReverseDirection() {}

// ---- Node editing -----------------------------------------------------------------------------

int CNrvPrimitive::RedrawNodes(DRAW_PARA* dp) { return DrawNodes(dp); }
void CNrvPrimitive::DragNode(DRAW_PARA*, CTPoint, CTPoint, int) {}
// RedrawNodes is just a call to this method, so its result is the one returned here.
int CNrvPrimitive::DrawNodes(DRAW_PARA*) { return 0; }
int CNrvPrimitive::BreakApart(DRAW_PARA*, int) { return 0; }
void CNrvPrimitive::CommitNodeEdit(DRAW_PARA*, CTPoint, CTPoint, int) {}
int CNrvPrimitive::InsertNode(DRAW_PARA*, int) { return 0; }
int CNrvPrimitive::DeleteLeavesTooFewNodes() { return 0; }
int CNrvPrimitive::DeleteSelectedNodes(DRAW_PARA*, int) { return 0; }
int CNrvPrimitive::ChangeNodeSmoothness(DRAW_PARA*, int) { return 0; }
int CNrvPrimitive::HitTestOutline(DRAW_PARA*) { return 0; }
void CNrvPrimitive::SelectNodesInRect(DRAW_PARA*, const RECT&) {}
int CNrvPrimitive::HitTestHandles(DRAW_PARA*, CTPoint, int, int) { return 0; }
int CNrvPrimitive::HasNodeInRect(DRAW_PARA*, const RECT&, int&) { return 0; }
int CNrvPrimitive::HitTestNodes(DRAW_PARA*, CTPoint, int&) { return 0; }
int CNrvPrimitive::HitTestPath(DRAW_PARA*, CTPoint) { return 0; }
// No nodes are kept at this level, so the questions about selected nodes are answered with 0.
int CNrvPrimitive::HasSelectedNode() { return 0; }
int CNrvPrimitive::MakeNodesSymmetric() { return 0; }
int CNrvPrimitive::RoundCorners() { return 0; }
int CNrvPrimitive::ReservedQuery1() { return 0; }
int CNrvPrimitive::ReservedQuery2() { return 0; }
int CNrvPrimitive::CloseOutline() { return 0; }
int CNrvPrimitive::SwapStartEnd() { return 0; }
int CNrvPrimitive::CanRoundCorners() { return 0; }
int CNrvPrimitive::ReservedQuery3() { return 0; }
int CNrvPrimitive::ReservedQuery4() { return 0; }
int CNrvPrimitive::IsOutlineOpen() { return 0; }
int CNrvPrimitive::HasSelectedSmoothNode() { return 0; }
int CNrvPrimitive::HasSelectedCornerNode() { return 0; }
int CNrvPrimitive::HasSelectedAsymmetricNode() { return 0; }
int CNrvPrimitive::CanEditSelectedNode() { return 0; }
int CNrvPrimitive::CanSwapStartEnd() { return 0; }

// ---- Geometry preparation and stitches --------------------------------------------------------

void CNrvPrimitive::RebuildCurveControls() {}
void CNrvPrimitive::MoveStartEndWithNodes(int, int) {}
int CNrvPrimitive::NearestOutlinePoint(DRAW_PARA*) { return 0; }
void CNrvPrimitive::GenerateStitches() {}
void CNrvPrimitive::GenerateStitchesForCommand() {}

// ---- Drawing ----------------------------------------------------------------------------------

void CNrvPrimitive::Draw(DRAW_PARA*) {}
// The stitch layers and DrawStitchesToDC hand over to the stitch list's painters (primitive_walks.cpp).
void CNrvPrimitive::DrawToDC(CDC*, const RECT&) {}
void CNrvPrimitive::DrawHatched(DRAW_PARA*) {}
void CNrvPrimitive::DrawSelected(DRAW_PARA*) {}
void CNrvPrimitive::WriteDxf(DL_Dxf*, DL_WriterA*) {}

// ---- Outline-only transforms ------------------------------------------------------------------

void CNrvPrimitive::DrawMovePreview(DRAW_PARA*, CTPoint, CTPoint) {}
void CNrvPrimitive::MoveOutline(int, int) {}
void CNrvPrimitive::DrawRotatePreview(DRAW_PARA*, CTPoint, CTPoint, CTPoint) {}
void CNrvPrimitive::RotateOutline(CTPoint, double) {}
void CNrvPrimitive::DrawScalePreview(DRAW_PARA*, const RECT&, CTPoint, CTPoint) {}
void CNrvPrimitive::ScaleOutlineByHandle(const RECT&, CTPoint, CTPoint) {}
void CNrvPrimitive::DrawSlantPreview(DRAW_PARA*, const RECT&, CTPoint, CTPoint) {}
void CNrvPrimitive::SlantOutlineByDrag(const RECT&, CTPoint, CTPoint) {}
// The result points into this object. It is not for the caller to delete, it lasts as long as the
// object does, and writing through it moves the start point.
CTPoint* CNrvPrimitive::OffsetRotateOutline(int, int, CTPoint, double, int) { return &m_ptStart; }
void CNrvPrimitive::DrawOffsetRotatePreview(DRAW_PARA*, int, int, CTPoint, double, int) {}
void CNrvPrimitive::SlantOutline(double, double) {}
void CNrvPrimitive::ScaleByDelta(const RECT&, int, int) {}

// ---- Second node set --------------------------------------------------------------------------

void CNrvPrimitive::DragNode2(DRAW_PARA*, CTPoint, CTPoint, int) {}
void CNrvPrimitive::DrawNodes2(DRAW_PARA*) {}
void CNrvPrimitive::BreakApart2(DRAW_PARA*, int) {}
void CNrvPrimitive::CommitNodeEdit2(DRAW_PARA*, CTPoint, CTPoint, int) {}
// The editing calls for the second node set return 0 here, meaning nothing was changed.
int CNrvPrimitive::InsertNode2(DRAW_PARA*, int) { return 0; }
int CNrvPrimitive::DeleteSelectedNodes2(DRAW_PARA*, int) { return 0; }
int CNrvPrimitive::ChangeNodeSmoothness2(DRAW_PARA*, int) { return 0; }
void CNrvPrimitive::ReservedQuery5() {}
int CNrvPrimitive::HitTestHandles2(DRAW_PARA*, CTPoint, int, int) { return 0; }
int CNrvPrimitive::ReservedQuery6() { return 0; }
int CNrvPrimitive::HitTestNodes2(DRAW_PARA*, CTPoint, int&) { return 0; }
int CNrvPrimitive::HitTestPath2(DRAW_PARA*, CTPoint) { return 0; }
int CNrvPrimitive::HasSelectedNode2() { return 0; }

// ---- Stitch access ----------------------------------------------------------------------------

POSITION CNrvPrimitive::FindStitchIndex(int n) const
{
    // Indexes count from 0, so with 10 stitches 0 to 9 are valid and anything else gives null.
    // FindIndex walks the list, so code that visits many stitches should step by POSITION instead.
    if (n < 0 || n >= GetStitchCount()) return nullptr;
    return m_Stitch.m_listStitch.FindIndex(n);
}

POSITION CNrvPrimitive::InsertStitchAfter(POSITION pos, int x, int y, WORD embed, BYTE stitchType, BYTE selected,
                                          BYTE funcCode, BYTE attrCode, BYTE kind, BYTE needle, BYTE first, BYTE last)
{
    CStitchPos s(x, y);
    s.nEmbedObject = embed;
    s.nStitchType = stitchType;
    s.bSelected = selected;
    s.nFuncCode = funcCode;
    s.nAttrCode = attrCode;
    s.nStitchKind = kind;
    s.nNeedle = needle;
    s.bFirst = first;
    s.bLast = last;
    // A null pos appends at the end rather than inserting at the front. The new position is
    // returned, so a caller can pass it back in to insert a run of stitches in order.
    return pos ? m_Stitch.m_listStitch.InsertAfter(pos, s) : m_Stitch.m_listStitch.AddTail(s);
}

void CNrvPrimitive::PrependStitches(const CList<CStitchPos, CStitchPos>& list)
{
    // Adding the list to itself needs a copy: the walk towards the head would keep meeting the
    // stitches just added there and not end. The copy is a different list, so the second call goes
    // straight to the loop.
    if (&list == &m_Stitch.m_listStitch) {
        const CStitchPosList copy = list;
        PrependStitches(copy);
        return;
    }
    // Walking from the tail keeps the order. Putting A B before C first gives B C and then A B C.
    for (POSITION p = list.GetTailPosition(); p;) m_Stitch.m_listStitch.AddHead(list.GetPrev(p));
}

void CNrvPrimitive::AppendStitches(const CList<CStitchPos, CStitchPos>& list)
{
    // As in PrependStitches, the copy keeps the loop from chasing the stitches it adds to its own
    // end.
    if (&list == &m_Stitch.m_listStitch) {
        const CStitchPosList copy = list;
        AppendStitches(copy);
        return;
    }
    for (POSITION p = list.GetHeadPosition(); p;) m_Stitch.m_listStitch.AddTail(list.GetNext(p));
}

RECT& CNrvPrimitive::GetStitchBounds(RECT& rc) const
{
    // An empty list gives an all-zero rectangle and g_GetPointListRect is not called.
    rc = m_Stitch.m_listStitch.IsEmpty() ? CRect() : g_GetPointListRect(m_Stitch.m_listStitch);
    return rc;
}

// ---- Stitch code queries and conversion -------------------------------------------------------

int CNrvPrimitive::GetColorIndexAtStitch(POSITION pos) const
{
    // Walks back from pos, which is included, to the nearest colour change, function code 8, whose
    // needle is the colour index. With a change to 3 at stitch 4, stitches 4 and later give 3, and
    // stitches 0 to 3 give the object's own colour. A null pos also gives the object's colour.
    for (POSITION p = pos; p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetPrev(p);
        if (s.nFuncCode == 8) return s.nNeedle;
    }
    return m_nColorIndex;
}

// Lists the needle of each colour change in sewing order, repeats included. The object's starting
// colour is not in the list. The call also refreshes m_bHasColorChanges, so it is more than a
// plain getter.
void CNrvPrimitive::GetColorChangeList(CList<int, int>& out)
{
    out.RemoveAll();
    m_bHasColorChanges = 0;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        if (s.nFuncCode == 8) out.AddTail(s.nNeedle);
    }
    if (!out.IsEmpty()) m_bHasColorChanges = 1;
}

// Gathers the attribute codes from lo to hi, both included, in order of first appearance and
// without repeats. The list is not cleared first, so several ranges can be collected into one
// list.
void CNrvPrimitive::CollectCodes(CList<int, int>& out, int lo, int hi) const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const int c = m_Stitch.m_listStitch.GetNext(p).nAttrCode;
        if (c >= lo && c <= hi && !out.Find(c)) out.AddTail(c);
    }
}

void CNrvPrimitive::ReplaceAttributeCode(int a, int b, int reverse)
{
    // With a = 5 and b = 7 the call turns 5 into 7, and with reverse set it turns 7 into 5.
    const int from = reverse ? b : a;
    const int to = reverse ? a : b;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        // Code 0 is left alone even if it is the code asked for.
        if (s.nAttrCode != 0 && s.nAttrCode == from) s.nAttrCode = (BYTE)to;
    }
}

void CNrvPrimitive::RemapAttributeCodes(const int* a, const int* b, int reverse)
{
    auto pass = [this](const int* from, const int* to) {
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
            // Stitches with code 0 keep it whatever the tables hold. Both tables must have
            // SEQUIN_DEVICE_COUNT entries.
            if (s.nAttrCode == 0) continue;
            for (int k = 0; k < SEQUIN_DEVICE_COUNT; ++k)
                if (s.nAttrCode == from[k]) s.nAttrCode = (BYTE)(to[k] & 0xFF);
        }
    };
    pass(a, b);
    if (reverse) pass(b, a);
}

// ---- Stitch selection -------------------------------------------------------------------------

RECT& CNrvPrimitive::SelectStitchesInRect(RECT& out, const RECT& rc)
{
    out = m_Stitch.SelectInRect(rc);
    return out;
}

RECT& CNrvPrimitive::ClearStitchSelection(RECT& out)
{
    out = m_Stitch.ClearSelection();
    return out;
}

// A colour change inserted this way keeps the object's own thread.
void CNrvPrimitive::InsertCodeBetweenStitches(int code) { m_Stitch.InsertCodeBetween(code, m_nColorIndex); }

// The stitch list's drag painter is not there yet: nothing is drawn.

int CNrvPrimitive::AreAllStitchesSelected() const
{
    // An object without stitches counts as fully selected, since no unselected stitch is found;
    // HasSelectedStitches answers 0 for the same object.
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;)
        if (!m_Stitch.m_listStitch.GetNext(p).bSelected) return 0;
    return 1;
}

int CNrvPrimitive::HasSelectedStitches() const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;)
        if (m_Stitch.m_listStitch.GetNext(p).bSelected) return 1;
    return 0;
}

int CNrvPrimitive::HasSelectedMarker() const
{
    // The flag spares the walk through the stitches for objects that have nothing embedded.
    if (!m_bHasEmbedded) return 0;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        if (s.bSelected && s.nEmbedObject) return 1;
    }
    return 0;
}

int CNrvPrimitive::HasSelectedCodedStitch() const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        // Attribute codes count from 30 upwards; a selected stitch with code 29 is passed over.
        if (s.bSelected && s.nAttrCode >= 30) return 1;
    }
    return 0;
}

// ---- Handles, start and end points, node marks ------------------------------------------------

void CNrvPrimitive::ScalePointsByHandle(const CList<CTPoint, CTPoint>& src, CList<CTPoint, CTPoint>& out, int handle,
                                        const RECT& rcOld, int dx, int dy, int centred)
{
    // An unknown handle returns with nothing added to out, which ScaleStartEndByHandle relies on.
    // Results are appended, so out should come in empty, and it must not be the same list as src
    // or the loop would not end.
    if (handle < 1 || handle > 8) return;
    // A centred drag moves both edges. For handle 4 on 0 to 100 with dx = 10, the doubled drag
    // gives 0 to 120 and the shift of -10 makes it -10 to 110, so the centre stays at 50.
    const int e = centred ? 2 * dx : dx;
    const int f = centred ? 2 * dy : dy;
    // The opposite edge moves back by the drag, so the centre stays.
    const int shiftX = centred && handle != 2 && handle != 6 ? -dx : 0;
    const int shiftY = centred && handle != 4 && handle != 8 ? -dy : 0;
    for (POSITION p = src.GetHeadPosition(); p;) {
        CTPoint q = ScaleByHandlePoint(src.GetNext(p), handle, rcOld, e, f);
        // An axis without size was not scaled, so the shift that makes up for the scaling must be
        // left out as well.
        if (rcOld.right != rcOld.left) q.x += shiftX;
        if (rcOld.bottom != rcOld.top) q.y += shiftY;
        out.AddTail(q);
    }
}

// Puts both points through the same list scaling as outline points, so they stay in step with the
// outline. An invalid handle yields no points, and the start and end then stay as they were.
void CNrvPrimitive::ScaleStartEndByHandle(int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    CList<CTPoint, CTPoint> src, out;
    src.AddTail(m_ptStart);
    src.AddTail(m_ptEnd);
    ScalePointsByHandle(src, out, handle, rcOld, dx, dy, centred);
    if (out.GetCount() == 2) SetStartEndPoints(out.GetHead(), out.GetTail());
}

// Replaces the nodes by control points fitted to the curve: the curve is flattened to a polyline,
// and the fit works from that polyline.
void CNrvPrimitive::MakeArcControlPoints(CList<CTPoint, CTPoint>& pts, int closed)
{
    // Counted before the closing point is added. A closed shape of three nodes therefore returns
    // early, but with four points, the last repeating the first.
    const INT_PTR given = pts.GetCount();
    if (closed && given > 0) pts.AddTail(CTPoint(pts.GetHead()));
    // Three nodes or fewer have nothing to refit.
    if (given <= 3) return;
    CList<CTPoint, CTPoint> flat, fit;
    g_TBCurveToLine(pts, flat, closed);
    g_IdCurveCtrlPointOfArc(flat, fit, closed);
    pts.RemoveAll();
    for (POSITION p = fit.GetHeadPosition(); p;) pts.AddTail(fit.GetNext(p));
}

// Marks the end point that lies under pt. The start is tested first and wins where the two
// overlap.
int CNrvPrimitive::HitTestStartEnd(DRAW_PARA* dp, CTPoint pt)
{
    if (InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit)) {
        m_ptStart.bSelect = 1;
        return 1;
    }
    m_ptStart.bSelect = 0;
    if (InPickSquare(dp, m_ptEnd, pt, g_nPickupShapeExit)) {
        m_ptEnd.bSelect = 1;
        return 1;
    }
    m_ptEnd.bSelect = 0;
    return 0;
}

void CNrvPrimitive::ClearStartEndMarks()
{
    // Only the value 1 is a mark here; any other value in bSelect is kept.
    if (m_ptStart.bSelect == 1) m_ptStart.bSelect = 0;
    if (m_ptEnd.bSelect == 1) m_ptEnd.bSelect = 0;
}

// Looks only at nodes that are already marked and changes nothing. The positions in nodes must
// belong to pts, because they are used on it directly.
int CNrvPrimitive::HitTestMarkedNodes(DRAW_PARA* dp, CTPoint pt, CList<POSITION, POSITION>& nodes,
                                      CList<CTPoint, CTPoint>& pts)
{
    for (POSITION p = nodes.GetHeadPosition(); p;) {
        const CTPoint& n = pts.GetAt(nodes.GetNext(p));
        if (n.bSelect == 1 && InPickSquare(dp, n, pt, g_nPickupShapePoint)) return 1;
    }
    return 0;
}

void CNrvPrimitive::DrawTangent(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, POSITION pos, int closed, int selected)
{
    if (!dp->pDC) return;
    const CTPoint c = pts.GetAt(pos);
    // GetPrev and GetNext move the position passed to them, so copies are stepped and pos itself
    // stays on the point being drawn. At the ends of the list they become null.
    POSITION prev = pos, next = pos;
    pts.GetPrev(prev);
    pts.GetNext(next);
    // In a closed outline the neighbours wrap around: the next of the last point is the first one.
    if (closed) {
        if (!prev) prev = pts.GetTailPosition();
        if (!next) next = pts.GetHeadPosition();
    }
    // A control point is joined to the neighbour that is a real node. In the order node, control,
    // control, node the first control uses the point before it. The second finds a control before
    // it and so uses the point after.
    POSITION anchorPos = (prev && pts.GetAt(prev).nType != TPOINT_CONTROL) ? prev : next;
    // Leaves when there is no neighbour, or when a closed list has one point and wraps round to
    // itself.
    if (!anchorPos || anchorPos == pos) return;
    const CTPoint a = pts.GetAt(anchorPos);
    CDcSelection sel(dp->pDC);
    // In XOR mode drawing the same tangent a second time removes it, so callers use this one
    // method both to show and to hide.
    sel.Rop(R2_XORPEN);
    g_DrawOutlineLine(dp, a, c, selected);
    // The y difference is turned round because y grows downwards here. Taking off half a turn
    // reverses the direction from node to control point.
    g_DrawDirectionArrow(dp, c, g_GetAngle(c.x - a.x, a.y - c.y) - kPi, selected);
}

// A click on a marked point returns 1 at once and leaves all marks as they are. Any other click
// moves the marking: old marks are cleared and points under pt are marked. The result is 1 if
// there is a marked point under pt afterwards.
int CNrvPrimitive::HitTestControlPoints(DRAW_PARA* dp, CTPoint pt, CList<POSITION, POSITION>& nodes,
                                        CList<CTPoint, CTPoint>& pts, int closed)
{
    if (HitTestMarkedNodes(dp, pt, nodes, pts)) return 1;
    int marked = 0;
    for (POSITION p = nodes.GetHeadPosition(); p;) {
        const POSITION pos = nodes.GetNext(p);
        CTPoint& n = pts.GetAt(pos);
        if (n.bSelect == 1) {
            // No marked point lies under pt by now, or the first test would have returned. The XOR
            // drawing takes its visible tangent off the screen.
            n.bSelect = 0;
            DrawTangent(dp, pts, pos, closed, 0);
        } else if (InPickSquare(dp, n, pt, g_nPickupShapePoint)) {
            n.bSelect = 1;
            DrawTangent(dp, pts, pos, closed, 0);
            marked = 1;
        }
    }
    return marked;
}

// Works like HitTestControlPoints for nodes but only adds marks: nodes marked earlier stay marked
// and keep their markers.
int CNrvPrimitive::HitTestNodeHandles(DRAW_PARA* dp, CTPoint pt, CList<POSITION, POSITION>& nodes,
                                      CList<CTPoint, CTPoint>& pts)
{
    if (HitTestMarkedNodes(dp, pt, nodes, pts)) return 1;
    int marked = 0;
    for (POSITION p = nodes.GetHeadPosition(); p;) {
        CTPoint& n = pts.GetAt(nodes.GetNext(p));
        if (n.bSelect == 1 || !InPickSquare(dp, n, pt, g_nPickupShapePoint)) continue;
        n.bSelect = 1;
        marked = 1;
        // The mark is set even without a device context; only the drawing is left out.
        if (!dp->pDC) continue;
        // The unmarked XOR marker off, the marked one on.
        CDcSelection sel(dp->pDC);
        sel.Rop(R2_XORPEN);
        DrawNodeMarker(dp, n, 0);
        DrawNodeMarker(dp, n, 1);
    }
    return marked;
}

// Takes the marks off again as well as redrawing. It undoes what HitTestNodeHandles drew, so the
// marked marker must be on screen when it is called, or XOR would draw it instead of removing it.
void CNrvPrimitive::DrawNodeMarks(DRAW_PARA* dp, CList<POSITION, POSITION>& nodes, CList<CTPoint, CTPoint>& pts)
{
    for (POSITION p = nodes.GetHeadPosition(); p;) {
        CTPoint& n = pts.GetAt(nodes.GetNext(p));
        if (n.bSelect != 1) continue;
        n.bSelect = 0;
        if (!dp->pDC) continue;
        CDcSelection sel(dp->pDC);
        sel.Rop(R2_XORPEN);
        // XORs the marked marker away and puts the unmarked one back.
        DrawNodeMarker(dp, n, 1);
        DrawNodeMarker(dp, n, 0);
    }
}

// The counterpart for control points: clears each mark and removes its tangent by drawing it once
// more. Closed and the unselected state must match the call that drew it, or traces stay on
// screen.
void CNrvPrimitive::DrawNodeTangents(DRAW_PARA* dp, CList<POSITION, POSITION>& nodes, CList<CTPoint, CTPoint>& pts,
                                     int closed)
{
    for (POSITION p = nodes.GetHeadPosition(); p;) {
        const POSITION pos = nodes.GetNext(p);
        CTPoint& n = pts.GetAt(pos);
        if (n.bSelect != 1) continue;
        n.bSelect = 0;
        DrawTangent(dp, pts, pos, closed, 0);
    }
}

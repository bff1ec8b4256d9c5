/*
 * Builds, copies, stores and stitches a fill area made of owned outlines, a direction line and
 * start and end points. A generation starts in BeginGeneration, which saves the current stitches
 * and empties the list; the list is then filled from the sequin tour or by CreateComplexStitch,
 * and the saved stitches come back if nothing was produced. Lines are held by pointer and deleted
 * with the object, so copies make new lines and no line may belong to two objects.
 */
#include "primitives/complex.h"

#include <cmath>

#include "dravik/runstitch.h"
#include "model/nrvstyle.h"
#include "ostrel/outlines.h"
#include "plorwin/complexfill.h"
#include "quorith/quorith.h"
#include "records/node_editing.h"
#include "records/unit_conversions.h"

// The schema number here is separate from the VERSION that Serialize writes into the record and
// checks itself.
IMPLEMENT_SERIAL(CNrvPComplex, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

COMPLEX_STITCH_LIBRARY g_ComplexStitchLibrary = {g_CreateComplexStitch, g_GetCreateImageOfComplexline,
                                                 g_TraceSequinTour, g_CreateSequinRunStitch, g_GetPathOfStipple,
                                                 g_GetPathOfZigzag};

namespace {

// The first (from the head) or last (from the tail) on-curve node of a line; false when none.
bool FirstAnchor(CList<CTPoint, CTPoint>& pts, bool fromTail, CTPoint& out)
{
    POSITION p = fromTail ? pts.GetTailPosition() : pts.GetHeadPosition();
    while (p) {
        // GetPrev and GetNext move p on before the node type is tested, so the continue below
        // cannot stay on the same node.
        const CTPoint& q = fromTail ? pts.GetPrev(p) : pts.GetNext(p);
        // A control shapes a cubic and need not lie on the outline, so it cannot serve as a start
        // or end point.
        if (q.nType == TPOINT_CONTROL) continue;
        out = q;
        return true;
    }
    return false;
}

}  // namespace

// ---- Construction -----------------------------------------------------------------------------

CNrvPComplex::CNrvPComplex(CNrvStyle* owner, CObList& lines, int initialise)
    : CNrvPrimitive(owner, COMPLEX_OBJECT_TYPE, PRIM_KIND_EMBROIDERY)
{
    CComplexlineList typed;
    // The cast is unchecked, so lines must hold nothing but CComplexline objects.
    for (POSITION p = lines.GetHeadPosition(); p;) typed.AddTail(static_cast<CComplexline*>(lines.GetNext(p)));
    g_ChooseOuterLine(typed);
    m_listLine.AddTail(&typed);
    // The direction line below is placed from m_rcBound, so the bounds have to come first.
    RecalcBounds();
    if (initialise) {
        SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
        // d is a margin around the shape. With d = 10 and bounds of left 100, right 300 and bottom
        // 200, the line runs from (90,210) to (310,210): level, and wider than the shape by d on
        // both sides.
        const int d = (int)g_FloatToInt(g_LengthToCoord(1.0));
        m_ptDirStart = CTPoint(m_rcBound.left - d, m_rcBound.bottom + d);
        m_ptDirEnd = CTPoint(m_rcBound.right + d, m_rcBound.bottom + d);
        if (!m_listLine.IsEmpty()) {
            CList<CTPoint, CTPoint>& first = m_listLine.GetHead()->m_listPoint;
            CTPoint q;
            // If the line has no anchor, FirstAnchor answers false and the start and end points
            // keep the values they had.
            if (FirstAnchor(first, false, q)) m_ptStart = CTPoint(q.x, q.y, 0, q.bSelect);
            if (FirstAnchor(first, true, q)) m_ptEnd = CTPoint(q.x, q.y, 0, q.bSelect);
        }
    }
    if (owner) {
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetFillType(owner->m_DefFillType);
        SetEffect(owner->m_DefEffect);
    }
}

// The archive and Clone start from this state: visible, unlocked, unnumbered and linked to
// nothing.
CNrvPComplex::CNrvPComplex()
{
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = m_bEmbedded = m_nHostNumber = m_nHostStitchIndex = 0;
    m_nNumber = m_nPrevNumber = m_nNextNumber = 0;
    m_pInLink = m_pOutLink = nullptr;
    m_bTopLevel = 1;
}

CNrvPComplex::~CNrvPComplex() { g_DeleteLines(m_listLine); }

CNrvPComplex& CNrvPComplex::operator=(const CNrvPComplex& other)
{
    // Assigning an object to itself would delete the lines before they could be copied.
    if (&other == this) return *this;
    // CopyAttributes takes a non-const pointer, hence the cast.
    CopyAttributes(const_cast<CNrvPComplex*>(&other));
    g_DeleteLines(m_listLine);
    g_CopyLines(other.m_listLine, m_listLine);
    m_ptDirStart = other.m_ptDirStart;
    m_ptDirEnd = other.m_ptDirEnd;
    return *this;
}

CNrvPrimitive* CNrvPComplex::Clone(CNrvPrimitive** ppTarget)
{
    if (!ppTarget) return nullptr;
    if (!*ppTarget) *ppTarget = new CNrvPComplex;
    if (CNrvPComplex* target = DYNAMIC_DOWNCAST(CNrvPComplex, *ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPComplex::CloneWithStitches(CNrvPrimitive** ppTarget)
{
    if (!ppTarget) return nullptr;
    Clone(ppTarget);
    // Clone copies no stitches, so they follow as a second step.
    if (*ppTarget) (*ppTarget)->CopyStitches(this);
    return *ppTarget;
}

void CNrvPComplex::CopyComplexLines(CObList& out)
{
    out.RemoveAll();
    for (POSITION p = m_listLine.GetHeadPosition(); p;) out.AddTail(g_CopyLine(*m_listLine.GetNext(p)));
}

void CNrvPComplex::CopyAnchorLines(CObList& out)
{
    out.RemoveAll();
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CComplexline* src = m_listLine.GetNext(p);
        CComplexline* line = g_CopyLine(*src);
        // The copied line brings its other fields along; only its points are exchanged for the
        // anchors.
        line->m_listPoint.RemoveAll();
        g_CopyAnchorPoints(src->m_listPoint, line->m_listPoint);
        out.AddTail(line);
    }
}

void CNrvPComplex::GetDirectionLine(CTPoint& start, CTPoint& end) const
{
    start = m_ptDirStart;
    end = m_ptDirEnd;
}

void CNrvPComplex::SetDirectionLine(CTPoint start, CTPoint end)
{
    m_ptDirStart = start;
    m_ptDirEnd = end;
}

// ---- Record -----------------------------------------------------------------------------------

void CNrvPComplex::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        // The loading branch reads in exactly this order. A field added or moved on one side only
        // would shift everything read after it.
        ar << (int)VERSION;
        ar.WriteCount((ULONGLONG)m_listLine.GetCount());
        for (POSITION p = m_listLine.GetHeadPosition(); p;) ar.WriteObject(m_listLine.GetNext(p));
        m_ptDirStart.Serialize(ar);
        m_ptDirEnd.Serialize(ar);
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
        const ULONGLONG count = ar.ReadCount();
        // MFC writes at least a two-byte tag for an object, so a count of 500 lines needs 1000
        // bytes or more.
        AfxCheckCount<char>(ar, count * 2);
        for (ULONGLONG i = 0; i < count; ++i) {
            // Only a line of its own may enter the list: the object deletes what it holds.
            CComplexline* line = static_cast<CComplexline*>(ar.ReadObject(RUNTIME_CLASS(CComplexline)));
            // ReadObject returns the same pointer again for a repeated reference in the archive.
            // Without the Find test such a line would stand in the list twice and be deleted
            // twice.
            if (!line || m_listLine.Find(line)) AfxThrowArchiveException(CArchiveException::badClass);
            m_listLine.AddTail(line);
        }
        m_ptDirStart.Serialize(ar);
        m_ptDirEnd.Serialize(ar);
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
        // Both flags are cleared on a load, whatever they held before.
        m_bStartFixed = m_bEndFixed = 0;
    }
    // Runs after storing as well as loading, so the stitches take the object's colour whatever
    // their own record held.
    m_Stitch.SetColorIndex(m_nColorIndex);
}

// ---- Bounds -----------------------------------------------------------------------------------

void CNrvPComplex::RecalcBounds() { m_rcBound = g_RecalcLineBounds(m_listLine); }

// ---- Stitches ---------------------------------------------------------------------------------

bool CNrvPComplex::BeginGeneration(CNrvStitch& old)
{
    // Each return of false comes before any change, so a refused object keeps its stitches and
    // effect. After true the caller must either fill m_Stitch or copy old back into it.
    const int type = m_FillType.m_nStitchType;
    if (type == FILL_LINE || type == FILL_CONTOUR) return false;
    // Without an outline there is nothing to fill, and the stitches stay.
    if (m_listLine.IsEmpty()) return false;
    m_Effect.m_nReseed = 0;
    // Has to come before the reset: the callers restore from old, and GenerateStitches also takes
    // embed markers and function codes from it.
    old.CopyFrom(m_Stitch);
    m_Stitch.Reset();
    return true;
}

void CNrvPComplex::PrependPlainFirstStitch()
{
    CStitchPosList& list = m_Stitch.m_listStitch;
    if (list.IsEmpty()) return;
    const CStitchPos& first = list.GetHead();
    // Both limits belong to the range. A first stitch with code 31 at (10,20) gets a copy at
    // (10,20) with code 0 in front of it; one with code 0 or 56 is left as it is.
    if (first.nAttrCode < 30 || first.nAttrCode > 55) return;
    CStitchPos plain = first;
    plain.nAttrCode = 0;
    list.AddHead(plain);
}

// Only the sequin fill drops sequins: new stitches of any other type leave the object without the
// flag, so its links switch no sequin device on for it.
void CNrvPComplex::ClearSequinsOfOtherTypes()
{
    if (m_FillType.m_nStitchType != FILL_SEQUIN) m_Effect.m_bHasSequins = 0;
}

void CNrvPComplex::GenerateStitches()
{
    CNrvStitch old;
    if (!BeginGeneration(old)) return;
    if (m_FillType.m_nStitchType == FILL_SEQUIN) {
        const CStitchFillSequin& fs = m_FillType.m_FillSequin;
        CList<CTPoint, CTPoint> tour;
        MakeSequinTour(tour);
        // An empty tour adds no stitch, and the test for an empty list further down then puts the
        // old ones back.
        if (!tour.IsEmpty()) {
            // A copy, so that the settings of this run do not stay behind in the object's own
            // outline type.
            CStitchOutlineType outline = m_OutlineType;
            outline.m_nStitchType = 31;
            outline.m_SequinRun.m_nSequinStyle = fs.m_nSequinStyle;
            outline.m_SequinRun.m_nSequinType = fs.m_nSequinType;
            outline.m_SequinRun.m_nOuterDistance = fs.m_nOuterDistance;
            // A sequin on every tour point.
            outline.m_SequinRun.m_bKeepVertex = 1;
            // The two ends are replaced by points worked out from their end segments and the
            // distance e; a spacing of 40 gives e = 200. The limit keeps the ends independent:
            // with three points, before is the untouched middle one, while with two it would be
            // the head that was just moved.
            if (tour.GetCount() > 2) {
                const double e = (fs.m_nSequinSpacing / 2) * 10;
                POSITION p = tour.GetHeadPosition();
                CTPoint first = tour.GetNext(p);
                CTPoint second = tour.GetAt(p);
                CTPoint out;
                g_GetLineExtendPoint(second, first, out, e);
                tour.SetAt(tour.GetHeadPosition(), out);
                p = tour.GetTailPosition();
                CTPoint last = tour.GetPrev(p);
                CTPoint before = tour.GetAt(p);
                g_GetLineExtendPoint(before, last, out, e);
                tour.SetAt(tour.GetTailPosition(), out);
            }
            // The return value is not used; whether the run worked is judged by the stitch list
            // afterwards.
            g_ComplexStitchLibrary.CreateSequinRunStitch(tour, tour.GetHead(), tour.GetTail(), outline, 31, m_Effect, m_SequinInfo,
                                    m_Stitch.m_listStitch, 0);
            PrependPlainFirstStitch();
            m_Effect.m_bHasSequins = 1;
        }
    } else {
        const int result = g_ComplexStitchLibrary.CreateComplexStitch(
            m_listLine, m_ptDirStart, m_ptDirEnd, m_listDefinedSplit, m_ptStart, m_ptEnd, m_FillType, m_Effect,
            m_ConnectType, m_Stitch.m_listStitch);
        if (result == 0) {
            // A rejected generation keeps what the object had.
            m_Stitch.Reset();
            m_Stitch.CopyFrom(old);
            return;
        }
    }
    // A call can report success and still leave no stitch. The object then keeps its former
    // stitches instead of ending up with none.
    if (m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.Reset();
        m_Stitch.CopyFrom(old);
        return;
    }
    // Only newly made stitches get this far, as both restoring paths have returned. Restored
    // stitches therefore keep the sequin flag that goes with them.
    ClearSequinsOfOtherTypes();
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
    // Needs the former list, which is why old is kept alive until the end of the method. The
    // function codes below are taken from it too, but only when the style asks to keep them.
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

void CNrvPComplex::GenerateStitchesForCommand()
{
    // Differs from GenerateStitches in two ways: the sequins are set straight on the tour points
    // without the run library, and neither embed markers nor function codes are carried over from
    // old.
    CNrvStitch old;
    if (!BeginGeneration(old)) return;
    if (m_FillType.m_nStitchType == FILL_SEQUIN) {
        CList<CTPoint, CTPoint> tour;
        MakeSequinTour(tour);
        // Each point goes in front, so the list runs through the tour backwards.
        for (POSITION p = tour.GetHeadPosition(); p;) {
            const CTPoint& q = tour.GetNext(p);
            CStitchPos s(q.x, q.y);
            s.nAttrCode = m_FillType.m_FillSequin.m_nSequinType;
            s.nStitchKind = 1;
            m_Stitch.m_listStitch.AddHead(s);
        }
        m_Effect.m_bHasSequins = 1;
        // Has to follow the loop, because the head changes with each added point. A tour A, B, C
        // with sequin code 31 gives C, B, A, and then a plain C in front.
        PrependPlainFirstStitch();
    } else {
        const int result = g_ComplexStitchLibrary.CreateComplexStitch(
            m_listLine, m_ptDirStart, m_ptDirEnd, m_listDefinedSplit, m_ptStart, m_ptEnd, m_FillType, m_Effect,
            m_ConnectType, m_Stitch.m_listStitch);
        if (result == 0) {
            m_Stitch.Reset();
            m_Stitch.CopyFrom(old);
            return;
        }
    }
    if (m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.Reset();
        m_Stitch.CopyFrom(old);
    } else {
        ClearSequinsOfOtherTypes();
    }
    // Also reached when an empty result has put the old stitches back, so those take the current
    // colour and selection too. A rejected fill has returned before this.
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
}

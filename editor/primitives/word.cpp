/*
 * Keeps one character's strokes and parameters together and acts on them as a unit. Setters,
 * drawing, stitching and hit tests loop over m_listParts, and most setters then note the new value
 * in the character's own record. OrderParts needs the stitch start and end set beforehand and
 * rearranges the list, whose order the stitching loops follow. The character owns its strokes, so
 * loading and destruction delete them, while copying clones them.
 */
#include "primitives/word.h"

#include "model/nrvstyle.h"
#include "ostrel/outlines.h"
#include "primitives/oppoiste.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"
#include "records/path_geometry.h"

IMPLEMENT_SERIAL(CNrvPWord, CObject, VERSIONABLE_SCHEMA | 0)

CNrvPWord::CNrvPWord(CNrvStyle* owner, int charCode, int buildMode)
    : m_nCharCode(charCode), m_nBuildMode(buildMode), m_pOwner(owner)
{
    // No strokes exist yet and m_bEmpty is still 0, so this only stores the index.
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
}

CNrvPWord::CNrvPWord() = default;

CNrvPWord::~CNrvPWord()
{
    DeleteParts();
}

// Each stroke leaves the list before it is deleted, and the list ends empty, ready for Serialize
// to fill it again.
void CNrvPWord::DeleteParts()
{
    while (!m_listParts.IsEmpty()) delete m_listParts.RemoveHead();
}

// ---- Copy and storage ---------------------------------------------------------------------------

CNrvPWord* CNrvPWord::CloneInto(CNrvPWord** ppTarget)
{
    if (!*ppTarget) *ppTarget = new CNrvPWord();
    (*ppTarget)->CopyFrom(*this);
    return *ppTarget;
}

void CNrvPWord::CopyFrom(const CNrvPWord& src)
{
    m_nCharCode = src.m_nCharCode;
    m_nBuildMode = src.m_nBuildMode;
    m_nNodeEditState = src.m_nNodeEditState;
    m_nAdvance = src.m_nAdvance;
    m_rcBounds = src.m_rcBounds;
    // This takes effect at once: when the source is empty, SetSelected and SetColorIndex below
    // return without doing anything.
    m_bEmpty = src.m_bEmpty;
    m_ptMetricStart = src.m_ptMetricStart;
    m_ptMetricEnd = src.m_ptMetricEnd;
    m_ptPlaceStart = src.m_ptPlaceStart;
    m_ptPlaceEnd = src.m_ptPlaceEnd;
    m_ptOffsetStart = src.m_ptOffsetStart;
    m_ptOffsetEnd = src.m_ptOffsetEnd;
    m_ptCentreHandle = src.m_ptCentreHandle;
    m_ptTopRightHandle = src.m_ptTopRightHandle;
    m_ptBottomRightHandle = src.m_ptBottomRightHandle;
    m_ptTopLeftHandle = src.m_ptTopLeftHandle;
    m_dRefHeight = src.m_dRefHeight;
    m_dRefWidth = src.m_dRefWidth;
    m_dAspect = src.m_dAspect;
    m_bSlanted = src.m_bSlanted;
    m_dSlantAngle = src.m_dSlantAngle;
    m_pOwner = src.m_pOwner;
    // This call and the next run before the clones are appended, so they reach only strokes the
    // target already held.
    SetSelected(src.m_bSelected);
    SetColorIndex(src.m_nColorIndex);
    m_bVisible = src.m_bVisible;
    m_fill = src.m_fill;
    m_effect = src.m_effect;
    m_letterPara = src.m_letterPara;
    for (POSITION p = src.m_listParts.GetHeadPosition(); p;) {
        CNrvPrimitive* copy = nullptr;
        src.m_listParts.GetNext(p)->CloneWithStitches(&copy);
        // A stroke that yields no copy is left out; the others belong to this character from here
        // on.
        if (copy) m_listParts.AddTail(copy);
    }
}

namespace {

// Reads one object list; objects that are not design objects make the record a damaged one.
// On any failure the objects read so far are deleted before the exception goes on.
void ReadObjectList(CArchive& ar, CNrvPrimitiveList& out)
{
    CObList read;
    try {
        read.Serialize(ar);
        for (POSITION p = read.GetHeadPosition(); p;) {
            CObject* obj = read.GetNext(p);
            // All objects are checked before the first one moves to out, so a failure leaves out
            // unchanged and the static_cast below needs no check of its own. Null entries pass
            // here and are dropped in the second loop.
            if (obj && !dynamic_cast<CNrvPrimitive*>(obj)) AfxThrowArchiveException(CArchiveException::badClass);
        }
    } catch (...) {
        while (!read.IsEmpty()) delete read.RemoveHead();
        throw;
    }
    while (!read.IsEmpty()) {
        CObject* obj = read.RemoveHead();
        if (obj) out.AddTail(static_cast<CNrvPrimitive*>(obj));
    }
}

void WriteRect(CArchive& ar, const RECT& rc)
{
    // The order left, top, right, bottom must match ReadRect, and the casts fix the stored type as
    // int whatever type the RECT fields have.
    ar << (int)rc.left << (int)rc.top << (int)rc.right << (int)rc.bottom;
}

void ReadRect(CArchive& ar, RECT& rc)
{
    int l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
}

}  // namespace

void CNrvPWord::Serialize(CArchive& ar)
{
    // The order written here is the record format. The loading code below must read the same
    // sequence, with the version number deciding which leading fields are present. The outline
    // record and the stitch start and end are not written.
    if (ar.IsStoring()) {
        ar << (int)VERSION;
        ar << m_dRefHeight << m_dRefWidth << m_dAspect;
        ar << m_bSlanted << m_dSlantAngle;
        m_listParts.Serialize(ar);
        m_fill.Serialize(ar);
        m_effect.Serialize(ar);
        m_letterPara.Serialize(ar);
        for (CTPoint* p : {&m_ptMetricStart, &m_ptMetricEnd, &m_ptPlaceStart, &m_ptPlaceEnd, &m_ptOffsetStart,
                           &m_ptOffsetEnd, &m_ptCentreHandle, &m_ptTopRightHandle, &m_ptBottomRightHandle,
                           &m_ptTopLeftHandle})
            p->Serialize(ar);
        ar << m_nCharCode << m_nBuildMode << m_nAdvance;
        WriteRect(ar, m_rcBounds);
        ar << m_bEmpty << m_bSelected << m_nColorIndex << m_bVisible;
        return;
    }

    int version = 0;
    ar >> version;
    // A version this build does not know would leave the rest of the design out of step.
    if (version < 0 || version > VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
    // The old strokes go only once the version is accepted, so a refused version leaves them in
    // place.
    DeleteParts();
    if (version == 0) {
        // The oldest characters kept complex fills beside their columns; only the columns stay.
        CNrvPrimitiveList discarded;
        // The unwanted list must still be read in full, because the columns follow it in the
        // archive.
        ReadObjectList(ar, discarded);
        while (!discarded.IsEmpty()) delete discarded.RemoveHead();
        ReadObjectList(ar, m_listParts);
    } else {
        // Version 1 goes straight to the strokes, version 2 puts the reference size before them,
        // and version 3 adds the slant after that size.
        if (version >= 2) ar >> m_dRefHeight >> m_dRefWidth >> m_dAspect;
        if (version == 3) ar >> m_bSlanted >> m_dSlantAngle;
        ReadObjectList(ar, m_listParts);
    }
    // The || operators run these reads in record order and stop at the first one that reports
    // failure.
    if (!m_fill.Serialize(ar) || !m_effect.Serialize(ar) || !m_letterPara.Serialize(ar))
        AfxThrowArchiveException(CArchiveException::badSchema);
    for (CTPoint* p : {&m_ptMetricStart, &m_ptMetricEnd, &m_ptPlaceStart, &m_ptPlaceEnd, &m_ptOffsetStart,
                       &m_ptOffsetEnd, &m_ptCentreHandle, &m_ptTopRightHandle, &m_ptBottomRightHandle,
                       &m_ptTopLeftHandle})
        p->Serialize(ar);
    ar >> m_nCharCode >> m_nBuildMode >> m_nAdvance;
    ReadRect(ar, m_rcBounds);
    ar >> m_bEmpty >> m_bSelected >> m_nColorIndex >> m_bVisible;
    // The editing state is not stored, so a loaded character starts outside node editing.
    m_nNodeEditState = 0;
    if (version <= 1) {
        // Older records knew no reference size: the stored rectangle is the glyph as built.
        m_dRefHeight = (double)m_rcBounds.bottom - m_rcBounds.top;
        // A rectangle 600 wide and 1000 high gives height 1000, aspect 0.6 and width 600. A height
        // of zero gives aspect and width 0 instead of a division by zero.
        m_dAspect = m_dRefHeight != 0.0 ? ((double)m_rcBounds.right - m_rcBounds.left) / m_dRefHeight : 0.0;
        m_dRefWidth = m_dAspect * m_dRefHeight;
        // Only strokes derived from CNrvColumnBase offer this refit; the cast passes over the
        // others.
        if (m_nBuildMode == WORD_BUILD_COLUMNS) {
            for (POSITION p = m_listParts.GetHeadPosition(); p;)
                if (auto* column = dynamic_cast<CNrvColumnBase*>(m_listParts.GetNext(p)))
                    column->FitDirectionLinesToRails();
        }
    }
}

// ---- Parameters ---------------------------------------------------------------------------------

void CNrvPWord::SetColorIndex(int n)
{
    // An empty character keeps its own old value too, not just its strokes. The setters below
    // follow the same pattern.
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetColorIndex(n);
    m_nColorIndex = n;
}

void CNrvPWord::SetSelected(int b)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetSelected(b);
    m_bSelected = b;
}

void CNrvPWord::SetVisible(int b)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetVisible(b);
    m_bVisible = b;
}

void CNrvPWord::SetOwner(CNrvStyle* owner)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetOwner(owner);
}

void CNrvPWord::SetEffect(const CStitchEffect& effect)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetEffect(CStitchEffect(effect));
    m_effect = effect;
}

void CNrvPWord::SetEffectSelected(const CStitchEffect& effect, const CStitchEffectData& flags)
{
    // The flags go to the strokes only, while the character's own record takes the whole effect.
    // The other setters that take flags or an item index do likewise.
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetEffectSelected(effect, flags);
    m_effect = effect;
}

void CNrvPWord::SetEffectItem(int index, const CStitchEffect& effect)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetEffectItem(index, effect);
    m_effect = effect;
}

void CNrvPWord::SetFillType(const CStitchFillType& fill)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetFillType(fill);
    m_fill = fill;
}

void CNrvPWord::SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& flags)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetFillTypeSelected(fill, flags);
    m_fill = fill;
}

void CNrvPWord::SetFillKind(int fillKind, const CStitchFillType& fill)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetFillKind(fillKind, fill);
    m_fill = fill;
}

void CNrvPWord::SetOutlineType(const CStitchOutlineType& outline)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SetOutlineType(outline);
    m_outline = outline;
}

void CNrvPWord::SetOutlineTypeSelected(const CStitchOutlineType& outline, const CStitchOutlineData& flags)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        m_listParts.GetNext(p)->SetOutlineTypeSelected(outline, flags);
    m_outline = outline;
}

// ---- Stitches, drawing, hit tests ---------------------------------------------------------------

int CNrvPWord::GenerateStitches()
{
    // An answer of 1 means the strokes were asked to generate; their own results are not looked
    // at.
    if (m_bEmpty || m_listParts.IsEmpty()) return 0;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->GenerateStitches();
    return 1;
}

int CNrvPWord::GenerateStitchesForCommand()
{
    if (m_bEmpty || m_listParts.IsEmpty()) return 0;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->GenerateStitchesForCommand();
    return 1;
}

void CNrvPWord::Draw(DRAW_PARA* dp)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->Draw(dp);
}

void CNrvPWord::DrawSelected(DRAW_PARA* dp)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->DrawSelected(dp);
}

int CNrvPWord::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    // Strokes are asked in list order and the search ends at the first hit, so where strokes
    // overlap the earlier one answers.
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        if (int r = m_listParts.GetNext(p)->HitTestPolyline(lasso)) return r;
    return 0;
}

int CNrvPWord::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        if (int r = m_listParts.GetNext(p)->HitTestRect(n, xs, ys, rcLasso)) return r;
    return 0;
}

int CNrvPWord::HitTestOutline(DRAW_PARA* dp)
{
    if (m_bEmpty) return 0;
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        if (int r = m_listParts.GetNext(p)->HitTestOutline(dp)) return r;
    return 0;
}

void CNrvPWord::FlattenPart(CNrvPrimitive* part, CList<CTPoint, CTPoint>& out)
{
    CList<CTPoint, CTPoint> ctrl;
    int closed = 0;
    part->GetControlPoints(ctrl, closed);
    // Emptied before the check below, so a stroke without control points gives an empty polyline,
    // which OrderParts tests for.
    out.RemoveAll();
    if (ctrl.IsEmpty()) return;
    g_TBCurveToLine(ctrl, out, closed);
    // Repeating the first point makes distance searches count the closing edge: points A, B, C, D
    // become A, B, C, D, A. The explicit copy keeps the value apart from the list while the list
    // grows.
    if (closed && !out.IsEmpty()) out.AddTail(CTPoint(out.GetHead()));
}

void CNrvPWord::OrderParts()
{
    // A character whose strokes could not be built has nothing to order.
    if (m_listParts.IsEmpty()) return;
    double bestStart = 999999999999999.9, bestEnd = 999999999999999.9;
    POSITION posStart = nullptr, posEnd = nullptr;
    CTPoint startPt, endPt;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        // GetNext moves p on, so this stroke's position is saved first; the reordering below needs
        // it for GetAt and RemoveAt.
        POSITION cur = p;
        CNrvPrimitive* part = m_listParts.GetNext(p);
        CList<CTPoint, CTPoint> flat;
        FlattenPart(part, flat);
        // A stroke without a polyline cannot be chosen as first or last, but it stays in the list.
        if (flat.IsEmpty()) continue;
        CTPoint ns, ne;
        const double ds = g_GetPointToPolylineOfDis(flat, m_ptStitchStart, ns);
        const double de = g_GetPointToPolylineOfDis(flat, m_ptStitchEnd, ne);
        // Ties go to the later stroke.
        if (ds <= bestStart) {
            bestStart = ds;
            posStart = cur;
            startPt = ns;
        }
        if (de <= bestEnd) {
            bestEnd = de;
            posEnd = cur;
            endPt = ne;
        }
    }
    // When no stroke could be measured, the list keeps its order and no ends are set.
    if (!posStart || !posEnd) return;
    const int count = (int)m_listParts.GetCount();
    // A lone stroke takes both ends and has no neighbour to join.
    if (count == 1) {
        m_listParts.GetHead()->SetStartPoint(startPt);
        m_listParts.GetHead()->SetEndPoint(endPt);
        return;
    }
    // One stroke is nearest to both ends but cannot be first and last among several. It goes last,
    // and the head of the remaining list goes first: A, B, C with B nearest to both becomes A, C,
    // B.
    if (posStart == posEnd) {
        CNrvPrimitive* nearest = m_listParts.GetAt(posStart);
        m_listParts.RemoveAt(posStart);
        CNrvPrimitive* first = m_listParts.RemoveHead();
        // The point found lies on the other stroke: the first one starts at its own nearest point.
        CList<CTPoint, CTPoint> flat;
        FlattenPart(first, flat);
        if (!flat.IsEmpty()) g_GetPointToPolylineOfDis(flat, m_ptStitchStart, startPt);
        first->SetStartPoint(startPt);
        nearest->SetEndPoint(endPt);
        m_listParts.AddHead(first);
        m_listParts.AddTail(nearest);
    } else {
        // Both strokes are fetched before either is removed, because removing an element makes its
        // position unusable. With C nearest the start and A nearest the end, A, B, C becomes C, B,
        // A; the strokes in between keep their relative order.
        CNrvPrimitive* first = m_listParts.GetAt(posStart);
        CNrvPrimitive* last = m_listParts.GetAt(posEnd);
        first->SetStartPoint(startPt);
        last->SetEndPoint(endPt);
        m_listParts.RemoveAt(posStart);
        m_listParts.RemoveAt(posEnd);
        m_listParts.AddHead(first);
        m_listParts.AddTail(last);
    }
    // Each stroke ends where it comes closest to the next one, which starts there.
    POSITION p = m_listParts.GetHeadPosition();
    // At least two strokes are in the list here, since the empty and single cases have returned.
    CNrvPrimitive* a = m_listParts.GetNext(p);
    while (p) {
        CNrvPrimitive* b = m_listParts.GetNext(p);
        CList<CTPoint, CTPoint> fa, fb;
        FlattenPart(a, fa);
        FlattenPart(b, fb);
        // If either stroke has no polyline, the pair is left unjoined and the loop goes on to the
        // next pair.
        if (!fa.IsEmpty() && !fb.IsEmpty()) {
            CTPoint pa, pb;
            g_GetTwoPolylineOfMinDis(fa, fb, pa, pb);
            // Only a's end and b's start are set, so the first stroke's start and the last
            // stroke's end chosen above are not set again. Three strokes are joined first to
            // second, then second to third.
            a->SetEndPoint(pa);
            b->SetStartPoint(pb);
        }
        a = b;
    }
}

void CNrvPWord::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    CTypedPtrList<CObList, CComplexline*> lines, outer;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        CObList partLines;
        // Each stroke appends its outlines to a fresh list, whose objects this method then owns.
        m_listParts.GetNext(p)->GetOutlinePolylines(partLines, distance, roundJoins);
        for (POSITION q = partLines.GetHeadPosition(); q;) {
            CObject* obj = partLines.GetNext(q);
            // Outlines move on to lines; an object of another class is deleted here, as nothing
            // else would free it.
            if (auto* line = dynamic_cast<CComplexline*>(obj))
                lines.AddTail(line);
            else
                delete obj;
        }
    }
    // The strokes' lines serve only as input to the union and are freed at the end of the method,
    // so out must receive lines from outer alone.
    g_GetOutlineOflistPoint(lines, outer, 1);
    // Pieces under 5 square millimetres are crumbs of the union, not outline.
    g_RemoveSmallOutlines(outer, 5);
    // Ownership of the merged lines passes to the caller along with out; outer only held the
    // pointers.
    for (POSITION p = outer.GetHeadPosition(); p;) out.AddTail(outer.GetNext(p));
    while (!lines.IsEmpty()) delete lines.RemoveHead();
}

/*
 * Holds a stitched band as two rails plus direction lines, and builds, copies, transforms, draws,
 * stores and stitches it. The three lists are the source and m_Stitch is the product: CallLibrary
 * passes the lists to CallColumnLibrary, and the generating methods keep or put back the previous
 * stitches by its result. Whole-object transforms change the lists here, then leave the rest to
 * the runbody helpers or, for a skew, move the ends here and regenerate on request. Rail 1's head
 * faces rail 2's head and tail faces tail; outlines, end lines and the default start and end
 * points rely on that order.
 */
#include "primitives/oppoiste.h"

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/fill_type_selected.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/clipper_outlines.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "tessaro/fillstitch.h"
#include "records/draw_para.h"

// The class schema stays at 0. Record formats are told apart by the integers that SerializeColumn
// writes and checks inside the record itself.
IMPLEMENT_SERIAL(CNrvPOppoiste, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

OPPOISTE_STITCH_LIBRARY g_OppoisteStitchLibrary = {g_CreateOppoisteStitch, g_GetTwoEdgePoint};

namespace {

// True for a point the curve passes through. Cubic control points between two nodes fail the test,
// so node counts and node pairs can be built without them.
bool IsAnchor(const CTPoint& p) { return p.nType == TPOINT_CORNER || p.nType == TPOINT_SMOOTH; }

// Empties the target before reading the source, so the two must be different lists: a list copied
// onto itself would end up empty.
void CopyList(CList<CTPoint, CTPoint>& to, const CList<CTPoint, CTPoint>& from)
{
    to.RemoveAll();
    for (POSITION p = from.GetHeadPosition(); p;) to.AddTail(from.GetNext(p));
}

}  // namespace

// ---- Column base: construction ----------------------------------------------------------------

CNrvColumnBase::CNrvColumnBase(CNrvStyle* owner, int typeCode, int overhang)
    : CNrvPrimitive(owner, typeCode, PRIM_KIND_EMBROIDERY), m_nOverhang(overhang)
{
}

// For an object that is filled afterwards, by Serialize or by an assignment as in Clone. No owner,
// type code or kind reaches the base class here, so the state fields are given plain starting
// values by hand.
CNrvColumnBase::CNrvColumnBase(int overhang) : m_nOverhang(overhang)
{
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = m_bEmbedded = m_nHostNumber = m_nHostStitchIndex = 0;
    m_nNumber = m_nPrevNumber = m_nNextNumber = 0;
    m_pInLink = m_pOutLink = nullptr;
    m_bTopLevel = 1;
}

CNrvColumnBase::~CNrvColumnBase()
{
    m_listRail1.RemoveAll();
    m_listRail2.RemoveAll();
    m_listDirLines.RemoveAll();
    m_listScaleSegments.RemoveAll();
}

void CNrvColumnBase::CopyColumn(const CNrvColumnBase& src)
{
    // Needed for more than speed: CopyList clears its target first, so copying an object onto
    // itself would wipe both rails and the lines.
    if (&src == this) return;
    CopyAttributes(const_cast<CNrvColumnBase*>(&src));
    CopyList(m_listRail1, src.m_listRail1);
    CopyList(m_listRail2, src.m_listRail2);
    CopyList(m_listDirLines, src.m_listDirLines);
    // Segments match direction lines by index. The lines were just replaced, so segments left from
    // the old ones would be applied to the wrong lines.
    m_listScaleSegments.RemoveAll();
}

int CNrvColumnBase::IsHeld() const { return g_IsObjectHeld(*this); }

void CNrvColumnBase::Regenerate() { runbody::Regenerate(*this); }

void CNrvColumnBase::SetDirectionLines(const CList<CTPoint, CTPoint>& lines) { CopyList(m_listDirLines, lines); }

void CNrvColumnBase::SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask)
{
    g_SetFillTypeSelected(m_FillType, fill, mask, true);
}

// ---- Column base: outline queries -------------------------------------------------------------

void CNrvColumnBase::AppendOutlineRecord(CObList& out)
{
    // One open record per rail, rail 1 first. The records are allocated here and a CObList does
    // not delete its elements, so whoever holds the list must free them.
    for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2}) {
        auto* split = new CDefinedSplit;
        CopyList(split->m_listPoint, *rail);
        split->m_bClosed = 0;
        out.AddTail(split);
    }
}

// Adding rail 2 point by point at the head both reverses it and puts it in front. With rail 1 = A
// B and rail 2 = C D, the list grows from A B to C A B to D C A B, a loop that runs along one rail
// and back along the other.
void CNrvColumnBase::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    out.RemoveAll();
    for (POSITION p = m_listRail1.GetHeadPosition(); p;) out.AddTail(m_listRail1.GetNext(p));
    for (POSITION p = m_listRail2.GetHeadPosition(); p;) out.AddHead(m_listRail2.GetNext(p));
    closed = 1;
}

// Walks the band in the other order from GetControlPoints: rail 1 = A B and rail 2 = C D give A B
// D C, and closeIt adds A again. Reading rail 2 from its tail keeps the loop from crossing itself
// between the rails.
void CNrvColumnBase::GetBandOutline(CList<CTPoint, CTPoint>& out, int closeIt)
{
    CList<CTPoint, CTPoint> a, b;
    g_TBCurveToLine(m_listRail1, a, 0);
    g_TBCurveToLine(m_listRail2, b, 0);
    out.RemoveAll();
    out.AddTail(&a);
    for (POSITION p = b.GetTailPosition(); p;) out.AddTail(b.GetPrev(p));
    if (closeIt && !out.IsEmpty()) out.AddTail(CTPoint(out.GetHead()));
}

void CNrvColumnBase::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    CList<CTPoint, CTPoint> band;
    GetBandOutline(band, 0);
    // Fewer than three points enclose no area, so there is nothing to offset and the caller's list
    // stays as it was.
    if (band.GetCount() < 3) return;
    CComplexlineList lines;
    g_OffsetToComplexLines(band, (double)distance, lines, roundJoins);
    for (POSITION p = lines.GetHeadPosition(); p;) out.AddTail(lines.GetNext(p));
}

void CNrvColumnBase::GetOffsetPolylines(CObList& out, int distance, int roundJoins)
{
    GetOutlinePolylines(out, distance, roundJoins);
}

void CNrvColumnBase::RebuildCurveControls()
{
    // Each rail is rebuilt in a copy and then written back whole. Direction lines and the start
    // and end points are left alone.
    for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2}) {
        CList<CTPoint, CTPoint> copy;
        copy.AddTail(rail);
        MakeArcControlPoints(copy, 0);
        CopyList(*rail, copy);
    }
}

// The start point belongs to rail 1's head and the end point to rail 2's tail. Each follows the
// drag when that node is selected, unless its fixed flag pins it; a drag of inner nodes moves
// neither.
void CNrvColumnBase::MoveStartEndWithNodes(int dx, int dy)
{
    if (!m_listRail1.IsEmpty() && m_listRail1.GetHead().bSelect == 1 && !m_bStartFixed) {
        m_ptStart.x += dx;
        m_ptStart.y += dy;
    }
    if (!m_listRail2.IsEmpty() && m_listRail2.GetTail().bSelect == 1 && !m_bEndFixed) {
        m_ptEnd.x += dx;
        m_ptEnd.y += dy;
    }
}

// ---- Column base: bounds ----------------------------------------------------------------------

void CNrvColumnBase::RecalcBounds()
{
    // Measures the flattened curves, because cubic control points can lie well outside the curve
    // they shape. With both rails empty the rectangle starts at the origin, and it still goes
    // through the minimum-size step like any other.
    CList<CTPoint, CTPoint> a, b;
    g_TBCurveToLine(m_listRail1, a, 0);
    g_TBCurveToLine(m_listRail2, b, 0);
    a.AddTail(&b);
    CRect rc = a.IsEmpty() ? CRect(0, 0, 0, 0) : g_GetListBoundRect(a);
    g_WidenToMinimumSize(rc);
    m_rcBound = rc;
}

RECT& CNrvColumnBase::GetFullBounds(RECT& out)
{
    // The rails are added here by their raw points, control points included, so the result can be
    // larger than the bounds from RecalcBounds. Lines, stitches, ends and links count once the
    // object has been generated.
    RECT r;
    CRect rc(GetBounds(r));
    for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2})
        if (!rail->IsEmpty()) g_GrowRect(rc, g_GetListBoundRect(*rail));
    if (m_bGenerated) {
        if (!m_listDirLines.IsEmpty()) g_GrowRect(rc, g_GetListBoundRect(m_listDirLines));
        if (!m_Stitch.m_listStitch.IsEmpty()) g_GrowRect(rc, g_GetPointListRect(m_Stitch.m_listStitch));
        rc.NormalizeRect();
        // The start and end points go in as rectangles without extent. UnionRect ignores empty
        // rectangles, so it could not take the place of g_GrowRect here.
        g_GrowRect(rc, CRect(m_ptStart.x, m_ptStart.y, m_ptStart.x, m_ptStart.y));
        g_GrowRect(rc, CRect(m_ptEnd.x, m_ptEnd.y, m_ptEnd.x, m_ptEnd.y));
        g_UniteLinkAndEmbedBounds(this, rc);
    }
    // rc already holds its own copy of the bounds, so r can be reused as the buffer for the repeat
    // rectangle.
    if (m_pStyle && m_pStyle->m_bShowRepeat) rc.UnionRect(rc, CRect(GetRepeatBounds(r)));
    out = rc;
    return out;
}

// ---- Column base: shared slots ----------------------------------------------------------------

int CNrvColumnBase::HitTestPoint(DRAW_PARA* dp) { return g_HitTestPointByOutline(this, dp); }
int CNrvColumnBase::SwapStartEnd() { return g_SwapStartEnd(this); }
int CNrvColumnBase::CanSwapStartEnd() { return g_CanSwapStartEnd(this); }

// ---- Column base: whole-object transforms -----------------------------------------------------

// The rails and lines move here; the stitches, start and end points, links and bounds follow in
// the shared bodies, which are handed no further points.
void CNrvColumnBase::Move(int dx, int dy)
{
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines}) g_MoveOutline(*l, dx, dy);
    CList<CTPoint, CTPoint> none;
    runbody::Move(*this, none, dx, dy);
}

void CNrvColumnBase::RotateAboutPoint(CTPoint centre, double angle)
{
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines})
        g_RotateOutline(*l, centre, angle);
    CList<CTPoint, CTPoint> none;
    runbody::Rotate(*this, none, centre, angle);
}

namespace {

// The start and end points as a list, so that the outline transforms can take them.
struct EndPoints {
    CList<CTPoint, CTPoint> list;
    CTPoint& start;
    CTPoint& end;
    EndPoints(CTPoint& s, CTPoint& e) : start(s), end(e)
    {
        list.AddTail(s);
        list.AddTail(e);
    }
    // Writes the transformed copies back through the references to the caller's two points;
    // without this call the transform is lost. It expects the list to hold the start first and the
    // end last, as the constructor filled it.
    void Store()
    {
        start = list.GetHead();
        end = list.GetTail();
    }
};

}  // namespace

// The start and end points are skewed here through EndPoints, unlike in Move and the mirrors,
// which leave them to a runbody helper. No stitches are skewed: they catch up through Regenerate,
// so a caller passing 0 must see to that later.
void CNrvColumnBase::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    if (side < 1 || side > 4) return;
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines})
        g_SkewOutline(*l, rc, side, from, to);
    EndPoints ends(m_ptStart, m_ptEnd);
    g_SkewOutline(ends.list, rc, side, from, to);
    ends.Store();
    if (regenerate) Regenerate();
}

void CNrvColumnBase::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    // Tested before any list is touched, so an unknown kind cannot mirror the outline and leave
    // the rest of the object behind.
    if (kind != 1 && kind != 2) return;
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines})
        g_MirrorOutlineAboutCentre(*l, rc, kind);
    CList<CTPoint, CTPoint> none;
    runbody::MirrorAboutCentre(*this, none, rc, kind, regenerate);
}

void CNrvColumnBase::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines}) g_MirrorOutlineAboutLine(*l, a, b);
    CList<CTPoint, CTPoint> none;
    runbody::MirrorAboutLine(*this, none, a, b, regenerate);
}

// ---- Column base: drawing ---------------------------------------------------------------------

void CNrvColumnBase::DrawRailsWithPen(DRAW_PARA* dp)
{
    // Declared before sel on purpose: locals are destroyed in reverse order, so sel goes first
    // while the pen it may have selected still exists.
    CPen threadPen;
    CDcSelection sel(dp->pDC);
    g_SelectOutlinePen(sel, threadPen, *this, dp);
    g_DrawPath(dp, &m_listRail1, 0);
    g_DrawPath(dp, &m_listRail2, 0);
    // GetHead and GetTail need a non-empty list. DrawSelected does not check the rails beforehand,
    // so the check has to stand here.
    if (m_listRail1.IsEmpty() || m_listRail2.IsEmpty()) return;
    g_DrawLine(dp, m_listRail1.GetHead(), m_listRail2.GetHead());
    g_DrawLine(dp, m_listRail1.GetTail(), m_listRail2.GetTail());
}

void CNrvColumnBase::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    RECT r;
    CRect bounds(GetBounds(r));
    CRect area(dp->rcClip);
    if (!g_IsRectIntersect(&bounds, &area, 1) || !dp->bShowOutline) return;
    DrawRailsWithPen(dp);
}

// Shows the finished stitches when there are any, otherwise the bare outline: both rails and the
// two end lines.
void CNrvColumnBase::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    if (m_listRail1.IsEmpty() || m_listRail2.IsEmpty()) return;
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    // The fitting changes points in place, so it works on copies and the design coordinates stay
    // untouched.
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    // Leaves 5 units of the box free in each direction: a box 105 wide gives w = 100.
    const int w = rcBox.right - rcBox.left - 5, h = rcBox.bottom - rcBox.top - 5;
    // Both rails are fitted against the same m_rcBound. Fitting each to its own extent would
    // stretch them differently and lose the distance between them.
    g_FitCTPointsToBox(w, h, m_rcBound, a);
    g_FitCTPointsToBox(w, h, m_rcBound, b);
    g_DrawDevicePath(dc, &a, 0);
    g_DrawDevicePath(dc, &b, 0);
    dc->MoveTo(a.GetHead().x, a.GetHead().y);
    dc->LineTo(b.GetHead().x, b.GetHead().y);
    dc->MoveTo(a.GetTail().x, a.GetTail().y);
    dc->LineTo(b.GetTail().x, b.GetTail().y);
}

// ---- Opposite-side column ---------------------------------------------------------------------

CNrvPOppoiste::CNrvPOppoiste(CNrvStyle* owner, CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2,
                             int buildLines)
    : CNrvColumnBase(owner, OPPOISTE_OBJECT_TYPE, 200)
{
    // Must come first: the start and end points are read from rail1's head and rail2's tail
    // further down, which an empty list cannot give.
    if (rail1.IsEmpty() || rail2.IsEmpty()) AfxThrowInvalidArgException();
    CopyList(m_listRail1, rail1);
    CopyList(m_listRail2, rail2);
    if (owner) {
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetFillType(owner->m_DefFillType);
        SetEffect(owner->m_DefEffect);
    }
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
    // Start and end sit at opposite corners of the band: the beginning of rail 1 and the finish of
    // rail 2.
    SetStartEndPoints(rail1.GetHead(), rail2.GetTail());
    if (!buildLines) return;
    // One line through every clicked pair but the first and the last; pairs only as far as both
    // rails have nodes.
    std::vector<CTPoint> a, b;
    for (POSITION p = rail1.GetHeadPosition(); p;) {
        const CTPoint& q = rail1.GetNext(p);
        if (IsAnchor(q)) a.push_back(q);
    }
    for (POSITION p = rail2.GetHeadPosition(); p;) {
        const CTPoint& q = rail2.GetNext(p);
        if (IsAnchor(q)) b.push_back(q);
    }
    const size_t n = std::min(a.size(), b.size());
    // With 5 nodes on one rail and 4 on the other, n is 4 and j takes 1 and 2, giving two lines.
    // Writing j + 1 < n instead of j < n - 1 matters because size_t is unsigned: n = 0 would wrap
    // round to a huge limit.
    for (size_t j = 1; j + 1 < n; ++j) {
        // Copies, so that lengthening the line does not shift the rail nodes it was taken from.
        // Its two points are then stored one after the other, and that adjacency is what makes
        // them a pair.
        CTPoint p = a[j], q = b[j];
        g_ExtrendLine(p, q, 400.0, 400.0);
        m_listDirLines.AddTail(p);
        m_listDirLines.AddTail(q);
    }
}

CNrvPOppoiste::CNrvPOppoiste() : CNrvColumnBase(200) {}

CNrvPOppoiste::~CNrvPOppoiste() = default;

CNrvPOppoiste& CNrvPOppoiste::operator=(const CNrvPOppoiste& other)
{
    CopyColumn(other);
    return *this;
}

// Creates the target when *ppTarget is null; the caller then owns it. An existing target of
// another class is returned unchanged, because the cast fails and nothing is assigned.
CNrvPrimitive* CNrvPOppoiste::Clone(CNrvPrimitive** ppTarget)
{
    if (!*ppTarget) *ppTarget = new CNrvPOppoiste;
    if (auto* target = dynamic_cast<CNrvPOppoiste*>(*ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPOppoiste::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

void CNrvPOppoiste::Serialize(CArchive& ar)
{
    // Version 1 wrote the same fields as version 0.
    SerializeColumn(ar, 1);
}

// ---- Column base: record and stitches ---------------------------------------------------------

void CNrvColumnBase::SerializeColumn(CArchive& ar, int maxVersion)
{
    // The archive carries no field names, so both branches must handle the same fields in the same
    // order. A field added to one alone would shift all that follows, including the next objects
    // in the design.
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        // New records are written as version 0 whatever maxVersion says; that argument matters on
        // reading.
        ar << (int)0;
        m_listRail1.Serialize(ar);
        m_listRail2.Serialize(ar);
        m_listDirLines.Serialize(ar);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        ar << (int)0;
        m_ConnectType.m_LinkInside.Serialize(ar);
        m_ConnectType.m_LinkAfter.Serialize(ar);
        m_FillType.Serialize(ar);
        m_Effect.Serialize(ar);
        m_Stitch.Serialize(ar);
    } else {
        int version = 0;
        ar >> version;
        // An unknown version would leave the rest of the design out of step, so the file is refused.
        if (version < 0 || version > maxVersion) AfxThrowArchiveException(CArchiveException::badSchema);
        // CList::Serialize appends when loading, so each list is cleared first; otherwise points
        // already in the object would stay in front of the stored ones.
        m_listRail1.RemoveAll();
        m_listRail1.Serialize(ar);
        m_listRail2.RemoveAll();
        m_listRail2.Serialize(ar);
        m_listDirLines.RemoveAll();
        m_listDirLines.Serialize(ar);
        // The segments are not part of the record, and any left over would refer to the lines just
        // replaced.
        m_listScaleSegments.RemoveAll();
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        int linkVersion = 0;
        ar >> linkVersion;
        if (linkVersion == 0) {
            if (!m_ConnectType.m_LinkInside.Serialize(ar) || !m_ConnectType.m_LinkAfter.Serialize(ar))
                AfxThrowArchiveException(CArchiveException::badSchema);
        }
        if (!m_FillType.Serialize(ar) || !m_Effect.Serialize(ar))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_Stitch.Serialize(ar);
    }
    // The object's colour index wins over whatever the stitch record carried, so the two agree
    // after loading.
    m_Stitch.SetColorIndex(m_nColorIndex);
}

int CNrvPOppoiste::CallColumnLibrary()
{
    // The library gets the live lists by reference and appends to the stitch list, which therefore
    // has to be empty by now; CallLibrary resets it just before.
    return g_OppoisteStitchLibrary.CreateOppoisteStitch(m_listRail1, m_listRail2, m_listDirLines, m_listDefinedSplit,
                                                        m_ptStart, m_ptEnd, m_FillType, m_Effect,
                                                        m_Stitch.m_listStitch);
}

// The fill types listed return false before anything is changed, so the caller can leave at once
// with the present stitches intact. For the others, result is set and old holds the stitches from
// before the call.
bool CNrvColumnBase::CallLibrary(CNrvStitch& old, int& result)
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
    // The copy has to precede Reset, since it is what RestoreStitches falls back on.
    old.CopyFrom(m_Stitch);
    m_Stitch.Reset();
    m_Effect.m_nReseed = 0;
    result = CallColumnLibrary();
    return true;
}

void CNrvColumnBase::RestoreStitches(const CNrvStitch& old)
{
    // A failed call may have left part of its output behind.
    m_Stitch.Reset();
    m_Stitch.CopyFrom(old);
}

// Three outcomes: a fill type not handled here changes nothing; result 0 puts the old stitches
// back and stops; any other result goes on to colour, selection, embedded objects and function
// codes.
void CNrvColumnBase::GenerateStitches()
{
    CNrvStitch old;
    int result = 0;
    if (!CallLibrary(old, result)) return;
    if (result == 0) {
        RestoreStitches(old);
        return;
    }
    // A call can succeed and still produce nothing. The old stitches return in that case too, but
    // the steps below still run on them, so they take the current colour and selection.
    if (m_Stitch.m_listStitch.IsEmpty()) RestoreStitches(old);
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
    // This step and the next read the previous stitches, which is why old is kept until the end of
    // the method.
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

// Same flow as GenerateStitches, without the remapping of embedded objects and the transfer of
// function codes. A change to how results are handled belongs in both.
void CNrvColumnBase::GenerateStitchesForCommand()
{
    CNrvStitch old;
    int result = 0;
    if (!CallLibrary(old, result)) return;
    if (result == 0) {
        RestoreStitches(old);
        return;
    }
    if (m_Stitch.m_listStitch.IsEmpty()) RestoreStitches(old);
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
}

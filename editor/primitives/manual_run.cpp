/*
 * Keeps a run as a list of points and turns it into stitches in one of three ways, chosen by the
 * run kind. The points are the source: Generate empties m_Stitch and builds it anew from them, and
 * the record stores both. GenerateStitches wraps Generate to carry embed markers and function
 * codes over from the old stitches, while the command variant does not. Draw and DrawSelected
 * paint the points until the object is generated, and DrawToDC switches to the stitches from then
 * on. The bounds come from the stitches and widen to links, embedded objects and repeats when the
 * full area is asked for.
 */
#include "primitives/manual_run.h"

#include "globals/settings.h"
#include "dravik/runstitch.h"
#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/nrv_link.h"
#include "primitives/run_object.h"
#include "quorith/arrows.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/clipper_outlines.h"
#include "records/concave_hull.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

// An archive creates the object through the default constructor, and Serialize then fills it in.
IMPLEMENT_SERIAL(CNrvPManualRun, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

// ---- Construction -----------------------------------------------------------------------------

void CNrvPManualRun::SetNewObjectParameters()
{
    // Without a design there are no defaults to copy, and the members keep the values they have.
    if (!m_pStyle) return;
    SetConnectType(m_pStyle->m_DefConnectType);
    SetSequinTable(m_pStyle->m_DefSequinInfo);
    SetBeadTable(m_pStyle->m_DefBeadInfo);
    SetOutlineType(m_pStyle->m_DefOutlineType);
    SetEffect(m_pStyle->m_DefEffect);
}

CNrvPManualRun::CNrvPManualRun(CNrvStyle* owner, CList<CTPoint, CTPoint>& points, int runKind)
    : CNrvPrimitive(owner, MANUAL_RUN_OBJECT_TYPE, PRIM_KIND_EMBROIDERY)
{
    // A run needs at least one point. The points are copied, so the caller keeps its own list.
    if (points.IsEmpty()) AfxThrowInvalidArgException();
    for (POSITION p = points.GetHeadPosition(); p;) m_listPoints.AddTail(points.GetNext(p));
    m_nRunKind = runKind;
    SetNewObjectParameters();
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
    if (runKind == MANUAL_KIND_SEQUIN) SetEffectMarkFlag(1);
}

CNrvPManualRun::CNrvPManualRun()
{
    // This constructor serves the archive and Clone. It leaves the object without points, links or
    // numbers, to be filled in afterwards.
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = m_bEmbedded = m_nHostNumber = m_nHostStitchIndex = 0;
    m_nNumber = m_nPrevNumber = m_nNextNumber = 0;
    m_pInLink = m_pOutLink = nullptr;
    m_bTopLevel = 1;
}

CNrvPManualRun::~CNrvPManualRun()
{
    m_listPoints.RemoveAll();
}

CNrvPManualRun::CNrvPManualRun(CNrvStyle* owner, CList<CStitchPos, CStitchPos>& stitches, int colorIndex)
    : CNrvPrimitive(owner, MANUAL_RUN_OBJECT_TYPE, PRIM_KIND_EMBROIDERY)
{
    // The list must hold a stitch, because the first and last flags are set below on its head and
    // tail.
    if (stitches.IsEmpty()) AfxThrowInvalidArgException();
    CStitchPosList& out = m_Stitch.m_listStitch;
    out.RemoveAll();
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        // The stitches are taken over as they are and each also gives a point, so a later Generate
        // has something to build from. Nothing is generated here, so the spacing stays as given.
        out.AddTail(s);
        m_listPoints.AddTail(CTPoint(s.x, s.y));
    }
    out.GetHead().bFirst = 1;
    out.GetTail().bLast = 1;
    SetNewObjectParameters();
    m_nRunKind = MANUAL_KIND_RUN;
    SetColorIndex(colorIndex);
}

CNrvPManualRun* CNrvPManualRun::ConstructFromStitches(CNrvStyle* owner, CList<CStitchPos, CStitchPos>& stitches,
                                                      int colorIndex)
{
    return new CNrvPManualRun(owner, stitches, colorIndex);
}

void CNrvPManualRun::CopyFrom(const CNrvPManualRun* src)
{
    // Copying onto itself would empty the point list before reading it.
    if (src == this) return;
    CopyAttributes(const_cast<CNrvPManualRun*>(src));
    m_nRunKind = src->m_nRunKind;
    m_listPoints.RemoveAll();
    for (POSITION p = src->m_listPoints.GetHeadPosition(); p;) m_listPoints.AddTail(src->m_listPoints.GetNext(p));
}

CNrvPrimitive* CNrvPManualRun::Clone(CNrvPrimitive** ppTarget)
{
    // A target is created only when the caller passes none. A target of another class is returned
    // unchanged.
    if (!*ppTarget) *ppTarget = new CNrvPManualRun;
    if (auto* target = dynamic_cast<CNrvPManualRun*>(*ppTarget)) target->CopyFrom(this);
    return *ppTarget;
}

CNrvPrimitive* CNrvPManualRun::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

// ---- Record -----------------------------------------------------------------------------------

void CNrvPManualRun::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        // The order of the fields is the format: each change here needs the same change in the
        // reading branch and a new version number.
        ar << (int)VERSION << m_nRunKind;
        m_listPoints.Serialize(ar);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        ar << (int)LINK_VERSION;
        m_ConnectType.m_LinkInside.Serialize(ar);
        m_ConnectType.m_LinkAfter.Serialize(ar);
        m_OutlineType.Serialize(ar);
        m_Effect.Serialize(ar);
        m_Stitch.Serialize(ar);
    } else {
        int version = 0;
        ar >> version;
        // The rest of this record and the design after it could not be found again.
        if (version != VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> m_nRunKind;
        m_listPoints.RemoveAll();
        m_listPoints.Serialize(ar);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        int linkVersion = 0;
        ar >> linkVersion;
        if (linkVersion == LINK_VERSION) {
            // A nested record that reports failure stops the load, since what follows it could not
            // be read from the right place.
            if (!m_ConnectType.m_LinkInside.Serialize(ar) || !m_ConnectType.m_LinkAfter.Serialize(ar))
                AfxThrowArchiveException(CArchiveException::badSchema);
        }
        if (!m_OutlineType.Serialize(ar) || !m_Effect.Serialize(ar))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_Stitch.Serialize(ar);
    }
    // The stitches take the colour of the object, whatever colour they were stored with.
    m_Stitch.SetColorIndex(m_nColorIndex);
}

// ---- Stitches ---------------------------------------------------------------------------------

bool CNrvPManualRun::Generate()
{
    // The old stitches are gone from here on, even if false is returned, so a caller that needs
    // them must copy them first.
    m_Stitch.Reset();
    CStitchPosList& out = m_Stitch.m_listStitch;
    const int maxStitch = m_pStyle ? m_pStyle->m_nMachMaxStitch : 1210;
    const int maxJump = m_pStyle ? m_pStyle->m_nMachMaxJump : 700;
    // The machine limits are in hundredths: the fallback 1210 becomes a length of 12.1, which is
    // then converted to design units.
    const int L = (int)g_FloatToInt(g_LengthToCoord(maxStitch / 100.0));
    const int K = (int)g_FloatToInt(g_LengthToCoord(maxJump / 100.0));
    // No points, or a kind without stitches, leaves the list empty; nothing further is done.
    switch (m_nRunKind) {
    case MANUAL_KIND_RUN:
        if (!m_listPoints.IsEmpty()) g_MakeManualRunStitches(m_listPoints, L, K, out);
        break;
    case MANUAL_KIND_TRIPLE:
        if (!m_listPoints.IsEmpty()) g_MakeManualTripleStitches(m_listPoints, L, K, out);
        break;
    case MANUAL_KIND_SEQUIN:
        g_RunStitchLibrary.CreateSequinRunStitch(m_listPoints, m_ptStart, m_ptEnd, m_OutlineType, 32, m_Effect,
                                                 m_SequinInfo, out, 0);
        break;
    default:
        break;
    }
    if (out.IsEmpty()) return false;
    // The extra first stitch is added before the colour and selection are set, so that it gets
    // them too.
    runbody::PrependPlainFirstStitch(out, 30, 255);
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
    return true;
}

void CNrvPManualRun::GenerateStitches()
{
    // Generate empties the list, so the old stitches are copied first. The embed markers and
    // function codes are carried over from this copy.
    const CNrvStitch old(m_Stitch);
    if (!Generate()) return;
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

void CNrvPManualRun::GenerateStitchesForCommand()
{
    // The result is not looked at: a kind or point list that gives no stitches simply leaves the
    // list empty.
    Generate();
}

// ---- Outline records --------------------------------------------------------------------------

void CNrvPManualRun::AppendOutlineRecord(CObList& out)
{
    // The record is created on the heap and the list holds just a pointer, so whoever empties the
    // list must delete it.
    auto* split = new CDefinedSplit;
    split->m_bClosed = 0;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) split->m_listPoint.AddTail(m_listPoints.GetNext(p));
    out.AddTail(split);
}

void CNrvPManualRun::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    out.RemoveAll();
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) out.AddTail(m_listPoints.GetNext(p));
    closed = 0;
}

void CNrvPManualRun::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    CList<CTPoint, CTPoint> hull, offset;
    // The outline is drawn around the stitches, not the points, so it follows what was last
    // generated. An empty hull or offset adds nothing to out, and a line that is added belongs to
    // the caller.
    g_GetStitchOutlineHull(&m_Stitch.m_listStitch, hull);
    if (hull.IsEmpty()) return;
    g_OffsetPathClipper(hull, distance, offset, roundJoins);
    if (offset.IsEmpty()) return;
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    for (POSITION p = offset.GetHeadPosition(); p;) line->m_listPoint.AddTail(offset.GetNext(p));
    line->m_rcBound = g_GetListBoundRect(offset);
    out.AddTail(line);
}

// ---- Bounds -----------------------------------------------------------------------------------

void CNrvPManualRun::RecalcBounds()
{
    CRect rc = g_GetPointListRect(m_Stitch.m_listStitch);
    const int m = (int)g_FloatToInt(g_LengthToCoord(0.5));
    // A straight level or upright run has no height or width, and UnionRect ignores such an empty
    // rectangle, so GetFullBounds would lose it. Each thin side is widened by m / 2 both ways:
    // with m = 50 a height of 0 becomes 50 and a height of 30 becomes 80.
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

RECT& CNrvPManualRun::GetFullBounds(RECT& out)
{
    RECT r;
    CRect rc(0, 0, 0, 0);
    // UnionRect ignores the empty starting rectangle, so the origin is not drawn into the result.
    // The variable r is scratch space that each call below fills again.
    rc.UnionRect(rc, CRect(GetBounds(r)));
    if (m_bGenerated) {
        if (m_pInLink) rc.UnionRect(rc, CRect(m_pInLink->GetStitchBounds(r)));
        if (m_pOutLink) rc.UnionRect(rc, CRect(m_pOutLink->GetStitchBounds(r)));
        if (m_bHasEmbedded && m_pStyle) {
            for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
                const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
                // Zero means that no object is embedded at this stitch. A number the design no
                // longer knows is passed over as well.
                if (!s.nEmbedObject) continue;
                CNrvPrimitive* o = m_pStyle->FindObject(s.nEmbedObject);
                if (!o) continue;
                if (o->IsGenerated()) {
                    if (o->GetInLink()) rc.UnionRect(rc, CRect(o->GetInLink()->GetStitchBounds(r)));
                    rc.UnionRect(rc, CRect(o->GetBounds(r)));
                    // The way in belongs to the object the stitch names, but the way back out
                    // belongs to the last object of its chain.
                    CNrvPrimitive* last = CNrvPrimitive::GetLastOfChain(o);
                    if (last && last->GetOutLink()) rc.UnionRect(rc, CRect(last->GetOutLink()->GetStitchBounds(r)));
                } else {
                    rc.UnionRect(rc, CRect(o->GetBounds(r)));
                }
            }
        }
        if (m_pStyle && m_pStyle->m_bShowRepeat) rc.UnionRect(rc, CRect(GetRepeatBounds(r)));
        // The margin for sequins is added last, so that it surrounds the whole union and not just
        // the run itself.
        if (m_nRunKind == MANUAL_KIND_SEQUIN) rc.InflateRect(10000, 10000);
    }
    out = rc;
    return out;
}

// ---- Shared slots -----------------------------------------------------------------------------

int CNrvPManualRun::HitTestPoint(DRAW_PARA* dp) { return g_HitTestPointByOutline(this, dp); }
int CNrvPManualRun::SwapStartEnd() { return g_SwapStartEnd(this); }
int CNrvPManualRun::CanSwapStartEnd() { return g_CanSwapStartEnd(this); }
// The point list is handed over along with the object, because the points are what the next
// Generate builds from.
void CNrvPManualRun::Move(int dx, int dy) { runbody::Move(*this, m_listPoints, dx, dy); }
void CNrvPManualRun::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    runbody::MirrorAboutCentre(*this, m_listPoints, rc, kind, regenerate);
}
void CNrvPManualRun::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    runbody::MirrorAboutLine(*this, m_listPoints, a, b, regenerate);
}
int CNrvPManualRun::HasSelectedNode() { return runbody::HasSelectedNode(m_listPoints); }

// ---- Drawing ----------------------------------------------------------------------------------

void CNrvPManualRun::DrawPoints(DRAW_PARA* dp)
{
    // Declared before sel so that it is destroyed after it: a pen must not be deleted while a
    // device context still has it selected.
    CPen threadPen;
    CDcSelection sel(dp->pDC);
    // The selection colour wins over the others. The object's own colour is used when stitch lines
    // are hidden, from the palette if there is a design.
    if (m_bSelected && g_nWorkMode == 100 && !m_bLocked) {
        sel.Pen(&g_penSelected);
    } else if (dp->bShowStitchLines) {
        sel.Pen(&g_penOutline);
    } else {
        threadPen.CreatePen(PS_SOLID, 1, m_pStyle ? m_pStyle->GetPaletteColor(m_nColorIndex) : m_clrColor);
        sel.Pen(&threadPen);
    }
    g_DrawSegmentPath(dp, &m_listPoints);
}

void CNrvPManualRun::Draw(DRAW_PARA* dp)
{
    // Once generated, the object is shown by its stitches, and the point path is no longer painted
    // here.
    if (!dp || !dp->pDC || !m_bVisible || m_bGenerated || !dp->bShowOutline) return;
    RECT r;
    CRect device;
    g_DesignToDeviceRect(*dp, GetBounds(r), device);
    if (!g_IsRectVisible(dp, &device)) return;
    DrawPoints(dp);
}

void CNrvPManualRun::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible || m_bGenerated || !dp->bShowOutline) return;
    RECT r;
    CRect bounds(GetBounds(r));
    CRect area(dp->rcClip);
    // The clip area is compared in the same coordinates as the bounds, without the conversion to
    // device units that Draw makes.
    if (!g_IsRectIntersect(&bounds, &area, 1)) return;
    DrawPoints(dp);
}

void CNrvPManualRun::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    if (m_bGenerated) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    CList<CTPoint, CTPoint> copy;
    // The points are scaled in place to fit the box, so this works on a copy and the design keeps
    // its own coordinates. The 5 taken off each side length keeps the path from filling the box
    // completely.
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) copy.AddTail(m_listPoints.GetNext(p));
    g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, m_rcBound, copy);
    g_DrawDevicePath(dc, &copy, 0);
}

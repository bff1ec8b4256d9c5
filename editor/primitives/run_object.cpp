/*
 * Turns a line of nodes into embroidery stitches and keeps line, stitches, start and end points
 * and bounds in step through edits, drawing and saving. A constructor, Clone or Serialize fills
 * the node list; a generation method then hands it with the outline settings to one of the
 * generators in g_RunStitchLibrary, and PostProcess finishes the stitch list they wrote. Run kind
 * and outline type both describe the result, and GenerateStitches reconciles them after the
 * settings change. The runbody functions reach an object through CNrvPrimitive and take its node
 * list as an argument. Bounds depend on nodes and stitches, so they are recalculated last.
 */
#include "primitives/run_object.h"

#include <cmath>

#include "globals/settings.h"
#include "dravik/runstitch.h"
#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/nrv_link.h"
#include "quorith/angles.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

// Loading creates the object with the default constructor and then calls Serialize, so that
// constructor has to stay.
IMPLEMENT_SERIAL(CNrvPRun, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

RUN_STITCH_LIBRARY g_RunStitchLibrary = {g_CreateRunStitch, g_CreateSequinRunStitch, g_CreateBeadRunStitch};

namespace {

// The outline stitch type a run kind stands for.
int OutlineTypeOfKind(int kind)
{
    // Both sequin kinds give the same outline type, so the kind cannot be recovered from the type
    // alone. The default covers RUN_KIND_RUN and any unlisted value.
    switch (kind) {
    case RUN_KIND_TRIPLE: return OUTLINE_THREE_RUN;
    case RUN_KIND_MOTIF: return OUTLINE_MOTIF_RUN;
    case RUN_KIND_RETURN: return OUTLINE_REPEAT_RUN;
    case RUN_KIND_ROPE: return OUTLINE_ROPE_RUN;
    case RUN_KIND_AUTO_SEQUIN:
    case RUN_KIND_SEQUIN_ALONG: return OUTLINE_SEQUIN_RUN;
    case RUN_KIND_AUTO_BEAD: return OUTLINE_BEAD_RUN;
    default: return OUTLINE_RUN;
    }
}

// Grows a side shorter than the minimum extent by half of it each way.
void WidenToMinimum(CRect& rc)
{
    // The halves are integer divisions: with m = 5, a side from 10 to 10 becomes 8 to 12. A side
    // just below the minimum still grows by the full amount, so 10 to 14 becomes 8 to 16.
    const int m = (int)g_FloatToInt(g_LengthToCoord(0.5));
    if (rc.right - rc.left < m) {
        rc.left -= m / 2;
        rc.right += m / 2;
    }
    if (rc.bottom - rc.top < m) {
        rc.top -= m / 2;
        rc.bottom += m / 2;
    }
}

// Relies on the names flags, type and m_OutlineType at the place of use, and on the parameter and
// flag structures naming the sub-record alike. It expands to a bare if, so it must not stand
// directly before an else.
#define COPY_FLAGGED(rec, field, flag) if (flags.rec.flag) m_OutlineType.rec.field = type.rec.field

}  // namespace

// ---- Shared bodies ----------------------------------------------------------------------------

namespace runbody {

// The order matters: RecalcBounds of a run object unites the line with its stitches, so it has to
// see the new ones.
void Regenerate(CNrvPrimitive& obj)
{
    obj.GenerateStitches();
    obj.UpdateLinks();
    obj.RecalcBounds();
}

// Shifts the stitches in place, so their codes and embed markers survive, which a fresh generation
// would have to carry over.
void Move(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, int dx, int dy)
{
    for (POSITION p = pts.GetHeadPosition(); p;) {
        CTPoint& pt = pts.GetNext(p);
        pt.x += dx;
        pt.y += dy;
    }
    CStitchPosList& stitches = obj.GetStitch()->m_listStitch;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        CStitchPos& s = stitches.GetNext(p);
        s.x += dx;
        s.y += dy;
    }
    // These are local copies; without SetStartEndPoints the object would keep its old start and
    // end.
    CTPoint start, end;
    obj.GetStartEndPoints(start, end);
    start.x += dx;
    start.y += dy;
    end.x += dx;
    end.y += dy;
    obj.SetStartEndPoints(start, end);
    // The embedded objects' anchors follow their markers.
    obj.RemapEmbedMarkers(stitches, 0);
    obj.UpdateLinks();
    obj.RecalcBounds();
}

// Coordinates are stored back as integers over the old ones, so rounding adds up over many small
// turns. One turn by the total angle is more exact than a series of steps.
void Rotate(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, CTPoint centre, double angle)
{
    for (POSITION p = pts.GetHeadPosition(); p;) g_RotationPoint(centre, pts.GetNext(p), angle);
    const int c[2] = {centre.x, centre.y};
    CStitchPosList& stitches = obj.GetStitch()->m_listStitch;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        CStitchPos& s = stitches.GetNext(p);
        int xy[2] = {s.x, s.y};
        g_RotatePointAbout(c, xy, &angle);
        s.x = xy[0];
        s.y = xy[1];
    }
    CTPoint start, end;
    obj.GetStartEndPoints(start, end);
    g_RotationPoint(centre, start, angle);
    g_RotationPoint(centre, end, angle);
    obj.SetStartEndPoints(start, end);
    // The embedded objects' anchors follow their markers.
    obj.RemapEmbedMarkers(stitches, 0);
    obj.UpdateLinks();
    obj.RecalcBounds();
}

namespace {

// Leaves the stitches alone. Until the caller regenerates, they still show the unmirrored line,
// and links and bounds are not updated either.
void Mirror(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, double m[3][3])
{
    for (POSITION p = pts.GetHeadPosition(); p;) g_TransPOINT(pts.GetNext(p), m);
    CTPoint start, end;
    obj.GetStartEndPoints(start, end);
    g_TransPOINT(start, m);
    g_TransPOINT(end, m);
    obj.SetStartEndPoints(start, end);
}

}  // namespace

// The axis is an integer: for left = 10 and right = 15 it lies at 12, so the line ends up between
// 9 and 14. A kind other than 1 or 2 mirrors nothing but still regenerates when asked.
void MirrorAboutCentre(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, const RECT& rc, int kind, int regenerate)
{
    double m[3][3];
    if (kind == 1) {
        g_Set2DMirrorXTM(m, (rc.left + rc.right) / 2);
        Mirror(obj, pts, m);
    } else if (kind == 2) {
        g_Set2DMirrorYTM(m, (rc.top + rc.bottom) / 2);
        Mirror(obj, pts, m);
    }
    if (regenerate) Regenerate(obj);
}

void MirrorAboutLine(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, CPoint a, CPoint b, int regenerate)
{
    double m[3][3];
    g_Set2DMirrorTM(m, a, b);
    Mirror(obj, pts, m);
    if (regenerate) Regenerate(obj);
}

// Tests for exactly 1; any other non-zero value in bSelect does not count as selected.
int HasSelectedNode(const CList<CTPoint, CTPoint>& pts)
{
    for (POSITION p = pts.GetHeadPosition(); p;)
        if (pts.GetNext(p).bSelect == 1) return 1;
    return 0;
}

// The copy keeps the position and all other fields, so the needle goes down twice at one point: a
// first stitch with code 30 becomes code 0 followed by code 30. With lo above 0 a second call
// changes nothing, as the head then has code 0.
void PrependPlainFirstStitch(CList<CStitchPos, CStitchPos>& stitches, int lo, int hi)
{
    if (stitches.IsEmpty()) return;
    const CStitchPos first = stitches.GetHead();
    if (first.nAttrCode < lo || first.nAttrCode > hi) return;
    CStitchPos plain = first;
    plain.nAttrCode = 0;
    stitches.AddHead(plain);
}

// The edge opposite the dragged one stays fixed and the shift grows linearly towards the dragged
// edge. For side 1 with top = 0, bottom = 100 and a drag of 20 to the right, a point at y = 25
// moves by 75 * 20 / 100 = 15. The result is true even when a missing extent leaves the point
// unchanged.
bool SkewPoint(CTPoint& p, const RECT& rc, int side, CTPoint f, CTPoint t)
{
    // Held as double so that the slope below is a fraction; an integer division would lose any
    // drag shorter than the side.
    const double h = rc.bottom - rc.top;
    const double w = rc.right - rc.left;
    switch (side) {
    case 1:
        if (h != 0) p.x = (int)g_FloatToInt(p.x - (rc.bottom - p.y) * ((f.x - t.x) / h));
        return true;
    case 2:
        if (w != 0) p.y = (int)g_FloatToInt(p.y - (rc.left - p.x) * ((t.y - f.y) / w));
        return true;
    case 3:
        if (h != 0) p.x = (int)g_FloatToInt(p.x - (rc.top - p.y) * ((t.x - f.x) / h));
        return true;
    case 4:
        if (w != 0) p.y = (int)g_FloatToInt(p.y - (rc.right - p.x) * ((f.y - t.y) / w));
        return true;
    default:
        return false;
    }
}

double PickTolerance(const DRAW_PARA* dp)
{
    // The negated comparison also catches a scale that is not a number, so the division below
    // never sees zero, a negative value or NaN.
    if (!dp || !(dp->dScale > 0.0)) return 0.0;
    return g_nCaptureSensitivity * 100.0 / dp->dScale;
}

int IsInDesign(const CNrvPrimitive& obj)
{
    // Looks the object up by number rather than by pointer; an object without an owner counts as
    // not in a design.
    CNrvStyle* style = obj.GetOwner();
    return style ? style->HasObjectId(obj.GetNumber()) : 0;
}

}  // namespace runbody

// ---- Construction -----------------------------------------------------------------------------

CNrvPRun::CNrvPRun(CNrvStyle* owner, CList<CTPoint, CTPoint>& points, int runKind, int closed)
    : CNrvPrimitive(owner, RUN_OBJECT_TYPE, PRIM_KIND_EMBROIDERY)
{
    // Checked first because GetHead and GetTail below need at least one point.
    if (points.IsEmpty()) AfxThrowInvalidArgException();
    for (POSITION p = points.GetHeadPosition(); p;) m_listPoints.AddTail(points.GetNext(p));
    m_nRunKind = runKind;
    m_bClosed = closed;
    if (owner) {
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetOutlineType(owner->m_DefOutlineType);
        SetEffect(owner->m_DefEffect);
    }
    // Has to follow SetOutlineType: the owner's defaults supply the parameters, but the run kind
    // decides which stitch type is in force.
    m_OutlineType.m_nStitchType = OutlineTypeOfKind(runKind);
    if (runKind == RUN_KIND_AUTO_SEQUIN || runKind == RUN_KIND_SEQUIN_ALONG) SetEffectMarkFlag(1);
    SetColorIndex(owner ? owner->m_nCurColorIndex : 0);
    const CTPoint first = m_listPoints.GetHead();
    // A closed line starts and ends at its first node, an open one runs from the first point to
    // the last.
    SetStartEndPoints(first, closed ? first : m_listPoints.GetTail());
}

// Serves archive loading and Clone. The node list is still empty, so Serialize or CopyFrom must
// fill the object before it is used.
CNrvPRun::CNrvPRun()
{
    // Run kind and closed flag come with the record; until then a plain open run.
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = m_bEmbedded = m_nHostNumber = m_nHostStitchIndex = 0;
    m_nNumber = m_nPrevNumber = m_nNextNumber = 0;
    m_pInLink = m_pOutLink = nullptr;
    m_bTopLevel = 1;
}

CNrvPRun::~CNrvPRun()
{
    m_listPoints.RemoveAll();
}

void CNrvPRun::CopyFrom(const CNrvPRun* src)
{
    // Without this test, copying an object onto itself would empty the list below before reading
    // it.
    if (src == this) return;
    CopyAttributes(const_cast<CNrvPRun*>(src));
    m_nRunKind = src->m_nRunKind;
    m_bClosed = src->m_bClosed;
    m_listPoints.RemoveAll();
    for (POSITION p = src->m_listPoints.GetHeadPosition(); p;) m_listPoints.AddTail(src->m_listPoints.GetNext(p));
}

// Creates the target when the caller passes a null pointer. An existing target of another class is
// returned unchanged, so the caller must supply a run object to get a copy.
CNrvPrimitive* CNrvPRun::Clone(CNrvPrimitive** ppTarget)
{
    if (!*ppTarget) *ppTarget = new CNrvPRun;
    if (auto* target = dynamic_cast<CNrvPRun*>(*ppTarget)) target->CopyFrom(this);
    return *ppTarget;
}

CNrvPrimitive* CNrvPRun::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

// ---- Record -----------------------------------------------------------------------------------

void CNrvPRun::Serialize(CArchive& ar)
{
    // Both branches must handle the fields in the same order, since the record holds no field
    // names; a new field needs a matching change on each side.
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nRunKind << m_bClosed;
        m_listPoints.Serialize(ar);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        // The two link settings have a version number of their own; loading reads them when it
        // equals LINK_VERSION.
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
        ar >> m_nRunKind >> m_bClosed;
        // CList::Serialize appends what it loads, so nodes already present would otherwise stay in
        // front of the loaded ones.
        m_listPoints.RemoveAll();
        m_listPoints.Serialize(ar);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        int linkVersion = 0;
        ar >> linkVersion;
        if (linkVersion == LINK_VERSION) {
            if (!m_ConnectType.m_LinkInside.Serialize(ar) || !m_ConnectType.m_LinkAfter.Serialize(ar))
                AfxThrowArchiveException(CArchiveException::badSchema);
        }
        if (!m_OutlineType.Serialize(ar) || !m_Effect.Serialize(ar))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_Stitch.Serialize(ar);
    }
    // Runs after saving as well as loading; the object's own colour index overrides whatever the
    // stitches came with.
    m_Stitch.SetColorIndex(m_nColorIndex);
}

// ---- Outline parameters -----------------------------------------------------------------------

void CNrvPRun::SetOutlineTypeSelected(const CStitchOutlineType& type, const CStitchOutlineData& flags)
{
    // Works in two ways. With the stitch type flagged, the whole parameter record of the new type
    // is taken over and the other flags are ignored; otherwise just the flagged fields of the
    // current type change. Neither way touches the run kind or the stitches, so the caller has to
    // regenerate, and GenerateStitches then adapts the kind.
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    if (flags.m_bStitchType) {
        m_OutlineType.m_nStitchType = type.m_nStitchType;
        switch (type.m_nStitchType) {
        // Records of the other stitch types keep their values, so the settings for them are still
        // there if the type changes back.
        case OUTLINE_RUN: m_OutlineType.m_Run = type.m_Run; break;
        case OUTLINE_THREE_RUN: m_OutlineType.m_ThreeRun = type.m_ThreeRun; break;
        case OUTLINE_MOTIF_RUN: m_OutlineType.m_MotifRun = type.m_MotifRun; break;
        case OUTLINE_REPEAT_RUN: m_OutlineType.m_RepeatRun = type.m_RepeatRun; break;
        case OUTLINE_ROPE_RUN: m_OutlineType.m_RopeRun = type.m_RopeRun; break;
        case OUTLINE_SEQUIN_RUN: m_OutlineType.m_SequinRun = type.m_SequinRun; break;
        case OUTLINE_BEAD_RUN: m_OutlineType.m_BeadRun = type.m_BeadRun; break;
        default: break;
        }
        return;
    }
    // Goes by the object's own type, not by type.m_nStitchType. On a triple run, flags set for
    // m_Run have no effect, while m_bStitchLength in m_ThreeRun changes that one length.
    switch (m_OutlineType.m_nStitchType) {
    case OUTLINE_RUN:
        COPY_FLAGGED(m_Run, m_bVariableLength, m_bVariableLength);
        COPY_FLAGGED(m_Run, m_nStitchLength, m_bStitchLength);
        COPY_FLAGGED(m_Run, m_nMinLength, m_bMinLength);
        COPY_FLAGGED(m_Run, m_nChordHeight, m_bChordHeight);
        COPY_FLAGGED(m_Run, m_nRepeatCount, m_bRepeatCount);
        COPY_FLAGGED(m_Run, m_nRotateDistance, m_bRotateDistance);
        COPY_FLAGGED(m_Run, m_nOffsetRatio, m_bOffsetRatio);
        COPY_FLAGGED(m_Run, m_bOffset, m_bOffset);
        COPY_FLAGGED(m_Run, m_nOffsetType, m_bOffsetType);
        COPY_FLAGGED(m_Run, m_nOffsetDistance, m_bOffsetDistance);
        COPY_FLAGGED(m_Run, m_bKeepVertex, m_bKeepVertex);
        COPY_FLAGGED(m_Run, m_bRandom, m_bRandom);
        COPY_FLAGGED(m_Run, m_bSwing, m_bSwing);
        COPY_FLAGGED(m_Run, m_nMaxRatio, m_bMaxRatio);
        COPY_FLAGGED(m_Run, m_nMinRatio, m_bMinRatio);
        COPY_FLAGGED(m_Run, m_nRandomFactor, m_bRandomFactor);
        break;
    case OUTLINE_THREE_RUN:
        COPY_FLAGGED(m_ThreeRun, m_bVariableLength, m_bVariableLength);
        COPY_FLAGGED(m_ThreeRun, m_nRepeatCount, m_bRepeatCount);
        COPY_FLAGGED(m_ThreeRun, m_nStitchLength, m_bStitchLength);
        COPY_FLAGGED(m_ThreeRun, m_nMinLength, m_bMinLength);
        COPY_FLAGGED(m_ThreeRun, m_nChordHeight, m_bChordHeight);
        COPY_FLAGGED(m_ThreeRun, m_nRepeatType, m_bRepeatType);
        COPY_FLAGGED(m_ThreeRun, m_nIntervalRepeat, m_bIntervalRepeat);
        COPY_FLAGGED(m_ThreeRun, m_nSwingSpacing, m_bSwingSpacing);
        COPY_FLAGGED(m_ThreeRun, m_nSwingOffset, m_bSwingOffset);
        break;
    case OUTLINE_MOTIF_RUN:
        COPY_FLAGGED(m_MotifRun, m_bKeepFirst, m_bKeepFirst);
        COPY_FLAGGED(m_MotifRun, m_bKeepLast, m_bKeepLast);
        COPY_FLAGGED(m_MotifRun, m_bFireworks, m_bFireworks);
        COPY_FLAGGED(m_MotifRun, m_nHArrange, m_bHArrange);
        COPY_FLAGGED(m_MotifRun, m_nVArrange, m_bVArrange);
        COPY_FLAGGED(m_MotifRun, m_nDensityType, m_bDensityType);
        COPY_FLAGGED(m_MotifRun, m_nDensityLevel, m_bDensityLevel);
        COPY_FLAGGED(m_MotifRun, m_nWidth, m_bWidth);
        COPY_FLAGGED(m_MotifRun, m_nHeight, m_bHeight);
        COPY_FLAGGED(m_MotifRun, m_nSpacing, m_bSpacing);
        COPY_FLAGGED(m_MotifRun, m_strGroup, m_bGroup);
        COPY_FLAGGED(m_MotifRun, m_strMotif, m_bMotif);
        break;
    case OUTLINE_REPEAT_RUN:
        COPY_FLAGGED(m_RepeatRun, m_nRoundTrips, m_bRoundTrips);
        COPY_FLAGGED(m_RepeatRun, m_nStitchLength, m_bStitchLength);
        COPY_FLAGGED(m_RepeatRun, m_nMinLength, m_bMinLength);
        COPY_FLAGGED(m_RepeatRun, m_nChordHeight, m_bChordHeight);
        COPY_FLAGGED(m_RepeatRun, m_nThickness, m_bThickness);
        COPY_FLAGGED(m_RepeatRun, m_nOverlap, m_bOverlap);
        break;
    case OUTLINE_ROPE_RUN:
        COPY_FLAGGED(m_RopeRun, m_nRopeType, m_bRopeType);
        COPY_FLAGGED(m_RopeRun, m_nSpacing, m_bSpacing);
        COPY_FLAGGED(m_RopeRun, m_nAngle, m_bAngle);
        COPY_FLAGGED(m_RopeRun, m_nStitchThickness, m_bStitchThickness);
        COPY_FLAGGED(m_RopeRun, m_nThickness, m_bThickness);
        break;
    case OUTLINE_SEQUIN_RUN:
        COPY_FLAGGED(m_SequinRun, m_nSequinStyle, m_bSequinStyle);
        COPY_FLAGGED(m_SequinRun, m_nSequinType, m_bSequinType);
        COPY_FLAGGED(m_SequinRun, m_nSequinSpacing, m_bSequinSpacing);
        COPY_FLAGGED(m_SequinRun, m_nOuterDistance, m_bOuterDistance);
        COPY_FLAGGED(m_SequinRun, m_nSplitMode, m_bSplitMode);
        COPY_FLAGGED(m_SequinRun, m_bKeepVertex, m_bKeepVertex);
        COPY_FLAGGED(m_SequinRun, m_nLinkLength, m_bLinkLength);
        break;
    case OUTLINE_BEAD_RUN:
        // The flag record has keep-vertex before the spacing, the values the other way round.
        COPY_FLAGGED(m_BeadRun, m_nBeadType, m_bBeadType);
        COPY_FLAGGED(m_BeadRun, m_nSpare2, m_bSpare2);
        COPY_FLAGGED(m_BeadRun, m_nEdgeDistance, m_bEdgeDistance);
        COPY_FLAGGED(m_BeadRun, m_nSplitMode, m_bSplitMode);
        COPY_FLAGGED(m_BeadRun, m_nSpacing, m_bSpacing);
        COPY_FLAGGED(m_BeadRun, m_bKeepVertex, m_bKeepVertex);
        COPY_FLAGGED(m_BeadRun, m_bCentreNeedle, m_bCentreNeedle);
        COPY_FLAGGED(m_BeadRun, m_bOffset, m_bOffset);
        break;
    default:
        break;
    }
}

// ---- Stitches ---------------------------------------------------------------------------------

namespace {

// Some stitch carries a sequin feed code.
int HoldsSequinFeed(const CStitchPosList& stitches)
{
    // There is no upper limit here, unlike the 30 to 55 range that PostProcess uses for the first
    // stitch.
    for (POSITION p = stitches.GetHeadPosition(); p;)
        if (stitches.GetNext(p).nAttrCode >= 30) return 1;
    return 0;
}

}  // namespace

// sequinKind 30 or 31 calls the sequin generator, useBead the bead generator, else the run one.
void CNrvPRun::CallLibrary(int sequinKind, int useBead)
{
    // A non-zero sequinKind wins over useBead. The generators write straight into the object's
    // stitch list.
    CStitchPosList& out = m_Stitch.m_listStitch;
    if (sequinKind) {
        g_RunStitchLibrary.CreateSequinRunStitch(m_listPoints, m_ptStart, m_ptEnd, m_OutlineType, sequinKind, m_Effect,
                                                 m_SequinInfo, out, m_bClosed);
    } else if (useBead) {
        g_RunStitchLibrary.CreateBeadRunStitch(m_listPoints, m_ptStart, m_ptEnd, m_OutlineType, m_Effect, m_BeadInfo,
                                               out, m_bClosed);
    } else {
        // An object without a style has no machine setting to ask, so a fixed limit stands in. The
        // sequin and bead generators are not given this limit.
        const int maxStitch = m_pStyle ? m_pStyle->m_nMachMaxStitch : 1210;
        g_RunStitchLibrary.CreateRunStitch(m_listPoints, maxStitch, m_ptStart, m_ptEnd, m_OutlineType, m_Effect, out,
                                           m_bClosed);
    }
}

void CNrvPRun::PostProcess(int hadSequins)
{
    CStitchPosList& out = m_Stitch.m_listStitch;
    if (m_nRunKind != RUN_KIND_MOTIF) runbody::PrependPlainFirstStitch(out, 30, 55);
    // Sequin and bead kinds are passed over, so their mark stays as the constructor or
    // GenerateStitches set it.
    if (m_nRunKind >= RUN_KIND_RUN && m_nRunKind <= RUN_KIND_ROPE) {
        // A sequin motif drops sequins, so the links must switch the device on for them; when the
        // sequins go (a plain motif or another run type), the mark they brought goes with them.
        // Otherwise the mark is the user's Sequin Effect switch and stays as it is.
        if (HoldsSequinFeed(out)) SetEffectMarkFlag(1);
        else if (hadSequins) SetEffectMarkFlag(0);
    }
    // Done after the extra first stitch has gone in, so that it gets the same colour and selection
    // as the rest.
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
}

void CNrvPRun::GenerateStitches()
{
    // Must be copied before Reset: the old stitches are needed below to detect sequins, to carry
    // over embed markers and to keep function codes.
    const CNrvStitch old(m_Stitch);
    const int hadSequins = HoldsSequinFeed(old.m_listStitch);
    m_Stitch.Reset();
    m_Effect.m_nReseed = 0;

    const int type = m_OutlineType.m_nStitchType;
    bool remap = false;
    // The outline type chosen by the user wins over the kind: the type selects the generator, and
    // the kind is changed to match where the two disagree about sequins or beads.
    switch (m_nRunKind) {
    case RUN_KIND_AUTO_SEQUIN:
        if (type == OUTLINE_SEQUIN_RUN) {
            CallLibrary(30, 0);
        } else if (type == OUTLINE_BEAD_RUN) {
            m_nRunKind = RUN_KIND_AUTO_BEAD;
            CallLibrary(0, 1);
        } else {
            CallLibrary(0, 0);
            remap = true;
        }
        break;
    case RUN_KIND_SEQUIN_ALONG:
        // Feed code 31 is kept for this kind alone; switching any other kind to a sequin outline
        // gives RUN_KIND_AUTO_SEQUIN and code 30.
        if (type == OUTLINE_SEQUIN_RUN) {
            CallLibrary(31, 0);
        } else if (type == OUTLINE_BEAD_RUN) {
            // Beads, as every other kind makes for the bead type.
            m_nRunKind = RUN_KIND_AUTO_BEAD;
            CallLibrary(0, 1);
        } else {
            CallLibrary(0, 0);
            remap = true;
        }
        break;
    default:
        if (type == OUTLINE_BEAD_RUN) {
            m_nRunKind = RUN_KIND_AUTO_BEAD;
            CallLibrary(0, 1);
        } else if (type == OUTLINE_SEQUIN_RUN) {
            m_nRunKind = RUN_KIND_AUTO_SEQUIN;
            // Needed here because the kind has just left the range in which PostProcess would set
            // the mark itself.
            SetEffectMarkFlag(1);
            CallLibrary(30, 0);
        } else {
            // The run generator is told the outline type but not the kind, so the kind can stay as
            // it is.
            CallLibrary(0, 0);
        }
        break;
    }
    if (remap) {
        // Relies on the outline types from OUTLINE_RUN to OUTLINE_ROPE_RUN being numbered in the
        // same order as kinds 40 to 44. A former sequin run now set to OUTLINE_THREE_RUN, one
        // above OUTLINE_RUN, thus becomes 40 + 1 = RUN_KIND_TRIPLE.
        if (type >= OUTLINE_RUN && type <= OUTLINE_ROPE_RUN) m_nRunKind = RUN_KIND_RUN + (type - OUTLINE_RUN);
        SetEffectMarkFlag(0);
    }
    // Has to come after the remapping, since it tests the new kind. It may also set the mark
    // cleared just above again, when the new line is a motif run that drops sequins.
    PostProcess(hadSequins);
    // Takes the old list, because the new stitches come from the library and the markers sat on
    // the old ones.
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
}

// Here the kind alone picks the generator and the outline type is not compared with it, so the two
// must already agree, as they do after construction. Unlike GenerateStitches it neither resets the
// stitches nor carries over embed markers or function codes.
void CNrvPRun::GenerateStitchesForCommand()
{
    const int hadSequins = HoldsSequinFeed(m_Stitch.m_listStitch);
    m_Effect.m_nReseed = 0;
    switch (m_nRunKind) {
    case RUN_KIND_AUTO_SEQUIN: CallLibrary(30, 0); break;
    case RUN_KIND_SEQUIN_ALONG: CallLibrary(31, 0); break;
    case RUN_KIND_AUTO_BEAD: CallLibrary(0, 1); break;
    default: CallLibrary(0, 0); break;
    }
    PostProcess(hadSequins);
}

// ---- Bounds -----------------------------------------------------------------------------------

void CNrvPRun::RecalcBounds()
{
    // Flattened first, so that the bounds follow the curve itself and not its control points,
    // which can lie far outside it.
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listPoints, flat, m_bClosed);
    CRect rc = flat.IsEmpty() ? CRect(0, 0, 0, 0) : g_GetListBoundRect(flat);
    const CRect stitches = g_GetPointListRect(m_Stitch.m_listStitch);
    rc.UnionRect(rc, stitches);
    // Comes after the union, so a thin line whose stitches already give it enough extent is not
    // widened.
    WidenToMinimum(rc);
    m_rcBound = rc;
}

namespace {

// What the embedded objects at the marker stitches add to a redraw.
void AddEmbeddedBounds(CNrvStyle* style, const CStitchPosList& stitches, CRect& rc)
{
    if (!style) return;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        // The field holds an object number, with 0 for a stitch that carries no marker. Numbers
        // the style no longer knows are skipped.
        if (!s.nEmbedObject) continue;
        CNrvPrimitive* o = style->FindObject(s.nEmbedObject);
        if (!o) continue;
        RECT r;
        if (o->IsGenerated()) {
            if (o->GetInLink()) rc.UnionRect(rc, CRect(o->GetInLink()->GetStitchBounds(r)));
            rc.UnionRect(rc, CRect(o->GetBounds(r)));
            CNrvLink* last = o->GetOutLink();
            // Follows the chain of links from the embedded object to its last one. For A to B to
            // C, with no link leaving C, it stops at the link from B to C, whose bounds are then
            // added. The counter ends the walk if the chain runs in a circle.
            for (int guard = 0; last && last->GetNextObject() && last->GetNextObject()->GetOutLink() && guard < 100000;
                 ++guard)
                last = last->GetNextObject()->GetOutLink();
            if (last) rc.UnionRect(rc, CRect(last->GetStitchBounds(r)));
        } else {
            rc.UnionRect(rc, CRect(o->GetBounds(r)));
        }
    }
}

}  // namespace

// Gives the area a redraw has to cover, which is wider than m_rcBound: it takes in control points,
// start and end, links and embedded objects.
RECT& CNrvPRun::GetFullBounds(RECT& out)
{
    RECT r;
    CRect rc(GetBounds(r));
    CRect pts = m_listPoints.IsEmpty() ? CRect(0, 0, 0, 0) : g_GetListBoundRect(m_listPoints);
    rc.UnionRect(rc, pts);
    rc.UnionRect(rc, g_GetPointListRect(m_Stitch.m_listStitch));
    rc.NormalizeRect();
    // Compared side by side because a single point makes an empty rectangle, which UnionRect
    // ignores.
    for (const CTPoint& p : {m_ptStart, m_ptEnd}) {
        if (p.x < rc.left) rc.left = p.x;
        if (p.x > rc.right) rc.right = p.x;
        if (p.y < rc.top) rc.top = p.y;
        if (p.y > rc.bottom) rc.bottom = p.y;
    }
    if (m_bGenerated) {
        if (m_pInLink) rc.UnionRect(rc, CRect(m_pInLink->GetStitchBounds(r)));
        if (m_pOutLink) rc.UnionRect(rc, CRect(m_pOutLink->GetStitchBounds(r)));
        if (m_bHasEmbedded) AddEmbeddedBounds(m_pStyle, m_Stitch.m_listStitch, rc);
        if (m_pStyle && m_pStyle->m_bShowRepeat) rc.UnionRect(rc, CRect(GetRepeatBounds(r)));
        // Sequins and beads reach well beyond their stitches.
        if (m_nRunKind >= RUN_KIND_AUTO_SEQUIN && m_nRunKind <= RUN_KIND_AUTO_BEAD) rc.InflateRect(20000, 20000);
    }
    out = rc;
    return out;
}

// ---- Shared slots -----------------------------------------------------------------------------

int CNrvPRun::HitTestPoint(DRAW_PARA* dp) { return g_HitTestPointByOutline(this, dp); }
int CNrvPRun::SwapStartEnd() { return g_SwapStartEnd(this); }
int CNrvPRun::CanSwapStartEnd() { return g_CanSwapStartEnd(this); }

// ---- Drawing ----------------------------------------------------------------------------------

void CNrvPRun::DrawLine(DRAW_PARA* dp)
{
    CDC* dc = dp->pDC;
    // Declared before sel and so destroyed after it; GDI cannot delete a pen that is still
    // selected into a device context.
    CPen threadPen;
    CDcSelection sel(dc);
    if (m_bSelected && g_nWorkMode == 100 && !m_bLocked) {
        sel.Pen(&g_penSelected);
    } else if (dp->bShowStitchLines) {
        sel.Pen(&g_penOutline);
    } else {
        // Without a style there is no palette to look the index up in, so the object's own colour
        // is used.
        threadPen.CreatePen(PS_SOLID, 1, m_pStyle ? m_pStyle->GetPaletteColor(m_nColorIndex) : m_clrColor);
        sel.Pen(&threadPen);
    }
    g_DrawPath(dp, &m_listPoints, m_bClosed);
}

void CNrvPRun::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible) return;
    RECT r;
    CRect device;
    // Bounds are in design units and must be converted before the visibility test, which works on
    // the device rectangle.
    g_DesignToDeviceRect(*dp, GetBounds(r), device);
    if (!g_IsRectVisible(dp, &device) || !dp->bShowOutline) return;
    DrawLine(dp);
}

// Unlike Draw it ignores m_bVisible and compares the design bounds directly with the clip
// rectangle. DrawLine checks nothing itself, so dp and its device context are tested here.
void CNrvPRun::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    RECT r;
    CRect bounds(GetBounds(r));
    CRect area(dp->rcClip);
    if (!g_IsRectIntersect(&bounds, &area, 1) || !dp->bShowOutline) return;
    DrawLine(dp);
}

void CNrvPRun::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    if (m_bGenerated) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    // The fitting below changes the points in place, so it works on a copy and the design keeps
    // its coordinates.
    CList<CTPoint, CTPoint> copy;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) copy.AddTail(m_listPoints.GetNext(p));
    g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, m_rcBound, copy);
    g_DrawDevicePath(dc, &copy, m_bClosed);
}

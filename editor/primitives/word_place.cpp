/*
 * Sizes, places and transforms one character that is built from a list of primitives. The
 * whole-character transforms change the parts first, apply the same mapping to the character's own
 * reference points, and then derive the advance and the rectangle again. Sizing is relative to a
 * stored reference size, so SetReferenceSize must come before ApplyLetterSize. Placing is relative
 * to the stored metric points, so SetPlacementPoints must come before it, and it leaves the metric
 * points on the new segment. The rectangle stays parallel to the axes while the four handles turn
 * with the character, which is why both are kept.
 */
#include <algorithm>
#include <cmath>

#include "afxgdi.h"
#include "primitives/oppoiste.h"
#include "primitives/word.h"
#include "quorith/angles.h"
#include "quorith/numbers.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Narrower or lower strokes (an "l", a dot) still get a rectangle the handles can sit on.
constexpr int kMinRectSize = 500;

int Round(double v)
{
    return (int)g_FloatToInt(v);
}

// The letter height in design units (the record keeps hundredths of a millimetre).
double LetterHeight(const CLetterPara& para)
{
    // Dividing by 100.0 keeps the fraction: a stored 1250 becomes 12.5 mm, not 12.
    return g_LengthToCoord(para.m_nHeight / 100.0);
}

}  // namespace

// ---- Rectangle and size ---------------------------------------------------------------------------

void CNrvPWord::RecalcRect()
{
    if (m_bEmpty) return;
    // UnionRect ignores an empty rectangle, so starting from all zeros does not pull the origin
    // into the result.
    CRect all(0, 0, 0, 0);
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = m_listParts.GetNext(p);
        part->RecalcBounds();
        RECT rc;
        part->GetBounds(rc);
        CRect one(rc);
        all.UnionRect(&all, &one);
    }
    m_rcBounds = all;
    // Only the right and bottom edges move, so the top-left corner stays put: a stroke from x 1000
    // to 1200 gets a rectangle from 1000 to 1500.
    if (m_rcBounds.right - m_rcBounds.left < kMinRectSize) m_rcBounds.right = m_rcBounds.left + kMinRectSize;
    if (m_rcBounds.bottom - m_rcBounds.top < kMinRectSize) m_rcBounds.bottom = m_rcBounds.top + kMinRectSize;
}

// Takes the current rectangle as the shape of a letter of nominal height 10000. A rectangle 3000
// wide and 6000 high gives an aspect of 0.5 and a reference width of 5000. It reads m_rcBounds, so
// RecalcRect must have run since the parts last changed.
void CNrvPWord::SetReferenceSize()
{
    m_dRefHeight = 10000.0;
    const double h = (double)m_rcBounds.bottom - m_rcBounds.top;
    // A zero height gives aspect 0 and reference width 0, which ApplyLetterSize treats as no
    // horizontal scaling.
    m_dAspect = h != 0.0 ? ((double)m_rcBounds.right - m_rcBounds.left) / h : 0.0;
    m_dRefWidth = m_dAspect * 10000.0;
}

// Scales the parts by the ratio of the wanted size to the reference size, then stores the wanted
// size as the new reference. A second call with unchanged letter settings therefore scales by 1
// instead of shrinking or growing the character again.
void CNrvPWord::ApplyLetterSize()
{
    if (m_bEmpty) return;
    const RECT rc = m_rcBounds;
    const double H = LetterHeight(m_letterPara);
    const double W = m_dAspect * H * m_letterPara.m_nWidth / 100.0;
    // A character without a reference size has nothing to scale from.
    const double kx = m_dRefWidth != 0.0 ? W / m_dRefWidth : 1.0;
    const double ky = m_dRefHeight != 0.0 ? H / m_dRefHeight : 1.0;
    m_dRefWidth = W;
    m_dRefHeight = H;
    // The parts take a change in size, not a factor: with a height of 8000 and ky of 0.5, dy is
    // 4000 - 8000 = -4000.
    const int dx = Round((rc.right - rc.left) * kx) + rc.left - rc.right;
    const int dy = Round((rc.bottom - rc.top) * ky) + rc.top - rc.bottom;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = m_listParts.GetNext(p);
        // Only columns resize through the delta slot; runs and centre fills are scaled by the
        // same rule from the left-bottom corner through the handle slot.
        if (dynamic_cast<CNrvColumnBase*>(part))
            part->ScaleByDelta(rc, dx, dy);
        else
            part->ScaleOutlineByHandle(rc, CTPoint(0, 0), CTPoint(dx, -dy));
    }
    RecalcRect();
    // The handles are set afresh from the upright rectangle, so any turn or slant they carried is
    // dropped here.
    const RECT& r = m_rcBounds;
    m_ptCentreHandle.x = (r.left + r.right) / 2;
    m_ptCentreHandle.y = (r.top + r.bottom) / 2;
    m_ptTopRightHandle.x = r.right;
    m_ptTopRightHandle.y = r.top;
    m_ptBottomRightHandle.x = r.right;
    m_ptBottomRightHandle.y = r.bottom;
    m_ptTopLeftHandle.x = r.left;
    m_ptTopLeftHandle.y = r.top;
}

// The advance is the straight distance between the two metric points, so turning the character
// does not change it beyond rounding.
int CNrvPWord::UpdateAdvance()
{
    m_nAdvance = Round(std::hypot((double)m_ptMetricEnd.x - m_ptMetricStart.x,
                                  (double)m_ptMetricEnd.y - m_ptMetricStart.y));
    return m_nAdvance;
}

void CNrvPWord::SetPlacementPoints(CTPoint start, CTPoint end)
{
    m_ptPlaceStart = start;
    m_ptPlaceEnd = end;
}

void CNrvPWord::GetPlacementPoints(CTPoint& start, CTPoint& end) const
{
    start = m_ptPlaceStart;
    end = m_ptPlaceEnd;
}

RECT& CNrvPWord::GetRect(RECT& rc) const
{
    rc = m_rcBounds;
    return rc;
}

// Measures along the top edge between two handles, so a turned character still reports its own
// width and not that of its upright rectangle. The result is cut to an integer, not rounded.
int CNrvPWord::GetWidth() const
{
    return (int)std::hypot((double)m_ptTopRightHandle.x - m_ptTopLeftHandle.x,
                           (double)m_ptTopRightHandle.y - m_ptTopLeftHandle.y);
}

// Joins the full bounds of the parts with the four handles, which can lie outside the parts once
// the character is turned or slanted. An empty character gives an all-zero rectangle without the
// margin.
RECT& CNrvPWord::GetFullBounds(RECT& rc)
{
    rc = RECT{0, 0, 0, 0};
    if (m_bEmpty) return rc;
    CRect all(0, 0, 0, 0);
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        RECT one;
        m_listParts.GetNext(p)->GetFullBounds(one);
        CRect r(one);
        r.NormalizeRect();
        all.UnionRect(&all, &r);
    }
    all.NormalizeRect();
    for (const CTPoint* h : {&m_ptCentreHandle, &m_ptTopRightHandle, &m_ptBottomRightHandle, &m_ptTopLeftHandle}) {
        all.left = std::min<LONG>(all.left, h->x);
        all.top = std::min<LONG>(all.top, h->y);
        all.right = std::max<LONG>(all.right, h->x);
        all.bottom = std::max<LONG>(all.bottom, h->y);
    }
    all.InflateRect(32, 32);
    rc = all;
    return rc;
}

// ---- Placement ------------------------------------------------------------------------------------

void CNrvPWord::PlaceOnSegment(int offsetKind)
{
    Place(offsetKind, false);
}

void CNrvPWord::PlaceOnSegmentSlanted(int offsetKind)
{
    Place(offsetKind, true);
}

// Carries the character from its metric segment to the placement segment: each part is slanted,
// shifted so that the metric start meets the placement start, and turned by the angle between the
// two segments. The length of the segment plays no part, so nothing is stretched.
void CNrvPWord::Place(int offsetKind, bool slantHandle)
{
    if (m_bEmpty) return;
    const double H = LetterHeight(m_letterPara) * m_letterPara.m_nWidth / 100.0;
    // Kind 1 shifts by half of H and kind 2 by all of it, any other kind by nothing. With a letter
    // height of 4000 and a width of 50 percent, H is 2000 and the shifts are 1000 and 2000.
    const int c = offsetKind == 1 ? Round(H / 2.0) : offsetKind == 2 ? Round(H) : 0;
    const int dx = m_ptPlaceStart.x - m_ptMetricStart.x;
    const int dy = m_ptPlaceStart.y + c - m_ptMetricStart.y;
    m_ptOffsetStart = m_ptPlaceStart;
    m_ptOffsetStart.y += c;
    m_ptOffsetEnd = m_ptPlaceEnd;
    m_ptOffsetEnd.y += c;
    const double a1 = g_CalcuAngle(m_ptMetricStart.x, m_ptMetricStart.y, m_ptMetricEnd.x, m_ptMetricEnd.y);
    const double a2 = g_CalcuAngle(m_ptPlaceStart.x, m_ptPlaceStart.y, m_ptPlaceEnd.x, m_ptPlaceEnd.y);
    const double theta = g_GetCrossAngle(a1, a2, 1);
    const int slant = m_letterPara.m_nSlant;
    // The bottom of the old rectangle is the fixed line of the slant. It is read before the loop
    // because RecalcRect replaces the rectangle further down.
    const double y0 = (double)m_rcBounds.bottom;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = m_listParts.GetNext(p);
        // The old slant comes off before the new one goes on.
        if (m_bSlanted) part->SlantOutline(std::tan(m_dSlantAngle * kDegree), y0);
        if (slant != 0) part->SlantOutline(std::tan(-slant * kDegree), y0);
        // The turn comes after the slant, since the slant leans the outline against a horizontal
        // line. The pivot is the placement start without the shift c.
        part->OffsetRotateOutline(dx, dy, m_ptPlaceStart, theta, 1);
        part->RecalcBounds();
    }
    m_bSlanted = slant != 0;
    m_dSlantAngle = slant;
    // The destination becomes the new metric segment, so the next placement measures its shift and
    // turn from here.
    m_ptMetricStart.x = m_ptPlaceStart.x;
    m_ptMetricStart.y = m_ptPlaceStart.y + c;
    m_ptMetricEnd.x = m_ptPlaceEnd.x;
    m_ptMetricEnd.y = m_ptPlaceEnd.y + c;
    RecalcRect();
    // Gives the top-left handle the lean of the letter: 4000 above y0 with a slant of 45 it moves
    // 4000 to the right. This must happen before the shift below, because y0 belongs to the old
    // position, and it expects an upright handle such as ApplyLetterSize leaves.
    if (slantHandle && slant != 0)
        m_ptTopLeftHandle.x = Round(m_ptTopLeftHandle.x - (y0 - m_ptTopLeftHandle.y) * std::tan(-slant * kDegree));
    // RecalcRect does not touch the handles, so they follow the parts here with the same shift and
    // turn.
    for (CTPoint* h : {&m_ptCentreHandle, &m_ptTopRightHandle, &m_ptBottomRightHandle, &m_ptTopLeftHandle}) {
        h->x += dx;
        h->y += dy;
        g_RotationPoint(m_ptPlaceStart, *h, theta);
    }
}

// ---- Transforms of the whole character ------------------------------------------------------------

void CNrvPWord::Move(int dx, int dy)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->Move(dx, dy);
    ForEachRefPoint([&](CTPoint& pt) {
        pt.x += dx;
        pt.y += dy;
    });
    UpdateAdvance();
    RecalcRect();
}

void CNrvPWord::RotateAboutPoint(CTPoint centre, double angle)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->RotateAboutPoint(centre, angle);
    ForEachRefPoint([&](CTPoint& pt) { g_RotationPoint(centre, pt, angle); });
    UpdateAdvance();
    RecalcRect();
}

void CNrvPWord::MirrorAboutLine(CPoint a, CPoint b)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->MirrorAboutLine(a, b, 1);
    double m[3][3];
    g_Set2DMirrorTM(m, a, b);
    ForEachRefPoint([&](CTPoint& pt) { g_TransPOINT(pt, m); });
    UpdateAdvance();
    RecalcRect();
}

// Kind 1 mirrors left to right about the middle x of rc, kind 2 top to bottom about its middle y.
// For another kind the parts still get the call, but the reference points stay where they are.
void CNrvPWord::MirrorAboutCentre(const RECT& rc, int kind, int flag)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->MirrorAboutCentre(rc, kind, flag);
    // Only the two axes have a mirror of the character's own points.
    if (kind == 1 || kind == 2) {
        double m[3][3];
        if (kind == 1)
            g_Set2DMirrorXTM(m, (rc.left + rc.right) / 2);
        else
            g_Set2DMirrorYTM(m, (rc.top + rc.bottom) / 2);
        ForEachRefPoint([&](CTPoint& pt) { g_TransPOINT(pt, m); });
    }
    UpdateAdvance();
    RecalcRect();
}

// Handles run clockwise from 1 at the top-left corner to 8 in the middle of the left side. The
// reference points are scaled away from the edge opposite the handle, and a side of zero length is
// skipped to avoid dividing by it.
void CNrvPWord::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        m_listParts.GetNext(p)->ScaleByHandle(rcOld, handle, dx, dy, centred, 1);
    const double l = rcOld.left, t = rcOld.top, r = rcOld.right, b = rcOld.bottom;
    const double w = r - l, h = b - t;
    const double ex = centred ? 2.0 * dx : dx, ey = centred ? 2.0 * dy : dy;
    const bool left = handle == 1 || handle == 7 || handle == 8;
    const bool right = handle == 3 || handle == 4 || handle == 5;
    const bool top = handle == 1 || handle == 2 || handle == 3;
    const bool bottom = handle == 5 || handle == 6 || handle == 7;
    ForEachRefPoint([&](CTPoint& pt) {
        double x = pt.x, y = pt.y;
        if (left && w != 0.0) x = r - (r - x) * (w - ex) / w;
        if (right && w != 0.0) x = l + (x - l) * (w + ex) / w;
        if (top && h != 0.0) y = b - (b - y) * (h - ey) / h;
        if (bottom && h != 0.0) y = t + (y - t) * (h + ey) / h;
        pt.x = Round(x);
        pt.y = Round(y);
        // Scaled about the centre: the rectangle grows both ways.
        if (centred) {
            // The doubled growth was applied from one edge, so half of it is taken back. For x
            // from 0 to 1000, handle 4 and dx 100, the edges first become 0 and 1200, then -100
            // and 1100.
            if (left || right) pt.x -= dx;
            if (top || bottom) pt.y -= dy;
        }
    });
    UpdateAdvance();
    RecalcRect();
}

// Sides 1 to 4 are top, right, bottom and left. The dragged side moves by the full drag, the
// opposite side stays, and points between move in proportion: halfway up, a top drag of 300 shifts
// x by 150.
void CNrvPWord::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int flag)
{
    if (m_bEmpty) return;
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->SkewByHandle(rc, side, from, to, flag);
    const double w = (double)rc.right - rc.left, h = (double)rc.bottom - rc.top;
    ForEachRefPoint([&](CTPoint& pt) {
        const double x = pt.x, y = pt.y;
        switch (side) {
        case 1:
            if (h != 0.0) pt.x = Round(x - (rc.bottom - y) * ((double)from.x - to.x) / h);
            break;
        case 3:
            if (h != 0.0) pt.x = Round(x - (rc.top - y) * ((double)to.x - from.x) / h);
            break;
        case 2:
            if (w != 0.0) pt.y = Round(y - (rc.left - x) * ((double)to.y - from.y) / w);
            break;
        case 4:
            if (w != 0.0) pt.y = Round(y - (rc.right - x) * ((double)from.y - to.y) / w);
            break;
        default: break;
        }
    });
    UpdateAdvance();
    RecalcRect();
}

void CNrvPWord::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                                     CTPoint p2)
{
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        m_listParts.GetNext(p)->DrawTransformPreview(dp, mode, side, centre, rc, p1, p2);
}

void CNrvPWord::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        m_listParts.GetNext(p)->DrawHandleScalePreview(dp, handle, rcOld, dx, dy, centred);
}

void CNrvPWord::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                     const RECT& rc)
{
    for (POSITION p = m_listParts.GetHeadPosition(); p;)
        m_listParts.GetNext(p)->DrawPlacementPreview(dp, dx, dy, mirror, angle, a, b, rc);
}

void CNrvPWord::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    for (POSITION p = m_listParts.GetHeadPosition(); p;) m_listParts.GetNext(p)->DrawMirrorPreview(dp, p1, p2);
}

// Each part is fitted with the same rcSource, so the parts keep their places relative to each
// other. Only the size of rcBox is used, less 5 in each direction, not its position.
void CNrvPWord::DrawToDC(CDC* dc, const RECT& rcBox, const RECT& rcSource)
{
    for (POSITION p = m_listParts.GetHeadPosition(); p;) {
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        m_listParts.GetNext(p)->GetControlPoints(pts, closed);
        g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, CRect(rcSource), pts);
        g_DrawDevicePath(dc, &pts, closed);
    }
}

/*
 * Paints the design in layers on a device context, for the screen and for print, and turns the
 * stitch chain into segments for the simulation. Stitch work goes through WalkDesignChain, which
 * visits links and objects in sewing order, once for each layer; flags in the shared DRAW_PARA
 * choose the layers and carry state along a walk. Pictures have their own entry points, apart from
 * the screen drawing of the design, so a caller can place them beneath it. The hoop and the
 * markers are computed in pixels, with sizes limited so that they stay readable at different
 * zooms.
 */
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "afxgdi.h"
#include "globals/settings.h"
#include "common/records.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "records/draw_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

constexpr int TOOL_RESHAPE = 2;

// The chain from its head: each object's in link, the object, and last the tail's out link.
template <class LinkFn, class ObjectFn>
void WalkDesignChain(CNrvPrimitive* head, LinkFn&& onLink, ObjectFn&& onObject)
{
    // Stops the walk when an out link leads back to an object already visited.
    std::unordered_set<const CNrvPrimitive*> seen;
    CNrvPrimitive* last = nullptr;
    for (CNrvPrimitive* o = head; o && seen.insert(o).second;) {
        // Only the in link is visited here, so a link shared by two neighbours is handled once:
        // for A and B the order is A's in link, A, B's in link, B, B's out link.
        if (CNrvLink* in = o->GetInLink()) onLink(*in);
        onObject(*o);
        last = o;
        CNrvLink* out = o->GetOutLink();
        o = out ? out->GetNextObject() : nullptr;
    }
    if (last && last->GetOutLink()) onLink(*last->GetOutLink());
}

POINT ToPixels(const DRAW_PARA& dp, POINT design)
{
    // The caller's bNoScroll flag picks the coordinate conversion, so markers must be placed
    // through here to line up with a hoop drawn under the same flag.
    POINT out{};
    if (dp.bNoScroll)
        g_DesignToDevice(dp, design, out);
    else
        g_DesignToClient(dp, design, out);
    return out;
}

// Rounds first and clamps afterwards: 14.0 at scale 0.25 is 3.5, rounds to 4 and comes out as 7
// when the limits are 7 and 14.
int ClampedRound(double v, int lo, int hi) { return std::clamp((int)std::lround(v), lo, hi); }

// The corners of a plus sign around (x, y): arms of half-length l and half-width w.
std::vector<POINT> Cross(int x, int y, int l, int w)
{
    // Twelve corners, clockwise on the screen from the top left of the upper arm. With centre (0,
    // 0), l = 16 and w = 1 they begin (-1,-16), (1,-16), (1,-1), (16,-1).
    return {{x - w, y - l}, {x + w, y - l}, {x + w, y - w}, {x + l, y - w}, {x + l, y + w}, {x + w, y + w},
            {x + w, y + l}, {x - w, y + l}, {x - w, y + w}, {x - l, y + w}, {x - l, y - w}, {x - w, y - w}};
}

// A rectangle with quarter-ellipse corners of the given width and height, as a polygon.
std::vector<POINT> RoundedRect(const RECT& r, int cw, int ch)
{
    // cw and ch are full ellipse sizes, so the radii are half of them: 50 gives 25. The second
    // limit keeps opposite corners from overlapping in a small rectangle.
    const double rx = std::min(cw / 2.0, (r.right - r.left) / 2.0), ry = std::min(ch / 2.0, (r.bottom - r.top) / 2.0);
    // The centres run top right, top left, bottom left, bottom right, matching the quadrants that
    // the angle sweeps through for q = 0 to 3.
    const double cx[4] = {r.right - rx, r.left + rx, r.left + rx, r.right - rx};
    const double cy[4] = {r.top + ry, r.top + ry, r.bottom - ry, r.bottom - ry};
    std::vector<POINT> pts;
    constexpr int STEPS = 8;
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= STEPS; ++i) {
            // For q = 0 the angle goes from 0 to 90 degrees, from (right, top + ry) to (right -
            // rx, top). The sine is subtracted because y grows downwards. Nine points a corner
            // make 36 in all.
            const double a = (q * 90.0 + 90.0 * i / STEPS) * M_PI / 180.0;
            pts.push_back({(LONG)std::lround(cx[q] + rx * std::cos(a)), (LONG)std::lround(cy[q] - ry * std::sin(a))});
        }
    return pts;
}

// Kind 1 is an ellipse, 2 a rounded rectangle, and any other value a plain rectangle. OutlineShape
// must keep the same mapping, or the outlines would not follow the hatched band.
void MakeShapeRegion(CRgn& rgn, int kind, const RECT& r, int cw, int ch)
{
    if (kind == 1) {
        rgn.CreateEllipticRgnIndirect(&r);
    } else if (kind == 2) {
        const std::vector<POINT> pts = RoundedRect(r, cw, ch);
        rgn.CreatePolygonRgn(pts.data(), (int)pts.size(), ALTERNATE);
    } else {
        rgn.CreateRectRgnIndirect(&r);
    }
}

void OutlineShape(CDC* dc, int kind, const RECT& r, int cw, int ch)
{
    if (kind == 1) {
        dc->Ellipse(&r);
    } else if (kind == 2) {
        const std::vector<POINT> pts = RoundedRect(r, cw, ch);
        dc->Polygon(pts.data(), (int)pts.size());
    } else {
        dc->Rectangle(&r);
    }
}

}  // namespace

void CNrvStyle::DrawDesign(DRAW_PARA& dp)
{
    CDC* dc = dp.pDC;
    if (!dc) return;
    // The old background and raster modes are put back at the end; the only early return comes
    // before they are changed.
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    const int oldRop = dc->SetROP2(R2_COPYPEN);

    // The order of the calls is the stacking order: the hoop lies lowest, then vector objects,
    // then embroidery and guide lines, then stitches, with the two markers on top.
    DrawHoop(dp);
    if (dp.bShowVector)
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
            if (o->GetKind() == PRIM_KIND_VECTOR) o->Draw(&dp);
        }
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        // Guide lines are drawn in either mode, but embroidery objects are skipped during slow
        // show.
        if ((o->GetKind() == PRIM_KIND_EMBROIDERY && !dp.bSlowShow) || o->GetKind() == PRIM_KIND_GUIDELINE)
            o->Draw(&dp);
    }

    CNrvPrimitive* head = GetChainHead();
    const bool plain = !dp.bShow3D && !dp.bSlowShow;
    if (dp.bShowStitchLines) {
        if (plain) {
            // The flag lives in dp and is shared by the whole walk, so each pass clears it first;
            // otherwise a value left by one pass would carry into the next.
            dp.bCursorPassed = 0;
            // In the plain view this pass comes first, and the flat pass below then draws over it.
            WalkDesignChain(head, [&](CNrvLink& l) { l.DrawAfterCursor(&dp); },
                            [&](CNrvPrimitive& o) { o.DrawStitchesAfterCursor(&dp); });
        }
        dp.bCursorPassed = 0;
        WalkDesignChain(head, [&](CNrvLink& l) { l.DrawFlat(&dp); }, [&](CNrvPrimitive& o) { o.DrawStitches(&dp); });
    }
    if (dp.bShowFunctionCodes && plain) {
        dp.bCursorPassed = 0;
        dp.bSequinOn = 0;
        WalkDesignChain(head, [&](CNrvLink& l) { l.DrawMarks(&dp); }, [&](CNrvPrimitive& o) { o.DrawStitchMarks(&dp); });
    }
    if (dp.bShowStitchPoints && plain) {
        dp.bCursorPassed = 0;
        WalkDesignChain(head, [&](CNrvLink& l) { l.DrawPoints(&dp); },
                        [&](CNrvPrimitive& o) { o.DrawStitchPoints(&dp); });
    }

    // An active start point wins; otherwise the first stitch of the chain head is marked, and a
    // design with neither gets no start marker.
    if (m_bStartEndActive) {
        DrawStartMarker(dp, m_ptStart.x, m_ptStart.y);
    } else if (head && head->GetStitchCount() > 0) {
        CStitchPos s;
        head->GetFirstStitch(s);
        DrawStartMarker(dp, s.x, s.y);
    }
    DrawCursorMarker(dp);

    dc->SetROP2(oldRop);
    dc->SetBkMode(oldBk);
}

void CNrvStyle::DrawImageObjects(DRAW_PARA& dp)
{
    // DrawDesign does not draw picture objects, so the screen shows them only if this is called as
    // well.
    if (!dp.bShowBitmap || dp.bSlowShow) return;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_IMAGE) o->Draw(&dp);
    }
}

void CNrvStyle::DrawDesignForPrint(DRAW_PARA& dp)
{
    CDC* dc = dp.pDC;
    if (!dc) return;
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_IMAGE && dp.bShowBitmap) continue;  // printed beneath, on their own
        o->DrawSelected(&dp);
    }
    CNrvPrimitive* head = GetChainHead();
    if (dp.bShowStitchLines)
        WalkDesignChain(head, [&](CNrvLink& l) { l.PrintFlat(&dp); },
                        [&](CNrvPrimitive& o) { o.DrawStitchesInRect(&dp); });
    // Unlike DrawDesign, printing does not look at bSlowShow; only the 3D view suppresses codes
    // and points.
    if (dp.bShowFunctionCodes && !dp.bShow3D) {
        dp.bCursorPassed = 0;
        dp.bSequinOn = 0;
        WalkDesignChain(head, [&](CNrvLink& l) { l.PrintMarks(&dp); },
                        [&](CNrvPrimitive& o) { o.DrawStitchMarksInRect(&dp); });
    }
    if (dp.bShowStitchPoints && !dp.bShow3D)
        WalkDesignChain(head, [&](CNrvLink& l) { l.PrintPoints(&dp); },
                        [&](CNrvPrimitive& o) { o.DrawStitchPointsInRect(&dp); });
    dc->SetROP2(oldRop);
    dc->SetBkMode(oldBk);
}

void CNrvStyle::DrawImageObjectsForPrint(DRAW_PARA& dp)
{
    if (!dp.bShowBitmap) return;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_IMAGE) o->DrawSelected(&dp);
    }
}

void CNrvStyle::DrawHoop(DRAW_PARA& dp)
{
    if (!m_bShowHoop || !dp.pDC) return;
    RECT device;
    g_DesignToDeviceRect(dp, m_rcHoop, device);
    CRect visible(device);
    if (!g_IsRectVisible(&dp, &visible)) return;
    RECT inner;
    if (dp.bNoScroll)
        inner = device;
    else
        g_DesignToClientRect(dp, m_rcHoop, inner);
    CRect outer(inner);
    // The margin is added after conversion to pixels, so the band stays 10 pixels wide at every
    // zoom.
    outer.InflateRect(10, 10);
    // A quarter of the height is used for both directions, giving round corners: a hoop 400 pixels
    // high gets 100, which RoundedRect halves to a radius of 50.
    const int corner = (inner.bottom - inner.top) / 4;

    // The band between the two shapes is hatched; both edges are drawn.
    CDC* dc = dp.pDC;
    CRgn in, out, band;
    MakeShapeRegion(in, m_nHoopKind, inner, corner, corner);
    MakeShapeRegion(out, m_nHoopKind, outer, corner, corner);
    // CombineRgn needs a destination region that already exists; this empty one is overwritten by
    // the result.
    band.CreateRectRgn(0, 0, 0, 0);
    // The inner shape lies within the outer one, so exclusive-or leaves just the ring between
    // them.
    band.CombineRgn(&out, &in, RGN_XOR);
    CBrush hatch;
    hatch.CreateHatchBrush(HS_DIAGCROSS, m_clrHoop);
    dc->FillRgn(&band, &hatch);

    CPen pen(PS_SOLID, 1, m_clrHoop);
    CPen* oldPen = dc->SelectObject(&pen);
    // Without the null brush the outline calls would fill their shapes and cover the hatching.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    OutlineShape(dc, m_nHoopKind, inner, corner, corner);
    OutlineShape(dc, m_nHoopKind, outer, corner, corner);
    // The old objects go back before the local pen is destroyed, since a GDI object must not be
    // deleted while it is selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CNrvStyle::DrawStartMarker(DRAW_PARA& dp, int x, int y)
{
    if (!dp.bShowFunctionCodes || !dp.pDC) return;
    const POINT p = ToPixels(dp, POINT{x, y});
    // e is half the side of an equilateral triangle centred on p. At scale 1 it is 14, so h1 is 16
    // and h2 is 8: the triangle is 28 wide and 24 high.
    const int e = ClampedRound(14.0 * dp.dScale, 7, 14);
    const int h1 = (int)std::lround(2.0 * e / std::sqrt(3.0)), h2 = (int)std::lround(e / std::sqrt(3.0));
    // Polyline does not close a figure, so the first corner is repeated as the fourth point.
    const POINT tri[4] = {{p.x, p.y - h1}, {p.x + e, p.y + h2}, {p.x - e, p.y + h2}, {p.x, p.y - h1}};
    CPen pen(PS_SOLID, 2, g_nColorSolution == 2 ? RGB(255, 0, 255) : RGB(0, 255, 0));
    CPen* old = dp.pDC->SelectObject(&pen);
    dp.pDC->Polyline(tri, 4);
    dp.pDC->SelectObject(old);
}

void CNrvStyle::DrawCursorMarker(DRAW_PARA& dp)
{
    if (dp.nToolId == TOOL_RESHAPE || !dp.bScreen || !dp.pDC || !HasStitches() || !m_StitchCursor.bValid) return;
    const POINT p = ToPixels(dp, POINT{m_StitchCursor.stitch.x, m_StitchCursor.stitch.y});
    // The arm length stays at 16 up to scale 2, then grows until it reaches the limit of 30 at
    // scale 3.75.
    const int c = ClampedRound(8.0 * dp.dScale, 16, 30);
    const bool black = g_nColorSolution != 1 && g_nColorSolution != 2;
    const COLORREF innerColour = black ? RGB(255, 0, 0) : RGB(0, 0, 0);
    const COLORREF borderColour = black ? RGB(0, 255, 0) : RGB(255, 0, 0);

    // The outer cross is 2 pixels longer and 2 pixels wider on each side, so the ring left by the
    // exclusive-or is an even 2-pixel border.
    const std::vector<POINT> inner = Cross(p.x, p.y, c, 1), outer = Cross(p.x, p.y, c + 2, 3);
    CRgn in, out, ring;
    in.CreatePolygonRgn(inner.data(), (int)inner.size(), ALTERNATE);
    out.CreatePolygonRgn(outer.data(), (int)outer.size(), ALTERNATE);
    ring.CreateRectRgn(0, 0, 0, 0);
    ring.CombineRgn(&out, &in, RGN_XOR);
    CBrush innerBrush, borderBrush;
    innerBrush.CreateSolidBrush(innerColour);
    borderBrush.CreateSolidBrush(borderColour);
    dp.pDC->FillRgn(&in, &innerBrush);
    dp.pDC->FillRgn(&ring, &borderBrush);
}

// The merging, filtering and shifting below run over the whole of out, so segments already in it
// would be changed too. Dropped segments are deleted here; the rest pass to the caller.
void CNrvStyle::BuildSimulationSegments(DRAW_PARA& dp, CObList& out)
{
    WalkDesignChain(GetChainHead(), [&](CNrvLink& l) { l.BuildSimSegments(&dp, out); },
                    [&](CNrvPrimitive& o) { o.AppendSimSegments(&dp, out); });

    // Same-coloured neighbours that meet at one point become one segment.
    for (POSITION p = out.GetHeadPosition(); p;) {
        POSITION at = p;
        CSimSegment* a = static_cast<CSimSegment*>(out.GetNext(p));
        // GetNext has moved p on to the following segment; a null p means a was the last one and
        // has no neighbour to join.
        if (!p) break;
        CSimSegment* b = static_cast<CSimSegment*>(out.GetAt(p));
        if (a->m_clrThread != b->m_clrThread || a->m_listStitch.IsEmpty() || b->m_listStitch.IsEmpty()) continue;
        const CStitchPos& end = a->m_listStitch.GetTail();
        const CStitchPos& start = b->m_listStitch.GetHead();
        if (end.x != start.x || end.y != start.y) continue;
        a->m_listStitch.RemoveTail();
        // The stitches of a are put in front of b, not the other way round, because p still points
        // at b and b can then join its own neighbour. With a = (0,0),(5,0) and b = (5,0),(9,0), a
        // loses its tail and b becomes (0,0),(5,0),(9,0). Walking a backwards keeps the order.
        for (POSITION q = a->m_listStitch.GetTailPosition(); q;) b->m_listStitch.AddHead(a->m_listStitch.GetPrev(q));
        out.RemoveAt(at);
        delete a;
    }
    for (POSITION p = out.GetHeadPosition(); p;) {
        POSITION at = p;
        CSimSegment* s = static_cast<CSimSegment*>(out.GetNext(p));
        // Fewer than two stitches make no line to show. This runs after merging, so a lone stitch
        // at a shared point has already been joined to its neighbour.
        if (s->m_listStitch.GetCount() > 1) continue;
        out.RemoveAt(at);
        delete s;
    }

    RECT bounds;
    GetDesignBounds(bounds);
    for (POSITION p = out.GetHeadPosition(); p;) {
        CSimSegment* s = static_cast<CSimSegment*>(out.GetNext(p));
        for (POSITION q = s->m_listStitch.GetHeadPosition(); q;) {
            CStitchPos& st = s->m_listStitch.GetNext(q);
            // Moves the segments so that the top left corner of the design bounds becomes (0, 0);
            // the segment's own bounds are recalculated once its stitches have moved.
            st.x -= bounds.left;
            st.y -= bounds.top;
        }
        s->RecalcBoundRect();
    }
}

/*
 * Traces a picture's colours into filled group curves and adds them to the design as one undo
 * step; the tracing, placing and bounds helpers also serve the stitch conversion. Tracing runs to
 * its end first, collecting the curves and the union of their bounds, because the scale to the
 * target size depends on that union. Curves join the design only after the last chance to cancel,
 * so until then they can simply be deleted.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "commands/image_conversions.h"
#include "image/picture_file.h"
#include "image/trace_regions.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/group_curve.h"
#include "primitives/nrvprimitive.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"


void g_UniteTracedRect(RECT& into, const RECT& r)
{
    RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
    // Only the all-zero rectangle counts as empty; a rectangle without area elsewhere still takes
    // part.
    if (n.left == n.right && n.top == n.bottom && n.left == 0 && n.top == 0) return;
    // Without this case the first union would stretch to the point 0,0. Uniting {300, 200, 100,
    // 50} into an empty one gives {100, 50, 300, 200}.
    if (into.left == into.right && into.top == into.bottom && into.left == 0 && into.top == 0) {
        into = n;
        return;
    }
    into.left = std::min(into.left, n.left);
    into.top = std::min(into.top, n.top);
    into.right = std::max(into.right, n.right);
    into.bottom = std::max(into.bottom, n.bottom);
}

namespace {

// Design units of a print size in millimetres; -1 where it cannot be placed (no resolution, or
// a size that leaves the design's coordinates).
long long PrintUnits(unsigned pixels, double dotsPerCm)
{
    // Written as a negation so that a NaN resolution is refused as well as zero and negative ones.
    if (!(dotsPerCm > 0)) return -1;
    // Pixels over dots per centimetre give centimetres, and times 10 millimetres: 400 pixels at 40
    // dots are 100 mm.
    const double units = g_LengthToCoord(pixels / dotsPerCm * 10.0);
    if (!std::isfinite(units) || units > (double)(INT_MAX / 2 - TRACE_ORIGIN)) return -1;
    return g_FloatToInt(units);
}

}  // namespace

RECT g_PictureTargetRect(const fipWinImage& picture)
{
    const unsigned w = picture.isValid() ? picture.getWidth() : 0;
    const unsigned h = picture.isValid() ? picture.getHeight() : 0;
    long long W = PrintUnits(w, picture.isValid() ? picture.getHorizontalResolution() : 0);
    long long H = PrintUnits(h, picture.isValid() ? picture.getVerticalResolution() : 0);
    // One unusable axis drops both to the pixel size, so the two never mix scales. A 300 by 200
    // picture then becomes 30000 by 20000 units.
    if (W < 0 || H < 0) {
        W = (long long)w * 100;
        H = (long long)h * 100;
    }
    return RECT{TRACE_ORIGIN, (LONG)(TRACE_ORIGIN - H), (LONG)(TRACE_ORIGIN + W), TRACE_ORIGIN};
}

RECT g_PictureTraceFrame(const fipWinImage& picture)
{
    const long long w = picture.isValid() ? picture.getWidth() : 0;
    const long long h = picture.isValid() ? picture.getHeight() : 0;
    // Equals the target rectangle when that one falls back to pixel size, in which case placing
    // changes no sizes.
    return RECT{TRACE_ORIGIN, (LONG)(TRACE_ORIGIN - 100 * h), (LONG)(TRACE_ORIGIN + 100 * w), TRACE_ORIGIN};
}

void g_PlaceTracedShape(CNrvPrimitive* shape, const RECT& U, const RECT& T)
{
    // The handle moves by the difference of the corners: with a shared left edge, a U 30000 wide
    // and a T 15000 wide give -15000, which halves the width.
    shape->ScaleByHandle(U, 3, T.right - U.right, T.top - U.top, 0, 0);
    // Each shape of a picture gets the same shift, so their places relative to each other hold.
    shape->Move(TRACE_ORIGIN - (T.left + T.right) / 2, TRACE_ORIGIN - (T.top + T.bottom) / 2);
    shape->RecalcBounds();
}

bool g_TraceToGroupCurves(CNrvStyle& style, const fipWinImage& picture, CList<COLORREF, COLORREF>& colours,
                          std::vector<CNrvPGroupCurve*>& curves, std::vector<COLORREF>& curveColours, RECT& U,
                          const ImageProgressFn& progress)
{
    std::vector<COLORREF> list;
    for (POSITION p = colours.GetHeadPosition(); p;) list.push_back(colours.GetNext(p));
    const int total = (int)list.size();
    // At least one, or the loop below would never advance.
    const int batch = std::max(1, g_nImageTraceThreads);
    // Frees the regions not yet converted and the curves made so far, then returns false for the
    // caller to pass on.
    auto cancel = [&](std::vector<TracedRegionList>& traced) {
        for (TracedRegionList& r : traced) g_FreeTracedRegions(r);
        for (CNrvPGroupCurve* c : curves) delete c;
        curves.clear();
        curveColours.clear();
        return false;
    };
    for (int start = 0; start < total; start += batch) {
        // The last batch may be short: 10 colours in batches of 4 run as 4, 4 and 2.
        const int n = std::min(batch, total - start);
        std::vector<TracedRegionList> traced((size_t)n);
        if (!g_ReportImageProgress(progress, start, total)) return cancel(traced);
        g_TraceColors(picture, &list[(size_t)start], n, traced.data());
        for (int i = 0; i < n; ++i) {
            const COLORREF colour = list[(size_t)(start + i)];
            CVectorPara para;
            para.m_nLineStyle = style.m_vpCurrent.m_nLineStyle;
            para.m_nLineWidth = style.m_vpCurrent.m_nLineWidth;
            para.m_nFillType = 1;
            para.m_clrLine = para.m_clrFill = colour;
            TracedRegionList& regions = traced[(size_t)i];
            while (!regions.IsEmpty()) {
                // Taken off the list before conversion, so a cancel cannot free the same region
                // twice.
                TracedRegion* region = regions.RemoveHead();
                CNrvPGroupCurve* curve = CNrvPGroupCurve::CNrvPGroupCurveFromList(&style, *region, 0);
                delete region;
                curve->SetVectorPara(para);
                curve->SetSelected(0);
                curve->RecalcBounds();
                RECT b;
                curve->GetBounds(b);
                g_UniteTracedRect(U, b);
                // Stored before progress is reported, so that a cancel at that point deletes this
                // curve too.
                curves.push_back(curve);
                curveColours.push_back(colour);
                if (!g_ReportImageProgress(progress, start + i, total)) return cancel(traced);
            }
        }
    }
    if (g_ReportImageProgress(progress, total, total)) return true;
    // Each region has been converted by now, so only the curves are left to free.
    std::vector<TracedRegionList> none;
    return cancel(none);
}

RECT ImageToVector(CNrvStyle& style, fipWinImage picture, CList<COLORREF, COLORREF>& colours,
                   const ImageProgressFn& progress)
{
    RECT result{0, 0, 0, 0};
    const RECT T = g_PictureTargetRect(picture);
    RECT U{0, 0, 0, 0};
    std::vector<CNrvPGroupCurve*> made;
    std::vector<COLORREF> madeColours;
    if (!g_TraceToGroupCurves(style, picture, colours, made, madeColours, U, progress)) return result;
    // Nothing traced means no undo step.
    if (made.empty()) return result;
    // Notes the cursor and stitch total before the curves are added.
    auto* item = new UNREDO_ITEM(style.m_nCursorStitch, style.m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_ADDED;
    for (CNrvPGroupCurve* curve : made) {
        style.AddObject(curve);
        // Maps the union of the shapes onto the target, where the stitch conversion maps the whole
        // picture's frame.
        g_PlaceTracedShape(curve, U, T);
        RECT full;
        curve->GetFullBounds(full);
        g_UniteTracedRect(result, full);
        atom->listObject.AddTail(curve);
    }
    item->listAtom.AddHead(atom);
    style.PushUndo(130, item);
    // The magic tool's curve finders also find nothing while this is off.
    style.m_bShowVector = 1;
    return result;
}

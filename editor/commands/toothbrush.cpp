/*
 * Turns a picture into manual runs, one for each chosen colour found in it. g_ToothBrushStitch
 * samples the picture on a grid, sorts the samples by colour, has each set ordered into a path and
 * passes the finished runs to CNrvStyle::InsertConvertedObjects, which links them in after the
 * cursor object and records one undo step. The size check and the cancel points all come before
 * the first change to the design, so leaving early needs no clean-up there.
 */
#include "commands/toothbrush.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/records.h"
#include "image/toothbrush_tour.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/image.h"
#include "primitives/manual_run.h"
#include "primitives/nrvprimitive.h"

int g_nToothBrushLength = 50;
int g_nToothBrushDensity = 50;
int g_nToothBrushThreads = 4;

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// The sampled rows and their points, which the rows do not own.
struct SampledRows {
    CTypedPtrList<CObList, CImagelineData*> rows;
    // Also runs on the early returns. The points go before their row, because only the row's list
    // leads to them.
    ~SampledRows()
    {
        while (!rows.IsEmpty()) {
            CImagelineData* row = rows.RemoveHead();
            while (!row->m_listPoint.IsEmpty()) delete row->m_listPoint.RemoveHead();
            delete row;
        }
    }
};

// One colour's samples relative to their bounding rectangle's top-left corner.
struct ColourSamples {
    std::vector<TourPoint> points;
    // Starts at the largest value so that the first sample replaces it. A colour without samples
    // keeps it, but its empty set is never used.
    int left = INT_MAX;
    int top = INT_MAX;
};

}  // namespace

ToothBrushResult g_ToothBrushStitch(CNrvStyle& style, const CString& path, CList<COLORREF, COLORREF>& colours,
                                    int length, int density, RECT& out, const ImageProgressFn& progress)
{
    out = RECT{0, 0, 0, 0};
    // A length of 50 gives a step of 500; a length of 3 is raised to 10 and gives 100.
    const int stepX = std::max(length, TOOTHBRUSH_MIN_STEP) * 10;
    const int stepY = std::max(density, TOOTHBRUSH_MIN_STEP) * 10;

    SampledRows sampled;
    {
        // The inner block frees the picture once it is sampled, before the ordering starts.
        std::unique_ptr<CNrvPImage> picture(CNrvPImage::ConstructFromFile(&style, path));
        RECT b;
        picture->GetBounds(b);
        // A picture narrower than one step gives 0 columns and so a product of 0, which is why the
        // rows are also checked alone. Widening to long long first keeps the subtraction from
        // overflowing.
        const long long columns = ((long long)b.right - b.left) / stepX;
        const long long rows = ((long long)b.bottom - b.top) / stepY;
        // Every row is a record of its own, also an empty one.
        if (columns * rows > TOOTHBRUSH_MAX_SAMPLES || rows > TOOTHBRUSH_MAX_SAMPLES)
            return ToothBrushResult::TooManySamples;
        picture->SampleColorGrid(sampled.rows, stepX, stepY, colours);
    }

    std::vector<COLORREF> list;
    for (POSITION p = colours.GetHeadPosition(); p;) list.push_back(colours.GetNext(p));
    // Maps to a list of indexes because a colour may be listed twice; each entry then gets all the
    // samples.
    std::unordered_map<COLORREF, std::vector<size_t>> byColour;
    for (size_t i = 0; i < list.size(); ++i) byColour[list[i]].push_back(i);
    std::vector<ColourSamples> samples(list.size());
    for (POSITION r = sampled.rows.GetHeadPosition(); r;) {
        CImagelineData* row = sampled.rows.GetNext(r);
        for (POSITION p = row->m_listPoint.GetHeadPosition(); p;) {
            const CImagePointData* pt = row->m_listPoint.GetNext(p);
            const auto it = byColour.find((COLORREF)pt->m_clrPoint);
            if (it == byColour.end()) continue;
            for (size_t i : it->second) {
                ColourSamples& s = samples[i];
                s.points.emplace_back(pt->m_nX, pt->m_nY);
                s.left = std::min(s.left, pt->m_nX);
                s.top = std::min(s.top, pt->m_nY);
            }
        }
    }
    std::vector<std::vector<TourPoint>> sets(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Needs the final corner, hence a second pass: with left 1200, x values of 1200 and 1700
        // become 0 and 500. The corner is added back when the run is made.
        for (TourPoint& p : samples[i].points) {
            p.first -= samples[i].left;
            p.second -= samples[i].top;
        }
        sets[i].swap(samples[i].points);
    }

    // Ordered in batches so that progress and cancel are heard between them.
    const int total = (int)sets.size();
    // At least 1, or the loop would not advance. Ten colours with four threads go in batches of 4,
    // 4 and 2.
    const int batch = std::max(1, g_nToothBrushThreads);
    for (int start = 0; start < total; start += batch) {
        if (!g_ReportImageProgress(progress, start, total)) return ToothBrushResult::Cancelled;
        const int n = std::min(batch, total - start);
        g_OrderTourSets(&sets[(size_t)start], n, g_nToothBrushThreads);
    }
    if (!g_ReportImageProgress(progress, total, total)) return ToothBrushResult::Cancelled;

    // From here on the design changes: the palette as it was goes into the step first.
    auto* palette = new UNREDO_ATOM;
    std::memcpy(palette->Palette, style.m_Palette, sizeof(style.m_Palette));
    palette->nUsedColorCount = style.m_nUsedColorCount;
    palette->nCurColorIndex = style.m_nCurColorIndex;
    palette->nKind = UNDO_ATOM_PALETTE;
    CObList objects;
    for (size_t i = 0; i < list.size(); ++i) {
        // Comes before the test for an empty set, so a colour without samples enters the palette
        // too.
        const int index = style.FindOrAddThreadColor(list[i]);
        if (sets[i].empty()) continue;
        CList<CTPoint, CTPoint> points;
        for (const TourPoint& p : sets[i]) points.AddTail(CTPoint(p.first + samples[i].left, p.second + samples[i].top));
        auto* run = new CNrvPManualRun(&style, points, MANUAL_KIND_RUN);
        run->SetColorIndex(index);
        objects.AddTail(run);
    }
    style.InsertConvertedObjects(&out, objects, palette);
    return ToothBrushResult::Done;
}

// Links the objects in after the cursor object in list order, selects them and pushes one step
// that also takes over the palette atom. The caller fills that atom before it changes the palette.
RECT* CNrvStyle::InsertConvertedObjects(RECT* out, CObList& objects, UNREDO_ATOM* palette)
{
    *out = RECT{0, 0, 0, 0};
    POSITION kept = nullptr;
    const int editState = GetCursorEditState(kept);
    // Made before the insertion, so the step holds the old cursor and total.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* added = new UNREDO_ATOM;
    CNrvPrimitive* anchor = GetCursorObject();
    for (POSITION p = objects.GetHeadPosition(); p;) {
        CNrvPrimitive* obj = Prim(objects.GetNext(p));
        InsertObjectAfter(anchor, obj);
        obj->SetSelected(1);
        obj->RecalcBounds();
        CRect r;
        obj->GetFullBounds(r);
        CRect u(*out);
        // An empty rectangle adds nothing to a union, so the zero start does not pull the origin
        // into the bounds.
        u.UnionRect(u, r);
        *out = u;
        added->listObject.AddTail(obj);
        // Moving the anchor on keeps the order: after X, the objects A and B give X, A, B rather
        // than X, B, A.
        anchor = obj;
    }
    added->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddTail(added);
    // The total must be current before the cursor can be put on the last stitch.
    CountAllStitches();
    if (editState == 1) SetStitchCursorToPos(kept);
    else LocateCursorStitch(m_nStitchTotal);
    // Undo takes the objects out before it puts the palette back.
    palette->nKind = UNDO_ATOM_PALETTE;
    item->listAtom.AddTail(palette);
    PushUndo(206, item);
    return out;
}

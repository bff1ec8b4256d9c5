/*
 * Turns a picture into stitch objects in two halves. The first traces the colours to temporary
 * group curves, places them at print size and builds satin columns for narrow regions or one
 * tatami fill for the rest. It can be cancelled, because the new objects and the curves are still
 * owned locally and are freed on return. The second half has no way out: it adds palette colours,
 * inserts and joins the objects, generates their stitches and records a single undo step.
 */
#include <vector>

#include "commands/command_helpers.h"
#include "commands/image_conversions.h"
#include "image/inscribed_radius.h"
#include "image/picture_file.h"
#include "image/trace_regions.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "ostrel/column_split.h"
#include "primitives/complex.h"
#include "primitives/contour_lines.h"
#include "primitives/group_curve.h"
#include "primitives/nrvprimitive.h"
#include "primitives/twain.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"
#include "records/utilities.h"

namespace {

using cmdhelp::SetTatami;

// Regions at most this wide (inscribed radius, design units) become satin columns.
constexpr int kSatinRadius = 2000;

// Laid over copies of the design's defaults, so every field not set here keeps the user's value.
// The magic tool's satin preset differs: it leaves compensation off with an amount of 20, where
// this one turns it on with 30.
void SetSatin(CStitchFillType& fill, CStitchEffect& effect)
{
    fill.m_nStitchType = FILL_SATIN;
    fill.m_Satin.m_nSpacing = 45;
    effect.m_Jump.m_bUse = 1;
    effect.m_Underlay.m_Layer[0].m_bUse = 1;
    effect.m_Underlay.m_Layer[0].m_nType = 0;
    effect.m_Underlay.m_Layer[0].m_nEdgeDist1 = 40;
    effect.m_Compensate.m_bUse = 1;
    effect.m_Compensate.m_nSide = 0;
    effect.m_Compensate.m_nAmount = 30;
}

void FreeColumns(CTypedPtrList<CObList, CTwainline*>& columns)
{
    while (!columns.IsEmpty()) delete columns.RemoveHead();
}

// The object's main outline flattened, a closed one ending where it starts.
void FlatOutline(CNrvPrimitive* o, CList<CTPoint, CTPoint>& line)
{
    CList<CTPoint, CTPoint> ctrl;
    int closed = 0;
    o->GetControlPoints(ctrl, closed);
    if (ctrl.IsEmpty()) return;
    g_TBCurveToLine(ctrl, line, closed);
    // The repeated first point adds the closing side, so A, B, C becomes A, B, C, A and the
    // nearest-point search can also land between C and A.
    if (closed && !line.IsEmpty()) line.AddTail(line.GetHead());
}

// Owns the new objects until the design takes them. An early return deletes them through the
// destructor, so both lists must be cleared once the objects are handed over.
struct Made {
    std::vector<CNrvPrimitive*> fills, columns;
    ~Made()
    {
        for (CNrvPrimitive* o : fills) delete o;
        for (CNrvPrimitive* o : columns) delete o;
    }
};

}  // namespace

RECT ImageToStitches(CNrvStyle& style, fipWinImage picture, CList<COLORREF, COLORREF>& colours,
                     const ImageProgressFn& progress)
{
    RECT result{0, 0, 0, 0};
    const RECT T = g_PictureTargetRect(picture);
    const RECT F = g_PictureTraceFrame(picture);
    RECT U{0, 0, 0, 0};
    std::vector<CNrvPGroupCurve*> groups;
    struct GroupsGuard {
        std::vector<CNrvPGroupCurve*>& g;
        // The group curves only supply geometry and never enter the design, so they are deleted on
        // each way out, success included.
        ~GroupsGuard()
        {
            for (CNrvPGroupCurve* c : g) delete c;
        }
    } groupsGuard{groups};

    // Palette entries are only added once the conversion cannot be cancelled any more.
    std::vector<COLORREF> groupColours;
    if (!g_TraceToGroupCurves(style, picture, colours, groups, groupColours, U, progress)) return RECT{0, 0, 0, 0};
    // Placed by the picture's frame, not by the traced shapes' bounds U: a colour deleted in the
    // dialog leaves the other shapes their size and place.
    for (CNrvPGroupCurve* curve : groups) {
        g_PlaceTracedShape(curve, F, T);
        RECT full;
        curve->GetFullBounds(full);
        g_UniteTracedRect(result, full);
    }

    Made made;
    std::vector<int> fillGroup, columnGroup;  // the group each new object came from
    for (size_t g = 0; g < groups.size(); ++g) {
        // The bounds gathered so far are already in result, so a cancel returns an explicit empty
        // rectangle instead.
        if (!g_ReportImageProgress(progress, (int)g, (int)groups.size())) return RECT{0, 0, 0, 0};
        CComplexlineList outlines;
        // Works on copies, because the outlines are later deleted or given to a fill while the
        // group curve is still deleted by its guard.
        g_CopyLines(groups[g]->GetLines(), outlines);
        int radius = 0;
        g_GetInscribedRadius(outlines, &radius);
        CStitchFillType fill = style.m_DefFillType;
        CStitchEffect effect = style.m_DefEffect;
        bool columnsMade = false;
        // The radius is measured after placement, so the limit applies to the printed size, not to
        // pixels: 2000 still tries satin, 2001 goes straight to tatami, and so does a radius of 0.
        if (radius >= 1 && radius <= kSatinRadius) {
            SetSatin(fill, effect);
            CTypedPtrList<CObList, CTwainline*> columns;
            g_GetSplitOstrelOfImage(outlines, 1, columns);
            for (POSITION p = columns.GetHeadPosition(); p;) {
                CTwainline* column = columns.GetNext(p);
                auto* twain = new CNrvPTwain(&style, column->m_listRail1, column->m_listRail2);
                twain->SetDirectionLines(column->m_listDirection);
                twain->ExtendDirectionLines();
                made.columns.push_back(twain);
                columnGroup.push_back((int)g);
                columnsMade = true;
            }
            // The columns are freed only after the last satin object has been built from their
            // rails and direction lines.
            FreeColumns(columns);
            if (columnsMade) g_DeleteObListObjects(outlines);
        }
        if (!columnsMade) {
            // A narrow region that split into no columns arrives here with the satin settings in
            // place, so both records start again from the defaults.
            fill = style.m_DefFillType;
            effect = style.m_DefEffect;
            SetTatami(fill, effect);
            made.fills.push_back(new CNrvPComplex(&style, outlines, 1));
            fillGroup.push_back((int)g);
            // The fill has taken over the outline records; this drops the pointers without
            // deleting them.
            outlines.RemoveAll();
        }
        // The parameters of this group's new objects.
        auto apply = [&](std::vector<CNrvPrimitive*>& list, const std::vector<int>& from) {
            for (size_t i = 0; i < list.size(); ++i) {
                // The lists grow over all regions, so objects of earlier regions, which already
                // have their own parameters, are skipped.
                if (from[i] != (int)g) continue;
                list[i]->SetFillType(fill);
                list[i]->SetEffect(effect);
            }
        };
        apply(made.fills, fillGroup);
        apply(made.columns, columnGroup);
    }

    // From here on the design changes.
    std::vector<int> colourIndex(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) colourIndex[g] = style.FindOrAddThreadColor(groupColours[g]);
    // The first region's objects take the connection as it was; the design's after-object
    // connection then ties in after trims for the later ones.
    CStitchConnectType firstConnect = style.m_DefConnectType;
    // This changes the design's own default and stays in force afterwards, which is why the
    // earlier value is copied first.
    style.m_DefConnectType.m_LinkAfter.m_bLockAfterTrim = 1;
    const CStitchConnectType laterConnect = style.m_DefConnectType;
    auto settle = [&](std::vector<CNrvPrimitive*>& list, const std::vector<int>& from) {
        for (size_t i = 0; i < list.size(); ++i) {
            // The test is on the region, not on the position in the list: if region 0 gave three
            // columns, all three get the first connection.
            list[i]->SetConnectType(from[i] == 0 ? firstConnect : laterConnect);
            list[i]->SetColorIndex(colourIndex[(size_t)from[i]]);
        }
    };
    settle(made.fills, fillGroup);
    settle(made.columns, columnGroup);

    POSITION cursorPos = nullptr;
    const int editState = style.GetCursorEditState(cursorPos);
    CNrvPrimitive* prev = style.GetCursorObject();
    auto* item = new UNREDO_ITEM(style.m_nCursorStitch, style.m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_ADDED;
    // All fills go in before all columns, whatever region they came from, so the columns are sewn
    // after the fills.
    std::vector<CNrvPrimitive*> order(made.fills);
    order.insert(order.end(), made.columns.begin(), made.columns.end());
    // Ownership passes to the design here; without the clearing, the destructor would delete
    // objects the design still holds.
    made.fills.clear();
    made.columns.clear();
    for (CNrvPrimitive* obj : order) {
        style.InsertObjectAfter(prev, obj);
        if (prev && CNrvStyle::NeitherIsLetter(prev, obj)) {
            CList<CTPoint, CTPoint> a, b;
            FlatOutline(prev, a);
            FlatOutline(obj, b);
            if (!a.IsEmpty() && !b.IsEmpty()) {
                CTPoint pa, pb;
                g_GetTwoPolylineOfMinDis(a, b, pa, pb);
                // The previous object ends and the new one starts where their outlines come
                // closest, which keeps the connection between them short. For the first new
                // object, the previous one is the design's cursor object.
                prev->SetEndPoint(pa);
                obj->SetStartPoint(pb);
            }
        }
        obj->RecalcBounds();
        prev = obj;
    }
    // A separate pass, since an object's end point is only set when its successor is inserted;
    // stitches generated in the loop above would miss it.
    for (CNrvPrimitive* obj : order) {
        obj->GenerateStitches();
        obj->UpdateLinks();
        atom->listObject.AddTail(obj);
    }
    item->listAtom.AddHead(atom);
    style.PushUndo(132, item);
    // The picture that was converted, or whatever else was picked, is let go: a Delete right
    // after the conversion takes the new objects alone.
    style.DeselectAll();
    for (CNrvPrimitive* obj : order) {
        obj->SetSelected(1);
        style.m_listSelectOrder.AddTail(obj);
    }
    style.UpdateSelectionRect();
    style.CountAllStitches();
    // Needs the fresh stitch count: outside edit state 1 the cursor goes to the end of the
    // enlarged design.
    if (editState == 1) style.SetStitchCursorToPos(cursorPos);
    else style.LocateCursorStitch(style.m_nStitchTotal);
    return result;
}

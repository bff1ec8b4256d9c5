// New objects from the outlines of the selection: wrapping bands or runs around each outline, and
// knock-down fills under the whole selection, stitched first. One undo step each.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/centric.h"
#include "primitives/complex.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"
#include "quorith/angles.h"
#include "quorith/bezierfit.h"
#include "quorith/polylines.h"
#include "records/clipper_outlines.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

constexpr int OP_KNOCK_DOWN = 211;
constexpr int OP_WRAP = 212;
constexpr int RUN_KIND_PLAIN = 40;
constexpr double PI = 3.14159265358979323846;

// Same union as for the vector commands, but taken from the object's full bounds.
void UniteFull(RECT& rc, CNrvPrimitive* o)
{
    CRect r;
    o->GetFullBounds(r);
    CRect u(rc);
    u.UnionRect(u, r);
    rc = u;
}

// A selected group yields no outline of its own, because its kind is ruled out here.
bool TakesPart(const CNrvPrimitive* o)
{
    return o && o->IsSelected() && o->IsTopLevel() && o->IsVisible() && !o->IsLocked() &&
           o->GetKind() != PRIM_KIND_GROUP;
}

// A deep copy, so it and the source can be freed separately. The cast is needed because AddTail
// takes a non-const list, though it only reads from it.
CComplexline* CopyLine(const CComplexline* src)
{
    auto* c = new CComplexline;
    c->m_bClosed = src->m_bClosed;
    c->m_bHole = src->m_bHole;
    c->m_rcBound = src->m_rcBound;
    c->m_listPoint.AddTail(const_cast<CList<CTPoint, CTPoint>*>(&src->m_listPoint));
    return c;
}

void DeleteLines(CObList& lines)
{
    while (!lines.IsEmpty()) delete static_cast<CComplexline*>(lines.RemoveHead());
}

}  // namespace

// The rectangle covers the selected objects that take part, embroidery or not, and then the new
// ones. If no outline comes out, the selection is kept and no undo step is made.
RECT CNrvStyle::AutoWrapSelection(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    m_pSink->BeginWaitCursor();
    CObList outlines;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!TakesPart(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) o->GetOffsetPolylines(outlines, g_nWrapOffset, g_bWrapSmoothCorner);
        UniteFull(out, o);
    }
    if (outlines.IsEmpty()) {
        m_pSink->EndWaitCursor();
        return out;
    }
    // Only now, because TakesPart asks for selected objects while the outlines are gathered.
    DeselectAll();

    // These are working copies, so the settings forced below don't change the defaults of the
    // design.
    CStitchFillType fill = m_DefFillType;
    fill.m_nStitchType = FILL_SATIN;
    fill.m_InputCenterC.m_nWidth = 80;
    CStitchOutlineType outline = m_DefOutlineType;
    outline.m_nStitchType = OUTLINE_RUN;
    CStitchEffect effect = m_DefEffect;
    effect.m_Jump.m_bUse = 1;
    effect.m_Sawtooth.m_bUse = 0;
    effect.m_Short.m_bUse = 1;
    effect.m_Compensate.m_bUse = 0;
    effect.m_Degrade.m_bUse = 0;
    effect.m_Underlay.m_Layer[0].m_bUse = 1;
    effect.m_Underlay.m_Layer[0].m_nType = 3;
    effect.m_DefSplit.m_bUse = 0;
    effect.m_Texture.m_bUse = 0;
    effect.m_SmartAngle.m_bMitre = 0;
    effect.m_SmartAngle.m_bCap = 1;

    std::vector<CNrvPrimitive*> made;
    while (!outlines.IsEmpty()) {
        auto* line = static_cast<CComplexline*>(outlines.RemoveHead());
        CList<CTPoint, CTPoint> pts, fitted;
        // The points and the closed flag are taken out first, so the line can be freed before any
        // of the exits below.
        pts.AddTail(&line->m_listPoint);
        const int closed = line->m_bClosed;
        delete line;
        if (pts.GetCount() < 2) continue;
        try {
            g_IdCurveCtrlPointBezier(pts, fitted, 1);
            if (fitted.GetCount() < 2) continue;
            CNrvPrimitive* obj;
            // Value 1 makes a plain run with the outline settings; any other value makes a satin
            // band with the fill and effect settings.
            if (g_nWrapStitchType == 1) {
                obj = new CNrvPRun(this, fitted, RUN_KIND_PLAIN, closed);
                obj->SetOutlineType(outline);
                obj->SetColorIndex(m_nCurColorIndex);
                obj->GenerateStitches();
            } else {
                obj = new CNrvPCentric(this, fitted, closed);
                obj->SetFillType(fill);
                obj->SetEffect(effect);
                obj->GenerateStitches();
                obj->SetColorIndex(m_nCurColorIndex);
            }
            // Reached only once the stitches have been generated, so an outline that threw never
            // gets into the design.
            made.push_back(obj);
        } catch (CException* e) {
            // An outline too thin to make a band of is passed over.
            e->Delete();
        } catch (const std::exception&) {
        }
    }

    // Built before the first insertion, so the step keeps the cursor and the stitch total from
    // before the edit.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CNrvPrimitive* prev = nullptr;
    for (CNrvPrimitive* obj : made) {
        // The first band goes in at the stitch cursor, as an insert does, and stays selected; the
        // others follow it in the chain.
        InsertObjectAfter(prev, obj);
        UniteFull(out, obj);
        atom->listObject.AddTail(obj);
        prev = obj;
    }
    // The design owns these objects, and the atom only refers to them. Without this kind, its
    // destructor would free them while the design still uses them.
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(OP_WRAP, item);
    // The recount comes first because the next line reads the total to put the cursor at the end.
    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
    m_pSink->EndWaitCursor();
    return out;
}

// Outlines are gathered, overlapping ones united, the results sorted into outer lines and holes,
// and one fill is built for each outer line. spacing and length go to the grid settings if grid is
// nonzero, otherwise to the tatami settings.
RECT CNrvStyle::AddKnockDownStitches(RECT& out, int spacing, int length, int grid)
{
    out = RECT{0, 0, 0, 0};
    m_pSink->BeginWaitCursor();
    CObList gathered;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!TakesPart(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY)
            o->GetOutlinePolylines(gathered, g_nKnockDownOffset, g_bKnockDownSmoothCorner);
        UniteFull(out, o);
    }
    CComplexlineList separate, merged;
    while (!gathered.IsEmpty()) separate.AddTail(static_cast<CComplexline*>(gathered.RemoveHead()));
    // A failure here isn't passed on: the work continues with the lines that reached merged, and
    // the input lines are freed either way.
    try {
        g_UniteOverlappingLines(separate, merged);
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    DeleteLines(separate);

    CStitchFillType fill = m_DefFillType;
    if (grid) {
        fill.m_nStitchType = FILL_GRID;
        fill.m_Grid.m_nSpacing = spacing;
        fill.m_Grid.m_nStitchLength = length;
    } else {
        fill.m_nStitchType = FILL_TATAMI;
        fill.m_Tatami.m_nSpacing = spacing;
        fill.m_Tatami.m_nStitchLength = length;
    }

    // A line whose rectangle lies inside another line's is a hole.
    std::vector<CComplexline*> all, holes, outers;
    for (POSITION p = merged.GetHeadPosition(); p;) {
        CComplexline* a = merged.GetNext(p);
        // The containment tests below need a filled rectangle with its sides in order.
        if (a->m_rcBound.IsRectEmpty()) a->RecalcBoundRect();
        a->m_rcBound.NormalizeRect();
        all.push_back(a);
    }
    // Only rectangles are compared, and depth doesn't count: with squares spanning 0 to 100, 20 to
    // 80 and 40 to 60 inside one another, the two inner ones are both holes and only the first
    // gets a fill.
    for (CComplexline* a : all) {
        a->m_bHole = 0;
        for (CComplexline* b : all)
            if (b != a && g_IsRectInRect(&a->m_rcBound, &b->m_rcBound)) a->m_bHole = 1;
        // The fit replaces points but leaves m_rcBound alone, so the tests give the same answer
        // whatever order the lines are handled in.
        CList<CTPoint, CTPoint> fitted;
        try {
            g_IdCurveCtrlPointBezierDS(a->m_listPoint, fitted, 200.0, 1);
        } catch (CException* e) {
            e->Delete();
        } catch (const std::exception&) {
        }
        // With fewer than three fitted points, as when the fit throws before giving any, the line
        // keeps its own points.
        if (fitted.GetCount() >= 3) {
            a->m_listPoint.RemoveAll();
            a->m_listPoint.AddTail(&fitted);
        }
        (a->m_bHole ? holes : outers).push_back(a);
    }

    std::vector<CNrvPrimitive*> made;
    for (CComplexline* a : outers) {
        // Every fill gets copies of its lines: a hole inside two outer rectangles goes to both.
        CObList region;
        // The outer line goes in first and its holes follow.
        region.AddTail(CopyLine(a));
        // With the setting off, no hole reaches the region and the fill gets the outer line alone.
        if (g_bKnockDownKeepHole)
            for (CComplexline* h : holes)
                if (g_IsRectInRect(&h->m_rcBound, &a->m_rcBound)) region.AddTail(CopyLine(h));
        auto* obj = new CNrvPComplex(this, region, 0);
        obj->SetFillType(fill);
        const CTPoint start(a->m_rcBound.left, a->m_rcBound.bottom);
        CTPoint end(a->m_rcBound.left, a->m_rcBound.top);
        // Turns the top left corner by 45 degrees about the bottom left one, so the end lies one
        // rectangle height from the start. For a height of 100 that is about 71 to the side and 71
        // towards the top.
        g_RotationPoint(start, end, -PI * 45 / 180);
        obj->SetStartEndPoints(start, end);
        obj->GenerateStitches();
        made.push_back(obj);
    }
    // The pointers in all, holes and outers die with these lines, so this has to wait until the
    // last fill has its copies.
    DeleteLines(merged);

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CNrvPrimitive* prev = nullptr;
    for (CNrvPrimitive* obj : made) {
        // prev is null for the first fill and then the one just added, which keeps the fills in
        // the order of outers.
        AppendChainedObject(prev, obj);
        UniteFull(out, obj);
        atom->listObject.AddTail(obj);
        prev = obj;
    }
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(OP_KNOCK_DOWN, item);
    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
    m_pSink->EndWaitCursor();
    return out;
}

// Lists of the selection for the commands and panes, the selection's stitches and outlines for the
// library-making commands, the centre guide lines and the refresh of the chain-end links.
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/guide_line.h"
#include "primitives/nrvprimitive.h"
#include "quorith/bezier.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// All three flags must hold, so a selected object that is hidden or locked is left out of the
// lists built with this test.
bool Editable(const CNrvPrimitive* o) { return o->IsSelected() && o->IsVisible() && !o->IsLocked(); }

// The type code of a complex fill object.
constexpr int COMPLEX_FILL_TYPE = 13;
// Half the side of the repaint square around the start point of an empty design.
constexpr int START_MARK_HALF = 20;

}  // namespace

// Empties the list first and returns 1 or 0 as a flag, not a count. The list receives plain
// pointers to objects that m_listObject still holds.
int CNrvStyle::GetSelectedObjects(CObList& out)
{
    out.RemoveAll();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (Editable(o) && o->GetKind() != PRIM_KIND_GROUP) out.AddTail(o);
    }
    return out.IsEmpty() ? 0 : 1;
}

int CNrvStyle::GetSelectedTopObjects(CObList& out)
{
    out.RemoveAll();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // Groups can pass here, unlike in GetSelectedObjects, while objects below the top level
        // are dropped.
        if (Editable(o) && o->IsTopLevel()) out.AddTail(o);
    }
    return out.IsEmpty() ? 0 : 1;
}

void CNrvStyle::GetAllObjects(CObList& out)
{
    out.RemoveAll();
    // Appends the pointers of the whole list, hidden and locked objects included; the objects
    // themselves are not copied.
    out.AddTail(&m_listObject);
}

// Walks the selected ids rather than m_listObject, so the stitches come out in sewing order. The
// output is not emptied first: with keepCodes 0, the codes of stitches already in it are cleared
// too.
void CNrvStyle::CollectSelectionStitches(CList<CStitchPos, CStitchPos>& out, int keepCodes)
{
    CList<int, int> ids;
    GetSelectedIdsInStitchOrder(ids);
    const IdMap byId = BuildIdMap();
    for (POSITION p = ids.GetHeadPosition(); p;) {
        auto it = byId.find(ids.GetNext(p));
        if (it == byId.end()) continue;
        CNrvPrimitive* o = it->second;
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsGenerated() || !Editable(o) || o->HasEmbeddedObjects())
            continue;
        for (POSITION s = o->GetFirstStitchPosition(); s;) {
            CStitchPos st;
            o->GetNextStitch(st, s);
            out.AddTail(st);
        }
    }
    if (keepCodes) return;
    // A motif carries no machine function codes.
    for (POSITION p = out.GetHeadPosition(); p;) {
        // The reference makes the clearing reach the list entries. These are copies, so the
        // objects keep their own codes.
        CStitchPos& st = out.GetNext(p);
        st.nFuncCode = 0;
        st.nAttrCode = 0;
    }
}

// Flattening replaces the points inside the records themselves, and does so for each record in the
// list, also those present before the call.
void CNrvStyle::CollectSelectedVectorOutlines(CDefinedSplitList& out, int flatten)
{
    CObList records;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_VECTOR && Editable(o)) o->AppendOutlineRecord(records);
    }
    for (POSITION p = records.GetHeadPosition(); p;) out.AddTail(static_cast<CDefinedSplit*>(records.GetNext(p)));
    if (!flatten) return;
    for (POSITION p = out.GetHeadPosition(); p;) {
        CDefinedSplit* rec = out.GetNext(p);
        // The converted points go to a separate list because the source must stay intact until the
        // conversion has read it.
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(rec->m_listPoint, flat, rec->m_bClosed);
        rec->m_listPoint.RemoveAll();
        rec->m_listPoint.AddTail(&flat);
    }
}

CNrvPrimitive* CNrvStyle::GetSingleSelectedComplex() const
{
    CNrvPrimitive* found = nullptr;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Editable(o) || !o->IsTopLevel()) continue;
        // One other top-level object in the editable selection, or a second complex fill, gives
        // null, as does an empty selection.
        if (o->GetObjectType() != COMPLEX_FILL_TYPE || found) return nullptr;
        found = o;
    }
    return found;
}

void CNrvStyle::SetDocument(CNrvEmbDoc* doc) { m_pDocument = doc; }

void CNrvStyle::AddCenterGuideLines()
{
    if (!g_bShowCenterGuideLine) return;
    for (int orientation : {GUIDE_HORIZONTAL, GUIDE_VERTICAL}) {
        auto* line = new CNrvPGuideLine(this, orientation, DESIGN_ORIGIN, DESIGN_ORIGIN);
        line->SetNumber(NextObjectId());
        line->SetLocked(1);
        line->SetCenterLine(1);
        m_listObject.AddTail(line);
    }
}

RECT* CNrvStyle::UpdateLinksAtCursor(RECT& out)
{
    CRect acc;
    CNrvPrimitive* head = GetChainHead();
    if (!head) {
        // With the start point at (100, 200) this gives the square from (80, 180) to (120, 220).
        acc.SetRect(m_ptStart.x - START_MARK_HALF, m_ptStart.y - START_MARK_HALF, m_ptStart.x + START_MARK_HALF,
                    m_ptStart.y + START_MARK_HALF);
        out = acc;
        return &out;
    }
    CNrvPrimitive* tail = GetChainTail();
    POSITION kept = nullptr;
    // Read before the links are updated, so that the cursor can be put back afterwards according
    // to this state.
    const int state = GetCursorEditState(kept);

    CRect r;
    // The head's bounds are joined from before and after its update, so the area its old link
    // covered is repainted as well.
    acc = head->GetFullBounds(r);
    head->UpdateLinks();
    acc.UnionRect(&acc, &head->GetFullBounds(r));
    if (tail && tail != head) {
        tail->UpdateLinks();
        acc.UnionRect(&acc, &tail->GetFullBounds(r));
    }

    CountAllStitches();
    // Stays null in state 2 when no selected object is found; the cursor then goes to the end of
    // the design.
    CNrvPrimitive* last = state == 2 ? GetLastSelectedInStitchOrder() : nullptr;
    if (state == 1)
        SetStitchCursorToPos(kept);
    else if (last)
        SetStitchCursorToObjectEnd(last);
    else
        LocateCursorStitch(m_nStitchTotal);
    out = acc;
    return &out;
}

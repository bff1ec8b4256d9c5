// The object list's model: colour groups from the design, rows from the groups.
#include "panes/primitivelist_view.h"

#include <QScrollBar>

#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/nrvprimitive.h"

namespace {

// Sorts a design's objects into colour groups and lays the groups out as fixed-height rows for the
// list pane. Loading a design clears the old model, gathers the objects, then groups, lays out,
// counts and sets the scroll ranges in that order, because each step reads what an earlier one
// left. Expanding or collapsing repeats only the steps after grouping, so the groups and their
// expanded state survive while the rows are rebuilt. Groups and rows are owned through the view's
// lists and deleted here; the design objects are only pointed to, through an unchecked cast.
CNrvPrimitive* P(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Hands a finished group to the list. Only owned objects count towards expandability, so one own
// object plus a continued one stays a single row. Objects added after this call leave the flag
// stale until it is worked out again.
void CloseUnit(CList<CColorPrimitiveUnit*, CColorPrimitiveUnit*>& units, CColorPrimitiveUnit* u)
{
    u->m_bExpandable = u->m_listOwn.GetCount() > 1 ? 1 : 0;
    units.AddTail(u);
}

}  // namespace

// Rows keep pointers to these groups, so the rows must be cleared in the same operation. RemoveAll
// alone would drop the pointers without freeing the groups.
void CPrimitivelistView::DeleteUnits()
{
    for (POSITION p = m_listUnits.GetHeadPosition(); p;) delete m_listUnits.GetNext(p);
    m_listUnits.RemoveAll();
}

void CPrimitivelistView::DeleteRows()
{
    for (POSITION p = m_listRows.GetHeadPosition(); p;) delete m_listRows.GetNext(p);
    m_listRows.RemoveAll();
}

void CPrimitivelistView::SetStyle(CNrvStyle* style)
{
    DeleteUnits();
    DeleteRows();
    // Reset up front because a null or empty design skips the steps that set these, and because
    // the stitch total is accumulated with +=.
    m_nUnitCount = m_nObjectCount = m_nStitchTotal = m_nRowCount = 0;
    m_nFirstStitched = m_nLastStitched = 0;
    if (!style) {
        m_bHasStyle = 0;
        m_pStyle = nullptr;
        m_listObjects.RemoveAll();
        SetScrollSizes();
        viewport()->update();
        return;
    }
    m_bHasStyle = 1;
    m_pStyle = style;
    style->GetAllObjects(m_listObjects);
    if (!m_listObjects.IsEmpty()) {
        BuildColorUnits();
        LayoutItems();
        CountRows();
        for (POSITION p = m_listObjects.GetHeadPosition(); p;) {
            CNrvPrimitive* o = P(m_listObjects.GetNext(p));
            if (o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated()) m_nStitchTotal += o->GetStitchCount();
        }
    }
    SetScrollSizes();
    viewport()->repaint();
}

// One counter numbers everything: images, vectors, embroidery not yet generated, then the stitch
// order. With 1 image, 2 vectors, 1 ungenerated and 3 stitched objects the ordinals are 1, 2-3, 4
// and 5-7, so the stitched range is 5 to 7. The caller must have freed the old groups, as
// RemoveAll here does not.
void CPrimitivelistView::BuildColorUnits()
{
    m_listUnits.RemoveAll();
    int n = 1;
    if (m_pStyle->HasImageObject()) {
        auto* u = new CColorPrimitiveUnit;
        u->m_bImageGroup = 1;
        for (POSITION p = m_listObjects.GetHeadPosition(); p;) {
            CNrvPrimitive* o = P(m_listObjects.GetNext(p));
            if (o->GetKind() != PRIM_KIND_IMAGE) continue;
            o->SetListOrdinal(n++);
            u->m_listOwn.AddTail(o);
        }
        CloseUnit(m_listUnits, u);
    }
    // Declared outside the block because ungenerated embroidery joins the same group further down.
    CColorPrimitiveUnit* vector = nullptr;
    if (m_pStyle->HasVectorObject()) {
        vector = new CColorPrimitiveUnit;
        vector->m_bVectorGroup = 1;
        for (POSITION p = m_listObjects.GetHeadPosition(); p;) {
            CNrvPrimitive* o = P(m_listObjects.GetNext(p));
            if (o->GetKind() != PRIM_KIND_VECTOR) continue;
            o->SetListOrdinal(n++);
            vector->m_listOwn.AddTail(o);
        }
        CloseUnit(m_listUnits, vector);
    }
    for (POSITION p = m_listObjects.GetHeadPosition(); p;) {
        CNrvPrimitive* o = P(m_listObjects.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || o->IsGenerated()) continue;
        if (!vector) {
            vector = new CColorPrimitiveUnit;
            vector->m_bVectorGroup = 1;
            // Added directly, since the group is still empty; its expandable flag is set after the
            // loop.
            m_listUnits.AddTail(vector);
        }
        o->SetListOrdinal(n++);
        vector->m_listOwn.AddTail(o);
    }
    // Worked out again because the group may have been closed before the ungenerated objects
    // joined: one vector gave 0, and one ungenerated object more makes it 1.
    if (vector) vector->m_bExpandable = vector->m_listOwn.GetCount() > 1 ? 1 : 0;

    CObList order;
    m_pStyle->GetObjectsInStitchOrder(order);
    // Leaves the stitched range at 0 to 0 as SetStyle set it, and guarantees that a group is open
    // when the last one is closed below.
    if (order.IsEmpty()) return;
    m_nFirstStitched = n;
    CColorPrimitiveUnit* open = nullptr;
    int current = 0;
    for (POSITION p = order.GetHeadPosition(); p;) {
        CNrvPrimitive* o = P(order.GetNext(p));
        o->SetListOrdinal(n++);
        const int c = o->GetColorIndex();
        // The test on open is needed for the first object: current starts at 0, which could equal
        // its colour.
        if (!open || c != current) {
            if (open) CloseUnit(m_listUnits, open);
            open = new CColorPrimitiveUnit;
            open->m_nColorIndex = c;
            current = c;
        }
        open->m_listOwn.AddTail(o);
        CList<int, int> changes;
        o->GetColorChangeList(changes);
        for (POSITION q = changes.GetHeadPosition(); q;) {
            const int k = changes.GetNext(q);
            // An object of colour 2 with changes 5, 2 is owned by a colour 2 group, then continued
            // in a colour 5 group and in a second colour 2 group. A following object of colour 2
            // joins that last group as its own.
            if (k == current) continue;
            CloseUnit(m_listUnits, open);
            open = new CColorPrimitiveUnit;
            open->m_nColorIndex = k;
            open->m_bContinuation = 1;
            open->m_listContinued.AddTail(o);
            current = k;
        }
    }
    CloseUnit(m_listUnits, open);
    m_nLastStitched = n - 1;
}

void CPrimitivelistView::LayoutItems()
{
    int r = 1;
    auto add = [&](CColorPrimitiveUnit* u, int kind, CNrvPrimitive* obj, bool expander) {
        auto* row = new CDrawItemUnitRect;
        // Bottom edge of the row. Row 1 gives 86 and spans 50 to 86; IsRowVisible repeats this
        // arithmetic, so both must change together.
        const int b = 36 * r + 50;
        row->m_nKind = kind;
        row->m_pUnit = u;
        row->m_pObject = obj;
        if (kind != CDrawItemUnitRect::KIND_OBJECT) row->m_rcSwatch.SetRect(20, b - 30, 44, b - 6);
        if (kind != CDrawItemUnitRect::KIND_HEADER) row->m_rcThumb.SetRect(56, b - 32, 88, b);
        if (expander) row->m_rcExpander.SetRect(5, b - 23, 15, b - 13);
        row->m_nRow = r++;
        row->m_bVectorGroup = u->m_bVectorGroup;
        row->m_bImageGroup = u->m_bImageGroup;
        m_listRows.AddTail(row);
    };
    for (POSITION p = m_listUnits.GetHeadPosition(); p;) {
        CColorPrimitiveUnit* u = m_listUnits.GetNext(p);
        if (!u->m_bExpandable) {
            // A group that only continues an earlier object owns nothing, so its header has no
            // object to point to.
            if (u->m_listOwn.IsEmpty()) add(u, CDrawItemUnitRect::KIND_HEADER, nullptr, false);
            else add(u, CDrawItemUnitRect::KIND_HEADER_OBJECT, P(u->m_listOwn.GetHead()), false);
        } else if (u->m_bExpanded) {
            bool first = true;
            for (POSITION q = u->m_listOwn.GetHeadPosition(); q;) {
                CNrvPrimitive* o = P(u->m_listOwn.GetNext(q));
                // The first object shares its row with the header and carries the expander; the
                // others get rows without a swatch.
                add(u, first ? CDrawItemUnitRect::KIND_HEADER_OBJECT : CDrawItemUnitRect::KIND_OBJECT, o, first);
                first = false;
            }
        } else {
            bool changes = false;
            // Stops at the first object with colour changes; one is enough to choose the collapsed
            // form, which shows the group's last object.
            for (POSITION q = u->m_listOwn.GetHeadPosition(); q && !changes;) changes = P(u->m_listOwn.GetNext(q))->HasColorChanges();
            if (changes) add(u, CDrawItemUnitRect::KIND_COLLAPSED, P(u->m_listOwn.GetTail()), true);
            else add(u, CDrawItemUnitRect::KIND_HEADER, nullptr, true);
        }
    }
}

// Must agree with LayoutItems on when a group unfolds. Continued objects are left out of the
// object count, so an object spanning several colours is counted once.
void CPrimitivelistView::CountRows()
{
    m_nUnitCount = (int)m_listUnits.GetCount();
    m_nObjectCount = 0;
    int shown = 0;
    for (POSITION p = m_listUnits.GetHeadPosition(); p;) {
        const CColorPrimitiveUnit* u = m_listUnits.GetNext(p);
        m_nObjectCount += (int)u->m_listOwn.GetCount();
        shown += u->m_bExpandable && u->m_bExpanded ? (int)u->m_listOwn.GetCount() : 1;
    }
    m_nRowCount = shown + 1;
}

void CPrimitivelistView::SetScrollSizes()
{
    const bool rows = !m_listRows.IsEmpty();
    m_nTotalWidth = rows ? 250 : 0;
    // Three rows give m_nRowCount 4 and a height of 5 * 36 + 50 = 230, while the last row ends at
    // 158, leaving 72 units free below it.
    m_nTotalHeight = rows ? (m_nRowCount + 1) * 36 + 50 : 0;
    const QSize client = viewport()->size();
    // Content smaller than the viewport shrinks to 1, which makes the scroll range 0. Code needing
    // the real painted width must therefore take the viewport into account, as IsRowVisible does.
    if (m_nTotalWidth < client.width()) m_nTotalWidth = 1;
    if (m_nTotalHeight < client.height()) m_nTotalHeight = 1;
    horizontalScrollBar()->setRange(0, std::max(0, m_nTotalWidth - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_nTotalHeight - client.height()));
    horizontalScrollBar()->setPageStep(200);
    verticalScrollBar()->setPageStep(200);
    horizontalScrollBar()->setSingleStep(50);
    verticalScrollBar()->setSingleStep(50);
}

void CPrimitivelistView::Relayout()
{
    DeleteRows();
    LayoutItems();
    CountRows();
    SetScrollSizes();
}

void CPrimitivelistView::ExpandAll(int expand)
{
    for (POSITION p = m_listUnits.GetHeadPosition(); p;) {
        CColorPrimitiveUnit* u = m_listUnits.GetNext(p);
        if (u->m_bExpandable) u->m_bExpanded = expand;
    }
    Relayout();
    viewport()->repaint();
}

// Relayout deletes the row passed in, so the caller must not use it afterwards. The group itself
// survives.
void CPrimitivelistView::ToggleUnit(CDrawItemUnitRect* row)
{
    row->m_pUnit->m_bExpanded = !row->m_pUnit->m_bExpanded;
    Relayout();
    viewport()->repaint();
}

// Answers whether an expandable group is in the given state: 0 asks for a collapsed one, nonzero
// for an expanded one.
int CPrimitivelistView::HasExpandableUnit(int expanded) const
{
    for (POSITION p = m_listUnits.GetHeadPosition(); p;) {
        const CColorPrimitiveUnit* u = m_listUnits.GetNext(p);
        if (u->m_bExpandable && (u->m_bExpanded != 0) == (expanded != 0)) return 1;
    }
    return 0;
}

// Continued objects must be selected too, so a colour group counts as selected only together with
// the objects running into it. A group with both lists empty yields 1.
int CPrimitivelistView::IsUnitSelected(const CColorPrimitiveUnit* u) const
{
    for (const CObList* l : {&u->m_listOwn, &u->m_listContinued})
        for (POSITION p = l->GetHeadPosition(); p;)
            if (!P(l->GetNext(p))->IsSelected()) return 0;
    return 1;
}

int CPrimitivelistView::IsRowVisible(int row) const
{
    const int y = verticalScrollBar()->value();
    // Only the vertical scroll position matters here: the band starts at 0 and is at least as wide
    // as the viewport.
    const CRect band(0, 36 * row + 14, std::max(m_nTotalWidth, viewport()->width()), 36 * row + 50);
    const CRect window(0, y, viewport()->width(), y + viewport()->height());
    CRect out;
    return out.IntersectRect(band, window) ? 1 : 0;
}

int CPrimitivelistView::GetObjectIconId(const CNrvPrimitive* obj)
{
    const int type = obj->GetObjectType();
    switch (type) {
    case 10: return 360;
    case 11: return 361;
    case 12: return 362;
    case 13: return 363;
    case 21: return 374;
    case 22: return 375;
    case 23: return 376;
    case 24: return 377;
    case 25: return 378;
    case 26: return 379;
    case 27: return 380;
    case 30: return 358;
    case 14: {
        const int k = g_GetRunKind(obj);
        // Run kinds map to consecutive icons, so 42 gives 364 + 2 = 366.
        if (k >= 40 && k <= 46) return 364 + (k - 40);
        return k == 47 ? 325 : 359;
    }
    case 15: {
        const int k = g_GetRunKind(obj);
        return k >= 50 && k <= 52 ? 371 + (k - 50) : 359;
    }
    default: return 359;
    }
}

// The type picks the scheme: the listed fill types go by stitch type index, with 630 for an
// unlisted index, while types 14 and 15 go by run kind. Other types get 359.
int CPrimitivelistView::GetStitchIconId(const CNrvPrimitive* obj)
{
    const int type = obj->GetObjectType();
    if ((type >= 10 && type <= 13) || (type >= 21 && type <= 24)) {
        switch (obj->GetStitchTypeIndex()) {
        case 2: return 631;
        case 3: return 632;
        case 4: return 633;
        case 6: return 634;
        case 9: return 635;
        case 10: return 636;
        case 11: return 637;
        case 5: return 644;
        case 8: return 645;
        case 12: return 638;
        case 13: return 646;
        case 14: return 647;
        case 15: return 648;
        default: return 630;
        }
    }
    if (type == 14) {
        switch (g_GetRunKind(obj)) {
        case 40: return 364;
        case 41: return 365;
        case 42: return 366;
        case 43: return 367;
        case 44: return 368;
        case 45: return 370;
        case 46: return 369;
        case 47: return 325;
        default: return 359;
        }
    }
    if (type == 15) {
        const int k = g_GetRunKind(obj);
        return k >= 50 && k <= 52 ? 371 + (k - 50) : 359;
    }
    return 359;
}

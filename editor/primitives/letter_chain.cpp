// Where each character is entered and left, the chain of links through all strokes, the stitch
// list gathered from that chain, and the setters and drawing that pass on to the characters.
#include "model/nrvstyle.h"
#include "primitives/letter.h"
#include "primitives/nrv_link.h"
#include "primitives/word.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"
#include "records/draw_para.h"

namespace {

// The part's outline as a polyline; a closed one ends on its first point again.
void FlattenPart(CNrvPrimitive* part, CList<CTPoint, CTPoint>& flat)
{
    CList<CTPoint, CTPoint> ctrl;
    int closed = 0;
    part->GetControlPoints(ctrl, closed);
    g_TBCurveToLine(ctrl, flat, closed);
    // For a triangle the fourth point adds the side from the third corner back to the first.
    // FindNearestJoin would otherwise miss joins on that side.
    if (closed && !flat.IsEmpty()) flat.AddTail(CTPoint(flat.GetHead()));
}

bool HasParts(CNrvPWord* c) { return !c->IsEmpty() && !c->GetParts().IsEmpty(); }

}  // namespace

// ---- Joins ------------------------------------------------------------------------------------

void CNrvPLetter::PlanCharacterJoins()
{
    // Done once per build: the flag drops afterwards, so start and end points set later survive
    // another planning. The outer characters of the whole list count here, even ones without
    // strokes.
    if (m_bResetStartEnd) {
        if (!m_listCharacters.IsEmpty()) {
            SetStartEndPoints(m_listCharacters.GetHead()->m_ptOffsetStart,
                              m_listCharacters.GetTail()->m_ptOffsetEnd);
        }
        m_bResetStartEnd = 0;
    }
    // Type 0 joins neighbours where their strokes come closest, type 2 gives each character its
    // own offset points, and other types keep the present points and stroke order.
    switch (m_LetterPara.m_nJoinType) {
    case 0: {
        // Characters without strokes have nothing to enter or leave.
        CList<CNrvPWord*, CNrvPWord*> glyphs;
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            CNrvPWord* c = m_listCharacters.GetNext(p);
            if (HasParts(c)) glyphs.AddTail(c);
        }
        if (glyphs.IsEmpty()) return;
        // A lone character has no neighbour and runs from the text's start to its end.
        if (glyphs.GetCount() == 1) {
            CNrvPWord* c = glyphs.GetHead();
            c->SetStartPoint(m_ptStart);
            c->SetEndPoint(m_ptEnd);
            c->OrderParts();
            return;
        }
        // With glyphs A, B and C, the pass for A sets A's start and end and B's start, the pass
        // for B sets B's end and C's start, and the pass for C sets C's end to the text's end.
        // OrderParts thus runs for each glyph once both its points are known.
        for (POSITION p = glyphs.GetHeadPosition(); p;) {
            const bool first = p == glyphs.GetHeadPosition();
            CNrvPWord* c = glyphs.GetNext(p);
            if (first) c->SetStartPoint(m_ptStart);
            // GetNext has already moved p on, so a null p means that c is the last glyph.
            if (!p) {
                c->SetEndPoint(m_ptEnd);
            } else {
                // GetAt looks at the next glyph without advancing, so that it gets its own pass.
                CNrvPWord* d = glyphs.GetAt(p);
                CTPoint a, b;
                FindNearestJoin(c, d, a, b);
                c->SetEndPoint(a);
                d->SetStartPoint(b);
            }
            c->OrderParts();
        }
        break;
    }
    case 2:
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            CNrvPWord* c = m_listCharacters.GetNext(p);
            if (!HasParts(c)) continue;
            // Here the text's own start and end points play no part, not even for the first and
            // last character.
            c->SetStartPoint(c->m_ptOffsetStart);
            c->SetEndPoint(c->m_ptOffsetEnd);
            c->OrderParts();
        }
        break;
    default: break;
    }
}

// Compares every stroke of a with every stroke of b as polylines and keeps the closest pair of
// points, p on a and q on b. If no pair has points on both sides, p and q stay as the caller
// passed them.
void CNrvPLetter::FindNearestJoin(CNrvPWord* a, CNrvPWord* b, CTPoint& p, CTPoint& q)
{
    double best = 999999999999999.9;
    CNrvPrimitiveList& pa = a->GetParts();
    CNrvPrimitiveList& pb = b->GetParts();
    for (POSITION i = pa.GetHeadPosition(); i;) {
        CList<CTPoint, CTPoint> fx;
        FlattenPart(pa.GetNext(i), fx);
        if (fx.IsEmpty()) continue;
        for (POSITION j = pb.GetHeadPosition(); j;) {
            CList<CTPoint, CTPoint> fy;
            FlattenPart(pb.GetNext(j), fy);
            if (fy.IsEmpty()) continue;
            CTPoint px, py;
            // For distances 12, 7 and 7 the third pair supplies the points.
            const double d = g_GetTwoPolylineOfMinDis(fx, fy, px, py);
            // Equal distances go to the later pair.
            if (best >= d) {
                best = d;
                p = px;
                q = py;
            }
        }
    }
}

// ---- The part chain ---------------------------------------------------------------------------

void CNrvPLetter::CollectParts(CList<CNrvPrimitive*, CNrvPrimitive*>& out)
{
    // Appends in character order and, within a character, in the order of its stroke list. This
    // becomes the sewing order, so PlanCharacterJoins, which has the strokes ordered, belongs
    // before LinkParts.
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        if (c->IsEmpty()) continue;
        CNrvPrimitiveList& parts = c->GetParts();
        for (POSITION q = parts.GetHeadPosition(); q;) out.AddTail(parts.GetNext(q));
    }
}

// Threads all strokes on a chain with one link more than there are strokes: P1 and P2 give L0, P1,
// L1, P2, L2. An existing chain is undone first, so the call can be repeated. Without strokes no
// chain is made.
void CNrvPLetter::LinkParts()
{
    if (m_listCharacters.IsEmpty()) return;
    if (m_bPartsLinked) UnlinkParts();
    CList<CNrvPrimitive*, CNrvPrimitive*> parts;
    CollectParts(parts);
    if (parts.IsEmpty()) return;
    // Links left from a chain that was never flagged go first.
    if (!m_vecLinks.empty()) UnlinkParts();

    // The head link leads into the first stroke and has no stroke before it.
    auto* head = new CNrvLink(m_pStyle);
    head->SetKind(LETTER_LINK_KIND);
    m_vecLinks.push_back(head);
    CNrvLink* prev = head;
    for (POSITION p = parts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = parts.GetNext(p);
        auto* link = new CNrvLink(m_pStyle);
        link->SetKind(LETTER_LINK_KIND);
        // Links go into the vector in chain order, which CollectPartStitches relies on, and the
        // vector is what UnlinkParts deletes from.
        m_vecLinks.push_back(link);
        part->SetInLink(prev);
        prev->SetNextObject(part);
        part->SetOutLink(link);
        link->SetPrevObject(part);
        // The next pass fills this in. After the last stroke it stays null, which marks the tail
        // link.
        link->SetNextObject(nullptr);
        prev = link;
        // Strokes receive the text's connection type here, not in SetConnectType, so a changed
        // type reaches them at the next linking.
        part->SetConnectType(m_ConnectType);
        // Comes last, when the stroke has both its links and its connection type.
        part->UpdateLinks();
    }
    m_bPartsLinked = 1;
}

void CNrvPLetter::UnlinkParts()
{
    // A chain that was never made (a loaded or one-character object) leaves the flag as it is.
    if (m_vecLinks.empty()) return;
    CList<CNrvPrimitive*, CNrvPrimitive*> parts;
    CollectParts(parts);
    // Strokes must let go of the links before these are deleted, or they would keep dangling
    // pointers. That is why the characters must still exist at this point.
    for (POSITION p = parts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = parts.GetNext(p);
        part->SetInLink(nullptr);
        part->SetOutLink(nullptr);
    }
    for (CNrvLink* link : m_vecLinks) delete link;
    m_vecLinks.clear();
    m_bPartsLinked = 0;
}

int CNrvPLetter::GetFillStitchType() { return m_FillType.m_nStitchType; }

void CNrvPLetter::CollectPartStitches()
{
    if (m_listCharacters.IsEmpty()) return;
    // The stitches are appended below, so collecting twice without this would double the sequence.
    RemoveAllStitches();
    // Head link, first part, its out link, the next part, and so on to the tail link.
    CStitchPosList& out = m_Stitch.m_listStitch;
    // For two strokes this yields the stitches of L0, P1, L1, P2 and L2; the tail link has no next
    // object and adds just its own. With no chain the list ends up empty, so LinkParts has to come
    // before.
    for (CNrvLink* link : m_vecLinks) {
        link->AppendStitches(out);
        if (CNrvPrimitive* part = link->GetNextObject()) AppendStitches(part->GetStitch()->m_listStitch);
    }
}

// ---- Stitch generation ------------------------------------------------------------------------

void CNrvPLetter::GenerateStitches()
{
    if (m_listCharacters.IsEmpty()) return;
    // Keeps a copy of the present stitches, because the embed markers and function codes are
    // carried over from it after the new list is complete.
    CNrvStitch old;
    old.m_listStitch.AddTail(&m_Stitch.m_listStitch);
    RemoveAllStitches();
    // The characters renew the stitches of their strokes first, since CollectPartStitches gathers
    // from the strokes.
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) m_listCharacters.GetNext(p)->GenerateStitches();
    if (m_bPartsLinked) {
        UnlinkParts();
        // Needed for a loaded or one-character object, whose flag can be 1 with no links;
        // UnlinkParts then leaves it set.
        m_bPartsLinked = 0;
    }
    LinkParts();
    CollectPartStitches();
    if (HasEmbeddedObjects()) RemapEmbedMarkers(old.m_listStitch, 1);
    if (m_pStyle && m_pStyle->m_bKeepFunction) m_Stitch.TransferFunctionCodes(old);
    // The list was emptied and filled again, so colour and selection are applied once more.
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
}

void CNrvPLetter::GenerateStitchesForCommand()
{
    // Takes the same path as GenerateStitches but keeps no old stitches, so neither embed markers
    // nor function codes are carried over.
    if (m_listCharacters.IsEmpty()) return;
    RemoveAllStitches();
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;)
        m_listCharacters.GetNext(p)->GenerateStitchesForCommand();
    if (m_bPartsLinked) {
        UnlinkParts();
        m_bPartsLinked = 0;
    }
    LinkParts();
    CollectPartStitches();
    m_Stitch.SetColorIndex(m_nColorIndex);
    m_Stitch.SetSelected(m_bSelected);
}

// ---- Setters ----------------------------------------------------------------------------------

#define EACH_CHARACTER(call) \
    for (POSITION p_ = m_listCharacters.GetHeadPosition(); p_;) m_listCharacters.GetNext(p_)->call

// The characters and the base are moved to the owner first, because LinkParts creates its links
// with m_pStyle. Stitches already gathered in m_Stitch are not collected again.
void CNrvPLetter::SetOwner(CNrvStyle* owner)
{
    EACH_CHARACTER(SetOwner(owner));
    CNrvPrimitive::SetOwner(owner);
    if (m_nKind == PRIM_KIND_EMBROIDERY) {
        m_Stitch.SetDocument(owner);
        // These two links join the text to its neighbours and may be null; the links between its
        // strokes are in m_vecLinks.
        if (m_pInLink) m_pInLink->SetDocument(owner);
        if (m_pOutLink) m_pOutLink->SetDocument(owner);
    }
    // New links belong to the new design.
    LinkParts();
}

void CNrvPLetter::SetVisible(int b)
{
    EACH_CHARACTER(SetVisible(b));
    m_bVisible = b;
}

void CNrvPLetter::SetColorIndex(int n)
{
    EACH_CHARACTER(SetColorIndex(n));
    CNrvPrimitive::SetColorIndex(n);
    m_Stitch.SetColorIndex(n);
}

void CNrvPLetter::SetSelected(int b)
{
    EACH_CHARACTER(SetSelected(b));
    m_bSelected = b;
    m_Stitch.SetSelected(b);
    if (m_pInLink) m_pInLink->SetSelected(b);
    if (m_pOutLink) m_pOutLink->SetSelected(b);
}

// The characters are not told directly; LinkParts passes the type on to their strokes.
void CNrvPLetter::SetConnectType(const CStitchConnectType& type) { CNrvPrimitive::SetConnectType(type); }

void CNrvPLetter::SetConnectTypeSelected(const CStitchConnectType& type, const CStitchConnectData& flags)
{
    CNrvPrimitive::SetConnectTypeSelected(type, flags);
}

// The characters there now get the type at once. The object's own copy serves later builds, when
// BuildCharacters hands it to new characters. No stitches are generated here, which holds for the
// fill and effect setters below too.
void CNrvPLetter::SetOutlineType(const CStitchOutlineType& type)
{
    EACH_CHARACTER(SetOutlineType(type));
    m_OutlineType = type;
}

void CNrvPLetter::SetOutlineTypeSelected(const CStitchOutlineType& type, const CStitchOutlineData& flags)
{
    EACH_CHARACTER(SetOutlineTypeSelected(type, flags));
    m_OutlineType = type;
}

void CNrvPLetter::SetFillType(const CStitchFillType& type)
{
    EACH_CHARACTER(SetFillType(type));
    m_FillType = type;
}

void CNrvPLetter::SetFillTypeSelected(const CStitchFillType& type, const CStitchFillData& flags)
{
    EACH_CHARACTER(SetFillTypeSelected(type, flags));
    m_FillType = type;
}

void CNrvPLetter::SetFillKind(int fillKind, const CStitchFillType& type)
{
    EACH_CHARACTER(SetFillKind(fillKind, type));
    m_FillType = type;
}

void CNrvPLetter::SetEffect(const CStitchEffect& effect)
{
    EACH_CHARACTER(SetEffect(effect));
    m_Effect = effect;
}

void CNrvPLetter::SetEffectSelected(const CStitchEffect& effect, const CStitchEffectData& flags)
{
    EACH_CHARACTER(SetEffectSelected(effect, flags));
    m_Effect = effect;
}

void CNrvPLetter::SetEffectItem(int index, const CStitchEffect& effect)
{
    EACH_CHARACTER(SetEffectItem(index, effect));
    m_Effect = effect;
}

// ---- Outlines, drawing and bounds -------------------------------------------------------------

void CNrvPLetter::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        // A list per character collects the lines, and their pointers then move to the caller's
        // list, so the caller becomes their owner and the lines stay in character order.
        CTypedPtrList<CObList, CComplexline*> lines;
        m_listCharacters.GetNext(p)->GetOutlinePolylines(lines, distance, roundJoins);
        while (!lines.IsEmpty()) out.AddTail(lines.RemoveHead());
    }
}

void CNrvPLetter::GetOffsetPolylines(CObList& out, int distance, int roundJoins)
{
    GetOutlinePolylines(out, distance, roundJoins);
}

void CNrvPLetter::Draw(DRAW_PARA* dp) { EACH_CHARACTER(Draw(dp)); }

void CNrvPLetter::DrawToDC(CDC* dc, const RECT& rcBox)
{
    // Once stitches exist they are drawn in place of the characters. Otherwise each character gets
    // the bounds of the whole text, not its own, as the common frame for fitting into the box.
    if (IsGenerated()) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    EACH_CHARACTER(DrawToDC(dc, rcBox, m_rcBound));
}

RECT& CNrvPLetter::GetFullBounds(RECT& rc)
{
    CRect full = m_rcBound;
    CList<CTPoint, CTPoint> flat;
    // The baseline is flattened as an open curve, and its control points are added below because
    // they can lie outside the curve.
    g_TBCurveToLine(m_listBaseline, flat, 0);
    CRect lines(0, 0, 0, 0);
    if (!flat.IsEmpty()) lines = g_GetListBoundRect(flat);
    if (!m_listBaseline.IsEmpty()) {
        CRect ctrl = g_GetListBoundRect(m_listBaseline);
        CRect u;
        u.UnionRect(&lines, &ctrl);
        if (u.IsRectEmpty()) {
            // Flat boxes still count by their corners.
            for (const CRect* r : {&lines, &ctrl}) {
                u.left = std::min({u.left, r->left});
                u.top = std::min({u.top, r->top});
                u.right = std::max({u.right, r->right});
                u.bottom = std::max({u.bottom, r->bottom});
            }
        }
        lines = u;
    }
    full.left = std::min(full.left, lines.left);
    full.top = std::min(full.top, lines.top);
    full.right = std::max(full.right, lines.right);
    full.bottom = std::max(full.bottom, lines.bottom);
    // Stitches can reach beyond the outlines that m_rcBound covers.
    if (!m_Stitch.m_listStitch.IsEmpty()) {
        RECT s;
        GetStitchBounds(s);
        full.left = std::min(full.left, s.left);
        full.top = std::min(full.top, s.top);
        full.right = std::max(full.right, s.right);
        full.bottom = std::max(full.bottom, s.bottom);
    }
    full.NormalizeRect();
    // A point has no area and UnionRect would ignore it, so the edges are moved one by one.
    for (const CTPoint& pt : {m_ptStart, m_ptEnd}) {
        full.left = std::min(full.left, (LONG)pt.x);
        full.top = std::min(full.top, (LONG)pt.y);
        full.right = std::max(full.right, (LONG)pt.x);
        full.bottom = std::max(full.bottom, (LONG)pt.y);
    }
    // The links to the neighbours and the full bounds of the characters count once the text has
    // stitches.
    if (IsGenerated()) {
        for (CNrvLink* link : {m_pInLink, m_pOutLink}) {
            if (!link || !link->HasStitches()) continue;
            RECT s;
            link->GetStitchBounds(s);
            const CRect cs(s);
            full.UnionRect(&full, &cs);
        }
        for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
            RECT s;
            m_listCharacters.GetNext(p)->GetFullBounds(s);
            CRect cs(s);
            if (!cs.IsRectEmpty()) full.UnionRect(&full, &cs);
        }
        // Adds a margin on all four sides: 100 to 500 becomes 68 to 532. A text without stitches
        // gets none.
        full.InflateRect(32, 32);
    }
    rc = full;
    return rc;
}

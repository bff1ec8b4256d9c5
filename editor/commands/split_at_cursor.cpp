// Cutting the object under the stitch cursor into two manual-stitch objects that share the cursor
// stitch and take the object's place in the stitch chain, as one undo step.
#include <memory>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int OP_SPLIT_OBJECT = 37;
// A marker stitch names its side chain in 16 bits.
constexpr int MAX_MARKER_ID = 0xFFFF;

// Sets both directions together, the link's ends and the objects' link pointers, so they can't
// disagree. Either end may be null at the start or end of a chain.
void Attach(CNrvLink* l, CNrvPrimitive* a, CNrvPrimitive* b)
{
    l->SetPrevObject(a);
    l->SetNextObject(b);
    if (a) a->SetOutLink(l);
    if (b) b->SetInLink(l);
}

}  // namespace

// Copies the stitches into two lists, builds A and B from them, rewires the chain around S and
// records S as removed and A and B as added. The refusals come before the first change, so a
// refused split leaves the design untouched and out empty.
RECT CNrvStyle::SplitObjectAtCursor(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner || c.bOwnerIsLink || !c.pos) return out;
    auto* S = static_cast<CNrvPrimitive*>(c.pOwner);
    if (S->HasEmbeddedObjects() || !S->IsGenerated() || !HasObject(S)) return out;
    CStitchPos at;
    S->GetStitchAt(at, c.pos);
    // A cut on a section boundary would leave a part of one stitch.
    if (at.bFirst || at.bLast) return out;

    CNrvLink* in = S->GetInLink();
    CNrvLink* outLink = S->GetOutLink();
    CNrvPrimitive* P = in ? in->GetPrevObject() : nullptr;
    CNrvPrimitive* N = outLink ? outLink->GetNextObject() : nullptr;
    CNrvPrimitive* host = S->IsEmbedded() ? FindObject(S->GetHostNumber()) : nullptr;
    // An embedded object with no predecessor heads its side chain, and a marker stitch in the host
    // refers to it by number.
    const bool headOfSide = host && !P;
    // A's number must fit the WORD written into the marker below. With a last number of 65534 the
    // next one, 65535, still fits; with 65535 the split is refused.
    if (headOfSide && m_nLastObjectId + 1 > MAX_MARKER_ID) return out;

    CStitchPosList first, second;
    bool past = false;
    const CStitchPosList& list = S->GetStitch()->m_listStitch;
    // The cursor stitch goes into both lists because past is set only after the two tests. With
    // five stitches and the cursor on the third, first gets stitches 1 to 3 and second gets 3 to
    // 5.
    for (POSITION p = list.GetHeadPosition(); p;) {
        const POSITION here = p;
        CStitchPos s = list.GetNext(p);
        // s is a copy, so clearing the marker and section flags leaves S's own stitches intact for
        // undo.
        s.nEmbedObject = 0;
        s.bFirst = s.bLast = 0;
        if (!past) first.AddTail(s);
        if (past || here == c.pos) second.AddTail(s);
        if (here == c.pos) past = true;
    }
    // past stays false when the cursor position isn't in S's own list.
    if (!past || first.IsEmpty() || second.IsEmpty()) return out;

    CNrvPrimitive* A = CNrvPManualRun::ConstructFromStitches(this, first, S->GetColorIndex());
    CNrvPrimitive* B = CNrvPManualRun::ConstructFromStitches(this, second, S->GetColorIndex());
    A->SetNumber(NextObjectId());
    B->SetNumber(NextObjectId());

    auto item = std::make_unique<UNREDO_ITEM>(m_nCursorStitch, m_nStitchTotal);
    auto* removed = new UNREDO_ATOM;
    removed->nKind = UNDO_ATOM_REMOVED;
    // The chain information has to be collected before the links are changed below.
    CollectStitchedObjectInfo(removed->listInfo);
    GetVectorObjectIds(removed->listVectorIds);
    S->GetFullBounds(out);

    // A and B take S's place: A its in link, B its out link, a new link between them.
    for (CNrvPrimitive* part : {A, B}) {
        if (!S->IsEmbedded()) continue;
        part->SetEmbedded(1);
        part->SetHostNumber(S->GetHostNumber());
        part->SetHostStitchIndex(S->GetHostStitchIndex());
        part->SetEmbedAnchor(S->GetEmbedAnchor());
    }
    A->SetFirstInOrder(S->IsFirstInOrder());
    S->SetFirstInOrder(0);
    // S lets go of its links, which were read into in and outLink above and are reused for A and
    // B.
    S->SetInLink(nullptr);
    S->SetOutLink(nullptr);
    if (!in) in = NewLink(P, A);
    Attach(in, P, A);
    CNrvLink* middle = NewLink(A, B);
    if (!outLink) outLink = NewLink(B, N);
    Attach(outLink, B, N);
    if (headOfSide) {
        // The host's marker must name A from now on, or it would still point to the number of the
        // removed S.
        CStitchPosList& hostList = host->GetStitch()->m_listStitch;
        for (POSITION p = hostList.GetHeadPosition(); p;) {
            CStitchPos& s = hostList.GetNext(p);
            if (s.nEmbedObject == S->GetNumber()) {
                s.nEmbedObject = (WORD)A->GetNumber();
                break;
            }
        }
    }
    removed->listObject.AddTail(S);
    RemoveObjectFromList(S);
    item->listAtom.AddHead(removed);

    // The links are regenerated once A and B are in place at their ends.
    for (CNrvLink* l : {in, middle, outLink}) l->Regenerate();
    A->SetSelected(1);
    B->SetSelected(1);
    A->RecalcBounds();
    B->RecalcBounds();
    m_listObject.AddTail(A);
    m_listObject.AddTail(B);

    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    added->listObject.AddTail(A);
    added->listObject.AddTail(B);
    item->listAtom.AddHead(added);
    // The number is kept from before the recount. If it is 120 and the new total is 100, the
    // cursor goes to 100.
    const int number = m_nCursorStitch;
    PushUndo(OP_SPLIT_OBJECT, item.release());

    CountAllStitches();
    LocateCursorStitch(number >= m_nStitchTotal ? m_nStitchTotal : number);
    return out;
}

// Splitting a text object into one text object per character, in the text's place in the
// stitch chain.
#include <string>
#include <vector>

#include "model/undo_records.h"
#include "common/records.h"
#include "model/nrvstyle.h"
#include "primitives/letter.h"
#include "primitives/nrv_link.h"
#include "primitives/word.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Returns the first match in list order, so one call splits one text even when several are
// selected. Locked, hidden and empty texts are passed over.
CNrvPLetter* FirstSplittableText(const CObList& objects)
{
    for (POSITION p = objects.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(objects.GetNext(p));
        if (!o->IsSelected() || o->GetKind() != PRIM_KIND_EMBROIDERY || o->IsLocked() || !o->IsVisible() ||
            o->GetObjectType() != LETTER_OBJECT_TYPE)
            continue;
        auto* text = dynamic_cast<CNrvPLetter*>(o);
        if (text && !text->GetText().IsEmpty()) return text;
    }
    return nullptr;
}

}  // namespace

// Builds the parts while the text is still whole, notes its place in the chain, takes it out, and
// then inserts the parts one after another at that place. The text itself goes into the undo step
// undivided.
RECT CNrvStyle::SplitTextObject(DRAW_PARA* dp, RECT& out)
{
    (void)dp;
    out = RECT{0, 0, 0, 0};
    CNrvPLetter* text = FirstSplittableText(m_listObject);
    if (!text) return out;

    // The style is read once here and given to each part, so the parts look like the text they
    // came from.
    CStitchConnectType connect;
    CStitchOutlineType outline;
    CStitchFillType fill;
    CLetterPara para;
    text->GetConnectType(connect);
    text->GetOutlineType(outline);
    text->GetFillType(fill);
    text->GetLetterPara(para);
    CStitchEffect effect;
    text->GetEffect(effect);
    const int colour = text->GetColorIndex();

    CObList baselines, characters;
    text->GetCharacterBaselines(baselines);
    // The characters are clones, so the text keeps its own for undo.
    text->CloneCharacters(characters);
    std::vector<CNrvPrimitive*> parts;
    POSITION b = baselines.GetHeadPosition();
    for (POSITION c = characters.GetHeadPosition(); c;) {
        auto* character = static_cast<CNrvPWord*>(characters.GetNext(c));
        // Characters and baselines are paired by position. With five characters and four
        // baselines, four parts are made and the fifth clone is deleted; unused baselines are
        // freed after the loop.
        if (!b) {
            delete character;
            continue;
        }
        auto* line = static_cast<CComplexline*>(baselines.GetNext(b));
        // Each part's text is its own glyph, so that a rebuild makes that glyph alone, and a
        // reversed text keeps the glyph the character shows.
        const CString own(std::u16string(1, (char16_t)character->GetCharCode()));
        // The copied parameters still carry the whole text, so the string is replaced before they
        // are set on the part.
        CLetterPara ownPara = para;
        ownPara.m_strText = own;
        auto* part = new CNrvPLetter(this, own, line->m_listPoint, character);
        part->SetConnectType(connect);
        part->SetOutlineType(outline);
        part->SetFillType(fill);
        part->SetEffect(effect);
        part->SetLetterPara(ownPara);
        part->SetColorIndex(colour);
        part->RecalcBounds();
        parts.push_back(part);
    }
    while (!baselines.IsEmpty()) delete baselines.RemoveHead();

    int state = 0;
    POSITION statePos = nullptr;
    CNrvPrimitive* anchor = nullptr;
    // The cursor state and the predecessor must be read before the text is unlinked. Without a
    // cursor owner, state stays 0 and the cursor ends up at the last stitch.
    if (m_StitchCursor.pOwner) {
        state = GetCursorEditState(statePos);
        if (text->GetInLink()) anchor = text->GetInLink()->GetPrevObject();
    }
    // Without an anchor a chained text was the chain head: its first part takes that place.
    const bool wasChained = text->IsGenerated() && text->GetInLink() != nullptr;

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* removed = new UNREDO_ATOM;
    removed->nKind = UNDO_ATOM_REMOVED;
    // The chain is recorded while the text is still linked into it.
    CollectStitchedObjectInfo(removed->listInfo);
    removed->listObject.AddTail(text);
    if (text->IsGenerated()) UnlinkObjectForRemoval(text);
    RemoveObjectFromList(text);

    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    for (CNrvPrimitive* part : parts) {
        // For a text ABC that headed the chain, A takes the second branch and is appended with no
        // predecessor. Once A is linked it becomes the anchor, so B follows A and C follows B. A
        // text outside the chain takes the last branch.
        if (anchor) {
            InsertObjectAfter(anchor, part);
        } else if (wasChained) {
            part->GenerateStitches();
            AppendChainedObject(nullptr, part);
        } else {
            RECT scratch;
            InsertObject(&scratch, part, 0);
        }
        // A part becomes the next anchor only if it really joined the chain; otherwise the former
        // anchor stays.
        anchor = part->IsGenerated() && part->GetInLink() ? part : anchor;
        part->SetSelected(1);
        added->listObject.AddTail(part);
    }

    item->listAtom.AddHead(removed);
    item->listAtom.AddHead(added);
    PushUndo(65, item);
    UpdateSelectionRect();
    // The count has to come first, as the last branch below uses the new total. In state 2, the
    // last selected object is looked up after the parts have been selected.
    CountAllStitches();
    if (state == 1 && statePos) SetStitchCursorToPos(statePos);
    else if (state == 2 && GetLastSelectedInStitchOrder()) SetStitchCursorToObjectEnd(GetLastSelectedInStitchOrder());
    else LocateCursorStitch(m_nStitchTotal);
    return out;
}

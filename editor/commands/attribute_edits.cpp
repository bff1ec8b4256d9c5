// Small edits of the selected embroidery objects that move nothing: their records as the defaults
// for new objects, a curve as the photo stitch split line, sequin codes in their stitches, start
// and end swapped, and new outlines for a complex fill.
#include "model/nrvstyle.h"
#include "model/selection_params_helpers.h"
#include "primitives/complex.h"

using namespace selparams;

namespace {

// Edits attributes of selected objects without moving them. The sequin commands share
// ConvertCodes, which passes each stitched object to a small rewrite function, while swapping ends
// and replacing outlines call RecordObjectEdit themselves. Copying attributes to the defaults and
// taking a split line only read the objects and write to the design's own fields, without an undo
// step.
constexpr int OP_SEQUIN_CODE = 176;
constexpr int OP_SEQUIN_CODES = 177;
constexpr int OP_SEQUINS_TO_BEADS = 178;
constexpr int OP_SWAP_HEAD_TAIL = 19;
constexpr int OP_REPLACE_OUTLINES = 0;
constexpr int TYPE_CLOSED_CURVE = 26;

bool IsStitchedTaken(const CNrvPrimitive* o) { return IsTakenEmbroidery(o) && o->IsGenerated(); }

// One step over the stitched selection whatever it finds; the cursor stays where it is.
template <class Rewrite>
RECT ConvertCodes(CNrvStyle& s, RECT& out, int opCode, Rewrite rewrite)
{
    out = RECT{0, 0, 0, 0};
    // Bounds are read once, after the rewrite, because new codes leave the stitches where they
    // are. Objects not yet generated are passed over.
    RecordObjectEdit(s, opCode, true, false, IsStitchedTaken, [&](CNrvPrimitive* o) {
        rewrite(o);
        UniteFullBounds(out, o);
        return false;
    });
    return out;
}

}  // namespace

void CNrvStyle::MakeAttributesCurrent()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsStitchedTaken(o)) continue;
        const int t = o->GetObjectType();
        // Fills set the fill default and type 14 the outline default; other types leave both alone
        // and pass on only connect and effect.
        if (IsFillType(t)) o->GetFillType(m_DefFillType);
        else if (t == 14) o->GetOutlineType(m_DefOutlineType);
        o->GetConnectType(m_DefConnectType);
        o->GetEffect(m_DefEffect);
        // The first suitable object in list order decides, however many are selected.
        return;
    }
}

void CNrvStyle::MakePhotoStitchSplitLine()
{
    // The old points go even when no curve is found below.
    m_listPhotoSplit.RemoveAll();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTaken(o) || o->GetKind() != PRIM_KIND_VECTOR || o->GetObjectType() != TYPE_CLOSED_CURVE) continue;
        // The call needs this argument, but the value is not used afterwards.
        int closed = 0;
        o->GetControlPoints(m_listPhotoSplit, closed);
        m_bUsePhotoSplit = 1;
        return;
    }
}

RECT CNrvStyle::ConvertSelectionSequinCode(RECT& out, int from, int to, int reverse)
{
    return ConvertCodes(*this, out, OP_SEQUIN_CODE, [&](CNrvPrimitive* o) { o->ReplaceAttributeCode(from, to, reverse); });
}

RECT CNrvStyle::ConvertSelectionSequinCodes(RECT& out, const int* from, const int* to, int reverse)
{
    return ConvertCodes(*this, out, OP_SEQUIN_CODES, [&](CNrvPrimitive* o) { o->RemapAttributeCodes(from, to, reverse); });
}

RECT CNrvStyle::ConvertSelectionSequinsToBeads(RECT& out, const int* from, const int* to)
{
    return ConvertCodes(*this, out, OP_SEQUINS_TO_BEADS, [&](CNrvPrimitive* o) { o->ConvertAttributeCodes(from, to); });
}

void CNrvStyle::SwapHeadAndTail()
{
    POSITION noted = nullptr;
    // Noted before the edit, because the swap changes where the objects start and end.
    const int state = GetCursorEditState(noted);
    RecordObjectEdit(*this, OP_SWAP_HEAD_TAIL, true, false, IsStitchedTaken, [](CNrvPrimitive* o) {
        o->SwapStartEnd();
        return false;
    });
    // State 1 returns to the noted position and state 2 goes to the end of the last selected
    // object. Any other state, or state 2 with no such object, falls through to the last stitch of
    // the design.
    if (state == 1) {
        SetStitchCursorToPos(noted);
        return;
    }
    if (state == 2) {
        if (CNrvPrimitive* last = GetLastSelectedInStitchOrder()) {
            SetStitchCursorToObjectEnd(last);
            return;
        }
    }
    LocateCursorStitch(m_nStitchTotal);
}

RECT CNrvStyle::ReplaceComplexOutlines(RECT& out, CNrvPrimitive* obj, CObList& lines)
{
    out = RECT{0, 0, 0, 0};
    // Only a complex fill of this design takes outlines.
    auto* complex = dynamic_cast<CNrvPComplex*>(obj);
    // The cast gives null for a null obj as well, so both cases leave with an empty rectangle and
    // no step.
    if (!complex || !HasObject(obj)) return out;
    // The old bounds are taken first and the new ones added after the change, so out covers both
    // shapes.
    obj->GetFullBounds(out);
    // The test picks obj alone, whether or not it is selected.
    RecordObjectEdit(*this, OP_REPLACE_OUTLINES, true, true, [obj](CNrvPrimitive* o) { return o == obj; },
                     [&](CNrvPrimitive* o) {
                         // The order matters: stitches are made from the new lines, and the bounds
                         // are recalculated before they are united into out.
                         complex->ReplaceLines(lines);
                         o->GenerateStitches();
                         o->UpdateLinks();
                         o->RecalcBounds();
                         UniteFullBounds(out, o);
                         return true;
                     });
    return out;
}

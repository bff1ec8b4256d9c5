// One stitch parameter of every selected embroidery object at once: an effect switch, the whole
// effect, the sequin kind of sequin runs, the fill record or kind, the spacing of a thread width.
// Each is one undo step; nothing is recorded when no object is eligible.
#include "model/nrvstyle.h"
#include "model/selection_params_helpers.h"

using namespace selparams;

namespace {

// The defined-split switch of the given record brings the design's default split lines along.
void TakeDefaultSplits(CNrvStyle& s, CNrvPrimitive* o, const CStitchEffect& effect)
{
    if (effect.m_DefSplit.m_bUse) o->SetDefinedSplits(s.m_listDefinedSplit);
}

template <class Change>
void EditEligible(CNrvStyle& s, Change change, bool recalc = false)
{
    int kept = 0;
    RecordObjectEdit(s, OP_OBJECT_PROPERTIES, false, recalc, IsTakenEmbroidery, [&](CNrvPrimitive* o) {
        SewnFillType sewn(o);
        change(o);
        Regenerate(o, recalc);
        if (sewn.KeepAfterRegenerate(recalc)) ++kept;
        return true;
    });
    TellFillTypeKept(s, kept);
}

}  // namespace

void CNrvStyle::ToggleSelectedEffect(int part, CStitchEffect effect)
{
    EditEligible(*this, [&](CNrvPrimitive* o) {
        o->SetEffectItem(part, effect);
        // The corners exclude each other in the same step: bevel or cap on takes the record's
        // overlap switch along, overlap on its bevel and cap switches.
        if ((part == 8 && effect.m_SmartAngle.m_bMitre) || (part == 9 && effect.m_SmartAngle.m_bCap))
            o->SetEffectItem(10, effect);
        if (part == 10 && effect.m_SmartAngle.m_bOverlap) {
            o->SetEffectItem(8, effect);
            o->SetEffectItem(9, effect);
        }
        TakeDefaultSplits(*this, o, effect);
    });
}

void CNrvStyle::SetSelectedEffect(CStitchEffect effect)
{
    EditEligible(*this, [&](CNrvPrimitive* o) {
        o->SetEffect(effect);
        TakeDefaultSplits(*this, o, effect);
    });
}

RECT* CNrvStyle::SetSelectedSequinRun(RECT& out, CStitchSequinRun& run)
{
    out = RECT{0, 0, 0, 0};
    auto isSequinRun = [](CNrvPrimitive* o) {
        if (!IsTakenEmbroidery(o)) return false;
        const int k = RunKindOf(o);
        return (o->GetObjectType() == 14 && (k == 45 || k == 46)) || (o->GetObjectType() == 15 && k == 52);
    };
    RecordObjectEdit(*this, OP_OBJECT_PROPERTIES, false, false, isSequinRun, [&](CNrvPrimitive* o) {
        UniteFullBounds(out, o);
        CStitchOutlineType outline;
        o->GetOutlineType(outline);
        outline.m_SequinRun.m_nSequinType = run.m_nSequinType;
        if (run.m_nSequinType == 56) {
            for (int i = 0; i < SEQUIN_CUSTOM_STEPS; ++i) {
                outline.m_SequinRun.m_nCustomType[i] = run.m_nCustomType[i];
                outline.m_SequinRun.m_nCustomCount[i] = run.m_nCustomCount[i];
            }
        }
        o->SetOutlineType(outline);
        Regenerate(o, false);
        return true;
    });
    return &out;
}

void CNrvStyle::SetSelectedFillType(const CStitchFillType& fill)
{
    EditEligible(*this, [&](CNrvPrimitive* o) { o->SetFillType(fill); }, true);
}

void CNrvStyle::SetSelectedThreadWidth(int spacing)
{
    EditEligible(*this, [&](CNrvPrimitive* o) {
        CStitchFillType fill;
        o->GetFillType(fill);
        switch (fill.m_nStitchType) {
        case FILL_SATIN: fill.m_Satin.m_nSpacing = spacing; break;
        case FILL_SAWTOOTH: fill.m_Sawtooth.m_nSpacing = spacing; break;
        case FILL_TATAMI: fill.m_Tatami.m_nSpacing = spacing; break;
        case FILL_ECHAR: fill.m_EChar.m_nSpacing = spacing; break;
        case FILL_TOOTHBRUSH: fill.m_Zigzag.m_nSpacing = spacing; break;
        case FILL_GRID: fill.m_Grid.m_nSpacing = spacing; break;
        case FILL_LINE: fill.m_Line.m_nSpacing = spacing; break;
        case FILL_CONTOUR: fill.m_Contour.m_nSpacing = spacing; break;
        default: break;
        }
        o->SetFillType(fill);
    });
}

void CNrvStyle::SetSelectedFillKind(int fillKind, CStitchFillType fill)
{
    EditEligible(*this, [&](CNrvPrimitive* o) { o->SetFillKind(fillKind, fill); });
}

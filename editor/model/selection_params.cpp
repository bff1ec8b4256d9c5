// What the property bar, pages and sheet show for the selection: the shared parameter records
// with their flags, the shared fill and outline kinds, the effect switches and the page flags.
// Nothing here changes the design.
#include "model/nrvstyle.h"
#include "model/param_gather.h"
#include "model/selection_params_helpers.h"
#include "records/property_page_state.h"

using namespace paramgather;
using selparams::IsFillType;
using selparams::IsTaken;
using selparams::IsTakenEmbroidery;
using selparams::Prim;

namespace {

// One seen marker per member record of a gather.
enum { SEEN_JUMP, SEEN_SAWTOOTH, SEEN_SHORT, SEEN_COMPENSATE, SEEN_DEGRADE, SEEN_DEF_SPLIT, SEEN_TEXTURE,
       SEEN_UNDERLAY, SEEN_SMART_ANGLE, SEEN_EFFECT_COUNT };

// Merges only the member record that belongs to kind, so the records of the other fills in out and
// f stay as they were. A kind without a case leaves everything untouched.
void MergeFillKind(int kind, CStitchFillType& out, CStitchFillData& f, const CStitchFillType& w,
                   const CStitchFillType& d, int* seen)
{
    // The marker is seen[kind], indexed by the kind number itself, so the caller's array must
    // reach the highest kind listed here. GatherSelectionFillType sizes it FILL_SEQUIN + 1; a new
    // kind with a higher number needs that size raised too.
    switch (kind) {
    case FILL_SATIN: MergeMember(SatinTable(), out.m_Satin, f.m_Satin, w.m_Satin, d.m_Satin, seen[kind]); break;
    case FILL_SAWTOOTH:
        MergeMember(SawtoothFillTable(), out.m_Sawtooth, f.m_Sawtooth, w.m_Sawtooth, d.m_Sawtooth, seen[kind]);
        break;
    case FILL_TATAMI: MergeMember(TatamiTable(), out.m_Tatami, f.m_Tatami, w.m_Tatami, d.m_Tatami, seen[kind]); break;
    case FILL_ECHAR: MergeMember(ECharTable(), out.m_EChar, f.m_EChar, w.m_EChar, d.m_EChar, seen[kind]); break;
    case FILL_TOOTHBRUSH:
        MergeMember(ZigzagTable(), out.m_Zigzag, f.m_Zigzag, w.m_Zigzag, d.m_Zigzag, seen[kind]);
        break;
    case FILL_GRID: MergeMember(GridTable(), out.m_Grid, f.m_Grid, w.m_Grid, d.m_Grid, seen[kind]); break;
    case FILL_STIPPLING:
        MergeMember(StipplingTable(), out.m_Stippling, f.m_Stippling, w.m_Stippling, d.m_Stippling, seen[kind]);
        break;
    case FILL_MOTIF: MergeMember(MotifTable(), out.m_Motif, f.m_Motif, w.m_Motif, d.m_Motif, seen[kind]); break;
    case FILL_TEXTURE:
        MergeMember(TextureFillTable(), out.m_Texture, f.m_Texture, w.m_Texture, d.m_Texture, seen[kind]);
        break;
    case FILL_LINE: MergeMember(LineTable(), out.m_Line, f.m_Line, w.m_Line, d.m_Line, seen[kind]); break;
    case FILL_CONTOUR:
        MergeMember(ContourTable(), out.m_Contour, f.m_Contour, w.m_Contour, d.m_Contour, seen[kind]);
        break;
    case FILL_TOWEL: MergeMember(TowelTable(), out.m_Towel, f.m_Towel, w.m_Towel, d.m_Towel, seen[kind]); break;
    case FILL_TOWEL2: MergeMember(Towel2Table(), out.m_Towel2, f.m_Towel2, w.m_Towel2, d.m_Towel2, seen[kind]); break;
    case FILL_SEQUIN:
        MergeMember(FillSequinTable(), out.m_FillSequin, f.m_FillSequin, w.m_FillSequin, d.m_FillSequin, seen[kind]);
        break;
    default:
        break;
    }
}

// The outline counterpart of MergeFillKind: one member record per call, picked by the object's own
// kind.
void MergeOutlineKind(int kind, CStitchOutlineType& out, CStitchOutlineData& f, const CStitchOutlineType& w,
                      const CStitchOutlineType& d, int* seen)
{
    // The range test has to come before the marker is taken, because the subtraction below would
    // index outside seen for any other kind.
    if (kind < OUTLINE_RUN || kind > OUTLINE_BEAD_RUN) return;
    // Markers are packed from zero: OUTLINE_RUN uses seen[0] and OUTLINE_BEAD_RUN the last
    // element, which matches the array size in GatherSelectionOutlineType.
    int& s = seen[kind - OUTLINE_RUN];
    switch (kind) {
    case OUTLINE_RUN: MergeMember(RunTable(), out.m_Run, f.m_Run, w.m_Run, d.m_Run, s); break;
    case OUTLINE_THREE_RUN:
        MergeMember(ThreeRunTable(), out.m_ThreeRun, f.m_ThreeRun, w.m_ThreeRun, d.m_ThreeRun, s);
        break;
    case OUTLINE_MOTIF_RUN:
        MergeMember(MotifRunTable(), out.m_MotifRun, f.m_MotifRun, w.m_MotifRun, d.m_MotifRun, s);
        break;
    case OUTLINE_REPEAT_RUN:
        MergeMember(RepeatRunTable(), out.m_RepeatRun, f.m_RepeatRun, w.m_RepeatRun, d.m_RepeatRun, s);
        break;
    case OUTLINE_ROPE_RUN: MergeMember(RopeRunTable(), out.m_RopeRun, f.m_RopeRun, w.m_RopeRun, d.m_RopeRun, s); break;
    case OUTLINE_SEQUIN_RUN:
        MergeMember(SequinRunTable(), out.m_SequinRun, f.m_SequinRun, w.m_SequinRun, d.m_SequinRun, s);
        break;
    case OUTLINE_BEAD_RUN: MergeMember(BeadRunTable(), out.m_BeadRun, f.m_BeadRun, w.m_BeadRun, d.m_BeadRun, s); break;
    default:
        break;
    }
}

// Type 24 also passes IsFillType, so a letter takes part in both the fill and the outline gathers,
// while type 14 takes part in the outline ones alone.
bool IsRunObject(int t) { return t == 14 || t == 24; }

// The effect switches an object shows, as bits of the PAGE_SWITCH_ numbers.
constexpr int Bit(int n) { return 1 << n; }
constexpr int SW_FULL_COLUMN = Bit(PAGE_SWITCH_JUMP) | Bit(PAGE_SWITCH_SHORT) | Bit(PAGE_SWITCH_COMPENSATE) |
                               Bit(PAGE_SWITCH_UNDERLAY) | Bit(PAGE_SWITCH_BEVEL_CORNER) |
                               Bit(PAGE_SWITCH_CAP_CORNER) | Bit(PAGE_SWITCH_SAWTOOTH) | Bit(PAGE_SWITCH_DEF_SPLIT) |
                               Bit(PAGE_SWITCH_DEGRADE) | Bit(PAGE_SWITCH_TEXTURE) | Bit(PAGE_SWITCH_SEQUIN);
// The full column set without the short, bevel corner and cap corner switches.
constexpr int SW_AREA = Bit(PAGE_SWITCH_JUMP) | Bit(PAGE_SWITCH_COMPENSATE) | Bit(PAGE_SWITCH_UNDERLAY) |
                        Bit(PAGE_SWITCH_SAWTOOTH) | Bit(PAGE_SWITCH_DEF_SPLIT) | Bit(PAGE_SWITCH_DEGRADE) |
                        Bit(PAGE_SWITCH_TEXTURE) | Bit(PAGE_SWITCH_SEQUIN);
constexpr int SW_JUMP_SEQUIN = Bit(PAGE_SWITCH_JUMP) | Bit(PAGE_SWITCH_SEQUIN);

// Answers which switches apply to an object, not whether they are on; SwitchValue reads the state.
// GatherSelectionEffectSwitches skips the bits missing here, so an object has no say in a switch
// it does not show.
int SwitchesOf(int type, int fillKind)
{
    // The fill kind is ignored for these types, so a caller may pass whatever GetFillType left in
    // the record.
    if (!IsFillType(type)) return SW_JUMP_SEQUIN;
    switch (fillKind) {
    case FILL_SATIN: case FILL_SAWTOOTH: case FILL_TATAMI: case FILL_TEXTURE:
        switch (type) {
        case 10: case 11: case 24: return SW_FULL_COLUMN;
        case 12: return SW_FULL_COLUMN | Bit(PAGE_SWITCH_OVERLAP_CORNER);
        // Type 23 sits between the two sets: it has the short switch but no corner switches.
        case 23: return SW_AREA | Bit(PAGE_SWITCH_SHORT);
        default: return SW_AREA;  // 13, 21, 22
        }
    case FILL_ECHAR:
        // Compared with SW_AREA this leaves out underlay, default split and texture.
        return Bit(PAGE_SWITCH_JUMP) | Bit(PAGE_SWITCH_COMPENSATE) | Bit(PAGE_SWITCH_SAWTOOTH) |
               Bit(PAGE_SWITCH_DEGRADE) | Bit(PAGE_SWITCH_SEQUIN);
    case FILL_MOTIF:
        return SW_JUMP_SEQUIN;
    case FILL_CONTOUR:
        // Types 10, 11, 12, 23 and 24 gain the short switch here; the three area types do not.
        return (type == 13 || type == 21 || type == 22) ? SW_JUMP_SEQUIN : SW_JUMP_SEQUIN | Bit(PAGE_SWITCH_SHORT);
    default:
        // The remaining kinds, grid and stippling among them, show no switch at all, not even jump
        // or sequin.
        return 0;
    }
}

// Reads the state of switch n from an effect record. The case list has to stay in step with the
// bits SwitchesOf can answer.
int SwitchValue(const CStitchEffect& e, int n)
{
    switch (n) {
    case PAGE_SWITCH_JUMP: return e.m_Jump.m_bUse;
    case PAGE_SWITCH_SHORT: return e.m_Short.m_bUse;
    case PAGE_SWITCH_COMPENSATE: return e.m_Compensate.m_bUse;
    // The first underlay layer alone decides the switch; a layer in use further down does not turn
    // it on.
    case PAGE_SWITCH_UNDERLAY: return e.m_Underlay.m_Layer[0].m_bUse;
    case PAGE_SWITCH_BEVEL_CORNER: return e.m_SmartAngle.m_bMitre;
    case PAGE_SWITCH_CAP_CORNER: return e.m_SmartAngle.m_bCap;
    case PAGE_SWITCH_OVERLAP_CORNER: return e.m_SmartAngle.m_bOverlap;
    case PAGE_SWITCH_SAWTOOTH: return e.m_Sawtooth.m_bUse;
    case PAGE_SWITCH_DEF_SPLIT: return e.m_DefSplit.m_bUse;
    case PAGE_SWITCH_DEGRADE: return e.m_Degrade.m_bUse;
    case PAGE_SWITCH_TEXTURE: return e.m_Texture.m_bUse;
    // PAGE_SWITCH_SEQUIN arrives here, and so would any number without a case, so a new switch
    // needs its own case above.
    default: return e.m_bHasSequins;
    }
}

}  // namespace

// Walks the selection once and merges each object's effect into out, record by record, with the
// flags in f. When no object is taken, out holds the design's default effect and f is left as the
// caller passed it.
void CNrvStyle::GatherSelectionEffect(CStitchEffectData& f, CStitchEffect& out)
{
    out.SetDefault();
    out = m_DefEffect;
    const CStitchEffect& d = m_DefEffect;
    CStitchEffect w = m_DefEffect;
    // Each record has its own marker because objects skip records: with a run first and a column
    // second, the column is the second object for jump but the first for underlay.
    int seen[SEEN_EFFECT_COUNT] = {};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o)) continue;
        o->GetEffect(w);
        const int t = o->GetObjectType();
        MergeMember(JumpTable(), out.m_Jump, f.m_Jump, w.m_Jump, d.m_Jump, seen[SEEN_JUMP]);
        // Objects without a fill contribute their jump record and nothing else, so a run in the
        // selection cannot make the underlay or texture values look mixed.
        if (!IsFillType(t)) continue;
        MergeMember(SawtoothEffectTable(), out.m_Sawtooth, f.m_Sawtooth, w.m_Sawtooth, d.m_Sawtooth,
                    seen[SEEN_SAWTOOTH]);
        // SwitchesOf never gives types 21 and 22 the short switch, so their short record must not
        // influence the shown one.
        if (t != 21 && t != 22) MergeMember(ShortTable(), out.m_Short, f.m_Short, w.m_Short, d.m_Short, seen[SEEN_SHORT]);
        MergeMember(CompensateTable(), out.m_Compensate, f.m_Compensate, w.m_Compensate, d.m_Compensate,
                    seen[SEEN_COMPENSATE]);
        MergeMember(DegradeTable(), out.m_Degrade, f.m_Degrade, w.m_Degrade, d.m_Degrade, seen[SEEN_DEGRADE]);
        MergeMember(DefSplitTable(), out.m_DefSplit, f.m_DefSplit, w.m_DefSplit, d.m_DefSplit, seen[SEEN_DEF_SPLIT]);
        MergeMember(TextureEffectTable(), out.m_Texture, f.m_Texture, w.m_Texture, d.m_Texture, seen[SEEN_TEXTURE]);
        MergeMember(UnderlayTable(), out.m_Underlay, f.m_Underlay, w.m_Underlay, d.m_Underlay, seen[SEEN_UNDERLAY]);
        // The same four types that can get the bevel and cap corner switches from SwitchesOf.
        if (t == 10 || t == 11 || t == 12 || t == 24)
            MergeMember(SmartAngleTable(), out.m_SmartAngle, f.m_SmartAngle, w.m_SmartAngle, d.m_SmartAngle,
                        seen[SEEN_SMART_ANGLE]);
    }
}

// Merges in two layers: the fields the fill type holds itself for every fill object, then the one
// member record of the object's current kind. A selection of satin and tatami objects thus fills
// both m_Satin and m_Tatami in out.
void CNrvStyle::GatherSelectionFillType(CStitchFillData& f, CStitchFillType& out)
{
    out.SetDefault();
    out = m_DefFillType;
    const CStitchFillType& d = m_DefFillType;
    CStitchFillType w = m_DefFillType;
    int seenOwn = 0, seenCentre = 0;
    int seenKind[FILL_SEQUIN + 1] = {};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o) || !IsFillType(o->GetObjectType())) continue;
        o->GetFillType(w);
        MergeMember(FillOwnTable(), out, f, w, d, seenOwn, false);
        const int t = o->GetObjectType();
        // The centre input record counts for these two types only and has a marker of its own,
        // since the first fill object of the selection may be of another type.
        if (t == 12 || t == 24)
            MergeMember(InputCenterTable(), out.m_InputCenterC, f.m_InputCenterC, w.m_InputCenterC, d.m_InputCenterC,
                        seenCentre);
        // The kind comes from w, the object just read, and not from out, which may already show
        // the kind of another object.
        MergeFillKind(w.m_nStitchType, out, f, w, d, seenKind);
    }
}

// Works like the fill gather, but merges the kind by hand. Without a run or letter in the
// selection, out keeps the default outline type.
void CNrvStyle::GatherSelectionOutlineType(CStitchOutlineData& f, CStitchOutlineType& out)
{
    out.SetDefault();
    out = m_DefOutlineType;
    const CStitchOutlineType& d = m_DefOutlineType;
    CStitchOutlineType w = m_DefOutlineType;
    int seenKind = 0;
    int seen[OUTLINE_BEAD_RUN - OUTLINE_RUN + 1] = {};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o) || !IsRunObject(o->GetObjectType())) continue;
        o->GetOutlineType(w);
        // A mixed kind shows the first kind that differs, not the default.
        if (!seenKind) {
            // The first object sets the kind without touching the flag, even where it differs from
            // the default.
            out.m_nStitchType = w.m_nStitchType;
            seenKind = 1;
        } else if (f.m_bStitchType && out.m_nStitchType != w.m_nStitchType) {
            // Happens once at most, because clearing the flag closes this branch. With kinds run,
            // three-run, motif run the result is three-run and a zero flag. The flag must
            // therefore arrive set, or a difference goes unnoticed.
            out.m_nStitchType = w.m_nStitchType;
            f.m_bStitchType = 0;
        }
        MergeOutlineKind(w.m_nStitchType, out, f, w, d, seen);
    }
}

// The current vector parameters serve both as the starting value and as the default for the merge,
// so they are what is shown when no vector object is taken.
void CNrvStyle::GatherSelectionVectorPara(CVectorParaData& f, CVectorPara& out)
{
    out.SetDefault();
    out = m_vpCurrent;
    CVectorPara w = m_vpCurrent;
    int seen = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTaken(o) || o->GetKind() != PRIM_KIND_VECTOR) continue;
        o->GetVectorPara(w);
        MergeMember(VectorTable(), out, f, w, m_vpCurrent, seen);
    }
}

// Folds the switch states of the selection into state. The seen flags are not reset here, so the
// caller must hand over a state with bSeen cleared.
void CNrvStyle::GatherSelectionEffectSwitches(PROPERTY_PAGE_STATE& state)
{
    CStitchEffect e;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o)) continue;
        o->GetEffect(e);
        CStitchFillType fill;
        o->GetFillType(fill);
        // With a tatami column that has underlay on and a run, the run's mask holds just jump and
        // sequin, so underlay still shows as on.
        const int mask = SwitchesOf(o->GetObjectType(), fill.m_nStitchType);
        for (int n = 0; n < PAGE_SWITCH_COUNT; ++n) {
            if (!(mask & Bit(n))) continue;
            const int v = SwitchValue(e, n);
            if (!state.bSeen[n]) {
                state.nSwitch[n] = v;
                state.bSeen[n] = 1;
            } else if (state.nSwitch[n] != v) {
                // Zero is final once objects disagree: values 1, 0, 1 give 1, then 0, and the
                // third object differs from 0 and stores 0 again.
                state.nSwitch[n] = 0;
            }
        }
    }
}

// Answers the kind shared by every taken fill object, or 0 when there is none or the kinds differ.
// The two cases cannot be told apart from the result.
void CNrvStyle::GetCommonFillKind(int& kind)
{
    kind = 0;
    int seen = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o) || !IsFillType(o->GetObjectType())) continue;
        CStitchFillType fill;
        o->GetFillType(fill);
        if (!seen) {
            kind = fill.m_nStitchType;
            seen = 1;
        } else if (kind != fill.m_nStitchType) {
            kind = 0;
            return;
        }
    }
}

// Unlike GatherSelectionOutlineType, which shows the first differing kind, a mixed selection gives
// 0 here.
void CNrvStyle::GetCommonOutlineKind(int& kind)
{
    kind = 0;
    int seen = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o) || !IsRunObject(o->GetObjectType())) continue;
        CStitchOutlineType outline;
        o->GetOutlineType(outline);
        if (!seen) {
            kind = outline.m_nStitchType;
            seen = 1;
        } else if (kind != outline.m_nStitchType) {
            kind = 0;
            return;
        }
    }
}

// The results are independent flags, not counts: a complex fill together with two columns gives
// columns 1 and complexFill 1. Runs and manual runs set none of them.
void CNrvStyle::GetSelectionFillObjectKinds(int& columns, int& complexFill, int& star)
{
    columns = complexFill = star = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o)) continue;
        switch (o->GetObjectType()) {
        case 13: complexFill = 1; break;
        case 10: case 11: case 12: case 22: case 23: case 24: columns = 1; break;
        case 21: star = 1; break;
        default: break;
        }
    }
}

// Only ever sets flags, so the caller must pass a cleared record. One object may set several
// flags, and different objects add up.
void CNrvStyle::GetSelectionSheetFlags(CStitchSheetData& f)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsTaken(o)) continue;
        // The object kind is settled first, since the type numbers below are read for embroidery
        // objects only.
        if (o->GetKind() == PRIM_KIND_VECTOR) {
            f.m_bVector = 1;
            continue;
        }
        if (o->GetKind() == PRIM_KIND_IMAGE) {
            f.m_bImage = 1;
            continue;
        }
        if (o->GetKind() != PRIM_KIND_EMBROIDERY) continue;
        switch (o->GetObjectType()) {
        case 10: case 11: case 22: case 23: f.m_bColumn = 1; break;
        case 12: f.m_bCentric = f.m_bColumn = 1; break;
        // A letter counts as a column and as an outline too, in line with its place in both the
        // fill and the outline gathers.
        case 24: f.m_bLetter = f.m_bOutline = f.m_bColumn = 1; break;
        case 13: f.m_bComplex = 1; break;
        case 21: f.m_bStar = 1; break;
        case 14: {
            const int k = selparams::RunKindOf(o);
            // Both ends belong to the range, so 40 and 47 set the flags; a type 14 object with a
            // kind outside it sets no flag.
            if (k >= 40 && k <= 47) f.m_bRun = f.m_bOutline = 1;
            break;
        }
        case 15: f.m_bManualRun = 1; break;
        default: break;
        }
    }
}

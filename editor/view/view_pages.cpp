// Which fill kinds and stitch effects the stitch-property commands offer now: decided once from
// the current tool and the default fill kind, or from the editable stitched selection, and kept in
// the 48 ints of m_pageState (12 fill checks, 12 effect checks, 12 fill enables, 12 effect
// enables). The property sheet's Apply follows the same split between selection and defaults.
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/draw_para.h"
#include "records/property_page_state.h"
#include "view/nrvembview.h"

namespace {

// Fill kinds by their index in the command-state record.
constexpr int kFillKinds[12] = {FILL_SATIN, FILL_TATAMI, FILL_SAWTOOTH, FILL_ECHAR, FILL_TEXTURE, FILL_MOTIF,
                                FILL_CONTOUR, FILL_LINE, FILL_GRID, FILL_STIPPLING, FILL_TOOTHBRUSH, FILL_TOWEL};

// Takes a position in kFillKinds, not a FILL_ number; K below takes the FILL_ number itself.
// Mixing the two picks the wrong bits without any compiler error.
constexpr int Fill(int i) { return 1 << i; }
constexpr int FILLS_ALL = 0xFFF;
// Bits 0 to 4, 6 and 7, or 0xDF: motif at index 5 and everything from grid at index 8 upwards are
// left out.
constexpr int FILLS_COLUMN = Fill(0) | Fill(1) | Fill(2) | Fill(3) | Fill(4) | Fill(6) | Fill(7);
constexpr int FILLS_TEXT = Fill(0) | Fill(1) | Fill(2) | Fill(3) | Fill(4);
// 0xFFF without bit 6 is 0xFBF, so contour is the one fill withheld.
constexpr int FILLS_COMPLEX = FILLS_ALL & ~Fill(6);
constexpr int FILLS_ZIGZAG = Fill(2);

constexpr int Fx(int j) { return 1 << j; }
// Bevel and cap corner get no short name here; the rows below offer them only by way of
// EFFECTS_ALL.
constexpr int JUMP = Fx(PAGE_SWITCH_JUMP), SHORT = Fx(PAGE_SWITCH_SHORT), COMP = Fx(PAGE_SWITCH_COMPENSATE),
              UNDER = Fx(PAGE_SWITCH_UNDERLAY), OVERLAP = Fx(PAGE_SWITCH_OVERLAP_CORNER),
              SAW = Fx(PAGE_SWITCH_SAWTOOTH), SPLIT = Fx(PAGE_SWITCH_DEF_SPLIT), GRAD = Fx(PAGE_SWITCH_DEGRADE),
              FLEX = Fx(PAGE_SWITCH_TEXTURE), SEQ = Fx(PAGE_SWITCH_SEQUIN);
constexpr int EFFECTS_ALL = 0xFFF;
constexpr int E_STITCH = JUMP | COMP | SAW | GRAD | SEQ;
constexpr int CONTOUR = JUMP | SHORT | SEQ;

// Kind numbers as bits.
constexpr int K(int kind) { return 1 << kind; }
constexpr int KINDS_ROW = K(FILL_SATIN) | K(FILL_SAWTOOTH) | K(FILL_TATAMI) | K(FILL_TEXTURE);
// Sixteen bits, matching the fillKind < 16 check in DecideToolPages. A kind number of 16 or more
// would need both widened.
constexpr int KINDS_ANY = 0xFFFF;

// The effects a tool offers, by the default fill kind: the first row whose kinds hold it.
struct KIND_EFFECTS {
    // Holds K() bits, while effects holds Fx() bits.
    int kinds;
    int effects;
};
// A kind that no row holds gets no effects at all: a motif default with this table leaves every
// effect disabled.
constexpr KIND_EFFECTS kAsColumn[] = {
    {KINDS_ROW, EFFECTS_ALL & ~OVERLAP}, {K(FILL_ECHAR), E_STITCH}, {K(FILL_LINE), SEQ}, {K(FILL_CONTOUR), CONTOUR}};
constexpr KIND_EFFECTS kAsComplex[] = {{KINDS_ROW, JUMP | COMP | UNDER | SAW | SPLIT | GRAD | FLEX | SEQ},
                                       {K(FILL_ECHAR), E_STITCH},
                                       {K(FILL_GRID) | K(FILL_LINE), SEQ},
                                       {K(FILL_MOTIF), JUMP | SEQ},
                                       {K(FILL_CONTOUR), CONTOUR}};
constexpr KIND_EFFECTS kAsCentre[] = {{KINDS_ROW, EFFECTS_ALL},
                                      {K(FILL_ECHAR), E_STITCH},
                                      {K(FILL_LINE), SEQ},
                                      {K(FILL_CONTOUR), JUMP | SHORT | SAW | SEQ}};
// One row only, so a default fill other than sawtooth offers no effects under this table.
constexpr KIND_EFFECTS kAsStar[] = {{K(FILL_SAWTOOTH), JUMP | COMP | SAW | SPLIT | GRAD | SEQ}};
constexpr KIND_EFFECTS kAsRing[] = {{KINDS_ROW, JUMP | SHORT | COMP | UNDER | SAW | SPLIT | GRAD | FLEX | SEQ},
                                    {K(FILL_ECHAR), E_STITCH},
                                    {K(FILL_LINE), SEQ},
                                    {K(FILL_CONTOUR), CONTOUR}};
constexpr KIND_EFFECTS kAsRun[] = {{KINDS_ANY, JUMP | SEQ}};
constexpr KIND_EFFECTS kAsOther[] = {{KINDS_ANY, EFFECTS_ALL}};

struct TOOL_PAGES {
    // The longest row below has 11 ids and the closing -1, which fills the array. One more id
    // there needs a larger array, because the search in DecideToolPages stops only at a negative
    // entry.
    int tools[12];  // tool ids, ended by -1
    int fills;
    const KIND_EFFECTS* effects;
    int effectRows;
};

// Expands to two initialisers, the pointer and the row count, for the last two fields of
// TOOL_PAGES. It has to be given a real array, since sizeof on a pointer would give a wrong count.
#define ROWS(a) a, (int)(sizeof(a) / sizeof(a[0]))
// Each tool id appears once. Tools not listed get all fills and, for kinds 0 to 15, all effects.
const TOOL_PAGES kToolPages[] = {
    {{4, 5, -1}, FILLS_COLUMN, ROWS(kAsColumn)},
    {{6, -1}, FILLS_COMPLEX, ROWS(kAsComplex)},
    {{7, -1}, FILLS_TEXT, ROWS(kAsColumn)},
    {{8, -1}, FILLS_COLUMN, ROWS(kAsCentre)},
    {{9, 10, 11, 12, 13, 14, 15, 33, 34, 35, 49, -1}, FILLS_ALL, ROWS(kAsRun)},
    {{16, -1}, FILLS_ZIGZAG, ROWS(kAsStar)},
    {{38, -1}, FILLS_COLUMN, ROWS(kAsComplex)},
    {{39, -1}, FILLS_COLUMN, ROWS(kAsRing)},
};
#undef ROWS

}  // namespace

int CNrvEmbView::FillKindOfIndex(int i) { return i >= 0 && i < 12 ? kFillKinds[i] : 0; }

// Returns -1 for a kind outside the table, so callers must test the result before using it as an
// index.
int CNrvEmbView::FillKindIndex(int kind)
{
    for (int i = 0; i < 12; ++i)
        if (kFillKinds[i] == kind) return i;
    return -1;
}

// Returns a reference into e, which lets a caller read or set the switch and is valid only as long
// as e. Underlay is represented by its first layer alone. Any j without a case, out-of-range
// values included, lands on the sequin flag.
int& CNrvEmbView::EffectSwitch(CStitchEffect& e, int j)
{
    switch (j) {
    case PAGE_SWITCH_JUMP: return e.m_Jump.m_bUse;
    case PAGE_SWITCH_SHORT: return e.m_Short.m_bUse;
    case PAGE_SWITCH_COMPENSATE: return e.m_Compensate.m_bUse;
    case PAGE_SWITCH_UNDERLAY: return e.m_Underlay.m_Layer[0].m_bUse;
    case PAGE_SWITCH_BEVEL_CORNER: return e.m_SmartAngle.m_bMitre;
    case PAGE_SWITCH_CAP_CORNER: return e.m_SmartAngle.m_bCap;
    case PAGE_SWITCH_OVERLAP_CORNER: return e.m_SmartAngle.m_bOverlap;
    case PAGE_SWITCH_SAWTOOTH: return e.m_Sawtooth.m_bUse;
    case PAGE_SWITCH_DEF_SPLIT: return e.m_DefSplit.m_bUse;
    case PAGE_SWITCH_DEGRADE: return e.m_Degrade.m_bUse;
    case PAGE_SWITCH_TEXTURE: return e.m_Texture.m_bUse;
    default: return e.m_bHasSequins;
    }
}

// The pointer leads into f, so writing through it changes that fill type. Texture, motif,
// stippling and towel have no case and give null, which callers must check. Toothbrush takes its
// spacing from m_Zigzag.
int* CNrvEmbView::FillSpacing(CStitchFillType& f, int kind)
{
    switch (kind) {
    case FILL_SATIN: return &f.m_Satin.m_nSpacing;
    case FILL_SAWTOOTH: return &f.m_Sawtooth.m_nSpacing;
    case FILL_TATAMI: return &f.m_Tatami.m_nSpacing;
    case FILL_ECHAR: return &f.m_EChar.m_nSpacing;
    case FILL_TOOTHBRUSH: return &f.m_Zigzag.m_nSpacing;
    case FILL_GRID: return &f.m_Grid.m_nSpacing;
    case FILL_LINE: return &f.m_Line.m_nSpacing;
    case FILL_CONTOUR: return &f.m_Contour.m_nSpacing;
    default: return nullptr;
    }
}

// Writes both enable blocks and the effect checks in full, but for the fill checks it only sets a
// single 1. The caller has to clear state first, as UpdatePropertyPages does, or an old fill check
// would remain.
void CNrvEmbView::DecideToolPages(int toolId, int fillKind, const CStitchEffect& defaults, int* state)
{
    int fills = FILLS_ALL;
    const KIND_EFFECTS* rows = kAsOther;
    int rowCount = 1;
    for (const TOOL_PAGES& t : kToolPages)
        for (int i = 0; t.tools[i] >= 0; ++i)
            if (t.tools[i] == toolId) fills = t.fills, rows = t.effects, rowCount = t.effectRows;
    int effects = 0;
    // The range is tested before K shifts, because shifting by a negative or too large count is
    // undefined. The first matching row wins: tool 7 with a satin default takes the first
    // kAsColumn row, everything but overlap.
    for (int r = 0; r < rowCount; ++r)
        if (fillKind >= 0 && fillKind < 16 && (rows[r].kinds & K(fillKind))) {
            effects = rows[r].effects;
            break;
        }
    // Unpacks the mask one bit per slot: FILLS_TEXT, 0x1F, sets state[24] to state[28] to 1 and
    // state[29] to state[35] to 0.
    for (int i = 0; i < 12; ++i) state[24 + i] = (fills >> i) & 1;
    for (int j = 0; j < 12; ++j) state[36 + j] = (effects >> j) & 1;
    if (const int i = FillKindIndex(fillKind); i >= 0) state[i] = 1;
    // EffectSwitch needs a non-const reference, so the switches are read from a copy of the
    // defaults.
    CStitchEffect e = defaults;
    // The check follows the default's own switch, not the enable bit, so an effect can be both
    // checked and disabled.
    for (int j = 0; j < 12; ++j) state[12 + j] = EffectSwitch(e, j) ? 1 : 0;
}

void CNrvEmbView::UpdatePropertyPages()
{
    // Cleared before anything else, so without a style every command ends up unchecked and
    // disabled.
    std::fill(std::begin(m_pageState), std::end(m_pageState), 0);
    CNrvStyle* style = GetStyle();
    if (!style) return;
    if (!style->HasEditableStitchedSelection()) {
        DecideToolPages(m_nCurToolId, style->m_DefFillType.m_nStitchType, style->m_DefEffect, m_pageState);
        return;
    }
    int columns = 0, complexFill = 0, star = 0;
    style->GetSelectionFillObjectKinds(columns, complexFill, star);
    int fills = 0;
    // Columns together with complex fills offer everything, and columns alone the column set. Star
    // objects count only when neither of the others is selected, and with none of the three no
    // fill is enabled.
    if (columns) fills = complexFill ? FILLS_ALL : FILLS_COLUMN;
    else if (complexFill) fills = FILLS_ALL & ~(Fill(6) | Fill(7));
    else if (star) fills = FILLS_ZIGZAG;
    for (int i = 0; i < 12; ++i) m_pageState[24 + i] = (fills >> i) & 1;
    int kind = 0;
    style->GetCommonFillKind(kind);
    // A kind that isn't in the table leaves all twelve fill checks off.
    if (const int i = FillKindIndex(kind); i >= 0) m_pageState[i] = 1;
    PROPERTY_PAGE_STATE switches;
    style->GatherSelectionEffectSwitches(switches);
    for (int j = 0; j < 12; ++j) {
        // Unlike the tool path, an effect is checked here only if it is also enabled: bSeen drives
        // the enable, and the check needs both bSeen and the switch.
        m_pageState[36 + j] = switches.bSeen[j] ? 1 : 0;
        m_pageState[12 + j] = switches.bSeen[j] && switches.nSwitch[j] ? 1 : 0;
    }
}

void CNrvEmbView::ApplyParameterSet(const NRV_PARAMETER_SET& set)
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    if (style->HasEditableSelection()) {
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        // The new parameters can change how far the objects reach, so the extent is taken before
        // and after and the union is repainted; old stitches outside the new extent would
        // otherwise stay on screen.
        CRect before(SelectionExtent());
        style->ApplyParametersToSelection(&dp, set.pages, set.outlineFlags, set.outline, set.fillFlags, set.fill,
                                          set.effectFlags, set.effect, set.connectFlags, set.connect,
                                          set.vectorFlags, set.vector, set.imageFlags, set.image, set.letterFlags,
                                          set.letter);
        UpdateDesignStatus();
        CRect after(SelectionExtent());
        before.UnionRect(before, after);
        RepaintDesignRect(before);
        return;
    }
    // Without a selection the sheet's values become the defaults of new objects, whole.
    style->m_DefConnectType = set.connect;
    // The flag words and set.pages aren't consulted on this path, so the whole sheet must hold
    // valid values and not just the changed pages.
    style->m_DefOutlineType = set.outline;
    style->m_DefFillType = set.fill;
    style->m_DefEffect = set.effect;
    style->m_DefLetterPara = set.letter;
    style->m_vpCurrent = set.vector;
    style->m_DefImagePara = set.image;
    // Derived from the effect stored just above, so it must come after that assignment: jump on
    // gives 0, jump off gives 1.
    m_bManualStitchLimit = style->m_DefEffect.m_Jump.m_bUse ? 0 : 1;
}

// Filling the property pane's pages: the values the selected objects share (a field that differs
// between them left blank), or the design's defaults for new objects when nothing editable is
// selected.
#include "common/params/stitch_params.h"
#include "common/params/stitch_sheet_data.h"
#include "dialogs/sheet/centric_page.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/special_pages.h"
#include "model/nrvstyle.h"
#include "model/param_gather.h"
#include "panels/effect_pages.h"
#include "panels/sawtooth_effect_page.h"
#include "panels/texture_split_page.h"
#include "panels/underlay_page.h"
#include "panes/property_dialog_bar.h"

namespace {

// One fill's records, starting as the design's defaults, every flag 1.
struct FillSet {
    // Each value record is paired with a flags record of matching fields. The pages take both, so
    // a pair must be gathered and passed on together.
    CStitchConnectType connect;
    CStitchConnectData connectFlags;
    CStitchFillType fill;
    CStitchFillData fillFlags;
    CStitchOutlineType outline;
    CStitchOutlineData outlineFlags;
    CStitchEffect effect;
    CStitchEffectData effectFlags;
    CLetterPara letter;
    CLetterParaData letterFlags;
    CVectorPara vector;
    CVectorParaData vectorFlags;
    CImagePara image;
    CImageParaData imageFlags;
    CStitchSheetData sheet;

    // Copies the defaults, so gathering and page updates work on this set and not on the design's
    // own records. The vector values come from m_vpCurrent, the same member ApplyEdits writes back
    // to.
    explicit FillSet(const CNrvStyle& s)
        : connect(s.m_DefConnectType), fill(s.m_DefFillType), outline(s.m_DefOutlineType), effect(s.m_DefEffect),
          letter(s.m_DefLetterPara), vector(s.m_vpCurrent), image(s.m_DefImagePara)
    {
    }
};

}  // namespace

// Chooses between selection and defaults by the same test as ApplyEdits, so the pages are read
// back into the place they were filled from as long as the selection state has not changed. Does
// nothing without a design.
void CPropertyDialogBar::FillPages(int page)
{
    if (!m_pStyle) return;
    // Remembered so that ApplyEdits can refill for the same page after a refused stitch type. The
    // selection path itself does not use it.
    m_nFilledPage = page;
    if (m_pStyle->HasEditableSelection()) FillFromSelection();
    else FillFromDefaults(page);
}

// Loads only the pages whose kinds occur in the selection; the others keep their earlier contents,
// which is harmless to an apply only because ApplyEdits skips them under the same conditions.
void CPropertyDialogBar::FillFromSelection()
{
    CNrvStyle& s = *m_pStyle;
    FillSet w(s);
    s.GetSelectionSheetFlags(w.sheet);
    const CStitchSheetData& f = w.sheet;

    // The machine limits come from the design, not from the objects, so these three pages get them
    // whatever kinds are selected.
    m_dlgLink->SetStitchLimits(s.m_nMachMaxStitch, s.m_nMachMinStitch, s.m_nMachMaxJump);
    m_dlgOutline->SetStitchLimits(s.m_nMachMaxStitch, s.m_nMachMinStitch, s.m_nMachMaxJump);
    m_dlgFill->SetStitchLimits(s.m_nMachMaxStitch, s.m_nMachMinStitch, s.m_nMachMaxJump);

    if (s.HasStitchedSelection()) {
        paramgather::GatherSelectionConnectType(s, w.connectFlags, w.connect);
        m_dlgLink->UpdatePara(w.connect, w.connectFlags);
    }
    if (f.m_bColumn || f.m_bComplex || f.m_bStar) {
        // One gathered fill record feeds the fill page, the underlay run fields and the centre
        // page further down, so this must come before all three. Gathering takes the flags first,
        // whereas most page updates take the values first.
        s.GatherSelectionFillType(w.fillFlags, w.fill);
        m_dlgFill->m_bColumn = f.m_bColumn;
        m_dlgFill->m_bComplex = f.m_bComplex;
        m_dlgFill->m_bStar = f.m_bStar;
        m_dlgFill->UpdatePara(w.fill, w.fillFlags);
        // The last two arguments are flag then value, the same order ApplyEdits uses when reading
        // this page.
        m_dlgSpecial->EmbPage()->UpdatePara(w.fill.m_nUnderRunLength, w.fill.m_nUnderEdgeDist,
                                            w.fillFlags.m_bUnderRunLength, w.fillFlags.m_bUnderEdgeDist,
                                            w.fillFlags.m_bUnderAlongEdge, w.fill.m_bUnderAlongEdge);
        s.GatherSelectionEffect(w.effectFlags, w.effect);
        // The jump page takes its limits through two fields instead of SetStitchLimits, and they
        // are set before its values are loaded.
        m_dlgJump->m_nMaxStitchLimit = s.m_nMachMaxStitch;
        m_dlgJump->m_nMaxJumpLimit = s.m_nMachMaxJump;
        m_dlgJump->UpdatePara(w.effect.m_Jump, w.effectFlags.m_Jump);
        m_dlgShort->UpdatePara(w.effect.m_Short, w.effectFlags.m_Short);
        m_dlgSawtooth->UpdatePara(w.effect.m_Sawtooth, w.effectFlags.m_Sawtooth);
        m_dlgCompensate->UpdatePara(w.effect.m_Compensate, w.effectFlags.m_Compensate);
        m_dlgDegrade->UpdatePara(w.effect.m_Degrade, w.effectFlags.m_Degrade);
        m_dlgUnderlay->UpdatePara(w.effect.m_Underlay, w.effectFlags.m_Underlay);
        m_dlgTexture->UpdatePara(w.effect.m_Texture, w.effectFlags.m_Texture);
        m_dlgDefSplit->UpdatePara(w.effect.m_DefSplit, w.effectFlags.m_DefSplit);
        m_dlgCorner->UpdatePara(w.effect.m_SmartAngle, w.effectFlags.m_SmartAngle);
    }
    // Outlines and runs share one record and one page, so either kind is enough to gather it.
    if (f.m_bOutline || f.m_bRun) {
        s.GatherSelectionOutlineType(w.outlineFlags, w.outline);
        m_dlgOutline->UpdatePara(w.outline, w.outlineFlags);
    }
    // Centre-input objects are columns, so the fill record above is gathered.
    if (f.m_bCentric) m_dlgSpecial->CentricPage()->UpdatePara(w.fill.m_InputCenterC, w.fillFlags.m_InputCenterC);
    if (f.m_bLetter) {
        paramgather::GatherSelectionLetterPara(s, w.letterFlags, w.letter);
        m_dlgSpecial->LettersPage()->UpdatePara(w.letter, w.letterFlags);
    }
    if (f.m_bVector) {
        s.GatherSelectionVectorPara(w.vectorFlags, w.vector);
        m_dlgSpecial->VectorPage()->UpdatePara(w.vector, w.vectorFlags);
    }
    if (f.m_bImage) {
        paramgather::GatherSelectionImagePara(s, w.imageFlags, w.image);
        m_dlgSpecial->ImagePage()->UpdatePara(w.image, w.imageFlags);
    }
    // Passes on the four special kinds found in the selection; several can be set at once, or
    // none.
    m_dlgSpecial->SelectPageByKinds(f.m_bCentric, f.m_bLetter, f.m_bVector, f.m_bImage);
}

// Nothing is gathered here: the values are the defaults and the flags stay as constructed. Every
// page that ReadAllPages reads must be loaded here, because an apply without a selection writes
// them all back as defaults; a page left out would carry over values from an earlier selection.
void CPropertyDialogBar::FillFromDefaults(int page)
{
    CNrvStyle& s = *m_pStyle;
    FillSet w(s);
    m_dlgLink->SetStitchLimits(s.m_nMachMaxStitch, s.m_nMachMinStitch, s.m_nMachMaxJump);
    m_dlgOutline->SetStitchLimits(s.m_nMachMaxStitch, s.m_nMachMinStitch, s.m_nMachMaxJump);
    m_dlgFill->SetStitchLimits(s.m_nMachMaxStitch, s.m_nMachMinStitch, s.m_nMachMaxJump);
    // The star indication keeps its last value.
    m_dlgFill->m_bColumn = 1;
    // Both kinds are switched on because no selected object narrows the choice.
    m_dlgFill->m_bComplex = 1;
    m_dlgFill->UpdatePara(w.fill, w.fillFlags);
    m_dlgOutline->UpdatePara(w.outline, w.outlineFlags);
    // With no selection the requested page stands in for the object kinds. PAGE_LETTERS sets only
    // the second argument, and a page outside these four sets none.
    m_dlgSpecial->SelectPageByKinds(page == PAGE_CENTRIC, page == PAGE_LETTERS, page == PAGE_VECTOR,
                                    page == PAGE_IMAGE);
    // The special pages are loaded whichever one was selected above, since all of them are read
    // back on apply.
    m_dlgSpecial->LettersPage()->UpdatePara(w.letter, w.letterFlags);
    m_dlgSpecial->CentricPage()->UpdatePara(w.fill.m_InputCenterC, w.fillFlags.m_InputCenterC);
    m_dlgSpecial->VectorPage()->UpdatePara(w.vector, w.vectorFlags);
    m_dlgSpecial->ImagePage()->UpdatePara(w.image, w.imageFlags);
    m_dlgSpecial->EmbPage()->UpdatePara(w.fill.m_nUnderRunLength, w.fill.m_nUnderEdgeDist,
                                        w.fillFlags.m_bUnderRunLength, w.fillFlags.m_bUnderEdgeDist,
                                        w.fillFlags.m_bUnderAlongEdge, w.fill.m_bUnderAlongEdge);
    m_dlgLink->UpdatePara(w.connect, w.connectFlags);
    // The same two limits as in FillFromSelection, set again here because either path may be the
    // first to fill the jump page.
    m_dlgJump->m_nMaxStitchLimit = s.m_nMachMaxStitch;
    m_dlgJump->m_nMaxJumpLimit = s.m_nMachMaxJump;
    m_dlgJump->UpdatePara(w.effect.m_Jump, w.effectFlags.m_Jump);
    m_dlgShort->UpdatePara(w.effect.m_Short, w.effectFlags.m_Short);
    m_dlgSawtooth->UpdatePara(w.effect.m_Sawtooth, w.effectFlags.m_Sawtooth);
    m_dlgCompensate->UpdatePara(w.effect.m_Compensate, w.effectFlags.m_Compensate);
    m_dlgDegrade->UpdatePara(w.effect.m_Degrade, w.effectFlags.m_Degrade);
    m_dlgUnderlay->UpdatePara(w.effect.m_Underlay, w.effectFlags.m_Underlay);
    m_dlgTexture->UpdatePara(w.effect.m_Texture, w.effectFlags.m_Texture);
    m_dlgDefSplit->UpdatePara(w.effect.m_DefSplit, w.effectFlags.m_DefSplit);
    m_dlgCorner->UpdatePara(w.effect.m_SmartAngle, w.effectFlags.m_SmartAngle);
}

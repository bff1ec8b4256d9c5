// Applying the property pane's edits: the changed fields go to the selected objects as one undo
// step, or, when nothing editable is selected, every page's values become the design's defaults
// for new objects. Apply, Enter, or at once after each change when changes take effect at once.
#include <QApplication>

#include "afxgdi.h"
#include "common/params/stitch_params.h"
#include "common/params/stitch_sheet_data.h"
#include "dialogs/sheet/centric_page.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "panels/effect_pages.h"
#include "panels/sawtooth_effect_page.h"
#include "panels/texture_split_page.h"
#include "panels/underlay_page.h"
#include "panes/property_dialog_bar.h"
#include "params/param_archives.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"

namespace {

// Reads the property pages and writes their values either to the selected objects or to the
// design's defaults. The three handlers differ in when they act and whether they return focus to
// the view; the work itself is in ApplyEdits. With an editable selection, only pages matching the
// selected kinds are read, and their flags decide whether anything is applied. Without one,
// ReadAllPages collects the whole set over a copy of the current defaults. The pending mark,
// m_bModified, links the change handler to the later apply.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs one restore. Tying the pair to a
    // scope covers the several early returns in ApplyEdits.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void CPropertyDialogBar::OnApply()
{
    if (!m_pStyle || !m_bModified) return;
    ApplyEdits(true);
    // The keys go back to the design, also when nothing had to change.
    g_FrameServices().FocusActiveView();
}

// Unlike OnApply, this also runs without pending edits when changes take effect at once, because
// OnPropertyChanged does not set the mark in that mode.
void CPropertyDialogBar::OnPropertyApply()
{
    if (!m_pStyle || !(g_bPropertyChangeEffective || m_bModified)) return;
    ApplyEdits(true);
    g_FrameServices().FocusActiveView();
}

void CPropertyDialogBar::OnPropertyChanged()
{
    if (!g_bPropertyChangeEffective) {
        // With no design there is nothing to apply to, so the mark is cleared instead of set.
        SetModified(m_pStyle ? 1 : 0);
        return;
    }
    // Passing false keeps the normal exits of ApplyEdits from touching the pending mark; only the
    // refused stitch type path clears it.
    if (m_pStyle) ApplyEdits(false);
}

void CPropertyDialogBar::ReadAllPages(STITCH_DEFAULTS& r, STITCH_DEFAULTS_DATA& f)
{
    m_dlgLink->GetPara(&r.m_ConnectType, &f.m_ConnectType);
    m_dlgFill->GetPara(&r.m_FillType, &f.m_FillType);
    // These values belong to the same fill record the fill page writes. Mind the argument order:
    // for the last pair the flag comes before the value, unlike the first two values, whose flags
    // follow later.
    m_dlgSpecial->EmbPage()->GetPara(&r.m_FillType.m_nUnderRunLength, &r.m_FillType.m_nUnderEdgeDist,
                                     &f.m_FillType.m_bUnderRunLength, &f.m_FillType.m_bUnderEdgeDist,
                                     &f.m_FillType.m_bUnderAlongEdge, &r.m_FillType.m_bUnderAlongEdge);
    m_dlgJump->GetPara(r.m_Effect.m_Jump, f.m_Effect.m_Jump);
    m_dlgShort->GetPara(r.m_Effect.m_Short, f.m_Effect.m_Short);
    m_dlgSawtooth->GetPara(r.m_Effect.m_Sawtooth, f.m_Effect.m_Sawtooth);
    m_dlgCompensate->GetPara(r.m_Effect.m_Compensate, f.m_Effect.m_Compensate);
    m_dlgDegrade->GetPara(r.m_Effect.m_Degrade, f.m_Effect.m_Degrade);
    m_dlgUnderlay->GetPara(r.m_Effect.m_Underlay, f.m_Effect.m_Underlay);
    m_dlgTexture->GetPara(r.m_Effect.m_Texture, f.m_Effect.m_Texture);
    m_dlgDefSplit->GetPara(r.m_Effect.m_DefSplit, f.m_Effect.m_DefSplit);
    m_dlgCorner->GetPara(r.m_Effect.m_SmartAngle, f.m_Effect.m_SmartAngle);
    m_dlgOutline->GetPara(&r.m_OutlineType, &f.m_OutlineType);
    m_dlgSpecial->CentricPage()->GetPara(&r.m_FillType.m_InputCenterC, &f.m_FillType.m_InputCenterC);
    m_dlgSpecial->LettersPage()->GetPara(&r.m_LetterPara, &f.m_LetterPara);
    m_dlgSpecial->VectorPage()->GetPara(&r.m_VectorPara, &f.m_VectorPara);
    m_dlgSpecial->ImagePage()->GetPara(&r.m_ImagePara, &f.m_ImagePara);
}

// Needs a non-null m_pStyle; the callers check it. entry tells an explicit apply from an immediate
// change and decides whether the pending mark is cleared at the end.
void CPropertyDialogBar::ApplyEdits(bool entry)
{
    WaitCursor wait;
    CNrvStyle& s = *m_pStyle;
    CFrameServices& frame = g_FrameServices();

    if (!s.HasEditableSelection()) {
        // The values become the defaults of new objects, whatever the pages show.
        STITCH_DEFAULTS r;
        // Starting from the present defaults means a field that a page does not write keeps its
        // value when the records are copied back.
        r.m_ConnectType = s.m_DefConnectType;
        r.m_OutlineType = s.m_DefOutlineType;
        r.m_FillType = s.m_DefFillType;
        r.m_Effect = s.m_DefEffect;
        r.m_LetterPara = s.m_DefLetterPara;
        r.m_VectorPara = s.m_vpCurrent;
        r.m_ImagePara = s.m_DefImagePara;
        // The flags are required by the page calls but ignored here: the defaults are stored
        // without testing whether anything changed.
        STITCH_DEFAULTS_DATA unused;
        ReadAllPages(r, unused);
        s.m_DefConnectType = r.m_ConnectType;
        s.m_DefOutlineType = r.m_OutlineType;
        s.m_DefFillType = r.m_FillType;
        s.m_DefEffect = r.m_Effect;
        s.m_DefLetterPara = r.m_LetterPara;
        s.m_vpCurrent = r.m_VectorPara;
        s.m_DefImagePara = r.m_ImagePara;
        if (frame.GetActiveEmbView()) {
            // The rectangle is a local passed by address, so the pointer is valid only while this
            // block runs.
            RECT empty{0, 0, 0, 0};
            frame.SendViewMessage(WM_PANE_CHANGED, reinterpret_cast<WPARAM>(&empty), 3);
            frame.FocusActiveView();
        }
        if (entry) SetModified(0);
        return;
    }

    CStitchSheetData sheet;
    s.GetSelectionSheetFlags(sheet);
    CStitchConnectType connect;
    CStitchFillType fill;
    CStitchOutlineType outline;
    CStitchEffect effect;
    CLetterPara letter;
    CVectorPara vector;
    CImagePara image;
    CStitchConnectData connectFlags;
    CStitchFillData fillFlags;
    CStitchOutlineData outlineFlags;
    CStitchEffectData effectFlags;
    CLetterParaData letterFlags;
    CVectorParaData vectorFlags;
    CImageParaData imageFlags;
    // Pages for kinds missing from the selection are not read, so their flags must already be 0 or
    // the test for changes below would see edits nobody made.
    connectFlags.SetAll(0);
    fillFlags.SetAll(0);
    outlineFlags.SetAll(0);
    effectFlags.SetAll(0);
    letterFlags.SetAll(0);
    vectorFlags.SetAll(0);
    imageFlags.SetAll(0);

    if (s.HasStitchedSelection()) m_dlgLink->GetPara(&connect, &connectFlags);
    // These kind tests mirror those in FillFromSelection. Keep the two in step, or a page could be
    // read that was not filled from the selection.
    if (sheet.m_bColumn || sheet.m_bComplex || sheet.m_bStar) {
        m_dlgFill->GetPara(&fill, &fillFlags);
        m_dlgSpecial->EmbPage()->GetPara(&fill.m_nUnderRunLength, &fill.m_nUnderEdgeDist, &fillFlags.m_bUnderRunLength,
                                         &fillFlags.m_bUnderEdgeDist, &fillFlags.m_bUnderAlongEdge,
                                         &fill.m_bUnderAlongEdge);
        m_dlgJump->GetPara(effect.m_Jump, effectFlags.m_Jump);
        m_dlgShort->GetPara(effect.m_Short, effectFlags.m_Short);
        m_dlgSawtooth->GetPara(effect.m_Sawtooth, effectFlags.m_Sawtooth);
        m_dlgCompensate->GetPara(effect.m_Compensate, effectFlags.m_Compensate);
        m_dlgDegrade->GetPara(effect.m_Degrade, effectFlags.m_Degrade);
        m_dlgUnderlay->GetPara(effect.m_Underlay, effectFlags.m_Underlay);
        m_dlgTexture->GetPara(effect.m_Texture, effectFlags.m_Texture);
        m_dlgDefSplit->GetPara(effect.m_DefSplit, effectFlags.m_DefSplit);
        m_dlgCorner->GetPara(effect.m_SmartAngle, effectFlags.m_SmartAngle);
    }
    if (sheet.m_bOutline || sheet.m_bRun) m_dlgOutline->GetPara(&outline, &outlineFlags);
    // Writes into the fill record shared with the fill page, so a changed centre input alone makes
    // fillFlags count as set.
    if (sheet.m_bCentric) m_dlgSpecial->CentricPage()->GetPara(&fill.m_InputCenterC, &fillFlags.m_InputCenterC);
    if (sheet.m_bLetter) m_dlgSpecial->LettersPage()->GetPara(&letter, &letterFlags);
    if (sheet.m_bVector) m_dlgSpecial->VectorPage()->GetPara(&vector, &vectorFlags);
    if (sheet.m_bImage) m_dlgSpecial->ImagePage()->GetPara(&image, &imageFlags);

    // Nothing changed: no undo step, and pending edits stay pending.
    if (!connectFlags.IsAnySet() && !fillFlags.IsAnySet() && !effectFlags.IsAnySet() && !outlineFlags.IsAnySet() &&
        !letterFlags.IsAnySet() && !vectorFlags.IsAnySet() && !imageFlags.IsAnySet())
        return;

    if (CNrvEmbView* view = frame.GetActiveEmbView()) {
        RECT before;
        // The extent is taken before and after applying because new parameters can change the area
        // covered. Extents (0,0,10,10) and (5,5,30,20) give (0,0,30,20), which covers both the old
        // and the new drawing.
        s.GetSelectionExtent(before);
        CClientDC dc(view);
        DRAW_PARA dp;
        view->PrepareDrawPara(&dp, &dc, 1, 0);
        s.ApplyParametersToSelection(&dp, sheet, outlineFlags, outline, fillFlags, fill, effectFlags, effect,
                                     connectFlags, connect, vectorFlags, vector, imageFlags, image, letterFlags,
                                     letter);
        RECT after;
        s.GetSelectionExtent(after);
        CRect changed(before);
        changed.UnionRect(changed, CRect(after));
        RECT send = changed;
        frame.SendViewMessage(WM_PANE_CHANGED, reinterpret_cast<WPARAM>(&send), 1);
        frame.FocusActiveView();
        // A stitch type the objects could not be sewn with was refused: the pages show what
        // they sew again.
        if (fillFlags.m_bStitchType) {
            CStitchFillData nowFlags;
            CStitchFillType now;
            // The selection is read again because only the objects can tell which stitch type they
            // kept. A mismatch refills the pages for the page last shown and clears the mark even
            // for an immediate change.
            s.GatherSelectionFillType(nowFlags, now);
            if (now.m_nStitchType != fill.m_nStitchType) {
                SetModified(0);
                FillPages(m_nFilledPage);
                return;
            }
        }
    }
    if (entry) SetModified(0);
}

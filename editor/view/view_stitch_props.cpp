// The stitch-property commands: generate stitches, the effect switches and their settings, the
// thread weights, the fill kinds and their companions, the default fill parameters. Each works on
// the editable stitched selection when there is one and otherwise on the defaults of new objects.
#include <QApplication>
#include <QVariant>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/draw_para.h"
#include "records/property_page_state.h"
#include "view/nrvembview.h"
#include "view/view_dialog_records.h"

namespace {

// The effect commands in the order of the command-state record: switch, settings (0 for
// none), the model's selector and the property page (0 for none).
struct EFFECT_ROW {
    UINT command;
    UINT settings;
    // Agrees with the row index only in the first four rows and the last: sawtooth edge is row 7
    // but selector 4. ToggleSelectedEffect must therefore be given this field and not j.
    int selector;
    // The three corner rows share page 12. A 0 makes OnEffectSwitch leave the property bar alone.
    int page;
};
// The row index is the j that the handlers pass to EffectSwitch, EffectCheck and EffectEnabled and
// compare with the PAGE_SWITCH constants, so a row cannot be moved on its own. The size 12 is
// repeated in the range checks of both effect handlers and in the registration loop.
constexpr EFFECT_ROW kEffects[12] = {
    {32936, 32937, 0, 6},    // automatic jump
    {32938, 32939, 1, 8},    // short stitches
    {32940, 32941, 2, 5},    // pull compensation
    {32942, 32943, 3, 4},    // automatic underlay
    {32954, 32957, 8, 12},   // bevel corner
    {32955, 32957, 9, 12},   // cap corner
    {32956, 32957, 10, 12},  // overlap corner
    {32946, 32947, 4, 7},    // sawtooth edge
    {32952, 32953, 7, 11},   // custom split
    {32948, 32949, 5, 9},    // gradient fill
    {32950, 32951, 6, 10},   // flexible split
    {33298, 0, 11, 0},       // sequin effect
};

// The fill-kind commands in the order of the command-state record (towel has none).
constexpr UINT kFillCommands[11] = {32918, 32920, 32922, 32924, 32930, 32928, 32926, 32932, 32934, 32994, 32992};

// Hands out the address of the global rather than its value, so each command and menu update reads
// the spacing as it is at that moment. An n outside 0 to 3 gets the last weight.
int* ThreadWeight(int n)
{
    switch (n) {
    case 0: return &g_nLineTypeOf75;
    case 1: return &g_nLineTypeOf108;
    case 2: return &g_nLineTypeOf120;
    case 3: return &g_nLineTypeOf250;
    default: return &g_nLineTypeOf300;
    }
}

// Bevel or cap on turns overlap off; overlap on turns both off.
void ApplyCornerRule(CStitchEffect& e, int j)
{
    // Runs after the switch was flipped, so the test sees the new value. Turning cap on clears
    // overlap and leaves bevel as it was, while turning cap off changes nothing else.
    if ((j == PAGE_SWITCH_BEVEL_CORNER || j == PAGE_SWITCH_CAP_CORNER) && CNrvEmbView::EffectSwitch(e, j))
        e.m_SmartAngle.m_bOverlap = 0;
    if (j == PAGE_SWITCH_OVERLAP_CORNER && e.m_SmartAngle.m_bOverlap) {
        e.m_SmartAngle.m_bMitre = 0;
        e.m_SmartAngle.m_bCap = 0;
    }
}

// Ties the wait cursor to a scope, so that every return path restores it. Qt stacks override
// cursors, which means each set needs exactly one restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Repaints the area the model reports as changed joined with the extent of the selection
// afterwards. In other work modes the first part stays empty and only the selection extent is
// repainted.
void CNrvEmbView::OnGenerateStitches()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    CRect rc(0, 0, 0, 0);
    // Outside select mode the model changes nothing but would still record an empty step that
    // clears the redo list and marks the design modified.
    if (g_nWorkMode == 100) {
        RECT changed{0, 0, 0, 0};
        style->GenerateStitchesForSelection(&changed);
        rc = changed;
    }
    UpdateDesignStatus();
    CRect extent(SelectionExtent());
    rc.UnionRect(rc, extent);
    RepaintDesignRect(rc);
}

// With a suitable selection the toggled switch goes to the model in a copy of the default effects,
// so this method leaves the defaults themselves alone. Without one the default switch is flipped
// in place and new objects take it up.
void CNrvEmbView::OnEffectSwitch(int j)
{
    CNrvStyle* style = GetStyle();
    if (!style || j < 0 || j >= 12) return;
    WaitCursor wait;
    // Cap corner goes by a different test from the other eleven switches, so for one and the same
    // selection cap and bevel can take different branches.
    const bool selection = j == PAGE_SWITCH_CAP_CORNER ? style->HasEditableSelection() : style->HasEditableStitchedSelection();
    if (selection) {
        CStitchEffect copy = style->m_DefEffect;
        // The new value is the opposite of the check state EffectCheck reports, not of the default
        // held in the copy. If the check is 1 while the default is 0, the copy gets 0 and the
        // effect is turned off; any nonzero check gives 0.
        EffectSwitch(copy, j) = EffectCheck(j) ? 0 : 1;
        ApplyCornerRule(copy, j);
        style->ToggleSelectedEffect(kEffects[j].selector, copy);
        UpdateDesignStatus();
        RepaintDesignRect(SelectionExtent());
    } else {
        int& sw = EffectSwitch(style->m_DefEffect, j);
        sw = sw ? 0 : 1;
        ApplyCornerRule(style->m_DefEffect, j);
    }
    // The flag is the inverse of the default jump switch. It is read from the defaults after
    // either branch, not from the copy made for a selection.
    if (j == PAGE_SWITCH_JUMP) m_bManualStitchLimit = style->m_DefEffect.m_Jump.m_bUse ? 0 : 1;
    UpdatePropertyPages();
    if (kEffects[j].page) UpdatePropertyBar(kEffects[j].page);
}

// Changes no effect value: it brings up the property page of an effect that is enabled. The sequin
// row has no settings command and returns at the first check.
void CNrvEmbView::OnEffectSettings(int j)
{
    CNrvStyle* style = GetStyle();
    if (!style || j < 0 || j >= 12 || !kEffects[j].settings) return;
    if (j == PAGE_SWITCH_JUMP) m_bManualStitchLimit = style->m_DefEffect.m_Jump.m_bUse ? 0 : 1;
    // The range test needs the three corner constants to be consecutive. The shared settings
    // command arrives with the bevel index, so any one enabled corner must be enough: with only
    // overlap enabled, page 12 still opens.
    const bool corner = j >= PAGE_SWITCH_BEVEL_CORNER && j <= PAGE_SWITCH_OVERLAP_CORNER;
    const bool enabled = corner ? (EffectEnabled(PAGE_SWITCH_BEVEL_CORNER) || EffectEnabled(PAGE_SWITCH_CAP_CORNER) ||
                                   EffectEnabled(PAGE_SWITCH_OVERLAP_CORNER))
                                : EffectEnabled(j) != 0;
    // The settings commands are registered without an update handler, so the enabled state has to
    // be checked here.
    if (!enabled) return;
    WaitCursor wait;
    if (style->HasEditableStitchedSelection()) {
        UpdatePropertyBar(kEffects[j].page);
        RepaintDesignRect(SelectionExtent());
        UpdateDesignStatus();
    } else {
        UpdatePropertyBar(kEffects[j].page);
        ShowDefaultStitchType();
        UpdatePropertyPages();
    }
}

void CNrvEmbView::OnThreadWeight(int n)
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    WaitCursor wait;
    const int spacing = *ThreadWeight(n);
    if (style->HasEditableStitchedSelection()) {
        style->SetSelectedThreadWidth(spacing);
        UpdateDesignStatus();
        // FillSpacing gives the address of the spacing field that belongs to the fill kind. When
        // it gives null nothing is stored.
        RepaintDesignRect(SelectionExtent());
    } else if (int* field = FillSpacing(style->m_DefFillType, style->m_DefFillType.m_nStitchType)) {
        *field = spacing;
    }
    UpdatePropertyBar(-1);
}

void CNrvEmbView::OnThreadWeightSettings()
{
    // The dialog edits the five global spacings itself.
    QVariantMap none;
    // The result is ignored and nothing is repainted. Changed spacings count from the next thread
    // weight command, and the menu marks are compared with them at the next update.
    g_DialogSeam().DoModal("CLineTypeDlg", none, this);
}

void CNrvEmbView::OnFillKind(int i)
{
    CNrvStyle* style = GetStyle();
    if (!style || i < 0 || i >= 11) return;
    WaitCursor wait;
    const int kind = FillKindOfIndex(i);
    if (style->HasEditableStitchedSelection()) {
        // Setting the kind in a copy keeps the default fill kind unchanged when the command
        // applies to a selection.
        CStitchFillType copy = style->m_DefFillType;
        copy.m_nStitchType = kind;
        style->SetSelectedFillKind(kind, copy);
        UpdateDesignStatus();
        RepaintDesignRect(SelectionExtent());
    } else {
        style->m_DefFillType.m_nStitchType = kind;
    }
    ShowDefaultStitchType();
    UpdatePropertyPages();
    UpdatePropertyBar(1);
}

// Differs from OnFillKind in passing the whole default fill type, with the kind replaced, to the
// selection.
void CNrvEmbView::OnFillKindCompanion(int i)
{
    CNrvStyle* style = GetStyle();
    if (!style || i < 0 || i >= 11 || !FillEnabled(i)) return;
    WaitCursor wait;
    const int kind = FillKindOfIndex(i);
    if (style->HasEditableStitchedSelection()) {
        CStitchFillType whole = style->m_DefFillType;
        whole.m_nStitchType = kind;
        // Taken before the change because the new fill may cover a smaller area. Repainting only
        // the extent afterwards would leave remains of the old stitches on screen.
        CRect before(SelectionExtent());
        style->SetSelectedFillType(whole);
        UpdatePropertyBar(1);
        UpdateDesignStatus();
        CRect after(SelectionExtent());
        before.UnionRect(before, after);
        RepaintDesignRect(before);
    } else {
        style->m_DefFillType.m_nStitchType = kind;
        UpdatePropertyBar(1);
    }
    ShowDefaultStitchType();
    UpdatePropertyPages();
}

void CNrvEmbView::OnDefaultFillParameters()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    WaitCursor wait;
    QVariantMap v;
    v[QStringLiteral("m_nSheetKind")] = 6;
    v[QStringLiteral("m_nMaxStitch")] = style->m_nMachMaxStitch;
    v[QStringLiteral("m_nMinStitch")] = style->m_nMachMinStitch;
    v[QStringLiteral("m_nMaxJump")] = style->m_nMachMaxJump;
    v[QStringLiteral("m_fill")] = QVariant::fromValue(style->m_DefFillType);
    v[QStringLiteral("m_fillFlags")] = QVariant::fromValue(CStitchFillData());
    if (g_DialogSeam().DoModal("CNrvPropertySheet", v, this) != IDOK) return;
    // The dialog returns its result in the same map under the same key. On cancel this line is not
    // reached and the defaults stay as they were.
    style->m_DefFillType = v.value(QStringLiteral("m_fill")).value<CStitchFillType>();
    UpdatePropertyBar(1);
}

// The handlers outlive this call, so they capture the row index by value.
void CNrvEmbView::RegisterPageCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update = nullptr) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };
    on(32911, [this] { OnGenerateStitches(); }, [this](CCmdUI& ui) {
        CNrvStyle* style = GetStyle();
        // State 1 marks the command, state 2 shows it unmarked and enabled, and any other value
        // disables it, including the 0 used when there is no style.
        const int state = style ? style->GetGenerateState() : 0;
        if (state == 1) ui.SetCheck(1);
        else if (state == 2) ui.SetCheck(0), ui.Enable(TRUE);
        else ui.Enable(FALSE);
    });
    for (int j = 0; j < 12; ++j) {
        on(kEffects[j].command, [this, j] { OnEffectSwitch(j); }, [this, j](CCmdUI& ui) {
            ui.SetCheck(EffectCheck(j));
            ui.Enable(EffectEnabled(j));
        });
        // The corner settings id serves all three corners: it is bound once, through bevel.
        if (kEffects[j].settings && !(j == PAGE_SWITCH_CAP_CORNER || j == PAGE_SWITCH_OVERLAP_CORNER))
            on(kEffects[j].settings, [this, j] { OnEffectSettings(j); });
    }
    // The ids run in step with ThreadWeight: 33672 is n = 2 and stands for g_nLineTypeOf120.
    for (int n = 0; n < 5; ++n)
        on(33670 + n, [this, n] { OnThreadWeight(n); }, [this, n](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            if (!style) return;
            const int spacing = *ThreadWeight(n);
            if (style->HasEditableStitchedSelection()) {
                int kind = 0;
                style->GetCommonFillKind(kind);
                if (!kind) return;  // kinds differ: the mark stays as it is
                CStitchFillData flags;
                CStitchFillType fill;
                style->GatherSelectionFillType(flags, fill);
                // The mark needs an exact match between the gathered spacing and the global one. A
                // kind without a spacing field clears the mark.
                int* field = FillSpacing(fill, kind);
                ui.SetCheck(field && *field == spacing);
            } else {
                int* field = FillSpacing(style->m_DefFillType, style->m_DefFillType.m_nStitchType);
                ui.SetCheck(field && *field == spacing);
            }
        });
    on(33675, [this] { OnThreadWeightSettings(); });
    for (int i = 0; i < 11; ++i) {
        on(kFillCommands[i], [this, i] { OnFillKind(i); }, [this, i](CCmdUI& ui) {
            ui.SetCheck(FillCheck(i));
            ui.Enable(FillEnabled(i));
        });
        // The companion id is the fill command plus one, 32919 for 32918, so the number after each
        // entry of kFillCommands must stay free for it.
        on(kFillCommands[i] + 1, [this, i] { OnFillKindCompanion(i); });
    }
    on(33101, [this] { OnDefaultFillParameters(); });
}

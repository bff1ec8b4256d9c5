/*
 * Starts the magic tool or the knife on command, applies automatic overlap, and supplies the model
 * calls behind the two tools. A tool command clears the selection and changes the view's tool; for
 * the magic tool it also sets a kind from 1 to 5, and that number later picks both the curve
 * finder and the conversion in DesignMagicOps. The overlap command changes no tool: it asks for
 * six widths and applies them at once. DesignMagicOps adds no fields, so each call is given the
 * design it works on.
 */
#include "view/view_magic_cmds.h"

#include <QApplication>
#include <QVariantMap>

#include "afxgdi.h"
#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/overlap_para.h"
#include "records/draw_para.h"
#include "tools/magic_ops.h"
#include "tools/nrvtool.h"
#include "tools/tool_vector.h"
#include "view/nrvembview.h"

namespace {

// The tool numbers serve both as values of m_nCurToolId and as indexes into m_pTools.
constexpr int TOOL_MAGIC = 61;
constexpr int TOOL_KNIFE = 62;
constexpr unsigned ID_KNIFE = 33605;
constexpr unsigned ID_AUTO_OVERLAP = 33621;

struct MagicCommand {
    unsigned id;
    // Runs from 1 to 5; 0 is kept free to mean no kind.
    int kind;
};

// Two commands of a kind make the same objects.
constexpr MagicCommand kCommands[] = {
    {33601, 1}, {33612, 1}, {33602, 2}, {33613, 2}, {33604, 3},
    {33606, 4}, {33611, 4}, {33603, 5}, {33614, 5},
};

// The kind numbers here must agree with kCommands. A new kind needs a case in both switches: an
// unknown one finds no curve and makes nothing.
class DesignMagicOps : public CMagicOps {
public:
    CNrvPrimitive* FindCurve(int kind, CNrvStyle* style, DRAW_PARA* dp) override
    {
        if (!style) return nullptr;
        // Stays null when the kind is unknown. Kinds 2 and 5 share a finder and differ only in the
        // conversion that MakeObject picks.
        CNrvPrimitive* found = nullptr;
        switch (kind) {
        case 1: style->FindClosedCurveAtPoint(dp, &found); break;
        case 2:
        case 5: style->FindClosedCurveContaining(dp, &found); break;
        case 3:
        case 4: style->FindCurveAtPoint(dp, &found); break;
        default: break;
        }
        return found;
    }
    RECT MakeObject(int kind, CNrvStyle* style, CNrvPrimitive* curve) override
    {
        // The rectangle stays empty when there is no curve, so a null result from FindCurve can be
        // passed straight in.
        RECT rc{0, 0, 0, 0};
        if (!style || !curve) return rc;
        switch (kind) {
        case 1: style->MagicMakeColumns(rc, curve); break;
        case 2: style->MagicMakeComplex(rc, curve); break;
        case 3: style->MagicMakeCentric(rc, curve); break;
        case 4: style->MagicMakeRun(rc, curve); break;
        case 5: style->MagicMakeComplexNoHoles(rc, curve); break;
        default: break;
        }
        return rc;
    }
    RECT SplitCurvesByKnife(CNrvStyle* style, CList<CTPoint, CTPoint>& line) override
    {
        RECT rc{0, 0, 0, 0};
        if (!style) return rc;
        // The length of the undo list shows whether anything was cut: 4 steps before and 4 after
        // means no step was recorded, and the rectangle is emptied whatever the split wrote into
        // it.
        const INT_PTR steps = style->m_listUndo.GetCount();
        style->SplitCurvesByKnife(rc, line);
        // Nothing cut: nothing to repaint either.
        if (style->m_listUndo.GetCount() == steps) rc = RECT{0, 0, 0, 0};
        return rc;
    }
};

// Qt keeps override cursors on a stack, so every set needs its restore. The destructor does that
// on each way out of the scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The switch to the magic tool (with its kind) or the knife: the selection goes between the old
// tool's deactivation and the new one's activation, and the kind is set after the activation,
// which starts the tool at its default kind.
void SwitchToMagicTool(CNrvEmbView* view, int toolId, int kind)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CClientDC dc(view);
    DRAW_PARA dp;
    view->PrepareDrawPara(&dp, &dc, 1, 0);
    // Saved before m_nCurToolId is overwritten, or the way back to the previous tool would be
    // lost.
    view->m_nPrevToolId = view->m_nCurToolId;
    view->SetZoomToolActive(0);
    view->m_nCurToolId = toolId;
    view->DeactivateTool(&dp);
    style->DeselectAll();
    view->m_pCurTool = view->m_pTools[toolId];
    if (view->m_pCurTool) view->m_pCurTool->Activate(&dp);
    // The knife passes 0 and skips this. The cast gives null for a missing tool or one of another
    // class, and then no kind is set.
    if (kind)
        if (auto* magic = dynamic_cast<CNrvTMagicTool*>(view->m_pCurTool)) magic->SetMagicKind(kind);
    g_nWorkMode = -1;
    // The handles of what was selected go from the window.
    view->InvalidateAll();
}

// Gives 0 while another tool is active. No command has kind 0, so none of them is then shown as
// checked.
int CurrentMagicKind(CNrvEmbView* view)
{
    if (view->m_nCurToolId != TOOL_MAGIC) return 0;
    auto* magic = dynamic_cast<CNrvTMagicTool*>(view->m_pCurTool);
    return magic ? magic->m_nMagicKind : 0;
}

void OnAutoOverlap(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    // The widths are not remembered: every opening starts at 0.
    const char* names[6] = {"m_nHead", "m_nTail", "m_nSideA", "m_nSideB", "m_nOuterWidth", "m_nInnerWidth"};
    QVariantMap values;
    for (const char* n : names) values[QLatin1String(n)] = 0;
    if (g_DialogSeam().DoModal("CAutoOverlapDlg", values, view) != IDOK) return;
    // Filled in the order of names[], which the assignments to overlap below rely on; changing one
    // order means changing the other.
    int w[6];
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        w[i] = values.value(QLatin1String(names[i])).toInt();
        any = any || w[i] != 0;
    }
    // Six zeros end the command like Cancel, with no change to the design. A single nonzero width
    // is enough to go on.
    if (!any) return;
    OVERLAP_PARA overlap;
    overlap.nHead = w[0];
    overlap.nTail = w[1];
    overlap.nSideA = w[2];
    overlap.nSideB = w[3];
    overlap.nOuter = w[4];
    overlap.nInner = w[5];
    RECT rc{0, 0, 0, 0};
    {
        // The inner block ends the wait cursor as soon as the overlap is done, before the repaint
        // is worked out.
        WaitCursor wait;
        style->ApplyAutoOverlap(rc, overlap);
    }
    // Turns the changed design area into window pixels: scale first, then shift by the scroll
    // origin. The 32 pixels are added last, so the margin is the same at every zoom: 100 to 200
    // becomes 68 to 232.
    int x = 0, y = 0;
    view->GetScrollOrigin(x, y);
    RECT px;
    CNrvEmbView::ScaleDesignRect(view->GetScale(), rc, px);
    CNrvEmbView::OffsetRectByOrigin(x, y, px, px);
    CRect r(px);
    r.InflateRect(32, 32);
    view->InvalidateRect(&r, FALSE);
    view->UpdateDesignStatus();
}

}  // namespace

void g_InstallDesignMagicOps()
{
    // Static, because the tools keep using the pointer after this function returns. A second call
    // installs the same object again.
    static DesignMagicOps ops;
    g_SetMagicOps(&ops);
}

void g_RegisterViewMagicCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    for (const MagicCommand& c : kCommands) {
        // The command record is copied into the handlers, but the view is held as a raw pointer
        // and must outlive their use.
        reg->SetHandler(
            CCommandRegistry::View, c.id, [view, c] { SwitchToMagicTool(view, TOOL_MAGIC, c.kind); },
            [view, c](CCmdUI& ui) {
                CNrvStyle* style = view->GetStyle();
                const int enabled = style ? (c.kind == 3 ? style->HasVisibleCurve() : style->HasVisibleClosedCurve()) : 0;
                ui.Enable(enabled);
                // Tied to the enabled state, so a greyed command carries no check mark. Two
                // commands of one kind are checked together.
                ui.SetCheck(enabled && CurrentMagicKind(view) == c.kind);
            });
    }
    reg->SetHandler(
        CCommandRegistry::View, ID_KNIFE, [view] { SwitchToMagicTool(view, TOOL_KNIFE, 0); },
        [view](CCmdUI& ui) {
            CNrvStyle* style = view->GetStyle();
            const int enabled = style ? style->HasVisibleClosedCurve() : 0;
            ui.Enable(enabled);
            ui.SetCheck(enabled && view->m_nCurToolId == TOOL_KNIFE);
        });
    reg->SetHandler(
        CCommandRegistry::View, ID_AUTO_OVERLAP, [view] { OnAutoOverlap(view); },
        [view](CCmdUI& ui) {
            CNrvStyle* style = view->GetStyle();
            ui.Enable(style && style->HasSelectedColumnOrComplex());
        });
}

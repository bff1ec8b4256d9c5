/*
 * Handles the commands that change what the design window shows: show switches, background scheme,
 * hiding, zooms, text split, simulation and screen calibration. Registration binds each command id
 * to a small handler, with an update callback where the menu item shows a check or can be
 * disabled. Handlers that work on the design fetch it from the view when they run and do nothing
 * without one. Switches are toggled in the design or in global settings, and a repaint follows
 * where the picture changes; operations that report a rectangle invalidate just that area.
 */
#include "view/view_display_cmds.h"

#include <QVariantMap>

#include <utility>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"
#include "view/view_file_cmds.h"

namespace {

// The plain show switches: each inverts one flag of the design and repaints.
struct ShowFlag {
    // Pairs a command id with a pointer to the design's flag, so one handler and one check
    // callback serve all the rows.
    UINT id;
    int CNrvStyle::*flag;
};
// A switch belongs here only if toggling and repainting is all it needs; pictures, vectors and
// rulers have their own handlers because they do more.
const ShowFlag kShowFlags[] = {
    {32970, &CNrvStyle::m_bShowOutline},  {32969, &CNrvStyle::m_bShowStitchLine},
    {32971, &CNrvStyle::m_bShowStitchPoint}, {32972, &CNrvStyle::m_bShowLinkLine},
    {32973, &CNrvStyle::m_bShowFunCode},  {32968, &CNrvStyle::m_bShow3DView},
    {32974, &CNrvStyle::m_bShowGrid},     {33012, &CNrvStyle::m_bShowSequinBack},
};

void WholeRepaint(CNrvEmbView* view)
{
    // Invalidating only marks the window; UpdateWindow then has it painted at once instead of at
    // the next paint event.
    view->InvalidateAll();
    view->UpdateWindow();
}

void OnShowFlag(CNrvEmbView* view, int CNrvStyle::*flag)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    style->*flag = style->*flag ? 0 : 1;
    WholeRepaint(view);
}

// Pictures and vectors switched off are deselected; the selection tool starts again so that it
// forgets them.
void OnShowKind(CNrvEmbView* view, int vectors)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    // A reference, so the toggle below changes the design itself; the old value has to be saved
    // first to tell switching off from switching on.
    int& flag = vectors ? style->m_bShowVector : style->m_bShowPicture;
    const int wasOn = flag;
    flag = flag ? 0 : 1;
    if (wasOn) {
        if (vectors)
            style->DeselectVectors();
        else
            style->DeselectImages();
        // Tool 0 is the selection tool. It is activated again only after the deselection, so that
        // it starts from the new selection; other tools are left alone.
        if (view->m_nCurToolId == 0 && view->m_pCurTool) {
            CClientDC dc(view);
            DRAW_PARA dp;
            view->PrepareDrawPara(&dp, &dc, 1, 0);
            view->m_pCurTool->Activate(&dp);
        }
    }
    WholeRepaint(view);
}

void OnShowRuler(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    style->m_bShowRuler = style->m_bShowRuler ? 0 : 1;
    // The rulers belong to the frame, so it is told the new state and the design is not repainted
    // here.
    g_FrameServices().ShowViewRulers(view, style->m_bShowRuler);
}

void OnBackColor(CNrvEmbView* view, int scheme)
{
    // The scheme is stored first because none of the calls after it receives it. Defaults come
    // before the pens and the repaint comes last, so that it draws with the rebuilt pens.
    g_nColorSolution = scheme;
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
    view->RefreshObjectListBar(0);
    WholeRepaint(view);
}

void OnHideSelected(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CClientDC dc(view);
    DRAW_PARA dp;
    view->PrepareDrawPara(&dp, &dc, 1, 0);
    // Starts empty and is handed to HideSelected, so the invalidation after it covers what that
    // call reports.
    RECT rc{0, 0, 0, 0};
    style->HideSelected(rc);
    view->DeactivateTool(&dp);
    g_InvalidateViewDesignRect(view, rc);
    view->UpdateWindow();
    view->UpdateDesignStatus();
}

void OnHideOthers(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    RECT rc{0, 0, 0, 0};
    // Hiding the rest needs both work mode 100 and an editable selection.
    if (g_nWorkMode == 100 && style->HasEditableSelection()) {
        style->HideUnselected(rc);
        g_InvalidateViewDesignRect(view, rc);
        view->UpdateWindow();
    } else {
        style->GetVisibleObjectsRect(rc);
        g_InvalidateViewDesignRect(view, rc);
    }
    view->UpdateDesignStatus();
}

void OnShowAll(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    RECT rc{0, 0, 0, 0};
    style->GetVisibleObjectsRect(rc);
    g_InvalidateViewDesignRect(view, rc);
    view->UpdateDesignStatus();
}

void OnZoomAll(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    RECT rc;
    style->GetDesignBounds(rc);
    view->ZoomToRect(rc.left, rc.top, rc.right, rc.bottom);
}

void OnZoomSelected(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    // The selection rectangle is passed on as it stands, empty or not.
    const CRect rc = style->m_rcSelect;
    view->ZoomToRect(rc.left, rc.top, rc.right, rc.bottom);
}

void OnSplitText(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CClientDC dc(view);
    DRAW_PARA dp;
    view->PrepareDrawPara(&dp, &dc, 1, 0);
    RECT rc{0, 0, 0, 0};
    style->SplitTextObject(&dp, rc);
    view->SetObjectListDesign();
    view->UpdateDesignStatus();
    g_InvalidateViewDesignRect(view, rc);
}

void OnSimulation2(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CClientDC dc(view);
    DRAW_PARA dp;
    view->PrepareDrawPara(&dp, &dc, 1, 0);
    CObList segments;
    style->BuildSimulationSegments(dp, segments);
    // With nothing to simulate the dialog is not opened.
    if (!segments.IsEmpty()) {
        // The dialog takes the list for its run; the segments stay ours.
        QVariantMap values{{QStringLiteral("m_pSegments"), QVariant::fromValue((qulonglong)(quintptr)&segments)}};
        g_DialogSeam().DoModal("CSimulationDlg", values, view);
    }
    // GetNext moves the position on before the object is deleted, so the loop never steps from a
    // freed entry; RemoveAll then drops the dangling pointers.
    for (POSITION p = segments.GetHeadPosition(); p;) delete segments.GetNext(p);
    segments.RemoveAll();
}

void OnScreenAdjust(CNrvEmbView* view)
{
    // The dialog's own width as this program reckons it comes back as its default width.
    QVariantMap values{{QStringLiteral("m_dWidth"), g_nScreenAdjustWidth / 100.0},
                       {QStringLiteral("m_dHeight"), g_nScreenAdjustHeight / 100.0},
                       {QStringLiteral("m_dDefaultWidth"), 0.0}};
    if (g_DialogSeam().DoModal("CScreenAdjustDlg", values, view) != IDOK) return;
    const double measured = values.value(QStringLiteral("m_dWidth")).toDouble();
    // Written as a negated test so that NaN is refused as well as zero and negative widths.
    if (!(measured > 0)) return;
    g_ApplyScreenCalibration(values.value(QStringLiteral("m_dDefaultWidth")).toDouble(), measured,
                             values.value(QStringLiteral("m_dHeight")).toDouble());
    view->OnZoomTrueSize();
}

}  // namespace

void g_ApplyScreenCalibration(double computedWidth, double measuredWidth, double measuredHeight)
{
    // If the dialog computes 300 and the user measures 250, the true scale becomes 1.2. When
    // either width is not positive the old scale stays, which also avoids a division by zero, but
    // the sizes below are still stored.
    if (computedWidth > 0 && measuredWidth > 0) g_dTrueScale = computedWidth / measuredWidth;
    g_nScreenAdjustWidth = (int)g_FloatToInt(measuredWidth * 100.0);
    g_nScreenAdjustHeight = (int)g_FloatToInt(measuredHeight * 100.0);
}

void g_RegisterViewDisplayCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    // Without a registry nothing is bound. The handlers below capture the bare view pointer, so
    // they must not run after the view is gone.
    if (!reg) return;
    // The design is looked up at every update rather than captured, so the check follows the
    // view's current design and is clear when there is none.
    auto styleCheck = [view](int CNrvStyle::*flag) {
        return [view, flag](CCmdUI& ui) {
            CNrvStyle* style = view->GetStyle();
            ui.SetCheck(style && style->*flag);
        };
    };
    // The update callback is optional; commands that leave it out pass an empty function.
    auto on = [&](UINT id, std::function<void()> fn, std::function<void(CCmdUI&)> update = {}) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };
    for (const ShowFlag& f : kShowFlags) {
        auto flag = f.flag;
        on(f.id, [view, flag] { OnShowFlag(view, flag); }, styleCheck(flag));
    }
    on(32975, [view] { OnShowKind(view, 0); }, styleCheck(&CNrvStyle::m_bShowPicture));
    on(33056, [view] { OnShowKind(view, 1); }, styleCheck(&CNrvStyle::m_bShowVector));
    on(33055, [view] { OnShowRuler(view); }, styleCheck(&CNrvStyle::m_bShowRuler));
    // The ids do not run in the order of the schemes, 33171 being scheme 2 and 33172 scheme 1, so
    // they are paired here instead of computed.
    const std::pair<UINT, int> schemes[] = {{33170, 0}, {33172, 1}, {33171, 2}};
    for (const auto& [id, scheme] : schemes) {
        // A plain copy, because before C++20 a lambda cannot capture a structured binding.
        const int s = scheme;
        on(id, [view, s] { OnBackColor(view, s); }, [s](CCmdUI& ui) { ui.SetCheck(g_nColorSolution == s); });
    }
    on(33173, [view] {
        g_bShowCrossCursor = g_bShowCrossCursor ? 0 : 1;
        WholeRepaint(view);
    }, [](CCmdUI& ui) { ui.SetCheck(g_bShowCrossCursor != 0); });
    on(33228, [view] {
        g_bSndDispBuff = g_bSndDispBuff ? 0 : 1;
        view->InvalidateAll();
    }, [](CCmdUI& ui) { ui.SetCheck(g_bSndDispBuff != 0); });
    on(33085, [view] { OnHideSelected(view); });
    on(33086, [view] { OnHideOthers(view); });
    on(33087, [view] { OnShowAll(view); });
    on(32980, [view] { view->OnZoomAllObjects(); });
    on(32976, [view] { OnZoomAll(view); });
    on(32981, [view] { OnZoomSelected(view); });
    on(32978, [view] { view->UpdatePropertyBar(-1); });
    on(33136, [view] { OnSplitText(view); }, [view](CCmdUI& ui) {
        CNrvStyle* style = view->GetStyle();
        ui.Enable(style && style->CanSplitSelectedText());
    });
    on(33089, [view] { OnSimulation2(view); });
    on(33444, [view] { OnScreenAdjust(view); });
}

// The tool and input-method commands: each row names its tool, the work mode it sets, the
// default it changes, the conversion it tries first and the refreshes that close it. The
// conversion commands of the context menu, the parameter commands of the input methods, the
// vector edit commands, cancel and move window follow.
#include <QApplication>
#include <QVariant>

#include <cstring>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/draw_para.h"
#include "tools/nrvtool.h"
#include "tools/outline_input_tools.h"
#include "view/nrvembview.h"
#include "view/view_dialog_records.h"

namespace {

// RunConversion maps each value to a command of the model. A tool row with any value but CONV_NONE
// is sent through ConversionFirst, so a new value needs a case there before a row can use it.
enum Conversion {
    CONV_NONE,
    CONV_RUN,
    CONV_TRIPLE_RUN,
    CONV_MOTIF_RUN,
    CONV_RETURN,
    CONV_ROPE,
    CONV_AUTO_SEQUIN,
    CONV_RUN_SEQUIN,
    CONV_BEAD,
    CONV_CENTRE,
    CONV_COMPLEX,
    CONV_OPPOSITE,
    CONV_MANUAL,
    CONV_VECTOR,
    CONV_COMBINE,
};

// Default changes made before the switch.
enum DefaultChange {
    DEF_NONE,
    DEF_SATIN_FOR_MOTIF_GRID,     // fill kind 9 or 6 becomes 1
    DEF_SATIN_FOR_CONTOUR_LINE,   // fill kind 12 or 11 becomes 1
    DEF_SEQUIN_FILL,              // fill kind 15
    DEF_OUTLINE,                  // the outline type of the row
};

// Cannot be -1, because the rows of 32851 and 32852 set -1 as a real work mode.
constexpr int MODE_KEPT = -2;

// Closing steps, in order: s status (default stitch type), p pages, l object list, b bar,
// m work mode.
struct TOOL_ROW {
    UINT command;
    // Runs the same row as the command itself. Only the complex tool tells the two ids apart, at
    // the end of ConversionFirst.
    UINT twin;  // 0 for none
    int tool;
    int mode;
    // The letters run from left to right, so their order matters: "spm" refreshes the pages while
    // the old work mode is still set, "smpb" after the new one is in place.
    const char* steps;
    // Used by the b step and, in rows with a conversion, also after the conversion succeeded.
    int bar;
    int change;
    // Read only when the change is DEF_OUTLINE; it then becomes the default outline stitch type.
    int outlineType;
    int conversion;
};

// RegisterToolCommands binds every row, and the handlers find their row again by id, so adding a
// row is enough to create a command. An id must occur only once, since the lookup stops at the
// first match.
const TOOL_ROW kToolRows[] = {
    // Selection, editing and other tools.
    {32850, 0, 0, 100, "mplb", -1, DEF_NONE, 0, CONV_NONE},
    {32851, 0, 1, -1, "m", 0, DEF_NONE, 0, CONV_NONE},
    {32852, 0, 47, -1, "m", 0, DEF_NONE, 0, CONV_NONE},
    {32854, 0, 2, 101, "m", 0, DEF_NONE, 0, CONV_NONE},
    {32856, 0, 3, 102, "m", 0, DEF_NONE, 0, CONV_NONE},
    {33565, 0, 58, 103, "m", 0, DEF_NONE, 0, CONV_NONE},
    {33561, 0, 57, MODE_KEPT, "", 0, DEF_NONE, 0, CONV_NONE},
    {32849, 0, 52, MODE_KEPT, "pl", 0, DEF_NONE, 0, CONV_NONE},
    // Vector shape tools.
    {33104, 0, 17, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33106, 0, 18, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33108, 0, 19, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33110, 0, 20, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33112, 0, 21, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33114, 0, 22, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33116, 0, 23, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33118, 0, 24, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33119, 0, 25, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33120, 0, 26, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33121, 0, 27, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33122, 0, 28, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33123, 0, 29, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33124, 0, 30, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33125, 0, 31, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33126, 0, 32, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33127, 0, 64, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    {33566, 0, 59, 103, "mb", 15, DEF_NONE, 0, CONV_NONE},
    // Stitch input tools without a conversion.
    {32862, 32863, 5, 104, "spmb", 1, DEF_SATIN_FOR_MOTIF_GRID, 0, CONV_NONE},
    {32866, 0, 7, 104, "mb", 13, DEF_NONE, 0, CONV_NONE},
    {32880, 32881, 14, 104, "spm", 0, DEF_NONE, 0, CONV_NONE},
    {32882, 32883, 15, 104, "spm", 0, DEF_NONE, 0, CONV_NONE},
    {32884, 32885, 16, 104, "spm", 0, DEF_NONE, 0, CONV_NONE},
    {32987, 32988, 38, 104, "spm", 0, DEF_NONE, 0, CONV_NONE},
    {32989, 32990, 39, 104, "spm", 0, DEF_NONE, 0, CONV_NONE},
    {33293, 0, 35, 104, "spm", 0, DEF_NONE, 0, CONV_NONE},
    {33294, 0, 49, 104, "smpb", 2, DEF_SEQUIN_FILL, 0, CONV_NONE},
    // Conversion first; on nothing to convert: default change, switch, status, mode, pages, bar.
    {32870, 0, 9, 104, "smpb", 2, DEF_OUTLINE, 20, CONV_RUN},
    {32872, 0, 10, 104, "smpb", 2, DEF_OUTLINE, 21, CONV_TRIPLE_RUN},
    {32874, 0, 11, 104, "smpb", 2, DEF_OUTLINE, 22, CONV_MOTIF_RUN},
    {32876, 0, 12, 104, "smpb", 2, DEF_OUTLINE, 23, CONV_RETURN},
    {32878, 0, 13, 104, "smpb", 2, DEF_OUTLINE, 24, CONV_ROPE},
    {33291, 0, 33, 104, "smpb", 2, DEF_OUTLINE, 25, CONV_AUTO_SEQUIN},
    {33292, 0, 34, 104, "smpb", 2, DEF_OUTLINE, 25, CONV_RUN_SEQUIN},
    {33324, 0, 63, 104, "smpb", 2, DEF_OUTLINE, 26, CONV_BEAD},
    {32868, 0, 8, 104, "smpb", 14, DEF_SATIN_FOR_MOTIF_GRID, 0, CONV_CENTRE},
    {32864, 32865, 6, 104, "smpb", 1, DEF_SATIN_FOR_CONTOUR_LINE, 0, CONV_COMPLEX},
};

// Both ids of a row lead to it: 32863 finds the row of 32862. The test for a nonzero twin keeps an
// id of 0 from matching the rows that have none.
const TOOL_ROW* FindToolRow(UINT id)
{
    for (const TOOL_ROW& r : kToolRows)
        if (r.command == id || (r.twin && r.twin == id)) return &r;
    return nullptr;
}

// The conversion commands of the context menu: conversion, bar (0 none) and the state query.
struct CONVERT_ROW {
    UINT command;
    int conversion;
    int bar;
    int runKind;  // the run kind the state query asks about, 0 for the other queries
};

constexpr CONVERT_ROW kConvertRows[] = {
    {33181, CONV_VECTOR, 0, 0},  {33169, CONV_COMBINE, 0, 0},       {33182, CONV_COMPLEX, 1, 0},
    {33183, CONV_OPPOSITE, 1, 0}, {33184, CONV_CENTRE, 1, 0},       {33185, CONV_RUN, 2, 40},
    {33186, CONV_TRIPLE_RUN, 2, 41}, {33187, CONV_MOTIF_RUN, 2, 42}, {33188, CONV_RETURN, 2, 43},
    {33189, CONV_ROPE, 2, 44},    {33190, CONV_AUTO_SEQUIN, 2, 45}, {33191, CONV_RUN_SEQUIN, 2, 46},
    {33192, CONV_BEAD, 2, 47},    {33195, CONV_MANUAL, 2, 0},
};

// The parameter commands of the input methods and the input command each goes on as.
struct PARAMETER_ROW {
    UINT command;
    // Only the outline sheets go on through this id. The centre input and letter sheets run their
    // own sequence in OnInputParameters.
    UINT partner;
    int sheetKind;  // 1 outline, 2 centre input, 3 letters
    int outlineType;
};

// The outline type must agree with the one in the partner's tool row, which writes it again on a
// tool switch: 32871 and 32870 both hold 20.
constexpr PARAMETER_ROW kParameterRows[] = {
    {32871, 32870, 1, 20}, {32873, 32872, 1, 21}, {32875, 32874, 1, 22}, {32877, 32876, 1, 23},
    {32879, 32878, 1, 24}, {32869, 32868, 2, 0},   {32867, 32866, 3, 0},
};

// Lets OnConvertCommand return early, when nothing was converted, without leaving the wait cursor
// on.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Works directly on the defaults through the reference. For command 32862 a default of FILL_GRID
// becomes FILL_SATIN, while FILL_CONTOUR is left alone because only the complex fill row replaces
// it.
void ApplyDefaultChange(CNrvStyle* style, const TOOL_ROW& row)
{
    int& fill = style->m_DefFillType.m_nStitchType;
    switch (row.change) {
    case DEF_SATIN_FOR_MOTIF_GRID:
        if (fill == FILL_MOTIF || fill == FILL_GRID) fill = FILL_SATIN;
        break;
    case DEF_SATIN_FOR_CONTOUR_LINE:
        if (fill == FILL_CONTOUR || fill == FILL_LINE) fill = FILL_SATIN;
        break;
    case DEF_SEQUIN_FILL: fill = FILL_SEQUIN; break;
    case DEF_OUTLINE: style->m_DefOutlineType.m_nStitchType = row.outlineType; break;
    default: break;
    }
}

}  // namespace

// The id has to be in the record before SwitchTool is called, since a prepared record still
// carries the id of the old tool. A null record is passed on as it is.
void CNrvEmbView::SwitchToToolFor(int toolId, DRAW_PARA* dp)
{
    // The shape and vector edit tools find their own id in the record they are activated with.
    if (dp && ((toolId >= 17 && toolId <= 32) || toolId == 58 || toolId == 59 || toolId == 64)) dp->nToolId = toolId;
    SwitchTool(toolId, m_nCurToolId, dp);
}

// Takes mode and bar as arguments instead of the row, so that OnInputParameters can run a row's
// steps with another property page. An empty string does nothing, and unknown letters are skipped.
void CNrvEmbView::RunClosingSteps(const char* steps, int mode, int bar)
{
    for (const char* c = steps; *c; ++c) {
        switch (*c) {
        case 's': ShowDefaultStitchType(); break;
        case 'p': UpdatePropertyPages(); break;
        case 'l': RefreshObjectListBar(0); break;
        case 'b': UpdatePropertyBar(bar); break;
        case 'm':
            if (mode != MODE_KEPT) g_nWorkMode = mode;
            break;
        default: break;
        }
    }
}

// A nonzero result tells the callers that something was converted, and they then repaint rc. With
// 0 they either switch to the input tool or stop.
int CNrvEmbView::RunConversion(int conversion, DRAW_PARA* dp, RECT& rc)
{
    CNrvStyle* style = GetStyle();
    // Cleared first so that the caller holds an empty rectangle, not an uninitialized one, when
    // there is no style or no matching conversion.
    rc = RECT{0, 0, 0, 0};
    if (!style) return 0;
    switch (conversion) {
    case CONV_RUN: return style->RunCommand(dp, rc);
    case CONV_TRIPLE_RUN: return style->TripleRunCommand(dp, rc);
    case CONV_MOTIF_RUN: return style->MotifRunCommand(dp, rc);
    case CONV_RETURN: return style->ReturnStitchCommand(dp, rc);
    case CONV_ROPE: return style->RopeCommand(dp, rc);
    case CONV_AUTO_SEQUIN: return style->AutoSequinCommand(dp, rc);
    case CONV_RUN_SEQUIN: return style->RunSequinCommand(dp, rc);
    case CONV_BEAD: return style->AutoBeadCommand(dp, rc);
    case CONV_CENTRE: return style->CentreInputCommand(dp, rc);
    case CONV_COMPLEX: return style->ComplexFillCommand(dp, rc);
    case CONV_OPPOSITE: return style->OppositeEdgeInputCommand(dp, rc);
    case CONV_MANUAL: return style->ManualStitchCommand(dp, rc);
    case CONV_VECTOR: return style->VectorObjectCommand(dp, rc);
    case CONV_COMBINE: return style->CombineVectorsCommand(dp, rc);
    default: return 0;
    }
}

// Tries to convert the current selection and, when that succeeds, refreshes the view and keeps the
// current tool. Only when nothing was converted does it switch to the input tool of the row.
void CNrvEmbView::ConversionFirst(UINT id)
{
    const TOOL_ROW* row = FindToolRow(id);
    CNrvStyle* style = GetStyle();
    if (!row || !style) return;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    RECT rc;
    if (RunConversion(row->conversion, &dp, rc)) {
        UpdateDesignStatus();
        // The converted objects may cover a different area from the one reported in rc, so the
        // selection extent is read after the conversion and joined to it.
        CRect r(rc), extent(SelectionExtent());
        r.UnionRect(r, extent);
        RepaintDesignRect(r);
        UpdatePropertyPages();
        UpdatePropertyBar(row->bar);
        return;
    }
    // Tested after the conversion, so choosing the command again while its tool is active can
    // still convert a selection. Only the switch and the default change are skipped.
    if (m_nCurToolId == row->tool) return;
    ApplyDefaultChange(style, *row);
    // The record made before the conversion still carries the old tool id.
    SwitchToToolFor(row->tool, &dp);
    RunClosingSteps(row->steps, row->mode, row->bar);
    // From the select tool with one complex fill selected, the complex tool extends that fill;
    // the twin command starts a new outline instead.
    if (row->tool == 6 && id == row->command && m_nPrevToolId == 0)
        if (CNrvPrimitive* fill = style->GetSingleSelectedComplex())
            if (auto* tool = dynamic_cast<CNrvTComplex*>(m_pCurTool)) tool->BeginAddHoles(fill);
}

// Entry point for every id in the tool table. Rows with a conversion branch off before the current
// tool is looked at; the others only switch tools.
void CNrvEmbView::OnToolCommand(UINT id)
{
    const TOOL_ROW* row = FindToolRow(id);
    CNrvStyle* style = GetStyle();
    if (!row || !style) return;
    if (row->conversion != CONV_NONE) {
        ConversionFirst(id);
        return;
    }
    // Choosing the active tool again does nothing at all, so the default fill kind is not touched
    // either.
    if (m_nCurToolId == row->tool) return;
    // Comes before the switch, so the tool is activated and the closing steps run with the new
    // default in place.
    ApplyDefaultChange(style, *row);
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    SwitchToToolFor(row->tool, &dp);
    RunClosingSteps(row->steps, row->mode, row->bar);
}

// Tool 4 has no row in the tool table, so its sequence is written out here. Unlike ConversionFirst
// it returns before trying the conversion when the tool is already active, and it refreshes the
// pages and the bar after either outcome.
void CNrvEmbView::OnOppositeInput()
{
    CNrvStyle* style = GetStyle();
    if (!style || m_nCurToolId == 4) return;
    // The conversion is asked for with a record prepared like every other conversion's.
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    RECT rc;
    if (RunConversion(CONV_OPPOSITE, &dp, rc)) {
        UpdateDesignStatus();
        CRect r(rc), extent(SelectionExtent());
        r.UnionRect(r, extent);
        RepaintDesignRect(r);
    } else {
        int& fill = style->m_DefFillType.m_nStitchType;
        // The same replacement as DEF_SATIN_FOR_MOTIF_GRID in the tool table; the two should be
        // changed together.
        if (fill == FILL_MOTIF || fill == FILL_GRID) fill = FILL_SATIN;
        SwitchToToolFor(4, &dp);
        g_nWorkMode = 104;
        ShowDefaultStitchType();
    }
    UpdatePropertyPages();
    UpdatePropertyBar(1);
}

// Only converts: when the model reports nothing converted, the tool, the defaults and the display
// stay as they are.
void CNrvEmbView::OnConvertCommand(UINT id)
{
    const CONVERT_ROW* row = nullptr;
    for (const CONVERT_ROW& r : kConvertRows)
        if (r.command == id) row = &r;
    if (!row) return;
    WaitCursor wait;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    RECT rc;
    if (!RunConversion(row->conversion, &dp, rc)) return;
    // Only these two conversions load the object list anew through SetObjectListDesign.
    if (row->conversion == CONV_VECTOR || row->conversion == CONV_COMBINE) SetObjectListDesign();
    UpdateDesignStatus();
    if (row->bar) UpdatePropertyBar(row->bar);
    CRect r(rc), extent(SelectionExtent());
    r.UnionRect(r, extent);
    RepaintDesignRect(r);
    UpdatePropertyPages();
}

// Fills a map with the defaults for the kind of sheet, shows the property sheet and, on OK, stores
// the edited values and goes on with the input method. The values come back in the same map, so
// the keys written here must match the ones read after the dialog.
void CNrvEmbView::OnInputParameters(UINT id)
{
    const PARAMETER_ROW* row = nullptr;
    for (const PARAMETER_ROW& r : kParameterRows)
        if (r.command == id) row = &r;
    CNrvStyle* style = GetStyle();
    if (!row || !style) return;
    QVariantMap v;
    v[QStringLiteral("m_nSheetKind")] = row->sheetKind;
    if (row->sheetKind == 1) {
        v[QStringLiteral("m_nMaxStitch")] = style->m_nMachMaxStitch;
        v[QStringLiteral("m_nMinStitch")] = style->m_nMachMinStitch;
        v[QStringLiteral("m_nMaxJump")] = style->m_nMachMaxJump;
        // The kind is taken also when the dialog is then cancelled.
        style->m_DefOutlineType.m_nStitchType = row->outlineType;
        v[QStringLiteral("m_outline")] = QVariant::fromValue(style->m_DefOutlineType);
        v[QStringLiteral("m_outlineFlags")] = QVariant::fromValue(CStitchOutlineData());
    } else if (row->sheetKind == 2) {
        v[QStringLiteral("m_centric")] = QVariant::fromValue(style->m_DefFillType.m_InputCenterC);
        v[QStringLiteral("m_centricFlags")] = QVariant::fromValue(CInputCenterCData());
    } else {
        v[QStringLiteral("m_letter")] = QVariant::fromValue(style->m_DefLetterPara);
        v[QStringLiteral("m_letterFlags")] = QVariant::fromValue(CLetterParaData());
    }
    if (g_DialogSeam().DoModal("CNrvPropertySheet", v, this) != IDOK) return;
    if (row->sheetKind == 1) {
        style->m_DefOutlineType = v.value(QStringLiteral("m_outline")).value<CStitchOutlineType>();
        // Runs the whole input command, so a selection is converted with the parameters just
        // stored before any switch to the tool is considered.
        OnToolCommand(row->partner);
    } else if (row->sheetKind == 2) {
        style->m_DefFillType.m_InputCenterC = v.value(QStringLiteral("m_centric")).value<CInputCenterC>();
        // The centre-input sequence with the fill page in place of the centre-input page.
        const TOOL_ROW* centre = FindToolRow(32868);
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        RECT rc;
        // The conversion comes after the edited centre parameters are stored in the defaults. When
        // nothing is converted and the tool is already active, the stored parameters are the only
        // effect.
        if (RunConversion(CONV_CENTRE, &dp, rc)) {
            UpdateDesignStatus();
            CRect r(rc), extent(SelectionExtent());
            r.UnionRect(r, extent);
            RepaintDesignRect(r);
            UpdatePropertyPages();
            UpdatePropertyBar(1);
        } else if (m_nCurToolId != centre->tool) {
            ApplyDefaultChange(style, *centre);
            SwitchToToolFor(centre->tool, &dp);
            RunClosingSteps(centre->steps, centre->mode, 1);
        }
    } else {
        style->m_DefLetterPara = v.value(QStringLiteral("m_letter")).value<CLetterPara>();
        // With tool 7 already active only the stored letter defaults change; the tool is not
        // restarted and the work mode stays.
        if (m_nCurToolId != 7) {
            CClientDC dc(this);
            DRAW_PARA dp;
            PrepareDrawPara(&dp, &dc, 1, 0);
            SwitchToToolFor(7, &dp);
            g_nWorkMode = 104;
            UpdatePropertyBar(1);
        }
    }
}

// Does not go through SwitchTool: it sets the tool ids itself and activates the zoom tool
// directly, leaving m_pCurTool as it was.
void CNrvEmbView::OnMoveWindow()
{
    m_bZoomMode = 1;
    SetToolCursor(1008);
    // Must come before the next line, which overwrites the id being saved.
    m_nPrevToolId = m_nCurToolId;
    m_nCurToolId = TOOL_ZOOM_BOX;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    if (m_pZoomTool) {
        m_pZoomTool->Activate(&dp);
        // Set after Activate, so the mode is 1 whatever activation leaves in it.
        m_pZoomTool->m_nMode = 1;
    }
}

// 27 is the virtual key code of Escape, so the command takes the same path as the key.
void CNrvEmbView::OnCancelInput() { OnKeyDown(27, 1, 1); }

// Binds the commands by walking the tables and adds by hand the few ids that are in none of them.
// The handlers stay in the registry after this call, so they hold ids and rows by value; only the
// local helper captures by reference.
void CNrvEmbView::RegisterToolCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update = nullptr) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };
    // Builds an update handler that marks a command while its tool is the current one. The tool id
    // is copied into the handler, so each command keeps its own.
    auto checkTool = [this](int tool) { return [this, tool](CCmdUI& ui) { ui.SetCheck(m_nCurToolId == tool); }; };
    for (const TOOL_ROW& r : kToolRows) {
        const UINT id = r.command;
        // The vector edit tool needs an editable vector object, so its command is disabled without
        // one. The other tool commands of the table only get a mark.
        if (id == 33565) {
            on(id, [this, id] { OnToolCommand(id); }, [this](CCmdUI& ui) {
                CNrvStyle* style = GetStyle();
                if (style && style->HasEditableVectorObject()) ui.SetCheck(m_nCurToolId == 58);
                else ui.Enable(FALSE);
            });
        } else {
            on(id, [this, id] { OnToolCommand(id); }, checkTool(r.tool));
        }
        // Bound without an update handler, so the mark for the active tool is set on the main
        // command alone.
        if (const UINT twin = r.twin) on(twin, [this, twin] { OnToolCommand(twin); });
    }
    on(32860, [this] { OnOppositeInput(); }, checkTool(4));
    on(32861, [this] { OnOppositeInput(); });
    for (const CONVERT_ROW& r : kConvertRows) {
        const CONVERT_ROW row = r;
        on(row.command, [this, row] { OnConvertCommand(row.command); }, [this, row](CCmdUI& ui) {
            CNrvStyle* s = GetStyle();
            // Stays 0 when there is no style, which disables the command.
            int enabled = 0;
            if (s) {
                switch (row.conversion) {
                case CONV_VECTOR: enabled = s->CanConvertToVector(); break;
                case CONV_COMBINE: enabled = s->HasSelectedClosedCurveInMode(); break;
                case CONV_COMPLEX: enabled = s->CanConvertToComplexFill(); break;
                case CONV_OPPOSITE: enabled = s->CanConvertToOppositeEdge(); break;
                case CONV_CENTRE: enabled = s->CanConvertToCentreInput(); break;
                case CONV_MANUAL: enabled = s->CanConvertToManualStitch(); break;
                // Covers the run-like conversions, which share one query and differ in the kind
                // they pass: 33185 asks about 40, 33192 about 47. A new conversion of another sort
                // needs its own case above.
                default: enabled = s->CanConvertSelectionToRun(row.runKind); break;
                }
            }
            ui.Enable(enabled);
        });
    }
    for (const PARAMETER_ROW& r : kParameterRows) {
        const UINT id = r.command;
        on(id, [this, id] { OnInputParameters(id); });
    }
    // The vector edit tool's commands act on the curves it picked.
    for (UINT id : {33567u, 33568u, 33569u, 33570u, 33571u})
        on(id, [] {}, [this](CCmdUI& ui) { ui.Enable(m_nCurToolId == 58); });
    on(33572, [] {}, [](CCmdUI& ui) { ui.Enable(FALSE); });
    on(32910, [this] { OnCancelInput(); });
    // The move-window mode shows its mark only while the move-window tool is current.
    on(33436, [this] { OnMoveWindow(); }, checkTool(54));
}

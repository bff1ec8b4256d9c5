// Commands on the generated stitches and the machine data: embroidery processing, function
// codes, the selection's thread colour, the machine format values, short stitches, splitting,
// the design outline, the repeat display and the slow redraw.
#include <QDialog>
#include <QVariantList>
#include <QVariantMap>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "tools/point_input.h"
#include "view/nrvembview.h"

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// Multiplies before converting, so 12.5 becomes 1250. An invalid QVariant reads as 0.0, so a key
// missing from the dialog's map gives 0.
int Hundredths(const QVariant& v) { return (int)g_FloatToInt(v.toDouble() * 100.0); }

// The palette colour dialog; -1 when it was cancelled or chose no entry.
int ChooseColourIndex(CNrvStyle* style, QWidget* parent)
{
    // The list is filled in palette order, so the position the dialog hands back is the palette
    // index itself. The index starts at -1, so OK without a choice is treated like Cancel.
    QVariantList colours;
    for (int i = 0; i < 256; ++i) colours.append((uint)style->GetPaletteColor(i));
    QVariantMap c{{S("m_ColorTable"), colours}, {S("m_nColorIndex"), -1}};
    if (g_DialogSeam().DoModal("CChangeColorDlg", c, parent) != IDOK) return -1;
    const int index = c.value(S("m_nColorIndex")).toInt();
    // Entries 0 to 255 were offered; anything else, such as 256, counts as no choice. Callers
    // therefore need only test for a negative result.
    return index >= 0 && index <= 255 ? index : -1;
}

// The processing dialog's rows in the model's order: spacing and length pairs of satin,
// zigzag, tatami, tatami stitch, texture, texture stitch, run stitch and pull compensation.
constexpr int PROCESS_ROWS = 8;

}  // namespace

// Binds each command id of this group to a lambda that holds this view. The lambdas keep the raw
// this pointer, so they may run only while the view exists. Without a registry nothing is bound.
void CNrvEmbView::RegisterMachineCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // Registers a command whose body runs only while there is a design, which is why the bodies
    // below use GetStyle() without testing it. The inner lambdas copy fn and enabled because these
    // parameters are gone once this call returns. With nullptr for enabled, an empty update
    // handler is registered instead of an enabling test.
    auto on = [&](UINT id, std::function<void()> fn, std::function<int(CNrvStyle*)> enabled) {
        reg->SetHandler(CCommandRegistry::View, id, [this, fn] {
            if (GetStyle()) fn();
        }, enabled ? CCommandRegistry::UpdateHandler([this, enabled](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            ui.Enable(style && enabled(style));
        }) : CCommandRegistry::UpdateHandler());
    };
    auto stitchedSelection = [](CNrvStyle* s) { return s->HasEditableStitchedSelection(); };
    auto hasStitches = [](CNrvStyle* s) { return s->HasStitches(); };

    // Embroidery processing.
    on(33001, [this] {
        CNrvStyle* style = GetStyle();
        SELECTION_SIZE_INFO info{};
        style->GetSelectionSizeInfo(info);
        // The dialog's rows: the target stitch count first, then the eight rows processed here.
        const double width = info.nWidth / 100.0, height = info.nHeight / 100.0;
        QVariantMap v{{S("m_dInitStitches"), (double)info.nStitchCount},
                      {S("m_dInitWidth"), width},
                      {S("m_dInitHeight"), height},
                      {S("m_dWidth"), width},
                      {S("m_dHeight"), height}};
        QVariantList pct, len;
        // Nine entries, 0 to 8: entry 0 is the target stitch count and entries 1 to 8 are the
        // processed rows. A percentage starts at 100, which means unchanged; row 8 starts at 0
        // because its value is an amount and not a ratio.
        for (int i = 0; i <= PROCESS_ROWS; ++i) pct.append(i == PROCESS_ROWS ? 0.0 : 100.0), len.append(0.0);
        len[0] = (double)info.nStitchCount;
        v[S("m_adPercent")] = pct;
        v[S("m_adValue")] = len;
        if (g_DialogSeam().DoModal("CProcessEmbDlg", v, this) != IDOK) return;
        pct = v.value(S("m_adPercent")).toList();
        len = v.value(S("m_adValue")).toList();
        int a[2 * PROCESS_ROWS] = {};
        for (int i = 0; i < PROCESS_ROWS; ++i) {
            // Skips the stitch count in row 0. Row i + 1 fills the pair a[2i], a[2i + 1], so i = 2
            // reads row 3 into a[4] and a[5]. If the dialog returns shorter lists, the missing
            // rows fall back to 100 percent, or 0 for the last, and to length 0.
            const int row = i + 1;
            const bool last = i == PROCESS_ROWS - 1;  // the compensation: a change in mm, not a percentage
            // A percentage is passed on as a whole number, 80 as 80, while the compensation goes
            // over in hundredths, 0.2 as 20.
            a[2 * i] = row < pct.size() ? (last ? Hundredths(pct[row]) : (int)g_FloatToInt(pct[row].toDouble()))
                                        : (last ? 0 : 100);
            a[2 * i + 1] = row < len.size() ? Hundredths(len[row]) : 0;
        }
        RECT rc{0, 0, 0, 0};
        // The argument order is fixed by the row order: each pair of a[] belongs to one stitch
        // kind. The target size returns to hundredths, so an untouched width of 50.0 goes in as
        // 5000, the same unit nWidth came in.
        style->ProcessSelectionEmbroidery(rc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                                          a[12], a[13], a[14], a[15], Hundredths(v.value(S("m_dWidth"))),
                                          Hundredths(v.value(S("m_dHeight"))));
        UpdateDesignStatus();
        UpdatePropertyBar(-1);
        RepaintDesignRect(rc);
    }, stitchedSelection);

    // A function code at the stitch cursor.
    on(33019, [this] {
        CNrvStyle* style = GetStyle();
        QVariantMap v{{S("m_nFunction"), 0}, {S("m_nInsertPos"), 0}, {S("m_bShowPosition"), 1}};
        if (g_DialogSeam().DoModal("CInsertFunDlg", v, this) == IDOK) {
            const int code = v.value(S("m_nFunction")).toInt();
            const int place = v.value(S("m_nInsertPos")).toInt();
            // Code 8 needs a palette colour as well, so a second dialog follows. Cancelling that
            // one inserts nothing, but the status and window are still refreshed below. Other
            // codes are passed with colour 0.
            if (code == 8) {
                const int colour = ChooseColourIndex(style, this);
                if (colour >= 0) style->InsertFunctionCode(8, place, colour);
            } else {
                style->InsertFunctionCode(code, place, 0);
            }
        }
        // Also after Cancel.
        UpdateDesignStatus();
        InvalidateAll();
    }, hasStitches);

    // A function between every two stitches of the selection.
    on(33445, [this] {
        CNrvStyle* style = GetStyle();
        // The insert position is not read back here, since the codes go into the whole selection;
        // the dialog is therefore opened with m_bShowPosition at 0, unlike the cursor command
        // above.
        QVariantMap v{{S("m_nFunction"), 0}, {S("m_nInsertPos"), 0}, {S("m_bShowPosition"), 0}};
        if (g_DialogSeam().DoModal("CInsertFunDlg", v, this) != IDOK) return;
        int code = v.value(S("m_nFunction")).toInt();
        int colour = 0;
        // The follow-up questions come before any change to the design, so cancelling either of
        // them leaves the stitches as they were.
        if (code == 8) {
            colour = ChooseColourIndex(style, this);
            if (colour < 0) return;
        } else if (code == 30) {
            // Code 30 leads to a further choice: the sequin dialog starts at 30 and its answer
            // replaces the code to insert. The colour stays 0.
            QVariantMap s{{S("m_nSequinCode"), 30}};
            if (g_DialogSeam().DoModal("CSelectSequinDlg", s, this) != IDOK) return;
            code = s.value(S("m_nSequinCode")).toInt();
        }
        RECT rc{0, 0, 0, 0};
        style->InsertFunctionsInSelection(rc, code, colour);
        UpdateDesignStatus();
        RepaintDesignRect(rc);
    }, stitchedSelection);

    on(33020, [this] {
        GetStyle()->ClearCursorFunctionCode();
        // No rectangle comes back from the clearing call, so the whole window is redrawn.
        InvalidateAll();
        UpdateDesignStatus();
    }, hasStitches);

    on(33057, [this] {
        CNrvStyle* style = GetStyle();
        const int colour = ChooseColourIndex(style, this);
        // A negative index means cancelled or outside the palette; the selection then keeps its
        // colour.
        if (colour < 0) return;
        style->SetSelectedColor(colour);
        UpdateDesignStatus();
    }, stitchedSelection);

    // Machine format values.
    on(33022, [this] {
        CNrvStyle* style = GetStyle();
        // The design keeps the three lengths in hundredths and the dialog shows them divided by
        // 100, so 1210 appears as 12.1. Hundredths() reverses this after OK.
        QVariantMap v{{S("m_bMachOutputTrim"), style->m_bMachOutputTrim},
                      {S("m_nMachJumpTrim"), style->m_nMachJumpTrim},
                      {S("m_bMachReturnStart"), style->m_bMachReturnStart},
                      {S("m_dMachMaxStitch"), style->m_nMachMaxStitch / 100.0},
                      {S("m_dMachMinStitch"), style->m_nMachMinStitch / 100.0},
                      {S("m_dMachMaxJump"), style->m_nMachMaxJump / 100.0}};
        if (g_DialogSeam().DoModal("CMachineParaDlg", v, this) != IDOK) return;
        // The old trim flag and jump count are kept for the comparison further down, which decides
        // whether the trims have to be worked out again.
        const int trim = style->m_bMachOutputTrim, jumps = style->m_nMachJumpTrim;
        style->m_bMachOutputTrim = v.value(S("m_bMachOutputTrim")).toInt();
        style->m_nMachJumpTrim = v.value(S("m_nMachJumpTrim")).toInt();
        style->m_bMachReturnStart = v.value(S("m_bMachReturnStart")).toInt();
        style->m_nMachMaxStitch = Hundredths(v.value(S("m_dMachMaxStitch")));
        style->m_nMachMinStitch = Hundredths(v.value(S("m_dMachMinStitch")));
        style->m_nMachMaxJump = Hundredths(v.value(S("m_dMachMaxJump")));
        // The longest stitch wins over the other two limits: with a maximum of 700, a minimum of
        // 900 becomes 700, and so does a jump of 900. This must follow the three assignments and
        // precede SetMaxStitchLength and the page refresh, which come after the limits are final.
        if (style->m_nMachMinStitch > style->m_nMachMaxStitch) style->m_nMachMinStitch = style->m_nMachMaxStitch;
        if (style->m_nMachMaxJump > style->m_nMachMaxStitch) style->m_nMachMaxJump = style->m_nMachMaxStitch;
        // Taken from the stored hundredths and not from the dialog's number, so the view's limit
        // agrees with what the design keeps. The value is converted to design units on the way.
        SetMaxStitchLength(g_LengthToCoord(style->m_nMachMaxStitch / 100.0));
        // The pane's length fields take the new limits now, not at the next selection; its page stays.
        g_FrameServices().SelectPropertyPage(-1, 0);
        // The length limits alone do not change the trims, so a change only to them ends here
        // without a redraw.
        if (style->m_bMachOutputTrim == trim && style->m_nMachJumpTrim == jumps) return;
        style->ApplyMachineTrimSettings();
        UpdateDesignStatus();
        InvalidateAll();
    }, nullptr);

    // Short stitches.
    on(33227, [this] {
        CNrvStyle* style = GetStyle();
        // The setting is in design units, not hundredths like the other remembered lengths.
        QVariantMap v{{S("m_dLength"), g_CoordToLength(g_nSmallStitchLength)}};
        if (g_DialogSeam().DoModal("CSmallStitchDlg", v, this) != IDOK) return;
        // The dialog works in lengths, so the value is converted back to design units before it is
        // stored. The global keeps it as the starting value for the next opening.
        g_nSmallStitchLength = (int)g_FloatToInt(g_LengthToCoord(v.value(S("m_dLength")).toDouble()));
        // The number removed is found by difference, with a recount before the second reading:
        // 5000 before and 4988 after puts 12 behind the prompt text. With no difference the prompt
        // is left alone.
        const int before = style->GetStitchCount();
        style->RemoveShortStitches(g_nSmallStitchLength);
        style->CountAllStitches();
        const int after = style->GetStitchCount();
        if (after < before) {
            CString text = g_LoadResString(50867);
            text.AppendFormat(L"%d", before - after);
            g_FrameServices().SetStatusPrompt(text);
        }
        UpdateDesignStatus();
        InvalidateAll();
    }, nullptr);

    // Splitting.
    on(33221, [this] {
        RECT rc{0, 0, 0, 0};
        GetStyle()->SplitObjectAtCursor(rc);
        UpdateDesignStatus();
        SelectSelectionTool();
        RepaintDesignRect(rc);
    }, [](CNrvStyle* s) { return s->CanSplitAtCursor(); });
    on(33702, [this] {
        CToolWaitCursor wait;
        RECT rc{0, 0, 0, 0};
        // A cut that reports failure leaves the current tool, the status and the window untouched.
        if (!GetStyle()->CutRunsBySplitLine(&rc)) return;
        UpdateDesignStatus();
        SelectSelectionTool();
        RepaintDesignRect(rc);
    }, [](CNrvStyle* s) { return g_nWorkMode == 100 && s->HasSelectedRun(); });

    // The design outline.
    on(33390, [this] {
        QVariantMap v{{S("m_nOffset"), g_DesignOutlinePara.nOffset},
                      {S("m_nObjectKind"), g_DesignOutlinePara.nObjectKind},
                      {S("m_nOutlineType"), g_DesignOutlinePara.nOutlineType}};
        if (g_DialogSeam().DoModal("CDesignOutlineDlg", v, this) != IDOK) return;
        // The three settings must be stored before MakeDesignOutline is called, because the call
        // is given only the rectangle to fill. They also become the dialog's starting values next
        // time.
        g_DesignOutlinePara.nOffset = v.value(S("m_nOffset")).toInt();
        g_DesignOutlinePara.nObjectKind = v.value(S("m_nObjectKind")).toInt();
        g_DesignOutlinePara.nOutlineType = v.value(S("m_nOutlineType")).toInt();
        RECT rc{0, 0, 0, 0};
        GetStyle()->MakeDesignOutline(rc);
        RepaintDesignRect(rc);
        UpdateDesignStatus();
    }, hasStitches);

    // The repeat display.
    for (UINT id : {33223u, 33224u}) {
        // Both ids flip the same flag. They bypass the helper above because they need a check
        // mark, which it does not set, and so they test for a design themselves.
        reg->SetHandler(CCommandRegistry::View, id, [this] {
            CNrvStyle* style = GetStyle();
            if (!style) return;
            style->m_bShowRepeat = style->m_bShowRepeat ? 0 : 1;
            InvalidateAll();
        }, [this](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            ui.SetCheck(style && style->m_bShowRepeat);
        });
    }
    on(33219, [this] {
        CNrvStyle* s = GetStyle();
        QVariantMap v{{S("m_bShowRepeat"), s->m_bShowRepeat},         {S("m_nRepeatCountX"), s->m_nRepeatCountX},
                      {S("m_nRepeatCountY"), s->m_nRepeatCountY},           {S("m_nRepeatSpaceX"), s->m_nRepeatSpaceX},
                      {S("m_nRepeatSpaceY"), s->m_nRepeatSpaceY},           {S("m_nRepeatColorOffset"), s->m_nRepeatColorOffset}};
        if (g_DialogSeam().DoModal("CShowStitchRepeatDlg", v, this) != IDOK) return;
        // This is the same flag the two toggle commands flip, so their check marks follow the
        // dialog's answer. None of the six values is written before OK.
        s->m_bShowRepeat = v.value(S("m_bShowRepeat")).toInt();
        s->m_nRepeatCountX = v.value(S("m_nRepeatCountX")).toInt();
        s->m_nRepeatCountY = v.value(S("m_nRepeatCountY")).toInt();
        s->m_nRepeatSpaceX = v.value(S("m_nRepeatSpaceX")).toInt();
        s->m_nRepeatSpaceY = v.value(S("m_nRepeatSpaceY")).toInt();
        s->m_nRepeatColorOffset = v.value(S("m_nRepeatColorOffset")).toInt();
        InvalidateAll();
    }, nullptr);

    // Slow redraw.
    reg->SetHandler(CCommandRegistry::View, 33222, [this] {
        // Works as a switch. The first use turns the slow display on, shows its dialog and clears
        // the way for it, but starts no timer: that is done by StartSlowRedraw or
        // ResumeSlowRedraw. The next use, while m_bSlowShow is still set, hides the dialog and
        // stops everything.
        CNrvStyle* style = GetStyle();
        if (!style) return;
        if (m_bSlowShow) {
            if (m_pSlowShowDlg) {
                m_pSlowShowDlg->hide();
                // Hidden, the replay is over: its buttons must say so when it shows again.
                QMetaObject::invokeMethod(m_pSlowShowDlg, "ResetButtons");
            }
            StopSlowRedraw();
            return;
        }
        m_bSlowShow = 1;
        if (m_pSlowShowDlg) {
            // Speed and scrolling are handed over before the dialog is shown, so it opens with the
            // view's current values.
            m_pSlowShowDlg->setProperty("m_nSpeed", m_nSlowShowStep);
            m_pSlowShowDlg->setProperty("m_bAutoScroll", m_bSlowShowFollow);
            m_pSlowShowDlg->show();
        }
        // Must be read before DeselectAll, since afterwards the area of the old selection is no
        // longer known; it is repainted at the end.
        const RECT before = SelectionExtent();
        // Straight to the selection tool, with nothing selected.
        m_nPrevToolId = m_nCurToolId = 0;
        m_bZoomMode = 0;
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        // m_pCurTool still points to the old tool here, although the ids already say 0. The old
        // tool is put away while the selection exists, and only then is the selection dropped and
        // the pointer moved.
        DeactivateTool(&dp);
        style->DeselectAll();
        m_pCurTool = m_pTools[0];
        if (m_pCurTool) m_pCurTool->Activate(&dp);
        g_nWorkMode = 100;
        UpdatePropertyPages();
        RefreshObjectListBar(0);
        RepaintDesignRect(before);
    }, [this](CCmdUI& ui) {
        CNrvStyle* style = GetStyle();
        ui.Enable(style && style->HasStitches());
        // The flag is also cleared when the replay reaches the last stitch, so the check mark goes
        // without the command being used again.
        ui.SetCheck(m_bSlowShow);
    });
}

// Commands on the parts of a design that are not stitch types: machine function codes at the
// stitch cursor, the embroidery start and end points, the hoop, and the sequin and bead settings,
// kinds and conversions.
#include <QColor>
#include <QComboBox>
#include <QVariantList>
#include <QVariantMap>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "tools/nrvtool.h"
#include "tools/point_input.h"
#include "tools/tool_stitch.h"
#include "view/nrvembview.h"
#include "view/view_sequin_cmds.h"

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// The modified state is reported through the sink; a style that has none is passed over silently.
void MarkModified(CNrvStyle* style)
{
    if (CNrvStyleSink* sink = style->GetSink()) sink->SetModified(1);
}

// The tables and flags as the settings dialogs take them: entry after entry, in record order.
QVariantList SequinList(const CSequinInfo* t)
{
    // Six values per device, so entry i starts at 6 * i. SequinTable reads by the same positions,
    // so a change of order or count has to be made in both.
    QVariantList out;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        out << (int)t[i].m_nShape << t[i].m_nSize << t[i].m_nHoleSize << (uint)t[i].m_clrColor
            << (uint)t[i].m_clrColor2 << t[i].m_nTransparency;
    return out;
}

// All or nothing: a list of any other length leaves the table as it was. Entry 2, for example,
// starts at v[12] and has its first colour at v[15].
void SequinTable(const QVariantList& v, CSequinInfo* t)
{
    if (v.size() != 6 * SEQUIN_DEVICE_COUNT) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        const int k = 6 * i;
        t[i].m_nShape = (BYTE)v[k].toInt();
        t[i].m_nSize = v[k + 1].toInt();
        t[i].m_nHoleSize = v[k + 2].toInt();
        t[i].m_clrColor = v[k + 3].toUInt();
        t[i].m_clrColor2 = v[k + 4].toUInt();
        t[i].m_nTransparency = v[k + 5].toInt();
    }
}

// The flags follow the same field order as SequinList, so position 6 * i + k means the same field
// in the table and in the flags.
QVariantList SequinFlagList(const CSequinInfoData* f)
{
    QVariantList out;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        out << f[i].m_bShape << f[i].m_bSize << f[i].m_bHoleSize << f[i].m_bColor << f[i].m_bColor2
            << f[i].m_bTransparency;
    return out;
}

// Flags read back are added to those already set.
void AddSequinFlags(const QVariantList& v, CSequinInfoData* f)
{
    if (v.size() != 6 * SEQUIN_DEVICE_COUNT) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        // The pointers stand in the order SequinFlagList writes, so that k picks the matching
        // field.
        int* flags[6] = {&f[i].m_bShape, &f[i].m_bSize,   &f[i].m_bHoleSize,
                         &f[i].m_bColor, &f[i].m_bColor2, &f[i].m_bTransparency};
        // Any nonzero value is stored as 1, and a 0 from the dialog does not clear a flag: 1 with
        // 0 stays 1, and 0 with 1 becomes 1.
        for (int k = 0; k < 6; ++k) *flags[k] |= v[6 * i + k].toInt() ? 1 : 0;
    }
}

// Five values per device, since a bead has a length and a width but no hole size or second colour.
QVariantList BeadList(const CBeadInfo* t)
{
    QVariantList out;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        out << t[i].m_nLength << t[i].m_nWidth << t[i].m_nShape << (uint)t[i].m_clrColor << t[i].m_nTransparency;
    return out;
}

// A list of the wrong length changes nothing. Entry 3 starts at v[15], with its colour at v[18].
void BeadTable(const QVariantList& v, CBeadInfo* t)
{
    if (v.size() != 5 * SEQUIN_DEVICE_COUNT) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        const int k = 5 * i;
        t[i].m_nLength = v[k].toInt();
        t[i].m_nWidth = v[k + 1].toInt();
        t[i].m_nShape = v[k + 2].toInt();
        t[i].m_clrColor = v[k + 3].toUInt();
        t[i].m_nTransparency = v[k + 4].toInt();
    }
}

// The order differs from BeadList: flags begin with shape, the table with length. Position 5 * i
// is thus the shape flag here but the length there, and the two must not share an index.
QVariantList BeadFlagList(const CBeadInfoData* f)
{
    QVariantList out;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
        out << f[i].m_bShape << f[i].m_bLength << f[i].m_bWidth << f[i].m_bColor << f[i].m_bTransparency;
    return out;
}

void AddBeadFlags(const QVariantList& v, CBeadInfoData* f)
{
    if (v.size() != 5 * SEQUIN_DEVICE_COUNT) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        // Matches the shape-first order of BeadFlagList, not the length-first order of the bead
        // table.
        int* flags[5] = {&f[i].m_bShape, &f[i].m_bLength, &f[i].m_bWidth, &f[i].m_bColor, &f[i].m_bTransparency};
        for (int k = 0; k < 5; ++k) *flags[k] |= v[5 * i + k].toInt() ? 1 : 0;
    }
}

QVariantList Codes(const int* codes, int n)
{
    QVariantList out;
    for (int i = 0; i < n; ++i) out << codes[i];
    return out;
}

// Stops at the shorter of the two, so codes beyond the end of v keep their values: with n 8 and
// three values returned, codes[3] to codes[7] are untouched.
void TakeCodes(const QVariantList& v, int* codes, int n)
{
    for (int i = 0; i < n && i < v.size(); ++i) codes[i] = v[i].toInt();
}

// The one-click inserts: each has the model's own operation, which names it in the undo list.
struct FUNCTION_ROW {
    UINT command;
    // The registration loop tests this for 8, the colour change, which has to ask for a colour
    // before it can insert.
    int code;
    // Returns 0 when nothing was inserted. The colour is used by the colour change alone; the
    // other rows ignore it.
    int (*insert)(CNrvStyle* style, int colour);
};

const FUNCTION_ROW kFunctionRows[] = {
    {32111, 8, [](CNrvStyle* s, int colour) { return s->InsertColourChange(colour); }},
    {32110, 25, [](CNrvStyle* s, int) { return s->InsertTrim(); }},
    {33018, 15, [](CNrvStyle* s, int) { return s->InsertStop(); }},
    {32112, 103, [](CNrvStyle* s, int) { return s->InsertEmptyStitch(); }},
    {32113, 5, [](CNrvStyle* s, int) { return s->InsertEmptyJump(); }},
};

// The sequin style box's custom entry.
constexpr int CUSTOM_SEQUIN_STYLE = 26;

}  // namespace

namespace {

// A function-local static, built on first use. It keeps a way to ask for the box, not the box
// itself, so the pointer is fetched anew at each choice.
std::function<QComboBox*()>& SequinComboSource()
{
    static std::function<QComboBox*()> source;
    return source;
}

}  // namespace

// Setting an empty function detaches the box; OnSequinStyleChosen then finds no combo and does
// nothing.
void g_SetSequinComboSource(std::function<QComboBox*()> source) { SequinComboSource() = std::move(source); }

// Starts tool 57 for a colour pick. If that tool is already active, the call changes nothing, and
// the running pick keeps its mode.
void CNrvEmbView::StartColorPick(int mode)
{
    if (m_nCurToolId == 57) return;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    SwitchToToolFor(57, &dp);
    // Set after the switch, because before it m_pCurTool is still the previous tool.
    if (m_pCurTool) m_pCurTool->m_nMode = mode;
}

// Fills a table from the selection, the design's defaults or the pending members, shows it in the
// dialog, and then takes one of three ways: start a colour pick with the table kept pending, store
// it as the defaults, or apply it to the selection.
void CNrvEmbView::OnSequinBeadSettings(int bead, int keepPending)
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    m_nSequinBeadIndex = 0;
    // A fresh start puts the defaults into the pending table and clears its flags, for the kind in
    // hand only. With keepPending both survive from the earlier round, so the work before a colour
    // pick is not lost.
    if (!keepPending) {
        for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
            if (bead) {
                m_beads[i] = style->m_DefBeadInfo[i];
                m_beadFlags[i].SetAll(0);
            } else {
                m_sequins[i] = style->m_DefSequinInfo[i];
                m_sequinFlags[i].SetAll(0);
            }
        }
    }
    // Asked once, before the dialog; the same answer decides where the values come from and where
    // they go afterwards.
    const int selection = style->HasStitchedSelection();
    CSequinInfo sequins[SEQUIN_DEVICE_COUNT];
    CSequinInfoData sequinFlags[SEQUIN_DEVICE_COUNT];
    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    CBeadInfoData beadFlags[SEQUIN_DEVICE_COUNT];
    if (selection) {
        if (bead) style->GatherSelectionBeads(beads, beadFlags);
        else style->UpdateSequinSettings(sequins, sequinFlags);
    } else {
        for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
            sequins[i] = style->m_DefSequinInfo[i];
            beads[i] = style->m_DefBeadInfo[i];
        }
    }
    // The pending values replace whatever was gathered above, but the flags shown remain those of
    // the selection. The pending flags are joined later by AddSequinFlags or AddBeadFlags.
    if (keepPending) {
        for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
            sequins[i] = m_sequins[i];
            beads[i] = m_beads[i];
        }
    }
    QVariantMap v{{S("m_nResult"), 0}, {S("m_nCurrent"), 0}};
    const char* tableName = bead ? "m_BeadTable" : "m_SequinTable";
    const char* flagName = bead ? "m_BeadFlags" : "m_SequinFlags";
    v[S(tableName)] = bead ? BeadList(beads) : SequinList(sequins);
    v[S(flagName)] = bead ? BeadFlagList(beadFlags) : SequinFlagList(sequinFlags);
    if (g_DialogSeam().DoModal(bead ? "CBeadInfoDlg" : "CSequinInfoDlg", v, this) != IDOK) return;

    const QVariantList table = v.value(S(tableName)).toList();
    const QVariantList flags = v.value(S(flagName)).toList();
    const int result = v.value(S("m_nResult")).toInt();
    // Results are accepted per dialog: 3 for beads, 1 or 2 for sequins. Anything else becomes 0, a
    // plain OK, so a 3 from the sequin dialog would not start a pick.
    const int pick = bead ? (result == 3 ? 3 : 0) : (result == 1 || result == 2 ? result : 0);
    if (pick) {
        // The design stays as it is; the pick tool completes the pending table.
        if (bead) {
            BeadTable(table, m_beads);
            AddBeadFlags(flags, m_beadFlags);
        } else {
            SequinTable(table, m_sequins);
            AddSequinFlags(flags, m_sequinFlags);
        }
        // Keeps the entry that was current in the dialog, since the dialog is closed while the
        // colour is picked.
        m_nSequinBeadIndex = v.value(S("m_nCurrent")).toInt();
        StartColorPick(pick);
        return;
    }
    // Without a selection the dialog edits the design's defaults. The flags are not used and
    // nothing is repainted, as no object changes.
    if (!selection) {
        if (bead) BeadTable(table, style->m_DefBeadInfo);
        else SequinTable(table, style->m_DefSequinInfo);
        return;
    }
    if (bead) {
        // The values pass through the pending members, so that flags set before a colour pick are
        // applied together with those the dialog returns.
        BeadTable(table, m_beads);
        AddBeadFlags(flags, m_beadFlags);
        style->ApplyBeadSettingsToSelection(m_beads, m_beadFlags);
    } else {
        SequinTable(table, m_sequins);
        AddSequinFlags(flags, m_sequinFlags);
        style->ApplySequinSettingsToSelection(m_sequins, m_sequinFlags);
    }
    InvalidateAll();
}

// Builds a sequin run from the default one and gives it to the first taker: the selected sequin
// runs, then the stitch tool, and otherwise the design's defaults.
void CNrvEmbView::OnSequinStyleChosen()
{
    CNrvStyle* style = GetStyle();
    QComboBox* combo = SequinComboSource() ? SequinComboSource()() : nullptr;
    if (!style || !combo) return;
    const int s = combo->currentIndex();
    // No entry chosen: no kind to set.
    if (s < 0) return;
    // A copy, so a choice meant for the selection or the tool leaves the defaults unchanged.
    CStitchSequinRun run = style->m_DefOutlineType.m_SequinRun;
    if (s == CUSTOM_SEQUIN_STYLE) {
        // Both step arrays travel as one list, the types first and the counts after them; mid()
        // below splits it at SEQUIN_CUSTOM_STEPS again.
        QVariantList table = Codes(run.m_nCustomType, SEQUIN_CUSTOM_STEPS);
        table += Codes(run.m_nCustomCount, SEQUIN_CUSTOM_STEPS);
        QVariantMap v{{S("m_nCustomTable"), table}};
        // Cancelling does not end the command: the custom kind is still set, with the steps copied
        // from the defaults.
        if (g_DialogSeam().DoModal("CCoustomSequinDlg", v, this) == IDOK) {
            const QVariantList back = v.value(S("m_nCustomTable")).toList();
            TakeCodes(back, run.m_nCustomType, SEQUIN_CUSTOM_STEPS);
            TakeCodes(back.mid(SEQUIN_CUSTOM_STEPS), run.m_nCustomCount, SEQUIN_CUSTOM_STEPS);
        }
    }
    // The box entries map to consecutive codes from 30: entry 0 gives 30 and the custom entry 26
    // gives 56. The order of the box is therefore part of the data.
    run.m_nSequinType = (BYTE)(s + 30);
    RECT rc{0, 0, 0, 0};
    if (style->HasSelectedSequinRun()) {
        style->SetSelectedSequinRun(rc, run);
    } else if (m_nCurToolId == 3) {
        // The tool is given the kind alone and returns the area it changed. If the cast fails, rc
        // stays empty and the method ends at the check below.
        if (auto* stitch = dynamic_cast<CNrvTStitch*>(m_pCurTool)) rc = stitch->ApplySequinKind(run.m_nSequinType);
    } else {
        style->m_DefOutlineType.m_SequinRun = run;
        return;
    }
    // An empty area means that nothing visible changed, so the status and the repaint are skipped.
    if (CRect(rc).IsRectEmpty()) return;
    UpdateDesignStatus();
    RepaintDesignRect(rc);
}

void CNrvEmbView::RegisterSequinCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update) {
        // The style is checked here once for all the commands, which is why the handlers below use
        // GetStyle() without a test of their own. Handlers registered around this wrapper would
        // need one.
        reg->SetHandler(CCommandRegistry::View, id, [this, fn] {
            if (GetStyle()) fn();
        }, std::move(update));
    };
    // Turns a query on the style into an update handler. The query is not run without a design, so
    // it may use its argument freely.
    auto enabledBy = [this](std::function<int(CNrvStyle*)> query) {
        return [this, query](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            ui.Enable(style && query(style));
        };
    };
    auto hasStitches = enabledBy([](CNrvStyle* s) { return s->HasStitches(); });
    auto editable = enabledBy([](CNrvStyle* s) { return s->HasEditableStitchedSelection(); });

    // Function codes at the stitch cursor.
    for (const FUNCTION_ROW& r : kFunctionRows) {
        const FUNCTION_ROW row = r;
        on(row.command, [this, row] {
            CNrvStyle* style = GetStyle();
            int extra = 0;
            if (row.code == 8) {
                QVariantList colours;
                for (int i = 0; i < 256; ++i) colours.append((uint)style->GetPaletteColor(i));
                // The index starts at -1 for no colour, so OK without a choice fails the range
                // check below and inserts nothing. Valid indices are 0 to 255, the size of the
                // table handed in.
                QVariantMap c{{S("m_ColorTable"), colours}, {S("m_nColorIndex"), -1}};
                if (g_DialogSeam().DoModal("CChangeColorDlg", c, this) != IDOK) return;
                extra = c.value(S("m_nColorIndex")).toInt();
                if (extra < 0 || extra > 255) return;
            }
            if (!row.insert(style, extra)) return;
            UpdateDesignStatus();
            RECT rc{0, 0, 0, 0};
            // Read after the insert, so that the repaint covers the cursor's owner as it is now.
            style->GetCursorOwnerRect(rc);
            RepaintDesignRect(rc);
        }, hasStitches);
    }

    // Start and end points.
    on(32114, [this] {
        CNrvStyle* s = GetStyle();
        // The style keeps the two lengths as whole hundredths of the dialog's unit: a stored 250
        // is shown as 2.5 and multiplied by 100 again on the way back.
        QVariantMap v{{S("m_nPosMode"), s->m_bStartEndDiffer},
                      {S("m_nStartType"), s->m_nStartMode},
                      {S("m_nEndType"), s->m_nEndMode},
                      {S("m_nStartOffsetX"), (int)s->m_ptStartOffset.x},
                      {S("m_nStartOffsetY"), (int)s->m_ptStartOffset.y},
                      {S("m_nEndOffsetX"), (int)s->m_ptEndOffset.x},
                      {S("m_nEndOffsetY"), (int)s->m_ptEndOffset.y},
                      {S("m_nLinkType"), s->m_nStartLinkType},
                      {S("m_dJumpLength"), s->m_nStartJumpLength / 100.0},
                      {S("m_dRunLength"), s->m_nStartRunLength / 100.0}};
        if (g_DialogSeam().DoModal("CSetEmbStartEndPointDlg", v, this) != IDOK) return;
        s->m_bStartEndDiffer = v.value(S("m_nPosMode")).toInt();
        s->m_nStartMode = v.value(S("m_nStartType")).toInt();
        s->m_nEndMode = v.value(S("m_nEndType")).toInt();
        s->m_ptStartOffset = CPoint(v.value(S("m_nStartOffsetX")).toInt(), v.value(S("m_nStartOffsetY")).toInt());
        s->m_ptEndOffset = CPoint(v.value(S("m_nEndOffsetX")).toInt(), v.value(S("m_nEndOffsetY")).toInt());
        s->m_nStartLinkType = v.value(S("m_nLinkType")).toInt();
        s->m_nStartJumpLength = (int)g_FloatToInt(v.value(S("m_dJumpLength")).toDouble() * 100.0);
        s->m_nStartRunLength = (int)g_FloatToInt(v.value(S("m_dRunLength")).toDouble() * 100.0);
        // Marked before the branch on the start mode, so the new settings count as a change even
        // when the command goes on to the point tool.
        MarkModified(s);
        // Start mode 4 hands over to tool 37 and leaves the points and links as they are for now.
        // If that tool is already active, there is nothing to switch.
        if (s->m_nStartMode == 4) {
            if (m_nCurToolId == 37) return;
            CClientDC dc(this);
            DRAW_PARA dp;
            PrepareDrawPara(&dp, &dc, 1, 0);
            SwitchToToolFor(37, &dp);
            return;
        }
        // The points are brought up to date from the new settings before the links are, in the
        // same order as in the next command, which sets the start point first.
        s->UpdateStartEndPoints();
        RECT rc{0, 0, 0, 0};
        s->UpdateLinksAtCursor(rc);
        UpdateDesignStatus();
        RepaintDesignRect(rc);
    }, [this](CCmdUI& ui) { ui.SetCheck(m_nCurToolId == 37); });
    on(32841, [this] {
        CNrvStyle* s = GetStyle();
        RECT b{0, 0, 0, 0};
        s->GetEmbroideryBounds(b);
        // A design without extent starts at the origin, any other at the middle of its bounds. The
        // sum is made in long long because two large coordinates could overflow an int; left 100
        // and right 301 give 200.
        if (CRect(b).IsRectEmpty())
            s->m_ptStart = CPoint(DESIGN_ORIGIN, DESIGN_ORIGIN);
        else
            s->m_ptStart = CPoint((int)(((long long)b.left + b.right) / 2), (int)(((long long)b.top + b.bottom) / 2));
        s->m_bStartEndActive = 1;
        RECT rc{0, 0, 0, 0};
        s->UpdateLinksAtCursor(rc);
        MarkModified(s);
        UpdateDesignStatus();
        RepaintDesignRect(rc);
    }, nullptr);
    on(32115, [this] {
        CNrvStyle* s = GetStyle();
        // Only the active flag is cleared; the modes, offsets and points keep their values. The
        // update handler tests the same flag, so the command is then disabled.
        s->m_bStartEndActive = 0;
        RECT rc{0, 0, 0, 0};
        s->UpdateLinksAtCursor(rc);
        MarkModified(s);
        UpdateDesignStatus();
        RepaintDesignRect(rc);
    }, enabledBy([](CNrvStyle* s) { return s->m_bStartEndActive; }));

    // The hoop.
    on(33624, [this] {
        CNrvStyle* s = GetStyle();
        s->m_bShowHoop = s->m_bShowHoop ? 0 : 1;
        InvalidateAll();
    }, [this](CCmdUI& ui) {
        CNrvStyle* s = GetStyle();
        ui.SetCheck(s && s->m_bShowHoop);
    });
    on(33623, [this] {
        CNrvStyle* s = GetStyle();
        const COLORREF c = s->m_clrHoop;
        // The colour is taken apart by channel because a COLORREF holds red in its lowest byte
        // while a QColor's packed value holds blue there. Passing the number across would swap the
        // two.
        QVariantMap v{{S("currentColor"), QColor(GetRValue(c), GetGValue(c), GetBValue(c))}};
        if (g_DialogSeam().DoModal("QColorDialog", v, this) != IDOK) return;
        const QColor chosen = v.value(S("currentColor")).value<QColor>();
        // A field that holds no colour reads back as an invalid QColor; the hoop then keeps its
        // colour and its visibility.
        if (!chosen.isValid()) return;
        s->m_clrHoop = RGB(chosen.red(), chosen.green(), chosen.blue());
        s->m_bShowHoop = 1;
        InvalidateAll();
    }, nullptr);
    on(33622, [this] {
        CNrvStyle* s = GetStyle();
        QVariantMap v{{S("m_nHoopWidth"), s->m_nHoopWidth},
                      {S("m_nHoopHeight"), s->m_nHoopHeight},
                      {S("m_nHoopKind"), s->m_nHoopKind}};
        if (g_DialogSeam().DoModal("CHoopSetDlg", v, this) != IDOK) return;
        s->m_nHoopWidth = v.value(S("m_nHoopWidth")).toInt();
        s->m_nHoopHeight = v.value(S("m_nHoopHeight")).toInt();
        s->m_nHoopKind = v.value(S("m_nHoopKind")).toInt();
        // The rectangle follows from the fields just set, so it has to be renewed before the
        // repaint.
        s->UpdateHoopRect();
        s->m_bShowHoop = 1;
        InvalidateAll();
    }, nullptr);

    // Sequin and bead conversions.
    auto converted = [this](const RECT& rc) {
        if (CRect(rc).IsRectEmpty()) return;
        UpdateDesignStatus();
        // The selection's extent is joined to the changed area, so that its marks are redrawn even
        // where they reach beyond the converted objects.
        CRect r(rc), extent(SelectionExtent());
        r.UnionRect(r, extent);
        RepaintDesignRect(r);
        UpdatePropertyPages();
    };
    on(33049, [this, converted] {
        QVariantMap v{{S("m_nCurrentCode"), 30}, {S("m_nTargetCode"), 30}, {S("m_bSwap"), 0}};
        if (g_DialogSeam().DoModal("CObjectConverSequin", v, this) != IDOK) return;
        RECT rc{0, 0, 0, 0};
        GetStyle()->ConvertSelectionSequinCode(rc, v.value(S("m_nCurrentCode")).toInt(),
                                               v.value(S("m_nTargetCode")).toInt(), v.value(S("m_bSwap")).toInt());
        converted(rc);
    }, editable);
    // beads 0 registers 33050, from sequin codes to sequin codes, and beads 1 registers 33051,
    // from sequins to beads. It is captured by value because the loop variable is gone when a
    // command runs.
    for (int beads = 0; beads <= 1; ++beads) {
        on(beads ? 33051 : 33050, [this, converted, beads] {
            // Both arrays start at zero, and TakeCodes overwrites what the dialog returns, so a
            // short list leaves zeros at its end.
            int from[SEQUIN_DEVICE_COUNT] = {}, to[SEQUIN_DEVICE_COUNT] = {};
            QVariantMap v{{S("m_nMode"), beads},
                          {S("m_nCurrentCode"), Codes(from, SEQUIN_DEVICE_COUNT)},
                          {S("m_nTargetCode"), Codes(to, SEQUIN_DEVICE_COUNT)},
                          {S("m_bSwap"), 0}};
            if (g_DialogSeam().DoModal("CObjectMConverSequin", v, this) != IDOK) return;
            TakeCodes(v.value(S("m_nCurrentCode")).toList(), from, SEQUIN_DEVICE_COUNT);
            TakeCodes(v.value(S("m_nTargetCode")).toList(), to, SEQUIN_DEVICE_COUNT);
            // Made after the dialog has closed, so it covers the conversion and not the user's
            // time in the dialog.
            CToolWaitCursor wait;
            RECT rc{0, 0, 0, 0};
            // The swap option is read for sequin codes alone; the conversion to beads has no use
            // for it, although the dialog gets the field in both modes.
            if (beads) GetStyle()->ConvertSelectionSequinsToBeads(rc, from, to);
            else GetStyle()->ConvertSelectionSequinCodes(rc, from, to, v.value(S("m_bSwap")).toInt());
            converted(rc);
        }, editable);
    }

    // Sequin kinds and settings.
    on(33295, [this] { OnSequinStyleChosen(); }, nullptr);
    // The second argument 0 makes the menu commands start from a fresh pending table, not from one
    // left by an earlier colour pick.
    on(33296, [this] { OnSequinBeadSettings(0, 0); }, nullptr);
    on(33323, [this] { OnSequinBeadSettings(1, 0); }, nullptr);
    // The map goes in empty and nothing is read from it afterwards, so neither the style nor the
    // view changes here.
    on(33329, [this] {
        QVariantMap v;
        g_DialogSeam().DoModal("CSequinReplaceSetDlg", v, this);
    }, nullptr);
    on(33328, [this] {
        QVariantMap v;
        g_DialogSeam().DoModal("CBeadReplaceSetDlg", v, this);
    }, nullptr);
}

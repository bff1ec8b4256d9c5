// The selection commands: select all, deselect, the Tab steps, the object under the stitch
// cursor, and selecting or showing by colour, stitch kind and sequin or bead signal. None of
// them records an undo step.
#include <QVariant>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "records/draw_para.h"
#include "tools/tool_shape.h"
#include "view/nrvembview.h"

namespace {

// The dialog seam carries QVariant fields, so int lists cross it in this form. The order of the
// list is kept, and an empty list gives an empty QVariantList.
QVariantList ToVariantList(const CList<int, int>& list)
{
    QVariantList out;
    for (POSITION p = list.GetHeadPosition(); p;) out.append(list.GetNext(p));
    return out;
}

// Appends to out without clearing it, so callers hand in a fresh list. A missing field or a value
// that is not a list reads as an empty list and adds nothing.
void FromVariantList(const QVariant& value, CList<int, int>& out)
{
    for (const QVariant& v : value.toList()) out.AddTail(v.toInt());
}

// The position in the list is the colour index, so the dialog can look up a used colour such as 12
// at palette[12].
QVariantList PaletteOf(CNrvStyle* style)
{
    QVariantList palette;
    for (int i = 0; i < 256; ++i) palette.append((uint)style->GetPaletteColor(i));
    return palette;
}

}  // namespace

// The handlers hold the view and fetch the style again at each run, so they cope with a design
// that is absent at that moment. Without a command registry no command is set up.
void CNrvEmbView::RegisterSelectCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update = nullptr) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };

    on(32982, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        // Under another tool the selection tool is brought in before the objects are selected.
        // This branch ends with SetObjectListDesign in place of the bar and page refreshes below.
        if (m_nCurToolId != 0) {
            SelectSelectionTool();
            style->SelectAll();
            SetSizeBarValid(0);
            InvalidateAll();
            SetObjectListDesign();
            return;
        }
        style->SelectAll();
        SetSizeBarValid(0);
        InvalidateAll();
        UpdatePropertyBar(-1);
        RefreshObjectListBar(0);
        UpdatePropertyPages();
    });
    OnEditCommand(32983, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        style->DeselectAll();
        // The selection rectangle is a field of its own beside the objects' selected state, so it
        // is emptied as well and no old extent stays behind.
        style->m_rcSelect.SetRectEmpty();
        InvalidateAll();
        UpdatePropertyBar(-1);
        RefreshObjectListBar(0);
        UpdatePropertyPages();
        SetObjectListDesign();
    });

    // The Tab steps: the model's stepping under the selection tool, the reshape tool's own
    // stepping under it (next and previous only).
    struct TAB_ROW {
        UINT id;
        // A result of 0 means that no step was made; the handler then leaves without refreshing or
        // repainting.
        int (CNrvStyle::*model)();
        // Null for the two extending steps, which therefore do nothing under the reshape tool. The
        // handler also reads it to decide about scrolling.
        int (CNrvTShape::*shape)(DRAW_PARA*, RECT&);
    };
    static const TAB_ROW kTabRows[] = {
        {33387, &CNrvStyle::SelectNext, &CNrvTShape::EditNextObject},
        {33385, &CNrvStyle::SelectPrevious, &CNrvTShape::EditPrevObject},
        {33388, &CNrvStyle::ExtendSelectionToNext, nullptr},
        {33386, &CNrvStyle::ExtendSelectionToPrevious, nullptr},
    };
    for (const TAB_ROW& row : kTabRows) {
        on(row.id, [this, row] {
            setFocus();
            CNrvStyle* style = GetStyle();
            if (!style) return;
            // Next and previous bring the new selection into sight; the extending steps leave the
            // view where it is.
            const bool scroll = row.shape != nullptr;
            if (m_nCurToolId == 0) {
                // Taken before the step, because the old selection's marks have to be repainted
                // too. If it spans x 0 to 100 and the new one 300 to 400, the union repaints 0 to
                // 400.
                CRect rc(SelectionExtent());
                if (!(style->*row.model)()) return;
                UpdatePropertyBar(-1);
                RefreshObjectListBar(1);
                if (scroll) ScrollToSelection();
                rc.UnionRect(rc, CRect(SelectionExtent()));
                RepaintDesignRect(rc);
                UpdatePropertyPages();
            } else if (m_nCurToolId == 2 && row.shape) {
                // The tool id alone does not prove the class, so a current tool that is null or of
                // another type ends the step here.
                auto* shape = dynamic_cast<CNrvTShape*>(m_pCurTool);
                if (!shape) return;
                CRect before(SelectionExtent());
                CClientDC dc(this);
                DRAW_PARA dp;
                PrepareDrawPara(&dp, &dc, 1, 0);
                RECT rc{0, 0, 0, 0};
                // The reshape tool reports its area through rc, which is joined to the extent from
                // before the step so that both places are redrawn.
                if (!(shape->*row.shape)(&dp, rc)) return;
                UpdatePropertyBar(-1);
                RefreshObjectListBar(1);
                ScrollToSelection();
                before.UnionRect(before, CRect(rc));
                RepaintDesignRect(before);
            }
        });
    }

    on(33389, [this] {
        setFocus();
        CNrvStyle* style = GetStyle();
        // With the cursor at the end, for example at 500 of 500 stitches, the command selects
        // nothing and leaves the present selection alone.
        if (!style || !style->HasStitches() || style->GetCursorStitchNumber() == style->GetStitchCount()) return;
        STITCH_CURSOR cursor;
        style->GetStitchCursor(cursor);
        // Both fields are checked before the casts below, which trust bOwnerIsLink to tell the
        // owner's real type.
        if (!cursor.bValid || !cursor.pOwner) return;
        // A link stitch belongs to the object the link leads to.
        CNrvPrimitive* owner = cursor.bOwnerIsLink ? static_cast<CNrvLink*>(cursor.pOwner)->GetNextObject()
                                                   : static_cast<CNrvPrimitive*>(cursor.pOwner);
        if (!owner) return;
        CRect rc;
        if (m_nCurToolId != 0) {
            style->DeselectAll();
            owner->SetSelected(1);
            // The object was marked directly and not through a selection call of the model, so the
            // rectangle is brought up to date before the extent is read.
            style->UpdateSelectionRect();
            rc = SelectionExtent();
            SelectSelectionTool();
        } else {
            // Under the selection tool the old extent is kept and joined to the new one, so that
            // the marks of the objects just deselected are redrawn as well.
            rc = SelectionExtent();
            style->DeselectAll();
            owner->SetSelected(1);
            style->UpdateSelectionRect();
            rc.UnionRect(rc, CRect(SelectionExtent()));
        }
        UpdatePropertyBar(-1);
        SetObjectListDesign();
        UpdatePropertyPages();
        RepaintDesignRect(rc);
    });

    // Without a design the list stays empty, so the same test disables the command for a missing
    // design and for one without colours.
    auto hasColours = [this](CCmdUI& ui) {
        CNrvStyle* style = GetStyle();
        CList<int, int> used;
        if (style) style->GetUsedColoursInListOrder(used);
        ui.Enable(!used.IsEmpty());
    };
    // The colour dialog over the used colours; false unless the user chose at least one. Viewing
    // by colour opens it for a design without colours too, with an empty list.
    auto chooseColours = [this](CNrvStyle* style, CList<int, int>& chosen, bool evenEmpty) {
        CList<int, int> used;
        style->GetUsedColoursInListOrder(used);
        if (used.IsEmpty() && !evenEmpty) return false;
        QVariantMap v;
        v[QStringLiteral("m_palette")] = PaletteOf(style);
        v[QStringLiteral("m_listColors")] = ToVariantList(used);
        v[QStringLiteral("m_listSelected")] = QVariantList();  // the seam reads back only the fields handed in
        if (g_DialogSeam().DoModal("CSelectByColorDlg", v, this) != IDOK) return false;
        // DoModal writes the user's choice back into v. OK with nothing chosen counts as a cancel,
        // since the result is false for an empty list.
        FromVariantList(v.value(QStringLiteral("m_listSelected")), chosen);
        return !chosen.IsEmpty();
    };
    // The closing steps of the select-by commands.
    auto selectedBy = [this] {
        // Runs after the model has made the selection, so the extent repainted here is that of the
        // objects just selected.
        SelectSelectionTool();
        RepaintDesignRect(SelectionExtent());
        RefreshObjectListBar(0);
    };
    on(33082, [this, chooseColours, selectedBy] {
        CNrvStyle* style = GetStyle();
        CList<int, int> chosen;
        if (!style || !chooseColours(style, chosen, false)) return;
        style->SelectByColors(chosen);
        selectedBy();
    }, hasColours);
    // This changes which objects are shown, not which are selected, so it keeps the current tool
    // and skips selectedBy. The area to repaint comes back from the model in rc.
    on(33084, [this, chooseColours] {
        CNrvStyle* style = GetStyle();
        CList<int, int> chosen;
        if (!style || !chooseColours(style, chosen, true)) return;
        RECT rc{0, 0, 0, 0};
        style->ShowObjectsByColor(rc, chosen);
        RepaintDesignRect(rc);
        RefreshObjectListBar(0);
    }, [this](CCmdUI& ui) { ui.Enable(GetStyle() != nullptr); });
    on(33083, [this, selectedBy] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        CList<int, int> kinds;
        style->GetUsedStitchKinds(kinds);
        QVariantMap v;
        v[QStringLiteral("m_listTypes")] = ToVariantList(kinds);
        v[QStringLiteral("m_listSelected")] = QVariantList();
        if (g_DialogSeam().DoModal("CSelectByStitchTypeDlg", v, this) != IDOK) return;
        CList<int, int> chosen;
        FromVariantList(v.value(QStringLiteral("m_listSelected")), chosen);
        // OK without a chosen kind leaves the existing selection and the current tool as they are.
        if (chosen.IsEmpty()) return;
        style->SelectByStitchKind(chosen);
        selectedBy();
    }, [this](CCmdUI& ui) {
        CNrvStyle* style = GetStyle();
        CList<int, int> kinds;
        if (style) style->GetUsedStitchKinds(kinds);
        ui.Enable(!kinds.IsEmpty());
    });
    // One body serves both commands: 33091 gives bead 0 and works on sequin signals, 33092 gives
    // bead 1 and works on bead signals. The flag also goes to the dialog as its mode.
    for (UINT id : {33091u, 33092u}) {
        const int bead = id == 33092 ? 1 : 0;
        on(id, [this, bead, selectedBy] {
            CNrvStyle* style = GetStyle();
            if (!style) return;
            CList<int, int> codes;
            if (bead) style->GetUsedBeadSignals(codes);
            else style->GetUsedSequinSignals(codes);
            QVariantMap v;
            v[QStringLiteral("m_listCodes")] = ToVariantList(codes);
            v[QStringLiteral("m_nMode")] = bead;
            v[QStringLiteral("m_listSelected")] = QVariantList();  // read back only when handed in
            if (g_DialogSeam().DoModal("CSelectBySequinDlg", v, this) != IDOK) return;
            CList<int, int> chosen;
            FromVariantList(v.value(QStringLiteral("m_listSelected")), chosen);
            if (bead) style->SelectByBeadSignal(chosen);
            else style->SelectBySequinSignal(chosen);
            selectedBy();
        }, [this](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            // Stitches are enough to enable the command; the signals are not looked up until it
            // runs, so the dialog can open with an empty code list.
            ui.Enable(style && style->HasStitches());
        });
    }
}

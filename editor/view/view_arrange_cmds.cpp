// The commands that place and reshape the selection as a whole: align, same size, equal
// spacing, the mirror tool and the measure tool, the mirror combination, rotate, move and
// resize, and the shape booleans of two vector shapes. The design model does the geometry
// and records one undo step per command.
#include <QApplication>
#include <QVariant>

#include <cmath>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"
#include "tools/mirror_tool.h"
#include "view/nrvembview.h"
#include "view/view_prompts.h"

namespace {

// Scope guard for the busy cursor. Qt stacks override cursors, so each set needs exactly one
// restore; the destructor supplies it on every way out of a handler, early returns included.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// asin(1) is half of pi, so doubling it gives pi to double precision.
const double kPi = 2.0 * std::asin(1.0);

// What align, same size and equal spacing need selected.
enum { NEED_TWO_TOP, NEED_TWO_OBJECTS, NEED_THREE_TOP };

// One menu command: the model call that does it, and the selection it needs before the menu item
// is enabled. The returned rectangle is what the handler repaints.
struct ARRANGE_ROW {
    UINT command;
    // A plain function pointer, so the lambdas in the table can't capture anything. Those that
    // need a RECT argument pass a local one; the result is returned by value and outlives it.
    RECT (*operation)(CNrvStyle&);
    int need;
};

const ARRANGE_ROW kArrangeRows[] = {
    {33038, [](CNrvStyle& s) { RECT r; return s.AlignLeft(r); }, NEED_TWO_TOP},
    {33039, [](CNrvStyle& s) { RECT r; return s.AlignRight(r); }, NEED_TWO_TOP},
    {33040, [](CNrvStyle& s) { RECT r; return s.AlignTop(r); }, NEED_TWO_TOP},
    {33041, [](CNrvStyle& s) { RECT r; return s.AlignBottom(r); }, NEED_TWO_TOP},
    {33042, [](CNrvStyle& s) { RECT r; return s.AlignHorizontalCentre(r); }, NEED_TWO_TOP},
    {33043, [](CNrvStyle& s) { RECT r; return s.AlignVerticalCentre(r); }, NEED_TWO_TOP},
    {33044, [](CNrvStyle& s) { RECT r; return s.AlignCentre(r); }, NEED_TWO_TOP},
    {33045, [](CNrvStyle& s) { return s.SameWidth(); }, NEED_TWO_OBJECTS},
    {33046, [](CNrvStyle& s) { return s.SameHeight(); }, NEED_TWO_OBJECTS},
    {33047, [](CNrvStyle& s) { return s.SameWidthAndHeight(); }, NEED_TWO_OBJECTS},
    {33433, [](CNrvStyle& s) { RECT r; return s.SpaceEquallyHorizontal(r); }, NEED_THREE_TOP},
    {33434, [](CNrvStyle& s) { RECT r; return s.SpaceEquallyVertical(r); }, NEED_THREE_TOP},
};

// These operations take no argument and already return a RECT, so member pointers serve without
// wrapper lambdas.
const struct {
    UINT command;
    RECT (CNrvStyle::*operation)();
} kBooleanRows[] = {
    {33310, &CNrvStyle::ShapeWeldCommand},     {33311, &CNrvStyle::ShapeIntersectCommand},
    {33312, &CNrvStyle::ShapeExcludeCommand},  {33313, &CNrvStyle::ShapeFrontBackCommand},
    {33314, &CNrvStyle::ShapeBackFrontCommand}, {33315, &CNrvStyle::ShapeFlattenCommand},
    {33316, &CNrvStyle::ShapeDivideCommand},   {33317, &CNrvStyle::ShapeCombineCommand},
};

}  // namespace

// Without a command registry nothing is registered. The stored handlers hold this view's pointer
// and fetch the style afresh at each call, so a view without a style makes them return early.
void CNrvEmbView::RegisterArrangeCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // Captures by reference because it is called only while this function runs. The handlers
    // passed to it are stored, so they must capture their row data by value.
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update = nullptr) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };

    for (const ARRANGE_ROW& r : kArrangeRows) {
        const ARRANGE_ROW row = r;
        on(row.command, [this, row] {
            CNrvStyle* style = GetStyle();
            if (!style) return;
            const RECT rc = row.operation(*style);
            SetSizeBarValid(0);
            UpdateDesignStatus();
            RepaintDesignRect(rc);
        }, [this, row](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            // With no style the list stays empty, its count is 0 and the item is disabled.
            CObList objects;
            if (style) {
                if (row.need == NEED_TWO_OBJECTS) style->GetSelectedObjects(objects);
                else style->GetSelectedTopObjects(objects);
            }
            // Two selected top objects enable align (2 >= 2) but not equal spacing (2 >= 3).
            ui.Enable(objects.GetCount() >= (row.need == NEED_THREE_TOP ? 3 : 2));
        });
    }

    // The mirror tool keeps its kind while it is current.
    const struct {
        UINT command;
        int kind;
    } mirrorRows[] = {{33069, CNrvTMirror::KIND_FREE},
                      {33070, CNrvTMirror::KIND_HORIZONTAL},
                      {33071, CNrvTMirror::KIND_VERTICAL}};
    for (const auto& r : mirrorRows) {
        // mirrorRows is a local array that is gone when the command runs, so the handler captures
        // this copy and not the row.
        const int kind = r.kind;
        OnEditCommand(r.command, [this, kind] {
            if (m_nCurToolId == 48) return;
            SetToolCursor(1002);
            SwitchToCopyTool(48);
            // The kind is set after the switch, on the entry in the tool table; the check above
            // means this happens only when the tool is newly chosen.
            if (auto* mirror = dynamic_cast<CNrvTMirror*>(m_pTools[48])) mirror->SetMirrorType(kind);
            g_ShowToolPrompt(this);
        });
    }
    on(33006, [this] {
        if (m_nCurToolId == 36) return;
        SetToolCursor(1003);
        SwitchToCopyTool(36);
    }, [this](CCmdUI& ui) { ui.SetCheck(m_nCurToolId == 36); });

    OnEditCommand(33060, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        // The map carries values both ways: the starting values go in under these keys, and after
        // OK the edited ones are read back under the same keys. Any other result leaves the design
        // untouched.
        QVariantMap v;
        v[QStringLiteral("m_nMirrorKind")] = 0;
        v[QStringLiteral("m_bCopyMirror")] = 1;
        v[QStringLiteral("m_bReverseOrder")] = 0;
        v[QStringLiteral("m_bReverseAllowed")] = style->HasStitches() ? 1 : 0;
        if (g_DialogSeam().DoModal("CMirrorDlg", v, this) != IDOK) return;
        // Kind 0, the free axis, names no line: the model leaves the design as it is.
        RECT out{0, 0, 0, 0};
        style->ReflectSelection(out, v.value(QStringLiteral("m_nMirrorKind")).toInt(),
                                v.value(QStringLiteral("m_bCopyMirror")).toInt(),
                                v.value(QStringLiteral("m_bReverseOrder")).toInt());
        UpdateDesignStatus();
        CRect rc(out);
        // The rectangle from the model is joined with the selection's extent after the mirroring,
        // so both areas are repainted.
        rc.UnionRect(rc, CRect(SelectionExtent()));
        RepaintDesignRect(rc);
    });

    OnEditCommand(33074, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        // Taken before the rotation and joined with the extent afterwards, so the place the
        // selection leaves is repainted as well as the one it reaches.
        CRect rc(SelectionExtent());
        QVariantMap v;
        v[QStringLiteral("m_dAngle")] = 0.0;
        v[QStringLiteral("m_nDirection")] = 0;
        if (g_DialogSeam().DoModal("CRotateDlg", v, this) != IDOK) return;
        const double angle = v.value(QStringLiteral("m_dAngle")).toDouble();
        // An angle that rounds to 0 at two decimals does nothing.
        if (g_FloatToInt(angle * 100) == 0) return;
        // Created only after the dialog has closed, so the busy cursor doesn't show while the user
        // types.
        WaitCursor wait;
        // Direction 1 keeps the sign and any other value flips it: 90 degrees becomes pi/2 or
        // -pi/2.
        const double radians =
            v.value(QStringLiteral("m_nDirection")).toInt() == 1 ? kPi * angle / 180 : kPi * angle / -180;
        style->RotateSelection(1, radians);
        SetSizeBarValid(0);
        UpdateDesignStatus();
        rc.UnionRect(rc, CRect(SelectionExtent()));
        RepaintDesignRect(rc);
    });
    for (UINT id : {33072u, 33073u}) {
        // 33072 turns by +45 degrees and 33073 by -45, with no dialog.
        const bool ccw = id == 33072;
        OnEditCommand(id, [this, ccw] {
            CNrvStyle* style = GetStyle();
            if (!style) return;
            WaitCursor wait;
            CRect rc(SelectionExtent());
            if (!style->HasEditableSelection()) return;
            style->RotateSelection(ccw ? 2 : 3, ccw ? kPi * 45 / 180 : kPi * -45 / 180);
            SetSizeBarValid(0);
            UpdateDesignStatus();
            rc.UnionRect(rc, CRect(SelectionExtent()));
            RepaintDesignRect(rc);
        });
    }

    OnEditCommand(33076, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        CRect rc(SelectionExtent());
        QVariantMap v;
        // The remembered distances are whole hundredths: a stored 250 is offered as 2.5.
        v[QStringLiteral("m_dMoveX")] = g_nMoveDistX / 100.0;
        v[QStringLiteral("m_dMoveY")] = g_nMoveDistY / 100.0;
        if (g_DialogSeam().DoModal("CMoveDlg", v, this) != IDOK) return;
        const double x = v.value(QStringLiteral("m_dMoveX")).toDouble();
        const double y = v.value(QStringLiteral("m_dMoveY")).toDouble();
        // Stored for the next time the dialog opens. Only the stored value is limited to
        // hundredths; the move below uses the number as entered.
        g_nMoveDistX = g_FloatToInt(x * 100);
        g_nMoveDistY = g_FloatToInt(y * 100);
        // The distance is cut to whole design units, not rounded.
        style->MoveSelection((int)g_LengthToCoord(x), (int)g_LengthToCoord(y));
        rc.UnionRect(rc, CRect(SelectionExtent()));
        RepaintDesignRect(rc);
    });

    OnEditCommand(33077, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        CRect rc(SelectionExtent());
        // The size comes from the selection rectangle, while the extent above serves only for
        // repainting. These two values are also the baseline for the change computed after OK.
        const double width = g_CoordToLength(style->m_rcSelect.Width());
        const double height = g_CoordToLength(style->m_rcSelect.Height());
        QVariantMap v;
        v[QStringLiteral("m_dWidth")] = width;
        v[QStringLiteral("m_dHeight")] = height;
        v[QStringLiteral("m_dOrigWidth")] = width;
        v[QStringLiteral("m_dOrigHeight")] = height;
        v[QStringLiteral("m_dWidthPercent")] = 100.0;
        v[QStringLiteral("m_dHeightPercent")] = 100.0;
        if (g_DialogSeam().DoModal("CSizeDlg", v, this) != IDOK) return;
        const double w = v.value(QStringLiteral("m_dWidth")).toDouble();
        const double h = v.value(QStringLiteral("m_dHeight")).toDouble();
        if (g_bEqualOfFloat(w, width) && g_bEqualOfFloat(h, height)) return;
        // The model takes the change in size, not the new size: going from 20 to 25 wide at the
        // same height passes the converted 5 and 0.
        style->ResizeSelection(g_LengthToCoord(w - width), g_LengthToCoord(h - height));
        rc.UnionRect(rc, CRect(SelectionExtent()));
        RepaintDesignRect(rc);
    });

    for (const auto& r : kBooleanRows) {
        const auto operation = r.operation;
        on(r.command, [this, operation] {
            CNrvStyle* style = GetStyle();
            if (!style) return;
            CRect rc((style->*operation)());
            RECT tool;
            // Adds the current tool's selection rectangle, read after the operation, to the area
            // the operation reported.
            rc.UnionRect(rc, CRect(GetToolSelectRect(tool)));
            SetObjectListDesign();
            RepaintDesignRect(rc);
        }, [this](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            // The need for two vector shapes is tested here; the command handler itself checks
            // only that there is a style.
            ui.Enable(style && style->HasTwoVectorsSelected());
        });
    }
    // A global switch, so it needs neither view nor style. Any nonzero value turns to 0, and 0
    // turns to 1.
    on(33318, [] { g_bShapeSaveOrg = g_bShapeSaveOrg ? 0 : 1; },
       [](CCmdUI& ui) { ui.SetCheck(g_bShapeSaveOrg == 1); });
}

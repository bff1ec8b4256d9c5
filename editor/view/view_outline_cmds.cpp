// Commands that make new stitches from the outlines of the selection: wrapping, knock-down,
// filled holes, offsets, return and repeat stitches and links at the nearest points.
#include <QVariantList>
#include <QVariantMap>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "tools/point_input.h"
#include "tools/tool_vector.h"
#include "view/nrvembview.h"

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// Settings keep lengths as whole hundredths of a millimetre while the dialogs work in millimetres,
// so 250 goes out as 2.5 and Hundredths brings it back as 250.
double Mm(int hundredths) { return hundredths / 100.0; }
// A bare cast of the product would truncate: 1.15 * 100.0 lands just under 115 in binary floating
// point and would become 114. The conversion therefore goes through g_FloatToInt.
int Hundredths(const QVariant& v) { return (int)g_FloatToInt(v.toDouble() * 100.0); }

QVariantList Ints(const int* a, int n)
{
    QVariantList out;
    for (int i = 0; i < n; ++i) out << a[i];
    return out;
}

// The offset settings under the offset dialog's names, lengths in 0.01 mm. The corner and the
// angle are not the dialog's: they stay as they are.
QVariantMap OffsetValues(const COffsetPara& p)
{
    // The keys are matched as text, odd spellings included, so a key changed here must change in
    // TakeOffsetValues too. A key that doesn't match raises no error; it reads back as 0.
    return QVariantMap{{S("m_bClose"), p.m_bClose},
                       {S("m_nSum"), p.m_nSum},
                       {S("m_nSize"), p.m_nSize},
                       {S("m_bOffet"), Ints(p.m_bOffet, 8)},
                       {S("m_nOffet"), Ints(p.m_nOffet, 8)},
                       {S("m_nOffsetType"), p.m_nOffsetType},
                       {S("m_nType"), p.m_nType},
                       {S("m_bSprial"), p.m_bSprial},
                       {S("m_bRepalceOrg"), p.m_bRepalceOrg},
                       {S("m_nStitchDir"), p.m_nStitchDir},
                       {S("m_nOpenTailType"), p.m_nOpenTailType},
                       {S("m_nOPenLink"), p.m_nOPenLink}};
}

// Reverse of OffsetValues, called only after the dialog is accepted. A missing scalar key sets its
// field to 0 instead of keeping the old value, so the map has to come back complete.
void TakeOffsetValues(const QVariantMap& v, COffsetPara& p)
{
    p.m_bClose = v.value(S("m_bClose")).toInt();
    p.m_nSum = v.value(S("m_nSum")).toInt();
    p.m_nSize = v.value(S("m_nSize")).toInt();
    const QVariantList on = v.value(S("m_bOffet")).toList(), d = v.value(S("m_nOffet")).toList();
    // Both the array size and the list length bound the loop: a list of 5 sets entries 0 to 4 and
    // leaves 5 to 7 as they were, and entries past the eighth are ignored.
    for (int i = 0; i < 8 && i < on.size(); ++i) p.m_bOffet[i] = on[i].toInt();
    for (int i = 0; i < 8 && i < d.size(); ++i) p.m_nOffet[i] = d[i].toInt();
    p.m_nOffsetType = v.value(S("m_nOffsetType")).toInt();
    p.m_nType = v.value(S("m_nType")).toInt();
    p.m_bSprial = v.value(S("m_bSprial")).toInt();
    p.m_bRepalceOrg = v.value(S("m_bRepalceOrg")).toInt();
    p.m_nStitchDir = v.value(S("m_nStitchDir")).toInt();
    p.m_nOpenTailType = v.value(S("m_nOpenTailType")).toInt();
    p.m_nOPenLink = v.value(S("m_nOPenLink")).toInt();
}

}  // namespace

// The registered handlers capture this, so they may only run while the view exists. Without a
// registry nothing is registered.
void CNrvEmbView::RegisterOutlineCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // Wraps a command so that its body runs only when the view has a style; that is why the bodies
    // below use GetStyle() unchecked. The enabled test only sets the UI state and isn't asked
    // again when the command runs. Both functions are captured by copy because they outlive this
    // call.
    auto on = [&](UINT id, std::function<void()> fn, std::function<int(CNrvStyle*)> enabled) {
        reg->SetHandler(CCommandRegistry::View, id, [this, fn] {
            if (GetStyle()) fn();
        }, [this, enabled](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            ui.Enable(style && enabled(style));
        });
    };
    auto editable = [](CNrvStyle* s) { return s->HasEditableStitchedSelection(); };
    auto canOffset = [](CNrvStyle* s) { return s->CanOffsetSelection(); };
    auto embroidery = [](CNrvStyle* s) { return s->HasSelectedEmbroideryObject(); };

    on(33378, [this] {
        QVariantMap v{{S("m_nStitchType"), g_nWrapStitchType},
                      {S("m_dOffset"), Mm(g_nWrapOffset)},
                      {S("m_bSmoothCorner"), g_bWrapSmoothCorner},
                      {S("m_bKeepHole"), g_bWrapKeepHole}};
        // The dialog edits v in place. Any answer but IDOK returns before the globals are touched,
        // so cancelling keeps the earlier settings.
        if (g_DialogSeam().DoModal("CAutoWrappingStitchDlg", v, this) != IDOK) return;
        g_nWrapStitchType = v.value(S("m_nStitchType")).toInt();
        g_nWrapOffset = Hundredths(v.value(S("m_dOffset")));
        g_bWrapSmoothCorner = v.value(S("m_bSmoothCorner")).toInt();
        g_bWrapKeepHole = v.value(S("m_bKeepHole")).toInt();
        RECT rc{0, 0, 0, 0};
        // Only the rectangle is passed here, so the accepted values have to be in the globals
        // before this call.
        GetStyle()->AutoWrapSelection(rc);
        RepaintDesignRect(rc);
        UpdateDesignStatus();
    }, editable);

    on(33377, [this] {
        QVariantMap v{{S("m_dSpace"), Mm(g_nKnockDownSpace)},
                      {S("m_dLength"), Mm(g_nKnockDownLength)},
                      {S("m_dOffset"), Mm(g_nKnockDownOffset)},
                      {S("m_bGrid"), g_bKnockDownGrid},
                      {S("m_bSmoothCorner"), g_bKnockDownSmoothCorner},
                      {S("m_bKeepHole"), g_bKnockDownKeepHole}};
        if (g_DialogSeam().DoModal("CKnockDownStitchDlg", v, this) != IDOK) return;
        g_nKnockDownSpace = Hundredths(v.value(S("m_dSpace")));
        g_nKnockDownLength = Hundredths(v.value(S("m_dLength")));
        g_nKnockDownOffset = Hundredths(v.value(S("m_dOffset")));
        g_bKnockDownGrid = v.value(S("m_bGrid")).toInt();
        g_bKnockDownSmoothCorner = v.value(S("m_bSmoothCorner")).toInt();
        g_bKnockDownKeepHole = v.value(S("m_bKeepHole")).toInt();
        RECT rc{0, 0, 0, 0};
        // Space, length and grid go in as arguments; offset, smooth corner and keep hole are only
        // stored in their globals, which must be set first.
        GetStyle()->AddKnockDownStitches(rc, g_nKnockDownSpace, g_nKnockDownLength, g_bKnockDownGrid);
        RepaintDesignRect(rc);
        UpdateDesignStatus();
    }, editable);

    on(33381, [this] {
        QVariantMap v{{S("m_dOffset"), Mm(g_nFillComplexOffset)}};
        if (g_DialogSeam().DoModal("CFillComplexDlg", v, this) != IDOK) return;
        g_nFillComplexOffset = Hundredths(v.value(S("m_dOffset")));
        RECT rc{0, 0, 0, 0};
        // The rectangle is used only when FillHoles returns non-zero; otherwise nothing is
        // repainted.
        if (GetStyle()->FillHoles(g_nFillComplexOffset, rc)) RepaintDesignRect(rc);
    }, [](CNrvStyle* s) { return s->CanFillHoles(); });

    on(33375, [this] {
        // The dialog works on a copy, and g_OffsetPara changes only after IDOK.
        QVariantMap v = OffsetValues(g_OffsetPara);
        if (g_DialogSeam().DoModal("COffsetDlg", v, this) != IDOK) return;
        TakeOffsetValues(v, g_OffsetPara);
        RECT rc{0, 0, 0, 0};
        GetStyle()->OffsetSelectedObject(rc);
        RepaintDesignRect(rc);
        UpdateDesignStatus();
    }, canOffset);
    // What a simple offset should do is still open: the command has its state and nothing more.
    on(33376, [] {}, canOffset);

    // Both ids get the same handler; the id isn't captured, so the body can't tell which of them
    // was chosen.
    for (UINT id : {32858u, 32859u}) {
        on(id, [this] {
            CNrvStyle* style = GetStyle();
            // Checked again here because the enabled test guards the menu state, not the call
            // itself.
            if (!style->HasSelectedEmbroideryObject()) return;
            // MakeReturnStitch hands back no rectangle, so the area to repaint is the union of the
            // selection's extent before and after it.
            CRect before(SelectionExtent());
            style->MakeReturnStitch();
            CRect after(SelectionExtent());
            before.UnionRect(before, after);
            RepaintDesignRect(before);
            UpdateDesignStatus();
        }, embroidery);
    }

    on(33048, [this] {
        CToolWaitCursor wait;
        RECT rc{0, 0, 0, 0};
        GetStyle()->LinkNearestPoints(rc);
        // An empty rectangle is taken to mean that nothing was linked, and status and picture stay
        // as they are.
        if (CRect(rc).IsRectEmpty()) return;
        UpdateDesignStatus();
        CRect r(rc), extent(SelectionExtent());
        r.UnionRect(r, extent);
        RepaintDesignRect(r);
    }, [](CNrvStyle* s) { return s->HasTwoStitchedSelected(); });

    // The vector edit tool's commands on the curves it picked (menu 160).
    struct VECTOR_EDIT_ROW {
        UINT command;
        void (CNrvTGraphEdit::*run)();
        int (CNrvTGraphEdit::*enabled)();
    };
    static const VECTOR_EDIT_ROW kVectorEditRows[] = {
        {33569, &CNrvTGraphEdit::JoinCurves, &CNrvTGraphEdit::CanJoinCurves},
        {33570, &CNrvTGraphEdit::BreakCorners, &CNrvTGraphEdit::HasPickedCurves},
        {33571, &CNrvTGraphEdit::ReverseCurves, &CNrvTGraphEdit::HasPickedCurves},
        {33567, &CNrvTGraphEdit::MakeTwoSideInput, &CNrvTGraphEdit::HasTwoPickedCurves},
        {33568, &CNrvTGraphEdit::MakeComplexFill, &CNrvTGraphEdit::CanMakeComplexFill},
    };
    // These rows bypass the on helper because they depend on the current tool and not on a style.
    for (const VECTOR_EDIT_ROW& r : kVectorEditRows) {
        const VECTOR_EDIT_ROW row = r;
        // The tool is looked up at each call, since the user may have switched tools after
        // registration. If the id isn't 58 or the cast fails the result is null: the command then
        // does nothing and shows as disabled.
        auto tool = [this]() { return m_nCurToolId == 58 ? dynamic_cast<CNrvTGraphEdit*>(m_pCurTool) : nullptr; };
        reg->SetHandler(CCommandRegistry::View, row.command, [tool, row] {
            if (CNrvTGraphEdit* t = tool()) (t->*row.run)();
        }, [tool, row](CCmdUI& ui) {
            CNrvTGraphEdit* t = tool();
            ui.Enable(t && (t->*row.enabled)());
        });
    }
}

// The context menus that belong to tools: the reshape tool's node menu (138) and the selection
// tool's menu after a right-button drag (133). Each command runs only while its tool is
// current and hands the work to that tool, which records the undo step and draws.
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "records/draw_para.h"
#include "tools/tool_select.h"
#include "tools/tool_shape.h"
#include "view/nrvembview.h"

namespace {

struct RESHAPE_ROW {
    UINT command;
    void (CNrvTShape::*operation)(DRAW_PARA*);  // null: the item does nothing
    int (CNrvTShape::*enabled)();               // null: never enabled
    bool always;                                // enabled whenever the tool is current
};

const RESHAPE_ROW kReshapeRows[] = {
    {33410, &CNrvTShape::DeleteNodes, nullptr, true},
    {33411, nullptr, nullptr, false},
    {33412, nullptr, nullptr, false},
    // Cusp and smooth are one node-kind operation; only their enabled states differ.
    {33413, &CNrvTShape::ChangeNodeType, &CNrvTShape::CanMakeCusp, false},
    {33414, &CNrvTShape::ChangeNodeType, &CNrvTShape::CanMakeSmooth, false},
    {33415, &CNrvTShape::MakeSymmetric, &CNrvTShape::CanMakeSymmetric, false},
    {33416, &CNrvTShape::AutoClose, &CNrvTShape::CanAutoClose, false},
    {33417, &CNrvTShape::BreakApart, &CNrvTShape::CanBreakApart, false},
    {33418, &CNrvTShape::SwapStartEnd, &CNrvTShape::CanSwapStartEnd, false},
    {33409, &CNrvTShape::RoundCorners, &CNrvTShape::CanRoundCorner, false},
};

const struct {
    UINT command;
    void (CNrvTSelRect::*operation)(DRAW_PARA*);
} kDragRows[] = {
    {33420, &CNrvTSelRect::CopyDraggedSelection},
    {33421, &CNrvTSelRect::MoveDraggedSelection},
    {33422, &CNrvTSelRect::CancelDragMenu},
};

}  // namespace

void CNrvEmbView::RegisterContextCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update = nullptr) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };
    for (const RESHAPE_ROW& r : kReshapeRows) {
        const RESHAPE_ROW row = r;
        on(row.command, [this, row] {
            auto* shape = m_nCurToolId == 2 ? dynamic_cast<CNrvTShape*>(m_pCurTool) : nullptr;
            if (!shape || !row.operation) return;
            CClientDC dc(this);
            DRAW_PARA dp;
            PrepareDrawPara(&dp, &dc, 1, 0);
            (shape->*row.operation)(&dp);
        }, [this, row](CCmdUI& ui) {
            auto* shape = m_nCurToolId == 2 ? dynamic_cast<CNrvTShape*>(m_pCurTool) : nullptr;
            if (!shape || !row.operation) ui.Enable(FALSE);
            else ui.Enable(row.always || (shape->*row.enabled)());
        });
    }
    for (const auto& r : kDragRows) {
        const auto operation = r.operation;
        on(r.command, [this, operation] {
            auto* select = m_nCurToolId == 0 ? dynamic_cast<CNrvTSelRect*>(m_pCurTool) : nullptr;
            if (!select) return;
            CClientDC dc(this);
            DRAW_PARA dp;
            PrepareDrawPara(&dp, &dc, 1, 0);
            (select->*operation)(&dp);
        });
    }
}

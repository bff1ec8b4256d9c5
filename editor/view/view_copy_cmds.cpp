// The copy commands of the Arrange menu switch to their copy tool; the number boxes of the
// mirror copy toolbar write the copy settings and drive the current copy tool with a
// synthetic mouse move (while typing) or left button down (Enter) at the point the settings
// give, so a typed value previews or places the copies at once.
#include <QApplication>
#include <QLineEdit>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"

namespace {

enum Group { ARRAY_BOXES, WREATH_BOXES, LINEAR_BOXES };
enum Value { COUNT, SPACING };  // counts and angles are whole numbers, spacings tenths

struct BOX_ROW {
    UINT box;
    UINT preview;
    int* setting;
    Value value;
    Group group;
};

const BOX_ROW kBoxRows[] = {
    {33263, 33520, &g_nArrayRowSum, COUNT, ARRAY_BOXES},   {33264, 33521, &g_nArrayColSum, COUNT, ARRAY_BOXES},
    {33265, 33522, &g_nArrayHSpace, SPACING, ARRAY_BOXES}, {33266, 33523, &g_nArrayVSpace, SPACING, ARRAY_BOXES},
    {33269, 33524, &g_nWreathSum, COUNT, WREATH_BOXES},    {33270, 33525, &g_nWreathSpace, SPACING, WREATH_BOXES},
    {33271, 33526, &g_nWreathAngle, COUNT, WREATH_BOXES},  {33274, 33527, &g_nLinearSum, COUNT, LINEAR_BOXES},
    {33275, 33528, &g_nLinearSpace, SPACING, LINEAR_BOXES}, {33276, 33529, &g_nLinearAngle, COUNT, LINEAR_BOXES},
};

// The tools a box group drives.
bool ToolOfGroup(int tool, Group group)
{
    switch (group) {
    case ARRAY_BOXES: return tool == 41 || tool == 42;
    case WREATH_BOXES: return tool == 43 || tool == 44;
    default: return tool == 45 || tool == 46;
    }
}

// The text of the toolbar box with this id while it has the keyboard focus; empty otherwise.
QString FocusedBoxText(UINT id)
{
    const QString name = QString::number(id);
    for (QWidget* w : QApplication::allWidgets()) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (edit && edit->objectName() == name && edit->hasFocus() && edit->isVisible()) return edit->text();
    }
    return QString();
}

// The leading number of the text as the C library reads it, 0 for none.
double LeadingNumber(const QString& text, bool integer)
{
    const std::string s = text.toStdString();
    if (integer) return (double)std::strtol(s.c_str(), nullptr, 10);
    static const locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return strtod_l(s.c_str(), nullptr, c);
}

const double kPi = 2.0 * std::asin(1.0);

}  // namespace

void CNrvEmbView::SwitchToCopyTool(int toolId)
{
    if (m_nCurToolId == toolId) return;
    SwitchTool(toolId, m_nCurToolId, nullptr);
}

void CNrvEmbView::OnCopyBox(UINT id)
{
    const BOX_ROW* row = nullptr;
    for (const BOX_ROW& r : kBoxRows)
        if (r.box == id || r.preview == id) row = &r;
    CNrvStyle* style = GetStyle();
    if (!row || !style) return;
    const bool preview = id == row->preview;
    const QString text = FocusedBoxText(row->box);
    // An emptied rows or columns box previews nothing.
    if ((id == 33520 || id == 33521) && text.isEmpty()) return;
    const bool drive = ToolOfGroup(m_nCurToolId, row->group) && m_pCurTool;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    if (drive) m_pCurTool->DrawOverlay(&dp);
    if (row->value == COUNT) *row->setting = (int)LeadingNumber(text, true);
    else *row->setting = g_FloatToInt(LeadingNumber(text, false) * 10);
    if (drive) {
        if (preview) m_pCurTool->DrawOverlay(&dp);
        RECT b;
        style->GetSelectionBounds(b);
        const CPoint c((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        CPoint p;
        if (row->group == ARRAY_BOXES) {
            p.x = c.x + g_FloatToInt(g_LengthToCoord(g_nArrayHSpace / 10.0));
            p.y = c.y - g_FloatToInt(g_LengthToCoord(g_nArrayVSpace / 10.0));
        } else if (row->group == WREATH_BOXES) {
            const double r = g_LengthToCoord(g_nWreathSpace / 10.0), t = -g_nWreathAngle * kPi / 180;
            p.x = c.x + g_FloatToInt(r * std::cos(t));
            p.y = c.y + g_FloatToInt(r * std::sin(t));
        } else {
            const double theta = -g_nLinearAngle * kPi / 180;
            const double length = g_LengthToCoord(g_nLinearSpace / 10.0 * g_nLinearSum) + 100;
            p.x = c.x + g_FloatToInt(std::cos(theta) * length);
            p.y = c.y + g_FloatToInt(std::sin(theta) * length);
        }
        dp.pt = CTPoint(p.x, p.y);
        if (preview) m_pCurTool->OnMouseMove(&dp);
        else m_pCurTool->OnLButtonDown(&dp);
    }
    // After Enter in a linear or wreath box the focus stays in the box.
    if (row->group == ARRAY_BOXES || preview) setFocus();
}

void CNrvEmbView::RegisterCopyCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update = nullptr) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };
    const struct {
        UINT command;
        int tool;
    } toolRows[] = {{33261, 41}, {33262, 42}, {33267, 43}, {33268, 44}, {33272, 45}, {33273, 46}};
    for (const auto& r : toolRows) {
        const int tool = r.tool;
        on(r.command, [this, tool] { SwitchToCopyTool(tool); }, [this](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            ui.Enable((style && style->HasEditableSelection()) || (m_nCurToolId >= 41 && m_nCurToolId <= 46));
        });
    }
    for (const BOX_ROW& r : kBoxRows) {
        const UINT box = r.box, preview = r.preview;
        const Group group = r.group;
        on(box, [this, box] { OnCopyBox(box); },
           [this, group](CCmdUI& ui) { ui.Enable(ToolOfGroup(m_nCurToolId, group)); });
        on(preview, [this, preview] { OnCopyBox(preview); });
    }
}

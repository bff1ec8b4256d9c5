// The stitch-cursor stepping commands of the run menu and the stitch run toolbar: even ids step
// toward the first stitch, odd ids toward the last; the 10 and 1 stitch steps move the selection
// or the reshaped nodes instead while those take the arrow keys.
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "view/nrvembview.h"

namespace {

struct STEP_ROW {
    UINT back;
    int count;  // stitches; 0 for a unit step, -1 for the whole design
    RECT (CNrvStyle::*prev)();
    RECT (CNrvStyle::*next)();
    UINT arrowBack;  // the arrow key of the 10 and 1 stitch steps, 0 for the others
    UINT arrowForward;
};

constexpr STEP_ROW kSteps[] = {
    {32896, 1000, nullptr, nullptr, 0, 0},
    {32898, 100, nullptr, nullptr, 0, 0},
    {32900, 10, nullptr, nullptr, 38, 40},
    {32902, 1, nullptr, nullptr, 37, 39},
    {32894, 0, &CNrvStyle::StepToPrevFunction, &CNrvStyle::StepToNextFunction, 0, 0},
    {32892, 0, &CNrvStyle::StepToPrevColour, &CNrvStyle::StepToNextColour, 0, 0},
    {32908, 0, &CNrvStyle::StepToPrevTrim, &CNrvStyle::StepToNextTrim, 0, 0},
    {32888, 0, &CNrvStyle::StepToPrevObject, &CNrvStyle::StepToNextObject, 0, 0},
    {32890, 0, &CNrvStyle::StepToPrevSection, &CNrvStyle::StepToNextSection, 0, 0},
    {32886, -1, nullptr, nullptr, 0, 0},
};

const STEP_ROW* FindStep(UINT id)
{
    for (const STEP_ROW& r : kSteps)
        if (r.back == id || r.back + 1 == id) return &r;
    return nullptr;
}

}  // namespace

void CNrvEmbView::OnStepCommand(UINT id)
{
    const STEP_ROW* row = FindStep(id);
    if (!row) return;
    const bool forward = id == row->back + 1;
    if (row->arrowBack) {
        CNrvStyle* style = GetStyle();
        if (g_nWorkMode == 101 || (g_nWorkMode == 100 && style && style->HasEditableSelection())) {
            OnKeyDown(forward ? row->arrowForward : row->arrowBack, 1, 1);
            return;
        }
    } else if (g_nWorkMode == 101) {
        SelectIdleTool();
    }
    CNrvStyle* style = GetStyle();
    if (!style || !style->HasStitches()) return;
    RECT rc;
    if (row->count > 0) rc = forward ? style->StepCursorForward(row->count) : style->StepCursorBackward(row->count);
    else if (row->count < 0)
        rc = forward ? style->StepCursorForward(style->GetStitchCount()) : style->StepCursorBackward(style->GetStitchCount());
    else
        rc = (style->*(forward ? row->next : row->prev))();
    style->SyncColorToStitchCursor();
    RepaintDesignRect(rc);
    KeepCursorVisible();
    UpdateCursorStatus();
    SetPaletteColorPicked(0);
}

void CNrvEmbView::OnCentreCurrentStitch()
{
    CNrvStyle* style = GetStyle();
    if (style && style->HasStitches()) OnCentreCursor();
}

void CNrvEmbView::RegisterSteppingCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    for (const STEP_ROW& r : kSteps) {
        const UINT back = r.back, forward = r.back + 1;
        reg->SetHandler(CCommandRegistry::View, back, [this, back] { OnStepCommand(back); }, [this](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            ui.Enable(style && style->HasStitches());
        });
        reg->SetHandler(CCommandRegistry::View, forward, [this, forward] { OnStepCommand(forward); });
    }
    reg->SetHandler(CCommandRegistry::View, 33437, [this] { OnCentreCurrentStitch(); });
}

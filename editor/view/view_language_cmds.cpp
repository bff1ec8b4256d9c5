// The language and inch switches: both are read once at start-up, so the new setting is stored,
// the user told to start again, and the program closes after saving every setting.
#include <QAction>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "view/nrvembview.h"

namespace {

struct Language {
    UINT id;
    int code;
};
const Language kLanguages[] = {{33330, 0},  {33331, 1},  {33332, 2},  {33333, 3},  {33337, 6},
                               {33338, 7},  {33339, 8},  {33340, 9},  {33347, 10}, {33348, 11},
                               {33349, 12}, {33350, 13}, {33351, 14}};

constexpr UINT WM_SAVE_AND_CLOSE = 0x471;

// Only the built-in texts and the languages whose texts come with the program can be chosen:
// any other would start the program in a language the user did not pick.
bool HasTexts(int code)
{
    if (code == 0) return true;
    const NRV_STRING_ENTRY* table = nullptr;
    return g_GetStringTable(code, &table) > 0;
}

}  // namespace

void CNrvEmbView::RegisterLanguageCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    for (const Language& l : kLanguages) {
        const int code = l.code;
        reg->SetHandler(CCommandRegistry::View, l.id, [this, code] { OnLanguageCommand(code); },
                        [code](CCmdUI& ui) {
                            ui.Enable(HasTexts(code));
                            ui.SetCheck(g_nLanguange == code);
                        });
        if (!HasTexts(code))
            if (QAction* a = reg->GetAction(l.id)) {
                const QString tip = QString::fromStdString(g_LoadResString(56070).ToUtf8());
                a->setToolTip(tip);
                a->setStatusTip(tip);
            }
    }
    reg->SetHandler(CCommandRegistry::View, 33710, [this] { OnUseInch(); },
                    [](CCmdUI& ui) { ui.SetCheck(g_bUseInchSize == 1); });
}

void CNrvEmbView::OnLanguageCommand(int code)
{
    if (g_nLanguange == code || !HasTexts(code)) return;
    g_DialogSeam().MessageBox(g_LoadResString(50801), MB_OK);
    g_nLanguange = code;
    // Bars and panes are built afresh for the new language at the next start.
    g_FrameServices().ResetWorkspaceState();
    g_FrameServices().SendFrameMessage(WM_SAVE_AND_CLOSE, 0, 0);
}

void CNrvEmbView::OnUseInch()
{
    g_bUseInchSize = g_bUseInchSize ? 0 : 1;
    if (g_bUseInchSize)
        if (CNrvStyle* style = GetStyle()) {
            if (style->m_nGridSpaceX > 200) style->m_nGridSpaceX = 50;
            if (style->m_nGridSpaceY > 200) style->m_nGridSpaceY = 50;
        }
    g_DialogSeam().MessageBox(g_LoadResString(50801), MB_OK);
    g_FrameServices().SendFrameMessage(WM_SAVE_AND_CLOSE, 0, 0);
}

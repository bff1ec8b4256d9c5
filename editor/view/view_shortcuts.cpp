// Single-key shortcuts: a key without modifiers that the shortcut table binds runs its command
// only after the stitch cursor keys and the current tool have had it, and only when neither took
// it (a tool that acts on a key, or hands over to another tool with it, takes it). So Space
// finishes or places in the tools that use it and moves the window only where no tool does.
#include <QWidget>

#include "afxkeystate.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "records/hotkeys.h"
#include "view/nrvembview.h"

namespace {

// Commands that only hand their key to the view again (Cancel is Esc, the stitch steps are the
// arrows): their keys take the view's own way.
bool ReplaysItsKey(int command) { return command == 32910 || (command >= 32900 && command <= 32903); }

}  // namespace

int CNrvEmbView::DispatchSingleKeyShortcuts(UINT nChar)
{
    const CSysHotKey* table = g_FrameServices().GetShortcutTable();
    if (m_bCapture || QWidget::mouseGrabber() || !table || table->m_listSorts.IsEmpty()) return 0;
    if (GetKeyState(VK_CONTROL) < 0 || (GetKeyState(VK_SHIFT) < 0 && !m_bShiftInCharacter) || GetKeyState(VK_MENU) < 0)
        return 0;
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    for (POSITION p = table->m_listSorts.GetHeadPosition(); p;) {
        const CHotKeySort* sort = table->m_listSorts.GetNext(p);
        for (POSITION q = sort->m_listItems.GetHeadPosition(); q;) {
            const HOTKEYITEM& item = sort->m_listItems.GetNext(q);
            if (!CSysHotKey::IsItemValid(item) || !(item.nFlags & HOTKEY_INCOMPLETE) || item.nEditor != 1) continue;
            if ((item.fuModifiers == 0) == (item.uVirtKey == 0)) continue;
            if ((int)nChar != item.fuModifiers && (int)nChar != item.uVirtKey) continue;
            // A command that is disabled here leaves the key to the tool (Delete to the
            // reshape tool's nodes, for one).
            if (reg && reg->TriggerCommand((UINT)item.nCmdID)) return 1;
            return g_FrameServices().DispatchSingleKeyShortcut(nChar);
        }
    }
    if (g_FrameServices().DispatchSingleKeyShortcut(nChar)) return 1;
    // The fixed single keys (Tab, Z) act where no configurable record holds the key.
    const HOTKEYITEM* fixed = table->FindActingItem(0, (int)nChar);
    if (!fixed || (fixed->nFlags & HOTKEY_CONFIG) || ReplaysItsKey(fixed->nCmdID)) return 0;
    return reg && reg->TriggerCommand((UINT)fixed->nCmdID) ? 1 : 0;
}

// The property pane's Save: the values now in the pages become the template every new design
// starts from, after the user confirmed; pending edits are applied first.
#include "afxmsgbox.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "panes/property_dialog_bar.h"
#include "params/param_archives.h"

void CPropertyDialogBar::OnSaveTemplate()
{
    if (!m_pStyle) return;
    auto confirm = [] { return g_DialogSeam().MessageBox(g_LoadResString(50821), MB_OKCANCEL) == IDOK; };
    auto writeBack = [this](STITCH_DEFAULTS& records, STITCH_DEFAULTS_DATA& flags) {
        OnApply();
        // Every page, the hidden strip's too; the flags they hand back are not used.
        ReadAllPages(records, flags);
    };
    const ParamFileSave saved = g_SaveStitchDefaults(confirm, writeBack);
    // The old file stays whole; the user learns the template was not changed, and why.
    if (saved == ParamFileSave::NotWritten) g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
    if (saved == ParamFileSave::Unreadable) g_DialogSeam().MessageBox(g_LoadResString(52000), MB_ICONEXCLAMATION);
}

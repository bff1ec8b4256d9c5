// The buttons of the toolbars 801 to 816 and the pictures of the commands: the standard
// actions take the icon theme's pictures, everything else the program's own line drawings,
// drawn in the text colour of the current look.
#pragma once

#include <QIcon>

#include "afx.h"

class QPalette;

struct TOOLBAR_BUTTON {
    UINT nCmdID;  // 0: a separator
};

// The buttons of a toolbar resource in their order (separators counted, as the right-click
// positions count them); null and count 0 for an unknown resource.
const TOOLBAR_BUTTON* g_GetToolbarButtons(int resourceId, int& count);

// The picture of a command, or a null icon when it has none.
QIcon g_LoadCommandIcon(UINT id, const QPalette& palette);
// The pictures of the panes: 249 object list, 250 stitch list, 251 properties.
QIcon g_LoadPaneIcon(int iconId, const QPalette& palette);
// TRUE when the command has a picture of its own or of the theme.
BOOL g_HasCommandIcon(UINT id);
// Chooses an installed icon theme when the desktop names none.
void g_EnsureIconTheme();

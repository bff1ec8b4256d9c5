// The Image menu, the design capture and properties, and the view's settings dialogs: the colour
// slots and the options sheet (also opened on a page from the status bar).
#pragma once

#include "afx.h"

class CNrvEmbView;

void g_RegisterViewImageCommands(CNrvEmbView* view);

// The options sheet's private message: wParam the page to open.
constexpr UINT WM_OPEN_OPTIONS_PAGE = 0x472;

// Whether the insert command takes a file of this name (by its extension, any letter case).
bool g_IsInsertableImageName(const CString& path);

// The photo stitch values kept for the run: distance in hundredths of the display unit.
int g_GetPhotoStitchDistance();
int g_GetPhotoStitchEdgeBlur();

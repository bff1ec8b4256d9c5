// File-type codes of every file kind the editor opens, imports, exports or saves, and the
// texts the file dialogs build their filters from.
#pragma once

#include "afx.h"

CString g_GetFileTypeExt(int nType);
CString g_GetFileTypeDesc(int nType);
// "(*.EXT) description", followed by "|*.EXT" when bTextOnly is 0.
CString g_GetFileTypeFilter(int nType, int bTextOnly);
// The user's documents folder (no trailing separator), empty when there is none.
CString g_GetMyDocumentsPath();

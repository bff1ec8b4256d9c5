// Letter fonts: ".let" files in the "letter" folder beside the program, one font loaded at a
// time for the whole process. Called from the user-interface thread only.
#pragma once

#include "afx.h"
#include "glyphor/charcell.h"
#include "glyphor/glyphor_api.h"

// Loads letter/<name>.let. 1 when the font was read, 0 when the file is missing or damaged.
GLYPHOR_API int g_SetFontPathNameLet(CString name);
// Loads the same two blocks from a compound file at a full path.
GLYPHOR_API int gl_SetFontPathNameEsa(CString path);
GLYPHOR_API int g_IsCharAtLib(UINT code);
// Empties codes, then lists every character code above 32 in directory order.
GLYPHOR_API void g_GetAllChartUnicode(CList<UINT, UINT>& codes);
// The outline of one character appended to cells, with the two corners of its character box.
// 1 when at least one cell was made; on a damaged glyph or a missing character cells is emptied.
GLYPHOR_API int g_GetCharPath(UINT code, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2);

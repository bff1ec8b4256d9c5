// The program's own texts, looked up by string id. The built-in table holds the Simplified
// Chinese texts; a language table registered under another language id replaces it when that
// language is chosen (as a loaded language library replaced the program's own resources).
#pragma once

#include "afx.h"

#include <cstddef>

struct NRV_STRING_ENTRY {
    int nId;
    const char* pszText;  // UTF-8
};

// The language id of the built-in table (Simplified Chinese).
constexpr int NRV_LANG_BUILTIN = 2052;

// Makes a table known under a language id; the table must outlive its use. A second table
// under the same id replaces the first. Returns FALSE for a null table or the built-in id.
BOOL g_RegisterStringTable(int nLangId, const NRV_STRING_ENTRY* pTable, size_t nCount);
// Chooses the table that g_LoadResString reads; an unknown id keeps the current one and
// returns FALSE.
BOOL g_SelectStringTable(int nLangId);
int g_GetStringTableLanguage();

// The text of the current table, empty when it has none with that id.
CString g_LoadResString(int nId);

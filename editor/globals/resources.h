// The program's own texts, looked up by string id, and the texts of its commands (menu items
// and toolbar buttons) by command id. The built-in tables hold the Simplified Chinese texts; a
// language's tables registered under its language id replace them when that language is chosen
// (as a loaded language library replaced the program's own resources). The English tables are
// built in under NRV_LANG_ENGLISH.
#pragma once

#include "afx.h"

#include <cstddef>

struct NRV_STRING_ENTRY {
    int nId;
    const char* pszText;  // UTF-8
};

// The texts of one area of the program (its dialogs, its panes), in both built-in languages, under
// the same ids; joined to the main tables at start. An entry without a text is left out.
struct NRV_STRING_AREA {
    const NRV_STRING_ENTRY* pBuiltin;
    size_t nBuiltin;
    const NRV_STRING_ENTRY* pEnglish;
    size_t nEnglish;
};

// The language id of the built-in table (Simplified Chinese).
constexpr int NRV_LANG_BUILTIN = 2052;
// The English tables: the language setting's value for English.
constexpr int NRV_LANG_ENGLISH = 2;

// Ids of the command-text table below 100 that are no commands: the fourteen top-level menus
// (0 to 13), the submenu of the looks and the submenu of the languages.
constexpr int NRV_MENU_LOOKS = 14;
constexpr int NRV_MENU_LANGUAGE = 15;

// Makes a table known under a language id; the table must outlive its use. A second table
// under the same id replaces the first. Returns FALSE for a null table or the built-in id.
BOOL g_RegisterStringTable(int nLangId, const NRV_STRING_ENTRY* pTable, size_t nCount);
// Chooses the table that g_LoadResString reads; an unknown id keeps the current one and
// returns FALSE.
BOOL g_SelectStringTable(int nLangId);
int g_GetStringTableLanguage();

// The text of the current table, empty when it has none with that id.
CString g_LoadResString(int nId);

// Command texts (menu text with its "&" mnemonic) of a language; registered and chosen together
// with the string table of that language id.
BOOL g_RegisterCommandTextTable(int nLangId, const NRV_STRING_ENTRY* pTable, size_t nCount);
// The menu text of a command in the current language, empty when the table has none.
CString g_LoadCommandText(int nCmdId);
// A toolbar button's tooltip: the part of the command's string after the line feed, else the
// menu text without its mnemonic, shortcut and trailing dots.
CString g_LoadToolTipText(int nCmdId);

// The tables behind a language id, for checks that walk a whole catalogue.
size_t g_GetStringTable(int nLangId, const NRV_STRING_ENTRY** ppTable);
size_t g_GetCommandTextTable(int nLangId, const NRV_STRING_ENTRY** ppTable);

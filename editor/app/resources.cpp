/*
 * Looks up user texts by number in the table of the selected language. Other languages are
 * registered first and selected afterwards, since selecting an unknown one fails. One mutex guards
 * the registry and the selection across all functions. A text absent from the selected table comes
 * back empty, without a second look in the built-in one.
 */
#include "app/resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// Built-in texts. Descriptions of file types keep their leading newline as stored.
const NRV_STRING_ENTRY kBuiltin[] = {
    {50034, "跳针"},
    {50035, "入针"},
    {50036, "换色"},
    {50039, "停止"},
    {50040, "开金片"},
    {50041, "关金片"},
    {50042, "开雕刀"},
    {50043, "关雕刀"},
    {50045, "雕刀出"},
    {50046, "起绣点"},
    {50047, "结束点"},
    {50048, "空针"},
    {50049, "空跳"},
    {50052, "(使用的)"},
    {50053, "停针"},
    {50054, "(跳针)"},
    {50080, "\n花样设计格式"},
    {50081, "\nAutoCAD"},
    {50082, "\nWindows Metafile"},
    {50083, "\nEnhanced Windows Metafile"},
    {50084, "\nMelco"},
    {50085, "\nPLT"},
    {50086, "\nEPS"},
    {50087, "\nSVG"},
    {50090, "\nTajima"},
    {50091, "\nBarudan"},
    {50092, "\nZSK"},
    {50093, "\nTajima"},
    {50094, "\nBabylock/Brother/Deco"},
    {50095, "\nMelco"},
    {50096, "\nPfaff"},
    {50097, "\nJanome/Elna/Kenmore"},
    {50098, "\nJanome/Elna/Kenmore"},
    {50100, "\nBabylock/Brother/Deco"},
    {50101, "\nCompucon/Singer"},
    {50102, "\nHusqvarna/Viking"},
    {50103, "\nHusqvarna/Viking/Pfaff"},
    {50104, "\nHappy"},
    {50105, "\nToyota"},
    {50834, "非法格式,不能打开!"},
    {50200, "(无效)"},
    {50201, "送金片A"},
    {50202, "送金片B"},
    {50203, "送金片AB"},
    {50204, "送金片C"},
    {50205, "送金片AC"},
    {50206, "送金片BC"},
    {50207, "送金片ABC"},
    {50208, "送金片D"},
    {50209, "送金片AD"},
    {50210, "送金片BD"},
    {50211, "送金片ABD"},
    {50212, "送金片CD"},
    {50213, "送金片ACD"},
    {50214, "送金片BCD"},
    {50215, "送金片ABCD"},
};

// The built-in table is there from the start and entries are never removed, so current always
// names an existing entry.
struct Tables {
    std::mutex lock;
    std::map<int, std::pair<const NRV_STRING_ENTRY*, size_t>> byLang{
        {NRV_LANG_BUILTIN, {kBuiltin, sizeof(kBuiltin) / sizeof(kBuiltin[0])}}};
    int current = NRV_LANG_BUILTIN;
};

Tables& TheTables() {
    // Built on first use, so a static initialiser elsewhere can already register a table.
    static Tables t;
    return t;
}

}  // namespace

// Keeps the pointer, not a copy, so the array must stay alive and unchanged. Registering a
// language again replaces its table, at once if it is selected.
BOOL g_RegisterStringTable(int nLangId, const NRV_STRING_ENTRY* pTable, size_t nCount) {
    if (!pTable || nLangId == NRV_LANG_BUILTIN) return FALSE;
    Tables& t = TheTables();
    std::lock_guard<std::mutex> g(t.lock);
    t.byLang[nLangId] = {pTable, nCount};
    return TRUE;
}

BOOL g_SelectStringTable(int nLangId) {
    Tables& t = TheTables();
    std::lock_guard<std::mutex> g(t.lock);
    // Using count rather than the index operator avoids creating an empty entry for an unknown
    // language; the old selection stays.
    if (!t.byLang.count(nLangId)) return FALSE;
    t.current = nLangId;
    return TRUE;
}

int g_GetStringTableLanguage() {
    Tables& t = TheTables();
    std::lock_guard<std::mutex> g(t.lock);
    return t.current;
}

CString g_LoadResString(int nId) {
    Tables& t = TheTables();
    std::lock_guard<std::mutex> g(t.lock);
    auto [table, count] = t.byLang[t.current];
    // A linear search, so tables need no sorting: 50834 stands before 50200 above. The first match
    // wins, and a null text reads as empty.
    for (size_t i = 0; i < count; ++i)
        if (table[i].nId == nId) return CString::FromUtf8(table[i].pszText ? table[i].pszText : "");
    return CString();
}

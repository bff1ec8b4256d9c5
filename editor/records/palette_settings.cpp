#include "records/palette_settings.h"

#include "records/utilities.h"

#include <cstring>

namespace {

const wchar_t* const kSection = L"PALETTE_PARA";
constexpr int kEntries = 256;

CString ValueName(const wchar_t* field, int n) {
    CString name;
    name.Format(L"%ls[%d]", field, n);
    return name;
}

template <size_t N>
void ReadText(CSettingsAccess* app, const wchar_t* field, int n, char (&dest)[N]) {
    const CString text = app->GetProfileString(kSection, ValueName(field, n), L"");
    if (!text.IsEmpty()) g_CStringToAnsi(text, dest, (int)N);
}

template <size_t N>
void WriteText(CSettingsAccess* app, const wchar_t* field, int n, const char (&src)[N]) {
    // The field may lack its terminator in a damaged record: never read past it.
    char bounded[N + 1];
    std::memcpy(bounded, src, N);
    bounded[N] = '\0';
    CString text;
    g_AnsiToCString(text, bounded);
    app->WriteProfileString(kSection, ValueName(field, n), text);
}

}  // namespace

void g_ReadPaletteEntry(CSettingsAccess* app, COLORWAY_PARA* entry, int n) {
    if (!app || !entry || n < 0 || n >= kEntries) return;
    entry->Number = app->ReadSettingInt(kSection, ValueName(L"Number", n), entry->Number);
    entry->Color = (COLORREF)app->ReadSettingInt(kSection, ValueName(L"Color", n), (int)entry->Color);
    ReadText(app, L"Explain", n, entry->Explain);
    ReadText(app, L"Code", n, entry->Code);
    ReadText(app, L"Brand", n, entry->Brand);
    entry->SpaceType = app->ReadSettingInt(kSection, ValueName(L"SpaceType", n), entry->SpaceType);
}

void g_WritePaletteEntry(CSettingsAccess* app, COLORWAY_PARA* entry, int n) {
    if (!app || !entry || n < 0 || n >= kEntries) return;
    app->WriteSettingInt(kSection, ValueName(L"Number", n), entry->Number);
    app->WriteSettingInt(kSection, ValueName(L"Color", n), (int)entry->Color);
    WriteText(app, L"Explain", n, entry->Explain);
    WriteText(app, L"Code", n, entry->Code);
    WriteText(app, L"Brand", n, entry->Brand);
    app->WriteSettingInt(kSection, ValueName(L"SpaceType", n), entry->SpaceType);
}

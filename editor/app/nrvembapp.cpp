#include "app/nrvembapp.h"

#include <cerrno>
#include <climits>
#include <cwchar>

#include "afxsettings.h"
#include "app/settings.h"
#include "records/draw_pens.h"

CNrvEmbApp theApp;

namespace {

struct IntSetting {
    const wchar_t* section;
    const wchar_t* name;
    int* value;
    int defaultValue;
};

// In the order in which they are read and written.
const IntSetting kSettings[] = {
    {L"COLOR_SOLUTION", L"g_nColorSolution", &g_nColorSolution, 1},
    {L"COLOR_SOLUTION", L"g_clrStitchPt", &g_clrStitchPt, 0},
    {L"COLOR_SOLUTION", L"g_clrCodeStitchPt", &g_clrCodeStitchPt, 0},
    {L"COLOR_SOLUTION", L"g_clrStitchPtSel", &g_clrStitchPtSel, 0},
    {L"COLOR_SOLUTION", L"g_clrShapeArrowFill", &g_clrShapeArrowFill, 0},
    {L"COLOR_SOLUTION", L"g_clrShapeArrowFillSel", &g_clrShapeArrowFillSel, 0},
    {L"COLOR_SOLUTION", L"g_clrShapeFill", &g_clrShapeFill, 0},
    {L"COLOR_SOLUTION", L"g_clrShapeFillSel", &g_clrShapeFillSel, 0},
    {L"COLOR_SOLUTION", L"g_clrShapeRect", &g_clrShapeRect, 0},
    {L"COLOR_SOLUTION", L"g_clrShapeOutline", &g_clrShapeOutline, 0},
    {L"COLOR_SOLUTION", L"g_clrShapeOutlineSel", &g_clrShapeOutlineSel, 0},
    {L"COLOR_SOLUTION", L"g_clrInputFill", &g_clrInputFill, 0},
    {L"COLOR_SOLUTION", L"g_clrInputRect", &g_clrInputRect, 0},
    {L"COLOR_SOLUTION", L"g_clrInputOutline", &g_clrInputOutline, 0},
    {L"COLOR_SOLUTION", L"g_clrSelectRect", &g_clrSelectRect, 0},
    {L"COLOR_SOLUTION", L"g_clrHotPointRect", &g_clrHotPointRect, 0},
    {L"COLOR_SOLUTION", L"g_clrHotPointFill", &g_clrHotPointFill, 0},
    {L"COLOR_SOLUTION", L"g_clrOutline", &g_clrOutline, 0x0000FF},
    {L"COLOR_SOLUTION", L"g_clrSelected", &g_clrSelected, 0xFFFFFF},
    {L"COLOR_SOLUTION", L"g_clrWorkViewBkColor", &g_clrWorkViewBkColor, 0xC0C0C0},
    {L"COLOR_SOLUTION", L"g_clrGridColor", &g_clrGridColor, 0x808080},
    {L"COLOR_SOLUTION", L"g_clrGuideLineColor", &g_clrGuideLineColor, 0x0000FF},
    {L"COLOR_SOLUTION", L"g_clrRunStitch", &g_clrRunStitch, 0x3F3F3F},
    {L"COLOR_SOLUTION", L"g_clrCrossCursor", &g_clrCrossCursor, 0x3F3F3F},
    {L"COLOR_SOLUTION", L"g_clrSnapToGrid", &g_clrSnapToGrid, 0},
    {L"COLOR_SOLUTION", L"g_clrStitchlistBk", &g_clrStitchlistBk, 0xC0C0C0},
    {L"SYSTEM_PARA", L"g_bShapeShowCtrlPoint", &g_bShapeShowCtrlPoint, 1},
    {L"SYSTEM_PARA", L"g_bShapeOperateMode", &g_bShapeOperateMode, 0},
    {L"SYSTEM_PARA", L"g_bShapeShowEEixt", &g_bShapeShowEEixt, 1},
    {L"SYSTEM_PARA", L"g_bShapeShowDirection", &g_bShapeShowDirection, 1},
    {L"SYSTEM_PARA", L"g_nShapeRoundCorner", &g_nShapeRoundCorner, 300},
    {L"SYSTEM_PARA", L"g_nCaptureSensitivity", &g_nCaptureSensitivity, 6},
    {L"SYSTEM_PARA", L"g_nPickupShapePoint", &g_nPickupShapePoint, 6},
    {L"SYSTEM_PARA", L"g_nPickupShapeExit", &g_nPickupShapeExit, 21},
    {L"SYSTEM_PARA", L"g_bShowCenterGuideLine", &g_bShowCenterGuideLine, 0},
    {L"SYSTEM_PARA", L"g_bClosestJoin", &g_bClosestJoin, 0},
    {L"SYSTEM_PARA", L"g_bUseInchSize", &g_bUseInchSize, 0},
};

CString Decimal(int v)
{
    CString s;
    s.Format(L"%d", v);
    return s;
}

}  // namespace

CString CNrvEmbApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    return AfxGetSettingsStore().GetProfileString(section, entry, defaultValue);
}

BOOL CNrvEmbApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return AfxGetSettingsStore().WriteProfileString(section, entry, value);
}

int CNrvEmbApp::ReadSettingInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    const CString text = GetProfileString(section, entry, Decimal(defaultValue));
    // The leading decimal number, as the C library reads it; out-of-range numbers saturate.
    errno = 0;
    const long v = std::wcstol(text.GetString(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

BOOL CNrvEmbApp::WriteSettingInt(LPCTSTR section, LPCTSTR entry, int value)
{
    if (!m_bStartupComplete) return FALSE;
    return WriteProfileString(section, entry, Decimal(value));
}

void CNrvEmbApp::SetSettingDefaults()
{
    for (const IntSetting& s : kSettings) *s.value = s.defaultValue;
}

void CNrvEmbApp::LoadGlobalSettings()
{
    for (const IntSetting& s : kSettings) *s.value = ReadSettingInt(s.section, s.name, *s.value);
    g_SetColorSolutionDefaults(0);
    g_RebuildColorPens();
}

void CNrvEmbApp::SaveGlobalSettings()
{
    for (const IntSetting& s : kSettings) WriteSettingInt(s.section, s.name, *s.value);
}

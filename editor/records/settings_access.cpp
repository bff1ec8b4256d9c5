/*
 * Reads and writes settings as text in the settings store and converts numbers to and from decimal
 * strings. A numeric read passes its default as text and parses whatever comes back, so defaults
 * and stored values take the same route. Numeric writes are held back until m_bStartupComplete is
 * set, but WriteProfileString makes no such check itself.
 */
#include "records/settings_access.h"

#include <cerrno>
#include <climits>
#include <cwchar>

#include "afxsettings.h"
#include "records/utilities.h"

namespace {

CSettingsAccess* s_pCurrent = nullptr;

CString Decimal(int v)
{
    CString s;
    s.Format(L"%d", v);
    return s;
}

}  // namespace

// The first instance made is the program's own (the application object); later ones, as tests make
// them, leave it in place.
CSettingsAccess::CSettingsAccess()
{
    if (!s_pCurrent) s_pCurrent = this;
}

CSettingsAccess::~CSettingsAccess()
{
    // Destroying a later instance leaves the registered one in place. Once the registered one is
    // gone, the next instance constructed takes over.
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

CSettingsAccess* g_GetSettingsAccess() { return s_pCurrent; }

CString CSettingsAccess::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    return AfxGetSettingsStore().GetProfileString(section, entry, defaultValue);
}

BOOL CSettingsAccess::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return AfxGetSettingsStore().WriteProfileString(section, entry, value);
}

int CSettingsAccess::ReadSettingInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    const CString text = GetProfileString(section, entry, Decimal(defaultValue));
    // The leading decimal number, as the C library reads it; out-of-range numbers saturate.
    errno = 0;
    const long v = std::wcstol(text.GetString(), nullptr, 10);
    // These limits matter where long is wider than int; where both are 32 bits, wcstol has already
    // saturated.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

BOOL CSettingsAccess::WriteSettingInt(LPCTSTR section, LPCTSTR entry, int value)
{
    if (!m_bStartupComplete) return FALSE;
    return WriteProfileString(section, entry, Decimal(value));
}

double CSettingsAccess::ReadSettingDouble(LPCTSTR section, LPCTSTR entry, double defaultValue, int decimals) const
{
    // decimals shapes only the default: 0.126 with 2 decimals comes back rounded, while stored
    // text is parsed as it stands.
    const CString text = GetProfileString(section, entry, g_FormatDecimal(defaultValue, decimals));
    return std::wcstod(text.GetString(), nullptr);
}

BOOL CSettingsAccess::WriteSettingDouble(LPCTSTR section, LPCTSTR entry, double value)
{
    if (!m_bStartupComplete) return FALSE;
    return WriteProfileString(section, entry, g_FormatDecimal(value, 6));
}

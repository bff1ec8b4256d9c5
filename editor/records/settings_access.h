// The program's settings store as the editor reads and writes it: text and decimal-string
// values in named sections. The application object is the one instance.
#pragma once

#include "afx.h"

class CSettingsAccess {
public:
    CSettingsAccess();
    virtual ~CSettingsAccess();
    CSettingsAccess(const CSettingsAccess&) = delete;
    CSettingsAccess& operator=(const CSettingsAccess&) = delete;

    // Settings are written only once start-up has finished, so nothing seen half-loaded is
    // stored back.
    BOOL m_bStartupComplete = FALSE;

    // Text values of a section in the program's settings store.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

    // A missing value gives the default; text that is no number gives 0.
    int ReadSettingInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    double ReadSettingDouble(LPCTSTR section, LPCTSTR entry, double defaultValue, int decimals) const;
    // 0 and nothing written until start-up has finished.
    BOOL WriteSettingInt(LPCTSTR section, LPCTSTR entry, int value);
    BOOL WriteSettingDouble(LPCTSTR section, LPCTSTR entry, double value);
};

// The running program's settings (the application object); null before it exists.
CSettingsAccess* g_GetSettingsAccess();

// The application object: for now its settings reading and writing, which the rest of the
// application shell joins later.
#pragma once

#include "afx.h"

class CNrvEmbApp {
public:
    // Settings are written only once start-up has finished, so nothing seen half-loaded is
    // stored back.
    BOOL m_bStartupComplete = FALSE;

    // Text values of a section in the program's settings store.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

    // A missing value gives the default; text that is no number gives 0.
    int ReadSettingInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    // 0 and nothing written until start-up has finished.
    BOOL WriteSettingInt(LPCTSTR section, LPCTSTR entry, int value);

    // The colour scheme, its colours and the shape handle settings: built-in values, loading
    // (which ends by applying the scheme and rebuilding the shared pens) and saving.
    void SetSettingDefaults();
    void LoadGlobalSettings();
    void SaveGlobalSettings();
};

extern CNrvEmbApp theApp;

// The settings store: sections of named values under the application key, every value kept as
// text (numbers as decimal text). It lives in a Qt settings file in place of the registry.
#pragma once

#include "afx.h"

#include <memory>

#define WIN_API __attribute__((visibility("default")))

// The application key of the system's settings.
#define NRV_REGISTRY_KEY L"Norvane-Studio Quindo Software"

class WIN_API CSettingsStore {
public:
    // The store of an application under a company key, in the user's configuration folder.
    CSettingsStore(const CString& registryKey, const CString& profileName);
    // A store kept in the given file.
    explicit CSettingsStore(const CString& filePath);
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // The text of a value; the default (or an empty text) when the value is missing.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    // A null value removes the entry; a null entry removes the whole section.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    // A number kept as decimal text: a missing value gives the default, text that does not start
    // with a number gives 0.
    int GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    // Writes pending changes to the file.
    BOOL Flush();
    // The file the store lives in.
    CString GetFilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The program's store: the application key NRV_REGISTRY_KEY with the given profile name
// (the program's name). Tests point it at a file of their own.
WIN_API CSettingsStore& AfxGetSettingsStore();
WIN_API void AfxSetSettingsProfileName(const CString& profileName);
// A non-empty path replaces the program's store with one kept in that file; an empty path
// goes back to the user's configuration folder. The store handed out before is then gone.
WIN_API void AfxSetSettingsFileOverride(const CString& filePath);

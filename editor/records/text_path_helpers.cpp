/*
 * Splits file paths, sorts string arrays in place and converts wide text to ANSI. The buffer
 * conversions turn null text into an empty string and hand over to g_CStringToAnsi, while the
 * std::string form converts directly and cuts the result itself.
 */
#include "records/text_path_helpers.h"

#include "records/utilities.h"

#include <cstring>
#include <cwchar>

void g_SplitFullPath(const wchar_t* path, CString* name, CString* nameExt, CString* dir, CString* ext,
                     CString* driveDirName, CString* driveDir) {
    std::wstring p = path ? path : L"";
    const size_t slash = p.rfind(L'/');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : p.substr(0, slash + 1);
    const std::wstring file = slash == std::wstring::npos ? p : p.substr(slash + 1);
    // Searching the file part alone keeps dots in folder names out of it. A name such as .profile
    // gives an empty stem and the extension profile.
    const size_t dot = file.rfind(L'.');
    const std::wstring stem = dot == std::wstring::npos ? file : file.substr(0, dot);
    // The dot stays here so that stem + extension restores the full file name; it is stripped for
    // ext alone.
    std::wstring extension = dot == std::wstring::npos ? std::wstring() : file.substr(dot);
    const std::wstring drive;  // no drive letters here

    if (name) *name = CString(stem);
    if (nameExt) *nameExt = CString(stem + extension);
    if (dir) *dir = CString(folder);
    if (ext) {
        size_t i = 0;
        while (i < extension.size() && extension[i] == L'.') ++i;
        *ext = CString(extension.substr(i));
    }
    if (driveDirName) *driveDirName = CString(drive + folder + stem);
    if (driveDir) *driveDir = CString(drive + folder);
}

// Selection sort, quadratic in the number of strings. Equal strings may change order through a
// swap: b, B, a ends as a, B, b.
void g_SortStringsNoCase(CStringArray& strings) {
    const INT_PTR n = strings.GetSize();
    if (n < 2) return;
    for (INT_PTR c = 0; c < n - 1; ++c) {
        INT_PTR best = c;
        for (INT_PTR i = c + 1; i < n; ++i)
            if (strings[best].CompareNoCase(strings[i]) > 0) best = i;
        if (best != c) {
            CString t = strings[c];
            strings[c] = strings[best];
            strings[best] = t;
        }
    }
}

void g_WideToAnsi(const wchar_t* text, char* out) {
    if (!out) return;
    g_CStringToAnsi(CString(text ? text : L""), out);
}

void g_WideToAnsi(const wchar_t* text, char* out, int nOutSize) {
    g_CStringToAnsi(CString(text ? text : L""), out, nOutSize);
}

std::string g_WStringToString(std::wstring text) {
    std::string a = g_Utf16ToAnsiText(CString(text).Utf16());
    // Ends the result at the first zero, as a C string would.
    const size_t zero = a.find('\0');
    if (zero != std::string::npos) a.erase(zero);
    return a;
}

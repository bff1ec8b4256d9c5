/*
 * Finds the running program's folder and the per-user config, data and state folders, and creates
 * folder chains on request. A non-empty override, guarded by the mutex, takes precedence in both
 * lookups: it becomes the program folder, and the user folders hang below it. Without one, the
 * program folder comes from /proc/self/exe and the user folders from the XDG variables or $HOME.
 * AfxGetUserFolder returns an empty string when no base is known or creation fails.
 */
#include "afxpath.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::mutex g_mutex;
CString g_override;

CString WithSlash(CString s) {
    if (s.IsEmpty() || s.Right(1) != L"/") s += L'/';
    return s;
}
}  // namespace

CString AfxGetProgramFolder() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.IsEmpty()) return WithSlash(g_override);
    }
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return CString(L"./");
    // readlink writes no terminating zero, so the returned length bounds the string.
    std::string path(buf.data(), (size_t)n);
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return CString(L"./");
    return CString::FromUtf8(path.substr(0, slash + 1));
}

void AfxSetProgramFolderOverride(const CString& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = folder;
}

namespace {
bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An XDG base folder: the variable when it holds an absolute path, else $HOME's default.
std::string BaseFolder(const char* variable, const char* underHome) {
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') return v;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    return std::string(home) + "/" + underHome;
}
}  // namespace

bool AfxMakeFolders(const CString& folder) {
    const std::string path = folder.ToUtf8();
    if (path.empty()) return false;
    // Starting at 1 keeps the root slash from being tried alone; /a/b is made as /a, then /a/b.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (IsFolder(part)) continue;
        // EEXIST passes because another process may create the folder after the check; a plain
        // file of that name still fails at the final IsFolder.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return IsFolder(path);
}

CString AfxGetUserFolder(int kind, const CString& program, bool create) {
    std::string base;
    CString overridden;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        overridden = g_override;
    }
    if (!overridden.IsEmpty()) {
        // A test's program folder brings the user's folders with it, so no test reads another's.
        static const char* const kNames[] = {"config", "data", "state"};
        // Override /t, kind 1 and program p give /t/user/data/p/; a kind outside 0 to 2 uses
        // config.
        const CString folder = WithSlash(WithSlash(overridden) + L"user/" +
                                         CString::FromUtf8(kNames[kind >= 0 && kind <= 2 ? kind : 0]) + L"/" + program);
        return !create || AfxMakeFolders(folder) ? folder : CString();
    }
    switch (kind) {
    case AFX_USER_DATA: base = BaseFolder("XDG_DATA_HOME", ".local/share"); break;
    case AFX_USER_STATE: base = BaseFolder("XDG_STATE_HOME", ".local/state"); break;
    default: base = BaseFolder("XDG_CONFIG_HOME", ".config"); break;
    }
    if (base.empty()) return CString();
    const CString folder = WithSlash(CString::FromUtf8(base) + L"/" + program);
    return !create || AfxMakeFolders(folder) ? folder : CString();
}

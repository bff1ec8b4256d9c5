#include "afxpath.h"

#include <mutex>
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
    std::string path(buf.data(), (size_t)n);
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return CString(L"./");
    return CString::FromUtf8(path.substr(0, slash + 1));
}

void AfxSetProgramFolderOverride(const CString& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = folder;
}

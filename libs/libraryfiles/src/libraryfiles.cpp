#include "fendral/libraryfiles.h"

#include <cerrno>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

// Names come from the user and from design files. Used as given, except that none may lead out
// of its library folder: no separator, no NUL, and a motif folder is not "." or "..".
bool IsPlainName(const CString& name) {
    for (char16_t c : name.Utf16())
        if (c == u'/' || c == 0) return false;
    return true;
}
bool IsPlainFolder(const CString& folder) {
    return IsPlainName(folder) && folder != L"." && folder != L"..";
}

CString LibraryFolder(const wchar_t* kind) { return AfxGetProgramFolder() + kind; }
CString MotifFolder(const CString& folder) { return LibraryFolder(L"theme") + L"/" + folder; }
CString FileIn(const CString& dir, const CString& name, const wchar_t* ext) { return dir + L"/" + name + ext; }

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The search mask "*<ext>*" matched without regard to case.
bool MatchesMask(const CString& name, const wchar_t* ext) {
    std::u16string lower = name.Utf16();
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = (char16_t)(c - u'A' + u'a');
    return lower.find(CString(ext).Utf16()) != std::u16string::npos;
}

struct DirCloser {
    DIR* dir;
    ~DirCloser() { if (dir) ::closedir(dir); }
};

// Walks the folder in the order the file system returns its entries and appends either the
// sub-folder names (ext null) or the titles of the plain files matching "*<ext>*".
int ListFolder(const CString& dir, const wchar_t* ext, CStringList& names) {
    std::string base = dir.ToUtf8();
    DirCloser d{::opendir(base.c_str())};
    if (!d.dir) return (int)names.GetCount();
    while (dirent* e = ::readdir(d.dir)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        bool isDir = IsDirectory(base + "/" + entry);
        CString name = CString::FromUtf8(entry);
        if (!ext) {
            if (isDir) names.AddTail(name);
            continue;
        }
        if (isDir || !MatchesMask(name, ext)) continue;
        // The title: the name less its last extension (a.mif.bak lists as a.mif).
        int dot = name.ReverseFind(L'.');
        names.AddTail(dot >= 0 ? name.Left(dot) : name);
    }
    return (int)names.GetCount();
}

int CanOpen(const CString& path) {
    CFile f;
    if (!f.Open(path, CFile::modeRead)) return 0;
    f.Close();
    return 1;
}

// A read-only file loses its read-only bit first. Failures are not reported.
int DeleteLibraryFile(const CString& path) {
    std::string p = path.ToUtf8();
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        ::chmod(p.c_str(), (st.st_mode | S_IWUSR) & 07777);
    ::unlink(p.c_str());
    return 1;
}

// Saves go through a temporary that replaces the old file only once all is written; a write
// error reaches the caller and leaves the old file as it was.
template <class Fn>
int StoreFile(const CString& path, int version, Fn&& content) {
    CAtomicFile f;
    if (!f.Open(path, CFile::modeCreate | CFile::modeReadWrite)) return 0;
    CArchive ar(&f, CArchive::store);
    ar << version;
    content(ar);
    ar.Close();
    f.Close();
    return 1;
}

int StoreSplits(CDefinedSplitList& splits, const CString& path) {
    return StoreFile(path, 0, [&](CArchive& ar) { splits.Serialize(ar); });
}

int LoadSplits(CDefinedSplitList& splits, const CString& path) {
    CFile f;
    if (!f.Open(path, CFile::modeRead)) return 0;
    CArchive ar(&f, CArchive::load);
    int version;
    ar >> version;
    ULONGLONG count = ar.ReadCount();
    // Every entry takes at least its 2-byte tag.
    if (count > ar.BytesLeft() / 2) AfxThrowArchiveException(CArchiveException::endOfFile);
    std::unordered_set<CObject*> appended;
    for (ULONGLONG i = 0; i < count; ++i) {
        // Only split lines: any other class of this library would be taken for one.
        CObject* ob = ar.ReadObject(RUNTIME_CLASS(CDefinedSplit));
        if (!ob) continue;  // a null entry carries nothing
        auto* split = static_cast<CDefinedSplit*>(ob);
        // A line stored twice comes back as its own copy, so the caller frees each element once.
        if (!appended.insert(ob).second) split = new CDefinedSplit(*split);
        splits.AddTail(split);
    }
    ar.Close();
    f.Close();
    return 1;
}

}  // namespace

// ---- motifs -----------------------------------------------------------------------------

int g_GetMotifFolderName(CStringList& names) { return ListFolder(LibraryFolder(L"theme"), nullptr, names); }

int g_GetMotifFileName(CString folder, CStringList& names) {
    if (!IsPlainFolder(folder)) return (int)names.GetCount();
    return ListFolder(MotifFolder(folder), L".mif", names);
}

int g_CreateMotifFolder(CString folder) {
    if (!IsPlainFolder(folder)) return 0;
    std::string p = MotifFolder(folder).ToUtf8();
    if (::mkdir(p.c_str(), 0755) == 0) return 1;
    return errno == EEXIST && IsDirectory(p) ? 1 : 0;
}

int g_IsExitMotifFile(CString folder, CString name) {
    if (!IsPlainFolder(folder) || !IsPlainName(name)) return 0;
    return CanOpen(FileIn(MotifFolder(folder), name, L".mif"));
}

int g_CreateMotifFile(CList<CStitchPos, CStitchPos>& stitches, CString folder, CString name) {
    if (!IsPlainFolder(folder) || !IsPlainName(name)) return 0;
    return StoreFile(FileIn(MotifFolder(folder), name, L".mif"), 0, [&](CArchive& ar) { stitches.Serialize(ar); });
}

int g_DelMotifFile(CString folder, CString name) {
    if (!IsPlainFolder(folder) || !IsPlainName(name)) return 1;
    return DeleteLibraryFile(FileIn(MotifFolder(folder), name, L".mif"));
}

int g_GetMotifFile(CList<CStitchPos, CStitchPos>& stitches, CString folder, CString name) {
    if (!IsPlainFolder(folder) || !IsPlainName(name)) return 0;
    CFile f;
    if (!f.Open(FileIn(MotifFolder(folder), name, L".mif"), CFile::modeRead)) return 0;
    CArchive ar(&f, CArchive::load);
    int version;
    ar >> version;  // not checked
    stitches.Serialize(ar);
    ar.Close();
    f.Close();
    return 1;
}

// ---- patterns and frames ----------------------------------------------------------------

int g_GetPatternFileName(CStringList& names) { return ListFolder(LibraryFolder(L"pattern"), L".pat", names); }

int g_IsExitPatternFile(CString name) {
    return IsPlainName(name) ? CanOpen(FileIn(LibraryFolder(L"pattern"), name, L".pat")) : 0;
}

int g_DelPatternFile(CString name) {
    return IsPlainName(name) ? DeleteLibraryFile(FileIn(LibraryFolder(L"pattern"), name, L".pat")) : 1;
}

int g_CreatePatternFile(CDefinedSplitList& splits, CString name) {
    return IsPlainName(name) ? StoreSplits(splits, FileIn(LibraryFolder(L"pattern"), name, L".pat")) : 0;
}

int g_GetPatternFile(CDefinedSplitList& splits, CString name) {
    return IsPlainName(name) ? LoadSplits(splits, FileIn(LibraryFolder(L"pattern"), name, L".pat")) : 0;
}

int g_GetFrameFileName(CStringList& names) { return ListFolder(LibraryFolder(L"Frame"), L".fae", names); }

int g_IsExitFrameFile(CString name) {
    return IsPlainName(name) ? CanOpen(FileIn(LibraryFolder(L"Frame"), name, L".fae")) : 0;
}

int g_DelFrameFile(CString name) {
    return IsPlainName(name) ? DeleteLibraryFile(FileIn(LibraryFolder(L"Frame"), name, L".fae")) : 1;
}

int g_CreateFrameFile(CDefinedSplitList& splits, CString name) {
    return IsPlainName(name) ? StoreSplits(splits, FileIn(LibraryFolder(L"Frame"), name, L".fae")) : 0;
}

int g_GetFrameFile(CDefinedSplitList& splits, CString name) {
    return IsPlainName(name) ? LoadSplits(splits, FileIn(LibraryFolder(L"Frame"), name, L".fae")) : 0;
}

// ---- tatami patterns --------------------------------------------------------------------

int g_GetTatamiFileName(CStringList& names) { return ListFolder(LibraryFolder(L"Tatami"), L".ttm", names); }

int g_IsExitTatamiFile(CString name) {
    return IsPlainName(name) ? CanOpen(FileIn(LibraryFolder(L"Tatami"), name, L".ttm")) : 0;
}

int g_DelTatamiFile(CString name) {
    return IsPlainName(name) ? DeleteLibraryFile(FileIn(LibraryFolder(L"Tatami"), name, L".ttm")) : 1;
}

int g_CreateTatamiFile(int count, int* offsets, CString name) {
    if (!IsPlainName(name) || !offsets) return 0;
    return StoreFile(FileIn(LibraryFolder(L"Tatami"), name, L".ttm"), 1, [&](CArchive& ar) {
        ar << count;
        for (int i = 0; i < 24; ++i) ar << offsets[i];
    });
}

// Version 1 files hold 24 offsets; version 0 (and any other) 16.
int g_GetTatamiFile(int& count, int* offsets, CString name) {
    if (!IsPlainName(name) || !offsets) return 0;
    CFile f;
    if (!f.Open(FileIn(LibraryFolder(L"Tatami"), name, L".ttm"), CFile::modeRead)) return 0;
    CArchive ar(&f, CArchive::load);
    int version;
    ar >> version;
    ar >> count;
    int n = version == 1 ? 24 : 16;
    for (int i = 0; i < n; ++i) ar >> offsets[i];
    ar.Close();
    f.Close();
    return 1;
}

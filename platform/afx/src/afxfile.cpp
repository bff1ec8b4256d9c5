/*
 * Provides file access on POSIX descriptors, the same interface over a byte vector in memory, and
 * a save that replaces its target in one step. CFile hands reads and writes to the system without
 * a buffer of its own and throws CFileException when they fail; a failed open makes Open return
 * FALSE, which the path constructor turns into a throw. CAtomicFile writes to a temporary next to
 * the target, and its Close moves that into place; destroying it while open, or calling Abort,
 * discards the data.
 */
#include "afxfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <random>

namespace {
int CauseOf(int err) {
    switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS: return CFileException::accessDenied;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC: return CFileException::diskFull;
    default: return CFileException::genericException;
    }
}
}  // namespace

CFile::CFile() = default;

CFile::CFile(const wchar_t* path, UINT flags) {
    CFileException e;
    if (!Open(path, flags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError);
}

CFile::~CFile() {
    if (m_hFile != hFileNull) ::close(m_hFile);
    m_hFile = hFileNull;
}

BOOL CFile::Open(const wchar_t* path, UINT flags, CFileException* error) {
    if (m_hFile != hFileNull) Close();
    m_strFileName = path ? path : L"";
    int oflags = 0;
    switch (flags & 3) {
    case modeRead: oflags = O_RDONLY; break;
    case modeWrite: oflags = O_WRONLY; break;
    default: oflags = O_RDWR; break;
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
    }
    oflags |= O_CLOEXEC;
    std::string p = m_strFileName.ToUtf8();
    int fd = ::open(p.c_str(), oflags, 0644);
    if (fd < 0) {
        if (error) { error->m_cause = CauseOf(errno); error->m_lOsError = errno; }
        return FALSE;
    }
    // Opening a directory for reading succeeds on POSIX, so it is caught here before the
    // descriptor is kept.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) { error->m_cause = CFileException::accessDenied; error->m_lOsError = EISDIR; }
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

// One read call may deliver less than asked, so the loop goes on until count is met or a 0 marks
// the end; a short result therefore means end of file. A call interrupted by a signal is retried.
UINT CFile::Read(void* buf, UINT count) {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
    UINT done = 0;
    while (done < count) {
        ssize_t r = ::read(m_hFile, (char*)buf + done, count - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            AfxThrowFileException(CFileException::hardIO, errno);
        }
        if (r == 0) break;
        done += (UINT)r;
    }
    return done;
}

// Partial writes are continued from done. If an error comes midway, the bytes before it have
// already been written.
void CFile::Write(const void* buf, UINT count) {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
    UINT done = 0;
    while (done < count) {
        ssize_t r = ::write(m_hFile, (const char*)buf + done, count - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            AfxThrowFileException(CauseOf(errno), errno);
        }
        done += (UINT)r;
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
    int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    off_t r = ::lseek(m_hFile, (off_t)offset, whence);
    if (r < 0) AfxThrowFileException(CFileException::badSeek, errno);
    return (ULONGLONG)r;
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
    off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0) AfxThrowFileException(CFileException::badSeek, errno);
    return (ULONGLONG)r;
}

ULONGLONG CFile::GetLength() const {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
    struct stat st;
    if (fstat(m_hFile, &st) != 0) AfxThrowFileException(CFileException::hardIO, errno);
    return (ULONGLONG)st.st_size;
}

void CFile::SetLength(ULONGLONG len) {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
    if (ftruncate(m_hFile, (off_t)len) != 0) AfxThrowFileException(CauseOf(errno), errno);
}

void CFile::Flush() {
    if (m_hFile != hFileNull) ::fsync(m_hFile);
}

void CFile::Close() {
    if (m_hFile != hFileNull) {
        int r = ::close(m_hFile);
        // Cleared before the throw, so the destructor does not close the number again when another
        // file may have been given it.
        m_hFile = hFileNull;
        if (r != 0) AfxThrowFileException(CFileException::hardIO, errno);
    }
}

void CFile::Abort() {
    if (m_hFile != hFileNull) ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const {
    // ReverseFind gives -1 when there is no separator, so Mid starts at 0 and keeps the whole
    // name; for lib/a.txt the slash is at 3 and the result is a.txt.
    int slash = std::max(m_strFileName.ReverseFind(L'/'), m_strFileName.ReverseFind(L'\\'));
    return m_strFileName.Mid(slash + 1);
}

void CFile::Remove(const wchar_t* path) {
    std::string p = CString(path).ToUtf8();
    if (::unlink(p.c_str()) != 0) AfxThrowFileException(CauseOf(errno), errno);
}

// An existing file at newPath is replaced; a move to another file system fails.
void CFile::Rename(const wchar_t* oldPath, const wchar_t* newPath) {
    std::string a = CString(oldPath).ToUtf8(), b = CString(newPath).ToUtf8();
    if (::rename(a.c_str(), b.c_str()) != 0) AfxThrowFileException(CauseOf(errno), errno);
}

// ---- CMemFile ---------------------------------------------------------------------------

CMemFile::CMemFile(UINT growBytes) { m_data.reserve(growBytes); }
CMemFile::CMemFile(const BYTE* buffer, UINT size) : m_data(buffer, buffer + size) {}
CMemFile::~CMemFile() = default;

UINT CMemFile::Read(void* buf, UINT count) {
    if (m_pos >= m_data.size()) return 0;
    size_t n = std::min<size_t>(count, m_data.size() - m_pos);
    std::copy(m_data.begin() + (ptrdiff_t)m_pos, m_data.begin() + (ptrdiff_t)(m_pos + n), (BYTE*)buf);
    m_pos += n;
    return (UINT)n;
}

void CMemFile::Write(const void* buf, UINT count) {
    // After a Seek beyond the end the gap is filled with zeros: position 10 in a 4-byte file and 2
    // bytes written give 12 bytes, with 4 to 9 zero.
    if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
    std::copy((const BYTE*)buf, (const BYTE*)buf + count, m_data.begin() + (ptrdiff_t)m_pos);
    m_pos += count;
}

// A position past the end is accepted, where Read returns 0 and Write grows the data; one before
// the start throws badSeek.
ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == begin ? 0 : (from == current ? (LONGLONG)m_pos : (LONGLONG)m_data.size());
    LONGLONG p = base + offset;
    if (p < 0) AfxThrowFileException(CFileException::badSeek);
    m_pos = (size_t)p;
    return m_pos;
}

void CMemFile::SetLength(ULONGLONG len) {
    m_data.resize((size_t)len);
    if (m_pos > m_data.size()) m_pos = m_data.size();
}

// The contents are lost here, so Detach has to come before Close.
void CMemFile::Close() {
    m_data.clear();
    m_pos = 0;
}

std::vector<BYTE> CMemFile::Detach() {
    std::vector<BYTE> out;
    // The swap hands the bytes over without a copy and leaves an empty file that can be used
    // again.
    out.swap(m_data);
    m_pos = 0;
    return out;
}

// ---- CAtomicFile ------------------------------------------------------------------------

CAtomicFile::~CAtomicFile() {
    if (IsOpen()) Abort();
}

BOOL CAtomicFile::Open(const wchar_t* path, UINT flags, CFileException* error) {
    m_target = path ? path : L"";
    // The temporary lives in the target's folder (so the rename stays on one file system) under a
    // name that no listing of library or design files matches.
    std::random_device rd;
    int slash = m_target.ReverseFind(L'/');
    CString name;
    name.Format(L".nrvsave-%08x.tmp", (unsigned)rd());
    m_temp = m_target.Left(slash + 1) + name;
    // The caller's access bits are replaced, so the temporary is opened write-only, created and
    // truncated whatever mode was asked for.
    UINT f = (flags & ~(UINT)(modeRead | modeReadWrite | modeNoTruncate)) | modeWrite | modeCreate;
    if (!CFile::Open(m_temp.GetString(), f, error)) return FALSE;
    // From here GetFileName reports the target, not the temporary.
    m_strFileName = m_target;
    return TRUE;
}

void CAtomicFile::Close() {
    if (!IsOpen()) return;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(m_hFile) != 0) {
        int err = errno;
        Abort();
        AfxThrowFileException(CauseOf(err), err);
    }
    CFile::Close();
    std::string a = m_temp.ToUtf8(), b = m_target.ToUtf8();
    // The rename puts the new file in place as one step; if it fails, the old target is untouched
    // and the temporary is removed.
    if (::rename(a.c_str(), b.c_str()) != 0) {
        int err = errno;
        ::unlink(a.c_str());
        AfxThrowFileException(CauseOf(err), err);
    }
}

void CAtomicFile::Abort() {
    CFile::Abort();
    if (!m_temp.IsEmpty()) {
        std::string a = m_temp.ToUtf8();
        ::unlink(a.c_str());
    }
}

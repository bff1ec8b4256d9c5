// Files: CFile over a file descriptor and CMemFile over a growable buffer.
#pragma once

#include "afxtypes.h"
#include "afxexcept.h"
#include "afxstr.h"
#include <vector>

class AFX_API CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile();
    CFile(const wchar_t* path, UINT flags);  // throws CFileException
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure; the cause goes to *error when given.
    virtual BOOL Open(const wchar_t* path, UINT flags, CFileException* error = nullptr);
    BOOL Open(const CString& path, UINT flags, CFileException* error = nullptr) { return Open(path.GetString(), flags, error); }
    virtual UINT Read(void* buf, UINT count);
    virtual void Write(const void* buf, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG len);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    static void Remove(const wchar_t* path);                          // throws CFileException
    static void Rename(const wchar_t* oldPath, const wchar_t* newPath);  // throws CFileException

    int m_hFile = hFileNull;

protected:
    CString m_strFileName;
};

class AFX_API CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(const BYTE* buffer, UINT size);  // a read-only copy of the bytes
    ~CMemFile() override;

    BOOL Open(const wchar_t*, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buf, UINT count) override;
    void Write(const void* buf, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG len) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

    // Direct access to the bytes written so far.
    const std::vector<BYTE>& Data() const { return m_data; }
    std::vector<BYTE> Detach();

private:
    std::vector<BYTE> m_data;
    size_t m_pos = 0;
};

// Writes a file through a temporary beside it and renames it over the target only when all is
// written, so a failed save never leaves a half-written file over a good one.
class AFX_API CAtomicFile : public CFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile() override;  // an uncommitted file is dropped
    BOOL Open(const wchar_t* path, UINT flags, CFileException* error = nullptr) override;
    void Close() override;  // commits
    void Abort() override;  // drops the temporary, keeps the old file

private:
    CString m_target;
    CString m_temp;
};

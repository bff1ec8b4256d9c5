// CArchive: the framework's archive byte format over a CFile. Little-endian values, 16-bit
// counts with the 0xFFFF escape, length-prefixed strings, and the object format: new-class tag
// 0xFFFF with schema and class name, 0x8000 + class index for a class already seen, and the
// running index of an object already written. Classes and objects share one index from 1.
#pragma once

#include "afxtypes.h"
#include "afxexcept.h"
#include "afxstr.h"
#include "afxobj.h"
#include "afxfile.h"
#include <unordered_map>
#include <vector>
#include <string>

class AFX_API CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // Class lookups on loading go to the registry of the module that builds the archive.
    CArchive(CFile* file, UINT mode, int bufSize = 4096, void* buf = nullptr)
        : CArchive(file, mode, &AfxModuleClassRegistry(), 0) { (void)bufSize; (void)buf; }
    CArchive(CFile* file, UINT mode, CClassRegistry* registry, int)
        : m_pFile(file), m_nMode(mode), m_pRegistry(registry) {}
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }
    void Flush();
    void Close();
    void Abort() { m_pFile = nullptr; }

    // The schema of the object being loaded, for versionable classes.
    UINT GetObjectSchema() { UINT s = m_nObjectSchema; m_nObjectSchema = (UINT)-1; return s; }
    void SetObjectSchema(UINT s) { m_nObjectSchema = s; }

    // Raw bytes. Read returns how many bytes it got (fewer at the end of the file).
    UINT Read(void* buf, UINT count);
    void Write(const void* buf, UINT count);
    // Exactly count bytes or the end-of-file exception.
    void ReadExact(void* buf, UINT count);
    // Bytes left before the end of the underlying file, for checks before allocating.
    ULONGLONG BytesLeft() const;

    CArchive& operator<<(BYTE v) { WriteRaw(&v, 1); return *this; }
    CArchive& operator<<(char v) { WriteRaw(&v, 1); return *this; }
    CArchive& operator<<(bool v) { BYTE b = v ? 1 : 0; WriteRaw(&b, 1); return *this; }
    CArchive& operator<<(WORD v) { return WriteLE(v); }
    CArchive& operator<<(short v) { return WriteLE((WORD)v); }
    CArchive& operator<<(int v) { return WriteLE((DWORD)v); }
    CArchive& operator<<(UINT v) { return WriteLE(v); }
    CArchive& operator<<(LONGLONG v) { return WriteLE((ULONGLONG)v); }
    CArchive& operator<<(ULONGLONG v) { return WriteLE(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s) { WriteString(s); return *this; }
    CArchive& operator<<(const CObject* p) { WriteObject(p); return *this; }

    CArchive& operator>>(BYTE& v) { ReadExact(&v, 1); return *this; }
    CArchive& operator>>(char& v) { ReadExact(&v, 1); return *this; }
    CArchive& operator>>(bool& v) { BYTE b; ReadExact(&b, 1); v = b != 0; return *this; }
    CArchive& operator>>(WORD& v) { return ReadLE(v); }
    CArchive& operator>>(short& v) { WORD w; ReadLE(w); v = (short)w; return *this; }
    CArchive& operator>>(int& v) { DWORD d; ReadLE(d); v = (int)d; return *this; }
    CArchive& operator>>(UINT& v) { return ReadLE(v); }
    CArchive& operator>>(LONGLONG& v) { ULONGLONG u; ReadLE(u); v = (LONGLONG)u; return *this; }
    CArchive& operator>>(ULONGLONG& v) { return ReadLE(v); }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& s) { s = ReadStringObject(); return *this; }
    CArchive& operator>>(CObject*& p) { p = ReadObject(nullptr); return *this; }

    void WriteCount(ULONGLONG count);
    ULONGLONG ReadCount();
    void WriteString(const CString& s);
    CString ReadStringObject();

    void WriteObject(const CObject* p);
    // Loads the next object; when wanted is given, the loaded class must derive from it.
    CObject* ReadObject(const CRuntimeClass* wanted);
    // Loading: with this set, a second reference to an object already read is refused (bad
    // index), for formats whose every object has one owner.
    void SetObjectsReadOnce(bool once) { m_bObjectsReadOnce = once; }
    void WriteClass(const CRuntimeClass* c);
    CRuntimeClass* ReadClass(const CRuntimeClass* wanted = nullptr, UINT* schema = nullptr);

    CObject* m_pDocument = nullptr;

private:
    template <class T> CArchive& WriteLE(T v) {
        BYTE b[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = (BYTE)((ULONGLONG)v >> (8 * i));
        WriteRaw(b, sizeof(T));
        return *this;
    }
    template <class T> CArchive& ReadLE(T& v) {
        BYTE b[sizeof(T)];
        ReadExact(b, sizeof(T));
        ULONGLONG u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) u |= (ULONGLONG)b[i] << (8 * i);
        v = (T)u;
        return *this;
    }
    void WriteRaw(const void* p, UINT n);
    void CheckStoring() const;
    void CheckLoading() const;
    CRuntimeClass* ReadClassTag(WORD tag, UINT* schema);

    void FillBuffer();
    void FlushBuffer();

    CFile* m_pFile;
    UINT m_nMode;
    // Storing: bytes not yet written. Loading: bytes read ahead, consumed from m_nBufPos.
    std::vector<BYTE> m_buf;
    size_t m_nBufPos = 0;
    CClassRegistry* m_pRegistry;
    UINT m_nObjectSchema = (UINT)-1;
    // Storing: index of each class and object written. Loading: the table by index.
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<std::pair<CRuntimeClass*, CObject*>> m_loadArray;  // index 0 is null
    std::unordered_map<DWORD, UINT> m_classSchema;  // schema each loaded class entry was stored with
    DWORD m_nNextIndex = 1;
    bool m_bObjectsReadOnce = false;
};

// Inline archive helpers for CObject pointers of derived classes.
template <class T>
inline CArchive& AfxReadObjectAs(CArchive& ar, T*& p) {
    p = static_cast<T*>(ar.ReadObject(RUNTIME_CLASS(T)));
    return ar;
}

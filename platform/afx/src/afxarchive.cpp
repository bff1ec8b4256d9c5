/*
 * Stores and loads primitive values, strings and object graphs as a tagged binary stream over a
 * CFile, through one buffer of about 64 KB. While storing, m_buf holds bytes waiting to be
 * written; while loading, it holds bytes read ahead, consumed up to m_nBufPos. Classes and objects
 * share one index sequence: m_storeMap records the numbers given out while storing, and
 * m_loadArray has to grow in the same order while loading, or later references would point at the
 * wrong entry. Close lets a failed final flush reach the caller, whereas the destructor swallows
 * it.
 */
#include "afxarchive.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr WORD wNullTag = 0;
// Tags are 16 bits wide: the top bit marks a class, a plain value refers to an object, and 0x7FFF
// announces a DWORD with the full index, its class flag in bit 31.
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD dwBigClassTag = 0x80000000;
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
constexpr size_t kBufSize = 64 * 1024;
}  // namespace

CArchive::~CArchive() {
    try {
        if (m_pFile && IsStoring()) FlushBuffer();
    } catch (CException* e) {
        e->Delete();
    }
}

void CArchive::CheckStoring() const {
    if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly);
    if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
}

void CArchive::CheckLoading() const {
    if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly);
    if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException);
}

void CArchive::FlushBuffer() {
    if (!m_buf.empty() && m_pFile) {
        m_pFile->Write(m_buf.data(), (UINT)m_buf.size());
        m_buf.clear();
    }
}

void CArchive::Flush() {
    if (IsStoring()) FlushBuffer();
}

void CArchive::Close() {
    if (m_pFile && IsStoring()) FlushBuffer();
    // The file is only detached, not closed; later reads and writes fail the null check in
    // CheckLoading or CheckStoring.
    m_pFile = nullptr;
}

void CArchive::WriteRaw(const void* p, UINT n) {
    CheckStoring();
    const BYTE* b = static_cast<const BYTE*>(p);
    // A large block skips the buffer, but the pending bytes must go out first to keep the stream
    // in order.
    if (n >= kBufSize) {
        FlushBuffer();
        m_pFile->Write(b, n);
        return;
    }
    m_buf.insert(m_buf.end(), b, b + n);
    if (m_buf.size() >= kBufSize) FlushBuffer();
}

void CArchive::Write(const void* buf, UINT count) { WriteRaw(buf, count); }

// Drops the consumed front of the buffer and appends what the file yields; Read takes an
// unchanged, empty buffer as end of data.
void CArchive::FillBuffer() {
    if (m_nBufPos > 0) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + (ptrdiff_t)m_nBufPos);
        m_nBufPos = 0;
    }
    // A memory file tells what it still holds without a system call: a short one is not
    // padded to a whole buffer first.
    size_t want = kBufSize;
    if (const auto* memory = dynamic_cast<const CMemFile*>(m_pFile)) {
        const ULONGLONG len = memory->GetLength(), pos = memory->GetPosition();
        want = (size_t)std::min<ULONGLONG>(kBufSize, len > pos ? len - pos : 0);
    }
    size_t have = m_buf.size();
    m_buf.resize(have + want);
    UINT got = want ? m_pFile->Read(m_buf.data() + have, (UINT)want) : 0;
    m_buf.resize(have + got);
}

// Returns a short count at end of data; ReadExact turns that into endOfFile. With 10,000 bytes
// buffered, a request for 100,000 copies those, then reads the other 90,000 directly, as that is
// at least 65,536.
UINT CArchive::Read(void* buf, UINT count) {
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(buf);
    UINT done = 0;
    while (done < count) {
        size_t avail = m_buf.size() - m_nBufPos;
        if (avail == 0) {
            if (count - done >= kBufSize) {
                // Large reads go straight to the file.
                UINT got = m_pFile->Read(out + done, count - done);
                done += got;
                break;
            }
            FillBuffer();
            avail = m_buf.size() - m_nBufPos;
            if (avail == 0) break;
        }
        size_t n = std::min<size_t>(avail, count - done);
        std::memcpy(out + done, m_buf.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += (UINT)n;
    }
    return done;
}

void CArchive::ReadExact(void* buf, UINT count) {
    if (Read(buf, count) != count) AfxThrowArchiveException(CArchiveException::endOfFile);
}

// The file position runs ahead of the reader by the buffered bytes. For a 70,000-byte file with
// 65,536 loaded and 100 consumed, this gives 4,464 + 65,436 = 69,900.
ULONGLONG CArchive::BytesLeft() const {
    if (!m_pFile) return 0;
    ULONGLONG len = m_pFile->GetLength(), pos = m_pFile->GetPosition();
    ULONGLONG fileLeft = len > pos ? len - pos : 0;
    return fileLeft + (IsLoading() ? (ULONGLONG)(m_buf.size() - m_nBufPos) : 0);
}

CArchive& CArchive::operator<<(float v) {
    DWORD d;
    std::memcpy(&d, &v, 4);
    return WriteLE(d);
}
CArchive& CArchive::operator<<(double v) {
    ULONGLONG d;
    std::memcpy(&d, &v, 8);
    return WriteLE(d);
}
CArchive& CArchive::operator>>(float& v) {
    DWORD d;
    ReadLE(d);
    std::memcpy(&v, &d, 4);
    return *this;
}
CArchive& CArchive::operator>>(double& v) {
    ULONGLONG d;
    ReadLE(d);
    std::memcpy(&v, &d, 8);
    return *this;
}

// 0xFFFF is the escape for a DWORD count, so 65,535 itself takes the long form: 65,534 is stored
// as one WORD, 70,000 as 0xFFFF and then 0x00011170.
void CArchive::WriteCount(ULONGLONG count) {
    if (count < 0xFFFF) {
        *this << (WORD)count;
    } else {
        *this << (WORD)0xFFFF;
        *this << (DWORD)count;
    }
}

ULONGLONG CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD d;
    *this >> d;
    return d;
}

// Writes 0xFF and 0xFFFE as the mark of UTF-16 text, then the length in code units, then the units
// low byte first. The top value of a length field is the escape to the next wider one: 300 units
// give 0xFF, then 0x012C.
void CArchive::WriteString(const CString& s) {
    const std::u16string& u = s.Utf16();
    size_t n = u.size();
    *this << (BYTE)0xFF << (WORD)0xFFFE;
    // 0xFFFE is kept out of the WORD form because ReadStringObject knows it as the wide mark; from
    // there on the DWORD form is used.
    if (n < 0xFF) {
        *this << (BYTE)n;
    } else if (n < 0xFFFE) {
        *this << (BYTE)0xFF << (WORD)n;
    } else {
        *this << (BYTE)0xFF << (WORD)0xFFFF << (DWORD)n;
    }
    std::vector<BYTE> bytes(n * 2);
    for (size_t i = 0; i < n; ++i) {
        bytes[2 * i] = (BYTE)(u[i] & 0xFF);
        bytes[2 * i + 1] = (BYTE)(u[i] >> 8);
    }
    if (n) WriteRaw(bytes.data(), (UINT)bytes.size());
}

CString CArchive::ReadStringObject() {
    bool wide = false;
    ULONGLONG len;
    BYTE b;
    *this >> b;
    if (b < 0xFF) {
        len = b;
    } else {
        WORD w;
        *this >> w;
        if (w == 0xFFFE) {
            wide = true;
            *this >> b;
            if (b < 0xFF) {
                len = b;
                goto have_len;
            }
            *this >> w;
        }
        if (w < 0xFFFF) {
            len = w;
        } else {
            DWORD d;
            *this >> d;
            len = d;
        }
    }
have_len:
    ULONGLONG bytes = wide ? len * 2 : len;
    // The length comes from the stream, so it is checked before the vector is allocated; a damaged
    // one fails here instead of requesting a huge block.
    if (bytes > BytesLeft()) AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> raw((size_t)bytes);
    if (bytes) ReadExact(raw.data(), (UINT)bytes);
    if (!wide) return CString(AfxAnsiToUtf16((const char*)raw.data(), raw.size()));
    std::u16string u((size_t)len, u'\0');
    for (size_t i = 0; i < (size_t)len; ++i) u[i] = (char16_t)(raw[2 * i] | (raw[2 * i + 1] << 8));
    return CString(std::move(u));
}

// ---- objects ----------------------------------------------------------------------------

void CArchive::WriteClass(const CRuntimeClass* c) {
    CheckStoring();
    auto it = m_storeMap.find(c);
    if (it != m_storeMap.end()) {
        DWORD idx = it->second;
        // 0x8000 | 0x7FFF would equal wNewClassTag, so indexes from 0x7FFF up take the DWORD form.
        if (idx < wBigObjectTag) {
            *this << (WORD)(wClassTag | idx);
        } else {
            *this << wBigObjectTag << (DWORD)(dwBigClassTag | idx);
        }
        return;
    }
    if (m_nNextIndex >= nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex);
    size_t nameLen = std::strlen(c->m_lpszClassName);
    *this << wNewClassTag << (WORD)c->m_wSchema << (WORD)nameLen;
    WriteRaw(c->m_lpszClassName, (UINT)nameLen);
    m_storeMap[c] = m_nNextIndex++;
}

void CArchive::WriteObject(const CObject* p) {
    CheckStoring();
    if (!p) {
        *this << wNullTag;
        return;
    }
    auto it = m_storeMap.find(p);
    if (it != m_storeMap.end()) {
        DWORD idx = it->second;
        if (idx < wBigObjectTag) {
            *this << (WORD)idx;
        } else {
            *this << wBigObjectTag << idx;
        }
        return;
    }
    WriteClass(p->GetRuntimeClass());
    if (m_nNextIndex >= nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex);
    // The object gets its number before its contents are written, so a pointer back to it, even in
    // a cycle, becomes a reference instead of endless recursion. The class is numbered first: a
    // new class at index 5 puts its object at 6, and a later object of that class starts with tag
    // 0x8005.
    m_storeMap[p] = m_nNextIndex++;
    const_cast<CObject*>(p)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClassTag(WORD tag, UINT* schema) {
    if (tag == wNewClassTag) {
        WORD wSchema, nameLen;
        *this >> wSchema >> nameLen;
        if (nameLen == 0 || nameLen > 64) AfxThrowArchiveException(CArchiveException::badClass);
        char name[65];
        ReadExact(name, nameLen);
        name[nameLen] = 0;
        CRuntimeClass* c = m_pRegistry ? m_pRegistry->Find(name) : nullptr;
        // The stream holds no object sizes, so an unknown class cannot be skipped and ends the
        // load.
        if (!c) AfxThrowArchiveException(CArchiveException::badClass);
        // Slot 0 is kept for null, so the first class read lands at index 1.
        if (m_loadArray.empty()) m_loadArray.push_back({nullptr, nullptr});
        if (m_loadArray.size() >= nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex);
        m_loadArray.push_back({c, nullptr});
        m_classSchema[(DWORD)m_loadArray.size() - 1] = wSchema;
        if (schema) *schema = wSchema;
        return c;
    }
    AfxThrowArchiveException(CArchiveException::badClass);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* wanted, UINT* schema) {
    CheckLoading();
    if (m_loadArray.empty()) m_loadArray.push_back({nullptr, nullptr});
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == wBigObjectTag) {
        *this >> obTag;
    } else {
        // Spreads a short tag to the DWORD layout: 0x8005 becomes 0x80000005, and 0x0005 stays 5.
        // wNewClassTag becomes 0x80007FFF and so passes the class test below.
        obTag = ((DWORD)(tag & wClassTag) << 16) | (tag & ~wClassTag);
    }
    if (!(obTag & dwBigClassTag)) AfxThrowArchiveException(CArchiveException::badClass);
    CRuntimeClass* c;
    UINT loadedSchema = 0;
    if (tag == wNewClassTag) {
        c = ReadClassTag(tag, &loadedSchema);
    } else {
        DWORD idx = obTag & ~dwBigClassTag;
        // A class entry has first set and an object entry has second set, so index 0 and object
        // entries are refused as class references.
        if (idx == 0 || idx >= m_loadArray.size() || !m_loadArray[idx].first || m_loadArray[idx].second)
            AfxThrowArchiveException(CArchiveException::badIndex);
        c = m_loadArray[idx].first;
        loadedSchema = c->m_wSchema & 0xFFFF;
        // The class entry keeps the schema it was stored with.
        auto s = m_classSchema.find(idx);
        if (s != m_classSchema.end()) loadedSchema = s->second;
    }
    if (wanted && !c->IsDerivedFrom(wanted)) AfxThrowArchiveException(CArchiveException::badClass);
    if (schema) *schema = loadedSchema;
    return c;
}

// Returns null, an object loaded earlier, or a new one. The same pointer can come back several
// times, and the archive's destructor does not delete it.
CObject* CArchive::ReadObject(const CRuntimeClass* wanted) {
    CheckLoading();
    if (m_loadArray.empty()) m_loadArray.push_back({nullptr, nullptr});
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == wBigObjectTag) {
        *this >> obTag;
    } else {
        obTag = ((DWORD)(tag & wClassTag) << 16) | (tag & ~wClassTag);
    }

    if (!(obTag & dwBigClassTag)) {
        // An object already read, or null.
        if (obTag == 0) return nullptr;
        if (obTag >= m_loadArray.size() || !m_loadArray[obTag].second || m_bObjectsReadOnce)
            AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* p = m_loadArray[obTag].second;
        if (wanted && !p->IsKindOf(wanted)) AfxThrowArchiveException(CArchiveException::badClass);
        return p;
    }

    CRuntimeClass* c;
    UINT loadedSchema;
    if (tag == wNewClassTag) {
        c = ReadClassTag(tag, &loadedSchema);
    } else {
        DWORD idx = obTag & ~dwBigClassTag;
        if (idx == 0 || idx >= m_loadArray.size() || !m_loadArray[idx].first || m_loadArray[idx].second)
            AfxThrowArchiveException(CArchiveException::badIndex);
        c = m_loadArray[idx].first;
        loadedSchema = m_classSchema.count(idx) ? m_classSchema[idx] : (c->m_wSchema & 0xFFFF);
    }
    if (wanted && !c->IsDerivedFrom(wanted)) AfxThrowArchiveException(CArchiveException::badClass);
    // Without VERSIONABLE_SCHEMA the numbers must match: a class at schema 2 refuses data stored
    // at 1. With it, Serialize runs and has to cope with the other layout.
    if (!(c->m_wSchema & VERSIONABLE_SCHEMA) && (c->m_wSchema & 0xFFFF) != loadedSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);

    CObject* p = c->CreateObject();
    if (!p) AfxThrowArchiveException(CArchiveException::badClass);
    if (m_loadArray.size() >= nMaxMapCount) {
        delete p;
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    size_t slot = m_loadArray.size();
    // Mirrors WriteObject: the slot is taken before Serialize so that references back to this
    // object resolve while it is still loading.
    m_loadArray.push_back({nullptr, p});
    // A nested ReadObject that builds an object resets this to -1, so a Serialize that needs the
    // schema has to fetch it before loading child objects.
    m_nObjectSchema = loadedSchema;
    try {
        p->Serialize(*this);
    } catch (...) {
        // The slot is emptied, not removed, so the indexes of entries added after it still hold
        // and no reference can reach the deleted object.
        m_loadArray[slot].second = nullptr;
        delete p;
        throw;
    }
    m_nObjectSchema = (UINT)-1;
    return p;
}

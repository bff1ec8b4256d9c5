// Byte strings written out by hand in the archive's format, and store/load helpers for records.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "afx.h"

using Bytes = std::vector<BYTE>;

// Appends values in the archive's little-endian form.
class ByteWriter {
public:
    ByteWriter& B(BYTE v) { m_bytes.push_back(v); return *this; }
    ByteWriter& W(WORD v) { return B((BYTE)v).B((BYTE)(v >> 8)); }
    ByteWriter& I(int v) { for (int i = 0; i < 4; ++i) B((BYTE)((DWORD)v >> (8 * i))); return *this; }
    ByteWriter& Is(std::initializer_list<int> values) { for (int v : values) I(v); return *this; }
    ByteWriter& D(double v)
    {
        ULONGLONG u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) B((BYTE)(u >> (8 * i)));
        return *this;
    }
    // Unicode marker, a one-byte count, UTF-16 code units (ASCII text only).
    ByteWriter& S(const std::string& ascii)
    {
        B(0xFF).W(0xFFFE).B((BYTE)ascii.size());
        for (char c : ascii) W((WORD)c);
        return *this;
    }
    ByteWriter& Append(const Bytes& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); return *this; }
    const Bytes& Get() const { return m_bytes; }
    operator Bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

template <class R>
Bytes StoreRecord(R& record)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    return f.Data();
}

struct LoadResult {
    bool known;
    ULONGLONG left;  // bytes not read
};

template <class R>
LoadResult LoadRecord(R& record, const Bytes& bytes)
{
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    bool known = record.Serialize(ar);
    return {known, ar.BytesLeft()};
}

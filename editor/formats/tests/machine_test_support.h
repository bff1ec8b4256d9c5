// Stitch lists and byte strings for the machine-file tests.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "afx.h"
#include "common/stitchpos.h"

namespace machinetest {

// A stitch at (x, y) design units with its codes.
inline CStitchPos S(int x, int y, int func = 0, int attr = 0, int kind = 1, int needle = 0)
{
    CStitchPos s(x, y);
    s.nFuncCode = (BYTE)func;
    s.nAttrCode = (BYTE)attr;
    s.nStitchKind = (BYTE)kind;
    s.nNeedle = (BYTE)needle;
    return s;
}

inline CStitchPosList List(std::initializer_list<CStitchPos> stitches)
{
    CStitchPosList l;
    for (const CStitchPos& s : stitches) l.AddTail(s);
    return l;
}

inline std::vector<CStitchPos> Vec(const CStitchPosList& l)
{
    std::vector<CStitchPos> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

inline std::vector<BYTE> Bytes(std::initializer_list<int> b)
{
    std::vector<BYTE> v;
    for (int x : b) v.push_back((BYTE)x);
    return v;
}

inline void Append(std::vector<BYTE>& to, std::initializer_list<int> b)
{
    for (int x : b) to.push_back((BYTE)x);
}

// n copies of a record.
inline void Repeat(std::vector<BYTE>& to, int n, std::initializer_list<int> b)
{
    for (int i = 0; i < n; ++i) Append(to, b);
}

// A file of the family: a blank header of the given size, then the records.
inline std::vector<BYTE> File(std::initializer_list<int> records, size_t header = 512)
{
    std::vector<BYTE> v(header, ' ');
    Append(v, records);
    return v;
}

inline std::string Hex(const std::vector<BYTE>& v, size_t from = 0)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = from; i < v.size(); ++i) {
        s += d[v[i] >> 4];
        s += d[v[i] & 15];
        s += ((i - from) % 3 == 2) ? '\n' : ' ';
    }
    return s;
}

}  // namespace machinetest

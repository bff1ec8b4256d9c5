// Letter fonts written out by hand from the format's rules, for the tests.
#pragma once

#include <gtest/gtest.h>

#include "glyphor/letters.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace fontbuilder {
namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

inline void Append(Bytes& a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); }
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes r;
    for (const Bytes& p : parts) Append(r, p);
    return r;
}
inline void PutD(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }

// Unsigned number: 7 bits per byte, low first, high bit = more follows.
inline Bytes U(uint32_t v) {
    Bytes b;
    do {
        BYTE c = v & 0x7F;
        v >>= 7;
        b.push_back(v ? (BYTE)(c | 0x80) : c);
    } while (v);
    return b;
}
// Signed number: zigzag, a 15-bit little-endian word, then 7-bit continuations.
inline Bytes S(int v) {
    uint32_t z = ((uint32_t)v << 1) ^ (uint32_t)(v >> 31);
    Bytes b;
    uint32_t w = z & 0x7FFF;
    if (z >> 15) w |= 0x8000;
    b.push_back((BYTE)w);
    b.push_back((BYTE)(w >> 8));
    if (z >> 15) {
        BYTE c = (z >> 15) & 0x7F;
        b.push_back((z >> 22) ? (BYTE)(c | 0x80) : c);
        if (z >> 22) b.push_back((z >> 22) & 0x7F);
    }
    return b;
}
inline Bytes Cmd(int code, const Bytes& payload) {
    return Cat({U((uint32_t)code << 1), U((uint32_t)payload.size() << 2), payload});
}
// The 36-byte template head; byte 3 is the record kind for a stored record.
inline Bytes Head(BYTE kind = 13) {
    Bytes h(36, 0);
    h[3] = kind;
    return h;
}
struct Dir {
    BYTE base1;
    float off1;
    BYTE base2;
    float off2;
};
inline Bytes NewCell(std::initializer_list<Dir> dirs = {}) {
    Bytes p = {(BYTE)dirs.size(), (BYTE)(dirs.size() >> 8)};
    for (const Dir& d : dirs) {
        uint32_t u;
        p.push_back(d.base1);
        std::memcpy(&u, &d.off1, 4);
        PutD(p, u);
        p.push_back(d.base2);
        std::memcpy(&u, &d.off2, 4);
        PutD(p, u);
    }
    return Cmd(6, p);
}
struct Node {
    BYTE kind;
    std::vector<std::pair<int, int>> pts;  // relative, as stored
};
inline Bytes PathPayload(const std::vector<Node>& nodes, uint32_t declared) {
    Bytes p = Cat({U(0), U(declared)});
    for (const Node& n : nodes) {
        p.push_back(n.kind);
        for (auto& pt : n.pts) Append(p, Cat({S(pt.first), S(pt.second)}));
    }
    return p;
}
inline Bytes Path(const std::vector<Node>& nodes) { return Cmd(1, PathPayload(nodes, (uint32_t)nodes.size())); }
inline Bytes Box(int x1, int y1, int x2, int y2) { return Cmd(46, Cat({S(x1), S(y1), S(x2), S(y2)})); }

// A compressed record: the inflated size, then the zlib stream of the decoded stream.
inline Bytes Compressed(const Bytes& decoded) {
    uLongf n = compressBound(decoded.size());
    Bytes z(n);
    EXPECT_EQ(compress2(z.data(), &n, decoded.data(), decoded.size(), 9), Z_OK);
    z.resize(n);
    Bytes r;
    PutD(r, (uint32_t)decoded.size());
    Append(r, z);
    return r;
}

struct Entry {
    std::string name;  // the UTF-16 name, ASCII here
    Bytes record;
    int start = -1;    // 64-byte units; -1 places the record behind the previous one, others name a start only
    int size = -1;     // -1 for the record's length
};

// 128-byte directory entry with the name, start and size fields.
inline Bytes DirEntry(const std::string& name, uint32_t start, uint32_t size) {
    Bytes e(128, 0);
    for (size_t i = 0; i < name.size() && i < 31; ++i) e[2 * i] = (BYTE)name[i];
    for (int i = 0; i < 4; ++i) {
        e[116 + i] = (BYTE)(start >> (8 * i));
        e[120 + i] = (BYTE)(size >> (8 * i));
    }
    return e;
}

// Directory (root entry first, then the entries, padded to whole sectors) and glyph data.
inline void Blocks(const std::vector<Entry>& entries, Bytes& dir, Bytes& data) {
    dir = DirEntry("Root Entry", 0, 0);
    data.clear();
    for (const Entry& e : entries) {
        uint32_t start = e.start != -1 ? (uint32_t)e.start : (uint32_t)(data.size() / 64);
        if (e.start == -1) {
            Append(data, e.record);
            data.resize((data.size() + 63) / 64 * 64, 0);
        }
        Append(dir, DirEntry(e.name, start, e.size >= 0 ? (uint32_t)e.size : (uint32_t)e.record.size()));
    }
    dir.resize((dir.size() + 511) / 512 * 512, 0);
}

inline Bytes LetFile(const std::vector<Entry>& entries) {
    Bytes dir, data;
    Blocks(entries, dir, data);
    Bytes f;
    PutD(f, (uint32_t)(dir.size() / 512));
    PutD(f, (uint32_t)dir.size());
    PutD(f, (uint32_t)data.size());
    Append(f, dir);
    Append(f, data);
    return f;
}

inline void WriteFile(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write((const char*)b.data(), (std::streamsize)b.size());
}

// A temporary program folder with its "letter" folder.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* out = std::getenv("NRV_TEST_OUTPUT");
        fs::path base = out ? fs::path(out) : fs::temp_directory_path();
        std::string tmpl = (base / "glyphor-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        fs::create_directory(root / "letter");
        AfxSetProgramFolderOverride(CString::FromUtf8(root.string()));
    }
    void TearDown() override {
        AfxSetProgramFolderOverride(CString());
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    int Install(const std::string& name, const Bytes& file) {
        WriteFile(root / "letter" / (name + ".let"), file);
        return g_SetFontPathNameLet(CString::FromUtf8(name));
    }
    // Loads a font of one stored glyph (code 0x41) made of the head and these commands.
    int Glyph(const Bytes& commands, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2) {
        EXPECT_EQ(Install("one", LetFile({{"41", Cat({Head(), commands})}})), 1);
        return g_GetCharPath(0x41, cells, p1, p2);
    }
    fs::path root;
};

// The points of a path with their node kinds.
struct KPt {
    int x, y, kind;
    bool operator==(const KPt& o) const { return x == o.x && y == o.y && kind == o.kind; }
};
inline std::ostream& operator<<(std::ostream& os, const KPt& p) { return os << "(" << p.x << "," << p.y << ":" << p.kind << ")"; }
inline std::vector<KPt> PointsOf(const CCharPath& path) {
    std::vector<KPt> v;
    for (POSITION p = path.m_listPoint.GetHeadPosition(); p;) {
        const CTPoint& t = path.m_listPoint.GetNext(p);
        v.push_back({t.x, t.y, t.nType});
    }
    return v;
}
template <class T, class A>
std::vector<T> ToVector(const CList<T, A>& l) {
    std::vector<T> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}
}  // namespace fontbuilder

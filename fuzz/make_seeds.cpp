// Writes the fuzz seeds into <seeds folder>/<target>/: library files and archives by our own
// writers, fonts, glyph streams and geometry inputs byte by byte from their formats.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fendral/libraryfiles.h"
#include "fontbuilder.h"

namespace fs = std::filesystem;
using namespace fontbuilder;

namespace {

// Set once by main before the seed functions run. Seed builds its paths from it, so an earlier
// call would write relative to the current folder.
fs::path g_root;

// Target and name alone form the path, so two seeds of one target need different names.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(g_root / target);
    WriteFile(g_root / target / name, bytes);
}

Bytes ReadAll(const fs::path& p) {
    // Binary mode and stream-buffer iterators copy the bytes unchanged, with no skipping of white
    // space.
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ArchiveSeeds() {
    // The memory file is declared outside the block so that it outlives the archive writing into
    // it. Detach may take the bytes only after Close has flushed them.
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        CObList objects;
        // The list holds plain pointers and deletes nothing, and line stands in it twice, at
        // positions 0 and 3. So the objects are freed one by one below; deleting the list element
        // by element would free line twice. The unnamed object is found again at index 2.
        auto* line = new CComplexline;
        line->m_bClosed = 1;
        line->m_listPoint.AddTail(CTPoint(0, 0));
        line->m_listPoint.AddTail(CTPoint(100, 0, TPOINT_CONTROL));
        line->m_listPoint.AddTail(CTPoint(100, 100));
        line->RecalcBoundRect();
        auto* split = new CDefinedSplit;
        split->m_listPoint.AddTail(CTPoint(-5, 7));
        objects.AddTail(line);
        objects.AddTail(split);
        objects.AddTail(new CComplexline);  // the class again, by its index
        objects.AddTail(line);              // the object again, by its index
        objects.Serialize(ar);
        CList<CTPoint, CTPoint> points;
        points.AddTail(CTPoint(1, 2, TPOINT_SMOOTH, 1));
        points.Serialize(ar);
        CList<CStitchPos, CStitchPos> stitches;
        stitches.AddTail(CStitchPos(3, 4));
        stitches.Serialize(ar);
        ar << CString(L"name");
        ar.Close();
        delete line;
        delete split;
        delete objects.GetAt(objects.FindIndex(2));
    }
    Seed("archive", "records", f.Detach());
}

void LibraryFileSeeds() {
    const fs::path folder = fs::temp_directory_path() / "nrv-seeds";
    // Leftovers of an interrupted run go first, because the folder has a fixed name and its old
    // files would mix with the new ones.
    fs::remove_all(folder);
    for (const char* d : {"theme", "pattern", "Frame", "Tatami"}) fs::create_directories(folder / d);
    // The library writers take only names, not paths. The override sends their output to the
    // temporary folder, so it has to be set before the first g_Create call.
    AfxSetProgramFolderOverride(CString::FromUtf8(folder.string() + "/"));
    CList<CStitchPos, CStitchPos> stitches;
    stitches.AddTail(CStitchPos(10, 20));
    stitches.AddTail(CStitchPos(-30, 40));
    g_CreateMotifFolder(L"f");
    g_CreateMotifFile(stitches, L"f", L"m");
    CDefinedSplitList splits;
    // Makes one open split from (0,0) to (50,0) and one closed split from (0,0) to (50,25), so
    // both values of the flag reach the files.
    for (int closed = 0; closed < 2; ++closed) {
        auto* s = new CDefinedSplit;
        s->m_bClosed = closed;
        s->m_listPoint.AddTail(CTPoint(0, 0));
        s->m_listPoint.AddTail(CTPoint(50, 25 * closed));
        splits.AddTail(s);
    }
    // The pattern and the frame are written from the same splits, which therefore must live until
    // both calls are done. The list does not own them.
    g_CreatePatternFile(splits, L"p");
    g_CreateFrameFile(splits, L"p");
    while (!splits.IsEmpty()) delete splits.RemoveHead();
    int offsets[24];
    // 7 and 24 share no factor, so the offsets run 0, 7, 14, 21, 4, 11 and so on, and each value
    // from 0 to 23 appears exactly once.
    for (int i = 0; i < 24; ++i) offsets[i] = i * 7 % 24;
    g_CreateTatamiFile(5, offsets, L"t");
    // The files are read back under the folder spelling used when the folders were made. Case
    // matters on Linux, and this must happen before the folder is removed.
    Seed("libraryfiles", "motif", ReadAll(folder / "theme" / "f" / "m.mif"));
    Seed("libraryfiles", "pattern", ReadAll(folder / "pattern" / "p.pat"));
    Seed("libraryfiles", "frame", ReadAll(folder / "Frame" / "p.fae"));
    Seed("libraryfiles", "tatami", ReadAll(folder / "Tatami" / "t.ttm"));
    AfxSetProgramFolderOverride(CString());
    fs::remove_all(folder);
}

// A glyph of two cells' worth of commands: a curve path, a corner path, directions and a box.
Bytes GlyphCommands() {
    return Cat({
        NewCell({{0, 1.5f, 1, 0.0f}}),
        Path({{0, {{0, 0}}}, {2, {{10, 0}, {10, 10}}}, {1, {{0, 10}, {-10, 0}}}, {3, {{0, -10}, {5, 5}, {5, -5}}}}),
        Path({{0, {{0, 100}}}, {0, {{30, 0}}}, {4, {{0, 30}}}}),
        Box(-50, 130, 60, -5),
    });
}

Bytes Le32(uint32_t v) {
    Bytes b;
    PutD(b, v);
    return b;
}

// The same blocks in a compound file: header, one allocation-table sector, the directory chain
// and the glyph data chain (the root entry's start sector).
Bytes CompoundFile(const std::vector<Entry>& entries) {
    // Sector numbers start after the header: the allocation table is sector 0, the directory
    // starts at 1 and the data follows it. Data is padded to whole sectors, so 700 bytes become
    // 1024. The directory is not padded here, so Blocks has to deliver it in multiples of 512.
    Bytes dir, data;
    Blocks(entries, dir, data);
    data.resize((data.size() + 511) / 512 * 512, 0);
    const uint32_t nDir = (uint32_t)(dir.size() / 512), nData = (uint32_t)(data.size() / 512);
    const uint32_t firstDir = 1, firstData = 1 + nDir;
    for (int i = 0; i < 4; ++i) dir[116 + i] = (BYTE)(firstData >> (8 * i));
    // Filling with 0xFF marks each sector as free until a chain claims it. One table sector has
    // room for 128 entries, so 1 + nDir + nData must not exceed 128.
    Bytes fat(512, 0xFF);
    // Each entry names the next sector of its chain, and the last one holds the end mark. With one
    // directory sector and two data sectors, entry 1 ends at once, entry 2 points to 3 and entry 3
    // ends.
    auto chain = [&](uint32_t first, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t next = k + 1 < count ? first + k + 1 : 0xFFFFFFFEu;
            for (int i = 0; i < 4; ++i) fat[(first + k) * 4 + i] = (BYTE)(next >> (8 * i));
        }
    };
    // Entry 0 describes the sector the table itself lies in, which has a mark of its own and
    // belongs to no chain.
    for (int i = 0; i < 4; ++i) fat[i] = (BYTE)(0xFFFFFFFDu >> (8 * i));
    chain(firstDir, nDir);
    chain(firstData, nData);
    Bytes header(512, 0);
    const Bytes sig = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(sig.begin(), sig.end(), header.begin());
    auto put = [&](size_t at, uint32_t v) {
        const Bytes b = Le32(v);
        std::copy(b.begin(), b.end(), header.begin() + (long)at);
    };
    // These header fields say that there is one table sector, that the directory starts at
    // firstDir, and that the table is found in sector 0. They must agree with the order of the
    // parts joined below.
    put(44, 1);
    put(48, firstDir);
    put(76, 0);
    return Cat({header, fat, dir, data});
}

void FontSeeds() {
    // The same glyph commands go in once stored and once compressed. Both container forms then get
    // the same entries, and the stored block also serves alone as a glyph stream.
    const Bytes stored = Cat({Head(), GlyphCommands()});
    const std::vector<Entry> entries = {{"41", stored}, {"42", Compressed(Cat({Head(0), GlyphCommands()}))}};
    Seed("letterfont", "let", LetFile(entries));
    Seed("letterfont", "compound", CompoundFile(entries));
    Seed("glyphstream", "glyph", stored);
}

// Geometry inputs in the targets' own layout (FuzzedDataProvider takes numbers from the end).
struct Tail {
    Bytes front, back;  // back is read from its end toward its start
    // The provider takes its first byte from the very end and treats it as the highest. So the
    // high byte is pushed first and Done reverses the lot: Num(0x0102, 2) pushes 01 02, and the
    // file ends in 02 01. Calls therefore stand in the order in which the target reads.
    void Num(uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) back.push_back((BYTE)(v >> (8 * i)));
    }
    Bytes Done() const {
        Bytes b = front;
        b.insert(b.end(), back.rbegin(), back.rend());
        return b;
    }
};

void GeometrySeeds() {
    // A square and a triangle crossing it, wide coordinates, both closed.
    {
        Tail t;
        t.Num(0, 1);  // weld
        t.Num(1, 1);
        t.Num(1, 1);
        t.Num(0, 1);  // wide
        const std::vector<std::vector<std::pair<int, int>>> shapes = {
            {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{500, -200}, {1500, 500}, {500, 1200}}};
        for (const auto& s : shapes) {
            t.Num(s.size(), 2);
            for (auto [x, y] : s) {
                // Wide coordinates take four bytes and narrow ones two. The cast keeps the two's
                // complement pattern, so -200 becomes 0xFFFFFF38.
                t.Num((uint32_t)x, 4);
                t.Num((uint32_t)y, 4);
                t.Num(0, 1);
            }
        }
        Seed("booleans", "square-triangle", t.Done());
    }
    // Outlines of 2,000 points, the full size the targets take: two crossing circles for the
    // booleans, a star for the offsets.
    auto star = [](Tail& t, int n, int cx, int cy, double inner) {
        t.Num((uint32_t)n, 2);
        for (int i = 0; i < n; ++i) {
            // Even points lie at radius 15000 and odd ones at inner. An inner radius of 15000 thus
            // gives a circle, while 6000 gives spikes.
            const double a = 2.0 * M_PI * i / n, r = i % 2 ? inner : 15000.0;
            t.Num((uint16_t)(int16_t)std::lround(cx + r * std::cos(a)), 2);
            t.Num((uint16_t)(int16_t)std::lround(cy + r * std::sin(a)), 2);
            t.Num(0, 1);
        }
    };
    {
        Tail t;
        t.Num(2, 1);  // intersect
        t.Num(1, 1);
        t.Num(1, 1);
        t.Num(1, 1);  // narrow
        star(t, 2000, 0, 0, 15000.0);
        // The centres are about 5831 apart, far less than the two radii together, so the circles
        // cross. The largest coordinate is 20000, which still fits 16 bits.
        star(t, 2000, 5000, 3000, 15000.0);
        Seed("booleans", "circles-2000", t.Done());
    }
    {
        Tail t;
        t.Num(0, 1);
        t.Num(1, 1);  // closed
        t.Num(1, 1);  // narrow
        t.Num((uint16_t)(int16_t)-300, 2);
        star(t, 2000, 0, 0, 6000.0);
        Seed("offset", "star-2000", t.Done());
    }
    // A closed square offset outward in the three forms.
    for (int form = 0; form < 3; ++form) {
        Tail t;
        t.Num((uint32_t)form, 1);
        t.Num(1, 1);  // closed
        t.Num(1, 1);  // narrow
        t.Num(200, 2);
        // Only form 2 has a settings block between the distance and the points. The other forms go
        // straight on to the point count.
        if (form == 2) {
            t.Num(2, 1);  // two rings
            t.Num(0, 1);
            t.Num(0, 1);
            t.Num(0, 1);
            t.Num(0, 1);
            t.Num(0, 1);
            for (int i = 0; i < 8; ++i) {
                t.Num(0, 1);
                t.Num(0, 2);
            }
        }
        t.Num(4, 2);
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}) {
            t.Num((uint16_t)x, 2);
            t.Num((uint16_t)y, 2);
            t.Num(0, 1);
        }
        Seed("offset", "square-" + std::to_string(form), t.Done());
    }
    // One seed per flattener with three narrow points and an ordinary tolerance.
    for (int which = 0; which < 12; ++which) {
        Tail t;
        t.Num((uint32_t)which, 1);
        t.Num(1, 1);
        t.Num(1, 1);  // ordinary tolerance
        t.Num(0x40000000u, 4);
        // These four kinds read a point count before the points; the others get the four points
        // without one.
        const bool list = which == 2 || which == 3 || which == 4 || which == 6;
        if (list) t.Num(4, 2);
        const std::vector<std::pair<int, int>> pts = {{0, 0}, {100, 300}, {400, 200}, {500, 0}};
        for (size_t i = 0; i < pts.size(); ++i) {
            t.Num((uint16_t)pts[i].first, 2);
            t.Num((uint16_t)pts[i].second, 2);
            // Points 1 and 3 carry the special type and points 0 and 2 are plain. Kinds 2, 3 and 4
            // use the smooth type, and the rest, 6 included, use the control type.
            t.Num(i % 2 ? (list && which != 6 ? TPOINT_SMOOTH : TPOINT_QCONTROL) : 0, 1);
        }
        t.Num(3, 1);
        Seed("flatten", "curve-" + std::to_string(which), t.Done());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count ends the program before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    ArchiveSeeds();
    LibraryFileSeeds();
    FontSeeds();
    GeometrySeeds();
    return 0;
}

/*
 * Exercises the library file functions for motif, pattern, frame and tatami files against a
 * throwaway program folder. The small writers at the top build the expected bytes by hand, so
 * saved files are compared with a layout spelled out here and not merely with what the reader
 * accepts. The fixture makes a fresh folder tree for each test and points the library at it. The
 * tests then save, compare, read back, list and delete, and go on to names that leave their
 * folder, interrupted saves and damaged files. Split lines are held by raw pointer, so each test
 * has to free the ones it makes or reads.
 */
#include <gtest/gtest.h>

#include "fendral/libraryfiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<BYTE>;
// Low byte first: 0x8001 becomes 01 80.
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
// Low byte first as well. Negative values are cast to DWORD by the callers and keep their two's
// complement bits, so -200 becomes 38 FF FF FF.
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }
// Writes the characters alone, with no length and no terminator; a caller that needs a length puts
// it in front itself.
void PutS(Bytes& b, const char* s) { while (*s) b.push_back((BYTE)*s++); }
// A point takes 12 bytes: two 4-byte coordinates, the two flag bytes and two zero bytes.
void PutPt(Bytes& b, int x, int y, BYTE sel, BYTE kind) {
    PutD(b, (DWORD)x); PutD(b, (DWORD)y); b.push_back(sel); b.push_back(kind); b.push_back(0); b.push_back(0);
}
// One split line's own fields: record version 0, closed flag, points.
void PutSplitFields(Bytes& b, int closed, std::initializer_list<std::pair<int, int>> pts) {
    // The fields take 10 bytes plus 12 for each point, so a line of two points needs 34.
    PutD(b, 0); PutD(b, (DWORD)closed); PutW(b, (WORD)pts.size());
    for (auto& p : pts) PutPt(b, p.first, p.second, 0, 0);
}
// The archive's entry for a class it meets for the first time: the marker 0xFFFF, schema 0, then
// the name's length and its 13 characters. Later objects of the class use a short back reference
// instead.
void PutNewSplitClass(Bytes& b) { PutW(b, 0xFFFF); PutW(b, 0); PutW(b, 13); PutS(b, "CDefinedSplit"); }

// A file that cannot be opened reads as an empty vector, so a comparison with expected bytes fails
// instead of throwing.
Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Truncation matters because the damage tests write shorter contents over the same path. The
// stream closes on return, so the bytes are on file before the library opens it.
void WriteAll(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write((const char*)b.data(), (std::streamsize)b.size());
}

// A directory is walked in no fixed order, so listings are sorted before they are compared.
std::vector<std::string> Sorted(const CStringList& l) {
    std::vector<std::string> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p).ToUtf8());
    std::sort(v.begin(), v.end());
    return v;
}

// Every element must be a distinct heap object; a list holding the same pointer twice would free
// it twice.
void FreeSplits(CDefinedSplitList& l) {
    while (!l.IsEmpty()) delete l.RemoveHead();
}

// The caller owns the returned line and frees it, usually through FreeSplits once it is in a list.
CDefinedSplit* MakeSplit(int closed, std::initializer_list<std::pair<int, int>> pts) {
    auto* s = new CDefinedSplit;
    s->m_bClosed = closed;
    for (auto& p : pts) s->m_listPoint.AddTail(CTPoint(p.first, p.second));
    return s;
}

// Runs fn and says whether it ended in the archive's exception (1), returned 1 (2) or 0 (0).
int Outcome(const std::function<int()>& fn) {
    try {
        // Only a return of exactly 1 counts as success; any other value is folded into 0.
        // Exceptions of other types are not caught here and fail the test.
        return fn() == 1 ? 2 : 0;
    } catch (CArchiveException* e) {
        // The exception is thrown as a pointer, so the handler has to release it.
        e->Delete();
        return 1;
    }
}

// A split line whose storing fails half-way, as a full disk would.
class FailingSplit : public CDefinedSplit {
public:
    void Serialize(CArchive& ar) override {
        // Four bytes go into the archive before the throw, so the save breaks off after output has
        // begun and not before it.
        ar << (int)0;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
};
}  // namespace

// Gives each test a program folder of its own with the four library subfolders, so files left by
// one test cannot show up in another's listings.
class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const char* out = std::getenv("NRV_TEST_OUTPUT");
        fs::path base = out ? fs::path(out) : fs::temp_directory_path();
        // mkdtemp replaces the six X characters in place and creates the folder, which is why it
        // gets the string's own writable buffer and root is taken from it afterwards.
        std::string tmpl = (base / "fendral-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        for (const char* d : {"theme", "pattern", "Frame", "Tatami"}) fs::create_directory(root / d);
        AfxSetProgramFolderOverride(CString::FromUtf8(root.string()));
    }
    void TearDown() override {
        AfxSetProgramFolderOverride(CString());
        // The error_code overloads keep cleanup from throwing. This also covers a failed SetUp,
        // after which TearDown still runs with root empty.
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(LibraryFiles, MotifFileBytesAndRoundTrip) {
    EXPECT_EQ(g_CreateMotifFolder(L"Roses"), 1);
    EXPECT_EQ(g_CreateMotifFolder(L"Roses"), 1);  // already there

    // The two stitches set different fields, so a field written to the wrong byte shows up in the
    // comparison.
    CStitchPosList stitches;
    CStitchPos a(100, -200);
    a.nFuncCode = 8; a.nNeedle = 3;
    CStitchPos b(7, 8);
    b.nStitchKind = 2; b.bLast = 1;
    stitches.AddTail(a);
    stitches.AddTail(b);
    ASSERT_EQ(g_CreateMotifFile(stitches, L"Roses", L"leaf"), 1);

    // Version 0 and the count take 6 bytes, then each stitch takes 20: two coordinates, a zero
    // word and ten single bytes. Of those ten, counted from 0, byte 2 holds nFuncCode, byte 4
    // nStitchKind, byte 5 nNeedle and byte 7 bLast. The file is 46 bytes long.
    Bytes want;
    PutD(want, 0);
    PutW(want, 2);
    PutD(want, 100); PutD(want, (DWORD)-200); PutW(want, 0);
    for (BYTE v : {0, 0, 8, 0, 1, 3, 0, 0, 0, 0}) want.push_back(v);
    PutD(want, 7); PutD(want, 8); PutW(want, 0);
    for (BYTE v : {0, 0, 0, 0, 2, 0, 0, 1, 0, 0}) want.push_back(v);
    EXPECT_EQ(ReadAll(root / "theme" / "Roses" / "leaf.mif"), want);

    // Reading appends behind what the list holds.
    CStitchPosList back;
    back.AddTail(CStitchPos(1, 1));
    ASSERT_EQ(g_GetMotifFile(back, L"Roses", L"leaf"), 1);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_TRUE(back.GetAt(back.FindIndex(1)) == a);
    EXPECT_TRUE(back.GetTail() == b);

    EXPECT_EQ(g_IsExitMotifFile(L"Roses", L"leaf"), 1);
    EXPECT_EQ(g_DelMotifFile(L"Roses", L"leaf"), 1);
    EXPECT_EQ(g_IsExitMotifFile(L"Roses", L"leaf"), 0);
    EXPECT_EQ(g_DelMotifFile(L"Roses", L"leaf"), 1);  // missing: still 1

    // A missing file leaves the list untouched.
    EXPECT_EQ(g_GetMotifFile(back, L"Roses", L"leaf"), 0);
    EXPECT_EQ(back.GetCount(), 3);
    // The motif folder is not created by saving.
    EXPECT_EQ(g_CreateMotifFile(stitches, L"Tulips", L"leaf"), 0);
}

TEST_F(LibraryFiles, EmptyListsGiveSixByteFiles) {
    CStitchPosList stitches;
    CDefinedSplitList splits;
    ASSERT_EQ(g_CreateMotifFolder(L"m"), 1);
    ASSERT_EQ(g_CreateMotifFile(stitches, L"m", L"e"), 1);
    ASSERT_EQ(g_CreatePatternFile(splits, L"e"), 1);
    ASSERT_EQ(g_CreateFrameFile(splits, L"e"), 1);
    // Four bytes of version and two of count. With no split line to store, no class entry is
    // written either.
    const Bytes six = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadAll(root / "theme" / "m" / "e.mif"), six);
    EXPECT_EQ(ReadAll(root / "pattern" / "e.pat"), six);
    EXPECT_EQ(ReadAll(root / "Frame" / "e.fae"), six);
}

TEST_F(LibraryFiles, MotifFoldersAndFileListings) {
    ASSERT_EQ(g_CreateMotifFolder(L"A"), 1);
    ASSERT_EQ(g_CreateMotifFolder(L"B"), 1);
    // A plain file directly in "theme" must not be taken for a motif folder.
    WriteAll(root / "theme" / "plain.mif", {});
    WriteAll(root / "theme" / "A" / "one.mif", {});
    WriteAll(root / "theme" / "A" / "two.MIF", {});
    WriteAll(root / "theme" / "A" / "two.mif.bak", {});
    WriteAll(root / "theme" / "A" / "notes.txt", {});
    fs::create_directory(root / "theme" / "A" / "dir.mif");

    CStringList names;
    names.AddTail(L"kept");
    EXPECT_EQ(g_GetMotifFolderName(names), 3);  // the total, not the number found
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"A", "B", "kept"}));

    names.RemoveAll();
    // two.MIF and two.mif.bak are both listed, each without its last extension, while notes.txt
    // and the directory dir.mif are left out.
    EXPECT_EQ(g_GetMotifFileName(L"A", names), 3);
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"one", "two", "two.mif"}));

    // Each kind lists its own extension in its own folder.
    WriteAll(root / "pattern" / "p.pat", {});
    WriteAll(root / "pattern" / "x.fae", {});
    WriteAll(root / "Frame" / "f.fae", {});
    WriteAll(root / "Tatami" / "t.ttm", {});
    CStringList p, f, t;
    EXPECT_EQ(g_GetPatternFileName(p), 1);
    EXPECT_EQ(g_GetFrameFileName(f), 1);
    EXPECT_EQ(g_GetTatamiFileName(t), 1);
    EXPECT_EQ(Sorted(p), std::vector<std::string>{"p"});
    EXPECT_EQ(Sorted(f), std::vector<std::string>{"f"});
    EXPECT_EQ(Sorted(t), std::vector<std::string>{"t"});

    // Missing folders: nothing appended; the folder cannot be made without "theme".
    CStringList none;
    // The element already present explains the 1 returned by the listings below: they report the
    // list's total, and nothing was added.
    none.AddTail(L"x");
    EXPECT_EQ(g_GetMotifFileName(L"nope", none), 1);
    fs::remove_all(root / "theme");
    fs::remove_all(root / "pattern");
    EXPECT_EQ(g_GetMotifFolderName(none), 1);
    EXPECT_EQ(g_GetPatternFileName(none), 1);
    EXPECT_EQ(g_CreateMotifFolder(L"A"), 0);
}

TEST_F(LibraryFiles, PatternFileBytesWithObjectEntries) {
    CDefinedSplitList splits;
    CDefinedSplit* first = MakeSplit(1, {{1, 2}, {3, 4}});
    splits.AddTail(first);
    splits.AddTail(MakeSplit(0, {{-5, 6}}));
    splits.AddTail(first);  // the same line again: stored once, then referred to by index
    ASSERT_EQ(g_CreatePatternFile(splits, L"two"), 1);
    ASSERT_EQ(g_CreateFrameFile(splits, L"two"), 1);
    // The first line sits in the list twice, so FreeSplits would delete it twice. The two distinct
    // objects are deleted by hand and RemoveAll then drops the pointers.
    delete splits.GetHead();
    delete splits.GetAt(splits.FindIndex(1));
    splits.RemoveAll();

    Bytes want;
    PutD(want, 0);
    PutW(want, 3);
    PutNewSplitClass(want);
    PutSplitFields(want, 1, {{1, 2}, {3, 4}});
    // Classes and objects share one numbering: the class entry took index 1 and the first line
    // index 2. A known class is written as 0x8000 plus its index, hence 0x8001, and the line that
    // follows becomes index 3.
    PutW(want, 0x8001);
    PutSplitFields(want, 0, {{-5, 6}});
    PutW(want, 2);  // object index of the first line
    EXPECT_EQ(ReadAll(root / "pattern" / "two.pat"), want);
    EXPECT_EQ(ReadAll(root / "Frame" / "two.fae"), want);

    // Both readers have the same signature, so one loop checks the pattern and the frame file.
    for (auto get : {&g_GetPatternFile, &g_GetFrameFile}) {
        CDefinedSplitList back;
        ASSERT_EQ(get(back, L"two"), 1);
        ASSERT_EQ(back.GetCount(), 3);
        CDefinedSplit* s0 = back.GetHead();
        CDefinedSplit* s1 = back.GetAt(back.FindIndex(1));
        CDefinedSplit* s2 = back.GetTail();
        EXPECT_EQ(s0->m_bClosed, 1);
        EXPECT_EQ(s0->m_listPoint.GetCount(), 2);
        EXPECT_EQ(s1->m_bClosed, 0);
        EXPECT_TRUE(s1->m_listPoint.GetHead() == CTPoint(-5, 6));
        // The repeated line comes back as its own object, so each element is freed once.
        EXPECT_NE(s2, s0);
        EXPECT_EQ(s2->m_listPoint.GetCount(), 2);
        EXPECT_TRUE(s2->m_listPoint.GetTail() == CTPoint(3, 4));
        FreeSplits(back);
    }

    EXPECT_EQ(g_IsExitPatternFile(L"two"), 1);
    EXPECT_EQ(g_IsExitFrameFile(L"two"), 1);
    EXPECT_EQ(g_DelPatternFile(L"two"), 1);
    EXPECT_EQ(g_DelFrameFile(L"two"), 1);
    EXPECT_EQ(g_IsExitPatternFile(L"two"), 0);
    EXPECT_EQ(g_IsExitFrameFile(L"two"), 0);
    CDefinedSplitList none;
    EXPECT_EQ(g_GetPatternFile(none, L"two"), 0);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(LibraryFiles, TatamiFileVersions) {
    int offsets[24];
    // Values run from -3 to 227; the negative one shows that the sign survives.
    for (int i = 0; i < 24; ++i) offsets[i] = i * 10 - 3;
    ASSERT_EQ(g_CreateTatamiFile(5, offsets, L"t"), 1);
    Bytes want;
    PutD(want, 1);
    PutD(want, 5);
    for (int i = 0; i < 24; ++i) PutD(want, (DWORD)(i * 10 - 3));
    // 4 bytes of version, 4 of count and 24 offsets of 4 bytes: 8 + 96 = 104.
    ASSERT_EQ(want.size(), 104u);
    EXPECT_EQ(ReadAll(root / "Tatami" / "t.ttm"), want);

    int count = 0, back[24] = {};
    ASSERT_EQ(g_GetTatamiFile(count, back, L"t"), 1);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(std::equal(back, back + 24, offsets));

    // An older version-0 file of 72 bytes fills the first 16 offsets only; so does an unknown version.
    for (DWORD version : {0u, 7u}) {
        Bytes old;
        PutD(old, version);
        PutD(old, 3);
        for (int i = 0; i < 16; ++i) PutD(old, (DWORD)(100 + i));
        WriteAll(root / "Tatami" / "old.ttm", old);
        int c = 0, o[24];
        // The -1 marks entries the reader did not write; indices 16 to 23 must still hold it
        // afterwards.
        std::fill(o, o + 24, -1);
        ASSERT_EQ(g_GetTatamiFile(c, o, L"old"), 1);
        EXPECT_EQ(c, 3);
        EXPECT_EQ(o[0], 100);
        EXPECT_EQ(o[15], 115);
        EXPECT_EQ(o[16], -1);
        EXPECT_EQ(o[23], -1);
    }

    EXPECT_EQ(g_IsExitTatamiFile(L"t"), 1);
    EXPECT_EQ(g_DelTatamiFile(L"t"), 1);
    EXPECT_EQ(g_IsExitTatamiFile(L"t"), 0);
    // A marker value: a failed read must leave the caller's count alone.
    count = 42;
    EXPECT_EQ(g_GetTatamiFile(count, back, L"t"), 0);
    EXPECT_EQ(count, 42);
}

TEST_F(LibraryFiles, NamesAreUsedAsGivenButStayInTheirFolder) {
    CStitchPosList stitches;
    stitches.AddTail(CStitchPos(1, 2));
    ASSERT_EQ(g_CreateMotifFolder(L"m"), 1);
    // The extension is always added, even a second time.
    ASSERT_EQ(g_CreateMotifFile(stitches, L"m", L"a.mif"), 1);
    EXPECT_TRUE(fs::exists(root / "theme" / "m" / "a.mif.mif"));
    CStringList names;
    g_GetMotifFileName(L"m", names);
    EXPECT_EQ(Sorted(names), std::vector<std::string>{"a.mif"});

    // A name that would leave the library folder addresses nothing.
    WriteAll(root / "outside.mif", {0, 0, 0, 0, 0, 0});
    WriteAll(root / "outside.pat", {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(g_IsExitMotifFile(L"..", L"outside"), 0);
    EXPECT_EQ(g_IsExitMotifFile(L"m", L"../../outside"), 0);
    EXPECT_EQ(g_GetMotifFile(stitches, L"..", L"outside"), 0);
    // Deleting returns 1 for a missing file too, so the return value proves nothing here; the
    // exists checks below show that the files were spared.
    EXPECT_EQ(g_DelMotifFile(L"..", L"outside"), 1);
    EXPECT_EQ(g_DelPatternFile(L"../outside"), 1);
    EXPECT_TRUE(fs::exists(root / "outside.mif"));
    EXPECT_TRUE(fs::exists(root / "outside.pat"));
    EXPECT_EQ(g_CreateMotifFolder(L"a/b"), 0);
    EXPECT_EQ(g_CreateMotifFile(stitches, L"m", L"../x"), 0);
    EXPECT_FALSE(fs::exists(root / "theme" / "x.mif"));
    int offsets[24] = {};
    EXPECT_EQ(g_CreateTatamiFile(1, offsets, L"../t"), 0);
    EXPECT_FALSE(fs::exists(root / "t.ttm"));
}

TEST_F(LibraryFiles, DeletesReadOnlyFiles) {
    int offsets[24] = {};
    ASSERT_EQ(g_CreateTatamiFile(1, offsets, L"ro"), 1);
    fs::path p = root / "Tatami" / "ro.ttm";
    // Replaces the whole mode, so nobody keeps write permission on the file. Its folder stays
    // writable.
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(g_DelTatamiFile(L"ro"), 1);
    EXPECT_FALSE(fs::exists(p));
}

TEST_F(LibraryFiles, FailedSaveKeepsTheOldFile) {
    CDefinedSplitList splits;
    splits.AddTail(MakeSplit(1, {{1, 1}}));
    ASSERT_EQ(g_CreatePatternFile(splits, L"keep"), 1);
    Bytes good = ReadAll(root / "pattern" / "keep.pat");

    // Lives on the stack and the list merely points at it, so the failing list must never go
    // through FreeSplits.
    FailingSplit bad;
    CDefinedSplitList failing;
    failing.AddTail(&bad);
    // The result 1 means the archive's exception reaches the caller; it is not turned into a
    // return of 0.
    EXPECT_EQ(Outcome([&] { return g_CreatePatternFile(failing, L"keep"); }), 1);
    EXPECT_EQ(ReadAll(root / "pattern" / "keep.pat"), good);
    // No temporary is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "pattern"), fs::directory_iterator()), 1);
    FreeSplits(splits);
}

// Every truncation of a valid file, and damaged variants, end in the archive's exception or 0;
// partly read split lines are the caller's to free.
TEST_F(LibraryFiles, DamagedFilesRaiseArchiveErrors) {
    ASSERT_EQ(g_CreateMotifFolder(L"m"), 1);
    CStitchPosList stitches;
    stitches.AddTail(CStitchPos(1, 2));
    stitches.AddTail(CStitchPos(3, 4));
    ASSERT_EQ(g_CreateMotifFile(stitches, L"m", L"v"), 1);
    CDefinedSplitList splits;
    splits.AddTail(MakeSplit(1, {{1, 2}, {3, 4}}));
    splits.AddTail(MakeSplit(0, {{5, 6}}));
    ASSERT_EQ(g_CreatePatternFile(splits, L"v"), 1);
    FreeSplits(splits);
    int offsets[24] = {};
    ASSERT_EQ(g_CreateTatamiFile(2, offsets, L"v"), 1);

    const fs::path motif = root / "theme" / "m" / "v.mif";
    const fs::path pattern = root / "pattern" / "v.pat";
    const fs::path tatami = root / "Tatami" / "v.ttm";
    auto readMotif = [] { CStitchPosList l; return g_GetMotifFile(l, L"m", L"v"); };
    auto readPattern = [] {
        CDefinedSplitList l;
        // Frees the lines read so far even when the read throws. It is declared after the list, so
        // it is destroyed first, while the list still exists.
        struct Free { CDefinedSplitList& l; ~Free() { FreeSplits(l); } } f{l};
        return g_GetPatternFile(l, L"v");
    };
    auto readTatami = [] { int c, o[24]; return g_GetTatamiFile(c, o, L"v"); };

    struct Kind { fs::path path; std::function<int()> read; };
    for (const Kind& k : {Kind{motif, readMotif}, Kind{pattern, readPattern}, Kind{tatami, readTatami}}) {
        const Bytes full = ReadAll(k.path);
        // Tries every proper prefix, from the empty file to one byte short: 46 cuts for the motif
        // file, 83 for the pattern file and 104 for the tatami file. Each has to raise the
        // exception; a return of 0 would fail.
        for (size_t n = 0; n < full.size(); ++n) {
            WriteAll(k.path, Bytes(full.begin(), full.begin() + (ptrdiff_t)n));
            EXPECT_EQ(Outcome(k.read), 1) << k.path << " cut at " << n;
        }
        // With the whole file back in place the read must succeed, which ties the failures above
        // to the cut alone.
        WriteAll(k.path, full);
        EXPECT_EQ(Outcome(k.read), 2) << k.path;
    }

    // Damaged pattern files: another class of this library, an unknown class, a bad class
    // index, a reference to an object not yet read, an overlong class name, a huge count.
    auto variant = [](const std::function<void(Bytes&)>& body) {
        Bytes b;
        PutD(b, 0);
        body(b);
        return b;
    };
    // Each body starts at the object count, as variant has already written version 0. A count word
    // of 0xFFFF announces a 4-byte count after it, which is how the last two variants claim
    // 0xFFFFFFFF lines and 0x7FFFFFFF points. The class reference 0x8007 names index 7 when only 1
    // and 2 are taken.
    std::vector<Bytes> damaged = {
        variant([](Bytes& b) { PutW(b, 1); PutW(b, 0xFFFF); PutW(b, 0); PutW(b, 12); PutS(b, "CComplexline");
                               PutD(b, 0); PutD(b, 0); b.push_back(0); for (int i = 0; i < 4; ++i) PutD(b, 0); PutW(b, 0); }),
        variant([](Bytes& b) { PutW(b, 1); PutW(b, 0xFFFF); PutW(b, 0); PutW(b, 5); PutS(b, "CNope"); PutSplitFields(b, 0, {}); }),
        variant([](Bytes& b) { PutW(b, 2); PutNewSplitClass(b); PutSplitFields(b, 0, {}); PutW(b, 0x8007); PutSplitFields(b, 0, {}); }),
        variant([](Bytes& b) { PutW(b, 1); PutW(b, 5); }),
        variant([](Bytes& b) { PutW(b, 1); PutW(b, 0xFFFF); PutW(b, 0); PutW(b, 0xFFFF); PutS(b, "CDefinedSplit"); }),
        variant([](Bytes& b) { PutW(b, 0xFFFF); PutD(b, 0xFFFFFFFF); PutNewSplitClass(b); PutSplitFields(b, 0, {}); }),
        variant([](Bytes& b) { PutW(b, 1); PutNewSplitClass(b); PutD(b, 0); PutD(b, 1); PutW(b, 0xFFFF); PutD(b, 0x7FFFFFFF); }),
    };
    // All variants go through the same path that readPattern opens, each replacing the one before.
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteAll(pattern, damaged[i]);
        EXPECT_EQ(Outcome(readPattern), 1) << "pattern variant " << i;
    }

    // A huge stitch count is refused before anything is allocated.
    Bytes hugeMotif;
    PutD(hugeMotif, 0);
    // The escape word and the 4-byte count end the file, with no stitch after them. At 20 bytes a
    // stitch the claimed count would need about 86 GB.
    PutW(hugeMotif, 0xFFFF);
    PutD(hugeMotif, 0xFFFFFFFF);
    WriteAll(motif, hugeMotif);
    EXPECT_EQ(Outcome(readMotif), 1);
}

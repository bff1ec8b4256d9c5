#include "fontbuilder.h"

using namespace fontbuilder;

namespace {
// The stored 59-byte glyph record: one cell, one path of one node at (10, 20), both box corners (10, 20).
Bytes StoredExample() {
    Bytes r = Head(13);
    Append(r, {0x0C, 0x08, 0x00, 0x00});
    Append(r, {0x02, 0x1C, 0x00, 0x01, 0x00, 0x14, 0x00, 0x28, 0x00});
    Append(r, {0x5C, 0x20, 0x14, 0x00, 0x28, 0x00, 0x14, 0x00, 0x28, 0x00});
    return r;
}

// A square with a direction line from node 1 to node 2 and a box a little larger than it.
Bytes SquareStream() {
    return Cat({Head(0), NewCell({{0, 1.0f, 2, 0.5f}}),
                Path({{0, {{0, 0}}}, {0, {{100, 0}}}, {0, {{0, 100}}}, {0, {{-100, 0}}}}), Box(-10, 110, 110, -10)});
}

std::vector<Entry> SampleEntries() {
    return {
        {"41", StoredExample()},
        {"4e2d", Compressed(SquareStream())},
        {"20", StoredExample()},                    // the space is never listed
        {"", {}, 0, 0},                             // unused entry
        {"43", StoredExample(), -1, 4096},          // too large: not available
    };
}

void ExpectSquare(const CCharCell& cell) {
    auto paths = ToVector(cell.m_listPath);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(PointsOf(paths[0]), (std::vector<KPt>{{10, 110, 0}, {110, 110, 0}, {110, 10, 0}, {10, 10, 0}}));
    EXPECT_EQ(ToVector(cell.m_listDirIndex), (std::vector<int>{1, 2}));
    auto dirPts = ToVector(cell.m_listDirPoint);
    ASSERT_EQ(dirPts.size(), 2u);
    EXPECT_EQ(dirPts[0].x, 110); EXPECT_EQ(dirPts[0].y, 110);
    EXPECT_EQ(dirPts[1].x, 110); EXPECT_EQ(dirPts[1].y, 10);
}

Bytes CompoundFile(const Bytes& dir512, const Bytes& data, uint32_t dirNext, uint32_t miniNext) {
    Bytes f(512, 0xFF);
    const BYTE sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(sig, sig + 8, f.begin());
    auto put = [&](Bytes& b, size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = (BYTE)(v >> (8 * i)); };
    put(f, 44, 1);  // one allocation-table sector
    put(f, 48, 1);  // directory at sector 1
    put(f, 76, 0);  // the allocation table is sector 0
    Bytes fat(512, 0xFF);
    put(fat, 0, 0xFFFFFFFD);
    put(fat, 4, dirNext);
    put(fat, 8, miniNext);
    Bytes dir = dir512;
    put(dir, 116, 2);  // the mini stream starts at sector 2
    Bytes mini = data;
    mini.resize(512, 0);
    return Cat({f, fat, dir, mini});
}
}  // namespace

using LetterFont = FontTest;

TEST_F(LetterFont, LoadsListsAndTestsCharacters) {
    ASSERT_EQ(Install("sample", LetFile(SampleEntries())), 1);
    CList<UINT, UINT> codes;
    codes.AddTail(7u);
    g_GetAllChartUnicode(codes);
    EXPECT_EQ(ToVector(codes), (std::vector<UINT>{0x41, 0x4E2D, 0x43}));
    EXPECT_EQ(g_IsCharAtLib(0x4E2D), 1);
    EXPECT_EQ(g_IsCharAtLib(0x20), 1);
    EXPECT_EQ(g_IsCharAtLib(0), 1);  // the root entry reads as code 0
    EXPECT_EQ(g_IsCharAtLib(0x42), 0);
}

TEST_F(LetterFont, StoredAndCompressedGlyphs) {
    ASSERT_EQ(Install("sample", LetFile(SampleEntries())), 1);
    CList<CCharCell, CCharCell> cells;
    cells.AddTail(CCharCell());  // the caller's own cell stays in front
    CPoint p1(5, 5), p2(5, 5);
    ASSERT_EQ(g_GetCharPath(0x41, cells, p1, p2), 1);
    ASSERT_EQ(cells.GetCount(), 2);
    auto paths = ToVector(cells.GetTail().m_listPath);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].m_nValue1, 0);
    EXPECT_EQ(PointsOf(paths[0]), (std::vector<KPt>{{0, 0, 0}}));
    EXPECT_EQ(p1, CPoint(0, 0));
    EXPECT_EQ(p2, CPoint(0, 0));

    cells.RemoveAll();
    ASSERT_EQ(g_GetCharPath(0x4E2D, cells, p1, p2), 1);
    ASSERT_EQ(cells.GetCount(), 1);
    ExpectSquare(cells.GetHead());
    EXPECT_EQ(p1, CPoint(0, 0));
    EXPECT_EQ(p2, CPoint(120, 120));
}

TEST_F(LetterFont, MissingAndUnavailableCharacters) {
    ASSERT_EQ(Install("sample", LetFile(SampleEntries())), 1);
    CList<CCharCell, CCharCell> cells;
    cells.AddTail(CCharCell());
    CPoint p1(5, 6), p2(7, 8);
    // Too large: nothing touched.
    EXPECT_EQ(g_GetCharPath(0x43, cells, p1, p2), 0);
    EXPECT_EQ(cells.GetCount(), 1);
    EXPECT_EQ(p1, CPoint(5, 6));
    // Not in the font: the caller's list is emptied.
    EXPECT_EQ(g_GetCharPath(0x42, cells, p1, p2), 0);
    EXPECT_TRUE(cells.IsEmpty());

    // A failed load leaves no font.
    EXPECT_EQ(g_SetFontPathNameLet(L"absent"), 0);
    EXPECT_EQ(g_IsCharAtLib(0), 0);
    CList<UINT, UINT> codes;
    codes.AddTail(1u);
    g_GetAllChartUnicode(codes);
    EXPECT_TRUE(codes.IsEmpty());
    cells.AddTail(CCharCell());
    EXPECT_EQ(g_GetCharPath(0x41, cells, p1, p2), 0);
    EXPECT_EQ(cells.GetCount(), 1);
    // A name cannot reach outside the letter folder.
    WriteFile(root / "outside.let", LetFile(SampleEntries()));
    EXPECT_EQ(g_SetFontPathNameLet(L"../outside"), 0);
}

TEST_F(LetterFont, CompoundFileLoader) {
    Bytes dir, data;
    Blocks({{"41", StoredExample()}, {"4E2D", Compressed(SquareStream())}}, dir, data);
    ASSERT_EQ(dir.size(), 512u);
    ASSERT_LE(data.size(), 512u);
    const fs::path path = root / "font.cfb";
    // Directory and mini stream each of a single sector.
    WriteFile(path, CompoundFile(dir, data, 0xFFFFFFFE, 0xFFFFFFFE));
    ASSERT_EQ(gl_SetFontPathNameEsa(CString::FromUtf8(path.string())), 1);
    CList<CCharCell, CCharCell> cells;
    CPoint p1, p2;
    ASSERT_EQ(g_GetCharPath(0x4E2D, cells, p1, p2), 1);
    ExpectSquare(cells.GetHead());
    CList<UINT, UINT> codes;
    g_GetAllChartUnicode(codes);
    EXPECT_EQ(ToVector(codes), (std::vector<UINT>{0x41, 0x4E2D}));

    // Chains that loop or leave the allocation table, and a file that is not there.
    struct Case { uint32_t dirNext, miniNext; };
    for (Case c : {Case{1, 0xFFFFFFFE}, Case{0xFFFFFFFE, 2}, Case{500, 0xFFFFFFFE}, Case{0xFFFFFFFE, 3}}) {
        WriteFile(path, CompoundFile(dir, data, c.dirNext, c.miniNext));
        EXPECT_EQ(gl_SetFontPathNameEsa(CString::FromUtf8(path.string())), 0) << c.dirNext << " " << c.miniNext;
        EXPECT_EQ(g_IsCharAtLib(0), 0);
    }
    EXPECT_EQ(gl_SetFontPathNameEsa(CString::FromUtf8((root / "none.cfb").string())), 0);
    Bytes full = CompoundFile(dir, data, 0xFFFFFFFE, 0xFFFFFFFE);
    for (size_t n : {0, 100, 600, 1100, 2000}) {
        WriteFile(path, Bytes(full.begin(), full.begin() + (ptrdiff_t)n));
        EXPECT_EQ(gl_SetFontPathNameEsa(CString::FromUtf8(path.string())), 0) << n;
    }
}

// Every truncation of a valid font is refused; damaged heads, directories and records give
// only failure results; and no single changed byte anywhere makes a query misbehave.
TEST_F(LetterFont, DamagedFontsGiveFailureResults) {
    const Bytes good = LetFile(SampleEntries());
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(Install("cut" + std::to_string(n), Bytes(good.begin(), good.begin() + (ptrdiff_t)n)), 0) << "cut at " << n;

    auto head = [&](uint32_t n, uint32_t d, uint32_t s) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) { b[i] = (BYTE)(n >> (8 * i)); b[4 + i] = (BYTE)(d >> (8 * i)); b[8 + i] = (BYTE)(s >> (8 * i)); }
        return b;
    };
    const uint32_t d = 512, s = (uint32_t)(good.size() - 12 - 512);
    for (const Bytes& b : {head(1000000, d, s), head(2, d, s), head(1, 0x7FFFFFFF, s), head(1, d, 0xFFFFFFF0),
                           head(0xFFFFFFFF, d, s)})
        EXPECT_EQ(Install("bad", b), 0);

    // Records that cannot be shown: outside the data block, shorter than their head, a
    // stream that inflates to another size or not at all, an enciphered record.
    Bytes square = SquareStream();
    Bytes wrongSize = Compressed(square);
    wrongSize[0] ^= 1;
    Bytes garbage = Compressed(square);
    garbage[8] ^= 0xFF;
    garbage[9] ^= 0xFF;
    Bytes enciphered = StoredExample();
    enciphered[3] = 7;
    const Bytes example = StoredExample(), head13 = Head(13);
    std::vector<Entry> records = {
        {"61", StoredExample(), 1000, -1},
        {"62", StoredExample(), -1, 4000},
        {"63", Bytes(head13.begin(), head13.begin() + 20)},
        {"64", wrongSize},
        {"65", garbage},
        {"66", enciphered},
        {"67", StoredExample(), -2, -1},
        {"68", {0, 0, 0, 0}},
        {"69", Bytes(example.begin(), example.end() - 3)},  // a value cut off by the end
    };
    ASSERT_EQ(Install("records", LetFile(records)), 1);
    for (UINT code = 0x61; code <= 0x69; ++code) {
        CList<CCharCell, CCharCell> cells;
        cells.AddTail(CCharCell());
        CPoint p1, p2;
        EXPECT_EQ(g_GetCharPath(code, cells, p1, p2), 0) << std::hex << code;
        EXPECT_TRUE(cells.IsEmpty()) << std::hex << code;
    }

    // Each byte of the font flipped in turn: every query still gives a plain result.
    for (size_t i = 0; i < good.size(); ++i) {
        Bytes b = good;
        b[i] ^= 0xA5;
        if (Install("flip" + std::to_string(i), b) != 1) continue;
        CList<UINT, UINT> codes;
        g_GetAllChartUnicode(codes);
        codes.AddTail(0x41);
        codes.AddTail(0x4E2D);
        for (POSITION p = codes.GetHeadPosition(); p;) {
            CList<CCharCell, CCharCell> cells;
            CPoint p1, p2;
            int r = g_GetCharPath(codes.GetNext(p), cells, p1, p2);
            EXPECT_TRUE(r == 1 ? !cells.IsEmpty() : true);
        }
    }
}

/*
 * Checks the sequin and bead records and their fifteen-entry tables against byte strings built by
 * hand. Store runs a callback on a storing archive and hands back the bytes; Load runs one on a
 * loading archive and returns the number of bytes not read, so a test sees where reading stopped
 * as well as what was read. Several records are filled with known values beforehand to show which
 * fields a load leaves alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/params/sequin_bead_info.h"

namespace {

using Bytes = std::vector<BYTE>;

// Low byte first: 500 becomes F4 01 00 00.
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }

Bytes Store(const std::function<void(CArchive&)>& fn)
{
    CMemFile f;
    {
        // The archive is closed before the file's data is taken, because CArchive buffers its
        // output.
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return f.Data();
}

// Loads and returns how many bytes were left unread.
ULONGLONG Load(const Bytes& bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    fn(ar);
    return ar.BytesLeft();
}

CSequinInfo Sequin()
{
    CSequinInfo s;
    s.m_nShape = 2;
    s.m_nSize = 500;
    s.m_nHoleSize = 150;
    s.m_clrColor = 0x123456;
    s.m_clrColor2 = 0xABCDEF;
    s.m_nTransparency = 30;
    return s;
}

}  // namespace

TEST(SequinBeadInfo, FactoryValues)
{
    CSequinInfo s;
    EXPECT_EQ(s.m_nTransparency, 100);
    EXPECT_EQ(s.m_nSize, 0);
    CBeadInfo b;
    EXPECT_EQ(b.m_nTransparency, 100);
    // The length is changed first, because a new record already holds 0 and would hide a
    // SetDefault that does nothing.
    b.m_nLength = 9;
    b.SetDefault();
    EXPECT_EQ(b.m_nLength, 0);
    CSequinInfoData sd;
    CBeadInfoData bd;
    EXPECT_TRUE(sd.m_bShape && sd.m_bTransparency && bd.m_bShape && bd.m_bTransparency);
}

// The shape takes one byte and the other five fields four each, which gives 21 bytes after the
// version.
TEST(SequinBeadInfo, SequinStoresVersionOneBytes)
{
    Bytes want;
    PutD(want, 1);
    want.push_back(2);
    PutD(want, 500);
    PutD(want, 150);
    PutD(want, 0x123456);
    PutD(want, 0xABCDEF);
    PutD(want, 30);
    CSequinInfo s = Sequin();
    EXPECT_EQ(Store([&](CArchive& ar) { s.Serialize(ar); }), want);
    EXPECT_EQ(want.size(), 4u + 21u);

    CSequinInfo back;
    bool known = false;
    EXPECT_EQ(Load(want, [&](CArchive& ar) { known = back.Serialize(ar); }), 0u);
    EXPECT_TRUE(known);
    EXPECT_EQ(back.m_nShape, 2);
    EXPECT_EQ(back.m_nHoleSize, 150);
    EXPECT_EQ(back.m_clrColor2, 0xABCDEFu);
    EXPECT_EQ(back.m_nTransparency, 30);
}

TEST(SequinBeadInfo, SequinVersionZeroLeavesBackColourAndTransparency)
{
    Bytes v0;
    PutD(v0, 0);
    v0.push_back(1);
    PutD(v0, 300);
    PutD(v0, 100);
    PutD(v0, 0xFF);
    EXPECT_EQ(v0.size(), 4u + 13u);  // a byte and three ints
    PutD(v0, 0xDEAD);  // the next record's bytes stay unread

    // Starting from Sequin() rather than from factory values, the old back colour and the
    // transparency of 30 show that version 0 neither reads nor resets them.
    CSequinInfo s = Sequin();
    EXPECT_EQ(Load(v0, [&](CArchive& ar) { s.Serialize(ar); }), 4u);
    EXPECT_EQ(s.m_nShape, 1);
    EXPECT_EQ(s.m_nSize, 300);
    EXPECT_EQ(s.m_clrColor, 0xFFu);
    EXPECT_EQ(s.m_clrColor2, 0xABCDEFu);
    EXPECT_EQ(s.m_nTransparency, 30);
}

TEST(SequinBeadInfo, UnknownVersionReadsNothingMore)
{
    // 2 and -1 lie on both sides of the versions 0 and 1 that a sequin knows. The flag starts as
    // true, so the false must come from Serialize.
    for (int version : {2, -1}) {
        Bytes b;
        PutD(b, (DWORD)version);
        PutD(b, 7);
        CSequinInfo s = Sequin();
        bool known = true;
        EXPECT_EQ(Load(b, [&](CArchive& ar) { known = s.Serialize(ar); }), 4u);
        EXPECT_FALSE(known);
        EXPECT_EQ(s.m_nSize, 500);
    }
    // A bead stores version 0, so 1 is already unknown to it.
    Bytes b;
    PutD(b, 1);
    PutD(b, 7);
    CBeadInfo bead;
    bead.m_nLength = 42;
    bool known = true;
    EXPECT_EQ(Load(b, [&](CArchive& ar) { known = bead.Serialize(ar); }), 4u);
    EXPECT_FALSE(known);
    EXPECT_EQ(bead.m_nLength, 42);

    // One unknown entry makes the whole table answer false.
    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    Bytes table = Store([&](CArchive& ar) { SerializeBeadTable(ar, beads); });
    // A bead entry is 24 bytes long, so byte 72 is the low byte of the fourth entry's version.
    table[24 * 3] = 9;
    known = true;
    Load(table, [&](CArchive& ar) { known = SerializeBeadTable(ar, beads); });
    EXPECT_FALSE(known);
}

// Unlike the sequin's one-byte shape, the bead's shape takes four bytes, so five ints follow the
// version.
TEST(SequinBeadInfo, BeadIsTwentyBytesAfterItsVersion)
{
    Bytes want;
    PutD(want, 0);
    PutD(want, 250);
    PutD(want, 120);
    PutD(want, 3);
    PutD(want, 0x00FF00);
    PutD(want, 40);
    CBeadInfo bead;
    bead.m_nLength = 250;
    bead.m_nWidth = 120;
    bead.m_nShape = 3;
    bead.m_clrColor = 0x00FF00;
    bead.m_nTransparency = 40;
    EXPECT_EQ(Store([&](CArchive& ar) { bead.Serialize(ar); }), want);
    CBeadInfo back;
    Load(want, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nWidth, 120);
    EXPECT_EQ(back.m_nShape, 3);
    EXPECT_EQ(back.m_clrColor, 0x00FF00u);
    EXPECT_EQ(back.m_nTransparency, 40);
}

TEST(SequinBeadInfo, TablesHaveNoCountAndShortInputThrows)
{
    CSequinInfo table[SEQUIN_DEVICE_COUNT];
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) table[i].m_nSize = 100 + i;
    Bytes bytes = Store([&](CArchive& ar) { SerializeSequinTable(ar, table); });
    EXPECT_EQ(bytes.size(), 15u * 25u);
    CSequinInfo back[SEQUIN_DEVICE_COUNT];
    Load(bytes, [&](CArchive& ar) { SerializeSequinTable(ar, back); });
    EXPECT_EQ(back[14].m_nSize, 114);

    // Cutting 3 of the 375 bytes leaves the last int of the last entry incomplete. MFC throws its
    // exceptions by pointer, so the handler has to call Delete.
    bytes.resize(bytes.size() - 3);
    bool eof = false;
    try {
        Load(bytes, [&](CArchive& ar) { SerializeSequinTable(ar, back); });
    } catch (CArchiveException* e) {
        eof = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
    }
    EXPECT_TRUE(eof);

    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    EXPECT_EQ(Store([&](CArchive& ar) { SerializeBeadTable(ar, beads); }).size(), 15u * 24u);
}

// COLORREF keeps red in the low byte: 0x009900 is green and 0xFF0000 is blue. The expected
// transparency of 0 differs from the 100 of a new record, so it shows that the table functions set
// it.
TEST(SequinBeadInfo, DefaultTables)
{
    CSequinInfo sequins[SEQUIN_DEVICE_COUNT];
    SetDefaultSequinTable(sequins);
    struct { int entry, size; COLORREF face, back; } seq[] = {
        {0, 300, 0x009900, 0xFF0000}, {3, 900, 0x00FF00, 0x990000}, {6, 700, 0xFF00FF, 0x000000},
        {8, 900, 0xCCFF66, 0x666666}, {14, 500, 0x00B300, 0x4A5FBD},
    };
    for (const auto& c : seq) {
        const CSequinInfo& s = sequins[c.entry];
        EXPECT_EQ(s.m_nShape, 0) << c.entry;
        EXPECT_EQ(s.m_nSize, c.size) << c.entry;
        EXPECT_EQ(s.m_nHoleSize, 100) << c.entry;
        EXPECT_EQ(s.m_clrColor, c.face) << c.entry;
        EXPECT_EQ(s.m_clrColor2, c.back) << c.entry;
        EXPECT_EQ(s.m_nTransparency, 0) << c.entry;
    }

    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    SetDefaultBeadTable(beads);
    struct { int entry, length, width; COLORREF color; } bead[] = {
        {0, 200, 200, 0x4A5FBD}, {3, 400, 300, 0x454D40}, {9, 300, 200, 0x00009F}, {14, 400, 200, 0x7ECCFF},
    };
    for (const auto& c : bead) {
        const CBeadInfo& b = beads[c.entry];
        EXPECT_EQ(b.m_nLength, c.length) << c.entry;
        EXPECT_EQ(b.m_nWidth, c.width) << c.entry;
        EXPECT_EQ(b.m_nShape, 0) << c.entry;
        EXPECT_EQ(b.m_clrColor, c.color) << c.entry;
        EXPECT_EQ(b.m_nTransparency, 0) << c.entry;
    }
}

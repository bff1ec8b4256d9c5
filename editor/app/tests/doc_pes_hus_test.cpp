// PES, PEC, HUS and VIP files opened as a user opens them: through the document's open by
// extension.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <vector>

#include "afxpath.h"
#include "app/nrvembdoc.h"
#include "fendral/libraryfiles.h"
#include "formats/tests/lzh_test_encoder.h"
#include "formats/tests/machine_file_reading.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "app/tests/started_frame.h"

namespace {

// Builds small embroidery files byte by byte, writes them to disk through the fixture and opens
// them in a document, then checks the style's palette, its stitches and the message texts recorded
// by the dialog seam. PES and PEC share one stitch section behind different heads, while HUS and
// VIP share three packed streams behind different colour tables. The damaged cases are made by
// altering these whole files. Opening appends to the palette, so a test reads the used colour
// count before the open and compares relative to it afterwards.
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Writes the low n bytes of v at offset at, lowest byte first, growing the array with zeros when
// it is too short. Put(b, 8, 16, 4) on an 8-byte array leaves 12 bytes, the last four being 10 00
// 00 00.
void Put(QByteArray& b, int at, long long v, int n)
{
    if (b.size() < at + n) b.resize(at + n, '\0');
    for (int i = 0; i < n; ++i) b[at + i] = (char)(BYTE)((unsigned long long)v >> (8 * i));
}

// Takes ints so that values above 0x7F, such as 0x90, can stand in a braced list without a
// narrowing error where char is signed.
QByteArray Bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v) b.append((char)x);
    return b;
}

// The stitch section: thread indices 1, 5 and 13; the move to the start, then three runs with a
// 12-bit jump into each.
QByteArray Section()
{
    QByteArray s(532, ' ');
    // The thread count is stored less one: 2 here for three indices, 0 in the one-thread section
    // further down.
    s[48] = 2;
    s[49] = 1;
    s[50] = 5;
    s[51] = 13;
    // Replaces four bytes with four, so the size stays 532. Offset 528 is the 512-byte header plus
    // the 16-byte block head, where the stitch records start.
    s.replace(528, 4, Bytes({0x90, 0x00, 0x90, 0x00}));
    // FE B0 and one more byte change the thread. In 90 64 00 the first two bytes are a 12-bit jump
    // of 0x064 = 100 in x, and the single byte 00 is y; the second jump, 90 64 80 32, has both
    // values in 12-bit form and moves 100, 50. FF ends the records.
    s.append(Bytes({0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x0A, 0xFE, 0xB0, 0x00, 0x90, 0x64, 0x00, 0x0A, 0x00, 0x0A, 0x0A,
                    0x00, 0x0A, 0xFE, 0xB0, 0x00, 0x90, 0x64, 0x80, 0x32, 0x0A, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0xFF,
                    0x00}));
    return s;
}

QByteArray Pec() { return QByteArray("#PEC0001") + Section(); }

QByteArray Pes()
{
    QByteArray b("#PES0001");
    // The four bytes at 8 hold the offset of the stitch section, here 16, directly after the head.
    // Put leaves 12 bytes, so the resize must pad to 16 before the section is added or the offset
    // would point into it.
    Put(b, 8, 16, 4);
    b.resize(16, '\0');
    return b + Section();
}

// Each stream is compressed by itself, because the file head gives a separate offset for each.
QByteArray Packed(const std::vector<BYTE>& data)
{
    const std::vector<BYTE> p = lzhtest::Encode(data);
    return QByteArray(reinterpret_cast<const char*>(p.data()), (int)p.size());
}

// Eight stitches of 1 mm, a colour change after the fourth, the end record last.
QByteArray HusLike(bool vip)
{
    // The three streams run in parallel, one entry per record: attribute, x and y. The fifth
    // record, attribute 0x81, moves by 30 and 0xE2, which is -30 as a signed byte; the fourth,
    // 0x84, is the colour change and does not move.
    const QByteArray a = Packed({0x80, 0x80, 0x80, 0x84, 0x81, 0x80, 0x80, 0x90});
    const QByteArray x = Packed({10, 10, 10, 0, 30, 10, 10, 0});
    const QByteArray y = Packed({0, 0, 0, 0, 0xE2, 0, 0, 0});
    // VIP has a 46-byte head followed by four bytes for each of the two colours. HUS has a 42-byte
    // head, and its two 2-byte thread numbers are added below by Put.
    QByteArray b(vip ? 46 + 8 : 42, '\0');
    Put(b, 4, 8, 4);
    Put(b, 8, 2, 4);
    if (!vip) {
        Put(b, 42, 2, 2);   // green
        Put(b, 44, 12, 2);  // white
    } else {
        // E3311F and F7F3F7 scrambled by hand with the format's key: raw[i] = out[i] ^ key[i] ^
        // raw[i - 1], so E3 ^ 2E = CD, 31 ^ 82 ^ CD = 7E, ...
        const BYTE block[8] = {0xCD, 0x7E, 0x85, 0xEA, 0x25, 0x7F, 0x54, 0x92};
        for (int i = 0; i < 8; ++i) b[46 + i] = (char)block[i];
    }
    // The offsets come from b.size(), so they can be written only once the colours are in place.
    // The attribute stream then starts at 46 in HUS and at 54 in VIP, with x and y following it.
    Put(b, 20, b.size(), 4);
    Put(b, 24, b.size() + a.size(), 4);
    Put(b, 28, b.size() + a.size() + x.size(), 4);
    return b + a + x + y;
}

class ForeignOpen : public frametest::DesignFileTest {};

}  // namespace

// The first name has its extension in capitals, so the choice of reader must not depend on case.
// PES and PEC expect the same palette because they carry the same section.
TEST_F(ForeignOpen, EachFormatOpensWithItsThreadColours)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<COLORREF> palette;
    } cases[] = {
        {"design.PES", Pes(), {RGB(14, 31, 124), RGB(237, 23, 31), RGB(255, 255, 0)}},
        {"design.pec", Pec(), {RGB(14, 31, 124), RGB(237, 23, 31), RGB(255, 255, 0)}},
        {"design.hus", HusLike(false), {RGB(0, 0xFF, 0), RGB(0xFF, 0xFF, 0xFF)}},
        {"design.vip", HusLike(true), {RGB(0xE3, 0x31, 0x1F), RGB(0xF7, 0xF3, 0xF7)}},
    };
    for (const Case& c : cases) {
        CNrvEmbDoc doc;
        // Taken before the open and used after it, so the test counts on the document filling this
        // same style.
        CNrvStyle* s = doc.GetStyle();
        const int used = s->m_nUsedColorCount;
        ASSERT_TRUE(doc.OnOpenDocument(Write(c.name, c.bytes))) << c.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 0u) << c.name;
        EXPECT_EQ(doc.m_nLoadKind, CNrvEmbDoc::LOAD_STITCH_FILE) << c.name;
        EXPECT_FALSE(s->m_listObject.IsEmpty()) << c.name;
        ASSERT_EQ(s->m_nUsedColorCount, used + (int)c.palette.size()) << c.name;
        for (size_t i = 0; i < c.palette.size(); ++i) EXPECT_EQ(s->GetPaletteColor(used + (int)i), c.palette[i]) << c.name;
        CStitchPosList all;
        s->GetAllStitches(all);
        EXPECT_GT(all.GetCount(), 0) << c.name;
    }
}

// Stitch data that begin right after the stitch block's 16-byte head, as other writers leave
// them: a stitch at the origin and 39 of 2.5 mm; a stitch at the origin, then one of 9 mm in
// 12-bit form (80 5A) that runs over the fourth byte; and a real file's start, the jump
// 90 B2 91 B1 to the first stitch. Each opens whole with no message, every stitch in its one
// red thread, no jump or trim, and saved as DST sews the same stitches.
TEST_F(ForeignOpen, StitchesRightAfterTheBlockHeadAreKept)
{
    // One thread, index 5, then the 16-byte head, with the records at 528 and no opening moves
    // before them.
    auto section = [](const QByteArray& records) {
        QByteArray s(512, ' ');
        s[48] = 0;
        s[49] = 5;
        s += Bytes({0x00, 0x00, 0x2D, 0x00, 0x00, 0x31, 0xFF, 0xF0, 0xD1, 0x03, 0x01, 0x00, 0xE0, 0x01, 0xB0, 0x01});
        return s + records + Bytes({0xFF, 0x00});
    };
    // 0x19 is 25 tenths of a millimetre. The 39 steps span 975 tenths, which is 97500 design units
    // at 100 units per tenth.
    QByteArray run = Bytes({0x00, 0x00});
    for (int i = 0; i < 39; ++i) run += Bytes({0x19, 0x00});
    // 80 5A is 0x05A = 90 without the jump flag. Five steps of 10 follow, giving 7 stitches and a
    // width of 90 + 50 = 140 tenths.
    QByteArray longSecond = Bytes({0x00, 0x00, 0x80, 0x5A, 0x00});
    for (int i = 0; i < 5; ++i) longSecond += Bytes({0x0A, 0x00});
    // The jump only leads to the start, so the first stitch lies at the end of the first 10-tenth
    // step. Ten stitches therefore span nine steps, 9000 units.
    QByteArray jumpFirst = Bytes({0x90, 0xB2, 0x91, 0xB1});
    for (int i = 0; i < 10; ++i) jumpFirst += Bytes({0x0A, 0x00});
    struct Case {
        const char* name;
        QByteArray records;
        int stitches;
        int width;       // design units
        double longest;  // 0.1 mm
    } cases[] = {
        {"origin", run, 40, 97500, 25.0},
        {"long", longSecond, 7, 14000, 90.0},
        {"jump", jumpFirst, 10, 9000, 10.0},
    };
    for (const Case& c : cases)
        for (const bool pes : {false, true}) {
            const std::string name = std::string(c.name) + (pes ? ".pes" : ".pec");
            QByteArray file = pes ? QByteArray("#PES0001") : QByteArray("#PEC0001");
            if (pes) {
                Put(file, 8, 16, 4);
                file.resize(16, '\0');
            }
            file += section(c.records);
            // Six files pass through this loop, so the texts are cleared to judge each open by
            // itself.
            g_DialogSeam().m_shownTexts.clear();
            CNrvEmbDoc doc;
            CNrvStyle* s = doc.GetStyle();
            const int used = s->m_nUsedColorCount;
            ASSERT_TRUE(doc.OnOpenDocument(Write(name.c_str(), file))) << name;
            EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty()) << name;
            ASSERT_EQ(s->m_nUsedColorCount, used + 1) << name;
            EXPECT_EQ(s->GetPaletteColor(used), RGB(237, 23, 31)) << name;
            CStitchPosList all;
            s->GetAllStitches(all);
            // The extremes start at opposite ends of the int range so that the first position
            // replaces both.
            int sewn = 0, moves = 0, trims = 0, minX = INT_MAX, maxX = INT_MIN;
            for (POSITION p = all.GetHeadPosition(); p;) {
                const CStitchPos& st = all.GetNext(p);
                (st.nStitchKind == 2 ? moves : sewn)++;
                trims += st.nAttrCode == 25;
                minX = std::min(minX, st.x);
                maxX = std::max(maxX, st.x);
            }
            EXPECT_EQ(sewn, c.stitches) << name;
            EXPECT_EQ(moves, 0) << name;
            EXPECT_EQ(trims, 0) << name;
            EXPECT_EQ(maxX - minX, c.width) << name;

            const QString dst = m_dir.filePath(QStringLiteral("saved.dst"));
            ASSERT_TRUE(doc.OnSaveDocument(C(dst))) << name;
            QFile saved(dst);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            const QByteArray written = saved.readAll();
            // The saved bytes go to the test reader rather than back through a document, so the
            // count does not rest on the code that opened the file. The 90-tenth stitch fits in
            // one DST record, which reaches 121, and so must not be split.
            const machinetest::MachineReading m =
                machinetest::ReadMachineFile(std::vector<BYTE>(written.begin(), written.end()), "dst");
            EXPECT_TRUE(m.ended) << name;
            EXPECT_EQ(m.stitches, c.stitches) << name;
            EXPECT_EQ(m.trims, 0) << name;
            EXPECT_EQ(m.colourChanges, 0) << name;
            EXPECT_DOUBLE_EQ(m.longest, c.longest) << name;
        }
}

// Each refusal must show exactly one message and leave both the object list and the palette as
// they were.
TEST_F(ForeignOpen, DamagedFilesAreRefusedOnceAddingNothing)
{
    QByteArray pesPastEnd = Pes();
    // The section offset equals the file size, the first position past the last byte.
    Put(pesPastEnd, 8, pesPastEnd.size(), 4);
    QByteArray husBadCount = HusLike(false);
    Put(husBadCount, 4, 9, 4);  // more stitches than the sections hold
    QByteArray vipBadOffset = HusLike(true);
    // Only the offset of the y stream is changed, to the largest positive 32-bit value, so adding
    // a length to it in 32 bits would overflow.
    Put(vipBadOffset, 28, 0x7FFFFFFF, 4);
    QByteArray noStitch = Pes();
    // Keeps the head and the section up to its opening moves, 548 bytes, then ends the records:
    // well formed, but with nothing sewn.
    noStitch.truncate(16 + 532);
    noStitch.append(Bytes({0xFF, 0x00}));
    // cut.pec stops one byte short of the 8 + 532 bytes that take in the opening moves, and
    // cut.hus one byte short of the 42-byte head.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"past.pes", pesPastEnd},   {"cut.pec", Pec().left(539)},   {"count.hus", husBadCount},
        {"offset.vip", vipBadOffset}, {"empty.pes", noStitch},      {"cut.hus", HusLike(false).left(41)},
    };
    for (const Case& c : cases) {
        g_DialogSeam().m_shownTexts.clear();
        CNrvEmbDoc doc;
        const int used = doc.GetStyle()->m_nUsedColorCount;
        EXPECT_FALSE(doc.OnOpenDocument(Write(c.name, c.bytes))) << c.name;
        // Must stop the test on failure, since the next line reads the first text.
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u) << c.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834));
        EXPECT_TRUE(doc.GetStyle()->m_listObject.IsEmpty()) << c.name;
        EXPECT_EQ(doc.GetStyle()->m_nUsedColorCount, used) << c.name;
    }
}

// The conversion stores a motif under the file's base name and leaves the document's own object
// list empty.
TEST_F(ForeignOpen, PmfFileBecomesAMotifOfItsName)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("theme")));
    CNrvEmbDoc doc;
    ASSERT_EQ(doc.ConvertPmfToMotif(Write("leaf.pmf", QByteArray("@L001 5 100 200 300 400 \r\n"))), 1);
    CStitchPosList motif;
    ASSERT_EQ(g_GetMotifFile(motif, L"default", L"leaf"), 1);
    EXPECT_EQ(motif.GetCount(), 2);
    // This line lacks the @L001 tag and has a single pair of numbers. The conversion returns 0 and
    // must leave no motif file behind.
    EXPECT_EQ(doc.ConvertPmfToMotif(Write("bare.pmf", QByteArray("5 100 200 \r\n"))), 0);
    EXPECT_EQ(g_IsExitMotifFile(L"default", L"bare"), 0);
    EXPECT_TRUE(doc.GetStyle()->m_listObject.IsEmpty());
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "afxpath.h"
#include "globals/dialog_seam.h"
#include "app/nrvembdoc.h"
#include "globals/resources.h"
#include "formats/dst_file.h"
#include "formats/whole_file.h"
#include "formats/preview/design_head.h"
#include "formats/preview/stitch_preview.h"
#include "formats/tests/lzh_test_encoder.h"
#include "formats/tests/machine_file_reading.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "app/tests/started_frame.h"

using machinetest::MachineReading;

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A DST file: a header of blanks behind its first label, then the records.
QByteArray Dst(std::initializer_list<int> records)
{
    QByteArray b(512, ' ');
    b.replace(0, 3, "LA:");
    for (int r : records) b.append((char)r);
    return b;
}

class MachineFiles : public frametest::DesignFileTest {};

// Four stitches of 1 mm to the right, a colour change, three of 1 mm upwards.
const std::initializer_list<int> kDesign = {0x00, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03,
                                            0x05, 0x00, 0x03, 0x00, 0x00, 0xC3, 0xA0, 0x00, 0x03, 0xA0, 0x00, 0x03,
                                            0xA0, 0x00, 0x03, 0x00, 0x00, 0xF3, 0x1A};

QByteArray Bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v) b.append((char)x);
    return b;
}

QByteArray Times(int n, std::initializer_list<int> v)
{
    QByteArray b;
    for (int i = 0; i < n; ++i) b += Bytes(v);
    return b;
}

void Put(QByteArray& b, int at, long long v, int n)
{
    if (b.size() < at + n) b.resize(at + n, '\0');
    for (int i = 0; i < n; ++i) b[at + i] = (char)(BYTE)((unsigned long long)v >> (8 * i));
}

// The parts of every file below: five stitches of 1 mm, then five more 5.8 mm further on.

// DSB (control, |y|, |x|): the trim E7 00 00, two jumps of 4.5 mm away from the start; the first
// part; the trim and one plain record of 5.8 mm to the next part; the second part; the end.
QByteArray Dsb()
{
    QByteArray b(512, ' ');
    b.replace(0, 3, "LA:");
    return b + Bytes({0xE7, 0, 0}) + Times(2, {0x81, 0x14, 0x28}) + Times(5, {0x80, 0, 0x0A}) + Bytes({0xE7, 0, 0}) +
           Bytes({0x80, 0, 0x3A}) + Times(5, {0x80, 0, 0x0A}) + Bytes({0xF8, 0, 0, 0x1A});
}

// EXP (x, y): the trim 80 80 00 00 and two jumps (80 04) first; between the parts the trim and
// one stitch record of 5.8 mm.
QByteArray Exp()
{
    return Bytes({0x80, 0x80, 0, 0}) + Times(2, {0x80, 0x04, 0x28, 0xEC}) + Times(5, {0x0A, 0}) +
           Bytes({0x80, 0x80, 0, 0}) + Bytes({0x3A, 0}) + Times(5, {0x0A, 0});
}

// 10O (control, |y|, |x|): the placement record 8A 00 00 and one move (0x90) of 8.9 mm to the
// first part; between the parts a trim and two moves of 2.9 mm; the end code 0x87.
QByteArray TenO()
{
    return Bytes({0x8A, 0, 0, 0x90, 0x28, 0x50}) + Times(5, {0, 0, 0x0A}) + Bytes({0x81, 0, 0}) +
           Times(2, {0x90, 0, 0x1D}) + Times(5, {0, 0, 0x0A}) + Bytes({0x87, 0, 0});
}

// SEW: one thread; the records from 0x1D78, the first placing the start. The placement record, a
// jump (80 04), and one jump more to the first part, three jumps of 5.8 mm in all, the second part, the end 80 10.
QByteArray Sew()
{
    QByteArray b = Bytes({1, 0, 5, 0});
    b.resize(0x1D78, '\0');
    return b + Bytes({0, 0}) + Times(2, {0x80, 0x04, 0x28, 0xEC}) + Times(5, {0x0A, 0}) +
           Times(2, {0x80, 0x04, 0x1D, 0}) + Bytes({0x80, 0x04, 0, 0}) + Times(5, {0x0A, 0}) + Bytes({0x80, 0x10});
}

QByteArray Packed(const std::vector<BYTE>& data)
{
    const std::vector<BYTE> p = lzhtest::Encode(data);
    return QByteArray(reinterpret_cast<const char*>(p.data()), (int)p.size());
}

// HUS: one thread; a stitch at the start, two jumps (0x81) away from it, the first part, three
// jumps of 5.8 mm in all, the second part, the end record 0x90.
QByteArray Hus()
{
    std::vector<BYTE> a{0x80, 0x81, 0x81}, x{0, 40, 40}, y{0, 20, 20};
    auto part = [&] {
        for (int i = 0; i < 5; ++i) a.push_back(0x80), x.push_back(10), y.push_back(0);
    };
    part();
    for (int d : {29, 29, 0}) a.push_back(0x81), x.push_back((BYTE)d), y.push_back(0);
    part();
    a.push_back(0x90), x.push_back(0), y.push_back(0);
    const QByteArray pa = Packed(a), px = Packed(x), py = Packed(y);
    QByteArray b(42, '\0');
    Put(b, 4, (long long)a.size(), 4);
    Put(b, 8, 1, 4);
    Put(b, 42, 2, 2);
    Put(b, 20, b.size(), 4);
    Put(b, 24, b.size() + pa.size(), 4);
    Put(b, 28, b.size() + pa.size() + px.size(), 4);
    return b + pa + px + py;
}

// The stitch section of PES and PEC files: threads 1, 5 and 13. A 12-bit jump (0x90) away from the
// start, the first part, a 12-bit trim (0xA0) of 5.8 mm, the second part, a colour change, a
// colour block without any stitch, then a 12-bit jump into the third part.
QByteArray PecSection()
{
    // Its colour count less one and the thread indices at 48, the move to the start at 528.
    QByteArray s(532, ' ');
    s.replace(48, 4, Bytes({2, 1, 5, 13}));
    s.replace(528, 4, Bytes({0x90, 0x00, 0x90, 0x00}));
    s += Bytes({0x90, 0x28, 0x90, 0x14}) + Times(5, {0x0A, 0}) + Bytes({0xA0, 0x3A, 0}) + Times(5, {0x0A, 0}) +
         Bytes({0xFE, 0xB0, 0, 0xFE, 0xB0, 0}) + Bytes({0x90, 0x14, 0x90, 0x14}) + Times(5, {0x0A, 0}) +
         Bytes({0xFF, 0});
    return s;
}

// PES: the section at 16.
QByteArray Pes()
{
    QByteArray b("#PES0001");
    Put(b, 8, 16, 4);
    b.resize(16, '\0');
    return b + PecSection();
}

// PEC: the section at 8.
QByteArray Pec() { return QByteArray("#PEC0001") + PecSection(); }

}  // namespace

TEST_F(MachineFiles, DstImportsAndExportsThroughOneBuffer)
{
    CNrvEmbDoc doc;
    ASSERT_EQ(doc.ImportDst(Write("in.dst", Dst(kDesign))), 1);
    EXPECT_EQ(Messages(), 0u);
    CNrvStyle* s = doc.GetStyle();
    EXPECT_FALSE(s->m_listObject.IsEmpty());
    CStitchPosList all;
    s->GetAllStitches(all);
    ASSERT_FALSE(all.IsEmpty());

    // Saved as DST, DSB and DSZ: the header names the file and counts the design.
    for (const char* name : {"copy.dst", "copy.dsb", "copy.dsz"}) {
        const CString path = C(Path(name));
        const char kind = name[7];
        ASSERT_EQ(kind == 't' ? doc.ExportDst(path) : kind == 'b' ? doc.ExportDsb(path) : doc.ExportDsz(path), 1)
            << name;
        const QByteArray out = ReadAll(Path(name));
        ASSERT_GT(out.size(), 512 + 4);
        EXPECT_EQ(out.left(20), QByteArray("LA:copy            \r"));
        EXPECT_EQ(out.mid(38, 9), QByteArray("+X:   40\r"));
        // DSB ends on its own end code: its control byte comes first.
        EXPECT_EQ(out.right(4), kind == 'b' ? QByteArray("\xF8\x00\x00\x1A", 4) : QByteArray("\x00\x00\xF3\x1A", 4))
            << name;
    }
    // The DST read back keeps every place.
    CStitchPosList back;
    const QByteArray again = ReadAll(Path("copy.dst"));
    ASSERT_EQ(g_ReadDstData(reinterpret_cast<const BYTE*>(again.constData()), (size_t)again.size(), back), 1);
    EXPECT_EQ(back.GetTail().x - back.GetHead().x, 4000);
    EXPECT_EQ(back.GetTail().y - back.GetHead().y, -3000);

    // A write that cannot happen keeps the file that was there.
    EXPECT_EQ(doc.ExportDst(C(Path("no/such/folder/x.dst"))), 0);
}

TEST_F(MachineFiles, RefusedFilesSayItOnceAndAddNothing)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"short.dst", Dst({0x01, 0x00, 0x03})},
        {"end.dst", Dst({0x00, 0x00, 0xF3, 0x01, 0x00, 0x03})},
        {"bad.dsb", Dst({0x80, 0x00, 0x00, 0x00, 0x90, 0x90, 0x80, 0x00, 0x00})},
        {"none.exp", QByteArray()},
        {"cut.jef", QByteArray(100, '\0')},
        {"missing.dsz", QByteArray()},
    };
    for (const Case& c : cases) {
        g_DialogSeam().m_shownTexts.clear();
        CNrvEmbDoc doc;
        CString path = Write(c.name, c.bytes);
        if (QString(c.name) == "missing.dsz") path = C(Path("not-there.dsz"));
        EXPECT_FALSE(doc.OnOpenDocument(path)) << c.name;
        ASSERT_EQ(Messages(), 1u) << c.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834));
        EXPECT_TRUE(doc.GetStyle()->m_listObject.IsEmpty()) << c.name;
    }
}

// Whole files of the Tajima family, made from the formats' rules: each opens, also with padding
// (0x00, 0x1A) behind it; cut anywhere before its end record, a record damaged so that reading
// stops before the end record, or 8,000 bytes of noise under its extension, it is refused with
// the one message and adds nothing.
TEST_F(MachineFiles, DamagedTajimaFilesAreRefused)
{
    auto file = [](int header, const char* label, std::initializer_list<int> records) {
        QByteArray b(header, ' ');
        b.replace(0, (int)std::strlen(label), label);
        for (int r : records) b.append((char)r);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray whole;
        int endRecord;  // offset of the end record
        // Bytes that, each flipped to its value, stop the reading before the end record.
        std::vector<std::pair<int, int>> flips;
    } cases[] = {
        // DST: a control byte 0x00, or 0xF3 as in the end record.
        {"w.dst", file(512, "LA:", {0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0xA0, 0x00, 0x03, 0x00, 0x00, 0xF3, 0x1A}), 521,
         {{520, 0x00}, {520, 0xF3}}},
        // DSB: a control byte 0x00 ends the reading; DSZ: a control byte whose key is 0x90.
        {"w.dsb", file(512, "LA:", {0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0xF8, 0x00, 0x00, 0x1A}), 521,
         {{515, 0x00}}},
        {"w.dsz", file(512, "LA:", {0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0x80, 0x00, 0x00, 0x90, 0x1A}), 521,
         {{517, 0x91}}},
        // A TBF header holds no label this reader knows.
        {"w.tbf", file(1536, "", {0x0A, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x8F, 0x1A}), 1545,
         {}},
    };
    unsigned noise = 12345;
    QByteArray random(8000, '\0');
    for (char& c : random) c = (char)((noise = noise * 1103515245u + 12345u) >> 16);
    for (const Case& c : cases) {
        for (const QByteArray& bytes : {c.whole, c.whole + QByteArray(7, '\0') + "\x1A\x1A"}) {
            CNrvEmbDoc doc;
            EXPECT_TRUE(doc.OnOpenDocument(Write(c.name, bytes))) << c.name << " " << bytes.size();
            EXPECT_TRUE(doc.GetStyle()->HasStitches()) << c.name;
        }
        std::vector<QByteArray> damaged = {random};
        for (int cut : {c.endRecord - 6, c.endRecord - 3, c.endRecord - 1, c.endRecord + 2})
            damaged.push_back(c.whole.left(cut));
        // Without its label a header is no Tajima header.
        if (c.whole.startsWith("LA:")) damaged.push_back(QByteArray(c.whole).replace(0, 3, "   "));
        for (const auto& [at, to] : c.flips) {
            QByteArray flipped = c.whole;
            flipped[at] = (char)to;
            damaged.push_back(flipped);
        }
        for (const QByteArray& bytes : damaged) {
            g_DialogSeam().m_shownTexts.clear();
            CNrvEmbDoc doc;
            EXPECT_FALSE(doc.OnOpenDocument(Write(c.name, bytes))) << c.name << " " << bytes.size();
            ASSERT_EQ(Messages(), 1u) << c.name;
            EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834));
            EXPECT_TRUE(doc.GetStyle()->m_listObject.IsEmpty()) << c.name;
        }
    }
}

// The same design as DSB and as DSZ, written out by hand: a run of stitches, a 50 mm move in three
// jump records (a trim to the machine), another run. Both open to the same stitches.
TEST_F(MachineFiles, DsbAndDszOfOneDesignOpenAlike)
{
    auto file = [](std::initializer_list<int> records) {
        QByteArray b(512, ' ');
        b.replace(0, 3, "LA:");
        for (int r : records) b.append((char)r);
        return b;
    };
    const QByteArray dsb = file({0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0x81, 0x00, 0xC8, 0x81, 0x00,
                                 0xC8, 0x81, 0x00, 0x64, 0x80, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0xA0, 0x00, 0x0A, 0x00,
                                 0x00, 0xF3, 0x1A});
    const QByteArray dsz = file({0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0x80, 0x00, 0xC8, 0x81, 0x00, 0xC8,
                                 0x81, 0x00, 0x64, 0x81, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0x80, 0x00, 0x0A, 0xC0, 0x00,
                                 0x00, 0xF3, 0x1A});
    std::vector<std::vector<CStitchPos>> opened;
    for (const auto& [name, bytes] : {std::make_pair("one.dsb", dsb), std::make_pair("one.dsz", dsz)}) {
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write(name, bytes))) << name;
        CStitchPosList all;
        doc.GetStyle()->GetAllStitches(all);
        std::vector<CStitchPos> v;
        for (POSITION p = all.GetHeadPosition(); p;) v.push_back(all.GetNext(p));
        opened.push_back(v);
    }
    ASSERT_EQ(opened[0].size(), opened[1].size());
    for (size_t i = 0; i < opened[0].size(); ++i) {
        EXPECT_EQ(opened[0][i].x, opened[1][i].x) << i;
        EXPECT_EQ(opened[0][i].y, opened[1][i].y) << i;
        EXPECT_EQ(opened[0][i].nStitchKind, opened[1][i].nStitchKind) << i;
    }
}

// One design written out by hand as DST, DSB and DSZ, each by its own rules: four 1 mm stitches, a
// colour change, the new colour reached by two 12.1 mm jumps and a 5 mm jump down, four stitches
// right and two up, the end code. All three open to the same stitches; saved again as DST, the
// moves stay moves up to the block's first stitch and no move becomes a sewn stitch.
TEST_F(MachineFiles, DstDsbAndDszOfOneDesignOpenAlike)
{
    auto file = [](std::initializer_list<int> records) {
        QByteArray b(512, ' ');
        b.replace(0, 3, "LA:");
        for (int r : records) b.append((char)r);
        return b;
    };
    const QByteArray dst = file({0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03,  // 1 mm right
                                 0x00, 0x00, 0xC3,                                                      // colour change
                                 0x05, 0x05, 0x87, 0x05, 0x05, 0x87,  // +121 = 81 + 27 + 9 + 3 + 1
                                 0x80, 0xA0, 0x93,                    // -50 = -81 + 27 + 3 + 1, y
                                 0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03,
                                 0xA0, 0x00, 0x03, 0xA0, 0x00, 0x03,  // 1 mm up: 9 + 1
                                 0x00, 0x00, 0xF3, 0x1A});
    const QByteArray dsb = file({0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A,  // control, y, x
                                 0xE8, 0x00, 0x00,
                                 0x81, 0x00, 0x79, 0x81, 0x00, 0x79,
                                 0xC1, 0x32, 0x00,  // 0x40: y negative
                                 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A,
                                 0x80, 0x0A, 0x00, 0x80, 0x0A, 0x00,
                                 0xF8, 0x00, 0x00, 0x1A});
    const QByteArray dsz = file({0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80,  // y, x, control
                                 0x00, 0x00, 0x85,
                                 0x00, 0x79, 0x81, 0x00, 0x79, 0x81,
                                 0x32, 0x00, 0xA1,  // 0x20: y negative
                                 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80,
                                 0x0A, 0x00, 0x80, 0x0A, 0x00, 0x80,
                                 0x00, 0x00, 0x90, 0x1A});
    std::vector<std::vector<CStitchPos>> opened;
    CNrvEmbDoc fromDst;
    for (const auto& [name, bytes] :
         {std::make_pair("one.dst", dst), std::make_pair("one.dsb", dsb), std::make_pair("one.dsz", dsz)}) {
        CNrvEmbDoc other;
        CNrvEmbDoc& doc = name[6] == 't' ? fromDst : other;
        ASSERT_TRUE(doc.OnOpenDocument(Write(name, bytes))) << name;
        CStitchPosList all;
        doc.GetStyle()->GetAllStitches(all);
        std::vector<CStitchPos> v;
        for (POSITION p = all.GetHeadPosition(); p;) v.push_back(all.GetNext(p));
        opened.push_back(v);
    }
    for (size_t f = 1; f < 3; ++f) {
        ASSERT_EQ(opened[0].size(), opened[f].size()) << f;
        for (size_t i = 0; i < opened[0].size(); ++i) {
            EXPECT_EQ(opened[0][i].x, opened[f][i].x) << f << " " << i;
            EXPECT_EQ(opened[0][i].y, opened[f][i].y) << f << " " << i;
            EXPECT_EQ(opened[0][i].nStitchKind, opened[f][i].nStitchKind) << f << " " << i;
            EXPECT_EQ(opened[0][i].nFuncCode, opened[f][i].nFuncCode) << f << " " << i;
        }
    }

    ASSERT_EQ(fromDst.ExportDst(C(Path("again.dst"))), 1);
    const QByteArray again = ReadAll(Path("again.dst"));
    CStitchPosList back;
    ASSERT_EQ(g_ReadDstData(reinterpret_cast<const BYTE*>(again.constData()), (size_t)again.size(), back), 1);
    double longest = 0;
    int sewn = 0;
    CStitchPos prev = back.GetHead();
    for (POSITION p = back.GetHeadPosition(); p;) {
        const CStitchPos s = back.GetNext(p);
        if (s.nStitchKind == 1 && s.nFuncCode == 0) {
            longest = std::max(longest, std::hypot(double(s.x - prev.x), double(s.y - prev.y)));
            ++sewn;
        }
        prev = s;
    }
    // The file's stitches are 1 mm; a lock stitch may come near, a sewn move (5 mm and more) may not.
    EXPECT_LE(longest, 2000.0);
    EXPECT_GE(sewn, 10);
    // The second block still starts where the file's moves took it.
    EXPECT_EQ(back.GetTail().x - back.GetHead().x, 7000 + 24200);
    EXPECT_EQ(back.GetTail().y - back.GetHead().y, 5000 - 2000);
}

// Each file opens with its trims, and each of its DST, DSB and DSZ files starts at the first
// stitch, keeps one trim per trim between parts, one colour change per change of thread, and
// sews no move: no needle record is longer than the parts' 1 mm stitches.
TEST_F(MachineFiles, FilesOfOtherSystemsKeepTheirTrimsAndSewNoMoveWhenSavedAsMachineFiles)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int trims;
        int colourChanges;
        // The file's first needle point is moved away from: it is sewn, the moves after it too.
        // A placement record is no needle point: the design starts at the first part.
        bool firstKept = false;
    } cases[] = {
        {"letters.dsb", Dsb(), 1, 0}, {"letters.exp", Exp(), 1, 0}, {"letters.10o", TenO(), 1, 0},
        {"letters.sew", Sew(), 1, 0}, {"letters.hus", Hus(), 1, 0, true}, {"letters.pes", Pes(), 2, 1},
        {"letters.pec", Pec(), 2, 1},
    };
    for (const Case& c : cases) {
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write(c.name, c.bytes))) << c.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 0u) << c.name;
        // The design shows the trims it will sew.
        CDesignInfo info;
        CList<int, int> threads;
        doc.GetStyle()->GetDesignStatistics(info, threads);
        EXPECT_EQ(info.m_nTrims, c.trims) << c.name;
        for (const char* ext : {"dst", "dsb", "dsz"}) {
            const std::string out = std::string(c.name) + "." + ext;
            ASSERT_TRUE(doc.OnSaveDocument(C(Path(out.c_str())))) << out;
            const QByteArray written = ReadAll(Path(out.c_str()));
            const MachineReading m =
                machinetest::ReadMachineFile(std::vector<BYTE>(written.begin(), written.end()), ext);
            const std::string what = std::string(c.name) + " as " + ext;
            EXPECT_TRUE(m.ended) << what;
            EXPECT_EQ(m.leadingMoves, 0) << what;
            EXPECT_EQ(m.loneFirst, c.firstKept) << what;
            EXPECT_EQ(m.trims, c.trims) << what;
            EXPECT_EQ(m.colourChanges, c.colourChanges) << what;
            EXPECT_LE(m.longest, 10.0) << what;
            EXPECT_GE(m.stitches, 10) << what;
        }
    }
}

// A design opened from DST and saved as DST, DSB and DSZ: the three files open to the same
// stitches, the needle records that do not move (after a trim, where a part starts) included.
TEST_F(MachineFiles, OneDesignSavedInTheThreeFormatsOpensToTheSameStitches)
{
    // DST: four stitches of 1 mm (05 00 03), three jumps of 3 mm (00 05 83), two needle records
    // that do not move, three stitches of 1 mm, a colour change without a move, two stitches.
    QByteArray dst(512, ' ');
    dst.replace(0, 3, "LA:");
    dst += Bytes({0, 0, 0x03}) + Times(4, {0x05, 0, 0x03}) + Times(3, {0, 0x05, 0x83}) + Times(2, {0, 0, 0x03}) +
           Times(3, {0x05, 0, 0x03}) + Bytes({0, 0, 0xC3}) + Times(2, {0x05, 0, 0x03}) + Bytes({0, 0, 0xF3, 0x1A});
    CNrvEmbDoc design;
    ASSERT_TRUE(design.OnOpenDocument(Write("design.dst", dst)));
    std::vector<std::vector<CStitchPos>> opened;
    std::vector<int> totals;
    for (const char* ext : {"dst", "dsb", "dsz"}) {
        const std::string name = std::string("saved.") + ext;
        ASSERT_TRUE(design.OnSaveDocument(C(Path(name.c_str())))) << ext;
        CNrvEmbDoc back;
        ASSERT_TRUE(back.OnOpenDocument(C(Path(name.c_str())))) << ext;
        CStitchPosList all;
        back.GetStyle()->GetAllStitches(all);
        std::vector<CStitchPos> v;
        for (POSITION p = all.GetHeadPosition(); p;) v.push_back(all.GetNext(p));
        totals.push_back(back.GetStyle()->m_nStitchTotal);
        opened.push_back(v);
    }
    for (size_t f = 1; f < opened.size(); ++f) {
        EXPECT_EQ(totals[f], totals[0]) << f;
        ASSERT_EQ(opened[f].size(), opened[0].size()) << f;
        for (size_t i = 0; i < opened[0].size(); ++i) {
            const CStitchPos &a = opened[0][i], &b = opened[f][i];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.nStitchKind == b.nStitchKind && a.nFuncCode == b.nFuncCode)
                << "file " << f << " stitch " << i;
        }
    }
}

// A PCS file carries its palette: red, green, blue and a spare byte in each of the header's slots.
TEST_F(MachineFiles, PcsColoursReachThePalette)
{
    QByteArray b(70, '\0');
    b[0] = 0x32;
    b[1] = 0x03;
    b[2] = 2;
    const char palette[8] = {0x00, 0x00, (char)0xFF, 0x00, (char)0xFF, (char)0xFF, 0x00, 0x00};  // blue, yellow
    b.replace(4, 8, QByteArray(palette, 8));
    b[68] = 6;
    auto rec = [&](int x, int y, int flag) {
        for (int v : {0, x & 0xFF, (x >> 8) & 0xFF, (x >> 16) & 0xFF, 0, y & 0xFF, (y >> 8) & 0xFF, (y >> 16) & 0xFF,
                      flag})
            b.append((char)v);
    };
    rec(0, 0, 0);  // read but not added
    rec(0, 0, 0);
    rec(60, 0, 0);
    rec(0, 0, 3);  // colour change
    rec(60, 60, 0);
    rec(120, 60, 0);
    CNrvEmbDoc doc;
    CNrvStyle* s = doc.GetStyle();
    const int used = s->m_nUsedColorCount;
    ASSERT_TRUE(doc.OnOpenDocument(Write("two.pcs", b)));
    ASSERT_EQ(s->m_nUsedColorCount, used + 2);
    EXPECT_EQ(s->GetPaletteColor(used), RGB(0, 0, 0xFF));
    EXPECT_EQ(s->GetPaletteColor(used + 1), RGB(0xFF, 0xFF, 0));
    std::vector<int> colours;
    for (POSITION p = s->m_listObject.GetHeadPosition(); p;)
        colours.push_back(static_cast<CNrvPrimitive*>(s->m_listObject.GetNext(p))->GetColorIndex());
    EXPECT_EQ(colours, (std::vector<int>{used, used + 1}));
}

TEST_F(MachineFiles, ForeignColoursReachThePalette)
{
    // A JEF with two threads (table entries 10 and 12) and a colour change between two runs.
    QByteArray b(116, '\0');
    b[0] = (char)124;
    b[24] = 2;
    for (int i : {10, 0, 0, 0, 12, 0, 0, 0}) b.append((char)i);
    for (int i : {0, 0, 10, 0, 10, 0, 10, 0, 0x80, 0x01, 0, 0, 0, 10, 0, 10, 0, 10, 0x80, 0x10}) b.append((char)i);
    CNrvEmbDoc doc;
    CNrvStyle* s = doc.GetStyle();
    const int used = s->m_nUsedColorCount;
    ASSERT_EQ(doc.ImportJef(Write("two.jef", b)), 1);
    ASSERT_EQ(s->m_nUsedColorCount, used + 2);
    EXPECT_EQ(s->GetPaletteColor(used), RGB(0xFF, 0, 0));
    EXPECT_EQ(s->GetPaletteColor(used + 1), RGB(0, 0, 0xF0));
    EXPECT_EQ(Messages(), 0u);
}

// The foreign formats that can tell a damaged file, each from hand-made bytes by its rules: the
// whole file opens; cut before its end mark, or noise under its extension where the format has
// a mark or counts to check, it is refused with the one message.
TEST_F(MachineFiles, DamagedForeignFilesAreRefused)
{
    auto bytes = [](std::initializer_list<int> v) {
        QByteArray b;
        for (int i : v) b.append((char)i);
        return b;
    };
    auto pecSection = [&](int at, QByteArray b) {
        b.resize(at + 532, '\0');  // thread count 0 (one thread, index 0) at 48
        b.append(bytes({0x0A, 0x00, 0x0A, 0x00, 0x00, 0x0A, 0xFF, 0x00}));
        return b;
    };
    QByteArray jef(116, '\0');
    jef[0] = (char)124;
    jef[24] = 1;
    jef.append(bytes({10, 0, 0, 0, 13, 0, 0, 0, 10, 0, 10, 0, 0, 10, 0x80, 0x10}));
    QByteArray sew(0x1D78, '\0');
    sew[0] = 1;
    sew.append(bytes({0, 0, 10, 0, 10, 0, 0, 10, 0x80, 0x10}));
    QByteArray pcs(70, '\0');
    pcs[68] = 4;
    for (int i = 0; i < 4; ++i) pcs.append(bytes({0, i * 10, 0, 0, 0, (i % 2) * 10, 0, 0, 0}));
    struct Case {
        const char* name;
        QByteArray whole;
        int cutTo;        // a cut that keeps the header but loses the end
        bool tellsNoise;  // the format has a mark or counts that noise fails
    } cases[] = {
        {"w.pec", pecSection(8, QByteArray("#PEC0001")), 8 + 532 + 4, true},
        {"w.pes", pecSection(12, QByteArray("#PES0001") + bytes({12, 0, 0, 0})), 12 + 532 + 5, true},
        {"w.jef", jef, 130, true},
        {"w.sew", sew, 0x1D78 + 8, true},
        {"w.pcs", pcs, 70 + 30, true},
        {"w.tap", bytes({0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0xA0, 0x00, 0x03, 0x00, 0x00, 0xF3}), 9, false},
        {"w.10o", bytes({0x00, 0x00, 0x0A, 0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x87, 0x00, 0x00}), 9, false},
    };
    unsigned noise = 777;
    QByteArray random(8000, '\0');
    for (char& c : random) c = (char)((noise = noise * 1103515245u + 12345u) >> 16);
    for (const Case& c : cases) {
        {
            g_DialogSeam().m_shownTexts.clear();
            CNrvEmbDoc doc;
            EXPECT_TRUE(doc.OnOpenDocument(Write(c.name, c.whole))) << c.name;
            EXPECT_TRUE(doc.GetStyle()->HasStitches()) << c.name;
            EXPECT_EQ(Messages(), 0u) << c.name;
        }
        std::vector<QByteArray> damaged = {c.whole.left(c.cutTo)};
        if (c.tellsNoise) damaged.push_back(random);
        for (const QByteArray& b : damaged) {
            g_DialogSeam().m_shownTexts.clear();
            CNrvEmbDoc doc;
            EXPECT_FALSE(doc.OnOpenDocument(Write(c.name, b))) << c.name << " " << b.size();
            ASSERT_EQ(Messages(), 1u) << c.name;
            EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834));
        }
    }
}

namespace {

QByteArray Tajima(const QByteArray& records)
{
    QByteArray b(512, ' ');
    b.replace(0, 3, "LA:");
    return b + records;
}

MachineReading ReadSaved(const QString& path)
{
    const QByteArray written = ReadAll(path);
    return machinetest::ReadMachineFile(std::vector<BYTE>(written.begin(), written.end()), "dst");
}

std::vector<int> ObjectColours(CNrvStyle* s)
{
    std::vector<int> v;
    for (POSITION p = s->m_listObject.GetHeadPosition(); p;)
        v.push_back(static_cast<CNrvPrimitive*>(s->m_listObject.GetNext(p))->GetColorIndex());
    return v;
}

}  // namespace

// One design in each format of the family, written out by hand: twenty stitches of 1 mm to the
// right, a colour change, twenty of 1 mm upwards, the format's end record (a DSZ's also as this
// program writes it, 00 00 F3). Behind the end record,
// as other writers leave it, three bytes A1 00 00 or 1A and a line of text: the file opens whole,
// in the Open dialog's check as in the document, with the stitches and the colour change of the
// file that ends there, and saves as the same DST. One control byte flipped before the end
// record still stops the reading early, and that file is refused.
TEST_F(MachineFiles, BytesBehindTheEndRecordAreNotRead)
{
    struct Case {
        const char* name;
        int header;
        std::vector<int> right, up, change, end, flipped;
    } cases[] = {
        {"tail.dst", 512, {0x05, 0x00, 0x03}, {0xA0, 0x00, 0x03}, {0x00, 0x00, 0xC3}, {0x00, 0x00, 0xF3}, {0x05, 0x00, 0x00}},
        {"tail.dsb", 512, {0x80, 0x00, 0x0A}, {0x80, 0x0A, 0x00}, {0xE8, 0x00, 0x00}, {0xF8, 0x00, 0x00}, {0x00, 0x00, 0x0A}},
        {"tail.dsz", 512, {0x00, 0x0A, 0x80}, {0x0A, 0x00, 0x80}, {0x00, 0x00, 0x85}, {0x00, 0x00, 0x90}, {0x00, 0x0A, 0x91}},
        // This program's DSZ ends as its DST does.
        {"own.dsz", 512, {0x00, 0x0A, 0x80}, {0x0A, 0x00, 0x80}, {0x00, 0x00, 0x85}, {0x00, 0x00, 0xF3}, {0x00, 0x0A, 0x91}},
        {"tail.tbf", 1536, {0x0A, 0x00, 0x00}, {0x00, 0x0A, 0x00}, {0x00, 0x00, 0x81}, {0x00, 0x00, 0x8F}, {0x0A, 0x00, 0x8F}},
    };
    auto bytes = [](const std::vector<int>& v, int n = 1) {
        QByteArray b;
        for (int k = 0; k < n; ++k)
            for (int x : v) b.append((char)x);
        return b;
    };
    const QByteArray tails[] = {Bytes({0xA1, 0x00, 0x00}), QByteArray("\x1A" "Made by another program\r\n")};
    for (const Case& c : cases) {
        QByteArray head(c.header, ' ');
        if (c.header == 512) head.replace(0, 3, "LA:");
        const QByteArray records = bytes(c.right, 20) + bytes(c.change) + bytes(c.up, 20) + bytes(c.end);
        // What the file that ends at its end record opens to and saves as.
        int total = -1, saved = -1;
        for (const QByteArray& tail : {QByteArray(), tails[0], tails[1]}) {
            const std::string what = std::string(c.name) + " +" + std::to_string(tail.size());
            g_DialogSeam().m_shownTexts.clear();
            const CString path = Write(c.name, head + records + tail);
            EXPECT_TRUE(g_IsWholeMachineFile(path)) << what;
            CNrvEmbDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path)) << what;
            EXPECT_EQ(Messages(), 0u) << what;
            CDesignInfo info;
            CList<int, int> threads;
            doc.GetStyle()->GetDesignStatistics(info, threads);
            EXPECT_EQ(info.m_nColorChanges, 1) << what;
            ASSERT_TRUE(doc.OnSaveDocument(C(Path("tail-saved.dst")))) << what;
            const MachineReading m = ReadSaved(Path("tail-saved.dst"));
            EXPECT_TRUE(m.ended) << what;
            EXPECT_EQ(m.colourChanges, 1) << what;
            EXPECT_GE(m.stitches, 40) << what;
            if (total < 0) {
                total = doc.GetStyle()->m_nStitchTotal;
                saved = m.stitches;
            }
            EXPECT_EQ(doc.GetStyle()->m_nStitchTotal, total) << what;
            EXPECT_EQ(m.stitches, saved) << what;
        }
        // The eleventh stitch's record damaged: the reading stops there, with records behind it.
        for (const QByteArray& tail : tails) {
            g_DialogSeam().m_shownTexts.clear();
            const CString path = Write(c.name, head + bytes(c.right, 10) + bytes(c.flipped) + bytes(c.right, 9) +
                                                   bytes(c.change) + bytes(c.up, 20) + bytes(c.end) + tail);
            EXPECT_FALSE(g_IsWholeMachineFile(path)) << c.name;
            CNrvEmbDoc doc;
            EXPECT_FALSE(doc.OnOpenDocument(path)) << c.name;
            ASSERT_EQ(Messages(), 1u) << c.name;
            EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834));
            EXPECT_TRUE(doc.GetStyle()->m_listObject.IsEmpty()) << c.name;
        }
    }
}

// A DST of two blocks of 60 stitches of 1 mm with one colour change between them, which follows a
// trim (three jumps that cancel out), four long jumps, or both. The change reaches the preview's
// count, the design (two colours) and the DST saved from it, in either import mode.
TEST_F(MachineFiles, ColourChangeAfterJumpsOrATrimIsKept)
{
    const QByteArray trim = Bytes({0x82, 0x41, 0x83, 0x82, 0x82, 0x83, 0x82, 0x41, 0x83});
    // (-95, -62) and (-95, -63): 81, 27, 9, 3 and 1 digits in all three bytes.
    const QByteArray jumps = Times(2, {0x95, 0x29, 0x9B, 0x15, 0x29, 0x9B});
    const QByteArray change = Bytes({0x00, 0x00, 0xC3});
    const QByteArray still = Bytes({0x00, 0x00, 0x03});
    // Runs of three jumps or more in the saved DST: the move after the change, and the trim
    // before it where the file has one.
    struct Case {
        const char* name;
        QByteArray between;
        int runs;
    } cases[] = {
        {"trim-change-jumps.dst", trim + change + jumps, 2},
        {"jumps-change.dst", jumps + change + still, 2},
        {"trim-jumps-change.dst", trim + jumps + change + still, 2},
        {"stitch-change.dst", change + jumps, 1},
    };
    for (const Case& c : cases) for (int recognise : {0, 1}) {
        const CString path = Write(c.name, Tajima(Times(60, {0x05, 0x00, 0x03}) + c.between +
                                                  Times(60, {0xA0, 0x00, 0x03}) + Bytes({0x00, 0x00, 0xF3, 0x1A})));
        CStitchPreview preview;
        ASSERT_TRUE(preview.Load(path));
        QImage image;
        ASSERT_TRUE(preview.Render(120, 120, qRgb(255, 255, 255), image));
        EXPECT_EQ(preview.ColorChanges(), 1) << c.name << " " << recognise;

        // Both import modes: parts as they are, and parts recognised as objects.
        CNrvEmbDoc doc;
        doc.GetStyle()->m_bRecognizeObjects = recognise;
        ASSERT_TRUE(doc.OnOpenDocument(path)) << c.name << " " << recognise;
        std::vector<int> colours = ObjectColours(doc.GetStyle());
        ASSERT_FALSE(colours.empty()) << c.name << " " << recognise;
        EXPECT_EQ(colours.front(), 0) << c.name << " " << recognise;
        EXPECT_EQ(colours.back(), 1) << c.name << " " << recognise;
        CDesignInfo info;
        CList<int, int> threads;
        doc.GetStyle()->GetDesignStatistics(info, threads);
        EXPECT_EQ(info.m_nColorChanges, 1) << c.name << " " << recognise;

        ASSERT_TRUE(doc.OnSaveDocument(C(Path("saved.dst")))) << c.name << " " << recognise;
        const MachineReading m = ReadSaved(Path("saved.dst"));
        EXPECT_TRUE(m.ended) << c.name << " " << recognise;
        EXPECT_EQ(m.colourChanges, 1) << c.name << " " << recognise;
        EXPECT_EQ(m.trims, c.runs) << c.name << " " << recognise;
        EXPECT_GE(m.stitches, 120) << c.name << " " << recognise;
        // The first stitch after the change starts the next part: it is not sewn from where the
        // moves to it end.
        EXPECT_LE(m.longest, 10.0) << c.name << " " << recognise;
    }
}

namespace {

// The records of a saved machine file as letters, a run of needle records as one S: S stitches,
// J a jump, C a colour change.
std::string RecordRuns(const QString& path, const std::string& ext)
{
    const QByteArray file = ReadAll(path);
    const auto* b = reinterpret_cast<const BYTE*>(file.constData());
    auto decode = ext == "dsb" ? machinetest::DsbRecord : ext == "dsz" ? machinetest::DszRecord : machinetest::DstRecord;
    std::string runs;
    for (int at = 512; at + 3 <= file.size(); at += 3) {
        int dx = 0, dy = 0;
        const machinetest::Record r = decode(b + at, dx, dy);
        if (r == machinetest::Record::End) break;
        const char c = r == machinetest::Record::Stitch ? 'S' : r == machinetest::Record::Jump ? 'J'
                     : r == machinetest::Record::ColourChange ? 'C' : '?';
        if (c != 'S' || runs.empty() || runs.back() != 'S') runs += c;
    }
    return runs;
}

}  // namespace

// A DST of two blocks of 60 stitches of 1 mm, the first ended by a trim (three jumps that cancel
// out) or by four long jumps, with the colour change before, between or after the long jumps. In
// either import mode the design keeps the trim on the first block's last stitch, before the
// change, and every machine file saved from it has the trim's three jumps, then the change, then
// the move to the next block.
TEST_F(MachineFiles, TrimBeforeAColourChangeStaysBeforeIt)
{
    const QByteArray trim = Bytes({0x82, 0x41, 0x83, 0x82, 0x82, 0x83, 0x82, 0x41, 0x83});
    const QByteArray jumps = Times(2, {0x95, 0x29, 0x9B, 0x15, 0x29, 0x9B});
    const QByteArray change = Bytes({0x00, 0x00, 0xC3});
    const QByteArray still = Bytes({0x00, 0x00, 0x03});
    const std::pair<const char*, QByteArray> layouts[] = {
        {"trim, change, jumps", trim + change + jumps},
        {"trim, jumps, change", trim + jumps + change + still},
        {"jumps, change", jumps + change + still},
    };
    for (const auto& [name, between] : layouts)
        for (int recognise : {0, 1}) {
            const std::string what = std::string(name) + (recognise ? " recognised" : "");
            const CString path = Write("trim-change.dst", Tajima(Times(60, {0x05, 0x00, 0x03}) + between +
                                                                 Times(60, {0xA0, 0x00, 0x03}) +
                                                                 Bytes({0x00, 0x00, 0xF3, 0x1A})));
            CNrvEmbDoc doc;
            doc.GetStyle()->m_bRecognizeObjects = recognise;
            ASSERT_TRUE(doc.OnOpenDocument(path)) << what;
            // The design: the last stitch sewn before the change carries the trim.
            CStitchPosList all;
            doc.GetStyle()->GetAllStitches(all);
            const CStitchPos* lastSewn = nullptr;
            int changes = 0;
            for (POSITION p = all.GetHeadPosition(); p;) {
                const CStitchPos& st = all.GetNext(p);
                if (st.nFuncCode == 8) {
                    ++changes;
                    ASSERT_NE(lastSewn, nullptr) << what;
                    EXPECT_EQ(lastSewn->nAttrCode, 25) << what;
                } else if (!changes && st.nStitchKind == 1) {
                    lastSewn = &st;
                }
            }
            EXPECT_EQ(changes, 1) << what;
            for (const char* ext : {"dst", "dsb", "dsz"}) {
                const QString saved = Path((std::string("saved.") + ext).c_str());
                ASSERT_TRUE(doc.OnSaveDocument(C(saved))) << what << " " << ext;
                // DSB and DSZ change records carry no move: a jump back from the trim's last one
                // may come before it.
                const std::string runs = RecordRuns(saved, ext);
                EXPECT_TRUE(std::regex_match(runs, std::regex(ext == std::string("dst") ? "SJJJCJ+S" : "SJJJJ?CJ+S")))
                    << what << " " << ext << ": " << runs;
            }
        }
}

// A DST of two blocks of 60 stitches of 1 mm apart by a trim (three jumps that cancel out) and four
// long jumps, or by the four jumps alone: in either import mode the second block's first stitch
// starts the next part, and the DST saved from it sews no stitch longer than the blocks' own.
TEST_F(MachineFiles, PartAfterATrimStartsAtItsOwnFirstStitch)
{
    const QByteArray trim = Bytes({0x82, 0x41, 0x83, 0x82, 0x82, 0x83, 0x82, 0x41, 0x83});
    const QByteArray jumps = Times(2, {0x95, 0x29, 0x9B, 0x15, 0x29, 0x9B});
    for (const auto& [name, between] : {std::make_pair("trim and jumps", trim + jumps), std::make_pair("jumps", jumps)})
        for (int recognise : {0, 1}) {
            const std::string what = std::string(name) + (recognise ? " recognised" : "");
            const CString path = Write("trim.dst", Tajima(Times(60, {0x05, 0x00, 0x03}) + between + Times(60, {0xA0, 0, 3}) +
                                                          Bytes({0x00, 0x00, 0xF3, 0x1A})));
            CNrvEmbDoc doc;
            doc.GetStyle()->m_bRecognizeObjects = recognise;
            ASSERT_TRUE(doc.OnOpenDocument(path)) << what;
            ASSERT_TRUE(doc.OnSaveDocument(C(Path("saved.dst")))) << what;
            const MachineReading m = ReadSaved(Path("saved.dst"));
            EXPECT_TRUE(m.ended) << what;
            EXPECT_EQ(m.trims, 1) << what;
            EXPECT_GE(m.stitches, 120) << what;
            EXPECT_LE(m.longest, 10.0) << what;
        }
}

// Eleven letters of eight 1 mm stitches. Between two letters a DSB holds three jumps, the trim E7,
// a jump, then the next letter's stitch of 5.8 mm (80 18 35); an EXP four small jumps that cancel
// out, then a plain stitch of 5.8 mm (35 18). Each opens with a trim between every two letters, and
// its DST sews no stitch longer than 4.6 mm.
TEST_F(MachineFiles, TrimsBetweenLettersOfDsbAndExpAreKept)
{
    QByteArray dsb, exp;
    for (int letter = 0; letter < 11; ++letter) {
        if (letter) {
            dsb += Bytes({0xE1, 0x05, 0x04, 0x81, 0x05, 0x06, 0xE1, 0x05, 0x07, 0xE7, 0x00, 0x00, 0x81, 0x05, 0x05,
                          0x80, 0x18, 0x35});
            exp += Bytes({0x80, 0x04, 0xFC, 0xFB, 0x80, 0x04, 0x06, 0x05, 0x80, 0x04, 0xF9, 0xFB, 0x80, 0x04, 0x05, 0x05,
                          0x35, 0x18});
        }
        dsb += Times(letter ? 7 : 8, {0x80, 0x00, 0x0A});
        exp += Times(letter ? 7 : 8, {0x0A, 0x00});
    }
    dsb = Tajima(dsb + Bytes({0xF8, 0x00, 0x00, 0x1A}));
    for (const auto& [name, bytes] : {std::make_pair("letters.dsb", dsb), std::make_pair("letters.exp", exp)}) {
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write(name, bytes))) << name;
        CDesignInfo info;
        CList<int, int> threads;
        doc.GetStyle()->GetDesignStatistics(info, threads);
        EXPECT_EQ(info.m_nTrims, 10) << name;
        ASSERT_TRUE(doc.OnSaveDocument(C(Path("letters.dst")))) << name;
        const MachineReading m = ReadSaved(Path("letters.dst"));
        EXPECT_TRUE(m.ended) << name;
        EXPECT_EQ(m.trims, 10) << name;
        EXPECT_EQ(m.colourChanges, 0) << name;
        EXPECT_GE(m.stitches, 77) << name;
        EXPECT_LE(m.longest, 46.0) << name;
    }
}

// A PES part with a 12-bit stitch of 7 mm that carries neither the jump nor the trim bit, as in
// a wide satin column: it stays one sewn stitch, with no trim before it.
TEST_F(MachineFiles, LongPesStitchStaysSewn)
{
    QByteArray s(532, ' ');
    s.replace(48, 2, Bytes({0, 5}));
    s.replace(528, 4, Bytes({0x90, 0x00, 0x90, 0x00}));
    s += Times(5, {0x0A, 0}) + Bytes({0x80, 0x46, 0x00}) + Times(5, {0x0A, 0}) + Bytes({0xFF, 0});
    QByteArray b("#PES0001");
    Put(b, 8, 16, 4);
    b.resize(16, '\0');
    CNrvEmbDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("satin.pes", b + s)));
    CDesignInfo info;
    CList<int, int> threads;
    doc.GetStyle()->GetDesignStatistics(info, threads);
    EXPECT_EQ(info.m_nTrims, 0);
    ASSERT_TRUE(doc.OnSaveDocument(C(Path("satin.dst"))));
    const MachineReading m = ReadSaved(Path("satin.dst"));
    EXPECT_EQ(m.trims, 0);
    EXPECT_EQ(m.jumps, 0);
    EXPECT_DOUBLE_EQ(m.longest, 70.0);
}

// A DSZ trim (00 00 9A) between two groups of three jumps sews nothing: the file opens to the
// stitches of its twin without the trim record, and saves as the same DST stitches.
TEST_F(MachineFiles, DszTrimAddsNoStitch)
{
    const QByteArray run = Times(6, {0x00, 0x0A, 0x80});
    const QByteArray jumps = Times(3, {0x00, 0x32, 0x81});
    const QByteArray end = Bytes({0x00, 0x00, 0x90, 0x1A});
    std::vector<int> totals, sewn;
    for (const auto& [name, bytes] :
         {std::make_pair("trim.dsz", Tajima(run + jumps + Bytes({0x00, 0x00, 0x9A}) + jumps + run + end)),
          std::make_pair("twin.dsz", Tajima(run + jumps + jumps + run + end))}) {
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write(name, bytes))) << name;
        totals.push_back(doc.GetStyle()->m_nStitchTotal);
        ASSERT_TRUE(doc.OnSaveDocument(C(Path("out.dst")))) << name;
        const MachineReading m = ReadSaved(Path("out.dst"));
        EXPECT_EQ(m.trims, 1) << name;
        sewn.push_back(m.stitches);
    }
    EXPECT_EQ(totals[0], totals[1]);
    EXPECT_EQ(sewn[0], sewn[1]);
}

// A TBF trim record (00 00 86 or 00 00 87) sews nothing, right after a part or between two
// groups of three jumps: the file opens to the stitches of its twin without the trim record, with
// one trim, and saves as the same DST stitches with the trim.
TEST_F(MachineFiles, TbfTrimAddsNoStitch)
{
    const QByteArray head(1536, ' ');
    const QByteArray run = Times(6, {0x0A, 0x00, 0x00});
    const QByteArray jumps = Times(3, {0x32, 0x00, 0x90});
    const QByteArray end = Bytes({0x00, 0x00, 0x8F, 0x1A});
    for (int code : {0x86, 0x87})
        for (bool between : {true, false}) {
            const QByteArray trim = Bytes({0x00, 0x00, code});
            const std::string what = std::to_string(code) + (between ? " between jumps" : " after the part");
            std::vector<int> totals, trims, sewn, savedTrims;
            for (const QByteArray& bytes :
                 {head + run + (between ? jumps + trim : trim + jumps) + jumps + run + end, head + run + jumps + jumps + run + end}) {
                CNrvEmbDoc doc;
                ASSERT_TRUE(doc.OnOpenDocument(Write("trim.tbf", bytes))) << what;
                totals.push_back(doc.GetStyle()->m_nStitchTotal);
                CDesignInfo info;
                CList<int, int> threads;
                doc.GetStyle()->GetDesignStatistics(info, threads);
                trims.push_back(info.m_nTrims);
                ASSERT_TRUE(doc.OnSaveDocument(C(Path("out.dst")))) << what;
                const MachineReading m = ReadSaved(Path("out.dst"));
                sewn.push_back(m.stitches);
                savedTrims.push_back(m.trims);
            }
            EXPECT_EQ(totals[0], totals[1]) << what;
            EXPECT_EQ(trims[0], 1) << what;
            EXPECT_EQ(sewn[0], sewn[1]) << what;
            EXPECT_EQ(savedTrims[0], 1) << what;
        }
}

// A DST of two blocks of 60 stitches of 1 mm with two colour changes in a row between them
// (00 00 C3 twice): the empty colour block between the changes takes no colour of its own, so in
// either import mode the second block has the design's second colour.
TEST_F(MachineFiles, EmptyColourBlockTakesNoColour)
{
    const QByteArray bytes = Tajima(Times(60, {0x05, 0x00, 0x03}) + Times(2, {0x00, 0x00, 0xC3}) +
                                    Times(60, {0xA0, 0x00, 0x03}) + Bytes({0x00, 0x00, 0xF3, 0x1A}));
    for (int recognise : {0, 1}) {
        CNrvEmbDoc doc;
        doc.GetStyle()->m_bRecognizeObjects = recognise;
        ASSERT_TRUE(doc.OnOpenDocument(Write("changes.dst", bytes))) << recognise;
        std::vector<int> colours = ObjectColours(doc.GetStyle());
        ASSERT_FALSE(colours.empty()) << recognise;
        EXPECT_EQ(colours.front(), 0) << recognise;
        EXPECT_EQ(colours.back(), 1) << recognise;
        ASSERT_TRUE(doc.OnSaveDocument(C(Path("saved.dst")))) << recognise;
        const MachineReading m = ReadSaved(Path("saved.dst"));
        EXPECT_EQ(m.colourChanges, 1) << recognise;
        EXPECT_GE(m.stitches, 120) << recognise;
    }
}

#ifndef NRV_OTHER_WRITER_DESIGNS
#error "NRV_OTHER_WRITER_DESIGNS names the folder of designs an independent program wrote"
#endif

namespace {

CString OtherWriter(const char* name) { return C(QString(NRV_OTHER_WRITER_DESIGNS) + "/" + name); }

// The independent writer's designs lie beside the project, not in it: a checkout without them
// runs the hand-written cases and says which files it passed over.
bool Present(const CString& path)
{
    const QString p = QString::fromStdString(path.ToUtf8());
    if (QFile::exists(p)) return true;
    std::printf("passed over, not beside the project: %s\n", p.toUtf8().constData());
    return false;
}

// What a design sews: its needle points in order, relative to the first, its moves and its trims.
struct Sewn {
    std::vector<std::pair<int, int>> points;
    int moves = 0;
    int trims = 0;
    int colourChanges = 0;
};

Sewn SewnBy(CNrvStyle* s)
{
    CStitchPosList all;
    s->GetAllStitches(all);
    Sewn w;
    int x0 = 0, y0 = 0;
    for (POSITION p = all.GetHeadPosition(); p;) {
        const CStitchPos& st = all.GetNext(p);
        if (st.nFuncCode == 8) ++w.colourChanges;
        if (st.nStitchKind == 2) ++w.moves;
        if (st.nStitchKind != 1 || st.nFuncCode != 0) continue;
        if (w.points.empty()) x0 = st.x, y0 = st.y;
        w.points.emplace_back(st.x - x0, st.y - y0);
    }
    CDesignInfo info;
    CList<int, int> threads;
    s->GetDesignStatistics(info, threads);
    w.trims = info.m_nTrims;
    return w;
}

// Two stitches of a satin 12.5 mm wide, each split as a writer whose records hold 12.1 mm splits
// it: a jump to its middle, then the stitch. DST: jump (2, -62), stitch (2, -63), jump (2, 62),
// stitch (2, 63) in 0.1 mm, y upwards.
const std::initializer_list<int> kDstSatinPair = {0x92, 0x21, 0x93, 0x12, 0x21, 0x13,
                                                  0x62, 0x11, 0xA3, 0x22, 0x11, 0x23};
// XXX: the jump 7F 01 dx dy, the stitch dx dy, as signed bytes.
const std::initializer_list<int> kXxxSatinPair = {0x7F, 0x01, 0x02, 0xC2, 0x02, 0xC1,
                                                  0x7F, 0x01, 0x02, 0x3E, 0x02, 0x3F};

// An XXX file: a header of zeros with one colour and the offset of the colour block, the records
// from 256, then the colour block.
QByteArray Xxx(const QByteArray& records)
{
    QByteArray b(256, '\0');
    Put(b, 0x27, 1, 2);
    Put(b, 0xFC, 256 + records.size(), 4);
    return b + records + QByteArray(6, '\0') + Bytes({0x00, 0xFF, 0x00, 0x00});
}

}  // namespace

// A satin 12.5 mm wide that begins the design, every stitch split into a jump and a stitch, so
// the file runs stitch, jump, stitch, jump from its first record: alone or after ten stitches of
// 1 mm, written by hand as DST and XXX, and the independent writer's DST and XXX of 50 stitches.
// In either import mode every needle point opens, with the jumps kept as moves and no trim.
TEST_F(MachineFiles, SatinSplitByJumpsAtTheStartOpensWhole)
{
    struct Case {
        const char* name;
        CString path;
        int points;
        int moves;
    } cases[] = {
        {"satin.dst", Write("satin.dst", Tajima(Bytes({0, 0, 0x03}) + Times(10, kDstSatinPair) + Bytes({0, 0, 0xF3, 0x1A}))),
         21, 20},
        {"runs-satin.dst",
         Write("runs-satin.dst", Tajima(Times(10, {0x05, 0, 0x03}) + Times(10, kDstSatinPair) + Bytes({0, 0, 0xF3, 0x1A}))),
         30, 20},
        {"satin.xxx", Write("satin.xxx", Xxx(Bytes({0, 0}) + Times(10, kXxxSatinPair))), 21, 20},
        {"runs-satin.xxx", Write("runs-satin.xxx", Xxx(Times(10, {0x0A, 0}) + Times(10, kXxxSatinPair))), 30, 20},
        {"satin_start.dst", OtherWriter("satin_start.dst"), 50, 40},
        {"satin_start.xxx", OtherWriter("satin_start.xxx"), 50, 40},
    };
    for (const Case& c : cases)
        for (int recognise : {0, 1}) {
            if (!Present(c.path)) break;
            const std::string what = std::string(c.name) + (recognise ? " recognised" : "");
            CNrvEmbDoc doc;
            doc.GetStyle()->m_bRecognizeObjects = recognise;
            ASSERT_TRUE(doc.OnOpenDocument(c.path)) << what;
            const Sewn w = SewnBy(doc.GetStyle());
            EXPECT_EQ((int)w.points.size(), c.points) << what;
            EXPECT_GE(w.moves, c.moves) << what;
            // Recognised objects take the trims of their own connections.
            if (!recognise) EXPECT_EQ(w.trims, 0) << what;
            // The satin's far rail is 12.5 mm from its first needle point.
            int widest = 0;
            for (const auto& [x, y] : w.points) widest = std::max(widest, std::abs(y));
            EXPECT_EQ(widest, 12500) << what;
        }
}

// Designs of long sewn stitches: the independent writer's satin 12.5 mm wide that begins the
// design and its 15 mm stitch between two runs, both from PEC, where each is one record; written
// by hand as DSB, a satin 15 mm wide, two short moves before a 15 mm stitch, one move before a
// 25 mm stitch, and a stitch 12.1 mm across and 0.4 mm along, which one record holds. Saved as
// DST, DSB and DSZ, no file holds three jumps in a row (a thread cut to the machine) but for the
// design's own trims, and each opens again in either import mode with the same needle points and
// no trim added.
TEST_F(MachineFiles, LongStitchesSavedAsTajimaFilesComeBackSewn)
{
    auto dsb = [](const QByteArray& records) {
        const QByteArray run = Times(10, {0x80, 0, 0x0A});
        return Tajima(Bytes({0x80, 0, 0}) + run + records + run + Bytes({0xF8, 0, 0, 0x1A}));
    };
    const QByteArray satin15 = Tajima(Bytes({0x80, 0, 0}) + Times(10, {0x80, 0x96, 0x04, 0xC0, 0x96, 0x04}) +
                                      Times(10, {0x80, 0, 0x0A}) + Bytes({0xF8, 0, 0, 0x1A}));
    struct Case {
        const char* name;
        CString path;
        int points;
        int jumps;  // in each saved file, but for the moves of recognised objects' connections
        double longest;
    } cases[] = {
        {"satin_start.pec", OtherWriter("satin_start.pec"), 50, 40, 121},
        {"long15.pec", OtherWriter("long15.pec"), 60, 1, 121},
        {"satin15.dsb", Write("satin15.dsb", satin15), 31, 20, 121},
        {"moves15.dsb", Write("moves15.dsb", dsb(Times(2, {0x81, 0, 0x0A}) + Bytes({0x80, 0, 0x96}))), 22, 2, 121},
        {"move25.dsb", Write("move25.dsb", dsb(Bytes({0x81, 0, 0x14, 0x80, 0, 0xFA}))), 22, 2, 121},
        {"across.dsb", Write("across.dsb", dsb(Bytes({0x80, 0x04, 0x79}))), 22, 0, std::hypot(121, 4)},
    };
    for (const Case& c : cases)
        for (int recognise : {0, 1}) {
            if (!Present(c.path)) break;
            const std::string what = std::string(c.name) + (recognise ? " recognised" : "");
            CNrvEmbDoc doc;
            doc.GetStyle()->m_bRecognizeObjects = recognise;
            ASSERT_TRUE(doc.OnOpenDocument(c.path)) << what;
            const Sewn opened = SewnBy(doc.GetStyle());
            EXPECT_EQ((int)opened.points.size(), c.points) << what;
            // Recognised objects take the trims of their own connections; nothing adds one.
            if (!recognise) EXPECT_EQ(opened.trims, 0) << what;
            for (const char* ext : {"dst", "dsb", "dsz"}) {
                const std::string name = std::string("long.") + ext, as = what + " as " + ext;
                ASSERT_TRUE(doc.OnSaveDocument(C(Path(name.c_str())))) << as;
                const QByteArray written = ReadAll(Path(name.c_str()));
                const MachineReading m = machinetest::ReadMachineFile(std::vector<BYTE>(written.begin(), written.end()), ext);
                EXPECT_TRUE(m.ended) << as;
                EXPECT_EQ(m.trims, opened.trims) << as;
                EXPECT_EQ(m.stitches, c.points) << as;
                if (!recognise) EXPECT_EQ(m.jumps, c.jumps) << as;
                // A DST record reaches 12.1 mm on either axis.
                EXPECT_LE(m.longest, c.longest + 1e-9) << as;
                CNrvEmbDoc back;
                back.GetStyle()->m_bRecognizeObjects = recognise;
                ASSERT_TRUE(back.OnOpenDocument(C(Path(name.c_str())))) << as;
                const Sewn again = SewnBy(back.GetStyle());
                EXPECT_EQ(again.trims, opened.trims) << as;
                EXPECT_EQ(again.points, opened.points) << as;
            }
        }
}

namespace {

// A PEC file of one thread: a move to the start, then the records from 532 and the end mark.
QByteArray OneThreadPec(const QByteArray& records)
{
    QByteArray s(532, ' ');
    s.replace(48, 2, Bytes({0, 1}));
    s.replace(528, 4, Bytes({0x90, 0x00, 0x90, 0x00}));
    return QByteArray("#PEC0001") + s + records + Bytes({0xFF, 0});
}

// Whether got holds the needle points of want in their order, and any other point of got lies on
// the stitch between the two points of want around it: "" when so, else where it is not.
std::string PiecesOnTheirStitches(const std::vector<std::pair<int, int>>& want,
                                  const std::vector<std::pair<int, int>>& got)
{
    size_t next = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        if (next < want.size() && got[i] == want[next]) {
            ++next;
            continue;
        }
        if (next == 0 || next >= want.size()) return "point " + std::to_string(i) + " is no needle point";
        const double ax = want[next - 1].first, ay = want[next - 1].second;
        const double bx = want[next].first, by = want[next].second;
        const double px = got[i].first, py = got[i].second;
        const double off = std::abs((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / std::hypot(bx - ax, by - ay);
        if (off > 100) return "point " + std::to_string(i) + " is off its stitch";
    }
    return next == want.size() ? "" : "needle point " + std::to_string(next) + " is missing";
}

}  // namespace

// A satin of stitches 40 mm long, longer than three records reach, at the start of a design and
// between two runs, opened in either import mode. Saved as DST, DSB and DSZ it holds no run of
// three jumps: each stitch is sewn in pieces of at most 12.1 mm. Opened again it is whole: every
// needle point in its order, the pieces on their stitches, 40 mm wide, no trim. (Opened again
// recognising objects, the pieces make objects and connections of their own.)
TEST_F(MachineFiles, SatinOfStitchesLongerThanThreeRecordsOpensAgainWhole)
{
    // x 0.4 mm, y 40 mm up and down as 12-bit values; ten stitches of 1 mm.
    const QByteArray satin = Times(10, {0x04, 0x81, 0x90, 0x04, 0x8E, 0x70});
    const QByteArray run = Times(10, {0x0A, 0x00});
    struct Case {
        const char* name;
        CString path;
        int points;
    } cases[] = {
        {"start.pec", Write("start.pec", OneThreadPec(Bytes({0, 0}) + satin + run)), 31},
        {"middle.pec", Write("middle.pec", OneThreadPec(Bytes({0, 0}) + run + satin + run)), 41},
    };
    for (const Case& c : cases)
        for (int recognise : {0, 1}) {
            const std::string what = std::string(c.name) + (recognise ? " recognised" : "");
            CNrvEmbDoc doc;
            doc.GetStyle()->m_bRecognizeObjects = recognise;
            ASSERT_TRUE(doc.OnOpenDocument(c.path)) << what;
            const Sewn opened = SewnBy(doc.GetStyle());
            ASSERT_EQ((int)opened.points.size(), c.points) << what;
            if (!recognise) EXPECT_EQ(opened.trims, 0) << what;
            for (const char* ext : {"dst", "dsb", "dsz"}) {
                const std::string name = std::string("satin40.") + ext, as = what + " as " + ext;
                ASSERT_TRUE(doc.OnSaveDocument(C(Path(name.c_str())))) << as;
                const QByteArray written = ReadAll(Path(name.c_str()));
                const MachineReading m = machinetest::ReadMachineFile(std::vector<BYTE>(written.begin(), written.end()), ext);
                EXPECT_EQ(m.trims, opened.trims) << as;
                EXPECT_LE(m.longest, 121.0) << as;
                CNrvEmbDoc back;
                ASSERT_TRUE(back.OnOpenDocument(C(Path(name.c_str())))) << as;
                const Sewn again = SewnBy(back.GetStyle());
                EXPECT_EQ(again.trims, opened.trims) << as;
                // Three pieces more for each of the 20 stitches (recognised, the connection onto
                // the satin may be one of them, which stays a move).
                EXPECT_EQ((int)again.points.size(), m.stitches) << as;
                if (!recognise) EXPECT_EQ(again.points.size(), opened.points.size() + 60) << as;
                EXPECT_EQ(PiecesOnTheirStitches(opened.points, again.points), "") << as;
                int widest = 0;
                for (const auto& [x, y] : again.points) widest = std::max(widest, std::abs(y));
                EXPECT_EQ(widest, 40000) << as;
            }
        }
}

// A design saved here as DST, DSB and DSZ, then padded with 0x1A or 0x00 to whole blocks of 128 or
// 512 bytes (or one block more), as a copy through an old transfer program leaves it, or with what
// other writers leave behind the end record (A1 00 00, as the sample DST carries, or a line of
// text): each file opens, in the Open dialog's check as in the document, to the stitches of the
// file as it was saved, and its preview shows the records up to the end record.
TEST_F(MachineFiles, SavedFilesPaddedToBlocksOpenAlike)
{
    CNrvEmbDoc design;
    ASSERT_TRUE(design.OnOpenDocument(Write("design.dst", Dst(kDesign))));
    for (const char* ext : {"dst", "dsb", "dsz"}) {
        const std::string name = std::string("saved.") + ext;
        ASSERT_TRUE(design.OnSaveDocument(C(Path(name.c_str())))) << ext;
        const QByteArray saved = ReadAll(Path(name.c_str()));
        CNrvEmbDoc plain;
        ASSERT_TRUE(plain.OnOpenDocument(C(Path(name.c_str())))) << ext;
        const Sewn want = SewnBy(plain.GetStyle());
        ASSERT_EQ(want.points.size(), 8u) << ext;
        const struct {
            int block;
            char fill;
        } paddings[] = {{128, '\x1A'}, {128, '\0'}, {512, '\0'}};
        for (const auto& f : paddings) {
            const int toBlock = (f.block - saved.size() % f.block) % f.block;
            for (int pad : {toBlock, toBlock + f.block}) {
                const std::string what = std::string(ext) + " +" + std::to_string(pad) + (f.fill ? " 1A" : " 00");
                const std::string padded = std::string("padded.") + ext;
                const CString path = Write(padded.c_str(), saved + QByteArray(pad, f.fill));
                EXPECT_TRUE(g_IsWholeMachineFile(path)) << what;
                CNrvEmbDoc doc;
                ASSERT_TRUE(doc.OnOpenDocument(path)) << what;
                EXPECT_EQ(Messages(), 0u) << what;
                const Sewn got = SewnBy(doc.GetStyle());
                EXPECT_EQ(got.points, want.points) << what;
                EXPECT_EQ(got.colourChanges, want.colourChanges) << what;
                EXPECT_EQ(doc.GetStyle()->m_nStitchTotal, plain.GetStyle()->m_nStitchTotal) << what;
            }
        }
        CStitchPreview preview;
        ASSERT_TRUE(preview.Load(C(Path(name.c_str())))) << ext;
        const int records = preview.RecordCount();
        for (const QByteArray& tail : {Bytes({0xA1, 0x00, 0x00}), QByteArray("\x1A" "Made by another program\r\n")}) {
            const std::string what = std::string(ext) + " + " + std::to_string(tail.size()) + " bytes";
            const std::string tailed = std::string("tailed.") + ext;
            const CString path = Write(tailed.c_str(), saved + tail);
            EXPECT_TRUE(g_IsWholeMachineFile(path)) << what;
            CNrvEmbDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path)) << what;
            EXPECT_EQ(Messages(), 0u) << what;
            const Sewn got = SewnBy(doc.GetStyle());
            EXPECT_EQ(got.points, want.points) << what;
            EXPECT_EQ(got.colourChanges, want.colourChanges) << what;
            EXPECT_EQ(doc.GetStyle()->m_nStitchTotal, plain.GetStyle()->m_nStitchTotal) << what;
            ASSERT_TRUE(preview.Load(path)) << what;
            EXPECT_EQ(preview.RecordCount(), records) << what;
        }
    }
}

// Other writers set bit 0 or a sign bit beside the DSZ end code 0x90 (00 00 91, 00 00 D0); with
// three bytes A1 00 00 behind it such a file opens whole, to the stitches of the same file that
// ends 00 00 90.
TEST_F(MachineFiles, DszEndCodeWithItsSignBitsEndsTheFile)
{
    const QByteArray records = Times(20, {0x00, 0x0A, 0x80}) + Bytes({0x00, 0x00, 0x85}) + Times(20, {0x0A, 0x00, 0x80});
    CNrvEmbDoc plain;
    ASSERT_TRUE(plain.OnOpenDocument(Write("plain.dsz", Tajima(records + Bytes({0x00, 0x00, 0x90})))));
    const Sewn want = SewnBy(plain.GetStyle());
    ASSERT_EQ(want.points.size(), 40u);
    for (int code : {0x91, 0xD0}) {
        const CString path = Write("end.dsz", Tajima(records + Bytes({0x00, 0x00, code, 0xA1, 0x00, 0x00})));
        EXPECT_TRUE(g_IsWholeMachineFile(path)) << code;
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path)) << code;
        EXPECT_EQ(Messages(), 0u) << code;
        const Sewn got = SewnBy(doc.GetStyle());
        EXPECT_EQ(got.points, want.points) << code;
        EXPECT_EQ(got.colourChanges, 1) << code;
    }
}

// A DST that begins with empty jumps (00 00 83, which move nothing) before its first stitch: they
// only bring the needle there. Opened in either import mode at trim settings 2 and 3, the design
// begins at its first needle point, without a move or a trim, and saved as DST, DSB and DSZ it
// begins with that needle point and opens again to the same stitches.
TEST_F(MachineFiles, LeadingEmptyJumpsAreNoPartOfTheDesign)
{
    for (int empty : {1, 2, 3})
        for (int trimJumps : {2, 3})
            for (int recognise : {0, 1}) {
                const std::string what = std::to_string(empty) + " empty jumps, setting " + std::to_string(trimJumps) +
                                         (recognise ? ", recognised" : "");
                const CString path = Write("lead.dst", Tajima(Times(empty, {0x00, 0x00, 0x83}) +
                                                              Times(20, {0x05, 0x00, 0x03}) + Bytes({0, 0, 0xF3, 0x1A})));
                CNrvEmbDoc doc;
                doc.GetStyle()->m_bRecognizeObjects = recognise;
                doc.GetStyle()->m_nMachJumpTrim = trimJumps;
                ASSERT_TRUE(doc.OnOpenDocument(path)) << what;
                const Sewn opened = SewnBy(doc.GetStyle());
                EXPECT_EQ(opened.points.size(), 20u) << what;
                EXPECT_EQ(opened.moves, 0) << what;
                EXPECT_EQ(opened.trims, 0) << what;
                for (const char* ext : {"dst", "dsb", "dsz"}) {
                    const std::string name = std::string("lead-saved.") + ext, as = what + " as " + ext;
                    ASSERT_TRUE(doc.OnSaveDocument(C(Path(name.c_str())))) << as;
                    const QByteArray written = ReadAll(Path(name.c_str()));
                    const MachineReading m =
                        machinetest::ReadMachineFile(std::vector<BYTE>(written.begin(), written.end()), ext);
                    EXPECT_EQ(m.leadingMoves, 0) << as;
                    EXPECT_EQ(m.jumps, 0) << as;
                    EXPECT_EQ(m.stitches, 20) << as;
                    CNrvEmbDoc back;
                    back.GetStyle()->m_bRecognizeObjects = recognise;
                    back.GetStyle()->m_nMachJumpTrim = trimJumps;
                    ASSERT_TRUE(back.OnOpenDocument(C(Path(name.c_str())))) << as;
                    EXPECT_EQ(SewnBy(back.GetStyle()).points, opened.points) << as;
                }
            }
}

// Machine files of other systems that begin with moves and have trims between their parts,
// opened and saved as a user does, and every file written read back by the formats' own rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "afxpath.h"
#include "app/nrvembdoc.h"
#include "formats/preview/design_head.h"
#include "formats/tests/lzh_test_encoder.h"
#include "formats/tests/machine_file_reading.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"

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

// 10O (control, |y|, |x|): a record at the start that does not move, a trim (bit 0) and two moves
// (0x90); between the parts a trim and two moves of 2.9 mm; the end code 0x87.
QByteArray TenO()
{
    return Bytes({0, 0, 0, 0x81, 0, 0}) + Times(2, {0x90, 0x14, 0x28}) + Times(5, {0, 0, 0x0A}) + Bytes({0x81, 0, 0}) +
           Times(2, {0x90, 0, 0x1D}) + Times(5, {0, 0, 0x0A}) + Bytes({0x87, 0, 0});
}

// SEW: one thread; the records from 0x1D78, the first placing the start. Two jumps (80 04) away
// from it, the first part, three jumps of 5.8 mm in all, the second part, the end 80 10.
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

// PES: threads 1, 5 and 13. A 12-bit jump (0x90) away from the start, the first part, a 12-bit
// trim (0xA0) of 5.8 mm, the second part, a colour change, a colour block without any stitch,
// then a 12-bit jump into the third part.
QByteArray Pes()
{
    QByteArray s(532, ' ');
    s[48] = 2;
    s[49] = 1;
    s[50] = 5;
    s[51] = 13;
    s += Bytes({0x90, 0x28, 0x90, 0x14}) + Times(5, {0x0A, 0}) + Bytes({0xA0, 0x3A, 0}) + Times(5, {0x0A, 0}) +
         Bytes({0xFE, 0xB0, 0, 0xFE, 0xB0, 0}) + Bytes({0x90, 0x14, 0x90, 0x14}) + Times(5, {0x0A, 0}) +
         Bytes({0xFF, 0});
    QByteArray b("#PES0001");
    Put(b, 8, 16, 4);
    b.resize(16, '\0');
    return b + s;
}

class MachineTrims : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/")));
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_shownTexts.clear();
    }
    void TearDown() override
    {
        g_DialogSeam().SetScripted(false);
        AfxSetProgramFolderOverride(CString());
    }
    CString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return C(path);
    }
    std::vector<BYTE> Read(const QString& name)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        return std::vector<BYTE>(b.begin(), b.end());
    }

    QTemporaryDir m_dir;
};

}  // namespace

// Each file opens with its trims, and each of its DST, DSB and DSZ files starts at the first
// stitch, keeps one trim per trim between parts, one colour change per change of thread, and
// sews no move: no needle record is longer than the parts' 1 mm stitches.
TEST_F(MachineTrims, FilesOfOtherSystemsKeepTheirTrimsAndSewNoMoveWhenSavedAsMachineFiles)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int trims;
        int colourChanges;
    } cases[] = {
        {"letters.dsb", Dsb(), 1, 0}, {"letters.exp", Exp(), 1, 0}, {"letters.10o", TenO(), 1, 0},
        {"letters.sew", Sew(), 1, 0}, {"letters.hus", Hus(), 1, 0}, {"letters.pes", Pes(), 2, 1},
    };
    for (const Case& c : cases) {
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write(QString::fromLatin1(c.name), c.bytes))) << c.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 0u) << c.name;
        for (const char* ext : {"dst", "dsb", "dsz"}) {
            const QString out = QString::fromLatin1(c.name) + QStringLiteral(".") + QString::fromLatin1(ext);
            ASSERT_TRUE(doc.OnSaveDocument(C(m_dir.filePath(out)))) << c.name << ext;
            const MachineReading m = machinetest::ReadMachineFile(Read(out), ext);
            const std::string what = std::string(c.name) + " as " + ext;
            EXPECT_TRUE(m.ended) << what;
            EXPECT_EQ(m.leadingMoves, 0) << what;
            EXPECT_EQ(m.trims, c.trims) << what;
            EXPECT_EQ(m.colourChanges, c.colourChanges) << what;
            EXPECT_LE(m.longest, 10.0) << what;
            EXPECT_GE(m.stitches, 10) << what;
            std::printf("%s: stitches %d jumps %d trims %d changes %d leading %d longest %.2f\n", what.c_str(),
                        m.stitches, m.jumps, m.trims, m.colourChanges, m.leadingMoves, m.longest);
        }
    }
}

// A design opened from DST and saved as DST, DSB and DSZ: the three files open to the same
// stitches, the needle records that do not move (after a trim, where a part starts) included.
TEST_F(MachineTrims, OneDesignSavedInTheThreeFormatsOpensToTheSameStitches)
{
    // DST: four stitches of 1 mm (05 00 03), three jumps of 3 mm (00 05 83), two needle records
    // that do not move, three stitches of 1 mm, a colour change without a move, two stitches.
    QByteArray dst(512, ' ');
    dst.replace(0, 3, "LA:");
    dst += Bytes({0, 0, 0x03}) + Times(4, {0x05, 0, 0x03}) + Times(3, {0, 0x05, 0x83}) + Times(2, {0, 0, 0x03}) +
           Times(3, {0x05, 0, 0x03}) + Bytes({0, 0, 0xC3}) + Times(2, {0x05, 0, 0x03}) + Bytes({0, 0, 0xF3, 0x1A});
    CNrvEmbDoc design;
    ASSERT_TRUE(design.OnOpenDocument(Write(QStringLiteral("design.dst"), dst)));
    std::vector<std::vector<CStitchPos>> opened;
    for (const char* ext : {"dst", "dsb", "dsz"}) {
        const QString name = QStringLiteral("saved.") + QString::fromLatin1(ext);
        ASSERT_TRUE(design.OnSaveDocument(C(m_dir.filePath(name)))) << ext;
        CNrvEmbDoc back;
        ASSERT_TRUE(back.OnOpenDocument(C(m_dir.filePath(name)))) << ext;
        CStitchPosList all;
        back.GetStyle()->GetAllStitches(all);
        std::vector<CStitchPos> v;
        for (POSITION p = all.GetHeadPosition(); p;) v.push_back(all.GetNext(p));
        EXPECT_EQ(back.GetStyle()->m_nStitchTotal, design.GetStyle()->m_nStitchTotal) << ext;
        opened.push_back(v);
    }
    for (size_t f = 1; f < opened.size(); ++f) {
        ASSERT_EQ(opened[f].size(), opened[0].size()) << f;
        for (size_t i = 0; i < opened[0].size(); ++i) {
            const CStitchPos &a = opened[0][i], &b = opened[f][i];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.nStitchKind == b.nStitchKind && a.nFuncCode == b.nFuncCode)
                << "file " << f << " stitch " << i;
        }
    }
}

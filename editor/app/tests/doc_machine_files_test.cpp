#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "afxpath.h"
#include "globals/dialog_seam.h"
#include "app/nrvembdoc.h"
#include "globals/resources.h"
#include "formats/dst_file.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"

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

class MachineFiles : public ::testing::Test {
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
    CString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return C(path);
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    size_t Messages() const { return g_DialogSeam().m_shownTexts.size(); }

    QTemporaryDir m_dir;
};

// Four stitches of 1 mm to the right, a colour change, three of 1 mm upwards.
const std::initializer_list<int> kDesign = {0x00, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03,
                                            0x05, 0x00, 0x03, 0x00, 0x00, 0xC3, 0xA0, 0x00, 0x03, 0xA0, 0x00, 0x03,
                                            0xA0, 0x00, 0x03, 0x00, 0x00, 0xF3, 0x1A};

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

// Whole files of the Tajima family, made from the formats' rules: each opens; cut anywhere
// before its end record, or 8,000 bytes of noise under its extension, it is refused with the
// one message and adds nothing.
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
    } cases[] = {
        {"w.dst", file(512, "LA:", {0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0xA0, 0x00, 0x03, 0x00, 0x00, 0xF3, 0x1A}), 521},
        {"w.dsb", file(512, "LA:", {0x80, 0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0xF8, 0x00, 0x00, 0x1A}), 521},
        {"w.dsz", file(512, "LA:", {0x00, 0x0A, 0x80, 0x00, 0x0A, 0x80, 0x0A, 0x00, 0x80, 0x00, 0x00, 0x90, 0x1A}), 521},
        // A TBF header holds no label this reader knows.
        {"w.tbf", file(1536, "", {0x0A, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x8F, 0x1A}), 1545},
    };
    unsigned noise = 12345;
    QByteArray random(8000, '\0');
    for (char& c : random) c = (char)((noise = noise * 1103515245u + 12345u) >> 16);
    for (const Case& c : cases) {
        {
            CNrvEmbDoc doc;
            EXPECT_TRUE(doc.OnOpenDocument(Write(c.name, c.whole))) << c.name;
            EXPECT_TRUE(doc.GetStyle()->HasStitches()) << c.name;
        }
        std::vector<QByteArray> damaged = {random};
        for (int cut : {c.endRecord - 6, c.endRecord - 3, c.endRecord - 1, c.endRecord + 2})
            damaged.push_back(c.whole.left(cut));
        // Without its label a header is no Tajima header.
        if (c.whole.startsWith("LA:")) damaged.push_back(QByteArray(c.whole).replace(0, 3, "   "));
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

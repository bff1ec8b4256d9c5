// One real design written by other programs in every machine format the editor opens. The files
// are kept beside the project (they may not be shipped) and opened there, through the document's
// open as File > Open does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "afxpath.h"
#include "app/nrvembdoc.h"
#include "formats/machine_stitches.h"
#include "formats/tests/lzh_test_encoder.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"
#include "app/tests/started_frame.h"

#ifndef NRV_SAMPLE_DESIGNS
#error "NRV_SAMPLE_DESIGNS names the folder of sample designs beside the project"
#endif

namespace {

using frametest::C;

// What the design holds: its sewn stitches in order (no jump, colour change or other function)
// and their extent in 0.1 mm.
struct Opened {
    std::vector<CStitchPos> sewn;
    int colourChanges = 0;
    int trims = 0;
    double width = 0, height = 0;
};

Opened Measure(CNrvStyle* style)
{
    CStitchPosList all;
    style->GetAllStitches(all);
    Opened o;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (POSITION p = all.GetHeadPosition(); p;) {
        const CStitchPos& s = all.GetNext(p);
        if (s.nFuncCode == 8) ++o.colourChanges;
        if (s.nAttrCode == 25) ++o.trims;
        if (s.nStitchKind != 1 || s.nFuncCode != 0) continue;
        o.sewn.push_back(s);
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
    if (!o.sewn.empty()) o.width = (maxX - minX) / 100.0, o.height = (maxY - minY) / 100.0;
    return o;
}

// The stitches of a sewn list that are not where the other list has them, each taken from the
// list's first stitch on the DST's 0.1 mm grid (PCS stitches lie between its steps).
int MovedStitches(const Opened& a, const Opened& b)
{
    auto step = [](int v, int from) { return g_DesignToStep(v) - g_DesignToStep(from); };
    int moved = 0;
    for (size_t i = 0; i < a.sewn.size() && i < b.sewn.size(); ++i)
        if (step(b.sewn[i].x, b.sewn[0].x) != step(a.sewn[i].x, a.sewn[0].x) ||
            step(b.sewn[i].y, b.sewn[0].y) != step(a.sewn[i].y, a.sewn[0].y))
            ++moved;
    return moved;
}

// The machine files the editor writes.
const char* const kTajimaTypes[] = {"dst", "dsb", "dsz"};

// The design saved at path (its extension picks the format) and opened again, with no message;
// an empty design where either fails.
Opened SavedAndOpened(CNrvEmbDoc& doc, const QString& path)
{
    g_DialogSeam().m_shownTexts.clear();
    CNrvEmbDoc back;
    const bool done = doc.OnSaveDocument(C(path)) && back.OnOpenDocument(C(path));
    EXPECT_TRUE(done) << path.toStdString();
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
    return done ? Measure(back.GetStyle()) : Opened();
}

struct Sample {
    const char* file;
    int listed;       // the independent reader's stitch count (the folder's README)
    int stitches;     // the stitches the editor opens: the same but where a note says why not
    double width;     // extent of the sewn stitches, mm: the README's but for PCS
    double height;
};

// The README's reader turns a run of 3 or more DST jumps into a trim and counts only needle
// records as stitches, as the editor does; where the counts still differ it is for these reasons.
const Sample kSamples[] = {
    {"shamrockin.dst", 1473, 1473, 49.9, 49.3},
    {"shamrockin.dsb", 1473, 1473, 49.9, 49.3},
    {"shamrockin.dsz", 1473, 1473, 49.9, 49.3},
    {"shamrockin.exp", 1473, 1473, 49.9, 49.3},
    {"shamrockin.pes", 1472, 1472, 49.9, 49.3},
    {"shamrockin.pec", 1472, 1472, 49.9, 49.3},
    {"shamrockin.jef", 1473, 1473, 49.9, 49.3},
    // The 40 records 00 00 behind the end code 80 10 are padding: reading stops at the end code.
    {"shamrockin.sew", 1513, 1473, 49.9, 49.3},
    {"shamrockin.xxx", 1472, 1472, 49.9, 49.3},
    {"shamrockin.tap", 1473, 1473, 49.9, 49.3},
    // The first record (a colour change at the machine's origin) only places the design: it is
    // read, not added, and the README's extent runs from it. The design itself lies on the PCS
    // grid of 1/6 mm: 299 by 296 steps.
    {"shamrockin.pcs", 1473, 1472, 49.8, 49.3},
    {"shamrockin.10o", 1473, 1473, 49.9, 49.3},
    {"shamrockin.hus", 1473, 1473, 49.9, 49.3},
    // Not read by the README's reader: the HUS file's records in VIP's own layout.
    {"shamrockin.vip", 0, 1473, 49.9, 49.3},
};

class SampleDesigns : public frametest::DesignFileTest {};

QByteArray Bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v) b.append((char)x);
    return b;
}

QByteArray Packed(const std::vector<BYTE>& data)
{
    const std::vector<BYTE> p = lzhtest::Encode(data);
    return QByteArray(reinterpret_cast<const char*>(p.data()), (int)p.size());
}

void Put(QByteArray& b, int at, long long v, int n)
{
    if (b.size() < at + n) b.resize(at + n, '\0');
    for (int i = 0; i < n; ++i) b[at + i] = (char)(BYTE)((unsigned long long)v >> (8 * i));
}

// HUS of one thread: five stitches of 1 mm to the right, three jumps of 3 mm (0x81), the end
// record 0x90 where the jumps land.
QByteArray HusEndingInJumps()
{
    const QByteArray a = Packed({0x80, 0x80, 0x80, 0x80, 0x80, 0x81, 0x81, 0x81, 0x90});
    const QByteArray x = Packed({10, 10, 10, 10, 10, 30, 30, 30, 0});
    const QByteArray y = Packed({0, 0, 0, 0, 0, 0, 0, 0, 0});
    QByteArray b(44, '\0');
    Put(b, 4, 9, 4);
    Put(b, 8, 1, 4);
    Put(b, 42, 2, 2);
    Put(b, 20, b.size(), 4);
    Put(b, 24, b.size() + a.size(), 4);
    Put(b, 28, b.size() + a.size() + x.size(), 4);
    return b + a + x + y;
}

}  // namespace

// The end record of a TAP or HUS file closes the design and sews nothing: after the moves that
// end these designs it added a stitch of its own where they land.
TEST_F(SampleDesigns, EndRecordAfterTheLastMovesAddsNoStitch)
{
    // TAP (DST records): five stitches of 1 mm to the right (05 00 03), three jumps of 3 mm
    // (00 05 83), the end record.
    const QByteArray tap = Bytes({0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00, 0x03, 0x05, 0x00,
                                  0x03, 0x00, 0x05, 0x83, 0x00, 0x05, 0x83, 0x00, 0x05, 0x83, 0x00, 0x00, 0xF3});
    for (const auto& [name, bytes] : {std::make_pair("end.tap", tap), std::make_pair("end.hus", HusEndingInJumps())}) {
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write(name, bytes))) << name;
        const Opened o = Measure(doc.GetStyle());
        ASSERT_EQ(o.sewn.size(), 5u) << name;
        // The last stitch is the fifth, 4 mm from the first: nothing where the jumps land.
        EXPECT_EQ(o.sewn.back().x - o.sewn.front().x, 4000) << name;
        EXPECT_DOUBLE_EQ(o.width, 40.0) << name;
    }
}

// Designs of three colour blocks from an independent writer, the first two ended by a trim, then
// a colour change and the move to the next block: each opens with the counts the writer reads
// back (its folder's README), every needle point, both trims and both colour changes.
// The other writer's designs, as its README counts them: needle points, trims, colour changes and
// extent in mm. Where the editor's reading differs, the row says why.
struct WriterFile {
    const char* file;
    int stitches;
    int trims;
    int colourChanges;
    double width;
    double height;
    // Trims found again in the design saved as DST, DSB or DSZ: the same but where the row says why not.
    int trimsSaved = -1;
};

const WriterFile kWriterFiles[] = {
    {"long15.dst", 60, 0, 0, 131.0, 1.0},
    {"long15.exp", 60, 0, 0, 131.0, 1.0},
    // JEF has no trim code: the README's reader guesses one from the long jump, the editor keeps
    // the jump a jump.
    {"long15.jef", 60, 0, 0, 131.0, 1.0},
    {"long15.pec", 60, 0, 0, 131.0, 1.0},
    {"long15.pes", 60, 0, 0, 131.0, 1.0},
    {"long15.tbf", 60, 0, 0, 131.0, 1.0},
    {"long15.xxx", 60, 0, 0, 131.0, 1.0},
    {"satin_start.dst", 50, 0, 0, 38.0, 12.5},
    {"satin_start.exp", 50, 0, 0, 38.0, 12.5},
    {"satin_start.jef", 50, 0, 0, 38.0, 12.5},
    {"satin_start.pec", 50, 0, 0, 38.0, 12.5},
    {"satin_start.pes", 50, 0, 0, 38.0, 12.5},
    {"satin_start.tbf", 50, 0, 0, 38.0, 12.5},
    {"satin_start.xxx", 50, 0, 0, 38.0, 12.5},
    {"three_colours.dst", 60, 2, 2, 140.0, 1.0},
    {"three_colours.exp", 60, 2, 2, 140.0, 1.0},
    // No trim code in JEF (see above).
    {"three_colours.jef", 60, 0, 2, 140.0, 1.0},
    // The writer sets the trim bit on the move after the colour change, and the trim stays there:
    // saved as DST, DSB or DSZ, its jumps follow the change, where the editor reads them as the move to the
    // next colour (the machine cuts at the change either way).
    {"three_colours.pec", 60, 2, 2, 140.0, 1.0, 0},
    {"three_colours.pes", 60, 2, 2, 140.0, 1.0, 0},
    // TBF marks a colour by its needle, not by a colour-change record: the README's reader counts
    // no change, the editor one at each new needle.
    {"three_colours.tbf", 60, 2, 2, 140.0, 1.0},
    {"three_colours.xxx", 60, 2, 2, 140.0, 1.0},
};

// Each design of the independent writer opens with no message, with every needle point, trim and
// colour change the writer's own reader finds, at the same extent; saved as DST, DSB and DSZ and
// opened again it sews the same needle points with the same trims and colour changes.
TEST_F(SampleDesigns, EveryFileOfAnotherWriterOpensWithItsCounts)
{
    const QDir folder(QStringLiteral(NRV_SAMPLE_DESIGNS "/../other-writer"));
    if (!folder.exists()) GTEST_SKIP() << "the other writer's designs are missing";
    for (const WriterFile& row : kWriterFiles) {
        SCOPED_TRACE(row.file);
        g_DialogSeam().m_shownTexts.clear();
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(C(folder.filePath(QString::fromUtf8(row.file)))));
        EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
        const Opened o = Measure(doc.GetStyle());
        EXPECT_EQ((int)o.sewn.size(), row.stitches);
        EXPECT_EQ(o.trims, row.trims);
        EXPECT_EQ(o.colourChanges, row.colourChanges);
        EXPECT_NEAR(o.width / 10.0, row.width, 0.05);
        EXPECT_NEAR(o.height / 10.0, row.height, 0.05);

        for (const char* as : kTajimaTypes) {
            SCOPED_TRACE(as);
            const Opened b = SavedAndOpened(doc, m_dir.filePath(QStringLiteral("saved.") + as));
            ASSERT_EQ(b.sewn.size(), o.sewn.size());
            EXPECT_EQ(b.trims, row.trimsSaved < 0 ? o.trims : row.trimsSaved);
            EXPECT_EQ(b.colourChanges, o.colourChanges);
            EXPECT_EQ(MovedStitches(o, b), 0);
        }
    }
}

// Each file opens with no message, with the stitches and extent the independent reader finds
// (within the conventions noted in the table); saved as DST, DSB and DSZ it opens again to the
// same stitches.
TEST_F(SampleDesigns, EveryMachineFileOfOtherProgramsOpensWholeAndSavesAsMachineFiles)
{
    const QDir folder(QStringLiteral(NRV_SAMPLE_DESIGNS));
    // The samples lie beside the project, not in it (they may not be shipped); a checkout without
    // them says so plainly instead of passing quietly.
    if (!folder.exists())
        GTEST_SKIP() << "the sample designs are missing: " << NRV_SAMPLE_DESIGNS;
    for (const Sample& row : kSamples) {
        SCOPED_TRACE(row.file);
        const QString path = folder.filePath(QString::fromUtf8(row.file));
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        g_DialogSeam().m_shownTexts.clear();
        CNrvEmbDoc doc;
        const BOOL opened = doc.OnOpenDocument(C(path));
        EXPECT_TRUE(opened);
        EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
        if (!opened) continue;
        const Opened o = Measure(doc.GetStyle());
        EXPECT_EQ((int)o.sewn.size(), row.stitches) << "listed " << row.listed;
        EXPECT_EQ(o.colourChanges, 0);
        // The README gives tenths of a millimetre.
        EXPECT_NEAR(o.width / 10.0, row.width, 0.05);
        EXPECT_NEAR(o.height / 10.0, row.height, 0.05);

        for (const char* as : kTajimaTypes) {
            SCOPED_TRACE(as);
            const Opened b = SavedAndOpened(doc, m_dir.filePath(QStringLiteral("saved.") + as));
            ASSERT_EQ(b.sewn.size(), o.sewn.size());
            // Every stitch where it was.
            EXPECT_EQ(MovedStitches(o, b), 0);
        }
    }
}

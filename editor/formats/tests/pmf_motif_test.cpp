#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "afxpath.h"
#include "fendral/libraryfiles.h"
#include "formats/pmf_motif.h"
#include "formats/tests/machine_test_support.h"
#include "model/nrvstyle.h"

using namespace machinetest;

namespace {

constexpr int O = DESIGN_ORIGIN;

std::vector<BYTE> Text(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

std::vector<long long> Values(const std::string& s) { return g_ReadPmfValues(Text(s)); }

}  // namespace

TEST(PmfValues, NumbersAfterTheMarker)
{
    typedef std::vector<long long> V;
    // The marker and three bytes are skipped; the first value is read but not used.
    EXPECT_EQ(Values("PMF head @Lxyz5 100 200 300 400 \r\n"), (V{5, 100, 200, 300, 400}));
    // Without the blank before the line end, the last number is cut at the last three bytes.
    EXPECT_EQ(Values("@Lxyz5 100 200 300 400\r\n"), (V{5, 100, 200, 300, 40}));
    // A number longer than four characters is read whole; a sign as the C conversion reads it.
    EXPECT_EQ(Values("@Lxyz1 123456 -70 \r\n"), (V{1, 123456, -70}));
    // A backslash ends a number and skips two bytes; in a number's first place it is a blank.
    EXPECT_EQ(Values("@Lxyz1 2\\ab3 \\4 \r\n"), (V{1, 2, 3, 4}));
    // No marker, or nothing after it.
    EXPECT_TRUE(Values("5 100 200 300 400 \r\n").empty());
    EXPECT_TRUE(Values("@L").empty());
    EXPECT_TRUE(Values("@Lxyz").empty());
    // A number never starts at the last byte.
    EXPECT_EQ(Values("@Lxyz1 2 9"), (V{1, 2}));
}

TEST(PmfValues, PairsBecomeStitchesAroundTheOrigin)
{
    CStitchPosList out;
    ASSERT_EQ(g_PmfValuesToStitches({5, 100, 200, 300, 400}, out), 1);
    EXPECT_EQ(Vec(out), (std::vector<CStitchPos>{S(O + 1000, O + 2000), S(O + 3000, O + 4000)}));
    // An unpaired last value is dropped; no pair, nothing.
    out.RemoveAll();
    ASSERT_EQ(g_PmfValuesToStitches({5, -100, 200, 300}, out), 1);
    EXPECT_EQ(Vec(out), (std::vector<CStitchPos>{S(O - 1000, O + 2000)}));
    out.RemoveAll();
    EXPECT_EQ(g_PmfValuesToStitches({5, 100}, out), 0);
    // A place outside the design's coordinates refuses the file.
    EXPECT_EQ(g_PmfValuesToStitches({5, 100, 200, 1000000000000LL, 0}, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(PmfMotif, LandsInDefaultReplacingOneOfItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AfxSetProgramFolderOverride(CString::FromUtf8(dir.path().toStdString() + "/"));
    auto write = [&](const char* name, const std::string& text) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), (qint64)text.size());
        return CString::FromUtf8(path.toStdString());
    };
    const CString flower = write("flower.pmf", "@Lxyz5 100 200 300 400 \r\n");

    // The motif library's folder belongs to the install tree: without it nothing is written.
    EXPECT_EQ(g_ConvertPmfToMotif(flower), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("theme/default")));
    CStitchPosList old = List({S(1, 2), S(3, 4), S(5, 6)});
    ASSERT_EQ(g_CreateMotifFile(old, L"default", L"flower"), 1);

    ASSERT_EQ(g_ConvertPmfToMotif(flower), 1);
    CStitchPosList back;
    ASSERT_EQ(g_GetMotifFile(back, L"default", L"flower"), 1);
    EXPECT_EQ(Vec(back), (std::vector<CStitchPos>{S(O + 1000, O + 2000), S(O + 3000, O + 4000)}));

    // No marker, or a file that is not there: 0 and nothing written.
    EXPECT_EQ(g_ConvertPmfToMotif(write("plain.pmf", "5 100 200 300 400 \r\n")), 0);
    EXPECT_EQ(g_IsExitMotifFile(L"default", L"plain"), 0);
    EXPECT_EQ(g_ConvertPmfToMotif(CString::FromUtf8(dir.filePath(QStringLiteral("none.pmf")).toStdString())), 0);
    AfxSetProgramFolderOverride(CString());
}

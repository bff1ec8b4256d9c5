/*
 * Tests how CNrvStyle loads and saves its display, grid and machine settings files, byte for byte.
 * The fixture points the settings path and the program folder at a temporary directory. A test
 * then builds a record with Writer, stores it with Put, calls a loader and checks both the
 * ParamFileLoad result and the fields. Get reads saved files back for comparison with a hand-built
 * record. Files live in two places, the shipped folder and the user's own, and several checks turn
 * on which of them was read or written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include "afxsettings.h"
#include "model/grid_settings_file.h"
#include "model/nrvstyle.h"
#include "params/param_archives.h"

namespace {

typedef std::vector<BYTE> Bytes;

// Builds the expected bytes independently of the archive code, so a mistake in that code can't
// cancel itself out. Both calls return the writer, so a record can be chained in one expression.
struct Writer {
    Bytes b;
    Writer& I32(int v)
    {
        // Low byte first: 1001 (0x3E9) becomes E9 03 00 00. The cast to unsigned keeps the shift
        // free of sign extension for negative values.
        for (int i = 0; i < 4; ++i) b.push_back((BYTE)((unsigned)v >> (8 * i)));
        return *this;
    }
    Writer& Str(const char* ascii)
    {
        const size_t n = std::strlen(ascii);
        // A string is the marker FF FE FF, one length byte counting characters, then two bytes per
        // character. "t" gives FF FE FF 01 74 00.
        b.insert(b.end(), {0xFF, 0xFE, 0xFF, (BYTE)n});
        for (size_t i = 0; i < n; ++i) b.insert(b.end(), {(BYTE)ascii[i], 0});
        return *this;
    }
};

// The 24 int fields of the display settings file, in file order, and its two paths.
std::vector<int*> DisplayInts(CNrvStyle& s)
{
    return {&s.m_bShowGrid,        &s.m_bShowRuler,       &s.m_bShowTexture,      &s.m_bShowOutline,
            &s.m_bShowStitchLine,  &s.m_bShowStitchPoint, &s.m_bShowLinkLine,     &s.m_bShowFunCode,
            &s.m_bShow3DView,      &s.m_bShowPicture,     &s.m_bShowVector,       &s.m_bKeepFunction,
            &s.m_nStitchPointMark, &s.m_nReserved1,       &s.m_nReserved2,        &s.m_nSpiralTurns,
            &s.m_nPolygonSides,    &s.m_nFabricThickness, &s.m_nThreadPercent,    &s.m_bRecognizeObjects,
            &s.m_nStopAsStop,      &s.m_bShowBackground,  &s.m_nBackgroundHeight, &s.m_nBackgroundWidth,
            &s.m_bShowSequinBack};
}

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AfxSetSettingsFileOverride(CString::FromUtf8(m_dir.filePath("settings.ini").toStdString()));
        AfxSetProgramFolderOverride(CString::FromUtf8(m_dir.path().toStdString()));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("cfgpara"));
    }
    // The overrides are set through global functions and outlast the fixture, while m_dir deletes
    // its folder on destruction. Without this reset a later test could be left pointing at a
    // folder that is gone.
    void TearDown() override
    {
        AfxSetSettingsFileOverride(CString());
        AfxSetProgramFolderOverride(CString());
    }
    // The shipped file in the program folder, or (user) the user's own copy that saves write.
    QString File(const char* name, bool user = false) const
    {
        return m_dir.filePath(QString(user ? "user/config/NorvaneDraw/cfgpara/" : "cfgpara/") + name);
    }
    void Put(const char* name, const Bytes& b, bool user = false) const
    {
        // SetUp creates only the shipped folder, so the user's path has to be made here. A failed
        // ASSERT leaves Put alone, not the calling test.
        QDir().mkpath(QFileInfo(File(name, user)).path());
        QFile f(File(name, user));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(b.data()), (qint64)b.size());
    }
    Bytes Get(const char* name, bool user = false) const
    {
        QFile f(File(name, user));
        // A file that can't be opened gives an empty vector, so comparing it with a real record
        // fails instead of stopping the test.
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray a = f.readAll();
        return Bytes(a.begin(), a.end());
    }
    QTemporaryDir m_dir;
};

TEST_F(SettingsFiles, DisplaySettingsComeBackWhole)
{
    CNrvStyle s;
    int v = 1000;
    // Each field gets its own value, from 1001 upwards, so two fields swapped in the file show up
    // as a mismatch.
    for (int* f : DisplayInts(s)) *f = ++v;
    s.m_strTexturePath = L"/tex/纹理.png";
    s.m_strBackgroundPath = L"/bg.jpg";
    ASSERT_TRUE(s.SaveDisplaySettings());

    CNrvStyle back;
    ASSERT_EQ(back.LoadDisplaySettings(), ParamFileLoad::Loaded);
    const std::vector<int*> a = DisplayInts(s), b = DisplayInts(back);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*b[i], *a[i]) << "field " << i;
    EXPECT_EQ(back.m_strTexturePath, s.m_strTexturePath);
    EXPECT_EQ(back.m_strBackgroundPath, s.m_strBackgroundPath);

    // The version-2 record from the table: version, the fields, strings in their places.
    Writer w;
    w.I32(2);
    for (int i = 0; i < 19; ++i) w.I32(1001 + i);
    // Str takes ASCII only, so this path is written by hand: 5 + 2 + 4 = 11 UTF-16 units, low byte
    // first.
    w.b.insert(w.b.end(), {0xFF, 0xFE, 0xFF, 11});
    const std::u16string tex = u"/tex/纹理.png";
    for (char16_t c : tex) w.b.insert(w.b.end(), {(BYTE)c, (BYTE)(c >> 8)});
    // The texture path comes after the nineteenth int and the background path after the
    // twenty-second.
    w.I32(1020).I32(1021).I32(1022).Str("/bg.jpg").I32(1023).I32(1024).I32(1025);
    // Saved as the user's own copy; the program folder keeps what it shipped.
    EXPECT_EQ(Get("showpara.ini", true), w.b);
    EXPECT_FALSE(QFile::exists(File("showpara.ini")));

    // One byte short: damaged, and nothing changes.
    Bytes cut = w.b;
    // Only the last int is incomplete. Everything before it could still be read, which shows that
    // a loader must not apply fields until the whole record is in.
    cut.pop_back();
    Put("showpara.ini", cut, true);
    CNrvStyle fresh, other;
    EXPECT_EQ(other.LoadDisplaySettings(), ParamFileLoad::Damaged);
    const std::vector<int*> f = DisplayInts(fresh), o = DisplayInts(other);
    for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(*o[i], *f[i]) << "field " << i;
    EXPECT_TRUE(other.m_strTexturePath.IsEmpty());
}

TEST_F(SettingsFiles, OlderAndUnknownDisplayVersions)
{
    // A version 0 record ends two ints after the texture path. The nineteenth int, holding 18, is
    // m_nThreadPercent.
    Writer w;
    w.I32(0);
    for (int i = 0; i < 19; ++i) w.I32(i);
    w.Str("t").I32(1).I32(1);
    Put("showpara.ini", w.b);
    CNrvStyle s;
    // Set to 1 beforehand to tell a reset from a field left alone: loading version 0 clears
    // m_bShowBackground but keeps m_bShowSequinBack.
    s.m_bShowSequinBack = 1;
    s.m_bShowBackground = 1;
    ASSERT_EQ(s.LoadDisplaySettings(), ParamFileLoad::Loaded);
    EXPECT_EQ(s.m_nThreadPercent, 18);
    EXPECT_EQ(s.m_bShowBackground, 0);
    EXPECT_EQ(s.m_nBackgroundHeight, 100);
    EXPECT_EQ(s.m_nBackgroundWidth, 100);
    EXPECT_EQ(s.m_bShowSequinBack, 1);

    // The 0 after the version stands where m_bShowGrid would be, so its staying 1 shows that
    // nothing was taken from the refused record.
    Put("showpara.ini", Writer().I32(3).I32(0).b);
    CNrvStyle t;
    EXPECT_EQ(t.LoadDisplaySettings(), ParamFileLoad::Damaged);
    EXPECT_EQ(t.m_bShowGrid, 1);
}

TEST_F(SettingsFiles, GridAndMachineFiles)
{
    CNrvStyle s;
    EXPECT_EQ(s.LoadGridSettings(), ParamFileLoad::Missing);
    EXPECT_EQ(s.LoadMachineSettings(), ParamFileLoad::Missing);
    EXPECT_EQ(s.LoadDisplaySettings(), ParamFileLoad::Missing);
    EXPECT_EQ(s.m_nGridSpaceX, 1000);

    Put("gridpara.ini", Writer().I32(0).I32(250).I32(350).b);
    Put("machpara.ini", Writer().I32(0).I32(0).I32(5).I32(0).I32(800).I32(30).I32(900).b);
    ASSERT_EQ(s.LoadGridSettings(), ParamFileLoad::Loaded);
    ASSERT_EQ(s.LoadMachineSettings(), ParamFileLoad::Loaded);
    EXPECT_EQ(s.m_nGridSpaceX, 250);
    EXPECT_EQ(s.m_nGridSpaceY, 350);
    EXPECT_EQ(s.m_bMachOutputTrim, 0);
    EXPECT_EQ(s.m_nMachJumpTrim, 5);
    EXPECT_EQ(s.m_nMachMaxStitch, 800);
    EXPECT_EQ(s.m_nMachMaxJump, 900);

    // Grid version 1 is refused, and the machine record stops after three ints. Its second int is
    // 1 in the place of m_bMachOutputTrim, which still has to keep the 0 loaded earlier.
    Put("gridpara.ini", Writer().I32(1).I32(1).I32(1).b);
    Put("machpara.ini", Writer().I32(0).I32(1).I32(1).b);
    EXPECT_EQ(s.LoadGridSettings(), ParamFileLoad::Damaged);
    EXPECT_EQ(s.LoadMachineSettings(), ParamFileLoad::Damaged);
    EXPECT_EQ(s.m_nGridSpaceX, 250);
    EXPECT_EQ(s.m_bMachOutputTrim, 0);
    EXPECT_EQ(s.m_nMachMinStitch, 30);

    // Once the user has saved, the own copy is read in place of the shipped one.
    ASSERT_TRUE(g_SaveGridSettings(444, 555));
    EXPECT_TRUE(QFile::exists(File("gridpara.ini", true)));
    CNrvStyle t;
    // The shipped file still holds the refused version 1 record, so Loaded can only come from the
    // user's copy.
    ASSERT_EQ(t.LoadGridSettings(), ParamFileLoad::Loaded);
    EXPECT_EQ(t.m_nGridSpaceX, 444);
    EXPECT_EQ(Get("gridpara.ini"), Writer().I32(1).I32(1).I32(1).b);
}

}  // namespace

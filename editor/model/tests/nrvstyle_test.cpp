/*
 * Checks the state of a newly constructed CNrvStyle: display, machine, repeat and grid values, the
 * empty stitch cursor, and the palette with stored entries laid over the built-in ones. The
 * fixture redirects the settings to a temporary file, and the tests set globals or write settings
 * before they construct the style, because the constructor picks those values up.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

#include "afxsettings.h"
#include "app/nrvembapp.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"

namespace {

// Each test reads a settings file of its own.
class NrvStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AfxSetSettingsFileOverride(CString::FromUtf8(m_dir.filePath("settings.ini").toStdString()));
    }
    // The override, the inch flag and the startup flag belong to the whole process, so they are
    // reset here; otherwise inch mode would carry over into the next test.
    void TearDown() override
    {
        AfxSetSettingsFileOverride(CString());
        g_bUseInchSize = 0;
        theApp.m_bStartupComplete = FALSE;
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(NrvStyleTest, NewDesignValues)
{
    CNrvStyle s;
    EXPECT_EQ(s.m_nLastObjectId, 0);
    EXPECT_TRUE(s.m_listObject.IsEmpty());
    // The values are compared as one list, so the expected numbers must stay in the order of the
    // members named here.
    const int display[] = {s.m_bShowGrid, s.m_bShowOutline, s.m_bShowStitchLine, s.m_bShowStitchPoint,
                           s.m_bShowLinkLine, s.m_bShowFunCode, s.m_bShow3DView, s.m_bShowVector, s.m_bKeepFunction};
    EXPECT_EQ(std::vector<int>(std::begin(display), std::end(display)), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 1}));
    const int machine[] = {s.m_bMachOutputTrim, s.m_nMachJumpTrim, s.m_bMachReturnStart,
                           s.m_nMachMaxStitch, s.m_nMachMinStitch, s.m_nMachMaxJump};
    EXPECT_EQ(std::vector<int>(std::begin(machine), std::end(machine)), (std::vector<int>{1, 3, 1, 1210, 50, 700}));
    const int repeat[] = {s.m_bShowRepeat, s.m_nRepeatCountX, s.m_nRepeatCountY,
                          s.m_nRepeatSpaceX, s.m_nRepeatSpaceY, s.m_nRepeatColorOffset};
    EXPECT_EQ(std::vector<int>(std::begin(repeat), std::end(repeat)), (std::vector<int>{0, 1, 1, 100, 100, 0}));
    EXPECT_EQ(s.m_nGridSpaceX, 1000);
    EXPECT_EQ(s.m_nGridSpaceY, 1000);
    EXPECT_EQ(s.m_bStartEndActive, 0);
    EXPECT_EQ(s.m_nStartLinkType, 14);
    EXPECT_EQ(s.m_nStartJumpLength, 700);
    EXPECT_EQ(s.m_nStartRunLength, 300);
    EXPECT_EQ(s.m_nUsedColorCount, 64);
    EXPECT_EQ(s.m_nCurColorIndex, 0);

    const STITCH_CURSOR& c = s.m_StitchCursor;
    EXPECT_EQ(c.stitch, CStitchPos());
    EXPECT_EQ(c.stitch.nStitchKind, 1);
    EXPECT_EQ(c.pos, nullptr);
    EXPECT_EQ(c.pOwner, nullptr);
    EXPECT_EQ(c.bOwnerIsLink + c.nColorIndex + c.bSequinOn + c.nDx + c.nDy + c.nLength + c.nAngle + c.bValid, 0);
    EXPECT_TRUE(c.strText.IsEmpty());
}

TEST_F(NrvStyleTest, InchModeGridIsHalfAnInch)
{
    // Must be set before the style is constructed, since the grid spacing is chosen then. The
    // value 50 is half an inch counted in hundredths.
    g_bUseInchSize = 1;
    CNrvStyle s;
    EXPECT_EQ(s.m_nGridSpaceX, 50);
    EXPECT_EQ(s.m_nGridSpaceY, 50);
}

TEST_F(NrvStyleTest, DefaultPaletteWithTheStoredOverlay)
{
    theApp.m_bStartupComplete = TRUE;
    theApp.WriteSettingInt(L"PALETTE_PARA", L"Color[3]", 0x123456);
    theApp.WriteProfileString(L"PALETTE_PARA", L"Code[3]", L"X1");
    theApp.WriteProfileString(L"PALETTE_PARA", L"Brand[3]", L"");  // empty text keeps the default

    CNrvStyle s;
    EXPECT_EQ(s.m_Palette[0].Number, 0);
    EXPECT_STREQ(s.m_Palette[0].Code, "1");
    EXPECT_STREQ(s.m_Palette[0].Brand, "Velmora");
    EXPECT_STREQ(s.m_Palette[0].Explain, "");
    EXPECT_EQ(s.m_Palette[0].Color, 0x009900u);
    EXPECT_EQ(s.m_Palette[29].Color, 0x4a5fbdu);
    EXPECT_EQ(s.m_Palette[248].Color, 0x808080u);
    EXPECT_EQ(s.m_Palette[255].Color, 0xdfdf00u);
    // The default code is the index plus one as text: entry 0 has "1" and entry 255 has "256".
    EXPECT_STREQ(s.m_Palette[255].Code, "256");
    EXPECT_EQ(s.m_Palette[3].Color, 0x123456u);
    EXPECT_STREQ(s.m_Palette[3].Code, "X1");
    EXPECT_STREQ(s.m_Palette[3].Brand, "Velmora");
    EXPECT_EQ(s.GetPaletteColor(3), 0x123456u);
    // An index outside the palette takes the nearest end entry.
    EXPECT_EQ(s.GetPaletteColor(259), 0xdfdf00u);
    EXPECT_EQ(s.GetPaletteColor(256), 0xdfdf00u);
    EXPECT_EQ(s.GetPaletteColor(-1), 0x009900u);
    EXPECT_EQ(s.GetPaletteColor(-253), 0x009900u);

    // A set drops duplicates, so it reaches PALETTE_SIZE only if no two built-in colours are
    // equal.
    std::set<COLORREF> builtIn;
    for (int i = 0; i < PALETTE_SIZE; ++i) builtIn.insert(g_GetDefaultThreadColor(i));
    EXPECT_EQ(builtIn.size(), (size_t)PALETTE_SIZE);
}

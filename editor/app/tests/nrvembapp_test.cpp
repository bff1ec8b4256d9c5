/*
 * Checks how CNrvEmbApp carries the program's global settings to and from a settings store, using
 * a temporary file in place of the user's own. The values live in global variables, so a test sets
 * globals and saves them, or writes keys and loads them, then compares the other side.
 * m_bStartupComplete gates the numeric writes: a test that stores numbers has to set it first,
 * while loading works without it. Drawing pens and brushes are derived from the loaded colours and
 * are checked as the last stage of a load.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

#include "afxsettings.h"
#include "app/nrvembapp.h"
#include "globals/settings.h"
#include "app/tests/expected_settings.h"
#include "records/draw_pens.h"

namespace {

// Each test gets a settings file of its own and a fresh set of defaults.
class AppSettings : public ::testing::Test {
protected:
    // The override has to be in place before a test reads or writes a key. The application object
    // already exists by then, since members are built before SetUp runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AfxSetSettingsFileOverride(CString::FromUtf8(m_dir.filePath("settings.ini").toStdString()));
        m_app.SetSettingDefaults();
    }
    // The globals outlive the fixture, so they are put back for whichever test runs next. The pens
    // come last because they are built from the colours restored just before.
    void TearDown() override
    {
        AfxSetSettingsFileOverride(CString());
        m_app.SetSettingDefaults();
        g_SetColorSolutionDefaults(1);
        g_RebuildColorPens();
    }

    // Declared ahead of m_app so that it is destroyed after it; the folder still exists while the
    // application object goes away.
    QTemporaryDir m_dir;
    CNrvEmbApp m_app;
};

}  // namespace

TEST_F(AppSettings, ReadSettingIntDefaultsAndBadText)
{
    m_app.m_bStartupComplete = TRUE;
    m_app.WriteProfileString(L"SYSTEM_PARA", L"text", L"abc");
    m_app.WriteProfileString(L"SYSTEM_PARA", L"lead", L"  42mm");
    m_app.WriteProfileString(L"SYSTEM_PARA", L"neg", L"-7");
    // The default serves only an absent key. Text that is present but has no leading number reads
    // as 0, not 21; leading blanks are skipped and trailing letters ignored, so "  42mm" gives 42.
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"missing", 21), 21);
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"text", 21), 0);
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"lead", 21), 42);
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"neg", 21), -7);
}

TEST_F(AppSettings, NothingIsWrittenBeforeStartUpHasFinished)
{
    EXPECT_EQ(m_app.WriteSettingInt(L"COLOR_SOLUTION", L"g_clrOutline", 5), FALSE);
    // The fallback "none" comes back only if the key is absent, which proves that the refused
    // write left nothing behind.
    EXPECT_EQ(m_app.GetProfileString(L"COLOR_SOLUTION", L"g_clrOutline", L"none"), CString(L"none"));
    g_clrOutline = 77;
    m_app.SaveGlobalSettings();
    EXPECT_EQ(m_app.GetProfileString(L"COLOR_SOLUTION", L"g_clrOutline", L"none"), CString(L"none"));

    m_app.m_bStartupComplete = TRUE;
    EXPECT_NE(m_app.WriteSettingInt(L"COLOR_SOLUTION", L"g_clrGridColor", 16777215), FALSE);
    EXPECT_EQ(m_app.GetProfileString(L"COLOR_SOLUTION", L"g_clrGridColor"), CString(L"16777215"));
}

TEST_F(AppSettings, FreshStoreGivesDefaultsAndTheGreyScheme)
{
    m_app.LoadGlobalSettings();
    EXPECT_EQ(g_nColorSolution, 1);
    EXPECT_EQ(g_clrShapeFill, 0xE9E960);
    EXPECT_EQ(g_clrShapeRect, 0x000000);
    EXPECT_EQ(g_clrSnapToGrid, 225);
    EXPECT_EQ(g_clrWorkViewBkColor, 0xC0C0C0);
    EXPECT_EQ(g_clrStitchlistBk, 0xC0C0C0);
    EXPECT_EQ(g_nPickupShapeExit, 21);
    EXPECT_EQ(g_bShapeOperateMode, 0);
    EXPECT_EQ(g_nCaptureSensitivity, 6);
    EXPECT_EQ(g_nPickupShapePoint, 6);
    EXPECT_EQ(g_bShapeShowCtrlPoint, 1);
    EXPECT_EQ(g_nShapeRoundCorner, 300);
    EXPECT_EQ(g_bShowCenterGuideLine, 0);
    EXPECT_EQ(g_bUseInchSize, 0);
    // The fill colour is XORed with the view background: 0xE9E960 ^ 0xC0C0C0 = 0x2929A0.
    EXPECT_EQ(g_brushShapeFill.m_color, 0x2929A0u);  // pens rebuilt at the end of the load
}

TEST_F(AppSettings, SchemeColoursComeFromTheSchemeViewColoursFromTheStore)
{
    // Without the flag the numeric writes below would be refused and the load would find only
    // defaults.
    m_app.m_bStartupComplete = TRUE;
    m_app.WriteSettingInt(L"COLOR_SOLUTION", L"g_nColorSolution", 2);
    m_app.WriteSettingInt(L"COLOR_SOLUTION", L"g_clrShapeFill", 0x010203);
    m_app.WriteSettingInt(L"COLOR_SOLUTION", L"g_clrWorkViewBkColor", 0x202020);
    m_app.WriteSettingInt(L"COLOR_SOLUTION", L"g_clrStitchlistBk", 0x303030);
    m_app.WriteSettingInt(L"SYSTEM_PARA", L"g_nPickupShapeExit", 30);
    m_app.LoadGlobalSettings();
    EXPECT_EQ(g_nColorSolution, 2);
    EXPECT_EQ(g_clrShapeFill, 0xE9E960);      // overwritten by the scheme
    EXPECT_EQ(g_clrStitchPt, 0x3F3F3F);       // white scheme's value
    EXPECT_EQ(g_clrWorkViewBkColor, 0x202020);
    EXPECT_EQ(g_clrStitchlistBk, 0x303030);
    EXPECT_EQ(g_nPickupShapeExit, 30);
    EXPECT_EQ(g_penShapeRect.m_color, 0x202020u);  // 0 ^ the stored background
}

TEST_F(AppSettings, SaveAndLoadRoundTrip)
{
    m_app.m_bStartupComplete = TRUE;
    g_clrOutline = 0x00AA55;
    g_clrCrossCursor = 0x123456;
    g_bShapeOperateMode = 1;
    g_bUseInchSize = 1;
    m_app.SaveGlobalSettings();
    EXPECT_EQ(m_app.GetProfileString(L"SYSTEM_PARA", L"g_bUseInchSize"), CString(L"1"));
    // Colours are stored as decimal text: 0x00AA55 is 170 * 256 + 85 = 43605.
    EXPECT_EQ(m_app.GetProfileString(L"COLOR_SOLUTION", L"g_clrOutline"), CString(L"43605"));
    AfxGetSettingsStore().Flush();

    // Wipes the globals between save and load, so the values checked afterwards can only have come
    // from the store.
    m_app.SetSettingDefaults();
    EXPECT_EQ(g_clrOutline, 0x0000FF);
    m_app.LoadGlobalSettings();
    EXPECT_EQ(g_clrOutline, 0x00AA55);
    EXPECT_EQ(g_clrCrossCursor, 0x123456);
    EXPECT_EQ(g_bShapeOperateMode, 1);
    EXPECT_EQ(g_bUseInchSize, 1);
}


TEST_F(AppSettings, EverySettingIsStoredInItsSectionWithItsDefault)
{
    m_app.m_bStartupComplete = TRUE;
    m_app.SaveGlobalSettings();
    // A setting that was never saved reads as "<missing>" and fails under its own name and
    // section.
    for (const expected::StoredValue& e : expected::ExpectedDefaults())
        EXPECT_EQ(m_app.GetProfileString(e.section, e.name, L"<missing>"), e.text)
            << e.name.ToUtf8() << " in " << CString(e.section).ToUtf8();
}

TEST_F(AppSettings, BeforeStartUpEndsOnlyTextsAreWritten)
{
    g_nAutoSaveTime = 700;
    g_dTrueScale = 1.5;
    g_strIPAddress = L"10.0.0.2";
    // The flag is still unset here, so one save skips the integer and the double yet writes the
    // string.
    m_app.SaveGlobalSettings();
    EXPECT_EQ(m_app.GetProfileString(L"SYSTEM_PARA", L"g_nAutoSaveTime", L"none"), CString(L"none"));
    EXPECT_EQ(m_app.GetProfileString(L"OTHER_PARA", L"g_dTrueScale", L"none"), CString(L"none"));
    EXPECT_EQ(m_app.GetProfileString(L"OTHER_PARA", L"g_strIPAddress", L"none"), CString(L"10.0.0.2"));
}

TEST_F(AppSettings, EachLineTypeAndDoubleComesBackIntoItsOwnVariable)
{
    m_app.m_bStartupComplete = TRUE;
    m_app.WriteSettingInt(L"OTHER_PARA", L"g_nLineTypeOf250", 80);
    m_app.WriteProfileString(L"OTHER_PARA", L"g_dTrueScale", L"0.987654");
    m_app.WriteProfileString(L"PRINT_PARA", L"g_PrintPara.m_strMarkPath", L"/tmp/mark.png");
    m_app.WriteSettingInt(L"OFFSET_PARA", L"g_OffsetPara.m_nOffet[7]", 55);
    m_app.LoadGlobalSettings();
    EXPECT_EQ(g_nLineTypeOf250, 80);
    // Neighbours without a stored key must keep their defaults; a value loaded into the wrong
    // variable or array slot would show up here, as with offset 6 staying 100 beside offset 7 at
    // 55.
    EXPECT_EQ(g_nLineTypeOf300, 110);
    EXPECT_EQ(g_nLineTypeOf120, 42);
    EXPECT_EQ(g_nScreenAdjustWidth, 4200);
    EXPECT_DOUBLE_EQ(g_dTrueScale, 0.987654);
    EXPECT_EQ(g_PrintPara.m_strMarkPath, CString(L"/tmp/mark.png"));
    EXPECT_EQ(g_OffsetPara.m_nOffet[7], 55);
    EXPECT_EQ(g_OffsetPara.m_nOffet[6], 100);
}

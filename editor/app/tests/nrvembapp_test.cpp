#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "afxsettings.h"
#include "app/nrvembapp.h"
#include "app/settings.h"
#include "records/draw_pens.h"

namespace {

// Each test gets a settings file of its own and a fresh set of defaults.
class AppSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AfxSetSettingsFileOverride(CString::FromUtf8(m_dir.filePath("settings.ini").toStdString()));
        m_app.SetSettingDefaults();
    }
    void TearDown() override
    {
        AfxSetSettingsFileOverride(CString());
        m_app.SetSettingDefaults();
        g_SetColorSolutionDefaults(1);
        g_RebuildColorPens();
    }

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
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"missing", 21), 21);
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"text", 21), 0);
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"lead", 21), 42);
    EXPECT_EQ(m_app.ReadSettingInt(L"SYSTEM_PARA", L"neg", 21), -7);
}

TEST_F(AppSettings, NothingIsWrittenBeforeStartUpHasFinished)
{
    EXPECT_EQ(m_app.WriteSettingInt(L"COLOR_SOLUTION", L"g_clrOutline", 5), FALSE);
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
    EXPECT_EQ(g_brushShapeFill.m_color, 0x2929A0u);  // pens rebuilt at the end of the load
}

TEST_F(AppSettings, SchemeColoursComeFromTheSchemeViewColoursFromTheStore)
{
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
    EXPECT_EQ(m_app.GetProfileString(L"COLOR_SOLUTION", L"g_clrOutline"), CString(L"43605"));
    AfxGetSettingsStore().Flush();

    m_app.SetSettingDefaults();
    EXPECT_EQ(g_clrOutline, 0x0000FF);
    m_app.LoadGlobalSettings();
    EXPECT_EQ(g_clrOutline, 0x00AA55);
    EXPECT_EQ(g_clrCrossCursor, 0x123456);
    EXPECT_EQ(g_bShapeOperateMode, 1);
    EXPECT_EQ(g_bUseInchSize, 1);
}

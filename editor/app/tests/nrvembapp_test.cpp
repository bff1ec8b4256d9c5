#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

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

namespace {

struct StoredValue {
    const wchar_t* section;
    CString name;
    CString text;  // as stored with the built-in values
};

CString Name(const wchar_t* format, int i)
{
    CString s;
    s.Format(format, i);
    return s;
}

// Every stored setting with its built-in value, written out from the settings' own table.
std::vector<StoredValue> ExpectedDefaults()
{
    std::vector<StoredValue> v = {
        {L"LANGUAGE", L"g_nLanguange", L"2"},
        {L"COLOR_SOLUTION", L"g_nColorSolution", L"1"},
        {L"APPLOOK_SOLUTION", L"g_nAppLookStyle", L"32093"},
        {L"COLOR_SOLUTION", L"g_clrOutline", L"255"},
        {L"COLOR_SOLUTION", L"g_clrSelected", L"16777215"},
        {L"COLOR_SOLUTION", L"g_clrWorkViewBkColor", L"12632256"},
        {L"COLOR_SOLUTION", L"g_clrGridColor", L"8421504"},
        {L"COLOR_SOLUTION", L"g_clrGuideLineColor", L"255"},
        {L"COLOR_SOLUTION", L"g_clrRunStitch", L"4144959"},
        {L"COLOR_SOLUTION", L"g_clrCrossCursor", L"4144959"},
        {L"COLOR_SOLUTION", L"g_clrStitchlistBk", L"12632256"},
        {L"SYSTEM_PARA", L"g_bShapeShowCtrlPoint", L"1"},
        {L"SYSTEM_PARA", L"g_bShapeShowDirection", L"1"},
        {L"SYSTEM_PARA", L"g_bShapeShowEEixt", L"1"},
        {L"SYSTEM_PARA", L"g_bShapeOperateMode", L"0"},
        {L"SYSTEM_PARA", L"g_nShapeRoundCorner", L"300"},
        {L"SYSTEM_PARA", L"g_bSelRuttonType", L"0"},
        {L"SYSTEM_PARA", L"g_bShowCrossCursor", L"1"},
        {L"SYSTEM_PARA", L"g_bShowCustomCursor", L"0"},
        {L"SYSTEM_PARA", L"g_nCustomCursorType", L"0"},
        {L"SYSTEM_PARA", L"g_nCustomCursorRadius", L"500"},
        {L"SYSTEM_PARA", L"g_nPastePlaceType", L"0"},
        {L"SYSTEM_PARA", L"g_nCaptureSensitivity", L"6"},
        {L"SYSTEM_PARA", L"g_nZoomFactor", L"100"},
        {L"SYSTEM_PARA", L"g_bSndDispBuff", L"1"},
        {L"SYSTEM_PARA", L"g_nCopyHoriDistance", L"100"},
        {L"SYSTEM_PARA", L"g_nCopyVertDistance", L"100"},
        {L"SYSTEM_PARA", L"g_bScrollScreenMode", L"0"},
        {L"SYSTEM_PARA", L"g_nMouseWheelMode", L"1"},
        {L"SYSTEM_PARA", L"g_nMouseWheelOfAltMode", L"0"},
        {L"SYSTEM_PARA", L"g_nMouseWheelOfCtrlMode", L"2"},
        {L"SYSTEM_PARA", L"g_nMouseWheelOfShiftMode", L"3"},
        {L"SYSTEM_PARA", L"g_bZoomOfCurPoint", L"1"},
        {L"SYSTEM_PARA", L"g_bAutoSave", L"1"},
        {L"SYSTEM_PARA", L"g_nAutoSaveTime", L"500"},
        {L"SYSTEM_PARA", L"g_bClosestJoin", L"0"},
        {L"SYSTEM_PARA", L"g_bRunShowCtrlPoint", L"0"},
        {L"SYSTEM_PARA", L"g_bEscExitFullScreen", L"1"},
        {L"SYSTEM_PARA", L"g_bInputBOfDirection", L"0"},
        {L"SYSTEM_PARA", L"g_bLimitInputABC", L"0"},
        {L"SYSTEM_PARA", L"g_nLimitInputABC", L"500"},
        {L"SYSTEM_PARA", L"g_bSnapToGridCoord", L"0"},
        {L"SYSTEM_PARA", L"g_nSnapToGridType", L"0"},
        {L"SYSTEM_PARA", L"g_nPickupShapePoint", L"6"},
        {L"SYSTEM_PARA", L"g_nPickupShapeExit", L"21"},
        {L"SYSTEM_PARA", L"g_bLimitInputRun", L"0"},
        {L"SYSTEM_PARA", L"g_bPropertyChangeEffective", L"0"},
        {L"SYSTEM_PARA", L"g_bShowCenterGuideLine", L"0"},
        {L"SYSTEM_PARA", L"g_nBrightness", L"0"},
        {L"SYSTEM_PARA", L"g_nContrast", L"0"},
        {L"SYSTEM_PARA", L"g_nLightAngle", L"45"},
        {L"SYSTEM_PARA", L"g_nThreadWidth", L"100"},
        {L"SYSTEM_PARA", L"g_bUseInchSize", L"0"},
        {L"MIRROR_COPY", L"g_nLinearSum", L"4"},
        {L"MIRROR_COPY", L"g_nLinearSpace", L"150"},
        {L"MIRROR_COPY", L"g_nLinearAngle", L"0"},
        {L"MIRROR_COPY", L"g_nWreathSum", L"4"},
        {L"MIRROR_COPY", L"g_nWreathSpace", L"150"},
        {L"MIRROR_COPY", L"g_nWreathAngle", L"0"},
        {L"MIRROR_COPY", L"g_nArrayRowSum", L"3"},
        {L"MIRROR_COPY", L"g_nArrayColSum", L"2"},
        {L"MIRROR_COPY", L"g_nArrayHSpace", L"100"},
        {L"MIRROR_COPY", L"g_nArrayVSpace", L"100"},
        {L"MIRROR_COPY", L"g_bShapeSaveOrg", L"0"},
        {L"MIRROR_COPY", L"g_nShapeOverLapValue", L"1"},
        {L"TOOLPANE", L"g_bShowStitchlist", L"0"},
        {L"TOOLPANE", L"g_bShowPrimitivelist", L"0"},
        {L"TOOLPANE", L"g_bShowPropertieslist", L"1"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_bClose", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nSum", L"1"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nSize", L"200"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nOffsetType", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nType", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_bSprial", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_bRepalceOrg", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nStitchDir", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nOpenTailType", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nOPenLink", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nCorner", L"0"},
        {L"OFFSET_PARA", L"g_OffsetPara.m_nAngle", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintOutline", L"1"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintStitchLine", L"1"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintStitchPoint", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintLinkLine", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintFunCode", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrint3DView", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintImage", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintVector", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintBack", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintColorBlock", L"1"},
        {L"PRINT_PARA", L"g_PrintPara.m_bPrintHorizontal", L"0"},
        {L"PRINT_PARA", L"g_PrintPara.m_nZoomType", L"1"},
        {L"PRINT_PARA", L"g_PrintPara.m_dMagnify", L"1.000000"},
        {L"PRINT_PARA", L"g_PrintPara.m_strDesginName", L""},
        {L"PRINT_PARA", L"g_PrintPara.m_strCompanyName", L""},
        {L"PRINT_PARA", L"g_PrintPara.m_strMarkPath", L""},
        {L"OTHER_PARA", L"g_nFillComplexOffset", L"-100"},
        {L"OTHER_PARA", L"g_bInputEnExit", L"0"},
        {L"OTHER_PARA", L"g_strOpenFileNvdPath", L""},
        {L"OTHER_PARA", L"g_strOpenFileNvdImagePath", L""},
        {L"OTHER_PARA", L"g_strSaveFileNvdPath", L""},
        {L"OTHER_PARA", L"g_strSaveFileImagePath", L""},
        {L"OTHER_PARA", L"g_nScreenAdjustWidth", L"4200"},
        {L"OTHER_PARA", L"g_nScreenAdjustHeight", L"2850"},
        {L"OTHER_PARA", L"g_dTrueScale", L"1.000000"},
        {L"OTHER_PARA", L"g_strIPAddress", L"127.0.0.1"},
        {L"OTHER_PARA", L"g_nIPPort", L"3000"},
        {L"OTHER_PARA", L"g_nLineTypeOf75", L"28"},
        {L"OTHER_PARA", L"g_nLineTypeOf108", L"35"},
        {L"OTHER_PARA", L"g_nLineTypeOf120", L"42"},
        {L"OTHER_PARA", L"g_nLineTypeOf250", L"75"},
        {L"OTHER_PARA", L"g_nLineTypeOf300", L"110"},
    };
    const int sequin[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
    const int bead[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};
    for (int i = 0; i < 11; ++i) {
        v.push_back({L"SYSTEM_PARA", Name(L"g_nSequinReplaceCode[%d]", i), Name(L"%d", sequin[i])});
        v.push_back({L"SYSTEM_PARA", Name(L"g_nBeadReplaceCode[%d]", i), Name(L"%d", bead[i])});
    }
    for (int i = 0; i < 8; ++i) {
        v.push_back({L"OFFSET_PARA", Name(L"g_OffsetPara.m_bOffet[%d]", i), i == 0 ? L"1" : L"0"});
        v.push_back({L"OFFSET_PARA", Name(L"g_OffsetPara.m_nOffet[%d]", i), L"100"});
    }
    return v;
}

}  // namespace

TEST_F(AppSettings, EverySettingIsStoredInItsSectionWithItsDefault)
{
    m_app.m_bStartupComplete = TRUE;
    m_app.SaveGlobalSettings();
    for (const StoredValue& e : ExpectedDefaults())
        EXPECT_EQ(m_app.GetProfileString(e.section, e.name, L"<missing>"), e.text)
            << e.name.ToUtf8() << " in " << CString(e.section).ToUtf8();
}

TEST_F(AppSettings, BeforeStartUpEndsOnlyTextsAreWritten)
{
    g_nAutoSaveTime = 700;
    g_dTrueScale = 1.5;
    g_strIPAddress = L"10.0.0.2";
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
    EXPECT_EQ(g_nLineTypeOf300, 110);
    EXPECT_EQ(g_nLineTypeOf120, 42);
    EXPECT_EQ(g_nScreenAdjustWidth, 4200);
    EXPECT_DOUBLE_EQ(g_dTrueScale, 0.987654);
    EXPECT_EQ(g_PrintPara.m_strMarkPath, CString(L"/tmp/mark.png"));
    EXPECT_EQ(g_OffsetPara.m_nOffet[7], 55);
    EXPECT_EQ(g_OffsetPara.m_nOffet[6], 100);
}

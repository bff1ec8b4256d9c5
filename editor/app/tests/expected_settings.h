// Every stored setting with the text its built-in value is stored as, written out by hand.
#pragma once

#include <vector>

#include "afx.h"

namespace expected {

// Builds, as plain data, a list of section, name and text triples for code that includes this
// header. ExpectedDefaults first fills a vector from a literal table of the single settings, then
// appends the elements of the array settings in two loops, with Name printing each index into the
// element's name. Nothing is shared or cached: each call returns a fresh vector that the caller
// owns and may change. Rows stand in the order they were written or appended, not sorted by
// section, and nothing here rejects a name entered twice.
struct StoredValue {
    // Held as a bare pointer, so it must point to text that outlives the row. The rows below give
    // it string literals, which last for the whole program, so copying or moving a row is
    // harmless.
    const wchar_t* section;
    // Comes before the text in each braced row. Both are CString, so swapping the two still
    // compiles and only shows up as a wrong expected value.
    CString name;
    CString text;  // as stored with the built-in values
};

// Puts one int into a format. The format must hold exactly one int conversion such as %d, because
// Format takes its arguments unchecked and a mismatch is undefined behaviour. It serves both for
// indexed names and for turning a bare number into text: L"%d" with 45 gives "45".
inline CString Name(const wchar_t* format, int i)
{
    CString s;
    s.Format(format, i);
    return s;
}

// Every stored setting with its built-in value, written out from the settings' own table.
inline std::vector<StoredValue> ExpectedDefaults()
{
    // The texts are compared as characters, not as numbers, so their form matters: integers and
    // colours are plain decimal, flags are 1 or 0, and floating-point values carry six decimals,
    // so 1.000000 is not the same as 1. A setting whose text is empty still has its own row.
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
    // These run on without a gap, 45 + i for index i, unlike the bead codes below.
    const int sequin[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
    // No formula gives these: 45 sits at index 2 between 31 and 32, and 33 at index 7 between 48
    // and 49. The position is the index in the setting's name, so reordering them changes which
    // element expects which code.
    const int bead[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};
    // The bound must match the length of both arrays. A larger one would read past their ends; an
    // array given fewer values than its declared size would be padded with zeros and quietly
    // expect "0". Sequin and bead rows alternate, 22 in all.
    for (int i = 0; i < 11; ++i) {
        // For i = 3 this adds g_nSequinReplaceCode[3] with the text "48", and the next line
        // g_nBeadReplaceCode[3] with "32".
        v.push_back({L"SYSTEM_PARA", Name(L"g_nSequinReplaceCode[%d]", i), Name(L"%d", sequin[i])});
        v.push_back({L"SYSTEM_PARA", Name(L"g_nBeadReplaceCode[%d]", i), Name(L"%d", bead[i])});
    }
    // Adds 16 rows, a flag and a distance for each index from 0 to 7. They land at the end of the
    // vector, apart from the other OFFSET_PARA rows in the table above.
    for (int i = 0; i < 8; ++i) {
        // Only element 0 is expected to be on: m_bOffet[0] gets "1" and m_bOffet[1] to m_bOffet[7]
        // get "0". The distance is 100 for all eight, whether the flag is on or off.
        v.push_back({L"OFFSET_PARA", Name(L"g_OffsetPara.m_bOffet[%d]", i), i == 0 ? L"1" : L"0"});
        v.push_back({L"OFFSET_PARA", Name(L"g_OffsetPara.m_nOffet[%d]", i), L"100"});
    }
    return v;
}

}  // namespace expected

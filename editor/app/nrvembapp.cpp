/*
 * Runs the editor application from start to shut-down. A table of setting records ties each stored
 * entry to a global variable, and the same table drives defaults, loading and saving. InitInstance
 * first offers its designs to an editor already running; failing that it opens the logs, loads the
 * settings, picks the language, and only then builds the document template, commands, main frame
 * and first document, because each step uses the ones before it. Designs from the command line,
 * the file dialogs and later starts all go through OpenDocumentFile. ExitInstance takes the
 * objects down again, the frame before the template.
 */
#include "app/nrvembapp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>


#include "afxinstance.h"
#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembdoc.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "dialogs/library/motif_library_dialogs.h"
#include "dialogs/machine/function_dialogs.h"
#include "dialogs/options/config_sheet.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/options/config_color_dlg.h"
#include "dialogs/values/start_end_point_dialog.h"
#include "dialogs/prelude_dlg.h"
#include "dialogs/preview_file_dialog.h"
#include "dialogs/repeat_display_dlg.h"
#include "dialogs/slow_show_dlg.h"
#include "dialogs/sequins/sequin_codes.h"
#include "dialogs/values/transform_dialogs.h"
#include "dialogs/threads/thread_colour_dialogs.h"
#include "dialogs/threads/color_thread_dlg.h"
#include "dialogs/shell_dialogs.h"
#include "dialogs/sheet/property_sheet.h"
#include "dialogs/reduce_color_dlg.h"
#include "dialogs/cross_edit_dlg.h"
#include "dialogs/simulation_dlg.h"
#include "dialogs/text/input_font_dialog.h"
#include "dialogs/design_capture_dlg.h"
#include "dialogs/toothbrush_dlg.h"
#include "dialogs/tsp_art_dlg.h"
#include "records/file_types.h"
#include "records/draw_pens.h"
#include "records/utilities.h"
#include "view/view_magic_cmds.h"

#include <vector>

// A global object, so its constructor normally runs before main and before a QApplication exists.
// Whatever the constructor calls has to work without one.
CNrvEmbApp theApp;

namespace {

// Tells which type lies behind Setting::value. SetSettingDefaults, LoadGlobalSettings and
// SaveGlobalSettings each switch on it without a default branch, so a new kind needs a case in all
// three or its settings are skipped.
enum class Kind { Int, Double, String };

// Ties a stored entry to the variable that holds it while the editor runs. The record keeps a
// pointer, so values can be changed through the const table and the variable must outlive it. The
// name is a CString because the names of array entries are put together at run time.
struct Setting {
    Kind kind;
    const wchar_t* section;
    CString name;
    // Must point to an int, a double or a CString as kind says, since the users of the table cast
    // it without any check. Records made through I, D or S get this right from the parameter type.
    void* value;
    // Just the default that matches kind is used; the other two keep these initial values.
    int defInt = 0;
    double defDouble = 0.0;
    const wchar_t* defText = L"";
};

Setting I(const wchar_t* section, const CString& name, int* v, int def) { return {Kind::Int, section, name, v, def}; }
Setting D(const wchar_t* section, const CString& name, double* v, double def)
{
    // The members are filled in the order of their declaration, so the 0 takes the place of defInt
    // for the default to land in defDouble.
    return {Kind::Double, section, name, v, 0, def};
}
Setting S(const wchar_t* section, const CString& name, CString* v, const wchar_t* def)
{
    return {Kind::String, section, name, v, 0, 0.0, def};
}

// Builds the name of one array entry: Indexed(L"g_nBeadReplaceCode[%d]", 3) gives
// "g_nBeadReplaceCode[3]". The format has to hold exactly one %d, as a single int is passed.
CString Indexed(const wchar_t* format, int i)
{
    CString s;
    s.Format(format, i);
    return s;
}

// Every stored setting, in the order in which it is read and written.
std::vector<Setting> BuildSettings()
{
    // Section and name together are the key of the stored value, odd spellings included. Changing
    // either one leaves a user's saved value unread, and the setting falls back to its default.
    std::vector<Setting> t;
    t.push_back(I(L"LANGUAGE", L"g_nLanguange", &g_nLanguange, 2));
    const wchar_t* cs = L"COLOR_SOLUTION";
    t.push_back(I(cs, L"g_nColorSolution", &g_nColorSolution, 1));
    t.push_back(I(L"APPLOOK_SOLUTION", L"g_nAppLookStyle", &g_nAppLookStyle, 32093));
    t.push_back(I(cs, L"g_clrStitchPt", &g_clrStitchPt, 0));
    t.push_back(I(cs, L"g_clrCodeStitchPt", &g_clrCodeStitchPt, 0));
    t.push_back(I(cs, L"g_clrStitchPtSel", &g_clrStitchPtSel, 0));
    t.push_back(I(cs, L"g_clrShapeArrowFill", &g_clrShapeArrowFill, 0));
    t.push_back(I(cs, L"g_clrShapeArrowFillSel", &g_clrShapeArrowFillSel, 0));
    t.push_back(I(cs, L"g_clrShapeFill", &g_clrShapeFill, 0));
    t.push_back(I(cs, L"g_clrShapeFillSel", &g_clrShapeFillSel, 0));
    t.push_back(I(cs, L"g_clrShapeRect", &g_clrShapeRect, 0));
    t.push_back(I(cs, L"g_clrShapeOutline", &g_clrShapeOutline, 0));
    t.push_back(I(cs, L"g_clrShapeOutlineSel", &g_clrShapeOutlineSel, 0));
    t.push_back(I(cs, L"g_clrInputFill", &g_clrInputFill, 0));
    t.push_back(I(cs, L"g_clrInputRect", &g_clrInputRect, 0));
    t.push_back(I(cs, L"g_clrInputOutline", &g_clrInputOutline, 0));
    t.push_back(I(cs, L"g_clrSelectRect", &g_clrSelectRect, 0));
    t.push_back(I(cs, L"g_clrHotPointRect", &g_clrHotPointRect, 0));
    t.push_back(I(cs, L"g_clrHotPointFill", &g_clrHotPointFill, 0));
    t.push_back(I(cs, L"g_clrOutline", &g_clrOutline, 0x0000FF));
    t.push_back(I(cs, L"g_clrSelected", &g_clrSelected, 0xFFFFFF));
    t.push_back(I(cs, L"g_clrWorkViewBkColor", &g_clrWorkViewBkColor, 0xC0C0C0));
    t.push_back(I(cs, L"g_clrGridColor", &g_clrGridColor, 0x808080));
    t.push_back(I(cs, L"g_clrGuideLineColor", &g_clrGuideLineColor, 0x0000FF));
    t.push_back(I(cs, L"g_clrRunStitch", &g_clrRunStitch, 0x3F3F3F));
    t.push_back(I(cs, L"g_clrCrossCursor", &g_clrCrossCursor, 0x3F3F3F));
    t.push_back(I(cs, L"g_clrSnapToGrid", &g_clrSnapToGrid, 0));
    t.push_back(I(cs, L"g_clrStitchlistBk", &g_clrStitchlistBk, 0xC0C0C0));

    const wchar_t* sp = L"SYSTEM_PARA";
    t.push_back(I(sp, L"g_bShapeShowCtrlPoint", &g_bShapeShowCtrlPoint, 1));
    t.push_back(I(sp, L"g_bShapeShowDirection", &g_bShapeShowDirection, 1));
    t.push_back(I(sp, L"g_bShapeShowEEixt", &g_bShapeShowEEixt, 1));
    t.push_back(I(sp, L"g_bShapeOperateMode", &g_bShapeOperateMode, 0));
    t.push_back(I(sp, L"g_nShapeRoundCorner", &g_nShapeRoundCorner, 300));
    t.push_back(I(sp, L"g_bSelRuttonType", &g_bSelRuttonType, 0));
    t.push_back(I(sp, L"g_bShowCrossCursor", &g_bShowCrossCursor, 1));
    t.push_back(I(sp, L"g_bShowCustomCursor", &g_bShowCustomCursor, 0));
    t.push_back(I(sp, L"g_nCustomCursorType", &g_nCustomCursorType, 0));
    t.push_back(I(sp, L"g_nCustomCursorRadius", &g_nCustomCursorRadius, 500));
    t.push_back(I(sp, L"g_nPastePlaceType", &g_nPastePlaceType, 0));
    t.push_back(I(sp, L"g_nCaptureSensitivity", &g_nCaptureSensitivity, 6));
    t.push_back(I(sp, L"g_nZoomFactor", &g_nZoomFactor, 100));
    t.push_back(I(sp, L"g_bSndDispBuff", &g_bSndDispBuff, 1));
    t.push_back(I(sp, L"g_nCopyHoriDistance", &g_nCopyHoriDistance, 100));
    t.push_back(I(sp, L"g_nCopyVertDistance", &g_nCopyVertDistance, 100));
    t.push_back(I(sp, L"g_bScrollScreenMode", &g_bScrollScreenMode, 0));
    t.push_back(I(sp, L"g_nMouseWheelMode", &g_nMouseWheelMode, 1));
    t.push_back(I(sp, L"g_nMouseWheelOfAltMode", &g_nMouseWheelOfAltMode, 0));
    t.push_back(I(sp, L"g_nMouseWheelOfCtrlMode", &g_nMouseWheelOfCtrlMode, 2));
    t.push_back(I(sp, L"g_nMouseWheelOfShiftMode", &g_nMouseWheelOfShiftMode, 3));
    t.push_back(I(sp, L"g_bZoomOfCurPoint", &g_bZoomOfCurPoint, 1));
    t.push_back(I(sp, L"g_bAutoSave", &g_bAutoSave, 1));
    t.push_back(I(sp, L"g_nAutoSaveTime", &g_nAutoSaveTime, 500));
    t.push_back(I(sp, L"g_bClosestJoin", &g_bClosestJoin, 0));
    t.push_back(I(sp, L"g_bRunShowCtrlPoint", &g_bRunShowCtrlPoint, 0));
    t.push_back(I(sp, L"g_bEscExitFullScreen", &g_bEscExitFullScreen, 1));
    t.push_back(I(sp, L"g_bInputBOfDirection", &g_bInputBOfDirection, 0));
    t.push_back(I(sp, L"g_bLimitInputABC", &g_bLimitInputABC, 0));
    t.push_back(I(sp, L"g_nLimitInputABC", &g_nLimitInputABC, 500));
    t.push_back(I(sp, L"g_bSnapToGridCoord", &g_bSnapToGridCoord, 0));
    t.push_back(I(sp, L"g_nSnapToGridType", &g_nSnapToGridType, 0));
    t.push_back(I(sp, L"g_nPickupShapePoint", &g_nPickupShapePoint, 6));
    t.push_back(I(sp, L"g_nPickupShapeExit", &g_nPickupShapeExit, 21));
    t.push_back(I(sp, L"g_bLimitInputRun", &g_bLimitInputRun, 0));
    t.push_back(I(sp, L"g_bPropertyChangeEffective", &g_bPropertyChangeEffective, 0));
    t.push_back(I(sp, L"g_bShowCenterGuideLine", &g_bShowCenterGuideLine, 0));
    t.push_back(I(sp, L"g_nBrightness", &g_nBrightness, 0));
    t.push_back(I(sp, L"g_nContrast", &g_nContrast, 0));
    t.push_back(I(sp, L"g_nLightAngle", &g_nLightAngle, 45));
    t.push_back(I(sp, L"g_nThreadWidth", &g_nThreadWidth, 100));
    t.push_back(I(sp, L"g_bUseInchSize", &g_bUseInchSize, 0));
    // Defaults are matched by position: entry 3 of the sequin codes gets 48, entry 3 of the bead
    // codes gets 32. The bead codes do not run in sequence, so they cannot be worked out from the
    // index. Both lists and both loops must keep the same length of 11.
    const int sequinCodes[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
    const int beadCodes[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};
    for (int i = 0; i < 11; ++i)
        t.push_back(I(sp, Indexed(L"g_nSequinReplaceCode[%d]", i), &g_nSequinReplaceCode[i], sequinCodes[i]));
    for (int i = 0; i < 11; ++i)
        t.push_back(I(sp, Indexed(L"g_nBeadReplaceCode[%d]", i), &g_nBeadReplaceCode[i], beadCodes[i]));

    const wchar_t* mc = L"MIRROR_COPY";
    t.push_back(I(mc, L"g_nLinearSum", &g_nLinearSum, 4));
    t.push_back(I(mc, L"g_nLinearSpace", &g_nLinearSpace, 150));
    t.push_back(I(mc, L"g_nLinearAngle", &g_nLinearAngle, 0));
    t.push_back(I(mc, L"g_nWreathSum", &g_nWreathSum, 4));
    t.push_back(I(mc, L"g_nWreathSpace", &g_nWreathSpace, 150));
    t.push_back(I(mc, L"g_nWreathAngle", &g_nWreathAngle, 0));
    t.push_back(I(mc, L"g_nArrayRowSum", &g_nArrayRowSum, 3));
    t.push_back(I(mc, L"g_nArrayColSum", &g_nArrayColSum, 2));
    t.push_back(I(mc, L"g_nArrayHSpace", &g_nArrayHSpace, 100));
    t.push_back(I(mc, L"g_nArrayVSpace", &g_nArrayVSpace, 100));
    t.push_back(I(mc, L"g_bShapeSaveOrg", &g_bShapeSaveOrg, 0));
    t.push_back(I(mc, L"g_nShapeOverLapValue", &g_nShapeOverLapValue, 1));

    const wchar_t* tp = L"TOOLPANE";
    t.push_back(I(tp, L"g_bShowStitchlist", &g_bShowStitchlist, 0));
    t.push_back(I(tp, L"g_bShowPrimitivelist", &g_bShowPrimitivelist, 0));
    t.push_back(I(tp, L"g_bShowPropertieslist", &g_bShowPropertieslist, 1));

    const wchar_t* op = L"OFFSET_PARA";
    // A reference, not a copy: the addresses taken below must lie inside the global itself, since
    // the table lives on after this function returns. The same goes for the print parameters
    // further down.
    COffsetPara& o = g_OffsetPara;
    t.push_back(I(op, L"g_OffsetPara.m_bClose", &o.m_bClose, 0));
    t.push_back(I(op, L"g_OffsetPara.m_nSum", &o.m_nSum, 1));
    t.push_back(I(op, L"g_OffsetPara.m_nSize", &o.m_nSize, 200));
    t.push_back(I(op, L"g_OffsetPara.m_nOffsetType", &o.m_nOffsetType, 0));
    t.push_back(I(op, L"g_OffsetPara.m_nType", &o.m_nType, 0));
    t.push_back(I(op, L"g_OffsetPara.m_bSprial", &o.m_bSprial, 0));
    t.push_back(I(op, L"g_OffsetPara.m_bRepalceOrg", &o.m_bRepalceOrg, 0));
    t.push_back(I(op, L"g_OffsetPara.m_nStitchDir", &o.m_nStitchDir, 0));
    t.push_back(I(op, L"g_OffsetPara.m_nOpenTailType", &o.m_nOpenTailType, 0));
    t.push_back(I(op, L"g_OffsetPara.m_nOPenLink", &o.m_nOPenLink, 0));
    t.push_back(I(op, L"g_OffsetPara.m_nCorner", &o.m_nCorner, 0));
    t.push_back(I(op, L"g_OffsetPara.m_nAngle", &o.m_nAngle, 0));
    // Each pass stores a flag and its number side by side. With the defaults only entry 0 is
    // switched on (1, then 0 for entries 1 to 7), while all eight numbers start at 100.
    for (int i = 0; i < 8; ++i) {
        t.push_back(I(op, Indexed(L"g_OffsetPara.m_bOffet[%d]", i), &o.m_bOffet[i], i == 0 ? 1 : 0));
        t.push_back(I(op, Indexed(L"g_OffsetPara.m_nOffet[%d]", i), &o.m_nOffet[i], 100));
    }

    const wchar_t* pp = L"PRINT_PARA";
    CPrintPara& p = g_PrintPara;
    t.push_back(I(pp, L"g_PrintPara.m_bPrintOutline", &p.m_bPrintOutline, 1));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintStitchLine", &p.m_bPrintStitchLine, 1));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintStitchPoint", &p.m_bPrintStitchPoint, 0));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintLinkLine", &p.m_bPrintLinkLine, 0));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintFunCode", &p.m_bPrintFunCode, 0));
    t.push_back(I(pp, L"g_PrintPara.m_bPrint3DView", &p.m_bPrint3DView, 0));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintImage", &p.m_bPrintImage, 0));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintVector", &p.m_bPrintVector, 0));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintBack", &p.m_bPrintBack, 0));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintColorBlock", &p.m_bPrintColorBlock, 1));
    t.push_back(I(pp, L"g_PrintPara.m_bPrintHorizontal", &p.m_bPrintHorizontal, 0));
    t.push_back(I(pp, L"g_PrintPara.m_nZoomType", &p.m_nZoomType, 1));
    t.push_back(D(pp, L"g_PrintPara.m_dMagnify", &p.m_dMagnify, 1.0));
    t.push_back(S(pp, L"g_PrintPara.m_strDesginName", &p.m_strDesginName, L""));
    t.push_back(S(pp, L"g_PrintPara.m_strCompanyName", &p.m_strCompanyName, L""));
    t.push_back(S(pp, L"g_PrintPara.m_strMarkPath", &p.m_strMarkPath, L""));

    const wchar_t* ot = L"OTHER_PARA";
    t.push_back(I(ot, L"g_nFillComplexOffset", &g_nFillComplexOffset, -100));
    t.push_back(I(ot, L"g_bInputEnExit", &g_bInputEnExit, 0));
    t.push_back(S(ot, L"g_strOpenFileNvdPath", &g_strOpenFileNvdPath, L""));
    t.push_back(S(ot, L"g_strOpenFileNvdImagePath", &g_strOpenFileNvdImagePath, L""));
    t.push_back(S(ot, L"g_strSaveFileNvdPath", &g_strSaveFileNvdPath, L""));
    t.push_back(S(ot, L"g_strSaveFileImagePath", &g_strSaveFileImagePath, L""));
    t.push_back(I(ot, L"g_nScreenAdjustWidth", &g_nScreenAdjustWidth, 4200));
    t.push_back(I(ot, L"g_nScreenAdjustHeight", &g_nScreenAdjustHeight, 2850));
    t.push_back(D(ot, L"g_dTrueScale", &g_dTrueScale, 1.0));
    t.push_back(S(ot, L"g_strIPAddress", &g_strIPAddress, L"127.0.0.1"));
    t.push_back(I(ot, L"g_nIPPort", &g_nIPPort, 3000));
    t.push_back(I(ot, L"g_nLineTypeOf75", &g_nLineTypeOf75, 28));
    t.push_back(I(ot, L"g_nLineTypeOf108", &g_nLineTypeOf108, 35));
    t.push_back(I(ot, L"g_nLineTypeOf120", &g_nLineTypeOf120, 42));
    t.push_back(I(ot, L"g_nLineTypeOf250", &g_nLineTypeOf250, 75));
    t.push_back(I(ot, L"g_nLineTypeOf300", &g_nLineTypeOf300, 110));
    return t;
}

// The table is built on the first call and shared from then on. Building it takes only the
// addresses of the variables, so it does not matter what they hold at that moment.
const std::vector<Setting>& Settings()
{
    static const std::vector<Setting> table = BuildSettings();
    return table;
}

}  // namespace

// Has to run before LoadGlobalSettings, which hands the present value of each variable to the read
// as its fallback. Run afterwards, it would overwrite what the user had stored.
void CNrvEmbApp::SetSettingDefaults()
{
    for (const Setting& s : Settings()) {
        switch (s.kind) {
        case Kind::Int: *static_cast<int*>(s.value) = s.defInt; break;
        case Kind::Double: *static_cast<double*>(s.value) = s.defDouble; break;
        case Kind::String: *static_cast<CString*>(s.value) = s.defText; break;
        }
    }
    // The values from here on are not in the table, so they are neither loaded nor saved with it:
    // each start begins with these numbers again, whatever was chosen in the last session.
    g_nMoveDistX = 1000;
    g_nMoveDistY = 1000;
    g_nWrapStitchType = 0;
    g_nWrapOffset = 0;
    g_bWrapSmoothCorner = 0;
    g_bWrapKeepHole = 1;
    g_nKnockDownSpace = 100;
    g_nKnockDownLength = 400;
    g_bKnockDownGrid = 0;
    g_nKnockDownOffset = 100;
    g_bKnockDownSmoothCorner = 0;
    g_bKnockDownKeepHole = 1;
    // Assigning a freshly made object resets the whole group at once; its defaults are those the
    // type gives itself.
    g_DesignOutlinePara = DESIGN_OUTLINE_PARA();
    g_nSmallStitchLength = 500;
    g_bCommonKeepRatio = 1;
    // The motif that the use-motif tool places until another is chosen.
    g_strCurMotifGroup = L"default";
    g_strCurMotifName = L"motif001";
}

// Reads each table entry with the variable's current value as the fallback, so an entry that was
// never stored leaves the variable alone. With nothing stored for g_nZoomFactor, for example, it
// stays at the 100 set by SetSettingDefaults.
void CNrvEmbApp::LoadGlobalSettings()
{
    for (const Setting& s : Settings()) {
        switch (s.kind) {
        case Kind::Int: {
            int* v = static_cast<int*>(s.value);
            *v = ReadSettingInt(s.section, s.name, *v);
            break;
        }
        case Kind::Double: {
            double* v = static_cast<double*>(s.value);
            *v = ReadSettingDouble(s.section, s.name, *v, 6);
            break;
        }
        case Kind::String: {
            CString* v = static_cast<CString*>(s.value);
            *v = GetProfileString(s.section, s.name, *v);
            break;
        }
        }
    }
    g_SetColorSolutionDefaults(0);
    // Comes last, once the colour variables have been settled; pens made earlier would still have
    // the former colours.
    g_RebuildColorPens();
}

void CNrvEmbApp::SaveGlobalSettings()
{
    // Numbers wait for the end of start-up; texts are written whenever settings are saved.
    for (const Setting& s : Settings()) {
        switch (s.kind) {
        case Kind::Int: WriteSettingInt(s.section, s.name, *static_cast<int*>(s.value)); break;
        case Kind::Double: WriteSettingDouble(s.section, s.name, *static_cast<double*>(s.value)); break;
        case Kind::String: WriteProfileString(s.section, s.name, *static_cast<CString*>(s.value)); break;
        }
    }
}

// ---- Start-up and shut-down ------------------------------------------------------------------

namespace {

// Q and C convert between the program's CString and Qt's QString by way of UTF-8, so file names
// with characters outside ASCII come through in both directions.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// Sent to the running editor when a later start names no design. OnInstanceRequests has no branch
// for it: the word simply matches nothing, and the window is brought forward as after every batch
// of requests.
const wchar_t kActivate[] = L"activate";

}  // namespace

// The constructor calls this, so the dialogs are registered before InitInstance runs. A new group
// of dialogs with its own register function has to be added to this list.
void g_RegisterEditorDialogs()
{
    g_RegisterShellDialogs();
    g_RegisterLibraryDialogs();
    g_RegisterSequinDialogs();
    g_RegisterValueDialogs();
    g_RegisterThreadDialogs();
    g_RegisterMachineDialogs();
    g_RegisterOptionDialogs();
    g_RegisterConfigSheet();
    g_RegisterStartEndPointDialog();
    g_RegisterPreviewFileDialogs();
    g_RegisterThreadTableDialog();
    g_RegisterConfigColorDialog();
    g_RegisterRepeatDisplayDialog();
    g_RegisterSlowShowDialog();
    g_RegisterSimulationDialog();
    g_RegisterPropertySheet();
    g_RegisterTextDialogs();
    g_RegisterReduceColorDialogs();
    g_RegisterDesignCaptureDialog();
    g_RegisterToothBrushDialog();
    g_RegisterTspArtDialog();
    g_RegisterCrossEditDialog();
}

CNrvEmbApp::CNrvEmbApp()
{
    g_InstallAppFrameServices();
    g_RegisterEditorDialogs();
    g_InstallDesignMagicOps();
}

// Writes a last mark after the line that ExitInstance leaves in the error log. The path is still
// empty if the start ended before the logs were made, as when the designs went to a running
// editor.
CNrvEmbApp::~CNrvEmbApp()
{
    if (!m_strErrorLogPath.IsEmpty()) AppendLine(m_strErrorLogPath, L"APP");
}

// Puts the line break in front of the text, not behind it: "a" and then "b" written to an empty
// log give a blank first line, then a, then b with no break after it. Each call opens and closes
// the file, so what was written is in the file even if the editor ends abruptly later.
void CNrvEmbApp::AppendLine(const CString& path, const CString& text)
{
    // Opened without creating it: a log that could not be made stays silent.
    QFile f(Q(path));
    // The exists test is needed because opening for append would create a missing file. It also
    // covers an empty path, so the logging methods may be called before InitInstance has set the
    // paths.
    if (!f.exists() || !f.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text)) return;
    f.write("\n");
    f.write(text.ToUtf8().c_str());
}

void CNrvEmbApp::WriteLog(const CString& text) { AppendLine(m_strLogPath, text); }
void CNrvEmbApp::WriteErrorLog(const CString& text) { AppendLine(m_strErrorLogPath, text); }

// Starts the log afresh, dropping the text of the previous session.
void CNrvEmbApp::CreateLog(const CString& path, const CString& firstLine)
{
    QFile::remove(Q(path));
    QFile f(Q(path));
    // Opening and closing leaves an empty file behind, which AppendLine needs to find. If this
    // fails, the first line and those after it are dropped without a message.
    if (f.open(QIODevice::WriteOnly)) f.close();
    AppendLine(path, firstLine);
}

CString CNrvEmbApp::GetModuleFilePath() const
{
    // Qt can tell the path only while an application object exists; without one the result is an
    // empty path.
    const QString p = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return C(p);
}

CString CNrvEmbApp::GetProgramFolder() const { return AfxGetProgramFolder(); }

// Returns -1 when the file is missing or cannot be read, which keeps that case apart from an empty
// file with size 0.
long long CNrvEmbApp::QueryFileSize(const CString& path) const
{
    QFile f(Q(path));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.size();
}

// Returns 1 if the folder exists at the end, otherwise 0. With create at 0 it only looks and
// changes nothing on disk. With create set, missing parent folders are made too; an ordinary file
// already using the name makes it fail.
int CNrvEmbApp::EnsureFolder(const CString& path, int create) const
{
    const QString p = Q(path);
    if (QFileInfo(p).isDir()) return 1;
    if (!create) return 0;
    return QDir().mkpath(p) ? 1 : 0;
}

// Brings a window to the front, the main frame if null is passed, and returns 0 when there is
// neither. A minimized or hidden window is shown first, because raising alone would not make it
// visible.
int CNrvEmbApp::ActivateMainWindow(QWidget* window)
{
    QWidget* w = window ? window : m_pMainFrame;
    if (!w) return 0;
    if (w->isMinimized()) w->showNormal();
    else if (w->isHidden()) w->show();
    w->raise();
    w->activateWindow();
    return 1;
}

// An empty path asks for a new design, which is why the title is taken from the path only when
// there is one. The result is null before InitInstance has made the template, and also when the
// template returns no document.
CNrvEmbDoc* CNrvEmbApp::OpenDocumentFile(const CString& path)
{
    if (!m_pDocTemplate) return nullptr;
    CNrvEmbDoc* doc = m_pDocTemplate->OpenDocumentFile(path);
    if (doc && !path.IsEmpty()) doc->SetTitleFromPath(path);
    return doc;
}

// Turns g_nLanguange into texts, layout direction and font, so the settings must be loaded first.
// It must also come before RegisterCommands, which builds its menu texts once. For example, 9
// gives right to left, 3 selects the built-in texts and stays 3, and a value in range that has no
// texts reads English but keeps its number.
void CNrvEmbApp::ApplyLanguage()
{
    // 3 keeps the built-in texts and the value; an unknown value means the built-in texts.
    // Each start sets the direction either way: one left over from an earlier start would mirror
    // every window made after it.
    m_bRightToLeft = g_nLanguange == 9 ? 1 : 0;
    // An unknown value such as 20 or -1 is replaced in the variable itself, so the next save
    // stores 0 in its place.
    if (g_nLanguange < 0 || g_nLanguange > 14) g_nLanguange = 0;
    // A language without texts here reads English, the default, rather than the built-in
    // Chinese, which the user did not choose; the setting is kept.
    if (g_nLanguange == 0 || g_nLanguange == 3) g_SelectStringTable(NRV_LANG_BUILTIN);
    else if (!g_SelectStringTable(g_nLanguange)) g_SelectStringTable(NRV_LANG_ENGLISH);
    g_bLayoutRTL = m_bRightToLeft;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setLayoutDirection(m_bRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Comes after the string table has been selected, because the choice of font depends on which
    // table is in use.
    ChooseInterfaceFont();
}

// Keeps the system font wherever it will do. Otherwise it takes the first installed family from a
// list that can show Simplified Chinese. Without a QApplication there is no font to set.
void CNrvEmbApp::ChooseInterfaceFont()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Remembered on the first call, before this method has set a font. Later calls can then return
    // to the true system font after an earlier language needed another one.
    static const QFont system = QApplication::font();
    // The built-in texts are Simplified Chinese: a font without their glyphs shows boxes in
    // every menu, so the interface takes an installed font that has them.
    const bool chinese = g_GetStringTableLanguage() == NRV_LANG_BUILTIN;
    const QString family = QFontInfo(system).family();
    if (!chinese || QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese)) {
        // Set even though it is the system font, since an earlier call may have put a Chinese
        // family in its place.
        QApplication::setFont(system);
        return;
    }
    QStringList candidates = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                              QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN")};
    // The named families are tried first; after them comes every installed family that Qt lists
    // for this script. The loop can therefore end without a match only if no such family is
    // installed.
    candidates += QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& c : candidates)
        if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(c)) {
            QFont font = system;
            // Replaces just the family list; size and weight stay those of the system font.
            font.setFamilies({c});
            QApplication::setFont(font);
            return;
        }
    WriteErrorLog(L"No installed font has the glyphs of the interface texts");
}

// Registers the commands that the application answers itself. The texts are fetched here once, in
// the language chosen by ApplyLanguage, and the part after the tab is the shortcut shown beside
// the menu text.
void CNrvEmbApp::RegisterCommands()
{
    m_pCommands = new CCommandRegistry();
    m_pCommands->AddCommand(57664, g_LoadCommandText(57664));
    m_pCommands->AddCommand(57600, g_LoadCommandText(57600) + L"\tCtrl+N");
    m_pCommands->AddCommand(57601, g_LoadCommandText(57601) + L"\tCtrl+O");
    m_pCommands->AddCommand(32842, g_LoadCommandText(32842));
    m_pCommands->AddCommand(57606, g_LoadCommandText(57606));
    // Print setup (57606) is handled by the design view, which prints.
    m_pCommands->SetHandler(CCommandRegistry::App, 57664, [this] {
        // The frame is looked up when the command runs, not when it is registered: InitInstance
        // registers the commands before it makes the frame.
        CAboutDlg dlg(m_pMainFrame);
        g_DialogSeam().DoModal(&dlg);
    });
    m_pCommands->SetHandler(CCommandRegistry::App, 57600, [this] { OnFileNew(); });
    m_pCommands->SetHandler(CCommandRegistry::App, 57601, [this] { OnFileOpen(); });
    m_pCommands->SetHandler(CCommandRegistry::App, 32842, [this] { OnFileOpenBackup(); });
}

// Carries out what later starts have sent to this editor, in the order received. For example,
// "settext:abc" hands "abc" to the frame and "/home/u/a.nvd" opens that design.
void CNrvEmbApp::OnInstanceRequests(const QStringList& requests)
{
    // A line is an absolute path, "activate", or the design browser's "settext:" and a text.
    const QString setText = QStringLiteral("settext:");
    for (const QString& r : requests) {
        if (r.startsWith(setText)) {
            if (m_pMainFrame) m_pMainFrame->OnSetText(C(r.mid(setText.size())));
        } else if (r.startsWith(QLatin1Char('/'))) {
            OpenDocumentFile(C(r));
        }
    }
    // Done once after the whole batch, whatever it held, so the user sees the editor come forward
    // even if nothing was opened.
    ActivateMainWindow();
}

// Returns FALSE in two cases: the designs were handed to a running editor, or not even an empty
// document could be opened.
BOOL CNrvEmbApp::InitInstance(const QStringList& args)
{
    // Resets what an earlier run may have left, so the same object can be started again after
    // ExitInstance.
    m_nExitCode = 0;
    m_bStartupComplete = FALSE;
    m_bSemaphoreReleased = FALSE;
    m_bSaveWorkspace = TRUE;
    // The real frame and its documents answer the views and panes from here on, whoever held the
    // seam before this start.
    g_InstallAppFrameServices();

    // One editor: a later start hands its designs to the running one and ends, before it
    // touches the logs the running one writes.
    m_pInstance = new CSingleInstance(QString::fromWCharArray(NRV_EDITOR_INSTANCE_NAME));
    // Paths are made absolute because the running editor may have a different current folder:
    // "a.nvd" given in /home/u is sent as "/home/u/a.nvd". Arguments that start with '-' are not
    // designs and are left out.
    QStringList requests;
    for (const QString& a : args)
        if (!a.startsWith(QLatin1Char('-'))) requests << QFileInfo(a).absoluteFilePath();
    if (requests.isEmpty()) requests << QString::fromWCharArray(kActivate);
    if (m_pInstance->SendToRunning(requests)) {
        delete m_pInstance;
        m_pInstance = nullptr;
        return FALSE;
    }
    // The logs are the user's: the program folder may be read-only and shared.
    const CString folder = AfxGetUserFolder(AFX_USER_STATE);
    if (!folder.IsEmpty()) {
        m_strLogPath = folder + L"log.txt";
        CreateLog(m_strLogPath, L"Log Created successfully");
        m_strErrorLogPath = folder + L"Errorlog.txt";
        CreateLog(m_strErrorLogPath, L"ErrorLog Created successfully");
    }
    if (m_pInstance->Listen()) {
        // Hold here and Release at the end of this method enclose the rest of the start-up.
        // OnInstanceRequests opens documents, which needs the template made further down.
        m_pInstance->Hold();
        QObject::connect(m_pInstance, &CSingleInstance::requestsReceived,
                         [this](const QStringList& r) { OnInstanceRequests(r); });
        m_bSemaphoreReleased = TRUE;
        WriteLog(L"AfxRegisterClass successfully");
        WriteLog(L"ReleaseSemaphore successfully");
    } else {
        WriteErrorLog(L"Single instance guard unavailable");
    }

    // The order matters: the profile name comes before the first read, the defaults before the
    // loaded values that may replace them, and the language after its setting has been loaded.
    AfxSetSettingsProfileName(L"NorvaneDraw");
    SetSettingDefaults();
    LoadGlobalSettings();
    WriteLog(L"LoadGloblePara successfully");
    ApplyLanguage();

    // Must exist before any design is opened, since OpenDocumentFile returns null without it.
    m_pDocTemplate = new CNrvDocTemplate();
    WriteLog(L"AddDocTemplate successfully");

    RegisterCommands();
    g_InstallAppKeyStateSource(true);
    m_pMainFrame = new CMainFrame();
    m_pDocTemplate->SetMainFrame(m_pMainFrame);
    g_DialogSeam().SetParentWidget(m_pMainFrame);
    g_DialogSeam().SetFileDialogFactory(
        [this](const NRV_FILE_DIALOG& request, QWidget* parent, CString& path, int& filterIndex) {
            // The recognition options edited in the dialog stay with the frame however it ends.
            CMainFrame* frame = GetMainFrame();
            // These values are used when there is no frame to take the options from; whatever the
            // dialog changes in them is then dropped.
            int recognize[3] = {0, 0, 3};
            if (frame) {
                recognize[0] = frame->m_nRecognizeA;
                recognize[1] = frame->m_nRecognizeB;
                recognize[2] = frame->m_nRecognizeC;
            }
            const BOOL ok = g_RunPreviewFileDialog(request, parent, path, filterIndex, recognize);
            if (frame) {
                frame->m_nRecognizeA = recognize[0];
                frame->m_nRecognizeB = recognize[1];
                frame->m_nRecognizeC = recognize[2];
            }
            return ok;
        });

    // Made without a parent, so the frame does not delete it. Either the timer below or
    // ExitInstance does.
    auto* splash = new CPreludeDlg();
    m_pSplashDlg = splash;
    splash->show();
    WriteLog(L"ShowPreludeBitmap successfully");

    if (g_bAutoSave) m_pMainFrame->StartBackupTimer();

    // Collected anew from the arguments, because the request list may hold "activate", which is
    // not a path.
    QStringList paths;
    for (const QString& a : args)
        if (!a.startsWith(QLatin1Char('-'))) paths << a;
    bool opened = false;
    // The call stands to the left of || so that each path is tried even after one has opened. If
    // the first of two designs opens and the second fails, the result is still true and no empty
    // document is added.
    for (const QString& p : paths) opened = OpenDocumentFile(C(QFileInfo(p).absoluteFilePath())) || opened;
    // A design that could not be opened has said so; the editor goes on with an empty one.
    if (!opened && !OpenDocumentFile(CString())) return FALSE;
    WriteLog(L"CCommandLineInfo Create successfully");
    // The editor starts over the whole screen, where the status bar has room for a tool's prompt.
    m_pMainFrame->showMaximized();
    WriteLog(L"MainFrame Create successfully");

    m_bStartupComplete = TRUE;
    m_pMainFrame->BuildAcceleratorTable();
    // The splash closes by itself; the interface stays live meanwhile.
    QTimer::singleShot(2500, splash, [this, splash] {
        // The splash is also the timer's context object. If ExitInstance deletes it within the 2.5
        // seconds, Qt drops the timer and this code does not run on a deleted window.
        splash->close();
        splash->deleteLater();
        // Clears the member only if it still refers to this splash, so that ExitInstance does not
        // delete the same window a second time.
        if (m_pSplashDlg == splash) m_pSplashDlg = nullptr;
    });
    if (m_pInstance) m_pInstance->Release();
    return TRUE;
}

// Takes down what InitInstance built. Each pointer is set to null after its delete, and deleting
// null does nothing, so this also works after a start that ended early.
int CNrvEmbApp::ExitInstance()
{
    // The frame first (as closing it would): its design windows hand their documents back.
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    WriteErrorLog(L"ExitInstance");
    delete m_pInstance;
    m_pInstance = nullptr;
    m_bSemaphoreReleased = FALSE;
    if (m_pSplashDlg) {
        delete m_pSplashDlg;
        m_pSplashDlg = nullptr;
    }
    delete m_pCommands;
    m_pCommands = nullptr;
    // Deleted after the frame, whose design windows hand their documents back while they close;
    // the template has to be there until then.
    delete m_pDocTemplate;
    m_pDocTemplate = nullptr;
    // The dialogs used the deleted frame as their parent, so the pointer to it must not stay
    // behind.
    g_DialogSeam().SetParentWidget(nullptr);
    g_InstallAppKeyStateSource(false);
    // Comes last so that settings written while the objects above were being taken down are
    // flushed as well.
    AfxGetSettingsStore().Flush();
    return m_nExitCode;
}

// Blanks the stored window layout at once and clears the flag for the rest of this run; the next
// InitInstance sets the flag again.
void CNrvEmbApp::ResetWorkspaceSaveFlag()
{
    m_bSaveWorkspace = FALSE;
    WriteProfileString(L"Settings", L"MainFrameGeometry", L"");
    WriteProfileString(L"Settings", L"MainFrameState", L"");
}

void CNrvEmbApp::OnFileNew()
{
    OpenDocumentFile(CString());
}

namespace {

// Expects the extension without a dot and in capitals, as the comparison is exact: "DST" is found,
// "dst" is not. OnFileOpen passes it through g_GetUpperExtension first.
bool IsOpenableExtension(const CString& ext)
{
    static const wchar_t* const kExts[] = {L"NVD", L"DST", L"TBF", L"DSB", L"DSZ", L"DXF", L"WMF",
                                           L"EMF", L"PES", L"EXP", L"PCS", L"PLT", L"SVG", L"SEW",
                                           L"JEF", L"XXX", L"HUS", L"PEC", L"VIP", L"TAP", L"10O"};
    for (const wchar_t* e : kExts)
        if (ext == e) return true;
    return false;
}

// Works on the text of the path alone, so the file need not exist any more: "/home/u/a.nvd" gives
// "/home/u".
CString FolderOf(const CString& path)
{
    const QFileInfo info(Q(path));
    return C(info.absolutePath());
}

}  // namespace

// Lets the user pick a design of any supported type and opens it. The dialog starts in the folder
// of the last picked file, or in the documents folder if there is none yet.
void CNrvEmbApp::OnFileOpen()
{
    CString filter = g_GetFileTypeFilter(0, 0);
    // The order of these types is the order of the filter entries. The remembered filter index
    // counts on it, so moving an entry changes which type that index selects.
    static const int kTypes[] = {2000, 2001, 2002, 2003, 2004, 2009, 2005, 2006, 2007, 2008,
                                 2010, 2011, 2012, 2013, 2014, 204, 200, 206, 201, 202};
    for (int t : kTypes) filter += CString(L"|") + g_GetFileTypeFilter(t, 0);
    // Entries are a text and a pattern separated by bars, and a double bar ends the list.
    filter += L"|(*.*) All Files|*.*||";

    NRV_FILE_DIALOG request;
    request.bOpen = TRUE;
    request.strDefExt = L"NVD";
    request.strFilter = filter;
    request.nFilterIndex = m_nOpenFilterIndex;
    request.nPreviewMode = NRV_PREVIEW_DESIGN;
    request.strFolder = g_strOpenFileNvdPath.IsEmpty() ? g_GetMyDocumentsPath() : FolderOf(g_strOpenFileNvdPath);
    CString path;
    // The dialog works on a copy, so cancelling it or picking an unsupported file leaves the
    // remembered filter as it was.
    int index = m_nOpenFilterIndex;
    if (!g_DialogSeam().FileDialog(request, path, index)) return;
    // Kept before the extension is checked, so the next dialog opens in this folder even if the
    // file is refused. The path is also one of the stored settings, so saving them carries the
    // folder over to the next session.
    g_strOpenFileNvdPath = path;
    if (!IsOpenableExtension(g_GetUpperExtension(path))) {
        AfxMessageBox(g_LoadResString(50834));
        return;
    }
    OpenDocumentFile(path);
    m_nOpenFilterIndex = index;
}

// Like OnFileOpen, but it starts in the backup folder and keeps neither the picked path nor the
// filter index. The next ordinary open dialog therefore still starts in the user's own design
// folder.
void CNrvEmbApp::OnFileOpenBackup()
{
    NRV_FILE_DIALOG request;
    request.bOpen = TRUE;
    request.strDefExt = L"NVD";
    request.strFilter = g_GetFileTypeFilter(0, 0) + L"|(*.*) All Files|*.*||";
    request.nFilterIndex = m_nOpenFilterIndex;
    request.strFolder = AfxGetUserFolder(AFX_USER_STATE) + L"backup/";
    request.nPreviewMode = NRV_PREVIEW_DESIGN;
    CString path;
    int index = m_nOpenFilterIndex;
    if (!g_DialogSeam().FileDialog(request, path, index)) return;
    // The filter also offers all files, so a file of another type can be picked; only NVD goes on
    // from here.
    if (g_GetUpperExtension(path) != L"NVD") {
        AfxMessageBox(g_LoadResString(50834));
        return;
    }
    OpenDocumentFile(path);
}

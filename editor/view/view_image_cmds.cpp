/*
 * Carries out the view's commands for pictures and settings: inserting, saving and stitching a
 * picture, capturing the design, and the property, colour and option dialogs.
 * g_RegisterViewImageCommands ties command ids to handlers that hold the view, with tests that
 * grey out the commands needing a certain design state. A dialog run by DoModal trades its values
 * through a QVariantMap, filled from the globals and the design beforehand and, where it can
 * change something, read back on OK. The picture paths chosen last are kept in globals and give
 * the next dialog its folder. The photo stitch settings outlast the command too and are read
 * through two getters.
 */
#include "view/view_image_cmds.h"

#include <QApplication>
#include <QFileInfo>
#include <QVariantMap>

#include "afxmsgbox.h"
#include "afxvkeys.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "formats/preview/design_head.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/file_types.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"
#include "view/view_file_cmds.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// Photo stitch distance times 100, so the starting 100 shows as 1.0 in the dialog. It keeps the
// last accepted value for the next run and for g_GetPhotoStitchDistance.
int s_nPhotoDistance = 100;

// The folder a file dialog opens in: the documents folder for an empty path, the path itself if it
// is an existing folder, else its parent. "/work/rose.png" gives "/work", even when the file
// itself is gone.
CString FolderOr(const CString& path)
{
    if (path.IsEmpty()) return g_GetMyDocumentsPath();
    const QFileInfo info(Q(path));
    return C(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

// The types a picture object is written in, and only those: the first is the dialog's default.
constexpr int kPictureSaveTypes[] = {1000, 1005, 1006, 1004, 1001};

// Each type adds its entry and a bar, and the last bar closes the list, so the filter ends in the
// double bar that marks its end.
CString PictureSaveFilter()
{
    CString f;
    for (int t : kPictureSaveTypes) f += g_GetFileTypeFilter(t, 0) + L"|";
    return f + L"|";
}

// A plain save dialog (overwrite prompt) in the folder of the last picture saved.
BOOL AskPictureSavePath(CString& path)
{
    NRV_FILE_DIALOG req;
    req.bOpen = FALSE;
    req.strFilter = PictureSaveFilter();
    req.strDefExt = g_GetFileTypeExt(kPictureSaveTypes[0]);
    req.strFolder = FolderOr(g_strSaveFileImagePath);
    int index = 1;
    return g_DialogSeam().FileDialog(req, path, index);
}

void NotWritten() { g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION); }

// The switch of the copy tools: one tool for another, the work mode and the panes as they are.
void SwitchToImageTool(CNrvEmbView* view, int toolId)
{
    // Without this test, choosing the running tool again would restart it and make m_nPrevToolId
    // name the current tool.
    if (view->m_nCurToolId == toolId) return;
    CClientDC dc(view);
    DRAW_PARA dp;
    view->PrepareDrawPara(&dp, &dc, 1, 0);
    // The old id must be noted before m_nCurToolId is overwritten below. The old tool is shut down
    // while m_pCurTool still points to it, and the new one starts with the same draw data.
    view->m_nPrevToolId = view->m_nCurToolId;
    view->SetZoomToolActive(0);
    view->DeactivateTool(&dp);
    view->m_nCurToolId = toolId;
    view->m_pCurTool = view->m_pTools[toolId];
    // A tool slot may be empty, so the pointer is tested before the new tool is started.
    if (view->m_pCurTool) view->m_pCurTool->Activate(&dp);
}

// Asks for a picture file, adds it to the design, then brings the object list, property bar and
// tool in line with it. The rectangle that goes through InsertImageFile is the area repainted at
// the end.
void OnInsertImage(CNrvEmbView* view)
{
    // The joined patterns serve as both the label and the pattern of the first entry, so all these
    // picture types are listed together before the single types that follow.
    const CString all = L"*.BMP; *.JPG;*.JPEG; *.PNG; *.TGA; *.PCX;*.TIF;*.GIF";
    CString filter = L"(" + all + L") All Files|" + all + L"|";
    for (int t : {1000, 1005, 1007, 1006, 1003, 1002, 1004, 1001}) filter += g_GetFileTypeFilter(t, 0) + L"|";
    filter += L"|";
    NRV_FILE_DIALOG req;
    req.bOpen = TRUE;
    req.strFilter = filter;
    req.strDefExt = g_GetFileTypeExt(0);
    req.strFolder = FolderOr(g_strOpenFileNvdImagePath);
    req.nPreviewMode = NRV_PREVIEW_IMAGE;
    CString path;
    int index = 1;
    if (!g_DialogSeam().FileDialog(req, path, index)) return;
    // Stored before the name is checked, so even a refused file sets the folder for the next
    // insert.
    g_strOpenFileNvdImagePath = path;
    // The dialog can return a name outside its filter, so the extension is tested again here. This
    // looks at the name, not at the file's content.
    if (!g_IsInsertableImageName(path)) {
        g_DialogSeam().MessageBox(g_LoadResString(50834), MB_OK);
        return;
    }
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    RECT rc{0, 0, 0, 0};
    style->InsertImageFile(rc, path);
    view->SetObjectListDesign();
    view->UpdatePropertyBar(16);
    view->SelectSelectionTool();
    g_InvalidateViewDesignRect(view, rc);
}

// Writes the picture object to a file. The command is enabled only when the design holds exactly
// one image, so the first image is the one the user means. The path is remembered before writing
// and stays so if the write fails.
void OnSaveImage(CNrvEmbView* view)
{
    CString path;
    if (!AskPictureSavePath(path)) return;
    g_strSaveFileImagePath = path;
    CNrvStyle* style = view->GetStyle();
    if (style && !style->SaveFirstImage(path)) NotWritten();
}

// Asks for the distance and edge option, stores both for next time, then has the model stitch the
// picture. Cancel leaves the stored settings and the design as they were.
void OnPhotoStitch(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    // The dialog works with the real distance, the static with hundredths: 125 goes out as 1.25,
    // and 1.25 comes back as 125.
    QVariantMap values{{QStringLiteral("m_nMode"), 2},
                       {QStringLiteral("m_dCellSize"), s_nPhotoDistance / 100.0},
                       {QStringLiteral("m_bEdgeBlur"), g_nPhotoStitchOption}};
    if (g_DialogSeam().DoModal("CZoomFactorDlg", values, view) != IDOK) return;
    const double value = values.value(QStringLiteral("m_dCellSize")).toDouble();
    s_nPhotoDistance = (int)g_FloatToInt(value * 100.0);
    // The model hands this option to the picture it stitches.
    g_nPhotoStitchOption = values.value(QStringLiteral("m_bEdgeBlur")).toInt();
    // Override cursors stack in Qt, so each set needs its restore. A return added between here and
    // the end would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RECT rc{0, 0, 0, 0};
    // Uses the distance as the dialog gave it, turned into design coordinates, and not the
    // hundredths kept in s_nPhotoDistance.
    style->MakePhotoStitch(rc, (int)g_FloatToInt(g_LengthToCoord(value)));
    g_InvalidateViewDesignRect(view, rc);
    view->UpdateDesignStatus();
    QApplication::restoreOverrideCursor();
}

// The picture types of the capture dialog's format list, in its order, then PCX as the picture
// save dialog offers it.
constexpr int kCaptureTypes[] = {1000, 1005, 1006, 1001, 1004, 1002};

// The save dialog of a capture opens on the format chosen in the capture dialog, and a name typed
// without an extension is written in the type the save dialog shows.
BOOL AskCapturePath(int format, CString& path)
{
    const int count = (int)(sizeof kCaptureTypes / sizeof kCaptureTypes[0]);
    // The format indexes kCaptureTypes below, so a value outside the table becomes the first type.
    if (format < 0 || format >= count) format = 0;
    NRV_FILE_DIALOG req;
    req.bOpen = FALSE;
    for (int t : kCaptureTypes) req.strFilter += g_GetFileTypeFilter(t, 0) + L"|";
    req.strFilter += L"|";
    req.strDefExt = g_GetFileTypeExt(kCaptureTypes[format]);
    // Filter entries count from 1 and formats from 0: format 1 opens the dialog on entry 2, type
    // 1005.
    req.nFilterIndex = format + 1;
    req.strFolder = FolderOr(g_strSaveFileImagePath);
    // Goes in as the opening entry and is read afterwards as the one the user left selected.
    int index = req.nFilterIndex;
    if (!g_DialogSeam().FileDialog(req, path, index)) return FALSE;
    if (QFileInfo(Q(path)).suffix().isEmpty()) {
        // Turns the entry back into a table position: 4 gives kCaptureTypes[3], type 1001. An
        // index outside 1 to 6 falls back to the format asked for.
        const int chosen = index >= 1 && index <= count ? index - 1 : format;
        path += CString(L".") + g_GetFileTypeExt(kCaptureTypes[chosen]);
    }
    return TRUE;
}

// Saves a picture of the window or of the design area. Two dialogs come first, one for what to
// capture and one for the file, and cancelling either ends the command with nothing written.
void OnCaptureDesign(CNrvEmbView* view)
{
    // Passes an Escape key press to the view before the first dialog, so its effect stays even if
    // the user then cancels.
    view->OnKeyDown(VK_ESCAPE, 1, 0);
    // The dialog starts from these same values each time, as the choices are not kept. Format 1 is
    // the second type of kCaptureTypes.
    QVariantMap values{{QStringLiteral("m_nRange"), 0}, {QStringLiteral("m_bBackground"), 0},
                       {QStringLiteral("m_nFormat"), 1}};
    if (g_DialogSeam().DoModal("CDesignCaptureDlg", values, view) != IDOK) return;
    CString path;
    if (!AskCapturePath(values.value(QStringLiteral("m_nFormat")).toInt(), path)) return;
    g_strSaveFileImagePath = path;
    const int background = values.value(QStringLiteral("m_bBackground")).toInt();
    // Range 1 takes the window; any other value takes the design area.
    const int written = values.value(QStringLiteral("m_nRange")).toInt() == 1
                            ? view->SaveWindowPicture(path, background)
                            : view->SaveDesignAreaPicture(path, background);
    if (!written) NotWritten();
}

// Shows the design's figures for reading only: the dialog's result and the map are dropped, so
// nothing typed there reaches the design.
void OnDesignProperties(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    // The title, version and machine texts are set first, then the same record passes through
    // GetDesignStatistics before its fields are copied to the map.
    CDesignInfo info;
    info.m_strDesignName = g_FrameServices().GetDocumentTitle(view->GetDocument());
    info.m_strFormatVersion = L"1.00";
    info.m_strMachine = L"Tajima";
    CList<int, int> colours;
    style->GetDesignStatistics(info, colours);
    QVariantMap values{
        {QStringLiteral("m_strName"), Q(info.m_strDesignName)},
        {QStringLiteral("m_strVersion"), Q(info.m_strFormatVersion)},
        {QStringLiteral("m_strMachine"), Q(info.m_strMachine)},
        {QStringLiteral("m_nStitches"), info.m_nStitches},
        {QStringLiteral("m_nColorChanges"), info.m_nColorChanges},
        {QStringLiteral("m_nColors"), info.m_nColors},
        {QStringLiteral("m_nStops"), info.m_nStops},
        {QStringLiteral("m_nTrims"), info.m_nTrims},
        {QStringLiteral("m_nObjects"), info.m_nObjects},
        {QStringLiteral("m_dThreadTotal"), info.m_dTotalThread},
        {QStringLiteral("m_dBobbinTotal"), info.m_dTotalBobbin},
        {QStringLiteral("m_nMaxStitch"), info.m_nMaxStitch},
        {QStringLiteral("m_nMinStitch"), info.m_nMinStitch},
        {QStringLiteral("m_nJumpLength"), info.m_nJumpLength},
        {QStringLiteral("m_nSequinA"), info.m_nSequinA},
        {QStringLiteral("m_nSequinB"), info.m_nSequinB},
        {QStringLiteral("m_nSequinC"), info.m_nSequinC},
        {QStringLiteral("m_nSequinD"), info.m_nSequinD},
        {QStringLiteral("m_nLeft"), info.m_nLeft},
        {QStringLiteral("m_nRight"), info.m_nRight},
        {QStringLiteral("m_nTop"), info.m_nTop},
        {QStringLiteral("m_nBottom"), info.m_nBottom},
        {QStringLiteral("m_nEndX"), info.m_nEndX},
        {QStringLiteral("m_nEndY"), info.m_nEndY},
        {QStringLiteral("m_nHeight"), info.m_nHeight},
        {QStringLiteral("m_nWidth"), info.m_nWidth},
    };
    g_DialogSeam().DoModal("CDesignPropertyDlg", values, view);
}

// Edits two kinds of settings in one dialog: the colours are program-wide globals, while the
// texture and background belong to the open design. Without a design the dialog is not shown.
// Nothing is stored until OK.
void OnColorSlotOptions(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    // Colours travel as unsigned values, so one with the top bit set is not handed over as
    // negative. Background sizes are held in hundredths: 12050 is shown as 120.5 and multiplied by
    // 100 on the way back.
    QVariantMap values{
        {QStringLiteral("m_clrOutline"), (uint)g_clrOutline},
        {QStringLiteral("m_clrSelected"), (uint)g_clrSelected},
        {QStringLiteral("m_clrBackground"), (uint)g_clrWorkViewBkColor},
        {QStringLiteral("m_clrGrid"), (uint)g_clrGridColor},
        {QStringLiteral("m_clrGuideLine"), (uint)g_clrGuideLineColor},
        {QStringLiteral("m_clrRunStitch"), (uint)g_clrRunStitch},
        {QStringLiteral("m_clrCrossCursor"), (uint)g_clrCrossCursor},
        {QStringLiteral("m_bShowTexture"), style->m_bShowTexture},
        {QStringLiteral("m_strTexturePath"), Q(style->m_strTexturePath)},
        {QStringLiteral("m_bShowBackground"), style->m_bShowBackground},
        {QStringLiteral("m_strBackgroundPath"), Q(style->m_strBackgroundPath)},
        {QStringLiteral("m_dBackgroundWidth"), style->m_nBackgroundWidth / 100.0},
        {QStringLiteral("m_dBackgroundHeight"), style->m_nBackgroundHeight / 100.0},
    };
    if (g_DialogSeam().DoModal("CConfigColorDlg", values, view) != IDOK) return;
    auto i = [&](const char* n) { return values.value(QString::fromLatin1(n)).toInt(); };
    g_clrOutline = (int)values.value(QStringLiteral("m_clrOutline")).toUInt();
    g_clrSelected = (int)values.value(QStringLiteral("m_clrSelected")).toUInt();
    g_clrWorkViewBkColor = (int)values.value(QStringLiteral("m_clrBackground")).toUInt();
    g_clrGridColor = (int)values.value(QStringLiteral("m_clrGrid")).toUInt();
    g_clrGuideLineColor = (int)values.value(QStringLiteral("m_clrGuideLine")).toUInt();
    g_clrRunStitch = (int)values.value(QStringLiteral("m_clrRunStitch")).toUInt();
    g_clrCrossCursor = (int)values.value(QStringLiteral("m_clrCrossCursor")).toUInt();
    style->m_bShowTexture = i("m_bShowTexture");
    style->m_strTexturePath = C(values.value(QStringLiteral("m_strTexturePath")).toString());
    style->m_bShowBackground = i("m_bShowBackground");
    style->m_strBackgroundPath = C(values.value(QStringLiteral("m_strBackgroundPath")).toString());
    style->m_nBackgroundWidth = (int)g_FloatToInt(values.value(QStringLiteral("m_dBackgroundWidth")).toDouble() * 100.0);
    style->m_nBackgroundHeight =
        (int)g_FloatToInt(values.value(QStringLiteral("m_dBackgroundHeight")).toDouble() * 100.0);
    // The pens are rebuilt after the last colour is stored and before the repaint, so that drawing
    // does not use pens of the old colours.
    g_RebuildColorPens();
    view->RefreshObjectListBar(0);
    view->InvalidateAll();
}

// The settings of the options sheet, by name; lengths go as they are held, in 0.01 mm.
struct OptionInt {
    const char* name;
    // Points at the global itself, so one row serves both to fill the sheet and to store its
    // answer.
    int* value;
};
// The name is the key the sheet finds the value under, so it must match on both sides. A row added
// here is both preset and read back by OnOptions.
const OptionInt kOptions[] = {
    {"g_bShapeShowCtrlPoint", &g_bShapeShowCtrlPoint}, {"g_bShapeShowDirection", &g_bShapeShowDirection},
    {"g_bShapeShowEEixt", &g_bShapeShowEEixt},        {"g_bShapeOperateMode", &g_bShapeOperateMode},
    {"g_bSelRuttonType", &g_bSelRuttonType},          {"g_nPastePlaceType", &g_nPastePlaceType},
    {"g_nCaptureSensitivity", &g_nCaptureSensitivity}, {"g_nCopyHoriDistance", &g_nCopyHoriDistance},
    {"g_nCopyVertDistance", &g_nCopyVertDistance},    {"g_bScrollScreenMode", &g_bScrollScreenMode},
    {"g_nMouseWheelMode", &g_nMouseWheelMode},        {"g_nMouseWheelOfAltMode", &g_nMouseWheelOfAltMode},
    {"g_nMouseWheelOfCtrlMode", &g_nMouseWheelOfCtrlMode},
    {"g_nMouseWheelOfShiftMode", &g_nMouseWheelOfShiftMode},
    {"g_bZoomOfCurPoint", &g_bZoomOfCurPoint},        {"g_bAutoSave", &g_bAutoSave},
    {"g_nAutoSaveTime", &g_nAutoSaveTime},            {"g_bClosestJoin", &g_bClosestJoin},
    {"g_bEscExitFullScreen", &g_bEscExitFullScreen},  {"g_bInputBOfDirection", &g_bInputBOfDirection},
    {"g_bLimitInputABC", &g_bLimitInputABC},          {"g_nLimitInputABC", &g_nLimitInputABC},
    {"g_bRunShowCtrlPoint", &g_bRunShowCtrlPoint},    {"g_bLimitInputRun", &g_bLimitInputRun},
    {"g_bPropertyChangeEffective", &g_bPropertyChangeEffective},
    {"g_bSnapToGridCoord", &g_bSnapToGridCoord},      {"g_nSnapToGridType", &g_nSnapToGridType},
    {"g_bShowCenterGuideLine", &g_bShowCenterGuideLine}, {"g_nPickupShapeExit", &g_nPickupShapeExit},
    {"g_bInputEnExit", &g_bInputEnExit},
};
// Only the menu command's sheet has the cursor page's values.
const OptionInt kCursorOptions[] = {
    {"g_bShowCustomCursor", &g_bShowCustomCursor},
    {"g_nCustomCursorType", &g_nCustomCursorType},
    {"g_nCustomCursorRadius", &g_nCustomCursorRadius},
};

// The design's own settings on the sheet's pages.
struct OptionStyleInt {
    const char* name;
    // A pointer to member, not to a value: it is applied to the design that is open when the sheet
    // runs, so the table is tied to none.
    int CNrvStyle::*value;
};
const OptionStyleInt kStyleOptions[] = {
    {"m_bShow3DView", &CNrvStyle::m_bShow3DView},         {"m_bShowStitchLine", &CNrvStyle::m_bShowStitchLine},
    {"m_bShowOutline", &CNrvStyle::m_bShowOutline},       {"m_bShowStitchPoint", &CNrvStyle::m_bShowStitchPoint},
    {"m_bShowLinkLine", &CNrvStyle::m_bShowLinkLine},     {"m_bShowFunCode", &CNrvStyle::m_bShowFunCode},
    {"m_nStitchPointMark", &CNrvStyle::m_nStitchPointMark}, {"m_bShowGrid", &CNrvStyle::m_bShowGrid},
    {"m_nGridSpaceX", &CNrvStyle::m_nGridSpaceX},         {"m_nGridSpaceY", &CNrvStyle::m_nGridSpaceY},
    {"m_bKeepFunction", &CNrvStyle::m_bKeepFunction},     {"m_nPolygonSides", &CNrvStyle::m_nPolygonSides},
    {"m_nSpiralTurns", &CNrvStyle::m_nSpiralTurns},
};

void Preset(QVariantMap& values, const OptionInt& o) { values.insert(QString::fromLatin1(o.name), *o.value); }

// Stores one answer of the sheet. A name missing from the map gives an invalid QVariant, and the
// setting then keeps its value instead of dropping to 0.
void TakeBack(const QVariantMap& values, const OptionInt& o)
{
    const QVariant v = values.value(QString::fromLatin1(o.name));
    if (!v.isValid()) return;
    *o.value = v.toInt();
}

// page < 0: the sheet's default page (the menu command); else the status bar's page.
void OnOptions(CNrvEmbView* view, int page)
{
    // May be null: the program's settings can still be edited, and the steps that need a design
    // are skipped.
    CNrvStyle* style = view->GetStyle();
    QVariantMap values;
    if (page >= 0) values.insert(QStringLiteral("m_nPage"), page);
    for (const OptionInt& o : kOptions) Preset(values, o);
    if (page < 0)
        for (const OptionInt& o : kCursorOptions) Preset(values, o);
    if (style)
        for (const OptionStyleInt& o : kStyleOptions) values.insert(QString::fromLatin1(o.name), style->*o.value);
    if (g_DialogSeam().DoModal("CNrvConfigSheet", values, view) != IDOK) return;
    // These two are noted after OK but before the globals are overwritten, so the code below can
    // tell whether the user changed them.
    const int guides = g_bShowCenterGuideLine;
    const int operate = g_bShapeOperateMode;
    for (const OptionInt& o : kOptions) TakeBack(values, o);
    if (page < 0)
        for (const OptionInt& o : kCursorOptions) TakeBack(values, o);
    if (style)
        for (const OptionStyleInt& o : kStyleOptions)
            style->*o.value = values.value(QString::fromLatin1(o.name), style->*o.value).toInt();
    // From the status bar the switch is stored; the lines follow at the next design opened.
    if (page < 0 && style && guides != g_bShowCenterGuideLine) {
        if (g_bShowCenterGuideLine)
            style->AddCenterGuideLines();
        else
            style->RemoveCentreGuideLines();
        view->InvalidateAll();
    }
    // Runs on every OK, changed or not, so starting the timer again follows the switch as it now
    // stands.
    if (g_bAutoSave)
        g_FrameServices().StartBackupTimer();
    else
        g_FrameServices().KillBackupTimer();
    // Acts on a change of mode only. The curve control points are rebuilt when the mode is
    // switched on, while the idle tool is selected in either direction.
    if (operate != g_bShapeOperateMode) {
        if (g_bShapeOperateMode && style) style->RebuildCurveControlPoints();
        view->SelectIdleTool();
    }
    view->InvalidateAll();
}

// Counts the image objects in the whole list. The cast is unchecked, so each entry of m_listObject
// must be a CNrvPrimitive. GetNext returns the entry at p and moves p on, which ends the loop
// after the last one.
int CountImages(CNrvStyle* style)
{
    int n = 0;
    for (POSITION p = style->m_listObject.GetHeadPosition(); p;)
        if (static_cast<CNrvPrimitive*>(style->m_listObject.GetNext(p))->GetKind() == PRIM_KIND_IMAGE) ++n;
    return n;
}

}  // namespace

// Compares the text after the last dot, ignoring case: "Rose.jpeg" passes, "rose.png.txt" and a
// name without an extension do not. The file need not exist.
bool g_IsInsertableImageName(const CString& path)
{
    const QString ext = QFileInfo(Q(path)).suffix().toUpper();
    for (const char* known : {"BMP", "JPG", "PNG", "TGA", "TIF", "PCX", "GIF", "JPEG"})
        if (ext == QLatin1String(known)) return true;
    return false;
}

// In hundredths, as last accepted in the photo stitch dialog, or 100 before that.
int g_GetPhotoStitchDistance() { return s_nPhotoDistance; }
int g_GetPhotoStitchEdgeBlur() { return g_nPhotoStitchOption; }

// Installs the handlers for one view. They hold the bare view pointer, so the view must live as
// long as they can be called. Without a command registry nothing is installed, the options page
// message included.
void g_RegisterViewImageCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // Turns a test on the design into an update handler. The design is fetched at each call, and
    // the command is greyed out when there is none, so the tests need not check for null. The test
    // is held by value because the handler outlives this function.
    auto when = [view](std::function<bool(CNrvStyle*)> test) {
        return [view, test](CCmdUI& ui) {
            CNrvStyle* style = view->GetStyle();
            ui.Enable(style && test(style));
        };
    };
    // Left out, the update argument is an empty function, so the command is registered without a
    // test of its own.
    auto on = [&](UINT id, std::function<void()> fn, std::function<void(CCmdUI&)> update = {}) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };
    auto imageSelected = when([](CNrvStyle* s) { return g_nWorkMode == 100 && s->HasSelectedImage(); });
    on(33003, [view] { OnInsertImage(view); });
    on(33217, [view] { SwitchToImageTool(view, 40); }, imageSelected);
    on(33218, [view] { SwitchToImageTool(view, 51); }, imageSelected);
    // Exactly one image must exist, since OnSaveImage writes the first one without asking which.
    on(33341, [view] { OnSaveImage(view); }, when([](CNrvStyle* s) { return CountImages(s) == 1; }));
    on(32095, [view] { OnPhotoStitch(view); },
       when([](CNrvStyle* s) { return g_nWorkMode == 100 && s->HasSingleImageSelected(); }));
    on(33216, [view] { OnCaptureDesign(view); }, when([](CNrvStyle* s) { return !s->m_listObject.IsEmpty(); }));
    on(33215, [view] { OnDesignProperties(view); });
    on(33225, [view] { OnColorSlotOptions(view); });
    on(33015, [view] { OnOptions(view, -1); });
    // The page number arrives in the message's first parameter and is passed on as it is; the menu
    // command above passes -1 instead to get the full sheet with the cursor settings.
    view->SetMessageHandler(WM_OPEN_OPTIONS_PAGE, [view](WPARAM page, LPARAM) -> LRESULT {
        OnOptions(view, (int)page);
        return 0;
    });
}

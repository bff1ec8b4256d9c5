/*
 * Turns a picture file into toothbrush stitches on the view's design. Registering binds command
 * 33607 to a handler that picks a picture, asks for length, density and colours, converts, then
 * refreshes status, design area and property pages. The last accepted length and density stay in
 * globals and fill the next dialog.
 */
#include "view/view_toothbrush_cmds.h"

#include <QApplication>
#include <QVariantMap>

#include "afxmsgbox.h"
#include "commands/toothbrush.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "view/nrvembview.h"
#include "view/view_file_cmds.h"
#include "view/view_picture_convert_cmds.h"

namespace {

void OnToothBrushStitch(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CString path;
    if (!g_PickPictureFile(path) || !g_PictureOpens(path)) return;
    QVariantMap values{{QStringLiteral("m_strPath"), QString::fromStdString(path.ToUtf8())},
                       {QStringLiteral("m_nStitchLength"), g_nToothBrushLength},
                       {QStringLiteral("m_nDensity"), g_nToothBrushDensity},
                       {QStringLiteral("m_colors"), QVariantList()}};
    // The dialog edits the map in place, so the answers are read back under the same keys.
    // Cancelling leaves the remembered length and density untouched.
    if (g_DialogSeam().DoModal("CToothBrushDlg", values, nullptr) != IDOK) return;
    CList<COLORREF, COLORREF> colours;
    for (const QVariant& v : values.value(QStringLiteral("m_colors")).toList()) colours.AddTail((COLORREF)v.toUInt());
    g_nToothBrushLength = values.value(QStringLiteral("m_nStitchLength")).toInt();
    g_nToothBrushDensity = values.value(QStringLiteral("m_nDensity")).toInt();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    RECT rc;
    ToothBrushResult result;
    {
        CConvertProgress progress(view);
        result = g_ToothBrushStitch(*style, path, colours, g_nToothBrushLength, g_nToothBrushDensity, rc,
                                    [&](int done, int total) { return progress(done, total); });
        // Qt stacks override cursors, so the wait cursor pushed above is popped here only if the
        // progress was not shown.
        if (!progress.Shown()) QApplication::restoreOverrideCursor();
    }
    if (result == ToothBrushResult::TooManySamples) {
        g_DialogSeam().MessageBox(g_LoadResString(IDS_TOOTHBRUSH_TOO_MANY_SAMPLES), MB_ICONEXCLAMATION);
        return;
    }
    // Only a finished run has a rectangle worth repainting; other results leave quietly.
    if (result != ToothBrushResult::Done) return;
    view->UpdateDesignStatus();
    g_InvalidateViewDesignRect(view, rc);
    view->UpdatePropertyPages();
}

}  // namespace

void g_RegisterViewToothBrushCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // The lambda holds the bare view pointer, so the view must outlive this handler.
    reg->SetHandler(CCommandRegistry::View, 33607, [view] { OnToothBrushStitch(view); });
}

/*
 * Takes a chosen picture through a load check, a colour-reduction dialog and a conversion into the
 * view's design, then brings the view up to date. The two commands share RunConversion and differ
 * in the dialog class and the conversion function they pass to it. The dialog gets its input and
 * returns its colours and reduced image through one value map. CConvertProgress is handed to the
 * conversion as a callback and shares the wait cursor with RunConversion, so the two must agree on
 * who takes that cursor away.
 */
#include "view/view_picture_convert_cmds.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
#include <QVariantMap>

#include <memory>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "commands/image_conversions.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "image/picture_file.h"
#include "model/nrvstyle.h"
#include "records/file_types.h"
#include "view/nrvembview.h"

CString g_strLastImagePath;

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

using Conversion = RECT (*)(CNrvStyle&, fipWinImage, CList<COLORREF, COLORREF>&, const ImageProgressFn&);

void RunConversion(CNrvEmbView* view, const char* dialogClass, Conversion convert)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CString path;
    // The check may put the path of a reduced copy into path, so the dialog values must be built
    // after it. The last-used path was stored by the pick and keeps naming the user's own file.
    if (!g_PickPictureFile(path) || !g_PictureOpens(path)) return;
    QVariantMap values{{QStringLiteral("m_strPath"), Q(path)},
                       {QStringLiteral("m_colors"), QVariantList()},
                       {QStringLiteral("m_imgReduced"), QImage()},
                       {QStringLiteral("m_nReducedDpmX"), 0},
                       {QStringLiteral("m_nReducedDpmY"), 0}};
    if (g_DialogSeam().DoModal(dialogClass, values, nullptr) != IDOK) return;
    CList<COLORREF, COLORREF> colours;
    for (const QVariant& v : values.value(QStringLiteral("m_colors")).toList()) colours.AddTail((COLORREF)v.toUInt());
    fipWinImage picture;
    picture.CopyFromImage(values.value(QStringLiteral("m_imgReduced")).value<QImage>());
    picture.SetDotsPerMeter(values.value(QStringLiteral("m_nReducedDpmX")).toInt(),
                            values.value(QStringLiteral("m_nReducedDpmY")).toInt());
    // Override cursors form a stack, so this one must be restored exactly once: CConvertProgress
    // does it when its dialog opens, and the line after the conversion does it when no dialog came
    // up.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CConvertProgress progress(view);
    const RECT rc = convert(*style, picture, colours, [&](int done, int total) { return progress(done, total); });
    if (!progress.Shown()) QApplication::restoreOverrideCursor();
    view->ZoomToRect(rc.left, rc.top, rc.right, rc.bottom);
    view->SetObjectListDesign();
    view->UpdateDesignStatus();
    // The selection may have changed with the new objects: the pane shows what is selected now.
    view->UpdatePropertyBar(-1);
    view->InvalidateAll();
}

}  // namespace

bool g_PickPictureFile(CString& path, CString& lastPath)
{
    const CString all = L"*.BMP; *.JPG;*.JPEG; *.PNG; *.TGA; *.PCX;*.TIF;*.GIF";
    CString filter = L"(" + all + L") All Files|" + all;
    for (int t : {1000, 1005, 1007, 1006, 1003, 1002, 1004, 1001}) filter += L"|" + g_GetFileTypeFilter(t, 0);
    filter += L"||";
    NRV_FILE_DIALOG req;
    req.bOpen = TRUE;
    req.strFilter = filter;
    req.strDefExt = g_GetFileTypeExt(0);
    req.nPreviewMode = NRV_PREVIEW_IMAGE;
    req.strFolder = lastPath.IsEmpty() ? AfxGetProgramFolder() + L"ZelClipArt"
                                       : C(QFileInfo(Q(lastPath)).absolutePath());
    int index = 1;
    if (!g_DialogSeam().FileDialog(req, path, index)) return false;
    lastPath = path;
    return true;
}

bool g_PictureOpens(CString& path)
{
    // path changes only once the copy has been written and has itself passed the check. If a step
    // fails, path still names the large picture and the message follows. The copy has one fixed
    // name, so a later large picture goes to the same file.
    switch (g_PictureFault(path)) {
    case PictureFault::None: return true;
    case PictureFault::TooLarge: {
        const QString folder = Q(AfxGetProgramFolder()) + QStringLiteral("Temporarily");
        const CString copy = C(folder + QStringLiteral("/Temp.bmp"));
        if (QDir().mkpath(folder) && g_WriteEighthPictureCopy(path, copy) && g_PictureFault(copy) == PictureFault::None) {
            path = copy;
            return true;
        }
        g_DialogSeam().MessageBox(g_LoadResString(IDS_PICTURE_TOO_LARGE), MB_ICONEXCLAMATION);
        break;
    }
    case PictureFault::Unreadable: g_DialogSeam().MessageBox(g_LoadResString(50834), MB_ICONEXCLAMATION); break;
    }
    return false;
}

CConvertProgress::CConvertProgress(QWidget* parent) : m_pParent(parent) { m_clock.start(); }

// Defined here because the header only declares QProgressDialog, and unique_ptr needs the whole
// type to delete it.
CConvertProgress::~CConvertProgress() = default;

bool CConvertProgress::operator()(int done, int total)
{
    // Scripted runs get no dialog, so the conversion cannot be cancelled there.
    if (!m_pDialog && m_clock.elapsed() >= 500 && !g_DialogSeam().IsScripted()) {
        QApplication::restoreOverrideCursor();
        m_pDialog = std::make_unique<QProgressDialog>(QString(), Q(g_LoadResString(56060)), 0, 100, m_pParent);
        m_pDialog->setWindowModality(Qt::WindowModal);
        m_pDialog->setMinimumDuration(0);
    }
    if (m_pDialog) {
        // A total of 0 would give the range 0 to 0, which Qt shows as a busy bar. With 7 done of 0
        // the dialog gets maximum 1 and value 1.
        m_pDialog->setMaximum(std::max(1, total));
        m_pDialog->setValue(std::min(done, std::max(1, total)));
        QApplication::processEvents();
        if (m_pDialog->wasCanceled()) return false;
    }
    return true;
}

void g_RegisterViewPictureConvertCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    reg->SetHandler(CCommandRegistry::View, 33599, [view] { RunConversion(view, "CReduceColorDlg", ImageToVector); });
    reg->SetHandler(CCommandRegistry::View, 33600, [view] { RunConversion(view, "CReduceColor2Dlg", ImageToStitches); });
}

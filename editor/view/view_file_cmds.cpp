#include "view/view_file_cmds.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cmath>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxprocess.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "records/draw_para.h"
#include "records/file_types.h"
#include "tools/tool_image.h"
#include "view/nrvembview.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

constexpr int TOOL_DROP = 56;

CString FilterOf(std::initializer_list<int> types)
{
    CString f;
    for (int t : types) f += g_GetFileTypeFilter(t, 0) + L"|";
    f += L"(*.*) All Files|*.*||";
    return f;
}

// The folder of the last path saved, else the documents folder.
CString SaveFolder()
{
    if (!g_strSaveFileNvdPath.IsEmpty()) return C(QFileInfo(Q(g_strSaveFileNvdPath)).absolutePath());
    return g_GetMyDocumentsPath();
}

BOOL AskSavePath(CNrvEmbView* view, int titleId, const CString& filter, const CString& defExt, CString& path)
{
    NRV_FILE_DIALOG req;
    req.bOpen = FALSE;
    req.strTitle = g_LoadResString(titleId);
    req.strFilter = filter;
    req.strDefExt = defExt;
    req.strFolder = SaveFolder();
    req.strFileName = g_FrameServices().GetDocumentTitle(view->GetDocument());
    int index = 1;
    return g_DialogSeam().FileDialog(req, path, index);
}

CString DesignFilter() { return FilterOf({0, 2000, 2002, 2003, 200}); }

void SaveToChosen(CNrvEmbView* view)
{
    CString path;
    if (!AskSavePath(view, 50452, DesignFilter(), L"NVD", path)) return;
    if (g_FrameServices().SaveDocumentTo(view->GetDocument(), path))
        g_FrameServices().SetDocumentFilePath(view->GetDocument(), path);
}

void OnFileSave(CNrvEmbView* view)
{
    CFrameServices& fs = g_FrameServices();
    CNrvEmbDoc* doc = view->GetDocument();
    const CString path = fs.GetDocumentFilePath(doc);
    // Only a path ending in ".NVD", in capitals, is saved in place; any other, ".nvd" too, goes
    // through the dialog, so a plain save never overwrites a file of another format.
    if (path.IsEmpty() || QFileInfo(Q(path)).suffix() != QStringLiteral("NVD")) {
        SaveToChosen(view);
        return;
    }
    if (fs.IsDocumentModified(doc)) fs.SaveDocumentTo(doc, path);
}

void OnFileSaveAs(CNrvEmbView* view)
{
    CString path;
    if (!AskSavePath(view, 50453, DesignFilter(), L"NVD", path)) return;
    g_strSaveFileNvdPath = path;
    if (g_FrameServices().SaveDocumentTo(view->GetDocument(), path))
        g_FrameServices().SetDocumentFilePath(view->GetDocument(), path);
}

void OnSaveAsDst(CNrvEmbView* view)
{
    CString path;
    if (!AskSavePath(view, 50453, FilterOf({2000}), L"DST", path)) return;
    g_strSaveFileNvdPath = path;
    CFrameServices& fs = g_FrameServices();
    if (!fs.SaveDocumentTo(view->GetDocument(), path)) return;
    fs.SetDocumentFilePath(view->GetDocument(), path);
    fs.SetDocumentTitle(view->GetDocument(), C(QFileInfo(Q(path)).completeBaseName()));
}

void OnExportPackage(CNrvEmbView* view)
{
    CString chosen;
    if (!AskSavePath(view, 50452, FilterOf({0}), L"NVD", chosen)) return;
    const QFileInfo info(Q(chosen));
    const QString name = info.completeBaseName();
    const QString folder = info.absolutePath() + QStringLiteral("/") + name;
    if (!QDir().mkpath(folder)) {
        g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
        return;
    }
    const QString base = folder + QStringLiteral("/") + name;
    // The package holds copies: the design keeps its own file, name and unsaved state.
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    if (!g_SaveDesignFile(style, C(base + QStringLiteral(".nvd")))) {
        g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
        return;
    }
    if (!g_FrameServices().ExportDocumentDst(view->GetDocument(), C(base + QStringLiteral(".dst"))) ||
        !style->WriteColorStopList(C(base + QStringLiteral(" Print.txt")))) {
        g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
        return;
    }
    // The package is taken to the machine by hand: say where it is.
    CString done = g_LoadResString(52020);
    done.Replace(L"%1", C(QDir::toNativeSeparators(folder)));
    g_DialogSeam().MessageBox(done, MB_ICONINFORMATION);
}

void OnImportStitchLibrary(CNrvEmbView* view)
{
    NRV_FILE_DIALOG req;
    req.bOpen = TRUE;
    req.strTitle = g_LoadResString(50924);
    req.strFilter = L"(*.SLB) SLB|*.SLB||";
    req.strDefExt = L"SLB";
    req.strFolder = AfxGetProgramFolder() + L"Design Library";
    req.nPreviewMode = NRV_PREVIEW_DESIGN;
    CString path;
    int index = 1;
    if (!g_DialogSeam().FileDialog(req, path, index)) return;
    CPesBlockList blocks;
    if (!g_ReadPesFile(path.ToUtf8().c_str(), blocks)) return;
    CList<CStitchPos, CStitchPos> stitches;
    CList<unsigned long, unsigned long> colours;
    g_PesBlocksToStitches(blocks, stitches, colours);
    if (stitches.IsEmpty()) return;
    // A drop already under way keeps what it holds.
    if (view->m_nCurToolId == TOOL_DROP) return;
    CClientDC dc(view);
    DRAW_PARA dp;
    view->PrepareDrawPara(&dp, &dc, 1, 0);
    view->m_nPrevToolId = view->m_nCurToolId;
    view->SetZoomToolActive(0);
    view->DeactivateTool(&dp);
    view->m_nCurToolId = TOOL_DROP;
    view->m_pCurTool = view->m_pTools[TOOL_DROP];
    view->m_pCurTool->Activate(&dp);
    if (auto* drop = dynamic_cast<CNrvTMegerOpen*>(view->m_pCurTool)) {
        drop->HoldStitches(stitches);
        drop->HoldColours(colours);
    }
}

void OnSendToMachine(CNrvEmbView* view)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CString sender = AfxGetProgramFolder() + L"Feedara/Feedara";
    // The file to send is the user's, beside the logs: the program folder may be read-only.
    const CString state = AfxGetUserFolder(AFX_USER_STATE);
    const QString design = Q(state) + QStringLiteral("Design");
    const QString file = design + QStringLiteral("/Send.dst");
    CNrvStyle* style = view->GetStyle();
    // Without stitches there is nothing to send, and an old Send.dst must not go instead.
    bool ready = false;
    if (style && style->HasStitches()) {
        if (!state.IsEmpty() && QDir().mkpath(design)) {
            QFile::remove(file);
            ready = g_FrameServices().ExportDocumentDst(view->GetDocument(), C(file)) != 0 && QFile::exists(file);
        }
        if (!ready) g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
    }
    const bool started = ready && AfxStartDetached(sender, {C(file)});
    QApplication::restoreOverrideCursor();
    // The file is there to take to the machine by hand: say where, and that nothing was sent.
    if (ready && !started) {
        CString text = g_LoadResString(52010);
        text.Replace(L"%1", C(QDir::toNativeSeparators(file)));
        text.Replace(L"%2", sender);
        g_DialogSeam().MessageBox(text, MB_ICONEXCLAMATION);
    }
}

void OnStartBrowser()
{
    AfxStartDetached(AfxGetProgramFolder() + L"Vistrel", {});
}

// Whether the desktop names a program for PDF files: the opener starts detached and would report
// success even when it then finds nothing to show the file with.
bool HasPdfViewer()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return false;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

void OnUserManual()
{
    const QString manual = Q(AfxGetProgramFolder()) + QStringLiteral("NorvaneDraw UserManual.pdf");
    if (!QFileInfo(manual).isFile()) {
        g_DialogSeam().MessageBox(g_LoadResString(50850), MB_OK);
        return;
    }
    // The desktop's viewer for the file's type, started with the path as one argument; without
    // one the user is told where the manual is, to open it another way.
    if (!HasPdfViewer() || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        CString text = g_LoadResString(52011);
        text.Replace(L"%1", C(QDir::toNativeSeparators(manual)));
        g_DialogSeam().MessageBox(text, MB_ICONEXCLAMATION);
    }
}

void OnConvertMotifFiles(CNrvEmbView* view)
{
    NRV_FILE_DIALOG req;
    req.bOpen = TRUE;
    req.strFilter = L"pmf(*.pmf)|*.pmf||";
    // Several stitch text files at once, each into a motif of its own.
    std::vector<CString> paths;
    int index = 1;
    if (!g_DialogSeam().FileDialogMany(req, paths, index)) return;
    for (const CString& path : paths) g_FrameServices().ConvertPmfToMotif(view->GetDocument(), path);
}

}  // namespace

void g_PesBlocksToStitches(const CPesBlockList& blocks, CList<CStitchPos, CStitchPos>& stitches,
                           CList<unsigned long, unsigned long>& colours)
{
    int needle = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const PES_BLOCK& block = blocks[b];
        colours.AddTail((unsigned long)block.m_clrThread);
        for (const PES_STITCH& p : block.m_listStitch) {
            // The flags read as the file import reads them: a jump or trim moves without sewing, a
            // trim ends the part; a long move without either is sewn, as in wide satin columns.
            CStitchPos s((int)std::lround(p.x * 100.0), (int)std::lround(p.y * 100.0));
            g_SetForeignMoveKind(p.m_byMove, s);
            stitches.AddTail(s);
        }
        // The change follows the block's last stitch, where it is: that stitch is sewn too. It is a
        // record of its own, never a jump, even after a block that ends in moves.
        if (b + 1 < blocks.size() && !stitches.IsEmpty()) {
            needle = (needle + 1) % 256;
            const CStitchPos& last = stitches.GetTail();
            CStitchPos change(last.x, last.y);
            change.nFuncCode = 8;
            change.nNeedle = (BYTE)needle;
            stitches.AddTail(change);
        }
    }
}

void g_InvalidateViewDesignRect(CNrvEmbView* view, const RECT& rc)
{
    int sx = 0, sy = 0;
    view->GetScrollOrigin(sx, sy);
    RECT px;
    CNrvEmbView::ScaleDesignRect(view->GetScale(), rc, px);
    CNrvEmbView::OffsetRectByOrigin(sx, sy, px, px);
    CRect r(px);
    r.InflateRect(32, 32);
    view->InvalidateRect(&r, FALSE);
}

void g_RegisterViewFileCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn) { reg->SetHandler(CCommandRegistry::View, id, std::move(fn)); };
    auto stitched = [view](CCmdUI& ui) {
        CNrvStyle* style = view->GetStyle();
        ui.Enable(style && style->HasStitches());
    };
    on(57603, [view] { OnFileSave(view); });
    on(57604, [view] { OnFileSaveAs(view); });
    on(33691, [view] { OnSaveAsDst(view); });
    reg->SetHandler(CCommandRegistry::View, 33212, [view] { OnExportPackage(view); }, stitched);
    on(33509, [view] { OnImportStitchLibrary(view); });
    reg->SetHandler(CCommandRegistry::View, 33432, [view] { OnSendToMachine(view); }, stitched);
    on(33703, [] { OnStartBrowser(); });
    on(33146, [] { OnUserManual(); });
    on(33344, [view] { OnConvertMotifFiles(view); });
}

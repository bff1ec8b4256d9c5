#include "app/mainframe.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QTimerEvent>
#include <QUrl>

#include <set>

#include "afxpath.h"
#include "app/childfrm.h"
#include "app/command_registry.h"
#include "app/doc_template.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "app/settings.h"
#include "model/nrvstyle.h"
#include "view/nrvembview.h"

namespace {

std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

}  // namespace

CMainFrame::CMainFrame()
{
    setWindowTitle(QStringLiteral("NorvaneDraw"));
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    m_pMdiArea->setTabsClosable(true);
    m_pMdiArea->setTabsMovable(true);
    m_pMdiArea->setDocumentMode(true);
    setCentralWidget(m_pMdiArea);
    setAcceptDrops(true);
    resize(1200, 800);
    BuildMenus();
}

CMainFrame::~CMainFrame()
{
    // The design windows go after this body: their views must no longer find this frame.
    if (theApp.GetMainFrame() == this) theApp.DetachMainFrame();
    theApp.WriteErrorLog(L"MainFrame");
}

void CMainFrame::BuildMenus()
{
    CCommandRegistry* reg = theApp.GetCommands();
    if (!reg) return;
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(reg->GetAction(57600));
    file->addAction(reg->GetAction(57601));
    file->addAction(reg->GetAction(32842));
    file->addSeparator();
    file->addAction(reg->GetAction(57606));
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(reg->GetAction(57664));
}

CNrvEmbView* CMainFrame::GetActiveEmbView() const
{
    QMdiSubWindow* sub = m_pMdiArea->activeSubWindow();
    if (!sub) {
        // Offscreen and before the first activation there may be no active window yet.
        const auto list = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (list.isEmpty()) return nullptr;
        sub = list.last();
    }
    auto* child = qobject_cast<CChildFrame*>(sub);
    return child ? child->GetActiveView() : nullptr;
}

unsigned CMainFrame::BackupPeriodMs()
{
    // Hundredths of a minute; a zero or negative period would back up without pause.
    const double ms = (double)g_nAutoSaveTime / 100.0 * 60.0 * 1000.0;
    return ms < 1000.0 ? 1000u : (unsigned)ms;
}

void CMainFrame::StartBackupTimer()
{
    KillBackupTimer();
    m_nBackupTimer = startTimer((int)BackupPeriodMs());
}

void CMainFrame::KillBackupTimer()
{
    if (m_nBackupTimer) killTimer(m_nBackupTimer);
    m_nBackupTimer = 0;
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nBackupTimer && m_nBackupTimer) {
        OnTimer(ID_TIMER_BACKUP);
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::OnTimer(int id)
{
    if (id != ID_TIMER_BACKUP) return;
    if (g_bAutoSave) {
        AutoBackup();
        StartBackupTimer();
    } else {
        KillBackupTimer();
    }
}

void CMainFrame::SetClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

void CMainFrame::AutoBackup()
{
    CNrvDocTemplate* tmpl = theApp.m_pDocTemplate;
    if (!tmpl) return;
    const QString folder = Q(AfxGetProgramFolder()) + QStringLiteral("backup/");
    if (!theApp.EnsureFolder(C(folder), TRUE)) return;
    const QDateTime now = Clock() ? Clock()() : QDateTime::currentDateTime();
    const QString stem = folder + QStringLiteral("20") + now.toString(QStringLiteral("yyMMdd"));
    // Two designs of one title each keep a file of their own.
    std::set<QString> used;
    for (CNrvEmbDoc* doc : tmpl->GetDocuments()) {
        const QString title = Q(doc->GetTitle());
        QString path = stem + title + QStringLiteral(".nvd");
        for (int n = 2; used.count(path); ++n) path = stem + title + QStringLiteral(" (%1).nvd").arg(n);
        used.insert(path);
        doc->SaveCopyAs(C(path));
    }
}

BOOL CMainFrame::OnClose()
{
    theApp.SaveGlobalSettings();
    theApp.WriteProfileString(L"Settings", L"MainFrameGeometry", C(QString::fromLatin1(saveGeometry().toHex())));
    theApp.WriteProfileString(L"Settings", L"MainFrameState", C(QString::fromLatin1(saveState().toHex())));
    if (CNrvEmbView* view = GetActiveEmbView()) view->GetDocument()->GetStyle()->SaveDisplaySettings();
    if (theApp.m_pDocTemplate && !theApp.m_pDocTemplate->CloseAllDocuments()) return FALSE;
    KillBackupTimer();
    return TRUE;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!OnClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) theApp.OpenDocumentFile(C(url.toLocalFile()));
    event->acceptProposedAction();
}

#include "app/childfrm.h"

#include <QCloseEvent>
#include <QGridLayout>

#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "panes/ruler_bar.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"

CChildFrame::CChildFrame(CNrvDocTemplate* docTemplate, CNrvEmbDoc* doc, QWidget* parent)
    : QMdiSubWindow(parent), m_pTemplate(docTemplate), m_pDoc(doc)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_pCorner = new CRulerCorner(body);
    m_pVertRuler = new CHyRulerBar(false, body);
    m_pHorzRuler = new CHyRulerBar(true, body);
    m_pView = new CNrvEmbView(doc, body);
    // Guide lines dragged out of the rulers are drawn on the view and go into its design.
    RULER_VIEW hooks;
    hooks.pWidget = m_pView->viewport();
    hooks.pSurface = m_pView;
    hooks.style = [view = m_pView] { return view->GetStyle(); };
    hooks.prepare = [view = m_pView](DRAW_PARA* dp, CDC* dc) { view->PrepareDrawPara(dp, dc, 1, 0); };
    m_pVertRuler->SetView(hooks);
    m_pHorzRuler->SetView(hooks);
    grid->addWidget(m_pCorner, 0, 0);
    grid->addWidget(m_pHorzRuler, 0, 1);
    grid->addWidget(m_pVertRuler, 1, 0);
    grid->addWidget(m_pView, 1, 1);
    setWidget(body);
    ShowRulers(m_bShowRulers);
}

CChildFrame::~CChildFrame()
{
    theApp.WriteErrorLog(L"ChildFrame");
}

void CChildFrame::SetHorzRulerPos(int pos) { m_pHorzRuler->SetPos(pos); }

void CChildFrame::SetVertRulerPos(int pos) { m_pVertRuler->SetPos(pos); }

void CChildFrame::SetRulerScale(double scale)
{
    m_pHorzRuler->SetScale(scale);
    m_pVertRuler->SetScale(scale);
    update();
}

void CChildFrame::SetRulerMousePos(int x, int y)
{
    m_pHorzRuler->SetMousePos(x);
    m_pVertRuler->SetMousePos(y);
}

void CChildFrame::ShowRulers(int show)
{
    m_bShowRulers = show;
    m_pHorzRuler->setVisible(show != 0);
    m_pVertRuler->setVisible(show != 0);
    m_pCorner->setVisible(show != 0);
}

void CChildFrame::OnUpdateFrameTitle()
{
    if (!theApp.GetMainFrame() || !m_pDoc || !m_pView) return;
    // The template knows the tab's caption (the file's name with its extension).
    if (m_pTemplate) m_pTemplate->UpdateFrameTitles(m_pDoc);
    else setWindowTitle(QString::fromStdString(m_pDoc->GetTitle().ToUtf8()));
}

void CChildFrame::OnActivated()
{
    // This window's own design: the panes, the status bar and the view's commands follow it.
    if (theApp.GetMainFrame() && m_pView && m_pDoc) m_pView->RefreshStatusAndPanes();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!m_pTemplate->SaveModified(m_pDoc)) {
        event->ignore();
        return;
    }
    event->accept();
    QMdiSubWindow::closeEvent(event);
    // The view goes with this window; the document follows once it is gone.
    CNrvDocTemplate* tmpl = m_pTemplate;
    CNrvEmbDoc* doc = m_pDoc;
    m_pDoc = nullptr;
    connect(this, &QObject::destroyed, [tmpl, doc] { tmpl->OnFrameClosed(doc); });
}

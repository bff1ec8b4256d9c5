#include "app/childfrm.h"

#include <QCloseEvent>

#include "app/doc_template.h"
#include "view/nrvembview.h"

CChildFrame::CChildFrame(CNrvDocTemplate* docTemplate, CNrvEmbDoc* doc, QWidget* parent)
    : QMdiSubWindow(parent), m_pTemplate(docTemplate), m_pDoc(doc)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_pView = new CNrvEmbView(doc, this);
    setWidget(m_pView);
}

CChildFrame::~CChildFrame() = default;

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

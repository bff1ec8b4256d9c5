#include "view/nrvembview.h"

#include <QPainter>

#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/settings.h"

CNrvEmbView::CNrvEmbView(CNrvEmbDoc* doc, QWidget* parent) : QAbstractScrollArea(parent), m_pDoc(doc)
{
    // The frame counts its live views: the last design closed leaves the panes empty.
    if (CMainFrame* frame = theApp.GetMainFrame()) ++frame->m_nViewCount;
}

CNrvEmbView::~CNrvEmbView()
{
    if (CMainFrame* frame = theApp.GetMainFrame()) --frame->m_nViewCount;
}

void CNrvEmbView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int c = g_clrWorkViewBkColor;
    p.fillRect(viewport()->rect(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

void CNrvEmbView::SetMessageHandler(UINT msg, MessageHandler handler)
{
    if (handler)
        m_messageHandlers[msg] = std::move(handler);
    else
        m_messageHandlers.erase(msg);
}

LRESULT CNrvEmbView::OnViewMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = m_messageHandlers.find(msg);
    return it == m_messageHandlers.end() ? 0 : it->second(wParam, lParam);
}

/*
 * Wraps each page in its own QScrollArea when the tab is added, so the tab widget holds frames,
 * not pages. Page() undoes that wrapping, and both the page lookup and the minimum width go
 * through it.
 */
#include "panes/tab_ctrl_complex.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

#include <algorithm>

#include "globals/settings.h"

CTabCtrlComplex::CTabCtrlComplex(QWidget* parent) : QTabWidget(parent) {}

CTabCtrlComplex::~CTabCtrlComplex() = default;

int CTabCtrlComplex::AddTab(QWidget* page, const QString& caption, const QIcon& picture)
{
    // A pane lower than the page scrolls it rather than squeeze its controls over each other.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    // Decided once per tab: tabs already added keep their look if g_nLanguange changes later.
    const bool arabic = g_nLanguange == 9;
    const int position = addTab(scroll, arabic ? QIcon() : picture, arabic ? caption : QString());
    setTabToolTip(position, caption);
    return position;
}

QWidget* CTabCtrlComplex::Page(int position) const
{
    // A position out of range makes widget() null, and null is returned; a widget that is no
    // scroll area is returned itself.
    auto* scroll = qobject_cast<QScrollArea*>(widget(position));
    return scroll ? scroll->widget() : widget(position);
}

int CTabCtrlComplex::PagePosition(const QWidget* page) const
{
    for (int i = 0; i < count(); ++i)
        if (Page(i) == page) return i;
    return -1;
}

QSize CTabCtrlComplex::minimumSizeHint() const
{
    // As wide as the widest page with room for its scroll bar, so that no label is cut.
    const QSize strip = QTabWidget::minimumSizeHint();
    int width = 0;
    for (int i = 0; i < count(); ++i)
        if (const QWidget* page = Page(i)) width = std::max(width, page->minimumSizeHint().width());
    // Widest page 240 and scroll bar 16 ask for 256, unless the strip needs more. Height comes
    // from the strip alone, because pages scroll vertically.
    width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(std::max(strip.width(), width), strip.height());
}

void CTabCtrlComplex::UseBaseLook()
{
    setDocumentMode(true);
    setTabsClosable(false);
    setUsesScrollButtons(false);
    setMovable(false);
    tabBar()->setExpanding(false);
    tabBar()->setIconSize(QSize(24, 24));
    setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
}

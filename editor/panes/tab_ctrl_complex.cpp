#include "panes/tab_ctrl_complex.h"

#include <QTabBar>

#include "globals/settings.h"

CTabCtrlComplex::CTabCtrlComplex(QWidget* parent) : QTabWidget(parent) {}

CTabCtrlComplex::~CTabCtrlComplex() = default;

int CTabCtrlComplex::AddTab(QWidget* page, const QString& caption, const QIcon& picture)
{
    const bool arabic = g_nLanguange == 9;
    const int position = addTab(page, arabic ? QIcon() : picture, arabic ? caption : QString());
    setTabToolTip(position, caption);
    return position;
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

/*
 * Joins a four-button toolbar to the object list and keeps both in step with the current design.
 * SetStyle hands the design to the list only while the pane is visible; otherwise the list is
 * emptied and m_bStale records that it must be filled again, which showEvent does through
 * OnShowPane. Button presses go through OnToolbarCommand, which either folds the list's groups or
 * sends a command to the frame, and then UpdateToolbar works out anew which buttons are enabled.
 */
#include "panes/primitivelist_bar.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>

#include "globals/frame_services.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "panes/primitivelist_view.h"

namespace {

struct Button {
    UINT id;
    int tipId;
};
const Button kButtons[] = {{33141, 56004}, {33142, 56005}, {33143, 56006}, {33144, 56007}};

// Toolbar 152's pictures, 24 x 24.
QIcon ButtonPicture(UINT id)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    switch (id) {
    case 33141:
    case 33142:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 5.5, 13, 13));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        // Both fold buttons share the box and the level stroke, a minus; the upright stroke makes
        // it a plus for expand.
        if (id == 33142) p.drawLine(QPointF(12, 8.5), QPointF(12, 15.5));
        break;
    case 33143:  // an open padlock
        p.setBrush(QColor(220, 170, 40));
        p.drawRect(QRectF(5.5, 11.5, 13, 9));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is a half circle.
        p.drawArc(QRectF(11.5, 3.5, 9, 12), 0, 180 * 16);
        p.drawLine(QPointF(20.5, 9.5), QPointF(20.5, 11));
        break;
    default:  // an eye
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3.5, 7.5, 17, 9));
        p.setBrush(QColor(30, 80, 200));
        p.drawEllipse(QRectF(9, 9, 6, 6));
        break;
    }
    return QIcon(pm);
}

}  // namespace

CWorkspaceToolBar::CWorkspaceToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("59393"));
    setIconSize(QSize(24, 24));
    setMovable(false);
    setFloatable(false);
    for (const Button& b : kButtons) {
        const QString tip = QString::fromStdString(g_LoadResString(b.tipId).ToUtf8());
        QAction* a = addAction(ButtonPicture(b.id), tip);
        a->setToolTip(tip);
        // The command id travels in the action's data; GetAction, the pane's connections and
        // UpdateToolbar all read it from there.
        a->setData(b.id);
    }
}

QAction* CWorkspaceToolBar::GetAction(UINT id) const
{
    for (QAction* a : actions())
        if (a->data().toUInt() == id) return a;
    return nullptr;
}

CPrimitivelistBar::CPrimitivelistBar(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    auto* inner = new QWidget(this);
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pToolBar = new CWorkspaceToolBar(inner);
    m_pView = new CPrimitivelistView(inner);
    layout->addWidget(m_pToolBar);
    layout->addWidget(m_pView, 1);
    // The header and four rows stay in sight when the pane shares its dock with others, and the
    // table's columns (270 pixels) fit beside the scroll bar.
    m_pView->setMinimumHeight(50 + 4 * 36);
    m_pView->setMinimumWidth(270 + 2 * m_pView->frameWidth() + m_pView->verticalScrollBar()->sizeHint().width());
    setWidget(inner);
    setFocusPolicy(Qt::StrongFocus);
    inner->setFocusPolicy(Qt::StrongFocus);
    for (QAction* a : m_pToolBar->actions()) {
        const UINT id = a->data().toUInt();
        // The id is captured by value because it is a local of the loop and is gone when the
        // action fires.
        connect(a, &QAction::triggered, this, [this, id] { OnToolbarCommand(id); });
    }
    UpdateToolbar();
}

void CPrimitivelistBar::SetStyle(CNrvStyle* style)
{
    m_pStyle = style;
    m_bHasStyle = style ? 1 : 0;
    if (m_pView) {
        if (isVisible()) {
            m_pView->SetStyle(style);
            m_bStale = false;
        } else {
            // A hidden list keeps no rows: their objects may go before it is shown again.
            m_pView->SetStyle(nullptr);
            // Without a design there is nothing to rebuild, so the emptied list already counts as
            // up to date.
            m_bStale = style != nullptr;
        }
    }
    UpdateToolbar();
}

void CPrimitivelistBar::OnShowPane()
{
    m_bStale = false;
    if (m_pView) m_pView->SetStyle(m_pStyle);
    UpdateToolbar();
}

void CPrimitivelistBar::showEvent(QShowEvent* e)
{
    QDockWidget::showEvent(e);
    // The second test also catches a list that holds another design than the pane, even if nothing
    // marked it stale.
    if (m_pView && (m_bStale || m_pView->GetStyle() != m_pStyle)) OnShowPane();
}

void CPrimitivelistBar::Refresh(int scrollToSelection)
{
    if (!m_pView) return;
    if (!isVisible()) {
        // Objects may have come or gone: the rows are made again when the pane is shown.
        if (m_pStyle) {
            m_pView->SetStyle(nullptr);
            m_bStale = true;
        }
        // The buttons are left as they are here, since OnShowPane updates them along with the
        // rows.
        return;
    }
    if (scrollToSelection) m_pView->ScrollToSelection();
    m_pView->viewport()->update();
    UpdateToolbar();
}

// A command is enabled only if it would change something: collapse needs an expanded group, expand
// a collapsed one, and the last two a locked or hidden object.
int CPrimitivelistBar::IsToolbarCommandEnabled(UINT id) const
{
    if (!m_bHasStyle || !m_pStyle || !m_pView) return 0;
    switch (id) {
    case 33141: return m_pView->HasExpandableUnit(1);
    case 33142: return m_pView->HasExpandableUnit(0);
    case 33143: return m_pStyle->HasLockedObject();
    case 33144: return m_pStyle->HasHiddenObject();
    default: return 0;
    }
}

void CPrimitivelistBar::UpdateToolbar()
{
    for (QAction* a : m_pToolBar->actions()) a->setEnabled(IsToolbarCommandEnabled(a->data().toUInt()) != 0);
}

void CPrimitivelistBar::OnToolbarCommand(UINT id)
{
    if (!m_pView || !m_pStyle) return;
    switch (id) {
    case 33141: m_pView->ExpandAll(0); break;
    case 33142: m_pView->ExpandAll(1); break;
    case 33143:
        // Unlocking, like showing below, changes the design and not just the list, so it is sent
        // as a command to the frame; the repaint then shows the new state.
        m_pView->SendToFrame(CPrimitivelistView::WM_PANE_COMMAND, 33157, 0);
        m_pView->viewport()->update();
        break;
    case 33144:
        m_pView->SendToFrame(CPrimitivelistView::WM_PANE_COMMAND, 33161, 0);
        m_pView->viewport()->update();
        break;
    default: return;
    }
    // Takes the focus back from the toolbar to the list. The buttons are updated afterwards
    // because the command may have changed their conditions: once all groups are collapsed,
    // collapse goes grey.
    m_pView->setFocus();
    UpdateToolbar();
}

// Keys that reach the pane itself go to the design view. Accepting the event stops Qt from
// offering it to the parent widget as well.
void CPrimitivelistBar::keyPressEvent(QKeyEvent* e)
{
    CPrimitivelistView::ForwardKey(e);
    e->accept();
}

// A wheel turn outside the list, such as over the toolbar, scrolls the list too.
void CPrimitivelistBar::wheelEvent(QWheelEvent* e)
{
    if (m_pView) QApplication::sendEvent(m_pView->viewport(), e);
}

/*
 * Turns mouse presses on the tool bar's buttons into timed repeat steps for the active design
 * view. An event filter on the buttons sorts presses and releases by mouse button and starts or
 * stops one shared single-shot timer. Each tick posts the held command with its direction and
 * starts the timer again.
 */
#include "panes/stitch_run_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "globals/frame_services.h"

CStitchRunBar::CStitchRunBar(const QString& title, QWidget* parent) : QToolBar(title, parent)
{
    m_pTimer = new QTimer(this);
    m_pTimer->setSingleShot(true);
    connect(m_pTimer, &QTimer::timeout, this, &CStitchRunBar::OnTick);
}

QToolButton* CStitchRunBar::GetButton(UINT id) const
{
    for (QAction* a : actions())
        if (a->data().toUInt() == id) return qobject_cast<QToolButton*>(widgetForAction(a));
    return nullptr;
}

void CStitchRunBar::actionEvent(QActionEvent* e)
{
    // The base class has to run first: it creates the button that widgetForAction looks up below.
    QToolBar::actionEvent(e);
    // Each button's presses come here first (before any filter installed after the button).
    if (e->type() == QEvent::ActionAdded)
        if (QWidget* w = widgetForAction(e->action())) w->installEventFilter(this);
}

void CStitchRunBar::BeginHold(QToolButton* button, int forward)
{
    if (!button || !button->defaultAction()) return;
    m_pHeldButton = button;
    m_nHeldId = button->defaultAction()->data().toUInt();
    m_nDirection = forward;
    // Starting a running timer restarts it, so a second press replaces the hold before it.
    m_pTimer->start(FIRST_DELAY);
}

void CStitchRunBar::EndHold()
{
    m_pTimer->stop();
}

void CStitchRunBar::OnRightPress(QToolButton* button)
{
    if (!button || !g_FrameServices().GetActiveEmbView()) return;
    // A Qt button goes down by itself only for the left button, so a right press sets the look by
    // hand.
    button->setDown(true);
    button->repaint();
    BeginHold(button, 1);
}

void CStitchRunBar::OnTick()
{
    // Restarted per tick, so a busy view delays the next step rather than piling them up.
    if (g_FrameServices().GetActiveEmbView()) g_FrameServices().PostViewMessage(WM_RUNBAR_STEP, m_nHeldId, m_nDirection);
    // The first repeat comes after 500 ms, later ones about 100 ms apart.
    m_pTimer->start(REPEAT_DELAY);
}

bool CStitchRunBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || button->parentWidget() != this) return QToolBar::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // The second press of a quick pair arrives as a double click and counts as a press.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return QToolBar::eventFilter(watched, event);
    const Qt::MouseButton which = static_cast<QMouseEvent*>(event)->button();
    const bool hasView = g_FrameServices().GetActiveEmbView() != nullptr;
    if (which == Qt::LeftButton) {
        if (type == QEvent::MouseButtonRelease) {
            EndHold();
            return false;  // the button delivers its command: one step
        }
        // A swallowed press leaves the button up, so its release triggers no command.
        if (!hasView) return true;
        BeginHold(button, 0);
        return false;
    }
    if (which == Qt::RightButton) {
        if (type == QEvent::MouseButtonRelease) {
            EndHold();
            if (hasView) {
                button->setDown(false);
                button->repaint();
            }
            return true;
        }
        OnRightPress(button);
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

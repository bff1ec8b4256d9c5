/*
 * Captures a key combination instead of text once an owner is set. event passes Tab to
 * keyPressEvent, which gathers modifiers or stores a virtual key and then calls the owner's
 * callback; without an owner both leave the key to QLineEdit.
 */
#include "panes/hotkey_edit.h"

#include <QKeyEvent>

#include "afxvkeys.h"

CHotKeyEdit::CHotKeyEdit(QWidget* parent) : QLineEdit(parent) {}

void CHotKeyEdit::SetOwner(QObject* owner, Notify notify)
{
    m_pOwner = owner;
    m_notify = std::move(notify);
}

bool CHotKeyEdit::event(QEvent* event)
{
    // Tab would move the focus before the key reached the capture.
    if (m_pOwner && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CHotKeyEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_pOwner) return QLineEdit::keyPressEvent(event);
    const Qt::KeyboardModifiers held = event->modifiers();
    int add = 0;
    switch (event->key()) {
    case Qt::Key_Control: add = 2; break;
    case Qt::Key_Shift: add = 4; break;
    case Qt::Key_Alt: add = 1; break;
    default: break;
    }
    if (add) {
        m_nModifiers |= add;
        m_bModifierDown = 1;
        // Modifiers already held are added too: pressing Shift while Ctrl is down gives 4 and 2,
        // so 6.
        if (held & Qt::AltModifier) m_nModifiers |= 1;
        if (held & Qt::ControlModifier) m_nModifiers |= 2;
        if (held & Qt::ShiftModifier) m_nModifiers |= 4;
        if (m_notify) m_notify(FALSE, TRUE);
        return;
    }
    const UINT vk = AfxVirtualKeyFromQt(event->key(), (held & Qt::KeypadModifier) ? 1 : 0);
    // A key without a virtual key code is not captured and goes to the line edit; a captured one
    // types no text.
    if (!vk) return QLineEdit::keyPressEvent(event);
    m_bKeyDown = 1;
    m_nVirtKey = (int)vk;
    if (m_notify) m_notify(TRUE, FALSE);
}

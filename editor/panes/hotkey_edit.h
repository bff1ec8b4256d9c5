// The edit field in which the shortcut page captures a key combination: modifiers accumulate
// while they are pressed, any other key becomes the key, and the owner hears of each change.
#pragma once

#include <QLineEdit>

#include <functional>

#include "afx.h"

class CHotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    // keyChanged and modifiersChanged, one of them TRUE.
    using Notify = std::function<void(BOOL keyChanged, BOOL modifiersChanged)>;

    explicit CHotKeyEdit(QWidget* parent = nullptr);

    // Without an owner every key takes its normal way.
    void SetOwner(QObject* owner, Notify notify);

    QObject* m_pOwner = nullptr;
    int m_bModifierDown = 0;
    int m_nModifiers = 0;  // 1 Alt, 2 Ctrl, 4 Shift; the owner clears them for a new capture
    int m_bKeyDown = 0;
    int m_nVirtKey = 0;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Notify m_notify;
};

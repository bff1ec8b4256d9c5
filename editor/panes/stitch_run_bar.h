// The run bar: each button walks the stitch cursor by its unit. A left click is one step back; a
// button held down repeats its step, backwards with the left button and forwards with the right.
#pragma once

#include <QToolBar>

#include "afx.h"

class QTimer;
class QToolButton;

class CStitchRunBar : public QToolBar {
    Q_OBJECT
public:
    enum { WM_RUNBAR_STEP = 0x465, FIRST_DELAY = 500, REPEAT_DELAY = 100 };

    explicit CStitchRunBar(const QString& title, QWidget* parent = nullptr);

    // The repeat of a held button: its command, 0 for the left button and 1 for the right.
    void BeginHold(QToolButton* button, int forward);
    void EndHold();
    // A right press that the frame took for its own single step still starts the repeat here.
    void OnRightPress(QToolButton* button);

    QTimer* GetTimer() const { return m_pTimer; }
    UINT GetHeldCommand() const { return m_nHeldId; }
    int GetDirection() const { return m_nDirection; }
    QToolButton* GetButton(UINT id) const;

protected:
    void actionEvent(QActionEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTick();

    QTimer* m_pTimer;
    UINT m_nHeldId = 0;
    int m_nDirection = 0;
    QToolButton* m_pHeldButton = nullptr;
};

// The copy toolbar's parts: number boxes with a spin (CMyToolbarSpinEditBoxButton, made of a
// filtering CNumEdit and a formatted CNumSpinCtrl) whose every change is passed to the design
// view as the box's notify command, small pictures (CMyToolbarImage1 to 6) and unit labels
// (CMyToolbarLabel). The view reads the new value from the focused box.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "afx.h"

// The notify command of a box id, 0 for a box without one.
UINT g_GetToolbarBoxNotifyCommand(UINT boxId);

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    UINT m_nCommandId = 0;  // the id of its toolbar box

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // FALSE for a point or exponent letter that was refused, which tells the view nothing.
    bool OnChar(int ch, QKeyEvent* event);
};

class CNumSpinCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CNumSpinCtrl(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy) { m_pBuddy = buddy; }
    QLineEdit* GetBuddy() const { return m_pBuddy; }
    void SetDecimalPlaces(int n) { m_nDecimalPlaces = n; }
    void SetTrimTrailingZeros(BOOL trim) { m_bTrimZeros = trim; }
    void SetRangeAndDelta(double minimum, double maximum, double delta);
    // Writes the value into the buddy and sets the position.
    void SetPos(double value);
    int GetPos() const { return m_nPos; }
    int GetRangeSteps() const { return m_nRangeSteps; }
    // The buddy's text as a number; 0 without a buddy.
    double GetBuddyValue() const;
    QString FormatValue(double value) const;
    // One step: +1 the up arrow, -1 the down arrow. Writes the buddy and notifies the view;
    // always allowed (0).
    int OnDeltaPos(int delta);

    UINT m_nCommandId = 0;
    double m_dMin = 0.0;
    double m_dMax = 100.0;
    double m_dDelta = 1.0;
    int m_nRangeSteps = 100;
    int m_nDecimalPlaces = -1;  // -1: general format
    BOOL m_bTrimZeros = 1;
    char m_chDecimalPoint = '.';
    // The wrap style: stepping past one end goes to the other.
    BOOL m_bWrap = 0;

    static constexpr int kWidth = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetPosFromValue(double value);
    void Repeat();

    QPointer<QLineEdit> m_pBuddy;
    int m_nPos = 0;
    int m_nDirection = 0;
    QElapsedTimer m_held;
    QTimer m_repeat;
};

class CMyToolbarSpinEditBoxButton : public QWidget {
    Q_OBJECT
public:
    // The edit and spin are made at once, with the range, decimals and value of the box id.
    CMyToolbarSpinEditBoxButton(UINT id, int width, QWidget* parent = nullptr);

    CNumEdit* GetEdit() const { return m_pEdit; }
    CNumSpinCtrl* GetSpin() const { return m_pSpin; }

private:
    CNumEdit* m_pEdit;
    CNumSpinCtrl* m_pSpin;
};

// A 16 x 16 picture button with no text.
class CMyToolbarImage : public QWidget {
    Q_OBJECT
public:
    CMyToolbarImage(UINT id, unsigned bitmapId, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(16, 22); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
};

class CMyToolbarImage1 : public CMyToolbarImage {
public:
    explicit CMyToolbarImage1(UINT id = 0, QWidget* parent = nullptr) : CMyToolbarImage(id, 292, parent) {}
};
class CMyToolbarImage2 : public CMyToolbarImage {
public:
    explicit CMyToolbarImage2(UINT id = 0, QWidget* parent = nullptr) : CMyToolbarImage(id, 294, parent) {}
};
class CMyToolbarImage3 : public CMyToolbarImage {
public:
    explicit CMyToolbarImage3(UINT id = 0, QWidget* parent = nullptr) : CMyToolbarImage(id, 293, parent) {}
};
class CMyToolbarImage4 : public CMyToolbarImage {
public:
    explicit CMyToolbarImage4(UINT id = 0, QWidget* parent = nullptr) : CMyToolbarImage(id, 295, parent) {}
};
class CMyToolbarImage5 : public CMyToolbarImage {
public:
    explicit CMyToolbarImage5(UINT id = 0, QWidget* parent = nullptr) : CMyToolbarImage(id, 296, parent) {}
};
class CMyToolbarImage6 : public CMyToolbarImage {
public:
    explicit CMyToolbarImage6(UINT id = 0, QWidget* parent = nullptr) : CMyToolbarImage(id, 297, parent) {}
};

// A text label, always drawn as enabled.
class CMyToolbarLabel : public QLabel {
    Q_OBJECT
public:
    CMyToolbarLabel(UINT id, const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The numeric field of the panels, pages, dialogs and panes: filters typed characters into a
// decimal number, shows a value with 0 to 3 decimals, keeps optional limits, has a blank
// no-value state (a parameter that differs among the selected objects), and owns a two-arrow spin
// that sits in the field's parent at the field's right edge. Owners learn of every change of the
// text through textChanged. Numbers are read and written with "." whatever the locale.
#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

class CGeneralEdit;

class CGeneralSpin : public QWidget {
    Q_OBJECT
public:
    CGeneralSpin(CGeneralEdit* buddy, QWidget* parent);

    // One step of the arrows: delta -1 is the up arrow (raises the value), +1 the down arrow;
    // held arrows give larger deltas. 1 when the step was refused, else 0.
    int OnDeltaPos(int delta);
    CGeneralEdit* GetBuddy() const { return m_pBuddy; }

    // The field's right edge and height.
    void FollowBuddy();

    static constexpr int kWidth = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Repeat();
    // Held arrows grow their step: 1, then 10, 50 and 100 after one, two and three seconds.
    int Acceleration() const;

    QPointer<CGeneralEdit> m_pBuddy;
    int m_nDirection = 0;  // -1 up arrow held, +1 down arrow held, 0 none
    QElapsedTimer m_held;
    QTimer m_repeat;
};

class CGeneralEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CGeneralEdit(QWidget* parent = nullptr);
    ~CGeneralEdit() override;

    // The window text as a number; 0 when it does not start with one.
    double GetValue() const;
    // Clamps the caller's variable to the limits that are on and shows it.
    void SetValue(double& value);
    void SetValue(const double& value);
    void SetIntValue(int& value);
    void SetNoValue();
    // The text SetValue gives a value; whether the field shows what SetValue or SetIntValue
    // wrote for a value and load flag (a blank for flag 0), not something typed over it.
    QString ValueText(double value) const;
    bool ShowsValue(double value, int loadFlag) const;
    bool ShowsIntValue(int value, int loadFlag) const;

    // Setters of the public settings below.
    void SetLimits(double minimum, double maximum, bool useMin = true, bool useMax = true);
    void SetPrecision(int decimals) { m_nPrecision = decimals; }
    void SetStep(double step) { m_dStep = step; }

    // The spin's text for a value: ten significant digits, then cut (not rounded) to the
    // precision.
    static QString SpinText(double value, int precision);
    // Leading number of a text, as the C library's conversion reads it, in the C locale.
    static double ParseNumber(const QString& text);

    CGeneralSpin* m_Spin = nullptr;
    double m_dStep = 100.0;
    double m_dMax = 0.0;
    double m_dMin = 0.0;
    int m_nPrecision = 0;
    int m_bCheckMin = 0;
    int m_bCheckMax = 0;
    int m_bNoValue = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnChar(int ch, QKeyEvent* event);
    void ReplaceWithZeroPoint();
    void MakeSpin();
    int ClampedInt(int value) const;

    QPointer<CGeneralSpin> m_pSpinGuard;
    // One guard for every field of the program: a correction that moves the focus back must not
    // set off the correction of the field that was about to get it.
    static int s_bInKillFocus;
};

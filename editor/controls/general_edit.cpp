#include "controls/general_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

int CGeneralEdit::s_bInKillFocus = 0;

namespace {

int ToInt(double v)
{
    // Limits far outside int would make the cast undefined.
    if (!(v > (double)INT_MIN)) return INT_MIN;
    if (!(v < (double)INT_MAX)) return INT_MAX;
    return (int)v;
}

}  // namespace

// ---- CGeneralSpin ----------------------------------------------------------------------------

CGeneralSpin::CGeneralSpin(CGeneralEdit* buddy, QWidget* parent) : QWidget(parent), m_pBuddy(buddy)
{
    setObjectName(QStringLiteral("1946"));  // every spin of a field has this id
    setFocusPolicy(Qt::NoFocus);
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, &CGeneralSpin::Repeat);
}

void CGeneralSpin::FollowBuddy()
{
    if (!m_pBuddy) return;
    const QRect r = m_pBuddy->geometry();
    setGeometry(r.right() - kWidth + 1, r.top(), kWidth, r.height());
    raise();
}

int CGeneralSpin::Acceleration() const
{
    const qint64 ms = m_held.isValid() ? m_held.elapsed() : 0;
    if (ms >= 3000) return 100;
    if (ms >= 2000) return 50;
    if (ms >= 1000) return 10;
    return 1;
}

int CGeneralSpin::OnDeltaPos(int delta)
{
    CGeneralEdit* e = m_pBuddy;
    // A field that is switched off or hidden keeps its value.
    if (!e || !e->isEnabled() || e->isHidden()) return 1;
    if (e->m_bNoValue) {
        e->m_bNoValue = 0;
        double v = e->m_dMin;
        e->SetValue(v);
        return 0;
    }
    const double value = e->GetValue() - delta * e->m_dStep;
    if (!std::isfinite(value)) return 1;
    const QString text = CGeneralEdit::SpinText(value, e->m_nPrecision);
    // The limits hold for the value the field will show: a step that lands on a limit within
    // the last binary digits is not refused.
    const double shown = CGeneralEdit::ParseNumber(text);
    if ((e->m_bCheckMax && shown > e->m_dMax) || (e->m_bCheckMin && shown < e->m_dMin)) return 1;
    e->setText(text);
    return 0;
}

void CGeneralSpin::Repeat()
{
    if (m_nDirection == 0) {
        m_repeat.stop();
        return;
    }
    m_repeat.setInterval(100);
    OnDeltaPos(m_nDirection * Acceleration());
}

void CGeneralSpin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // As the platform's up-down button did: the field gets the keyboard focus, so a reader of the
    // focused field sees the step.
    if (m_pBuddy) m_pBuddy->setFocus(Qt::MouseFocusReason);
    m_nDirection = event->position().y() < height() / 2.0 ? -1 : 1;
    m_held.start();
    OnDeltaPos(m_nDirection);
    m_repeat.start(500);
    update();
}

void CGeneralSpin::mouseReleaseEvent(QMouseEvent*)
{
    m_nDirection = 0;
    m_repeat.stop();
    m_held.invalidate();
    update();
}

void CGeneralSpin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const int h = height(), half = h / 2;
    const QRect boxes[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), h - half)};
    for (int i = 0; i < 2; ++i) {
        const bool down = m_nDirection == (i == 0 ? -1 : 1);
        p.fillRect(boxes[i], pal.color(down ? QPalette::Mid : QPalette::Button));
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(boxes[i].adjusted(0, 0, -1, -1));
        const QPointF c = QRectF(boxes[i]).center();
        const double s = 3.0;
        QPainterPath tri;
        if (i == 0) {
            tri.moveTo(c.x() - s, c.y() + s / 2);
            tri.lineTo(c.x() + s, c.y() + s / 2);
            tri.lineTo(c.x(), c.y() - s / 2);
        } else {
            tri.moveTo(c.x() - s, c.y() - s / 2);
            tri.lineTo(c.x() + s, c.y() - s / 2);
            tri.lineTo(c.x(), c.y() + s / 2);
        }
        tri.closeSubpath();
        p.fillPath(tri, pal.color(isEnabled() ? QPalette::ButtonText : QPalette::Mid));
    }
}

// ---- CGeneralEdit ----------------------------------------------------------------------------

CGeneralEdit::CGeneralEdit(QWidget* parent) : QLineEdit(parent)
{
    if (parent) MakeSpin();
}

CGeneralEdit::~CGeneralEdit()
{
    if (m_pSpinGuard) delete m_pSpinGuard.data();
}

void CGeneralEdit::MakeSpin()
{
    QWidget* parent = parentWidget();
    if (!parent || m_pSpinGuard) return;
    setFont(parent->font());
    m_Spin = new CGeneralSpin(this, parent);
    m_pSpinGuard = m_Spin;
    setTextMargins(0, 0, CGeneralSpin::kWidth, 0);
    m_Spin->setEnabled(isEnabled());
    if (isVisible())
        m_Spin->show();
    else if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        m_Spin->hide();
    m_Spin->FollowBuddy();
}

bool CGeneralEdit::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        if (m_pSpinGuard) {
            m_Spin->setParent(parentWidget());
            m_Spin->setVisible(parentWidget() && !isHidden());
            m_Spin->FollowBuddy();
        } else {
            MakeSpin();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_pSpinGuard) m_Spin->FollowBuddy();
        break;
    case QEvent::ShowToParent:
        if (m_pSpinGuard) {
            m_Spin->show();
            m_Spin->FollowBuddy();
        }
        break;
    case QEvent::HideToParent:
        if (m_pSpinGuard) m_Spin->hide();
        break;
    case QEvent::EnabledChange:
        if (m_pSpinGuard) m_Spin->setEnabled(isEnabled());
        break;
    default: break;
    }
    return QLineEdit::event(e);
}

double CGeneralEdit::ParseNumber(const QString& text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    const std::string s = text.toStdString();
    return strtod_l(s.c_str(), nullptr, c);
}

double CGeneralEdit::GetValue() const { return ParseNumber(text()); }

void CGeneralEdit::SetValue(double& value)
{
    if (m_bCheckMin && m_dMin > value) value = m_dMin;
    if (m_bCheckMax && value > m_dMax) value = m_dMax;
    setText(ValueText(value));
    m_bNoValue = 0;
}

QString CGeneralEdit::ValueText(double value) const
{
    if (m_bCheckMin && m_dMin > value) value = m_dMin;
    if (m_bCheckMax && value > m_dMax) value = m_dMax;
    return m_nPrecision >= 0 && m_nPrecision <= 3 ? QString::number(value, 'f', m_nPrecision) : QString();
}

void CGeneralEdit::SetValue(const double& value)
{
    double v = value;
    SetValue(v);
}

void CGeneralEdit::SetIntValue(int& value)
{
    value = ClampedInt(value);
    setText(QString::number(value));
    m_bNoValue = 0;
}

int CGeneralEdit::ClampedInt(int value) const
{
    const int lo = ToInt(m_dMin), hi = ToInt(m_dMax);
    if (m_bCheckMin && value < lo) value = lo;
    if (m_bCheckMax && value > hi) value = hi;
    return value;
}

bool CGeneralEdit::ShowsValue(double value, int loadFlag) const
{
    return text() == (loadFlag ? ValueText(value) : QString());
}

bool CGeneralEdit::ShowsIntValue(int value, int loadFlag) const
{
    return text() == (loadFlag ? QString::number(ClampedInt(value)) : QString());
}

void CGeneralEdit::SetNoValue()
{
    setText(QString());
    m_bNoValue = 1;
}

void CGeneralEdit::SetLimits(double minimum, double maximum, bool useMin, bool useMax)
{
    m_dMin = minimum;
    m_dMax = maximum;
    m_bCheckMin = useMin ? 1 : 0;
    m_bCheckMax = useMax ? 1 : 0;
}

QString CGeneralEdit::SpinText(double value, int precision)
{
    // Ten significant digits with the position of the point, as the C library's digit
    // conversion gives them; our own, so that no locale comes in.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 9);
    const std::string sci(buf, r.ptr);  // "d.ddddddddde+XX"
    const size_t epos = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < epos; ++i)
        if (sci[i] >= '0' && sci[i] <= '9') digits += sci[i];
    int d = std::atoi(sci.c_str() + epos + 1) + 1;
    if (value == 0.0) d = 0;
    std::string text;
    if (d > 0) {
        // Beyond ten digits the integer part is filled with zeros.
        if ((int)digits.size() < d) digits.append(d - digits.size(), '0');
        text = digits.substr(0, d) + "." + digits.substr(d);
    } else {
        text = "0." + std::string(-d, '0') + digits;
    }
    const size_t point = text.find('.');
    if (precision <= 0)
        text.resize(point);
    else if (point + 1 + precision < text.size())
        text.resize(point + 1 + precision);
    if (std::signbit(value) && value != 0.0) text.insert(text.begin(), '-');
    return QString::fromStdString(text);
}

void CGeneralEdit::ReplaceWithZeroPoint()
{
    setText(QStringLiteral("0."));
    setFocus();
    deselect();
    setCursorPosition(text().size());
}

void CGeneralEdit::keyPressEvent(QKeyEvent* event)
{
    m_bNoValue = 0;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();

    // The keypad's decimal key (either form) puts a point at the end when there is none yet.
    if ((mods & Qt::KeypadModifier) && (key == Qt::Key_Period || key == Qt::Key_Comma)) {
        if (!text().contains(QLatin1Char('.'))) {
            setText(text() + QLatin1Char('.'));
            deselect();
            setCursorPosition(text().size());
        }
        // The character of the key comes after: the rules below decide on it.
        if (!event->text().isEmpty()) OnChar(event->text().at(0).unicode(), event);
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_pSpinGuard && !(mods & Qt::AltModifier)) {
        m_Spin->OnDeltaPos(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    // Keys that make no character of the field's own go to the default handling (the dialog
    // answers Enter, Escape and Tab; Alt makes a mnemonic).
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
        key == Qt::Key_Backtab || (mods & Qt::AltModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A signed field's editing keys act on the field: select all, the clipboard, undo and redo.
    // A field for non-negative values takes digits and the point only: there the control keys
    // are swallowed below, so that no paste brings a sign or a letter in.
    const bool signedMode = !m_bCheckMin || m_dMin < 0;
    if (signedMode)
        for (QKeySequence::StandardKey k : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                            QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
            if (event->matches(k)) {
                QLineEdit::keyPressEvent(event);
                return;
            }
    int ch = -1;
    if (key == Qt::Key_Backspace) {
        ch = 8;
    } else if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        ch = key - Qt::Key_A + 1;  // the control character of the letter
    } else if (!event->text().isEmpty() && event->text().at(0).unicode() >= 32 &&
               event->text().at(0).unicode() != 127) {
        ch = event->text().at(0).unicode();  // Delete and the like make no character
    }
    if (ch < 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    OnChar(ch, event);
}

void CGeneralEdit::OnChar(int ch, QKeyEvent* event)
{
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool hasPoint = text().contains(QLatin1Char('.'));
    auto pass = [&] {
        QLineEdit::keyPressEvent(event);
        m_bNoValue = 0;
    };
    const bool signedMode = !m_bCheckMin || m_dMin < 0;
    if (signedMode) {
        if (ch == '-') {
            if (selStart == 0) pass();
        } else if (ch == '.') {
            if (!hasPoint && m_nPrecision != 0) pass();
        } else if ((ch >= '0' && ch <= '9') || ch < 32) {
            pass();
        }
        return;
    }
    if (ch == '.') {
        if (!hasPoint && m_nPrecision > 0) {
            if (text().isEmpty())
                ReplaceWithZeroPoint();
            else
                pass();
        } else if (selStart == 0) {
            ReplaceWithZeroPoint();
        }
    } else if (ch == 8) {
        QLineEdit::keyPressEvent(event);
    } else if (ch >= '0' && ch <= '9') {
        pass();
    }
}

void CGeneralEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A menu takes no focus from the field on the platform the control comes from.
    if (event->reason() == Qt::PopupFocusReason || s_bInKillFocus) return;
    const double value = GetValue();
    if (m_bNoValue) return;
    const bool low = m_bCheckMin && m_dMin > value;
    if (!low && !(m_bCheckMax && value > m_dMax)) return;
    s_bInKillFocus = 1;
    double corrected = low ? m_dMin : m_dMax;
    SetValue(corrected);
    setFocus();
    s_bInKillFocus = 0;
}

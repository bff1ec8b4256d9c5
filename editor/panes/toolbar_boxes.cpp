/*
 * Lets the user type or step counts, spacings and angles, and passes changes on as commands.
 * kBoxes ties a box id to its notify command, range, step, decimals and start value. The value
 * lives in the edit's text: the spin parses it before a step and writes it back, and the spin's
 * position is only derived from it. A typed character goes through keyPressEvent, OnChar and
 * Notify, a click or held arrow through OnDeltaPos, SetPos and Notify. Notify comes last on both
 * paths, because the view reads the text when the command arrives.
 */
#include "panes/toolbar_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "controls/control_bitmaps.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"

namespace {

// The initial function runs when a box is built and so picks up the global as it stands then; a
// spacing of 25 is shown as 2.5.
struct BoxSpec {
    UINT id;
    UINT notify;
    double min, max, delta;
    int decimals;
    double (*initial)();
};

// Spacings are kept in tenths of a millimetre and shown in millimetres.
const BoxSpec kBoxes[] = {
    {33263, 33520, 1, 50, 1, 0, [] { return (double)g_nArrayRowSum; }},
    {33264, 33521, 1, 50, 1, 0, [] { return (double)g_nArrayColSum; }},
    {33265, 33522, -10000, 10000, 0.1, 1, [] { return g_nArrayHSpace / 10.0; }},
    {33266, 33523, -10000, 10000, 0.1, 1, [] { return g_nArrayVSpace / 10.0; }},
    {33269, 33524, 2, 50, 1, 0, [] { return (double)g_nWreathSum; }},
    {33270, 33525, -10000, 10000, 0.1, 1, [] { return g_nWreathSpace / 10.0; }},
    {33271, 33526, -179, 180, 1, 0, [] { return (double)g_nWreathAngle; }},
    {33274, 33527, 2, 50, 1, 0, [] { return (double)g_nLinearSum; }},
    {33275, 33528, -10000, 10000, 0.1, 1, [] { return g_nLinearSpace / 10.0; }},
    {33276, 33529, -179, 180, 1, 0, [] { return (double)g_nLinearAngle; }},
};

const BoxSpec* FindBox(UINT id)
{
    for (const BoxSpec& b : kBoxes)
        if (b.id == id) return &b;
    return nullptr;
}

// The design view learns of the change through the command route.
void Notify(UINT boxId)
{
    // An id that is not in kBoxes gives 0 and sends nothing.
    const UINT notify = g_GetToolbarBoxNotifyCommand(boxId);
    if (!notify) return;
    if (CCommandRegistry* commands = g_FrameServices().GetCommands()) commands->TriggerCommand(notify);
}

// The C locale keeps the point as decimal sign whatever the user's locale is. Parsing stops at the
// first character that does not fit, so empty text or a lone minus gives 0, and 2.5e gives 2.5.
double ParseNumber(const QString& text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    const std::string s = text.toStdString();
    return strtod_l(s.c_str(), nullptr, c);
}

}  // namespace

UINT g_GetToolbarBoxNotifyCommand(UINT boxId)
{
    const BoxSpec* b = FindBox(boxId);
    return b ? b->notify : 0;
}

// ---- CNumEdit --------------------------------------------------------------------------------

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {}

// Reduces the key press to a character code and then chooses who handles it. Ctrl+A to Ctrl+Z
// become 1 to 26, so Ctrl+H is 8 like Backspace and Ctrl+M is 13 like Enter.
void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    int ch = -1;
    if (key == Qt::Key_Backspace)
        ch = 8;
    else if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        ch = key - Qt::Key_A + 1;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ch = 13;
    else if (!(mods & Qt::AltModifier) && key != Qt::Key_Tab && key != Qt::Key_Backtab && !event->text().isEmpty() &&
             event->text().at(0).unicode() >= 32 && event->text().at(0).unicode() != 127)
        ch = event->text().at(0).unicode();
    // Esc has left ch at -1, so it must be caught before the next test hands it to QLineEdit.
    if (key == Qt::Key_Escape) {
        // Esc leaves the box: the keys go back to the design window.
        g_FrameServices().FocusActiveView();
        return;
    }
    if (ch < 0) {
        QLineEdit::keyPressEvent(event);  // keys that make no character
        return;
    }
    if (ch == 13) {
        // Enter sends the box's own command: the view places with the value.
        if (CCommandRegistry* commands = g_FrameServices().GetCommands()) commands->TriggerCommand(m_nCommandId);
        return;
    }
    if (OnChar(ch, event)) Notify(m_nCommandId);
}

// Judges the character against the text before insertion and passes it to QLineEdit only if it
// fits. Characters that match no branch are dropped but still return true.
bool CNumEdit::OnChar(int ch, QKeyEvent* event)
{
    if (ch == 8) {
        QLineEdit::keyPressEvent(event);
        return true;
    }
    const QString t = text();
    const int index = cursorPosition();
    auto isExp = [](QChar c) { return c == QLatin1Char('e') || c == QLatin1Char('E'); };
    if (ch >= '0' && ch <= '9') {
        QLineEdit::keyPressEvent(event);
    } else if (ch == '-') {
        // A minus may open the number if none is there yet, or follow the exponent letter as in
        // 1e-3.
        if (index == 0) {
            if (t.isEmpty() || !t.startsWith(QLatin1Char('-'))) QLineEdit::keyPressEvent(event);
        } else if (isExp(t.at(index - 1))) {
            QLineEdit::keyPressEvent(event);
        }
    } else if (ch == '.') {
        // One point at most, and none after the exponent letter: in 1e5 it is refused at the end
        // but taken after the 1.
        bool refused = t.contains(QLatin1Char('.'));
        for (int i = 0; i < index && !refused; ++i) refused = isExp(t.at(i));
        if (refused) return false;
        QLineEdit::keyPressEvent(event);
    } else if (ch == 'e' || ch == 'E') {
        const bool hasExp = t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E'));
        // Refused right after a leading minus or when an exponent exists; at the very start the
        // letter is dropped without returning false.
        if ((index == 1 && t.startsWith(QLatin1Char('-'))) || hasExp) return false;
        if (index != 0) QLineEdit::keyPressEvent(event);
    }
    return true;
}

// ---- CNumSpinCtrl ----------------------------------------------------------------------------

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kWidth);
    m_chDecimalPoint = '.';  // numbers are written in the C locale
    connect(&m_repeat, &QTimer::timeout, this, &CNumSpinCtrl::Repeat);
}

// Needs the buddy set first, as the position comes from its text. The step count is capped before
// the conversion to int: 1 to 50 by 1 gives 49, while -10000 to 10000 by 0.1 would give 200000 and
// becomes 32767. A zero delta returns early to avoid the division.
void CNumSpinCtrl::SetRangeAndDelta(double minimum, double maximum, double delta)
{
    m_dMin = minimum;
    m_dMax = maximum;
    m_dDelta = delta;
    if (delta == 0.0) return;
    m_nRangeSteps = (int)std::min(std::fabs((maximum - minimum) / delta), (double)0x7FFF);
    SetPosFromValue(GetBuddyValue());
}

// Scales the value to 0 .. m_nRangeSteps, rounded to the nearest step: with 1 to 50 and 49 steps,
// 25 gives 24. Equal ends would divide by zero.
void CNumSpinCtrl::SetPosFromValue(double value)
{
    if (m_dMax == m_dMin) return;
    if (value < m_dMin)
        m_nPos = 0;
    else if (value > m_dMax)
        m_nPos = m_nRangeSteps;
    else
        m_nPos = (int)((value - m_dMin) / (m_dMax - m_dMin) * m_nRangeSteps + 0.5);
}

// Only the position is held to the range; the text gets the value as given, and no command is
// sent.
void CNumSpinCtrl::SetPos(double value)
{
    if (m_pBuddy) m_pBuddy->setText(FormatValue(value));
    SetPosFromValue(value);
}

double CNumSpinCtrl::GetBuddyValue() const { return m_pBuddy ? ParseNumber(m_pBuddy->text()) : 0.0; }

// The six-digit general form decides the notation, then the decimal places are applied. With one
// place 12.5 stays 12.5, but 1234567 is 1.23457e+06 in general form and so becomes 1.2e+06.
QString CNumSpinCtrl::FormatValue(double value) const
{
    char buf[512];
    auto general = [&] {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
        return std::string(buf, r.ptr);
    };
    const std::string g = general();
    if (m_nDecimalPlaces < 0) return QString::fromStdString(g);
    const bool exponent = g.find('e') != std::string::npos;
    const auto r = std::to_chars(buf, buf + sizeof buf, value,
                                 exponent ? std::chars_format::scientific : std::chars_format::fixed,
                                 m_nDecimalPlaces);
    std::string text(buf, r.ptr);
    if (m_bTrimZeros) {
        // Only the mantissa is trimmed, so e+10 keeps its zero. Text without a point is left
        // alone, or 100 would become 1.
        const size_t e = text.find('e');
        std::string mantissa = text.substr(0, e), tail = e == std::string::npos ? std::string() : text.substr(e);
        if (mantissa.find('.') != std::string::npos) {
            while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
            if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
        }
        text = mantissa + tail;
    }
    if (m_chDecimalPoint != '.') std::replace(text.begin(), text.end(), '.', m_chDecimalPoint);
    return QString::fromStdString(text);
}

// Starts from the buddy's text, not from m_nPos, so a typed value is stepped too. Only the end in
// the step's direction is checked: in a 1 to 50 box, up from 50 makes 51, which goes back to 50,
// or to 1 with m_bWrap.
int CNumSpinCtrl::OnDeltaPos(int delta)
{
    double value = GetBuddyValue() + delta * m_dDelta;
    // Slack for binary rounding, so that a sum a hair past the limit still counts as on it; near
    // 10000 it is 0.00001.
    const double tolerance = std::max(1e-9, std::fabs(std::max(value, m_dMin)) * 1e-9);
    if (delta < 0 && value < m_dMin - tolerance)
        value = m_bWrap ? m_dMax : m_dMin;
    else if (delta > 0 && value > m_dMax + tolerance)
        value = m_bWrap ? m_dMin : m_dMax;
    SetPos(value);
    Notify(m_nCommandId);
    return 0;
}

void CNumSpinCtrl::Repeat()
{
    if (m_nDirection == 0) {
        m_repeat.stop();
        return;
    }
    // The first wait is the 500 ms set by the press; later steps follow every 100 ms.
    m_repeat.setInterval(100);
    OnDeltaPos(m_nDirection);
}

void CNumSpinCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The view reads the focused box, so the box takes the focus as the platform's spin gave it.
    if (m_pBuddy) m_pBuddy->setFocus(Qt::MouseFocusReason);
    m_nDirection = event->position().y() < height() / 2.0 ? 1 : -1;
    OnDeltaPos(m_nDirection);
    m_repeat.start(500);
    update();
}

void CNumSpinCtrl::mouseReleaseEvent(QMouseEvent*)
{
    m_nDirection = 0;
    m_repeat.stop();
    update();
}

void CNumSpinCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const int h = height(), half = h / 2;
    const QRect boxes[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), h - half)};
    for (int i = 0; i < 2; ++i) {
        const bool down = m_nDirection == (i == 0 ? 1 : -1);
        p.fillRect(boxes[i], pal.color(down ? QPalette::Mid : QPalette::Button));
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(boxes[i].adjusted(0, 0, -1, -1));
        const QPointF c = QRectF(boxes[i]).center();
        QPainterPath tri;
        // The base lies at c.y - dy and the tip at c.y + dy, so a negative dy points the arrow up.
        const double s = 3.0, dy = i == 0 ? -1.5 : 1.5;
        tri.moveTo(c.x() - s, c.y() - dy);
        tri.lineTo(c.x() + s, c.y() - dy);
        tri.lineTo(c.x(), c.y() + dy);
        tri.closeSubpath();
        p.fillPath(tri, pal.color(isEnabled() ? QPalette::ButtonText : QPalette::Mid));
    }
}

// ---- CMyToolbarSpinEditBoxButton -------------------------------------------------------------

CMyToolbarSpinEditBoxButton::CMyToolbarSpinEditBoxButton(UINT id, int width, QWidget* parent) : QWidget(parent)
{
    const QString name = QString::number(id);
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pEdit = new CNumEdit(this);
    m_pEdit->setObjectName(name);
    m_pEdit->m_nCommandId = id;
    m_pSpin = new CNumSpinCtrl(this);
    m_pSpin->setObjectName(name);
    // SetRangeAndDelta reads the buddy and SetPos formats with the decimals, so both are set
    // before those calls.
    m_pSpin->SetBuddy(m_pEdit);
    m_pSpin->m_nCommandId = id;
    layout->addWidget(m_pEdit);
    layout->addWidget(m_pSpin);
    setFixedWidth(width);
    m_pSpin->SetTrimTrailingZeros(FALSE);
    // An id without a row keeps the spin's default range of 0 to 100 and an empty edit.
    if (const BoxSpec* b = FindBox(id)) {
        m_pSpin->SetDecimalPlaces(b->decimals);
        m_pSpin->SetRangeAndDelta(b->min, b->max, b->delta);
        m_pSpin->SetPos(b->initial());
    }
}

// ---- pictures and labels ---------------------------------------------------------------------

CMyToolbarImage::CMyToolbarImage(UINT id, unsigned bitmapId, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(id));
    // Light grey is the picture's transparent colour.
    m_bitmap = g_LoadBitmapResource(bitmapId).convertToFormat(QImage::Format_ARGB32);
    // The mask leaves alpha out of the comparison, and ARGB32 lets the written 0 mean fully
    // transparent.
    for (int y = 0; y < m_bitmap.height(); ++y)
        for (int x = 0; x < m_bitmap.width(); ++x)
            if ((m_bitmap.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0) m_bitmap.setPixel(x, y, 0);
    setFixedSize(sizeHint());
}

void CMyToolbarImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Three pixels down centres a 16 pixel picture in the height of 22.
    p.drawImage(QPoint(0, 3), m_bitmap);
}

CMyToolbarLabel::CMyToolbarLabel(UINT id, const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(QString::number(id));
}

void CMyToolbarLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Naming the Active group keeps the normal text colour when the label is disabled.
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    p.setFont(font());
    p.drawText(contentsRect(), int(alignment()), text());
}

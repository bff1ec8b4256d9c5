/*
 * Draws a ruler along one edge of the design view and lets the user drag new guide lines out of
 * it. The setters store scale, scroll position and mouse position and ask for a repaint only when
 * a value changed; painting then computes the ticks afresh from them. A drag is armed by the
 * press, creates its line once the pointer is inside the view, and on release hands it to the
 * design or discards it. During the drag the line is drawn in exclusive-or, so each drawing must
 * be matched by a second one at the same place to remove it.
 */
#include "panes/ruler_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "afxgdi.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/guide_line.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "records/utilities.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// Pixels between numbered ticks that the step search aims for.
constexpr double kMinTickSpan = 20.0;

QFont RulerFont(bool horizontal)
{
    // Sized in pixels because the bar's thickness is fixed in pixels too. Ticks measures with this
    // same font, so its label spacing fits what paintEvent draws.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(horizontal ? 12 : 11);
    return f;
}

}  // namespace

CHyRulerBar::CHyRulerBar(bool horizontal, QWidget* parent) : QWidget(parent), m_bHorz(horizontal)
{
    if (m_bHorz)
        setFixedHeight(RULER_SIZE);
    else
        setFixedWidth(RULER_SIZE);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bInch = g_bUseInchSize ? 1 : 0;
}

// A line still here belongs to a drag that never ended; one handed to the design has already been
// cleared from this pointer.
CHyRulerBar::~CHyRulerBar() { delete m_pNewLine; }

void CHyRulerBar::SetParams(double zoom)
{
    const double base = zoom * 0.1;
    if (base == m_dZoomBase) return;
    m_dZoomBase = base;
    update();
}

void CHyRulerBar::SetPos(int pos)
{
    // Clamped before the comparison, so repeated negative positions at the start cause no repaint.
    pos = pos < 0 ? 0 : pos;
    if (pos == m_nPos) return;
    m_nPos = pos;
    update();
}

void CHyRulerBar::SetScale(double scale)
{
    if (scale == m_dScale) return;
    m_dScale = scale;
    update();
}

void CHyRulerBar::SetMousePos(int pos)
{
    if (pos == m_nMousePos) return;
    m_nMousePos = pos;
    update();
}

double CHyRulerBar::TickMultiplier() const
{
    const double l = m_dScale * UnitLength();
    if (l >= kMinTickSpan) return 1;
    // 2, 10, 20, 100, 200, ... until the numbered ticks are far enough apart.
    double o = 1, m = 1;
    // With l = 3, a step of 2 gives 6 pixels and fails each test, then 10 gives 30 and is
    // returned. The check for a finite m ends the loop when l is too small for any step to reach
    // the span.
    for (;;) {
        m = 2 * o;
        if (2 * l * o > kMinTickSpan || 5 * l * o > kMinTickSpan || l * m >= kMinTickSpan) return m;
        o = m;
        m = 5 * o;
        if (l * m >= kMinTickSpan || !std::isfinite(m)) return m;
        o = m;
    }
}

std::vector<CHyRulerBar::Tick> CHyRulerBar::Ticks() const
{
    std::vector<Tick> ticks;
    // A scale that is not a positive number has no tick step.
    if (!(m_dScale > 0) || !std::isfinite(m_dScale) || !(m_dZoomBase > 0)) return ticks;
    const double unit = UnitLength();
    const double m = TickMultiplier();
    const double a = unit / 10 * m;
    const double origin = m_nPos - 60000 * m_dScale;
    auto pixelOf = [&](double v) { return std::trunc(v * m_dScale / m_dZoomBase + 0.5 - origin); };

    const QFontMetrics fm(RulerFont(m_bHorz));
    // At least one pixel, since the next line divides by it.
    const double minorPixels = std::max(1.0, std::round(m_dScale * a / m_dZoomBase));
    const double w = fm.horizontalAdvance(QStringLiteral("1234567890")) / minorPixels;
    // w is the width of ten digits counted in small ticks. Digits 70 pixels wide over ticks 20
    // apart give 3.5, so every fifth tick is labelled; over ticks 10 apart they give 7, so every
    // tenth.
    const int every = w <= 1 ? 1 : w < 6 ? 5 : 10;

    const double end = m_bHorz ? width() : height();
    // Starts one step early because trunc rounds towards zero: a bar starting at step -3.4 gives
    // -3, and only -4 covers its first stretch.
    const double k0 = std::trunc(m_dZoomBase * origin / m_dScale / unit / m) - 1;
    long count = 0;
    // Has no end condition of its own; it stops by the return inside, past the end of the bar or
    // at the count limit.
    for (double k = k0;; ++k) {
        const double e = k * m;
        for (int i = 1; i <= 10; ++i) {
            // The long tick is computed from the next whole step rather than by adding ten small
            // ones, which keeps rounding errors out of its value.
            const double v = i == 10 ? (e + m) * unit : e * unit + i * a;
            const double p = pixelOf(v);
            if (p > end || count > 1000000) return ticks;
            // Counted before the skip below, so labels stay on the same kind of tick however the
            // view is scrolled: count runs along with i, and every tenth is a long tick.
            ++count;
            if (p < 2) continue;  // counted, not drawn
            Tick t{(int)p, i == 10 ? LONG_TICK : i == 5 ? MEDIUM_TICK : SHORT_TICK, QString()};
            if (count % every == 0) {
                double value = m_bInch ? v / 25.4 : v;
                if (!m_bHorz) value = -value;  // numbers grow upwards
                // Turns a rounding remnant or a negative zero, which the sign change can produce,
                // into a plain 0 for the label.
                if (std::fabs(value) < 1e-9) value = 0;
                t.label = Q(g_FormatDecimal(value, -1));
            }
            ticks.push_back(t);
        }
    }
}

void CHyRulerBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    // A sunken edge next to the view.
    p.setPen(palette().color(QPalette::Dark));
    if (m_bHorz) p.drawLine(0, height() - 1, width(), height() - 1);
    else p.drawLine(width() - 1, 0, width() - 1, height());

    const QFont font = RulerFont(m_bHorz);
    p.setFont(font);
    const QFontMetrics fm(font);
    p.setPen(palette().color(QPalette::WindowText));
    for (const Tick& t : Ticks()) {
        if (m_bHorz) p.drawLine(t.pixel, RULER_SIZE - t.length, t.pixel, RULER_SIZE - 1);
        else p.drawLine(RULER_SIZE - t.length, t.pixel, RULER_SIZE - 1, t.pixel);
        if (t.label.isEmpty()) continue;
        // Labels too close to the start of the bar are left out. On the horizontal bar a text 20
        // wide has half = 10 and appears from pixel 13 on.
        const int half = fm.horizontalAdvance(t.label) / 2;
        if (m_bHorz) {
            if (t.pixel - half + 1 > 3) p.drawText(t.pixel + 3, 1 + fm.ascent(), t.label);
        } else if (t.pixel - half >= 0) {
            // Turned a quarter, reading upwards from just above the tick.
            p.save();
            p.translate(1 + fm.ascent(), t.pixel - 2);
            p.rotate(-90);
            p.drawText(0, 0, t.label);
            p.restore();
        }
    }
    // The mouse mark, last.
    p.setPen(palette().color(QPalette::Base));
    if (m_bHorz) p.drawLine(m_nMousePos, 2, m_nMousePos, RULER_SIZE - 1);
    else p.drawLine(2, m_nMousePos, RULER_SIZE - 1, m_nMousePos);
}

// ---- guide lines ------------------------------------------------------------------------------------------

bool CHyRulerBar::ToView(const QPoint& global, QPoint& client) const
{
    if (!m_view.pWidget) return false;
    // Filled in even when the point lies outside the view, since mouseMoveEvent goes on using it
    // there.
    client = m_view.pWidget->mapFromGlobal(global);
    return m_view.pWidget->rect().contains(client);
}

void CHyRulerBar::DrawGuide()
{
    if (!m_pNewLine || !m_view.pSurface || !m_view.prepare) return;
    CClientDC dc(m_view.pSurface);
    DRAW_PARA dp;
    m_view.prepare(&dp, &dc);
    m_pNewLine->DrawLine(&dp);
}

// Only arms the drag; no line exists until the pointer reaches the view, so a plain click on the
// ruler leaves nothing behind.
void CHyRulerBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_bDragging || !m_view.pWidget || !m_view.style || !isVisible()) return;
    if (!g_FrameServices().GetActiveEmbView() || !m_view.style()) return;
    m_bDragging = 1;
}

void CHyRulerBar::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_bDragging || !m_view.prepare || !m_view.pSurface) return;
    QPoint client;
    const bool inside = ToView(e->globalPosition().toPoint(), client);
    CTPoint at;
    {
        // The inner block releases this device context before DrawGuide opens its own on the same
        // surface.
        CClientDC dc(m_view.pSurface);
        DRAW_PARA dp;
        m_view.prepare(&dp, &dc);
        g_ClientToDesign(dp, POINT{client.x(), client.y()}, at);
    }
    if (!m_pNewLine) {
        // Needed only for the first appearance; once made, the line follows the pointer outside
        // the view as well.
        if (!inside) return;
        m_pNewLine = new CNrvPGuideLine(m_view.style(), m_bHorz ? GUIDE_HORIZONTAL : GUIDE_VERTICAL, at.x, at.y);
        DrawGuide();
        return;
    }
    DrawGuide();  // exclusive-or: the line at its old place goes
    // Only the coordinate across the line moves; the other keeps the value from its creation.
    if (m_bHorz) m_pNewLine->SetPosition(m_pNewLine->GetX(), at.y);
    else m_pNewLine->SetPosition(at.x, m_pNewLine->GetY());
    DrawGuide();
}

void CHyRulerBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_bDragging) return;
    m_bDragging = 0;
    if (!m_pNewLine) return;
    QPoint client;
    CNrvStyle* style = m_view.style ? m_view.style() : nullptr;
    if (ToView(e->globalPosition().toPoint(), client) && style) {
        // From here on the line is the design's, and the bar only forgets its pointer below.
        style->AddObject(m_pNewLine);
    } else {
        // Removes the line from the screen first, while the object that draws it still exists.
        DrawGuide();
        delete m_pNewLine;
    }
    m_pNewLine = nullptr;
}

// ---- the corner ---------------------------------------------------------------------------------------------

CRulerCorner::CRulerCorner(QWidget* parent) : QWidget(parent)
{
    // As wide and high as the rulers are thick, so it fits the square where two of them meet.
    setFixedSize(CHyRulerBar::RULER_SIZE, CHyRulerBar::RULER_SIZE);
}

void CRulerCorner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
}

void CRulerCorner::mousePressEvent(QMouseEvent* e)
{
    // Without an active view the click does nothing, and a frame without a command registry is
    // tolerated.
    if (e->button() != Qt::LeftButton || !g_FrameServices().GetActiveEmbView()) return;
    if (CCommandRegistry* reg = g_FrameServices().GetCommands()) reg->TriggerCommand(32960);
}

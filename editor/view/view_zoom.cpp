/*
 * Keeps the view's scale, scroll bars, rulers and zoom box in step while the user zooms and
 * scrolls. A design coordinate becomes a pixel by dividing by 100 and multiplying by m_dScale. A
 * zoom remembers the old view, sets the scale, resizes the scroll extent, places the bars and
 * finishes in ZoomEnding, which passes the result to the rulers, the style and the zoom box. The
 * extent has to come before the positions, because a scroll bar clamps its value to its current
 * range. Scrolling without a zoom leaves the scale alone and reaches the rulers through
 * scrollContentsBy or directly.
 */
#include <QComboBox>
#include <QDialog>
#include <QCursor>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "afxmsgbox.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"

namespace {

// Limits for SetZoom and ZoomToRect. The extent is 120000 times the scale, so it runs from 1,200
// to 2,400,000 pixels between them, well inside an int.
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 20.0;

int R(double v) { return g_RoundHalfEven(v); }
int F(double v) { return (int)g_FloatToInt(v); }
// Floors instead of truncating, so negative sums round down too: -3 and 0 give -2, where integer
// division would give -1.
int FloorHalf(int a, int b) { return (int)std::floor((a + b) / 2.0); }

// Scroll request codes.
enum { SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3, SB_THUMBTRACK = 5, SB_LEFT = 6, SB_RIGHT = 7 };

}  // namespace

void CNrvEmbView::SetScrollExtent(int w, int h)
{
    m_nScrollW = w;
    m_nScrollH = h;
    const CRect client = GetClientRect();
    // Changing a range can move the bar's value and so call scrollContentsBy. The flag stops that
    // call from copying a half-updated position into m_nScrollX and m_nScrollY.
    m_bSettingScroll = 1;
    // The last position shows the extent's last pixel at the window's far edge.
    horizontalScrollBar()->setRange(0, std::max(0, w - client.Width()));
    verticalScrollBar()->setRange(0, std::max(0, h - client.Height()));
    m_bSettingScroll = 0;
}

// Leaves m_nScrollX and m_nScrollY stale because the flag is up, so callers must read the bars
// back afterwards. The bars may also have clamped what was asked.
void CNrvEmbView::SetScrollPositions(int x, int y)
{
    m_bSettingScroll = 1;
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    m_bSettingScroll = 0;
}

void CNrvEmbView::RememberPreviousView()
{
    // Every zoom and scroll the user asks for comes here: from now on a new size keeps the corner.
    m_bKeepMiddle = 0;
    // Must run before the scale or the bars change, since it saves their current values for
    // OnPreviousView.
    m_dPrevScale = m_dScale;
    m_nPrevScrollX = horizontalScrollBar()->value();
    m_nPrevScrollY = verticalScrollBar()->value();
}

void CNrvEmbView::CopyViewStateToStyle()
{
    if (CNrvStyle* style = GetStyle()) {
        style->m_dZoom = m_dScale;
        style->m_ptScroll = CPoint(m_nScrollX, m_nScrollY);
    }
}

void CNrvEmbView::ShowScrollInRulers()
{
    g_FrameServices().SetViewRulers(this, m_dScale, m_nScrollX, m_nScrollY);
}

void CNrvEmbView::ZoomEnding()
{
    // The members are refreshed from the bars first, because the rulers and the style below are
    // given the members.
    m_nScrollX = horizontalScrollBar()->value();
    m_nScrollY = verticalScrollBar()->value();
    ShowScrollInRulers();
    CopyViewStateToStyle();
    InvalidateAll();
    UpdateZoomCombo(m_dScale);
}

void CNrvEmbView::SetZoom(double z, int atCursor)
{
    RememberPreviousView();
    const CRect client = GetClientRect();
    const double z0 = m_dScale;
    // The design point at the window's middle, worked out with the old scale before it is
    // replaced. It is the anchor when the zoom is not at the cursor.
    const int cx = R((FloorHalf(client.left, client.right) + m_nScrollX) / z0 * 100.0);
    const int cy = R((FloorHalf(client.top, client.bottom) + m_nScrollY) / z0 * 100.0);
    // Non-finite values must be refused before the clamp, which would let a NaN through. At a
    // limit, a request to go further changes nothing, while 30 asked for at scale 10 is clamped to
    // 20.
    if (!std::isfinite(z) || (z >= kMaxZoom && z0 >= kMaxZoom) || (z <= kMinZoom && z0 <= kMinZoom)) return;
    z = std::clamp(z, kMinZoom, kMaxZoom);
    m_dScale = z;
    const int W = client.Width(), H = client.Height();
    const int e = F(120000.0 * z);
    // The extent is never smaller than the window, so at small scales the bars simply have nowhere
    // to go.
    const int w = std::max(e, W), h = std::max(e, H);
    SetScrollExtent(w, h);
    const CTPoint A = atCursor ? m_ptLast : CTPoint(cx, cy);
    const int ax = R(A.x / 100.0 * z), ay = R(A.y / 100.0 * z);
    // Apart from rounding this is the anchor's pixel minus half the window. With an 800 pixel
    // window at scale 1 scrolled to 59600, the middle is design 6,000,000; at 1.75 it lies at
    // pixel 105,000, so the bar goes to 104,600.
    SetScrollPositions(F(w * 0.5 - W * 0.5 - (w / 2 - ax)), F(h * 0.5 - H * 0.5 - (h / 2 - ay)));
    if (atCursor) {
        // Uses the bars' real values, which may have been clamped, so the mouse lands on the
        // anchor even near the edge of the extent.
        const QPoint p(ax - horizontalScrollBar()->value(), ay - verticalScrollBar()->value());
        QCursor::setPos(viewport()->mapToGlobal(p));
    }
    ZoomEnding();
}

// Takes design coordinates with the corners in either order, and fits the rectangle centred in the
// window. Less than one unit in either direction leaves the scale and position as they are.
void CNrvEmbView::ZoomToRect(int left, int top, int right, int bottom)
{
    RememberPreviousView();
    const double dx = std::abs((double)right - left), dy = std::abs((double)bottom - top);
    if (dx < 1 || dy < 1) return;
    const CRect client = GetClientRect();
    const int W = std::abs(client.Width()), H = std::abs(client.Height());
    double s = std::min(H * 100.0 / dy, W * 100.0 / dx);
    // Leaves a margin by using 14/15 of the exact fit. In an 800 by 600 window, a 40000 by 20000
    // rectangle allows 2 across and 3 down, so 2 is taken and becomes about 1.87.
    s = s - s / 15.0;
    s = std::clamp(s, kMinZoom, kMaxZoom);
    m_dScale = s;
    // Half the window in design units, taken from the rectangle's centre to get the design point
    // for the window's top left corner.
    const int hx = F((W / 2) / s * 100.0), hy = F((H / 2) / s * 100.0);
    const int x0 = (int)(((double)left + right) * 0.5 - hx), y0 = (int)(((double)top + bottom) * 0.5 - hy);
    const int e = (int)(120000.0 * s);
    SetScrollExtent(std::max(e, W), std::max(e, H));
    SetScrollPositions(R(x0 / 100.0 * s), R(y0 / 100.0 * s));
    ZoomEnding();
}

void CNrvEmbView::OnZoomIn() { SetZoom(m_dScale * 1.75, 0); }

void CNrvEmbView::OnZoomOut() { SetZoom(m_dScale / 1.75, 0); }

void CNrvEmbView::OnZoomTrueSize()
{
    const CRect client = GetClientRect();
    RememberPreviousView();
    m_dScale = g_dTrueScale;
    const int e = (int)(120000.0 * m_dScale);
    const int w = std::max(e, client.Width()), h = std::max(e, client.Height());
    SetScrollExtent(w, h);
    // Centres the window on the middle of the extent, not on what was in view before.
    SetScrollPositions(w / 2 - F(client.Width() * 0.5), h / 2 - F(client.Height() * 0.5));
    ZoomEnding();
}

void CNrvEmbView::OnPreviousView()
{
    const double keptScale = m_dScale;
    const int keptX = horizontalScrollBar()->value(), keptY = verticalScrollBar()->value();
    const CRect client = GetClientRect();
    m_dScale = m_dPrevScale;
    const int e = (int)(120000.0 * m_dScale);
    SetScrollExtent(std::max(e, client.Width()), std::max(e, client.Height()));
    SetScrollPositions(m_nPrevScrollX, m_nPrevScrollY);
    ZoomEnding();
    // The view just left is stored only after the remembered one has been used, so the two swap
    // and a second call returns to where the first began.
    m_dPrevScale = keptScale;
    m_nPrevScrollX = keptX;
    m_nPrevScrollY = keptY;
}

void CNrvEmbView::OnZoomBox()
{
    SetZoomToolActive(1);
    m_nPrevToolId = m_nCurToolId;
    m_nCurToolId = TOOL_ZOOM_BOX;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    if (m_pZoomTool) {
        m_pZoomTool->Activate(&dp);
        // Set after Activate, so the mode is 0 whatever Activate left there.
        m_pZoomTool->m_nMode = 0;
    }
}

void CNrvEmbView::OnZoomFactor()
{
    QVariantMap values;
    values[QStringLiteral("m_nMode")] = 0;  // zoom factor
    values[QStringLiteral("m_dZoomFactor")] = g_nZoomFactor / 100.0;
    if (g_DialogSeam().DoModal("CZoomFactorDlg", values, this) != IDOK) return;
    // The global holds a whole percentage and the dialog a factor, so 1.5 is kept as 150. The zoom
    // is relative to g_dTrueScale.
    g_nZoomFactor = F(100.0 * values.value(QStringLiteral("m_dZoomFactor")).toDouble());
    SetZoom(g_nZoomFactor / 100.0 * g_dTrueScale, 0);
}

namespace {

// Selects the item with exactly this text, adding it as the ninth when there is none.
void ShowZoomText(QComboBox* box, const QString& text)
{
    // Keeps the box's own change signals quiet while its items and selection are altered from
    // code.
    const QSignalBlocker block(box);
    int index = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text) {
            index = i;
            break;
        }
    if (index < 0) {
        // The ninth slot is reused for a value not in the list, so odd zooms replace one another
        // instead of piling up.
        if (box->count() >= 9) box->removeItem(8);
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    if (box->lineEdit()) box->lineEdit()->setText(text);
}

}  // namespace

void CNrvEmbView::OnZoomComboSelEndOk()
{
    QComboBox* box = g_FrameServices().GetZoomComboButton();
    if (!box) return;
    // The leading number counts, as typed: "150%" or "150 %" is 150; no digits is 0.
    const std::string typed = box->currentText().toStdString();
    const long long read = std::strtoll(typed.c_str(), nullptr, 10);
    // Clamped while still a long long, so a huge number becomes 2000 rather than wrapping in the
    // cast. Text without digits reads as 0 and becomes 5.
    const int p = (int)std::clamp<long long>(read, 5, 2000);
    ShowZoomText(box, QString::number(p));
    SetZoom(p / 100.0 * g_dTrueScale, 0);
}

void CNrvEmbView::UpdateZoomCombo(double zoom)
{
    QComboBox* box = g_FrameServices().GetZoomComboButton();
    // The true scale is a divisor below. A scale of 3 against a true scale of 2 shows as 150.
    if (!box || g_dTrueScale <= 0) return;
    ShowZoomText(box, QString::number(F(zoom / g_dTrueScale * 100.0)));
}

void CNrvEmbView::OnZoomAllObjects()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    RECT rc;
    style->GetVisibleBounds(rc);
    ZoomToRect(rc.left, rc.top, rc.right, rc.bottom);
}

BOOL CNrvEmbView::OnScroll(UINT code, UINT pos, BOOL doScroll)
{
    (void)pos;  // the 16-bit position cannot hold the extent: the bar's own track position is used
    RememberPreviousView();
    QScrollBar* hb = horizontalScrollBar();
    QScrollBar* vb = verticalScrollBar();
    // Works in long long so a step cannot overflow before the clamp; the SB_RIGHT value is simply
    // cut to the bar's maximum.
    auto step = [](int c, int v, QScrollBar* bar) -> long long {
        switch (c) {
        case SB_LINELEFT: return (long long)v - 50;
        case SB_LINERIGHT: return (long long)v + 50;
        case SB_PAGELEFT: return (long long)v - 200;
        case SB_PAGERIGHT: return (long long)v + 200;
        case SB_THUMBTRACK: return bar->sliderPosition();
        case SB_LEFT: return 0;
        case SB_RIGHT: return 2147483647;
        default: return v;
        }
    };
    const int oldX = hb->value(), oldY = vb->value();
    // The low byte steps the horizontal bar and the next byte the vertical one: 0x0301 moves right
    // 50 and down 200. Codes not in the switch leave that bar still.
    const long long x = step(code & 0xFF, oldX, hb);
    const long long y = (code & 0xFFFF) < 2048 ? step((code >> 8) & 0xFF, oldY, vb) : oldY;
    hb->setValue((int)std::clamp<long long>(x, hb->minimum(), hb->maximum()));
    vb->setValue((int)std::clamp<long long>(y, vb->minimum(), vb->maximum()));
    // Compared after clamping, so a scroll against the end of the range reports no movement.
    const BOOL moved = hb->value() != oldX || vb->value() != oldY;
    if (moved && doScroll) UpdateWindow();
    return moved;
}

void CNrvEmbView::scrollContentsBy(int, int)
{
    if (!m_bSettingScroll) {
        m_nScrollX = horizontalScrollBar()->value();
        m_nScrollY = verticalScrollBar()->value();
        ShowScrollInRulers();
    }
    // The whole view is repainted rather than shifted by the offsets, so they go unused.
    InvalidateAll();
}

void CNrvEmbView::KeepCursorVisible()
{
    if (!g_bScrollScreenMode) return;
    CNrvStyle* style = GetStyle();
    if (!style) return;
    const CTPoint P = style->GetCursorPosition();
    POINT p;
    ScaleDesignPoint(m_dScale, POINT{P.x, P.y}, p);
    RECT v;
    AddOriginToRect(m_nScrollX, m_nScrollY, GetClientRect(), v);
    // The right and bottom edges count as outside. With 1000 to 1800 in view and the cursor at
    // 2000, the bar moves to 2000 + 1000 - 1400 = 1600, which centres it.
    if (p.x >= v.left && p.x < v.right && p.y >= v.top && p.y < v.bottom) return;
    SetScrollPositions(p.x + horizontalScrollBar()->value() - FloorHalf(v.left, v.right),
                       p.y + verticalScrollBar()->value() - FloorHalf(v.top, v.bottom));
    m_nScrollX = horizontalScrollBar()->value();
    m_nScrollY = verticalScrollBar()->value();
    CopyViewStateToStyle();
    ShowScrollInRulers();
}

void CNrvEmbView::ScrollToSelection()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    CList<int, int> ids;
    style->GetSelectedIdsInStitchOrder(ids);
    // Several selected objects do not move the view; with none, the check for empty bounds below
    // decides.
    if (ids.GetCount() > 1) return;
    RECT rc;
    style->GetSelectionBounds(rc);
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    RECT b, v;
    ScaleDesignRect(m_dScale, rc, b);
    AddOriginToRect(m_nScrollX, m_nScrollY, GetClientRect(), v);
    CRect inner(b), outer(v);
    if (g_IsRectInRect(&inner, &outer)) return;
    // Shifts the bars by the distance between the two centres, leaving the scale alone even if the
    // selection is larger than the window.
    SetScrollPositions(horizontalScrollBar()->value() + FloorHalf(b.left, b.right) - FloorHalf(v.left, v.right),
                       verticalScrollBar()->value() + FloorHalf(b.top, b.bottom) - FloorHalf(v.top, v.bottom));
    m_nScrollX = horizontalScrollBar()->value();
    m_nScrollY = verticalScrollBar()->value();
    CopyViewStateToStyle();
    ShowScrollInRulers();
}

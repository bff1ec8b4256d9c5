/*
 * A zoomable, scrollable view onto a square virtual area, drawn through a backing image the size
 * of the viewport. A client pixel maps to units as (pixel + scroll) / zoom * 100, so at zoom 1 one
 * pixel covers 100 units. Zooming and placing set the scroll ranges first, then the bar positions,
 * and then copy the positions the bars accepted into m_nScrollX and m_nScrollY, which drawing and
 * hit conversion read. Invalidation only collects a pending region; PaintPending has OnDraw fill
 * it in the image, and paintEvent copies the image to the window. Mouse events are turned into
 * Windows-style handlers for panning, wheel zoom and the left button.
 */
#include "view/side_scroll_view.h"

#include "view/back_buffer.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "globals/frame_services.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"

namespace {

// These match the Windows scroll codes. The horizontal names serve both axes, so SB_LINELEFT on
// the vertical bar means one line up.
enum { SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3, SB_THUMBTRACK = 5, SB_LEFT = 6, SB_RIGHT = 7 };
constexpr int kLineStep = 50;
constexpr int kPageStep = 200;

int R(double v) { return g_RoundHalfEven(v); }

}  // namespace

// Mouse tracking delivers moves with no button held, which keeps m_ptMouse current for the wheel
// zoom. Qt need not clear the background because paintEvent covers the whole exposed area. The
// bars stay visible so that a new range cannot show or hide one and so change the viewport's size.
CSideScrollView::CSideScrollView(int virtualSize, double minZoom, double maxZoom, QWidget* parent)
    : QAbstractScrollArea(parent), m_nVirtualSize(virtualSize), m_dMinZoom(minZoom), m_dMaxZoom(maxZoom)
{
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setPageStep(kPageStep);
    verticalScrollBar()->setPageStep(kPageStep);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

CSideScrollView::~CSideScrollView()
{
    // Done in the destructor body, while the image the DC may be attached to still exists.
    m_backDC.DeleteDC();
}

CRect CSideScrollView::GetClientRect() const
{
    const QSize s = viewport()->size();
    return CRect(0, 0, s.width(), s.height());
}

// The extent is the virtual size times the zoom, but at least the client size, so a range ends at
// 0 when everything fits. With a size of 3000, zoom 2 and a client width of 600, the extent is
// 6000 and the last position 5400.
void CSideScrollView::SetScrollSizes()
{
    const CRect client = GetClientRect();
    // Computed as a double because the product may exceed an int; the clamp below brings it into
    // range before the cast.
    const double total = std::round(m_nVirtualSize * m_dZoom);
    const int limit = 2147483647 - 1;
    m_nScrollW = (int)std::clamp(total, (double)client.Width(), (double)limit);
    m_nScrollH = (int)std::clamp(total, (double)client.Height(), (double)limit);
    // A smaller range can move a bar and so call scrollContentsBy. The flag keeps that call from
    // overwriting the remembered scroll before the caller has placed the bars.
    m_bSettingScroll = 1;
    horizontalScrollBar()->setRange(0, std::max(0, m_nScrollW - client.Width()));
    verticalScrollBar()->setRange(0, std::max(0, m_nScrollH - client.Height()));
    m_bSettingScroll = 0;
}

// The bars clamp x and y to their ranges, so call SetScrollSizes first when the zoom or client
// size changed, and RememberScroll afterwards to take over the values really set.
void CSideScrollView::SetScrollPositions(int x, int y)
{
    m_bSettingScroll = 1;
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    m_bSettingScroll = 0;
}

void CSideScrollView::RememberScroll()
{
    m_nScrollX = horizontalScrollBar()->value();
    m_nScrollY = verticalScrollBar()->value();
}

// Starts at zoom 1 with the middle of the area in the middle of the window: an extent of 3000 and
// a client width of 600 give position 1200.
void CSideScrollView::OnInitialUpdate()
{
    m_dZoom = 1.0;
    SetScrollSizes();
    const CRect client = GetClientRect();
    SetScrollPositions(m_nScrollW / 2 - client.Width() / 2, m_nScrollH / 2 - client.Height() / 2);
    RememberScroll();
    InvalidateAll();
}

// Fits a rectangle given in units, centred in the window. One narrower or lower than 1 unit, or
// with its sides reversed, changes nothing.
void CSideScrollView::ZoomToRect(int left, int top, int right, int bottom)
{
    const double w = (double)right - left, h = (double)bottom - top;
    if (w < 1.0 || h < 1.0) return;
    const CRect client = GetClientRect();
    // The tighter axis decides, and a fifteenth is taken off for a margin. A client of 600 by 400
    // and a rectangle of 30000 by 10000 give min(2, 4) = 2, then about 1.87, so the rectangle
    // fills 560 of the 600 pixels.
    double z = std::min(client.Width() * 100.0 / w, client.Height() * 100.0 / h);
    z = z - z / 15.0;
    z = std::clamp(z, m_dMinZoom, m_dMaxZoom);
    m_dZoom = z;
    const double cx = left + w / 2.0, cy = top + h / 2.0;
    const double viewLeft = cx - R(client.Width() / 2.0 / z * 100.0);
    const double viewTop = cy - R(client.Height() / 2.0 / z * 100.0);
    SetScrollSizes();
    SetScrollPositions(R(viewLeft / 100.0 * z), R(viewTop / 100.0 * z));
    RememberScroll();
    InvalidateAll();
}

// Brings the focus, either the last mouse point or the present centre, to the middle of the window
// at the new zoom. The centre has to be worked out with the old zoom and scroll, before either
// changes.
void CSideScrollView::SetZoom(double zoom, int aboutMouse)
{
    const CRect client = GetClientRect();
    const double old = m_dZoom;
    CTPoint centre;
    centre.x = R((client.Width() / 2.0 + m_nScrollX) / old * 100.0);
    centre.y = R((client.Height() / 2.0 + m_nScrollY) / old * 100.0);
    // Already at the limit and asked to go further: leaves without a repaint and without moving
    // the mouse pointer.
    if ((zoom >= m_dMaxZoom && old >= m_dMaxZoom) || (zoom <= m_dMinZoom && old <= m_dMinZoom)) return;
    m_dZoom = std::clamp(zoom, m_dMinZoom, m_dMaxZoom);
    SetScrollSizes();
    const CTPoint focus = aboutMouse ? m_ptMouse : centre;
    const int fx = R(focus.x / 100.0 * m_dZoom), fy = R(focus.y / 100.0 * m_dZoom);
    SetScrollPositions(fx - client.Width() / 2, fy - client.Height() / 2);
    RememberScroll();
    if (aboutMouse) {
        // The pointer follows its point. Near an edge the bars stop short of centring, so the
        // position comes from the scroll actually reached: a focus at pixel 100 with scroll 0 puts
        // the pointer at 100, not in the middle.
        const QPoint at(fx - m_nScrollX, fy - m_nScrollY);
        if (viewport()->rect().contains(at)) QCursor::setPos(viewport()->mapToGlobal(at));
    }
    InvalidateAll();
}

// The low byte of code drives the horizontal bar and the high byte the vertical one. A zero byte
// is SB_LINELEFT, not "no movement"; a byte outside the listed codes leaves its axis alone, so
// 0xFF01 moves 50 pixels right only. Returns whether either bar moved.
BOOL CSideScrollView::OnScroll(UINT code, UINT, BOOL doScroll)
{
    QScrollBar* hb = horizontalScrollBar();
    QScrollBar* vb = verticalScrollBar();
    // Steps are computed in long long so that adding to a position near the int limit cannot
    // overflow before the clamp to the bar's range.
    auto step = [](int c, int v, QScrollBar* bar) -> long long {
        switch (c) {
        case SB_LINELEFT: return (long long)v - kLineStep;
        case SB_LINERIGHT: return (long long)v + kLineStep;
        case SB_PAGELEFT: return (long long)v - kPageStep;
        case SB_PAGERIGHT: return (long long)v + kPageStep;
        case SB_THUMBTRACK: return bar->sliderPosition();
        case SB_LEFT: return 0;
        case SB_RIGHT: return 2147483647;
        default: return v;
        }
    };
    const int oldX = hb->value(), oldY = vb->value();
    const long long x = step(code & 0xFF, oldX, hb);
    const long long y = step((code >> 8) & 0xFF, oldY, vb);
    hb->setValue((int)std::clamp<long long>(x, hb->minimum(), hb->maximum()));
    vb->setValue((int)std::clamp<long long>(y, vb->minimum(), vb->maximum()));
    RememberScroll();
    const BOOL moved = hb->value() != oldX || vb->value() != oldY;
    if (moved && doScroll) UpdateWindow();
    return moved;
}

// Reached whenever a bar's value changes. Changes by the user are remembered here; those under
// m_bSettingScroll are left to the code that set the flag, which has yet to finish placing the
// bars.
void CSideScrollView::scrollContentsBy(int, int)
{
    if (!m_bSettingScroll) RememberScroll();
    InvalidateAll();
}

// Asks for the viewport's present size on each call, at least 1 by 1. m_pBackBufferDC is set here,
// which is why CopyBackBuffer tests it.
void CSideScrollView::EnsureBackBuffer()
{
    g_AttachBackBuffer(m_backDC, m_ownBackBuffer, viewport()->size().expandedTo(QSize(1, 1)));
    m_pBackBufferDC = &m_backDC;
}

// Fills the drawing context from the current zoom and scroll. With backBuffer set, drawing goes to
// the back buffer whatever the target is, and CopyBackBuffer must then bring it to the target.
void CSideScrollView::PrepareDrawPara(DRAW_PARA* dp, CDC* target, int clientDC, int backBuffer)
{
    dp->bBackBuffer = backBuffer;
    dp->bClientDC = clientDC;
    if (backBuffer) EnsureBackBuffer();
    dp->pBackDC = m_pBackBufferDC;
    if (backBuffer) {
        dp->bNoScroll = 0;
        dp->pDC = m_pBackBufferDC;
    } else {
        dp->pDC = target;
        dp->bNoScroll = clientDC ? 0 : 1;
    }
    dp->dScale = m_dZoom;
    dp->nScrollX = m_nScrollX;
    dp->nScrollY = m_nScrollY;
    dp->rcClient = GetClientRect();
    g_SetDrawParaClip(dp, target, m_pBackBufferDC);
    // The client area in scrolled pixels, then in units: scroll 100 at zoom 2 gives a left edge of
    // 5000 units.
    RECT vis{dp->rcClient.left + m_nScrollX, dp->rcClient.top + m_nScrollY, dp->rcClient.right + m_nScrollX,
             dp->rcClient.bottom + m_nScrollY};
    dp->rcVisible = vis;
    dp->rcVisibleDesign = CRect(R(vis.left / m_dZoom * 100.0), R(vis.top / m_dZoom * 100.0),
                                R(vis.right / m_dZoom * 100.0), R(vis.bottom / m_dZoom * 100.0));
}

void CSideScrollView::CopyBackBuffer(CDC* dc, const DRAW_PARA& dp)
{
    if (!dp.bBackBuffer || !m_pBackBufferDC) return;
    // The logical position of the window's top left pixel, which is the scroll position for the DC
    // that PaintPending sets up. Subtracting it turns the clip into back buffer pixels: clip left
    // 130 at scroll 100 reads from column 30.
    CPoint origin(0, 0);
    dc->DPtoLP(&origin);
    if (dp.bPartial) {
        const CRect r = dp.rcClip;
        dc->BitBlt(r.left, r.top, r.Width(), r.Height(), m_pBackBufferDC, r.left - origin.x, r.top - origin.y, SRCCOPY);
    } else {
        const CRect client = dp.rcClient;
        dc->BitBlt(origin.x, origin.y, client.Width(), client.Height(), m_pBackBufferDC, 0, 0, SRCCOPY);
    }
    // Removes the clip so that later drawing into the back buffer is not confined to this area.
    m_pBackBufferDC->SelectClipRgn(nullptr);
}

// A change of size replaces the image and loses its pixels, so the whole area becomes pending.
QImage* CSideScrollView::GetSurfaceImage()
{
    const QSize s = viewport()->size().expandedTo(QSize(1, 1));
    if (m_image.size() != s) {
        m_image = QImage(s, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(1);
        m_image.fill(Qt::white);
        m_pending = QRegion(0, 0, s.width(), s.height());
    }
    return &m_image;
}

void CSideScrollView::SurfaceChanged() { viewport()->update(); }

void CSideScrollView::InvalidateRect(const RECT* rc, BOOL)
{
    const QRect all = viewport()->rect();
    // RECT excludes its right and bottom edges while a QRect built from two corners includes them,
    // hence the - 1.
    const QRect asked = rc ? QRect(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1)) : all;
    // Recorded unclipped and even when nothing of it is visible; TakeInvalidated hands this region
    // out and empties it. Only the visible part becomes pending.
    m_invalidated += asked;
    const QRect r = asked.intersected(all);
    if (r.isEmpty()) return;
    m_pending += r;
    viewport()->update(r);
}

QRegion CSideScrollView::TakeInvalidated()
{
    QRegion r = m_invalidated;
    m_invalidated = QRegion();
    return r;
}

// Draws into the image at once; the window itself shows it at Qt's next paint event.
void CSideScrollView::UpdateWindow()
{
    PaintPending();
    viewport()->update();
}

void CSideScrollView::PaintPending()
{
    // Must come before the test, since a new image makes everything pending.
    GetSurfaceImage();
    if (m_pending.isEmpty()) return;
    const QRect box = m_pending.boundingRect();
    // Cleared before OnDraw, so an area invalidated during the drawing stays pending for the next
    // paint.
    m_pending = QRegion();
    CDC dc;
    dc.AttachImage(&m_image);
    // OnDraw works in scrolled pixels, so the clip box is shifted by the scroll too. The + 1 turns
    // QRect's inclusive edges into exclusive ones.
    dc.SetViewportOrg(-m_nScrollX, -m_nScrollY);
    dc.IntersectClipRect(box.left() + m_nScrollX, box.top() + m_nScrollY, box.right() + 1 + m_nScrollX,
                         box.bottom() + 1 + m_nScrollY);
    OnDraw(&dc);
}

void CSideScrollView::paintEvent(QPaintEvent* event)
{
    PaintPending();
    QPainter p(viewport());
    p.drawImage(event->rect(), m_image, event->rect());
}

void CSideScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The extent is 0 until the first placement, and before that there is no position to keep.
    if (m_nScrollW > 0) {
        const int x = m_nScrollX, y = m_nScrollY;
        SetScrollSizes();
        SetScrollPositions(x, y);
        RememberScroll();
    }
    GetSurfaceImage();
    InvalidateAll();
}

// Also stores the result in m_ptMouse, the point a zoom about the mouse uses.
CTPoint CSideScrollView::ClientToUnits(CPoint point)
{
    DRAW_PARA dp;
    dp.dScale = m_dZoom;
    dp.nScrollX = m_nScrollX;
    dp.nScrollY = m_nScrollY;
    CTPoint pt;
    g_ClientToDesign(dp, point, pt);
    pt.bSelect = 0;
    pt.nType = 0;
    m_ptMouse = pt;
    return pt;
}

void CSideScrollView::OnMouseMove(UINT, CPoint point)
{
    ClientToUnits(point);
    if (m_bPanning) {
        m_ptPanCurrent = point;
        // The content follows the mouse: from anchor 200 to 190, scroll 100 becomes 110. Moving
        // the anchor along each time means that a drag past the end of the range does not have to
        // be undone before the view moves back.
        SetScrollPositions(m_ptPanAnchor.x + m_nScrollX - m_ptPanCurrent.x, m_ptPanAnchor.y + m_nScrollY - m_ptPanCurrent.y);
        RememberScroll();
        InvalidateAll();
        UpdateWindow();
        m_ptPanAnchor = m_ptPanCurrent;
    }
}

void CSideScrollView::OnMButtonDown(UINT, CPoint point)
{
    m_bPanning = 1;
    m_ptPanAnchor = m_ptPanCurrent = point;
    UpdateCursor();
}

void CSideScrollView::OnMButtonUp(UINT, CPoint)
{
    m_bPanning = 0;
    UpdateCursor();
}

BOOL CSideScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    // Zooms about the point stored by the last ClientToUnits call, not the event's own position.
    SetZoom(delta < 1 ? m_dZoom / 2.0 : m_dZoom * 2.0, 1);
    return TRUE;
}

namespace {

// Builds the bits of the Windows MK_ mouse flags.
UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= 0x0001;
    if (buttons & Qt::RightButton) f |= 0x0002;
    if (mods & Qt::ShiftModifier) f |= 0x0004;
    if (mods & Qt::ControlModifier) f |= 0x0008;
    if (buttons & Qt::MiddleButton) f |= 0x0010;
    return f;
}

// Floor keeps a position just outside the window outside: -0.5 becomes -1, where a plain cast
// would give 0.
CPoint ClientPoint(const QPointF& p) { return CPoint((int)std::floor(p.x()), (int)std::floor(p.y())); }

}  // namespace

void CSideScrollView::mousePressEvent(QMouseEvent* event)
{
    const CPoint pt = ClientPoint(event->position());
    const UINT flags = KeyFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(flags, pt);
    else if (event->button() == Qt::MiddleButton)
        OnMButtonDown(flags, pt);
}

void CSideScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) OnMButtonUp(KeyFlags(event->buttons(), event->modifiers()), ClientPoint(event->position()));
}

void CSideScrollView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(KeyFlags(event->buttons(), event->modifiers()), ClientPoint(event->position()));
    UpdateCursor();
}

void CSideScrollView::wheelEvent(QWheelEvent* event)
{
    const int d = event->angleDelta().y();
    // A purely horizontal wheel movement gives 0, which OnMouseWheel would take as zooming out.
    if (d == 0) return;
    // Clamped before the cast, since a large delta could otherwise wrap and change its sign.
    OnMouseWheel(KeyFlags(event->buttons(), event->modifiers()), (short)std::clamp(d, -32768, 32767),
                 ClientPoint(event->position()));
    event->accept();
}

// Panning takes precedence over the tool's cursor until the middle button is released.
void CSideScrollView::UpdateCursor()
{
    const int id = m_bPanning ? 1008 : ToolCursorId();
    viewport()->setCursor(LoadViewCursor(id));
}

// Draws the cursor in a transparent 32 by 32 pixmap; an id without a drawing here gives the arrow.
QCursor CSideScrollView::LoadViewCursor(int id)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    // Black strokes over a white outline, readable on any picture.
    auto outlined = [&p](auto draw) {
        p.setPen(QPen(Qt::white, 3));
        draw();
        p.setPen(QPen(Qt::black, 1));
        draw();
    };
    QPoint hot;
    switch (id) {
    case 1000:  // pick colour: a dropper whose tip is the hot spot
        outlined([&p] {
            p.drawLine(2, 29, 16, 15);
            p.drawPolygon(QPolygon({QPoint(14, 13), QPoint(23, 4), QPoint(27, 8), QPoint(18, 17)}));
        });
        hot = QPoint(2, 29);
        break;
    case 1008:  // move the window: an open hand
        outlined([&p] {
            for (int x = 8; x <= 20; x += 4) p.drawLine(x, 6, x, 18);
            p.drawRect(7, 18, 15, 10);
        });
        hot = QPoint(15, 16);
        break;
    case 1015:  // pencil, drawing at its point
        outlined([&p] {
            p.drawPolygon(QPolygon({QPoint(1, 30), QPoint(4, 22), QPoint(24, 2), QPoint(29, 7), QPoint(9, 27)}));
            p.drawLine(4, 22, 9, 27);
        });
        hot = QPoint(1, 30);
        break;
    case 1016:  // fill: a tipped bucket with a drop
        outlined([&p] {
            p.drawPolygon(QPolygon({QPoint(8, 10), QPoint(18, 2), QPoint(28, 14), QPoint(18, 22)}));
            p.drawLine(8, 10, 4, 24);
            p.drawEllipse(2, 25, 4, 5);
        });
        hot = QPoint(4, 29);
        break;
    case 1017:  // eraser: a slanted block
        outlined([&p] {
            p.drawPolygon(QPolygon({QPoint(2, 22), QPoint(18, 6), QPoint(28, 16), QPoint(12, 30), QPoint(6, 30)}));
            p.drawLine(10, 14, 20, 24);
        });
        hot = QPoint(4, 28);
        break;
    default: return QCursor(Qt::ArrowCursor);
    }
    // Painting has to end before the pixmap is handed to the cursor.
    p.end();
    return QCursor(pix, hot.x(), hot.y());
}

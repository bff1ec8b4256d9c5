// The scrolling canvas under the picture editor and the cross stitch editor: zoom and scroll in
// 32-bit positions, middle-button panning, zoom to a rectangle and about the mouse, a persistent
// window image that client DCs draw their XOR marks into, and painting through a back buffer.
// Units become pixels as units / 100 x zoom, rounded to nearest with halves to even.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>

#include "afx.h"
#include "afxgdi.h"
#include "common/tpoint.h"

struct DRAW_PARA;
class QCursor;

class CSideScrollView : public QAbstractScrollArea, public CDrawSurface {
    Q_OBJECT
public:
    CSideScrollView(int virtualSize, double minZoom, double maxZoom, QWidget* parent);
    ~CSideScrollView() override;

    // Zoom 1, the scroll area at its virtual size and the view scrolled to its middle.
    void OnInitialUpdate();
    // Fits the rectangle (units) into the window; nothing when it is less than a unit wide or high.
    void ZoomToRect(int left, int top, int right, int bottom);
    // Zooms about the last mouse point or about the window centre.
    void SetZoom(double zoom, int aboutMouse);
    // A scroll request: code low byte horizontal, high byte vertical (SB_ codes). The thumb
    // position comes from the bar itself, so positions beyond 65535 pixels work.
    BOOL OnScroll(UINT code, UINT pos, BOOL doScroll = TRUE);

    // The drawing context of one paint or mouse event, by the design view's rules.
    void PrepareDrawPara(DRAW_PARA* dp, CDC* target, int clientDC, int backBuffer);

    double GetZoom() const { return m_dZoom; }
    double GetMinZoom() const { return m_dMinZoom; }
    double GetMaxZoom() const { return m_dMaxZoom; }
    int GetScrollX() const { return m_nScrollX; }
    int GetScrollY() const { return m_nScrollY; }
    CRect GetClientRect() const;
    // Client pixels; the next paint draws the area again.
    void InvalidateRect(const RECT* rc, BOOL erase = FALSE);
    void InvalidateAll() { InvalidateRect(nullptr, FALSE); }
    // Paints what is pending now.
    void UpdateWindow();
    QImage* GetSurfaceImage() override;
    void SurfaceChanged() override;
    // The invalidations since the last call (tests read what a click asked to repaint).
    QRegion TakeInvalidated();

    // Message handlers, points in client pixels.
    virtual void OnLButtonDown(UINT flags, CPoint point) = 0;
    virtual void OnMouseMove(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

protected:
    // Draws the view into the paint DC (logical units are scroll-extent pixels).
    virtual void OnDraw(CDC* dc) = 0;
    // The cursor resource of the current tool inside the client area, 0 for the default.
    virtual int ToolCursorId() const = 0;
    // The client point as units, stored as the mouse point.
    CTPoint ClientToUnits(CPoint point);
    // The back buffer's client area goes to the paint DC: the clip box only when the draw is partial.
    void CopyBackBuffer(CDC* dc, const DRAW_PARA& dp);
    void UpdateCursor();
    static QCursor LoadViewCursor(int id);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    CDC* m_pBackBufferDC = nullptr;
    double m_dZoom = 1.0;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    CTPoint m_ptMouse;
    int m_nVirtualSize;
    double m_dMinZoom;
    double m_dMaxZoom;
    int m_bPanning = 0;
    CPoint m_ptPanAnchor;
    CPoint m_ptPanCurrent;

private:
    // Total = virtual size x zoom, at least the client size; the last position shows the
    // extent's last pixel at the far edge.
    void SetScrollSizes();
    void SetScrollPositions(int x, int y);
    void RememberScroll();
    void PaintPending();
    void EnsureBackBuffer();

    QImage m_image;
    QRegion m_pending;
    QRegion m_invalidated;
    QImage m_ownBackBuffer;
    CDC m_backDC;
    int m_nScrollW = 0;
    int m_nScrollH = 0;
    int m_bSettingScroll = 0;
};

/*
 * Keeps the view's picture in an off-screen image and paints it on demand. Invalidated areas
 * gather in m_pending; PaintPending turns them into a clipped OnDraw on m_image, and paintEvent
 * then copies the image to the viewport. OnDraw lays the layers from background to origin mark,
 * either straight onto the image or through a back buffer that it copies over at the end. A resize
 * adjusts scroll position and zoom before the image is rebuilt. The two save methods draw the
 * design into the back buffer themselves and write a copy of it to a file.
 */
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "globals/frame_services.h"

#include "view/back_buffer.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"

namespace {

constexpr int kDesignOrigin = 6000000;
// Must stay equal to the fill colour in OriginMark; with any difference TransparentBlt would draw
// the mark's background as a solid square.
constexpr COLORREF kOriginMarkKey = RGB(150, 251, 252);

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// The origin mark: a cross with a square about its centre, on the key colour.
const QImage& OriginMark()
{
    // Built on the first call and kept, so the returned reference stays valid for later draws.
    static const QImage mark = [] {
        QImage img(19, 19, QImage::Format_RGB32);
        img.fill(QColor(150, 251, 252));
        const QRgb c = qRgb(0, 0, 160);
        // Index 9 is the middle of 19 pixels, and the square below runs from 5 to 13, four pixels
        // to each side of it.
        for (int i = 0; i < 19; ++i) {
            img.setPixel(i, 9, c);
            img.setPixel(9, i, c);
        }
        for (int i = 5; i <= 13; ++i) {
            img.setPixel(i, 5, c);
            img.setPixel(i, 13, c);
            img.setPixel(5, i, c);
            img.setPixel(13, i, c);
        }
        return img;
    }();
    return mark;
}

COLORREF BgrColour(int c) { return (COLORREF)c & 0xFFFFFF; }

// A picture file as a bitmap in a memory DC of its own.
struct LoadedPicture {
    // The bitmap is declared before the DC so that it is destroyed after it; the DC still has it
    // selected until then.
    CBitmap bmp;
    CDC dc;
    int width = 0, height = 0;
    // The picture as read, kept because TileBackgroundTexture needs its resolution.
    QImage image;
    bool Load(const CString& path, CDC* compatible)
    {
        if (path.IsEmpty()) return false;
        QImageReader reader(Q(path));
        image = reader.read();
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
        width = image.width();
        height = image.height();
        if (!bmp.CreateFromImage(image.convertToFormat(QImage::Format_RGB32))) return false;
        dc.CreateCompatibleDC(compatible);
        dc.SelectObject(&bmp);
        return true;
    }
};

// Writes the image by the path's extension; false when no encoder fits or the write fails.
bool WritePicture(const QImage& image, const CString& path)
{
    const QString file = Q(path);
    const QByteArray ext = QFileInfo(file).suffix().toLower().toLatin1();
    // The extension is in lower case by now, as are Qt's format names, so "Plan.PNG" is looked up
    // as "png". A path without an extension fails here, before any file is opened.
    if (ext.isEmpty() || !QImageWriter::supportedImageFormats().contains(ext)) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // encode leaves an existing picture as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&out, ext);
    if (!writer.write(image)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace

CRect CNrvEmbView::GetClientRect() const
{
    const QSize s = viewport()->size();
    return CRect(0, 0, s.width(), s.height());
}

QImage* CNrvEmbView::GetSurfaceImage()
{
    // At least 1 by 1, because a QImage with a zero side is null and couldn't be painted on.
    const QSize s = viewport()->size().expandedTo(QSize(1, 1));
    if (m_image.size() != s) {
        m_image = QImage(s, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(1);
        m_image.fill(Qt::white);
        // A new image holds nothing of the old picture, so the whole of it becomes pending in
        // place of whatever was collected before.
        m_pending = QRegion(0, 0, s.width(), s.height());
    }
    return &m_image;
}

void CNrvEmbView::SurfaceChanged() { viewport()->update(); }

void CNrvEmbView::InvalidateRect(const RECT* rc, BOOL)
{
    const QRect all = viewport()->rect();
    // RECT excludes its right and bottom edges while a QRect made from two points includes them,
    // hence the -1: left 0 and right 10 cover pixels 0 to 9.
    const QRect r = rc ? QRect(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1)).intersected(all) : all;
    if (r.isEmpty()) return;
    m_pending += r;
    viewport()->update(r);
}

void CNrvEmbView::InvalidateAll() { InvalidateRect(nullptr, FALSE); }

void CNrvEmbView::UpdateWindow()
{
    // Draws into the image at once; the update that follows only schedules the copy to the screen.
    PaintPending();
    viewport()->update();
}

void CNrvEmbView::EnsureBackBuffer()
{
    g_AttachBackBuffer(m_backDC, m_ownBackBuffer, viewport()->size().expandedTo(QSize(1, 1)));
}

void CNrvEmbView::PaintPending()
{
    // Comes before the test for pending areas, since a changed viewport size makes everything
    // pending.
    GetSurfaceImage();
    if (m_pending.isEmpty()) return;
    const QRect box = m_pending.boundingRect();
    // Emptied before OnDraw, so an area invalidated while drawing is kept for the next pass.
    m_pending = QRegion();
    // The paint DC: logical units are scroll-extent pixels, clipped to what was invalidated.
    CDC dc;
    dc.AttachImage(&m_image);
    const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
    dc.SetViewportOrg(-sx, -sy);
    // Converts viewport pixels to scrolled units: with the bar at 100, a box starting at 20 is
    // clipped from 120. QRect's right and bottom are inclusive, so 1 is added for the exclusive
    // clip edge.
    dc.IntersectClipRect(box.left() + sx, box.top() + sy, box.right() + 1 + sx, box.bottom() + 1 + sy);
    OnDraw(&dc);
}

void CNrvEmbView::paintEvent(QPaintEvent* event)
{
    // The image has to be up to date before it is copied; exposed parts that aren't pending come
    // from it without a redraw.
    PaintPending();
    QPainter p(viewport());
    p.drawImage(event->rect(), m_image, event->rect());
}

void CNrvEmbView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Until a scroll extent has been set there is no position to preserve, and only the image is
    // renewed.
    if (m_nScrollW > 0) {
        int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
        const QSize now = viewport()->size();
        // Half the size change keeps the same point in the middle: from 800 to 600 wide, x grows
        // by 100, and x + 400 equals the new x + 100 + 300. The first resize has no valid earlier
        // size and skips this.
        if (m_bKeepMiddle && m_szViewport.isValid()) {
            x += (m_szViewport.width() - now.width()) / 2;
            y += (m_szViewport.height() - now.height()) / 2;
        }
        m_szViewport = now;
        SetScrollExtent(m_nScrollW, m_nScrollH);
        SetScrollPositions(x, y);
        const int oldX = m_nScrollX, oldY = m_nScrollY;
        // Read back from the bars instead of taking x and y, because a scroll bar clamps its value
        // to its range.
        m_nScrollX = horizontalScrollBar()->value();
        m_nScrollY = verticalScrollBar()->value();
        if (m_nScrollX != oldX || m_nScrollY != oldY) {
            ShowScrollInRulers();
            CopyViewStateToStyle();
        }
        if (m_bKeepMiddle == 2 && !now.isEmpty()) {
            OnZoomAllObjects();
            // Set again after the zoom so that the fitting mode holds for the next resize,
            // whatever OnZoomAllObjects leaves in it.
            m_bKeepMiddle = 2;
            // The zoom box is the one of the design shown.
            CNrvEmbView* shown = g_FrameServices().GetActiveEmbView();
            if (shown && shown != this) shown->UpdateZoomCombo(shown->m_dScale);
        }
    }
    GetSurfaceImage();
    InvalidateAll();
}

void CNrvEmbView::OnDraw(CDC* dc)
{
    if (!dc) return;
    DRAW_PARA dp;
    PrepareDrawPara(&dp, dc, 0, g_bSndDispBuff);
    // Either the back buffer or the DC passed in; the layers below go to this one, and dc itself
    // is touched again only for the final copy.
    CDC* out = dp.pDC;
    if (!out) return;
    CRect client = GetClientRect();
    CRect fill = client;
    // Drawing directly, the client rectangle must be moved into dc's scrolled units. The back
    // buffer starts at 0, 0 and takes it unchanged.
    if (!dp.bBackBuffer) dc->DPtoLP(&fill);
    // The plain colour is the fallback: it is used when the texture is off or when
    // TileBackgroundTexture returns 0.
    if (!dp.bTextureBack || !TileBackgroundTexture(&dp)) out->FillSolidRect(&fill, BgrColour(g_clrWorkViewBkColor));

    CNrvStyle* style = GetStyle();
    if (style && style->m_bShowBackground) DrawBackgroundPicture(&dp);
    if (style) style->DrawImageObjects(dp);
    // Below a scale of 0.1 the grid shows only if one of its spacings is at least 50000: at 0.05,
    // a spacing of 10000 draws nothing and 50000 does.
    if (style && dp.bShowGrid && (m_dScale >= 0.1 || style->m_nGridSpaceX >= 50000 || style->m_nGridSpaceY >= 50000)) {
        m_grid.SetShowFlag(1);
        m_grid.SetSpacing(style->m_nGridSpaceX, style->m_nGridSpaceY);
        m_grid.Draw(&dp);
    }
    // The style gets the view's present state before it draws the design.
    CopyViewStateToStyle();
    if (style) style->DrawDesign(dp);
    if (m_pCurTool) m_pCurTool->DrawOverlay(&dp);
    if (m_bZoomMode && m_pZoomTool) m_pZoomTool->DrawOverlay(&dp);
    // The pointer marks showing outside the painted area show inside it too, whatever the tool
    // draws of its own.
    for (CNrvTool* t : {m_pCurTool, m_bZoomMode ? m_pZoomTool : nullptr})
        if (t && t->m_bMarksOnImage) t->ToggleMarks(&dp);

    POINT o;
    if (dp.bNoScroll)
        g_DesignToDevice(dp, POINT{kDesignOrigin, kDesignOrigin}, o);
    else
        g_DesignToClient(dp, POINT{kDesignOrigin, kDesignOrigin}, o);
    {
        CBitmap bmp;
        CDC mem;
        if (bmp.CreateFromImage(OriginMark()) && mem.CreateCompatibleDC(out)) {
            mem.SelectObject(&bmp);
            // Shifted by 9 so that the centre pixel of the mark falls on the origin.
            out->TransparentBlt(o.x - 9, o.y - 9, 19, 19, &mem, 0, 0, 19, 19, kOriginMarkKey);
        }
    }

    if (dp.bBackBuffer && m_pBackBufferDC) {
        CPoint origin(0, 0);
        dc->DPtoLP(&origin);
        if (dp.bPartial) {
            const CRect r = dp.rcClip;
            // The buffer counts from the client corner but dc from the scrolled origin, so the
            // source subtracts it: with the origin at 100, a clip starting at 130 is read from 30.
            dc->BitBlt(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, m_pBackBufferDC, r.left - origin.x,
                       r.top - origin.y, SRCCOPY);
        } else {
            dc->BitBlt(origin.x, origin.y, client.right - client.left + 1, client.bottom - client.top + 1,
                       m_pBackBufferDC, 0, 0, SRCCOPY);
        }
    }
}

// Returns 0 whenever it can't tile, before drawing anything, so OnDraw can fill with the plain
// colour.
int CNrvEmbView::TileBackgroundTexture(DRAW_PARA* dp)
{
    CNrvStyle* style = GetStyle();
    if (!dp->bTextureBack || !style || style->m_strTexturePath.IsEmpty()) return 0;
    LoadedPicture pic;
    if (!pic.Load(style->m_strTexturePath, dp->pDC)) return 0;
    // Dots per metre times 0.0254 is dots per inch: 3780 gives 96.012, rounded to 96.
    const int dpiX = (int)std::lround(pic.image.dotsPerMeterX() * 0.0254);
    const int dpiY = (int)std::lround(pic.image.dotsPerMeterY() * 0.0254);
    // A picture without a resolution has no physical size to tile by.
    if (dpiX <= 0 || dpiY <= 0) return 0;
    // Pixels over dpi is inches, and an inch is 25400 design units, so 192 pixels at 96 dpi make
    // 50800.
    const int tw = (int)std::lround(100.0 * pic.width / dpiX * 254.0);
    const int th = (int)std::lround(100.0 * pic.height / dpiY * 254.0);
    RECT t;
    g_DesignToDeviceRect(*dp, RECT{0, 0, tw, th}, t);
    // Far zoomed out a tile could shrink to zero pixels; the minimum of 1 keeps the divisions
    // below valid.
    const int pw = std::max(1, (int)(t.right - t.left)), ph = std::max(1, (int)(t.bottom - t.top));
    CRect area = dp->rcClient;
    // Tiles are laid out in scrolled coordinates, so the pattern moves with the design instead of
    // sticking to the window.
    area.OffsetRect(dp->nScrollX, dp->nScrollY);
    // Rounds down for negative edges too: -5 with a step of 40 gives -40, where integer division
    // would give 0 and leave a gap.
    auto first = [](int edge, int step) { return (int)std::floor((double)edge / step) * step; };
    const int x0 = first(area.left, pw), y0 = first(area.top, ph);
    const int spanX = area.right - x0, spanY = area.bottom - y0;
    // A started tile counts as one more: a span of 100 with tiles of 40 gives 1 + 101 / 40 = 3
    // columns, and a span of 80 gives 2.
    const int cols = (spanX % pw ? 1 : 0) + (spanX + 1) / pw;
    const int rows = (spanY % ph ? 1 : 0) + (spanY + 1) / ph;
    const int old = dp->pDC->SetStretchBltMode(COLORONCOLOR);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int x = x0 + c * pw, y = y0 + r * ph;
            if (!dp->bNoScroll) x -= dp->nScrollX, y -= dp->nScrollY;
            dp->pDC->StretchBlt(x, y, pw, ph, &pic.dc, 0, 0, pic.width, pic.height, SRCCOPY);
        }
    dp->pDC->SetStretchBltMode(old);
    return 1;
}

void CNrvEmbView::DrawBackgroundPicture(DRAW_PARA* dp)
{
    CNrvStyle* style = GetStyle();
    if (!style || !style->m_bShowBackground || style->m_strBackgroundPath.IsEmpty()) return;
    LoadedPicture pic;
    if (!pic.Load(style->m_strBackgroundPath, dp->pDC)) return;
    // Ten design units per stored unit, halved to reach from the centre to the edge. Multiplying
    // first keeps odd sizes exact: 5 * 10 / 2 is 25.
    const int hw = style->m_nBackgroundWidth * 10 / 2, hh = style->m_nBackgroundHeight * 10 / 2;
    // The rectangle is centred on the design origin and kept in the view; it is renewed only when
    // the picture loads.
    m_rcBackPicture = CRect(kDesignOrigin - hw, kDesignOrigin - hh, kDesignOrigin + hw, kDesignOrigin + hh);
    RECT px;
    if (dp->bNoScroll)
        g_DesignToDeviceRect(*dp, m_rcBackPicture, px);
    else
        g_DesignToClientRect(*dp, m_rcBackPicture, px);
    const int old = dp->pDC->SetStretchBltMode(HALFTONE);
    dp->pDC->StretchBlt(px.left, px.top, px.right - px.left, px.bottom - px.top, &pic.dc, 0, 0, pic.width, pic.height,
                        SRCCOPY);
    dp->pDC->SetStretchBltMode(old);
}

namespace {

// Draws the design without overlays into the back buffer of a picture service.
void DrawForPicture(CNrvEmbView* view, DRAW_PARA& dp, int viewBackground, const CRect& fill)
{
    // Needs a non-null dp.pDC, which both callers check first. Texture and background picture are
    // left out; only the plain colour or white lies behind the design.
    dp.pDC->FillSolidRect(&fill, viewBackground ? BgrColour(g_clrWorkViewBkColor) : RGB(255, 255, 255));
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    if (dp.bShowGrid) {
        view->m_grid.SetShowFlag(1);
        view->m_grid.SetSpacing(style->m_nGridSpaceX, style->m_nGridSpaceY);
        view->m_grid.Draw(&dp);
    }
    style->DrawImageObjects(dp);
    style->DrawDesign(dp);
}

}  // namespace

int CNrvEmbView::SaveDesignAreaPicture(const CString& path, int viewBackground)
{
    // Fits all objects into the window first, since the picture is cut from what the back buffer
    // shows. The view stays at that zoom afterwards.
    OnZoomAllObjects();
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 0, 1);
    if (!dp.pDC) return 0;
    CRect client = GetClientRect();
    dc.DPtoLP(&client);
    DrawForPicture(this, dp, viewBackground, client);
    CNrvStyle* style = GetStyle();
    if (!style) return 0;
    RECT bounds;
    style->GetDesignBounds(bounds);
    RECT px;
    // Finds the design's place in the back buffer: scaled to pixels first, then shifted by the
    // scroll position.
    ScaleDesignRect(m_dScale, bounds, px);
    OffsetRectByOrigin(m_nScrollX, m_nScrollY, px, px);
    // The file's size comes from the design at 96 pixels per inch, not from the zoom: 50800 units
    // are two inches, so 192 pixels.
    const int w = (int)std::lround((bounds.right - bounds.left) / 100.0 / 254.0 * 96.0);
    const int h = (int)std::lround((bounds.bottom - bounds.top) / 100.0 / 254.0 * 96.0);
    // A design without width or height would give an empty image, so nothing is written.
    if (w <= 0 || h <= 0) return 0;
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    CDC pdc;
    pdc.AttachImage(&picture);
    // Stretches the on-screen pixels to the file's size, so the detail in the file is limited by
    // the zoom chosen above.
    pdc.StretchBlt(0, 0, w, h, m_pBackBufferDC, px.left, px.top, px.right - px.left, px.bottom - px.top, SRCCOPY);
    pdc.DeleteDC();
    return WritePicture(picture, path) ? 1 : 0;
}

int CNrvEmbView::SaveWindowPicture(const CString& path, int viewBackground)
{
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 0, 1);
    if (!dp.pDC) return 0;
    // Takes the window at its present zoom and scroll position, pixel for pixel, with no scaling
    // to physical size.
    const CRect client = GetClientRect();
    DrawForPicture(this, dp, viewBackground, client);
    QImage picture(client.Width(), client.Height(), QImage::Format_RGB32);
    CDC pdc;
    pdc.AttachImage(&picture);
    pdc.BitBlt(0, 0, client.Width(), client.Height(), m_pBackBufferDC, 0, 0, SRCCOPY);
    // Detached before encoding, so no DC is still attached to the image while it is written.
    pdc.DeleteDC();
    return WritePicture(picture, path) ? 1 : 0;
}

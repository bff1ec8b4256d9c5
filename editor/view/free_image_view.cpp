/*
 * Loads a raster picture, lays it out in design units and edits it by painting single pixels,
 * flood filling and cropping. LoadPicture turns pixel size and resolution into a four-corner
 * outline; UpdateBoundRect derives m_rcBound from it, and clicks, crops and drawing convert
 * between units and pixels through that rectangle, so a changed outline needs a fresh bound. An
 * edit pushes a deep copy on the undo list before it alters m_pBitmap. Display, export and filling
 * work on a copy flattened over white. The crop rectangle is drawn in XOR, so the mouse handlers
 * and the repaint must agree on what is on screen.
 */
#include "view/free_image_view.h"

#include <QApplication>
#include <QImageReader>
#include <QMetaObject>
#include <QPainter>

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "globals/settings.h"
#include "quorith/arrows.h"
#include "quorith/polylines.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/unit_conversions.h"

namespace {

// Half of this times 100 is 5,000,000, the unit coordinate LoadPicture centres the picture on.
constexpr int kVirtualSize = 100000;
// Widest destination, in output pixels, that DrawPicture stretches in one call.
constexpr int kWideStretch = 30000;

int R(double v) { return g_RoundHalfEven(v); }

// Pixels per metre as a Qt image keeps its resolution.
int DotsPerMeter(float dpi) { return std::max(1, (int)std::lround(dpi / 0.0254)); }

// The caller owns the returned image. Null comes back when the source is null or the converted
// copy cannot be allocated.
QImage* ArgbCopy(const QImage& src, float dpiX, float dpiY)
{
    QImage copy = src.convertToFormat(QImage::Format_ARGB32);
    if (copy.isNull()) return nullptr;
    copy.setDotsPerMeterX(DotsPerMeter(dpiX));
    copy.setDotsPerMeterY(DotsPerMeter(dpiY));
    return new QImage(std::move(copy));
}

// Transparent pixels turn white and half-transparent ones blend with it. The resolution is carried
// over because a new QImage starts with a default one.
QImage OverWhite(const QImage& src)
{
    QImage out(src.size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, src);
    p.end();
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    return out;
}

// Tied to a scope so that the early returns in PickColor and FloodFillAt also take the cursor
// back.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CFreeImageView::CFreeImageView(QWidget* parent) : CSideScrollView(kVirtualSize, 0.01, 15.0, parent) {}

CFreeImageView::~CFreeImageView()
{
    // The view owns its picture and the snapshots in both lists; each snapshot deletes its own
    // bitmap.
    delete m_pBitmap;
    for (POSITION p = m_UndoList.GetHeadPosition(); p;) delete m_UndoList.GetNext(p);
    for (POSITION p = m_RedoList.GetHeadPosition(); p;) delete m_RedoList.GetNext(p);
}

// Takes ownership of the new picture and deletes the old one. The test for the same pointer keeps
// the current picture from being deleted and then stored again.
void CFreeImageView::SetPicture(QImage* picture)
{
    if (picture == m_pBitmap) return;
    delete m_pBitmap;
    m_pBitmap = picture;
}

void CFreeImageView::LoadPicture(const CString& path)
{
    // The old picture and outline go first, so a failed load ends with an empty view and not with
    // the previous picture.
    SetPicture(nullptr);
    m_strPath = path;
    m_Outline.RemoveAll();
    QImageReader reader(QString::fromStdString(path.ToUtf8()));
    QImage loaded = reader.read();
    // Must come before the copy and the layout, which both use the resolution it sets.
    ReadResolution();
    QImage* picture = loaded.isNull() ? nullptr : ArgbCopy(loaded, m_fDpiX, m_fDpiY);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) {
        delete picture;
        m_rcBound.SetRectEmpty();
        InvalidateAll();
        return;
    }
    // Pixels to units by way of inches: 720 pixels at 72 dpi are 10 inches, or 254,000 units. The
    // left edge is then (100,000 - 2,540) x 50 = 4,873,000 and the right edge 5,127,000, with
    // 5,000,000 midway.
    const double w = picture->width() / (double)m_fDpiX * 25400.0;
    const double h = picture->height() / (double)m_fDpiY * 25400.0;
    const double l = (kVirtualSize - w / 100.0) * 50.0, t = (kVirtualSize - h / 100.0) * 50.0;
    m_Outline.AddTail(CTPoint(R(l), R(t)));
    m_Outline.AddTail(CTPoint(R(l + w), R(t)));
    m_Outline.AddTail(CTPoint(R(l + w), R(t + h)));
    m_Outline.AddTail(CTPoint(R(l), R(t + h)));
    SetPicture(picture);
    UpdateBoundRect();
    ZoomToRect(m_rcBound.left, m_rcBound.top, m_rcBound.right, m_rcBound.bottom);
    // Taken after the fit, so the lower zoom limit follows the size of the picture: a quarter of
    // the zoom that shows it whole.
    m_dMinZoom = m_dZoom / 4.0;
}

void CFreeImageView::ReadResolution()
{
    // What the file itself states, read from its header alone. Qt would report the screen's
    // resolution for a file that states none; FreeImage gives 2835 pixels per metre (72 dpi)
    // there, and 0 stays 0. Files keep pixels per metre, so a whole dpi comes back rounded.
    float dx = 0.0f, dy = 0.0f;
    const std::string file = m_strPath.ToUtf8();
    // The file's signature decides the format; its extension is asked only when the signature is
    // not recognised.
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(file.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(file.c_str());
    if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
        if (FIBITMAP* dib = FreeImage_Load(fif, file.c_str(), FIF_LOAD_NOPIXELS)) {
            dx = (float)std::round(FreeImage_GetDotsPerMeterX(dib) * 0.0254);
            dy = (float)std::round(FreeImage_GetDotsPerMeterY(dib) * 0.0254);
            FreeImage_Unload(dib);
        }
    }
    // A missing or meaningless resolution becomes 72, so the divisions by it in LoadPicture never
    // meet 0.
    m_fDpiX = dx <= 1.0f ? 72.0f : dx;
    m_fDpiY = dy <= 1.0f ? 72.0f : dy;
}

// A side shorter than half a millimetre is widened about its middle. This keeps the width and
// height that CropToRect and DrawPicture divide by above 0, and it means the bound can be larger
// than the pixels it stands for.
void CFreeImageView::UpdateBoundRect()
{
    CRect rc = g_GetListBoundRect(m_Outline);
    const int a = (int)g_LengthToCoord(0.5);
    if (rc.Width() < a) rc.InflateRect(a / 2, 0);
    if (rc.Height() < a) rc.InflateRect(0, a / 2);
    m_rcBound = rc;
}

int CFreeImageView::SetToolMode(int mode)
{
    // PickColor reads the mode being left to know which painting tool to go back to.
    m_nPrevToolMode = m_nToolMode;
    m_nToolMode = mode;
    // Choosing the crop tool drops a half-made rectangle, so the next click is a first corner
    // again.
    if (mode == TOOL_CROP) m_nTrackClicks = 0;
    UpdateCursor();
    return mode;
}

// A deep copy that shares nothing with the view, so later edits cannot reach it. The caller owns
// it.
UNREDO_Image* CFreeImageView::MakeSnapshot() const
{
    auto* s = new UNREDO_Image;
    s->fDpiX = m_fDpiX;
    s->fDpiY = m_fDpiY;
    if (m_pBitmap) s->pBitmap = ArgbCopy(*m_pBitmap, m_fDpiX, m_fDpiY);
    for (POSITION p = m_Outline.GetHeadPosition(); p;) s->Outline.AddTail(m_Outline.GetNext(p));
    return s;
}

namespace {

// Takes ownership of the snapshot. With 40 held, a 41st goes on the tail and the head is deleted.
void Append(CList<UNREDO_Image*, UNREDO_Image*>& list, UNREDO_Image* s)
{
    list.AddTail(s);
    while (list.GetCount() > CFreeImageView::kMaxSnapshots) delete list.RemoveHead();
}

}  // namespace

// Copies the picture as it is now, so it has to run before the change it is meant to undo.
void CFreeImageView::PushUndo() { Append(m_UndoList, MakeSnapshot()); }

void CFreeImageView::PushRedo() { Append(m_RedoList, MakeSnapshot()); }

QImage CFreeImageView::GetHBitmap() const
{
    if (!m_pBitmap) return QImage();
    return OverWhite(*m_pBitmap);
}

// The left and top edges count as inside, the right and bottom ones do not. col and row are
// meaningful only when the result is true.
bool CFreeImageView::PixelAt(const CTPoint& pt, int& col, int& row) const
{
    if (!m_pBitmap) return false;
    if (pt.x < m_rcBound.left || pt.x >= m_rcBound.right || pt.y < m_rcBound.top || pt.y >= m_rcBound.bottom)
        return false;
    // Units x dpi / 25,400, cut to a whole pixel. At 72 dpi a pixel is about 352.8 units wide, so
    // an offset of 352 gives column 0 and 353 gives column 1.
    col = (int)((pt.x - m_rcBound.left) / 254.0 * m_fDpiX / 100.0);
    row = (int)((pt.y - m_rcBound.top) / 254.0 * m_fDpiY / 100.0);
    // Still needed after the bound test, because a tiny picture's bound is widened past its
    // pixels.
    return col >= 0 && row >= 0 && col < m_pBitmap->width() && row < m_pBitmap->height();
}

void CFreeImageView::OnLButtonDown(UINT, CPoint point)
{
    const CTPoint pt = ClientToUnits(point);
    int col = 0, row = 0;
    switch (m_nToolMode) {
    case TOOL_PICK: PickColor(pt); break;
    case TOOL_PEN:
        // Only a click that changes the picture leaves a snapshot to undo.
        if (PixelAt(pt, col, row)) {
            PushUndo();
            // The pen writes the picked value with its alpha, while the fill uses the plain colour
            // without it.
            m_pBitmap->setPixel(col, row, m_argbPaint);
            InvalidateAll();
        }
        break;
    case TOOL_FILL: FloodFillAt(pt); break;
    case TOOL_CROP: {
        // Cropping takes two clicks: the first sets a corner and shows the rectangle, the second
        // sets the opposite corner and crops. The rectangle goes straight to the window between
        // repaints.
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        if (m_nTrackClicks == 0) {
            m_ptTrackStart = pt;
            m_ptTrackEnd = CTPoint(pt.x + 1, pt.y + 1);
            DrawTrackRect(&dp);
            m_nTrackClicks = 1;
        } else {
            // Drawn again at the old end point to erase it, so this must come before m_ptTrackEnd
            // changes.
            DrawTrackRect(&dp);
            m_ptTrackEnd = pt;
            CRect rc(m_ptTrackStart.x, m_ptTrackStart.y, m_ptTrackEnd.x, m_ptTrackEnd.y);
            // The second click may lie above or to the left of the first.
            rc.NormalizeRect();
            // Cleared before the repaint, otherwise OnDraw would draw the rectangle over the
            // cropped picture.
            m_nTrackClicks = 0;
            CropToRect(rc);
            InvalidateAll();
        }
        break;
    }
    default: break;
    }
}

void CFreeImageView::OnMouseMove(UINT flags, CPoint point)
{
    CSideScrollView::OnMouseMove(flags, point);
    if (m_nToolMode == TOOL_CROP && m_nTrackClicks == 1 && !m_bPanning) {
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        // The first call erases the rectangle at its old end, the second draws it at the new one.
        // The end comes from the inherited m_ptMouse, read after the base handler has run.
        DrawTrackRect(&dp);
        m_ptTrackEnd = m_ptMouse;
        DrawTrackRect(&dp);
    }
}

void CFreeImageView::PickColor(const CTPoint& pt)
{
    CWaitCursor wait;
    int col = 0, row = 0;
    // A click outside the picture leaves both the colour and the pick tool as they were.
    if (!PixelAt(pt, col, row)) return;
    m_argbPaint = m_pBitmap->pixel(col, row);
    m_clrPaint = RGB(qRed(m_argbPaint), qGreen(m_argbPaint), qBlue(m_argbPaint));
    // Goes back to the pen or the fill if one of them was in use before; coming from the crop
    // tool, for example, gives the pen.
    const int tool = m_nPrevToolMode == TOOL_PEN || m_nPrevToolMode == TOOL_FILL ? m_nPrevToolMode : TOOL_PEN;
    // Set directly, since SetToolMode would record the pick tool as the previous one.
    m_nToolMode = m_nPrevToolMode = tool;
    UpdateCursor();
    emit toolChanged(tool);
}

void CFreeImageView::FloodFillAt(const CTPoint& pt)
{
    int col = 0, row = 0;
    if (!PixelAt(pt, col, row)) return;
    PushUndo();
    CWaitCursor wait;
    // Over white, 4-connected, only the exact colour of the seed.
    QImage img = OverWhite(*m_pBitmap);
    if (img.isNull()) return;
    const QRgb fill = qRgb(GetRValue(m_clrPaint), GetGValue(m_clrPaint), GetBValue(m_clrPaint));
    const QRgb seed = img.pixel(col, row);
    // If the two colours were equal, painted pixels would still match the seed and the loop would
    // not end.
    if (seed != fill) {
        const int w = img.width(), h = img.height();
        // An explicit stack, so that a large area cannot exhaust the call stack.
        std::vector<std::pair<int, int>> stack{{col, row}};
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // A pixel can be pushed by several neighbours before it is reached; once filled it no
            // longer matches and is dropped here.
            if (line[x] != seed) continue;
            line[x] = fill;
            if (x > 0) stack.emplace_back(x - 1, y);
            if (x + 1 < w) stack.emplace_back(x + 1, y);
            if (y > 0) stack.emplace_back(x, y - 1);
            if (y + 1 < h) stack.emplace_back(x, y + 1);
        }
    }
    // The flattened copy becomes the picture, so transparency is gone everywhere and not just in
    // the filled area.
    SetPicture(ArgbCopy(img, m_fDpiX, m_fDpiY));
    InvalidateAll();
}

// Keeps the part of the picture inside the rectangle, given in units. The cropped piece stays
// where it lay instead of being centred again.
void CFreeImageView::CropToRect(const CRect& rc)
{
    CRect a = rc, b = m_rcBound;
    if (!m_pBitmap || !g_IsRectIntersect(&a, &b, 0)) return;
    CRect in;
    in.IntersectRect(&a, &b);
    // A rectangle that only touches the picture has nothing to keep.
    if (in.Width() <= 0 || in.Height() <= 0) return;
    PushUndo();
    // The share of the picture, measured in units: at small zooms the pixel rectangles round to nothing.
    const double bw = m_rcBound.Width(), bh = m_rcBound.Height();
    const int pw = m_pBitmap->width(), ph = m_pBitmap->height();
    // The pixel share equals the unit share: 25,400 of 254,000 units across 720 pixels keeps 72. A
    // sliver still keeps one pixel.
    const int nw = std::max(1, R(pw * in.Width() / bw));
    const int nh = std::max(1, R(ph * in.Height() / bh));
    const int sx = std::clamp(R(pw * (in.left - m_rcBound.left) / bw), 0, pw - 1);
    const int sy = std::clamp(R(ph * (in.top - m_rcBound.top) / bh), 0, ph - 1);
    QImage cropped(nw, nh, QImage::Format_ARGB32);
    if (cropped.isNull()) return;
    // The picture is painted over this, so its transparent pixels come out white.
    cropped.fill(Qt::white);
    {
        QPainter p(&cropped);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QPoint(0, 0), *m_pBitmap, QRect(sx, sy, nw, nh));
    }
    SetPicture(ArgbCopy(cropped, m_fDpiX, m_fDpiY));
    m_Outline.RemoveAll();
    m_Outline.AddTail(CTPoint(in.left, in.top));
    m_Outline.AddTail(CTPoint(in.right, in.top));
    m_Outline.AddTail(CTPoint(in.right, in.bottom));
    m_Outline.AddTail(CTPoint(in.left, in.bottom));
    // Needed once the outline is replaced, because PixelAt and DrawPicture work from m_rcBound.
    UpdateBoundRect();
}

void CFreeImageView::DrawTrackRect(DRAW_PARA* dp)
{
    CDC* dc = dp->pDC;
    if (!dc) return;
    POINT s, e;
    const POINT ps{m_ptTrackStart.x, m_ptTrackStart.y}, pe{m_ptTrackEnd.x, m_ptTrackEnd.y};
    if (dp->bNoScroll) {
        g_DesignToDevice(*dp, ps, s);
        g_DesignToDevice(*dp, pe, e);
    } else {
        g_DesignToClient(*dp, ps, s);
        g_DesignToClient(*dp, pe, e);
    }
    // XOR makes a second identical call restore the pixels beneath, which the click and move
    // handlers use to erase.
    const int old = dc->SetROP2(R2_XORPEN);
    CPen* oldPen = dc->SelectObject(&g_penSelectRect);
    dc->MoveTo(s.x, s.y);
    dc->LineTo(e.x, s.y);
    dc->LineTo(e.x, e.y);
    dc->LineTo(s.x, e.y);
    dc->LineTo(s.x, s.y);
    dc->SelectObject(oldPen);
    dc->SetROP2(old);
}

void CFreeImageView::DrawPicture(DRAW_PARA* dp)
{
    if (!m_pBitmap || m_Outline.IsEmpty()) return;
    CDC* dc = dp->pDC;
    RECT dst;
    if (dp->bNoScroll)
        g_DesignToDeviceRect(*dp, m_rcBound, dst);
    else
        g_DesignToClientRect(*dp, m_rcBound, dst);
    const QImage shown = OverWhite(*m_pBitmap);
    CBitmap bmp;
    CDC mem;
    if (!bmp.CreateFromImage(shown) || !mem.CreateCompatibleDC(dc)) return;
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    // Pixels are repeated or dropped rather than blended, so single pixels keep hard edges when
    // enlarged.
    const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
    const int pw = shown.width(), ph = shown.height();
    if (dst.right - dst.left <= kWideStretch) {
        dc->StretchBlt(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, &mem, 0, 0, pw, ph, SRCCOPY);
    } else {
        // Too wide to stretch whole: only the part of the picture under the window, clamped to the bitmap.
        CRect vis = dp->rcVisibleDesign, over;
        if (over.IntersectRect(&vis, &m_rcBound)) {
            const double bw = m_rcBound.Width(), bh = m_rcBound.Height();
            auto col = [&](int u) { return std::clamp((int)std::floor(pw * (u - m_rcBound.left) / bw), 0, pw); };
            auto rowOf = [&](int u) { return std::clamp((int)std::floor(ph * (u - m_rcBound.top) / bh), 0, ph); };
            // The start is rounded down and the end up, so pixels partly in view are included.
            // With 720 pixels over 254,000 units, a view from 100,000 to 100,500 units past the
            // left edge takes columns 283 and 284, placed from 99,836 to 100,542.
            const int c0 = col(over.left), c1 = std::max(c0 + 1, std::min(pw, (int)std::ceil(pw * (over.right - m_rcBound.left) / bw)));
            const int r0 = rowOf(over.top), r1 = std::max(r0 + 1, std::min(ph, (int)std::ceil(ph * (over.bottom - m_rcBound.top) / bh)));
            // The destination of exactly those pixels.
            const RECT src{(LONG)std::lround(m_rcBound.left + c0 * bw / pw), (LONG)std::lround(m_rcBound.top + r0 * bh / ph),
                           (LONG)std::lround(m_rcBound.left + c1 * bw / pw), (LONG)std::lround(m_rcBound.top + r1 * bh / ph)};
            RECT d;
            if (dp->bNoScroll)
                g_DesignToDeviceRect(*dp, src, d);
            else
                g_DesignToClientRect(*dp, src, d);
            dc->StretchBlt(d.left, d.top, d.right - d.left, d.bottom - d.top, &mem, c0, r0, c1 - c0, r1 - r0, SRCCOPY);
        }
    }
    dc->SetStretchBltMode(oldMode);
    // A bitmap has to be out of the device context before it is destroyed.
    mem.SelectObject(oldBmp);
}

void CFreeImageView::OnDraw(CDC* dc)
{
    if (!dc) return;
    DRAW_PARA dp;
    PrepareDrawPara(&dp, dc, 0, 1);
    CDC* out = dp.pDC;
    if (!out) return;
    CRect client = GetClientRect();
    out->FillSolidRect(&client, (COLORREF)g_clrWorkViewBkColor & 0xFFFFFF);
    DrawPicture(&dp);
    // The background fill has wiped the rectangle. Without drawing it again, the next mouse move
    // would XOR in a stray one instead of erasing it.
    if (m_nToolMode == TOOL_CROP && m_nTrackClicks == 1) DrawTrackRect(&dp);
    CopyBackBuffer(dc, dp);
}

int CFreeImageView::ToolCursorId() const
{
    switch (m_nToolMode) {
    case TOOL_PICK: return 1000;
    case TOOL_PEN: return 1015;
    case TOOL_FILL: return 1016;
    // The crop tool has no cursor number of its own and shares 0 with no tool.
    default: return 0;
    }
}

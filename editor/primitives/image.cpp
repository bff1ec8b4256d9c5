/*
 * Places a raster picture in the design as a four-cornered outline and keeps two ARGB pictures for
 * it: a source that the transforms leave alone and a display picture rendered from it. A transform
 * changes the outline, has RenderDisplayPicture redraw the source onto the new shape, and then
 * refreshes the bounds that drawing, point tests and colour picking rely on. The corners must stay
 * in the order upper-left, upper-right, lower-right, lower-left, because rendering takes the
 * first, second and fourth. Design coordinates run at 25400 units to the inch, and the stored
 * resolution converts between them and pixels.
 */
#include "primitives/image.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <FreeImage.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "afxgdi.h"
#include "afxgdiplus.h"
#include "globals/settings.h"
#include "image/picture_file.h"
#include "model/nrvstyle.h"
#include "primitives/outline_ops.h"
#include "quorith/quorith.h"
#include "records/bitmap_helpers.h"
#include "records/draw_helpers.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/text_path_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

IMPLEMENT_SERIAL(CNrvPImage, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

namespace {

constexpr int kClosed = 1;
// Wider than this on the device, only the visible part of a picture is stretched.
constexpr int kMaxStretchWidth = 30000;

QString ToQString(const CString& s) { return QString::fromStdU16String(s.Utf16()); }

// A 32-bit ARGB copy of the picture at its pixel size with the given resolution.
std::unique_ptr<QImage> ArgbCopy(const QImage& src, float dpiX, float dpiY)
{
    // A null source or a failed conversion ends in a null pointer, which callers have to test for.
    auto out = std::make_unique<QImage>(src.convertToFormat(QImage::Format_ARGB32));
    if (out->isNull()) return nullptr;
    // Qt stores dots per metre as an integer, so dots per inch are divided by 0.0254 and rounded:
    // 96 becomes 3780.
    out->setDotsPerMeterX((int)std::lround(dpiX / 0.0254));
    out->setDotsPerMeterY((int)std::lround(dpiY / 0.0254));
    return out;
}

CRect PointBounds(CList<CTPoint, CTPoint>& pts)
{
    // Starts inside out so that the first point replaces all four sides.
    CRect rc(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& pt = pts.GetNext(p);
        rc.left = std::min<LONG>(rc.left, pt.x);
        rc.top = std::min<LONG>(rc.top, pt.y);
        rc.right = std::max<LONG>(rc.right, pt.x);
        rc.bottom = std::max<LONG>(rc.bottom, pt.y);
    }
    // Without this an empty list would return the inside-out start values, and a width taken from
    // them would overflow.
    if (pts.IsEmpty()) rc.SetRectEmpty();
    return rc;
}

// Draws the picture onto the parallelogram of its upper-left, upper-right and lower-left corners.
void DrawOnParallelogram(QPainter& painter, const QImage& picture, QPointF p0, QPointF p1, QPointF p3)
{
    const double w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0) return;
    // Maps picture pixel (w, 0) to p1 and (0, h) to p3; the fourth corner follows as p1 + p3 - p0.
    // With w = 100, p0 = (0, 0) and p1 = (200, 0) the x factor is 2, so pixel column 50 lands at
    // 100. Skewed, turned and mirrored corners need no separate case.
    const QTransform t((p1.x() - p0.x()) / w, (p1.y() - p0.y()) / w, (p3.x() - p0.x()) / h, (p3.y() - p0.y()) / h,
                       p0.x(), p0.y());
    painter.save();
    painter.setTransform(t, true);
    painter.drawImage(QPointF(0, 0), picture);
    painter.restore();
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------------

CNrvPImage::CNrvPImage() = default;

CNrvPImage::CNrvPImage(CNrvStyle* owner, HBITMAP hBitmap) : CNrvPrimitive(owner, TYPE_CODE, PRIM_KIND_IMAGE)
{
    m_bCutLine = 1;
    m_fDpiX = m_fDpiY = 96.0f;
    // A bitmap handle is the address of its CBitmap.
    CGdiObject* object = reinterpret_cast<CGdiObject*>(hBitmap);
    // The kind is checked before the cast because the handle itself carries no type. A null handle
    // or an object of another kind leaves the image without pictures and with an empty outline.
    CBitmap* bitmap = object && object->GetObjectKind() == 4 ? static_cast<CBitmap*>(object) : nullptr;
    if (bitmap && bitmap->GetImage()) PlacePicture(*bitmap->GetImage());
}

CNrvPImage::~CNrvPImage()
{
    m_pBitmap.reset();
    m_pSrcBitmap.reset();
    m_lstOutline.RemoveAll();
    m_lstCutLine.RemoveAll();
}

CNrvPImage::CNrvPImage(CNrvStyle* owner, const CString& path) : CNrvPrimitive(owner, TYPE_CODE, PRIM_KIND_IMAGE)
{
    m_bCutLine = 1;
    // This resolution remains when the file cannot be loaded; otherwise TakeResolution replaces
    // it.
    m_fDpiX = m_fDpiY = 300.0f;
    QImage loaded;
    if (!g_LoadPicturePixels(path, loaded)) return;
    if (loaded.isNull() || loaded.width() <= 0 || loaded.height() <= 0) return;
    // Must come before PlacePicture, which works out the size in the design from m_fDpiX and
    // m_fDpiY.
    TakeResolution(loaded, path);
    PlacePicture(loaded);
}

void CNrvPImage::TakeResolution(QImage& loaded, const CString& path)
{
    GetPictureResolution(path);
    loaded.setDotsPerMeterX((int)std::lround(m_fDpiX / 0.0254));
    loaded.setDotsPerMeterY((int)std::lround(m_fDpiY / 0.0254));
}

void CNrvPImage::GetPictureResolution(const CString& path)
{
    // The resolution is settled in three steps: Qt's value first, then FreeImage's for the
    // extensions listed below, and at the end a floor for values that are too small. The extension
    // is compared in upper case and without its dot.
    CString ext;
    g_SplitFullPath(path, nullptr, nullptr, nullptr, &ext, nullptr, nullptr);
    while (!ext.IsEmpty() && ext[0] == L'.') ext = ext.Mid(1);
    ext.MakeUpper();

    // The reader's values: the stored header value, 96 where the file holds none.
    float qtX = 96.0f, qtY = 96.0f;
    {
        QImageReader reader(ToQString(path));
        const QImage img = reader.read();
        if (!img.isNull()) {
            if (img.dotsPerMeterX() > 0) qtX = (float)(img.dotsPerMeterX() * 0.0254);
            if (img.dotsPerMeterY() > 0) qtY = (float)(img.dotsPerMeterY() * 0.0254);
        }
    }
    m_fDpiX = qtX;
    m_fDpiY = qtY;

    FREE_IMAGE_FORMAT hint = FIF_UNKNOWN;
    if (ext == L"GIF") hint = FIF_GIF;
    else if (ext == L"PCX" || ext == L"TGA" || ext == L"TIF" || ext == L"PNG") hint = FIF_BMP;
    else if (ext == L"JPG" || ext == L"JPEG") hint = FIF_JPEG;
    if (ext != L"BMP" && hint != FIF_UNKNOWN) {
        // The stored value; where the hint does not fit the file, the file's own kind.
        const std::string file = path.ToUtf8();
        // The file's content decides its format first, and the hint from the extension serves when
        // the content is not recognised. A JPEG file named .png is therefore still read as JPEG.
        FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(file.c_str(), 0);
        if (fif == FIF_UNKNOWN) fif = hint;
        if (FreeImage_FIFSupportsReading(fif)) {
            if (FIBITMAP* fib = FreeImage_Load(fif, file.c_str(), 0)) {
                m_fDpiX = (float)(FreeImage_GetDotsPerMeterX(fib) * 0.0254);
                m_fDpiY = (float)(FreeImage_GetDotsPerMeterY(fib) * 0.0254);
                FreeImage_Unload(fib);
            }
        }
        // One missing value brings back both of the reader's values, so the two axes do not mix
        // sources.
        if (m_fDpiX <= 0 || m_fDpiY <= 0) {
            m_fDpiX = qtX;
            m_fDpiY = qtY;
        }
    }
    // Each axis is corrected by itself. PlacePicture divides by these values, so zero must not get
    // through, and at 1 dpi a picture 600 pixels wide would take up 600 inches of the design.
    if (m_fDpiX <= 1) m_fDpiX = 72.0f;
    if (m_fDpiY <= 1) m_fDpiY = 72.0f;
}

void CNrvPImage::PlacePicture(const QImage& loaded)
{
    const int W = loaded.width(), H = loaded.height();
    if (W <= 0 || H <= 0) return;
    m_pBitmap = ArgbCopy(loaded, m_fDpiX, m_fDpiY);
    m_pSrcBitmap = ArgbCopy(loaded, m_fDpiX, m_fDpiY);
    // Both pictures are kept or neither. On failure the outline and bounds are left as they were.
    if (!m_pBitmap || !m_pSrcBitmap) {
        m_pBitmap.reset();
        m_pSrcBitmap.reset();
        return;
    }
    // Width and height in tenths of a millimetre, 254 to the inch: 600 pixels at 300 dpi are 2
    // inches, or 508.
    const double w = W / (double)m_fDpiX * 254, h = H / (double)m_fDpiY * 254;
    // Centres the picture in a square of 120000 tenths of a millimetre, and the factor 100 turns
    // the result into design units. A width of 508 gives left = (120000 - 508) * 0.5 * 100 =
    // 5974600 and dw = 50800, so the middle lies at 6000000.
    const int left = g_FloatToInt((120000 - w) * 0.5 * 100), top = g_FloatToInt((120000 - h) * 0.5 * 100);
    const int dw = g_FloatToInt(100 * w), dh = g_FloatToInt(100 * h);
    // Goes round from the upper-left corner. RenderDisplayPicture picks corners by their place in
    // this list.
    m_lstOutline.RemoveAll();
    m_lstOutline.AddTail(CTPoint(left, top));
    m_lstOutline.AddTail(CTPoint(left + dw, top));
    m_lstOutline.AddTail(CTPoint(left + dw, top + dh));
    m_lstOutline.AddTail(CTPoint(left, top + dh));
    RecalcBounds();
}

// ---- Copy and storage ---------------------------------------------------------------------------

CNrvPImage* CNrvPImage::CopyFrom(CNrvPImage* src)
{
    // Copying onto itself has to stop here, since the outline is emptied below before it is read
    // from the source.
    if (!src || src == this) return this;
    CopyAttributes(src);
    // The resolution is taken over first because the picture copies below are stamped with it.
    m_fDpiX = src->m_fDpiX;
    m_fDpiY = src->m_fDpiY;
    m_pBitmap = src->m_pBitmap ? ArgbCopy(*src->m_pBitmap, m_fDpiX, m_fDpiY) : nullptr;
    m_pSrcBitmap = src->m_pSrcBitmap ? ArgbCopy(*src->m_pSrcBitmap, m_fDpiX, m_fDpiY) : nullptr;
    m_lstOutline.RemoveAll();
    m_lstOutline.AddTail(&src->m_lstOutline);
    m_rcBound = src->m_rcBound;
    return this;
}

CNrvPrimitive* CNrvPImage::Clone(CNrvPrimitive** ppTarget)
{
    if (!ppTarget) return nullptr;
    if (!*ppTarget) *ppTarget = new CNrvPImage;
    // An existing target is filled in place. One of another class fails the downcast and is
    // returned without being changed.
    if (CNrvPImage* target = DYNAMIC_DOWNCAST(CNrvPImage, *ppTarget)) target->CopyFrom(this);
    return *ppTarget;
}

CNrvPrimitive* CNrvPImage::CloneWithStitches(CNrvPrimitive** ppTarget) { return Clone(ppTarget); }

void CNrvPImage::WritePicture(CArchive& ar, const QImage* picture)
{
    QByteArray data;
    if (picture && !picture->isNull()) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.write(*picture);
    }
    // The byte count goes first so that loading knows how much to take. A missing picture, or one
    // that encodes to nothing, is stored as a count of 0 with no data.
    ar << (int)data.size();
    if (!data.isEmpty()) ar.Write(data.constData(), (UINT)data.size());
}

std::unique_ptr<QImage> CNrvPImage::ReadPicture(CArchive& ar)
{
    int n = 0;
    ar >> n;
    // Checked before the buffer is allocated, so a damaged count cannot ask for more memory than
    // the archive has bytes left.
    if (n < 0 || (ULONGLONG)n > ar.BytesLeft()) AfxThrowArchiveException(CArchiveException::badIndex);
    QByteArray data(n, '\0');
    if (n > 0) ar.ReadExact(data.data(), (UINT)n);
    // The counted bytes are already consumed at this point. Data that does not decode, including
    // an empty block, gives a null picture but leaves the archive in step for the next field.
    QImage img;
    // Bytes after the JPEG data are ignored by the decoder.
    if (!img.loadFromData(data, "JPEG") || img.isNull()) return nullptr;
    return std::make_unique<QImage>(img.convertToFormat(QImage::Format_ARGB32));
}

void CNrvPImage::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        // The fields are written in the order in which the loading branch reads them: version,
        // resolution, outline, display picture, source picture. A change in one branch needs the
        // same change in the other.
        ar << (int)VERSION << m_fDpiX << m_fDpiY;
        m_lstOutline.Serialize(ar);
        WritePicture(ar, m_pBitmap.get());
        WritePicture(ar, m_pSrcBitmap.get());
        return;
    }
    int version = 0;
    ar >> version;
    // Reading another version on would read the rest of the design out of step.
    if (version != 0 && version != 1) AfxThrowArchiveException(CArchiveException::badSchema);
    float dx = 0, dy = 0;
    ar >> dx >> dy;
    // The record is read into locals first. If the archive throws halfway, the resolution, outline
    // and pictures of this object are still the old ones, although the base part has already been
    // read.
    CList<CTPoint, CTPoint> outline;
    outline.Serialize(ar);
    std::unique_ptr<QImage> display = ReadPicture(ar);
    // A version 0 record holds one picture. Reading a second would take bytes that belong to
    // whatever follows it.
    std::unique_ptr<QImage> working = version == 1 ? ReadPicture(ar) : nullptr;
    m_fDpiX = dx;
    m_fDpiY = dy;
    m_lstOutline.RemoveAll();
    m_lstOutline.AddTail(&outline);
    if (display) {
        display->setDotsPerMeterX((int)std::lround(dx / 0.0254));
        display->setDotsPerMeterY((int)std::lround(dy / 0.0254));
    }
    // Version 0 has no separate source, so the display picture also becomes the one that later
    // transforms render from.
    if (version == 0 && display) working = ArgbCopy(*display, dx, dy);
    else if (working) working = ArgbCopy(*working, dx, dy);
    m_pBitmap = std::move(display);
    m_pSrcBitmap = std::move(working);
    RecalcBounds();
}

void CNrvPImage::SetCutOutline(const CList<CTPoint, CTPoint>& pts)
{
    // The list is emptied before the points are copied, so pts must not be this object's own cut
    // line.
    m_lstCutLine.RemoveAll();
    for (POSITION p = pts.GetHeadPosition(); p;) m_lstCutLine.AddTail(pts.GetNext(p));
}

// ---- Bounds and hit tests -----------------------------------------------------------------------

void CNrvPImage::RecalcBounds()
{
    CRect rc = PointBounds(m_lstOutline);
    // The smallest side the bounds may have; a narrower side gets half of it added at both ends.
    // If m were 500, a vertical outline without width at x = 1000 would get bounds from 750 to
    // 1250, which can still be hit. An empty outline ends up as a small box around the origin.
    const int m = g_FloatToInt(g_LengthToCoord(0.5));
    if (rc.right - rc.left < m) {
        rc.right += m / 2;
        rc.left -= m / 2;
    }
    if (rc.bottom - rc.top < m) {
        rc.top -= m / 2;
        rc.bottom += m / 2;
    }
    m_rcBound = rc;
}

int CNrvPImage::HitTestPoint(DRAW_PARA* dp)
{
    if (!dp) return 0;
    const CTPoint& p = dp->pt;
    // Tests the bounding box and not the outline, so the empty corners around a rotated picture
    // count as hits. The left and top edges belong to the box, the right and bottom edges do not.
    return p.x >= m_rcBound.left && p.x < m_rcBound.right && p.y >= m_rcBound.top && p.y < m_rcBound.bottom;
}

int CNrvPImage::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    return g_IsTwoPolylineOfInt(lasso, m_lstOutline) ? 1 : 0;
}

int CNrvPImage::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    // A cheap rejection before the polygon test is run for the corners.
    if (!drawgeom::IsRectIntersect(m_rcBound, rcLasso, 1)) return 0;
    for (POSITION p = m_lstOutline.GetHeadPosition(); p;) {
        const CTPoint& pt = m_lstOutline.GetNext(p);
        // One corner outside the lasso is enough to refuse, so merely crossing the picture does
        // not select it. The corners are tested, not the edges between them.
        if (!g_IsPointInPolygon(n, xs, ys, CPoint(pt.x, pt.y))) return 0;
    }
    return 1;
}

// ---- Transforms ---------------------------------------------------------------------------------

void CNrvPImage::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                      const RECT& rc)
{
    // The preview works on a copy of the points; the outline itself stays where it is.
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_lstOutline);
    g_PlacementOutline(pts, dx, dy, mirror, angle, a, b, rc);
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPImage::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_lstOutline);
    g_MirrorOutlineAboutLine(pts, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPImage::Move(int dx, int dy)
{
    g_MoveOutline(m_lstOutline, dx, dy);
    // RenderDisplayPicture measures the outline itself, so it can run before the bounds are
    // refreshed, but it must run after the outline has changed. The other transforms keep the same
    // order.
    RenderDisplayPicture();
    RecalcBounds();
}

void CNrvPImage::RotateAboutPoint(CTPoint centre, double angle)
{
    g_RotateOutline(m_lstOutline, centre, angle);
    RenderDisplayPicture();
    RecalcBounds();
}

void CNrvPImage::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int)
{
    CList<CTPoint, CTPoint> pts;
    // The scaled points go into a separate list, so the outline is read in full before it is
    // replaced.
    ScalePointsByHandle(m_lstOutline, pts, handle, rcOld, dx, dy, centred);
    m_lstOutline.RemoveAll();
    m_lstOutline.AddTail(&pts);
    RenderDisplayPicture();
    RecalcBounds();
}

void CNrvPImage::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int)
{
    g_SkewOutline(m_lstOutline, rc, side, from, to);
    RenderDisplayPicture();
    RecalcBounds();
}

void CNrvPImage::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    g_MirrorOutlineAboutCentre(m_lstOutline, rc, kind);
    RenderDisplayPicture();
    // With regenerate at 0 the bounds keep their earlier value until something else recalculates
    // them.
    if (regenerate) RecalcBounds();
}

void CNrvPImage::MirrorAboutLine(CPoint a, CPoint b, int)
{
    g_MirrorOutlineAboutLine(m_lstOutline, a, b);
    RenderDisplayPicture();
    RecalcBounds();
}

void CNrvPImage::RenderDisplayPicture()
{
    // Without a source, four corners or a usable resolution the present display picture is kept.
    // Rendering starts from the source each time, so repeated transforms do not add up resampling
    // losses.
    if (!m_pSrcBitmap || m_lstOutline.GetCount() < 4 || m_fDpiX <= 0 || m_fDpiY <= 0) return;
    const CRect R = PointBounds(m_lstOutline);
    // The reverse of the conversion in PlacePicture: 50800 units / 100 / 254 * 300 dpi gives back
    // 600 pixels.
    const int W = g_FloatToInt((R.right - R.left) / 100.0 / 254 * m_fDpiX);
    const int H = g_FloatToInt((R.bottom - R.top) / 100.0 / 254 * m_fDpiY);
    QImage out = AfxCreateArgbBitmap(W, H);
    if (out.isNull()) {
        // With no image of this size the display picture is dropped, and the drawing methods and
        // GetColorAt then return early.
        m_pBitmap.reset();
        return;
    }
    out.setDotsPerMeterX((int)std::lround(m_fDpiX / 0.0254));
    out.setDotsPerMeterY((int)std::lround(m_fDpiY / 0.0254));
    QPointF c[4];
    POSITION p = m_lstOutline.GetHeadPosition();
    for (int i = 0; i < 4; ++i) {
        const CTPoint& pt = m_lstOutline.GetNext(p);
        // Corners are taken relative to the outline's own box, so its upper-left becomes pixel (0,
        // 0) of the new picture.
        c[i] = QPointF(g_FloatToInt((pt.x - R.left) / 100.0 / 254 * m_fDpiX),
                       g_FloatToInt((pt.y - R.top) / 100.0 / 254 * m_fDpiY));
    }
    {
        // Transparent outside the parallelogram.
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The third corner is not passed, because the mapping derives it from the other three. An
        // outline that is no longer a parallelogram would not be followed at that corner.
        DrawOnParallelogram(painter, *m_pSrcBitmap, c[0], c[1], c[3]);
    }
    // The painter has gone out of scope by now, as it must before its image is moved away. The new
    // image also has a new cache key, which makes Draw compose it again.
    m_pBitmap = std::make_unique<QImage>(std::move(out));
}

QPoint CNrvPImage::DesignToPixel(int x, int y) const
{
    // Measured from m_rcBound, so the bounds must be current. At 300 dpi a point 25400 units right
    // of the left edge is pixel 300. The result may lie outside the picture, which the caller has
    // to check.
    return QPoint(g_FloatToInt((x - (double)m_rcBound.left) / 254 * m_fDpiX / 100),
                  g_FloatToInt((y - (double)m_rcBound.top) / 254 * m_fDpiY / 100));
}

COLORREF CNrvPImage::GetColorAt(int x, int y)
{
    if (!m_pBitmap) return 0;
    const QPoint px = DesignToPixel(x, y);
    // A point outside the picture returns 0, which is also the value of black, so callers cannot
    // tell the two apart.
    if (!m_pBitmap->valid(px)) return 0;
    const QRgb c = m_pBitmap->pixel(px);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// ---- Pixels -------------------------------------------------------------------------------------

void CNrvPImage::GenerateStitches()
{
    // Makes no stitches: it applies brightness and contrast to the pixels. The source is adjusted
    // along with the display picture because the next transform renders from the source and would
    // lose a change made to the display picture alone.
    for (QImage* picture : {m_pBitmap.get(), m_pSrcBitmap.get()}) {
        if (!picture) continue;
        BITMAP_BITS bits;
        g_LockBitmapBits(picture, &bits);
        g_AdjustBrightnessContrast(&bits, m_ImagePara.m_nBrightness, m_ImagePara.m_nContrast,
                                   (BYTE)(m_ImagePara.m_nSpare3 & 0xFF));
        g_UnlockBitmapBits(picture, &bits);
    }
}

// ---- Drawing ------------------------------------------------------------------------------------

void CNrvPImage::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_pBitmap || !m_bVisible || !m_pStyle || !m_pStyle->m_bShowPicture) return;
    const int W = m_pBitmap->width(), H = m_pBitmap->height();
    // The picture over the work-view background, as it is shown; made again only when the
    // picture or the background changed.
    const COLORREF bk = (COLORREF)g_clrWorkViewBkColor;
    // The cache key identifies the pixel contents, so a newly rendered picture is noticed without
    // comparing pixels. The background colour needs its own check because it is blended into the
    // composed image.
    if (m_composed.isNull() || m_nComposedKey != m_pBitmap->cacheKey() || m_clrComposedBk != bk) {
        m_composed = QImage(W, H, QImage::Format_RGB32);
        if (m_composed.isNull()) return;
        m_composed.fill(QColor(GetRValue(bk), GetGValue(bk), GetBValue(bk)));
        {
            QPainter painter(&m_composed);
            painter.drawImage(0, 0, *m_pBitmap);
        }
        m_nComposedKey = m_pBitmap->cacheKey();
        m_clrComposedBk = bk;
    }
    const QImage& composed = m_composed;
    RECT D;
    if (dp->bNoScroll) g_DesignToDeviceRect(*dp, m_rcBound, D);
    else g_DesignToClientRect(*dp, m_rcBound, D);

    CGraphicsAA g(dp->pDC);
    if (!g.IsValid()) return;
    // Colour-on-colour stretching: nearest pixels, no smoothing.
    g.SetSmoothImages(FALSE);
    if (D.right - D.left <= kMaxStretchWidth) {
        g.DrawImage(composed, D.left, D.top, D.right - D.left, D.bottom - D.top);
        return;
    }
    // Too wide to stretch whole: only the picture's pixels under the clip box, each put where the
    // whole stretch would put it. The clip box is in the target's logical units: scroll-extent
    // pixels when painting, client pixels on a window's own DC.
    if (dp->rcClip.IsRectEmpty()) return;
    // Brings the clip box into the unscrolled coordinates of the device rectangle; only a client
    // DC needs the scroll offset added.
    const LONG sx = dp->bClientDC ? dp->nScrollX : 0, sy = dp->bClientDC ? dp->nScrollY : 0;
    RECT device;
    g_DesignToDeviceRect(*dp, m_rcBound, device);
    // Device pixels covered by one picture pixel. A picture 1000 pixels wide spread over 40000 has
    // pw = 40.
    const double pw = (double)(device.right - device.left) / W, ph = (double)(device.bottom - device.top) / H;
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(pw > 0) || !(ph > 0)) return;
    // Rounds down at the near edges and up at the far ones, so picture pixels cut by the clip box
    // are still drawn, then clamps to the picture. With pw = 40 and a clip from 10000 to 10800
    // past the left edge, columns 250 up to but not including 270 are used.
    const int x0 = std::max(0, (int)std::floor((dp->rcClip.left + sx - device.left) / pw));
    const int y0 = std::max(0, (int)std::floor((dp->rcClip.top + sy - device.top) / ph));
    const int x1 = std::min(W, (int)std::ceil((dp->rcClip.right + sx - device.left) / pw));
    const int y1 = std::min(H, (int)std::ceil((dp->rcClip.bottom + sy - device.top) / ph));
    if (x0 >= x1 || y0 >= y1) return;
    // The position was worked out without scrolling, so the scroll offset is taken off again
    // unless bNoScroll is set. This matches the choice of rectangle for D above.
    const LONG ox = dp->bNoScroll ? 0 : dp->nScrollX, oy = dp->bNoScroll ? 0 : dp->nScrollY;
    // Both edges are rounded from their own pixel index instead of adding a rounded width to the
    // left edge. Neighbouring strips painted at different times therefore share the same edge and
    // leave no seam.
    const int left = g_FloatToInt(device.left + x0 * pw) - ox, top = g_FloatToInt(device.top + y0 * ph) - oy;
    const int right = g_FloatToInt(device.left + x1 * pw) - ox, bottom = g_FloatToInt(device.top + y1 * ph) - oy;
    g.DrawImage(composed.copy(x0, y0, x1 - x0, y1 - y0), left, top, right - left, bottom - top);
}

void CNrvPImage::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc || !m_pBitmap) return;
    CList<CTPoint, CTPoint> corners;
    // Uses the box and not the outline: the display picture already contains the rotation or skew
    // and fills the whole box.
    corners.AddTail(CTPoint(m_rcBound.left, m_rcBound.top));
    corners.AddTail(CTPoint(m_rcBound.right, m_rcBound.top));
    corners.AddTail(CTPoint(m_rcBound.right, m_rcBound.bottom));
    corners.AddTail(CTPoint(m_rcBound.left, m_rcBound.bottom));
    g_FitCTPointsToBox(rcBox.right - rcBox.left, rcBox.bottom - rcBox.top, PointBounds(corners), corners);
    POSITION p = corners.GetHeadPosition();
    const CTPoint c0 = corners.GetNext(p), c1 = corners.GetNext(p);
    // Steps over the lower-right corner, because the destination is given by the upper-left,
    // upper-right and lower-left ones.
    corners.GetNext(p);
    const CTPoint c3 = corners.GetNext(p);
    const POINT dst[3] = {{c0.x, c0.y}, {c1.x, c1.y}, {c3.x, c3.y}};
    CGraphicsAA g(dc);
    g.DrawImage(*m_pBitmap, dst);
}

void CNrvPImage::DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget)
{
    if (!dc || !m_pBitmap) return;
    CList<CTPoint, CTPoint> corners;
    corners.AddTail(CTPoint(m_rcBound.left, m_rcBound.top));
    corners.AddTail(CTPoint(m_rcBound.right, m_rcBound.top));
    corners.AddTail(CTPoint(m_rcBound.right, m_rcBound.bottom));
    corners.AddTail(CTPoint(m_rcBound.left, m_rcBound.bottom));
    // The frame is the whole design rectangle and not the picture's own box, so the picture keeps
    // its place and size relative to the design. The target is taken 5 smaller in each direction.
    g_FitCTPointsToBox(rcTarget.right - rcTarget.left - 5, rcTarget.bottom - rcTarget.top - 5, CRect(rcDesign),
                       corners);
    const CRect fitted = PointBounds(corners);
    POSITION p = corners.GetHeadPosition();
    const CTPoint c0 = corners.GetNext(p), c1 = corners.GetNext(p);
    corners.GetNext(p);
    const CTPoint c3 = corners.GetNext(p);
    const POINT dst[3] = {{c0.x, c0.y}, {c1.x, c1.y}, {c3.x, c3.y}};
    CGraphicsAA g(dc);
    // Filled before the picture is drawn, so its transparent parts show this fill and not what the
    // DC held before.
    g.FillRectangle(0xFFFFFFFF, fitted.left, fitted.top, fitted.Width(), fitted.Height());
    g.DrawImage(*m_pBitmap, dst);
}

void CNrvPImage::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_pBitmap) return;
    const double s = dp->dScale;
    // Guards the divisions below against a zero, negative or NaN scale.
    if (!(s > 0)) return;
    // Negative scroll offsets and origins count as 0.
    const double ox = std::max(0, dp->nScrollX), oy = std::max(0, dp->nScrollY);
    const double px = std::max<LONG>(0, dp->pt.x), py = std::max<LONG>(0, dp->pt.y);
    // x is measured from the origin, but y is subtracted from it, which reverses the axis. With s
    // = 100, py = 5000, no scroll and bounds from top 1000 to bottom 3000, y0 is 40 and y1 is 20.
    const int x0 = g_FloatToInt((m_rcBound.left - px - ox) / s), y0 = g_FloatToInt((py - m_rcBound.top + oy) / s);
    const int x1 = g_FloatToInt((m_rcBound.right - px - ox) / s), y1 = g_FloatToInt((py - m_rcBound.bottom + oy) / s);
    // Under the y-up mapping the height is negative: the picture is drawn upside up.
    const POINT dst[3] = {{x0, y0}, {x1, y0}, {x0, y1}};
    CGraphicsAA g(dp->pDC);
    g.DrawImage(*m_pBitmap, dst);
}

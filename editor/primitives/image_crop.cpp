// Whole-picture operations of the picture object: cropping, export to a picture file, and
// colour sampling on a grid.
#include "primitives/image.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <FreeImage.h>

#include <climits>
#include <cmath>

#include "afxfile.h"
#include "afxgdi.h"
#include "afxgdiplus.h"
#include "quorith/quorith.h"
#include "records/bitmap_helpers.h"
#include "records/file_types.h"
#include "records/stitch_list_helpers.h"
#include "records/text_path_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// Cuts a placed picture down to a rectangle, writes it out as a picture file, and picks grid
// points by colour. Cropping reads the display picture and replaces both pictures, the corners and
// the bounds together once its checks have passed. Export renders afresh from the working picture
// through the corners, then hands the pixels to an encoder chosen by the path's extension. Grid
// sampling only reads the display picture. Cropping and sampling start from the object's bounds,
// so these must be up to date, while export measures the corners themselves.
CRect OutlineBounds(CList<CTPoint, CTPoint>& pts)
{
    if (pts.IsEmpty()) return CRect(0, 0, 0, 0);
    CRect rc(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& pt = pts.GetNext(p);
        rc.left = std::min<LONG>(rc.left, pt.x);
        rc.top = std::min<LONG>(rc.top, pt.y);
        rc.right = std::max<LONG>(rc.right, pt.x);
        rc.bottom = std::max<LONG>(rc.bottom, pt.y);
    }
    return rc;
}

void SetResolution(QImage& img, float dpiX, float dpiY)
{
    // Qt stores resolution as whole dots per metre, and an inch is 0.0254 m: 96 dpi gives 3779.5
    // and is kept as 3780.
    img.setDotsPerMeterX((int)std::lround(dpiX / 0.0254));
    img.setDotsPerMeterY((int)std::lround(dpiY / 0.0254));
}

// All bytes through a temporary beside the target: a failed write keeps the old file.
int WriteWhole(const CString& path, const QByteArray& bytes)
{
    // A failed GIF encoding arrives as an empty array, so it ends here before the target is
    // opened.
    if (bytes.isEmpty()) return 0;
    CAtomicFile file;
    if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite)) return 0;
    try {
        file.Write(bytes.constData(), (UINT)bytes.size());
        // Close sits inside the try as well, so an exception from it counts as a failed write just
        // like one from Write.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return 0;
    }
    return 1;
}

// 8-bit palette GIF through FreeImage; empty when it cannot be encoded.
QByteArray EncodeGif(const QImage& picture)
{
    // RGB32 has exactly four bytes a pixel, which the row copy below relies on.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    QByteArray out;
    FIBITMAP* b32 = FreeImage_Allocate(w, h, 32);
    if (!b32) return out;
    // FreeImage keeps rows bottom-up, bytes blue, green, red, alpha.
    for (int y = 0; y < h; ++y) memcpy(FreeImage_GetScanLine(b32, h - 1 - y), rgb.constScanLine(y), (size_t)w * 4);
    FIBITMAP* b24 = FreeImage_ConvertTo24Bits(b32);
    FreeImage_Unload(b32);
    if (!b24) return out;
    // GIF holds at most 256 colours, hence the reduction to a palette. Each bitmap is released as
    // soon as the next step has used it, also when that step failed.
    FIBITMAP* b8 = FreeImage_ColorQuantize(b24, FIQ_WUQUANT);
    FreeImage_Unload(b24);
    if (!b8) return out;
    if (FIMEMORY* mem = FreeImage_OpenMemory()) {
        if (FreeImage_SaveToMemory(FIF_GIF, b8, mem, 0)) {
            BYTE* data = nullptr;
            DWORD size = 0;
            // The acquired bytes belong to the memory stream, so they are copied into the array
            // before the stream closes.
            if (FreeImage_AcquireMemory(mem, &data, &size) && data) out = QByteArray((const char*)data, (qsizetype)size);
        }
        FreeImage_CloseMemory(mem);
    }
    FreeImage_Unload(b8);
    return out;
}

}  // namespace

void CNrvPImage::CropToRect(DRAW_PARA* dp, const RECT& rc)
{
    if (!dp || !m_pBitmap || !(dp->dScale > 0)) return;
    RECT bounds;
    const CRect B(GetBounds(bounds));
    CRect R;
    if (!R.IntersectRect(&B, &rc)) return;  // no area: nothing to crop to
    RECT Rd, Bd;
    // The cut is measured in device units and carried over to picture pixels by proportion. With
    // bounds 200 units wide, a 400-pixel picture and a cut from 50 to 150, w = 100 / 200 * 400 =
    // 200 and sx = 400 * 50 / 200 = 100.
    g_DesignToDeviceRect(*dp, R, Rd);
    g_DesignToDeviceRect(*dp, B, Bd);
    const double bw = Bd.right - Bd.left, bh = Bd.bottom - Bd.top;
    if (bw <= 0 || bh <= 0) return;
    const int W = m_pBitmap->width(), H = m_pBitmap->height();
    const int w = g_FloatToInt((Rd.right - Rd.left) / bw * W);
    const int h = g_FloatToInt((Rd.bottom - Rd.top) / bh * H);
    const int sx = g_FloatToInt(W * (Rd.left - Bd.left) / bw);
    const int sy = g_FloatToInt(H * (Rd.top - Bd.top) / bh);
    if (w <= 0 || h <= 0) return;  // smaller than a pixel at this zoom

    QImage cropped = AfxCreateArgbBitmap(w, h);
    if (cropped.isNull()) return;
    SetResolution(cropped, m_fDpiX, m_fDpiY);
    // The picture is blended over this white, so its transparent parts come out solid white.
    cropped.fill(0xFFFFFFFF);
    {
        // The painter has to end before the image is copied and moved below, hence the inner
        // block. Source and target rectangles have the same size, so no pixel is resampled.
        QPainter painter(&cropped);
        painter.drawImage(QRect(0, 0, w, h), *m_pBitmap, QRect(sx, sy, w, h));
    }
    // A deep copy, so the two pictures share no pixels. Later transforms start from the cropped
    // pixels; what lay outside is gone.
    auto working = std::make_unique<QImage>(cropped.copy());
    SetResolution(*working, m_fDpiX, m_fDpiY);

    // The checks that can give up all lie above, so corners and pictures change together. The
    // corner order matters: SaveToFile reads the picture's axes from it.
    m_lstOutline.RemoveAll();
    m_lstOutline.AddTail(CTPoint(R.left, R.top));
    m_lstOutline.AddTail(CTPoint(R.right, R.top));
    m_lstOutline.AddTail(CTPoint(R.right, R.bottom));
    m_lstOutline.AddTail(CTPoint(R.left, R.bottom));
    m_pBitmap = std::make_unique<QImage>(std::move(cropped));
    m_pSrcBitmap = std::move(working);
    RecalcBounds();
}

int CNrvPImage::SaveToFile(const CString& path)
{
    if (!m_pSrcBitmap || m_lstOutline.GetCount() < 4) return 0;
    CList<CTPoint, CTPoint> corners;
    corners.AddTail(&m_lstOutline);
    const CRect R = OutlineBounds(corners);
    // Millimetres over 25.4 are inches, and inches times resolution are pixels: 50.8 mm at 96 dpi
    // makes 192.
    const int W = g_FloatToInt(g_CoordToLength(R.right - R.left) / 25.4 * m_fDpiX);
    const int H = g_FloatToInt(g_CoordToLength(R.bottom - R.top) / 25.4 * m_fDpiY);
    if (W <= 0 || H <= 0) return 0;
    g_FitCTPointsToBox(W, H, R, corners);
    POSITION p = corners.GetHeadPosition();
    const CTPoint p0 = corners.GetNext(p), p1 = corners.GetNext(p);
    // The lower-right corner is skipped, since three corners already fix a parallelogram.
    corners.GetNext(p);
    const CTPoint p3 = corners.GetNext(p);

    QImage out = AfxCreateArgbBitmap(W, H);
    if (out.isNull()) return 0;
    SetResolution(out, m_fDpiX, m_fDpiY);
    out.fill(0xFFFFFFFF);
    {
        const double w = m_pSrcBitmap->width(), h = m_pSrcBitmap->height();
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Sends picture point (0, 0) to p0, (w, 0) to p1 and (0, h) to p3. A picture 100 pixels
        // wide whose top side runs from (0, 0) to (200, 0) gets 200 / 100 = 2 as its x factor.
        painter.setTransform(QTransform((p1.x - p0.x) / w, (p1.y - p0.y) / w, (p3.x - p0.x) / h, (p3.y - p0.y) / h,
                                        p0.x, p0.y));
        painter.drawImage(QPointF(0, 0), *m_pSrcBitmap);
    }

    CString ext;
    g_SplitFullPath(path, nullptr, nullptr, nullptr, &ext, nullptr, nullptr);
    while (!ext.IsEmpty() && ext[0] == L'.') ext = ext.Mid(1);
    ext.MakeUpper();

    if (ext == g_GetFileTypeExt(1000)) {
        CBitmap bitmap;
        if (!bitmap.CreateFromImage(out.convertToFormat(QImage::Format_RGB32))) return 0;
        return g_SaveBitmapToBmpFile((HBITMAP)bitmap, path.GetString());
    }
    // The system has no TGA or PCX encoder.
    if (ext == g_GetFileTypeExt(1003) || ext == g_GetFileTypeExt(1002)) return 0;
    if (ext == g_GetFileTypeExt(1001)) return WriteWhole(path, EncodeGif(out));

    // JPEG is the fallback: an extension that matches none of the tests, or a path without one,
    // gets JPEG data.
    const wchar_t* mime = L"image/jpeg";
    if (ext == g_GetFileTypeExt(1006)) mime = L"image/png";
    else if (ext == g_GetFileTypeExt(1004)) mime = L"image/tiff";
    ENCODER_ID encoder;
    if (!g_GetEncoderClsid(mime, &encoder)) return 0;
    // Encoding goes to memory first, so an encoder failure returns before the target file is
    // touched.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, encoder.szFormat);
        if (!writer.write(out.convertToFormat(QImage::Format_RGB32))) return 0;
    }
    return WriteWhole(path, bytes);
}

void CNrvPImage::SampleColorGrid(CTypedPtrList<CObList, CImagelineData*>& rows, int stepX, int stepY,
                                 CList<COLORREF, COLORREF>& colors)
{
    if (stepX <= 0 || stepY <= 0) return;
    const CRect& b = m_rcBound;
    // Whole cells only: a width of 105 with a step of 10 gives 10 columns, the last sampled at
    // left + 90.
    const int columns = (b.right - b.left) / stepX, nRows = (b.bottom - b.top) / stepY;
    if (nRows < 1) return;
    for (int i = 0; i < nRows; ++i) {
        const int y = b.top + i * stepY;
        auto* row = new CImagelineData;
        for (int j = 0; j < columns; ++j) {
            const int x = b.left + j * stepX;
            // A point without a pixel counts as black, so it is recorded when the list holds
            // black.
            QRgb argb = 0xFF000000;
            if (m_pBitmap) {
                const QPoint px = DesignToPixel(x, y);
                if (m_pBitmap->valid(px)) argb = m_pBitmap->pixel(px);
            }
            // COLORREF keeps red in the low byte, unlike QRgb, so the colour is rebuilt before it
            // is looked up. The match is exact.
            const COLORREF c = RGB(qRed(argb), qGreen(argb), qBlue(argb));
            if (!colors.Find(c)) continue;
            auto* pt = new CImagePointData;
            pt->m_nX = x;
            pt->m_nY = y;
            pt->m_clrPoint = (int)c;
            row->m_listPoint.AddTail(pt);
        }
        // A row without matches is added too, so the position of a record among those added here
        // gives its grid row.
        rows.AddTail(row);
    }
}

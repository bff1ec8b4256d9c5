// Anti-aliased drawing and image encoders on QPainter and QImageWriter.
#include "afxgdiplus.h"
#include "gdistate.h"

#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {
// Alpha is the top byte of ARGB but the last argument of QColor: 0x80FF0000 becomes red 255 with
// alpha 128.
QColor ToQColor(ARGB c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF); }

QPolygonF ToPolygon(const POINT* points, int count) {
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i)
        poly << QPointF(points[i].x, points[i].y);
    return poly;
}

// Any mode other than WINDING selects the odd-even rule.
Qt::FillRule FillRule(int mode) { return mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }

// 2^28 pixels, which at four bytes each is 1 GiB.
constexpr long long kMaxArgbPixels = 1LL << 28;
} // namespace

// ---- paths

CGraphicsPath::CGraphicsPath(int fillMode) : m_path(std::make_unique<QPainterPath>()) {
    m_path->setFillRule(FillRule(fillMode));
}
CGraphicsPath::~CGraphicsPath() = default;

// Joins the segment to the open figure. If the figure ends elsewhere, a connecting line is added
// first: (0,0)-(10,0) followed by (20,0)-(30,0) also draws 10 to 20. With no open figure, moveTo
// starts a new one.
void CGraphicsPath::AddLine(double x1, double y1, double x2, double y2) {
    if (!m_open || m_path->currentPosition() != QPointF(x1, y1)) {
        if (m_open)
            m_path->lineTo(x1, y1);
        else
            m_path->moveTo(x1, y1);
    }
    m_path->lineTo(x2, y2);
    m_open = true;
}

void CGraphicsPath::AddLines(const POINT* points, int count) {
    if (!points || count < 2)
        return;
    // Neighbouring segments share an end point, so AddLine extends one figure without extra
    // connecting lines. The first point may still be joined to a figure that was already open.
    for (int i = 0; i + 1 < count; ++i)
        AddLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void CGraphicsPath::AddPolygon(const POINT* points, int count) {
    if (!points || count < 3)
        return;
    m_path->addPolygon(ToPolygon(points, count));
    m_path->closeSubpath();
    // The polygon is a closed figure of its own; clearing the flag makes the next line or curve
    // start afresh instead of connecting to it.
    m_open = false;
}

void CGraphicsPath::AddEllipse(double x, double y, double width, double height) {
    m_path->addEllipse(QRectF(x, y, width, height));
    m_open = false;
}

void CGraphicsPath::AddBezier(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                              double y4) {
    // Same joining rule as AddLine, applied to the curve's start point.
    if (!m_open || m_path->currentPosition() != QPointF(x1, y1)) {
        if (m_open)
            m_path->lineTo(x1, y1);
        else
            m_path->moveTo(x1, y1);
    }
    m_path->cubicTo(x2, y2, x3, y3, x4, y4);
    m_open = true;
}

void CGraphicsPath::CloseFigure() {
    // Without an open figure there is nothing to close, as after AddPolygon or AddEllipse.
    if (m_open)
        m_path->closeSubpath();
    m_open = false;
}

// Ends the current figure without closing it; the next AddLine or AddBezier begins with a moveTo.
void CGraphicsPath::StartFigure() { m_open = false; }
void CGraphicsPath::SetFillMode(int fillMode) { m_path->setFillRule(FillRule(fillMode)); }

// ---- graphics

struct CGraphicsAA::Impl {
    // Borrowed, not owned: the image has to outlive this object.
    QImage* image = nullptr;
    QPoint origin;   // device offset of the DC's logical coordinates
    QRegion clip;    // device clip, empty for none
    // Set for a DC target; a plain image is bounded by its own edges.
    bool hasClip = false;
    bool antiAlias = false;
    bool smoothImages = false;

    // Common start of the drawing calls. It fails when there is no image or the painter cannot
    // start on it. The painter is a local of the caller, so painting ends when that method
    // returns. With origin (10,20), the point (3,4) maps to (13.5,24.5), the centre of pixel
    // (13,24).
    bool Begin(QPainter& p) const {
        if (!image || !p.begin(image))
            return false;
        // The clip is in device coordinates, so it must be set before the translation, which would
        // otherwise shift it.
        if (hasClip)
            p.setClipRegion(clip);
        p.setRenderHint(QPainter::Antialiasing, antiAlias);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smoothImages);
        // Pixel centres at whole coordinates.
        p.translate(origin.x() + 0.5, origin.y() + 0.5);
        return true;
    }
    QPen Pen(ARGB color, double width) const {
        // Qt treats width 0 as a cosmetic pen, so zero and negative widths become a normal pen of
        // width 1.
        QPen pen(ToQColor(color), width <= 0 ? 1.0 : width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }
};

// Takes image, origin and clip from the DC once, so later changes to its origin or clip do not
// reach this object. With no usable DC the image stays null, IsValid is false and drawing calls
// return FALSE.
CGraphicsAA::CGraphicsAA(CDC* dc) : m_impl(std::make_unique<Impl>()) {
    if (!dc || !dc->GetSafeHdc())
        return;
    m_impl->image = dc->GetImage();
    // Mapping logical (0,0) yields the offset alone; any scaling in the DC's mapping is not
    // carried over.
    POINT o{0, 0};
    dc->LPtoDP(&o, 1);
    m_impl->origin = QPoint(o.x, o.y);
    m_impl->clip = dc->GetDrawableRegion();
    m_impl->hasClip = true;
}

CGraphicsAA::CGraphicsAA(QImage* image) : m_impl(std::make_unique<Impl>()) {
    if (image && !image->isNull())
        m_impl->image = image;
}

CGraphicsAA::~CGraphicsAA() = default;

BOOL CGraphicsAA::IsValid() const { return m_impl->image != nullptr; }
void CGraphicsAA::SetSmoothing(BOOL antiAlias) { m_impl->antiAlias = antiAlias != 0; }
void CGraphicsAA::SetSmoothImages(BOOL smooth) { m_impl->smoothImages = smooth != 0; }

BOOL CGraphicsAA::Clear(ARGB color) {
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    // Source mode overwrites pixels, alpha included, so clearing to a transparent colour really
    // erases instead of blending to no effect.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The image rectangle is in device coordinates, so the origin shift must go. The clip set in
    // Begin still applies.
    p.resetTransform();
    p.fillRect(m_impl->image->rect(), ToQColor(color));
    return TRUE;
}

BOOL CGraphicsAA::DrawLine(ARGB color, double width, double x1, double y1, double x2, double y2) {
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    p.setPen(m_impl->Pen(color, width));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    return TRUE;
}

BOOL CGraphicsAA::DrawLines(ARGB color, double width, const POINT* points, int count) {
    if (!points || count < 2)
        return FALSE;
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    p.setPen(m_impl->Pen(color, width));
    p.drawPolyline(ToPolygon(points, count));
    return TRUE;
}

BOOL CGraphicsAA::DrawPolygon(ARGB color, double width, const POINT* points, int count) {
    // Two points are enough for an outline, while FillPolygon needs three to enclose an area.
    if (!points || count < 2)
        return FALSE;
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    p.setPen(m_impl->Pen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(ToPolygon(points, count));
    return TRUE;
}

BOOL CGraphicsAA::FillPolygon(ARGB color, const POINT* points, int count, int fillMode) {
    if (!points || count < 3)
        return FALSE;
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    QPainterPath path;
    path.addPolygon(ToPolygon(points, count));
    path.closeSubpath();
    // The rule matters where the outline crosses itself: a five-pointed star drawn in one stroke
    // has a filled centre with WINDING and a hole otherwise.
    path.setFillRule(FillRule(fillMode));
    p.fillPath(path, ToQColor(color));
    return TRUE;
}

BOOL CGraphicsAA::DrawEllipse(ARGB color, double width, double x, double y, double w, double h) {
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    p.setPen(m_impl->Pen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(x, y, w, h));
    return TRUE;
}

BOOL CGraphicsAA::FillEllipse(ARGB color, double x, double y, double w, double h) {
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    p.fillPath(path, ToQColor(color));
    return TRUE;
}

BOOL CGraphicsAA::FillRectangle(ARGB color, double x, double y, double w, double h) {
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    // Fills cover areas, so the half-pixel shift of the centres does not apply.
    p.translate(-0.5, -0.5);
    // On whole coordinates the edges fall between pixels: with origin 0, x 2 and w 3 fill exactly
    // columns 2, 3 and 4.
    p.fillRect(QRectF(x, y, w, h), ToQColor(color));
    return TRUE;
}

BOOL CGraphicsAA::DrawPath(ARGB color, double width, const CGraphicsPath& path) {
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    p.strokePath(path.Path(), m_impl->Pen(color, width));
    return TRUE;
}

BOOL CGraphicsAA::FillPath(ARGB color, const CGraphicsPath& path) {
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    // The fill rule comes from the path itself, and open figures are filled as if closed.
    p.fillPath(path.Path(), ToQColor(color));
    return TRUE;
}

// The points are the destinations of the image's top left, top right and bottom left corners, in
// that order, so the result can be scaled, rotated or sheared.
BOOL CGraphicsAA::DrawImage(const QImage& image, const POINT* c) {
    if (!c || image.isNull())
        return FALSE;
    QPainter p;
    if (!m_impl->Begin(p))
        return FALSE;
    // The image's corners go to the three points; the fourth follows.
    double w = image.width(), h = image.height();
    // The first two pairs are the steps for one image pixel to the right and one down. A 100 x 50
    // image sent to (10,10), (210,10), (10,60) gets steps (2,0) and (0,1), and its fourth corner
    // lands at (210,60).
    QTransform t((c[1].x - c[0].x) / w, (c[1].y - c[0].y) / w, (c[2].x - c[0].x) / h, (c[2].y - c[0].y) / h,
                 c[0].x, c[0].y);
    p.translate(-0.5, -0.5);
    // Passing true combines t with the painter's transform: t maps the image first, then the
    // origin shift applies. Replacing the transform would lose the origin.
    p.setTransform(t, true);
    p.drawImage(QPointF(0, 0), image);
    return TRUE;
}

BOOL CGraphicsAA::DrawImage(const QImage& image, int x, int y) {
    return DrawImage(image, x, y, image.width(), image.height());
}

BOOL CGraphicsAA::DrawImage(const QImage& image, int x, int y, int width, int height) {
    // A negative width or height mirrors the image: x 100 with width -40 covers 60 to 100,
    // flipped.
    POINT c[3] = {{x, y}, {x + width, y}, {x, y + height}};
    return DrawImage(image, c);
}

// ---- bitmaps and encoders

QImage AfxCreateArgbBitmap(int width, int height) {
    // The product is widened first, since 70000 x 70000 would overflow an int.
    if (width <= 0 || height <= 0 || (long long)width * height > kMaxArgbPixels)
        return QImage();
    QImage img(width, height, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is filled with transparent black. If allocation
    // fails, the null image is returned for the caller to check.
    if (!img.isNull())
        img.fill(0);
    return img;
}

// Gives the name of a Qt format that writes the MIME type, or an empty array for a null or
// unsupported type.
static QByteArray WriterFormat(LPCTSTR mimeType) {
    if (!mimeType)
        return QByteArray();
    QByteArray mime = QString::fromWCharArray(mimeType).toUtf8();
    // Exact, case-sensitive match of the MIME type.
    if (!QImageWriter::supportedMimeTypes().contains(mime))
        return QByteArray();
    // One MIME type can map to several format names; the first is taken.
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mime);
    return formats.isEmpty() ? QByteArray() : formats.first();
}

BOOL AfxFindImageEncoder(LPCTSTR mimeType, CString* format) {
    QByteArray f = WriterFormat(mimeType);
    if (f.isEmpty())
        return FALSE;
    // format is optional, and is left unchanged when no encoder is found.
    if (format)
        *format = CString::FromUtf8(f.toStdString());
    return TRUE;
}

BOOL AfxSaveImage(const QImage& image, const CString& path, LPCTSTR mimeType, int quality) {
    if (image.isNull())
        return FALSE;
    QByteArray f = WriterFormat(mimeType);
    if (f.isEmpty())
        return FALSE;
    // The format is passed explicitly, so the MIME type decides the encoding, not the file's
    // extension.
    QImageWriter writer(QString::fromStdString(path.ToUtf8()), f);
    // A negative quality keeps the encoder's default.
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(image) ? TRUE : FALSE;
}

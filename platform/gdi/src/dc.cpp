// Device contexts drawing into a QImage. Lines, shapes and fills go through our own rasteriser so
// that the raster operations and GDI's edge rules hold pixel for pixel; text goes through QPainter.
#include "afxgdi.h"
#include "gdistate.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <bit>
#include <climits>
#include <cmath>
#include <cwchar>

// Draws GDI-style output into a 32-bit QImage, either one attached from outside or the image of a
// bitmap selected into a memory DC. Each drawing call maps logical to device coordinates with Dev,
// turns lines and shapes into horizontal pixel spans, and then combines a pen or brush colour with
// the pixels inside the drawable region. The current attributes sit in one copyable struct, so
// saving, restoring and temporary brush swaps are plain struct copies. The drawable region is
// cached, so a change to the clip has to be followed by ClipChanged. Block transfers work pixel by
// pixel from image to image, while text is left to QPainter and needs a running QGuiApplication.
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)

CDrawSurface::~CDrawSurface() = default;

namespace {
// Everything SaveDC keeps.
struct DCAttr {
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CBitmap* bitmap = nullptr;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF penColor = 0;
    UINT brushStyle = BS_SOLID;
    COLORREF brushColor = RGB(255, 255, 255);
    int hatch = 0;
    // The brush's pattern image is shared with the brush, so it stays alive while this DC or a
    // saved state still refers to it.
    std::shared_ptr<QImage> pattern;
    LOGFONT logFont{};
    int rop = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = 0;
    int polyFill = ALTERNATE;
    int stretch = BLACKONWHITE;
    UINT textAlign = 0;
    int mapMode = MM_TEXT;
    double mapScale = 1.0; // device pixels per logical unit in MM_LOMETRIC
    QPoint pos;
    QPoint vpOrg, winOrg;
    // Tells "no clip" from "a clip that is empty": without a clip the whole image is drawable,
    // with an empty one no pixel is.
    bool hasClip = false;
    QRegion clip; // device coordinates
    // Sharing the image keeps the pixels alive for as long as a current or saved state holds them.
    // Target returns this image for memory DCs.
    std::shared_ptr<QImage> bitmapImage;
    // Set when the selected bitmap has one bit per pixel. The pixels are still stored as 32-bit
    // values, and Quantize keeps the drawn ones to black or white.
    bool mono = false;
};

// Pixels on and off of the cosmetic pen styles.
const std::vector<int>& StylePattern(int style) {
    static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
    }
}

// Reduces the index to one period and walks the runs until it falls inside one. With the dash-dot
// runs 9, 6, 3, 6 the period is 24: index 40 becomes 16, then 7 after the first run and 1 after
// the second, which lies in the third run (i = 2), so the pixel is on. The index must not be
// negative.
bool StyleOn(const std::vector<int>& pattern, long long index) {
    if (pattern.empty())
        return true;
    int total = 0;
    for (int v : pattern)
        total += v;
    long long k = index % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (k < pattern[i])
            return i % 2 == 0;
        k -= pattern[i];
    }
    return true;
}

// The hatch repeats every 8 pixels and is tied to device pixel (0, 0), so neighbouring fills join
// without a seam. Masking with 7 also works for negative coordinates: -1 & 7 is 7, the last column
// of the previous cell.
bool HatchOn(int hatch, int x, int y) {
    int a = x & 7, b = y & 7;
    bool h = b == 0, v = a == 0, f = ((x - y) & 7) == 0, bd = ((x + y) & 7) == 0;
    switch (hatch) {
    case HS_HORIZONTAL: return h;
    case HS_VERTICAL: return v;
    case HS_FDIAGONAL: return f;
    case HS_BDIAGONAL: return bd;
    case HS_CROSS: return h || v;
    case HS_DIAGCROSS: return f || bd;
    default: return false;
    }
}

// Device coordinates stay within +-2^29, so widths and sums of two of them still fit an int.
int ClampCoord(long long v) { return (int)std::clamp<long long>(v, -(1LL << 29), 1LL << 29); }

// Every pixel write for a monochrome target has to pass through this, otherwise shades other than
// black and white would enter the image. A grey value of 128 or more becomes white, 127 becomes
// black.
QRgb Quantize(QRgb c, bool mono) {
    if (!mono)
        return c;
    return qGray(c) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

bool HaveGuiApp() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

// The working state behind a CDC. The attributes in `a` are what SaveDC copies; the remaining
// members belong to the DC itself and are not touched by RestoreDC, apart from the clip serial,
// which it advances.
struct CDCState {
    // Not owned: the image handed to AttachImage has to stay alive until DeleteDC or the end of
    // the DC.
    QImage* attached = nullptr;
    bool memory = false;
    DCAttr a;
    std::vector<DCAttr> saved;
    // The one-pixel monochrome bitmap a memory DC holds until another is selected. It is created
    // on the first CreateCompatibleDC and survives DeleteDC, so a second creation reuses it.
    CBitmap defaultBitmap;
    // How many pixels of the styled line have been passed so far. It runs on through successive
    // LineTo calls so that dashes continue round corners; MoveTo and the shape methods set it back
    // to 0.
    long long styleIndex = 0;
    // Reused by every stroke, so that a long run of single lines does not allocate per line.
    SpanList strokeOn, strokeGaps;
    std::vector<QPoint> lineEnds = std::vector<QPoint>(2);

    // Null when no image is attached or the DC has been deleted, so drawing code has to check it
    // before touching pixels.
    QImage* Target() const { return memory ? a.bitmapImage.get() : attached; }

    // Logical to device. In MM_LOMETRIC the distance from the window origin is scaled and rounded
    // before the viewport origin is added, so moving the viewport shifts a drawing by whole pixels
    // without changing its rounding. At a scale of 96/254, x = 100 gives 37.8, hence pixel 38. The
    // y distance is negated because logical y points up there.
    QPoint Dev(int x, int y) const {
        if (a.mapMode == MM_LOMETRIC)
            return QPoint(ClampCoord(std::llround(((double)x - a.winOrg.x()) * a.mapScale) + a.vpOrg.x()),
                          ClampCoord(std::llround(-((double)y - a.winOrg.y()) * a.mapScale) + a.vpOrg.y()));
        return QPoint(ClampCoord((long long)x - a.winOrg.x() + a.vpOrg.x()),
                      ClampCoord((long long)y - a.winOrg.y() + a.vpOrg.y()));
    }
    // The inverse of Dev, up to the rounding and clamping. It divides by mapScale, which stays
    // above zero because SetMapMode stores no other value.
    QPoint Log(int x, int y) const {
        if (a.mapMode == MM_LOMETRIC)
            return QPoint(ClampCoord(std::llround(((double)x - a.vpOrg.x()) / a.mapScale) + a.winOrg.x()),
                          ClampCoord(std::llround(-((double)y - a.vpOrg.y()) / a.mapScale) + a.winOrg.y()));
        return QPoint(ClampCoord((long long)x + a.winOrg.x() - a.vpOrg.x()),
                      ClampCoord((long long)y + a.winOrg.y() - a.vpOrg.y()));
    }

    // The drawable pixels: the image, cut by the clip region. They depend only on the image's
    // size and the clip, so they are kept until either changes.
    const QRegion& Drawable() const {
        QImage* img = Target();
        QSize size = img ? img->size() : QSize();
        // The cache is keyed by the image size and a serial, not by the image itself: selecting
        // another bitmap of equal size rightly keeps the region. The serial starts out different
        // from the cached one, so the first call computes the region.
        if (size != cachedSize || cachedSerial != clipSerial) {
            cachedDrawable = img ? QRegion(img->rect()) : QRegion();
            if (img && a.hasClip)
                cachedDrawable &= a.clip;
            cachedSize = size;
            cachedSerial = clipSerial;
        }
        return cachedDrawable;
    }
    // Must be called after every change to a.clip or a.hasClip, RestoreDC included. Without it
    // Drawable would go on returning the region of the old clip.
    void ClipChanged() { ++clipSerial; }

    unsigned clipSerial = 0;
    mutable unsigned cachedSerial = ~0u;
    mutable QSize cachedSize;
    mutable QRegion cachedDrawable;

    // Does no clipping of its own: x and y have to lie inside the image.
    void Put(QImage& img, int x, int y, QRgb color, int rop) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        line[x] = Quantize(Rop2(rop, color, line[x]), a.mono);
    }

    // Spans clipped to the drawable pixels, each pixel getting `colorAt(x, y, &color)`.
    template <class ColorAt>
    void ApplySpans(const SpanList& spans, int rop, ColorAt&& colorAt) {
        // Outer loop over clip rectangles, inner loop over spans, so the spans may come in any
        // order. Region rectangles do not overlap, hence a pixel in one span is combined once,
        // which matters for XOR and NOT.
        QImage* img = Target();
        if (!img || spans.empty())
            return;
        const QRegion& drawable = Drawable();
        uchar* bits = img->bits();
        const qsizetype stride = img->bytesPerLine();
        for (const QRect& r : drawable) {
            for (const Span& s : spans) {
                if (s.y < r.top() || s.y > r.bottom())
                    continue;
                // Spans are half open while QRect's right edge is inclusive, hence the + 1. A span
                // from 5 to 10 against a rectangle with right edge 7 is drawn at pixels 5, 6 and
                // 7.
                int x0 = std::max(s.x0, r.left()), x1 = std::min(s.x1, r.right() + 1);
                if (x0 >= x1)
                    continue;
                QRgb* line = reinterpret_cast<QRgb*>(bits + s.y * stride);
                for (int x = x0; x < x1; ++x) {
                    // Left unset on purpose: it is read only after colourAt has returned true and
                    // therefore filled it in. A false result leaves the pixel as it was.
                    QRgb c;
                    if (colorAt(x, s.y, &c))
                        line[x] = Quantize(Rop2(rop, c, line[x]), a.mono);
                }
            }
        }
    }

    // Sorted spans in one colour: each clip rectangle takes only the rows it covers.
    void ApplySolidSpans(const SpanList& spans, int rop, QRgb color) {
        QImage* img = Target();
        if (!img || spans.empty())
            return;
        const QRegion& drawable = Drawable();
        uchar* bits = img->bits();
        const qsizetype stride = img->bytesPerLine();
        const bool mono = a.mono;
        auto rowLess = [](const Span& s, int y) { return s.y < y; };
        constexpr int kAhead = 12;
        for (const QRect& r : drawable) {
            const int left = r.left(), right = r.right() + 1;
            const auto end = spans.end();
            for (auto it = std::lower_bound(spans.begin(), end, r.top(), rowLess); it != end && it->y <= r.bottom();
                 ++it) {
                // Short spans on many rows miss the cache: the pixels a few spans ahead are
                // fetched while these are drawn.
                if (end - it > kAhead)
                    __builtin_prefetch(bits + it[kAhead].y * stride + (qsizetype)it[kAhead].x0 * 4, 1);
                // For a span outside this rectangle x0 ends up at or beyond x1, and both loops
                // below then do nothing.
                const int x0 = std::max(it->x0, left), x1 = std::min(it->x1, right);
                QRgb* line = reinterpret_cast<QRgb*>(bits + it->y * stride);
                // XOR on colour images skips the general mix function. The colour bits are flipped
                // and alpha is forced to opaque: 0xFF123456 with white becomes 0xFFEDCBA9, and a
                // second pass restores it.
                if (rop == R2_XORPEN && !mono) {
                    const QRgb flip = color & 0x00FFFFFFu;
                    for (int x = x0; x < x1; ++x)
                        line[x] = (line[x] ^ flip) | 0xFF000000u;
                } else {
                    for (int x = x0; x < x1; ++x)
                        line[x] = Quantize(Rop2(rop, color, line[x]), mono);
                }
            }
        }
    }

    bool PenNull() const { return (a.penStyle & PS_STYLE_MASK) == PS_NULL; }
    bool PenThin() const { return a.penWidth <= 1; }
    bool BrushNull() const { return a.brushStyle == BS_NULL; }

    // The brush colour of a pixel; false leaves the pixel alone.
    bool BrushAt(int x, int y, QRgb* c) const {
        switch (a.brushStyle) {
        case BS_SOLID:
            *c = ColorToRgb(a.brushColor);
            return true;
        case BS_HATCHED:
            if (HatchOn(a.hatch, x, y)) {
                *c = ColorToRgb(a.brushColor);
                return true;
            }
            if (a.bkMode == OPAQUE) {
                *c = ColorToRgb(a.bkColor);
                return true;
            }
            return false;
        case BS_PATTERN:
            // The remainder of a negative number is negative in C++, so the width is added and the
            // remainder taken again: x = -3 with a width of 8 gives -3, then 5.
            if (a.pattern && !a.pattern->isNull()) {
                int w = a.pattern->width(), h = a.pattern->height();
                *c = a.pattern->pixel(((x % w) + w) % w, ((y % h) + h) % h) | 0xFF000000u;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    // Paints with whatever brush is in `a` at the moment, which is why FillRect, FrameRect and the
    // region fills place their brush there before calling it.
    void FillSpans(const SpanList& spans, int rop) {
        if (BrushNull())
            return;
        ApplySpans(spans, rop, [this](int x, int y, QRgb* c) { return BrushAt(x, y, c); });
    }

    // One-pixel pen pixels of a polyline (device points), end of each segment left out. The
    // pixels land in `on` and, for styled pens, the gaps in `gaps`.
    // Without `normalize` the pixels are only appended, for a caller that gathers several lines.
    void ThinPenSpans(const std::vector<QPoint>& pts, bool closed, SpanList& on, SpanList& gaps,
                      bool normalize = true) {
        const auto& pattern = StylePattern(a.penStyle);
        QRect box = Drawable().boundingRect();
        size_t n = pts.size();
        // A closed outline has one more segment than an open one, from the last point back to the
        // first. An empty list gives zero segments either way, which also avoids the modulo by
        // zero below.
        size_t segs = closed ? n : (n ? n - 1 : 0);
        for (size_t i = 0; i < segs; ++i) {
            QPoint p = pts[i], q = pts[(i + 1) % n];
            // The longer axis sets the number of pixels in a segment: from (0, 0) to (10, 4) it is
            // 10, the end left out.
            long long len = std::max(std::llabs((long long)q.x() - p.x()), std::llabs((long long)q.y() - p.y()));
            long long base = styleIndex;
            // Neighbouring pixels of a row join the span before them as they come.
            auto add = [](SpanList& l, int x, int y) {
                if (!l.empty() && l.back().y == y && l.back().x1 == x)
                    ++l.back().x1;
                else
                    l.push_back({y, x, x + 1});
            };
            if (pattern.empty())
                RasterLine(p.x(), p.y(), q.x(), q.y(), box, [&](int x, int y, long long) { add(on, x, y); });
            else
                RasterLine(p.x(), p.y(), q.x(), q.y(), box, [&](int x, int y, long long idx) {
                    add(StyleOn(pattern, base + idx) ? on : gaps, x, y);
                });
            // Advances by the full length even when part of the segment lies outside the drawable
            // box, so clipping does not shift the dashes that follow.
            styleIndex += len;
        }
        if (normalize) {
            NormalizeSpans(on);
            NormalizeSpans(gaps);
        }
    }

    // A wide pen's outline of a path in pixel-centre coordinates.
    SpanList WidePenSpans(const QPainterPath& centred) {
        QPainterPathStroker stroker;
        stroker.setWidth(a.penWidth);
        int cap = a.penStyle & PS_ENDCAP_MASK, join = a.penStyle & PS_JOIN_MASK;
        stroker.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
        stroker.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
        switch (a.penStyle & PS_STYLE_MASK) {
        case PS_DASH: stroker.setDashPattern(Qt::DashLine); break;
        case PS_DOT: stroker.setDashPattern(Qt::DotLine); break;
        case PS_DASHDOT: stroker.setDashPattern(Qt::DashDotLine); break;
        case PS_DASHDOTDOT: stroker.setDashPattern(Qt::DashDotDotLine); break;
        default: break;
        }
        // The path is in pixel-centre coordinates; the filler samples at centres.
        QPainterPath outline = stroker.createStroke(centred.translated(0.5, 0.5));
        // The stroke outline may overlap itself at joins and crossings. With the winding rule
        // these overlaps stay filled, where odd-even filling would punch holes.
        outline.setFillRule(Qt::WindingFill);
        std::vector<std::vector<QPointF>> polys;
        for (const QPolygonF& poly : outline.toSubpathPolygons())
            polys.emplace_back(poly.begin(), poly.end());
        return FillPolygons(polys, true, Drawable().boundingRect());
    }

    // Draws a pen outline: thin pens pixel by pixel, wide pens as a filled stroke.
    void StrokeOutline(const std::vector<QPoint>& pts, bool closed, const QPainterPath& centred,
                       SpanList* covered) {
        if (PenNull())
            return;
        // These are the state's shared buffers, so their contents last until the next stroke.
        // Results needed for longer have to be copied, as is done into `covered` below.
        SpanList& on = strokeOn;
        SpanList& gaps = strokeGaps;
        on.clear();
        gaps.clear();
        if (PenThin()) {
            ThinPenSpans(pts, closed, on, gaps);
        } else {
            on = WidePenSpans(centred);
        }
        ApplySolidSpans(on, a.rop, ColorToRgb(a.penColor));
        // In TRANSPARENT mode the gaps of a styled pen are not painted.
        if (!gaps.empty() && a.bkMode == OPAQUE)
            ApplySolidSpans(gaps, a.rop, ColorToRgb(a.bkColor));
        // Gaps count as covered even when they were not painted, so the brush of a shape does not
        // show through its dashed outline.
        if (covered) {
            covered->insert(covered->end(), on.begin(), on.end());
            covered->insert(covered->end(), gaps.begin(), gaps.end());
            NormalizeSpans(*covered);
        }
    }

    // Outline first, then the fill of what the outline left: no pixel gets both, which keeps
    // XOR drawings reversible.
    void DrawShape(const std::vector<std::vector<QPoint>>& outlines, const QPainterPath& centred,
                   const std::vector<std::vector<QPointF>>& fill, bool winding) {
        if (!Target())
            return;
        SpanList covered;
        // The pattern starts afresh for the shape and then runs on from one of its outlines to the
        // next.
        styleIndex = 0;
        if (!PenNull()) {
            // Thin pens take the outlines one by one as point lists. A wide pen is stroked in a
            // single call, because the path already holds every outline.
            if (PenThin()) {
                for (const auto& o : outlines)
                    StrokeOutline(o, true, centred, &covered);
            } else {
                StrokeOutline({}, true, centred, &covered);
            }
        }
        if (!BrushNull()) {
            SpanList spans = FillPolygons(fill, winding, Drawable().boundingRect());
            // The fill loses the outline's pixels before it is drawn. Painting the fill first and
            // the outline over it would look the same with R2_COPYPEN but not with XOR, where both
            // colours would mix in the outline.
            if (!covered.empty())
                spans = SubtractSpans(spans, covered);
            FillSpans(spans, a.rop);
        }
    }

    // Takes device points. It does not reset styleIndex, so the pattern continues from the
    // previous LineTo.
    void Line(QPoint p, QPoint q) {
        if (!Target() || PenNull())
            return;
        if (PenThin()) {
            // Reuses a two-element vector that is never resized, so drawing a thin line needs no
            // new point list.
            lineEnds[0] = p;
            lineEnds[1] = q;
            StrokeOutline(lineEnds, false, QPainterPath(), nullptr);
        } else {
            QPainterPath path{QPointF(p)};
            path.lineTo(QPointF(q));
            StrokeOutline({}, false, path, nullptr);
        }
    }

    // The pointer, the image and the mono flag have to change together: drawing uses the latter
    // two while SelectObject returns the first.
    void SelectBitmapImage(CBitmap* bmp) {
        a.bitmap = bmp;
        a.bitmapImage = bmp->m_image;
        a.mono = bmp->m_nBitsPixel == 1;
    }
};

// ---- creation

// A fresh DC: black pen, white brush, system font, no clip.
static void ResetAttributes(CDCState& s) {
    s.a = DCAttr();
    s.a.pen = static_cast<CPen*>(AfxGetStockObject(BLACK_PEN));
    s.a.brush = static_cast<CBrush*>(AfxGetStockObject(WHITE_BRUSH));
    s.a.font = static_cast<CFont*>(AfxGetStockObject(SYSTEM_FONT));
    s.a.logFont = s.a.font->m_logFont;
    s.saved.clear();
    s.ClipChanged();
}

CDC::CDC() : m_state(std::make_unique<CDCState>()) { ResetAttributes(*m_state); }

CDC::~CDC() = default;

// Fails if the DC already has a device. The DC passed in is not looked at. The new memory DC
// starts on its one-pixel monochrome bitmap, so a real bitmap has to be selected before anything
// useful can be drawn.
BOOL CDC::CreateCompatibleDC(CDC*) {
    if (m_hDC)
        return FALSE;
    CDCState& s = *m_state;
    s.memory = true;
    s.attached = nullptr;
    if (!s.defaultBitmap.m_hObject)
        s.defaultBitmap.CreateBitmap(1, 1, 1, 1, nullptr);
    s.SelectBitmapImage(&s.defaultBitmap);
    // The handle is simply the address of this object, and a null handle marks a DC without a
    // device. The drawing methods test it first.
    m_hDC = m_hAttribDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

// The DC keeps the pointer and draws straight into the caller's image, which it does not own. An
// image in another format is converted in place, so the caller's own image may change format.
BOOL CDC::AttachImage(QImage* image) {
    if (m_hDC || !image || image->isNull())
        return FALSE;
    // The drawing code casts scan lines to QRgb, so each pixel has to occupy 32 bits.
    QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        *image = image->convertToFormat(QImage::Format_RGB32);
    m_state->memory = false;
    m_state->attached = image;
    m_state->a.mono = false;
    m_hDC = m_hAttribDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

// Returns the DC to its fresh state, with attributes and saved levels gone, after which it can be
// created or attached again. The attached image itself is left alone.
BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    CDCState& s = *m_state;
    s.attached = nullptr;
    s.memory = false;
    ResetAttributes(s);
    m_hDC = m_hAttribDC = nullptr;
    return TRUE;
}

QImage* CDC::GetImage() const { return m_hDC ? m_state->Target() : nullptr; }

QRegion CDC::GetDrawableRegion() const { return m_hDC ? m_state->Drawable() : QRegion(); }

// ---- objects

CPen* CDC::SelectObject(CPen* pen) {
    // An object without a handle has not been created or has been deleted; it is refused and the
    // old selection stays. The DC does not take ownership of what is selected.
    if (!pen || !pen->m_hObject)
        return nullptr;
    DCAttr& a = m_state->a;
    CPen* old = a.pen;
    a.pen = pen;
    a.penStyle = pen->m_nStyle;
    a.penWidth = pen->m_nWidth;
    a.penColor = pen->m_color;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || !brush->m_hObject)
        return nullptr;
    DCAttr& a = m_state->a;
    CBrush* old = a.brush;
    a.brush = brush;
    a.brushStyle = brush->m_nStyle;
    a.brushColor = brush->m_color;
    a.hatch = brush->m_nHatch;
    a.pattern = brush->m_pattern;
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font || !font->m_hObject)
        return nullptr;
    DCAttr& a = m_state->a;
    CFont* old = a.font;
    a.font = font;
    a.logFont = font->m_logFont;
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // Only memory DCs take bitmaps.
    if (!bitmap || !bitmap->m_hObject || !bitmap->m_image || !m_state->memory)
        return nullptr;
    CBitmap* old = m_state->a.bitmap;
    // Attributes such as clip, colours and origins stay as they are when the bitmap changes. The
    // drawable region follows by itself when the new image has a different size.
    m_state->SelectBitmapImage(bitmap);
    return old;
}

// Selecting a region sets the clip and returns the kind of region that results, not the previous
// object as the other overloads do.
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }

// Finds the actual type at run time and passes the object on to the matching overload. Other kinds
// of object give null and change nothing.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object)
        return nullptr;
    if (auto* p = dynamic_cast<CPen*>(object))
        return SelectObject(p);
    if (auto* b = dynamic_cast<CBrush*>(object))
        return SelectObject(b);
    if (auto* f = dynamic_cast<CFont*>(object))
        return SelectObject(f);
    if (auto* bm = dynamic_cast<CBitmap*>(object))
        return SelectObject(bm);
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(AfxGetStockObject(index)); }
CPen* CDC::GetCurrentPen() const { return m_state->a.pen; }
CBrush* CDC::GetCurrentBrush() const { return m_state->a.brush; }
CFont* CDC::GetCurrentFont() const { return m_state->a.font; }
CBitmap* CDC::GetCurrentBitmap() const { return m_state->a.bitmap; }

// ---- modes

int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_state->a.rop, mode);
}
int CDC::GetROP2() const { return m_state->a.rop; }
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state->a.bkMode, mode);
}
int CDC::GetBkMode() const { return m_state->a.bkMode; }
// Masked to 24 bits, so flag bits in the top byte of a COLORREF are dropped and do not come back
// from GetBkColor.
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_state->a.bkColor, color & 0xFFFFFF); }
COLORREF CDC::GetBkColor() const { return m_state->a.bkColor; }
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_state->a.textColor, color & 0xFFFFFF); }
COLORREF CDC::GetTextColor() const { return m_state->a.textColor; }
int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state->a.polyFill, mode);
}
int CDC::GetPolyFillMode() const { return m_state->a.polyFill; }
int CDC::SetStretchBltMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_state->a.stretch, mode);
}
int CDC::GetStretchBltMode() const { return m_state->a.stretch; }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(m_state->a.textAlign, flags); }
UINT CDC::GetTextAlign() const { return m_state->a.textAlign; }
// MM_TEXT: a logical unit is a pixel. MM_LOMETRIC: 0.1 mm with y up, at the dots per inch the
// surface image records (254 dpi makes a unit one pixel).
int CDC::SetMapMode(int mode) {
    if (mode != MM_TEXT && mode != MM_LOMETRIC)
        return 0;
    if (mode == MM_LOMETRIC) {
        // The scale is worked out once, here, from the current image. A metre holds 10000 units of
        // 0.1 mm, so 10000 dots per metre give a scale of 1.0. Without an image or a recorded
        // resolution 96 dpi is assumed. Selecting a bitmap of another resolution later does not
        // update the scale; the mode has to be set again.
        QImage* img = m_state->Target();
        const int dpm = img ? img->dotsPerMeterX() : 0;
        m_state->a.mapScale = dpm > 0 ? dpm / 10000.0 : 96.0 / 254.0;
    }
    return std::exchange(m_state->a.mapMode, mode);
}
int CDC::GetMapMode() const { return m_state->a.mapMode; }

CPoint CDC::SetViewportOrg(int x, int y) {
    QPoint old = std::exchange(m_state->a.vpOrg, QPoint(x, y));
    return CPoint(old.x(), old.y());
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    QPoint old = m_state->a.vpOrg;
    m_state->a.vpOrg += QPoint(dx, dy);
    return CPoint(old.x(), old.y());
}
CPoint CDC::GetViewportOrg() const { return CPoint(m_state->a.vpOrg.x(), m_state->a.vpOrg.y()); }
CPoint CDC::SetWindowOrg(int x, int y) {
    QPoint old = std::exchange(m_state->a.winOrg, QPoint(x, y));
    return CPoint(old.x(), old.y());
}
CPoint CDC::GetWindowOrg() const { return CPoint(m_state->a.winOrg.x(), m_state->a.winOrg.y()); }

// Converts in place. A null pointer or a count of zero or less does nothing, as the loop condition
// covers both.
void CDC::LPtoDP(LPPOINT points, int count) const {
    for (int i = 0; points && i < count; ++i) {
        QPoint d = m_state->Dev(points[i].x, points[i].y);
        points[i] = POINT{d.x(), d.y()};
    }
}
// Maps the two corners separately without reordering them, so in MM_LOMETRIC an upright logical
// rectangle can come back with top and bottom the other way round.
void CDC::LPtoDP(LPRECT rect) const {
    if (!rect)
        return;
    POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(p, 2);
    *rect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}
void CDC::DPtoLP(LPPOINT points, int count) const {
    for (int i = 0; points && i < count; ++i) {
        QPoint l = m_state->Log(points[i].x, points[i].y);
        points[i] = POINT{l.x(), l.y()};
    }
}
void CDC::DPtoLP(LPRECT rect) const {
    if (!rect)
        return;
    POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(p, 2);
    *rect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

// The returned level counts from 1, so 0 can signal failure.
int CDC::SaveDC() {
    if (!m_hDC)
        return 0;
    m_state->saved.push_back(m_state->a);
    return (int)m_state->saved.size();
}

BOOL CDC::RestoreDC(int savedDC) {
    auto& saved = m_state->saved;
    int n = (int)saved.size();
    // Negative numbers count back from the newest level. With three levels saved, -1 gives index 3
    // and -3 gives index 1. Zero and anything beyond the stack is refused.
    int index = savedDC < 0 ? n + savedDC + 1 : savedDC;
    if (index < 1 || index > n)
        return FALSE;
    m_state->a = saved[index - 1];
    // Drops the restored level and all those above it: restoring level 1 of 3 empties the stack,
    // and none of the three can be restored again.
    saved.resize(index - 1);
    // The restored clip may differ although the image size is the same, so the cached region has
    // to be marked stale.
    m_state->ClipChanged();
    return TRUE;
}

// ---- clipping

static int ClipKind(const CDCState& s) {
    QRegion r = s.Drawable();
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A selected region is in device coordinates, as GDI takes it.
int CDC::SelectClipRgn(CRgn* rgn) {
    if (!m_hDC)
        return RGN_ERROR;
    if (!rgn) {
        m_state->a.hasClip = false;
        m_state->a.clip = QRegion();
    } else {
        if (!rgn->m_hObject)
            return RGN_ERROR;
        m_state->a.hasClip = true;
        m_state->a.clip = rgn->GetRegion();
    }
    m_state->ClipChanged();
    return ClipKind(*m_state);
}

static QRect DevRect(const CDCState& s, int x1, int y1, int x2, int y2) {
    // Mapped first, then ordered: in MM_LOMETRIC the logical top is the lower edge on the device.
    QPoint p = s.Dev(x1, y1), q = s.Dev(x2, y2);
    QPoint a(std::min(p.x(), q.x()), std::min(p.y(), q.y()));
    QPoint b(std::max(p.x(), q.x()), std::max(p.y(), q.y()));
    // GDI rectangles leave out their right and bottom edges while this QRect constructor takes
    // inclusive corners, hence the - 1. Logical 0 to 10 becomes pixels 0 to 9, and equal edges
    // give a width of 0, which callers treat as empty.
    return QRect(a, QPoint(b.x() - 1, b.y() - 1));
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    if (!m_hDC)
        return RGN_ERROR;
    DCAttr& a = m_state->a;
    QRegion r(DevRect(*m_state, x1, y1, x2, y2));
    // Without a clip the starting point is the whole image, or nothing when there is no target.
    // The clip must be set up before hasClip is, because the old flag decides which case applies.
    a.clip = a.hasClip ? (a.clip & r) : (QRegion(m_state->Target() ? m_state->Target()->rect() : QRect()) & r);
    a.hasClip = true;
    m_state->ClipChanged();
    return ClipKind(*m_state);
}

int CDC::IntersectClipRect(LPCRECT rect) {
    if (!rect)
        return RGN_ERROR;
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

// Cuts the rectangle out of the present clip. The result may consist of several rectangles, which
// drawing then visits one by one.
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
    if (!m_hDC)
        return RGN_ERROR;
    DCAttr& a = m_state->a;
    QRegion base = a.hasClip ? a.clip : QRegion(m_state->Target() ? m_state->Target()->rect() : QRect());
    a.clip = base - QRegion(DevRect(*m_state, x1, y1, x2, y2));
    a.hasClip = true;
    m_state->ClipChanged();
    return ClipKind(*m_state);
}

int CDC::GetClipBox(LPRECT rect) const {
    if (!m_hDC || !rect)
        return RGN_ERROR;
    QRect b = m_state->Drawable().boundingRect();
    if (b.isEmpty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // The far edges get + 1 before the conversion, so the result is a GDI rectangle whose right
    // and bottom lie just past the last drawable pixel.
    QPoint tl = m_state->Log(b.left(), b.top()), br = m_state->Log(b.right() + 1, b.bottom() + 1);
    *rect = RECT{tl.x(), tl.y(), br.x(), br.y()};
    return ClipKind(*m_state);
}

BOOL CDC::PtVisible(int x, int y) const {
    if (!m_hDC)
        return FALSE;
    return m_state->Drawable().contains(m_state->Dev(x, y));
}

// True if at least one pixel of the rectangle is drawable; an empty rectangle is never visible.
BOOL CDC::RectVisible(LPCRECT rect) const {
    if (!m_hDC || !rect)
        return FALSE;
    QRect r = DevRect(*m_state, rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty())
        return FALSE;
    return m_state->Drawable().intersects(r);
}

// Sizes come from the current target and are 0 without one. The dots per inch are a fixed 96,
// independent of the resolution SetMapMode reads from the image.
int CDC::GetDeviceCaps(int index) const {
    QImage* img = m_hDC ? m_state->Target() : nullptr;
    switch (index) {
    case HORZRES: return img ? img->width() : 0;
    case VERTRES: return img ? img->height() : 0;
    case BITSPIXEL: return m_state->a.mono ? 1 : 32;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

// ---- lines

CPoint CDC::MoveTo(int x, int y) {
    QPoint old = std::exchange(m_state->a.pos, QPoint(x, y));
    m_state->styleIndex = 0;
    return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y) {
    if (!m_hDC)
        return FALSE;
    CDCState& s = *m_state;
    // The position is stored in logical units and mapped when the line is drawn, so changing an
    // origin between two calls moves the starting point as well.
    QPoint from = s.a.pos;
    s.Line(s.Dev(from.x(), from.y()), s.Dev(x, y));
    // The position moves even when a null pen drew nothing. The end pixel was left out for thin
    // pens, and the next LineTo starts exactly there.
    s.a.pos = QPoint(x, y);
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return CPoint(m_state->a.pos.x(), m_state->a.pos.y()); }

static std::vector<QPoint> DevPoints(const CDCState& s, const POINT* points, int count) {
    std::vector<QPoint> v;
    v.reserve(count);
    for (int i = 0; i < count; ++i)
        v.push_back(s.Dev(points[i].x, points[i].y));
    return v;
}

// Keeps the points as pixel indices; WidePenSpans adds the half-pixel shift to the centres, so it
// must not be added here as well.
static QPainterPath PathOf(const std::vector<QPoint>& pts, bool closed) {
    QPainterPath path;
    if (pts.empty())
        return path;
    path.moveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i)
        path.lineTo(pts[i]);
    if (closed)
        path.closeSubpath();
    return path;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!m_hDC || !points || count < 2)
        return FALSE;
    CDCState& s = *m_state;
    // Having nothing to draw with or on counts as success, whereas bad arguments give FALSE.
    if (!s.Target() || s.PenNull())
        return TRUE;
    std::vector<QPoint> pts = DevPoints(s, points, count);
    s.styleIndex = 0;
    // Thin pens go pixel by pixel along the points: only wide pens need the path.
    s.StrokeOutline(pts, false, s.PenThin() ? QPainterPath() : PathOf(pts, false), nullptr);
    return TRUE;
}

// Draws solid one-pixel polylines, each pixel once however many lines share it. The pixels are
// marked in a bit mask over the lines' box (a segment's pixels lie in its end points' box), so
// no sorting is needed; inside one drawable rectangle the marked pixels are drawn row by row
// straight from the mask, else rows are read off as spans for the clip. False when the box is
// too large for a mask.
static bool DrawSolidThinLines(CDCState& s, const POINT* points, const DWORD* counts, int polyCount) {
    const QRegion& drawable = s.Drawable();
    const QRect drawBox = drawable.boundingRect();
    std::vector<std::vector<QPoint>> lines;
    long long l = LLONG_MAX, t = LLONG_MAX, r = LLONG_MIN, b = LLONG_MIN;
    const POINT* p = points;
    for (int i = 0; i < polyCount; ++i) {
        if (counts[i] >= 2) {
            lines.push_back(DevPoints(s, p, (int)counts[i]));
            for (const QPoint& q : lines.back()) {
                l = std::min<long long>(l, q.x());
                r = std::max<long long>(r, q.x());
                t = std::min<long long>(t, q.y());
                b = std::max<long long>(b, q.y());
            }
        }
        // Lines with fewer than two points are skipped, but their points still have to be stepped
        // over to reach the next line.
        p += counts[i];
    }
    if (lines.empty() || !s.Target())
        return true;
    // Cuts the box down to the drawable area. With an empty region the right edge is -1 and the
    // left 0, so the test below ends the call.
    l = std::max<long long>(l, drawBox.left());
    t = std::max<long long>(t, drawBox.top());
    r = std::min<long long>(r, drawBox.right());
    b = std::min<long long>(b, drawBox.bottom());
    if (l > r || t > b)
        return true;
    const long long width = r - l + 1, height = b - t + 1;
    // One bit per pixel, rounded up to whole words: a width of 130 needs (130 + 63) / 64 = 3
    // words.
    const long long wordsPerRow = (width + 63) / 64;
    // The limit of 2^20 words keeps the mask to 8 MB.
    if (wordsPerRow * height > (1LL << 20))
        return false;
    const QRect box(QPoint((int)l, (int)t), QPoint((int)r, (int)b));
    std::vector<uint64_t> mask((size_t)(wordsPerRow * height), 0);
    for (const auto& pts : lines)
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            RasterLine(pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), box, [&](int x, int y, long long) {
                const long long dx = x - l;
                // The mask index has no check of its own and relies on RasterLine reporting pixels
                // inside the box it was given. With dx = 70 the bit is number 6 of word 1. Setting
                // a bit twice changes nothing, which is how shared pixels are drawn once.
                mask[(size_t)((y - t) * wordsPerRow + (dx >> 6))] |= 1ULL << (dx & 63);
            });

    const QRgb color = ColorToRgb(s.a.penColor);
    // With one drawable rectangle the box already lies inside it, so marked pixels need no further
    // clipping.
    if (drawable.rectCount() == 1) {
        QImage* img = s.Target();
        uchar* bits = img->bits();
        const qsizetype stride = img->bytesPerLine();
        const int rop = s.a.rop;
        const bool mono = s.a.mono, xorOnly = rop == R2_XORPEN && !mono;
        const QRgb flip = color & 0x00FFFFFFu;
        // Rows a few ahead are fetched while this one is drawn: few pixels on many rows miss
        // the cache otherwise.
        constexpr long long kAhead = 4;
        for (long long row = 0; row < height; ++row) {
            if (row + kAhead < height) {
                const uint64_t* ahead = mask.data() + (row + kAhead) * wordsPerRow;
                uchar* aheadLine = bits + (t + row + kAhead) * stride;
                for (long long wi = 0; wi < wordsPerRow; ++wi)
                    if (ahead[wi])
                        __builtin_prefetch(aheadLine + (l + wi * 64 + std::countr_zero(ahead[wi])) * 4, 1);
            }
            const uint64_t* words = mask.data() + row * wordsPerRow;
            // Shifted by l, so that bit numbers in the mask can be used directly as pixel offsets.
            QRgb* line = reinterpret_cast<QRgb*>(bits + (t + row) * stride) + l;
            for (long long wi = 0; wi < wordsPerRow; ++wi) {
                // v & (v - 1) clears the lowest set bit, so the loop runs once per marked pixel
                // and skips empty words at once.
                for (uint64_t v = words[wi]; v; v &= v - 1) {
                    QRgb& px = line[wi * 64 + std::countr_zero(v)];
                    px = xorOnly ? (px ^ flip) | 0xFF000000u : Quantize(Rop2(rop, color, px), mono);
                }
            }
        }
        return true;
    }
    // With several clip rectangles the marked bits are turned into spans. Rows are visited from
    // top to bottom and bits from left to right, which gives ApplySolidSpans the order it needs.
    SpanList on;
    for (long long row = 0; row < height; ++row) {
        const uint64_t* words = mask.data() + row * wordsPerRow;
        const int y = (int)(t + row);
        // Start of a run still open at the end of a word, or -1. The run is carried into the next
        // word so that it becomes one span rather than two.
        long long runStart = -1;
        for (long long wi = 0; wi < wordsPerRow; ++wi) {
            uint64_t v = words[wi];
            // Finishes a run begun in an earlier word. If it started at bit 60 of word 0 and word
            // 1 has bits 0 to 2 set, the first zero is at 3 and the span ends before 67. When bit
            // 0 is clear, e is 0 and the run ends on the word boundary.
            if (runStart >= 0) {
                const uint64_t zeros = ~v;
                if (!zeros)
                    continue;
                const int e = std::countr_zero(zeros);
                on.push_back({y, (int)(l + runStart), (int)(l + wi * 64 + e)});
                runStart = -1;
                // Removes the bits just used. The word contains a zero, so e is at most 63 and the
                // shift is defined.
                v &= ~0ULL << e;
            }
            while (v) {
                const int a = std::countr_zero(v);
                runStart = wi * 64 + a;
                // Looks for the first zero above bit a, ignoring those below it. If there is none
                // the run reaches bit 63 and stays open for the next word.
                const uint64_t zeros = ~v & (~0ULL << a);
                if (!zeros)
                    break;
                const int e = std::countr_zero(zeros);
                on.push_back({y, (int)(l + runStart), (int)(l + wi * 64 + e)});
                runStart = -1;
                v &= ~0ULL << e;
            }
        }
        // A run can still be open here only if it fills the last bit of the last word. That bit is
        // then the box's right-hand pixel r, as unused bits beyond r stay zero, so r + 1 is the
        // correct open end.
        if (runStart >= 0)
            on.push_back({y, (int)(l + runStart), (int)(r + 1)});
    }
    s.ApplySolidSpans(on, s.a.rop, color);
    return true;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polyCount) {
    if (!m_hDC || !points || !counts || polyCount < 0)
        return FALSE;
    CDCState& s = *m_state;
    if (s.Target() && !s.PenNull() && s.PenThin()) {
        // Thin pens: the pixels of every polyline gathered and drawn in one pass, so that a
        // pixel two of them share is drawn once (in XOR it stays, and drawing again removes it).
        SpanList on, gaps;
        // The mask holds no pen or gap information, so styled pens always take the span route
        // below, as do solid lines whose box was too large.
        if (StylePattern(s.a.penStyle).empty() && DrawSolidThinLines(s, points, counts, polyCount))
            return TRUE;
        const POINT* p = points;
        for (int i = 0; i < polyCount; ++i) {
            if (counts[i] >= 2) {
                // Each polyline starts the dash pattern anew, as separate Polyline calls would.
                s.styleIndex = 0;
                s.ThinPenSpans(DevPoints(s, p, (int)counts[i]), false, on, gaps, false);
            }
            p += counts[i];
        }
        NormalizeSpans(on);
        NormalizeSpans(gaps);
        // Where one line's gap falls on another's pen pixel, the pen colour wins and the gap is
        // dropped, so no pixel is mixed twice.
        if (!gaps.empty())
            gaps = SubtractSpans(gaps, on);
        s.ApplySolidSpans(on, s.a.rop, ColorToRgb(s.a.penColor));
        if (!gaps.empty() && s.a.bkMode == OPAQUE)
            s.ApplySolidSpans(gaps, s.a.rop, ColorToRgb(s.a.bkColor));
        return TRUE;
    }
    // Wide pens are stroked one polyline at a time, so with XOR the pixels shared by two of them
    // are mixed twice.
    const POINT* p = points;
    for (int i = 0; i < polyCount; ++i) {
        if (counts[i] >= 2 && !Polyline(p, (int)counts[i]))
            return FALSE;
        p += counts[i];
    }
    return TRUE;
}

// The ellipse of a bounding box in pixel-index coordinates: through the centres of the first
// and last pixels of the box.
static QRectF CentreEllipse(const QRect& box) {
    return QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1);
}

// Turns a flattened curve into whole pixels and drops consecutive repeats, since several short
// curve pieces often round to the same pixel.
static std::vector<QPoint> RoundedPoints(const QPolygonF& poly) {
    std::vector<QPoint> v;
    for (const QPointF& p : poly) {
        QPoint q((int)std::lround(p.x()), (int)std::lround(p.y()));
        if (v.empty() || v.back() != q)
            v.push_back(q);
    }
    return v;
}

// Parametric angle (degrees, counter-clockwise on screen) of the radial through p.
static double RadialAngle(const QRectF& e, QPointF p) {
    double rx = e.width() / 2, ry = e.height() / 2;
    QPointF c = e.center();
    // The offsets are divided by the radii so that the ellipse becomes a circle, and y is flipped
    // because device y points down. For radii 10 and 5, a point 10 right and 5 up gives (1, 1),
    // hence 45 degrees. A radius of 0 is left undivided.
    double dx = p.x() - c.x(), dy = c.y() - p.y();
    if (rx > 0)
        dx /= rx;
    if (ry > 0)
        dy /= ry;
    return std::atan2(dy, dx) * 180.0 / M_PI;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!m_hDC)
        return FALSE;
    CDCState& s = *m_state;
    QRect box = DevRect(s, x1, y1, x2, y2);
    if (box.width() < 1 || box.height() < 1)
        return FALSE;
    if (!s.Target() || s.PenNull())
        return TRUE;
    QRectF e = CentreEllipse(box);
    double a0 = RadialAngle(e, QPointF(s.Dev(x3, y3))), a1 = RadialAngle(e, QPointF(s.Dev(x4, y4)));
    double sweep = a1 - a0;
    // The arc runs counter-clockwise from the first radial to the second. From 90 to 0 degrees the
    // difference is -90, which becomes 270; equal angles give 360, the full ellipse.
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    path.arcMoveTo(e, a0);
    path.arcTo(e, a0, sweep);
    std::vector<QPoint> pts;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        auto part = RoundedPoints(poly);
        pts.insert(pts.end(), part.begin(), part.end());
    }
    s.styleIndex = 0;
    // Drawn as an open line: start and end are not joined, and a thin pen leaves out the last
    // pixel.
    s.StrokeOutline(pts, false, path, nullptr);
    return TRUE;
}

BOOL CDC::Arc(LPCRECT rect, POINT start, POINT end) {
    if (!rect)
        return FALSE;
    return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}

// ---- filled shapes

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!m_hDC || !points || count < 2)
        return FALSE;
    CDCState& s = *m_state;
    std::vector<QPoint> pts = DevPoints(s, points, count);
    std::vector<QPointF> f(pts.begin(), pts.end());
    s.DrawShape({pts}, PathOf(pts, true), {f}, s.a.polyFill == WINDING);
    return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polyCount) {
    if (!m_hDC || !points || !counts || polyCount < 1)
        return FALSE;
    CDCState& s = *m_state;
    std::vector<std::vector<QPoint>> outlines;
    std::vector<std::vector<QPointF>> fills;
    QPainterPath path;
    const POINT* p = points;
    for (int i = 0; i < polyCount; ++i) {
        // A negative count is refused before anything has been drawn, because the polygons are all
        // gathered first and painted together at the end.
        if (counts[i] < 0)
            return FALSE;
        if (counts[i] >= 2) {
            auto pts = DevPoints(s, p, counts[i]);
            path.addPath(PathOf(pts, true));
            fills.emplace_back(pts.begin(), pts.end());
            // Moved last, since the path and the fill list above still read the points.
            outlines.push_back(std::move(pts));
        }
        p += counts[i];
    }
    // Filling all polygons in one call lets them act on one another: under ALTERNATE a polygon
    // inside another cuts a hole.
    s.DrawShape(outlines, path, fills, s.a.polyFill == WINDING);
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    if (!m_hDC)
        return FALSE;
    CDCState& s = *m_state;
    QRect r = DevRect(s, x1, y1, x2, y2);
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    // A rectangle from (0, 0) to (10, 5) has l = 0, rr = 9, t = 0 and b = 4. The outline runs
    // along columns 0 and 9 and rows 0 and 4. With no pen the fill covers columns 0 to 8 and rows
    // 0 to 3, as it takes the pixels whose centres lie inside the corners.
    int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom(); // rr, b: last pixels
    // The fill is one pixel short on the right and bottom: there the outline is drawn, and with
    // no pen nothing is.
    std::vector<QPointF> fill{QPointF(l, t), QPointF(rr, t), QPointF(rr, b), QPointF(l, b)};
    if (!s.PenNull() && s.PenThin() && (rr == l || b == t)) {
        // Too thin for an outline loop: the pen covers the whole box.
        SpanList spans;
        for (int y = t; y <= b; ++y)
            spans.push_back({y, l, rr + 1});
        QRgb pen = ColorToRgb(s.a.penColor);
        s.ApplySpans(spans, s.a.rop, [pen](int, int, QRgb* c) { *c = pen; return true; });
        return TRUE;
    }
    std::vector<QPoint> outline{QPoint(l, t), QPoint(rr, t), QPoint(rr, b), QPoint(l, b)};
    s.DrawShape({outline}, PathOf(outline, true), {fill}, false);
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) {
    if (!rect)
        return FALSE;
    return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    if (!m_hDC)
        return FALSE;
    CDCState& s = *m_state;
    QRect r = DevRect(s, x1, y1, x2, y2);
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    QRectF e = CentreEllipse(r);
    QPainterPath outlinePath;
    outlinePath.addEllipse(e);
    std::vector<QPoint> outline;
    for (const QPolygonF& poly : outlinePath.toSubpathPolygons()) {
        auto part = RoundedPoints(poly);
        outline.insert(outline.end(), part.begin(), part.end());
    }
    // The flattened ellipse repeats its first point at the end. The outline is drawn closed
    // anyway, so the repeat would only add a segment of no length.
    if (outline.size() > 1 && outline.front() == outline.back())
        outline.pop_back();
    // The fill samples pixel centres: with a pen it stays inside the outline, without one it is
    // a pixel short on the right and bottom, as rectangles are.
    QPainterPath fillPath;
    if (s.PenNull())
        fillPath.addEllipse(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
    else
        fillPath.addEllipse(e.translated(0.5, 0.5));
    std::vector<std::vector<QPointF>> fill;
    for (const QPolygonF& poly : fillPath.toSubpathPolygons())
        fill.emplace_back(poly.begin(), poly.end());
    // A box so small that every point rounds to one pixel has no segments to draw, so the pixel is
    // set directly with the pen. Under a null pen nothing is drawn.
    if (outline.size() == 1) {
        SpanList spans{{outline[0].y(), outline[0].x(), outline[0].x() + 1}};
        if (!s.PenNull()) {
            QRgb pen = ColorToRgb(s.a.penColor);
            s.ApplySpans(spans, s.a.rop, [pen](int, int, QRgb* c) { *c = pen; return true; });
        }
        return TRUE;
    }
    s.DrawShape({outline}, outlinePath, fill, false);
    return TRUE;
}

BOOL CDC::Ellipse(LPCRECT rect) {
    if (!rect)
        return FALSE;
    return Ellipse(rect->left, rect->top, rect->right, rect->bottom);
}

// ---- rectangles and regions

static SpanList RectSpans(const QRect& r) {
    SpanList spans;
    if (r.isEmpty())
        return spans;
    spans.reserve(r.height());
    for (int y = r.top(); y <= r.bottom(); ++y)
        spans.push_back({y, r.left(), r.right() + 1});
    return spans;
}

// Rectangle fills are limited to the drawable pixels before they become spans.
static SpanList DrawableRectSpans(const CDCState& s, const QRect& r) {
    // Without this limit a very large rectangle would create a span for each of its rows, even far
    // outside the image. The bounding box is enough here, as ApplySpans still clips to the exact
    // region.
    return RectSpans(r & s.Drawable().boundingRect());
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!m_hDC || !rect || !brush || !brush->m_hObject)
        return;
    CDCState& s = *m_state;
    // A fill paints with the brush alone, whatever the mix mode.
    DCAttr keep = s.a;
    s.a.brushStyle = brush->m_nStyle;
    s.a.brushColor = brush->m_color;
    s.a.hatch = brush->m_nHatch;
    s.a.pattern = brush->m_pattern;
    s.FillSpans(DrawableRectSpans(s, DevRect(s, rect->left, rect->top, rect->right, rect->bottom)), R2_COPYPEN);
    s.a = keep;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!rect)
        return;
    // The extents are taken from the edges, so a rectangle with reversed edges has a negative size
    // and is ignored.
    FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    if (!m_hDC || cx <= 0 || cy <= 0)
        return;
    CDCState& s = *m_state;
    QImage* img = s.Target();
    if (!img)
        return;
    // Filled row by row without spans: shaded threads fill a small square per pixel.
    QRgb c = Quantize(ColorToRgb(color), s.a.mono);
    // The far corner is computed in 64 bits and capped, so a large x plus a large width does not
    // overflow.
    QRect r = DevRect(s, x, y, (int)std::min<long long>((long long)x + cx, INT32_MAX),
                      (int)std::min<long long>((long long)y + cy, INT32_MAX));
    for (const QRect& clip : s.Drawable()) {
        // Clip rectangles lie inside the image, so the rows and columns of the intersection can be
        // written without further checks. The fill ignores the raster operation.
        QRect part = r & clip;
        for (int py = part.top(); py <= part.bottom(); ++py) {
            QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(py));
            std::fill(line + part.left(), line + part.right() + 1, c);
        }
    }
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!m_hDC || !rect || !brush || !brush->m_hObject)
        return;
    CDCState& s = *m_state;
    QRect r = DevRect(s, rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty())
        return;
    SpanList spans = RectSpans(r);
    // The frame is the rectangle minus its inside, one device pixel in from each edge: 10 by 6
    // leaves a hole of 8 by 4. With two pixels or fewer in either direction there is no inside,
    // and the whole rectangle is the frame.
    if (r.width() > 2 && r.height() > 2)
        spans = SubtractSpans(spans, RectSpans(r.adjusted(1, 1, -1, -1)));
    DCAttr keep = s.a;
    s.a.brushStyle = brush->m_nStyle;
    s.a.brushColor = brush->m_color;
    s.a.hatch = brush->m_nHatch;
    s.a.pattern = brush->m_pattern;
    s.FillSpans(spans, R2_COPYPEN);
    s.a = keep;
}

void CDC::InvertRect(LPCRECT rect) {
    if (!m_hDC || !rect)
        return;
    CDCState& s = *m_state;
    // R2_NOT flips what is there and does not use the colour, so any value will do for it. A
    // second call restores the pixels.
    s.ApplySpans(DrawableRectSpans(s, DevRect(s, rect->left, rect->top, rect->right, rect->bottom)), R2_NOT,
                 [](int, int, QRgb* c) { *c = 0; return true; });
}

void CDC::DrawFocusRect(LPCRECT rect) {
    if (!m_hDC || !rect)
        return;
    CDCState& s = *m_state;
    QRect r = DevRect(s, rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty())
        return;
    // Every other pixel of the frame, inverted: drawing it twice removes it.
    SpanList spans;
    // Parity is taken from device coordinates, not from the rectangle's corner: (3, 5) is drawn
    // and (4, 5) is not, wherever the frame begins.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            spans.push_back({y, x, x + 1});
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        if (r.bottom() != r.top())
            dot(x, r.bottom());
    }
    // The corners belong to the top and bottom rows, so the columns start one row in and stop one
    // row short. Together with the checks for a frame of one row or column, this lists no dot
    // twice, which XOR would otherwise cancel.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left())
            dot(r.right(), y);
    }
    NormalizeSpans(spans);
    s.ApplySpans(spans, R2_XORPEN, [](int, int, QRgb* c) { *c = 0xFFFFFFFFu; return true; });
}

static SpanList RegionSpans(const CDCState& s, const QRegion& region) {
    // Here the region is moved to where logical (0, 0) lies on the device, unlike a clip region,
    // which SelectClipRgn takes as device coordinates unchanged.
    QRegion r = region.translated(s.Dev(0, 0)) & s.Drawable();
    SpanList spans;
    for (const QRect& rect : r) {
        SpanList part = RectSpans(rect);
        spans.insert(spans.end(), part.begin(), part.end());
    }
    // Rectangles of a region can share rows, so spans gathered rectangle by rectangle have to be
    // put in order.
    NormalizeSpans(spans);
    return spans;
}

BOOL CDC::PaintRgn(CRgn* rgn) {
    if (!m_hDC || !rgn || !rgn->m_hObject)
        return FALSE;
    CDCState& s = *m_state;
    s.FillSpans(RegionSpans(s, rgn->GetRegion()), s.a.rop);
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
    if (!m_hDC || !rgn || !rgn->m_hObject || !brush || !brush->m_hObject)
        return FALSE;
    CDCState& s = *m_state;
    DCAttr keep = s.a;
    s.a.brushStyle = brush->m_nStyle;
    s.a.brushColor = brush->m_color;
    s.a.hatch = brush->m_nHatch;
    s.a.pattern = brush->m_pattern;
    // Unlike FillRect, region fills obey the current raster operation. It is read from the saved
    // copy, though the swap leaves it unchanged.
    s.FillSpans(RegionSpans(s, rgn->GetRegion()), keep.rop);
    s.a = keep;
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int width, int height) {
    if (!m_hDC || !rgn || !rgn->m_hObject || !brush || !brush->m_hObject || width < 1 || height < 1)
        return FALSE;
    const QRegion& r = rgn->GetRegion();
    // A pixel is inside if the region also holds the pixels `width` to its left and right and
    // `height` above and below. For a 20 by 10 rectangle with width 2 and height 1 the inside is
    // 16 by 8, and the rest is the frame.
    QRegion inner = r & r.translated(width, 0) & r.translated(-width, 0) & r.translated(0, height) &
                    r.translated(0, -height);
    CDCState& s = *m_state;
    DCAttr keep = s.a;
    s.a.brushStyle = brush->m_nStyle;
    s.a.brushColor = brush->m_color;
    s.a.hatch = brush->m_nHatch;
    s.a.pattern = brush->m_pattern;
    s.FillSpans(RegionSpans(s, r - inner), keep.rop);
    s.a = keep;
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* rgn) {
    if (!m_hDC || !rgn || !rgn->m_hObject)
        return FALSE;
    CDCState& s = *m_state;
    s.ApplySpans(RegionSpans(s, rgn->GetRegion()), R2_NOT, [](int, int, QRgb* c) { *c = 0; return true; });
    return TRUE;
}

// ---- pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_hDC)
        return (COLORREF)-1;
    CDCState& s = *m_state;
    QImage* img = s.Target();
    QPoint d = s.Dev(x, y);
    if (!img || !s.Drawable().contains(d))
        return (COLORREF)-1;
    QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(d.y()));
    line[d.x()] = Quantize(ColorToRgb(color), s.a.mono);
    return RgbToColor(line[d.x()]);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != (COLORREF)-1; }

COLORREF CDC::GetPixel(int x, int y) const {
    if (!m_hDC)
        return (COLORREF)-1;
    const CDCState& s = *m_state;
    QImage* img = s.Target();
    QPoint d = s.Dev(x, y);
    // Reading is limited by the clip as well: a pixel that exists but is clipped away gives
    // (COLORREF)-1.
    if (!img || !s.Drawable().contains(d))
        return (COLORREF)-1;
    return RgbToColor(reinterpret_cast<const QRgb*>(img->constScanLine(d.y()))[d.x()]);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    if (!hdc)
        return (COLORREF)-1;
    return CDC::FromHandle(hdc)->SetPixel(x, y, color);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    if (!hdc)
        return (COLORREF)-1;
    return CDC::FromHandle(hdc)->GetPixel(x, y);
}

// ---- block transfers

namespace {
// The operation's truth table is in bits 16 to 23, indexed by pattern, source and destination.
// Entries differing in the source alone are two bits apart, so any difference between them means
// the source matters. For 0xCC the result is non-zero, for 0xF0 it is 0.
bool RopUsesSource(DWORD rop) { return ((rop >> 2) ^ rop) & 0x330000; }
// The same test for the pattern, whose table entries lie four bits apart: 0xF0 depends on it, 0xCC
// does not.
bool RopUsesPattern(DWORD rop) { return ((rop >> 4) ^ rop) & 0x0F0000; }

// A source pixel as the destination sees it: monochrome sources take the destination's text
// (black) and background (white) colours; colour sources going monochrome turn white where they
// have the source's background colour.
QRgb SourcePixel(QRgb c, const CDCState& src, const CDCState& dst) {
    if (src.a.mono && !dst.a.mono)
        return ColorToRgb((c & 0xFFFFFF) ? dst.a.bkColor : dst.a.textColor);
    if (!src.a.mono && dst.a.mono)
        return (c & 0xFFFFFF) == (ColorToRgb(src.a.bkColor) & 0xFFFFFF) ? 0xFFFFFFFFu : 0xFF000000u;
    return c;
}
} // namespace

// Copies (or stretches) a source rectangle onto the destination: every destination pixel takes
// the source pixel under its centre. `keep` may leave a pixel alone.
static BOOL Transfer(CDC* dstDc, CDCState& d, int x, int y, int w, int h, CDC* srcDc, CDCState* sp, int xs,
                     int ys, int ws, int hs, DWORD rop, bool transparent, COLORREF transparentColor) {
    if (!dstDc->GetSafeHdc() || w == 0 || h == 0)
        return FALSE;
    // A transparent copy always reads the source, whatever the operation code. When no source is
    // needed the source arguments are not checked, which lets PatBlt pass nulls and zeros.
    bool useSrc = transparent || RopUsesSource(rop);
    if (useSrc && (!srcDc || !srcDc->GetSafeHdc() || !sp || !sp->Target() || ws == 0 || hs == 0))
        return FALSE;
    QImage* dimg = d.Target();
    if (!dimg)
        return FALSE;
    // Scrolling within one image reads from a snapshot.
    QImage snapshot;
    const QImage* simg = nullptr;
    if (useSrc) {
        simg = sp->Target();
        // Without the copy, a shift to the right or down would read pixels that the same call had
        // already overwritten.
        if (simg == dimg) {
            snapshot = simg->copy();
            simg = &snapshot;
        }
    }
    // A negative extent runs back from x (or y) inclusive, which makes the mirrored copy land
    // on the same pixels as the plain one.
    auto first = [](int v, int ext) { return ext < 0 ? (int)std::max<long long>((long long)v + ext + 1, INT32_MIN) : v; };
    QPoint dp = d.Dev(first(x, w), first(y, h));
    long long aw = std::llabs((long long)w), ah = std::llabs((long long)h);
    bool mirrorX = false, mirrorY = false;
    long long sx0 = 0, sy0 = 0, aws = 1, ahs = 1;
    if (useSrc) {
        QPoint sp0 = sp->Dev(first(xs, ws), first(ys, hs));
        sx0 = sp0.x();
        sy0 = sp0.y();
        aws = std::llabs((long long)ws);
        ahs = std::llabs((long long)hs);
        // Mirrored only when the two extents have opposite signs; two negative extents cancel out.
        mirrorX = (w < 0) != (ws < 0);
        mirrorY = (h < 0) != (hs < 0);
    }
    unsigned code = (rop >> 16) & 0xFF;
    bool usePat = RopUsesPattern(rop);
    QRgb trans = ColorToRgb(transparentColor) & 0xFFFFFF;
    QRect dstRect(QPoint(dp.x(), dp.y()), QSize((int)std::min<long long>(aw, INT32_MAX / 2), (int)std::min<long long>(ah, INT32_MAX / 2)));
    QRegion drawable = d.Drawable() & dstRect;
    for (const QRect& r : drawable) {
        for (int py = r.top(); py <= r.bottom(); ++py) {
            long long j = py - (long long)dp.y();
            long long syi = 0;
            if (useSrc) {
                // Integer form of "the source pixel under the destination pixel's centre".
                // Shrinking 4 rows to 2 picks rows 1 and 3; stretching 2 rows to 4 picks 0, 0, 1,
                // 1. At equal sizes k equals j.
                long long k = (2 * j + 1) * ahs / (2 * ah);
                syi = sy0 + (mirrorY ? ahs - 1 - k : k);
                if (syi < 0 || syi >= simg->height())
                    continue;
            }
            QRgb* line = reinterpret_cast<QRgb*>(dimg->scanLine(py));
            const QRgb* sline = useSrc ? reinterpret_cast<const QRgb*>(simg->constScanLine((int)syi)) : nullptr;
            for (int px = r.left(); px <= r.right(); ++px) {
                QRgb s = 0;
                if (useSrc) {
                    long long i = px - (long long)dp.x();
                    long long k = (2 * i + 1) * aws / (2 * aw);
                    long long sxi = sx0 + (mirrorX ? aws - 1 - k : k);
                    if (sxi < 0 || sxi >= simg->width())
                        continue;
                    s = sline[sxi];
                    if (transparent) {
                        // Compared before the colour conversion, so the transparent colour refers
                        // to the source's own pixels. Alpha is masked off on both sides.
                        if ((s & 0xFFFFFF) == trans)
                            continue;
                        line[px] = Quantize(SourcePixel(s, *sp, d) | 0xFF000000u, d.a.mono);
                        continue;
                    }
                    s = SourcePixel(s, *sp, d);
                    if (code == 0xCC) { // plain copy, the common case
                        line[px] = Quantize(s | 0xFF000000u, d.a.mono);
                        continue;
                    }
                }
                QRgb p = 0;
                // Where the brush would leave a pixel alone, such as a hatch gap in TRANSPARENT
                // mode or a null brush, the operation still needs a pattern value and takes the
                // background colour.
                if (usePat && !d.BrushAt(px, py, &p))
                    p = ColorToRgb(d.a.bkColor);
                line[px] = Quantize(Rop3(code, p, s, line[px]), d.a.mono);
            }
        }
    }
    return TRUE;
}

// Source and destination share the same extents, so this neither scales nor mirrors, even with
// negative sizes.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
    return Transfer(this, *m_state, x, y, width, height, src, src ? src->m_state.get() : nullptr, xSrc, ySrc,
                    width, height, rop, false, 0);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
    return Transfer(this, *m_state, x, y, width, height, src, src ? src->m_state.get() : nullptr, xSrc, ySrc,
                    srcWidth, srcHeight, rop, false, 0);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    // An operation that needs a source is refused, as there is none to read.
    if (RopUsesSource(rop))
        return FALSE;
    return Transfer(this, *m_state, x, y, width, height, nullptr, nullptr, 0, 0, 0, 0, rop, false, 0);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, UINT transparentColor) {
    // Mirroring is not offered here, so any negative extent fails.
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    return Transfer(this, *m_state, x, y, width, height, src, src ? src->m_state.get() : nullptr, xSrc, ySrc,
                    srcWidth, srcHeight, SRCCOPY, true, transparentColor);
}

// ---- text

static QString ToQString(LPCTSTR text, int count) {
    if (!text || count <= 0)
        return QString();
    return QString::fromWCharArray(text, count);
}

static QString ToQString(const CString& text) {
    return QString::fromUtf16(text.Utf16().data(), (qsizetype)text.Utf16().size());
}

// Text is drawn by QPainter: the raster operation does not apply to it, as in GDI.
static void PreparePainter(QPainter& p, const CDCState& s, QFont& font) {
    p.setClipRegion(s.Drawable());
    CFont tmp;
    tmp.m_logFont = s.a.logFont;
    // Font heights are logical units too.
    if (s.a.mapMode == MM_LOMETRIC)
        tmp.m_logFont.lfHeight = (LONG)std::lround(tmp.m_logFont.lfHeight * s.a.mapScale);
    font = tmp.ToQFont();
    p.setFont(font);
    p.setPen(QColor::fromRgb(ColorToRgb(s.a.textColor)));
}

static BOOL DrawTextLine(CDCState& s, int x, int y, const QString& text) {
    QImage* img = s.Target();
    if (!img || !HaveGuiApp())
        return FALSE;
    if (text.isEmpty())
        return TRUE;
    QPainter p(img);
    QFont font;
    PreparePainter(p, s, font);
    QFontMetrics fm(font);
    QPoint d = s.Dev(x, y);
    int width = fm.horizontalAdvance(text);
    UINT align = s.a.textAlign;
    // Escapement is in tenths of a degree counter-clockwise while QPainter turns clockwise, hence
    // the division and the minus sign below. 900 becomes a rotation of -90 degrees.
    double esc = s.a.logFont.lfEscapement / 10.0;
    // The reference point becomes the origin before the rotation, so the text turns about it and
    // the alignment offsets follow the text's own direction.
    p.translate(d);
    if (esc != 0)
        p.rotate(-esc);
    int left = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so it has to be tested first and by comparing all
    // its bits. TA_BASELINE and TA_BOTTOM are related in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (align & TA_RIGHT)
        left = -width;
    int top = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = -fm.ascent();
    else if (align & TA_BOTTOM)
        top = -fm.height();
    if (s.a.bkMode == OPAQUE)
        p.fillRect(QRect(left, top, width, fm.height()), QColor::fromRgb(ColorToRgb(s.a.bkColor)));
    // drawText takes the baseline, so the ascent is added to the top edge.
    p.drawText(QPoint(left, top + fm.ascent()), text);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
    if (!m_hDC || (!text && count > 0) || count < 0)
        return FALSE;
    return DrawTextLine(*m_state, x, y, ToQString(text, count));
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    if (!m_hDC)
        return FALSE;
    return DrawTextLine(*m_state, x, y, ToQString(text));
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    if (!text || !rect)
        return 0;
    // A negative count means the text ends at its terminating null character.
    if (count < 0)
        count = (int)std::wcslen(text);
    return DrawText(CString(text, count), rect, format);
}

int CDC::DrawText(const CString& str, LPRECT rect, UINT format) {
    if (!m_hDC || !rect || !HaveGuiApp())
        return 0;
    CDCState& s = *m_state;
    QString text = ToQString(str);
    CFont tmp;
    tmp.m_logFont = s.a.logFont;
    QFont font = tmp.ToQFont();
    QFontMetrics fm(font);
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    // Unless DT_NOPREFIX is given, an ampersand marks the next character as a mnemonic and is not
    // itself shown.
    flags |= (format & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
    QPoint tl = s.Dev(rect->left, rect->top);
    QRect box(tl, QSize(std::max(0, rect->right - rect->left), std::max(0, rect->bottom - rect->top)));
    // Shortened before measuring and drawing, so both work with the visible text. DT_END_ELLIPSIS
    // has no effect without DT_SINGLELINE.
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
        text = fm.elidedText(text, Qt::ElideRight, box.width());
    // Measures without drawing and therefore works without a target image. Alignment is removed so
    // that it cannot move the result, and the width is practically unlimited unless words are to
    // be wrapped.
    if (format & DT_CALCRECT) {
        QRect bound = fm.boundingRect(QRect(box.left(), box.top(), (format & DT_WORDBREAK) ? box.width() : 1 << 20, 1 << 20),
                                      flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), text);
        int width = bound.width();
        if (format & DT_SINGLELINE) {
            // One line measures by its advance, as GetTextExtent does, whatever the face's
            // rounding of its ink box.
            QString shown = text;
            if (!(format & DT_NOPREFIX)) {
                // After a removal the following character moves into position i and the loop steps
                // past it. So "A&&B" becomes "A&B", keeping the one ampersand that is shown.
                for (qsizetype i = 0; i < shown.size(); ++i)
                    if (shown[i] == QLatin1Char('&')) shown.remove(i, 1);
            }
            width = fm.horizontalAdvance(shown);
        }
        // Left and top stay where they are; the measured size sets the other two edges.
        rect->right = rect->left + width;
        rect->bottom = rect->top + bound.height();
        return bound.height();
    }
    QImage* img = s.Target();
    if (!img)
        return 0;
    QPainter p(img);
    QFont f;
    PreparePainter(p, s, f);
    // Narrows the clip already set by PreparePainter instead of replacing it. With DT_NOCLIP text
    // may run beyond the rectangle but still not beyond the DC's clip.
    if (!(format & DT_NOCLIP))
        p.setClipRect(box, Qt::IntersectClip);
    QRect bound = fm.boundingRect(box, flags, text);
    // The background is filled behind the text's own bounds, not the whole rectangle.
    if (s.a.bkMode == OPAQUE)
        p.fillRect(bound, QColor::fromRgb(ColorToRgb(s.a.bkColor)));
    p.drawText(box, flags, text);
    return bound.height();
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    // An empty text still gives a useful result: a width of 0 with the font's line height.
    if (!text || count <= 0)
        return GetTextExtent(CString());
    return GetTextExtent(CString(text, count));
}

CSize CDC::GetTextExtent(const CString& text) const {
    // Font metrics need the GUI application, so without one the size is returned empty.
    if (!HaveGuiApp())
        return CSize();
    CFont tmp;
    tmp.m_logFont = m_state->a.logFont;
    QFontMetrics fm(tmp.ToQFont());
    return CSize(fm.horizontalAdvance(ToQString(text)), fm.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm || !HaveGuiApp())
        return FALSE;
    CFont tmp;
    tmp.m_logFont = m_state->a.logFont;
    QFontMetrics fm(tmp.ToQFont());
    tm->tmHeight = fm.height();
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmInternalLeading = std::max(0, fm.height() - tm->tmAscent - tm->tmDescent);
    tm->tmExternalLeading = fm.leading();
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    // A weight of 0 in the font description means "don't care" and is reported as normal.
    tm->tmWeight = m_state->a.logFont.lfWeight ? m_state->a.logFont.lfWeight : FW_NORMAL;
    return TRUE;
}

// ---- client DC

CClientDC::CClientDC(CDrawSurface* surface) : m_pSurface(surface) {
    // With a null surface, or one without a usable image, the DC gets no handle and its drawing
    // calls fail without effect. The surface has to outlive this object, since the destructor
    // calls it.
    if (surface)
        AttachImage(surface->GetSurfaceImage());
}

CClientDC::~CClientDC() {
    // The surface is told once, when the DC goes, not after each drawing call. If the DC never got
    // an image or was deleted earlier, there is no notice.
    if (m_pSurface && m_hDC)
        m_pSurface->SurfaceChanged();
}

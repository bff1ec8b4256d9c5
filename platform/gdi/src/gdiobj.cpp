// Pens, brushes, fonts, bitmaps and regions.
#include "afxgdi.h"
#include "gdistate.h"

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRegion>

#include <cstring>

// Implements pens, brushes, fonts, bitmaps and regions over Qt types: the first three hold plain
// attributes, a bitmap holds a 32-bit QImage and a region a QRegion. The Create methods refuse to
// run while m_hObject is set and call SetCreated on success; DeleteObject clears the handle so the
// same object can be created again. Indirect and convenience variants funnel into one basic
// creator per kind, which does the checking. Shared stock objects are built on the first lookup
// and keep their contents when deleted. SetRectRgn and CombineRgn differ from the creators in that
// they overwrite an existing region.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() = default;

// Returns FALSE when there is nothing to delete, so a second call on an ordinary object fails
// while the first succeeds. Only the handle is dropped here; CBitmap and CRgn extend this to
// release their contents.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Stock objects stay valid for everyone.
    if (m_bStock)
        return TRUE;
    m_hObject = nullptr;
    return TRUE;
}

// Copies the attributes of a shared stock object into this one instead of aliasing it. The kinds
// must match: a CPen asked for WHITE_BRUSH finds a CBrush, the inner cast gives null and the call
// returns FALSE. Bitmaps and regions have no stock form and fall through to the final FALSE.
BOOL CGdiObject::CreateStockObject(int index) {
    CGdiObject* stock = AfxGetStockObject(index);
    if (!stock || m_hObject)
        return FALSE;
    if (auto* pen = dynamic_cast<CPen*>(this)) {
        auto* s = dynamic_cast<CPen*>(stock);
        if (!s)
            return FALSE;
        return pen->CreatePen(s->m_nStyle, s->m_nWidth, s->m_color);
    }
    if (auto* brush = dynamic_cast<CBrush*>(this)) {
        auto* s = dynamic_cast<CBrush*>(stock);
        if (!s)
            return FALSE;
        // The stock brushes are only solid or hollow, and CreateBrushIndirect accepts both styles.
        LOGBRUSH lb{s->m_nStyle, s->m_color, (UINT_PTR)s->m_nHatch};
        return brush->CreateBrushIndirect(&lb);
    }
    if (auto* font = dynamic_cast<CFont*>(this)) {
        auto* s = dynamic_cast<CFont*>(stock);
        if (!s)
            return FALSE;
        return font->CreateFontIndirect(&s->m_logFont);
    }
    return FALSE;
}

// ---- stock objects

namespace {
struct StockObjects {
    // Array positions matter: AfxGetStockObject indexes brushes directly by the stock constant and
    // pens by the offset from WHITE_PEN. Reordering the entries would hand out the wrong object.
    CBrush brushes[6];
    CPen pens[3];
    CFont systemFont, guiFont, ansiFont;

    StockObjects() {
        const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                   RGB(64, 64, 64), RGB(0, 0, 0)};
        for (int i = 0; i < 5; ++i)
            brushes[i].CreateSolidBrush(greys[i]);
        LOGBRUSH hollow{BS_NULL, 0, 0};
        brushes[5].CreateBrushIndirect(&hollow);
        pens[0].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        pens[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        pens[2].CreatePen(PS_NULL, 1, RGB(0, 0, 0));
        LOGFONT lf{};
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        // Copying at most LF_FACESIZE - 1 characters into the zeroed structure leaves the last
        // element as the terminator.
        std::wcsncpy(lf.lfFaceName, L"Sans Serif", LF_FACESIZE - 1);
        systemFont.CreateFontIndirect(&lf);
        // The same structure is reused, so the two remaining fonts differ from systemFont only in
        // weight and height.
        lf.lfWeight = FW_NORMAL;
        lf.lfHeight = -12;
        guiFont.CreateFontIndirect(&lf);
        ansiFont.CreateFontIndirect(&lf);
        for (CGdiObject* o : all())
            GdiMarkStock(o);
    }
    // The returned pointers are not owned by the caller; they point into this structure. A member
    // added above must be listed here too, or the constructor will not mark it as stock.
    std::vector<CGdiObject*> all() {
        std::vector<CGdiObject*> v;
        for (auto& b : brushes)
            v.push_back(&b);
        for (auto& p : pens)
            v.push_back(&p);
        v.push_back(&systemFont);
        v.push_back(&guiFont);
        v.push_back(&ansiFont);
        return v;
    }
};

StockObjects& Stock() {
    // Built on the first call and kept until program exit, so the addresses given out by
    // AfxGetStockObject stay the same between calls.
    static StockObjects stock;
    return stock;
}
} // namespace

void GdiMarkStock(CGdiObject* object) { GdiObjectAccess::MarkStock(object); }

CGdiObject* AfxGetStockObject(int index) {
    StockObjects& s = Stock();
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        return &s.brushes[index];
    if (index >= WHITE_PEN && index <= NULL_PEN)
        return &s.pens[index - WHITE_PEN];
    if (index == SYSTEM_FONT)
        return &s.systemFont;
    if (index == DEFAULT_GUI_FONT)
        return &s.guiFont;
    if (index == ANSI_VAR_FONT)
        return &s.ansiFont;
    // An index outside the handled ranges gives null, which CreateStockObject turns into FALSE.
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object)
        return FALSE;
    // The handle is taken to be the address of a CGdiObject, so a handle of any other origin must
    // not be passed in.
    return reinterpret_cast<CGdiObject*>(object)->DeleteObject();
}

// ---- pens

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
// A constructor cannot return the result of the create call. With a null brush, for instance,
// creation stops early and the pen is left without a handle.
CPen::CPen(int style, int width, const LOGBRUSH* brush) { CreatePen(style, width, brush); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    if (m_hObject)
        return FALSE;
    int kind = style & PS_STYLE_MASK;
    // Styles numbered above PS_INSIDEFRAME, such as PS_USERSTYLE, are refused. Only the masked
    // kind is tested, while the full style with its cap, join and type bits is what gets stored.
    if (kind > PS_INSIDEFRAME)
        return FALSE;
    m_nStyle = style;
    // A negative width becomes 0 instead of failing the call.
    m_nWidth = width < 0 ? 0 : width;
    // Keeps the three colour bytes and drops the top one: 0x020000FF is stored as 0x000000FF.
    m_color = color & 0xFFFFFF;
    SetCreated();
    return TRUE;
}

// The unnamed parameters, a dash count and dash array, are ignored. Of the brush only the style
// and colour are used, so a hatched brush gives a pen in its plain colour.
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int, const DWORD*) {
    if (!brush)
        return FALSE;
    int s = style;
    // A hollow brush makes an invisible pen. Only the kind bits are replaced: PS_GEOMETRIC |
    // PS_DASH becomes PS_GEOMETRIC | PS_NULL.
    if (brush->lbStyle == BS_NULL)
        s = (s & ~PS_STYLE_MASK) | PS_NULL;
    return CreatePen(s, width, brush->lbColor);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) {
    if (!logPen)
        return FALSE;
    // Pen width is a single number, so lopnWidth.y is not read; GetLogPen writes it back as 0.
    return CreatePen((int)logPen->lopnStyle, logPen->lopnWidth.x, logPen->lopnColor);
}

int CPen::GetLogPen(LOGPEN* logPen) const {
    if (!m_hObject || !logPen)
        return 0;
    logPen->lopnStyle = (UINT)m_nStyle;
    logPen->lopnWidth.x = m_nWidth;
    logPen->lopnWidth.y = 0;
    logPen->lopnColor = m_color;
    return (int)sizeof(LOGPEN);
}

// ---- brushes

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
CBrush::CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
CBrush::CBrush(CBitmap* pattern) { CreatePatternBrush(pattern); }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    if (m_hObject)
        return FALSE;
    m_nStyle = BS_SOLID;
    m_color = color & 0xFFFFFF;
    m_nHatch = 0;
    m_pattern.reset();
    SetCreated();
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    // Hatch values outside HS_HORIZONTAL to HS_DIAGCROSS are refused before any field changes.
    if (m_hObject || hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return FALSE;
    m_nStyle = BS_HATCHED;
    m_color = color & 0xFFFFFF;
    m_nHatch = hatch;
    m_pattern.reset();
    SetCreated();
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pattern) {
    // The source must be a created bitmap that still has its image; a deleted one has lost both.
    if (m_hObject || !pattern || !pattern->m_hObject || !pattern->m_image)
        return FALSE;
    m_nStyle = BS_PATTERN;
    m_color = 0;
    m_nHatch = 0;
    // The brush keeps its own copy: the bitmap may be deleted afterwards.
    m_pattern = std::make_shared<QImage>(pattern->m_image->copy());
    SetCreated();
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (!logBrush || m_hObject)
        return FALSE;
    switch (logBrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(logBrush->lbColor);
    // There is no separate creator for hollow brushes, so the fields are set here directly.
    case BS_NULL:
        m_nStyle = BS_NULL;
        m_color = logBrush->lbColor & 0xFFFFFF;
        m_nHatch = 0;
        SetCreated();
        return TRUE;
    case BS_HATCHED:
        return CreateHatchBrush((int)logBrush->lbHatch, logBrush->lbColor);
    // Pattern brushes cannot be made this way and need CreatePatternBrush. The LOGBRUSH that
    // GetLogBrush fills for one therefore cannot be used to recreate it.
    default:
        return FALSE;
    }
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    if (!m_hObject || !logBrush)
        return 0;
    logBrush->lbStyle = m_nStyle;
    logBrush->lbColor = m_color;
    logBrush->lbHatch = (UINT_PTR)m_nHatch;
    return (int)sizeof(LOGBRUSH);
}

// ---- fonts

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont || m_hObject)
        return FALSE;
    m_logFont = *logFont;
    // Forces a terminator, because ToQFont reads the face name up to the first null character and
    // would run past an array that is completely full.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    SetCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName)
        std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// The size is in tenths of a point, and without a device context 96 dots per inch are assumed.
BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc) {
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    LOGFONT lf{};
    // A point is 1/72 inch, so tenths divide by 720, and adding 360 first rounds to the nearest
    // pixel. At 96 dpi a size of 80 gives (7680 + 360) / 720 = 11, stored as -11. The 64-bit
    // product avoids overflow, and the minus sign marks a character height.
    lf.lfHeight = -(int)((pointSize * (LONGLONG)dpi + 360) / 720);
    lf.lfWeight = FW_NORMAL;
    if (faceName)
        std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    if (!m_hObject || !logFont)
        return 0;
    *logFont = m_logFont;
    return (int)sizeof(LOGFONT);
}

// Builds a fresh QFont from the stored LOGFONT on each call. Width, escapement, orientation,
// character set and pitch are kept for GetLogFont but have no effect here.
QFont CFont::ToQFont() const {
    QFont f;
    QString face = QString::fromWCharArray(m_logFont.lfFaceName);
    if (!face.isEmpty())
        f.setFamily(face);
    // Negative heights are character heights, positive ones cell heights; both become pixels.
    int h = m_logFont.lfHeight;
    if (h < 0)
        h = -h;
    // Height 0 means a default height, and Qt requires a pixel size above 0.
    if (h == 0)
        h = 12;
    f.setPixelSize(std::min(h, 4096));
    int w = m_logFont.lfWeight;
    if (w <= 0)
        w = FW_NORMAL;
    // Weights are clamped to Qt's range for this use: 0 has already become FW_NORMAL, 50 becomes
    // 100 and 950 becomes 900.
    f.setWeight(QFont::Weight(std::clamp(w, 100, 900)));
    f.setItalic(m_logFont.lfItalic != 0);
    f.setUnderline(m_logFont.lfUnderline != 0);
    f.setStrikeOut(m_logFont.lfStrikeOut != 0);
    if (m_logFont.lfQuality == 3) // non-antialiased quality
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// ---- bitmaps

namespace {
// Rows of device bitmap bits are padded to 16 bits.
int RowBytes(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

// Device bitmaps larger than this are refused rather than allocated.
constexpr LONGLONG kMaxBitmapPixels = 1LL << 28;
} // namespace

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // The product is taken in 64 bits, since two large int dimensions could overflow before the
    // limit is compared.
    if (m_hObject || width <= 0 || height <= 0 || (LONGLONG)width * height > kMaxBitmapPixels)
        return FALSE;
    UINT bpp = planes * bitsPerPixel;
    // Initial bits can be decoded only at these three depths. Without bits another nonzero depth
    // is accepted, so 4 planes of 1 bit gives a bitmap that reports 32.
    if (bits && bpp != 1 && bpp != 24 && bpp != 32)
        return FALSE;
    if (bpp == 0)
        return FALSE;
    auto img = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    if (img->isNull())
        return FALSE;
    // Starts as opaque black, which is what a bitmap created without bits contains.
    img->fill(0xFF000000u);
    m_image = img;
    // Depths other than these are kept, and handed out, as 32 bits per pixel.
    m_nBitsPixel = bpp == 1 ? 1 : (bpp == 24 ? 24 : 32);
    // Must come before SetBitmapBits, which returns 0 without copying while the object has no
    // handle. The image and depth have to be in place by then as well.
    SetCreated();
    if (bits)
        SetBitmapBits((DWORD)RowBytes(width, m_nBitsPixel) * (DWORD)height, bits);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    // If either dimension is zero or negative, both become 1, so the result is a 1 by 1 bitmap and
    // not a failure. The device context is ignored and the depth is fixed at 32.
    if (width <= 0 || height <= 0) {
        width = 1;
        height = 1;
    }
    return CreateBitmap(width, height, 1, 32, nullptr);
}

BOOL CBitmap::CreateFromImage(const QImage& image) {
    if (m_hObject || image.isNull())
        return FALSE;
    // Converting to RGB32 gives the pixel layout that SetBitmapBits and GetBitmapBits assume when
    // they treat scan lines as QRgb.
    m_image = std::make_shared<QImage>(image.convertToFormat(QImage::Format_RGB32));
    m_nBitsPixel = 32;
    SetCreated();
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bm) const {
    if (!m_hObject || !m_image || !bm)
        return 0;
    bm->bmType = 0;
    bm->bmWidth = m_image->width();
    bm->bmHeight = m_image->height();
    // Describes the packed rows used by the bit transfer methods, not the QImage's own stride. A
    // 24-bit row of 3 pixels needs 9 bytes and is padded to 10.
    bm->bmWidthBytes = RowBytes(m_image->width(), m_nBitsPixel);
    bm->bmPlanes = 1;
    bm->bmBitsPixel = (WORD)m_nBitsPixel;
    // No direct pointer to the pixels is exposed; callers read them through GetBitmapBits.
    bm->bmBits = nullptr;
    return (int)sizeof(BITMAP);
}

// Unpacks rows, top row first, into the 32-bit image and returns the number of bytes consumed.
DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
    if (!m_hObject || !m_image || !bits)
        return 0;
    const int w = m_image->width(), h = m_image->height();
    const int rowBytes = RowBytes(w, m_nBitsPixel);
    const BYTE* src = static_cast<const BYTE*>(bits);
    // Only whole rows are transferred. At 1 bit and width 10 a row takes 2 bytes, so a count of 5
    // covers 2 rows and returns 4. Rows beyond the count keep their old pixels.
    int rows = (int)std::min<LONGLONG>(h, count / (DWORD)rowBytes);
    for (int y = 0; y < rows; ++y) {
        const BYTE* row = src + (size_t)y * rowBytes;
        QRgb* out = reinterpret_cast<QRgb*>(m_image->scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (m_nBitsPixel == 1) {
                // The leftmost pixel is the highest bit of each byte: x = 9 reads bit 6 of byte 1.
                bool white = (row[x >> 3] >> (7 - (x & 7))) & 1;
                out[x] = white ? 0xFFFFFFFFu : 0xFF000000u;
            } else if (m_nBitsPixel == 24) {
                const BYTE* p = row + x * 3;
                // Source bytes run blue, green, red, and alpha is forced to opaque. The 32-bit
                // branch does the same and ignores the fourth byte.
                out[x] = 0xFF000000u | ((QRgb)p[2] << 16) | ((QRgb)p[1] << 8) | p[0];
            } else {
                const BYTE* p = row + x * 4;
                out[x] = 0xFF000000u | ((QRgb)p[2] << 16) | ((QRgb)p[1] << 8) | p[0];
            }
        }
    }
    return (DWORD)rows * rowBytes;
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
    if (!m_hObject || !m_image || !bits)
        return 0;
    const int w = m_image->width(), h = m_image->height();
    const int rowBytes = RowBytes(w, m_nBitsPixel);
    BYTE* dst = static_cast<BYTE*>(bits);
    int rows = (int)std::min<LONGLONG>(h, count / (DWORD)rowBytes);
    for (int y = 0; y < rows; ++y) {
        BYTE* row = dst + (size_t)y * rowBytes;
        // Clears the row first because the 1-bit branch only ever sets bits, and so that padding
        // bytes come out as 0.
        std::memset(row, 0, rowBytes);
        const QRgb* in = reinterpret_cast<const QRgb*>(m_image->constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = in[x];
            if (m_nBitsPixel == 1) {
                // Colours drawn into a 1-bit bitmap are reduced by brightness: a grey value of 128
                // or more reads back as white, anything darker as black.
                if (qGray(c) >= 128)
                    row[x >> 3] |= (BYTE)(0x80 >> (x & 7));
            } else if (m_nBitsPixel == 24) {
                BYTE* p = row + x * 3;
                p[0] = (BYTE)qBlue(c);
                p[1] = (BYTE)qGreen(c);
                p[2] = (BYTE)qRed(c);
            } else {
                BYTE* p = row + x * 4;
                p[0] = (BYTE)qBlue(c);
                p[1] = (BYTE)qGreen(c);
                p[2] = (BYTE)qRed(c);
                p[3] = 0;
            }
        }
    }
    return (DWORD)rows * rowBytes;
}

// Gives the size in pixels, or a default CSize when the image has been released.
CSize CBitmap::GetBitmapDimension() const {
    if (!m_image)
        return CSize();
    return CSize(m_image->width(), m_image->height());
}

BOOL CBitmap::DeleteObject() {
    if (!CGdiObject::DeleteObject())
        return FALSE;
    // The base method also returns TRUE for stock objects, so the flag is tested again to keep
    // their image.
    if (!m_bStock)
        m_image.reset();
    return TRUE;
}

// ---- regions

CRgn::CRgn() : m_region(std::make_unique<QRegion>()) {}
CRgn::~CRgn() = default;

// Relies on m_region being non-null, which the constructor ensures. Classifies by rectangle count,
// so an L shape made of two rectangles is COMPLEXREGION.
int CRgn::RegionKind() const {
    if (m_region->isEmpty())
        return NULLREGION;
    return m_region->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts corners in any order and leaves out the right and bottom edges. QRect built from two
// points includes both, hence the - 1: (10, 20, 5, 25) covers x 5 to 9 and y 20 to 24. Equal x or
// y values give an empty rectangle.
static QRect NormalRect(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    if (m_hObject)
        return FALSE;
    *m_region = QRegion(NormalRect(x1, y1, x2, y2));
    SetCreated();
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    if (!rect)
        return FALSE;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    if (m_hObject)
        return FALSE;
    *m_region = QRegion(NormalRect(x1, y1, x2, y2), QRegion::Ellipse);
    SetCreated();
    return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect) {
    if (!rect)
        return FALSE;
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int polyFillMode) {
    // A single polygon is passed as a list of one, with the address of the local count serving as
    // the array.
    return CreatePolyPolygonRgn(points, &count, 1, polyFillMode);
}

// The points of all polygons lie one after another in a single array, and counts tells how many
// belong to each. Everything is checked before the region is touched, so a failed call leaves it
// unchanged.
BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polyCount, int polyFillMode) {
    if (m_hObject || !counts || polyCount < 0 || (polyFillMode != ALTERNATE && polyFillMode != WINDING))
        return FALSE;
    LONGLONG total = 0;
    for (int i = 0; i < polyCount; ++i) {
        if (counts[i] < 0)
            return FALSE;
        total += counts[i];
    }
    // Null points are allowed when no polygon has any vertices.
    if (total > 0 && !points)
        return FALSE;
    std::vector<std::vector<QPointF>> polys;
    const POINT* p = points;
    for (int i = 0; i < polyCount; ++i) {
        std::vector<QPointF> poly;
        poly.reserve(counts[i]);
        for (int k = 0; k < counts[i]; ++k)
            poly.emplace_back(p[k].x, p[k].y);
        polys.push_back(std::move(poly));
        // Moves to the first vertex of the next polygon: with counts 3 and 4, the second one
        // starts at index 3.
        p += counts[i];
    }
    QRegion result = RegionFromPolygons(polys, polyFillMode == WINDING);
    *m_region = result;
    SetCreated();
    return TRUE;
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
    *m_region = QRegion(NormalRect(x1, y1, x2, y2));
    // Works on a region with or without a handle, unlike CreateRectRgn, which refuses an existing
    // one.
    if (!m_hObject)
        SetCreated();
}

void CRgn::SetRectRgn(LPCRECT rect) {
    if (rect)
        SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::CombineRgn(const CRgn* src1, const CRgn* src2, int mode) {
    if (!src1 || !src1->m_hObject)
        return RGN_ERROR;
    // RGN_COPY does not look at src2, which is why CopyRgn can pass null for it.
    if (mode != RGN_COPY && (!src2 || !src2->m_hObject))
        return RGN_ERROR;
    // The result is built in a local, so this region may also be one of the sources, and an
    // unknown mode returns without altering it.
    QRegion r;
    switch (mode) {
    case RGN_AND: r = *src1->m_region & *src2->m_region; break;
    case RGN_OR: r = *src1->m_region | *src2->m_region; break;
    case RGN_XOR: r = *src1->m_region ^ *src2->m_region; break;
    // The order of operands matters here: this keeps the part of src1 that lies outside src2.
    case RGN_DIFF: r = *src1->m_region - *src2->m_region; break;
    case RGN_COPY: r = *src1->m_region; break;
    default: return RGN_ERROR;
    }
    // The destination is made on demand, so it need not be created beforehand.
    *m_region = r;
    if (!m_hObject)
        SetCreated();
    return RegionKind();
}

int CRgn::CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }

BOOL CRgn::EqualRgn(const CRgn* other) const {
    if (!m_hObject || !other || !other->m_hObject)
        return FALSE;
    return *m_region == *other->m_region;
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!m_hObject)
        return RGN_ERROR;
    m_region->translate(dx, dy);
    return RegionKind();
}

int CRgn::OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }

int CRgn::GetRgnBox(LPRECT rect) const {
    if (!m_hObject || !rect)
        return RGN_ERROR;
    QRect b = m_region->boundingRect();
    // An empty region reports an all-zero box together with NULLREGION, which differs from the
    // RGN_ERROR returned for a missing handle or null rect.
    if (b.isEmpty())
        *rect = RECT{0, 0, 0, 0};
    else
        *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionKind();
}

BOOL CRgn::PtInRegion(int x, int y) const {
    return m_hObject && m_region->contains(QPoint(x, y));
}

BOOL CRgn::PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }

BOOL CRgn::RectInRegion(LPCRECT rect) const {
    if (!m_hObject || !rect)
        return FALSE;
    // True as soon as any part of the rectangle overlaps the region; it need not lie wholly
    // inside. Reversed corners are put in order first.
    return m_region->intersects(NormalRect(rect->left, rect->top, rect->right, rect->bottom));
}

// Empties the QRegion but keeps the m_region pointer itself, since the other methods dereference
// it without a null check.
BOOL CRgn::DeleteObject() {
    if (!CGdiObject::DeleteObject())
        return FALSE;
    *m_region = QRegion();
    return TRUE;
}

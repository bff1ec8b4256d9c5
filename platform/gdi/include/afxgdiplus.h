// Anti-aliased drawing with alpha colours and the image encoders, where the system drew with its
// 32-bit ARGB graphics layer. Bitmaps are QImages in Format_ARGB32; encoders are QImageWriter
// formats found by MIME type.
#pragma once

#include "afxgdi.h"

#include <memory>

class QImage;
class QPainterPath;

// Alpha in the high byte, then red, green, blue.
typedef DWORD ARGB;
constexpr ARGB MakeARGB(int a, int r, int g, int b) {
    return ((ARGB)(BYTE)a << 24) | ((ARGB)(BYTE)r << 16) | ((ARGB)(BYTE)g << 8) | (ARGB)(BYTE)b;
}
constexpr ARGB ColorRefToARGB(COLORREF c, int alpha = 255) {
    return MakeARGB(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

// A path of figures: lines, polygons, ellipses and cubic pieces, filled by the alternate or the
// winding rule.
class GDI_API CGraphicsPath {
public:
    explicit CGraphicsPath(int fillMode = ALTERNATE);
    ~CGraphicsPath();
    CGraphicsPath(const CGraphicsPath&) = delete;
    CGraphicsPath& operator=(const CGraphicsPath&) = delete;

    void AddLine(double x1, double y1, double x2, double y2);
    void AddLines(const POINT* points, int count);
    void AddPolygon(const POINT* points, int count);
    void AddEllipse(double x, double y, double width, double height);
    void AddBezier(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    // Ends the current figure; with close it joins its last point to its first.
    void CloseFigure();
    void StartFigure();
    void SetFillMode(int fillMode);
    const QPainterPath& Path() const { return *m_path; }

private:
    std::unique_ptr<QPainterPath> m_path;
    bool m_open = false;
};

// Draws on a DC's image (through its origin and clip) or on a bitmap. Coordinates are pixel
// centres, as the system's graphics layer took them: a one-pixel line along y = 3 covers row 3.
// Anti-aliasing is off until SetSmoothing turns it on.
class GDI_API CGraphicsAA {
public:
    explicit CGraphicsAA(CDC* dc);
    explicit CGraphicsAA(QImage* image);
    ~CGraphicsAA();
    CGraphicsAA(const CGraphicsAA&) = delete;
    CGraphicsAA& operator=(const CGraphicsAA&) = delete;

    // False when there is nothing to draw on; every drawing then returns FALSE.
    BOOL IsValid() const;
    void SetSmoothing(BOOL antiAlias);
    // Smooth (bicubic-like) scaling of drawn images, else nearest pixels.
    void SetSmoothImages(BOOL smooth);

    BOOL Clear(ARGB color);
    BOOL DrawLine(ARGB color, double width, double x1, double y1, double x2, double y2);
    BOOL DrawLines(ARGB color, double width, const POINT* points, int count);
    BOOL DrawPolygon(ARGB color, double width, const POINT* points, int count);
    BOOL FillPolygon(ARGB color, const POINT* points, int count, int fillMode = ALTERNATE);
    BOOL DrawEllipse(ARGB color, double width, double x, double y, double w, double h);
    BOOL FillEllipse(ARGB color, double x, double y, double w, double h);
    BOOL FillRectangle(ARGB color, double x, double y, double w, double h);
    BOOL DrawPath(ARGB color, double width, const CGraphicsPath& path);
    BOOL FillPath(ARGB color, const CGraphicsPath& path);
    // Draws the image onto the parallelogram of its upper-left, upper-right and lower-left
    // corners (three points).
    BOOL DrawImage(const QImage& image, const POINT* corners3);
    BOOL DrawImage(const QImage& image, int x, int y);
    BOOL DrawImage(const QImage& image, int x, int y, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A new 32-bit ARGB bitmap, all transparent; a null image when the size is not positive or too
// large.
GDI_API QImage AfxCreateArgbBitmap(int width, int height);
// The writer format of the image encoder whose MIME type equals the text exactly; FALSE when
// none does.
GDI_API BOOL AfxFindImageEncoder(LPCTSTR mimeType, CString* format);
// Saves the image with the encoder of the MIME type (quality -1: the encoder's default).
GDI_API BOOL AfxSaveImage(const QImage& image, const CString& path, LPCTSTR mimeType, int quality = -1);

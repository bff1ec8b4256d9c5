// The shaded thread: a shade table per thread colour and a light point per segment.
#include "loomvue/3dview.h"

#include <cmath>

namespace {
const double kPi = 2.0 * std::asin(1.0);

// Rounds half away from zero, as the widths are rounded. Values beyond the int range are cut
// to it first.
int RoundWidth(double w) {
    // A NaN or an infinity has no int value and converting one is undefined, so it becomes a width
    // of 0.
    if (!std::isfinite(w))
        return 0;
    w = std::clamp(w, -1e9, 1e9);
    int t = (int)w;
    // t is cut toward zero, so the remainder tells whether to step outward. For 2.5, t is 2 and
    // the rest 0.5, which gives 3; for -0.5, t is 0 and the result is -1.
    if (std::fabs(w - t) < 0.5)
        return t;
    return w > 0 ? t + 1 : t - 1;
}

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
} // namespace

// The cosine and the negated sine must match m_nLightAngle, so a new default angle has to be
// changed in all three places. Until SetThreadWidthDC is called, the pixel width of 2 paints
// squares of 4 by 4 pixels.
C3DView::C3DView()
    : m_clrBk(0xFFFFFF), m_ColorList{}, m_nPixelWidth(2), m_nContrast(50), m_nBright(50), m_nLightAngle(45),
      m_ShadeR{}, m_ShadeG{}, m_ShadeB{}, m_dLineA(0), m_dLineB(0), m_dLineC(0), m_dLightToLine(0), m_nMidX(0),
      m_nMidY(0), m_nLength(0), m_nLightToStart(0), m_nLightToEnd(0), m_dLightCos(std::cos(45 * kPi / 180)),
      m_dLightMinusSin(-std::sin(45 * kPi / 180)), m_nLightOffX(0), m_nLightOffY(0), m_nMaxStep(127),
      m_dThreadWidth(2.0 / 3.0), m_nDoubleWidth(1) {}

C3DView::~C3DView() = default;

void C3DView::SetMaxStep(int n) {
    if (n > 0)
        m_nMaxStep = n;
}

void C3DView::SetBright(int b) { m_nBright = b; }
void C3DView::SetContrast(int c) { m_nContrast = c; }

// Both roundings are kept because LineTo needs them to tell thin threads apart: 0.3 gives pixel
// width 0 and double width 1, while 0.2 gives 0 for both.
void C3DView::SetThreadWidthDC(double w) {
    m_dThreadWidth = w;
    m_nPixelWidth = RoundWidth(w);
    m_nDoubleWidth = RoundWidth(2 * w);
}

void C3DView::SetLightAngle(int deg) {
    m_nLightAngle = deg;
    m_dLightCos = std::cos(deg * kPi / 180);
    // Device y grows downward, so the sine is negated to make 90 degrees put the light above the
    // segment.
    m_dLightMinusSin = -std::sin(deg * kPi / 180);
}

void C3DView::SetBkColor(COLORREF c) { m_clrBk = c; }
COLORREF C3DView::GetBkColor() { return m_clrBk; }

void C3DView::SetColorList(COLORREF* colors, int n) {
    if (n < 1 || !colors)
        return;
    for (int i = 0; i < 100; ++i)
        m_ColorList[i] = colors[i % n];
}

// Gives one colour channel between m1 and m2: rising over the first 60 degrees, flat to 180,
// falling to 240, then m1. The hue is wrapped only once, which is enough for the -120 to 480 that
// HLS_TO_RGB passes for hues up to 360.
double C3DView::value(double m1, double m2, double hue) {
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue <= 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

C3DView::HLS C3DView::RGB_TO_HLS(COLORREF c) {
    double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    HLS out{0, (mx + mn) / 2, 0};
    // A grey has no hue, and going on would divide by a d of 0; hue and saturation stay 0.
    if (mx == mn)
        return out;
    double d = mx - mn;
    out.saturation = out.lightness <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h *= 60;
    // With red largest and more blue than green the hue comes out negative: (255, 0, 128) gives
    // about -30, which becomes about 330.
    if (h < 0)
        h += 360;
    out.hue = h;
    return out;
}

C3DView::RGB C3DView::HLS_TO_RGB(HLS c) {
    double l = std::clamp(c.lightness, 0.0, 1.0), s = c.saturation;
    double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    double r, g, b;
    if (s == 0) {
        r = g = b = l;
    } else {
        double m1 = 2 * l - m2;
        r = value(m1, m2, c.hue + 120);
        g = value(m1, m2, c.hue);
        b = value(m1, m2, c.hue - 120);
    }
    return RGB{(BYTE)(int)(r * 255), (BYTE)(int)(g * 255), (BYTE)(int)(b * 255)};
}

// Call this before drawing and again after SetBright or SetContrast: those two only store their
// numbers, and CalColor reads nothing but the finished table.
void C3DView::SetShadeColor(COLORREF c) {
    HLS hls = RGB_TO_HLS(c);
    double l = hls.lightness;
    for (int k = 0; k < 20; ++k) {
        HLS shade = hls;
        // With contrast and bright at 50 the factor on l is 0.5 + k/20: 0.5 at shade 0, the
        // thread's own lightness at shade 10 and 1.45 at shade 19. HLS_TO_RGB clamps what passes
        // 1.
        shade.lightness = l * (100 - m_nContrast) / 100 + k * (l * (m_nContrast + m_nBright) / 100) / 20;
        RGB rgb = HLS_TO_RGB(shade);
        m_ShadeR[k] = rgb.red;
        m_ShadeG[k] = rgb.green;
        m_ShadeB[k] = rgb.blue;
    }
}

void C3DView::SetLightParam(CPoint a, CPoint b) {
    // Equal points have no direction and would make the line distance below divide by zero, so the
    // fields of the previous segment stay.
    if (a == b)
        return;
    m_nMidX = (int)(((long long)a.x + b.x) / 2);
    m_nMidY = (int)(((long long)a.y + b.y) / 2);
    long long dx = (long long)b.x - a.x, dy = (long long)b.y - a.y;
    m_dLineA = (double)dy;
    m_dLineB = (double)-dx;
    m_dLineC = (double)(((long long)a.y - m_nMidY) * dx - ((long long)a.x - m_nMidX) * dy);
    m_nLength = (int)std::sqrt((double)dx * dx + (double)dy * dy);
    // The light stands half a segment length from the midpoint, in the direction of the light
    // angle. For (4,5) to (24,5) at 90 degrees that is 10 pixels above (14,5).
    m_nLightOffX = (int)(m_dLightCos * m_nLength * 0.5);
    m_nLightOffY = (int)(m_dLightMinusSin * m_nLength * 0.5);
    m_dLightToLine = std::fabs(m_nLightOffY * m_dLineB + m_nLightOffX * m_dLineA + m_dLineC) /
                     std::sqrt(m_dLineB * m_dLineB + m_dLineA * m_dLineA);
    double lx = (double)m_nMidX + m_nLightOffX, ly = (double)m_nMidY + m_nLightOffY;
    m_nLightToStart = (int)std::sqrt((ly - a.y) * (ly - a.y) + (lx - a.x) * (lx - a.x));
    m_nLightToEnd = (int)std::sqrt((ly - b.y) * (ly - b.y) + (lx - b.x) * (lx - b.x));
}

COLORREF C3DView::CalColor(int x, int y) {
    int dMax = std::max(m_nLightToStart, m_nLightToEnd);
    // The ratio runs from 0 at the farther end to 1 at the light's distance from the line. With
    // end distances 14 and line distance 10, a pixel at distance 11 gives 3/4, and 14.25 is cut to
    // shade 14.
    double den = dMax - m_dLightToLine;
    double e;
    if (std::fabs(den) < 1e-15) {
        e = 1;
    } else {
        double ox = (double)m_nLightOffX + m_nMidX - x, oy = (double)m_nLightOffY + m_nMidY - y;
        int d = (int)std::sqrt(oy * oy + ox * ox);
        e = (dMax - d) / den;
    }
    // Clamped before the conversion, so that no ratio is too large for an int.
    double v = e * 19;
    int k = v >= 19 ? 19 : (v <= 0 || !(v == v) ? 0 : (int)v);
    return ::RGB(m_ShadeR[k], m_ShadeG[k], m_ShadeB[k]);
}

int C3DView::IsLineVisible(CDC* dc, CPoint a, CPoint b) {
    if (!dc)
        return FALSE;
    int w = m_nPixelWidth;
    // With no pixel width each pixel is still one pixel wide: the box covers it, or horizontal
    // and vertical threads would have an empty box and never show.
    int grow = w > 0 ? w : 1;
    // The sums are made in 64 bits and cut to the int range, so that points near its ends cannot
    // overflow.
    CRect box((int)std::max<long long>((long long)std::min(a.x, b.x) - w, INT32_MIN),
              (int)std::max<long long>((long long)std::min(a.y, b.y) - w, INT32_MIN),
              (int)std::min<long long>((long long)std::max(a.x, b.x) + grow, INT32_MAX),
              (int)std::min<long long>((long long)std::max(a.y, b.y) + grow, INT32_MAX));
    return dc->RectVisible(&box);
}

void C3DView::LineTo(CDC* dc, CPoint a, CPoint b) {
    if (!dc || a == b)
        return;
    // This and the step test come before SetLightParam, so a skipped segment leaves the prepared
    // fields as they were.
    if (!IsLineVisible(dc, a, b))
        return;
    long long ldx = (long long)b.x - a.x, ldy = (long long)b.y - a.y;
    // The limit holds for x and y separately, not for the length: with a limit of 10, a step of
    // (10, 10) is still drawn.
    if (std::llabs(ldx) > m_nMaxStep || std::llabs(ldy) > m_nMaxStep)
        return;
    int sx = Sign((int)std::clamp<long long>(ldx, -1, 1)), sy = Sign((int)std::clamp<long long>(ldy, -1, 1));
    SetLightParam(a, b);

    const int w = m_nPixelWidth;
    auto paint = [&](int x, int y) {
        COLORREF c = CalColor(x, y);
        if (w != 0) {
            CRect r(x - w, y - w, x + w, y + w);
            dc->FillSolidRect(&r, c);
        } else if (m_nDoubleWidth > 0) {
            CRect r(x, y, x + 1, y + 1);
            dc->FillSolidRect(&r, c);
        } else {
            ::SetPixel(dc->GetSafeHdc(), x, y, c);
        }
    };

    long long adx = std::llabs(ldx), ady = std::llabs(ldy);
    bool xMajor = adx >= ady;
    long long dmax = std::max(adx, ady), dmin = std::min(adx, ady);
    // Integer line stepping: the longer axis moves on each pass, the shorter one when e reaches 0.
    // For (10, 3) e starts at -4, becomes 2 after the first pixel, and y moves before the third is
    // painted.
    long long e = 2 * dmin - dmax;
    int x = a.x, y = a.y;
    // The bound is inclusive so that both end points are painted; a run of 20 pixels gives 21.
    for (long long i = 0; i <= dmax; ++i) {
        paint(x, y);
        while (e >= 0) {
            if (xMajor)
                y += sy;
            else
                x += sx;
            e -= 2 * dmax;
        }
        if (xMajor)
            x += sx;
        else
            y += sy;
        e += 2 * dmin;
    }
}

/*
 * Draws small pictures through the CDC classes and checks them by pixel, by whole image or by
 * return value. A MemDC bundles a device context with a selected bitmap whose image can be read
 * and written directly, so a test can fill it with noise, draw, and compare against a copy. Marked
 * lists the pixels that differ from the background, and some pictures are also written to disk
 * when a directory is named. Tests build on the defaults of a new context, a black pen and a white
 * brush among them. EnsureGuiApp has to come before font work.
 */
#include "afxgdi.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The application is made on the first call and never deleted. argc, name and argv are static
// because QGuiApplication keeps using them for as long as it lives.
QGuiApplication* EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "gdi_tests";
    static char* argv[] = {name, nullptr};
    // This has to precede the constructor, which picks the platform plugin; a value set from
    // outside wins, so the tests can also run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app;
}

// Does nothing unless the directory variable is set and not empty. A 10x10 picture is enlarged 40
// times and a 120x40 one 3 times; above 400 pixels the integer division gives 0 and max lifts it
// to 1.
void SaveForReview(const QImage& img, const std::string& name) {
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    // Small drawings are enlarged, pixel for pixel, so that the edges can be seen.
    int scale = std::max(1, 400 / std::max(img.width(), img.height()));
    if (dir && *dir)
        img.scaled(img.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QString::fromStdString(std::string(dir) + "/gdi_" + name + ".png"));
}

// A 32-bit memory DC of the given size, cleared to a colour.
struct MemDC {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    MemDC(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
        dc.CreateCompatibleDC(nullptr);
        bmp.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // This is the live image, not a snapshot: later drawing shows in it, so a test that compares
    // before and after takes a copy().
    QImage& Image() { return *bmp.GetImage(); }
};

// Pixels differing from the background, as a set of (x, y).
std::vector<std::pair<int, int>> Marked(CDC& dc, int w, int h, COLORREF bg) {
    std::vector<std::pair<int, int>> v;
    // Rows are walked top to bottom and each from left to right, so the first entry is the
    // topmost, then leftmost, marked pixel. ClipRegionLimitsDrawing relies on that.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dc.GetPixel(x, y) != bg)
                v.push_back({x, y});
    return v;
}

// A busy image, so that XOR mistakes cannot hide on a flat colour.
void FillNoise(QImage& img) {
    unsigned s = 12345;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // A linear congruential step, wrapping in unsigned arithmetic. The shift below
            // discards the low eight bits, the least random ones of such a generator.
            s = s * 1103515245u + 12345u;
            img.setPixel(x, y, 0xFF000000u | (s >> 8));
        }
}

} // namespace

TEST(GdiLines, LineToLeavesOutItsEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {{1, 1, 8, 1}, {3, 2, 3, 9}, {0, 0, 6, 6}, {9, 9, 2, 5}, {8, 1, 1, 8}};
    for (const Case& c : cases) {
        MemDC m(12, 12);
        m.dc.MoveTo(c.x0, c.y0);
        m.dc.LineTo(c.x1, c.y1);
        auto px = Marked(m.dc, 12, 12, RGB(255, 255, 255));
        // A line takes one step per pixel along its longer axis: from (9,9) to (2,5) that is
        // max(7, 4) = 7 pixels, the start counted and the end not.
        int n = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_EQ((int)px.size(), n) << c.x0 << "," << c.y0 << "->" << c.x1 << "," << c.y1;
        EXPECT_EQ(m.dc.GetPixel(c.x0, c.y0), RGB(0, 0, 0));
        EXPECT_EQ(m.dc.GetPixel(c.x1, c.y1), RGB(255, 255, 255));
        EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(c.x1, c.y1));
    }
}

TEST(GdiLines, FarOffCoordinatesAreClippedNotWalked) {
    MemDC m(20, 20);
    // The extent of 4000000000 does not fit a 32-bit int, and walking it pixel by pixel would take
    // as many steps. The clipped line must still pass exactly through (i, i).
    m.dc.MoveTo(-2000000000, -2000000000);
    m.dc.LineTo(2000000000, 2000000000);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m.dc.GetPixel(i, i), RGB(0, 0, 0));
    EXPECT_EQ(m.dc.GetPixel(0, 1), RGB(255, 255, 255));
}

TEST(GdiShapes, FarOffShapesFillWhatShows) {
    const int big = 2000000000;
    // The sides of the triangle cross the picture's rows about 1000000000 to the left and right of
    // it, so the picture lies wholly inside.
    POINT tri[] = {{-big, -big}, {big, -big}, {0, big}};
    POINT wide[] = {{-big, 5}, {big, 5}};
    for (int shape = 0; shape < 4; ++shape) {
        MemDC m(20, 20);
        m.dc.SelectStockObject(BLACK_BRUSH);
        CPen thick(PS_SOLID, 9, RGB(0, 0, 0));
        switch (shape) {
        case 0: m.dc.Polygon(tri, 3); break;
        case 1: m.dc.Rectangle(-big, -big, big, big); break;
        case 2: m.dc.Ellipse(-big, -big, big, big); break;
        case 3:
            m.dc.SelectObject(&thick);
            m.dc.Polyline(wide, 2);
            break;
        }
        EXPECT_EQ(m.dc.GetPixel(10, 5), RGB(0, 0, 0)) << shape;
    }
}

TEST(GdiLines, DottedPenRunsThreeOnThreeOff) {
    MemDC m(20, 3);
    CPen pen(PS_DOT, 1, RGB(255, 0, 0));
    m.dc.SelectObject(&pen);
    m.dc.SetBkMode(TRANSPARENT);
    m.dc.MoveTo(0, 1);
    m.dc.LineTo(12, 1);
    std::string got;
    for (int x = 0; x < 13; ++x)
        got += m.dc.GetPixel(x, 1) == RGB(255, 0, 0) ? '#' : '.';
    // Pixels 0 to 2 and 6 to 8 are on; 9 to 11 fall in the second gap, and 12 is the end point
    // LineTo leaves out.
    EXPECT_EQ(got, "###...###....");
    // An opaque background paints the gaps.
    m.dc.SetBkMode(OPAQUE);
    m.dc.SetBkColor(RGB(0, 0, 255));
    m.dc.MoveTo(0, 2);
    m.dc.LineTo(6, 2);
    EXPECT_EQ(m.dc.GetPixel(4, 2), RGB(0, 0, 255));
}

TEST(GdiShapes, RectangleCoversRightMinusOneAndBottomMinusOne) {
    MemDC m(10, 10, RGB(255, 0, 0));
    // The red ground tells the white default brush apart from untouched pixels. Columns 2 to 6 and
    // rows 3 to 7 are covered, the outermost ones by the black default pen.
    m.dc.Rectangle(2, 3, 7, 8);
    SaveForReview(m.Image(), "rectangle");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 7;
            bool border = inside && (x == 2 || x == 6 || y == 3 || y == 7);
            COLORREF want = !inside ? RGB(255, 0, 0) : border ? RGB(0, 0, 0) : RGB(255, 255, 255);
            ASSERT_EQ(m.dc.GetPixel(x, y), want) << x << "," << y;
        }
    // With no pen the fill is one pixel short on the right and bottom.
    MemDC n(10, 10, RGB(255, 0, 0));
    n.dc.SelectStockObject(NULL_PEN);
    n.dc.SelectStockObject(BLACK_BRUSH);
    n.dc.Rectangle(2, 3, 7, 8);
    EXPECT_EQ(Marked(n.dc, 10, 10, RGB(255, 0, 0)).size(), 4u * 4u);
    EXPECT_EQ(n.dc.GetPixel(5, 6), RGB(0, 0, 0));
    EXPECT_EQ(n.dc.GetPixel(6, 6), RGB(255, 0, 0));
}

TEST(GdiShapes, EllipseStaysInsideRightAndBottom) {
    MemDC m(40, 30);
    m.dc.SelectStockObject(GRAY_BRUSH);
    m.dc.Ellipse(5, 4, 35, 24);
    SaveForReview(m.Image(), "ellipse");
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (auto [x, y] : Marked(m.dc, 40, 30, RGB(255, 255, 255))) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxX, 34);
    EXPECT_EQ(minY, 4);
    EXPECT_EQ(maxY, 23);
    EXPECT_EQ(m.dc.GetPixel(20, 14), RGB(128, 128, 128));
    EXPECT_EQ(m.dc.GetPixel(5, 14), RGB(0, 0, 0));
}

TEST(GdiShapes, PolygonFillLeavesOutRightAndBottomEdges) {
    MemDC m(10, 10);
    m.dc.SelectStockObject(NULL_PEN);
    m.dc.SelectStockObject(BLACK_BRUSH);
    POINT sq[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
    // With no pen to cover them, the edges at x = 6 and y = 5 stay white: five columns, 1 to 5, by
    // four rows, 1 to 4.
    m.dc.Polygon(sq, 4);
    EXPECT_EQ(Marked(m.dc, 10, 10, RGB(255, 255, 255)).size(), 5u * 4u);
    EXPECT_EQ(m.dc.GetPixel(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.dc.GetPixel(5, 4), RGB(0, 0, 0));
    EXPECT_EQ(m.dc.GetPixel(6, 4), RGB(255, 255, 255));
    EXPECT_EQ(m.dc.GetPixel(5, 5), RGB(255, 255, 255));
}

TEST(GdiShapes, FillModesOfASelfOverlappingPolygon) {
    // Two laps around the same square: ALTERNATE leaves it empty, WINDING fills it.
    POINT twice[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (int mode : {ALTERNATE, WINDING}) {
        MemDC m(10, 10);
        m.dc.SelectStockObject(NULL_PEN);
        m.dc.SelectStockObject(BLACK_BRUSH);
        m.dc.SetPolyFillMode(mode);
        m.dc.Polygon(twice, 8);
        EXPECT_EQ(m.dc.GetPixel(4, 4), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
}

TEST(GdiRop, DrawingTwiceInXorOrNotXorRestoresTheImage) {
    CPen thin(PS_SOLID, 1, RGB(200, 30, 90));
    CPen dotted(PS_DOT, 1, RGB(10, 220, 40));
    CPen wide(PS_SOLID, 5, RGB(70, 70, 250));
    CBrush solid(RGB(40, 180, 20));
    CBrush hatch(HS_DIAGCROSS, RGB(250, 0, 0));
    struct Case {
        const char* name;
        CPen* pen;
        CBrush* brush;
    } cases[] = {{"thin", &thin, &solid}, {"dotted", &dotted, &hatch}, {"wide", &wide, &solid}};
    // Each of these modes undoes itself on a pixel: d ^ p ^ p = d, and NOT twice gives d. The
    // picture comes back as long as both passes touch the same pixels with the same colours, dots
    // and hatch lines included.
    for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        for (const Case& c : cases) {
            MemDC m(80, 60);
            FillNoise(m.Image());
            QImage before = m.Image().copy();
            m.dc.SetROP2(rop);
            m.dc.SelectObject(c.pen);
            m.dc.SelectObject(c.brush);
            POINT star[] = {{40, 2}, {52, 50}, {5, 20}, {75, 20}, {28, 50}};
            POINT zig[] = {{3, 55}, {20, 40}, {20, 40}, {35, 57}, {60, 41}, {78, 58}};
            for (int pass = 0; pass < 2; ++pass) {
                // Each pass has to start here again: LineTo left the position at (70,40).
                m.dc.MoveTo(1, 1);
                m.dc.LineTo(70, 9);
                m.dc.LineTo(70, 40);
                m.dc.Polyline(zig, 6);
                m.dc.Rectangle(10, 10, 30, 30);
                m.dc.Ellipse(35, 5, 75, 35);
                m.dc.Polygon(star, 5);
                m.dc.Arc(5, 5, 60, 55, 60, 5, 5, 55);
                // Without this check a drawing call that paints nothing would pass the comparison
                // after the second pass.
                if (pass == 0) {
                    EXPECT_NE(m.Image(), before) << c.name;
                }
            }
            EXPECT_EQ(m.Image(), before) << c.name << " rop " << rop;
        }
    }
}

TEST(GdiRop, XorShapesOnWhiteForReview) {
    MemDC m(80, 60);
    CPen dotted(PS_DOT, 1, RGB(255, 0, 255));
    CPen wide(PS_SOLID, 5, RGB(70, 70, 250));
    CBrush hatch(HS_DIAGCROSS, RGB(0, 160, 0));
    m.dc.SetROP2(R2_XORPEN);
    m.dc.SelectObject(&hatch);
    m.dc.SelectObject(&dotted);
    m.dc.Rectangle(10, 10, 30, 30);
    m.dc.Ellipse(35, 5, 75, 35);
    m.dc.SelectObject(&wide);
    POINT star[] = {{40, 2}, {52, 50}, {5, 20}, {75, 20}, {28, 50}};
    m.dc.Polyline(star, 5);
    SaveForReview(m.Image(), "xor_shapes");
    EXPECT_EQ(m.dc.GetPixel(10, 10), RGB(0, 255, 0)); // magenta XOR white
}

TEST(GdiRop, XorOfAColourIsExact) {
    MemDC m(4, 4, RGB(0x12, 0x34, 0x56));
    CPen pen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0xFF));
    m.dc.SelectObject(&pen);
    m.dc.SetROP2(R2_XORPEN);
    m.dc.MoveTo(0, 0);
    m.dc.LineTo(2, 0);
    EXPECT_EQ(m.dc.GetPixel(0, 0), RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0xFF));
    m.dc.SetROP2(R2_NOTXORPEN);
    m.dc.MoveTo(0, 1);
    m.dc.LineTo(2, 1);
    // The XOR bytes 0xE2, 0x3B and 0xA9 become 0x1D, 0xC4 and 0x56 when inverted; the masks drop
    // the high bits that ~ sets in an int.
    EXPECT_EQ(m.dc.GetPixel(0, 1), RGB(~(0x12 ^ 0xF0) & 0xFF, ~(0x34 ^ 0x0F) & 0xFF, ~(0x56 ^ 0xFF) & 0xFF));
}

TEST(GdiObjects, SelectObjectGivesBackThePreviousObject) {
    MemDC m(4, 4);
    CPen a(PS_SOLID, 1, RGB(1, 2, 3)), b(PS_DASH, 1, RGB(4, 5, 6));
    // SelectObject has to hand back the caller's own CPen, by address, so the usual pattern of
    // restoring the old object works. A new context holds the stock black pen.
    CPen* first = m.dc.SelectObject(&a);
    EXPECT_EQ(first, AfxGetStockObject(BLACK_PEN));
    EXPECT_EQ(m.dc.SelectObject(&b), &a);
    EXPECT_EQ(m.dc.SelectObject(first), &b);
    CBrush br(RGB(9, 9, 9));
    EXPECT_EQ(m.dc.SelectObject(&br), AfxGetStockObject(WHITE_BRUSH));
    EXPECT_EQ(m.dc.SelectStockObject(NULL_BRUSH), &br);
    EXPECT_EQ(m.dc.SelectObject(&m.bmp), &m.bmp);
    // Objects never created are refused and change nothing.
    CPen none;
    EXPECT_EQ(m.dc.SelectObject(&none), nullptr);
    EXPECT_EQ(m.dc.GetCurrentPen(), first);
    // Stock objects survive being deleted.
    EXPECT_TRUE(::DeleteObject(*AfxGetStockObject(BLACK_PEN)));
    EXPECT_NE(AfxGetStockObject(BLACK_PEN)->m_hObject, nullptr);
}

TEST(GdiObjects, SaveAndRestoreBringBackObjectsAndModes) {
    MemDC m(4, 4);
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    int saved = m.dc.SaveDC();
    m.dc.SelectObject(&pen);
    m.dc.SetROP2(R2_XORPEN);
    m.dc.SetViewportOrg(5, 5);
    EXPECT_TRUE(m.dc.RestoreDC(saved));
    EXPECT_EQ(m.dc.GetCurrentPen(), AfxGetStockObject(BLACK_PEN));
    EXPECT_EQ(m.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(m.dc.GetViewportOrg(), CPoint(0, 0));
    // -1 asks for the latest saved state, and the restore above used up the one there was.
    EXPECT_FALSE(m.dc.RestoreDC(-1));
}

TEST(GdiPixels, SetAndGetHonourBoundsClipAndOrigin) {
    MemDC m(5, 5);
    EXPECT_EQ(m.dc.SetPixel(1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(::GetPixel(m.dc.GetSafeHdc(), 1, 2), RGB(10, 20, 30));
    // x = 5 is the first column past the bitmap; the answer for such a pixel is (COLORREF)-1,
    // which no RGB value equals.
    EXPECT_EQ(m.dc.GetPixel(5, 0), (COLORREF)-1);
    EXPECT_EQ(m.dc.SetPixel(-1, 0, 0), (COLORREF)-1);
    m.dc.SetViewportOrg(2, 1);
    m.dc.SetPixel(0, 0, RGB(1, 1, 1));
    EXPECT_EQ(m.Image().pixel(2, 1) & 0xFFFFFF, 0x010101u);
    m.dc.SetViewportOrg(0, 0);
    // The origin is back at zero by now, so the clip covers pixels 0 and 1 both ways; (3,3) is
    // inside the bitmap but cut off.
    m.dc.IntersectClipRect(0, 0, 2, 2);
    EXPECT_EQ(m.dc.SetPixel(3, 3, 0), (COLORREF)-1);
    CRect inside(0, 0, 1, 1), outside(3, 3, 4, 4);
    EXPECT_TRUE(m.dc.RectVisible(&inside));
    EXPECT_FALSE(m.dc.RectVisible(&outside));
}

TEST(GdiBlt, CopyStretchAndInvertBetweenDCs) {
    MemDC src(4, 2);
    // Row 0 holds red 0, 60, 120, 180 and row 1 the same in green, so a copied value tells which
    // source column it came from.
    for (int x = 0; x < 4; ++x) {
        src.dc.SetPixel(x, 0, RGB(x * 60, 0, 0));
        src.dc.SetPixel(x, 1, RGB(0, x * 60, 0));
    }
    MemDC dst(8, 4, RGB(9, 9, 9));
    ASSERT_TRUE(dst.dc.BitBlt(1, 1, 4, 2, &src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.dc.GetPixel(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(dst.dc.GetPixel(4, 2), RGB(0, 180, 0));
    EXPECT_EQ(dst.dc.GetPixel(5, 1), RGB(9, 9, 9));

    MemDC big(8, 4);
    ASSERT_TRUE(big.dc.StretchBlt(0, 0, 8, 4, &src.dc, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(big.dc.GetPixel(2, 0), RGB(60, 0, 0));
    EXPECT_EQ(big.dc.GetPixel(3, 1), RGB(60, 0, 0));
    EXPECT_EQ(big.dc.GetPixel(7, 3), RGB(0, 180, 0));
    // A negative width mirrors.
    MemDC mirror(4, 2);
    // The target runs from column 3 back to column 0, which puts source column 3, red 180, at the
    // left.
    ASSERT_TRUE(mirror.dc.StretchBlt(3, 0, -4, 2, &src.dc, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(mirror.dc.GetPixel(0, 0), RGB(180, 0, 0));

    MemDC noisy(8, 4);
    FillNoise(noisy.Image());
    QImage before = noisy.Image().copy();
    noisy.dc.BitBlt(0, 0, 4, 2, &src.dc, 0, 0, SRCINVERT);
    EXPECT_NE(noisy.Image(), before);
    noisy.dc.BitBlt(0, 0, 4, 2, &src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(noisy.Image(), before);
    // No source for a source operation is refused.
    EXPECT_FALSE(noisy.dc.BitBlt(0, 0, 4, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(noisy.dc.PatBlt(0, 0, 2, 2, BLACKNESS));
    EXPECT_EQ(noisy.dc.GetPixel(1, 1), RGB(0, 0, 0));
}

TEST(GdiBlt, MonochromeSourceTakesTextAndBackgroundColours) {
    // Rows padded to 16 bits; a set bit is white.
    const BYTE bits[] = {0xA0, 0x00, 0x50, 0x00};
    CBitmap mono;
    // 0xA0 is 1010 in its upper four bits, so row 0 sets pixels 0 and 2; 0x50 is 0101, so row 1
    // sets pixels 1 and 3. Each row fills two bytes, four in total.
    ASSERT_TRUE(mono.CreateBitmap(4, 2, 1, 1, bits));
    BYTE back[4] = {};
    EXPECT_EQ(mono.GetBitmapBits(sizeof back, back), 4u);
    EXPECT_EQ(std::vector<BYTE>(back, back + 4), std::vector<BYTE>(bits, bits + 4));
    CDC mdc;
    mdc.CreateCompatibleDC(nullptr);
    mdc.SelectObject(&mono);
    MemDC dst(4, 2);
    // The colours come from the target context: a set bit takes its background colour, a clear one
    // its text colour. Pixel (0,0) is set and turns blue, (1,0) is clear and turns red.
    dst.dc.SetTextColor(RGB(255, 0, 0));
    dst.dc.SetBkColor(RGB(0, 0, 255));
    dst.dc.BitBlt(0, 0, 4, 2, &mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.dc.GetPixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.dc.GetPixel(1, 1), RGB(0, 0, 255));
    // Bits of depths we cannot read are refused, not ignored.
    CBitmap odd;
    EXPECT_FALSE(odd.CreateBitmap(2, 2, 1, 8, bits));
    // Without bits the same depth is accepted, but the bitmap is kept at 32 bits: three pixels of
    // four bytes make rows of 12.
    ASSERT_TRUE(odd.CreateBitmap(3, 2, 1, 8, nullptr));
    BITMAP bm;
    odd.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidthBytes, 12);
}

TEST(GdiRegions, PolygonRegionsCombineAndPaint) {
    // A pixel belongs to the triangle when its centre does, which comes to x + y <= 8. In row 4
    // the slanted side is at 10 - 4.5 = 5.5, so columns 0 to 4 are in: (4,4) is the last, and
    // (5,5) is out.
    POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    CRgn a, b, both;
    ASSERT_TRUE(a.CreatePolygonRgn(tri, 3, ALTERNATE));
    ASSERT_TRUE(b.CreateRectRgn(5, 0, 15, 4));
    EXPECT_TRUE(a.PtInRegion(0, 0));
    EXPECT_TRUE(a.PtInRegion(4, 4));
    EXPECT_FALSE(a.PtInRegion(5, 5));
    EXPECT_FALSE(a.PtInRegion(10, 0));
    EXPECT_FALSE(b.PtInRegion(15, 1));
    EXPECT_FALSE(b.PtInRegion(6, 4));
    // (12,1) lies in b alone, (1,6) in a alone, (6,1) in both and (5,5) in neither, so each mode
    // is tried with one point it must keep and one it must drop.
    struct Case {
        int mode;
        POINT in, out;
    } cases[] = {{RGN_OR, {12, 1}, {5, 5}}, {RGN_AND, {6, 1}, {1, 6}}, {RGN_DIFF, {1, 6}, {6, 1}},
                 {RGN_XOR, {12, 1}, {6, 1}}};
    for (const Case& c : cases) {
        CRgn r;
        EXPECT_NE(r.CombineRgn(&a, &b, c.mode), RGN_ERROR);
        EXPECT_TRUE(r.PtInRegion(c.in)) << c.mode;
        EXPECT_FALSE(r.PtInRegion(c.out)) << c.mode;
    }
    CRgn never;
    EXPECT_EQ(both.CombineRgn(&a, &never, RGN_OR), RGN_ERROR);
    RECT box;
    EXPECT_EQ(b.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(5, 0, 15, 4));

    ASSERT_NE(both.CombineRgn(&a, &b, RGN_OR), RGN_ERROR);
    MemDC m(16, 12);
    m.dc.SelectStockObject(BLACK_BRUSH);
    m.dc.PaintRgn(&both);
    SaveForReview(m.Image(), "region");
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(m.dc.GetPixel(x, y) == RGB(0, 0, 0), (bool)both.PtInRegion(x, y)) << x << "," << y;
}

TEST(GdiRegions, ClipRegionLimitsDrawing) {
    MemDC m(10, 10);
    CRgn clip;
    clip.CreateRectRgn(2, 2, 5, 5);
    m.dc.SelectClipRgn(&clip);
    m.dc.SelectStockObject(BLACK_BRUSH);
    m.dc.Rectangle(0, 0, 10, 10);
    // The clip is lifted before counting, so the result does not hang on how GetPixel treats
    // clipped pixels. Rows and columns 2 to 4 give 9.
    m.dc.SelectClipRgn(nullptr);
    auto px = Marked(m.dc, 10, 10, RGB(255, 255, 255));
    EXPECT_EQ(px.size(), 9u);
    EXPECT_EQ(px.front(), std::make_pair(2, 2));
}

TEST(GdiBrushes, HatchLinesAndTransparentGaps) {
    MemDC m(16, 16, RGB(0, 255, 0));
    CBrush hatch(HS_HORIZONTAL, RGB(255, 0, 0));
    m.dc.SelectObject(&hatch);
    m.dc.SelectStockObject(NULL_PEN);
    m.dc.SetBkMode(TRANSPARENT);
    // Without a pen the fill stops one pixel short, so 17 is needed to reach column and row 15.
    m.dc.Rectangle(0, 0, 17, 17);
    // The hatch lines lie 8 rows apart, at 0 and 8; row 4 is a gap, which shows the green ground
    // until the mode turns opaque.
    EXPECT_EQ(m.dc.GetPixel(3, 0), RGB(255, 0, 0));
    EXPECT_EQ(m.dc.GetPixel(3, 8), RGB(255, 0, 0));
    EXPECT_EQ(m.dc.GetPixel(3, 4), RGB(0, 255, 0));
    m.dc.SetBkMode(OPAQUE);
    m.dc.SetBkColor(RGB(0, 0, 255));
    m.dc.Rectangle(0, 0, 17, 17);
    EXPECT_EQ(m.dc.GetPixel(3, 4), RGB(0, 0, 255));
}

TEST(GdiText, TextOutDrawsInTheTextColour) {
    EnsureGuiApp();
    MemDC m(120, 40);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(140, L"Sans Serif"));
    m.dc.SelectObject(&font);
    m.dc.SetTextColor(RGB(0, 0, 200));
    m.dc.SetBkMode(TRANSPARENT);
    ASSERT_TRUE(m.dc.TextOut(4, 4, CString(L"Quindo")));
    SaveForReview(m.Image(), "text");
    int blue = 0;
    for (auto [x, y] : Marked(m.dc, 120, 40, RGB(255, 255, 255))) {
        EXPECT_GE(x, 4);
        EXPECT_GE(y, 4);
        // Smoothed glyph edges may blend with the white ground, so just the pixels of the exact
        // text colour are counted.
        if (m.dc.GetPixel(x, y) == RGB(0, 0, 200))
            ++blue;
    }
    EXPECT_GT(blue, 10);
    CSize ext = m.dc.GetTextExtent(CString(L"Quindo"));
    EXPECT_GT(ext.cx, 20);
    EXPECT_GT(ext.cy, 10);
    CRect calc(0, 0, 0, 0);
    EXPECT_GT(m.dc.DrawText(CString(L"Quindo"), &calc, DT_SINGLELINE | DT_CALCRECT), 0);
    EXPECT_EQ(calc.Width(), ext.cx);
}

namespace {
// Plays the part of a window: it lends an image to draw on and counts the change reports.
struct Surface : CDrawSurface {
    QImage image{8, 8, QImage::Format_RGB32};
    int changes = 0;
    QImage* GetSurfaceImage() override { return &image; }
    void SurfaceChanged() override { ++changes; }
};
} // namespace

TEST(GdiClientDC, DrawsOnTheSurfaceAndReportsTheChange) {
    Surface s;
    s.image.fill(Qt::white);
    {
        // The inner block destroys dc before the checks, so a report made as late as its
        // destructor is counted too.
        CClientDC dc(&s);
        dc.SetPixel(3, 3, RGB(255, 0, 0));
    }
    EXPECT_EQ(s.image.pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(s.changes, 1);
}

// The metric mapping: 0.1 mm per unit with y up. At 254 dpi a unit is one pixel, so page
// coordinates at negative y land at the same pixel rows, counted down from the top.
TEST(GdiMapping, MetricModeFlipsYAndScalesByTheImagesDotsPerInch) {
    EnsureGuiApp();
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    // 10000 dots per metre times 0.0001 m per unit is one pixel per unit.
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&img));
    EXPECT_EQ(dc.SetMapMode(MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(1, -1);
    dc.LineTo(5, -1);
    // Logical top -5 is below logical bottom -3 on the page: rows 3 and 4, columns 2 and 3.
    CRect box(2, -5, 4, -3);
    dc.FillSolidRect(box.left, box.top, box.Width(), box.Height(), RGB(255, 0, 0));
    dc.SelectObject(old);
    const char* expected[] = {
        "........",
        ".####...",
        "........",
        "..rr....",
        "..rr....",
        "........",
    };
    for (int y = 0; y < 6; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const QRgb c = img.pixel(x, y) & 0xFFFFFFu;
            row += c == 0xFFFFFFu ? '.' : c == 0 ? '#' : c == 0xFF0000u ? 'r' : '?';
        }
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
    POINT p{10, -20};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);

    // Half the dots per inch: two units per pixel; the way back gives the logical point again.
    QImage half(4, 4, QImage::Format_RGB32);
    half.setDotsPerMeterX(5000);
    CDC dc2;
    ASSERT_TRUE(dc2.AttachImage(&half));
    dc2.SetMapMode(MM_LOMETRIC);
    POINT q{6, -4};
    // At 5000 dots per metre a unit is half a pixel: 6 becomes 3, and -4 becomes 2 with the sign
    // turned.
    dc2.LPtoDP(&q);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 2);
    dc2.DPtoLP(&q);
    EXPECT_EQ(q.x, 6);
    EXPECT_EQ(q.y, -4);
    EXPECT_EQ(dc2.SetMapMode(7), 0);
}

TEST(GdiRop, PolyPolylineDrawsEverySharedPixelOnceInOnePass) {
    EnsureGuiApp();
    // Two lines crossing at (10, 10) and a third along the first: in XOR, the lines drawn one by
    // one would take the shared pixels away; drawn together, each is drawn once, and drawing
    // them again restores the picture.
    MemDC m(24, 24);
    FillNoise(m.Image());
    const QImage before = m.Image().copy();
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    m.dc.SelectObject(&pen);
    m.dc.SetROP2(R2_XORPEN);
    // The first and third lines share columns 4 to 15 of row 10, and the second crosses both at
    // column 10.
    const POINT pts[] = {{2, 10}, {20, 10}, {10, 2}, {10, 20}, {4, 10}, {16, 10}};
    const DWORD counts[] = {2, 2, 2};
    m.dc.PolyPolyline(pts, counts, 3);
    for (auto [x, y] : {std::pair{10, 10}, {5, 10}, {10, 5}, {19, 10}}) {
        // White in XOR flips the 24 colour bits, so a pixel hit twice would look untouched and
        // fail here.
        const QRgb was = before.pixel(x, y), now = m.Image().pixel(x, y);
        EXPECT_EQ(now & 0xFFFFFF, (was ^ 0xFFFFFF) & 0xFFFFFF) << x << "," << y;
    }
    EXPECT_EQ(m.Image().pixel(20, 10), before.pixel(20, 10));  // the end pixel is left out
    m.dc.PolyPolyline(pts, counts, 3);
    EXPECT_EQ(m.Image(), before);
}

TEST(GdiRop, PolyPolylineInXorMarksTheUnionOfItsLines) {
    EnsureGuiApp();
    // Long wandering polylines reaching past the picture, under a clip of two rectangles and
    // none: in XOR each pixel of the union flips once, the same pixels one-by-one copy lines
    // cover, and a dashed pen flips exactly the pixels it sets in copy mode.
    constexpr int w = 128, h = 90;  // a whole number of 64-pixel words
    std::srand(7);
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
    for (int line = 0; line < 5; ++line) {
        const int n = 2 + std::rand() % 40;
        // Points range from -30 to 157 across and -30 to 119 down, so lines can leave the 128x90
        // picture on each side.
        for (int i = 0; i < n; ++i)
            pts.push_back({std::rand() % (w + 60) - 30, std::rand() % (h + 60) - 30});
        counts.push_back((DWORD)n);
    }
    pts.push_back({3, 3});
    pts.push_back({3, 3});
    counts.push_back(2);
    for (int style : {PS_SOLID, PS_DASH}) {
        for (bool clipped : {false, true}) {
            CRgn clip, a, b;
            a.CreateRectRgn(0, 0, 70, 40);
            b.CreateRectRgn(60, 30, 128, 85);
            // This small region is just a holder that CombineRgn refills with the union of a and
            // b, which overlap in columns 60 to 69 and rows 30 to 39.
            clip.CreateRectRgn(0, 0, 1, 1);
            clip.CombineRgn(&a, &b, RGN_OR);
            // x takes the lines in one XOR call over noise, and c takes them one at a time in copy
            // mode over white. In copy mode overlaps stay black, so c shows the union to compare
            // with.
            MemDC x(w, h), c(w, h);
            FillNoise(x.Image());
            const QImage before = x.Image().copy();
            CPen white(style, 1, RGB(255, 255, 255)), black(style, 1, RGB(0, 0, 0));
            x.dc.SelectObject(&white);
            c.dc.SelectObject(&black);
            if (clipped) {
                x.dc.SelectClipRgn(&clip);
                c.dc.SelectClipRgn(&clip);
            }
            x.dc.SetROP2(R2_XORPEN);
            // Opaque gaps of a dashed pen would be painted as well, so in both pictures they are
            // left alone.
            x.dc.SetBkMode(TRANSPARENT);
            x.dc.PolyPolyline(pts.data(), counts.data(), (int)counts.size());
            c.dc.SetBkMode(TRANSPARENT);
            const POINT* p = pts.data();
            for (DWORD n : counts) {
                c.dc.Polyline(p, (int)n);
                p += n;
            }
            int flipped = 0;
            for (int y = 0; y < h; ++y)
                for (int xx = 0; xx < w; ++xx) {
                    const bool on = c.Image().pixel(xx, y) != qRgb(255, 255, 255);
                    const QRgb expect = on ? (before.pixel(xx, y) ^ 0xFFFFFFu) : before.pixel(xx, y);
                    ASSERT_EQ(x.Image().pixel(xx, y) & 0xFFFFFFu, expect & 0xFFFFFFu)
                        << style << " " << clipped << " " << xx << "," << y;
                    flipped += on;
                }
            // This guards against both pictures agreeing because hardly anything was drawn.
            EXPECT_GT(flipped, 300);
        }
    }
}

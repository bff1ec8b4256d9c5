/*
 * Checks the thread shading by drawing into small white images and comparing pixels with the shade
 * table of the same C3DView. The first tests cover the table, the colour conversions and the
 * setters on their own; the later ones draw segments and look at the shade of single pixels or the
 * number painted. Expected numbers follow from the rounding and cutting to whole numbers in the
 * drawing code, so a change there shows up here even when the picture looks the same. Two tests
 * can also save their drawing for viewing.
 */
#include "loomvue/3dview.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>

namespace {

// Writes a file only when the environment variable names a directory; the result of saving is not
// checked, so no test depends on it.
void SaveForReview(const QImage& img, const std::string& name) {
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    // Small drawings are enlarged, pixel for pixel, so that the edges can be seen.
    int scale = std::max(1, 400 / std::max(img.width(), img.height()));
    if (dir && *dir)
        img.scaled(img.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QString::fromStdString(std::string(dir) + "/loomvue_" + name + ".png"));
}

// The image is declared before the dc that draws on it, so it is built first and destroyed last.
struct Canvas {
    QImage image;
    CDC dc;
    Canvas(int w, int h) : image(w, h, QImage::Format_RGB32) {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    int Painted() {
        int n = 0;
        // The mask drops the alpha byte. A pixel painted pure white is not counted, so the threads
        // drawn here need shades darker than white.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
};

COLORREF Shade(const C3DView& v, int k) { return RGB(v.m_ShadeR[k], v.m_ShadeG[k], v.m_ShadeB[k]); }

} // namespace

// Pure red has lightness 0.5, so shade 19 has 0.725. Its green and blue are then 2 * 0.725 - 1 =
// 0.45, and 0.45 * 255 is cut to 114.
TEST(Loomvue, ShadeTableRunsFromHalfToOnePointFourFiveTimesTheLightness) {
    struct Case {
        COLORREF thread, shade0, shade10, shade19;
    } cases[] = {
        {RGB(255, 0, 0), RGB(127, 0, 0), RGB(255, 0, 0), RGB(255, 114, 114)},
        {RGB(128, 128, 128), RGB(64, 64, 64), RGB(128, 128, 128), RGB(185, 185, 185)},
    };
    for (const Case& c : cases) {
        C3DView v;
        v.SetShadeColor(c.thread);
        EXPECT_EQ(Shade(v, 0), c.shade0);
        EXPECT_EQ(Shade(v, 10), c.shade10);
        EXPECT_EQ(Shade(v, 19), c.shade19);
        for (int k = 1; k < 20; ++k)
            EXPECT_GE(v.m_ShadeR[k] + v.m_ShadeG[k] + v.m_ShadeB[k],
                      v.m_ShadeR[k - 1] + v.m_ShadeG[k - 1] + v.m_ShadeB[k - 1]);
    }
}

TEST(Loomvue, ColourConversionsFollowTheHexcone) {
    C3DView v;
    C3DView::HLS blue = v.RGB_TO_HLS(RGB(0, 0, 255));
    EXPECT_DOUBLE_EQ(blue.hue, 240);
    EXPECT_DOUBLE_EQ(blue.lightness, 0.5);
    EXPECT_DOUBLE_EQ(blue.saturation, 1);
    C3DView::HLS magenta = v.RGB_TO_HLS(RGB(255, 0, 128));
    EXPECT_GT(magenta.hue, 300);
    C3DView::RGB back = v.HLS_TO_RGB(magenta);
    EXPECT_EQ(back.red, 255);
    EXPECT_EQ(back.green, 0);
    // Lightness beyond 1 is clamped to white.
    C3DView::RGB white = v.HLS_TO_RGB({0, 1.7, 0.5});
    EXPECT_EQ(white.red + white.green + white.blue, 3 * 255);
    // 390 wraps to 30, halfway up the first ramp; -30 wraps to 330, where the result is the lower
    // bound.
    EXPECT_DOUBLE_EQ(v.value(0, 1, 390), 0.5);
    EXPECT_DOUBLE_EQ(v.value(0, 1, -30), 0);
}

TEST(Loomvue, WidthsRoundHalfAwayFromZero) {
    struct Case {
        double w;
        int pixel, doubled;
    } cases[] = {{0.5, 1, 1}, {0.3, 0, 1}, {0.2, 0, 0}, {1.49, 1, 3}, {-0.5, -1, -1}, {2.0, 2, 4}};
    // The doubled width is rounded from 2 * w, not doubled after rounding: 1.49 gives 1 and 3, and
    // 0.3 gives 0 and 1.
    for (const Case& c : cases) {
        C3DView v;
        v.SetThreadWidthDC(c.w);
        EXPECT_EQ(v.m_nPixelWidth, c.pixel) << c.w;
        EXPECT_EQ(v.m_nDoubleWidth, c.doubled) << c.w;
        EXPECT_DOUBLE_EQ(v.m_dThreadWidth, c.w);
    }
}

TEST(Loomvue, SettersKeepTheirValues) {
    C3DView v;
    EXPECT_EQ(v.GetBkColor(), 0xFFFFFFu);
    v.SetMaxStep(0);
    v.SetMaxStep(-4);
    EXPECT_EQ(v.m_nMaxStep, 127);
    v.SetMaxStep(12700);
    EXPECT_EQ(v.m_nMaxStep, 12700);
    COLORREF three[] = {1, 2, 3};
    v.SetColorList(three, 3);
    EXPECT_EQ(v.m_ColorList[0], 1u);
    // The three colours repeat through the whole list: 6 % 3 is 0 and 98 % 3 is 2.
    EXPECT_EQ(v.m_ColorList[6], 1u);
    EXPECT_EQ(v.m_ColorList[98], 3u);
    // A count of 0 must leave the list alone, since filling it would take a remainder by zero.
    v.SetColorList(three, 0);
    EXPECT_EQ(v.m_ColorList[1], 2u);
    v.SetLightAngle(90);
    // Pi is not exact in a double, so the cosine of 90 degrees is only close to 0.
    EXPECT_NEAR(v.m_dLightCos, 0, 1e-12);
    EXPECT_DOUBLE_EQ(v.m_dLightMinusSin, -1);
}

TEST(Loomvue, LightAboveAHorizontalThreadBrightensItsMiddle) {
    C3DView v;
    v.SetLightAngle(90);
    v.SetThreadWidthDC(0.2); // single pixels
    v.SetShadeColor(RGB(200, 40, 40));
    Canvas c(30, 10);
    v.LineTo(&c.dc, CPoint(4, 5), CPoint(24, 5));
    SaveForReview(c.image, "horizontal_light90");
    EXPECT_EQ(v.m_nMidX, 14);
    EXPECT_EQ(v.m_nLightOffY, -10);
    EXPECT_EQ(c.At(14, 5), Shade(v, 19));
    EXPECT_EQ(c.At(4, 5), Shade(v, 0));
    EXPECT_EQ(c.At(24, 5), Shade(v, 0)); // both ends drawn, sharing the darkest shade
    EXPECT_EQ(c.Painted(), 21);
    // The shades fall off from the lit middle towards both ends, as the distances say.
    for (int x = 4; x <= 24; ++x) {
        // Works out the shade without the object's fields: the light is 10 above x = 14, the ends
        // are at distance 14 after cutting, and 4 is the difference of the two. At x = 19 the
        // distance is 11, giving shade 14.
        double d = std::trunc(std::sqrt(100.0 + (x - 14) * (x - 14)));
        int k = std::clamp((int)((14 - d) / 4 * 19), 0, 19);
        EXPECT_EQ(c.At(x, 5), Shade(v, k)) << x;
    }
    for (int x = 15; x <= 24; ++x) {
        auto lum = [&](int px) { return qGray(c.image.pixel(px, 5)); };
        EXPECT_LE(lum(x), lum(x - 1));
        // Pixels x and 28 - x lie equally far from the middle at 14.
        EXPECT_EQ(lum(x), lum(28 - x));
    }
}

TEST(Loomvue, ShortSegmentsAndTheDegenerateLight) {
    C3DView v;
    v.SetShadeColor(RGB(0, 0, 255));
    // Light angle 0 on a one-pixel segment: the light sits on the start.
    v.SetLightAngle(0);
    // The midpoint 0.5 and the light offset 0.5 are both cut to 0, so the light falls on (0, 0)
    // and the far end is at distance 1.
    v.SetLightParam(CPoint(0, 0), CPoint(1, 0));
    EXPECT_EQ(v.CalColor(0, 0), Shade(v, 19));
    EXPECT_EQ(v.CalColor(1, 0), Shade(v, 0));
    // Light-to-line distance equal to the larger end distance: every pixel is the brightest.
    v.SetLightAngle(90);
    // The light is 1 above (1, 0). The end distance, the root of 2, is cut to 1 and equals the
    // line distance, so CalColor takes its branch for a zero divisor.
    v.SetLightParam(CPoint(0, 0), CPoint(2, 0));
    EXPECT_EQ(v.m_nLightToStart, 1);
    EXPECT_DOUBLE_EQ(v.m_dLightToLine, 1);
    for (int x = 0; x <= 2; ++x)
        EXPECT_EQ(v.CalColor(x, 0), Shade(v, 19));
    // Equal points prepare nothing.
    v.SetLightParam(CPoint(50, 50), CPoint(50, 50));
    // 1 is the midpoint left by the segment from (0, 0) to (2, 0).
    EXPECT_EQ(v.m_nMidX, 1);
}

TEST(Loomvue, PixelWidthChoosesTheSquarePainted) {
    struct Case {
        double w;
        // Three pixel centres lie side by side. Width 1 paints 2 by 2 squares that overlap into 4
        // columns and 2 rows; 1.6 rounds to 2 and gives 6 by 4.
        int painted;
    } cases[] = {{0.5, 4 * 2}, {1.0, 4 * 2}, {1.6, 6 * 4}, {0.3, 3}, {0.2, 3}};
    for (const Case& cs : cases) {
        C3DView v;
        v.SetThreadWidthDC(cs.w);
        v.SetShadeColor(RGB(0, 128, 0));
        Canvas c(20, 20);
        v.LineTo(&c.dc, CPoint(5, 10), CPoint(7, 10));
        EXPECT_EQ(c.Painted(), cs.painted) << cs.w;
    }
}

TEST(Loomvue, SegmentsBeyondTheStepOrOutOfSightAreSkipped) {
    C3DView v;
    v.SetShadeColor(RGB(90, 90, 200));
    v.SetThreadWidthDC(0.3);
    v.SetMaxStep(10);
    Canvas c(40, 40);
    // 11 is one past the limit; the next segment, with 10, sits exactly on it and paints 11
    // pixels.
    v.LineTo(&c.dc, CPoint(0, 0), CPoint(11, 3));
    EXPECT_EQ(c.Painted(), 0);
    v.LineTo(&c.dc, CPoint(0, 0), CPoint(10, 3));
    EXPECT_EQ(c.Painted(), 11);

    // Out of the clip: nothing drawn and the segment fields untouched.
    int midX = v.m_nMidX, len = v.m_nLength;
    CRgn clip;
    clip.CreateRectRgn(0, 0, 20, 20);
    c.dc.SelectClipRgn(&clip);
    // The segment lies wholly outside the clip, so LineTo must return before it prepares the
    // light.
    v.LineTo(&c.dc, CPoint(25, 25), CPoint(30, 28));
    EXPECT_EQ(v.m_nMidX, midX);
    EXPECT_EQ(v.m_nLength, len);
    EXPECT_EQ(c.Painted(), 11);
}

TEST(Loomvue, ThinHorizontalAndVerticalThreadsAreDrawn) {
    // With no pixel width the visibility box still covers the pixels painted.
    for (double w : {0.3, 0.2}) {
        C3DView v;
        v.SetThreadWidthDC(w);
        // Black has lightness 0, so its 20 shades are all black and each painted pixel counts.
        v.SetShadeColor(RGB(0, 0, 0));
        Canvas c(20, 20);
        v.LineTo(&c.dc, CPoint(2, 5), CPoint(12, 5));
        v.LineTo(&c.dc, CPoint(15, 2), CPoint(15, 12));
        // Each thread covers 11 pixels and the two do not meet.
        EXPECT_EQ(c.Painted(), 22) << w;
    }
}

TEST(Loomvue, ShadedStitchesForReview) {
    C3DView v;
    v.SetBright(5 * 3 + 50);
    v.SetContrast(5 * 4 + 50);
    v.SetLightAngle(135);
    v.SetThreadWidthDC(2.5);
    v.SetMaxStep(12700);
    Canvas c(200, 120);
    COLORREF colours[] = {RGB(200, 30, 30), RGB(30, 120, 200), RGB(230, 200, 40)};
    for (int row = 0; row < 3; ++row) {
        // Bright and contrast are set before this call because the table is built from them here.
        v.SetShadeColor(colours[row]);
        for (int i = 0; i < 12; ++i) {
            CPoint a(10 + i * 15, 15 + row * 35), b(22 + i * 15, 40 + row * 35);
            v.LineTo(&c.dc, a, b);
        }
    }
    SaveForReview(c.image, "stitches");
    // Only a floor that shows something was drawn; the saved picture is for judging the look.
    EXPECT_GT(c.Painted(), 1000);
}

/*
 * Renders small designs into a picture in memory and checks the result by pixel colour, by the
 * drawing passes an object receives, or by the simulation segments built. Canvas sets up a
 * DRAW_PARA whose scroll puts the design origin at pixel (200, 200), DrawDesign paints into it,
 * and Extent finds the bounds of one colour. The pictures of the hoop and marker tests are also
 * saved for viewing. One test changes the global colour scheme, so the fixture resets it.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "afxgdi.h"
#include "globals/settings.h"
#include "common/records.h"
#include "model/tests/style_test_support.h"

namespace {

using namespace modeltest;

std::string S(const CRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Counts the passes that reach it.
class CountingRun : public KeptRun {
public:
    using KeptRun::KeptRun;
    // A pass that was not made has no key, so comparing whole maps also catches passes that should
    // not have run.
    std::map<std::string, int> calls;
    void Draw(DRAW_PARA*) override { ++calls["draw"]; }
    void DrawStitches(DRAW_PARA* dp) override { ++calls["lines"]; KeptRun::DrawStitches(dp); }
    void DrawStitchesAfterCursor(DRAW_PARA*) override { ++calls["after"]; }
    void DrawStitchMarks(DRAW_PARA*) override { ++calls["codes"]; }
    void DrawStitchPoints(DRAW_PARA*) override { ++calls["points"]; }
};

// A 400 x 400 white picture whose centre (200, 200) shows the design origin.
struct Canvas {
    QImage image{400, 400, QImage::Format_RGB32};
    CDC dc;
    DRAW_PARA dp;
    explicit Canvas(double zoom)
    {
        image.fill(Qt::white);
        dc.AttachImage(&image);
        dp.pDC = &dc;
        dp.dScale = zoom;
        // At zoom 1 a pixel covers 100 design units; taking off 200, half the picture, brings the
        // origin to its centre.
        dp.nScrollX = dp.nScrollY = (int)std::lround(O / 100.0 * zoom) - 200;
        dp.rcClient = CRect(0, 0, 400, 400);
        dp.rcVisible = CRect(dp.nScrollX, dp.nScrollY, dp.nScrollX + 400, dp.nScrollY + 400);
        dp.bScreen = 1;
    }
    // The bounds of the pixels of one colour; empty when there are none.
    CRect Extent(QRgb colour) const
    {
        CRect r;
        bool any = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
                // The first hit sets a one-pixel rectangle, so that the minimum does not start
                // from the empty one's values. Right and bottom are exclusive.
                if (!any) r = CRect(x, y, x + 1, y + 1);
                r.left = std::min<int>(r.left, x), r.top = std::min<int>(r.top, y);
                r.right = std::max<int>(r.right, x + 1), r.bottom = std::max<int>(r.bottom, y + 1);
                any = true;
            }
        return r;
    }
    void Save(const char* name) const
    {
        // An empty variable counts as unset and falls back to /tmp.
        const char* dir = std::getenv("NRV_TEST_OUTPUT");
        image.save(QString(dir && *dir ? dir : "/tmp") + "/" + name);
    }
};

class DesignDrawing : public ::testing::Test {
protected:
    void TearDown() override { g_nColorSolution = 0; }
};

TEST_F(DesignDrawing, HoopBandIsHatchedBetweenTheTwoEdges)
{
    for (int kind : {0, 1, 2}) {
        CNrvStyle s;
        s.m_bShowHoop = 1;
        s.m_nHoopKind = kind;
        s.m_nHoopWidth = s.m_nHoopHeight = 100;  // 100 pixels at zoom 0.1
        s.m_clrHoop = RGB(0, 0, 255);
        s.UpdateHoopRect();
        Canvas c(0.1);
        s.DrawDesign(c.dp);
        c.Save(("hoop" + std::to_string(kind) + ".png").c_str());
        const QRgb hoop = qRgb(0, 0, 255);
        // The ellipse may reach one pixel further than the rectangles.
        const CRect band = c.Extent(hoop);
        // The hoop is 100 pixels wide about 200, from 150 to 250, and the band reaches 10 pixels
        // beyond, from 140 to 260.
        EXPECT_EQ(band.left, 140) << kind;
        EXPECT_EQ(band.top, 140) << kind;
        EXPECT_NEAR(band.right, 260, 1) << kind;
        EXPECT_NEAR(band.bottom, 260, 1) << kind;
        // Inside the band some pixels carry the hatch and some do not; the hoop's inside is clear.
        int hatched = 0, clear = 0;
        // The window holds 6 x 60 = 360 pixels of the upper band; both counts must pass 20, so
        // neither a solid fill nor an empty band will do.
        for (int y = 142; y < 148; ++y)
            for (int x = 170; x < 230; ++x) (c.image.pixel(x, y) == hoop ? hatched : clear)++;
        EXPECT_GT(hatched, 20) << kind;
        EXPECT_GT(clear, 20) << kind;
        int inside = 0;
        for (int y = 175; y < 225; ++y)
            for (int x = 175; x < 225; ++x) inside += c.image.pixel(x, y) == hoop;
        EXPECT_EQ(inside, 0) << kind;
    }
}

TEST_F(DesignDrawing, StartTriangleAndCursorCrossFollowTheZoom)
{
    struct Case {
        double zoom;
        // The triangle shrinks below zoom 1 but stays at 14 above it; the cross keeps arms of 16
        // at low zoom and has 30 at zoom 4.
        int halfWidth, arm;
    } cases[] = {{1.0, 14, 16}, {0.5, 7, 16}, {4.0, 14, 30}};
    for (const Case& k : cases) {
        CNrvStyle s;
        // The second stitch is 100000 units away, 500 pixels even at zoom 0.5, so only the markers
        // at the centre are in view.
        KeptRun* o = Append(s, {{O, O}, {O + 100000, O + 100000}});
        CursorOnStitch(s, o, 0);
        s.m_bStartEndActive = 1;
        s.m_ptStart = CPoint(O, O);
        g_nColorSolution = 2;
        Canvas c(k.zoom);
        c.dp.bShowFunctionCodes = 1;
        s.DrawDesign(c.dp);
        c.Save(("markers" + std::to_string((int)(k.zoom * 10)) + ".png").c_str());
        // Magenta triangle on the white scheme; the cross's red border hides its middle.
        const CRect tri = c.Extent(qRgb(255, 0, 255));
        EXPECT_NEAR(tri.left, 200 - k.halfWidth, 2) << k.zoom;
        EXPECT_NEAR(tri.right, 200 + k.halfWidth + 1, 2) << k.zoom;
        const CRect inner = c.Extent(qRgb(0, 0, 0));
        EXPECT_EQ(S(inner), S(CRect(200 - k.arm, 200 - k.arm, 200 + k.arm, 200 + k.arm))) << k.zoom;
        const CRect border = c.Extent(qRgb(255, 0, 0));
        // The border stands two pixels outside the cross: at zoom 4 black spans 170 to 230 and red
        // 168 to 232.
        EXPECT_EQ(S(border), S(CRect(200 - k.arm - 2, 200 - k.arm - 2, 200 + k.arm + 2, 200 + k.arm + 2))) << k.zoom;
    }
}

TEST_F(DesignDrawing, NoCursorWithTheReshapeToolOrOffTheScreen)
{
    for (int variant : {0, 1}) {
        CNrvStyle s;
        KeptRun* o = Append(s, {{O, O}, {O + 100000, O}});
        CursorOnStitch(s, o, 0);
        Canvas c(1.0);
        if (variant == 0) c.dp.nToolId = 2;
        else c.dp.bScreen = 0;
        s.DrawDesign(c.dp);
        // Extent returns an empty rectangle only when no pixel has the colour.
        EXPECT_EQ(c.Extent(qRgb(255, 0, 0)), CRect()) << variant;
        EXPECT_EQ(c.Extent(qRgb(0, 255, 0)), CRect()) << variant;
    }
}

TEST_F(DesignDrawing, PassesBySimulationAndSlowShow)
{
    struct Case {
        int slow, sim;
        std::map<std::string, int> calls;
    } cases[] = {
        {0, 0, {{"draw", 1}, {"lines", 1}, {"after", 1}, {"codes", 1}, {"points", 1}}},
        {1, 0, {{"lines", 1}}},
        {0, 1, {{"draw", 1}, {"lines", 1}}},
    };
    for (const Case& k : cases) {
        CNrvStyle s;
        auto* o = new CountingRun(&s, Row(3));
        RECT rc;
        s.InsertObject(&rc, o, 0);
        Canvas c(1.0);
        // The three switches are on in every case, so a pass that is missing is left out by slow
        // show or the simulation, not by its switch.
        c.dp.bShowStitchLines = c.dp.bShowFunctionCodes = c.dp.bShowStitchPoints = 1;
        c.dp.bSlowShow = k.slow;
        c.dp.bShow3D = k.sim;
        s.DrawDesign(c.dp);
        EXPECT_EQ(o->calls, k.calls) << k.slow << k.sim;
    }
}

TEST_F(DesignDrawing, SameColouredObjectsMeetingAtAPointGiveOneSegment)
{
    CNrvStyle s;
    Append(s, {{O, O}, {O + 100, O}, {O + 200, O}});
    Append(s, {{O + 200, O}, {O + 200, O + 300}});
    KeptRun* other = Append(s, {{O + 500, O}, {O + 600, O}});
    other->SetColorIndex(7);
    ClearLinkStitches(s);
    Canvas c(1.0);
    // CObList does not delete what it points to, so the loop at the end frees the segments.
    CObList segments;
    s.BuildSimulationSegments(c.dp, segments);
    ASSERT_EQ(segments.GetCount(), 2);
    auto* first = static_cast<CSimSegment*>(segments.GetHead());
    // The two runs and the colour change's first stitch of the third object, shifted to the bounds.
    std::vector<std::pair<int, int>> pts;
    for (POSITION p = first->m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& t = first->m_listStitch.GetNext(p);
        pts.emplace_back(t.x, t.y);
    }
    // Both runs hold the meeting point (200, 0), yet it appears once.
    EXPECT_EQ(pts, (std::vector<std::pair<int, int>>{{0, 0}, {100, 0}, {200, 0}, {200, 300}, {500, 0}}));
    while (!segments.IsEmpty()) delete segments.RemoveHead();
}

}  // namespace

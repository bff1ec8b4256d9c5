// The sequin markers: their sizes in pixels and how each shape draws.
#include "common/params/sequin_bead_info.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

// Checks the marker's pixel radii as plain numbers, then draws markers straight onto the view's
// surface and compares images. A marker drawn twice with the XOR pen must leave the surface as it
// was, which lets one saved image serve the whole drawing test.
class SequinMarker : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
    }
};

TEST_F(SequinMarker, SizesAtTrueZoom)
{
    CSequinInfo info;
    info.m_nSize = 300;
    info.m_nHoleSize = 100;
    int r = 0, h = 0, p = 0;
    CNrvTool::SequinMarkerRadii(0.377952, info, r, h, p);
    EXPECT_EQ(r, 6);
    // The hole is a third of the sequin's size, and the rounded radii 2 and 6 keep that ratio.
    EXPECT_EQ(h, 2);
    EXPECT_EQ(p, 4);
}

TEST_F(SequinMarker, OnlyTheDiscTakesThePlainPenAndShape4DrawsNothing)
{
    view->UpdateWindow();
    const QImage before = *view->GetSurfaceImage();
    CSequinInfo info;
    info.m_nSize = 400;
    info.m_nHoleSize = 100;
    info.m_clrColor = RGB(255, 255, 0);
    // Gives back whether one drawing changed the surface, and whether a second one brought it
    // back.
    auto twice = [&](int shape, int rop) {
        info.m_nShape = (BYTE)shape;
        Context c(view);
        CNrvTool::DrawSequinMarker(&c.dp, info, info.m_clrColor, O, O, rop);
        const bool drew = *view->GetSurfaceImage() != before;
        CNrvTool::DrawSequinMarker(&c.dp, info, info.m_clrColor, O, O, rop);
        return std::make_pair(drew, *view->GetSurfaceImage() == before);
    };
    for (int shape = 0; shape < 4; ++shape) {
        const auto xorTwice = twice(shape, R2_XORPEN);
        EXPECT_TRUE(xorTwice.first) << shape;
        EXPECT_TRUE(xorTwice.second) << shape;
    }
    // Given the copy pen, these shapes must still vanish when drawn again.
    for (int shape = 1; shape < 4; ++shape) EXPECT_TRUE(twice(shape, R2_COPYPEN).second) << shape;
    EXPECT_FALSE(twice(4, R2_XORPEN).first);
    // The plain pen stays drawn.
    EXPECT_FALSE(twice(0, R2_COPYPEN).second);
}

}  // namespace

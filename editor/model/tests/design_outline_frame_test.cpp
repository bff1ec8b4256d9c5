// The frame outline around stitches that the hull's walk cannot follow.
#include <gtest/gtest.h>

#include <vector>

#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "primitives/close_curve.h"

using namespace modeltest;

TEST(DesignOutline, FrameAroundZigzagRowsIsNotEmpty)
{
    const DESIGN_OUTLINE_PARA saved = g_DesignOutlinePara;
    g_DesignOutlinePara = DESIGN_OUTLINE_PARA();
    g_DesignOutlinePara.nOutlineType = 2;
    g_DesignOutlinePara.nObjectKind = 2;
    CNrvStyle s;
    // Four rows of 250 stitches, 0.4 mm zigzag, 10 mm apart.
    for (int row = 0; row < 4; ++row) {
        std::vector<CPoint> pts;
        for (int i = 0; i < 250; ++i) pts.emplace_back(O + i * 40, O + row * 1000 + (i % 2) * 40);
        Append(s, pts);
    }
    s.CountAllStitches();
    RECT out;
    s.MakeDesignOutline(out);
    g_DesignOutlinePara = saved;
    ASSERT_EQ(s.m_listObject.GetCount(), 5);
    auto* curve = dynamic_cast<CNrvPCloseCurve*>(s.m_listObject.GetTail());
    ASSERT_NE(curve, nullptr);
    CRect r;
    curve->GetBounds(r);
    // Around every stitch, whatever the offset adds.
    EXPECT_LE(r.left, O);
    EXPECT_GE(r.right, O + 249 * 40);
    EXPECT_LE(r.top, O);
    EXPECT_GE(r.bottom, O + 3040);
}

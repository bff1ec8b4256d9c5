// Generate Design Outline around a C-shaped design, through the command and its dialog: the
// outline follows the inside of the C instead of closing its opening.
#include <vector>

#include "afxmsgbox.h"
#include "globals/settings.h"
#include "primitives/manual_run.h"
#include "primitives/run_object.h"
#include "tools/tests/tool_test_support.h"

using namespace tooltest;

namespace {

constexpr int MM = 1000;  // design units a millimetre

// 60,000 stitches filling a 20 x 20 mm C open to the right, 4 mm arms and back, sewn in
// columns 0.1 mm apart: the lower arm from its tip to the back, the back, then the upper arm
// out to its tip. No two stitches in a row stand across the opening.
CList<CStitchPos, CStitchPos> Crescent(int ox, int oy)
{
    std::vector<int> order;
    for (int i = 199; i >= 40; --i) order.push_back(i);
    for (int i = 39; i >= 0; --i) order.push_back(i);
    for (int i = 40; i < 200; ++i) order.push_back(i);
    CList<CStitchPos, CStitchPos> st;
    bool up = true;
    bool upper = false;
    for (int i : order) {
        const int x = 50 + 100 * i;
        if (i < 40) upper = true;  // the back leads into the upper arm
        const bool back = i < 40;
        const int y0 = back || !upper ? 0 : 16 * MM, y1 = back || upper ? 20 * MM : 4 * MM;
        const int count = back ? 580 : 115;
        for (int j = 0; j < count; ++j) {
            const int t = up ? j : count - 1 - j;
            st.AddTail(CStitchPos(ox + x, oy + y0 + (int)((long long)(y1 - y0) * t / (count - 1))));
        }
        up = !up;
    }
    return st;
}

// Even-odd test on a ring whose last point joins its first.
bool Inside(const std::vector<CTPoint>& ring, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const CTPoint& a = ring[j];
        const CTPoint& b = ring[i];
        if ((a.y > y) != (b.y > y) && x < (double)(b.x - a.x) * (y - a.y) / (double)(b.y - a.y) + a.x) in = !in;
    }
    return in;
}

class DesignOutlineRoute : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        saved = g_DesignOutlinePara;
        g_DialogSeam().m_answers.clear();
        g_DialogSeam().m_valueAnswers.clear();
        g_DialogSeam().m_dialogRequests.clear();
    }
    void TearDown() override
    {
        g_DesignOutlinePara = saved;
        ToolRoute::TearDown();
    }
    DESIGN_OUTLINE_PARA saved;
};

TEST_F(DesignOutlineRoute, OutlineOfACrescentKeepsOutOfItsOpening)
{
    const int ox = DESIGN_ORIGIN, oy = DESIGN_ORIGIN;
    CList<CStitchPos, CStitchPos> stitches = Crescent(ox, oy);
    ASSERT_EQ(stitches.GetCount(), 60000);
    auto* c = new CNrvPManualRun(&S(), stitches, 0);
    RECT rc;
    S().InsertObject(&rc, c, 0);
    c->SetSelected(0);
    S().CountAllStitches();

    // The outline type "outline" as a running-stitch line, 1 mm out.
    g_DialogSeam().m_answers.push_back(IDOK);
    g_DialogSeam().m_valueAnswers.push_back(
        {{QStringLiteral("m_nOffset"), 100}, {QStringLiteral("m_nObjectKind"), 0}, {QStringLiteral("m_nOutlineType"), 1}});
    ASSERT_TRUE(Run(33390));
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    auto* run = dynamic_cast<CNrvPRun*>(S().m_listObject.GetTail());
    ASSERT_NE(run, nullptr);
    // The line's nodes: the outline, 1 mm out from the hull.
    CList<CTPoint, CTPoint> nodes;
    int closed = 0;
    run->GetControlPoints(nodes, closed);
    std::vector<CTPoint> ring;
    for (POSITION p = nodes.GetHeadPosition(); p;) ring.push_back(nodes.GetNext(p));
    ASSERT_GE(ring.size(), 8u);

    // Around the C: every stitch lies inside the outline.
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        ASSERT_TRUE(Inside(ring, s.x + 0.5, s.y + 0.5)) << (s.x - ox) << "," << (s.y - oy);
    }
    // And out of the opening: no place in it farther than 1.5 mm from the stitches is inside,
    // nor does any stitch of the outline stand there.
    for (int x = 5500; x <= 20 * MM; x += 250)
        for (int y = 5500; y <= 14500; y += 250) EXPECT_FALSE(Inside(ring, ox + x, oy + y)) << x << "," << y;
    for (const CTPoint& s : ring)
        EXPECT_FALSE(s.x - ox > 5500 && s.y - oy > 5500 && s.y - oy < 14500) << (s.x - ox) << "," << (s.y - oy);
}

}  // namespace

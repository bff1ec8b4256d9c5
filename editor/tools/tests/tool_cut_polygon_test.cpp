// The polygon image cut as the user drives it: its command, clicks round a selected picture and
// the keys that finish or drop the outline.
#include <QImage>

#include "tools/tool_cut_polygon.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

class PolygonCut : public OutputRoute {
protected:
    void SetUp() override
    {
        OutputRoute::SetUp();
        view->SetZoom(1, 0);
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::green);
        const QString path = Path(QStringLiteral("pic.png"));
        ASSERT_TRUE(img.save(path));
        RECT rc;
        S().InsertImageFile(rc, C(path));
        pic = static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
        RECT b;
        pic->GetBounds(b);
        pic->Move(O - b.left, O - b.top);
        pic->RecalcBounds();
        pic->SetSelected(1);
        view->SelectSelectionTool();
        S().UpdateSelectionRect();
        whole = Bounds(pic);
        placed = Steps();
        ASSERT_TRUE(Run(33218));
        ASSERT_EQ(view->m_nCurToolId, 51);
    }
    CNrvTRCutImage* Cut() { return ToolAs<CNrvTRCutImage>(); }
    // Design points inside the picture, as fractions of its size.
    CTPoint Inside(double fx, double fy)
    {
        return CTPoint(whole.left + (int)(fx * whole.Width()), whole.top + (int)(fy * whole.Height()));
    }
    // Clicks at the points; the bounds of where they landed.
    CRect ClickAround(std::initializer_list<CTPoint> pts)
    {
        CRect r;
        bool first = true;
        for (const CTPoint& p : pts) {
            Click(Px(p));
            const CTPoint at = view->m_ptLast;
            if (first) r.SetRect(at.x, at.y, at.x, at.y);
            r.left = std::min<int>(r.left, at.x), r.top = std::min<int>(r.top, at.y);
            r.right = std::max<int>(r.right, at.x), r.bottom = std::max<int>(r.bottom, at.y);
            first = false;
        }
        return r;
    }

    CNrvPrimitive* pic = nullptr;
    CRect whole;
    int placed = 0;  // the steps of making the picture
};

TEST_F(PolygonCut, ThreeClicksAndEnterCropToTheirBoundsAndTheSelectionToolReturns)
{
    const CRect r = ClickAround({Inside(0.25, 0.25), Inside(0.75, 0.3), Inside(0.5, 0.75)});
    ASSERT_EQ(Cut()->GetPoints().GetCount(), 3);
    EXPECT_TRUE(Cut()->IsInputBusy());
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(LastOp(), 35);
    EXPECT_EQ(Steps(), placed + 1);
    const CRect now = Bounds(pic);
    // The crop keeps whole picture pixels: within one pixel of the clicked bounds.
    const int px = whole.Width() / 40 + 1;
    EXPECT_NEAR(now.left, r.left, px);
    EXPECT_NEAR(now.top, r.top, px);
    EXPECT_NEAR(now.right, r.right, px);
    EXPECT_NEAR(now.bottom, r.bottom, px);
    EXPECT_LT(now.Width(), whole.Width());
}

TEST_F(PolygonCut, EscapeDropsTheOutlineAndKeepsTheTool)
{
    view->UpdateWindow();
    const QImage before = view->GetSurfaceImage()->copy();
    ClickAround({Inside(0.25, 0.25), Inside(0.75, 0.3)});
    Move(Px(Inside(0.6, 0.8)), Qt::NoModifier, Qt::NoButton);
    const QImage shown = view->GetSurfaceImage()->copy();
    EXPECT_FALSE(shown == before);
    {
        Context c(view);
        Tool()->DrawOverlay(&c.dp);
        Tool()->DrawOverlay(&c.dp);
    }
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == shown);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 51);
    EXPECT_TRUE(Cut()->GetPoints().IsEmpty());
    EXPECT_FALSE(Cut()->IsInputBusy());
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == before);
    // Enter with no outline does nothing.
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 51);
    EXPECT_EQ(Steps(), placed);
    EXPECT_EQ(Bounds(pic), whole);
}

}  // namespace

// The cross stitch cell editor driven as its host dialog drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QSignalSpy>

#include "globals/settings.h"
#include "records/unit_conversions.h"
#include "view/cross_edit_view.h"

namespace {

// Checks the cell editor by calling its tool setters and mouse handler directly on a view inside a
// real dialog. Each test gets a fresh host and view with fixed settings, turns design units into
// client pixels through the current zoom and scroll, clicks, and then reads the cell list, bounds,
// invalidated region or painted surface. The settings are globals, so the fixture saves them first
// and puts them back at the end. Cells are heap objects that the fixture collects from the view
// and deletes before the host goes.
void EnsureApp()
{
    // Static because QApplication keeps using argc and argv for as long as it lives, and it
    // outlives this call.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

CCrossCellData* Cell(int l, int t, int r, int b, COLORREF c)
{
    auto* cell = new CCrossCellData;
    cell->m_rcCell = CRect(l, t, r, b);
    cell->m_clrCell = (int)c;
    return cell;
}

class CrossEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        savedSize = g_nCrossSize;
        savedBk = g_clrWorkViewBkColor;
        savedGrid = g_clrGridColor;
        savedInch = g_bUseInchSize;
        // Set before the view is built. A size of 150 gives the cells of 1,500 units that the
        // expected rectangles count on.
        g_nCrossSize = 150;
        g_bUseInchSize = 0;
        g_clrWorkViewBkColor = 0xFFFFFF;
        g_clrGridColor = 0x0000FF;
        host = new QDialog;
        host->resize(400, 300);
        view = new CCrossEditView(host);
        view->setGeometry(host->rect().adjusted(2, 2, -2, -2));
        host->show();
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        // The cells must be fetched while the view still exists, since it goes with the host.
        CCrossEditView::CellList cells;
        view->GetCellList(cells);
        for (POSITION p = cells.GetHeadPosition(); p;) delete cells.GetNext(p);
        delete host;
        g_nCrossSize = savedSize;
        g_clrWorkViewBkColor = savedBk;
        g_clrGridColor = savedGrid;
        g_bUseInchSize = savedInch;
    }
    // At zoom 10 a client pixel is 10 units: scroll the point into view and click it.
    void ClickAt(int ux, int uy)
    {
        if (view->GetZoom() != 10.0) view->SetZoom(10.0, 0);
        // Puts the point about 100 pixels in from the corner: 6,000,000 units are content pixel
        // 600,000, so the bar goes to 599,900. The click uses the scroll read back, so it stays
        // right even if the bar clamps the value.
        view->horizontalScrollBar()->setValue(ux / 10 - 100);
        view->verticalScrollBar()->setValue(uy / 10 - 100);
        view->OnLButtonDown(0, CPoint(ux / 10 - view->GetScrollX(), uy / 10 - view->GetScrollY()));
    }

    int savedSize = 0, savedBk = 0, savedGrid = 0, savedInch = 0;
    QDialog* host = nullptr;
    CCrossEditView* view = nullptr;
};

// The second point lies one pixel before the origin and must fall in the cell above and to the
// left, which a division rounding toward zero would miss. A left or top edge belongs to the cell
// it opens: 5,995,500 is exactly three cells before the origin.
TEST_F(CrossEditViewTest, PaintingPutsOneCellOnTheGridAndRecoloursItTheSecondTime)
{
    struct Case {
        int x, y;
        CRect cell;
    };
    // Cells of 1,500 units laid out from the origin 6,000,000 both ways.
    const Case cases[] = {
        {6000000, 6000000, CRect(6000000, 6000000, 6001500, 6001500)},
        {5999990, 5999990, CRect(5998500, 5998500, 6000000, 6000000)},
        {5998500, 6001490, CRect(5998500, 6000000, 6000000, 6001500)},
        {6001500, 5998490, CRect(6001500, 5997000, 6003000, 5998500)},
        {5995500, 5995510, CRect(5995500, 5995500, 5997000, 5997000)},
    };
    view->SetToolMode(CCrossEditView::TOOL_PAINT);
    for (const Case& c : cases) {
        view->SetPaintColor(RGB(1, 2, 3));
        ClickAt(c.x, c.y);
        // The cases hit five different cells, so the first click appends at the tail and the
        // second must leave this count alone.
        const int count = view->m_CellList.GetCount();
        const CCrossCellData* cell = view->m_CellList.GetTail();
        EXPECT_EQ(cell->m_rcCell, c.cell) << c.x << "," << c.y;
        EXPECT_EQ(cell->m_clrCell, (int)RGB(1, 2, 3));
        EXPECT_EQ(cell->m_ptCross[0].x, c.cell.left);
        EXPECT_EQ(cell->m_ptCross[1].y, c.cell.bottom);
        EXPECT_EQ(cell->m_ptCross[2].y, c.cell.bottom);
        EXPECT_EQ(cell->m_ptCross[3].x, c.cell.right);
        view->SetPaintColor(RGB(9, 8, 7));
        ClickAt(c.x, c.y);
        EXPECT_EQ(view->m_CellList.GetCount(), count) << c.x << "," << c.y;
        EXPECT_EQ(view->m_CellList.GetTail()->m_clrCell, (int)RGB(9, 8, 7));
    }
    EXPECT_EQ(view->m_CellList.GetCount(), 5);
    // Painted cells do not extend the bounds, unlike cells handed over through SetCellList.
    EXPECT_TRUE(view->m_rcBound.IsRectEmpty());
}

TEST_F(CrossEditViewTest, HandedCellsAreBoundedFittedAndErasedWithTheirRectangleRepainted)
{
    CCrossEditView::CellList cells;
    cells.AddTail(Cell(6000000, 6000000, 6001500, 6001500, RGB(10, 20, 30)));
    cells.AddTail(Cell(6003000, 5997000, 6004500, 5998500, RGB(40, 50, 60)));
    view->SetCellList(cells);
    cells.RemoveAll();
    // The union of both cells: left and bottom come from the first, top and right from the second.
    EXPECT_EQ(view->m_rcBound, CRect(6000000, 5997000, 6004500, 6001500));
    EXPECT_EQ(view->GetPaintColor(), RGB(10, 20, 30));
    EXPECT_NE(view->GetZoom(), 1.0);

    view->SetToolMode(CCrossEditView::TOOL_ERASE);
    const double z = view->GetZoom();
    const int sx = view->GetScrollX(), sy = view->GetScrollY();
    // Empties the region collected so far. It is next read after both clicks, so the miss must not
    // invalidate anything outside the erased cell's area.
    view->TakeInvalidated();
    // Erasing where there is no cell does nothing.
    view->OnLButtonDown(0, CPoint(g_RoundHalfEven(6006500 / 100.0 * z) - sx, g_RoundHalfEven(5998000 / 100.0 * z) - sy));
    EXPECT_EQ(view->m_CellList.GetCount(), 2);
    view->OnLButtonDown(0, CPoint(g_RoundHalfEven(6003750 / 100.0 * z) - sx, g_RoundHalfEven(5997750 / 100.0 * z) - sy));
    ASSERT_EQ(view->m_CellList.GetCount(), 1);
    RECT r;
    CCrossEditView::ScaleDesignRect(z, CRect(6003000, 5997000, 6004500, 5998500), r);
    // The scaled cell in client pixels, grown by 32 on each side. QRect's corner constructor
    // includes the bottom right point, hence the 1 taken off.
    const QRect expected(QPoint(r.left - sx - 32, r.top - sy - 32), QPoint(r.right - sx + 32 - 1, r.bottom - sy + 32 - 1));
    EXPECT_EQ(view->TakeInvalidated(), QRegion(expected));
    // Erasing keeps the old bounds, although the erased cell alone gave them their top and right.
    EXPECT_EQ(view->m_rcBound, CRect(6000000, 5997000, 6004500, 6001500));
}

TEST_F(CrossEditViewTest, PickingPostsThePreviousToolEvenOnEmptyGround)
{
    CCrossEditView::CellList cells;
    cells.AddTail(Cell(6000000, 6000000, 6001500, 6001500, RGB(10, 20, 30)));
    view->SetCellList(cells);
    view->SetPaintColor(RGB(1, 1, 1));
    QSignalSpy spy(view, &CCrossEditView::toolChanged);
    view->SetToolMode(CCrossEditView::TOOL_ERASE);
    view->SetToolMode(CCrossEditView::TOOL_PICK);
    ClickAt(5990000, 5990000);
    EXPECT_EQ(view->GetToolMode(), (int)CCrossEditView::TOOL_ERASE);
    EXPECT_EQ(view->GetPaintColor(), RGB(1, 1, 1));
    // Posted: the host hears of it once the click is done.
    EXPECT_EQ(spy.count(), 0);
    QApplication::processEvents();
    // Exactly one signal: the SetToolMode calls above send none.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), (int)CCrossEditView::TOOL_ERASE);

    view->SetToolMode(CCrossEditView::TOOL_PAINT);
    view->SetToolMode(CCrossEditView::TOOL_PICK);
    ClickAt(6000700, 6000700);
    EXPECT_EQ(view->GetPaintColor(), RGB(10, 20, 30));
    EXPECT_EQ(view->GetToolMode(), (int)CCrossEditView::TOOL_PAINT);
}

TEST_F(CrossEditViewTest, GridShowsFromZoomOneTenth)
{
    for (double zoom : {0.1, 0.09}) {
        view->SetZoom(zoom, 0);
        // The zoom must be taken unclamped, or the second pass would not test the far side of the
        // limit. A cell is 1.5 pixels wide at 0.1 and 1.35 at 0.09.
        ASSERT_DOUBLE_EQ(view->GetZoom(), zoom);
        view->UpdateWindow();
        const QImage* img = view->GetSurfaceImage();
        int grid = 0;
        // The grid's COLORREF 0x0000FF is 0xFF0000 in QRgb order, and the mask drops alpha. No
        // cells were added and the background is white, so red pixels can only be grid.
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x)
                if ((img->pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++grid;
        if (zoom >= 0.1)
            EXPECT_GT(grid, 100) << zoom;
        else
            EXPECT_EQ(grid, 0) << zoom;
    }
}

}  // namespace

// Column assembly on whole runs and hand-built engines, and the drawing of what an engine kept.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>

#include "afxgdi.h"
#include "engine.h"
#include "test_support.h"

using namespace cambrin;
using cambrin_test::Points;
using cambrin_test::Region;

namespace {

// An engine filled by hand, so that a test can call single stages without a full Run on a region.
struct Bench {
    Region none;
    // The engine is built from none.list, so `none` has to be declared before it.
    CComplexToTwain engine{none.list};
    // The columns left in m_listTwain are freed here; tests that use an engine without a Bench
    // empty the list themselves.
    ~Bench() {
        while (!engine.m_listTwain.IsEmpty()) delete engine.m_listTwain.RemoveHead();
    }
    SUNKENLINE* AddOutline(const DPointList& pts) {
        auto* o = new SUNKENLINE;
        o->m_listPoint = pts;
        // The count is read before the outline is added, so outlines are numbered 0, 1, 2 in the
        // order of the calls.
        o->m_nLine = (int)engine.m_listOutline.GetCount();
        DPointList flat;
        // The bounds are taken from the flattened outline, so that control points lying off a
        // curve do not widen them.
        g_CurveListToPolyline(flat, pts, 1);
        g_GetBoundRectOfList(flat, o->m_rcBound);
        engine.m_listOutline.AddTail(o);
        return o;
    }
    // Only the kind and the two positions are set; the outline numbers and indices of both ends
    // keep their defaults.
    void AddSplit(dPOINT a, dPOINT b) {
        CSplitLine s;
        s.nJunctionKind = 3;
        s.interA.pt = a;
        s.interB.pt = b;
        engine.m_listSplit.AddTail(s);
    }
};

void ExpectColumnShape(const CTwainline* line) {
    EXPECT_FALSE(line->m_listRail1.IsEmpty());
    EXPECT_FALSE(line->m_listRail2.IsEmpty());
    // Direction points are stored as pairs, start then end, so an odd count would mean a broken
    // pair.
    EXPECT_EQ(line->m_listDirection.GetCount() % 2, 0);
    EXPECT_TRUE(line->m_listReserved.IsEmpty());
}

}  // namespace

TEST(Columns, OneOutlineWithoutSplitLinesIsOneColumnFromTheWholeSkeleton) {
    Region region;
    region.AddRect(0, 0, 60000, 10000);
    CComplexToTwain engine(region.list);
    engine.Run(nullptr);
    EXPECT_TRUE(engine.m_listSplit.IsEmpty());
    // With no split line the column has to come from the outline alone, and the render number is
    // still 0 afterwards.
    EXPECT_EQ(engine.m_nRender, 0);
    ASSERT_EQ(engine.m_listTwain.GetCount(), 1);
    const CTwainline* line = engine.m_listTwain.GetHead();
    ExpectColumnShape(line);
    EXPECT_GE(line->m_listDirection.GetCount(), 2);  // one pair per long stretch of the simplified path
    // The rails are the long sides: one at y 0, the other at y 10000.
    for (POSITION p = line->m_listRail1.GetHeadPosition(); p;) {
        const int y = line->m_listRail1.GetNext(p).y;
        // Either long side may come out as the first rail, so both heights are accepted.
        EXPECT_TRUE(y == 0 || y == 10000);
    }
    while (!engine.m_listTwain.IsEmpty()) delete engine.m_listTwain.RemoveHead();
}

TEST(Columns, OuterOutlineWithAHoleIsOneRingColumn) {
    Bench b;
    b.AddOutline(Points({dPOINT(0, 0), dPOINT(1000, 0), dPOINT(1000, 1000), dPOINT(0, 1000)}));
    b.AddOutline(Points({dPOINT(400, 400), dPOINT(600, 400), dPOINT(600, 600), dPOINT(400, 600)}));
    b.engine.AssembleColumns(nullptr);
    EXPECT_EQ(b.engine.m_nRender, 1);
    ASSERT_EQ(b.engine.m_listTwain.GetCount(), 1);
    const CTwainline* line = b.engine.m_listTwain.GetHead();
    ExpectColumnShape(line);
    // The outer rail starts at its (turned) first point; the hole at its point nearest to it.
    EXPECT_TRUE(line->m_listRail1.GetHead().x == 0 && line->m_listRail1.GetHead().y == 100000);
    // Columns use hundredths of the engine's unit, so (400, 600) becomes (40000, 60000). From the
    // outer start (0, 1000) that corner is about 566 away, the next nearest two about 721.
    EXPECT_TRUE(line->m_listRail2.GetHead().x == 40000 && line->m_listRail2.GetHead().y == 60000);
    // The same hole point, here still in the engine's own unit.
    EXPECT_TRUE(b.engine.m_ptDrawE.x == 400 && b.engine.m_ptDrawE.y == 600);
    // Both rails close on their first point.
    EXPECT_EQ(line->m_listRail1.GetTail().y, 100000);
    EXPECT_EQ(line->m_listRail2.GetTail().x, 40000);
}

// One outline, or an outer one with a single hole, can form a column without cuts; three outlines
// fit neither case.
TEST(Columns, ThreeOutlinesWithoutSplitLinesGiveNone) {
    Bench b;
    b.AddOutline(Points({dPOINT(0, 0), dPOINT(1000, 0), dPOINT(1000, 1000), dPOINT(0, 1000)}));
    b.AddOutline(Points({dPOINT(100, 100), dPOINT(200, 100), dPOINT(200, 200), dPOINT(100, 200)}));
    b.AddOutline(Points({dPOINT(600, 600), dPOINT(700, 600), dPOINT(700, 700), dPOINT(600, 700)}));
    b.engine.AssembleColumns(nullptr);
    EXPECT_TRUE(b.engine.m_listTwain.IsEmpty());
}

// Two cuts make three regions of a bar; the middle one is met from both cuts and kept once.
TEST(Columns, ARegionMetFromTwoSplitLinesIsStoredOnce) {
    Bench b;
    // The bar already has vertices at x 100 and 200 on both long sides, so each cut runs from
    // vertex to vertex.
    b.AddOutline(Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(200, 0), dPOINT(300, 0), dPOINT(300, 100),
                         dPOINT(200, 100), dPOINT(100, 100), dPOINT(0, 100)}));
    b.AddSplit(dPOINT(100, 0), dPOINT(100, 100));
    b.AddSplit(dPOINT(200, 0), dPOINT(200, 100));
    // The outlines are traced before the regions are collected, because this test bypasses Run and
    // has to order the stages itself.
    b.engine.TraceOutlines();
    b.engine.CollectRegions();
    ASSERT_EQ(b.engine.m_listRegion.GetCount(), 3);
    std::vector<double> lefts;
    for (POSITION p = b.engine.m_listRegion.GetHeadPosition(); p;) {
        const auto* r = b.engine.m_listRegion.GetNext(p);
        // Each cut adds its two ends to the regions on both sides: 8 vertices plus 2 x 2 shared
        // ones make 12, four for each of the three squares.
        EXPECT_EQ(r->pOutline->GetCount(), 4);
        EXPECT_EQ(r->nType, 1);
        double left = 1e9;
        for (POSITION q = r->pOutline->GetHeadPosition(); q;) left = std::min(left, r->pOutline->GetNext(q).x);
        lefts.push_back(left);
    }
    // The list is compared unsorted, which also fixes the order of storage: the middle region,
    // then the right one, then the left one.
    EXPECT_EQ(lefts, std::vector<double>({100, 200, 0}));
}

TEST(Columns, MarkedEndsNeedCornersBelow210Degrees) {
    // At N the corner is 90 degrees; at M 119 or 120 degrees.
    for (const double atM : {119.0, 120.0}) {
        // The last edge turns by 180 minus the wanted angle: for 119 it leaves M at 61 degrees to
        // the x axis, which makes the corner between the two edges 119.
        const double a = (180 - atM) * M_PI / 180;
        // Only vertices 1 and 2 carry the mark 100, so they are the one candidate pair, with N at
        // (0, 0) and M at (10, 0).
        std::vector<dPOINT> o = {dPOINT(0, 10), dPOINT(0, 0, 0, 100), dPOINT(10, 0, 0, 100),
                                 dPOINT(10 + 10 * std::cos(a), 10 * std::sin(a))};
        const auto ends = g_FindMarkedEnds(o);
        // 90 + 119 = 209 is below the limit and gives an end; 90 + 120 = 210 is on it and gives
        // none.
        if (atM == 119.0) {
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_TRUE(ends[0].s == 1 && ends[0].e == 2);
        } else {
            EXPECT_TRUE(ends.empty());
        }
    }
}

namespace {

// The image is declared before the device context, so it is destroyed after the context that is
// attached to it.
struct Canvas {
    QImage image{80, 60, QImage::Format_RGB32};
    CDC dc;
    Canvas() {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    // The box of the pixels of one colour; empty when there are none.
    QRect Box(QRgb colour) const {
        // A null QRect united with a pixel becomes that pixel, so the box needs no special first
        // case.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
        return box;
    }
};

}  // namespace

TEST(ResultDrawing, MarkersAndSplitLinesFollowScaleAndOffsets) {
    Bench b;
    b.AddSplit(dPOINT(10, 10), dPOINT(20, 10));
    const QRgb blue = qRgb(0, 0, 255);
    // Markers reach 4 pixels around each end at every scale. Scale 1 gives x from 10 - 4 = 6 to 20
    // + 4 = 24; scale 2 gives 20 - 4 = 16 to 40 + 4 = 44. With the switch at 0 the offset 10 is
    // subtracted after scaling, so that becomes 6 to 34, while y stays at 16 to 24.
    struct Case {
        int offsetSwitch;
        double scale;
        int offsetX;
        QRect box;
    } cases[] = {
        {1, 1.0, 0, QRect(QPoint(6, 6), QPoint(24, 14))},
        {1, 2.0, 0, QRect(QPoint(16, 16), QPoint(44, 24))},
        {0, 2.0, 10, QRect(QPoint(6, 16), QPoint(34, 24))},
        {1, 2.0, 10, QRect(QPoint(16, 16), QPoint(44, 24))},  // the switch on ignores the offsets
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, as marks from an earlier one would widen the box.
        Canvas canvas;
        CIDC2 idc{&canvas.dc, c.offsetSwitch, c.scale, c.offsetX, 0, 0};
        g_DrawEngine(&idc, b.engine);
        EXPECT_EQ(canvas.Box(blue), c.box) << c.scale << " " << c.offsetX;
    }
}

TEST(ResultDrawing, NoSplitLinesMeansNoBlueAndUnsetEndsLeaveNoMark) {
    Bench b;
    Canvas canvas;
    CIDC2 idc{&canvas.dc, 1, 1.0, 0, 0, 0};
    g_DrawEngine(&idc, b.engine);
    EXPECT_TRUE(canvas.Box(qRgb(0, 0, 255)).isEmpty());
    EXPECT_TRUE(canvas.Box(qRgb(0, 255, 0)).isEmpty());

    // The canvas is reused: it was just shown to hold no green, so green found now comes from
    // these two points.
    b.engine.m_listDrawD = Points({dPOINT(5, 30), dPOINT(50, 30)});
    g_DrawEngine(&idc, b.engine);
    EXPECT_FALSE(canvas.Box(qRgb(0, 255, 0)).isEmpty());
}

// Pictures of a few grouped shapes, for a person to look at: outlines grey, rails red and blue,
// direction pairs green, and the engine's own drawing on top.
TEST(ResultDrawing, PicturesOfGroupedShapes) {
    // The pictures are written only when the environment names a folder; otherwise the test is
    // skipped, not failed.
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    if (!dir) GTEST_SKIP() << "no test output folder";
    struct Shape {
        const char* name;
        std::vector<std::vector<CTPoint>> outlines;
    } shapes[] = {
        {"bar", {{{0, 0}, {60000, 0}, {60000, 12000}, {0, 12000}}}},
        {"tee", {{{0, 0}, {60000, 0}, {60000, 12000}, {36000, 12000}, {36000, 50000}, {24000, 50000}, {24000, 12000}, {0, 12000}}}},
        {"ell", {{{0, 0}, {12000, 0}, {12000, 38000}, {50000, 38000}, {50000, 50000}, {0, 50000}}}},
        {"ring", {{{0, 0}, {50000, 0}, {50000, 50000}, {0, 50000}}, {{15000, 15000}, {35000, 15000}, {35000, 35000}, {15000, 35000}}}},
        {"cross", {{{20000, 0}, {32000, 0}, {32000, 20000}, {52000, 20000}, {52000, 32000}, {32000, 32000}, {32000, 52000},
                    {20000, 52000}, {20000, 32000}, {0, 32000}, {0, 20000}, {20000, 20000}}}},
    };
    for (const Shape& s : shapes) {
        Region region;
        for (const auto& o : s.outlines) {
            // The region owns the outlines while its list holds plain pointers to them, so the
            // region has to live as long as the list is used.
            region.owned.push_back(std::make_unique<CComplexline>());
            for (const CTPoint& p : o) region.owned.back()->m_listPoint.AddTail(p);
            region.list.AddTail(region.owned.back().get());
        }
        CComplexToTwain engine(region.list);
        engine.Run(nullptr);
        QImage image(700, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        ASSERT_TRUE(dc.AttachImage(&image));
        // The offset is subtracted, so -40 moves the shapes 40 pixels in from the left edge. The
        // largest x, 60000, lands at 600 + 40 = 640, inside the width of 700.
        CIDC2 idc{&dc, 0, 1.0, -40, -40, 0};
        // Shapes and columns are in hundredths of the drawing unit, hence the division by 100.
        auto line = [&](COLORREF colour, const CTPoint& a, const CTPoint& b) {
            g_DrawSegment(colour, dPOINT(a.x / 100.0, a.y / 100.0), dPOINT(b.x / 100.0, b.y / 100.0), 1, &idc);
        };
        // The modulo joins the last corner back to the first, as the outlines do not repeat their
        // first point.
        for (const auto& o : s.outlines)
            for (size_t k = 0; k < o.size(); ++k) line(RGB(160, 160, 160), o[k], o[(k + 1) % o.size()]);
        for (POSITION p = engine.m_listTwain.GetHeadPosition(); p;) {
            const CTwainline* t = engine.m_listTwain.GetNext(p);
            for (const auto& [rail, colour] : {std::pair{&t->m_listRail1, RGB(220, 0, 0)}, {&t->m_listRail2, RGB(0, 0, 220)}})
                for (POSITION q = rail->GetHeadPosition(); q;) {
                    const CTPoint a = rail->GetNext(q);
                    // GetNext has already moved q on, so GetAt reads the following point without
                    // consuming it and consecutive segments share their ends.
                    if (q) line(colour, a, rail->GetAt(q));
                }
            for (POSITION q = t->m_listDirection.GetHeadPosition(); q;) {
                const CTPoint a = t->m_listDirection.GetNext(q);
                // Two points are taken per turn; a last one without a partner ends the loop before
                // GetNext is given a null position.
                if (!q) break;
                line(RGB(0, 160, 0), a, t->m_listDirection.GetNext(q));
            }
        }
        g_DrawEngine(&idc, engine);
        EXPECT_TRUE(image.save(QString::fromStdString(std::string(dir) + "/cambrin_" + s.name + ".png")));
        while (!engine.m_listTwain.IsEmpty()) delete engine.m_listTwain.RemoveHead();
    }
}

// A caller of the two libraries: it links only their shared objects and binds every export
// through the public headers.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "afxgdi.h"
#include "basolin/underlay_line.h"
#include "cambrin/group_complex.h"
#include "common/records.h"

namespace {

// The outlines belong to owned, while list holds the raw pointers that the exports take. A pointer
// read from list is therefore good only while its Region is alive.
struct Region {
    CTypedPtrList<CObList, CComplexline*> list;
    std::vector<std::unique_ptr<CComplexline>> owned;
    void AddSquare(int x0, int y0, int x1, int y1) {
        owned.push_back(std::make_unique<CComplexline>());
        for (const CTPoint& p : {CTPoint(x0, y0), CTPoint(x1, y0), CTPoint(x1, y1), CTPoint(x0, y1)})
            owned.back()->m_listPoint.AddTail(p);
        list.AddTail(owned.back().get());
    }
};

}  // namespace

TEST(LibraryExports, UnderlayLineAndRound) {
    Region region;
    region.AddSquare(0, 0, 200000, 200000);
    region.AddSquare(80000, 80000, 120000, 120000);
    CList<CTPoint, CTPoint> out;
    // The straight way from start to end would cut through the hole between 80000 and 120000, so
    // the line has to bend round it.
    EXPECT_EQ(CreateBasolin(region.list, CTPoint(90000, 40000), CTPoint(60000, 160000), 10000.0, out), 0);
    ASSERT_EQ(out.GetCount(), 5);
    EXPECT_EQ(out.GetHead().x, 90000);
    EXPECT_EQ(out.GetTail().y, 160000);
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give 2
    // and -2.
    EXPECT_EQ(basolin::round(2.5), 3.0);
    EXPECT_EQ(basolin::round(-2.5), -3.0);
}

TEST(LibraryExports, GroupClearAndDraw) {
    Region region;
    region.AddSquare(0, 0, 50000, 10000);
    CTypedPtrList<CObList, CTwainline*> out;
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&image));
    dc.SetBkMode(OPAQUE);
    CIDC2 idc{&dc, 1, 1.0, 0, 0, 0};
    // Both calls share one out list, so the second starts with whatever the first put there.
    g_GroupComplexToTwain(&idc, region.list, out);
    g_GroupComplexToTwain(&idc, region.list, out);
    g_DrawGroupComplexToTwain(&idc);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    g_ClearComplexToTwain();
    // Drawing straight after the clear must work too, and must leave the background mode as it was
    // set.
    g_DrawGroupComplexToTwain(&idc);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    for (POSITION p = out.GetHeadPosition(); p;) {
        CTwainline* line = out.GetNext(p);
        EXPECT_TRUE(line->m_listReserved.IsEmpty());
        // The caller frees the lines; GetNext has already moved p on, so the delete doesn't
        // disturb the walk.
        delete line;
    }
    // The exported record is made and freed across the boundary.
    std::unique_ptr<CTwainline> line(new CTwainline);
    line->m_listRail1.AddTail(CTPoint(1, 2));
    EXPECT_STREQ(line->GetRuntimeClass()->m_lpszClassName, "CTwainline");
}

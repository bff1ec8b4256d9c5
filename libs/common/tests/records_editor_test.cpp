#include <gtest/gtest.h>

#include "common/records.h"

TEST(EditorRecords, ExtraMemberIsNeverArchived) {
    CComplexline line;
    line.m_nReserved = 77;
    line.m_bClosed = 1;
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        line.Serialize(ar);
    }
    EXPECT_EQ(line.m_nReserved, 0);
    // version, closed, hole, rectangle, empty point count
    EXPECT_EQ(f.Data().size(), 4u + 4u + 1u + 16u + 2u);
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    CComplexline back;
    back.m_nReserved = 5;
    back.Serialize(ar);
    EXPECT_EQ(back.m_nReserved, 0);
    EXPECT_EQ(back.m_bClosed, 1);
}

TEST(EditorRecords, ComplexlineReadsTheSegmentationVersions) {
    // Version 2 as the segmentation library stores it: four more ints after the rectangle; a line
    // made there and saved in a design loads back whole.
    const BYTE bytes[] = {2, 0, 0, 0, 1, 0, 0, 0, 0,                               // version, closed, outer
                          0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0,          // rectangle
                          11, 0, 0, 0, 12, 0, 0, 0, 13, 0, 0, 0, 14, 0, 0, 0,      // the four ints
                          1, 0, 4, 0, 0, 0, 5, 0, 0, 0, 0, 1, 0, 0};               // one point
    CMemFile f(bytes, sizeof bytes);
    CArchive ar(&f, CArchive::load);
    CComplexline c;
    c.Serialize(ar);
    EXPECT_EQ(c.m_bClosed, 1);
    EXPECT_EQ(c.m_rcBound, CRect(0, 0, 9, 9));
    ASSERT_EQ(c.m_listPoint.GetCount(), 1);
    EXPECT_EQ(c.m_listPoint.GetHead().x, 4);
    EXPECT_EQ(c.m_listPoint.GetHead().nType, 1);
}

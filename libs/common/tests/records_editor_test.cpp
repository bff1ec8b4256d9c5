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

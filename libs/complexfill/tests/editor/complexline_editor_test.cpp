// The editor's build of the outline record writes the bytes that the library reads.
#include <gtest/gtest.h>

#include "../complexline_bytes.h"
#include "common/records.h"

// Stores two records through one list and compares the whole file, so a change in the order or
// width of the archived fields fails. The second record differs in its hole flag and its single
// point.
TEST(ComplexlineArchive, EditorBuildWritesTheListBytes) {
    CComplexline a, b;
    a.m_bClosed = 1;
    a.m_rcBound.SetRect(0, -10, 10000, 10000);
    a.m_listPoint.AddTail(CTPoint(0, -10));
    a.m_listPoint.AddTail(CTPoint(10000, 0, 0, 3));
    a.m_listPoint.AddTail(CTPoint(10000, 10000, 2));
    a.m_nReserved = 5;  // never archived
    b.m_bClosed = 1;
    b.m_bHole = 1;
    b.m_rcBound.SetRect(10, 10, 20, 20);
    b.m_listPoint.AddTail(CTPoint(10, 10, 3, 1));
    CTypedPtrList<CObList, CComplexline*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        list.Serialize(ar);
        // Flushes what the archive still buffers into f before the bytes are compared.
        ar.Close();
    }
    EXPECT_EQ(f.Data(), plorwin_test::TwoComplexlineBytes());
}

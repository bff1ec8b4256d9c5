/*
 * Checks two global values and the archive format of the outline records. A byte image is loaded
 * into a typed list, compared field by field and stored again, which must give identical bytes.
 * Records with an unknown version must stay as constructed and leave the archive just after the
 * version number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/records.h"
#include "complexline_bytes.h"
#include "library_frame.h"

TEST(LibraryFrame, Values) {
    EXPECT_EQ(plorwin::g_RandomSwitch, 0);
    EXPECT_DOUBLE_EQ(plorwin::g_Pi, std::acos(-1.0));
}

// The editor's list of outlines loads by class name in this library's own registry.
TEST(LibraryFrame, OutlinesFromTheEditorLoadByName) {
    const std::vector<BYTE> bytes = plorwin_test::TwoComplexlineBytes();
    // The archive names the class of each object, so loading depends on the registry knowing it.
    ASSERT_NE(AfxModuleClassRegistry().Find("CComplexline"), nullptr);
    ASSERT_NE(AfxModuleClassRegistry().Find("CDefinedSplit"), nullptr);
    // The list holds pointers to objects created while loading; the loop at the end deletes them.
    CTypedPtrList<CObList, CComplexline*> list;
    {
        CMemFile f(bytes.data(), (UINT)bytes.size());
        CArchive ar(&f, CArchive::load);
        list.Serialize(ar);
    }
    ASSERT_EQ(list.GetCount(), 2);
    CComplexline* a = list.GetHead();
    CComplexline* b = list.GetTail();
    EXPECT_EQ(a->m_bClosed, 1);
    EXPECT_EQ(a->m_bHole, 0);
    EXPECT_EQ(a->m_rcBound, CRect(0, -10, 10000, 10000));
    ASSERT_EQ(a->m_listPoint.GetCount(), 3);
    EXPECT_EQ(a->m_listPoint.GetAt(a->m_listPoint.FindIndex(1)).bSelect, 3);
    EXPECT_EQ(a->m_listPoint.GetTail().nType, 2);
    EXPECT_EQ(b->m_bHole, 1);
    EXPECT_EQ(b->m_listPoint.GetHead().nType, 3);

    // And this library's build writes the same bytes back.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        list.Serialize(ar);
        // Closing the archive flushes its buffer, so out holds all bytes before they are compared.
        ar.Close();
    }
    EXPECT_EQ(out.Data(), bytes);
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// Any version but 0 (the segmentation library's 1 and 2 too) leaves the record as constructed and
// consumes only the version.
TEST(LibraryFrame, UnknownVersionConsumesFourBytes) {
    for (BYTE version : {1, 2, 7}) {
        const BYTE bytes[] = {version, 0, 0, 0, 1, 0, 0, 0, 0xAA, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 0, 0};
        for (int which = 0; which < 2; ++which) {
            CMemFile f(bytes, sizeof bytes);
            CArchive ar(&f, CArchive::load);
            CComplexline line;
            CDefinedSplit split;
            // One record reads per pass while the other stays untouched, so the checks below hold
            // for both.
            if (which == 0) line.Serialize(ar); else split.Serialize(ar);
            EXPECT_EQ(line.m_bClosed, 0) << (int)version;
            EXPECT_EQ(line.m_bHole, 0) << (int)version;
            EXPECT_TRUE(line.m_rcBound.IsRectNull()) << (int)version;
            EXPECT_TRUE(line.m_listPoint.IsEmpty());
            EXPECT_EQ(split.m_bClosed, 0);
            int next = 0;
            // The four bytes after the version form the number 1, so reading 1 here proves that
            // nothing more was consumed.
            ar >> next;
            EXPECT_EQ(next, 1) << (int)version << " " << which;
        }
    }
}

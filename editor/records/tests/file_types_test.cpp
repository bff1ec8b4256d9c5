/*
 * Checks the lookups from a numeric file type code to its extension, description and file dialog
 * filter entry, plus the documents folder path. An unknown code gives empty strings, which the
 * filter turns into the *.* wildcard with a blank description.
 */
#include "records/file_types.h"

#include <gtest/gtest.h>

TEST(FileTypes, ExtensionsAndDescriptions) {
    EXPECT_EQ(g_GetFileTypeExt(0), L"NVD");
    EXPECT_EQ(g_GetFileTypeExt(2014), L"10O");
    EXPECT_EQ(g_GetFileTypeExt(1007), L"JPEG");
    EXPECT_EQ(g_GetFileTypeDesc(0), CString::FromUtf8("\n花样设计格式"));
    // 2001 to 2003 use string ids out of code order.
    EXPECT_EQ(g_GetFileTypeDesc(2001), L"\nTajima");
    EXPECT_EQ(g_GetFileTypeDesc(2002), L"\nBarudan");
    EXPECT_EQ(g_GetFileTypeDesc(2003), L"\nZSK");
    EXPECT_EQ(g_GetFileTypeDesc(2009), L"\nBabylock/Brother/Deco");
    // 2015 comes directly after the known code 2014.
    for (int unknown : {7, -1, 207, 1008, 2015}) {
        EXPECT_TRUE(g_GetFileTypeExt(unknown).IsEmpty()) << unknown;
        EXPECT_TRUE(g_GetFileTypeDesc(unknown).IsEmpty()) << unknown;
    }
}

TEST(FileTypes, FilterEntries) {
    struct Case { int code; int textOnly; const wchar_t* expected; };
    const Case cases[] = {
        {1006, 0, L"(*.PNG) PNG Bitmap (PNG)|*.PNG"},
        {2000, 0, L"(*.DST) \nTajima|*.DST"},
        {7, 0, L"(*.*) |*.*"},
        {200, 1, L"(*.DXF) \nAutoCAD"},
        {1000, 5, L"(*.BMP) Windows Bitmap (BMP)"},
    };
    // A nonzero textOnly, 1 or 5 here, drops the bar and the pattern after it.
    for (const Case& c : cases) EXPECT_EQ(g_GetFileTypeFilter(c.code, c.textOnly), c.expected) << c.code;
}

TEST(FileTypes, DocumentsFolderIsAbsoluteWhenPresent) {
    CString path = g_GetMyDocumentsPath();
    if (!path.IsEmpty()) {
        EXPECT_EQ(path[0], L'/');
    }
}

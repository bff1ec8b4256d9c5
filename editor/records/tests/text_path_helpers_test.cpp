/*
 * Pins down the path splitter, the caseless sort, the ANSI conversions and the lookup of resource
 * strings by language. The first three groups are plain input and output checks. The last one
 * changes the selected string table, which later lookups depend on, so its steps must run in the
 * order written.
 */
#include "records/text_path_helpers.h"

#include <gtest/gtest.h>

TEST(TextPathHelpers, SplitFullPath) {
    CString name, nameExt, dir, ext, driveDirName, driveDir;
    g_SplitFullPath(L"/home/u/designs/rose.tar.nvd", &name, &nameExt, &dir, &ext, &driveDirName, &driveDir);
    EXPECT_EQ(name, L"rose.tar");
    EXPECT_EQ(nameExt, L"rose.tar.nvd");
    EXPECT_EQ(dir, L"/home/u/designs/");
    EXPECT_EQ(ext, L"nvd");
    EXPECT_EQ(driveDirName, L"/home/u/designs/rose.tar");
    EXPECT_EQ(driveDir, L"/home/u/designs/");

    // The dot in the folder a.b must not be taken for the start of an extension. Null outputs are
    // skipped.
    g_SplitFullPath(L"/tmp/a.b/readme", &name, &nameExt, nullptr, &ext, nullptr, nullptr);
    EXPECT_EQ(name, L"readme");
    EXPECT_EQ(nameExt, L"readme");
    EXPECT_TRUE(ext.IsEmpty());

    // The split is at the last dot, so the first one stays in the name and the extension comes
    // without its own.
    g_SplitFullPath(L"pic..bmp", &name, nullptr, &dir, &ext, nullptr, &driveDir);
    EXPECT_EQ(name, L"pic.");
    EXPECT_EQ(ext, L"bmp");
    EXPECT_TRUE(dir.IsEmpty());
    EXPECT_TRUE(driveDir.IsEmpty());

    // With no outputs the call must simply return, and a null path must clear the name left from
    // the call before.
    g_SplitFullPath(L"/x/y.z", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_SplitFullPath(nullptr, &name, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(name.IsEmpty());
}

// A and a compare equal and keep their input order here: b, A, a, C becomes A, b, a, C after the
// first swap and A, a, b, C after the second.
TEST(TextPathHelpers, SortStringsNoCase) {
    CStringArray a;
    for (const wchar_t* s : {L"b", L"A", L"a", L"C"}) a.Add(s);
    g_SortStringsNoCase(a);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], L"A");
    EXPECT_EQ(a[1], L"a");
    EXPECT_EQ(a[2], L"b");
    EXPECT_EQ(a[3], L"C");

    CStringArray one;
    one.Add(L"z");
    g_SortStringsNoCase(one);
    EXPECT_EQ(one[0], L"z");
}

TEST(TextPathHelpers, WideToAnsi) {
    char buf[32];
    g_WideToAnsi(CString::FromUtf8("针迹.dst"), buf);
    EXPECT_STREQ(buf, "\xD5\xEB\xBC\xA3.dst");
    // Size 4 leaves room for three characters and the terminator.
    g_WideToAnsi(L"abcdef", buf, 4);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(g_WStringToString(CString::FromUtf8("绣x").ToWide()), "\xD0\xE5x");
    // The explicit length 5 carries the embedded zero into the string; the result must end before
    // it.
    EXPECT_EQ(g_WStringToString(std::wstring(L"ab\0cd", 5)), "ab");
}

TEST(ResourceTexts, BuiltInAndLanguageTables) {
    EXPECT_EQ(g_LoadResString(50200), CString::FromUtf8("(无效)"));
    EXPECT_TRUE(g_LoadResString(50099).IsEmpty());
    EXPECT_TRUE(g_LoadResString(0).IsEmpty());

    static const NRV_STRING_ENTRY english[] = {{50200, "(invalid)"}};
    // The built-in language cannot be replaced, and a language cannot be selected before it has
    // been registered.
    EXPECT_FALSE(g_RegisterStringTable(NRV_LANG_BUILTIN, english, 1));
    EXPECT_FALSE(g_SelectStringTable(1033));
    ASSERT_TRUE(g_RegisterStringTable(1033, english, 1));
    ASSERT_TRUE(g_SelectStringTable(1033));
    EXPECT_EQ(g_LoadResString(50200), L"(invalid)");
    // A language table stands alone: texts it lacks are empty, as with a language library.
    EXPECT_TRUE(g_LoadResString(50036).IsEmpty());
    // Besides the check that follows, this puts the selection back for tests that run later in the
    // same process.
    ASSERT_TRUE(g_SelectStringTable(NRV_LANG_BUILTIN));
    EXPECT_EQ(g_LoadResString(50036), CString::FromUtf8("换色"));
}

/*
 * Checks that CSettingsStore keeps profile values as text in a file, and how it treats missing,
 * malformed and removed entries. Most tests build a store on a file in a temporary folder, write
 * through it and read back, with defaults that differ from the stored values so that a fallback
 * shows. The last test goes through the program-wide store, whose file is chosen by an override.
 */
#include "afxwin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
CString ToC(const QString& s) { return CString::FromUtf8(s.toStdString()); }
} // namespace

TEST(Settings, ValuesAreWrittenAsTextAndReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString path = dir.filePath("settings.ini");
    {
        // The inner scope ends this store before the second one opens the file, so the values must
        // come from disk.
        CSettingsStore store(ToC(path));
        EXPECT_TRUE(store.WriteProfileInt(L"SYSTEM_PARA", L"g_nPickupShapeExit", -21));
        // The comma, equals sign and semicolon could be taken for INI syntax, and the other
        // characters test the encoding.
        EXPECT_TRUE(store.WriteProfileString(L"PALETTE_PARA", L"Brand7", L"Fil, \u00e9t=\u4e1d;"));
    }
    // A fresh store on the same file sees what was written.
    CSettingsStore store(ToC(path));
    EXPECT_EQ(store.GetProfileInt(L"SYSTEM_PARA", L"g_nPickupShapeExit", 5), -21);
    // An integer is stored as its decimal text, so it can be read as a string too.
    EXPECT_EQ(store.GetProfileString(L"SYSTEM_PARA", L"g_nPickupShapeExit"), CString(L"-21"));
    EXPECT_EQ(store.GetProfileString(L"PALETTE_PARA", L"Brand7", L"x"), CString(L"Fil, \u00e9t=\u4e1d;"));
    // Missing values give the default.
    EXPECT_EQ(store.GetProfileInt(L"SYSTEM_PARA", L"missing", 21), 21);
    EXPECT_EQ(store.GetProfileInt(L"NO_SECTION", L"g_nPickupShapeExit", 7), 7);
    EXPECT_EQ(store.GetProfileString(L"SYSTEM_PARA", L"missing", L"def"), CString(L"def"));
    EXPECT_EQ(store.GetProfileString(L"SYSTEM_PARA", L"missing"), CString());
}

TEST(Settings, NumbersReadAsTheCLibraryReadsThem) {
    QTemporaryDir dir;
    CSettingsStore store(ToC(dir.filePath("n.ini")));
    // Leading blanks are skipped and reading stops at the first non-digit, so "  -7xyz" gives -7.
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {{L"42", 42}, {L"  -7xyz", -7}, {L"+3", 3}, {L"abc", 0}, {L"", 0}, {L"2147483647", 2147483647},
                 {L"-2147483648", -2147483647 - 1}};
    for (const Case& c : cases) {
        store.WriteProfileString(L"S", L"v", c.text);
        // The default of 99 must never show: an entry that exists without digits reads as 0, and
        // only a missing one gives the default.
        EXPECT_EQ(store.GetProfileInt(L"S", L"v", 99), c.value) << CString(c.text).ToUtf8();
    }
}

TEST(Settings, NullValueRemovesEntryAndNullEntryRemovesSection) {
    QTemporaryDir dir;
    CSettingsStore store(ToC(dir.filePath("r.ini")));
    store.WriteProfileInt(L"A", L"x", 1);
    store.WriteProfileInt(L"A", L"y", 2);
    // A null value removes this one entry; y in the same section has to stay.
    store.WriteProfileString(L"A", L"x", nullptr);
    EXPECT_EQ(store.GetProfileInt(L"A", L"x", -1), -1);
    EXPECT_EQ(store.GetProfileInt(L"A", L"y", -1), 2);
    store.WriteProfileString(L"A", nullptr, nullptr);
    EXPECT_EQ(store.GetProfileInt(L"A", L"y", -1), -1);
}

TEST(Settings, ProgramStoreFollowsTheOverride) {
    QTemporaryDir dir;
    QString path = dir.filePath("program.ini");
    // The override outlasts this store access, so it is taken back below before the normal path is
    // checked.
    AfxSetSettingsFileOverride(ToC(path));
    EXPECT_TRUE(AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", 2));
    // The write has to reach the disk without a separate flush.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(AfxGetSettingsStore().GetFilePath(), ToC(path));
    AfxSetSettingsFileOverride(CString());
    // Without the override the store sits under the application key.
    EXPECT_NE(AfxGetSettingsStore().GetFilePath().Find(L"Norvane-Studio Quindo Software"), -1);
    EXPECT_FALSE(AfxGetProgramFolder().IsEmpty());
}

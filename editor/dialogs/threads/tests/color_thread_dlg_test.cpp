// The thread table dialog and its thread list files.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstring>
#include <vector>

#include "afxpath.h"
#include "afxsettings.h"
#include "controls/color_list.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/threads/color_thread_dlg.h"
#include "records/settings_access.h"

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// A thread list file written out by hand from its layout: 28 header bytes (14 UTF-16LE
// characters), int32 version, int32 count, 256 records of 124 bytes.
std::vector<BYTE> HandWrittenFile(int version, int count)
{
    // Built without g_FormatThreadList or the record structure, so a mistake in the layout code
    // cannot hide in the expected bytes.
    std::vector<BYTE> b;
    // Going through std::string leaves out the terminator: 14 characters, each followed by a zero
    // byte, make 28 bytes.
    for (char c : std::string("NORVANEDRAW TH")) b.insert(b.end(), {(BYTE)c, 0});
    auto put = [&b](int v) {
        for (int i = 0; i < 4; ++i) b.push_back((BYTE)((unsigned)v >> (8 * i)));
    };
    put(version);
    put(count);
    for (int i = 0; i < 256; ++i) {
        // Starting from zeros fixes the bytes behind each text, which the byte-for-byte
        // comparisons depend on.
        std::vector<BYTE> r(124, 0);
        r[0] = (BYTE)i;                                            // Number
        std::snprintf(reinterpret_cast<char*>(&r[4]), 16, "K%d", i);   // Code
        std::memcpy(&r[20], "Maker", 5);                           // Brand
        std::snprintf(reinterpret_cast<char*>(&r[52]), 64, "Thread %d", i);  // Explain
        // Red sits in the lowest byte, so record 7 has the colour RGB(10,7,30).
        r[116] = 10, r[117] = (BYTE)i, r[118] = 30;                // Color 0x001Eii0A
        // Record 7 gets 7 % 5 = 2, shown as "C"; record 4 gets 4, which has no letter.
        r[120] = (BYTE)(i % 5);                                    // SpaceType, 4 out of range
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

void Write(const QString& path, const std::vector<BYTE>& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), (qint64)bytes.size());
}

// A file that cannot be opened gives an empty vector, so a comparison with the expected bytes
// fails instead of passing unnoticed.
std::vector<BYTE> Read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray a = f.readAll();
    return std::vector<BYTE>(a.begin(), a.end());
}

// Sends the program folder and the settings file into a temporary folder and has the seam answer
// from queued replies instead of opening dialogs. These are global settings, so TearDown puts them
// back for the tests that follow.
class ThreadTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/program/")));
        AfxSetSettingsFileOverride(C(m_dir.filePath(QStringLiteral("settings.ini"))));
        g_DialogSeam().SetScripted(true);
        // The seam outlives each test, so texts and file requests recorded earlier are cleared
        // before anything is counted.
        g_DialogSeam().m_shownTexts.clear();
        g_DialogSeam().m_fileRequests.clear();
    }
    void TearDown() override
    {
        g_DialogSeam().SetScripted(false);
        AfxSetSettingsFileOverride(CString());
        AfxSetProgramFolderOverride(CString());
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(ThreadTable, SaveWritesTheLayoutByteForByteAndLoadsBack)
{
    const std::vector<BYTE> hand = HandWrittenFile(1, 77);
    CColorThreadDlg dlg;
    // The records start at byte 36, after the header, version and count.
    dlg.SetThreadTable(reinterpret_cast<const COLORWAY_PARA*>(hand.data() + 36));
    dlg.SetThreadCount(77);
    EXPECT_EQ(g_FormatThreadList(dlg.m_Table, 77), hand);
    ASSERT_TRUE(dlg.SaveThreadList(C(Path("a.TLB"))));
    EXPECT_EQ(Read(Path("a.TLB")), hand);
    EXPECT_EQ(hand.size(), 31780u);

    // A fresh dialog starts with a zeroed table and a count of 1, so matching data can only come
    // from the file.
    CColorThreadDlg other;
    ASSERT_TRUE(other.LoadThreadList(C(Path("a.TLB"))));
    EXPECT_EQ(other.GetThreadCount(), 77);
    EXPECT_EQ(std::memcmp(other.m_Table, dlg.m_Table, sizeof other.m_Table), 0);
}

TEST_F(ThreadTable, RefusedFilesLeaveTableAndCountAlone)
{
    std::vector<BYTE> wrongHeader = HandWrittenFile(1, 5);
    // Byte 2 is the low byte of the second header character; one wrong letter is enough for
    // refusal.
    wrongHeader[2] = 'X';
    std::vector<BYTE> shortByOne = HandWrittenFile(1, 5);
    // 31779 bytes with a valid header, version and count, so the length check alone refuses it.
    shortByOne.pop_back();
    const std::vector<std::vector<BYTE>> cases = {
        {1, 2, 3},  wrongHeader, HandWrittenFile(2, 5), HandWrittenFile(1, 0), HandWrittenFile(1, 257),
        shortByOne,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Write(Path("bad.TLB"), cases[i]);
        CColorThreadDlg dlg;
        COLORWAY_PARA before[256];
        // The 0x5A pattern differs from the files' records, so even a partial copy into the table
        // would show in the comparison.
        std::memset(before, 0x5A, sizeof before);
        dlg.SetThreadTable(before);
        dlg.SetThreadCount(9);
        EXPECT_FALSE(dlg.LoadThreadList(C(Path("bad.TLB"))));
        EXPECT_EQ(dlg.GetThreadCount(), 9);
        EXPECT_EQ(std::memcmp(dlg.m_Table, before, sizeof before), 0);
    }
    // Through the Load button: one message, nothing changed.
    CColorThreadDlg dlg;
    // bad.TLB still holds the last case of the loop, the file that is one byte short.
    dlg.SetThreadCount(3);
    dlg.OnInitDialog();
    // The queued reply stands for a user who confirms the file dialog: accepted, the path, and the
    // filter index.
    g_DialogSeam().m_fileAnswers.push_back({TRUE, C(Path("bad.TLB")), 1});
    dlg.OnLoad();
    EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(dlg.m_wndList->topLevelItemCount(), 3);
    ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_fileRequests[0].strFilter, CString(L"(*.TLB) Thread|*.TLB||"));
    // The folder exists because OnLoad asks for it before the file dialog is shown.
    EXPECT_TRUE(QDir(m_dir.path() + QStringLiteral("/program/ThreadLib")).exists());
}

TEST_F(ThreadTable, LoadedFileShowsItsRowsAndAddStopsAtTheTop)
{
    Write(Path("full.TLB"), HandWrittenFile(1, 256));
    CColorThreadDlg dlg;
    // Called directly, this fills the headers and rows without running the dialog modally.
    dlg.OnInitDialog();
    g_DialogSeam().m_fileAnswers.push_back({TRUE, C(Path("full.TLB")), 1});
    dlg.OnLoad();
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
    ASSERT_EQ(dlg.m_wndList->topLevelItemCount(), 256);
    QTreeWidgetItem* row = dlg.m_wndList->topLevelItem(7);
    EXPECT_EQ(row->text(0), QStringLiteral("RGB(10,7,30)"));
    EXPECT_EQ(row->text(1), QStringLiteral("Thread 7"));
    EXPECT_EQ(row->text(2), QStringLiteral("K7"));
    EXPECT_EQ(row->text(3), QStringLiteral("Maker"));
    EXPECT_EQ(row->text(4), QStringLiteral("C"));
    EXPECT_EQ(dlg.m_wndList->topLevelItem(4)->text(4), QString());  // density 4 shows nothing
    EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("4859"))->text().endsWith(QStringLiteral(" 256")));
    // With 256 threads OnAdd changes nothing and only scrolls to the last row.
    dlg.OnAdd();
    EXPECT_EQ(dlg.GetThreadCount(), 256);
    // The out-of-range density goes back out as it came.
    ASSERT_TRUE(dlg.SaveThreadList(C(Path("again.TLB"))));
    EXPECT_EQ(Read(Path("again.TLB")), HandWrittenFile(1, 256));
}

TEST_F(ThreadTable, RestoreDefaultsAddAndDelete)
{
    CColorThreadDlg dlg;
    dlg.SetThreadCount(64);
    dlg.SetUsedColors({0, 3});
    dlg.OnInitDialog();
    dlg.OnRestoreDefaults();
    // The first record, the last one in use and the last of the table: restoring covers all 256
    // although only 64 are listed.
    for (int i : {0, 63, 255}) {
        EXPECT_EQ(dlg.m_Table[i].Number, i);
        EXPECT_EQ(std::string(dlg.m_Table[i].Code), std::to_string(i + 1));
        EXPECT_EQ(std::string(dlg.m_Table[i].Explain), std::to_string(i + 1));
        EXPECT_EQ(dlg.m_Table[i].Color, RGB(0, 0, 191));
        EXPECT_EQ(dlg.m_Table[i].SpaceType, 0);
    }
    EXPECT_EQ(dlg.GetThreadCount(), 64);
    EXPECT_EQ(dlg.m_wndList->topLevelItem(0)->text(0), QStringLiteral("RGB(0,0,191)"));

    // Add shows the record already at the new index.
    std::strcpy(dlg.m_Table[64].Explain, "kept");
    dlg.OnAdd();
    EXPECT_EQ(dlg.GetThreadCount(), 65);
    EXPECT_EQ(dlg.m_wndList->topLevelItem(64)->text(1), QStringLiteral("kept"));
    // Delete takes the last thread only, never below one, never one in use.
    dlg.m_wndList->setCurrentItem(dlg.m_wndList->topLevelItem(10));
    dlg.OnDelete();
    EXPECT_EQ(dlg.GetThreadCount(), 64);
    EXPECT_EQ(dlg.m_wndList->topLevelItemCount(), 64);
    while (dlg.GetThreadCount() > 4) dlg.OnDelete();
    dlg.OnDelete();  // thread 4 (index 3) is in use
    EXPECT_EQ(dlg.GetThreadCount(), 4);

    // A new dialog has a count of 1 and no used flags, so it is the lower limit that stops this
    // delete.
    CColorThreadDlg one;
    one.OnInitDialog();
    one.OnDelete();
    EXPECT_EQ(one.GetThreadCount(), 1);
}

TEST_F(ThreadTable, SavedDefaultsComeBackOnRestore)
{
    // Settings are written only once the program has started.
    CSettingsAccess* settings = g_GetSettingsAccess();
    ASSERT_NE(settings, nullptr);
    // The settings object is shared by the tests, so its flag is remembered here and put back at
    // the end.
    const BOOL started = settings->m_bStartupComplete;
    settings->m_bStartupComplete = TRUE;
    CColorThreadDlg dlg;
    dlg.OnInitDialog();
    dlg.OnRestoreDefaults();
    dlg.m_Table[5].Color = RGB(1, 2, 3);
    std::strcpy(dlg.m_Table[5].Explain, "Rose");
    dlg.m_Table[6].Code[0] = 0;  // saved empty: the built-in text comes back
    dlg.OnSaveDefaults();
    // A second dialog with its own empty table: the changed colour and name can only reach it
    // through the settings.
    CColorThreadDlg again;
    again.OnInitDialog();
    again.OnRestoreDefaults();
    EXPECT_EQ(again.m_Table[5].Color, RGB(1, 2, 3));
    EXPECT_EQ(std::string(again.m_Table[5].Explain), "Rose");
    // Record 6 falls back to its built-in code, which is the index plus one.
    EXPECT_EQ(std::string(again.m_Table[6].Code), "7");
    settings->m_bStartupComplete = started;
}

TEST_F(ThreadTable, EditTakesBackOnlyTheThreadsInUse)
{
    CColorThreadDlg dlg;
    dlg.SetThreadCount(2);
    dlg.OnInitDialog();
    dlg.m_wndList->setCurrentItem(dlg.m_wndList->topLevelItem(1));
    // OnEdit needs the row to be both current and selected, so both are set here.
    dlg.m_wndList->topLevelItem(1)->setSelected(true);
    COLORWAY_PARA edited[256];
    std::memcpy(edited, dlg.m_Table, sizeof edited);
    edited[1].Color = RGB(9, 8, 7);
    // With a count of 2, index 1 is in use and index 2 is not. This change must be dropped, which
    // leaves the colour of record 2 at 0.
    edited[2].Color = RGB(6, 6, 6);
    // The reply has two parts: IDOK as the result and a map with the table the edit dialog would
    // have returned.
    g_DialogSeam().m_answers.push_back(IDOK);
    g_DialogSeam().m_valueAnswers.push_back(
        {{QStringLiteral("m_ThreadTable"), QByteArray(reinterpret_cast<const char*>(edited), sizeof edited)}});
    g_DialogSeam().m_dialogRequests.clear();
    dlg.OnEdit();
    ASSERT_EQ(g_DialogSeam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_dialogRequests[0].className, "CEmbColorParaDlg");
    EXPECT_EQ(g_DialogSeam().m_dialogRequests[0].values.value(QStringLiteral("m_nCurrentIndex")).toInt(), 1);
    EXPECT_EQ(dlg.m_Table[1].Color, RGB(9, 8, 7));
    EXPECT_EQ(dlg.m_Table[2].Color, 0u);
    EXPECT_EQ(dlg.m_wndList->topLevelItem(1)->text(0), QStringLiteral("RGB(9,8,7)"));
}

}  // namespace

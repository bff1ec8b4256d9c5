/*
 * Drives the shortcut table through its defaults, the settings store, its binary file format and
 * the folder lookup. A table is a list of groups, each holding a list of records, and the helpers
 * either find one record in it or flatten it for a byte comparison. The fixture redirects the
 * settings file and the program folder into a temporary directory before a test builds its tables.
 * File tests save a table, replace or cut the bytes of the last group, and load the result again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include "afxarchive.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "records/hotkeys.h"
#include "records/settings_access.h"
#include "records/tests/shortcut_file_fixture.h"

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// Returns a pointer into the table's own list, so a test can edit the record in place. An id that
// is not in the table gives null, and the tests dereference the result directly, so they must ask
// for ids the table holds.
HOTKEYITEM* Find(CSysHotKey& t, int id)
{
    for (POSITION p = t.m_listSorts.GetHeadPosition(); p;) {
        CHotKeySort* s = t.m_listSorts.GetNext(p);
        for (POSITION q = s->m_listItems.GetHeadPosition(); q;) {
            HOTKEYITEM& it = s->m_listItems.GetNext(q);
            if (it.nID == id) return &it;
        }
    }
    return nullptr;
}

std::vector<HOTKEYITEM> Items(const CSysHotKey& t)
{
    std::vector<HOTKEYITEM> out;
    for (POSITION p = t.m_listSorts.GetHeadPosition(); p;) {
        const CHotKeySort* s = t.m_listSorts.GetNext(p);
        for (POSITION q = s->m_listItems.GetHeadPosition(); q;) out.push_back(s->m_listItems.GetNext(q));
    }
    return out;
}

// Compares whole records as raw bytes, padding included. The size check comes first because memcmp
// reads a.size() records from both arrays, and empty tables skip the call.
bool Same(const std::vector<HOTKEYITEM>& a, const std::vector<HOTKEYITEM>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(HOTKEYITEM)) == 0);
}

// Feeds the bytes of a single group to Serialize without the table header around it. Exceptions
// from the archive pass through to the caller.
void ReadGroup(CHotKeySort& sort, const std::vector<uint8_t>& bytes)
{
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    sort.Serialize(ar);
}

class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AfxSetSettingsFileOverride(C(m_dir.filePath(QStringLiteral("settings.ini"))));
        AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/")));
    }
    void TearDown() override
    {
        // The overrides are not members of the fixture, so they would outlast it if they were not
        // reset here.
        AfxSetSettingsFileOverride(CString());
        AfxSetProgramFolderOverride(CString());
    }
    // Returns the raw bytes of the saved table. The file saved.SHT stays in the temporary
    // directory, and the round trip test loads it from there.
    QByteArray Saved(const CSysHotKey& t)
    {
        const QString path = m_dir.filePath(QStringLiteral("saved.SHT"));
        EXPECT_TRUE(t.SaveFile(C(path)));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString Write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("load.SHT"));
        QFile f(path);
        // Truncate matters because the damaged file test reuses this name: a shorter file must not
        // keep the tail of the one before it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // Removes the directory with its files when the fixture is destroyed, which happens after
    // TearDown.
    QTemporaryDir m_dir;
};

QByteArray Bytes(const std::vector<uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), (int)v.size()); }

}  // namespace

TEST_F(Shortcuts, FreshTableHoldsTheDefaultsWithFixedKeysKeptButNeverAccelerators)
{
    CSysHotKey t;
    // Expected records per group, indexed by group number, which equals the position in the list.
    // They add up to the 285 checked below, so a new default changes both.
    const int counts[14] = {17, 40, 30, 31, 11, 15, 49, 41, 5, 20, 9, 11, 4, 2};
    int i = 0, total = 0;
    for (POSITION p = t.m_listSorts.GetHeadPosition(); p; ++i) {
        const CHotKeySort* s = t.m_listSorts.GetNext(p);
        EXPECT_EQ(s->m_nSort, i);
        EXPECT_EQ(s->m_listItems.GetCount(), counts[i]) << i;
        total += (int)s->m_listItems.GetCount();
    }
    EXPECT_EQ(total, 285);
    // Fixed records with a key end with flags 0; configurable ones keep 2.
    EXPECT_EQ(Find(t, 203)->nFlags, 0);
    EXPECT_EQ(Find(t, 1887)->nFlags, 0);
    EXPECT_EQ(Find(t, 205)->nFlags, 2);
    EXPECT_EQ(Find(t, 1800)->uVirtKey, 'G');

    CString group;
    // The lookup matches modifiers and key together and hands back the group's name through the
    // last argument. The pair of 7 and Q is bound to nothing and gives null.
    const HOTKEYITEM* copy = t.FindItemByKey(2, 'C', group);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nCmdID, 57634);
    EXPECT_FALSE(group.IsEmpty());
    EXPECT_EQ(t.FindItemByKey(7, 'Q', group), nullptr);
    // 99 lies outside the group numbers 0 to 13: such a group is named Unknown and starts without
    // records.
    EXPECT_EQ(CHotKeySort(99).GetSortName(), CString(L"Unknown"));
    EXPECT_EQ(CHotKeySort(99).m_listItems.GetCount(), 0);

    CList<HOTKEYITEM, const HOTKEYITEM&> acc;
    t.GetAcceleratorItems(acc);
    std::vector<int> cmds;
    for (POSITION p = acc.GetHeadPosition(); p;) cmds.push_back(acc.GetNext(p).nCmdID);
    for (int cmd : {33216, 57607, 32964}) EXPECT_NE(std::find(cmds.begin(), cmds.end(), cmd), cmds.end()) << cmd;
    // 57634 is the command of the record found by its key above, so having a key is not enough to
    // enter the accelerator list.
    for (int cmd : {32911, 32870, 57634, 57643}) EXPECT_EQ(std::find(cmds.begin(), cmds.end(), cmd), cmds.end()) << cmd;

    // Only a registration carried over with a window is given up.
    EXPECT_EQ(t.UnregisterAll(), 0);
    CSysHotKey other;
    // Only a non-null window matters here, so the address of the table itself will do.
    other.m_hWnd = &other;
    Find(other, 205)->nFlags |= HOTKEY_REGISTERED;
    // The copy takes over the window together with the registered flag. UnregisterAll then counts
    // that one record, clears the window and leaves the flags at 2.
    t.CopyFrom(other);
    EXPECT_EQ(t.UnregisterAll(), 1);
    EXPECT_EQ(t.m_hWnd, nullptr);
    EXPECT_EQ(Find(t, 205)->nFlags, 2);
}

TEST_F(Shortcuts, StoredPairsLoadAndAHalfKeyIsMarkedIncomplete)
{
    CSettingsAccess* settings = g_GetSettingsAccess();
    ASSERT_NE(settings, nullptr);
    // The flag belongs to the shared settings object, so its value is kept here and put back at
    // the end of the test.
    const BOOL started = settings->m_bStartupComplete;
    settings->m_bStartupComplete = TRUE;
    // Modifiers without a key make half a shortcut: record 1201 must load as 2 and 0 and gain
    // HOTKEY_INCOMPLETE.
    settings->WriteSettingInt(L"SHORTCUT_PARA", L"fuModifiers[1201]", 2);
    settings->WriteSettingInt(L"SHORTCUT_PARA", L"uVirtKey[1201]", 0);
    CSysHotKey t;
    t.LoadFromProfile();
    EXPECT_EQ(Find(t, 1201)->fuModifiers, 2);
    EXPECT_EQ(Find(t, 1201)->uVirtKey, 0);
    EXPECT_EQ(Find(t, 1201)->nFlags, 2 | HOTKEY_INCOMPLETE);
    // A single key of the defaults is incomplete too; a full pair is not.
    EXPECT_EQ(Find(t, 1800)->nFlags, 2 | HOTKEY_INCOMPLETE);
    EXPECT_EQ(Find(t, 205)->nFlags, 2);

    Find(t, 3304)->uVirtKey = 'J';
    t.SaveToProfile();
    EXPECT_EQ(settings->ReadSettingInt(L"SHORTCUT_PARA", L"uVirtKey[3304]", 0), 'J');
    // Fixed records are never stored.
    EXPECT_EQ(settings->GetProfileString(L"SHORTCUT_PARA", L"uVirtKey[203]", L"none"), CString(L"none"));
    settings->m_bStartupComplete = started;
}

TEST_F(Shortcuts, FileRoundTripsAndEndsInTheHandWrittenHelpGroup)
{
    CSysHotKey t;
    // These values make the last group equal to the bytes of kHelpGroupCtrlF1. The Q on record
    // 1200 is a further edit that has to survive the trip.
    Find(t, 3800)->fuModifiers = 2;
    Find(t, 3800)->uVirtKey = 112;
    Find(t, 1200)->uVirtKey = 'Q';
    const QByteArray bytes = Saved(t);
    // Table int32 0, then group 0: version 0, category 0.
    EXPECT_EQ(bytes.left(12), QByteArray(12, '\0'));
    EXPECT_TRUE(bytes.endsWith(Bytes(shortcutfixture::kHelpGroupCtrlF1))) << bytes.right(60).toHex().toStdString();

    CSysHotKey fresh;
    ASSERT_TRUE(fresh.LoadFile(C(m_dir.filePath(QStringLiteral("saved.SHT")))));
    EXPECT_TRUE(Same(Items(fresh), Items(t)));
    EXPECT_EQ(Find(fresh, 1200)->uVirtKey, 'Q');

    // The same file with the Help group's count in its long form.
    const QByteArray head = bytes.left(bytes.size() - (int)shortcutfixture::kHelpGroupCtrlF1.size());
    CSysHotKey longer;
    ASSERT_TRUE(longer.LoadFile(C(Write(head + Bytes(shortcutfixture::kHelpGroupLongCount)))));
    // 4 and 113 differ from the saved 2 and 112, which shows that the record came from the swapped
    // bytes.
    EXPECT_EQ(Find(longer, 3800)->fuModifiers, 4);
    EXPECT_EQ(Find(longer, 3800)->uVirtKey, 113);
    EXPECT_EQ(Find(longer, 3803)->nCmdID, 57664);
}

TEST_F(Shortcuts, DamagedFilesThrowAndLeaveTheTableWhole)
{
    // The undamaged group is read through the same helper first, so a throw further down comes
    // from the damage and not from the helper.
    CHotKeySort help(13);
    ReadGroup(help, shortcutfixture::kHelpGroupLongCount);
    EXPECT_EQ(help.m_listItems.GetCount(), 2);

    // Dropping 5 bytes ends the data inside the group, and three bytes are too few for even the
    // first four byte field of the header.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(shortcutfixture::kHelpGroupCtrlF1.begin(), shortcutfixture::kHelpGroupCtrlF1.end() - 5)},
        {"over-counted", shortcutfixture::kHelpGroupOverCounted},
        {"wrong category", shortcutfixture::kHelpGroupAsWindow},
        {"short header", {0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CHotKeySort sort(13);
        bool threw = false;
        try {
            ReadGroup(sort, c.bytes);
        } catch (CArchiveException* e) {
            threw = true;
            // MFC exceptions are thrown as pointers, and the handler that keeps one has to release
            // it.
            e->Delete();
        }
        EXPECT_TRUE(threw) << c.name;
    }

    CSysHotKey t;
    Find(t, 1200)->uVirtKey = 'Q';
    const QByteArray bytes = Saved(t);
    // The groups before the damage read fine: nothing of them may be kept.
    CSysHotKey target;
    // W here against Q in the file: if a failed load kept any group it had already read, the
    // comparison with before would show it.
    Find(target, 1200)->uVirtKey = 'W';
    const std::vector<HOTKEYITEM> before = Items(target);
    const QByteArray head = bytes.left(bytes.size() - (int)shortcutfixture::kHelpGroupCtrlF1.size());
    for (const QByteArray& damaged : {bytes.left(bytes.size() / 2), head + Bytes(shortcutfixture::kHelpGroupOverCounted),
                                      head + Bytes(shortcutfixture::kHelpGroupAsWindow)}) {
        EXPECT_FALSE(target.LoadFile(C(Write(damaged))));
        EXPECT_TRUE(Same(Items(target), before));
    }
    // A missing file is reported like a damaged one, by a false return and not by an exception.
    EXPECT_FALSE(target.LoadFile(C(m_dir.filePath(QStringLiteral("missing.SHT")))));
}

TEST_F(Shortcuts, ShortcutFolderIsMadeBesideTheProgram)
{
    // Nothing in the test creates ShortCutLib, so the call itself must do so. The returned path
    // ends in a slash, ready for a file name.
    const CString folder = g_GetShortcutFolder();
    EXPECT_EQ(folder, C(m_dir.path() + QStringLiteral("/ShortCutLib/")));
    EXPECT_TRUE(QFile::exists(m_dir.path() + QStringLiteral("/ShortCutLib")));
}

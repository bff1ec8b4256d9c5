// The shortcut page over a frame's shortcut table: keys captured and assigned as a user does, and
// shortcut files saved and loaded through the scripted file dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "dialogs/dialog_text.h"
#include "dialogs/options/shortcut_page.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "records/tests/shortcut_file_fixture.h"
#include "tools/tests/tool_test_support.h"

namespace {

// Gives the page one table for both reading and editing, and counts accelerator rebuilds so that a
// test can tell whether a change was passed on to the frame.
class ShortcutFrame : public CFrameServices {
public:
    const CSysHotKey* GetShortcutTable() override { return &table; }
    CSysHotKey* GetEditableShortcutTable() override { return &table; }
    void RebuildAccelerators() override { ++rebuilds; }
    CSysHotKey table;
    int rebuilds = 0;
};

QByteArray Bytes(const std::vector<uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), (int)v.size()); }

class ShortcutPage : public ::testing::Test {
protected:
    // The folder override, the frame services and the scripted seam are set before the page is
    // created, so the page never works on another table or opens a real message box.
    void SetUp() override
    {
        tooltest::EnsureApp();
        ASSERT_TRUE(dir.isValid());
        AfxSetProgramFolderOverride(CString::FromUtf8((dir.path() + QStringLiteral("/program/")).toStdString()));
        g_SetFrameServices(&frame);
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_shownTexts.clear();
        page = new CConfigShortCutDlg;
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    }
    // The page goes first, while the frame it was given is still registered. Unused answers are
    // dropped, because the seam is shared and the next test would otherwise receive them.
    void TearDown() override
    {
        delete page;
        g_DialogSeam().m_answers.clear();
        g_DialogSeam().m_fileAnswers.clear();
        g_DialogSeam().SetScripted(false);
        g_SetFrameServices(nullptr);
        AfxSetProgramFolderOverride(CString());
    }
    // Controls carry their id as object name. The result is null when no child has that name and
    // type, so a wrong type parameter fails at the first use.
    template <class T = QWidget>
    T* W(int id) { return page->findChild<T*>(QString::number(id)); }
    void Choose(int group, int row)
    {
        W<QComboBox>(4661)->setCurrentIndex(group);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to make the page fill its command list.
        emit W<QComboBox>(4661)->activated(group);
        W<QListWidget>(4665)->setCurrentRow(row);
    }
    // Presses the keys in the capture edit: modifiers first, as they are held.
    void Capture(std::initializer_list<Qt::Key> keys)
    {
        QWidget* edit = W(4667);
        edit->setFocus();
        // The keys are pressed and not released, and no modifier state is passed along, so the
        // page itself has to remember a Ctrl or Shift pressed before the main key.
        for (Qt::Key k : keys) QTest::keyPress(edit, k);
    }
    // Reads the table directly and not through the page, so the checks do not depend on what the
    // lists show. Group and row must exist, as the positions are not tested.
    const HOTKEYITEM& Item(int group, int row)
    {
        CHotKeySort* sort = frame.table.m_listSorts.GetAt(frame.table.m_listSorts.FindIndex(group));
        return sort->m_listItems.GetAt(sort->m_listItems.FindIndex(row));
    }
    QString Path(const char* name) { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    void AnswerFile(const QString& path) { g_DialogSeam().m_fileAnswers.push_back({TRUE, CString::FromUtf8(path.toStdString()), 1}); }
    // The answer has to be queued before OnSave, which asks for a path. The result is empty when
    // no file was written.
    QByteArray Save(const char* name)
    {
        AnswerFile(Path(name));
        page->OnSave();
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Uses a save as a snapshot of the whole table, so two states can be compared byte for byte.
    // Each call overwrites the same file.
    QByteArray TableBytes() { return Save("now.SHT"); }
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir;
    ShortcutFrame frame;
    // Owned by the fixture and deleted in TearDown; a test that replaces the page must delete the
    // old one first.
    CConfigShortCutDlg* page = nullptr;
};

}  // namespace

TEST_F(ShortcutPage, KeyTextsNameTheModifiersAndTheKey)
{
    // The modifier bits are 1 for Alt, 2 for Ctrl and 4 for Shift. The text lists them as Ctrl,
    // Alt, Shift whatever their numeric order, and 0x70 is the virtual key code of F1.
    EXPECT_EQ(CConfigShortCutDlg::KeyText(2 | 1 | 4, 0x70), QStringLiteral("Ctrl+Alt+Shift+F1"));
    EXPECT_EQ(CConfigShortCutDlg::KeyText(0, 0x21), QStringLiteral("Page Up"));
    EXPECT_EQ(CConfigShortCutDlg::KeyText(4, 0x2D), QStringLiteral("Shift+Ins"));
    EXPECT_EQ(CConfigShortCutDlg::KeyText(2, 'N'), QStringLiteral("Ctrl+N"));
    // Modifiers without a key still give a text, which is what the capture edit needs while the
    // user is only holding Ctrl.
    EXPECT_EQ(CConfigShortCutDlg::KeyText(2, 0), QStringLiteral("Ctrl"));
    EXPECT_EQ(CConfigShortCutDlg::KeyText(0, 0), QString());
}

TEST_F(ShortcutPage, OpensOnTheFirstGroupAndEnablesByTheChosenCommand)
{
    EXPECT_EQ(W<QComboBox>(4661)->count(), HOTKEY_SORT_COUNT);
    EXPECT_EQ(W<QListWidget>(4665)->currentRow(), 0);
    EXPECT_EQ(W<QListWidget>(4666)->item(0)->text(), QStringLiteral("Ctrl+N"));
    EXPECT_FALSE(W(4662)->isVisible());
    // New is fixed: nothing can be assigned to it.
    EXPECT_FALSE(W(4667)->isEnabled());
    EXPECT_FALSE(W(4671)->isEnabled());
    // A configurable command without a key: an empty key list, Remove off.
    Choose(0, 5);  // 57604, which has no key
    EXPECT_EQ(W<QListWidget>(4666)->count(), 0);
    EXPECT_TRUE(W(4667)->isEnabled());
    EXPECT_FALSE(W(4671)->isEnabled());
    // Assign needs a captured key as well as a configurable command, so it is still off here.
    EXPECT_FALSE(W(4663)->isEnabled());
    EXPECT_EQ(W<QLabel>(4664)->text(), W<QListWidget>(4665)->currentItem()->text());

    // Ctrl then Shift held tick both checks; unticking Ctrl clears only its bit.
    Capture({Qt::Key_Control, Qt::Key_Shift});
    EXPECT_TRUE(W<QCheckBox>(4668)->isChecked());
    EXPECT_TRUE(W<QCheckBox>(4670)->isChecked());
    // The click is aimed near the left edge, at the box itself, because the middle of a wide check
    // box may lie beyond its text, where a click does nothing.
    QTest::mouseClick(W(4668), Qt::LeftButton, {}, QPoint(6, W(4668)->height() / 2));
    EXPECT_FALSE(W<QCheckBox>(4668)->isChecked());
    EXPECT_TRUE(W<QCheckBox>(4670)->isChecked());
    // Shift is still ticked, so F5 completes a key that can be assigned.
    Capture({Qt::Key_F5});
    EXPECT_TRUE(W(4663)->isEnabled());
}

// The groups read as words, without the menus' mnemonic marks, and every label shown names
// something.
TEST_F(ShortcutPage, GroupsReadAsWordsAndNoLabelStandsAlone)
{
    // The string table is a global choice, so the one in force is kept and put back for the tests
    // that follow.
    const int table = g_GetStringTableLanguage();
    for (int language : {NRV_LANG_ENGLISH, NRV_LANG_BUILTIN}) {
        g_SelectStringTable(language);
        // A new page is built after each switch, so that its texts are taken from the table just
        // selected.
        delete page;
        page = new CConfigShortCutDlg;
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        auto* groups = W<QComboBox>(4661);
        ASSERT_EQ(groups->count(), HOTKEY_SORT_COUNT);
        for (int i = 0; i < groups->count(); ++i) {
            EXPECT_FALSE(groups->itemText(i).contains(QLatin1Char('&'))) << groups->itemText(i).toStdString();
            EXPECT_FALSE(groups->itemText(i).trimmed().isEmpty()) << i;
        }
        if (language == NRV_LANG_ENGLISH) EXPECT_EQ(groups->itemText(0), QStringLiteral("File"));
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisible()) EXPECT_NE(l->text(), g_DialogText(53218)) << "the label of the hidden editor list shows";
    }
    g_SelectStringTable(table);
}

TEST_F(ShortcutPage, AssigningAKeyHeldElsewhereAsksAndMovesItOnlyOnOk)
{
    Choose(0, 5);  // 57604, which has no key
    // Ctrl+N belongs to the first command of the first group, which makes this assignment a
    // conflict.
    Capture({Qt::Key_Control, Qt::Key_N});
    ASSERT_TRUE(W(4663)->isEnabled());

    g_DialogSeam().m_answers.push_back(IDCANCEL);
    QTest::mouseClick(W(4663), Qt::LeftButton);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_TRUE(g_DialogSeam().m_shownTexts[0].ToUtf8().find("\n\n命令: ") != std::string::npos);
    // After Cancel both commands are as before, and no rebuild has been asked for.
    EXPECT_EQ(Item(0, 0).uVirtKey, 'N');
    EXPECT_EQ(Item(0, 5).uVirtKey, 0);
    EXPECT_EQ(frame.rebuilds, 0);

    g_DialogSeam().m_answers.push_back(IDOK);
    QTest::mouseClick(W(4663), Qt::LeftButton);
    EXPECT_EQ(Item(0, 0).uVirtKey, 0);
    // The former holder loses the modifiers together with the key; a leftover Ctrl bit would
    // remain as half a shortcut.
    EXPECT_EQ(Item(0, 0).fuModifiers, 0);
    EXPECT_EQ(Item(0, 5).uVirtKey, 'N');
    EXPECT_EQ(Item(0, 5).fuModifiers, 2);
    // Taking the key from one command and giving it to the other counts as one change, with a
    // single rebuild.
    EXPECT_EQ(frame.rebuilds, 1);
    EXPECT_EQ(W<QListWidget>(4666)->item(0)->text(), QStringLiteral("Ctrl+N"));
    // The edit is emptied but keeps the key, which is now the command's own: Assign stays off.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(W(4667))->text().isEmpty());
    EXPECT_FALSE(W(4663)->isEnabled());

    // Remove takes the key away.
    ASSERT_TRUE(W(4671)->isEnabled());
    QTest::mouseClick(W(4671), Qt::LeftButton);
    EXPECT_EQ(Item(0, 5).uVirtKey, 0);
    EXPECT_EQ(W<QListWidget>(4666)->count(), 0);
    EXPECT_EQ(frame.rebuilds, 2);

    // Reset brings every default back.
    QTest::mouseClick(W(4672), Qt::LeftButton);
    // New cannot be edited by hand, but Reset gives it back the key that the assignment took away.
    EXPECT_EQ(Item(0, 0).uVirtKey, 'N');
    EXPECT_EQ(frame.rebuilds, 3);
}

TEST_F(ShortcutPage, SaveWritesTheShortcutFileAndDamagedFilesChangeNothing)
{
    // Help, its first command given Ctrl+F1.
    Choose(13, 0);
    Capture({Qt::Key_Control, Qt::Key_F1});
    QTest::mouseClick(W(4663), Qt::LeftButton);
    const QByteArray good = Save("keys.SHT");
    const QByteArray help = Bytes(shortcutfixture::kHelpGroupCtrlF1);
    // Help is the last group in the file. The test stops here if it is not, because the damaged
    // files below are made by cutting exactly this tail off and putting another in its place.
    ASSERT_TRUE(good.endsWith(help));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(g_GetShortcutFolder().ToUtf8())));
    const QByteArray before = good.left(good.size() - help.size());

    // After the reset the table differs from the saved file, so a damaged file that was applied
    // even in part would show in the comparison.
    QTest::mouseClick(W(4672), Qt::LeftButton);
    const QByteArray reset = TableBytes();
    const int rebuilds = frame.rebuilds;
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"short.SHT", good.left(good.size() - 7)},
        {"over.SHT", before + Bytes(shortcutfixture::kHelpGroupOverCounted)},
        {"kind.SHT", before + Bytes(shortcutfixture::kHelpGroupAsWindow)},
    };
    for (const Case& c : cases) {
        Write(c.name, c.bytes);
        g_DialogSeam().m_shownTexts.clear();
        AnswerFile(Path(c.name));
        page->OnLoad();
        // Each damaged file is reported with one message, leaves the table byte for byte as it was
        // and causes no rebuild.
        EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 1u) << c.name;
        EXPECT_EQ(TableBytes(), reset) << c.name;
        EXPECT_EQ(frame.rebuilds, rebuilds) << c.name;
    }

    // A missing file is passed over without a word; the whole one loads.
    g_DialogSeam().m_shownTexts.clear();
    AnswerFile(Path("missing.SHT"));
    page->OnLoad();
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
    AnswerFile(Path("keys.SHT"));
    page->OnLoad();
    EXPECT_EQ(TableBytes(), good);
    // Of all the loads in this test the last is the only one that changes the table, hence exactly
    // one more rebuild.
    EXPECT_EQ(frame.rebuilds, rebuilds + 1);
    ASSERT_FALSE(g_DialogSeam().m_fileRequests.empty());
    EXPECT_EQ(g_DialogSeam().m_fileRequests.back().strDefExt, CString(L"SHT"));
}

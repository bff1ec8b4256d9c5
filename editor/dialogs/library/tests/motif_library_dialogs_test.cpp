// The library browser and the add dialogs on a temporary library, as the panels and the view's
// library commands open them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "dialogs/library/motif_library_dialogs.h"
#include "dialogs/library/tests/library_fixture.h"
#include "panes/thumbnail_views.h"

using namespace libtest;

namespace {

QStringList Items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// The index must name an existing entry, so tests check the count first where a deletion could
// have shortened the list.
std::string At(const CStringList& l, int i) { return l.GetAt(l.FindIndex(i)).ToUtf8(); }

// The result the dialog finished with; -1 while it stays open.
struct Watch {
    int result = -1;
    // The lambda keeps a pointer to this Watch for as long as the dialog lives, so a Watch must
    // not be copied, and the dialog must not finish after it is gone.
    explicit Watch(QDialog& dlg)
    {
        QObject::connect(&dlg, &QDialog::finished, [this](int r) { result = r; });
    }
};

// The buttons carry their numeric id as object name. An id without a button gives a null pointer
// here. click() runs the handlers before it returns, so results can be checked on the next line.
void Click(QDialog& dlg, int id) { dlg.findChild<QPushButton*>(QString::number(id))->click(); }

}  // namespace

// The mm folder is written before aa, so finding aa first shows sorting and not creation order.
TEST(MotifLibDlg, MotifKindShowsTheFirstSortedGroupAndItsMotifs)
{
    Library lib;
    lib.Write("theme/mm/x.mif", MotifBytes({{0, 0, 0}}));
    lib.Write("theme/aa/one.mif", MotifBytes({{0, 0, 0}}));
    lib.Write("theme/aa/two.mif", MotifBytes({{0, 0, 0}}));
    CMotifLibDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("主题花纹库"));
    EXPECT_EQ(Items(dlg.m_comboGroup), (QStringList{"aa", "mm"}));
    EXPECT_EQ(dlg.m_comboGroup->currentIndex(), 0);
    EXPECT_EQ(dlg.m_strGroup, L"aa");
    EXPECT_EQ(dlg.m_pLibView->m_strFolder, L"aa");
    EXPECT_EQ(dlg.m_pLibView->m_listNames.GetCount(), 2);

    // Another group: its motifs, selection back to the first.
    dlg.m_pLibView->m_nSelected = 1;
    // Emitted by hand because QComboBox sends activated only for a user's choice, not for a change
    // made in code. The selection was moved to 1 beforehand so that its return to 0 can be seen.
    emit dlg.m_comboGroup->activated(1);
    EXPECT_EQ(dlg.m_strGroup, L"mm");
    EXPECT_EQ(dlg.m_pLibView->m_listNames.GetCount(), 1);
    EXPECT_EQ(dlg.m_pLibView->m_nSelected, 0);
    Watch w_dlg(dlg);
    Click(dlg, 1);
    EXPECT_EQ(w_dlg.result, QDialog::Accepted);
    EXPECT_EQ(dlg.m_strName, L"x");
    EXPECT_EQ(dlg.m_strGroup, L"mm");

    // A preset group is shown first.
    CMotifLibDlg preset;
    // Set before OnInitDialog, as a caller would do it; otherwise the first group, aa, would be
    // expected.
    preset.m_strGroup = L"mm";
    preset.OnInitDialog();
    EXPECT_EQ(preset.m_comboGroup->currentText(), QStringLiteral("mm"));
}

TEST(MotifLibDlg, PatternAndFrameKindsHideTheGroupsAndNameTheLibrary)
{
    Library lib;
    // Patterns without lines are enough, since only titles and counts are checked. Five patterns
    // against one frame show that each kind lists its own folder.
    for (const char* n : {"p1", "p2", "p3", "p4", "p5"}) lib.Write(std::string("pattern/") + n + ".pat", PatternBytes({}));
    lib.Write("Frame/f.fae", PatternBytes({}));
    struct Case {
        int kind;
        const char* caption;
        int count;
    };
    for (const Case& c : {Case{1, "图案反复连续分割库", 5}, Case{2, "添加边框", 1}}) {
        CMotifLibDlg dlg;
        dlg.m_nLibraryKind = c.kind;
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        // isHidden is true only for a widget hidden explicitly. isVisible would be false for every
        // control here, because the dialog is never shown.
        EXPECT_TRUE(dlg.m_comboGroup->isHidden());
        EXPECT_FALSE(dlg.m_comboGroup->isEnabled());
        EXPECT_EQ(dlg.m_pLibView->m_nKind, c.kind);
        EXPECT_EQ(dlg.m_pLibView->m_listNames.GetCount(), c.count);
    }

    // A preset index 3: OK without a click returns the fourth title.
    CMotifLibDlg dlg;
    dlg.m_nLibraryKind = 1;
    dlg.m_nSelIndex = 3;
    dlg.OnInitDialog();
    // Read from the view instead of assuming p4, so the test does not depend on the order in which
    // files are listed.
    const std::string fourth = At(dlg.m_pLibView->m_listNames, 3);
    Watch w_dlg(dlg);
    Click(dlg, 1);
    EXPECT_EQ(w_dlg.result, QDialog::Accepted);
    EXPECT_EQ(dlg.m_strName.ToUtf8(), fourth);
    EXPECT_EQ(dlg.m_nSelIndex, 3);
}

TEST(MotifLibDlg, DeletedEntriesNoLongerCountAndNoEntryIsCancel)
{
    Library lib;
    for (const char* n : {"p1", "p2", "p3", "p4", "p5"}) lib.Write(std::string("pattern/") + n + ".pat", PatternBytes({}));
    CMotifLibDlg dlg;
    dlg.m_nLibraryKind = 1;
    dlg.OnInitDialog();
    const std::string third = At(dlg.m_pLibView->m_listNames, 2);
    dlg.m_pLibView->m_nSelected = 2;
    // Answers the confirmation that the delete button is expected to raise; the text shown is
    // checked after the click.
    g_DialogSeam().m_answers = {IDOK};
    Click(dlg, 3897);
    EXPECT_EQ(Texts(), std::vector<std::string>{"确定要删除文件"});
    EXPECT_FALSE(fs::exists(lib.root / "pattern" / (third + ".pat")));
    // Stops the test if the deletion failed, because the lookup of the third entry below relies on
    // the shortened list.
    ASSERT_EQ(dlg.m_pLibView->m_listNames.GetCount(), 4);
    // Index 2 now names a different entry, so OK has to return the title from the updated list and
    // not the deleted one.
    dlg.m_pLibView->m_nSelected = 2;
    const std::string nowThird = At(dlg.m_pLibView->m_listNames, 2);
    Watch w_dlg(dlg);
    Click(dlg, 1);
    EXPECT_EQ(dlg.m_strName.ToUtf8(), nowThird);

    // An index naming no entry (a panel passes -1) or an empty library closes as Cancel.
    for (int kind : {1, 2}) {
        CMotifLibDlg none;
        none.m_nLibraryKind = kind;
        none.m_nSelIndex = -1;
        // A marker value: a cancelled dialog must leave the caller's name as it was. Kind 1 still
        // has four patterns here, while kind 2 has no frames at all.
        none.m_strName = L"kept";
        none.OnInitDialog();
        Watch w_none(none);
        Click(none, 1);
        EXPECT_EQ(w_none.result, QDialog::Rejected) << kind;
        EXPECT_EQ(none.m_strName, L"kept");
    }
}

TEST(AddMotifDlg, NewGroupsJoinTheSortedListAndAreChosen)
{
    Library lib;
    fs::create_directories(lib.root / "theme" / "mm");
    fs::create_directories(lib.root / "theme" / "aa");
    CAddMotifDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(Items(dlg.m_comboGroup), (QStringList{"aa", "mm"}));
    EXPECT_EQ(dlg.m_strGroup, L"aa");

    // Scripts both halves of the nested dialog's reply, its result and the name typed into it,
    // before clicking the button that opens it. Both lists are assigned anew, so nothing is left
    // over from an earlier call.
    auto newGroup = [&](const char* name) {
        g_DialogSeam().m_answers = {IDOK};
        g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QString::fromUtf8(name)}}};
        Click(dlg, 4185);
    };
    newGroup("zz");
    EXPECT_EQ(dlg.m_comboGroup->currentText(), QStringLiteral("zz"));
    EXPECT_EQ(dlg.m_strGroup, L"zz");
    EXPECT_TRUE(fs::is_directory(lib.root / "theme" / "zz"));
    // zz would land last even if it were simply appended; bb belongs between aa and mm, so index 1
    // proves the sorted insertion.
    newGroup("bb");
    EXPECT_EQ(dlg.m_comboGroup->currentIndex(), 1);
    EXPECT_EQ(dlg.m_strGroup, L"bb");
    EXPECT_EQ(g_DialogSeam().m_dialogRequests.back().className, "CAddMotifGroupDlg");

    // Names the library refuses make no folder and are not listed.
    for (const char* bad : {"..", "a/b", ""}) newGroup(bad);
    EXPECT_EQ(Items(dlg.m_comboGroup), (QStringList{"aa", "bb", "mm", "zz"}));
    EXPECT_EQ(dlg.m_strGroup, L"bb");

    // OK needs a name.
    Watch w_dlg(dlg);
    // The name is still empty, so a message is expected and the result stays -1. The same dialog
    // is then completed and accepted.
    Click(dlg, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"请输入对象名称!"});
    EXPECT_EQ(w_dlg.result, -1);
    dlg.m_editName->setText(QStringLiteral("rose"));
    dlg.m_checkKeepCodes->setChecked(true);
    Click(dlg, 1);
    EXPECT_EQ(w_dlg.result, QDialog::Accepted);
    EXPECT_EQ(dlg.m_strName, L"rose");
    EXPECT_EQ(dlg.m_bKeepCodes, 1);
    // Reads the group through the property system, as code that knows the dialog only as a QDialog
    // would.
    EXPECT_EQ(dlg.property("m_strGroup").toString(), QStringLiteral("bb"));
}

TEST(AddTextureDlg, RefusesAnEmptyNameAndTakesTheCallersCaption)
{
    Library lib;
    CAddTextureDlg dlg;
    // The caption has to be in place before OnInitDialog; the plain dialog below shows the title
    // used without one.
    dlg.setProperty("m_strTitle", QStringLiteral("添加边框"));
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("添加边框"));
    Watch w_dlg(dlg);
    Click(dlg, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"请输入对象名称!"});
    EXPECT_EQ(w_dlg.result, -1);
    dlg.m_editName->setText(QStringLiteral("arrow2"));
    Click(dlg, 1);
    EXPECT_EQ(w_dlg.result, QDialog::Accepted);
    EXPECT_EQ(dlg.property("m_strName").toString(), QStringLiteral("arrow2"));

    CAddTextureDlg plain;
    plain.OnInitDialog();
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("制作纹理"));

    // OnInitDialog is not called for this one, so the click alone must carry the typed name into
    // m_strName.
    CAddMotifGroupDlg group;
    group.m_editName->setText(QStringLiteral("g"));
    Watch w_group(group);
    Click(group, 1);
    EXPECT_EQ(group.m_strName, L"g");
}

TEST(LibraryDialogs, ReachedByClassNameThroughTheSeam)
{
    Library lib;
    // The program registers them at start; a test registers them itself.
    g_RegisterLibraryDialogs();
    for (const char* name : {"CPatterndlg", "CMotifLibDlg", "CAddMotifDlg", "CAddMotifGroupDlg", "CAddTextureDlg"}) {
        // Created without a parent, so the test owns the dialog and unique_ptr deletes it.
        std::unique_ptr<QDialog> made(g_DialogSeam().CreateDialog(name, nullptr));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->metaObject()->className(), std::string(name));
    }
    std::unique_ptr<QDialog> lib2(g_DialogSeam().CreateDialog("CMotifLibDlg", nullptr));
    // setProperty with an undeclared name would only add a dynamic property and leave the member
    // alone, so checking the members proves that both names are declared.
    lib2->setProperty("m_nLibraryKind", 2);
    lib2->setProperty("m_nSelIndex", 4);
    auto* dlg = qobject_cast<CMotifLibDlg*>(lib2.get());
    EXPECT_EQ(dlg->m_nLibraryKind, 2);
    EXPECT_EQ(dlg->m_nSelIndex, 4);
}

TEST(MotifLibDlg, Picture)
{
    Library lib;
    const QString dir = Library::PictureFolder();
    // Without an output folder from the environment there is nowhere to save the picture, so the
    // test is skipped instead of failing.
    if (dir.isEmpty()) GTEST_SKIP();
    lib.Write("pattern/tri.pat", PatternBytes({{1, {{0, 0}, {9000, 0}, {4500, 7000}}}}));
    lib.Write("pattern/bar.pat", PatternBytes({{0, {{0, 0}, {9000, 3000}}}}));
    CMotifLibDlg dlg;
    dlg.m_nLibraryKind = 1;
    dlg.show();
    // Lets pending layout and paint events run before the dialog is grabbed. Only the saving is
    // checked, not what the picture shows.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.grab().save(dir + QStringLiteral("/motif_library.png")));
}

// The wizard driven offscreen, with the folder picker and the message boxes answered here.
#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "afxsettings.h"
#include "install_run.h"
#include "installer_test_support.h"
#include "quenloft_app.h"
#include "setup_hooks.h"
#include "setup_page.h"

namespace {
// Records the messages and answers the folder picker from a queue (empty: the user cancels).
struct Answers {
    QStringList messages;
    QStringList folders;
    // Both hooks capture this object, so it has to stay alive as long as a wizard can show a
    // message or open the picker. Each pick takes one answer off the queue, so a test queues as
    // many folders as it expects to choose.
    Answers() {
        SetupSetMessageShower([this](QWidget*, const QString& text) { messages.append(text); });
        SetupSetFolderPicker([this](QWidget*, const QString&, const QString&) {
            return folders.isEmpty() ? QString() : folders.takeFirst();
        });
    }
    // Empty functions replace the lambdas, which would otherwise go on pointing at a destroyed
    // object in the next test.
    ~Answers() {
        SetupSetMessageShower({});
        SetupSetFolderPicker({});
    }
};

// Gives the app a one-file tree and no pauses. The file's mode 0100755 is a regular file that is
// executable. Tests that need another tree or folder set it after this call and before the wizard
// is built.
void Prepare(CQuenloftApp& app) {
    app.m_payloadTree = BuildZip({{"Norvane-Studio Quindo/Vistrel", "#!/bin/sh\n", 0100755}});
    app.m_payloadEditor = QByteArrayLiteral("editor");
    app.m_nStepPauseMs = 0;
    app.m_nFinalPauseMs = 0;
}

// Runs the event loop in slices of at most 20 ms, so the wizard can react while the test waits,
// and gives up after 120 seconds. The condition is asked once more at the end, so a change made by
// the last slice still counts.
bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
} // namespace

TEST(QuenloftWizard, StoresTheChosenLanguageAndInstallsIntoTheBrowsedFolder) {
    // The row in the list and the stored value are different numbers: row 10 stores 9 and row 11
    // stores 14. Each round gets a fresh home, so a value stored by an earlier round cannot
    // satisfy a later one.
    const struct {
        int index;
        const char* text;
        int value;
    } choices[] = {{0, "English", 2}, {10, "Arab", 9}, {11, "Poland", 14}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.text);
        TempHome h;
        Answers answers;
        CQuenloftApp app;
        Prepare(app);
        EXPECT_EQ(app.m_strInstallPath, h.home + QStringLiteral("/.local/opt/"));
        CSetupPage sheet(&app);
        sheet.show();
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Norvane-Studio Quindo Setup"));
        EXPECT_EQ(sheet.button(QWizard::NextButton)->text(), QStringLiteral("Install"));
        EXPECT_FALSE(sheet.button(QWizard::BackButton)->isVisible());
        EXPECT_FALSE(sheet.button(QWizard::HelpButton)->isVisible());
        CFirstDlg* first = sheet.FirstPage();
        EXPECT_EQ(first->LanguageList()->count(), 12);
        // The field cannot be typed into, so the folder changes through the Browse button.
        EXPECT_FALSE(first->FolderField()->isEnabled());

        // Trailing slashes collapse to one.
        answers.folders = {h.prefix + QStringLiteral("//")};
        first->BrowseButton()->click();
        EXPECT_EQ(first->FolderField()->text(), h.prefix);
        first->BrowseButton()->click(); // cancelled: nothing changes
        EXPECT_EQ(app.m_strInstallPath, h.prefix);

        first->LanguageList()->setCurrentIndex(choice.index);
        EXPECT_EQ(first->LanguageList()->currentText(), QLatin1String(choice.text));
        // Leaving the first page starts the install; from here there is no way back and no
        // cancelling until the run has ended.
        sheet.next();
        ASSERT_EQ(sheet.currentPage(), sheet.SecondPage());
        EXPECT_FALSE(sheet.button(QWizard::BackButton)->isVisible());
        EXPECT_FALSE(sheet.button(QWizard::CancelButton)->isEnabled());
        EXPECT_FALSE(sheet.button(QWizard::FinishButton)->isEnabled());
        // The page also becomes complete after a failed run, so success is checked separately
        // below.
        ASSERT_TRUE(WaitUntil([&] { return sheet.SecondPage()->isComplete(); }));
        EXPECT_TRUE(sheet.button(QWizard::FinishButton)->isEnabled());
        EXPECT_TRUE(sheet.SecondPage()->Succeeded());
        EXPECT_EQ(sheet.SecondPage()->PercentText()->text(), QStringLiteral("100%"));
        const QListWidget* log = sheet.SecondPage()->LogList();
        EXPECT_EQ(log->item(log->count() - 1)->text(), QStringLiteral("Software installed successfully!"));
        EXPECT_TRUE(answers.messages.isEmpty());

        // Fresh options resolve the settings path on their own, so the test does not rely on a
        // path reported by the wizard.
        CInstallOptions where;
        where.ResolveFolders();
        CSettingsStore store(CString(where.editorStore.toUtf8().constData()));
        // The fallback is -1 because 0 is a valid language value (row 1 of the list); a missing
        // entry must not look like one.
        EXPECT_EQ(store.GetProfileInt(L"LANGUAGE", L"g_nLanguange", -1), choice.value);
        EXPECT_TRUE(QFileInfo(h.ProgramFolder() + QStringLiteral("/NorvaneDraw")).isExecutable());
        sheet.button(QWizard::FinishButton)->click();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
}

TEST(QuenloftWizard, LanguageListMapsEveryEntry) {
    // The position in this array is the list row. Rows outside 0 to 11 fall back to 2, the value
    // of row 0.
    const int values[] = {2, 0, 1, 6, 8, 10, 7, 11, 12, 13, 9, 14};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(LanguageOfListIndex(i), values[i]) << i;
    EXPECT_EQ(LanguageOfListIndex(-1), 2);
    EXPECT_EQ(LanguageOfListIndex(12), 2);
}

TEST(QuenloftWizard, CancelOnTheFirstPageLeavesHomeAsItWas) {
    TempHome h;
    Answers answers;
    const auto before = Listing(h.root);
    {
        CQuenloftApp app;
        Prepare(app);
        // InitInstance blocks in the modal wizard, so the click is queued beforehand and runs
        // inside the wizard's own event loop.
        QTimer::singleShot(0, [] {
            auto* sheet = qobject_cast<CSetupPage*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            // The language is changed first, so that a setting written in spite of the cancel
            // would show up in the listing.
            sheet->FirstPage()->LanguageList()->setCurrentIndex(10);
            sheet->button(QWizard::CancelButton)->click();
        });
        EXPECT_FALSE(app.InitInstance());
    }
    EXPECT_EQ(Listing(h.root), before);
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST(QuenloftWizard, RefusesAFolderThatCannotTakeTheInstall) {
    TempHome h;
    // A plain file in the middle of a path keeps any folder from being created below it, whatever
    // the user's rights.
    QFile file(h.home + QStringLiteral("/a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& folder : {QString(), QStringLiteral("/"), QStringLiteral("relative/"),
                                  h.home + QStringLiteral("/a file/below/")}) {
        SCOPED_TRACE(folder.toStdString());
        Answers answers;
        CQuenloftApp app;
        Prepare(app);
        // Set directly, after Prepare and before the wizard is built, since the page's own field
        // is disabled.
        app.m_strInstallPath = folder;
        CSetupPage sheet(&app);
        sheet.show();
        sheet.next();
        EXPECT_EQ(sheet.currentPage(), sheet.FirstPage());
        EXPECT_EQ(answers.messages.size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(h.ProgramFolder()));
}

TEST(QuenloftWizard, SecondInstallerExitsWithItsMessageAndWritesNothing) {
    TempHome h;
    Answers answers;
    CQuenloftApp first;
    // The first app just holds the lock and shows no wizard, so the one message expected below
    // comes from the second.
    ASSERT_TRUE(first.TakeInstanceLock());
    const auto before = Listing(h.home);
    CQuenloftApp second;
    Prepare(second);
    // Should the lock fail to hold, the wizard must not wait for a person.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(2000);
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Norvane-Studio Quindo Setup is already running.")});
    EXPECT_EQ(Listing(h.home), before);
}

TEST(QuenloftWizard, PictureIsOursWithWhiteTransparent) {
    // There is no TempHome here, and widgets need an application object before they are built.
    EnsureApplication();
    CQuenloftApp app;
    CFirstDlg page(&app);
    const QImage& picture = page.Picture();
    EXPECT_EQ(picture.size(), QSize(1440, 851));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    // This is the middle of the 1440 by 851 picture, which has to stay opaque while the white
    // corner is see-through.
    EXPECT_EQ(qAlpha(picture.pixel(720, 425)), 255);
}

TEST(QuenloftWizard, FailedRunSaysSoAndStillEnablesFinish) {
    TempHome h;
    Answers answers;
    CQuenloftApp app;
    Prepare(app);
    // Replaces the tree from Prepare with one whose entry name climbs out of the install folder,
    // which makes the unpacking step fail.
    app.m_payloadTree = BuildZip({{"../evil", "x"}});
    app.m_strInstallPath = h.prefix;
    CSetupPage sheet(&app);
    sheet.show();
    sheet.next();
    ASSERT_TRUE(WaitUntil([&] { return sheet.SecondPage()->isComplete(); }));
    EXPECT_FALSE(sheet.SecondPage()->Succeeded());
    EXPECT_EQ(sheet.SecondPage()->Caption()->text(), QStringLiteral("Setup failed"));
    EXPECT_TRUE(sheet.button(QWizard::FinishButton)->isEnabled());
    const QListWidget* log = sheet.SecondPage()->LogList();
    EXPECT_TRUE(log->findItems(QStringLiteral("Software installed successfully!"), Qt::MatchExactly).isEmpty());
    // The log ends with the step that failed, so the user can see how far the run came.
    EXPECT_EQ(log->item(log->count() - 1)->text(), QStringLiteral("    Unpack the install tree"));
}

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include "afxinstance.h"
#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "app/nrvembdoc.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "app/tests/expected_settings.h"
#include "records/utilities.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "view/nrvembview.h"
#include "records/file_types.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
using frametest::C;
using frametest::ProcessEventsFor;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fresh program folder, settings file and instance name for each test; the dialog seam
// scripted.
class Shell : public frametest::StartedFrame {
protected:
    size_t DocCount() const { return theApp.m_pDocTemplate->GetDocuments().size(); }
};

}  // namespace

TEST_F(Shell, FreshStartGivesOneEmptyDesignNewLogsAndStoresEverySettingAtClose)
{
    // The logs are the user's, in the state folder; the program folder gets none.
    const QString state = m_folder + QStringLiteral("user/state/NorvaneDraw/");
    QDir().mkpath(state);
    QFile old(state + QStringLiteral("log.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left from the last run");
    old.close();

    ASSERT_TRUE(Start());
    ASSERT_EQ(DocCount(), 1u);
    EXPECT_EQ(theApp.m_pDocTemplate->GetDocuments()[0]->GetTitle(), CString(L"Design1"));
    EXPECT_TRUE(theApp.m_bStartupComplete);
    EXPECT_TRUE(theApp.GetMainFrame()->IsBackupTimerActive());
    EXPECT_EQ(CMainFrame::BackupPeriodMs(), 300000u);

    const QByteArray log = ReadAll(state + QStringLiteral("log.txt"));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("log.txt")));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("Errorlog.txt")));
    EXPECT_TRUE(log.startsWith("\nLog Created successfully\n")) << log.constData();
    EXPECT_FALSE(log.contains("left from the last run"));
    EXPECT_TRUE(log.endsWith("\nCCommandLineInfo Create successfully\nMainFrame Create successfully"));
    EXPECT_EQ(ReadAll(state + QStringLiteral("Errorlog.txt")), QByteArray("\nErrorLog Created successfully"));

    g_strIPAddress = L"192.168.1.9";
    Stop();
    const QByteArray errors = ReadAll(state + QStringLiteral("Errorlog.txt"));
    EXPECT_TRUE(errors.contains("\nMainFrame")) << errors.constData();
    EXPECT_TRUE(errors.endsWith("\nExitInstance"));
    CSettingsStore& store = AfxGetSettingsStore();
    for (const expected::StoredValue& e : expected::ExpectedDefaults()) {
        CString want = e.name == L"g_strIPAddress" ? CString(L"192.168.1.9") : e.text;
        // An uncalibrated screen: the design window worked the true scale out from the screen.
        if (e.name == L"g_dTrueScale") want = g_FormatDecimal(g_dTrueScale, 6);
        EXPECT_EQ(store.GetProfileString(e.section, e.name, L"<missing>"), want) << e.name.ToUtf8();
    }
}

// With XDG_STATE_HOME unset, the user's state folder is ~/.local/state/NorvaneDraw/: the logs,
// the backups and the file to send go there.
TEST_F(Shell, WithoutXdgStateHomeLogsBackupsAndTheFileToSendGoUnderHome)
{
    // The home folder, the variable and the program folder go back however the test ends.
    struct Restore {
        QByteArray home = qgetenv("HOME"), state = qgetenv("XDG_STATE_HOME");
        bool hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        CString folder;
        ~Restore()
        {
            qputenv("HOME", home);
            if (hadState) qputenv("XDG_STATE_HOME", state);
            AfxSetProgramFolderOverride(folder);
        }
    } restore{.folder = C(m_folder)};
    const QString home = m_dir.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_STATE_HOME");
    // The program folder the editor runs from: a test's own folder would bring the user's folders with it.
    AfxSetProgramFolderOverride(CString());

    ASSERT_TRUE(Start());
    const QString state = home + QStringLiteral("/.local/state/NorvaneDraw/");
    EXPECT_TRUE(ReadAll(state + QStringLiteral("log.txt")).startsWith("\nLog Created successfully\n"));
    EXPECT_EQ(ReadAll(state + QStringLiteral("Errorlog.txt")), QByteArray("\nErrorLog Created successfully"));

    CNrvEmbDoc* doc = theApp.m_pDocTemplate->GetDocuments()[0];
    CNrvStyle* style = doc->GetStyle();
    modeltest::Append(*style, modeltest::Row(40, 6000000, 6000000));
    style->CountAllStitches();
    doc->SetModifiedFlag(TRUE);
    F()->OnTimer(CMainFrame::ID_TIMER_BACKUP);
    EXPECT_EQ(QDir(state + QStringLiteral("backup")).entryList(QDir::Files).size(), 1);

    QAction* send = R()->GetAction(33432);
    ASSERT_NE(send, nullptr);
    R()->UpdateCommand(33432);
    ASSERT_TRUE(send->isEnabled());
    send->trigger();
    QFile sent(state + QStringLiteral("Design/Send.dst"));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.read(3), QByteArray("LA:"));
    Stop();
}

// Each start of the frame begins in selection, whatever tool the frame before it in the process
// left on: a closed curve picked on the new design becomes a complex fill through Tool > Complex Fill.
TEST_F(Shell, AStartBeginsInSelectionWhateverToolTheLastFrameLeftOn)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(R()->TriggerCommand(32864));  // Tool > Complex Fill with nothing picked: the tool
    ASSERT_EQ(g_nWorkMode, 104);
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_nWorkMode, 100);
    CNrvStyle* style = theApp.m_pDocTemplate->GetDocuments()[0]->GetStyle();
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + 5000, DESIGN_ORIGIN + 2000));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + 1000, DESIGN_ORIGIN + 7000));
    style->AddCurveFromPoints(pts, 1);
    ASSERT_TRUE(R()->TriggerCommand(32864));
    EXPECT_NE(style->GetSingleSelectedComplex(), nullptr);
}

TEST_F(Shell, LanguageSettingChoosesTheTextsAndTheLayout)
{
    struct Case {
        int stored;
        int after;
        int rightToLeft;
    };
    const Case cases[] = {{3, 3, 0}, {15, 0, 0}, {-1, 0, 0}, {9, 9, 1}, {2, 2, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        // Each start follows its own setting: the one after language 9 runs left to right again.
        AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", c.stored);
        ASSERT_TRUE(Start());
        EXPECT_EQ(g_nLanguange, c.after) << c.stored;
        EXPECT_EQ(theApp.m_bRightToLeft, c.rightToLeft) << c.stored;
        EXPECT_EQ(g_bLayoutRTL, c.rightToLeft) << c.stored;
        EXPECT_EQ(QApplication::layoutDirection(), c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight) << c.stored;
        // 0 and 3 are the built-in texts; English and a language without texts here (Arabic) read English.
        EXPECT_EQ(g_GetStringTableLanguage(), c.after == 0 || c.after == 3 ? NRV_LANG_BUILTIN : NRV_LANG_ENGLISH) << c.stored;
        Stop();
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
    theApp.m_bRightToLeft = 0;
    g_bLayoutRTL = 0;
}

TEST_F(Shell, CommandRoutesAndFileOpenChecks)
{
    ASSERT_TRUE(Start());
    CCommandRegistry* reg = theApp.GetCommands();
    g_DialogSeam().m_answers.push_back(IDOK);
    EXPECT_TRUE(reg->TriggerCommand(57664));  // About runs through the seam
    EXPECT_TRUE(g_DialogSeam().m_answers.empty());
    EXPECT_EQ(reg->GetAction(57601)->text(), QStringLiteral("&Open..."));  // English by default
    EXPECT_EQ(reg->GetAction(57601)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));

    EXPECT_TRUE(reg->TriggerCommand(57600));
    ASSERT_EQ(DocCount(), 2u);
    EXPECT_EQ(theApp.m_pDocTemplate->GetDocuments()[1]->GetTitle(), CString(L"Design2"));

    CDialogSeam& seam = g_DialogSeam();
    seam.m_fileAnswers.push_back({TRUE, C(m_dir.filePath(QStringLiteral("x.cle"))), 3});
    EXPECT_TRUE(reg->TriggerCommand(57601));
    ASSERT_EQ(seam.m_fileRequests.size(), 1u);
    const NRV_FILE_DIALOG& open = seam.m_fileRequests[0];
    // The native type comes first and is chosen.
    EXPECT_TRUE(open.strFilter.Find(L"(*.NVD)") == 0);
    EXPECT_TRUE(open.strFilter.Find(L"|*.NVD|(*.DST)") > 0);
    EXPECT_TRUE(open.strFilter.Find(L"|*.DST|(*.TBF)") > 0);
    EXPECT_TRUE(open.strFilter.Right(15) == CString(L"All Files|*.*||"));
    EXPECT_EQ(open.nFilterIndex, 1);
    EXPECT_EQ(open.strDefExt, CString(L"NVD"));
    ASSERT_EQ(seam.m_shownTexts.size(), 1u);
    EXPECT_EQ(seam.m_shownTexts[0], g_LoadResString(50834));
    EXPECT_EQ(DocCount(), 2u);
    EXPECT_EQ(g_strOpenFileNvdPath, C(m_dir.filePath(QStringLiteral("x.cle"))));
    EXPECT_EQ(theApp.m_nOpenFilterIndex, 1);  // kept only when something was opened

    // The next dialog starts in the folder of the last pick; the backup one in the backup folder.
    seam.m_fileAnswers.push_back({FALSE, CString(), 1});
    reg->TriggerCommand(57601);
    EXPECT_EQ(Q(seam.m_fileRequests.back().strFolder), m_dir.path());
    seam.m_fileAnswers.push_back({TRUE, C(m_dir.filePath(QStringLiteral("y.dst"))), 1});
    reg->TriggerCommand(32842);
    EXPECT_EQ(Q(seam.m_fileRequests.back().strFolder), m_folder + QStringLiteral("user/state/NorvaneDraw/backup/"));
    EXPECT_EQ(seam.m_fileRequests.back().strFilter, g_GetFileTypeFilter(0, 0) + L"|(*.*) All Files|*.*||");
    EXPECT_EQ(seam.m_shownTexts.back(), g_LoadResString(50834));
}

TEST_F(Shell, ADamagedDesignOnTheCommandLineIsRefusedAndAnEmptyDesignOpens)
{
    const QString path = m_dir.filePath(QStringLiteral("damaged.nvd"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("NVD, but cut short");
    f.close();

    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(DocCount(), 1u);
    EXPECT_EQ(theApp.m_pDocTemplate->GetDocuments()[0]->GetTitle(), CString(L"Design1"));
    EXPECT_TRUE(theApp.m_bStartupComplete);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], CString(L"Unexpected file format."));
}

TEST_F(Shell, BackupTimerPeriodFollowsTheSettingAndStopsWhenSwitchedOff)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = theApp.GetMainFrame();
    g_nAutoSaveTime = 150;  // a minute and a half
    EXPECT_EQ(CMainFrame::BackupPeriodMs(), 90000u);
    g_nAutoSaveTime = 0;  // never a timer that fires without pause
    EXPECT_EQ(CMainFrame::BackupPeriodMs(), 1000u);
    g_nAutoSaveTime = 500;
    g_bAutoSave = 0;
    frame->OnTimer(CMainFrame::ID_TIMER_BACKUP);
    EXPECT_FALSE(frame->IsBackupTimerActive());
    g_bAutoSave = 1;
}

// A machine file handed to the editor as it starts (a double click on it, the design browser) shows
// whole and large in its window once the window has its size, not as a speck fitted into the window
// before it had one.
TEST_F(Shell, AMachineFileOpenedAtTheStartFillsItsWindow)
{
    // A 43.2 mm square in four sides of four stitches each: +x, +y, -x, -y (10.8 mm a stitch).
    QByteArray dst(512, ' ');
    dst.replace(0, 3, "LA:");
    for (const char* side : {"\x00\x04\x07", "\x00\x20\x23", "\x00\x08\x0B", "\x00\x10\x13"})
        for (int i = 0; i < 4; ++i) dst.append(side, 3);
    dst.append("\x00\x00\xF3", 3);
    const QString path = m_dir.filePath(QStringLiteral("square.dst"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dst);
    f.close();

    ASSERT_TRUE(Start({path}));
    F()->show();
    frametest::ProcessEventsFor(50);
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* style = view->GetStyle();
    ASSERT_GT(style->GetStitchCount(), 0);
    RECT rc;
    style->GetVisibleBounds(rc);
    const QSize window = view->viewport()->size();
    const double w = (rc.right - rc.left) * view->m_dScale / 100, h = (rc.bottom - rc.top) * view->m_dScale / 100;
    EXPECT_GT(std::max(w / window.width(), h / window.height()), 0.8) << w << " x " << h << " in " << window.width()
                                                                      << " x " << window.height();
    EXPECT_LE(w, window.width());
    EXPECT_LE(h, window.height());
    const double mx = ((rc.left + rc.right) / 2.0) * view->m_dScale / 100 - view->horizontalScrollBar()->value();
    const double my = ((rc.top + rc.bottom) / 2.0) * view->m_dScale / 100 - view->verticalScrollBar()->value();
    EXPECT_NEAR(mx, window.width() / 2.0, 2);
    EXPECT_NEAR(my, window.height() / 2.0, 2);

    // View > Zoom In: the user's zoom holds when the window changes size.
    ASSERT_TRUE(R()->TriggerCommand(32962));
    const double zoomed = view->m_dScale;
    const int x = view->horizontalScrollBar()->value(), y = view->verticalScrollBar()->value();
    F()->resize(F()->width() - 100, F()->height() - 60);
    frametest::ProcessEventsFor(50);
    EXPECT_EQ(view->m_dScale, zoomed);
    EXPECT_EQ(view->horizontalScrollBar()->value(), x);
    EXPECT_EQ(view->verticalScrollBar()->value(), y);
}

#ifdef NRV_EDITOR_BINARY
TEST_F(Shell, ASecondStartHandsOverAndEndsAndAKilledFirstLocksNothing)
{
    ASSERT_TRUE(Start());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NRV_INSTANCE_NAME"), m_instance);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(NRV_EDITOR_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ProcessEventsFor(200);
    EXPECT_EQ(DocCount(), 1u);  // only brought to the front

    // With a design: it opens in the running editor and becomes the active one.
    {
        CNrvStyle s;
        ASSERT_TRUE(g_SaveDesignFile(&s, C(m_dir.filePath(QStringLiteral("tulip.nvd")))));
    }
    QProcess withPath;
    withPath.setProcessEnvironment(env);
    withPath.setWorkingDirectory(m_dir.path());
    withPath.start(QStringLiteral(NRV_EDITOR_BINARY), {QStringLiteral("tulip.nvd")});  // relative to its folder
    ASSERT_TRUE(withPath.waitForFinished(20000));
    EXPECT_EQ(withPath.exitCode(), 0);
    QElapsedTimer wait;
    wait.start();
    while (DocCount() < 2 && wait.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(DocCount(), 2u);
    CNrvEmbView* active = theApp.GetMainFrame()->GetActiveEmbView();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetDocument()->GetTitle(), CString(L"tulip"));
    EXPECT_EQ(theApp.m_pDocTemplate->GetDocuments()[1], active->GetDocument());
    Stop();

    // The real editor as the first one, killed hard: the next start still becomes the first.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(NRV_EDITOR_BINARY), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    CSingleInstance probe(QStringLiteral("unused"));
    QElapsedTimer t;
    t.start();
    bool up = false;
    while (!up && t.elapsed() < 20000) {
        up = probe.SendToRunning({QStringLiteral("activate")}, 200);
        if (!up) QThread::msleep(100);
    }
    ASSERT_TRUE(up);
    first.kill();
    first.waitForFinished(5000);
    EXPECT_FALSE(probe.SendToRunning({QStringLiteral("activate")}, 300));
    ASSERT_TRUE(Start());
    EXPECT_EQ(DocCount(), 1u);
}
#endif

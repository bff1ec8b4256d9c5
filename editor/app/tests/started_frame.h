// The fixture of the tests that start the whole editor: a fresh program folder, settings file and
// instance name for each test, the dialog seam scripted, and everything put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

#include "afxpath.h"
#include "afxsettings.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"

namespace frametest {

inline CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

inline void ProcessEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <class Base = ::testing::Test>
class StartedFrameT : public Base {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QStringLiteral("/program/");
        QDir().mkpath(m_folder);
        AfxSetProgramFolderOverride(C(m_folder));
        AfxSetSettingsFileOverride(C(m_dir.filePath(QStringLiteral("settings.ini"))));
        // Unique per test, so that no other running editor answers for this one.
        static int count = 0;
        QString suite = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
        suite.replace(QLatin1Char('/'), QLatin1Char('_'));  // parameterised suites are named "Prefix/Suite"
        m_instance = QStringLiteral("nrv_%1_%2_%3").arg(suite).arg(getpid()).arg(++count);
        qputenv("NRV_INSTANCE_NAME", m_instance.toUtf8());
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_shownTexts.clear();
    }
    void TearDown() override
    {
        if (m_started) Stop();
        g_DialogSeam().SetScripted(false);
        g_DialogSeam().m_shownTexts.clear();
        qunsetenv("NRV_INSTANCE_NAME");
        AfxSetSettingsFileOverride(CString());
        AfxSetProgramFolderOverride(CString());
        theApp.SetSettingDefaults();
        CMainFrame::SetClock(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // A start in English leaves the English texts chosen.
        g_SelectStringTable(NRV_LANG_BUILTIN);
    }

    BOOL Start(const QStringList& args = {})
    {
        m_started = true;
        const BOOL ok = theApp.InitInstance(args);
        // The editor starts maximised; a test sizes the window it looks at, as a user does with a
        // window that is no longer maximised.
        if (ok && m_bNormalWindow && F()) F()->showNormal();
        return ok;
    }
    void Stop()
    {
        if (CMainFrame* f = theApp.GetMainFrame()) f->OnClose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        theApp.ExitInstance();
        theApp.m_bStartupComplete = FALSE;
        m_started = false;
    }
    CMainFrame* F() const { return theApp.GetMainFrame(); }
    CCommandRegistry* R() const { return theApp.GetCommands(); }
    // The menu bar's item of a command, found as a user finds it: the menu opened first.
    QAction* MenuItem(UINT id)
    {
        QAction* found = nullptr;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                if (found) break;
                if (a->menu()) walk(a->menu());
                else if (a->data().toUInt() == id && a->isVisible()) found = a;
            }
            emit menu->aboutToHide();
        };
        for (QAction* top : F()->menuBar()->actions())
            if (!found && top->menu()) walk(top->menu());
        return found;
    }
    void Choose(UINT id)
    {
        QAction* a = MenuItem(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        ProcessEventsFor(20);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_instance;
    bool m_started = false;
    bool m_bNormalWindow = true;  // false: the window stays as the editor starts it
};

using StartedFrame = StartedFrameT<>;

// The fixture of the tests that open and save design files without the frame: a fresh program
// folder in a temporary folder, the dialog seam scripted and its messages counted.
class DesignFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/")));
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_shownTexts.clear();
    }
    void TearDown() override
    {
        g_DialogSeam().SetScripted(false);
        AfxSetProgramFolderOverride(CString());
    }
    CString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return C(path);
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    size_t Messages() const { return g_DialogSeam().m_shownTexts.size(); }

    QTemporaryDir m_dir;
};

}  // namespace frametest

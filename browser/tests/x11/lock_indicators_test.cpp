// The status bar's keyboard indicators on a real X display: the lock keys pressed as the keyboard
// gives them turn "CAP" and "NUM" on and off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "afxsettings.h"
#include "app/tests/x11/real_display.h"
#include "mainfrm.h"

namespace {

constexpr unsigned long kCapsLock = 0xffe5;
constexpr unsigned long kNumLock = 0xff7f;

CRealDisplay& Display()
{
    // One server for the whole program: the application object is made once, on it.
    static CRealDisplay* display = nullptr;
    if (!display) {
        display = new CRealDisplay;
        if (!display->Start()) {
            delete display;
            display = nullptr;
            static CRealDisplay none;  // not running: every test skips
            return none;
        }
        static int argc = 1;
        static char name[] = "browser_x11_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return *display;
}

TEST(LockIndicators, LockKeysTurnTheirIndicatorsOnAndOff)
{
    CRealDisplay& display = Display();
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CSettingsStore store(dir.filePath(QStringLiteral("store.ini")).toStdWString().c_str());
    CMainFrame frame(store);
    frame.resize(900, 600);
    frame.show();
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return frame.isActiveWindow(); })) << "the browser never became active";
    auto text = [&](int i) { return frame.Indicator(i)->text(); };
    // The server starts with every lock off.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(text(i).isEmpty()) << i;

    display.Press(kCapsLock);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return text(0) == QStringLiteral("CAP"); })) << text(0).toStdString();
    EXPECT_TRUE(text(1).isEmpty());
    display.Press(kNumLock);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return text(1) == QStringLiteral("NUM"); })) << text(1).toStdString();
    EXPECT_EQ(text(0), QStringLiteral("CAP"));
    EXPECT_TRUE(frame.Indicator(0)->isVisible());

    display.Press(kCapsLock);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return text(0).isEmpty(); }));
    display.Press(kNumLock);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return text(1).isEmpty(); }));
}

}  // namespace

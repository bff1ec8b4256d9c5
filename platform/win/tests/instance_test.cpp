/*
 * Checks how CSingleInstance objects within one process find each other by name, pass requests and
 * refuse a second listener. The fixture puts a fresh name into NRV_INSTANCE_NAME before each test,
 * and that name wins over the one given to the constructor. Requests sent by one object come out
 * of the listening one as requestsReceived signals, which the tests collect in a list while
 * WaitFor runs the event loop by hand. The last test removes the variable and checks the name
 * built from the user id and the display instead.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "afxinstance.h"

namespace {

// The application object keeps references to argc and argv, so both are static and outlive this
// call. The result is null when an application already existed; SetUp needs only the side effect.
QCoreApplication* EnsureApp()
{
    static int argc = 1;
    static char name[] = "win_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app;
}

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // The process id keeps parallel runs apart and the counter keeps tests of one run apart:
        // the first test in process 4711 gets nrv_instance_test_4711_1.
        m_name = QStringLiteral("nrv_instance_test_%1_%2").arg(getpid()).arg(++s_count);
        qputenv("NRV_INSTANCE_NAME", m_name.toUtf8());
    }
    void TearDown() override { qunsetenv("NRV_INSTANCE_NAME"); }

    // Processes events until the list has n entries or two seconds passed.
    static void WaitFor(const QList<QStringList>& got, int n)
    {
        // Running out of time is no failure here, so callers check the list themselves afterwards.
        QElapsedTimer t;
        t.start();
        while (got.size() < n && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    QString m_name;
    static int s_count;
};

int SingleInstance::s_count = 0;

}  // namespace

TEST_F(SingleInstance, RequestsReachTheFirstInOrderAndWaitWhileHeld)
{
    CSingleInstance nobody(QStringLiteral("unused"));
    EXPECT_EQ(nobody.name(), m_name);  // the environment names it
    EXPECT_FALSE(nobody.SendToRunning({QStringLiteral("activate")}, 300));

    CSingleInstance first(QStringLiteral("unused"));
    ASSERT_TRUE(first.Listen());
    QList<QStringList> got;
    QObject::connect(&first, &CSingleInstance::requestsReceived, [&](const QStringList& r) { got << r; });
    first.Hold();

    CSingleInstance second(QStringLiteral("unused"));
    // The blank and the non-ASCII letter in the second path show that list boundaries and encoding
    // survive the transfer.
    ASSERT_TRUE(second.SendToRunning({QStringLiteral("/d/rose.nvd"), QStringLiteral("/d/ä b.dst")}));
    // Nothing should arrive, so this uses up its full two seconds, giving a request that slips
    // past the hold time to show.
    WaitFor(got, 1);
    EXPECT_TRUE(got.isEmpty());  // held during start-up
    first.Release();
    // No event processing in between: Release itself has to deliver the held request before it
    // returns.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], (QStringList{QStringLiteral("/d/rose.nvd"), QStringLiteral("/d/ä b.dst")}));

    ASSERT_TRUE(second.SendToRunning({QStringLiteral("activate")}));
    WaitFor(got, 2);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1], QStringList{QStringLiteral("activate")});

    // A second listener under a live name is refused.
    CSingleInstance rival(QStringLiteral("unused"));
    EXPECT_FALSE(rival.Listen());
}

TEST_F(SingleInstance, ASocketLeftByACrashLocksNothing)
{
    // What a killed editor leaves: the socket file, with nobody listening on it.
    const QString path = QDir::tempPath() + QLatin1Char('/') + m_name;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zeroed address and the size less one keep the path terminated. A longer path would be
    // cut, and the check that the file exists under the full path would then stop the test.
    std::strncpy(addr.sun_path, path.toUtf8().constData(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // Closing a bound socket does not remove its file; only unlinking does. As listen was never
    // called, a connection to it is refused.
    close(fd);
    ASSERT_TRUE(QFile::exists(path));

    CSingleInstance later(QStringLiteral("unused"));
    EXPECT_FALSE(later.SendToRunning({QStringLiteral("activate")}, 300));
    // Binding to a path that already exists fails on Unix, so Listen has to get past the leftover
    // file to succeed.
    ASSERT_TRUE(later.Listen());
    QList<QStringList> got;
    QObject::connect(&later, &CSingleInstance::requestsReceived, [&](const QStringList& r) { got << r; });
    CSingleInstance next(QStringLiteral("unused"));
    EXPECT_TRUE(next.SendToRunning({QStringLiteral("activate")}));
    WaitFor(got, 1);
    EXPECT_EQ(got.size(), 1);
}

// Without a name given, the user id and the desktop name the instance: a start on another X
// display gets an editor of its own, a start on another screen of the same display does not.
TEST_F(SingleInstance, EachDisplayHasItsOwnEditor)
{
    // SetUp has set this variable, and it would override the derived name.
    qunsetenv("NRV_INSTANCE_NAME");
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    // A null argument unsets the variable. The object is built only after both are set, so its
    // name reflects them.
    auto nameOn = [](const char* x, const char* w) {
        x ? qputenv("DISPLAY", x) : qunsetenv("DISPLAY");
        w ? qputenv("WAYLAND_DISPLAY", w) : qunsetenv("WAYLAND_DISPLAY");
        return CSingleInstance(QStringLiteral("EDITOR")).name();
    };
    const QString user = QStringLiteral("EDITOR_%1").arg(getuid());
    EXPECT_EQ(nameOn(nullptr, nullptr), user);
    EXPECT_EQ(nameOn(":0", nullptr), user + QStringLiteral("__0"));
    EXPECT_EQ(nameOn(":0.1", nullptr), nameOn(":0", nullptr));
    EXPECT_NE(nameOn(":1", nullptr), nameOn(":0", nullptr));
    // The screen number is dropped, then the dot and the colon become underscores:
    // remote.host:10.0 gives remote_host_10.
    EXPECT_EQ(nameOn("remote.host:10.0", nullptr), user + QStringLiteral("_remote_host_10"));
    EXPECT_EQ(nameOn(nullptr, "wayland-0"), user + QStringLiteral("_wayland_0"));
    // A null array means the variable was unset, as opposed to empty. The checks above are
    // EXPECTs, which do not leave the test, so the restoring runs even after a mismatch.
    display.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display);
    wayland.isNull() ? qunsetenv("WAYLAND_DISPLAY") : qputenv("WAYLAND_DISPLAY", wayland);
}

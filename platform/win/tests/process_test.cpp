/*
 * Starts a shell script through AfxStartDetached and compares the arguments it received with those
 * sent. The test has no handle on the detached process, so the script reports through a file that
 * the test polls for.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "afxprocess.h"

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

}  // namespace

TEST(StartDetached, ArgumentsWithBlanksArriveWholeAndAMissingProgramFails)
{
    static int argc = 1;
    static char name[] = "win_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/with blank");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = folder + QStringLiteral("/echo args");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes to out.tmp and renames it, so out.txt never appears half written to the
    // polling loop.
    f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/out.tmp\"\n"
            "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/out.txt\"\n");
    // Closing flushes the script, and Linux refuses to execute a file still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString arg = folder + QStringLiteral("/a file.dst");
    ASSERT_TRUE(AfxStartDetached(C(script), {C(arg)}));
    QFile out(folder + QStringLiteral("/out.txt"));
    QElapsedTimer t;
    t.start();
    while (!out.exists() && t.elapsed() < 10000) QThread::msleep(20);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The first line is the argument count. Splitting the path at its blanks would give at least 3
    // instead of 1.
    EXPECT_EQ(QString::fromUtf8(out.readAll()), QStringLiteral("1\n") + arg + QStringLiteral("\n"));

    EXPECT_FALSE(AfxStartDetached(C(folder + QStringLiteral("/missing")), {}));
}

// The install tree the build stages for the installer, installed as a user installs it: every
// library, the data folders, the user manual and the icon of the desktop entries arrive in the
// program folder.
#include <QImage>
#include <QSignalSpy>

#include <iostream>

#include "install_run.h"
#include "installer_test_support.h"
#include "xdg_outputs.h"

namespace {

// A file that cannot be opened reads as an empty array, just like an empty file, so callers judge
// the content and get no separate error.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(StagedTree, InstallsEveryLibraryTheDataFoldersTheManualAndTheIconOfTheEntries) {
    const QByteArray tree = ReadFile(QStringLiteral(NRV_STAGED_TREE));
    // Fatal on purpose: without the tree the run below would fail for a reason that says nothing
    // about the installer.
    ASSERT_FALSE(tree.isEmpty()) << "no staged tree at " NRV_STAGED_TREE;

    TempHome h;
    CInstallOptions o;
    o.installFolder = h.prefix;
    o.mainName = QStringLiteral("Norvane-Studio Quindo");
    o.language = 2;
    o.tree = tree;
    // The literal is in two pieces because a hex escape takes every hex digit after it: written as
    // one, the E of ELF would be read as part of the escape.
    o.editor = QByteArrayLiteral("\x7f" "ELF the editor stand-in\n");
    o.stepPauseMs = 0;
    o.finalPauseMs = 0;
    o.ResolveFolders();
    {
        // The block destroys the thread object before the folder is examined. No event loop runs
        // between start and wait; the spy records through a direct connection, so the signal is
        // already there when wait returns.
        CInstallThread run(o);
        QSignalSpy ended(&run, &CInstallThread::runEnded);
        run.start();
        ASSERT_TRUE(run.wait(300000));
        // Asserted before ended[0][0] is read, because indexing an empty spy is out of range.
        ASSERT_EQ(ended.size(), 1);
        ASSERT_TRUE(ended[0][0].toBool());
    }

    // The listing of the installed program folder, for the record.
    const QString p = h.ProgramFolder();
    const QMap<QString, QString> listing = Listing(p);
    std::cout << "The installed program folder:\n";
    // The keys are full paths, and mid(p.size() + 1) drops the program folder and its slash: with
    // p as /a/b, the folder /a/b/theme prints as theme/.
    for (auto it = listing.begin(); it != listing.end(); ++it)
        std::cout << "  " << it.key().mid(p.size() + 1).toStdString()
                  << (it.value() == QLatin1String("folder") ? "/" : "") << "\n";

    // These loops use EXPECT and print the name, so one run reports all the missing entries
    // instead of stopping at the first.
    for (const char* library : {"libNrvAfx.so", "libNrvGdi.so", "libNrvWin.so", "libQuorith.so", "libFendral.so",
                                "libGlyphor.so", "libLoomvue.so", "libZizodiviva.so", "libDravik.so", "libTessaro.so",
                                "libPlorwin.so", "libOstrel.so", "libBasolin.so", "libCambrin.so"})
        EXPECT_TRUE(QFileInfo(p + QLatin1Char('/') + QLatin1String(library)).isFile()) << library;
    EXPECT_TRUE(QFileInfo(p + QStringLiteral("/Vistrel")).isExecutable());
    for (const char* folder : {"cfgpara", "letter", "theme", "pattern", "Frame", "Tatami", "ThreadLib", "ShortCutLib",
                               "resources"})
        EXPECT_TRUE(QFileInfo(p + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
    for (const char* file : {"cfgpara/stitchpara.ini", "cfgpara/showpara.ini", "cfgpara/gridpara.ini",
                             "cfgpara/machpara.ini", "cfgpara/sequinpara.ini", "cfgpara/beadpara.ini",
                             "theme/default/motif001.mif", "pattern/Arrow.pat", "Frame/Oval.fae", "Tatami/Brick.ttm",
                             "ThreadLib/Norvane Basic.TLB", "ShortCutLib/Default.SHT", "NorvaneDraw UserManual.pdf"})
        EXPECT_TRUE(QFileInfo(p + QLatin1Char('/') + QLatin1String(file)).isFile()) << file;
    // The program folder is the user's: its data can be written.
    EXPECT_TRUE(QFileInfo(p + QStringLiteral("/cfgpara")).isWritable());

    // Every desktop entry shows the program's icon.
    const QString icon = p + QStringLiteral("/Norvane-Studio Quindo.png");
    // A null image means the file is missing or cannot be decoded, so this covers both.
    EXPECT_FALSE(QImage(icon).isNull());
    const QString applications = h.dataHome + QStringLiteral("/applications/");
    // The editor's entry is checked twice, in the applications folder and on the desktop.
    for (const QString& entry : {applications + QLatin1String(kEditorEntryName),
                                 applications + QLatin1String(kUninstallEntryName),
                                 h.home + QStringLiteral("/Desktop/") + QLatin1String(kEditorEntryName)}) {
        // Whole lines are compared, so an icon path that merely starts with the expected one does
        // not pass.
        const QStringList lines = QString::fromUtf8(ReadFile(entry)).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QStringLiteral("Icon=") + icon)) << entry.toStdString();
    }
}

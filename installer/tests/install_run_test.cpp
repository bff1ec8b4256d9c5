// The install run on its own thread, fed with archives written in the test.
#include <QSignalSpy>

#include "afxsettings.h"
#include "install_run.h"
#include "installer_test_support.h"
#include "xdg_outputs.h"

namespace {
// Runs whole installs through CInstallThread inside a temporary home and compares the log, the
// progress values and the folder tree with what the install promises. A test builds a TempHome
// first, since that sets the environment, then options and an archive, and RunInstall returns once
// the worker thread has ended. Refusal tests list the tree before and after the run and expect it
// unchanged outside the program folder. Success tests go on to ask the desktop's own tools, such
// as xdg-mime and xdg-open, and then run the installed uninstaller against its manifest. The last
// test checks the quoting helpers on their own.
const std::string kTop = "Norvane-Studio Quindo/";
// The literal is split after \x7f because E is a hex digit: written in one piece, the escape would
// take it in as part of its number.
const QByteArray kEditorBytes = QByteArrayLiteral("\x7f" "ELF the editor stand-in\n");

// Both flags stay false unless the run reported its end exactly once, so a missing or repeated end
// signal fails the tests that check either of them.
struct RunResult {
    bool ended = false;
    bool succeeded = false;
    QStringList log;
    QList<int> progress;
};

// Zero pauses keep the runs short. ResolveFolders is called last, when the folder, name and
// language are already in place. A test may still replace the editor bytes afterwards, as the
// xdg-open test does.
CInstallOptions Options(const TempHome& h, const QByteArray& tree, int language = 2) {
    CInstallOptions o;
    o.installFolder = h.prefix;
    o.mainName = QStringLiteral("Norvane-Studio Quindo");
    o.language = language;
    o.tree = tree;
    o.editor = kEditorBytes;
    o.stepPauseMs = 0;
    o.finalPauseMs = 0;
    o.ResolveFolders();
    return o;
}

// Runs one install to its end and collects its signals. The spies are attached before start(),
// otherwise the first log lines and progress values could be missed. A spy records in the thread
// that emits, so no event loop has to turn here and the lists can be read after wait() returns.
RunResult RunInstall(const CInstallOptions& options) {
    CInstallThread run(options);
    QSignalSpy log(&run, &CInstallThread::logLine);
    QSignalSpy progress(&run, &CInstallThread::progressChanged);
    QSignalSpy ended(&run, &CInstallThread::runEnded);
    run.start();
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning RunResult does not allow.
    EXPECT_TRUE(run.wait(120000));
    RunResult r;
    r.ended = ended.size() == 1;
    // The check of r.ended comes first so that ended[0] is not read from an empty list.
    r.succeeded = r.ended && ended[0][0].toBool();
    for (const auto& args : log)
        r.log.append(args[0].toString());
    for (const auto& args : progress)
        r.progress.append(args[0].toInt());
    return r;
}

// Reads the manifest as plain paths. Folder lines end in "/", which is cut off so that they equal
// the keys of Listing: "/p/resources/" becomes "/p/resources". A manifest that cannot be opened
// gives an empty list.
QStringList ManifestPaths(const QString& programFolder) {
    QFile f(programFolder + QStringLiteral("/install-manifest.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('/')))
            line.chop(1);
    }
    return lines;
}

// Files that the desktop's own tools rewrite for everyone: not ours to list or remove.
bool IsSharedDatabase(const QString& path, const QString& dataHome) {
    // The mime folder itself does not match, because the prefix includes the slash; it is judged
    // like any other folder. What lies under mime/packages is left out of the exception, so a type
    // description the install puts there still has to be removed.
    const QString mime = dataHome + QStringLiteral("/mime");
    if (path.startsWith(mime + QLatin1Char('/')) && !path.startsWith(mime + QStringLiteral("/packages")))
        return true;
    return path == dataHome + QStringLiteral("/applications/mimeinfo.cache");
}
} // namespace

// Two archives show both ends of the scale: few entries with large steps, and many entries that
// have to share steps.
TEST(InstallRun, ProgressClimbsByEntriesAndPausesAtMostSeventyTimes) {
    {
        TempHome h;
        std::vector<ZipItem> items;
        for (int i = 0; i < 7; ++i)
            items.push_back({kTop + "file" + std::to_string(i), "data"});
        RunResult r = RunInstall(Options(h, BuildZip(items)));
        // Seven entries divide the span from 10 to 80, so each adds 10: after the opening 0 and 10
        // come 20, 30 and so on to 80, nine values in all. The size is asserted first so that a
        // short list stops the test here.
        ASSERT_GE(r.progress.size(), 9);
        EXPECT_EQ(r.progress.mid(0, 9), (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
        EXPECT_EQ(r.progress.last(), 100);
        // Strictly rising: a value that has not changed must not be sent again.
        for (int i = 1; i < r.progress.size(); ++i)
            EXPECT_GT(r.progress[i], r.progress[i - 1]);
    }
    {
        TempHome h;
        std::vector<ZipItem> items;
        for (int i = 0; i < 1000; ++i)
            items.push_back({kTop + "f" + std::to_string(i), "x"});
        RunResult r = RunInstall(Options(h, BuildZip(items)));
        // With 1000 entries one entry is worth 0.07 of a step, so about fourteen share each value.
        // indexOf gives -1 when 80 was not reached, and the assertion below then stops the test
        // before at80 - 1 is used as an index.
        const qsizetype at80 = r.progress.indexOf(80);
        ASSERT_GT(at80, 1);
        // Between the 10 shown at the start and the 80 after the tree: one value per pause.
        EXPECT_LE(at80 - 2, 70);
        EXPECT_EQ(r.progress[at80 - 1], 79);
        EXPECT_TRUE(r.succeeded) << r.log.join(QLatin1Char('\n')).toStdString();
    }
}

// refusedName is compared as the beginning of what follows "Refused: " in the log, so a row can
// give the name alone or add the reason to pin down which check refused it.
struct HostileCase {
    const char* what;
    std::vector<ZipItem> entries;
    const char* refusedName;
};

// Each row runs in a fresh home with one good entry ahead of the hostile ones. The good entry
// shows that unpacking had really begun, and the listings show that the refusal left no trace
// elsewhere.
TEST(InstallRun, HostileEntriesAreRefusedAndNothingLandsOutsideTheProgramFolder) {
    // Declared as 10 bytes in two rows below while holding 100000, once deflated and once stored,
    // so both ways of reading an entry meet the excess. The row that claims 2 GiB carries a single
    // byte, so the claim costs the test no memory.
    std::string big(100000, 'z');
    const std::vector<HostileCase> cases = {
        {"parent of the install folder", {{"../evil", "x"}}, "../evil"},
        {"climbs out of the top folder", {{kTop + "../../x", "x"}}, "Norvane-Studio Quindo/../../x"},
        {"absolute", {{"/abs/x", "x"}}, "/abs/x"},
        {"drive letter", {{"C:/x", "x"}}, "C:/x"},
        {"backslash", {{kTop + "a\\b", "x"}}, "Norvane-Studio Quindo/a\\b"},
        {"outside the top folder", {{"Other Folder/x", "x"}}, "Other Folder/x"},
        {"dot component", {{kTop + "./x", "x"}}, "Norvane-Studio Quindo/./x"},
        {"top folder as a file", {{"Norvane-Studio Quindo", "x"}}, "Norvane-Studio Quindo"},
        {"symbolic link and a file through it",
         {{kTop + "link", "../../..", 0120777}, {kTop + "link/x", "x"}},
         "Norvane-Studio Quindo/link"},
        {"inflates past its declared size", {{kTop + "big", big, 0100644, true, 10}}, "Norvane-Studio Quindo/big"},
        {"stored past its declared size", {{kTop + "big", big, 0100644, false, 10}}, "Norvane-Studio Quindo/big"},
        {"declares more than 1 GiB", {{kTop + "big", "x", 0100644, false, 2LL << 30}}, "Norvane-Studio Quindo/big"},
        {"through a folder that leads outside", {{kTop + "out/x", "x"}}, "Norvane-Studio Quindo/out/x"},
        // Would land inside, so only the name check refuses it: the row holds that reason.
        {"\"..\" that stays inside the top folder", {{kTop + "a/../b", "x"}},
         "Norvane-Studio Quindo/a/../b (empty, \".\" or \"..\" component)"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome h;
        const QString p = h.ProgramFolder();
        // The folder is made before the first listing. Its parents would otherwise show up as new
        // paths outside the program folder and fail the comparison.
        QDir().mkpath(p);
        QDir().mkpath(h.root + QStringLiteral("/outside"));
        // This link is what the "out/x" row tries to write through. Its target lies under the
        // listed root, so a file that got through would appear as outside/x in the second listing.
        QFile::link(h.root + QStringLiteral("/outside"), p + QStringLiteral("/out"));
        // The good entry must stay first, because the run stops at the refused one and the checks
        // below expect this library on disk.
        std::vector<ZipItem> items = {{kTop + "libNrvAfx.so", "library"}};
        items.insert(items.end(), c.entries.begin(), c.entries.end());
        const auto before = Outside(Listing(h.root), p);
        RunResult r = RunInstall(Options(h, BuildZip(items)));

        EXPECT_TRUE(r.ended);
        EXPECT_FALSE(r.succeeded);
        EXPECT_FALSE(r.log.contains(QStringLiteral("Software installed successfully!")));
        // Any line of the log may hold the refusal; on a mismatch the whole log is printed to show
        // what was said in its place.
        EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) {
            return l.startsWith(QStringLiteral("Refused: ") + QString::fromUtf8(c.refusedName));
        })) << r.log.join(QLatin1Char('\n')).toStdString();
        // The log has to close with the name of the step that failed, which shows that the run
        // stopped while unpacking and not later.
        EXPECT_EQ(r.log.last(), QStringLiteral("    Unpack the install tree")) << r.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Outside(Listing(h.root), p), before);
        EXPECT_TRUE(QFile::exists(p + QStringLiteral("/libNrvAfx.so")));
        EXPECT_FALSE(QFile::exists(p + QStringLiteral("/big")));
        // No half-written file is left behind either.
        QStringList left = QDir(p).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        EXPECT_EQ(left, (QStringList{QStringLiteral("Zorbex"), QStringLiteral("install-manifest.txt"),
                                     QStringLiteral("libNrvAfx.so")}))
            << left.join(QLatin1Char(' ')).toStdString();
    }
}

// The bytes begin like a ZIP entry but have no central directory. The listing covers the whole
// root here, so even an empty program folder left behind would fail the test.
TEST(InstallRun, ArchiveThatCannotBeOpenedFailsTheRunAndWritesNothing) {
    TempHome h;
    const auto before = Listing(h.root);
    RunResult r = RunInstall(Options(h, QByteArrayLiteral("PK\x03\x04 not really an archive")));
    EXPECT_FALSE(r.succeeded);
    EXPECT_TRUE(r.log.contains(QStringLiteral("The install tree cannot be opened.")));
    EXPECT_FALSE(r.log.contains(QStringLiteral("Software installed successfully!")));
    EXPECT_EQ(Listing(h.root), before);
}

namespace {
// The tree as the build packs it: "cmake -E tar" of a folder with a browser stand-in.
QByteArray PackedStubTree(const TempHome& h) {
    const QString stage = h.root + QStringLiteral("/stage");
    const QString top = stage + QStringLiteral("/Norvane-Studio Quindo");
    QDir().mkpath(top + QStringLiteral("/resources"));
    // The permissions are set explicitly after closing, so the packed modes do not depend on the
    // umask of whoever runs the tests.
    auto write = [](const QString& path, const QByteArray& bytes, bool exec) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (exec)
            perms |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(path, perms);
    };
    write(top + QStringLiteral("/Vistrel"), QByteArrayLiteral("#!/bin/sh\necho browser\n"), true);
    write(top + QStringLiteral("/libNrvAfx.so"), QByteArrayLiteral("library"), false);
    write(top + QStringLiteral("/resources/wb.png"), QByteArrayLiteral("picture"), false);
    int code = 0;
    // Run from inside the stage folder, so the stored names start with the top folder and not with
    // a path of this machine.
    RunProgram(QStringLiteral(NRV_CMAKE_COMMAND),
               {QStringLiteral("-E"), QStringLiteral("tar"), QStringLiteral("cf"), QStringLiteral("tree.zip"),
                QStringLiteral("--format=zip"), QStringLiteral("Norvane-Studio Quindo")},
               &code, stage);
    EXPECT_EQ(code, 0);
    QFile zip(stage + QStringLiteral("/tree.zip"));
    zip.open(QIODevice::ReadOnly);
    QByteArray bytes = zip.readAll();
    zip.close();
    // The stage lies under the root that the test lists later, so it is cleared away before the
    // install starts.
    QDir(stage).removeRecursively();
    return bytes;
}

// A file that cannot be opened reads as empty text, so a check that something is not contained
// also passes when the file is absent.
QString ReadText(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
} // namespace

// Follows one install from packed tree to uninstall. The order matters: the installed state is
// checked first, then the manifest and a listing are taken, and after that the uninstaller runs
// and the tree is listed again.
TEST(InstallRun, WritesTheProgramsEntriesFileTypeLanguageAndAnUninstallerThatRemovesThem) {
    TempHome h;
    const QByteArray tree = PackedStubTree(h);
    // Language 9 differs from the default 2 of Options, so finding 9 in the store shows that the
    // chosen value was passed on.
    CInstallOptions o = Options(h, tree, 9);
    // The old profile's store goes; a default another program holds for the type stays.
    QDir().mkpath(QFileInfo(o.oldStore).path());
    QFile old(o.oldStore);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[LANGUAGE]\ng_nLanguange=0\n");
    old.close();
    const QString p = h.ProgramFolder();
    RunResult r = RunInstall(o);
    ASSERT_TRUE(r.succeeded) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.log.first(), QStringLiteral("Begin Setup..."));
    EXPECT_EQ(r.log.last(), QStringLiteral("Software installed successfully!"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("Copy File:") + h.prefix + QStringLiteral("Norvane-Studio Quindo/Vistrel")));

    // Both programs in one folder, by their own names.
    QFile editor(p + QStringLiteral("/NorvaneDraw"));
    ASSERT_TRUE(editor.open(QIODevice::ReadOnly));
    EXPECT_EQ(editor.readAll(), kEditorBytes);
    EXPECT_TRUE(QFileInfo(editor).isExecutable());
    // The executable bit has to come from the mode stored in the archive: Vistrel was packed with
    // it and the library without.
    EXPECT_TRUE(QFileInfo(p + QStringLiteral("/Vistrel")).isExecutable());
    EXPECT_FALSE(QFileInfo(p + QStringLiteral("/libNrvAfx.so")).isExecutable());
    EXPECT_EQ(ReadText(p + QStringLiteral("/resources/wb.png")), QStringLiteral("picture"));

    // Menu entries and the launcher.
    const QString applications = h.dataHome + QStringLiteral("/applications/");
    const QString launcher = h.home + QStringLiteral("/Desktop/norvane-studio-quindo.desktop");
    for (const QString& entry : {applications + QStringLiteral("norvane-studio-quindo.desktop"),
                                 applications + QStringLiteral("norvane-studio-quindo-zorbex.desktop"), launcher}) {
        int code = -1;
        // desktop-file-validate reports a malformed entry through its exit code; code starts at -1
        // and stays there when the tool cannot be run.
        QString said = RunProgram(QStringLiteral("desktop-file-validate"), {entry}, &code);
        EXPECT_EQ(code, 0) << entry.toStdString() << ": " << said.toStdString();
    }
    // The program folder's name holds a blank: the entries name the programs through links whose
    // paths need no quoting.
    const QString links = h.dataHome + QStringLiteral("/norvane-studio-quindo/");
    EXPECT_EQ(QFileInfo(links + QStringLiteral("NorvaneDraw")).symLinkTarget(), p + QStringLiteral("/NorvaneDraw"));
    EXPECT_EQ(QFileInfo(links + QStringLiteral("Zorbex")).symLinkTarget(), p + QStringLiteral("/Zorbex"));
    const QString exec = QStringLiteral("Exec=") + links + QStringLiteral("NorvaneDraw %f");
    EXPECT_TRUE(ReadText(launcher).split(QLatin1Char('\n')).contains(exec)) << ReadText(launcher).toStdString();
    EXPECT_TRUE(ReadText(applications + QStringLiteral("norvane-studio-quindo.desktop")).split('\n').contains(exec));
    EXPECT_TRUE(ReadText(applications + QStringLiteral("norvane-studio-quindo-zorbex.desktop"))
                    .split('\n')
                    .contains(QStringLiteral("Exec=") + links + QStringLiteral("Zorbex")));

    // The design file type.
    const QString design = h.root + QStringLiteral("/a design.nvd");
    // Creates an empty file, which leaves the name as the one thing the type can be recognized by.
    QFile(design).open(QIODevice::WriteOnly);
    EXPECT_EQ(RunProgram(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), design})
                  .trimmed(),
              QStringLiteral("application/x-norvanedraw-design"));
    EXPECT_EQ(RunProgram(QStringLiteral("xdg-mime"),
                         {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(kDesignMimeType)})
                  .trimmed(),
              QStringLiteral("norvane-studio-quindo.desktop"));

    // The editor's store.
    CSettingsStore store(CString(o.editorStore.toUtf8().constData()));
    // The fallback of -1 cannot be mistaken for the stored language.
    EXPECT_EQ(store.GetProfileInt(L"LANGUAGE", L"g_nLanguange", -1), 9);
    EXPECT_EQ(store.GetProfileString(L"LANGUAGE", L"MainName").ToUtf8(), "Norvane-Studio Quindo");
    EXPECT_FALSE(QFile::exists(o.oldStore));

    // The uninstaller removes exactly the manifest's paths.
    const QStringList manifest = ManifestPaths(p);
    EXPECT_TRUE(manifest.contains(p + QStringLiteral("/NorvaneDraw")));
    EXPECT_TRUE(manifest.contains(launcher));
    EXPECT_TRUE(manifest.contains(p + QStringLiteral("/Zorbex")));
    const auto installed = Listing(h.root);
    int code = -1;
    RunProgram(p + QStringLiteral("/Zorbex"), {}, &code);
    EXPECT_EQ(code, 0);
    const auto removed = Listing(h.root);
    // The slash is part of the prefix so that a sibling such as "/a/bc" does not count as content
    // of "/a/b".
    auto holdsSomething = [&removed](const QString& folder) {
        return std::any_of(removed.keyBegin(), removed.keyEnd(),
                           [&](const QString& path) { return path.startsWith(folder + QLatin1Char('/')); });
    };
    // Checks both directions for every path found after the install: what the manifest names must
    // be gone, and what it does not name must still be there.
    for (auto it = installed.begin(); it != installed.end(); ++it) {
        if (IsSharedDatabase(it.key(), h.dataHome))
            continue;
        // A folder of ours stays while the databases keep files in it.
        const bool stays = !manifest.contains(it.key()) || (it.value() == QLatin1String("folder") && holdsSomething(it.key()));
        EXPECT_EQ(removed.contains(it.key()), stays) << it.key().toStdString();
    }
    // The reverse check: uninstalling must not leave a path that did not exist before it, apart
    // from the databases rebuilt by the desktop's tools.
    for (const QString& path : removed.keys())
        EXPECT_TRUE(installed.contains(path) || IsSharedDatabase(path, h.dataHome)) << path.toStdString();
    // The design type and the editor as its default program go with the rest.
    EXPECT_NE(RunProgram(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), design})
                  .trimmed(),
              QStringLiteral("application/x-norvanedraw-design"));
    EXPECT_FALSE(ReadText(h.configHome + QStringLiteral("/mimeapps.list")).contains(QStringLiteral("norvane-studio-quindo")));
    EXPECT_TRUE(RunProgram(QStringLiteral("xdg-mime"),
                           {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(kDesignMimeType)})
                    .trimmed()
                    .isEmpty());
}

// The default list is written before the install and compared byte for byte afterwards, so a
// rewrite that kept the same default but changed the text would fail too.
TEST(InstallRun, KeepsADefaultAlreadySetForTheType) {
    TempHome h;
    QDir().mkpath(h.configHome);
    // Another program that opens designs, the user's default for them.
    QDir().mkpath(h.dataHome + QStringLiteral("/applications"));
    QFile other(h.dataHome + QStringLiteral("/applications/other-editor.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\n"
                "MimeType=application/x-norvanedraw-design;\n");
    other.close();
    const QString list = h.configHome + QStringLiteral("/mimeapps.list");
    const QByteArray before = "[Default Applications]\napplication/x-norvanedraw-design=other-editor.desktop\n";
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();
    RunResult r = RunInstall(Options(h, BuildZip({{kTop + "Vistrel", "#!/bin/sh\n", 0100755}})));
    EXPECT_TRUE(r.succeeded) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(RunProgram(QStringLiteral("xdg-mime"),
                         {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(kDesignMimeType)})
                  .trimmed(),
              QStringLiteral("other-editor.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The arguments of an Exec value by the entry format's rules: the string value's escapes first,
// then words split at blanks outside double quotes, where a backslash keeps the next character.
QStringList ExecArguments(const QString& value) {
    QString text;
    // First pass, over the string escapes. An unknown escape yields its character alone, so two
    // backslashes before "$" become one here, and the second pass then turns that backslash and
    // "$" into a plain "$". A single backslash at the very end is kept.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar c = value[++i];
            text += c == QLatin1Char('s') ? QChar(' ') : c == QLatin1Char('n') ? QChar('\n') : c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('r') ? QChar('\r') : c;
        } else {
            text += value[i];
        }
    }
    QStringList words;
    QString word;
    // open tells that a word has begun, even if it is still empty: "" in quotes yields an empty
    // word, while several blanks in a row yield none.
    bool quoted = false, open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted && c == QLatin1Char('\\') && i + 1 < text.size()) {
            word += text[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            open = true;
        } else if (!quoted && c == QLatin1Char(' ')) {
            if (open)
                words << word;
            word.clear();
            open = false;
        } else {
            word += c;
            open = true;
        }
    }
    // The last word has no blank after it to end it, so it is added here.
    if (open)
        words << word;
    return words;
}

// A design opened with xdg-open where the desktop has no opener of its own reaches the editor
// installed in a folder whose name holds a blank: the generic opener takes Exec's first word as
// it stands. Read by the entry format's rules, the entry names the editor too.
TEST(InstallRun, XdgOpenStartsTheEditorWithTheDesignFromAFolderWithABlank) {
    TempHome h;
    CInstallOptions o = Options(h, BuildZip({{kTop + "Vistrel", "#!/bin/sh\n", 0100755}}));
    const QString said = h.root + QStringLiteral("/said.txt");
    o.editor = (QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > ") + ShellQuoted(said) + QLatin1Char('\n')).toUtf8();
    RunResult r = RunInstall(o);
    ASSERT_TRUE(r.succeeded) << r.log.join(QLatin1Char('\n')).toStdString();
    const QString editor = h.ProgramFolder() + QStringLiteral("/NorvaneDraw");
    // Guards the point of the test: without a blank in the path the checks below would prove
    // nothing.
    ASSERT_TRUE(editor.contains(QLatin1Char(' ')));

    const QString entry = h.dataHome + QStringLiteral("/applications/norvane-studio-quindo.desktop");
    QString exec;
    for (const QString& line : ReadText(entry).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Exec=")))
            exec = line.mid(5);
    const QStringList args = ExecArguments(exec);
    ASSERT_EQ(args.size(), 2) << exec.toStdString();
    // The entry names the editor through a link, so the path is resolved before comparing. This
    // works because TempHome made its root canonical as well.
    EXPECT_EQ(QFileInfo(args[0]).canonicalFilePath(), editor);
    EXPECT_EQ(args[1], QStringLiteral("%f"));

    const QString design = h.root + QStringLiteral("/a design.nvd");
    QFile(design).open(QIODevice::WriteOnly);
    QProcess open;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A display but no desktop of its own: xdg-open's generic opener reads the entries itself.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    open.setProcessEnvironment(env);
    open.start(QStringLiteral("xdg-open"), {design});
    ASSERT_TRUE(open.waitForFinished(60000));
    EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
    EXPECT_EQ(ReadText(said).toStdString(), (QStringLiteral("1\n") + design + QLatin1Char('\n')).toStdString());
}

// Two layers add up in a quoted argument. Quoting puts a backslash before $, `, " and \, and the
// string format then doubles each backslash: "$" ends up behind two, and one backslash becomes
// four. A percent sign is doubled with or without quotes, since a single one starts a field code.
// For the shell, a single quote closes the quoted text, follows escaped, and opens it again.
TEST(InstallRun, ExecQuotesWhatTheShellAndTheEntryFormatWouldTakeApart) {
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/home/a b/P/NorvaneDraw")),
              QStringLiteral("\"/home/a b/P/NorvaneDraw\""));
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/home/a/.local/share/p/NorvaneDraw")),
              QStringLiteral("/home/a/.local/share/p/NorvaneDraw"));
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/x/100%")), QStringLiteral("/x/100%%"));
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/x/$HOME `a` \"q\" 100%/e\\f")),
              QStringLiteral("\"/x/\\\\$HOME \\\\`a\\\\` \\\\\"q\\\\\" 100%%/e\\\\\\\\f\""));
    EXPECT_EQ(ShellQuoted(QStringLiteral("/a b/it's")), QStringLiteral("'/a b/it'\\''s'"));
}

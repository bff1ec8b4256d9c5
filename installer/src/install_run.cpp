/*
 * Installs the program on a worker thread: it unpacks an archive held in memory, writes the
 * editor, makes the menu and desktop entries, stores the language, registers the file type and
 * last writes an uninstaller. Steps report through Log, and failures that count are gathered by
 * name, so the run succeeds only if that list stays empty. Files and folders made on the way are
 * recorded in m_files and m_folders, from which the uninstaller and its manifest are built. That
 * is why the uninstaller has to come after the other steps.
 */
#include "install_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

#include "afxsettings.h"
#include "xdg_outputs.h"

// Also passed to the check of entry names as the archive's top folder. The blank in it is what
// makes ExecPath go through a link.
const char* const kProgramFolderName = "Norvane-Studio Quindo";

namespace {
QString FromCString(const CString& s) {
    return QString::fromUtf16(s.Utf16().data(), (qsizetype)s.Utf16().size());
}
CString ToCString(const QString& s) {
    return CString(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), (size_t)s.size()));
}

// On Unix these two sets come to 0644 and 0755.
constexpr QFile::Permissions kReadable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kExecutable =
    kReadable | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;

// Writing through a link could land anywhere; a folder of the name cannot be replaced.
QString ProblemOfTarget(const QString& path) {
    // The link test has to come first. exists() follows links, so a link to a missing file would
    // otherwise count as a free name.
    QFileInfo fi(path);
    if (fi.isSymLink())
        return QStringLiteral("would write through a symbolic link");
    if (fi.exists() && !fi.isFile())
        return QStringLiteral("something other than a file stands there");
    return QString();
}
} // namespace

// Fills in only what the caller left empty, so given folders win. run() takes the values as they
// are: with an empty dataHome the menu entries would go to "/applications".
void CInstallOptions::ResolveFolders() {
    if (dataHome.isEmpty())
        dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (configHome.isEmpty())
        configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (desktopFolder.isEmpty())
        desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The store is asked for its own path, so the installer need not repeat the rule that turns
    // key and program name into a file.
    if (editorStore.isEmpty())
        editorStore = FromCString(CSettingsStore(CString(NRV_REGISTRY_KEY), CString(L"NorvaneDraw")).GetFilePath());
    if (oldStore.isEmpty())
        oldStore = FromCString(CSettingsStore(CString(NRV_REGISTRY_KEY), CString(L"Norvane-Studio")).GetFilePath());
}

// Works on its own copy of the options. The slash is added because the folder is joined to names
// by plain concatenation, both here and in the log: "/opt" gives "/opt/" and then the program
// folder below it.
CInstallThread::CInstallThread(const CInstallOptions& options, QObject* parent) : QThread(parent), m_o(options) {
    if (!m_o.installFolder.endsWith(QLatin1Char('/')))
        m_o.installFolder += QLatin1Char('/');
    m_programFolder = m_o.installFolder + QLatin1String(kProgramFolderName);
}

// Blocks until run() has returned, since run() uses the members and a QThread must not be
// destroyed while it is running.
CInstallThread::~CInstallThread() { wait(); }

QString CInstallThread::EditorPath() const { return m_programFolder + QStringLiteral("/NorvaneDraw"); }
QString CInstallThread::ManifestPath() const { return m_programFolder + QStringLiteral("/install-manifest.txt"); }
QString CInstallThread::UninstallerPath() const { return m_programFolder + QStringLiteral("/Zorbex"); }

void CInstallThread::Log(const QString& line) { emit logLine(line); }
void CInstallThread::SetProgress(int percent) { emit progressChanged(percent); }
// Only steps named here make the run count as failed; a logged message alone does not.
void CInstallThread::Failed(const QString& step) { m_failedSteps.append(step); }

void CInstallThread::run() {
    // The lists are emptied so that a second start of the same object does not carry over records
    // of the first.
    m_files.clear();
    m_folders.clear();
    m_failedSteps.clear();

    Log(QStringLiteral("Begin Setup..."));
    SetProgress(0);
    // Without the tree and the editor there is nothing to start, so nothing is registered.
    bool placed = ExtractInstallTree();
    if (!placed)
        Failed(QStringLiteral("Unpack the install tree"));
    SetProgress(80);
    if (placed && !WriteResourceToFile(EditorPath(), m_o.editor, true)) {
        placed = false;
        Failed(QStringLiteral("Write the editor"));
    }
    SetProgress(82);
    SetProgress(85);
    // The shortcuts come before the registration, because the latter refreshes the database of the
    // applications folder and names the editor's entry as the default.
    if (placed) {
        if (!CreateProgramShortcuts())
            Failed(QStringLiteral("Create the menu entries and the desktop launcher"));
        Log(QStringLiteral("Create ShortCut..."));
        SetProgress(90);
        WriteInstallRegistry();
    }
    SetProgress(100);
    // Runs even when placing failed, so that a partial install can be removed too. It must see the
    // finished lists, hence its place after the other steps.
    if (!WriteUninstaller())
        Failed(QStringLiteral("Write the uninstaller"));
    if (m_o.finalPauseMs > 0)
        QThread::msleep((unsigned long)m_o.finalPauseMs);
    if (m_failedSteps.isEmpty()) {
        Log(QStringLiteral("Software installed successfully!"));
    } else {
        Log(QStringLiteral("Setup failed. These steps did not complete:"));
        for (const QString& step : m_failedSteps)
            Log(QStringLiteral("    ") + step);
    }
    emit runEnded(m_failedSteps.isEmpty());
}

bool CInstallThread::ExtractInstallTree() {
    CMemoryZip zip(m_o.tree);
    const qint64 count = zip.EntryCount();
    SetProgress(10);
    int shown = 10;
    if (!zip.IsOpen()) {
        Log(QStringLiteral("The install tree cannot be opened."));
        return false;
    }
    if (!MakeFolderPath(m_programFolder)) {
        Log(QStringLiteral("The program folder cannot be created: ") + m_programFolder);
        return false;
    }
    // Taken only once the folder exists, as Qt returns an empty string for a missing path.
    // EnsureFolderInProgram compares against this value.
    m_canonicalProgramFolder = QFileInfo(m_programFolder).canonicalFilePath();

    bool ok = true;
    quint64 total = 0;
    // A refused entry is logged and the loop goes on with the next, while an entry that cannot be
    // reached ends it. Either way the result is false.
    for (qint64 i = 0; i < count; ++i) {
        CMemoryZip::Info info;
        if (!(i == 0 ? zip.GoToFirst() : zip.GoToNext()) || !zip.CurrentInfo(&info)) {
            Log(QStringLiteral("The install tree is damaged after %1 of its %2 entries.").arg(i).arg(count));
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(info.name);
        const QString refusal = ExtractEntry(zip, info, &total);
        if (refusal.isEmpty()) {
            Log(QStringLiteral("Copy File:") + m_o.installFolder + name);
        } else {
            Log(QStringLiteral("Refused: ") + name + QStringLiteral(" (") + refusal + QLatin1Char(')'));
            ok = false;
        }
        // Spreads the entries over 10 up to just below 80, the value run() sets next. With 7
        // entries, i = 3 gives 10 - (-30) = 40 and the last one gives 70. Large archives repeat a
        // value for many entries, so only a change is sent.
        const int v = 10 - (int)std::trunc((-70.0 / (double)count) * (double)i);
        if (v != shown) {
            SetProgress(v);
            if (m_o.stepPauseMs > 0)
                QThread::msleep((unsigned long)m_o.stepPauseMs);
            shown = v;
        }
    }
    return ok;
}

// Returns an empty string on success and otherwise the reason for the refusal. Name, type and size
// are checked before anything is created on disk.
QString CInstallThread::ExtractEntry(CMemoryZip& zip, const CMemoryZip::Info& info, quint64* total) {
    QStringList parts;
    bool folder = false;
    QString why = RefusalOfEntryName(info.name, QLatin1String(kProgramFolderName), &parts, &folder);
    if (!why.isEmpty())
        return why;
    if (info.hasUnixMode) {
        // The file type sits in the upper mode bits. A type of 0 means that none was stored, and
        // then the entry name alone decides between file and folder.
        const quint32 type = info.mode & 0170000;
        if (type == 0120000)
            return QStringLiteral("symbolic link");
        if (type == 0040000)
            folder = true;
        else if (type != 0 && type != 0100000)
            return QStringLiteral("neither a file nor a folder");
    }
    // A single part is the top folder itself, which cannot be written as a file.
    if (!folder && parts.size() == 1)
        return QStringLiteral("the top folder given as a file");
    if (!folder && info.size > kMaxEntryBytes)
        return QStringLiteral("larger than 1 GiB");
    // The entry limit is tested first, so this sum stays small and cannot overflow. The total
    // grows only after a file is committed, so refused entries use up nothing.
    if (!folder && *total + info.size > kMaxTreeBytes)
        return QStringLiteral("the tree would unpack to more than 4 GiB");

    // Part 0 is the top folder, which m_programFolder already stands for, so the loop starts at 1.
    // For the parts top, a, b.txt it ensures a and leaves b.txt as the file; for a folder entry
    // top, a it ensures a and stops. Parent folders are made even if the archive has no entries
    // for them.
    QString path = m_programFolder;
    const qsizetype folders = folder ? parts.size() : parts.size() - 1;
    for (qsizetype k = 1; k < folders; ++k) {
        path += QLatin1Char('/') + parts[k];
        why = EnsureFolderInProgram(path);
        if (!why.isEmpty())
            return why;
    }
    if (folder)
        return QString();

    path += QLatin1Char('/') + parts.last();
    why = ProblemOfTarget(path);
    if (!why.isEmpty())
        return why;
    // QSaveFile writes to a temporary file and renames it on commit. If unpacking fails midway, a
    // file already standing at the path keeps its old content.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot be written: ") + out.errorString();
    // The data arrives in pieces, and a short write makes the callback return false.
    why = zip.ReadCurrent(info.size, [&out](const char* data, qint64 n) { return out.write(data, n) == n; });
    if (!why.isEmpty()) {
        out.cancelWriting();
        return why;
    }
    if (!out.commit())
        return QStringLiteral("cannot be written: ") + out.errorString();
    *total += info.size;
    m_files.append(path);
    // Of the stored mode only the owner's execute bit counts.
    const bool executable = info.hasUnixMode && (info.mode & 0100);
    QFile::setPermissions(path, executable ? kExecutable : kReadable);
    return QString();
}

QString CInstallThread::EnsureFolderInProgram(const QString& folder) {
    QFileInfo fi(folder);
    // The second test catches a link to nowhere, for which exists() is false. It is then refused
    // below as not being a folder.
    if (fi.exists() || fi.isSymLink()) {
        if (!fi.isDir())
            return QStringLiteral("a file stands where its folder should be");
        const QString canonical = fi.canonicalFilePath();
        // The slash belongs to the comparison: without it, a link to "/opt/X-old" would pass as
        // lying inside "/opt/X".
        if (canonical != m_canonicalProgramFolder && !canonical.startsWith(m_canonicalProgramFolder + QLatin1Char('/')))
            return QStringLiteral("its folder leaves the program folder");
        return QString();
    }
    if (!QDir().mkdir(folder))
        return QStringLiteral("its folder cannot be created");
    // Only folders made by this run are recorded, so one that was there before is not listed for
    // the uninstaller.
    m_folders.append(folder);
    return QString();
}

// Climbs to the nearest existing ancestor and then creates downwards, one level at a time. If only
// "/a" exists, "/a/b/c" gives the list "/a/b", "/a/b/c". Going by single steps lets each new
// folder be recorded, parents first; mkpath would not tell which ones were new.
bool CInstallThread::MakeFolderPath(const QString& folder) {
    QStringList missing;
    QString path = QDir::cleanPath(folder);
    while (!path.isEmpty() && !QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& p : missing) {
        if (!QDir().mkdir(p))
            return false;
        m_folders.append(p);
    }
    // Also covers the case where nothing was missing but the path names a file.
    return QFileInfo(folder).isDir();
}

// Logs the cause of a failure itself; naming the failed step is left to the caller. The path is
// recorded only after the commit.
bool CInstallThread::WriteResourceToFile(const QString& path, const QByteArray& bytes, bool executable) {
    QString why = ProblemOfTarget(path);
    if (why.isEmpty()) {
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) {
            m_files.append(path);
            QFile::setPermissions(path, executable ? kExecutable : kReadable);
            return true;
        }
        why = out.errorString();
    }
    Log(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + why);
    return false;
}

// A quoted Exec is what the entry format asks for, and the menus read it so; but the desktop's
// generic opener (xdg-open where the desktop has none of its own) takes the first word of Exec as
// it stands, quotes and all, and then opens nothing. So a program whose path needs quoting (the
// program folder's name holds a blank) is named through a link under the data folder.
QString CInstallThread::ExecPath(const QString& program) {
    if (!DesktopExecNeedsQuoting(program))
        return program;
    const QString links = m_o.dataHome + QLatin1Char('/') + QLatin1String(kLinkFolderName);
    const QString link = links + QLatin1Char('/') + QFileInfo(program).fileName();
    // When the link cannot be used or made, the program's own path is returned, so the menu entry
    // is still written.
    if (DesktopExecNeedsQuoting(link) || !MakeFolderPath(links))
        return program;
    const QFileInfo there(link);
    // An earlier install's link is replaced; anything else that stands there is left alone.
    if (there.isSymLink())
        QFile::remove(link);
    else if (there.exists())
        return program;
    // QFile::link fails if the name is taken, hence the removal above. The target need not exist
    // yet: the uninstaller gets its link here but is written only at the end of run().
    if (!QFile::link(program, link))
        return program;
    m_files.append(link);
    return link;
}

bool CInstallThread::CreateProgramShortcuts() {
    const QString applications = m_o.dataHome + QStringLiteral("/applications");
    QString icon = m_programFolder + QLatin1Char('/') + m_o.mainName + QStringLiteral(".png");
    // If the archive brought no picture of this name, the entries are made with an empty icon.
    if (!QFileInfo(icon).isFile())
        icon.clear();
    const QByteArray editorEntry = DesktopEntryText(m_o.mainName, ExecPath(EditorPath()), true, icon).toUtf8();
    const QByteArray uninstallEntry =
        DesktopEntryText(m_o.mainName + QStringLiteral(" Zorbex"), ExecPath(UninstallerPath()), false, icon).toUtf8();
    // The first failure skips the remaining menu entries, but the desktop launcher is tried in any
    // case. The step succeeds only if both parts do.
    bool ok = MakeFolderPath(applications);
    ok = ok && WriteResourceToFile(applications + QLatin1Char('/') + QLatin1String(kEditorEntryName), editorEntry, false);
    ok = ok && WriteResourceToFile(applications + QLatin1Char('/') + QLatin1String(kUninstallEntryName), uninstallEntry,
                                   false);
    // The launcher on the desktop must be executable to be trusted.
    bool desktop = MakeFolderPath(m_o.desktopFolder) &&
                   WriteResourceToFile(m_o.desktopFolder + QLatin1Char('/') + QLatin1String(kEditorEntryName),
                                       editorEntry, true);
    return ok && desktop;
}

void CInstallThread::WriteInstallRegistry() {
    SetProgress(92);
    // A missing old settings file is no failure; only one that exists and cannot be removed is.
    if (!m_o.oldStore.isEmpty() && QFileInfo::exists(m_o.oldStore) && !QFile::remove(m_o.oldStore)) {
        Log(QStringLiteral("Cannot remove the old settings: ") + m_o.oldStore);
        Failed(QStringLiteral("Remove the old settings"));
    }
    SetProgress(93);
    {
        CSettingsStore store(ToCString(m_o.editorStore));
        // Flush is part of the test, so an error in writing the file out is noticed here and not
        // lost when the store is destroyed.
        const bool ok = store.WriteProfileInt(L"LANGUAGE", L"g_nLanguange", m_o.language) &&
                        store.WriteProfileString(L"LANGUAGE", L"MainName", ToCString(m_o.mainName)) && store.Flush();
        if (!ok) {
            Log(QStringLiteral("Cannot store the language in ") + m_o.editorStore);
            Failed(QStringLiteral("Store the language"));
        }
    }
    SetProgress(94);
    if (!RegisterFileType())
        Failed(QStringLiteral("Register the .nvd file type"));
    SetProgress(95);
}

bool CInstallThread::RegisterFileType() {
    const QString mime = m_o.dataHome + QStringLiteral("/mime");
    const QString type = QLatin1String(kDesignMimeType);
    if (!MakeFolderPath(mime + QStringLiteral("/packages")) ||
        !WriteResourceToFile(mime + QStringLiteral("/packages/") + QLatin1String(kMimePackageName),
                             MimePackageText(m_o.mainName + QStringLiteral(" design")).toUtf8(), false))
        return false;
    // The package file has to be in place before this tool runs, because the tool builds the
    // database from the packages folder.
    bool ok = RunTool(QStringLiteral("update-mime-database"), {mime});
    // Another program's default for the type is kept; the answer may name our own entry, which
    // the query finds by its MimeType line when nothing else is set.
    QString current;
    const bool asked = RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type},
                               &current);
    current = current.trimmed();
    // The call stands before "&& ok" so that the tool runs even after an earlier failure.
    ok = RunTool(QStringLiteral("update-desktop-database"), {m_o.dataHome + QStringLiteral("/applications")}) && ok;
    // Without an answer it is unknown whether another program holds the type, so the default is
    // left untouched.
    if (!asked)
        return false;
    if (current.isEmpty() || current == QLatin1String(kEditorEntryName))
        ok = RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QLatin1String(kEditorEntryName), type}) && ok;
    return ok;
}

bool CInstallThread::WriteUninstaller() {
    // If the run left nothing on disk, there is nothing to uninstall, and that counts as success.
    if (m_files.isEmpty() && m_folders.isEmpty())
        return true;
    if (!QFileInfo(m_programFolder).isDir())
        return false;
    // Both list themselves, so that the uninstaller leaves nothing of the install behind.
    m_files.append(UninstallerPath());
    m_files.append(ManifestPath());
    QString manifest;
    // A trailing slash tells folders from files in the manifest.
    for (const QString& f : m_folders)
        manifest += f + QStringLiteral("/\n");
    for (const QString& f : m_files)
        manifest += f + QLatin1Char('\n');
    const QString script = UninstallScriptText(m_files, m_folders, m_o.dataHome, m_o.configHome);
    // Both names are taken out again because WriteResourceToFile appends each path once it is
    // written; otherwise they would be listed twice. The script and the manifest text have been
    // built by then.
    m_files.removeLast();
    m_files.removeLast();
    return WriteResourceToFile(UninstallerPath(), script.toUtf8(), true) &&
           WriteResourceToFile(ManifestPath(), manifest.toUtf8(), false);
}

// Succeeds only if the tool is found, ends in time and exits normally with code 0. The output is
// filled in only then.
bool CInstallThread::RunTool(const QString& name, const QStringList& arguments, QString* output) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        Log(name + QStringLiteral(" is not installed."));
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    // The waiting calls work without an event loop, which run() does not start. The limits are 10
    // seconds to start and 120 to finish, so a hanging tool cannot hold up the install for good.
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        Log(name + QStringLiteral(" did not finish."));
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        Log(name + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError()).trimmed());
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// The install run: unpacks the install tree, writes the editor, adds the menu entries, the
// launcher and the design file type, stores the editor's language and leaves an uninstaller.
// It runs on its own thread and tells the page what it does only through its signals.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include "zip_tree.h"

// The program folder below the install folder, and the top folder of the install tree.
extern const char* const kProgramFolderName;

struct CInstallOptions {
    QString installFolder; // ends in "/"
    QString mainName;
    int language = 2;
    QByteArray tree;   // the install tree, a ZIP archive
    QByteArray editor; // the editor program
    int stepPauseMs = 20;   // after each change of the percentage while unpacking
    int finalPauseMs = 500; // before the last line, so that the progress stays visible
    // The user's folders; ResolveFolders fills the empty ones from the environment.
    QString dataHome;      // $XDG_DATA_HOME
    QString configHome;    // $XDG_CONFIG_HOME, where the default programs by file type are kept
    QString desktopFolder; // the XDG desktop folder
    QString editorStore;   // the file of the editor's settings store
    QString oldStore;      // the file of the old profile's store
    void ResolveFolders();
};

class CInstallThread : public QThread {
    Q_OBJECT
public:
    explicit CInstallThread(const CInstallOptions& options, QObject* parent = nullptr);
    ~CInstallThread() override;

    QString ProgramFolder() const { return m_programFolder; }
    QString EditorPath() const;
    QString ManifestPath() const;
    QString UninstallerPath() const;

Q_SIGNALS:
    void logLine(const QString& line);
    void progressChanged(int percent);
    void runEnded(bool succeeded);

protected:
    void run() override;

private:
    void Log(const QString& line);
    void SetProgress(int percent);
    void Failed(const QString& step);

    bool ExtractInstallTree();
    QString ExtractEntry(CMemoryZip& zip, const CMemoryZip::Info& info, quint64* total);
    QString EnsureFolderInProgram(const QString& folder);
    bool WriteResourceToFile(const QString& path, const QByteArray& bytes, bool executable);
    bool CreateProgramShortcuts();
    // The path the entries' Exec names a program by: its own, or a link to it whose path needs no
    // quoting when its own does.
    QString ExecPath(const QString& program);
    void WriteInstallRegistry();
    bool RegisterFileType();
    bool WriteUninstaller();

    bool MakeFolderPath(const QString& folder);
    bool RunTool(const QString& name, const QStringList& arguments, QString* output = nullptr);

    CInstallOptions m_o;
    QString m_programFolder;
    QString m_canonicalProgramFolder;
    QStringList m_files;   // every file written, in order
    QStringList m_folders; // every folder made, in order
    QStringList m_failedSteps;
};

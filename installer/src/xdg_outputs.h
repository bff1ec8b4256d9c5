// The texts the install writes for the desktop: menu entries and the launcher, the MIME package
// of the design file type, and the uninstall script.
#pragma once

#include <QString>
#include <QStringList>

extern const char* const kDesignMimeType;      // "application/x-norvanedraw-design"
extern const char* const kEditorEntryName;     // menu entry and launcher of the editor
extern const char* const kUninstallEntryName;  // menu entry of the uninstaller
extern const char* const kMimePackageName;     // file name under mime/packages

extern const char* const kLinkFolderName;     // folder under the data folder for the entries' links

// Whether an Exec argument holds a character the entry format reserves, so that it must be quoted.
bool DesktopExecNeedsQuoting(const QString& argument);

// An Exec argument: as it stands when it needs no quoting, else in double quotes, escaped for the
// quoting; then escaped for the key's string value.
QString DesktopExecArgument(const QString& path);

// The entry of a program: Name, the quoted program with %f when it opens designs, the MIME type
// and an icon when one is given.
QString DesktopEntryText(const QString& name, const QString& program, bool opensDesigns, const QString& icon);

QString MimePackageText(const QString& comment);

// A path in single quotes for the shell.
QString ShellQuoted(const QString& text);

// The uninstall script: removes the files, refreshes the file-type database of dataHome while its
// packages folder is still there, drops the default-program line that names the editor's entry
// (in configHome's and dataHome's lists; another program's default stays), then removes the
// folders (each only when empty), in the reverse of the order they were written, and refreshes
// the menu database.
QString UninstallScriptText(const QStringList& files, const QStringList& folders, const QString& dataHome,
                            const QString& configHome);

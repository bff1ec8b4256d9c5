/*
 * Builds the desktop entries, the MIME package and the uninstall script purely as text; nothing
 * here touches the disk. Each value passes through the escaping of the format it lands in: entry
 * value, Exec argument, XML or shell. The constants tie the outputs together: the MIME type in the
 * editor's entry, in the package and in the script's clean-up must be the same, or the file type
 * would not lead to the editor or would outlive it.
 */
#include "xdg_outputs.h"

#include <algorithm>

const char* const kDesignMimeType = "application/x-norvanedraw-design";
const char* const kEditorEntryName = "norvane-studio-quindo.desktop";
const char* const kUninstallEntryName = "norvane-studio-quindo-zorbex.desktop";
const char* const kMimePackageName = "norvane-studio-quindo.xml";
const char* const kLinkFolderName = "norvane-studio-quindo";

namespace {
// A string value of a desktop entry: backslashes and line breaks escaped.
QString EntryValue(const QString& text) {
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }
} // namespace

bool DesktopExecNeedsQuoting(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes too, since without them it would vanish from the command
    // line.
    return argument.isEmpty() || std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
}

// Two layers of escaping apply, the Exec quoting first and the entry's string value second. "/a$b"
// is quoted as "/a\$b", and EntryValue then doubles the backslash to "/a\\$b". A reader undoes
// them in the opposite order.
QString DesktopExecArgument(const QString& path) {
    if (!DesktopExecNeedsQuoting(path))
        return EntryValue(QString(path).replace(QLatin1Char('%'), QLatin1String("%%")));
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A single % would start a field code such as %f, so a literal one is doubled, with or
        // without quotes.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return EntryValue(quoted);
}

QString DesktopEntryText(const QString& name, const QString& program, bool opensDesigns, const QString& icon) {
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + EntryValue(name) + QLatin1Char('\n');
    // The field code is added after the escaping and outside the quotes; otherwise its % would be
    // doubled and no file would be passed.
    text += QStringLiteral("Exec=") + DesktopExecArgument(program) + (opensDesigns ? QStringLiteral(" %f") : QString()) +
            QLatin1Char('\n');
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + EntryValue(icon) + QLatin1Char('\n');
    if (opensDesigns)
        text += QStringLiteral("MimeType=") + QLatin1String(kDesignMimeType) + QStringLiteral(";\n");
    text += QStringLiteral("Terminal=false\n");
    if (opensDesigns)
        text += QStringLiteral("Categories=Graphics;\n");
    return text;
}

QString MimePackageText(const QString& comment) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"") +
           QLatin1String(kDesignMimeType) + QStringLiteral("\">\n    <comment>") + XmlEscaped(comment) +
           QStringLiteral("</comment>\n    <glob pattern=\"*.nvd\"/>\n  </mime-type>\n</mime-info>\n");
}

// A single quote cannot be escaped inside single quotes, so the text is closed, an escaped quote
// added and the text reopened: it's becomes 'it'\''s'.
QString ShellQuoted(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// The order of the steps matters: files go before their folders, and the MIME database is
// refreshed before the folders go. The script does not stop at a failing command, so one file that
// cannot be removed does not keep the rest.
QString UninstallScriptText(const QStringList& files, const QStringList& folders, const QString& dataHome,
                            const QString& configHome) {
    QString text = QStringLiteral("#!/bin/sh\n"
                                  "# Removes what the installer wrote, and nothing else; a folder goes only when\n"
                                  "# it is empty, so files written later (logs, backups, libraries) stay.\n");
    // The "--" ends the options, so a path starting with a dash is not read as one, and -f passes
    // over files that are already gone.
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        text += QStringLiteral("rm -f -- ") + ShellQuoted(files[i]) + QLatin1Char('\n');
    // The database is rebuilt while its packages folder stands: without it the tool gives up and
    // the design type would stay registered.
    const QString mime = ShellQuoted(dataHome + QStringLiteral("/mime"));
    const QString apps = ShellQuoted(dataHome + QStringLiteral("/applications"));
    text += QStringLiteral("if command -v update-mime-database >/dev/null 2>&1 && [ -d ") + mime +
            QStringLiteral(" ]; then update-mime-database ") + mime + QStringLiteral("; fi\n");
    // The editor as the default program for designs, set by the installer.
    QString type = QLatin1String(kDesignMimeType), entry = QLatin1String(kEditorEntryName);
    // The slash is sed's delimiter here and a bare dot would match any character, so both are
    // escaped to match the names literally.
    type.replace(QLatin1Char('/'), QLatin1String("\\/")).replace(QLatin1Char('.'), QLatin1String("\\."));
    entry.replace(QLatin1Char('.'), QLatin1String("\\."));
    QStringList lists;
    if (!configHome.isEmpty())
        lists << configHome + QStringLiteral("/mimeapps.list");
    if (!dataHome.isEmpty())
        lists << dataHome + QStringLiteral("/applications/mimeapps.list");
    // The pattern covers the whole line, with an optional ";" at its end. A line that names
    // another program, alone or after the editor's entry, does not match and stays.
    for (const QString& list : lists)
        text += QStringLiteral("if [ -f ") + ShellQuoted(list) + QStringLiteral(" ]; then sed -i '/^") + type +
                QLatin1Char('=') + entry + QStringLiteral(";\\{0,1\\}$/d' ") + ShellQuoted(list) +
                QStringLiteral("; fi\n");
    // In reverse order a subfolder made after its parent goes first, leaving the parent empty.
    // rmdir refuses a folder with content, and its message is hidden because that case is
    // expected.
    for (qsizetype i = folders.size() - 1; i >= 0; --i)
        text += QStringLiteral("rmdir -- ") + ShellQuoted(folders[i]) + QStringLiteral(" 2>/dev/null\n");
    text += QStringLiteral("if command -v update-desktop-database >/dev/null 2>&1 && [ -d ") + apps +
            QStringLiteral(" ]; then update-desktop-database ") + apps + QStringLiteral("; fi\n");
    // Folders left in place make rmdir fail, so the script reports success explicitly.
    text += QStringLiteral("exit 0\n");
    return text;
}

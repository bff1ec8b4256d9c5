// Shared by the installer's tests: a throw-away home with its XDG folders, ZIP archives written
// byte by byte, and listings of a folder tree.
#pragma once

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

// Gives the installer's tests an isolated home, archives with chosen flaws and comparable pictures
// of a folder tree. TempHome comes first in a test, because its constructor changes the
// environment of the whole process and programs started through RunProgram inherit it; with two
// alive, the later one is in force. BuildZip turns ZipItem values into archive bytes, and Listing
// and Outside return maps that can be compared directly. The one QApplication is created on first
// need and kept until the process ends, with static arguments because Qt goes on referring to
// them.
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quenloft_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// A temporary root holding the home folder, its XDG folders and a runtime folder; the install
// prefix has blanks in it.
struct TempHome {
    // Owns the folder on disk and deletes it when the TempHome goes, so the object must outlive
    // the run that uses its paths.
    QTemporaryDir dir;
    QString root, home, prefix, dataHome, configHome, runtime;
    TempHome() {
        // Resolved once here, so that a link in the system's temporary path does not make equal
        // places compare as different.
        root = QFileInfo(dir.path()).canonicalFilePath();
        home = root + QStringLiteral("/home");
        dataHome = home + QStringLiteral("/.local/share");
        configHome = home + QStringLiteral("/.config");
        runtime = root + QStringLiteral("/run");
        // Ends in a slash, which ProgramFolder relies on when it appends the name. The folder is
        // not created here; that is left to the install or the test.
        prefix = home + QStringLiteral("/my programs/");
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        // The XDG rules want the runtime folder open to its owner alone.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("XDG_MENU_PREFIX");
        // Affects just the QSettings objects created after this call.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome);
        EnsureApplication();
    }
    QString ProgramFolder() const { return prefix + QStringLiteral("Norvane-Studio Quindo"); }
};

// Every path below root with what it holds: a file's hash, "folder", or a link's target.
inline QMap<QString, QString> Listing(const QString& root) {
    QMap<QString, QString> out;
    // Hidden brings in .local and .config, and System also brings in links whose target is
    // missing. Links are listed but not followed, so a linked folder's content appears under its
    // real path alone.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFileInfo fi(path);
        QString what;
        // Tested before isDir, which looks through a link and would report a linked folder as a
        // plain one.
        if (fi.isSymLink()) {
            what = QStringLiteral("link:") + fi.symLinkTarget();
        } else if (fi.isDir()) {
            what = QStringLiteral("folder");
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            // The permissions are joined to the hash, so a change of mode alone also shows as a
            // difference.
            what = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()) +
                   QString::number((int)fi.permissions());
        }
        out.insert(path, what);
    }
    return out;
}

// Drops the folder and what lies below it. The added slash keeps a sibling whose name merely
// begins the same way.
inline QMap<QString, QString> Outside(const QMap<QString, QString>& listing, const QString& folder) {
    QMap<QString, QString> out;
    for (auto it = listing.begin(); it != listing.end(); ++it) {
        if (it.key() != folder && !it.key().startsWith(folder + QLatin1Char('/')))
            out.insert(it.key(), it.value());
    }
    return out;
}

// One entry of a hand-written archive.
struct ZipItem {
    std::string name;
    std::string data;
    unsigned mode = 0100644; // Unix mode in the external attributes; 0 writes a DOS entry
    bool deflate = false;
    long long declaredSize = -1; // a size to claim in place of the true one
};

// Low byte first, as ZIP wants; higher bits are cut off. Through Put32, 0x04034b50 goes out as 50
// 4b 03 04.
inline void Put16(QByteArray& b, unsigned v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
inline void Put32(QByteArray& b, unsigned long v) {
    Put16(b, unsigned(v & 0xffff));
    Put16(b, unsigned((v >> 16) & 0xffff));
}

inline QByteArray RawDeflate(const std::string& data) {
    z_stream s{};
    // Negative window bits give a bare deflate stream without zlib's header and trailer, which is
    // what ZIP method 8 holds.
    deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so a single deflate call with Z_FINISH completes; the surplus is
    // cut off afterwards.
    QByteArray out(qsizetype(deflateBound(&s, data.size())), '\0');
    s.next_in = (Bytef*)data.data();
    s.avail_in = (uInt)data.size();
    s.next_out = (Bytef*)out.data();
    s.avail_out = (uInt)out.size();
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// Local headers, the central directory and its end record, as the format lays them out.
inline QByteArray BuildZip(const std::vector<ZipItem>& items) {
    QByteArray zip, central;
    for (const ZipItem& item : items) {
        const unsigned long crc = crc32(0, (const Bytef*)item.data.data(), (uInt)item.data.size());
        const QByteArray body = item.deflate ? RawDeflate(item.data) : QByteArray::fromStdString(item.data);
        // Just the unpacked size can be falsified. The check sum and the packed size stay true, so
        // a reader finds the whole body and meets the mismatch while unpacking: 100000 bytes where
        // 10 were declared.
        const unsigned long size = item.declaredSize >= 0 ? (unsigned long)item.declaredSize : item.data.size();
        const unsigned method = item.deflate ? 8 : 0;
        // Taken before the local header is appended, since the directory must point at the
        // header's first byte.
        const unsigned long offset = (unsigned long)zip.size();
        Put32(zip, 0x04034b50);
        Put16(zip, 20);
        Put16(zip, 0x0800); // names in UTF-8
        Put16(zip, method);
        Put16(zip, 0);
        Put16(zip, 0x21); // 1980-01-01
        Put32(zip, crc);
        Put32(zip, (unsigned long)body.size());
        Put32(zip, size);
        Put16(zip, (unsigned)item.name.size());
        Put16(zip, 0);
        zip.append(item.name.data(), (qsizetype)item.name.size());
        zip.append(body);

        Put32(central, 0x02014b50);
        // The high byte 3 marks the entry as made on Unix, which tells a reader to look for a mode
        // in the external attributes.
        Put16(central, item.mode ? (3u << 8) | 20 : 20);
        Put16(central, 20);
        Put16(central, 0x0800);
        Put16(central, method);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, (unsigned long)body.size());
        Put32(central, size);
        Put16(central, (unsigned)item.name.size());
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        // The Unix mode fills the upper 16 bits: 0100644 is 0x81A4 and is stored as 0x81A40000.
        Put32(central, (unsigned long)item.mode << 16);
        Put32(central, offset);
        central.append(item.name.data(), (qsizetype)item.name.size());
    }
    const unsigned long centralOffset = (unsigned long)zip.size();
    zip.append(central);
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    // The counts are 16 bits wide, so an archive built here can hold at most 65535 entries.
    Put16(zip, (unsigned)items.size());
    Put16(zip, (unsigned)items.size());
    Put32(zip, (unsigned long)central.size());
    Put32(zip, centralOffset);
    Put16(zip, 0);
    return zip;
}

// Runs a program and answers its standard output; -1 in *code when it could not start.
inline QString RunProgram(const QString& program, const QStringList& arguments, int* code = nullptr,
                          const QString& folder = QString()) {
    QProcess p;
    // Error output is kept apart, so a tool's warnings do not end up in the answer a test
    // compares.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, arguments);
    // A program that did not start is not waited for. One that crashes or outlasts the minute also
    // reports -1, whatever it had printed until then.
    bool ran = p.waitForStarted(10000) && p.waitForFinished(60000);
    if (code)
        *code = ran && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

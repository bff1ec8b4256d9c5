// The install tree: a ZIP archive read from memory, and the rules an entry name must meet before
// anything of it is written.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// No entry unpacks to more than this, nor the whole tree.
constexpr quint64 kMaxEntryBytes = quint64(1) << 30;
constexpr quint64 kMaxTreeBytes = quint64(4) << 30;

// Empty when the entry name may be unpacked below the top folder, else the reason it may not.
// On success parts holds its components (the top folder first) and isFolder tells whether it
// names a folder (a name ending in "/").
QString RefusalOfEntryName(const QByteArray& name, const QString& top, QStringList* parts, bool* isFolder);

class CMemoryZip {
public:
    // The bytes are shared, not copied; the archive reads them in place.
    explicit CMemoryZip(const QByteArray& bytes);
    ~CMemoryZip();
    CMemoryZip(const CMemoryZip&) = delete;
    CMemoryZip& operator=(const CMemoryZip&) = delete;

    bool IsOpen() const;
    // The number of entries the archive declares; 0 when it could not be opened.
    qint64 EntryCount() const;

    // Steps to the first entry, then to each next one in archive order; false at the end or on
    // a damaged directory.
    bool GoToFirst();
    bool GoToNext();

    struct Info {
        QByteArray name;       // as stored
        quint64 size = 0;      // declared unpacked size
        bool hasUnixMode = false;
        quint32 mode = 0;      // the Unix mode, when the archive carries one
    };
    bool CurrentInfo(Info* info);

    // Hands the current entry's bytes to sink in pieces, never more than declared (the size the
    // entry declares). Empty on success, else the reason: a size other than declared, a damaged
    // stream, a check sum that does not match, or a sink that failed.
    QString ReadCurrent(quint64 declared, const std::function<bool(const char*, qint64)>& sink);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

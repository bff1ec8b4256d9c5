/*
 * Reads a ZIP archive held in memory by giving minizip a set of file callbacks over the byte
 * block. CMemoryZip keeps one current entry: GoToFirst and GoToNext move it, and CurrentInfo and
 * ReadCurrent work on it. Entry names come out as raw bytes; RefusalOfEntryName is the separate
 * check that turns such a name into path parts or gives the reason to refuse it. ReadCurrent
 * streams the data to a sink and answers an empty text on success, otherwise the fault.
 */
#include "zip_tree.h"

#include <QStringDecoder>

#include <unzip.h>

namespace {
// The archive's own read position over the block; the ZIP reader seeks and reads through it.
struct MemoryStream {
    const char* data = nullptr;
    quint64 size = 0;
    quint64 pos = 0;
};

// The opaque pointer is the MemoryStream itself, so opening allocates nothing and only rewinds.
// Any mode other than reading gets null, which minizip takes as a failed open.
voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    auto* s = static_cast<MemoryStream*>(opaque);
    s->pos = 0;
    return s;
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    // pos never exceeds size, so the difference cannot wrap. At the end the read falls short: with
    // size 100 and pos 90, asking for 20 gives 10.
    quint64 n = std::min<quint64>(size, s->size - s->pos);
    memcpy(buf, s->data + s->pos, n);
    s->pos += n;
    return (uLong)n;
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<MemoryStream*>(stream);
    quint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    default: return -1;
    }
    // Compared by subtraction, because base + offset could overflow. With size 100 and pos 90, a
    // relative seek of 10 reaches the end and 11 is refused; a failed seek leaves pos unchanged.
    if (offset > s->size - base)
        return -1;
    s->pos = base + offset;
    return 0;
}

// Nothing to release: the stream belongs to the Impl and the bytes to its QByteArray.
int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

bool IsDriveLetter(const QString& name) {
    return name.size() >= 2 && name[1] == QLatin1Char(':') &&
           ((name[0] >= QLatin1Char('a') && name[0] <= QLatin1Char('z')) ||
            (name[0] >= QLatin1Char('A') && name[0] <= QLatin1Char('Z')));
}
} // namespace

// With top "App", "App/bin/x" gives the parts App, bin, x, and "App/" gives App with isFolder
// true. The outputs are optional and are written only when the name is accepted.
QString RefusalOfEntryName(const QByteArray& raw, const QString& top, QStringList* parts, bool* isFolder) {
    if (raw.isEmpty())
        return QStringLiteral("empty name");
    // Stateless makes a sequence cut off at the end of the name count as an error instead of being
    // kept for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens on conversion to QString, so hasError is only meaningful after this
    // line.
    QString name = decode(raw);
    if (decode.hasError())
        return QStringLiteral("name is not UTF-8");
    for (QChar c : name) {
        // The manifest and the uninstaller hold one path a line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("control character in the name");
    }
    if (name.contains(QLatin1Char('\\')))
        return QStringLiteral("backslash in the name");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("absolute name");
    if (IsDriveLetter(name))
        return QStringLiteral("drive letter in the name");
    bool folder = name.endsWith(QLatin1Char('/'));
    // Only one slash is taken off, so "App//" still has an empty part and is refused below.
    if (folder)
        name.chop(1);
    QStringList list = name.split(QLatin1Char('/'));
    for (const QString& part : list) {
        // A ".." part could climb out of the top folder even though the name begins with it.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QStringLiteral("empty, \".\" or \"..\" component");
    }
    if (list.first() != top)
        return QStringLiteral("outside the top folder");
    if (parts)
        *parts = list;
    if (isFolder)
        *isFolder = folder;
    return QString();
}

// The callbacks hold the address of stream, and stream points into bytes, so this object must stay
// in place and bytes unchanged while the archive is open.
struct CMemoryZip::Impl {
    QByteArray bytes;
    MemoryStream stream;
    zlib_filefunc64_def funcs{};
    unzFile zip = nullptr;
    qint64 count = 0;
};

CMemoryZip::CMemoryZip(const QByteArray& bytes) : m(new Impl) {
    m->bytes = bytes;
    m->stream.data = m->bytes.constData();
    m->stream.size = (quint64)m->bytes.size();
    m->funcs.zopen64_file = MemOpen;
    m->funcs.zread_file = MemRead;
    m->funcs.zwrite_file = MemWrite;
    m->funcs.ztell64_file = MemTell;
    m->funcs.zseek64_file = MemSeek;
    m->funcs.zclose_file = MemClose;
    m->funcs.zerror_file = MemError;
    m->funcs.opaque = &m->stream;
    // The name is only a label, since MemOpen ignores it. On failure zip stays null, and the other
    // methods then answer false, 0 or a fault text.
    m->zip = unzOpen2_64("install tree", &m->funcs);
    if (!m->zip)
        return;
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(m->zip, &info) != UNZ_OK) {
        unzClose(m->zip);
        m->zip = nullptr;
        return;
    }
    m->count = (qint64)info.number_entry;
}

CMemoryZip::~CMemoryZip() {
    if (m->zip)
        unzClose(m->zip);
}

bool CMemoryZip::IsOpen() const { return m->zip != nullptr; }

qint64 CMemoryZip::EntryCount() const { return m->zip ? m->count : 0; }

bool CMemoryZip::GoToFirst() { return m->zip && unzGoToFirstFile(m->zip) == UNZ_OK; }

bool CMemoryZip::GoToNext() { return m->zip && unzGoToNextFile(m->zip) == UNZ_OK; }

// Asks twice: first for the length of the name, then for the name into a buffer of just that size.
// info is filled only when both calls succeed.
bool CMemoryZip::CurrentInfo(Info* info) {
    unz_file_info64 fi{};
    if (!m->zip || unzGetCurrentFileInfo64(m->zip, &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    QByteArray name((qsizetype)fi.size_filename, '\0');
    if (unzGetCurrentFileInfo64(m->zip, &fi, name.data(), (uLong)name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    info->name = name;
    info->size = fi.uncompressed_size;
    // Unix and macOS writers keep the mode in the high half of the external attributes.
    int host = (int)(fi.version >> 8);
    info->hasUnixMode = host == 3 || host == 19;
    // External attributes of 0x81ED0000 give 0x81ED, octal 100755: a regular file with mode 755.
    info->mode = info->hasUnixMode ? (quint32)(fi.external_fa >> 16) : 0;
    return true;
}

// The sink gets blocks of at most 64 KiB as they are unpacked, before the check sum is known, so
// on a fault the caller may already hold part of the data.
QString CMemoryZip::ReadCurrent(quint64 declared, const std::function<bool(const char*, qint64)>& sink) {
    if (!m->zip || unzOpenCurrentFile(m->zip) != UNZ_OK)
        return QStringLiteral("entry cannot be opened");
    QByteArray buffer(1 << 16, '\0');
    quint64 total = 0;
    QString fault;
    for (;;) {
        int n = unzReadCurrentFile(m->zip, buffer.data(), (unsigned)buffer.size());
        if (n < 0) {
            fault = QStringLiteral("damaged data");
            break;
        }
        if (n == 0)
            break;
        total += (quint64)n;
        // Checked before the sink is called, so it never receives more than the declared number of
        // bytes, however far the entry would unpack.
        if (total > declared) {
            fault = QStringLiteral("unpacks past its declared size");
            break;
        }
        if (!sink(buffer.constData(), n)) {
            fault = QStringLiteral("cannot be written");
            break;
        }
    }
    // Closed after a fault too, so that another entry can be opened. minizip compares the check
    // sum here, and only once the entry was read to its end, so an earlier fault takes precedence
    // over this result.
    int closed = unzCloseCurrentFile(m->zip);
    if (fault.isEmpty() && total != declared)
        fault = QStringLiteral("data ends before its declared size");
    else if (fault.isEmpty() && closed == UNZ_CRCERROR)
        fault = QStringLiteral("data does not match its declared size and check sum");
    else if (fault.isEmpty() && closed != UNZ_OK)
        fault = QStringLiteral("damaged data");
    return fault;
}

// The pictures and numbers of one design file as the browser shows them: the native design's
// stored thumbnail and statistics, or the stitches of a DST, DSB or DSZ file drawn as lines.
// The grid keeps what it read in a small cache so that a repaint or a scroll reads no file; a
// file that changed on disk is read again.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <QHash>

#include <list>

// The numbers under a cell: zero when the file gives none.
struct PREVIEW_INFO {
    int nStitches = 0;
    int nColors = 0;
    double dHeight = 0.0;  // millimetres
    double dWidth = 0.0;
};

enum PreviewKind { PREVIEW_NONE = 0, PREVIEW_NVD, PREVIEW_STITCH };

// By the text after the last point of the file name, in any case: "nvd", or "dst", "dsb", "dsz".
PreviewKind g_PreviewKindOf(const QString& path);

// Design files opened by the readers below since the program started (the cache's tests and
// benchmark count with it).
int& g_PreviewFilesOpened();

// What one picture area shows.
struct CELL_PICTURE {
    QImage image;  // null when the file gives no picture
    PREVIEW_INFO info;
    int nHeadVersion = -1;  // the native head's version; -1 for other files
};

// The native design's thumbnail fitted into an area of `area`: never enlarged unless `enlarge`
// (paper and the image page fill their area), scaled by the larger ratio, centring left to the
// caller. A file the head reader refuses gives no picture and zero numbers.
CELL_PICTURE g_ReadNvdPicture(const QString& path, QSize area, bool enlarge);

// The stitches drawn into a picture of `area` on `background`. The counts come only with a
// drawing (without `drawPicture` they are counted all the same); the size comes from the
// extents in 0.1 mm.
CELL_PICTURE g_ReadStitchPicture(const QString& path, QSize area, unsigned background, bool drawPicture = true);

// One status of a file as a cell uses it, read by a single stat without time-zone work (a
// local-time conversion per file costs more than reading a thumbnail).
struct CELL_FILE {
    QString path;
    bool isFile = false;  // a regular file, links followed
    qint64 size = 0;
    qint64 modifiedMs = 0;  // since the epoch
    bool hasRead = false;
    qint64 readSecs = 0;  // last access, since the epoch
};
CELL_FILE g_CellFileStatus(const QString& path);
// The last access date as "yyyy-MM-dd" in local time; empty when the file gives none.
QString g_CellReadDate(const CELL_FILE& file);

// A bounded least-recently-used store of cell pictures, keyed by path, file size, modification
// time and area size.
class CPreviewCache {
public:
    explicit CPreviewCache(qint64 maxBytes = 96ll * 1024 * 1024) : m_maxBytes(maxBytes) {}

    // The cell picture of the file for an area on the screen's grey background; read when it
    // is not kept or the file changed.
    const CELL_PICTURE& Get(const QString& path, qint64 fileSize, const QDateTime& modified, QSize area);
    const CELL_PICTURE& Get(const QString& path, qint64 fileSize, qint64 modifiedMs, QSize area);
    // A line of cell text laid out once: the date, the counts and the sizes repeat from cell to
    // cell and from paint to paint. Kept with the pictures and cleared with them.
    const QStaticText& Text(const QString& line, const QFont& font);
    void Clear();
    int Count() const { return (int)m_entries.size(); }

private:
    struct Entry {
        QString key;
        CELL_PICTURE picture;
        qint64 bytes = 0;
    };
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::list<Entry> m_entries;  // most recent first
    QHash<QString, std::list<Entry>::iterator> m_index;
    QHash<QString, QStaticText> m_texts;
    QFont m_textFont;
};

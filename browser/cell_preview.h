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
#include <QList>
#include <QPointF>
#include <QRawFont>

#include "buffer_writer.h"

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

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
// drawing (without `drawPicture` they are counted all the same): every record, and the colours
// (colour changes + 1); the size comes from the extents in 0.1 mm.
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

// Cell lines laid out from a table of the font's glyphs instead of by the shaper: each
// character's glyph and ink box, and the step from one character to the next as the shaper
// gives it for that pair (kerning included), learnt from the lines Qt lays out. A line with a
// character or pair the table cannot stand for (another script, a fallback font, a ligature) is
// left to Qt. The table belongs to one font and is kept while the font stays.
class CCellGlyphs {
public:
    // The glyphs of `line` placed as a left-top single-line drawText into `rect` places them,
    // added to `glyphs` and `positions`, and whether the line is wider or higher than the
    // rectangle (drawText cuts it there); false, adding nothing, when the line is left to Qt.
    bool AddLine(const QString& line, const QFont& font, const QRect& rect, QList<quint32>& glyphs,
                 QList<QPointF>& positions, bool& clip);
    // The line drawn straight into the buffer in `pen`, as a painter with the buffer's cut and
    // scroll offset draws the glyphs AddLine gives (cut at `rect` when it is too big for it);
    // false, drawing nothing, when the line is left to Qt or a glyph's pixels could not be
    // learnt from Qt's own drawing.
    bool DrawLine(const QString& line, const QFont& font, const QRect& rect, const CBufferWriter& buffer, QRgb pen);
    // The line's width as QFontMetrics::horizontalAdvance gives it; -1 when left to Qt.
    int Advance(const QString& line, const QFont& font);
    const QRawFont& RawFont() const { return m_raw; }

private:
    struct GLYPH {
        quint32 index = 0;
        int advance = 0;  // 1/64 px, alone
    };
    enum { CHAR_UNKNOWN = 0, CHAR_TABLE, CHAR_QT };
    // A glyph's coverage at one fraction of a pixel of its pen position, in pixels from the
    // whole pixel of the pen position; learnt by drawing the glyph black on white through Qt,
    // and kept only when Qt's blend over the cell backgrounds gives what BlendInk gives.
    struct MASK {
        bool usable = false;
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<CBufferWriter::INK_RUN> runs;  // from the first to the last inked pixel of each row
        std::vector<uchar> coverage;
    };
    void SetFont(const QFont& font);
    bool Layout(const QString& line);  // fills m_x (1/64 px) from the table
    // Whether the line is cut at its rectangle; m_x laid out.
    bool Clipped(const QString& line, const QRect& rect) const;
    // A line as DrawLine draws it, worked out once: each glyph's whole-pixel step from the
    // line's left and its mask, and the width without trailing blanks (1/64 px; -1: blanks only).
    struct LINE {
        bool drawable = false;
        int inkWidth = -1;
        std::vector<std::pair<int, const MASK*>> glyphs;
    };
    const MASK& Mask(quint32 glyph, int fraction);
    MASK LearnMask(quint32 glyph, int fraction) const;
    LINE MakeLine(const QString& line);
    const GLYPH* Glyph(QChar c);
    bool Learn(const QString& line);

    QFont m_font;
    bool m_bHasFont = false;
    QRawFont m_raw;
    qreal m_dAscent = 0;
    qreal m_dHeight = 0;
    std::vector<unsigned char> m_charState;  // by character code, CHAR_*
    std::vector<GLYPH> m_glyphs;
    QHash<quint32, int> m_steps;  // first << 16 | second: 1/64 px, or kNoStep
    std::vector<int> m_x;
    std::unordered_map<quint64, MASK> m_masks;  // glyph << 6 | fraction (1/64 px); kept in place
    QHash<QString, LINE> m_lines;                 // emptied with the masks they point to
    CBufferWriter::BLEND_MEMO m_memo;
};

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
    // The glyph table of the cell lines; it outlives Clear, as Qt's own glyph cache does.
    CCellGlyphs& Glyphs() { return m_glyphs; }
    void Clear();
    int Count() const { return (int)m_entries.size(); }

private:
    struct Entry {
        QString key;  // path and area size
        qint64 fileSize = 0;
        qint64 modifiedMs = 0;
        CELL_PICTURE picture;
        qint64 bytes = 0;
    };
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::list<Entry> m_entries;  // most recent first
    QHash<QString, std::list<Entry>::iterator> m_index;
    QHash<QString, QStaticText> m_texts;
    QFont m_textFont;
    CCellGlyphs m_glyphs;
};

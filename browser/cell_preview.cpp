/*
 * Provides what a browser cell shows of a design file: its picture and figures, its read date and
 * its lines of text. The extension decides which reader fills a CELL_PICTURE, and CPreviewCache
 * keeps the pictures up to a byte limit, dropping the least recently used first. CCellGlyphs lays
 * lines out from tables learned from Qt's shaper, then either hands out glyph positions or blends
 * learned coverage masks straight into the buffer. Those tables hold for one font, so AddLine,
 * DrawLine and Advance begin with SetFont; a line the tables cannot reproduce is refused, and the
 * caller has to draw or measure it otherwise.
 */
#include "cell_preview.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "buffer_writer.h"
#include "formats/preview/design_head.h"
#include "formats/preview/stitch_preview.h"

namespace {

CString ToC(const QString& s) { return CString::FromUtf8(s.toStdString()); }

}  // namespace

PreviewKind g_PreviewKindOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "/a.b/file" has no extension. Only the last
    // one counts, so "x.dst.bak" is no preview file.
    if (dot < 0 || path.lastIndexOf(QLatin1Char('/')) > dot) return PREVIEW_NONE;
    const QStringView ext = QStringView(path).mid(dot + 1);
    const auto is = [&ext](const char* name) { return ext.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("nvd")) return PREVIEW_NVD;
    if (is("dst") || is("dsb") || is("dsz")) return PREVIEW_STITCH;
    return PREVIEW_NONE;
}

// Both readers add to this before they open the file, so failed reads count too. The reference
// lets a caller set it back.
int& g_PreviewFilesOpened()
{
    static int count = 0;
    return count;
}

CELL_PICTURE g_ReadNvdPicture(const QString& path, QSize area, bool enlarge)
{
    CELL_PICTURE out;
    ++g_PreviewFilesOpened();
    // The thumbnail is decoded straight into its size in the area.
    const auto fit = [area, enlarge](QSize stored) -> QSize {
        if (area.width() <= 0 || area.height() <= 0) return QSize();
        const double w = stored.width(), h = stored.height();
        double scale;
        // The scale is stored pixels per drawn pixel, and the larger of the two keeps the
        // proportions. In an area of 100 x 100, 200 x 100 gives scale 2 and 100 x 50; 50 x 40
        // stays as it is, or with `enlarge` gives scale 0.5 and 100 x 80.
        if (enlarge) {
            scale = std::max(w / area.width(), h / area.height());
        } else {
            const double a = area.width() < w ? w / area.width() : 1.0;
            const double b = area.height() < h ? h / area.height() : 1.0;
            scale = std::max(a, b);
        }
        // Cutting to whole pixels can leave nothing of a very flat picture: 1000 x 3 at scale 10
        // gives height 0, and so an empty size.
        const int dw = (int)(w / scale), dh = (int)(h / scale);
        if (dw <= 0 || dh <= 0) return QSize();
        return QSize(dw, dh);
    };
    DESIGN_HEAD head;
    if (!g_ReadDesignHead(ToC(path), head, fit)) return out;
    out.nHeadVersion = head.nHeadVersion;
    out.info.nStitches = head.info.m_nStitches;
    out.info.nColors = head.info.m_nColors;
    out.info.dHeight = head.info.m_nHeight / 1000.0;
    out.info.dWidth = head.info.m_nWidth / 1000.0;
    out.image = std::move(head.thumbnail);
    return out;
}

CELL_PICTURE g_ReadStitchPicture(const QString& path, QSize area, unsigned background, bool drawPicture)
{
    CELL_PICTURE out;
    ++g_PreviewFilesOpened();
    CStitchPreview stitches;
    if (!stitches.Load(ToC(path))) return out;
    const STITCH_EXTENT e = stitches.Extent();
    // Divided by 10 where a native header's size is divided by 1000: 500 here and 50000 there both
    // give 50.0.
    out.info.dHeight = (e.maxY - e.minY) / 10.0;
    out.info.dWidth = (e.maxX - e.minX) / 10.0;
    // From here on a failure still returns the size, with the stitch and colour counts left at
    // their defaults.
    if (!stitches.CanDraw()) return out;
    // Colours as a native design counts them: the first thread and one more per colour change.
    if (drawPicture) {
        if (!stitches.Render(area.width(), area.height(), background, out.image)) return out;
        out.info.nColors = stitches.ColorChanges() + 1;
    } else {
        // Nothing is rendered on this path, so the changes are counted from the points: two of
        // them give three colours.
        out.info.nColors = 1;
        for (const STITCH_POINT& p : stitches.Points())
            if (p.kind == STITCH_KIND_COLOR_CHANGE) ++out.info.nColors;
    }
    out.info.nStitches = stitches.RecordCount();
    return out;
}

CELL_FILE g_CellFileStatus(const QString& path)
{
    CELL_FILE out;
    out.path = path;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return out;
    // stat follows symbolic links, so a link to a regular file counts as a file.
    out.isFile = S_ISREG(st.st_mode);
    out.size = (qint64)st.st_size;
    // Whole milliseconds, the unit the cache compares: 12 s and 345,678,901 ns give 12345.
    out.modifiedMs = (qint64)st.st_mtim.tv_sec * 1000 + st.st_mtim.tv_nsec / 1000000;
    out.hasRead = true;
    out.readSecs = (qint64)st.st_atim.tv_sec;
    return out;
}

QString g_CellReadDate(const CELL_FILE& file)
{
    // An empty text stands for a file whose status could not be had, and below for a time that
    // cannot be converted. The date is in local time.
    if (!file.hasRead) return QString();
    const time_t t = (time_t)file.readSecs;
    struct tm local;
    if (!localtime_r(&t, &local)) return QString();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return QString::fromLatin1(text);
}

const CELL_PICTURE& CPreviewCache::Get(const QString& path, qint64 fileSize, const QDateTime& modified, QSize area)
{
    return Get(path, fileSize, modified.toMSecsSinceEpoch(), area);
}

// The reference points into the cache and is good only until the next Get or Clear, which may drop
// or replace the entry.
const CELL_PICTURE& CPreviewCache::Get(const QString& path, qint64 fileSize, qint64 modifiedMs, QSize area)
{
    // One picture per file and area size: one of a file since changed is out of date.
    QString key = path;
    // The key reads like "a.dst|120x90"; size and time stay out of it, so a changed file finds its
    // old entry and replaces it.
    key += QLatin1Char('|');
    key += QString::number(area.width());
    key += QLatin1Char('x');
    key += QString::number(area.height());
    auto found = m_index.find(key);
    if (found != m_index.end()) {
        const auto at = found.value();
        if (at->fileSize == fileSize && at->modifiedMs == modifiedMs) {
            // Splicing moves the list node to the front without copying it, so the iterator held
            // in m_index stays valid.
            m_entries.splice(m_entries.begin(), m_entries, at);
            return m_entries.front().picture;
        }
        m_bytes -= at->bytes;
        m_entries.erase(at);
        m_index.erase(found);
    }
    Entry entry;
    entry.key = key;
    entry.fileSize = fileSize;
    entry.modifiedMs = modifiedMs;
    // Every kind but PREVIEW_NVD goes to the stitch reader. A failed read is stored as well, so a
    // broken file is not opened again while its entry is kept and its size and time stay the same.
    if (g_PreviewKindOf(path) == PREVIEW_NVD)
        entry.picture = g_ReadNvdPicture(path, area, false);
    else
        entry.picture = g_ReadStitchPicture(path, area, qRgb(192, 192, 192));
    // The fixed 256 makes entries without a picture count towards the limit too.
    entry.bytes = entry.picture.image.sizeInBytes() + 256;
    m_bytes += entry.bytes;
    m_entries.push_front(std::move(entry));
    m_index.insert(key, m_entries.begin());
    // The newest entry stays even when it alone exceeds the limit, because a reference to it is
    // returned.
    while (m_bytes > m_maxBytes && m_entries.size() > 1) {
        m_bytes -= m_entries.back().bytes;
        m_index.remove(m_entries.back().key);
        m_entries.pop_back();
    }
    return m_entries.front().picture;
}

const QStaticText& CPreviewCache::Text(const QString& line, const QFont& font)
{
    // The table is keyed by the text alone, so texts prepared for another font must go. The
    // returned reference lasts only until the next call, which may clear the table.
    if (font != m_textFont) {
        m_texts.clear();
        m_textFont = font;
    }
    auto found = m_texts.find(line);
    if (found != m_texts.end()) return found.value();
    if (m_texts.size() >= 4096) m_texts.clear();
    QStaticText text(line);
    // Without this Qt would guess the format, and a line that looks like markup would be shown as
    // rich text.
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font);
    return m_texts.insert(line, text).value();
}

// ---- Cell lines from the glyph table ---------------------------------------------------------

namespace {

constexpr int kNoStep = INT_MIN;
// Latin, Greek and Cyrillic: written left to right, no joining.
constexpr ushort kTableChars = 0x0530;

// Control characters are out, and so are combining marks and format characters, which do not stand
// as a glyph of their own: "é" as one code point passes, U+0301 after an "e" does not.
bool MayTable(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20 || u >= kTableChars || (u >= 0x7f && u < 0xa0)) return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: return false;
    default: return true;
    }
}

// The first character fills the upper 16 bits, so the order counts: "AV" is 0x00410056 and "VA"
// 0x00560041.
quint32 PairKey(QChar a, QChar b) { return (quint32)a.unicode() << 16 | b.unicode(); }

// Glyphs and pen positions (1/64 px) of a line as Qt's shaper lays it out; false when it is not
// one run of one glyph per character starting at 0.
bool Shape(const QString& line, const QFont& font, QList<quint32>& glyphs, std::vector<int>& x)
{
    QTextLayout layout(line, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // An empty line has no run and fails here, as does a line that needs a second font.
    if (runs.size() != 1) return false;
    glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    // A ligature gives fewer glyphs than characters, and then no position can be assigned to each
    // character.
    if (glyphs.size() != line.size() || positions.size() != line.size()) return false;
    x.resize((size_t)positions.size());
    for (qsizetype k = 0; k < positions.size(); ++k) x[(size_t)k] = qRound(positions[k].x() * 64);
    return x.empty() || x[0] == 0;
}

}  // namespace

void CCellGlyphs::SetFont(const QFont& font)
{
    // The same font keeps everything learned; any other drops it all, so switching between two
    // fonts on one object learns anew each time.
    if (m_bHasFont && font == m_font) return;
    m_font = font;
    m_bHasFont = true;
    m_raw = QRawFont::fromFont(font);
    m_dAscent = QFontMetricsF(font).ascent();
    m_dHeight = QFontMetricsF(font).height();
    m_charState.assign(kTableChars, CHAR_UNKNOWN);
    m_glyphs.assign(kTableChars, GLYPH());
    m_steps.clear();
    m_masks.clear();
    m_lines.clear();
}

const CCellGlyphs::GLYPH* CCellGlyphs::Glyph(QChar c)
{
    const ushort u = c.unicode();
    if (u >= kTableChars) return nullptr;
    if (m_charState[u] == CHAR_UNKNOWN) {
        // Marked as Qt's before the tests, so a character that fails any of them is not tried
        // again for this font.
        m_charState[u] = CHAR_QT;
        if (MayTable(c) && m_raw.isValid() && m_raw.supportsCharacter(c)) {
            const QList<quint32> index = m_raw.glyphIndexesForString(QString(c));
            // Glyph 0 is the font's sign for a missing character.
            if (index.size() == 1 && index[0] != 0) {
                GLYPH& g = m_glyphs[u];
                g.index = index[0];
                g.advance = qRound(QFontMetricsF(m_font).horizontalAdvance(c) * 64);
                m_charState[u] = CHAR_TABLE;
            }
        }
    }
    return m_charState[u] == CHAR_TABLE ? &m_glyphs[u] : nullptr;
}

// Steps of every pair of the line from one shaping of it; where the line is not shaped one glyph
// per character, each new pair is shaped alone and one that does not keep its two glyphs is
// left to Qt.
bool CCellGlyphs::Learn(const QString& line)
{
    // The loop below learns all pairs of this line again after a clearing, so Layout's second pass
    // still finds them.
    if (m_steps.size() > 65536) m_steps.clear();
    QList<quint32> glyphs;
    std::vector<int> x;
    bool whole = Shape(line, m_font, glyphs, x);
    // Glyph cannot return null here: Layout calls Learn only after it has gone through the whole
    // line and found a glyph for each character. A different glyph from the shaper means that it
    // chose by context.
    for (qsizetype k = 0; whole && k < line.size(); ++k) whole = glyphs[k] == Glyph(line[k])->index;
    for (qsizetype k = 1; k < line.size(); ++k) {
        const quint32 key = PairKey(line[k - 1], line[k]);
        if (m_steps.contains(key)) continue;
        if (whole) {
            // Differences of pen positions include the kerning: positions 0, 512 and 960 give the
            // steps 512 and 448.
            m_steps.insert(key, x[(size_t)k] - x[(size_t)k - 1]);
            continue;
        }
        const QString pair = line.mid(k - 1, 2);
        QList<quint32> pairGlyphs;
        std::vector<int> pairX;
        const bool kept = Shape(pair, m_font, pairGlyphs, pairX) && pairGlyphs[0] == Glyph(pair[0])->index &&
                          pairGlyphs[1] == Glyph(pair[1])->index;
        m_steps.insert(key, kept ? pairX[1] : kNoStep);
    }
    return true;
}

// Leaves the pen position of each character in m_x, in 1/64 px, which callers read straight after;
// it is valid only when true is returned. The first pass gathers unknown pairs and has Learn fill
// them in, the second adds the steps up.
bool CCellGlyphs::Layout(const QString& line)
{
    m_x.resize((size_t)line.size());
    for (int pass = 0; pass < 2; ++pass) {
        bool unknown = false;
        int x = 0;
        for (qsizetype k = 0; k < line.size(); ++k) {
            if (!Glyph(line[k])) return false;
            if (k > 0) {
                const auto found = m_steps.constFind(PairKey(line[k - 1], line[k]));
                if (found == m_steps.constEnd()) {
                    unknown = true;
                    continue;
                }
                // The marker must never be added to x; one such pair refuses the whole line.
                if (found.value() == kNoStep) return false;
                x += found.value();
            }
            m_x[(size_t)k] = x;
        }
        if (!unknown) return true;
        if (pass == 0) Learn(line);
    }
    return false;
}

bool CCellGlyphs::Clipped(const QString& line, const QRect& rect) const
{
    // Wider or higher than its rectangle, the line is cut there: the width without trailing
    // blanks (the step to the first of them included), the height as Qt lays the line out.
    qsizetype last = line.size() - 1;
    while (last >= 0 && line[last].isSpace()) --last;
    if (m_dHeight > rect.height()) return true;
    if (last < 0) return false;
    // For "ab " with steps 512 and 500 the width is 1012, which fits 16 px (1024) but not 15
    // (960).
    const int width = last + 1 < line.size() ? m_x[(size_t)last + 1] : m_x[(size_t)last] + m_glyphs[line[last].unicode()].advance;
    return width > rect.width() * 64;
}

// Appends to the two lists, so several lines can be gathered for one drawing; when false is
// returned, the lists and `clip` are untouched.
bool CCellGlyphs::AddLine(const QString& line, const QFont& font, const QRect& rect, QList<quint32>& glyphs,
                          QList<QPointF>& positions, bool& clip)
{
    SetFont(font);
    if (!Layout(line)) return false;
    clip = Clipped(line, rect);
    const qreal baseline = rect.top() + m_dAscent;
    for (qsizetype k = 0; k < line.size(); ++k) {
        glyphs << m_glyphs[line[k].unicode()].index;
        positions << QPointF(rect.left() + m_x[(size_t)k] / 64.0, baseline);
    }
    return true;
}

// Learns the ink of one glyph whose pen stands `fraction`/64 px right of a whole pixel. Every
// early return leaves before `usable` is set, so the mask is then refused.
CCellGlyphs::MASK CCellGlyphs::LearnMask(quint32 glyph, int fraction) const
{
    MASK mask;
    if (!m_raw.isValid()) return mask;
    // Room for the glyph's ink on every side of its pen position.
    const int side = 2 * (int)std::ceil(m_dHeight) + 16, origin = side / 4;
    const auto draw = [&](QImage& image, QRgb back, QRgb pen) {
        image.fill(back);
        QPainter p(&image);
        p.setPen(QColor::fromRgb(pen));
        QGlyphRun run;
        run.setRawFont(m_raw);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(origin + fraction / 64.0, origin + m_dAscent)});
        p.drawGlyphRun(QPointF(0, 0), run);
    };
    // Black on white leaves 255 less the coverage in every channel.
    QImage ink(side, side, QImage::Format_RGB32);
    draw(ink, qRgb(255, 255, 255), qRgb(0, 0, 0));
    int left = side, top = side, right = -1, bottom = -1;
    for (int y = 0; y < side; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            if ((row[x] & 0xffffff) == 0xffffff) continue;
            // Coloured edges mean a coverage per channel, which a mask with one value per pixel
            // cannot hold.
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x])) return mask;  // not grey
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= 0) {
        // Ink that touches the border may have been cut off.
        if (left == 0 || top == 0 || right == side - 1 || bottom == side - 1) return mask;
        mask.left = left - origin;
        mask.top = top - origin;
        mask.width = right - left + 1;
        mask.height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
            // One run spans a row from its first to its last inked pixel, gaps included with
            // coverage 0: ink at columns 14, 15 and 18 with `left` 13 gives x 1 and count 5.
            int first = left, last = right;
            while (first <= right && (row[first] & 0xffffff) == 0xffffff) ++first;
            while (last >= first && (row[last] & 0xffffff) == 0xffffff) --last;
            if (first > last) continue;
            mask.runs.push_back({(qint16)(first - left), (qint16)(y - top), (qint16)(last - first + 1)});
            for (int x = first; x <= last; ++x) mask.coverage.push_back((uchar)(255 - qRed(row[x])));
        }
    }
    // Kept only when Qt blends the glyph over the cells' backgrounds, in their pens, as the
    // buffer writer does.
    const QRgb pairs[][2] = {{qRgb(227, 227, 255), qRgb(0, 0, 0)}, {qRgb(10, 36, 106), qRgb(255, 255, 255)},
                             {qRgb(90, 160, 30), qRgb(200, 40, 120)}};
    for (const auto& pair : pairs) {
        QImage qt(side, side, QImage::Format_RGB32), own(side, side, QImage::Format_RGB32);
        draw(qt, pair[0], pair[1]);
        own.fill(pair[0]);
        CBufferWriter::BLEND_MEMO memo;
        CBufferWriter(own, own.rect(), 0)
            .BlendInk(QPoint(origin + mask.left, origin + mask.top), QSize(mask.width, mask.height), mask.runs.data(),
                      mask.runs.size(), mask.coverage.data(), pair[1], QRect(), memo);
        // The whole images must be equal, so one pixel that differs in any of the pairs refuses
        // the mask. A blank glyph passes with no runs.
        if (own != qt) return mask;
    }
    mask.usable = true;
    return mask;
}

const CCellGlyphs::MASK& CCellGlyphs::Mask(quint32 glyph, int fraction)
{
    // The fraction is 0 to 63 and takes the low six bits: glyph 5 at 32/64 has key 352.
    const quint64 key = (quint64)glyph << 6 | (quint64)fraction;
    const auto found = m_masks.find(key);
    // Lines keep pointers to these masks, so the container must leave its elements in place as it
    // grows.
    if (found != m_masks.end()) return found->second;
    return m_masks.emplace(key, LearnMask(glyph, fraction)).first->second;
}

CCellGlyphs::LINE CCellGlyphs::MakeLine(const QString& line)
{
    LINE out;
    if (!Layout(line)) return out;
    for (qsizetype k = 0; k < line.size(); ++k) {
        // The position is split into whole pixels and a rest: 1000 is pixel 15 and 40/64, and the
        // rest picks the mask.
        const MASK& mask = Mask(m_glyphs[line[k].unicode()].index, m_x[(size_t)k] & 63);
        if (!mask.usable) {
            // One glyph without a usable mask refuses the whole line, so no line is drawn half by
            // the masks and half by Qt.
            out.glyphs.clear();
            return out;
        }
        if (!mask.runs.empty()) out.glyphs.emplace_back(m_x[(size_t)k] >> 6, &mask);
    }
    qsizetype last = line.size() - 1;
    while (last >= 0 && line[last].isSpace()) --last;
    // A line of blanks keeps the default width, and DrawLine takes a negative one as nothing to
    // cut.
    if (last >= 0)
        out.inkWidth = last + 1 < line.size() ? m_x[(size_t)last + 1] : m_x[(size_t)last] + m_glyphs[line[last].unicode()].advance;
    out.drawable = true;
    return out;
}

bool CCellGlyphs::DrawLine(const QString& line, const QFont& font, const QRect& rect, const CBufferWriter& buffer, QRgb pen)
{
    SetFont(font);
    auto found = m_lines.constFind(line);
    if (found == m_lines.constEnd()) {
        // Bounded: the masks and lines go together, so no line outlives the masks it points to.
        if (m_masks.size() >= 16384 || m_lines.size() >= 16384) {
            m_lines.clear();
            m_masks.clear();
        }
        // A refused line is stored too, so asking for it again costs a lookup and no new layout.
        found = m_lines.insert(line, MakeLine(line));
    }
    const LINE& drawn = found.value();
    if (!drawn.drawable) return false;
    // Cut at its rectangle as AddLine says.
    const bool clip = m_dHeight > rect.height() || (drawn.inkWidth >= 0 && drawn.inkWidth > rect.width() * 64);
    // A null rectangle tells BlendInk not to cut, so ink that leans out of a rectangle the line
    // fits is kept.
    const QRect cut = clip ? rect : QRect();
    for (const auto& [step, mask] : drawn.glyphs)
        buffer.BlendInk(QPoint(rect.left() + step + mask->left, rect.top() + mask->top), QSize(mask->width, mask->height),
                        mask->runs.data(), mask->runs.size(), mask->coverage.data(), pen, cut, m_memo);
    return true;
}

// Unlike the width used for clipping, this includes trailing blanks. -1 marks a line the tables
// cannot measure, apart from the 0 of an empty one.
int CCellGlyphs::Advance(const QString& line, const QFont& font)
{
    SetFont(font);
    if (line.isEmpty()) return 0;
    if (!Layout(line)) return -1;
    const int width = m_x.back() + m_glyphs[line.back().unicode()].advance;
    // Rounded to the nearest pixel: 1000/64 = 15.6 gives 16.
    return (width + 32) >> 6;
}

// Ends the life of every reference Get and Text have handed out.
void CPreviewCache::Clear()
{
    m_texts.clear();
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

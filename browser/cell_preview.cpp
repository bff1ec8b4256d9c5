#include "cell_preview.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "formats/preview/design_head.h"
#include "formats/preview/stitch_preview.h"

namespace {

CString ToC(const QString& s) { return CString::FromUtf8(s.toStdString()); }

}  // namespace

PreviewKind g_PreviewKindOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return PREVIEW_NONE;
    const QString ext = name.mid(dot + 1).toLower();
    if (ext == QLatin1String("nvd")) return PREVIEW_NVD;
    if (ext == QLatin1String("dst") || ext == QLatin1String("dsb") || ext == QLatin1String("dsz")) return PREVIEW_STITCH;
    return PREVIEW_NONE;
}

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
        if (enlarge) {
            scale = std::max(w / area.width(), h / area.height());
        } else {
            const double a = area.width() < w ? w / area.width() : 1.0;
            const double b = area.height() < h ? h / area.height() : 1.0;
            scale = std::max(a, b);
        }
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
    out.info.dHeight = (e.maxY - e.minY) / 10.0;
    out.info.dWidth = (e.maxX - e.minX) / 10.0;
    if (!stitches.CanDraw()) return out;
    if (drawPicture) {
        if (!stitches.Render(area.width(), area.height(), background, out.image)) return out;
        out.info.nColors = stitches.ColorChanges();
    } else {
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
    out.isFile = S_ISREG(st.st_mode);
    out.size = (qint64)st.st_size;
    out.modifiedMs = (qint64)st.st_mtim.tv_sec * 1000 + st.st_mtim.tv_nsec / 1000000;
    out.hasRead = true;
    out.readSecs = (qint64)st.st_atim.tv_sec;
    return out;
}

QString g_CellReadDate(const CELL_FILE& file)
{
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

const CELL_PICTURE& CPreviewCache::Get(const QString& path, qint64 fileSize, qint64 modifiedMs, QSize area)
{
    const QString key = QStringLiteral("%1|%2|%3|%4x%5")
                            .arg(path)
                            .arg(fileSize)
                            .arg(modifiedMs)
                            .arg(area.width())
                            .arg(area.height());
    auto found = m_index.find(key);
    if (found != m_index.end()) {
        m_entries.splice(m_entries.begin(), m_entries, found.value());
        return m_entries.front().picture;
    }
    // An older picture of the same file at the same size is out of date now.
    const QString sizeTail = QStringLiteral("|%1x%2").arg(area.width()).arg(area.height());
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key.startsWith(path + QLatin1Char('|')) && it->key.endsWith(sizeTail)) {
            m_bytes -= it->bytes;
            m_index.remove(it->key);
            m_entries.erase(it);
            break;
        }
    }
    Entry entry;
    entry.key = key;
    if (g_PreviewKindOf(path) == PREVIEW_NVD)
        entry.picture = g_ReadNvdPicture(path, area, false);
    else
        entry.picture = g_ReadStitchPicture(path, area, qRgb(192, 192, 192));
    entry.bytes = entry.picture.image.sizeInBytes() + 256;
    m_bytes += entry.bytes;
    m_entries.push_front(std::move(entry));
    m_index.insert(key, m_entries.begin());
    while (m_bytes > m_maxBytes && m_entries.size() > 1) {
        m_bytes -= m_entries.back().bytes;
        m_index.remove(m_entries.back().key);
        m_entries.pop_back();
    }
    return m_entries.front().picture;
}

const QStaticText& CPreviewCache::Text(const QString& line, const QFont& font)
{
    if (font != m_textFont) {
        m_texts.clear();
        m_textFont = font;
    }
    auto found = m_texts.find(line);
    if (found != m_texts.end()) return found.value();
    if (m_texts.size() >= 4096) m_texts.clear();
    QStaticText text(line);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font);
    return m_texts.insert(line, text).value();
}

void CPreviewCache::Clear()
{
    m_texts.clear();
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

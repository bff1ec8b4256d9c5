/*
 * Shows the files of one folder as a scrolling grid of cells, each with a picture and a text part,
 * and prints the same cells on paper. A folder or kind change refills the name list, UpdateLayout
 * turns it into columns, rows and a scroll range, and paintEvent draws the cells that meet the
 * exposed area. Screen geometry comes from the static display settings and PitchHeight, so
 * UpdateLayout has to follow any change to them. The selection is an index into the name list and
 * is dropped when the list is refilled. Printing has its own geometry, which BeginPrinting must
 * set before PrintPage runs.
 */
#include "vistrelview.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

#include "afxinstance.h"
#include "afxmsgbox.h"
#include "buffer_writer.h"
#include "setsizedlg.h"
#include "vistrelapp.h"

namespace {

const QColor kCellGrey(212, 208, 200);
const QColor kCellSelected(10, 36, 106);
const QColor kEdgeDark(64, 64, 64);
const QColor kEdgeShadow(128, 128, 128);
const QColor kTextBack(227, 227, 255);

// GDI rectangles: right and bottom lie outside.
QRect GdiRect(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// A raised edge: left and top in `light`, right and bottom (one pixel further) in `dark`.
template <typename Fill>
void RaisedEdge(Fill fill, const QRect& r, const QColor& light, const QColor& dark)
{
    // QRect::right() is left + width - 1, so the outer lines are worked out by hand. A picture box
    // from 3 to 117 fills columns 3 to 116 and gets its dark line at 117.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    fill(QRect(l, t, 1, b - t), light);
    fill(QRect(l, t, rr - l, 1), light);
    fill(QRect(rr, t, 1, b - t), dark);
    fill(QRect(l + 1, b, rr - l, 1), dark);
}

// A sunken edge just outside a drawn picture.
template <typename Fill>
void SunkenEdge(Fill fill, const QRect& r, const QColor& shadow, const QColor& light)
{
    // All four lines lie outside the rectangle, so the edge can be drawn after the picture without
    // covering its outer pixels.
    const int l = r.left() - 1, t = r.top() - 1, rr = r.left() + r.width(), b = r.top() + r.height();
    fill(QRect(l, t, 1, b - t + 1), shadow);
    fill(QRect(l, t, rr - l + 1, 1), shadow);
    fill(QRect(rr, t, 1, b - t + 1), light);
    fill(QRect(l, b, rr - l + 1, 1), light);
}

// Lets the edge templates draw through a painter, as the print code needs. The painter is held by
// reference and must outlive the returned function.
auto PainterFill(QPainter& p)
{
    return [&p](const QRect& r, const QColor& c) { p.fillRect(r, c); };
}

// A name as wide as the box or wider becomes its first eight characters and three dots, so
// "ABCDEFGHIJ.Dst" gives "ABCDEFGH...". The shortened name is not measured again.
QString CutName(const QString& name, int advance, int width)
{
    if (advance >= width) return name.left(8) + QStringLiteral("...");
    return name;
}

}  // namespace

QStringList CVistrelView::InfoLines(const QString& name, const QFileInfo& file, const PREVIEW_INFO& info, const QString& lead)
{
    // The caller's status is fresh: the last access date changes while the grid is shown.
    const QDateTime read = file.lastRead();
    return InfoLines(name, read.isValid() ? read.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QString(), info, lead);
}

// Gives six lines whatever is known, which is what the text height of 90 (6 lines of 15) counts
// on. A number that is zero or less leaves its label with nothing after it.
QStringList CVistrelView::InfoLines(const QString& name, const QString& readDate, const PREVIEW_INFO& info, const QString& lead)
{
    QStringList lines;
    lines << lead + QStringLiteral("N: ") + name;
    lines << lead + QStringLiteral("T: ") + readDate;
    lines << lead + QStringLiteral("S: ") + (info.nStitches > 0 ? QString::number(info.nStitches) : QString());
    lines << lead + QStringLiteral("C: ") + (info.nColors > 0 ? QString::number(info.nColors) : QString());
    lines << lead + QStringLiteral("H: ") + (info.dHeight > 0 ? QString::number(info.dHeight, 'f', 2) : QString());
    lines << lead + QStringLiteral("W: ") + (info.dWidth > 0 ? QString::number(info.dWidth, 'f', 2) : QString());
    return lines;
}

namespace {

// Lists the names kind by kind in the order of the patterns, sorted by name within a kind. The
// patterns have no dot, so they match any name with that ending; testExtension also drops names
// that g_PreviewKindOf puts in no kind. An empty folder string returns early because QDir would
// take it as the current directory.
QStringList SearchFolder(const QString& folder, const bool kinds[4], bool testExtension)
{
    static const char* const patterns[4] = {"*Nvd", "*Dst", "*Dsb", "*Dsz"};
    QStringList names;
    if (folder.isEmpty()) return names;
    QDir dir(folder);
    for (int k = 0; k < 4; ++k) {
        if (!kinds[k]) continue;
        const QStringList found =
            dir.entryList({QString::fromLatin1(patterns[k])}, QDir::Files, QDir::Name);
        for (const QString& name : found)
            if (!testExtension || g_PreviewKindOf(name) != PREVIEW_NONE) names << name;
    }
    return names;
}

}  // namespace

CVistrelView::CVistrelView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt does not clear the viewport before painting, so paintEvent has to cover the whole exposed
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setSingleStep(50);
    verticalScrollBar()->setPageStep(200);
}

CVistrelView::~CVistrelView() = default;

// An index out of range, such as the -1 of no selection, gives an empty path.
QString CVistrelView::FilePath(int index) const
{
    if (index < 0 || index >= m_fileNames.size()) return QString();
    return QDir(m_strFolder).filePath(m_fileNames[index]);
}

// Distance from the top of one row to the next: 120 + 90 + 5 = 215 with the default sizes and
// information lines, 140 with the name alone.
int CVistrelView::PitchHeight() const { return CVistrelApp::m_nShowHeight + g_nInfoHeight + 5; }

void CVistrelView::OnFolderChanged(const QString& folder)
{
    m_strFolder = folder;
    Q_EMIT titleChanged(folder);
    // The index belongs to the old list and would point at another file in the new one.
    m_nSelected = -1;
    ListFolder(true);
    UpdateLayout();
    Q_EMIT fileSelected(QString(), 1);
}

// Lists again after a change of the shown kinds. Unlike OnFolderChanged it does not test the
// extension, so a file of no known kind can be listed; its cell then has a text part and no
// picture.
void CVistrelView::RescanFolder()
{
    m_nSelected = -1;
    ListFolder(false);
    UpdateLayout();
}

void CVistrelView::ListFolder(bool testExtension) { m_fileNames = SearchFolder(m_strFolder, m_bShowKind, testExtension); }

void CVistrelView::UpdateLayout()
{
    if (m_fileNames.isEmpty()) {
        viewport()->update();
        return;
    }
    const int w = CVistrelApp::m_nShowWidth;
    // A stored width of 0, or a view narrower than one cell, still lays out one column.
    m_nColumns = std::max(1, w > 0 ? viewport()->width() / w : 1);
    const int count = (int)m_fileNames.size();
    // Rounds up, so a part-filled last row counts: a view 900 wide with cells of 120 has 7
    // columns, and 15 files take 3 rows. At a pitch of 215 that is 645 high, and a view 600 high
    // scrolls from 0 to 45.
    m_nRows = count / m_nColumns + (count % m_nColumns ? 1 : 0);
    m_nTotalHeight = m_nRows * PitchHeight();
    verticalScrollBar()->setRange(0, std::max(0, m_nTotalHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(200);
    verticalScrollBar()->setSingleStep(50);
    viewport()->update();
}

// The cell's place in the whole grid, before scrolling. With 7 columns of 120 and a pitch of 215,
// index 9 is row 1, column 2, from (240, 215) to (360, 430). It divides by m_nColumns, which must
// not be zero.
QRect CVistrelView::CellRect(int index) const
{
    const int w = CVistrelApp::m_nShowWidth, pitch = PitchHeight();
    const int i = index / m_nColumns, j = index % m_nColumns;
    return GdiRect(j * w, i * pitch, (j + 1) * w, (i + 1) * pitch);
}

// Draws into the back buffer first and then copies the exposed part to the viewport, so half-drawn
// cells do not show. The buffer is replaced when the view changes size; otherwise the pixels
// outside the clip stay as they were.
void CVistrelView::paintEvent(QPaintEvent* event)
{
    const QSize size = viewport()->size();
    if (m_backBuffer.size() != size) m_backBuffer = QImage(size, QImage::Format_RGB32);
    const QRect clip = event->rect() & QRect(QPoint(0, 0), size);
    {
        // The block ends the painter on the back buffer before the buffer is itself drawn to the
        // viewport.
        const int offset = verticalScrollBar()->value();
        const CBufferWriter buffer(m_backBuffer, clip, offset);
        buffer.FillDeviceExcept(clip, CoveredInsides(clip, offset), qRgb(255, 255, 255));
        QPainter p(&m_backBuffer);
        p.setClipRect(clip);
        const QRect docClip = clip.translated(0, offset);
        // From here the painter takes grid coordinates, as the cell rectangles are given; docClip
        // is the exposed area in the same coordinates.
        p.translate(0, -offset);
        const int w = CVistrelApp::m_nShowWidth, h = CVistrelApp::m_nShowHeight, t = g_nInfoHeight;
        const int pitch = PitchHeight();
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(12);
        p.setFont(font);
        if (m_nColumns > 0 && pitch > 0 && !m_fileNames.isEmpty()) {
            // Rows above the exposed area are skipped by division: with a pitch of 215, a clip
            // starting at 300 begins with row 1.
            const int firstRow = std::max(0, docClip.top() / pitch);
            const int count = (int)m_fileNames.size();
            for (int k = firstRow * m_nColumns; k < count; ++k) {
                const QRect cell = CellRect(k);
                // Cells come in row order, so the first one below the clip ends the loop. Cells
                // beside the clip are passed over singly.
                if (cell.top() > docClip.bottom()) break;
                if (!cell.intersects(docClip)) continue;
                const int i = k / m_nColumns, j = k % m_nColumns;
                // The status is read once and serves both the picture and the text of the cell.
                const CELL_FILE file = g_CellFileStatus(FilePath(k));
                PREVIEW_INFO info;
                const bool selected = k == m_nSelected;
                // The picture goes first because it fills in info, which the text part then
                // prints. For the first cell at the default sizes the picture box runs from (3, 1)
                // to (117, 119) and the text box from (3, 121) to (117, 211).
                DrawCellPreview(buffer, p, GdiRect(j * w + 3, i * pitch + 1, (j + 1) * w - 3, i * pitch + h - 1), file, info,
                                selected);
                DrawCellText(buffer, p, GdiRect(j * w + 3, i * pitch + h + 1, (j + 1) * w - 3, i * pitch + h + t + 1),
                             m_fileNames[k], file, info, selected);
            }
        }
    }
    QPainter out(viewport());
    out.drawImage(clip, m_backBuffer, clip);
}

// Works out which parts of the clip paintEvent may leave unfilled, in viewport coordinates. The
// loop has to choose the same cells as the one in paintEvent and the rectangles have to match what
// is drawn there, or old pixels would remain in the back buffer.
std::vector<QRect> CVistrelView::CoveredInsides(const QRect& clip, int offset) const
{
    // The cells drawn paint every pixel inside the edges of their text part, and of their
    // picture part when the file is of a kind with a picture: the white goes only around them.
    std::vector<QRect> insides;
    const int w = CVistrelApp::m_nShowWidth, h = CVistrelApp::m_nShowHeight, t = g_nInfoHeight;
    const int pitch = PitchHeight();
    if (m_nColumns <= 0 || pitch <= 0 || m_fileNames.isEmpty()) return insides;
    const QRect docClip = clip.translated(0, offset);
    const int count = (int)m_fileNames.size();
    for (int k = std::max(0, docClip.top() / pitch) * m_nColumns; k < count; ++k) {
        const QRect cell = CellRect(k);
        if (cell.top() > docClip.bottom()) break;
        if (!cell.intersects(docClip)) continue;
        const int i = k / m_nColumns, j = k % m_nColumns;
        // A QRect made from two points includes both of them. A cell 120 wide gives 4 to 116,
        // which lies between the edge lines at 3 and 117.
        const int left = j * w + 4, right = (j + 1) * w - 4;
        // Cells less than 8 wide have no inside and are left to the white fill.
        if (right < left) continue;
        if (g_PreviewKindOf(m_fileNames[k]) != PREVIEW_NONE && h - 2 >= 2)
            insides.push_back(QRect(QPoint(left, i * pitch + 2), QPoint(right, i * pitch + h - 2)).translated(0, -offset) & clip);
        if (t >= 2) insides.push_back(QRect(QPoint(left, i * pitch + h + 2), QPoint(right, i * pitch + h + t)).translated(0, -offset) & clip);
    }
    return insides;
}

PREVIEW_INFO CVistrelView::CellInfo(int index)
{
    const QString path = FilePath(index);
    const CELL_FILE file = g_CellFileStatus(path);
    if (g_PreviewKindOf(path) == PREVIEW_NONE || !file.isFile) return PREVIEW_INFO();
    // The same area DrawCellPreview asks for: its box is 6 narrower and 2 lower than the cell's
    // picture part, and the margin of 5 on each side takes 10 more. Cells of 120 by 120 give 104
    // by 108. Change both together.
    const QSize area(CVistrelApp::m_nShowWidth - 16, CVistrelApp::m_nShowHeight - 12);
    return m_cache.Get(path, file.size, file.modifiedMs, area).info;
}

// Draws the picture part and hands the file's numbers back through info. For a file of no known
// kind nothing is drawn, which agrees with CoveredInsides. When the path is not a file the cell
// gets an empty panel and info stays as the caller made it.
void CVistrelView::DrawCellPreview(const CBufferWriter& buffer, QPainter& p, const QRect& rect, const CELL_FILE& file,
                                   PREVIEW_INFO& info, bool selected)
{
    const QString& path = file.path;
    const PreviewKind kind = g_PreviewKindOf(path);
    if (kind == PREVIEW_NONE) return;
    const QColor back = selected ? kCellSelected : kCellGrey;
    const QRect area = rect.adjusted(5, 5, -5, -5);
    if (!file.isFile) {
        buffer.Fill(rect, back);
        RaisedEdge(buffer.Filler(), rect, kCellGrey, kEdgeDark);
        return;
    }
    const CELL_PICTURE& picture = m_cache.Get(path, file.size, file.modifiedMs, area.size());
    info = picture.info;
    QRect drawn;
    // This kind is centred in the area, so a picture 60 wide in an area of 104 starts 22 from its
    // left. The other kinds start at the top left corner.
    if (kind == PREVIEW_NVD) {
        const int dw = picture.image.width(), dh = picture.image.height();
        drawn = QRect(area.left() + (area.width() - dw) / 2, area.top() + (area.height() - dh) / 2, dw, dh);
    } else {
        drawn = QRect(area.topLeft(), picture.image.size());
    }
    // The picture is copied over its own part of the background, which is not filled first.
    const bool copied = !picture.image.isNull() && picture.image.format() == QImage::Format_RGB32;
    // An image in another format goes through the painter, which may blend it with what lies
    // below, so the panel is then filled whole.
    if (copied)
        buffer.FillAround(rect, drawn, back);
    else
        buffer.Fill(rect, back);
    // Drawn after the fill, because the left and top lines lie inside the filled rectangle.
    RaisedEdge(buffer.Filler(), rect, kCellGrey, kEdgeDark);
    if (picture.image.isNull()) return;
    if (copied)
        buffer.Copy(drawn.topLeft(), picture.image);
    else
        p.drawImage(drawn.topLeft(), picture.image);
    // The margin of 5 around the area leaves room for these lines, which lie one pixel outside the
    // picture.
    SunkenEdge(buffer.Filler(), drawn, kEdgeShadow, Qt::white);
}

void CVistrelView::DrawCellLine(QPainter& p, const QRect& rect, const QString& line, CPreviewCache& cache)
{
    // Laid out once and drawn where a left-top single-line drawText puts it; a line wider than
    // its rectangle is clipped as drawText clips it.
    const QStaticText& text = cache.Text(line, p.font());
    if (text.size().width() > rect.width() || text.size().height() > rect.height()) {
        p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        return;
    }
    p.drawStaticText(rect.topLeft(), text);
}

// Draws line k in the first rectangle moved down by k of its heights. Each line is tried in turn
// as a direct write to the buffer, as glyphs for a shared run, and last as ordinary text.
void CVistrelView::DrawCellLines(QPainter& p, const QStringList& lines, const QRect& first, CPreviewCache& cache,
                                 const CBufferWriter* buffer)
{
    // The lines the glyph table stands for go to the painter as one run, in order, but for a
    // line cut at its rectangle, which is drawn alone inside it; any other line is drawn by
    // DrawCellLine.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    // Draws the glyphs gathered so far and empties both lists, so the next line starts a new run.
    // The clip is intersected with the painter's own, which keeps the drawing inside the exposed
    // area, and is undone afterwards.
    const auto flush = [&](const QRect* clip) {
        if (glyphs.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(cache.Glyphs().RawFont());
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        if (clip) {
            p.save();
            p.setClipRect(*clip, Qt::IntersectClip);
        }
        p.drawGlyphRun(QPointF(0, 0), run);
        if (clip) p.restore();
        glyphs.clear();
        positions.clear();
    };
    const QColor pen = p.pen().color();
    // The direct way is given just the pen's RGB value, so a translucent pen or another
    // composition mode has to go through the painter.
    const bool direct = buffer && pen.alpha() == 255 && p.compositionMode() == QPainter::CompositionMode_SourceOver;
    for (int k = 0; k < lines.size(); ++k) {
        const QRect rect = first.translated(0, first.height() * k);
        if (direct) {
            // Glyphs waiting from earlier lines are drawn before this one, so the lines keep their
            // order.
            flush(nullptr);
            if (cache.Glyphs().DrawLine(lines[k], p.font(), rect, *buffer, pen.rgb())) continue;
        }
        // Marks where this line's glyphs begin in the shared lists. If 30 are waiting and a cut
        // line adds 12, the last 12 are taken out, the 30 are drawn without a clip, and the 12 are
        // then drawn alone inside the line's rectangle.
        const qsizetype before = glyphs.size();
        bool clip = false;
        if (cache.Glyphs().AddLine(lines[k], p.font(), rect, glyphs, positions, clip)) {
            if (!clip) continue;
            QList<quint32> own = glyphs.mid(before);
            QList<QPointF> ownPositions = positions.mid(before);
            glyphs.resize(before);
            positions.resize(before);
            flush(nullptr);
            glyphs = std::move(own);
            positions = std::move(ownPositions);
            flush(&rect);
            continue;
        }
        flush(nullptr);
        DrawCellLine(p, rect, lines[k], cache);
    }
    flush(nullptr);
}

// A negative advance from the glyph table is not a width; the font metrics then measure the name.
QString CVistrelView::CellName(const QString& name, const QFont& font, int width, CPreviewCache& cache)
{
    int advance = cache.Glyphs().Advance(name, font);
    if (advance < 0) advance = QFontMetrics(font).horizontalAdvance(name);
    return CutName(name, advance, width);
}

// Fills the text part, draws its sunken edge and then the text. The fill comes first since the
// left and top lines lie within it, while the right and bottom lines lie one pixel outside.
void CVistrelView::DrawCellText(const CBufferWriter& buffer, QPainter& p, const QRect& rect, const QString& name,
                                const CELL_FILE& file, const PREVIEW_INFO& info, bool selected)
{
    buffer.Fill(rect, selected ? kCellSelected : kTextBack);
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    buffer.Fill(QRect(l, t, 1, b - t), kEdgeShadow);
    buffer.Fill(QRect(l, t, r - l, 1), kEdgeShadow);
    buffer.Fill(QRect(r, t + 1, 1, b - t - 1), Qt::white);
    buffer.Fill(QRect(l + 1, b, r - l, 1), Qt::white);
    p.setPen(selected ? Qt::white : Qt::black);
    const QString shown = CellName(name, p.font(), rect.width(), m_cache);
    if (CVistrelApp::m_bShowInformation) {
        // Lines of 15 must stay in step with g_nInfoHeight: six of them fill the box of 90
        // exactly.
        DrawCellLines(p, InfoLines(shown, g_CellReadDate(file), info, QString()), QRect(l + 2, t, rect.width() - 2, 15), m_cache,
                      &buffer);
    } else {
        p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

void CVistrelView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The column count depends on the width and the scroll range on the height.
    UpdateLayout();
}

// Repaints instead of shifting the pixels already shown, since paintEvent reads the scroll
// position itself.
void CVistrelView::scrollContentsBy(int, int) { viewport()->update(); }

void CVistrelView::wheelEvent(QWheelEvent* event)
{
    // One wheel event moves one page step of 200 pixels, however large its delta is.
    verticalScrollBar()->triggerAction(event->angleDelta().y() > 0 ? QAbstractSlider::SliderPageStepSub
                                                                   : QAbstractSlider::SliderPageStepAdd);
    event->accept();
}

// Finds the file under a viewport point, or -1 to the right of the last column or past the last
// file. With 7 columns of 120, a pitch of 215 and a scroll of 150, the point (250, 100) is at 250
// in the grid: column 2, row 1, index 9. The gaps around the boxes count as part of their cell.
int CVistrelView::HitTestCell(QPoint point) const
{
    const int w = CVistrelApp::m_nShowWidth, pitch = PitchHeight();
    if (w <= 0 || pitch <= 0 || m_nColumns <= 0) return -1;
    const int x = point.x(), y = point.y() + verticalScrollBar()->value();
    // Tested before dividing, because integer division rounds towards zero and would put -5 in
    // column 0.
    if (x < 0 || y < 0) return -1;
    const int j = x / w, i = y / pitch;
    if (j >= m_nColumns) return -1;
    const int k = i * m_nColumns + j;
    return k < m_fileNames.size() ? k : -1;
}

// Accepts an index out of range and does nothing, so SelectAt can pass a previous selection of -1.
// The rectangle is moved to viewport coordinates and made one pixel larger at the right and
// bottom.
void CVistrelView::InvalidateCell(int index)
{
    if (index < 0 || index >= m_fileNames.size()) return;
    viewport()->update(CellRect(index).translated(0, -verticalScrollBar()->value()).adjusted(0, 0, 1, 1));
}

// Returns whether a file is selected, not whether the point hit one: a point on no cell keeps the
// earlier selection and reports it again. Both the old and the new cell are repainted so that the
// highlight moves.
bool CVistrelView::SelectAt(QPoint point)
{
    const int hit = HitTestCell(point);
    const int previous = m_nSelected;
    if (hit >= 0) m_nSelected = hit;
    if (m_nSelected < 0) return false;
    Q_EMIT fileSelected(FilePath(m_nSelected), 0);
    InvalidateCell(previous);
    InvalidateCell(m_nSelected);
    return true;
}

void CVistrelView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        SelectAt(at);
    } else if (event->button() == Qt::RightButton) {
        if (SelectAt(at)) {
            QMenu* menu = MakeContextMenu(FilePath(m_nSelected), false, this);
            // exec returns once the menu has closed, so it can be deleted straight after.
            menu->exec(event->globalPosition().toPoint());
            delete menu;
        }
    }
}

void CVistrelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    if (SelectAt(event->position().toPoint())) OpenInEditor(FilePath(m_nSelected));
}

// Offers the path to a running editor first and starts a new one if that fails. True means the
// path was sent or the program was started, not that the file was opened. An empty editorFolder
// stands for this program's own folder.
bool CVistrelView::OpenInEditor(const QString& path, const QString& editorFolder)
{
    // The editor may have another working directory, so a relative path could mean a different
    // file there.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The running editor takes the path on its own socket; nothing else can pose as it.
    CSingleInstance editor(QString::fromWCharArray(NRV_EDITOR_INSTANCE_NAME));
    const bool sent = editor.SendToRunning({QStringLiteral("settext:") + absolute});
    // Override cursors stack in Qt, so each one set needs one restore; doing it here covers all
    // the returns below.
    QApplication::restoreOverrideCursor();
    if (sent) return true;
    // An argument list, so blanks in the path reach the editor as one argument.
    const QString folder = editorFolder.isEmpty() ? QCoreApplication::applicationDirPath() : editorFolder;
    const QString program = folder + QStringLiteral("/NorvaneDraw");
    if (QFileInfo(program).isExecutable() && QProcess::startDetached(program, {absolute})) return true;
    AfxMessageBox(CString::FromUtf8(QStringLiteral("The editor could not be started:\n%1").arg(program).toStdString()),
                  MB_OK | MB_ICONSTOP);
    return false;
}

QMenu* CVistrelView::MakeContextMenu(const QString& path, bool isFolder, QWidget* parent)
{
    // The actions hold their own copies of the path, so the caller's string may go away. The
    // caller can delete the menu, and otherwise its parent does.
    auto* menu = new QMenu(parent);
    // A fixed menu: nothing but these three is ever run from it.
    if (!isFolder) menu->addAction(QStringLiteral("Open in editor"), menu, [path] { OpenInEditor(path); });
    const QString folder = isFolder ? path : QFileInfo(path).absolutePath();
    menu->addAction(QStringLiteral("Show in file manager"), menu,
                    [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    menu->addAction(QStringLiteral("Copy path"), menu, [path] { QGuiApplication::clipboard()->setText(path); });
    return menu;
}

void CVistrelView::OnCommand(int id)
{
    switch (id) {
    case ID_VIEW_NVD:
    case ID_VIEW_DST:
    case ID_VIEW_DSB:
    case ID_VIEW_DSZ:
        // The command id gives the index, so the four ids must be consecutive and in the same
        // order as the patterns in SearchFolder.
        m_bShowKind[id - ID_VIEW_NVD] = !m_bShowKind[id - ID_VIEW_NVD];
        RescanFolder();
        break;
    case ID_SET_DISPLAY_SIZE: OnDisplaySize(); break;
    case ID_SHOW_INFORMATION: OnShowInformation(); break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT: OnFilePrint(); break;
    case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); break;
    default: break;
    }
}

bool CVistrelView::IsCommandChecked(int id) const
{
    // Uses the same step from id to index as OnCommand.
    if (id >= ID_VIEW_NVD && id <= ID_VIEW_DSZ) return m_bShowKind[id - ID_VIEW_NVD];
    if (id == ID_SHOW_INFORMATION) return CVistrelApp::m_bShowInformation != 0;
    return false;
}

void CVistrelView::OnDisplaySize()
{
    CSetSizeDlg dlg(this);
    dlg.m_dWidth = CVistrelApp::m_nShowWidth;
    dlg.m_dHeight = CVistrelApp::m_nShowHeight;
    if (dlg.exec() != QDialog::Accepted) return;
    // The cast drops any fraction, so 120.7 becomes 120. ExitInstance stores the new sizes.
    CVistrelApp::m_nShowWidth = (int)dlg.m_dWidth;
    CVistrelApp::m_nShowHeight = (int)dlg.m_dHeight;
    UpdateLayout();
}

void CVistrelView::OnShowInformation()
{
    CVistrelApp::m_bShowInformation = !CVistrelApp::m_bShowInformation;
    // The height has to change with the flag, because PitchHeight and the text boxes are built on
    // it. With 3 rows of 120 high pictures the grid goes from 645 to 420.
    g_nInfoHeight = CVistrelApp::m_bShowInformation ? 90 : 15;
    UpdateLayout();
}

// ---- Printing ------------------------------------------------------------------------------

void CVistrelView::BeginPrinting(int pageWidth, int pageHeight)
{
    m_nPageWidth = pageWidth;
    m_nPageHeight = pageHeight;
    // Sizes are scaled as if the longer side of the page were 1000 screen pixels. A page of 4800
    // by 6000 has scale 6, which turns a cell of 120 into 720, the gap into 30 and the text height
    // of 90 into 540.
    m_dScale = std::max(pageWidth, pageHeight) / 1000.0;
    m_nLineHeight = (int)(15 * m_dScale);
    m_nGap = (int)(5 * m_dScale);
    m_nCellWidth = (int)(CVistrelApp::m_nShowWidth * m_dScale);
    m_nPictureHeight = (int)(CVistrelApp::m_nShowHeight * m_dScale);
    m_nTextHeight = (int)(g_nInfoHeight * m_dScale);
    const int pitchX = m_nCellWidth + m_nGap, pitchY = m_nPictureHeight + m_nTextHeight + m_nGap;
    // Every page holds at least one cell.
    m_nPrintColumns = std::max(1, pitchX > 0 ? pageWidth / pitchX : 1);
    // Half of what the columns leave over, which centres them. In the same example the pitch is
    // 750, so 6 columns fit, 300 remain and the margin is 150. A page narrower than one cell gets
    // no margin.
    m_nLeftMargin = pitchX > 0 && pageWidth >= pitchX ? (pageWidth % pitchX) / 2 : 0;
    m_nPrintRows = std::max(1, pitchY > 0 ? pageHeight / pitchY : 1);
    m_nCellsPerPage = m_nPrintColumns * m_nPrintRows;
    m_nPrintFiles = (int)m_fileNames.size();
    // Rounds up: 6 columns by 4 rows make 24 cells a page, so 50 files need (50 + 23) / 24 = 3
    // pages. An empty list still counts as one page, which stays blank.
    m_nPageCount = m_nPrintFiles == 0 ? 1 : (m_nPrintFiles + m_nCellsPerPage - 1) / m_nCellsPerPage;
    m_bPrinting = true;
}

void CVistrelView::PrintPage(QPainter& p, int page)
{
    // Pages count from 1, so with 24 cells a page, page 2 starts at index 24. The last page stops
    // at the file count.
    const int first = (page - 1) * m_nCellsPerPage;
    const int last = std::min(m_nPrintFiles, first + m_nCellsPerPage);
    for (int k = first; k < last && k < m_fileNames.size(); ++k) {
        const int n = k - first, row = n / m_nPrintColumns, column = n % m_nPrintColumns;
        const int left = m_nLeftMargin + (m_nCellWidth + m_nGap) * column;
        // The column gap is given to the cell here. With a margin of 150, the first box runs from
        // 151 to 899 and the next starts at 901; between rows the gap stays open.
        const int right = left + m_nCellWidth + m_nGap;
        const int top = (m_nGap + m_nTextHeight + m_nPictureHeight) * row;
        const QString path = FilePath(k);
        PREVIEW_INFO info;
        // As on screen, the picture fills in info before the text is printed.
        PrintCellPreview(p, GdiRect(left + 1, top + 1, right - 1, top + m_nPictureHeight - 1), path, info);
        PrintCellText(p, GdiRect(left + 1, top + m_nPictureHeight + 1, right - 1, top + m_nPictureHeight + m_nTextHeight - 1),
                      m_fileNames[k], path, info);
    }
}

// Reads the picture anew at the size of the printed area and does not use the cache of the screen
// cells. Both edges are black, so the cell and its picture get plain frames on white.
void CVistrelView::PrintCellPreview(QPainter& p, const QRect& rect, const QString& path, PREVIEW_INFO& info)
{
    const PreviewKind kind = g_PreviewKindOf(path);
    if (kind == PREVIEW_NONE) return;
    p.fillRect(rect, Qt::white);
    RaisedEdge(PainterFill(p), rect, Qt::black, Qt::black);
    const QRect area = rect.adjusted(5, 5, -5, -5);
    // Too small for a picture: the frame stays, and info keeps the caller's empty values.
    if (area.width() <= 0 || area.height() <= 0) return;
    const CELL_PICTURE picture =
        kind == PREVIEW_NVD ? g_ReadNvdPicture(path, area.size(), true) : g_ReadStitchPicture(path, area.size(), qRgb(255, 255, 255));
    info = picture.info;
    if (picture.image.isNull()) return;
    QRect drawn(area.topLeft(), picture.image.size());
    if (kind == PREVIEW_NVD)
        drawn.moveTopLeft(QPoint(area.left() + (area.width() - drawn.width()) / 2, area.top() + (area.height() - drawn.height()) / 2));
    p.drawImage(drawn.topLeft(), picture.image);
    SunkenEdge(PainterFill(p), drawn, Qt::black, Qt::black);
}

void CVistrelView::PrintCellText(QPainter& p, const QRect& rect, const QString& name, const QString& path,
                                 const PREVIEW_INFO& info)
{
    p.fillRect(rect, Qt::white);
    RaisedEdge(PainterFill(p), rect, Qt::black, Qt::black);
    // Six lines and their lead of 10 are a little taller than the text box (90 in 88 at scale 1):
    // the lines shrink to fit it and the lead takes what room is left, so that the last line is
    // not cut by the box's edge or by the cell below.
    const int count = CVistrelApp::m_bShowInformation ? 6 : 1;
    // A box 88 high gives lines of 88 / 6 = 14 instead of 15; they take 84, and the lead gets the
    // remaining 4.
    const int line = std::max(1, std::min(m_nLineHeight, rect.height() / count));
    const int lead = std::clamp(rect.height() - count * line, 0, 10);
    QFont font(QStringLiteral("Arail"));
    // The text fills its line as on screen (12 in 15): a fixed 48 pixels fits a printer of some
    // 600 dpi only, and on a coarser page every line was cut to a slice of its letters.
    font.setPixelSize(std::max(1, line * 4 / 5));
    // Set before the name is measured below, since the cut depends on this font's widths.
    p.setFont(font);
    p.setPen(Qt::black);
    const QString shown = CutName(name, p.fontMetrics().horizontalAdvance(name), rect.width());
    if (CVistrelApp::m_bShowInformation) {
        const QStringList lines = InfoLines(shown, QFileInfo(path), info, QStringLiteral(" "));
        for (int k = 0; k < lines.size(); ++k)
            p.drawText(QRect(rect.left() + 2, rect.top() + lead + k * line, rect.width() - 2, line),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[k]);
    } else {
        p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

// Lays out for the printer's page in its own pixels, then prints all pages. The layout is worked
// out afresh on each call, so a changed paper size or cell size is taken up.
void CVistrelView::PrintTo(QPrinter& printer)
{
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    BeginPrinting(page.width(), page.height());
    QPainter painter(&printer);
    for (int n = 1; n <= m_nPageCount; ++n) {
        // Starting the painter already opens the first page, so a new one is asked for from page 2
        // on.
        if (n > 1) printer.newPage();
        PrintPage(painter, n);
    }
    EndPrinting();
}

void CVistrelView::OnFilePrint()
{
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted) PrintTo(printer);
}

void CVistrelView::OnFilePrintPreview()
{
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    // The dialog asks for the pages again when its page settings change, and each request runs the
    // whole of PrintTo on the printer it passes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    preview.exec();
}

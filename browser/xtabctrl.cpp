/*
 * Draws a row of tabs along the top or bottom of a page and shows one design file there, as a
 * picture or, while tab 1 is selected, as a table of attributes. OnFileSelected keeps the path,
 * fills the table and asks for a repaint; paintEvent then draws frame, tabs and picture, reading
 * the picture from the file again at each paint. Tab positions are stored in the items and
 * computed by RecalcLayout, which must follow a change of the tabs or of the control's width
 * before drawing or hit testing. m_nCurSel links the mouse, the drawing and the table's
 * visibility.
 */
#include "xtabctrl.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

#include "cell_preview.h"
#include "formats/preview/design_head.h"

namespace {

const QColor kGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);

// Row order is shared with the `values` array in OnFileSelected; a change to one needs the same
// change in the other, and in the row count 7.
const char* const kRowLabels[7] = {"Width:", "Hegith:", "stitches:", "colors:", "File path:", "Creation Date:",
                                   "Last access time:"};

// An invalid time gives an empty string, so the table cell stays blank; birthTime() is invalid on
// file systems that don't record creation.
QString DateText(const QDateTime& t) { return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

}  // namespace

// ---- Tabs ----------------------------------------------------------------------------------

QRect CXTabCtrl::CTabItem::GetRect() const
{
    const int h = m_pOwner->GetTabHeight();
    const int top = (m_pOwner->GetTabStyle() & TCS_TOP) ? 0 : m_pOwner->height() - h - 1;
    return QRect(m_nLeft, top, m_nWidth, h);
}

int CXTabCtrl::CTabItem::GetWidth(const QFontMetrics& fm) const
{
    // The 6 matches the 3-pixel insets DrawText leaves on both sides: a 40-pixel caption gets a
    // 46-pixel tab and 40 pixels of text room, so it is drawn uncut. With an icon, 25 also covers
    // the 17 pixels DrawIcon takes.
    const int w = fm.horizontalAdvance(m_strCaption) + (m_icon.isNull() ? 6 : 25);
    return std::max(11, w);
}

// Tries the longest prefix first and shortens it by one character until prefix plus dots fits. The
// result can be empty when not even a single dot fits.
QString CXTabCtrl::CTabItem::FitText(const QString& caption, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(caption) <= width) return caption;
    const QString dots = QStringLiteral("...");
    for (qsizetype n = caption.size() - 1; n >= 1; --n) {
        const QString s = caption.left(n) + dots;
        if (fm.horizontalAdvance(s) <= width) return s;
    }
    // Even one character with the dots is too wide: cut the dotted text from its end.
    QString s = caption.left(1) + dots;
    while (!s.isEmpty() && fm.horizontalAdvance(s) > width) s.chop(1);
    return s;
}

// Returns the x where the caption starts, whether or not an icon was drawn. `rect` is a copy, so
// DrawText has to repeat the 2-pixel shift of an unselected tab itself.
int CXTabCtrl::CTabItem::DrawIcon(QPainter& p, QRect rect, bool selected) const
{
    if (!selected) rect.setTop(rect.top() + 2);
    rect.adjust(3, 0, -3, 0);
    // The width is tested after the insets, so a tab squeezed below 23 pixels drops its icon and
    // leaves the room to the text.
    if (m_icon.isNull() || rect.width() < 17) return rect.left();
    const QRect square(rect.left(), rect.top() + (rect.height() - 16) / 2, 16, 16);
    m_icon.paint(&p, square);
    return rect.left() + 17;
}

void CXTabCtrl::CTabItem::DrawText(QPainter& p, QRect rect, bool selected, bool focused) const
{
    const int left = DrawIcon(p, rect, selected);
    if (!selected) rect.setTop(rect.top() + 2);
    rect.setLeft(left);
    rect.setRight(rect.right() - 3);
    p.setPen(Qt::black);
    // The painter carries m_font, the font RecalcLayout measured with; a different font here would
    // cut captions that were given enough room.
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FitText(m_strCaption, p.fontMetrics(), rect.width()));
    if (selected && focused) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect.adjusted(0, 2, -1, -3));
    }
}

void CXTabCtrl::CTabItem::DrawBackground(QPainter& p, bool selected) const
{
    QRect r = GetRect();
    const bool top = m_pOwner->GetTabStyle() & TCS_TOP;
    if (!selected) {
        // An unselected tab is 2 pixels shorter at its outer edge, which makes the selected one
        // stand out.
        if (top) r.setTop(r.top() + 2);
        else r.setBottom(r.bottom() - 2);
    }
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    if (!top) {
        // The fill erases whatever lies beneath, so Draw must call this before DrawText. No line
        // is drawn along the top edge, leaving the tab open towards the page above it.
        p.fillRect(r, kLightGrey);
        p.setPen(Qt::white);
        p.drawLine(l, t, l, b - 2);
        p.setPen(kGrey);
        p.drawLine(l + 2, b - 1, rr - 2, b - 1);
        p.drawLine(rr - 1, t, rr - 1, b - 2);
        p.setPen(Qt::black);
        p.drawLine(l + 1, b - 1, l + 2, b);
        p.drawLine(l + 3, b, rr - 3, b);
        p.drawLine(rr - 2, b, rr, b - 2);
        p.drawLine(rr, t, rr, b - 3);
    } else {
        p.setPen(Qt::white);
        p.drawLine(l, b, l, t + 2);
        p.drawLine(l + 2, t, rr - 2, t);
        p.setPen(kGrey);
        p.drawLine(rr - 1, t + 1, rr - 1, b);
        p.setPen(Qt::black);
        p.drawLine(rr - 1, t + 1, rr, t + 2);
        p.drawLine(rr, t + 2, rr, b);
        // The base line is drawn last, over the ends of the side lines, and its colour depends on
        // the selection.
        p.setPen(selected ? kLightGrey : Qt::white);
        p.drawLine(l, b, rr, b);
    }
}

void CXTabCtrl::CTabItem::Draw(QPainter& p, bool selected, bool focused) const
{
    DrawBackground(p, selected);
    DrawText(p, GetRect(), selected, focused);
}

// ---- Control -------------------------------------------------------------------------------

CXTabCtrl::CXTabCtrl(int style, QWidget* parent) : QWidget(parent)
{
    // A style naming neither edge falls back to the top. Later code tests TCS_TOP alone, so top
    // also wins if both bits are set.
    if (!(style & (TCS_TOP | TCS_BOTTOM))) style |= TCS_TOP;
    m_nTabStyle = style & (TCS_TOP | TCS_BOTTOM);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the widget before a paint, so paintEvent has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    m_font.setPixelSize(11);
    setFont(m_font);

    m_pList = new QTableWidget(7, 2, this);
    m_pList->horizontalHeader()->hide();
    m_pList->verticalHeader()->hide();
    m_pList->setShowGrid(true);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setColumnWidth(0, 100);
    m_pList->setColumnWidth(1, 360);
    QPalette pal = m_pList->palette();
    pal.setColor(QPalette::Base, Qt::white);
    m_pList->setPalette(pal);
    for (int row = 0; row < 7; ++row) {
        m_pList->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(kRowLabels[row])));
        // The value items are created empty here because OnFileSelected writes through item(row,
        // 1) without a null check.
        m_pList->setItem(row, 1, new QTableWidgetItem(QString()));
    }
    m_pList->hide();
}

CXTabCtrl::~CXTabCtrl() = default;

CXTabCtrl::CTabItem* CXTabCtrl::GetItem(int index) const
{
    // The pointer stays owned by m_items and is dead once DeleteItem removes that tab.
    return index >= 0 && index < (int)m_items.size() ? m_items[index].get() : nullptr;
}

QSize CXTabCtrl::GetTabsSize(int index) const
{
    // An index that names no tab, such as -1, falls through to the total width of the whole row.
    if (CTabItem* item = GetItem(index)) return QSize(item->m_nWidth, GetTabHeight());
    int total = 0;
    for (const auto& item : m_items) total += item->m_nWidth;
    return QSize(total, GetTabHeight());
}

int CXTabCtrl::InsertItem(const QString& caption, int data, const QIcon& icon)
{
    m_items.push_back(std::make_unique<CTabItem>(this, caption, data, icon));
    RecalcLayout();
    update();
    return (int)m_items.size() - 1;
}

bool CXTabCtrl::DeleteItem(int index)
{
    if (!GetItem(index)) return false;
    m_items.erase(m_items.begin() + index);
    // Keeps the selection inside the list: with three tabs and the last selected, deleting it
    // selects index 1. Deleting the final tab leaves -1, meaning none.
    if (m_nCurSel >= (int)m_items.size()) m_nCurSel = (int)m_items.size() - 1;
    RecalcLayout();
    update();
    return true;
}

QRect CXTabCtrl::GetDisplayRect() const
{
    QRect r = rect().adjusted(2, 2, -2, -2);
    if (m_nTabStyle & TCS_TOP) r.setTop(r.top() + GetTabHeight());
    else r.setBottom(r.bottom() - GetTabHeight());
    return r;
}

int CXTabCtrl::HitTest(QPoint point) const
{
    for (int i = 0; i < (int)m_items.size(); ++i)
        if (m_items[i]->HitTest(point)) return i;
    return -1;
}

// Starts from the natural widths every time, so tabs squeezed in a narrow control regain their
// size when it widens. The row begins at x = 1, and the total passed on includes that pixel.
void CXTabCtrl::RecalcLayout()
{
    if (m_items.empty()) return;
    const QFontMetrics fm(m_font);
    int left = 1;
    for (auto& item : m_items) {
        item->m_nWidth = item->GetWidth(fm);
        item->m_nLeft = left;
        left += item->m_nWidth;
    }
    DistributeWidths(m_items.back()->m_nLeft + m_items.back()->m_nWidth, width());
}

void CXTabCtrl::DistributeWidths(int total, int clientWidth)
{
    if (clientWidth >= total || m_items.empty()) return;
    const int count = (int)m_items.size();
    // Equal shares, rounded down. Four tabs in 203 pixels get 50 each at 1, 51, 101 and 151, and
    // the last is then widened to 52 to reach the edge.
    const int w = clientWidth / count;
    for (int i = 0; i < count; ++i) {
        m_items[i]->m_nLeft = 1 + i * w;
        m_items[i]->m_nWidth = w;
    }
    m_items.back()->m_nWidth = clientWidth - m_items.back()->m_nLeft;
}

QRect CXTabCtrl::PreviewArea() const
{
    // Tabs along the bottom leave 26 pixels under the page.
    return QRect(QPoint(4, 4), QPoint(width() - 5, height() - 27));
}

// Fits the picture into the area with its proportions kept, enlarging as well as shrinking, and
// centres it. The larger ratio decides: 100x50 in 200x200 gives ratios 0.5 and 0.25, so scale 0.5,
// size 200x100 and 50 pixels free above. A very thin picture can round down to an empty rectangle,
// which the caller must check.
QRect CXTabCtrl::ImagePlacement(QSize thumbnail, const QRect& area)
{
    if (thumbnail.isEmpty() || area.width() <= 0 || area.height() <= 0) return QRect();
    const double scale = std::max((double)thumbnail.height() / area.height(), (double)thumbnail.width() / area.width());
    const int dw = (int)(thumbnail.width() / scale), dh = (int)(thumbnail.height() / scale);
    return QRect(area.left() + (area.width() - dw) / 2, area.top() + (area.height() - dh) / 2, dw, dh);
}

void CXTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    p.fillRect(rect(), Qt::white);
    QRect page = rect();
    // The page overlaps the tab strip by one pixel, so the tabs, drawn after the frame, cover its
    // edge where they meet it.
    if (m_nTabStyle & TCS_TOP) page.setTop(page.top() + GetTabHeight() - 1);
    else page.setBottom(page.bottom() - (GetTabHeight() - 1));
    // A bump edge: a raised line inside a sunken one.
    p.setPen(kGrey);
    p.drawRect(page.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(page.adjusted(1, 1, -2, -2));
    for (int i = 0; i < (int)m_items.size(); ++i) m_items[i]->Draw(p, i == m_nCurSel, hasFocus());
    // Runs whichever tab is selected; on tab 1 the table, a child widget, is painted on top.
    PaintPreview(p);
}

void CXTabCtrl::PaintPreview(QPainter& p)
{
    if (m_strCurrentFile.isEmpty()) return;
    const QRect area = PreviewArea();
    if (area.width() <= 0 || area.height() <= 0) return;
    const QString name = QFileInfo(m_strCurrentFile).fileName();
    const QString ext = name.contains(QLatin1Char('.')) ? name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower() : QString();
    if (ext == QLatin1String("dst") || ext == QLatin1String("dsb") || ext == QLatin1String("dsz")) {
        // The stitch picture is requested at the size of the area, so it is drawn at the corner
        // without scaling or centring.
        const CELL_PICTURE picture = g_ReadStitchPicture(m_strCurrentFile, area.size(), qRgb(255, 255, 255));
        if (!picture.image.isNull()) p.drawImage(area.topLeft(), picture.image);
    } else if (ext == QLatin1String("nvd") || ext == QLatin1String("cle")) {
        ++g_PreviewFilesOpened();
        DESIGN_HEAD head;
        // A head that can't be read leaves the page white.
        if (!g_ReadDesignHead(CString::FromUtf8(m_strCurrentFile.toStdString()), head)) return;
        m_nThumbWidth = head.thumbnail.width();
        m_nThumbHeight = head.thumbnail.height();
        const QRect drawn = ImagePlacement(head.thumbnail.size(), area);
        if (drawn.isEmpty()) return;
        // Fast scaling copies pixels without blending them. Smooth scaling would mix the grey with
        // its neighbours, and the exact colour test below would miss those pixels.
        QImage picture = head.thumbnail.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (head.nHeadVersion < 2) {
            // Early thumbnails keep light grey as their transparent colour.
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y) {
                QRgb* px = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    if ((px[x] & 0xFFFFFF) == 0xC0C0C0) px[x] = 0;
            }
        }
        p.drawImage(drawn.topLeft(), picture);
    }
}

void CXTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
    m_pList->setGeometry(QRect(QPoint(3, 3), QPoint(width() - 4, height() - 28)));
    m_pList->setVisible(m_nCurSel == 1);
}

void CXTabCtrl::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const int hit = HitTest(event->position().toPoint());
    if (hit >= 0) {
        if (hit != m_nCurSel) {
            // selChanging goes out while m_nCurSel still holds the old tab, selChange once it
            // holds the new one. A click on the tab already selected sends only clicked.
            Q_EMIT selChanging();
            m_nCurSel = hit;
            update();
            Q_EMIT selChange();
        }
        Q_EMIT clicked();
        OnClick();
    }
    QWidget::mousePressEvent(event);
}

void CXTabCtrl::OnClick() { m_pList->setVisible(m_nCurSel == 1); }

void CXTabCtrl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void CXTabCtrl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Flag 0 shows the file at `path`; any other value empties the page and the table, and `path` is
// ignored.
void CXTabCtrl::OnFileSelected(const QString& path, int flag)
{
    if (flag == 0) {
        m_strCurrentFile = path;
        // Must run before `values` is built, since the strings are made from the members it sets.
        ReadAttributes(path);
        const QString values[7] = {
            QStringLiteral("%1  %2").arg(m_dWidth, 0, 'f', 2).arg(QStringLiteral("mm")),
            QStringLiteral("%1  %2").arg(m_dHeight, 0, 'f', 2).arg(QStringLiteral("mm")),
            QStringLiteral("%1  %2").arg(m_nStitches).arg(QStringLiteral("Stitches")),
            QString::number(m_nColors),
            path,
            m_strCreationDate,
            m_strLastAccessDate,
        };
        for (int row = 0; row < 7; ++row) m_pList->item(row, 1)->setText(values[row]);
    } else {
        m_strCurrentFile.clear();
        for (int row = 0; row < 7; ++row) m_pList->item(row, 1)->setText(QString());
    }
    update();
}

void CXTabCtrl::ReadAttributes(const QString& path)
{
    // Reset first, so a missing or unreadable file shows zeros and blank dates instead of the
    // previous file's values.
    m_nColors = m_nStitches = 0;
    m_dWidth = m_dHeight = 0.0;
    m_strCreationDate.clear();
    m_strLastAccessDate.clear();
    const QFileInfo file(path);
    if (file.exists()) {
        m_strCreationDate = DateText(file.birthTime());
        m_strLastAccessDate = DateText(file.lastRead());
    }
    switch (g_PreviewKindOf(path)) {
    case PREVIEW_STITCH: {
        // The stitch attributes, counted without drawing.
        const CELL_PICTURE picture = g_ReadStitchPicture(path, QSize(), qRgb(255, 255, 255), false);
        // Without stitches the colours and sizes stay zero too.
        if (picture.info.nStitches > 0) {
            m_nColors = picture.info.nColors;
            m_nStitches = picture.info.nStitches;
            m_dHeight = picture.info.dHeight;
            m_dWidth = picture.info.dWidth;
        }
        break;
    }
    case PREVIEW_NVD: {
        // The stored statistics, whatever the thumbnail after them.
        DESIGN_HEAD head;
        if (!g_ReadDesignStatistics(CString::FromUtf8(path.toStdString()), head)) break;
        m_nStitches = head.info.m_nStitches;
        m_nColors = head.info.m_nColors;
        // The stored size is in thousandths of a millimetre: 52500 becomes 52.5 and is shown as
        // 52.50 mm.
        m_dWidth = head.info.m_nWidth / 1000.0;
        m_dHeight = head.info.m_nHeight / 1000.0;
        break;
    }
    default: break;
    }
}

/*
 * Shows thread colours in two owner-drawn lists, each painting through a delegate that calls back
 * into the widget. The list box draws from its own copies of a colour table and a list of colour
 * numbers, so both setters repaint and the row index links an item to its number. The report list
 * holds no colours: it parses them from the first column's text each time a cell is drawn. Its
 * other columns are shortened to the current column width at the same moment, leaving the stored
 * text unchanged.
 */
#include "controls/color_list.h"

#include <QHeaderView>
#include <QPainter>

#include "controls/owner_draw_delegate.h"

namespace {

// COLORREF keeps red in its lowest byte, unlike Qt's packed colours, so the parts are passed one
// by one: 0x000000FF is red.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

// ---- CColorListBox ---------------------------------------------------------------------------

CColorListBox::CColorListBox(QWidget* parent) : QListWidget(parent)
{
    // Allowed because every item has the same fixed height; the view can then measure one item for
    // all.
    setUniformItemSizes(true);
    setItemDelegate(new COwnerDrawDelegate(
        [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
            DrawItem(p, o.rect, i.row(), o.state & QStyle::State_Selected);
        },
        [](const QStyleOptionViewItem& o, const QModelIndex&) { return QSize(o.rect.width(), kItemHeight); },
        this));
}

void CColorListBox::SetColorTable(const COLORREF* table)
{
    // Reads 256 entries, so the table must hold that many. They are copied, and the caller's array
    // may go afterwards.
    for (int i = 0; i < 256; ++i) m_ColorTable[i] = table[i];
    viewport()->update();
}

void CColorListBox::SetColorNumbers(const CList<int, int>& numbers)
{
    m_listColorNumbers.RemoveAll();
    for (POSITION pos = numbers.GetHeadPosition(); pos;) m_listColorNumbers.AddTail(numbers.GetNext(pos));
    viewport()->update();
}

void CColorListBox::DrawItem(QPainter* p, const QRect& rect, int index, bool selected) const
{
    // The owner adds items separately from the numbers, so a row may have no number yet; it is
    // left undrawn. The check also keeps FindIndex within the list.
    if (index < 0 || index >= (int)m_listColorNumbers.GetCount()) return;
    const int n = m_listColorNumbers.GetAt(m_listColorNumbers.FindIndex(index));
    p->fillRect(rect, selected ? QColor(0, 0, 255) : QColor(199, 237, 204));
    const QRect r = rect.adjusted(2, 2, -2, -2);
    const QColor text = selected ? Qt::white : Qt::black;
    p->setPen(text);
    // The position counts from 1 and has 16 pixels, from 2 to 18, which ends it before the swatch
    // at 20.
    p->drawText(QRect(r.left(), r.top(), 18 - (r.left() - rect.left()), r.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::asprintf("%2d", index + 1));
    const QRect swatch(rect.left() + 20, r.top(), 18, r.height());
    // A number outside 0 to 255 shows a black swatch instead of reading beyond the table. Numbers
    // count from 0 but are shown from 1, so 11 reads "Color12".
    const COLORREF colour = n >= 0 && n < 256 ? m_ColorTable[n] : 0;
    p->fillRect(swatch, ToQColor(colour));
    p->setPen(selected ? Qt::white : Qt::black);
    // With a one-pixel pen drawRect reaches one pixel past the width and height, hence the smaller
    // rectangle.
    p->drawRect(swatch.adjusted(0, 0, -1, -1));
    p->setPen(text);
    p->drawText(QRect(rect.left() + 98, r.top(), rect.right() - (rect.left() + 98), r.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::asprintf("Color%2d", n + 1));
}

// ---- CColorListCtrl --------------------------------------------------------------------------

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new COwnerDrawDelegate(
        [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) { DrawCell(p, o, i); },
        [](const QStyleOptionViewItem& o, const QModelIndex&) { return QSize(o.rect.width(), kRowHeight); },
        this));
}

COLORREF CColorListCtrl::ParseColorText(const QString& text)
{
    if (text.size() <= 5) return RGB(0, 0, 0);
    // Cuts four characters in front and one behind without checking what they are:
    // "RGB(255,128,0)" leaves "255,128,0". A missing or unreadable part counts as 0, so "RGB(1,2)"
    // gives 1, 2, 0.
    const QStringList parts = text.mid(4, text.size() - 5).split(QLatin1Char(','));
    int v[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) v[i] = parts[i].trimmed().toInt();
    return RGB(v[0], v[1], v[2]);
}

QString CColorListCtrl::FitText(const QFontMetrics& fm, const QString& text, int columnWidth, bool* shortened)
{
    // The 12 pixels are the two margins of 6 that DrawCell leaves beside the text; change both
    // together.
    const int room = columnWidth - 12;
    QString s = text.left(259);
    *shortened = false;
    if (fm.horizontalAdvance(s) <= room) return s;
    *shortened = true;
    const QString dots = QStringLiteral("...");
    while (!s.isEmpty() && fm.horizontalAdvance(s + dots) > room) s.chop(1);
    // Characters are dropped from the end until text and dots fit. In a column 60 wide the room is
    // 48. If not even the dots fit, they are returned alone.
    return s + dots;
}

void CColorListCtrl::DrawCell(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const
{
    const bool selected = o.state & QStyle::State_Selected;
    const QPalette& pal = palette();
    p->fillRect(o.rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p->setFont(font());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect& r = o.rect;
    if (index.column() == 0) {
        const int w = r.width();
        // The swatch runs from half to five sixths of the column: at a width of 60 it starts at 30
        // and is 20 wide.
        const QRect swatch(r.left() + w / 2, r.top(), w * 5 / 6 - w / 2, r.height());
        p->fillRect(swatch, ToQColor(ParseColorText(text)));
        // The row number, counted from 1, stands in place of the "RGB" text and is drawn
        // unclipped, so a narrow column does not cut it off.
        p->drawText(QRect(r.left() + 2, r.top(), w, r.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                    QString::number(index.row() + 1));
        return;
    }
    bool shortened = false;
    const QString shown = FitText(fontMetrics(), text, r.width(), &shortened);
    Qt::Alignment align = Qt::AlignLeft;
    // A shortened text stays left-aligned even under a centred header; only a text that fits
    // follows the header.
    if (!shortened && (headerItem()->textAlignment(index.column()) & Qt::AlignHCenter)) align = Qt::AlignHCenter;
    p->drawText(r.adjusted(6, 0, -6, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CColorListCtrl::drawRow(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row is drawn first, because its cells fill their backgrounds and would cover the focus
    // frame.
    QTreeWidget::drawRow(p, option, index);
    // Only rows are compared, so the frame shows whichever column is current. With no current item
    // the row is -1 and matches nothing.
    if (hasFocus() && index.row() == currentIndex().row()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // initFrom sets the whole widget's rectangle, so the row's must be assigned after it.
        focus.rect = option.rect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, this);
    }
}

/*
 * Implements a small tip widget that paints one or two lines itself, and a list that keeps tip
 * texts by cell. For the widget, Create sets the font, the setters store the text, and Show sizes
 * and places it; TipSize and paintEvent share the same margins and must change together. For the
 * list, a help event is resolved from point to cell to stored text, and deleting rows keeps the
 * stored keys in step with the rows.
 */
#include "controls/tooltips.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

QString TrimRight(const QString& s)
{
    // Only the end is trimmed. The test n > 0 comes first, so an empty or all-blank string never
    // reads before its start.
    int n = s.size();
    while (n > 0 && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('\t') || s[n - 1] == QLatin1Char('\n') ||
                     s[n - 1] == QLatin1Char('\r')))
        --n;
    return s.left(n);
}

// Row 2, column 1 gives "201". Column 100 of row 0 would give the same key as column 0 of row 1.
QString Key(int row, int column) { return QString::number(row * 100 + column); }

}  // namespace

// ---- CToolTip2 -------------------------------------------------------------------------------

CToolTip2::CToolTip2(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The tip lies close to the mouse, so mouse events must pass through it to the widget below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CToolTip2::Create(QWidget* owner)
{
    m_pOwner = owner;
    m_font = QFont(QStringLiteral("Arial"));
    // A pixel size keeps the text height independent of the screen's resolution setting.
    m_font.setPixelSize(14);
    m_font.setWeight(QFont::Normal);
    setParent(owner);
    setGeometry(0, 0, 2, 2);
    hide();
}

void CToolTip2::SetText(const QString& text) { m_strText1 = TrimRight(text); }

void CToolTip2::SetText2(const QString& text) { m_strText2 = TrimRight(text); }

QSize CToolTip2::TipSize() const
{
    const QFontMetrics fm(m_font);
    const int w = std::max(fm.horizontalAdvance(m_strText1), fm.horizontalAdvance(m_strText2));
    const int h = fm.height();
    return QSize(w + 7, m_strText2.isEmpty() ? h + 2 : 2 * h + 2);
}

int CToolTip2::Show(QPoint point)
{
    // A refused call changes nothing, so a tip that is already visible stays up.
    if (m_strText1.isEmpty() || m_bSuppress) return 0;
    m_ptPos = point;
    setGeometry(QRect(m_ptPos + QPoint(1, 1), TipSize()));
    raise();
    show();
    // Needed when the tip is already visible with the same size and place: only this repaints it
    // with a new text.
    update();
    return 1;
}

void CToolTip2::Hide()
{
    hide();
    // Suppression lasts only until the next Hide.
    m_bSuppress = 0;
}

void CToolTip2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = QToolTip::palette();
    p.setPen(Qt::black);
    p.setBrush(pal.color(QPalette::ToolTipBase));
    // An outline one pixel wide reaches one pixel past the rectangle's width and height, so
    // without the -1 the right and bottom edges would be clipped.
    p.drawRect(QRect(QPoint(0, 0), size()).adjusted(0, 0, -1, -1));
    p.setFont(m_font);
    p.setPen(pal.color(QPalette::ToolTipText));
    const QFontMetrics fm(m_font);
    const int h = fm.height();
    // drawText takes the baseline, so the ascent is added to the top of each line.
    p.drawText(3, 1 + fm.ascent(), m_strText1);
    if (!m_strText2.isEmpty()) p.drawText(3, h + 1 + fm.ascent(), m_strText2);
}

// ---- CToolTipListCtrl ------------------------------------------------------------------------

CToolTipListCtrl::CToolTipListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
}

BOOL CToolTipListCtrl::DeleteAllItems()
{
    clear();
    // Tips are kept apart from the items; left behind, they would show up on rows added later.
    DeleteAllToolTips();
    return TRUE;
}

BOOL CToolTipListCtrl::DeleteItem(int row)
{
    // Taking the item hands over its ownership, hence the delete. A row out of range gives null,
    // and the tips stay untouched.
    QTreeWidgetItem* item = takeTopLevelItem(row);
    if (!item) return FALSE;
    delete item;
    // Later rows move up one row, and their tips with them.
    QMap<QString, QString> kept;
    // A new map is built because the keys change. After row 1 is deleted, "201" splits into row 2
    // and column 1 and is stored as "101", while keys of row 1 match neither branch and vanish.
    for (auto it = m_mapToolTips.begin(); it != m_mapToolTips.end(); ++it) {
        const int key = it.key().toInt();
        const int r = key / 100, c = key % 100;
        if (r < row)
            kept.insert(it.key(), it.value());
        else if (r > row)
            kept.insert(Key(r - 1, c), it.value());
    }
    m_mapToolTips = kept;
    return TRUE;
}

void CToolTipListCtrl::DeleteAllToolTips() { m_mapToolTips.clear(); }

BOOL CToolTipListCtrl::SetItemToolTipText(int row, int column, const QString& text)
{
    // An earlier text for the cell is replaced. The row is not checked, and an empty text acts
    // like no tip.
    m_mapToolTips.insert(Key(row, column), text);
    return TRUE;
}

QString CToolTipListCtrl::GetItemToolTipText(int row, int column) const
{
    return m_mapToolTips.value(Key(row, column));
}

QRect CToolTipListCtrl::LabelRect(const QModelIndex& index) const
{
    QRect r = visualRect(index);
    if (!index.data(Qt::DecorationRole).isNull()) {
        const int icon = iconSize().isValid() ? iconSize().width()
                                              : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        // With an icon of 16 and a focus margin of 2, the text part starts 16 + 4 + 2 = 22 pixels
        // into the cell. A cell without an icon counts in full.
        r.setLeft(r.left() + icon + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 2);
    }
    return r;
}

QString CToolTipListCtrl::GetToolTipTextAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !LabelRect(index).contains(point)) return QString();
    return GetItemToolTipText(index.row(), index.column()).left(kMaxTipLength);
}

bool CToolTipListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = GetToolTipTextAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        // Returning true keeps the base class from handling the event and showing a tip of its
        // own, even where there is none to show.
        return true;
    }
    // The rectangle is in viewport coordinates, matching the widget passed; QToolTip hides the tip
    // once the mouse leaves it.
    QToolTip::showText(help->globalPos(), tip, viewport(), LabelRect(indexAt(help->pos())));
    return true;
}

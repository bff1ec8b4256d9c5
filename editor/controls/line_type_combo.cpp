/*
 * Draws each entry of a combo box as a horizontal line in one of five pen styles, chosen by the
 * entry's index. The delegate's rows and the closed field both go through DrawItem, which takes
 * colour and width from the members.
 */
#include "controls/line_type_combo.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "controls/owner_draw_delegate.h"

CLineTypeCombo::CLineTypeCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new COwnerDrawDelegate(
        [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
            DrawItem(p, o.rect, i.row(), o.state & QStyle::State_Selected, o.state & QStyle::State_HasFocus);
        },
        [this](const QStyleOptionViewItem& o, const QModelIndex&) { return QSize(o.rect.width(), m_nItemHeight); },
        this));
}

void CLineTypeCombo::SetItemHeight(int height)
{
    // The delegate reads this member whenever a row is measured, so it needs no replacing.
    m_nItemHeight = height;
    updateGeometry();
}

void CLineTypeCombo::DrawItem(QPainter* p, const QRect& rect, int index, bool selected, bool focus)
{
    if (index < 0) return;
    p->save();
    const QPalette& pal = palette();
    p->fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    if (focus) {
        p->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        p->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // Keeps 8 pixels of the height free: a 20-pixel row allows a pen of at most 12. The reduced
    // width stays in the member for later draws.
    m_nPenWidth = std::min(m_nPenWidth, rect.height() - 8);
    static const Qt::PenStyle styles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                           Qt::DashDotDotLine};
    // Entries from index 5 on get no line, only the background.
    const Qt::PenStyle style = index < 5 ? styles[index] : Qt::NoPen;
    const QColor colour(GetRValue(m_clrPen), GetGValue(m_clrPen), GetBValue(m_clrPen));
    QPen pen(colour, m_nPenWidth < 2 ? 1 : m_nPenWidth, style, Qt::FlatCap);
    pen.setCosmetic(m_nPenWidth < 2);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pen);
    const int mid = rect.top() + rect.height() / 2;
    // QRect::right() is left + width - 1, so the + 1 brings the flat-capped line to the full
    // width.
    p->drawLine(rect.left(), mid, rect.right() + 1, mid);
    p->restore();
}

void CLineTypeCombo::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    DrawItem(&p, field, currentIndex(), false, false);
}

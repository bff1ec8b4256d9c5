/*
 * Draws masked pictures, alone as widgets or as the items of a combo box. CBitmapKeyed loads a
 * picture with its mask and paints both through DrawKeyed, which the combo box also calls for its
 * items. The combo box keeps only a pointer to each picture in the item's data, and tracks the
 * largest picture size as items are added. Those two maxima drive the item size, the text column,
 * the popup width and the size hint, so a picture must be loaded before it is added. The list and
 * the closed field both draw through DrawItem.
 */
#include "controls/bitmap_picker.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "controls/control_bitmaps.h"
#include "controls/owner_draw_delegate.h"

// ---- CBitmapKeyed ----------------------------------------------------------------------------

CBitmapKeyed::CBitmapKeyed(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("a")); }

void CBitmapKeyed::LoadBitmaps(QWidget* parent, int placeholderId, unsigned imageId, unsigned maskId)
{
    QWidget* placeholder = nullptr;
    if (placeholderId && parent) {
        // The object name is the id in decimal. The search runs before this widget takes the same
        // name below, after which two children could answer to it.
        placeholder = parent->findChild<QWidget*>(QString::number(placeholderId));
        if (placeholder) placeholder->hide();
    }
    m_image = g_LoadBitmapResource(imageId);
    m_mask = g_LoadBitmapResource(maskId);
    if (placeholderId && parent) {
        setParent(parent);
        setObjectName(QString::number(placeholderId));
        // Without a placeholder the rectangle is empty. Otherwise a narrow one is widened: 10 by
        // 24 becomes 24 by 24.
        QRect r = placeholder ? placeholder->geometry() : QRect();
        // At least as wide as high.
        r.setWidth(std::max(r.width(), r.height()));
        setGeometry(r);
        // Changing the parent hides a widget, so it has to be shown again.
        show();
    }
    if (!m_strToolTip.isEmpty()) setToolTip(m_strToolTip);
}

// Mask bits that are 1 keep the target and 0 bits clear it; the OR then adds the picture. For a
// target byte C0, mask 00 and picture 80 give 80, while mask FF and picture 00 leave C0.
void CBitmapKeyed::DrawKeyed(QPainter* target, QPoint topLeft) const
{
    if (m_image.isNull()) return;
    const QPainter::CompositionMode old = target->compositionMode();
    if (!m_mask.isNull()) {
        target->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        target->drawImage(topLeft, m_mask, QRect(QPoint(0, 0), m_image.size()));
    }
    target->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    target->drawImage(topLeft, m_image);
    // The caller goes on using the painter, for instance for an item's text, so its mode is put
    // back.
    target->setCompositionMode(old);
}

void CBitmapKeyed::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawKeyed(&p, QPoint(0, 0));
}

// ---- CBitmapPickerCombo ----------------------------------------------------------------------

CBitmapPickerCombo::CBitmapPickerCombo(QWidget* parent) : QComboBox(parent)
{
    auto* delegate = new COwnerDrawDelegate(
        [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
            DrawItem(p, o.rect, i.row(), o.state & QStyle::State_Selected, o.state & QStyle::State_HasFocus);
        },
        [this](const QStyleOptionViewItem&, const QModelIndex&) {
            // With pictures 20 high and a font 16 high, the row is max(21, 18) = 21. The font's
            // height keeps rows readable when no picture has been added.
            return QSize(m_nItemWidth + 2, std::max(m_nItemHeight + 1, fontMetrics().height() + 2));
        },
        this);
    setItemDelegate(delegate);
}

int CBitmapPickerCombo::AddBitmap(CBitmapKeyed* bitmap, const QString& text)
{
    // The pointer is stored as void*, so it must be read back as CBitmapKeyed, as DrawItem does,
    // and not as a base class.
    addItem(text, QVariant::fromValue(static_cast<void*>(bitmap)));
    if (bitmap) {
        m_nItemWidth = std::max(m_nItemWidth, bitmap->GetBitmapSize().width());
        m_nItemHeight = std::max(m_nItemHeight, bitmap->GetBitmapSize().height());
        updateGeometry();
    }
    return count() - 1;
}

void CBitmapPickerCombo::DrawItem(QPainter* p, const QRect& rect, int index, bool selected, bool focus) const
{
    // The closed field passes -1 when no item is current; nothing is drawn then.
    if (index < 0 || index >= count()) return;
    p->save();
    const QPalette& pal = palette();
    QColor textColour;
    // A disabled combo box gets no background fill here; only the text colour turns grey.
    if (isEnabled()) {
        p->fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
        textColour = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    } else {
        textColour = QColor(192, 192, 192);
    }
    if (focus) {
        p->setPen(QPen(textColour, 1, Qt::DotLine));
        p->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    const auto* bitmap = static_cast<const CBitmapKeyed*>(itemData(index).value<void*>());
    const QString text = itemText(index);
    p->setPen(textColour);
    if (bitmap) {
        const QSize bs = bitmap->GetBitmapSize();
        // A picture without text is centred by its own size. With text, the largest picture's size
        // sets the layout, so pictures share a top offset and texts start in one column.
        if (text.isEmpty()) {
            bitmap->DrawKeyed(p, QPoint(rect.left() + (rect.width() - bs.width()) / 2,
                                        rect.top() + (rect.height() - bs.height()) / 2));
        } else {
            bitmap->DrawKeyed(p, QPoint(rect.left() + 2, rect.top() + (rect.height() - m_nItemHeight) / 2));
            p->drawText(QRect(rect.left() + m_nItemWidth + 4, rect.top(), rect.width() - m_nItemWidth - 4,
                              rect.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
    } else {
        // An item without a picture is drawn in bold from the left edge, such as a heading among
        // the pictures.
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        p->setFont(bold);
        p->drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    p->restore();
}

void CBitmapPickerCombo::showPopup()
{
    QComboBox::showPopup();
    // The combo box sizes its list by the texts alone; each item draws its picture before them.
    int text = 0;
    for (int i = 0; i < count(); ++i) text = std::max(text, fontMetrics().horizontalAdvance(itemText(i)));
    QWidget* list = view()->window();
    // If the view has no window of its own, resizing would change the window that holds the combo
    // box.
    if (!list || list == window()) return;
    // The last term adds what frame and scroll bar take. A picture 40 wide, a text of 60 and 20 of
    // such extras need 40 + 4 + 60 + 8 + 20 = 132. The list is only ever widened.
    const int need = m_nItemWidth + 4 + text + 8 + (list->width() - view()->viewport()->width());
    if (list->width() < need) list->resize(need, list->height());
}

void CBitmapPickerCombo::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Focus is passed as the selected flag, so a focused field shows the highlight colours and no
    // dotted frame.
    DrawItem(&p, field, currentIndex(), hasFocus(), false);
}

QSize CBitmapPickerCombo::sizeHint() const
{
    QSize s = QComboBox::sizeHint();
    s.setHeight(std::max(s.height(), m_nItemHeight + 1 + 6));
    // The box measures its texts alone; the field draws each item's picture before its text.
    int text = 0;
    for (int i = 0; i < count(); ++i) text = std::max(text, fontMetrics().horizontalAdvance(itemText(i)));
    // Without any text the base class's width is kept.
    if (text > 0) {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QSize field(m_nItemWidth + 4 + text + 4, s.height());
        s.setWidth(std::max(s.width(), style()->sizeFromContents(QStyle::CT_ComboBox, &opt, field, this).width()));
    }
    return s;
}

/*
 * Fills a combo box with the installed scalable families and paints both the rows of its list and
 * the closed field through DrawItem. Init builds the entries, a font for each family and the
 * column widths; DrawItem, the delegate's size hint and GetDroppedWidth then work from these. The
 * constructor does not fill the list, so it stays empty until Init runs. A change of style, sample
 * or height after that needs another Init before the cached fonts and widths follow it.
 */
#include "controls/font_preview_combo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "controls/control_bitmaps.h"
#include "controls/owner_draw_delegate.h"

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

CFontPreviewCombo::CFontPreviewCombo(QWidget* parent) : QComboBox(parent)
{
    const QColor text = palette().color(QPalette::WindowText);
    m_clrSample = RGB(text.red(), text.green(), text.blue());
    // List rows are drawn with inField false, which lines up the second column of every row at the
    // widest measured first column.
    setItemDelegate(new COwnerDrawDelegate(
        [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
            DrawItem(p, o.rect, i.row(), o.state & QStyle::State_Selected, false);
        },
        [this](const QStyleOptionViewItem& o, const QModelIndex& i) {
            // Row height follows the entry's own face plus 4 pixels, so rows can differ in height.
            return QSize(o.rect.width(), QFontMetrics(ItemFont(i.row())).height() + 4);
        },
        this));
}

void CFontPreviewCombo::SetFontHeight(int height, bool refill)
{
    // An unchanged height returns before the refill, even when refill is set.
    if (height == m_nFontHeight) return;
    m_nFontHeight = height;
    if (refill) Init();
}

// Init caches no fonts for NAME_GUI_FONT, so for that style the size hint gets a font built here
// on each call.
QFont CFontPreviewCombo::ItemFont(int index) const
{
    const QString name = itemText(index);
    auto it = m_fonts.find(name);
    if (it != m_fonts.end()) return *it;
    QFont f(name);
    f.setPixelSize(m_nFontHeight);
    return f;
}

void CFontPreviewCombo::MeasureItem(int index)
{
    if (m_nStyle == NAME_THEN_SAMPLE || m_nStyle == SAMPLE_THEN_NAME) {
        m_nMaxNameWidth = std::max(m_nMaxNameWidth, QFontMetrics(QApplication::font()).horizontalAdvance(itemText(index)));
        const int sample = QFontMetrics(ItemFont(index)).horizontalAdvance(m_strSample);
        // The sample column only grows from entry to entry and stops at 380: a sample 420 pixels
        // wide counts as 380, so one broad face cannot stretch the list without limit.
        m_nMaxSampleWidth = std::min(380, std::max(m_nMaxSampleWidth, sample));
    } else {
        m_nMaxNameWidth = 0;
        m_nMaxSampleWidth = 0;
    }
}

void CFontPreviewCombo::Init()
{
    m_imgTrueType = g_LoadBitmapResource(177);
    clear();
    m_fonts.clear();
    QStringList names;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family)) names << family;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& family : names) {
        // Every face listed is an outline face.
        addItem(family, kTrueTypeBit);
        if (m_nStyle != NAME_GUI_FONT) {
            QFont f(family);
            f.setPixelSize(m_nFontHeight);
            f.setWeight(QFont::Normal);
            m_fonts.insert(family, f);
        }
        // Measured after the insert, so that ItemFont finds the cached face of the new last row.
        MeasureItem(count() - 1);
    }
    if (count() > 0) setCurrentIndex(0);
}

int CFontPreviewCombo::SelectFont(const QString& name)
{
    // The match is exact in case too: "arial" does not find "Arial" and falls back to entry 0. An
    // empty list gives -1, which leaves nothing selected.
    int index = findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) index = count() > 0 ? 0 : -1;
    setCurrentIndex(index);
    return index;
}

int CFontPreviewCombo::GetDroppedWidth() const
{
    int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 15;
    switch (m_nStyle) {
    case NAME_ONLY:
    case NAME_GUI_FONT: w += m_nMaxNameWidth; break;
    case NAME_THEN_SAMPLE:
    case SAMPLE_THEN_NAME: w += m_nMaxNameWidth + m_nMaxSampleWidth + 20; break;
    case SAMPLE_ONLY: w += m_nMaxSampleWidth; break;
    default: break;
    }
    // With a 16-pixel scroll bar, names up to 150 and samples up to 100, a two-column style gives
    // 16 + 15 + 150 + 100 + 20 - 60 = 241.
    return w - 60;
}

void CFontPreviewCombo::showPopup()
{
    // The combo's own width is the floor, because GetDroppedWidth can come out smaller, even
    // negative. It must be set before the base class opens the list.
    view()->setMinimumWidth(std::max(GetDroppedWidth(), width()));
    QComboBox::showPopup();
}

void CFontPreviewCombo::DrawItem(QPainter* p, const QRect& rect, int index, bool selected, bool inField) const
{
    // An empty combo has current index -1, so paintEvent relies on this check.
    if (index < 0 || index >= count()) return;
    p->save();
    const QPalette& pal = palette();
    QColor textColour, sampleColour;
    if (selected) {
        p->fillRect(rect, pal.color(QPalette::Highlight));
        textColour = sampleColour = pal.color(QPalette::HighlightedText);
    } else {
        p->fillRect(rect, pal.color(QPalette::Base));
        textColour = pal.color(QPalette::Text);
        sampleColour = ToQColor(m_clrSample);
    }
    int left = rect.left();
    if (itemData(index).toInt() & kTrueTypeBit) {
        if (!m_imgTrueType.isNull()) p->drawImage(QPoint(left + 5, rect.top() + 4), m_imgTrueType);
        // The space is taken even when the picture is null, so the text starts at the same place
        // either way.
        left += 15;
    }
    const QString name = itemText(index);
    const QFont own = m_nStyle == NAME_GUI_FONT ? font() : ItemFont(index);
    // Returns the full advance of the text, which the field uses to place the second part right
    // behind the first. With a name 60 wide and a widest name of 150, the sample starts at left +
    // 80 in the field but at left + 170 in the list.
    auto text = [&](int x, const QFont& f, const QColor& c, const QString& s) {
        p->setFont(f);
        p->setPen(c);
        p->drawText(QRect(x, rect.top(), std::max(0, rect.right() - x), rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, s);
        return QFontMetrics(f).horizontalAdvance(s);
    };
    switch (m_nStyle) {
    case NAME_ONLY: text(left + 10, own, textColour, name); break;
    case NAME_GUI_FONT: text(left + 10, font(), textColour, name); break;
    case NAME_THEN_SAMPLE: {
        const int w = text(left + 10, font(), textColour, name);
        text(left + 20 + (inField ? w : m_nMaxNameWidth), own, sampleColour, m_strSample);
        break;
    }
    case SAMPLE_THEN_NAME: {
        const int w = text(left + 10, own, sampleColour, m_strSample);
        text(left + 20 + (inField ? w : m_nMaxSampleWidth), font(), textColour, name);
        break;
    }
    case SAMPLE_ONLY: text(left + 10, own, sampleColour, m_strSample); break;
    default: break;
    }
    p->restore();
}

void CFontPreviewCombo::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Keeps the background, mark and text off the frame and the arrow.
    p.setClipRect(field);
    DrawItem(&p, field, currentIndex(), false, true);
}

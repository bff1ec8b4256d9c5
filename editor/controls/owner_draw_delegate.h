// The item painter of the owner-drawn lists and combo boxes: the control draws each item itself
// and answers its size.
#pragma once

#include <QAbstractItemDelegate>
#include <QPainter>

#include <functional>

class COwnerDrawDelegate : public QAbstractItemDelegate {
public:
    using Draw = std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;
    using Measure = std::function<QSize(const QStyleOptionViewItem&, const QModelIndex&)>;

    COwnerDrawDelegate(Draw draw, Measure measure, QObject* parent)
        : QAbstractItemDelegate(parent), m_draw(std::move(draw)), m_measure(std::move(measure))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        m_draw(p, option, index);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return m_measure(option, index);
    }

private:
    Draw m_draw;
    Measure m_measure;
};

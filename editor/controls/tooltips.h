// CToolTip2: the hand-drawn tip of one or two lines that the design view shows beside the mouse.
// CToolTipListCtrl: a report list keeping a tip text per cell, shown while the mouse rests on
// the cell's text.
#pragma once

#include <QFont>
#include <QMap>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

#include "afx.h"

class CToolTip2 : public QWidget {
    Q_OBJECT
public:
    explicit CToolTip2(QWidget* parent = nullptr);

    // A child of the owner, at (0, 0), 2 x 2 pixels, hidden until shown.
    void Create(QWidget* owner);
    // Trailing blanks are removed.
    void SetText(const QString& text);
    void SetText2(const QString& text);
    // Shows the tip at the point of the owner's client area (one pixel right and down of it);
    // 0 when the first line is empty or the tip is suppressed.
    int Show(QPoint point);
    void Hide();

    QString m_strText1;
    QString m_strText2;
    QPointer<QWidget> m_pOwner;
    int m_bSuppress = 0;
    QPoint m_ptPos;
    QFont m_font;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize TipSize() const;
};

class CToolTipListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CToolTipListCtrl(QWidget* parent = nullptr);

    // Keys are row x 100 + column, so a row has at most 100 columns.
    virtual BOOL DeleteAllItems();
    virtual BOOL DeleteItem(int row);
    virtual void DeleteAllToolTips();
    virtual BOOL SetItemToolTipText(int row, int column, const QString& text);
    virtual QString GetItemToolTipText(int row, int column) const;

    // The tip shown for a point of the list's viewport: the text stored for the cell whose text
    // holds the point, at most 80 characters; empty elsewhere.
    QString GetToolTipTextAt(QPoint point) const;

    // Longest tip shown.
    static constexpr int kMaxTipLength = 80;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // The part of a cell that holds its text (the cell less its icon).
    QRect LabelRect(const QModelIndex& index) const;

    QMap<QString, QString> m_mapToolTips;
};

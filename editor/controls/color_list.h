// Thread colours as a list box (CColorListBox: position, swatch and "ColorNN" per item) and as a
// report list (CColorListCtrl: the first column's "RGB(r,g,b)" text shown as a swatch, further
// columns shortened with "..." to their width).
#pragma once

#include <QListWidget>
#include <QTreeWidget>

#include "afx.h"

class CColorListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CColorListBox(QWidget* parent = nullptr);

    void SetColorTable(const COLORREF* table);  // 256 colours
    // Item i shows colour number i of the list; the owner adds the items.
    void SetColorNumbers(const CList<int, int>& numbers);
    void DrawItem(QPainter* p, const QRect& rect, int index, bool selected) const;

    static constexpr int kItemHeight = 20;

private:
    CList<int, int> m_listColorNumbers;
    COLORREF m_ColorTable[256] = {};
};

class CColorListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CColorListCtrl(QWidget* parent = nullptr);

    // The colour of a first-column text "RGB(r,g,b)"; black for a text of five characters or less.
    static COLORREF ParseColorText(const QString& text);
    // The text as a column of that width shows it: cut with "..." when wider than the width less
    // 12; shortened tells whether it was.
    static QString FitText(const QFontMetrics& fm, const QString& text, int columnWidth, bool* shortened);

    static constexpr int kRowHeight = 36;

protected:
    void drawRow(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void DrawCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// A combo box of pen styles by index (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, higher
// the null pen), each drawn as a line across its item in the pen's width and colour.
#pragma once

#include <QComboBox>

#include "afx.h"

class CLineTypeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CLineTypeCombo(QWidget* parent = nullptr);

    void SetItemHeight(int height);
    int GetItemHeight() const { return m_nItemHeight; }
    // Draws one item; the pen width is first limited to the item height less 8, and keeps it.
    void DrawItem(QPainter* p, const QRect& rect, int index, bool selected, bool focus);

    int m_nPenWidth = 1;
    COLORREF m_clrPen = 255;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nItemHeight = 20;
};

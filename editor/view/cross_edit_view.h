// The cross stitch cell editor: paint a cell in the current thread colour (adding one on the
// grid where there is none), erase a cell, or pick a cell's colour, before the cells become
// stitches. The cell grid passes through the design origin 6,000,000 in both axes.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "view/grid.h"
#include "view/side_scroll_view.h"

class CCrossEditView : public CSideScrollView {
    Q_OBJECT
public:
    enum { TOOL_NONE = 0, TOOL_PAINT = 1, TOOL_ERASE = 2, TOOL_PICK = 3 };
    using CellList = CList<CCrossCellData*, CCrossCellData*>;

    explicit CCrossEditView(QWidget* parent = nullptr);
    // The cells themselves stay the host's to take back; only the list nodes go.
    ~CCrossEditView() override = default;

    // Takes the host's pointers (the view's list is empty here), bounds them and fits them in.
    void SetCellList(CellList& cells);
    // Empties the given list (nodes only) and hands the view's pointers back in order.
    void GetCellList(CellList& cells);
    void SetToolMode(int mode);
    int GetToolMode() const { return m_nToolMode; }
    COLORREF GetPaintColor() const { return m_clrPaint; }
    void SetPaintColor(COLORREF c) { m_clrPaint = c; }
    // Each coordinate / 100 x zoom, rounded to nearest with halves to even; in and out may be one.
    static void ScaleDesignRect(double zoom, const RECT& in, RECT& out);

    void OnLButtonDown(UINT flags, CPoint point) override;

    CRect m_rcBound;
    CellList m_CellList{10};

Q_SIGNALS:
    // Posted after a colour pick with the tool now current.
    void toolChanged(int tool);

protected:
    void OnDraw(CDC* dc) override;
    int ToolCursorId() const override;

private:
    POSITION CellAt(const CTPoint& pt) const;
    // The cell's rectangle in client pixels, grown by 32, invalidated.
    void InvalidateCell(const CRect& cell);

    CGrid m_grid;
    int m_nToolMode = TOOL_NONE;
    int m_nPrevToolMode = TOOL_NONE;
    COLORREF m_clrPaint = 0xFFFFFF;
};

// The thread palette pane along the bottom of the main window: the current colour's swatch, one
// page of numbered colour cells and seven buttons. It keeps its own copy of the design's 256 thread
// records, which the design pushes in; what the user does goes to the active design view.
#pragma once

#include <QDockWidget>
#include <QRect>

#include <vector>

#include "afx.h"
#include "records/colorway.h"

class QToolButton;
class CColorPaletteBar;

// The painted area of the bar; it hands its events to the bar.
class CPaletteCells : public QWidget {
    Q_OBJECT
public:
    explicit CPaletteCells(CColorPaletteBar* bar);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    CColorPaletteBar* m_pBar;
};

class CColorPaletteBar : public QDockWidget {
    Q_OBJECT
public:
    enum { CELL_GAP = 2, CELL_WIDTH = 30, CELL_HEIGHT = 30, CELLS_LEFT = 128, CELLS_TOP = 1, MAX_COLORS = 256 };
    enum { WM_PALETTE_PICK = 0x469, WM_PALETTE_EDIT = 0x46A };

    explicit CColorPaletteBar(const QString& title, QWidget* parent = nullptr);

    // ---- what the design pushes in ------------------------------------------------------------
    void SetUsedColors(const std::vector<int>& used);
    void SetColorTable(const COLORWAY_PARA* palette);
    void SetColorCount(int count);
    void SelectColor(int index);

    // Makes an index current and shows its page.
    void SetCurrentIndex(int index);
    // Cells per page and the button places from the width of the painted area.
    void Layout(int width);

    // ---- the user ------------------------------------------------------------------------------
    void OnButton(UINT id);
    void OnLButtonDown(const QPoint& p);
    void OnRButtonDown(const QPoint& p);
    void OnMouseMove(const QPoint& p);
    void OnMouseLeave();
    void OnKeyDown(QKeyEvent* e);
    void Paint(QPainter& dc);

    // Index of the page's cell under a point, -1 for none.
    int HitCell(const QPoint& p) const;
    int GetCurrentColor() const { return m_nCurColor; }
    int GetColorCount() const { return m_nColorCount; }
    int GetPage() const { return m_nPage; }
    int GetLastPage() const { return m_nLastPage; }
    int GetCellsPerPage() const { return m_nCellsPerPage; }
    int GetHighlightedCell() const { return m_nHighlightCell; }
    QRect GetCellRect(int cell) const;
    QRect GetHoverRect() const { return m_rcHover; }
    const COLORWAY_PARA* GetPalette() const { return m_Palette; }
    CPaletteCells* GetCellArea() const { return m_pCells; }
    QToolButton* GetButton(UINT id) const;

private:
    void SelectCell(int cell);
    void PlaceButtons(int width);

    CPaletteCells* m_pCells;
    QToolButton* m_pButtons[7] = {};
    int m_nCurColor = 0;
    int m_nLastPage = 0;
    int m_nPage = 0;
    int m_nCurColorPage = 0;
    int m_nCellsPerPage = 50;
    int m_nCellsOnLastPage = 0;
    int m_nColorCount = 64;
    COLORWAY_PARA m_Palette[MAX_COLORS];
    int m_bUsed[MAX_COLORS] = {};
    QRect m_rcSwatch{50, 1, 30, 29};
    int m_nHighlightCell = 1;
    int m_nCurCell = 1;
    QRect m_rcHover;
};

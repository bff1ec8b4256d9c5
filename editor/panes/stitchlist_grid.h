// The stitch list: one row per needle penetration in sewing order with its offsets, length, angle
// and function text, filtered by geometry or by function. The rows are derived from the design and
// made again after each change; the table asks only for the cells it paints.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "afx.h"

class CNrvStyle;
class CStitchPos;
class CVirtualGridCtrl;

// One row. Lengths are design units / 10, rounded; the angle is in hundredths of a degree; the
// text is an index into the grid's shared texts.
struct StitchRow {
    int nStitch = 0;
    int nColor = 0;
    int dx = 0;
    int dy = 0;
    int nLength = 0;
    int nAngle = 0;
    int nText = 0;
};

// The table's cells, formatted when asked for.
class CStitchRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CStitchRowModel(CVirtualGridCtrl* grid);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset(std::function<void()> change);
    void Repaint();

private:
    CVirtualGridCtrl* m_pGrid;
};

class CVirtualGridCtrl : public QTableView {
    Q_OBJECT
public:
    enum { ROW_HEIGHT = 18, NO_ROW = 1000000000 };
    enum { WM_STITCHLIST_SELECT = 0x466, WM_PANE_KEYDOWN = 0x46F };

    explicit CVirtualGridCtrl(QWidget* parent = nullptr);

    void SetView(CNrvStyle* style);
    CNrvStyle* GetStyle() const { return m_pStyle; }
    // Selects the row of stitch n (1-based), or none when it is not shown.
    void SetCurrentStitch(int n);
    void BuildRows();
    void ShowRows();
    // Shown row k (1-based) selected and scrolled to the top, then the status texts.
    void SelectRow(int k);
    void ClearSelection();
    void UpdateStatus();
    CString GetCursorRowText() const;
    // The design changed: rows made again from the chain's first colour.
    void Rebuild();
    // After an edit: rebuild, then the cursor stitch's row.
    void Refresh();
    // The text colour mode changed: the same rows shown again with the same selection.
    void Redisplay();
    void SetBackgroundColor(COLORREF colour);

    // Rows and texts.
    int GetShownCount() const { return m_nShownCount; }
    int GetAllCount() const { return (int)m_allRows.size(); }
    const StitchRow& GetShownRow(int i) const { return m_allRows[m_shownRows[i]]; }
    const StitchRow& GetAllRow(int i) const { return m_allRows[i]; }
    const CString& GetText(int i) const { return m_texts[i]; }
    CString GetCellText(int row, int column) const;
    COLORREF GetRowColor(int row) const;
    // The shown row selected, -1 for none.
    int GetSelectedRow() const;
    size_t GetRowBytes() const { return sizeof(StitchRow) + sizeof(int); }

    // The row text of one stitch; sequin carries the device's state before and after it.
    CString StitchText(const CStitchPos& s, int& sequin) const;

    int m_nCurColor = 0;
    int m_bBlackText = 0;
    int m_bGeometryFilter = 0;
    int m_bGreaterTest = 1;
    int m_bGreaterByOffsets = 1;
    int m_nGreaterOffset = 30;
    int m_nGreaterLength = 30;
    int m_bLessTest = 1;
    int m_bLessByOffsets = 1;
    int m_nLessOffset = 1210;
    int m_nLessLength = 1210;
    int m_bFunctionFilter = 0;
    // Colour change, jump marker, jump, stop, empty stitch, empty jump, sequin on, off, drop.
    int m_bFunctions[9] = {};
    int m_bRowContext = 1;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

signals:
    // The pane's row commands: the move dialog for a double-clicked row, the popup menu.
    void MoveStitchRequested(int row);
    void MenuRequested(const QPoint& globalPos);

private:
    bool PassesGeometry(const StitchRow& r) const;
    bool PassesFunctions(const CStitchPos& s) const;
    int ShareText(const CString& text);
    void OnMouse(QMouseEvent* e, bool doubleClick);

    CNrvStyle* m_pStyle = nullptr;
    std::vector<StitchRow> m_allRows;
    std::vector<int> m_shownRows;  // indices into all rows
    int m_nShownCount = 0;
    std::vector<CString> m_texts;  // 0 is " "
    std::unordered_map<std::u16string, int> m_textIndex;
    CStitchRowModel* m_pModel;
};

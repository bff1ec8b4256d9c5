// The object list: the active design's objects grouped by thread colour in stitch order, one row
// per shown object, painted by hand (fixed pixel boxes, tree lines and drop bands) into a kept
// back buffer. Clicks select, a vertical drag reorders the selection in the stitch order, and the
// context menu's commands go to the active design view.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>

#include <functional>

#include "afx.h"
#include "afxcoll.h"
#include "afxgdi.h"

class CNrvPrimitive;
class CNrvStyle;

// A colour group; it points at the objects, it does not own them.
class CColorPrimitiveUnit {
public:
    int m_bExpandable = 0;
    int m_bExpanded = 1;
    int m_bVectorGroup = 0;
    int m_bImageGroup = 0;
    int m_bContinuation = 0;
    int m_nColorIndex = 0;
    CObList m_listOwn{10};
    CObList m_listContinued{10};  // the one object whose colour change opened the group
};

// One shown row.
class CDrawItemUnitRect {
public:
    enum { KIND_HEADER = 1, KIND_OBJECT = 2, KIND_HEADER_OBJECT = 3, KIND_COLLAPSED = 4 };
    int m_nKind = KIND_HEADER;
    CColorPrimitiveUnit* m_pUnit = nullptr;
    CNrvPrimitive* m_pObject = nullptr;
    CRect m_rcSwatch;
    CRect m_rcThumb;
    CRect m_rcExpander;
    int m_nRow = 1;
    int m_bVectorGroup = 0;
    int m_bImageGroup = 0;
};

class CPrimitivelistView : public QAbstractScrollArea {
public:
    enum { CURSOR_NONE = 0, CURSOR_DROP = 12, CURSOR_REFUSED = 13 };
    // The window messages the list sends: commands go to the frame, which hands them to the
    // active view; keys and changes go to the active view itself.
    enum { WM_PANE_COMMAND = 0x46D, WM_PANE_KEYDOWN = 0x46F, WM_PANE_REFRESH = 0x474 };
    using Sender = std::function<LRESULT(UINT, WPARAM, LPARAM)>;

    explicit CPrimitivelistView(QWidget* parent = nullptr);
    ~CPrimitivelistView() override;

    void SetStyle(CNrvStyle* style);
    CNrvStyle* GetStyle() const { return m_pStyle; }
    void ScrollToSelection();
    void ExpandAll(int expand);
    void ToggleUnit(CDrawItemUnitRect* row);

    void BuildColorUnits();
    void LayoutItems();
    void CountRows();
    void SetScrollSizes();
    static int GetObjectIconId(const CNrvPrimitive* obj);
    static int GetStitchIconId(const CNrvPrimitive* obj);
    int IsUnitSelected(const CColorPrimitiveUnit* unit) const;
    int IsRowVisible(int row) const;
    // Some expandable group is expanded (e = 1) or collapsed (e = 0).
    int HasExpandableUnit(int expanded) const;
    // The union of the full bounds of the objects touched (design coordinates).
    CRect SelectFromItem(CDrawItemUnitRect* row, bool swatch, bool shift, bool ctrl);
    // Moves the selection before (0) or after (1) the object numbered target; -1 moves nothing.
    void MoveSelection(int after, int target);
    // The commands of the context menu, as its items carry them.
    void OnMenuCommand(UINT id);
    int IsMenuCommandEnabled(UINT id) const;
    // Shows the context menu at a global point: the command chosen, 0 for none.
    UINT ShowContextMenu(const QPoint& global);

    // Where the messages go; the frame installs its own relay for the frame's messages.
    Sender m_sendFrame;
    LRESULT SendToFrame(UINT msg, WPARAM w, LPARAM l);
    static LRESULT SendToView(UINT msg, WPARAM w, LPARAM l);
    // Gives a key-down to the active design view, and the focus unless it is Ctrl or Shift.
    static void ForwardKey(QKeyEvent* e);

    // ---- model, read by the pane and its tests -------------------------------------------
    int m_bHasStyle = 0;
    CNrvStyle* m_pStyle = nullptr;
    CObList m_listObjects;
    CList<CColorPrimitiveUnit*, CColorPrimitiveUnit*> m_listUnits{10};
    CList<CDrawItemUnitRect*, CDrawItemUnitRect*> m_listRows{10};
    int m_nTotalWidth = 0;
    int m_nTotalHeight = 0;
    int m_nUnitCount = 0;
    int m_nStitchTotal = 0;
    int m_nObjectCount = 0;
    int m_nRowCount = 0;  // shown rows + 1: the spare row below takes drops
    int m_nFirstStitched = 0;
    int m_nLastStitched = 0;
    // Drag state, content coordinates.
    int m_bPressed = 0;
    CPoint m_ptDown;
    CPoint m_ptCurrent;
    int m_nCursorKind = CURSOR_NONE;

    // The painted list, as the window shows it.
    QImage RenderImage();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void DeleteUnits();
    void DeleteRows();
    void Relayout();
    CPoint ContentPoint(const QPoint& p) const;
    void FocusBar();
    // Left-button steps shared by the context menu; false when an expander was toggled.
    bool ClickRows(const CPoint& pt, Qt::KeyboardModifiers mods);
    // The drop row under a content point: its row number, n + 1 below the last row, 0 for none.
    CDrawItemUnitRect* DropTarget(const CPoint& pt, bool& after) const;
    int DropRowNumber(const CPoint& pt) const;
    void UpdateCursor();
    void Select(CNrvPrimitive* obj, int on, CRect& rc, bool appendOrder);
    CRect SelectionExtent() const;

    // Painting.
    void Draw(CDC* dc, const CRect& window);
    void DrawGrid(CDC* dc, const CRect& window);
    void DrawHeader(CDC* dc, const CRect& window);
    void DrawTreeLines(CDC* dc, const CRect& window);
    void DrawUnit(CDC* dc, const CRect& window, CColorPrimitiveUnit* unit, int& row);
    void DrawObjectRow(CDC* dc, const CRect& window, CNrvPrimitive* obj, int row);
    void DrawCollapsedUnit(CDC* dc, const CRect& window, CColorPrimitiveUnit* unit, int row);
    void DrawThumbnail(CDC* dc, CNrvPrimitive* obj, int row);
    void DrawBitmap(CDC* dc, int id, int x, int y);
    void MakeTools();

    CPen m_penGrid, m_penBlack, m_penSelect, m_penTree;
    CFont m_font;
    bool m_bToolsMade = false;
    QImage m_buffer;
};

// The list's own pictures, by resource id; RGB(192, 192, 192) is their transparent colour.
QImage g_PrimitivelistBitmap(int id);
// An object-type or stitch-kind picture (the ids of GetObjectIconId and GetStitchIconId) drawn
// on GROUND with its lines in LINES; what it leaves bare is the transparent grey RGB(192,192,192).
QImage g_PrimitivelistPicture(int id, const QColor& ground, const QColor& lines);

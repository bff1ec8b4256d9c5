// Scrollable grids of thumbnails with a name under each, hosted by the library dialogs:
// CMotifLibView shows the motif, pattern or frame files of a library; CInsertChartView the
// characters of the current letter font, a click handing the character to the host.
#pragma once

#include <QWidget>

#include "afx.h"
#include "glyphor/charcell.h"

class CDC;
class QScrollBar;

class CThumbnailView : public QWidget {
    Q_OBJECT
public:
    CThumbnailView(int perRow, int cellWidth, int boxHeight, int labelHeight, int step, QWidget* parent);

    // Scrolls by the step for a wheel turn (the host forwards its wheel messages).
    void ScrollByWheel(short delta);

    int GetItemCount() const { return m_nItemCount; }
    int GetScrollMaximum() const { return m_nScrollMax; }
    int GetScrollPage() const { return m_nScrollPage; }
    int GetScrollPos() const;
    QScrollBar* GetScrollBar() const { return m_pScrollBar; }
    // The first cell whose box or label band holds the point, or -1.
    int HitTest(QPoint point) const;
    // The box of a cell in client coordinates.
    QRect GetBoxRect(int index) const;

    int m_nOffsetX = 0;  // always 0
    int m_nOffsetY = 0;  // the scroll position in pixels
    int m_nSelected = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Draws cell i's thumbnail into its bitmap (width and height given) and gives its label.
    virtual CString DrawThumbnail(CDC* dc, int width, int height, int index) = 0;
    virtual void DrawSelection(CDC* dc, const CRect& box, const CRect& label) = 0;
    // The label band is filled before the label of a selected cell is written.
    virtual bool FillsSelectedLabel() const { return false; }

    void ResetScroll(int count);

    const int m_nPerRow;
    const int m_nCellWidth;
    const int m_nBoxHeight;
    const int m_nLabelHeight;
    const int m_nStep;
    int m_nItemCount = 0;

private:
    void ScrollTo(int pos);

    QScrollBar* m_pScrollBar;
    int m_nScrollMax = 0;
    int m_nScrollPage = 0;
};

class CMotifLibView : public CThumbnailView {
    Q_OBJECT
public:
    enum { KIND_MOTIF = 0, KIND_PATTERN = 1, KIND_FRAME = 2 };

    explicit CMotifLibView(QWidget* parent = nullptr);

    // Patterns and frames.
    void SetFileNames(const CStringList& names);
    // Motifs of one folder.
    void SetMotifFolder(const CString& folder, const CStringList& names);
    // Asks, then removes name n and its file; selection and scrolling start again either way.
    void DeleteItem(int n);

    int m_nKind = KIND_MOTIF;
    CString m_strFolder;
    CStringList m_listNames;

protected:
    CString DrawThumbnail(CDC* dc, int width, int height, int index) override;
    void DrawSelection(CDC* dc, const CRect& box, const CRect& label) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class CInsertChartView : public CThumbnailView {
    Q_OBJECT
public:
    explicit CInsertChartView(QWidget* parent = nullptr);

    // An empty list changes nothing but the codes.
    void SetCharList(const CList<UINT, UINT>& codes);

    // The glyph's strokes drawn as rails in a 98 x 98 box.
    static void DrawGlyph(CDC* dc, CList<CCharCell, CCharCell>& cells);
    // A single contour split into its two rails: the points before anchor number k, and the rest
    // (k the last of the values, or half the point count when there are none).
    static void SplitContour(const CList<CTPoint, CTPoint>& points, const CList<int, int>& values,
                             CList<CTPoint, CTPoint>& railA, CList<CTPoint, CTPoint>& railB);

    CList<UINT, UINT> m_listCodes;

Q_SIGNALS:
    // A cell was clicked: its character, for the host's AppendChar.
    void CharClicked(const QString& text);

protected:
    CString DrawThumbnail(CDC* dc, int width, int height, int index) override;
    void DrawSelection(CDC* dc, const CRect& box, const CRect& label) override;
    bool FillsSelectedLabel() const override { return true; }
    void mousePressEvent(QMouseEvent* event) override;
};

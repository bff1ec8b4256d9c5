/*
 * Draws scrollable grids of labelled thumbnails, one for library files and one for characters. The
 * base class owns the layout, the scroll bar and the painting: each paint renders the visible
 * cells into an off-screen image, asks the derived class for the picture and the label text, and
 * lets it mark the selected cell. The derived classes fill their list first and then call
 * ResetScroll, which sets the item count that layout, hit testing and painting rely on. Mouse
 * presses go through the same cell geometry as painting, so both follow the scroll offset.
 */
#include "panes/thumbnail_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "afxgdi.h"
#include "afxgdiplus.h"
#include "afxmsgbox.h"
#include "fendral/libraryfiles.h"
#include "glyphor/letters.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/numbers.h"
#include "records/point_list_builders.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/utilities.h"

namespace {

const ARGB kGreen = 0xFF008000;

// Takes the window colour from the widget's palette and turns it into a COLORREF, so that
// thumbnails blend in with the pane.
COLORREF PaneBackground(const QWidget* w)
{
    const QColor c = w->palette().color(QPalette::Window);
    return RGB(c.red(), c.green(), c.blue());
}

// Draws the point runs as anti-aliased green lines.
void DrawGreenRuns(CDC* dc, const std::vector<std::vector<POINT>>& runs)
{
    CGraphicsAA g(dc);
    g.SetSmoothing(TRUE);
    // A run needs two points to make a line; shorter ones are skipped.
    for (const auto& run : runs)
        if (run.size() >= 2) g.DrawLines(kGreen, 1.6, run.data(), (int)run.size());
}

}  // namespace

// ---- CThumbnailView --------------------------------------------------------------------------

CThumbnailView::CThumbnailView(int perRow, int cellWidth, int boxHeight, int labelHeight, int step, QWidget* parent)
    : QWidget(parent),
      m_nPerRow(perRow),
      m_nCellWidth(cellWidth),
      m_nBoxHeight(boxHeight),
      m_nLabelHeight(labelHeight),
      m_nStep(step),
      m_pScrollBar(new QScrollBar(Qt::Vertical, this))
{
    // Tells Qt not to clear the widget first, which is possible because paintEvent covers the
    // whole area beside the scroll bar itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pScrollBar->setRange(0, 0);
    m_pScrollBar->setSingleStep(step);
    // Handles moves made by the user on the bar. ResetScroll and ScrollTo block this signal and
    // set the offset themselves, which avoids a second repaint.
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        m_nOffsetY = v;
        repaint();
    });
}

int CThumbnailView::GetScrollPos() const { return m_pScrollBar->value(); }

void CThumbnailView::resizeEvent(QResizeEvent*)
{
    // The range stays as the last fill set it; only the bar follows the edge.
    const int w = m_pScrollBar->sizeHint().width();
    m_pScrollBar->setGeometry(width() - w, 0, w, height());
}

// Starts over at the top for a new item count. For 13 items, 6 per row, a pitch of 110 and a
// height of 300, the maximum is 110 * 3 - 150 = 180 and the page 150, so the bar runs from 0 to
// 30, which is just the 330 pixels of rows less the height. The selection is left to the caller.
void CThumbnailView::ResetScroll(int count)
{
    m_nItemCount = count;
    m_nOffsetX = m_nOffsetY = 0;
    const int h = height();
    const int pitch = m_nBoxHeight + m_nLabelHeight;
    m_nScrollMax = pitch * (count / m_nPerRow + 1) - h / 2;
    m_nScrollPage = h / 2;
    const QSignalBlocker block(m_pScrollBar);
    // When the rows are shorter than the pane the difference is negative, and the bar gets an
    // empty range.
    m_pScrollBar->setRange(0, std::max(0, m_nScrollMax - m_nScrollPage));
    m_pScrollBar->setPageStep(std::max(1, m_nScrollPage));
    m_pScrollBar->setValue(0);
    repaint();
}

// Clamps to the range set by the last ResetScroll. The lower bound is applied last, so a negative
// upper bound still ends at 0.
void CThumbnailView::ScrollTo(int pos)
{
    pos = std::max(0, std::min(pos, m_nScrollMax - m_nScrollPage));
    const QSignalBlocker block(m_pScrollBar);
    m_pScrollBar->setValue(pos);
    m_nOffsetY = pos;
    repaint();
}

// Only the sign of delta counts: one call moves one step however large the value is, up for
// positive and down otherwise. Nothing moves while all rows fit in the height.
void CThumbnailView::ScrollByWheel(short delta)
{
    const int pitch = m_nBoxHeight + m_nLabelHeight;
    if (pitch * (m_nItemCount / m_nPerRow + 1) < height()) return;
    ScrollTo(m_pScrollBar->value() + (delta > 0 ? -m_nStep : m_nStep));
}

void CThumbnailView::wheelEvent(QWheelEvent* event)
{
    event->ignore();  // the host forwards the wheel
}

// Gives the picture box in widget coordinates, without the label band below it. With 6 per row, a
// width of 92 and a pitch of 110, index 7 is column 1 of row 1 and sits at (92, 110) less the
// scroll offset.
QRect CThumbnailView::GetBoxRect(int index) const
{
    const int col = index % m_nPerRow, row = index / m_nPerRow;
    const int top = row * (m_nBoxHeight + m_nLabelHeight) - m_nOffsetY;
    return QRect(m_nCellWidth * col, top, m_nCellWidth, m_nBoxHeight);
}

// Stretches each box by the label height, so a click on the label counts for its cell. Returns -1
// to the right of the last column and past the last item.
int CThumbnailView::HitTest(QPoint point) const
{
    for (int i = 0; i < m_nItemCount; ++i) {
        const QRect box = GetBoxRect(i);
        if (box.adjusted(0, 0, 0, m_nLabelHeight).contains(point)) return i;
    }
    return -1;
}

void CThumbnailView::paintEvent(QPaintEvent*)
{
    // Leaves out the strip under the scroll bar. The lower limit of 1 keeps the image valid when
    // the pane has shrunk to nothing.
    const int w = std::max(1, width() - (m_pScrollBar->isVisible() ? m_pScrollBar->width() : 0));
    const int h = std::max(1, height());
    QImage back(w, h, QImage::Format_RGB32);
    {
        // The inner scope ends the device context's use of the image before QPainter draws it.
        CDC dc;
        dc.AttachImage(&back);
        const COLORREF bg = PaneBackground(this);
        dc.FillSolidRect(0, 0, w, h, bg);
        CFont font;
        font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        const QRect client(0, 0, w, h);
        for (int i = 0; i < m_nItemCount; ++i) {
            const QRect qbox = GetBoxRect(i);
            if (!qbox.intersects(client)) continue;
            const CRect box(qbox.left(), qbox.top(), qbox.left() + qbox.width(), qbox.top() + qbox.height());
            // Each thumbnail gets a bitmap 10 pixels smaller than its box, so a drawing that runs
            // over is clipped and a 5 pixel margin remains.
            const int tw = m_nCellWidth - 10, th = m_nBoxHeight - 10;
            CDC mem;
            mem.CreateCompatibleDC(&dc);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(&dc, tw, th);
            CBitmap* oldBmp = mem.SelectObject(&bmp);
            mem.FillSolidRect(0, 0, tw, th, bg);
            // The derived class draws the picture and returns the label in one call, so the label
            // has to be measured afterwards.
            const CString label = DrawThumbnail(&mem, tw, th, i);
            dc.BitBlt(box.left + 5, box.top + 5, tw, th, &mem, 0, 0, SRCCOPY);
            // The bitmap must be deselected before it and the memory context are destroyed at the
            // end of the pass.
            mem.SelectObject(oldBmp);

            const CSize ext = dc.GetTextExtent(label);
            // Short labels are centred under the box. One as wide as the cell or wider starts at
            // the left edge, so that its beginning stays readable.
            const int x = ext.cx < m_nCellWidth ? box.left + (m_nCellWidth - ext.cx) / 2 : box.left;
            const CRect labelRect(x, box.bottom, x + ext.cx, box.bottom + ext.cy);
            // Comes after the picture and before the text: the frame lies over the thumbnail, and
            // a filled label background stays behind the letters.
            if (i == m_nSelected) DrawSelection(&dc, box, labelRect);
            dc.TextOut(x, box.bottom, label);
        }
        dc.SelectObject(oldFont);
    }
    QPainter p(this);
    p.drawImage(0, 0, back);
}

// ---- CMotifLibView ---------------------------------------------------------------------------

CMotifLibView::CMotifLibView(QWidget* parent) : CThumbnailView(6, 92, 92, 18, 110, parent) { m_nSelected = 0; }

// Copies the names and selects the first one, index 0 even if the list is empty. The argument must
// not be m_listNames itself, which is emptied before the copy.
void CMotifLibView::SetFileNames(const CStringList& names)
{
    m_listNames.RemoveAll();
    for (POSITION pos = names.GetHeadPosition(); pos;) m_listNames.AddTail(names.GetNext(pos));
    m_nSelected = 0;
    ResetScroll((int)m_listNames.GetCount());
}

void CMotifLibView::SetMotifFolder(const CString& folder, const CStringList& names)
{
    // Set before the names, because SetFileNames repaints at once and DrawThumbnail reads the
    // folder to find the motif files.
    m_strFolder = folder;
    SetFileNames(names);
}

// Asks for confirmation, then drops the entry and deletes its file according to m_nKind. Cancel
// leaves everything as it was. An index outside the list asks nothing and deletes nothing, yet
// still resets the selection and the scroll position.
void CMotifLibView::DeleteItem(int n)
{
    const CString text = g_LoadResString(50560);
    POSITION pos = n >= 0 ? m_listNames.FindIndex(n) : nullptr;
    if (pos) {
        if (g_DialogSeam().MessageBox(text, MB_OKCANCEL) != IDOK) return;
        // Copied out because RemoveAt destroys the list node, while the delete calls below still
        // need the name.
        const CString name = m_listNames.GetAt(pos);
        m_listNames.RemoveAt(pos);
        switch (m_nKind) {
        case KIND_MOTIF: g_DelMotifFile(m_strFolder, name); break;
        case KIND_PATTERN: g_DelPatternFile(name); break;
        case KIND_FRAME: g_DelFrameFile(name); break;
        default: break;
        }
    }
    m_nSelected = 0;
    ResetScroll((int)m_listNames.GetCount());
}

// Reads the file again on every paint, scales it to the box and centres it. Motifs become one
// green line with rings, patterns green lines, and frames flattened curves. Returns the name as
// the label, or an empty string if the index has no entry.
CString CMotifLibView::DrawThumbnail(CDC* dc, int width, int height, int index)
{
    POSITION at = m_listNames.FindIndex(index);
    if (!at) return CString();
    const CString name = m_listNames.GetAt(at);
    const int fitW = m_nCellWidth - 12, fitH = m_nBoxHeight - 12;
    // A file that cannot be read leaves the thumbnail empty.
    try {
        if (m_nKind == KIND_MOTIF) {
            CList<CStitchPos, CStitchPos> stitches;
            g_GetMotifFile(stitches, m_strFolder, name);
            if (stitches.IsEmpty()) return name;
            g_FitStitchesToBox(fitW, fitH, g_GetPointListRect(stitches), stitches);
            // Measured again, since the fitting has changed the stitch coordinates. The offset
            // then centres the result: a drawing 40 wide in an 82 pixel bitmap starts at (82 - 40
            // - 2) / 2 = 20.
            const CRect f = g_GetPointListRect(stitches);
            const int ox = (width - f.Width() - 2) / 2 - f.left, oy = (height - f.Height() - 2) / 2 - f.top;
            std::vector<std::vector<POINT>> runs(1);
            for (POSITION p = stitches.GetHeadPosition(); p;) {
                const CStitchPos& s = stitches.GetNext(p);
                runs[0].push_back(POINT{s.x + ox, s.y + oy});
            }
            DrawGreenRuns(dc, runs);
            // Sequin positions get rings.
            for (POSITION p = stitches.GetHeadPosition(); p;) {
                const CStitchPos& s = stitches.GetNext(p);
                // Codes from 30 up are sequins. The rings come in a second pass so that they lie
                // on top of the line.
                if (s.nAttrCode < 30) continue;
                const POINT pt{s.x + ox, s.y + oy};
                g_DrawPointRings(dc, &pt, RGB(255, 0, 0));
            }
            return name;
        }
        CDefinedSplitList splits;
        if (m_nKind == KIND_PATTERN)
            g_GetPatternFile(splits, name);
        else
            g_GetFrameFile(splits, name);
        if (!splits.IsEmpty()) {
            g_FitSplitListToBox(fitW, fitH, g_GetSplitListBoundRect(splits), splits);
            const CRect f = g_GetSplitListBoundRect(splits);
            const int ox = (width - f.Width() - 2) / 2 - f.left, oy = (height - f.Height() - 2) / 2 - f.top;
            std::vector<std::vector<POINT>> runs;
            for (POSITION p = splits.GetHeadPosition(); p;) {
                CDefinedSplit* split = splits.GetNext(p);
                CList<CTPoint, CTPoint> flat;
                // Frame points describe curves and are flattened to line points first; pattern
                // points are joined directly as they stand.
                if (m_nKind == KIND_FRAME)
                    g_TBCurveToLine(split->m_listPoint, flat, split->m_bClosed);
                else
                    for (POSITION q = split->m_listPoint.GetHeadPosition(); q;) flat.AddTail(split->m_listPoint.GetNext(q));
                std::vector<POINT> run;
                for (POSITION q = flat.GetHeadPosition(); q;) {
                    const CTPoint& t = flat.GetNext(q);
                    run.push_back(POINT{t.x + ox, t.y + oy});
                }
                // Repeats the first point to close the outline, because the line drawing below
                // does not join the ends by itself.
                if (split->m_bClosed && !run.empty()) run.push_back(run.front());
                runs.push_back(std::move(run));
            }
            if (m_nKind == KIND_PATTERN) {
                DrawGreenRuns(dc, runs);
            } else {
                // Frames use the pen currently in the device context; none is selected here.
                for (const auto& run : runs) {
                    if (run.empty()) continue;
                    dc->MoveTo(run[0]);
                    for (size_t i = 1; i < run.size(); ++i) dc->LineTo(run[i]);
                }
            }
        }
        // The list holds pointers, so the splits read from the file are freed here.
        g_DeleteObListObjects(splits);
    } catch (CException* e) {
        e->Delete();
    }
    // Reached after a failed read as well, so a broken file still shows its label and can be
    // selected and deleted.
    return name;
}

// Draws a dotted frame 2 pixels inside the box. The null brush keeps the thumbnail visible, and
// the old objects go back before the local pen is destroyed.
void CMotifLibView::DrawSelection(CDC* dc, const CRect& box, const CRect&)
{
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// Both the left and the right button select. A miss keeps the current selection, and a press on
// the selected cell causes no repaint.
void CMotifLibView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const int hit = HitTest(event->position().toPoint());
    if (hit < 0 || hit == m_nSelected) return;
    m_nSelected = hit;
    update();
}

void CMotifLibView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// ---- CInsertChartView ------------------------------------------------------------------------

CInsertChartView::CInsertChartView(QWidget* parent) : CThumbnailView(4, 108, 108, 14, 61, parent)
{
    // -1 matches no index, so nothing is highlighted until the first click.
    m_nSelected = -1;
}

// Replaces the characters. A filled list clears the selection and scrolls to the top, while an
// empty one only sets the item count to 0.
void CInsertChartView::SetCharList(const CList<UINT, UINT>& codes)
{
    m_listCodes.RemoveAll();
    for (POSITION pos = codes.GetHeadPosition(); pos;) m_listCodes.AddTail(codes.GetNext(pos));
    if (m_listCodes.IsEmpty()) {
        // Nothing is left to draw; selection and scroll position stay.
        m_nItemCount = 0;
        repaint();
        return;
    }
    m_nSelected = -1;
    ResetScroll((int)m_listCodes.GetCount());
}

// Cuts one contour into two rails at anchor number k, counted from 0. The anchor itself opens
// railB, and points of other types follow the rail being filled. If k is not below the number of
// anchors, railB stays empty; if k is 0, railA does.
void CInsertChartView::SplitContour(const CList<CTPoint, CTPoint>& points, const CList<int, int>& values,
                                    CList<CTPoint, CTPoint>& railA, CList<CTPoint, CTPoint>& railB)
{
    // The last value decides. Without values, half of all points is used, counting the non-anchor
    // ones too, although k is then compared with anchor numbers.
    const int k = values.IsEmpty() ? (int)points.GetCount() / 2 : values.GetTail();
    int anchor = 0;
    bool inB = false;
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CTPoint& p = points.GetNext(pos);
        if (p.nType == 0 || p.nType == 2) {
            if (anchor == k) inB = true;
            ++anchor;
        }
        (inB ? railB : railA).AddTail(p);
    }
}

// Draws the cells as black outlines in a 98 pixel thumbnail. A first pass finds the common bounds
// of all contours, so the cells keep their relative places; a second one maps each cell's rails
// and joins their ends.
void CInsertChartView::DrawGlyph(CDC* dc, CList<CCharCell, CCharCell>& cells)
{
    CRect box;
    bool any = false;
    for (POSITION c = cells.GetHeadPosition(); c;) {
        CCharCell& cell = cells.GetNext(c);
        for (POSITION p = cell.m_listPath.GetHeadPosition(); p;) {
            CCharPath& path = cell.m_listPath.GetNext(p);
            if (path.m_listPoint.IsEmpty()) continue;
            const CRect r = g_GetListBoundRect(path.m_listPoint);
            if (!any)
                box = r;
            else
                box.UnionRect(&box, &r);
            any = true;
        }
    }
    if (!any) return;
    const double w = box.Width(), h = box.Height();
    // Only shrinks: a glyph that fits in 86 by 86 keeps its size. One of 600 by 900 is scaled by
    // 86 / 900, the smaller of the two ratios.
    const double s = (w > 86 || h > 86) ? std::min(86 / w, 86 / h) : 1.0;
    // Half of the space left over plus a margin of 5. A glyph 40 wide at scale 1 starts at (86 -
    // 40) / 2 + 5 = 28.
    const int dx = (int)g_FloatToInt(86 - w * s) / 2 + 5, dy = (int)g_FloatToInt(86 - h * s) / 2 + 5;
    auto map = [&](const CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out) {
        for (POSITION p = in.GetHeadPosition(); p;) {
            const CTPoint& t = in.GetNext(p);
            CTPoint m((int)g_FloatToInt((t.x - box.left) * s) + dx, (int)g_FloatToInt((t.y - box.top) * s) + dy);
            // Clears the type and the selection mark of the mapped copy. SplitContour depends on
            // the type, so it has to run on the source points before mapping.
            m.bSelect = 0;
            m.nType = 0;
            out.AddTail(m);
        }
    };
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    for (POSITION c = cells.GetHeadPosition(); c;) {
        CCharCell& cell = cells.GetNext(c);
        if (cell.m_listPath.IsEmpty()) continue;
        CList<CTPoint, CTPoint> a, b, railA, railB;
        const bool single = cell.m_listPath.GetCount() < 2;
        if (single) {
            SplitContour(cell.m_listPath.GetTail().m_listPoint, cell.m_listDirIndex, a, b);
        } else {
            // With two or more contours the first and the last are the rails; those in between
            // count for the bounds but are not drawn.
            map(cell.m_listPath.GetHead().m_listPoint, railA);
            map(cell.m_listPath.GetTail().m_listPoint, railB);
        }
        if (single) {
            map(a, railA);
            map(b, railB);
        }
        g_DrawDevicePathStyled(dc, &railA, PS_SOLID, 1, RGB(0, 0, 0), R2_COPYPEN, 0);
        g_DrawDevicePathStyled(dc, &railB, PS_SOLID, 1, RGB(0, 0, 0), R2_COPYPEN, 0);
        // The closing lines need both ends of both rails, and GetHead and GetTail require a list
        // that is not empty.
        if (railA.IsEmpty() || railB.IsEmpty()) continue;
        CPen* old = dc->SelectObject(&black);
        const CTPoint a0 = railA.GetHead(), a1 = railA.GetTail(), b0 = railB.GetHead(), b1 = railB.GetTail();
        // A single contour runs round the shape, so the end of one rail meets the start of the
        // other. Separate contours are joined start to start and end to end.
        if (single) {
            dc->MoveTo(a0.x, a0.y), dc->LineTo(b1.x, b1.y);
            dc->MoveTo(a1.x, a1.y), dc->LineTo(b0.x, b0.y);
        } else {
            dc->MoveTo(a0.x, a0.y), dc->LineTo(b0.x, b0.y);
            dc->MoveTo(a1.x, a1.y), dc->LineTo(b1.x, b1.y);
        }
        dc->SelectObject(old);
    }
}

// The size arguments go unused because DrawGlyph works with fixed dimensions. A character without
// a path gets an empty picture but keeps its label.
CString CInsertChartView::DrawThumbnail(CDC* dc, int, int, int index)
{
    POSITION at = m_listCodes.FindIndex(index);
    if (!at) return CString();
    const UINT code = m_listCodes.GetAt(at);
    CList<CCharCell, CCharCell> cells;
    CPoint p1, p2;
    if (g_GetCharPath(code, cells, p1, p2)) DrawGlyph(dc, cells);
    // Going through UTF-32 lets codes above 0xFFFF become a proper label too.
    const char32_t ch = code;
    return CString::FromUtf8(QString::fromUcs4(&ch, 1).toStdString());
}

// Fills the label background and frames the box in the same blue. paintEvent writes the text
// afterwards, so it stays on top of the fill.
void CInsertChartView::DrawSelection(CDC* dc, const CRect& box, const CRect& label)
{
    const COLORREF blue = RGB(0, 120, 215);
    dc->FillSolidRect(&label, blue);
    CPen pen(PS_SOLID, 2, blue);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(box.left + 1, box.top + 1, box.right - 2, box.bottom - 2);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// Only the left button counts. A click on a cell emits its character every time, also when it is
// already selected, so the same one can be picked repeatedly.
void CInsertChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int hit = HitTest(event->position().toPoint());
    if (hit < 0) return;
    if (hit != m_nSelected) {
        m_nSelected = hit;
        update();
    }
    POSITION at = m_listCodes.FindIndex(hit);
    if (!at) return;
    // The code is copied out before the signal, and nothing is read from the list afterwards, so a
    // directly connected slot may call SetCharList.
    const char32_t ch = m_listCodes.GetAt(at);
    Q_EMIT CharClicked(QString::fromUcs4(&ch, 1));
}

/*
 * Shows a design's stitches as a read-only table of numbers, offsets from the stitch before,
 * lengths and function texts. BuildRows reads the design in one pass into m_allRows and notes in
 * m_shownRows the indexes that pass the filter; the model answers the view from these through the
 * grid. Rebuild is needed after an edit or a filter change, while Redisplay only shows the same
 * rows again. A press in the "#" column selects a row and reports its stitch to the frame. The
 * status texts follow the design's cursor, not the selected row.
 */
#include "panes/stitchlist_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "afxvkeys.h"
#include "common/stitchpos.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/angles.h"
#include "quorith/numbers.h"

namespace {

const char* const kHeaders[5] = {"#", "X", "Y", "L", "Func"};
const int kWidths[5] = {50, 40, 40, 50, 100};

constexpr int IDS_INVALID = 50200;
constexpr int IDS_RUNNING = 51208;

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

int FunctionTextId(int code)
{
    // A result of 0 means no text, here and in the two functions below; StitchText relies on it.
    switch (code) {
    case 8: return 50036;
    case 9: case 11: return 50040;
    case 10: case 12: return 50041;
    case 13: return 50042;
    case 14: return 50043;
    case 15: return 50039;
    case 16: return 50046;
    case 17: return 50047;
    case 18: return 50053;
    case 19: return 51180;
    case 20: return 51181;
    default: return 0;
    }
}

int ExtraTextId(int code)
{
    // One text id for each code from 30 to 55, found at code - 30: code 30 gives 50201 and code 55
    // gives 50215. The ids do not run in sequence, so they cannot be computed.
    static const int drops[26] = {50201, 50202, 50204, 50208, 51182, 51183, 51184, 51185, 51186,
                                  51187, 51188, 51189, 51190, 51191, 51192, 50203, 50205, 50206,
                                  50207, 50209, 50210, 50211, 50212, 50213, 50214, 50215};
    if (code == 23) return 50035;
    if (code == 24) return 50045;
    if (code >= 30 && code <= 55) return drops[code - 30];
    // These do run in sequence: 70 gives 51193 and 84 gives 51207.
    if (code >= 70 && code <= 84) return 51193 + (code - 70);
    return 0;
}

int KindTextId(int kind)
{
    // Kinds outside 2 to 7 have no text. BuildRows treats the same kinds as plain, so a kind added
    // here must be added to its test too.
    switch (kind) {
    case 2: return 50034;
    case 3: return 50054;
    case 4: return 50048;
    case 5: return 50049;
    case 6: case 7: return 50052;
    default: return 0;
    }
}

}  // namespace

// ---- cells -----------------------------------------------------------------------------------------

CStitchRowModel::CStitchRowModel(CVirtualGridCtrl* grid) : QAbstractTableModel(grid), m_pGrid(grid) {}

int CStitchRowModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_pGrid->GetShownCount();
}

int CStitchRowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant CStitchRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_pGrid->GetShownCount()) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return Q(m_pGrid->GetCellText(index.row(), index.column()));
    case Qt::ForegroundRole: return ToQColor(m_pGrid->GetRowColor(index.row()));
    // Read from the setting on each request, so a new colour needs only a repaint.
    case Qt::BackgroundRole: return ToQColor((COLORREF)g_clrStitchlistBk);
    default: return QVariant();
    }
}

QVariant CStitchRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
        return QString::fromLatin1(kHeaders[section]);
    return QVariant();
}

void CStitchRowModel::Reset(std::function<void()> change)
{
    // Changes to the row data belong between these two calls, so the view drops its old indexes
    // along with the rows. A reset also loses the selection, which callers restore where they need
    // it.
    beginResetModel();
    change();
    endResetModel();
}

void CStitchRowModel::Repaint()
{
    // An empty table has no last row to name in the signal.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 4));
}

// ---- the grid ----------------------------------------------------------------------------------------

CVirtualGridCtrl::CVirtualGridCtrl(QWidget* parent) : QTableView(parent)
{
    // Entry 0 is the blank text. BuildRows gives it to plain stitches without a lookup, so it must
    // be the first entry, and it is put in the map so that ShareText finds it too.
    m_texts.push_back(CString(L" "));
    m_textIndex.emplace(m_texts[0].Utf16(), 0);
    m_pModel = new CStitchRowModel(this);
    setModel(m_pModel);
    setObjectName(QStringLiteral("stitchlist_grid"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int c = 0; c < 5; ++c) setColumnWidth(c, kWidths[c]);
    horizontalHeader()->setStretchLastSection(true);
    setSortingEnabled(false);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    SetBackgroundColor((COLORREF)g_clrStitchlistBk);
    if (QApplication::layoutDirection() == Qt::RightToLeft) setLayoutDirection(Qt::RightToLeft);
    // A press on the header takes the row commands away.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this] { m_bRowContext = 0; });
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // An empty design gets no menu. Otherwise the row flag is cleared first, because the pane
        // enables the row commands by it.
        if (!m_pStyle || m_pStyle->GetStitchCount() <= 0) return;
        m_bRowContext = 0;
        emit MenuRequested(horizontalHeader()->mapToGlobal(p));
    });
}

void CVirtualGridCtrl::SetBackgroundColor(COLORREF colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(colour));
    pal.setColor(QPalette::AlternateBase, ToQColor(colour));
    pal.setColor(QPalette::Window, ToQColor(colour));
    pal.setColor(QPalette::Highlight, QColor(49, 106, 197));
    pal.setColor(QPalette::HighlightedText, QApplication::palette().color(QPalette::HighlightedText));
    // The inactive group gets the same colours, so the selected row looks alike when the focus is
    // in another window.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(49, 106, 197));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, QApplication::palette().color(QPalette::HighlightedText));
    setPalette(pal);
    viewport()->update();
}

void CVirtualGridCtrl::SetView(CNrvStyle* style)
{
    m_pStyle = style;
    if (style && style->GetStitchCount() > 0) {
        // The rows have to exist before the cursor stitch can be looked up in them.
        Rebuild();
        SetCurrentStitch(style->GetCursorStitchNumber());
    } else {
        m_pModel->Reset([this] {
            m_allRows.clear();
            // Clearing alone keeps the memory of a large design reserved; this asks for its
            // release.
            m_allRows.shrink_to_fit();
            m_shownRows.clear();
            m_shownRows.shrink_to_fit();
            m_nShownCount = 0;
        });
    }
}

void CVirtualGridCtrl::SetCurrentStitch(int n)
{
    if (m_bGeometryFilter || m_bFunctionFilter) {
        // Shown rows keep stitch order, so the row is found by its index among all rows.
        const auto it = std::lower_bound(m_shownRows.begin(), m_shownRows.end(), n - 1);
        // With shown indexes 1, 4 and 7, stitch 5 has index 4, is found at position 1 and selects
        // row 2. For stitch 4 the search also stops at index 4, which is not 3, so the selection
        // is cleared.
        if (it != m_shownRows.end() && *it == n - 1) SelectRow((int)(it - m_shownRows.begin()) + 1);
        else ClearSelection();
        return;
    }
    // Without a filter, row number and stitch number are the same.
    if (n >= 1 && n <= m_nShownCount) SelectRow(n);
    else ClearSelection();
}

void CVirtualGridCtrl::ClearSelection()
{
    if (selectionModel()) selectionModel()->clear();
}

bool CVirtualGridCtrl::PassesGeometry(const StitchRow& r) const
{
    const int ax = std::abs(r.dx), ay = std::abs(r.dy), al = std::abs(r.nLength);
    // Limits and row values are both in hundredths, and signs are ignored. By offsets, one axis
    // beyond the limit is enough; a value equal to the limit does not pass.
    const bool greater = m_bGreaterByOffsets ? (ax > m_nGreaterOffset || ay > m_nGreaterOffset) : al > m_nGreaterLength;
    const bool less = m_bLessByOffsets ? (ax < m_nLessOffset || ay < m_nLessOffset) : al < m_nLessLength;
    // Both tests together select a band: with length limits 200 and 500, a length of 300 passes
    // and 600 fails.
    if (m_bGreaterTest && m_bLessTest) return greater && less;
    if (m_bGreaterTest) return greater;
    if (m_bLessTest) return less;
    return false;
}

bool CVirtualGridCtrl::PassesFunctions(const CStitchPos& s) const
{
    const int f = s.nFuncCode, e = s.nAttrCode, k = s.nStitchKind;
    // The stitch passes as soon as one switched-on flag matches it; with no flag on, none pass.
    return (m_bFunctions[0] && f == 8) || (m_bFunctions[1] && (e == 25 || k == 3)) || (m_bFunctions[2] && k == 2) ||
           (m_bFunctions[3] && f == 15) || (m_bFunctions[4] && k == 4) || (m_bFunctions[5] && k == 5) ||
           (m_bFunctions[6] && (f == 9 || f == 11)) || (m_bFunctions[7] && (f == 10 || f == 12)) ||
           (m_bFunctions[8] && ((e >= 30 && e <= 33) || (e >= 45 && e <= 55)));
}

CString CVirtualGridCtrl::StitchText(const CStitchPos& s, int& sequin) const
{
    CString text;
    bool hasFunction = false;
    const int f = s.nFuncCode;
    if (int id = FunctionTextId(f)) {
        hasFunction = true;
        text = g_LoadResString(id);
        if (f == 8) {
            CString k;
            // Needles count from 0 in the design and from 1 in the text, so needle 0 reads "(1)".
            k.Format(L"(%d)", s.nNeedle + 1);
            text += k;
        } else if (f == 9 || f == 11) {
            // The sequin state is carried from call to call, so stitches must be passed in design
            // order. Codes 9 and 11 switch it on, 10 and 12 off; a code that repeats the present
            // state gets the invalid mark. In the run 9, 9, 10, 10 the second and fourth are
            // marked.
            if (sequin) text += g_LoadResString(IDS_INVALID);
            sequin = 1;
        } else if (f == 10 || f == 12) {
            if (!sequin) text += g_LoadResString(IDS_INVALID);
            sequin = 0;
        }
    }
    // Added even when nothing else follows, so a stitch without any text yields exactly the blank
    // of entry 0.
    text += L" ";
    if (int id = ExtraTextId(s.nAttrCode)) {
        hasFunction = true;
        text += g_LoadResString(id);
        // These codes count as valid only between an on code and an off code.
        if (s.nAttrCode >= 30 && s.nAttrCode <= 55 && !sequin) text += g_LoadResString(IDS_INVALID);
    }
    if (int id = KindTextId(s.nStitchKind)) {
        CString kind = g_LoadResString(id);
        // The kind is bracketed when it follows another text and stands bare when it is the only
        // one.
        if (hasFunction) kind = CString(L"(") + kind + L")";
        text += L" ";
        text += kind;
    }
    return text;
}

int CVirtualGridCtrl::ShareText(const CString& text)
{
    // A known text keeps its old index and nothing is added; a new one gets the next position in
    // m_texts. List and map must grow together. A rebuild does not empty them, so repeated texts
    // are stored once.
    auto [it, added] = m_textIndex.emplace(text.Utf16(), (int)m_texts.size());
    if (added) m_texts.push_back(text);
    return it->second;
}

void CVirtualGridCtrl::BuildRows()
{
    m_allRows.clear();
    m_shownRows.clear();
    if (!m_pStyle) return;
    CList<CStitchPos, CStitchPos> stitches;
    m_pStyle->GetAllStitches(stitches);
    if (stitches.IsEmpty()) return;
    m_allRows.reserve((size_t)stitches.GetCount());
    const bool anyFilter = m_bGeometryFilter || m_bFunctionFilter;
    // The first stitch is measured against itself, which gives it zero offsets and zero length.
    int px = stitches.GetHead().x, py = stitches.GetHead().y;
    int sequin = 0;
    int n = 0;
    for (POSITION pos = stitches.GetHeadPosition(); pos;) {
        const CStitchPos& s = stitches.GetNext(pos);
        StitchRow r;
        r.nStitch = ++n;
        // Subtracting in double keeps far-apart coordinates from overflowing an int.
        const double ddx = (double)s.x - px, ddy = (double)s.y - py;
        // A difference of 254 units is stored as 25 and shown as 0.25.
        r.dx = (int)std::lround(ddx / 10.0);
        r.dy = (int)std::lround(ddy / 10.0);
        // Taken from the unrounded differences: 34 and 34 give 4.8, stored as 5, whereas the
        // rounded offsets 3 and 3 would give 4.
        r.nLength = (int)std::lround(std::sqrt(ddx * ddx + ddy * ddy) / 10.0);
        double a = g_CalcuAngle(s.x, s.y, px, py) * 180.0 / M_PI;
        // Turns the direction by half a circle while keeping it within 180 degrees either way: 30
        // becomes -150 and -30 becomes 150. An angle of exactly 0 stays 0.
        if (a > 0) a -= 180;
        else if (a < 0) a += 180;
        const double hundredths = 100 * a;
        r.nAngle = (int)g_FloatToInt(hundredths);
        // Most stitches carry nothing and share the one blank text.
        const bool plain = s.nFuncCode == 0 && s.nAttrCode == 0 && (s.nStitchKind <= 1 || s.nStitchKind > 7);
        // Skipping StitchText for plain stitches cannot upset the sequin state, since only nonzero
        // function codes change it.
        r.nText = plain ? 0 : ShareText(StitchText(s, sequin));
        // Updated before the row takes it, so the stitch with the colour change already has the
        // new colour.
        if (s.nFuncCode == 8) m_nCurColor = s.nNeedle;
        r.nColor = m_nCurColor;
        bool passes;
        // The geometry filter takes precedence if both flags are set.
        if (m_bGeometryFilter) passes = PassesGeometry(r);
        else if (!anyFilter) passes = true;
        else passes = PassesFunctions(s);
        m_allRows.push_back(r);
        // Indexes are added in rising order, which the binary search in SetCurrentStitch depends
        // on.
        if (passes) m_shownRows.push_back(n - 1);
        // Moved on for hidden stitches as well, so offsets refer to the real previous stitch and
        // not to the previous shown row.
        px = s.x;
        py = s.y;
    }
}

void CVirtualGridCtrl::ShowRows()
{
    m_pModel->Reset([this] { m_nShownCount = (int)m_shownRows.size(); });
}

void CVirtualGridCtrl::Rebuild()
{
    if (!m_pStyle) return;
    // The last build left the colour of the final stitch here, so each build starts again from the
    // head of the chain.
    m_nCurColor = m_pStyle->GetChainHeadColorIndex();
    m_pModel->Reset([this] {
        BuildRows();
        m_nShownCount = (int)m_shownRows.size();
    });
}

void CVirtualGridCtrl::Refresh()
{
    Rebuild();
    // The reset dropped the selection, so the cursor's row is selected again.
    if (m_pStyle) SetCurrentStitch(m_pStyle->GetCursorStitchNumber());
}

void CVirtualGridCtrl::Redisplay()
{
    // Has to be read before ShowRows, whose reset clears the selection. The row is then restored
    // without SelectRow, so the list is not scrolled to it and the status is left alone.
    const int row = GetSelectedRow();
    ShowRows();
    if (row >= 0) selectionModel()->setCurrentIndex(m_pModel->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    viewport()->update();
}

void CVirtualGridCtrl::SelectRow(int k)
{
    // Rows count from 1 here and from 0 in the model and in GetSelectedRow.
    if (k < 1 || k > m_nShownCount) return;
    const QModelIndex index = m_pModel->index(k - 1, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index, QAbstractItemView::PositionAtTop);
    UpdateStatus();
}

int CVirtualGridCtrl::GetSelectedRow() const
{
    if (!selectionModel()) return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

CString CVirtualGridCtrl::GetCellText(int row, int column) const
{
    if (row < 0 || row >= m_nShownCount) return CString();
    const StitchRow& r = GetShownRow(row);
    CString s;
    switch (column) {
    case 0: s.Format(L"%d", r.nStitch); break;
    case 1: s.Format(L"%.2f", r.dx / 100.0); break;
    case 2: s.Format(L"%.2f", r.dy / 100.0); break;
    case 3: s.Format(L"%.2f", r.nLength / 100.0); break;
    case 4: s = m_texts[r.nText]; break;
    default: break;
    }
    return s;
}

COLORREF CVirtualGridCtrl::GetRowColor(int row) const
{
    // Black also serves as the answer when there is no design or the row is out of range.
    if (m_bBlackText || !m_pStyle || row < 0 || row >= m_nShownCount) return RGB(0, 0, 0);
    return m_pStyle->GetPaletteColor(GetShownRow(row).nColor);
}

void CVirtualGridCtrl::UpdateStatus()
{
    CFrameServices& frame = g_FrameServices();
    const int cursor = m_pStyle ? m_pStyle->GetCursorStitchNumber() : 0;
    frame.SetStatusStitchInfo(GetCursorRowText());
    frame.SetStatusStitchNumber(g_FormatStitchNumber(cursor, m_pStyle ? m_pStyle->GetStitchCount() : 0));
    CString size;
    // Looked up among all rows, so the measures appear even when a filter hides the cursor stitch.
    // A cursor beyond the rows last built leaves the field empty.
    if (cursor >= 1 && cursor <= (int)m_allRows.size()) {
        const StitchRow& r = m_allRows[cursor - 1];
        size = g_FormatStitchMeasures(r.dx, r.dy, r.nLength, r.nAngle);
    }
    frame.SetStatusSize(size);
}

CString CVirtualGridCtrl::GetCursorRowText() const
{
    const int cursor = m_pStyle ? m_pStyle->GetCursorStitchNumber() : 0;
    if (cursor < 1 || cursor > (int)m_allRows.size()) return CString();
    const CString& text = m_texts[m_allRows[cursor - 1].nText];
    // The blank shared by plain stitches is replaced by a readable name; the pane compares with
    // the same text when it labels its clear entry.
    return text == CString(L" ") ? g_LoadResString(IDS_RUNNING) : text;
}

// ---- mouse and keys -----------------------------------------------------------------------------------

void CVirtualGridCtrl::OnMouse(QMouseEvent* e, bool doubleClick)
{
    if (!m_pStyle || m_pStyle->GetStitchCount() <= 0) return;
    const QPoint p = e->position().toPoint();
    const int row = rowAt(p.y()), column = columnAt(p.x());
    const bool right = e->button() == Qt::RightButton;
    if (e->button() != Qt::LeftButton && !right) return;
    // Only the "#" column picks a row by the mouse.
    if (column != 0 || row < 0) {
        // A right press elsewhere still opens the menu, but with the row commands disabled.
        if (right) {
            m_bRowContext = 0;
            emit MenuRequested(e->globalPosition().toPoint());
        }
        return;
    }
    // Set before the menu signal below, since the pane reads it when enabling commands and
    // building the label.
    m_bRowContext = 1;
    selectionModel()->setCurrentIndex(m_pModel->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    viewport()->repaint();
    const int stitch = GetShownRow(row).nStitch;
    // Sent before the status update and the signals, because the status, the menu and the move
    // dialog all work on the design's cursor stitch.
    g_FrameServices().SendFrameMessage(WM_STITCHLIST_SELECT, stitch, column);
    UpdateStatus();
    if (doubleClick && !right) emit MoveStitchRequested(row);
    if (right) emit MenuRequested(e->globalPosition().toPoint());
}

void CVirtualGridCtrl::mousePressEvent(QMouseEvent* e)
{
    // The base class is not called, so the table's own selection by mouse does not run.
    OnMouse(e, false);
    e->accept();
}

void CVirtualGridCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) OnMouse(e, true);
    else OnMouse(e, false);
    e->accept();
}

void CVirtualGridCtrl::mouseMoveEvent(QMouseEvent* e)
{
    // No drag selection over the rows.
    e->accept();
}

void CVirtualGridCtrl::keyPressEvent(QKeyEvent* e)
{
    const UINT vk = AfxVirtualKeyFromQt(e->key(), (e->modifiers() & Qt::KeypadModifier) ? 1 : 0);
    // Keys go to the frame and not to the table, so the arrow keys do not move the selection here
    // by themselves.
    g_FrameServices().ForwardPaneKey(vk, e->isAutoRepeat() ? 0x40000001 : 1, e->key());
    e->accept();
}

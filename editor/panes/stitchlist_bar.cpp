/*
 * Hosts the stitch grid in a dock pane and carries out the commands of its popup menu. The grid
 * asks for the menu by a signal; entries are enabled and checked from the grid's flags and the
 * stitch at the design's cursor, and the chosen id goes to OnCommand. The handlers exchange values
 * with dialogs through a map of names and act only after OK. Filter commands then rebuild the
 * grid, while edits of the design end in AfterEdit, which notifies the view and refreshes the
 * rows.
 */
#include "panes/stitchlist_bar.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantList>
#include <QVariantMap>

#include "afxmsgbox.h"
#include "afxvkeys.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "panes/stitchlist_grid.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"

namespace {

constexpr int IDS_CLEAR = 51209;
constexpr int IDS_RUNNING = 51208;

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

int F(double v) { return (int)g_FloatToInt(v); }

// The grid inside a one-pixel frame of the button-shadow colour.
class CGridFrame : public QWidget {
public:
    explicit CGridFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it
        // is shrunk by one to stay inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The colour picker of the background command, handed its colour as the value m_clrColor.
class CListColorDialog : public QColorDialog {
public:
    explicit CListColorDialog(QWidget* parent) : QColorDialog(parent)
    {
        // The signal comes only when the dialog is accepted, so a cancel leaves the property as it
        // was handed in.
        connect(this, &QColorDialog::colorSelected, this, [this](const QColor& c) {
            setProperty("m_clrColor", (uint)RGB(c.red(), c.green(), c.blue()));
        });
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        // Read on showing rather than in the constructor, because the property can be set only
        // once the dialog exists.
        const COLORREF c = (COLORREF)property("m_clrColor").toUInt();
        setCurrentColor(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        QColorDialog::showEvent(e);
    }
};

// The initialiser runs at program start and registers the dialog under the name that
// OnBackgroundColor passes to DoModal. The constant only serves to make it run.
[[maybe_unused]] const bool kColorDialogRegistered = [] {
    CDialogSeam::RegisterDialog("CListColorDialog", [](QWidget* parent) { return new CListColorDialog(parent); });
    return true;
}();

}  // namespace

CStitchlistBar::CStitchlistBar(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    auto* frame = new CGridFrame(this);
    auto* layout = new QVBoxLayout(frame);
    // The margin of one pixel keeps the grid from covering the line that CGridFrame draws.
    layout->setContentsMargins(1, 1, 1, 1);
    m_pGrid = new CVirtualGridCtrl(frame);
    layout->addWidget(m_pGrid);
    setWidget(frame);
    connect(m_pGrid, &CVirtualGridCtrl::MenuRequested, this, &CStitchlistBar::ShowContextMenu);
    connect(m_pGrid, &CVirtualGridCtrl::MoveStitchRequested, this, &CStitchlistBar::OnMoveStitch);
}

void CStitchlistBar::SetView(CNrvStyle* style)
{
    m_pStyle = style;
    // Null goes through even when the pane is hidden, so the grid drops its pointer and rows at
    // once. A real design waits for showEvent, which saves building rows nobody sees.
    if (!style || isVisible()) {
        m_pGrid->SetView(style);
        m_bStale = false;
    } else {
        m_bStale = true;
    }
}

void CStitchlistBar::SetCurrentStitch(int stitch)
{
    // While m_bStale is set the grid still holds rows of the earlier design, where this number
    // would pick an unrelated row.
    if (isVisible() && m_pStyle && !m_bStale) m_pGrid->SetCurrentStitch(stitch);
}

void CStitchlistBar::showEvent(QShowEvent* e)
{
    QDockWidget::showEvent(e);
    // The design handed in while hidden reaches the grid now.
    if (m_bStale) {
        m_bStale = false;
        // The grid's SetView also selects the row of the design's cursor stitch, which makes up
        // for calls skipped while the grid was stale.
        m_pGrid->SetView(m_pStyle);
    }
}

void CStitchlistBar::keyPressEvent(QKeyEvent* e)
{
    const UINT vk = AfxVirtualKeyFromQt(e->key(), (e->modifiers() & Qt::KeypadModifier) ? 1 : 0);
    g_FrameServices().ForwardPaneKey(vk, e->isAutoRepeat() ? 0x40000001 : 1, e->key());
    // Accepted whatever the frame does with the key, so it does not travel on to parent widgets.
    e->accept();
}

// ---- the popup menu ------------------------------------------------------------------------------------

BOOL CStitchlistBar::IsCommandEnabled(UINT id) const
{
    const CVirtualGridCtrl& g = *m_pGrid;
    switch (id) {
    case 33243:
    case 33244: return g.m_bRowContext;
    case 33246: {
        if (!g.m_bRowContext || !m_pStyle) return FALSE;
        STITCH_CURSOR c;
        m_pStyle->GetStitchCursor(c);
        // There must be something to clear: a function code, an attribute code, or a stitch kind
        // of 2 or more.
        return c.stitch.nFuncCode != 0 || c.stitch.nAttrCode != 0 || c.stitch.nStitchKind >= 2;
    }
    case 33251: {
        if (!g.m_bRowContext || !m_pStyle) return FALSE;
        STITCH_CURSOR c;
        m_pStyle->GetStitchCursor(c);
        // The same range of codes for which the grid's ExtraTextId uses its table of 26 texts.
        return c.stitch.nAttrCode >= 30 && c.stitch.nAttrCode <= 55;
    }
    case 33245: return FALSE;  // kept in the command map, never offered
    default: return TRUE;
    }
}

BOOL CStitchlistBar::IsCommandChecked(UINT id) const
{
    const CVirtualGridCtrl& g = *m_pGrid;
    switch (id) {
    case 33240: return g.m_bBlackText != 0;
    case 33241: return g.m_bBlackText == 0;
    // Checked when neither filter is on. Each filter command sets its own flag and clears the
    // other, so these three entries act like radio buttons.
    case 33247: return !g.m_bGeometryFilter && !g.m_bFunctionFilter;
    case 33248: return g.m_bFunctionFilter != 0;
    case 33249: return g.m_bGeometryFilter != 0;
    default: return FALSE;
    }
}

void CStitchlistBar::ShowContextMenu(const QPoint& at)
{
    if (!m_pStyle || m_pStyle->GetStitchCount() <= 0) return;
    m_strClearLabel = g_LoadCommandText(33246);
    if (m_pGrid->m_bRowContext) {
        const CString text = m_pGrid->GetCursorRowText();
        m_strClearLabel = g_LoadResString(IDS_CLEAR);
        // A cursor stitch without function text reports the IDS_RUNNING text, which names nothing
        // that could be cleared, so the label then stays without a suffix.
        if (text != g_LoadResString(IDS_RUNNING)) m_strClearLabel += text;
    }
    QMenu menu(this);
    menu.setTitle(Q(g_LoadResString(51210)));
    auto add = [this, &menu](UINT id, const CString& label) {
        QAction* a = menu.addAction(Q(label));
        a->setData(id);
        // The same ids that IsCommandChecked knows; the other entries are plain commands.
        a->setCheckable(id == 33240 || id == 33241 || (id >= 33247 && id <= 33249));
        a->setChecked(IsCommandChecked(id));
        a->setEnabled(IsCommandEnabled(id));
    };
    for (UINT id : {33240u, 33241u, 33242u, 33243u}) add(id, g_LoadCommandText((int)id));
    menu.addSeparator();
    for (UINT id : {33247u, 33248u, 33249u, 33250u}) add(id, g_LoadCommandText((int)id));
    menu.addSeparator();
    add(33244, g_LoadCommandText(33244));
    add(33246, m_strClearLabel);
    add(33251, g_LoadCommandText(33251));
    g_FrameServices().PreparePopup(&menu);
    // An id of 0 means no choice was made and runs nothing.
    if (const UINT id = g_DialogSeam().TrackPopupMenu(&menu, at)) OnCommand(id);
}

void CStitchlistBar::OnCommand(UINT id)
{
    // Tested again here because the method is public and can be called without the menu.
    if (!IsCommandEnabled(id)) return;
    CVirtualGridCtrl& g = *m_pGrid;
    switch (id) {
    case 33240:
        if (!g.m_bBlackText) {
            g.m_bBlackText = 1;
            g.Redisplay();
        }
        break;
    case 33241:
        if (g.m_bBlackText) {
            g.m_bBlackText = 0;
            g.Redisplay();
        }
        break;
    case 33242: OnBackgroundColor(); break;
    // With no row selected this passes -1, which OnMoveStitch rejects.
    case 33243: OnMoveStitch(g.GetSelectedRow()); break;
    case 33247:
        if (g.m_bGeometryFilter || g.m_bFunctionFilter) {
            g.m_bGeometryFilter = g.m_bFunctionFilter = 0;
            g.Rebuild();
        }
        break;
    case 33248: OnShowFunctions(); break;
    case 33249: OnShowStitches(); break;
    case 33250: OnRunTo(); break;
    case 33244: OnInsertFunction(); break;
    case 33246:
        if (m_pStyle && m_pStyle->ClearCursorFunctionCode()) AfterEdit();
        break;
    case 33251: {
        QVariantMap v{{QStringLiteral("m_nSequinCode"), 30}};
        // The pointer is tested after the dialog, since the pane can be given another design or
        // null while it is open.
        if (g_DialogSeam().DoModal("CSelectSequinDlg", v, this) != IDOK || !m_pStyle) break;
        if (m_pStyle->SetCursorStitchCode(v.value(QStringLiteral("m_nSequinCode")).toInt())) AfterEdit();
        break;
    }
    default: break;
    }
}

void CStitchlistBar::AfterEdit()
{
    g_FrameServices().PostViewMessage(WM_STITCHLIST_CHANGED, 0, 0);
    // Offsets, texts and colours depend on neighbouring stitches, so all rows are rebuilt rather
    // than the edited one alone.
    m_pGrid->Refresh();
}

void CStitchlistBar::OnBackgroundColor()
{
    QVariantMap v{{QStringLiteral("m_clrColor"), (uint)g_clrStitchlistBk}};
    if (g_DialogSeam().DoModal("CListColorDialog", v, this) != IDOK) return;
    // The setting has to change before the grid is repainted: the cells read their background from
    // it, while the grid's palette takes the argument below.
    g_clrStitchlistBk = (int)v.value(QStringLiteral("m_clrColor")).toUInt();
    m_pGrid->SetBackgroundColor((COLORREF)g_clrStitchlistBk);
}

void CStitchlistBar::OnMoveStitch(int row)
{
    // The row is a zero-based index among the shown rows. The edit itself acts on the design's
    // cursor stitch, so both must mean the same stitch; OnMouse reports the picked stitch to the
    // frame before it asks for the move.
    if (!m_pStyle || row < 0 || row >= m_pGrid->GetShownCount()) return;
    // A copy, so the comparison after the dialog still uses the values from before it.
    const StitchRow r = m_pGrid->GetShownRow(row);
    // Row offsets are whole hundredths: 250 is handed over as 2.5 and comes back as 250.
    QVariantMap v{{QStringLiteral("m_dX"), r.dx / 100.0},
                  {QStringLiteral("m_dY"), r.dy / 100.0},
                  {QStringLiteral("m_nStitchNo"), r.nStitch}};
    if (g_DialogSeam().DoModal("CMoveSitichDlg", v, this) != IDOK) return;
    const int dx = F(100 * v.value(QStringLiteral("m_dX")).toDouble());
    const int dy = F(100 * v.value(QStringLiteral("m_dY")).toDouble());
    if (dx == r.dx && dy == r.dy) return;
    CTPoint p = m_pStyle->GetCursorPosition();
    // The stitch is shifted by the change of its offset, not set to it. Going from 250 to 300 adds
    // the coordinate equivalent of 0.5 to x.
    p.x += F(g_LengthToCoord((dx - r.dx) / 100.0));
    p.y += F(g_LengthToCoord((dy - r.dy) / 100.0));
    // The selection value sits in the low bits and the type starts at bit 8: values 1 and 2 pack
    // to 1 + 512 = 513.
    m_pStyle->EditStitchAtCursor(p.x, p.y, (UINT)p.bSelect | ((UINT)p.nType << 8));
    AfterEdit();
}

void CStitchlistBar::OnInsertFunction()
{
    if (!m_pStyle) return;
    QVariantMap v{{QStringLiteral("m_nFunction"), 0}, {QStringLiteral("m_nInsertPos"), 0},
                  {QStringLiteral("m_bShowPosition"), 1}};
    if (g_DialogSeam().DoModal("CInsertFunDlg", v, this) != IDOK) return;
    int code = v.value(QStringLiteral("m_nFunction")).toInt();
    const int option = v.value(QStringLiteral("m_nInsertPos")).toInt();
    int colour = 0;
    // Two codes need a second dialog. Code 8 keeps its value and gains a palette index; code 30 is
    // replaced by the code chosen there. A cancel in either inserts nothing.
    if (code == 8) {
        QVariantList colours;
        for (int i = 0; i < 256; ++i) colours.append((uint)m_pStyle->GetPaletteColor(i));
        QVariantMap c{{QStringLiteral("m_ColorTable"), colours}, {QStringLiteral("m_nColorIndex"), -1}};
        if (g_DialogSeam().DoModal("CChangeColorDlg", c, this) != IDOK) return;
        colour = c.value(QStringLiteral("m_nColorIndex")).toInt();
        // No colour chosen, or one outside the palette: nothing to insert.
        if (colour < 0 || colour > 255) return;
    } else if (code == 30) {
        QVariantMap s{{QStringLiteral("m_nSequinCode"), 30}};
        if (g_DialogSeam().DoModal("CSelectSequinDlg", s, this) != IDOK) return;
        code = s.value(QStringLiteral("m_nSequinCode")).toInt();
    }
    if (m_pStyle->InsertFunctionCode(code, option, colour)) AfterEdit();
}

void CStitchlistBar::OnShowStitches()
{
    CVirtualGridCtrl& g = *m_pGrid;
    // The dialog's mode is the inverse of the grid's flag: mode 0 means the test goes by offsets.
    // It is flipped here and flipped back after OK. Limits are hundredths in the grid, so 150 is
    // shown as 1.5.
    QVariantMap v{{QStringLiteral("m_bLonger"), g.m_bGreaterTest},
                  {QStringLiteral("m_nLongerMode"), g.m_bGreaterByOffsets ? 0 : 1},
                  {QStringLiteral("m_bShorter"), g.m_bLessTest},
                  {QStringLiteral("m_nShorterMode"), g.m_bLessByOffsets ? 0 : 1},
                  {QStringLiteral("m_dLongerAxial"), g.m_nGreaterOffset / 100.0},
                  {QStringLiteral("m_dLongerRadial"), g.m_nGreaterLength / 100.0},
                  {QStringLiteral("m_dShorterAxial"), g.m_nLessOffset / 100.0},
                  {QStringLiteral("m_dShorterRadial"), g.m_nLessLength / 100.0}};
    if (g_DialogSeam().DoModal("CShowStitchDlg", v, this) != IDOK) return;
    auto i = [&v](const char* k) { return v.value(QString::fromLatin1(k)).toInt(); };
    auto d = [&v](const char* k) { return F(100 * v.value(QString::fromLatin1(k)).toDouble()); };
    // Nothing is stored before OK, so a cancel keeps the former filter. If neither test is ticked,
    // PassesGeometry rejects each stitch and the list comes out empty.
    g.m_bGeometryFilter = 1;
    g.m_bFunctionFilter = 0;
    g.m_bGreaterTest = i("m_bLonger");
    g.m_bGreaterByOffsets = i("m_nLongerMode") ? 0 : 1;
    g.m_bLessTest = i("m_bShorter");
    g.m_bLessByOffsets = i("m_nShorterMode") ? 0 : 1;
    g.m_nGreaterOffset = d("m_dLongerAxial");
    g.m_nGreaterLength = d("m_dLongerRadial");
    g.m_nLessOffset = d("m_dShorterAxial");
    g.m_nLessLength = d("m_dShorterRadial");
    g.Rebuild();
}

void CStitchlistBar::OnShowFunctions()
{
    CVirtualGridCtrl& g = *m_pGrid;
    QVariantList shown;
    for (int s : g.m_bFunctions) shown.append(s);
    QVariantMap v{{QStringLiteral("m_abShow"), shown}};
    if (g_DialogSeam().DoModal("CShowFunDlg", v, this) != IDOK) return;
    const QVariantList back = v.value(QStringLiteral("m_abShow")).toList();
    g.m_bFunctionFilter = 1;
    // Entries missing from a short list count as off and surplus ones are ignored. The index must
    // keep the order that PassesFunctions uses.
    for (int k = 0; k < 9; ++k) g.m_bFunctions[k] = k < back.size() ? back[k].toInt() : 0;
    g.m_bGeometryFilter = 0;
    g.Rebuild();
}

void CStitchlistBar::OnRunTo()
{
    if (!m_pStyle) return;
    const int current = m_pStyle->GetCursorStitchNumber();
    QVariantMap v{{QStringLiteral("m_nMode"), 1},
                  {QStringLiteral("m_nStitchNo"), current},
                  {QStringLiteral("m_nMinStitch"), 1},
                  {QStringLiteral("m_nMaxStitch"), m_pStyle->GetStitchCount()}};
    if (g_DialogSeam().DoModal("CZoomFactorDlg", v, this) != IDOK) return;
    const int n = v.value(QStringLiteral("m_nStitchNo")).toInt();
    // Only a stitch of the design is run to.
    if (n == current || n < 1 || n > m_pStyle->GetStitchCount()) return;
    // With a filter on, the stitch may have no row; the selection is then cleared, but the frame
    // is still told to go there.
    m_pGrid->SetCurrentStitch(n);
    g_FrameServices().SendFrameMessage(WM_STITCHLIST_SELECT, n, 0);
    // The status is read from the design's cursor, so it is written again after the frame has been
    // told of the new stitch.
    m_pGrid->UpdateStatus();
}

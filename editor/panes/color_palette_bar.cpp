/*
 * Draws a docked palette of numbered colour cells in pages and lets the user pick, edit, add and
 * remove colours. The inner widget forwards its Qt events; the bar holds the table, the colour
 * count, the current colour and the shown page, and paints from them. Whenever the count or the
 * cells per page change, SetCurrentIndex must run so that the page numbers fit again. Picks and
 * edits go to the view as messages, edits with a pointer to the bar's own table, while the setters
 * change the bar without sending any.
 */
#include "panes/color_palette_bar.h"

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVariantMap>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afxmsgbox.h"
#include "afxvkeys.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"

namespace {

// The factory palette as red, green, blue.
const unsigned kDefaultColors[256] = {
    0x00FF00, 0x0000FF, 0xFF0000, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x009900, 0x000099, 0x990000, 0xFF9933, 0x9900CC,
    0x996633, 0xFFFFFF, 0x000000, 0xFF7ECC, 0xFFCC7E, 0x66FFCC, 0x666666, 0x999966, 0x7E7EFF, 0x9F0000, 0xDF9F00,
    0x00CD9F, 0x9F00DF, 0x91C69F, 0x0106D8, 0x404D45, 0xCA0000, 0x00B300, 0xBD5F4A, 0x0000DD, 0xBF9F00, 0x00BF9F,
    0x9F00BF, 0x235A05, 0x5963D7, 0xB97C00, 0xFF8A8A, 0x9F9F9F, 0xB4BA7C, 0x0C5C03, 0xE7C643, 0x7281E4, 0x9FDF00,
    0x009FDF, 0xDF009F, 0x00DF9F, 0x5C3C03, 0x005F3F, 0x7E00BB, 0x952EB8, 0xBFDF00, 0x00BFDF, 0xDFBF00, 0x00DFBF,
    0xBF00DF, 0x0FD0A5, 0x1F5F00, 0x0043BB, 0x5F001F, 0xC71C03, 0xDF9F5F, 0x5FDF9F, 0x9F5FDF, 0x5F9FDF, 0xDF5F9F,
    0x9FDF5F, 0xDCC763, 0x4B226C, 0x008029, 0x0C8D30, 0xBF3F5F, 0x5FBF3F, 0x7DA6DD, 0xC1C159, 0xAC8D79, 0x89A45E,
    0x4EBC98, 0xBF1F9F, 0xBF1F5F, 0x4848FF, 0xBF1F1F, 0x98BE7E, 0x485E9D, 0xEDDDF2, 0x332BD9, 0x429326, 0x9FDF1F,
    0xBE3F82, 0xC5CBA5, 0x97AE95, 0xE1A97B, 0x9E32EF, 0xCE5766, 0x4E34B4, 0x9D469D, 0x5F3C60, 0x297C81, 0xBAA6D9,
    0x85367B, 0x863724, 0xDDAE95, 0xCF2805, 0xFFFF5E, 0x54DF54, 0xFF2FBB, 0x63529C, 0xA95875, 0xA23FA2, 0xA23F5F,
    0x95A43E, 0xA23F1F, 0xA21FDF, 0xA21FBF, 0xA21FA2, 0xA21F5F, 0xA21F3F, 0xA21F1F, 0x54DFDF, 0x6B2E61, 0x1FBF3F,
    0xCA3713, 0x2DB6D2, 0xDAD503, 0xE2BDFD, 0x6D8042, 0x1F54DF, 0xA02164, 0x1FA23F, 0xA54E38, 0x1F54A2, 0x1FA2A2,
    0x1F543F, 0x89D389, 0x1F3FDF, 0xC6CF0E, 0x1F3FA2, 0x1275AF, 0xA4EEB7, 0x000064, 0x1FAB3F, 0xB63713, 0x2DB6BE,
    0xC6D503, 0xE2BDE9, 0x6D6C42, 0x1F54CB, 0x8C2164, 0x1F8E3F, 0x914E38, 0x1F548E, 0x1F8E8E, 0x1F403F, 0x89BF89,
    0x1F3FCB, 0xC6BB0E, 0x1F3F8E, 0x12759B, 0xA4DAB7, 0x000050, 0x1F973F, 0xA23713, 0x2D8ED2, 0xB2D503, 0xBDBDFD,
    0x6D5842, 0x1F54AD, 0x782164, 0x1F7A3F, 0x916238, 0x1F547A, 0x1F667A, 0x33403F, 0x89AB89, 0x1F3FB7, 0xC6BB21,
    0x1F3F7A, 0x127587, 0xA4C6B7, 0x000082, 0x1FDD3F, 0xE83713, 0x2DD4D2, 0xF8D503, 0x3F1FDF, 0x3F1FBF, 0x3F1FA2,
    0xBDBD7B, 0x6D587B, 0x1F547B, 0x1FDFDF, 0x800A0A, 0x0A800A, 0x80800A, 0x0A0A80, 0x800A80, 0x0A8080, 0xB6B6B6,
    0xB6D2B6, 0x1FBF54, 0x1FBF40, 0xCA3714, 0x2DB6D3, 0xDAD603, 0xE3BDFD, 0x6D8043, 0x1F54E0, 0xA12164, 0x1FA33F,
    0xA64E38, 0x1F54A4, 0x1FA2A4, 0x1F553F, 0x89D38A, 0x1F3FE0, 0xC6D00E, 0x1F3FA3, 0x1275B0, 0xA4EFB7, 0x000065,
    0x644002, 0xC1EACC, 0xA56D23, 0x63A0EB, 0x1E52DC, 0x9F1F61, 0x1EA03C, 0xA44C35, 0x1E529F, 0x1EA09F, 0x1E523C,
    0x4B8967, 0xF5477B, 0x39BD43, 0xABB863, 0xC4D2CC, 0x000075, 0x000076, 0x000077, 0x000078, 0x000079, 0x00007A,
    0x00007B, 0x00007C, 0x00007D, 0x00007E, 0xFFFBF0, 0xA0A0A4, 0x808080, 0x008000, 0x00DF00, 0x808000, 0x800000,
    0x800080, 0x000080, 0x00DFDF};

// The fewest cells a page shows at the bar's least width.
constexpr int kLeastCells = 4;

// Button order: options, previous page, next page, add, remove, compress, thread table.
const UINT kButtonIds[7] = {33596, 33593, 33594, 33592, 33591, 33595, 33597};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Dark text on a light thread, light text on a dark one.
QColor TextColorOn(COLORREF c)
{
    // The weights add up to 1, which keeps the result on the 0 to 255 scale. Full green gives 149
    // and takes black text, full red gives 76 and takes white.
    const int brightness = (int)(0.2992 * GetRValue(c) + 0.5868 * GetGValue(c) + 0.114 * GetBValue(c));
    return brightness >= 128 ? Qt::black : Qt::white;
}

QIcon ButtonPicture(UINT id)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    switch (id) {
    case 33596:  // three swatches
        for (int i = 0; i < 3; ++i) {
            p.setBrush(i == 0 ? QColor(220, 40, 40) : i == 1 ? QColor(40, 160, 40) : QColor(40, 80, 220));
            p.drawRect(QRectF(3.5 + 6 * i, 6.5 + 2 * i, 8, 8));
        }
        break;
    case 33593:
    case 33594: {
        p.setBrush(QColor(40, 40, 40));
        // One shape serves both arrows, mirrored about x = 12: with d = -1 the tip is at 7 and the
        // base at 16, with d = 1 they are at 17 and 8.
        const double d = id == 33593 ? -1 : 1;
        const QPointF tri[3] = {{12 + 5 * d, 12}, {12 - 4 * d, 6}, {12 - 4 * d, 18}};
        p.drawPolygon(tri, 3);
        break;
    }
    case 33592:
    case 33591:
        p.setBrush(QColor(250, 200, 60));
        p.drawRect(QRectF(4.5, 4.5, 11, 11));
        p.drawLine(QPointF(13, 19), QPointF(21, 19));
        if (id == 33592) p.drawLine(QPointF(17, 15), QPointF(17, 23));
        break;
    case 33595:  // squeezed cells
        p.setBrush(QColor(120, 170, 230));
        p.drawRect(QRectF(8.5, 5.5, 7, 13));
        p.drawLine(QPointF(2, 12), QPointF(7, 12));
        p.drawLine(QPointF(17, 12), QPointF(22, 12));
        break;
    default:  // a spool
        p.setBrush(QColor(200, 60, 120));
        p.drawRect(QRectF(7.5, 6.5, 9, 11));
        p.setBrush(QColor(180, 140, 90));
        p.drawRect(QRectF(5.5, 3.5, 13, 3));
        p.drawRect(QRectF(5.5, 17.5, 13, 3));
        break;
    }
    return QIcon(pm);
}

// Holds the wait cursor for the life of a scope. Qt keeps override cursors on a stack, so each set
// needs the restore that the destructor gives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ---- the painted area -----------------------------------------------------------------------------

CPaletteCells::CPaletteCells(CColorPaletteBar* bar) : QWidget(bar), m_pBar(bar)
{
    // Without tracking, Qt reports moves only while a button is held, and the hover frame would
    // not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt then does not clear the background, so Paint must cover the whole area, which it does
    // with its first fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(CColorPaletteBar::CELLS_TOP + CColorPaletteBar::CELL_HEIGHT + 2);
}

void CPaletteCells::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_pBar->Paint(p);
}

void CPaletteCells::resizeEvent(QResizeEvent*) { m_pBar->Layout(width()); }

void CPaletteCells::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) m_pBar->OnLButtonDown(e->position().toPoint());
    else if (e->button() == Qt::RightButton) m_pBar->OnRButtonDown(e->position().toPoint());
}

void CPaletteCells::mouseMoveEvent(QMouseEvent* e) { m_pBar->OnMouseMove(e->position().toPoint()); }

void CPaletteCells::leaveEvent(QEvent*) { m_pBar->OnMouseLeave(); }

void CPaletteCells::keyPressEvent(QKeyEvent* e) { m_pBar->OnKeyDown(e); }

// ---- the bar ----------------------------------------------------------------------------------------

CColorPaletteBar::CColorPaletteBar(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    for (int i = 0; i < MAX_COLORS; ++i) {
        COLORWAY_PARA& e = m_Palette[i];
        std::memset(&e, 0, sizeof e);
        e.Number = i;
        std::snprintf(e.Code, sizeof e.Code, "%d", i + 1);
        std::snprintf(e.Brand, sizeof e.Brand, "%s", "Velmora");
        const unsigned rgb = kDefaultColors[i];
        // The source has red in the high byte, a COLORREF in the low one: 0x123456 becomes
        // RGB(0x12, 0x34, 0x56), stored as 0x563412.
        e.Color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    m_pCells = new CPaletteCells(this);
    // Never so narrow that the buttons after the cells fall outside: room for a few cells and
    // the five buttons, by the sums of Layout.
    m_pCells->setMinimumWidth(15 + CELLS_LEFT + 185 + kLeastCells * (CELL_WIDTH + CELL_GAP));
    setWidget(m_pCells);
    for (int i = 0; i < 7; ++i) {
        const UINT id = kButtonIds[i];
        auto* b = new QToolButton(m_pCells);
        b->setObjectName(QString::number(id));
        b->setIcon(ButtonPicture(id));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        if (id != 33596) b->setToolTip(QString::fromStdString(g_LoadResString((int)id).ToUtf8()));
        connect(b, &QToolButton::clicked, this, [this, id] { OnButton(id); });
        m_pButtons[i] = b;
    }
    if (QApplication::layoutDirection() == Qt::RightToLeft) m_pCells->setLayoutDirection(Qt::RightToLeft);
    PlaceButtons(std::min(m_pCells->width(), 1600));
    Layout(m_pCells->width());
}

QToolButton* CColorPaletteBar::GetButton(UINT id) const
{
    for (int i = 0; i < 7; ++i)
        if (kButtonIds[i] == id) return m_pButtons[i];
    return nullptr;
}

// The cell counts from the left of the shown page, not from the start of the palette. It may lie
// past the last colour: Layout asks for the last slot of a full page.
QRect CColorPaletteBar::GetCellRect(int cell) const
{
    return QRect(CELLS_LEFT + (CELL_WIDTH + CELL_GAP) * cell, CELLS_TOP, CELL_WIDTH, CELL_HEIGHT);
}

// Replaces the earlier set. Indexes outside the table are skipped and repeated ones do no harm.
// The marks show as rings in Paint and keep the last colour from being removed in OnButton.
void CColorPaletteBar::SetUsedColors(const std::vector<int>& used)
{
    std::fill(std::begin(m_bUsed), std::end(m_bUsed), 0);
    for (int i : used)
        if (i >= 0 && i < MAX_COLORS) m_bUsed[i] = 1;
    m_pCells->update();
}

// Copies a full table, so the caller's array must have MAX_COLORS entries whatever the colour
// count. Null leaves the table as it is.
void CColorPaletteBar::SetColorTable(const COLORWAY_PARA* palette)
{
    if (!palette) return;
    std::memcpy(m_Palette, palette, sizeof m_Palette);
    m_pCells->update();
}

void CColorPaletteBar::SetColorCount(int count)
{
    // The bar's tables hold 256 entries.
    m_nColorCount = std::clamp(count, 1, (int)MAX_COLORS);
    // A current colour beyond the new end moves to the last one: with 10 colours, index 14 becomes
    // 9. The call is needed even when the index stays, since the last page depends on the count.
    SetCurrentIndex(std::min(m_nCurColor, m_nColorCount - 1));
    m_pCells->update();
}

// Unlike a click on a cell, this sends no message to the view. Asking for the colour that is
// already current does nothing, so a page the user has turned to stays in view.
void CColorPaletteBar::SelectColor(int index)
{
    if (index < 0 || index >= m_nColorCount || index == m_nCurColor) return;
    SetCurrentIndex(index);
    m_pCells->update();
}

// Works out the last page and turns to the page of the new current colour. With 20 colours and 8
// cells a page, the last page is 2 with 4 cells, and index 17 falls on page 2, cell 1. The index
// must be below m_nColorCount, and m_nCellsPerPage at least 1.
void CColorPaletteBar::SetCurrentIndex(int index)
{
    const int per = m_nCellsPerPage;
    m_nCellsOnLastPage = m_nColorCount % per;
    m_nLastPage = m_nColorCount / per;
    // An exact fit has no part page: 16 colours at 8 a page make page 1 the last, with 8 cells,
    // not an empty page 2.
    if (m_nCellsOnLastPage == 0) {
        m_nCellsOnLastPage = per;
        --m_nLastPage;
    }
    m_nCurColor = index;
    m_nPage = std::min(index / per, m_nLastPage);
    m_nCurColorPage = m_nPage;
    m_nHighlightCell = m_nCurCell = index - per * m_nPage;
}

void CColorPaletteBar::Layout(int width)
{
    const int usable = std::min(width - 15, 1600);
    // The 185 leaves room for the five buttons after the cells, the last of which ends 174 past
    // the edge. At least one cell is kept, or SetCurrentIndex would divide by zero.
    m_nCellsPerPage = std::max(1, (usable - CELLS_LEFT - 185) / (CELL_WIDTH + CELL_GAP));
    // The current colour may now sit on another page and cell. This also turns back to its page if
    // the user was looking at another.
    SetCurrentIndex(m_nCurColor);
    const int edge = GetCellRect(m_nCellsPerPage - 1).left() + CELL_WIDTH;
    const int offsets[5] = {3, 45, 78, 111, 144};
    for (int i = 0; i < 5; ++i) m_pButtons[2 + i]->setGeometry(edge + offsets[i], CELLS_TOP, 30, 30);
    m_pButtons[0]->setGeometry(10, CELLS_TOP, 31, 30);
    m_pButtons[1]->setGeometry(95, CELLS_TOP, 30, 30);
    m_pCells->update();
}

// Counts the five right-hand buttons back from w, so the last one ends 10 short of it, while
// Layout sets them after the cells.
void CColorPaletteBar::PlaceButtons(int w)
{
    const int xs[7] = {10, 95, w - 185, w - 145, w - 105, w - 73, w - 41};
    const int ws[7] = {31, 30, 30, 30, 30, 30, 31};
    for (int i = 0; i < 7; ++i) m_pButtons[i]->setGeometry(xs[i], CELLS_TOP, ws[i], 30);
}

// Gives the cell on the shown page, or -1 for the gaps, the rest of the bar and the empty slots
// after the last colour. The loop limits match those in Paint, so only drawn cells can be hit.
int CColorPaletteBar::HitCell(const QPoint& p) const
{
    const int first = m_nPage * m_nCellsPerPage;
    for (int i = 0; i < m_nCellsPerPage && first + i < m_nColorCount; ++i)
        if (GetCellRect(i).contains(p)) return i;
    return -1;
}

// Makes a cell of the shown page current without turning the page: cell 3 on page 2 with 8 cells a
// page is colour 19. Callers must rule out the -1 of HitCell first.
void CColorPaletteBar::SelectCell(int cell)
{
    m_nHighlightCell = m_nCurCell = cell;
    m_nCurColor = cell + m_nCellsPerPage * m_nPage;
    m_nCurColorPage = m_nPage;
    m_pCells->update();
}

void CColorPaletteBar::OnLButtonDown(const QPoint& p)
{
    const int cell = HitCell(p);
    if (cell < 0) return;
    SelectCell(cell);
    g_FrameServices().SendViewMessage(WM_PALETTE_PICK, 0, m_nCurColor);
}

// Selects the cell as a left click does, but sends no pick message. The dialog gets a byte copy of
// the table, so leaving it without IDOK keeps the bar's table as it was.
void CColorPaletteBar::OnRButtonDown(const QPoint& p)
{
    const int cell = HitCell(p);
    if (cell < 0) return;
    SelectCell(cell);
    QVariantMap v;
    v[QStringLiteral("m_ThreadTable")] = QByteArray(reinterpret_cast<const char*>(m_Palette), sizeof m_Palette);
    v[QStringLiteral("m_nCurrentIndex")] = m_nCurColor;
    v[QStringLiteral("m_nColorCount")] = m_nColorCount;
    if (g_DialogSeam().DoModal("CEmbColorParaDlg", v, this) == IDOK) {
        // Only a whole table is taken back.
        const QByteArray edited = v.value(QStringLiteral("m_ThreadTable")).toByteArray();
        if (edited.size() == (qsizetype)sizeof m_Palette) {
            std::memcpy(m_Palette, edited.constData(), sizeof m_Palette);
            g_FrameServices().SendViewMessage(WM_PALETTE_EDIT, 1, reinterpret_cast<LPARAM>(m_Palette));
        }
    }
    m_pCells->update();
}

// Repaints only when the mouse enters another cell or leaves the cells, not at each move. Off the
// cells the rectangle is null, which Paint takes as no hover.
void CColorPaletteBar::OnMouseMove(const QPoint& p)
{
    const int cell = HitCell(p);
    const QRect hover = cell < 0 ? QRect() : GetCellRect(cell);
    if (hover == m_rcHover) return;
    m_rcHover = hover;
    m_pCells->update();
}

void CColorPaletteBar::OnMouseLeave()
{
    if (m_rcHover.isNull()) return;
    m_rcHover = QRect();
    m_pCells->update();
}

// Passes the key on as a virtual key; a held key's repeats differ from the first press in bit 30
// of the second argument. Accepting the event stops Qt from offering it to the parent widgets.
void CColorPaletteBar::OnKeyDown(QKeyEvent* e)
{
    const UINT vk = AfxVirtualKeyFromQt(e->key(), (e->modifiers() & Qt::KeypadModifier) ? 1 : 0);
    g_FrameServices().ForwardPaneKey(vk, e->isAutoRepeat() ? 0x40000001 : 1, e->key());
    e->accept();
}

void CColorPaletteBar::OnButton(UINT id)
{
    // Turning pages leaves the current colour alone. Its frame shows only on its own page;
    // elsewhere -1 matches no cell.
    auto showPage = [this] {
        m_nHighlightCell = m_nPage == m_nCurColorPage ? m_nCurCell : -1;
        m_pCells->update();
    };
    switch (id) {
    case 33596:
        if (g_FrameServices().GetActiveEmbView())
            if (CCommandRegistry* reg = g_FrameServices().GetCommands()) reg->TriggerCommand(33225);
        break;
    case 33593: {
        WaitCursor wait;
        m_nPage = m_nPage > 0 ? m_nPage - 1 : m_nLastPage;
        showPage();
        break;
    }
    case 33594: {
        WaitCursor wait;
        m_nPage = m_nPage < m_nLastPage ? m_nPage + 1 : 0;
        showPage();
        break;
    }
    case 33592:
        if (m_nColorCount >= MAX_COLORS) break;
        // Adding only uncovers the next entry of the table, with whatever it holds. The count must
        // rise before SetCurrentIndex, which derives the last page from it.
        ++m_nColorCount;
        SetCurrentIndex(m_nColorCount - 1);
        g_FrameServices().SendViewMessage(WM_PALETTE_EDIT, 2, reinterpret_cast<LPARAM>(m_Palette));
        m_pCells->update();
        break;
    case 33591: {
        WaitCursor wait;
        // Only the last colour can go, and one stays in any case. No message goes out unless the
        // count drops.
        if (m_nColorCount <= 1) {
            SetCurrentIndex(0);
        } else if (!m_bUsed[m_nColorCount - 1]) {
            // A colour the design uses is never removed.
            --m_nColorCount;
            SetCurrentIndex(m_nColorCount - 1);
            g_FrameServices().SendViewMessage(WM_PALETTE_EDIT, 3, reinterpret_cast<LPARAM>(m_Palette));
        }
        m_pCells->update();
        break;
    }
    case 33595: g_FrameServices().SendViewMessage(WM_PALETTE_EDIT, 4, reinterpret_cast<LPARAM>(m_Palette)); break;
    case 33597: g_FrameServices().SendViewMessage(WM_PALETTE_EDIT, 5, reinterpret_cast<LPARAM>(m_Palette)); break;
    default: break;
    }
}

void CColorPaletteBar::Paint(QPainter& dc)
{
    const QRect client = m_pCells->rect();
    dc.fillRect(client, m_pCells->palette().button());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    dc.setFont(font);
    const QPen frame(Qt::black, 2);
    // Shifts shorter numbers right towards the middle: by 9 for one digit, 5 for two, 0 for three.
    // The box is 4 wider than the cell to leave room for the text.
    auto number = [&dc](const QRect& cell, int index, const QColor& colour) {
        const int shown = index + 1;
        const int dx = shown < 10 ? 9 : shown < 100 ? 5 : 0;
        dc.setPen(colour);
        dc.drawText(QRect(cell.left() + dx, cell.top() + 5, cell.width() + 4, cell.height() - 5),
                    Qt::AlignLeft | Qt::AlignTop, QString::number(shown));
    };

    // The current colour's swatch.
    const COLORREF cur = m_Palette[std::clamp(m_nCurColor, 0, MAX_COLORS - 1)].Color;
    // Drawn from m_nCurColor and not from the page, so the current colour stays visible while
    // another page is shown.
    dc.fillRect(m_rcSwatch, ToQColor(cur));
    dc.setPen(frame);
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(m_rcSwatch);
    number(m_rcSwatch, m_nCurColor, TextColorOn(cur));

    const int first = m_nPage * m_nCellsPerPage;
    for (int i = 0; i < m_nCellsPerPage && first + i < m_nColorCount; ++i) {
        const int index = first + i;
        const QRect rc = GetCellRect(i);
        const COLORREF c = m_Palette[index].Color;
        dc.fillRect(rc, ToQColor(c));
        if (i == m_nHighlightCell) {
            dc.setPen(frame);
            dc.setBrush(Qt::NoBrush);
            dc.drawRect(rc);
        } else {
            // A raised edge: light above and left, dark below and right.
            const QPalette& pal = m_pCells->palette();
            dc.setPen(pal.color(QPalette::Light));
            dc.drawLine(rc.topLeft(), rc.topRight());
            dc.drawLine(rc.topLeft(), rc.bottomLeft());
            dc.setPen(Qt::black);
            dc.drawLine(rc.bottomLeft(), rc.bottomRight());
            dc.drawLine(rc.topRight(), rc.bottomRight());
            dc.setPen(pal.color(QPalette::Dark));
            dc.drawLine(rc.left() + 1, rc.bottom() - 1, rc.right() - 1, rc.bottom() - 1);
            dc.drawLine(rc.right() - 1, rc.top() + 1, rc.right() - 1, rc.bottom() - 1);
        }
        const QColor text = TextColorOn(c);
        if (m_bUsed[index]) {
            dc.setPen(QPen(text, 1));
            dc.setBrush(Qt::NoBrush);
            dc.drawEllipse(QRect(QPoint(rc.left() + 4, rc.top() + 4), QPoint(rc.right() - 3, rc.bottom() - 3)));
        }
        number(rc, index, text);
    }
    if (!m_rcHover.isNull()) {
        dc.setPen(QPen(Qt::black, 1));
        dc.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
        // shrunk by one to stay inside the cell.
        dc.drawRect(m_rcHover.adjusted(0, 0, -1, -1));
    }
}

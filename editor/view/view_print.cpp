/*
 * Plans a print job, draws its pages at ten pixels to the millimetre and paints them on a printer
 * or preview. g_PrintView runs the sequence: g_BeginPrintJob gathers statistics, colours and the
 * optional grey design picture and fills the plan, g_PrintPage draws one page by number, and
 * g_EndPrintJob releases what was gathered. These steps share s_job, so one job exists at a time
 * and the page helpers work only between begin and end. Pages run in the order design, colour
 * list, colour blocks. Layout code measures y downwards, and the small drawing helpers negate it
 * for the device context.
 */
#include "view/view_print.h"

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVariantMap>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "formats/preview/design_head.h"
#include "model/nrvstyle.h"
#include "records/colorway.h"
#include "records/draw_para.h"
#include "records/stitch_list_helpers.h"
#include "records/utilities.h"
#include "view/nrvembview.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

constexpr int HEADER = 20;      // millimetres
constexpr int FOOTER = 8;
constexpr int CELL_W = 42;
constexpr int CELL_H = 36;
// A block cell is 420 by 360 tenths of a millimetre, so a picture of this size placed 5 in from
// the left leaves 5 on the right as well.
constexpr int THUMB_W = 410;    // pixels of the grey design picture in every colour block cell
constexpr int THUMB_H = 350;

// What a job keeps between its first and last page.
struct PrintJob {
    CDesignInfo info;
    CPen pen;
    CFont font1;
    CFont font2;
    CDC dcThumb;
    CBitmap bmpThumb;
    // The bitmap the context held at first. It has to go back in before the context is deleted.
    CBitmap* oldThumb = nullptr;
    bool hasThumb = false;
};
// Set from g_BeginPrintJob to g_EndPrintJob. g_PrintPage tests it; the helpers below it use it
// untested.
std::unique_ptr<PrintJob> s_job;

std::function<void(QDialog*)> s_observer;
// Holds the layout accepted in the page setup dialog. Once set, it takes precedence over the
// orientation in the print options.
std::optional<QPageLayout> s_setupLayout;

// ---- drawing in tenths of a millimetre, y measured down from the page's top edge -------------------

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, -y1);
    dc->LineTo(x2, -y2);
}

// The four edges, the right one at right - 1.
void Frame(CDC* dc, const CRect& r)
{
    Line(dc, r.left, r.top, r.right - 1, r.top);
    Line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
    Line(dc, r.right - 1, r.bottom, r.left, r.bottom);
    Line(dc, r.left, r.bottom, r.left, r.top);
}

// With y negated the fill starts from the bottom edge: top 200 and bottom 240 become a start of
// -240 and a height of 40, which reaches up to -200.
void Fill(CDC* dc, const CRect& r, COLORREF colour) { dc->FillSolidRect(r.left, -r.bottom, r.Width(), r.Height(), colour); }

// Writes text at x, y (its top-left); answers the x just after it.
int Text(CDC* dc, int x, int y, const CString& text)
{
    // The width is measured in the font now selected, so the right font must be in the context
    // before the call.
    dc->TextOut(x, -y, text);
    return x + dc->GetTextExtent(text).cx;
}

void LabelValue(CDC* dc, int x, int y, const CString& label, const CString& value, int gap)
{
    // The value starts where the label ends, so labels of different lengths from the resources do
    // not run into it.
    const int end = Text(dc, x, y, label);
    Text(dc, end + gap, y, value);
}

CString Int(int v)
{
    CString s;
    s.Format(L"%d", v);
    return s;
}

// Design units (1/1000 mm) as millimetres.
CString Mm(int v)
{
    CString s;
    s.Format(L"%0.2f%s", v / 100.0 / 10.0, L" mm");
    return s;
}

CString Ansi(const char* text)
{
    CString s;
    g_AnsiToCString(s, text);
    return s;
}

CRect PageRect(const NRV_PRINT_PLAN& pl) { return CRect(0, 0, pl.nWidth * 10, pl.nHeight * 10); }
CRect HeaderRect(const NRV_PRINT_PLAN& pl) { return CRect(0, 0, pl.nWidth * 10, HEADER * 10); }
CRect FooterRect(const NRV_PRINT_PLAN& pl)
{
    return CRect(0, (pl.nHeight - FOOTER) * 10, pl.nWidth * 10, pl.nHeight * 10);
}
// The column and the design area meet at the same x, (nWidth - nColumn) * 10, and both lie between
// header and footer. A change to one rectangle must be made to the other.
CRect ColumnRect(const NRV_PRINT_PLAN& pl)
{
    return CRect((pl.nWidth - pl.nColumn) * 10, HEADER * 10, pl.nWidth * 10, (pl.nHeight - FOOTER) * 10);
}
CRect DesignAreaRect(const NRV_PRINT_PLAN& pl)
{
    return CRect(0, HEADER * 10, (pl.nWidth - pl.nColumn) * 10, (pl.nHeight - FOOTER) * 10);
}

void WriteTitle(CDC* dc, int titleId)
{
    // Leaves font2 selected, whatever was selected before, so the text that follows a title is in
    // the small font.
    dc->SelectObject(&s_job->font1);
    Text(dc, 2, 30, g_LoadResString(titleId));
    dc->SelectObject(&s_job->font2);
}

void WriteHeaderLine(CDC* dc)
{
    Text(dc, 2, 160, L"Norvane-Studio");
    LabelValue(dc, 300, 160, g_LoadResString(50473), s_job->info.m_strDesignName, 10);
    LabelValue(dc, 900, 160, g_LoadResString(50474), g_PrintPara.m_strDesginName, 10);
    LabelValue(dc, 1500, 160, g_LoadResString(50472), g_PrintPara.m_strCompanyName, 10);
}

void WriteFooter(CDC* dc, const NRV_PRINT_PLAN& pl, int page)
{
    const CRect f = FooterRect(pl);
    // The time is read anew for each footer, so the pages of a long job can carry different times.
    const QDateTime now = QDateTime::currentDateTime();
    CString date;
    date.Format(L"%d-%d-%d  %d:%d:%d", now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                now.time().minute(), now.time().second());
    Text(dc, f.left + 20, f.top + 20, date);
    CString text;
    text.Format(L"%d%s%d", page, L" / ", pl.nTotal);
    Text(dc, f.right - 200, f.top + 20, text);
}

// One row of the colour list: position, code, swatch, explanation, brand.
void WriteColourRow(CDC* dc, CNrvStyle* style, int x[5], int y, int position, int index)
{
    // An index outside the palette is shown as entry 0, so a bad entry in the list still gives a
    // row.
    const COLORWAY_PARA& e = style->m_Palette[index >= 0 && index < PALETTE_SIZE ? index : 0];
    Text(dc, x[0], y, Int(position));
    Text(dc, x[1], y, Ansi(e.Code));
    Fill(dc, CRect(x[2], y, x[2] + 40, y + 40), e.Color);
    Text(dc, x[3], y, Ansi(e.Explain));
    Text(dc, x[4], y, Ansi(e.Brand));
}

void WriteColourHeads(CDC* dc, const int x[5], int y)
{
    const wchar_t* heads[] = {L"#:", L"N#:", L"St", L"Name", L"Chart"};
    for (int i = 0; i < 5; ++i) Text(dc, x[i], y, heads[i]);
}

std::vector<int> PrintColours(CNrvEmbView* view)
{
    std::vector<int> v;
    for (POSITION p = view->m_listPrintColors.GetHeadPosition(); p;) v.push_back(view->m_listPrintColors.GetNext(p));
    return v;
}

// The production sheet: statistics and the colour list from x0.
void WriteSheet(CNrvEmbView* view, CDC* dc, const NRV_PRINT_PLAN& pl, int x0)
{
    CNrvStyle* style = view->GetStyle();
    const CDesignInfo& in = s_job->info;
    WriteTitle(dc, 50471);
    WriteHeaderLine(dc);
    // The order must match the consecutive label strings from 50475 on: value i is written beside
    // string 50475 + i. The 17 lines run from y 200 to 1000, just above the colour heads at 1050.
    // The four sequin counts share one line.
    const CString values[17] = {
        Int(in.m_nStitches),    Int(in.m_nColors),      Mm(in.m_nWidth),  Mm(in.m_nHeight),
        Int(in.m_nColorChanges), Int(in.m_nStops),      Int(in.m_nTrims),
        Int(in.m_nSequinA + in.m_nSequinB + in.m_nSequinC + in.m_nSequinD),
        Mm(in.m_nMaxStitch),    Mm(in.m_nMinStitch),   Mm(in.m_nJumpLength), Mm(in.m_nLeft),
        Mm(in.m_nRight),        Mm(in.m_nTop),         Mm(in.m_nBottom), Mm(in.m_nEndX),
        Mm(in.m_nEndY)};
    for (int i = 0; i < 17; ++i) LabelValue(dc, x0 + 10, 200 + 50 * i, g_LoadResString(50475 + i), values[i], 5);
    if (!style) return;
    const std::vector<int> colours = PrintColours(view);
    // Rows in the second list column. With nSheetRows in the first, the sheet holds 18 + 35 = 53
    // colours in landscape and 35 + 52 = 87 in portrait. PrintColourListPage starts from these
    // sums, so they must change together.
    const int second = pl.bLandscape ? 35 : 52;
    int heads1[5] = {x0 + 10, x0 + 110, x0 + 210, x0 + 280, x0 + 550};
    int row1[5] = {x0 + 4, x0 + 104, x0 + 204, x0 + 280, x0 + 550};
    int heads2[5] = {x0 + 810, x0 + 910, x0 + 1010, x0 + 1080, x0 + 1350};
    int row2[5] = {x0 + 810, x0 + 910, x0 + 1010, x0 + 1080, x0 + 1350};
    WriteColourHeads(dc, heads1, 1050);
    if ((int)colours.size() > pl.nSheetRows) WriteColourHeads(dc, heads2, 205);
    // In landscape, index 17 is the last row of the first column and index 18 opens the second one
    // at y 250 as position 19. Colours past both columns are left to the extra pages.
    for (int i = 0; i < (int)colours.size() && i < pl.nSheetRows + second; ++i) {
        if (i < pl.nSheetRows)
            WriteColourRow(dc, style, row1, 1110 + 50 * i, i + 1, colours[i]);
        else
            WriteColourRow(dc, style, row2, 250 + 50 * (i - pl.nSheetRows), i + 1, colours[i]);
    }
}

void PrepareDesignDraw(CNrvEmbView* view, const NRV_PRINT_PLAN& pl, CDC* dc, DRAW_PARA& dp, int scrollX, int scrollY,
                       double zoom)
{
    // The view fills in its screen settings first and the print options then replace them, so this
    // call has to stay ahead of the assignments.
    view->PrepareDrawPara(&dp, dc, 0, 0);
    const CPrintPara& pp = g_PrintPara;
    dp.bShowOutline = pp.m_bPrintOutline;
    dp.bShowStitchLines = pp.m_bPrintStitchLine;
    dp.bShowStitchPoints = pp.m_bPrintStitchPoint;
    dp.bShowLinks = pp.m_bPrintLinkLine;
    dp.bShowFunctionCodes = pp.m_bPrintFunCode;
    dp.bShow3D = pp.m_bPrint3DView;
    dp.bShowBitmap = pp.m_bPrintImage;
    dp.bShowVector = pp.m_bPrintVector;
    dp.nPrintOption = pp.m_bPrintBack;
    dp.bPrinting = 1;
    dp.bScreen = 0;
    dp.bNoScroll = 1;
    // The scale is design units for each tenth of a millimetre on paper: 100 prints at 1:1, 50 at
    // double size. The scroll values are design units too, which is why the visible rectangle
    // multiplies the page size by zoom: 200 mm at 100 covers 200000 units, or 200 mm of design.
    dp.dScale = zoom;
    dp.rcPrintArea = pl.rcArea;
    dp.nScrollX = scrollX;
    dp.nScrollY = scrollY;
    dp.posCursor = nullptr;
    dp.rcVisibleDesign = CRect(scrollX, scrollY, scrollX + (int)std::lround(pl.nWidth * 10 * zoom),
                               scrollY + (int)std::lround(pl.nHeight * 10 * zoom));
    // Must follow the assignments above, since bShow3D now holds the print option and no longer
    // the screen's.
    if (dp.bShow3D) view->SetupThreadShading(&dp);
}

// The garment picture where the screen last showed it, stretched over its rectangle.
void DrawPrintBackgroundPicture(CNrvEmbView* view, DRAW_PARA& dp)
{
    CNrvStyle* style = view->GetStyle();
    QImage* page = dp.pDC ? dp.pDC->GetImage() : nullptr;
    if (!style || !page || !style->m_bShowBackground || view->m_rcBackPicture.IsRectEmpty()) return;
    // The picture is loaded again for every page drawn. A file that is gone or unreadable leaves
    // the background out without a message.
    const QImage picture(Q(style->m_strBackgroundPath));
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;
    const CRect& r = view->m_rcBackPicture;
    // Turns design units into page units by the same scroll and scale as the design, with y
    // negated, so the picture stays in register with the stitches. LPtoDP then gives pixels,
    // because the painter below works directly on the page image and knows nothing of the map
    // mode.
    POINT corners[2] = {{(LONG)std::lround((r.left - dp.nScrollX) / dp.dScale), (LONG)std::lround((dp.nScrollY - r.top) / dp.dScale)},
                        {(LONG)std::lround((r.right - dp.nScrollX) / dp.dScale),
                         (LONG)std::lround((dp.nScrollY - r.bottom) / dp.dScale)}};
    dp.pDC->LPtoDP(corners, 2);
    QPainter painter(page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y)).normalized(), picture);
}

void DrawDesign(CNrvEmbView* view, DRAW_PARA& dp)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    // The order sets what lies on top: garment picture, then image objects, then the design.
    DrawPrintBackgroundPicture(view, dp);
    if (g_PrintPara.m_bPrintImage) style->DrawImageObjectsForPrint(dp);
    style->DrawDesignForPrint(dp);
}

void PrintTile(CNrvEmbView* view, const NRV_PRINT_PLAN& pl, CDC* dc, int page)
{
    // Tiles are numbered row by row from 1. With two across, page 3 is column 0 of row 1.
    const int column = (page - 1) % pl.nAcross, row = (page - 1) / pl.nAcross;
    const double mag = pl.dMagnify;
    // A tile moves the view by one page width in design units: 200 mm at magnification 2 is 100000
    // units. The step is rounded before it is multiplied, so neighbouring tiles are the same
    // distance apart and the printed sheets join up.
    const int sx = (int)std::lround(pl.nWidth * 1000 / mag) * column + pl.nOffsetX;
    const int sy = (int)std::lround(pl.nHeight * 1000 / mag) * row + pl.nOffsetY;
    const bool first = row == 0, last = row == pl.nDown - 1;
    const CRect pageRc = PageRect(pl);
    // The fill comes first because the header, the footer and the design are drawn over the page
    // after it. On the first and last rows it stops short of the header and footer bands.
    if (g_PrintPara.m_bPrintBack) {
        CRect back = pageRc;
        if (first) back.top = HEADER * 10;
        if (last) back.bottom = (pl.nHeight - FOOTER) * 10;
        Fill(dc, back, (COLORREF)g_clrWorkViewBkColor & 0xFFFFFF);
    }
    if (first) {
        Frame(dc, HeaderRect(pl));
        WriteTitle(dc, 50471);
        WriteHeaderLine(dc);
    }
    if (last) {
        Frame(dc, FooterRect(pl));
        WriteFooter(dc, pl, page);
    }
    // Side lines are drawn only on the outer columns, so that no line cuts through the design
    // where two sheets meet.
    if (column == 0) {
        Line(dc, 0, 0, 0, pageRc.bottom);
        if (pl.nAcross == 1) Line(dc, pageRc.right - 1, 0, pageRc.right - 1, pageRc.bottom);
    }
    if (column == pl.nAcross - 1) Line(dc, pageRc.right - 1, 0, pageRc.right - 1, pageRc.bottom);
    if (pl.nDesignPages == 2 && pl.nExtraPages == 0) {
        Frame(dc, pageRc);
        Frame(dc, FooterRect(pl));
        WriteFooter(dc, pl, page);
    }
    DRAW_PARA dp;
    PrepareDesignDraw(view, pl, dc, dp, sx, sy, pl.dZoom);
    DrawDesign(view, dp);
}

void PrintFitPage(CNrvEmbView* view, const NRV_PRINT_PLAN& pl, CDC* dc)
{
    const CRect area = DesignAreaRect(pl);
    // Design size in millimetres plus 1. The scale is design millimetres for each millimetre of
    // paper, and the tighter direction wins: a 99 by 49 mm design in an inner space of 80 by 200
    // gives 100 / 80 = 1.25 against 50 / 200 = 0.25, so zoom is 125. A small design gets a scale
    // below 1 and is enlarged. A direction with no room left after the margins counts as 1.
    const double dw = std::round(pl.rcArea.Width() / 1000.0 + 1), dh = std::round(pl.rcArea.Height() / 1000.0 + 1);
    const double f = area.Height() / 10.0 - 8, g = area.Width() / 10.0 - 8;
    double scale = std::max(f > 0 ? dh / f : 1.0, g > 0 ? dw / g : 1.0);
    if (!(scale > 0)) scale = 1.0;
    const double zoom = scale * 100;
    if (g_PrintPara.m_bPrintBack) Fill(dc, area, (COLORREF)g_clrWorkViewBkColor & 0xFFFFFF);
    // The design centred in the design area with a 4 mm margin.
    const double innerW = (area.Width() / 10.0 - 8) * 10, innerH = (area.Height() / 10.0 - 8) * 10;
    // The scroll is worked out backwards from the wanted place: the design's left edge shall land
    // at the margin plus half of the spare width, so that distance, times zoom, is taken from the
    // edge's own coordinate.
    const int sx = pl.rcArea.left - (int)std::lround((area.left + 40 + (innerW - pl.rcArea.Width() / zoom) / 2) * zoom);
    const int sy = pl.rcArea.top - (int)std::lround((area.top + 40 + (innerH - pl.rcArea.Height() / zoom) / 2) * zoom);
    WriteSheet(view, dc, pl, ColumnRect(pl).left);
    WriteFooter(dc, pl, 1);
    Frame(dc, HeaderRect(pl));
    Frame(dc, ColumnRect(pl));
    Frame(dc, FooterRect(pl));
    Frame(dc, PageRect(pl));
    DRAW_PARA dp;
    PrepareDesignDraw(view, pl, dc, dp, sx, sy, zoom);
    DrawDesign(view, dp);
}

void PrintColourListPage(CNrvEmbView* view, const NRV_PRINT_PLAN& pl, CDC* dc, int page, int q)
{
    CNrvStyle* style = view->GetStyle();
    WriteTitle(dc, 50471);
    WriteHeaderLine(dc);
    const int groups = pl.bLandscape ? 3 : 2, perGroup = pl.bLandscape ? 35 : 52;
    // Index of the first colour on list page q, counted from 1. Page 1 starts at 53 in landscape
    // and 87 in portrait, just after the colours on the sheet, and each further page moves on by
    // its full load of 3 * 35 = 105 or 2 * 52 = 104.
    const int firstEntry = pl.bLandscape ? 105 * q - 52 : 104 * q - 17;
    const std::vector<int> colours = PrintColours(view);
    for (int g = 0; g < groups; ++g) {
        const int base = 800 * g;
        int heads[5] = {base + 30, base + 130, base + 230, base + 300, base + 570};
        int row[5] = {base + 24, base + 124, base + 224, base + 300, base + 570};
        WriteColourHeads(dc, heads, 205);
        for (int i = 0; i < perGroup && style; ++i) {
            const int entry = firstEntry + g * perGroup + i;
            // This ends one group; the later groups start past the end as well and stop at once,
            // with just their heads written.
            if (entry >= (int)colours.size()) break;
            WriteColourRow(dc, style, row, 270 + 50 * i, entry + 1, colours[entry]);
        }
    }
    WriteFooter(dc, pl, page);
    Frame(dc, HeaderRect(pl));
    Frame(dc, FooterRect(pl));
    Frame(dc, PageRect(pl));
}

void PrintColourBlockPage(CNrvEmbView* view, const NRV_PRINT_PLAN& pl, CDC* dc, int page, int b)
{
    CNrvStyle* style = view->GetStyle();
    const std::vector<int> colours = PrintColours(view);
    if (!g_PrintPara.m_bPrintColorBlock || colours.empty() || !style) return;
    WriteTitle(dc, 50470);
    WriteHeaderLine(dc);
    const int C = pl.nBlockColumns, R = pl.nBlockRows, perPage = R * C;
    // The width not used by cells is shared among C + 1 gaps, in tenths of a millimetre. A 200 mm
    // page has 4 columns, so each gap is (200 - 168) * 10 / 5 = 64. Vertically a cell takes 54 mm,
    // 36 for the picture and 18 for the text below, and 28 mm go to header and footer.
    const int hgap = (pl.nWidth - CELL_W * C) * 10 / (C + 1);
    const int vgap = (pl.nHeight - 54 * R - 28) * 10 / (R + 1);
    const int from = (b - 1) * perPage;
    // The last page takes the remainder: 20 colours at 16 to a page give 16 cells and then 4.
    int count = b == pl.nBlockPages ? s_job->info.m_nColors % perPage : perPage;
    for (int k = 0; k < count; ++k) {
        const int block = from + k;
        // The cell count comes from the statistics and the cells are looked up in the colour list,
        // so the list's own length must be checked too.
        if (block >= (int)colours.size()) break;
        const int i = k / C, j = k % C;
        const int left = (j + 1) * hgap + 420 * j, top = (i + 1) * vgap + (54 * i + 20) * 10;
        Frame(dc, CRect(left, top, left + 420, top + 360));
        if (s_job->hasThumb) {
            // The grey picture goes in by device pixels: at the page's 254 dpi a unit is a pixel.
            POINT at{left + 5, -(top + 4)};
            // The point must be converted while the page's map mode is still set; after the switch
            // to MM_TEXT the same numbers would mean pixels.
            dc->LPtoDP(&at);
            const int mode = dc->SetMapMode(MM_TEXT);
            dc->BitBlt(at.x, at.y, 420, 360, &s_job->dcThumb, 0, 0, SRCCOPY);
            // DrawPrintColorBlock and the text below are given page units with negated y, so the
            // mode has to be back before them.
            dc->SetMapMode(mode);
        }
        // Draws the block over the grey picture and returns the number printed in the cell's last
        // line.
        const int points = view->DrawPrintColorBlock(dc, block, left + 5, -(top + 5));
        const COLORWAY_PARA& e = style->m_Palette[colours[block] >= 0 && colours[block] < PALETTE_SIZE ? colours[block] : 0];
        const int below = top + 360;
        CString number;
        // This is the colour's place in the palette counted from 1, not its position in the print
        // order.
        number.Format(L"%s%d", L"#", colours[block] + 1);
        Text(dc, left + 10, below + 5, number);
        LabelValue(dc, left + 10, below + 40, L"Name:", Ansi(e.Explain), 10);
        LabelValue(dc, left + 10, below + 75, L"N#:", Ansi(e.Code), 10);
        LabelValue(dc, left + 10, below + 105, L"Chart:", Ansi(e.Brand), 10);
        LabelValue(dc, left + 10, below + 140, g_LoadResString(50475), Int(points), 10);
    }
    WriteFooter(dc, pl, page);
    Frame(dc, HeaderRect(pl));
    Frame(dc, FooterRect(pl));
    Frame(dc, PageRect(pl));
}

void DrawThumbnail(CNrvEmbView* view)
{
    // The view's own list is filled and then scaled in place to the picture box, and it stays
    // filled until g_EndPrintJob. A design without stitches returns early and leaves hasThumb
    // false, so the cells are printed without a grey picture.
    CList<CStitchPos, CStitchPos>& stitches = view->m_listPrintStitches;
    stitches.RemoveAll();
    if (CNrvStyle* style = view->GetStyle()) style->GetAllStitches(stitches);
    if (stitches.IsEmpty()) return;
    g_FitStitchesToBox(THUMB_W, THUMB_H, g_GetPointListRect(stitches), stitches);
    PrintJob& job = *s_job;
    job.dcThumb.CreateCompatibleDC(nullptr);
    job.bmpThumb.CreateCompatibleBitmap(&job.dcThumb, THUMB_W, THUMB_H);
    job.oldThumb = job.dcThumb.SelectObject(&job.bmpThumb);
    // A new bitmap has no defined contents, so it is painted white before the line is drawn.
    job.dcThumb.FillSolidRect(0, 0, THUMB_W, THUMB_H, RGB(255, 255, 255));
    // Upright like the block drawn over it.
    std::vector<POINT> pts;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        pts.push_back(POINT{s.x, s.y});
    }
    // A polyline needs two points, so a lone stitch gets a second one a pixel further down.
    if (pts.size() == 1) pts.push_back(POINT{pts[0].x, pts[0].y + 1});
    CPen grey(PS_SOLID, 1, RGB(202, 202, 202));
    CPen* old = job.dcThumb.SelectObject(&grey);
    job.dcThumb.Polyline(pts.data(), (int)pts.size());
    // The pen is local and must be out of the context before it is destroyed at the end of the
    // function.
    job.dcThumb.SelectObject(old);
    job.hasThumb = true;
}

void PresetPrinter(QPrinter* printer)
{
    // Only the paper size and the orientation are taken from the saved layout, not its margins.
    if (s_setupLayout) {
        printer->setPageSize(s_setupLayout->pageSize());
        printer->setPageOrientation(s_setupLayout->orientation());
        return;
    }
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(g_PrintPara.m_bPrintHorizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int RunDialog(QDialog* dialog)
{
    if (s_observer) s_observer(dialog);
    return g_DialogSeam().DoModal(dialog);
}

void OnPrint(CNrvEmbView* view)
{
    QPrinter* printer = g_GetViewPrinter();
    PresetPrinter(printer);
    QPrintDialog dialog(printer, view);
    // The dialog changes the printer itself, so the paper and orientation chosen there reach
    // g_PrintView through the same object.
    if (RunDialog(&dialog) == IDOK) g_PrintView(view, printer);
}

void OnPrintPreview(CNrvEmbView* view)
{
    QPrinter* printer = g_GetViewPrinter();
    PresetPrinter(printer);
    QPrintPreviewDialog dialog(printer, view);
    // Each request runs a whole job from begin to end, so a change of paper or orientation in the
    // preview gives a new plan.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [view](QPrinter* p) { g_PrintView(view, p); });
    RunDialog(&dialog);
}

void OnPrintSetup(CNrvEmbView* view)
{
    QPrinter* printer = g_GetViewPrinter();
    PresetPrinter(printer);
    QPageSetupDialog dialog(printer, view);
    if (RunDialog(&dialog) == IDOK) s_setupLayout = printer->pageLayout();
}

void OnPrintOptions(CNrvEmbView* view)
{
    CPrintPara& p = g_PrintPara;
    // Every key written here is read back after OK under the same name. A new option needs an
    // entry in both places; a key missing from the map would read as 0 or an empty string. Any
    // other answer leaves the settings as they were.
    QVariantMap values{
        {QStringLiteral("m_bPrintOutline"), p.m_bPrintOutline},
        {QStringLiteral("m_bPrintStitchLine"), p.m_bPrintStitchLine},
        {QStringLiteral("m_bPrintStitchPoint"), p.m_bPrintStitchPoint},
        {QStringLiteral("m_bPrintLinkLine"), p.m_bPrintLinkLine},
        {QStringLiteral("m_bPrintFunCode"), p.m_bPrintFunCode},
        {QStringLiteral("m_bPrint3DView"), p.m_bPrint3DView},
        {QStringLiteral("m_bPrintImage"), p.m_bPrintImage},
        {QStringLiteral("m_bPrintVector"), p.m_bPrintVector},
        {QStringLiteral("m_bPrintBack"), p.m_bPrintBack},
        {QStringLiteral("m_bPrintColorBlock"), p.m_bPrintColorBlock},
        {QStringLiteral("m_bPrintHorizontal"), p.m_bPrintHorizontal},
        {QStringLiteral("m_nZoomType"), p.m_nZoomType},
        {QStringLiteral("m_dMagnify"), p.m_dMagnify},
        {QStringLiteral("m_strDesginName"), Q(p.m_strDesginName)},
        {QStringLiteral("m_strCompanyName"), Q(p.m_strCompanyName)},
    };
    if (g_DialogSeam().DoModal("CPrintSetDlg", values, view) != IDOK) return;
    auto i = [&](const char* n) { return values.value(QString::fromLatin1(n)).toInt(); };
    p.m_bPrintOutline = i("m_bPrintOutline");
    p.m_bPrintStitchLine = i("m_bPrintStitchLine");
    p.m_bPrintStitchPoint = i("m_bPrintStitchPoint");
    p.m_bPrintLinkLine = i("m_bPrintLinkLine");
    p.m_bPrintFunCode = i("m_bPrintFunCode");
    p.m_bPrint3DView = i("m_bPrint3DView");
    p.m_bPrintImage = i("m_bPrintImage");
    p.m_bPrintVector = i("m_bPrintVector");
    p.m_bPrintBack = i("m_bPrintBack");
    p.m_bPrintColorBlock = i("m_bPrintColorBlock");
    p.m_bPrintHorizontal = i("m_bPrintHorizontal");
    p.m_nZoomType = i("m_nZoomType");
    p.m_dMagnify = values.value(QStringLiteral("m_dMagnify")).toDouble();
    p.m_strDesginName = C(values.value(QStringLiteral("m_strDesginName")).toString());
    p.m_strCompanyName = C(values.value(QStringLiteral("m_strCompanyName")).toString());
}

}  // namespace

void g_PlanPrintJob(int width, int height, int landscape, const RECT& area, int colourEntries, int colours,
                    int zoomType, double magnify, int colourBlocks, NRV_PRINT_PLAN& plan)
{
    NRV_PRINT_PLAN& pl = plan;
    // The plan is reset first, so values that a branch below does not set keep their defaults,
    // such as the magnification and zoom of a 1:1 print.
    pl = NRV_PRINT_PLAN();
    pl.nWidth = width;
    pl.nHeight = height;
    pl.bLandscape = landscape;
    pl.nZoomType = zoomType;
    pl.rcArea = area;
    pl.nSheetRows = landscape ? 18 : 35;
    const int n = colourEntries;
    // More colours than the first list column holds need a second one 80 mm to its right, hence
    // the 160 mm column. Colours past the second go to extra pages: 200 in landscape give (200 -
    // 52) / 105 + 1 = 2.
    if (n > pl.nSheetRows) {
        pl.nColumn = 160;
        if (landscape)
            pl.nExtraPages = n > 52 ? (n - 52) / 105 + 1 : 0;
        else
            pl.nExtraPages = n > 86 ? (n - 86) / 104 + 1 : 0;
    }
    const long long aw = pl.rcArea.Width(), ah = pl.rcArea.Height();
    const int dw = (int)std::lround(aw / 1000.0 + 1), dh = (int)std::lround(ah / 1000.0 + 1);
    if (colourBlocks) {
        pl.nBlockColumns = width / CELL_W;
        // A row is the 36 mm picture plus half of that again for its text. A height of 287 mm
        // gives (287 - 28) / 54 = 4 rows.
        pl.nBlockRows = (height - FOOTER - HEADER) / (CELL_H + CELL_H / 2);
        // Paper too small for one cell gets no colour block pages.
        if (pl.nBlockColumns > 0 && pl.nBlockRows > 0)
            pl.nBlockPages = colours / (pl.nBlockRows * pl.nBlockColumns) + 1;
    }
    const long long W = width, H = height;
    if (zoomType == 1) {
        pl.nDesignPages = 1;
    } else if (zoomType == 2) {
        // A stored magnification not above 0 prints at 1:1.
        const double m = magnify > 0 ? magnify : 1.0;
        pl.dMagnify = m;
        pl.dZoom = 100.0 / m;
        const int dw2 = (int)std::lround(dw * m), dh2 = (int)std::lround(dh * m);
        // A design of 149 mm gives dw = 150; at magnification 2 that is 300 mm, or 300 / 210 + 1 =
        // 2 pages of 210 mm. The offset then centres it: the two pages span 210000 design units,
        // 61000 more than the design, so the first tile starts 30500 left of it.
        pl.nAcross = W > 0 ? dw2 / (int)W + 1 : 1;
        pl.nDown = H > 0 ? (dh2 + 20) / (int)H + 1 : 1;
        pl.nOffsetX = (int)(area.left - std::llround((pl.nAcross * W * 1000 / m - aw) / 2));
        pl.nOffsetY = (int)(area.top - 20000 - std::llround((pl.nDown * H * 1000 / m - 20000 - ah) / 2));
        pl.nDesignPages = pl.nAcross * pl.nDown + 1;
    } else {
        // One-to-one: the same tiling with 1000 design units to the millimetre. Downwards the
        // header's 20 mm are set aside first: on one 297 mm page a design 99 mm high has 277 - 99
        // = 178 mm to spare and starts 20 + 89 = 109 mm from the top.
        pl.nAcross = W > 0 ? dw / (int)W + 1 : 1;
        pl.nDown = H > 0 ? (dh + 20) / (int)H + 1 : 1;
        pl.nOffsetX = (int)(area.left - (pl.nAcross * W * 1000 - aw) / 2);
        pl.nOffsetY = (int)(area.top - 20 * 1000 - ((pl.nDown * H - 20) * 1000 - ah) / 2);
        // The page added to the tiles is the production sheet, which g_PrintPage draws as the last
        // design page.
        pl.nDesignPages = pl.nAcross * pl.nDown + 1;
    }
    pl.nTotal = pl.nDesignPages + pl.nExtraPages + pl.nBlockPages;
}

int g_BeginPrintJob(CNrvEmbView* view, int widthMm, int heightMm, int landscape, NRV_PRINT_PLAN& plan)
{
    // Ends a job that is still open, so its picture and stitch list are released before the new
    // one replaces it.
    g_EndPrintJob(view);
    s_job = std::make_unique<PrintJob>();
    PrintJob& job = *s_job;
    job.pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // Heights are in the page's units, so these are 6.8 mm for titles and 3.6 mm for other text.
    job.font1.CreateFont(68, 0, 0, 0, 600, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    job.font2.CreateFont(36, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    CNrvStyle* style = view->GetStyle();
    CRect area(0, 0, 0, 0);
    if (style) {
        RECT all;
        style->GetAllObjectsBounds(all);
        area = all;
    }
    // The garment picture belongs to the printed area, so the page count and the centring allow
    // for it as well as for the objects.
    if (!view->m_rcBackPicture.IsRectEmpty()) {
        if (area.IsRectEmpty())
            area = view->m_rcBackPicture;
        else
            area.UnionRect(area, view->m_rcBackPicture);
    }
    view->m_listPrintColors.RemoveAll();
    if (style) style->GetDesignStatistics(job.info, view->m_listPrintColors);
    job.info.m_strDesignName = g_FrameServices().GetDocumentTitle(view->GetDocument());
    view->m_strPrintName = job.info.m_strDesignName;
    if (g_PrintPara.m_bPrintColorBlock) DrawThumbnail(view);
    // The one-to-one type prints at magnification 1, and keeps it.
    if (g_PrintPara.m_nZoomType == 0) g_PrintPara.m_dMagnify = 1.0;
    // Two colour numbers go in: the length of the print list decides the list pages, the count
    // from the statistics the block pages.
    g_PlanPrintJob(widthMm, heightMm, landscape, area, (int)view->m_listPrintColors.GetCount(), job.info.m_nColors,
                   g_PrintPara.m_nZoomType, g_PrintPara.m_dMagnify, g_PrintPara.m_bPrintColorBlock, plan);
    return plan.nTotal;
}

void g_PrintPage(CNrvEmbView* view, const NRV_PRINT_PLAN& pl, CDC* dc, int page)
{
    if (!s_job || !dc || page < 1 || page > pl.nTotal) return;
    // The context's mode, pen, font and background mode are put back at the end. The pen and font
    // belong to the job and must not stay selected when it is freed.
    const int mode = dc->SetMapMode(MM_LOMETRIC);
    CPen* oldPen = dc->SelectObject(&s_job->pen);
    CFont* oldFont = dc->SelectObject(&s_job->font2);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    // With 3 design pages, 1 extra and 2 block pages, page 3 is the sheet, page 4 is list page 1
    // and page 5 is block page 1.
    if (page <= pl.nDesignPages) {
        if (pl.nZoomType == 1) {
            PrintFitPage(view, pl, dc);
        } else if (page == pl.nDesignPages) {
            Frame(dc, HeaderRect(pl));
            Frame(dc, FooterRect(pl));
            Frame(dc, PageRect(pl));
            WriteSheet(view, dc, pl, 2);
            WriteFooter(dc, pl, page);
        } else {
            PrintTile(view, pl, dc, page);
        }
    } else if (page <= pl.nDesignPages + pl.nExtraPages) {
        PrintColourListPage(view, pl, dc, page, page - pl.nDesignPages);
    } else {
        PrintColourBlockPage(view, pl, dc, page, page - pl.nDesignPages - pl.nExtraPages);
    }
    dc->SetBkMode(oldBk);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    dc->SetMapMode(mode);
}

void g_EndPrintJob(CNrvEmbView* view)
{
    // Runs even when no job is open, so the stitch list is emptied in either case.
    if (view) view->m_listPrintStitches.RemoveAll();
    if (!s_job) return;
    if (s_job->hasThumb) {
        // Members are destroyed in reverse order, the bitmap before its context, so the bitmap
        // must be taken out of the context first.
        s_job->dcThumb.SelectObject(s_job->oldThumb);
        s_job->dcThumb.DeleteDC();
    }
    s_job.reset();
}

void g_PrintView(CNrvEmbView* view, QPrinter* printer)
{
    // The sheet is laid out on what the printer can print: inside its margins, from their corner.
    printer->setFullPage(false);
    const QRectF printable = printer->pageRect(QPrinter::Millimeter);
    // Fractions of a millimetre are dropped, so the page never exceeds the printable width or
    // height.
    const int w = (int)printable.width(), h = (int)printable.height();
    const int landscape = printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    NRV_PRINT_PLAN plan;
    const int total = g_BeginPrintJob(view, w, h, landscape, plan);
    QPainter painter;
    if (!painter.begin(printer)) {
        // The job was already begun, so a printer that cannot be opened must still release it.
        g_EndPrintJob(view);
        return;
    }
    // w by h whole millimetres in the printer's pixels.
    const double perMm = printer->resolution() / 25.4;
    const QSize target((int)std::lround(w * perMm), (int)std::lround(h * perMm));
    for (int p = 1; p <= total; ++p) {
        // Starting the painter opens the first page, so a new one is asked for from the second on.
        if (p > 1) printer->newPage();
        // A pixel per 0.1 mm.
        QImage image(w * 10, h * 10, QImage::Format_RGB32);
        // 10000 dots to the metre makes one MM_LOMETRIC unit one pixel, which the block pages rely
        // on when they copy the grey picture by pixels.
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        g_PrintPage(view, plan, &dc, p);
        dc.DeleteDC();
        // The image is scaled here to the printer's resolution: at 600 dpi a 200 mm page becomes
        // 4724 pixels wide.
        painter.drawImage(QRect(0, 0, target.width(), target.height()), image);
    }
    painter.end();
    g_EndPrintJob(view);
}

QPrinter* g_GetViewPrinter()
{
    // One printer serves all the commands and is kept for the program's run, so what a dialog sets
    // on it carries over, apart from the paper size and orientation that PresetPrinter sets again.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return printer;
}

void g_SetPrintDialogObserver(std::function<void(QDialog*)> observer) { s_observer = std::move(observer); }

void g_RegisterViewPrintCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    reg->SetHandler(CCommandRegistry::View, 57607, [view] { OnPrint(view); });
    reg->SetHandler(CCommandRegistry::View, 57609, [view] { OnPrintPreview(view); });
    reg->SetHandler(CCommandRegistry::View, 57606, [view] { OnPrintSetup(view); });
    reg->SetHandler(CCommandRegistry::View, 33008, [view] { OnPrintOptions(view); });
}

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <cstdlib>

#include "afxmsgbox.h"
#include "view/tests/output_route.h"
#include "view/view_print.h"

using namespace outputtest;

namespace {

struct PlanCase {
    int w, h, landscape, areaW, areaH, entries, colours, zoomType;
    double magnify;
    int blocks;
    int across, down, designPages, extraPages, blockPages, column;
};

class PrintRoute : public OutputRoute {
protected:
    void SetUp() override
    {
        OutputRoute::SetUp();
        saved = g_PrintPara;
        g_PrintPara.m_bPrintColorBlock = 0;
        g_PrintPara.m_bPrintHorizontal = 0;
    }
    void TearDown() override
    {
        g_SetPrintDialogObserver(nullptr);
        g_PrintPara = saved;
        OutputRoute::TearDown();
    }
    // A job whose colour list is entries 0 .. n-1 of the palette, each of a colour of its own.
    void ColourJob(int n, int zoomType, NRV_PRINT_PLAN& plan)
    {
        Stitched();
        g_PrintPara.m_nZoomType = zoomType;
        g_BeginPrintJob(view, 210, 297, 0, plan);
        view->m_listPrintColors.RemoveAll();
        for (int i = 0; i < n; ++i) {
            S().m_Palette[i].Color = RGB(i * 2, 100, 250 - i);
            view->m_listPrintColors.AddTail(i);
        }
        g_PlanPrintJob(210, 297, 0, plan.rcArea, n, n, zoomType, 1.0, 0, plan);
    }
    // The page as a 254 dpi picture, also kept for a person to look at.
    QImage Page(const NRV_PRINT_PLAN& plan, int page, const char* name)
    {
        QImage image(plan.nWidth * 10, plan.nHeight * 10, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        g_PrintPage(view, plan, &dc, page);
        dc.DeleteDC();
        if (const char* dir = std::getenv("NRV_TEST_OUTPUT"))
            image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/print_") + QString::fromLatin1(name) +
                       QStringLiteral(".png"));
        return image;
    }
    COLORREF Pixel(const QImage& img, int x, int y)
    {
        const QRgb c = img.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
    CPrintPara saved;
};

int PdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return (int)text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
}

}  // namespace

TEST(PrintPlan, PagesColumnsAndExtraPagesFollowTheDesignAndThePaper)
{
    const PlanCase cases[] = {
        // 250 x 180 mm at 1:1 on portrait A4: two tiles across, one down, and the sheet.
        {210, 297, 0, 250000, 180000, 5, 5, 0, 1.0, 0, 2, 1, 3, 0, 0, 80},
        // 40 entries portrait: wide column, no extra page; 100: one extra page.
        {210, 297, 0, 10000, 10000, 40, 40, 0, 1.0, 0, 1, 1, 2, 0, 0, 160},
        {210, 297, 0, 10000, 10000, 100, 100, 0, 1.0, 0, 1, 1, 2, 1, 0, 160},
        // 53 entries landscape: all on the sheet, and still an extra page.
        {297, 210, 1, 10000, 10000, 53, 53, 0, 1.0, 0, 1, 1, 2, 1, 0, 160},
        // Colour blocks on portrait A4 (5 x 4 cells): 13 colours one page, 20 two.
        {210, 297, 0, 10000, 10000, 13, 13, 1, 1.0, 1, 1, 1, 1, 0, 1, 80},
        {210, 297, 0, 10000, 10000, 20, 20, 1, 1.0, 1, 1, 1, 1, 0, 2, 80},
        // Paper too small for one cell: no colour block pages.
        {40, 297, 0, 10000, 10000, 20, 20, 1, 1.0, 1, 1, 1, 1, 0, 0, 80},
        // A stored magnification of 0 prints as 1: as the 1:1 plan above.
        {210, 297, 0, 250000, 180000, 5, 5, 2, 0.0, 0, 2, 1, 3, 0, 0, 80},
        // Twice the size: 502 mm across three pages.
        {210, 297, 0, 250000, 180000, 5, 5, 2, 2.0, 0, 3, 2, 7, 0, 0, 80},
    };
    for (const PlanCase& c : cases) {
        NRV_PRINT_PLAN p;
        const RECT area{1000, 2000, 1000 + c.areaW, 2000 + c.areaH};
        g_PlanPrintJob(c.w, c.h, c.landscape, area, c.entries, c.colours, c.zoomType, c.magnify, c.blocks, p);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " entries " << c.entries << " type " << c.zoomType);
        EXPECT_EQ(p.nAcross, c.across);
        EXPECT_EQ(p.nDown, c.down);
        EXPECT_EQ(p.nDesignPages, c.designPages);
        EXPECT_EQ(p.nExtraPages, c.extraPages);
        EXPECT_EQ(p.nBlockPages, c.blockPages);
        EXPECT_EQ(p.nColumn, c.column);
        EXPECT_EQ(p.nTotal, c.designPages + c.extraPages + c.blockPages);
    }
    // The 1:1 offset centres the design on the grid of pages, below the header band.
    NRV_PRINT_PLAN p;
    g_PlanPrintJob(210, 297, 0, RECT{0, 0, 250000, 180000}, 0, 0, 0, 1.0, 0, p);
    EXPECT_EQ(p.nOffsetX, -(2 * 210 * 1000 - 250000) / 2);
    EXPECT_EQ(p.nOffsetY, -20000 - ((297 - 20) * 1000 - 180000) / 2);
}

TEST_F(PrintRoute, OneToOneOnPortraitA4PrintsTwoTilesAndTheSheetToPdf)
{
    modeltest::Append(S(), {CPoint(O, O), CPoint(O + 250000, O + 180000)}, 14);
    g_PrintPara.m_nZoomType = 0;
    g_PrintPara.m_dMagnify = 2.5;
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    const QString pdf = dir ? QString::fromLocal8Bit(dir) + QStringLiteral("/print_one_to_one.pdf")
                            : Path(QStringLiteral("one_to_one.pdf"));
    QFile::remove(pdf);
    QPageLayout::Orientation shown = QPageLayout::Landscape;
    g_SetPrintDialogObserver([&](QDialog* d) {
        if (auto* pd = qobject_cast<QPrintDialog*>(d)) {
            shown = pd->printer()->pageLayout().orientation();
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(pdf);
        }
    });
    Seam().m_answers = {IDOK};
    ASSERT_TRUE(Run(57607));
    EXPECT_EQ(shown, QPageLayout::Portrait);
    EXPECT_EQ(PdfPages(pdf), 3);
    EXPECT_DOUBLE_EQ(g_PrintPara.m_dMagnify, 1.0);
}

// File > Print keeps the printer's margins: each page's sheet is a picture of the printable area
// only (0.1 mm a pixel), drawn from the margins' corner, never from the paper's edge.
TEST_F(PrintRoute, ThePrintedSheetKeepsThePrintersMargins)
{
    Stitched();
    g_PrintPara.m_nZoomType = 1;
    const QString pdf = Path(QStringLiteral("margins.pdf"));
    QFile::remove(pdf);
    g_SetPrintDialogObserver([&](QDialog* d) {
        if (auto* pd = qobject_cast<QPrintDialog*>(d)) {
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(pdf);
            pd->printer()->setPageMargins(QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter);
        }
    });
    Seam().m_answers = {IDOK};
    ASSERT_TRUE(Run(57607));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // The page stays A4; its one picture is 170 by 267 mm.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 595[.0]* 842[.0]*\\]"))));
    QStringList sizes;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("/Subtype /Image\\s*/Width (\\d+)\\s*/Height (\\d+)")).globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        sizes << m.captured(1) + QLatin1Char('x') + m.captured(2);
    }
    EXPECT_EQ(sizes, QStringList{QStringLiteral("1700x2670")});
}

TEST_F(PrintRoute, FortyColoursFillTheSheetsTwoGroupsWithoutAnExtraPage)
{
    NRV_PRINT_PLAN plan;
    ColourJob(40, 0, plan);
    EXPECT_EQ(plan.nColumn, 160);
    EXPECT_EQ(plan.nExtraPages, 0);
    const QImage sheet = Page(plan, plan.nDesignPages, "sheet_40");
    // Row 35 closes the first group; row 36 opens the second at the top of the column.
    EXPECT_EQ(Pixel(sheet, 226, 2830), S().m_Palette[34].Color);
    EXPECT_EQ(Pixel(sheet, 1030, 270), S().m_Palette[35].Color);
    EXPECT_EQ(Pixel(sheet, 1030, 470), S().m_Palette[39].Color);
    EXPECT_EQ(Pixel(sheet, 1030, 520), RGB(255, 255, 255));
    g_EndPrintJob(view);
}

TEST_F(PrintRoute, ExtraPageHoldsTheEntriesAfterTheSheet)
{
    NRV_PRINT_PLAN plan;
    ColourJob(100, 1, plan);
    ASSERT_EQ(plan.nExtraPages, 1);
    ASSERT_EQ(plan.nTotal, 2);
    Page(plan, 1, "fit_100");
    const QImage extra = Page(plan, 2, "extra_100");
    // Position 88 heads the page, position 100 is its 13th row, and nothing follows.
    EXPECT_EQ(Pixel(extra, 244, 290), S().m_Palette[87].Color);
    EXPECT_EQ(Pixel(extra, 244, 890), S().m_Palette[99].Color);
    EXPECT_EQ(Pixel(extra, 244, 940), RGB(255, 255, 255));
    g_EndPrintJob(view);
}

TEST_F(PrintRoute, ColourBlocksAddTheirPages)
{
    for (int i = 0; i < 13; ++i) {
        S().m_nCurColorIndex = i;
        Stitched(3, O, O + 1000 * i);
    }
    g_PrintPara.m_nZoomType = 1;
    g_PrintPara.m_bPrintColorBlock = 1;
    NRV_PRINT_PLAN plan;
    g_BeginPrintJob(view, 210, 297, 0, plan);
    EXPECT_EQ(plan.nBlockPages, 1);
    EXPECT_EQ(plan.nTotal, 2);
    const QImage blocks = Page(plan, 2, "blocks_13");
    // The first cell's frame: left at the horizontal gap, top below the header band.
    const int hgap = (210 - 42 * 5) * 10 / 6, vgap = (297 - 54 * 4 - 28) * 10 / 5;
    EXPECT_EQ(Pixel(blocks, hgap + 200, vgap + 200), RGB(0, 0, 0));
    g_EndPrintJob(view);
}

TEST_F(PrintRoute, PageSetupOrientationBecomesTheNextPrintsPreset)
{
    Stitched();
    g_SetPrintDialogObserver([](QDialog* d) {
        if (auto* ps = qobject_cast<QPageSetupDialog*>(d)) ps->printer()->setPageOrientation(QPageLayout::Landscape);
    });
    Seam().m_answers = {IDOK};
    ASSERT_TRUE(Run(57606));
    QPageLayout::Orientation shown = QPageLayout::Portrait;
    g_SetPrintDialogObserver([&](QDialog* d) {
        if (auto* pd = qobject_cast<QPrintDialog*>(d)) shown = pd->printer()->pageLayout().orientation();
    });
    Seam().m_answers = {IDCANCEL};
    ASSERT_TRUE(Run(57607));
    EXPECT_EQ(shown, QPageLayout::Landscape);
    // Back to portrait for the other cases.
    g_SetPrintDialogObserver([](QDialog* d) {
        if (auto* ps = qobject_cast<QPageSetupDialog*>(d)) ps->printer()->setPageOrientation(QPageLayout::Portrait);
    });
    Seam().m_answers = {IDOK};
    ASSERT_TRUE(Run(57606));
}

TEST_F(PrintRoute, PrintOptionsGoThroughTheirDialog)
{
    Seam().m_answers = {IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_nZoomType"), 2}, {QStringLiteral("m_dMagnify"), 1.5},
                                         {QStringLiteral("m_strCompanyName"), QStringLiteral("Mill")}}};
    ASSERT_TRUE(Run(33008));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests[0].className, "CPrintSetDlg");
    EXPECT_EQ(g_PrintPara.m_nZoomType, 2);
    EXPECT_DOUBLE_EQ(g_PrintPara.m_dMagnify, 1.5);
    EXPECT_EQ(g_PrintPara.m_strCompanyName, CString(L"Mill"));
}

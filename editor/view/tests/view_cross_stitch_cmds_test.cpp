// Cross stitch as the user reaches it: command 33608, the picture or the selected curves, the
// colour-reduction dialog and the cell editor answered through the dialog seam.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "globals/resources.h"
#include "afxmsgbox.h"
#include "commands/cross_stitch.h"
#include "dialogs/cross_edit_dlg.h"
#include "dialogs/reduce_color_dlg.h"
#include "globals/settings.h"
#include "model/undo_records.h"
#include "primitives/manual_run.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

constexpr COLORREF kRed = RGB(200, 30, 30), kBlue = RGB(30, 30, 200);

using CellKey = std::tuple<int, int, int, int, uint>;

std::vector<CellKey> Keys(const QVariantList& cells, int dx = 0, int dy = 0)
{
    std::vector<CellKey> out;
    for (const QVariant& v : cells) {
        const QVariantList f = v.toList();
        out.emplace_back(f[0].toInt() + dx, f[1].toInt() + dy, f[2].toInt() + dx, f[3].toInt() + dy, f[4].toUInt());
    }
    return out;
}

class CrossStitchRoute : public OutputRoute {
protected:
    void SetUp() override
    {
        OutputRoute::SetUp();
        savedSize = g_nCrossSize;
    }
    void TearDown() override
    {
        g_nCrossSize = savedSize;
        OutputRoute::TearDown();
    }
    // The reduce dialog's answer: the picture as reduced, and the sizes as typed.
    void AnswerReduce(const QImage& img, double cross, double width, double height)
    {
        QImage stored = img;
        stored.setDotsPerMeterX(11811);
        stored.setDotsPerMeterY(11811);
        Seam().m_answers.push_back(IDOK);
        Seam().m_valueAnswers.push_back({{QStringLiteral("m_colors"), QVariantList{(uint)kRed, (uint)kBlue}},
                                         {QStringLiteral("m_imgReduced"), stored},
                                         {QStringLiteral("m_nReducedDpmX"), 11811},
                                         {QStringLiteral("m_nReducedDpmY"), 11811},
                                         {QStringLiteral("m_dCrossSize"), cross},
                                         {QStringLiteral("m_dPrintWidth"), width},
                                         {QStringLiteral("m_dPrintHeight"), height}});
    }
    static QImage Halves()
    {
        QImage img(60, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) img.setPixel(x, y, x < 30 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
        return img;
    }
    void AddSquare(int l, int t, int r, int b, COLORREF colour)
    {
        CList<CTPoint, CTPoint> pts;
        for (auto [x, y] : {std::pair{l, t}, {r, t}, {r, b}, {l, b}}) pts.AddTail(CTPoint(x, y));
        CVectorPara para;
        para.m_nFillType = 1;
        para.m_clrLine = para.m_clrFill = colour;
        S().AddCurveWithVectorPara(pts, 1, para);
    }
    std::vector<CNrvPManualRun*> Runs()
    {
        std::vector<CNrvPManualRun*> out;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            if (auto* r = dynamic_cast<CNrvPManualRun*>(S().m_listObject.GetNext(p))) out.push_back(r);
        return out;
    }
    // Every leg of every cell sewn and no step longer than a cell's diagonal.
    void ExpectCrosses(const std::vector<CellKey>& cells, int side)
    {
        std::set<std::tuple<int, int, int, int>> steps;
        for (CNrvPManualRun* run : Runs()) {
            const auto& pts = run->GetPoints();
            POSITION p = pts.GetHeadPosition();
            CTPoint prev = pts.GetNext(p);
            while (p) {
                const CTPoint q = pts.GetNext(p);
                EXPECT_LE(std::hypot(q.x - prev.x, q.y - prev.y), side * std::sqrt(2.0) + 2);
                steps.insert({prev.x, prev.y, q.x, q.y});
                steps.insert({q.x, q.y, prev.x, prev.y});
                prev = q;
            }
        }
        for (const auto& [l, t, r, b, c] : cells) {
            EXPECT_TRUE(steps.count({l, t, r, b})) << l << "," << t;
            EXPECT_TRUE(steps.count({l, b, r, t})) << l << "," << t;
        }
    }
    // The runs' needle paths, 20 pixels a millimetre, in their thread colours.
    void SavePicture(const char* name)
    {
        const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
        if (out.isEmpty()) return;
        CRect all(0, 0, 0, 0);
        for (CNrvPManualRun* run : Runs()) {
            RECT b;
            run->GetFullBounds(b);
            all = all.IsRectEmpty() ? CRect(b) : (all.UnionRect(all, CRect(b)), all);
        }
        QImage img(all.Width() / 50 + 40, all.Height() / 50 + 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing);
        for (CNrvPManualRun* run : Runs()) {
            const COLORREF c = S().GetPaletteColor(run->GetColorIndex());
            painter.setPen(QPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)), 1.5));
            QPolygonF line;
            for (POSITION p = run->GetPoints().GetHeadPosition(); p;) {
                const CTPoint q = run->GetPoints().GetNext(p);
                line << QPointF((q.x - all.left) / 50.0 + 20, (q.y - all.top) / 50.0 + 20);
            }
            painter.drawPolyline(line);
        }
        painter.end();
        EXPECT_TRUE(img.save(QString::fromUtf8(out) + QStringLiteral("/") + QString::fromLatin1(name)));
    }
    static QVariantList EditorCells()
    {
        return Seam().m_dialogRequests.back().values.value(QStringLiteral("m_cellData")).toList();
    }
    int savedSize = 0;
};

// The 60 x 30 picture at 2.5 mm crosses and 30 x 15 mm.
std::vector<CellKey> HalvesCells()
{
    std::vector<CellKey> out;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c)
            out.emplace_back(6000000 + c * 2500, 6000000 + r * 2500, 6002500 + c * 2500, 6002500 + r * 2500,
                             (uint)(c < 6 ? kRed : kBlue));
    return out;
}

}  // namespace

TEST_F(CrossStitchRoute, PictureBranchMakesTheGridEditsAndStitchesIt)
{
    const QString path = Path(QStringLiteral("halves.png"));
    ASSERT_TRUE(Halves().save(path));
    AnswerFile(path);
    AnswerReduce(Halves(), 2.5, 30.0, 15.0);
    Seam().m_answers.push_back(IDOK);  // the cell editor, cells as they came
    ASSERT_TRUE(Run(33608));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 2u);
    EXPECT_EQ(Seam().m_dialogRequests[0].className, "CReduceColor2Dlg");
    EXPECT_EQ(Seam().m_dialogRequests[0].values.value(QStringLiteral("m_bCrossMode")).toInt(), 1);
    EXPECT_EQ(Seam().m_dialogRequests[1].className, "CCrossEditDlg");
    EXPECT_EQ(Keys(EditorCells()), HalvesCells());
    EXPECT_EQ(g_nCrossSize, 250);

    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(S().GetPaletteColor(runs[0]->GetColorIndex()), kRed);
    EXPECT_EQ(S().GetPaletteColor(runs[1]->GetColorIndex()), kBlue);
    ExpectCrosses(HalvesCells(), 2500);
    ASSERT_EQ(S().m_listUndo.GetCount(), 1);
    EXPECT_EQ(S().m_listUndo.GetTail()->nOpCode, 206);
    SavePicture("cross_stitch_picture.png");
}

TEST_F(CrossStitchRoute, CurvesBranchSamplesTheSelectedCurvesAndReplacesThemInOneStep)
{
    g_nCrossSize = 250;
    const int X = 5990000, Y = 5970000;
    AddSquare(X, Y, X + 15000, Y + 15000, kRed);
    AddSquare(X + 15000, Y, X + 30000, Y + 15000, kBlue);
    ASSERT_TRUE(S().CanConvertToComplexFill());

    // Cancelled: the curves stay, selected, and nothing is recorded.
    Seam().m_answers.push_back(IDCANCEL);
    ASSERT_TRUE(Run(33608));
    EXPECT_EQ(S().m_listObject.GetCount(), 2);
    EXPECT_EQ(S().m_listUndo.GetCount(), 0);
    EXPECT_TRUE(S().CanConvertToComplexFill());
    // Every cell erased: nothing made, the curves kept.
    Seam().m_answers.push_back(IDOK);
    Seam().m_valueAnswers.push_back({{QStringLiteral("m_cellData"), QVariantList()}});
    ASSERT_TRUE(Run(33608));
    EXPECT_EQ(S().m_listObject.GetCount(), 2);
    EXPECT_EQ(S().m_listUndo.GetCount(), 0);

    Seam().m_answers.push_back(IDOK);
    ASSERT_TRUE(Run(33608));
    ASSERT_EQ(Seam().m_dialogRequests.back().className, "CCrossEditDlg");
    EXPECT_TRUE(Seam().m_fileRequests.empty());
    EXPECT_EQ(Keys(EditorCells()), HalvesCells());
    std::vector<CellKey> moved;
    for (const CellKey& k : Keys(EditorCells(), X - 6000000, Y - 6000000)) moved.push_back(k);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(S().m_listObject.GetCount(), 2);  // the curves were replaced
    ExpectCrosses(moved, 2500);
    SavePicture("cross_stitch_curves.png");

    ASSERT_EQ(S().m_listUndo.GetCount(), 1);
    EXPECT_EQ(S().m_listUndo.GetTail()->nOpCode, 206);
    RECT rc;
    S().Undo(rc);
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
        EXPECT_EQ(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p))->GetObjectType(), 26);
}

TEST_F(CrossStitchRoute, EditedCellsAreStitchedAndSizesTooSmallOrLargeAreHandled)
{
    // The editor hands back one cell of the two; a cross size typed as 0 becomes 0.5 mm.
    const QString path = Path(QStringLiteral("halves.png"));
    ASSERT_TRUE(Halves().save(path));
    AnswerFile(path);
    AnswerReduce(Halves(), 0.0, 0.0, 0.0);
    Seam().m_answers.push_back(IDOK);
    Seam().m_valueAnswers.push_back(
        {{QStringLiteral("m_cellData"), QVariantList{QVariant(QVariantList{6000000, 6000000, 6000500, 6000500, (uint)kBlue})}}});
    ASSERT_TRUE(Run(33608));
    EXPECT_EQ(g_nCrossSize, 50);
    EXPECT_EQ(EditorCells().size(), 20 * 20);  // 10 mm at 0.5 mm
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(S().GetPaletteColor(Runs()[0]->GetColorIndex()), kBlue);

    // Too many cells: refused with a message, no editor, nothing changed.
    Seam().m_dialogRequests.clear();
    AnswerFile(path);
    AnswerReduce(Halves(), 0.5, 100000.0, 10.0);
    ASSERT_TRUE(Run(33608));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    ASSERT_FALSE(Seam().m_shownTexts.empty());
    EXPECT_EQ(Seam().m_shownTexts.back(), g_LoadResString(50987));
    EXPECT_EQ(S().m_listUndo.GetCount(), 1);
}

// The white background deleted in the colour dialog: the shapes' cells keep their size and their
// place in the picture, the very cells they get with the white kept.
TEST_F(CrossStitchRoute, CellsKeepSizeAndPlaceWhenTheDialogDeletesTheBackground)
{
    // 140 x 80 mm at 5 pixels a millimetre: a 64 mm disc and a 42 x 49 mm rectangle on white.
    const QRgb disc = kDiscColour, box = kBoxColour, white = kWhiteColour;
    const QString path = Path(QStringLiteral("disc_box.png"));
    ASSERT_TRUE(SaveDiscAndBoxPicture(path));

    // 2 mm crosses: the columns and rows of the cells whose centres each shape covers.
    struct Shape {
        QRgb colour;
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    const Shape shapes[] = {{disc, 4, 35, 4, 35}, {box, 45, 65, 8, 31}};
    auto rgb = [](QRgb c) { return (uint)RGB(qRed(c), qGreen(c), qBlue(c)); };
    std::map<bool, std::set<CellKey>> shapeCells;
    for (bool deleteWhite : {false, true}) {
        SCOPED_TRACE(deleteWhite ? "white deleted" : "white kept");
        Seam().m_dialogRequests.clear();
        AnswerFile(path);
        // The dialog as the user works it: the white swatch clicked, Delete, then OK.
        {
            CReduceColor2Dlg dlg(C(path));
            dlg.setProperty("m_bCrossMode", 1);
            dlg.setProperty("m_dCrossSize", 2.0);
            dlg.show();
            ASSERT_EQ(dlg.m_bReady, 1);
            ASSERT_EQ(dlg.m_listColors->count(), 3);
            if (deleteWhite) {
                DeleteWhiteSwatch(dlg);
                if (HasFatalFailure()) return;
                ASSERT_EQ(dlg.m_listColors->count(), 2);
            }
            dlg.accept();
            Seam().m_answers.push_back(IDOK);
            QVariantMap back;
            for (const char* name : {"m_colors", "m_imgReduced", "m_nReducedDpmX", "m_nReducedDpmY", "m_dCrossSize",
                                     "m_dPrintWidth", "m_dPrintHeight"})
                back.insert(QString::fromLatin1(name), dlg.property(name));
            Seam().m_valueAnswers.push_back(back);
        }
        Seam().m_answers.push_back(IDCANCEL);  // the cell editor: its cells are all we look at
        ASSERT_TRUE(Run(33608));
        ASSERT_EQ(Seam().m_dialogRequests.back().className, "CCrossEditDlg");
        const std::vector<CellKey> cells = Keys(EditorCells());
        std::map<uint, int> count;
        for (const auto& [l, t, r, b, c] : cells) ++count[c];
        EXPECT_EQ(count[rgb(white)], deleteWhite ? 0 : 70 * 40 - count[rgb(disc)] - count[rgb(box)]);
        for (const Shape& shape : shapes) {
            int c0 = INT_MAX, c1 = INT_MIN, r0 = INT_MAX, r1 = INT_MIN;
            for (const auto& [l, t, r, b, c] : cells) {
                if (c != rgb(shape.colour)) continue;
                ASSERT_EQ(r - l, 2000);
                c0 = std::min(c0, (l - 6000000) / 2000), c1 = std::max(c1, (l - 6000000) / 2000);
                r0 = std::min(r0, (t - 6000000) / 2000), r1 = std::max(r1, (t - 6000000) / 2000);
                shapeCells[deleteWhite].insert({l, t, r, b, c});
            }
            EXPECT_EQ(std::make_tuple(c0, c1, r0, r1),
                      std::make_tuple(shape.firstColumn, shape.lastColumn, shape.firstRow, shape.lastRow));
        }
    }
    EXPECT_EQ(shapeCells[true], shapeCells[false]);
    EXPECT_EQ(S().m_listUndo.GetCount(), 0);
}

TEST(CrossEditDialog, CellsGoThroughTheViewAndComeBackOnClose)
{
    tooltest::EnsureApp();
    const int savedTable = g_GetStringTableLanguage();
    for (int language : {NRV_LANG_BUILTIN, NRV_LANG_ENGLISH}) {
        g_SelectStringTable(language);
        CCrossEditDlg dlg;
        // The tools' tips come from the catalogue of the interface's language.
        EXPECT_EQ(dlg.m_btnTools[0]->toolTip().toStdString(), g_LoadResString(53001).ToUtf8());
        EXPECT_FALSE(dlg.m_btnTools[0]->icon().isNull());
        CCrossEditView::CellList in;
        in.AddTail(g_NewCrossCell(0, 0, 2000, kRed));
        in.AddTail(g_NewCrossCell(0, 1, 2000, kBlue));
        dlg.SetCells(in);
        dlg.show();
        EXPECT_EQ(dlg.m_pEditView->m_CellList.GetCount(), 2);
        EXPECT_EQ(dlg.m_pEditView->GetToolMode(), CCrossEditView::TOOL_PAINT);
        EXPECT_TRUE(dlg.m_btnTools[0]->isChecked());
        dlg.OnStraw();
        EXPECT_TRUE(dlg.m_btnTools[2]->isChecked() && !dlg.m_btnTools[0]->isChecked());
        dlg.OnToolReturned(CCrossEditView::TOOL_ERASE);
        EXPECT_TRUE(dlg.m_btnTools[1]->isChecked() && !dlg.m_btnTools[2]->isChecked());
        EXPECT_EQ(dlg.property("m_cellData").toList().size(), 2);
        dlg.reject();
        CCrossEditView::CellList out;
        dlg.GetCells(out);
        ASSERT_EQ(out.GetCount(), 2);
        g_FreeCrossCells(out);
    }
    g_SelectStringTable(savedTable);
    // A dialog closed with its cells still in it frees them (checked by the sanitizer run).
    CCrossEditDlg kept;
    kept.setProperty("m_cellData", QVariantList{QVariant(QVariantList{0, 0, 10, 10, 5u})});
    kept.show();
    kept.accept();
}

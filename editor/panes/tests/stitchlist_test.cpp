#include <gtest/gtest.h>

#include <QHeaderView>

#include <algorithm>
#include <QMouseEvent>
#include <QTest>

#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "panes/stitchlist_bar.h"
#include "panes/stitchlist_grid.h"
#include "panes/tests/pane_test_support.h"

namespace {

using namespace panetest;
using modeltest::O;

CString Res(int id) { return g_LoadResString(id); }

struct Stitch {
    int x, y;
    int func = 0, extra = 0, kind = 1, needle = 0;
};

// A design of one object whose stitches are the given ones (the links carry none).
struct Design {
    SpyView spy;
    CNrvStyle& style;
    modeltest::KeptRun* obj;
    explicit Design(const std::vector<Stitch>& stitches, std::initializer_list<UINT> watched = {0x466, 0x468, 0x46F})
        : spy(watched), style(*spy.doc.GetStyle())
    {
        std::vector<CPoint> pts;
        for (const Stitch& s : stitches) pts.emplace_back(O + s.x, O + s.y);
        obj = modeltest::Append(style, pts);
        modeltest::ClearLinkStitches(style);
        POSITION p = obj->GetStitch()->m_listStitch.GetHeadPosition();
        for (const Stitch& s : stitches) {
            CStitchPos& st = obj->GetStitch()->m_listStitch.GetNext(p);
            st.nFuncCode = (BYTE)s.func;
            st.nAttrCode = (BYTE)s.extra;
            st.nStitchKind = (BYTE)s.kind;
            st.nNeedle = (BYTE)s.needle;
        }
        style.CountAllStitches();
        style.SetStitchCursor(1);
    }
};

TEST(StitchListRows, OffsetsLengthAngleAndStatus)
{
    Design d({{0, 0}, {3000, 4000}, {1000, 4000}, {5000, 4000}});
    const int savedTable = g_GetStringTableLanguage();
    g_SelectStringTable(NRV_LANG_ENGLISH);
    CVirtualGridCtrl grid;
    grid.SetView(&d.style);
    ASSERT_EQ(grid.GetShownCount(), 4);
    // The first row has no step; a step left and one right both read angle 0.
    EXPECT_EQ(grid.GetCellText(0, 1), CString(L"0.00"));
    EXPECT_EQ(grid.GetAllRow(0).nAngle, 0);
    EXPECT_EQ(grid.GetCellText(1, 0), CString(L"2"));
    EXPECT_EQ(grid.GetCellText(1, 1), CString(L"3.00"));
    EXPECT_EQ(grid.GetCellText(1, 2), CString(L"4.00"));
    EXPECT_EQ(grid.GetCellText(1, 3), CString(L"5.00"));
    EXPECT_EQ(grid.GetAllRow(1).nAngle, -5313);
    EXPECT_EQ(grid.GetAllRow(2).nAngle, 0);
    EXPECT_EQ(grid.GetAllRow(3).nAngle, 0);
    EXPECT_EQ(grid.GetCellText(2, 1), CString(L"-2.00"));

    d.style.SetStitchCursor(2);
    d.spy.services.size.clear();
    grid.SetCurrentStitch(2);
    EXPECT_EQ(grid.GetSelectedRow(), 1);
    ASSERT_FALSE(d.spy.services.size.empty());
    EXPECT_EQ(d.spy.services.size.back(), CString(L"W=3.00 H=4.00 L=5.00 A=-53.13"));
    EXPECT_EQ(d.spy.services.stitchNumber.back(), CString(L"2/ 4"));
    EXPECT_EQ(d.spy.services.info.back(), Res(51208));  // a plain stitch reads "running stitch"
    g_SelectStringTable(savedTable);
    EXPECT_EQ(grid.GetCursorRowText(), Res(51208));
}

TEST(StitchListRows, FunctionTextsFollowTheSequinStateAndColour)
{
    // (function, extra, kind, needle), in sewing order.
    Design d({{0, 0},
              {10, 0, 9},           // sequin on
              {20, 0, 11},          // sequin on again: invalid
              {30, 0, 10},          // off
              {40, 0, 0, 31},       // a drop while off: invalid
              {50, 0, 8, 0, 1, 4},  // change to index 4
              {60, 0},              // plain, colour 4
              {70, 0, 8, 0, 2, 2},  // a jump that changes colour
              {80, 0, 0, 0, 2},     // a plain jump
              {90, 0, 19, 72}});    // bead on with bead C
    CVirtualGridCtrl grid;
    grid.SetView(&d.style);
    ASSERT_EQ(grid.GetShownCount(), 10);
    const CString on = Res(50040), off = Res(50041), invalid = Res(50200);
    struct Case {
        int row;
        CString text;
        int colour;
    };
    const Case cases[] = {
        {0, L" ", 0},
        {1, on + L" ", 0},
        {2, on + invalid + L" ", 0},
        {3, off + L" ", 0},
        {4, CString(L" ") + Res(50202) + invalid, 0},
        {5, CString(L"换色(5) "), 4},
        {6, L" ", 4},
        {7, CString(L"换色(3)  (") + Res(50034) + L")", 2},
        {8, CString(L"  ") + Res(50034), 2},
        {9, Res(51180) + L" " + Res(51195), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(grid.GetCellText(c.row, 4), c.text);
        EXPECT_EQ(grid.GetShownRow(c.row).nColor, c.colour);
        EXPECT_EQ(grid.GetRowColor(c.row), d.style.GetPaletteColor(c.colour));
    }
    // Rows share their texts: ten rows, seven distinct texts.
    EXPECT_EQ(grid.GetShownRow(0).nText, grid.GetShownRow(6).nText);
    grid.m_bBlackText = 1;
    EXPECT_EQ(grid.GetRowColor(5), RGB(0, 0, 0));
}

TEST(StitchListRows, FiltersAndTheCursorRow)
{
    Design d({{0, 0}, {100, 0}, {5000, 0}, {5000, 200000, 15}, {5010, 200000, 0, 0, 2}});
    CVirtualGridCtrl grid;
    grid.SetView(&d.style);
    // Geometry: offsets over 0.30 and under 12.10 (the defaults).
    grid.m_bGeometryFilter = 1;
    grid.Rebuild();
    // Offsets: over 0.30 on either axis and under 12.10 on either axis.
    ASSERT_EQ(grid.GetShownCount(), 2);
    EXPECT_EQ(grid.GetShownRow(0).nStitch, 3);
    EXPECT_EQ(grid.GetShownRow(1).nStitch, 4);
    // By length: over 0.30 and under 12.10 on the length alone.
    grid.m_bGreaterByOffsets = grid.m_bLessByOffsets = 0;
    grid.Rebuild();
    EXPECT_EQ(grid.GetShownCount(), 1);
    grid.m_bGreaterTest = 0;
    grid.Rebuild();
    EXPECT_EQ(grid.GetShownCount(), 4);  // all but the 200 mm step
    grid.m_bLessTest = 0;
    grid.Rebuild();
    EXPECT_EQ(grid.GetShownCount(), 0);
    // Functions: stop and jump.
    grid.m_bGeometryFilter = 0;
    grid.m_bFunctionFilter = 1;
    grid.m_bFunctions[3] = grid.m_bFunctions[2] = 1;
    grid.Rebuild();
    ASSERT_EQ(grid.GetShownCount(), 2);
    EXPECT_EQ(grid.GetShownRow(0).nStitch, 4);
    grid.SetCurrentStitch(5);
    EXPECT_EQ(grid.GetSelectedRow(), 1);
    grid.SetCurrentStitch(2);  // filtered out: nothing selected
    EXPECT_EQ(grid.GetSelectedRow(), -1);
    grid.SetCurrentStitch(99);
    EXPECT_EQ(grid.GetSelectedRow(), -1);
    grid.SetView(nullptr);
    EXPECT_EQ(grid.GetShownCount(), 0);
    EXPECT_EQ(grid.GetAllCount(), 0);
}

// ---- the pane -------------------------------------------------------------------------------------------

struct Pane : Design {
    CStitchlistBar bar{QStringLiteral("list")};
    explicit Pane(const std::vector<Stitch>& stitches) : Design(stitches)
    {
        bar.resize(300, 400);
        bar.show();
        bar.SetView(&style);
        QCoreApplication::processEvents();
    }
    CVirtualGridCtrl* G() const { return bar.GetGrid(); }
    QPoint Cell(int row, int column) const
    {
        return QPoint(G()->columnViewportPosition(column) + 5, G()->rowViewportPosition(row) + 5);
    }
    void Press(Qt::MouseButton b, int row, int column)
    {
        QTest::mouseClick(G()->viewport(), b, Qt::NoModifier, Cell(row, column));
    }
};

std::vector<Stitch> TenStitches()
{
    std::vector<Stitch> v;
    for (int i = 0; i < 10; ++i) v.push_back({i * 100, 0});
    v[4].func = 8;
    v[4].needle = 1;
    v[6].extra = 30;
    return v;
}

TEST(StitchListPane, ClicksKeysAndTheRowContext)
{
    Pane p(TenStitches());
    ASSERT_EQ(p.G()->GetShownCount(), 10);
    p.Press(Qt::LeftButton, 2, 0);
    ASSERT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(p.spy.got[0], Message(0x466, 3, 0));
    p.Press(Qt::LeftButton, 5, 2);  // "Y": nothing
    EXPECT_EQ(p.spy.got.size(), 1u);

    p.spy.got.clear();
    p.spy.view->clearFocus();
    QTest::keyClick(p.G(), Qt::Key_Right);
    ASSERT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(std::get<0>(p.spy.got[0]), 0x46Fu);
    EXPECT_EQ(std::get<1>(p.spy.got[0]), 0x27u);  // VK_RIGHT

    // A right click on a plain stitch: "清除 " alone; on a colour change, with its text.
    CDialogSeam& seam = g_DialogSeam();
    p.spy.got.clear();
    p.Press(Qt::RightButton, 1, 0);
    EXPECT_EQ(p.spy.got[0], Message(0x466, 2, 0));
    EXPECT_EQ(p.bar.GetClearLabel(), Res(51209));
    p.style.SetStitchCursor(5);
    p.Press(Qt::RightButton, 4, 0);
    EXPECT_EQ(p.bar.GetClearLabel(), Res(51209) + Res(50036) + L"(2) ");
    ASSERT_EQ(seam.m_menusShown.size(), 2u);
    const auto& items = seam.m_menusShown[1];
    EXPECT_NE(std::find(items.begin(), items.end(), 33246u), items.end());  // a function to clear
    EXPECT_EQ(std::find(items.begin(), items.end(), 33251u), items.end());  // no sequin
    EXPECT_EQ(std::find(items.begin(), items.end(), 33245u), items.end());
    // A header press clears the row context: the row commands go.
    QTest::mousePress(p.G()->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(p.G()->m_bRowContext, 0);
    p.bar.ShowContextMenu(QPoint());
    const auto& plain = seam.m_menusShown.back();
    EXPECT_EQ(std::find(plain.begin(), plain.end(), 33243u), plain.end());
    EXPECT_EQ(std::find(plain.begin(), plain.end(), 33244u), plain.end());
}

TEST(StitchListPane, FiltersRunToAndEditsThroughTheSeam)
{
    Pane p(TenStitches());
    CDialogSeam& seam = g_DialogSeam();
    // Show functions: colour changes only.
    QVariantList nine;
    for (int i = 0; i < 9; ++i) nine.append(i == 0 ? 1 : 0);
    seam.m_menuAnswers.push_back(33248);
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_abShow"), nine}});
    p.bar.ShowContextMenu(QPoint());
    ASSERT_EQ(p.G()->GetShownCount(), 1);
    EXPECT_EQ(p.G()->GetShownRow(0).nStitch, 5);
    EXPECT_TRUE(p.bar.IsCommandChecked(33248));

    // Show stitches: both tests off shows none; show all brings every row back.
    seam.m_menuAnswers.push_back(33249);
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_bLonger"), 0}, {QStringLiteral("m_bShorter"), 0}});
    p.bar.ShowContextMenu(QPoint());
    EXPECT_EQ(seam.m_dialogRequests.back().className, "CShowStitchDlg");
    EXPECT_DOUBLE_EQ(seam.m_dialogRequests.back().values.value(QStringLiteral("m_dShorterAxial")).toDouble(), 12.1);
    EXPECT_EQ(p.G()->GetShownCount(), 0);
    EXPECT_FALSE(p.G()->m_bFunctionFilter);
    seam.m_menuAnswers.push_back(33247);
    p.bar.ShowContextMenu(QPoint());
    EXPECT_EQ(p.G()->GetShownCount(), 10);

    // Run to 7.
    p.spy.got.clear();
    seam.m_menuAnswers.push_back(33250);
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_nStitchNo"), 7}});
    p.bar.ShowContextMenu(QPoint());
    EXPECT_EQ(seam.m_dialogRequests.back().values.value(QStringLiteral("m_nMaxStitch")).toInt(), 10);
    EXPECT_EQ(p.G()->GetSelectedRow(), 6);
    ASSERT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(p.spy.got[0], Message(0x466, 7, 0));

    // Insert a colour change whose colour dialog is cancelled: the model is not called.
    p.Press(Qt::LeftButton, 2, 0);
    p.style.SetStitchCursor(3);
    const int before = p.style.GetStitchCount();
    const int undo = (int)p.style.m_listUndo.GetCount();
    seam.m_menuAnswers.push_back(33244);
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_nFunction"), 8}, {QStringLiteral("m_nInsertPos"), 1}});
    seam.m_answers.push_back(IDCANCEL);
    p.bar.ShowContextMenu(QPoint());
    EXPECT_EQ(seam.m_dialogRequests.back().className, "CChangeColorDlg");
    EXPECT_EQ(p.style.GetStitchCount(), before);
    EXPECT_EQ((int)p.style.m_listUndo.GetCount(), undo);

    // With the colour chosen, the function goes in, the view hears of it and the rows follow.
    p.spy.got.clear();
    seam.m_menuAnswers.push_back(33244);
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_nFunction"), 8}, {QStringLiteral("m_nInsertPos"), 1}});
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_nColorIndex"), 6}});
    p.bar.ShowContextMenu(QPoint());
    EXPECT_EQ(p.G()->GetCellText(2, 4), CString(L"换色(7) "));
    ASSERT_TRUE(WaitFor([&] { return p.spy.got.size() == 1; }, 1000));
    EXPECT_EQ(p.spy.got[0], Message(0x468, 0, 0));
}

// Every sequin code, the single devices (30 to 44) and the combined ones (45 to 55), can be
// changed from the row's menu; other codes cannot.
TEST(StitchListPane, ModifySequinIsOfferedForEverySequinCode)
{
    const int codes[] = {29, 30, 44, 45, 50, 55, 56};
    std::vector<Stitch> v;
    for (int i = 0; i < 7; ++i) v.push_back({i * 100, 0, 0, codes[i]});
    Pane p(v);
    CDialogSeam& seam = g_DialogSeam();
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(codes[row]);
        p.style.SetStitchCursor(row + 1);
        p.Press(Qt::RightButton, row, 0);
        const auto& items = seam.m_menusShown.back();
        const bool offered = std::find(items.begin(), items.end(), 33251u) != items.end();
        EXPECT_EQ(offered, codes[row] >= 30 && codes[row] <= 55);
    }

    // On a code-50 stitch the chosen sequin replaces it.
    p.style.SetStitchCursor(5);
    seam.m_menuAnswers.push_back(33251);
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_nSequinCode"), 33}});
    p.Press(Qt::RightButton, 4, 0);
    STITCH_CURSOR c;
    p.style.GetStitchCursor(c);
    EXPECT_EQ(c.stitch.nAttrCode, 33);
}

// The move dialog opened by a double click moves the stitch by what the user changed; confirming it
// unchanged, or changed by less than its 0.01 mm step, leaves the design and its undo list alone.
TEST(StitchListPane, MoveStitchDialogActsOnlyOnAChange)
{
    struct Case {
        const char* name;
        double dx, dy;  // added to what the dialog shows, mm
        int dxDesign, dyDesign;
        int undoSteps;
    } cases[] = {
        {"unchanged", 0, 0, 0, 0, 0},
        {"below the step", 0.004, -0.004, 0, 0, 0},
        {"one millimetre right", 1.0, 0, 1000, 0, 1},
        {"half a millimetre up", 0, -0.5, 0, -500, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Pane p(TenStitches());
        CDialogSeam& seam = g_DialogSeam();
        p.style.SetStitchCursor(3);
        const CTPoint before = p.style.GetCursorPosition();
        const int undo = (int)p.style.m_listUndo.GetCount();
        seam.m_answers.push_back(IDOK);
        seam.m_valueAnswers.push_back({{QStringLiteral("m_dX"), 0.1 + k.dx}, {QStringLiteral("m_dY"), k.dy}});
        QTest::mouseDClick(p.G()->viewport(), Qt::LeftButton, Qt::NoModifier, p.Cell(2, 0));
        ASSERT_EQ(seam.m_dialogRequests.back().className, "CMoveSitichDlg");
        EXPECT_EQ(seam.m_dialogRequests.back().values.value(QStringLiteral("m_nStitchNo")).toInt(), 3);
        EXPECT_EQ((int)p.style.m_listUndo.GetCount(), undo + k.undoSteps);
        const CTPoint after = p.style.GetCursorPosition();
        EXPECT_EQ(after.x - before.x, k.dxDesign);
        EXPECT_EQ(after.y - before.y, k.dyDesign);
        QCoreApplication::processEvents();
        const bool told = std::find(p.spy.got.begin(), p.spy.got.end(), Message(0x468, 0, 0)) != p.spy.got.end();
        EXPECT_EQ(told, k.undoSteps > 0);
    }
}

TEST(StitchListPane, AHiddenPaneTakesTheDesignWhenShownAndDropsItOnNull)
{
    Pane p(TenStitches());
    p.bar.hide();
    p.bar.SetView(nullptr);
    EXPECT_EQ(p.G()->GetShownCount(), 0);
    EXPECT_EQ(p.G()->GetStyle(), nullptr);
    p.bar.SetView(&p.style);
    EXPECT_EQ(p.G()->GetShownCount(), 0);  // remembered only
    p.bar.show();
    EXPECT_EQ(p.G()->GetShownCount(), 10);
}

}  // namespace

/*
 * These tests drive CMotifLibView and CInsertChartView as real widgets and check them through
 * public state, sent mouse events and grabbed pixels. The motif tests run against pattern and
 * motif files in a temporary program folder, with message boxes answered from a scripted queue.
 * Expected positions follow from the cell sizes: 92 by 92 plus an 18 pixel label for motifs, 108
 * by 108 plus 14 for characters. The chart tests also call the static SplitContour and DrawGlyph
 * directly, without a widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "afxgdi.h"
#include "afxmsgbox.h"
#include "afxpath.h"
#include "fendral/libraryfiles.h"
#include "globals/dialog_seam.h"
#include "panes/thumbnail_views.h"

namespace {

// Creates the QApplication once per process and leaves it alive, since later tests reuse it.
// QApplication keeps a reference to argc and the argv data, so these must be static and not locals
// that die on return.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Writes the image only when NRV_TEST_OUTPUT names a folder; otherwise it does nothing. No test
// depends on the result.
void SaveOutput(const QImage& img, const char* name)
{
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (!out.isEmpty()) img.save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QLatin1String(name));
}

int CountColour(const QImage& img, QColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)) == c;
    return n;
}

// Pixels of the anti-aliased green lines: green well above red and blue.
int CountGreenish(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            n += c.green() - c.red() > 40 && c.green() - c.blue() > 40;
        }
    return n;
}

// Yields n0 to n(n-1). Tests that only check layout need no files behind these names.
CStringList Names(int n)
{
    CStringList names;
    for (int i = 0; i < n; ++i) names.AddTail(CString::FromUtf8("n" + std::to_string(i)));
    return names;
}

// Library files in a program folder of the test's own, made through the library as its own
// tests make them.
class ThumbnailViews : public ::testing::Test {
protected:
    // The folders must exist before the override points the library at them, because the tests
    // create files there. The trailing slash is part of the program folder string.
    void SetUp() override
    {
        EnsureApp();
        for (const char* d : {"theme", "pattern", "Frame"}) QDir(m_dir.path()).mkpath(QLatin1String(d));
        AfxSetProgramFolderOverride(CString::FromUtf8(m_dir.path().toStdString() + "/"));
        g_DialogSeam().SetScripted(true);
    }
    // Undoes the process-wide state so that leftover answers or the temporary folder do not leak
    // into the next test.
    void TearDown() override
    {
        g_DialogSeam().m_answers.clear();
        g_DialogSeam().SetScripted(false);
        AfxSetProgramFolderOverride(CString());
    }
    QTemporaryDir m_dir;
};

// The row count is names / 6 + 1, so 6 names already count as two rows. With 13 names at height
// 300 the maximum is 110 * 3 - 150 = 180.
TEST_F(ThumbnailViews, ScrollRangeCountsRowsAndLabelBandsSelect)
{
    CMotifLibView view;
    view.resize(600, 300);
    view.show();
    struct Case {
        int names;
        int rows;
    };
    for (const Case c : {Case{13, 3}, Case{6, 2}, Case{5, 1}}) {
        view.SetFileNames(Names(c.names));
        EXPECT_EQ(view.GetScrollMaximum(), 110 * c.rows - 300 / 2) << c.names;
        EXPECT_EQ(view.GetScrollPage(), 150);
    }
    view.SetFileNames(Names(13));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(92 * 2 + 40, 92 + 8));  // cell 2's label
    EXPECT_EQ(view.m_nSelected, 2);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(92 + 40, 110 + 40));  // cell 7's box
    EXPECT_EQ(view.m_nSelected, 7);
    // Column 3 of row 2 would be index 15, but 13 names end at index 12, so HitTest gives -1 and
    // the selection stays at 7.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(92 * 3 + 5, 110 * 2 + 40));  // no cell 15
    EXPECT_EQ(view.m_nSelected, 7);

    // Lower: maximum 330 - 100, page 100.
    view.resize(600, 200);
    // A resize alone keeps the old scroll range; filling the list again computes it for the new
    // height.
    view.SetFileNames(Names(13));
    view.ScrollByWheel(-120);
    EXPECT_EQ(view.GetScrollPos(), 110);
    EXPECT_EQ(view.m_nOffsetY, 110);
    view.ScrollByWheel(-120);
    EXPECT_EQ(view.GetScrollPos(), 230 - 100);  // at most maximum - page
    // At offset 130, row 2 starts at 220 - 130 = 90, so y = 95 lies in the box of cell 12.
    EXPECT_EQ(view.HitTest(QPoint(10, 110 * 2 - 130 + 5)), 12);
    // Two steps up from 130 give 20 and then -90, which is clamped to 0.
    view.ScrollByWheel(120);
    view.ScrollByWheel(120);
    EXPECT_EQ(view.GetScrollPos(), 0);
}

// Removes the middle one of three real pattern files, first refusing and then confirming, and
// checks that list, file, selection and scroll position change together or not at all.
TEST_F(ThumbnailViews, DeleteAsksThroughTheSeamAndOnlyOkRemovesTheFile)
{
    CDefinedSplitList splits;
    auto* s = new CDefinedSplit;
    s->m_listPoint.AddTail(CTPoint(0, 0));
    s->m_listPoint.AddTail(CTPoint(1000, 500));
    splits.AddTail(s);
    for (const wchar_t* n : {L"a", L"b", L"c"}) ASSERT_EQ(g_CreatePatternFile(splits, n), 1);
    // The list holds plain pointers, so the split is deleted by hand once the three files are
    // written.
    delete splits.RemoveHead();
    ASSERT_EQ(g_IsExitPatternFile(L"b"), 1);

    CMotifLibView view;
    view.m_nKind = CMotifLibView::KIND_PATTERN;
    view.resize(600, 100);
    view.show();
    CStringList names;
    // Only a, b and c exist as files. The other four names make a second row, so that there is
    // something to scroll at height 100.
    for (const wchar_t* n : {L"a", L"b", L"c", L"d", L"e", L"f", L"g"}) names.AddTail(n);
    view.SetFileNames(names);
    view.m_nSelected = 1;
    view.ScrollByWheel(-120);
    ASSERT_EQ(view.GetScrollPos(), 110);

    // The answer is queued before DeleteItem because the scripted seam takes it during the call.
    // Cancel returns before the list, the selection or the scroll position is touched.
    g_DialogSeam().m_answers.push_back(IDCANCEL);
    view.DeleteItem(1);
    EXPECT_EQ(view.m_listNames.GetCount(), 7);
    EXPECT_EQ(view.m_nSelected, 1);
    EXPECT_EQ(view.GetScrollPos(), 110);
    EXPECT_EQ(g_IsExitPatternFile(L"b"), 1);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);

    // After OK, c moves up to index 1, and the view starts over at selection 0 and position 0.
    g_DialogSeam().m_answers.push_back(IDOK);
    view.DeleteItem(1);
    EXPECT_EQ(view.m_listNames.GetCount(), 6);
    EXPECT_EQ(view.m_listNames.GetAt(view.m_listNames.FindIndex(1)), CString(L"c"));
    EXPECT_EQ(g_IsExitPatternFile(L"b"), 0);
    EXPECT_EQ(view.m_nSelected, 0);
    EXPECT_EQ(view.GetScrollPos(), 0);

    // An index beyond the list asks nothing but starts over.
    view.m_nSelected = 4;
    view.DeleteItem(20);
    EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 2u);
    EXPECT_EQ(view.m_nSelected, 0);

    const QImage img = view.grab().toImage();
    SaveOutput(img, "motif_lib_view_patterns.png");
    EXPECT_GT(CountGreenish(img), 0);  // the pattern's green line
}

TEST_F(ThumbnailViews, MotifSequinDropsShowRedRingsAndDamagedFilesDrawNothing)
{
    ASSERT_EQ(g_CreateMotifFolder(L"Roses"), 1);
    // Builds a zigzag of five stitches in which only the third carries the given attribute code.
    auto make = [](BYTE attr) {
        CList<CStitchPos, CStitchPos> st;
        for (int i = 0; i < 5; ++i) {
            CStitchPos p(i * 2000, (i % 2) * 3000);
            if (i == 2) p.nAttrCode = attr;
            st.AddTail(p);
        }
        return st;
    };
    // 30 is the lowest code that gets a ring and 29 the highest that does not, so the pair pins
    // the threshold.
    auto drop = make(30), plain = make(29);
    ASSERT_EQ(g_CreateMotifFile(drop, L"Roses", L"drop"), 1);
    ASSERT_EQ(g_CreateMotifFile(plain, L"Roses", L"plain"), 1);
    // A damaged motif file: a few stray bytes.
    {
        QFile f(m_dir.path() + QStringLiteral("/theme/Roses/broken.mif"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x05\x00\x00", 3);
    }

    CMotifLibView view;
    view.resize(600, 150);
    view.show();
    CStringList names;
    for (const wchar_t* n : {L"drop", L"plain", L"broken"}) names.AddTail(n);
    view.SetMotifFolder(L"Roses", names);
    const QImage img = view.grab().toImage();
    SaveOutput(img, "motif_lib_view.png");
    const QColor red(255, 0, 0);
    // Each copy cuts out one 92 pixel box without its label: drop at x = 0, plain at 92, broken at
    // 184.
    EXPECT_GT(CountColour(img.copy(0, 0, 92, 92), red), 0);
    EXPECT_EQ(CountColour(img.copy(92, 0, 92, 92), red), 0);
    EXPECT_GT(CountGreenish(img.copy(92, 0, 92, 92)), 0);
    EXPECT_EQ(CountGreenish(img.copy(184, 0, 92, 92)), 0);
}

TEST(InsertChartView, OneContourSplitsAtItsValueOrAtHalf)
{
    CList<CTPoint, CTPoint> pts;
    // Types 0 and 2 count as anchors, so the points at indices 0, 3, 4, 5, 6 and 7 are anchors 0
    // to 5, and the type 3 points go along with the rail being filled.
    const BYTE kinds[] = {0, 3, 3, 2, 0, 0, 2, 0};
    for (int i = 0; i < 8; ++i) pts.AddTail(CTPoint(i * 10, 0, kinds[i]));
    CList<int, int> values, a, b;
    auto split = [&](CList<int, int>& v) {
        CList<CTPoint, CTPoint> ra, rb;
        CInsertChartView::SplitContour(pts, v, ra, rb);
        return std::make_pair((int)ra.GetCount(), (int)rb.GetCount());
    };
    // No values: k is half the point count (4): anchors 0..3 before, anchor 4 (the seventh point) on.
    EXPECT_EQ(split(values), std::make_pair(6, 2));
    values.AddTail(9);
    values.AddTail(2);  // the last value counts
    // With k = 2 the second rail starts at anchor 2, which is the point at index 4, so the eight
    // points split 4 and 4.
    EXPECT_EQ(split(values), std::make_pair(4, 4));
}

TEST(InsertChartView, GlyphsAreDrawnAsRailsAndAClickEmitsTheCharacter)
{
    EnsureApp();
    // One cell with one contour, no values: the two rails and their closing lines.
    CList<CCharCell, CCharCell> cells;
    CCharCell cell;
    CCharPath path;
    for (auto [x, y] : {std::pair{0, 0}, {300, 0}, {600, 0}, {600, 900}, {300, 900}, {0, 900}})
        path.m_listPoint.AddTail(CTPoint(x, y));
    cell.m_listPath.AddTail(path);
    cells.AddTail(cell);
    // 98 is the thumbnail size of a chart cell: 108 less a 5 pixel margin on both sides.
    QImage img(98, 98, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        CDC dc;
        dc.AttachImage(&img);
        CInsertChartView::DrawGlyph(&dc, cells);
    }
    SaveOutput(img, "insert_chart_glyph.png");
    // 900 high: scaled to 86, centred: x from 5 + (86 - 57) / 2 = 19 to 76, y from 5 to 91.
    EXPECT_EQ(QColor(img.pixel(19, 50)), QColor(Qt::black));  // closing line A first - B last
    EXPECT_EQ(QColor(img.pixel(76, 50)), QColor(Qt::black));  // A last - B first
    EXPECT_EQ(QColor(img.pixel(40, 5)), QColor(Qt::black));
    // Lies between the rails and stays white, as the glyph is outlined and not filled.
    EXPECT_EQ(QColor(img.pixel(47, 50)), QColor(Qt::white));

    CInsertChartView view;
    view.resize(500, 300);
    view.show();
    CList<UINT, UINT> codes;
    for (UINT c : {UINT('A'), UINT('B'), UINT(0x4E2D)}) codes.AddTail(c);
    view.SetCharList(codes);
    EXPECT_EQ(view.m_nSelected, -1);
    QStringList got;
    QObject::connect(&view, &CInsertChartView::CharClicked, [&](const QString& s) { got << s; });
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(108 * 2 + 50, 108 + 5));  // label of cell 2
    // A second click on the selected cell changes no selection but must still emit, hence the two
    // equal strings expected below.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(108 * 2 + 50, 50));      // again
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(108 + 50, 50));         // not a select
    EXPECT_EQ(got, (QStringList{QString(QChar(0x4E2D)), QString(QChar(0x4E2D))}));
    EXPECT_EQ(view.m_nSelected, 2);
    const QImage shown = view.grab().toImage();
    SaveOutput(shown, "insert_chart_view.png");
    // The selection colour covers the label background and the frame of cell 2.
    EXPECT_GT(CountColour(shown, QColor(0, 120, 215)), 0);

    // An empty list leaves nothing to draw but keeps the selection.
    view.SetCharList(CList<UINT, UINT>());
    EXPECT_EQ(view.GetItemCount(), 0);
    EXPECT_EQ(view.m_nSelected, 2);
}

}  // namespace

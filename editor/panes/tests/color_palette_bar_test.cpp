#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <cstring>

#include "model/nrvstyle.h"
#include "panes/color_palette_bar.h"
#include "panes/tests/pane_test_support.h"

namespace {

using namespace panetest;

// The bar as the frame makes it, its painted area 700 pixels wide.
struct Palette {
    SpyView spy{0x469, 0x46A};
    CColorPaletteBar bar{QStringLiteral("palette")};
    Palette()
    {
        bar.resize(700, 40);
        bar.GetCellArea()->resize(700, 33);
        bar.Layout(700);
    }
    void Click(Qt::MouseButton button, int cell)
    {
        QTest::mouseClick(bar.GetCellArea(), button, Qt::NoModifier, bar.GetCellRect(cell).center());
    }
    void Press(UINT id) { bar.GetButton(id)->click(); }
};

TEST(PaletteBar, PagesWrapAndTheCurrentFrameShowsOnlyOnItsPage)
{
    Palette p;
    EXPECT_EQ(p.bar.GetCellsPerPage(), 11);
    EXPECT_EQ(p.bar.GetColorCount(), 64);
    EXPECT_EQ(p.bar.GetLastPage(), 5);  // six pages
    EXPECT_EQ(p.bar.GetHighlightedCell(), 0);
    for (int i = 0; i < 5; ++i) p.Press(33594);
    EXPECT_EQ(p.bar.GetPage(), 5);
    EXPECT_EQ(p.bar.GetHighlightedCell(), -1);
    EXPECT_EQ(p.bar.HitCell(p.bar.GetCellRect(9).center()), -1);  // 64 = 5 x 11 + 9
    p.Press(33594);
    EXPECT_EQ(p.bar.GetPage(), 0);
    EXPECT_EQ(p.bar.GetHighlightedCell(), 0);
    p.Press(33593);
    EXPECT_EQ(p.bar.GetPage(), 5);

    // A click on a cell of the page picks its index; a narrow bar still shows one cell.
    p.Click(Qt::LeftButton, 3);
    EXPECT_EQ(p.bar.GetCurrentColor(), 58);
    ASSERT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(p.spy.got[0], Message(0x469, 0, 58));
    p.bar.Layout(100);
    EXPECT_EQ(p.bar.GetCellsPerPage(), 1);
    EXPECT_EQ(p.bar.GetPage(), 58);
}

TEST(PaletteBar, AddRemoveAndRangesOfTheDesignsCalls)
{
    Palette p;
    p.Press(33592);
    EXPECT_EQ(p.bar.GetColorCount(), 65);
    EXPECT_EQ(p.bar.GetCurrentColor(), 64);
    ASSERT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(std::get<1>(p.spy.got[0]), 2u);

    // A used last colour stays; an unused one goes.
    p.bar.SetUsedColors({64});
    p.Press(33591);
    EXPECT_EQ(p.bar.GetColorCount(), 65);
    EXPECT_EQ(p.spy.got.size(), 1u);
    p.bar.SetUsedColors({});
    p.Press(33591);
    EXPECT_EQ(p.bar.GetColorCount(), 64);
    EXPECT_EQ(p.bar.GetCurrentColor(), 63);
    EXPECT_EQ(std::get<1>(p.spy.got.back()), 3u);

    p.bar.SetColorCount(256);
    p.spy.got.clear();
    p.Press(33592);
    EXPECT_EQ(p.bar.GetColorCount(), 256);
    EXPECT_TRUE(p.spy.got.empty());

    // Counts are clamped to the table; indexes outside the count are ignored.
    p.bar.SetColorCount(1000);
    EXPECT_EQ(p.bar.GetColorCount(), 256);
    p.bar.SetColorCount(0);
    EXPECT_EQ(p.bar.GetColorCount(), 1);
    EXPECT_EQ(p.bar.GetCurrentColor(), 0);
    p.bar.SetColorCount(10);
    p.bar.SelectColor(10);
    p.bar.SelectColor(-1);
    EXPECT_EQ(p.bar.GetCurrentColor(), 0);
    p.bar.SelectColor(9);
    EXPECT_EQ(p.bar.GetCurrentColor(), 9);
    p.Press(33595);
    p.Press(33597);
    ASSERT_EQ(p.spy.got.size(), 2u);
    EXPECT_EQ(std::get<1>(p.spy.got[0]), 4u);
    EXPECT_EQ(std::get<1>(p.spy.got[1]), 5u);
}

TEST(PaletteBar, RightClickEditsTheThreadThroughTheSeam)
{
    Palette p;
    CDialogSeam& seam = g_DialogSeam();
    // Cancelled: the records stay and nothing is sent.
    seam.m_answers.push_back(IDCANCEL);
    p.Click(Qt::RightButton, 2);
    EXPECT_EQ(p.bar.GetCurrentColor(), 2);
    EXPECT_TRUE(p.spy.got.empty());
    ASSERT_EQ(seam.m_dialogRequests.size(), 1u);
    EXPECT_EQ(seam.m_dialogRequests[0].className, "CEmbColorParaDlg");
    EXPECT_EQ(seam.m_dialogRequests[0].values.value(QStringLiteral("m_nCurrentIndex")).toInt(), 2);
    EXPECT_EQ(seam.m_dialogRequests[0].values.value(QStringLiteral("m_nColorCount")).toInt(), 64);

    COLORWAY_PARA edited[256];
    std::memcpy(edited, p.bar.GetPalette(), sizeof edited);
    edited[2].Color = RGB(1, 2, 3);
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back(
        {{QStringLiteral("m_ThreadTable"), QByteArray(reinterpret_cast<const char*>(edited), sizeof edited)}});
    p.Click(Qt::RightButton, 2);
    ASSERT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(std::get<0>(p.spy.got[0]), 0x46Au);
    EXPECT_EQ(std::get<1>(p.spy.got[0]), 1u);
    const auto* sent = reinterpret_cast<const COLORWAY_PARA*>(std::get<2>(p.spy.got[0]));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent[2].Color, RGB(1, 2, 3));
    EXPECT_EQ(p.bar.GetPalette()[2].Color, RGB(1, 2, 3));

    // A short table from the dialog is not taken.
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_ThreadTable"), QByteArray(10, '\0')}});
    p.Click(Qt::RightButton, 2);
    EXPECT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(p.bar.GetPalette()[2].Color, RGB(1, 2, 3));
}

TEST(PaletteBar, PaintsCellsNumbersUsedMarksAndHover)
{
    Palette p;
    p.bar.SetUsedColors({0, 13});
    p.bar.SelectColor(12);  // white, on the second page
    p.bar.OnMouseMove(p.bar.GetCellRect(2).center());
    QImage img = p.bar.GetCellArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString out = OutputPath(QStringLiteral("palette_bar.png"));
    if (!out.isEmpty()) img.save(out);

    // Page 2 holds 11 to 21: cell 1 is white (index 12, current), cell 2 black (13, used).
    const QRect white = p.bar.GetCellRect(1), black = p.bar.GetCellRect(2), green = p.bar.GetCellRect(0);
    EXPECT_EQ(img.pixel(white.left() + 3, white.bottom() - 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(black.left() + 2, black.bottom() - 5), qRgb(0, 0, 0));
    // The used ellipse on black is white at its leftmost point.
    EXPECT_EQ(img.pixel(black.left() + 4, black.center().y()), qRgb(255, 255, 255));
    // Index 11 (0x996633) without a mark.
    EXPECT_EQ(img.pixel(green.left() + 2, green.center().y()), qRgb(0x99, 0x66, 0x33));
    // Numbers: "13" on white in black, "14" on black in white, 5 pixels in from the left. The
    // digits are antialiased in whatever face the machine gives for the family, so ink is any
    // pixel nearer the text colour than the cell's own.
    auto inked = [&img](const QRect& rc, bool bDarkInk) {
        int n = 0;
        for (int y = rc.top() + 5; y < rc.bottom() - 4; ++y)
            for (int x = rc.left() + 5; x < rc.right() - 4; ++x) {
                const int gray = qGray(img.pixel(x, y));
                n += bDarkInk ? gray < 128 : gray > 127;
            }
        return n;
    };
    EXPECT_GT(inked(white, true), 10);
    EXPECT_GT(inked(black, false), 10);
    // The swatch shows the current white thread.
    EXPECT_EQ(img.pixel(55, 25), qRgb(255, 255, 255));

    // Leaving the cells clears the hover frame.
    EXPECT_FALSE(p.bar.GetHoverRect().isNull());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(p.bar.GetCellArea(), &leave);
    EXPECT_TRUE(p.bar.GetHoverRect().isNull());
}

TEST(PaletteBar, KeysGoToTheViewAndItTakesTheFocus)
{
    Palette p;
    p.spy.view->SetMessageHandler(0x46F, [&p](WPARAM w, LPARAM l) {
        p.spy.got.emplace_back(0x46F, w, l);
        return LRESULT(0);
    });
    QTest::keyClick(p.bar.GetCellArea(), Qt::Key_Delete);
    ASSERT_EQ(p.spy.got.size(), 1u);
    EXPECT_EQ(std::get<0>(p.spy.got[0]), 0x46Fu);
    EXPECT_EQ(std::get<1>(p.spy.got[0]), 0x2Eu);  // VK_DELETE
}

}  // namespace

// Every shape drawn with its tool, given each stitch type its fill tab lists with every other value
// at its factory setting, and saved as a machine file sews its rows: the pieces a long row is cut
// into are stitches, not jumps that carry the machine over the shape, and no run of three jumps
// (which a machine cuts as a trim) falls inside it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <iterator>
#include <string>

#include "app/tests/saved_dst.h"
#include "app/tests/started_frame.h"
#include "dialogs/sheet/fill_page.h"
#include "globals/dialog_seam.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "panes/property_dialog_bar.h"
#include "primitives/nrvprimitive.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

enum Shape { kCircle, kRing, kColumn, kStar };

struct ShapeType {
    Shape shape;
    int type;
    const char* name;
};

// Each shape with every stitch type its fill tab lists (the body checks the list is all here).
constexpr ShapeType kCases[] = {
    {kCircle, FILL_SATIN, "CircleSatin"},       {kCircle, FILL_TATAMI, "CircleTatami"},
    {kCircle, FILL_SAWTOOTH, "CircleZigzag"},   {kCircle, FILL_ECHAR, "CircleEStitch"},
    {kCircle, FILL_TEXTURE, "CircleTexture"},   {kCircle, FILL_LINE, "CircleLine"},
    {kCircle, FILL_CONTOUR, "CircleContour"},   {kRing, FILL_SATIN, "RingSatin"},
    {kRing, FILL_TATAMI, "RingTatami"},         {kRing, FILL_SAWTOOTH, "RingZigzag"},
    {kRing, FILL_ECHAR, "RingEStitch"},         {kRing, FILL_TEXTURE, "RingTexture"},
    {kRing, FILL_LINE, "RingLine"},             {kRing, FILL_CONTOUR, "RingContour"},
    {kColumn, FILL_SATIN, "ColumnSatin"},       {kColumn, FILL_TATAMI, "ColumnTatami"},
    {kColumn, FILL_SAWTOOTH, "ColumnZigzag"},   {kColumn, FILL_ECHAR, "ColumnEStitch"},
    {kColumn, FILL_TEXTURE, "ColumnTexture"},   {kColumn, FILL_LINE, "ColumnLine"},
    {kColumn, FILL_CONTOUR, "ColumnContour"},   {kStar, FILL_SAWTOOTH, "StarZigzag"},
};

bool Listed(Shape shape, int type)
{
    for (const ShapeType& c : kCases)
        if (c.shape == shape && c.type == type) return true;
    return false;
}

class ShapeFillSewing : public frametest::StartedFrameT<::testing::TestWithParam<ShapeType>> {
protected:
    // The tools set the work mode the design's selection commands read: put back as it was.
    void SetUp() override
    {
        m_nMode = g_nWorkMode;
        frametest::StartedFrameT<::testing::TestWithParam<ShapeType>>::SetUp();
    }
    void TearDown() override
    {
        frametest::StartedFrameT<::testing::TestWithParam<ShapeType>>::TearDown();
        g_nWorkMode = m_nMode;
    }
    void Click(CNrvEmbView* view, QPoint at)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    int m_nMode = 0;
};

TEST_P(ShapeFillSewing, SavedAsDstSewsItsRows)
{
    const ShapeType& param = GetParam();
    ASSERT_TRUE(Start());
    F()->show();
    ProcessEventsFor(20);
    Choose(57600);  // File > New
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* s = view->GetStyle();
    ASSERT_FALSE(s->HasObjects());

    // The shape with its tool, about 60 mm across: 113 pixels are 30 mm, 47 pixels 12.5 mm.
    const QPoint c = view->viewport()->rect().center();
    int width = 600, height = 600;  // tenths of a millimetre
    switch (param.shape) {
    case kCircle:  // Tool > Circle: the centre, a point 30 mm away, Enter
        Choose(32987);
        Click(view, c);
        Click(view, c + QPoint(113, 0));
        QTest::keyClick(view, Qt::Key_Return);
        break;
    case kRing:  // Tool > Ring: outer 30 mm, Enter, inner 16 mm, Enter
        Choose(32989);
        Click(view, c);
        Click(view, c + QPoint(113, 0));
        QTest::keyClick(view, Qt::Key_Return);
        Click(view, c + QPoint(60, 0));
        QTest::keyClick(view, Qt::Key_Return);
        break;
    case kColumn:  // Tool > Opposite-Side Input: three pairs across a 60 x 25 mm column, Enter
        Choose(32860);
        for (int x : {-113, 0, 113}) {
            Click(view, c + QPoint(x, -47));
            Click(view, c + QPoint(x, 47));
        }
        QTest::keyClick(view, Qt::Key_Return);
        height = 250;
        break;
    case kStar:  // Tool > Star: the centre, a point 30 mm above, Enter
        Choose(32884);
        Click(view, c);
        Click(view, c - QPoint(0, 113));
        QTest::keyClick(view, Qt::Key_Return);
        break;
    }
    ASSERT_EQ(s->m_listObject.GetCount(), 1);
    auto* shape = dynamic_cast<CNrvPrimitive*>(s->m_listObject.GetHead());
    ASSERT_NE(shape, nullptr);

    // The selection tool, Edit > Select All, stitches on; the pane's stitch type box, then Apply.
    Choose(32850);
    Choose(32982);
    ASSERT_TRUE(shape->IsSelected());
    if (!shape->IsGenerated()) Choose(32911);
    view->UpdatePropertyBar(-1);
    CPropertyStitchFillDlg* page = F()->m_wndPropertyBar->FillPage();
    auto* combo = page->findChild<QComboBox*>(QStringLiteral("3020"));
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_TRUE(Listed(param.shape, combo->itemData(i).toInt())) << "type " << combo->itemData(i).toInt();
    combo->setFocus();
    for (int i = 0; i < combo->count() && !page->PanelOfType(param.type)->isVisibleTo(page); ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(page->PanelOfType(param.type)->isVisibleTo(page));
    F()->m_wndPropertyBar->Button(CPropertyDialogBar::ID_APPLY)->click();
    ProcessEventsFor(20);
    CStitchFillType now;
    shape->GetFillType(now);
    ASSERT_EQ(now.m_nStitchType, param.type);
    ASSERT_GT(shape->GetStitchCount(), 0);

    // Other > Save as DST.
    const QString path = m_dir.filePath(QStringLiteral("shape.dst"));
    g_DialogSeam().m_fileAnswers.push_back({TRUE, C(path), 1});
    Choose(33691);
    const frametest::SavedDst dst = frametest::ReadSavedDst(path);
    ASSERT_TRUE(dst.read);
    EXPECT_NEAR(dst.width, width, 25);
    EXPECT_NEAR(dst.height, height, 25);
    ASSERT_TRUE(dst.ended);
    ASSERT_GT(dst.records, 100);
    EXPECT_LE(dst.jumps * 20, dst.records) << dst.jumps << " jumps in " << dst.records << " records";
    EXPECT_EQ(dst.jumpRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryShapeAndType, ShapeFillSewing, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShapeType>& info) { return std::string(info.param.name); });

}  // namespace

// A complex fill drawn with its tool, given another stitch type in the property pane with every other
// value at its factory setting, and saved as a machine file sews its rows: they are stitches, not
// jumps that carry the machine over the shape without sewing it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>

#include "app/tests/saved_dst.h"
#include "app/tests/started_frame.h"
#include "dialogs/sheet/fill_page.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"
#include "panes/property_dialog_bar.h"
#include "primitives/complex.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

constexpr double kPi = 3.141592653589793;

struct PaneType {
    int type;
    const char* name;
};

class ComplexFillSewing : public frametest::StartedFrameT<::testing::TestWithParam<PaneType>> {
protected:
};

TEST_P(ComplexFillSewing, PentagonSavedAsDstSewsItsRows)
{
    ASSERT_TRUE(Start());
    F()->show();
    ProcessEventsFor(20);
    Choose(57600);  // File > New
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* s = view->GetStyle();
    ASSERT_FALSE(s->HasObjects());

    // Tool > Complex Fill: a pentagon of radius 109 pixels (about 55 x 52 mm), Enter three times.
    Choose(32864);
    const QPoint c = view->viewport()->rect().center();
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / 5;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          c + QPoint((int)std::lround(109 * std::cos(a)), (int)std::lround(109 * std::sin(a))));
    }
    for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(s->m_listObject.GetCount(), 1);
    auto* fill = dynamic_cast<CNrvPComplex*>(s->m_listObject.GetHead());
    ASSERT_NE(fill, nullptr);

    // The selection tool, Edit > Select All, stitches on; the pane's stitch type box, then Apply.
    Choose(32850);
    Choose(32982);
    ASSERT_TRUE(fill->IsSelected());
    if (!fill->IsGenerated()) Choose(32911);
    view->UpdatePropertyBar(-1);
    CPropertyStitchFillDlg* page = F()->m_wndPropertyBar->FillPage();
    auto* combo = page->findChild<QComboBox*>(QStringLiteral("3020"));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    for (int i = 0; i < combo->count() && !page->PanelOfType(GetParam().type)->isVisibleTo(page); ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(page->PanelOfType(GetParam().type)->isVisibleTo(page));
    F()->m_wndPropertyBar->Button(CPropertyDialogBar::ID_APPLY)->click();
    ProcessEventsFor(20);
    CStitchFillType now;
    fill->GetFillType(now);
    ASSERT_EQ(now.m_nStitchType, GetParam().type);
    ASSERT_GT(fill->GetStitchCount(), 0);

    // Other > Save as DST.
    const QString path = m_dir.filePath(QStringLiteral("pentagon.dst"));
    g_DialogSeam().m_fileAnswers.push_back({TRUE, C(path), 1});
    Choose(33691);
    const frametest::SavedDst dst = frametest::ReadSavedDst(path);
    ASSERT_TRUE(dst.read);
    // The header's extents, in tenths of a millimetre.
    EXPECT_NEAR(dst.width, 550, 20);
    EXPECT_NEAR(dst.height, 520, 20);
    ASSERT_TRUE(dst.ended);
    ASSERT_GT(dst.records, 300);
    EXPECT_LE(dst.jumps * 20, dst.records) << dst.jumps << " jumps in " << dst.records << " records";
    EXPECT_EQ(dst.jumpRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(PaneTypes, ComplexFillSewing,
                         testing::Values(PaneType{FILL_SAWTOOTH, "Zigzag"}, PaneType{FILL_ECHAR, "EStitch"}),
                         [](const testing::TestParamInfo<PaneType>& info) { return std::string(info.param.name); });

}  // namespace

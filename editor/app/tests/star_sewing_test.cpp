// A star drawn with the factory values and saved as a machine file sews: its rows are stitches, not
// jumps that a machine would cut as trims.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

#include "app/tests/saved_dst.h"
#include "app/tests/started_frame.h"
#include "globals/dialog_seam.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/star.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

class StarSewing : public frametest::StartedFrame {
protected:
    // The tools set the work mode the design's selection commands read: put back as it was.
    void SetUp() override
    {
        m_nMode = g_nWorkMode;
        frametest::StartedFrame::SetUp();
    }
    void TearDown() override
    {
        frametest::StartedFrame::TearDown();
        g_nWorkMode = m_nMode;
    }

    int m_nMode = 0;
};

TEST_F(StarSewing, FactoryStarSavedAsDstIsStitchesWithNoTrimGroups)
{
    ASSERT_TRUE(Start());
    F()->show();
    ProcessEventsFor(20);
    Choose(57600);  // File > New
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* s = view->GetStyle();
    ASSERT_FALSE(s->HasObjects());

    // Tool > Star: the centre, a point 100 pixels above it, Enter.
    Choose(32884);
    const QPoint c = view->viewport()->rect().center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c - QPoint(0, 100));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(s->m_listObject.GetCount(), 1);
    ASSERT_NE(dynamic_cast<CNrvPStar*>(s->m_listObject.GetHead()), nullptr);

    // Other > Save as DST.
    const QString path = m_dir.filePath(QStringLiteral("star.dst"));
    g_DialogSeam().m_fileAnswers.push_back({TRUE, C(path), 1});
    Choose(33691);
    const frametest::SavedDst dst = frametest::ReadSavedDst(path);
    ASSERT_TRUE(dst.read);
    // The header's extents, in tenths of a millimetre: the star is 52.9 mm across.
    EXPECT_NEAR(dst.width, 529, 2);
    EXPECT_NEAR(dst.height, 529, 2);
    ASSERT_TRUE(dst.ended);
    // Every row of 1 mm spacing round the outline, each cut into pieces of at most 12.1 mm.
    EXPECT_GT(dst.stitches, 1300);
    EXPECT_EQ(dst.jumpRuns, 0);
    EXPECT_LE(dst.jumps, 2);
}

}  // namespace

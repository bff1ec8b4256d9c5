// A star drawn with the factory values and saved as a machine file sews: its rows are stitches, not
// jumps that a machine would cut as trims.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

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
    // The menu bar's item of a command, with its top-level menu opened as a user opens it.
    QAction* MenuItem(UINT id)
    {
        std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
            for (QAction* a : menu->actions()) {
                if (a->menu()) {
                    if (QAction* in = find(a->menu())) return in;
                } else if (a->data().toUInt() == id && a->isVisible()) {
                    return a;
                }
            }
            return nullptr;
        };
        for (QAction* top : F()->menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu || !find(menu)) continue;
            emit menu->aboutToShow();
            QAction* a = find(menu);
            emit menu->aboutToHide();
            return a;
        }
        return nullptr;
    }
    void Choose(UINT id)
    {
        QAction* a = MenuItem(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        ProcessEventsFor(20);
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
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dst = f.readAll();
    ASSERT_GT(dst.size(), 512);

    // The header's extents, in tenths of a millimetre: the star is 52.9 mm across.
    auto extent = [&](const char* key) {
        const int at = dst.indexOf(key);
        return at < 0 || at >= 512 ? -1 : dst.mid(at + 3, 5).trimmed().toInt();
    };
    EXPECT_NEAR(extent("+X:") + extent("-X:"), 529, 2);
    EXPECT_NEAR(extent("+Y:") + extent("-Y:"), 529, 2);

    // The records: bit 7 of the third byte marks a jump, bits 7 and 6 a colour change, 0xF3 the end.
    int stitches = 0, jumps = 0, run = 0, trimGroups = 0;
    bool ended = false;
    for (int i = 512; i + 2 < dst.size() && !ended; i += 3) {
        const unsigned char b2 = (unsigned char)dst[i + 2];
        if ((ended = b2 == 0xF3)) break;
        const bool jump = (b2 & 0x80) && !(b2 & 0x40);
        if (jump) {
            ++jumps;
            if (++run == 3) ++trimGroups;
        } else {
            run = 0;
            if (!(b2 & 0xC0)) ++stitches;
        }
    }
    ASSERT_TRUE(ended);
    // Every row of 1 mm spacing round the outline, each cut into pieces of at most 12.1 mm.
    EXPECT_GT(stitches, 1300);
    EXPECT_EQ(trimGroups, 0);
    EXPECT_LE(jumps, 2);
}

}  // namespace

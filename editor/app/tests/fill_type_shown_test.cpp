// The stitch type the window shows for an object is the type it sews: the status bar names every
// type an object can be given, and a type that gives the object no stitches is refused with a
// word, the object staying at the type it sews.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/tests/started_frame.h"
#include "dialogs/sheet/fill_page.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "panes/property_dialog_bar.h"
#include "primitives/complex.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

class FillTypeShown : public frametest::StartedFrame {
protected:
    // File > New, then Tool > Complex Fill: a rectangle of the given size in pixels around the
    // middle of the window, Enter three times; the selection tool, Edit > Select All, stitches on.
    void DrawRectangle(int w, int h)
    {
        ASSERT_TRUE(Start());
        F()->show();
        ProcessEventsFor(20);
        Choose(57600);
        view = F()->GetActiveEmbView();
        ASSERT_NE(view, nullptr);
        CNrvStyle* s = view->GetStyle();
        Choose(32864);
        const QPoint c = view->viewport()->rect().center();
        for (QPoint d : {QPoint(-w / 2, -h / 2), QPoint(w / 2, -h / 2), QPoint(w / 2, h / 2), QPoint(-w / 2, h / 2)})
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c + d);
        for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(s->m_listObject.GetCount(), 1);
        fill = dynamic_cast<CNrvPComplex*>(s->m_listObject.GetHead());
        ASSERT_NE(fill, nullptr);
        Choose(32850);
        Choose(32982);
        ASSERT_TRUE(fill->IsSelected());
        if (!fill->IsGenerated()) Choose(32911);
    }
    // The pane's stitch type box stepped with the arrow keys to the type, then Apply.
    void ApplyType(int type)
    {
        view->UpdatePropertyBar(-1);
        CPropertyStitchFillDlg* page = Page();
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("3020"));
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        auto shown = [&] { return page->PanelOfType(type)->isVisibleTo(page); };
        for (int i = 0; i < combo->count() && !shown(); ++i) QTest::keyClick(combo, Qt::Key_Up);
        for (int i = 0; i < combo->count() && !shown(); ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_TRUE(shown()) << type;
        F()->m_wndPropertyBar->Button(CPropertyDialogBar::ID_APPLY)->click();
        ProcessEventsFor(20);
    }
    CPropertyStitchFillDlg* Page() { return F()->m_wndPropertyBar->FillPage(); }
    int Type()
    {
        CStitchFillType now;
        fill->GetFillType(now);
        return now.m_nStitchType;
    }
    // Other > Save as DST.
    QByteArray SaveDst(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        g_DialogSeam().m_fileAnswers.push_back({TRUE, C(path), 1});
        Choose(33691);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }
    QString StatusType() { return QString::fromStdString(F()->GetStatusText(4).ToUtf8()); }
    static QString Name(int id) { return QString::fromStdString(g_LoadResString(id).ToUtf8()); }

    CNrvEmbView* view = nullptr;
    CNrvPComplex* fill = nullptr;
};

struct Refusal {
    int sewn, refused;
    const char* name;
};

class FillTypeRefused : public FillTypeShown, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FillTypeRefused, ThinBandKeepsTheTypeItSewsAndSaysSo)
{
    const Refusal r = GetParam();
    // About 80 x 5 mm.
    DrawRectangle(302, 19);
    RECT b;
    fill->GetBounds(b);
    ASSERT_NEAR(b.right - b.left, 80000, 2000);
    ASSERT_NEAR(b.bottom - b.top, 5000, 600);
    ApplyType(r.sewn);
    ASSERT_EQ(Type(), r.sewn);
    ASSERT_GT(fill->GetStitchCount(), 0);
    // The records after the header, which names the file.
    const QByteArray sewn = SaveDst(QStringLiteral("sewn.dst")).mid(512);
    g_DialogSeam().m_shownTexts.clear();

    ApplyType(r.refused);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(52040));
    // The object, the pane and the status bar show the type that the machine file sews.
    EXPECT_EQ(Type(), r.sewn);
    EXPECT_TRUE(Page()->PanelOfType(r.sewn)->isVisibleTo(Page()));
    EXPECT_FALSE(Page()->PanelOfType(r.refused)->isVisibleTo(Page()));
    EXPECT_TRUE(StatusType().startsWith(Name(r.sewn == FILL_TEXTURE ? 50008 : 50005))) << StatusType().toStdString();
    const QByteArray after = SaveDst(QStringLiteral("after.dst")).mid(512);
    EXPECT_TRUE(after == sewn) << after.size() << " bytes against " << sewn.size();
    // One step, undone as any other.
    EXPECT_TRUE(view->GetStyle()->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Bands, FillTypeRefused,
                         testing::Values(Refusal{FILL_TEXTURE, FILL_MOTIF, "PatternToMotif"},
                                         Refusal{FILL_GRID, FILL_STIPPLING, "GridToCloud"}),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(FillTypeShown, StatusBarNamesEveryTypeTheComplexFillIsGiven)
{
    DrawRectangle(200, 160);
    struct Case {
        int type, text;
    };
    for (const Case c : {Case{FILL_STIPPLING, 50006}, Case{FILL_TOWEL2, 50011}, Case{FILL_SEQUIN, 50020}}) {
        SCOPED_TRACE(c.type);
        ApplyType(c.type);
        ASSERT_EQ(Type(), c.type);
        EXPECT_TRUE(StatusType().startsWith(Name(c.text) + QStringLiteral("   "))) << StatusType().toStdString();
        // And again when the object is selected anew.
        Choose(32983);
        EXPECT_TRUE(StatusType().isEmpty());
        Choose(32982);
        EXPECT_TRUE(StatusType().startsWith(Name(c.text))) << StatusType().toStdString();
    }
}

}  // namespace

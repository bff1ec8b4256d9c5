// A complex fill that was a sequin fill and is given another stitch type in the property pane sews
// that type only: the machine file switches no sequin device on and drops no sequin. So does a
// motif run given a motif without sequins or the plain run type; a run given the motif run type and
// a sequin motif switches the device on for its sequins, and so does a run the user gives Sequin >
// Sequin Effect.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>

#include "app/tests/started_frame.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/outline_page.h"
#include "fendral/libraryfiles.h"
#include "formats/sequin_signals.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"
#include "panels/motif_panels.h"
#include "panes/property_dialog_bar.h"
#include "primitives/complex.h"
#include "primitives/nrv_link.h"
#include "primitives/run_object.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

constexpr double kPi = 3.141592653589793;

// The records of a DST file after its header: sequin device switches (control bits 01) and the
// sequins dropped while the device is on (jump records there).
struct DstSequins {
    int records = 0, switches = 0, drops = 0;
    bool ended = false;
};

DstSequins ReadSequins(const QByteArray& dst)
{
    DstSequins r;
    bool on = false;
    for (int i = 512; i + 2 < dst.size(); i += 3) {
        const unsigned char b2 = (unsigned char)dst[i + 2];
        if ((r.ended = b2 == 0xF3)) break;
        ++r.records;
        if ((b2 & 0xC0) == 0x40) {
            ++r.switches;
            on = !on;
        } else if ((b2 & 0xC0) == 0x80 && on) {
            ++r.drops;
        }
    }
    return r;
}

class SequinFillChange : public frametest::StartedFrame {
protected:
    // The pane's stitch type box stepped with the arrow keys to the type, then Apply.
    void ApplyType(int type)
    {
        view->UpdatePropertyBar(-1);
        CPropertyStitchFillDlg* page = F()->m_wndPropertyBar->FillPage();
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("3020"));
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        auto shown = [&] { return page->PanelOfType(type)->isVisibleTo(page); };
        for (int i = 0; i < combo->count() && !shown(); ++i) QTest::keyClick(combo, Qt::Key_Up);
        for (int i = 0; i < combo->count() && !shown(); ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_TRUE(shown()) << type;
        F()->m_wndPropertyBar->Button(CPropertyDialogBar::ID_APPLY)->click();
        ProcessEventsFor(20);
        CStitchFillType now;
        fill->GetFillType(now);
        ASSERT_EQ(now.m_nStitchType, type);
        ASSERT_GT(fill->GetStitchCount(), 0);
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

    CNrvEmbView* view = nullptr;
    CNrvPComplex* fill = nullptr;
};

TEST_F(SequinFillChange, ZigzagAfterSequinFillSavedAsDstHoldsNoSequin)
{
    ASSERT_TRUE(Start());
    F()->show();
    ProcessEventsFor(20);
    Choose(57600);  // File > New
    view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* s = view->GetStyle();

    // Tool > Complex Fill: a pentagon of radius 109 pixels, Enter three times; selected, stitches on.
    Choose(32864);
    const QPoint c = view->viewport()->rect().center();
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / 5;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          c + QPoint((int)std::lround(109 * std::cos(a)), (int)std::lround(109 * std::sin(a))));
    }
    for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(s->m_listObject.GetCount(), 1);
    fill = dynamic_cast<CNrvPComplex*>(s->m_listObject.GetHead());
    ASSERT_NE(fill, nullptr);
    Choose(32850);
    Choose(32982);
    ASSERT_TRUE(fill->IsSelected());
    if (!fill->IsGenerated()) Choose(32911);

    // As a sequin fill the file drops its sequins between a switch on and a switch off.
    ApplyType(FILL_SEQUIN);
    const DstSequins sequins = ReadSequins(SaveDst(QStringLiteral("sequins.dst")));
    ASSERT_TRUE(sequins.ended);
    ASSERT_GE(sequins.switches, 2);
    ASSERT_GT(sequins.drops, 0);

    // Given Zigzag, nothing of the sequins is left: not in the object, not in its links, not in the file.
    ApplyType(FILL_SAWTOOTH);
    EXPECT_EQ(fill->HasSequins(), 0);
    for (CNrvStitch* st : {fill->GetStitch(), fill->GetInLink() ? fill->GetInLink()->GetStitch() : nullptr,
                           fill->GetOutLink() ? fill->GetOutLink()->GetStitch() : nullptr}) {
        if (!st) continue;
        for (POSITION p = st->m_listStitch.GetHeadPosition(); p;) {
            const CStitchPos& q = st->m_listStitch.GetNext(p);
            EXPECT_FALSE(g_IsSequinOnSignal(q.nFuncCode) || g_IsSequinOffSignal(q.nFuncCode)) << (int)q.nFuncCode;
            EXPECT_FALSE(q.nAttrCode >= 30 && q.nAttrCode <= 55) << (int)q.nAttrCode;
        }
    }
    const DstSequins zigzag = ReadSequins(SaveDst(QStringLiteral("zigzag.dst")));
    ASSERT_TRUE(zigzag.ended);
    EXPECT_GT(zigzag.records, 100);
    EXPECT_EQ(zigzag.switches, 0);
    EXPECT_EQ(zigzag.drops, 0);
}

// The outline page of the pane: a combo stepped with the arrow keys to the entry shown as text.
void StepComboTo(QComboBox* combo, const QString& text)
{
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Up);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), text);
}

TEST_F(SequinFillChange, MotifRunWithoutSequinsSavedAsDstHoldsNoSequin)
{
    ASSERT_TRUE(Start());
    F()->show();
    ProcessEventsFor(20);
    // The motif library: the default motif plain, "sparkle" with a sequin feed at its middle.
    ASSERT_TRUE(QDir().mkpath(m_folder + QStringLiteral("theme/default")));
    auto motif = [](const wchar_t* name, BYTE feed) {
        CList<CStitchPos, CStitchPos> l;
        for (const CStitchPos& p : {CStitchPos(0, 0), CStitchPos(2500, 1500), CStitchPos(5000, 3000), CStitchPos(5000, 0)})
            l.AddTail(p);
        l.GetAt(l.FindIndex(1)).nAttrCode = feed;
        return g_CreateMotifFile(l, L"default", name);
    };
    ASSERT_TRUE(motif(L"motif001", 0));
    ASSERT_TRUE(motif(L"sparkle", 31));

    Choose(57600);  // File > New
    view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* s = view->GetStyle();

    // Tool > Motif Run: a line of three clicks, ended with Enter; selected, stitches on.
    Choose(32874);
    const QPoint c = view->viewport()->rect().center();
    for (const QPoint& d : {QPoint(-150, 0), QPoint(0, 60), QPoint(150, 0)})
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c + d);
    for (int i = 0; i < 3 && s->m_listObject.GetCount() == 0; ++i) QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(s->m_listObject.GetCount(), 1);
    auto* run = dynamic_cast<CNrvPRun*>(s->m_listObject.GetHead());
    ASSERT_NE(run, nullptr);
    Choose(32850);
    Choose(32982);
    ASSERT_TRUE(run->IsSelected());
    if (!run->IsGenerated()) Choose(32911);

    CPropertyStitchOutlineDlg* page = F()->m_wndPropertyBar->OutlinePage();
    auto* panel = dynamic_cast<CStitchMotifRunDlg*>(page->Panel(2));
    ASSERT_NE(panel, nullptr);
    auto apply = [&] {
        F()->m_wndPropertyBar->Button(CPropertyDialogBar::ID_APPLY)->click();
        ProcessEventsFor(20);
        ASSERT_GT(run->GetStitchCount(), 0);
    };
    // The motif list of the pane's motif-run panel, then Apply.
    auto pickMotif = [&](const char* name) {
        view->UpdatePropertyBar(-1);
        ASSERT_TRUE(panel->isVisibleTo(page));
        StepComboTo(panel->m_comboMotif, QString::fromLatin1(name));
        apply();
        CStitchOutlineType now;
        run->GetOutlineType(now);
        ASSERT_EQ(now.m_MotifRun.m_strMotif, CString::FromUtf8(name));
    };
    auto sparkles = [&](const char* file) {
        pickMotif("sparkle");
        ASSERT_EQ(run->HasSequins(), 1);
        const DstSequins sequins = ReadSequins(SaveDst(QString::fromLatin1(file)));
        ASSERT_TRUE(sequins.ended);
        ASSERT_GE(sequins.switches, 2);
    };
    auto noSequins = [&](const char* file) {
        EXPECT_EQ(run->HasSequins(), 0);
        const DstSequins none = ReadSequins(SaveDst(QString::fromLatin1(file)));
        ASSERT_TRUE(none.ended);
        EXPECT_GT(none.records, 10);
        EXPECT_EQ(none.switches, 0);
        EXPECT_EQ(none.drops, 0);
    };

    {
        SCOPED_TRACE("a motif without sequins");
        sparkles("sparkle1.dst");
        pickMotif("motif001");
        noSequins("plain_motif.dst");
    }
    {
        SCOPED_TRACE("the plain run type");
        sparkles("sparkle2.dst");
        view->UpdatePropertyBar(-1);
        StepComboTo(page->Combo(), page->Combo()->itemText(0));
        ASSERT_TRUE(page->Panel(0)->isVisibleTo(page));
        apply();
        CStitchOutlineType now;
        run->GetOutlineType(now);
        ASSERT_EQ(now.m_nStitchType, OUTLINE_RUN);
        noSequins("run.dst");
    }
    {
        // The other way round: a run drawn with Tool > Run and given the motif run type and the
        // sequin motif drops its sequins with the device switched on.
        SCOPED_TRACE("a run given the motif run type");
        Choose(57600);
        view = F()->GetActiveEmbView();
        ASSERT_NE(view, nullptr);
        s = view->GetStyle();
        Choose(32870);
        for (const QPoint& d : {QPoint(-150, 0), QPoint(0, 60), QPoint(150, 0)})
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c + d);
        for (int i = 0; i < 3 && s->m_listObject.GetCount() == 0; ++i) QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(s->m_listObject.GetCount(), 1);
        run = dynamic_cast<CNrvPRun*>(s->m_listObject.GetHead());
        ASSERT_NE(run, nullptr);
        Choose(32850);
        Choose(32982);
        ASSERT_TRUE(run->IsSelected());
        if (!run->IsGenerated()) Choose(32911);
        page = F()->m_wndPropertyBar->OutlinePage();
        panel = dynamic_cast<CStitchMotifRunDlg*>(page->Panel(2));
        ASSERT_NE(panel, nullptr);
        view->UpdatePropertyBar(-1);
        page->Combo()->setFocus();
        for (int i = 0; i < page->Combo()->count() && !panel->isVisibleTo(page); ++i)
            QTest::keyClick(page->Combo(), Qt::Key_Down);
        ASSERT_TRUE(panel->isVisibleTo(page));
        StepComboTo(panel->m_comboMotif, QStringLiteral("sparkle"));
        apply();
        CStitchOutlineType now;
        run->GetOutlineType(now);
        ASSERT_EQ(now.m_nStitchType, OUTLINE_MOTIF_RUN);
        EXPECT_EQ(run->HasSequins(), 1);
        const DstSequins drops = ReadSequins(SaveDst(QStringLiteral("sparkle3.dst")));
        ASSERT_TRUE(drops.ended);
        EXPECT_GE(drops.switches, 2);
        EXPECT_GT(drops.drops, 0);
    }
}

TEST_F(SequinFillChange, SequinEffectSwitchedOnForARunHolds)
{
    ASSERT_TRUE(Start());
    F()->show();
    ProcessEventsFor(20);
    // The default motif of the library, without sequins.
    ASSERT_TRUE(QDir().mkpath(m_folder + QStringLiteral("theme/default")));
    CList<CStitchPos, CStitchPos> motif;
    for (const CStitchPos& p : {CStitchPos(0, 0), CStitchPos(2500, 1500), CStitchPos(5000, 0)}) motif.AddTail(p);
    ASSERT_TRUE(g_CreateMotifFile(motif, L"default", L"motif001"));

    // Tool > Run and Tool > Motif Run: a line of three clicks, ended with Enter; selected, stitches on.
    for (UINT tool : {32870u, 32874u}) {
        SCOPED_TRACE(tool);
        Choose(57600);  // File > New
        view = F()->GetActiveEmbView();
        ASSERT_NE(view, nullptr);
        CNrvStyle* s = view->GetStyle();
        Choose(tool);
        const QPoint mid = view->viewport()->rect().center();
        for (const QPoint& d : {QPoint(-150, 0), QPoint(0, 60), QPoint(150, 0)})
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, mid + d);
        for (int i = 0; i < 3 && s->m_listObject.GetCount() == 0; ++i) QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(s->m_listObject.GetCount(), 1);
        auto* run = dynamic_cast<CNrvPRun*>(s->m_listObject.GetHead());
        ASSERT_NE(run, nullptr);
        Choose(32850);
        Choose(32982);
        ASSERT_TRUE(run->IsSelected());
        if (!run->IsGenerated()) Choose(32911);
        ASSERT_EQ(run->HasSequins(), 0);

        // Sequin > Sequin Effect, which sews the run again: the links switch the sequin device on for it.
        Choose(33298);
        EXPECT_EQ(run->HasSequins(), 1);
        const DstSequins on = ReadSequins(SaveDst(QStringLiteral("effect%1.dst").arg(tool)));
        ASSERT_TRUE(on.ended);
        EXPECT_GE(on.switches, 2);

        // Switched off again, the file switches nothing.
        Choose(33298);
        EXPECT_EQ(run->HasSequins(), 0);
        const DstSequins off = ReadSequins(SaveDst(QStringLiteral("plain%1.dst").arg(tool)));
        ASSERT_TRUE(off.ended);
        EXPECT_GT(off.records, 10);
        EXPECT_EQ(off.switches, 0);
    }
}

}  // namespace

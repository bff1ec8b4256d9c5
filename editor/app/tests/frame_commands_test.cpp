// Commands of the running editor: the scan (over a scanner back end of the test's own) and the
// toolbar boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QWheelEvent>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>

#include <unistd.h>

#include "afxpath.h"
#include "afxsettings.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "dialogs/scan_dlg.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "image/tests/fake_scan_backend.h"
#include "globals/command_registry.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "image/scan_backend.h"
#include "model/nrvstyle.h"
#include "panes/primitivelist_bar.h"
#include "panes/primitivelist_view.h"
#include "primitives/nrvprimitive.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using namespace scantest;

class FrameCommand : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        // A feeder at 150 dpi.
        m_scanner.feeder = true;
        m_scanner.resolution = 150;
        ASSERT_TRUE(Start());
    }

    struct Outcome {
        bool reached = false;
        int acquired = -1;
        CString path;
    };
    // The scan command with a click on "开始扫描"; the dialog ends by itself or, when it stays
    // open, through its close box.
    Outcome Scan()
    {
        Outcome out;
        OnNextModal([&out](QWidget* w) {
            auto* dlg = dynamic_cast<CScanDlg*>(w);
            out.reached = dlg != nullptr;
            if (!dlg) return;
            QPointer<CScanDlg> alive(dlg);
            QObject::connect(dlg, &QDialog::finished, [&out, dlg] {
                out.acquired = dlg->m_bAcquired;
                out.path = dlg->m_strImagePath;
            });
            Click(dlg, 4581);
            // The source's messages arrive through the dialog's queue.
            QCoreApplication::processEvents();
            if (alive && alive->isVisible()) alive->close();
        });
        EXPECT_TRUE(theApp.GetCommands()->TriggerCommand(33342));
        return out;
    }
    int Pictures() const
    {
        CNrvEmbView* view = theApp.GetMainFrame()->GetActiveEmbView();
        if (!view) return -1;
        int n = 0;
        CNrvStyle* s = view->GetStyle();
        for (POSITION p = s->m_listObject.GetHeadPosition(); p;)
            if (static_cast<CNrvPrimitive*>(s->m_listObject.GetNext(p))->GetKind() == PRIM_KIND_IMAGE) ++n;
        return n;
    }

    FakeScannerScope m_scan;
    FakeScanner& m_scanner = m_scan.scanner;
};

}  // namespace

TEST_F(FrameCommand, FirstPageOfAFeedIsSavedAndInsertedAndAScanAgainReplacesIt)
{
    m_scanner.devices = {L"fake:adf"};
    m_scanner.pages = {QSize(30, 20), QSize(50, 40)};
    ASSERT_EQ(Pictures(), 0);
    const Outcome first = Scan();
    EXPECT_TRUE(first.reached);
    EXPECT_EQ(first.acquired, 1);
    // The scanned picture is the user's, in the state folder: the program folder may be read-only.
    const QString file = m_folder + QStringLiteral("user/state/NorvaneDraw/ScanTempImage.bmp");
    EXPECT_EQ(first.path, C(file));
    // Only the first page is taken: the second is never started.
    EXPECT_EQ(m_scanner.next, 1u);
    EXPECT_EQ(QImage(file).size(), QSize(30, 20));
    EXPECT_EQ(Pictures(), 1);
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());

    // Scanning again overwrites the picture.
    m_scanner.pages = {QSize(12, 9)};
    m_scanner.next = 0;
    EXPECT_EQ(Scan().acquired, 1);
    EXPECT_EQ(QImage(file).size(), QSize(12, 9));
    EXPECT_EQ(Pictures(), 2);

    // A picture that cannot be saved is reported, never handed on.
    QFile blocker(m_dir.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folders would go
    blocker.close();
    AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/blocked/")));
    m_scanner.next = 0;
    EXPECT_EQ(Scan().acquired, 0);
    EXPECT_EQ(g_DialogSeam().m_shownTexts, (std::vector<CString>{g_LoadResString(50855)}));
    EXPECT_EQ(Pictures(), 2);
}

// The object list, open beside the design, shows the scanned picture as soon as it is inserted.
TEST_F(FrameCommand, AScannedPictureStandsInTheOpenObjectListAtOnce)
{
    m_scanner.devices = {L"fake:flatbed"};
    m_scanner.pages = {QSize(30, 20)};
    CMainFrame* frame = theApp.GetMainFrame();
    frame->show();
    if (!CMainFrame::IsBarVisible(frame->m_wndPrimitivelistBar)) theApp.GetCommands()->TriggerCommand(33005);
    ASSERT_TRUE(frame->m_wndPrimitivelistBar->isVisible());
    CPrimitivelistView* list = frame->m_wndPrimitivelistBar->GetView();
    ASSERT_EQ(list->m_listObjects.GetCount(), 0);
    EXPECT_EQ(Scan().acquired, 1);
    ASSERT_EQ(Pictures(), 1);
    EXPECT_EQ(list->GetStyle(), frame->GetActiveEmbView()->GetStyle());
    EXPECT_EQ(list->m_listObjects.GetCount(), 1);
}

TEST_F(FrameCommand, WithoutAScannerTheMessageShowsAndNothingIsInserted)
{
    const Outcome out = Scan();
    EXPECT_TRUE(out.reached);
    EXPECT_EQ(out.acquired, 0);
    // The message in the interface's language.
    EXPECT_EQ(g_DialogSeam().m_shownTexts, (std::vector<CString>{g_LoadResString(61790)}));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("user/state/NorvaneDraw/ScanTempImage.bmp")));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("ScanTempImage.bmp")));
    EXPECT_EQ(Pictures(), 0);
}

TEST_F(FrameCommand, APictureWithNoDesignWindowIsReportedAsFailed)
{
    theApp.GetMainFrame()->m_pMdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(theApp.GetMainFrame()->GetActiveEmbView(), nullptr);
    m_scanner.devices = {L"fake:flatbed"};
    m_scanner.pages = {QSize(8, 8)};
    EXPECT_EQ(Scan().acquired, 1);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50800));
}

TEST_F(FrameCommand, ChoosingInTheSequinBoxSetsTheDefaultSequinKind)
{
    CNrvEmbView* view = theApp.GetMainFrame()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* style = view->GetStyle();
    QComboBox* box = theApp.GetMainFrame()->GetSequinComboButton();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->currentIndex(), 0);
    // One wheel step down chooses the next entry, as a user does over the box.
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &wheel);
    ASSERT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(style->m_DefOutlineType.m_SequinRun.m_nSequinType, 31);

    // Typed text that names no entry adds none.
    box->lineEdit()->setText(QStringLiteral("ZZ"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->count(), 27);
}

TEST_F(FrameCommand, TheZoomBoxZoomsToAPickedOrTypedPercentage)
{
    CNrvEmbView* view = theApp.GetMainFrame()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    QComboBox* box = theApp.GetMainFrame()->GetZoomComboButton();
    ASSERT_NE(box, nullptr);
    const double percent = view->GetScale() / g_dTrueScale * 100;
    // One step down the list from "100" picks "150", as a user's arrow key does over the box.
    ASSERT_EQ(box->currentText(), QStringLiteral("100"));
    ASSERT_NEAR(percent, 100, 1e-9);
    QTest::keyClick(box, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->currentText(), QStringLiteral("150"));
    EXPECT_NEAR(view->GetScale(), 1.5 * g_dTrueScale, 1e-9);
    EXPECT_NEAR(view->m_dPrevScale, g_dTrueScale, 1e-9);

    // Typed and Enter: a new ninth entry, then another in its place; the leading number counts
    // ("150%" is 150); nonsense gives 5 per cent.
    const struct {
        const char* typed;
        const char* shown;
        int count;
    } rows[] = {{"120", "120", 9}, {"130", "130", 9}, {"150%", "150", 9}, {" 75 %", "75", 9},
                {"abc", "5", 9},   {"3", "5", 9},     {"2000", "2000", 9}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(r.typed));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->currentText(), QString::fromLatin1(r.shown));
        EXPECT_EQ(box->count(), r.count);
        EXPECT_NEAR(view->GetScale(), QString::fromLatin1(r.shown).toInt() / 100.0 * g_dTrueScale, 1e-9);
    }
    EXPECT_EQ(box->itemText(8), QStringLiteral("5"));
    // One zoom per Enter: the previous view is the one before the last entry.
    EXPECT_NEAR(view->m_dPrevScale, 0.05 * g_dTrueScale, 1e-9);
}

/*
 * Runs the scan dialog modally, once against a fake scanner and once with no back end. Because
 * exec() blocks, each test first queues a callback with OnNextModal, and that callback clicks
 * buttons 4580 and 4581 from inside the modal loop. The fixture points the program folder at a
 * temporary directory, where the first test reads the scanned bitmap back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include "afxpath.h"
#include "dialogs/scan_dlg.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "image/tests/fake_scan_backend.h"

using namespace scantest;

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

class ScanDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/")));
        g_DialogSeam().SetScripted(false);
    }
    void TearDown() override
    {
        // The seam and the folder override are global, so they are put back here even when an
        // ASSERT ends the test body early.
        g_DialogSeam().SetScripted(false);
        g_DialogSeam().m_shownTexts.clear();
        AfxSetProgramFolderOverride(CString());
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(ScanDialog, TheChosenSourceIsTheOneScanned)
{
    FakeScannerScope scan;
    scan.scanner.feeder = true;
    scan.scanner.resolution = 150;
    scan.scanner.devices = {L"fake:one", L"fake:two"};
    scan.scanner.pages = {QSize(7, 5)};
    CScanDlg dlg;
    bool chooserShown = false;
    OnNextModal([&](QWidget* w) {
        ASSERT_EQ(w, &dlg);
        // Queued before the click on 4580, so the chooser has an answer waiting when it opens.
        OnNextModal([&](QWidget* chooser) {
            auto* list = chooser ? chooser->findChild<QListWidget*>() : nullptr;
            chooserShown = list && list->count() == 2;
            if (!list) return;
            // Row 1 is fake:two, which tells a real choice apart from simply taking the first
            // device.
            list->setCurrentRow(1);
            static_cast<QDialog*>(chooser)->accept();
        });
        Click(&dlg, 4580);
        Click(&dlg, 4581);
        QCoreApplication::processEvents();
    });
    dlg.exec();
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(scan.scanner.opened, CString(L"fake:two"));
    ASSERT_EQ(dlg.m_bAcquired, 1);
    EXPECT_EQ(QImage(m_dir.filePath(QStringLiteral("user/state/NorvaneDraw/ScanTempImage.bmp"))).size(), QSize(7, 5));
}

TEST_F(ScanDialog, WithoutAScannerBackEndBothButtonsDoNothing)
{
    const ScanBackendFactory old = g_SetScanBackendFactory([] { return std::unique_ptr<CScanBackend>(); });
    g_DialogSeam().SetScripted(true);
    g_DialogSeam().m_shownTexts.clear();
    CScanDlg dlg;
    OnNextModal([&](QWidget*) {
        Click(&dlg, 4580);
        Click(&dlg, 4581);
        QCoreApplication::processEvents();
        // The clicks leave the dialog open, so without this close exec() would not return.
        dlg.close();
    });
    dlg.exec();
    g_SetScanBackendFactory(old);
    EXPECT_EQ(dlg.m_bAcquired, 0);
    EXPECT_TRUE(dlg.m_strImagePath.IsEmpty());
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
}

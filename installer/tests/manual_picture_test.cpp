// The user manual's picture of the installer: its first page as it opens for a user. With
// NRV_TEST_OUTPUT set it is written to its "manual" folder, which scripts/readme-picture.sh copies
// into docs/manual/.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "installer_test_support.h"
#include "quenloft_app.h"
#include "setup_page.h"

namespace {

TEST(ManualPictures, TheInstallersFirstPage) {
    TempHome h;
    QString out = QString::fromLocal8Bit(qgetenv("NRV_TEST_OUTPUT"));
    if (!out.isEmpty()) {
        out += QStringLiteral("/manual/");
        ASSERT_TRUE(QDir().mkpath(out));
    }
    // The default folder as a user sees it, below a home of the usual form; nothing is installed.
    qputenv("HOME", "/home/anna");
    CQuenloftApp app;
    qputenv("HOME", h.home.toUtf8());
    CSetupPage sheet(&app);
    sheet.resize(560, 440);
    sheet.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet.currentPage(), sheet.FirstPage());
    EXPECT_EQ(sheet.FirstPage()->FolderField()->text(), QStringLiteral("/home/anna/.local/opt/"));
    EXPECT_EQ(sheet.FirstPage()->LanguageList()->currentText(), QStringLiteral("English"));
    EXPECT_EQ(sheet.button(QWizard::NextButton)->text(), QStringLiteral("Install"));
    if (!out.isEmpty()) {
        EXPECT_TRUE(sheet.grab().save(out + QStringLiteral("installer.png")));
    }
}

} // namespace

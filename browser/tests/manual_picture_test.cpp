// The user manual's picture of the browser: the program started as a user starts it, on a folder of
// designs the editor wrote, picked in the folder tree and one design clicked. The designs come from
// program_data_tests' ManualPictures, which saves them in <NRV_TEST_OUTPUT>/manual/designs;
// scripts/readme-picture.sh runs that first, then this with NRV_MANUAL_DESIGNS naming that folder
// (so that a test run never reads a folder the editor is still writing), and copies the picture
// into docs/manual/.
#include <QHash>
#include <QTest>

#include <algorithm>
#include <vector>

#include "browser_fixture.h"
#include "mainfrm.h"
#include "shelltree.h"
#include "vistrelview.h"
#include "xtabctrl.h"

namespace {

void Settle()
{
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QTreeWidgetItem* ChildWithPath(QTreeWidgetItem* parent, const QString& path)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (CShellTree::ItemPath(parent->child(i)) == path) return parent->child(i);
    return nullptr;
}

using ManualPictures = BrowserTest;

TEST_F(ManualPictures, TheBrowserShowsAFolderOfDesignsTheEditorWrote)
{
    const QString written = QString::fromLocal8Bit(qgetenv("NRV_MANUAL_DESIGNS"));
    if (written.isEmpty() || QDir(written).isEmpty(QDir::Files))
        GTEST_SKIP() << "NRV_MANUAL_DESIGNS names no folder of designs (program_data_tests' ManualPictures writes them)";
    const QString out = QString::fromLocal8Bit(qgetenv("NRV_TEST_OUTPUT"));

    // A user whose home holds a folder of designs.
    const QString home = m_dir.filePath(QStringLiteral("anna"));
    const QString designs = home + QStringLiteral("/Designs");
    ASSERT_TRUE(QDir().mkpath(designs));
    QStringList names;
    for (const QString& name : QDir(written).entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(written + QLatin1Char('/') + name, designs + QLatin1Char('/') + name));
        names << name;
    }
    struct Home {
        QByteArray saved = qgetenv("HOME");
        explicit Home(const QString& path) { qputenv("HOME", path.toUtf8()); }
        ~Home() { qputenv("HOME", saved); }
    } user(home);

    CVistrelApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->showNormal();
    frame->resize(1000, 600);
    Settle();

    // The home folder opened in the tree and its design folder clicked.
    CShellTree* tree = frame->WorkSpace()->Tree();
    QTreeWidgetItem* homeItem = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (CShellTree::ItemPath(tree->topLevelItem(i)) == home) homeItem = tree->topLevelItem(i);
    ASSERT_NE(homeItem, nullptr);
    tree->expandItem(homeItem);
    QTreeWidgetItem* folderItem = ChildWithPath(homeItem, designs);
    ASSERT_NE(folderItem, nullptr);
    tree->scrollToItem(folderItem);
    Settle();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(folderItem).center());
    Settle();
    CVistrelView* view = frame->View();
    EXPECT_EQ(view->FileNames().size(), names.size());

    // Where each design's cell lies in the list.
    std::vector<QRect> cells(names.size());
    for (int y = 0; y < view->viewport()->height(); y += 2)
        for (int x = 0; x < view->viewport()->width(); x += 2) {
            const int i = view->HitTestCell(QPoint(x, y));
            if (i >= 0 && i < (int)cells.size()) cells[i] |= QRect(x, y, 1, 1);
        }

    // One design clicked: its picture on the pane's Image page.
    const int first = (int)view->FileNames().indexOf(QStringLiteral("Norvane.nvd"));
    ASSERT_GE(first, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cells[first].topLeft() + QPoint(40, 40));
    Settle();
    EXPECT_EQ(frame->WorkSpace()->TabCtrl()->CurrentFile(), designs + QStringLiteral("/Norvane.nvd"));

    const QImage window = frame->grab().toImage();
    // Each design is read and drawn in its cell: stitches on the picture's background.
    const QImage list = view->viewport()->grab().toImage();
    for (int i = 0; i < (int)cells.size(); ++i) {
        SCOPED_TRACE(view->FileNames()[i].toStdString());
        EXPECT_GT(view->CellInfo(i).nStitches, 0);
        const QRect picture = QRect(cells[i].topLeft(), QSize(CVistrelApp::m_nShowWidth, CVistrelApp::m_nShowHeight))
                                  .adjusted(10, 10, -10, -10);
        QHash<QRgb, int> counts;
        for (int y = picture.top(); y <= picture.bottom(); ++y)
            for (int x = picture.left(); x <= picture.right(); ++x) ++counts[list.pixel(x, y)];
        int background = 0;
        for (int n : counts) background = std::max(background, n);
        EXPECT_GT(picture.width() * picture.height() - background, 100);
    }
    if (!out.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/manual")));
        EXPECT_TRUE(window.save(out + QStringLiteral("/manual/browser.png")));
    }

    app.ExitInstance();
}

}  // namespace

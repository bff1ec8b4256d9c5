/*
 * Works a grid of sequin types and counts through key events and its in-place editors, and checks
 * what ends up in the cells. A fixture first redirects the settings to a file in a temporary
 * folder, because the grid writes its header state there when it is destroyed. One test then
 * follows a single grid from its starting rows, through refused typing and both cell editors, to
 * that saved state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "afxsettings.h"
#include "globals/resources.h"
#include "panes/sequin_grid.h"

namespace {

void EnsureApp()
{
    // QApplication keeps references to argc and argv, so they have to live as long as the
    // application, which is not deleted here.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class SequinGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        AfxSetSettingsFileOverride(CString::FromUtf8(m_dir.filePath("settings.ini").toStdString()));
    }
    void TearDown() override { AfxSetSettingsFileOverride(CString()); }
    QTemporaryDir m_dir;
};

TEST_F(SequinGrid, TwentyStepsWithTypesFromTheListAndCountsUpTo100)
{
    // The index is a bit mask with A = 1, B = 2, C = 4 and D = 8, so entry 11 (1 + 2 + 8) is ABD.
    EXPECT_EQ(CCoustomSequinGridCtrl::TypeOptions(),
              QStringList({" ", "A", "B", "AB", "C", "AC", "BC", "ABC", "D", "AD", "BD", "ABD", "CD", "ACD",
                           "BCD", "ABCD"}));
    {
        // The inner block destroys the grid before the settings are read at the end.
        CCoustomSequinGridCtrl grid;
        grid.resize(300, 500);
        grid.show();
        ASSERT_EQ(grid.rowCount(), 20);
        ASSERT_EQ(grid.columnCount(), 2);
        EXPECT_EQ(grid.horizontalHeaderItem(0)->text().toStdString(), g_LoadResString(50548).ToUtf8());
        EXPECT_EQ(grid.columnWidth(0), 80);
        EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("A"));
        EXPECT_EQ(grid.item(0, 1)->data(Qt::DisplayRole), QVariant(0));
        EXPECT_EQ(grid.item(1, 0)->text(), QString());
        // An unused row holds an invalid variant, which keeps it distinct from a count of 0.
        EXPECT_FALSE(grid.item(1, 1)->data(Qt::DisplayRole).isValid());

        // The dialog writes its rows; the grid keeps its twenty.
        for (int r = 0; r < 20; ++r) grid.item(r, 1)->setData(Qt::DisplayRole, r);
        EXPECT_EQ(grid.rowCount(), 20);

        // Typing into a cell changes nothing.
        grid.setCurrentCell(2, 0);
        grid.setFocus();
        QTest::keyClicks(&grid, QStringLiteral("AB"));
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(grid.item(2, 0)->text(), QString());
        EXPECT_EQ(grid.viewport()->findChild<QComboBox*>(), nullptr);  // no editor opened

        // The type comes from its list.
        grid.setCurrentCell(2, 0);
        // editItem opens the editor whatever the edit triggers are, and the editor is a child of
        // the viewport.
        grid.editItem(grid.item(2, 0));
        auto* combo = grid.viewport()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(combo->count(), 16);
        combo->setCurrentIndex(combo->findText(QStringLiteral("ABD")));
        grid.setCurrentCell(3, 0);  // commits the editor
        EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("ABD"));

        // The count's spin stops at 100 and takes no typing.
        grid.item(4, 1)->setData(Qt::DisplayRole, 99);
        grid.setCurrentCell(4, 1);
        grid.editItem(grid.item(4, 1));
        auto* spin = grid.viewport()->findChild<QSpinBox*>();
        ASSERT_NE(spin, nullptr);
        // From 99 the first step reaches 100 and the second has to stay there.
        spin->stepUp();
        spin->stepUp();
        QTest::keyClicks(spin, QStringLiteral("5"));
        EXPECT_EQ(spin->value(), 100);
        grid.setCurrentCell(5, 0);
        EXPECT_EQ(grid.item(4, 1)->data(Qt::DisplayRole).toInt(), 100);
    }
    // The header state went to the settings on destruction.
    EXPECT_FALSE(AfxGetSettingsStore().GetProfileString(L"CellTypesGrid", L"HeaderState").IsEmpty());
}

}  // namespace

/*
 * Checks CToolTip2 for when it shows, its place and its size, and CToolTipListCtrl for which tip
 * belongs to a point and how tips follow their rows. List tips are tested both through real help
 * events and by asking for the text at a point.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPixmap>
#include <QToolTip>

#include "controls/tooltips.h"

namespace {

void EnsureApp()
{
    // Static, because the application object keeps referring to them.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

TEST(ToolTip2, ShowsBesideThePointOnlyWithAFirstLine)
{
    EnsureApp();
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    // Create makes the tip a child of the owner. Being declared later, it is destroyed first, so
    // the owner never deletes it.
    CToolTip2 tip;
    tip.Create(&owner);
    EXPECT_EQ(tip.parentWidget(), &owner);
    EXPECT_EQ(tip.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(tip.isVisible());

    // A second line alone is not enough to show the tip.
    tip.SetText2(QStringLiteral("second"));
    EXPECT_EQ(tip.Show(QPoint(10, 10)), 0);
    EXPECT_FALSE(tip.isVisible());

    tip.SetText(QStringLiteral("12.50 mm   "));
    EXPECT_EQ(tip.m_strText1, QStringLiteral("12.50 mm"));
    EXPECT_EQ(tip.Show(QPoint(40, 30)), 1);
    EXPECT_TRUE(tip.isVisible());
    // Expected sizes are measured with the tip's own font, which Create sets, so they hold
    // whatever font the system supplies.
    const QFontMetrics fm(tip.m_font);
    EXPECT_EQ(tip.pos(), QPoint(41, 31));
    EXPECT_EQ(tip.height(), 2 * fm.height() + 2);
    EXPECT_EQ(tip.width(), std::max(fm.horizontalAdvance(QStringLiteral("12.50 mm")),
                                    fm.horizontalAdvance(QStringLiteral("second"))) + 7);
    tip.SetText2(QString());
    // Setting a text does not resize the tip; the next Show does.
    tip.Show(QPoint(40, 30));
    EXPECT_EQ(tip.height(), fm.height() + 2);

    tip.m_bSuppress = 1;
    // Hide also ends the suppression, so the flag must be set again before the refused Show below.
    tip.Hide();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.m_bSuppress, 0);
    tip.m_bSuppress = 1;
    EXPECT_EQ(tip.Show(QPoint(40, 30)), 0);
}

// The tip a help event at the point shows.
QString ShownTip(CToolTipListCtrl& list, QPoint pos)
{
    // The event goes to the viewport, as Qt sends it, and so passes through viewportEvent with a
    // viewport position.
    QHelpEvent help(QEvent::ToolTip, pos, list.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(list.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ToolTipListCtrl, CellTipsOverTheTextFollowTheirRows)
{
    EnsureApp();
    CToolTipListCtrl list;
    list.setColumnCount(2);
    list.setColumnWidth(0, 120);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    for (int r = 0; r < 3; ++r) {
        auto* item = new QTreeWidgetItem(&list, {QStringLiteral("row %1").arg(r), QStringLiteral("b")});
        item->setIcon(0, QIcon(icon));
    }
    list.resize(300, 200);
    list.show();
    // One hundred characters, so that the cut to 80 shows.
    const QString longTip(100, QLatin1Char('x'));
    list.SetItemToolTipText(0, 0, longTip);
    list.SetItemToolTipText(1, 0, QStringLiteral("one"));
    list.SetItemToolTipText(2, 0, QStringLiteral("two"));
    list.SetItemToolTipText(2, 1, QStringLiteral("two b"));

    auto cellText = [&](int row, int col) {
        const QRect r = list.visualRect(list.model()->index(row, col));
        // Sixty pixels in lies past the icon and inside the text part; the six used in cellIcon
        // lie on the icon.
        return QPoint(r.left() + 60, r.center().y());
    };
    auto cellIcon = [&](int row) {
        const QRect r = list.visualRect(list.model()->index(row, 0));
        return QPoint(r.left() + 6, r.center().y());
    };
    EXPECT_EQ(ShownTip(list, cellText(0, 0)), QString(80, QLatin1Char('x')));
    // Asking for the text directly does not depend on QToolTip, whose label can stay visible for a
    // moment after it is told to hide.
    EXPECT_EQ(list.GetToolTipTextAt(cellIcon(0)), QString());
    EXPECT_EQ(list.GetToolTipTextAt(cellText(0, 1)), QString());  // no text stored for the cell

    // Deleting row 1: its tips go, and row 2's move up with the row.
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.GetItemToolTipText(1, 0), QStringLiteral("two"));
    EXPECT_EQ(list.GetItemToolTipText(1, 1), QStringLiteral("two b"));
    EXPECT_EQ(list.GetItemToolTipText(2, 0), QString());
    EXPECT_EQ(ShownTip(list, cellText(1, 0)), QStringLiteral("two"));
    EXPECT_FALSE(list.DeleteItem(5));

    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemToolTipText(0, 0), QString());
}

}  // namespace

/*
 * Drives the undo and redo drop-down with made-up mouse events over a real design, and checks the
 * chosen rows, the label, the steps performed and the painted result. A button takes a command ID
 * and a step source, and its popup menu holds a bar with the list and the label. Moving the mouse
 * chooses the rows from the top down to the pointer; releasing on a row gives the source a count
 * one higher than the steps wanted. The fixture records three steps and connects the view to the
 * design before a test creates its button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include <cstdlib>

#include "commands/undo_dropdown.h"
#include "model/nrvstyle.h"

namespace {

// Widgets need a QApplication and a process can have just one, so an existing instance is used.
// The arguments are static because Qt keeps references to them for as long as the application
// lives, and it is never deleted here.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A design view over a real design: its texts, and count - 1 steps performed.
struct FakeView : CUndoStepSource {
    CNrvStyle* style = nullptr;  // null: no design view is active
    void GetStepDescriptions(UINT id, CStringList& out) override
    {
        // Emptied first, so that without a design the caller gets an empty list and not its former
        // content.
        out.RemoveAll();
        if (!style) return;
        if (id == ID_EDIT_UNDO_STEPS) style->GetUndoDescriptions(out);
        else style->GetRedoDescriptions(out);
    }
    void UndoRedoSteps(UINT id, int count) override
    {
        // Starting at 1 turns the count into count - 1 calls: 4 undoes three steps, while 0 and 1
        // do nothing.
        for (int i = 1; i < count && style; ++i) {
            RECT rc;
            if (id == ID_EDIT_UNDO_STEPS) style->Undo(rc);
            else style->Redo(rc);
        }
    }
};

std::string U8(const CString& s) { return s.ToUtf8(); }

// Sends one mouse event to the list. It goes to the viewport, since that is the widget in which an
// item view receives the mouse, and the position is in viewport coordinates.
void Mouse(CUndoListBox* list, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
{
    QWidget* vp = list->viewport();
    // The buttons still down once the event has happened: a press includes its own button, a
    // release no longer does, and the moves here are made with none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    // Delivered at once and not queued, so its effects can be checked on the next line.
    QApplication::sendEvent(vp, &e);
}

QPoint ItemCentre(CUndoListBox* list, int row) { return list->visualItemRect(list->item(row)).center(); }

std::vector<int> SelectedRows(CUndoListBox* list)
{
    std::vector<int> v;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) v.push_back(i);
    return v;
}

class UndoDropDown : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // Three steps: a colour added, the selection's colour set, a colour removed.
        style.AddPaletteEntry();
        style.SetSelectedColor(3);
        style.RemovePaletteEntry();
        view.style = &style;
    }
    CNrvStyle style;
    FakeView view;
};

}  // namespace

TEST_F(UndoDropDown, MovingChoosesFromTheTopAndReleasePerformsThem)
{
    CUndoButton button(ID_EDIT_UNDO_STEPS, &view);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    CUndoMenu* menu = button.CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    CUndoBar* bar = menu->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), QSize(165, 144));
    CUndoListBox* list = bar->GetList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text().toStdString(), "减少颜色");
    EXPECT_EQ(list->item(1)->text().toStdString(), "设定颜色");
    EXPECT_EQ(list->item(2)->text().toStdString(), "增加颜色");
    // The list opens with its first row chosen, and the label counts the chosen rows.
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0}));
    EXPECT_EQ(U8(bar->GetLabel()), "撤销1操作");

    Mouse(list, QEvent::MouseMove, ItemCentre(list, 2));
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(U8(bar->GetLabel()), "撤销3操作");
    Mouse(list, QEvent::MouseMove, ItemCentre(list, 0));
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0}));
    EXPECT_EQ(U8(bar->GetLabel()), "撤销1操作");

    // A press chooses nothing; a release below the items performs nothing.
    Mouse(list, QEvent::MouseMove, ItemCentre(list, 2));
    Mouse(list, QEvent::MouseButtonPress, ItemCentre(list, 0), Qt::LeftButton);
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 2}));
    // Three rows do not fill the list, so a point 3 pixels above its lower edge hits no item.
    Mouse(list, QEvent::MouseButtonRelease, QPoint(5, list->viewport()->height() - 3), Qt::LeftButton);
    EXPECT_EQ(button.GetStepsToPerform(), 0);
    EXPECT_EQ(style.m_listUndo.GetCount(), 3);

    Mouse(list, QEvent::MouseButtonRelease, ItemCentre(list, 2), Qt::LeftButton);
    // Row 2 means three steps, passed on as 4.
    EXPECT_EQ(button.GetStepsToPerform(), 4);
    EXPECT_EQ(style.m_listUndo.GetCount(), 0);
    EXPECT_EQ(style.m_listRedo.GetCount(), 3);
    // The added and the removed colour are both undone, so the count is back at its starting
    // value.
    EXPECT_EQ(style.m_nUsedColorCount, 64);

    // The redo list now offers the three steps, the oldest undone last.
    CUndoButton redo(ID_EDIT_REDO_STEPS, &view);
    CUndoListBox* redoList = redo.CreatePopupMenu()->GetMenuBar()->GetList();
    ASSERT_EQ(redoList->count(), 3);
    // The step undone last is redone first, so the oldest of the three, the added colour, heads
    // this list.
    EXPECT_EQ(redoList->item(0)->text().toStdString(), "增加颜色");
    EXPECT_EQ(U8(redo.CreatePopupMenu()->GetMenuBar()->GetLabel()), "重做1操作");
}

TEST_F(UndoDropDown, NoDesignViewOrDisabledButton)
{
    // Replaces the design set by SetUp. The menu still opens, with an empty list; a disabled
    // button gives no menu at all.
    view.style = nullptr;
    CUndoButton button(ID_EDIT_UNDO_STEPS, &view);
    EXPECT_EQ(button.CreatePopupMenu()->GetMenuBar()->GetList()->count(), 0);
    EXPECT_TRUE(button.GetStepTexts().IsEmpty());
    button.setEnabled(false);
    EXPECT_EQ(button.CreatePopupMenu(), nullptr);
}

TEST_F(UndoDropDown, OpenBarDrawsItsLabelBand)
{
    CUndoButton button(ID_EDIT_UNDO_STEPS, &view);
    button.resize(60, 24);
    button.show();
    CUndoMenu* menu = button.CreatePopupMenu();
    menu->popup(QPoint(0, 0));
    // Lets the popup be laid out and shown before it is measured and drawn.
    QApplication::processEvents();
    CUndoBar* bar = menu->GetMenuBar();
    ASSERT_TRUE(bar->isVisible());
    Mouse(bar->GetList(), QEvent::MouseMove, ItemCentre(bar->GetList(), 1));
    // Converted to opaque 32-bit pixels, so that pixel() can be compared directly with the rgb()
    // of a palette colour.
    const QImage img = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is written to disk just when this variable names a folder; the checks do not
    // depend on it.
    if (const char* dir = std::getenv("NRV_TEST_OUTPUT")) {
        QDir().mkpath(QString::fromUtf8(dir));
        img.save(QString::fromUtf8(dir) + QStringLiteral("/undo_dropdown.png"));
    }
    ASSERT_EQ(img.size(), QSize(165, 144));
    const QRect band = bar->GetLabelRect();
    // QRect::bottom() is the last row inside the rectangle. In a bar of 144 rows, 141 leaves the
    // rows 142 and 143 free below the band, and the next check finds two free rows between list
    // and band.
    EXPECT_EQ(band.bottom(), 144 - 3);
    EXPECT_EQ(bar->GetList()->geometry().bottom(), band.top() - 3);
    const QPalette& pal = bar->palette();
    // The sunken frame: shadow on the top edge, highlight on the bottom edge.
    EXPECT_EQ(img.pixel(band.center().x(), band.top()), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(img.pixel(band.center().x(), band.bottom()), pal.color(QPalette::Light).rgb());
    // Text inside the band, centred: ink on both sides of the middle, none at the band's ends.
    const QRgb bg = pal.color(QPalette::Window).rgb();
    // Counts the pixels that differ from the background on each side of the middle. The loops
    // leave out the outermost rows and columns, or the frame would count as text.
    int left = 0, right = 0;
    for (int y = band.top() + 1; y < band.bottom(); ++y)
        for (int x = band.left() + 1; x < band.right(); ++x)
            if (img.pixel(x, y) != bg) (x < band.center().x() ? left : right)++;
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_EQ(img.pixel(band.left() + 2, band.center().y()), bg);
    EXPECT_EQ(img.pixel(band.right() - 2, band.center().y()), bg);
    EXPECT_EQ(img.pixel(1, 1), bg);  // the margin around the list
    menu->close();
}

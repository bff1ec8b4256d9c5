// The panes, the popup menus, the status bar and the language menu of the editor started in
// English: no Chinese, no bare number or single letter standing in for a word or a picture, no
// label cut short and no buttons lying over each other.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/tests/started_frame.h"
#include "controls/bitmap_picker.h"
#include "dialogs/cross_edit_dlg.h"
#include "dialogs/slow_show_dlg.h"
#include "globals/frame_services.h"
#include "globals/own_pictures.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "panes/color_palette_bar.h"
#include "panes/primitivelist_bar.h"
#include "panes/property_dialog_bar.h"
#include "panes/tab_ctrl_complex.h"
#include "panes/primitivelist_view.h"
#include "panes/stitchlist_bar.h"
#include "panes/stitchlist_grid.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

using frametest::ProcessEventsFor;

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

bool HasHan(const QString& s) { return s.contains(QRegularExpression(QStringLiteral("\\p{Han}"))); }

bool IsBareNumber(const QString& s)
{
    bool number = false;
    s.trimmed().toDouble(&number);
    return number;
}

// What a text must not be in English: Chinese, or a bare number for a word.
void CheckWord(const QString& text, const std::string& where)
{
    EXPECT_FALSE(HasHan(text)) << where << ": " << text.toStdString();
    EXPECT_FALSE(IsBareNumber(text)) << where << ": " << text.toStdString();
}

// A button's text is never a letter standing in for its picture.
void CheckButtonText(const QString& text, const std::string& where)
{
    CheckWord(text, where);
    QString bare = text;
    bare.remove(QLatin1Char('&'));
    EXPECT_FALSE(bare.trimmed().size() == 1 && bare.trimmed().at(0).isLetter()) << where << ": " << text.toStdString();
}

void CheckMenu(const QMenu* menu, const std::string& where, int& items)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        ++items;
        const std::string path = where + " > " + a->text().toStdString();
        EXPECT_FALSE(a->text().trimmed().isEmpty()) << path;
        CheckWord(a->text(), path);
        if (a->menu()) CheckMenu(a->menu(), path, items);
    }
}

// Every shown text below a widget, its labels whole and its buttons apart.
void CheckWidgets(QWidget* root, const std::string& where)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const std::string at = where + "/" + w->metaObject()->className() + "#" + w->objectName().toStdString();
        if (!w->toolTip().isEmpty()) CheckWord(w->toolTip(), at + " tip");
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || Qt::mightBeRichText(text)) continue;
            EXPECT_FALSE(HasHan(text)) << at << ": " << text.toStdString();
            if (!label->wordWrap())
                EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width())
                    << at << " cut: " << text.toStdString();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty()) CheckButtonText(button->text(), at);
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
                if (!button->text().isEmpty())
                    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << at << " cut: " << button->text().toStdString();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty()) CheckWord(group->title(), at);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->tabText(i).isEmpty()) CheckWord(tabs->tabText(i), at + " tab");
                if (!tabs->tabToolTip(i).isEmpty()) CheckWord(tabs->tabToolTip(i), at + " tab tip");
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (!header->model()) continue;
            for (int i = 0; i < header->count(); ++i) {
                const QString text = header->model()->headerData(i, header->orientation()).toString();
                if (header->orientation() == Qt::Horizontal && !text.isEmpty()) CheckWord(text, at + " head");
                EXPECT_FALSE(HasHan(text)) << at;
            }
        }
    }
    // Buttons of one parent never lie over each other.
    std::map<QWidget*, std::vector<QAbstractButton*>> siblings;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible()) siblings[b->parentWidget()].push_back(b);
    for (const auto& [parent, buttons] : siblings)
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry()))
                    << where << ": " << buttons[i]->objectName().toStdString() << " over " << buttons[j]->objectName().toStdString();
}

// The shown controls of each parent lie inside it and apart from one another.
void CheckApart(QWidget* root, const std::string& where)
{
    std::map<QWidget*, std::vector<QWidget*>> siblings;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && w->parentWidget() && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                                     qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
            siblings[w->parentWidget()].push_back(w);
    auto name = [](const QWidget* w) {
        const auto* l = qobject_cast<const QLabel*>(w);
        return w->objectName().toStdString() + (l ? " '" + l->text().toStdString() + "'" : std::string());
    };
    for (const auto& [parent, ws] : siblings)
        for (size_t i = 0; i < ws.size(); ++i) {
            EXPECT_TRUE(parent->rect().contains(ws[i]->geometry())) << where << ": " << name(ws[i]) << " cut by its parent";
            for (size_t j = i + 1; j < ws.size(); ++j)
                EXPECT_FALSE(ws[i]->geometry().intersects(ws[j]->geometry())) << where << ": " << name(ws[i]) << " over " << name(ws[j]);
        }
}

// An object of a given type and fill stitch kind, for the object list's pictures.
class TypedObject : public modeltest::KeptRun {
public:
    TypedObject(CNrvStyle* s, std::vector<CPoint> pts, int type, int kind, int stitch) : KeptRun(s, std::move(pts), type, kind)
    {
        m_FillType.m_nStitchType = stitch;
    }
};

// The pictures of the object list, by the ids its rows use.
const int kPictureIds[] = {325, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375,
                           376, 377, 378, 379, 380, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639, 640, 641, 644, 645,
                           646, 647, 648};

class EnglishPanes : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", NRV_LANG_ENGLISH);
        ASSERT_TRUE(Start());
        ASSERT_EQ(g_GetStringTableLanguage(), NRV_LANG_ENGLISH);
        F()->resize(1280, 900);
        F()->show();
        ProcessEventsFor(50);
        ASSERT_NE(View(), nullptr);
        m_out = QString::fromLocal8Bit(qgetenv("NRV_TEST_OUTPUT"));
    }
    CNrvEmbView* View() const { return F()->GetActiveEmbView(); }
    CNrvStyle& S() const { return *View()->GetStyle(); }

    // Objects of several kinds, in three colours.
    void AddObjects()
    {
        const struct {
            int type, kind, stitch, colour;
        } objects[] = {{10, PRIM_KIND_EMBROIDERY, 1, 0}, {13, PRIM_KIND_EMBROIDERY, 3, 0}, {12, PRIM_KIND_EMBROIDERY, 2, 1},
                       {24, PRIM_KIND_EMBROIDERY, 1, 1}, {21, PRIM_KIND_EMBROIDERY, 9, 2}, {22, PRIM_KIND_EMBROIDERY, 12, 2}};
        int n = 0;
        for (const auto& o : objects) {
            const int x = modeltest::O + 3000 * n++;
            auto* obj = new TypedObject(&S(), {{x, modeltest::O}, {x + 2000, modeltest::O + 1500}, {x, modeltest::O + 3000}},
                                        o.type, o.kind, o.stitch);
            if (CNrvPrimitive* head = S().GetChainHead())
                modeltest::CursorOnLink(S(), CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
            RECT rc;
            S().InsertObject(&rc, obj, 0);
            obj->SetColorIndex(o.colour);
            obj->SetSelected(0);
        }
        S().CountAllStitches();
        View()->UpdateDesignStatus();
        ProcessEventsFor(20);
    }

    QPoint Px(int x, int y) const
    {
        CClientDC dc(View());
        DRAW_PARA dp;
        View()->PrepareDrawPara(&dp, &dc, 1, 0);
        POINT p;
        g_DesignToClient(dp, POINT{x, y}, p);
        return QPoint(p.x, p.y);
    }

    // Runs OPEN, which shows a popup menu and waits for a pick, as the user sees it; INSPECT gets
    // the menu while it is open, then the menu is closed without a pick.
    void WithOpenPopup(const std::function<void()>& open, const std::function<void(QMenu*)>& inspect)
    {
        g_DialogSeam().SetScripted(false);
        bool seen = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                timer.stop();
                seen = true;
                inspect(menu);
                menu->close();
            }
        });
        timer.start();
        open();
        timer.stop();
        g_DialogSeam().SetScripted(true);
        EXPECT_TRUE(seen) << "no popup menu was shown";
    }

    void Save(QWidget* w, const QString& name) const
    {
        if (!m_out.isEmpty()) w->grab().save(m_out + QLatin1Char('/') + name);
    }

    QString m_out;
};

TEST_F(EnglishPanes, EveryPaneAndTheStatusBarReadInEnglish)
{
    AddObjects();
    R()->TriggerCommand(32980);  // View > All Objects
    R()->TriggerCommand(32982);  // select all: the size bar and the status bar fill in
    ProcessEventsFor(50);
    // The README's picture of the editor (scripts/readme-picture.sh copies it into docs/).
    Save(F(), QStringLiteral("editor_with_design.png"));
    int panes = 0;
    for (QDockWidget* pane : F()->findChildren<QDockWidget*>()) {
        // The property pane and its pages have their own test.
        if (pane == F()->GetPane(523)) continue;
        pane->show();
        pane->raise();
        ProcessEventsFor(20);
        ++panes;
        // The size bar (447) shows no title.
        if (pane->objectName() != QStringLiteral("447")) CheckWord(pane->windowTitle(), pane->objectName().toStdString());
        CheckWidgets(pane, pane->windowTitle().toStdString());
    }
    EXPECT_EQ(panes, 4);
    // The stitch list's popup menu, opened by a right click on a cell.
    auto* stitches = static_cast<CStitchlistBar*>(F()->GetPane(33004));
    stitches->show();
    stitches->raise();
    ProcessEventsFor(20);
    CVirtualGridCtrl* grid = stitches->GetGrid();
    WithOpenPopup(
        [&] {
            QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                              QPoint(grid->columnViewportPosition(1) + 5, grid->rowViewportPosition(0) + 5));
        },
        [&](QMenu* menu) {
            int items = 0;
            CheckMenu(menu, "stitch list menu", items);
            EXPECT_GE(items, 8);
        });
    for (QLabel* l : F()->statusBar()->findChildren<QLabel*>()) EXPECT_FALSE(HasHan(l->text())) << l->text().toStdString();
    CheckWidgets(F()->statusBar(), "status bar");

    // The slow redraw panel.
    ASSERT_TRUE(R()->TriggerCommand(33222));
    ProcessEventsFor(20);
    auto* panel = View()->findChild<CSlowShowDlg*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    CheckWord(panel->windowTitle(), "slow redraw");
    EXPECT_EQ(panel->m_groupSpeed->title(), QStringLiteral("Speed: 40 stitches per step"));
    CheckWidgets(panel, "slow redraw");
    for (QPushButton* b : panel->findChildren<QPushButton*>()) EXPECT_FALSE(b->toolTip().isEmpty());
    R()->TriggerCommand(33222);
}

TEST_F(EnglishPanes, BarsAndTheStatusBarShowTheirControlsWholeAndApart)
{
    // The window as it opens on a screen 1600 wide.
    F()->resize(1600, 1000);
    AddObjects();
    R()->TriggerCommand(32982);  // select all: the size bar fills in
    ProcessEventsFor(50);
    // The colour toolbar at the width the window gives it: its buttons after the cells, whole.
    QDockWidget* colours = F()->GetPane(33536);
    ASSERT_TRUE(colours && colours->isVisible());
    Save(colours, QStringLiteral("colour_toolbar_default.png"));
    CheckApart(colours, "colour toolbar");
    for (UINT id : {33592u, 33591u, 33595u, 33597u}) {
        QToolButton* b = static_cast<CColorPaletteBar*>(colours)->GetButton(id);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible()) << id;
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << id << " outside the bar";
    }
    // The size bar: no label over another.
    QDockWidget* size = F()->GetPane(447);
    ASSERT_NE(size, nullptr);
    size->show();
    ProcessEventsFor(20);
    Save(size, QStringLiteral("size_bar_default.png"));
    CheckApart(size, "size bar");
    // Every hint of the status bar shows whole, as a label of a pane does.
    std::vector<int> hints = {52500, 52501, 52502};
    // The prompts of the tools that wait for a click, a point or a key.
    for (int id = 52510; id <= 52599; ++id)
        if (!g_LoadResString(id).IsEmpty()) hints.push_back(id);
    ASSERT_GT(hints.size(), 60u);
    for (int id : hints) {
        g_FrameServices().SetStatusPrompt(g_LoadResString(id));
        ProcessEventsFor(20);
        CheckWidgets(F()->statusBar(), "status bar " + std::to_string(id));
    }
    Save(F()->statusBar(), QStringLiteral("status_bar_direction_hint.png"));
}

TEST_F(EnglishPanes, PropertyPagesKeepTheirControlsApartWithTheObjectListShown)
{
    AddObjects();
    auto* list = F()->GetPane(33005);
    auto* pane = static_cast<CPropertyDialogBar*>(F()->GetPane(523));
    ASSERT_TRUE(list && pane);
    if (!list->isVisible()) R()->TriggerCommand(33005);  // View > Object List
    pane->show();
    ProcessEventsFor(50);
    ASSERT_TRUE(list->isVisible());
    CTabCtrlComplex* strip = pane->ParamStrip();
    pane->SelectPage(CPropertyDialogBar::PAGE_LETTERS, 1);
    ProcessEventsFor(20);
    Save(pane, QStringLiteral("property_pane_with_object_list.png"));
    // Each page has at least the height its controls need (the rest scrolls).
    for (int t = 0; t < strip->count(); ++t) {
        QTest::mouseClick(strip->tabBar(), Qt::LeftButton, {}, strip->tabBar()->tabRect(t).center());
        ProcessEventsFor(10);
        QWidget* page = strip->Page(t);
        ASSERT_NE(page, nullptr);
        EXPECT_GE(page->height(), page->minimumSizeHint().height()) << "tab " << t << " squashed";
    }
}

// The letters page's baseline box, in the pane at the width it opens with: each item's picture
// and text show whole in the box's field.
TEST_F(EnglishPanes, TheBaselineBoxShowsEveryItemWholeInThePane)
{
    auto* pane = static_cast<CPropertyDialogBar*>(F()->GetPane(523));
    ASSERT_NE(pane, nullptr);
    pane->show();
    pane->SelectPage(CPropertyDialogBar::PAGE_LETTERS, 1);
    ProcessEventsFor(50);
    auto* box = pane->findChild<CBitmapPickerCombo*>(QStringLiteral("3089"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->count(), 5);
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = false;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i)
        EXPECT_GE(field.width(), box->m_nItemWidth + 4 + box->fontMetrics().horizontalAdvance(box->itemText(i)))
            << box->itemText(i).toStdString();
    // The box lies whole inside the pane: nothing of it is scrolled away or cut.
    EXPECT_LE(box->mapTo(pane, QPoint(box->width(), 0)).x(), pane->width());
    EXPECT_GE(box->mapTo(pane, QPoint(0, 0)).x(), 0);
    Save(pane, QStringLiteral("property_pane_letters_baseline.png"));
}

TEST_F(EnglishPanes, ObjectListHeadsPicturesAndHeight)
{
    AddObjects();
    QDockWidget* pane = F()->GetPane(33005);
    ASSERT_NE(pane, nullptr);
    pane->show();
    pane->raise();
    ProcessEventsFor(50);
    auto* bar = static_cast<CPrimitivelistBar*>(pane);
    CPrimitivelistView* list = bar->GetView();
    ASSERT_EQ(list->m_nObjectCount, 6);
    // Docked beside the property pane it keeps its head and four rows in sight.
    EXPECT_GE(list->viewport()->height(), 50 + 4 * 36 - 4);
    for (QAction* a : bar->findChild<QToolBar*>()->actions()) CheckWord(a->toolTip(), "object list tool");

    // The column heads are whole: nothing is written on the first or last pixel of a head's box.
    list->ExpandAll(1);
    const QImage shown = list->RenderImage();
    const QColor ground = list->palette().color(QPalette::Window);
    auto ink = [&](int x, int y) {
        const QColor c = shown.pixelColor(x, y);
        return qAbs(c.lightness() - ground.lightness()) > 60;
    };
    for (const auto& [left, right] : std::vector<std::pair<int, int>>{{0, 50}, {130, 170}, {170, 210}, {210, 270}}) {
        int inked = 0;
        for (int y = 5; y < 22; ++y) {
            EXPECT_FALSE(ink(left + 1, y)) << "head at " << left << " cut on the left";
            EXPECT_FALSE(ink(right - 2, y)) << "head at " << left << " cut on the right";
            for (int x = left + 1; x < right - 1; ++x) inked += ink(x, y);
        }
        EXPECT_GT(inked, 10) << "no head at " << left;
    }
    // Each object and stitch kind has a drawing of its own: no two alike, none blank.
    std::map<QByteArray, int> seen;
    for (int id : kPictureIds) {
        if (id == 639 || id == 641) continue;  // the vector group is drawn as the vector object; 641 as 640
        const QImage pic = g_PrimitivelistPicture(id, Qt::white, Qt::black);
        ASSERT_EQ(pic.size(), QSize(24, 24)) << id;
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) drawn += pic.pixelColor(x, y) != QColor(192, 192, 192);
        EXPECT_GT(drawn, 20) << id;
        const QByteArray bytes(reinterpret_cast<const char*>(pic.constBits()), (int)pic.sizeInBytes());
        EXPECT_TRUE(seen.emplace(bytes, id).second) << id << " drawn as " << seen[bytes];
    }
    // The rows show those drawings in the object and type columns.
    const int sy = list->verticalScrollBar()->value();
    int rows = 0;
    for (POSITION p = list->m_listRows.GetHeadPosition(); p;) {
        const CDrawItemUnitRect* row = list->m_listRows.GetNext(p);
        if (!row->m_pObject || row->m_nKind == CDrawItemUnitRect::KIND_HEADER) continue;
        const int top = 36 * row->m_nRow + 20 - sy;
        if (top < 50 || top + 24 > shown.height()) continue;
        ++rows;
        for (int x0 : {138, 178}) {
            int drawn = 0;
            for (int y = top; y < top + 24; ++y)
                for (int x = x0; x < x0 + 24; ++x) drawn += ink(x, y);
            EXPECT_GT(drawn, 15) << "row " << row->m_nRow << " column " << x0;
        }
    }
    EXPECT_GE(rows, 3);
    Save(pane, QStringLiteral("object_list_english.png"));

    // Its popup menu, opened by a right click on a row.
    WithOpenPopup([&] { QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(70, 36 + 32)); },
                  [&](QMenu* menu) {
                      int items = 0;
                      CheckMenu(menu, "object list menu", items);
                      EXPECT_EQ(items, 15);
                      EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Properties"));
                      Save(menu, QStringLiteral("object_list_menu_english.png"));
                  });
}

TEST_F(EnglishPanes, DesignWindowPopupMenusReadInEnglish)
{
    AddObjects();
    R()->TriggerCommand(32850);  // the selection tool
    R()->TriggerCommand(32982);  // select all
    ProcessEventsFor(20);
    CRect box = S().m_rcSelect;
    const QPoint inside = Px(box.CenterPoint().x, box.CenterPoint().y);
    // A right click on the selection opens the design window's context menu.
    WithOpenPopup(
        [&] {
            QTest::mouseMove(View()->viewport(), inside);
            QTest::mousePress(View()->viewport(), Qt::RightButton, Qt::NoModifier, inside);
            QTest::mouseRelease(View()->viewport(), Qt::RightButton, Qt::NoModifier, inside);
        },
        [&](QMenu* menu) {
            int items = 0;
            CheckMenu(menu, "context menu", items);
            EXPECT_EQ(items, 24);
            QStringList tops;
            for (QAction* a : menu->actions()) tops << a->text();
            EXPECT_EQ(tops, (QStringList{QStringLiteral("Select All"), QStringLiteral("Transform"), QStringLiteral("Convert Object To")}));
            Save(menu, QStringLiteral("context_menu_english.png"));
            QMenu* convert = menu->actions().at(2)->menu();
            convert->adjustSize();
            Save(convert, QStringLiteral("context_menu_convert_english.png"));
        });
    // The other menus of the design window: the drag, guide line, node and vector menus.
    for (int id : {132, 133, 134, 138, 160}) {
        std::unique_ptr<QMenu> menu(CNrvEmbView::BuildPopupMenu(id, View()));
        int items = 0;
        CheckMenu(menu.get(), "menu " + std::to_string(id), items);
        EXPECT_GE(items, 3) << id;
    }
}

TEST_F(EnglishPanes, LanguageMenuGreysTheLanguagesWithoutTexts)
{
    QMenu* help = F()->menuBar()->actions().at(13)->menu();
    QMenu* languages = nullptr;
    for (QAction* a : help->actions())
        if (a->menu() && a->text() == Q(g_LoadCommandText(NRV_MENU_LANGUAGE))) languages = a->menu();
    ASSERT_NE(languages, nullptr);
    EXPECT_TRUE(languages->toolTipsVisible());
    R()->UpdateAll();
    QStringList names, usable;
    for (QAction* a : languages->actions()) {
        R()->UpdateCommand(a->data().toUInt());
        names << a->text();
        if (a->isEnabled()) usable << a->text();
        else EXPECT_EQ(a->toolTip(), QStringLiteral("This language is not available in this version")) << a->text().toStdString();
    }
    EXPECT_EQ(names, (QStringList{"Simplified Chinese", "Traditional Chinese", "English", "Spanish", "Thai", "French", "Arabic",
                                  "Portuguese", "Russian", "Italian", "German", "Polish"}));
    EXPECT_EQ(usable, (QStringList{"Simplified Chinese", "English"}));
    EXPECT_TRUE(R()->GetAction(33332)->isChecked());
    // A greyed language cannot be chosen by any route: the setting stays and the program runs on.
    EXPECT_FALSE(R()->TriggerCommand(33331));
    EXPECT_FALSE(R()->TriggerCommand(33339));
    EXPECT_EQ(g_nLanguange, NRV_LANG_ENGLISH);
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
}

TEST(PictureDialogs, ToolButtonsShowPicturesNotLetters)
{
    frametest::EnsureApp();
    CCrossEditDlg dlg;
    std::set<QByteArray> pictures;
    for (QPushButton* b : dlg.m_btnTools) {
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
        ASSERT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        const QImage pic = b->icon().pixmap(24, 24).toImage();
        pictures.insert(QByteArray(reinterpret_cast<const char*>(pic.constBits()), (int)pic.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), 4u);
    // The tools' drawings side by side, large, for the eye.
    const QString out = QString::fromLocal8Bit(qgetenv("NRV_TEST_OUTPUT"));
    if (!out.isEmpty()) {
        const QStringList names = {"pick-colour", "pen", "fill-bucket", "crop", "undo", "redo", "zoom-all",
                                   "cross-stitch", "eraser", "object-other", "object-mixed"};
        QImage strip(48 * names.size(), 48, QImage::Format_ARGB32);
        strip.fill(Qt::white);
        QPainter p(&strip);
        for (int i = 0; i < names.size(); ++i) p.drawImage(48 * i, 0, g_OwnPicture(names[i], 48, Qt::black));
        p.end();
        strip.save(out + QStringLiteral("/tool_pictures.png"));
    }
}

}  // namespace

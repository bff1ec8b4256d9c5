// The design a user sees is the one the commands, the panes, the keys and the saves work on: the
// editor on a real X display with a window manager, driven by real mouse clicks and key presses
// (tab clicks, Ctrl+Tab, menus, clicks on the design, Delete).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStatusBar>
#include <QTimer>
#include "controls/general_edit.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/property_sheet.h"
#include "globals/resources.h"
#include "panels/panel_mechanics.h"
#include "tools/nrvtool.h"
#include "tools/copy_tools.h"
#include "tools/outline_input_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <ostream>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "app/childfrm.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "app/tests/started_frame.h"
#include "afxmsgbox.h"
#include "app/tests/x11/real_display.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "fendral/libraryfiles.h"
#include "primitives/complex.h"
#include "primitives/group_curve.h"
#include "primitives/run_object.h"
#include "panes/primitivelist_bar.h"
#include "panes/primitivelist_view.h"
#include "panes/property_dialog_bar.h"
#include "panes/stitchlist_bar.h"
#include "panes/tab_ctrl_complex.h"
#include "panes/toolbar_boxes.h"
#include "records/draw_para.h"
#include "records/hotkeys.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"
#include "view/view_print.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using frametest::C;
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// How many of the design's objects are selected.
int SelectedCount(CNrvStyle* style)
{
    int n = 0;
    for (POSITION p = style->m_listObject.GetHeadPosition(); p;)
        n += static_cast<CNrvPrimitive*>(style->m_listObject.GetNext(p))->IsSelected() ? 1 : 0;
    return n;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A DST file of `stitches` short stitches in a row, and its end.
QByteArray Dst(int stitches)
{
    QByteArray dst(512, ' ');
    dst.replace(0, 3, "LA:");
    for (int i = 0; i < stitches; ++i) dst.append("\x05\x00\x03", 3);
    dst.append("\x00\x00\xF3\x1A", 4);
    return dst;
}

// A stitched object put at the end of the design's stitch order, unselected.
template <class T>
T* Chain(CNrvStyle* s, T* o)
{
    if (CNrvPrimitive* head = s->GetChainHead()) s->SetStitchCursorToObjectEnd(CNrvPrimitive::GetLastOfChain(head));
    RECT rc;
    s->InsertObject(&rc, o, 0);
    o->SetSelected(0);
    s->CountAllStitches();
    return o;
}

CNrvPRun* AddRun(CNrvStyle* s, int x0, int x1, int y)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(DESIGN_ORIGIN + x0, DESIGN_ORIGIN + y));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + x1, DESIGN_ORIGIN + y));
    return Chain(s, new CNrvPRun(s, pts, RUN_KIND_RUN, 0));
}

// A complex fill over a square.
CNrvPComplex* AddFill(CNrvStyle* s, int x, int y, int side)
{
    auto* ring = new CComplexline;
    ring->m_bClosed = 1;
    for (CTPoint p : {CTPoint(x, y), CTPoint(x + side, y), CTPoint(x + side, y + side), CTPoint(x, y + side)})
        ring->m_listPoint.AddTail(CTPoint(DESIGN_ORIGIN + p.x, DESIGN_ORIGIN + p.y));
    ring->RecalcBoundRect();
    CObList lines;
    lines.AddTail(ring);
    return Chain(s, new CNrvPComplex(s, lines, 1));
}

CRealDisplay& Display()
{
    // One server for the whole program: the application object is made once, on it.
    static CRealDisplay* display = nullptr;
    if (!display) {
        display = new CRealDisplay;
        if (!display->Start()) {
            delete display;
            display = nullptr;
            static CRealDisplay none;  // not running: every test skips
            return none;
        }
    }
    return *display;
}

class DesignFocus : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        if (!Display().Running()) GTEST_SKIP() << "no X server or window manager could be started";
        frametest::StartedFrame::SetUp();
        ASSERT_TRUE(Start());
        F()->resize(1400, 900);
        F()->show();
        F()->activateWindow();
        ASSERT_TRUE(CRealDisplay::WaitFor([this] { return F()->isActiveWindow(); })) << "the editor never became active";
        CRealDisplay::Settle(300);
        g_DialogSeam().m_fileAnswers.clear();
        g_DialogSeam().m_fileRequests.clear();
        g_DialogSeam().m_answers.clear();
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    void WriteFile(const char* name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void AnswerFile(const QString& path) { g_DialogSeam().m_fileAnswers.push_back({TRUE, C(path), 1}); }

    QTabBar* Tabs() const { return F()->m_pMdiArea->findChild<QTabBar*>(); }
    int TabOf(const QString& text) const
    {
        for (int i = 0; i < Tabs()->count(); ++i)
            if (Tabs()->tabText(i) == text) return i;
        return -1;
    }
    // The design shown: the one under the current tab.
    CNrvStyle* Shown() const
    {
        const auto windows = F()->m_pMdiArea->subWindowList();
        const int i = Tabs()->currentIndex();
        auto* child = i >= 0 && i < windows.size() ? qobject_cast<CChildFrame*>(windows[i]) : nullptr;
        return child ? child->GetActiveView()->GetStyle() : nullptr;
    }
    void ClickTab(int index)
    {
        m_display.Click(Tabs(), Tabs()->tabRect(index).center());
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Tabs()->currentIndex() == index; }));
        CRealDisplay::Settle();
    }
    // A menu item chosen with the mouse: its menu's title in the menu bar, then the item.
    void ChooseMenuItem(UINT id)
    {
        QAction* action = R()->GetAction(id);
        ASSERT_NE(action, nullptr) << id;
        QMenu* menu = nullptr;
        for (QAction* top : F()->menuBar()->actions())
            if (top->menu() && top->menu()->actions().contains(action)) menu = top->menu();
        ASSERT_NE(menu, nullptr) << id;
        m_display.Click(F()->menuBar(), F()->menuBar()->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return menu->isVisible(); })) << id;
        CRealDisplay::Settle();
        ASSERT_TRUE(action->isEnabled()) << id;
        m_display.Click(menu, menu->actionGeometry(action).center());
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return !menu->isVisible(); })) << id;
        CRealDisplay::Settle();
    }
    void OpenThroughMenu(const char* name)
    {
        AnswerFile(Path(name));
        ChooseMenuItem(57601);
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return TabOf(QString::fromUtf8(name)) >= 0; })) << name;
    }
    QString Status() const { return Q(F()->GetStatusText(0)); }
    QString Status8() const { return Q(F()->GetStatusText(8)); }
    static INT_PTR Steps(CNrvStyle* s)
    {
        CStringList texts;
        s->GetUndoDescriptions(texts);
        return texts.GetCount();
    }
    // The status bar as the user sees it, kept where NRV_TEST_OUTPUT points.
    void SaveShot(const char* name) const
    {
        const QString out = QString::fromLocal8Bit(qgetenv("NRV_TEST_OUTPUT"));
        if (out.isEmpty()) return;
        CRealDisplay::Settle(200);
        F()->statusBar()->grab().save(out + QLatin1Char('/') + QString::fromUtf8(name));
    }
    static QString StatusOf(CNrvStyle* s)
    {
        return Q(g_FormatStitchNumber(s->GetCursorStitchNumber(), s->GetStitchCount()));
    }
    // The window point of a design point of the view.
    static QPoint At(CNrvEmbView* view, int x, int y)
    {
        CClientDC dc(view);
        DRAW_PARA dp;
        view->PrepareDrawPara(&dp, &dc, 1, 0);
        POINT p;
        g_DesignToClient(dp, POINT{x, y}, p);
        return QPoint(p.x, p.y);
    }

    CRealDisplay& m_display = Display();
};

// Item: a click on another tab, Ctrl+Tab and Save As from the File menu.
TEST_F(DesignFocus, TheTabClickedIsTheDesignEveryCommandPaneAndSaveWorksOn)
{
    WriteFile("star.dst", Dst(7));
    WriteFile("shamrock.dst", Dst(12));
    OpenThroughMenu("star.dst");
    OpenThroughMenu("shamrock.dst");
    const int star = TabOf(QStringLiteral("star.dst"));
    const int shamrock = TabOf(QStringLiteral("shamrock.dst"));
    ASSERT_GE(star, 0);
    ASSERT_EQ(Tabs()->currentIndex(), shamrock);

    ClickTab(star);
    CNrvStyle* shown = Shown();
    ASSERT_NE(shown, nullptr);
    ASSERT_GT(shown->GetStitchCount(), 0);
    EXPECT_EQ(F()->GetActiveEmbView()->GetStyle(), shown);
    EXPECT_EQ(Status(), StatusOf(shown));
    EXPECT_EQ(F()->m_wndStitchlistBar->GetStyle(), shown);

    // Tool > Run keeps the design shown, and the run tool is that design's.
    ChooseMenuItem(32870);
    EXPECT_EQ(Tabs()->currentIndex(), star);
    EXPECT_EQ(F()->GetActiveEmbView()->GetStyle(), shown);

    // Save As saves the design shown, under the name typed, and renames only its tab.
    const QByteArray shamrockBefore = ReadAll(Path("shamrock.dst"));
    AnswerFile(Path("which.nvd"));
    ChooseMenuItem(57604);
    ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 3u);
    // The dialog proposed the shown design's name.
    EXPECT_TRUE(Q(g_DialogSeam().m_fileRequests.back().strFileName).startsWith(QStringLiteral("star")))
        << Q(g_DialogSeam().m_fileRequests.back().strFileName).toStdString();
    const QByteArray saved = ReadAll(Path("which.nvd"));
    ASSERT_FALSE(saved.isEmpty());
    {
        CNrvStyle back;
        ASSERT_EQ(g_LoadDesignFile(&back, C(Path("which.nvd"))), DesignFileLoad::Read);
        back.CountAllStitches();
        EXPECT_EQ(back.GetStitchCount(), shown->GetStitchCount());
    }
    EXPECT_EQ(Tabs()->tabText(Tabs()->currentIndex()), QStringLiteral("which.nvd"));
    EXPECT_EQ(TabOf(QStringLiteral("shamrock.dst")), shamrock);
    EXPECT_EQ(ReadAll(Path("shamrock.dst")), shamrockBefore);

    // Ctrl+Tab: after each press the status bar and the panes show the design now shown.
    for (int press = 0; press < 3; ++press) {
        const int before = Tabs()->currentIndex();
        m_display.Press(CRealDisplay::KeyTab, {CRealDisplay::KeyControl});
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Tabs()->currentIndex() != before; })) << press;
        CRealDisplay::Settle();
        CNrvStyle* now = Shown();
        EXPECT_EQ(F()->GetActiveEmbView()->GetStyle(), now) << press;
        EXPECT_EQ(Status(), StatusOf(now)) << press;
        EXPECT_EQ(F()->m_wndStitchlistBar->GetStyle(), now) << press;
    }
}

// Item: a pane page shown because the selection changed never takes the keyboard.
TEST_F(DesignFocus, KeysGoToTheDesignAfterClicksThatChangeThePanesPage)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* style = view->GetStyle();
    // A run and a complex fill, side by side.
    CNrvPRun* runObject = AddRun(style, 2000, 6000, 3000);
    AddFill(style, 9000, 1000, 4000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    ASSERT_EQ(style->m_listObject.GetCount(), 2);
    const int stitches = style->GetStitchCount();

    ChooseMenuItem(32850);  // the select tool
    QWidget* canvas = view->viewport();
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 9000, DESIGN_ORIGIN + 3000));  // the fill's edge
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 5000, DESIGN_ORIGIN + 12000));  // nothing
    CRealDisplay::Settle();
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 4000, DESIGN_ORIGIN + 3000));  // the run
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    CRealDisplay::Settle();
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        << "a pane field took the keyboard: " << QApplication::focusWidget()->metaObject()->className();

    m_display.Press(CRealDisplay::KeyDelete);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->m_listObject.GetCount() == 1; })) << "Delete did not reach the design";
    EXPECT_NE(style->m_listObject.GetHead(), static_cast<CObject*>(runObject));
    EXPECT_NE(style->GetStitchCount(), stitches);

    // Ctrl+A selects the design's objects, not a field's text.
    m_display.Press(CRealDisplay::KeyA, {CRealDisplay::KeyControl});
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
}

// Item: the size bar follows a click selection and a click on empty design; the status bar a frame
// put round the design.
TEST_F(DesignFocus, SizeBarFollowsClickSelection)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    AddFill(style, 2000, 1000, 1000);  // 10 mm
    AddFill(style, 6000, 1000, 2000);  // 20 mm
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    ChooseMenuItem(32850);
    QWidget* canvas = view->viewport();
    auto width = [] {
        SIZE_BAR_VALUES v;
        g_FrameServices().GetSizeBarValues(v);
        return v.nWidth;
    };
    auto selected = [&] {
        SELECTION_SIZE_INFO info{};
        style->GetSelectionSizeInfo(info);
        return info.nWidth;
    };
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 1500));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    const int small = selected();
    ASSERT_GT(small, 0);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() == small; })) << width() << " " << small;
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 6000, DESIGN_ORIGIN + 2000));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() != small; }));
    const int large = selected();
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() == large; })) << width() << " " << large;
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 5000, DESIGN_ORIGIN + 12000));
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() == 0; })) << width();

    // Shift+Tab on the design selects the object before: the bar follows.
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 6000, DESIGN_ORIGIN + 2000));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return width() == large; })) << width();
    m_display.Press(CRealDisplay::KeyTab, {CRealDisplay::KeyShift});
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == small; })) << "Shift+Tab selected nothing";
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() == small; })) << width();

    // A click on the other object's picture in the object list.
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 1500));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return width() == small; })) << width();
    CPrimitivelistBar* pane = F()->m_wndPrimitivelistBar;
    pane->show();
    pane->raise();
    CRealDisplay::Settle(300);
    CPrimitivelistView* list = pane->GetView();
    CDrawItemUnitRect* row = nullptr;
    for (POSITION p = list->m_listRows.GetHeadPosition(); p;) {
        CDrawItemUnitRect* r = list->m_listRows.GetNext(p);
        if (!r->m_rcThumb.IsRectEmpty() && r->m_pObject && !r->m_pObject->IsSelected()) row = r;
    }
    ASSERT_NE(row, nullptr);
    const CPoint centre = row->m_rcThumb.CenterPoint();
    m_display.Click(list->viewport(), QPoint(centre.x, centre.y - list->verticalScrollBar()->value()));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == large; })) << "the list click selected nothing";
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() == large; })) << width();

    // File > Print to a file: the bar still shows the selection, and follows the next click.
    const QString pdf = Path("print.pdf");
    g_SetPrintDialogObserver([&](QDialog* d) {
        if (auto* pd = qobject_cast<QPrintDialog*>(d)) {
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(pdf);
        }
    });
    g_DialogSeam().m_answers = {IDOK};
    ChooseMenuItem(57607);
    g_SetPrintDialogObserver(nullptr);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return QFile::exists(pdf); })) << "nothing printed";
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() == large; })) << width();
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 1500));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == small; }));
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() == small; })) << width();
}

// Item: a production package holds copies; the design keeps its own file and name.
TEST_F(DesignFocus, ExportingAPackageLeavesTheDesignItsFile)
{
    WriteFile("star.dst", Dst(7));
    OpenThroughMenu("star.dst");
    const QByteArray before = ReadAll(Path("star.dst"));
    AnswerFile(Path("pkg.nvd"));
    ChooseMenuItem(33212);
    EXPECT_FALSE(ReadAll(Path("pkg/pkg.nvd")).isEmpty());
    EXPECT_TRUE(ReadAll(Path("pkg/pkg.dst")).startsWith("LA:"));
    EXPECT_EQ(Tabs()->tabText(Tabs()->currentIndex()), QStringLiteral("star.dst"));
    EXPECT_EQ(Q(F()->GetActiveEmbView()->GetDocument()->GetTitle()), QStringLiteral("star"));
    // A later save goes to the design's own file, not into the package.
    AnswerFile(Path("again.nvd"));
    ChooseMenuItem(57604);
    EXPECT_TRUE(Q(g_DialogSeam().m_fileRequests.back().strFileName).startsWith(QStringLiteral("star")));
    EXPECT_EQ(ReadAll(Path("star.dst")), before);
}

// Item: while another program or a window of the editor other than the main window has the
// activation, the design window area has no active window; the commands still work on the design
// window activated last. Here: another program takes the activation, then a command is chosen from
// the menu of the object list floating in a window of its own.
TEST_F(DesignFocus, WhileAnotherWindowIsActiveTheMenuWorksOnTheDesignActivatedLast)
{
    WriteFile("star.dst", Dst(7));
    WriteFile("shamrock.dst", Dst(12));
    OpenThroughMenu("star.dst");
    OpenThroughMenu("shamrock.dst");
    ClickTab(TabOf(QStringLiteral("star.dst")));
    CNrvStyle* star = Shown();
    ASSERT_NE(star, nullptr);
    ClickTab(TabOf(QStringLiteral("shamrock.dst")));
    CNrvStyle* shamrock = Shown();
    ClickTab(TabOf(QStringLiteral("star.dst")));  // the design activated last
    ASSERT_EQ(Shown(), star);
    ASSERT_FALSE(star->m_listObject.IsEmpty());
    star->DeselectAll();
    shamrock->DeselectAll();

    // The object list in a window of its own, showing the design.
    CPrimitivelistBar* pane = F()->m_wndPrimitivelistBar;
    pane->show();
    pane->setFloating(true);
    pane->setGeometry(60, 500, 320, 360);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return pane->isVisible() && pane->isWindow(); }));
    pane->SetStyle(star);
    CRealDisplay::Settle(300);

    ASSERT_TRUE(m_display.ActivateOtherProgram()) << "the other program never took the activation";
    CRealDisplay::Settle(200);
    // The area has no active window now; what arrives for the active design goes to star.
    EXPECT_EQ(F()->m_pMdiArea->activeSubWindow(), nullptr);
    ASSERT_NE(F()->GetActiveEmbView(), nullptr);
    EXPECT_EQ(F()->GetActiveEmbView()->GetStyle(), star);

    // A right click on the object's picture in the list, then Hide from its menu.
    CPrimitivelistView* list = pane->GetView();
    CDrawItemUnitRect* row = nullptr;
    for (POSITION p = list->m_listRows.GetHeadPosition(); p && !row;) {
        CDrawItemUnitRect* r = list->m_listRows.GetNext(p);
        if (!r->m_rcThumb.IsRectEmpty() && r->m_pObject) row = r;
    }
    ASSERT_NE(row, nullptr);
    CNrvPrimitive* object = row->m_pObject;
    const CPoint centre = row->m_rcThumb.CenterPoint();
    g_DialogSeam().m_menuAnswers = {33159};
    m_display.Click(list->viewport(), QPoint(centre.x, centre.y - list->verticalScrollBar()->value()), 3);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return g_DialogSeam().m_menuAnswers.empty(); })) << "no menu";
    CRealDisplay::Settle();
    EXPECT_FALSE(F()->isActiveWindow());
    EXPECT_FALSE(object->IsVisible()) << "the command did not reach the design";
    for (POSITION p = shamrock->m_listObject.GetHeadPosition(); p;)
        EXPECT_TRUE(static_cast<CNrvPrimitive*>(shamrock->m_listObject.GetNext(p))->IsVisible());

    m_display.CloseOtherProgram();
    pane->setFloating(false);
}

// Item: with the last design closed the property pane holds none, and keeps its size.
TEST_F(DesignFocus, ClosingTheLastDesignEmptiesThePanes)
{
    CPropertyDialogBar* pane = F()->m_wndPropertyBar;
    ASSERT_TRUE(pane->isVisible());
    const QSize size = pane->size();
    ChooseMenuItem(57602);  // Close
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return F()->m_pMdiArea->subWindowList().isEmpty(); }));
    CRealDisplay::Settle();
    EXPECT_EQ(pane->GetStyle(), nullptr);
    EXPECT_FALSE(pane->ParamStrip()->isVisibleTo(pane));
    EXPECT_FALSE(pane->EffectStrip()->isVisibleTo(pane));
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->size(), size);
    // A new design fills it again.
    ChooseMenuItem(57600);  // New
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return pane->GetStyle() != nullptr; }));
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return pane->ParamStrip()->isVisible(); }));
    EXPECT_EQ(pane->size(), size);
}

// Item: the pane shows the selected object's own values; Esc in a field gives them back.
TEST_F(DesignFocus, ThePaneShowsTheSelectedObjectsValuesAndEscGivesThemBack)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    CNrvPComplex* fill = AddFill(style, 2000, 1000, 3000);
    CStitchFillType type;
    fill->GetFillType(type);
    type.m_nStitchType = FILL_SATIN;
    type.m_Satin.m_nSpacing = 40;
    fill->SetFillType(type);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    ChooseMenuItem(32850);  // the select tool
    const QPoint edge = At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2500), empty = At(view, DESIGN_ORIGIN + 9000, DESIGN_ORIGIN + 9000);
    m_display.Click(view->viewport(), edge);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    CPropertyDialogBar* pane = F()->m_wndPropertyBar;
    auto* field = pane->FillPage()->PanelOfType(FILL_SATIN)->findChild<CGeneralEdit*>(QStringLiteral("3215"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return field->isVisible(); }));
    ASSERT_EQ(field->text(), QStringLiteral("0.40"));
    auto typeOver = [&](const char* text) {
        m_display.Click(field, field->rect().center());
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return field->hasFocus(); }));
        m_display.Press(0xff50);  // Home, then Shift+End: the whole value
        m_display.Press(0xff57, {CRealDisplay::KeyShift});
        for (const char* c = text; *c; ++c) m_display.Press((unsigned long)(unsigned char)*c);
        CRealDisplay::Settle();
        ASSERT_EQ(field->text(), QString::fromLatin1(text));
        ASSERT_TRUE(pane->Button(CPropertyDialogBar::ID_APPLY)->isEnabled());
    };

    // 7.00 typed without Apply, then Esc: the object's 0.40 again, nothing left to apply.
    typeOver("7.00");
    m_display.Press(CRealDisplay::KeyEscape);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return field->text() == QStringLiteral("0.40"); })) << field->text().toStdString();
    EXPECT_FALSE(pane->Button(CPropertyDialogBar::ID_APPLY)->isEnabled());

    // 7.00 typed again, then a click on empty space and one on the fill: the pane shows the new
    // objects' defaults, then the fill's own 0.40.
    typeOver("7.00");
    m_display.Click(view->viewport(), empty);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() == 0; }));
    CRealDisplay::Settle();
    EXPECT_EQ(field->text(), QString::number(style->m_DefFillType.m_Satin.m_nSpacing / 100.0, 'f', 2));
    m_display.Click(view->viewport(), edge);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return field->text() == QStringLiteral("0.40"); })) << field->text().toStdString();
    fill->GetFillType(type);
    EXPECT_EQ(type.m_Satin.m_nSpacing, 40);
}

// Item: while a selection is dragged the read-out tip shows on the screen beside the pointer.
TEST_F(DesignFocus, TheReadOutTipShowsBesideThePointerWhileASelectionIsResized)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CNrvStyle* style = view->GetStyle();
    AddFill(style, -3000, -3000, 6000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    ChooseMenuItem(32850);  // the select tool
    QWidget* canvas = view->viewport();
    m_display.Click(canvas, At(view, DESIGN_ORIGIN - 3000, DESIGN_ORIGIN));  // the fill's edge
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    CRealDisplay::Settle();

    // The right handle, dragged right and down with the button held.
    const CRect rc(style->m_rcSelect);
    const QPoint handle = At(view, rc.right, (rc.top + rc.bottom) / 2), to = handle + QPoint(60, 25);
    m_display.MoveTo(canvas, handle);
    m_display.Button(1, true);
    m_display.MoveTo(canvas, handle + QPoint(30, 12));
    m_display.MoveTo(canvas, to);
    CToolTip2& tip = view->m_tip;
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return tip.isVisible(); })) << "no tip during the drag";
    CRealDisplay::Settle();
    EXPECT_EQ(tip.geometry().topLeft(), to + QPoint(6, 11));
    EXPECT_TRUE(tip.m_strText1.startsWith(Q(g_LoadResString(50920)))) << tip.m_strText1.toStdString();
    EXPECT_TRUE(tip.m_strText2.startsWith(Q(g_LoadResString(50921)))) << tip.m_strText2.toStdString();

    // On the screen itself: the tip's ground where it was placed, and its text in it.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (const char* out = std::getenv("NRV_TEST_OUTPUT"); out && *out)
        screen.copy(QRect(F()->mapToGlobal(QPoint(0, 0)), F()->size()))
            .save(QString::fromLocal8Bit(out) + QStringLiteral("/readout_tip_drag.png"));
    const QPoint corner = tip.mapToGlobal(QPoint(0, 0));
    const QColor ground = QToolTip::palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(QColor(screen.pixel(corner + QPoint(tip.width() - 2, tip.height() - 2))).rgb(), ground.rgb());
    int inked = 0;
    for (int y = 1; y < tip.height() - 1; ++y)
        for (int x = 3; x < tip.width() - 1; ++x)
            if (QColor(screen.pixel(corner + QPoint(x, y))).rgb() != ground.rgb()) ++inked;
    EXPECT_GT(inked, 20) << "the tip shows no text";

    m_display.Button(1, false);
    m_display.MoveTo(canvas, to + QPoint(40, 40));
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return !tip.isVisible(); })) << "the tip stayed after the drag";
}

// Item: in a number field of the property pane the editing keys act on the field, not the design;
// Esc gives the keys back to the design.
TEST_F(DesignFocus, AFieldsEditingKeysActOnTheFieldNotOnTheDesign)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    AddRun(style, 1000, 8000, 6000);
    AddFill(style, 2000, 1000, 3000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    ChooseMenuItem(32850);  // the select tool
    m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2500));  // the fill's edge
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    CRealDisplay::Settle();
    CStringList undo;
    style->GetUndoDescriptions(undo);
    const INT_PTR steps = undo.GetCount();
    const int cursor = style->GetCursorStitchNumber();

    // The satin's spacing field, clicked.
    auto* field = F()->m_wndPropertyBar->FillPage()->PanelOfType(FILL_SATIN)->findChild<CGeneralEdit*>(QStringLiteral("3215"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return field->isVisible(); }));
    m_display.Click(field, field->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return field->hasFocus(); }));
    auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c) m_display.Press((unsigned long)(unsigned char)*c);
        CRealDisplay::Settle();
    };
    const unsigned long ctrl = CRealDisplay::KeyControl, home = 0xff50, end = 0xff57;
    auto selectAll = [&] {
        m_display.Press(home);
        m_display.Press(end, {CRealDisplay::KeyShift});
    };
    // Home, Shift+End, then 1.5 in place of the whole value.
    selectAll();
    type("1.5");
    EXPECT_EQ(field->text(), QStringLiteral("1.5"));
    // Home and End move within the field.
    m_display.Press(home);
    type("2");
    m_display.Press(end);
    type("5");
    EXPECT_EQ(field->text(), QStringLiteral("21.55"));
    // A field for a length takes digits and the point only: the clipboard, undo and select-all
    // keys change nothing, so no paste brings a sign or a letter in.
    QApplication::clipboard()->setText(QStringLiteral("-3"));
    selectAll();
    for (unsigned long key : {'v', 'x', 'z', 'a', 'c'}) {
        m_display.Press(key, {ctrl});
        CRealDisplay::Settle();
        EXPECT_EQ(field->text(), QStringLiteral("21.55")) << "Ctrl+" << (char)key;
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("-3"));
    EXPECT_TRUE(field->hasFocus());

    // The design saw none of it: the same objects, the same pick, no step undone, the cursor kept.
    EXPECT_EQ(style->m_listObject.GetCount(), 2);
    EXPECT_TRUE(style->HasEditableSelection());
    style->GetUndoDescriptions(undo);
    EXPECT_EQ(undo.GetCount(), steps);
    EXPECT_EQ(style->GetCursorStitchNumber(), cursor);

    // Esc leaves the field: the keys are the design's again, and Del deletes the selected fill.
    m_display.Press(CRealDisplay::KeyEscape);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); })) << "no widget took the keys back";
    m_display.Press(CRealDisplay::KeyDelete);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return style->m_listObject.GetCount() == 1; })) << "Del did not reach the design";

    // The same from a value box of a toolbar.
    CNumEdit* box = nullptr;
    for (CNumEdit* b : F()->findChildren<CNumEdit*>())
        if (!box && b->isVisible()) box = b;
    ASSERT_NE(box, nullptr);
    m_display.Click(box, box->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return box->hasFocus(); }));
    m_display.Press(CRealDisplay::KeyEscape);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); })) << "Esc left the keys in the toolbar box";

    // The zoom box: 150 and Enter zoom the design and give it the keys back, so the next letter
    // is a key of the design, not typed into the box.
    QComboBox* zoom = F()->GetZoomComboButton();
    ASSERT_NE(zoom, nullptr);
    // Its toolbar, shown.
    for (QWidget* w = zoom->parentWidget(); w; w = w->parentWidget())
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            // On a row of its own, so the box does not sit in the bar's overflow.
            F()->addToolBarBreak(Qt::TopToolBarArea);
            F()->addToolBar(Qt::TopToolBarArea, bar);
            bar->show();
        }
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoom->isVisible(); }));
    CRealDisplay::Settle();
    QLineEdit* zoomText = zoom->lineEdit();
    m_display.Click(zoomText, zoomText->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoomText->hasFocus(); }));
    selectAll();
    type("150");
    m_display.Press(CRealDisplay::KeyReturn);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); })) << "Enter left the keys in the zoom box";
    EXPECT_NEAR(view->m_dScale / g_dTrueScale, 1.5, 0.01);
    type("z");
    EXPECT_FALSE(zoom->currentText().contains(QLatin1Char('z'), Qt::CaseInsensitive)) << zoom->currentText().toStdString();
    // Esc gives the keys back as well, without zooming.
    m_display.Click(zoomText, zoomText->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoomText->hasFocus(); }));
    const double scale = view->m_dScale;
    m_display.Press(CRealDisplay::KeyEscape);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); })) << "Esc left the keys in the zoom box";
    EXPECT_EQ(view->m_dScale, scale);
}

// The zoom box: Esc drops what was typed, and a zoom picked from the list gives the keys back to
// the design as Enter does.
TEST_F(DesignFocus, EscAndAPickFromItsListLeaveTheZoomBox)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    QComboBox* zoom = F()->GetZoomComboButton();
    ASSERT_NE(zoom, nullptr);
    for (QWidget* w = zoom->parentWidget(); w; w = w->parentWidget())
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            // On a row of its own, so the box does not sit in the bar's overflow.
            F()->addToolBarBreak(Qt::TopToolBarArea);
            F()->addToolBar(Qt::TopToolBarArea, bar);
            bar->show();
        }
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoom->isVisible(); }));
    CRealDisplay::Settle();
    auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c) m_display.Press((unsigned long)(unsigned char)*c);
        CRealDisplay::Settle();
    };
    auto selectAll = [&] {
        m_display.Press(0xff50);  // Home
        m_display.Press(0xff57, {CRealDisplay::KeyShift});  // Shift+End
    };
    QLineEdit* zoomText = zoom->lineEdit();
    m_display.Click(zoomText, zoomText->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoomText->hasFocus(); }));
    selectAll();
    type("150");
    m_display.Press(CRealDisplay::KeyReturn);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); }));
    ASSERT_NEAR(view->m_dScale / g_dTrueScale, 1.5, 0.01);

    // 300 typed, then Esc: no zoom, the box shows the zoom again, and the keys are the design's.
    m_display.Click(zoomText, zoomText->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoomText->hasFocus(); }));
    selectAll();
    type("300");
    const double scale = view->m_dScale;
    m_display.Press(CRealDisplay::KeyEscape);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); })) << "Esc left the keys in the zoom box";
    CRealDisplay::Settle();
    EXPECT_EQ(view->m_dScale, scale);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("150"));
    // Enter in the box later zooms to what it shows, not to what was typed before Esc.
    m_display.Click(zoomText, zoomText->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoomText->hasFocus(); }));
    m_display.Press(CRealDisplay::KeyReturn);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); }));
    EXPECT_NEAR(view->m_dScale / g_dTrueScale, 1.5, 0.01);

    // 500 picked from the list with the mouse: the design zooms and has the keys.
    QStyleOptionComboBox option;
    option.initFrom(zoom);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = zoom->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, zoom);
    m_display.Click(zoom, arrow.center());
    QAbstractItemView* list = zoom->view();
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return list->isVisible(); })) << "the list did not open";
    CRealDisplay::Settle();
    const int item = zoom->findText(QStringLiteral("500"));
    ASSERT_GE(item, 0);
    m_display.Click(list->viewport(), list->visualRect(list->model()->index(item, 0)).center());
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return !list->isVisible(); }));
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); })) << "the pick left the keys in the zoom box";
    EXPECT_NEAR(view->m_dScale / g_dTrueScale, 5.0, 0.01);
    type("z");
    EXPECT_FALSE(zoom->currentText().contains(QLatin1Char('z'), Qt::CaseInsensitive)) << zoom->currentText().toStdString();

    // The arrow keys in the box step through the list and leave the keys there.
    m_display.Click(zoomText, zoomText->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return zoomText->hasFocus(); }));
    ASSERT_GT(zoom->currentIndex(), 0);
    const QString above = zoom->itemText(zoom->currentIndex() - 1);
    m_display.Press(0xff52);  // Up
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return zoom->currentText() == above; })) << above.toStdString();
    CRealDisplay::Settle();
    EXPECT_TRUE(zoomText->hasFocus());
    EXPECT_NEAR(view->m_dScale / g_dTrueScale, above.toDouble() / 100.0, 0.01);
}

// Item: Esc in a Tool > ... Parameters sheet closes it at once, as Cancel.
TEST_F(DesignFocus, EscClosesAToolParametersSheetAtOnce)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    g_DialogSeam().SetScripted(false);
    for (UINT command : {32869u, 32871u}) {  // Centre Input Parameters, Run Parameters
        const int tool = view->m_nCurToolId;
        bool seen = false, closedAtOnce = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* sheet = qobject_cast<CNrvPropertySheet*>(QApplication::activeModalWidget());
            if (!sheet || seen || !sheet->isVisible()) return;
            seen = true;
            CRealDisplay::Settle(200);
            // Esc from the first field of the sheet's page.
            if (auto* field = sheet->findChild<CGeneralEdit*>()) {
                if (field->isVisible()) m_display.Click(field, field->rect().center());
                CRealDisplay::Settle();
            }
            m_display.Press(CRealDisplay::KeyEscape);
            closedAtOnce = CRealDisplay::WaitFor([&] { return !sheet->isVisible(); }, 1500);
            // The test never leaves a sheet open.
            while (sheet->isVisible()) {
                m_display.Press(CRealDisplay::KeyEscape);
                CRealDisplay::Settle();
                if (sheet->isVisible()) sheet->reject();
            }
        });
        watch.start();
        ChooseMenuItem(command);
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return seen; })) << command;
        watch.stop();
        CRealDisplay::Settle();
        EXPECT_TRUE(closedAtOnce) << command;
        // As Cancel: the tool the sheet would start is not taken.
        EXPECT_EQ(view->m_nCurToolId, tool) << command;
    }
    g_DialogSeam().SetScripted(true);
}

// Item: Ctrl+Tab walks every open design in the tabs' order, Ctrl+Shift+Tab back.
TEST_F(DesignFocus, CtrlTabWalksEveryDesignAndCtrlShiftTabWalksBack)
{
    ChooseMenuItem(57602);  // the empty design goes: three designs of known names
    WriteFile("a.dst", Dst(3));
    WriteFile("b.dst", Dst(4));
    WriteFile("c.dst", Dst(5));
    OpenThroughMenu("a.dst");
    OpenThroughMenu("b.dst");
    OpenThroughMenu("c.dst");
    ASSERT_EQ(Tabs()->count(), 3);
    ASSERT_EQ(Tabs()->currentIndex(), 2);
    F()->GetActiveEmbView()->setFocus();
    CRealDisplay::Settle();
    auto press = [&](std::initializer_list<unsigned long> modifiers) {
        const int before = Tabs()->currentIndex();
        m_display.Press(CRealDisplay::KeyTab, modifiers);
        CRealDisplay::WaitFor([&] { return Tabs()->currentIndex() != before; }, 1500);
        CRealDisplay::Settle();
        EXPECT_EQ(F()->GetActiveEmbView()->GetStyle(), Shown());
        return Tabs()->currentIndex();
    };
    std::vector<int> walked;
    for (int i = 0; i < 3; ++i) walked.push_back(press({CRealDisplay::KeyControl}));
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2}));
    std::vector<int> back;
    for (int i = 0; i < 3; ++i) back.push_back(press({CRealDisplay::KeyControl, CRealDisplay::KeyShift}));
    EXPECT_EQ(back, (std::vector<int>{1, 0, 2}));
}

// Item: Edit > Horizontal Mirror says at once what it waits for; Ctrl+Z before the click takes the
// mirror back, not the step before; the two clicks mirror about the upright line at the pointer.
TEST_F(DesignFocus, MirrorSaysWhatItWaitsForAndUndoBeforeItsClickTakesOnlyTheMirror)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    AddFill(style, 2000, 1000, 2000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    ChooseMenuItem(32850);
    m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2000));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
    ChooseMenuItem(32964);  // Edit > Duplicate: the step before
    ASSERT_EQ(style->m_listObject.GetCount(), 2);
    auto prompt = [&] { return Status8(); };

    ChooseMenuItem(33070);  // Edit > Horizontal Mirror
    EXPECT_EQ(view->m_nCurToolId, 48);
    EXPECT_EQ(prompt(), Q(g_LoadResString(52510)));
    SaveShot("134-mirror-prompt.png");
    m_display.Press('z', {CRealDisplay::KeyControl});
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId == 0; }));
    EXPECT_EQ(style->m_listObject.GetCount(), 2) << "Ctrl+Z undid the step before the mirror";
    EXPECT_NE(prompt(), Q(g_LoadResString(52510)));

    // The mirror itself: a click, then the line follows the pointer to the second click.
    CNrvPrimitive* picked = nullptr;
    for (POSITION p = style->m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(style->m_listObject.GetNext(p));
        if (o->IsSelected()) picked = o;
    }
    ASSERT_NE(picked, nullptr);
    RECT before;
    picked->GetFullBounds(before);
    const INT_PTR steps = Steps(style);
    ChooseMenuItem(33070);
    m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 6000, DESIGN_ORIGIN + 6000));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return prompt() == Q(g_LoadResString(52511)); })) << prompt().toStdString();
    m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 8000, DESIGN_ORIGIN + 7000));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId == 0; }));
    // Reversed left to right about the line: the object moved.
    RECT after;
    picked->GetFullBounds(after);
    EXPECT_NE(after.left, before.left);
    // One step, which Ctrl+Z now takes back.
    EXPECT_EQ(Steps(style), steps + 1);
    m_display.Press('z', {CRealDisplay::KeyControl});
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return Steps(style) == steps; }));
    EXPECT_EQ(style->m_listObject.GetCount(), 2);
}

// Item: the tools that wait for a click, a point or a key say so in the status bar at each step.
TEST_F(DesignFocus, ToolsThatWaitSayWhatForAtEachStep)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    QWidget* canvas = view->viewport();
    auto click = [&](int x, int y) {
        m_display.Click(canvas, At(view, DESIGN_ORIGIN + x, DESIGN_ORIGIN + y));
        // Apart in time, so that no two clicks make a double click.
        CRealDisplay::Settle(450);
    };
    auto key = [&](unsigned long k) {
        m_display.Press(k);
        CRealDisplay::Settle(80);
    };
    auto expectPrompt = [&](int id, const char* where) {
        EXPECT_TRUE(CRealDisplay::WaitFor([&] { return Status8() == Q(g_LoadResString(id)); }, 1500))
            << where << ": " << Status8().toStdString();
    };

    // Centre input: the line's points, Enter, then the width or a second Enter.
    ChooseMenuItem(32868);
    expectPrompt(52520, "centre input");
    click(0, 10000);
    click(20000, 10000);
    key(CRealDisplay::KeyReturn);
    const QString width = Q(g_LoadResString(52521));
    ASSERT_TRUE(width.contains(QStringLiteral("%1")));
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return Status8().startsWith(width.left(width.indexOf(QStringLiteral("%1")))); }))
        << Status8().toStdString();
    EXPECT_TRUE(Status8().contains(QStringLiteral("mm")));
    SaveShot("134-centre-width-prompt.png");
    click(10000, 5000);
    expectPrompt(52522, "centre input, width");
    const INT_PTR objects = style->m_listObject.GetCount();
    click(10000, 15000);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return style->m_listObject.GetCount() == objects + 1; }));
    expectPrompt(52520, "centre input, again");

    // Ring: the centre, two axes of each ellipse, Enter.
    ChooseMenuItem(32989);
    expectPrompt(52535, "ring");
    click(30000, 30000);
    expectPrompt(52536, "ring, centre");
    click(45000, 30000);
    expectPrompt(52537, "ring, outer first axis");
    click(30000, 40000);
    expectPrompt(52538, "ring, outer ellipse");
    SaveShot("134-ring-prompt.png");
    click(35000, 30000);
    expectPrompt(52539, "ring, inner first axis");
    click(30000, 35000);
    expectPrompt(52540, "ring, both ellipses");
    const INT_PTR beforeRing = style->m_listObject.GetCount();
    key(CRealDisplay::KeyReturn);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return style->m_listObject.GetCount() == beforeRing + 1; }));
    expectPrompt(52535, "ring, again");

    // Star and circle: the first step; the circle's Enter makes it round.
    ChooseMenuItem(32884);
    expectPrompt(52530, "star");
    ChooseMenuItem(32987);
    expectPrompt(52525, "circle");
    click(50000, 0);
    click(60000, 0);
    expectPrompt(52527, "circle, first axis");
    // The column tools.
    key(CRealDisplay::KeyEscape);
    ChooseMenuItem(32860);
    expectPrompt(52545, "opposite input");
    click(0, 50000);
    expectPrompt(52546, "opposite input, first side");
    key(CRealDisplay::KeyEscape);
    ChooseMenuItem(32862);
    expectPrompt(52550, "two-side input");
}

// Item: a click with the select tool selects, whatever tool was taken up in another design's window.
TEST_F(DesignFocus, AClickSelectsWhateverWasDoneInAnotherDesignsWindow)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    AddFill(style, 2000, 1000, 3000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    ChooseMenuItem(32850);
    const int first = Tabs()->currentIndex();
    // In another design: nothing but File > New; the run tool by its key; Tool > Circle.
    const unsigned long f8 = 0xffc5;
    for (unsigned long step : {0ul, f8, 32987ul}) {
        const int tabs = Tabs()->count();
        ChooseMenuItem(57600);
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Tabs()->count() == tabs + 1; }));
        CRealDisplay::Settle();
        if (step == f8) m_display.Press(f8);
        else if (step) ChooseMenuItem((UINT)step);
        if (step) {
            CRealDisplay::Settle();
            EXPECT_NE(F()->GetActiveEmbView()->m_nCurToolId, 0) << step;
            m_display.Press(CRealDisplay::KeyEscape);
            CRealDisplay::Settle();
        }
        ClickTab(first);
        ASSERT_EQ(F()->GetActiveEmbView(), view);
        ChooseMenuItem(32850);
        m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2500));  // the fill's edge
        CRealDisplay::Settle(300);
        EXPECT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; })) << step;
        EXPECT_TRUE(R()->UpdateCommand(57634)) << "Copy greyed after " << step;
        EXPECT_TRUE(R()->UpdateCommand(32984)) << "Delete greyed after " << step;
        m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 9000, DESIGN_ORIGIN + 12000));  // nothing
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() == 0; }));
    }
}

// Item: a complex fill drawn with its tool, then File > New and back to the first design by its tab
// or by Ctrl+Tab (with the other design's circle left half-drawn, or not): the status bar shows the
// shown design's prompt, and Tool > Select and a click in the fill's middle select the fill.
TEST_F(DesignFocus, AFillDrawnBeforeFileNewIsSelectedByAClickInItsMiddle)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    QWidget* canvas = view->viewport();
    const int first = Tabs()->currentIndex();
    auto click = [&](CNrvEmbView* v, int x, int y) {
        m_display.Click(v->viewport(), At(v, DESIGN_ORIGIN + x, DESIGN_ORIGIN + y));
        CRealDisplay::Settle(450);  // apart in time: no double click
    };
    auto width = [] {
        SIZE_BAR_VALUES v;
        g_FrameServices().GetSizeBarValues(v);
        return v.nWidth;
    };
    ChooseMenuItem(32864);  // Tool > Complex Fill
    for (auto [x, y] : {std::pair{2000, 1000}, {8000, 1000}, {10000, 5000}, {8000, 9000}, {2000, 9000}}) click(view, x, y);
    for (int i = 0; i < 3; ++i) {
        m_display.Press(CRealDisplay::KeyReturn);
        CRealDisplay::Settle(150);
    }
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->m_listObject.GetCount() == 1; })) << "no fill made";
    const QString fillPrompt = Q(g_LoadResString(52500)), circlePrompt = Q(g_LoadResString(52526));
    enum Back { ByTab, ByCtrlTab };
    const struct {
        Back back;
        bool halfDrawnCircle;
    } rounds[] = {{ByTab, false}, {ByCtrlTab, false}, {ByTab, true}, {ByCtrlTab, true}};
    for (const auto& round : rounds) {
        const std::string where = std::string(round.back == ByTab ? "tab click" : "Ctrl+Tab") +
                                  (round.halfDrawnCircle ? ", circle half-drawn" : "");
        if (view->m_nCurToolId != 6) ChooseMenuItem(32864);
        const int tabs = Tabs()->count();
        ChooseMenuItem(57600);  // File > New
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Tabs()->count() == tabs + 1; })) << where;
        CRealDisplay::Settle();
        CNrvEmbView* other = F()->GetActiveEmbView();
        ASSERT_NE(other, view);
        if (round.halfDrawnCircle) {
            ChooseMenuItem(32987);  // Tool > Circle, its centre clicked
            click(other, 30000, 30000);
            ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Status8() == circlePrompt; })) << Status8().toStdString();
        }
        if (round.back == ByTab) {
            ClickTab(first);
        } else {
            // Ctrl+Tab from the new design, round to the first.
            for (int i = 0; i < Tabs()->count() && Tabs()->currentIndex() != first; ++i) {
                const int before = Tabs()->currentIndex();
                m_display.Press(CRealDisplay::KeyTab, {CRealDisplay::KeyControl});
                ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Tabs()->currentIndex() != before; })) << where;
                CRealDisplay::Settle();
            }
        }
        ASSERT_EQ(Tabs()->currentIndex(), first) << where;
        ASSERT_EQ(F()->GetActiveEmbView(), view) << where;
        EXPECT_TRUE(CRealDisplay::WaitFor([&] { return Status8() == fillPrompt; })) << where << ": " << Status8().toStdString();

        ChooseMenuItem(32850);  // Tool > Select
        m_display.Click(canvas, At(view, DESIGN_ORIGIN + 6000, DESIGN_ORIGIN + 5000));  // the fill's middle
        EXPECT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; })) << where;
        EXPECT_TRUE(R()->UpdateCommand(57634)) << "Copy greyed: " << where;
        EXPECT_TRUE(R()->UpdateCommand(32984)) << "Delete greyed: " << where;
        EXPECT_TRUE(CRealDisplay::WaitFor([&] { return width() > 0; })) << where;
        m_display.Click(canvas, At(view, DESIGN_ORIGIN + 9000, DESIGN_ORIGIN + 14000));  // nothing
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() == 0; })) << where;
        CRealDisplay::Settle(450);
    }
}

// Item: a command chosen from the menu or a toolbar gives the keys back to the design window, so
// that Esc reaches the tool it started, not the pane field clicked before.
TEST_F(DesignFocus, ACommandChosenFromTheMenuOrAToolbarGivesTheKeysToTheDesign)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    AddFill(style, 2000, 1000, 3000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    auto* field = F()->m_wndPropertyBar->FillPage()->PanelOfType(FILL_SATIN)->findChild<CGeneralEdit*>(QStringLiteral("3215"));
    ASSERT_NE(field, nullptr);
    auto inTheDesign = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus == view || view->isAncestorOf(focus);
    };
    auto selectAndClickTheField = [&] {
        ChooseMenuItem(32850);
        m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2500));
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }));
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return field->isVisible(); }));
        m_display.Click(field, field->rect().center());
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return field->hasFocus(); }));
    };

    // Arrange > Wreath Copy from the menu, then Esc: the wreath tool ends.
    selectAndClickTheField();
    ChooseMenuItem(33267);
    EXPECT_EQ(view->m_nCurToolId, 43);
    EXPECT_TRUE(inTheDesign()) << QApplication::focusWidget()->metaObject()->className();
    m_display.Press(CRealDisplay::KeyEscape);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId != 43; })) << "Esc did not reach the tool";
    EXPECT_FALSE(field->hasFocus());

    // Wreath Copy with Reflection from its toolbar button, then Esc.
    selectAndClickTheField();
    QAction* reflect = R()->GetAction(33268);
    QToolButton* button = nullptr;
    for (QToolBar* bar : F()->findChildren<QToolBar*>())
        if (bar->isVisible() && bar->actions().contains(reflect))
            button = qobject_cast<QToolButton*>(bar->widgetForAction(reflect));
    ASSERT_NE(button, nullptr);
    m_display.Click(button, button->rect().center());
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId == 44; }));
    EXPECT_TRUE(inTheDesign()) << QApplication::focusWidget()->metaObject()->className();
    m_display.Press(CRealDisplay::KeyEscape);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId != 44; })) << "Esc did not reach the tool";
}

// Item: with the select tool and a selection, Ctrl+Tab adds the next object to it and
// Ctrl+Shift+Tab the previous one, with one design open or two; without a selection Ctrl+Tab
// walks the designs.
TEST_F(DesignFocus, CtrlTabWithASelectionAddsTheNextObjectWithOneDesignOrMany)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    for (int x : {2000, 7000, 12000}) AddFill(style, x, 1000, 3000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    auto selected = [&] { return SelectedCount(style); };
    const unsigned long ctrl = CRealDisplay::KeyControl, shift = CRealDisplay::KeyShift;
    const int first = Tabs()->currentIndex();
    for (int designs : {1, 2}) {
        if (designs == 2) {
            ChooseMenuItem(57600);
            ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Tabs()->count() == 2; }));
            ClickTab(first);
        }
        ChooseMenuItem(32850);
        m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 7000, DESIGN_ORIGIN + 2500));  // the middle fill
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 1; })) << designs;
        m_display.Press(CRealDisplay::KeyTab, {ctrl});
        EXPECT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 2; })) << designs << " design(s): Ctrl+Tab added nothing";
        m_display.Press(CRealDisplay::KeyTab, {ctrl, shift});
        EXPECT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 3; })) << designs << " design(s): Ctrl+Shift+Tab added nothing";
        CRealDisplay::Settle();
        EXPECT_EQ(Tabs()->currentIndex(), first) << designs;
        EXPECT_EQ(F()->GetActiveEmbView(), view) << designs;
        m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 9000, DESIGN_ORIGIN + 12000));  // nothing
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 0; }));
    }
    // Without a selection the keys walk the designs again.
    m_display.Press(CRealDisplay::KeyTab, {ctrl});
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return Tabs()->currentIndex() != first; }));
}

// Item: every key of the default shortcut table, pressed on the design window, runs the command
// the table lists it for; Del, which two records hold, runs Edit > Delete.
TEST_F(DesignFocus, EveryKeyOfTheDefaultTableRunsItsCommandOnTheDesignWindow)
{
    // Commands greyed in this test's state (one fill selected, stitches, nothing locked or grouped).
    const std::set<UINT> greyedHere = {
        57643,  // Undo: nothing done yet
        57644,  // Redo
        57637,  // Paste: nothing copied
        33221,  // Split Object: no split line
        33086,  // Show All Hidden Objects: nothing hidden
        32966,  // Group: one object selected
        32967,  // Ungroup: no group
        33037,  // Unlock: nothing locked
    };
    // The keys the view itself gives to the tool or the stitch cursor, as their commands do: the
    // key acts as the command does.
    auto replaysItsKey = [](int command) { return command == 32910 || (command >= 32900 && command <= 32903); };
    std::vector<UINT> ran;
    R()->SetRunWatcher([&](UINT id) { ran.push_back(id); });
    struct Shot {
        int tool;
        CRect selection;
        int cursor;
        bool operator==(const Shot&) const = default;
    };
    CNrvEmbView* view = nullptr;
    CNrvStyle* style = nullptr;
    auto shot = [&] {
        CNrvEmbView* v = F()->GetActiveEmbView();
        return Shot{v->m_nCurToolId, CRect(v->GetStyle()->m_rcSelect), v->GetStyle()->GetCursorStitchNumber()};
    };
    // One design with two fills and a run, the select tool, the first fill selected (or, for the
    // keys of the stitch cursor, nothing), the stitch cursor in the middle, the keys in the design
    // window.
    auto prepare = [&](bool select) {
        g_DialogSeam().m_answers.clear();
        auto windows = F()->m_pMdiArea->subWindowList();
        for (int i = 1; i < windows.size(); ++i) {
            if (auto* child = qobject_cast<CChildFrame*>(windows[i])) child->GetActiveView()->GetDocument()->SetModifiedFlag(FALSE);
            windows[i]->close();
        }
        if (windows.isEmpty()) R()->TriggerCommand(57600);
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return F()->m_pMdiArea->subWindowList().size() == 1 && F()->GetActiveEmbView(); }));
        F()->m_pMdiArea->setActiveSubWindow(F()->m_pMdiArea->subWindowList().first());
        view = F()->GetActiveEmbView();
        style = view->GetStyle();
        style->SelectAll();
        style->DeleteSelected();
        AddFill(style, 2000, 1000, 3000);
        AddFill(style, 7000, 1000, 3000);
        AddRun(style, 2000, 12000, 6000);
        style->DeselectAll();
        style->UpdateSelectionRect();
        style->LocateCursorStitch(style->GetStitchCount() / 2);
        view->UpdateDesignStatus();
        view->InvalidateAll();
        ChooseMenuItem(32850);
        m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2500));
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; }))
            << "tool " << view->m_nCurToolId << " mode " << g_nWorkMode << " objects " << style->m_listObject.GetCount();
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->hasFocus(); }));
        if (!select) {
            m_display.Click(view->viewport(), At(view, DESIGN_ORIGIN + 9000, DESIGN_ORIGIN + 12000));
            ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() == 0; }));
        }
        CRealDisplay::Settle(50);
        ran.clear();
    };
    auto press = [&](const HOTKEYITEM& item) {
        const unsigned long alt = 0xffe9, ctrl = CRealDisplay::KeyControl, shift = CRealDisplay::KeyShift;
        unsigned long key = 0;
        const int vk = item.uVirtKey;
        if ((vk >= 'A' && vk <= 'Z')) key = (unsigned long)(vk - 'A' + 'a');
        else if (vk >= '0' && vk <= '9') key = (unsigned long)vk;
        else if (vk >= 112 && vk <= 123) key = 0xffbe + (unsigned long)(vk - 112);
        else {
            static const std::map<int, unsigned long> keys = {
                {9, 0xff09},  {27, 0xff1b}, {32, 0x20},   {33, 0xff55}, {34, 0xff56},  {35, 0xff57},  {36, 0xff50},
                {37, 0xff51}, {38, 0xff52}, {39, 0xff53}, {40, 0xff54}, {45, 0xff63},  {46, 0xffff},  {107, 0xffab},
                {109, 0xffad}};
            key = keys.count(vk) ? keys.at(vk) : 0;
        }
        ASSERT_NE(key, 0ul) << vk;
        switch (item.fuModifiers) {
        case 0: m_display.Press(key); break;
        case 1: m_display.Press(key, {alt}); break;
        case 2: m_display.Press(key, {ctrl}); break;
        case 4: m_display.Press(key, {shift}); break;
        case 6: m_display.Press(key, {ctrl, shift}); break;
        default: FAIL() << "modifiers " << item.fuModifiers;
        }
    };

    const CSysHotKey& table = F()->m_SysHotKey;
    for (POSITION p = table.m_listSorts.GetHeadPosition(); p;) {
        const CHotKeySort* group = table.m_listSorts.GetNext(p);
        for (POSITION q = group->m_listItems.GetHeadPosition(); q;) {
            const HOTKEYITEM& item = group->m_listItems.GetNext(q);
            if (!item.uVirtKey) continue;
            const QString name = QString(Q(group->GetSortName()) + QStringLiteral(" > ") + Q(g_LoadCommandText((UINT)item.nCmdID)))
                                     .remove(QLatin1Char('&'));
            // The record the key belongs to: this one, or (Del) the one the table lists it under.
            const HOTKEYITEM* owner = table.FindActingItem(item.fuModifiers, item.uVirtKey);
            ASSERT_NE(owner, nullptr) << name.toStdString();
            if (owner != &item) EXPECT_EQ(item.nCmdID, 32971) << name.toStdString() << " lost its key";
            const UINT command = (UINT)owner->nCmdID;
            const bool replays = replaysItsKey(owner->nCmdID);
            ASSERT_NO_FATAL_FAILURE(prepare(!replays));
            // The select tool has the key before the shortcuts: Space takes up the reshape tool,
            // Del deletes the selection as Edit > Delete does.
            if (command == 33436) {
                press(item);
                EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId == 2; })) << name.toStdString();
                continue;
            }
            if (command == 32984) {
                const INT_PTR before = style->m_listObject.GetCount();
                press(item);
                CRealDisplay::Settle();
                const Shot byKey = shot();
                const INT_PTR left = style->m_listObject.GetCount();
                EXPECT_EQ(left, before - 1) << name.toStdString();
                ASSERT_NO_FATAL_FAILURE(prepare(true));
                R()->TriggerCommand(command);
                CRealDisplay::Settle();
                EXPECT_TRUE(byKey == shot()) << name.toStdString() << " did not act as its command";
                EXPECT_EQ(style->m_listObject.GetCount(), left) << name.toStdString();
                continue;
            }
            QAction* action = R()->GetAction(command);
            if (!R()->UpdateCommand(command)) {
                EXPECT_TRUE(greyedHere.count(command)) << name.toStdString() << " is greyed";
                continue;
            }
            const bool checked = action && action->isChecked();
            if (replays) {
                press(item);
                CRealDisplay::Settle();
                const Shot byKey = shot();
                ASSERT_NO_FATAL_FAILURE(prepare(false));
                const Shot before = shot();
                R()->TriggerCommand(command);
                CRealDisplay::Settle();
                EXPECT_TRUE(byKey == shot() && !(byKey == before)) << name.toStdString() << " did not act as its command";
                continue;
            }
            press(item);
            const bool done = CRealDisplay::WaitFor([&] { return std::count(ran.begin(), ran.end(), command) > 0; }, 1500);
            EXPECT_TRUE(done) << name.toStdString() << " (" << command << ") did not run from its key";
            if (owner != &item) EXPECT_EQ(std::count(ran.begin(), ran.end(), (UINT)item.nCmdID), 0) << name.toStdString();
            // A shown window, a pane or a display switched by the key goes back as it was.
            if (action && action->isCheckable() && R()->UpdateCommand(command) && action->isChecked() != checked)
                R()->TriggerCommand(command);
            if (CNrvEmbView* now = F()->GetActiveEmbView(); now && now->m_pSlowShowDlg) now->m_pSlowShowDlg->hide();
        }
    }
    R()->SetRunWatcher(nullptr);
}

// Item: a key pressed in the design window reaches the tool first; a single-key shortcut acts
// only where the tool leaves the key. Space and Enter finish, place or hand over in the tools
// that take them, and nothing more happens; with a tool that takes no Space it still moves the
// window.
TEST_F(DesignFocus, SpaceAndEnterReachTheToolsThatTakeThemBeforeTheShortcuts)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    QWidget* canvas = view->viewport();
    const unsigned long space = 0x20, enter = CRealDisplay::KeyReturn;
    // A motif of four stitches, the current one.
    ASSERT_TRUE(QDir().mkpath(m_folder + QStringLiteral("theme")));
    ASSERT_TRUE(g_CreateMotifFolder(L"flowers"));
    CList<CStitchPos, CStitchPos> motif;
    for (int x : {0, 1000, 2000, 3000}) motif.AddTail(CStitchPos(x, x == 1000 ? -200 : 0));
    ASSERT_TRUE(g_CreateMotifFile(motif, L"flowers", L"leaf"));
    const CString motifGroup = g_strCurMotifGroup, motifName = g_strCurMotifName;
    const int autoCurve = g_bShapeOperateMode;
    g_strCurMotifGroup = L"flowers";
    g_strCurMotifName = L"leaf";
    struct Case {
        const char* what;
        UINT command;
        bool selection;                        // one fill selected first
        std::vector<std::pair<int, int>> clicks;
        std::pair<int, int> pointer;           // where the pointer is when the key goes down
        unsigned long key;
        int tool;                              // the tool after the key
        bool made;                             // an object made or copies placed
        int defaultTool;                       // the tool the run tools hand back to; -1 not asked
        bool moveWindow;
        bool autoCurve = false;                // the reshape tool's automatic curves
    };
    const Case cases[] = {
        {"arc, two points, Space", 33114, false, {{20000, 20000}, {25000, 15000}}, {30000, 20000}, space, 22, true, -1, false},
        {"ellipse, three points, Space", 33110, false, {{20000, 20000}, {26000, 20000}, {20000, 16000}}, {21000, 21000}, space, 20, true, -1, false},
        {"circle, centre and axis, Space", 32987, false, {{20000, 20000}, {26000, 20000}}, {21000, 21000}, space, 38, true, -1, false},
        {"star, centre and axis, Space", 32884, false, {{20000, 20000}, {26000, 20000}}, {21000, 21000}, space, 16, true, -1, false},
        {"array copy, Space", 33261, true, {}, {12000, 9000}, space, 0, true, -1, false},
        {"linear copy, Space", 33272, true, {}, {40000, 2500}, space, 0, true, -1, false},  // 15 mm apart
        {"complex fill idle, Space", 32864, false, {}, {20000, 20000}, space, 9, false, 6, false},
        {"complex fill idle, Enter", 32864, false, {}, {20000, 20000}, enter, 14, false, 6, false},
        {"sequin fill idle, Space", 33294, false, {}, {20000, 20000}, space, 9, false, 49, false},
        {"combined polygon idle, Space", 33127, false, {}, {20000, 20000}, space, 9, false, 64, false},
        {"combined polygon idle, Enter", 33127, false, {}, {20000, 20000}, enter, 14, false, 64, false},
        {"motif placing, Space", 33178, false, {}, {20000, 20000}, space, 53, true, -1, false},
        {"motif placing, anchor clicked, Space", 33178, false, {{20000, 20000}}, {20000, 26000}, space, 53, true, -1, false},
        {"reshape, automatic curves, Space", 32854, true, {}, {20000, 20000}, space, 2, false, -1, false, true},
        {"reshape, Space", 32854, true, {}, {20000, 20000}, space, 0, false, -1, false},
        {"free mirror, Space", 33069, true, {}, {20000, 20000}, space, 48, false, -1, false},
        {"horizontal mirror, Space", 33070, true, {}, {20000, 20000}, space, 48, false, -1, false},
        {"text tool idle, Space", 32866, false, {}, {20000, 20000}, space, CNrvEmbView::TOOL_ZOOM_BOX, false, -1, true},
    };
    for (const Case& c : cases) {
        g_bShapeOperateMode = c.autoCurve ? 1 : 0;
        // One fill, the keys in the design window, nothing half-done.
        m_display.Press(CRealDisplay::KeyEscape);
        ChooseMenuItem(32850);
        style->SelectAll();
        style->DeleteSelected();
        AddFill(style, 2000, 1000, 3000);
        style->DeselectAll();
        style->UpdateSelectionRect();
        view->UpdateDesignStatus();
        view->InvalidateAll();
        if (c.selection) {
            m_display.Click(canvas, At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2500));
            ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; })) << c.what;
        }
        CRealDisplay::Settle(450);
        ChooseMenuItem(c.command);
        for (auto [x, y] : c.clicks) {
            m_display.Click(canvas, At(view, DESIGN_ORIGIN + x, DESIGN_ORIGIN + y));
            CRealDisplay::Settle(450);
        }
        m_display.MoveTo(canvas, At(view, DESIGN_ORIGIN + c.pointer.first, DESIGN_ORIGIN + c.pointer.second));
        CRealDisplay::Settle();
        const INT_PTR objects = style->m_listObject.GetCount();
        m_display.Press(c.key);
        CRealDisplay::Settle(300);
        EXPECT_EQ(view->m_bZoomMode != 0, c.moveWindow) << c.what;
        EXPECT_EQ(view->m_nCurToolId, c.tool) << c.what;
        EXPECT_EQ(style->m_listObject.GetCount() > objects, c.made) << c.what;
        if (c.defaultTool >= 0) {
            EXPECT_EQ(view->m_nDefaultToolId, c.defaultTool) << c.what;
            // Space with the run tool idle hands back.
            if (c.key == space) {
                m_display.Press(space);
                EXPECT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId == c.defaultTool; })) << c.what;
            }
        }
    }
    g_bShapeOperateMode = autoCurve;
    g_strCurMotifGroup = motifGroup;
    g_strCurMotifName = motifName;

    // The copy tools with the pointer on the selection's centre: Space places nothing there, and
    // the key is still theirs; the tool stays for the next try.
    const std::pair<UINT, int> copyTools[] = {{33261, 41}, {33262, 42}, {33272, 45}, {33273, 46}};
    for (auto [command, id] : copyTools) {
        m_display.Press(CRealDisplay::KeyEscape);
        ChooseMenuItem(32850);
        style->SelectAll();
        style->DeleteSelected();
        // A fill centred on the design point the pointer lands on.
        m_display.MoveTo(canvas, At(view, DESIGN_ORIGIN + 20000, DESIGN_ORIGIN + 20000));
        CRealDisplay::Settle();
        const CTPoint centre = view->m_ptLast;
        AddFill(style, centre.x - DESIGN_ORIGIN - 1500, centre.y - DESIGN_ORIGIN - 1500, 3000);
        style->DeselectAll();
        style->UpdateSelectionRect();
        view->UpdateDesignStatus();
        view->InvalidateAll();
        m_display.Click(canvas, At(view, centre.x - 1500, centre.y));
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return style->HasEditableSelection() != 0; })) << command;
        CRealDisplay::Settle(450);
        ChooseMenuItem(command);
        ASSERT_EQ(view->m_nCurToolId, id);
        m_display.MoveTo(canvas, At(view, centre.x, centre.y));
        CRealDisplay::Settle();
        const CTPoint anchor = static_cast<CNrvTCopy*>(view->m_pTools[id])->GetAnchor();
        ASSERT_TRUE(view->m_ptLast.x == anchor.x && view->m_ptLast.y == anchor.y)
            << command << ": pointer " << view->m_ptLast.x << "," << view->m_ptLast.y << " centre " << anchor.x << ","
            << anchor.y;
        const INT_PTR steps = Steps(style);
        m_display.Press(space);
        CRealDisplay::Settle(300);
        EXPECT_EQ(view->m_nCurToolId, id) << command;
        EXPECT_FALSE(view->m_bZoomMode) << command << ": Space also moved the window";
        EXPECT_EQ(style->m_listObject.GetCount(), 1) << command;
        EXPECT_EQ(Steps(style), steps) << command;
    }

    // Combined polygon, Space (the run tool), Space (back), four clicks, Enter, Enter: the
    // outline becomes one vector shape, not a fill; one more Enter hands over to manual stitching.
    m_display.Press(CRealDisplay::KeyEscape);
    ChooseMenuItem(32850);
    style->SelectAll();
    style->DeleteSelected();
    view->InvalidateAll();
    ChooseMenuItem(33127);
    m_display.MoveTo(canvas, At(view, DESIGN_ORIGIN + 20000, DESIGN_ORIGIN + 20000));
    m_display.Press(space);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId == 9; }));
    m_display.Press(space);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return view->m_nCurToolId != 9; }));
    EXPECT_EQ(view->m_nCurToolId, 64) << "Space came back to another tool";
    const std::pair<int, int> corners[] = {{20000, 20000}, {30000, 20000}, {30000, 28000}, {20000, 28000}};
    for (auto [x, y] : corners) {
        m_display.Click(canvas, At(view, DESIGN_ORIGIN + x, DESIGN_ORIGIN + y));
        CRealDisplay::Settle(450);
    }
    for (int i = 0; i < 3; ++i) {
        m_display.Press(enter);
        CRealDisplay::Settle(300);
    }
    ASSERT_EQ(style->m_listObject.GetCount(), 1);
    EXPECT_NE(dynamic_cast<CNrvPGroupCurve*>(static_cast<CNrvPrimitive*>(style->m_listObject.GetHead())), nullptr)
        << "the outline did not become a vector shape";
    EXPECT_EQ(style->GetStitchCount(), 0);
    EXPECT_EQ(view->m_nCurToolId, 14);
    EXPECT_EQ(view->m_nDefaultToolId, 64);
    m_display.Press(CRealDisplay::KeyEscape);
}

// Item: keys that stand for others in the design window: Ctrl pressed while Tab is held adds the
// next object as Ctrl+Tab does; "+" and "-" of the main keyboard step the stitch cursor as the
// keypad's do; Enter in the star tool takes the pointer as it is, Ctrl held or not.
TEST_F(DesignFocus, KeysThatStandForOthersActAsThem)
{
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* style = view->GetStyle();
    QWidget* canvas = view->viewport();
    for (int x : {2000, 7000, 12000}) AddFill(style, x, 1000, 3000);
    AddRun(style, 2000, 16000, 6000);
    style->DeselectAll();
    view->UpdateDesignStatus();
    view->InvalidateAll();
    auto selected = [&] { return SelectedCount(style); };
    const unsigned long ctrl = CRealDisplay::KeyControl, tab = CRealDisplay::KeyTab;

    // Tab held (it selects the next object), then Ctrl: the object after that is added.
    ChooseMenuItem(32850);
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 2000, DESIGN_ORIGIN + 2500));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 1; }));
    m_display.Key(tab, true);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 1 && style->HasEditableSelection(); }));
    m_display.Key(ctrl, true);
    m_display.Key(ctrl, false);
    m_display.Key(tab, false);
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 2; })) << "Ctrl with Tab held added nothing: " << selected();

    // "-" and "+" of the main keyboard ("+" with Shift), against the keypad's.
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 9000, DESIGN_ORIGIN + 14000));
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return selected() == 0; }));
    CRealDisplay::Settle(450);
    const int middle = style->GetStitchCount() / 2;
    const struct {
        unsigned long pad, main;
        bool shift;
    } signs[] = {{0xffad, 0x2d, false}, {0xffab, 0x2b, true}};
    for (const auto& sign : signs) {
        style->LocateCursorStitch(middle);
        m_display.Press(sign.pad);
        CRealDisplay::Settle();
        const int byPad = style->GetCursorStitchNumber();
        ASSERT_NE(byPad, middle) << "the keypad key moved nothing";
        style->LocateCursorStitch(middle);
        if (sign.shift) m_display.Press(sign.main, {CRealDisplay::KeyShift});
        else m_display.Press(sign.main);
        CRealDisplay::Settle();
        EXPECT_EQ(style->GetCursorStitchNumber(), byPad) << (char)sign.main;
    }

    // Star: the centre clicked, the pointer 7.5 degrees off the x axis, Ctrl+Enter.
    ChooseMenuItem(32884);
    m_display.Click(canvas, At(view, DESIGN_ORIGIN + 20000, DESIGN_ORIGIN + 20000));
    CRealDisplay::Settle(450);
    m_display.MoveTo(canvas, At(view, DESIGN_ORIGIN + 30000, DESIGN_ORIGIN + 20000 + 1317));
    CRealDisplay::Settle();
    // Ctrl stays down until the key has been handled.
    m_display.Key(ctrl, true);
    m_display.Press(CRealDisplay::KeyReturn);
    m_display.Key(ctrl, false);
    auto* star = static_cast<CNrvTCircle*>(view->m_pTools[16]);
    ASSERT_TRUE(CRealDisplay::WaitFor([&] { return star->m_bFirstAxis != 0; })) << "Enter took no point";
    const double degrees = std::atan2((double)(star->m_ptA.y - star->m_ptC.y), (double)(star->m_ptA.x - star->m_ptC.x)) * 180.0 / M_PI;
    EXPECT_NEAR(degrees, 7.5, 1.5) << "the point was snapped";
    m_display.Press(CRealDisplay::KeyEscape);
}

// The editor as it starts, before anything resizes its window.
class FirstStart : public DesignFocus {
protected:
    void SetUp() override
    {
        if (!Display().Running()) GTEST_SKIP() << "no X server or window manager could be started";
        frametest::StartedFrame::SetUp();
        m_bNormalWindow = false;
        ASSERT_TRUE(Start());
        F()->activateWindow();
        ASSERT_TRUE(CRealDisplay::WaitFor([this] { return F()->isActiveWindow(); })) << "the editor never became active";
        CRealDisplay::Settle(300);
    }
};

// Item: the editor starts over the whole screen, and there the status bar shows what a tool waits
// for whole, from its first click to Enter.
TEST_F(FirstStart, TheEditorStartsOverTheScreenWhereAToolsPromptShowsWhole)
{
    const QRect screen = F()->screen()->availableGeometry();
    EXPECT_TRUE(F()->isMaximized());
    EXPECT_TRUE(CRealDisplay::WaitFor([&] { return F()->frameGeometry().width() >= screen.width(); }))
        << F()->frameGeometry().width() << " of " << screen.width();
    QLabel* prompt = F()->GetStatusPane(8);
    ASSERT_NE(prompt, nullptr);
    for (auto [command, text] : {std::pair{32864u, 52500}, std::pair{32870u, 52555}}) {
        ChooseMenuItem(command);
        const QString wanted = Q(g_LoadResString(text));
        ASSERT_TRUE(CRealDisplay::WaitFor([&] { return Status8() == wanted; })) << Status8().toStdString();
        CRealDisplay::Settle();
        EXPECT_GE(prompt->contentsRect().width(), prompt->fontMetrics().horizontalAdvance(wanted))
            << "cut: " << wanted.toStdString();
    }
    SaveShot("explore-135-prompt-at-start.png");
}

}  // namespace

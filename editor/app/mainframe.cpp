#include "app/mainframe.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QStyleFactory>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "afxarchive.h"
#include "afxkeystate.h"
#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "afxvkeys.h"
#include "globals/letter_fonts.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "dialogs/options/shortcut_page.h"
#include "dialogs/scan_dlg.h"
#include "panes/color_palette_bar.h"
#include "panes/common_dialog_bar.h"
#include "panes/primitivelist_bar.h"
#include "panes/primitivelist_view.h"
#include "panes/property_dialog_bar.h"
#include "panes/stitch_run_bar.h"
#include "panes/stitchlist_bar.h"
#include "panes/toolbar_boxes.h"
#include "app/childfrm.h"
#include "globals/command_registry.h"
#include "app/doc_template.h"
#include "records/menu_records.h"
#include "app/toolbar_layout.h"
#include "globals/resources.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "view/nrvembview.h"

namespace {

std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

QString IdName(int id) { return QString::number(id); }

bool LessNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// The bars that a View-menu command switches.
const UINT kBarCommands[] = {33004, 33005, 33560, 33532, 33534, 33536, 33537, 33531, 33541, 33542,
                             33543, 33545, 33546, 33548, 33549, 33550, 33552, 33553, 33660, 33652};

// Commands that stay enabled without doing anything here: the palette pane's buttons,
// customisation and a few bar entries of the View menu.
const UINT ID_APP_EXIT_CMD = 57665;

const UINT kNoOpCommands[] = {33596, 33593, 33594, 33592, 33591, 33595, 33597,
                              32770, 33535, 33544, 33547, 33551, 33554, 33343};

// The looks: command, menu text (empty: no menu item) and the palette's base colours.
struct Look {
    UINT id;
    const char* text;
    QRgb window;
    QRgb button;
    QRgb highlight;
};
const Look kLooks[] = {
    {32087, "Office 2007 (&blue)", 0xffdfe9f5, 0xffc4d8f0, 0xff3d6fb6},
    {32088, "", 0xff4a4a4a, 0xff5c5c5c, 0xffe0a030},
    {32089, "Office 2007 (&silver)", 0xffe8eaee, 0xffd4d8de, 0xff6a7a90},
    {32090, "", 0xffe4ecd8, 0xffcddcb8, 0xff5a8a3a},
    {32091, "", 0xfff0f0f0, 0xffe1e1e1, 0xff3399ff},
    {32092, "Office 20&10 (blue)", 0xffcfddee, 0xffb9cde5, 0xff2a5a9a},
    {32093, "Office 2010 (silv&er)", 0xffe9edf1, 0xffd8dde3, 0xff4a6a8a},
    {32094, "", 0xff6a6a6a, 0xff7a7a7a, 0xfff0b040},
};

const Look* FindLook(UINT id)
{
    for (const Look& l : kLooks)
        if (l.id == id) return &l;
    return nullptr;
}

// Right-click meanings by button position (separators counted).
const UINT kRunTwins[10] = {32887, 32889, 32891, 32893, 32895, 32909, 32897, 32899, 32901, 32903};
const std::pair<int, UINT> kStitchCompanions[] = {
    {0, 32919},  {1, 32921},  {2, 32923},  {3, 32927},  {4, 32925},  {5, 32931},  {6, 32933},
    {7, 32929},  {8, 32935},  {10, 32937}, {11, 32939}, {12, 32941}, {13, 32943}, {14, 32947},
    {15, 32949}, {16, 32951}, {17, 32953}, {18, 32957}, {19, 32957}, {20, 32957}};

QString Text(UINT id) { return Q(g_LoadCommandText((int)id)); }

// Marks while a box's list is open, and until the events of its closing are handled: a pick
// from the list is reported after the list has gone.
class CPopupWatch : public QObject {
public:
    CPopupWatch(QObject* parent, std::shared_ptr<bool> open) : QObject(parent), m_open(std::move(open)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) *m_open = true;
        if (event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [open = m_open] { *open = false; });
        return false;
    }

private:
    std::shared_ptr<bool> m_open;
};

}  // namespace

CMainFrame::CMainFrame()
{
    // The caption is the first part of string 128; the title text may come from icon/main.txt.
    m_strCaption = C(Q(g_LoadResString(128)).section(QLatin1Char('\n'), 0, 0));
    if (m_strCaption.IsEmpty()) m_strCaption = L"NorvaneDraw";
    m_bSettingCaption = true;
    setWindowTitle(Q(m_strCaption));
    m_bSettingCaption = false;
    ResetFavoriteStyles();
    m_strTitle = L"Norvane-Studio";
    {
        QFile main(Q(AfxGetProgramFolder()) + QStringLiteral("icon/main.txt"));
        if (main.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = main.readAll();
            if (!bytes.isEmpty()) m_strTitle = C(QString::fromLocal8Bit(bytes));
        }
    }
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    m_pMdiArea->setTabsClosable(true);
    m_pMdiArea->setTabsMovable(true);
    m_pMdiArea->setDocumentMode(true);
    setCentralWidget(m_pMdiArea);
    // Once a design window is active (tab click, Ctrl+Tab, the Window menu, a new design), its
    // design is the one every command, pane and status field works on.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (w) m_pLastDesignWindow = w;
        OnUpdateFrameTitle(TRUE);
        if (auto* child = qobject_cast<CChildFrame*>(w)) child->OnActivated();
    });
    setAcceptDrops(true);
    resize(1200, 800);
    std::fill(std::begin(m_bSavedVisible), std::end(m_bSavedVisible), 1);
    InitFrameData();
    ClearClipboardObjects();
    m_SysHotKey.LoadFromProfile();
    if (theApp.m_bRightToLeft) {
        // Document tabs are left out in the mirrored layout.
        m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    }
    g_EnsureIconTheme();
    RegisterCommands();
    // A command or a menu always finds the commands of the design window the user is looking at,
    // whatever order the window system activated the windows in.
    if (CCommandRegistry* reg = theApp.GetCommands()) {
        reg->SetRouteCheck([this] {
            CNrvEmbView* view = GetActiveEmbView();
            if (view && view != CNrvEmbView::CommandView()) view->RefreshStatusAndPanes();
        });
        // A command chosen from a menu, a toolbar or by its key gives the keyboard back to the
        // design window, so that the tool it starts gets Esc, Enter and Backspace, not a pane
        // field that had the focus before.
        reg->SetChosenHook([this] {
            CNrvEmbView* view = GetActiveEmbView();
            QWidget* focus = QApplication::focusWidget();
            if (view && focus != view && !view->isAncestorOf(focus)) view->setFocus(Qt::OtherFocusReason);
        });
    }
    BuildMenus();
    CreateBars();
    CreateStatusBar();
    theApp.WriteLog(L"Status Create successfully");
    m_nAppLook = AfxGetSettingsStore().GetProfileInt(L"Workspace", L"ApplicationLook", g_nAppLookStyle);
    OnAppLook((UINT)m_nAppLook);
    theApp.WriteLog(L"OnAppLook Create successfully");
    theApp.WriteLog(L"CMainFrame Create successfully");
}

CMainFrame::~CMainFrame()
{
    // The design windows go after this body: their views must no longer find this frame.
    if (theApp.GetMainFrame() == this) theApp.DetachMainFrame();
    theApp.WriteErrorLog(L"MainFrame");
    ClearClipboardObjects();
    // The panes go after this body; their hiding must not reach the flags any more.
    for (QDockWidget* d : findChildren<QDockWidget*>()) disconnect(d, nullptr, this, nullptr);
    // Closing the design windows activates the next one; the title must not be rebuilt from
    // members already gone.
    if (m_pMdiArea) disconnect(m_pMdiArea, nullptr, this, nullptr);
    if (CCommandRegistry* reg = theApp.GetCommands()) {
        reg->SetRouteCheck(nullptr);
        reg->SetChosenHook(nullptr);
        reg->RemoveHandlers(CCommandRegistry::Frame);
    }
}

namespace {

// The key that runs a command without being an accelerator (a single key, Ctrl+Tab), as the
// design window acts on it: a key that another record holds is not this command's. Empty when
// the command has none.
QString SingleKeyText(const CSysHotKey& table, UINT id)
{
    for (POSITION p = table.m_listSorts.GetHeadPosition(); p;) {
        const CHotKeySort* sort = table.m_listSorts.GetNext(p);
        for (POSITION q = sort->m_listItems.GetHeadPosition(); q;) {
            const HOTKEYITEM& item = sort->m_listItems.GetNext(q);
            if ((UINT)item.nCmdID != id || table.FindActingItem(item.fuModifiers, item.uVirtKey) != &item) continue;
            return CConfigShortCutDlg::KeyText(item.fuModifiers, item.uVirtKey);
        }
    }
    return {};
}

// A menu that writes each item's single key beside it, where it writes the accelerators, so that
// a key changed on the shortcut page shows in the menu at once.
class CKeyedMenu : public QMenu {
public:
    using KeyOf = std::function<QString(UINT)>;
    CKeyedMenu(const QString& title, QWidget* parent, KeyOf keyOf) : QMenu(title, parent), m_keyOf(std::move(keyOf))
    {
        connect(this, &QMenu::aboutToShow, this, [this] { FitKeys(); });
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        const QString key = KeyFor(action);
        if (key.isEmpty() || option->text.contains(QLatin1Char('\t'))) return;
        option->text += QLatin1Char('\t') + key;
        option->reservedShortcutWidth = std::max(option->reservedShortcutWidth, fontMetrics().horizontalAdvance(key));
    }

private:
    QString KeyFor(const QAction* a) const
    {
        if (!a || a->menu() || a->isSeparator() || !a->shortcut().isEmpty() || !m_keyOf) return {};
        const UINT id = a->data().toUInt();
        return id ? m_keyOf(id) : QString();
    }
    // The menu measures its items without these keys: it is made wide enough for them.
    void FitKeys()
    {
        const QFontMetrics fm = fontMetrics();
        int need = 0;
        for (QAction* a : actions()) {
            const QString key = KeyFor(a);
            if (!key.isEmpty())
                need = std::max(need, fm.horizontalAdvance(QString(a->text()).remove(QLatin1Char('&'))) +
                                          fm.horizontalAdvance(key));
        }
        // The check mark or picture, the gap before the key and the margins.
        constexpr int kRoom = 96;
        setMinimumWidth(need ? need + kRoom : 0);
    }

    KeyOf m_keyOf;
};

}  // namespace

void CMainFrame::BuildMenus()
{
    CCommandRegistry* reg = theApp.GetCommands();
    if (!reg) return;
    menuBar()->setObjectName(IdName(59398));
    // The fourteen top-level menus, each listing its default records' commands.
    QMenu* menus[14] = {};
    for (int sort = 0; sort < 14; ++sort) {
        menus[sort] = new CKeyedMenu(Text((UINT)sort), menuBar(), [this](UINT id) { return SingleKeyText(m_SysHotKey, id); });
        menuBar()->addMenu(menus[sort]);
        menus[sort]->setObjectName(QString::fromLatin1(g_GetMenuGroupName(sort)));
    }
    int count = 0;
    const MENU_RECORD* records = g_GetMenuRecords(count);
    for (int i = 0; i < count; ++i) {
        const MENU_RECORD& r = records[i];
        // "To be completed" keeps its shortcut record but is no menu item; Exit goes last.
        if (r.nCmdID == 33180 || r.nCmdID == ID_APP_EXIT_CMD) {
            AddCommandAction(r.nCmdID);
            continue;
        }
        menus[r.nSort]->addAction(AddCommandAction(r.nCmdID));
    }
    // The frame's own items where the records leave them out.
    auto addOnce = [reg](QMenu* menu, UINT id) {
        QAction* a = reg->GetAction(id);
        if (a && !menu->actions().contains(a)) menu->addAction(a);
    };
    menus[0]->addSeparator();
    addOnce(menus[0], 32842);
    menus[0]->addSeparator();
    addOnce(menus[0], ID_APP_EXIT_CMD);
    QMenu* view = menus[2];
    view->addSeparator();
    for (UINT id : kBarCommands) addOnce(view, id);
    addOnce(view, 32006);
    QMenu* looks = view->addMenu(Text(NRV_MENU_LOOKS));
    for (const Look& l : kLooks)
        if (*l.text) looks->addAction(reg->GetAction(l.id));
    menus[12]->addSeparator();
    addOnce(menus[12], 32825);
    // Items the default records leave out: the inch switch, library making, filling the
    // favourite slots and the languages.
    addOnce(view, AddCommandAction(33710) ? 33710 : 0);
    menus[11]->addSeparator();
    for (UINT id : {33174u, 33700u, 33625u, 33626u}) addOnce(menus[11], AddCommandAction(id) ? id : 0);
    menus[7]->addSeparator();
    for (UINT id = 33501; id <= 33508; ++id) addOnce(menus[7], AddCommandAction(id) ? id : 0);
    // The picture conversions, which the records leave to the toolbars.
    menus[8]->addSeparator();
    for (UINT id : {33599u, 33600u, 33608u, 33607u, 32096u}) addOnce(menus[8], AddCommandAction(id) ? id : 0);
    // The magic conversions of clicked curves, the knife and the automatic overlap.
    menus[8]->addSeparator();
    for (UINT id : {33601u, 33612u, 33604u, 33602u, 33613u, 33603u, 33614u, 33606u, 33611u, 33605u, 33621u})
        addOnce(menus[8], AddCommandAction(id) ? id : 0);
    menus[13]->addSeparator();
    QMenu* languages = menus[13]->addMenu(Text(NRV_MENU_LANGUAGE));
    languages->setToolTipsVisible(true);  // a greyed language tells why
    for (UINT id : {33330u, 33331u, 33332u, 33337u, 33338u, 33339u, 33340u, 33347u, 33348u, 33349u, 33350u, 33351u}) {
        QAction* a = AddCommandAction(id);
        a->setCheckable(true);
        languages->addAction(a);
    }
    // A menu's items take their commands' state when it opens, by the same rule as their
    // buttons and keys.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [menu] {
            CCommandRegistry* commands = theApp.GetCommands();
            if (!commands) return;
            for (QAction* a : menu->actions())
                if (!a->menu() && a->data().toUInt()) commands->UpdateCommand(a->data().toUInt());
        });
    theApp.WriteLog(L"m_wndMenuBar Create successfully");
}

QAction* CMainFrame::AddCommandAction(UINT id)
{
    CCommandRegistry* reg = theApp.GetCommands();
    if (!reg) return nullptr;
    QAction* a = reg->AddCommand(id, g_LoadCommandText((int)id));
    const QString tip = Q(g_LoadToolTipText((int)id));
    if (!tip.isEmpty()) a->setToolTip(tip);
    if (a->icon().isNull()) {
        const QIcon icon = g_LoadCommandIcon(id, palette());
        if (!icon.isNull()) a->setIcon(icon);
    }
    return a;
}

void CMainFrame::RegisterCommands()
{
    CCommandRegistry* reg = theApp.GetCommands();
    if (!reg) return;
    for (const UINT id : kBarCommands) {
        reg->AddCommand(id, g_LoadCommandText((int)id))->setCheckable(true);
        reg->SetHandler(
            CCommandRegistry::Frame, id, [this, id] { OnToggleBar(id); },
            [this, id](CCmdUI& ui) { ui.SetCheck(IsBarVisible(GetBarOfCommand(id))); });
    }
    AddCommandAction(32006)->setCheckable(true);
    reg->SetHandler(
        CCommandRegistry::Frame, 32006, [this] { ToggleFullScreen(); },
        [this](CCmdUI& ui) { ui.SetCheck(m_bFullScreen); });
    auto* group = new QActionGroup(this);
    for (const Look& l : kLooks) {
        QAction* a = reg->AddCommand(l.id, CString::FromUtf8(*l.text ? l.text : "Look"));  // names of the looks
        a->setCheckable(true);
        group->addAction(a);
        const UINT id = l.id;
        reg->SetHandler(
            CCommandRegistry::Frame, id, [this, id] { OnAppLook(id); },
            [this, id](CCmdUI& ui) { ui.SetCheck((int)id == m_nAppLook); });
    }
    AddCommandAction(32825);
    reg->SetHandler(CCommandRegistry::Frame, 32825, [this] { OnWindowsDialog(); });
    // Close: the active design window goes as its close mark would take it.
    AddCommandAction(57602);
    reg->SetHandler(
        CCommandRegistry::Frame, 57602,
        [this] {
            if (QMdiSubWindow* w = ActiveDesignWindow()) w->close();
        },
        [this](CCmdUI& ui) { ui.Enable(!m_pMdiArea->subWindowList().isEmpty()); });
    // Exit closes the frame the way its close box does: the designs are asked about first.
    AddCommandAction(ID_APP_EXIT_CMD);
    reg->SetHandler(CCommandRegistry::Frame, ID_APP_EXIT_CMD, [this] { QTimer::singleShot(0, this, [this] { close(); }); });
    AddCommandAction(33342);
    reg->SetHandler(CCommandRegistry::Frame, 33342, [this] { OnScan(); });
    for (UINT id : kNoOpCommands) {
        reg->AddCommand(id, g_LoadCommandText((int)id));
        reg->SetHandler(CCommandRegistry::Frame, id, [] {});
    }
}

QToolBar* CMainFrame::MakeToolBar(int controlId, const QString& title, int resourceId)
{
    // The run bar repeats a held button's step.
    auto* bar = controlId == 33534 ? new CStitchRunBar(title, this) : new QToolBar(title, this);
    bar->setObjectName(IdName(controlId));
    bar->setProperty("resourceId", resourceId);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(24, 24));
    bar->installEventFilter(this);
    // Every button of the resource; one whose command has no handler yet shows disabled.
    int count = 0;
    const TOOLBAR_BUTTON* buttons = g_GetToolbarButtons(resourceId, count);
    for (int i = 0; i < count; ++i) {
        if (!buttons[i].nCmdID) bar->addSeparator();
        else bar->addAction(AddCommandAction(buttons[i].nCmdID));
    }
    return bar;
}

void CMainFrame::CreateBars()
{
    struct Spec {
        QToolBar** member;
        int id;
        int resource;
        int title;  // string id
        const char* log;
    };
    const Spec specs[] = {
        {&m_wndEditBar2, 33531, 801, 50061, "m_wndEditBar2"},
        {&m_wndOtherBar2, 816, 816, 51002, "m_wndOtherBar2"},
        {&m_wndToolBar2, 33541, 802, 102, "m_wndToolBar2"},
        {&m_wndFillStitchBar2, 33532, 803, 50062, "m_wndFillStitchBar2"},
        {&m_wndStitchBar, 33551, 804, 50447, "m_wndStitchBar"},
        {&m_wndTransformBar2, 805, 805, 50180, "m_wndTransformBar2"},
        {&m_wndMagicBar2, 806, 806, 50181, "m_wndMagicBar2"},
        {&m_wndSRunBar2, 33534, 807, 50064, "m_wndSRunBar2"},
        {&m_wndMirrorBar2, 808, 808, 50059, "m_wndMirrorBar2"},
        {&m_wndShapeBar2, 815, 815, 50057, "m_wndShapeBar2"},
        {&m_wndSequinBar2, 809, 809, 50065, "m_wndSequinBar2"},
        {&m_wndStyleBar2, 810, 810, 50066, "m_wndStyleBar2"},
        {&m_wndZoomBar2, 811, 811, 50170, "m_wndZoomBar2"},
        {&m_wndVectorBar2, 812, 812, 50060, "m_wndVectorBar2"},
        {&m_wndLineTypeBar2, 814, 814, 51001, "m_wndLineTypeBar2"},
    };
    for (const Spec& sp : specs) {
        // String 102 keeps its leading line feed; the title is the text after it.
        *sp.member = MakeToolBar(sp.id, Q(g_LoadResString(sp.title)).section(QLatin1Char('\n'), -1), sp.resource);
        OnResetToolbar(sp.resource);
        theApp.WriteLog(CString::FromUtf8(sp.log) + L" Create successfully");
    }
    // Right clicks on the buttons of these bars have meanings of their own.
    for (QToolBar* bar : {m_wndSRunBar2, m_wndEditBar2, m_wndStitchBar})
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a)) w->installEventFilter(this);

    const bool rtl = theApp.m_bRightToLeft != 0;
    const Qt::DockWidgetArea side = rtl ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
    const Qt::DockWidgetAreas sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    auto setupPane = [](QDockWidget* d, int id, Qt::DockWidgetAreas allowed) {
        d->setObjectName(IdName(id));
        d->setAllowedAreas(allowed);
        d->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                       QDockWidget::DockWidgetFloatable);
    };
    m_wndColorBar = new CColorPaletteBar(Q(g_LoadResString(50025)), this);
    setupPane(m_wndColorBar, 33536, Qt::BottomDockWidgetArea);
    theApp.WriteLog(L"m_wndColorBar Create successfully");
    // The size bar's window name stays "common"; its title is the View menu item that shows it.
    m_wndCommonBar = new CCommonDialogBar(QStringLiteral("common"), this);
    m_wndCommonBar->setWindowTitle(Q(g_LoadToolTipText(33537)));
    setupPane(m_wndCommonBar, 447, Qt::BottomDockWidgetArea);
    theApp.WriteLog(L"m_wndCommonBar Create successfully");
    m_wndStitchlistBar = new CStitchlistBar(Q(g_LoadResString(50028)), this);
    setupPane(m_wndStitchlistBar, 33004, sides);
    theApp.WriteLog(L"m_wndStitchlistBar Create successfully");
    m_wndPrimitivelistBar = new CPrimitivelistBar(Q(g_LoadResString(50029)), this);
    setupPane(m_wndPrimitivelistBar, 33005, sides);
    m_wndPrimitivelistBar->GetView()->m_sendFrame = [this](UINT msg, WPARAM w, LPARAM l) { return SendFrameMessage(msg, w, l); };
    theApp.WriteLog(L"m_wndPrimitivelistBar Create successfully");
    m_wndPropertyBar = new CPropertyDialogBar(Q(g_LoadResString(50018)), this);
    setupPane(m_wndPropertyBar, 523, sides);
    // The panes' small icons; a missing one leaves the pane without.
    m_wndStitchlistBar->setWindowIcon(g_LoadPaneIcon(250, palette()));
    m_wndPrimitivelistBar->setWindowIcon(g_LoadPaneIcon(249, palette()));
    m_wndPropertyBar->setWindowIcon(g_LoadPaneIcon(251, palette()));

    // Docking sides: the three vertical toolbars on the left (right when mirrored), every
    // other toolbar at the top.
    const Qt::ToolBarArea vertical = rtl ? Qt::RightToolBarArea : Qt::LeftToolBarArea;
    for (QToolBar* b : {m_wndEditBar2, m_wndFillStitchBar2, m_wndOtherBar2}) b->setAllowedAreas(vertical);
    for (QToolBar* b : {m_wndToolBar2, m_wndMirrorBar2, m_wndVectorBar2, m_wndMagicBar2, m_wndSequinBar2,
                        m_wndTransformBar2, m_wndShapeBar2, m_wndSRunBar2, m_wndStitchBar, m_wndZoomBar2,
                        m_wndStyleBar2, m_wndLineTypeBar2})
        b->setAllowedAreas(Qt::TopToolBarArea);
    theApp.WriteLog(L"DockControlBarLeftOf Create successfully");

    // Rows of the top area: standard, mirror, vector; automation, sequin, transform, shaping;
    // run, stitch, zoom, style, thread type.
    for (QToolBar* b : {m_wndToolBar2, m_wndMirrorBar2, m_wndVectorBar2}) addToolBar(Qt::TopToolBarArea, b);
    addToolBarBreak(Qt::TopToolBarArea);
    for (QToolBar* b : {m_wndMagicBar2, m_wndSequinBar2, m_wndTransformBar2, m_wndShapeBar2})
        addToolBar(Qt::TopToolBarArea, b);
    addToolBarBreak(Qt::TopToolBarArea);
    for (QToolBar* b : {m_wndSRunBar2, m_wndStitchBar, m_wndZoomBar2, m_wndStyleBar2, m_wndLineTypeBar2})
        addToolBar(Qt::TopToolBarArea, b);
    if (rtl) {
        for (QToolBar* b : {m_wndOtherBar2, m_wndFillStitchBar2, m_wndEditBar2}) addToolBar(vertical, b);
    } else {
        for (QToolBar* b : {m_wndEditBar2, m_wndFillStitchBar2, m_wndOtherBar2}) addToolBar(vertical, b);
    }

    addDockWidget(Qt::BottomDockWidgetArea, m_wndColorBar);
    addDockWidget(side, m_wndPrimitivelistBar);
    addDockWidget(side, m_wndStitchlistBar);
    addDockWidget(side, m_wndPropertyBar);
    theApp.WriteLog(L"DockControlBar Create successfully");
    splitDockWidget(m_wndColorBar, m_wndCommonBar, Qt::Horizontal);
    // The side panes start at their designed width rather than their (empty) contents'.
    resizeDocks({m_wndStitchlistBar, m_wndPropertyBar}, {270, 270}, Qt::Horizontal);
    tabifyDockWidget(m_wndStitchlistBar, m_wndPrimitivelistBar);
    m_wndPrimitivelistBar->raise();

    m_wndStitchlistBar->setVisible(g_bShowStitchlist != 0);
    m_wndPrimitivelistBar->setVisible(g_bShowPrimitivelist != 0);
    m_wndPropertyBar->setVisible(g_bShowPropertieslist != 0);
    for (QDockWidget* d : {static_cast<QDockWidget*>(m_wndStitchlistBar), static_cast<QDockWidget*>(m_wndPrimitivelistBar),
                           static_cast<QDockWidget*>(m_wndPropertyBar)})
        connect(d, &QDockWidget::visibilityChanged, this, [this] { SyncPaneFlags(); });
    theApp.WriteLog(L"ShowControlBar Create successfully");
    // The buttons of the shown bars follow their commands' state as the design changes, by the
    // rule a menu item takes when its menu opens.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] {
        CCommandRegistry* reg = theApp.GetCommands();
        if (!reg || !isVisible()) return;
        std::set<UINT> done;
        // The size bar is a pane, not a toolbar: it follows the selection by the same pass.
        reg->UpdateCommand(4055);
        for (QToolBar* bar : findChildren<QToolBar*>())
            if (!bar->isHidden())
                for (QAction* a : bar->actions())
                    if (const UINT id = a->data().toUInt(); id && done.insert(id).second) reg->UpdateCommand(id);
    });
    idle->start(250);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(IdName(59393));
    const int ids[6] = {33130, 33131, 33133, 33132, 33134, 33135};
    const int letters[6] = {15, 60, 36, 15, 46, 21};
    // The measures pane is as wide as the widest four measures it shows (five digits and a sign
    // each); the hint pane takes the room left, so that a long hint shows whole on a wide window
    // and the other panes keep their room on a narrow one.
    const QString measures = Q(g_FormatStitchMeasures(-99999, -99999, -99999, -99999));
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(IdName(ids[i]));
        const QFontMetrics fm = label->fontMetrics();
        if (i == 4) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        else label->setMinimumWidth(i == 1 ? fm.horizontalAdvance(measures) : fm.horizontalAdvance(QString(letters[i], QLatin1Char('a'))));
        bar->addWidget(label, i == 4 ? 1 : 0);
        m_statusPanes[i] = label;
    }
}

void CMainFrame::SetStatusText(int element, const CString& text)
{
    if (QLabel* pane = GetStatusPane(element)) pane->setText(Q(text));
}

QLabel* CMainFrame::GetStatusPane(int element) const
{
    if (element < 0 || element > 10 || element % 2) return nullptr;
    return m_statusPanes[element / 2];
}

CString CMainFrame::GetStatusText(int element) const
{
    QLabel* pane = GetStatusPane(element);
    return pane ? C(pane->text()) : CString();
}

namespace {

QKeySequence SequenceOf(const HOTKEYITEM& item)
{
    int keypad = 0;
    const int key = AfxQtKeyFromVirtualKey((UINT)item.uVirtKey, &keypad);
    if (!key) return QKeySequence();
    Qt::KeyboardModifiers mods;
    if (item.fuModifiers & 1) mods |= Qt::AltModifier;
    if (item.fuModifiers & 2) mods |= Qt::ControlModifier;
    if (item.fuModifiers & 4) mods |= Qt::ShiftModifier;
    if (keypad) mods |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, (Qt::Key)key));
}

}  // namespace

void CMainFrame::BuildAcceleratorTable()
{
    CCommandRegistry* reg = theApp.GetCommands();
    if (!reg) return;
    for (const auto& [action, seq] : m_accelerators) {
        QList<QKeySequence> keys = action->shortcuts();
        keys.removeAll(seq);
        action->setShortcuts(keys);
    }
    m_accelerators.clear();
    // Keys the actions carry already (Ctrl+N, Ctrl+O) count as taken.
    std::set<QString> taken;
    for (QAction* a : findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) taken.insert(k.toString(QKeySequence::PortableText));
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            for (const QKeySequence& k : a->shortcuts()) taken.insert(k.toString(QKeySequence::PortableText));
    auto give = [&](const HOTKEYITEM& item) {
        QAction* action = reg->GetAction((UINT)item.nCmdID);
        const QKeySequence seq = SequenceOf(item);
        if (!action || seq.isEmpty() || !taken.insert(seq.toString(QKeySequence::PortableText)).second) return;
        action->setShortcuts(action->shortcuts() << seq);
        m_accelerators.emplace_back(action, seq);
    };
    // The fixed keys with a modifier first (save, close, clipboard, undo, the Tab and Alt+arrow
    // steps); Ctrl+Tab and the plain fixed keys stay with the view's own key handling.
    for (POSITION p = m_SysHotKey.m_listSorts.GetHeadPosition(); p;) {
        const CHotKeySort* sort = m_SysHotKey.m_listSorts.GetNext(p);
        for (POSITION q = sort->m_listItems.GetHeadPosition(); q;) {
            const HOTKEYITEM& item = sort->m_listItems.GetNext(q);
            const bool fixed = !(item.nFlags & HOTKEY_CONFIG) && (item.fuModifiers != 0) && item.uVirtKey != 0;
            const bool ctrlTab = item.fuModifiers == 2 && item.uVirtKey == (int)VK_TAB;
            if (fixed && !ctrlTab) give(item);
        }
    }
    CList<HOTKEYITEM, const HOTKEYITEM&> items;
    m_SysHotKey.GetAcceleratorItems(items);
    for (POSITION p = items.GetHeadPosition(); p;) give(items.GetNext(p));
    // A key asks its command's state when it is pressed, as the menu does when it opens.
    if (!m_bAcceleratorFilter) {
        qApp->installEventFilter(this);
        m_bAcceleratorFilter = true;
    }
}

int CMainFrame::DispatchSingleKeyShortcut(UINT key)
{
    if (QWidget::mouseGrabber() || m_SysHotKey.m_listSorts.IsEmpty()) return 0;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0) return 0;
    for (POSITION p = m_SysHotKey.m_listSorts.GetHeadPosition(); p;) {
        const CHotKeySort* sort = m_SysHotKey.m_listSorts.GetNext(p);
        for (POSITION q = sort->m_listItems.GetHeadPosition(); q;) {
            const HOTKEYITEM& item = sort->m_listItems.GetNext(q);
            if (!CSysHotKey::IsItemValid(item) || !(item.nFlags & HOTKEY_INCOMPLETE) || item.nEditor != 0) continue;
            if ((item.fuModifiers == 0) == (item.uVirtKey == 0)) continue;
            const int single = item.fuModifiers ? item.fuModifiers : item.uVirtKey;
            if (single != (int)key) continue;
            // A command disabled here leaves the key to the view's own handling.
            CCommandRegistry* reg = theApp.GetCommands();
            return reg && reg->TriggerCommand((UINT)item.nCmdID) ? 1 : 0;
        }
    }
    return 0;
}

void CMainFrame::InitFrameData()
{
    m_nRecognizeA = 0;
    m_nRecognizeB = 0;
    m_nRecognizeC = 3;
    m_readBuffer.assign(READ_BUFFER_SIZE, 0);
    m_pReadBuffer = m_readBuffer.data();
    m_nReadBufferSize = READ_BUFFER_SIZE;
    m_nReadBufferSize2 = READ_BUFFER_SIZE;
    m_bOwnReadBuffer = 1;

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (!m_bBackBufferOk) RebuildBackBuffer(screen->geometry().width(), screen->geometry().height());
        connect(screen, &QScreen::geometryChanged, this,
                [this](const QRect& r) { OnDisplayChange(r.width(), r.height()); });
    }

    m_arrFontNames.RemoveAll();
    QStringList fonts;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family)) fonts << family;
    std::sort(fonts.begin(), fonts.end(), LessNoCase);
    for (const QString& f : fonts) m_arrFontNames.Add(C(f));

    g_ListLetterFontNames(m_arrLetterNames);

    // A new frame starts in selection, whatever tool an earlier frame of the process left on.
    g_nWorkMode = 100;
    m_bFullScreen = FALSE;
    m_rcFullScreen = QRect();
    LoadFavoriteStyles();
}

void CMainFrame::ResetFavoriteStyles()
{
    for (CFavoriteStyle& slot : m_FavoriteStyle) slot = CFavoriteStyle();
}

void CMainFrame::LoadFavoriteStyles()
{
    for (int n = 1; n <= FAVORITE_STYLE_COUNT; ++n) {
        CString number;
        number.Format(L"%d", n);
        const CString path = AfxGetProgramFolder() + L"cfgpara/style" + number + L".ini";
        CFile file;
        if (!file.Open(path, CFile::modeRead)) continue;
        // Read into a copy and taken only whole: a damaged file leaves the slot as it was.
        CFavoriteStyle read = m_FavoriteStyle[n - 1];
        try {
            CArchive ar(&file, CArchive::load, 4096);
            const BOOL known = read.Serialize(ar);
            ar.Close();
            if (!known) {
                theApp.WriteErrorLog(L"Favourite style of an unknown version: " + path);
                continue;
            }
        } catch (CException* e) {
            e->Delete();
            theApp.WriteErrorLog(L"Favourite style file damaged: " + path);
            continue;
        }
        if (read.m_bEmpty) continue;
        m_FavoriteStyle[n - 1] = read;
    }
}

void CMainFrame::RebuildBackBuffer(int width, int height)
{
    m_backBuffer = QImage();
    m_bBackBufferOk = 0;
    if (width <= 0 || height <= 0) return;
    m_backBuffer = QImage(width, height, QImage::Format_RGB32);
    m_bBackBufferOk = m_backBuffer.isNull() ? 0 : 1;
}

void CMainFrame::OnDisplayChange(int width, int height)
{
    RebuildBackBuffer(width, height);
    if (m_bBackBufferOk && isMaximized()) showNormal();
}

// ---- the view's private messages ---------------------------------------------------------

LRESULT CMainFrame::SendViewMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CNrvEmbView* view = GetActiveEmbView();
    return view ? view->OnViewMessage(msg, wParam, lParam) : 0;
}

void CMainFrame::PostViewMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CNrvEmbView* view = GetActiveEmbView();
    if (!view) return;
    QPointer<CNrvEmbView> target(view);
    QTimer::singleShot(0, view, [target, msg, wParam, lParam] {
        if (target) target->OnViewMessage(msg, wParam, lParam);
    });
}

LRESULT CMainFrame::SendFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case 0x465:
    case 0x466:
    case 0x468:
    case 0x46D:
        return RelayToActiveView(msg, wParam, lParam);
    case 0x471:
        return SaveStateAndClose();
    default:
        return 0;
    }
}

LRESULT CMainFrame::RelayToActiveView(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SendViewMessage(msg, wParam, lParam);
    return 0;
}

LRESULT CMainFrame::SaveStateAndClose()
{
    theApp.SaveGlobalSettings();
    if (theApp.m_bSaveWorkspace) {
        theApp.WriteProfileString(L"Settings", L"MainFrameGeometry", C(QString::fromLatin1(saveGeometry().toHex())));
        theApp.WriteProfileString(L"Settings", L"MainFrameState", C(QString::fromLatin1(saveState().toHex())));
    }
    if (CNrvEmbView* view = GetActiveEmbView()) view->GetDocument()->GetStyle()->SaveDisplaySettings();
    if (theApp.m_pDocTemplate && theApp.m_pDocTemplate->CloseAllDocuments()) {
        KillBackupTimer();
        // The close is already done: the window goes without asking again.
        QTimer::singleShot(0, this, [this] {
            m_bClosing = true;
            close();
        });
    }
    return 0;
}

// ---- bars --------------------------------------------------------------------------------

QToolBar* CMainFrame::GetToolBar(int controlId) const
{
    return findChild<QToolBar*>(IdName(controlId), Qt::FindDirectChildrenOnly);
}

QDockWidget* CMainFrame::GetPane(int id) const
{
    return findChild<QDockWidget*>(IdName(id), Qt::FindDirectChildrenOnly);
}

QWidget* CMainFrame::GetBarOfCommand(UINT id) const
{
    switch (id) {
    case 33004: return m_wndStitchlistBar;
    case 33005: return m_wndPrimitivelistBar;
    case 33560: return m_wndPropertyBar;
    case 33532: return m_wndFillStitchBar2;
    case 33534: return m_wndSRunBar2;
    case 33536: return m_wndColorBar;
    case 33537: return m_wndCommonBar;
    case 33531: return m_wndEditBar2;
    case 33541: return m_wndToolBar2;
    case 33542: return m_wndSequinBar2;
    case 33543: return m_wndStitchBar;
    case 33545: return m_wndShapeBar2;
    case 33546: return m_wndStyleBar2;
    case 33548: return m_wndVectorBar2;
    case 33549: return m_wndMirrorBar2;
    case 33550: return m_wndZoomBar2;
    case 33552: return m_wndTransformBar2;
    case 33553: return m_wndMagicBar2;
    case 33660: return m_wndLineTypeBar2;
    case 33652: return m_wndOtherBar2;
    default: return nullptr;
    }
}

bool CMainFrame::IsBarVisible(const QWidget* bar)
{
    // A pane behind another tab still counts as shown; a frame not shown yet hides nothing.
    return bar && !bar->isHidden();
}

void CMainFrame::SyncPaneFlags()
{
    if (m_bFullScreen) return;  // full-screen mode hides the panes only for a while
    g_bShowStitchlist = IsBarVisible(m_wndStitchlistBar) ? 1 : 0;
    g_bShowPrimitivelist = IsBarVisible(m_wndPrimitivelistBar) ? 1 : 0;
    g_bShowPropertieslist = IsBarVisible(m_wndPropertyBar) ? 1 : 0;
}

void CMainFrame::OnToggleBar(UINT id)
{
    QWidget* bar = GetBarOfCommand(id);
    if (!bar) return;
    const bool show = !IsBarVisible(bar);
    bar->setVisible(show);
    if (show) bar->raise();
    if (id == 33004) g_bShowStitchlist = show ? 1 : 0;
    if (id == 33005) g_bShowPrimitivelist = show ? 1 : 0;
    if (id == 33560) g_bShowPropertieslist = show ? 1 : 0;
}

void CMainFrame::OnResetToolbar(int resourceId)
{
    auto find = [this](int id) -> QToolBar* {
        for (QToolBar* b : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->property("resourceId").toInt() == id) return b;
        return nullptr;
    };
    QToolBar* bar = find(resourceId);
    if (!bar) return;
    switch (resourceId) {
    case 806: RemoveButtonAt(bar, 6, 33607); break;
    case 816: RemoveButtonAt(bar, 0, 33376); break;
    case 808: {
        // Image, number box and unit label in the order the copy commands read them.
        struct Item {
            int id;
            char kind;  // 'i' image, 'b' number box, 'l' label
            const char* label;  // the unit of a label
            int width;
        };
        const Item items[] = {{33283, 'i', "", 0},   {33263, 'b', "", 80},  {33284, 'i', "", 0},
                              {33264, 'b', "", 100}, {33285, 'i', "", 0},   {33265, 'b', "", 80},
                              {33286, 'l', "mm", 0}, {33287, 'i', "", 0},   {33266, 'b', "", 100},
                              {33288, 'l', "mm", 0}, {33269, 'b', "", 80},  {33277, 'i', "", 0},
                              {33270, 'b', "", 100}, {33278, 'l', "mm", 0}, {33279, 'i', "", 0},
                              {33271, 'b', "", 80}};
        for (const Item& it : items) {
            QWidget* w = nullptr;
            if (it.kind == 'b') {
                w = new CMyToolbarSpinEditBoxButton(it.id, it.width, bar);
                w->setToolTip(Q(g_LoadToolTipText(it.id)));
            } else if (it.kind == 'l') {
                w = new CMyToolbarLabel(it.id, QString::fromUtf8(it.label), bar);
            } else {
                switch (it.id) {
                case 33283: w = new CMyToolbarImage1(it.id, bar); break;
                case 33284: w = new CMyToolbarImage2(it.id, bar); break;
                case 33285: w = new CMyToolbarImage3(it.id, bar); break;
                case 33287: w = new CMyToolbarImage4(it.id, bar); break;
                case 33277: w = new CMyToolbarImage5(it.id, bar); break;
                default: w = new CMyToolbarImage6(it.id, bar); break;
                }
            }
            bar->addWidget(w);
        }
        break;
    }
    case 802: {
        // Undo and redo with their step lists, after the clipboard buttons' separator.
        const QList<QAction*> actions = bar->actions();
        QAction* before = actions.size() > 5 ? actions[5] : nullptr;
        for (UINT id : {(UINT)ID_EDIT_UNDO_STEPS, (UINT)ID_EDIT_REDO_STEPS}) {
            auto* button = new CUndoButton(id, this, bar);
            button->setIcon(g_LoadCommandIcon(id, palette()));
            button->setToolTip(Q(g_LoadToolTipText((int)id)));
            bar->insertWidget(before, button);
        }
        break;
    }
    case 809: {
        auto* combo = new QComboBox(bar);
        combo->setObjectName(IdName(33295));
        combo->setEditable(true);
        combo->setFixedWidth(68);
        for (const char* item : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                 "O", "AB", "AC", "BC", "ABC", "AD", "BD", "ABD", "CD", "ACD", "BCD",
                                 "ABCD", "Custom"})
            combo->addItem(QString::fromLatin1(item));
        combo->setCurrentIndex(0);
        // Typed text picks an entry, never adds one: the index is the sequin kind.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setToolTip(Q(g_LoadToolTipText(33295)));
        ReplaceButton(bar, 33295, combo);
        // A chosen entry goes to the view as the box's command.
        connect(combo, &QComboBox::activated, this, [] {
            if (CCommandRegistry* reg = theApp.GetCommands()) reg->TriggerCommand(33295);
        });
        RemoveButtonAt(bar, 11, 33325);
        break;
    }
    case 811: {
        auto* combo = new QComboBox(bar);
        combo->setObjectName(IdName(32977));
        combo->setEditable(true);
        combo->setFixedWidth(80);
        for (const char* item : {"50", "75", "100", "150", "200", "500", "1000", "2000"})
            combo->addItem(QString::fromLatin1(item));
        combo->setCurrentIndex(2);
        // The view keeps the list (at most nine entries) and reads the text as typed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setToolTip(Q(g_LoadToolTipText(32977)));
        ReplaceButton(bar, 32977, combo);
        // A picked entry, or a typed one on Enter, zooms the active design window once: Enter on
        // a text of the list also makes the box report a pick, which must not zoom again (the
        // previous view would become the current one).
        auto busy = std::make_shared<bool>(false);
        auto zoom = [this, busy] {
            if (*busy) return;
            *busy = true;
            if (CCommandRegistry* reg = theApp.GetCommands()) reg->TriggerCommand(32977);
            QTimer::singleShot(0, this, [busy] { *busy = false; });
        };
        // A pick from the list gives the keys back to the design, as Enter does; the arrow keys
        // step through the list and leave them in the box.
        auto fromList = std::make_shared<bool>(false);
        connect(combo, &QComboBox::activated, this, [zoom, fromList] {
            zoom();
            if (*fromList) g_FrameServices().FocusActiveView();
            *fromList = false;
        });
        if (QWidget* popup = combo->view() ? combo->view()->window() : nullptr)
            popup->installEventFilter(new CPopupWatch(popup, fromList));
        // Enter also gives the keys back to the design, as Esc does, so the next key is no longer
        // typed into the box.
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [zoom] {
            zoom();
            g_FrameServices().FocusActiveView();
        });
        break;
    }
    default: break;
    }
}

void CMainFrame::ReplaceButton(QToolBar* bar, UINT id, QWidget* widget)
{
    for (QAction* a : bar->actions())
        if (a->data().toUInt() == id) {
            bar->insertWidget(a, widget);
            bar->removeAction(a);
            return;
        }
    // Without the placeholder the box goes at the end.
    bar->addWidget(widget);
}

void CMainFrame::RemoveButtonAt(QToolBar* bar, int position, UINT id)
{
    const QList<QAction*> actions = bar->actions();
    if (position < actions.size() && actions[position]->data().toUInt() == id) bar->removeAction(actions[position]);
}

CString CMainFrame::GetFocusedEditText(UINT id) const
{
    for (QLineEdit* edit : findChildren<QLineEdit*>(IdName((int)id)))
        if (edit->hasFocus() && edit->isVisible()) return C(edit->text());
    return CString();
}

QComboBox* CMainFrame::GetSequinComboButton() const { return findChild<QComboBox*>(IdName(33295)); }

QComboBox* CMainFrame::GetZoomComboButton() const { return findChild<QComboBox*>(IdName(32977)); }

namespace {

// Ctrl+Tab and Ctrl+Shift+Tab: the next or the previous design window in the tabs' order, round;
// false with fewer than two.
bool StepDesignWindow(QMdiArea* area, QMdiSubWindow* last, int step)
{
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    const int n = (int)windows.size();
    if (n < 2) return false;
    QTabBar* tabs = area->viewMode() == QMdiArea::TabbedView ? area->findChild<QTabBar*>() : nullptr;
    if (tabs && tabs->count() == n) {
        const int current = tabs->currentIndex() < 0 ? 0 : tabs->currentIndex();
        tabs->setCurrentIndex((current + step + n) % n);
        return true;
    }
    QMdiSubWindow* active = area->activeSubWindow() ? area->activeSubWindow() : last;
    const int current = std::max(0, (int)windows.indexOf(active));
    area->setActiveSubWindow(windows[(current + step + n) % n]);
    return true;
}

}  // namespace

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // The window area's own Ctrl+Tab goes back and forth between the two designs used last;
        // here it walks them all.
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Shift with Tab comes as the back-tab key, with or without the Shift flag.
        const bool ctrlOnly = (mods & ~Qt::ShiftModifier) == Qt::ControlModifier;
        const bool back = ctrlOnly && (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (mods & Qt::ShiftModifier)));
        const bool next = !back && key->key() == Qt::Key_Tab && mods == Qt::ControlModifier;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Esc in the zoom box drops what was typed and gives the keys back to the design, as in
        // the other toolbar boxes; taken before the shortcut table, which has its own Esc. An
        // open list closes itself.
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && widget) {
            QComboBox* zoom = GetZoomComboButton();
            if (zoom && (widget == zoom || zoom->isAncestorOf(widget))) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();
                } else {
                    // Typing never moves the current entry: it is the zoom shown last.
                    if (zoom->lineEdit() && zoom->currentIndex() >= 0)
                        zoom->lineEdit()->setText(zoom->itemText(zoom->currentIndex()));
                    g_FrameServices().FocusActiveView();
                }
                return true;
            }
        }
        // In the design window with the select tool and a selection the keys add the next or the
        // previous object to it, with one design open or many.
        CNrvEmbView* view = (next || back) && widget ? GetActiveEmbView() : nullptr;
        if (view && (widget == view || view->isAncestorOf(widget)) && view->TakesCtrlTab()) {
            if (event->type() == QEvent::ShortcutOverride) event->accept();
            else if (CCommandRegistry* reg = theApp.GetCommands()) reg->TriggerCommand(next ? 33388 : 33386);
            return true;
        }
        if ((next || back) && widget && widget->window() == this && m_pMdiArea->subWindowList().size() > 1) {
            // Taken before the shortcut table (Ctrl+Shift+Tab is a selection key there); the key
            // press that follows makes the step.
            if (event->type() == QEvent::ShortcutOverride) event->accept();
            else StepDesignWindow(m_pMdiArea, m_pLastDesignWindow, next ? 1 : -1);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && !m_accelerators.empty()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(QKeyCombination(key->modifiers(), (Qt::Key)key->key()));
        if (CCommandRegistry* reg = theApp.GetCommands())
            for (const auto& [action, seq] : m_accelerators)
                if (seq == pressed) reg->UpdateCommand(action->data().toUInt());
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (QToolBar* bar : {m_wndSRunBar2, m_wndEditBar2, m_wndStitchBar}) {
            if (!bar) continue;
            if (watched == bar) {
                // A press on the bar itself: a separator or the empty end.
                QAction* a = bar->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (a) OnToolbarRightClick(bar, bar->actions().indexOf(a));
                return false;
            }
            const QList<QAction*> actions = bar->actions();
            for (int i = 0; i < actions.size(); ++i)
                if (bar->widgetForAction(actions[i]) == watched) {
                    // Taken here, so the bar does not see the press a second time; the run bar's
                    // repeat starts after the one twin step.
                    OnToolbarRightClick(bar, i);
                    if (auto* run = qobject_cast<CStitchRunBar*>(bar))
                        run->OnRightPress(qobject_cast<QToolButton*>(watched));
                    return true;
                }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnToolbarRightClick(QToolBar* bar, int position)
{
    CNrvEmbView* view = GetActiveEmbView();
    CCommandRegistry* reg = theApp.GetCommands();
    if (!view || !view->GetDocument() || !reg || position < 0) return;
    auto post = [reg](UINT id) { QTimer::singleShot(0, qApp, [reg, id] { reg->TriggerCommand(id); }); };
    if (bar == m_wndSRunBar2) {
        if (position < 10) reg->TriggerCommand(kRunTwins[position]);
    } else if (bar == m_wndEditBar2) {
        if (position >= 15 && position <= 18) PostViewMessage(0x472, 0, 0);
        else if (position == 19) PostViewMessage(0x472, 1, 0);
        else if (position == 20) post(32975);
        else if (position == 21) post(33056);
        else if (position == 23) post(33219);
        else if (position == 24) post(33622);
    } else if (bar == m_wndStitchBar) {
        for (const auto& [pos, id] : kStitchCompanions)
            if (pos == position) post(id);
    }
}

// ---- undo and redo drop-downs --------------------------------------------------------------

namespace {

CNrvStyle* DesignOf(CNrvEmbView* view)
{
    return view && view->GetDocument() ? view->GetDocument()->GetStyle() : nullptr;
}

}  // namespace

void CMainFrame::GetStepDescriptions(UINT id, CStringList& out)
{
    out.RemoveAll();
    CNrvStyle* style = DesignOf(GetActiveEmbView());
    if (!style) return;
    if (id == ID_EDIT_UNDO_STEPS) style->GetUndoDescriptions(out);
    else if (id == ID_EDIT_REDO_STEPS) style->GetRedoDescriptions(out);
}

void CMainFrame::UndoRedoSteps(UINT id, int count)
{
    CNrvEmbView* view = GetActiveEmbView();
    if (view && DesignOf(view)) view->UndoRedoSteps(id, count);
}

void CMainFrame::ClearClipboardObjects()
{
    for (POSITION p = m_lstClipObjects.GetHeadPosition(); p;) delete m_lstClipObjects.GetNext(p);
    m_lstClipObjects.RemoveAll();
    m_lstClipInts.RemoveAll();
}

// ---- full screen -------------------------------------------------------------------------

std::vector<QWidget*> CMainFrame::FullScreenBars() const
{
    return {statusBar(),        menuBar(),          m_wndToolBar2,     m_wndSequinBar2,    m_wndStitchBar,
            m_wndStyleBar2,     m_wndShapeBar2,     m_wndVectorBar2,   m_wndMirrorBar2,    m_wndZoomBar2,
            m_wndTransformBar2, m_wndMagicBar2,     m_wndLineTypeBar2, m_wndOtherBar2,     m_wndPropertyBar,
            m_wndFillStitchBar2, m_wndSRunBar2,     m_wndEditBar2,     m_wndColorBar,      m_wndCommonBar,
            m_wndStitchlistBar, m_wndPrimitivelistBar};
}

void CMainFrame::ShowBarsForFullScreen(BOOL show)
{
    const std::vector<QWidget*> bars = FullScreenBars();
    if (!show) {
        for (size_t i = 0; i < bars.size(); ++i) m_bSavedVisible[i] = IsBarVisible(bars[i]) ? 1 : 0;
        for (QWidget* b : bars) b->setVisible(false);
        return;
    }
    // Each bar comes back only when it was shown: a palette closed before stays closed even
    // when the small dialog bar beside it was open.
    for (size_t i = 0; i < bars.size(); ++i)
        if (m_bSavedVisible[i]) bars[i]->setVisible(true);
}

void CMainFrame::ToggleFullScreen()
{
    if (!m_bFullScreen) {
        ShowBarsForFullScreen(FALSE);
        m_bWasMaximized = isMaximized();
        m_wpFullScreen = m_bWasMaximized ? normalGeometry() : geometry();
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        m_rcFullScreen = screen ? screen->geometry() : QRect();
        m_bFullScreen = TRUE;
        showFullScreen();
        if (!m_pFullScreenBar) {
            m_pFullScreenBar = new QToolBar(QStringLiteral("Full Screen"), this);
            m_pFullScreenBar->setObjectName(IdName(813));
            m_pFullScreenBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
            m_pFullScreenBar->setAllowedAreas(Qt::NoToolBarArea);
            m_pFullScreenBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            int count = 0;
            const TOOLBAR_BUTTON* buttons = g_GetToolbarButtons(813, count);
            for (int i = 0; i < count; ++i) m_pFullScreenBar->addAction(AddCommandAction(buttons[i].nCmdID));
            m_pFullScreenBar->setGeometry(100, 100, 100, 100);
            m_pFullScreenBar->show();
        }
        return;
    }
    if (m_pFullScreenBar) {
        delete m_pFullScreenBar;
        m_pFullScreenBar = nullptr;
    }
    ShowBarsForFullScreen(TRUE);
    m_bFullScreen = FALSE;
    showNormal();
    if (m_wpFullScreen.isValid()) setGeometry(m_wpFullScreen);
    if (m_bWasMaximized) showMaximized();
    SyncPaneFlags();
}

// ---- looks -------------------------------------------------------------------------------

void CMainFrame::OnAppLook(UINT id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_nAppLook = (int)id;
    g_nAppLookStyle = (int)id;
    if (const Look* look = FindLook(id)) {
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
        QPalette pal = QApplication::style()->standardPalette();
        pal.setColor(QPalette::Window, QColor::fromRgb(look->window));
        pal.setColor(QPalette::Button, QColor::fromRgb(look->button));
        pal.setColor(QPalette::Highlight, QColor::fromRgb(look->highlight));
        const bool dark = QColor::fromRgb(look->window).lightness() < 128;
        pal.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        pal.setColor(QPalette::ButtonText, dark ? Qt::white : Qt::black);
        QApplication::setPalette(pal);
    }
    RefreshIcons();
    if (theApp.m_bRightToLeft) ApplyRightToLeftLayout(nullptr);
    else update();
    AfxGetSettingsStore().WriteProfileInt(L"Workspace", L"ApplicationLook", m_nAppLook);
    if (CCommandRegistry* reg = theApp.GetCommands())
        for (const Look& l : kLooks) reg->UpdateCommand(l.id);
    QApplication::restoreOverrideCursor();
}

void CMainFrame::RefreshIcons()
{
    const QPalette pal = QApplication::palette();
    std::set<QAction*> done;
    auto refresh = [&](QAction* a) {
        const UINT id = a->data().toUInt();
        if (!id || !done.insert(a).second) return;
        const QIcon icon = g_LoadCommandIcon(id, pal);
        if (!icon.isNull()) a->setIcon(icon);
    };
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) refresh(a);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        for (QAction* a : menu->actions()) refresh(a);
    for (CUndoButton* b : findChildren<CUndoButton*>()) b->setIcon(g_LoadCommandIcon(b->GetCommandId(), pal));
    if (m_wndStitchlistBar) m_wndStitchlistBar->setWindowIcon(g_LoadPaneIcon(250, pal));
    if (m_wndPrimitivelistBar) m_wndPrimitivelistBar->setWindowIcon(g_LoadPaneIcon(249, pal));
    if (m_wndPropertyBar) m_wndPropertyBar->setWindowIcon(g_LoadPaneIcon(251, pal));
}

void CMainFrame::ApplyRightToLeftLayout(QWidget* window)
{
    QWidget* target = window ? window : this;
    target->setLayoutDirection(Qt::RightToLeft);
}

void CMainFrame::OnScan()
{
    // Shown directly, not through the dialog seam: what comes back is decided by the scanner, and
    // the caller reads the picture flag, never the result.
    CScanDlg dlg(this);
    dlg.exec();
    if (!dlg.m_bAcquired) return;
    CNrvEmbView* view = GetActiveEmbView();
    if (!view) {
        AfxMessageBox(g_LoadResString(50800));
        return;
    }
    view->InsertPictureFile(dlg.m_strImagePath);
}

void CMainFrame::OnWindowsDialog()
{
    QDialog dialog(this);
    QDialog* dlg = &dialog;
    dlg->setWindowTitle(Q(g_LoadToolTipText(32825)));
    auto* layout = new QVBoxLayout(dlg);
    auto* list = new QListWidget(dlg);
    list->setObjectName(QStringLiteral("windows"));
    const auto windows = m_pMdiArea->subWindowList();
    for (QMdiSubWindow* w : windows) list->addItem(w->windowTitle());
    layout->addWidget(list);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    layout->addWidget(box);
    if (g_DialogSeam().DoModal(dlg) == QDialog::Accepted) {
        const int row = list->currentRow();
        if (row >= 0 && row < windows.size()) m_pMdiArea->setActiveSubWindow(windows[row]);
    }
}

QMdiSubWindow* CMainFrame::ActiveDesignWindow() const
{
    if (QMdiSubWindow* sub = m_pMdiArea->activeSubWindow()) return sub;
    // While the main window is not the active one (a dialog or another program has the
    // activation, offscreen, or before the first activation) the design window activated last is
    // the one the commands work on.
    const auto list = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (m_pLastDesignWindow && list.contains(m_pLastDesignWindow.data())) return m_pLastDesignWindow;
    return list.isEmpty() ? nullptr : list.last();
}

CNrvEmbView* CMainFrame::GetActiveEmbView() const
{
    QMdiSubWindow* sub = ActiveDesignWindow();
    if (!sub) return nullptr;
    auto* child = qobject_cast<CChildFrame*>(sub);
    return child ? child->GetActiveView() : nullptr;
}

unsigned CMainFrame::BackupPeriodMs()
{
    // Hundredths of a minute; a zero or negative period would back up without pause.
    const double ms = (double)g_nAutoSaveTime / 100.0 * 60.0 * 1000.0;
    return ms < 1000.0 ? 1000u : (unsigned)ms;
}

void CMainFrame::StartBackupTimer()
{
    KillBackupTimer();
    m_nBackupTimer = startTimer((int)BackupPeriodMs());
}

void CMainFrame::KillBackupTimer()
{
    if (m_nBackupTimer) killTimer(m_nBackupTimer);
    m_nBackupTimer = 0;
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nBackupTimer && m_nBackupTimer) {
        OnTimer(ID_TIMER_BACKUP);
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::OnTimer(int id)
{
    if (id != ID_TIMER_BACKUP) return;
    if (g_bAutoSave) {
        AutoBackup();
        StartBackupTimer();
    } else {
        KillBackupTimer();
    }
}

void CMainFrame::SetClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

void CMainFrame::AutoBackup()
{
    CNrvDocTemplate* tmpl = theApp.m_pDocTemplate;
    if (!tmpl) return;
    const CString state = AfxGetUserFolder(AFX_USER_STATE);
    if (state.IsEmpty()) return;
    const QString folder = Q(state) + QStringLiteral("backup/");
    if (!theApp.EnsureFolder(C(folder), TRUE)) return;
    const QDateTime now = Clock() ? Clock()() : QDateTime::currentDateTime();
    const QString stem = folder + QStringLiteral("20") + now.toString(QStringLiteral("yyMMdd"));
    // Two designs of one title each keep a file of their own.
    std::set<QString> used;
    // Every open design, changed or not; an empty one writes nothing.
    for (CNrvEmbDoc* doc : tmpl->GetDocuments()) {
        const QString title = Q(doc->GetTitle());
        QString path = stem + title + QStringLiteral(".nvd");
        for (int n = 2; used.count(path); ++n) path = stem + title + QStringLiteral(" (%1).nvd").arg(n);
        used.insert(path);
        doc->SaveCopyAs(C(path));
    }
}

BOOL CMainFrame::OnClose()
{
    theApp.SaveGlobalSettings();
    if (theApp.m_bSaveWorkspace) {
        theApp.WriteProfileString(L"Settings", L"MainFrameGeometry", C(QString::fromLatin1(saveGeometry().toHex())));
        theApp.WriteProfileString(L"Settings", L"MainFrameState", C(QString::fromLatin1(saveState().toHex())));
    }
    if (CNrvEmbView* view = GetActiveEmbView()) view->GetDocument()->GetStyle()->SaveDisplaySettings();
    m_SysHotKey.SaveToProfile();
    if (theApp.m_pDocTemplate && !theApp.m_pDocTemplate->CloseAllDocuments()) return FALSE;
    KillBackupTimer();
    return TRUE;
}

// ---- title and hand-over -----------------------------------------------------------------

void CMainFrame::OnUpdateFrameTitle(BOOL)
{
    CString text = m_strTitle;
    if (CNrvEmbView* view = GetActiveEmbView())
        if (view->GetDocument()) text += L" - [" + view->GetDocument()->GetTitle() + L"]";
    OnSetText(text);
}

LRESULT CMainFrame::OnSetText(const CString& text)
{
    // The whole text is examined: a path of any length is a path.
    const CString ext = g_GetUpperExtension(text);
    for (const wchar_t* e : {L"NVD", L"DST", L"TBF", L"DSB", L"DSZ"})
        if (ext == e) {
            theApp.OpenDocumentFile(text);
            break;
        }
    return 0;
}

void CMainFrame::changeEvent(QEvent* event)
{
    // The tabbed area retitles a window around a maximised design; the caption is set back.
    if (event->type() == QEvent::WindowTitleChange && !m_bSettingCaption && windowTitle() != Q(m_strCaption)) {
        m_bSettingCaption = true;
        setWindowTitle(Q(m_strCaption));
        m_bSettingCaption = false;
    }
    QMainWindow::changeEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_bClosing) {
        event->accept();
        return;
    }
    if (!OnClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) theApp.OpenDocumentFile(C(url.toLocalFile()));
    event->acceptProposedAction();
}

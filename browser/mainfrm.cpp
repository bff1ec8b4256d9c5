/*
 * Builds the main window and passes signals and commands between its parts. A folder chosen in the
 * tree goes to the view, a file chosen in the view goes to the tab control, and menu actions reach
 * the view through OnCommand with their command id. The view holds the state behind the check
 * marks, so the menus ask it again each time they open. The chosen look is kept in the settings
 * store, while a timer polls the lock keys for the status bar.
 */
#include "mainfrm.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include "afxsettings.h"
#include "lock_keys.h"
#include "shelltree.h"
#include "vistrelview.h"
#include "xtabctrl.h"

namespace {

// The window and button colours of the fifteen looks, in command order.
const QRgb kLooks[15][2] = {
    {0xD4D0C8, 0xD4D0C8}, {0xF0EEEA, 0xDBD8D1}, {0xE3EFFF, 0xC4DAFA}, {0xECE9D8, 0xE3E0CF}, {0xEEEDE5, 0xE0DFD6},
    {0xC8DAF0, 0xBFD3EE}, {0xBCC7D8, 0xAEBBD0}, {0xDDE1E6, 0xCDD3DA}, {0xE0DDEB, 0xD2CEE2}, {0xEEEEF2, 0xDADAE6},
    {0x9CAAC1, 0xCFD6E5}, {0xDFE9F5, 0xCFDDEE}, {0xE8E8E8, 0xD6D6D6}, {0xD9D9D9, 0xC9C9C9}, {0xF0F0F0, 0xE1E1E1},
};

// The status bar's keyboard indicators, in their order.
const char* const kIndicators[3] = {"CAP", "NUM", "SCRL"};

}  // namespace

// ---- Workspace bar -------------------------------------------------------------------------

CWorkSpaceBar::CWorkSpaceBar(QWidget* parent) : QDockWidget(QStringLiteral("Computer"), parent)
{
    setObjectName(QStringLiteral("WorkSpaceBar"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->setChildrenCollapsible(true);
    m_pTree = new CShellTree(m_pSplitter);
    m_pTab = new CXTabCtrl(CXTabCtrl::TCS_BOTTOM, m_pSplitter);
    m_pTab->InsertItem(QStringLiteral("Image"));
    m_pTab->InsertItem(QStringLiteral("Attribute"));
    // The tree goes in before the tabs, and AdjustLayout relies on that order when it sets the two
    // sizes.
    m_pSplitter->addWidget(m_pTree);
    m_pSplitter->addWidget(m_pTab);
    setWidget(m_pSplitter);
    resize(320, 200);
}

void CWorkSpaceBar::AdjustLayout()
{
    const int h = m_pSplitter->height();
    // A resize that changes only the width stops here, which is why a dragged splitter survives
    // it. The initial -1 lets the first call through.
    if (h == m_nLastHeight) return;
    m_nLastHeight = h;
    // The tree gets what the tabs and the handle leave: at a height of 600 with a handle of 5 the
    // sizes are 495 and 100. In a pane lower than that the tree's share stops at 0 instead of
    // going negative.
    m_pSplitter->setSizes({std::max(0, h - 100 - m_pSplitter->handleWidth()), 100});
}

void CWorkSpaceBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    AdjustLayout();
}

// ---- Frame ---------------------------------------------------------------------------------

CMainFrame::CMainFrame(CSettingsStore& store, QWidget* parent) : QMainWindow(parent), m_store(store)
{
    m_nAppLook = m_store.GetProfileInt(L"Settings", L"ApplicationLook", ID_VIEW_APPLOOK_DEFAULT);
    m_pView = new CVistrelView(this);
    setCentralWidget(m_pView);
    BuildMenus();
    // The status bar's indicators for the lock keys; the text shows while the lock is on.
    for (int i = 0; i < 3; ++i) {
        m_pIndicators[i] = new QLabel(this);
        m_pIndicators[i]->setAlignment(Qt::AlignCenter);
        // The width of the text is reserved even while the label is empty, so the status bar does
        // not shift when a lock goes on or off.
        m_pIndicators[i]->setMinimumWidth(m_pIndicators[i]->fontMetrics().horizontalAdvance(QLatin1String(kIndicators[i])) + 8);
        statusBar()->addPermanentWidget(m_pIndicators[i]);
    }
    m_pIndicatorTimer = new QTimer(this);
    connect(m_pIndicatorTimer, &QTimer::timeout, this, &CMainFrame::UpdateIndicators);
    m_pIndicatorTimer->start(250);
    // The first reading is taken at once; the timer's own would come only after 250 ms.
    UpdateIndicators();
    m_pWorkSpace = new CWorkSpaceBar(this);
    m_pWorkSpace->setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    addDockWidget(Qt::LeftDockWidgetArea, m_pWorkSpace);
    resizeDocks({m_pWorkSpace}, {320}, Qt::Horizontal);

    connect(m_pWorkSpace->Tree(), &CShellTree::folderSelected, this, &CMainFrame::OnFolderSelected);
    connect(m_pView, &CVistrelView::fileSelected, this, &CMainFrame::OnFileSelected);
    connect(m_pView, &CVistrelView::titleChanged, this, &CMainFrame::SetDocumentTitle);
    SetDocumentTitle(QString());
    // Applies the stored look, or the default when none is stored. An id in range is also written
    // back to the store by this call.
    OnApplicationLook(m_nAppLook);
    // This comes after the connections because filling the roots selects the first one, and that
    // selection is what gives the grid its first folder.
    m_pWorkSpace->Tree()->FillRoots();
}

void CMainFrame::UpdateIndicators()
{
    // Same order as kIndicators: index i pairs a lock's bit with its text and its label.
    static const int kBits[3] = {LOCK_CAPS, LOCK_NUM, LOCK_SCROLL};
    const int states = g_GetLockKeyStates();
    for (int i = 0; i < 3; ++i) {
        const QString text = (states & kBits[i]) ? QLatin1String(kIndicators[i]) : QString();
        // This runs four times a second, so a label is touched only when its lock has changed.
        if (m_pIndicators[i]->text() != text) m_pIndicators[i]->setText(text);
    }
}

void CMainFrame::SetDocumentTitle(const QString& title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vistrel") : QStringLiteral("Vistrel - ") + title);
}

void CMainFrame::BuildMenus()
{
    // Each action carries its command id as data, which Action and the check mark update use to
    // find it again. Separators are added directly to the menu and do not enter m_actions.
    auto add = [this](QMenu* menu, int id, const QString& text, bool checkable) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions << action;
    };
    QMenu* print = menuBar()->addMenu(QStringLiteral("Print"));
    add(print, ID_FILE_PRINT_PREVIEW, QStringLiteral("Print Preview"), false);
    add(print, ID_FILE_PRINT, QStringLiteral("Print"), false);
    QMenu* kinds = menuBar()->addMenu(QStringLiteral("Display Selection"));
    add(kinds, ID_VIEW_NVD, QStringLiteral("NVD Format"), true);
    kinds->addSeparator();
    add(kinds, ID_VIEW_DST, QStringLiteral("DST Format"), true);
    add(kinds, ID_VIEW_DSB, QStringLiteral("DSB Format"), true);
    add(kinds, ID_VIEW_DSZ, QStringLiteral("DSZ Format"), true);
    QMenu* set = menuBar()->addMenu(QStringLiteral("Set"));
    add(set, ID_SET_DISPLAY_SIZE, QStringLiteral("Display Size"), false);
    set->addSeparator();
    add(set, ID_SHOW_INFORMATION, QStringLiteral("Show information"), true);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    add(help, ID_APP_ABOUT, QStringLiteral("About Vistrel..."), false);
    for (QMenu* menu : {print, kinds, set, help})
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // Qt flips a checkable action by itself when it is clicked. Reading the state from the
            // view before a menu shows replaces that flip with what the view really has, for the
            // actions of all four menus at once.
            for (QAction* a : m_actions)
                if (a->isCheckable()) a->setChecked(m_pView->IsCommandChecked(a->data().toInt()));
        });
}

// Gives null for an id that no menu entry has, so callers must check the result.
QAction* CMainFrame::Action(int id) const
{
    for (QAction* a : m_actions)
        if (a->data().toInt() == id) return a;
    return nullptr;
}

void CMainFrame::OnCommand(int id)
{
    if (id == ID_APP_ABOUT) g_ShowAboutBox(this);
    else m_pView->OnCommand(id);
}

void CMainFrame::OnApplicationLook(int id)
{
    // Keeps the index into kLooks within 0 to 14, since 32840 - 32826 = 14. A new look needs both
    // a table row and a higher last id.
    if (id < ID_VIEW_APPLOOK_FIRST || id > ID_VIEW_APPLOOK_LAST) return;
    m_nAppLook = id;
    // The application takes ownership of the style. If Fusion cannot be created the current style
    // stays, and the palette below is still applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    const QRgb* look = kLooks[id - ID_VIEW_APPLOOK_FIRST];
    // QPalette takes the button colour first and the window colour second, the reverse of a table
    // row. The default id 32837 gives row 11: window 0xDFE9F5, button 0xCFDDEE. fromRgb ignores
    // the alpha byte, so the table's six-digit values come out opaque.
    QPalette palette(QColor::fromRgb(look[1]), QColor::fromRgb(look[0]));
    QApplication::setPalette(palette);
    m_store.WriteProfileInt(L"Settings", L"ApplicationLook", id);
}

void CMainFrame::OnFolderSelected(const QString& path) { m_pView->OnFolderChanged(path); }

void CMainFrame::OnFileSelected(const QString& path, int flag) { m_pWorkSpace->TabCtrl()->OnFileSelected(path, flag); }

void g_ShowAboutBox(QWidget* parent)
{
    QDialog box(parent);
    box.setWindowTitle(QStringLiteral("Aboat Vistrel"));
    auto* grid = new QGridLayout(&box);
    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Vistrel Version 1.0.0.1"), &box), 0, 1);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    grid->addWidget(ok, 0, 2, Qt::AlignTop);
    // Blocks until the box is closed; the widgets are children of the box and go with it when it
    // leaves scope.
    box.exec();
}

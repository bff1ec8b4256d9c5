// The browser's main window: menus, status bar, the thumbnail grid and the "Computer" pane with
// the folder tree above the image and attribute tabs. The frame passes a chosen folder to the
// grid and a chosen file to the tabs.
#pragma once

#include <QDockWidget>
#include <QMainWindow>

class QLabel;
class QSplitter;
class QTimer;
class CSettingsStore;
class CShellTree;
class CVistrelView;
class CXTabCtrl;

enum {
    ID_APP_ABOUT = 57664,
    ID_VIEW_APPLOOK_FIRST = 32826,
    ID_VIEW_APPLOOK_DEFAULT = 32837,
    ID_VIEW_APPLOOK_LAST = 32840,
};

class CWorkSpaceBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CWorkSpaceBar(QWidget* parent = nullptr);

    // A height change puts the tab row back to 100 pixels; a drag of the splitter holds until
    // the next one.
    void AdjustLayout();

    QSplitter* Splitter() const { return m_pSplitter; }
    CShellTree* Tree() const { return m_pTree; }
    CXTabCtrl* TabCtrl() const { return m_pTab; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSplitter* m_pSplitter = nullptr;
    CShellTree* m_pTree = nullptr;
    CXTabCtrl* m_pTab = nullptr;
    int m_nLastHeight = -1;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CSettingsStore& store, QWidget* parent = nullptr);

    // The look by command id (32826 to 32840): Fusion with a palette of its own; other ids keep
    // the current one. The id is stored as the look of the next start.
    void OnApplicationLook(int id);
    int AppLook() const { return m_nAppLook; }

    void OnFolderSelected(const QString& path);
    void OnFileSelected(const QString& path, int flag);
    // Runs a menu command by id.
    void OnCommand(int id);
    QAction* Action(int id) const;

    CVistrelView* View() const { return m_pView; }
    CWorkSpaceBar* WorkSpace() const { return m_pWorkSpace; }
    // The status bar's keyboard indicators: "CAP", "NUM" and "SCRL", each showing its text while
    // its lock is on.
    QLabel* Indicator(int i) const { return m_pIndicators[i]; }
    // Brings the indicators in line with the lock keys (a timer does it while the window shows).
    void UpdateIndicators();

private:
    void BuildMenus();
    void SetDocumentTitle(const QString& title);

    CSettingsStore& m_store;
    CVistrelView* m_pView = nullptr;
    CWorkSpaceBar* m_pWorkSpace = nullptr;
    int m_nAppLook = ID_VIEW_APPLOOK_DEFAULT;
    QList<QAction*> m_actions;
    QLabel* m_pIndicators[3] = {};
    QTimer* m_pIndicatorTimer = nullptr;
};

// The about box, "Aboat Vistrel".
void g_ShowAboutBox(QWidget* parent);

// The object list pane: a small toolbar over the object list.
#pragma once

#include <QDockWidget>
#include <QToolBar>

#include "afx.h"

class CNrvStyle;
class CPrimitivelistView;
class QAction;

// The pane's toolbar: collapse, expand, unlock all, show all (33141-33144).
class CWorkspaceToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CWorkspaceToolBar(QWidget* parent = nullptr);
    QAction* GetAction(UINT id) const;
};

class CPrimitivelistBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CPrimitivelistBar(const QString& title, QWidget* parent = nullptr);

    void SetStyle(CNrvStyle* style);
    // Repaints the list, first bringing the first selected object into sight when asked.
    void Refresh(int scrollToSelection = 0);
    // The frame brings a hidden pane up to date when it is shown again.
    void OnShowPane();

    CPrimitivelistView* GetView() const { return m_pView; }
    CWorkspaceToolBar* GetToolBar() const { return m_pToolBar; }
    void OnToolbarCommand(UINT id);
    int IsToolbarCommandEnabled(UINT id) const;
    void UpdateToolbar();

    int m_bHasStyle = 0;
    CNrvStyle* m_pStyle = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    CWorkspaceToolBar* m_pToolBar;
    CPrimitivelistView* m_pView;
    // The design changed while the pane was hidden: the list is rebuilt when it is shown.
    bool m_bStale = false;
};

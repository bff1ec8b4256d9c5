// The stitch list pane: the grid of the design's stitches, which follows the stitch cursor, moves it
// on a click, and offers stitch edits, machine functions, filters and colours from its popup menu.
#pragma once

#include <QDockWidget>

#include "afx.h"

class CNrvStyle;
class CVirtualGridCtrl;
class QMenu;

class CStitchlistBar : public QDockWidget {
    Q_OBJECT
public:
    enum { WM_STITCHLIST_SELECT = 0x466, WM_STITCHLIST_CHANGED = 0x468 };

    explicit CStitchlistBar(const QString& title, QWidget* parent = nullptr);

    // A hidden pane only remembers the design; null empties the grid at once.
    void SetView(CNrvStyle* style);
    void SetCurrentStitch(int stitch);
    CNrvStyle* GetStyle() const { return m_pStyle; }
    CVirtualGridCtrl* GetGrid() const { return m_pGrid; }

    // The popup menu at a global position, then the chosen command.
    void ShowContextMenu(const QPoint& at);
    void OnCommand(UINT id);
    BOOL IsCommandEnabled(UINT id) const;
    BOOL IsCommandChecked(UINT id) const;
    // The label of the clear-function entry in the last menu.
    CString GetClearLabel() const { return m_strClearLabel; }

    void OnMoveStitch(int row);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnInsertFunction();
    void OnShowStitches();
    void OnShowFunctions();
    void OnRunTo();
    void OnBackgroundColor();
    void AfterEdit();

    CVirtualGridCtrl* m_pGrid;
    CNrvStyle* m_pStyle = nullptr;
    // The grid has not seen the last design handed in.
    bool m_bStale = false;
    CString m_strClearLabel;
};

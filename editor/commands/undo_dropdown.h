// The drop-down lists of the undo and redo tool buttons: the recorded steps, newest first. Moving
// down the list chooses every step from the top to the one under the pointer; releasing the mouse
// there performs them all at once.
#pragma once

#include <QListWidget>
#include <QMenu>
#include <QRect>
#include <QToolButton>
#include <QWidget>

#include "afx.h"
#include "afxcoll.h"

constexpr UINT ID_EDIT_UNDO_STEPS = 57643;
constexpr UINT ID_EDIT_REDO_STEPS = 57644;

// What the lists need of the active design view; the main frame answers for it.
class CUndoStepSource {
public:
    virtual ~CUndoStepSource() = default;
    // The undo (57643) or redo (57644) texts, newest first; empty without a design view.
    virtual void GetStepDescriptions(UINT id, CStringList& out) = 0;
    // The design view performs count - 1 undo (57643) or redo (57644) steps.
    virtual void UndoRedoSteps(UINT id, int count) = 0;
};

class CUndoMenu;
class CUndoBar;
class CUndoListBox;

class CUndoButton : public QToolButton {
    Q_OBJECT
public:
    // id is 57643 (undo) or 57644 (redo); source is not owned and may be null (an empty list).
    CUndoButton(UINT id, CUndoStepSource* source, QWidget* parent = nullptr);

    UINT GetCommandId() const { return m_nId; }
    bool IsUndo() const { return m_nId == ID_EDIT_UNDO_STEPS; }
    // Takes the step texts afresh and gives the menu a new bar; null while the button is disabled.
    CUndoMenu* CreatePopupMenu();
    const CStringList& GetStepTexts() const { return m_lstActions; }
    // 0 while the list is open, the choice plus one once a choice was made.
    int GetStepsToPerform() const { return m_nStepsToPerform; }
    // The list's choice: count is the number of chosen steps plus one.
    void PerformSteps(int count);

private:
    UINT m_nId;
    CUndoStepSource* m_pSource;
    CUndoMenu* m_pMenu;
    CStringList m_lstActions{10};
    int m_nStepsToPerform = 0;
};

class CUndoMenu : public QMenu {
    Q_OBJECT
public:
    explicit CUndoMenu(CUndoButton* button);
    // The bar of the last opening, or null before the first.
    CUndoBar* GetMenuBar() const { return m_pBar; }
    // A new bar over the button's current texts in place of the old one.
    void Rebuild();

private:
    CUndoButton* m_pButton;
    CUndoBar* m_pBar = nullptr;
};

class CUndoBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int WIDTH = 165;
    static constexpr int HEIGHT = 144;

    CUndoBar(CUndoButton* button, QWidget* parent = nullptr);
    CUndoButton* GetButton() const { return m_pButton; }
    CUndoListBox* GetList() const { return m_pList; }
    QRect GetLabelRect() const { return m_rectLabel; }
    CString GetLabel() const { return m_strLabel; }
    // "Undo k steps" (or redo, by the button) under the list, repainted at once.
    void SetLabel(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list above the label band; item 0 alone chosen, scrolled to the top.
    void LayOut();

    CUndoButton* m_pButton;
    CUndoListBox* m_pList;
    QRect m_rectLabel;
    CString m_strLabel;
    int m_nLabelHeight;
};

class CUndoListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CUndoListBox(CUndoBar* bar);

protected:
    // Presses change nothing: only the pointer's movement chooses.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CUndoBar* m_pBar;
};

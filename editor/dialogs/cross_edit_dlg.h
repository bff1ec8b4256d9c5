// The cross stitch cell editor dialog: the cells in the editor view with the cross, eraser and
// straw tools and a button that fits all cells in. The cells come back whatever button closed
// it; the caller takes them only after OK.
#pragma once

#include <QDialog>
#include <QVariantList>

#include "afx.h"
#include "common/records.h"
#include "view/cross_edit_view.h"

class QPushButton;

class CCrossEditDlg : public QDialog {
    Q_OBJECT
    // The cells as values, each (left, top, right, bottom, colour): how a caller through the
    // dialog seam hands cells in and reads them back.
    Q_PROPERTY(QVariantList m_cellData READ CellDataProperty WRITE SetCellDataProperty)
public:
    explicit CCrossEditDlg(QWidget* parent = nullptr);
    CCrossEditDlg(const CString& text, QWidget* parent = nullptr);
    // Frees the cells it still holds.
    ~CCrossEditDlg() override;

    // Before the dialog is shown: the dialog takes the cells.
    void SetCells(CCrossEditView::CellList& cells);
    // After it has closed: the given list is emptied and takes the dialog's cells.
    void GetCells(CCrossEditView::CellList& cells);

    void OnCross() { SetTool(0, CCrossEditView::TOOL_PAINT); }
    void OnEraser() { SetTool(1, CCrossEditView::TOOL_ERASE); }
    void OnStraw() { SetTool(2, CCrossEditView::TOOL_PICK); }
    void OnShowAll();
    // The view went back to this tool after a colour pick.
    void OnToolReturned(int tool);

    CString m_strText;
    CCrossEditView::CellList m_cells{10};
    CCrossEditView* m_pEditView = nullptr;
    QPushButton* m_btnTools[4] = {};  // cross, eraser, straw, show all

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Build();
    void OnInitDialog();
    void SetTool(int button, int mode);
    void TakeBackFromView();
    QVariantList CellDataProperty() const;
    void SetCellDataProperty(const QVariantList& cells);

    bool m_bInitDone = false;
    bool m_bInView = false;  // the view holds the cells
};

void g_RegisterCrossEditDialog();

// The small modal dialogs around sequin, bead, thread and machine codes share this start: controls
// on one grid, each named by its control id, buttons 1 (OK) and 2 (Cancel), and a set-up that runs
// once when the dialog is first shown (callers preset the values before that).
#pragma once

#include <QDialog>
#include <QStringList>

class CGeneralEdit;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

class CCodeDialog : public QDialog {
    Q_OBJECT
public:
    explicit CCodeDialog(QWidget* parent = nullptr);

    // Fills the controls from the held values; showing the dialog runs it when nobody has.
    void OnInitDialog();
    int IsInitDone() const { return m_bInitDone; }

    // The control of a template id.
    template <class T>
    T* Control(int id) const
    {
        return findChild<T*>(QString::number(id));
    }

protected:
    virtual void InitDialog() {}
    void showEvent(QShowEvent* event) override;

    QGridLayout* Grid() const { return m_pGrid; }
    QLabel* AddLabel(int row, int col, const QString& text, int id = -1, int colSpan = 1);
    QComboBox* AddCombo(int row, int col, int id, const QStringList& items = {}, int colSpan = 1);
    QCheckBox* AddCheck(int row, int col, int id, const QString& text, int colSpan = 1);
    QPushButton* AddButton(int row, int col, int id, const QString& text, int colSpan = 1);
    // A numeric edit put in place of a placeholder by the panels' routine, with both limits on.
    CGeneralEdit* AddEdit(int row, int col, int id, double min, double max, double step, int precision);
    // Buttons 1 "确定" and 2 "取消" side by side from that cell.
    void AddOkCancel(int row, int col);

private:
    QGridLayout* m_pGrid = nullptr;
    int m_bInitDone = 0;
};

// Fills a combo box with its updates held back, as the dialogs fill their long lists.
void g_FillCombo(QComboBox* combo, const QStringList& items);

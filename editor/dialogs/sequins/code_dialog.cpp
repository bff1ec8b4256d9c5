/*
 * Builds dialogs from code on a single grid, where a control's object name is its numeric id and
 * Control looks it up by that name. A derived constructor calls the Add methods, the caller
 * presets values, and the first showing runs InitDialog to put them into the controls.
 */
#include "dialogs/sequins/code_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/general_edit.h"
#include "dialogs/ok_cancel_buttons.h"
#include "panels/panel_mechanics.h"

CCodeDialog::CCodeDialog(QWidget* parent) : QDialog(parent) { m_pGrid = new QGridLayout(this); }

void CCodeDialog::OnInitDialog()
{
    if (m_bInitDone) return;
    // Set before InitDialog, so a nested call returns at once. After an early call by the caller,
    // showing the dialog does not fill the controls again.
    m_bInitDone = 1;
    InitDialog();
}

void CCodeDialog::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

QLabel* CCodeDialog::AddLabel(int row, int col, const QString& text, int id, int colSpan)
{
    auto* label = new QLabel(text, this);
    if (id != -1) label->setObjectName(QString::number(id));
    m_pGrid->addWidget(label, row, col, 1, colSpan);
    return label;
}

QComboBox* CCodeDialog::AddCombo(int row, int col, int id, const QStringList& items, int colSpan)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    g_FillCombo(combo, items);
    m_pGrid->addWidget(combo, row, col, 1, colSpan);
    return combo;
}

QCheckBox* CCodeDialog::AddCheck(int row, int col, int id, const QString& text, int colSpan)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::number(id));
    m_pGrid->addWidget(check, row, col, 1, colSpan);
    return check;
}

QPushButton* CCodeDialog::AddButton(int row, int col, int id, const QString& text, int colSpan)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    m_pGrid->addWidget(button, row, col, 1, colSpan);
    return button;
}

CGeneralEdit* CCodeDialog::AddEdit(int row, int col, int id, double min, double max, double step, int precision)
{
    auto* placeholder = new QLineEdit(this);
    // The swap below is given only the dialog and the id, so the placeholder must already carry
    // that name and sit in its grid cell.
    placeholder->setObjectName(QString::number(id));
    m_pGrid->addWidget(placeholder, row, col);
    auto* edit = new CGeneralEdit();
    g_ReplaceControlWithEdit(this, id, edit);
    edit->SetLimits(min, max);
    edit->SetStep(step);
    edit->SetPrecision(precision);
    return edit;
}

void CCodeDialog::AddOkCancel(int row, int col)
{
    auto* box = new QHBoxLayout;
    const auto [ok, cancel] = g_MakeOkCancelButtons(this);
    box->addStretch(1);
    box->addWidget(ok);
    box->addWidget(cancel);
    // A column span of -1 stretches the row to the grid's right edge.
    m_pGrid->addLayout(box, row, col, 1, -1);
}

void g_FillCombo(QComboBox* combo, const QStringList& items)
{
    if (!combo) return;
    combo->setUpdatesEnabled(false);
    // Adding items to an empty combo selects the first one. The blocker keeps that change and the
    // reset to -1 from reaching connected slots, and the caller has to choose an entry afterwards.
    const QSignalBlocker block(combo);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setUpdatesEnabled(true);
}

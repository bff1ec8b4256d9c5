/*
 * Lays out two number fields whose values travel through the public members: the first show copies
 * the members into the fields, and accept copies the fields back. Cancel leaves the members as
 * they were.
 */
#include "setsizedlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/general_edit.h"

namespace {

// Both fields come from here so that they share one range, whole numbers and a step of 10.
CGeneralEdit* MakeSizeEdit(QWidget* parent)
{
    auto* edit = new CGeneralEdit(parent);
    edit->SetStep(10.0);
    edit->SetLimits(100.0, 300.0, true, true);
    edit->SetPrecision(0);
    return edit;
}

}  // namespace

CSetSizeDlg::CSetSizeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Display Size"));
    auto* grid = new QGridLayout(this);
    auto* widthLabel = new QLabel(QStringLiteral("Width:"), this);
    auto* heightLabel = new QLabel(QStringLiteral("Height:"), this);
    widthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWidth = MakeSizeEdit(this);
    m_pHeight = MakeSizeEdit(this);
    // Room for each field's spin, which sits at its right edge.
    grid->setColumnMinimumWidth(2, 20);
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(m_pWidth, 0, 1);
    grid->addWidget(heightLabel, 1, 0);
    grid->addWidget(m_pHeight, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetSizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSetSizeDlg::reject);
    grid->addWidget(buttons, 2, 0, 1, 3);
}

void CSetSizeDlg::OnInitDialog()
{
    m_pWidth->SetValue(m_dWidth);
    m_pHeight->SetValue(m_dHeight);
    m_bInitialised = true;
}

void CSetSizeDlg::showEvent(QShowEvent* event)
{
    // Only the first show fills the fields. A caller that changes the members for a later show
    // must call OnInitDialog itself.
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CSetSizeDlg::accept()
{
    // A value typed outside the limits is corrected as when the field loses the focus.
    m_dWidth = m_pWidth->GetValue();
    m_pWidth->SetValue(m_dWidth);
    m_dHeight = m_pHeight->GetValue();
    m_pHeight->SetValue(m_dHeight);
    // Closing comes last, so the members already hold the new values when exec returns to the
    // caller.
    QDialog::accept();
}

/*
 * Collects three import options for machine stitch files. Values go from the public members into
 * the controls when the dialog is first shown and come back on OK, where the two either-or answers
 * are reduced to 0 or 1 and the count passes through its edit field once more. Cancel copies
 * nothing back, though the outline member follows clicks on its box at once.
 */
#include "dialogs/identify_tape_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"

CIdentifyTapeDlg::CIdentifyTapeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53013));
    auto* layout = new QVBoxLayout(this);

    auto* recognise = new QGroupBox(g_DialogText(53014), this);
    recognise->setObjectName(QStringLiteral("4010"));
    auto* grid = new QGridLayout(recognise);
    m_checkObjectOutline = new QCheckBox(g_DialogText(53015), recognise);
    m_checkObjectOutline->setObjectName(QStringLiteral("4016"));
    grid->addWidget(m_checkObjectOutline, 0, 0, 1, 2);
    m_editJumpTrim = new CGeneralEdit(recognise);
    m_editJumpTrim->setObjectName(QStringLiteral("4017"));
    auto* jumpText = new QLabel(g_DialogText(53016), recognise);
    jumpText->setObjectName(QStringLiteral("4011"));
    grid->addWidget(m_editJumpTrim, 1, 0);
    grid->addWidget(jumpText, 1, 1);

    auto* stop = new QGroupBox(g_DialogText(53017), recognise);
    stop->setObjectName(QStringLiteral("4012"));
    auto* stopRow = new QHBoxLayout(stop);
    m_groupStopCode = new QButtonGroup(this);
    auto* change = new QRadioButton(g_DialogText(53018), stop);
    change->setObjectName(QStringLiteral("4013"));
    auto* halt = new QRadioButton(g_DialogText(53019), stop);
    halt->setObjectName(QStringLiteral("4014"));
    // The group supplies the ids 0 and 1 that m_nStopCode stores; the radio buttons themselves
    // belong to the box.
    m_groupStopCode->addButton(change, 0);
    m_groupStopCode->addButton(halt, 1);
    stopRow->addWidget(change);
    stopRow->addWidget(halt);
    grid->addWidget(stop, 2, 0, 1, 2);
    layout->addWidget(recognise);

    auto* buttons = new QHBoxLayout();
    m_btnOptions = new QPushButton(g_DialogText(53020), this);
    m_btnOptions->setObjectName(QStringLiteral("4015"));
    auto* ok = new QPushButton(g_DialogText(53005), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(g_DialogText(53006), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(m_btnOptions);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal is sent for a user's click and not for setChecked, so OnInitDialog can
    // tick the box without flipping the member.
    connect(m_checkObjectOutline, &QCheckBox::clicked, this, [this]() { m_bObjectOutline = m_bObjectOutline ? 0 : 1; });
}

void CIdentifyTapeDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) OnInitDialog();
    QDialog::showEvent(event);
}

void CIdentifyTapeDlg::OnInitDialog()
{
    // Set here and not in showEvent, so that after a direct call the show does not fill the
    // controls a second time.
    m_bInitDone = true;
    m_editJumpTrim->SetLimits(3, 10);
    m_editJumpTrim->SetStep(1);
    m_editJumpTrim->SetPrecision(0);
    m_editJumpTrim->SetIntValue(m_nJumpTrimCount);
    m_btnOptions->setEnabled(false);
    m_checkObjectOutline->setChecked(m_bObjectOutline != 0);
    // Any non-zero code picks the second button, so a 5 passed in comes back from accept as 1.
    if (QAbstractButton* b = m_groupStopCode->button(m_nStopCode ? 1 : 0)) b->setChecked(true);
}

void CIdentifyTapeDlg::accept()
{
    m_bObjectOutline = m_checkObjectOutline->isChecked() ? 1 : 0;
    // A count typed past the limits and confirmed without leaving the field is held to them too.
    double count = m_editJumpTrim->GetValue();
    m_editJumpTrim->SetValue(count);
    // Taken after SetValue has handled the count. The cast cuts any fraction: 7.9 would be stored
    // as 7.
    m_nJumpTrimCount = (int)count;
    m_nStopCode = m_groupStopCode->checkedId() == 1 ? 1 : 0;
    QDialog::accept();
}

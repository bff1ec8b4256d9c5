/*
 * Asks how a bitmap of the design is to be captured and keeps the answers as plain ints, also
 * reachable as properties. The controls are filled once from the members, on the first show or,
 * failing that, on OK. From then on the controls hold the choice: OK copies range and background
 * back, while the format member follows the combo box at once.
 */
#include "dialogs/design_capture_dlg.h"
#include "dialogs/dialog_text.h"
#include "dialogs/ok_cancel_buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "globals/dialog_seam.h"

CDesignCaptureDlg::CDesignCaptureDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53007));
    auto* grid = new QGridLayout(this);

    auto* group = new QGroupBox(g_DialogText(53008), this);
    group->setObjectName(QStringLiteral("4315"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* whole = new QRadioButton(g_DialogText(53009), group);
    whole->setObjectName(QStringLiteral("4311"));
    auto* window = new QRadioButton(g_DialogText(53010), group);
    window->setObjectName(QStringLiteral("4312"));
    groupLayout->addWidget(whole);
    groupLayout->addWidget(window);
    m_pRange = new QButtonGroup(this);
    // The button ids double as the values of m_nRange, which is how accept reads the choice back.
    m_pRange->addButton(whole, 0);
    m_pRange->addButton(window, 1);
    grid->addWidget(group, 0, 0, 2, 2);

    m_pBackground = new QCheckBox(g_DialogText(53011), this);
    m_pBackground->setObjectName(QStringLiteral("4313"));
    grid->addWidget(m_pBackground, 2, 0, 1, 2);

    auto* label = new QLabel(g_DialogText(53012), this);
    label->setObjectName(QStringLiteral("4316"));
    m_wndFormat = new QComboBox(this);
    m_wndFormat->setObjectName(QStringLiteral("4314"));
    grid->addWidget(label, 3, 0);
    grid->addWidget(m_wndFormat, 3, 1);

    const auto [ok, cancel] = g_MakeOkCancelButtons(this);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(cancel, 1, 2);
    connect(m_wndFormat, &QComboBox::currentIndexChanged, this, [this] { OnFormatChanged(); });
}

BOOL CDesignCaptureDlg::OnInitDialog()
{
    if (m_bInitDone) return TRUE;
    m_bInitDone = 1;
    if (QAbstractButton* b = m_pRange->button(m_nRange == 1 ? 1 : 0)) b->setChecked(true);
    m_pBackground->setChecked(m_bBackground != 0);
    // Set without a new transfer: OK reads the controls back, so they decide.
    m_nRange = 1;
    m_bBackground = 0;
    {
        // Filling the empty combo box moves its index from -1 to 0 and would call OnFormatChanged.
        // The blocker keeps this and the change to 1 silent; m_nFormat is set by hand below.
        const QSignalBlocker block(m_wndFormat);
        m_wndFormat->addItems({QStringLiteral("BMP File(*.BMP)"), QStringLiteral("JPG File(*.JPG)"),
                               QStringLiteral("PNG File(*.PNG)"), QStringLiteral("GIF File(*.GIF)"),
                               QStringLiteral("TIF File(*.TIF)")});
        m_wndFormat->setCurrentIndex(1);
    }
    m_nFormat = 1;
    return TRUE;
}

void CDesignCaptureDlg::OnFormatChanged() { m_nFormat = m_wndFormat->currentIndex(); }

void CDesignCaptureDlg::accept()
{
    // Fills the controls if the dialog was never shown. With m_nRange 0 the first radio button is
    // checked, the member turns to 1, and the next line reads id 0 back, so the caller still gets
    // 0.
    OnInitDialog();
    m_nRange = m_pRange->checkedId() == 1 ? 1 : 0;
    m_bBackground = m_pBackground->isChecked() ? 1 : 0;
    QDialog::accept();
}

void CDesignCaptureDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void g_RegisterDesignCaptureDialog()
{
    CDialogSeam::RegisterDialog("CDesignCaptureDlg", [](QWidget* parent) { return new CDesignCaptureDlg(parent); });
}

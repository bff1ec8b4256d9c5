/*
 * Asks for one line of text and exchanges it through m_strText. Showing the dialog copies the
 * member into the edit, OK copies the edit back, and Cancel leaves the member as it was. A factory
 * registered under the class name lets the dialog seam create it.
 */
#include "dialogs/text/input_font_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"

namespace {
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
}

CInputFontDlg::CInputFontDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53225));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(g_DialogText(53226), this);
    label->setObjectName(QStringLiteral("3521"));
    m_editText = new QLineEdit(this);
    m_editText->setObjectName(QStringLiteral("3520"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(g_DialogText(53005), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("1"));
    buttons->addButton(g_DialogText(53006), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("2"));
    layout->addWidget(label);
    layout->addWidget(m_editText);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The edit is filled here and not in the constructor, because the caller sets m_strText on the
// finished object.
void CInputFontDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The preset text is selected, so typing replaces it.
    m_editText->setText(Q(m_strText));
    m_editText->setFocus(Qt::OtherFocusReason);
    m_editText->selectAll();
}

void CInputFontDlg::accept()
{
    // Stored before the base call, which ends the modal loop and emits accepted(), so listeners
    // already see the new text.
    m_strText = CString::FromUtf8(m_editText->text().toStdString());
    QDialog::accept();
}

void g_RegisterTextDialogs()
{
    CDialogSeam::RegisterDialog("CInputFontDlg", [](QWidget* parent) { return new CInputFontDlg(parent); });
}

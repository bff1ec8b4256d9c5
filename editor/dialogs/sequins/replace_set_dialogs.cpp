/*
 * Edits eleven replacement codes, one combo per entry. The constructor copies the caller's table
 * into m_nCodes, the combos change that copy and accept writes it back, so the table must outlive
 * the dialog. The two derived classes differ in the table, ids, texts and first letter they pass.
 */
#include "dialogs/sequins/replace_set_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

#include "dialogs/dialog_text.h"
#include "dialogs/sequins/sequin_codes.h"
#include "globals/settings.h"

CReplaceSetDlg::CReplaceSetDlg(QWidget* parent, int* table, int firstId, const QString& caption,
                               const QString& heading, const QString& labelPrefix, int firstLetter)
    : CCodeDialog(parent), m_pTable(table), m_nFirstId(firstId)
{
    setWindowTitle(caption);
    std::copy(table, table + kEntries, m_nCodes);
    AddLabel(0, 0, heading, -1, 2)->setAlignment(Qt::AlignCenter);
    for (int k = 0; k < kEntries; ++k) {
        // A firstLetter of 4 labels the rows E to O, 0 labels them A to K.
        AddLabel(k + 1, 0, labelPrefix + QChar(u'A' + firstLetter + k) + QStringLiteral(":"));
        QComboBox* combo = AddCombo(k + 1, 1, firstId + k);
        // Filling a combo from code does not emit activated, so a code shown as "A" for want of a
        // match is kept until the user picks another.
        connect(combo, &QComboBox::activated, this, [this, k](int index) {
            if (index >= 0 && index < kFeederCount) m_nCodes[k] = kFeederCodes[index];
        });
    }
    AddOkCancel(kEntries + 1, 0);
}

void CReplaceSetDlg::InitDialog()
{
    const QStringList items = g_FeederTexts();
    for (int k = 0; k < kEntries; ++k) {
        auto* combo = Control<QComboBox>(m_nFirstId + k);
        g_FillCombo(combo, items);
        // A code outside the fifteen shows "A", as 30 does.
        combo->setCurrentIndex(std::max(0, g_FeederIndexOfCode(m_nCodes[k])));
    }
}

void CReplaceSetDlg::accept()
{
    std::copy(m_nCodes, m_nCodes + kEntries, m_pTable);
    CCodeDialog::accept();
}

CSequinReplaceSetDlg::CSequinReplaceSetDlg(QWidget* parent)
    : CReplaceSetDlg(parent, g_nSequinReplaceCode, 5401, g_DialogText(53271),
                     g_DialogText(53272), g_DialogText(53273), 4)
{
}

CBeadReplaceSetDlg::CBeadReplaceSetDlg(QWidget* parent)
    : CReplaceSetDlg(parent, g_nBeadReplaceCode, 5431, g_DialogText(53274),
                     g_DialogText(53275), g_DialogText(53276), 0)
{
}

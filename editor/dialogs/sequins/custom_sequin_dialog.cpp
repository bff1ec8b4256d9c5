/*
 * Edits a flat table of forty ints, types in the first half and counts in the second, through a
 * two-column grid. InitDialog copies the table into the grid and accept copies it back, so the
 * table has to be set before InitDialog runs and holds the user's edits only after OK.
 */
#include "dialogs/sequins/custom_sequin_dialog.h"

#include <QGridLayout>

#include "dialogs/dialog_text.h"
#include "dialogs/sequins/sequin_codes.h"
#include "panes/sequin_grid.h"

CCoustomSequinDlg::CCoustomSequinDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53270));
    m_wndGrid = new CCoustomSequinGridCtrl(this);
    m_wndGrid->setObjectName(QStringLiteral("4231"));
    m_wndGrid->setMinimumSize(240, 380);
    Grid()->addWidget(m_wndGrid, 0, 0);
    AddOkCancel(1, 0);
}

QVariantList CCoustomSequinDlg::GetCustomTable() const
{
    QVariantList out;
    for (int v : m_nCustomTable) out << v;
    return out;
}

void CCoustomSequinDlg::SetCustomTable(const QVariantList& values)
{
    // A short list leaves the later entries as they were; surplus values are ignored.
    for (int i = 0; i < 2 * kSteps && i < values.size(); ++i) m_nCustomTable[i] = values[i].toInt();
}

void CCoustomSequinDlg::InitDialog()
{
    for (int i = 0; i < kSteps; ++i) {
        const int type = m_nCustomTable[i];
        // Any other code keeps the text the grid was made with.
        if (type == 0)
            m_wndGrid->item(i, 0)->setText(QStringLiteral(" "));
        else if (g_FeederIndexOfCode(type) >= 0)
            m_wndGrid->item(i, 0)->setText(g_SequinCodeText(type));
        // Step 3 has its type in entry 3 and its count in entry 23.
        m_wndGrid->item(i, 1)->setData(Qt::DisplayRole, m_nCustomTable[kSteps + i]);
    }
}

void CCoustomSequinDlg::accept()
{
    for (int i = 0; i < kSteps; ++i) {
        const QString text = m_wndGrid->item(i, 0)->text();
        // Text that is neither a single space nor a known feeder text leaves the stored type as it
        // was.
        if (text == QLatin1String(" "))
            m_nCustomTable[i] = 0;
        else if (const int code = g_FeederCodeOfText(text); code >= 0)
            m_nCustomTable[i] = code;
        m_nCustomTable[kSteps + i] = m_wndGrid->item(i, 1)->data(Qt::DisplayRole).toInt();
    }
    CCodeDialog::accept();
}

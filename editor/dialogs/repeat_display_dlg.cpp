/*
 * Moves six repeat settings between a caller, the dialog's fields and its controls. SetRepeatPara
 * fills the fields before the first showing, InitDialog copies them into the controls, and accept
 * reads the controls back for GetRepeatPara. The numeric control ids tie the constructor,
 * InitDialog and accept together, so an id has to change in all three at once.
 */
#include "dialogs/repeat_display_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "quorith/numbers.h"

CShowStitchRepeatDlg::CShowStitchRepeatDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53044));
    AddCheck(0, 0, 4381, g_DialogText(53045), 3);
    AddLabel(1, 0, g_DialogText(53046), -1, 3);
    AddLabel(2, 0, g_DialogText(53047));
    // The ids do not follow the rows: 4382 and 4384 are the X count and distance, 4383 and 4385
    // the Y pair.
    AddEdit(2, 1, 4382, 1, 20, 1, 0);
    AddLabel(3, 0, g_DialogText(53048));
    AddEdit(3, 1, 4384, 0.0, 2000.0, 1.0, 2);
    AddLabel(3, 2, QStringLiteral("mm"));
    AddLabel(4, 0, g_DialogText(53049), -1, 3);
    AddLabel(5, 0, g_DialogText(53047));
    AddEdit(5, 1, 4383, 1, 20, 1, 0);
    AddLabel(6, 0, g_DialogText(53048));
    AddEdit(6, 1, 4385, 0.0, 2000.0, 1.0, 2);
    AddLabel(6, 2, QStringLiteral("mm"));
    AddLabel(7, 0, g_DialogText(53050), -1, 3);
    AddLabel(8, 0, g_DialogText(53051));
    AddEdit(8, 1, 4386, 0, 20, 1, 0);
    AddOkCancel(9, 1);
}

void CShowStitchRepeatDlg::SetRepeatPara(int show, int countX, int countY, int spaceX, int spaceY, int colorOffset)
{
    m_bShow = show;
    m_nCountX = countX;
    m_nCountY = countY;
    SetRepeatSpaceX(spaceX);
    SetRepeatSpaceY(spaceY);
    m_nColorOffset = colorOffset;
}

void CShowStitchRepeatDlg::GetRepeatPara(int& show, int& countX, int& countY, int& spaceX, int& spaceY,
                                         int& colorOffset) const
{
    show = m_bShow;
    countX = m_nCountX;
    countY = m_nCountY;
    spaceX = GetRepeatSpaceX();
    spaceY = GetRepeatSpaceY();
    colorOffset = m_nColorOffset;
}

// Reverses the setter's division: 1250 is held as 12.5 mm and comes back as 1250. The product can
// land just beside a whole number (0.29 * 100 is slightly under 29), where a bare cast to int
// would give 28.
int CShowStitchRepeatDlg::GetRepeatSpaceX() const { return (int)g_FloatToInt(m_dSpaceX * 100.0); }
int CShowStitchRepeatDlg::GetRepeatSpaceY() const { return (int)g_FloatToInt(m_dSpaceY * 100.0); }

// Runs once, so a value set later reaches the field but not its control, and accept then
// overwrites it.
void CShowStitchRepeatDlg::InitDialog()
{
    Control<QCheckBox>(4381)->setChecked(m_bShow != 0);
    Control<CGeneralEdit>(4382)->SetIntValue(m_nCountX);
    Control<CGeneralEdit>(4383)->SetIntValue(m_nCountY);
    Control<CGeneralEdit>(4384)->SetValue(m_dSpaceX);
    Control<CGeneralEdit>(4385)->SetValue(m_dSpaceY);
    Control<CGeneralEdit>(4386)->SetIntValue(m_nColorOffset);
}

void CShowStitchRepeatDlg::accept()
{
    // The edits hold their values within their limits.
    auto value = [this](int id) {
        CGeneralEdit* e = Control<CGeneralEdit>(id);
        double v = e->GetValue();
        e->SetValue(v);
        return v;
    };
    m_bShow = Control<QCheckBox>(4381)->isChecked() ? 1 : 0;
    m_nCountX = (int)g_FloatToInt(value(4382));
    m_nCountY = (int)g_FloatToInt(value(4383));
    m_dSpaceX = value(4384);
    m_dSpaceY = value(4385);
    m_nColorOffset = (int)g_FloatToInt(value(4386));
    // Comes last because it ends the dialog and emits accepted(), by which time the fields must
    // hold the new values.
    CCodeDialog::accept();
}

void g_RegisterRepeatDisplayDialog()
{
    CDialogSeam::RegisterDialog("CShowStitchRepeatDlg", [](QWidget* p) { return new CShowStitchRepeatDlg(p); });
}

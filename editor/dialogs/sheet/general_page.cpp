/*
 * Edits an object's size, position, mirroring, rotation and slant. SetCurrentGeometry supplies the
 * present size, against which length and percentage are converted into each other, so it belongs
 * before InitControls fills the edits. From then on the text and click handlers keep the members
 * current, and GetPara only converts them and reads no control. OnSizeChanged ties the four size
 * edits together, with m_bWriting marking text the page writes itself. The keep-ratio choice
 * outlives the page in g_bCommonKeepRatio.
 */
#include "dialogs/sheet/general_page.h"
#include "controls/focus_rules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "controls/general_edit.h"
#include "globals/settings.h"
#include "quorith/numbers.h"

CPropertyCommonDlg::CPropertyCommonDlg(QWidget* parent) : CParaPanel(parent)
{
    setWindowTitle(g_ResText(55011));
}

// The current size stays fixed as the base for percentages, while m_dWidth and m_dHeight start
// equal to it and then follow the edits. Edits that already exist are not refreshed.
void CPropertyCommonDlg::SetCurrentGeometry(double width, double height, double x, double y)
{
    m_dCurWidth = m_dWidth = width;
    m_dCurHeight = m_dHeight = height;
    m_dX = x;
    m_dY = y;
}

void CPropertyCommonDlg::GetPara(COMMON_PARA* para, COMMON_PARA_DATA* flags) const
{
    if (para) {
        para->m_bMirrorX = m_bMirrorX;
        para->m_bMirrorY = m_bMirrorY;
        para->m_nRotate = m_nRotate;
        para->m_nSlant = m_nSlant;
        // Percentages leave as whole hundredths of a percent: 12.5 becomes 1250.
        para->m_nWidthPercent = (int)g_FloatToInt(m_dWidthPercent * 100.0);
        para->m_nHeightPercent = (int)g_FloatToInt(m_dHeightPercent * 100.0);
        para->m_nWidth = g_MmToRecord(m_dWidth);
        para->m_nHeight = g_MmToRecord(m_dHeight);
        para->m_nPosX = g_MmToRecord(m_dX);
        para->m_nPosY = g_MmToRecord(m_dY);
    }
    if (flags) *flags = m_Change;
}

void CPropertyCommonDlg::OnDestroy()
{
    // The box is null if the page never got its controls, and the remembered choice then stays.
    // InitControls reads it back the next time.
    if (m_checkKeep) g_bCommonKeepRatio = m_checkKeep->isChecked() ? 1 : 0;
}

// setText emits textChanged at once, and without the flag OnSizeChanged would run again for the
// edit being written and read the rounded text back. The member keeps full precision: 33.333 is
// shown as 33.33 but stays 33.333.
void CPropertyCommonDlg::Show(CGeneralEdit* edit, double value)
{
    m_bWriting = 1;
    edit->setText(QString::asprintf("%.2f", value));
    m_bWriting = 0;
}

// With a current size of 50 by 20 and the ratio kept, typing 75 as the width gives 150 percent,
// copies that to the height's percentage and makes the height 20 * 150 / 100 = 30. The references
// let one body serve both directions.
void CPropertyCommonDlg::OnSizeChanged(bool width, bool percent)
{
    if (m_bWriting) return;
    int keep = 1;
    double& length = width ? m_dWidth : m_dHeight;
    double& share = width ? m_dWidthPercent : m_dHeightPercent;
    double& otherLength = width ? m_dHeight : m_dWidth;
    double& otherShare = width ? m_dHeightPercent : m_dWidthPercent;
    const double current = width ? m_dCurWidth : m_dCurHeight;
    const double otherCurrent = width ? m_dCurHeight : m_dCurWidth;
    CGeneralEdit* lengthEdit = width ? m_editWidth : m_editHeight;
    CGeneralEdit* shareEdit = width ? m_editWidthPercent : m_editHeightPercent;
    CGeneralEdit* otherLengthEdit = width ? m_editHeight : m_editWidth;
    CGeneralEdit* otherShareEdit = width ? m_editHeightPercent : m_editWidthPercent;
    // Without a current size there is nothing to convert by: the other edit keeps its value.
    if (percent) {
        share = g_ReadEditValue(shareEdit, share, keep);
        // The assignment inside the call stores the unrounded result first; Show then writes it
        // with two decimals.
        if (current > 0) Show(lengthEdit, length = share / 100.0 * current);
    } else {
        length = g_ReadEditValue(lengthEdit, length, keep);
        if (current > 0) Show(shareEdit, share = length / current * 100.0);
    }
    const bool ratio = m_checkKeep->isChecked();
    if (ratio) {
        Show(otherShareEdit, otherShare = share);
        // Computed from the other side's own current size, not its last edited value, so repeated
        // edits do not add up rounding errors.
        if (otherCurrent > 0) Show(otherLengthEdit, otherLength = otherCurrent * otherShare / 100.0);
    }
    // Percent edits count whether or not the page is live.
    if (!m_bLive && !percent) return;
    int& lengthFlag = width ? m_Change.m_bWidth : m_Change.m_bHeight;
    int& shareFlag = width ? m_Change.m_bWidthPercent : m_Change.m_bHeightPercent;
    // Length and percentage describe the same change, so both are flagged whichever was typed.
    // With the ratio kept, the other side's pair follows.
    lengthFlag = shareFlag = 1;
    if (ratio) {
        (width ? m_Change.m_bHeight : m_Change.m_bWidth) = 1;
        (width ? m_Change.m_bHeightPercent : m_Change.m_bWidthPercent) = 1;
    }
}

void CPropertyCommonDlg::InitControls()
{
    // The size edits keep their own flags; the rest flag themselves through the panel mechanics.
    AddLabel(0, 0, g_ResText(55012), 3030);
    m_checkKeep = AddCheck(1, 0, 3050, g_ResText(55013), 4);
    // m_nSizeEditFlag is shared by all four size edits and stays out of m_Change; OnSizeChanged
    // raises the real flags, since one edit can change up to four values.
    m_editWidth = AddEditRow(2, {55000, 3040, 0.01, 20000.0, 0.01, 2, IDS_UNIT_MM}, m_nSizeEditFlag, 3035);
    m_editWidthPercent = AddEdit(2, 3, 3042, 0.001, 100000.0, 0.01, 2, m_nSizeEditFlag);
    AddUnit(2, 4, QStringLiteral("%"));
    m_editHeight = AddEditRow(3, {55014, 3041, 0.01, 20000.0, 0.01, 2, IDS_UNIT_MM}, m_nSizeEditFlag, 3034);
    m_editHeightPercent = AddEdit(3, 3, 3043, 0.001, 100000.0, 0.01, 2, m_nSizeEditFlag);
    AddUnit(3, 4, QStringLiteral("%"));
    AddLabel(4, 0, g_ResText(55015), 3031);
    AddLabel(5, 0, QStringLiteral("X:"), 3036);
    m_editX = AddEdit(5, 1, 3044, -10000.0, 10000.0, 0.01, 2, m_Change.m_bPosX);
    AddUnit(5, 2);
    AddLabel(6, 0, QStringLiteral("Y:"), 3037);
    m_editY = AddEdit(6, 1, 3045, -10000.0, 10000.0, 0.01, 2, m_Change.m_bPosY);
    AddUnit(6, 2);
    AddLabel(7, 0, g_ResText(55016), 3032);
    AddLabel(8, 0, g_ResText(55017), 3033);
    m_checkMirrorX = AddCheck(8, 1, 3048, g_ResText(55018));
    m_checkMirrorY = AddCheck(8, 3, 3049, g_ResText(55019));
    m_editRotate = AddEditRow(9, {55020, 3046, -360, 360, 1, 0, IDS_UNIT_DEGREE}, m_Change.m_bRotate, 3038);
    m_editSlant = AddEditRow(10, {55022, 3047, -89, 89, 1, 0, IDS_UNIT_DEGREE}, m_Change.m_bSlant, 3039);
    FinishGrid();

    m_bKeepRatio = g_bCommonKeepRatio;
    m_checkKeep->setChecked(m_bKeepRatio != 0);
    m_bWriting = 1;
    m_editWidth->SetValue(m_dWidth);
    m_editHeight->SetValue(m_dHeight);
    m_editWidthPercent->SetValue(m_dWidthPercent);
    m_editHeightPercent->SetValue(m_dHeightPercent);
    m_editX->SetValue(m_dX);
    m_editY->SetValue(m_dY);
    m_editRotate->SetIntValue(m_nRotate);
    m_editSlant->SetIntValue(m_nSlant);
    m_bWriting = 0;
    // Clears whatever the first fill may have flagged, so it has to come after the last SetValue.
    m_Change = COMMON_PARA_DATA();

    connect(m_editWidth, &QLineEdit::textChanged, this, [this] { OnSizeChanged(true, false); });
    connect(m_editHeight, &QLineEdit::textChanged, this, [this] { OnSizeChanged(false, false); });
    connect(m_editWidthPercent, &QLineEdit::textChanged, this, [this] { OnSizeChanged(true, true); });
    connect(m_editHeightPercent, &QLineEdit::textChanged, this, [this] { OnSizeChanged(false, true); });
    int keep = 1;
    // These four handlers only keep the members up to date for GetPara; the change flags were
    // handed to AddEdit and AddEditRow. The lambdas are mutable so that each may alter its own
    // copy of keep.
    connect(m_editX, &QLineEdit::textChanged, this, [=, this]() mutable { m_dX = g_ReadEditValue(m_editX, m_dX, keep); });
    connect(m_editY, &QLineEdit::textChanged, this, [=, this]() mutable { m_dY = g_ReadEditValue(m_editY, m_dY, keep); });
    connect(m_editRotate, &QLineEdit::textChanged, this,
            [=, this]() mutable { m_nRotate = g_ReadEditInt(m_editRotate, m_nRotate, keep); });
    connect(m_editSlant, &QLineEdit::textChanged, this,
            [=, this]() mutable { m_nSlant = g_ReadEditInt(m_editSlant, m_nSlant, keep); });
    connect(m_checkKeep, &QCheckBox::clicked, this, [this](bool on) { m_bKeepRatio = on ? 1 : 0; });
    // AddCheck was given no change flag, so mirroring raises its own. Two clicks restore the value
    // but leave the flag at 1.
    connect(m_checkMirrorX, &QCheckBox::clicked, this, [this](bool on) {
        m_bMirrorX = on ? 1 : 0;
        if (m_bLive) m_Change.m_bMirrorX = 1;
    });
    connect(m_checkMirrorY, &QCheckBox::clicked, this, [this](bool on) {
        m_bMirrorY = on ? 1 : 0;
        if (m_bLive) m_Change.m_bMirrorY = 1;
    });
}

void CPropertyCommonDlg::showEvent(QShowEvent* event)
{
    CParaPanel::showEvent(event);
    // Focus is set once the show event is over, and only if the page may take it. Selecting the
    // whole text lets the first key typed replace the width.
    QTimer::singleShot(0, this, [this] {
        if (!m_editWidth || !g_PageMayTakeFocus(m_editWidth)) return;
        m_editWidth->setFocus(Qt::OtherFocusReason);
        m_editWidth->selectAll();
    });
}

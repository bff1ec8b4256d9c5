/*
 * Drives the parameter panels for six kinds of run stitch. A record and its load flags come in
 * through SetPara or UpdatePara, lengths are turned into millimetres for the rows, and GetPara
 * turns them back and returns change flags instead. Combo, check and radio handlers store a choice
 * at once and pass its change flag to ChoiceChanged, whereas typed values reach the members only
 * when ReadEdits runs. UpdatePara keeps m_bLive off while it replaces the values and refills the
 * controls, so the refill can be told from the user's own input.
 */
#include "panels/run_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <tuple>

#include "afxmsgbox.h"
#include "controls/bitmap_picker.h"
#include "controls/general_edit.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"

namespace {
// Taken from the table itself, so the list filled in InitControls, the index check in its handler
// and the lookup in ShowValues stay in step when a value is added.
constexpr int kThreeRepeats = (int)std::size(CStitchThreeRunDlg::kRepeatValues);
constexpr int kTripValues = (int)std::size(CStitchRepeatRunDlg::kRoundTrips);
}  // namespace

// ---- Run ----------------------------------------------------------------------------------------

CStitchRunDlg::CStitchRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// Stores values without touching a control, so it can run before InitControls. A zero load flag
// marks a value that is not to be shown as common, as in a mixed selection. The value is kept all
// the same.
void CStitchRunDlg::SetPara(CStitchRun para, CStitchRunData flags)
{
    // From here on the four lengths in m_Para are only the loaded ones. Edits go to the millimetre
    // members, and GetStoredPara writes those over the copy.
    m_Para = para;
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dMinLength = g_RecordToMm(para.m_nMinLength);
    m_dChordHeight = g_RecordToMm(para.m_nChordHeight);
    m_dRotateDistance = g_RecordToMm(para.m_nRotateDistance);
    m_LoadFlags = flags;
}

// Builds the rows and then shows what SetPara has stored, so the record has to be set first. The
// handler is connected last and listens to clicked, which Qt does not emit for setChecked, so
// filling the box never counts as a change by the user.
void CStitchRunDlg::InitControls()
{
    // The stitch limits are whole hundredths of a millimetre and the rows work in millimetres: a
    // limit of 1210 gives 12.10.
    const double maxStitch = m_nMaxStitch / 100.0;
    m_editStitchLength = AddEditRow(0, {55083, 3372, 0.10, maxStitch, 0.01, 2, IDS_UNIT_MM},
                                    m_ChangeFlags.m_bStitchLength);
    m_checkVariable = AddCheck(1, 1, 3379, g_ResText(55141));
    m_editMinLength = AddEditRow(2, {55096, 3373, m_nMinStitch / 100.0, maxStitch, 0.01, 2, IDS_UNIT_MM},
                                 m_ChangeFlags.m_bMinLength);
    m_editChordHeight = AddEditRow(3, {55097, 3374, 0.01, 5.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bChordHeight);
    m_editRepeatCount = AddEditRow(4, {55078, 3375, 1.0, 100.0, 1.0, 0, 0}, m_ChangeFlags.m_bRepeatCount);
    m_editRotateDistance = AddEditRow(5, {55143, 3376, 0.0, 100.0, 0.01, 2, IDS_UNIT_MM},
                                      m_ChangeFlags.m_bRotateDistance);
    m_editOffsetRatio = AddEditRow(6, {55001, 3377, 0.0, 100.0, 1.0, 0, IDS_UNIT_PERCENT},
                                   m_ChangeFlags.m_bOffsetRatio);
    FinishGrid();
    ShowValues(true);

    connect(m_checkVariable, &QCheckBox::clicked, this, [this](bool checked) {
        m_Para.m_bVariableLength = checked ? 1 : 0;
        EnableVariable(checked);
        ChoiceChanged(m_ChangeFlags.m_bVariableLength);
    });
}

// Minimum length and chord height can be edited only with variable length on. Disabling the rows
// does not drop their values: ReadEdits still reads them and GetStoredPara still returns them.
void CStitchRunDlg::EnableVariable(bool on)
{
    m_editMinLength->setEnabled(on);
    m_editChordHeight->setEnabled(on);
}

// fromInit is true for the first fill from InitControls and false for a refill from UpdatePara.
// The two differ only in how the variable length box treats a zero load flag.
void CStitchRunDlg::ShowValues(bool fromInit)
{
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditValue(m_editMinLength, m_dMinLength, m_LoadFlags.m_bMinLength);
    g_ShowEditValue(m_editChordHeight, m_dChordHeight, m_LoadFlags.m_bChordHeight);
    g_ShowEditIntValue(m_editRepeatCount, m_Para.m_nRepeatCount, m_LoadFlags.m_bRepeatCount);
    g_ShowEditValue(m_editRotateDistance, m_dRotateDistance, m_LoadFlags.m_bRotateDistance);
    g_ShowEditIntValue(m_editOffsetRatio, m_Para.m_nOffsetRatio, m_LoadFlags.m_bOffsetRatio);
    if (fromInit) {
        // The window's first data exchange shows the stored switch whatever its flag.
        m_checkVariable->setChecked(m_Para.m_bVariableLength != 0);
        EnableVariable(m_Para.m_bVariableLength != 0);
    } else if (m_LoadFlags.m_bVariableLength) {
        m_checkVariable->setChecked(m_Para.m_bVariableLength != 0);
        EnableVariable(m_Para.m_bVariableLength != 0);
    } else {
        // Only the box is cleared. m_Para.m_bVariableLength keeps the loaded value and goes back
        // through GetStoredPara, with its change flag at zero until the user clicks.
        m_checkVariable->setChecked(false);
    }
}

// Replaces the record in an open or not yet created panel. Typed values that GetPara has not
// fetched are dropped and the change flags start again from zero, so fetch first if they matter.
// Without controls the values are just stored, m_bLive stays off, and InitControls shows them
// later.
void CStitchRunDlg::UpdatePara(CStitchRun para, CStitchRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues(false);
    m_bLive = IsCreated();
}

// Copies the rows into the members. Before the controls exist there is nothing to read, so the
// early return lets GetPara hand back the values SetPara stored.
void CStitchRunDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_dMinLength = g_ReadEditValue(m_editMinLength, m_dMinLength, m_ChangeFlags.m_bMinLength);
    m_dChordHeight = g_ReadEditValue(m_editChordHeight, m_dChordHeight, m_ChangeFlags.m_bChordHeight);
    m_Para.m_nRepeatCount = g_ReadEditInt(m_editRepeatCount, m_Para.m_nRepeatCount, m_ChangeFlags.m_bRepeatCount);
    m_dRotateDistance = g_ReadEditValue(m_editRotateDistance, m_dRotateDistance, m_ChangeFlags.m_bRotateDistance);
    m_Para.m_nOffsetRatio = g_ReadEditInt(m_editOffsetRatio, m_Para.m_nOffsetRatio, m_ChangeFlags.m_bOffsetRatio);
}

// Reads the rows first, so it includes text typed since the last read. GetStoredPara alone does
// not.
void CStitchRunDlg::GetPara(CStitchRun& para, CStitchRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Touches no control and returns the values as of the last SetPara, ReadEdits or handler.
void CStitchRunDlg::GetStoredPara(CStitchRun& para, CStitchRunData& flags) const
{
    // The whole record is overwritten, including fields this panel has no row for, which therefore
    // come from the record given to SetPara and not from the caller's para. The lengths must
    // follow this line, or the loaded ones would win.
    para = m_Para;
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nMinLength = g_MmToRecord(m_dMinLength);
    para.m_nChordHeight = g_MmToRecord(m_dChordHeight);
    para.m_nRotateDistance = g_MmToRecord(m_dRotateDistance);
    // The caller gets the change flags here, not the load flags it passed in: they tell which
    // values to apply to the selection.
    flags = m_ChangeFlags;
}

// ---- Triple run ---------------------------------------------------------------------------------

CStitchThreeRunDlg::CStitchThreeRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// Fields are kept one by one, not as a whole record, because GetStoredPara writes into the
// caller's record and must leave the fields this panel does not own alone.
void CStitchThreeRunDlg::SetPara(CStitchThreeRun para, CStitchThreeRunData flags)
{
    m_bVariableLength = para.m_bVariableLength;
    m_nRepeatCount = para.m_nRepeatCount;
    // No control shows the repeat type; it is carried from here to GetStoredPara unchanged.
    m_nRepeatType = para.m_nRepeatType;
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dMinLength = g_RecordToMm(para.m_nMinLength);
    m_dChordHeight = g_RecordToMm(para.m_nChordHeight);
    m_nIntervalRepeat = para.m_nIntervalRepeat;
    m_LoadFlags = flags;
}

void CStitchThreeRunDlg::InitControls()
{
    const double maxStitch = m_nMaxStitch / 100.0;
    m_editStitchLength = AddEditRow(0, {55083, 3395, 0.10, maxStitch, 0.01, 2, IDS_UNIT_MM},
                                    m_ChangeFlags.m_bStitchLength);
    m_checkVariable = AddCheck(1, 1, 3398, g_ResText(55142));
    m_editMinLength = AddEditRow(2, {55096, 3396, m_nMinStitch / 100.0, maxStitch, 0.01, 2, IDS_UNIT_MM},
                                 m_ChangeFlags.m_bMinLength);
    m_editChordHeight = AddEditRow(3, {55097, 3397, 0.10, 5.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bChordHeight);
    AddLabel(4, 0, g_ResText(55078));
    QStringList repeats;
    // The items come from the same table the handler indexes, so item number and stored count
    // cannot drift apart.
    for (int v : kRepeatValues) repeats << QString::number(v);
    m_comboRepeat = AddCombo(4, 1, 3399, repeats);
    m_editInterval = AddEditRow(5, {55144, 3402, 0.0, 100.0, 1.0, 0, 0}, m_ChangeFlags.m_bIntervalRepeat);
    FinishGrid();
    ShowValues(true);

    connect(m_checkVariable, &QCheckBox::clicked, this, [this](bool checked) {
        m_bVariableLength = checked ? 1 : 0;
        EnableVariable(checked);
        ChoiceChanged(m_ChangeFlags.m_bVariableLength);
    });
    // activated comes only from a choice by the user, not from setCurrentIndex, so selecting the
    // loaded count in ShowValues does not set the change flag.
    connect(m_comboRepeat, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kThreeRepeats) return;
        m_nRepeatCount = kRepeatValues[index];
        ChoiceChanged(m_ChangeFlags.m_bRepeatCount);
    });
}

void CStitchThreeRunDlg::EnableVariable(bool on)
{
    m_editMinLength->setEnabled(on);
    m_editChordHeight->setEnabled(on);
}

void CStitchThreeRunDlg::ShowValues(bool fromInit)
{
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditValue(m_editMinLength, m_dMinLength, m_LoadFlags.m_bMinLength);
    g_ShowEditValue(m_editChordHeight, m_dChordHeight, m_LoadFlags.m_bChordHeight);
    g_ShowEditIntValue(m_editInterval, m_nIntervalRepeat, m_LoadFlags.m_bIntervalRepeat);
    g_SelectComboValue(m_comboRepeat, kRepeatValues, kThreeRepeats, m_nRepeatCount, m_LoadFlags.m_bRepeatCount);
    // The first fill shows the stored switch even with a zero load flag. On a later refill a zero
    // flag clears the box and leaves both the stored value and the enabled state of the two rows
    // as they were.
    if (fromInit || m_LoadFlags.m_bVariableLength) {
        m_checkVariable->setChecked(m_bVariableLength != 0);
        EnableVariable(m_bVariableLength != 0);
    } else {
        m_checkVariable->setChecked(false);
    }
}

// Follows the same order as the run panel: m_bLive off, flags cleared, values stored, controls
// refilled, then m_bLive on if there are controls.
void CStitchThreeRunDlg::UpdatePara(CStitchThreeRun para, CStitchThreeRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues(false);
    m_bLive = IsCreated();
}

void CStitchThreeRunDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_dMinLength = g_ReadEditValue(m_editMinLength, m_dMinLength, m_ChangeFlags.m_bMinLength);
    m_dChordHeight = g_ReadEditValue(m_editChordHeight, m_dChordHeight, m_ChangeFlags.m_bChordHeight);
    m_nIntervalRepeat = g_ReadEditInt(m_editInterval, m_nIntervalRepeat, m_ChangeFlags.m_bIntervalRepeat);
}

void CStitchThreeRunDlg::GetPara(CStitchThreeRun& para, CStitchThreeRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// The swing spacing and offset are not this panel's: the caller's values stay.
void CStitchThreeRunDlg::GetStoredPara(CStitchThreeRun& para, CStitchThreeRunData& flags) const
{
    para.m_bVariableLength = m_bVariableLength;
    // The record holds the count in one byte, so only the low eight bits survive: 300 would become
    // 44. The interval below is limited to 100 by its row and fits.
    para.m_nRepeatCount = (BYTE)(m_nRepeatCount & 0xFF);
    para.m_nRepeatType = m_nRepeatType;
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nMinLength = g_MmToRecord(m_dMinLength);
    para.m_nChordHeight = g_MmToRecord(m_dChordHeight);
    para.m_nIntervalRepeat = (BYTE)(m_nIntervalRepeat & 0xFF);
    flags = m_ChangeFlags;
}

// ---- Return stitch ------------------------------------------------------------------------------

CStitchRepeatRunDlg::CStitchRepeatRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// The loaded trip count is kept as it is, even if the list has no item for it; ShowValues deals
// with that case.
void CStitchRepeatRunDlg::SetPara(CStitchRepeatRun para, CStitchRepeatRunData flags)
{
    m_nRoundTrips = para.m_nRoundTrips;
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dMinLength = g_RecordToMm(para.m_nMinLength);
    m_dChordHeight = g_RecordToMm(para.m_nChordHeight);
    m_dThickness = g_RecordToMm(para.m_nThickness);
    m_nOverlap = para.m_nOverlap;
    m_LoadFlags = flags;
}

void CStitchRepeatRunDlg::InitControls()
{
    // The length limits of this panel are fixed numbers. Unlike the run and triple run panels it
    // does not use m_nMinStitch and m_nMaxStitch.
    m_editStitchLength = AddEditRow(0, {55083, 3437, 1.50, 4.50, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bStitchLength);
    m_editMinLength = AddEditRow(1, {55096, 3438, 0.10, 4.50, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bMinLength);
    m_editChordHeight = AddEditRow(2, {55097, 3439, 0.05, 4.50, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bChordHeight);
    AddLabel(3, 0, g_ResText(55145));
    // The item texts are written out here while the handler takes the value from kRoundTrips by
    // index. Both must keep the same order and length, or a picked 5 would store something else.
    m_comboTrips = AddCombo(3, 1, 3442, {QStringLiteral("3"), QStringLiteral("5")});
    m_editThickness = AddEditRow(4, {55146, 3440, 0.15, 1.00, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bThickness);
    m_editOverlap = AddEditRow(5, {55068, 3441, 0.0, 100.0, 1.0, 0, IDS_UNIT_PERCENT}, m_ChangeFlags.m_bOverlap);
    FinishGrid();
    ShowValues(true);

    connect(m_comboTrips, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kTripValues) return;
        m_nRoundTrips = kRoundTrips[index];
        ChoiceChanged(m_ChangeFlags.m_bRoundTrips);
    });
}

// With a set load flag, a count of 5 selects the second item. A zero flag empties the list. A
// count of 4 empties it on the first fill, but on a refill the list keeps its earlier item. In
// each case m_nRoundTrips holds the loaded count, and GetStoredPara returns it until the user
// picks an item.
void CStitchRepeatRunDlg::ShowValues(bool fromInit)
{
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditValue(m_editMinLength, m_dMinLength, m_LoadFlags.m_bMinLength);
    g_ShowEditValue(m_editChordHeight, m_dChordHeight, m_LoadFlags.m_bChordHeight);
    g_ShowEditValue(m_editThickness, m_dThickness, m_LoadFlags.m_bThickness);
    g_ShowEditIntValue(m_editOverlap, m_nOverlap, m_LoadFlags.m_bOverlap);
    const int index = g_IndexOfValue(kRoundTrips, kTripValues, m_nRoundTrips);
    // A count other than 3 or 5 leaves an open list as it is.
    if (!m_LoadFlags.m_bRoundTrips || index >= 0 || fromInit)
        m_comboTrips->setCurrentIndex(m_LoadFlags.m_bRoundTrips ? index : -1);
}

void CStitchRepeatRunDlg::UpdatePara(CStitchRepeatRun para, CStitchRepeatRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues(false);
    m_bLive = IsCreated();
}

void CStitchRepeatRunDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_dMinLength = g_ReadEditValue(m_editMinLength, m_dMinLength, m_ChangeFlags.m_bMinLength);
    m_dChordHeight = g_ReadEditValue(m_editChordHeight, m_dChordHeight, m_ChangeFlags.m_bChordHeight);
    m_dThickness = g_ReadEditValue(m_editThickness, m_dThickness, m_ChangeFlags.m_bThickness);
    m_nOverlap = g_ReadEditInt(m_editOverlap, m_nOverlap, m_ChangeFlags.m_bOverlap);
}

void CStitchRepeatRunDlg::GetPara(CStitchRepeatRun& para, CStitchRepeatRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Writes only the fields this panel edits; anything else in the caller's record stays.
void CStitchRepeatRunDlg::GetStoredPara(CStitchRepeatRun& para, CStitchRepeatRunData& flags) const
{
    para.m_nRoundTrips = (BYTE)(m_nRoundTrips & 0xFF);
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nMinLength = g_MmToRecord(m_dMinLength);
    para.m_nChordHeight = g_MmToRecord(m_dChordHeight);
    para.m_nThickness = g_MmToRecord(m_dThickness);
    para.m_nOverlap = m_nOverlap;
    flags = m_ChangeFlags;
}

// ---- Rope ---------------------------------------------------------------------------------------

CStitchRopeRunDlg::CStitchRopeRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// The rope type is stored unchanged. ShowValues treats any value above zero as the second type
// without altering it.
void CStitchRopeRunDlg::SetPara(CStitchRopeRun para, CStitchRopeRunData flags)
{
    m_nRopeType = para.m_nRopeType;
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_nAngle = para.m_nAngle;
    m_dStitchThickness = g_RecordToMm(para.m_nStitchThickness);
    m_dThickness = g_RecordToMm(para.m_nThickness);
    m_LoadFlags = flags;
}

void CStitchRopeRunDlg::InitControls()
{
    m_editStitchThickness = AddEditRow(0, {55146, 3457, 1.00, 5.00, 0.01, 2, IDS_UNIT_MM},
                                       m_ChangeFlags.m_bStitchThickness);
    m_editSpacing = AddEditRow(1, {55138, 3458, 0.50, 4.50, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing);
    m_editAngle = AddEditRow(2, {55003, 3459, 15.0, 165.0, 1.0, 0, IDS_UNIT_DEGREE}, m_ChangeFlags.m_bAngle);

    auto* group = new QGroupBox(g_ResText(55147), this);
    group->setObjectName(QStringLiteral("3451"));
    auto* column = new QVBoxLayout(group);
    const QString texts[] = {g_ResText(55148), g_ResText(55149)};
    for (int i = 0; i < 2; ++i) {
        m_radioType[i] = new QRadioButton(texts[i], group);
        m_radioType[i]->setObjectName(QString::number(3462 + i));
        // These buttons are made by hand, so the panel is set here as their event filter and sees
        // their events before they do.
        m_radioType[i]->installEventFilter(this);
        column->addWidget(m_radioType[i]);
        // i is captured by value because the loop variable is gone when a click comes.
        // m_editThickness is created only after the loop, which works because the handler first
        // runs on a click, once InitControls has filled the pointer.
        connect(m_radioType[i], &QRadioButton::clicked, this, [this, i] {
            m_nRopeType = i;
            m_editThickness->setEnabled(i == 1);
            ChoiceChanged(m_ChangeFlags.m_bRopeType);
        });
    }
    // The group takes grid row 3 across three columns, so the thickness row that depends on it
    // follows as row 4.
    Grid()->addWidget(group, 3, 0, 1, 3);
    m_editThickness = AddEditRow(4, {55150, 3460, 0.0, 5.00, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bThickness);
    FinishGrid();
    ShowValues();
}

void CStitchRopeRunDlg::ShowValues()
{
    g_ShowEditValue(m_editStitchThickness, m_dStitchThickness, m_LoadFlags.m_bStitchThickness);
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditIntValue(m_editAngle, m_nAngle, m_LoadFlags.m_bAngle);
    g_ShowEditValue(m_editThickness, m_dThickness, m_LoadFlags.m_bThickness);
    // Gives the button to check: type 0 gives 0, types 1 and 2 both give 1, and a zero load flag
    // gives -1, which matches no button and leaves both clear.
    const int checked = m_LoadFlags.m_bRopeType ? (m_nRopeType > 0 ? 1 : 0) : -1;
    for (int i = 0; i < 2; ++i) {
        // Exclusive buttons cannot both be cleared otherwise.
        m_radioType[i]->setAutoExclusive(false);
        // Going from the second type to the first, both buttons are checked for a moment: the
        // first pass checks button 0 and the second pass clears button 1. Exclusive mode is back
        // on after each pass, so the user's clicks switch between them again.
        m_radioType[i]->setChecked(checked == i);
        m_radioType[i]->setAutoExclusive(true);
    }
    // Uses the stored type, not the checked button, so the row may be enabled while a mixed
    // selection shows no button.
    m_editThickness->setEnabled(m_nRopeType > 0);
}

void CStitchRopeRunDlg::UpdatePara(CStitchRopeRun para, CStitchRopeRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

void CStitchRopeRunDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dStitchThickness = g_ReadEditValue(m_editStitchThickness, m_dStitchThickness, m_ChangeFlags.m_bStitchThickness);
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_nAngle = g_ReadEditInt(m_editAngle, m_nAngle, m_ChangeFlags.m_bAngle);
    m_dThickness = g_ReadEditValue(m_editThickness, m_dThickness, m_ChangeFlags.m_bThickness);
}

// The rows are read here, but the rope type is not: its handler has already stored it.
void CStitchRopeRunDlg::GetPara(CStitchRopeRun& para, CStitchRopeRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

void CStitchRopeRunDlg::GetStoredPara(CStitchRopeRun& para, CStitchRopeRunData& flags) const
{
    // A loaded type above 1 goes back unchanged, within its low byte, unless a button was clicked;
    // a click stores 0 or 1.
    para.m_nRopeType = (BYTE)(m_nRopeType & 0xFF);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nAngle = m_nAngle;
    para.m_nStitchThickness = g_MmToRecord(m_dStitchThickness);
    para.m_nThickness = g_MmToRecord(m_dThickness);
    flags = m_ChangeFlags;
}

// ---- Sequin run ---------------------------------------------------------------------------------

namespace {

// Type codes 30 to 56, combo item = code - 30.
QStringList SequinTypeItems()
{
    // The item order is the code order, so inserting or moving an entry would change the meaning
    // of stored records. A to O are items 0 to 14 (codes 30 to 44), the combinations are 15 to 25
    // (45 to 55), and the custom sequence is 26 (56).
    QStringList items;
    for (int i = 0; i < 15; ++i) items << QString(QChar(u'A' + i));
    // The combinations count upward as if A, B, C and D were the bits 1, 2, 4 and 8, with single
    // letters left out: AB is 3, AC 5, BC 6, ABC 7, AD 9, up to ABCD at 15.
    for (const char* t : {"AB", "AC", "BC", "ABC", "AD", "BD", "ABD", "CD", "ACD", "BCD", "ABCD"})
        items << QString::fromLatin1(t);
    items << g_ResText(50547);
    return items;
}

// A value with a zero load flag is shown as a clear box, not as a third state. The stored value is
// not changed by this.
void ShowCheck(QCheckBox* check, int value, int loadFlag) { check->setChecked(loadFlag && value != 0); }

}  // namespace

CStitchSequinRunDlg::CStitchSequinRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete the picker would outlive m_StyleBitmaps. Deleting a child also takes it out of its
// parent, so it is not deleted twice.
CStitchSequinRunDlg::~CStitchSequinRunDlg()
{
    // The picker draws from the pictures: it goes first.
    delete m_comboStyle;
}

// Takes the zero-based style index. The picker's texts count from 1, so these four appear as
// Sequin Style 16, 17, 20 and 21. SetPara and GetStoredPara both hold the spacing at 0 for them.
bool CStitchSequinRunDlg::StyleHasNoSpacing(int style)
{
    return style == 15 || style == 16 || style == 19 || style == 20;
}

void CStitchSequinRunDlg::SetPara(CStitchSequinRun para, CStitchSequinRunData flags)
{
    m_Para = para;
    // A type below the first code becomes 30, the letter A, and goes back as 30 even if the user
    // changes nothing. A type above 56 is not altered; it just selects no item in ShowValues.
    if (m_Para.m_nSequinType < 30) m_Para.m_nSequinType = 30;
    m_dSpacing = StyleHasNoSpacing(para.m_nSequinStyle) ? 0.0 : g_RecordToMm(para.m_nSequinSpacing);
    m_dOuterDistance = g_RecordToMm(para.m_nOuterDistance);
    m_dLinkLength = g_RecordToMm(para.m_nLinkLength);
    m_LoadFlags = flags;
}

void CStitchSequinRunDlg::InitControls()
{
    auto* styleGroup = new QGroupBox(g_ResText(55104), this);
    styleGroup->setObjectName(QStringLiteral("3481"));
    auto* styleLayout = new QVBoxLayout(styleGroup);
    m_comboStyle = new CBitmapPickerCombo(styleGroup);
    m_comboStyle->setObjectName(QStringLiteral("3471"));
    m_comboStyle->installEventFilter(this);
    styleLayout->addWidget(m_comboStyle);
    // The panel owns the pictures and the picker is given pointers into this array, so the array
    // must not be replaced while the picker exists.
    m_StyleBitmaps.reset(new CBitmapKeyed[kStyleCount]);
    for (int i = 0; i < kStyleCount; ++i) {
        m_StyleBitmaps[i].LoadBitmaps(nullptr, 0, 255 + i, 255 + i);
        // The order of adding makes the item index the style number: index 0 is labelled Sequin
        // Style 1 and is stored as 0.
        m_comboStyle->AddBitmap(&m_StyleBitmaps[i], QStringLiteral("Sequin Style") + QString::number(i + 1));
    }
    Grid()->addWidget(styleGroup, 0, 0, 1, 3);
    AddLabel(1, 0, g_ResText(55105));
    m_comboType = AddCombo(1, 1, 3472, SequinTypeItems());
    m_editSpacing = AddEditRow(2, {55106, 3474, 1.00, 100.00, 0.05, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSequinSpacing);
    m_editOuterDistance = AddEditRow(3, {55107, 3475, 0.0, 12.10, 0.05, 2, IDS_UNIT_MM},
                                     m_ChangeFlags.m_bOuterDistance);
    AddLabel(4, 0, g_ResText(55151));
    // The item index is stored as the split mode, so these four texts stand for modes 0 to 3 in
    // this order, the range ShowValues accepts.
    m_comboSplit = AddCombo(4, 1, 3473, {g_ResText(50540), g_ResText(50541), g_ResText(50542), g_ResText(50543)});
    m_checkKeepVertex = AddCheck(5, 1, 3477, g_ResText(55152));
    m_editLinkLength = AddEditRow(6, {55153, 3476, 0.01, 12.10, 0.05, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bLinkLength);
    FinishGrid();
    ShowValues();

    connect(m_comboStyle, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kStyleCount) return;
        // The spacing is left alone here. If the new style has none, GetStoredPara sets it to 0
        // when the record is fetched.
        m_Para.m_nSequinStyle = (BYTE)index;
        ChoiceChanged(m_ChangeFlags.m_bSequinStyle);
    });
    connect(m_comboType, &QComboBox::activated, this, [this](int index) { OnTypeChosen(index); });
    connect(m_comboSplit, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_Para.m_nSplitMode = (BYTE)index;
        ChoiceChanged(m_ChangeFlags.m_bSplitMode);
    });
    // The value follows the box, so a mixed selection's first click gives a checked box and 1.
    connect(m_checkKeepVertex, &QCheckBox::clicked, this, [this](bool checked) {
        m_Para.m_bKeepVertex = checked ? 1 : 0;
        ChoiceChanged(m_ChangeFlags.m_bKeepVertex);
    });
}

// Stores the chosen code and, for the last item, lets the user edit the custom sequence. Qt sends
// activated even when the current item is picked again, so choosing the custom entry once more
// reopens the dialog.
void CStitchSequinRunDlg::OnTypeChosen(int index)
{
    if (!m_bLive || index < 0 || index >= kTypeCount) return;
    // Set before the dialog opens, so cancelling still leaves the custom type chosen, with the
    // tables it had before.
    m_Para.m_nSequinType = (BYTE)(index + 30);
    if (index == kTypeCount - 1) {
        // The custom sequence: both tables go back only when the dialog ends with OK.
        QVariantList table;
        // Both tables travel in one list, types first and counts after them, so the count of step
        // i is at SEQUIN_CUSTOM_STEPS + i. The reading loops below rely on this layout.
        for (int v : m_Para.m_nCustomType) table << v;
        for (int v : m_Para.m_nCustomCount) table << v;
        QVariantMap values{{QStringLiteral("m_nCustomTable"), table}};
        if (g_DialogSeam().DoModal("CCoustomSequinDlg", values) == IDOK) {
            const QVariantList back = values.value(QStringLiteral("m_nCustomTable")).toList();
            // The size checks let a short or missing list come back: entries it does not reach
            // keep their old values.
            for (int i = 0; i < SEQUIN_CUSTOM_STEPS && i < back.size(); ++i) m_Para.m_nCustomType[i] = back[i].toInt();
            for (int i = 0; i < SEQUIN_CUSTOM_STEPS && SEQUIN_CUSTOM_STEPS + i < back.size(); ++i)
                m_Para.m_nCustomCount[i] = back[SEQUIN_CUSTOM_STEPS + i].toInt();
        }
    }
    // This one flag stands for the type and both tables, and it is reported whether the dialog
    // ended with OK or not.
    ChoiceChanged(m_ChangeFlags.m_bSequinType);
}

void CStitchSequinRunDlg::ShowValues()
{
    // A style with no picture selects nothing, but the stored number stays and is returned by
    // GetStoredPara.
    m_comboStyle->setCurrentIndex(m_LoadFlags.m_bSequinStyle && m_Para.m_nSequinStyle < kStyleCount
                                      ? m_Para.m_nSequinStyle
                                      : -1);
    const int type = m_Para.m_nSequinType;
    // Code 45 selects item 15, AB. Codes outside 30 to 56 would give an index with no item, so
    // they select none.
    m_comboType->setCurrentIndex(m_LoadFlags.m_bSequinType && type >= 30 && type <= 56 ? type - 30 : -1);
    m_comboSplit->setCurrentIndex(m_LoadFlags.m_bSplitMode && m_Para.m_nSplitMode < 4 ? m_Para.m_nSplitMode : -1);
    ShowCheck(m_checkKeepVertex, m_Para.m_bKeepVertex, m_LoadFlags.m_bKeepVertex);
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSequinSpacing);
    g_ShowEditValue(m_editOuterDistance, m_dOuterDistance, m_LoadFlags.m_bOuterDistance);
    g_ShowEditValue(m_editLinkLength, m_dLinkLength, m_LoadFlags.m_bLinkLength);
}

void CStitchSequinRunDlg::UpdatePara(CStitchSequinRun para, CStitchSequinRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

void CStitchSequinRunDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSequinSpacing);
    m_dOuterDistance = g_ReadEditValue(m_editOuterDistance, m_dOuterDistance, m_ChangeFlags.m_bOuterDistance);
    m_dLinkLength = g_ReadEditValue(m_editLinkLength, m_dLinkLength, m_ChangeFlags.m_bLinkLength);
}

void CStitchSequinRunDlg::GetPara(CStitchSequinRun& para, CStitchSequinRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Not const, unlike its counterparts in the other panels, because it may reset m_dSpacing.
void CStitchSequinRunDlg::GetStoredPara(CStitchSequinRun& para, CStitchSequinRunData& flags)
{
    // Done before the conversion below, so that a value read from the spacing row cannot reach the
    // record of a style without spacing.
    if (StyleHasNoSpacing(m_Para.m_nSequinStyle)) m_dSpacing = 0.0;
    para.m_nSequinStyle = m_Para.m_nSequinStyle;
    para.m_nSequinType = m_Para.m_nSequinType;
    para.m_nSequinSpacing = g_MmToRecord(m_dSpacing);
    para.m_nOuterDistance = g_MmToRecord(m_dOuterDistance);
    para.m_nSplitMode = m_Para.m_nSplitMode;
    para.m_bKeepVertex = m_Para.m_bKeepVertex ? 1 : 0;
    para.m_nLinkLength = g_MmToRecord(m_dLinkLength);
    // The tables are copied whatever the type is. Unless the dialog changed them they are the
    // loaded ones, so a custom sequence survives a switch to a plain letter and back.
    std::copy(std::begin(m_Para.m_nCustomType), std::end(m_Para.m_nCustomType), para.m_nCustomType);
    std::copy(std::begin(m_Para.m_nCustomCount), std::end(m_Para.m_nCustomCount), para.m_nCustomCount);
    flags = m_ChangeFlags;
}

// ---- Bead run -----------------------------------------------------------------------------------

CStitchBeadRunDlg::CStitchBeadRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// No value is corrected here: a bead type or split mode outside its list is kept, shown as no
// selection and returned unchanged.
void CStitchBeadRunDlg::SetPara(CStitchBeadRun para, CStitchBeadRunData flags)
{
    m_Para = para;
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_dEdgeDistance = g_RecordToMm(para.m_nEdgeDistance);
    m_LoadFlags = flags;
}

void CStitchBeadRunDlg::InitControls()
{
    AddLabel(0, 0, g_ResText(55154));
    QStringList letters;
    // Items 0 to 14 stand for bead types 70 to 84; the handler adds 70 and ShowValues takes it off
    // again.
    for (int i = 0; i < 15; ++i) letters << QString(QChar(u'A' + i));
    m_comboType = AddCombo(0, 1, 5290, letters);
    AddLabel(1, 0, g_ResText(55155));
    m_comboSplit = AddCombo(1, 1, 5291, {g_ResText(50540), g_ResText(50541)});
    m_editSpacing = AddEditRow(2, {55138, 5293, 1.00, 20.00, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing);
    m_editEdgeDistance = AddEditRow(3, {55156, 5292, 0.10, 3.00, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bEdgeDistance);
    m_checkKeepVertex = AddCheck(4, 1, 5298, g_ResText(55152));
    m_checkCentreNeedle = AddCheck(5, 1, 5299, g_ResText(55157));
    m_checkOffset = AddCheck(6, 1, 5300, g_ResText(55158));
    // The hidden box cannot be clicked by the user, so the offset switch normally passes from
    // SetPara to GetStoredPara unchanged. The box is still filled and connected like the other
    // two.
    m_checkOffset->hide();
    FinishGrid();
    ShowValues();

    connect(m_comboType, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_Para.m_nBeadType = index + 70;
        ChoiceChanged(m_ChangeFlags.m_bBeadType);
    });
    connect(m_comboSplit, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_Para.m_nSplitMode = index;
        ChoiceChanged(m_ChangeFlags.m_bSplitMode);
    });
    // Each value follows its box (a mixed selection shows the box clear; a click gives 1).
    const std::tuple<QCheckBox*, int*, int*> checks[] = {
        {m_checkKeepVertex, &m_Para.m_bKeepVertex, &m_ChangeFlags.m_bKeepVertex},
        {m_checkCentreNeedle, &m_Para.m_bCentreNeedle, &m_ChangeFlags.m_bCentreNeedle},
        {m_checkOffset, &m_Para.m_bOffset, &m_ChangeFlags.m_bOffset}};
    // The pointers are copied into each handler because the table is local and gone once
    // InitControls returns. They point at members of this panel, and passing this as context ends
    // the connections with it.
    for (const auto& [check, valueOf, flagOf] : checks)
        connect(check, &QCheckBox::clicked, this, [this, value = valueOf, flag = flagOf](bool checked) {
            *value = checked ? 1 : 0;
            ChoiceChanged(*flag);
        });
}

void CStitchBeadRunDlg::ShowValues()
{
    const int type = m_Para.m_nBeadType;
    m_comboType->setCurrentIndex(m_LoadFlags.m_bBeadType && type >= 70 && type <= 84 ? type - 70 : -1);
    // Both ends are checked because the mode is kept here without narrowing to a byte, so a
    // negative value could otherwise be passed on as an index.
    m_comboSplit->setCurrentIndex(m_LoadFlags.m_bSplitMode && m_Para.m_nSplitMode >= 0 && m_Para.m_nSplitMode < 2
                                      ? m_Para.m_nSplitMode
                                      : -1);
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditValue(m_editEdgeDistance, m_dEdgeDistance, m_LoadFlags.m_bEdgeDistance);
    ShowCheck(m_checkKeepVertex, m_Para.m_bKeepVertex, m_LoadFlags.m_bKeepVertex);
    ShowCheck(m_checkCentreNeedle, m_Para.m_bCentreNeedle, m_LoadFlags.m_bCentreNeedle);
    ShowCheck(m_checkOffset, m_Para.m_bOffset, m_LoadFlags.m_bOffset);
}

void CStitchBeadRunDlg::UpdatePara(CStitchBeadRun para, CStitchBeadRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// Only the two distances are typed; lists and boxes have stored their values in m_Para by the time
// this runs.
void CStitchBeadRunDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_dEdgeDistance = g_ReadEditValue(m_editEdgeDistance, m_dEdgeDistance, m_ChangeFlags.m_bEdgeDistance);
}

void CStitchBeadRunDlg::GetPara(CStitchBeadRun& para, CStitchBeadRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// The switches are returned just as they were stored, while the sequin panel reduces its
// keep-vertex switch to 0 or 1.
void CStitchBeadRunDlg::GetStoredPara(CStitchBeadRun& para, CStitchBeadRunData& flags) const
{
    para.m_nBeadType = m_Para.m_nBeadType;
    para.m_nSplitMode = m_Para.m_nSplitMode;
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nEdgeDistance = g_MmToRecord(m_dEdgeDistance);
    para.m_bKeepVertex = m_Para.m_bKeepVertex;
    para.m_bCentreNeedle = m_Para.m_bCentreNeedle;
    para.m_bOffset = m_Para.m_bOffset;
    flags = m_ChangeFlags;
}

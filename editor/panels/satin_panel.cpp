/*
 * Shows a satin record in edits, a combo and a check box, and hands the user's changes back with
 * flags. SetPara turns the record's lengths into millimetres, InitControls builds the controls
 * from those members, and UpdatePara later rewrites what differs from a new selection. Two flag
 * sets travel along: m_LoadFlags decides whether a field shows its value, m_ChangeFlags tells the
 * caller which fields were edited. GetPara reads the edits before it writes the record, while
 * GetStoredPara writes the members as they stand.
 */
#include "panels/satin_panel.h"

#include <QCheckBox>
#include <QComboBox>

#include "controls/general_edit.h"

namespace {
// Taken from the list itself, so that the combo's rows, the range check and the value search stay
// in step when an entry is added.
constexpr int kRepeatCount = (int)std::size(CStitchSatinDlg::kRepeatValues);
}

CStitchSatinDlg::CStitchSatinDlg(QWidget* parent) : CParaPanel(parent)
{
    m_ChangeFlags.SetAll(0);
}

// Fills members only and touches neither a control nor the change flags, so it can run before the
// controls exist.
void CStitchSatinDlg::SetPara(CStitchSatin para, CStitchSatinData flags)
{
    m_nRepeatCount = para.m_nRepeatCount;
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_bAutoSplit = para.m_bAutoSplit;
    m_dSplitLength = g_RecordToMm(para.m_nSplitLength);
    m_dMinStitch = g_RecordToMm(para.m_nMinStitch);
    m_bBothSides = para.m_bBothSides;
    m_nInterval = para.m_nInterval;
    m_bCompA = para.m_bCompA;
    m_nCompPosA = para.m_nCompPosA;
    m_nCompValueA = para.m_nCompValueA;
    m_bCompB = para.m_bCompB;
    m_nCompPosB = para.m_nCompPosB;
    m_nCompValueB = para.m_nCompValueB;
    m_nCompType = para.m_nCompType;
    m_LoadFlags = flags;
}

void CStitchSatinDlg::InitControls()
{
    m_editSpacing = AddEditRow(0, {55077, 3215, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3221);
    AddLabel(1, 0, g_ResText(55078), 3222);
    QStringList repeats;
    for (int v : kRepeatValues) repeats << QString::number(v);
    m_comboRepeat = AddCombo(1, 1, 3211, repeats);
    m_editInterval = AddEditRow(2, {55159, 3218, 0.0, 100.0, 1.0, 0, 0}, m_ChangeFlags.m_bInterval, 3225);
    m_checkAutoSplit = AddCheck(3, 1, 3226, g_ResText(55160));
    m_editSplitLength = AddEditRow(4, {55161, 3216, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM},
                                   m_ChangeFlags.m_bSplitLength, 3223);
    m_editMinStitch = AddEditRow(5, {55162, 3217, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bMinStitch, 3224);
    FinishGrid();

    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditValue(m_editSplitLength, m_dSplitLength, m_LoadFlags.m_bSplitLength);
    g_ShowEditValue(m_editMinStitch, m_dMinStitch, m_LoadFlags.m_bMinStitch);
    // The box is ticked only if the load flag is set and the value is exactly 1; a selection
    // without a common value shows it unticked.
    m_checkAutoSplit->setChecked(m_LoadFlags.m_bAutoSplit && m_bAutoSplit == 1);
    // Has to follow setChecked, because it reads the box.
    EnableSplit();
    g_SelectComboValue(m_comboRepeat, kRepeatValues, kRepeatCount, m_nRepeatCount, m_LoadFlags.m_bRepeatCount);
    g_ShowEditIntValue(m_editInterval, m_nInterval, m_LoadFlags.m_bInterval);

    // activated, like clicked below, fires for the user's choice and not for setCurrentIndex or
    // setChecked, so UpdatePara can rewrite both controls without marking an edit.
    connect(m_comboRepeat, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kRepeatCount) return;
        m_nRepeatCount = kRepeatValues[index];
        ChoiceChanged(m_ChangeFlags.m_bRepeatCount);
    });
    connect(m_checkAutoSplit, &QCheckBox::clicked, this, [this](bool checked) {
        m_bAutoSplit = checked ? 1 : 0;
        EnableSplit();
        ChoiceChanged(m_ChangeFlags.m_bAutoSplit);
    });
}

// Goes by the box and not by m_bAutoSplit: the member can be 1 while the box is unticked because
// the load flag is off.
void CStitchSatinDlg::EnableSplit()
{
    const bool on = m_checkAutoSplit->isChecked();
    m_editSplitLength->setEnabled(on);
    m_editMinStitch->setEnabled(on);
}

void CStitchSatinDlg::ReadEdits()
{
    // Before creation the edit pointers are null, and the members already hold the values from
    // SetPara.
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_dSplitLength = g_ReadEditValue(m_editSplitLength, m_dSplitLength, m_ChangeFlags.m_bSplitLength);
    m_dMinStitch = g_ReadEditValue(m_editMinStitch, m_dMinStitch, m_ChangeFlags.m_bMinStitch);
    m_nInterval = g_ReadEditInt(m_editInterval, m_nInterval, m_ChangeFlags.m_bInterval);
}

void CStitchSatinDlg::GetPara(CStitchSatin& para, CStitchSatinData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Writes all fields, edited or not; the caller needs the flags to tell which of them the user
// changed.
void CStitchSatinDlg::GetStoredPara(CStitchSatin& para, CStitchSatinData& flags) const
{
    // The record has one byte for this, so only the low eight bits go out: 50, the largest entry
    // of the list, fits, but 300 would come out as 44.
    para.m_nRepeatCount = (BYTE)(m_nRepeatCount & 0xFF);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_bAutoSplit = m_bAutoSplit;
    para.m_nSplitLength = g_MmToRecord(m_dSplitLength);
    para.m_nMinStitch = g_MmToRecord(m_dMinStitch);
    // The fields from here to m_nCompType, apart from the interval, go out as they came in.
    para.m_bBothSides = m_bBothSides;
    para.m_nInterval = m_nInterval;
    para.m_bCompA = m_bCompA;
    para.m_nCompPosA = m_nCompPosA;
    para.m_nCompValueA = m_nCompValueA;
    para.m_bCompB = m_bCompB;
    para.m_nCompPosB = m_nCompPosB;
    para.m_nCompValueB = m_nCompValueB;
    para.m_nCompType = m_nCompType;
    flags = m_ChangeFlags;
}

// Takes the last typed values into the members while the edits still exist, so that GetStoredPara
// can deliver them afterwards. An unflagged edit may be blank for a mixed selection, and its
// member keeps the loaded value.
void CStitchSatinDlg::OnDestroy()
{
    if (!IsCreated()) return;
    // Only the edits the user changed are taken.
    if (m_ChangeFlags.m_bSpacing)
        m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    if (m_ChangeFlags.m_bSplitLength)
        m_dSplitLength = g_ReadEditValue(m_editSplitLength, m_dSplitLength, m_ChangeFlags.m_bSplitLength);
    if (m_ChangeFlags.m_bMinStitch)
        m_dMinStitch = g_ReadEditValue(m_editMinStitch, m_dMinStitch, m_ChangeFlags.m_bMinStitch);
    if (m_ChangeFlags.m_bInterval) m_nInterval = g_ReadEditInt(m_editInterval, m_nInterval, m_ChangeFlags.m_bInterval);
}

void CStitchSatinDlg::UpdatePara(CStitchSatin para, CStitchSatinData flags)
{
    // Without controls it is enough to store the values; InitControls shows them when it runs.
    if (!IsCreated()) {
        SetPara(para, flags);
        m_ChangeFlags.SetAll(0);
        return;
    }
    // The panel counts as not live until the last line sets this back to 1. A return added in
    // between would leave it that way.
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    // The old load flags must be saved before they are overwritten below, since each control
    // compares old with new.
    const CStitchSatinData old = m_LoadFlags;
    m_bBothSides = para.m_bBothSides;
    m_bCompA = para.m_bCompA;
    m_nCompPosA = para.m_nCompPosA;
    m_nCompValueA = para.m_nCompValueA;
    m_bCompB = para.m_bCompB;
    m_nCompPosB = para.m_nCompPosB;
    m_nCompValueB = para.m_nCompValueB;
    m_nCompType = para.m_nCompType;
    m_LoadFlags = flags;

    // A control is rewritten when its value or its load flag changed, so a blank never outlives
    // the selection that caused it, and when it shows something typed but never applied, so
    // that the field shows the objects' value.
    auto length = [](CGeneralEdit* edit, double& held, int value, int oldFlag, int newFlag) {
        // Comparing doubles exactly works here because an unedited value came from the same
        // conversion. Example: held is 0.40 and the user typed 0.55 without applying it. The
        // record's 40 gives 0.40 again and the flags agree, but ShowsValue finds the other text,
        // so the edit is rewritten to 0.40.
        const double mm = g_RecordToMm(value);
        if (mm == held && oldFlag == newFlag && edit->ShowsValue(held, newFlag)) return;
        held = mm;
        g_ShowEditValue(edit, held, newFlag);
    };
    length(m_editSpacing, m_dSpacing, para.m_nSpacing, old.m_bSpacing, flags.m_bSpacing);
    length(m_editSplitLength, m_dSplitLength, para.m_nSplitLength, old.m_bSplitLength, flags.m_bSplitLength);
    length(m_editMinStitch, m_dMinStitch, para.m_nMinStitch, old.m_bMinStitch, flags.m_bMinStitch);

    if (para.m_bAutoSplit != m_bAutoSplit || old.m_bAutoSplit != flags.m_bAutoSplit) {
        m_bAutoSplit = para.m_bAutoSplit;
        if (flags.m_bAutoSplit) {
            m_checkAutoSplit->setChecked(m_bAutoSplit == 1);
            EnableSplit();
        } else {
            m_checkAutoSplit->setChecked(false);
        }
    }
    if (para.m_nRepeatCount != m_nRepeatCount || old.m_bRepeatCount != flags.m_bRepeatCount) {
        m_nRepeatCount = para.m_nRepeatCount;
        const int index = g_IndexOfValue(kRepeatValues, kRepeatCount, m_nRepeatCount);
        if (!flags.m_bRepeatCount)
            m_comboRepeat->setCurrentIndex(-1);
        else if (index >= 0)
            m_comboRepeat->setCurrentIndex(index);
    }
    // The same three tests as for the lengths, on whole numbers: new value, new flag, or text that
    // was typed but not applied.
    if (para.m_nInterval != m_nInterval || old.m_bInterval != flags.m_bInterval ||
        !m_editInterval->ShowsIntValue(para.m_nInterval, flags.m_bInterval)) {
        m_nInterval = para.m_nInterval;
        g_ShowEditIntValue(m_editInterval, m_nInterval, flags.m_bInterval);
    }
    m_bLive = 1;
}

/*
 * Edits the parameters of seven stitch fills, each on a panel of its own that follows the same
 * path. SetPara stores a record as held values with load flags, InitControls builds and shows the
 * controls, and UpdatePara replaces the values while m_bLive is 0. Handlers store clicks and list
 * choices at once; typed numbers reach the held values through ReadEdits. GetPara reads the edits
 * and then calls GetStoredPara, which fills the record from the held values alone, so the second
 * can be called directly when the edits are not to be read.
 */
#include "panels/fill_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/general_edit.h"
#include "globals/resources.h"

namespace {
// QString::fromStdString takes its input as UTF-8, so the text is handed over in that encoding.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
// Counted from the array, so that a new repeat value extends the list, the range check and the
// lookup together. It is an int to compare with Qt's signed index, which can be -1.
constexpr int kSawtoothRepeats = (int)std::size(CStitchSawtoothDlg::kRepeatValues);
}

// ---- Sawtooth -----------------------------------------------------------------------------------

CStitchSawtoothDlg::CStitchSawtoothDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// Changes the held values only. It works before the controls exist, and on a built panel the new
// values appear once ShowValues runs.
void CStitchSawtoothDlg::SetPara(CStitchSawtooth para, CStitchSawtoothData flags)
{
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_nRepeatCount = para.m_nRepeatCount;
    m_bWave = para.m_bWave;
    m_nBackForth = para.m_nBackForth;
    m_nIntervalStitches = para.m_nIntervalStitches;
    m_LoadFlags = flags;
}

void CStitchSawtoothDlg::InitControls()
{
    m_editSpacing = AddEditRow(0, {55077, 3235, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3231);
    AddLabel(1, 0, g_ResText(55078), 3233);
    // The list items are made from kRepeatValues in order, so an item's index is also the index of
    // its value in the array; the handler below relies on that.
    QStringList repeats;
    for (int v : kRepeatValues) repeats << QString::number(v);
    m_comboRepeat = AddCombo(1, 1, 3234, repeats);
    m_checkWave = AddCheck(2, 1, 3238, g_ResText(55079));
    m_editBackForth = AddEditRow(3, {55080, 3236, 1.0, 12.0, 1.0, 0, 0}, m_ChangeFlags.m_bBackForth);
    m_editInterval = AddEditRow(4, {55081, 3237, 0.0, 12.0, 1.0, 0, 0}, m_ChangeFlags.m_bIntervalStitches);
    FinishGrid();
    ShowValues();

    connect(m_comboRepeat, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kSawtoothRepeats) return;
        // The count itself is held, not the list index, so the record does not depend on the order
        // of the list.
        m_nRepeatCount = kRepeatValues[index];
        ChoiceChanged(m_ChangeFlags.m_bRepeatCount);
    });
    // The state is stored in any case, but while the panel is not live the handler stops before it
    // enables the edits or reports a change. The back-and-forth and interval edits can be used
    // only with the wave on.
    connect(m_checkWave, &QCheckBox::clicked, this, [this](bool checked) {
        m_bWave = checked ? 1 : 0;
        if (!m_bLive) return;
        m_editBackForth->setEnabled(m_bWave == 1);
        m_editInterval->setEnabled(m_bWave == 1);
        ChoiceChanged(m_ChangeFlags.m_bWave);
    });
}

void CStitchSawtoothDlg::ShowValues()
{
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditIntValue(m_editBackForth, m_nBackForth, m_LoadFlags.m_bBackForth);
    g_ShowEditIntValue(m_editInterval, m_nIntervalStitches, m_LoadFlags.m_bIntervalStitches);
    g_SelectComboValue(m_comboRepeat, kRepeatValues, kSawtoothRepeats, m_nRepeatCount, m_LoadFlags.m_bRepeatCount);
    // For a known value the two wave edits follow the box. For a mixed selection the box is shown
    // cleared and the edits keep the enabled state they had.
    if (m_LoadFlags.m_bWave) {
        m_checkWave->setChecked(m_bWave == 1);
        m_editBackForth->setEnabled(m_bWave == 1);
        m_editInterval->setEnabled(m_bWave == 1);
    } else {
        m_checkWave->setChecked(false);
    }
}

// m_bLive is 0 while the controls are filled, so that the panel does not take its own writes for
// edits. It then becomes the result of IsCreated: a panel not yet built stays not live and just
// holds the values for InitControls to show. Numbers typed but not yet read are replaced.
void CStitchSawtoothDlg::UpdatePara(CStitchSawtooth para, CStitchSawtoothData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// Fetches the three typed numbers; the repeat count and the wave switch are already held. Before
// the controls exist the held values are left as they are.
void CStitchSawtoothDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_nBackForth = g_ReadEditInt(m_editBackForth, m_nBackForth, m_ChangeFlags.m_bBackForth);
    m_nIntervalStitches = g_ReadEditInt(m_editInterval, m_nIntervalStitches, m_ChangeFlags.m_bIntervalStitches);
}

// Not const, unlike GetStoredPara, because reading the edits changes the held values.
void CStitchSawtoothDlg::GetPara(CStitchSawtooth& para, CStitchSawtoothData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Leaves the edits alone, so a number typed since the last ReadEdits is missing from the result.
// The flags handed out are the change flags and stay set until UpdatePara clears them.
void CStitchSawtoothDlg::GetStoredPara(CStitchSawtooth& para, CStitchSawtoothData& flags) const
{
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    // The record keeps the count in 8 bits, so a held value above 255 would wrap: 260 would be
    // stored as 4.
    para.m_nRepeatCount = (BYTE)(m_nRepeatCount & 0xFF);
    para.m_bWave = m_bWave;
    para.m_nBackForth = m_nBackForth;
    para.m_nIntervalStitches = m_nIntervalStitches;
    flags = m_ChangeFlags;
}

// ---- E-stitch -----------------------------------------------------------------------------------

CStitchECharDlg::CStitchECharDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// The run count is a whole number and is held as one; the spacing is held in millimetres, as its
// edit shows it.
void CStitchECharDlg::SetPara(CStitchEChar para, CStitchECharData flags)
{
    m_nRunCount = para.m_nRunCount;
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_LoadFlags = flags;
}

// Both values are typed, so the panel needs no handlers of its own: the edits are tied to their
// change flags and ReadEdits fetches the numbers.
void CStitchECharDlg::InitControls()
{
    m_editSpacing = AddEditRow(0, {55077, 3272, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3270);
    m_editRunCount = AddEditRow(1, {55082, 3273, 1.0, 100.0, 1.0, 0, 0}, m_ChangeFlags.m_bRunCount, 3271);
    FinishGrid();
    ShowValues();
}

// An edit whose load flag is 0 gets no number, while the member behind it still has its value.
void CStitchECharDlg::ShowValues()
{
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditIntValue(m_editRunCount, m_nRunCount, m_LoadFlags.m_bRunCount);
}

// Clears the change flags together with storing the new values, so a flag never refers to an edit
// made on the previous selection.
void CStitchECharDlg::UpdatePara(CStitchEChar para, CStitchECharData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// The run count is read with the whole-number reader and the spacing with the one for doubles,
// matching the types of the members.
void CStitchECharDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_nRunCount = g_ReadEditInt(m_editRunCount, m_nRunCount, m_ChangeFlags.m_bRunCount);
}

void CStitchECharDlg::GetPara(CStitchEChar& para, CStitchECharData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

void CStitchECharDlg::GetStoredPara(CStitchEChar& para, CStitchECharData& flags) const
{
    // The edit allows 1 to 100 runs, which fits the 8-bit field, so the mask changes nothing typed
    // within that range.
    para.m_nRunCount = (BYTE)(m_nRunCount & 0xFF);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    flags = m_ChangeFlags;
}

// ---- Straight line ------------------------------------------------------------------------------

CStitchLineDlg::CStitchLineDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// Both lengths go through g_RecordToMm here and back through g_MmToRecord in GetStoredPara; the
// two must stay paired, or a record would change just by passing through the panel.
void CStitchLineDlg::SetPara(CStitchLine para, CStitchLineData flags)
{
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_LoadFlags = flags;
}

// The spacing may go up to 100.0 mm but the stitch length only to 12.1 mm, each in steps of 0.01.
void CStitchLineDlg::InitControls()
{
    m_editSpacing = AddEditRow(0, {55077, 3303, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3301);
    m_editStitchLength = AddEditRow(1, {55083, 3304, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM},
                                    m_ChangeFlags.m_bStitchLength, 3302);
    FinishGrid();
    ShowValues();
}

void CStitchLineDlg::ShowValues()
{
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
}

// Stores first and shows after, because ShowValues takes both numbers and load flags from the
// members that SetPara fills.
void CStitchLineDlg::UpdatePara(CStitchLine para, CStitchLineData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// Must run before the held values are used for a result, as no handler here copies a typed length
// into its member.
void CStitchLineDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
}

void CStitchLineDlg::GetPara(CStitchLine& para, CStitchLineData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Can be called on a panel that was never built: it then returns what SetPara stored, or the
// defaults.
void CStitchLineDlg::GetStoredPara(CStitchLine& para, CStitchLineData& flags) const
{
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    flags = m_ChangeFlags;
}

// ---- Grid ---------------------------------------------------------------------------------------

CStitchGridDlg::CStitchGridDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// The second angle is held in whole degrees and is not scaled, unlike the two lengths.
void CStitchGridDlg::SetPara(CStitchGrid para, CStitchGridData flags)
{
    m_nDropType = para.m_nDropType;
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_nSecondAngle = para.m_nSecondAngle;
    m_LoadFlags = flags;
}

void CStitchGridDlg::InitControls()
{
    m_editSpacing = AddEditRow(0, {55077, 3314, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3310);
    m_editStitchLength = AddEditRow(1, {55083, 3315, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM},
                                    m_ChangeFlags.m_bStitchLength, 3311);
    AddLabel(2, 0, g_ResText(55084), 3312);
    m_editAngle = AddEdit(2, 1, 3316, 1.0, 179.0, 1.0, 0, m_ChangeFlags.m_bSecondAngle);
    AddUnit(2, 2, QStringLiteral("°"));

    // The group and its radio buttons are created here and not by the panel's helpers, so this
    // code itself gives them their ids as object names and installs the panel as the buttons'
    // event filter. The buttons get 3317, 3318 and 3319.
    auto* group = new QGroupBox(g_ResText(55085), this);
    group->setObjectName(QStringLiteral("3313"));
    auto* column = new QVBoxLayout(group);
    const QString texts[] = {g_ResText(55086), g_ResText(55087),
                             g_ResText(55088)};
    for (int i = 0; i < 3; ++i) {
        m_radioDrop[i] = new QRadioButton(texts[i], group);
        m_radioDrop[i]->setObjectName(QString::number(3317 + i));
        m_radioDrop[i]->installEventFilter(this);
        column->addWidget(m_radioDrop[i]);
        // i is captured by value, so each button keeps its own number after the loop has moved on.
        // clicked comes from the user and not from setChecked, so ShowValues does not trigger
        // this.
        connect(m_radioDrop[i], &QRadioButton::clicked, this, [this, i] {
            m_nDropType = i;
            ChoiceChanged(m_ChangeFlags.m_bDropType);
        });
    }
    Grid()->addWidget(group, 3, 0, 1, 3);
    FinishGrid();
    ShowValues();
}

// The edits are shown before the radio buttons because the function returns early for a drop type
// outside 0 to 2; a control added after that test would miss its refresh in that case.
void CStitchGridDlg::ShowValues()
{
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditIntValue(m_editAngle, m_nSecondAngle, m_LoadFlags.m_bSecondAngle);
    // A value outside the three leaves the buttons as they are.
    if (m_LoadFlags.m_bDropType && (m_nDropType < 0 || m_nDropType > 2)) return;
    for (int i = 0; i < 3; ++i) {
        // Exclusive buttons cannot all be cleared otherwise.
        m_radioDrop[i]->setAutoExclusive(false);
        // Checks at most one button: drop type 1 checks the second, and a load flag of 0 clears
        // all three.
        m_radioDrop[i]->setChecked(m_LoadFlags.m_bDropType && m_nDropType == i);
        m_radioDrop[i]->setAutoExclusive(true);
    }
}

// The radio buttons are switched while m_bLive is 0, as are the edits, and the panel goes live
// again only once they all show the new selection.
void CStitchGridDlg::UpdatePara(CStitchGrid para, CStitchGridData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// The drop type is missing here because its click handler has already stored it.
void CStitchGridDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_nSecondAngle = g_ReadEditInt(m_editAngle, m_nSecondAngle, m_ChangeFlags.m_bSecondAngle);
}

void CStitchGridDlg::GetPara(CStitchGrid& para, CStitchGridData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// The drop type is cut to the 8 bits of its field; the angle is stored whole.
void CStitchGridDlg::GetStoredPara(CStitchGrid& para, CStitchGridData& flags) const
{
    para.m_nDropType = (BYTE)(m_nDropType & 0xFF);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nSecondAngle = m_nSecondAngle;
    flags = m_ChangeFlags;
}

// ---- Contour ------------------------------------------------------------------------------------

CStitchContourDlg::CStitchContourDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// The names cross over here. The held m_bChordSpacing is the on switch, and its flag is
// m_bChordSpacingOn. The flag m_bChordSpacing belongs to the distance, which is held as
// m_dChordDistance and stored as m_nChordSpacing.
void CStitchContourDlg::SetPara(CStitchContour para, CStitchContourData flags)
{
    m_bChordSpacing = para.m_bChordSpacing;
    m_nTipType = para.m_nTipType;
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    // The offset factor is no length and its edit has no unit, but it is stored with the same
    // scaling as the lengths, so it uses the same conversion.
    m_dOffsetFactor = g_RecordToMm(para.m_nOffsetFactor);
    m_nRandomFactor = para.m_nRandomFactor;
    m_dChisel = g_RecordToMm(para.m_nChisel);
    m_dMinStitch = g_RecordToMm(para.m_nMinStitch);
    m_dChordDistance = g_RecordToMm(para.m_nChordSpacing);
    m_LoadFlags = flags;
}

// The handlers are connected after the first ShowValues. Two enabling rules are set up: the
// minimum stitch and chord distance edits depend on the chord box, and the chisel edit on the tip
// list.
void CStitchContourDlg::InitControls()
{
    m_editStitchLength = AddEditRow(0, {55083, 3288, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM},
                                    m_ChangeFlags.m_bStitchLength, 3280);
    m_editSpacing = AddEditRow(1, {55077, 3289, 0.01, 20.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3281);
    m_editOffsetFactor = AddEditRow(2, {55089, 3291, 0.01, 1.0, 0.01, 2, 0}, m_ChangeFlags.m_bOffsetFactor, 3282);
    m_editRandomFactor = AddEditRow(3, {55090, 3292, 1.0, 100.0, 1.0, 0, IDS_UNIT_PERCENT},
                                    m_ChangeFlags.m_bRandomFactor, 3283);
    m_checkChord = AddCheck(4, 0, 3297, g_ResText(55091), 1);
    m_editMinStitch = AddEditRow(5, {55092, 3293, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bMinStitch, 3284);
    m_editChordDistance = AddEditRow(6, {55093, 3294, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM},
                                     m_ChangeFlags.m_bChordSpacing, 3285);
    AddLabel(7, 0, g_ResText(55094), 3287);
    m_comboTip = AddCombo(7, 1, 3296, {Q(g_LoadResString(50836)), Q(g_LoadResString(50837))});
    m_editChisel = AddEditRow(8, {55095, 3295, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bChisel, 3286);
    FinishGrid();
    ShowValues(true);

    // Flags the switch with m_bChordSpacingOn; using m_bChordSpacing would report the distance as
    // changed instead.
    connect(m_checkChord, &QCheckBox::clicked, this, [this](bool checked) {
        m_bChordSpacing = checked ? 1 : 0;
        m_editMinStitch->setEnabled(checked);
        m_editChordDistance->setEnabled(checked);
        ChoiceChanged(m_ChangeFlags.m_bChordSpacingOn);
    });
    connect(m_comboTip, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index > 1) return;
        m_nTipType = index;
        // The chisel width can be edited only for the first tip type, index 0. The typed number
        // stays in the edit while it is disabled.
        m_editChisel->setEnabled(index == 0);
        ChoiceChanged(m_ChangeFlags.m_bTipType);
    });
}

// fromInit is true for the call from InitControls and false for a refresh, and matters only for
// the chisel edit. With a load flag of 0 the chord box and tip list are cleared, but the edits
// that depend on them keep their enabled state.
void CStitchContourDlg::ShowValues(bool fromInit)
{
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditValue(m_editOffsetFactor, m_dOffsetFactor, m_LoadFlags.m_bOffsetFactor);
    g_ShowEditIntValue(m_editRandomFactor, m_nRandomFactor, m_LoadFlags.m_bRandomFactor);
    g_ShowEditValue(m_editChisel, m_dChisel, m_LoadFlags.m_bChisel);
    g_ShowEditValue(m_editMinStitch, m_dMinStitch, m_LoadFlags.m_bMinStitch);
    g_ShowEditValue(m_editChordDistance, m_dChordDistance, m_LoadFlags.m_bChordSpacing);
    if (m_LoadFlags.m_bChordSpacingOn) {
        m_checkChord->setChecked(m_bChordSpacing == 1);
        m_editMinStitch->setEnabled(m_bChordSpacing == 1);
        m_editChordDistance->setEnabled(m_bChordSpacing == 1);
    } else {
        m_checkChord->setChecked(false);
    }
    if (m_LoadFlags.m_bTipType) {
        // A tip type other than 0 or 1 is shown as no selection; the held value stays and is
        // stored back unless the user picks a tip.
        m_comboTip->setCurrentIndex(m_nTipType == 0 || m_nTipType == 1 ? m_nTipType : -1);
        // A refresh to the notch tip leaves the edit as it was.
        if (m_nTipType == 1)
            m_editChisel->setEnabled(false);
        else if (fromInit)
            m_editChisel->setEnabled(true);
    } else {
        m_comboTip->setCurrentIndex(-1);
    }
}

// Passes false, so a refresh does not count as the first build when ShowValues decides about the
// chisel edit.
void CStitchContourDlg::UpdatePara(CStitchContour para, CStitchContourData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues(false);
    m_bLive = IsCreated();
}

// Reads disabled edits too, so a chisel width or chord distance typed before its option was turned
// off is kept and stored.
void CStitchContourDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_dOffsetFactor = g_ReadEditValue(m_editOffsetFactor, m_dOffsetFactor, m_ChangeFlags.m_bOffsetFactor);
    m_nRandomFactor = g_ReadEditInt(m_editRandomFactor, m_nRandomFactor, m_ChangeFlags.m_bRandomFactor);
    m_dChisel = g_ReadEditValue(m_editChisel, m_dChisel, m_ChangeFlags.m_bChisel);
    m_dMinStitch = g_ReadEditValue(m_editMinStitch, m_dMinStitch, m_ChangeFlags.m_bMinStitch);
    m_dChordDistance = g_ReadEditValue(m_editChordDistance, m_dChordDistance, m_ChangeFlags.m_bChordSpacing);
}

void CStitchContourDlg::GetPara(CStitchContour& para, CStitchContourData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Writes the switch and the distance to their separate fields, m_bChordSpacing and
// m_nChordSpacing, which must not be swapped.
void CStitchContourDlg::GetStoredPara(CStitchContour& para, CStitchContourData& flags) const
{
    para.m_bChordSpacing = m_bChordSpacing;
    para.m_nTipType = (BYTE)(m_nTipType & 0xFF);
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nOffsetFactor = g_MmToRecord(m_dOffsetFactor);
    para.m_nRandomFactor = m_nRandomFactor;
    para.m_nChisel = g_MmToRecord(m_dChisel);
    para.m_nMinStitch = g_MmToRecord(m_dMinStitch);
    para.m_nChordSpacing = g_MmToRecord(m_dChordDistance);
    flags = m_ChangeFlags;
}

// ---- Stipple ------------------------------------------------------------------------------------

CStitchStippleDlg::CStitchStippleDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// The curve type is held as a list index from 0 to 3; the five lengths are converted to
// millimetres.
void CStitchStippleDlg::SetPara(CStitchStippling para, CStitchStipplingData flags)
{
    m_dRingSpacing = g_RecordToMm(para.m_nRingSpacing);
    m_nCurveType = para.m_nCurveType;
    m_dRingToOutline = g_RecordToMm(para.m_nRingToOutline);
    m_bFillOutline = para.m_bFillOutline;
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dMinLength = g_RecordToMm(para.m_nMinLength);
    m_dChordHeight = g_RecordToMm(para.m_nChordHeight);
    m_LoadFlags = flags;
}

// The chord height and the distance from ring to outline may be 0; the other three lengths start
// at 0.10.
void CStitchStippleDlg::InitControls()
{
    m_editStitchLength = AddEditRow(0, {55083, 5131, 0.10, 12.1, 0.05, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bStitchLength);
    m_editMinLength = AddEditRow(1, {55096, 5132, 0.10, 5.0, 0.05, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bMinLength);
    m_editChordHeight = AddEditRow(2, {55097, 5133, 0.0, 5.0, 0.05, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bChordHeight);
    m_editRingSpacing = AddEditRow(3, {55098, 5134, 0.10, 30.0, 0.05, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bRingSpacing);
    m_editRingToOutline = AddEditRow(4, {55099, 5135, 0.0, 20.0, 0.05, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bRingToOutline);
    AddLabel(5, 0, g_ResText(55100));
    m_comboCurve = AddCombo(5, 1, 5138,
                            {QStringLiteral("Type 1"), QStringLiteral("Type 2"), QStringLiteral("Type 3"),
                             QStringLiteral("Type 4")});
    m_checkFillOutline = AddCheck(6, 1, 5137, g_ResText(55101));
    FinishGrid();
    ShowValues();

    connect(m_checkFillOutline, &QCheckBox::clicked, this, [this](bool checked) {
        m_bFillOutline = checked ? 1 : 0;
        ChoiceChanged(m_ChangeFlags.m_bFillOutline);
    });
    connect(m_comboCurve, &QComboBox::activated, this, [this](int index) {
        // An index of -1, which means no item, or one past the four types leaves the held type and
        // its flag alone.
        if (index < 0 || index > 3) return;
        m_nCurveType = index;
        ChoiceChanged(m_ChangeFlags.m_bCurveType);
    });
}

void CStitchStippleDlg::ShowValues()
{
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditValue(m_editMinLength, m_dMinLength, m_LoadFlags.m_bMinLength);
    g_ShowEditValue(m_editChordHeight, m_dChordHeight, m_LoadFlags.m_bChordHeight);
    g_ShowEditValue(m_editRingSpacing, m_dRingSpacing, m_LoadFlags.m_bRingSpacing);
    g_ShowEditValue(m_editRingToOutline, m_dRingToOutline, m_LoadFlags.m_bRingToOutline);
    // The list shows Type 1 to Type 4 for the values 0 to 3, so this table maps each value to
    // itself; g_SelectComboValue takes a table in any case.
    const int curves[] = {0, 1, 2, 3};
    g_SelectComboValue(m_comboCurve, curves, 4, m_nCurveType, m_LoadFlags.m_bCurveType);
    // A mixed selection and a plain off look the same, since the box is checked only when its load
    // flag is set and the value is 1.
    m_checkFillOutline->setChecked(m_LoadFlags.m_bFillOutline && m_bFillOutline == 1);
}

void CStitchStippleDlg::UpdatePara(CStitchStippling para, CStitchStipplingData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// Fetches the five lengths. The curve type and the fill switch come from their handlers.
void CStitchStippleDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_dMinLength = g_ReadEditValue(m_editMinLength, m_dMinLength, m_ChangeFlags.m_bMinLength);
    m_dChordHeight = g_ReadEditValue(m_editChordHeight, m_dChordHeight, m_ChangeFlags.m_bChordHeight);
    m_dRingSpacing = g_ReadEditValue(m_editRingSpacing, m_dRingSpacing, m_ChangeFlags.m_bRingSpacing);
    m_dRingToOutline = g_ReadEditValue(m_editRingToOutline, m_dRingToOutline, m_ChangeFlags.m_bRingToOutline);
}

void CStitchStippleDlg::GetPara(CStitchStippling& para, CStitchStipplingData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// The curve type is stored without the 8-bit cut that the drop and tip types get on the other
// panels.
void CStitchStippleDlg::GetStoredPara(CStitchStippling& para, CStitchStipplingData& flags) const
{
    para.m_nRingSpacing = g_MmToRecord(m_dRingSpacing);
    para.m_nCurveType = m_nCurveType;
    para.m_nRingToOutline = g_MmToRecord(m_dRingToOutline);
    para.m_bFillOutline = m_bFillOutline;
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nMinLength = g_MmToRecord(m_dMinLength);
    para.m_nChordHeight = g_MmToRecord(m_dChordHeight);
    flags = m_ChangeFlags;
}

// ---- Simple towel -------------------------------------------------------------------------------

CStitchTowel2Dlg::CStitchTowel2Dlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// The four lengths all use the same conversion, so a new one needs its line here and its
// counterpart in GetStoredPara.
void CStitchTowel2Dlg::SetPara(CStitchTowel2 para, CStitchTowel2Data flags)
{
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dUnderlayLength = g_RecordToMm(para.m_nUnderlayLength);
    m_dEdgeSpacing = g_RecordToMm(para.m_nEdgeSpacing);
    m_LoadFlags = flags;
}

// The edits have no names, only positions: 0 spacing, 1 stitch length, 2 underlay length, 3 edge
// spacing. ShowValues and ReadEdits use the same numbers, so a change of order here must be made
// in both, or a length would land in the wrong field.
void CStitchTowel2Dlg::InitControls()
{
    m_edit[0] = AddEditRow(0, {55077, 5241, 0.10, 12.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing);
    m_edit[1] = AddEditRow(1, {55083, 5242, 0.10, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bStitchLength);
    m_edit[2] = AddEditRow(2, {55102, 5243, 0.10, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bUnderlayLength);
    m_edit[3] = AddEditRow(3, {55103, 5244, 0.10, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bEdgeSpacing);
    FinishGrid();
    ShowValues();
}

void CStitchTowel2Dlg::ShowValues()
{
    g_ShowEditValue(m_edit[0], m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditValue(m_edit[1], m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditValue(m_edit[2], m_dUnderlayLength, m_LoadFlags.m_bUnderlayLength);
    g_ShowEditValue(m_edit[3], m_dEdgeSpacing, m_LoadFlags.m_bEdgeSpacing);
}

// Works on an unbuilt panel as well: the values are held, nothing is shown, and m_bLive stays 0.
void CStitchTowel2Dlg::UpdatePara(CStitchTowel2 para, CStitchTowel2Data flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// The index of each edit must match the member and the change flag on its line, in the order set
// by InitControls.
void CStitchTowel2Dlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_edit[0], m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_dStitchLength = g_ReadEditValue(m_edit[1], m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_dUnderlayLength = g_ReadEditValue(m_edit[2], m_dUnderlayLength, m_ChangeFlags.m_bUnderlayLength);
    m_dEdgeSpacing = g_ReadEditValue(m_edit[3], m_dEdgeSpacing, m_ChangeFlags.m_bEdgeSpacing);
}

void CStitchTowel2Dlg::GetPara(CStitchTowel2& para, CStitchTowel2Data& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Converts the held lengths back for the record and hands out the change flags without clearing
// them, so asking twice gives the same answer.
void CStitchTowel2Dlg::GetStoredPara(CStitchTowel2& para, CStitchTowel2Data& flags) const
{
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nUnderlayLength = g_MmToRecord(m_dUnderlayLength);
    para.m_nEdgeSpacing = g_MmToRecord(m_dEdgeSpacing);
    flags = m_ChangeFlags;
}

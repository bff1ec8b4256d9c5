#include "panels/run_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/general_edit.h"

namespace {
constexpr int kThreeRepeats = (int)std::size(CStitchThreeRunDlg::kRepeatValues);
constexpr int kTripValues = (int)std::size(CStitchRepeatRunDlg::kRoundTrips);
}  // namespace

// ---- Run ----------------------------------------------------------------------------------------

CStitchRunDlg::CStitchRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

void CStitchRunDlg::SetPara(CStitchRun para, CStitchRunData flags)
{
    m_Para = para;
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dMinLength = g_RecordToMm(para.m_nMinLength);
    m_dChordHeight = g_RecordToMm(para.m_nChordHeight);
    m_dRotateDistance = g_RecordToMm(para.m_nRotateDistance);
    m_LoadFlags = flags;
}

void CStitchRunDlg::InitControls()
{
    const double maxStitch = m_nMaxStitch / 100.0;
    AddLabel(0, 0, QStringLiteral("针迹长度:"));
    m_editStitchLength = AddEdit(0, 1, 3372, 0.10, maxStitch, 0.01, 2, m_ChangeFlags.m_bStitchLength);
    AddUnit(0, 2);
    m_checkVariable = AddCheck(1, 1, 3379, QStringLiteral("可变平针长度"));
    AddLabel(2, 0, QStringLiteral("最小长度:"));
    m_editMinLength = AddEdit(2, 1, 3373, m_nMinStitch / 100.0, maxStitch, 0.01, 2, m_ChangeFlags.m_bMinLength);
    AddUnit(2, 2);
    AddLabel(3, 0, QStringLiteral("弦高:"));
    m_editChordHeight = AddEdit(3, 1, 3374, 0.01, 5.0, 0.01, 2, m_ChangeFlags.m_bChordHeight);
    AddUnit(3, 2);
    AddLabel(4, 0, QStringLiteral("重复次数:"));
    m_editRepeatCount = AddEdit(4, 1, 3375, 1.0, 100.0, 1.0, 0, m_ChangeFlags.m_bRepeatCount);
    AddLabel(5, 0, QStringLiteral("旋转距离:"));
    m_editRotateDistance = AddEdit(5, 1, 3376, 0.0, 100.0, 0.01, 2, m_ChangeFlags.m_bRotateDistance);
    AddUnit(5, 2);
    AddLabel(6, 0, QStringLiteral("偏移比例:"));
    m_editOffsetRatio = AddEdit(6, 1, 3377, 0.0, 100.0, 1.0, 0, m_ChangeFlags.m_bOffsetRatio);
    AddUnit(6, 2, QStringLiteral("%"));
    FinishGrid();
    ShowValues(true);

    connect(m_checkVariable, &QCheckBox::clicked, this, [this](bool checked) {
        m_Para.m_bVariableLength = checked ? 1 : 0;
        EnableVariable(checked);
        ChoiceChanged(m_ChangeFlags.m_bVariableLength);
    });
}

void CStitchRunDlg::EnableVariable(bool on)
{
    m_editMinLength->setEnabled(on);
    m_editChordHeight->setEnabled(on);
}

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
        m_checkVariable->setChecked(false);
    }
}

void CStitchRunDlg::UpdatePara(CStitchRun para, CStitchRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues(false);
    m_bLive = IsCreated();
}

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

void CStitchRunDlg::GetPara(CStitchRun& para, CStitchRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

void CStitchRunDlg::GetStoredPara(CStitchRun& para, CStitchRunData& flags) const
{
    para = m_Para;
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nMinLength = g_MmToRecord(m_dMinLength);
    para.m_nChordHeight = g_MmToRecord(m_dChordHeight);
    para.m_nRotateDistance = g_MmToRecord(m_dRotateDistance);
    flags = m_ChangeFlags;
}

// ---- Triple run ---------------------------------------------------------------------------------

CStitchThreeRunDlg::CStitchThreeRunDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

void CStitchThreeRunDlg::SetPara(CStitchThreeRun para, CStitchThreeRunData flags)
{
    m_bVariableLength = para.m_bVariableLength;
    m_nRepeatCount = para.m_nRepeatCount;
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
    AddLabel(0, 0, QStringLiteral("针迹长度:"));
    m_editStitchLength = AddEdit(0, 1, 3395, 0.10, maxStitch, 0.01, 2, m_ChangeFlags.m_bStitchLength);
    AddUnit(0, 2);
    m_checkVariable = AddCheck(1, 1, 3398, QStringLiteral("可变针迹长度"));
    AddLabel(2, 0, QStringLiteral("最小长度:"));
    m_editMinLength = AddEdit(2, 1, 3396, m_nMinStitch / 100.0, maxStitch, 0.01, 2, m_ChangeFlags.m_bMinLength);
    AddUnit(2, 2);
    AddLabel(3, 0, QStringLiteral("弦高:"));
    m_editChordHeight = AddEdit(3, 1, 3397, 0.10, 5.0, 0.01, 2, m_ChangeFlags.m_bChordHeight);
    AddUnit(3, 2);
    AddLabel(4, 0, QStringLiteral("重复次数:"));
    QStringList repeats;
    for (int v : kRepeatValues) repeats << QString::number(v);
    m_comboRepeat = AddCombo(4, 1, 3399, repeats);
    AddLabel(5, 0, QStringLiteral("间隔重复数:"));
    m_editInterval = AddEdit(5, 1, 3402, 0.0, 100.0, 1.0, 0, m_ChangeFlags.m_bIntervalRepeat);
    FinishGrid();
    ShowValues(true);

    connect(m_checkVariable, &QCheckBox::clicked, this, [this](bool checked) {
        m_bVariableLength = checked ? 1 : 0;
        EnableVariable(checked);
        ChoiceChanged(m_ChangeFlags.m_bVariableLength);
    });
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
    if (fromInit || m_LoadFlags.m_bVariableLength) {
        m_checkVariable->setChecked(m_bVariableLength != 0);
        EnableVariable(m_bVariableLength != 0);
    } else {
        m_checkVariable->setChecked(false);
    }
}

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
    AddLabel(0, 0, QStringLiteral("针迹长度:"));
    m_editStitchLength = AddEdit(0, 1, 3437, 1.50, 4.50, 0.01, 2, m_ChangeFlags.m_bStitchLength);
    AddUnit(0, 2);
    AddLabel(1, 0, QStringLiteral("最小长度:"));
    m_editMinLength = AddEdit(1, 1, 3438, 0.10, 4.50, 0.01, 2, m_ChangeFlags.m_bMinLength);
    AddUnit(1, 2);
    AddLabel(2, 0, QStringLiteral("弦高:"));
    m_editChordHeight = AddEdit(2, 1, 3439, 0.05, 4.50, 0.01, 2, m_ChangeFlags.m_bChordHeight);
    AddUnit(2, 2);
    AddLabel(3, 0, QStringLiteral("往返次数:"));
    m_comboTrips = AddCombo(3, 1, 3442, {QStringLiteral("3"), QStringLiteral("5")});
    AddLabel(4, 0, QStringLiteral("针迹厚度:"));
    m_editThickness = AddEdit(4, 1, 3440, 0.15, 1.00, 0.01, 2, m_ChangeFlags.m_bThickness);
    AddUnit(4, 2);
    AddLabel(5, 0, QStringLiteral("重叠:"));
    m_editOverlap = AddEdit(5, 1, 3441, 0.0, 100.0, 1.0, 0, m_ChangeFlags.m_bOverlap);
    AddUnit(5, 2, QStringLiteral("%"));
    FinishGrid();
    ShowValues(true);

    connect(m_comboTrips, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kTripValues) return;
        m_nRoundTrips = kRoundTrips[index];
        ChoiceChanged(m_ChangeFlags.m_bRoundTrips);
    });
}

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
    AddLabel(0, 0, QStringLiteral("针迹厚度:"));
    m_editStitchThickness = AddEdit(0, 1, 3457, 1.00, 5.00, 0.01, 2, m_ChangeFlags.m_bStitchThickness);
    AddUnit(0, 2);
    AddLabel(1, 0, QStringLiteral("间距:"));
    m_editSpacing = AddEdit(1, 1, 3458, 0.50, 4.50, 0.01, 2, m_ChangeFlags.m_bSpacing);
    AddUnit(1, 2);
    AddLabel(2, 0, QStringLiteral("角度:"));
    m_editAngle = AddEdit(2, 1, 3459, 15.0, 165.0, 1.0, 0, m_ChangeFlags.m_bAngle);
    AddUnit(2, 2, QStringLiteral("。"));

    auto* group = new QGroupBox(QStringLiteral("类型"), this);
    group->setObjectName(QStringLiteral("3451"));
    auto* column = new QVBoxLayout(group);
    const QString texts[] = {QStringLiteral("单个的"), QStringLiteral("三次的")};
    for (int i = 0; i < 2; ++i) {
        m_radioType[i] = new QRadioButton(texts[i], group);
        m_radioType[i]->setObjectName(QString::number(3462 + i));
        m_radioType[i]->installEventFilter(this);
        column->addWidget(m_radioType[i]);
        connect(m_radioType[i], &QRadioButton::clicked, this, [this, i] {
            m_nRopeType = i;
            m_editThickness->setEnabled(i == 1);
            ChoiceChanged(m_ChangeFlags.m_bRopeType);
        });
    }
    Grid()->addWidget(group, 3, 0, 1, 3);
    AddLabel(4, 0, QStringLiteral("厚度:"));
    m_editThickness = AddEdit(4, 1, 3460, 0.0, 5.00, 0.01, 2, m_ChangeFlags.m_bThickness);
    AddUnit(4, 2);
    FinishGrid();
    ShowValues();
}

void CStitchRopeRunDlg::ShowValues()
{
    g_ShowEditValue(m_editStitchThickness, m_dStitchThickness, m_LoadFlags.m_bStitchThickness);
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditIntValue(m_editAngle, m_nAngle, m_LoadFlags.m_bAngle);
    g_ShowEditValue(m_editThickness, m_dThickness, m_LoadFlags.m_bThickness);
    const int checked = m_LoadFlags.m_bRopeType ? (m_nRopeType > 0 ? 1 : 0) : -1;
    for (int i = 0; i < 2; ++i) {
        // Exclusive buttons cannot both be cleared otherwise.
        m_radioType[i]->setAutoExclusive(false);
        m_radioType[i]->setChecked(checked == i);
        m_radioType[i]->setAutoExclusive(true);
    }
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

void CStitchRopeRunDlg::GetPara(CStitchRopeRun& para, CStitchRopeRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

void CStitchRopeRunDlg::GetStoredPara(CStitchRopeRun& para, CStitchRopeRunData& flags) const
{
    para.m_nRopeType = (BYTE)(m_nRopeType & 0xFF);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nAngle = m_nAngle;
    para.m_nStitchThickness = g_MmToRecord(m_dStitchThickness);
    para.m_nThickness = g_MmToRecord(m_dThickness);
    flags = m_ChangeFlags;
}

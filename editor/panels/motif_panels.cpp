/*
 * Runs two panels that choose a motif from a library group and set its size, spacing and
 * arrangement, one for motif fills and one for motif runs. The shared base handles the lists, the
 * preview and the width to height coupling, and calls the derived panel to write sizes and raise
 * flags. A pick goes through DrawPreview, which finds the motif's natural size, and then
 * WriteNaturalSize, which puts it in the edits, so that order matters. m_bLive at 0 holds back
 * notices, and m_bRatioWrite holds back the coupling while code writes the edits. GetPara reads
 * the edits before it fills the record.
 */
#include "panels/motif_panels.h"
#include "controls/focus_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "fendral/libraryfiles.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "panels/pattern_preview.h"

namespace {

// Both directions go through UTF-8, so group and motif names outside ASCII survive the trip
// between the lists and the record.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// The order of the ids is the order of the combo entries, and the entry index is the value stored
// in the record. Reordering a call's ids changes what saved values mean.
QStringList Texts(std::initializer_list<int> ids)
{
    QStringList out;
    for (int id : ids) out << Q(g_LoadResString(id));
    return out;
}

QStringList ToList(const CStringList& names)
{
    QStringList out;
    // GetNext returns the current name and moves pos on; pos is null after the last name, or from
    // the start for an empty list.
    for (POSITION pos = names.GetHeadPosition(); pos;) out << Q(names.GetNext(pos));
    return out;
}

// Index -1 shows an empty combo, used for mixed values and for values out of range. With count 3,
// values 0 to 2 are shown and 3 gives -1.
void SelectIndex(QComboBox* combo, int value, int count, int loadFlag)
{
    combo->setCurrentIndex(loadFlag && value >= 0 && value < count ? value : -1);
}

constexpr int kFrameWidth = 100;
constexpr int kFrameHeight = 96;

}  // namespace

// ---- shared motif controls ----------------------------------------------------------------------

void CMotifPanelBase::BuildMotifControls(int groupId, int motifId, int libraryId, int widthId, int heightId,
                                         int keepId, int& widthFlag, int& heightFlag)
{
    // Kept as pointers because OnSizeTyped must raise the flag of the side the user did not type.
    // They point into the derived panel's m_ChangeFlags, which lives as long as the panel.
    m_pWidthFlag = &widthFlag;
    m_pHeightFlag = &heightFlag;
    AddLabel(0, 0, g_ResText(55128));
    // Both combos start empty; ShowGroupAndMotif fills them from the library.
    m_comboGroup = AddCombo(0, 1, groupId, {});
    AddLabel(1, 0, g_ResText(55129));
    m_comboMotif = AddCombo(1, 1, motifId, {});
    m_btnLibrary = new QPushButton(QStringLiteral(">>"), this);
    m_btnLibrary->setObjectName(QString::number(libraryId));
    m_btnLibrary->setAutoDefault(false);
    m_btnLibrary->setFixedWidth(28);
    Grid()->addWidget(m_btnLibrary, 1, 2);
    m_pFrame = new CPreviewFrame(kFrameWidth, kFrameHeight, true, this);
    Grid()->addWidget(m_pFrame, 2, 0, 1, 2, Qt::AlignRight);
    m_editHeight = AddEdit(2, 2, heightId, 0.01, 100.0, 0.01, 2, heightFlag);
    AddUnit(2, 3);
    m_editWidth = AddEdit(3, 1, widthId, 0.01, 100.0, 0.01, 2, widthFlag);
    AddUnit(3, 2);
    m_checkKeepRatio = AddCheck(4, 1, keepId, g_ResText(55130));

    // The argument names the typed side: true for width, false for height.
    connect(m_editWidth, &QLineEdit::textChanged, this, [this] { OnSizeTyped(true); });
    connect(m_editHeight, &QLineEdit::textChanged, this, [this] { OnSizeTyped(false); });
    connect(m_checkKeepRatio, &QCheckBox::clicked, this, [this] {
        // The new state goes into the setting behind KeepRatioSetting as well, so it outlasts this
        // panel. It is not part of the record, so no change flag is raised.
        m_bKeepRatio = m_bKeepRatio ? 0 : 1;
        KeepRatioSetting() = m_bKeepRatio;
        m_checkKeepRatio->setChecked(m_bKeepRatio != 0);
    });
    // activated comes from a choice by the user and not from setCurrentIndex. The code below
    // relies on that when it selects entries itself.
    connect(m_comboGroup, &QComboBox::activated, this, &CMotifPanelBase::OnGroupChosen);
    connect(m_comboMotif, &QComboBox::activated, this, &CMotifPanelBase::OnMotifChosen);
    connect(m_btnLibrary, &QPushButton::clicked, this, &CMotifPanelBase::OnLibrary);
}

// The setting is read again at each showing, since another panel of the same kind may have
// switched it.
void CMotifPanelBase::ShowKeepRatio()
{
    m_bKeepRatio = KeepRatioSetting();
    m_checkKeepRatio->setChecked(m_bKeepRatio != 0);
}

// Shows the held names in the two combos. The group list is read from the library on the first
// showing; a refresh keeps it and just moves the selection. The motif list is rebuilt in both
// cases because it depends on the group.
void CMotifPanelBase::ShowGroupAndMotif(bool refresh)
{
    if (!refresh) {
        CStringList groups;
        g_GetMotifFolderName(groups);
        m_comboGroup->clear();
        m_comboGroup->addItems(ToList(groups));
    }
    // With groups that differ there is no single motif list to choose from, so the motif combo is
    // closed as well.
    if (!GroupLoadFlag()) {
        m_comboGroup->setCurrentIndex(-1);
        m_comboMotif->setEnabled(false);
    } else {
        const int at = m_comboGroup->findText(Q(m_strGroup));
        // A refresh keeps the selection when the group is not listed.
        if (at >= 0 || !refresh) m_comboGroup->setCurrentIndex(at);
    }
    FillMotifs();
    // findText gives -1 for a name that is not in the list, which leaves the combo without a
    // selection while m_strMotif keeps the name.
    m_comboMotif->setCurrentIndex(MotifLoadFlag() ? m_comboMotif->findText(Q(m_strMotif)) : -1);
}

void CMotifPanelBase::FillMotifs()
{
    CStringList names;
    g_GetMotifFileName(m_strGroup, names);
    m_comboMotif->clear();
    m_comboMotif->addItems(ToList(names));
}

// Besides the picture this yields m_dNaturalWidth and m_dNaturalHeight, which WriteNaturalSize and
// OnSizeTyped use. Call it after a change of group or motif and before either of them.
void CMotifPanelBase::DrawPreview()
{
    CList<CStitchPos, CStitchPos> stitches;
    g_ReadMotifStitches(stitches, m_strGroup, m_strMotif);
    m_pFrame->m_image =
        g_DrawMotifPreview(stitches, m_pFrame->PreviewWidth(), m_pFrame->PreviewHeight(), m_dNaturalWidth, m_dNaturalHeight);
    // A selection of different motifs shows none.
    m_pFrame->m_bShowBitmap = GroupLoadFlag() && MotifLoadFlag();
    m_pFrame->update();
}

// Without m_bRatioWrite, writing the width would rescale the height. The old m_bLive is restored,
// not set to 1, so a call from a panel that is not live leaves it that way. The callers raise the
// change flags through SetPickFlags.
void CMotifPanelBase::WriteNaturalSize()
{
    const int live = m_bLive;
    m_bLive = 0;
    m_bRatioWrite = true;
    WriteSizeEdits();
    m_bRatioWrite = false;
    m_bLive = live;
}

void CMotifPanelBase::FocusPage()
{
    if (parentWidget()) parentWidget()->setFocus();
}

void CMotifPanelBase::OnGroupChosen(int index)
{
    if (index < 0) return;
    m_strGroup = C(m_comboGroup->itemText(index));
    CStringList names;
    g_GetMotifFileName(m_strGroup, names);
    m_comboMotif->clear();
    if (names.IsEmpty()) {
        FocusPage();
        return;
    }
    m_comboMotif->addItems(ToList(names));
    // A new group needs a new motif, and the first one is taken. setCurrentIndex does not raise
    // activated, so OnMotifChosen does not run, and name, preview and size are handled here.
    m_comboMotif->setCurrentIndex(0);
    m_strMotif = C(m_comboMotif->itemText(0));
    DrawPreview();
    WriteNaturalSize();
    if (g_PageMayTakeFocus(this)) m_comboMotif->setFocus();
    // A panel that is not live shows the pick but raises no flag and sends no notice.
    if (!m_bLive) return;
    if (GroupEnablesMotifs()) m_comboMotif->setEnabled(true);
    SetPickFlags(true);
    SendParaChanged();
}

void CMotifPanelBase::OnMotifChosen(int index)
{
    if (index < 0) return;
    m_strMotif = C(m_comboMotif->itemText(index));
    DrawPreview();
    WriteNaturalSize();
    m_comboMotif->setFocus();
    if (!m_bLive) return;
    // The group stays as it was, so its flag is left alone.
    SetPickFlags(false);
    SendParaChanged();
}

// The map carries the current pick into the library dialog and the new one back. Unless the dialog
// ends with OK, the pick stays as it was.
void CMotifPanelBase::OnLibrary()
{
    QVariantMap values{
        {QStringLiteral("m_nLibraryKind"), 0},
        {QStringLiteral("m_strGroup"), Q(m_strGroup)},
        {QStringLiteral("m_strName"), Q(m_strMotif)},
        {QStringLiteral("m_nSelIndex"), m_comboMotif->currentIndex()},
    };
    if (g_DialogSeam().DoModal("CMotifLibDlg", values, this) != IDOK) {
        FocusPage();
        return;
    }
    m_strGroup = C(values.value(QStringLiteral("m_strGroup")).toString());
    m_strMotif = C(values.value(QStringLiteral("m_strName")).toString());
    m_comboGroup->setCurrentIndex(m_comboGroup->findText(Q(m_strGroup)));
    // Selecting the group by code does not raise activated, so the motif list has to be refilled
    // by hand before the motif can be found in it.
    FillMotifs();
    if (m_comboMotif->count() == 0) return;
    m_comboMotif->setCurrentIndex(m_comboMotif->findText(Q(m_strMotif)));
    // Picked by hand: taken whether or not the panel is live, without a notice.
    SetPickFlags(true);
    DrawPreview();
    WriteNaturalSize();
}

// Keeps the motif's proportions by computing the other side from the typed one. With a natural
// size of 20 by 10, a typed width of 30 gives a height of 30 * 10 / 20 = 15.00, and a typed height
// of 8 gives a width of 16.00.
void CMotifPanelBase::OnSizeTyped(bool width)
{
    // The setText below raises textChanged on the other edit, which leads back here; without this
    // test the two edits would keep rewriting each other.
    if (m_bRatioWrite) return;
    if (RatioOnlyWhileLive() && !m_bLive) return;
    if (m_bKeepRatio) {
        CGeneralEdit* typed = width ? m_editWidth : m_editHeight;
        CGeneralEdit* other = width ? m_editHeight : m_editWidth;
        const double along = width ? m_dNaturalWidth : m_dNaturalHeight;
        const double across = width ? m_dNaturalHeight : m_dNaturalWidth;
        const double v = typed->GetValue();
        // Without a positive natural size there is no ratio, so the typed value is used for both
        // sides. This also avoids a division by zero.
        const double result = along > 0 ? v * across / along : v;
        const int live = m_bLive;
        m_bLive = 0;
        m_bRatioWrite = true;
        other->setText(QString::asprintf("%.2f", result));
        m_bRatioWrite = false;
        m_bLive = live;
        // The other edit was written with m_bLive at 0, so its flag is raised here. Typing a width
        // marks the height, and the reverse.
        if (m_bLive) *(width ? m_pHeightFlag : m_pWidthFlag) = 1;
    }
}

// ---- motif fill ---------------------------------------------------------------------------------

CStitchMotifDlg::CStitchMotifDlg(QWidget* parent) : CMotifPanelBase(parent) { m_ChangeFlags.SetAll(0); }

// A reference to a global, so the base can both read and store the choice. Motif runs have a
// separate one.
int& CStitchMotifDlg::KeepRatioSetting() { return g_bMotifKeepRatio; }

// Converts the record's sizes to mm and stores them with the load flags; the controls are
// untouched until ShowValues.
void CStitchMotifDlg::SetPara(CStitchMotif para, CStitchMotifData flags)
{
    m_nHArrange = para.m_nHArrange;
    m_nVArrange = para.m_nVArrange;
    m_dWidth = g_RecordToMm(para.m_nWidth);
    m_dHeight = g_RecordToMm(para.m_nHeight);
    m_dHSpacing = g_RecordToMm(para.m_nHSpacing);
    m_dVSpacing = g_RecordToMm(para.m_nVSpacing);
    m_strGroup = para.m_strGroup;
    m_strMotif = para.m_strMotif;
    m_LoadFlags = flags;
}

void CStitchMotifDlg::InitControls()
{
    // The last two arguments are bound by reference to this panel's flags, which lets the shared
    // code mark width and height.
    BuildMotifControls(3325, 3326, 3338, 3321, 3322, 3329, m_ChangeFlags.m_bWidth, m_ChangeFlags.m_bHeight);
    m_editHSpacing = AddEditRow(5, {55131, 3323, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bHSpacing, 3334);
    m_editVSpacing = AddEditRow(6, {55132, 3324, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bVSpacing, 3332);
    AddLabel(7, 0, g_ResText(55133), 3336);
    m_comboHArrange = AddCombo(7, 1, 3327, Texts({50523, 50524, 50525}));
    AddLabel(8, 0, g_ResText(55134), 3333);
    m_comboVArrange = AddCombo(8, 1, 3328, Texts({50523, 50524, 50525}));
    FinishGrid();
    // On this first showing, false makes ShowGroupAndMotif read the group list. The combos are
    // connected afterwards.
    ShowValues(false);

    connect(m_comboHArrange, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_nHArrange = index;
        FocusPage();
        ChoiceChanged(m_ChangeFlags.m_bHArrange);
    });
    connect(m_comboVArrange, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_nVArrange = index;
        FocusPage();
        ChoiceChanged(m_ChangeFlags.m_bVArrange);
    });
}

void CStitchMotifDlg::ShowValues(bool refresh)
{
    // A record may hold a size that is out of proportion. With a natural size of 20 by 10 and a
    // stored 30 by 30, coupling would turn the height into 15 when the width is written, and then
    // the width into 60 when the height is written.
    m_bRatioWrite = true;
    ShowKeepRatio();
    g_ShowEditValue(m_editWidth, m_dWidth, m_LoadFlags.m_bWidth);
    g_ShowEditValue(m_editHeight, m_dHeight, m_LoadFlags.m_bHeight);
    g_ShowEditValue(m_editHSpacing, m_dHSpacing, m_LoadFlags.m_bHSpacing);
    g_ShowEditValue(m_editVSpacing, m_dVSpacing, m_LoadFlags.m_bVSpacing);
    SelectIndex(m_comboHArrange, m_nHArrange, 3, m_LoadFlags.m_bHArrange);
    SelectIndex(m_comboVArrange, m_nVArrange, 3, m_LoadFlags.m_bVArrange);
    m_bRatioWrite = false;
    ShowGroupAndMotif(refresh);
    // Finds the natural size for later typing but does not write it, so the sizes from the record
    // stay on show.
    DrawPreview();
    if (g_PageMayTakeFocus(this)) m_comboMotif->setFocus();
}

void CStitchMotifDlg::WriteSizeEdits()
{
    // Copies: the edits clamp what they are given.
    double w = m_dNaturalWidth, h = m_dNaturalHeight, hs = m_dNaturalWidth, vs = m_dNaturalHeight;
    m_editWidth->SetValue(w);
    // Both spacings start at the motif's own size: a motif 12.5 mm wide gets a horizontal spacing
    // of 12.5 mm.
    m_editHSpacing->SetValue(hs);
    m_editHeight->SetValue(h);
    m_editVSpacing->SetValue(vs);
}

// Covers the four numbers too, because a pick has just rewritten them in WriteSizeEdits.
void CStitchMotifDlg::SetPickFlags(bool group)
{
    if (group) m_ChangeFlags.m_bGroup = 1;
    m_ChangeFlags.m_bMotif = 1;
    m_ChangeFlags.m_bWidth = m_ChangeFlags.m_bHeight = 1;
    m_ChangeFlags.m_bHSpacing = m_ChangeFlags.m_bVSpacing = 1;
}

// The flags are cleared and m_bLive is lowered before the controls are refilled, so the refill
// does not count as the user's work. Passing true keeps the group list already loaded.
void CStitchMotifDlg::UpdatePara(CStitchMotif para, CStitchMotifData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues(true);
    m_bLive = IsCreated();
}

// The two arrangements are missing here because their handlers store the index at the moment of
// choice.
void CStitchMotifDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dWidth = g_ReadEditValue(m_editWidth, m_dWidth, m_ChangeFlags.m_bWidth);
    m_dHeight = g_ReadEditValue(m_editHeight, m_dHeight, m_ChangeFlags.m_bHeight);
    m_dHSpacing = g_ReadEditValue(m_editHSpacing, m_dHSpacing, m_ChangeFlags.m_bHSpacing);
    m_dVSpacing = g_ReadEditValue(m_editVSpacing, m_dVSpacing, m_ChangeFlags.m_bVSpacing);
}

void CStitchMotifDlg::GetPara(CStitchMotif& para, CStitchMotifData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Leaves the controls alone and reports the members as last stored, so text typed since then is
// not included. GetPara reads the edits first for that reason.
void CStitchMotifDlg::GetStoredPara(CStitchMotif& para, CStitchMotifData& flags) const
{
    para.m_nHArrange = m_nHArrange;
    para.m_nVArrange = m_nVArrange;
    para.m_nWidth = g_MmToRecord(m_dWidth);
    para.m_nHeight = g_MmToRecord(m_dHeight);
    para.m_nHSpacing = g_MmToRecord(m_dHSpacing);
    para.m_nVSpacing = g_MmToRecord(m_dVSpacing);
    para.m_strGroup = m_strGroup;
    para.m_strMotif = m_strMotif;
    flags = m_ChangeFlags;
}

// ---- motif run ----------------------------------------------------------------------------------

CStitchMotifRunDlg::CStitchMotifRunDlg(QWidget* parent) : CMotifPanelBase(parent) { m_ChangeFlags.SetAll(0); }

int& CStitchMotifRunDlg::KeepRatioSetting() { return g_bMotifRunKeepRatio; }

void CStitchMotifRunDlg::SetPara(CStitchMotifRun para, CStitchMotifRunData flags)
{
    m_bKeepFirst = para.m_bKeepFirst;
    m_bKeepLast = para.m_bKeepLast;
    m_bFireworks = para.m_bFireworks;
    m_nHArrange = para.m_nHArrange;
    m_nVArrange = para.m_nVArrange;
    m_nDensityType = para.m_nDensityType;
    m_nDensityLevel = para.m_nDensityLevel;
    m_dWidth = g_RecordToMm(para.m_nWidth);
    m_dHeight = g_RecordToMm(para.m_nHeight);
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_strGroup = para.m_strGroup;
    m_strMotif = para.m_strMotif;
    m_LoadFlags = flags;
}

void CStitchMotifRunDlg::InitControls()
{
    BuildMotifControls(3407, 3408, 3443, 3403, 3404, 3414, m_ChangeFlags.m_bWidth, m_ChangeFlags.m_bHeight);
    m_checkKeepFirst = AddCheck(5, 1, 3412, g_ResText(55135), 3);
    m_checkKeepLast = AddCheck(6, 1, 3413, g_ResText(55136), 3);
    m_checkFireworks = AddCheck(7, 1, 3415, g_ResText(55137), 3);
    m_editSpacing = AddEditRow(8, {55138, 3405, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3419);
    AddLabel(9, 0, g_ResText(55133), 3421);
    m_comboHArrange = AddCombo(9, 1, 3409, Texts({50523, 50524, 50525}));
    AddLabel(10, 0, g_ResText(55134), 3422);
    m_comboVArrange = AddCombo(10, 1, 3410, Texts({50523, 50524, 50525}));
    AddLabel(11, 0, g_ResText(55139), 3423);
    m_comboDensityType = AddCombo(11, 1, 3411, Texts({50860, 50861, 50862, 50863, 50864}));
    m_editDensityLevel = AddEditRow(12, {55140, 3406, 1.0, 100.0, 1.0, 0, IDS_UNIT_PERCENT},
                                    m_ChangeFlags.m_bDensityLevel, 3424);
    FinishGrid();
    // ShowValues sets these boxes just on a refresh, so the first showing has to do it here.
    m_checkKeepFirst->setChecked(m_bKeepFirst != 0);
    m_checkKeepLast->setChecked(m_bKeepLast != 0);
    m_checkFireworks->setChecked(m_bFireworks != 0);
    ShowValues(false);

    // The references name members of this panel, so the inner handler may keep them after this
    // helper and InitControls have returned.
    auto check = [this](QCheckBox* box, int& value, int& flag) {
        connect(box, &QCheckBox::clicked, this, [this, &value, &flag] {
            value = value ? 0 : 1;
            ChoiceChanged(flag);
        });
    };
    check(m_checkKeepFirst, m_bKeepFirst, m_ChangeFlags.m_bKeepFirst);
    check(m_checkKeepLast, m_bKeepLast, m_ChangeFlags.m_bKeepLast);
    check(m_checkFireworks, m_bFireworks, m_ChangeFlags.m_bFireworks);
    auto arrange = [this](QComboBox* combo, int& value, int& flag) {
        connect(combo, &QComboBox::activated, this, [this, &value, &flag](int index) {
            if (index < 0) return;
            value = index;
            FocusPage();
            ChoiceChanged(flag);
        });
    };
    arrange(m_comboHArrange, m_nHArrange, m_ChangeFlags.m_bHArrange);
    arrange(m_comboVArrange, m_nVArrange, m_ChangeFlags.m_bVArrange);
    arrange(m_comboDensityType, m_nDensityType, m_ChangeFlags.m_bDensityType);
    // Qt runs slots in the order they were connected, so the handler from arrange has already
    // stored the new type when this one reads it. Keep this connect after that call.
    connect(m_comboDensityType, &QComboBox::activated, this,
            [this] { m_editDensityLevel->setEnabled(m_nDensityType > 0); });
}

void CStitchMotifRunDlg::ShowValues(bool refresh)
{
    m_bRatioWrite = true;
    ShowKeepRatio();
    g_ShowEditValue(m_editWidth, m_dWidth, m_LoadFlags.m_bWidth);
    g_ShowEditValue(m_editHeight, m_dHeight, m_LoadFlags.m_bHeight);
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditIntValue(m_editDensityLevel, m_nDensityLevel, m_LoadFlags.m_bDensityLevel);
    SelectIndex(m_comboHArrange, m_nHArrange, 3, m_LoadFlags.m_bHArrange);
    SelectIndex(m_comboVArrange, m_nVArrange, 3, m_LoadFlags.m_bVArrange);
    SelectIndex(m_comboDensityType, m_nDensityType, 5, m_LoadFlags.m_bDensityType);
    // Density type 0 takes no level, so the percentage is closed for it.
    m_editDensityLevel->setEnabled(m_nDensityType > 0);
    if (refresh) {
        // A box is checked when the value is set and common to the selection; mixed values show it
        // clear.
        m_checkKeepFirst->setChecked(m_LoadFlags.m_bKeepFirst && m_bKeepFirst != 0);
        m_checkKeepLast->setChecked(m_LoadFlags.m_bKeepLast && m_bKeepLast != 0);
        m_checkFireworks->setChecked(m_LoadFlags.m_bFireworks && m_bFireworks != 0);
    }
    m_bRatioWrite = false;
    ShowGroupAndMotif(refresh);
    DrawPreview();
    if (g_PageMayTakeFocus(this)) m_comboMotif->setFocus();
}

void CStitchMotifRunDlg::WriteSizeEdits()
{
    double w = m_dNaturalWidth, h = m_dNaturalHeight;
    // SetValue may change the variable it is given, and the spacing below uses the result. A
    // natural size of 120 by 30 is limited to 100 by 30, and the spacing becomes 100.
    m_editWidth->SetValue(w);
    m_editHeight->SetValue(h);
    // The repeats are spaced by the larger side, as clamped.
    double spacing = std::max(w, h);
    m_editSpacing->SetValue(spacing);
}

// The run has one spacing, which WriteSizeEdits derives from the size, so it is marked along with
// width and height.
void CStitchMotifRunDlg::SetPickFlags(bool group)
{
    if (group) m_ChangeFlags.m_bGroup = 1;
    m_ChangeFlags.m_bMotif = 1;
    m_ChangeFlags.m_bWidth = m_ChangeFlags.m_bHeight = 1;
    m_ChangeFlags.m_bSpacing = 1;
}

// Same order as in the motif fill: m_bLive goes down first and comes back last, and stays 0 when
// the controls do not exist yet.
void CStitchMotifRunDlg::UpdatePara(CStitchMotifRun para, CStitchMotifRunData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues(true);
    m_bLive = IsCreated();
}

void CStitchMotifRunDlg::ReadEdits()
{
    if (!IsCreated()) return;
    // The check boxes as shown: a box left clear by a mixed selection reads 0.
    m_bKeepFirst = m_checkKeepFirst->isChecked() ? 1 : 0;
    m_bKeepLast = m_checkKeepLast->isChecked() ? 1 : 0;
    m_bFireworks = m_checkFireworks->isChecked() ? 1 : 0;
    m_dWidth = g_ReadEditValue(m_editWidth, m_dWidth, m_ChangeFlags.m_bWidth);
    m_dHeight = g_ReadEditValue(m_editHeight, m_dHeight, m_ChangeFlags.m_bHeight);
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    // The level is a whole percentage, so it goes through the integer reader and needs no
    // conversion for the record.
    m_nDensityLevel = g_ReadEditInt(m_editDensityLevel, m_nDensityLevel, m_ChangeFlags.m_bDensityLevel);
}

void CStitchMotifRunDlg::GetPara(CStitchMotifRun& para, CStitchMotifRunData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

// Works without controls, from the members alone. Sizes go back from mm to record units, and the
// change flags are copied without being cleared.
void CStitchMotifRunDlg::GetStoredPara(CStitchMotifRun& para, CStitchMotifRunData& flags) const
{
    para.m_bKeepFirst = m_bKeepFirst;
    para.m_bKeepLast = m_bKeepLast;
    para.m_bFireworks = m_bFireworks;
    para.m_nHArrange = m_nHArrange;
    para.m_nVArrange = m_nVArrange;
    para.m_nDensityType = m_nDensityType;
    para.m_nDensityLevel = m_nDensityLevel;
    para.m_nWidth = g_MmToRecord(m_dWidth);
    para.m_nHeight = g_MmToRecord(m_dHeight);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_strGroup = m_strGroup;
    para.m_strMotif = m_strMotif;
    flags = m_ChangeFlags;
}

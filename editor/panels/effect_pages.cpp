/*
 * Moves the settings of six stitch effects between their records and the controls of the property
 * pages. SetPara turns a record into held values and load flags, InitControls builds the controls
 * and shows those values, and GetPara fills a record again and hands out the change flags. Clicks
 * and list choices update the held values at once, while typed numbers stay in the edits until
 * ReadEdits fetches them. UpdatePara clears and stores inside Refresh, so that new values do not
 * count as edits. A page can be filled and queried before its controls exist; then the held values
 * alone are used.
 */
#include "panels/effect_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "controls/general_edit.h"
#include "quorith/numbers.h"

namespace {

// An edit shows the held value, or nothing when its load flag is 0.
void ShowEdit(CGeneralEdit* edit, double& value, int loadFlag) { g_ShowEditValue(edit, value, loadFlag); }

}  // namespace

// ---- automatic jumps ------------------------------------------------------------------------------

CEffectJumpDlg::CEffectJumpDlg(QWidget* parent) : CEffectPage(IDD, parent) { m_ChangeFlags.SetAll(0); }

// Fills the held values and touches no control, so it may run before InitControls, which shows the
// result. The flags given here become the load flags: a 0 makes ShowValues show that value blank
// or cleared, as for a selection whose objects differ.
void CEffectJumpDlg::SetPara(CEffectJump para, CEffectJumpData flags)
{
    m_bUse = para.m_bUse;
    m_nMeasure = para.m_nMeasure;
    m_dMaxStitch = g_RecordToMm(para.m_nMaxStitch);
    m_dJumpLength = g_RecordToMm(para.m_nJumpLength);
    m_LoadFlags = flags;
}

// AddSwitch and ConnectPictureGroup take the held members and change flags by reference, so their
// click handlers write straight into this page and no handler is needed here.
void CEffectJumpDlg::InitControls()
{
    m_checkUse = AddSwitch(0, 0, 3531, g_ResText(55045), m_bUse, m_ChangeFlags.m_bUse);
    // The limit counts hundredths of a millimetre. Dividing by 100.0 and not by 100 keeps the
    // fraction: 1210 bounds the edit at 12.1, where an integer division would give 12.
    m_editMaxStitch = AddEditRow(1, {55046, 3539, 0.1, m_nMaxStitchLimit / 100.0, 0.1, 1, IDS_UNIT_MM},
                                 m_ChangeFlags.m_bMaxStitch, 3532);
    m_editJumpLength = AddEditRow(2, {55047, 3541, 0.1, m_nMaxJumpLimit / 100.0, 0.1, 1, IDS_UNIT_MM},
                                  m_ChangeFlags.m_bJumpLength, 3533);
    QGridLayout* group = AddGroup(3, 0, 1, 3, 3536, g_ResText(55048));
    m_btnMeasure[0] = AddPictureButton(group, 0, 0, 3537, g_LoadEffectBitmap(181));
    // AddLabel places its label in the page's own grid, here at 0, 0 as a mere stopover; Into then
    // moves it beside its picture in the group's grid.
    Into(group, 0, 1, AddLabel(0, 0, g_ResText(55049), 3534))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_btnMeasure[1] = AddPictureButton(group, 1, 0, 3538, g_LoadEffectBitmap(182));
    Into(group, 1, 1, AddLabel(0, 0, g_ResText(55050), 3535))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ConnectPictureGroup(m_btnMeasure, 2, m_nMeasure, m_ChangeFlags.m_bMeasure, false, false);
    FinishGrid();
    // Comes last because ShowValues uses every control without a null check.
    ShowValues();
}

// Shows the held values by their load flags. The edits get their upper bounds before their
// numbers, so that a number goes into an edit that already has the current limits.
void CEffectJumpDlg::ShowValues()
{
    // The machine's limits may have changed since the page was built.
    m_editMaxStitch->m_dMax = m_nMaxStitchLimit / 100.0;
    m_editJumpLength->m_dMax = m_nMaxJumpLimit / 100.0;
    ShowEdit(m_editMaxStitch, m_dMaxStitch, m_LoadFlags.m_bMaxStitch);
    ShowEdit(m_editJumpLength, m_dJumpLength, m_LoadFlags.m_bJumpLength);
    g_ShowPictureButtons(m_btnMeasure, 2, m_nMeasure, m_LoadFlags.m_bMeasure);
    g_ShowCheck(m_checkUse, m_bUse, m_LoadFlags.m_bUse);
}

// Replaces all that the page holds, including numbers typed but not yet read, so a caller that
// still wants those must call GetPara first.
void CEffectJumpDlg::UpdatePara(CEffectJump para, CEffectJumpData flags)
{
    Refresh([&] {
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

void CEffectJumpDlg::ReadEdits()
{
    // Before InitControls the edit pointers are null and the held values are already the current
    // ones, so there is nothing to read.
    if (!IsCreated()) return;
    // The held value goes in as well as the edit and comes back as the result, so the member stays
    // meaningful when the edit has no number to give.
    m_dMaxStitch = g_ReadEditValue(m_editMaxStitch, m_dMaxStitch, m_ChangeFlags.m_bMaxStitch);
    m_dJumpLength = g_ReadEditValue(m_editJumpLength, m_dJumpLength, m_ChangeFlags.m_bJumpLength);
}

// Reads the edits first, since typed numbers are not yet in the held values. The flags handed out
// are the change flags, not the load flags, so the caller learns what the user touched; they are
// not cleared here, and a second call reports them again.
void CEffectJumpDlg::GetPara(CEffectJump& para, CEffectJumpData& flags)
{
    ReadEdits();
    para.m_bUse = m_bUse;
    para.m_nMeasure = g_LowByte(m_nMeasure);
    para.m_nMaxStitch = g_MmToRecord(m_dMaxStitch);
    para.m_nJumpLength = g_MmToRecord(m_dJumpLength);
    flags = m_ChangeFlags;
}

// ---- pull compensation ----------------------------------------------------------------------------

CEffectCompensateDlg::CEffectCompensateDlg(QWidget* parent) : CEffectPage(IDD, parent) { m_ChangeFlags.SetAll(0); }

// The side is held as the index of its list item, so it needs no conversion; the amount is held in
// the unit of its edit.
void CEffectCompensateDlg::SetPara(CEffectCompensate para, CEffectCompensateData flags)
{
    m_bUse = para.m_bUse;
    m_nSide = para.m_nSide;
    m_dAmount = g_RecordToMm(para.m_nAmount);
    m_LoadFlags = flags;
}

void CEffectCompensateDlg::InitControls()
{
    m_checkUse = AddSwitch(0, 0, 3605, g_ResText(55051), m_bUse, m_ChangeFlags.m_bUse);
    AddLabel(1, 0, g_ResText(55052), 3601);
    m_comboSide = AddCombo(1, 1, 3603, {g_ResText(50579), g_ResText(50580), g_ResText(50581)});
    // The amount is signed: the edit takes -2.0 to 2.0 in steps of 0.01.
    m_editAmount = AddEditRow(2, {55053, 3604, -2.0, 2.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bAmount, 3602);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so showing a
    // value from ShowValues does not come back here as an edit.
    connect(m_comboSide, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index <= 2) m_nSide = index;
        ChoiceChanged(m_ChangeFlags.m_bSide);
    });
    FinishGrid();
    ShowValues();
}

// With a load flag of 0 the edit is blank, the list has no selection and the box is cleared, while
// the members keep their values.
void CEffectCompensateDlg::ShowValues()
{
    ShowEdit(m_editAmount, m_dAmount, m_LoadFlags.m_bAmount);
    g_ShowComboIndex(m_comboSide, m_nSide, m_LoadFlags.m_bSide);
    g_ShowCheck(m_checkUse, m_bUse, m_LoadFlags.m_bUse);
}

void CEffectCompensateDlg::UpdatePara(CEffectCompensate para, CEffectCompensateData flags)
{
    Refresh([&] {
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

// The side and the switch are kept up to date by their handlers, so the amount is all that has to
// be fetched. OnDestroy calls this too, which saves a typed amount before the controls go.
void CEffectCompensateDlg::ReadEdits()
{
    if (IsCreated()) m_dAmount = g_ReadEditValue(m_editAmount, m_dAmount, m_ChangeFlags.m_bAmount);
}

void CEffectCompensateDlg::GetPara(CEffectCompensate& para, CEffectCompensateData& flags)
{
    ReadEdits();
    para.m_bUse = m_bUse;
    // The record's field is 8 bits wide and the list yields 0 to 2, so taking the low byte loses
    // nothing for a choice made on the page.
    para.m_nSide = g_LowByte(m_nSide);
    para.m_nAmount = g_MmToRecord(m_dAmount);
    flags = m_ChangeFlags;
}

// ---- short stitches -------------------------------------------------------------------------------

namespace {

// Edit ids of the table, row after row.
const int kPercentIds[SHORT_PERCENT_COUNT] = {3565, 3566, 3571, 3567, 3572, 3575, 3568,
                                              3573, 3576, 3578, 3569, 3574, 3577, 3579, 3581};

}  // namespace

// With all change flags at 0, a GetPara before the first edit reports nothing as touched, even
// though the held values already have defaults.
CEffectShortDlg::CEffectShortDlg(QWidget* parent) : CEffectPage(IDD, parent) { m_ChangeFlags.SetAll(0); }

// Threshold and percentages are whole numbers in the record but are held as doubles, the type the
// edits work with; GetPara turns them back.
void CEffectShortDlg::SetPara(CEffectShort para, CEffectShortData flags)
{
    m_bUse = para.m_bUse;
    m_nShortType = para.m_nShortType;
    m_dThreshold = para.m_nThreshold;
    m_nMaxCount = para.m_nMaxCount;
    for (int i = 0; i < SHORT_PERCENT_COUNT; ++i) m_dPercent[i] = para.m_anPercent[i];
    m_LoadFlags = flags;
}

// Builds the switch, the two lists, the threshold and a triangular table of percentages. The
// table's cells are numbered row after row, and kPercentIds, m_dPercent and the record's array all
// share that numbering.
void CEffectShortDlg::InitControls()
{
    m_checkUse = AddSwitch(0, 0, 3561, g_ResText(55054), m_bUse, m_ChangeFlags.m_bUse);
    AddLabel(1, 0, g_ResText(55055), 3591);
    m_comboType = AddCombo(1, 1, 3562, {g_ResText(50558), g_ResText(50559)});
    m_editThreshold = AddEditRow(2, {55056, 3564, 20, 99, 1, 0, IDS_UNIT_PERCENT}, m_ChangeFlags.m_bThreshold, 3592);
    AddLabel(3, 0, g_ResText(55057), 3593);
    m_comboMaxCount = AddCombo(3, 1, 3563, {"1", "2", "3", "4", "5"});
    m_comboMaxCount->setEditable(true);
    // An index of -1 leaves the list without a selection until ShowValues picks one, so a mixed
    // selection does not look like a count of 1.
    m_comboMaxCount->setCurrentIndex(-1);
    connect(m_comboType, &QComboBox::activated, this, [this](int index) {
        m_nShortType = index;
        ChoiceChanged(m_ChangeFlags.m_bShortType);
    });
    connect(m_comboMaxCount, &QComboBox::activated, this, [this](int index) {
        // The list starts at 1, so index 0 stands for a count of 1 and index 4 for 5. ShowValues
        // subtracts the 1 again.
        m_nMaxCount = index + 1;
        ChoiceChanged(m_ChangeFlags.m_bMaxCount);
    });

    QGridLayout* table = AddGroup(4, 0, 1, 3, 3594, g_ResText(55058));
    Into(table, 0, 0, AddLabel(0, 0, QStringLiteral("ID"), 3587));
    const int columnIds[5] = {3595, 3588, 3589, 3590, 3596};
    const int rowIds[5] = {3582, 3583, 3584, 3585, 3586};
    for (int c = 0; c < 5; ++c)
        Into(table, 0, c + 1, AddLabel(0, 0, g_ResText(55059).arg(c + 1), columnIds[c]))->setAlignment(Qt::AlignCenter);
    // n runs on across the rows and is not reset. Row r has r + 1 cells, which makes 1 + 2 + 3 + 4
    // + 5 = 15 in all, and starts at r * (r + 1) / 2: for r = 3, c = 1 that is 6 + 1 = 7, the cell
    // with id 3573.
    int n = 0;
    for (int r = 0; r < 5; ++r) {
        Into(table, r + 1, 0, AddLabel(0, 0, QString::number(r + 1), rowIds[r]));
        for (int c = 0; c <= r; ++c, ++n) {
            // All cells share one change flag, so an edit in any of them marks the whole table as
            // changed, and GetPara hands out all the percentages together.
            m_editPercent[n] = AddEdit(0, 0, kPercentIds[n], 50, 95, 1, 0, m_ChangeFlags.m_bPercent);
            Into(table, r + 1, c + 1, m_editPercent[n]);
        }
    }
    FinishGrid();
    ShowValues();
    // Shown only by the first build: a mixed on switch.
    if (!m_LoadFlags.m_bUse) m_checkUse->setCheckState(Qt::PartiallyChecked);
}

void CEffectShortDlg::ShowValues()
{
    g_ShowComboIndex(m_comboType, m_nShortType, m_LoadFlags.m_bShortType);
    // A held count of 5 selects index 4. A count of 0 gives -1, which lies outside the list and
    // leaves the selection as it was.
    g_ShowComboIndex(m_comboMaxCount, m_nMaxCount - 1, m_LoadFlags.m_bMaxCount);
    ShowEdit(m_editThreshold, m_dThreshold, m_LoadFlags.m_bThreshold);
    g_ShowCheck(m_checkUse, m_bUse, m_LoadFlags.m_bUse);
    // The table always shows the held values, even for a mixed selection.
    for (int i = 0; i < SHORT_PERCENT_COUNT; ++i) m_editPercent[i]->SetValue(m_dPercent[i]);
}

void CEffectShortDlg::UpdatePara(CEffectShort para, CEffectShortData flags)
{
    Refresh([&] {
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

// The table has one flag for fifteen cells, so the cells are read with a flag of their own in
// place of m_bPercent; what happens to one cell then cannot change the flag of the table.
void CEffectShortDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dThreshold = g_ReadEditValue(m_editThreshold, m_dThreshold, m_ChangeFlags.m_bThreshold);
    for (int i = 0; i < SHORT_PERCENT_COUNT; ++i) {
        // One emptied cell keeps its value without dropping the rest of the table.
        int keep = 1;
        m_dPercent[i] = g_ReadEditValue(m_editPercent[i], m_dPercent[i], keep);
    }
}

// Fills the record from the held values after reading the edits. The doubles go back to whole
// numbers through g_FloatToInt.
void CEffectShortDlg::GetPara(CEffectShort& para, CEffectShortData& flags)
{
    ReadEdits();
    para.m_bUse = m_bUse;
    para.m_nShortType = m_nShortType;
    para.m_nThreshold = (int)g_FloatToInt(m_dThreshold);
    para.m_nMaxCount = m_nMaxCount;
    for (int i = 0; i < SHORT_PERCENT_COUNT; ++i) para.m_anPercent[i] = (int)g_FloatToInt(m_dPercent[i]);
    flags = m_ChangeFlags;
}

// Expects a key event, since it casts without looking at the type; eventFilter therefore tests for
// KeyPress first. Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
bool CEffectShortDlg::IsEnter(QEvent* event)
{
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Sees keys before the watched control does. For Enter it posts the apply when a host is found,
// then returns false so that the control still gets the key; the base filter is skipped for Enter
// and handles all other events.
bool CEffectShortDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsEnter(event)) {
        if (FindHost()) PostParaApply();
        return false;
    }
    return CEffectPage::eventFilter(watched, event);
}

void CEffectShortDlg::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event)) {
        // A key a child passed on was posted when the child saw it.
        if (hasFocus() && FindHost()) PostParaApply();
        // An ignored key event travels on to the parent widget, so Enter stays usable further up.
        // The base handler is not called for it.
        event->ignore();
        return;
    }
    CEffectPage::keyPressEvent(event);
}

// ---- gradient fill --------------------------------------------------------------------------------

CEffectDegradeDlg::CEffectDegradeDlg(QWidget* parent) : CEffectPage(IDD, parent) { m_ChangeFlags.SetAll(0); }

// The style is held as a button index from 0 to 7, the spacings in the unit of their edits.
void CEffectDegradeDlg::SetPara(CEffectDegrade para, CEffectDegradeData flags)
{
    m_bUse = para.m_bUse;
    m_nStyle = para.m_nStyle;
    m_dMaxSpacing = g_RecordToMm(para.m_nMaxSpacing);
    m_dMinSpacing = g_RecordToMm(para.m_nMinSpacing);
    m_LoadFlags = flags;
}

void CEffectDegradeDlg::InitControls()
{
    m_checkUse = AddSwitch(0, 0, 3611, g_ResText(55060), m_bUse, m_ChangeFlags.m_bUse);
    QGridLayout* styles = AddGroup(1, 0, 1, 3, 3612, g_ResText(55061));
    // The ids skip 3620 and the pictures skip 187, so both are listed and not counted up. Button i
    // goes to row i / 4, column i % 4: i = 5 is row 1, column 1, with id 3618 and picture 189. The
    // position in these tables is the style value that gets stored.
    const int ids[8] = {3613, 3614, 3615, 3616, 3617, 3618, 3619, 3621};
    const unsigned pictures[8] = {183, 184, 185, 186, 188, 189, 190, 191};
    for (int i = 0; i < 8; ++i)
        m_btnStyle[i] = AddPictureButton(styles, i / 4, i % 4, ids[i], g_LoadEffectBitmap(pictures[i]));
    ConnectPictureGroup(m_btnStyle, 8, m_nStyle, m_ChangeFlags.m_bStyle, true, false);
    QGridLayout* values = AddGroup(2, 0, 1, 3, 3626, g_ResText(55062));
    Into(values, 0, 0, AddLabel(0, 0, g_ResText(55063), 3622));
    // The edits are made by the page's helper and then moved, as AddEdit knows only the page's
    // grid; Into returns the widget, so the member can be set in the same step.
    m_editMaxSpacing = Into(values, 0, 1, AddEdit(0, 0, 3624, 0.01, 20.0, 0.01, 2, m_ChangeFlags.m_bMaxSpacing));
    Into(values, 0, 2, AddUnit(0, 0));
    Into(values, 1, 0, AddLabel(0, 0, g_ResText(55064), 3623));
    m_editMinSpacing = Into(values, 1, 1, AddEdit(0, 0, 3625, 0.01, 20.0, 0.01, 2, m_ChangeFlags.m_bMinSpacing));
    Into(values, 1, 2, AddUnit(0, 0));
    FinishGrid();
    ShowValues();
}

// A style outside 0 to 7 leaves the buttons as they are, while the rest of the page still follows
// the new values.
void CEffectDegradeDlg::ShowValues()
{
    ShowEdit(m_editMaxSpacing, m_dMaxSpacing, m_LoadFlags.m_bMaxSpacing);
    ShowEdit(m_editMinSpacing, m_dMinSpacing, m_LoadFlags.m_bMinSpacing);
    g_ShowPictureButtons(m_btnStyle, 8, m_nStyle, m_LoadFlags.m_bStyle);
    g_ShowCheck(m_checkUse, m_bUse, m_LoadFlags.m_bUse);
}

void CEffectDegradeDlg::UpdatePara(CEffectDegrade para, CEffectDegradeData flags)
{
    Refresh([&] {
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

// The style and the switch are already held, so only the two spacings are fetched.
void CEffectDegradeDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dMaxSpacing = g_ReadEditValue(m_editMaxSpacing, m_dMaxSpacing, m_ChangeFlags.m_bMaxSpacing);
    m_dMinSpacing = g_ReadEditValue(m_editMinSpacing, m_dMinSpacing, m_ChangeFlags.m_bMinSpacing);
}

void CEffectDegradeDlg::GetPara(CEffectDegrade& para, CEffectDegradeData& flags)
{
    ReadEdits();
    para.m_bUse = m_bUse;
    para.m_nStyle = g_LowByte(m_nStyle);
    para.m_nMaxSpacing = g_MmToRecord(m_dMaxSpacing);
    para.m_nMinSpacing = g_MmToRecord(m_dMinSpacing);
    flags = m_ChangeFlags;
}

// ---- defined split --------------------------------------------------------------------------------

CEffectDefSplitDlg::CEffectDefSplitDlg(QWidget* parent) : CEffectPage(IDD, parent) { m_ChangeFlags.SetAll(0); }

// Both values are plain switches, so nothing is converted, and with no edits on the page there is
// nothing to read back later.
void CEffectDefSplitDlg::SetPara(CEffectDefSplit para, CEffectDefSplitData flags)
{
    m_bUse = para.m_bUse;
    m_bAlternate = para.m_bAlternate;
    m_LoadFlags = flags;
}

// Connects its boxes to OnClick and not through AddSwitch, because clicks are to be reported only
// after the first refresh.
void CEffectDefSplitDlg::InitControls()
{
    m_checkUse = AddCheck(0, 0, 3730, g_ResText(55065));
    m_checkAlternate = AddCheck(1, 0, 3731, g_ResText(55066));
    // Column 0 becomes a narrow margin of at least 12 pixels. The second box is taken out of it
    // and put back from column 1 on, which shows it indented below the first.
    Grid()->setColumnMinimumWidth(0, 12);
    Grid()->removeWidget(m_checkAlternate);
    Grid()->addWidget(m_checkAlternate, 1, 1, 1, 2);
    connect(m_checkUse, &QCheckBox::clicked, this, [this] { OnClick(m_checkUse, m_bUse, m_ChangeFlags.m_bUse); });
    connect(m_checkAlternate, &QCheckBox::clicked, this,
            [this] { OnClick(m_checkAlternate, m_bAlternate, m_ChangeFlags.m_bAlternate); });
    FinishGrid();
    ShowValues();
}

void CEffectDefSplitDlg::ShowValues()
{
    g_ShowCheck(m_checkUse, m_bUse, m_LoadFlags.m_bUse);
    g_ShowCheck(m_checkAlternate, m_bAlternate, m_LoadFlags.m_bAlternate);
}

// The new state is stored even before the first refresh, so GetPara returns it; it is just not
// flagged or reported until m_bRefreshed is set.
void CEffectDefSplitDlg::OnClick(QCheckBox* check, int& value, int& changeFlag)
{
    value = check->isChecked() ? 1 : 0;
    if (m_bRefreshed) ChoiceChanged(changeFlag);
}

void CEffectDefSplitDlg::UpdatePara(CEffectDefSplit para, CEffectDefSplitData flags)
{
    Refresh([&] {
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
    // Set after Refresh has returned, so that nothing done during the first refresh is reported as
    // an edit.
    m_bRefreshed = 1;
}

void CEffectDefSplitDlg::GetPara(CEffectDefSplit& para, CEffectDefSplitData& flags)
{
    para.m_bUse = m_bUse;
    para.m_bAlternate = m_bAlternate;
    flags = m_ChangeFlags;
}

// ---- corner treatment -----------------------------------------------------------------------------

namespace {

// One row of the table that drives the seven number edits. The member pointers name the record
// field and its flag, which lets the same loops build, show, read and store every edit. An entry's
// position is its E_* index, also used for m_edit and m_dValue, so the table and the enum must
// keep the same order.
struct AngleEdit {
    int id;
    int labelId;
    int text;  // the label's text id
    int unit;  // the unit's text id
    int row;
    double min, max, step;
    int precision;
    double scale;  // record units per held unit
    int CEffectSmartAngle::*field;
    int CEffectSmartAngleData::*flag;
};

// In the page's order of edits (CEffectSmartAngleDlg::E_*); rows top to bottom: overlapped,
// mitred, capped corner.
const AngleEdit kAngleEdits[CEffectSmartAngleDlg::E_COUNT] = {
    {3715, 3720, 55067, 55021, 5, 1, 179, 1, 0, 1, &CEffectSmartAngle::m_nMitreAngle,
     &CEffectSmartAngleData::m_bMitreAngle},
    {3716, 3721, 55068, 55203, 6, 0.01, 5.0, 0.01, 2, 100, &CEffectSmartAngle::m_nMitreOverlap,
     &CEffectSmartAngleData::m_bMitreOverlap},
    {3717, 3722, 55069, 55021, 9, 1, 179, 1, 0, 1, &CEffectSmartAngle::m_nCapAngle,
     &CEffectSmartAngleData::m_bCapAngle},
    {3718, 3723, 55068, 55070, 10, 1, 10, 1, 0, 1, &CEffectSmartAngle::m_nCapRows, &CEffectSmartAngleData::m_bCapRows},
    {3719, 3724, 55071, 55203, 11, 0.01, 25.5, 0.01, 2, 10, &CEffectSmartAngle::m_nCapMaxLength,
     &CEffectSmartAngleData::m_bCapMaxLength},
    {3713, 3726, 55072, 55021, 1, 1, 179, 1, 0, 1, &CEffectSmartAngle::m_nMaxAngle,
     &CEffectSmartAngleData::m_bMaxAngle},
    {3714, 3727, 55073, 55204, 2, 1, 500, 1, 0, 1, &CEffectSmartAngle::m_nMaxExtension,
     &CEffectSmartAngleData::m_bMaxExtension},
};

}  // namespace

CEffectSmartAngleDlg::CEffectSmartAngleDlg(QWidget* parent) : CEffectPage(IDD, parent) { m_ChangeFlags.SetAll(0); }

void CEffectSmartAngleDlg::SetPara(CEffectSmartAngle para, CEffectSmartAngleData flags)
{
    m_bMitre = para.m_bMitre;
    m_bCap = para.m_bCap;
    m_bOverlap = para.m_bOverlap;
    // scale is a double, so the division keeps the fraction: a stored cap length of 85 with scale
    // 10 is held as 8.5.
    for (int i = 0; i < E_COUNT; ++i) m_dValue[i] = para.*kAngleEdits[i].field / kAngleEdits[i].scale;
    m_LoadFlags = flags;
}

void CEffectSmartAngleDlg::InitControls()
{
    m_checkOverlap = AddCheck(0, 0, 3710, g_ResText(55074));
    m_checkMitre = AddCheck(4, 0, 3711, g_ResText(55075));
    m_checkCap = AddCheck(8, 0, 3712, g_ResText(55076));
    // Rows 3 and 7 are left free by the table, so the lines part the three kinds: rows 0 to 2, 4
    // to 6 and 8 to 11.
    for (int row : {3, 7}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        Grid()->addWidget(line, row, 0, 1, 3);
    }
    for (int i = 0; i < E_COUNT; ++i) {
        const AngleEdit& e = kAngleEdits[i];
        AddLabel(e.row, 0, g_ResText(e.text), e.labelId);
        m_edit[i] = AddEdit(e.row, 1, e.id, e.min, e.max, e.step, e.precision, m_ChangeFlags.*e.flag);
        AddUnit(e.row, 2, g_ResText(e.unit));
    }
    connect(m_checkOverlap, &QCheckBox::clicked, this, [this] { OnKind(m_checkOverlap, m_bOverlap, m_ChangeFlags.m_bOverlap); });
    connect(m_checkMitre, &QCheckBox::clicked, this, [this] { OnKind(m_checkMitre, m_bMitre, m_ChangeFlags.m_bMitre); });
    connect(m_checkCap, &QCheckBox::clicked, this, [this] { OnKind(m_checkCap, m_bCap, m_ChangeFlags.m_bCap); });
    FinishGrid();
    ShowValues();
}

void CEffectSmartAngleDlg::ShowValues()
{
    for (int i = 0; i < E_COUNT; ++i) ShowEdit(m_edit[i], m_dValue[i], m_LoadFlags.*kAngleEdits[i].flag);
    ShowChecks();
    EnableEdits();
}

// The change flag counts as well as the load flag. For a mixed selection the load flag stays 0
// after a click, and without the change flag a box just turned on would be shown cleared again.
void CEffectSmartAngleDlg::ShowChecks()
{
    g_ShowCheck(m_checkOverlap, m_bOverlap, m_LoadFlags.m_bOverlap || m_ChangeFlags.m_bOverlap);
    g_ShowCheck(m_checkMitre, m_bMitre, m_LoadFlags.m_bMitre || m_ChangeFlags.m_bMitre);
    g_ShowCheck(m_checkCap, m_bCap, m_LoadFlags.m_bCap || m_ChangeFlags.m_bCap);
}

// Follows the held switches and not the load flags, so it must run after those have changed.
void CEffectSmartAngleDlg::EnableEdits()
{
    for (int i : {E_MAX_ANGLE, E_MAX_EXTENSION}) m_edit[i]->setEnabled(m_bOverlap == 1);
    for (int i : {E_MITRE_ANGLE, E_MITRE_OVERLAP}) m_edit[i]->setEnabled(m_bMitre == 1);
    for (int i : {E_CAP_ANGLE, E_CAP_ROWS, E_CAP_MAX_LENGTH}) m_edit[i]->setEnabled(m_bCap == 1);
}

// Tells the kinds apart by address, so value must be the member itself and not a copy. Mitred and
// capped corners may be on together, and turning a kind off leaves the others alone. The flags are
// set before ShowChecks because that reads them. setChecked emits no clicked signal, so the boxes
// changed there do not call this again.
void CEffectSmartAngleDlg::OnKind(QCheckBox* check, int& value, int& changeFlag)
{
    value = check->isChecked() ? 1 : 0;
    if (value) {
        if (&value == &m_bOverlap) {
            m_bMitre = m_bCap = 0;
            if (m_bLive) m_ChangeFlags.m_bMitre = m_ChangeFlags.m_bCap = 1;
        } else {
            m_bOverlap = 0;
            if (m_bLive) m_ChangeFlags.m_bOverlap = 1;
        }
    }
    if (m_bLive) changeFlag = 1;
    // The boxes follow the held switches; the typed numbers stay as they are.
    ShowChecks();
    EnableEdits();
    ChoiceChanged(changeFlag);
}

void CEffectSmartAngleDlg::UpdatePara(CEffectSmartAngle para, CEffectSmartAngleData flags)
{
    Refresh([&] {
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

// Reads all seven edits, those of switched-off kinds included, so their numbers are kept for when
// the kind is turned on again.
void CEffectSmartAngleDlg::ReadEdits()
{
    if (!IsCreated()) return;
    for (int i = 0; i < E_COUNT; ++i)
        m_dValue[i] = g_ReadEditValue(m_edit[i], m_dValue[i], m_ChangeFlags.*kAngleEdits[i].flag);
}

void CEffectSmartAngleDlg::GetPara(CEffectSmartAngle& para, CEffectSmartAngleData& flags)
{
    ReadEdits();
    para.m_bMitre = m_bMitre;
    para.m_bCap = m_bCap;
    para.m_bOverlap = m_bOverlap;
    // The inverse of SetPara: a held 8.0 with scale 10 is stored as 80, and 0.50 with scale 100 as
    // 50.
    for (int i = 0; i < E_COUNT; ++i)
        para.*kAngleEdits[i].field = (int)g_FloatToInt(m_dValue[i] * kAngleEdits[i].scale);
    flags = m_ChangeFlags;
}

/*
 * Edits the parameters of a tatami fill: spacing, stitch lengths, row offsets by two factors or a
 * library pattern, and the return stitch. SetPara and UpdatePara turn a record into member values,
 * InitControls and ShowValues bring these to the widgets, and GetPara reads the edits back and
 * returns a record. Two flag sets travel with the values: the load flags say which values can be
 * shown, the change flags which ones were edited. UpdatePara clears m_bLive while it refills the
 * controls, so that a refresh is not taken for an edit. A pattern is known by its row in the
 * sorted title list as well as by its period and offsets.
 */
#include "panels/tatami_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/library/pattern_dialog.h"
#include "fendral/libraryfiles.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "panels/pattern_preview.h"

namespace {

// Both directions go through UTF-8, so a title with non-ASCII characters comes back as the same
// name when it is used to read the pattern.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// The tatami library's titles as the sorted list shows them.
QStringList TatamiTitles()
{
    CStringList names;
    g_GetTatamiFileName(names);
    QStringList out;
    for (POSITION pos = names.GetHeadPosition(); pos;) out << Q(names.GetNext(pos));
    // The order carries meaning: m_nPatternIndex is a row of this sorted list, so another
    // comparison would make a stored index select a different pattern.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

}  // namespace

// The change flags are cleared by hand because they must report nothing until an edit is made; the
// load flags keep their default state.
CStitchTatamiDlg::CStitchTatamiDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

// Only stores the values and touches no widget, so it can run before InitControls; UpdatePara adds
// the refresh. The change flags stay as they are.
void CStitchTatamiDlg::SetPara(CStitchTatami para, CStitchTatamiData flags)
{
    m_nReturnKind = para.m_nReturnKind;
    m_nOffsetMode = para.m_nOffsetMode;
    m_dSpacing = g_RecordToMm(para.m_nSpacing);
    m_dStitchLength = g_RecordToMm(para.m_nStitchLength);
    m_dMinStitch = g_RecordToMm(para.m_nMinStitch);
    // The two offset factors pass through the same conversion as the lengths, and GetStoredPara
    // reverses it, so both places must change together.
    m_dOffsetA = g_RecordToMm(para.m_nOffsetA);
    m_dOffsetB = g_RecordToMm(para.m_nOffsetB);
    m_nRandomFactor = para.m_nRandomFactor;
    m_nPatternIndex = para.m_nPatternIndex;
    m_nPatternPeriod = para.m_nPatternPeriod;
    // Copies the whole array and not just the first m_nPatternPeriod entries, so the entries past
    // the period return unchanged in GetStoredPara.
    std::copy(std::begin(para.m_nPatternOffsets), std::end(para.m_nPatternOffsets), m_nPatternOffsets);
    m_LoadFlags = flags;
}

void CStitchTatamiDlg::InitControls()
{
    m_editSpacing = AddEditRow(0, {55077, 3240, 0.01, 100.0, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bSpacing, 3248);
    m_editRandom = AddEditRow(1, {55090, 3241, 0.0, 100.0, 1.0, 0, IDS_UNIT_PERCENT},
                              m_ChangeFlags.m_bRandomFactor, 3249);
    m_editStitchLength = AddEditRow(2, {55083, 3242, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM},
                                    m_ChangeFlags.m_bStitchLength, 3250);
    m_editMinStitch = AddEditRow(3, {55175, 3243, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bMinStitch, 3251);

    auto radio = [this](int row, int id, int text) {
        auto* r = new QRadioButton(g_ResText(text), this);
        r->setObjectName(QString::number(id));
        // The panel sets and clears the three itself, so none may be checked.
        r->setAutoExclusive(false);
        r->installEventFilter(this);
        Grid()->addWidget(r, row, 0, 1, 3);
        return r;
    };
    m_radioFactors = radio(4, 3262, 55176);
    AddLabel(5, 0, QStringLiteral("A:"), 3256);
    m_editOffsetA = AddEdit(5, 1, 3244, 0.0, 1.0, 0.01, 2, m_ChangeFlags.m_bOffsetA);
    AddLabel(6, 0, QStringLiteral("B:"), 3257);
    m_editOffsetB = AddEdit(6, 1, 3245, 0.0, 1.0, 0.01, 2, m_ChangeFlags.m_bOffsetB);
    m_radioPattern = radio(7, 3267, 55177);
    m_comboPattern = AddCombo(8, 0, 3268, {});
    m_btnNewPattern = new QPushButton(g_ResText(55178), this);
    m_btnNewPattern->setObjectName(QStringLiteral("3269"));
    // An auto-default button in a dialog can be pressed by Enter, which would open the pattern
    // dialog from an edit.
    m_btnNewPattern->setAutoDefault(false);
    Grid()->addWidget(m_btnNewPattern, 9, 0);
    m_pPreview = new CPatternWnd(this);
    m_pPreview->setObjectName(QStringLiteral("1"));
    m_pPreview->setFixedSize(140, 96);
    m_pPreview->m_bEditable = 0;
    m_pPreview->LayoutColumns();
    // Stays hidden until ShowPattern shows it. It spans rows 8 and 9, beside the pattern list and
    // the new-pattern button.
    m_pPreview->hide();
    Grid()->addWidget(m_pPreview, 8, 1, 2, 3);

    auto* returns = new QWidget(this);
    returns->setObjectName(QStringLiteral("3255"));
    auto* row = new QHBoxLayout(returns);
    const int ids[3] = {3264, 3265, 3266};
    const unsigned pictures[3] = {180, 179, 178};
    // The loop index is itself the return kind that OnReturnKind stores, so the order of both
    // arrays matters. Ids and tooltips count up while pictures count down: kind 0 is button 3264
    // with picture 180, kind 2 is button 3266 with picture 178.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(returns);
        b->setObjectName(QString::number(ids[i]));
        b->setCheckable(true);
        b->setIcon(QIcon(QPixmap::fromImage(g_LoadPanelBitmap(pictures[i]))));
        b->setIconSize(QSize(24, 22));
        b->setToolTip(Q(g_LoadResString(50555 + i)));
        b->installEventFilter(this);
        row->addWidget(b);
        m_btnReturn[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { OnReturnKind(i); });
    }
    row->addStretch();
    Grid()->addWidget(returns, 10, 0, 1, 4);

    // The split-line mode and its angle and order have no visible control.
    m_radioSplit = radio(11, 3263, 55179);
    // The split controls are built although hidden, because ShowValues, ShowMode and the mode
    // handlers use their pointers without a null check.
    m_radioSplit->hide();
    m_editAngle = AddEdit(12, 1, 3246, 0.0, 360.0, 1.0, 0, m_ChangeFlags.m_bAngle);
    m_editAngle->hide();
    m_editOrder = AddEdit(13, 1, 3247, 0.0, 100.0, 1.0, 0, m_ChangeFlags.m_bOrder);
    m_editOrder->hide();
    FinishGrid();

    // The list must be filled before SelectPatternIndex, which checks the index against the row
    // count. Filling an empty combo also makes its first row current, and SelectPatternIndex then
    // sets the right row or none.
    ShowValues();
    FillPatternList();
    SelectPatternIndex();

    // The offset mode goes with its factors (and the hidden split values).
    for (CGeneralEdit* e : {m_editOffsetA, m_editOffsetB, m_editAngle, m_editOrder})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Sets the flag only; the mode that goes out with it is the one already held in
            // m_nOffsetMode.
            if (m_bLive) m_ChangeFlags.m_bOffsetMode = 1;
        });
    // Connected after the loop above, and Qt calls slots in the order of connection, so the mode
    // flag is already set when this notice goes out.
    connect(m_editOrder, &QLineEdit::textChanged, this, [this] {
        if (m_bLive && g_bPropertyChangeEffective) SendParaChanged();
    });
    // The signals clicked and activated come from the user and not from setChecked or
    // setCurrentIndex, so ShowMode and SelectPatternIndex can set these controls without running
    // the handlers.
    connect(m_radioFactors, &QRadioButton::clicked, this, &CStitchTatamiDlg::OnModeFactors);
    connect(m_radioSplit, &QRadioButton::clicked, this, &CStitchTatamiDlg::OnModeSplit);
    connect(m_radioPattern, &QRadioButton::clicked, this, &CStitchTatamiDlg::OnModePattern);
    connect(m_comboPattern, &QComboBox::activated, this, &CStitchTatamiDlg::OnPatternChosen);
    connect(m_btnNewPattern, &QPushButton::clicked, this, &CStitchTatamiDlg::OnNewPattern);
}

void CStitchTatamiDlg::ShowValues()
{
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_LoadFlags.m_bSpacing);
    g_ShowEditIntValue(m_editRandom, m_nRandomFactor, m_LoadFlags.m_bRandomFactor);
    g_ShowEditValue(m_editStitchLength, m_dStitchLength, m_LoadFlags.m_bStitchLength);
    g_ShowEditValue(m_editMinStitch, m_dMinStitch, m_LoadFlags.m_bMinStitch);
    g_ShowEditValue(m_editOffsetA, m_dOffsetA, m_LoadFlags.m_bOffsetA);
    g_ShowEditValue(m_editOffsetB, m_dOffsetB, m_LoadFlags.m_bOffsetB);
    // The panel holds no value for the split order, so this edit is only blanked when its flag is
    // clear.
    if (!m_LoadFlags.m_bOrder) m_editOrder->SetNoValue();
    ShowMode();
    ShowReturnKind();
}

void CStitchTatamiDlg::ShowMode()
{
    if (!m_LoadFlags.m_bOffsetMode) {
        // A selection that differs in the mode shows no mode.
        m_radioFactors->setChecked(false);
        m_radioSplit->setChecked(false);
        m_radioPattern->setChecked(false);
        return;
    }
    // Mode 0 is the two factors, 1 the split line, 2 the library pattern. Another value checks no
    // radio and leaves the controls below disabled.
    m_radioFactors->setChecked(m_nOffsetMode == 0);
    m_radioSplit->setChecked(m_nOffsetMode == 1);
    m_radioPattern->setChecked(m_nOffsetMode == 2);
    m_editOffsetA->setEnabled(m_nOffsetMode == 0);
    m_editOffsetB->setEnabled(m_nOffsetMode == 0);
    m_comboPattern->setEnabled(m_nOffsetMode == 2);
    m_btnNewPattern->setEnabled(m_nOffsetMode == 2);
    m_editOrder->setEnabled(m_nOffsetMode == 1);
    if (m_nOffsetMode == 2) {
        ShowPattern();
    } else {
        m_pPreview->hide();
    }
}

void CStitchTatamiDlg::ShowReturnKind()
{
    // With the load flag clear no button is checked, so differing return kinds are not shown as
    // one of them.
    for (int i = 0; i < 3; ++i) m_btnReturn[i]->setChecked(m_LoadFlags.m_bReturnKind && m_nReturnKind == i);
}

void CStitchTatamiDlg::ShowPattern()
{
    // The period is set first because the loop runs to the preview's own m_nPeriod.
    m_pPreview->SetPeriod(m_nPatternPeriod, FALSE);
    m_pPreview->LayoutColumns();
    for (int i = 0; i < m_pPreview->m_nPeriod; ++i) m_pPreview->SetColumnOffset(i, m_nPatternOffsets[i], FALSE);
    m_pPreview->show();
    m_pPreview->update();
}

// Clearing the list loses the selection, so a caller has to choose a row again, by index as in
// InitControls or by name as in OnNewPattern.
void CStitchTatamiDlg::FillPatternList()
{
    m_comboPattern->clear();
    m_comboPattern->addItems(TatamiTitles());
}

void CStitchTatamiDlg::SelectPatternIndex()
{
    // With five titles, index 4 selects the last row while 5 or -1 selects none; -1 is Qt's value
    // for no current item.
    const bool listed = m_LoadFlags.m_bPattern && m_nPatternIndex >= 0 && m_nPatternIndex < m_comboPattern->count();
    m_comboPattern->setCurrentIndex(listed ? m_nPatternIndex : -1);
}

void CStitchTatamiDlg::OnReturnKind(int kind)
{
    m_nReturnKind = kind;
    // A click on the button that is already chosen unchecks it, so the state of all three is set
    // again from the kind.
    for (int i = 0; i < 3; ++i) m_btnReturn[i]->setChecked(i == kind);
    if (parentWidget()) parentWidget()->setFocus();
    ChoiceChanged(m_ChangeFlags.m_bReturnKind);
}

void CStitchTatamiDlg::OnModeFactors()
{
    m_nOffsetMode = 0;
    // With auto-exclusion off, a click on the chosen radio would leave it unchecked, so it is
    // checked again here.
    m_radioFactors->setChecked(true);
    m_radioSplit->setChecked(false);
    m_radioPattern->setChecked(false);
    m_editOffsetA->setEnabled(true);
    m_editOffsetB->setEnabled(true);
    m_comboPattern->setEnabled(false);
    m_editOrder->setEnabled(false);
    m_pPreview->hide();
    ChoiceChanged(m_ChangeFlags.m_bOffsetMode);
}

// Belongs to the hidden split radio and is the one mode handler that enables the order edit.
void CStitchTatamiDlg::OnModeSplit()
{
    m_nOffsetMode = 1;
    m_radioFactors->setChecked(false);
    m_radioSplit->setChecked(true);
    m_radioPattern->setChecked(false);
    m_editOffsetA->setEnabled(false);
    m_editOffsetB->setEnabled(false);
    m_comboPattern->setEnabled(false);
    m_editOrder->setEnabled(true);
    m_pPreview->hide();
    ChoiceChanged(m_ChangeFlags.m_bOffsetMode);
}

// Can notify twice: once for the mode with the pattern already held, and again after the selected
// row's pattern has been read. With no row selected, or when the read fails, only the first notice
// goes out and the index stays.
void CStitchTatamiDlg::OnModePattern()
{
    m_nOffsetMode = 2;
    m_radioFactors->setChecked(false);
    m_radioSplit->setChecked(false);
    m_radioPattern->setChecked(true);
    m_editOffsetA->setEnabled(false);
    m_editOffsetB->setEnabled(false);
    m_editOrder->setEnabled(false);
    m_comboPattern->setEnabled(true);
    m_btnNewPattern->setEnabled(true);
    if (m_bLive) {
        m_ChangeFlags.m_bOffsetMode = 1;
        // The pattern is flagged along with the mode so that the mode does not go out without the
        // period and offsets it relies on.
        m_ChangeFlags.m_bPattern = 1;
        SendParaChanged();
    }
    const int sel = m_comboPattern->currentIndex();
    if (sel >= 0 && g_ReadTatamiPattern(m_nPatternPeriod, m_nPatternOffsets, C(m_comboPattern->itemText(sel)))) {
        m_nPatternIndex = sel;
        if (m_bLive) {
            m_ChangeFlags.m_bPattern = 1;
            SendParaChanged();
        }
    }
    ShowPattern();
}

// The index is stored only after the pattern was read; a failed read ends here with no flag and no
// notice.
void CStitchTatamiDlg::OnPatternChosen(int index)
{
    if (index < 0) return;
    if (!g_ReadTatamiPattern(m_nPatternPeriod, m_nPatternOffsets, C(m_comboPattern->itemText(index)))) return;
    m_nPatternIndex = index;
    if (m_bLive) {
        m_ChangeFlags.m_bPattern = 1;
        m_ChangeFlags.m_bOffsetMode = 1;
    }
    ShowPattern();
    if (m_bLive) SendParaChanged();
}

// The dialog starts from the current period and offsets and hands the chosen name back in the map.
// Any answer but IDOK leaves the panel as it was.
void CStitchTatamiDlg::OnNewPattern()
{
    QVariantList offsets;
    for (int v : m_nPatternOffsets) offsets << v;
    // The proposed name counts on from the list length: with 7 titles it is p08, with 12 it is
    // p013.
    QVariantMap values{
        {QStringLiteral("m_strName"), QStringLiteral("p0%1").arg(m_comboPattern->count() + 1)},
        {QStringLiteral("m_nCount"), m_nPatternPeriod},
        {QStringLiteral("m_nValues"), offsets},
    };
    if (g_DialogSeam().DoModal("CPatterndlg", values, this) != IDOK) return;
    const QString name = values.value(QStringLiteral("m_strName")).toString();
    FillPatternList();
    // The list is sorted, so a new title can land in any row and is looked up by name.
    const int at = m_comboPattern->findText(name);
    m_comboPattern->setCurrentIndex(at);
    // Takes the pattern from the library by its name, not from the values the dialog returned.
    if (!g_ReadTatamiPattern(m_nPatternPeriod, m_nPatternOffsets, C(name))) return;
    m_nPatternIndex = at;
    if (m_bLive) {
        m_ChangeFlags.m_bPattern = 1;
        m_ChangeFlags.m_bOffsetMode = 1;
    }
    ShowPattern();
    if (m_bLive) SendParaChanged();
}

// Before the controls exist the edit pointers are null, and OnDestroy or GetPara may still call
// this. Mode, return kind and pattern are not read here because their handlers store them at once.
void CStitchTatamiDlg::ReadEdits()
{
    if (!IsCreated()) return;
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, m_ChangeFlags.m_bSpacing);
    m_nRandomFactor = g_ReadEditInt(m_editRandom, m_nRandomFactor, m_ChangeFlags.m_bRandomFactor);
    m_dStitchLength = g_ReadEditValue(m_editStitchLength, m_dStitchLength, m_ChangeFlags.m_bStitchLength);
    m_dMinStitch = g_ReadEditValue(m_editMinStitch, m_dMinStitch, m_ChangeFlags.m_bMinStitch);
    m_dOffsetA = g_ReadEditValue(m_editOffsetA, m_dOffsetA, m_ChangeFlags.m_bOffsetA);
    m_dOffsetB = g_ReadEditValue(m_editOffsetB, m_dOffsetB, m_ChangeFlags.m_bOffsetB);
}

// Reading the edits first includes text typed since the last read; GetStoredPara alone returns the
// values as last stored.
void CStitchTatamiDlg::GetPara(CStitchTatami& para, CStitchTatamiData& flags)
{
    ReadEdits();
    GetStoredPara(para, flags);
}

void CStitchTatamiDlg::GetStoredPara(CStitchTatami& para, CStitchTatamiData& flags) const
{
    para.m_nReturnKind = (BYTE)(m_nReturnKind & 0xFF);
    para.m_nOffsetMode = (BYTE)(m_nOffsetMode & 0xFF);
    para.m_nSpacing = g_MmToRecord(m_dSpacing);
    para.m_nStitchLength = g_MmToRecord(m_dStitchLength);
    para.m_nMinStitch = g_MmToRecord(m_dMinStitch);
    para.m_nRandomFactor = m_nRandomFactor;
    para.m_nOffsetA = g_MmToRecord(m_dOffsetA);
    para.m_nOffsetB = g_MmToRecord(m_dOffsetB);
    para.m_nPatternIndex = m_nPatternIndex;
    para.m_nPatternPeriod = m_nPatternPeriod;
    std::copy(std::begin(m_nPatternOffsets), std::end(m_nPatternOffsets), para.m_nPatternOffsets);
    // The flags are handed out but not cleared, so a second call reports the same edits until
    // ClearChangeFlags or UpdatePara resets them.
    flags = m_ChangeFlags;
}

void CStitchTatamiDlg::UpdatePara(CStitchTatami para, CStitchTatamiData flags)
{
    // Must come first: filling the edits emits textChanged, and a live panel would flag the offset
    // mode and might send a notice.
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) {
        ShowValues();
        // The titles are not read again here, so the index is matched against the list as it was
        // last filled.
        SelectPatternIndex();
    }
    // Stays 0 when the controls are not built yet.
    m_bLive = IsCreated();
}

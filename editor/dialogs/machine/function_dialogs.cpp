/*
 * Builds the machine-function and stitch dialogs and moves their values between members and
 * controls. The constructors create the controls with numeric ids as object names, InitDialog
 * copies the members into them, and later code finds them again by the same ids. Choices made by
 * clicking are mostly stored in the members at once, while numeric edits are read only in accept,
 * before the base class's accept runs. Callers pass values in and out as the properties declared
 * in the header. g_RegisterMachineDialogs must run before a dialog can be opened by its class
 * name.
 */
#include "dialogs/machine/function_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/sequins/sequin_codes.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// String ids of the function names. Position i here, in kFunctionCodes, in kOffered and in kPreset
// means the same function, so a change of order has to be made in all four tables.
constexpr int kFunctionNameIds[kFunctionCount] = {50036, 50037, 50034, 50039, 50048, 50049, 50040, 50041, 50044};
// Insert positions offered by each function (bit 0 new position, bit 1 at the current stitch)
// and the position preset (-1 none).
constexpr int kOffered[kFunctionCount] = {3, 2, 2, 3, 1, 1, 3, 3, 3};
// A function that offers one position presets it: kOffered 2 goes with preset 1, and kOffered 1
// with preset 0. Where both are offered (3), -1 leaves the position as it was.
constexpr int kPreset[kFunctionCount] = {-1, 1, 1, -1, 0, 0, -1, -1, -1};

// String id of the message for an edit whose text is no number.
constexpr int kParseNumberText = 61715;

// The dialog owns the list as its parent. The object name is the id by which Control finds it
// later.
QListWidget* AddList(CCodeDialog* dlg, QGridLayout* grid, int row, int col, int id, int rowSpan = 1)
{
    auto* list = new QListWidget(dlg);
    list->setObjectName(QString::number(id));
    grid->addWidget(list, row, col, rowSpan, 1);
    return list;
}

// The button is in no group yet. Callers add it to a QButtonGroup, whose button ids are the values
// stored in the members.
QRadioButton* AddRadio(CCodeDialog* dlg, QGridLayout* grid, int row, int col, int id, const QString& text)
{
    auto* radio = new QRadioButton(text, dlg);
    radio->setObjectName(QString::number(id));
    grid->addWidget(radio, row, col);
    return radio;
}

}  // namespace

// The names are loaded on each call, in the order of kFunctionCodes, so a row in a list is also an
// index into the tables.
QStringList g_FunctionNames()
{
    QStringList out;
    for (int id : kFunctionNameIds) out << Q(g_LoadResString(id));
    return out;
}

// On failure the value is left untouched. On success it is brought within the edit's limits
// without a message: 20 in an edit limited to 12.1 gives 12.1. The text in the edit is not
// rewritten.
BOOL g_ExchangeEditNumber(CGeneralEdit* edit, double& value)
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    if (!ok) {
        g_DialogSeam().MessageBox(g_LoadResString(kParseNumberText), MB_OK | MB_ICONEXCLAMATION);
        // Focus and selection let the user type the right number straight over the refused text.
        edit->setFocus();
        edit->selectAll();
        return FALSE;
    }
    value = v;
    // A limit counts only while its check flag is set on the edit.
    if (edit->m_bCheckMin && value < edit->m_dMin) value = edit->m_dMin;
    if (edit->m_bCheckMax && value > edit->m_dMax) value = edit->m_dMax;
    return TRUE;
}

// ---- Insert machine function --------------------------------------------------------------------

CInsertFunDlg::CInsertFunDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53245));
    AddLabel(0, 0, g_DialogText(53246), 3759);
    m_wndList = AddList(this, Grid(), 1, 0, 3754, 2);
    m_radioPos[0] = AddRadio(this, Grid(), 1, 1, 3757, g_DialogText(53247));
    m_radioPos[1] = AddRadio(this, Grid(), 2, 1, 3758, g_DialogText(53248));
    // The group ids 0 and 1 are the very values of m_nInsertPos, so the click handler below can
    // store the id as it is.
    auto* group = new QButtonGroup(this);
    group->addButton(m_radioPos[0], 0);
    group->addButton(m_radioPos[1], 1);
    AddOkCancel(3, 0);
    // idClicked comes from clicks, not from setChecked, so ShowInsertPos can set a button without
    // writing the member again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_nInsertPos = id; });
    // The chosen item, not the caret that the list's focus alone sets.
    connect(m_wndList, &QListWidget::itemSelectionChanged, this, [this] { OnSelectFunction(); });
    // The first press of the double-click has already selected the row, so OnSelectFunction has
    // stored its code by the time accept runs. With nothing selected there is no code, and the
    // dialog stays open.
    connect(m_wndList, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_wndList->selectedItems().isEmpty()) accept();
    });
}

void CInsertFunDlg::InitDialog()
{
    m_wndList->addItems(g_FunctionNames());
    // Hiding affects only the display: a preset still changes m_nInsertPos when a function is
    // chosen.
    if (!m_bShowPosition) {
        m_radioPos[0]->hide();
        m_radioPos[1]->hide();
    }
    m_radioPos[0]->setEnabled(false);
    m_radioPos[1]->setEnabled(false);
    // Shows the position handed in by the caller, even though neither button can be used until a
    // function is chosen.
    ShowInsertPos();
    // No code before a function is chosen.
    Control<QPushButton>(1)->setEnabled(false);
}

// Runs on each change of the selection. Both positions are switched off first, so an empty
// selection offers none. A chosen row then sets the code, the positions allowed for it, any preset
// and the OK button. Row 4, for example, gives code 4, enables only the new position and sets
// m_nInsertPos to 0.
void CInsertFunDlg::OnSelectFunction()
{
    m_radioPos[0]->setEnabled(false);
    m_radioPos[1]->setEnabled(false);
    const QList<QListWidgetItem*> chosen = m_wndList->selectedItems();
    const int pos = chosen.isEmpty() ? -1 : m_wndList->row(chosen.first());
    if (pos >= 0 && pos < kFunctionCount) {
        m_nFunction = kFunctionCodes[pos];
        // Row 1 has the mask 2: 2 & 1 is 0 and disables the new position, 2 & 2 enables the one at
        // the current stitch.
        m_radioPos[0]->setEnabled(kOffered[pos] & 1);
        m_radioPos[1]->setEnabled(kOffered[pos] & 2);
        if (kPreset[pos] >= 0) m_nInsertPos = kPreset[pos];
        Control<QPushButton>(1)->setEnabled(true);
    }
    // Has to come after the preset, so that the button shown matches the member.
    ShowInsertPos();
}

// The value may come from a caller, so it is checked before it serves as an index. Anything but 0
// or 1 leaves the buttons as they are.
void CInsertFunDlg::ShowInsertPos()
{
    if (m_nInsertPos == 0 || m_nInsertPos == 1) m_radioPos[m_nInsertPos]->setChecked(true);
}

// ---- Edit machine function ----------------------------------------------------------------------

CModifyFunDlg::CModifyFunDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53249));
    AddLabel(0, 0, g_DialogText(53246), 3789);
    AddList(this, Grid(), 1, 0, 3784, 4);
    AddLabel(0, 1, g_DialogText(53250), 3790);
    AddList(this, Grid(), 1, 1, 3785, 4);
    AddLabel(5, 1, g_DialogText(53251), 3791);
    AddList(this, Grid(), 6, 1, 3786, 2);
    const std::pair<int, int> buttons[] = {
        {3780, 53252}, {3781, 53253}, {3782, 53254}, {3783, 53255}};
    // The four buttons take rows 1 to 4 of the last column, beside the two lists that span the
    // same rows.
    int row = 1;
    for (auto [id, text] : buttons) AddButton(row++, 2, id, g_DialogText(text));
    auto* after = AddRadio(this, Grid(), 6, 0, 3787, g_DialogText(53256));
    auto* at = AddRadio(this, Grid(), 7, 0, 3788, g_DialogText(53257));
    auto* group = new QButtonGroup(this);
    group->addButton(after, 0);
    group->addButton(at, 1);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_nInsertPos = id; });
    AddOkCancel(8, 0);
}

// Any position other than 1 shows as the first choice. The member itself keeps its value until a
// button is clicked, as setChecked does not raise idClicked.
void CModifyFunDlg::InitDialog()
{
    Control<QListWidget>(3784)->addItems(g_FunctionNames());
    Control<QRadioButton>(m_nInsertPos == 1 ? 3788 : 3787)->setChecked(true);
}

// ---- View functions -----------------------------------------------------------------------------

CShowFunDlg::CShowFunDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53258));
    AddLabel(0, 0, g_DialogText(53246), 3773);
    m_wndList = AddList(this, Grid(), 1, 0, 3772, 2);
    // In this mode a click toggles one row and leaves the others alone, which is why the handler
    // below needs to record just the current row.
    m_wndList->setSelectionMode(QAbstractItemView::MultiSelection);
    QPushButton* all = AddButton(1, 1, 3771, g_DialogText(53259));
    AddOkCancel(3, 0);
    connect(m_wndList, &QListWidget::itemSelectionChanged, this, [this] {
        // The item under the caret follows its selection; the others keep their values.
        const int row = m_wndList->currentRow();
        if (row >= 0 && row < kFunctionCount) m_abShow[row] = m_wndList->item(row)->isSelected() ? 1 : 0;
    });
    connect(all, &QPushButton::clicked, this, [this] {
        // The flags are filled directly, because the selection handler would record only the row
        // under the caret.
        std::fill(std::begin(m_abShow), std::end(m_abShow), 1);
        // Silences the list's own signals until the handler ends. The selection itself still
        // changes.
        const QSignalBlocker block(m_wndList);
        m_wndList->selectAll();
    });
}

// Read side of the m_abShow property: one 0 or 1 for each function, in list order.
QVariantList CShowFunDlg::GetShow() const
{
    QVariantList out;
    for (int v : m_abShow) out << v;
    return out;
}

// A short list changes only the entries it has, and surplus entries are ignored. {0, 5} sets the
// first flag to 0 and the second to 1 and keeps the other seven; an empty list changes nothing.
void CShowFunDlg::SetShow(const QVariantList& v)
{
    for (int i = 0; i < kFunctionCount && i < v.size(); ++i) m_abShow[i] = v[i].toInt() ? 1 : 0;
}

void CShowFunDlg::InitDialog()
{
    // Without the blocker each setSelected would call the selection handler, which writes m_abShow
    // while it is being read here.
    const QSignalBlocker block(m_wndList);
    m_wndList->addItems(g_FunctionNames());
    for (int i = 0; i < kFunctionCount; ++i) m_wndList->item(i)->setSelected(m_abShow[i] != 0);
}

// ---- Show stitches ------------------------------------------------------------------------------

CShowStitchDlg::CShowStitchDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53260));
    // Per group: check, two radios, two edits.
    struct Group {
        int check, radioAxial, radioRadial, editAxial, editRadial, row;
        int text;
        int* flag;
        int* mode;
    };
    // The last two fields of each entry point at the members the group controls. The groups are
    // three grid rows high, starting at rows 0 and 3.
    const Group groups[2] = {{3761, 3763, 3764, 3767, 3768, 0, 53261, &m_bLonger, &m_nLongerMode},
                             {3762, 3765, 3766, 3769, 3770, 3, 53262, &m_bShorter, &m_nShorterMode}};
    for (const Group& g : groups) {
        QCheckBox* check = AddCheck(g.row, 0, g.check, g_DialogText(g.text), 3);
        auto* axial = AddRadio(this, Grid(), g.row + 1, 0, g.radioAxial, g_DialogText(53263));
        auto* radial = AddRadio(this, Grid(), g.row + 2, 0, g.radioRadial, g_DialogText(53264));
        // All four radio buttons have the dialog as parent and would exclude one another. A button
        // group per pair keeps the two choices independent.
        auto* buttons = new QButtonGroup(this);
        buttons->addButton(axial, 0);
        buttons->addButton(radial, 1);
        for (int k = 0; k < 2; ++k) {
            // k = 0 is the axial edit in the row of the axial button, k = 1 the radial one below
            // it. Both accept 0.1 to 12.1.
            AddEdit(g.row + 1 + k, 1, k ? g.editRadial : g.editAxial, 0.1, 12.1, 0.1, 1);
            AddLabel(g.row + 1 + k, 2, QStringLiteral("mm"));
        }
        // The pointers are copied out because the handlers outlive the groups table, which ends
        // with the constructor. The members they point to live as long as the dialog.
        int* flag = g.flag;
        int* mode = g.mode;
        // The click flips the member rather than reading the box, so both must start out equal.
        // InitDialog sees to that.
        connect(check, &QCheckBox::clicked, this, [this, flag] {
            *flag = !*flag;
            EnableGroups();
        });
        connect(buttons, &QButtonGroup::idClicked, this, [this, mode](int id) {
            *mode = id;
            EnableGroups();
        });
    }
    AddOkCancel(6, 0);
}

void CShowStitchDlg::InitDialog()
{
    Control<QCheckBox>(3761)->setChecked(m_bLonger != 0);
    Control<QCheckBox>(3762)->setChecked(m_bShorter != 0);
    Control<QRadioButton>(m_nLongerMode == 1 ? 3764 : 3763)->setChecked(true);
    Control<QRadioButton>(m_nShorterMode == 1 ? 3766 : 3765)->setChecked(true);
    Control<CGeneralEdit>(3767)->SetValue(m_dLongerAxial);
    Control<CGeneralEdit>(3768)->SetValue(m_dLongerRadial);
    Control<CGeneralEdit>(3769)->SetValue(m_dShorterAxial);
    Control<CGeneralEdit>(3770)->SetValue(m_dShorterRadial);
    // Works from the flags and modes in the members, not from the buttons.
    EnableGroups();
}

// A group that is off disables its radio buttons and edits. One that is on enables both buttons
// but only the edit of its mode: with m_bShorter 1 and m_nShorterMode 1, 3770 is enabled and 3769
// is not.
void CShowStitchDlg::EnableGroups()
{
    const std::tuple<int, int, int, int, int, int> groups[2] = {{m_bLonger, m_nLongerMode, 3763, 3764, 3767, 3768},
                                                                {m_bShorter, m_nShorterMode, 3765, 3766, 3769, 3770}};
    for (auto [on, mode, r0, r1, e0, e1] : groups) {
        Control<QWidget>(r0)->setEnabled(on);
        Control<QWidget>(r1)->setEnabled(on);
        Control<QWidget>(e0)->setEnabled(on && mode == 0);
        Control<QWidget>(e1)->setEnabled(on && mode == 1);
    }
}

// Reads all four edits, whichever are enabled, into local copies first. If one is refused, the
// function returns before any member has changed and the dialog stays open.
void CShowStitchDlg::accept()
{
    double values[4] = {m_dLongerAxial, m_dLongerRadial, m_dShorterAxial, m_dShorterRadial};
    // The edit ids run from 3767 to 3770 in the order of the values array, so the two must stay in
    // step.
    for (int i = 0; i < 4; ++i)
        if (!g_ExchangeEditNumber(Control<CGeneralEdit>(3767 + i), values[i])) return;
    m_dLongerAxial = values[0];
    m_dLongerRadial = values[1];
    m_dShorterAxial = values[2];
    m_dShorterRadial = values[3];
    m_bLonger = Control<QCheckBox>(3761)->isChecked() ? 1 : 0;
    m_bShorter = Control<QCheckBox>(3762)->isChecked() ? 1 : 0;
    m_nLongerMode = Control<QRadioButton>(3764)->isChecked() ? 1 : 0;
    m_nShorterMode = Control<QRadioButton>(3766)->isChecked() ? 1 : 0;
    CCodeDialog::accept();
}

// ---- Move stitch --------------------------------------------------------------------------------

CMoveSitichDlg::CMoveSitichDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53265));
    // The group box covers the grid cells of the labels and edits. It is made before them, so they
    // are stacked above it and stay visible and usable.
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("3742"));
    Grid()->addWidget(group, 0, 0, 3, 3);
    AddLabel(1, 0, QStringLiteral("X"), 3743)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddEdit(1, 1, 3740, -100.0, 100.0, 0.01, 2);
    AddLabel(2, 0, QStringLiteral("Y"), 3744)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddEdit(2, 1, 3741, -100.0, 100.0, 0.01, 2);
    Grid()->setContentsMargins(16, 16, 16, 12);
    AddOkCancel(3, 0);
}

// Only stores the values. InitDialog puts them into the controls, so the call has to come before
// the dialog is shown.
void CMoveSitichDlg::SetStitch(double x, double y, int stitchNo)
{
    m_dX = x;
    m_dY = y;
    m_nStitchNo = stitchNo;
}

void CMoveSitichDlg::InitDialog()
{
    Control<CGeneralEdit>(3740)->SetValue(m_dX);
    Control<CGeneralEdit>(3741)->SetValue(m_dY);
    Control<QGroupBox>(3742)->setTitle(Q(g_LoadResString(50055)) + QStringLiteral(" ") +
                                       QString::number(m_nStitchNo));
}

// The edits' own GetValue is used here, without the number message that the stitch filter and the
// lock stitch dialog give.
void CMoveSitichDlg::accept()
{
    m_dX = Control<CGeneralEdit>(3740)->GetValue();
    m_dY = Control<CGeneralEdit>(3741)->GetValue();
    CCodeDialog::accept();
}

// ---- Choose sequin ------------------------------------------------------------------------------

CSelectSequinDlg::CSelectSequinDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53266));
    AddLabel(0, 0, g_DialogText(53267), 3811);
    QComboBox* combo = AddCombo(0, 1, 3810);
    combo->setEditable(true);
    // Text typed into the combo is not added as a new item, so the indexes keep matching the
    // codes.
    combo->setInsertPolicy(QComboBox::NoInsert);
    AddOkCancel(1, 0);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Filling the combo also changes its index. Those changes are skipped until initialisation
        // is over, as is -1, which means no item.
        if (!IsInitDone() || index < 0) return;
        // The language decides what an index means. With language 0 it looks up the feeder table;
        // otherwise 1, 2 and 3 give 31, 32 and 33. Whatever falls outside gives 30.
        if (g_nLanguange == 0)
            m_nSequinCode = index < kFeederCount ? kFeederCodes[index] : 30;
        else
            m_nSequinCode = index >= 1 && index <= 3 ? 30 + index : 30;
    });
}

void CSelectSequinDlg::InitDialog()
{
    // Replaces any code handed in, since the dialog opens on its first item. It has to be set here
    // because the index handler is still inactive at this point.
    m_nSequinCode = 30;
    auto* combo = Control<QComboBox>(3810);
    g_FillCombo(combo, g_nLanguange == 0 ? g_FeederTexts() : g_Letters(4));
    combo->setCurrentIndex(0);
}

// ---- Lock stitch value --------------------------------------------------------------------------

CLockValueDlg::CLockValueDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53268));
    AddLabel(0, 0, g_DialogText(53068));
    AddEdit(0, 1, 4582, 0.1, 5.0, 0.01, 2);
    AddLabel(0, 2, QStringLiteral("mm"));
    AddLabel(1, 0, g_DialogText(53269));
    AddEdit(1, 1, 4583, 1.0, 8.0, 1.0, 0);
    AddOkCancel(2, 0);
}

void CLockValueDlg::InitDialog()
{
    Control<CGeneralEdit>(4582)->SetValue(m_dStitchLength);
    Control<CGeneralEdit>(4583)->SetIntValue(m_nStitchCount);
}

// Both numbers are read into local copies first, so a refused count does not leave a changed
// length behind.
void CLockValueDlg::accept()
{
    double length = m_dStitchLength, count = m_nStitchCount;
    if (!g_ExchangeEditNumber(Control<CGeneralEdit>(4582), length)) return;
    if (!g_ExchangeEditNumber(Control<CGeneralEdit>(4583), count)) return;
    m_dStitchLength = length;
    // The exchange works with doubles, so the count is cast at the end. The cast drops a fraction:
    // 2.9 gives 2.
    m_nStitchCount = (int)count;
    CCodeDialog::accept();
}

// The names are the keys by which callers ask for a dialog, so each must match the callers'
// spelling exactly, CMoveSitichDlg included.
void g_RegisterMachineDialogs()
{
    CDialogSeam::RegisterDialog("CInsertFunDlg", [](QWidget* p) { return new CInsertFunDlg(p); });
    CDialogSeam::RegisterDialog("CModifyFunDlg", [](QWidget* p) { return new CModifyFunDlg(p); });
    CDialogSeam::RegisterDialog("CShowFunDlg", [](QWidget* p) { return new CShowFunDlg(p); });
    CDialogSeam::RegisterDialog("CShowStitchDlg", [](QWidget* p) { return new CShowStitchDlg(p); });
    CDialogSeam::RegisterDialog("CMoveSitichDlg", [](QWidget* p) { return new CMoveSitichDlg(p); });
    CDialogSeam::RegisterDialog("CSelectSequinDlg", [](QWidget* p) { return new CSelectSequinDlg(p); });
    CDialogSeam::RegisterDialog("CLockValueDlg", [](QWidget* p) { return new CLockValueDlg(p); });
}

/*
 * Builds the move, rotate, size and mirror dialogs in code and carries their values between member
 * properties and controls. Each constructor names its controls by numeric id, and Control finds
 * them again by that name. A caller sets the properties before the first show, when showEvent has
 * OnInitDialog fill the controls. From then on the rotate angle, the sizes and the mirror choices
 * reach the members as the user changes them, while the move distances and the rotate direction
 * are read only on OK. The registration at the end ties each class name to a factory, so it has to
 * run before a dialog is asked for by name.
 */
#include "dialogs/values/transform_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/ok_cancel_buttons.h"
#include "globals/dialog_seam.h"
#include "dialogs/values/offset_outline_dialogs.h"
#include "dialogs/values/select_order_dialogs.h"
#include "globals/resources.h"
#include "panels/panel_mechanics.h"

namespace {

constexpr int kParseNumberText = 61715;

// Two places match the precision given to the size fields: 20 is shown as 20.00.
QString TwoDecimals(double v) { return QString::asprintf("%.2f", v); }

}  // namespace

// ---- Shared -------------------------------------------------------------------------------------

CValueDialog::CValueDialog(QWidget* parent) : QDialog(parent), m_pGrid(new QGridLayout(this)) {}

void CValueDialog::showEvent(QShowEvent* event)
{
    // The filling waits for the first show because the constructor runs before the properties are
    // set, and OnInitDialog is still pure virtual there. The flag keeps a later show from
    // overwriting what the user has entered.
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CValueDialog::AddLabel(int row, int col, const QString& text, int id)
{
    auto* label = new QLabel(text, this);
    // An id of 0 leaves the label unnamed, so Control cannot find it.
    if (id) label->setObjectName(QString::number(id));
    m_pGrid->addWidget(label, row, col);
}

CGeneralEdit* CValueDialog::AddEdit(int row, int col, int id, double min, double max, int precision, bool scroll)
{
    // The replace functions get only the dialog, the id and the new edit, so a plain field
    // carrying that id must already be in the grid for them to find. Afterwards Control finds the
    // CGeneralEdit under the same id.
    auto* placeholder = new QLineEdit(this);
    placeholder->setObjectName(QString::number(id));
    m_pGrid->addWidget(placeholder, row, col);
    auto* edit = new CGeneralEdit();
    if (scroll) g_ReplaceControlWithScrollEdit(this, id, edit);
    else g_ReplaceControlWithEdit(this, id, edit);
    edit->SetLimits(min, max);
    edit->SetPrecision(precision);
    // Whole-number fields step by 1 and all others by 0.1, so a field with two decimals still
    // moves a tenth at a time.
    edit->SetStep(precision > 0 ? 0.1 : 1.0);
    return edit;
}

void CValueDialog::AddOkCancel(int row)
{
    auto* box = new QHBoxLayout;
    const auto [ok, cancel] = g_MakeOkCancelButtons(this);
    box->addStretch(1);
    box->addWidget(ok);
    box->addWidget(cancel);
    // The row spans the columns the grid has so far, five in the size dialog, so it is added after
    // the fields.
    m_pGrid->addLayout(box, row, 0, 1, std::max(1, m_pGrid->columnCount()));
}

BOOL CValueDialog::ExchangeNumber(CGeneralEdit* edit, double& value)
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    if (!ok) {
        g_DialogSeam().MessageBox(g_LoadResString(kParseNumberText), MB_OK | MB_ICONEXCLAMATION);
        // Comes after the message box, which takes the focus while it is open.
        FocusWhole(edit);
        return FALSE;
    }
    value = v;
    return TRUE;
}

void CValueDialog::FocusWhole(CGeneralEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
    // Puts the cursor at the end, which drops the selection, so the text has to be selected once
    // more.
    edit->setCursorPosition(edit->text().size());
    edit->selectAll();
}

// ---- Move ---------------------------------------------------------------------------------------

CMoveDlg::CMoveDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53382));
    AddLabel(0, 0, g_DialogText(53383), 4123);
    AddEdit(0, 1, 4121, -1900.0, 1900.0, 1, true);
    AddLabel(0, 2, QStringLiteral("mm"));
    AddLabel(1, 0, g_DialogText(53384), 4124);
    AddEdit(1, 1, 4122, -1900.0, 1900.0, 1, true);
    AddLabel(1, 2, QStringLiteral("mm"));
    AddOkCancel(2);
}

void CMoveDlg::OnInitDialog()
{
    Control<CGeneralEdit>(4121)->SetValue(m_dMoveX);
    Control<CGeneralEdit>(4122)->SetValue(m_dMoveY);
    FocusWhole(Control<CGeneralEdit>(4121));
}

void CMoveDlg::accept()
{
    // Both fields are read before either is kept, so a refused one leaves the values as they were.
    double x = 0, y = 0;
    // The first refused field ends the attempt with the dialog still open, so one OK brings up at
    // most one message.
    if (!ExchangeNumber(Control<CGeneralEdit>(4121), x)) return;
    if (!ExchangeNumber(Control<CGeneralEdit>(4122), y)) return;
    m_dMoveX = x;
    m_dMoveY = y;
    QDialog::accept();
}

// ---- Rotate -------------------------------------------------------------------------------------

CRotateDlg::CRotateDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53385));
    AddLabel(0, 0, g_DialogText(53386), 4095);
    CGeneralEdit* angle = AddEdit(0, 1, 4094, -360.0, 360.0, 1, false);
    AddLabel(0, 2, g_DialogText(53387));
    // Both direction buttons have the dialog as their parent, so Qt's default exclusivity makes
    // them one group.
    auto* cw = new QRadioButton(g_DialogText(53388), this);
    cw->setObjectName(QStringLiteral("4092"));
    auto* ccw = new QRadioButton(g_DialogText(53389), this);
    ccw->setObjectName(QStringLiteral("4093"));
    Grid()->addWidget(cw, 1, 1);
    Grid()->addWidget(ccw, 2, 1);
    AddOkCancel(3);
    // The member follows each change of the text, so accept has only the direction left to read. A
    // text set by OnInitDialog passes through here as well.
    connect(angle, &QLineEdit::textChanged, this, [this, angle] { m_dAngle = angle->GetValue(); });
}

void CRotateDlg::OnInitDialog()
{
    Control<CGeneralEdit>(4094)->SetValue(m_dAngle);
    // Any direction other than 1 is shown as clockwise.
    Control<QRadioButton>(m_nDirection == 1 ? 4093 : 4092)->setChecked(true);
    FocusWhole(Control<CGeneralEdit>(4094));
}

void CRotateDlg::accept()
{
    m_nDirection = Control<QRadioButton>(4093)->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- Size ---------------------------------------------------------------------------------------

CSizeDlg::CSizeDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53390));
    AddLabel(0, 0, g_DialogText(53202), 4110);
    AddEdit(0, 1, 4105, 2.5, 1000.0, 2, true);
    AddLabel(0, 2, QStringLiteral("mm"));
    AddEdit(0, 3, 4106, 0.0, 1000.0, 2, true);
    AddLabel(0, 4, QStringLiteral("%"));
    AddLabel(1, 0, g_DialogText(53201), 4111);
    AddEdit(1, 1, 4107, 2.5, 1000.0, 2, true);
    AddLabel(1, 2, QStringLiteral("mm"));
    AddEdit(1, 3, 4108, 0.0, 1000.0, 2, true);
    AddLabel(1, 4, QStringLiteral("%"));
    auto* keep = new QCheckBox(g_DialogText(53391), this);
    keep->setObjectName(QStringLiteral("4109"));
    Grid()->addWidget(keep, 2, 0, 1, 3);
    AddOkCancel(3);
    // Connected once all four fields exist, because each is looked up by its id.
    for (int id : {4105, 4106, 4107, 4108})
        connect(Control<CGeneralEdit>(id), &QLineEdit::textChanged, this, [this, id] { OnFieldChange(id); });
    // The fields are not recomputed until the next edit.
    connect(keep, &QCheckBox::clicked, this, [this, keep] { m_bKeepRatio = keep->isChecked() ? 1 : 0; });
}

void CSizeDlg::OnInitDialog()
{
    // setChecked does not emit clicked, so the handler that stores the ratio runs for the user's
    // clicks alone.
    Control<QCheckBox>(4109)->setChecked(m_bKeepRatio != 0);
    // Written under the settling flag, so showing two decimals does not round the members
    // themselves.
    ShowValues();
    FocusWhole(Control<CGeneralEdit>(4105));
}

void CSizeDlg::ShowValues()
{
    // Setting a text sets off its own change: the exchange settles by not reacting while it writes.
    m_bSettling = true;
    const std::pair<int, double> fields[] = {
        {4105, m_dWidth}, {4107, m_dHeight}, {4106, m_dWidthPercent}, {4108, m_dHeightPercent}};
    for (const auto& [id, value] : fields) {
        auto* edit = Control<CGeneralEdit>(id);
        const QString text = TwoDecimals(value);
        // A text that is already right is left alone, since setText moves the cursor and clears
        // the field's undo history.
        if (edit->text() != text) edit->setText(text);
    }
    m_bSettling = false;
}

// Turns one edited field into all four values: its own member first, then its partner in the same
// direction, then, with the ratio kept, the other direction through the shared percentage. At the
// end the other three fields are rewritten.
void CSizeDlg::OnFieldChange(int id)
{
    // Without this the rounded texts would feed back. A width of 100 from an original 300 shows
    // 33.33 %, and reacting to that text would turn the width into 99.99.
    if (m_bSettling) return;
    // Only the text is parsed, without the field's limits, so a half-typed number already drives
    // the other fields.
    const double value = CGeneralEdit::ParseNumber(Control<CGeneralEdit>(id)->text());
    // A selection without width or height has no percentage: its percent stays as it was.
    auto percentOf = [](double size, double orig, double old) { return orig != 0.0 ? size / orig * 100.0 : old; };
    const bool keep = m_bKeepRatio != 0;
    switch (id) {
    case 4105:
        // For an original of 20 by 10, a typed width of 30 gives 150 %, and with the ratio kept a
        // height of 15.
        m_dWidth = value;
        m_dWidthPercent = percentOf(m_dWidth, m_dOrigWidth, m_dWidthPercent);
        if (keep) {
            m_dHeightPercent = m_dWidthPercent;
            m_dHeight = m_dOrigHeight * m_dHeightPercent / 100.0;
        }
        break;
    case 4107:
        // The same the other way round: a height of 5 from an original 10 gives 50 %, and a kept
        // ratio halves the width too.
        m_dHeight = value;
        m_dHeightPercent = percentOf(m_dHeight, m_dOrigHeight, m_dHeightPercent);
        if (keep) {
            m_dWidthPercent = m_dHeightPercent;
            m_dWidth = m_dOrigWidth * m_dWidthPercent / 100.0;
        }
        break;
    case 4106:
        // A percentage always applies to the original size, not to the current one, so typing 50
        // twice does not halve twice. An original width of 0 stays 0 at any percentage.
        m_dWidthPercent = value;
        m_dWidth = m_dOrigWidth * m_dWidthPercent / 100.0;
        if (keep) {
            m_dHeightPercent = m_dWidthPercent;
            m_dHeight = m_dOrigHeight * m_dHeightPercent / 100.0;
        }
        break;
    case 4108:
        m_dHeightPercent = value;
        m_dHeight = m_dOrigHeight * m_dHeightPercent / 100.0;
        if (keep) {
            m_dWidthPercent = m_dHeightPercent;
            m_dWidth = m_dOrigWidth * m_dWidthPercent / 100.0;
        }
        break;
    default:
        return;
    }
    // The edited field keeps the text being typed; the others show the computed values.
    m_bSettling = true;
    const std::pair<int, double> fields[] = {
        {4105, m_dWidth}, {4107, m_dHeight}, {4106, m_dWidthPercent}, {4108, m_dHeightPercent}};
    for (const auto& [fid, v] : fields) {
        // Rewriting this field would turn a typed 5 into 5.00 before the 0 of 50 could follow.
        if (fid == id) continue;
        auto* edit = Control<CGeneralEdit>(fid);
        const QString text = TwoDecimals(v);
        if (edit->text() != text) edit->setText(text);
    }
    m_bSettling = false;
}

void CSizeDlg::accept()
{
    // The sizes are not parsed again, because they have followed the fields all along.
    m_bKeepRatio = Control<QCheckBox>(4109)->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- Mirror -------------------------------------------------------------------------------------

const int CMirrorDlg::s_nKindButtons[7] = {4071, 4072, 4074, 4076, 4073, 4075, 4077};

CMirrorDlg::CMirrorDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53392));
    auto* group = new QGroupBox(g_DialogText(53393), this);
    group->setObjectName(QStringLiteral("4088"));
    auto* inner = new QGridLayout(group);
    // In the order of the kinds, as is s_nKindButtons. The button ids do not rise with the kind:
    // kind 2 is 4074 and kind 4 is 4073.
    const char* texts[7] = {"Reflect about arbitrary axis", "Reflect X about right ", "Reflect X about center",
                            "Reflect X about left",         "Reflect Y about top",   "Reflect Y about center",
                            "Reflect Y about bottom"};
    for (int kind = 0; kind < 7; ++kind) {
        auto* radio = new QRadioButton(QString::fromLatin1(texts[kind]), group);
        radio->setObjectName(QString::number(s_nKindButtons[kind]));
        // Not one automatic group: the click handler checks and unchecks.
        radio->setAutoExclusive(false);
        inner->addWidget(radio, kind, 0);
        connect(radio, &QRadioButton::clicked, this, [this, kind] { OnKind(kind); });
    }
    Grid()->addWidget(group, 0, 0);
    auto* copy = new QCheckBox(g_DialogText(53394), this);
    copy->setObjectName(QStringLiteral("4078"));
    auto* reverse = new QCheckBox(g_DialogText(53395), this);
    reverse->setObjectName(QStringLiteral("4079"));
    Grid()->addWidget(copy, 1, 0);
    Grid()->addWidget(reverse, 2, 0);
    AddOkCancel(3);
    connect(copy, &QCheckBox::clicked, this, [this] { OnCopy(); });
    connect(reverse, &QCheckBox::clicked, this, [this, reverse] { m_bReverseOrder = reverse->isChecked() ? 1 : 0; });
}

void CMirrorDlg::OnInitDialog()
{
    // The button shown checked is the kind handed back when nothing is clicked.
    if (m_nMirrorKind < 0 || m_nMirrorKind > 6) m_nMirrorKind = 0;
    for (int kind = 0; kind < 7; ++kind)
        Control<QRadioButton>(s_nKindButtons[kind])->setChecked(kind == m_nMirrorKind);
    Control<QCheckBox>(4078)->setChecked(m_bCopyMirror != 0);
    Control<QCheckBox>(4079)->setChecked(m_bReverseOrder != 0);
    EnableReverse();
}

// Does by hand what an exclusive group would do. Going from kind 0 to kind 2 unchecks 4071 and
// keeps 4074 checked. The old kind is used as an index, which OnInitDialog has brought into 0 to
// 6.
void CMirrorDlg::OnKind(int kind)
{
    if (kind != m_nMirrorKind) {
        Control<QRadioButton>(s_nKindButtons[m_nMirrorKind])->setChecked(false);
        m_nMirrorKind = kind;
    }
    // A click on the current button has just unchecked it, so it is checked again and one kind is
    // always chosen.
    Control<QRadioButton>(s_nKindButtons[kind])->setChecked(true);
}

void CMirrorDlg::OnCopy()
{
    // The member leads and the box is set to match it; both started equal in OnInitDialog.
    m_bCopyMirror = m_bCopyMirror ? 0 : 1;
    Control<QCheckBox>(4078)->setChecked(m_bCopyMirror != 0);
    // Reversing the order applies only to a copy, so its flag and tick are cleared before the box
    // is disabled. Copying again later does not restore them.
    if (!m_bCopyMirror && m_bReverseOrder) {
        m_bReverseOrder = 0;
        Control<QCheckBox>(4079)->setChecked(false);
    }
    EnableReverse();
}

// Changes only whether the box can be clicked; both flags must be exactly 1. The tick itself is
// left to OnCopy.
void CMirrorDlg::EnableReverse()
{
    Control<QCheckBox>(4079)->setEnabled(m_bCopyMirror == 1 && m_bReverseAllowed == 1);
}

// ---- Registration -------------------------------------------------------------------------------

void g_RegisterValueDialogs()
{
    // The string is the name callers pass to the seam's DoModal, so it must change together with
    // them.
    CDialogSeam::RegisterDialog("CMoveDlg", [](QWidget* p) { return new CMoveDlg(p); });
    CDialogSeam::RegisterDialog("CRotateDlg", [](QWidget* p) { return new CRotateDlg(p); });
    CDialogSeam::RegisterDialog("CSizeDlg", [](QWidget* p) { return new CSizeDlg(p); });
    CDialogSeam::RegisterDialog("CMirrorDlg", [](QWidget* p) { return new CMirrorDlg(p); });
    g_RegisterOffsetOutlineDialogs();
    g_RegisterSelectOrderDialogs();
}

/*
 * Builds four dialogs in code: machine parameters, print options, design properties and embroidery
 * processing. Each constructor lays out a grid of controls known by number, and later code finds
 * them again by that number. The public members carry the data: the opener sets them, InitDialog
 * copies them into the controls, and in the three editable dialogs accept reads the controls back
 * before the base class closes. The processing dialog also ties its fields together, so a change
 * in one rewrites others while a flag stops the echo. The function at the end makes all four
 * available by class name.
 */
#include "dialogs/options/options_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "panels/panel_mechanics.h"
#include "quorith/numbers.h"

namespace {

// An edit's number pulled into its limits, as the edit itself does when it loses the focus.
double Clamped(const CGeneralEdit* edit) { return std::clamp(edit->GetValue(), edit->m_dMin, edit->m_dMax); }

}  // namespace

// ---- Machine parameters -------------------------------------------------------------------------

CMachineParaDlg::CMachineParaDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53151));
    AddLabel(0, 0, g_DialogText(53152), -1, 3);
    AddCheck(1, 0, 4026, g_DialogText(53153), 3);
    AddLabel(2, 0, g_DialogText(53016));
    AddEdit(2, 1, 4028, 3.0, 10.0, 1.0, 0);
    AddCheck(3, 0, 4027, g_DialogText(53154), 3);
    AddLabel(4, 0, g_DialogText(53083), -1, 3);
    AddLabel(5, 0, g_DialogText(53155));
    AddEdit(5, 1, 4029, 0.1, 12.1, 0.1, 1);
    AddLabel(5, 2, QStringLiteral("mm"));
    AddLabel(6, 0, g_DialogText(53156));
    AddEdit(6, 1, 4031, 0.1, 12.1, 0.1, 1);
    AddLabel(6, 2, QStringLiteral("mm"));
    AddLabel(7, 0, g_DialogText(53157));
    AddEdit(7, 1, 4032, 0.1, 12.1, 0.1, 1);
    AddLabel(7, 2, QStringLiteral("mm"));
    connect(AddButton(8, 0, 4033, g_DialogText(53098)), &QPushButton::clicked, this, [this] { OnSave(); });
    AddOkCancel(9, 0);
    // The clicked signal comes only from the user, not from setChecked, so InitDialog has to set
    // the enabled state of 4028 itself.
    connect(Control<QCheckBox>(4026), &QCheckBox::clicked, this, [this](bool on) {
        m_bMachOutputTrim = on ? 1 : 0;
        Control<QWidget>(4028)->setEnabled(on);
    });
}

void CMachineParaDlg::InitDialog()
{
    Control<QCheckBox>(4026)->setChecked(m_bMachOutputTrim != 0);
    Control<QCheckBox>(4027)->setChecked(m_bMachReturnStart != 0);
    Control<CGeneralEdit>(4028)->SetIntValue(m_nMachJumpTrim);
    Control<CGeneralEdit>(4029)->SetValue(m_dMachMaxStitch);
    Control<CGeneralEdit>(4031)->SetValue(m_dMachMinStitch);
    Control<CGeneralEdit>(4032)->SetValue(m_dMachMaxJump);
    // Filling the check box above does not run the click handler, so without this line the trim
    // edit could start out enabled while trimming is off.
    Control<QWidget>(4028)->setEnabled(m_bMachOutputTrim != 0);
}

// Shared by OK and Save. The edits are clamped here because a number still being typed has not yet
// lost the focus: with limits of 3 to 10, a typed 15 is taken as 10. The trim count is read even
// while its edit is disabled.
void CMachineParaDlg::ReadEdits()
{
    m_bMachOutputTrim = Control<QCheckBox>(4026)->isChecked() ? 1 : 0;
    m_bMachReturnStart = Control<QCheckBox>(4027)->isChecked() ? 1 : 0;
    m_nMachJumpTrim = (int)Clamped(Control<CGeneralEdit>(4028));
    m_dMachMaxStitch = Clamped(Control<CGeneralEdit>(4029));
    m_dMachMinStitch = Clamped(Control<CGeneralEdit>(4031));
    m_dMachMaxJump = Clamped(Control<CGeneralEdit>(4032));
}

void CMachineParaDlg::accept()
{
    // The members take the typed values before the check below, so they are already changed when
    // the dialog stays open. Equal lengths pass: with a longest stitch of 6.0, a jump of 6.0 is
    // accepted and one of 6.1 is not.
    ReadEdits();
    // A stitch or jump longer than the longest stitch keeps the dialog open until corrected.
    if (m_dMachMinStitch > m_dMachMaxStitch || m_dMachMaxJump > m_dMachMaxStitch) return;
    CCodeDialog::accept();
}

// Saves without closing the dialog. False covers both a declined question and a failed write; only
// the failed write shows a message.
bool CMachineParaDlg::OnSave()
{
    if (g_DialogSeam().MessageBox(g_LoadResString(50821), MB_OKCANCEL) != IDOK) return false;
    // Read only after the user agreed, so declining leaves the members as they were. The lengths
    // are in mm and are handed over in hundredths, 2.5 mm as 250.
    ReadEdits();
    // Saved as shown: the rules OK keeps do not hold here.
    const bool saved = CNrvStyle::SaveMachineSettings(m_bMachOutputTrim, m_nMachJumpTrim, m_bMachReturnStart,
                                                      g_FloatToInt(m_dMachMaxStitch * 100),
                                                      g_FloatToInt(m_dMachMinStitch * 100),
                                                      g_FloatToInt(m_dMachMaxJump * 100));
    if (!saved) g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
    return saved;
}

// ---- Print options ------------------------------------------------------------------------------

namespace {

// Ties a check box to its caption and, through a member pointer, to the flag it shows, so that
// building, filling and reading all run over one table.
struct PrintCheck {
    int id;
    int text;
    int CPrintSetDlg::*member;
};

// The order here is the order of rows on screen, and the numbers need not ascend. A new flag needs
// an entry here, and also a place in OnDefault if it is to have a default.
const PrintCheck kPrintChecks[] = {
    {4337, 53158, &CPrintSetDlg::m_bPrintOutline},      {4338, 53159, &CPrintSetDlg::m_bPrintStitchLine},
    {4339, 53085, &CPrintSetDlg::m_bPrintStitchPoint},  {4340, 53086, &CPrintSetDlg::m_bPrintLinkLine},
    {4341, 53160, &CPrintSetDlg::m_bPrintFunCode},      {4342, 53161, &CPrintSetDlg::m_bPrint3DView},
    {4343, 53162, &CPrintSetDlg::m_bPrintImage},          {4344, 53163, &CPrintSetDlg::m_bPrintVector},
    {4345, 53164, &CPrintSetDlg::m_bPrintBack},           {4348, 53165, &CPrintSetDlg::m_bPrintColorBlock},
    {4347, 53166, &CPrintSetDlg::m_bPrintHorizontal},
};

}  // namespace

CPrintSetDlg::CPrintSetDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53167));
    int row = 0;
    for (const PrintCheck& c : kPrintChecks) AddCheck(row++, 0, c.id, g_DialogText(c.text), 2);
    AddLabel(row++, 0, g_DialogText(53168), -1, 2);
    // The group keeps the three radios exclusive, and its button ids 0 to 2 are the zoom types
    // themselves, so idClicked can store its argument directly.
    auto* zoom = new QButtonGroup(this);
    const int zoomTexts[3] = {53169, 53170, 53171};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(g_DialogText(zoomTexts[i]), this);
        radio->setObjectName(QString::number(4333 + i));
        zoom->addButton(radio, i);
        Grid()->addWidget(radio, row++, 0);
    }
    // After the loop, row is one past the last radio, so row - 1 puts the factor beside the third
    // choice: eleven checks and a label fill rows 0 to 11, the radios 12 to 14, and the edit goes
    // into row 14.
    AddEdit(row - 1, 1, 4336, 0.1, 20.0, 0.1, 1);
    AddLabel(row, 0, g_DialogText(53172));
    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("4331"));
    Grid()->addWidget(name, row++, 1);
    AddLabel(row, 0, g_DialogText(53173));
    auto* company = new QLineEdit(this);
    company->setObjectName(QStringLiteral("4332"));
    Grid()->addWidget(company, row++, 1);
    connect(AddButton(row++, 0, 4346, g_DialogText(53174)), &QPushButton::clicked, this, [this] { OnDefault(); });
    AddOkCancel(row, 0);
    connect(zoom, &QButtonGroup::idClicked, this, [this](int mode) {
        m_nZoomType = mode;
        Control<QWidget>(4336)->setEnabled(mode == 2);
    });
}

void CPrintSetDlg::ShowChecks()
{
    for (const PrintCheck& c : kPrintChecks) Control<QCheckBox>(c.id)->setChecked(this->*c.member != 0);
}

void CPrintSetDlg::InitDialog()
{
    ShowChecks();
    // A stored type outside 0 to 2 selects no radio. accept then finds none checked and keeps the
    // stored number unless the user picks one.
    if (m_nZoomType >= 0 && m_nZoomType <= 2) Control<QRadioButton>(4333 + m_nZoomType)->setChecked(true);
    Control<CGeneralEdit>(4336)->SetValue(m_dMagnify);
    Control<QWidget>(4336)->setEnabled(m_nZoomType == 2);
    Control<QLineEdit>(4331)->setText(m_strDesginName);
    Control<QLineEdit>(4332)->setText(m_strCompanyName);
}

void CPrintSetDlg::OnDefault()
{
    // The current ticks are read first because the defaults leave out the colour block and
    // horizontal flags. Otherwise ShowChecks would put those two boxes back to their older member
    // values and lose what the user had just ticked.
    for (const PrintCheck& c : kPrintChecks) this->*c.member = Control<QCheckBox>(c.id)->isChecked() ? 1 : 0;
    m_bPrintOutline = m_bPrintStitchLine = m_bPrintLinkLine = m_bPrintFunCode = 1;
    m_bPrintStitchPoint = m_bPrint3DView = m_bPrintImage = m_bPrintVector = m_bPrintBack = 0;
    ShowChecks();
}

void CPrintSetDlg::accept()
{
    // Read whatever the zoom type is, so a factor survives even when another choice leaves its
    // edit disabled.
    m_dMagnify = Clamped(Control<CGeneralEdit>(4336));
    for (const PrintCheck& c : kPrintChecks) this->*c.member = Control<QCheckBox>(c.id)->isChecked() ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (Control<QRadioButton>(4333 + i)->isChecked()) m_nZoomType = i;
    m_strDesginName = Control<QLineEdit>(4331)->text();
    m_strCompanyName = Control<QLineEdit>(4332)->text();
    CCodeDialog::accept();
}

// ---- Design properties --------------------------------------------------------------------------

namespace {

// Lengths arrive in thousandths of a mm: 12500 gives "12.50". The unit is left to the caller, and
// only height and width add it.
QString Length(int coord) { return QString::asprintf("%0.2f", coord / 1000.0); }

}  // namespace

CDesignPropertyDlg::CDesignPropertyDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53175));
    // The list order sets the layout, two labels to a row, left then right. The pairs depend on
    // it: 4166 and 4171, left and right, are entries 18 and 19 and so share row 9. Inserting a
    // single id would shift every later pair.
    const int ids[] = {4151, 4152, 4156, 4153, 4154, 4155, 4159, 4161, 4162, 4157, 4158, 4163, 4164,
                       4165, 4175, 4177, 4178, 4179, 4166, 4171, 4167, 4172, 4168, 4173, 4169, 4174};
    int i = 0;
    for (int id : ids) {
        AddLabel(i / 2, i % 2, QString(), id);
        ++i;
    }
    AddButton(i / 2 + 1, 0, 4176, g_DialogText(53176));
    AddOkCancel(i / 2 + 2, 0);
}

void CDesignPropertyDlg::InitDialog()
{
    const QString gap = QStringLiteral("     ");
    // Writes caption, gap and value into one label. The constructor made these labels empty, so an
    // id not shown here would stay blank.
    const auto show = [&](int id, int label, const QString& value) {
        Control<QLabel>(id)->setText(g_DialogText(label) + gap + value);
    };
    const auto n = [](int v) { return QString::number(v); };
    show(4151, 53177, m_strName);
    show(4152, 53178, m_strVersion);
    show(4156, 53179, m_strMachine);
    show(4153, 53180, n(m_nStitches));
    show(4154, 53181, n(m_nColorChanges));
    show(4155, 53182, n(m_nColors));
    show(4159, 53183, n(m_nStops));
    show(4161, 53184, n(m_nTrims));
    show(4162, 53185, n(m_nObjects));
    // The totals are in mm and shown in metres: 12500 reads "12.50 m".
    show(4157, 53186, QString::asprintf("%0.2f m", m_dThreadTotal / 1000));
    show(4158, 53187, QString::asprintf("%0.2f m", m_dBobbinTotal / 1000));
    show(4163, 53188, Length(m_nMaxStitch));
    show(4164, 53189, Length(m_nMinStitch));
    show(4165, 53190, Length(m_nJumpLength));
    show(4175, 53191, n(m_nSequinA));
    show(4177, 53192, n(m_nSequinB));
    show(4178, 53193, n(m_nSequinC));
    show(4179, 53194, n(m_nSequinD));
    show(4166, 53195, Length(m_nLeft));
    show(4171, 53196, Length(m_nRight));
    show(4167, 53197, Length(m_nTop));
    show(4172, 53198, Length(m_nBottom));
    show(4168, 53199, Length(m_nEndX));
    show(4173, 53200, Length(m_nEndY));
    show(4169, 53201, Length(m_nHeight) + QStringLiteral(" mm"));
    show(4174, 53202, Length(m_nWidth) + QStringLiteral(" mm"));
    Control<QWidget>(4176)->hide();
}

// ---- Embroidery processing ----------------------------------------------------------------------

namespace {

// These three tables run in parallel: index r is the same row in each, and in m_adPercent and
// m_adValue. Row 0 is the stitch count and the last row the compensation. The last ids break the
// sequence, so an id must be looked up and not computed from the row.
const int kPercentIds[CProcessEmbDlg::kRows] = {4421, 4422, 4423, 4424, 4425, 4426, 4427, 4428, 4431};
const int kValueIds[CProcessEmbDlg::kRows] = {4432, 4433, 4434, 4435, 4436, 4437, 4438, 4439, 4441};
const int kRowTexts[CProcessEmbDlg::kRows] = {
    53203, 53204, 53205, 53206, 53207,
    53208, 53209, 53210, 53211};
// The spacings and the run length follow the target count; the two fill stitch lengths do not.
const int kFollowTarget[] = {1, 2, 3, 5, 7};

QString Fixed0(double v) { return QString::asprintf("%.f", v); }
QString Fixed2(double v) { return QString::asprintf("%.2f", v); }

QVariantList ToList(const double* v, int n)
{
    QVariantList out;
    for (int i = 0; i < n; ++i) out << v[i];
    return out;
}

// A list that is too short leaves the remaining rows unchanged, and surplus entries are ignored:
// three entries set rows 0 to 2 only.
void FromList(const QVariantList& in, double* v, int n)
{
    for (int i = 0; i < n && i < in.size(); ++i) v[i] = in[i].toDouble();
}

}  // namespace

CProcessEmbDlg::CProcessEmbDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53212));
    std::fill(std::begin(m_adPercent), std::end(m_adPercent), 100.0);
    std::fill(std::begin(m_adValue), std::end(m_adValue), 0.0);
    m_adPercent[kRows - 1] = 0;  // the compensation is a change in mm

    // A plain line edit first takes the grid cell and the number, then the number edit replaces it
    // under the same id, which is how Number and SetText find it later.
    const auto addEdit = [this](int row, int col, int id, double lo, double hi, int decimals) {
        auto* placeholder = new QLineEdit(this);
        placeholder->setObjectName(QString::number(id));
        Grid()->addWidget(placeholder, row, col);
        auto* edit = new CGeneralEdit();
        g_ReplaceControlWithScrollEdit(this, id, edit);
        edit->SetLimits(lo, hi);
        edit->SetPrecision(decimals);
        edit->SetStep(decimals ? 0.01 : 1.0);
        // textChanged also fires when the program sets the text, not just on typing, which is why
        // OnEditChanged needs the m_bUpdating guard.
        connect(edit, &QLineEdit::textChanged, this, [this, id] { OnEditChanged(id); });
    };
    for (int r = 0; r < kRows; ++r) {
        AddLabel(r, 0, g_DialogText(kRowTexts[r]));
        if (r < kRows - 1) {
            addEdit(r, 1, kPercentIds[r], 10, 1000, 0);
            AddLabel(r, 2, QStringLiteral("%"));
        } else {
            addEdit(r, 1, kPercentIds[r], -10, 10, 2);
            AddLabel(r, 2, QStringLiteral("+/- mm"));
        }
        if (r == 0)
            addEdit(r, 3, kValueIds[r], 1, 1e12, 0);  // no upper limit on the count
        else
            addEdit(r, 3, kValueIds[r], r == kRows - 1 ? -10 : 0, r == kRows - 1 ? 10 : 10000, 2);
        // Row 0 is a count of stitches and has no unit.
        if (r) AddLabel(r, 4, QStringLiteral("mm"));
    }
    AddLabel(kRows, 0, g_DialogText(53202));
    addEdit(kRows, 1, 4442, 10, 10000, 0);
    AddLabel(kRows, 2, QStringLiteral("%"));
    // The ids cross over here: 4442 and 4445 are the width in percent and mm, while 4443 and 4444
    // are the height.
    addEdit(kRows, 3, 4445, 0.01, 10000, 2);
    AddLabel(kRows, 4, QStringLiteral("mm"));
    AddLabel(kRows + 1, 0, g_DialogText(53201));
    addEdit(kRows + 1, 1, 4443, 10, 10000, 0);
    AddLabel(kRows + 1, 2, QStringLiteral("%"));
    addEdit(kRows + 1, 3, 4444, 0.01, 10000, 2);
    AddLabel(kRows + 1, 4, QStringLiteral("mm"));
    AddOkCancel(kRows + 2, 0);
}

QVariantList CProcessEmbDlg::GetPercent() const { return ToList(m_adPercent, kRows); }
void CProcessEmbDlg::SetPercent(const QVariantList& v) { FromList(v, m_adPercent, kRows); }
QVariantList CProcessEmbDlg::GetValue() const { return ToList(m_adValue, kRows); }
void CProcessEmbDlg::SetValue(const QVariantList& v) { FromList(v, m_adValue, kRows); }

// Setting a line edit's text moves the cursor to the end and drops its undo history, so an
// unchanged text is left alone.
void CProcessEmbDlg::SetText(int id, const QString& text)
{
    auto* edit = Control<CGeneralEdit>(id);
    if (edit->text() != text) edit->setText(text);
}

// Takes the text as it stands in the middle of typing, without pulling it into the limits.
double CProcessEmbDlg::Number(int id) const { return CGeneralEdit::ParseNumber(Control<CGeneralEdit>(id)->text()); }

void CProcessEmbDlg::InitDialog()
{
    // Held during the whole fill. Otherwise setting a percentage would at once recalculate its
    // partner from the initial size or count, and the stored values would not be shown as given.
    m_bUpdating = 1;
    for (int r = 0; r < kRows - 1; ++r) SetText(kPercentIds[r], Fixed0(m_adPercent[r]));
    SetText(kPercentIds[kRows - 1], Fixed2(m_adPercent[kRows - 1]));
    SetText(kValueIds[0], Fixed0(m_adValue[0]));
    // The value fields start blank to show that no value has been given yet and the row's
    // percentage applies.
    for (int r = 1; r < kRows; ++r) SetText(kValueIds[r], QStringLiteral(" "));
    SetText(4442, Fixed0(m_dWidthPercent));
    SetText(4443, Fixed0(m_dHeightPercent));
    SetText(4445, Fixed2(m_dWidth));
    SetText(4444, Fixed2(m_dHeight));
    m_bUpdating = 0;
}

void CProcessEmbDlg::OnEditChanged(int id)
{
    // Derived texts set here do not start another pass.
    if (!IsInitDone() || m_bUpdating) return;
    // Set before any derived text is written and cleared at the single exit below. The early
    // return in followTarget leaves only the lambda, so it cannot skip the clearing.
    m_bUpdating = 1;
    // Spacing runs opposite to the stitch count: 200 percent of the stitches needs 50 percent of
    // the spacing, and 50 percent needs 200. A percentage of zero or less, as can occur during
    // typing, would divide by zero or turn negative, so the rows then keep their texts.
    const auto followTarget = [this](double percent) {
        if (percent <= 0) return;
        for (int r : kFollowTarget) SetText(kPercentIds[r], Fixed0(100 / (percent / 100)));
    };
    if (id == 4421) {
        const double percent = Number(4421);
        // Reckoned from the initial count, not from the last shown one, so rounding does not build
        // up over repeated edits. With 5000 stitches, 80 percent gives 4000, and the following
        // rows go to 125.
        SetText(4432, Fixed0(m_dInitStitches * percent / 100));
        followTarget(percent);
    } else if (id == 4432) {
        if (m_dInitStitches > 0) {
            // The unrounded percentage is passed on. With 2000 of 3000 stitches the field shows
            // 67, yet the following rows get 150, where the rounded 67 would have given 149.
            const double percent = Number(4432) / m_dInitStitches * 100;
            SetText(4421, Fixed0(percent));
            followTarget(percent);
        }
    } else if (id == 4442) {
        // Width and height each convert between percent and mm on their own and do not affect each
        // other. An initial width of 80 at 150 percent gives 120.00; typing 120 in the mm field
        // leads back to 150.
        SetText(4445, Fixed2(m_dInitWidth * Number(4442) / 100));
    } else if (id == 4445) {
        // Without an initial width there is nothing to take a percentage of, so the percent field
        // is left as it is.
        if (m_dInitWidth > 0) SetText(4442, Fixed0(Number(4445) / m_dInitWidth * 100));
    } else if (id == 4443) {
        SetText(4444, Fixed2(m_dInitHeight * Number(4443) / 100));
    } else if (id == 4444) {
        if (m_dInitHeight > 0) SetText(4443, Fixed0(Number(4444) / m_dInitHeight * 100));
    } else {
        // The percent fields of rows 1 and up also end here. They match no value id, so typing in
        // them changes no other field.
        for (int r = 1; r < kRows; ++r)
            if (kValueIds[r] == id) {
                m_adValue[r] = Number(id);
                // Once a value is given the row's percentage no longer applies.
                if (m_adValue[r] > 1e-15) Control<QWidget>(kPercentIds[r])->setEnabled(false);
            }
    }
    m_bUpdating = 0;
}

void CProcessEmbDlg::accept()
{
    // Both columns are read for every row, including percentages that were disabled because a
    // value was given.
    for (int r = 0; r < kRows; ++r) {
        m_adPercent[r] = Number(kPercentIds[r]);
        m_adValue[r] = Number(kValueIds[r]);
    }
    m_dWidthPercent = Number(4442);
    m_dHeightPercent = Number(4443);
    m_dWidth = Number(4445);
    m_dHeight = Number(4444);
    CCodeDialog::accept();
}

// The string is the name a dialog is asked for by, so it must match what openers use, and this has
// to run before the first of them is opened that way. Each factory returns a new dialog with the
// given parent.
void g_RegisterOptionDialogs()
{
    CDialogSeam::RegisterDialog("CMachineParaDlg", [](QWidget* p) { return new CMachineParaDlg(p); });
    CDialogSeam::RegisterDialog("CPrintSetDlg", [](QWidget* p) { return new CPrintSetDlg(p); });
    CDialogSeam::RegisterDialog("CDesignPropertyDlg", [](QWidget* p) { return new CDesignPropertyDlg(p); });
    CDialogSeam::RegisterDialog("CProcessEmbDlg", [](QWidget* p) { return new CProcessEmbDlg(p); });
}

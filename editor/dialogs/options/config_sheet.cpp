/*
 * Shows the program's options as tabs and carries their values between the opener and the
 * controls. The opener sets properties on the sheet; on first show TakeValues copies them to the
 * page fields that Bind and BindMm tied to those names, and each page fills its controls when its
 * tab is first shown. OK runs the other way: OnOK moves controls to fields for pages that were
 * shown, then GiveValues writes fields to properties. Some values skip this path: the simulator
 * settings and the round corner are globals the pages read and write themselves.
 */
#include "dialogs/options/config_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/options/shortcut_page.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/grid_settings_file.h"
#include "model/nrvstyle.h"
#include "panels/panel_mechanics.h"
#include "quorith/numbers.h"
#include "view/nrvembview.h"

namespace {

QString Res(int id) { return QString::fromStdString(g_LoadResString(id).ToUtf8()); }

// Lengths are kept as whole hundredths, so 5.25 becomes 525. Dividing by 100.0 is the way back.
int Hundredths(double v) { return (int)g_FloatToInt(v * 100.0); }

}  // namespace

// ---- Page ---------------------------------------------------------------------------------------

CConfigPage::CConfigPage(int templateId, QWidget* parent) : QWidget(parent), m_pGrid(new QGridLayout(this))
{
    // Pages and controls carry their numeric id as object name, which is how they are looked up
    // later.
    setObjectName(QString::number(templateId));
}

// Fills the controls once, at the first show and before it is handled further. Coming back to a
// tab must not run OnInitDialog again, or it would put the old field values over what the user has
// changed.
void CConfigPage::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QWidget::showEvent(event);
}

void CConfigPage::AddCheck(int id, const QString& text, int row, int col, int span)
{
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::number(id));
    m_pGrid->addWidget(c, row, col, 1, span);
}

// Radio buttons with the same parent exclude each other in Qt, so radios made here form a single
// group per page. A second independent group would need a parent or button group of its own.
void CConfigPage::AddRadio(int id, const QString& text, int row, int col)
{
    auto* r = new QRadioButton(text, this);
    r->setObjectName(QString::number(id));
    m_pGrid->addWidget(r, row, col);
}

QWidget* CConfigPage::AddLabel(const QString& text, int row, int col, int id)
{
    auto* l = new QLabel(text, this);
    // Without an id the label stays nameless and cannot be looked up; give one when its text or
    // visibility changes later.
    if (id) l->setObjectName(QString::number(id));
    m_pGrid->addWidget(l, row, col);
    return l;
}

// Makes a number edit in two steps: a plain line edit takes the id and the grid cell, then the
// replace call puts the CGeneralEdit in its place. The placeholder must therefore be named and
// laid out first.
CGeneralEdit* CConfigPage::AddEdit(int id, int row, int col, double min, double max, int precision, bool scroll)
{
    auto* placeholder = new QLineEdit(this);
    placeholder->setObjectName(QString::number(id));
    m_pGrid->addWidget(placeholder, row, col);
    auto* edit = new CGeneralEdit();
    if (scroll) g_ReplaceControlWithScrollEdit(this, id, edit);
    else g_ReplaceControlWithEdit(this, id, edit);
    edit->SetLimits(min, max);
    edit->SetPrecision(precision);
    // Edits with decimals step by a tenth and whole-number edits by one, whatever the precision: 2
    // decimals still step by 0.1.
    edit->SetStep(precision > 0 ? 0.1 : 1.0);
    return edit;
}

bool CConfigPage::Checked(int id) const
{
    // A missing control counts as unchecked.
    auto* b = Control<QAbstractButton>(id);
    return b && b->isChecked();
}

void CConfigPage::SetChecked(int id, int value)
{
    // For radios, pass 1 for the one to select: Qt does not let setChecked(false) clear the
    // selected button of an exclusive group.
    if (auto* b = Control<QAbstractButton>(id)) b->setChecked(value != 0);
}

// ---- Display page -------------------------------------------------------------------------------

const int CConfigShowDlg::s_nChecks[6] = {3822, 3823, 3824, 3825, 3826, 3827};

// The position in s_nChecks ties a box to its text here, to its value in OnInitDialog and to its
// field in OnOK. A new box must go at the same place in the four arrays, and the loops' count of 6
// must follow.
CConfigShowDlg::CConfigShowDlg(QWidget* parent) : CConfigPage(416, parent)
{
    const int texts[6] = {53082, 53083, 53084, 53085, 53086, 53087};
    for (int i = 0; i < 6; ++i) AddCheck(s_nChecks[i], g_DialogText(texts[i]), i, 0);
    AddLabel(g_DialogText(53088), 0, 1);
    AddRadio(3820, g_DialogText(53089), 1, 1);
    AddRadio(3821, g_DialogText(53090), 2, 1);
    auto* sim = new QPushButton(g_DialogText(53091), this);
    sim->setObjectName(QStringLiteral("3829"));
    sim->setAutoDefault(false);
    Grid()->addWidget(sim, 4, 1);
    connect(sim, &QPushButton::clicked, this, [this] { OnSimulatorPara(); });
    // The name is the property on the sheet, the pointer the field it fills; a misspelt name finds
    // no property and the field simply keeps its default.
    Bind("m_bShow3DView", &m_bShow3DView);
    Bind("m_bShowStitchLine", &m_bShowStitchLine);
    Bind("m_bShowOutline", &m_bShowOutline);
    Bind("m_bShowStitchPoint", &m_bShowStitchPoint);
    Bind("m_bShowLinkLine", &m_bShowLinkLine);
    Bind("m_bShowFunCode", &m_bShowFunCode);
    Bind("m_nStitchPointMark", &m_nStitchPointMark);
}

void CConfigShowDlg::OnInitDialog()
{
    const int values[6] = {m_bShow3DView, m_bShowStitchLine, m_bShowOutline, m_bShowStitchPoint, m_bShowLinkLine,
                           m_bShowFunCode};
    for (int i = 0; i < 6; ++i) SetChecked(s_nChecks[i], values[i]);
    // Marks other than 1 select 3820, and OnOK then stores them as 0.
    SetChecked(m_nStitchPointMark == 1 ? 3821 : 3820, 1);
}

void CConfigShowDlg::OnOK()
{
    int* fields[6] = {&m_bShow3DView, &m_bShowStitchLine, &m_bShowOutline, &m_bShowStitchPoint, &m_bShowLinkLine,
                      &m_bShowFunCode};
    for (int i = 0; i < 6; ++i) *fields[i] = Checked(s_nChecks[i]) ? 1 : 0;
    m_nStitchPointMark = Checked(3821) ? 1 : 0;
}

// Runs the simulator dialog on copies of the global settings, so cancelling it leaves them alone.
// After OK the globals are written and the active view is redrawn if it shows stitches in 3D.
// Cancelling the sheet afterwards does not bring the old values back.
void CConfigShowDlg::OnSimulatorPara()
{
    CSimulatorParaDlg dlg(this);
    dlg.m_nLightAngle = g_nLightAngle;
    dlg.m_nContrast = g_nContrast;
    dlg.m_nBrightness = g_nBrightness;
    // The dialog works with one of three width steps, not with the width itself, so after OK the
    // global holds the width of the chosen step.
    dlg.m_nWidthIndex = CSimulatorParaDlg::WidthIndexOf(g_nThreadWidth);
    if (g_DialogSeam().DoModal(&dlg) != IDOK) return;
    // Written at once, whatever the sheet does after.
    g_nLightAngle = dlg.m_nLightAngle;
    g_nContrast = dlg.m_nContrast;
    g_nBrightness = dlg.m_nBrightness;
    g_nThreadWidth = CSimulatorParaDlg::ThreadWidthOf(dlg.m_nWidthIndex);
    CNrvEmbView* view = g_FrameServices().GetActiveEmbView();
    CNrvStyle* style = view ? view->GetStyle() : nullptr;
    // The view's own style decides here, not this page's 3D box, which may hold a change that has
    // not been accepted yet.
    if (style && style->m_bShow3DView) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        view->InvalidateAll();
        QApplication::restoreOverrideCursor();
    }
}

// ---- Grid page ----------------------------------------------------------------------------------

CConfigGridDlg::CConfigGridDlg(QWidget* parent) : CConfigPage(417, parent)
{
    AddCheck(3830, g_DialogText(53092), 0, 0, 3);
    AddCheck(3831, g_DialogText(53093), 1, 0, 3);
    AddCheck(3832, g_DialogText(53094), 2, 0, 3);
    const std::pair<int, int> boxes[2] = {{3833, 4005}, {3834, 4006}};
    for (int i = 0; i < 2; ++i) {
        AddLabel(i == 0 ? g_DialogText(53095) : g_DialogText(53096), 3 + i, 0);
        auto* box = new QComboBox(this);
        box->setObjectName(QString::number(boxes[i].first));
        box->setEditable(true);
        Grid()->addWidget(box, 3 + i, 1);
        AddLabel(QStringLiteral("mm"), 3 + i, 2, boxes[i].second);
        // The handlers keep a pointer to the member, so they see the spacing as it is when they
        // run, not as it was when the page was built.
        int* field = i == 0 ? &m_nGridSpaceX : &m_nGridSpaceY;
        // Picking a list entry stores it at once, as hundredths: "10.00" gives 1000. That also
        // makes it the value OnSpacingLeft falls back on.
        connect(box, &QComboBox::activated, this, [box, field](int index) {
            *field = Hundredths(CGeneralEdit::ParseNumber(box->itemText(index)));
        });
        // Runs when Enter is pressed or the box loses focus. It tidies the text; the field itself
        // is set by a list pick or by TakeSpacing.
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box, field] { OnSpacingLeft(box, *field); });
    }
    AddLabel(g_DialogText(53097), 5, 0);
    auto* method = new QComboBox(this);
    method->setObjectName(QStringLiteral("3835"));
    method->addItems({QStringLiteral("X and Y"), QStringLiteral("X"), QStringLiteral("Y")});
    Grid()->addWidget(method, 5, 1);
    auto* save = new QPushButton(g_DialogText(53098), this);
    save->setObjectName(QStringLiteral("3836"));
    save->setAutoDefault(false);
    Grid()->addWidget(save, 6, 1);
    // The field is flipped and the box set from it, then the method list is enabled to match,
    // since a method matters only while snapping is on.
    connect(Control<QCheckBox>(3831), &QCheckBox::clicked, this, [this] {
        m_bSnapToGridCoord = m_bSnapToGridCoord ? 0 : 1;
        SetChecked(3831, m_bSnapToGridCoord);
        Control<QWidget>(3835)->setEnabled(m_bSnapToGridCoord != 0);
    });
    connect(method, &QComboBox::activated, this, [this](int index) { m_nSnapToGridType = index; });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    Bind("m_bShowGrid", &m_bShowGrid);
    Bind("g_bSnapToGridCoord", &m_bSnapToGridCoord);
    Bind("g_bShowCenterGuideLine", &m_bShowCenterGuideLine);
    Bind("m_nGridSpaceX", &m_nGridSpaceX);
    Bind("m_nGridSpaceY", &m_nGridSpaceY);
    Bind("g_nSnapToGridType", &m_nSnapToGridType);
}

// Fills both spacing boxes with presets and the present value. The inch setting changes the
// presets and the unit label; the number shown is the field divided by 100 in both cases, so 1000
// reads "10.00".
void CConfigGridDlg::OnInitDialog()
{
    const bool inch = g_bUseInchSize != 0;
    const QStringList items = inch ? QStringList{"0.5", "1.0", "1.5", "2.0", "2.5"}
                                   : QStringList{"5.00", "10.00", "15.00", "20.00", "25.00"};
    const std::pair<int, int> boxes[2] = {{3833, m_nGridSpaceX}, {3834, m_nGridSpaceY}};
    for (const auto& [id, field] : boxes) {
        auto* box = Control<QComboBox>(id);
        box->addItems(items);
        // Adding items to an empty box selects the first one. Clearing the selection before
        // setting the text keeps a preset from staying current beside a different number.
        box->setCurrentIndex(-1);
        box->setEditText(QString::asprintf("%.2f", field / 100.0));
    }
    if (inch)
        for (int id : {4005, 4006}) Control<QLabel>(id)->setText(QStringLiteral("inch"));
    SetChecked(3830, m_bShowGrid);
    SetChecked(3831, m_bSnapToGridCoord);
    auto* method = Control<QComboBox>(3835);
    // A type outside 0 to 2 leaves the first entry showing, while the field keeps its value until
    // the user picks a method.
    if (m_nSnapToGridType >= 0 && m_nSnapToGridType <= 2) method->setCurrentIndex(m_nSnapToGridType);
    method->setEnabled(m_bSnapToGridCoord != 0);
    // This box is not offered, and OnOK does not read it, so m_bShowCenterGuideLine goes back to
    // the sheet as it came.
    Control<QWidget>(3832)->hide();
}

void CConfigGridDlg::OnSpacingLeft(QComboBox* box, int field)
{
    // A spacing that is no positive number goes back to the field's value.
    int v = Hundredths(CGeneralEdit::ParseNumber(box->currentText()));
    // The smallest spacing kept is 0.01. With a field of 500, typing "0" brings back "5.00", while
    // "7.5" becomes "7.50".
    if (v < 1) v = field;
    box->setEditText(QString::asprintf("%.2f", v / 100.0));
}

// Takes the numbers as they stand in the boxes, without a range check; that is the work of
// OnSpacingLeft.
void CConfigGridDlg::TakeSpacing()
{
    m_nGridSpaceX = Hundredths(CGeneralEdit::ParseNumber(Control<QComboBox>(3833)->currentText()));
    m_nGridSpaceY = Hundredths(CGeneralEdit::ParseNumber(Control<QComboBox>(3834)->currentText()));
}

// The snap method is not read here because its field follows the list with each pick.
void CConfigGridDlg::OnOK()
{
    TakeSpacing();
    m_bShowGrid = Checked(3830) ? 1 : 0;
    m_bSnapToGridCoord = Checked(3831) ? 1 : 0;
}

// Saves the spacing right after the user confirms, without waiting for the sheet's OK. Returns
// false when the question is declined, otherwise the result of the save.
bool CConfigGridDlg::OnSave()
{
    if (g_DialogSeam().MessageBox(g_LoadResString(50821), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
    // What is typed is what is saved, even before the box was left.
    for (int id : {3833, 3834}) {
        // Tidying must come before TakeSpacing, which would otherwise take an empty or zero text
        // as the spacing. The fields passed here are the fallback for such a text.
        auto* box = Control<QComboBox>(id);
        OnSpacingLeft(box, id == 3833 ? m_nGridSpaceX : m_nGridSpaceY);
    }
    TakeSpacing();
    return g_SaveGridSettings(m_nGridSpaceX, m_nGridSpaceY);
}

// ---- Reshape page -------------------------------------------------------------------------------

CConfigShapeDlg::CConfigShapeDlg(QWidget* parent) : CConfigPage(419, parent)
{
    AddCheck(3870, g_DialogText(53099), 0, 0, 2);
    AddCheck(3871, g_DialogText(53100), 1, 0, 2);
    AddCheck(3872, g_DialogText(53101), 2, 0, 2);
    AddLabel(g_DialogText(53102), 3, 0);
    AddRadio(3873, g_DialogText(53103), 4, 0);
    AddRadio(3874, g_DialogText(53104), 4, 1);
    AddLabel(g_DialogText(53105), 5, 0);
    // The value is shown within 15 to 30, so a stored 10 appears as 15 and is stored as 15 after
    // OK if this page was shown.
    AddEdit(3876, 5, 1, 15, 30, 0, true);
    AddLabel(g_DialogText(53106), 6, 0);
    AddEdit(3877, 6, 1, 1.0, 12.1, 1, true);
    Bind("g_bShapeShowEEixt", &m_bShapeShowEEixt);
    Bind("g_bShapeShowDirection", &m_bShapeShowDirection);
    Bind("g_bShapeShowCtrlPoint", &m_bShapeShowCtrlPoint);
    Bind("g_bShapeOperateMode", &m_bShapeOperateMode);
    Bind("g_nPickupShapeExit", &m_nPickupShapeExit);
}

void CConfigShapeDlg::OnInitDialog()
{
    SetChecked(3870, m_bShapeShowEEixt);
    SetChecked(3871, m_bShapeShowDirection);
    SetChecked(3872, m_bShapeShowCtrlPoint);
    SetChecked(m_bShapeOperateMode == 1 ? 3874 : 3873, 1);
    Control<CGeneralEdit>(3876)->SetValue((double)m_nPickupShapeExit);
    // This value has no bound field: it is read from the global here and written back in OnOK. It
    // is kept in hundredths, so 250 shows as 2.5.
    Control<CGeneralEdit>(3877)->SetValue(g_nShapeRoundCorner / 100.0);
}

void CConfigShapeDlg::OnOK()
{
    m_bShapeShowEEixt = Checked(3870) ? 1 : 0;
    m_bShapeShowDirection = Checked(3871) ? 1 : 0;
    m_bShapeShowCtrlPoint = Checked(3872) ? 1 : 0;
    m_bShapeOperateMode = Checked(3874) ? 1 : 0;
    m_nPickupShapeExit = (int)g_FloatToInt(Control<CGeneralEdit>(3876)->GetValue());
    // Reached only through the sheet's OK, so cancelling leaves the global alone. The edit's lower
    // limit makes 100 the smallest value stored.
    g_nShapeRoundCorner = Hundredths(Control<CGeneralEdit>(3877)->GetValue());
}

// ---- Mouse page ---------------------------------------------------------------------------------

CConfigScrollDlg::CConfigScrollDlg(QWidget* parent) : CConfigPage(420, parent)
{
    AddCheck(3881, g_DialogText(53107), 0, 0, 2);
    AddCheck(3882, g_DialogText(53108), 1, 0, 2);
    const int labels[4] = {53109, 53110, 53111, 53112};
    // Builds the four wheel lists with ids 3883 to 3886, in the order of m_nWheel: plain wheel,
    // Alt, Ctrl, Shift. The Bind calls below rely on the same order.
    for (int i = 0; i < 4; ++i) {
        AddLabel(g_DialogText(labels[i]), 2 + i, 0);
        auto* list = new QComboBox(this);
        list->setObjectName(QString::number(3883 + i));
        Grid()->addWidget(list, 2 + i, 1);
        // The choice goes straight to the field, so OnOK has no wheel lists to read. Capturing i
        // by value gives each list its own slot.
        connect(list, &QComboBox::activated, this, [this, i](int index) { m_nWheel[i] = index; });
    }
    AddCheck(3998, g_DialogText(53113), 6, 0, 2);
    AddLabel(g_DialogText(53114), 7, 0);
    AddRadio(3996, g_DialogText(53115), 8, 0);
    AddRadio(3997, g_DialogText(53089), 8, 1);
    AddLabel(g_DialogText(53116), 9, 0);
    AddEdit(3995, 9, 1, 1.0, 20.0, 2, true);
    AddLabel(QStringLiteral("mm"), 9, 2);
    // The flag must change before EnableCursor, which takes the state of the three cursor controls
    // from it.
    connect(Control<QCheckBox>(3998), &QCheckBox::clicked, this, [this] {
        m_bShowCustomCursor = m_bShowCustomCursor ? 0 : 1;
        SetChecked(3998, m_bShowCustomCursor);
        EnableCursor();
    });
    connect(Control<QRadioButton>(3996), &QRadioButton::clicked, this, [this] { m_nCustomCursorType = 0; });
    connect(Control<QRadioButton>(3997), &QRadioButton::clicked, this, [this] { m_nCustomCursorType = 1; });
    Bind("g_bScrollScreenMode", &m_bScrollScreenMode);
    Bind("g_bZoomOfCurPoint", &m_bZoomOfCurPoint);
    Bind("g_nMouseWheelMode", &m_nWheel[0]);
    Bind("g_nMouseWheelOfAltMode", &m_nWheel[1]);
    Bind("g_nMouseWheelOfCtrlMode", &m_nWheel[2]);
    Bind("g_nMouseWheelOfShiftMode", &m_nWheel[3]);
    Bind("g_bShowCustomCursor", &m_bShowCustomCursor);
    Bind("g_nCustomCursorType", &m_nCustomCursorType);
    // The sheet's property holds whole hundredths while the field holds the plain number: 250
    // outside is 2.5 here.
    BindMm("g_nCustomCursorRadius", &m_dCustomCursorRadius);
}

void CConfigScrollDlg::OnInitDialog()
{
    SetChecked(3881, m_bScrollScreenMode);
    SetChecked(3882, m_bZoomOfCurPoint);
    for (int i = 0; i < 4; ++i) {
        auto* list = Control<QComboBox>(3883 + i);
        for (int id = 50511; id <= 50514; ++id) list->addItem(Res(id));
        // An unknown wheel mode leaves the list blank, and the field keeps that mode unless the
        // user picks another.
        list->setCurrentIndex(m_nWheel[i] >= 0 && m_nWheel[i] <= 3 ? m_nWheel[i] : -1);
    }
    SetChecked(3998, m_bShowCustomCursor);
    // Types other than 0 select 3997, which OnOK stores as 1.
    SetChecked(m_nCustomCursorType == 0 ? 3996 : 3997, 1);
    Control<CGeneralEdit>(3995)->SetValue(m_dCustomCursorRadius);
    EnableCursor();
}

void CConfigScrollDlg::EnableCursor()
{
    // The radius and both shape radios are of use only while the custom cursor is on.
    for (int id : {3995, 3996, 3997}) Control<QWidget>(id)->setEnabled(m_bShowCustomCursor != 0);
}

void CConfigScrollDlg::OnOK()
{
    m_bScrollScreenMode = Checked(3881) ? 1 : 0;
    m_bZoomOfCurPoint = Checked(3882) ? 1 : 0;
    m_bShowCustomCursor = Checked(3998) ? 1 : 0;
    // Just one radio is tested because the pair excludes each other.
    m_nCustomCursorType = Checked(3996) ? 0 : 1;
    m_dCustomCursorRadius = Control<CGeneralEdit>(3995)->GetValue();
}

// ---- General page -------------------------------------------------------------------------------

CConfigCommonDlg::CConfigCommonDlg(QWidget* parent) : CConfigPage(418, parent)
{
    AddLabel(g_DialogText(53117), 0, 0);
    AddEdit(3850, 0, 1, 1, 20, 0, false);
    AddCheck(3846, g_DialogText(53118), 1, 0, 2);
    AddLabel(g_DialogText(53119), 2, 0);
    AddRadio(3863, g_DialogText(53120), 3, 0);
    AddRadio(3864, g_DialogText(53121), 3, 1);
    AddRadio(3865, g_DialogText(53122), 4, 0);
    AddRadio(3866, g_DialogText(53123), 4, 1);
    AddCheck(3848, g_DialogText(53124), 5, 0, 2);
    AddCheck(3841, g_DialogText(53125), 6, 0, 2);
    AddCheck(3847, g_DialogText(53126), 7, 0);
    AddEdit(3851, 7, 1, 0.5, 20.0, 2, false);
    AddLabel(g_DialogText(53127), 7, 2);
    AddLabel(g_DialogText(53128), 8, 0);
    AddEdit(3852, 8, 1, 3, 100, 0, false);
    AddLabel(g_DialogText(53129), 9, 0);
    AddEdit(3853, 9, 1, 2, 50, 0, false);
    AddLabel(g_DialogText(53130), 10, 0);
    AddLabel(g_DialogText(53131), 11, 0);
    AddEdit(3854, 11, 1, 0.0, 1000.0, 2, false);
    AddLabel(g_DialogText(53132), 12, 0);
    AddEdit(3855, 12, 1, 0.0, 1000.0, 2, false);
    AddCheck(3858, g_DialogText(53133), 13, 0, 2);
    AddCheck(3849, g_DialogText(53134), 14, 0, 2);
    // The controls from here to 3859 are hidden in OnInitDialog. They still exist because
    // OnInitDialog and OnOK pass their settings through them like the visible ones.
    AddCheck(3842, QString(), 15, 0);
    AddCheck(3844, QString(), 15, 1);
    AddCheck(3843, QString(), 16, 0);
    AddLabel(QString(), 16, 1, 3994);
    AddEdit(3856, 16, 2, 0.10, 100.0, 2, false);
    AddCheck(3857, QString(), 17, 0);
    AddCheck(3859, QString(), 17, 1);
    Bind("g_nCaptureSensitivity", &m_nCaptureSensitivity);
    Bind("m_bKeepFunction", &m_bKeepFunction);
    Bind("g_nPastePlaceType", &m_nPastePlaceType);
    Bind("g_bClosestJoin", &m_bClosestJoin);
    Bind("g_bEscExitFullScreen", &m_bEscExitFullScreen);
    Bind("g_bAutoSave", &m_bAutoSave);
    // BindMm stands for a value scaled by 100, not necessarily a length: the auto-save time uses
    // it too, so a property of 1000 fills the edit with 10.00.
    BindMm("g_nAutoSaveTime", &m_dAutoSaveTime);
    Bind("m_nPolygonSides", &m_nPolygonSides);
    Bind("m_nSpiralTurns", &m_nSpiralTurns);
    BindMm("g_nCopyHoriDistance", &m_dCopyHoriDistance);
    BindMm("g_nCopyVertDistance", &m_dCopyVertDistance);
    Bind("g_bPropertyChangeEffective", &m_bPropertyChangeEffective);
    Bind("g_bInputEnExit", &m_bInputEnExit);
    Bind("g_bInputBOfDirection", &m_bInputBOfDirection);
    Bind("g_bRunShowCtrlPoint", &m_bRunShowCtrlPoint);
    Bind("g_bLimitInputABC", &m_bLimitInputABC);
    BindMm("g_nLimitInputABC", &m_dLimitInputABC);
    Bind("g_bLimitInputRun", &m_bLimitInputRun);
    Bind("g_bSelRuttonType", &m_bSelRuttonType);
}

namespace {

// The order is shared with the values arrays in OnInitDialog and OnOK. Moving or adding an id in
// one place alone would tie boxes to the wrong settings.
const int kCommonChecks[] = {3846, 3848, 3841, 3847, 3858, 3849, 3842, 3844, 3843, 3857, 3859};

}  // namespace

void CConfigCommonDlg::OnInitDialog()
{
    Control<CGeneralEdit>(3850)->SetValue((double)m_nCaptureSensitivity);
    Control<CGeneralEdit>(3851)->SetValue(m_dAutoSaveTime);
    Control<CGeneralEdit>(3852)->SetValue((double)m_nPolygonSides);
    Control<CGeneralEdit>(3853)->SetValue((double)m_nSpiralTurns);
    Control<CGeneralEdit>(3854)->SetValue(m_dCopyHoriDistance);
    Control<CGeneralEdit>(3855)->SetValue(m_dCopyVertDistance);
    // Clamps the hidden width to its limits, which is what comes back.
    Control<CGeneralEdit>(3856)->SetValue(m_dLimitInputABC);
    const int* values[] = {&m_bKeepFunction, &m_bClosestJoin, &m_bEscExitFullScreen, &m_bAutoSave,
                           &m_bPropertyChangeEffective, &m_bInputEnExit, &m_bInputBOfDirection, &m_bRunShowCtrlPoint,
                           &m_bLimitInputABC, &m_bLimitInputRun, &m_bSelRuttonType};
    for (size_t i = 0; i < std::size(kCommonChecks); ++i) SetChecked(kCommonChecks[i], *values[i]);
    // A paste type outside 0 to 3 selects no radio. OnOK then finds none checked and leaves the
    // field as it was.
    if (m_nPastePlaceType >= 0 && m_nPastePlaceType <= 3) SetChecked(3863 + m_nPastePlaceType, 1);
    // Hidden controls keep their state, so OnOK can still read them. 3994 is the label beside the
    // hidden edit.
    for (int id : {3842, 3844, 3843, 3856, 3994, 3857, 3859}) Control<QWidget>(id)->hide();
}

void CConfigCommonDlg::OnOK()
{
    int* values[] = {&m_bKeepFunction, &m_bClosestJoin, &m_bEscExitFullScreen, &m_bAutoSave,
                     &m_bPropertyChangeEffective, &m_bInputEnExit, &m_bInputBOfDirection, &m_bRunShowCtrlPoint,
                     &m_bLimitInputABC, &m_bLimitInputRun, &m_bSelRuttonType};
    // Reading the boxes also reduces the flags to 0 or 1, whatever nonzero number came in.
    for (size_t i = 0; i < std::size(kCommonChecks); ++i) *values[i] = Checked(kCommonChecks[i]) ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (Checked(3863 + i)) m_nPastePlaceType = i;
    // These three edits have no decimals but return a double, so the number is converted for the
    // int fields.
    m_nCaptureSensitivity = (int)g_FloatToInt(Control<CGeneralEdit>(3850)->GetValue());
    m_nSpiralTurns = (int)g_FloatToInt(Control<CGeneralEdit>(3853)->GetValue());
    m_nPolygonSides = (int)g_FloatToInt(Control<CGeneralEdit>(3852)->GetValue());
    m_dAutoSaveTime = Control<CGeneralEdit>(3851)->GetValue();
    m_dCopyHoriDistance = Control<CGeneralEdit>(3854)->GetValue();
    m_dCopyVertDistance = Control<CGeneralEdit>(3855)->GetValue();
    m_dLimitInputABC = Control<CGeneralEdit>(3856)->GetValue();
}

// ---- Simulation parameters ----------------------------------------------------------------------

namespace {

// One slider of the simulator dialog: its id, the id of the label with its number, and its range.
struct SLIDER {
    int id, label, min, max;
};
// The order is light angle, contrast, brightness. It must match the arrays in the constructor and
// ShowValues, which use the same index.
const SLIDER kSliders[3] = {{4641, 4642, 0, 360}, {4643, 4644, -10, 10}, {4645, 4646, -10, 10}};

}  // namespace

// Builds the controls without values, because the opener sets the fields after construction.
// ShowValues fills them on first show; while the dialog is open slider moves go straight to the
// fields, and accept reads the controls once more.
CSimulatorParaDlg::CSimulatorParaDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53135));
    // Made directly, not through the seam: it keeps its title whole itself.
    g_KeepTitleWhole(this);
    auto* grid = new QGridLayout(this);
    const int names[3] = {53136, 53137, 53138};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(g_DialogText(names[i]), this), i, 0);
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString::number(kSliders[i].id));
        s->setRange(kSliders[i].min, kSliders[i].max);
        grid->addWidget(s, i, 1);
        auto* value = new QLabel(this);
        value->setObjectName(QString::number(kSliders[i].label));
        // The number is kept up to date but not shown.
        value->hide();
        grid->addWidget(value, i, 2);
        // Runs for moves by the user and for setValue in ShowValues, but not when the value stays
        // the same, so ReadBack is still needed at the end.
        connect(s, &QSlider::valueChanged, this, [this, i, value](int v) {
            int* fields[3] = {&m_nLightAngle, &m_nContrast, &m_nBrightness};
            *fields[i] = v;
            value->setText(QString::asprintf("%d", v));
        });
    }
    auto* widths = new QGroupBox(g_DialogText(53139), this);
    auto* wl = new QHBoxLayout(widths);
    const int widthNames[3] = {53140, 53141, 53142};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(g_DialogText(widthNames[i]), widths);
        // The ids 4648 to 4650 follow the width index, so index and button convert by adding or
        // subtracting 4648. The group box as parent makes the three exclude each other.
        r->setObjectName(QString::number(4648 + i));
        wl->addWidget(r);
    }
    grid->addWidget(widths, 3, 0, 1, 3);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("4651"));
    grid->addWidget(edit, 4, 0);
    auto* unit = new QLabel(QStringLiteral("mm"), this);
    unit->setObjectName(QStringLiteral("5231"));
    grid->addWidget(unit, 4, 1);
    auto* buttons = new QHBoxLayout;
    auto* def = new QPushButton(g_DialogText(53143), this);
    def->setObjectName(QStringLiteral("4647"));
    def->setAutoDefault(false);
    auto* ok = new QPushButton(g_DialogText(53005), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(g_DialogText(53006), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    cancel->setAutoDefault(false);
    buttons->addWidget(def);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);
    connect(def, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Wider threads have lower indexes: 300 gives 0, 200 gives 1 and 100 gives 2. Widths beyond that
// are held at the ends, so 400 gives 0 and 0 gives 2.
int CSimulatorParaDlg::WidthIndexOf(int threadWidth)
{
    return std::clamp(3 - (int)g_FloatToInt(threadWidth / 100.0), 0, 2);
}

// Fills the controls at the first show only; hiding and showing the dialog again must not undo the
// user's changes.
void CSimulatorParaDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) {
        m_bInitDone = true;
        ShowValues();
    }
    QDialog::showEvent(event);
}

void CSimulatorParaDlg::ShowValues()
{
    // Copied first, since setValue can write to the fields through the slider's signal while the
    // loop runs.
    const int values[3] = {m_nLightAngle, m_nContrast, m_nBrightness};
    for (int i = 0; i < 3; ++i) {
        auto* s = findChild<QSlider*>(QString::number(kSliders[i].id));
        s->setValue(values[i]);
        // Set here as well because a slider already at the value sends no signal. s->value() gives
        // the number after the range was applied: an angle of 400 shows 360.
        findChild<QLabel*>(QString::number(kSliders[i].label))->setText(QString::asprintf("%d", s->value()));
    }
    // Without the clamp an index outside 0 to 2 would look up a radio that does not exist.
    m_nWidthIndex = std::clamp(m_nWidthIndex, 0, 2);
    findChild<QRadioButton*>(QString::number(4648 + m_nWidthIndex))->setChecked(true);
    for (const char* id : {"4651", "5231"}) findChild<QWidget*>(QLatin1String(id))->hide();
}

// Brings the fields in line with the controls. A starting angle of -5, for example, leaves the
// slider at 0 without a signal, and the field becomes 0 only here.
void CSimulatorParaDlg::ReadBack()
{
    m_nLightAngle = findChild<QSlider*>(QStringLiteral("4641"))->value();
    m_nContrast = findChild<QSlider*>(QStringLiteral("4643"))->value();
    m_nBrightness = findChild<QSlider*>(QStringLiteral("4645"))->value();
    for (int i = 0; i < 3; ++i)
        if (findChild<QRadioButton*>(QString::number(4648 + i))->isChecked()) m_nWidthIndex = i;
}

// Puts the standard values into the fields and controls but keeps the dialog open. The global
// settings change only if the user then presses OK.
void CSimulatorParaDlg::OnDefault()
{
    m_nLightAngle = 45;
    m_nContrast = 0;
    m_nBrightness = 0;
    // Index 1, the same one WidthIndexOf gives for a width of 200.
    m_nWidthIndex = std::clamp(3 - 2, 0, 2);
    ShowValues();
    ReadBack();
}

void CSimulatorParaDlg::accept()
{
    // Must come before the dialog closes, because the opener reads the fields as soon as DoModal
    // returns.
    ReadBack();
    QDialog::accept();
}

// ---- Sheet --------------------------------------------------------------------------------------

int CNrvConfigSheet::s_nLastPage = 0;

CNrvConfigSheet::CNrvConfigSheet(QWidget* parent, int page) : QDialog(parent), m_nPage(page)
{
    setWindowTitle(Res(50077));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    layout->addWidget(m_pTabs);
    // The pages are made without a parent; addTab hands them to the tab widget, which then owns
    // them.
    m_pPageShow = new CConfigShowDlg;
    m_pPageGrid = new CConfigGridDlg;
    m_pPageShape = new CConfigShapeDlg;
    m_pPageScroll = new CConfigScrollDlg;
    m_pPageCommon = new CConfigCommonDlg;
    m_pTabs->addTab(m_pPageShow, g_DialogText(53144));
    m_pTabs->addTab(m_pPageGrid, g_DialogText(53145));
    m_pTabs->addTab(m_pPageShape, g_DialogText(53146));
    m_pTabs->addTab(m_pPageScroll, g_DialogText(53147));
    m_pTabs->addTab(m_pPageCommon, g_DialogText(53148));
    // Every interface language has the shortcut page's texts, the command names included, so
    // every language offers it.
    m_pPageShortCut = new CConfigShortCutDlg;
    m_pTabs->addTab(m_pPageShortCut, g_DialogText(53149));
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(g_DialogText(53005), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(g_DialogText(53006), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    cancel->setAutoDefault(false);
    // The button exists under its id but stays hidden and has no handler.
    auto* apply = new QPushButton(g_DialogText(53150), this);
    apply->setObjectName(QString::number(0x3021));
    apply->hide();
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Right to left mirrors the sheet, which also puts Cancel where OK was.
    if (g_bLayoutRTL) setLayoutDirection(Qt::RightToLeft);
}

// The pages with bound fields. The shortcut page is left out, so TakeValues, GiveValues and the
// OnOK calls in accept do not reach it.
std::vector<CConfigPage*> CNrvConfigSheet::Pages() const
{
    return {m_pPageShow, m_pPageGrid, m_pPageShape, m_pPageScroll, m_pPageCommon};
}

// Does the one-time setup at the first show. TakeValues has to run before QDialog::setVisible,
// since showing the current page makes it copy its fields into its controls; values taken later
// would not appear there.
void CNrvConfigSheet::setVisible(bool visible)
{
    // Before anything shows: the pages fill themselves when they are first shown.
    if (visible && !m_bInitDone) {
        m_bInitDone = true;
        const QVariant page = property("m_nPage");
        // A page set as a property wins over the constructor's. The registered factory passes just
        // the parent, so the property is the way to choose a page there.
        if (page.isValid()) m_nPage = page.toInt();
        TakeValues();
        // A negative page means the tab that was open at the last OK. A number beyond the tabs,
        // such as 9, opens the first.
        const int start = m_nPage >= 0 ? m_nPage : s_nLastPage;
        m_pTabs->setCurrentIndex(start >= 0 && start < m_pTabs->count() ? start : 0);
    }
    QDialog::setVisible(visible);
}

// Copies the opener's properties into the page fields. A property that was not set is invalid and
// is skipped, so its field keeps its default. Each binding has either an int or a scaled double:
// 250 goes into the first as 250 and into the second as 2.5.
void CNrvConfigSheet::TakeValues()
{
    for (CConfigPage* page : Pages())
        for (const CConfigPage::FIELD& f : page->Fields()) {
            const QVariant v = property(f.name);
            if (!v.isValid()) continue;
            if (f.pInt) *f.pInt = v.toInt();
            else *f.pMm = v.toInt() / 100.0;
        }
}

void CNrvConfigSheet::GiveValues()
{
    for (CConfigPage* page : Pages())
        for (const CConfigPage::FIELD& f : page->Fields()) {
            // Writes back only what the opener supplied. Setting an unknown name would add a new
            // dynamic property to the sheet, one the opener never asked for.
            if (!property(f.name).isValid()) continue;
            setProperty(f.name, f.pInt ? *f.pInt : Hundredths(*f.pMm));
        }
}

// The order matters: controls go to fields, fields to properties, and only then does the dialog
// close and the opener read the result. Cancel takes none of these steps, so the properties stay
// as they were set.
void CNrvConfigSheet::accept()
{
    // Kept for later sheets in the same run. max turns the -1 of a tab widget without a current
    // tab into the first page.
    s_nLastPage = std::max(0, m_pTabs->currentIndex());
    for (CConfigPage* page : Pages())
        if (page->WasShown()) page->OnOK();
    GiveValues();
    QDialog::accept();
}

// Lets the seam create the sheet by name. Options and start page then arrive as properties, which
// are read at the first show.
void g_RegisterConfigSheet()
{
    CDialogSeam::RegisterDialog("CNrvConfigSheet", [](QWidget* p) { return new CNrvConfigSheet(p); });
}

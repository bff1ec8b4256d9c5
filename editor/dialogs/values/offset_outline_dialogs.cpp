/*
 * Builds small value dialogs in code, each passing its values between members, numbered controls
 * and back. A constructor lays the controls out and names them by id, OnInitDialog() copies
 * members into them, and accept(), done() or change handlers copy the edits back. Constructors
 * only build, so values set on the members before OnInitDialog() are the ones shown. Lengths are
 * edited in mm, and the int members convert by a factor of 100 on the way in and out. The offset
 * dialog also opens the offset list as a nested dialog and takes over its rows on OK.
 */
#include "dialogs/values/offset_outline_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "panels/panel_mechanics.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"

namespace {

// Converts a string resource through UTF-8, which is the encoding QString::fromStdString()
// expects.
QString Res(int id) { return QString::fromStdString(g_LoadResString(id).ToUtf8()); }

// Turns edited mm into the 0.01 mm ints of the members: 2.5 becomes 250. The conversion goes
// through g_FloatToInt because a bare int cast truncates: 0.29 * 100.0 is slightly below 29 in a
// double and would be cut to 28.
int ToHundredths(double mm) { return (int)g_FloatToInt(mm * 100.0); }

// The id becomes the object name in decimal, the key by which the dialogs find the control again.
// Radios under one parent exclude each other, so the parent passed here also decides the group.
QRadioButton* Radio(QWidget* parent, int id, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::number(id));
    return r;
}

QCheckBox* Check(QWidget* parent, int id, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::number(id));
    return c;
}

// An id of 0 leaves the box unnamed, for boxes no code looks up. The grid is installed on the box
// at once, so GridOf() works on the result straight away.
QGroupBox* Group(QWidget* parent, int id, const QString& text)
{
    auto* g = new QGroupBox(text, parent);
    if (id) g->setObjectName(QString::number(id));
    new QGridLayout(g);
    return g;
}

// An unchecked cast: pass only widgets whose layout is a QGridLayout, such as the boxes made by
// Group().
QGridLayout* GridOf(QWidget* w) { return static_cast<QGridLayout*>(w->layout()); }

// The default id 0 makes a plain caption without an object name; give an id when the label must be
// found later.
QLabel* Label(QGridLayout* layout, QWidget* parent, int row, int col, const QString& text, int id = 0)
{
    auto* l = new QLabel(text, parent);
    if (id) l->setObjectName(QString::number(id));
    layout->addWidget(l, row, col);
    return l;
}

// The two link pictures of open offsets: the offsets joined at their ends straight across, or
// in a turn.
QIcon LinkIcon(int link)
{
    // The picture is three parallel lines joined into one path: first to second at the right end,
    // second to third at the left.
    QPixmap pm(36, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    for (int y : {6, 12, 18}) p.drawLine(6, y, 30, y);
    if (link == 0) {
        p.drawLine(30, 6, 30, 12);
        p.drawLine(6, 12, 6, 18);
    } else {
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // From -90 over 180 degrees gives the right half of the ellipse, centred on the line ends
        // at x = 30; the second call gives the left half around x = 6.
        p.drawArc(QRectF(26, 6, 8, 6), -90 * 16, 180 * 16);
        p.drawArc(QRectF(2, 12, 8, 6), 90 * 16, 180 * 16);
    }
    return QIcon(pm);
}

}  // namespace

// Puts a numeric edit into any grid, also one inside a group box. A plain line edit is named and
// placed first, because the replace helpers receive only the dialog, the id and the new edit, and
// so rely on the placeholder for the position. Limits apply to the typed value in the unit shown.
CGeneralEdit* COutlineValueDialog::PlaceEdit(QGridLayout* layout, QWidget* parent, int row, int col, int id,
                                             double min, double max, int precision, bool scroll)
{
    auto* placeholder = new QLineEdit(parent);
    placeholder->setObjectName(QString::number(id));
    layout->addWidget(placeholder, row, col);
    auto* edit = new CGeneralEdit();
    if (scroll) g_ReplaceControlWithScrollEdit(this, id, edit);
    else g_ReplaceControlWithEdit(this, id, edit);
    edit->SetLimits(min, max);
    edit->SetPrecision(precision);
    // Fields with decimals step by 0.1 whatever their precision, so a two-decimal field still
    // moves by tenths; whole-number fields step by 1.
    edit->SetStep(precision > 0 ? 0.1 : 1.0);
    return edit;
}

// ---- Offset list --------------------------------------------------------------------------------

const int COffsetListDlg::s_nChecks[7] = {4281, 4282, 4283, 4284, 4285, 4286, 4287};
// Indexed by row, 0 to 7, like s_nResults and the two value arrays. s_nChecks is one shorter, as
// the first row has no check box, so row i uses s_nChecks[i - 1].
const int COffsetListDlg::s_nEdits[8] = {4288, 4289, 4290, 4291, 4292, 4293, 4294, 4295};
const int COffsetListDlg::s_nResults[8] = {4296, 4297, 4298, 4299, 4300, 4301, 4302, 4303};

// Builds a heading line and eight rows, list row i sitting in grid row i + 1. The first row gets a
// plain label in place of a check box, so the user cannot switch it off.
COffsetListDlg::COffsetListDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53299));
    // Made directly, not through the seam: it keeps its title whole itself.
    g_KeepTitleWhole(this);
    AddLabel(0, 1, g_DialogText(53300));
    AddLabel(0, 3, g_DialogText(53301));
    for (int i = 0; i < 8; ++i) {
        const QString name = g_DialogText(53302).arg(i + 1);
        if (i == 0) {
            AddLabel(1, 0, name);
        } else {
            QCheckBox* c = Check(this, s_nChecks[i - 1], name);
            Grid()->addWidget(c, i + 1, 0);
            // Uses clicked, which Qt emits for user actions and not for setChecked(). Refresh()
            // can therefore set the boxes without coming back into OnCheck().
            connect(c, &QCheckBox::clicked, this, [this, i] { OnCheck(i); });
        }
        CGeneralEdit* e = PlaceEdit(Grid(), this, i + 1, 1, s_nEdits[i], -1000.0, 1000.0, 1, true);
        // Typing updates the member at once so that the totals follow. textChanged also fires when
        // code changes the text, hence the flag that OnInitDialog() raises while it fills the
        // edits.
        connect(e, &QLineEdit::textChanged, this, [this, i, e] {
            if (m_bRefreshing) return;
            m_dOffet[i] = e->GetValue();
            Refresh();
        });
        AddLabel(i + 1, 2, QStringLiteral("mm"));
        AddLabel(i + 1, 3, QString(), s_nResults[i]);
        AddLabel(i + 1, 4, QStringLiteral("mm"));
    }
    AddOkCancel(9);
}

// Fills all edits under the flag, then refreshes once. Without the flag every changed text would
// be read back into m_dOffet and trigger a refresh with the rows only partly filled.
void COffsetListDlg::OnInitDialog()
{
    m_bRefreshing = true;
    for (int i = 0; i < 8; ++i) Control<CGeneralEdit>(s_nEdits[i])->SetValue(m_dOffet[i]);
    m_bRefreshing = false;
    Refresh();
}

// Brings enabled states, check boxes and totals in line with the arrays. Each result is the
// running sum of the increments in use: 1.0, 2.0 and -0.5 show 1.00, 3.00 and 2.50. Unused rows
// add nothing and show an empty result, but keep their increment.
void COffsetListDlg::Refresh()
{
    double sum = 0.0;
    for (int i = 0; i < 8; ++i) {
        const bool used = m_bOffet[i] != 0;
        Control<CGeneralEdit>(s_nEdits[i])->setEnabled(used);
        if (i > 0) Control<QCheckBox>(s_nChecks[i - 1])->setChecked(used);
        if (used) sum += m_dOffet[i];
        Control<QLabel>(s_nResults[i])->setText(used ? QString::asprintf("%.2f", sum) : QString());
    }
}

// Here row is the array index, 1 to 7. Ticking 3 turns on 1 to 3; clearing 2 turns off 2 to 7. The
// box already has its new state when clicked arrives, and Refresh() then carries the arrays over
// to the other boxes.
void COffsetListDlg::OnCheck(int row)
{
    // Rows in use stay a run from the first: on takes the rows before along, off the rows after.
    if (Control<QCheckBox>(s_nChecks[row - 1])->isChecked()) {
        for (int i = 1; i <= row; ++i) m_bOffet[i] = 1;
    } else {
        for (int i = row; i < 8; ++i) m_bOffet[i] = 0;
    }
    Refresh();
}

// Reads all eight numbers into a local array before storing them, and returns with the dialog
// still open as soon as one exchange fails. Rows not in use are read too, so their increments are
// kept for later. m_bOffet[0] stays as it was, having no check box.
void COffsetListDlg::accept()
{
    double values[8];
    for (int i = 0; i < 8; ++i)
        if (!ExchangeNumber(Control<CGeneralEdit>(s_nEdits[i]), values[i])) return;
    for (int i = 0; i < 8; ++i) m_dOffet[i] = values[i];
    for (int i = 1; i < 8; ++i) m_bOffet[i] = Control<QCheckBox>(s_nChecks[i - 1])->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- Offset -------------------------------------------------------------------------------------

COffsetDlg::COffsetDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53303));
    QGroupBox* offset = Group(this, 4266, g_DialogText(53304));
    QGridLayout* og = GridOf(offset);
    // Both choices of this box have the same parent, which makes them exclusive without a button
    // group. Their clicked handlers are connected at the end of the constructor.
    og->addWidget(Radio(offset, 4251, g_DialogText(53305)), 0, 0, 1, 3);
    Label(og, offset, 1, 0, g_DialogText(53306));
    PlaceEdit(og, offset, 1, 1, 4263, -100.0, 100.0, 2, false);
    Label(og, offset, 1, 2, QStringLiteral("mm"));
    Label(og, offset, 2, 0, g_DialogText(53307));
    PlaceEdit(og, offset, 2, 1, 4264, 1, 199, 0, false);
    og->addWidget(Radio(offset, 4252, g_DialogText(53299)), 3, 0, 1, 3);
    auto* list = new QPushButton(g_DialogText(53308), offset);
    list->setObjectName(QStringLiteral("4265"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit could
    // then press this button instead of OK.
    list->setAutoDefault(false);
    og->addWidget(list, 4, 0, 1, 3);
    Grid()->addWidget(offset, 0, 0, 2, 1);

    QGroupBox* closed = Group(this, 4267, g_DialogText(53309));
    Label(GridOf(closed), closed, 0, 0, g_DialogText(53310), 4271);
    GridOf(closed)->addWidget(Radio(closed, 4253, g_DialogText(53311)), 1, 0);
    GridOf(closed)->addWidget(Radio(closed, 4254, g_DialogText(53312)), 2, 0);
    Grid()->addWidget(closed, 0, 1);

    QGroupBox* open = Group(this, 4268, g_DialogText(53313));
    QGridLayout* opg = GridOf(open);
    Label(opg, open, 0, 0, g_DialogText(53314), 4269);
    for (int link = 0; link < 2; ++link) {
        // Checkable push buttons do not exclude each other by themselves as radios do; OnLink()
        // keeps exactly one of the pair down.
        auto* b = new QPushButton(open);
        b->setObjectName(QString::number(4257 + link));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setIcon(LinkIcon(link));
        b->setIconSize(QSize(36, 24));
        opg->addWidget(b, 1, link);
        connect(b, &QPushButton::clicked, this, [this, link] { OnLink(link); });
    }
    Label(opg, open, 2, 0, g_DialogText(53315), 4270);
    // Its own group of radios: the stitch direction ones sit in another box.
    opg->addWidget(Radio(open, 4255, g_DialogText(53096)), 3, 0);
    opg->addWidget(Radio(open, 4256, g_DialogText(53095)), 3, 1);
    Grid()->addWidget(open, 1, 1);

    QGroupBox* right = Group(this, 0, QString());
    QGridLayout* rg = GridOf(right);
    Label(rg, right, 0, 0, g_DialogText(53316), 4272);
    auto* types = new QComboBox(right);
    types->setObjectName(QStringLiteral("4262"));
    rg->addWidget(types, 1, 0);
    rg->addWidget(Check(right, 4259, g_DialogText(53317)), 2, 0);
    rg->addWidget(Check(right, 4261, g_DialogText(53318)), 3, 0);
    Grid()->addWidget(right, 0, 2, 2, 1);
    AddOkCancel(2);

    // These signals come from user actions only. Checking a radio from OnInitDialog() does not run
    // the handler, which is why that method calls OnOffsetType() itself.
    connect(Control<QRadioButton>(4251), &QRadioButton::clicked, this, [this] { OnOffsetType(0); });
    connect(Control<QRadioButton>(4252), &QRadioButton::clicked, this, [this] { OnOffsetType(1); });
    connect(list, &QPushButton::clicked, this, [this] { OnOffsetList(); });
    connect(Control<QCheckBox>(4261), &QCheckBox::clicked, this, [this] { OnSpiral(); });
    // The activated signal is not sent for setCurrentIndex(), so code that changes the selection
    // must set m_nType as well.
    connect(types, &QComboBox::activated, this, [this](int index) { m_nType = index; });
}

// Lets the int array travel as a property, one list entry per row.
QVariantList COffsetDlg::GetOffsetRows() const
{
    QVariantList out;
    for (int v : m_bOffet) out.append(v);
    return out;
}

// Takes at most eight entries. A shorter list changes just the leading rows and leaves the rest at
// their present values; surplus entries are ignored.
void COffsetDlg::SetOffsetRows(const QVariantList& rows)
{
    for (int i = 0; i < 8 && i < rows.size(); ++i) m_bOffet[i] = rows[i].toInt();
}

QVariantList COffsetDlg::GetOffsetSteps() const
{
    QVariantList out;
    for (int v : m_nOffet) out.append(v);
    return out;
}

// Same length rule as SetOffsetRows(); the entries are in 0.01 mm.
void COffsetDlg::SetOffsetSteps(const QVariantList& steps)
{
    for (int i = 0; i < 8 && i < steps.size(); ++i) m_nOffet[i] = steps[i].toInt();
}

// The names are consecutive string resources, so the combo index is also the value of m_nType.
// Clearing loses the selection, and the caller has to set the index again afterwards.
void COffsetDlg::FillTypes(int count)
{
    auto* types = Control<QComboBox>(4262);
    types->clear();
    for (int i = 0; i < count; ++i) types->addItem(Res(50838 + i));
}

// Normalises the members while showing them: a link or offset type other than 1 becomes 0. The
// object type is settled last, since the valid range depends on how many entries FillTypes() has
// put in.
void COffsetDlg::OnInitDialog()
{
    Control<CGeneralEdit>(4263)->SetValue(m_nSize / 100.0);
    Control<CGeneralEdit>(4264)->SetValue((double)m_nSum);
    if (m_nOPenLink != 1) m_nOPenLink = 0;
    OnLink(m_nOPenLink);
    if (m_nOffsetType != 1) m_nOffsetType = 0;
    Control<QRadioButton>(m_nOffsetType ? 4252 : 4251)->setChecked(true);
    OnOffsetType(m_nOffsetType);
    Control<QRadioButton>(m_nStitchDir == 1 ? 4254 : 4253)->setChecked(true);
    Control<QRadioButton>(m_nOpenTailType == 1 ? 4256 : 4255)->setChecked(true);
    Control<QCheckBox>(4259)->setChecked(m_bRepalceOrg != 0);
    Control<QCheckBox>(4261)->setChecked(m_bSprial != 0);
    // With the spiral flag on the dialog opens as for a closed outline: all five types, and the
    // open-outline controls off.
    if (m_bClose || m_bSprial) {
        FillTypes(5);
        for (int id : {4257, 4258, 4255, 4256}) Control<QWidget>(id)->setEnabled(false);
    } else {
        FillTypes(4);
        // An open outline has four types, so a stored 4 falls back to 3, the last one offered, and
        // not to the first.
        if (m_nType > 3) m_nType = 3;
        for (int id : {4253, 4254, 4261}) Control<QWidget>(id)->setEnabled(false);
    }
    auto* types = Control<QComboBox>(4262);
    // Catches what is still out of range for the filled list: -1 or 5 becomes 0, while 4 stays
    // valid for a closed outline.
    if (m_nType < 0 || m_nType >= types->count()) m_nType = 0;
    types->setCurrentIndex(m_nType);
    FocusWhole(Control<CGeneralEdit>(4263));
}

// Switches only which inputs are usable. The choice itself is read from the radios in accept().
void COffsetDlg::OnOffsetType(int type)
{
    Control<QWidget>(4263)->setEnabled(type == 0);
    Control<QWidget>(4264)->setEnabled(type == 0);
    Control<QWidget>(4265)->setEnabled(type == 1);
}

// Sets both buttons explicitly, because a click on the button already down would otherwise release
// it and leave neither chosen.
void COffsetDlg::OnLink(int link)
{
    m_nOPenLink = link;
    Control<QPushButton>(4257)->setChecked(link == 0);
    Control<QPushButton>(4258)->setChecked(link == 1);
}

// Flips the member and then sets the box from it, relying on OnInitDialog() having started both in
// the same state.
void COffsetDlg::OnSpiral()
{
    m_bSprial = m_bSprial ? 0 : 1;
    Control<QCheckBox>(4261)->setChecked(m_bSprial != 0);
    // A spiral cannot end in the complex fill.
    FillTypes(m_bSprial ? 4 : 5);
    // The refill changes the list, so the choice restarts at the first type. The index set by code
    // sends no activated signal; m_nType is therefore reset by hand.
    Control<QComboBox>(4262)->setCurrentIndex(0);
    m_nType = 0;
}

// Edits a copy: the rows go to the nested dialog in mm, 250 as 2.5, and come back as 0.01 mm ints.
// Any result other than OK leaves this dialog's rows alone. On OK they are stored here, not in
// accept().
void COffsetDlg::OnOffsetList()
{
    COffsetListDlg dlg(this);
    for (int i = 0; i < 8; ++i) {
        dlg.m_bOffet[i] = m_bOffet[i];
        dlg.m_dOffet[i] = m_nOffet[i] / 100.0;
    }
    if (g_DialogSeam().DoModal(&dlg) != IDOK) return;
    for (int i = 0; i < 8; ++i) {
        m_bOffet[i] = dlg.m_bOffet[i];
        m_nOffet[i] = ToHundredths(dlg.m_dOffet[i]);
    }
}

// Collects what no handler has stored yet. Object type, link and list rows are missing here
// because their handlers write the members directly.
void COffsetDlg::accept()
{
    m_nOffsetType = Control<QRadioButton>(4252)->isChecked() ? 1 : 0;
    m_nStitchDir = Control<QRadioButton>(4254)->isChecked() ? 1 : 0;
    m_nOpenTailType = Control<QRadioButton>(4256)->isChecked() ? 1 : 0;
    m_bRepalceOrg = Control<QCheckBox>(4259)->isChecked() ? 1 : 0;
    m_bSprial = Control<QCheckBox>(4261)->isChecked() ? 1 : 0;
    m_nSum = (int)Control<CGeneralEdit>(4264)->GetValue();
    m_nSize = ToHundredths(Control<CGeneralEdit>(4263)->GetValue());
    QDialog::accept();
}

// ---- Design outline -----------------------------------------------------------------------------

CDesignOutlineDlg::CDesignOutlineDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53319));
    QGroupBox* type = Group(this, 0, g_DialogText(53114));
    GridOf(type)->addWidget(Radio(type, 4571, g_DialogText(53320)), 0, 0);
    GridOf(type)->addWidget(Radio(type, 4572, g_DialogText(53158)), 1, 0);
    GridOf(type)->addWidget(Radio(type, 4573, g_DialogText(53321)), 2, 0);
    Grid()->addWidget(type, 0, 0, 1, 3);
    AddLabel(1, 0, g_DialogText(53306));
    AddEdit(1, 1, 4574, 1.0, 100.0, 2, false);
    AddLabel(1, 2, QStringLiteral("mm"));
    AddLabel(2, 0, g_DialogText(53316));
    auto* kinds = new QComboBox(this);
    kinds->setObjectName(QStringLiteral("4575"));
    // The resource ids have a gap, so m_nObjectKind is the position in this list (0, 1, 2) and not
    // the distance from the first id.
    for (int id : {50838, 50840, 50841}) kinds->addItem(Res(id));
    Grid()->addWidget(kinds, 2, 1, 1, 2);
    AddOkCancel(3);
    // The three radio ids are consecutive, so 4571 + t stands for outline type t here, in
    // OnInitDialog() and in accept().
    for (int t = 0; t < 3; ++t)
        connect(Control<QRadioButton>(4571 + t), &QRadioButton::clicked, this, [this, t] { m_nOutlineType = t; });
    connect(kinds, &QComboBox::activated, this, [this](int index) { m_nObjectKind = index; });
}

// Values outside 0 to 2 become 0 before use. The outline type is added to a control id, so an
// unchecked one would address some other control or none.
void CDesignOutlineDlg::OnInitDialog()
{
    Control<CGeneralEdit>(4574)->SetValue(m_nOffset / 100.0);
    if (m_nObjectKind < 0 || m_nObjectKind > 2) m_nObjectKind = 0;
    if (m_nOutlineType < 0 || m_nOutlineType > 2) m_nOutlineType = 0;
    Control<QComboBox>(4575)->setCurrentIndex(m_nObjectKind);
    Control<QRadioButton>(4571 + m_nOutlineType)->setChecked(true);
}

// Reads the outline type from the radios and the offset from its edit; the object kind has already
// been stored by the combo's handler.
void CDesignOutlineDlg::accept()
{
    for (int t = 0; t < 3; ++t)
        if (Control<QRadioButton>(4571 + t)->isChecked()) m_nOutlineType = t;
    m_nOffset = ToHundredths(Control<CGeneralEdit>(4574)->GetValue());
    QDialog::accept();
}

// ---- Fill holes ---------------------------------------------------------------------------------

CFillComplexDlg::CFillComplexDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53322));
    AddLabel(0, 0, g_DialogText(53323));
    AddEdit(0, 1, 4411, -100.0, 100.0, 2, false);
    AddLabel(0, 2, QStringLiteral("mm"));
    AddOkCancel(1);
}

void CFillComplexDlg::OnInitDialog() { Control<CGeneralEdit>(4411)->SetValue(m_dOffset); }

// The number goes to a local first, so a failed exchange leaves m_dOffset unchanged and the dialog
// open.
void CFillComplexDlg::accept()
{
    double v = 0;
    if (!ExchangeNumber(Control<CGeneralEdit>(4411), v)) return;
    m_dOffset = v;
    QDialog::accept();
}

// ---- Automatic overlap --------------------------------------------------------------------------

const int CAutoOverlapDlg::s_nEdits[6] = {4800, 4795, 4798, 4799, 4796, 4797};

// One loop serves two boxes: values 0 to 3 fill rows 0 to 3 of the sides box, values 4 and 5 rows
// 0 and 1 of the fill box. labels, s_nEdits and m_dValues must keep the same order.
CAutoOverlapDlg::CAutoOverlapDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53324));
    const int labels[6] = {53325, 53326, 53327, 53328, 53329, 53330};
    QGroupBox* sides = Group(this, 0, g_DialogText(53331));
    QGroupBox* fill = Group(this, 0, g_DialogText(53332));
    for (int i = 0; i < 6; ++i) {
        QGroupBox* box = i < 4 ? sides : fill;
        const int row = i < 4 ? i : i - 4;
        Label(GridOf(box), box, row, 0, g_DialogText(labels[i]));
        CGeneralEdit* e = PlaceEdit(GridOf(box), box, row, 1, s_nEdits[i], -5.0, 5.0, 2, false);
        Label(GridOf(box), box, row, 2, QStringLiteral("mm"));
        // Each text change is stored at once, which is why this dialog has no accept() of its own.
        // The member follows the edit even before OK.
        connect(e, &QLineEdit::textChanged, this, [this, i, e] { m_dValues[i] = e->GetValue(); });
    }
    Grid()->addWidget(sides, 0, 0);
    Grid()->addWidget(fill, 1, 0);
    AddOkCancel(2);
}

int CAutoOverlapDlg::Get(int i) const { return ToHundredths(m_dValues[i]); }

void CAutoOverlapDlg::OnInitDialog()
{
    for (int i = 0; i < 6; ++i) {
        // Setting the text runs the handler above, which writes m_dValues[i]. The local copy stays
        // steady meanwhile, however SetValue() takes its argument.
        const double v = m_dValues[i];
        Control<CGeneralEdit>(s_nEdits[i])->SetValue(v);
    }
}

// ---- Wrapping stitches --------------------------------------------------------------------------

CAutoWrappingStitchDlg::CAutoWrappingStitchDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53333));
    AddLabel(0, 0, g_DialogText(53334));
    auto* types = new QComboBox(this);
    types->setObjectName(QStringLiteral("5775"));
    // The order of the two entries gives m_nStitchType its meaning: index 0 or 1.
    types->addItem(Res(50000));
    types->addItem(Res(50013));
    Grid()->addWidget(types, 0, 1, 1, 2);
    AddLabel(1, 0, g_DialogText(53306));
    AddEdit(1, 1, 5771, 0.0, 20.0, 1, false);
    AddLabel(1, 2, QStringLiteral("mm"));
    Grid()->addWidget(Check(this, 5772, g_DialogText(53335)), 2, 0, 1, 3);
    Grid()->addWidget(Check(this, 5773, g_DialogText(53336)), 3, 0, 1, 3);
    AddOkCancel(4);
}

void CAutoWrappingStitchDlg::OnInitDialog()
{
    if (m_nStitchType != 1) m_nStitchType = 0;
    Control<QComboBox>(5775)->setCurrentIndex(m_nStitchType);
    Control<CGeneralEdit>(5771)->SetValue(m_dOffset);
    Control<QCheckBox>(5772)->setChecked(m_bSmoothCorner != 0);
    Control<QCheckBox>(5773)->setChecked(m_bKeepHole != 0);
    FocusWhole(Control<CGeneralEdit>(5771));
}

// Stores just the two check boxes; QDialog::accept() then goes on to done(), which reads the rest.
void CAutoWrappingStitchDlg::accept()
{
    m_bSmoothCorner = Control<QCheckBox>(5772)->isChecked() ? 1 : 0;
    m_bKeepHole = Control<QCheckBox>(5773)->isChecked() ? 1 : 0;
    QDialog::accept();
}

// QDialog runs this for accept() and reject() alike, so offset and stitch type are stored on
// cancel too, while the check boxes are stored on OK only. Callers need the result code to tell
// the cases apart. A combo index other than 1, including -1 for no selection, is stored as 0.
void CAutoWrappingStitchDlg::done(int result)
{
    m_dOffset = Control<CGeneralEdit>(5771)->GetValue();
    m_nStitchType = Control<QComboBox>(5775)->currentIndex() == 1 ? 1 : 0;
    QDialog::done(result);
}

// ---- Knock-down stitches ------------------------------------------------------------------------

CKnockDownStitchDlg::CKnockDownStitchDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53337));
    // One table row per numeric field: control id, caption and limits in mm. The table index is
    // also the grid row, so the check boxes below start at row 3.
    const struct {
        int id;
        int label;
        double min, max;
    } rows[3] = {{5662, 53338, 0.1, 20.0}, {5663, 53068, 0.5, 12.0}, {5664, 53306, 0.1, 20.0}};
    for (int i = 0; i < 3; ++i) {
        AddLabel(i, 0, g_DialogText(rows[i].label));
        AddEdit(i, 1, rows[i].id, rows[i].min, rows[i].max, 1, false);
        AddLabel(i, 2, QStringLiteral("mm"));
    }
    Grid()->addWidget(Check(this, 5666, g_DialogText(53339)), 3, 0, 1, 3);
    Grid()->addWidget(Check(this, 5667, g_DialogText(53335)), 4, 0, 1, 3);
    Grid()->addWidget(Check(this, 5668, g_DialogText(53336)), 5, 0, 1, 3);
    AddOkCancel(6);
}

void CKnockDownStitchDlg::OnInitDialog()
{
    Control<CGeneralEdit>(5662)->SetValue(m_dSpace);
    Control<CGeneralEdit>(5663)->SetValue(m_dLength);
    Control<CGeneralEdit>(5664)->SetValue(m_dOffset);
    Control<QCheckBox>(5666)->setChecked(m_bGrid != 0);
    Control<QCheckBox>(5667)->setChecked(m_bSmoothCorner != 0);
    Control<QCheckBox>(5668)->setChecked(m_bKeepHole != 0);
    FocusWhole(Control<CGeneralEdit>(5662));
}

// Stores the flags on OK; the three lengths follow in done().
void CKnockDownStitchDlg::accept()
{
    m_bGrid = Control<QCheckBox>(5666)->isChecked() ? 1 : 0;
    m_bSmoothCorner = Control<QCheckBox>(5667)->isChecked() ? 1 : 0;
    m_bKeepHole = Control<QCheckBox>(5668)->isChecked() ? 1 : 0;
    QDialog::accept();
}

// Reads the lengths on every way out through done(), cancel included, before the base class
// finishes the dialog.
void CKnockDownStitchDlg::done(int result)
{
    m_dSpace = Control<CGeneralEdit>(5662)->GetValue();
    m_dLength = Control<CGeneralEdit>(5663)->GetValue();
    m_dOffset = Control<CGeneralEdit>(5664)->GetValue();
    QDialog::done(result);
}

// ---- Short stitches -----------------------------------------------------------------------------

CSmallStitchDlg::CSmallStitchDlg(QWidget* parent) : COutlineValueDialog(parent)
{
    setWindowTitle(g_DialogText(53340));
    // Starts from the global setting, converted from coordinate units to mm. A caller can still
    // replace it through the property before OnInitDialog() shows it.
    m_dLength = g_CoordToLength(g_nSmallStitchLength);
    AddLabel(0, 0, g_DialogText(53341));
    AddEdit(0, 1, 4211, 0.1, 6.0, 2, true);
    AddLabel(0, 2, QStringLiteral("mm"));
    Grid()->addWidget(new QLabel(g_DialogText(53342), this), 1, 0, 1, 3);
    Grid()->addWidget(new QLabel(g_DialogText(53343), this), 2, 0, 1, 3);
    AddOkCancel(3);
}

void CSmallStitchDlg::OnInitDialog() { Control<CGeneralEdit>(4211)->SetValue(m_dLength); }

// Stores the length in mm and writes the global back in coordinate units, as a whole number.
// Cancel does not come here, so the global then keeps its value.
void CSmallStitchDlg::accept()
{
    m_dLength = Control<CGeneralEdit>(4211)->GetValue();
    g_nSmallStitchLength = (int)g_FloatToInt(g_LengthToCoord(m_dLength));
    QDialog::accept();
}

// ---- Registration -------------------------------------------------------------------------------

void g_RegisterOffsetOutlineDialogs()
{
    // The string is the name under which the seam can create the dialog, with the parent handed to
    // the factory. COffsetListDlg is not registered, since COffsetDlg constructs it directly.
    CDialogSeam::RegisterDialog("COffsetDlg", [](QWidget* p) { return new COffsetDlg(p); });
    CDialogSeam::RegisterDialog("CDesignOutlineDlg", [](QWidget* p) { return new CDesignOutlineDlg(p); });
    CDialogSeam::RegisterDialog("CFillComplexDlg", [](QWidget* p) { return new CFillComplexDlg(p); });
    CDialogSeam::RegisterDialog("CAutoOverlapDlg", [](QWidget* p) { return new CAutoOverlapDlg(p); });
    CDialogSeam::RegisterDialog("CAutoWrappingStitchDlg", [](QWidget* p) { return new CAutoWrappingStitchDlg(p); });
    CDialogSeam::RegisterDialog("CKnockDownStitchDlg", [](QWidget* p) { return new CKnockDownStitchDlg(p); });
    CDialogSeam::RegisterDialog("CSmallStitchDlg", [](QWidget* p) { return new CSmallStitchDlg(p); });
}

/*
 * Collects user choices for colour, stitch, order, hoop, thread width and screen scale settings in
 * seven dialogs built on CValueDialog. A constructor lays out the fixed widgets, OnInitDialog
 * fills them from the member values, and closing moves the edited values back into those members.
 * The inputs therefore have to be set between construction and OnInitDialog. Widgets carry their
 * decimal id as object name, and Control<T>(id) is how later code reaches them, so the two must
 * stay in step. The colour sort departs from this by changing its list on each click, and the line
 * types exchange their values with globals.
 */
#include "dialogs/values/select_order_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "controls/color_list.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"

namespace {

// Order is kept, so index i of the result still matches index i of the input. A variant that can't
// be read as a number becomes 0, as QVariant::toInt does.
CList<int, int> ToList(const QVariantList& values)
{
    CList<int, int> out;
    for (const QVariant& v : values) out.AddTail(v.toInt());
    return out;
}

void PassPalette(CColorListBox* list, const QVariantList& palette)
{
    // The table starts zeroed, so a palette shorter than 256 entries leaves the rest black.
    // Entries past 256 are ignored by the loop bound.
    COLORREF table[256] = {};
    for (int i = 0; i < 256 && i < palette.size(); ++i) table[i] = (COLORREF)palette[i].toUInt();
    list->SetColorTable(table);
}

// The chosen entries of the input, in list order: empty when nothing is selected.
QVariantList SelectedOf(QListWidget* list, const QVariantList& input)
{
    QVariantList out;
    // Row i of the list stands for input[i], so the list must not be sorted or filtered on its
    // own. The double bound stops at the shorter of the two. With input 4, 7, 9 and rows 0 and 2
    // selected, the result is 4, 9.
    for (int row = 0; row < list->count() && row < input.size(); ++row)
        if (list->item(row)->isSelected()) out.append(input[row].toInt());
    return out;
}

// Shared set-up of the two selection lists: the id becomes the object name, and extended selection
// lets the user pick several rows with Ctrl or Shift.
QListWidget* PlaceList(QGridLayout* grid, QListWidget* list, int id, int row)
{
    list->setObjectName(QString::number(id));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(180, 200);
    grid->addWidget(list, row, 0);
    // Qt doesn't show a child by itself when it is added to a parent that is already visible, and
    // these lists are created as late as OnInitDialog, so show is called explicitly.
    list->show();
    return list;
}

}  // namespace

// ---- Select by colour ---------------------------------------------------------------------------

CSelectByColorDlg::CSelectByColorDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53344));
    AddLabel(0, 0, g_DialogText(53345), 3801);
    AddOkCancel(2);
}

void CSelectByColorDlg::OnInitDialog()
{
    // The list is created here and not in the constructor, which leaves m_pList null until now;
    // accept checks for that.
    m_pList = new CColorListBox(this);
    PlaceList(Grid(), m_pList, 3795, 1);
    PassPalette(m_pList, m_palette);
    m_pList->SetColorNumbers(ToList(m_listColors));
    // One item per colour number, in input order. SelectedOf depends on this pairing of row and
    // index.
    for (const QVariant& n : m_listColors) m_pList->addItem(QString::asprintf("%d", n.toInt()));
    // A double click goes through the same accept as the OK button, so it obeys the same check for
    // an empty selection.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void CSelectByColorDlg::accept()
{
    if (!m_pList) return;
    QVariantList chosen = SelectedOf(m_pList, m_listColors);
    // Nothing chosen: OK does nothing and the dialog stays.
    if (chosen.isEmpty()) return;
    // The result is stored only once there is something to store. A refused OK leaves
    // m_listSelected as it was.
    m_listSelected = chosen;
    QDialog::accept();
}

// ---- Select by stitch type ----------------------------------------------------------------------

QString CSelectByStitchTypeDlg::TypeName(int type)
{
    // Pairs of stitch type number and string resource id. The ids can't be computed from the type:
    // 12 gives 50010, but 13 gives 50012 and 14 gives 50011. Numbers without an entry, such as 7
    // or 16, fall through the loop and yield an empty string.
    static const std::pair<int, UINT> names[] = {
        {1, 50000},  {2, 50001},  {3, 50002},  {4, 50003},  {5, 50004},  {6, 50005},  {8, 50006},
        {9, 50007},  {10, 50008}, {11, 50009}, {12, 50010}, {13, 50012}, {14, 50011}, {15, 50020},
        {20, 50013}, {21, 50014}, {22, 50015}, {23, 50016}, {24, 50017}, {25, 50832}, {27, 50830},
        {28, 50831}, {29, 50833}};
    for (const auto& [t, id] : names)
        if (t == type) return QString::fromStdString(g_LoadResString(id).ToUtf8());
    return {};
}

CSelectByStitchTypeDlg::CSelectByStitchTypeDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53346));
    AddLabel(0, 0, g_DialogText(53334), 3804);
    AddOkCancel(2);
}

void CSelectByStitchTypeDlg::OnInitDialog()
{
    // Only the names are shown, while the numbers stay in m_listTypes and are found again by row.
    // A type without a name still gets its own blank row, which keeps the rows and the input
    // aligned.
    m_pList = PlaceList(Grid(), new QListWidget(this), 3805, 1);
    // Items go in at the end, so the list keeps the input order.
    for (const QVariant& t : m_listTypes) m_pList->addItem(TypeName(t.toInt()));
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void CSelectByStitchTypeDlg::accept()
{
    if (!m_pList) return;
    QVariantList chosen = SelectedOf(m_pList, m_listTypes);
    // As with the colours, an empty selection keeps the dialog open.
    if (chosen.isEmpty()) return;
    m_listSelected = chosen;
    QDialog::accept();
}

// ---- Reorder by number --------------------------------------------------------------------------

CReOrderDlg::CReOrderDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53347));
    auto* group = new QGroupBox(g_DialogText(53348), this);
    group->setObjectName(QStringLiteral("4244"));
    auto* inner = new QGridLayout(group);
    auto* before = new QRadioButton(g_DialogText(53349), group);
    before->setObjectName(QStringLiteral("4241"));
    auto* after = new QRadioButton(g_DialogText(53350), group);
    after->setObjectName(QStringLiteral("4242"));
    inner->addWidget(before, 0, 0);
    inner->addWidget(after, 0, 1);
    Grid()->addWidget(group, 0, 0, 1, 2);
    AddLabel(1, 0, g_DialogText(53351), 4245);
    // The limits of 1 and 1 are only placeholders, since the true range is known once the caller
    // has set the properties. OnInitDialog puts it in.
    AddEdit(1, 1, 4243, 1, 1, 0, true);
    AddOkCancel(2);
}

void CReOrderDlg::OnInitDialog()
{
    auto* edit = Control<CGeneralEdit>(4243);
    // The range goes in before the value, so the number is set against the caller's limits and not
    // the placeholder ones of the constructor.
    edit->SetLimits(m_nMinNumber, m_nMaxNumber);
    edit->SetValue((double)m_nNumber);
    // Only position 1 selects the "after" radio; any other value falls back to "before".
    Control<QRadioButton>(m_nPosition == 1 ? 4242 : 4241)->setChecked(true);
}

void CReOrderDlg::accept()
{
    double number = 0;
    // When the number can't be taken from the edit, the method returns before touching a member,
    // and the dialog stays open with the old number and position.
    if (!ExchangeNumber(Control<CGeneralEdit>(4243), number)) return;
    m_nNumber = (int)g_FloatToInt(number);
    m_nPosition = Control<QRadioButton>(4242)->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- Sort by colour -----------------------------------------------------------------------------

CSortByColorDlg::CSortByColorDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53352));
    AddLabel(0, 0, g_DialogText(53050));
    AddLabel(0, 1, g_DialogText(53353));
    m_pList = new CColorListBox(this);
    m_pList->setObjectName(QStringLiteral("5263"));
    m_pList->setMinimumSize(200, 220);
    // The list spans rows 1 to 4 and columns 0 to 1, which leaves column 2 for the up and down
    // buttons beside it.
    Grid()->addWidget(m_pList, 1, 0, 4, 2);
    auto* up = new QPushButton(g_DialogText(53354), this);
    up->setObjectName(QStringLiteral("5264"));
    auto* down = new QPushButton(g_DialogText(53355), this);
    down->setObjectName(QStringLiteral("5265"));
    auto* nearest = new QCheckBox(g_DialogText(53356), this);
    nearest->setObjectName(QStringLiteral("5266"));
    auto* bottomUp = new QCheckBox(g_DialogText(53357), this);
    bottomUp->setObjectName(QStringLiteral("5267"));
    // Push buttons in a QDialog are auto-default unless told otherwise. Without this, Enter could
    // trigger a move instead of OK when one of these buttons has the focus.
    for (QPushButton* b : {up, down}) b->setAutoDefault(false);
    Grid()->addWidget(up, 1, 2);
    Grid()->addWidget(down, 2, 2);
    Grid()->addWidget(nearest, 5, 0, 1, 2);
    Grid()->addWidget(bottomUp, 6, 0, 1, 2);
    AddOkCancel(7);
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    // Qt reports row -1 when there is no current item. That is skipped, so m_nCurRow keeps the
    // last real row and Move still has something to work on.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        m_nCurRow = row;
        UpdateButtons();
    });
}

void CSortByColorDlg::OnInitDialog()
{
    PassPalette(m_pList, m_palette);
    for (int i = 0; i < m_listColors.size(); ++i) m_pList->addItem(QString::asprintf("%d", m_listColors[i].toInt()));
    PassOrder();
    // Row 0 is set by hand and UpdateButtons called directly because an empty list never emits
    // currentRowChanged here, and the buttons would otherwise keep their enabled state.
    m_nCurRow = 0;
    if (m_pList->count()) m_pList->setCurrentRow(0);
    UpdateButtons();
    Control<QCheckBox>(5266)->hide();
    Control<QCheckBox>(5267)->hide();
}

void CSortByColorDlg::PassOrder()
{
    // ToList makes a separate list, so the control doesn't see later changes of m_listColors. Call
    // this again after each change of the order.
    m_pList->SetColorNumbers(ToList(m_listColors));
}

void CSortByColorDlg::UpdateButtons()
{
    // With three colours last is 2: row 0 allows only down, row 1 both, row 2 only up. With no
    // colours last is -1 and both buttons are disabled.
    const int last = (int)m_listColors.size() - 1;
    Control<QPushButton>(5264)->setEnabled(m_nCurRow > 0 && last >= 0);
    Control<QPushButton>(5265)->setEnabled(m_nCurRow < last);
}

// Swaps the current colour with its neighbour, delta being -1 for up and 1 for down. With colours
// 5, 9, 2 and row 0 current, Move(1) gives 9, 5, 2 and makes row 1 current, so repeated clicks
// carry the same colour along. A target outside the list changes nothing.
void CSortByColorDlg::Move(int delta)
{
    const int to = m_nCurRow + delta;
    if (m_nCurRow < 0 || to < 0 || to >= m_listColors.size() || m_nCurRow >= m_listColors.size()) return;
    m_listColors.swapItemsAt(m_nCurRow, to);
    QListWidgetItem* a = m_pList->item(m_nCurRow);
    QListWidgetItem* b = m_pList->item(to);
    // The items stay where they are and only their texts change places, which has to mirror the
    // swap in m_listColors so that row and index keep matching.
    const QString t = a->text();
    a->setText(b->text());
    b->setText(t);
    PassOrder();
    // Stored before setCurrentRow, whose signal runs the handler from the constructor; that
    // handler then writes the same row again.
    m_nCurRow = to;
    m_pList->setCurrentRow(to);
    m_pList->viewport()->update();
    UpdateButtons();
}

// ---- Hoop ---------------------------------------------------------------------------------------

const int CHoopSetDlg::s_nShapeButtons[3] = {4807, 4808, 4809};

namespace {

// The picture of a hoop shape on its button.
QIcon ShapeIcon(int shape)
{
    QPixmap pm(40, 30);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // The 4 pixel margin keeps the 2 pixel pen inside the 40 by 30 pixmap. For the rounded shape
    // the corner radius is 22 / 4 = 5.5, and it is also what any shape other than 0 or 1 gets.
    const QRectF r(4, 4, 32, 22);
    if (shape == 0) p.drawRect(r);
    else if (shape == 1) p.drawEllipse(r);
    else p.drawRoundedRect(r, r.height() / 4, r.height() / 4);
    return QIcon(pm);
}

}  // namespace

CHoopSetDlg::CHoopSetDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53358));
    AddLabel(0, 0, g_DialogText(53359));
    AddLabel(1, 0, g_DialogText(53037));
    AddEdit(1, 1, 4805, HOOP_MIN_MM, HOOP_MAX_MM, 0, false);
    AddLabel(1, 2, QStringLiteral("mm"));
    AddLabel(2, 0, g_DialogText(53038));
    AddEdit(2, 1, 4806, HOOP_MIN_MM, HOOP_MAX_MM, 0, false);
    AddLabel(2, 2, QStringLiteral("mm"));
    auto* kind = new QGroupBox(g_DialogText(53360), this);
    auto* kindRow = new QHBoxLayout(kind);
    // The loop index is at once the shape code, the index into s_nShapeButtons and the value
    // stored in m_nHoopKind.
    for (int shape = 0; shape < 3; ++shape) {
        auto* b = new QPushButton(kind);
        b->setObjectName(QString::number(s_nShapeButtons[shape]));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setIcon(ShapeIcon(shape));
        b->setIconSize(QSize(40, 30));
        kindRow->addWidget(b);
        // The shape is captured by value, so each button keeps its own code after the loop has
        // moved on.
        connect(b, &QPushButton::clicked, this, [this, shape] { OnShape(shape); });
    }
    Grid()->addWidget(kind, 3, 0, 1, 3);
    AddOkCancel(4);
}

void CHoopSetDlg::OnInitDialog()
{
    Control<CGeneralEdit>(4805)->SetValue((double)m_nHoopWidth);
    Control<CGeneralEdit>(4806)->SetValue((double)m_nHoopHeight);
    // An unknown kind becomes the rectangle; passed on as it is, it would match no button and
    // leave all three unchecked.
    if (m_nHoopKind < 0 || m_nHoopKind > 2) m_nHoopKind = 0;
    OnShape(m_nHoopKind);
}

void CHoopSetDlg::OnShape(int shape)
{
    m_nHoopKind = shape;
    // The buttons are checkable but not in an exclusive group, so this loop is what keeps exactly
    // one of them down. It also presses the current button again when the user clicks it, since
    // that click has just toggled it off.
    for (int i = 0; i < 3; ++i) Control<QPushButton>(s_nShapeButtons[i])->setChecked(i == shape);
}

// QDialog's accept and reject both end in done, so this single override sees either way out. It
// reads the edits without ExchangeNumber and so never keeps the dialog open.
void CHoopSetDlg::done(int result)
{
    // The edits are read on either button; only OK hands the values back.
    m_nHoopWidth = (int)g_FloatToInt(Control<CGeneralEdit>(4805)->GetValue());
    m_nHoopHeight = (int)g_FloatToInt(Control<CGeneralEdit>(4806)->GetValue());
    QDialog::done(result);
}

// ---- Thread type widths -------------------------------------------------------------------------

const int CLineTypeDlg::s_nEdits[5] = {5191, 5192, 5193, 5194, 5195};

namespace {

// Runs parallel to s_nEdits, m_dWidths and the label texts in the constructor: the same index
// means the same thread type in all four, so a change of order must be made in each.
int* const kLineTypeGlobals[5] = {&g_nLineTypeOf75, &g_nLineTypeOf108, &g_nLineTypeOf120, &g_nLineTypeOf250,
                                  &g_nLineTypeOf300};

}  // namespace

CLineTypeDlg::CLineTypeDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53361));
    const int rows[5] = {53362, 53363, 53364, 53365, 53366};
    for (int i = 0; i < 5; ++i) {
        // The globals hold whole hundredths of a millimetre, so 40 is shown as 0.40 mm. They are
        // read at construction, which means a change made to them afterwards doesn't reach an
        // existing dialog.
        m_dWidths[i] = *kLineTypeGlobals[i] / 100.0;
        AddLabel(i, 0, g_DialogText(rows[i]));
        AddEdit(i, 1, s_nEdits[i], 0.10, 50.00, 2, false);
        AddLabel(i, 2, QStringLiteral("mm"));
    }
    AddOkCancel(5);
}

void CLineTypeDlg::OnInitDialog()
{
    for (int i = 0; i < 5; ++i) Control<CGeneralEdit>(s_nEdits[i])->SetValue(m_dWidths[i]);
}

void CLineTypeDlg::accept()
{
    // All five edits are read into a local array before anything is stored. If the fifth can't be
    // taken, the first four globals are still unchanged.
    double widths[5];
    for (int i = 0; i < 5; ++i)
        if (!ExchangeNumber(Control<CGeneralEdit>(s_nEdits[i]), widths[i])) return;
    // The way back from millimetres to the hundredths of the globals: 0.40 mm is multiplied by 100
    // and stored as 40.
    for (int i = 0; i < 5; ++i) {
        m_dWidths[i] = widths[i];
        *kLineTypeGlobals[i] = (int)g_FloatToInt(widths[i] * 100.0);
    }
    QDialog::accept();
}

// ---- Screen calibration -------------------------------------------------------------------------

CScreenAdjustDlg::CScreenAdjustDlg(QWidget* parent) : CValueDialog(parent)
{
    setWindowTitle(g_DialogText(53367));
    AddLabel(0, 0, QString(), 4630);
    AddLabel(1, 0, g_DialogText(53037), 4631);
    AddEdit(1, 1, 4634, 1.0, 1200.7, 1, false);
    AddLabel(1, 2, QStringLiteral("mm"));
    AddLabel(2, 0, g_DialogText(53038), 4632);
    AddEdit(2, 1, 4635, 1.0, 1200.7, 1, false);
    AddLabel(2, 2, QStringLiteral("mm"));
    auto* def = new QPushButton(g_DialogText(53368), this);
    def->setObjectName(QStringLiteral("4633"));
    def->setAutoDefault(false);
    Grid()->addWidget(def, 3, 1);
    AddOkCancel(4);
    // AddLabel put this label into a single cell. Adding it to the grid again moves it, so the
    // long text can run across all three columns.
    Grid()->addWidget(Control<QLabel>(4630), 0, 0, 1, 3);
    connect(def, &QPushButton::clicked, this, [this] { OnDefault(); });
}

void CScreenAdjustDlg::OnInitDialog()
{
    Control<QLabel>(4630)->setText(QString::fromStdString(g_LoadResString(50910).ToUtf8()));
    // The dialog's own size is what the user measures.
    m_dDefaultWidth = width() / 10.0;
    // The default takes 10 pixels as 1 mm, so a dialog 400 pixels wide gives 40.0. Dividing whole
    // pixels by 10 leaves at most one decimal, which fits the one decimal of the edits.
    m_dDefaultHeight = height() / 10.0;
    Control<CGeneralEdit>(4634)->SetValue(m_dWidth);
    Control<CGeneralEdit>(4635)->SetValue(m_dHeight);
}

void CScreenAdjustDlg::OnDefault()
{
    // The members change as soon as the button is pressed, not at OK. The edits are set as well
    // because accept takes its values from them and would otherwise bring the old ones back.
    m_dWidth = m_dDefaultWidth;
    m_dHeight = m_dDefaultHeight;
    Control<CGeneralEdit>(4634)->SetValue(m_dWidth);
    Control<CGeneralEdit>(4635)->SetValue(m_dHeight);
}

void CScreenAdjustDlg::accept()
{
    // Width and height are first read into locals, so a height that can't be taken doesn't leave a
    // new width beside an old height.
    double w = 0, h = 0;
    if (!ExchangeNumber(Control<CGeneralEdit>(4634), w)) return;
    if (!ExchangeNumber(Control<CGeneralEdit>(4635), h)) return;
    m_dWidth = w;
    m_dHeight = h;
    QDialog::accept();
}

// ---- Registration -------------------------------------------------------------------------------

void g_RegisterSelectOrderDialogs()
{
    // Each dialog is registered under its class name with a factory that takes the parent widget.
    // The names are plain strings, so renaming a class means changing its string and whoever asks
    // for it.
    CDialogSeam::RegisterDialog("CSelectByColorDlg", [](QWidget* p) { return new CSelectByColorDlg(p); });
    CDialogSeam::RegisterDialog("CSelectByStitchTypeDlg", [](QWidget* p) { return new CSelectByStitchTypeDlg(p); });
    CDialogSeam::RegisterDialog("CReOrderDlg", [](QWidget* p) { return new CReOrderDlg(p); });
    CDialogSeam::RegisterDialog("CSortByColorDlg", [](QWidget* p) { return new CSortByColorDlg(p); });
    CDialogSeam::RegisterDialog("CHoopSetDlg", [](QWidget* p) { return new CHoopSetDlg(p); });
    CDialogSeam::RegisterDialog("CLineTypeDlg", [](QWidget* p) { return new CLineTypeDlg(p); });
    CDialogSeam::RegisterDialog("CScreenAdjustDlg", [](QWidget* p) { return new CScreenAdjustDlg(p); });
}

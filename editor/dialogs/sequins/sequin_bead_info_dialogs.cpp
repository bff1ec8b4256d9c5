/*
 * Edits tables of sequin and bead settings one entry at a time, keeping values, load flags and
 * change flags in parallel arrays that share an index. The caller stores a table before InitDialog
 * fills the controls; a list row then selects the entry for ShowEntry, and OnEdit puts typed
 * values straight into the arrays. Load flags govern how an entry's values are shown, while change
 * flags record what the user touched and are what the caller gets back. Colours have no edit of
 * their own: paintEvent draws them where the swatch frames lie.
 */
#include "dialogs/sequins/sequin_bead_info_dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/sequins/sequin_codes.h"
#include "dialogs/threads/thread_colour_dialogs.h"
#include "globals/resources.h"
#include "panels/panel_mechanics.h"
#include "quorith/numbers.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
// A COLORREF has red in its lowest byte, the reverse of Qt's packed colour, so the channels are
// taken apart: 0x000000FF must come out as red, not blue.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QFrame* AddSwatch(CCodeDialog* dlg, QGridLayout* grid, int row, int col, int id)
{
    auto* frame = new QFrame(dlg);
    frame->setObjectName(QString::number(id));
    frame->setFrameShape(QFrame::Box);
    frame->setMinimumSize(48, 20);
    grid->addWidget(frame, row, col);
    return frame;
}

QListWidget* AddEntryList(CCodeDialog* dlg, QGridLayout* grid, int id, int rows)
{
    auto* list = new QListWidget(dlg);
    list->setObjectName(QString::number(id));
    list->setMaximumWidth(60);
    grid->addWidget(list, 1, 0, rows, 1);
    return list;
}

// A numeric edit that scrolls its text, in a placeholder's cell.
CGeneralEdit* AddScrollEdit(CCodeDialog* dlg, QGridLayout* grid, int row, int col, int id, double min, double max,
                            double step, int precision)
{
    // The placeholder needs its name and its cell before the swap, because the swap is told only
    // the dialog and the id. Later lookups by the same id expect the new edit.
    auto* placeholder = new QLineEdit(dlg);
    placeholder->setObjectName(QString::number(id));
    grid->addWidget(placeholder, row, col);
    auto* edit = new CGeneralEdit();
    g_ReplaceControlWithScrollEdit(dlg, id, edit);
    edit->SetLimits(min, max);
    edit->SetStep(step);
    edit->SetPrecision(precision);
    return edit;
}

// Turns millimetres into the hundredths the tables hold, undoing the division by 100.0 in the
// Store methods: 2.50 mm becomes 250.
int Rounded(double mm) { return (int)g_FloatToInt(mm * 100.0); }

// Whitespace counts as blank. The SetAll methods ask this first because GetValue returns a plain
// double, which cannot say that nothing was entered.
bool Blank(const CGeneralEdit* edit) { return edit->text().trimmed().isEmpty(); }

}  // namespace

// ---- Sequins ------------------------------------------------------------------------------------

CSequinInfoDlg::CSequinInfoDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53273));
    for (CSequinInfoData& f : m_ChangeFlags) f.SetAll(0);
    QGridLayout* g = Grid();
    AddLabel(0, 0, g_DialogText(53277));
    QListWidget* list = AddEntryList(this, g, 3492, 7);
    AddLabel(1, 1, g_DialogText(53076));
    AddSwatch(this, g, 1, 2, 3496);
    AddButton(1, 3, 3494, g_DialogText(53278));
    AddButton(1, 4, 3503, g_DialogText(53279));
    AddLabel(2, 1, g_DialogText(53280));
    AddSwatch(this, g, 2, 2, 3497);
    AddButton(2, 3, 3495, g_DialogText(53278));
    AddButton(2, 4, 3504, g_DialogText(53279));
    AddLabel(3, 1, g_DialogText(53281));
    QComboBox* shape = AddCombo(3, 2, 3493);
    AddButton(3, 4, 3501, g_DialogText(53282));
    AddLabel(4, 1, g_DialogText(53283));
    AddScrollEdit(this, g, 4, 2, 3498, 2.00, 10.00, 0.1, 2);
    AddLabel(4, 3, QStringLiteral("mm"));
    AddLabel(5, 1, g_DialogText(53284));
    AddScrollEdit(this, g, 5, 2, 3499, 0.10, 6.00, 0.1, 2);
    AddLabel(5, 3, QStringLiteral("mm"));
    AddButton(5, 4, 3502, g_DialogText(53282));
    AddLabel(6, 1, g_DialogText(53285));
    AddScrollEdit(this, g, 6, 2, 3500, 0.0, 90.0, 1.0, 0);
    AddButton(8, 0, 3491, g_DialogText(53098));
    AddOkCancel(8, 1);

    // The row is -1 when the list has no current row, hence the lower bound. Nothing has to be
    // saved before the switch, since OnEdit has already stored what was typed for the entry being
    // left.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= SEQUIN_DEVICE_COUNT) return;
        m_nCurrent = row;
        ShowEntry();
    });
    // activated comes from the user's choice and not from setCurrentIndex, so ShowEntry can change
    // the combo without writing a shape back.
    connect(shape, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_nShape[m_nCurrent] = index;
        if (m_bLive) m_ChangeFlags[m_nCurrent].m_bShape = 1;
    });
    // textChanged, unlike activated, also fires when code sets the text, which is why OnEdit has
    // to test m_bShowing.
    for (int id : {3498, 3499, 3500})
        connect(Control<CGeneralEdit>(id), &QLineEdit::textChanged, this, [this, id] { OnEdit(id); });
    connect(Control<QPushButton>(3494), &QPushButton::clicked, this,
            [this] { PickColour(m_nColor, &CSequinInfoData::m_bColor); });
    connect(Control<QPushButton>(3495), &QPushButton::clicked, this,
            [this] { PickColour(m_nBackColor, &CSequinInfoData::m_bColor2); });
    connect(Control<QPushButton>(3501), &QPushButton::clicked, this, [this] { SetAll(3501); });
    connect(Control<QPushButton>(3502), &QPushButton::clicked, this, [this] { SetAll(3502); });
    connect(Control<QPushButton>(3503), &QPushButton::clicked, this,
            [this] { EndWithPick(1, &CSequinInfoData::m_bColor); });
    connect(Control<QPushButton>(3504), &QPushButton::clicked, this,
            [this] { EndWithPick(2, &CSequinInfoData::m_bColor2); });
    // "保存" has nothing to save.
}

// Loads the values and the load flags but leaves the change flags alone. Sizes arrive in
// hundredths of a millimetre, so an m_nSize of 500 is held as 5.00 mm.
void CSequinInfoDlg::StoreSequinTable(const CSequinInfo* table, const CSequinInfoData* flags)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        m_nShape[i] = table[i].m_nShape;
        m_dOuterDiameter[i] = table[i].m_nSize / 100.0;
        m_dInnerDiameter[i] = table[i].m_nHoleSize / 100.0;
        m_nColor[i] = (int)table[i].m_clrColor;
        m_nBackColor[i] = (int)table[i].m_clrColor2;
        m_nTransparency[i] = table[i].m_nTransparency;
        m_LoadFlags[i] = flags[i];
    }
}

// Writes each entry whether it was changed or not, and hands out the change flags instead of the
// load flags that came in. The caller needs those flags to tell edited values from ones merely
// passed through.
void CSequinInfoDlg::GetSequinTable(CSequinInfo* table, CSequinInfoData* flags) const
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        table[i].m_nShape = (BYTE)m_nShape[i];
        table[i].m_nSize = Rounded(m_dOuterDiameter[i]);
        table[i].m_nHoleSize = Rounded(m_dInnerDiameter[i]);
        table[i].m_clrColor = (COLORREF)m_nColor[i];
        table[i].m_clrColor2 = (COLORREF)m_nBackColor[i];
        table[i].m_nTransparency = m_nTransparency[i];
        flags[i] = m_ChangeFlags[i];
    }
}

QVariantList CSequinInfoDlg::GetTableList() const
{
    CSequinInfo t[SEQUIN_DEVICE_COUNT];
    // GetSequinTable fills both arrays, so the flags need room here although only the table is
    // returned.
    CSequinInfoData f[SEQUIN_DEVICE_COUNT];
    GetSequinTable(t, f);
    QVariantList out;
    // The order has to match the offsets k to k + 5 that SetTableList reads.
    for (const CSequinInfo& e : t)
        out << (int)e.m_nShape << e.m_nSize << e.m_nHoleSize << (uint)e.m_clrColor << (uint)e.m_clrColor2
            << e.m_nTransparency;
    return out;
}

void CSequinInfoDlg::SetTableList(const QVariantList& v)
{
    // A list of any other length is ignored whole, and the table already held stays.
    if (v.size() != 6 * SEQUIN_DEVICE_COUNT) return;
    CSequinInfo t[SEQUIN_DEVICE_COUNT];
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        // Entry 2 starts at k = 12, so its inner diameter is v[14].
        const int k = 6 * i;
        t[i].m_nShape = (BYTE)v[k].toInt();
        t[i].m_nSize = v[k + 1].toInt();
        t[i].m_nHoleSize = v[k + 2].toInt();
        t[i].m_clrColor = v[k + 3].toUInt();
        t[i].m_clrColor2 = v[k + 4].toUInt();
        t[i].m_nTransparency = v[k + 5].toInt();
    }
    // Passing m_LoadFlags copies the load flags onto themselves, so the table and the flags can be
    // set in either order.
    StoreSequinTable(t, m_LoadFlags);
}

QVariantList CSequinInfoDlg::GetFlagList() const
{
    QVariantList out;
    for (const CSequinInfoData& f : m_ChangeFlags)
        out << f.m_bShape << f.m_bSize << f.m_bHoleSize << f.m_bColor << f.m_bColor2 << f.m_bTransparency;
    return out;
}

void CSequinInfoDlg::SetFlagList(const QVariantList& v)
{
    if (v.size() != 6 * SEQUIN_DEVICE_COUNT) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        CSequinInfoData& f = m_LoadFlags[i];
        // The pointers follow the order in which GetFlagList writes: v[8] is flag 2 of entry 1,
        // its m_bHoleSize.
        int* flags[6] = {&f.m_bShape, &f.m_bSize, &f.m_bHoleSize, &f.m_bColor, &f.m_bColor2, &f.m_bTransparency};
        for (int k = 0; k < 6; ++k) *flags[k] = v[6 * i + k].toInt();
    }
}

void CSequinInfoDlg::InitDialog()
{
    // The combo needs its four items before ShowEntry can select one of them.
    g_FillCombo(Control<QComboBox>(3493), {Q(g_LoadResString(50550)), Q(g_LoadResString(50551)),
                                           Q(g_LoadResString(50552)), Q(g_LoadResString(50553))});
    // m_nCurrent can be preset from outside through its property, so it is brought into range
    // before it indexes the arrays.
    m_nCurrent = std::clamp(m_nCurrent, 0, SEQUIN_DEVICE_COUNT - 1);
    ShowEntry();
    auto* list = Control<QListWidget>(3492);
    {
        // Setting the row would emit currentRowChanged, and its handler would run ShowEntry again
        // for the entry already shown.
        const QSignalBlocker block(list);
        list->addItems(g_Letters(SEQUIN_DEVICE_COUNT));
        list->setCurrentRow(m_nCurrent);
    }
    // Set last, so that filling the controls raises no change flags; edits from here on do.
    m_bLive = 1;
}

// Fills the controls from entry m_nCurrent. m_bShowing holds OnEdit off meanwhile; without it,
// each text set here would be stored again and, once m_bLive is set, flagged as a change by the
// user.
void CSequinInfoDlg::ShowEntry()
{
    m_bShowing = true;
    const int i = m_nCurrent;
    const CSequinInfoData& f = m_LoadFlags[i];
    // Index -1 leaves the combo without a choice, for an entry whose load flag is clear or whose
    // shape is not among the four items.
    Control<QComboBox>(3493)->setCurrentIndex(f.m_bShape && m_nShape[i] >= 0 && m_nShape[i] < 4 ? m_nShape[i] : -1);
    g_ShowEditValue(Control<CGeneralEdit>(3498), m_dOuterDiameter[i], f.m_bSize);
    g_ShowEditValue(Control<CGeneralEdit>(3499), m_dInnerDiameter[i], f.m_bHoleSize);
    g_ShowEditIntValue(Control<CGeneralEdit>(3500), m_nTransparency[i], f.m_bTransparency);
    m_bShowing = false;
    // The colours are painted by the dialog itself, so a new entry needs a repaint to show its
    // own.
    update();
}

// Stores the edit's value in the entry shown at each change of its text, and raises the matching
// change flag once InitDialog has finished.
void CSequinInfoDlg::OnEdit(int id)
{
    if (m_bShowing) return;
    const int i = m_nCurrent;
    const double v = Control<CGeneralEdit>(id)->GetValue();
    CSequinInfoData& changes = m_ChangeFlags[i];
    switch (id) {
    case 3498: m_dOuterDiameter[i] = v; if (m_bLive) changes.m_bSize = 1; break;
    case 3499: m_dInnerDiameter[i] = v; if (m_bLive) changes.m_bHoleSize = 1; break;
    // The remaining id is 3500, the transparency. The cast drops any fraction.
    default: m_nTransparency[i] = (int)v; if (m_bLive) changes.m_bTransparency = 1; break;
    }
}

// Serves both colours, so the array and the flag member passed in must belong together, as
// m_nColor and m_bColor do. If the chooser returns false, the colour and its flag stay as they
// were.
void CSequinInfoDlg::PickColour(int* colours, int CSequinInfoData::*flag)
{
    COLORREF c = (COLORREF)colours[m_nCurrent];
    if (!g_ChooseColour(c, this)) return;
    colours[m_nCurrent] = (int)c;
    m_ChangeFlags[m_nCurrent].*flag = 1;
    update();
}

// Copies what the controls show to each entry: 3501 copies the shape, any other id the three
// edits. An entry that already held the value is flagged as well.
void CSequinInfoDlg::SetAll(int id)
{
    if (id == 3501) {
        // No shape shown (the entries differ): nothing to copy.
        const int shape = Control<QComboBox>(3493)->currentIndex();
        if (shape < 0) return;
        for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
            m_nShape[i] = shape;
            m_ChangeFlags[i].m_bShape = 1;
        }
        return;
    }
    // A blank edit (values that differ) is not copied and its flags stay.
    auto* outer = Control<CGeneralEdit>(3498);
    auto* inner = Control<CGeneralEdit>(3499);
    auto* transparency = Control<CGeneralEdit>(3500);
    // With 5.00 in the outer edit and the other two blank, each entry gets that diameter and
    // m_bSize, while its inner diameter and transparency stay.
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        if (!Blank(outer)) {
            m_dOuterDiameter[i] = outer->GetValue();
            m_ChangeFlags[i].m_bSize = 1;
        }
        if (!Blank(inner)) {
            m_dInnerDiameter[i] = inner->GetValue();
            m_ChangeFlags[i].m_bHoleSize = 1;
        }
        if (!Blank(transparency)) {
            m_nTransparency[i] = (int)transparency->GetValue();
            m_ChangeFlags[i].m_bTransparency = 1;
        }
    }
}

// Closes the dialog as accepted and leaves the pick to the caller, who finds the kind of colour in
// m_nResult and the entry in m_nCurrent. The flag is raised although the table still holds the old
// colour.
void CSequinInfoDlg::EndWithPick(int result, int CSequinInfoData::*flag)
{
    m_nResult = result;
    m_ChangeFlags[m_nCurrent].*flag = 1;
    accept();
}

void CSequinInfoDlg::paintEvent(QPaintEvent* event)
{
    // The base paints first so that the colours land on top of it.
    CCodeDialog::paintEvent(event);
    QPainter p(this);
    const int i = std::clamp(m_nCurrent, 0, SEQUIN_DEVICE_COUNT - 1);
    // The fill stops one pixel inside the frame to leave its outline free: a 48 by 20 frame gets a
    // 46 by 18 fill. The frames are child widgets and draw after the dialog, over this colour.
    p.fillRect(Control<QFrame>(3496)->geometry().adjusted(1, 1, -1, -1), ToQColor((COLORREF)m_nColor[i]));
    p.fillRect(Control<QFrame>(3497)->geometry().adjusted(1, 1, -1, -1), ToQColor((COLORREF)m_nBackColor[i]));
}

// ---- Beads --------------------------------------------------------------------------------------

CBeadInfoDlg::CBeadInfoDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53276));
    for (CBeadInfoData& f : m_ChangeFlags) f.SetAll(0);
    QGridLayout* g = Grid();
    AddLabel(0, 0, g_DialogText(53277));
    QListWidget* list = AddEntryList(this, g, 5271, 6);
    AddLabel(1, 1, g_DialogText(53076));
    AddSwatch(this, g, 1, 2, 5272);
    AddButton(1, 3, 5280, g_DialogText(53278));
    AddButton(1, 4, 5282, g_DialogText(53279));
    // The shape has no use here: label and list stay hidden and empty.
    AddLabel(2, 1, g_DialogText(53281), 5284)->hide();
    AddCombo(2, 2, 5273)->hide();
    AddLabel(3, 1, g_DialogText(53038));
    AddScrollEdit(this, g, 3, 2, 5274, 2.00, 20.00, 0.01, 2);
    AddLabel(3, 3, QStringLiteral("mm"));
    AddLabel(4, 1, g_DialogText(53037));
    AddScrollEdit(this, g, 4, 2, 5275, 0.10, 20.00, 0.01, 2);
    AddLabel(4, 3, QStringLiteral("mm"));
    AddButton(4, 4, 5281, g_DialogText(53282));
    AddLabel(5, 1, g_DialogText(53285));
    AddScrollEdit(this, g, 5, 2, 5276, 0.0, 90.0, 1.0, 0);
    AddButton(7, 0, 5270, g_DialogText(53098));
    AddOkCancel(7, 1);

    // The list ends at kListed, so the user can show entries 0 to 10; of the user's actions only
    // SetAll reaches the ones after them.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= kListed) return;
        m_nCurrent = row;
        ShowEntry();
    });
    for (int id : {5274, 5275, 5276})
        connect(Control<CGeneralEdit>(id), &QLineEdit::textChanged, this, [this, id] { OnEdit(id); });
    // A bead has a single colour, so the pick needs no shared helper. If the chooser returns
    // false, neither the colour nor its flag changes.
    connect(Control<QPushButton>(5280), &QPushButton::clicked, this, [this] {
        COLORREF c = (COLORREF)m_nColor[m_nCurrent];
        if (!g_ChooseColour(c, this)) return;
        m_nColor[m_nCurrent] = (int)c;
        m_ChangeFlags[m_nCurrent].m_bColor = 1;
        update();
    });
    connect(Control<QPushButton>(5281), &QPushButton::clicked, this, [this] { SetAll(); });
    connect(Control<QPushButton>(5282), &QPushButton::clicked, this, [this] {
        // A result of 3 differs from the sequin dialog's 1 and 2, and from the 0 that remains
        // after a plain OK.
        m_nResult = 3;
        m_ChangeFlags[m_nCurrent].m_bColor = 1;
        accept();
    });
}

// The height comes from m_nLength and the width from m_nWidth, both in hundredths of a millimetre:
// a length of 250 is held as 2.50 mm. The change flags are not reset.
void CBeadInfoDlg::StoreBeadTable(const CBeadInfo* table, const CBeadInfoData* flags)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        m_dHeight[i] = table[i].m_nLength / 100.0;
        m_dWidth[i] = table[i].m_nWidth / 100.0;
        m_nShape[i] = table[i].m_nShape;
        m_nColor[i] = (int)table[i].m_clrColor;
        m_nTransparency[i] = table[i].m_nTransparency;
        m_LoadFlags[i] = flags[i];
    }
}

// Also writes the shape and the entries past kListed, which the dialog never shows, so the caller
// does not lose them by storing the result.
void CBeadInfoDlg::GetBeadTable(CBeadInfo* table, CBeadInfoData* flags) const
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        table[i].m_nLength = Rounded(m_dHeight[i]);
        table[i].m_nWidth = Rounded(m_dWidth[i]);
        table[i].m_nShape = m_nShape[i];
        table[i].m_clrColor = (COLORREF)m_nColor[i];
        table[i].m_nTransparency = m_nTransparency[i];
        flags[i] = m_ChangeFlags[i];
    }
}

QVariantList CBeadInfoDlg::GetTableList() const
{
    CBeadInfo t[SEQUIN_DEVICE_COUNT];
    CBeadInfoData f[SEQUIN_DEVICE_COUNT];
    GetBeadTable(t, f);
    QVariantList out;
    // Here the shape is third in its entry, whereas in the flag list it comes first.
    for (const CBeadInfo& e : t) out << e.m_nLength << e.m_nWidth << e.m_nShape << (uint)e.m_clrColor << e.m_nTransparency;
    return out;
}

void CBeadInfoDlg::SetTableList(const QVariantList& v)
{
    if (v.size() != 5 * SEQUIN_DEVICE_COUNT) return;
    CBeadInfo t[SEQUIN_DEVICE_COUNT];
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        // Entry 3 starts at k = 15, so its width is v[16].
        const int k = 5 * i;
        t[i].m_nLength = v[k].toInt();
        t[i].m_nWidth = v[k + 1].toInt();
        t[i].m_nShape = v[k + 2].toInt();
        t[i].m_clrColor = v[k + 3].toUInt();
        t[i].m_nTransparency = v[k + 4].toInt();
    }
    // The load flags are copied onto themselves and so survive a new table.
    StoreBeadTable(t, m_LoadFlags);
}

QVariantList CBeadInfoDlg::GetFlagList() const
{
    QVariantList out;
    for (const CBeadInfoData& f : m_ChangeFlags)
        out << f.m_bShape << f.m_bLength << f.m_bWidth << f.m_bColor << f.m_bTransparency;
    return out;
}

void CBeadInfoDlg::SetFlagList(const QVariantList& v)
{
    // A list of the wrong length leaves the load flags untouched.
    if (v.size() != 5 * SEQUIN_DEVICE_COUNT) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        CBeadInfoData& f = m_LoadFlags[i];
        // In this order v[11] is flag 1 of entry 2, its m_bLength.
        int* flags[5] = {&f.m_bShape, &f.m_bLength, &f.m_bWidth, &f.m_bColor, &f.m_bTransparency};
        for (int k = 0; k < 5; ++k) *flags[k] = v[5 * i + k].toInt();
    }
}

void CBeadInfoDlg::InitDialog()
{
    // The limit is the listed entries and not the whole table, because the others have no row to
    // select: a preset 13 shows entry 10.
    m_nCurrent = std::clamp(m_nCurrent, 0, kListed - 1);
    ShowEntry();
    auto* list = Control<QListWidget>(5271);
    {
        // The entry is already shown, so the signal from setCurrentRow is held back to avoid a
        // second ShowEntry.
        const QSignalBlocker block(list);
        list->addItems(g_Letters(kListed));
        list->setCurrentRow(m_nCurrent);
    }
    // Until this is set, OnEdit stores values without flagging them.
    m_bLive = 1;
}

void CBeadInfoDlg::ShowEntry()
{
    // Setting the three edits below can emit textChanged; while this is true OnEdit ignores it, so
    // shown values are not taken for typed ones.
    m_bShowing = true;
    const int i = m_nCurrent;
    const CBeadInfoData& f = m_LoadFlags[i];
    g_ShowEditValue(Control<CGeneralEdit>(5274), m_dHeight[i], f.m_bLength);
    g_ShowEditValue(Control<CGeneralEdit>(5275), m_dWidth[i], f.m_bWidth);
    g_ShowEditIntValue(Control<CGeneralEdit>(5276), m_nTransparency[i], f.m_bTransparency);
    m_bShowing = false;
    update();
}

void CBeadInfoDlg::OnEdit(int id)
{
    if (m_bShowing) return;
    const int i = m_nCurrent;
    const double v = Control<CGeneralEdit>(id)->GetValue();
    CBeadInfoData& changes = m_ChangeFlags[i];
    switch (id) {
    case 5274: m_dHeight[i] = v; if (m_bLive) changes.m_bLength = 1; break;
    case 5275: m_dWidth[i] = v; if (m_bLive) changes.m_bWidth = 1; break;
    // The remaining id is 5276, the transparency.
    default: m_nTransparency[i] = (int)v; if (m_bLive) changes.m_bTransparency = 1; break;
    }
}

void CBeadInfoDlg::SetAll()
{
    // Every entry, L to O included; a blank edit (values that differ) is not copied.
    auto* height = Control<CGeneralEdit>(5274);
    auto* width = Control<CGeneralEdit>(5275);
    auto* transparency = Control<CGeneralEdit>(5276);
    // Entries without a list row are flagged too, as the flags are how the caller learns that they
    // changed.
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        if (!Blank(height)) {
            m_dHeight[i] = height->GetValue();
            m_ChangeFlags[i].m_bLength = 1;
        }
        if (!Blank(width)) {
            m_dWidth[i] = width->GetValue();
            m_ChangeFlags[i].m_bWidth = 1;
        }
        if (!Blank(transparency)) {
            m_nTransparency[i] = (int)transparency->GetValue();
            m_ChangeFlags[i].m_bTransparency = 1;
        }
    }
}

void CBeadInfoDlg::paintEvent(QPaintEvent* event)
{
    CCodeDialog::paintEvent(event);
    QPainter p(this);
    const int i = std::clamp(m_nCurrent, 0, SEQUIN_DEVICE_COUNT - 1);
    // The one pixel inset keeps the frame's outline visible around the colour.
    p.fillRect(Control<QFrame>(5272)->geometry().adjusted(1, 1, -1, -1), ToQColor((COLORREF)m_nColor[i]));
}

/*
 * Lets the user choose codes in three ways: by selecting from a given list, as one pair for a
 * conversion, or as a whole set of pairs. In the conversion dialogs a combo's position plus a base
 * gives the code, 30 being the base for sequin codes, so the items must stay in code order. Mode
 * and codes are members read by InitDialog. The selection dialog builds its result in accept,
 * while the conversion dialogs update their codes at each choice.
 */
#include "dialogs/sequins/sequin_code_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "dialogs/dialog_text.h"
#include "dialogs/sequins/sequin_codes.h"
#include "globals/resources.h"

namespace {
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
}  // namespace

// ---- Select by sequin or bead signal ------------------------------------------------------------

CSelectBySequinDlg::CSelectBySequinDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53286));
    AddLabel(0, 0, g_DialogText(53287), 5563);
    m_wndList = new QListWidget(this);
    m_wndList->setObjectName(QStringLiteral("5564"));
    m_wndList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid()->addWidget(m_wndList, 1, 0);
    AddOkCancel(2, 0);
}

void CSelectBySequinDlg::InitDialog()
{
    if (m_nMode == 1) {
        setWindowTitle(Q(g_LoadResString(51056)));
        Control<QLabel>(5563)->setText(Q(g_LoadResString(51057)));
    }
    // Row n has to stand for m_listCodes[n], because accept finds the code by position. Each code
    // therefore gets a row, even a repeated one, and the rows must not be sorted.
    for (const QVariant& v : m_listCodes) {
        const int code = v.toInt();
        QString text;
        if (m_nMode == 1)
            text = g_BeadCodeText(code);
        else
            text = code == 56 ? Q(g_LoadResString(50227)) : g_SequinCodeText(code);
        m_wndList->addItem(text);
    }
}

void CSelectBySequinDlg::accept()
{
    // Cleared first so that a second accept does not add to an earlier result. With codes 30, 34
    // and 40 and the first and last rows selected, the result is 30 and 40.
    m_listSelected.clear();
    for (int i = 0; i < m_wndList->count() && i < m_listCodes.size(); ++i)
        if (m_wndList->item(i)->isSelected()) m_listSelected << m_listCodes[i];
    CCodeDialog::accept();
}

// ---- Object to sequins --------------------------------------------------------------------------

CObjectConverSequin::CObjectConverSequin(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53288));
    AddLabel(0, 0, g_DialogText(53289));
    QComboBox* current = AddCombo(0, 1, 5462);
    AddLabel(1, 0, g_DialogText(53272));
    QComboBox* target = AddCombo(1, 1, 5461);
    QCheckBox* swap = AddCheck(2, 0, 5463, g_DialogText(53290), 2);
    AddCheck(3, 0, 5464, g_DialogText(53291), 2);
    AddOkCancel(4, 0);
    // Position 4 stands for code 34. Changes made from code do not emit activated, so InitDialog
    // sets the members itself.
    connect(current, &QComboBox::activated, this, [this](int i) { if (i >= 0) m_nCurrentCode = i + 30; });
    connect(target, &QComboBox::activated, this, [this](int i) { if (i >= 0) m_nTargetCode = i + 30; });
    connect(swap, &QCheckBox::toggled, this, [this](bool on) { m_bSwap = on ? 1 : 0; });
}

void CObjectConverSequin::InitDialog()
{
    Control<QCheckBox>(5464)->hide();
    // If this changes the check state, toggled writes m_bSwap back, turning any non-zero preset
    // into 1.
    Control<QCheckBox>(5463)->setChecked(m_bSwap != 0);
    const QStringList items = g_SequinCodeTexts();
    // The held codes are shown (30, "A", unless the caller preset others).
    for (auto [id, code] : {std::pair{5462, m_nCurrentCode}, std::pair{5461, m_nTargetCode}}) {
        auto* combo = Control<QComboBox>(id);
        g_FillCombo(combo, items);
        // Codes 30 to 55 map to positions 0 to 25, and any other code to position 0.
        combo->setCurrentIndex(code >= 30 && code <= 55 ? code - 30 : 0);
    }
    // Read back so that the members agree with what is shown: a preset of 60 shows position 0 and
    // becomes 30 even if the user touches nothing.
    m_nCurrentCode = Control<QComboBox>(5462)->currentIndex() + 30;
    m_nTargetCode = Control<QComboBox>(5461)->currentIndex() + 30;
}

// ---- Batch conversion ---------------------------------------------------------------------------

namespace {
// Default rows: current and target codes of each mode.
constexpr int kDefaultCurrent[2][15] = {
    {34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 30, 31, 32, 33},
    {30, 31, 32, 33, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55}};
// In mode 0 the first eleven rows pair 34 to 44 with 45 to 55, and the last four pair 30 to 33
// with themselves. In mode 1 the targets run from 70 to 84.
constexpr int kDefaultTarget[2][15] = {
    {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 30, 31, 32, 33},
    {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84}};

QVariantList ToList(const int* v, int n)
{
    QVariantList out;
    for (int i = 0; i < n; ++i) out << v[i];
    return out;
}
void FromList(const QVariantList& list, int* v, int n)
{
    // A short list sets only the leading values; a longer one is cut off at n.
    for (int i = 0; i < n && i < list.size(); ++i) v[i] = list[i].toInt();
}
}  // namespace

CObjectMConverSequin::CObjectMConverSequin(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53292));
    AddLabel(0, 0, g_DialogText(53293), 5531);
    AddLabel(0, 2, g_DialogText(53294), 5532);
    for (int r = 0; r < kRows; ++r) {
        // Each row owns two neighbouring ids, the odd one for the current code and the even one
        // for the target: row 3 has 5477 and 5476. The other methods rebuild the ids with the same
        // formula.
        QComboBox* current = AddCombo(r + 1, 0, 5471 + 2 * r);
        AddLabel(r + 1, 1, QStringLiteral("<==>"), 5533 + r)->setAlignment(Qt::AlignCenter);
        QComboBox* target = AddCombo(r + 1, 2, 5470 + 2 * r);
        connect(current, &QComboBox::activated, this, [this, r](int i) { if (i >= 0) m_nCurrentCode[r] = i + 30; });
        connect(target, &QComboBox::activated, this, [this, r](int i) { if (i >= 0) m_nTargetCode[r] = i + TargetBase(); });
    }
    QCheckBox* swap = AddCheck(kRows + 1, 0, 5510, g_DialogText(53295), 3);
    AddCheck(kRows + 2, 0, 5511, g_DialogText(53291), 3);
    QPushButton* defaults = AddButton(kRows + 3, 0, 5521, g_DialogText(53296));
    QPushButton* exchange = AddButton(kRows + 3, 2, 5522, g_DialogText(53297));
    AddOkCancel(kRows + 4, 0);
    connect(swap, &QCheckBox::toggled, this, [this](bool on) { m_bSwap = on ? 1 : 0; });
    // Selecting from code emits no activated, so the members have to be read back from the combos
    // afterwards.
    connect(defaults, &QPushButton::clicked, this, [this] {
        SelectDefaults();
        ReadCodes();
    });
    connect(exchange, &QPushButton::clicked, this, [this] { ExchangeValues(); });
}

QVariantList CObjectMConverSequin::GetCurrentCodes() const { return ToList(m_nCurrentCode, kRows); }
void CObjectMConverSequin::SetCurrentCodes(const QVariantList& v) { FromList(v, m_nCurrentCode, kRows); }
QVariantList CObjectMConverSequin::GetTargetCodes() const { return ToList(m_nTargetCode, kRows); }
void CObjectMConverSequin::SetTargetCodes(const QVariantList& v) { FromList(v, m_nTargetCode, kRows); }

void CObjectMConverSequin::InitDialog()
{
    Control<QCheckBox>(5511)->hide();
    Control<QCheckBox>(5510)->setChecked(m_bSwap != 0);
    // Mode 1 converts one way only, so the arrows change and the exchange button and swap box are
    // hidden.
    if (m_nMode == 1) {
        setWindowTitle(g_DialogText(53298));
        Control<QLabel>(5531)->setText(g_DialogText(53289));
        Control<QLabel>(5532)->setText(g_DialogText(53275));
        for (int r = 0; r < kRows; ++r) Control<QLabel>(5533 + r)->setText(QStringLiteral("==>"));
        Control<QPushButton>(5522)->hide();
        Control<QCheckBox>(5510)->hide();
    }
    const QStringList sequins = g_SequinCodeTexts();
    // The items must agree with TargetBase(), which turns a target's position into its code.
    const QStringList targets = m_nMode == 1 ? g_Letters(15) : sequins;
    for (int r = 0; r < kRows; ++r) {
        g_FillCombo(Control<QComboBox>(5471 + 2 * r), sequins);
        g_FillCombo(Control<QComboBox>(5470 + 2 * r), targets);
    }
    // Needs the filled combos. ReadCodes then replaces any codes that were set before InitDialog.
    SelectDefaults();
    ReadCodes();
}

void CObjectMConverSequin::SelectDefaults()
{
    // Any mode other than 1 uses the first row of the default tables.
    const int m = m_nMode == 1 ? 1 : 0;
    for (int r = 0; r < kRows; ++r) {
        // A default of 34 selects position 4.
        Control<QComboBox>(5471 + 2 * r)->setCurrentIndex(kDefaultCurrent[m][r] - 30);
        Control<QComboBox>(5470 + 2 * r)->setCurrentIndex(kDefaultTarget[m][r] - TargetBase());
    }
}

void CObjectMConverSequin::ReadCodes()
{
    for (int r = 0; r < kRows; ++r) {
        m_nCurrentCode[r] = Control<QComboBox>(5471 + 2 * r)->currentIndex() + 30;
        m_nTargetCode[r] = Control<QComboBox>(5470 + 2 * r)->currentIndex() + TargetBase();
    }
}

void CObjectMConverSequin::ExchangeValues()
{
    // In mode 1 the two sides list different things, so a position on one means nothing on the
    // other.
    if (m_nMode == 1) return;
    for (int r = 0; r < kRows; ++r) {
        auto* current = Control<QComboBox>(5471 + 2 * r);
        auto* target = Control<QComboBox>(5470 + 2 * r);
        // Positions can be exchanged directly because both combos hold the same list here: a row
        // showing 34 and 45 ends up showing 45 and 34.
        const int c = current->currentIndex();
        current->setCurrentIndex(target->currentIndex());
        target->setCurrentIndex(c);
    }
    ReadCodes();
}

/*
 * Edits thread records and picks colours on palettes of 256 entries that the dialogs hold by
 * value. In the thread dialog m_Table is the working copy: LoadRecord takes the current record
 * into the members, ShowFields puts those into the controls, and edits go straight back into
 * m_Table, so stepping needs no save. Count, index and table have to be set before InitDialog
 * runs. The change colour dialog only reads its colours and leaves the chosen row in
 * m_nColorIndex. Registration makes both dialogs and the colour chooser available by name.
 */
#include "dialogs/threads/thread_colour_dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>

#include "afxmsgbox.h"
#include "controls/color_list.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "records/utilities.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }
// A COLORREF keeps red in its low byte and a QRgb keeps blue there, so the channels are passed one
// by one; handing the number over whole would swap red and blue.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A text field of a record, read within its size even when it has no terminator.
CString FieldText(const char* field, size_t size) { return CString(AfxAnsiToUtf16(field, strnlen(field, size))); }

}  // namespace

// The map carries the colour both ways: it holds the starting colour before DoModal and the chosen
// one after it. The caller's colour is written only after OK with a valid result, so on FALSE it
// is unchanged.
BOOL g_ChooseColour(COLORREF& colour, QWidget* parent)
{
    QVariantMap values{{QStringLiteral("currentColor"), ToQColor(colour)}};
    if (g_DialogSeam().DoModal("QColorDialog", values, parent) != IDOK) return FALSE;
    const QColor c = values.value(QStringLiteral("currentColor")).value<QColor>();
    if (!c.isValid()) return FALSE;
    colour = RGB(c.red(), c.green(), c.blue());
    return TRUE;
}

// ---- Thread colour --------------------------------------------------------------------------------

CEmbColorParaDlg::CEmbColorParaDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53402));
    AddLabel(0, 0, g_DialogText(53050));
    m_wndSwatch = new QFrame(this);
    m_wndSwatch->setObjectName(QStringLiteral("4135"));
    m_wndSwatch->setFrameShape(QFrame::Box);
    m_wndSwatch->setMinimumSize(60, 22);
    Grid()->addWidget(m_wndSwatch, 0, 1);
    AddButton(0, 2, 4141, g_DialogText(53403));
    const std::pair<int, int> edits[] = {
        {4134, 53404}, {4133, 53405}, {4132, 53406}, {4131, 53407}};
    int row = 1;
    for (auto [id, label] : edits) {
        AddLabel(row, 0, g_DialogText(label));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        Grid()->addWidget(edit, row, 1, 1, 2);
        // The number comes from the record and StoreText has no case for it, hence read-only. The
        // others listen to textEdited, which Qt sends for typing but not for setText.
        if (id == 4134)
            edit->setReadOnly(true);
        else
            connect(edit, &QLineEdit::textEdited, this, [this, key = id](const QString& text) { StoreText(key, text); });
        ++row;
    }
    AddLabel(row, 0, g_DialogText(53408));
    QComboBox* density = AddCombo(row, 1, 4147);
    ++row;
    AddButton(row, 0, 4142, g_DialogText(53409));
    AddButton(row, 1, 4143, g_DialogText(53410));
    // Template controls that the dialog never shows.
    AddButton(row, 2, 4144, g_DialogText(53411))->hide();
    AddButton(row + 1, 2, 4145, QStringLiteral("+"))->hide();
    AddCombo(row + 1, 1, 4146)->hide();
    AddOkCancel(row + 2, 0);

    connect(Control<QPushButton>(4141), &QPushButton::clicked, this, [this] {
        COLORREF c = RGB(0, 0, 0);
        if (!g_ChooseColour(c, this)) return;
        // The swatch is painted from m_clrCurrent while the record is what the caller gets back,
        // so both have to change together.
        m_clrCurrent = c;
        m_Table[ValidIndex(m_nCurrentIndex)].Color = c;
        update();
    });
    // activated comes only from a choice by the user, so setting the index in ShowFields writes
    // nothing. A density outside the list thus stays in the record until another is picked.
    connect(density, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_nSpaceType = index;
        m_Table[ValidIndex(m_nCurrentIndex)].SpaceType = index;
    });
    connect(Control<QPushButton>(4142), &QPushButton::clicked, this, [this] { Step(-1); });
    connect(Control<QPushButton>(4143), &QPushButton::clicked, this, [this] { Step(1); });
}

// The index is a public member and a writable property, so it can be out of range before
// InitDialog clamps it. For array access 300 becomes 255 and -4 becomes 0.
int CEmbColorParaDlg::ValidIndex(int index) const
{
    return std::clamp(index, 0, PALETTE_ENTRIES - 1);
}

QByteArray CEmbColorParaDlg::GetThreadTableBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_Table), sizeof(m_Table));
}

// Unlike SetThreadTable this does not reload the fields; InitDialog does that later.
void CEmbColorParaDlg::SetThreadTableBytes(const QByteArray& bytes)
{
    // A table of another size is refused whole: the dialog keeps its own.
    if (bytes.size() != (qsizetype)sizeof(m_Table)) return;
    std::memcpy(m_Table, bytes.constData(), sizeof(m_Table));
}

// The pointer must lead to a full 256 records, because the whole array is copied. The record
// loaded is the one at m_nCurrentIndex, so set the index first if the members are to match before
// InitDialog.
void CEmbColorParaDlg::SetThreadTable(const COLORWAY_PARA* table)
{
    std::memcpy(m_Table, table, sizeof(m_Table));
    LoadRecord();
}

void CEmbColorParaDlg::GetThreadTable(COLORWAY_PARA* table) const { std::memcpy(table, m_Table, sizeof(m_Table)); }

void CEmbColorParaDlg::LoadRecord()
{
    const COLORWAY_PARA& r = m_Table[ValidIndex(m_nCurrentIndex)];
    m_clrCurrent = r.Color;
    // Numbers count from 0 in the record and from 1 on screen: Number 0 shows as 1.
    m_strNumber.Format(L"%d", r.Number + 1);
    m_strCode = FieldText(r.Code, sizeof(r.Code));
    m_strBrand = FieldText(r.Brand, sizeof(r.Brand));
    m_strExplain = FieldText(r.Explain, sizeof(r.Explain));
    m_nSpaceType = r.SpaceType;
}

void CEmbColorParaDlg::ShowFields()
{
    m_bShowing = true;
    Control<QLineEdit>(4134)->setText(Q(m_strNumber));
    Control<QLineEdit>(4133)->setText(Q(m_strCode));
    Control<QLineEdit>(4132)->setText(Q(m_strBrand));
    Control<QLineEdit>(4131)->setText(Q(m_strExplain));
    // A density outside 0 to 3 shows as no choice; m_nSpaceType and the record keep their value.
    Control<QComboBox>(4147)->setCurrentIndex(m_nSpaceType >= 0 && m_nSpaceType < 4 ? m_nSpaceType : -1);
    m_bShowing = false;
    update();
}

void CEmbColorParaDlg::InitDialog()
{
    // The count is clamped first because the limit of the index depends on it: a count of 0
    // becomes 1, and then an index of 5 becomes 0.
    m_nColorCount = std::clamp(m_nColorCount, 1, PALETTE_ENTRIES);
    m_nCurrentIndex = std::clamp(m_nCurrentIndex, 0, m_nColorCount - 1);
    LoadRecord();
    // Filled before ShowFields, since setCurrentIndex cannot select an item in an empty combo box.
    g_FillCombo(Control<QComboBox>(4147), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                           QStringLiteral("D")});
    ShowFields();
    EnableSteps();
}

void CEmbColorParaDlg::EnableSteps()
{
    Control<QPushButton>(4142)->setEnabled(m_nCurrentIndex > 0);
    Control<QPushButton>(4143)->setEnabled(m_nCurrentIndex < m_nColorCount - 1);
}

// Stops at both ends without wrapping: with 3 colours at index 2, a step of 1 gives 3, which is
// above 2, and nothing changes. LoadRecord overwrites the members, which loses nothing because
// typed text is already in the table.
void CEmbColorParaDlg::Step(int delta)
{
    const int next = m_nCurrentIndex + delta;
    if (next < 0 || next > m_nColorCount - 1) return;
    m_nCurrentIndex = next;
    LoadRecord();
    ShowFields();
    EnableSteps();
}

// Only the record is written; the string members catch up in LoadRecord or accept.
void CEmbColorParaDlg::StoreText(int id, const QString& text)
{
    if (m_bShowing) return;
    COLORWAY_PARA& r = m_Table[ValidIndex(m_nCurrentIndex)];
    // Cut to the field with its terminator, never inside a double-byte character.
    switch (id) {
    case 4133: g_CStringToAnsi(C(text), r.Code, (int)sizeof(r.Code)); break;
    case 4132: g_CStringToAnsi(C(text), r.Brand, (int)sizeof(r.Brand)); break;
    case 4131: g_CStringToAnsi(C(text), r.Explain, (int)sizeof(r.Explain)); break;
    default: break;
    }
}

void CEmbColorParaDlg::paintEvent(QPaintEvent* event)
{
    CCodeDialog::paintEvent(event);
    QPainter p(this);
    // The dialog paints the colour itself, in its own coordinates, which geometry() uses too. The
    // inset of one pixel leaves room for the box line that the frame draws afterwards.
    p.fillRect(m_wndSwatch->geometry().adjusted(1, 1, -1, -1), ToQColor(m_clrCurrent));
}

// The members take the texts in full, while the record holds them cut to its fields, so for a long
// text the two can differ.
void CEmbColorParaDlg::accept()
{
    m_strCode = C(Control<QLineEdit>(4133)->text());
    m_strBrand = C(Control<QLineEdit>(4132)->text());
    m_strExplain = C(Control<QLineEdit>(4131)->text());
    CCodeDialog::accept();
}

// ---- Change colour ---------------------------------------------------------------------------------

CChangeColorDlg::CChangeColorDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53018));
    AddLabel(0, 0, g_DialogText(53345), 3794);
    m_wndList = new CColorListBox(this);
    m_wndList->setObjectName(QStringLiteral("3795"));
    m_wndList->setMinimumSize(200, 260);
    Grid()->addWidget(m_wndList, 1, 0);
    AddOkCancel(2, 0);
    connect(m_wndList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void CChangeColorDlg::SetColorTable(const COLORREF* colours)
{
    std::copy(colours, colours + PALETTE_ENTRIES, m_ColorTable);
}

QVariantList CChangeColorDlg::GetColorTableList() const
{
    QVariantList out;
    for (COLORREF c : m_ColorTable) out << (uint)c;
    return out;
}

// A list shorter than 256 leaves the remaining entries as they were, and surplus entries are
// ignored.
void CChangeColorDlg::SetColorTableList(const QVariantList& colours)
{
    for (int i = 0; i < PALETTE_ENTRIES && i < colours.size(); ++i) m_ColorTable[i] = colours[i].toUInt();
}

void CChangeColorDlg::InitDialog()
{
    m_wndList->SetColorTable(m_ColorTable);
    // Only the first hundred palette indices can be chosen.
    CList<int, int> numbers;
    // Row i stands for palette index i and is labelled i + 1, so index 0 reads 1. accept returns
    // the row as the index, which holds only while the rows stay in this order.
    for (int i = 0; i < 100; ++i) {
        numbers.AddTail(i);
        m_wndList->addItem(QString::number(i + 1));
    }
    m_wndList->SetColorNumbers(numbers);
}

// OK without a selection still closes the dialog, with -1 as the index. A double click takes the
// same path.
void CChangeColorDlg::accept()
{
    const QList<QListWidgetItem*> selected = m_wndList->selectedItems();
    m_nColorIndex = selected.isEmpty() ? -1 : m_wndList->row(selected.first());
    CCodeDialog::accept();
}

void g_RegisterThreadDialogs()
{
    CDialogSeam::RegisterDialog("QColorDialog", [](QWidget* p) {
        auto* dialog = new QColorDialog(p);
        // This keeps to the dialog made of Qt widgets on every platform. Its Qt property
        // currentColor is the key that g_ChooseColour uses.
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        return dialog;
    });
    CDialogSeam::RegisterDialog("CEmbColorParaDlg", [](QWidget* p) { return new CEmbColorParaDlg(p); });
    CDialogSeam::RegisterDialog("CChangeColorDlg", [](QWidget* p) { return new CChangeColorDlg(p); });
}

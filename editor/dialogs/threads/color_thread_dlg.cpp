/*
 * Shows a palette of threads as a list and lets the user edit, add, remove, save and load them.
 * m_Table holds 256 records whatever the count; m_nThreadCount says how many leading ones are
 * listed, and row i shows record i. Handlers that change the data do so first and then update the
 * rows and the count label. Files pass through g_FormatThreadList and g_ParseThreadList, which
 * mirror each other around one fixed layout, while the default palette goes through the settings
 * record by record. Set the table before the used colours, because setting the table clears the
 * flags that hold back OnDelete.
 */
#include "dialogs/threads/color_thread_dlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "controls/color_list.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "records/palette_settings.h"
#include "records/settings_access.h"
#include "records/utilities.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// Exactly 14 characters; the loops stop at THREAD_LIST_HEADER_CHARS, so the terminator does not
// reach the file.
const char kHeader[] = "NORVANEDRAW TH";
// Has to stay 124, the record size that THREAD_LIST_FILE_SIZE is built on: 36 + 256 * 124 = 31780.
// A change to the structure would break the file layout.
constexpr int kRecordSize = (int)sizeof(COLORWAY_PARA);
const CString kThreadFilter = L"(*.TLB) Thread|*.TLB||";

// Writes the low byte first whatever the machine's byte order: 300 becomes 2C 01 00 00. The cast
// to unsigned keeps the shift free of sign bits.
void PutInt(std::vector<BYTE>& out, int v)
{
    for (int i = 0; i < 4; ++i) out.push_back((BYTE)((unsigned)v >> (8 * i)));
}

// The reverse of PutInt. Each byte is widened to unsigned before the shift, so a top byte of 0x80
// or more does not overflow a signed int.
int GetInt(const BYTE* p) { return (int)((unsigned)p[0] | (unsigned)p[1] << 8 | (unsigned)p[2] << 16 | (unsigned)p[3] << 24); }

// A text field of a record, read within its size even when it has no terminator.
CString FieldText(const char* field, size_t size)
{
    // The copy takes at most 127 bytes, which leaves room for the terminator. A 32-byte field
    // filled to its end therefore yields 32 bytes of text and no bytes of the field after it.
    char buffer[128] = {};
    std::memcpy(buffer, field, std::min(size, sizeof buffer - 1));
    buffer[std::min(size, sizeof buffer - 1)] = 0;
    CString out;
    g_AnsiToCString(out, buffer);
    return out;
}

// Restores the cursor when the scope ends, early returns included. Qt stacks override cursors, so
// every set needs exactly one restore.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The table must hold all 256 records even when count is smaller, because the whole array is
// written. The result is 28 header bytes, two 4-byte integers and the records from offset 36.
std::vector<BYTE> g_FormatThreadList(const COLORWAY_PARA* table, int count)
{
    std::vector<BYTE> out;
    out.reserve(THREAD_LIST_FILE_SIZE);
    for (int i = 0; i < THREAD_LIST_HEADER_CHARS; ++i) {
        out.push_back((BYTE)kHeader[i]);
        out.push_back(0);
    }
    PutInt(out, 1);
    PutInt(out, count);
    const BYTE* records = reinterpret_cast<const BYTE*>(table);
    // The records go out as raw memory, so their layout in memory is the layout in the file.
    out.insert(out.end(), records, records + (size_t)THREAD_LIST_ENTRIES * kRecordSize);
    return out;
}

// Every check comes before the first write to count or table, which is what leaves both untouched
// on refusal. A longer input is accepted and its tail ignored.
BOOL g_ParseThreadList(const BYTE* data, size_t size, COLORWAY_PARA* table, int& count)
{
    // A short file would leave part of the table from before: refuse it whole.
    if (!data || size < (size_t)THREAD_LIST_FILE_SIZE) return FALSE;
    for (int i = 0; i < THREAD_LIST_HEADER_CHARS; ++i)
        if (data[2 * i] != (BYTE)kHeader[i] || data[2 * i + 1] != 0) return FALSE;
    // The offsets follow from the header: 2 * 14 = 28 for the version, 32 for the count, 36 for
    // the first record.
    if (GetInt(data + 28) != 1) return FALSE;
    const int n = GetInt(data + 32);
    if (n < 1 || n > THREAD_LIST_ENTRIES) return FALSE;
    count = n;
    std::memcpy(table, data + 36, (size_t)THREAD_LIST_ENTRIES * kRecordSize);
    return TRUE;
}

CColorThreadDlg::CColorThreadDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53396));
    m_wndList = new CColorListCtrl(this);
    m_wndList->setObjectName(QStringLiteral("4860"));
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndList->setRootIsDecorated(false);
    m_wndList->setMinimumSize(700, 380);
    Grid()->addWidget(m_wndList, 0, 0, 1, 4);
    m_wndCount = AddLabel(1, 0, g_DialogText(53397), 4859, 4);
    AddButton(2, 0, 4861, g_DialogText(53398));
    AddButton(2, 1, 4862, g_DialogText(53399));
    AddButton(2, 2, 4863, g_DialogText(53400));
    AddButton(2, 3, 4864, g_DialogText(53401));
    AddButton(3, 0, 4865, g_DialogText(53278));
    AddButton(3, 1, 4866, g_DialogText(53253));
    AddButton(3, 2, 4867, g_DialogText(53035));
    AddOkCancel(4, 2);

    // The buttons are looked up by id, so these connections have to come after the AddButton calls
    // above.
    connect(Control<QPushButton>(4861), &QPushButton::clicked, this, [this]() { OnRestoreDefaults(); });
    connect(Control<QPushButton>(4862), &QPushButton::clicked, this, [this]() { OnSaveDefaults(); });
    connect(Control<QPushButton>(4863), &QPushButton::clicked, this, [this]() { OnLoad(); });
    connect(Control<QPushButton>(4864), &QPushButton::clicked, this, [this]() { OnSave(); });
    connect(Control<QPushButton>(4865), &QPushButton::clicked, this, [this]() { OnEdit(); });
    connect(Control<QPushButton>(4866), &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(Control<QPushButton>(4867), &QPushButton::clicked, this, [this]() { OnDelete(); });
    connect(m_wndList, &QTreeWidget::itemDoubleClicked, this, [this]() { OnEdit(); });
}

// Old flags would refer to the previous palette, so they are dropped. A caller that needs used
// colours sets them after this call.
void CColorThreadDlg::SetThreadTable(const COLORWAY_PARA* table)
{
    std::memcpy(m_Table, table, sizeof m_Table);
    std::fill(std::begin(m_UsedFlags), std::end(m_UsedFlags), 0);
}

void CColorThreadDlg::GetThreadTable(COLORWAY_PARA* table) const { std::memcpy(table, m_Table, sizeof m_Table); }

// Keeps the count in 1 to 256: 0 becomes 1 and 300 becomes 256. OnDelete relies on this when it
// reads the flag at count - 1.
void CColorThreadDlg::SetThreadCount(int count) { m_nThreadCount = std::clamp(count, 1, (int)THREAD_LIST_ENTRIES); }

// Replaces the earlier set instead of adding to it. Indices outside the table are skipped: {0, 3,
// 300} marks 0 and 3.
void CColorThreadDlg::SetUsedColors(const std::vector<int>& indices)
{
    std::fill(std::begin(m_UsedFlags), std::end(m_UsedFlags), 0);
    for (int i : indices)
        if (i >= 0 && i < THREAD_LIST_ENTRIES) m_UsedFlags[i] = 1;
}

QByteArray CColorThreadDlg::GetThreadTableBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_Table), sizeof m_Table);
}

// An array of any other size is ignored as a whole, so the table is not partly overwritten. A
// matching one also clears the used flags, through SetThreadTable.
void CColorThreadDlg::SetThreadTableBytes(const QByteArray& bytes)
{
    if (bytes.size() == (qsizetype)sizeof m_Table) SetThreadTable(reinterpret_cast<const COLORWAY_PARA*>(bytes.constData()));
}

QVariantList CColorThreadDlg::GetUsedColorList() const
{
    QVariantList out;
    for (int i = 0; i < THREAD_LIST_ENTRIES; ++i)
        if (m_UsedFlags[i]) out << i;
    return out;
}

void CColorThreadDlg::SetUsedColorList(const QVariantList& indices)
{
    std::vector<int> v;
    for (const QVariant& i : indices) v.push_back(i.toInt());
    SetUsedColors(v);
}

// A COLORREF keeps red in its lowest byte, so 0x001E070A reads as RGB(10,7,30).
CString CColorThreadDlg::FormatColorText(COLORREF c)
{
    CString s;
    s.Format(L"RGB(%d,%d,%d)", (int)GetRValue(c), (int)GetGValue(c), (int)GetBValue(c));
    return s;
}

void CColorThreadDlg::InitDialog()
{
    m_wndList->clear();
    // Five equal columns with 20 pixels held back, and none under 100: a list 700 wide gives (700
    // - 20) / 5 = 136.
    const int width = std::max(100, (m_wndList->width() - 20) / 5);
    QStringList headers;
    for (int id = 50970; id <= 50974; ++id) headers << Q(g_LoadResString(id));
    m_wndList->setHeaderLabels(headers);
    for (int c = 0; c < 5; ++c) m_wndList->setColumnWidth(c, width);
    RefreshList();
    // The bare caption is kept before ShowCount appends to it; otherwise each new count would be
    // added after the old one.
    m_strCountLabel = m_wndCount->text();
    ShowCount();
}

// The row number is also the index into m_Table. A row that does not exist is skipped, so the list
// must have its item before this call.
void CColorThreadDlg::SetRowTexts(int row)
{
    QTreeWidgetItem* item = m_wndList->topLevelItem(row);
    if (!item) return;
    const COLORWAY_PARA& t = m_Table[row];
    item->setText(0, Q(FormatColorText(t.Color)));
    item->setText(1, Q(FieldText(t.Explain, sizeof t.Explain)));
    item->setText(2, Q(FieldText(t.Code, sizeof t.Code)));
    item->setText(3, Q(FieldText(t.Brand, sizeof t.Brand)));
    // A density class from a foreign file that is none of A to D shows nothing.
    item->setText(4, t.SpaceType >= 0 && t.SpaceType <= 3 ? QString(QChar(u'A' + t.SpaceType)) : QString());
    for (int c = 2; c < 5; ++c) item->setTextAlignment(c, Qt::AlignCenter);
}

void CColorThreadDlg::RefreshList()
{
    m_wndList->clear();
    for (int i = 0; i < m_nThreadCount; ++i) {
        m_wndList->addTopLevelItem(new QTreeWidgetItem());
        SetRowTexts(i);
    }
}

void CColorThreadDlg::ShowCount()
{
    // Covers a call made before InitDialog has stored the caption.
    if (m_strCountLabel.isEmpty()) m_strCountLabel = m_wndCount->text();
    m_wndCount->setText(m_strCountLabel + QStringLiteral(" %1").arg(m_nThreadCount));
}

// Resets all 256 records, also those past the count, and leaves the count itself alone. Each
// record gets its built-in values first, then whatever the settings hold for it.
void CColorThreadDlg::OnRestoreDefaults()
{
    CWaitCursor wait;
    char brand[32] = {};
    g_CStringToAnsi(g_LoadResString(50078), brand, (int)sizeof brand);
    CSettingsAccess* settings = g_GetSettingsAccess();
    for (int i = 0; i < THREAD_LIST_ENTRIES; ++i) {
        COLORWAY_PARA r{};
        r.Number = i;
        CString number;
        // Names and codes count from 1 while Number counts from 0: record 5 gets the text "6".
        number.Format(L"%d", i + 1);
        g_CStringToAnsi(number, r.Code, (int)sizeof r.Code);
        g_CStringToAnsi(number, r.Explain, (int)sizeof r.Explain);
        std::memcpy(r.Brand, brand, sizeof r.Brand);
        r.Color = RGB(0, 0, 191);
        r.SpaceType = 0;
        // Has to follow the built-in values, since it reads the saved entry over them. Without
        // settings access the built-in values stand.
        if (settings) g_ReadPaletteEntry(settings, &r, i);
        m_Table[i] = r;
    }
    RefreshList();
}

void CColorThreadDlg::OnSaveDefaults()
{
    CWaitCursor wait;
    CSettingsAccess* settings = g_GetSettingsAccess();
    if (!settings) return;
    // Saves the records past the count too, so a later restore can fill the whole table.
    for (int i = 0; i < THREAD_LIST_ENTRIES; ++i) g_WritePaletteEntry(settings, &m_Table[i], i);
}

CString CColorThreadDlg::ThreadLibFolder() const
{
    // The name is joined without a separator, so the program folder has to end with one. An empty
    // string comes back when the folder cannot be made.
    const CString folder = AfxGetProgramFolder() + L"ThreadLib";
    QDir().mkpath(Q(folder));
    return QDir(Q(folder)).exists() ? folder : CString();
}

// A file shorter than the layout gives fewer bytes and is refused by g_ParseThreadList. The used
// flags are not touched by a load.
BOOL CColorThreadDlg::LoadThreadList(const CString& path)
{
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) return FALSE;
    // Anything beyond the layout's length is not looked at.
    const QByteArray bytes = file.read(THREAD_LIST_FILE_SIZE);
    return g_ParseThreadList(reinterpret_cast<const BYTE*>(bytes.constData()), (size_t)bytes.size(), m_Table,
                             m_nThreadCount);
}

BOOL CColorThreadDlg::SaveThreadList(const CString& path) const
{
    const std::vector<BYTE> bytes = g_FormatThreadList(m_Table, m_nThreadCount);
    CAtomicFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    try {
        file.Write(bytes.data(), (UINT)bytes.size());
        file.Close();
    } catch (CException* e) {
        // MFC exceptions are thrown by pointer, so the handler has to release them. Abort then
        // drops the unfinished file.
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

void CColorThreadDlg::OnLoad()
{
    NRV_FILE_DIALOG request;
    request.bOpen = TRUE;
    request.strDefExt = L"TLB";
    request.strFilter = kThreadFilter;
    request.strFolder = ThreadLibFolder();
    CString path;
    int index = 1;
    if (!g_DialogSeam().FileDialog(request, path, index)) return;
    if (!LoadThreadList(path)) g_DialogSeam().MessageBox(g_LoadResString(50975), MB_OK | MB_ICONEXCLAMATION);
    // Runs after a refused file as well, where it only redraws the unchanged table.
    RefreshList();
    ShowCount();
}

void CColorThreadDlg::OnSave()
{
    NRV_FILE_DIALOG request;
    request.bOpen = FALSE;
    request.strDefExt = L"TLB";
    request.strFilter = kThreadFilter;
    request.strFolder = ThreadLibFolder();
    CString path;
    int index = 1;
    if (!g_DialogSeam().FileDialog(request, path, index)) return;
    SaveThreadList(path);
}

// Works on a selected row only: Qt can have a current item that is not selected, hence the two
// checks. The whole table goes to the edit dialog and comes back under the same name.
void CColorThreadDlg::OnEdit()
{
    QTreeWidgetItem* item = m_wndList->currentItem();
    if (!item || !item->isSelected()) return;
    const int row = m_wndList->indexOfTopLevelItem(item);
    if (row < 0) return;
    QVariantMap v;
    v[QStringLiteral("m_nColorCount")] = m_nThreadCount;
    v[QStringLiteral("m_nCurrentIndex")] = row;
    v[QStringLiteral("m_ThreadTable")] = GetThreadTableBytes();
    if (g_DialogSeam().DoModal("CEmbColorParaDlg", v, this) != IDOK) return;
    const QByteArray edited = v.value(QStringLiteral("m_ThreadTable")).toByteArray();
    // The size is checked before the raw copy, which would otherwise read past a shorter array.
    if (edited.size() != (qsizetype)sizeof m_Table) return;
    CWaitCursor wait;
    // Only the threads in use are taken back.
    std::memcpy(m_Table, edited.constData(), (size_t)m_nThreadCount * kRecordSize);
    // The texts are set on the existing items, so the selection and scroll position stay, which a
    // full RefreshList would lose.
    for (int i = 0; i < m_nThreadCount; ++i) SetRowTexts(i);
}

// Shows the record already stored at the new index and does not clear it, so a thread just deleted
// comes back with its old data. Adding goes up to a count of 255.
void CColorThreadDlg::OnAdd()
{
    CWaitCursor wait;
    if (m_nThreadCount <= 254) {
        ++m_nThreadCount;
        m_wndList->addTopLevelItem(new QTreeWidgetItem());
        SetRowTexts(m_nThreadCount - 1);
        ShowCount();
    }
    if (QTreeWidgetItem* last = m_wndList->topLevelItem(m_nThreadCount - 1)) m_wndList->scrollToItem(last);
}

void CColorThreadDlg::OnDelete()
{
    // Only the last thread goes, and never one the design uses.
    if (m_UsedFlags[m_nThreadCount - 1]) return;
    CWaitCursor wait;
    if (m_nThreadCount > 1) {
        --m_nThreadCount;
        // After the decrement the count equals the index of the last row: from 65 it becomes 64,
        // and row 64 goes. takeTopLevelItem hands the item over, so it must be deleted here.
        delete m_wndList->takeTopLevelItem(m_nThreadCount);
        ShowCount();
    }
    if (QTreeWidgetItem* last = m_wndList->topLevelItem(m_nThreadCount - 1)) m_wndList->scrollToItem(last);
}

void g_RegisterThreadTableDialog()
{
    CDialogSeam::RegisterDialog("CColorThreadDlg", [](QWidget* p) { return new CColorThreadDlg(p); });
}

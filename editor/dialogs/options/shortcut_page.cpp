/*
 * Builds the shortcut page from controls named by number and lets the user pick a group, then a
 * command, then a key for it. The selection is resolved anew to a pointer into the frame's live
 * shortcut table whenever it is needed, so the page keeps no copy of the entries. Refreshing runs
 * from groups to commands to the current key to the enabled state, and needs that order because
 * the later steps read what the earlier ones selected. Typed keys and clicked modifiers meet in
 * OnCapture, and OnAssign takes the captured pair from the key edit. Assigning, removing,
 * resetting and loading change the table first and rebuild the accelerators afterwards.
 */
#include "dialogs/options/shortcut_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "afxmsgbox.h"
#include "afxvkeys.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "panes/hotkey_edit.h"

namespace {

// String number of the opening part of the question OnAssign asks when another command already
// holds the key.
constexpr int kSameKeyText = 50923;
// String number of the message OnLoad shows when the table refuses a file that could be opened.
constexpr int kRefusedFileText = 50834;

// The three modifier checks and their bits.
constexpr std::pair<int, int> kModifierChecks[3] = {{4668, 2}, {4669, 1}, {4670, 4}};

// Both conversions go through UTF-8, so Chinese and other non-Latin texts pass unchanged between
// the two string types.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// Loading and saving share this request and differ only in bOpen. The filter has the MFC form: a
// text and its pattern split by a bar, the list closed by two bars. There is one such pair, hence
// the filter index 1 in the callers.
NRV_FILE_DIALOG ShortcutFileRequest(BOOL open)
{
    NRV_FILE_DIALOG r;
    r.bOpen = open;
    r.strDefExt = L"SHT";
    r.strFilter = L"(*.SHT) ShortCut|*.SHT||";
    r.strFolder = g_GetShortcutFolder();
    return r;
}

}  // namespace

CConfigShortCutDlg::CConfigShortCutDlg(QWidget* parent) : QWidget(parent)
{
    // The numbers given as object names are how the page finds its own buttons and checks again
    // with findChild. A changed number must be changed in those lookups too, since they use the
    // result without testing it for null.
    setObjectName(QStringLiteral("506"));
    auto* grid = new QGridLayout(this);
    // Places the label in the grid itself, whereas the button helper below leaves placing to its
    // caller. With id 0 the label gets no object name.
    auto label = [this, grid](const QString& text, int row, int col, int id = 0) {
        auto* l = new QLabel(text, this);
        if (id) l->setObjectName(QString::number(id));
        grid->addWidget(l, row, col);
        return l;
    };
    auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        // In a dialog, push buttons are auto-default and Enter would press one. Switched off,
        // Enter cannot set off an assignment or a reset by accident.
        b->setAutoDefault(false);
        return b;
    };
    label(g_DialogText(53213), 0, 0);
    m_pGroups = new QComboBox(this);
    m_pGroups->setObjectName(QStringLiteral("4661"));
    grid->addWidget(m_pGroups, 1, 0);
    label(g_DialogText(53214), 2, 0);
    m_pCommands = new QListWidget(this);
    m_pCommands->setObjectName(QStringLiteral("4665"));
    grid->addWidget(m_pCommands, 3, 0, 6, 1);
    m_pDescription = label(QString(), 9, 0, 4664);
    m_pDescription->setWordWrap(true);

    label(g_DialogText(53215), 0, 1);
    m_pCurrentKey = new QListWidget(this);
    m_pCurrentKey->setObjectName(QStringLiteral("4666"));
    m_pCurrentKey->setMaximumHeight(60);
    grid->addWidget(m_pCurrentKey, 1, 1, 2, 2);
    label(g_DialogText(53216), 3, 1);
    m_pKeyEdit = new CHotKeyEdit(this);
    m_pKeyEdit->setObjectName(QStringLiteral("4667"));
    grid->addWidget(m_pKeyEdit, 4, 1, 1, 2);
    label(g_DialogText(53217), 5, 1);
    auto* mods = new QHBoxLayout;
    for (const auto& [id, bit] : kModifierChecks) {
        auto* c = new QCheckBox(id == 4668 ? QStringLiteral("Ctrl") : id == 4669 ? QStringLiteral("Alt")
                                                                               : QStringLiteral("Shift"),
                                this);
        c->setObjectName(QString::number(id));
        mods->addWidget(c);
        // The signal is clicked and not toggled, because OnCapture sets these checks from code and
        // would otherwise flip the modifier again. The bit is copied under a new name since a
        // structured binding cannot be captured directly before C++20.
        connect(c, &QCheckBox::clicked, this, [this, b = bit] { OnModifierCheck(b); });
    }
    grid->addLayout(mods, 6, 1, 1, 2);
    // The editor list is hidden, and its label with it.
    label(g_DialogText(53218), 7, 1)->hide();
    m_pEditor = new QComboBox(this);
    m_pEditor->setObjectName(QStringLiteral("4662"));
    grid->addWidget(m_pEditor, 8, 1, 1, 2);
    // Though hidden, the list is still filled and kept on the selected command by RefreshEditor.
    m_pEditor->hide();
    grid->addWidget(button(4663, g_DialogText(53219)), 4, 3);
    grid->addWidget(button(4671, g_DialogText(53220)), 1, 3);
    grid->addWidget(button(4672, g_DialogText(53221)), 9, 1);
    grid->addWidget(button(4673, g_DialogText(53222)), 9, 2);
    grid->addWidget(button(4674, g_DialogText(53098)), 9, 3);

    connect(findChild<QPushButton*>(QStringLiteral("4663")), &QPushButton::clicked, this, [this] { OnAssign(); });
    connect(findChild<QPushButton*>(QStringLiteral("4671")), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(findChild<QPushButton*>(QStringLiteral("4672")), &QPushButton::clicked, this, [this] { OnReset(); });
    connect(findChild<QPushButton*>(QStringLiteral("4673")), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(findChild<QPushButton*>(QStringLiteral("4674")), &QPushButton::clicked, this, [this] { OnSave(); });
    // Qt sends activated for a choice by the user only, so filling the box in RefreshGroups does
    // not land here and RefreshAll has to run the further steps itself.
    connect(m_pGroups, &QComboBox::activated, this, [this] {
        RefreshCommands(0);
        RefreshEditor();
        RefreshCurrentKey();
        RefreshEnable();
    });
    // This signal also comes when code changes the row, which is why RefreshCommands blocks it
    // while it refills the list.
    connect(m_pCommands, &QListWidget::currentRowChanged, this, [this] {
        RefreshEditor();
        RefreshCurrentKey();
        RefreshEnable();
    });
    connect(m_pCurrentKey, &QListWidget::itemSelectionChanged, this, [this] { RefreshEnable(); });
    connect(m_pKeyEdit, &QLineEdit::textChanged, this, [this] { RefreshEnable(); });
    m_pKeyEdit->SetOwner(this, [this](BOOL key, BOOL modifiers) { OnCapture(key, modifiers); });
}

void CConfigShortCutDlg::showEvent(QShowEvent* event)
{
    // A page in a tab widget gets a show event each time its tab is chosen. The flag limits the
    // filling to the first one, so returning to the page keeps the selection.
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QWidget::showEvent(event);
}

void CConfigShortCutDlg::OnInitDialog()
{
    // The position in this list is the nEditor value of an item: 0 Main, 1 Draw, 2 Edit Stitch. It
    // must be filled before RefreshAll, as RefreshEditor clamps to the count less one and an empty
    // list would give it an upper bound of -1.
    m_pEditor->addItems({QStringLiteral("Main"), QStringLiteral("Draw"), QStringLiteral("Edit Stitch")});
    RefreshAll();
}

void CConfigShortCutDlg::RefreshAll()
{
    RefreshGroups();
    RefreshCommands(0);
    RefreshEditor();
    RefreshCurrentKey();
    RefreshEnable();
}

CSysHotKey* CConfigShortCutDlg::Table() const
{
    return g_FrameServices().GetEditableShortcutTable();
}

CHotKeySort* CConfigShortCutDlg::CurrentSort() const
{
    CSysHotKey* table = Table();
    if (!table || table->m_listSorts.IsEmpty()) return nullptr;
    // An empty box reports -1, which is taken as the first group. Otherwise the index is the
    // group's place in the table, because RefreshGroups adds the groups in table order.
    const int index = std::max(0, m_pGroups->currentIndex());
    POSITION p = table->m_listSorts.FindIndex(index);
    return p ? table->m_listSorts.GetAt(p) : nullptr;
}

// Returns the address of the entry inside the table, so writing through it changes the live
// shortcut. The pointer must not be held across OnReset or OnLoad, which replace the entries. Null
// when no command is selected.
HOTKEYITEM* CConfigShortCutDlg::CurrentItem() const
{
    CHotKeySort* sort = CurrentSort();
    const int row = m_pCommands->currentRow();
    if (!sort || row < 0) return nullptr;
    POSITION p = sort->m_listItems.FindIndex(row);
    return p ? &sort->m_listItems.GetAt(p) : nullptr;
}

QString CConfigShortCutDlg::CommandText(int commandId) { return PlainText(Q(g_LoadCommandText(commandId))); }

// For example "Open(&O)...", a tab and "Ctrl+O" is first cut at the tab, then loses "(&O)", then
// its dots, and ends as "Open".
QString CConfigShortCutDlg::PlainText(QString text)
{
    // A menu text as a word: without its mnemonic mark, its key part and its dots.
    text = text.section(QLatin1Char('\t'), 0, 0);
    // The bracketed mnemonic has to go before the bare mark: with the mark removed first, "(&O)"
    // would become "(O)" and stay in the text.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text.trimmed();
}

QString CConfigShortCutDlg::KeyName(int virtualKey)
{
    // These keys get fixed names whatever Qt would call them. Other codes are turned into a Qt key
    // below, and a code of 0 or less, or one without a Qt key, gives an empty name.
    switch (virtualKey) {
    case 0x21: return QStringLiteral("Page Up");
    case 0x22: return QStringLiteral("Page Down");
    case 0x23: return QStringLiteral("End");
    case 0x24: return QStringLiteral("Home");
    case 0x25: return QStringLiteral("Left Arrow");
    case 0x26: return QStringLiteral("Up Arrow");
    case 0x27: return QStringLiteral("Right Arrow");
    case 0x28: return QStringLiteral("Down Arrow");
    case 0x2D: return QStringLiteral("Ins");
    default: break;
    }
    if (virtualKey <= 0) return {};
    const int qtKey = AfxQtKeyFromVirtualKey((UINT)virtualKey);
    return qtKey ? QKeySequence(qtKey).toString(QKeySequence::NativeText) : QString();
}

QString CConfigShortCutDlg::KeyText(int modifiers, int virtualKey)
{
    QString text;
    if (modifiers & 2) text += QStringLiteral("+Ctrl");
    if (modifiers & 1) text += QStringLiteral("+Alt");
    if (modifiers & 4) text += QStringLiteral("+Shift");
    const QString name = KeyName(virtualKey);
    if (!name.isEmpty()) text += QLatin1Char('+') + name;
    // Each part brings its own plus, so modifiers 6 with code 0x21 give "+Ctrl+Shift+Page Up" and
    // the first character is dropped. Just one is removed, so a key that is itself named "+"
    // remains.
    if (text.startsWith(QLatin1Char('+'))) text.remove(0, 1);
    return text;
}

void CConfigShortCutDlg::RefreshGroups()
{
    m_pGroups->clear();
    if (CSysHotKey* table = Table())
        for (POSITION p = table->m_listSorts.GetHeadPosition(); p;) m_pGroups->addItem(PlainText(Q(table->m_listSorts.GetNext(p)->GetSortName())));
    if (m_pGroups->count()) m_pGroups->setCurrentIndex(0);
}

void CConfigShortCutDlg::RefreshCommands(int select)
{
    // Without the block, clearing and selecting would run the row handler on a half-filled list.
    // In return, callers have to refresh the current key and the enabled state themselves.
    QSignalBlocker block(m_pCommands);
    m_pCommands->clear();
    if (CHotKeySort* sort = CurrentSort())
        for (POSITION p = sort->m_listItems.GetHeadPosition(); p;)
            m_pCommands->addItem(CommandText(sort->m_listItems.GetNext(p).nCmdID));
    // The count is tested first so that the clamp has valid bounds: a wish for row 5 in a list of
    // three selects row 2.
    if (m_pCommands->count()) m_pCommands->setCurrentRow(std::clamp(select, 0, m_pCommands->count() - 1));
}

void CConfigShortCutDlg::RefreshEditor()
{
    const HOTKEYITEM* item = CurrentItem();
    const int editor = item ? item->nEditor : 0;
    m_pEditor->setCurrentIndex(std::clamp(editor, 0, m_pEditor->count() - 1));
}

void CConfigShortCutDlg::RefreshCurrentKey()
{
    m_pCurrentKey->clear();
    const HOTKEYITEM* item = CurrentItem();
    if (!item) return;
    const QString text = KeyText(item->fuModifiers, item->uVirtKey);
    if (text.isEmpty()) return;
    m_pCurrentKey->addItem(text);
    // Selecting the line is what lets RefreshEnable switch on the Remove button.
    m_pCurrentKey->setCurrentRow(0);
}

void CConfigShortCutDlg::RefreshEnable()
{
    const HOTKEYITEM* item = CurrentItem();
    m_pDescription->setText(item ? CommandText(item->nCmdID) : QString());
    m_pEditor->setEnabled(false);
    const bool assignable = item && (item->nFlags & HOTKEY_CONFIG);
    m_pKeyEdit->setEnabled(assignable);
    for (const auto& [id, bit] : kModifierChecks) findChild<QWidget*>(QString::number(id))->setEnabled(assignable);
    const bool keyLine = !m_pCurrentKey->selectedItems().isEmpty();
    findChild<QWidget*>(QStringLiteral("4671"))->setEnabled(assignable && keyLine);
    // Assigning the pair the command already has would change nothing, so the Assign button needs
    // a captured key and a difference in the modifiers or the key.
    const bool differs = item && (m_pKeyEdit->m_nModifiers != item->fuModifiers || m_pKeyEdit->m_nVirtKey != item->uVirtKey);
    findChild<QWidget*>(QStringLiteral("4663"))->setEnabled(assignable && m_pKeyEdit->m_bKeyDown && differs);
}

void CConfigShortCutDlg::OnCapture(BOOL keyChanged, BOOL modifiersChanged)
{
    if (keyChanged) m_pKeyEdit->setText(KeyName(m_pKeyEdit->m_nVirtKey));
    if (modifiersChanged)
        for (const auto& [id, bit] : kModifierChecks)
            findChild<QCheckBox*>(QString::number(id))->setChecked((m_pKeyEdit->m_nModifiers & bit) != 0);
    // Called even after setText, because Qt sends no textChanged when the text is the same, while
    // the modifiers may have changed.
    RefreshEnable();
}

void CConfigShortCutDlg::OnModifierCheck(int bit)
{
    // The click flips one bit: modifiers 6 with bit 2 become 4, so Ctrl goes and Shift stays.
    // OnCapture then sets the three checks from the result, so boxes and bits agree.
    m_pKeyEdit->m_nModifiers ^= bit;
    m_pKeyEdit->m_bModifierDown = 1;
    OnCapture(FALSE, TRUE);
}

void CConfigShortCutDlg::Rebuild()
{
    g_FrameServices().RebuildAccelerators();
}

namespace {

// The incomplete mark follows the key: set while exactly one of modifiers and key is there.
void SetKey(HOTKEYITEM& item, int modifiers, int key)
{
    item.fuModifiers = modifiers;
    item.uVirtKey = key;
    item.nFlags &= ~HOTKEY_INCOMPLETE;
    // Ctrl without a key, or F1 without a modifier, sets the mark. Ctrl+F1, or neither part,
    // leaves it cleared by the line above.
    if ((modifiers == 0) != (key == 0)) item.nFlags |= HOTKEY_INCOMPLETE;
}

}  // namespace

void CConfigShortCutDlg::OnAssign()
{
    HOTKEYITEM* item = CurrentItem();
    CSysHotKey* table = Table();
    // The same conditions also steer the button, but the method is public and can be called
    // without it.
    if (!table || !item || !(item->nFlags & HOTKEY_CONFIG) || !m_pKeyEdit->m_bKeyDown) return;
    const int modifiers = m_pKeyEdit->m_nModifiers;
    const int key = m_pKeyEdit->m_nVirtKey;
    CString groupName;
    // Finding the command itself is no conflict. With another holder the user is asked before
    // anything is written, so Cancel leaves both commands as they were.
    if (const HOTKEYITEM* holder = table->FindItemByKey(modifiers, key, groupName); holder && holder != item) {
        const CString text = g_LoadResString(kSameKeyText) + g_LoadResString(53223) + C(PlainText(Q(groupName))) + g_LoadResString(53224) +
                             C(CommandText(holder->nCmdID));
        if (g_DialogSeam().MessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
        // The former holder loses its key so that the pair does not stay on both commands. The
        // lookup returns a const pointer, but the entry lies in the editable table.
        SetKey(*const_cast<HOTKEYITEM*>(holder), 0, 0);
    }
    SetKey(*item, modifiers, key);
    RefreshCurrentKey();
    RefreshEnable();
    Rebuild();
    // The captured key stays; only the text goes.
    m_pKeyEdit->clear();
}

void CConfigShortCutDlg::OnRemove()
{
    HOTKEYITEM* item = CurrentItem();
    if (!item) return;
    // Zero for both parts means no shortcut, and it also clears the incomplete mark. The command
    // itself stays in the list.
    SetKey(*item, 0, 0);
    RefreshCurrentKey();
    RefreshEnable();
    Rebuild();
}

void CConfigShortCutDlg::OnReset()
{
    CSysHotKey* table = Table();
    if (!table) return;
    // The old entries have to be unregistered while they are still there, before the copy replaces
    // them.
    table->UnregisterAll();
    // The window belongs to the running table and not to its defaults, so it is kept aside and put
    // back after the copy, before Rebuild needs the table again.
    void* window = table->m_hWnd;
    {
        CSysHotKey defaults;
        table->CopyFrom(defaults);
    }
    table->m_hWnd = window;
    // The entries were replaced, so the whole page is filled again and the selection returns to
    // the first group and command.
    RefreshAll();
    Rebuild();
}

void CConfigShortCutDlg::OnLoad()
{
    CSysHotKey* table = Table();
    if (!table) return;
    CString path;
    int filter = 1;
    if (!g_DialogSeam().FileDialog(ShortcutFileRequest(TRUE), path, filter)) return;
    // A file that cannot be opened is passed over; one that can but is damaged is refused
    // whole, and the table and the keys stay as they were.
    QFile probe(Q(path));
    if (!probe.open(QIODevice::ReadOnly)) return;
    // The probe only tests that the file can be opened. It is closed again because LoadFile takes
    // the path and not this handle.
    probe.close();
    if (!table->LoadFile(path)) {
        g_DialogSeam().MessageBox(g_LoadResString(kRefusedFileText), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RefreshAll();
    Rebuild();
}

void CConfigShortCutDlg::OnSave()
{
    CSysHotKey* table = Table();
    if (!table) return;
    CString path;
    int filter = 1;
    if (!g_DialogSeam().FileDialog(ShortcutFileRequest(FALSE), path, filter)) return;
    // Writes the table as it stands, including changes made since the page was opened. The table
    // does not change, so no rebuild follows.
    table->SaveFile(path);
}

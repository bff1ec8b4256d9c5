/*
 * Builds the table of keyboard shortcuts from the menu records, overlays the user's stored keys,
 * looks keys up and moves the table to and from shortcut files. CSysHotKey owns one CHotKeySort
 * per menu, and nearly every operation is a walk over all their records in table order, so that
 * order decides which of several equal keys is found first. The constructor loads defaults only;
 * LoadFromProfile must follow for the user's keys to count. The flag bits of a record steer
 * everything: HOTKEY_CONFIG decides whether it is stored, offered as an accelerator or searched as
 * a fixed key.
 */
#include "records/hotkeys.h"

#include <filesystem>
#include <system_error>

#include "afxarchive.h"
#include "afxpath.h"
#include "globals/resources.h"
#include "records/menu_records.h"
#include "records/settings_access.h"

namespace {

const wchar_t kSection[] = L"SHORTCUT_PARA";

CString Indexed(const wchar_t* format, int i)
{
    CString s;
    s.Format(format, i);
    return s;
}

// Calls fn for each record, group by group; a false result ends the whole walk, not just the
// current group. The records are passed as modifiable references even from const methods, because
// the list holds pointers to the groups.
template <class Fn>
void ForEachItem(const CTypedPtrList<CObList, CHotKeySort*>& sorts, Fn fn)
{
    for (POSITION p = sorts.GetHeadPosition(); p;) {
        CHotKeySort* sort = sorts.GetNext(p);
        for (POSITION q = sort->m_listItems.GetHeadPosition(); q;) {
            HOTKEYITEM& item = sort->m_listItems.GetNext(q);
            if (!fn(*sort, item)) return;
        }
    }
}

}  // namespace

// ---- CHotKeySort -------------------------------------------------------------------------------

CHotKeySort::CHotKeySort(int sort) : m_nSort(sort), m_listItems(10)
{
    if (sort < 0 || sort >= HOTKEY_SORT_COUNT) return;
    int count = 0;
    const MENU_RECORD* records = g_GetMenuRecords(count);
    for (int i = 0; i < count; ++i) {
        const MENU_RECORD& r = records[i];
        if (r.nSort != sort) continue;
        HOTKEYITEM item{r.nID, (int32_t)r.nCmdID, r.nEditor, r.nFlags, r.fuModifiers, r.uVirtKey};
        // A fixed record keeps only its registration bit (none by default), so a fixed key is
        // never stored nor made an accelerator, yet is still found when a key is looked up.
        if (CSysHotKey::IsItemValid(item) && (item.nFlags & HOTKEY_FIXED)) item.nFlags &= HOTKEY_REGISTERED;
        // No system registration exists yet for a record just built from the menu table, so a
        // configurable one starts without that bit.
        if (item.nFlags & HOTKEY_CONFIG) item.nFlags &= ~HOTKEY_REGISTERED;
        m_listItems.AddTail(item);
    }
}

CHotKeySort::CHotKeySort(const CHotKeySort& other) : CObject(), m_nSort(other.m_nSort), m_listItems(other.m_listItems) {}

CString CHotKeySort::GetSortName() const
{
    if (m_nSort < 0 || m_nSort >= HOTKEY_SORT_COUNT) return CString::FromUtf8(g_GetMenuGroupName(m_nSort));
    // The category number doubles as the id under which the menu's text is loaded.
    const CString text = g_LoadCommandText(m_nSort);
    return text.IsEmpty() ? CString::FromUtf8(g_GetMenuGroupName(m_nSort)) : text;
}

void CHotKeySort::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)0 << m_nSort;
        m_listItems.Serialize(ar);
        return;
    }
    int version = 0;
    int sort = 0;
    ar >> version >> sort;
    // Groups read themselves in table order: a file whose groups are in another order is not
    // a shortcut file of this table.
    if (sort != m_nSort) AfxThrowArchiveException(CArchiveException::badSchema);
    if (version != 0) return;
    // Loading a CList adds to what it already holds, so the defaults must go first or each record
    // would appear twice.
    m_listItems.RemoveAll();
    m_listItems.Serialize(ar);
}

// ---- CSysHotKey --------------------------------------------------------------------------------

CSysHotKey::CSysHotKey()
{
    // The groups are made in category order 0 to 13, which is also the search order and the order
    // in a shortcut file.
    for (int sort = 0; sort < HOTKEY_SORT_COUNT; ++sort) m_listSorts.AddTail(new CHotKeySort(sort));
}

CSysHotKey::~CSysHotKey()
{
    // Must come before DeleteSorts, since it walks the groups.
    UnregisterHotKeys();
    DeleteSorts();
}

// The list holds plain pointers, so emptying it would not free the groups. GetNext has already
// moved p on when the group is deleted.
void CSysHotKey::DeleteSorts()
{
    for (POSITION p = m_listSorts.GetHeadPosition(); p;) delete m_listSorts.GetNext(p);
    m_listSorts.RemoveAll();
}

// Needs a command, at least one flag, a modifier or a key, and an id from 0 to 0xBFFF. A fixed
// record whose flags the constructor reduced to 0 is therefore not valid here, though the lookups
// still match it.
BOOL CSysHotKey::IsItemValid(const HOTKEYITEM& item)
{
    return item.nID >= 0 && item.nCmdID != 0 && item.nEditor >= 0 && item.nFlags >= 1 &&
           (item.fuModifiers != 0 || item.uVirtKey != 0) && item.nID < 0xC000;
}

void CSysHotKey::CopyFrom(const CSysHotKey& other)
{
    // Without this test DeleteSorts would free the very groups about to be copied.
    if (&other == this) return;
    m_hWnd = other.m_hWnd;
    DeleteSorts();
    for (POSITION p = other.m_listSorts.GetHeadPosition(); p;)
        m_listSorts.AddTail(new CHotKeySort(*other.m_listSorts.GetNext(p)));
}

void CSysHotKey::LoadFromProfile()
{
    CSettingsAccess* settings = g_GetSettingsAccess();
    if (!settings) return;
    ForEachItem(m_listSorts, [settings](CHotKeySort&, HOTKEYITEM& item) {
        if (!(item.nFlags & HOTKEY_CONFIG)) return true;
        // The setting name carries the record id, not its position, so stored keys survive a
        // reordering of the table. The current value is passed as the default for an entry that is
        // not stored.
        item.fuModifiers = settings->ReadSettingInt(kSection, Indexed(L"fuModifiers[%d]", item.nID), item.fuModifiers);
        item.uVirtKey = settings->ReadSettingInt(kSection, Indexed(L"uVirtKey[%d]", item.nID), item.uVirtKey);
        return true;
    });
    // Has to follow the reading, because the stored values may have turned a full combination into
    // a single key.
    MarkSingleKeys();
}

void CSysHotKey::MarkSingleKeys()
{
    ForEachItem(m_listSorts, [](CHotKeySort&, HOTKEYITEM& item) {
        // Ctrl alone (2, 0) and a lone key (0, 65) are marked; (2, 65) and the empty (0, 0) are
        // not. The bit is only set here, never cleared.
        if ((item.nFlags & HOTKEY_CONFIG) && (item.fuModifiers == 0) != (item.uVirtKey == 0))
            item.nFlags |= HOTKEY_INCOMPLETE;
        return true;
    });
}

void CSysHotKey::SaveToProfile()
{
    CSettingsAccess* settings = g_GetSettingsAccess();
    if (!settings) return;
    ForEachItem(m_listSorts, [settings](CHotKeySort&, HOTKEYITEM& item) {
        if (!(item.nFlags & HOTKEY_CONFIG)) return true;
        settings->WriteSettingInt(kSection, Indexed(L"fuModifiers[%d]", item.nID), item.fuModifiers);
        settings->WriteSettingInt(kSection, Indexed(L"uVirtKey[%d]", item.nID), item.uVirtKey);
        return true;
    });
}

void CSysHotKey::GetAcceleratorItems(CList<HOTKEYITEM, const HOTKEYITEM&>& out) const
{
    out.RemoveAll();
    ForEachItem(m_listSorts, [&out](CHotKeySort&, HOTKEYITEM& item) {
        if (IsItemValid(item) && (item.nFlags & HOTKEY_CONFIG) && item.fuModifiers != 0) out.AddTail(item);
        return true;
    });
}

// groupName is written only on a hit. The pointer leads into the table and dies when CopyFrom or
// LoadFile replaces the groups.
const HOTKEYITEM* CSysHotKey::FindItemByKey(int modifiers, int key, CString& groupName) const
{
    const HOTKEYITEM* found = nullptr;
    ForEachItem(m_listSorts, [&](CHotKeySort& sort, HOTKEYITEM& item) {
        if (item.fuModifiers != modifiers || item.uVirtKey != key) return true;
        groupName = sort.GetSortName();
        found = &item;
        return false;
    });
    return found;
}

const HOTKEYITEM* CSysHotKey::FindActingItem(int modifiers, int key) const
{
    if (modifiers == 0 && key == 0) return nullptr;
    const bool single = (modifiers == 0) != (key == 0);
    const int value = modifiers ? modifiers : key;
    const HOTKEYITEM* found = nullptr;
    // Stores the first matching record in found and tells whether there was one, so the passes
    // below can be tried in order of precedence.
    auto first = [&](auto matches) {
        ForEachItem(m_listSorts, [&](CHotKeySort&, HOTKEYITEM& item) {
            if (!matches(item)) return true;
            found = &item;
            return false;
        });
        return found != nullptr;
    };
    if (!single) {
        auto same = [&](const HOTKEYITEM& i) { return i.fuModifiers == modifiers && i.uVirtKey == key; };
        // Fixed records are recognised by the missing HOTKEY_CONFIG bit, as the constructor may
        // have cleared HOTKEY_FIXED from them.
        if (first([&](const HOTKEYITEM& i) { return !(i.nFlags & HOTKEY_CONFIG) && same(i); })) return found;
        first([&](const HOTKEYITEM& i) { return IsItemValid(i) && (i.nFlags & HOTKEY_CONFIG) && same(i); });
        return found;
    }
    auto singleOf = [&](const HOTKEYITEM& i) {
        return (i.fuModifiers == 0) != (i.uVirtKey == 0) && (i.fuModifiers ? i.fuModifiers : i.uVirtKey) == value;
    };
    // Draw records (1) go before main ones (0); configurable single keys of the stitch editor (2)
    // are not tried.
    for (int editor : {1, 0})
        if (first([&](const HOTKEYITEM& i) {
                return IsItemValid(i) && (i.nFlags & HOTKEY_INCOMPLETE) && i.nEditor == editor && singleOf(i);
            }))
            return found;
    if (modifiers == 0)
        first([&](const HOTKEYITEM& i) { return !(i.nFlags & HOTKEY_CONFIG) && i.fuModifiers == 0 && i.uVirtKey == key; });
    return found;
}

void CSysHotKey::UnregisterHotKeys()
{
    if (!m_hWnd) return;
    // The editor registers no system hot keys itself; a registration carried over with the
    // window is simply given up.
    ForEachItem(m_listSorts, [](CHotKeySort&, HOTKEYITEM& item) {
        if (IsItemValid(item) && (item.nFlags & HOTKEY_REGISTERED) && (item.nFlags & HOTKEY_CONFIG))
            item.nFlags &= ~HOTKEY_REGISTERED;
        return true;
    });
    m_hWnd = nullptr;
}

// The result tells that a window was set and there were groups, not that some record was really
// registered.
int CSysHotKey::UnregisterAll()
{
    if (!m_hWnd) return 0;
    if (m_listSorts.IsEmpty()) {
        m_hWnd = nullptr;
        return 0;
    }
    UnregisterHotKeys();
    return 1;
}

void CSysHotKey::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) ar << (int)0;
    else {
        // The leading number is read to move past it; its value is not checked.
        int ignored = 0;
        ar >> ignored;
    }
    for (POSITION p = m_listSorts.GetHeadPosition(); p;) m_listSorts.GetNext(p)->Serialize(ar);
}

BOOL CSysHotKey::SaveFile(const CString& path) const
{
    CAtomicFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    try {
        CArchive ar(&file, CArchive::store);
        // Serialize is not const because it also loads; when storing it only reads the table, so
        // the cast changes nothing.
        const_cast<CSysHotKey*>(this)->Serialize(ar);
        // The archive must be closed before the file, as closing it writes out what is still
        // buffered.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

BOOL CSysHotKey::LoadFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return FALSE;
    // The copy supplies the groups that read themselves from the file, and its destructor frees
    // them on every way out.
    CSysHotKey read;
    read.CopyFrom(*this);
    try {
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // CopyFrom also takes over the window handle, so this table's own one is saved and put back.
    void* window = m_hWnd;
    CopyFrom(read);
    m_hWnd = window;
    return TRUE;
}

CString g_GetShortcutFolder()
{
    const CString folder = AfxGetProgramFolder() + L"ShortCutLib/";
    std::error_code ec;
    // The error code form does not throw, so the path is returned even if the folder could not be
    // made.
    std::filesystem::create_directories(std::filesystem::u8path(folder.ToUtf8()), ec);
    return folder;
}

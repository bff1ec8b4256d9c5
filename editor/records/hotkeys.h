// The keyboard shortcut table: fourteen groups, one per top-level menu, each holding the records
// of that menu's commands with their keys. Configurable records are kept in the settings store
// and feed the frame's accelerators; fixed ones stay so that a new key can be tested against them.
// The table is also the content of a shortcut file.
#pragma once

#include <cstdint>

#include "afx.h"
#include "afxcoll.h"

typedef struct tagHOTKEYITEM {
    int32_t nID;          // unique in the table, index of its stored values
    int32_t nCmdID;       // command the key sends
    int32_t nEditor;      // 0 main, 1 draw, 2 stitch edit
    int32_t nFlags;       // HOTKEY_*
    int32_t fuModifiers;  // 1 Alt, 2 Ctrl, 4 Shift
    int32_t uVirtKey;     // virtual-key code, 0 none
} HOTKEYITEM;

enum {
    HOTKEY_FIXED = 0x0001,
    HOTKEY_CONFIG = 0x0002,
    HOTKEY_INCOMPLETE = 0x4000,  // exactly one of modifiers and key is set
    HOTKEY_REGISTERED = 0x8000,  // registered as a system hot key
};

constexpr int HOTKEY_SORT_COUNT = 14;

class CHotKeySort : public CObject {
public:
    // A category 0 to 13 takes its default records; any other gives an empty group.
    explicit CHotKeySort(int sort = -1);
    CHotKeySort(const CHotKeySort& other);
    CHotKeySort& operator=(const CHotKeySort&) = delete;

    // The menu's text in the current language, else its English word.
    CString GetSortName() const;
    // Version, category, then the records. Loading refuses a category other than the group's.
    void Serialize(CArchive& ar) override;

    int m_nSort;
    CList<HOTKEYITEM, const HOTKEYITEM&> m_listItems;
};

class CSysHotKey : public CObject {
public:
    CSysHotKey();
    ~CSysHotKey() override;
    CSysHotKey(const CSysHotKey&) = delete;
    CSysHotKey& operator=(const CSysHotKey&) = delete;

    static BOOL IsItemValid(const HOTKEYITEM& item);

    void CopyFrom(const CSysHotKey& other);
    // Configurable records from and into the settings section "SHORTCUT_PARA".
    void LoadFromProfile();
    void SaveToProfile();
    // Valid configurable records with a modifier, in table order.
    void GetAcceleratorItems(CList<HOTKEYITEM, const HOTKEYITEM&>& out) const;
    // The first record of exactly these modifiers and key, whatever its flags, or null.
    const HOTKEYITEM* FindItemByKey(int modifiers, int key, CString& groupName) const;
    // The record whose command these keys run in the design window, or null. With a modifier:
    // the fixed records before the configurable ones, as the accelerators are made. A single key
    // (or a modifier alone): the drawing editor's configurable records, then the main window's,
    // then the fixed ones. Where records share keys, only this one acts.
    const HOTKEYITEM* FindActingItem(int modifiers, int key) const;
    // Marks the configurable records that hold a single key (or a modifier alone), as loading
    // does.
    void MarkSingleKeys();
    // 1 when system hot keys carried over with the window were given up.
    int UnregisterAll();

    // Int32 0, then each group in table order; loading lets the groups already here read
    // themselves, so the file must hold them in this order.
    void Serialize(CArchive& ar) override;
    // A shortcut file through a temporary, so a failed write keeps the old file. FALSE on failure.
    BOOL SaveFile(const CString& path) const;
    // Read whole into a copy and taken only then: a damaged file leaves the table as it was.
    BOOL LoadFile(const CString& path);

    CTypedPtrList<CObList, CHotKeySort*> m_listSorts;
    void* m_hWnd = nullptr;

private:
    void UnregisterHotKeys();
    void DeleteSorts();
};

// The folder of shortcut files beside the program, made when missing; ends in a separator.
CString g_GetShortcutFolder();

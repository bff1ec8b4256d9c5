// The default command records of the fourteen top-level menus, in menu order: the menu bar is
// built from them, and the shortcut table takes its default records and keys from the same list.
#pragma once

#include "afx.h"

struct MENU_RECORD {
    int nSort;        // top-level menu 0..13
    int nID;          // record id within the shortcut table
    UINT nCmdID;      // its menu text comes from the command texts of the current language
    int nEditor = 1;  // 0 main, 1 draw, 2 stitch edit
    int nFlags = 2;   // 0x0001 fixed, 0x0002 configurable
    int fuModifiers = 0;  // 1 Alt, 2 Ctrl, 4 Shift
    int uVirtKey = 0;     // virtual-key code, 0 none
};

const MENU_RECORD* g_GetMenuRecords(int& count);
// The English name of a top-level menu (the shortcut group's fallback name); "Unknown" outside
// 0..13.
const char* g_GetMenuGroupName(int sort);

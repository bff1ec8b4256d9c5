// The default command records of the fourteen top-level menus, in menu order: the menu bar is
// built from them, and the shortcut table takes its default records (and later its keys) from
// the same list.
#pragma once

#include "afx.h"

struct MENU_RECORD {
    int nSort;        // top-level menu 0..13
    int nID;          // record id within the shortcut table
    UINT nCmdID;      // its menu text comes from the command texts of the current language
};

const MENU_RECORD* g_GetMenuRecords(int& count);
// The English name of a top-level menu (the shortcut group's fallback name); "Unknown" outside
// 0..13.
const char* g_GetMenuGroupName(int sort);

// What the design model asks of the window around it: message boxes, the wait cursor, the keyboard,
// the document's modified flag, the palette bar and the favourite styles. The default answers nothing and does nothing;
// the document installs the real one.
#pragma once

#include <vector>

#include "afx.h"
#include "globals/favorite_style.h"
#include "records/colorway.h"

class CNrvStyleSink {
public:
    virtual ~CNrvStyleSink() = default;
    // A message box with the text of string-table entry id.
    virtual void MessageBox(UINT /*stringId*/) {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // 1 while the key with this virtual-key code is held down.
    virtual int IsKeyDown(int /*virtualKey*/) { return 0; }
    // 1 while Ctrl is held down.
    virtual int IsControlKeyDown() { return 0; }
    virtual void SetModified(int /*modified*/) {}
    // The palette bar.
    virtual void SetColorTable(const COLORWAY_PARA* /*palette*/, int /*count*/) {}
    virtual void SelectColor(int /*index*/) {}
    virtual void SetColorCount(int /*count*/) {}
    // The palette indexes the design uses.
    virtual void SetUsedColors(const std::vector<int>& /*used*/) {}
    // The thread table dialog over a copy of the palette; used marks one flag per entry. 1 when
    // the user confirmed, with palette and usedCount holding the edit; 0 leaves them as they were.
    virtual int ShowThreadTableDialog(COLORWAY_PARA* /*palette*/, int& /*usedCount*/, const int* /*usedMarks*/)
    {
        return 0;
    }
    // The favourite style slots 1 to 8, kept by the main frame; this default keeps eight of its
    // own at factory defaults. Slots outside 1 to 8 are never asked for.
    virtual CFavoriteStyle GetFavoriteStyle(int slot) { return m_Favorites[Slot(slot)]; }
    virtual void SetFavoriteStyle(int slot, const CFavoriteStyle& style) { m_Favorites[Slot(slot)] = style; }

private:
    static int Slot(int slot) { return slot < 1 ? 0 : slot > FAVORITE_STYLE_COUNT ? FAVORITE_STYLE_COUNT - 1 : slot - 1; }
    CFavoriteStyle m_Favorites[FAVORITE_STYLE_COUNT];
};

#include "view/view_pick_services.h"

#include "view/nrvembview.h"

namespace {

// The pending entry the dialog was editing, or null when its index is out of the table.
template <class T, int N> T* Pending(T (&table)[N], int index)
{
    return index >= 0 && index < N ? &table[index] : nullptr;
}

}  // namespace

void PickSequinColorA(CNrvEmbView& view, COLORREF colour)
{
    if (CSequinInfo* s = Pending(view.m_sequins, view.m_nSequinBeadIndex)) s->m_clrColor = colour;
    view.OnSequinBeadSettings(0, 1);
}

void PickSequinColorB(CNrvEmbView& view, COLORREF colour)
{
    if (CSequinInfo* s = Pending(view.m_sequins, view.m_nSequinBeadIndex)) s->m_clrColor2 = colour;
    view.OnSequinBeadSettings(0, 1);
}

void PickBeadColor(CNrvEmbView& view, COLORREF colour)
{
    if (CBeadInfo* b = Pending(view.m_beads, view.m_nSequinBeadIndex)) b->m_clrColor = colour;
    view.OnSequinBeadSettings(1, 1);
}

// Selection commands: all, by colour, stepping through the draw order and ranges. None of them
// changes the design, so none records an undo step.
#include <vector>

#include "model/nrvstyle.h"
#include "primitives/group.h"
#include "primitives/nrvprimitive.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

std::vector<CNrvPrimitive*> ToVector(const CObList& list)
{
    std::vector<CNrvPrimitive*> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(Prim(list.GetNext(p)));
    return v;
}

// A group member is selected and deselected through its outermost group.
void SetSelectedThroughGroup(CNrvStyle& s, CNrvPrimitive* obj, int selected)
{
    if (!obj) return;
    CNrvPrimitive* target = obj->IsTopLevel() ? obj : s.GetTopGroupOf(obj);
    target->SetSelected(selected);
}

// Next or previous in the draw order; extend keeps what is selected.
int StepSelection(CNrvStyle& s, int forward, int extend)
{
    CObList order;
    s.GetObjectsInDrawOrder(order);
    std::vector<CNrvPrimitive*> v = ToVector(order);
    if (v.empty()) return 0;
    const int n = (int)v.size();
    // Walking backwards is walking forwards over the reversed order.
    auto at = [&](int i) { return v[forward ? i : n - 1 - i]; };

    int count = 0, last = -1;
    for (int i = 0; i < n; ++i)
        if (at(i)->IsSelected()) {
            ++count;
            last = i;
        }
    if (!extend && count >= 2) return 0;
    if (count == 0) {
        SetSelectedThroughGroup(s, at(0), 1);
    } else {
        if (last == n - 1) return 0;
        if (!extend) SetSelectedThroughGroup(s, at(last), 0);
        SetSelectedThroughGroup(s, at(last + 1), 1);
    }
    s.UpdateSelectionRect();
    return 1;
}

}  // namespace

void CNrvStyle::SelectAll()
{
    CRect acc;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        const int kind = o->GetKind();
        if (kind == PRIM_KIND_GUIDELINE) continue;
        if (kind == PRIM_KIND_VECTOR && !m_bShowVector) continue;
        if (kind == PRIM_KIND_IMAGE && !m_bShowPicture) continue;
        if (o->IsLocked() || !o->IsVisible()) continue;
        o->SetSelected(1);
        CRect r;
        o->GetBounds(r);
        if (acc.IsRectEmpty()) acc = r;
        else if (!r.IsRectEmpty()) acc.UnionRect(acc, r);
    }
    m_rcSelect = acc;
    m_ptRotateCentre = CPoint((acc.left + acc.right) / 2, (acc.top + acc.bottom) / 2);
}

void CNrvStyle::SelectByColors(const CList<int, int>& colours)
{
    DeselectAll();
    for (POSITION c = colours.GetHeadPosition(); c;) {
        const int colour = colours.GetNext(c);
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsVisible() && !o->IsLocked() && o->GetColorIndex() == colour)
                SetSelectedThroughGroup(*this, o, 1);
        }
    }
    UpdateSelectionRect();
}

int CNrvStyle::ExtendSelectionToNext() { return StepSelection(*this, 1, 1); }
int CNrvStyle::ExtendSelectionToPrevious() { return StepSelection(*this, 0, 1); }
int CNrvStyle::SelectNext() { return StepSelection(*this, 1, 0); }
int CNrvStyle::SelectPrevious() { return StepSelection(*this, 0, 0); }

void CNrvStyle::SelectRangeTo(CNrvPrimitive* target)
{
    if (!target) return;
    // A group stands for its last member, nested groups descended.
    for (int depth = 0; target->GetKind() == PRIM_KIND_GROUP && depth < 64; ++depth) {
        CObList members;
        static_cast<CNrvPGroup*>(target)->GetMembers(members);
        if (members.IsEmpty()) break;
        target = Prim(members.GetTail());
    }
    CObList order;
    GetObjectsInDrawOrder(order);
    std::vector<CNrvPrimitive*> v = ToVector(order);
    int first = -1, last = -1, pos = -1;
    for (int i = 0; i < (int)v.size(); ++i) {
        if (v[i]->IsSelected()) {
            if (first < 0) first = i;
            last = i;
        }
        if (v[i] == target) pos = i;
    }
    // Nothing selected, or a target outside the order (a guide line): the target alone.
    if (first < 0 || pos < 0) {
        target->SetSelected(1);
        return;
    }
    int lo, hi;
    if (first < pos && last <= pos) lo = first, hi = pos;
    else if (first < pos) lo = hi = first;
    else lo = pos, hi = last;
    for (int i = lo; i <= hi; ++i) {
        v[i]->SetSelected(1);
        if (!v[i]->IsTopLevel()) GetTopGroupOf(v[i])->SetSelected(1);
    }
}

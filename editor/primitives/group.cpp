/*
 * Makes several design objects act as one by forwarding each state change to every member and then
 * recording it on the group itself. Members are borrowed pointers in m_listMember, while
 * m_listNumber holds their numbers in the same order and is all that gets stored of them. A
 * freshly loaded group therefore has no members until they are put back through AddMember. Nested
 * groups work by recursion, since a member group passes the virtual calls on to its own members.
 */
#include "primitives/group.h"

#include "model/nrvstyle.h"
#include "primitives/contour_lines.h"

IMPLEMENT_SERIAL(CNrvPGroup, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

namespace {

// GetNext moves pos on, so each call yields the next member; the static cast relies on the list
// holding nothing but CNrvPrimitive objects.
CNrvPrimitive* Member(const CObList& list, POSITION& pos) { return static_cast<CNrvPrimitive*>(list.GetNext(pos)); }

template <class F>
void ForEachMember(const CObList& list, F f)
{
    for (POSITION p = list.GetHeadPosition(); p;) f(*Member(list, p));
}

}  // namespace

CNrvPGroup::CNrvPGroup(CNrvStyle* owner, CObList& members) : CNrvPrimitive(owner, TYPE_CODE, PRIM_KIND_GROUP)
{
    for (POSITION p = members.GetHeadPosition(); p;) {
        CNrvPrimitive* m = Member(members, p);
        // Member and number are added together, so the two lists start out in the same order.
        m_listMember.AddTail(m);
        m_listNumber.AddTail(m->GetNumber());
    }
    ForEachMember(m_listMember, [](CNrvPrimitive& m) { m.SetSelected(1); });
    m_bSelected = 1;
    m_nColorIndex = owner ? owner->m_nCurColorIndex : 0;
}

CNrvPGroup::CNrvPGroup() = default;

CNrvPGroup::~CNrvPGroup()
{
    // RemoveAll drops only the pointers; the objects themselves live on in the design.
    m_listMember.RemoveAll();
    m_listNumber.RemoveAll();
}

CNrvPGroup& CNrvPGroup::operator=(const CNrvPGroup& src)
{
    if (&src == this) return *this;
    CopyAttributes(const_cast<CNrvPGroup*>(&src));
    m_listNumber.RemoveAll();
    for (POSITION p = src.m_listNumber.GetHeadPosition(); p;) m_listNumber.AddTail(src.m_listNumber.GetNext(p));
    m_listMember.RemoveAll();
    for (POSITION p = src.m_listMember.GetHeadPosition(); p;) m_listMember.AddTail(src.m_listMember.GetNext(p));
    return *this;
}

void CNrvPGroup::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (int)VERSION;
        m_listNumber.Serialize(ar);
        return;
    }
    int version = 0;
    ar >> version;
    // Another version's fields would leave the rest of the file out of step.
    if (version != VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
    // Loading a CList appends to it, so the group being read must start without numbers.
    m_listNumber.Serialize(ar);
}

CNrvPrimitive* CNrvPGroup::Clone(CNrvPrimitive** ppTarget)
{
    if (!ppTarget) return nullptr;
    if (!*ppTarget) *ppTarget = new CNrvPGroup;
    // A target of another class makes the downcast null and is returned unchanged.
    if (CNrvPGroup* target = DYNAMIC_DOWNCAST(CNrvPGroup, *ppTarget)) *target = *this;
    return *ppTarget;
}

CNrvPrimitive* CNrvPGroup::CloneWithStitches(CNrvPrimitive** ppTarget) { return Clone(ppTarget); }

void CNrvPGroup::SetVisible(int b)
{
    ForEachMember(m_listMember, [&](CNrvPrimitive& m) { m.SetVisible(b); });
    m_bVisible = b;
}

void CNrvPGroup::SetColorIndex(int n)
{
    ForEachMember(m_listMember, [&](CNrvPrimitive& m) { m.SetColorIndex(n); });
    m_nColorIndex = n;
}

void CNrvPGroup::SetSelected(int b)
{
    ForEachMember(m_listMember, [&](CNrvPrimitive& m) { m.SetSelected(b); });
    m_bSelected = b;
}

void CNrvPGroup::SetLocked(int b)
{
    ForEachMember(m_listMember, [&](CNrvPrimitive& m) { m.SetLocked(b); });
    m_bLocked = b;
}

void CNrvPGroup::RecalcBounds()
{
    CRect u;
    for (POSITION p = m_listMember.GetHeadPosition(); p;) {
        RECT r;
        Member(m_listMember, p)->GetBounds(r);
        const CRect m(r);
        // u starts empty, and UnionRect ignores an empty rectangle, so the origin does not stretch
        // the result.
        u.UnionRect(&u, &m);
    }
    g_GrowToPickSize(u);
    m_rcBound = u;
}

RECT& CNrvPGroup::GetFullBounds(RECT& rc)
{
    CRect u;
    for (POSITION p = m_listMember.GetHeadPosition(); p;) {
        RECT r;
        Member(m_listMember, p)->GetFullBounds(r);
        const CRect m(r);
        u.UnionRect(&u, &m);
    }
    rc = u;
    return rc;
}

void CNrvPGroup::GetMembers(CObList& out) const
{
    out.RemoveAll();
    for (POSITION p = m_listMember.GetHeadPosition(); p;) out.AddTail(m_listMember.GetNext(p));
}

void CNrvPGroup::SetMembersTopLevel(int b)
{
    ForEachMember(m_listMember, [&](CNrvPrimitive& m) { m.SetTopLevel(b); });
}

int CNrvPGroup::HasEmbroideryMember() const
{
    // Direct members are checked first; the recursion into nested groups runs only when none of
    // them settles the answer.
    for (POSITION p = m_listMember.GetHeadPosition(); p;)
        if (Member(m_listMember, p)->GetKind() == PRIM_KIND_EMBROIDERY) return 1;
    for (POSITION p = m_listMember.GetHeadPosition(); p;) {
        CNrvPrimitive* m = Member(m_listMember, p);
        if (m->GetKind() != PRIM_KIND_GROUP) continue;
        const CNrvPGroup* g = DYNAMIC_DOWNCAST(CNrvPGroup, m);
        if (g && g->HasEmbroideryMember()) return 1;
    }
    return 0;
}

CNrvPrimitive* CNrvPGroup::GetLastLeafMember() const
{
    if (m_listMember.IsEmpty()) return nullptr;
    CNrvPrimitive* last = static_cast<CNrvPrimitive*>(m_listMember.GetTail());
    const CNrvPGroup* g = DYNAMIC_DOWNCAST(CNrvPGroup, last);
    if (!g) return last;
    // A nested group without members stands for itself.
    CNrvPrimitive* leaf = g->GetLastLeafMember();
    // With member A followed by a group of B and C the result is C; if that inner group is empty,
    // it is the result itself.
    return leaf ? leaf : last;
}

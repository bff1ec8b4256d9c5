// A group binds design objects (other groups among them) into one unit that is selected, shown,
// hidden, locked and coloured as a whole. It has no outline and no stitches: its members stay
// ordinary entries of the design's object list, and the group only refers to them.
#pragma once

#include "primitives/nrvprimitive.h"

class CNrvPGroup : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPGroup)
public:
    static constexpr int TYPE_CODE = 28;

    // Selects every member and takes the design's current colour index; top-level flags stay.
    CNrvPGroup(CNrvStyle* owner, CObList& members);
    CNrvPGroup();
    ~CNrvPGroup() override;
    // Refers to the same member objects as src; no member is copied.
    CNrvPGroup& operator=(const CNrvPGroup& src);

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    void SetVisible(int b) override;
    // The members take the index with its colour; the group keeps only the index.
    void SetColorIndex(int n) override;
    void SetSelected(int b) override;
    void SetLocked(int b) override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;

    // out is emptied and receives the members in group order.
    void GetMembers(CObList& out) const;
    // Direct members only; members of nested groups keep their flag.
    void SetMembersTopLevel(int b);
    int HasEmbroideryMember() const;
    // The last member, descending through groups; null for an empty group.
    CNrvPrimitive* GetLastLeafMember() const;
    // Member numbers in group order: the stored form, from which loading rebuilds the members.
    CList<int, int>& GetMemberNumbers() { return m_listNumber; }
    // Replaces the member references (loading rebuilds them from the numbers).
    void RemoveAllMembers() { m_listMember.RemoveAll(); }
    void AddMember(CNrvPrimitive* member) { m_listMember.AddTail(member); }
    INT_PTR GetMemberCount() const { return m_listMember.GetCount(); }

protected:
    CObList m_listMember;       // CNrvPrimitive*, not owned
    CList<int, int> m_listNumber;

    static constexpr int VERSION = 0;
};

// Objects for the stitch-level tests: kept stitches that copy themselves into an undo target,
// move with their stitches and count their regenerations.
#pragma once

#include "model/tests/style_test_support.h"

namespace stitchops {

using namespace modeltest;

struct EditRun : KeptRun {
    using KeptRun::KeptRun;
    int generated = 0;
    int scaled = 0;
    CNrvPrimitive* Clone(CNrvPrimitive** target) override
    {
        if (!*target) *target = new EditRun(GetOwner(), {}, GetObjectType(), GetKind());
        (*target)->CopyAttributes(this);
        return *target;
    }
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override { return CloneStitched(target); }
    void Move(int dx, int dy) override
    {
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            CStitchPos& st = m_Stitch.m_listStitch.GetNext(p);
            st.x += dx;
            st.y += dy;
        }
        RecalcBounds();
    }
    void ScaleByHandle(const RECT&, int, int, int, int, int) override { ++scaled; }
    void GenerateStitches() override { ++generated; }
    CStitchPos& At(int index) { return m_Stitch.m_listStitch.GetAt(FindStitchIndex(index)); }
};

// Appends at the end of the chain, without undo.
inline EditRun* AppendEdit(CNrvStyle& s, std::vector<CPoint> pts)
{
    auto* o = new EditRun(&s, std::move(pts));
    if (CNrvPrimitive* head = s.GetChainHead()) CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, o, 0);
    o->SetSelected(0);
    return o;
}

// n stitches along x from x0, step apart.
inline std::vector<CPoint> Spaced(int n, int step, int x0 = O, int y = O)
{
    std::vector<CPoint> v;
    for (int i = 0; i < n; ++i) v.emplace_back(x0 + step * i, y);
    return v;
}

inline int LastOp(const CNrvStyle& s) { return s.m_listUndo.IsEmpty() ? -1 : s.m_listUndo.GetTail()->nOpCode; }

}  // namespace stitchops

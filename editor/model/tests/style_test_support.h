// Small designs for the model tests: objects that keep the stitches they are given, built into a
// stitch chain by the model itself, and a sink that records what the model asks of the window.
#pragma once

#include <set>
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "records/draw_para.h"

namespace modeltest {

constexpr int O = DESIGN_ORIGIN;

// An embroidery object whose stitches are what the test gives; its bounds are its stitches'.
class KeptRun : public CNrvPrimitive {
public:
    static inline int s_live = 0;
    KeptRun(CNrvStyle* s, std::vector<CPoint> pts, int type = 15, int kind = PRIM_KIND_EMBROIDERY)
        : CNrvPrimitive(s, type, kind)
    {
        ++s_live;
        for (size_t i = 0; i < pts.size(); ++i) {
            CStitchPos st(pts[i].x, pts[i].y);
            st.bFirst = i == 0;
            st.bLast = i + 1 == pts.size();
            m_Stitch.m_listStitch.AddTail(st);
        }
        RecalcBounds();
    }
    ~KeptRun() override { --s_live; }
    void RecalcBounds() override
    {
        if (m_Stitch.m_listStitch.IsEmpty()) return m_rcBound.SetRectEmpty();
        int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
            l = std::min(l, s.x), t = std::min(t, s.y), r = std::max(r, s.x), b = std::max(b, s.y);
        }
        m_rcBound.SetRect(l, t, r + 1, b + 1);
    }
    RECT& GetFullBounds(RECT& rc) override { return GetBounds(rc); }
    int HitTestPoint(DRAW_PARA* dp) override { return m_rcBound.PtInRect(POINT{dp->pt.x, dp->pt.y}); }
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        // Into the object given, as undo restores a design object in place.
        auto* c = target && *target ? static_cast<KeptRun*>(*target) : new KeptRun(GetOwner(), {}, GetObjectType(), GetKind());
        c->CopyStitches(this);
        c->SetNumber(GetNumber());
        c->RecalcBounds();
        if (target) *target = c;
        return c;
    }
};

// n stitches along x from (x0, y), 100 apart.
inline std::vector<CPoint> Row(int n, int x0 = O, int y = O)
{
    std::vector<CPoint> v;
    for (int i = 0; i < n; ++i) v.emplace_back(x0 + 100 * i, y);
    return v;
}

struct RecordingSink : CNrvStyleSink {
    std::set<int> keys;
    int modified = 0;
    std::vector<UINT> messages;
    void MessageBox(UINT id) override { messages.push_back(id); }
    int IsKeyDown(int vk) override { return keys.count(vk) ? 1 : 0; }
    void SetModified(int b) override { modified = b; }
};

inline CNrvPrimitive* Obj(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

inline std::vector<int> StitchOrder(const CNrvStyle& s)
{
    CList<int, int> ids;
    s.GetIdsInStitchOrder(ids);
    std::vector<int> v;
    for (POSITION p = ids.GetHeadPosition(); p;) v.push_back(ids.GetNext(p));
    return v;
}

// Every link reachable from the listed objects, each once.
inline std::set<CNrvLink*> Links(const CNrvStyle& s)
{
    std::set<CNrvLink*> links;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Obj(s.m_listObject.GetNext(p));
        if (o->GetInLink()) links.insert(o->GetInLink());
        if (o->GetOutLink()) links.insert(o->GetOutLink());
    }
    return links;
}

// Each link's ends point back at it.
inline bool LinksConsistent(const CNrvStyle& s)
{
    for (CNrvLink* l : Links(s)) {
        if (l->GetPrevObject() && l->GetPrevObject()->GetOutLink() != l) return false;
        if (l->GetNextObject() && l->GetNextObject()->GetInLink() != l) return false;
    }
    return true;
}

// The links carry no stitches of their own, so that the numbers are the objects' alone.
inline void ClearLinkStitches(CNrvStyle& s)
{
    for (CNrvLink* l : Links(s)) l->GetStitch()->m_listStitch.RemoveAll();
}

inline void CursorOnLink(CNrvStyle& s, CNrvLink* l)
{
    CNrvStyle::ResetCursorRecord(s.m_StitchCursor);
    s.m_StitchCursor.pOwner = l;
    s.m_StitchCursor.bOwnerIsLink = 1;
    s.m_StitchCursor.pos = l->GetStitch()->m_listStitch.GetHeadPosition();
}

inline void CursorOnStitch(CNrvStyle& s, CNrvPrimitive* o, int index)
{
    CNrvStyle::ResetCursorRecord(s.m_StitchCursor);
    s.m_StitchCursor.pOwner = o;
    s.m_StitchCursor.pos = o->FindStitchIndex(index);
    o->GetStitchAt(s.m_StitchCursor.stitch, s.m_StitchCursor.pos);
    s.m_StitchCursor.bValid = 1;
}

// Adds an object at the end of the chain without undo.
inline KeptRun* Append(CNrvStyle& s, std::vector<CPoint> pts, int type = 15)
{
    auto* o = new KeptRun(&s, std::move(pts), type);
    if (CNrvPrimitive* head = s.GetChainHead())
        CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, o, 0);
    o->SetSelected(0);
    return o;
}

inline std::vector<CStitchPos> Stitches(CNrvPrimitive* o)
{
    std::vector<CStitchPos> v;
    const CStitchPosList& l = o->GetStitch()->m_listStitch;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

}  // namespace modeltest

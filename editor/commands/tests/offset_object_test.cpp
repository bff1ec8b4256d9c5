// The offset command over runs and curves, with its undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrv_link.h"
#include "primitives/open_curve.h"
#include "primitives/run_object.h"

namespace {

// Points in these tests are written relative to the design origin, so {O + 3000, O} lies 3000
// units along x from it.
constexpr int O = DESIGN_ORIGIN;

// Replaces the global offset settings for one test and puts them back when the test ends, also
// after a failed ASSERT. The member initializer copies the old settings before the constructor
// body overwrites them. Since the whole struct is saved, fields a test sets after building the
// guard are restored too.
struct OffsetSettingsGuard {
    COffsetPara saved = g_OffsetPara;
    OffsetSettingsGuard(int type, int rings)
    {
        // Starting from a default struct keeps settings left by earlier code out of the result.
        g_OffsetPara = COffsetPara();
        g_OffsetPara.m_nType = type;
        g_OffsetPara.m_nSum = rings;
        g_OffsetPara.m_nSize = 200;
    }
    ~OffsetSettingsGuard() { g_OffsetPara = saved; }
};

CList<CTPoint, CTPoint> Pts(std::vector<CTPoint> v)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : v) l.AddTail(p);
    return l;
}

// Inserts a closed square run with sides of 3000 and selects it, because the offset command works
// on the selection.
CNrvPrimitive* AddClosedRun(CNrvStyle& s)
{
    CList<CTPoint, CTPoint> sq = Pts({{O, O}, {O + 3000, O}, {O + 3000, O + 3000}, {O, O + 3000}});
    auto* run = new CNrvPRun(&s, sq, 40, 1);
    RECT rc;
    s.InsertObject(&rc, run, 0);
    run->SetSelected(1);
    return run;
}

// Lists object ids along the stitch chain. Objects outside the chain are absent, so the result can
// be shorter than m_listObject.
std::vector<int> Order(const CNrvStyle& s)
{
    CList<int, int> ids;
    s.GetIdsInStitchOrder(ids);
    std::vector<int> v;
    for (POSITION p = ids.GetHeadPosition(); p;) v.push_back(ids.GetNext(p));
    return v;
}

TEST(OffsetObject, ClosedRunGivesChainedRunsStartingNearEachOther)
{
    OffsetSettingsGuard guard(0, 3);
    CNrvStyle s;
    CNrvPrimitive* src = AddClosedRun(s);
    RECT rc;
    s.OffsetSelectedObject(rc);
    ASSERT_EQ(s.m_listObject.GetCount(), 4);
    const std::vector<int> order = Order(s);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], src->GetNumber());
    // Index 0 is the source, so the rings start at 1.
    for (size_t i = 1; i < order.size(); ++i) {
        CNrvPrimitive* o = s.FindObject(order[i]);
        ASSERT_NE(dynamic_cast<CNrvPRun*>(o), nullptr);
        EXPECT_FALSE(o->IsSelected());
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        o->GetControlPoints(pts, closed);
        const CTPoint st = pts.GetHead();
        // Every ring starts at its corner nearest the previous start: all on the source's
        // top-left diagonal.
        EXPECT_NEAR(st.x - O, st.y - O, 2) << i;
        // Both the top-left and the bottom-right corner lie on the x = y diagonal. The limit of
        // half the side, 1500 of 3000, rules out the bottom-right one.
        EXPECT_LE(st.x, O + 1500) << i;
    }
    // The three rings share one undo step, so a single Undo leaves only the source and a single
    // Redo brings back the same ids in the same order.
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 49);
    s.Undo(rc);
    EXPECT_EQ(Order(s), std::vector<int>{src->GetNumber()});
    s.Redo(rc);
    EXPECT_EQ(Order(s), order);
}

TEST(OffsetObject, VectorKindOnEmbroideryGivesUnchainedCurves)
{
    OffsetSettingsGuard guard(3, 2);
    CNrvStyle s;
    CNrvPrimitive* src = AddClosedRun(s);
    RECT rc;
    s.OffsetSelectedObject(rc);
    ASSERT_EQ(s.m_listObject.GetCount(), 3);
    // The list holds the source and two curves, but the stitch order still names the source alone:
    // the curves were never linked into the chain.
    EXPECT_EQ(Order(s), std::vector<int>{src->GetNumber()});
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p));
        if (o == src) continue;
        EXPECT_EQ(o->GetKind(), PRIM_KIND_VECTOR);
        EXPECT_EQ(o->GetInLink(), nullptr);
    }
}

TEST(OffsetObject, OpenLinkReversesEverySecondLine)
{
    OffsetSettingsGuard guard(3, 2);
    g_OffsetPara.m_nOPenLink = 1;
    CNrvStyle s;
    CList<CTPoint, CTPoint> line = Pts({{O, O}, {O + 5000, O}});
    auto* c = static_cast<CNrvPrimitive*>(s.m_listObject.GetAt(s.AddCurveFromPoints(line, 0)));
    c->SetSelected(1);
    RECT rc;
    s.OffsetSelectedObject(rc);
    // The source and at least two lines are needed, because lines[0] and lines[1] are read below.
    ASSERT_GE(s.m_listObject.GetCount(), 3);
    std::vector<std::vector<CTPoint>> lines;
    POSITION p = s.m_listObject.GetHeadPosition();
    // Steps over the source curve, which was added first and stands at the head of the list.
    s.m_listObject.GetNext(p);
    for (; p;) {
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p))->GetControlPoints(pts, closed);
        lines.push_back({pts.GetHead(), pts.GetTail()});
    }
    // The source runs along x from O to O + 5000, so comparing the x of a line's two ends tells
    // its direction.
    const bool firstForward = lines[0][0].x < lines[0][1].x;
    const bool secondForward = lines[1][0].x < lines[1][1].x;
    EXPECT_NE(firstForward, secondForward);
}

TEST(OffsetObject, ReplaceUndoRestoresSourceChainPlace)
{
    OffsetSettingsGuard guard(0, 1);
    g_OffsetPara.m_bRepalceOrg = 1;
    CNrvStyle s;
    CNrvPrimitive* src = AddClosedRun(s);
    const std::vector<int> before = Order(s);
    RECT rc;
    s.OffsetSelectedObject(rc);
    EXPECT_FALSE(s.HasObject(src));
    // The single ring has taken the source's place in the chain, so the size stays 1 although src
    // has left the list.
    EXPECT_EQ(Order(s).size(), 1u);
    s.Undo(rc);
    EXPECT_EQ(Order(s), before);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
}

}  // namespace

namespace {

struct MessageSink : CNrvStyleSink {
    std::vector<UINT> messages;
    void MessageBox(UINT id) override { messages.push_back(id); }
};

}  // namespace

TEST(OffsetObject, OffsetThatRunsOutOfWorkTellsTheUserAndChangesNothing)
{
    // A ring crossing itself whose every step outward crosses itself more often.
    OffsetSettingsGuard guard(3, 1);
    g_OffsetPara.m_bSprial = 1;
    // Overrides the size of 200 that the guard has set.
    g_OffsetPara.m_nSize = 1718012929;
    CNrvStyle s;
    MessageSink sink;
    s.SetSink(&sink);
    CList<CTPoint, CTPoint> ring = Pts({{160008585, 160008585}, {160008585, -177812265}, {83918848, 167772160},
                                        {-177838483, 160008585}, {160185532, 159383552}});
    auto* c = static_cast<CNrvPrimitive*>(s.m_listObject.GetAt(s.AddCurveFromPoints(ring, 1)));
    c->SetSelected(1);
    RECT rc;
    s.OffsetSelectedObject(rc);
    EXPECT_EQ(sink.messages, std::vector<UINT>{IDS_OFFSET_TOO_COMPLEX});
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
    // The sink is declared after the style and so is destroyed first. Detaching it keeps the style
    // from holding a dangling pointer while it is itself destroyed.
    s.SetSink(nullptr);
}

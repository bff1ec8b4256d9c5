/*
 * Checks a design object made of two ellipses, from its stored record through stitch generation,
 * bounds, transforms, node editing and hit tests to drawing. The fixture replaces the two-edge
 * function in the global library table with a fake that records the edges and end points it is
 * given and returns prepared stitches, so the tests judge what the object asks for. Counting the
 * fake's calls shows which operations regenerate. Six nodes carry the geometry: centre, A end and
 * B end of one ellipse, then of the other. Node drags act on the marked ones.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/ring.h"
#include "primitives/twain.h"
#include "quorith/quorith.h"
#include "records/draw_pens.h"
#include "records/path_geometry.h"
#include "record_test_support.h"
#include "run_test_support.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

using namespace runtest;

namespace {

// Points are copied by value, so a recorded edge stays readable after the generator's own lists
// are gone.
std::vector<CTPoint> Vec(const CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// A recording stand-in for the fill library's two-edge call.
struct FakeEdges {
    int calls = 0;
    // The defaults describe a successful call: a nonzero result together with two stitches.
    int result = 1;
    std::vector<CStitchPos> answer{St(0, 0), St(100, 0)};
    std::vector<CTPoint> edgeA, edgeB;
    // Starts at a value that cannot pass for the expected 0, so the check also shows that the fake
    // was reached.
    size_t pairs = 99;
    CTPoint start, end;
    int stitchType = -1;

    // The library table holds a plain function pointer, which cannot carry an object, so Create
    // finds its fake through this shared pointer. It has to be set before a ring generates
    // stitches, and one fake is current at a time.
    static FakeEdges*& Current()
    {
        static FakeEdges* f = nullptr;
        return f;
    }
    static int Create(CList<CTPoint, CTPoint>& a, CList<CTPoint, CTPoint>& b, CList<CTPoint, CTPoint>& pairLines,
                      CTypedPtrList<CObList, CDefinedSplit*>&, CTPoint s, CTPoint e, CStitchFillType& fill,
                      CStitchEffect&, CList<CStitchPos, CStitchPos>& out)
    {
        FakeEdges& f = *Current();
        ++f.calls;
        f.edgeA = Vec(a);
        f.edgeB = Vec(b);
        f.pairs = (size_t)pairLines.GetCount();
        f.start = s;
        f.end = e;
        f.stitchType = fill.m_nStitchType;
        // The stitches are handed over even when the result is 0, which lets a test pair a failing
        // result with output that the object has to discard.
        for (const CStitchPos& st : f.answer) out.AddTail(st);
        return f.result;
    }
};

class Ring : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeEdges lib;
    // Member initialisers run before the constructor body, so this copy and the next one hold the
    // values from before the fixture changes them.
    TWAIN_STITCH_LIBRARY saved = g_TwainStitchLibrary;
    int savedShow = g_bShapeShowEEixt;

    Ring()
    {
        FakeEdges::Current() = &lib;
        g_TwainStitchLibrary.CreateTwainStitch = FakeEdges::Create;
        g_bShapeShowEEixt = 1;
    }
    ~Ring() override
    {
        // The globals are put back while lib and style still exist, since the destructor body runs
        // before the members are destroyed. Later tests then find the library table as it was.
        g_TwainStitchLibrary = saved;
        FakeEdges::Current() = nullptr;
        g_bShapeShowEEixt = savedShow;
    }

    // Two ellipses about one centre, held by the design: outer radii 2000 and 1000, inner 1000
    // and 500, second axes a quarter turn back from the first.
    CNrvPRing* Add(CTPoint c = CTPoint(0, 0))
    {
        // The design's list takes the ring, so tests do not delete it. Arguments are centre, A end
        // and B end, first for the outer ellipse and then for the inner one.
        auto* r = new CNrvPRing(&style, c, CTPoint(c.x + 2000, c.y), CTPoint(c.x, c.y - 1000), c,
                                CTPoint(c.x + 1000, c.y), CTPoint(c.x, c.y - 500));
        r->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(r);
        // Bounds are worked out on request, and the scaling test reads them straight after Add.
        r->RecalcBounds();
        return r;
    }
};

DRAW_PARA Context()
{
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    return dp;
}

// Compares coordinates alone; a test that cares about the mark or type byte checks it separately.
// The default tolerance of 0 asks for an exact match.
void ExpectPoint(const CTPoint& got, const CTPoint& want, int tol = 0)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Works on a copy. The ring takes on the mark when the result is passed back through SetNodes or
// SetNodes2.
CTPoint Marked(CTPoint p)
{
    p.bSelect = 1;
    return p;
}

// The order is that of the constructor and of the record, and picking tests the nodes in the same
// order.
std::vector<CTPoint> Nodes(const CNrvPRing& r)
{
    return {r.GetCenter(), r.GetAxis1(), r.GetAxis2(), r.GetCenter2(), r.GetAxisA2(), r.GetAxisB2()};
}

}  // namespace

// ---- Record -----------------------------------------------------------------------------------

TEST_F(Ring, RecordAgainstHandWrittenBytesAndBack)
{
    // The points mix type and selection bytes that differ from one another, so a record that
    // swapped the two bytes would not match.
    const std::vector<CTPoint> pts = {CTPoint(3000, 4000, 0, 1), CTPoint(5000, 4000, 2, 0), CTPoint(3000, 3000, 3, 1),
                                      CTPoint(3100, 4100),       CTPoint(4000, 4100, 0, 1), CTPoint(3100, 3600, 2, 0)};
    CNrvPRing ring(&style, pts[0], pts[1], pts[2], pts[3], pts[4], pts[5]);
    CTPoint s, e;
    ring.GetStartEndPoints(s, e);
    // A new ring starts at the first axis end until a start is set.
    ExpectPoint(s, pts[1]);
    const CTPoint start(5000, 4000, 0, 1), end(7, -8, 2, 0);
    ring.SetStartEndPoints(start, end);
    ring.SetColorIndex(6);
    CStitchFillType fill;
    ring.GetFillType(fill);
    // A distinctive length, read back further down to show that the fill record was found at the
    // right offset.
    fill.m_nUnderRunLength = 4321;
    ring.SetFillType(fill);
    ring.GetStitch()->m_listStitch.AddTail(St(1, 2, 31));
    CStitchConnectType links;
    ring.GetConnectType(links);
    CStitchEffect effect;
    ring.GetEffect(effect);

    const Bytes all = Stored([&](CArchive& ar) { ring.Serialize(ar); });
    // The part common to design objects is produced by the base class itself, so the bytes written
    // by hand begin where the ring's own part begins, at baseSize.
    Bytes expected = Stored([&](CArchive& ar) { ring.CNrvPrimitive::Serialize(ar); });
    const size_t baseSize = expected.size();
    // The ring's version number. The refusal check further down changes this value.
    PutD(expected, 0);
    // Eight points follow, the six nodes and then start and end. Each takes ten bytes: x and y at
    // four bytes each, then the selection byte and the type byte.
    for (const CTPoint& p : {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], start, end}) {
        PutD(expected, p.x);
        PutD(expected, p.y);
        PutB(expected, p.bSelect);
        PutB(expected, p.nType);
    }
    // Connection marker 0 announces the two link records that come next.
    PutD(expected, 0);
    const size_t markerAt = expected.size() - 4;
    const Bytes linkBytes =
        Stored([&](CArchive& ar) { links.m_LinkInside.Serialize(ar); links.m_LinkAfter.Serialize(ar); });
    PutBytes(expected, linkBytes);
    // Fill comes before effect, and the stitch block closes the record.
    PutBytes(expected, Stored([&](CArchive& ar) { fill.Serialize(ar); effect.Serialize(ar); }));
    PutBytes(expected, Stored([&](CArchive& ar) { ring.GetStitch()->Serialize(ar); }));
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    // Loaded by class name: every point keeps both bytes, and the record stores again unchanged.
    CObject* made = RUNTIME_CLASS(CNrvPRing)->CreateObject();
    auto* back = dynamic_cast<CNrvPRing*>(made);
    ASSERT_NE(back, nullptr);
    Loaded(all, [&](CArchive& ar) { back->Serialize(ar); });
    const std::vector<CTPoint> got = Nodes(*back);
    for (size_t i = 0; i < pts.size(); ++i) {
        ExpectPoint(got[i], pts[i]);
        EXPECT_EQ(got[i].bSelect, pts[i].bSelect) << i;
        EXPECT_EQ(got[i].nType, pts[i].nType) << i;
    }
    EXPECT_EQ(back->GetStitch()->m_nColorIndex, 6);
    EXPECT_EQ(Stored([&](CArchive& ar) { back->Serialize(ar); }), all);
    delete made;

    // A later ring version is refused.
    Bytes v1 = all;
    // The version takes four bytes, and changing the first of them turns 0 into a nonzero version.
    v1[baseSize] = 1;
    CNrvPRing refused;
    EXPECT_EQ(record_test::LoadCause(v1, refused), (int)CArchiveException::badSchema);

    // Connection marker 1: no link records, the fill comes next.
    Bytes noLinks(all.begin(), all.begin() + (long)markerAt);
    PutD(noLinks, 1);
    // Takes up the record again behind the four marker bytes and the link records, so the fill
    // follows the new marker directly.
    noLinks.insert(noLinks.end(), all.begin() + (long)(markerAt + 4 + linkBytes.size()), all.end());
    CNrvPRing skipped;
    EXPECT_EQ(record_test::LoadCause(noLinks, skipped), -1);
    CStitchFillType readFill;
    skipped.GetFillType(readFill);
    // Had the loader still expected link records, it would have read the fill and the stitches
    // from the wrong place.
    EXPECT_EQ(readFill.m_nUnderRunLength, 4321);
    EXPECT_EQ(skipped.GetStitchCount(), 1);
}

// ---- Generation -------------------------------------------------------------------------------

TEST_F(Ring, EdgesStartAtTheAxisEndNearestTheStart)
{
    // Each start lies 100 units inside the ellipse, next to one of its four axis ends, so the
    // nearest end is never in doubt.
    struct Case {
        CTPoint start, first;
    } cases[] = {
        {CTPoint(1900, 0), CTPoint(2000, 0)},    // the first axis end
        {CTPoint(0, -900), CTPoint(0, -1000)},   // the second
        {CTPoint(-1900, 0), CTPoint(-2000, 0)},  // the first's reflection
        {CTPoint(0, 900), CTPoint(0, 1000)},     // the second's reflection
    };
    for (const Case& k : cases) {
        CNrvPRing* r = Add();
        r->SetStartEndPoints(k.start, k.start);
        // The assignment resets the counters and recorded edges but keeps the address, so the
        // library table still reaches this fake.
        lib = FakeEdges();
        r->GenerateStitches();
        ASSERT_EQ(lib.calls, 1);
        ASSERT_GT(lib.edgeA.size(), 12u);
        ASSERT_GT(lib.edgeB.size(), 12u);
        ExpectPoint(lib.edgeA.front(), k.first, 1);
        // The inner edge begins next to the outer one's start.
        EXPECT_LT(g_DistOfTwoPoint(lib.edgeB.front(), lib.edgeA.front()), 1100);
        // Both edges closed; start and end are the open edges' ends.
        ExpectPoint(lib.edgeA.back(), lib.edgeA.front());
        ExpectPoint(lib.edgeB.back(), lib.edgeB.front());
        ExpectPoint(lib.start, lib.edgeA.front());
        // A closed edge repeats its first point at the back, so the last point of the open edge is
        // the one before it. The fill thus starts on the outer edge and ends on the inner one.
        ExpectPoint(lib.end, lib.edgeB[lib.edgeB.size() - 2]);
        EXPECT_EQ(lib.pairs, 0u);
        // The object's own start is not moved by the generation.
        CTPoint s, e;
        r->GetStartEndPoints(s, e);
        ExpectPoint(s, k.start);
        EXPECT_EQ(r->GetStitchCount(), 2);
    }
}

TEST_F(Ring, AFailedGenerationKeepsStitchesColourAndMarkers)
{
    CNrvPRing* r = Add();
    // A stitch that names an embedded object has to survive along with the rest of the block.
    CStitchPos marker = St(9, 9, 31, 8);
    marker.nEmbedObject = 4;
    r->GetStitch()->m_listStitch.AddTail(marker);
    r->GetStitch()->SetColorIndex(3);
    const Bytes kept = Stored([&](CArchive& ar) { r->GetStitch()->Serialize(ar); });
    struct Case {
        int result;
        std::vector<CStitchPos> answer;
    };
    // There are two ways to fail: a zero result that still delivers a stitch, and a good result
    // without stitches. In both, the stored bytes of the old block must stay the same.
    for (const Case& k : {Case{0, {St(5, 5)}}, Case{1, {}}}) {
        lib.result = k.result;
        lib.answer = k.answer;
        r->GenerateStitches();
        r->GenerateStitchesForCommand();
        EXPECT_EQ(Stored([&](CArchive& ar) { r->GetStitch()->Serialize(ar); }), kept) << k.result;
    }
    // Two cases with two generation commands each, so every attempt did reach the library.
    EXPECT_EQ(lib.calls, 4);
}

// ---- Bounds -----------------------------------------------------------------------------------

TEST_F(Ring, NarrowRingsGetBoundsHalfAMillimetreWide)
{
    // The first ellipse reaches 50 units to either side, a width of 100, yet bounds 600 wide are
    // expected. The height of 4000 is large enough to stay as it is.
    auto* r = new CNrvPRing(&style, CTPoint(0, 0), CTPoint(0, -2000), CTPoint(50, 0), CTPoint(0, 0),
                            CTPoint(0, -1000), CTPoint(30, 0));
    r->RecalcBounds();
    RECT rc;
    const CRect b(r->GetBounds(rc));
    EXPECT_NEAR(b.Width(), 600, 2);
    EXPECT_NEAR(b.Height(), 4000, 2);
    // The second ellipse counts too.
    r->SetNodes2(CTPoint(5000, 0), CTPoint(5000, -1000), CTPoint(5030, 0));
    r->RecalcBounds();
    EXPECT_NEAR(CRect(r->GetBounds(rc)).left, -50, 2);
    // The two ellipses together now span 5080 units, so nothing is added: the edges lie at -50 and
    // 5030, right on the curves.
    EXPECT_NEAR(CRect(r->GetBounds(rc)).right, 5030, 2);
    // This ring was not put into the design's list, so the test frees it.
    delete r;
}

// ---- Transforms -------------------------------------------------------------------------------

TEST_F(Ring, HandleScalingMovesOnlyTheAxisOfItsHandle)
{
    // The nodes of the ring built below reach x 0 and 1000 and y 0 and 1000, so the edges of this
    // frame can be read off single nodes.
    const RECT rc{0, 0, 1000, 1000};
    struct Case {
        int handle, centred;
        bool xChanges, yChanges;
    } cases[] = {{2, 0, false, true}, {8, 0, true, false}, {9, 0, false, false}, {1, 1, true, true}};
    for (const Case& k : cases) {
        auto* r = new CNrvPRing(&style, CTPoint(500, 500), CTPoint(1000, 500), CTPoint(500, 0), CTPoint(0, 300),
                                CTPoint(200, 700), CTPoint(300, 1000));
        r->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(r);
        const std::vector<CTPoint> before = Nodes(*r);
        lib = FakeEdges();
        r->ScaleByHandle(rc, k.handle, 100, 100, k.centred, 1);
        EXPECT_EQ(lib.calls, 1) << k.handle;  // regenerated even when nothing moved
        const std::vector<CTPoint> after = Nodes(*r);
        bool xMoved = false, yMoved = false;
        // One node that moves is enough to count the direction as changed; a node level with the
        // fixed edge or centre stays where it is.
        for (size_t i = 0; i < before.size(); ++i) {
            xMoved |= after[i].x != before[i].x;
            yMoved |= after[i].y != before[i].y;
        }
        EXPECT_EQ(xMoved, k.xChanges) << k.handle;
        EXPECT_EQ(yMoved, k.yChanges) << k.handle;
        if (k.centred) {
            // Both opposite edges move by the drag.
            EXPECT_EQ(r->GetCenter2().x, 100);  // x 0
            EXPECT_EQ(r->GetAxis1().x, 900);    // x 1000
        }
    }
}

TEST_F(Ring, ScalingWithoutRegenerationMirrorAndMove)
{
    CNrvPRing* r = Add(CTPoint(5000, 5000));
    r->GetStitch()->m_listStitch.AddTail(St(5000, 5000));
    RECT before;
    r->GetBounds(before);
    // The last argument switches regeneration off. The nodes move all the same, but the bounds
    // keep their old values and the stitch stays, so a caller that needs fresh bounds has to ask
    // for them.
    r->ScaleByHandle(before, 4, 1000, 0, 0, 0);
    EXPECT_NE(r->GetAxis1().x, 7000);
    RECT after;
    r->GetBounds(after);
    EXPECT_EQ(CRect(after), CRect(before));
    EXPECT_EQ(r->GetStitchCount(), 1);
    EXPECT_EQ(lib.calls, 0);

    // A mirror type other than the two defined leaves everything.
    const std::vector<CTPoint> nodes = Nodes(*r);
    r->MirrorAboutCentre(before, 3, 1);
    for (size_t i = 0; i < nodes.size(); ++i) ExpectPoint(Nodes(*r)[i], nodes[i]);
    EXPECT_EQ(lib.calls, 0);

    // A move carries the stitches and the start, not the end.
    CTPoint s, e;
    r->SetStartEndPoints(CTPoint(1, 1), CTPoint(2, 2));
    // The end keeps (2, 2) while the start goes from (1, 1) to (101, -99). The stitches are
    // shifted in place, without a call to the library.
    r->Move(100, -100);
    r->GetStartEndPoints(s, e);
    ExpectPoint(s, CTPoint(101, -99));
    ExpectPoint(e, CTPoint(2, 2));
    EXPECT_EQ(Stitches(*r)[0].x, 5100);
    EXPECT_EQ(lib.calls, 0);
}

// ---- Node editing -----------------------------------------------------------------------------

TEST_F(Ring, DraggingFollowsTheRuleOfEachEllipse)
{
    DRAW_PARA dp = Context();
    // The B end keeps its right angle to CA whatever the drag; only its distance changes.
    CNrvPRing* r = Add();
    r->SetNodes(r->GetCenter(), r->GetAxis1(), Marked(r->GetAxis2()));
    // The last argument tells what is dragged: 1 for the marked nodes, 4 for the start point.
    r->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(700, -500), 1);
    ExpectPoint(r->GetAxis1(), CTPoint(2000, 0));
    EXPECT_NEAR(r->GetAxis2().x, 0, 1);
    // The drag takes B from (0, -1000) to (700, -1500), which is hypot(700, 1500), about 1655,
    // from the centre. B is then set at that distance on its old line, at about (0, -1655).
    EXPECT_NEAR(r->GetAxis2().y, -std::hypot(700.0, 1500.0), 1);
    EXPECT_EQ(r->GetAxis2().bSelect, 1);
    EXPECT_EQ(lib.calls, 1);

    // The A end takes B along at its distance.
    CNrvPRing* a = Add();
    a->SetNodes2(a->GetCenter2(), Marked(a->GetAxisA2()), a->GetAxisB2());
    a->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(0, 1000), 1);
    ExpectPoint(a->GetAxisA2(), CTPoint(1000, 1000));
    EXPECT_NEAR(g_DistOfTwoPoint(a->GetAxisB2(), a->GetCenter2()), 500, 1);
    // The product of CA and CB is zero at a right angle. B is stored in whole units, and an error
    // of up to half a unit in x and y, times 1000, makes up the tolerance of 1000.
    EXPECT_NEAR(a->GetAxisB2().x * 1000.0 + a->GetAxisB2().y * 1000.0, 0.0, 1000);  // a right angle
    ExpectPoint(a->GetAxis1(), CTPoint(2000, 0));

    // A centre moves its own ellipse only.
    CNrvPRing* c = Add();
    c->SetNodes2(Marked(c->GetCenter2()), c->GetAxisA2(), c->GetAxisB2());
    // The centre takes its two axis ends along by the same (300, 400), so the shape is kept.
    c->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(300, 400), 1);
    ExpectPoint(c->GetCenter2(), CTPoint(300, 400));
    ExpectPoint(c->GetAxisA2(), CTPoint(1300, 400));
    ExpectPoint(c->GetAxisB2(), CTPoint(300, -100));
    ExpectPoint(c->GetCenter(), CTPoint(0, 0));
    ExpectPoint(c->GetAxis1(), CTPoint(2000, 0));
}

TEST_F(Ring, TheStartFollowsTheFirstAxisUntilTheUserPlacesIt)
{
    DRAW_PARA dp = Context();
    CNrvPRing* r = Add();
    CTPoint s, e;
    r->SetNodes(r->GetCenter(), Marked(r->GetAxis1()), r->GetAxis2());
    r->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(500, 0), 1);
    r->GetStartEndPoints(s, e);
    ExpectPoint(s, CTPoint(2500, 0));

    // A marked second ellipse leaves the start alone.
    r->SetNodes(r->GetCenter(), CTPoint(r->GetAxis1().x, 0), r->GetAxis2());
    r->SetNodes2(Marked(r->GetCenter2()), r->GetAxisA2(), r->GetAxisB2());
    r->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(10, 0), 1);
    r->GetStartEndPoints(s, e);
    ExpectPoint(s, CTPoint(2500, 0));

    // A start drag places it; later node drags no longer move it.
    r->SetNodes2(CTPoint(r->GetCenter2().x, r->GetCenter2().y), r->GetAxisA2(), r->GetAxisB2());
    // The press on the start point comes first, as in an interactive drag; the commit then moves
    // it.
    EXPECT_EQ(r->HitTestHandles(&dp, CTPoint(2500, 0), 4, 0), 1);
    r->CommitNodeEdit(&dp, CTPoint(2500, 0), CTPoint(2400, -300), 4);
    EXPECT_EQ(r->IsStartFixed(), 1);
    r->SetNodes(r->GetCenter(), Marked(r->GetAxis1()), r->GetAxis2());
    // The axis end goes back by 500, but the start stays at the place it was dragged to, because
    // it now counts as fixed.
    r->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(-500, 0), 1);
    r->GetStartEndPoints(s, e);
    ExpectPoint(s, CTPoint(2400, -300));
}

TEST_F(Ring, PickingWalksTheSixNodesInOrder)
{
    DRAW_PARA dp = Context();
    // Second ellipse off to the side so that no two nodes share a pick square.
    auto* r = new CNrvPRing(&style, CTPoint(0, 0), CTPoint(2000, 0), CTPoint(0, -1000), CTPoint(6000, 0),
                            CTPoint(7000, 0), CTPoint(6000, -500));
    r->SetNumber(++style.m_nLastObjectId);
    style.m_listObject.AddTail(r);
    r->SetNodes(Marked(r->GetCenter()), r->GetAxis1(), r->GetAxis2());
    r->SetNodes2(r->GetCenter2(), r->GetAxisA2(), Marked(r->GetAxisB2()));
    // With the add flag the nodes tested before the hit lose their marks, those after keep them.
    EXPECT_EQ(r->HitTestHandles(&dp, CTPoint(6000, 0), 1, 1), 1);
    std::vector<BYTE> marks;
    for (const CTPoint& p : Nodes(*r)) marks.push_back(p.bSelect);
    EXPECT_EQ(marks, (std::vector<BYTE>{0, 0, 0, 1, 0, 1}));
    int kind = 0;
    EXPECT_EQ(r->HitTestNodes(&dp, CTPoint(7000, 0), kind), 1);
    // Kind 1 means that a node was hit.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(r->HasNodeInRect(&dp, RECT{6900, -100, 7100, 100}, kind), 1);

    EXPECT_EQ(r->ClearNodeMarks(0), 1);
    EXPECT_EQ(r->HasSelectedNode(), 0);
    // An object the design no longer holds: nothing changes.
    CNrvPRing loose(&style, Marked(CTPoint(0, 0)), CTPoint(10, 0), CTPoint(0, 10), CTPoint(0, 0), CTPoint(5, 0),
                    CTPoint(0, 5));
    EXPECT_EQ(loose.ClearNodeMarks(0), 0);
    EXPECT_EQ(loose.HasSelectedNode(), 1);
    EXPECT_EQ(loose.HitTestHandles(&dp, CTPoint(10, 0), 1, 0), 0);
}

// ---- Hit tests --------------------------------------------------------------------------------

TEST_F(Ring, ALassoMustHoldTheOutlinesAndEveryStitch)
{
    CNrvPRing* r = Add();
    // The lasso is passed twice, as four corner points and as the rectangle around them. It leaves
    // 500 units of room on every side of the outer ellipse.
    float xs[4] = {-2500, 2500, 2500, -2500}, ys[4] = {-1500, -1500, 1500, 1500};
    const RECT lasso{-2500, -1500, 2500, 1500};
    EXPECT_EQ(r->HitTestRect(4, xs, ys, lasso), 1);
    r->GenerateStitches();
    r->SetGenerated(1);
    // The prepared stitches are replaced by one at the centre, inside the lasso, so the next
    // answer depends on stitches placed here.
    r->GetStitch()->m_listStitch.RemoveAll();
    r->GetStitch()->m_listStitch.AddTail(St(0, 0));
    EXPECT_EQ(r->HitTestRect(4, xs, ys, lasso), 1);
    // This stitch lies 100 units beyond the right edge, so the lasso fails although both outlines
    // are still inside it.
    r->GetStitch()->m_listStitch.AddTail(St(2600, 0));
    EXPECT_EQ(r->HitTestRect(4, xs, ys, lasso), 0);

    // The polyline test sees the second outline too.
    CList<CTPoint, CTPoint> cut = Points({CTPoint(-100, -200), CTPoint(100, -200)});
    EXPECT_EQ(r->HitTestPolyline(cut), 0);
    // At y -100 the inner ellipse passes x 980, inside the span 900 to 1100, while the outer one
    // is far away, so a hit can come from the second outline alone.
    cut = Points({CTPoint(900, -100), CTPoint(1100, -100)});
    EXPECT_NE(r->HitTestPolyline(cut), 0);

    // So does the click test (a reach of 150 at this scale); the centre is on neither.
    DRAW_PARA dp = Context();
    dp.dScale = 4.0;
    dp.rcVisibleDesign = CRect(-5000, -5000, 5000, 5000);
    // On the inner outline and 1000 units from the outer one, well beyond the reach.
    dp.pt = CTPoint(1000, 0);
    EXPECT_EQ(r->HitTestOutline(&dp), 1);
    dp.pt = CTPoint(0, 0);
    EXPECT_EQ(r->HitTestOutline(&dp), 0);
}

// ---- Drawing ----------------------------------------------------------------------------------

TEST_F(Ring, BothOutlinesAreDrawnInTheThreadColour)
{
    constexpr COLORREF kGrey = 0xC0C0C0;
    g_nColorSolution = 1;
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
    style.m_Palette[3].Color = 0x00AA00;
    CNrvPRing* r = Add(CTPoint(6000, 6000));
    r->SetColorIndex(3);
    // 120 pixels cover 12000 design units, so a pixel is 100 units wide. The outer axis end at x
    // 8000 falls on pixel 80 and the inner one at 7000 on pixel 70.
    PainterCanvas canvas{120, 120, kGrey};
    canvas.dp.rcVisible = CRect(0, 0, 120, 120);
    canvas.dp.rcClip = CRect(0, 0, 12000, 12000);
    canvas.dp.rcVisibleDesign = CRect(0, 0, 12000, 12000);
    canvas.dp.bShowOutline = 1;
    r->Draw(&canvas.dp);
    canvas.Save("ring_outlines");
    EXPECT_EQ(canvas.At(80, 60), (COLORREF)0x00AA00);  // outer, first axis end
    EXPECT_EQ(canvas.At(70, 60), (COLORREF)0x00AA00);  // inner
    // Halfway between the outlines, and then at the centre, the background must show through, as
    // outlines are drawn without a fill.
    EXPECT_EQ(canvas.At(75, 60), kGrey);
    EXPECT_EQ(canvas.At(60, 60), kGrey);
}

/*
 * Checks the links that carry the thread from one object to the next, the markers that embed a
 * chain of objects within another object's stitches, the objects' setters and the editing of
 * single stitches. A test adds objects to a Design, fills them with SetRun, joins them with Link,
 * calls the method under test and compares stitch lists. Stitches and connection settings are set
 * before Regenerate, which works from both neighbours' ends and can also mark or extend their
 * stitch lists. Coordinates count 1000 to the millimetre.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/nrvstyle.h"
#include "model/primitive_info.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "../../records/tests/painter_test_support.h"

namespace {

constexpr int O = 6000000;  // design origin

// Makes protected records of the base class public, so that tests can set and read them without
// going through the setters under test. The clone override supplies the copies that undo needs.
class Prim : public CNrvPrimitive {
public:
    using CNrvPrimitive::CNrvPrimitive;
    using CNrvPrimitive::m_Effect;
    using CNrvPrimitive::m_FillType;
    using CNrvPrimitive::m_ConnectType;
    using CNrvPrimitive::m_VectorPara;
    using CNrvPrimitive::m_BeadInfo;
    using CNrvPrimitive::m_nReserved;
    // Undo copies: a new object with the same stitches.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        // The copy takes the owner, type, kind and stitches only. Number, links and the effect,
        // fill and connection records are not carried over here.
        auto* c = new Prim(GetOwner(), GetObjectType(), GetKind());
        c->CopyStitches(this);
        *target = c;
        return c;
    }
};

CStitchPos St(int x, int y, BYTE kind = 1)
{
    CStitchPos s(x, y);
    s.nStitchKind = kind;
    return s;
}

// A run: the first stitch flagged first, the last flagged last.
void SetRun(CNrvPrimitive& o, std::vector<CStitchPos> run)
{
    // Replaces whatever the object held. The run is passed by value, so the flags set here do not
    // reach the caller's vector, and flags the caller put on inner stitches stay. A single stitch
    // becomes both first and last.
    o.RemoveAllStitches();
    if (!run.empty()) {
        run.front().bFirst = 1;
        run.back().bLast = 1;
    }
    for (const CStitchPos& s : run) o.GetStitch()->m_listStitch.AddTail(s);
}

std::vector<CStitchPos> Items(const CStitchPosList& l)
{
    std::vector<CStitchPos> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

struct Design {
    CNrvStyle style;
    std::vector<CNrvLink*> links;
    // The links are the fixture's: the objects let go of them before the design frees its chain.
    ~Design()
    {
        for (POSITION p = style.m_listObject.GetHeadPosition(); p;) {
            auto* o = static_cast<CNrvPrimitive*>(style.m_listObject.GetNext(p));
            o->SetInLink(nullptr);
            o->SetOutLink(nullptr);
        }
        for (CNrvLink* l : links) delete l;
    }
    // The new object goes to the end of the design's list, which takes it over. Markers and hosts
    // refer to objects by the number given here, so it must be unique within a test.
    Prim* Add(int number, int type = 10, int kind = PRIM_KIND_EMBROIDERY)
    {
        auto* o = new Prim(&style, type, kind);
        o->SetNumber(number);
        style.m_listObject.AddTail(o);
        return o;
    }
    // Sets the link's two ends and the objects' pointers back to it. Either side may be null:
    // without a previous object it is a leading link, without a next one a trailing link.
    CNrvLink* Link(CNrvPrimitive* prev, CNrvPrimitive* next)
    {
        auto* l = new CNrvLink(&style);
        l->SetPrevObject(prev);
        l->SetNextObject(next);
        if (prev) prev->SetOutLink(l);
        if (next) next->SetInLink(l);
        links.push_back(l);
        return l;
    }
};

// Run connections of the given length, no trim, no tie-off or tie-in.
void PlainLinks(Prim* o, double runLength = 100.0)
{
    // Both the connection after the object and the one inside it are set. The default run length
    // of 100 mm is longer than the gaps in these tests, so no run stitches get in between the ones
    // being checked.
    for (CStitchLink* r : {&o->m_ConnectType.m_LinkAfter, &o->m_ConnectType.m_LinkInside}) {
        r->m_nLinkType = 1;
        r->m_dRunLength = runLength;
        r->m_nTrimMode = 0;
        r->m_nStopMode = 0;
        r->m_nLockMode = 0;
    }
}

}  // namespace

// ---- Connection stitches ----------------------------------------------------------------------

TEST(LinkSplitLine, DividesEvenlyOrNotAtAll)
{
    // The line of 10000 is 10 mm. At 3 mm it gives three parts and so two inner points, 3333 and
    // 6667; at 7 mm one part is left and no point. The stitch kind is 1 for a run, 2 for a jump
    // and 3 for a jump with the extra flag.
    struct Case { int jump; double mm; int extra; int dist; std::vector<int> xs; BYTE kind; };
    const Case cases[] = {
        {0, 3.0, 0, 10000, {3333, 6667}, 1},
        {1, 3.0, 0, 10000, {3333, 6667}, 2},
        {1, 3.0, 1, 10000, {3333, 6667}, 3},
        {0, 12.0, 0, 10000, {}, 1},  // longer than the line
        {0, 7.0, 0, 10000, {}, 1},   // n = 1
        {0, 0.0, 0, 10000, {}, 1},   // 0 mm typed by the user
        {0, -1.0, 0, 10000, {}, 1},
    };
    for (const Case& c : cases) {
        CStitchPosList out;
        // A stitch that is already in the list shows that SplitLine empties it first, also in the
        // cases that produce nothing. The line's own two ends are not among the results.
        out.AddTail(St(1, 1));
        CNrvLink::SplitLine(out, c.jump, c.mm, CTPoint(O, O), CTPoint(O + c.dist, O), c.extra);
        const auto v = Items(out);
        ASSERT_EQ(v.size(), c.xs.size()) << c.mm;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].x, O + c.xs[i]);
            EXPECT_EQ(v[i].y, O);
            EXPECT_EQ(v[i].nStitchKind, c.kind);
        }
    }
}

TEST(LinkStitches, TieOffByLastSegment)
{
    struct Case { int segment; std::vector<int> xs; };
    // The tie-off goes back along the object's last segment in steps of 1000 and returns to the
    // last stitch. With 5000 there is room for two steps, with 1500 for one, taken twice. A
    // segment of 500 is shorter than a step, so its whole length is used.
    const Case cases[] = {
        {5000, {-1000, -2000, -1000, 0}},
        {1500, {-1000, 0, -1000, 0}},
        {500, {-500, 0, -500, 0}},
    };
    for (const Case& c : cases) {
        Design d;
        Prim* a = d.Add(1);
        Prim* b = d.Add(2);
        PlainLinks(a);
        a->m_ConnectType.m_LinkAfter.m_nStopMode = 1;
        SetRun(*a, {St(O - c.segment, O), St(O, O)});
        SetRun(*b, {St(O + 20000, O), St(O + 21000, O)});
        CNrvLink* l = d.Link(a, b);
        l->Regenerate();
        const auto v = Items(l->GetStitch()->m_listStitch);
        ASSERT_EQ(v.size(), c.xs.size()) << c.segment;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].x, O + c.xs[i]) << c.segment << " #" << i;
            // Kind 7 marks tie-off stitches and kind 6, in the next test, tie-in stitches.
            EXPECT_EQ(v[i].nStitchKind, 7);
        }
        EXPECT_EQ(l->m_bTieOff, 1);
    }
}

TEST(LinkStitches, TieInAndNoTieOffAfterOneStitch)
{
    Design d;
    Prim* a = d.Add(1);
    Prim* b = d.Add(2);
    PlainLinks(a);
    PlainLinks(b);
    a->m_ConnectType.m_LinkAfter.m_nStopMode = 1;  // one stitch: nothing before it to tie off on
    // The tie-in is taken from the record of the object being entered, the tie-off from the one
    // being left. That is why the lock mode is set on b and the stop mode on a.
    b->m_ConnectType.m_LinkAfter.m_nLockMode = 1;
    SetRun(*a, {St(O, O)});
    SetRun(*b, {St(O + 20000, O), St(O + 25000, O)});
    CNrvLink* l = d.Link(a, b);
    l->Regenerate();
    const auto v = Items(l->GetStitch()->m_listStitch);
    // The tie-in starts on b's first stitch and steps forward along its first segment, 20000,
    // 21000, 22000, then back to 21000. From there b's own first stitch at 20000 follows.
    const std::vector<int> xs = {20000, 21000, 22000, 21000};
    ASSERT_EQ(v.size(), xs.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].x, O + xs[i]);
        EXPECT_EQ(v[i].nStitchKind, 6);
    }
}

TEST(LinkStitches, JumpsAsTrimMarkTheLastStitch)
{
    Design d;
    d.style.m_bMachOutputTrim = 1;
    // With trims written as jumps, this number decides how many jumps are made. The gap of 2500 is
    // cut into four parts of 625, giving three jumps, although a jump length of 7 mm would need
    // none.
    d.style.m_nMachJumpTrim = 3;
    Prim* a = d.Add(1);
    Prim* b = d.Add(2);
    CStitchLink& r = a->m_ConnectType.m_LinkAfter;
    r.m_nLinkType = 0;
    r.m_dJumpLength = 7.0;
    r.m_nTrimMode = 1;
    r.m_nStopMode = 0;
    r.m_nLockMode = 0;
    b->m_ConnectType = a->m_ConnectType;
    SetRun(*a, {St(O - 1000, O), St(O, O)});
    SetRun(*b, {St(O + 2500, O), St(O + 3000, O)});
    CNrvLink* l = d.Link(a, b);
    l->Regenerate();
    auto v = Items(l->GetStitch()->m_listStitch);
    ASSERT_EQ(v.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i].x, O + 625 * (i + 1));
        EXPECT_EQ(v[i].nStitchKind, 3);
    }
    CStitchPos last;
    a->GetLastStitch(last);
    // The trim mark is put on the last stitch of the object before the link, so regenerating a
    // link also changes a stitch outside its own list.
    EXPECT_EQ(last.nAttrCode, 26);

    // Without trim codes the mark of the earlier regeneration goes, and so do the jumps.
    d.style.m_bMachOutputTrim = 0;
    l->Regenerate();
    a->GetLastStitch(last);
    EXPECT_EQ(last.nAttrCode, 0);
    EXPECT_FALSE(l->HasStitches());
}

TEST(LinkStitches, ColourChangeOnlyWhenTheThreadDiffers)
{
    Design d;
    Prim* a = d.Add(1);
    Prim* b = d.Add(2);
    PlainLinks(a);
    // The object changes thread within its own stitches. The link has to start from needle 5, the
    // colour in use at the object's end, and not from the object's colour index.
    CStitchPos change = St(O - 500, O);
    change.nFuncCode = 8;
    change.nNeedle = 5;
    SetRun(*a, {St(O - 1000, O), change, St(O, O)});
    SetRun(*b, {St(O + 500, O), St(O + 900, O)});
    b->SetColorIndex(5);
    CNrvLink* l = d.Link(a, b);
    l->Regenerate();
    EXPECT_EQ(l->m_nFromColor, 5);
    EXPECT_EQ(l->m_nColorIndex, 5);
    EXPECT_FALSE(l->HasStitches());

    b->SetColorIndex(6);
    l->Regenerate();
    auto v = Items(l->GetStitch()->m_listStitch);
    // One stitch on the last position of a carries the change, code 8 with the new needle. The
    // short gap of 500 adds no other stitch.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].nFuncCode, 8);
    EXPECT_EQ(v[0].nNeedle, 6);
    EXPECT_EQ(v[0].x, O);
}

TEST(LinkRegenerate, EndsAndChainNumbers)
{
    Design d;
    Prim* a = d.Add(7);
    Prim* b = d.Add(8);
    PlainLinks(a);
    PlainLinks(b);
    SetRun(*a, {St(O, O), St(O + 100, O)});
    SetRun(*b, {St(O + 300, O), St(O + 400, O)});
    CNrvLink* lead = d.Link(nullptr, a);
    CNrvLink* mid = d.Link(a, b);
    CNrvLink* trail = d.Link(b, nullptr);
    // Regenerating also writes the neighbours' numbers into the objects. The leading link has no
    // previous object, so a's previous number stays 0.
    for (CNrvLink* l : {lead, mid, trail}) l->Regenerate();
    EXPECT_EQ(a->GetNextNumber(), 8);
    EXPECT_EQ(b->GetPrevNumber(), 7);
    EXPECT_EQ(a->GetPrevNumber(), 0);
    // Without design start and end points the leading link starts and ends on the first stitch.
    EXPECT_EQ(lead->m_bLeading, 1);
    EXPECT_EQ(lead->m_Start.x, O);
    EXPECT_EQ(lead->m_End.x, O);
    EXPECT_EQ(trail->m_bTrailing, 1);
    EXPECT_EQ(trail->m_End.x, O + 400);

    // With them, the trailing link runs to the design's end point.
    d.style.m_bStartEndActive = 1;
    // The end point lies 10 mm beyond the last stitch, well under the run length, so the line is
    // not divided and the link gets its closing stitch of kind 2 at the end point.
    d.style.m_ptEnd = CPoint(O + 400 + 10000, O);
    trail->Regenerate();
    EXPECT_EQ(trail->m_End.x, O + 10400);
    auto v = Items(trail->GetStitch()->m_listStitch);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back().x, O + 10400);  // the extra stitch at the end point
    EXPECT_EQ(v.back().nStitchKind, 2);

    // An inner link with one end is emptied.
    CNrvLink inner(&d.style);
    inner.SetKind(LINK_KIND_INSIDE);
    inner.SetPrevObject(a);
    inner.GetStitch()->m_listStitch.AddTail(St(1, 1));
    // The value 9 is planted to show how far Regenerate goes: with one end missing it clears the
    // stitches but leaves the colour fields as they were.
    inner.m_nToColor = 9;
    inner.Regenerate();
    EXPECT_FALSE(inner.HasStitches());
    EXPECT_EQ(inner.m_nToColor, 9);

    // An end without stitches gives nothing to connect.
    b->RemoveAllStitches();
    mid->Regenerate();
    EXPECT_FALSE(mid->HasStitches());
}

TEST(LinkCursor, RangeBoundsHitTestAndShown)
{
    Design d;
    Prim* a = d.Add(1);
    Prim* b = d.Add(2);
    CNrvLink* l = d.Link(a, b);
    CStitchPos on = St(O + 100, O);
    on.nFuncCode = 9;
    for (const CStitchPos& s : {St(O, O), on, St(O + 200, O + 50), St(O + 300, O), St(O + 400, O)})
        l->GetStitch()->m_listStitch.AddTail(s);

    // The counter holds the stitches passed so far, so these are numbers 11 to 15, and 12 to 13
    // covers the second and third. Walking stops on the first number past the range, which leaves
    // the counter at 14.
    int counter = 10;
    RECT rc{0, 0, -1, -1};
    EXPECT_EQ(l->GetStitchRangeBounds(counter, 12, 13, rc), 1);
    EXPECT_EQ(counter, 14);
    EXPECT_EQ(rc.left, O + 100);
    EXPECT_EQ(rc.right, O + 200);
    EXPECT_EQ(rc.bottom, O + 50);

    // An invisible link is walked (numbers and sequin state) but never hit.
    l->SetVisible(0);
    STITCH_CURSOR cursor;
    CTPoint prev(O - 1015, O);
    counter = 0;
    // Even without a hit, the counter grows by the link's five stitches and the code 9 on the
    // second one turns the sequin state on. A caller going from object to object needs both to be
    // right for what comes next.
    EXPECT_EQ(l->HitTestStitch(CTPoint(O, O), 50, cursor, prev, counter), 0);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(cursor.bSequinOn, 1);

    l->SetVisible(1);
    STITCH_CURSOR hit;
    // The previous position is where the thread comes from, and the cursor measures from it to the
    // stitch hit. 1015 units become 101.5 in the cursor's tenfold coarser units. It is set again
    // because the walk before may have moved it.
    prev = CTPoint(O - 1015, O);
    counter = 0;
    EXPECT_EQ(l->HitTestStitch(CTPoint(O + 10, O), 50, hit, prev, counter), 1);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(hit.pOwner, l);
    EXPECT_EQ(hit.bOwnerIsLink, 1);
    EXPECT_EQ(hit.bValid, 1);
    EXPECT_EQ(hit.nDx, 102);  // 101.5 to even
    EXPECT_EQ(hit.nLength, 102);
    EXPECT_EQ(hit.nAngle, 0);

    STITCH_CURSOR byNumber;
    prev = CTPoint(O, O);
    counter = 0;
    // Stitch 3 lies at (200, 50) and the one before it at (100, 0). A dy of 50 is reported as 5,
    // and the angle, atan(50 / 100), in hundredths of a degree.
    EXPECT_EQ(l->GetStitchByNumber(byNumber, prev, 3, counter), 1);
    EXPECT_EQ(byNumber.stitch.y, O + 50);
    EXPECT_EQ(byNumber.bSequinOn, 1);
    EXPECT_EQ(byNumber.nDy, 5);
    EXPECT_EQ(byNumber.nAngle, -2657);  // 26.57 degrees below the x axis, turned

    // The link's own flag is still on; hiding one of the objects it joins is enough for it not to
    // be shown.
    b->SetVisible(0);
    EXPECT_EQ(l->IsShown(), 0);
}

// ---- Chain and embedding ----------------------------------------------------------------------

TEST(EmbedMarkers, RemoveAndRemap)
{
    Design d;
    Prim* h = d.Add(1);
    Prim* e1 = d.Add(2);
    Prim* e2 = d.Add(3);
    std::vector<CStitchPos> run;
    for (int i = 0; i < 6; ++i) run.push_back(St(O + 100 * i, O));
    // An embedding takes a pair of stitches: the marker, which holds the object's number and ends
    // a part of the run, and the resume stitch after it, which begins the next part.
    run[1].nEmbedObject = 2;
    run[1].bLast = 1;
    run[2].bFirst = 1;
    run[3].nEmbedObject = 3;
    run[3].bLast = 1;
    run[4].bFirst = 1;
    SetRun(*h, run);
    h->SetHasEmbeddedObjects(1);
    h->RemoveEmbedMarkers();
    auto v = Items(h->GetStitch()->m_listStitch);
    // Both resume stitches go, and the markers stay as ordinary stitches with the object number
    // cleared. Of 0, 100, 200, 300, 400, 500 there remain 0, 100, 300 and 500.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].nEmbedObject, 0);
    EXPECT_EQ(v[1].bLast, 1);
    EXPECT_EQ(v[2].x, O + 300);
    EXPECT_EQ(h->HasEmbeddedObjects(), 0);

    // Old marker 5 of 10, outside the new stitches, lands on stitch 4 of 7.
    CStitchPosList old;
    // The old stitches lie far from the new ones, so nearness cannot choose a stitch and the place
    // within the run does: 5 x 7 / 10 = 3.5, which lands on 4.
    for (int i = 1; i <= 10; ++i) old.AddTail(St(O - 100000 + i, O - 100000));
    CStitchPos m = old.GetAt(old.FindIndex(4));
    m.nEmbedObject = 2;
    old.SetAt(old.FindIndex(4), m);
    m = old.GetAt(old.FindIndex(6));
    m.nEmbedObject = 99;  // names no object: dropped
    old.SetAt(old.FindIndex(6), m);
    std::vector<CStitchPos> fresh;
    for (int i = 0; i < 7; ++i) fresh.push_back(St(O + 100 * i, O));
    SetRun(*h, fresh);
    h->RemapEmbedMarkers(old, 1);
    v = Items(h->GetStitch()->m_listStitch);
    // Seven stitches plus one resume stitch. The marker with number 99 adds nothing, since no
    // object in the design has that number.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[3].nEmbedObject, 2);
    EXPECT_EQ(v[3].bLast, 1);
    EXPECT_EQ(v[4].x, v[3].x);
    EXPECT_EQ(v[4].bFirst, 1);
    EXPECT_EQ(v[4].nEmbedObject, 0);
    // Host indices count from 1, so 4 is v[3]. The embedded object also receives the coordinates
    // of its marker as the anchor.
    EXPECT_EQ(e1->GetHostStitchIndex(), 4);
    EXPECT_EQ(e1->GetEmbedAnchor().x, O + 300);
    EXPECT_EQ(h->HasEmbeddedObjects(), 1);

    // Two markers choosing one stitch: the second follows the first one's resume stitch.
    CStitchPosList two;
    for (int n : {2, 3}) {
        CStitchPos s = St(O + 210, O);
        s.nEmbedObject = (WORD)n;
        two.AddTail(s);
    }
    SetRun(*h, fresh);
    h->RemapEmbedMarkers(two, 1);
    v = Items(h->GetStitch()->m_listStitch);
    // The first marker uses the existing stitch at 200 and adds a resume stitch. The second finds
    // that stitch taken and adds a marker and a resume stitch of its own, all at the same place: 7
    // + 1 + 2 = 10.
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[2].nEmbedObject, 2);
    EXPECT_EQ(v[4].nEmbedObject, 3);
    EXPECT_EQ(v[5].bFirst, 1);
    EXPECT_EQ(e1->GetHostStitchIndex(), 3);
    EXPECT_EQ(e2->GetHostStitchIndex(), 5);
    // Working the indices out again from the stitch list has to agree with what the remapping
    // stored.
    h->UpdateEmbedIndices();
    EXPECT_EQ(e2->GetHostStitchIndex(), 5);

    // Nothing regenerated: the chains are no longer embedded.
    e1->SetEmbedded(1);
    e1->SetHostNumber(1);
    h->RemoveAllStitches();
    h->RemapEmbedMarkers(two, 1);
    EXPECT_EQ(e1->IsEmbedded(), 0);
    EXPECT_EQ(e1->GetHostNumber(), 0);
    EXPECT_EQ(h->HasEmbeddedObjects(), 0);
}

TEST(EmbedChain, UpdateLinksReachesTheEmbeddedChain)
{
    Design d;
    Prim* h = d.Add(1);
    Prim* e = d.Add(2);
    PlainLinks(h);
    PlainLinks(e);
    std::vector<CStitchPos> run;
    for (int i = 0; i < 5; ++i) run.push_back(St(O + 1000 * i, O));
    run[2].nEmbedObject = 2;
    run[2].bLast = 1;
    run[3].bFirst = 1;
    run[3].y = O;  // resume at the marker's place
    // The resume stitch sits on the marker, so the host carries on from the very point where the
    // embedded chain left it.
    run[3].x = O + 2000;
    SetRun(*h, run);
    h->SetHasEmbeddedObjects(1);
    SetRun(*e, {St(O + 2000, O + 5000), St(O + 3000, O + 5000)});
    e->SetEmbedded(1);
    e->SetHostNumber(1);
    // Counted from 1: the marker is run[2], the third stitch.
    e->SetHostStitchIndex(3);
    CNrvLink* in = d.Link(nullptr, e);
    CNrvLink* out = d.Link(e, nullptr);

    // Called on the host, this also regenerates the links of the embedded chain. The chain's first
    // link starts at the marker and its last one leads back there, at (2000, 0).
    h->UpdateLinks();
    EXPECT_EQ(in->m_Start.x, O + 2000);
    EXPECT_EQ(in->m_Start.y, O);
    EXPECT_EQ(in->m_End.y, O + 5000);
    // This link has no previous object, yet it does not count as leading, because an embedded
    // chain starts from its host's stitch and not from the design's start.
    EXPECT_EQ(in->m_bLeading, 0);
    EXPECT_EQ(out->m_Start.x, O + 3000);
    EXPECT_EQ(out->m_End.x, O + 2000);
    EXPECT_EQ(out->m_End.y, O);
    EXPECT_EQ(CNrvPrimitive::GetFirstOfChain(e), e);

    // Vector objects and objects without generated stitches leave their links alone.
    in->m_Start.x = 1;
    // The 1 is a value that no regeneration would produce here, so finding it again proves that
    // UpdateLinks did not touch the link.
    e->SetGenerated(0);
    e->UpdateLinks();
    EXPECT_EQ(in->m_Start.x, 1);

    // Undo snapshot round trip.
    CPrimitiveInfo info;
    h->GetEmbedInfo(info);
    ASSERT_EQ(info.m_listEmbedIds.GetCount(), 1);
    EXPECT_EQ(info.m_listEmbedIds.GetHead(), 2);
    Prim* other = d.Add(9);
    other->SetEmbedInfo(info);
    // The snapshot carries the object's number as well as the numbers of the embedded objects, so
    // the receiver changes from 9 to 1.
    EXPECT_EQ(other->GetNumber(), 1);
    EXPECT_EQ(other->HasEmbeddedObjects(), 1);

    // Positions are answered with entries counted from 1. A null position gives 5, as many as the
    // run has stitches.
    EXPECT_EQ(h->FindListEntry(h->FindStitchIndex(2), CTPoint(O + 2000, O)), 3);
    EXPECT_EQ(h->FindListEntry(nullptr, CTPoint(O, O)), 5);

    // Undo tears the chain down: both links go, every pointer to them too.
    d.links.clear();
    h->DissolveEmbeddedChains();
    EXPECT_EQ(e->GetInLink(), nullptr);
    EXPECT_EQ(e->GetOutLink(), nullptr);
    EXPECT_EQ(Items(h->GetStitch()->m_listStitch)[2].nEmbedObject, 2);  // the host keeps its marker
}

TEST(EmbedChain, SequinQueries)
{
    Design d;
    Prim* a = d.Add(1);
    Prim* b = d.Add(2);
    SetRun(*a, {St(O, O), St(O + 100, O)});
    SetRun(*b, {St(O + 200, O), St(O + 300, O)});
    a->SetEffectMarkFlag(1);
    b->SetEffectMarkFlag(1);
    // The neighbours are known by number alone at first. With sequins on both sides and no link
    // between them, the sequins run on from a into b: they neither end in a nor start in b.
    a->SetNextNumber(2);
    b->SetPrevNumber(1);
    EXPECT_EQ(a->SequinsEndHere(), 0);
    EXPECT_EQ(b->SequinsStartHere(), 0);
    CNrvLink* l = d.Link(a, b);
    // A jump in the link interrupts the sequins even though both objects have them. Below, with
    // the link empty again, they end because b no longer has any.
    l->GetStitch()->m_listStitch.AddTail(St(O + 150, O, 2));
    EXPECT_EQ(a->SequinsEndHere(), 1);
    b->SetEffectMarkFlag(0);
    l->GetStitch()->m_listStitch.RemoveAll();
    EXPECT_EQ(a->SequinsEndHere(), 1);

    b->InsertStartSequinOn();
    auto v = Items(b->GetStitch()->m_listStitch);
    // The stitch that switches the device on goes in after the first stitch and on the same
    // coordinates, so b still begins with its plain first stitch. Removing it gives the two
    // original stitches back.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].nFuncCode, 11);
    EXPECT_EQ(v[1].x, O + 200);
    b->RemoveStartSequinOn();
    EXPECT_EQ(b->GetStitchCount(), 2);

    // A link between two sequin objects with a jump switches the device off and on again.
    b->SetEffectMarkFlag(1);
    CStitchLink& r = a->m_ConnectType.m_LinkAfter;
    r.m_nLinkType = 0;
    // Jumps of 1 mm over a gap of 5 mm make sure that the link contains jumps, which is what calls
    // for switching the device.
    r.m_dJumpLength = 1.0;
    r.m_nTrimMode = 0;
    l->SetPrevObject(a);
    a->RemoveAllStitches();
    SetRun(*a, {St(O - 5000, O), St(O, O)});
    SetRun(*b, {St(O + 5000, O), St(O + 6000, O)});
    l->Regenerate();
    v = Items(l->GetStitch()->m_listStitch);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front().nFuncCode, 12);
    // The code that switches off, 12, opens the link, while the one that switches on again, 11, is
    // put into b's own stitches. Regenerating a link can therefore make the next object's list
    // longer.
    EXPECT_EQ(Items(b->GetStitch()->m_listStitch)[1].nFuncCode, 11);
}

// ---- Setters ----------------------------------------------------------------------------------

TEST(PrimitiveSetters, FlagsReachTheLinks)
{
    Design d;
    Prim* a = d.Add(1);
    Prim* b = d.Add(2);
    CNrvLink* in = d.Link(b, a);
    a->SetVisible(0);  // no stitches: the links stay
    EXPECT_EQ(a->IsVisible(), 0);
    EXPECT_EQ(a->GetStitch()->m_bVisible, 0);
    EXPECT_EQ(in->IsVisible(), 1);
    SetRun(*a, {St(O, O)});
    a->SetVisible(0);
    EXPECT_EQ(in->IsVisible(), 0);
    // Selection and locking reach the links even when the object has no stitches, unlike
    // visibility above, so the stitches are removed first to show the difference.
    a->RemoveAllStitches();
    a->SetSelected(1);
    a->SetLocked(1);
    EXPECT_EQ(in->IsSelected(), 1);
    EXPECT_EQ(in->GetStitch()->m_bSelected, 1);
    EXPECT_EQ(in->IsLocked(), 1);
    CNrvStyle other;
    a->SetOwner(&other);
    EXPECT_EQ(in->m_pStyle, &other);
}

TEST(PrimitiveSetters, FillKindsAnObjectRefuses)
{
    Design d;
    // An object of type 21 refuses tatami, and the refusal drops the whole record, not just the
    // fill kind. The zigzag record, kind 2, is then taken over.
    Prim* star = d.Add(1, 21);
    CStitchFillType tatami;
    tatami.m_nStitchType = FILL_TATAMI;
    tatami.m_Satin.m_nSpacing = 123;
    const int before = star->m_FillType.m_nStitchType;
    star->SetFillType(tatami);
    EXPECT_EQ(star->m_FillType.m_nStitchType, before);
    CStitchFillType zigzag;
    zigzag.m_nStitchType = 2;
    star->SetFillType(zigzag);
    EXPECT_EQ(star->m_FillType.m_nStitchType, 2);

    struct Case { int type; int kind; int refused; };
    // The answer depends on object type and fill kind together: the grid fill is refused for type
    // 10 and allowed for types 13 and 14.
    const Case cases[] = {{10, FILL_GRID, 1}, {23, FILL_MOTIF, 1}, {10, FILL_TATAMI, 0}, {13, FILL_CONTOUR, 1},
                          {13, FILL_GRID, 0}, {24, FILL_LINE, 1}, {21, 2, 0}, {14, FILL_GRID, 0}};
    for (const Case& c : cases) EXPECT_EQ(CNrvPrimitive::RefusesFillKind(c.type, c.kind), c.refused) << c.type;

    // The kind the object already has leaves the record alone.
    Prim* col = d.Add(2, 10);
    col->m_FillType.m_nStitchType = FILL_TATAMI;
    // Asking for the current kind returns before anything is copied, so the satin spacing of 123
    // arrives only with the change to satin in the second call.
    col->SetFillKind(FILL_TATAMI, tatami);
    EXPECT_NE(col->m_FillType.m_Satin.m_nSpacing, 123);
    col->SetFillKind(FILL_SATIN, tatami);
    EXPECT_EQ(col->m_FillType.m_Satin.m_nSpacing, 123);
}

TEST(PrimitiveSetters, FlaggedCopies)
{
    Design d;
    Prim* o = d.Add(1, 10);
    CStitchEffect e;
    e.m_bHasSequins = 1;
    e.m_Underlay.m_Layer[0].m_nSpare11 = 1;
    e.m_Underlay.m_Layer[1].m_nSpare17 = 1;
    e.m_Underlay.m_Layer[0].m_nRunLength = 555;
    e.m_Texture.m_nRowOffset = 9;
    e.m_Texture.m_nColOffset = 9;
    e.m_Texture.m_nRotation = 33;
    e.m_SmartAngle.m_nMaxAngle = 1;
    // Even with every flag set some fields are not simply copied: the sequin switch stays off, the
    // two spare underlay fields get the fixed values 90 and 80, and the texture offsets go to 0.
    // The other fields checked here arrive as given.
    CStitchEffectData all;  // every flag set
    o->SetEffectSelected(e, all);
    EXPECT_EQ(o->m_Effect.m_bHasSequins, 0);
    EXPECT_EQ(o->m_Effect.m_Underlay.m_Layer[0].m_nSpare11, 90);
    EXPECT_EQ(o->m_Effect.m_Underlay.m_Layer[1].m_nSpare17, 80);
    EXPECT_EQ(o->m_Effect.m_Underlay.m_Layer[0].m_nRunLength, 555);
    EXPECT_EQ(o->m_Effect.m_Texture.m_nRowOffset, 0);
    EXPECT_EQ(o->m_Effect.m_Texture.m_nColOffset, 0);
    EXPECT_EQ(o->m_Effect.m_Texture.m_nRotation, 33);
    EXPECT_EQ(o->m_Effect.m_SmartAngle.m_nMaxAngle, 1);

    // One effect item, only when its switch differs.
    CStitchEffect toggle;
    toggle.m_Jump.m_bUse = 0;
    toggle.m_Jump.m_nJumpLength = 42;
    toggle.m_bHasSequins = 1;
    // An item is copied whole, but only when its switch differs from the object's. The first call
    // changes the switch and brings the length of 42; in the second the switch is already equal,
    // so 43 is not taken.
    o->SetEffectItem(0, toggle);
    EXPECT_EQ(o->m_Effect.m_Jump.m_nJumpLength, 42);
    toggle.m_Jump.m_nJumpLength = 43;
    o->SetEffectItem(0, toggle);
    EXPECT_EQ(o->m_Effect.m_Jump.m_nJumpLength, 42);
    o->SetEffectItem(11, toggle);
    EXPECT_EQ(o->HasSequins(), 1);
    o->SetEffectItem(12, CStitchEffect());

    CStitchConnectType ct;
    ct.m_LinkAfter.m_nStopCount = 7;
    ct.m_LinkAfter.m_nLockCount = 8;
    CStitchConnectData cf;
    cf.SetAll(0);
    // Only the stop count is flagged, so the lock count of 8 has to be ignored and the object
    // keeps its 2.
    cf.m_LinkAfter.m_bStopCount = 1;
    o->SetConnectTypeSelected(ct, cf);
    EXPECT_EQ(o->m_ConnectType.m_LinkAfter.m_nStopCount, 7);
    EXPECT_EQ(o->m_ConnectType.m_LinkAfter.m_nLockCount, 2);

    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    CBeadInfoData bflags[SEQUIN_DEVICE_COUNT];
    for (auto& f : bflags) f.SetAll(0);
    beads[2].m_nShape = 4;
    beads[2].m_nLength = 777;
    bflags[2].m_bShape = 1;
    o->SetBeadTableSelected(beads, bflags);
    EXPECT_EQ(o->m_BeadInfo[2].m_nShape, 4);
    EXPECT_NE(o->m_BeadInfo[2].m_nLength, 777);
    // The bead table exists twice, in the object and in its stitch record, and a flagged change
    // has to reach both. The length of 777 is not flagged.
    EXPECT_EQ(o->GetStitch()->m_BeadInfo[2].m_nShape, 4);

    Prim* v = d.Add(2, 1, PRIM_KIND_VECTOR);
    v->m_VectorPara.m_clrFill = 0x123456;
    v->SetColor(1);
    CVectorParaData none;
    none.SetAll(0);
    // With no flag set nothing is copied from the record, yet the object's colour is brought back
    // in line with its fill colour, replacing the 1 set just before.
    v->SetVectorParaSelected(CVectorPara(), none);
    EXPECT_EQ(v->GetColor(), 0x123456u);
    o->SetVectorParaSelected(CVectorPara(), none);  // wrong kind: nothing
}

// ---- Stitch point editing ---------------------------------------------------------------------

TEST(StitchEdit, InsertRefillsLongGaps)
{
    Design d;
    // The machine limits are in units of 10: a stitch may be 3000 long and a jump 7000. A gap
    // longer than the stitch limit plus a tolerance of 10 is filled with jumps.
    d.style.m_nMachMaxStitch = 300;
    d.style.m_nMachMaxJump = 700;
    Prim* o = d.Add(1);
    SetRun(*o, {St(O, O), St(O + 1000, O)});
    RECT rc;
    int count = 0;
    // From 1000 to 13000 the gap is 12000, more than one jump can cover, so it is halved by a jump
    // at 7000. The count of 2 is that jump plus the new stitch.
    o->InsertStitchAtPoint(rc, O + 13000, O, 0, o->GetLastStitchPosition(), count);
    EXPECT_EQ(count, 2);
    auto v = Items(o->GetStitch()->m_listStitch);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].bLast, 0);
    EXPECT_EQ(v[2].x, O + 7000);
    EXPECT_EQ(v[2].nStitchKind, 2);
    EXPECT_EQ(v[3].x, O + 13000);
    EXPECT_EQ(v[3].bLast, 1);

    // In the middle: jumps before the new stitch are counted, those after it are not.
    SetRun(*o, {St(O, O), St(O + 100, O)});
    o->InsertStitchAtPoint(rc, O + 12000, O + 12000, 0, o->GetFirstStitchPosition(), count);
    EXPECT_EQ(count, 3);
    // Each side of the new stitch is about 17000 long and needs three parts, so two jumps. The
    // total is the two old stitches, the new one and two jumps on either side, while the count
    // above is 3.
    EXPECT_EQ(o->GetStitchCount(), 2 + 1 + 2 + 2);

    // A gap of exactly S + 10 gets no jump.
    SetRun(*o, {St(O, O), St(O + 100, O)});
    // From 100 to 3110 is 3010, which is still within the limit, so the count is the new stitch
    // alone.
    o->InsertStitchAtPoint(rc, O + 3110, O, 0, o->GetLastStitchPosition(), count);
    EXPECT_EQ(count, 1);
}

TEST(StitchEdit, MoveAndDelete)
{
    Design d;
    d.style.m_nMachMaxStitch = 300;
    d.style.m_nMachMaxJump = 700;
    Prim* o = d.Add(1);
    SetRun(*o, {St(O, O), St(O + 100, O), St(O + 200, O)});
    RECT rc;
    int count = -1;
    // Moving the middle stitch leaves a gap of about 14000 on both sides, and each is halved by
    // one jump. The run grows from 3 to 5, but the count is 1.
    o->MoveStitchToPoint(rc, O + 100, O + 14000, 0, o->FindStitchIndex(1), count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(o->GetStitchCount(), 5);
    auto v = Items(o->GetStitch()->m_listStitch);
    EXPECT_EQ(v[2].y, O + 14000);
    EXPECT_EQ(v[1].nStitchKind, 2);
    EXPECT_EQ(v[3].nStitchKind, 2);

    struct Case { int index; std::vector<int> xs; bool refused; };
    const Case cases[] = {
        {0, {100, 200}, false},
        {2, {0, 100}, false},
        {1, {0, 200}, false},
    };
    // Deleting an end stitch has to pass its first or last flag on to the stitch that becomes the
    // new end. Deleting the middle one leaves both flags where they were.
    for (const Case& c : cases) {
        SetRun(*o, {St(O, O), St(O + 100, O), St(O + 200, O)});
        o->DeleteStitchAt(rc, o->FindStitchIndex(c.index));
        v = Items(o->GetStitch()->m_listStitch);
        ASSERT_EQ(v.size(), c.xs.size());
        EXPECT_EQ(v.front().bFirst, 1) << c.index;
        EXPECT_EQ(v.back().bLast, 1) << c.index;
        for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].x, O + c.xs[i]);
    }
    SetRun(*o, {St(O, O)});
    // The only stitch of an object is not deleted, so the object does not end up empty.
    o->DeleteStitchAt(rc, o->GetFirstStitchPosition());
    EXPECT_EQ(o->GetStitchCount(), 1);

    // A resume stitch stays: empty result, nothing changed.
    std::vector<CStitchPos> run = {St(O, O), St(O + 100, O), St(O + 100, O), St(O + 200, O)};
    run[1].nEmbedObject = 5;
    run[1].bLast = 1;
    run[2].bFirst = 1;
    SetRun(*o, run);
    // Filled with a real rectangle beforehand, so that finding it empty afterwards shows that the
    // refusal itself cleared it.
    rc = RECT{1, 1, 2, 2};
    o->DeleteStitchAt(rc, o->FindStitchIndex(2));
    EXPECT_EQ(o->GetStitchCount(), 4);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    // The marker cannot be deleted either, since marker and resume stitch belong together and the
    // embedded object depends on both.
    o->DeleteStitchAt(rc, o->FindStitchIndex(1));
    EXPECT_EQ(o->GetStitchCount(), 4);
}

TEST(StitchEdit, RebuildTrimJumps)
{
    Design d;
    d.style.m_bMachOutputTrim = 1;
    d.style.m_nMachJumpTrim = 3;
    Prim* o = d.Add(1);
    CStitchPos trim = St(O, O);
    trim.nAttrCode = 25;
    CStitchPos trim2 = St(O + 8000, O);
    trim2.nAttrCode = 25;
    // A trim, attribute 25, is followed by its old jumps of kind 3 up to the next ordinary stitch.
    // The first trim has such a stitch at 4000; after the second the run ends on a jump.
    SetRun(*o, {trim, St(O + 500, O, 3), St(O + 900, O, 3), St(O + 4000, O), trim2, St(O + 8100, O, 3)});
    CObList undo;
    EXPECT_EQ(o->RebuildTrimJumps(undo), 1);
    // One undo entry covers the whole rebuild, although two trims were changed. The caller owns
    // the entries and deletes them.
    EXPECT_EQ(undo.GetCount(), 1);
    auto v = Items(o->GetStitch()->m_listStitch);
    // The trailing jumps run to the end: the last one stays as the end of the new ones.
    const std::vector<std::pair<int, int>> want = {{0, 1},    {1000, 3}, {2000, 3}, {3000, 3}, {4000, 1},
                                                   {8000, 1}, {8025, 3}, {8050, 3}, {8075, 3}, {8100, 3}};
    // Three jumps cut each gap into four parts. From 0 to 4000 they fall on every 1000; from 8000
    // to 8100 on every 25, and the old jump at 8100 stays as the end of the run.
    ASSERT_EQ(v.size(), want.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].x, O + want[i].first) << i;
        EXPECT_EQ(v[i].nStitchKind, want[i].second) << i;
    }
    while (!undo.IsEmpty()) delete undo.RemoveHead();

    // Without trim codes the old jumps only go.
    d.style.m_bMachOutputTrim = 0;
    EXPECT_EQ(o->RebuildTrimJumps(undo), 1);
    // The six inner jumps go, which leaves 0, 4000, 8000 and the last jump at 8100, still needed
    // as the end of the run.
    EXPECT_EQ(o->GetStitchCount(), 4);
    while (!undo.IsEmpty()) delete undo.RemoveHead();

    SetRun(*o, {St(O, O), St(O + 10, O)});
    // Without a trim there is nothing to rebuild: the result is 0 and no undo entry is made, so
    // the caller has no empty step to undo.
    EXPECT_EQ(o->RebuildTrimJumps(undo), 0);
    EXPECT_TRUE(undo.IsEmpty());
}

TEST(StitchEdit, DragPreviewDrawnTwiceLeavesNothing)
{
    Design d;
    Prim* o = d.Add(1);
    // Small coordinates without the origin O, so that the lines fall on the small canvas.
    SetRun(*o, {St(1000, 1000), St(3000, 1000), St(5000, 3000)});
    PainterCanvas c(80, 60);
    const QImage before = c.image.copy();
    o->DrawStitchDragPreview(&c.dp, CTPoint(3000, 4000), o->FindStitchIndex(1));
    EXPECT_NE(c.image, before);
    // The preview inverts the pixels it covers, so the same call with the same arguments wipes it
    // off again. A drag must repeat the old point before drawing at the new one.
    o->DrawStitchDragPreview(&c.dp, CTPoint(3000, 4000), o->FindStitchIndex(1));
    EXPECT_EQ(c.image, before);
}

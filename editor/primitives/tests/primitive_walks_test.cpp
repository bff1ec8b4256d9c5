/*
 * Checks how stitches are numbered, found and cut into thread pieces when one object embeds
 * another and links join them. The fixtures build small designs by hand: objects go into the
 * style's list, links are held beside it and wired to their neighbours, and a marker stitch in the
 * host names the embedded object by number. The walk tests pass a running counter through the
 * object's methods and compare order, cursor and count. The segment tests hand such objects and
 * links to the simulation and compare the x coordinates and colours of the pieces that come back.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "common/records.h"
#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "records/draw_para.h"

namespace {

// In the tests below kind 2 makes a jump, and function code 8 makes a colour change whose needle
// is an index into the style's palette.
CStitchPos St(int x, int y, BYTE kind = 1, BYTE func = 0, BYTE needle = 0)
{
    CStitchPos s(x, y);
    s.nStitchKind = kind;
    s.nFuncCode = func;
    s.nNeedle = needle;
    return s;
}

// Members are destroyed in reverse order, so the links go before the style. The destructor body
// runs ahead of both and clears the objects' pointers, which would otherwise refer to freed links
// while the style is torn down.
struct Design {
    CNrvStyle style;
    std::vector<std::unique_ptr<CNrvLink>> links;
    // The links are the fixture's: the objects let go of them before the design frees its chain.
    ~Design()
    {
        for (POSITION p = style.m_listObject.GetHeadPosition(); p;) {
            auto* o = static_cast<CNrvPrimitive*>(style.m_listObject.GetNext(p));
            o->SetInLink(nullptr);
            o->SetOutLink(nullptr);
        }
    }
    // The style's list takes the object, so callers keep a plain pointer and must not delete it. A
    // marker finds the object through the number given here.
    CNrvPrimitive* Add(int number, std::initializer_list<CStitchPos> stitches)
    {
        auto* o = new CNrvPrimitive(&style, 10, PRIM_KIND_EMBROIDERY);
        o->SetNumber(number);
        for (const CStitchPos& s : stitches) o->GetStitch()->m_listStitch.AddTail(s);
        style.m_listObject.AddTail(o);
        return o;
    }
    // Either neighbour may be null: Embedding uses this for an in link with no previous object and
    // an out link with no next one. The connection is set from both sides, link to object and
    // object to link.
    CNrvLink* Link(CNrvPrimitive* prev, CNrvPrimitive* next, std::initializer_list<CStitchPos> stitches)
    {
        links.push_back(std::make_unique<CNrvLink>(&style));
        CNrvLink* l = links.back().get();
        l->SetPrevObject(prev);
        l->SetNextObject(next);
        if (prev) prev->SetOutLink(l);
        if (next) next->SetInLink(l);
        for (const CStitchPos& s : stitches) l->GetStitch()->m_listStitch.AddTail(s);
        return l;
    }
};

std::vector<int> Xs(const CList<CStitchPos, CStitchPos>& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p).x);
    return v;
}

// Host 1 sews object 2 at its second stitch: in link (x 500), object 2 (x 1000, 1100), out link
// (x 150), then the host resumes.
struct Embedding : Design {
    CNrvPrimitive* host;
    CNrvPrimitive* inner;
    Embedding()
    {
        CStitchPos marker = St(100, 0);
        // The value is the number given to inner below. The marker is also a stitch of the host in
        // its own right, so it is walked before the chain it opens.
        marker.nEmbedObject = 2;
        host = Add(1, {St(0, 0), marker, St(200, 0)});
        host->SetHasEmbeddedObjects(1);
        inner = Add(2, {St(1000, 0), St(1100, 0)});
        inner->SetEmbedded(1);
        Link(nullptr, inner, {St(500, 0)});
        Link(inner, nullptr, {St(150, 0)});
    }
};

// The order is the host up to and including the marker, the in link, the embedded object, the out
// link, then the rest of the host: 2 + 1 + 2 + 1 + 1 = 7 stitches.
TEST(PrimitiveWalks, EmbeddedChainsWalkInSewingOrder)
{
    Embedding d;
    CStitchPosList all;
    d.host->AppendStitchesInOrder(all);
    EXPECT_EQ(Xs(all), (std::vector<int>{0, 100, 500, 1000, 1100, 150, 200}));
    int count = 0;
    d.host->CountStitches(count);
    EXPECT_EQ(count, 7);

    STITCH_CURSOR cursor;
    CTPoint prev;
    int counter = 0;
    // Numbers start at 1 and run on through the chain: 1 and 2 are the host's stitches at 0 and
    // 100, 3 is the in link's, 4 and 5 belong to the inner object. The counter is carried by the
    // caller, so a fresh search has to start from zero, hence the resets below.
    ASSERT_EQ(d.host->GetStitchByNumber(cursor, prev, 5, counter), 1);
    EXPECT_EQ(cursor.pOwner, d.inner);
    EXPECT_EQ(cursor.bOwnerIsLink, 0);
    EXPECT_EQ(cursor.stitch.x, 1100);
    // Motion is measured from the stitch sewn just before and divided by ten: (1100 - 1000) / 10.
    EXPECT_EQ(cursor.nDx, 10);
    counter = 0;
    ASSERT_EQ(d.host->GetStitchByNumber(cursor, prev, 6, counter), 1);
    EXPECT_EQ(cursor.bOwnerIsLink, 1);  // the out link's stitch
    counter = 0;
    ASSERT_EQ(d.host->GetStitchByNumber(cursor, prev, 7, counter), 1);
    EXPECT_EQ(cursor.pOwner, d.host);
    EXPECT_EQ(cursor.nDx, 5);  // from the out link's stitch before it

    CList<int, int> numbers;
    // Three calls append to one list. The plain collector adds object 2, the selected one adds it
    // again, and once the object is locked the selected one adds nothing: 1 + 1 + 0 = 2.
    d.inner->SetSelected(1);
    d.host->AppendEmbeddedNumbers(numbers);
    d.host->AppendSelectedEmbeddedNumbers(numbers);
    d.inner->SetLocked(1);
    d.host->AppendSelectedEmbeddedNumbers(numbers);
    EXPECT_EQ(numbers.GetCount(), 2);
    CObList objects;
    d.host->AppendEmbeddedObjects(objects);
    ASSERT_EQ(objects.GetCount(), 1);
    EXPECT_EQ(objects.GetHead(), d.inner);

    // Without the has-embedded flag the collectors and the counting leave the chain alone.
    d.host->SetHasEmbeddedObjects(0);
    count = 0;
    d.host->CountStitches(count);
    // What remains is the host's own three stitches, the marker included.
    EXPECT_EQ(count, 3);
}

// Two loops are built, one back to the host through a marker and one from the inner object to
// itself through its out link. The walk has to end, with the same seven stitches as the sound
// chain.
TEST(PrimitiveWalks, DamagedChainsAreNotEnteredTwice)
{
    Embedding d;
    // The embedded object names its host at a marker, and its out link leads back to itself.
    d.inner->GetStitch()->m_listStitch.GetHead().nEmbedObject = 1;
    // Without the flag the collectors would leave the inner object's marker alone, and the way
    // back to the host would go untried.
    d.inner->SetHasEmbeddedObjects(1);
    d.inner->GetOutLink()->SetNextObject(d.inner);
    CStitchPosList all;
    d.host->AppendStitchesInOrder(all);
    EXPECT_EQ(Xs(all), (std::vector<int>{0, 100, 500, 1000, 1100, 150, 200}));
    CList<int, int> numbers;
    d.host->AppendEmbeddedNumbers(numbers);
    EXPECT_EQ(numbers.GetCount(), 1);
}

TEST(PrimitiveWalks, RangeBoundsStopPastTheLastNumber)
{
    Design d;
    CNrvPrimitive* o = d.Add(1, {});
    for (int i = 1; i <= 10; ++i) o->GetStitch()->m_listStitch.AddTail(St(i * 100, i * 10));
    // The starting contents must not leak into the answer: a union with this rectangle would give
    // a left edge of 1 instead of 500.
    RECT rc{1, 1, 0, 0};
    int counter = 0;
    EXPECT_EQ(o->GetStitchRangeBounds(counter, 5, 7, rc), 1);
    // The walk has to count stitch 8 before it knows that the range 5 to 7 is over.
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(CRect(rc), CRect(500, 50, 700, 70));
}

TEST(PrimitiveWalks, HiddenObjectIsCountedButNeverHit)
{
    Design d;
    CNrvPrimitive* o = d.Add(1, {St(0, 0), St(1000, 0), St(2000, 0)});
    for (int visible : {0, 1}) {
        o->SetVisible(visible);
        STITCH_CURSOR cursor;
        CTPoint prev;
        int counter = 0;
        EXPECT_EQ(o->HitTestStitch(CTPoint(1010, 0), 50.0, cursor, prev, counter), visible);
        // A hit ends the walk at stitch 2. The hidden object is walked to its end, so the counter
        // still takes in its three stitches.
        EXPECT_EQ(counter, visible ? 2 : 3);
        if (visible) EXPECT_EQ(cursor.stitch.x, 1000);
    }
}

TEST(PrimitiveWalks, CursorMotionIsInDesignUnitsByTenRoundedHalfToEven)
{
    struct Case {
        // The cases sit on exact halves: 15 gives 1.5 and so 2, 25 gives 2.5 and also 2, 35 gives
        // 3.5 and 4. Rounding halves up would turn 25 into 3, and truncation would turn 15 into 1.
        int dx, expected;
    } cases[] = {{15, 2}, {25, 2}, {35, 4}, {-15, -2}, {-25, -2}};
    for (const Case& k : cases) {
        Design d;
        CNrvPrimitive* o = d.Add(1, {St(6000000, 6000000), St(6000000 + k.dx, 6000000)});
        STITCH_CURSOR cursor;
        CTPoint prev;
        int counter = 0;
        ASSERT_EQ(o->GetStitchByNumber(cursor, prev, 2, counter), 1);
        EXPECT_EQ(cursor.nDx, k.expected) << k.dx;
        // Both stitches share one y, so the length is the magnitude of nDx: -25 gives -2 and a
        // length of 2.
        EXPECT_EQ(cursor.nLength, k.expected < 0 ? -k.expected : k.expected) << k.dx;
    }
}

TEST(PrimitiveWalks, SectionStitchNeverInASelectedObject)
{
    Design d;
    CStitchPos last = St(300, 0);
    last.bLast = 1;
    CNrvPrimitive* o = d.Add(1, {St(100, 0), St(200, 0), last});
    for (int selected : {0, 1}) {
        o->SetSelected(selected);
        POSITION at = nullptr;
        int counter = 0;
        // For the unselected object the match is the stitch flagged bLast, at x 300. Selecting the
        // object turns the answer to 0 though its stitches are unchanged.
        EXPECT_EQ(o->FindSectionStitch(at, 2, counter), selected ? 0 : 1);
        if (!selected) EXPECT_EQ(at, o->GetLastStitchPosition());
    }
}

// ---- Simulation segments ----------------------------------------------------------------------

struct Segments {
    // The list holds bare pointers and does not free them, so the segments handed over are
    // released by the destructor. Each simulation call gets a fresh Segments, which keeps its
    // result apart.
    CObList list;
    ~Segments()
    {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
    // This member hides the free function of the same name, which is why the call inside is
    // qualified.
    std::vector<std::vector<int>> Xs() const
    {
        std::vector<std::vector<int>> v;
        for (POSITION p = list.GetHeadPosition(); p;)
            v.push_back(::Xs(static_cast<CSimSegment*>(list.GetNext(p))->m_listStitch));
        return v;
    }
    // The index must be below the number of segments, as there is no position beyond it.
    int Colour(int i) const { return static_cast<CSimSegment*>(list.GetAt(list.FindIndex(i)))->m_clrThread; }
};

TEST(SimSegments, ColourChangesStartNewSegmentsInTheNeedlesColours)
{
    Design d;
    d.style.m_Palette[1].Color = 0x000011;
    d.style.m_Palette[4].Color = 0x000044;
    d.style.m_Palette[7].Color = 0x000077;
    // The stitch carrying the change opens the new segment: 3 starts the piece of needle 4, and 5
    // that of needle 7. Up to the first change the object's own colour index applies.
    CNrvPrimitive* o = d.Add(1, {St(1, 0), St(2, 0), St(3, 0, 1, 8, 4), St(4, 0), St(5, 0, 1, 8, 7), St(6, 0)});
    o->GetStitch()->SetColorIndex(1);
    DRAW_PARA dp;
    Segments s;
    o->AppendSimSegments(&dp, s.list);
    EXPECT_EQ(s.Xs(), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(s.Colour(0), 0x000011);
    EXPECT_EQ(s.Colour(1), 0x000044);
    EXPECT_EQ(s.Colour(2), 0x000077);

    // A colour change at the first stitch hands over an empty segment first.
    Segments f;
    CNrvPrimitive* g = d.Add(2, {St(1, 0, 1, 8, 4), St(2, 0)});
    g->AppendSimSegments(&dp, f.list);
    EXPECT_EQ(f.Xs(), (std::vector<std::vector<int>>{{}, {1, 2}}));

    // A colour change followed by jumps still switches the colour, whether the jumps cut the
    // thread (trim count 3) or are sewn through (4).
    const struct {
        int trim;
        // The three jumps at 4, 5 and 6 reach a trim count of 3 and cut the thread between 3 and
        // 7. A count of 4 is not reached, so the thread runs on; the jump points are dropped and
        // the landing stitch 7 appears twice.
        std::vector<std::vector<int>> segments;
    } jumped[] = {{3, {{1, 2}, {3}, {7, 8}}}, {4, {{1, 2}, {3, 7, 7, 8}}}};
    for (const auto& k : jumped) {
        d.style.m_nMachJumpTrim = k.trim;
        // The sum gives object numbers 6 and 7, distinct from the 1 and 2 already in this design.
        CNrvPrimitive* h = d.Add(3 + k.trim, {St(1, 0), St(2, 0), St(3, 0, 1, 8, 4), St(4, 0, 2), St(5, 0, 2),
                                              St(6, 0, 2), St(7, 0), St(8, 0)});
        h->GetStitch()->SetColorIndex(1);
        Segments j;
        h->AppendSimSegments(&dp, j.list);
        EXPECT_EQ(j.Xs(), k.segments) << k.trim;
        // A wrong count has been reported above, and Colour must not be asked for segments that
        // are not there.
        if ((size_t)j.list.GetCount() != k.segments.size()) continue;
        EXPECT_EQ(j.Colour(0), 0x000011) << k.trim;
        // The piece after a cut keeps the colour of needle 4 and does not fall back to the
        // object's own index 1.
        for (int i = 1; i < (int)k.segments.size(); ++i) EXPECT_EQ(j.Colour(i), 0x000044) << k.trim << " " << i;
    }
}

TEST(SimSegments, JumpRunsCutAtTheTrimCountOrAreSewnThrough)
{
    struct Case {
        int trim;
        std::vector<std::vector<int>> segments;
    } cases[] = {{3, {{1, 2}, {6, 7}}}, {4, {{1, 2, 6, 6, 7}}}};
    for (const Case& k : cases) {
        Design d;
        d.style.m_nMachJumpTrim = k.trim;
        CNrvPrimitive* o = d.Add(1, {St(1, 0), St(2, 0), St(3, 0, 2), St(4, 0, 2), St(5, 0, 2), St(6, 0), St(7, 0)});
        DRAW_PARA dp;
        Segments s;
        o->AppendSimSegments(&dp, s.list);
        EXPECT_EQ(s.Xs(), k.segments) << k.trim;
    }
}

TEST(SimSegments, LinkSegments)
{
    Design d;
    DRAW_PARA dp;
    dp.bShowStitchLines = 1;
    // The link's thread runs from m_Start through its own stitches to m_End, here 1 to 6. Its
    // three jumps cut it, which leaves 5 and the end point; the start on its own makes no segment.
    CNrvLink* cut = d.Link(nullptr, nullptr, {St(2, 0, 2), St(3, 0, 2), St(4, 0, 2), St(5, 0)});
    cut->m_Start = St(1, 0);
    cut->m_End = St(6, 0);
    Segments s;
    cut->BuildSimSegments(&dp, s.list);
    EXPECT_EQ(s.Xs(), (std::vector<std::vector<int>>{{5, 6}}));

    d.style.m_nMachJumpTrim = 4;
    Segments through;
    cut->BuildSimSegments(&dp, through.list);
    // A link that is not cut keeps its jump points 2 to 4, whereas an object drops them and
    // repeats the landing stitch.
    EXPECT_EQ(through.Xs(), (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}}));

    CNrvLink* empty = d.Link(nullptr, nullptr, {});
    // Start and end coincide with no stitch between them, so there is no thread to show and no
    // segment.
    empty->m_Start = empty->m_End = St(9, 9);
    Segments none;
    empty->BuildSimSegments(&dp, none.list);
    EXPECT_TRUE(none.list.IsEmpty());
}

}  // namespace

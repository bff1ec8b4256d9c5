/*
 * Checks the two column objects, which hold two rails, a list of direction lines and their
 * stitches. A recording fake replaces the stitch library through global function tables; the
 * fixtures install it and put back the old tables and display switches afterwards. Tests then
 * build a column, change it and look at its geometry, its stored bytes and the number of library
 * calls, which shows whether an edit regenerated stitches. Direction lines are a flat list of
 * points, two for each line with the first rail's end first, so an odd point belongs to no line.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/oppoiste.h"
#include "primitives/overlap_para.h"
#include "primitives/twain.h"
#include "quorith/quorith.h"
#include "records/node_editing.h"
#include "records/draw_pens.h"
#include "records/path_geometry.h"
#include "record_test_support.h"
#include "run_test_support.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

using namespace runtest;

namespace {

// Copies the list, so a value taken before an edit can be compared with one taken after it.
std::vector<CTPoint> Vec(const CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// A recording stand-in for the fill library's column calls. The paired samples are the two edges
// cut into ten equal parts each.
struct FakeColumn {
    // Stays unchanged when an edit is refused or does not regenerate, so tests use it to tell
    // these cases apart.
    int calls = 0;
    // Starts at -1 so that a recorded 0 can only come from a real call.
    int reseedAtCall = -1;
    // What Create returns; the columns treat 0 as failure.
    int result = 1;
    std::vector<CStitchPos> answer{St(0, 0), St(100, 0)};
    // Snapshots of the lists as they were at the call, since the library receives them by
    // reference.
    std::vector<CTPoint> rail1, rail2, lines;

    // The library table holds plain function pointers with no room for an object, so the fake is
    // reached through this static pointer. It is returned by reference for the fixture to set, and
    // is null outside a fixture's lifetime.
    static FakeColumn*& Current()
    {
        static FakeColumn* f = nullptr;
        return f;
    }
    // Records what it was given and appends the prepared answer. Needs a current fake, which it
    // uses without a check.
    static int Create(CList<CTPoint, CTPoint>& r1, CList<CTPoint, CTPoint>& r2, CList<CTPoint, CTPoint>& dl,
                      CTypedPtrList<CObList, CDefinedSplit*>&, CTPoint, CTPoint, CStitchFillType&,
                      CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out)
    {
        FakeColumn& f = *Current();
        ++f.calls;
        f.reseedAtCall = effect.m_nReseed;
        f.rail1 = Vec(r1);
        f.rail2 = Vec(r2);
        f.lines = Vec(dl);
        // Stitches are added even when the result will be 0, so a failure case also proves that
        // the column throws away partial output.
        for (const CStitchPos& s : f.answer) out.AddTail(s);
        return f.result;
    }
    // Gives eleven samples for each edge, at fractions 0, 0.1 up to 1.0, so that equal indices
    // form a pair.
    static void TwoEdge(CList<CTPoint, CTPoint>& e1, CList<CTPoint, CTPoint>& e2, double, CList<CTPoint, CTPoint>& o1,
                        CList<CTPoint, CTPoint>& o2)
    {
        o1.RemoveAll();
        o2.RemoveAll();
        for (int i = 0; i <= 10; ++i) {
            // The last sample keeps these tail points and so ends exactly on the edge, without
            // rounding from the path calculation.
            CTPoint a = e1.GetTail(), b = e2.GetTail();
            if (i < 10) {
                g_GetPointAtPathFraction(e1, i / 10.0, a);
                g_GetPointAtPathFraction(e2, i / 10.0, b);
            }
            // Built from the coordinates alone, so a node's type or selection does not reach the
            // samples.
            o1.AddTail(CTPoint(a.x, a.y));
            o2.AddTail(CTPoint(b.x, b.y));
        }
    }
};

class Column : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeColumn lib;
    // This and the saved switches are member initialisers: they run before the constructor body
    // overwrites the globals.
    OPPOISTE_STITCH_LIBRARY saved = g_OppoisteStitchLibrary;
    int savedShow[4] = {g_bShapeShowCtrlPoint, g_bShapeShowDirection, g_bShapeShowEEixt, g_bShapeOperateMode};

    // Turns the display switches on because picking depends on what is shown; direction line ends,
    // for instance, cannot be picked while hidden.
    Column()
    {
        FakeColumn::Current() = &lib;
        g_OppoisteStitchLibrary = {FakeColumn::Create, FakeColumn::TwoEdge};
        g_bShapeShowCtrlPoint = g_bShapeShowDirection = g_bShapeShowEEixt = 1;
        g_bShapeOperateMode = 0;
    }
    // Puts the globals back so that later tests in the same program do not call a fake that no
    // longer exists.
    ~Column() override
    {
        g_OppoisteStitchLibrary = saved;
        FakeColumn::Current() = nullptr;
        g_bShapeShowCtrlPoint = savedShow[0];
        g_bShapeShowDirection = savedShow[1];
        g_bShapeShowEEixt = savedShow[2];
        g_bShapeOperateMode = savedShow[3];
    }

    // A column held by the design, as node editing requires.
    CNrvPOppoiste* Add(std::initializer_list<CTPoint> a, std::initializer_list<CTPoint> b, int buildLines = 0)
    {
        auto ra = Points(a), rb = Points(b);
        auto* c = new CNrvPOppoiste(&style, ra, rb, buildLines);
        // Takes the next free number of the design, so that several columns in one test stay
        // distinct.
        c->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(c);
        // Bounds are not left to the constructor; tests that read them need this call.
        c->RecalcBounds();
        return c;
    }
    // Straight rails 1000 apart, nodes every 2000.
    CNrvPOppoiste* Band(int buildLines = 0)
    {
        // With buildLines set, the middle pair gives one direction line from (2000, -400) to
        // (2000, 1400); several tests start from those numbers.
        return Add({CTPoint(0, 0), CTPoint(2000, 0), CTPoint(4000, 0)},
                   {CTPoint(0, 1000), CTPoint(2000, 1000), CTPoint(4000, 1000)}, buildLines);
    }
};

// The cursor and key flags matter for inserting nodes; the other edits receive their points as
// arguments.
DRAW_PARA Context(CTPoint pt = CTPoint(), UINT flags = 0)
{
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    dp.pt = pt;
    dp.nFlags = flags;
    return dp;
}

// A tolerance of 0 demands equality. Type and selection are not compared.
void ExpectPoint(const CTPoint& got, int x, int y, int tol = 0)
{
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
}

// The form used inside point lists: 12 bytes, of which the last two are zero.
void PutPoint12(Bytes& b, const CTPoint& p)
{
    PutD(b, p.x);
    PutD(b, p.y);
    PutB(b, p.bSelect);
    PutB(b, p.nType);
    PutB(b, 0);
    PutB(b, 0);
}

// The form used for the start and end point: the same fields without the two filling bytes.
void PutPoint10(Bytes& b, const CTPoint& p)
{
    PutD(b, p.x);
    PutD(b, p.y);
    PutB(b, p.bSelect);
    PutB(b, p.nType);
}

// The part of the column record after the base record, from the record's rules.
Bytes ColumnClassPart(int version, const std::vector<CTPoint>& r1, const std::vector<CTPoint>& r2,
                      const std::vector<CTPoint>& lines, CTPoint start, CTPoint end, int linkMarker,
                      CStitchConnectType links, CStitchFillType fill, CStitchEffect effect, int colour,
                      const std::vector<CStitchPos>& stitches)
{
    Bytes b;
    PutD(b, version);
    // Each list is preceded by its own 16-bit count, in the order first rail, second rail,
    // direction lines.
    for (const std::vector<CTPoint>* l : {&r1, &r2, &lines}) {
        PutW(b, (WORD)l->size());
        for (const CTPoint& p : *l) PutPoint12(b, p);
    }
    PutPoint10(b, start);
    PutPoint10(b, end);
    PutD(b, linkMarker);
    // Link records exist only when the marker is 0; with another value the fill follows at once.
    if (linkMarker == 0)
        PutBytes(b, Stored([&](CArchive& ar) { links.m_LinkInside.Serialize(ar); links.m_LinkAfter.Serialize(ar); }));
    // The nested records are written by their own Serialize, so a comparison checks their place
    // and order here, not their inner layout.
    PutBytes(b, Stored([&](CArchive& ar) { fill.Serialize(ar); effect.Serialize(ar); }));
    // From here on it is the stitch list's own record: version 0, colour, count, then 20 bytes for
    // each stitch.
    PutD(b, 0);
    PutD(b, colour);
    PutW(b, (WORD)stitches.size());
    for (const CStitchPos& s : stitches) {
        PutD(b, s.x);
        PutD(b, s.y);
        PutW(b, s.nEmbedObject);
        for (BYTE v : {s.nStitchType, s.bSelected, s.nFuncCode, s.nAttrCode, s.nStitchKind, s.nNeedle, s.bFirst, s.bLast,
                       (BYTE)0, (BYTE)0})
            PutB(b, v);
    }
    return b;
}

}  // namespace

// ---- Construction and record ------------------------------------------------------------------

TEST_F(Column, ClickedPairsGiveOneLineThroughEveryInnerPair)
{
    // A line runs through its pair and 400 beyond on both sides. For the pair (2000, 0) and (1000,
    // 1000) the direction is diagonal, so 400 becomes 283 on each axis: the ends are (2283, -283)
    // and (717, 1283). The first and last pair give no line, so two pairs give none.
    struct Case {
        std::vector<CTPoint> a, b;
        std::vector<CTPoint> lines;
    } cases[] = {
        // Two pairs: no line.
        {{CTPoint(0, 0), CTPoint(4000, 0)}, {CTPoint(0, 1000), CTPoint(4000, 1000)}, {}},
        // Three pairs, with control points on side A that must not shift the pairing.
        {{CTPoint(0, 0), CTPoint(500, -100, 3), CTPoint(1500, -100, 3), CTPoint(2000, 0, 2), CTPoint(4000, 0)},
         {CTPoint(0, 1000), CTPoint(2000, 1000), CTPoint(4000, 1000)},
         {CTPoint(2000, -400, 2), CTPoint(2000, 1400)}},
        // Side A has fewer nodes than side B: only as many pairs as side A has.
        {{CTPoint(0, 0), CTPoint(2000, 0), CTPoint(4000, 0)},
         {CTPoint(0, 1000), CTPoint(1000, 1000), CTPoint(3000, 1000), CTPoint(4000, 1000)},
         {CTPoint(2283, -283), CTPoint(717, 1283)}},
        {{CTPoint(0, 0), CTPoint(1000, 0), CTPoint(3000, 0), CTPoint(4000, 0)},
         {CTPoint(0, 1000), CTPoint(2000, 1000), CTPoint(4000, 1000)},
         {CTPoint(717, -283), CTPoint(2283, 1283)}},
    };
    for (const Case& k : cases) {
        CList<CTPoint, CTPoint> a, b;
        for (const CTPoint& p : k.a) a.AddTail(p);
        for (const CTPoint& p : k.b) b.AddTail(p);
        CNrvPOppoiste c(&style, a, b, 1);
        const std::vector<CTPoint> got = Vec(c.GetDirLines());
        ASSERT_EQ(got.size(), k.lines.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // One unit is allowed for rounding on the diagonal lines.
            EXPECT_NEAR(got[i].x, k.lines[i].x, 1);
            EXPECT_NEAR(got[i].y, k.lines[i].y, 1);
        }
        CTPoint s, e;
        c.GetStartEndPoints(s, e);
        // The start is the first node of side A and the end is the last node of side B, so the two
        // lie at opposite corners.
        ExpectPoint(s, k.a.front().x, k.a.front().y);
        ExpectPoint(e, k.b.back().x, k.b.back().y);
        EXPECT_EQ(c.GetObjectType(), 10);
    }
    CList<CTPoint, CTPoint> empty, one = Points({CTPoint(0, 0)});
    // A rail without nodes is refused by the constructor itself, so no column with an empty rail
    // comes out of it.
    EXPECT_TRUE(record_test::Throws<CInvalidArgException>([&] {
        CNrvPOppoiste(&style, empty, one, 1);
    }));
}

TEST_F(Column, RecordAgainstHandWrittenBytesAndBack)
{
    // The third argument is the node type and the fourth the selection. Both are stored, so some
    // points carry them.
    const std::vector<CTPoint> a = {CTPoint(100, 200, 0, 1), CTPoint(5000, 200, 0)};
    const std::vector<CTPoint> b = {CTPoint(100, 1200, 2), CTPoint(5000, 1200, 0)};
    const std::vector<CTPoint> lines = {CTPoint(2500, -200), CTPoint(2500, 1600)};
    auto ra = Points({a[0], a[1]}), rb = Points({b[0], b[1]});
    CNrvPOppoiste c(&style, ra, rb, 0);
    c.SetDirectionLines(Points({lines[0], lines[1]}));
    c.SetColorIndex(5);
    c.SetStartEndPoints(CTPoint(1, 2, 0, 1), CTPoint(3, 4, 2, 0));
    CStitchFillType fill;
    fill.m_nStitchType = FILL_TATAMI;
    fill.m_Tatami.m_nSpacing = 41;
    c.SetFillType(fill);
    CStitchEffect effect;
    c.GetEffect(effect);
    CStitchConnectType links;
    c.GetConnectType(links);
    c.GetStitch()->m_listStitch.AddTail(St(7, 8, 31, 8));
    // Built before storing to show that scale segments are not part of the record: the expected
    // bytes have no place for them, and the loaded column has none.
    c.BuildScaleSegments();

    const Bytes all = Stored([&](CArchive& ar) { c.Serialize(ar); });
    // The qualified call writes the base part alone. It is used as the prefix, so this test fixes
    // only the bytes that the column adds.
    const Bytes base = Stored([&](CArchive& ar) { c.CNrvPrimitive::Serialize(ar); });
    Bytes expected = base;
    PutBytes(expected, ColumnClassPart(0, a, b, lines, CTPoint(1, 2, 0, 1), CTPoint(3, 4, 2, 0), 0, links, fill,
                                       effect, 5, {St(7, 8, 31, 8)}));
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    CNrvPOppoiste back;
    Loaded(all, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetScaleSegments().GetCount(), 0);
    EXPECT_EQ(back.GetStitch()->m_nColorIndex, 5);
    EXPECT_EQ(Vec(back.GetRail2())[0].nType, 2);
    // Storing the loaded column again must give the same bytes, which covers the fields not
    // checked one by one.
    EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), all);

    // Version 1 wrote the same fields; version 2 is unknown and refused.
    Bytes v1 = base;
    PutBytes(v1, ColumnClassPart(1, a, b, lines, CTPoint(1, 2, 0, 1), CTPoint(3, 4, 2, 0), 0, links, fill, effect, 5,
                                 {St(7, 8, 31, 8)}));
    CNrvPOppoiste fromV1;
    Loaded(v1, [&](CArchive& ar) { fromV1.Serialize(ar); });
    // A version 1 record is written back as version 0, hence the comparison with the first bytes.
    EXPECT_EQ(Stored([&](CArchive& ar) { fromV1.Serialize(ar); }), all);
    Bytes v2 = v1;
    // The version is the first field after the base record, so this changes its low byte from 1 to
    // 2.
    v2[base.size()] = 2;
    CNrvPOppoiste refused;
    EXPECT_EQ(record_test::LoadCause(v2, refused), (int)CArchiveException::badSchema);

    // A non-zero link marker: no link records, the rest still read.
    Bytes noLinks = base;
    PutBytes(noLinks, ColumnClassPart(0, a, b, lines, CTPoint(1, 2), CTPoint(3, 4), 1, links, fill, effect, 0,
                                      {St(9, 9)}));
    CNrvPOppoiste partial;
    Loaded(noLinks, [&](CArchive& ar) { partial.Serialize(ar); });
    CStitchFillType f;
    partial.GetFillType(f);
    // The fill comes right after the place of the links, so a right spacing shows that reading did
    // not lose its position.
    EXPECT_EQ(f.m_Tatami.m_nSpacing, 41);
    ASSERT_EQ(partial.GetStitchCount(), 1);
}

TEST_F(Column, ClonesCopyTheGeometryButNoScaleSegments)
{
    CNrvPOppoiste* c = Band(1);
    c->GetStitch()->m_listStitch.AddTail(St(5, 5));
    c->BuildScaleSegments();
    // One direction line gives two segments, one for each of its ends.
    ASSERT_EQ(c->GetScaleSegments().GetCount(), 2);
    CNrvPrimitive* bare = nullptr;
    CNrvPrimitive* full = nullptr;
    c->Clone(&bare);
    c->CloneWithStitches(&full);
    // Clone hands back the base type, so the cast also proves that the copy is a column.
    auto* b = dynamic_cast<CNrvPOppoiste*>(bare);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetDirLines().GetCount(), 2);
    EXPECT_EQ(b->GetRail1().GetCount(), 3);
    EXPECT_EQ(b->GetScaleSegments().GetCount(), 0);
    // Clone leaves the stitches behind; CloneWithStitches takes them along.
    EXPECT_EQ(b->GetStitchCount(), 0);
    EXPECT_EQ(full->GetStitchCount(), 1);
    // The clones are not in the design's object list, so the test deletes them itself.
    delete bare;
    delete full;
}

namespace {

// Sets fill types the design's setter would not take for a column.
struct TypedColumn : CNrvPOppoiste {
    using CNrvPOppoiste::CNrvPOppoiste;
    void SetStitchType(int type) { m_FillType.m_nStitchType = type; }
};

}  // namespace

// ---- Generation and bounds --------------------------------------------------------------------

TEST_F(Column, GenerationKeepsThePreviousStitchesUnlessTheLibraryMadeNewOnes)
{
    // The first five types never reach the library. For satin, a failure with stitches and a
    // success without any both leave the old stitch in place. Only the tatami case, which succeeds
    // and has stitches, replaces it.
    struct Case {
        int type, result;
        bool answer, replaced;
        int calls;
    } cases[] = {
        {FILL_TOOTHBRUSH, 1, true, false, 0}, {FILL_GRID, 1, true, false, 0},  {FILL_STIPPLING, 1, true, false, 0},
        {FILL_MOTIF, 1, true, false, 0},      {FILL_TOWEL, 1, true, false, 0}, {FILL_SATIN, 0, true, false, 1},
        {FILL_SATIN, 1, false, false, 1},     {FILL_TATAMI, 1, true, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        auto ra = Points({CTPoint(0, 0), CTPoint(2000, 0), CTPoint(4000, 0)});
        auto rb = Points({CTPoint(0, 1000), CTPoint(2000, 1000), CTPoint(4000, 1000)});
        TypedColumn column(&style, ra, rb, 1);
        TypedColumn* c = &column;
        c->SetStitchType(k.type);
        c->SetColorIndex(7);
        // In this helper the third argument is the attribute code, as the check at the end of the
        // loop shows.
        c->GetStitch()->m_listStitch.AddTail(St(11, 12, 31, 8));
        CStitchEffect e;
        c->GetEffect(e);
        // The column holds 5, but the library must see 0, so generation clears the value in what
        // it passes on.
        e.m_nReseed = 5;
        c->SetEffect(e);
        // Assigning into the same object clears the counts of the previous case while the static
        // pointer stays valid.
        lib = FakeColumn();
        lib.result = k.result;
        if (!k.answer) lib.answer.clear();
        c->GenerateStitches();
        EXPECT_EQ(lib.calls, k.calls);
        const std::vector<CStitchPos> got = Stitches(*c);
        if (k.replaced) {
            // Two stitches and not three: the new ones replace the old one and are not appended to
            // it.
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[1].x, 100);
            // The new stitch list still has the column's colour.
            EXPECT_EQ(c->GetStitch()->m_nColorIndex, 7);
            EXPECT_EQ(lib.reseedAtCall, 0);
            EXPECT_EQ(lib.rail1.size(), 3u);  // the rails go unflattened
            EXPECT_EQ(lib.lines.size(), 2u);
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].x, 11);
            EXPECT_EQ(got[0].nAttrCode, 31);
        }
    }
}

TEST_F(Column, NarrowColumnsGetBoundsHalfAMillimetreWide)
{
    RECT r;
    // A width of 100 is under 500, so each side moves out by 250 and the bounds run from -250 to
    // 350. The height is not touched.
    CNrvPOppoiste* narrow = Add({CTPoint(0, 0), CTPoint(0, 5000)}, {CTPoint(100, 0), CTPoint(100, 5000)});
    EXPECT_EQ(CRect(narrow->GetBounds(r)), CRect(-250, 0, 350, 5000));
    // The limit itself is not narrow: a width of exactly 500 stays as it is.
    CNrvPOppoiste* exact = Add({CTPoint(0, 0), CTPoint(0, 5000)}, {CTPoint(500, 0), CTPoint(500, 5000)});
    EXPECT_EQ(CRect(exact->GetBounds(r)), CRect(0, 0, 500, 5000));
}

TEST_F(Column, ControlPointsAreRailTwoReversedThenRailOne)
{
    CNrvPOppoiste* c = Add({CTPoint(1, 1), CTPoint(2, 2)}, {CTPoint(3, 3), CTPoint(4, 4)});
    CList<CTPoint, CTPoint> out;
    int closed = 0;
    c->GetControlPoints(out, closed);
    const std::vector<CTPoint> v = Vec(out);
    // Back along rail 2 and forward along rail 1 goes once around the column, which is why the
    // result is marked closed.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, 4);
    EXPECT_EQ(v[1].x, 3);
    EXPECT_EQ(v[2].x, 1);
    EXPECT_EQ(v[3].x, 2);
    EXPECT_EQ(closed, 1);
}

// ---- Direction lines and overlap --------------------------------------------------------------

TEST_F(Column, ExtendingLengthensEveryLineByTheOverhang)
{
    CNrvPOppoiste* c = Band();
    c->SetDirectionLines(Points({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(7, 7)}));
    c->ExtendDirectionLines();
    const std::vector<CTPoint> v = Vec(c->GetDirLines());
    ASSERT_EQ(v.size(), 2u);  // the odd point is dropped
    // The line from 0 to 1000 grows by 200 at both ends, along its own direction.
    ExpectPoint(v[0], -200, 0);
    ExpectPoint(v[1], 1200, 0);
}

TEST_F(Column, OverlapLengthensShortensAndWidensTheRails)
{
    {
        SCOPED_TRACE("head +1.00");
        CNrvPOppoiste* c = Band();
        OVERLAP_PARA rec;
        // Overlap values are in hundredths of a millimetre and coordinates in thousandths, so 100
        // moves the head by 1000 units.
        rec.nHead = 100;
        c->RebuildStructure(rec);
        ExpectPoint(c->GetRail1().GetHead(), -1000, 0, 1);
        ExpectPoint(c->GetRail2().GetHead(), -1000, 1000, 1);
        CTPoint s, e;
        c->GetStartEndPoints(s, e);
        // The start follows the moved head of rail 1; the end belongs to the tail of rail 2 and
        // stays.
        ExpectPoint(s, -1000, 0, 1);
        ExpectPoint(e, 4000, 1000, 1);
    }
    {
        SCOPED_TRACE("head -1.00");
        // The inner nodes at 400 lie within the 1000 that is cut away, so the trim has to pass
        // over a node and end inside the next section.
        CNrvPOppoiste* c = Add({CTPoint(0, 0), CTPoint(400, 0), CTPoint(2400, 0)},
                               {CTPoint(0, 1000), CTPoint(400, 1000), CTPoint(2400, 1000)});
        OVERLAP_PARA rec;
        rec.nHead = -100;
        c->RebuildStructure(rec);
        ExpectPoint(c->GetRail1().GetHead(), 1000, 0, 1);
    }
    {
        SCOPED_TRACE("a trim longer than the rail leaves the column");
        CNrvPOppoiste* c = Band();
        OVERLAP_PARA rec;
        // 3000 from the head and 2000 from the tail are more than the rail's 4000, so neither trim
        // is applied.
        rec.nHead = -300;
        rec.nTail = -200;
        c->RebuildStructure(rec);
        ExpectPoint(c->GetRail1().GetHead(), 0, 0);
        ExpectPoint(c->GetRail1().GetTail(), 4000, 0);
    }
    // A positive value moves side A away from side B and a negative one towards it. With -500 it
    // would go 5000 units, far past side B, and is stopped at side B's y of 1000.
    struct Side {
        int sideA;
        int yA;
    } sides[] = {{50, -500}, {-50, 500}, {-500, 1000}};
    for (const Side& k : sides) {
        SCOPED_TRACE(k.sideA);
        CNrvPOppoiste* c = Band(1);
        OVERLAP_PARA rec;
        rec.nSideA = k.sideA;
        c->RebuildStructure(rec);
        for (const CTPoint& p : Vec(c->GetRail1())) EXPECT_NEAR(p.y, k.yA, 2);
        // Widening one side must leave the other rail where it was.
        for (const CTPoint& p : Vec(c->GetRail2())) EXPECT_NEAR(p.y, 1000, 2);
        const std::vector<CTPoint> lines = Vec(c->GetDirLines());
        ASSERT_EQ(lines.size(), 2u);
        ExpectPoint(lines[1], 2000, 1400);  // the side-B end stays
    }
}

TEST_F(Column, ScaleSegmentsRebuildTheSameLinesOnUnchangedRails)
{
    CNrvPOppoiste* c = Add({CTPoint(0, 0), CTPoint(800, -600, 3), CTPoint(2200, -600, 3), CTPoint(3000, 0, 2),
                            CTPoint(3800, 600, 3), CTPoint(5200, 600, 3), CTPoint(6000, 0)},
                           {CTPoint(0, 2000), CTPoint(6000, 2000)});
    c->SetDirectionLines(Points({CTPoint(1500, -1500), CTPoint(1500, 2500), CTPoint(4500, -1500),
                                 CTPoint(4500, 2500), CTPoint(9000, -100), CTPoint(9000, 100)}));
    // Fitting comes first because rebuilding gives the lines the fitted overhang; lines with
    // another overhang could not come back unchanged.
    c->FitDirectionLinesToRails();
    const std::vector<CTPoint> before = Vec(c->GetDirLines());
    c->BuildScaleSegments();
    const std::vector<SEGMENT_POS> segs = [&] {
        std::vector<SEGMENT_POS> v;
        for (POSITION p = c->GetScaleSegments().GetHeadPosition(); p;) v.push_back(c->GetScaleSegments().GetNext(p));
        return v;
    }();
    // Three lines with two ends each, including the line at 9000 beyond both rails. Segments count
    // from 1: on rail 1 the line at 1500 lies on the first curve and the one at 4500 on the
    // second, while rail 2 has a single section. The entries alternate between rail 1 and rail 2.
    ASSERT_EQ(segs.size(), 6u);
    EXPECT_EQ(segs[0].segment, 1);
    EXPECT_EQ(segs[2].segment, 2);
    EXPECT_EQ(segs[1].segment, 1);
    c->RebuildDirectionLinesFromSegments();
    const std::vector<CTPoint> after = Vec(c->GetDirLines());
    ASSERT_EQ(after.size(), before.size());
    // A few units are allowed because the points are found again from fractions along a curve.
    for (size_t i = 0; i < after.size(); ++i) ExpectPoint(after[i], before[i].x, before[i].y, 3);
}

TEST_F(Column, ALineMissingARailKeepsItsPointsWhenTheLinesAreRebuilt)
{
    CNrvPOppoiste* c = Band();
    // The line at 1000 crosses both rails and is rebuilt with an overhang of 200, so its end goes
    // from -400 to -200. The line at 9000 meets neither rail, has no place on them to be rebuilt
    // from, and keeps its points.
    c->SetDirectionLines(Points({CTPoint(1000, -400), CTPoint(1000, 1400), CTPoint(9000, -400), CTPoint(9000, 1400)}));
    c->BuildScaleSegments();
    c->RebuildDirectionLinesFromSegments();
    const std::vector<CTPoint> v = Vec(c->GetDirLines());
    ASSERT_EQ(v.size(), 4u);
    ExpectPoint(v[0], 1000, -200, 1);
    ExpectPoint(v[2], 9000, -400);
    ExpectPoint(v[3], 9000, 1400);
}

TEST_F(Column, ReversingTwiceRestoresRailsLinesAndStitches)
{
    CNrvPOppoiste* c = Band(1);
    CStitchPos first = St(1, 1), last = St(2, 2);
    // Reversing a stitch list exchanges the flags on its ends, so they are set here to show that a
    // second reversal brings them back.
    first.bFirst = 1;
    last.bLast = 1;
    c->GetStitch()->m_listStitch.AddTail(first);
    c->GetStitch()->m_listStitch.AddTail(last);
    // Comparing whole records covers rails, lines, start, end and stitches in one step.
    const Bytes before = Stored([&](CArchive& ar) { c->Serialize(ar); });
    c->ReverseDirection();
    EXPECT_EQ(c->GetRail1().GetHead().x, 4000);
    EXPECT_EQ(Stitches(*c)[0].x, 2);
    CTPoint s, e;
    c->GetStartEndPoints(s, e);
    // After one reversal the start lies on the new head of rail 1, the former tail.
    EXPECT_EQ(s.x, 4000);
    c->ReverseDirection();
    const Bytes after = Stored([&](CArchive& ar) { c->Serialize(ar); });
    EXPECT_EQ(after, before) << "first difference at byte " << FirstDifference(after, before);
}

// ---- Transforms -------------------------------------------------------------------------------

TEST_F(Column, ShearMovesTheStartWithSideA)
{
    CNrvPOppoiste* c = Band(1);
    // Side A at y 0 lies 1000 from the fixed height 1000, so the factor 0.5 moves it by 500, here
    // to the left. The start must go with it.
    c->SlantOutline(0.5, 1000.0);
    CTPoint s, e;
    c->GetStartEndPoints(s, e);
    ExpectPoint(s, c->GetRail1().GetHead().x, c->GetRail1().GetHead().y);
    EXPECT_EQ(c->GetRail1().GetHead().x, -500);
    ExpectPoint(e, c->GetRail2().GetTail().x, c->GetRail2().GetTail().y);
}

TEST_F(Column, ScaleByDeltaWithoutChangeRefitsTheLinesAndResetsStartAndEnd)
{
    CNrvPOppoiste* c = Band(1);
    // Points away from the rails, to show that scaling puts start and end back on the column's
    // corners even when the size does not change.
    c->SetStartEndPoints(CTPoint(77, 77), CTPoint(88, 88));
    c->ScaleByDelta(CRect(0, 0, 4000, 0), 0, 0);  // a flat rectangle: the y axis stays
    EXPECT_EQ(c->GetRail1().GetTail().x, 4000);
    CTPoint s, e;
    c->GetStartEndPoints(s, e);
    ExpectPoint(s, 0, 0);
    ExpectPoint(e, 4000, 1000);
    // The line began with an overhang of 400 and is refitted to 200, so its ends move from -400
    // and 1400 to -200 and 1200.
    const std::vector<CTPoint> v = Vec(c->GetDirLines());
    ExpectPoint(v[0], 2000, -200, 1);
    ExpectPoint(v[1], 2000, 1200, 1);
}

TEST_F(Column, SkewWithAFlatRectangleLeavesThePoints)
{
    CNrvPOppoiste* c = Band();
    // The rectangle has no height to measure the skew against, so a drag of 100 has no effect.
    c->SkewByHandle(CRect(0, 5, 4000, 5), 1, CTPoint(0, 0), CTPoint(100, 0), 0);
    EXPECT_EQ(c->GetRail1().GetHead().x, 0);
    c->SkewByHandle(CRect(0, 0, 4000, 1000), 1, CTPoint(100, 0), CTPoint(0, 0), 0);
    EXPECT_EQ(c->GetRail1().GetHead().x, -100);  // on the top edge: moved by the drag
    EXPECT_EQ(c->GetRail2().GetHead().x, 0);     // on the bottom edge: stays
}

// ---- Node editing -----------------------------------------------------------------------------

TEST_F(Column, NodeDragKeepsEveryLineAtItsSegmentAndFraction)
{
    CNrvPOppoiste* c = Band();
    c->SetDirectionLines(Points({CTPoint(1000, -200), CTPoint(1000, 1200), CTPoint(3000, -200), CTPoint(3000, 1200)}));
    // Records where each line meets the rails before the drag, as a section number and a fraction
    // along it.
    c->BuildScaleSegments();
    std::vector<SEGMENT_POS> before;
    for (POSITION p = c->GetScaleSegments().GetHeadPosition(); p;) before.push_back(c->GetScaleSegments().GetNext(p));
    POSITION mid = c->GetRail1().FindIndex(1);
    c->GetRail1().GetAt(mid).bSelect = 1;
    DRAW_PARA dp = Context();
    // The last argument names what is dragged: 1 for rail nodes, 2 for control points, 3 for
    // direction line ends. The selected points move by the difference of the two positions, here
    // 600 and -800.
    c->CommitNodeEdit(&dp, CTPoint(2000, 0), CTPoint(2600, -800), 1);
    ExpectPoint(c->GetRail1().GetAt(mid), 2600, -800);
    // Measured anew from the lines after the drag, so it tests the lines themselves and not
    // remembered segments.
    c->BuildScaleSegments();
    std::vector<SEGMENT_POS> after;
    for (POSITION p = c->GetScaleSegments().GetHeadPosition(); p;) after.push_back(c->GetScaleSegments().GetNext(p));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].segment, before[i].segment);
        EXPECT_NEAR(after[i].fraction, before[i].fraction, 0.01);
    }
}

TEST_F(Column, DraggingASmoothHandleKeepsTheFarHandleInLine)
{
    // Type 3 marks control points and type 2 the smooth node at (2000, 0), whose two handles must
    // stay on one straight line.
    CNrvPOppoiste* c = Add({CTPoint(0, 0), CTPoint(500, -300, 3), CTPoint(1500, -300, 3), CTPoint(2000, 0, 2),
                            CTPoint(2500, 300, 3), CTPoint(3500, 300, 3), CTPoint(4000, 0)},
                           {CTPoint(0, 2000), CTPoint(4000, 2000)});
    c->GetRail1().GetAt(c->GetRail1().FindIndex(2)).bSelect = 1;
    DRAW_PARA dp = Context();
    // Moves the selected handle by -400 in y, from -300 to -700; the node itself stays.
    c->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(0, -400), 2);
    const std::vector<CTPoint> v = Vec(c->GetRail1());
    const CTPoint n = v[3], h = v[2], far = v[4];
    EXPECT_EQ(h.y, -700);
    // The cross product is 0 when handle, node and far handle are in line. Divided by the first
    // handle's length, it is the far handle's distance from that line, which may be 0.2 percent of
    // its length.
    const double cross = double(h.x - n.x) * (far.y - n.y) - double(h.y - n.y) * (far.x - n.x);
    EXPECT_NEAR(cross / g_DistOfTwoPoint(h, n), 0.0, g_DistOfTwoPoint(far, n) * 0.002);
    // The far handle turns but keeps its length, the square root of 500 squared plus 300 squared,
    // about 583.
    EXPECT_NEAR(g_DistOfTwoPoint(far, n), std::hypot(500.0, 300.0), 2.0);
}

// Picking a control point of one rail lets go of a control picked on the other, so a drag moves
// only the one picked last.
TEST_F(Column, PickingAControlPointReleasesTheOtherRailsControl)
{
    CNrvPOppoiste* c = Add({CTPoint(0, 0), CTPoint(500, -300, 3), CTPoint(1500, -300, 3), CTPoint(2000, 0)},
                           {CTPoint(0, 2000), CTPoint(500, 2300, 3), CTPoint(1500, 2300, 3), CTPoint(2000, 2000)});
    DRAW_PARA dp = Context();
    ASSERT_EQ(c->HitTestHandles(&dp, CTPoint(500, 2300), 2, 0), 1);
    EXPECT_EQ(Vec(c->GetRail2())[1].bSelect, 1);
    ASSERT_EQ(c->HitTestHandles(&dp, CTPoint(1500, -300), 2, 0), 1);
    EXPECT_EQ(Vec(c->GetRail1())[2].bSelect, 1);
    EXPECT_EQ(Vec(c->GetRail2())[1].bSelect, 0);
    // If the control on rail 2 were still selected, this drag of -400 would take it from 2300 to
    // 1900.
    c->CommitNodeEdit(&dp, CTPoint(1500, -300), CTPoint(1500, -700), 2);
    EXPECT_EQ(Vec(c->GetRail1())[2].y, -700);
    EXPECT_EQ(Vec(c->GetRail2())[1].y, 2300);
}

TEST_F(Column, ADirectionLineDraggedAcrossARailTwiceIsRefused)
{
    // Rail 1 has a step at x 2000, so a slanted line can meet it more than once.
    CNrvPOppoiste* c = Add({CTPoint(0, 0), CTPoint(2000, 0), CTPoint(2000, -2000), CTPoint(4000, -2000)},
                           {CTPoint(0, 1000), CTPoint(4000, 1000)});
    c->SetDirectionLines(Points({CTPoint(1000, -400, 0, 1), CTPoint(1000, 1400)}));
    DRAW_PARA dp = Context();
    // From (1000, 1400) to (3000, -2400) the line meets rail 1 near (1737, 0), at (2000, -500) and
    // near (2789, -2000). Its place on the rail would be ambiguous, so the end goes back and no
    // stitches are made.
    c->CommitNodeEdit(&dp, CTPoint(1000, -400), CTPoint(3000, -2400), 3);
    ExpectPoint(c->GetDirLines().GetHead(), 1000, -400);
    EXPECT_EQ(lib.calls, 0);

    // The refused end is still selected and at its old place, so the same start point works again.
    // This line meets each rail once, and the stitches are generated.
    c->CommitNodeEdit(&dp, CTPoint(1000, -400), CTPoint(1500, -400), 3);
    EXPECT_EQ(lib.calls, 1);
    // The line's direction is (500, 1800) with a length of about 1868, so an overhang of 200 is
    // about 193 in y: the ends lie near -193 and 1193.
    const std::vector<CTPoint> v = Vec(c->GetDirLines());
    // Refitted: the ends lie 200 beyond the rails along the dragged line.
    EXPECT_NEAR(v[0].y, -200 * 1800 / std::hypot(500.0, 1800.0), 2);
    EXPECT_NEAR(v[1].y, 1000 + 200 * 1800 / std::hypot(500.0, 1800.0), 2);
}

TEST_F(Column, CtrlClickInsertsADirectionLineInPlaceUnlessItCrossesAnother)
{
    CNrvPOppoiste* c = Band();
    c->SetDirectionLines(Points({CTPoint(1000, -200), CTPoint(1000, 1200), CTPoint(3000, -200), CTPoint(3000, 1200)}));
    DRAW_PARA dp = Context(CTPoint(2000, 0), MK_CONTROL);
    // The new line takes its place between the lines at 1000 and 3000, not at the end of the list,
    // and regenerates the stitches once. It reaches 400 beyond the rails.
    EXPECT_EQ(c->InsertNode(&dp, 0), 1);
    std::vector<CTPoint> v = Vec(c->GetDirLines());
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, 1000);
    ExpectPoint(v[2], 2000, -400, 1);
    ExpectPoint(v[3], 2000, 1400, 1);
    EXPECT_EQ(v[4].x, 3000);
    EXPECT_EQ(lib.calls, 1);

    CNrvPOppoiste* slanted = Band();
    // This line passes through (2000, 500), so a straight line up from the same click would cross
    // it; the insertion is refused and the list left alone.
    slanted->SetDirectionLines(Points({CTPoint(1500, -200), CTPoint(2500, 1200)}));
    EXPECT_EQ(slanted->InsertNode(&dp, 0), 0);
    EXPECT_EQ(slanted->GetDirLines().GetCount(), 2);

    // Without Ctrl a node goes into the rail under the cursor.
    DRAW_PARA plain = Context(CTPoint(1000, 0));
    EXPECT_EQ(slanted->InsertNode(&plain, 1), 1);
    CList<CTPoint, CTPoint> anchors;
    // Counts anchors only, so control points that may come with the new node do not matter.
    g_CopyAnchorPoints(slanted->GetRail1(), anchors);
    EXPECT_EQ(anchors.GetCount(), 4);
}

TEST_F(Column, DeletingOneEndDropsTheWholeLine)
{
    CNrvPOppoiste* c = Band();
    c->SetDirectionLines(Points({CTPoint(1000, -200), CTPoint(1000, 1200), CTPoint(3000, -200),
                                 CTPoint(3000, 1200, 0, 1)}));
    DRAW_PARA dp = Context();
    // The only selected point is a direction line end, so the rails lose nothing.
    EXPECT_EQ(c->DeleteLeavesTooFewNodes(), 0);
    // Only the fourth point is selected, but a line needs both ends, so the third goes with it.
    EXPECT_EQ(c->DeleteSelectedNodes(&dp, 1), 1);
    const std::vector<CTPoint> v = Vec(c->GetDirLines());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, 1000);
    EXPECT_EQ(v[1].x, 1000);

    // Two of the three nodes of rail 1 would go, leaving one, which is too few for a rail.
    c->GetRail1().GetHead().bSelect = 1;
    c->GetRail1().GetTail().bSelect = 1;
    EXPECT_EQ(c->DeleteLeavesTooFewNodes(), 1);
}

TEST_F(Column, PickingDirectionLineEndsNeedsThemShown)
{
    CNrvPOppoiste* c = Band(1);
    DRAW_PARA dp = Context();
    dp.dScale = 10.0;
    g_bShapeShowDirection = 0;
    EXPECT_EQ(c->HitTestHandles(&dp, CTPoint(2000, -400), 3, 0), 0);
    // A refused pick must not leave a selection behind either, or the next drag would move a
    // hidden point.
    for (const CTPoint& p : Vec(c->GetDirLines())) EXPECT_EQ(p.bSelect, 0);
    g_bShapeShowDirection = 1;
    EXPECT_EQ(c->HitTestHandles(&dp, CTPoint(2000, -400), 3, 0), 1);
    EXPECT_EQ(c->GetDirLines().GetHead().bSelect, 1);
    int kind = 0;
    // Reports the kind of point found: 3 for a direction line end and, below, 1 for a rail node.
    EXPECT_EQ(c->HitTestNodes(&dp, CTPoint(2000, 1400), kind), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(c->HitTestNodes(&dp, CTPoint(2000, 0), kind), 1);
    EXPECT_EQ(kind, 1);

    // An object no longer in the design picks nothing.
    CList<CTPoint, CTPoint> a = Points({CTPoint(0, 0), CTPoint(1, 0)}), b = Points({CTPoint(0, 1), CTPoint(1, 1)});
    // It points to the design but was never put in the object list, so even a click exactly on a
    // node finds nothing.
    CNrvPOppoiste loose(&style, a, b, 0);
    EXPECT_EQ(loose.HitTestHandles(&dp, CTPoint(0, 0), 1, 0), 0);
}

// ---- Two-side column --------------------------------------------------------------------------

class Twain : public Column {
protected:
    // The base fixture is built first, so the fake is already current when this table is replaced.
    // The same Create serves both column types.
    TWAIN_STITCH_LIBRARY savedTwain = g_TwainStitchLibrary;
    Twain() { g_TwainStitchLibrary = {FakeColumn::Create}; }
    ~Twain() override { g_TwainStitchLibrary = savedTwain; }

    // Straight side lines 1000 apart from x 0 to 4000, held by the design.
    CNrvPTwain* Band()
    {
        // Hides the base fixture's Band. There is no choice of building lines here, as this column
        // starts without direction lines.
        auto ra = Points({CTPoint(0, 0), CTPoint(2000, 0), CTPoint(4000, 0)});
        auto rb = Points({CTPoint(0, 1000), CTPoint(2000, 1000), CTPoint(4000, 1000)});
        auto* c = new CNrvPTwain(&style, ra, rb);
        c->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(c);
        c->RecalcBounds();
        return c;
    }
};

TEST_F(Twain, RecordAgainstHandWrittenBytesAndOnlyVersionZero)
{
    const std::vector<CTPoint> a = {CTPoint(100, 200, 0, 1), CTPoint(5000, 200, 0)};
    const std::vector<CTPoint> b = {CTPoint(100, 1200, 2), CTPoint(5000, 1200, 0)};
    const std::vector<CTPoint> lines = {CTPoint(2500, -200), CTPoint(2500, 1600)};
    auto ra = Points({a[0], a[1]}), rb = Points({b[0], b[1]});
    CNrvPTwain c(&style, ra, rb);
    // Side lines alone give no direction lines; start and end are set from the first node of side
    // 1 and the last node of side 2.
    EXPECT_EQ(c.GetDirLines().GetCount(), 0);
    CTPoint s, e;
    c.GetStartPoint(s);
    c.GetEndPoint(e);
    ExpectPoint(s, 100, 200);
    ExpectPoint(e, 5000, 1200);
    c.SetDirectionLines(Points({lines[0], lines[1]}));
    c.SetColorIndex(5);
    c.SetStartEndPoints(CTPoint(1, 2, 0, 1), CTPoint(3, 4, 2, 0));
    CStitchFillType fill;
    c.GetFillType(fill);
    CStitchEffect effect;
    c.GetEffect(effect);
    CStitchConnectType links;
    c.GetConnectType(links);
    c.GetStitch()->m_listStitch.AddTail(St(7, 8, 31, 8));

    const Bytes all = Stored([&](CArchive& ar) { c.Serialize(ar); });
    const Bytes base = Stored([&](CArchive& ar) { c.CNrvPrimitive::Serialize(ar); });
    Bytes expected = base;
    // The layout is that of the other column, so the same helper writes the expected bytes.
    PutBytes(expected, ColumnClassPart(0, a, b, lines, CTPoint(1, 2, 0, 1), CTPoint(3, 4, 2, 0), 0, links, fill,
                                       effect, 5, {St(7, 8, 31, 8)}));
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    // Created from its runtime class, which is how MFC makes objects while loading an archive, so
    // the record must fill a default-built column completely.
    CNrvPrimitive* made = dynamic_cast<CNrvPrimitive*>(RUNTIME_CLASS(CNrvPTwain)->CreateObject());
    ASSERT_NE(dynamic_cast<CNrvPTwain*>(made), nullptr);
    Loaded(all, [&](CArchive& ar) { made->Serialize(ar); });
    EXPECT_EQ(made->GetStitch()->m_nColorIndex, 5);
    EXPECT_EQ(Stored([&](CArchive& ar) { made->Serialize(ar); }), all);
    delete made;

    // The two-rail column's version 1 is not this object's.
    Bytes v1 = all;
    // The other column type accepts version 1, but here it must be refused.
    v1[base.size()] = 1;
    CNrvPTwain refused;
    EXPECT_EQ(record_test::LoadCause(v1, refused), (int)CArchiveException::badSchema);

    CList<CTPoint, CTPoint> empty;
    EXPECT_TRUE(record_test::Throws<CInvalidArgException>([&] { CNrvPTwain(&style, empty, rb); }));
}

// Column objects refuse a motif fill through the setter; a stored design may still carry one.
struct TwainProbe : CNrvPTwain {
    using CNrvPTwain::CNrvPTwain;
    // Gives direct access to the fill, so a type can be set that the setter would turn down.
    CStitchFillType& Fill() { return m_FillType; }
};

TEST_F(Twain, GenerationUsesTheTwoSideCallAndKeepsStitchesOnFailure)
{
    auto ra = Points({CTPoint(0, 0), CTPoint(2000, 0), CTPoint(4000, 0)});
    auto rb = Points({CTPoint(0, 1000), CTPoint(2000, 1000), CTPoint(4000, 1000)});
    TwainProbe probe(&style, ra, rb);
    TwainProbe* c = &probe;
    c->SetDirectionLines(Points({CTPoint(1000, -100), CTPoint(1000, 1100)}));
    c->GenerateStitches();
    EXPECT_EQ(lib.calls, 1);
    EXPECT_EQ(lib.rail1.size(), 3u);
    EXPECT_EQ(lib.lines.size(), 2u);
    ASSERT_EQ(c->GetStitchCount(), 2);

    // Three stitches, a number that no library answer in this test has, so a replaced list cannot
    // be mistaken for the kept one.
    c->GetStitch()->m_listStitch.RemoveAll();
    c->GetStitch()->m_listStitch.AddTail(St(1, 1));
    c->GetStitch()->m_listStitch.AddTail(St(2, 2));
    c->GetStitch()->m_listStitch.AddTail(St(3, 3));
    // The colour is part of the stored list, so it is set to the column's colour before the bytes
    // are taken; otherwise it might differ for reasons unrelated to the stitches.
    c->GetStitch()->SetColorIndex(c->GetColorIndex());
    const auto kept = Stored([&](CArchive& ar) { c->GetStitch()->Serialize(ar); });
    struct Case {
        int result;
        std::vector<CStitchPos> answer;
        int stitchType;
    };
    // A failure that still delivers a stitch, a success that delivers none, and a fill type that
    // is not generated.
    for (const Case& k : {Case{0, {St(9, 9)}, FILL_TATAMI}, Case{1, {}, FILL_TATAMI}, Case{1, {St(9, 9)}, FILL_MOTIF}}) {
        lib.result = k.result;
        lib.answer = k.answer;
        c->Fill().m_nStitchType = k.stitchType;
        c->GenerateStitches();
        // Both ways of starting the generation have to keep the old stitches.
        c->GenerateStitchesForCommand();
        EXPECT_EQ(Stored([&](CArchive& ar) { c->GetStitch()->Serialize(ar); }), kept) << k.result << " " << k.stitchType;
    }
}

TEST_F(Twain, FittingMovesLinesOntoTheSidesAndOneHundredBeyond)
{
    CNrvPTwain* c = Band();
    // Two lines and a stray point; the second line misses side 1 and starts at its nearest point.
    c->SetDirectionLines(Points({CTPoint(1000, -50), CTPoint(1000, 1050), CTPoint(4500, 500), CTPoint(2500, 1500),
                                 CTPoint(9, 9)}));
    // The second line meets side 2 at (3500, 1000) but not side 1, whose nearest point is (4000,
    // 0). Between these two it is about 1118 long, so pushing out by 100 means 45 in x and 89 in
    // y.
    c->FitDirectionLinesToRails();
    const auto v = Vec(c->GetDirLines());
    // Five points went in; the last one has no partner and is dropped.
    ASSERT_EQ(v.size(), 4u);
    ExpectPoint(v[0], 1000, -100);
    ExpectPoint(v[1], 1000, 1100);
    // (4000, 0) to (3500, 1000), each end pushed out by 100 along the line.
    ExpectPoint(v[2], 4045, -89, 2);
    ExpectPoint(v[3], 3455, 1089, 2);
}

TEST_F(Twain, DeletingRemovesOneDirectionLineOrRefitsAfterANodeGoes)
{
    CNrvPTwain* c = Band();
    DRAW_PARA dp = Context();
    // Replaces the direction lines with three lines at x 500, 1500 and 3000. The numbers are point
    // indices, so 0 and 1 are the first line, 2 and 3 the second, 4 and 5 the third.
    auto threeLines = [&](std::initializer_list<int> selected) {
        std::vector<CTPoint> pts = {CTPoint(500, -100),  CTPoint(500, 1100),  CTPoint(1500, -100),
                                    CTPoint(1500, 1100), CTPoint(3000, -100), CTPoint(3000, 1100)};
        for (int i : selected) pts[i].bSelect = 1;
        CList<CTPoint, CTPoint> l;
        for (const CTPoint& p : pts) l.AddTail(p);
        c->SetDirectionLines(l);
    };
    threeLines({});
    // With nothing selected there is no change, and no stitches are generated.
    EXPECT_EQ(c->DeleteSelectedNodes(&dp, 0), 0);
    EXPECT_EQ(lib.calls, 0);

    threeLines({3});
    EXPECT_NE(c->DeleteSelectedNodes(&dp, 0), 0);
    auto v = Vec(c->GetDirLines());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].x, 500);
    EXPECT_EQ(v[2].x, 3000);

    // Points of the second and the third line are selected, but one call removes only the first
    // line that has a selected end. The line at 3000 stays.
    threeLines({2, 5});
    c->DeleteSelectedNodes(&dp, 0);
    v = Vec(c->GetDirLines());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, 500);
    EXPECT_EQ(v[3].x, 3000);

    // A side node goes: every line is refitted 100 beyond the sides.
    threeLines({});
    // A reference to the column's own rail, so the selection below acts on the object and the
    // count can be read from it after the edit.
    CList<CTPoint, CTPoint>& r1 = c->GetRail1();
    POSITION mid = r1.FindIndex(1);
    r1.GetAt(mid).bSelect = 1;
    EXPECT_NE(c->DeleteSelectedNodes(&dp, 0), 0);
    EXPECT_EQ(r1.GetCount(), 2);
    v = Vec(c->GetDirLines());
    ASSERT_EQ(v.size(), 6u);
    // Even indices are ends on side 1, 100 above y 0; odd ones are on side 2, 100 below y 1000.
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i].y, i % 2 ? 1100 : -100, 1) << i;
}

TEST_F(Twain, HandleScalingWithoutRegenerationLeavesStitchesAndBounds)
{
    CNrvPTwain* c = Band();
    c->SetDirectionLines(Points({CTPoint(1000, -100), CTPoint(1000, 1100)}));
    c->GetStitch()->m_listStitch.AddTail(St(5, 5));
    RECT before;
    c->GetBounds(before);
    const auto railBefore = Vec(c->GetRail1());
    const auto linesBefore = Vec(c->GetDirLines());
    // The rails and direction lines change, while the stitches and the bounds keep their old state
    // and the library is not called. After such a call the bounds do not describe the new rails.
    c->ScaleByHandle(RECT{0, 0, 4000, 1000}, 5, 4000, 4000, 0, 0);
    RECT after;
    c->GetBounds(after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(lib.calls, 0);
    ASSERT_EQ(c->GetStitchCount(), 1);
    const auto railAfter = Vec(c->GetRail1());
    const auto linesAfter = Vec(c->GetDirLines());
    // Either coordinate may change; the test asks only that the last rail node and the line end
    // have moved.
    EXPECT_TRUE(railAfter[2].x != railBefore[2].x || railAfter[2].y != railBefore[2].y);
    EXPECT_TRUE(linesAfter[1].x != linesBefore[1].x || linesAfter[1].y != linesBefore[1].y);
}

TEST_F(Twain, ASelectedSideLinePairDrawsInTheSelectedColourInTheSelectMode)
{
    constexpr COLORREF kGrey = 0xC0C0C0;
    const int savedMode = g_nWorkMode;
    g_nColorSolution = 1;
    g_SetColorSolutionDefaults(1);
    // The pens are made from the colours, so they are rebuilt after the defaults have been set.
    g_RebuildColorPens();
    // A colour of its own for the object, so that a side line drawn in the thread colour would not
    // match either expected colour.
    style.m_Palette[3].Color = 0x00AA00;
    auto ra = Points({CTPoint(1000, 3000), CTPoint(10000, 3000)});
    auto rb = Points({CTPoint(1000, 8000), CTPoint(10000, 8000)});
    CNrvPTwain c(&style, ra, rb);
    c.SetColorIndex(3);
    c.SetSelected(1);
    c.RecalcBounds();
    // The stitch-line option would give the outline pen; selection in the select mode wins.
    struct Case {
        // Mode 100 is the select mode. The selected colour needs that mode and an unlocked object;
        // a lock or another mode gives the outline colour although the column is still selected.
        int mode, locked;
        COLORREF want;
        const char* png;
    } cases[] = {{100, 0, (COLORREF)g_clrSelected, "twain_selected"},
                 {100, 1, (COLORREF)g_clrOutline, "twain_locked"},
                 {101, 0, (COLORREF)g_clrOutline, "twain_other_mode"}};
    for (const Case& k : cases) {
        g_nWorkMode = k.mode;
        c.SetLocked(k.locked);
        PainterCanvas canvas{120, 120, kGrey};
        canvas.dp.rcVisible = CRect(0, 0, 120, 120);
        // 120 pixels show 12000 units, so one pixel is 100 units, and the side lines at y 3000 and
        // 8000 fall on pixel rows 30 and 80.
        canvas.dp.rcClip = CRect(0, 0, 12000, 12000);
        canvas.dp.rcVisibleDesign = CRect(0, 0, 12000, 12000);
        canvas.dp.bShowOutline = 1;
        canvas.dp.bShowStitchLines = 1;
        c.Draw(&canvas.dp);
        canvas.Save(k.png);
        EXPECT_EQ(canvas.At(50, 30), k.want) << k.png;
        EXPECT_EQ(canvas.At(50, 80), k.want) << k.png;
        // Between the side lines the background must show, so no filling or connecting line is
        // drawn there.
        EXPECT_EQ(canvas.At(50, 55), kGrey) << k.png;
    }
    g_nWorkMode = savedMode;
}

// A corner counts for rounding when the signed angle from its next point to its previous point is
// below 150 degrees, as on a running line: a shallow bend counts one way round and not the other,
// on either rail of both column objects.
TEST_F(Twain, CornerRoundingCountsTheSignedAngleFromNextToPrevious)
{
    // For a bend of 350 the next point lies at about 10 degrees and the previous at 180, giving
    // 170, which is not below 150. For -350 the signed angle is -170, which is. Bends of 4000 and
    // -4000 give about 117 and -117, and both count.
    struct Case {
        int bend;  // y of the rail's third node; the first two lie on y 0
        int want;
    } cases[] = {{350, 0}, {-350, 1}, {4000, 1}, {-4000, 1}};
    for (const Case& k : cases) {
        for (int rail : {1, 2}) {
            auto bent = Points({CTPoint(0, 0), CTPoint(2000, 0), CTPoint(4000, k.bend)});
            auto straight = Points({CTPoint(0, 6000), CTPoint(2000, 6000), CTPoint(4000, 6000)});
            // Both column types are held through their common base, so the same check runs on
            // each.
            std::unique_ptr<CNrvColumnBase> objects[] = {
                std::make_unique<CNrvPOppoiste>(&style, rail == 1 ? bent : straight, rail == 1 ? straight : bent, 0),
                std::make_unique<CNrvPTwain>(&style, rail == 1 ? bent : straight, rail == 1 ? straight : bent)};
            for (auto& c : objects) {
                CList<CTPoint, CTPoint>& r = rail == 1 ? c->GetRail1() : c->GetRail2();
                // Selects the middle node, the only one with a neighbour on both sides and so with
                // a corner.
                r.GetAt(r.FindIndex(1)).bSelect = 1;
                EXPECT_EQ(c->CanRoundCorners(), k.want) << k.bend << " rail " << rail << " "
                                                        << c->GetRuntimeClass()->m_lpszClassName;
            }
        }
    }
}

// ---- Flagged fill edits -------------------------------------------------------------------------

namespace {

// The nine contour values in record order.
std::vector<int> ContourValues(const CStitchContour& c)
{
    return {c.m_bChordSpacing, c.m_nTipType,     c.m_nStitchLength, c.m_nSpacing,     c.m_nOffsetFactor,
            c.m_nRandomFactor, c.m_nChisel,      c.m_nMinStitch,    c.m_nChordSpacing};
}

}  // namespace

// A contour column copies value 1 and values 2-7 under their own flags; values 8 and 9 come only
// with value 1's flag and a new value 1 that is on, whatever their own flags say.
TEST_F(Column, FlaggedContourEditTakesValuesEightAndNineOnlyWithTheChordSwitchOn)
{
    using F = int CStitchContourData::*;
    // Same order as the values, so value v is at index v - 1. The names are easy to mix up: here
    // m_bChordSpacingOn is the flag of the switch, value 1, and m_bChordSpacing is the flag of the
    // spacing, value 9, while in the values themselves m_bChordSpacing is the switch.
    const F flagOf[9] = {&CStitchContourData::m_bChordSpacingOn, &CStitchContourData::m_bTipType,
                         &CStitchContourData::m_bStitchLength,   &CStitchContourData::m_bSpacing,
                         &CStitchContourData::m_bOffsetFactor,   &CStitchContourData::m_bRandomFactor,
                         &CStitchContourData::m_bChisel,         &CStitchContourData::m_bMinStitch,
                         &CStitchContourData::m_bChordSpacing};
    const struct Row {
        const char* name;
        std::vector<int> flags;  // values (from 1) whose flag is set
        int newSwitch;           // the given value 1
        std::vector<int> copied; // values (from 1) that change
    } rows[] = {
        {"switch turned on", {1}, 1, {1, 8, 9}},
        {"switch turned off", {1}, 0, {1}},
        {"value 8 alone", {8}, 1, {}},
        {"value 9 alone", {9}, 1, {}},
        {"values 8 and 9 with the switch off", {1, 8, 9}, 0, {1}},
        {"value 2", {2}, 1, {2}},
        {"value 3", {3}, 1, {3}},
        {"value 4", {4}, 1, {4}},
        {"value 5", {5}, 1, {5}},
        {"value 6", {6}, 1, {6}},
        {"value 7", {7}, 1, {7}},
        {"nothing flagged", {}, 1, {}},
    };
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            CNrvPrimitive& object = *Band();
            CStitchFillType start;
            start.m_nStitchType = FILL_CONTOUR;
            // The column starts with the opposite of the given switch, so that copying value 1
            // always shows as a change.
            start.m_Contour.m_bChordSpacing = row.newSwitch ? 0 : 1;
            object.SetFillType(start);
            CStitchFillType held;
            object.GetFillType(held);
            // Column setters refuse some fill types; if contour were refused, the comparisons
            // below would say nothing.
            ASSERT_EQ(held.m_nStitchType, FILL_CONTOUR);
            CStitchFillType given = start;
            given.m_Contour.m_bChordSpacing = row.newSwitch;
            CStitchContour& g = given.m_Contour;
            g.m_nTipType = 1;
            // Each value grows by a different amount, so one copied into the wrong field does not
            // go unnoticed.
            g.m_nStitchLength += 11, g.m_nSpacing += 12, g.m_nOffsetFactor += 13, g.m_nRandomFactor += 14;
            g.m_nChisel += 15, g.m_nMinStitch += 16, g.m_nChordSpacing += 17;
            CStitchFillData mask;
            // Clears all flags first, so that the row's list alone decides what may be copied.
            mask.SetAll(0);
            for (int v : row.flags) mask.m_Contour.*flagOf[v - 1] = 1;
            object.SetFillTypeSelected(given, mask);
            CStitchFillType after;
            object.GetFillType(after);
            const std::vector<int> was = ContourValues(start.m_Contour), now = ContourValues(after.m_Contour),
                                   want = ContourValues(given.m_Contour);
            // All nine values are checked in each row: the listed ones must have the new value and
            // the others must still have the old one.
            for (int v = 1; v <= 9; ++v) {
                const bool copied = std::find(row.copied.begin(), row.copied.end(), v) != row.copied.end();
                EXPECT_EQ(now[v - 1], copied ? want[v - 1] : was[v - 1]) << "value " << v;
            }
        }
    }
}

/*
 * Tests CNrvPCentric against a fake fill library, so that what the object does itself can be
 * checked apart from stitch making. The Centric fixture swaps the global table of library
 * functions for the fake ones and puts it back afterwards; the fakes reach the fixture's
 * FakeCentric through one static pointer. The tests cover the stored record byte by byte, stitch
 * generation, masked fill parameters, bounds and drawing. CentricEdit builds on that fixture with
 * objects listed in a style and saved editing globals, for node edits, transforms, picking,
 * outlines and previews. Library call counts are used to tell whether an edit regenerated the
 * stitches.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "records/draw_pens.h"
#include "record_test_support.h"
#include "run_test_support.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

using namespace runtest;

namespace {

// 6000000 is 0x5B8D80, so a coordinate near it fills three different bytes and a wrong byte order
// or field width shows up in the record tests.
constexpr int O = 6000000;

// A recording stand-in for the fill library's centre-input calls. The side lines are the centre
// line shifted up and down by sideGap / 2 unless chosen sides are set.
struct FakeCentric {
    // Counts Create alone; Sides leaves it untouched, so asking for the side lines does not look
    // like a regeneration.
    int calls = 0;
    // This and closed hold what the last Create was given; -1 means that Create has not run since
    // the object was set up.
    int reseedAtCall = -1;
    int closed = -1;
    // What Create returns. Zero plays a failed call and keeps answer out of the list; 1 with an
    // empty answer plays a success without stitches.
    int result = 1;
    int sideGap = 300;
    // Makes Sides hand back three empty lists, the case in which the constructor must throw.
    bool degenerate = false;
    std::vector<CTPoint> chosenA, chosenB;  // side lines to give instead of the shifted line
    std::vector<CStitchPos> answer{St(0, 0), St(100, 0)};

    // The library table holds plain functions without a context argument, so they find the current
    // fake here. A reference to the pointer is returned so that the fixture can set and clear it.
    static FakeCentric*& Current() { static FakeCentric* f = nullptr; return f; }

    // Records the call, then appends the prepared stitches to out without emptying it first, so
    // whatever the caller left in the list would stay in front of them.
    static int Create(CList<CTPoint, CTPoint>&, CTypedPtrList<CObList, CDefinedSplit*>&, CTPoint, CTPoint,
                      CStitchFillType&, CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out, int closed)
    {
        FakeCentric& f = *Current();
        ++f.calls;
        f.reseedAtCall = effect.m_nReseed;
        f.closed = closed;
        if (f.result)
            for (const CStitchPos& s : f.answer) out.AddTail(s);
        return f.result;
    }
    // Gives side A above and side B below the centre line in y. With the default gap of 300 the
    // centre point (1000, 1000) gives (1000, 850) on A and (1000, 1150) on B.
    static void Sides(CList<CTPoint, CTPoint>& centre, CStitchFillType&, int, CList<CTPoint, CTPoint>& a,
                      CList<CTPoint, CTPoint>& b, CList<CTPoint, CTPoint>& corners)
    {
        FakeCentric& f = *Current();
        a.RemoveAll();
        b.RemoveAll();
        corners.RemoveAll();
        if (f.degenerate) return;
        // Only chosenA is looked at to decide, so a test that sets chosenB alone still gets the
        // shifted lines.
        if (!f.chosenA.empty()) {
            for (const CTPoint& p : f.chosenA) a.AddTail(p);
            for (const CTPoint& p : f.chosenB) b.AddTail(p);
            return;
        }
        for (POSITION p = centre.GetHeadPosition(); p;) {
            const CTPoint c = centre.GetNext(p);
            // Control points (type 3) are left out, so a curved line gets sides through its nodes
            // alone and the side ends lie level with the first and last node.
            if (c.nType == 3) continue;
            a.AddTail(CTPoint(c.x, c.y - f.sideGap / 2));
            b.AddTail(CTPoint(c.x, c.y + f.sideGap / 2));
        }
    }
};

// Must outlive the objects a test makes, since they point at style and call the fake library;
// objects local to a test body end before the fixture does.
class Centric : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeCentric lib;
    // This initializer runs before the constructor body replaces the table, so it holds the table
    // as it was before the test.
    CENTRIC_STITCH_LIBRARY saved = g_CentricStitchLibrary;

    Centric()
    {
        FakeCentric::Current() = &lib;
        g_CentricStitchLibrary = {FakeCentric::Create, FakeCentric::Sides};
    }
    // Puts the table back before clearing the pointer, so no fake function is left installed that
    // would reach through a null Current().
    ~Centric() override
    {
        g_CentricStitchLibrary = saved;
        FakeCentric::Current() = nullptr;
    }
};

// The part of the record after the base record, written out from the record's rules.
Bytes CentricClassPart(int version, int closed, const std::vector<CTPoint>& pts, CTPoint start, CTPoint end,
                       int linkMarker, const CStitchConnectType& links, CStitchFillType& fill, CStitchEffect& effect,
                       int colour, const std::vector<CStitchPos>& stitches)
{
    Bytes b;
    PutD(b, version);
    PutD(b, closed);
    // Counts are written as 16 bits, while version, closed flag and coordinates take 32.
    PutW(b, (WORD)pts.size());
    for (const CTPoint& p : pts) {
        // A point of the line has two zero bytes after its type and so takes 12 bytes: 4 + 4 + 1 +
        // 1 + 2. The selection byte comes before the type, the reverse of the CTPoint
        // constructor's arguments.
        PutD(b, p.x); PutD(b, p.y); PutB(b, p.bSelect); PutB(b, p.nType); PutB(b, 0); PutB(b, 0);
    }
    // Start and end go without the two zero bytes and take 10 bytes each.
    for (const CTPoint& p : {start, end}) {
        PutD(b, p.x); PutD(b, p.y); PutB(b, p.bSelect); PutB(b, p.nType);
    }
    PutD(b, linkMarker);
    // Only marker 0 is followed by the two link blocks. With another marker the fill data comes
    // next, so a reader that ignored the marker would take everything after it from the wrong
    // place.
    if (linkMarker == 0) {
        // links is const, so Serialize gets a local copy that it may work on.
        CStitchConnectType c = links;
        PutBytes(b, Stored([&](CArchive& ar) { c.m_LinkInside.Serialize(ar); c.m_LinkAfter.Serialize(ar); }));
    }
    PutBytes(b, Stored([&](CArchive& ar) { fill.Serialize(ar); effect.Serialize(ar); }));
    PutD(b, 0);  // stitch list version
    PutD(b, colour);
    PutW(b, (WORD)stitches.size());
    for (const CStitchPos& s : stitches) {
        PutD(b, s.x); PutD(b, s.y); PutW(b, s.nEmbedObject);
        // The order of these bytes is the stored order. Eight fields and two zero bytes follow two
        // coordinates and a 16-bit number, which makes 4 + 4 + 2 + 10 = 20 bytes a stitch.
        for (BYTE v : {s.nStitchType, s.bSelected, s.nFuncCode, s.nAttrCode, s.nStitchKind, s.nNeedle, s.bFirst, s.bLast,
                       (BYTE)0, (BYTE)0})
            PutB(b, v);
    }
    return b;
}

}  // namespace

// ---- Construction and record ------------------------------------------------------------------

TEST_F(Centric, PointRecordIsTenBytesFieldByField)
{
    // Type 3 and selection 1 differ on purpose: the last two bytes come out as 01 03, which shows
    // that the selection is stored before the type.
    CTPoint p(O, O, 3, 1);
    EXPECT_EQ(Stored([&](CArchive& ar) { p.Serialize(ar); }),
              (Bytes{0x80, 0x8D, 0x5B, 0x00, 0x80, 0x8D, 0x5B, 0x00, 0x01, 0x03}));
}

// The constructor takes colour index and fill from the style at the time it runs, then asks the
// library for the side lines and puts the start on the first point of B and the end on the last
// point of A. Changing the style later is not covered here.
TEST_F(Centric, ConstructorTakesModelDefaultsAndStartsOnTheSideLines)
{
    // Both values are set before the object is made, as the constructor is what reads them.
    style.m_nCurColorIndex = 4;
    style.m_DefFillType.m_InputCenterC.m_nWidth = 450;
    auto pts = Points({CTPoint(1000, 1000), CTPoint(5000, 1000)});
    CNrvPCentric c(&style, pts, 0);
    EXPECT_EQ(c.GetObjectType(), 12);
    EXPECT_EQ(c.GetColorIndex(), 4);
    CStitchFillType f;
    c.GetFillType(f);
    EXPECT_EQ(f.m_InputCenterC.m_nWidth, 450);
    CTPoint s, e;
    c.GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 1000);  // first point of side B
    EXPECT_EQ(s.y, 1150);
    EXPECT_EQ(e.x, 5000);  // last point of side A
    EXPECT_EQ(e.y, 850);

    // Without side lines there is no place for the start and end points, and construction throws
    // instead of leaving an object without them.
    lib.degenerate = true;
    EXPECT_TRUE(record_test::Throws<CInvalidArgException>([&] { CNrvPCentric(&style, pts, 0); }));
}

// Builds the expected bytes from the field values, compares them with what Serialize writes, then
// loads them into a fresh object and stores that again. The last step catches a field that is read
// but not kept.
TEST_F(Centric, RecordOfAnOpenCurvedLineIsTheBaseRecordThenItsOwnFields)
{
    // The points mix types 0, 2 and 3 with both selection states, so swapped or dropped flag bytes
    // cannot go unnoticed.
    const std::vector<CTPoint> line = {CTPoint(O, O, 0, 1), CTPoint(O + 300, O - 200, 3), CTPoint(O + 700, O - 200, 3),
                                       CTPoint(O + 1000, O, 2), CTPoint(O + 2000, O, 0, 1)};
    CList<CTPoint, CTPoint> pts;
    for (const CTPoint& p : line) pts.AddTail(p);
    CNrvPCentric c(&style, pts, 0);
    c.SetColorIndex(5);
    c.SetStartEndPoints(CTPoint(O + 1, O + 2, 0, 1), CTPoint(O + 3, O + 4, 2, 0));
    CStitchFillType fill;
    fill.m_nStitchType = FILL_TATAMI;
    fill.m_InputCenterC.m_nWidth = 777;
    c.SetFillType(fill);
    CStitchEffect effect;
    c.GetEffect(effect);
    c.GetStitch()->m_listStitch.AddTail(St(O + 5, O + 6, 31, 8));
    CStitchConnectType links;
    c.GetConnectType(links);

    const Bytes all = Stored([&](CArchive& ar) { c.Serialize(ar); });
    // The qualified call bypasses the override and writes the base part alone, which stands as a
    // prefix in front of the bytes built here.
    const Bytes base = Stored([&](CArchive& ar) { c.CNrvPrimitive::Serialize(ar); });
    Bytes expected = base;
    PutBytes(expected, CentricClassPart(0, 0, line, CTPoint(O + 1, O + 2, 0, 1), CTPoint(O + 3, O + 4, 2, 0), 0, links,
                                        fill, effect, 5, {St(O + 5, O + 6, 31, 8)}));
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    CNrvPCentric back;
    // The flag is set beforehand to show that loading clears it: it is not among the stored
    // fields, and a stale 1 would pin the start point of the loaded object.
    back.SetStartFixed(1);
    Loaded(all, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.IsClosed(), 0);
    ASSERT_EQ(back.GetCentreLine().GetCount(), 5);
    POSITION p = back.GetCentreLine().GetHeadPosition();
    for (const CTPoint& want : line) {
        const CTPoint got = back.GetCentreLine().GetNext(p);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.bSelect, want.bSelect);
        EXPECT_EQ(got.nType, want.nType);
    }
    CTPoint s, e;
    back.GetStartEndPoints(s, e);
    EXPECT_EQ(s.bSelect, 1);
    EXPECT_EQ(e.nType, 2);
    EXPECT_EQ(back.IsStartFixed(), 0);
    CStitchFillType f;
    back.GetFillType(f);
    EXPECT_EQ(f.m_InputCenterC.m_nWidth, 777);
    EXPECT_EQ(back.GetStitch()->m_nColorIndex, 5);
    EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), all);
}

// Covers two branches of reading: version 1 throws CArchiveException, and a nonzero link marker
// means that the link blocks are absent and the object's own links stay as they were.
TEST_F(Centric, UnknownRecordVersionIsRefusedAndALinkMarkerSkipsOnlyTheLinks)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 500, O)});
    CNrvPCentric c(&style, pts, 0);
    CStitchConnectType links;
    c.GetConnectType(links);
    CStitchFillType fill;
    fill.m_nStitchType = FILL_CONTOUR;
    CStitchEffect effect;
    effect.m_bHasSequins = 1;
    const Bytes base = Stored([&](CArchive& ar) { c.CNrvPrimitive::Serialize(ar); });

    // Apart from the version number the record is well formed, so the exception can come from the
    // version alone.
    Bytes v1 = base;
    PutBytes(v1, CentricClassPart(1, 0, {}, CTPoint(), CTPoint(), 0, links, fill, effect, 0, {}));
    CNrvPCentric refused;
    EXPECT_TRUE(record_test::Throws<CArchiveException>([&] {
        Loaded(v1, [&](CArchive& ar) { refused.Serialize(ar); });
    }));

    // Marker 1 leaves the link blocks out. The fill type, sequin flag and stitch checked below
    // stand behind that gap and come out right only if reading goes on at the right byte.
    Bytes noLinks = base;
    PutBytes(noLinks, CentricClassPart(0, 1, {CTPoint(1, 2)}, CTPoint(1, 2), CTPoint(1, 2), 1, links, fill, effect, 0,
                                       {St(7, 8)}));
    CNrvPCentric back;
    // Taken from the fresh object before loading, as these are the links it must still have
    // afterwards.
    CStitchConnectType before;
    back.GetConnectType(before);
    Loaded(noLinks, [&](CArchive& ar) { back.Serialize(ar); });
    CStitchFillType f;
    back.GetFillType(f);
    CStitchEffect e;
    back.GetEffect(e);
    CStitchConnectType after;
    back.GetConnectType(after);
    EXPECT_EQ(f.m_nStitchType, FILL_CONTOUR);
    EXPECT_EQ(e.m_bHasSequins, 1);
    // The links are compared through their stored bytes, which covers every field they write
    // without naming them.
    EXPECT_EQ(Stored([&](CArchive& ar) { after.m_LinkInside.Serialize(ar); after.m_LinkAfter.Serialize(ar); }),
              Stored([&](CArchive& ar) { before.m_LinkInside.Serialize(ar); before.m_LinkAfter.Serialize(ar); }));
    ASSERT_EQ(Stitches(back).size(), 1u);
    EXPECT_EQ(Stitches(back)[0].x, 7);
}

// Both kinds of clone are new objects that belong to the caller, which is why the test deletes
// them through the base pointer.
TEST_F(Centric, CloneCopiesTheLineAndOnlyCloneWithStitchesTheStitches)
{
    auto pts = Points({CTPoint(1, 2), CTPoint(300, 2)});
    CNrvPCentric c(&style, pts, 1);
    c.GetStitch()->m_listStitch.AddTail(St(5, 5));
    CNrvPrimitive* full = nullptr;
    CNrvPrimitive* bare = nullptr;
    c.CloneWithStitches(&full);
    c.Clone(&bare);
    auto* f = dynamic_cast<CNrvPCentric*>(full);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->IsClosed(), 1);
    EXPECT_EQ(f->GetCentreLine().GetCount(), 2);
    EXPECT_EQ(f->GetStitchCount(), 1);
    EXPECT_EQ(bare->GetStitchCount(), 0);
    delete full;
    delete bare;
}

// ---- Generation -------------------------------------------------------------------------------

TEST_F(Centric, GenerationKeepsThePreviousStitchesUnlessTheLibraryMadeNewOnes)
{
    // Five fill types never reach the library. For satin the old stitches go only if the call
    // succeeds and yields stitches; an empty success and a failure both keep them.
    struct Case {
        int type, result;
        bool answer;     // the library produces stitches
        bool replaced;   // the object ends with the library's stitches
        int calls;
    } cases[] = {
        {FILL_TOOTHBRUSH, 1, true, false, 0}, {FILL_GRID, 1, true, false, 0}, {FILL_STIPPLING, 1, true, false, 0},
        {FILL_MOTIF, 1, true, false, 0},      {FILL_TOWEL, 1, true, false, 0}, {FILL_SATIN, 1, true, true, 1},
        {FILL_SATIN, 1, false, false, 1},     {FILL_SATIN, 0, true, false, 1},
    };
    // Both entry points have to behave alike, so the whole table runs once through each.
    for (int command = 0; command < 2; ++command) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "type " << k.type << " result " << k.result << " command " << command);
            auto pts = Points({CTPoint(0, 0), CTPoint(2000, 0)});
            CNrvPCentric c(&style, pts, 1);
            c.SetColorIndex(6);
            CStitchFillType f;
            f.m_nStitchType = k.type;
            CStitchFillData typeOnly;  // the plain setter refuses some of these types here
            typeOnly.SetAll(0);
            typeOnly.m_bStitchType = 1;
            c.SetFillTypeSelected(f, typeOnly);
            // The old stitch is told from the library's by x = 11, against 0 and 100, and its
            // function code 2 shows that it was kept as it stood.
            c.GetStitch()->m_listStitch.AddTail(St(11, 12, 0, 2));  // hand-set function code
            // The list gets colour 9 while the object has 6, so the list's colour afterwards tells
            // whether generation took the list over.
            c.GetStitch()->SetColorIndex(9);
            CStitchEffect e;
            c.GetEffect(e);
            // The reseed request is set to 1 and the library must still see 0, so generation has
            // to clear it before the call and not after.
            e.m_nReseed = 1;
            c.SetEffect(e);
            // Wipes what the setup above recorded. The assignment keeps the address of lib, so
            // Current() still points at it.
            lib = FakeCentric();
            lib.result = k.result;
            if (!k.answer) lib.answer.clear();
            if (command) c.GenerateStitchesForCommand(); else c.GenerateStitches();
            EXPECT_EQ(lib.calls, k.calls);
            if (k.calls) {
                EXPECT_EQ(lib.reseedAtCall, 0);
                EXPECT_EQ(lib.closed, 1);
            }
            const auto st = Stitches(c);
            if (k.replaced) {
                ASSERT_EQ(st.size(), 2u);
                EXPECT_EQ(st[1].x, 100);
                EXPECT_EQ(c.GetStitch()->m_nColorIndex, 6);
            } else {
                ASSERT_EQ(st.size(), 1u);
                EXPECT_EQ(st[0].x, 11);
                EXPECT_EQ(st[0].nFuncCode, 2);
            }
            // The empty success is left out here: its old stitch must stay, but the test makes no
            // demand on the list's colour.
            if (k.result == 0 || !k.calls) EXPECT_EQ(c.GetStitch()->m_nColorIndex, 9);
        }
    }
}

// ---- Fill parameters --------------------------------------------------------------------------

TEST_F(Centric, MaskedFillCopyMovesRoundedEndsAndHonoursTheFlags)
{
    auto pts = Points({CTPoint(2000, 0), CTPoint(4000, 0), CTPoint(6000, 0)});
    CNrvPCentric c(&style, pts, 0);
    // Odd coordinates are chosen so that halving leaves a fraction and the rounding can be seen.
    c.SetStartEndPoints(CTPoint(1001, 0), CTPoint(7001, -3));

    CStitchFillType in;
    in.m_InputCenterC.m_bHeadRound = 1;
    in.m_InputCenterC.m_bTailRound = 1;
    in.m_InputCenterC.m_nWidth = 900;
    in.m_InputCenterC.m_bCornerRound2 = 1;
    in.m_InputCenterC.m_nCornerAngle2 = 45;
    in.m_nUnderRunLength = 222;
    CStitchFillData mask;
    mask.SetAll(0);
    // Head rounding is flagged and tail rounding is not, though both are on in the input; only the
    // start may move.
    mask.m_InputCenterC.m_bHeadRound = 1;
    mask.m_InputCenterC.m_bCornerRound2 = 1;
    mask.m_InputCenterC.m_bCornerAngle2 = 1;
    mask.m_bUnderRunLength = 1;
    c.SetFillTypeSelected(in, mask);
    CStitchFillType f;
    c.GetFillType(f);
    CTPoint s, e;
    c.GetStartEndPoints(s, e);
    // The start moves halfway to the first node: (1001 + 2000) / 2 = 1500.5, cut to 1500.
    EXPECT_EQ(s.x, 1500);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(e.x, 7001);  // tail rounding not flagged
    EXPECT_EQ(f.m_InputCenterC.m_bHeadRound, 1);
    EXPECT_EQ(f.m_InputCenterC.m_bTailRound, 0);
    // Width is 900 in the input but not flagged, so the default of 300 stays.
    EXPECT_EQ(f.m_InputCenterC.m_nWidth, 300);
    // The second corner settings keep their old values, 0 and 90, although both are flagged: the
    // masked copy does not carry them over.
    EXPECT_EQ(f.m_InputCenterC.m_bCornerRound2, 0);
    EXPECT_EQ(f.m_InputCenterC.m_nCornerAngle2, 90);
    EXPECT_EQ(f.m_nUnderRunLength, 222);

    // With the tail alone flagged the end moves to the middle between itself and the last node: x
    // is (7001 + 6000) / 2 = 6500 and y is (-3 + 0) / 2 = -1, not -2.
    CStitchFillData tail;
    tail.SetAll(0);
    tail.m_InputCenterC.m_bTailRound = 1;
    c.SetFillTypeSelected(in, tail);
    c.GetStartEndPoints(s, e);
    EXPECT_EQ(e.x, 6500);
    EXPECT_EQ(e.y, -1);  // truncated toward zero

    // A default object has no line and so no last node to move the end towards; the call throws.
    CNrvPCentric empty;
    EXPECT_TRUE(record_test::Throws<CInvalidArgException>([&] {
        empty.SetFillTypeSelected(in, tail);
    }));
}

// A flagged type brings the whole parameter block along. Without it, single flagged values are
// copied, but values that belong to the Tatami sub-mode need the sub-mode's own flag as well.
TEST_F(Centric, TypeFlagTakesTheWholeBlockAndTatamiSubModeValuesComeOnlyWithTheSubMode)
{
    auto pts = Points({CTPoint(0, 0), CTPoint(4000, 0)});
    CNrvPCentric c(&style, pts, 0);
    CStitchFillType in;
    in.m_nStitchType = FILL_TATAMI;
    in.m_Tatami.m_nSpacing = 55;
    in.m_Tatami.m_nOffsetMode = 1;
    in.m_Tatami.m_nOffsetA = 10;
    in.m_Tatami.m_nAngle = 45;
    CStitchFillData typeOnly;
    typeOnly.SetAll(0);
    // Neither spacing nor angle is flagged, yet 55 and 45 must arrive, as the type flag stands for
    // all of them.
    typeOnly.m_bStitchType = 1;
    c.SetFillTypeSelected(in, typeOnly);
    CStitchFillType f;
    c.GetFillType(f);
    EXPECT_EQ(f.m_nStitchType, FILL_TATAMI);
    EXPECT_EQ(f.m_Tatami.m_nSpacing, 55);
    EXPECT_EQ(f.m_Tatami.m_nAngle, 45);

    CStitchFillType next = in;
    next.m_Tatami.m_nOffsetMode = 0;
    next.m_Tatami.m_nOffsetA = 77;
    next.m_Tatami.m_nAngle = 30;
    next.m_Tatami.m_nSpacing = 66;
    CStitchFillData values;
    values.SetAll(0);
    // All three values are flagged without the sub-mode. Spacing does not depend on it and becomes
    // 66, while offset 10 and angle 45 stay.
    values.m_Tatami.m_bOffsetA = 1;
    values.m_Tatami.m_bAngle = 1;
    values.m_Tatami.m_bSpacing = 1;
    c.SetFillTypeSelected(next, values);  // sub-mode not flagged: its values stay
    c.GetFillType(f);
    EXPECT_EQ(f.m_Tatami.m_nSpacing, 66);
    EXPECT_EQ(f.m_Tatami.m_nOffsetA, 10);
    EXPECT_EQ(f.m_Tatami.m_nAngle, 45);

    // Sub-mode 0 takes the offset value, now 77, but not the angle: that stays 45 although its
    // flag is set and the input says 30.
    values.m_Tatami.m_bOffsetMode = 1;
    c.SetFillTypeSelected(next, values);  // sub-mode 0 flagged: only its values
    c.GetFillType(f);
    EXPECT_EQ(f.m_Tatami.m_nOffsetMode, 0);
    EXPECT_EQ(f.m_Tatami.m_nOffsetA, 77);
    EXPECT_EQ(f.m_Tatami.m_nAngle, 45);
}

// ---- Bounds -----------------------------------------------------------------------------------

TEST_F(Centric, ThinLineBoundsGrowToTheMinimumExtent)
{
    // A level line has no height of its own. Its bounds grow to 501 in that direction, while the
    // width of 2000 is large enough and is left alone.
    auto pts = Points({CTPoint(1000, 3000), CTPoint(3000, 3000)});
    CNrvPCentric c(&style, pts, 0);
    c.RecalcBounds();
    RECT r;
    const CRect b(c.GetBounds(r));
    EXPECT_EQ(b.Width(), 2000);
    EXPECT_EQ(b.Height(), 501);
    EXPECT_EQ(b.left, 1000);

    // The stitch lies 500 to the left of the line, so the bounds have to take in stitches as well
    // as the line.
    c.GetStitch()->m_listStitch.AddTail(St(500, 3000));
    c.RecalcBounds();
    EXPECT_EQ(CRect(c.GetBounds(r)).left, 500);
}

// ---- Drawing ----------------------------------------------------------------------------------

namespace {

// The canvas background. A pixel that still has this value was not drawn on.
constexpr COLORREF kGrey = 0xC0C0C0;

// A canvas of 120 pixels showing 12000 design units, so 100 units make a pixel and a line at y =
// 6000 lies on pixel row 60. The constructor also resets the global colour scheme and its pens,
// which drawing uses.
struct DrawSetup {
    PainterCanvas c{120, 120, kGrey};
    DrawSetup()
    {
        g_nColorSolution = 1;
        g_SetColorSolutionDefaults(1);
        g_RebuildColorPens();
        c.dp.rcVisible = CRect(0, 0, 120, 120);
        c.dp.rcClip = CRect(0, 0, 12000, 12000);
        c.dp.rcVisibleDesign = CRect(0, 0, 12000, 12000);
        c.dp.bShowOutline = 1;
    }
};

}  // namespace

TEST_F(Centric, CentreLinePenFollowsSelectionLockVisibilityAndTheStitchLinesOption)
{
    g_nWorkMode = 100;
    // Made before the case table because the table copies g_clrSelected and g_clrOutline as it is
    // built; the colour scheme has to be in place by then.
    DrawSetup scheme;
    style.m_Palette[3].Color = 0x00AA00;
    auto pts = Points({CTPoint(1000, 6000), CTPoint(11000, 6000)});
    // Selection gives the selected colour unless the object is locked; a locked one takes the
    // outline colour with stitch lines shown and its thread colour without. A hidden object is
    // skipped by Draw but still drawn by DrawSelected.
    struct Case { int selected, locked, stitchLines, visible; COLORREF draw, selectedDraw; const char* name; } cases[] = {
        {1, 0, 0, 1, (COLORREF)g_clrSelected, (COLORREF)g_clrSelected, "centric_selected"},
        {1, 1, 1, 1, (COLORREF)g_clrOutline, (COLORREF)g_clrOutline, "centric_locked_stitch_lines"},
        {1, 1, 0, 1, 0x00AA00, 0x00AA00, "centric_locked_thread"},
        {0, 0, 0, 0, kGrey, 0x00AA00, "centric_hidden"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CNrvPCentric c(&style, pts, 0);
        c.SetColorIndex(3);
        c.SetSelected(k.selected);
        c.SetLocked(k.locked);
        c.SetVisible(k.visible);
        c.RecalcBounds();
        DrawSetup d;
        d.c.dp.bShowStitchLines = k.stitchLines;
        c.Draw(&d.c.dp);
        d.c.Save(k.name);
        EXPECT_EQ(d.c.At(60, 60), k.draw);
        // Ten pixels above the line the canvas must still be bare, so a filled area or a wrong
        // scale would fail here.
        EXPECT_EQ(d.c.At(60, 50), kGrey);
        DrawSetup s;
        s.c.dp.bShowStitchLines = k.stitchLines;
        c.DrawSelected(&s.c.dp);
        EXPECT_EQ(s.c.At(60, 60), k.selectedDraw);
        // Switching the outline off silences DrawSelected too, whatever the selection state.
        DrawSetup off;
        off.c.dp.bShowOutline = 0;
        c.DrawSelected(&off.c.dp);
        EXPECT_EQ(off.c.At(60, 60), kGrey);
    }
}

TEST_F(Centric, PictureWithoutStitchesFitsTheLineInsideTheBox)
{
    DrawSetup scheme;
    auto pts = Points({CTPoint(0, 0), CTPoint(10000, 10000)});
    CNrvPCentric c(&style, pts, 0);
    c.RecalcBounds();
    PainterCanvas canvas{45, 45, kGrey};
    c.DrawToDC(canvas.dp.pDC, CRect(0, 0, 45, 45));
    canvas.Save("centric_picture");
    int maxX = -1, maxY = -1, drawn = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 45; ++x)
            if (canvas.At(x, y) != kGrey) {
                ++drawn;
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    // The diagonal of 10000 units has to be scaled down to the 45-pixel box: more than 20 pixels
    // show that a real line was drawn, and a largest coordinate of 40 shows that a margin is left
    // at the right and bottom.
    EXPECT_GT(drawn, 20);
    EXPECT_LE(maxX, 40);
    EXPECT_LE(maxY, 40);
}

// ---- Editing and transforms -------------------------------------------------------------------

namespace {

// Objects in a design (node editing acts only then), with the editing settings put back after.
class CentricEdit : public Centric {
protected:
    // These initializers copy the globals before the constructor body overwrites them; the
    // destructor writes them back.
    int mode = g_bShapeOperateMode, ctrl = g_bShapeShowCtrlPoint, ends = g_bShapeShowEEixt,
        round = g_nShapeRoundCorner;
    // The objects made by Add. The style's list holds the same pointers, and this vector is what
    // deletes them.
    std::vector<CNrvPCentric*> owned;

    CentricEdit()
    {
        // Manual mode with control points and start and end handles shown is the starting state; a
        // test changes single settings where it needs to.
        g_bShapeOperateMode = 0;
        g_bShapeShowCtrlPoint = 1;
        g_bShapeShowEEixt = 1;
        g_nShapeRoundCorner = 300;
    }
    ~CentricEdit() override
    {
        g_bShapeOperateMode = mode;
        g_bShapeShowCtrlPoint = ctrl;
        g_bShapeShowEEixt = ends;
        g_nShapeRoundCorner = round;
        // The style's list is emptied before the objects are deleted, so it never holds pointers
        // to deleted objects while the style itself is torn down later.
        style.m_listObject.RemoveAll();
        for (CNrvPCentric* c : owned) delete c;
    }

    // Makes an object, numbers it from the style's counter so that numbers do not repeat, lists it
    // in the style and computes its bounds, which the transforms take as their frame. The fixture
    // keeps ownership.
    CNrvPCentric* Add(const std::vector<CTPoint>& pts, int closed)
    {
        CList<CTPoint, CTPoint> list;
        for (const CTPoint& p : pts) list.AddTail(p);
        auto* c = new CNrvPCentric(&style, list, closed);
        c->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(c);
        owned.push_back(c);
        c->RecalcBounds();
        return c;
    }
};

// The accessor gives a const list; the cast lets tests select points in place. The objects come
// from new and are not const themselves, so writing through it is allowed.
CList<CTPoint, CTPoint>& Line(CNrvPCentric* c) { return const_cast<CList<CTPoint, CTPoint>&>(c->GetCentreLine()); }
// The index counts control points as well as nodes, and the reference goes into the list, so it is
// dead once its point is removed.
CTPoint& At(CNrvPCentric* c, int i) { return Line(c).GetAt(Line(c).FindIndex(i)); }

// A closed line of a corner, a smooth node and a corner; every segment curved, the closing
// segment's two controls standing last.
std::vector<CTPoint> ClosedCurvedLine()
{
    // By index: nodes at 0, 3 and 6, controls at 1, 2, 4, 5, 7 and 8. Points 7 and 8 lead from the
    // last node back to point 0, so 8 is the control next to the first node.
    return {CTPoint(1000, 1000, 0), CTPoint(2000, 0, 3),    CTPoint(4000, 0, 3),    CTPoint(5000, 1000, 2),
            CTPoint(6000, 2000, 3), CTPoint(6000, 4000, 3), CTPoint(5000, 5000, 0), CTPoint(2000, 6000, 3),
            CTPoint(0, 3000, 3)};
}

}  // namespace

TEST_F(CentricEdit, ManualNodeDragTakesTheClosingControlsAlongAndTheStartFollows)
{
    CNrvPCentric* c = Add(ClosedCurvedLine(), 1);
    CTPoint s0, e0;
    c->GetStartEndPoints(s0, e0);
    At(c, 0).bSelect = 1;
    const auto before = Xy(Line(c));
    // Construction and setup may have called the library, so counting starts here.
    lib.calls = 0;
    // Kind 1 moves the selected nodes by the difference of the two points, here (100, 200).
    c->CommitNodeEdit(nullptr, CTPoint(1000, 1000), CTPoint(1100, 1200), 1);
    auto want = before;
    // The node takes the controls on both sides along: 1 goes from (2000, 0) to (2100, 200), and
    // 8, across the closing seam, from (0, 3000) to (100, 3200).
    for (int i : {0, 1, 8}) want[i] = {want[i].first + 100, want[i].second + 200};
    EXPECT_EQ(Xy(Line(c)), want);
    CTPoint s, e;
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, s0.x + 100);
    EXPECT_EQ(s.y, s0.y + 200);
    EXPECT_EQ(e.x, e0.x);
    EXPECT_EQ(lib.calls, 1);  // regenerated
}

// Dragging a control of a smooth node (type 2) has to keep the tangent straight through it, so the
// control on the other side turns. At a corner each side is independent.
TEST_F(CentricEdit, ControlDragTurnsTheFarControlOfASmoothNodeButNotOfACorner)
{
    CNrvPCentric* c = Add(ClosedCurvedLine(), 1);
    At(c, 2).bSelect = 1;  // before the smooth node (5000, 1000)
    At(c, 7).bSelect = 1;  // after the corner (5000, 5000)
    const auto before = Xy(Line(c));
    // Kind 2 moves the selected controls, here both by (0, 1000). Point 2 lands on (4000, 1000),
    // level with its node, so the far control 4 must become level too.
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(0, 1000), 2);
    const auto after = Xy(Line(c));
    EXPECT_EQ(after[2], std::make_pair(4000, 1000));
    // Collinear with the dragged control through the node, at its own distance (1414) beyond.
    EXPECT_EQ(after[4].second, 1000);
    EXPECT_NEAR(after[4].first, 5000 + 1414, 1);
    EXPECT_EQ(At(c, 4).nType, 3);
    EXPECT_EQ(after[7], std::make_pair(2000, 7000));
    // Point 5 is the control on the other side of the corner at 6 and must stay, as must all the
    // nodes.
    for (int i : {0, 1, 3, 5, 6, 8}) EXPECT_EQ(after[i], before[i]) << i;

    // Hidden control points are not dragged.
    g_bShapeShowCtrlPoint = 0;
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(0, 1000), 2);
    EXPECT_EQ(Xy(Line(c)), after);
}

TEST_F(CentricEdit, AutomaticModeRebuildsEveryControlPoint)
{
    g_bShapeOperateMode = 1;
    CNrvPCentric* c = Add(ClosedCurvedLine(), 1);
    At(c, 3).bSelect = 1;
    std::vector<std::pair<int, int>> handMade;
    // The six hand-set control positions are noted before the edit, so that none of them may turn
    // up in the line afterwards.
    for (int i : {1, 2, 4, 5, 7, 8}) handMade.push_back(Xy(Line(c))[i]);
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(0, 300), 1);
    int anchors = 0, controls = 0;
    for (POSITION p = Line(c).GetHeadPosition(); p;) {
        const CTPoint& q = Line(c).GetNext(p);
        if (q.nType != 3) {
            ++anchors;
            continue;
        }
        ++controls;
        // Compares by position and not by index, since rebuilding may change how many controls
        // there are.
        EXPECT_EQ(std::count(handMade.begin(), handMade.end(), std::make_pair(q.x, q.y)), 0);
    }
    EXPECT_EQ(anchors, 3);
    EXPECT_GT(controls, 0);
    EXPECT_EQ(Xy(Line(c))[0], std::make_pair(1000, 1000));
}

TEST_F(CentricEdit, StartAndEndHandlesMoveOnlyWhenShownAndThenStayWhereTheUserPutThem)
{
    CNrvPCentric* c = Add({CTPoint(1000, 1000), CTPoint(2000, 2000, 3), CTPoint(3000, 2000, 3), CTPoint(4000, 1000)}, 0);
    // The start is selected and the end is not, so a drag of kind 4 may move the start alone.
    c->SetStartEndPoints(CTPoint(7, 7, 0, 1), CTPoint(9, 9));
    lib.calls = 0;
    g_bShapeShowEEixt = 0;
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(50, 60), 4);
    CTPoint s, e;
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 7);
    EXPECT_EQ(lib.calls, 0);  // not even regenerated

    g_bShapeShowEEixt = 1;
    // Now the start goes from (7, 7) to (57, 67). It also becomes fixed, which keeps later edits
    // of the line from moving it, while the end stays free.
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(50, 60), 4);
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 57);
    EXPECT_EQ(s.y, 67);
    EXPECT_EQ(e.x, 9);
    EXPECT_EQ(c->IsStartFixed(), 1);
    EXPECT_EQ(c->IsEndFixed(), 0);

    // The placed start stays; the free end follows the last node, and a dragged last tangent
    // puts it back on the end of side A.
    At(c, 0).bSelect = 1;
    At(c, 3).bSelect = 1;
    // Both end nodes move by 100. The fixed start stays at 57, and the free end goes from 9 to 109
    // with the last node.
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(100, 0), 1);
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 57);
    EXPECT_EQ(e.x, 109);
    c->BreakApart(nullptr, 1);
    At(c, 2).bSelect = 1;
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(0, 500), 2);
    // The last node stands at 4000 + 100 = 4100 after the node drag and side A runs at 1000 - 150
    // = 850, so the end is placed anew here and not shifted from 109.
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(e.x, 4100);  // last point of the stand-in's side A
    EXPECT_EQ(e.y, 850);
    EXPECT_EQ(s.x, 57);
}

// One rounded corner is replaced by seven points. How far it reaches along each leg is limited by
// the leg's length, and with several corners selected only the first is rounded.
TEST_F(CentricEdit, CornerRoundingIsLimitedByTheLegsAndTakesOnlyTheFirstCorner)
{
    CNrvPCentric* open = Add({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)}, 0);
    At(open, 1).bSelect = 1;
    EXPECT_EQ(open->CanRoundCorners(), 1);
    EXPECT_EQ(open->RoundCorners(), 1);
    // Three points less the corner plus seven gives 9. Points 1 to 7 are new, 4 is their smooth
    // middle, and 0 and 8 are the old neighbours, on which 1 and 7 come to lie.
    ASSERT_EQ(Line(open).GetCount(), 9);
    EXPECT_EQ(Xy(Line(open))[1], std::make_pair(0, 0));      // p0 on the neighbour itself
    EXPECT_EQ(Xy(Line(open))[7], std::make_pair(1000, 1000));
    EXPECT_EQ(At(open, 4).nType, 2);

    CNrvPCentric* square = Add({CTPoint(0, 0), CTPoint(9000, 0), CTPoint(9000, 9000), CTPoint(0, 9000)}, 1);
    At(square, 1).bSelect = 1;
    At(square, 2).bSelect = 1;
    // Two selected corners make the query answer 0, yet RoundCorners still answers 1 and works on
    // the first of them.
    EXPECT_EQ(square->CanRoundCorners(), 0);
    EXPECT_EQ(square->RoundCorners(), 1);
    // 4 - 1 + 7 = 10 points. The second corner moves from index 2 to 8 and is still selected and
    // unrounded.
    ASSERT_EQ(Line(square).GetCount(), 10);
    EXPECT_EQ(Xy(Line(square))[8], std::make_pair(9000, 9000));
    EXPECT_EQ(At(square, 8).bSelect, 1);
}

TEST_F(CentricEdit, DeletionGuardKeepsTwoNodesOpenAndThreeClosed)
{
    // The guard answers 1 when too little would be left: a closed line going from 4 nodes to 2, an
    // open one from 2 to 0 or 1. An open line going from 3 nodes to 2 may be cut.
    struct Case { std::vector<CTPoint> pts; int closed; std::vector<int> selected; int guard; } cases[] = {
        {{CTPoint(0, 0), CTPoint(900, 0), CTPoint(900, 900), CTPoint(0, 900)}, 1, {0, 1}, 1},
        {{CTPoint(0, 0), CTPoint(900, 0)}, 0, {0, 1}, 1},
        {{CTPoint(0, 0), CTPoint(900, 0)}, 0, {1}, 1},
        {{CTPoint(0, 0), CTPoint(900, 0), CTPoint(900, 900)}, 0, {1}, 0},
    };
    for (const Case& k : cases) {
        CNrvPCentric* c = Add(k.pts, k.closed);
        for (int i : k.selected) At(c, i).bSelect = 1;
        EXPECT_EQ(c->DeleteLeavesTooFewNodes(), k.guard) << Line(c).GetCount() << " closed " << k.closed;
    }
}

// Reversal swaps the start and end points, turns the stitch order round and keeps the first node
// of a closed line at the head, so that doing it twice gives back the same list.
TEST_F(CentricEdit, ReversingTwiceRestoresLineEndsAndStitches)
{
    CNrvPCentric* c = Add(ClosedCurvedLine(), 1);
    c->SetStartEndPoints(CTPoint(1, 2, 0, 1), CTPoint(3, 4));
    // Position and function code both count up with the index, so the order can be read from x and
    // the code shows that a stitch's other data travels with it.
    for (int i = 0; i < 3; ++i) c->GetStitch()->m_listStitch.AddTail(St(10 * i, 0, 0, (BYTE)i));
    const auto line = Xy(Line(c));
    c->ReverseDirection();
    EXPECT_EQ(Xy(Line(c))[0], line[0]);
    EXPECT_EQ(Xy(Line(c))[1], line[8]);  // the closing segment's controls now lead away from it
    EXPECT_EQ(Xy(Line(c))[8], line[1]);
    CTPoint s, e;
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(Stitches(*c)[0].x, 20);
    c->ReverseDirection();
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(Xy(Line(c)), line);
    EXPECT_EQ(s.x, 1);
    // The selection flag was set on the start alone, so it must have gone to the end and come back
    // with its point.
    EXPECT_EQ(s.bSelect, 1);
    EXPECT_EQ(Stitches(*c)[0].x, 0);
    EXPECT_EQ(Stitches(*c)[2].nFuncCode, 2);
}

// The line is vertical, so the fake's usual shift in y would put the sides along the line instead
// of beside it. Chosen sides 3000 apart in x give the scaling something to measure.
TEST_F(CentricEdit, HandleScalingMeasuresTheNewWidthAcrossTheScaledSides)
{
    CNrvPCentric* c = Add({CTPoint(0, 0), CTPoint(0, 10000)}, 0);
    lib.chosenA = {CTPoint(-1500, 0), CTPoint(-1500, 10000)};
    lib.chosenB = {CTPoint(1500, 0), CTPoint(1500, 10000)};
    RECT r;
    const CRect old(c->GetBounds(r));
    ASSERT_EQ(old.Width(), 501);
    // Bounds 501 wide grow by 501, a factor of 2, with the left edge held at -250. The line's x
    // goes from 0 to -250 + 2 * 250 = 250, and the width from 300 to 600.
    c->ScaleByHandle(old, 4, 501, 0, 0, 0);  // right edge: twice as wide
    CStitchFillType f;
    c->GetFillType(f);
    EXPECT_EQ(f.m_InputCenterC.m_nWidth, 600);
    EXPECT_EQ(Xy(Line(c))[1], std::make_pair(250, 10000));
}

// A skew divides by the extent of the frame along one axis. Where that extent is zero the points
// have to stay put instead of running off.
TEST_F(CentricEdit, SkewsLeaveAnAxisWithoutExtentAsItIs)
{
    const RECT flat = CRect(0, 1000, 4000, 1000);  // no height
    // side counts only for SkewByHandle, as the slant by drag takes none; end is where the second
    // node must finish.
    struct Case { int side; bool slant; std::pair<int, int> end; } cases[] = {
        {1, false, {4000, 1000}}, {3, false, {4000, 1000}}, {1, true, {4000, 1000}},
        {2, false, {4000, 1500}},  // the width is there: right edge dragged down 500
    };
    for (const Case& k : cases) {
        CNrvPCentric* c = Add({CTPoint(0, 1000), CTPoint(4000, 1000)}, 0);
        if (k.slant)
            c->SlantOutlineByDrag(flat, CTPoint(0, 0), CTPoint(700, 500));
        else
            c->SkewByHandle(flat, k.side, CTPoint(0, 0), CTPoint(700, 500), 1);
        // For side 2 the shift grows with x across the width: none at x = 0 and the full 500 at x
        // = 4000, which gives y = 1500.
        EXPECT_EQ(Xy(Line(c))[1], k.end) << k.side << k.slant;
        EXPECT_EQ(Xy(Line(c))[0], std::make_pair(0, 1000));
    }
}

TEST_F(CentricEdit, MoveAndRotateCarryTheStitchesWithoutRegenerating)
{
    CNrvPCentric* c = Add({CTPoint(1000, 0), CTPoint(3000, 0)}, 0);
    c->GetStitch()->m_listStitch.AddTail(St(1000, 0, 31, 2));
    lib.calls = 0;
    c->Move(0, 500);
    // asin(1) is half of pi. After the move the node is at (1000, 500), and a quarter turn about
    // the origin swaps the sizes of its coordinates to 500 and 1000.
    c->RotateAboutPoint(CTPoint(0, 0), std::asin(1.0));  // a quarter turn
    EXPECT_EQ(lib.calls, 0);
    const auto st = Stitches(*c);
    ASSERT_EQ(st.size(), 1u);
    // The stitch stood on the first node and turns with it.
    const auto first = Xy(Line(c))[0];
    // Sizes are compared without sign, so the test does not settle which way a positive angle
    // turns; the stitch must still agree with the node, sign included.
    EXPECT_NEAR(std::abs(first.first), 500, 1);
    EXPECT_NEAR(std::abs(first.second), 1000, 1);
    EXPECT_NEAR(st[0].x, first.first, 1);
    EXPECT_NEAR(st[0].y, first.second, 1);
    EXPECT_EQ(st[0].nAttrCode, 31);
}

// ---- Picking, node display and outline export -------------------------------------------------

TEST_F(CentricEdit, NodePicksSkipHiddenControlsWhichHideTheNodesBehindThem)
{
    // The control at (5000, 5000) stands in front of the node at the same place.
    CNrvPCentric* c = Add({CTPoint(1000, 1000), CTPoint(5000, 5000, 3), CTPoint(6000, 5000, 3), CTPoint(5000, 5000)}, 0);
    // Start and end are put away from the line so that they cannot be hit in place of a node or
    // control.
    c->SetStartEndPoints(CTPoint(9000, 9000), CTPoint(9000, 1000));
    DrawSetup d;
    DRAW_PARA* dp = &d.c.dp;
    // Automatic mode hides the controls, and a hidden control in front makes the pick a miss even
    // with a node at the same place. The kinds found are 1 for a node, 2 for a control and 4 for
    // the start; a miss leaves 0. Two points lie 50 and 100 units off their target and still hit.
    struct Case { int automatic; CTPoint at; int hit, kind; } cases[] = {
        {0, CTPoint(5000, 5000), 1, 2}, {1, CTPoint(5000, 5000), 0, 0}, {1, CTPoint(1050, 1000), 1, 1},
        {1, CTPoint(9000, 9100), 1, 4}, {0, CTPoint(3000, 3000), 0, 0},
    };
    for (const Case& k : cases) {
        g_bShapeOperateMode = k.automatic;
        int kind = 0;
        EXPECT_EQ(c->HitTestNodes(dp, k.at, kind), k.hit) << k.at.x << "," << k.at.y << " auto " << k.automatic;
        EXPECT_EQ(kind, k.kind);
    }
}

TEST_F(CentricEdit, LassoNeedsTheLineAndEveryStitchInside)
{
    CNrvPCentric* c = Add({CTPoint(1000, 1000), CTPoint(3000, 1000)}, 0);
    // The lasso is a rectangle of 4000 by 2000 given as four corners, with the same area passed as
    // its bounding box.
    float xs[] = {0, 4000, 4000, 0}, ys[] = {0, 0, 2000, 2000};
    const RECT rc = CRect(0, 0, 4000, 2000);
    EXPECT_EQ(c->HitTestRect(4, xs, ys, rc), 1);
    c->GetStitch()->m_listStitch.AddTail(St(2000, 1000));
    // One stitch at x = 5000, outside the lasso, is enough to refuse the object.
    c->GetStitch()->m_listStitch.AddTail(St(5000, 1000));
    EXPECT_EQ(c->HitTestRect(4, xs, ys, rc), 0);
    // With the generated flag off the stitches no longer count, and the line alone decides again.
    c->SetGenerated(0);
    EXPECT_EQ(c->HitTestRect(4, xs, ys, rc), 1);
}

TEST_F(CentricEdit, OffsetOutlineIsOneRecordOpenAndOnePerSideClosed)
{
    CNrvPCentric* open = Add({CTPoint(0, 0), CTPoint(10000, 0)}, 0);
    CNrvPCentric* closed = Add({CTPoint(0, 0), CTPoint(10000, 0), CTPoint(10000, 10000), CTPoint(0, 10000)}, 1);
    // An open line has one band all the way round it; a closed line has an outer and an inner side
    // and gives a record for each. Every record is itself a closed curve.
    for (auto [obj, want] : {std::pair{open, 1}, std::pair{closed, 2}}) {
        CObList out;
        obj->GetOutlinePolylines(out, 200, 0);
        EXPECT_EQ(out.GetCount(), want);
        for (POSITION p = out.GetHeadPosition(); p;) {
            auto* line = dynamic_cast<CComplexline*>(out.GetNext(p));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->m_bClosed, 1);
            EXPECT_FALSE(line->m_listPoint.IsEmpty());
            // CObList holds plain pointers and does not delete them, so whoever asked for the
            // records has to.
            delete line;
        }
    }
    // The open band (3 mm wide, line in the middle) grown by 2 mm reaches 3.5 mm off the line.
    CObList out;
    open->GetOutlinePolylines(out, 200, 0);
    auto* band = dynamic_cast<CComplexline*>(out.GetHead());
    // Width and distance are in tens of design units: half of 3000 plus 200 * 10 gives 1500 + 2000
    // = 3500 on either side of the line at y = 0.
    EXPECT_NEAR(band->m_rcBound.top, -3500, 5);
    EXPECT_NEAR(band->m_rcBound.bottom, 3500, 5);
    delete band;

    CObList splits;
    // This record carries the centre line itself, with its four nodes and closed flag, and not the
    // band's sides. It belongs to the caller as well.
    closed->AppendOutlineRecord(splits);
    auto* split = dynamic_cast<CDefinedSplit*>(splits.GetHead());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->m_bClosed, 1);
    EXPECT_EQ(split->m_listPoint.GetCount(), 4);
    delete split;
}

// A square line round a cavity reached through a slot narrower than the band: the band's outer
// side closes the slot, but the middle of the cavity lies farther than the half-width from the line
// and no row reaches it, so the outline leaves it open. A mitred outer corner stays the side's own.
TEST_F(CentricEdit, ClosedOutlineLeavesOpenTheGroundBehindANarrowOpening)
{
    CNrvPCentric* c = Add({CTPoint(0, 0), CTPoint(20000, 0), CTPoint(20000, 9000), CTPoint(14000, 9000),
                           CTPoint(14000, 6000), CTPoint(6000, 6000), CTPoint(6000, 14000), CTPoint(14000, 14000),
                           CTPoint(14000, 11000), CTPoint(20000, 11000), CTPoint(20000, 20000), CTPoint(0, 20000)},
                          1);
    struct Probe {
        CTPoint at;
        bool in;
    };
    // The band reaches 1500 units from the line, and 2000 when grown by 50. Both are short of the
    // probe 2500 off the wall, so the expected answers are the same for the two distances.
    for (int distance : {0, 50}) {
        CObList out;
        c->GetOutlinePolylines(out, distance, 0);
        std::vector<std::vector<CTPoint>> rings;
        while (!out.IsEmpty()) {
            CObject* o = out.RemoveHead();
            if (auto* line = dynamic_cast<CComplexline*>(o)) {
                rings.emplace_back();
                for (POSITION p = line->m_listPoint.GetHeadPosition(); p;) rings.back().push_back(line->m_listPoint.GetNext(p));
            }
            delete o;
        }
        // Even-odd test over all rings together: each edge crossed to the right of q flips the
        // answer, so a ring lying inside another cuts a hole. An edge counts only if its ends lie
        // on different sides of q.y, which also rules out dividing by zero on level edges.
        auto inside = [&](CTPoint q) {
            bool in = false;
            for (const auto& r : rings)
                for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
                    if ((r[i].y > q.y) != (r[j].y > q.y) &&
                        q.x < (double)(r[j].x - r[i].x) * (q.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
                        in = !in;
            return in;
        };
        for (const Probe& k : {Probe{CTPoint(10000, 10000), false},  // the cavity's middle, 4 mm off the line
                               Probe{CTPoint(8500, 10000), false},   // 2.5 mm off
                               Probe{CTPoint(10000, 7000), true},    // in the band along the cavity's wall
                               Probe{CTPoint(15000, 10000), true},   // in the slot
                               Probe{CTPoint(1000, 1000), true},     // inside the line's corner
                               Probe{CTPoint(-1000, -1000), true},   // the outer corner's mitre
                               Probe{CTPoint(3000, 3000), false}})   // the body's middle, 3 mm in
            EXPECT_EQ(inside(k.at), k.in) << k.at.x << "," << k.at.y << " grown by " << distance;
    }
}

// These drawings are taken back by drawing them a second time, as a drag does when the pointer
// moves on. Any state that changed between the two calls would leave traces behind.
TEST_F(CentricEdit, NodeDisplayDragsAndPreviewsDrawnTwiceLeaveTheImageAsItWas)
{
    CNrvPCentric* c = Add(ClosedCurvedLine(), 1);
    CNrvPCentric* open = Add({CTPoint(1000, 8000), CTPoint(4000, 10000, 3), CTPoint(7000, 10000, 3), CTPoint(10000, 8000, 2),
                              CTPoint(11000, 11000)}, 0);
    // A smooth node and its following control are selected, so the drags of kind 1 and kind 2 each
    // have something to show.
    At(c, 3).bSelect = 1;
    At(c, 4).bSelect = 1;
    c->SetStartEndPoints(CTPoint(1000, 1000, 0, 1), CTPoint(5000, 5000));
    DrawSetup d;
    DRAW_PARA* dp = &d.c.dp;
    // A deep copy, so later drawing on the canvas does not change the reference.
    const QImage before = d.c.image.copy();
    const RECT rc = CRect(0, 0, 6000, 6000);
    const CTPoint ctr(3000, 3000), f(5000, 1000), t(5500, 1500);
    // The steps share one canvas and run in this order; each starts from a clean image because the
    // one before it has taken its drawing back.
    struct Step { const char* name; std::function<void()> draw; } steps[] = {
        {"centric_nodes", [&] { c->DrawNodes(dp); }},
        {"centric_open_nodes", [&] { open->DrawNodes(dp); }},
        {"centric_drag_node", [&] { c->DragNode(dp, f, t, 1); }},
        {"centric_drag_control", [&] { c->DragNode(dp, f, t, 2); }},
        {"centric_drag_start", [&] { c->DragNode(dp, f, t, 4); }},
        {"centric_rotate_preview", [&] { c->DrawTransformPreview(dp, 2, 0, ctr, rc, f, t); }},
        {"centric_move_preview", [&] { open->DrawTransformPreview(dp, 3, 0, ctr, rc, f, t); }},
        {"centric_skew_preview", [&] { c->DrawTransformPreview(dp, 4, 2, ctr, rc, f, t); }},
        {"centric_scale_preview", [&] { c->DrawHandleScalePreview(dp, 5, rc, 300, 200, 0); }},
        {"centric_placement_preview", [&] { c->DrawPlacementPreview(dp, 100, -500, 3, 30, CPoint(0, 0), CPoint(1, 1), rc); }},
        {"centric_mirror_preview", [&] { c->DrawMirrorPreview(dp, CTPoint(0, 0), CTPoint(10000, 10000)); }},
        {"centric_part_previews", [&] {
             // Five previews drawn one over the other as a single step, so the second pass has to
             // undo their overlaps too.
             c->DrawMovePreview(dp, f, t);
             c->DrawRotatePreview(dp, ctr, f, t);
             c->DrawScalePreview(dp, rc, f, t);
             c->DrawSlantPreview(dp, rc, f, t);
             c->DrawOffsetRotatePreview(dp, 100, 0, ctr, 0.3, 1);
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.draw();
        // Without this check a preview that draws nothing would pass the comparison below.
        EXPECT_NE(d.c.image, before) << "nothing was drawn";
        d.c.Save(s.name);
        s.draw();
        EXPECT_EQ(d.c.image, before);
    }
}

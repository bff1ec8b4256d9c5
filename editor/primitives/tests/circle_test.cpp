/*
 * Checks an ellipse object from the outside: the bytes it stores, the two rails it hands to the
 * fill library, and how node drags, picking, reversal, skew and drawing change it. The fixture
 * puts a recording function into the global library table. A test then sets the answer, asks the
 * object to generate, and reads either the arguments that were kept or the object's own stitches.
 * The table, the handle switch and the work mode are globals that outlive a test, so the fixture
 * saves them before changing them and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/circle.h"
#include "primitives/oppoiste.h"
#include "quorith/quorith.h"
#include "records/draw_pens.h"
#include "records/path_geometry.h"
#include "record_test_support.h"
#include "run_test_support.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

using namespace runtest;

namespace {

// GetNext hands back the element and moves p on, leaving it null after the tail. The copy
// therefore keeps the list order, and an empty list gives an empty vector.
std::vector<CTPoint> Vec(const CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// A recording stand-in for the fill library's opposite-edge call.
struct FakeEdges {
    int calls = 0;
    // Returned by Create whatever the answer holds, so a test can pair a failure with stitches or
    // a success with none.
    int result = 1;
    std::vector<CStitchPos> answer{St(0, 0), St(100, 0)};
    std::vector<CTPoint> rail1, rail2, pair;
    CTPoint start, end;

    // The library table takes a plain function pointer, which carries no object, so Create finds
    // the running test's instance here. Returning a reference lets the fixture assign it.
    static FakeEdges*& Current()
    {
        static FakeEdges* f = nullptr;
        return f;
    }
    static int Create(CList<CTPoint, CTPoint>& r1, CList<CTPoint, CTPoint>& r2, CList<CTPoint, CTPoint>& dl,
                      CTypedPtrList<CObList, CDefinedSplit*>&, CTPoint s, CTPoint e, CStitchFillType&, CStitchEffect&,
                      CList<CStitchPos, CStitchPos>& out)
    {
        // Null outside the fixture's lifetime, so generation may reach this function only while a
        // test of this fixture is alive.
        FakeEdges& f = *Current();
        ++f.calls;
        f.rail1 = Vec(r1);
        f.rail2 = Vec(r2);
        f.pair = Vec(dl);
        f.start = s;
        f.end = e;
        for (const CStitchPos& st : f.answer) out.AddTail(st);
        return f.result;
    }
};

class Circle : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeEdges lib;
    // Member initialisers run before the constructor body, so these three copies hold the values
    // from before the test's changes.
    OPPOISTE_STITCH_LIBRARY saved = g_OppoisteStitchLibrary;
    int savedShow = g_bShapeShowEEixt;
    int savedMode = g_nWorkMode;

    Circle()
    {
        FakeEdges::Current() = &lib;
        g_OppoisteStitchLibrary.CreateOppoisteStitch = FakeEdges::Create;
        g_bShapeShowEEixt = 1;
    }
    ~Circle() override
    {
        g_OppoisteStitchLibrary = saved;
        FakeEdges::Current() = nullptr;
        g_bShapeShowEEixt = savedShow;
        g_nWorkMode = savedMode;
    }

    // An ellipse held by the design, its second axis a quarter turn back from the first.
    CNrvPCircle* Add(CTPoint c, CTPoint a1, CTPoint a2)
    {
        auto* e = new CNrvPCircle(&style, c, a1, a2);
        // The counter is raised first, so each object added here gets a number one above the
        // style's last.
        e->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(e);
        e->RecalcBounds();
        return e;
    }
};

DRAW_PARA Context()
{
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    return dp;
}

// The reference for the rail test, which compares rails with it at zero tolerance: the object's
// own path must round its control points the same way.
std::vector<CTPoint> Path(CTPoint c, CTPoint a1, CTPoint a2)
{
    CList<CTPoint, CTPoint> e;
    g_MakeEllipsePath(c, a1, a2, e);
    return Vec(e);
}

// Compares coordinates only; selection flag and node type need their own checks.
void ExpectPoint(const CTPoint& got, const CTPoint& want, int tol = 0)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

}  // namespace

// ---- Record -----------------------------------------------------------------------------------

TEST_F(Circle, RecordAgainstHandWrittenBytesAndBack)
{
    // The points carry different mixes of type and selection flag, so writing the two bytes in the
    // wrong order would show in the comparison.
    const CTPoint c(3000, 4000), a1(5000, 4000, 0, 1), a2(3000, 3000, 2), s(3000, 3000), e(3000, 5000, 0, 1);
    CNrvPCircle circle(&style, c, a1, a2);
    circle.SetStartEndPoints(s, e);
    circle.SetColorIndex(6);
    circle.GetStitch()->m_listStitch.AddTail(St(1, 2));
    CStitchConnectType links;
    // Links, fill and effect are read from the object itself, so the expected bytes follow its
    // real settings and not assumed defaults.
    circle.GetConnectType(links);
    CStitchFillType fill;
    circle.GetFillType(fill);
    CStitchEffect effect;
    circle.GetEffect(effect);

    const Bytes all = Stored([&](CArchive& ar) { circle.Serialize(ar); });
    // The qualified call writes the base class part alone. Its length is also the offset at which
    // the ellipse's own version number starts.
    Bytes expected = Stored([&](CArchive& ar) { circle.CNrvPrimitive::Serialize(ar); });
    const size_t baseSize = expected.size();
    PutD(expected, 0);
    for (const CTPoint& p : {c, a1, a2, s, e}) {
        PutD(expected, p.x);
        PutD(expected, p.y);
        PutB(expected, p.bSelect);
        PutB(expected, p.nType);
    }
    PutD(expected, 0);
    PutBytes(expected,
             Stored([&](CArchive& ar) { links.m_LinkInside.Serialize(ar); links.m_LinkAfter.Serialize(ar); }));
    PutBytes(expected, Stored([&](CArchive& ar) { fill.Serialize(ar); effect.Serialize(ar); }));
    PutD(expected, 0);
    PutD(expected, 6);
    PutW(expected, 1);
    const CStitchPos st = St(1, 2);
    PutD(expected, st.x);
    PutD(expected, st.y);
    PutW(expected, st.nEmbedObject);
    for (BYTE v : {st.nStitchType, st.bSelected, st.nFuncCode, st.nAttrCode, st.nStitchKind, st.nNeedle, st.bFirst,
                   st.bLast, (BYTE)0, (BYTE)0})
        PutB(expected, v);
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    CNrvPCircle back;
    Loaded(all, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetAxis1().bSelect, 1);
    EXPECT_EQ(back.GetAxis2().nType, 2);
    EXPECT_EQ(back.GetStitch()->m_nColorIndex, 6);
    // Storing the loaded object again covers the fields that have no check of their own.
    EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), all);

    Bytes v1 = all;
    // This byte belongs to the version just after the base part; setting it to 1 makes a version
    // the object must refuse.
    v1[baseSize] = 1;
    CNrvPCircle refused;
    EXPECT_EQ(record_test::LoadCause(v1, refused), (int)CArchiveException::badSchema);
}

// ---- Rails and generation ---------------------------------------------------------------------

TEST_F(Circle, RailsRunFromTheAxisEndNearestTheStart)
{
    const CTPoint c(0, 0), a1(2000, 0), a2(0, -1000);
    // Four quarters of one anchor and two control points give 12 entries, with the anchors at 0,
    // 3, 6 and 9. Index 0 is the second axis end, 3 the first, and 6 and 9 are their reflections
    // through the centre.
    const std::vector<CTPoint> E = Path(c, a1, a2);
    ASSERT_EQ(E.size(), 12u);
    ExpectPoint(E[3], a1, 1);
    ExpectPoint(E[0], a2, 1);
    struct Case {
        CTPoint start;
        int first;   // path index of the rails' first node
        int dir1;    // rail 1 walks the path forwards (1) or backwards (-1)
        CTPoint pair0, pair1;
    } cases[] = {
        {CTPoint(-1900, 0), 9, 1, CTPoint(0, -1000), CTPoint(0, 1000)},  // nearest axis 1's reflection
        {CTPoint(0, -900), 0, 1, CTPoint(2000, 0), CTPoint(-2000, 0)},   // the constructor's start
        {CTPoint(1900, 100), 3, 1, CTPoint(0, -1000), CTPoint(0, 1000)},
    };
    for (const Case& k : cases) {
        CNrvPCircle* e = Add(c, a1, a2);
        e->SetStartEndPoints(k.start, k.start);
        // Clears what the previous case recorded. The assignment keeps the address of lib, so
        // Current() still points at it.
        lib = FakeEdges();
        e->GenerateStitchesForCommand();
        ASSERT_EQ(lib.rail1.size(), 7u);
        ASSERT_EQ(lib.rail2.size(), 7u);
        // Each rail is half the ellipse: plain ends, control points of type 3, and an anchor of
        // type 2 in the middle.
        const BYTE kinds[7] = {0, 3, 3, 2, 3, 3, 0};
        for (int i = 0; i < 7; ++i) {
            ExpectPoint(lib.rail1[i], E[(k.first + i) % 12]);
            // Adding 12 keeps the index from going negative when walking backwards: from 0, step 1
            // gives 11 and step 6 gives 6, where rail 1 ends as well.
            ExpectPoint(lib.rail2[i], E[(k.first - i + 12) % 12]);
            EXPECT_EQ(lib.rail1[i].nType, kinds[i]);
            EXPECT_EQ(lib.rail2[i].nType, kinds[i]);
        }
        ASSERT_EQ(lib.pair.size(), 2u);
        // The pair is the axis that crosses the rails, its own end first and the reflection
        // second, whichever side the rails start on: first indexes 9 and 3 both give (0, -1000),
        // then (0, 1000).
        ExpectPoint(lib.pair[0], k.pair0, 1);
        ExpectPoint(lib.pair[1], k.pair1, 1);
        // The library gets the ends of the rails, not the start and end set on the object, which
        // were both k.start here.
        ExpectPoint(lib.start, lib.rail1.front());
        ExpectPoint(lib.end, lib.rail2.back());
    }
    // A start equally far from both axis ends takes the first axis.
    CNrvPCircle* round = Add(c, CTPoint(2000, 0), CTPoint(0, -2000));
    // This point is about 1414 away from both (2000, 0) and (0, -2000).
    round->SetStartEndPoints(CTPoint(1000, -1000), CTPoint(1000, -1000));
    round->GenerateStitchesForCommand();
    ExpectPoint(lib.rail1.front(), CTPoint(2000, 0), 1);

    // The edit path hands the same rails flattened.
    CNrvPCircle* e = Add(c, a1, a2);
    e->GenerateStitches();
    // Seven is the count with control points. Once the curves are split into straight pieces there
    // are more points and none of type 3.
    EXPECT_GT(lib.rail1.size(), 7u);
    for (const CTPoint& p : lib.rail1) EXPECT_NE(p.nType, 3);
    ExpectPoint(lib.rail1.front(), E[0]);
    ExpectPoint(lib.rail1.back(), E[6]);
}

TEST_F(Circle, AFailedGenerationKeepsTheOldStitches)
{
    CNrvPCircle* e = Add(CTPoint(0, 0), CTPoint(2000, 0), CTPoint(0, -1000));
    e->GetStitch()->m_listStitch.AddTail(St(9, 9, 31));
    for (int result : {0, 1}) {
        lib.result = result;
        // Two ways to fail: result 0 with a stitch on offer, and result 1 with an empty list.
        // Neither may replace the stitch at (9, 9).
        lib.answer = result ? std::vector<CStitchPos>{} : std::vector<CStitchPos>{St(5, 5)};
        e->GenerateStitches();
        e->GenerateStitchesForCommand();
        const std::vector<CStitchPos> got = Stitches(*e);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].x, 9);
        EXPECT_EQ(got[0].nAttrCode, 31);
    }
    lib.result = 1;
    lib.answer = {St(1, 1), St(2, 2), St(3, 3)};
    e->GenerateStitches();
    EXPECT_EQ(e->GetStitchCount(), 3);
}

TEST_F(Circle, NarrowEllipsesGetBoundsHalfAMillimetreWide)
{
    RECT r;
    CNrvPCircle* thin = Add(CTPoint(0, 0), CTPoint(0, -150), CTPoint(3000, 0));
    // The ellipse is 300 high, below the limit of 500, so 250 is added on both sides: 300 + 500 =
    // 800. At exactly 500 nothing is added.
    EXPECT_NEAR(CRect(thin->GetBounds(r)).Height(), 800, 2);
    CNrvPCircle* exact = Add(CTPoint(0, 0), CTPoint(0, -250), CTPoint(3000, 0));
    EXPECT_NEAR(CRect(exact->GetBounds(r)).Height(), 500, 2);
}

// ---- Node editing -----------------------------------------------------------------------------

TEST_F(Circle, DraggingTheSecondAxisChangesOnlyItsRadius)
{
    CNrvPCircle* e = Add(CTPoint(0, 0), CTPoint(2000, 0), CTPoint(0, -1000));
    CTPoint c = e->GetCenter(), a2 = e->GetAxis2();
    // The edit moves the nodes that are marked. a2 is a copy, so the mark takes effect only
    // through SetNodes.
    a2.bSelect = 1;
    e->SetNodes(c, e->GetAxis1(), a2);
    DRAW_PARA dp = Context();
    e->CommitNodeEdit(&dp, CTPoint(0, -1000), CTPoint(700, -1500), 1);
    ExpectPoint(e->GetAxis1(), CTPoint(2000, 0));
    EXPECT_NEAR(e->GetAxis2().x, 0, 1);
    // The new radius is the distance from the centre to (700, -1500), about 1655, laid along the
    // old direction; the sideways 700 adds length but no turn.
    EXPECT_NEAR(e->GetAxis2().y, -std::hypot(700.0, 1500.0), 1);
    CTPoint s, end;
    e->GetStartEndPoints(s, end);
    ExpectPoint(s, e->GetAxis2());  // an unpinned start follows the second axis

    // Dragging the first axis turns the second with it, its radius kept.
    CTPoint a1 = e->GetAxis1();
    a1.bSelect = 1;
    CTPoint keep = e->GetAxis2();
    keep.bSelect = 0;
    e->SetNodes(CTPoint(0, 0), a1, keep);
    const double r2 = std::hypot(keep.x, keep.y);
    e->SetStartFixed(1);
    e->SetStartEndPoints(CTPoint(11, 11), CTPoint(11, 11));
    e->CommitNodeEdit(&dp, CTPoint(2000, 0), CTPoint(2000, 2000), 1);
    ExpectPoint(e->GetAxis1(), CTPoint(2000, 2000));
    EXPECT_NEAR(std::hypot(e->GetAxis2().x, e->GetAxis2().y), r2, 1);
    // The dot product is 0 at a right angle. Rounding each coordinate by half a unit can shift it
    // by 2000, which the limit allows.
    EXPECT_NEAR(e->GetAxis2().x * 2000.0 + e->GetAxis2().y * 2000.0, 0.0, 3000);  // a quarter turn
    e->GetStartEndPoints(s, end);
    ExpectPoint(s, CTPoint(11, 11));  // a pinned start stays
}

TEST_F(Circle, PickingTakesTheFirstNodeUnderTheClick)
{
    CNrvPCircle* e = Add(CTPoint(0, 0), CTPoint(300, 0), CTPoint(0, -2000));
    DRAW_PARA dp = Context();
    // The click lies midway between the centre and the first axis end at (300, 0), within reach of
    // both, so the order of testing decides.
    EXPECT_EQ(e->HitTestHandles(&dp, CTPoint(150, 0), 1, 0), 1);
    EXPECT_EQ(e->GetCenter().bSelect, 1);
    EXPECT_EQ(e->GetAxis1().bSelect, 0);
    EXPECT_EQ(e->HitTestHandles(&dp, CTPoint(150, 0), 2, 0), 0);
    int kind = 0;
    EXPECT_EQ(e->HitTestNodes(&dp, CTPoint(0, -2000), kind), 1);
    EXPECT_EQ(kind, 1);
    e->ClearNodeMarks();
    EXPECT_EQ(e->HasSelectedNode(), 0);
}

// ---- Transforms -------------------------------------------------------------------------------

TEST_F(Circle, ReversingTwiceRestoresTheStartAndTheStitches)
{
    CNrvPCircle* e = Add(CTPoint(0, 0), CTPoint(2000, 0), CTPoint(0, -1000));
    CStitchPos a = St(1, 1), b = St(2, 2);
    a.bFirst = 1;
    b.bLast = 1;
    e->GetStitch()->m_listStitch.AddTail(a);
    e->GetStitch()->m_listStitch.AddTail(b);
    e->ReverseDirection();
    CTPoint s, end;
    e->GetStartEndPoints(s, end);
    // The start jumps to the opposite end of the ellipse, through the centre, and the stitch list
    // is turned round with it.
    ExpectPoint(s, CTPoint(0, 1000));
    EXPECT_EQ(Stitches(*e)[0].x, 2);
    e->ReverseDirection();
    e->GetStartEndPoints(s, end);
    ExpectPoint(s, CTPoint(0, -1000));
    EXPECT_EQ(Stitches(*e)[0].x, 1);
}

TEST_F(Circle, SkewMovesTheNodesButNotTheStart)
{
    CNrvPCircle* e = Add(CTPoint(0, 0), CTPoint(2000, 0), CTPoint(0, -1000));
    e->SkewByHandle(CRect(-2000, -1000, 2000, 1000), 1, CTPoint(0, 0), CTPoint(-400, 0), 0);
    // The shift shrinks linearly from the top edge to the bottom one: -400 at y = -1000, half of
    // that at the centre, 0 at y = 1000.
    EXPECT_EQ(e->GetAxis2().x, -400);  // on the top edge: the whole drag
    EXPECT_EQ(e->GetCenter().x, -200);
    CTPoint s, end;
    e->GetStartEndPoints(s, end);
    ExpectPoint(s, CTPoint(0, -1000));
}

// ---- Drawing ----------------------------------------------------------------------------------

namespace {

constexpr COLORREF kGrey = 0xC0C0C0;

// Shows 12000 design units on 120 pixels, so one pixel is 100 units and the design point (10000,
// 6000) lands on pixel (100, 60).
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

TEST_F(Circle, TheSelectedPenOnlyInTheSelectMode)
{
    style.m_Palette[3].Color = 0x00AA00;
    for (int mode : {100, 101}) {
        g_nWorkMode = mode;
        CNrvPCircle* e = Add(CTPoint(6000, 6000), CTPoint(10000, 6000), CTPoint(6000, 2000));
        e->SetColorIndex(3);
        e->SetSelected(1);
        DrawSetup d;
        e->Draw(&d.c.dp);
        d.c.Save(mode == 100 ? "circle_selected" : "circle_thread");
        // Pixel (100, 60) is the first axis end, on the outline. The centre pixel checked next
        // stays grey because only the outline is drawn.
        EXPECT_EQ(d.c.At(100, 60), mode == 100 ? (COLORREF)g_clrSelected : (COLORREF)0x00AA00);
        EXPECT_EQ(d.c.At(60, 60), kGrey);
    }
}

TEST_F(Circle, NodeMarksAndDragPreviewsEraseThemselves)
{
    CNrvPCircle* e = Add(CTPoint(6000, 6000), CTPoint(10000, 6000), CTPoint(6000, 2000));
    CTPoint a1 = e->GetAxis1();
    a1.bSelect = 1;
    e->SetNodes(e->GetCenter(), a1, e->GetAxis2());
    DrawSetup d;
    // With an XOR pen, drawing the same thing a second time restores the pixels. DrawNodes and
    // DragNode must therefore draw exactly the same on both calls.
    d.c.dc.SetROP2(R2_XORPEN);
    const QImage before = d.c.image.copy();
    e->DrawNodes(&d.c.dp);
    EXPECT_NE(d.c.image, before);
    d.c.Save("circle_nodes");
    e->DrawNodes(&d.c.dp);
    EXPECT_EQ(d.c.image, before);
    e->DragNode(&d.c.dp, CTPoint(10000, 6000), CTPoint(11000, 6000), 1);
    EXPECT_NE(d.c.image, before);
    d.c.Save("circle_drag");
    e->DragNode(&d.c.dp, CTPoint(10000, 6000), CTPoint(11000, 6000), 1);
    EXPECT_EQ(d.c.image, before);
}

/*
 * Checks closed and open curve objects from outside: their stored bytes, bounds, picking,
 * transforms, cutting, node editing, drawing and DXF output. The helpers build point lists, store
 * an object to memory and load it back, or make a pick context. Curves made through Design::Add
 * join the style's object list, are numbered and have their bounds computed before a test uses
 * them. Two fixtures change global settings for their tests and put the old values back
 * afterwards. Expected values are written out as numbers, so a change in rounding, point order or
 * record layout shows up here.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "primitives/outline_ops.h"
#include "records/draw_pens.h"
#include "records/node_editing.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

namespace {

using Bytes = std::vector<BYTE>;
using Pts = CList<CTPoint, CTPoint>;

// Writes the low byte first, whatever the byte order of the machine: 62 becomes 3E 00 00 00. The
// expected record depends on this order.
void PutD(Bytes& b, DWORD v)
{
    for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i)));
}

Pts MakePts(std::initializer_list<CTPoint> pts)
{
    Pts l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

// GetNext returns the element and moves the position on, so the loop ends when the position
// becomes null. An empty list gives an empty vector.
std::vector<CTPoint> ToVec(Pts& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// The selection defaults to 0, so a call that leaves it out still checks that the point is
// unselected.
void ExpectPoint(const CTPoint& p, int x, int y, int kind, int sel = 0)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.nType, kind);
    EXPECT_EQ(p.bSelect, sel);
}

// Runs round the four corners from (x0, y0), first along x. The first corner is not repeated at
// the end: a closed curve supplies the last side itself, and an open curve made from the same list
// lacks it.
Pts Square(int x0, int y0, int side)
{
    return MakePts({CTPoint(x0, y0), CTPoint(x0 + side, y0), CTPoint(x0 + side, y0 + side), CTPoint(x0, y0 + side)});
}

// Reaches the record of the base alone.
class RecordCloseCurve : public CNrvPCloseCurve {
public:
    using CNrvPCloseCurve::CNrvPCloseCurve;
    // The qualified name switches off virtual dispatch, so the base part is written without the
    // class part that follows it in a full record.
    void SerializeBase(CArchive& ar) { CNrvPrimitive::Serialize(ar); }
};

// Takes any callable that writes to a storing archive and returns the bytes written, so the same
// code can store a whole record or just its base part.
template <class Fn>
Bytes StoreWith(Fn fn)
{
    CMemFile f;
    {
        // The archive buffers its output. It is closed and goes out of scope before the file's
        // data is read, otherwise the tail of the record could still be in the buffer.
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return f.Data();
}

// Reads the record into an object that already exists. An exception from Serialize passes through
// to the caller, which the version test relies on.
void Load(const Bytes& bytes, CNrvPrimitive& p)
{
    CMemFile f(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    p.Serialize(ar);
}

DRAW_PARA HitContext(int x, int y, double scale = 10.0)
{
    DRAW_PARA dp;
    dp.dScale = scale;  // pick tolerance 6 px = 60 units
    dp.bNoScroll = 1;
    // The rectangle is far larger than any coordinate used here, so a pick is decided by the curve
    // and not by what is in view.
    dp.rcVisibleDesign = CRect(-1000000, -1000000, 1000000, 1000000);
    dp.pt = CTPoint(x, y);
    return dp;
}

// A design that holds the curves under test, as node editing requires.
struct Design {
    CNrvStyle style;
    // The constructor takes the style's current vector values, so a test sets m_vpCurrent before
    // calling this. Bounds are computed last, because the bounds and pick tests read them straight
    // away. The returned pointer is also held by the design's list, and the tests do not delete
    // it.
    template <class T>
    T* Add(const Pts& pts, int shape = 0)
    {
        T* c = new T(&style, pts, shape);
        c->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(c);
        c->RecalcBounds();
        return c;
    }
};

// ---- Record -----------------------------------------------------------------------------------

TEST(VectorCurveRecord, ClassPartOfASquareAgainstHandWrittenBytes)
{
    // The class part of a four point curve is 4 + 4 + 2 + 4 * 12 + 24 = 82 bytes: two values of
    // four bytes, a two byte point count, twelve bytes a point and six closing values. It is built
    // by hand so that a change to the writer cannot change the expectation with it.
    Design d;
    Bytes expected;
    PutD(expected, 0);
    PutD(expected, 62);
    // The point count takes two bytes, low byte first: 4 and 0 for the four corners.
    expected.push_back(4);
    expected.push_back(0);
    const int xy[4][2] = {{100, 200}, {400, 200}, {400, 500}, {100, 500}};
    for (auto& p : xy) {
        PutD(expected, (DWORD)p[0]);
        PutD(expected, (DWORD)p[1]);
        PutD(expected, 0);  // selection byte, kind byte, two padding bytes
    }
    for (DWORD v : {0u, 0u, 1u, 0u, 0xFFu, 0u}) PutD(expected, v);
    ASSERT_EQ(expected.size(), 82u);

    RecordCloseCurve closed(&d.style, Square(100, 200, 300), SHAPE_RECTANGLE);
    const Bytes all = StoreWith([&](CArchive& ar) { closed.Serialize(ar); });
    const Bytes base = StoreWith([&](CArchive& ar) { closed.SerializeBase(ar); });
    // This must be an ASSERT: the iterator arithmetic below would run past the end if the full
    // record were shorter than expected.
    ASSERT_EQ(all.size(), base.size() + 82);
    EXPECT_EQ(Bytes(all.begin(), all.begin() + (long)base.size()), base);
    EXPECT_EQ(Bytes(all.begin() + (long)base.size(), all.end()), expected);

    // The open curve's record has the same form after its own base part.
    CNrvPOpenCurve open(&d.style, Square(100, 200, 300), SHAPE_RECTANGLE);
    const Bytes openAll = StoreWith([&](CArchive& ar) { open.Serialize(ar); });
    // Just the last 82 bytes are compared, since the length of the open curve's base part is not
    // measured here.
    EXPECT_EQ(Bytes(openAll.end() - 82, openAll.end()), expected);
}

TEST(VectorCurveRecord, TriangleRoundTripsAndUnknownVersionIsRefused)
{
    Design d;
    d.style.m_vpCurrent.m_nLineStyle = 2;
    d.style.m_vpCurrent.m_nLineWidth = 7;
    d.style.m_vpCurrent.m_nFillType = 1;
    d.style.m_vpCurrent.m_clrLine = 0x123456;
    d.style.m_vpCurrent.m_clrFill = 0x654321;
    // Kinds 0, 1 and 2 with selections 1, 0 and 1 make the points differ in both bytes, so swapped
    // or dropped bytes would be noticed after loading.
    const Pts tri = MakePts({CTPoint(0, 0, 0, 1), CTPoint(900, 0, 1, 0), CTPoint(450, 800, 2, 1)});
    CNrvPCloseCurve src(&d.style, tri, SHAPE_ISOSCELES_TRIANGLE);
    EXPECT_EQ(src.GetColor(), 0x654321u);  // the colour follows the fill colour
    const Bytes bytes = StoreWith([&](CArchive& ar) { src.Serialize(ar); });

    // Made without a style, so the attributes checked below can only have come from the record.
    CNrvPCloseCurve back;
    Load(bytes, back);
    EXPECT_EQ(back.GetShapeCode(), SHAPE_ISOSCELES_TRIANGLE);
    EXPECT_EQ(back.GetObjectType(), 26);
    std::vector<CTPoint> a = ToVec(src.GetOutline()), b = ToVec(back.GetOutline());
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < a.size(); ++i) ExpectPoint(b[i], a[i].x, a[i].y, a[i].nType, a[i].bSelect);
    CVectorPara vp;
    back.GetVectorPara(vp);
    EXPECT_EQ(vp.m_nLineStyle, 2);
    EXPECT_EQ(vp.m_nLineWidth, 7);
    EXPECT_EQ(vp.m_nFillType, 1);
    EXPECT_EQ(vp.m_clrLine, 0x123456u);
    EXPECT_EQ(vp.m_clrFill, 0x654321u);

    // Class version 1 right after the base part: the file is refused, not read out of step.
    Bytes bad = bytes;
    // With three points the class part is 4 + 4 + 2 + 36 + 24 = 70 bytes. Counting 70 back from
    // the end lands on the low byte of the version, whatever the length of the base part before
    // it.
    const size_t classPart = 4 + 4 + 2 + 3 * 12 + 24;
    bad[bad.size() - classPart] = 1;
    // The record comes from a closed curve but is loaded into an open one. Their class parts have
    // the same form, so the version is found at the same place.
    CNrvPOpenCurve victim;
    try {
        Load(bad, victim);
        ADD_FAILURE() << "loaded";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
        // MFC throws its exceptions as pointers, and the handler that ends the exception must
        // release it with Delete.
        e->Delete();
    }
}

TEST(VectorCurve, CloneCopiesOutlineValuesAndAttributesButNotTheShapeCode)
{
    Design d;
    d.style.m_vpCurrent.m_nFillType = 1;
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(
        MakePts({CTPoint(0, 0), CTPoint(300, -300, 3), CTPoint(700, -300, 3), CTPoint(1000, 0), CTPoint(500, 900)}),
        SHAPE_HEART);
    c->SetLocked(1);
    CNrvPrimitive* copy = nullptr;
    // Clone both returns the copy and stores it through the argument. The macro takes its operands
    // by reference, so copy is read after the call has set it, in whichever order the two are
    // evaluated.
    ASSERT_EQ(c->Clone(&copy), copy);
    // The copy is not in the design's list, so the test owns it and frees it even when a later
    // ASSERT leaves the function.
    std::unique_ptr<CNrvPrimitive> owned(copy);
    auto* cc = DYNAMIC_DOWNCAST(CNrvPCloseCurve, copy);
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->GetShapeCode(), 0);
    EXPECT_EQ(cc->IsLocked(), 1);
    EXPECT_EQ(ToVec(cc->GetOutline()), ToVec(c->GetOutline()));
    CVectorPara vp;
    cc->GetVectorPara(vp);
    EXPECT_EQ(vp.m_nFillType, 1);

    Pts out;
    // Starts at -1, which is neither answer, so a call that fails to set the flag is noticed.
    int closed = -1;
    c->GetControlPoints(out, closed);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(out.GetCount(), 5);
    // The last point, x 500, becomes the head. Reversing again must give back the original list
    // with its point kinds in place, which is compared with the copy taken above.
    c->Reverse();
    EXPECT_EQ(c->GetOutline().GetHead().x, 500);
    c->Reverse();
    EXPECT_EQ(ToVec(c->GetOutline()), ToVec(out));
    // The raw controls reach beyond the flattened bulge.
    RECT full;
    // Two controls at y -300 pull the curve up to three quarters of that, -225. A top of -300
    // therefore shows that the control points themselves were measured.
    c->GetFullBounds(full);
    EXPECT_EQ(full.top, -300);
}

// ---- Bounds and hit tests ----------------------------------------------------------------------

TEST(VectorCurve, BoundsWidenNarrowAxesBy500)
{
    // An axis of 300 grows by 250 at both ends: 1000 to 1300 becomes 750 to 1550. An axis of
    // exactly 500 stays as it is. The flat line's zero height comes out as 501, one more than
    // twice 250.
    Design d;
    RECT rc;
    d.Add<CNrvPCloseCurve>(Square(1000, 1000, 300))->GetBounds(rc);
    EXPECT_EQ(CRect(rc), CRect(750, 750, 1550, 1550));
    d.Add<CNrvPCloseCurve>(Square(1000, 1000, 500))->GetBounds(rc);
    EXPECT_EQ(CRect(rc), CRect(1000, 1000, 1500, 1500));
    d.Add<CNrvPOpenCurve>(MakePts({CTPoint(0, 0), CTPoint(1000, 0)}))->GetBounds(rc);
    EXPECT_EQ(rc.right - rc.left, 1000);
    EXPECT_EQ(rc.bottom - rc.top, 501);
    // An empty outline has no bounds and answers no to every pick.
    CNrvPCloseCurve* empty = d.Add<CNrvPCloseCurve>(Pts());
    empty->GetBounds(rc);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    DRAW_PARA dp = HitContext(0, 0);
    Pts knife = MakePts({CTPoint(-10, 0), CTPoint(10, 0)});
    CObList pieces;
    // The answers are added so that one check covers them all: a single yes makes the sum differ
    // from 0.
    EXPECT_EQ(empty->HitTestPoint(&dp) + empty->HitTestOutline(&dp) + empty->PointInShape(0, 0) +
                  empty->NearestOutlinePoint(&dp) + empty->DivideShape(knife, pieces),
              0);
    // Nothing reads the head of an empty list, on either curve.
    PainterCanvas canvas(20, 20);
    d.style.m_bShowVector = 1;
    for (CNrvPrimitive* o : {(CNrvPrimitive*)empty, (CNrvPrimitive*)d.Add<CNrvPOpenCurve>(Pts())}) {
        // Works on a copy of the canvas context, so the pick point set for one curve does not
        // carry over to the next.
        DRAW_PARA cp = canvas.dp;
        cp.pt = CTPoint(0, 0);
        CTPoint snapped;
        int kind = 0;
        // The whole sequence stands in one block: an exception from any call fails the test and
        // skips the remaining calls for that curve.
        EXPECT_NO_THROW({
            EXPECT_EQ(o->HitTestOutlineAt(&cp, snapped) + o->HitTestPath(&cp, CTPoint(0, 0)) + o->InsertNode(&cp, 1) +
                          o->DeleteSelectedNodes(&cp, 1) + o->ChangeNodeSmoothness(&cp, 1) +
                          o->MakeNodesSymmetric() + o->RoundCorners() + o->CanRoundCorners() +
                          o->HasSelectedNode() + o->HitTestNodes(&cp, CTPoint(0, 0), kind) +
                          o->HitTestHandles(&cp, CTPoint(0, 0), 1, 0),
                      0);
            o->CommitNodeEdit(&cp, CTPoint(0, 0), CTPoint(5, 5), 1);
            o->DragNode(&cp, CTPoint(0, 0), CTPoint(5, 5), 1);
            o->DrawNodes(&cp);
            o->Draw(&cp);
            o->DrawSelected(&cp);
            o->DrawHatched(&cp);
            o->DrawToDC(&canvas.dc, CRect(0, 0, 20, 20));
            o->DrawTransformPreview(&cp, 3, 0, CTPoint(), CRect(), CTPoint(), CTPoint(5, 5));
            o->RebuildCurveControls();
            o->GetFullBounds(rc);
        });
    }
}

TEST(VectorCurve, ClosedCurveHitTests)
{
    Design d;
    CNrvPCloseCurve* sq = d.Add<CNrvPCloseCurve>(Square(0, 0, 10000));
    // The square ends at x 10000 and the tolerance is 60 units. At 10030 the point is off the area
    // but 30 from the line, so just the outline test answers yes; at 10100 it is 100 away and both
    // answer no. HitTestPoint on a closed curve gives no tolerance beyond the bounds.
    struct Case { int x, y, point, outline; } cases[] = {
        {5000, 5000, 1, 0},    // inside the area
        {10000, 5000, 1, 1},   // on the line
        {10030, 5000, 0, 1},   // beyond the bounds, within the tolerance
        {10100, 5000, 0, 0},   // beyond the tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        DRAW_PARA dp = HitContext(c.x, c.y);
        EXPECT_EQ(sq->HitTestPoint(&dp), c.point);
        EXPECT_EQ(sq->HitTestOutline(&dp), c.outline);
    }
    DRAW_PARA inside = HitContext(5000, 5000);
    EXPECT_EQ(sq->ContainsPoint(&inside), 1);
    EXPECT_EQ(sq->HitTestCurve(&inside), 1);

    // A snap near a corner takes the corner itself.
    DRAW_PARA nearCorner = HitContext(10020, 40);
    CTPoint snapped;
    ASSERT_EQ(sq->HitTestOutlineAt(&nearCorner, snapped), 0);  // outside the bounds
    nearCorner.pt = CTPoint(9990, 40);
    ASSERT_EQ(sq->HitTestOutlineAt(&nearCorner, snapped), 1);
    EXPECT_EQ(snapped.x, 10000);
    EXPECT_EQ(snapped.y, 0);
}

TEST(VectorCurve, LassoDecidesOnTheFlattenedOutline)
{
    Design d;
    // The controls at y -600 lift the top side to three quarters of that, so the bulge peaks at
    // (500, -450).
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(MakePts({CTPoint(0, 0), CTPoint(300, -600, 3), CTPoint(700, -600, 3),
                                                         CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)}));
    auto lasso = [&](int top) {
        float xs[4] = {-100, 1100, 1100, -100};
        float ys[4] = {(float)top, (float)top, 1100, 1100};
        return c->HitTestRect(4, xs, ys, CRect(-100, top, 1100, 1100));
    };
    EXPECT_EQ(lasso(-100), 0);  // every anchor inside, the bulge cut
    EXPECT_EQ(lasso(-700), 1);
    // This cut runs down to y -200 and crosses the peak at -450. The next one stops at -500: it
    // has passed the level of the controls at -600 but ends 50 units short of the curve, so a test
    // against the raw points would answer wrongly.
    Pts cut = MakePts({CTPoint(500, -1000), CTPoint(500, -200)});
    EXPECT_EQ(c->HitTestPolyline(cut), 1);  // crosses the bulge
    Pts miss = MakePts({CTPoint(500, -1000), CTPoint(500, -500)});
    EXPECT_EQ(c->HitTestPolyline(miss), 0);
}

TEST(VectorCurve, OpenCurveIsHitOnlyNearTheLine)
{
    Design d;
    CNrvPOpenCurve* line = d.Add<CNrvPOpenCurve>(MakePts({CTPoint(0, 0), CTPoint(10000, 0)}));
    // With a tolerance of 60, 50 off the line is a hit. 200 off is a miss, although it lies within
    // the bounds, which reach about 250 to either side of a flat line.
    DRAW_PARA onLine = HitContext(5000, 50), inBounds = HitContext(5000, 200);
    EXPECT_EQ(line->HitTestPoint(&onLine), 1);
    EXPECT_EQ(line->HitTestCurve(&onLine), 1);
    EXPECT_EQ(line->HitTestPoint(&inBounds), 0);
    // An open curve encloses no area, so even a point that picks the line is not contained in it.
    EXPECT_EQ(line->ContainsPoint(&onLine), 0);
    // PointInShape gets no draw context and so has no scale to work with. Its reach is a fixed
    // distance in design units: 9 is in and 10 is out.
    EXPECT_EQ(line->PointInShape(5000, 9), 1);
    EXPECT_EQ(line->PointInShape(5000, 10), 0);
    // The cut crosses the line completely and still gives no pieces, because an open curve has no
    // area to divide.
    Pts knife = MakePts({CTPoint(5000, -100), CTPoint(5000, 100)});
    CObList pieces;
    EXPECT_EQ(line->DivideShape(knife, pieces), 0);
}

// ---- Transforms and the knife -----------------------------------------------------------------

TEST(VectorCurve, MirrorSkewAndRotatePreview)
{
    Design d;
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(MakePts({CTPoint(1, 3, 1, 1)}));
    // The centre is a whole number: 11 / 2 gives 5, so x 1 goes to 2 * 5 - 1 = 9 and not to 10.
    // The kind and selection travel with the point.
    c->MirrorAboutCentre(CRect(0, 0, 11, 10), 1, 1);
    ExpectPoint(c->GetOutline().GetHead(), 9, 3, 1, 1);

    CNrvPCloseCurve* s = d.Add<CNrvPCloseCurve>(Square(0, 0, 1000));
    // The drag of 200 counts in full at y 0 and not at all at y 1000, so the first corner moves to
    // 200 while the two lower corners stay.
    s->SkewByHandle(CRect(0, 0, 1000, 1000), 1, CTPoint(0, 0), CTPoint(200, 0), 1);
    std::vector<CTPoint> v = ToVec(s->GetOutline());
    ExpectPoint(v[0], 200, 0, 0);
    ExpectPoint(v[2], 1000, 1000, 0);
    ExpectPoint(v[3], 0, 1000, 0);
    // A flat rectangle gives no shear factor.
    s->SkewByHandle(CRect(0, 0, 1000, 0), 1, CTPoint(0, 0), CTPoint(200, 0), 1);
    EXPECT_EQ(ToVec(s->GetOutline()), v);

    // The rotate preview turns the direction of p1 onto that of p2.
    Pts p = MakePts({CTPoint(100, 0)});
    // Only the direction of the second point counts, not its distance from the centre: it is 50
    // away, but the turned point keeps its own distance of 100 and lands on (0, -100).
    ASSERT_TRUE(g_TransformPreviewOutline(p, 2, 0, CTPoint(0, 0), CRect(), CTPoint(100, 0), CTPoint(0, -50)));
    EXPECT_EQ(p.GetHead().x, 0);
    EXPECT_EQ(p.GetHead().y, -100);
    EXPECT_FALSE(g_TransformPreviewOutline(p, 1, 0, CTPoint(0, 0), CRect(), CTPoint(), CTPoint()));
}

TEST(VectorCurve, KnifeAcrossASquareMakesTwoPolygons)
{
    Design d;
    d.style.m_vpCurrent.m_nLineStyle = 1;
    d.style.m_vpCurrent.m_nFillType = 1;
    d.style.m_vpCurrent.m_clrFill = 0x00AA00;
    CNrvPCloseCurve* sq = d.Add<CNrvPCloseCurve>(Square(0, 0, 1000), SHAPE_RECTANGLE);
    d.style.m_vpCurrent = CVectorPara();  // the pieces take the square's values, not the design's

    // The cut starts outside and ends in the middle of the square. It does not pass right through,
    // so nothing is divided and the output list stays empty.
    Pts inside = MakePts({CTPoint(-100, 500), CTPoint(500, 500)});
    CObList out;
    EXPECT_EQ(sq->DivideShape(inside, out), 0);
    EXPECT_TRUE(out.IsEmpty());

    Pts across = MakePts({CTPoint(-100, 500), CTPoint(1100, 500)});
    ASSERT_EQ(sq->DivideShape(across, out), 1);
    ASSERT_EQ(out.GetCount(), 2);
    while (!out.IsEmpty()) {
        // The list holds plain pointers that the caller must free. Taking each piece out into a
        // unique_ptr releases it even when an ASSERT below returns early.
        std::unique_ptr<CObject> o(out.RemoveHead());
        auto* piece = DYNAMIC_DOWNCAST(CNrvPCloseCurve, o.get());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetShapeCode(), SHAPE_POLYGON);
        CVectorPara vp;
        piece->GetVectorPara(vp);
        EXPECT_EQ(vp.m_nLineStyle, 1);
        EXPECT_EQ(vp.m_nFillType, 1);
        EXPECT_EQ(vp.m_clrFill, 0x00AA00u);
        // Bounds are computed here before they are read. Each half is 500 high, a size that
        // GetBounds does not widen, so the check sees the true height.
        piece->RecalcBounds();
        RECT rc;
        piece->GetBounds(rc);
        EXPECT_EQ(rc.bottom - rc.top, 500);
    }
    // Dividing leaves the source outline untouched; the pieces are new objects.
    EXPECT_EQ(sq->GetOutline().GetCount(), 4);
}

// ---- Node editing ------------------------------------------------------------------------------

struct NodeSettings : testing::Test {
    // The members are initialised when the fixture is built, before SetUp runs, so they hold the
    // values that TearDown must put back. TearDown also runs after a failed ASSERT in the test
    // body.
    int ctrl = g_bShapeShowCtrlPoint, mode = g_bShapeOperateMode, radius = g_nShapeRoundCorner;
    void SetUp() override
    {
        g_bShapeShowCtrlPoint = 1;
        g_bShapeOperateMode = 0;
    }
    void TearDown() override
    {
        g_bShapeShowCtrlPoint = ctrl;
        g_bShapeOperateMode = mode;
        g_nShapeRoundCorner = radius;
    }
    Design d;
};

TEST_F(NodeSettings, RoundCorners)
{
    // A setting of 30 moves the ends of the arc 300 units from the corner, to (700, 0) and (1000,
    // 300). The corner gives way to seven points: two ends, four controls and a smooth middle
    // node. With the three other corners that makes ten.
    g_nShapeRoundCorner = 30;
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(
        MakePts({CTPoint(0, 0), CTPoint(1000, 0, 0, 1), CTPoint(1000, 1000), CTPoint(0, 1000)}));
    EXPECT_EQ(c->CanRoundCorners(), 1);
    ASSERT_EQ(c->RoundCorners(), 1);
    std::vector<CTPoint> v = ToVec(c->GetOutline());
    ASSERT_EQ(v.size(), 10u);
    ExpectPoint(v[0], 0, 0, 0);
    ExpectPoint(v[1], 700, 0, 0);
    // The arc's controls stand 0.358 of the way from the old corner (107 units), split at its
    // middle: controls at 0.5 would put the middle at (906, 94).
    const struct {
        int x, y, kind;
    } arc[] = {{796, 0, 3}, {871, 27, 3}, {922, 78, 2}, {973, 129, 3}, {1000, 204, 3}};
    // Splitting by halves, with controls at (893, 0) and (1000, 107): the first pair of points
    // meets at 796, the two middle ones at (946, 54), the last pair at y 204. Halving again gives
    // (871, 27) and (973, 129), and once more the node at (922, 78).
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 2);
        EXPECT_NEAR(v[i + 2].x, arc[i].x, 1);
        EXPECT_NEAR(v[i + 2].y, arc[i].y, 1);
        EXPECT_EQ(v[i + 2].nType, arc[i].kind);
    }
    ExpectPoint(v[7], 1000, 300, 0);
    ExpectPoint(v[8], 1000, 1000, 0);

    // A short side limits the distance: the ends fall on the neighbouring corners. The first
    // point rounded goes to the end of the list.
    CNrvPCloseCurve* small = d.Add<CNrvPCloseCurve>(
        MakePts({CTPoint(0, 0, 0, 1), CTPoint(200, 0), CTPoint(200, 200), CTPoint(0, 200)}));
    ASSERT_EQ(small->RoundCorners(), 1);
    v = ToVec(small->GetOutline());
    ASSERT_EQ(v.size(), 10u);
    // The distance of 300 is cut to the side length of 200. The arc then starts on (0, 200) and
    // ends on (200, 0), and the coinciding points are kept, so v[2] and v[3] are equal.
    ExpectPoint(v[2], 0, 200, 0);
    ExpectPoint(v[3], 0, 200, 0);
    ExpectPoint(v[9], 200, 0, 0);

    // Two qualifying corners: the command is off.
    CNrvPCloseCurve* two = d.Add<CNrvPCloseCurve>(
        MakePts({CTPoint(0, 0, 0, 1), CTPoint(1000, 0, 0, 1), CTPoint(1000, 1000), CTPoint(0, 1000)}));
    EXPECT_EQ(two->CanRoundCorners(), 0);

    // The ends of an open line take no part.
    CNrvPOpenCurve* line =
        d.Add<CNrvPOpenCurve>(MakePts({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000, 0, 1)}));
    EXPECT_EQ(line->CanRoundCorners(), 0);
    EXPECT_EQ(line->RoundCorners(), 0);
    EXPECT_EQ(line->GetOutline().GetCount(), 3);
}

TEST_F(NodeSettings, DragRules)
{
    // One drag of (100, 50) applied to the outline in before. Mode 1 drags the selected anchor,
    // mode 2 the selected control point.
    struct Case {
        const char* name;
        bool open;
        std::vector<CTPoint> before;
        int mode;
        std::vector<CTPoint> after;  // kind and selection bytes checked too
    };
    const CTPoint d0(0, 0);
    // An anchor takes its neighbouring controls along, also across the end of a closed list. A
    // moved control turns the one opposite if the node between has kind 2. In the closing control
    // case the control goes to (-200, 50) about the node (0, 0). The opposite direction is (200,
    // -50), about 206 long, and the partner's length of 400 gives (388, -97). A neighbour that is
    // an anchor itself does not turn.
    const Case cases[] = {
        {"square corner", false,
         {CTPoint(0, 0), CTPoint(1000, 0, 0, 1), CTPoint(1000, 1000), CTPoint(0, 1000)}, 1,
         {CTPoint(0, 0), CTPoint(1100, 50, 0, 1), CTPoint(1000, 1000), CTPoint(0, 1000)}},
        {"anchor takes its near control only", false,
         {CTPoint(0, 0), CTPoint(300, -300, 3), CTPoint(700, -300, 3), CTPoint(1000, 0, 0, 1), CTPoint(500, 900)}, 1,
         {CTPoint(0, 0), CTPoint(300, -300, 3), CTPoint(800, -250, 3), CTPoint(1100, 50, 0, 1), CTPoint(500, 900)}},
        {"first anchor takes the closing control", false,
         {CTPoint(0, 0, 0, 1), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(600, 1000, 3), CTPoint(0, 600, 3)}, 1,
         {CTPoint(100, 50, 0, 1), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(600, 1000, 3), CTPoint(100, 650, 3)}},
        {"open first anchor", true,
         {CTPoint(0, 0, 0, 1), CTPoint(300, -300, 3), CTPoint(700, -300, 3), CTPoint(1000, 0)}, 1,
         {CTPoint(100, 50, 0, 1), CTPoint(400, -250, 3), CTPoint(700, -300, 3), CTPoint(1000, 0)}},
        {"control beside a corner moves alone", false,
         {CTPoint(0, 0), CTPoint(300, -300, 3, 1), CTPoint(700, -300, 3), CTPoint(1000, 0), CTPoint(500, 900)}, 2,
         {CTPoint(0, 0), CTPoint(400, -250, 3, 1), CTPoint(700, -300, 3), CTPoint(1000, 0), CTPoint(500, 900)}},
        {"closing control turns the second point", false,
         {CTPoint(0, 0, 2), CTPoint(400, 0, 3), CTPoint(1000, -500, 3), CTPoint(1000, 1000), CTPoint(500, 1000, 3),
          CTPoint(-300, 0, 3, 1)},
         2,
         {CTPoint(0, 0, 2), CTPoint(388, -97, 3), CTPoint(1000, -500, 3), CTPoint(1000, 1000),
          CTPoint(500, 1000, 3), CTPoint(-200, 50, 3, 1)}},
        {"closing control beside an anchor second point", false,
         {CTPoint(0, 0, 2), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(500, 1000, 3), CTPoint(-300, 0, 3, 1)}, 2,
         {CTPoint(0, 0, 2), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(500, 1000, 3), CTPoint(-200, 50, 3, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pts pts;
        for (const CTPoint& p : c.before) pts.AddTail(p);
        // The cast on one branch gives both branches a common type, as the two classes are
        // otherwise unrelated pointers.
        CNrvPrimitive* o = c.open ? (CNrvPrimitive*)d.Add<CNrvPOpenCurve>(pts) : d.Add<CNrvPCloseCurve>(pts);
        // The context may be null: the edit needs just the shift between the two points and the
        // mode.
        o->CommitNodeEdit(nullptr, d0, CTPoint(100, 50), c.mode);
        Pts got;
        int closed = 0;
        o->GetControlPoints(got, closed);
        std::vector<CTPoint> v = ToVec(got);
        // The comparison below indexes both vectors, so a differing point count has to stop the
        // test here.
        ASSERT_EQ(v.size(), c.after.size());
        for (size_t i = 0; i < v.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectPoint(v[i], c.after[i].x, c.after[i].y, c.after[i].nType, c.after[i].bSelect);
        }
    }

    // The turned control keeps its distance to the smooth node and lies straight opposite.
    CNrvPCloseCurve* s = d.Add<CNrvPCloseCurve>(MakePts({CTPoint(0, 0), CTPoint(200, 0, 3), CTPoint(400, 100, 3, 1),
                                                         CTPoint(500, 500, 2), CTPoint(600, 900, 3),
                                                         CTPoint(800, 1000, 3), CTPoint(1000, 1000)}));
    s->CommitNodeEdit(nullptr, d0, CTPoint(-100, 0), 2);
    std::vector<CTPoint> v = ToVec(s->GetOutline());
    const CTPoint C = v[2], N = v[3], O = v[4];
    EXPECT_NEAR(std::hypot(O.x - N.x, O.y - N.y), std::hypot(100.0, 400.0), 1.0);
    // The cross product is 0 when the three points lie on one line. Rounding to whole units spoils
    // that slightly: the arm from control to node is about 447 long, so 500 allows the turned
    // point to be roughly one unit off the line.
    EXPECT_NEAR((N.x - C.x) * (O.y - N.y) - (N.y - C.y) * (O.x - N.x), 0.0, 500.0);

    // A curve the design no longer holds is left alone.
    CNrvPCloseCurve loose(&d.style, Square(0, 0, 1000), 0);
    // The point is selected so that it would move if the edit went ahead. Only the curve's absence
    // from the style's object list holds the edit back.
    loose.GetOutline().GetHead().bSelect = 1;
    loose.CommitNodeEdit(nullptr, d0, CTPoint(100, 50), 1);
    EXPECT_EQ(loose.GetOutline().GetHead().x, 0);
}

TEST_F(NodeSettings, AutomaticCurveModeMovesAnchorsAndHidesControls)
{
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(MakePts({CTPoint(0, 0), CTPoint(300, -300, 3), CTPoint(960, -20, 3),
                                                         CTPoint(1000, 0, 0, 1), CTPoint(500, 900)}));
    DRAW_PARA dp = HitContext(0, 0);  // 10 units a pixel
    // The cursor lies in the squares of a control point and of the anchor listed after it.
    const CTPoint cursor(980, -10);
    int kind = 0;
    ASSERT_EQ(c->HitTestNodes(&dp, cursor, kind), 1);
    EXPECT_EQ(kind, 2);
    g_bShapeOperateMode = 1;
    kind = 0;
    // In mode 1 the same cursor finds nothing at all, although the anchor is just as near. At
    // (1030, 30) the control is 70 away across, out of reach, and the anchor answers.
    EXPECT_EQ(c->HitTestNodes(&dp, cursor, kind), 0);
    EXPECT_EQ(c->HitTestNodes(&dp, CTPoint(1030, 30), kind), 1);
    EXPECT_EQ(kind, 1);

    // Asks for a control drag with mode 2, yet in this operating mode the selected anchor moves by
    // 100. The unselected anchor at x 500 stays, and just the anchors are compared.
    c->CommitNodeEdit(&dp, CTPoint(0, 0), CTPoint(100, 0), 2);
    Pts anchors;
    g_CopyAnchorPoints(c->GetOutline(), anchors);
    std::vector<CTPoint> v = ToVec(anchors);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].x, 1100);
    EXPECT_EQ(v[2].x, 500);
}

TEST_F(NodeSettings, NodeQueries)
{
    CNrvPCloseCurve* tri =
        d.Add<CNrvPCloseCurve>(MakePts({CTPoint(0, 0, 0, 1), CTPoint(1000, 0), CTPoint(500, 800)}));
    // Deleting the selected node would leave a closed curve with two points, which is too few. The
    // open line below also goes from three to two, and that is enough for it.
    EXPECT_EQ(tri->DeleteLeavesTooFewNodes(), 1);
    EXPECT_EQ(tri->HasSelectedNode(), 1);
    // The rectangle replaces the selection instead of adding to it: the first node loses its mark.
    // Its right edge is 1001, since a point on the edge itself does not count as inside.
    tri->SelectNodesInRect(nullptr, CRect(900, -10, 1001, 10));
    std::vector<CTPoint> v = ToVec(tri->GetOutline());
    EXPECT_EQ(v[0].bSelect, 0);
    EXPECT_EQ(v[1].bSelect, 1);
    int out = 0;
    EXPECT_EQ(tri->HasNodeInRect(nullptr, CRect(1000, 0, 1001, 1), out), 1);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(tri->HasNodeInRect(nullptr, CRect(0, 0, 1000, 0), out), 0);  // right edge out
    // Breaking apart also clears the selection, so a command that needs a selected node cannot
    // follow directly.
    EXPECT_EQ(tri->BreakApart(nullptr, 1), 1);
    EXPECT_EQ(tri->HasSelectedNode(), 0);

    CNrvPOpenCurve* line =
        d.Add<CNrvPOpenCurve>(MakePts({CTPoint(0, 0, 0, 1), CTPoint(500, 0), CTPoint(1000, 0)}));
    EXPECT_EQ(line->DeleteLeavesTooFewNodes(), 0);
    EXPECT_EQ(line->CanEditSelectedNode(), 0);
    EXPECT_EQ(line->IsOutlineOpen(), 1);
    // The mark is moved by hand from the end to the middle node. An end of an open line cannot be
    // edited as a node, while the one between its neighbours can.
    line->GetOutline().GetHead().bSelect = 0;
    line->GetOutline().GetAt(line->GetOutline().FindIndex(1)).bSelect = 1;
    EXPECT_EQ(line->CanEditSelectedNode(), 1);
}

// ---- Drawing ------------------------------------------------------------------------------------

struct CurvePixels : testing::Test {
    // Saved at construction, before SetUp changes the globals. SetUp also fills in the style's
    // current values, so curves added in the tests start with this line and fill colour.
    int selected = g_clrSelected, mode = g_nWorkMode;
    Design d;
    PainterCanvas canvas{120, 120};
    void SetUp() override
    {
        g_clrSelected = 0x00FF00;
        g_nWorkMode = 100;
        d.style.m_bShowVector = 1;
        canvas.dp.rcVisible = CRect(0, 0, 120, 120);
        d.style.m_vpCurrent.m_nFillType = 1;
        // A COLORREF keeps red in its lowest byte, so the line is pure blue, the fill pure red and
        // the selection colour green. Each can be told from the others in a single pixel.
        d.style.m_vpCurrent.m_clrLine = 0xFF0000;
        d.style.m_vpCurrent.m_clrFill = 0x0000FF;
    }
    void TearDown() override
    {
        g_clrSelected = selected;
        g_nWorkMode = mode;
    }
    bool Has(COLORREF c) const
    {
        // Looks for the exact colour on the fixture's own canvas, so a pixel blended from two
        // colours does not count.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (canvas.At(x, y) == c) return true;
        return false;
    }
};

TEST_F(CurvePixels, SelectedLockedAndPenlessFills)
{
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(Square(1000, 1000, 9000));  // pixels 10 to 100
    c->SetSelected(1);
    c->Draw(&canvas.dp);
    canvas.Save("close_curve_selected");
    EXPECT_EQ(canvas.At(10, 50), 0x00FF00u);
    EXPECT_EQ(canvas.At(50, 50), 0x0000FFu);

    // The curve is still selected, but locking takes precedence: the outline returns to its own
    // line colour. The second drawing goes over the first on the same canvas.
    c->SetLocked(1);
    c->Draw(&canvas.dp);
    EXPECT_EQ(canvas.At(10, 50), 0xFF0000u);
    EXPECT_EQ(canvas.At(50, 50), 0x0000FFu);

    // Line style 7 draws no line; the fill stays.
    PainterCanvas plain(120, 120);
    plain.dp.rcVisible = CRect(0, 0, 120, 120);
    CVectorPara vp;
    // The present values are read first and just the line style is changed, so that SetVectorPara
    // does not reset the fill.
    c->GetVectorPara(vp);
    vp.m_nLineStyle = 7;
    c->SetVectorPara(vp);
    c->Draw(&plain.dp);
    EXPECT_EQ(plain.At(50, 50), 0x0000FFu);
    bool line = false;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) line = line || plain.At(x, y) == 0xFF0000u;
    EXPECT_FALSE(line);

    // Hidden vector objects are not drawn.
    PainterCanvas hidden(120, 120);
    hidden.dp.rcVisible = CRect(0, 0, 120, 120);
    d.style.m_bShowVector = 0;
    c->Draw(&hidden.dp);
    EXPECT_EQ(hidden.At(50, 50), 0xFFFFFFu);
}

TEST_F(CurvePixels, OpenCurveIsNeverFilledAndHatchIsErasedBySecondDrawing)
{
    // The four points would form a square if closed. Pixel (50, 10) lies on its first side and
    // (10, 50) on the side that would close it.
    CNrvPOpenCurve* l = d.Add<CNrvPOpenCurve>(
        MakePts({CTPoint(1000, 1000), CTPoint(10000, 1000), CTPoint(10000, 10000), CTPoint(1000, 10000)}));
    l->Draw(&canvas.dp);
    EXPECT_FALSE(Has(0x0000FF));
    EXPECT_EQ(canvas.At(50, 10), 0xFF0000u);
    EXPECT_EQ(canvas.At(10, 50), 0xFFFFFFu);  // no closing segment

    PainterCanvas xorCanvas(120, 120);
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(Square(1000, 1000, 9000));
    // copy() gives the image its own pixels, so later drawing cannot change the picture kept for
    // comparison.
    const QImage before = xorCanvas.image.copy();
    xorCanvas.dc.SetROP2(R2_XORPEN);
    c->DrawHatched(&xorCanvas.dp);
    // Shows that something was drawn. Without it, the comparison after the second drawing would
    // also pass for a hatch that draws nothing.
    EXPECT_NE(xorCanvas.image, before);
    c->DrawHatched(&xorCanvas.dp);
    EXPECT_EQ(xorCanvas.image, before);
}

// The magic tool's hatch takes the curve's own fill colour only for a plain fill; any other fill
// kind is hatched over the view's background colour.
TEST_F(CurvePixels, HatchTakesTheFillColourOnlyForAPlainFill)
{
    const COLORREF bk = g_clrWorkViewBkColor, fill = 0x0000FF, back = 0x204060;
    g_clrWorkViewBkColor = back;
    struct Case {
        int fillKind;
        // The outline is the base with 0x808080 inverted: 0x80807F over the fill and 0xA0C0E0 over
        // the background. The hatch lines invert 0x0000FF instead, giving 0x000000 and 0x20409F.
        COLORREF base;
    } cases[] = {{0, back}, {1, fill}, {2, back}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fillKind);
        CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(Square(1000, 1000, 9000));  // pixels 10 to 100
        CVectorPara vp;
        c->GetVectorPara(vp);
        vp.m_nFillType = k.fillKind;
        c->SetVectorPara(vp);
        // The canvas serves all three rounds. Clearing it keeps hatch lines of an earlier round
        // from satisfying the search for the colour.
        canvas.image.fill(Qt::white);
        c->DrawHatched(&canvas.dp);
        EXPECT_EQ(canvas.At(10, 50), k.base ^ 0x808080u);  // the outline
        EXPECT_TRUE(Has(k.base ^ 0x0000FFu));               // the hatch lines
    }
    // The checks above are EXPECT, which do not return, so a failed one does not skip the
    // restoring of the global.
    g_clrWorkViewBkColor = bk;
}

TEST_F(CurvePixels, PictureInABoxKeepsItsSizeAndIsCentred)
{
    CNrvPCloseCurve* c = d.Add<CNrvPCloseCurve>(Square(0, 0, 20));
    // The square is drawn one pixel to a unit and not enlarged to the box. Centring leaves (100 -
    // 20) / 2 = 40 before it, so pixel 40 is on the line and pixel 30 is blank.
    c->DrawToDC(&canvas.dc, CRect(0, 0, 105, 105));
    canvas.Save("close_curve_box");
    // Box 100 wide: a 20 unit square sits from 40 to 60.
    EXPECT_EQ(canvas.At(50, 50), 0x0000FFu);
    EXPECT_EQ(canvas.At(40, 50), 0xFF0000u);
    EXPECT_EQ(canvas.At(30, 50), 0xFFFFFFu);
}

// ---- DXF ------------------------------------------------------------------------------------------

struct Lines {
    // The three vectors run in step: the same index gives a line, its layer and its colour.
    std::vector<DL_LineData> lines;
    std::vector<std::string> layers;
    std::vector<int> colours;
};

// The adapter owns raw pointers and must not be copied: it hands its findings over.
struct LineReader : DL_CreationAdapter {
    Lines found;
    void addLine(const DL_LineData& data) override
    {
        // The adapter's attributes describe the entity being read at that moment, so layer and
        // colour must be taken inside the callback.
        found.lines.push_back(data);
        found.layers.push_back(getAttributes().getLayer());
        found.colours.push_back(getAttributes().getColor());
    }
};

// Writes a drawing with nothing but an entities section, reads it back and returns the lines
// found. The checks here are EXPECT because ASSERT cannot be used in a function that returns a
// value.
Lines WriteAndRead(CNrvPrimitive& obj)
{
    const std::string path = testing::TempDir() + "curve_lines.dxf";
    {
        DL_Dxf dxf;
        // out() returns a writer that the caller must delete. That happens within this block, so
        // the output is closed before the same path is opened for reading.
        DL_WriterA* dw = dxf.out(path.c_str(), DL_Codes::AC1015);
        EXPECT_NE(dw, nullptr);
        if (!dw) return {};
        dw->sectionEntities();
        obj.WriteDxf(&dxf, dw);
        dw->sectionEnd();
        dw->dxfEOF();
        dw->close();
        delete dw;
    }
    LineReader r;
    DL_Dxf in;
    EXPECT_TRUE(in.in(path, &r));
    // The name is the same on each call, so the file is removed after reading and cannot be
    // mistaken for the output of a later one.
    std::remove(path.c_str());
    return r.found;
}

TEST(VectorCurveDxf, LinesFollowTheFlattenedOutline)
{
    Design d;
    CNrvPCloseCurve* sq = d.Add<CNrvPCloseCurve>(
        MakePts({CTPoint(123456, -5000), CTPoint(124456, -5000), CTPoint(124456, -4000), CTPoint(123456, -4000)}));
    const Lines r = WriteAndRead(*sq);
    ASSERT_EQ(r.lines.size(), 4u);
    // Design units are divided by 1000 and y keeps its sign: 123456 becomes 123.456 and -5000
    // becomes -5. Colour 256 below is the DXF value for taking the colour from the layer.
    EXPECT_DOUBLE_EQ(r.lines[0].x1, 123.456);
    EXPECT_DOUBLE_EQ(r.lines[0].y1, -5.0);
    EXPECT_DOUBLE_EQ(r.lines[3].x2, 123.456);  // the closing segment comes back to the start
    EXPECT_DOUBLE_EQ(r.lines[3].y2, -5.0);
    EXPECT_EQ(r.layers[0], "mainlayer");
    EXPECT_EQ(r.colours[0], 256);

    CNrvPOpenCurve* open = d.Add<CNrvPOpenCurve>(sq->GetOutline());
    // The same four points without the closing side: one line fewer than the closed square.
    EXPECT_EQ(WriteAndRead(*open).lines.size(), 3u);

    CNrvPCloseCurve* bulge = d.Add<CNrvPCloseCurve>(
        MakePts({CTPoint(0, 0), CTPoint(300, -600, 3), CTPoint(700, -600, 3), CTPoint(1000, 0)}));
    // Counts the pieces of the flattened bulge together with the straight side that closes it, so
    // a change in how finely curves are flattened changes this number.
    EXPECT_EQ(WriteAndRead(*bulge).lines.size(), 22u);

    CNrvPCloseCurve* empty = d.Add<CNrvPCloseCurve>(Pts());
    EXPECT_EQ(WriteAndRead(*empty).lines.size(), 0u);
}

}  // namespace

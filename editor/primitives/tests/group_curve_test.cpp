/*
 * Exercises CNrvPGroupCurve, a shape made of several contours of which one is the outer and the
 * rest are flagged as holes. Small helpers build contours from point lists, hand them to a group
 * in list order, and read back the contours or their hole flags by index. The tests cover
 * construction, hit tests, the archive record, DXF output, the knife, transforms, previews, node
 * editing and the outline pass. Record bytes are put together by hand and compared with what Store
 * returns. Pick distance, colour scheme and work mode are process-wide, so a test that changes one
 * saves its old value first.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/draw_pens.h"
#include "primitives/tests/record_test_support.h"
#include "primitives/group_curve.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

namespace {

using Bytes = std::vector<BYTE>;
void PutB(Bytes& b, BYTE v) { b.push_back(v); }
// Low byte first, as the archive stores it: 0x8001 becomes 01 80.
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }
// Writes neither a length nor a terminator, so the caller puts the length first, such as 12 for
// "CComplexline".
void PutS(Bytes& b, const char* s) { for (; *s; ++s) b.push_back((BYTE)*s); }

// Kind takes the TPOINT_ values and comes before sel here, while a stored point has the two bytes
// the other way round.
struct Pt {
    int x, y;
    BYTE kind = 0;
    BYTE sel = 0;
};

// Leaving out the rectangle keeps m_rcBound empty, which matters because the group constructor
// picks the outer contour by stored rectangles.
CComplexline* Line(std::initializer_list<Pt> pts, CRect stored = CRect())
{
    CComplexline* l = new CComplexline;
    for (const Pt& p : pts) l->m_listPoint.AddTail(CTPoint(p.x, p.y, p.kind, p.sel));
    l->m_rcBound = stored;
    return l;
}

// Corners run from (l, t) through (r, t) and (r, b) to (l, b), so point 0 is at (l, t) and the
// edge back to it is left to the closing of the contour.
CComplexline* Box(int l, int t, int r, int b, CRect stored = CRect())
{
    return Line({{l, t}, {r, t}, {r, b}, {l, b}}, stored);
}

// Argument order becomes the contour index that LineAt and HoleFlags report, and it also settles
// ties for the outer contour.
CComplexlineList List(std::initializer_list<CComplexline*> lines)
{
    CComplexlineList l;
    for (CComplexline* c : lines) l.AddTail(c);
    return l;
}

// Gives null for an index past the end. The tests dereference the result at once, so they must ask
// only for contours that exist.
CComplexline* LineAt(CNrvPGroupCurve& g, int i)
{
    POSITION p = g.GetLines().FindIndex(i);
    return p ? g.GetLines().GetAt(p) : nullptr;
}

// One entry for each contour in list order: {0, 1} means the first is the outer and the second a
// hole.
std::vector<int> HoleFlags(CNrvPGroupCurve& g)
{
    std::vector<int> v;
    for (POSITION p = g.GetLines().GetHeadPosition(); p;) v.push_back(g.GetLines().GetNext(p)->m_bHole);
    return v;
}

DRAW_PARA Context(int x, int y)
{
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    // Wide enough to hold every shape tested through this context, so visibility cannot be the
    // reason for a miss.
    dp.rcVisibleDesign = CRect(-100000, -100000, 100000, 100000);
    dp.pt = CTPoint(x, y);
    return dp;
}

using record_test::LoadCause;
using record_test::Store;

// A line record as the line class writes it: version 0, closed, hole byte, rectangle, points.
void PutLine(Bytes& b, BYTE hole, CRect rc, std::initializer_list<Pt> pts)
{
    PutD(b, 0);
    PutD(b, 1);
    PutB(b, hole);
    PutD(b, rc.left); PutD(b, rc.top); PutD(b, rc.right); PutD(b, rc.bottom);
    // The point count is a WORD, while the fields before it are DWORDs apart from the hole byte.
    // The header is 27 bytes long and each point adds 12, so a triangle takes 63.
    PutW(b, (WORD)pts.size());
    for (const Pt& p : pts) {
        // Selection goes before kind, and two zero bytes complete the point.
        PutD(b, p.x); PutD(b, p.y); PutB(b, p.sel); PutB(b, p.kind); PutB(b, 0); PutB(b, 0);
    }
}

// The DXF reader calls addLine once for each LINE entity it meets; other entities fall to the
// empty handlers of the base class.
class LineCounter : public DL_CreationAdapter {
public:
    void addLine(const DL_LineData&) override { ++lines; }
    int lines = 0;
};

// Sets the pick distance for one test.
struct Sensitivity {
    // The initializer runs before the constructor body, so it catches the value from before the
    // change. The destructor puts it back even when an ASSERT leaves the test early.
    int old = g_nCaptureSensitivity;
    explicit Sensitivity(int v) { g_nCaptureSensitivity = v; }
    ~Sensitivity() { g_nCaptureSensitivity = old; }
};

}  // namespace

// ---- Construction -----------------------------------------------------------------------------------

TEST(NrvPGroupCurve, OuterContourIsTheLargestStoredRectangleTheEarlierOnTies)
{
    CNrvStyle style;
    {
        // Equal areas (1000 x 400 and 400 x 1000): the first wins.
        CComplexlineList l = List({Box(0, 0, 1000, 400, CRect(0, 0, 1000, 400)), Box(0, 0, 400, 1000, CRect(0, 0, 400, 1000))});
        CNrvPGroupCurve g(&style, l);
        EXPECT_EQ(HoleFlags(g), (std::vector<int>{0, 1}));
        EXPECT_EQ(LineAt(g, 0)->m_bClosed, 1);
        EXPECT_EQ(g.GetObjectType(), 30);
        EXPECT_EQ(g.GetKind(), PRIM_KIND_VECTOR);
    }
    {
        // The constructor counts an empty stored rectangle as area 0...
        CComplexlineList l = List({Box(0, 0, 1000, 1000), Box(0, 0, 500, 500, CRect(0, 0, 500, 500))});
        CNrvPGroupCurve g(&style, l);
        // The first box is really four times as large, but with no stored rectangle it counts as 0
        // against 250000 and becomes the hole.
        EXPECT_EQ(HoleFlags(g), (std::vector<int>{1, 0}));
    }
    {
        // ...the factory measures it by its flattened contour first.
        CObList l;
        l.AddTail(Box(0, 0, 1000, 1000));
        l.AddTail(Box(0, 0, 500, 500, CRect(0, 0, 500, 500)));
        CNrvPGroupCurve* g = CNrvPGroupCurve::CNrvPGroupCurveFromList(&style, l);
        EXPECT_EQ(HoleFlags(*g), (std::vector<int>{0, 1}));
        RECT rc;
        EXPECT_EQ(CRect(g->GetBounds(rc)), CRect(0, 0, 1000, 1000));
        // The factory returns a heap object, which the caller has to delete.
        delete g;
    }
}

// ---- Hit tests ----------------------------------------------------------------------------------------

TEST(NrvPGroupCurve, AHolePointIsOutsideButTheLassoSeesOnlyTheOuterContour)
{
    Sensitivity s(3);  // 300 units at this zoom
    CNrvStyle style;
    // The inner box has no stored rectangle, so it counts as area 0 and cannot be taken for the
    // outer contour.
    CComplexlineList l = List({Box(0, 0, 3000, 3000, CRect(0, 0, 3000, 3000)), Box(1000, 1000, 2000, 2000)});
    CNrvPGroupCurve g(&style, l);
    struct Case {
        int x, y, inside;
    } cases[] = {{1500, 1500, 0}, {500, 500, 1}, {2500, 1500, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        DRAW_PARA dp = Context(c.x, c.y);
        EXPECT_EQ(g.PointInShape(c.x, c.y), c.inside);
        EXPECT_EQ(g.HitTestPoint(&dp), c.inside);
        EXPECT_EQ(g.ContainsPoint(&dp), c.inside);
    }
    // The hole's right edge is at x = 2000, only 50 units away and so within the pick distance.
    DRAW_PARA onHole = Context(1950, 1500);  // in the hole near its edge: found by the outline test
    EXPECT_EQ(g.HitTestPoint(&onHole), 1);
    EXPECT_EQ(g.ContainsPoint(&onHole), 0);

    // A "hole" lying outside the lasso does not stop the outer contour from being taken.
    CComplexlineList l2 = List({Box(0, 0, 3000, 3000, CRect(0, 0, 3000, 3000)), Box(5000, 0, 5500, 500)});
    CNrvPGroupCurve g2(&style, l2);
    // The lasso is a polygon given as parallel x and y arrays, followed by its bounding rectangle.
    float xs[4] = {-100, 3100, 3100, -100}, ys[4] = {-100, -100, 3100, 3100};
    EXPECT_EQ(g2.HitTestRect(4, xs, ys, CRect(-100, -100, 3100, 3100)), 1);
    // This lasso stops at x = 2000 and cuts through the outer contour, which reaches 3000. Partial
    // cover is not enough to select the shape.
    float small[4] = {-100, 2000, 2000, -100};
    EXPECT_EQ(g2.HitTestRect(4, small, ys, CRect(-100, -100, 2000, 3100)), 0);
}

// ---- Record -------------------------------------------------------------------------------------------

TEST(NrvPGroupCurve, RecordBytesVersionZeroAndRefusedRecords)
{
    CNrvStyle style;
    // Neither line has a stored rectangle, so both count as area 0 and the earlier one becomes the
    // outer. The rectangles expected in the record below are therefore computed from the points.
    CComplexlineList l = List({Line({{0, 0}, {1000, 0}, {0, 2000}}), Line({{100, 100, 0, 1}, {200, 100}, {100, 300}})});
    CNrvPGroupCurve g(&style, l);
    const Bytes all = Store(g), base = Store(g, true);
    // Store with true gives just the leading base bytes; whatever follows them is this class's own
    // part, starting with its version.
    const Bytes classPart(all.begin() + (long)base.size(), all.end());

    Bytes expected;
    PutD(expected, 1);
    // Six DWORDs of vector values, 24 bytes in all. The offsets of 4 + 24 further down skip the
    // version and these values, so they must change together with this layout.
    PutD(expected, 0); PutD(expected, 0); PutD(expected, 1); PutD(expected, 0); PutD(expected, 255); PutD(expected, 0);
    PutW(expected, 2);
    // MFC's tag for a class seen for the first time: 0xFFFF, the schema number, the name length
    // and the name.
    PutW(expected, 0xFFFF); PutW(expected, 0); PutW(expected, 12); PutS(expected, "CComplexline");
    PutLine(expected, 0, CRect(0, 0, 1000, 2000), {{0, 0}, {1000, 0}, {0, 2000}});
    // The second line refers back to the class instead of naming it again: 0x8000 marks a class
    // reference and 1 is its index in the archive's map.
    PutW(expected, 0x8001);
    // The hole flag is now 1, and the selection of the first point is kept in the record.
    PutLine(expected, 1, CRect(100, 100, 200, 300), {{100, 100, 0, 1}, {200, 100}, {100, 300}});
    EXPECT_EQ(classPart, expected);

    CNrvPGroupCurve back;
    // LoadCause returns the cause of the archive exception, with -1 for a load that raised none.
    ASSERT_EQ(LoadCause(all, back), -1);
    ASSERT_EQ(back.GetLines().GetCount(), 2);
    EXPECT_EQ(HoleFlags(back), (std::vector<int>{0, 1}));
    EXPECT_EQ(Store(back), all);

    // Version 0 has no vector values: the factory ones stay.
    Bytes v0(all.begin(), all.begin() + (long)base.size());
    PutD(v0, 0);
    // Takes up the class part again at the line count, leaving out the version and the vector
    // values.
    v0.insert(v0.end(), classPart.begin() + 4 + 24, classPart.end());
    CNrvPGroupCurve old;
    old.SetVectorPara(CVectorPara());
    ASSERT_EQ(LoadCause(v0, old), -1);
    CVectorPara vp;
    old.GetVectorPara(vp);
    EXPECT_EQ(vp.m_nLineStyle, 0);
    EXPECT_EQ(vp.m_nLineWidth, 1);
    EXPECT_EQ(vp.m_nFillType, 0);
    EXPECT_EQ(vp.m_clrLine, 255u);
    EXPECT_EQ(vp.m_clrFill, 0u);
    EXPECT_EQ(old.GetLines().GetCount(), 2);

    // Unknown version; a null line; a record of another class in a line's place.
    Bytes v2 = all;
    // The version is the first DWORD after the base part, so changing its low byte turns 1 into 2.
    v2[base.size()] = 2;
    Bytes nullLine(all.begin(), all.begin() + (long)base.size() + 4 + 24);
    PutW(nullLine, 1);
    // A zero tag is how MFC stores a null object pointer.
    PutW(nullLine, 0);
    Bytes otherClass(all.begin(), all.begin() + (long)base.size() + 4 + 24);
    PutW(otherClass, 1);
    // The tag is well formed and the length 13 fits the name, so the refusal concerns the class
    // itself and not a damaged header.
    PutW(otherClass, 0xFFFF); PutW(otherClass, 0); PutW(otherClass, 13); PutS(otherClass, "CDefinedSplit");
    PutD(otherClass, 0); PutW(otherClass, 0); PutD(otherClass, 1);
    const std::pair<const Bytes*, int> refused[] = {
        {&v2, CArchiveException::badSchema}, {&nullLine, CArchiveException::badClass},
        {&otherClass, CArchiveException::badClass}};
    for (const auto& r : refused) {
        // A new group for each record, so that a refused load cannot affect the next case.
        CNrvPGroupCurve q;
        EXPECT_EQ(LoadCause(*r.first, q), r.second);
    }
}

TEST(NrvPGroupCurve, DxfWritesOneLinePerFlattenedPoint)
{
    CNrvStyle style;
    // A triangle flattens to 3 points; one cubic with its straight closing segment to 22.
    CComplexlineList l = List({Line({{0, 0}, {1000, 0}, {0, 1000}}),
                               Line({{0, 0}, {1000, 1000, TPOINT_CONTROL}, {2000, 1000, TPOINT_CONTROL}, {3000, 0}})});
    CNrvPGroupCurve g(&style, l);
    const std::string path = testing::TempDir() + "group_curve_test.dxf";
    {
        DL_Dxf dxf;
        DL_WriterA* dw = dxf.out(path.c_str(), DL_Codes::AC1015);
        ASSERT_NE(dw, nullptr);
        dxf.writeHeader(*dw);
        dw->sectionEnd();
        dw->sectionEntities();
        g.WriteDxf(&dxf, dw);
        dw->sectionEnd();
        dw->dxfEOF();
        // The file has to be closed before the reader below opens the same path.
        dw->close();
        delete dw;
    }
    LineCounter counter;
    DL_Dxf in;
    ASSERT_TRUE(in.in(path, &counter));
    // Contours are closed, so a contour of n flattened points gives n lines, the last one leading
    // back to the first point.
    EXPECT_EQ(counter.lines, 3 + 22);
    std::remove(path.c_str());
}

// ---- Knife ----------------------------------------------------------------------------------------------

TEST(NrvPGroupCurve, KnifePiecesAreGroupedCurvesOfTheProgramsOwnLines)
{
    CNrvStyle style;
    CComplexlineList l = List({Box(0, 0, 10000, 10000)});
    CNrvPGroupCurve g(&style, l);
    CVectorPara vp;
    vp.m_nLineStyle = 2;
    vp.m_nFillType = 1;
    g.SetVectorPara(vp);
    g.SetColorIndex(5);
    // Set again after the colour index, so the vector values the pieces are checked against hold
    // whatever SetColorIndex does to them.
    g.SetVectorPara(vp);

    struct Case {
        int x0, x1;
        INT_PTR pieces;
    } cases[] = {{5000, 5000, 2}, {20000, 20000, 1}};  // across the middle; missing the shape
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        CList<CTPoint, CTPoint> knife;
        knife.AddTail(CTPoint(c.x0, -3000));
        knife.AddTail(CTPoint(c.x1, 13000));
        CObList out;
        EXPECT_EQ(g.DivideShape(knife, out), 1);
        ASSERT_EQ(out.GetCount(), c.pieces);
        while (!out.IsEmpty()) {
            // The pieces belong to the caller, who takes them off the list and deletes them. The
            // cast gives null if a piece is of another class.
            CNrvPGroupCurve* piece = DYNAMIC_DOWNCAST(CNrvPGroupCurve, out.RemoveHead());
            ASSERT_NE(piece, nullptr);
            CVectorPara got;
            piece->GetVectorPara(got);
            EXPECT_EQ(got.m_nLineStyle, 2);
            EXPECT_EQ(piece->GetColorIndex(), 5);
            ASSERT_FALSE(piece->GetLines().IsEmpty());
            for (POSITION p = piece->GetLines().GetHeadPosition(); p;) {
                CComplexline* line = piece->GetLines().GetNext(p);
                // Compares the exact class, so a derived line class would fail too. The record
                // stores the runtime class name, and loading refuses a foreign class in a line's
                // place.
                EXPECT_EQ(line->GetRuntimeClass(), RUNTIME_CLASS(CComplexline));
            }
            CNrvPGroupCurve back;
            EXPECT_EQ(LoadCause(Store(*piece), back), -1);
            delete piece;
        }
    }
    // No piece at all: the knife must keep the shape.
    CNrvPGroupCurve empty;
    CList<CTPoint, CTPoint> knife;
    knife.AddTail(CTPoint(5000, -3000));
    knife.AddTail(CTPoint(5000, 13000));
    CObList out;
    EXPECT_EQ(empty.DivideShape(knife, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

// ---- Editing --------------------------------------------------------------------------------------------

TEST(NrvPGroupCurve, TransformsMoveEveryContour)
{
    CNrvStyle style;
    CComplexlineList l = List({Box(0, 0, 1000, 1000), Box(200, 200, 800, 800)});
    CNrvPGroupCurve g(&style, l);
    g.SkewByHandle(CRect(0, 0, 1000, 1000), 1, CTPoint(0, 0), CTPoint(200, 0), 0);
    // The shift shrinks linearly from 200 at y = 0 to nothing at y = 1000. At y = 200 it is 160,
    // so 200 becomes 360; at y = 800 it is 40, so 800 becomes 840.
    const std::vector<std::pair<int, int>> skewed[2] = {
        {{200, 0}, {1200, 0}, {1000, 1000}, {0, 1000}},  // top edge moved by the drag, bottom stays
        {{360, 200}, {960, 200}, {840, 800}, {240, 800}}};
    for (int i = 0; i < 2; ++i) {
        std::vector<std::pair<int, int>> got;
        CList<CTPoint, CTPoint>& pts = LineAt(g, i)->m_listPoint;
        for (POSITION p = pts.GetHeadPosition(); p;) {
            const CTPoint& q = pts.GetNext(p);
            got.push_back({q.x, q.y});
        }
        EXPECT_EQ(got, skewed[i]);
    }
    g.SkewByHandle(CRect(0, 0, 1000, 0), 1, CTPoint(0, 0), CTPoint(200, 0), 0);  // no height: nothing
    // Still 200 from the first skew; a second shift would have given 400.
    EXPECT_EQ(LineAt(g, 0)->m_listPoint.GetHead().x, 200);

    CComplexlineList l2 = List({Box(0, 0, 1000, 1000)});
    CNrvPGroupCurve m(&style, l2);
    m.MirrorAboutCentre(CRect(0, 0, 4000, 1000), 1, 0);  // flag 0 still recomputes the bounds
    RECT rc;
    // Mirroring about the centre x = 2000 maps x to 4000 - x, so the span 0 to 1000 becomes 3000
    // to 4000.
    EXPECT_EQ(CRect(m.GetBounds(rc)), CRect(3000, 0, 4000, 1000));
}

TEST(NrvPGroupCurve, PlacementPreviewMirrorKindsDrawDifferentOutlines)
{
    // The preview pens are process-wide: build them for the grey scheme and draw on its background,
    // whatever an earlier test in this process left behind.
    const int savedScheme = g_nColorSolution;
    g_nColorSolution = 1;
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
    constexpr COLORREF kGrey = 0xC0C0C0;
    CNrvStyle style;
    // A right triangle with unequal legs has no mirror symmetry along either axis, so flipped
    // outlines cannot coincide as those of a box would.
    CComplexlineList l = List({Line({{1000, 1000}, {5000, 1000}, {1000, 3000}})});
    CNrvPGroupCurve g(&style, l);
    QImage images[4];
    for (int kind = 0; kind <= 3; ++kind) {
        PainterCanvas canvas(120, 120, kGrey);
        g.DrawPlacementPreview(&canvas.dp, 0, 0, kind, 0, CPoint(0, 0), CPoint(0, 0), CRect(0, 0, 10000, 10000));
        images[kind] = canvas.image.copy();
    }
    PainterCanvas blank(120, 120, kGrey);
    for (int a = 0; a <= 3; ++a) {
        // Must differ from an empty canvas as well, or a kind that draws nothing could pass as
        // merely different from the others.
        EXPECT_NE(images[a], blank.image) << a;
        for (int b = a + 1; b <= 3; ++b) EXPECT_NE(images[a], images[b]) << a << " " << b;
    }
    g_nColorSolution = savedScheme;
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
}

TEST(NrvPGroupCurve, NodeEditingActsContourByContour)
{
    Sensitivity s(3);
    CNrvStyle style;
    {
        // (0, 500) lies on the left edges of both contours: the earlier one takes the node.
        CComplexlineList l = List({Box(0, 0, 2000, 2000), Box(0, 0, 2000, 1000)});
        CNrvPGroupCurve g(&style, l);
        DRAW_PARA dp = Context(0, 500);
        EXPECT_EQ(g.InsertNode(&dp, 0), 1);
        EXPECT_EQ(LineAt(g, 0)->m_listPoint.GetCount(), 5);
        EXPECT_EQ(LineAt(g, 1)->m_listPoint.GetCount(), 4);
    }
    {
        // Two corners of the outer contour go: it vanishes and the largest hole becomes the outer.
        CComplexlineList l = List({Line({{0, 0, 0, 1}, {3000, 0, 0, 1}, {3000, 3000}, {0, 3000}}),
                                   Box(1000, 1000, 1200, 1200), Box(500, 500, 2500, 2500)});
        CNrvPGroupCurve g(&style, l);
        // The first contour would be left with two points, but the other two contours remain, so
        // the group as a whole survives the deletion.
        EXPECT_EQ(g.DeleteLeavesTooFewNodes(), 0);
        EXPECT_EQ(g.DeleteSelectedNodes(nullptr, 1), 1);
        ASSERT_EQ(g.GetLines().GetCount(), 2);
        // The areas left are 200 x 200 and 2000 x 2000, so the outer role goes to the later
        // contour.
        EXPECT_EQ(HoleFlags(g), (std::vector<int>{1, 0}));
        RECT rc;
        EXPECT_EQ(CRect(g.GetBounds(rc)), CRect(500, 500, 2500, 2500));
    }
    {
        // A smooth node with controls 500 and 200 away on each of two contours: only the first changes.
        auto contour = [](int dx) {
            // The contour is closed, so the last point, at 500 + dx, is the control before the
            // node and the second point, at 1200 + dx, the one after it. The node is selected in
            // both contours.
            return Line({{1000 + dx, 0, TPOINT_SMOOTH, 1}, {1200 + dx, 0, TPOINT_CONTROL}, {2000 + dx, 800, TPOINT_CONTROL},
                         {2000 + dx, 2000}, {dx, 2000}, {dx, 800, TPOINT_CONTROL}, {500 + dx, 0, TPOINT_CONTROL}});
        };
        CComplexlineList l = List({contour(0), contour(5000)});
        CNrvPGroupCurve g(&style, l);
        EXPECT_EQ(g.MakeNodesSymmetric(), 1);
        auto second = [&](int i) {
            CList<CTPoint, CTPoint>& pts = LineAt(g, i)->m_listPoint;
            return pts.GetAt(pts.FindIndex(1)).x;
        };
        // The shorter control takes the longer one's length: 1000 + 500. In the second contour it
        // stays at 1200 + 5000.
        EXPECT_EQ(second(0), 1500);
        EXPECT_EQ(second(1), 6200);
    }
}

// The outline pass (drawing and printing): with stitch lines shown a grouped curve takes the
// shared outline pen as every other object does, else its thread colour.
TEST(NrvPGroupCurve, OutlinePassTakesTheSharedOutlinePenWhileStitchLinesShow)
{
    const int savedScheme = g_nColorSolution, savedMode = g_nWorkMode;
    g_nColorSolution = 1;
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
    constexpr COLORREF kGrey = 0xC0C0C0;
    CNrvStyle style;
    CComplexlineList l = List({Box(2000, 2000, 8000, 8000, CRect(2000, 2000, 8000, 8000))});
    CNrvPGroupCurve g(&style, l);
    g.SetColorIndex(0);
    g.SetSelected(0);
    const COLORREF thread = style.GetPaletteColor(0);
    // With equal colours the two passes could not be told apart, so the test stops here.
    ASSERT_NE(thread, (COLORREF)g_clrOutline);
    g_nWorkMode = 100;
    for (int lines = 0; lines < 2; ++lines) {
        PainterCanvas canvas(120, 120, kGrey);
        canvas.dp.rcVisible = CRect(0, 0, 120, 120);
        canvas.dp.rcClip = CRect(0, 0, 12000, 12000);
        // 12000 design units across 120 pixels make 100 units a pixel. The box side of 6000 units
        // is then about 60 pixels and the whole outline about 240, well over the 100 required
        // below.
        canvas.dp.rcVisibleDesign = CRect(0, 0, 12000, 12000);
        canvas.dp.bShowOutline = 1;
        canvas.dp.bShowStitchLines = lines;
        g.DrawSelected(&canvas.dp);
        const COLORREF want = lines ? (COLORREF)g_clrOutline : thread;
        int wanted = 0, other = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const COLORREF c = canvas.At(x, y);
                if (c == want) ++wanted;
                else if (c != kGrey) ++other;
            }
        EXPECT_GT(wanted, 100) << lines;
        EXPECT_EQ(other, 0) << lines;
    }
    g_nWorkMode = savedMode;
    g_nColorSolution = savedScheme;
    // The pens are rebuilt after the scheme is put back, since they are process-wide and later
    // tests would otherwise draw with those made for scheme 1.
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
}

/*
 * Checks an object made of several closed lines, one outer line and its holes: its stored bytes,
 * construction, stitch generation, node editing, transforms and the paths it hands out. The
 * fixture replaces the global library table with functions that record their arguments and give
 * prepared answers, so most tests see what the object asked for without a real fill. Sequin fills
 * take the longest way: picture, then tour over grid cells, then stitches, with the global white
 * level changed only meanwhile. Objects are held by the style and owned by the fixture, which has
 * to take them out of the style before deleting them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "globals/settings.h"
#include "image/stipple_path.h"
#include "model/nrvstyle.h"
#include "primitives/complex.h"
#include "primitives/overlap_para.h"
#include "record_test_support.h"
#include "run_test_support.h"
#include "records/draw_para.h"

using namespace runtest;

namespace {

// The corner most shapes are built from. A product of two such coordinates is about 3.6e13, past
// the range of a 32-bit int, so arithmetic on them needs a wider type.
constexpr int O = 6000000;

// Makes a closed line on the heap and leaves it to whoever receives the pointer. Without a
// rectangle the stored bounds stay empty, which matters when the outer line is chosen.
CComplexline* Line(std::initializer_list<CTPoint> pts, CRect stored = CRect())
{
    auto* l = new CComplexline;
    l->m_bClosed = 1;
    for (const CTPoint& p : pts) l->m_listPoint.AddTail(p);
    l->m_rcBound = stored;
    return l;
}

// The nodes run top left, top right, bottom right, bottom left, so indexes 0 and 1 are the top
// edge and 3 is the bottom left corner. With stored false the line starts with an empty rectangle.
CComplexline* Box(int l, int t, int r, int b, bool stored = true)
{
    return Line({CTPoint(l, t), CTPoint(r, t), CTPoint(r, b), CTPoint(l, b)}, stored ? CRect(l, t, r, b) : CRect());
}

// One flag for each line in list order; 0 marks the outer line, 1 a hole.
std::vector<int> HoleFlags(CNrvPComplex& c)
{
    std::vector<int> v;
    for (POSITION p = c.GetLines().GetHeadPosition(); p;) v.push_back(c.GetLines().GetNext(p)->m_bHole);
    return v;
}

// The index must be below the line count, since FindIndex gives a null position past the end and
// GetAt cannot take one.
CComplexline* LineAt(CNrvPComplex& c, int i) { return c.GetLines().GetAt(c.GetLines().FindIndex(i)); }

// Stand-ins for the generation's outside calls; what they were given is kept.
struct FakeComplex {
    int fillCalls = 0;
    int fillResult = 1;
    std::vector<CStitchPos> fillAnswer{St(O, O), St(O + 100, O)};
    int imageResult = 1;
    // The value -1 here and in the fields below means that the call never came, so a test can tell
    // a skipped step from one that was given 0.
    int levelAtImage = -1;
    CString imagePath;
    std::vector<CPoint> cells;  // the tour in grid cells
    int levelAtTour = -1;
    int gridW = -1, gridH = -1, spacing = -1;
    std::vector<CTPoint> runPath;
    int runKind = -1;
    CStitchOutlineType runOutline;

    static FakeComplex*& Current() { static FakeComplex* f = nullptr; return f; }
    // Unlike a library that fails halfway, a zero result here leaves the output list untouched.
    static int Fill(CComplexlineList&, CTPoint, CTPoint, CDefinedSplitList&, CTPoint, CTPoint, CStitchFillType&,
                    CStitchEffect&, CStitchConnectType&, CList<CStitchPos, CStitchPos>& out)
    {
        FakeComplex& f = *Current();
        ++f.fillCalls;
        if (f.fillResult)
            for (const CStitchPos& s : f.fillAnswer) out.AddTail(s);
        return f.fillResult;
    }
    static int Image(CComplexlineList&, CString path)
    {
        FakeComplex& f = *Current();
        // The white level is noted at the moment of the call, because generation sets it back
        // before a test could look.
        f.levelAtImage = g_nStippleWhiteLevel;
        f.imagePath = path;
        return f.imageResult;
    }
    // Keeps the grid size and spacing it was asked for, then hands out the prepared cells in their
    // order. The object has to turn cells into design coordinates itself.
    static void Tour(const CString&, int cols, int rows, int spacing, CList<CPoint, CPoint>& out)
    {
        FakeComplex& f = *Current();
        f.levelAtTour = g_nStippleWhiteLevel;
        f.gridW = cols;
        f.gridH = rows;
        f.spacing = spacing;
        for (const CPoint& c : f.cells) out.AddTail(c);
    }
    // Turns each path point into one stitch with code 30, so a test can read the path and the
    // stitches side by side. It returns 0 and the object still takes the stitches, so that value
    // does not mean failure here.
    static int Run(CList<CTPoint, CTPoint>& path, CTPoint, CTPoint, CStitchOutlineType& outline, int kind,
                   CStitchEffect&, CSequinInfo*, CList<CStitchPos, CStitchPos>& out, int)
    {
        FakeComplex& f = *Current();
        f.runPath.clear();
        for (POSITION p = path.GetHeadPosition(); p;) f.runPath.push_back(path.GetNext(p));
        f.runKind = kind;
        f.runOutline = outline;
        out.RemoveAll();
        for (const CTPoint& q : f.runPath) out.AddTail(St(q.x, q.y, 30));
        return 0;
    }
};

class Complex : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeComplex lib;
    COMPLEX_STITCH_LIBRARY saved = g_ComplexStitchLibrary;
    std::vector<CNrvPComplex*> owned;
    int mode = g_bShapeOperateMode, ctrl = g_bShapeShowCtrlPoint, ends = g_bShapeShowEEixt, dir = g_bShapeShowDirection;

    Complex()
    {
        FakeComplex::Current() = &lib;
        // The entries are given by position, so their order must match the table's. The last two,
        // the path functions, stay null; the test that needs them sets them itself.
        g_ComplexStitchLibrary = {FakeComplex::Fill, FakeComplex::Image, FakeComplex::Tour, FakeComplex::Run,
                                  nullptr, nullptr};
        g_bShapeOperateMode = 0;
        g_bShapeShowCtrlPoint = g_bShapeShowEEixt = g_bShapeShowDirection = 1;
    }
    ~Complex() override
    {
        g_ComplexStitchLibrary = saved;
        FakeComplex::Current() = nullptr;
        g_bShapeOperateMode = mode;
        g_bShapeShowCtrlPoint = ctrl;
        g_bShapeShowEEixt = ends;
        g_bShapeShowDirection = dir;
        // The style is destroyed after this body runs. Emptying its list first means it never
        // holds pointers to objects deleted in the next line.
        style.m_listObject.RemoveAll();
        for (CNrvPComplex* c : owned) delete c;
    }

    // An object held by the style, so that node operations act on it.
    CNrvPComplex* Add(std::initializer_list<CComplexline*> lines, int initialise = 1)
    {
        // The list holds bare pointers and does not delete them when it goes out of scope, so the
        // lines live on for the object.
        CObList list;
        for (CComplexline* l : lines) list.AddTail(l);
        auto* c = new CNrvPComplex(&style, list, initialise);
        c->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(c);
        owned.push_back(c);
        return c;
    }
    // Through the flagged setter: the plain one refuses the types this object does not sew.
    void SetFill(CNrvPComplex* c, int type)
    {
        CStitchFillType f;
        // Starting from the object's own record means that the values which travel with the new
        // type are the ones it already had; only the type changes.
        c->GetFillType(f);
        f.m_nStitchType = type;
        CStitchFillData mask;
        mask.SetAll(0);
        mask.m_bStitchType = 1;
        c->SetFillTypeSelected(f, mask);
    }
};

// Ten bytes for each point: x and y as four bytes, then the selection flag before the type, the
// reverse of the constructor's argument order.
void PutPoint(Bytes& b, const CTPoint& p)
{
    PutD(b, p.x); PutD(b, p.y); PutB(b, p.bSelect); PutB(b, p.nType);
}

// A line record as the line class writes it: version 0, closed flag, hole byte, rectangle, nodes.
void PutLine(Bytes& b, BYTE hole, CRect rc, std::initializer_list<CTPoint> pts)
{
    PutD(b, 0);
    PutD(b, 1);
    PutB(b, hole);
    PutD(b, rc.left); PutD(b, rc.top); PutD(b, rc.right); PutD(b, rc.bottom);
    PutW(b, (WORD)pts.size());
    for (const CTPoint& p : pts) {
        PutPoint(b, p);
        PutB(b, 0); PutB(b, 0);
    }
}

// What an MFC archive writes before the first object of a class: the new-class tag 0xFFFF, the
// schema number, the length of the name and the name without a closing zero.
void PutName(Bytes& b, const char* name)
{
    PutW(b, 0xFFFF);
    PutW(b, 0);
    PutW(b, (WORD)strlen(name));
    for (const char* s = name; *s; ++s) PutB(b, (BYTE)*s);
}

}  // namespace

// ---- Record -----------------------------------------------------------------------------------

TEST_F(Complex, RecordIsTheBaseThenVersionLinesFourPointsLinksAndStitches)
{
    // The second box lies inside the first and has the smaller area, so the record must carry hole
    // byte 0 for the first and 1 for the second.
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000), Box(O + 1000, O + 500, O + 2000, O + 1500)}, 0);
    LineAt(*c, 1)->m_listPoint.GetHead().bSelect = 1;
    c->SetDirectionLine(CTPoint(O - 5, O + 7, 0, 1), CTPoint(O + 9, O + 11));
    c->SetStartEndPoints(CTPoint(O + 1, O + 2, 0, 1), CTPoint(O + 3, O + 4, 2, 0));
    c->SetColorIndex(4);
    SetFill(c, FILL_TATAMI);
    c->GetStitch()->m_listStitch.AddTail(St(O + 5, O + 6, 31, 8));
    CStitchConnectType links;
    c->GetConnectType(links);
    CStitchFillType fill;
    c->GetFillType(fill);
    CStitchEffect effect;
    c->GetEffect(effect);

    const Bytes all = Stored([&](CArchive& ar) { c->Serialize(ar); });
    const Bytes base = Stored([&](CArchive& ar) { c->CNrvPrimitive::Serialize(ar); });
    Bytes expected = base;
    PutD(expected, 0);
    PutW(expected, 2);
    PutName(expected, "CComplexline");
    PutLine(expected, 0, CRect(O, O, O + 3000, O + 2000),
            {CTPoint(O, O), CTPoint(O + 3000, O), CTPoint(O + 3000, O + 2000), CTPoint(O, O + 2000)});
    // The class was already written with the first line and has index 1 in the archive, so the
    // second line carries only that index with the high bit set.
    PutW(expected, 0x8001);
    PutLine(expected, 1, CRect(O + 1000, O + 500, O + 2000, O + 1500),
            {CTPoint(O + 1000, O + 500, 0, 1), CTPoint(O + 2000, O + 500), CTPoint(O + 2000, O + 1500),
             CTPoint(O + 1000, O + 1500)});
    PutPoint(expected, CTPoint(O - 5, O + 7, 0, 1));
    PutPoint(expected, CTPoint(O + 9, O + 11));
    PutPoint(expected, CTPoint(O + 1, O + 2, 0, 1));
    PutPoint(expected, CTPoint(O + 3, O + 4, 2, 0));
    PutD(expected, 0);
    PutBytes(expected, Stored([&](CArchive& ar) {
                 links.m_LinkInside.Serialize(ar);
                 links.m_LinkAfter.Serialize(ar);
                 fill.Serialize(ar);
                 effect.Serialize(ar);
             }));
    PutD(expected, 0);  // stitch list version
    PutD(expected, 4);
    PutW(expected, 1);
    PutD(expected, O + 5); PutD(expected, O + 6); PutW(expected, 0);
    // The stitch's third and fourth arguments land in the opposite order: function code 8 comes
    // before attribute code 31. The 1 after them is the stitch kind.
    for (BYTE v : {0, 0, 8, 31, 1, 0, 0, 0, 0, 0}) PutB(expected, v);
    ASSERT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    CNrvPComplex back;
    Loaded(all, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(HoleFlags(back), (std::vector<int>{0, 1}));
    EXPECT_EQ(LineAt(back, 1)->m_listPoint.GetHead().bSelect, 1);
    CTPoint a, b;
    back.GetDirectionLine(a, b);
    EXPECT_EQ(a.x, O - 5);
    EXPECT_EQ(a.bSelect, 1);
    back.GetStartEndPoints(a, b);
    EXPECT_EQ(b.nType, 2);
    EXPECT_EQ(back.GetStitch()->m_nColorIndex, 4);
    // Storing the loaded object again compares all the fields at once, including those not checked
    // above.
    EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), all);
}

TEST_F(Complex, UnknownVersionsAndForeignListElementsAreRefused)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)}, 0);
    const Bytes base = Stored([&](CArchive& ar) { c->CNrvPrimitive::Serialize(ar); });
    CStitchFillType fill;
    fill.m_nStitchType = FILL_CONTOUR;
    CStitchEffect effect;
    effect.m_bHasSequins = 1;
    // Writes the rest of a record after its lines: four points, link version, fill, effect and an
    // empty stitch list. It writes no link records for any version, which fits version 1 only; the
    // two records that pass 0 must be refused before the reader gets that far.
    auto tail = [&](Bytes& b, int linkVersion) {
        for (int i = 0; i < 4; ++i) PutPoint(b, CTPoint(i, i));
        PutD(b, linkVersion);
        PutBytes(b, Stored([&](CArchive& ar) { fill.Serialize(ar); effect.Serialize(ar); }));
        PutD(b, 0); PutD(b, 0); PutW(b, 0);
    };

    Bytes v1 = base;
    // Here the object's own version is 1, which the reader does not accept; the rest of the record
    // is never the reason.
    PutD(v1, 1);
    PutW(v1, 0);
    tail(v1, 0);
    CNrvPComplex refused;
    EXPECT_TRUE(record_test::Throws<CArchiveException>([&] {
        Loaded(v1, [&](CArchive& ar) { refused.Serialize(ar); });
    }));

    // Link version 1: no link records, the fill record follows at once.
    Bytes noLinks = base;
    PutD(noLinks, 0);
    PutW(noLinks, 0);
    tail(noLinks, 1);
    CNrvPComplex back;
    Loaded(noLinks, [&](CArchive& ar) { back.Serialize(ar); });
    CStitchFillType f;
    back.GetFillType(f);
    CStitchEffect e;
    back.GetEffect(e);
    // Fill and effect come out right only if the reader skipped the links; reading link records
    // here would have shifted the bytes.
    EXPECT_EQ(f.m_nStitchType, FILL_CONTOUR);
    EXPECT_EQ(e.m_bHasSequins, 1);

    // A split record where a line must stand.
    Bytes foreign = base;
    PutD(foreign, 0);
    PutW(foreign, 1);
    // The element is written as a complete record of its class, so the refusal has to come from
    // its class and not from damaged data.
    PutName(foreign, "CDefinedSplit");
    PutW(foreign, 0);  // its points
    PutD(foreign, 1);  // its closed flag
    tail(foreign, 0);
    CNrvPComplex wrong;
    EXPECT_TRUE(record_test::Throws<CArchiveException>([&] {
        Loaded(foreign, [&](CArchive& ar) { wrong.Serialize(ar); });
    }));
}

// ---- Construction -----------------------------------------------------------------------------

TEST_F(Complex, OuterLineIsTheLargestStoredRectangleTheFirstOnTies)
{
    // The stored areas are 10,000, 40,000 and 25,000,000, so the last line becomes the outer one
    // and the others holes, whatever their place in the list.
    CNrvPComplex* last = Add({Box(0, 0, 100, 100), Box(0, 0, 200, 200), Box(0, 0, 5000, 5000)}, 0);
    EXPECT_EQ(HoleFlags(*last), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(last->GetObjectType(), 13);
    EXPECT_EQ(last->GetKind(), PRIM_KIND_EMBROIDERY);

    CNrvPComplex* ties = Add({Box(0, 0, 1000, 400), Box(0, 0, 400, 1000)}, 0);
    // Both areas are 400,000. A later line must be strictly larger to take over, so the first
    // stays the outer line.
    EXPECT_EQ(HoleFlags(*ties), (std::vector<int>{0, 1}));

    // An empty stored rectangle counts as area 0, then the bounds give it its real one.
    CNrvPComplex* empty = Add({Box(0, 0, 1000, 1000, false), Box(0, 0, 500, 500)}, 0);
    // The flags are chosen from the stored rectangles before the bounds are worked out: 0 loses
    // against 250,000, although the first line really covers 1,000,000.
    EXPECT_EQ(HoleFlags(*empty), (std::vector<int>{1, 0}));
    EXPECT_EQ(LineAt(*empty, 0)->m_rcBound, CRect(0, 0, 1000, 1000));

    CObList none;
    // With no lines there is no first anchor and no outer line, so initialising, reading nodes,
    // generating and deleting each have to cope with an empty list.
    CNrvPComplex nothing(&style, none, 1);
    CList<CTPoint, CTPoint> out;
    int closed = 0;
    nothing.GetControlPoints(out, closed);
    EXPECT_TRUE(out.IsEmpty());
    nothing.GenerateStitches();
    nothing.GenerateStitchesForCommand();
    EXPECT_EQ(lib.fillCalls, 0);
    EXPECT_EQ(nothing.DeleteSelectedNodes(nullptr, 1), 0);
}

TEST_F(Complex, NarrowShapesGrowToHalfAMillimetre)
{
    struct Case {
        // A width of 300 is under the limit of 500 and gets 250 on each side, so it ends at 800,
        // not 500. A width of exactly 500 is left alone.
        int width, left, right;
    } cases[] = {{300, O - 250, O + 550}, {500, O, O + 500}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        CNrvPComplex* c = Add({Box(O, O, O + k.width, O + 4000)}, 0);
        RECT r;
        EXPECT_EQ(CRect(c->GetBounds(r)), CRect(k.left, O, k.right, O + 4000));
    }
}

TEST_F(Complex, InitialiseSetsColourDirectionBelowAndStartEndOnTheFirstLinesAnchors)
{
    style.m_nCurColorIndex = 6;
    // The first line begins and ends with control points: the anchors inside them count.
    CNrvPComplex* c = Add({Line({CTPoint(O + 50, O, 0, 0), CTPoint(O + 500, O, 3), CTPoint(O + 1000, O, 2, 1),
                                 CTPoint(O + 1000, O + 1000, 0), CTPoint(O, O + 1000, 0), CTPoint(O, O + 500, 3)}),
                           Box(O - 1000, O - 1000, O + 3000, O + 2000)});
    EXPECT_EQ(c->GetColorIndex(), 6);
    CTPoint a, b;
    c->GetDirectionLine(a, b);
    // The bounds run from O - 1000 to O + 3000 across and end at O + 2000 below. The direction
    // line lies 1000 under them and reaches 1000 past each side.
    EXPECT_EQ(a.x, O - 1000 - 1000);
    EXPECT_EQ(a.y, O + 2000 + 1000);
    EXPECT_EQ(b.x, O + 3000 + 1000);
    EXPECT_EQ(b.y, O + 2000 + 1000);
    c->GetStartEndPoints(a, b);
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(O + 50, O));
    // The first line's last node is a control point at (O, O + 500), so the end goes back to the
    // anchor before it. The line is a hole here, yet start and end still come from it because it
    // is first in the list.
    EXPECT_EQ(std::make_pair(b.x, b.y), std::make_pair(O, O + 1000));
    EXPECT_EQ(a.nType, 0);
}

// ---- Generation -------------------------------------------------------------------------------

TEST_F(Complex, FailedOrEmptyGenerationKeepsTheStitchesAndTypesElevenAndTwelveAreLeftAlone)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    c->SetColorIndex(3);
    SetFill(c, FILL_TATAMI);
    c->GetStitch()->m_listStitch.AddTail(St(1, 2));
    // Set after the object's colour 3, so any later change of the list's colour shows up as 3
    // instead of 9.
    c->GetStitch()->SetColorIndex(9);
    // These two types must return before the library is reached, in both ways of generating.
    for (int type : {FILL_LINE, FILL_CONTOUR}) {
        SetFill(c, type);
        c->GenerateStitches();
        c->GenerateStitchesForCommand();
    }
    EXPECT_EQ(lib.fillCalls, 0);

    SetFill(c, FILL_TATAMI);
    struct Case {
        int result;
        bool empty;
    } cases[] = {{0, false}, {1, true}};
    // The failing result comes first because clearing the answer is not undone. Each case runs the
    // edit path before the command path, since the latter recolours the kept list in the empty
    // case.
    for (const Case& k : cases) {
        lib.fillResult = k.result;
        if (k.empty) lib.fillAnswer.clear();
        for (int command = 0; command < 2; ++command) {
            command ? c->GenerateStitchesForCommand() : c->GenerateStitches();
            ASSERT_EQ(Stitches(*c).size(), 1u);
            EXPECT_EQ(Stitches(*c)[0].x, 1);
            // The command's generation gives an empty result's kept list the object's colour.
            EXPECT_EQ(c->GetStitch()->m_nColorIndex, k.empty && command ? 3 : 9);
        }
    }
    lib.fillResult = 1;
    lib.fillAnswer = {St(O, O), St(O + 9, O)};
    c->GenerateStitches();
    EXPECT_EQ(Stitches(*c).size(), 2u);
    EXPECT_EQ(c->GetStitch()->m_nColorIndex, 3);
}

TEST_F(Complex, SequinFillForTheCommandRunsTheTourBackwardsWithAPlainFirstStitch)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    SetFill(c, FILL_SEQUIN);
    // The cells span columns 5 to 35 and rows 10 to 12, so their box does not start at 0 and has
    // to be moved onto the bounds.
    lib.cells = {CPoint(5, 10), CPoint(20, 12), CPoint(35, 10)};
    c->GenerateStitchesForCommand();
    // One grid cell is 100 design units: 3000 / 100 = 30 columns and 2000 / 100 = 20 rows.
    EXPECT_EQ(lib.gridW, 30);
    EXPECT_EQ(lib.gridH, 20);
    EXPECT_EQ(lib.spacing, 220);
    EXPECT_EQ(lib.levelAtTour, 180);
    EXPECT_EQ(lib.levelAtImage, 180);
    // The level is a global that other code reads, so it must be back at its former value once
    // generation ends.
    EXPECT_EQ(g_nStippleWhiteLevel, 255);
    // The tour's box lies on the bounds: cell (5, 10) is the top-left corner.
    const std::vector<CStitchPos> s = Stitches(*c);
    ASSERT_EQ(s.size(), 4u);
    // Cell (35, 10) is 30 columns from the left of the tour's box, which gives O + 3000. It was
    // last in the tour and comes first here, once with code 0 and once with code 30.
    EXPECT_EQ(std::make_pair(s[0].x, s[0].y), std::make_pair(O + 3000, O));
    EXPECT_EQ(s[0].nAttrCode, 0);
    EXPECT_EQ(std::make_pair(s[1].x, s[1].y), std::make_pair(O + 3000, O));
    EXPECT_EQ(s[1].nAttrCode, 30);
    // Cell (20, 12) is 15 columns and 2 rows from the box's corner: 1500 across and 200 down.
    EXPECT_EQ(std::make_pair(s[2].x, s[2].y), std::make_pair(O + 1500, O + 200));
    EXPECT_EQ(std::make_pair(s[3].x, s[3].y), std::make_pair(O, O));
    CStitchEffect e;
    c->GetEffect(e);
    EXPECT_EQ(e.m_bHasSequins, 1);

    // The picture lived in a folder of its own, gone after the call.
    const QFileInfo picture(QString::fromStdString(lib.imagePath.ToUtf8()));
    EXPECT_EQ(picture.fileName(), QStringLiteral("test1.png"));
    EXPECT_FALSE(picture.dir().exists());
}

TEST_F(Complex, SequinRunPushesTheTourEndsOutOnlyWithMoreThanTwoPoints)
{
    CNrvPComplex* c = Add({Box(O, O, O + 4000, O + 2000)});
    SetFill(c, FILL_SEQUIN);
    // These cells become x = O, O + 2000 and O + 4000. The edit path passes them on to the run
    // function in this order, not reversed.
    lib.cells = {CPoint(0, 0), CPoint(20, 0), CPoint(40, 0)};
    c->GenerateStitches();
    EXPECT_EQ(lib.runKind, 31);
    EXPECT_EQ(lib.runOutline.m_nStitchType, 31);
    EXPECT_EQ(lib.runOutline.m_SequinRun.m_bKeepVertex, 1);
    EXPECT_EQ(lib.runOutline.m_SequinRun.m_nSequinType, 30);
    ASSERT_EQ(lib.runPath.size(), 3u);
    // E = (220 / 2) * 10 = 1100 along the end segments.
    EXPECT_EQ(lib.runPath[0].x, O - 1100);
    EXPECT_EQ(lib.runPath[1].x, O + 2000);
    EXPECT_EQ(lib.runPath[2].x, O + 4000 + 1100);
    // The run's first stitch carries code 30: a plain copy goes in front.
    EXPECT_EQ(Stitches(*c).size(), 4u);
    EXPECT_EQ(Stitches(*c)[0].nAttrCode, 0);

    // With two points the first and last segments are the same one, and the ends stay where the
    // tour put them.
    lib.cells = {CPoint(0, 0), CPoint(40, 0)};
    c->GenerateStitches();
    ASSERT_EQ(lib.runPath.size(), 2u);
    EXPECT_EQ(lib.runPath[0].x, O);
    EXPECT_EQ(lib.runPath[1].x, O + 4000);
}

TEST_F(Complex, AnotherStitchTypeTakesTheSequinsAway)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    lib.cells = {CPoint(0, 0), CPoint(20, 0), CPoint(40, 0)};
    // Reads the flag from a fresh copy of the effect on each call, so it shows the state after the
    // latest generation.
    auto hasSequins = [&] {
        CStitchEffect e;
        c->GetEffect(e);
        return e.m_bHasSequins;
    };
    for (const bool forCommand : {false, true}) {
        SCOPED_TRACE(forCommand);
        auto generate = [&] { forCommand ? c->GenerateStitchesForCommand() : c->GenerateStitches(); };
        // Each pass first sews sequins so that there is something to take away; the pass before it
        // ended without them.
        SetFill(c, FILL_SEQUIN);
        lib.fillResult = 1;
        generate();
        ASSERT_EQ(hasSequins(), 1);
        // A generation that fails keeps the sequins and says so.
        SetFill(c, FILL_SAWTOOTH);
        lib.fillResult = 0;
        generate();
        EXPECT_EQ(hasSequins(), 1);
        // The list still holds the old sequin stitches, whose codes start at 30, so flag and
        // stitches agree after the failure.
        EXPECT_EQ(Stitches(*c).back().nAttrCode, 30);
        // The zigzag's own stitches drop none.
        lib.fillResult = 1;
        generate();
        // Only a successful generation replaces the list, and the flag goes with it.
        EXPECT_EQ(hasSequins(), 0);
        for (const CStitchPos& s : Stitches(*c)) EXPECT_LT(s.nAttrCode, 30);
    }
}

TEST_F(Complex, AFailedPictureKeepsTheStitchesAndGivesTheWhiteLevelBack)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    SetFill(c, FILL_SEQUIN);
    c->GetStitch()->m_listStitch.AddTail(St(1, 2));
    lib.imageResult = 0;
    // Cells are on offer, so stitches would appear if the tour ran in spite of the failed picture.
    lib.cells = {CPoint(0, 0), CPoint(9, 9)};
    c->GenerateStitches();
    c->GenerateStitchesForCommand();
    EXPECT_EQ(lib.levelAtImage, 180);
    EXPECT_EQ(lib.gridW, -1);  // no tour without a picture
    // The failing path leaves early and still has to restore the global.
    EXPECT_EQ(g_nStippleWhiteLevel, 255);
    ASSERT_EQ(Stitches(*c).size(), 1u);
    EXPECT_EQ(Stitches(*c)[0].x, 1);
}

TEST_F(Complex, RealTourOverARectangleWithAHole)
{
    // Puts the real functions back for this test alone; the fixture's destructor assigns the same
    // table again.
    g_ComplexStitchLibrary = saved;
    CNrvPComplex* c = Add({Box(O, O, O + 30000, O + 20000), Box(O + 10000, O + 6000, O + 20000, O + 14000)});
    SetFill(c, FILL_SEQUIN);
    c->GenerateStitchesForCommand();
    const std::vector<CStitchPos> first = Stitches(*c);
    ASSERT_GT(first.size(), 20u);
    std::vector<CStitchPos> tour(first.begin() + 1, first.end());  // without the plain copy
    int left = tour[0].x, top = tour[0].y;
    for (const CStitchPos& s : tour) {
        left = std::min(left, s.x);
        // The hole runs from O + 10000 to O + 20000 and from O + 6000 to O + 14000. The check
        // stays 1000, or ten grid cells, inside its edges, so points close to the rim are allowed.
        top = std::min(top, s.y);
        // Nothing deep inside the hole.
        EXPECT_FALSE(s.x > O + 11000 && s.x < O + 19000 && s.y > O + 7000 && s.y < O + 13000) << s.x << "," << s.y;
    }
    // The box of the tour is moved onto the bounds, so the smallest x and y are exactly those of
    // the shape's corner.
    EXPECT_EQ(left, O);
    EXPECT_EQ(top, O);
    // The tour runs from its leftmost point, so the reversed list ends there.
    EXPECT_EQ(tour.back().x, O);
    for (size_t i = 0; i < tour.size(); ++i)
        for (size_t j = i + 1; j < tour.size(); ++j)
            if (tour[i].y == tour[j].y) {
                // The spacing of 220 is in tenths of the design unit's scale used here: 220 * 10 =
                // 2200 between two sequins on one row.
                EXPECT_GE(std::abs(tour[i].x - tour[j].x), 2200);
            }

    c->GenerateStitchesForCommand();
    // The same shape and settings must give the same stitches again, so no leftover state may feed
    // into the tour.
    EXPECT_EQ(Stitches(*c), first);
}

// ---- Node editing -----------------------------------------------------------------------------

namespace {

// A closed line: corner A, a curved segment to the smooth node S and on to corner B, straight
// back to A. Index: 0 A, 1 control, 2 control, 3 S, 4 control, 5 control, 6 B.
CComplexline* CurvedLine()
{
    // Controls 2 and 4 lie on one straight line through S, each about 1414 away, which is the
    // state a smooth node has to keep.
    return Line({CTPoint(O, O), CTPoint(O + 1000, O - 1000, 3), CTPoint(O + 2000, O - 1000, 3),
                 CTPoint(O + 3000, O, 2), CTPoint(O + 4000, O + 1000, 3), CTPoint(O + 5000, O + 1000, 3),
                 CTPoint(O + 6000, O)});
}

// Returns a reference into the line's list, so a test can mark the node directly. It holds only
// until that node is removed.
CTPoint& NodeAt(CNrvPComplex* c, int line, int i)
{
    CList<CTPoint, CTPoint>& pts = LineAt(*c, line)->m_listPoint;
    return pts.GetAt(pts.FindIndex(i));
}

DRAW_PARA Context()
{
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    // Twice O in both directions puts shapes built at O in the middle of the visible area.
    dp.rcVisibleDesign = CRect(0, 0, 2 * O, 2 * O);
    return dp;
}

}  // namespace

TEST_F(Complex, DraggingASmoothNodeTakesBothControlsAndAControlTurnsTheOtherOne)
{
    CNrvPComplex* c = Add({CurvedLine()});
    NodeAt(c, 0, 3).bSelect = 1;
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(100, 50), 1);
    // The expression takes away each node's old y, so nodes 2, 3 and 4 must all show the drag's
    // 50. Control 1 belongs to corner A and stays.
    for (int i : {2, 3, 4}) EXPECT_EQ(NodeAt(c, 0, i).y - (i == 3 ? O : i == 2 ? O - 1000 : O + 1000), 50) << i;
    EXPECT_EQ(NodeAt(c, 0, 1).x, O + 1000);
    EXPECT_EQ(lib.fillCalls, 1);  // rebuilt

    // Dragging the control before the smooth node: the one after it swings onto the same line
    // through the node and keeps its length.
    CNrvPComplex* d = Add({CurvedLine()});
    const CTPoint s = NodeAt(d, 0, 3), far = NodeAt(d, 0, 4);
    const double oldLength = std::hypot(far.x - s.x, far.y - s.y);
    NodeAt(d, 0, 2).bSelect = 1;
    // The control goes from (2000, -1000) to (2000, -2000) relative to O, so the direction through
    // S becomes (1000, 2000). At its old length of 1414 the opposite control should land near
    // (632, 1265) from S.
    d->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(0, -1000), 2);
    const CTPoint c2 = NodeAt(d, 0, 2), c4 = NodeAt(d, 0, 4);
    EXPECT_EQ(c2.y, O - 2000);
    EXPECT_NEAR(std::hypot(c4.x - s.x, c4.y - s.y), oldLength, 1.5);
    // The cross product is 0 when both controls and the node lie on one line. Dividing by the
    // length brings it down to a few units, so rounding to whole coordinates fits the tolerance.
    const double cross = (double)(s.x - c2.x) * (c4.y - s.y) - (double)(s.y - c2.y) * (c4.x - s.x);
    EXPECT_NEAR(cross / oldLength, 0.0, 2.0);
    // A control folded back onto the dragged side would also give a cross product of 0, so the
    // side is checked separately.
    EXPECT_GT(c4.x, s.x);  // beyond the node
}

TEST_F(Complex, ADraggedStartStaysWhereTheUserPutIt)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    NodeAt(c, 0, 0).bSelect = 1;
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(10, 20), 1);
    CTPoint a, b;
    c->GetStartEndPoints(a, b);
    // Until the user drags it, the start follows the first line's first anchor.
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(O + 10, O + 20));

    a.bSelect = 1;
    c->SetStartPoint(a);
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(5000, 0), 4);
    // Dragging the start itself, kind 4, pins it; from here on edits to the outline leave it in
    // place.
    EXPECT_EQ(c->IsStartFixed(), 1);
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(10, 20), 1);
    c->GetStartEndPoints(a, b);
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(O + 5010, O + 20));
    // Node 0 is still marked and moves by another 10, which shows that the edit ran while the
    // start stood still.
    EXPECT_EQ(NodeAt(c, 0, 0).x, O + 20);

    // With the start and end handles hidden, they are neither hit nor moved.
    g_bShapeShowEEixt = 0;
    DRAW_PARA dp = Context();
    int kind = 0;
    EXPECT_EQ(c->HitTestNodes(&dp, a, kind), 0);
    // The count is compared, not just the position, because an ignored drag must not rebuild the
    // stitches either.
    const int calls = lib.fillCalls;
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(500, 0), 4);
    c->GetStartEndPoints(a, b);
    EXPECT_EQ(a.x, O + 5010);
    EXPECT_EQ(lib.fillCalls, calls);
}

TEST_F(Complex, DeletingToTwoAnchorsDropsTheLineAndDeletingEverythingIsRefused)
{
    CNrvPComplex* c = Add({Box(O, O, O + 9000, O + 9000), Box(O + 1000, O + 1000, O + 3000, O + 3000),
                           Box(O + 5000, O + 5000, O + 8000, O + 8000)});
    // Two of the outer line's four anchors go, leaving two, too few to enclose an area, so the
    // whole line is dropped. That is allowed because other lines remain.
    NodeAt(c, 0, 0).bSelect = NodeAt(c, 0, 1).bSelect = 1;
    EXPECT_EQ(c->DeleteLeavesTooFewNodes(), 0);
    EXPECT_EQ(c->DeleteSelectedNodes(nullptr, 1), 1);
    ASSERT_EQ(c->GetLines().GetCount(), 2);
    // The sides left are 2000 and 3000, so the outer line is chosen afresh and the second one
    // loses its hole flag.
    EXPECT_EQ(HoleFlags(*c), (std::vector<int>{1, 0}));  // the larger hole is the outer line now

    // Now each remaining line would fall to two anchors and nothing would be left, so the deletion
    // is refused before any node is taken out.
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < 2; ++i) NodeAt(c, line, i).bSelect = 1;
    EXPECT_EQ(c->DeleteLeavesTooFewNodes(), 1);
    EXPECT_EQ(c->DeleteSelectedNodes(nullptr, 1), 0);
    EXPECT_EQ(c->GetLines().GetCount(), 2);
    EXPECT_EQ(LineAt(*c, 0)->m_listPoint.GetCount(), 4);
}

// ---- Transforms and queries -------------------------------------------------------------------

TEST_F(Complex, MoveCarriesStitchesAlongWithoutRegenerating)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    c->GetStitch()->m_listStitch.AddTail(St(O + 5, O + 6, 31, 8));
    CTPoint d0, d1;
    c->GetDirectionLine(d0, d1);
    c->Move(100, -50);
    EXPECT_EQ(lib.fillCalls, 0);
    ASSERT_EQ(Stitches(*c).size(), 1u);
    // Only the position changes: 5 + 100 = 105 and 6 - 50 = -44, with codes 31 and 8 kept. A
    // rebuilt list would hold the fake's stitches instead.
    EXPECT_EQ(Stitches(*c)[0], St(O + 105, O - 44, 31, 8));
    CTPoint e0, e1, s, e;
    c->GetDirectionLine(e0, e1);
    EXPECT_EQ(e0.x - d0.x, 100);
    EXPECT_EQ(e1.y - d1.y, -50);
    c->GetStartEndPoints(s, e);
    EXPECT_EQ(std::make_pair(s.x, s.y), std::make_pair(O + 100, O - 50));
    RECT r;
    EXPECT_EQ(CRect(c->GetBounds(r)), CRect(O + 100, O - 50, O + 3100, O + 1950));
}

TEST_F(Complex, SkewWithoutExtentAndUnknownMirrorKindsChangeNothing)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    const auto before = Xy(LineAt(*c, 0)->m_listPoint);
    // The shift is a share of the box's height or width, so a box without that extent has nothing
    // to divide by and must leave the nodes alone.
    c->SkewByHandle(CRect(O, O, O + 3000, O), 1, CTPoint(0, 0), CTPoint(500, 0), 0);
    c->SkewByHandle(CRect(O, O, O, O + 2000), 2, CTPoint(0, 0), CTPoint(0, 500), 0);
    c->SkewByHandle(CRect(O, O, O + 3000, O + 2000), 7, CTPoint(0, 0), CTPoint(500, 500), 0);
    c->MirrorAboutCentre(CRect(O, O, O + 3000, O + 2000), 3, 0);
    EXPECT_EQ(Xy(LineAt(*c, 0)->m_listPoint), before);
    c->SkewByHandle(CRect(O, O, O + 3000, O + 2000), 1, CTPoint(0, 0), CTPoint(-1000, 0), 0);
    EXPECT_EQ(NodeAt(c, 0, 0).x, O - 1000);  // the top edge follows the drag
    EXPECT_EQ(NodeAt(c, 0, 3).x, O);         // the bottom stays
    EXPECT_EQ(lib.fillCalls, 0);
}

TEST_F(Complex, FullBoundsOfAGeneratedObjectReachTwentyMillimetresFurther)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)}, 0);
    // The direction, start and end points lie inside the box, so they do not widen the result.
    c->SetDirectionLine(CTPoint(O + 10, O + 10), CTPoint(O + 20, O + 20));
    c->SetStartEndPoints(CTPoint(O + 30, O + 30), CTPoint(O + 40, O + 40));
    c->SetGenerated(0);
    RECT r;
    c->GetFullBounds(r);
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({O, O, O + 3000, O + 2000}));
    c->SetGenerated(1);
    // A generated object gets 20000 more on each side, so the right edge goes from O + 3000 to O +
    // 23000.
    EXPECT_EQ(CRect(c->GetFullBounds(r)), CRect(O - 20000, O - 20000, O + 23000, O + 22000));
}

TEST_F(Complex, OffsetOutlinesGrowTheOuterShrinkTheHolesAndDropAVanishedHole)
{
    CNrvPComplex* c = Add({Box(O, O, O + 9000, O + 9000), Box(O + 1000, O + 1000, O + 2000, O + 2000),
                           Box(O + 4000, O + 4000, O + 8000, O + 8000)});
    CObList out;
    // A distance of 60 is 600 design units. The outer box grows by that on each side, the 4000
    // wide hole shrinks to 2800, and the 1000 wide one would need to lose 1200, so it disappears.
    c->GetOffsetPolylines(out, 60, 0);  // hundredths of a millimetre
    ASSERT_EQ(out.GetCount(), 2);
    auto* outer = static_cast<CComplexline*>(out.GetHead());
    auto* hole = static_cast<CComplexline*>(out.GetTail());
    EXPECT_EQ(outer->m_rcBound, CRect(O - 600, O - 600, O + 9600, O + 9600));
    EXPECT_EQ(hole->m_rcBound, CRect(O + 4600, O + 4600, O + 7400, O + 7400));
    // The returned lines do not carry the hole flag over; a caller tells them apart by their
    // place, the outer line first.
    EXPECT_EQ(hole->m_bHole, 0);
    while (!out.IsEmpty()) delete out.RemoveHead();
}

TEST_F(Complex, TypeFlagTakesTheNewTypesRecordOrForLineAndContourOnlyTheNumber)
{
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000)});
    CStitchFillType before;
    c->GetFillType(before);
    CStitchFillType from;
    from.m_nStitchType = FILL_LINE;
    from.m_Line.m_nSpacing = before.m_Line.m_nSpacing + 7;
    from.m_FillSequin.m_nSequinSpacing = 999;
    CStitchFillData mask;
    mask.SetAll(0);
    mask.m_bStitchType = 1;
    c->SetFillTypeSelected(from, mask);
    CStitchFillType after;
    c->GetFillType(after);
    EXPECT_EQ(after.m_nStitchType, FILL_LINE);
    // The spacing of 7 more was offered but not taken: for this type only the number is copied.
    EXPECT_EQ(after.m_Line.m_nSpacing, before.m_Line.m_nSpacing);

    from.m_nStitchType = FILL_SEQUIN;
    c->SetFillTypeSelected(from, mask);
    c->GetFillType(after);
    // For the sequin type the flag brings the whole record along, so 999 arrives without a flag of
    // its own.
    EXPECT_EQ(after.m_FillSequin.m_nSequinSpacing, 999);

    // Without the type flag only the flagged values of the current type.
    from.m_FillSequin.m_nSequinSpacing = 500;
    // Three changes are offered: an unflagged spacing of 500, a flagged sequin type, and a flagged
    // line spacing that belongs to a type not in use. Only the second may arrive.
    from.m_FillSequin.m_nSequinType = 33;
    from.m_Line.m_nSpacing += 1;
    CStitchFillData some;
    some.SetAll(0);
    some.m_FillSequin.m_bSequinType = 1;
    some.m_Line.m_bSpacing = 1;
    c->SetFillTypeSelected(from, some);
    c->GetFillType(after);
    EXPECT_EQ(after.m_FillSequin.m_nSequinType, 33);
    EXPECT_EQ(after.m_FillSequin.m_nSequinSpacing, 999);
    EXPECT_EQ(after.m_Line.m_nSpacing, before.m_Line.m_nSpacing);
}

TEST_F(Complex, FillPathIsTheOutlinesOrWhatTheLibraryWouldStitch)
{
    // Static, so the lambdas can write to it without a capture; a lambda that captures does not
    // convert to the plain function pointer the table holds.
    static int which = 0;
    g_ComplexStitchLibrary.GetPathOfStipple = [](CComplexlineList&, CTPoint, CTPoint, CTPoint, CTPoint,
                                                 CStitchFillType&, CStitchEffect&, CComplexlineList& out) {
        which = 8;
        out.AddTail(Box(0, 0, 10, 10));
        return 1;
    };
    g_ComplexStitchLibrary.GetPathOfZigzag = [](CComplexlineList&, CTPoint, CTPoint, CTPoint, CTPoint,
                                                CStitchFillType&, CStitchEffect&, CComplexlineList& out) {
        which = 5;
        out.AddTail(Box(0, 0, 10, 10));
        return 1;
    };
    CNrvPComplex* c = Add({Box(O, O, O + 3000, O + 2000), Box(O + 100, O + 100, O + 200, O + 200)});
    CObList out;
    // The object itself is put in the list. If the call deleted old contents instead of just
    // removing them, the lines below would use a dead object.
    out.AddTail(c);  // not the caller's to delete: emptied, not deleted
    c->GetFillPath(out, 1);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(static_cast<CComplexline*>(out.GetTail())->m_bHole, 1);
    // The outlines are copies the caller has to delete; handing out the object's own lines would
    // let that deletion destroy them.
    EXPECT_NE(out.GetHead(), LineAt(*c, 0));
    while (!out.IsEmpty()) delete out.RemoveHead();

    for (int type : {FILL_STIPPLING, FILL_TOOTHBRUSH, FILL_TATAMI}) {
        SCOPED_TRACE(type);
        which = 0;
        SetFill(c, type);
        c->GetFillPath(out, 0);
        // Each fake stores the number of the type it serves, so the test also shows which function
        // was picked. Tatami reaches neither and leaves the list empty.
        EXPECT_EQ(which, type == FILL_TATAMI ? 0 : type);
        EXPECT_EQ(out.GetCount(), type == FILL_TATAMI ? 0 : 1);
        while (!out.IsEmpty()) delete out.RemoveHead();
    }
}

TEST_F(Complex, PressOnASelectedNodeKeepsTheSelectionAndDirectionEndsPickOneAtATime)
{
    CNrvPComplex* c = Add({Box(O, O, O + 30000, O + 20000)});
    DRAW_PARA dp = Context();
    NodeAt(c, 0, 0).bSelect = NodeAt(c, 0, 2).bSelect = 1;
    // The press is 100 away from node 0, which is near enough to hit it. That node is already
    // marked, so the group stays together and could be dragged as one.
    EXPECT_EQ(c->HitTestHandles(&dp, CTPoint(O + 100, O), 1, 0), 1);
    EXPECT_EQ(NodeAt(c, 0, 2).bSelect, 1);
    // A press on an unselected node without the add flag selects it alone.
    EXPECT_EQ(c->HitTestHandles(&dp, CTPoint(O + 30000, O), 1, 0), 1);
    EXPECT_EQ(NodeAt(c, 0, 1).bSelect, 1);
    EXPECT_EQ(NodeAt(c, 0, 2).bSelect, 0);

    CTPoint a, b;
    c->GetDirectionLine(a, b);
    int kind = 0;
    ASSERT_EQ(c->HitTestNodes(&dp, b, kind), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(c->HitTestHandles(&dp, a, 3, 0), 1);
    // Picking the second end clears the mark on the first, so the drag that follows moves that end
    // alone.
    EXPECT_EQ(c->HitTestHandles(&dp, b, 3, 0), 1);
    c->GetDirectionLine(a, b);
    EXPECT_EQ(a.bSelect, 0);
    EXPECT_EQ(b.bSelect, 1);
    c->CommitNodeEdit(nullptr, CTPoint(0, 0), CTPoint(0, 700), 3);
    CTPoint a2, b2;
    c->GetDirectionLine(a2, b2);
    EXPECT_EQ(a2.y, a.y);
    EXPECT_EQ(b2.y, b.y + 700);
}

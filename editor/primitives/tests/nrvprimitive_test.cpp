/*
 * Pins down the behaviour of the base drawing object: its defaults, attribute copying, do-nothing
 * virtual answers, stitch queries, handle arithmetic, node marks and binary record. Small helpers
 * fill an object's stitch list, turn MFC lists into vectors and run the record through a memory
 * file. Record tests build the expected bytes by hand with the Put helpers, so the layout is
 * checked independently of the code that writes it. An object keeps flags, colour index and the
 * sequin and bead tables twice, in itself and in its stitch list, and many tests check both
 * copies. The last test covers the design that owns such objects.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

namespace {

constexpr int O = 6000000;  // design origin

using Bytes = std::vector<BYTE>;
void PutB(Bytes& b, BYTE v) { b.push_back(v); }
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
// Writes the low byte first, as the archive does: 0x00ABCDEF becomes EF CD AB 00. The version
// tests depend on this order when they patch single bytes.
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }

// Gives the tests the fields that only the object classes and the record reach.
class TestPrim : public CNrvPrimitive {
public:
    using CNrvPrimitive::CNrvPrimitive;
    using CNrvPrimitive::m_bHasEmbedded;
    using CNrvPrimitive::m_FillType;
    using CNrvPrimitive::m_listEmbedded;
    using CNrvPrimitive::m_OutlineType;
    using CNrvPrimitive::m_rcBound;
    using CNrvPrimitive::m_SequinInfo;
    using CNrvPrimitive::m_BeadInfo;
};

// Returns the object's record as bytes. Storing can change the object too: when it is flagged as
// having embedded objects, its list of embedded numbers is rebuilt on the way out.
Bytes Store(CNrvPrimitive& p)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        p.Serialize(ar);
        // The archive buffers its output, so it has to be closed before the file's bytes are read.
        ar.Close();
    }
    return f.Data();
}

// Exceptions from the load pass through to the caller, which the refusal tests rely on. The
// archive is declared after the file and is therefore destroyed before it.
void Load(const Bytes& bytes, CNrvPrimitive& p)
{
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    p.Serialize(ar);
}

// The default tables of a new object, as the record stores them.
struct SequinRow { int size; DWORD face, back; };
// Rows are in table order, because both the record and the comparison go by index. The hole size
// is 100 in each entry and is therefore not listed.
const SequinRow kSequins[15] = {
    {300, 0x009900, 0xFF0000}, {500, 0x0000FF, 0x00FFFF}, {700, 0xFFFF00, 0xFF00FF}, {900, 0x00FF00, 0x990000},
    {300, 0x000099, 0x3399FF}, {500, 0xCC0099, 0x336699}, {700, 0xFF00FF, 0x000000}, {900, 0xCC7EFF, 0x7ECCFF},
    {900, 0xCCFF66, 0x666666}, {300, 0x669999, 0xFF7E7E}, {500, 0x00009F, 0x009FDF}, {700, 0x9FCD00, 0xDF009F},
    {900, 0x9FC691, 0xD80601}, {300, 0x454D40, 0x0000CA}, {500, 0x00B300, 0x4A5FBD}};
struct BeadRow { int height, width; DWORD colour; };
// Sizes repeat in a cycle of four: 200x200, 300x200, 400x200, 400x300. The colours are those of
// kSequins read from the end, back before face: row 0 has the back of sequin 14, row 1 its face,
// and row 14 the back of sequin 7.
const BeadRow kBeads[15] = {
    {200, 200, 0x4A5FBD}, {300, 200, 0x00B300}, {400, 200, 0x0000CA}, {400, 300, 0x454D40}, {200, 200, 0xD80601},
    {300, 200, 0x9FC691}, {400, 200, 0xDF009F}, {400, 300, 0x9FCD00}, {200, 200, 0x009FDF}, {300, 200, 0x00009F},
    {400, 200, 0xFF7E7E}, {400, 300, 0x669999}, {200, 200, 0x666666}, {300, 200, 0xCCFF66}, {400, 200, 0x7ECCFF}};

// Appends both tables as a version 2 record ends with them. A sequin entry takes 4 + 1 + 5 x 4 =
// 25 bytes and a bead entry 6 x 4 = 24, which makes 375 + 360 = 735 bytes together.
void PutDefaultTables(Bytes& b)
{
    for (const SequinRow& s : kSequins) {
        PutD(b, 1);  // entry version
        PutB(b, 0);  // shape
        PutD(b, s.size); PutD(b, 100); PutD(b, s.face); PutD(b, s.back); PutD(b, 0);
    }
    for (const BeadRow& r : kBeads) {
        // Bead entries carry version 0 while sequin entries carry 1; the two are numbered
        // separately.
        PutD(b, 0);
        PutD(b, r.height); PutD(b, r.width); PutD(b, 0); PutD(b, r.colour); PutD(b, 0);
    }
}

// Takes bare table pointers so that the same check serves the object's tables and the copies in
// its stitch list. Both must have 15 entries.
void ExpectDefaultTables(const CSequinInfo* sq, const CBeadInfo* bd)
{
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sq[i].m_nShape, 0);
        EXPECT_EQ(sq[i].m_nSize, kSequins[i].size);
        EXPECT_EQ(sq[i].m_nHoleSize, 100);
        EXPECT_EQ(sq[i].m_clrColor, kSequins[i].face);
        EXPECT_EQ(sq[i].m_clrColor2, kSequins[i].back);
        EXPECT_EQ(sq[i].m_nTransparency, 0);
        EXPECT_EQ(bd[i].m_nLength, kBeads[i].height);
        EXPECT_EQ(bd[i].m_nWidth, kBeads[i].width);
        EXPECT_EQ(bd[i].m_clrColor, kBeads[i].colour);
        EXPECT_EQ(bd[i].m_nTransparency, 0);
    }
}

// The function code comes before the attribute code here, so a stitch with just an attribute code
// is written St(x, y, 0, code).
CStitchPos St(int x, int y, BYTE func = 0, BYTE attr = 0)
{
    CStitchPos s(x, y);
    s.nFuncCode = func;
    s.nAttrCode = attr;
    return s;
}

// Appends straight to the stitch list and does not touch the object's bounds; tests that need
// bounds set m_rcBound themselves.
void AddStitches(CNrvPrimitive& p, std::initializer_list<CStitchPos> stitches)
{
    for (const CStitchPos& s : stitches) p.GetStitch()->m_listStitch.AddTail(s);
}

// Copies an MFC list into a vector, which the test macros can compare and print. GetNext returns
// the current value and moves the position on, which becomes null after the last entry.
std::vector<int> Ints(const CList<int, int>& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

}  // namespace

// ---- Construction and attributes ----------------------------------------------------------------

TEST(NrvPrimitive, NewEmbroideryObjectDefaults)
{
    CNrvStyle style;
    TestPrim p(&style, 14, 1);
    EXPECT_EQ(p.GetOwner(), &style);
    EXPECT_EQ(p.GetObjectType(), 14);
    EXPECT_EQ(p.GetKind(), 1);
    EXPECT_EQ(p.IsGenerated(), 1);
    EXPECT_EQ(p.IsVisible(), 1);
    EXPECT_EQ(p.IsTopLevel(), 1);
    EXPECT_EQ(p.IsLocked(), 0);
    EXPECT_EQ(p.IsSelected(), 0);
    EXPECT_EQ(p.GetColor(), 0u);
    EXPECT_EQ(p.GetStitchCount(), 0);
    EXPECT_EQ(p.GetStitch()->m_pStyle, &style);
    EXPECT_EQ(p.GetStitch()->m_bVisible, 1);
    ExpectDefaultTables(p.m_SequinInfo, p.m_BeadInfo);
    // The stitch list has its own tables, filled with the same defaults as the object's.
    ExpectDefaultTables(p.GetStitch()->m_SequinInfo, p.GetStitch()->m_BeadInfo);

    TestPrim loaded;  // as loading makes it
    EXPECT_EQ(loaded.GetOwner(), nullptr);
    EXPECT_EQ(loaded.GetStitch()->m_pStyle, nullptr);
    ExpectDefaultTables(loaded.GetStitch()->m_SequinInfo, loaded.GetStitch()->m_BeadInfo);
}

TEST(NrvPrimitive, CopyAttributesTakesTheTargetDesignsPaletteAndLeavesItsOwnParts)
{
    // Entry 5 differs between the two designs, so the resulting colour tells whose palette was
    // used: 0x445566 means the target's, 0x112233 the source's.
    CNrvStyle a, b;
    a.m_Palette[5].Color = 0x112233;
    b.m_Palette[5].Color = 0x445566;
    TestPrim src(&a, 10, 1);
    src.SetNumber(7);
    src.SetColorIndex(5);
    src.SetStartPoint(CTPoint(10, 20, 2, 1));
    src.m_listEmbedded.AddTail(99);
    CList<int, int> order;
    order.AddTail(7);
    order.AddTail(8);
    src.SetStitchOrderList(order);
    CSequinInfo sq[15];
    src.GetSequinTable(sq);
    sq[3].m_nSize = 1234;
    src.SetSequinTable(sq);
    AddStitches(src, {St(1, 1)});

    TestPrim dst(&b, 10, 1);
    CDefinedSplitList splits;
    auto* split = new CDefinedSplit;
    split->m_listPoint.AddTail(CTPoint(1, 2));
    splits.AddTail(split);
    dst.SetDefinedSplits(splits);
    // The original split is deleted before the copy is made, so the later read of y = 2 depends on
    // dst having its own split.
    delete splits.RemoveHead();
    dst.m_listEmbedded.AddTail(42);
    int linkStandIn = 0;
    // Just an address to compare later. There is no link object behind it, so it must not be
    // dereferenced.
    auto* link = reinterpret_cast<CNrvLink*>(&linkStandIn);
    dst.SetInLink(link);
    // Two stitches against one in the source: the count of 2 at the end shows that the stitches
    // were neither replaced nor added to.
    AddStitches(dst, {St(5, 5), St(6, 6)});

    EXPECT_EQ(dst.CopyAttributes(&src), &dst);
    EXPECT_EQ(dst.GetOwner(), &b);
    EXPECT_EQ(dst.GetNumber(), 7);
    EXPECT_EQ(dst.GetColorIndex(), 5);
    EXPECT_EQ(dst.GetColor(), 0x445566u);
    // The index and the sequin table have to reach the target's stitch list as well as the target
    // itself.
    EXPECT_EQ(dst.GetStitch()->m_nColorIndex, 5);
    CTPoint start;
    dst.GetStartPoint(start);
    EXPECT_EQ(start.x, 10);
    EXPECT_EQ(start.nType, 2);
    EXPECT_EQ(start.bSelect, 1);
    CList<int, int> got;
    dst.GetStitchOrderList(got);
    EXPECT_EQ(Ints(got), (std::vector<int>{7, 8}));
    EXPECT_EQ(dst.m_SequinInfo[3].m_nSize, 1234);
    EXPECT_EQ(dst.GetStitch()->m_SequinInfo[3].m_nSize, 1234);
    // Left alone:
    EXPECT_EQ(dst.GetDefinedSplits().GetCount(), 1);
    EXPECT_EQ(dst.GetDefinedSplits().GetHead()->m_listPoint.GetHead().y, 2);
    EXPECT_EQ(dst.GetInLink(), link);
    EXPECT_EQ(Ints(dst.m_listEmbedded), (std::vector<int>{42}));
    EXPECT_EQ(dst.GetStitchCount(), 2);

    // A clone target without a design takes the source's.
    TestPrim clone;
    // Without an owner of its own the target first has to take over design a; index 5 then gives
    // a's colour 0x112233.
    clone.CopyAttributes(&src);
    EXPECT_EQ(clone.GetOwner(), &a);
    EXPECT_EQ(clone.GetColor(), 0x112233u);
}

TEST(NrvPrimitive, StitchTypeIndexByKindAndTypeCode)
{
    // For kind 1, types 10, 13, 21 and 24 answer with the fill's stitch type and 14 and 15 with
    // the outline's. Type 16 and the types of the other kinds answer 0. The values 77 and 55 show
    // which of the two was read.
    struct Case { int type, kind, expected; };
    const Case cases[] = {
        {10, 1, 77}, {13, 1, 77}, {21, 1, 77}, {24, 1, 77}, {14, 1, 55}, {15, 1, 55}, {16, 1, 0},
        {25, 2, 0},  {26, 2, 0},  {27, 3, 0},  {28, 4, 0},  {29, 5, 0},  {30, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TestPrim p(nullptr, c.type, c.kind);
        p.m_FillType.m_nStitchType = 77;
        p.m_OutlineType.m_nStitchType = 55;
        EXPECT_EQ(p.GetStitchTypeIndex(), c.expected);
    }
}

// ---- The virtual interface's base answers -----------------------------------------------------

TEST(NrvPrimitive, EveryOperationAnswersTheBaseAnswerOnABaseObject)
{
    CNrvStyle style;
    // Kind 2 is not an embroidery object, so the embroidery setters must leave it alone while the
    // vector setters take effect.
    TestPrim p(&style, 26, 2);
    p.m_rcBound = CRect(O, O, O + 500, O + 300);
    p.SetStartEndPoints(CTPoint(O, O), CTPoint(O + 5, O + 5));
    AddStitches(p, {St(O, O), St(O + 100, O)});
    // Snapshot for the comparison after the table. Operations without a result simply report 0
    // there, so a change they make to a stored field shows up only in these bytes.
    const Bytes before = Store(p);

    DRAW_PARA dpv;
    DRAW_PARA* dp = &dpv;
    CList<CTPoint, CTPoint> pts;
    CObList obs;
    CTPoint pt(O, O), pt2(O + 10, O + 10);
    // Starts at -1 because rows with an output index add out + 1 to their result, which
    // contributes 0 as long as the index is untouched.
    int out = -1;
    RECT rc{O, O, O + 10, O + 10};
    CNrvPrimitive* target = &p;
    CStitchConnectType ct;
    CStitchOutlineType ot;
    CStitchFillType ft;
    CStitchEffect ef;
    CLetterPara lp;
    CVectorPara vp;
    CImagePara ip;
    float xs[1] = {0}, ys[1] = {0};
    CNrvPrimitive& b = p;

    // Slots 5 to 131 (the setters whose base bodies change state, and RecalcBounds, come below).
    const std::vector<std::pair<std::string, std::function<int()>>> zeroOps = {
        {"AppendOutlineRecord", [&] { b.AppendOutlineRecord(obs); return (int)obs.GetCount(); }},
        {"GetControlPoints", [&] { b.GetControlPoints(pts, out); return (int)pts.GetCount() + (out + 1); }},
        {"GetOutlinePolylines", [&] { b.GetOutlinePolylines(obs, 1, 1); return (int)obs.GetCount(); }},
        {"GetOffsetPolylines", [&] { b.GetOffsetPolylines(obs, 1, 1); return (int)obs.GetCount(); }},
        {"Reverse", [&] { b.Reverse(); return 0; }},
        {"RebuildStructure", [&] { b.RebuildStructure(*reinterpret_cast<OVERLAP_PARA*>(&out)); return 0; }},
        {"PointInShape", [&] { return b.PointInShape(O, O); }},
        {"HitTestPoint", [&] { return b.HitTestPoint(dp); }},
        {"HitTestPolyline", [&] { return b.HitTestPolyline(pts); }},
        {"HitTestRect", [&] { return b.HitTestRect(1, xs, ys, rc); }},
        {"ContainsPoint", [&] { return b.ContainsPoint(dp); }},
        {"ContainsPointForMagic", [&] { return b.ContainsPointForMagic(dp); }},
        {"HitTestCurve", [&] { return b.HitTestCurve(dp); }},
        {"HitTestOutlineAt", [&] { return b.HitTestOutlineAt(dp, pt); }},
        {"DivideShape", [&] { return b.DivideShape(pts, obs); }},
        {"DrawTransformPreview", [&] { b.DrawTransformPreview(dp, 2, 1, pt, rc, pt, pt2); return 0; }},
        {"DrawHandleScalePreview", [&] { b.DrawHandleScalePreview(dp, 5, rc, 1, 1, 0); return 0; }},
        {"DrawPlacementPreview", [&] { b.DrawPlacementPreview(dp, 1, 1, 1, 90, CPoint(0, 0), CPoint(1, 1), rc); return 0; }},
        {"DrawMirrorPreview", [&] { b.DrawMirrorPreview(dp, pt, pt2); return 0; }},
        {"Move", [&] { b.Move(10, 10); return 0; }},
        {"RotateAboutPoint", [&] { b.RotateAboutPoint(pt, 1.0); return 0; }},
        {"ScaleByHandle", [&] { b.ScaleByHandle(rc, 5, 10, 10, 0, 1); return 0; }},
        {"SkewByHandle", [&] { b.SkewByHandle(rc, 1, pt, pt2, 1); return 0; }},
        {"MirrorAboutCentre", [&] { b.MirrorAboutCentre(rc, 1, 1); return 0; }},
        {"MirrorAboutLine", [&] { b.MirrorAboutLine(CPoint(0, 0), CPoint(1, 1), 1); return 0; }},
        {"ReverseDirection", [&] { b.ReverseDirection(); return 0; }},
        {"RedrawNodes", [&] { return b.RedrawNodes(dp); }},
        {"DragNode", [&] { b.DragNode(dp, pt, pt2, 1); return 0; }},
        {"DrawNodes", [&] { return b.DrawNodes(dp); }},
        {"BreakApart", [&] { return b.BreakApart(dp, 1); }},
        {"CommitNodeEdit", [&] { b.CommitNodeEdit(dp, pt, pt2, 1); return 0; }},
        {"InsertNode", [&] { return b.InsertNode(dp, 1); }},
        {"DeleteLeavesTooFewNodes", [&] { return b.DeleteLeavesTooFewNodes(); }},
        {"DeleteSelectedNodes", [&] { return b.DeleteSelectedNodes(dp, 1); }},
        {"ChangeNodeSmoothness", [&] { return b.ChangeNodeSmoothness(dp, 1); }},
        {"HitTestOutline", [&] { return b.HitTestOutline(dp); }},
        {"SelectNodesInRect", [&] { b.SelectNodesInRect(dp, rc); return 0; }},
        {"HitTestHandles", [&] { return b.HitTestHandles(dp, pt, 1, 0); }},
        {"HasNodeInRect", [&] { out = -1; return b.HasNodeInRect(dp, rc, out) + (out + 1); }},
        {"HitTestNodes", [&] { out = -1; return b.HitTestNodes(dp, pt, out) + (out + 1); }},
        {"HitTestPath", [&] { return b.HitTestPath(dp, pt); }},
        {"HasSelectedNode", [&] { return b.HasSelectedNode(); }},
        {"MakeNodesSymmetric", [&] { return b.MakeNodesSymmetric(); }},
        {"RoundCorners", [&] { return b.RoundCorners(); }},
        {"ReservedQuery1", [&] { return b.ReservedQuery1(); }},
        {"ReservedQuery2", [&] { return b.ReservedQuery2(); }},
        {"CloseOutline", [&] { return b.CloseOutline(); }},
        {"SwapStartEnd", [&] { return b.SwapStartEnd(); }},
        {"CanRoundCorners", [&] { return b.CanRoundCorners(); }},
        {"ReservedQuery3", [&] { return b.ReservedQuery3(); }},
        {"ReservedQuery4", [&] { return b.ReservedQuery4(); }},
        {"IsOutlineOpen", [&] { return b.IsOutlineOpen(); }},
        {"HasSelectedSmoothNode", [&] { return b.HasSelectedSmoothNode(); }},
        {"HasSelectedCornerNode", [&] { return b.HasSelectedCornerNode(); }},
        {"HasSelectedAsymmetricNode", [&] { return b.HasSelectedAsymmetricNode(); }},
        {"CanEditSelectedNode", [&] { return b.CanEditSelectedNode(); }},
        {"CanSwapStartEnd", [&] { return b.CanSwapStartEnd(); }},
        {"RebuildCurveControls", [&] { b.RebuildCurveControls(); return 0; }},
        {"MoveStartEndWithNodes", [&] { b.MoveStartEndWithNodes(5, 5); return 0; }},
        {"NearestOutlinePoint", [&] { return b.NearestOutlinePoint(dp); }},
        {"GenerateStitches", [&] { b.GenerateStitches(); return 0; }},
        {"GenerateStitchesForCommand", [&] { b.GenerateStitchesForCommand(); return 0; }},
        {"Draw", [&] { b.Draw(dp); return 0; }},
        {"DrawStitches", [&] { b.DrawStitches(dp); return 0; }},
        {"DrawStitchesAfterCursor", [&] { b.DrawStitchesAfterCursor(dp); return 0; }},
        {"DrawStitchPoints", [&] { b.DrawStitchPoints(dp); return 0; }},
        {"DrawStitchMarks", [&] { b.DrawStitchMarks(dp); return 0; }},
        {"DrawToDC", [&] { b.DrawToDC(nullptr, rc); return 0; }},
        {"DrawStitchesToDC", [&] { b.DrawStitchesToDC(nullptr, rc, rc); return 0; }},
        {"DrawHatched", [&] { b.DrawHatched(dp); return 0; }},
        {"DrawSelected", [&] { b.DrawSelected(dp); return 0; }},
        {"WriteDxf", [&] { b.WriteDxf(nullptr, nullptr); return 0; }},
        {"DrawMovePreview", [&] { b.DrawMovePreview(dp, pt, pt2); return 0; }},
        {"MoveOutline", [&] { b.MoveOutline(3, 3); return 0; }},
        {"DrawRotatePreview", [&] { b.DrawRotatePreview(dp, pt, pt, pt2); return 0; }},
        {"RotateOutline", [&] { b.RotateOutline(pt, 1.0); return 0; }},
        {"DrawScalePreview", [&] { b.DrawScalePreview(dp, rc, pt, pt2); return 0; }},
        {"ScaleOutlineByHandle", [&] { b.ScaleOutlineByHandle(rc, pt, pt2); return 0; }},
        {"DrawSlantPreview", [&] { b.DrawSlantPreview(dp, rc, pt, pt2); return 0; }},
        {"SlantOutlineByDrag", [&] { b.SlantOutlineByDrag(rc, pt, pt2); return 0; }},
        {"DrawOffsetRotatePreview", [&] { b.DrawOffsetRotatePreview(dp, 1, 1, pt, 1.0, 1); return 0; }},
        {"SlantOutline", [&] { b.SlantOutline(0.5, O); return 0; }},
        {"ScaleByDelta", [&] { b.ScaleByDelta(rc, 10, 10); return 0; }},
        {"DragNode2", [&] { b.DragNode2(dp, pt, pt2, 10); return 0; }},
        {"DrawNodes2", [&] { b.DrawNodes2(dp); return 0; }},
        {"BreakApart2", [&] { b.BreakApart2(dp, 10); return 0; }},
        {"CommitNodeEdit2", [&] { b.CommitNodeEdit2(dp, pt, pt2, 10); return 0; }},
        {"InsertNode2", [&] { return b.InsertNode2(dp, 1); }},
        {"DeleteSelectedNodes2", [&] { return b.DeleteSelectedNodes2(dp, 10); }},
        {"ChangeNodeSmoothness2", [&] { return b.ChangeNodeSmoothness2(dp, 10); }},
        {"ReservedQuery5", [&] { b.ReservedQuery5(); return 0; }},
        {"HitTestHandles2", [&] { return b.HitTestHandles2(dp, pt, 10, 0); }},
        {"ReservedQuery6", [&] { return b.ReservedQuery6(); }},
        {"HitTestNodes2", [&] { out = -1; return b.HitTestNodes2(dp, pt, out) + (out + 1); }},
        {"HitTestPath2", [&] { return b.HitTestPath2(dp, pt); }},
        {"HasSelectedNode2", [&] { return b.HasSelectedNode2(); }},
        // Parameter setters of the wrong kind (a vector object) and flagged copies change nothing.
        {"SetConnectTypeSelected", [&] { b.SetConnectTypeSelected(ct, CStitchConnectData()); return 0; }},
        {"SetOutlineType", [&] { b.SetOutlineType(ot); return 0; }},
        {"SetOutlineTypeSelected", [&] { b.SetOutlineTypeSelected(ot, CStitchOutlineData()); return 0; }},
        {"SetFillType", [&] { b.SetFillType(ft); return 0; }},
        {"SetFillTypeSelected", [&] { b.SetFillTypeSelected(ft, CStitchFillData()); return 0; }},
        {"SetFillKind", [&] { b.SetFillKind(3, ft); return 0; }},
        {"SetEffect", [&] { b.SetEffect(ef); return 0; }},
        {"SetEffectSelected", [&] { b.SetEffectSelected(ef, CStitchEffectData()); return 0; }},
        {"SetEffectItem", [&] { b.SetEffectItem(0, ef); return 0; }},
        {"SetVectorParaSelected", [&] { b.SetVectorParaSelected(vp, CVectorParaData()); return 0; }},
        {"SetImagePara", [&] { b.SetImagePara(ip); return 0; }},
        {"SetImageParaSelected", [&] { b.SetImageParaSelected(ip, CImageParaData()); return 0; }},
    };
    for (const auto& [name, op] : zeroOps) {
        SCOPED_TRACE(name);
        EXPECT_EQ(op(), 0);
    }
    EXPECT_EQ(Store(p), before);  // nothing above changed the stored object

    // The base Clone hands back the existing object and creates none, so there is nothing to
    // delete.
    EXPECT_EQ(b.Clone(&target), &p);
    EXPECT_EQ(b.CloneWithStitches(nullptr), nullptr);
    EXPECT_EQ(b.OffsetRotateOutline(1, 1, pt, 1.0, 1)->y, O);
    RECT r{};
    EXPECT_EQ(CRect(b.GetBounds(r)), CRect(O, O, O + 500, O + 300));
    EXPECT_EQ(CRect(b.GetFullBounds(r)), CRect(O, O, O + 500, O + 300));
    EXPECT_EQ(CRect(b.GetRepeatBounds(r)), CRect(O, O, O + 500, O + 300));  // not an embroidery object
    // Added after the snapshot comparison, because it changes the object. The stitch lies left of
    // and below the stored bounds, so the union moves the left edge to O - 50 and the bottom to O
    // + 400; the other two edges stay.
    AddStitches(p, {St(O - 50, O + 400)});
    EXPECT_EQ(CRect(b.GetBoundsWithStitches(r)), CRect(O - 50, O, O + 500, O + 400));

    // The setters that store.
    b.SetColor(0x123456);
    EXPECT_EQ(p.GetColor(), 0x123456u);
    b.SetTopLevel(0);
    EXPECT_EQ(p.IsTopLevel(), 0);
    b.SetSelected(1);
    b.SetLocked(1);
    b.SetVisible(0);
    // Selected 1 + locked 1 + visible 0 gives 2.
    EXPECT_EQ(p.IsSelected() + p.IsLocked() + p.IsVisible(), 2);
    EXPECT_EQ(p.GetStitch()->m_bSelected, 0);  // only embroidery objects forward to the stitch list
    // On a vector object the fill colour of the new parameters becomes the object's colour.
    vp.m_clrFill = 0x00AA00;
    b.SetVectorPara(vp);
    EXPECT_EQ(p.GetColor(), 0x00AA00u);
    // Sets line and fill to the palette colour together. It needs the owner's palette, so it comes
    // before the owner is removed below.
    b.SetColorIndex(3);
    CVectorPara got;
    p.GetVectorPara(got);
    EXPECT_EQ(got.m_clrLine, style.GetPaletteColor(3));
    EXPECT_EQ(got.m_clrFill, style.GetPaletteColor(3));
    lp.m_nHeight = 999;
    b.SetLetterPara(lp);
    CLetterPara gotLp;
    p.GetLetterPara(gotLp);
    EXPECT_EQ(gotLp.m_nHeight, 999);
    ct.m_LinkAfter.m_nLockCount = 5;
    b.SetConnectType(ct);
    CStitchConnectType gotCt;
    p.GetConnectType(gotCt);
    EXPECT_EQ(gotCt.m_LinkAfter.m_nLockCount, 5);
    b.SetOwner(nullptr);
    EXPECT_EQ(p.GetOwner(), nullptr);
    // The base version empties the bounds although three stitches are still in the list; it does
    // not measure them.
    b.RecalcBounds();
    EXPECT_TRUE(CRect(b.GetBounds(r)).IsRectEmpty());
}

// The counterpart to the base object test: for kind 1 the flags and colour index also reach the
// stitch list, and fill parameters are accepted while vector parameters are ignored.
TEST(NrvPrimitive, EmbroideryObjectsForwardFlagsAndTakeTheirParameters)
{
    CNrvStyle style;
    TestPrim p(&style, 10, 1);
    p.SetSelected(1);
    p.SetLocked(1);
    p.SetVisible(0);
    p.SetColorIndex(4);
    const CNrvStitch& st = *p.GetStitch();
    EXPECT_EQ(st.m_bSelected, 1);
    EXPECT_EQ(st.m_bLocked, 1);
    EXPECT_EQ(st.m_bVisible, 0);
    EXPECT_EQ(st.m_nColorIndex, 4);
    EXPECT_EQ(p.GetColor(), style.GetPaletteColor(4));

    CStitchFillType ft;
    ft.m_nStitchType = p.m_FillType.m_nStitchType;
    // A recognisable value that shows whether the parameters were taken. With the current stitch
    // type the call is ignored and the field keeps its old value; with the type raised by one the
    // whole set is copied.
    ft.m_nUnderRunLength = 1;
    p.SetFillKind(ft.m_nStitchType, ft);  // the kind it already has: nothing
    EXPECT_NE(p.m_FillType.m_nUnderRunLength, 1);
    ft.m_nStitchType += 1;
    p.SetFillKind(ft.m_nStitchType, ft);
    EXPECT_EQ(p.m_FillType.m_nUnderRunLength, 1);
    CVectorPara vp;
    vp.m_clrFill = 0x0000AB;
    p.SetVectorPara(vp);  // not a vector object
    EXPECT_EQ(p.GetColor(), style.GetPaletteColor(4));
}

TEST(NrvPrimitive, RepeatBoundsUniteTheCopiesOnTheRepeatGrid)
{
    CNrvStyle style;
    TestPrim p(&style, 14, 1);
    p.m_rcBound = CRect(O, O, O + 100, O + 50);
    RECT r{};
    // With the new design's repeat settings there is nothing to unite, and the result is an empty
    // rectangle.
    EXPECT_TRUE(CRect(p.GetRepeatBounds(r)).IsRectEmpty());
    style.m_nRepeatCountX = 2;  // made odd: three columns, one millimetre apart
    // The copies sit at -1000, 0 and +1000. The step runs from copy to copy and is not a gap
    // between them: the left edge is O - 1000 and the right edge O + 100 + 1000.
    EXPECT_EQ(CRect(p.GetRepeatBounds(r)), CRect(O - 1000, O, O + 1100, O + 50));
    style.m_nRepeatCountX = 1;
    style.m_nRepeatCountY = 3;
    // A setting of 250 moves the rows by 2500 design units, so the bottom edge is O + 50 + 2500.
    // The column count is back at 1 to keep x unchanged.
    style.m_nRepeatSpaceY = 250;
    EXPECT_EQ(CRect(p.GetRepeatBounds(r)), CRect(O, O - 2500, O + 100, O + 2550));
}

TEST(NrvPrimitive, HitTestStitches)
{
    CNrvStyle style;
    TestPrim p(&style, 14, 1);
    AddStitches(p, {St(O, O), St(O + 1000, O)});
    // The bounds reach just 100 up and down, less than the tolerance of 600. The case at y + 150
    // would be near enough to the stitch line but fails because the bounds are tested too.
    p.m_rcBound = CRect(O, O - 100, O + 1000, O + 100);
    DRAW_PARA dp;
    dp.dScale = 1.0;  // tolerance 600 design units
    dp.rcVisibleDesign = CRect(O - 5000, O - 5000, O + 5000, O + 5000);
    struct Case { int x, y, generated, expected; };
    const Case cases[] = {
        {O + 500, O + 50, 1, 1},   // beside a stitch
        {O + 1000, O, 1, 1},       // on the bounds' edge
        {O + 500, O + 50, 0, 0},   // stitches off
        {O + 500, O + 150, 1, 0},  // outside the bounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        p.SetGenerated(c.generated);
        dp.pt = CTPoint(c.x, c.y);
        EXPECT_EQ(p.HitTestStitches(&dp), c.expected);
    }
    // The point lies exactly on the stitch line, but the object is outside the visible part of the
    // design and is not hit.
    dp.rcVisibleDesign = CRect(0, 0, 10, 10);
    p.SetGenerated(1);
    dp.pt = CTPoint(O + 500, O);
    EXPECT_EQ(p.HitTestStitches(&dp), 0);
}

// ---- The base record ----------------------------------------------------------------------------

TEST(NrvPrimitive, RecordBytesOfAnObjectWithTwoEmbeddedNumbers)
{
    // The design owns the objects added to it and deletes them, so the test does not. They have to
    // be in its list because the save looks up embedded numbers there.
    CNrvStyle style;
    auto* host = new TestPrim(&style, 13, 1);
    host->SetNumber(3);
    auto* e1 = new TestPrim(&style, 14, 1);
    e1->SetNumber(9);
    auto* e2 = new TestPrim(&style, 14, 1);
    e2->SetNumber(4);
    style.m_listObject.AddTail(host);
    style.m_listObject.AddTail(e1);
    style.m_listObject.AddTail(e2);

    // This flag makes the save rebuild the embedded list from the stitch markers. 77 has no marker
    // and disappears, 12 matches no object and is skipped, and 9 and 4 stay in stitch order.
    host->SetHasEmbeddedObjects(1);
    host->m_listEmbedded.AddTail(77);  // stale: rebuilt from the markers
    CStitchPos m1 = St(O, O), m2 = St(O + 1, O), ghost = St(O + 2, O);
    m1.nEmbedObject = 9;
    m2.nEmbedObject = 4;
    ghost.nEmbedObject = 12;  // names no object: left out
    AddStitches(*host, {St(O, O), m1, ghost, m2});
    host->m_rcBound = CRect(-1, 2, 300, 400);
    host->SetColorIndex(2);
    host->SetEmbedAnchor(CTPoint(17, 18, 3, 1));
    CList<int, int> order;
    order.AddTail(3);
    host->SetStitchOrderList(order);

    Bytes expected;
    // Version 2 comes first, then number 3, the previous and next numbers, kind 1, type 13, the
    // visible, top-level and selected flags, colour index 2 and the locked flag.
    for (DWORD v : {2u, 3u, 0u, 0u, 1u, 13u, 1u, 1u, 0u, 2u, 0u}) PutD(expected, v);
    // The bounds are signed; the left edge of -1 is stored as four FF bytes.
    PutD(expected, (DWORD)-1); PutD(expected, 2); PutD(expected, 300); PutD(expected, 400);
    // The second value is the flag for embedded objects, the only one of these five that is set on
    // the host.
    for (DWORD v : {0u, 1u, 0u, 0u, 0u}) PutD(expected, v);
    // Selection is stored before type, so CTPoint(17, 18, 3, 1) ends in 1 and then 3.
    PutD(expected, 17); PutD(expected, 18); PutB(expected, 1); PutB(expected, 3);  // anchor, 10 bytes
    // Number lists begin with their count as a word, followed by four bytes for each entry.
    PutW(expected, 2); PutD(expected, 9); PutD(expected, 4);                         // embedded numbers
    PutD(expected, 1);                                                               // generated
    PutW(expected, 1); PutD(expected, 3);                                            // stitch order
    PutD(expected, style.GetPaletteColor(2));
    PutDefaultTables(expected);
    EXPECT_EQ(Store(*host), expected);
    // The object's own list was rebuilt too, not just the bytes written.
    EXPECT_EQ(Ints(host->m_listEmbedded), (std::vector<int>{9, 4}));
}

TEST(NrvPrimitive, RecordRoundTripGivesEveryField)
{
    CNrvStyle style;
    // The numbers differ from field to field and several flags are turned from their defaults, so
    // a swapped or skipped field shows up after loading.
    TestPrim p(&style, 22, 1);
    p.SetNumber(11);
    p.SetPrevNumber(10);
    p.SetNextNumber(12);
    p.SetVisible(0);
    p.SetTopLevel(0);
    p.SetSelected(1);
    p.SetColorIndex(6);
    p.SetLocked(1);
    p.m_rcBound = CRect(1, 2, 3, 4);
    p.SetFirstInOrder(1);
    p.SetEmbedded(1);
    p.SetHostNumber(5);
    p.SetHostStitchIndex(8);
    p.SetEmbedAnchor(CTPoint(-7, 9, 6, 1));
    p.m_listEmbedded.AddTail(31);
    p.SetGenerated(0);
    CList<int, int> order;
    order.AddTail(11);
    order.AddTail(40);
    p.SetStitchOrderList(order);
    // One entry at the end of the first table and one at the start of the second are changed, so a
    // shift in reading between the tables would be noticed.
    p.m_SequinInfo[14].m_nShape = 2;
    p.m_BeadInfo[0].m_nShape = 7;

    TestPrim q;
    Load(Store(p), q);
    EXPECT_EQ(q.GetNumber(), 11);
    EXPECT_EQ(q.GetPrevNumber(), 10);
    EXPECT_EQ(q.GetNextNumber(), 12);
    EXPECT_EQ(q.GetKind(), 1);
    EXPECT_EQ(q.GetObjectType(), 22);
    EXPECT_EQ(q.IsVisible(), 0);
    EXPECT_EQ(q.IsTopLevel(), 0);
    EXPECT_EQ(q.IsSelected(), 1);
    EXPECT_EQ(q.GetColorIndex(), 6);
    EXPECT_EQ(q.IsLocked(), 1);
    EXPECT_EQ(q.m_rcBound, CRect(1, 2, 3, 4));
    EXPECT_EQ(q.IsFirstInOrder(), 1);
    EXPECT_EQ(q.HasEmbeddedObjects(), 0);
    EXPECT_EQ(q.IsEmbedded(), 1);
    EXPECT_EQ(q.GetHostNumber(), 5);
    EXPECT_EQ(q.GetHostStitchIndex(), 8);
    const CTPoint a = q.GetEmbedAnchor();
    EXPECT_EQ(a.x, -7);
    EXPECT_EQ(a.y, 9);
    EXPECT_EQ(a.nType, 6);
    EXPECT_EQ(a.bSelect, 1);
    EXPECT_EQ(Ints(q.m_listEmbedded), (std::vector<int>{31}));  // flag clear: written as held
    EXPECT_EQ(q.IsGenerated(), 0);
    CList<int, int> got;
    q.GetStitchOrderList(got);
    EXPECT_EQ(Ints(got), (std::vector<int>{11, 40}));
    // The loaded object has no owner and so no palette to ask; the colour comes from the record
    // itself.
    EXPECT_EQ(q.GetColor(), style.GetPaletteColor(6));
    EXPECT_EQ(q.m_SequinInfo[14].m_nShape, 2);
    EXPECT_EQ(q.m_BeadInfo[0].m_nShape, 7);
    // Loading also has to bring the tables of the stitch list up to date, since it keeps its own.
    EXPECT_EQ(q.GetStitch()->m_SequinInfo[14].m_nShape, 2);
    EXPECT_EQ(q.GetStitch()->m_BeadInfo[0].m_nShape, 7);
}

TEST(NrvPrimitive, OlderRecordsKeepDefaultsAndUnknownVersionsAreRefused)
{
    // Version 0: fields 2 to 21.
    Bytes v0;
    PutD(v0, 0);
    // Number 5 comes first, type 14 fifth and colour index 9 ninth. With bounds, flags, anchor,
    // two empty lists and the generated flag the whole record is 98 bytes long.
    for (DWORD v : {5u, 0u, 0u, 1u, 14u, 1u, 1u, 0u, 9u, 0u}) PutD(v0, v);
    for (int i = 0; i < 4; ++i) PutD(v0, 0);
    for (int i = 0; i < 5; ++i) PutD(v0, 0);
    PutD(v0, 0); PutD(v0, 0); PutB(v0, 0); PutB(v0, 0);
    PutW(v0, 0);
    PutD(v0, 1);
    PutW(v0, 0);
    TestPrim p;
    p.GetStitch()->m_SequinInfo[0].m_nSize = 1;  // the load puts the object's tables back
    Load(v0, p);
    EXPECT_EQ(p.GetNumber(), 5);
    EXPECT_EQ(p.GetColorIndex(), 9);
    // Version 0 has no colour field. Colour index 9 is loaded, yet the colour stays 0 because it
    // is not derived from the index.
    EXPECT_EQ(p.GetColor(), 0u);
    ExpectDefaultTables(p.m_SequinInfo, p.m_BeadInfo);
    ExpectDefaultTables(p.GetStitch()->m_SequinInfo, p.GetStitch()->m_BeadInfo);

    // Version 1 adds the colour.
    Bytes v1 = v0;
    // Patches the low byte of the version. The colour goes at the very end, so the older record
    // only has to be extended, and it still has no tables.
    v1[0] = 1;
    PutD(v1, 0x00ABCDEF);
    TestPrim p1;
    Load(v1, p1);
    EXPECT_EQ(p1.GetColor(), 0x00ABCDEFu);

    // Covers the first number above the known versions and the value that would be -1 if read as
    // signed.
    for (DWORD version : {3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        Bytes bad = v0;
        bad[0] = (BYTE)version;
        // The upper three bytes take the second byte of the version: 0 for version 3 and FF for
        // 0xFFFFFFFF.
        bad[1] = bad[2] = bad[3] = (BYTE)(version >> 8);
        TestPrim q;
        try {
            Load(bad, q);
            ADD_FAILURE() << "loaded";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
            // MFC exceptions are thrown as pointers and have to be released with Delete, so the
            // cause is read before this.
            e->Delete();
        }
    }

    // A table entry of an unknown version refuses the record as well.
    CNrvStyle style;
    TestPrim good(&style, 14, 1);
    Bytes bytes = Store(good);
    // The bead table is the last part of the record: 15 entries of 24 bytes are 360 bytes from the
    // end. The entry's version is its first field, so changing this byte makes it version 9.
    const size_t firstBead = bytes.size() - 15 * 24;
    bytes[firstBead] = 9;
    TestPrim q;
    // The MFC exception is caught, released and turned into a string when its cause is the
    // expected one. With a different cause, or none, nothing is thrown and the expectation fails.
    EXPECT_THROW(
        {
            try {
                Load(bytes, q);
            } catch (CArchiveException* e) {
                const int cause = e->m_cause;
                e->Delete();
                if (cause == CArchiveException::badSchema) throw std::string("badSchema");
            }
        },
        std::string);

    // A short record ends with the end-of-file exception.
    Bytes shortRec(v0.begin(), v0.begin() + 50);
    TestPrim s;
    EXPECT_THROW(
        {
            try {
                Load(shortRec, s);
            } catch (CArchiveException* e) {
                const int cause = e->m_cause;
                e->Delete();
                if (cause == CArchiveException::endOfFile) throw std::string("eof");
            }
        },
        std::string);
}

// ---- Stitch access and codes ------------------------------------------------------------------

TEST(NrvPrimitive, StitchAccess)
{
    TestPrim p(nullptr, 14, 1);
    // With no stitches the answer is 1, since none is unselected; callers that need an actual
    // selection have to ask HasSelectedStitches.
    EXPECT_EQ(p.AreAllStitchesSelected(), 1);
    EXPECT_EQ(p.GetFirstStitchPosition(), nullptr);
    // Starts out non-empty to show that an empty stitch list clears the caller's rectangle instead
    // of leaving it.
    RECT r{1, 1, 2, 2};
    EXPECT_TRUE(CRect(p.GetStitchBounds(r)).IsRectEmpty());

    AddStitches(p, {St(1, 1), St(2, 2)});
    // Indexes count from 0, so with two stitches 2 is just past the end. Both ends answer null
    // instead of failing.
    EXPECT_EQ(p.FindStitchIndex(2), nullptr);
    EXPECT_EQ(p.FindStitchIndex(-1), nullptr);
    CStitchPos s;
    p.GetStitchAt(s, p.FindStitchIndex(1));
    EXPECT_EQ(s.x, 2);

    CStitchPosList front;
    front.AddTail(St(-2, 0));
    front.AddTail(St(-1, 0));
    // The given stitches keep their order in front of the old ones, and the source list is not
    // used up: the same list is appended next.
    p.PrependStitches(front);
    p.AppendStitches(front);
    // A null position inserts at the end of the list, which GetLastStitch confirms. The returned
    // position belongs to the new stitch and is used to remove it later.
    POSITION pos = p.InsertStitchAfter(nullptr, 50, 60, 3, 1, 0, 8, 0, 1, 7, 1, 0);
    p.GetLastStitch(s);
    EXPECT_EQ(s.nEmbedObject, 3);
    EXPECT_EQ(s.nNeedle, 7);
    EXPECT_EQ(s.bFirst, 1);
    std::vector<int> xs;
    for (POSITION q = p.GetFirstStitchPosition(); q;) {
        p.GetNextStitch(s, q);
        xs.push_back(s.x);
    }
    EXPECT_EQ(xs, (std::vector<int>{-2, -1, 1, 2, -2, -1, 50}));
    p.RemoveStitchAt(pos);
    // With the stitch at 50 gone the bounds shrink to x from -2 to 2. The right and bottom edges
    // are the largest coordinates themselves, with nothing added.
    EXPECT_EQ(CRect(p.GetStitchBounds(r)), CRect(-2, 0, 2, 2));
    p.RemoveAllStitches();
    EXPECT_EQ(p.GetStitchCount(), 0);
}

TEST(NrvPrimitive, ColourAndCodeQueries)
{
    TestPrim p(nullptr, 14, 1);
    p.SetColorIndex(6);
    // Function code 8 marks a colour change and nNeedle gives the new index. It applies from this
    // stitch onwards: index 2 still answers 6, the object's own colour, while 3 and 8 answer 3.
    CStitchPos change = St(3, 0, 8);
    change.nNeedle = 3;
    AddStitches(p, {St(0, 0, 0, 30), St(1, 0, 0, 31), St(2, 0, 0, 29), change, St(4, 0, 0, 30), St(5, 0, 0, 45),
                    St(6, 0, 0, 56), St(7, 0, 0, 70), St(8, 0, 0, 84)});
    EXPECT_EQ(p.GetColorIndexAtStitch(p.FindStitchIndex(2)), 6);
    EXPECT_EQ(p.GetColorIndexAtStitch(p.FindStitchIndex(3)), 3);
    EXPECT_EQ(p.GetColorIndexAtStitch(p.FindStitchIndex(8)), 3);
    // A null position falls back to the object's own colour index.
    EXPECT_EQ(p.GetColorIndexAtStitch(nullptr), 6);

    CList<int, int> codes;
    codes.AddTail(45);
    // Collecting adds to what the list already holds and skips codes already in it: 45 stays in
    // front and 30, used twice, is added once. 29, 56, 70 and 84 are not taken as sequin codes.
    p.CollectSequinCodes(codes);
    EXPECT_EQ(Ints(codes), (std::vector<int>{45, 30, 31}));
    codes.RemoveAll();
    p.CollectSequinCodes(codes);
    // Starting from an empty list, the order is that of first appearance in the stitches.
    EXPECT_EQ(Ints(codes), (std::vector<int>{30, 31, 45}));
    codes.RemoveAll();
    p.CollectBeadCodes(codes);
    // Of the codes present, only 70 and 84 count as beads; 56 is in neither result.
    EXPECT_EQ(Ints(codes), (std::vector<int>{70, 84}));

    CList<int, int> changes;
    // Unlike the collecting methods, this one empties the list first, so 99 is gone afterwards.
    changes.AddTail(99);
    p.GetColorChangeList(changes);
    EXPECT_EQ(Ints(changes), (std::vector<int>{3}));
    EXPECT_EQ(p.HasColorChanges(), 1);
}

TEST(NrvPrimitive, AttributeCodeConversion)
{
    auto codesOf = [](TestPrim& p) {
        std::vector<int> v;
        for (POSITION q = p.GetFirstStitchPosition(); q;) {
            CStitchPos s;
            p.GetNextStitch(s, q);
            v.push_back(s.nAttrCode);
        }
        return v;
    };
    // Four stitches with codes 30, 31, 0 and 40, built anew for each object because the
    // conversions change the stitches in place.
    auto make = [](TestPrim& p) { AddStitches(p, {St(0, 0, 0, 30), St(1, 0, 0, 31), St(2, 0, 0, 0), St(3, 0, 0, 40)}); };

    TestPrim r1(nullptr, 14, 1), r2(nullptr, 14, 1);
    make(r1);
    make(r2);
    // The last argument gives the direction: 0 turns 30 into 31, 1 turns 31 into 30. Stitches that
    // already have the resulting code keep it, and so do unrelated codes.
    r1.ReplaceAttributeCode(30, 31, 0);
    EXPECT_EQ(codesOf(r1), (std::vector<int>{31, 31, 0, 40}));
    r2.ReplaceAttributeCode(30, 31, 1);
    EXPECT_EQ(codesOf(r2), (std::vector<int>{30, 30, 0, 40}));

    // Each target code is the source code of the next entry: 30 to 31, 31 to 32, and so on up to
    // 44 to 45.
    int a[15], b[15];
    for (int k = 0; k < 15; ++k) {
        a[k] = 30 + k;
        b[k] = 31 + k;
    }
    TestPrim chained(nullptr, 14, 1);
    make(chained);
    // Code 30 becomes 31 at entry 0, 32 at entry 1 and finally 45; 40 enters at entry 10 and ends
    // at 45 as well. Code 0 matches no entry.
    chained.RemapAttributeCodes(a, b, 0);  // a changed code meets the later entries again
    EXPECT_EQ(codesOf(chained), (std::vector<int>{45, 45, 0, 45}));

    // Filler codes that no stitch has, so that only the first two entries set below can match.
    for (int k = 0; k < 15; ++k) {
        a[k] = 100 + k;
        b[k] = 200 + k;
    }
    a[0] = 30, b[0] = 31;
    a[1] = 40, b[1] = 41;
    TestPrim once(nullptr, 14, 1), back(nullptr, 14, 1);
    make(once);
    make(back);
    once.ConvertAttributeCodes(a, b);
    // 30 becomes 31 and 40 becomes 41; the stitch that already had 31 stays, because 31 is not
    // among the source codes.
    EXPECT_EQ(codesOf(once), (std::vector<int>{31, 31, 0, 41}));
    back.RemapAttributeCodes(a, b, 1);  // B codes become A codes, A codes stay
    EXPECT_EQ(codesOf(back), (std::vector<int>{30, 30, 0, 40}));
}

TEST(NrvPrimitive, StitchSelectionQueries)
{
    TestPrim p(nullptr, 13, 1);
    // One plain stitch, one that marks an embedded object and one with an attribute code, so that
    // each selection query has its own stitch to find.
    CStitchPos marker = St(1, 0), coded = St(2, 0, 0, 30);
    marker.nEmbedObject = 4;
    AddStitches(p, {St(0, 0), marker, coded});
    EXPECT_EQ(p.HasSelectedStitches(), 0);
    RECT out{};
    // The rectangle covers x from 1 to 3 and takes in the marker and the coded stitch but not the
    // one at 0. It also needs height, since all three lie at y = 0. The first argument returns the
    // area affected.
    p.SelectStitchesInRect(out, CRect(1, -1, 3, 1));
    EXPECT_FALSE(CRect(out).IsRectEmpty());
    EXPECT_EQ(p.HasSelectedStitches(), 1);
    EXPECT_EQ(p.AreAllStitchesSelected(), 0);
    EXPECT_EQ(p.HasSelectedCodedStitch(), 1);
    EXPECT_EQ(p.HasSelectedMarker(), 0);  // the object says it hosts nothing
    // The marker query first asks the object whether it has embedded objects; the selected marker
    // counts only after this flag is set.
    p.SetHasEmbeddedObjects(1);
    EXPECT_EQ(p.HasSelectedMarker(), 1);
    p.ClearStitchSelection(out);
    EXPECT_EQ(p.HasSelectedStitches(), 0);
}

// ---- Handles, start and end points, node marks ------------------------------------------------

TEST(NrvPrimitive, ScalePointsByHandle)
{
    const RECT rc{0, 0, 100, 100};
    // Handle, drag distance and centred flag, then the point before and after scaling as x, y and
    // ex, ey.
    struct Case { int handle, dx, dy, centred, x, y, ex, ey; };
    // Handle 5 moves the right and bottom edges. Uncentred, the opposite corner stays put.
    // Centred, both sides move: dx = 50 gives a factor of (100 + 2 x 50) / 100 = 2 about x = 50,
    // so 100 goes to 150 and 0 to -50. Handles 2 and 6 scale only y and handle 4 only x, ignoring
    // the other drag distance.
    const Case cases[] = {
        {5, 50, 0, 0, 100, 100, 150, 100}, {5, 50, 0, 0, 0, 0, 0, 0},
        {5, 50, 0, 1, 100, 100, 150, 100}, {5, 50, 0, 1, 0, 0, -50, 0},
        {1, 20, 10, 0, 0, 0, 20, 10},      {1, 20, 10, 0, 100, 100, 100, 100},
        {2, 30, -20, 0, 40, 0, 40, -20},   {4, 30, -20, 0, 100, 40, 130, 40},
        {8, -10, 7, 1, 50, 50, 50, 50},    {6, 0, 50, 1, 0, 100, 0, 150},
        {9, 5, 5, 0, 1, 1, 0, 0},  // not a handle: nothing appended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handle << " " << c.x << "," << c.y << " centred " << c.centred);
        CList<CTPoint, CTPoint> src, out;
        src.AddTail(CTPoint(c.x, c.y, 3, 1));
        CNrvPrimitive::ScalePointsByHandle(src, out, c.handle, rc, c.dx, c.dy, c.centred);
        if (c.handle > 8) {
            EXPECT_TRUE(out.IsEmpty());
            continue;
        }
        ASSERT_EQ(out.GetCount(), 1);
        EXPECT_EQ(out.GetHead().x, c.ex);
        EXPECT_EQ(out.GetHead().y, c.ey);
        EXPECT_EQ(out.GetHead().nType, 3);
        EXPECT_EQ(out.GetHead().bSelect, 1);
    }

    // A rectangle without width keeps x; y still scales.
    CList<CTPoint, CTPoint> src, out;
    src.AddTail(CTPoint(10, 100));
    // A width of 0 gives no factor for x, so x is kept. The height still scales about its centre:
    // 50 + 50 x 2 = 150.
    CNrvPrimitive::ScalePointsByHandle(src, out, 5, RECT{10, 0, 10, 100}, 40, 50, 1);
    EXPECT_EQ(out.GetHead().x, 10);
    EXPECT_EQ(out.GetHead().y, 150);

    TestPrim p(nullptr, 14, 1);
    p.SetStartEndPoints(CTPoint(100, 100, 0, 1), CTPoint(0, 0));
    // Applies the same arithmetic to the object's start and end points, centred here, so 100
    // becomes 150 and 0 becomes -50. The selection mark on the start point survives.
    p.ScaleStartEndByHandle(5, rc, 50, 0, 1);
    CTPoint s, e;
    p.GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 150);
    EXPECT_EQ(s.bSelect, 1);
    EXPECT_EQ(e.x, -50);
}

TEST(NrvPrimitive, ArcControlPointsOfAShortClosedListOnlyClose)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(0, 0));
    pts.AddTail(CTPoint(100, 0));
    pts.AddTail(CTPoint(100, 100));
    // The second argument asks for a closed list. Three points are too few for arc control points,
    // so the result is just the list with its first point repeated at the end.
    CNrvPrimitive::MakeArcControlPoints(pts, 1);
    ASSERT_EQ(pts.GetCount(), 4);
    EXPECT_EQ(pts.GetTail().x, 0);
    EXPECT_EQ(pts.GetTail().y, 0);
}

TEST(NrvPrimitive, StartAndEndPicking)
{
    TestPrim p(nullptr, 14, 1);
    // The end point begins selected, so the test can tell an untouched mark from a cleared one.
    p.SetStartEndPoints(CTPoint(1000, 1000), CTPoint(5000, 1000, 0, 1));
    DRAW_PARA dp;
    dp.dScale = 1.0;  // 21 pixels are 2100 units
    // The start is 1500 units away and within reach, while the end is 2500 away. A hit on the
    // start leaves the end's mark alone.
    EXPECT_EQ(p.HitTestStartEnd(&dp, CTPoint(2500, 1000)), 1);
    CTPoint s, e;
    p.GetStartEndPoints(s, e);
    EXPECT_EQ(s.bSelect, 1);
    EXPECT_EQ(e.bSelect, 1);  // left as it was
    // Near the end point and far from the start: the end is marked and the start loses its mark. A
    // miss on both, as in the next call, clears both marks.
    EXPECT_EQ(p.HitTestStartEnd(&dp, CTPoint(6000, 2000)), 1);
    p.GetStartEndPoints(s, e);
    EXPECT_EQ(s.bSelect, 0);
    EXPECT_EQ(e.bSelect, 1);
    EXPECT_EQ(p.HitTestStartEnd(&dp, CTPoint(9000, 9000)), 0);
    p.GetStartEndPoints(s, e);
    EXPECT_EQ(s.bSelect + e.bSelect, 0);
}

class NodeMarks : public ::testing::Test {
protected:
    // The pens are rebuilt last so that they are made from the colours set just before. These are
    // globals, so each test sets them afresh instead of relying on an earlier one.
    void SetUp() override
    {
        g_nColorSolution = 1;
        g_SetColorSolutionDefaults(1);
        g_RebuildColorPens();
    }
};

// In XOR mode, drawing the same mark twice restores the background. The old marked look can
// therefore be erased by drawing it again, provided the canvas holds exactly what the selection
// flags say.
TEST_F(NodeMarks, DrawNodeMarksLeavesTheUnmarkedLook)
{
    for (BYTE kind : {BYTE(0), BYTE(TPOINT_SMOOTH)}) {
        SCOPED_TRACE(kind);
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(CTPoint(2000, 2000, kind, 1));
        pts.AddTail(CTPoint(4000, 2000, kind, 0));
        // Holds positions inside pts instead of copies, so clearing a mark through it changes the
        // point itself. pts must not lose these entries while the list is in use.
        CList<POSITION, POSITION> nodes;
        nodes.AddTail(pts.GetHeadPosition());
        nodes.AddTail(pts.GetTailPosition());

        // The second canvas shows the goal, both nodes unmarked; the first begins with its head
        // node marked and has to end up with the same pixels.
        PainterCanvas screen(60, 40, 0xC0C0C0), expected(60, 40, 0xC0C0C0);
        screen.dc.SetROP2(R2_XORPEN);
        expected.dc.SetROP2(R2_XORPEN);
        // On screen: the first node marked, the second unmarked, both in XOR.
        if (kind == TPOINT_SMOOTH) {
            g_DrawNodeCircle(&screen.dp, pts.GetHead(), 1);
            g_DrawNodeCircle(&screen.dp, pts.GetTail(), 0);
            g_DrawNodeCircle(&expected.dp, pts.GetHead(), 0);
            g_DrawNodeCircle(&expected.dp, pts.GetTail(), 0);
        } else {
            g_DrawCtrlNodeSquare(&screen.dp, pts.GetHead(), 1);
            g_DrawCtrlNodeSquare(&screen.dp, pts.GetTail(), 0);
            g_DrawCtrlNodeSquare(&expected.dp, pts.GetHead(), 0);
            g_DrawCtrlNodeSquare(&expected.dp, pts.GetTail(), 0);
        }
        // A mode other than XOR is set on purpose: DrawNodeMarks has to switch to XOR itself and
        // put this mode back afterwards.
        screen.dc.SetROP2(R2_COPYPEN);
        TestPrim p(nullptr, 26, 2);
        p.DrawNodeMarks(&screen.dp, nodes, pts);
        EXPECT_EQ(pts.GetHead().bSelect, 0);
        EXPECT_EQ(screen.dc.GetROP2(), R2_COPYPEN);
        EXPECT_TRUE(screen.image == expected.image);
        screen.Save(kind ? "node_marks_smooth" : "node_marks_corner");
    }
}

TEST_F(NodeMarks, NodeHandlesMarkTheNodeUnderThePoint)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(2000, 2000));
    pts.AddTail(CTPoint(4000, 2000));
    CList<POSITION, POSITION> nodes;
    nodes.AddTail(pts.GetHeadPosition());
    nodes.AddTail(pts.GetTailPosition());
    PainterCanvas c(60, 40);
    TestPrim p(nullptr, 26, 2);
    // Nothing is marked yet, so this query finds nothing although the point is near the second
    // node. The next call marks that node, and the same query then succeeds.
    EXPECT_EQ(p.HitTestMarkedNodes(&c.dp, CTPoint(4200, 2100), nodes, pts), 0);
    EXPECT_EQ(p.HitTestNodeHandles(&c.dp, CTPoint(4200, 2100), nodes, pts), 1);
    EXPECT_EQ(pts.GetHead().bSelect, 0);
    EXPECT_EQ(pts.GetTail().bSelect, 1);
    EXPECT_EQ(p.HitTestMarkedNodes(&c.dp, CTPoint(4200, 2100), nodes, pts), 1);
    // A point far from both nodes is reported as a miss.
    EXPECT_EQ(p.HitTestNodeHandles(&c.dp, CTPoint(9000, 9000), nodes, pts), 0);
}

// ---- The design's object lookups ----------------------------------------------------------------

namespace {
int g_deleted = 0;
class CountedPrim : public CNrvPrimitive {
public:
    using CNrvPrimitive::CNrvPrimitive;
    // Counts deletions made through a base pointer, which works because the base destructor is
    // virtual.
    ~CountedPrim() override { ++g_deleted; }
};
}  // namespace

TEST(NrvStyleObjects, LookupsAndOwnership)
{
    g_deleted = 0;
    {
        // The inner block ends the design's life before the counter is read.
        CNrvStyle style;
        EXPECT_EQ(style.GetChainHead(), nullptr);
        auto* curve = new CountedPrim(&style, 26, 2);
        curve->SetNumber(1);
        curve->SetFirstInOrder(1);  // not an embroidery object: never the head
        auto* run = new CountedPrim(&style, 14, 1);
        run->SetNumber(2);
        // Shares number 2 with the run on purpose, so that the lookup has to choose by list order.
        auto* head = new CountedPrim(&style, 10, 1);
        head->SetNumber(2);
        head->SetFirstInOrder(1);
        for (CNrvPrimitive* o : {(CNrvPrimitive*)curve, (CNrvPrimitive*)run, (CNrvPrimitive*)head})
            style.m_listObject.AddTail(o);
        EXPECT_EQ(style.FindObject(2), run);  // the first with the number
        EXPECT_EQ(style.FindObject(3), nullptr);
        EXPECT_EQ(style.HasObjectId(1), 1);
        EXPECT_EQ(style.HasObjectId(0), 0);
        // The chain head needs both the first-in-order flag and embroidery kind 1. The curve has
        // just the flag and the run just the kind, so the third object is chosen.
        EXPECT_EQ(style.GetChainHead(), head);
        EXPECT_EQ(style.m_vpCurrent.m_nLineWidth, 1);
        EXPECT_EQ(style.m_vpCurrent.m_clrLine, 255u);
    }
    // The design deleted all three objects when it went out of scope; callers must not delete what
    // they have added to its list.
    EXPECT_EQ(g_deleted, 3);
}

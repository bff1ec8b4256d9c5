#include <gtest/gtest.h>

#include <QImage>

#include "app/settings.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "records/draw_pens.h"
#include "run_test_support.h"
#include "view/draw_para.h"
#include "../../records/tests/painter_test_support.h"

using namespace runtest;

namespace {

constexpr int O = 6000000;

// A recording stand-in for the fill library's centre-input calls. The side lines are the centre
// line shifted up and down by sideGap / 2 unless chosen sides are set.
struct FakeCentric {
    int calls = 0;
    int reseedAtCall = -1;
    int closed = -1;
    int result = 1;
    int sideGap = 300;
    bool degenerate = false;
    std::vector<CStitchPos> answer{St(0, 0), St(100, 0)};

    static FakeCentric*& Current() { static FakeCentric* f = nullptr; return f; }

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
    static void Sides(CList<CTPoint, CTPoint>& centre, CStitchFillType&, int, CList<CTPoint, CTPoint>& a,
                      CList<CTPoint, CTPoint>& b, CList<CTPoint, CTPoint>& corners)
    {
        FakeCentric& f = *Current();
        a.RemoveAll();
        b.RemoveAll();
        corners.RemoveAll();
        if (f.degenerate) return;
        for (POSITION p = centre.GetHeadPosition(); p;) {
            const CTPoint c = centre.GetNext(p);
            if (c.nType == 3) continue;
            a.AddTail(CTPoint(c.x, c.y - f.sideGap / 2));
            b.AddTail(CTPoint(c.x, c.y + f.sideGap / 2));
        }
    }
};

class Centric : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeCentric lib;
    CENTRIC_STITCH_LIBRARY saved = g_CentricStitchLibrary;

    Centric()
    {
        FakeCentric::Current() = &lib;
        g_CentricStitchLibrary = {FakeCentric::Create, FakeCentric::Sides};
    }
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
    PutW(b, (WORD)pts.size());
    for (const CTPoint& p : pts) {
        PutD(b, p.x); PutD(b, p.y); PutB(b, p.bSelect); PutB(b, p.nType); PutB(b, 0); PutB(b, 0);
    }
    for (const CTPoint& p : {start, end}) {
        PutD(b, p.x); PutD(b, p.y); PutB(b, p.bSelect); PutB(b, p.nType);
    }
    PutD(b, linkMarker);
    if (linkMarker == 0) {
        CStitchConnectType c = links;
        PutBytes(b, Stored([&](CArchive& ar) { c.m_LinkInside.Serialize(ar); c.m_LinkAfter.Serialize(ar); }));
    }
    PutBytes(b, Stored([&](CArchive& ar) { fill.Serialize(ar); effect.Serialize(ar); }));
    PutD(b, 0);  // stitch list version
    PutD(b, colour);
    PutW(b, (WORD)stitches.size());
    for (const CStitchPos& s : stitches) {
        PutD(b, s.x); PutD(b, s.y); PutW(b, s.nEmbedObject);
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
    CTPoint p(O, O, 3, 1);
    EXPECT_EQ(Stored([&](CArchive& ar) { p.Serialize(ar); }),
              (Bytes{0x80, 0x8D, 0x5B, 0x00, 0x80, 0x8D, 0x5B, 0x00, 0x01, 0x03}));
}

TEST_F(Centric, ConstructorTakesModelDefaultsAndStartsOnTheSideLines)
{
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

    lib.degenerate = true;
    EXPECT_THROW(CNrvPCentric(&style, pts, 0), CInvalidArgException*);
}

TEST_F(Centric, RecordOfAnOpenCurvedLineIsTheBaseRecordThenItsOwnFields)
{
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
    const Bytes base = Stored([&](CArchive& ar) { c.CNrvPrimitive::Serialize(ar); });
    Bytes expected = base;
    PutBytes(expected, CentricClassPart(0, 0, line, CTPoint(O + 1, O + 2, 0, 1), CTPoint(O + 3, O + 4, 2, 0), 0, links,
                                        fill, effect, 5, {St(O + 5, O + 6, 31, 8)}));
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    CNrvPCentric back;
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

    Bytes v1 = base;
    PutBytes(v1, CentricClassPart(1, 0, {}, CTPoint(), CTPoint(), 0, links, fill, effect, 0, {}));
    CNrvPCentric refused;
    EXPECT_THROW(Loaded(v1, [&](CArchive& ar) { refused.Serialize(ar); }), CArchiveException*);

    Bytes noLinks = base;
    PutBytes(noLinks, CentricClassPart(0, 1, {CTPoint(1, 2)}, CTPoint(1, 2), CTPoint(1, 2), 1, links, fill, effect, 0,
                                       {St(7, 8)}));
    CNrvPCentric back;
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
    EXPECT_EQ(Stored([&](CArchive& ar) { after.m_LinkInside.Serialize(ar); after.m_LinkAfter.Serialize(ar); }),
              Stored([&](CArchive& ar) { before.m_LinkInside.Serialize(ar); before.m_LinkAfter.Serialize(ar); }));
    ASSERT_EQ(Stitches(back).size(), 1u);
    EXPECT_EQ(Stitches(back)[0].x, 7);
}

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
            c.GetStitch()->m_listStitch.AddTail(St(11, 12, 0, 2));  // hand-set function code
            c.GetStitch()->SetColorIndex(9);
            CStitchEffect e;
            c.GetEffect(e);
            e.m_nReseed = 1;
            c.SetEffect(e);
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
            if (k.result == 0 || !k.calls) EXPECT_EQ(c.GetStitch()->m_nColorIndex, 9);
        }
    }
}

// ---- Fill parameters --------------------------------------------------------------------------

TEST_F(Centric, MaskedFillCopyMovesRoundedEndsAndHonoursTheFlags)
{
    auto pts = Points({CTPoint(2000, 0), CTPoint(4000, 0), CTPoint(6000, 0)});
    CNrvPCentric c(&style, pts, 0);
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
    mask.m_InputCenterC.m_bHeadRound = 1;
    mask.m_InputCenterC.m_bCornerRound2 = 1;
    mask.m_InputCenterC.m_bCornerAngle2 = 1;
    mask.m_bUnderRunLength = 1;
    c.SetFillTypeSelected(in, mask);
    CStitchFillType f;
    c.GetFillType(f);
    CTPoint s, e;
    c.GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 1500);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(e.x, 7001);  // tail rounding not flagged
    EXPECT_EQ(f.m_InputCenterC.m_bHeadRound, 1);
    EXPECT_EQ(f.m_InputCenterC.m_bTailRound, 0);
    EXPECT_EQ(f.m_InputCenterC.m_nWidth, 300);
    EXPECT_EQ(f.m_InputCenterC.m_bCornerRound2, 0);
    EXPECT_EQ(f.m_InputCenterC.m_nCornerAngle2, 90);
    EXPECT_EQ(f.m_nUnderRunLength, 222);

    CStitchFillData tail;
    tail.SetAll(0);
    tail.m_InputCenterC.m_bTailRound = 1;
    c.SetFillTypeSelected(in, tail);
    c.GetStartEndPoints(s, e);
    EXPECT_EQ(e.x, 6500);
    EXPECT_EQ(e.y, -1);  // truncated toward zero

    CNrvPCentric empty;
    EXPECT_THROW(empty.SetFillTypeSelected(in, tail), CInvalidArgException*);
}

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
    values.m_Tatami.m_bOffsetA = 1;
    values.m_Tatami.m_bAngle = 1;
    values.m_Tatami.m_bSpacing = 1;
    c.SetFillTypeSelected(next, values);  // sub-mode not flagged: its values stay
    c.GetFillType(f);
    EXPECT_EQ(f.m_Tatami.m_nSpacing, 66);
    EXPECT_EQ(f.m_Tatami.m_nOffsetA, 10);
    EXPECT_EQ(f.m_Tatami.m_nAngle, 45);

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
    auto pts = Points({CTPoint(1000, 3000), CTPoint(3000, 3000)});
    CNrvPCentric c(&style, pts, 0);
    c.RecalcBounds();
    RECT r;
    const CRect b(c.GetBounds(r));
    EXPECT_EQ(b.Width(), 2000);
    EXPECT_EQ(b.Height(), 501);
    EXPECT_EQ(b.left, 1000);

    c.GetStitch()->m_listStitch.AddTail(St(500, 3000));
    c.RecalcBounds();
    EXPECT_EQ(CRect(c.GetBounds(r)).left, 500);
}

// ---- Drawing ----------------------------------------------------------------------------------

namespace {

constexpr COLORREF kGrey = 0xC0C0C0;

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
    DrawSetup scheme;
    style.m_Palette[3].Color = 0x00AA00;
    auto pts = Points({CTPoint(1000, 6000), CTPoint(11000, 6000)});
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
        EXPECT_EQ(d.c.At(60, 50), kGrey);
        DrawSetup s;
        s.c.dp.bShowStitchLines = k.stitchLines;
        c.DrawSelected(&s.c.dp);
        EXPECT_EQ(s.c.At(60, 60), k.selectedDraw);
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
    EXPECT_GT(drawn, 20);
    EXPECT_LE(maxX, 40);
    EXPECT_LE(maxY, 40);
}

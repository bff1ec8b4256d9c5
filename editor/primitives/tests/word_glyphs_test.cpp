/*
 * Builds single characters and checks the strokes, metric points and empty flag they end up with.
 * The first tests swap the letter-font hooks in g_WordGlyphSources for a font held in memory, so
 * the expected rails can be worked out by hand. The later ones use outlines of a system font, in
 * one case handing them to a recorder in place of the column split, and end with the outline
 * conversion alone. The hooks are global, so each replacement lives inside a GlyphSourcesScope
 * that puts the old table back.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cwchar>
#include <map>
#include <utility>
#include <vector>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/oppoiste.h"
#include "primitives/run_object.h"
#include "primitives/word.h"
#include "records/draw_para.h"
#include "word_test_support.h"

using wordtest::FontDC;

namespace {

using XY = std::vector<std::pair<int, int>>;

// Node type and selection are dropped, so a test that cares about control points has to look at
// the list itself.
XY Xy(const CList<CTPoint, CTPoint>& l)
{
    XY v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CTPoint& q = l.GetNext(p);
        v.push_back({q.x, q.y});
    }
    return v;
}

// A letter font held in the test: glyphs by code, each its cells and metric points.
struct FakeFont {
    // Coordinates are relative to the glyph's own origin. The built character has them moved by O,
    // so an m2 of 1000 comes back as a metric end of O + 1000.
    struct Glyph {
        std::vector<CCharCell> cells;
        CPoint m1, m2;
    };
    std::map<UINT, Glyph> glyphs;
    int loads = 0;

    // The hooks are lambdas without captures, so they reach the font through this static pointer.
    // It is returned by reference so that a scope can set it.
    static FakeFont*& Current()
    {
        static FakeFont* f = nullptr;
        return f;
    }
};

// Puts the fake font (and, optionally, a recorder of the column split) in place of the
// libraries for the life of the scope.
struct GlyphSourcesScope {
    WORD_GLYPH_SOURCES saved = g_WordGlyphSources;
    explicit GlyphSourcesScope(FakeFont& font)
    {
        FakeFont::Current() = &font;
        g_WordGlyphSources.SetFontPathNameLet = [](CString) {
            ++FakeFont::Current()->loads;
            return 1;
        };
        g_WordGlyphSources.IsCharAtLib = [](UINT code) { return FakeFont::Current()->glyphs.count(code) ? 1 : 0; };
        // Answers 0 for an unknown code and also for a glyph without cells, though in that second
        // case the metric points are already filled in.
        g_WordGlyphSources.GetCharPath = [](UINT code, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2) {
            auto it = FakeFont::Current()->glyphs.find(code);
            if (it == FakeFont::Current()->glyphs.end()) return 0;
            for (const CCharCell& c : it->second.cells) cells.AddTail(c);
            p1 = it->second.m1;
            p2 = it->second.m2;
            return cells.IsEmpty() ? 0 : 1;
        };
    }
    GlyphSourcesScope() = default;
    ~GlyphSourcesScope() { g_WordGlyphSources = saved; }
};

// Steps of 100 in x and 10 in y make every node distinct, so a wrong cut or direction shows up in
// the rails.
CCharCell OnePathCell(int n, int x0 = 0)
{
    CCharCell cell;
    CCharPath path;
    for (int i = 0; i < n; ++i) path.m_listPoint.AddTail(CTPoint(x0 + 100 * i, 10 * i));
    cell.m_listPath.AddTail(path);
    return cell;
}

// Null both for an index past the end and for a stroke of another class, so callers assert on it
// before use.
CNrvPOppoiste* ColumnAt(CNrvPWord& w, int index)
{
    POSITION p = w.m_listParts.FindIndex(index);
    return p ? dynamic_cast<CNrvPOppoiste*>(w.m_listParts.GetAt(p)) : nullptr;
}

constexpr int O = 6000000;

}  // namespace

// The fake font is empty, and a code it lacks otherwise gets a placeholder column. Zero strokes
// therefore show that blanks are told apart from missing characters; their metric points stay at 0
// instead of moving to O.
TEST(WordLetterFont, BlanksAreEmptyAndKeepTheirMetricPoints)
{
    FakeFont font;
    GlyphSourcesScope scope(font);
    CNrvStyle style;
    for (int code : {32, 3584}) {
        CNrvPWord w(&style, code, 2);
        w.BuildFromLetterFont(nullptr, 0);
        EXPECT_EQ(w.IsEmpty(), 1) << code;
        EXPECT_EQ(w.GetPartCount(), 0);
        EXPECT_EQ(w.m_ptMetricStart.x, 0);
        EXPECT_EQ(w.m_ptMetricEnd.x, 0);
    }
    // The text's font is loaded for every character, blank or not.
    EXPECT_EQ(font.loads, 2);
}

// Ten nodes without an index give nodes 0 to 4 to the first rail and 9 down to 5 to the second.
// The reversal leaves node 5 at the tail, which matches the end point expected below, O + 500.
TEST(WordLetterFont, OnePathWithoutSplitIndexIsCutInHalfAndTheSecondRailReversed)
{
    FakeFont font;
    CCharCell cell = OnePathCell(10);
    // Two end pairs around one direction line: only the inner pair stays.
    for (POINT p : {POINT{0, 0}, POINT{1, 1}, POINT{300, -50}, POINT{300, 150}, POINT{8, 8}, POINT{9, 9}})
        cell.m_listDirPoint.AddTail(p);
    font.glyphs[65] = {{cell}, CPoint(0, 0), CPoint(1000, 0)};
    GlyphSourcesScope scope(font);
    CNrvStyle style;
    CNrvPWord w(&style, 65, 2);
    w.BuildFromLetterFont(nullptr, 0);
    ASSERT_EQ(w.IsEmpty(), 0);
    CNrvPOppoiste* column = ColumnAt(w, 0);
    ASSERT_NE(column, nullptr);
    XY a, b;
    for (int i = 0; i <= 4; ++i) a.push_back({O + 100 * i, O + 10 * i});
    for (int i = 9; i >= 5; --i) b.push_back({O + 100 * i, O + 10 * i});
    EXPECT_EQ(Xy(column->GetRail1()), a);
    EXPECT_EQ(Xy(column->GetRail2()), b);
    ASSERT_EQ(column->GetDirLines().GetCount(), 2);
    EXPECT_EQ(column->GetDirLines().GetHead().x, O + 300);
    EXPECT_EQ(w.m_ptMetricEnd.x, O + 1000);
    CTPoint start, end;
    column->GetStartEndPoints(start, end);
    EXPECT_EQ(start.x, O);
    EXPECT_EQ(end.x, O + 500);
}

// The on-curve nodes are 0, 3, 4 and 5, so the second of them is node 3: the first rail takes
// nodes 0 to 3 with both controls, the second takes 5 and 4. Counting every node would give rails
// of 2 and 4 instead.
TEST(WordLetterFont, SplitIndexCountsOnlyOnCurveNodes)
{
    FakeFont font;
    CCharCell cell;
    CCharPath path;
    // corner, control, control, corner, corner, corner: split after two on-curve nodes.
    const BYTE kinds[] = {0, 3, 3, 0, 0, 0};
    for (int i = 0; i < 6; ++i) path.m_listPoint.AddTail(CTPoint(100 * i, 0, kinds[i]));
    cell.m_listPath.AddTail(path);
    cell.m_listDirIndex.AddTail(7);
    cell.m_listDirIndex.AddTail(2);
    font.glyphs[66] = {{cell}, CPoint(0, 0), CPoint(600, 0)};
    GlyphSourcesScope scope(font);
    CNrvStyle style;
    CNrvPWord w(&style, 66, 2);
    w.BuildFromLetterFont(nullptr, 0);
    CNrvPOppoiste* column = ColumnAt(w, 0);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetRail1().GetCount(), 4);
    EXPECT_EQ(column->GetRail2().GetCount(), 2);
    EXPECT_EQ(column->GetRail2().GetHead().x, O + 500);
}

// The character must not come out empty: it gets one column whose second rail starts 1000 right of
// the origin, with four direction points, that is two lines.
TEST(WordLetterFont, MissingCharacterGetsThePlaceholderBox)
{
    FakeFont font;
    GlyphSourcesScope scope(font);
    CNrvStyle style;
    CNrvPWord w(&style, 0x4E2D, 2);
    w.BuildFromLetterFont(nullptr, 0);
    ASSERT_EQ(w.GetPartCount(), 1);
    CNrvPOppoiste* column = ColumnAt(w, 0);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetRail1().GetCount(), 5);
    EXPECT_EQ(column->GetRail2().GetHead().x, O + 1000);
    EXPECT_EQ(column->GetDirLines().GetCount(), 4);
    EXPECT_EQ(w.m_ptMetricStart.y, O + 8000);
    EXPECT_EQ(w.m_ptMetricEnd.x, O + 5000);
}

// The expected strokes are the vowel's, not the mark's own four-node path: x = 2000 lands on O
// after the shift. The lift leaves the rails at O - 3000 and lowers the metric points instead, by
// 1.2 times the column's height. As y grows downwards and placement puts those points on the
// baseline, the mark then stands higher.
TEST(WordLetterFont, ToneMarkAfterUpperVowelBorrowsItsStrokesAndIsLifted)
{
    FakeFont font;
    CCharCell vowel;
    CCharPath r1, r2;
    for (int i = 0; i < 3; ++i) {
        r1.m_listPoint.AddTail(CTPoint(2000 + 100 * i, -3000));
        r2.m_listPoint.AddTail(CTPoint(2000 + 100 * i, -2500));
    }
    vowel.m_listPath.AddTail(r1);
    vowel.m_listPath.AddTail(r2);
    font.glyphs[3637] = {{vowel}, CPoint(0, 0), CPoint(3000, 0)};
    font.glyphs[3656] = {{OnePathCell(4)}, CPoint(0, 0), CPoint(2000, 0)};
    GlyphSourcesScope scope(font);
    CNrvStyle style;

    CNrvPWord w(&style, 3656, 2);
    w.BuildFromLetterFont(nullptr, 3637);
    CNrvPOppoiste* column = ColumnAt(w, 0);
    ASSERT_NE(column, nullptr);
    // Metric ends differ by 1000, and the mark moves a further 1000 to the left.
    const int shift = O - 1000 - 1000;
    EXPECT_EQ(Xy(column->GetRail1()), (XY{{2000 + shift, O - 3000}, {2100 + shift, O - 3000}, {2200 + shift, O - 3000}}));
    EXPECT_EQ(column->GetRail2().GetHead().y, O - 2500);
    RECT rc;
    column->GetBounds(rc);
    const int lift = (int)std::lround(1.2 * (rc.bottom - rc.top));
    EXPECT_GT(lift, 0);
    EXPECT_EQ(w.m_ptMetricStart.y, O + lift);
    EXPECT_EQ(w.m_ptMetricEnd.y, O + lift);

    // After any other character it is not lifted.
    CNrvPWord plain(&style, 3656, 2);
    plain.BuildFromLetterFont(nullptr, 65);
    EXPECT_EQ(plain.m_ptMetricStart.y, O);
}

// ---- System fonts -----------------------------------------------------------------------------

namespace {

// Records the groups the column split is handed: per group, the outlines' rectangle areas.
struct SplitRecorder {
    std::vector<std::vector<long long>> groups;
    static SplitRecorder*& Current()
    {
        static SplitRecorder* r = nullptr;
        return r;
    }
    // Answers each group with one fixed column, 300 by 1000, so the number of strokes built equals
    // the number of groups. Areas are computed in 64 bits so that the product cannot overflow.
    static int Split(CTypedPtrList<CObList, CComplexline*>& outlines, int, CTypedPtrList<CObList, CTwainline*>& out)
    {
        std::vector<long long> g;
        for (POSITION p = outlines.GetHeadPosition(); p;) {
            const CRect& rc = outlines.GetNext(p)->m_rcBound;
            g.push_back((long long)rc.Width() * rc.Height());
        }
        Current()->groups.push_back(g);
        auto* tw = new CTwainline;
        tw->m_listRail1.AddTail(CTPoint(0, 0));
        tw->m_listRail1.AddTail(CTPoint(0, 1000));
        tw->m_listRail2.AddTail(CTPoint(300, 0));
        tw->m_listRail2.AddTail(CTPoint(300, 1000));
        out.AddTail(tw);
        return 1;
    }
};

}  // namespace

// The hole of 'O' lies inside the outer contour, so both go to the split as one group. The dot and
// stem of 'i' lie apart and form two. The recorder is set before the first build because Split
// writes through Current().
TEST(WordSystemFont, ColumnModeGroupsEachOutlineWithTheHolesInsideIt)
{
    SplitRecorder rec;
    SplitRecorder::Current() = &rec;
    GlyphSourcesScope scope;
    g_WordGlyphSources.SplitColumns = &SplitRecorder::Split;
    FontDC fdc(-100);
    CNrvStyle style;

    CNrvPWord o(&style, 'O', 2);
    o.BuildFromTrueTypeGlyph(&fdc.dp);
    ASSERT_EQ(rec.groups.size(), 1u);
    ASSERT_EQ(rec.groups[0].size(), 2u);
    // The hole comes first, the outline holding it last.
    EXPECT_LT(rec.groups[0][0], rec.groups[0][1]);
    EXPECT_EQ(o.GetPartCount(), 1);
    EXPECT_EQ(o.IsEmpty(), 0);
    EXPECT_EQ(o.m_ptMetricStart.y, O);

    rec.groups.clear();
    CNrvPWord i(&style, 'i', 2);
    i.BuildFromTrueTypeGlyph(&fdc.dp);
    ASSERT_EQ(rec.groups.size(), 2u);
    EXPECT_EQ(rec.groups[0].size(), 1u);
    EXPECT_EQ(rec.groups[1].size(), 1u);
    // The stem, the larger, goes first.
    EXPECT_GT(rec.groups[0][0], rec.groups[1][0]);
    EXPECT_EQ(i.GetPartCount(), 2);
}

// Here a hole is a stroke of its own, so 'O' has two. In mode 0 outline stitch type 23 leads to
// run kind 43; in mode 1 the metric points lie at the left and right edges of the rectangle.
TEST(WordSystemFont, RunAndCentreModesMakeOneClosedStrokePerOutline)
{
    FontDC fdc(-100);
    CNrvStyle style;
    CNrvPWord runs(&style, 'O', 0);
    runs.m_outline.m_nStitchType = 23;
    runs.BuildFromTrueTypeGlyph(&fdc.dp);
    ASSERT_EQ(runs.GetPartCount(), 2);
    for (POSITION p = runs.m_listParts.GetHeadPosition(); p;) {
        auto* run = dynamic_cast<CNrvPRun*>(runs.m_listParts.GetNext(p));
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetRunKind(), 43);
        EXPECT_EQ(run->IsOutlineOpen(), 0);
    }

    CNrvPWord fills(&style, 'O', 1);
    fills.BuildFromTrueTypeGlyph(&fdc.dp);
    ASSERT_EQ(fills.GetPartCount(), 2);
    EXPECT_NE(dynamic_cast<CNrvPCentric*>(fills.m_listParts.GetHead()), nullptr);
    RECT rc;
    fills.GetRect(rc);
    EXPECT_EQ(fills.m_ptMetricStart.x, rc.left);
    EXPECT_EQ(fills.m_ptMetricEnd.x, rc.right);
}

// The space has a font but no contours, while 'A' fails because the hook answers FALSE. The scope
// opens after the space is built, so that case still uses the regular hook.
TEST(WordSystemFont, NoOutlineOrNoFontBuildsAnEmptyCharacter)
{
    FontDC fdc(-100);
    CNrvStyle style;
    CNrvPWord space(&style, ' ', 2);
    space.BuildFromTrueTypeGlyph(&fdc.dp);
    EXPECT_EQ(space.IsEmpty(), 1);

    GlyphSourcesScope scope;
    g_WordGlyphSources.GetGlyphOutline = [](CDC*, UINT, GLYPH_OUTLINE&) { return (BOOL)FALSE; };
    CNrvPWord failed(&style, 'A', 2);
    failed.BuildFromTrueTypeGlyph(&fdc.dp);
    EXPECT_EQ(failed.IsEmpty(), 1);
    EXPECT_EQ(failed.GetPartCount(), 0);
}

// One glyph unit becomes 100 design units and y is turned over, so the corner (10, 10) lands at (O
// + 1000, O - 1000). The square keeps four nodes: m_bClosed tells that it is closed, not a
// repeated first node.
TEST(WordSystemFont, ContoursBecomeClosedCubicOutlinesInDesignUnits)
{
    GLYPH_OUTLINE g;
    // A square and a contour closed by a quadratic control.
    g.contours.push_back({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // The control comes last, so its curve runs from (10, 0) back to the first node. A cubic needs
    // two controls for it, which is the count checked below.
    g.contours.push_back({{0, 0, 0}, {10, 0, 0}, {5, 10, 6}});
    CObList out;
    CComplexline stale;
    out.AddTail(&stale);  // emptied first (not owned by the call)
    CNrvPWord::ConvertGlyphOutline(g, out);
    ASSERT_EQ(out.GetCount(), 2);
    auto* square = static_cast<CComplexline*>(out.GetHead());
    EXPECT_EQ(square->m_bClosed, 1);
    EXPECT_EQ(Xy(square->m_listPoint), (XY{{O, O}, {O + 1000, O}, {O + 1000, O - 1000}, {O, O - 1000}}));
    EXPECT_EQ(square->m_rcBound.left, O);
    EXPECT_EQ(square->m_rcBound.top, O - 1000);
    auto* curved = static_cast<CComplexline*>(out.GetTail());
    int controls = 0;
    for (POSITION p = curved->m_listPoint.GetHeadPosition(); p;)
        if (curved->m_listPoint.GetNext(p).nType == TPOINT_CONTROL) ++controls;
    EXPECT_EQ(controls, 2);
    while (!out.IsEmpty()) delete out.RemoveHead();
}

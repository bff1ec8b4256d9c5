/*
 * Turns glyphs into contours and checks their nodes, bounds and width. Some tests read real glyphs
 * through a device context with a selected font, others feed in hand-made outlines so that exact
 * coordinates can be compared. Both ways end in the word's list of contours, which the helpers
 * flatten into plain nodes. One font unit becomes 100 design units and y is turned over, so points
 * above the baseline are negative. The system font tests need DejaVu Sans to be installed.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cwchar>
#include <ostream>
#include <vector>

#include "afxgdi.h"
#include "primitives/vector_word.h"
#include "quorith/quorith.h"

namespace {

struct Node {
    int x, y, kind;
    bool operator==(const Node& o) const { return x == o.x && y == o.y && kind == o.kind; }
};
// googletest finds this by argument lookup, so it must stay in Node's namespace; failures then
// show coordinates instead of raw bytes.
void PrintTo(const Node& n, std::ostream* os) { *os << "(" << n.x << ", " << n.y << " k" << n.kind << ")"; }

std::vector<Node> Nodes(const CComplexline& l)
{
    std::vector<Node> v;
    for (POSITION p = l.m_listPoint.GetHeadPosition(); p;) {
        const CTPoint& q = l.m_listPoint.GetNext(p);
        v.push_back({q.x, q.y, q.nType});
    }
    return v;
}

std::vector<std::vector<Node>> AllNodes(const CVectorWord& w)
{
    std::vector<std::vector<Node>> v;
    for (POSITION p = w.m_listLine.GetHeadPosition(); p;) v.push_back(Nodes(*w.m_listLine.GetNext(p)));
    return v;
}

// The word owns nothing: the test takes its contours back.
struct Word : CVectorWord {
    using CVectorWord::CVectorWord;
    ~Word() override { g_DeleteLines(m_listLine); }
};

// A DC with a font of the given face and size selected.
struct FontDC {
    // Declared before dc so that it is destroyed after it; the DC draws on this image.
    QImage image{8, 8, QImage::Format_RGB32};
    CDC dc;
    CFont font;
    FontDC(const wchar_t* face, int height, int width = 0, int weight = 400)
    {
        dc.AttachImage(&image);
        // Zeroed first, so copying at most LF_FACESIZE - 1 characters always leaves a terminating
        // null.
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWidth = width;
        lf.lfWeight = weight;
        std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
    }
};

// The font must already be selected into the DC. The origin is in design units and is added to
// each node.
Word Glyph(FontDC& f, wchar_t ch, CTPoint origin = CTPoint(0, 0))
{
    Word w(&f.dc, ch);
    w.CreateOutline(&f.dc, origin);
    return w;
}

}  // namespace

TEST(VectorWord, SystemFontGlyphs)
{
    FontDC f(L"DejaVu Sans", -2048);  // one font unit per logical unit

    Word space = Glyph(f, L' ');
    EXPECT_TRUE(space.m_listLine.IsEmpty());
    EXPECT_TRUE(space.m_rcBound.IsRectNull());
    // The width is 0 even though a space moves the pen, since it has no contour to measure.
    EXPECT_EQ(space.GetWidth(), 0);

    Word o = Glyph(f, L'O');
    EXPECT_EQ(o.UsedFallbackFace(), 0);
    // The outer and the inner ring. Neither is marked as a hole at this stage, as the loop checks.
    ASSERT_EQ(o.m_listLine.GetCount(), 2);
    CRect all;
    for (POSITION p = o.m_listLine.GetHeadPosition(); p;) {
        CComplexline* l = o.m_listLine.GetNext(p);
        EXPECT_EQ(l->m_bHole, 0);
        EXPECT_EQ(l->m_bClosed, 1);
        EXPECT_EQ(l->m_rcBound, g_GetListBoundRect(l->m_listPoint));  // the nodes' bounds, not the flattened ones
        all.UnionRect(&all, &l->m_rcBound);
        for (const Node& n : Nodes(*l)) EXPECT_TRUE(n.kind == TPOINT_CORNER || n.kind == TPOINT_CONTROL);
    }
    EXPECT_EQ(o.m_rcBound, all);
    EXPECT_LT(o.m_rcBound.bottom, 200000);  // y turned downwards: above the baseline is negative
    // 100000 design units are 1000 font units, less than half the em, so the bound holds without
    // depending on the exact letter height.
    EXPECT_LT(o.m_rcBound.top, -100000);

    Word l = Glyph(f, L'L', CTPoint(5000, 0));
    ASSERT_EQ(l.m_listLine.GetCount(), 1);
    // This letter has straight edges alone, so a control node here would mean that lines were
    // turned into curves.
    for (const Node& n : Nodes(*l.m_listLine.GetHead())) EXPECT_EQ(n.kind, TPOINT_CORNER);
    EXPECT_GT(l.GetWidth(), 0);
    EXPECT_GE(l.m_rcBound.left, 5000);
}

TEST(VectorWord, FontSizesFollowTheDeviceRules)
{
    // A positive height is the cell (win ascent 1901 + descent 483 for this face), a negative one the em.
    FontDC em(L"DejaVu Sans", -2048), cell(L"DejaVu Sans", 2384);
    // 1901 + 483 = 2384, so the cell height of the second font gives the same scale as an em of
    // 2048, and the nodes must match exactly.
    EXPECT_EQ(AllNodes(Glyph(em, L'L')), AllNodes(Glyph(cell, L'L')));

    // A width scales x only.
    FontDC narrow(L"DejaVu Sans", -2048, 500), wide(L"DejaVu Sans", -2048, 1000);
    Word a = Glyph(narrow, L'L'), b = Glyph(wide, L'L');
    // The tolerance of 200 design units is two logical units, which leaves room for rounding at
    // either width.
    EXPECT_NEAR(b.GetWidth(), 2.0 * a.GetWidth(), 200.0);
    EXPECT_EQ(a.m_rcBound.top, b.m_rcBound.top);
    EXPECT_EQ(a.m_rcBound.bottom, b.m_rcBound.bottom);
}

TEST(VectorWord, UnknownFaceFallsBackAndSaysSo)
{
    FontDC f(L"No Such Face At All", -100);
    Word o = Glyph(f, L'O');
    // The outline still comes out, in another face, so callers have to ask UsedFallbackFace to
    // notice the change.
    EXPECT_EQ(o.UsedFallbackFace(), 1);
    EXPECT_FALSE(o.m_listLine.IsEmpty());

    Word none(nullptr, L'O');
    none.CreateOutline(nullptr, CTPoint(0, 0));  // no font to ask: no contours
    EXPECT_TRUE(none.m_listLine.IsEmpty());
    EXPECT_EQ(none.GetWidth(), 0);
}

TEST(VectorWord, HandBuiltOutlinesMapToDesignUnits)
{
    struct Case {
        const char* what;
        std::vector<GLYPH_POINT> contour;
        CTPoint origin;
        // In the quadratic case the controls (1, 3) and (3, 3) have no node between them, so their
        // midpoint (2, 3) becomes the corner (200, -300). Each half then turns cubic with controls
        // two thirds of the way towards the quadratic one: from (0, 0) towards (100, -300) that
        // gives (66, -200). Kind 6 goes in as a quadratic control and kind 3 comes out as a cubic
        // one.
        std::vector<Node> nodes;
    } cases[] = {
        {"one unit is 100, y downwards", {{0, 0, 0}, {1, 1, 0}, {0.5, 0, 0}}, CTPoint(0, 0),
         {{0, 0, 0}, {100, -100, 0}, {50, 0, 0}}},
        {"at the origin", {{0, 0, 0}, {1, 1, 0}, {0.5, 0, 0}}, CTPoint(1000, 5000),
         {{1000, 5000, 0}, {1100, 4900, 0}, {1050, 5000, 0}}},
        {"two quadratic controls: two cubics meeting at their midpoint",
         {{0, 0, 0}, {1, 3, 6}, {3, 3, 6}, {4, 0, 0}}, CTPoint(0, 0),
         {{0, 0, 0}, {66, -200, 3}, {132, -300, 3}, {200, -300, 0}, {266, -300, 3}, {333, -200, 3}, {400, 0, 0}}},
        {"cubic controls are kept", {{0, 0, 0}, {1, 1, 3}, {2, 1, 3}, {3, 0, 0}}, CTPoint(0, 0),
         {{0, 0, 0}, {100, -100, 3}, {200, -100, 3}, {300, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLYPH_OUTLINE g;
        g.contours.push_back(c.contour);
        // No device context is needed, because this overload takes its contours from g.
        Word w(nullptr, 'x');
        w.CreateOutline(g, c.origin);
        // Must be an ASSERT, since GetHead below needs a contour to return.
        ASSERT_EQ(w.m_listLine.GetCount(), 1);
        EXPECT_EQ(Nodes(*w.m_listLine.GetHead()), c.nodes);
        EXPECT_EQ(w.m_listLine.GetHead()->m_rcBound, g_GetListBoundRect(w.m_listLine.GetHead()->m_listPoint));
    }
}

// The pattern repeat split fill: the pattern's flattening and fitting, the needle points of the
// row styles, the hollow style, and the fill through the export with a pattern file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fendral/libraryfiles.h"
#include "pattern_split.h"
#include "plorwin/complexfill.h"
#include "test_points.h"

namespace fs = std::filesystem;
using namespace plorwin;

namespace {

dPOINT D(double x, double y, BYTE first = 0, BYTE second = 0) {
    dPOINT p(x, y);
    p.bSelect = first;
    p.nType = second;
    return p;
}

void AddElement(SPLIT_SET& set, std::initializer_list<dPOINT> pts, BYTE kind) {
    GROUP_INDEX g;
    g.First = (int)set.lstPoints.GetCount();
    for (const dPOINT& p : pts) set.lstPoints.AddTail(p);
    g.Last = (int)set.lstPoints.GetCount() - 1;
    g.Kind = kind;
    set.lstLines.AddTail(g);
}

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

struct Rows {
    plorwin_test::PointList points;
    LINKLIST lines;
    ~Rows() { lines.RemoveAllLines(); }
    plorwin::FILL_LINE* Add(double x0, double y, double x1, int row, BYTE kind = 0) {
        auto* l = new plorwin::FILL_LINE;
        l->Kind = kind;
        l->Piece = row;
        l->First = points.Add(x0, y);
        l->Last = points.Add(x1, y);
        lines.AddTail(l);
        return l;
    }
    static std::vector<double> Xs(const plorwin::FILL_LINE* l) {
        std::vector<double> xs;
        for (LINKNODE* n = l->First; n; n = n->Next) {
            xs.push_back(std::round(PointOf(n)->x * 10) / 10);
            if (n == l->Last) break;
        }
        return xs;
    }
};

}  // namespace

// The closed outline of a 40 x 20 mm rectangle with a corner at the origin.
static CComplexline* Rectangle40By20() {
    auto* l = new CComplexline;
    for (CTPoint p : {CTPoint(0, 0), CTPoint(40000, 0), CTPoint(40000, 20000), CTPoint(0, 20000), CTPoint(0, 0)})
        l->m_listPoint.AddTail(p);
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    return l;
}

TEST(PatternSplit, ElementsFlattenWithSeparatorsAndFillTheCell) {
    SPLIT_SET set;
    AddElement(set, {D(0, 0), D(10, 0), D(10, 10)}, 1);  // closed: back to its start
    AddElement(set, {D(20, 30), D(40, 30)}, 0);
    CList<dPOINT> flat;
    g_FlattenPatternElements(set, flat);
    std::vector<dPOINT> v;
    for (POSITION p = flat.GetHeadPosition(); p;) v.push_back(flat.GetNext(p));
    ASSERT_EQ(v.size(), 4u + 1 + 2);
    EXPECT_EQ(v[3].x, 0);
    EXPECT_EQ(v[4].nType, 255);  // separator: a copy of the last point
    EXPECT_EQ(v[4].x, v[3].x);
    EXPECT_EQ(v[5].nType, 0);

    // Both elements together fill 60 x 60.
    g_FitPatternToSize(flat, 60, 60);
    Box b;
    for (POSITION p = flat.GetHeadPosition(); p;) {
        const dPOINT& d = flat.GetNext(p);
        b.Add(d.x, d.y);
    }
    EXPECT_DOUBLE_EQ(b.x1 - b.x0, 60);
    EXPECT_DOUBLE_EQ(b.y1 - b.y0, 60);

    // A single horizontal line is centred across its cell.
    CList<dPOINT> line;
    line.AddTail(D(5, 7));
    line.AddTail(D(25, 7));
    g_FitPatternToSize(line, 60, 40);
    EXPECT_DOUBLE_EQ(line.GetHead().x, 5);
    EXPECT_DOUBLE_EQ(line.GetTail().x, 65);
    EXPECT_DOUBLE_EQ(line.GetHead().y, 27);
}

TEST(PatternSplit, CurvesAreRefinedWhereLongOrBent) {
    struct Case {
        std::vector<dPOINT> group;
        size_t nodes;
    } cases[] = {
        {{D(0, 0), D(10, 0), D(20, 0), D(30, 0)}, 2},       // short and straight: kept
        {{D(0, 0), D(100, 0), D(200, 0), D(300, 0)}, 3},    // over 200: split once
        {{D(0, 0), D(0, 40), D(80, 40), D(80, 0)}, 3},      // 80 long and bent by 30: split
        {{D(0, 0), D(1e9, 0), D(2e9, 0), D(3e9, 0)}, 65537},  // split no deeper than 16
    };
    for (const Case& k : cases) {
        std::vector<dPOINT> out;
        g_RefineCurvePoints(k.group, out);
        EXPECT_EQ(out.size(), k.nodes);
        EXPECT_EQ(out.back().x, k.group.back().x);
    }
}

TEST(PatternSplit, StylesPlaceNeedlePointsOrPullBackOddRows) {
    STITCH_PARAM sp;
    sp.SetDefaults();
    sp.bPatternStitchLen10 = 40;
    sp.bPatternMinStitch10 = 4;
    sp.dPatternOffset = 0.25;
    sp.dPatternRandom = 0;
    POINT_TRIPLE box;
    g_InitPointTriple(box);  // frame origin (0, 0)
    struct Case {
        BYTE style;
        std::vector<double> row0, row1;
    } cases[] = {
        // Odd rows 0.75 of a stitch against the row before.
        {2, {0, 40, 80, 100}, {0, 10, 50, 90, 100}},
        // Plain rows: the odd row's ends pulled back where they lie near the next row's.
        {0, {0, 100}, {4, 96}},
    };
    for (const Case& k : cases) {
        Rows r;
        plorwin::FILL_LINE* a = r.Add(0, 0, 100, 0);
        plorwin::FILL_LINE* b = r.Add(0, 2, 100, 1);
        r.Add(0, 4, 100, 2);
        sp.bPatternShape = k.style;
        g_PlaceSplitFillStitches(sp, box, 12, r.points, r.lines);
        EXPECT_EQ(Rows::Xs(a), k.row0) << (int)k.style;
        EXPECT_EQ(Rows::Xs(b), k.row1) << (int)k.style;
    }
}

TEST(PatternSplit, HollowStyleClearsBetweenCrossingsOfOneCopy) {
    // Rows with a needle point every 5 across a grid of closed squares.
    for (BYTE style : {1, 2}) {
        STITCH_PARAM sp;
        sp.SetDefaults();
        sp.bPatternShape = style;
        sp.bPatternMinStitch10 = 1;
        sp.dPatternSizeX = sp.dPatternSizeY = 3;
        sp.dPatternRowSpacing = sp.dPatternColSpacing = 6;
        AddElement(sp.stPattern, {D(0, 0), D(10, 0), D(10, 10), D(0, 10)}, 1);
        Rows r;
        std::vector<plorwin::FILL_LINE*> rows;
        for (int i = 0; i < 8; ++i) {
            plorwin::FILL_LINE* l = r.Add(0, 10 + 20 * i, 300, i);
            LINKNODE* at = l->First;
            for (int x = 5; x < 300; x += 5)
                at = r.points.InsertAfter(at, new tagSunkenPoint(tagSunkenPoint::At(x, 10 + 20 * i)));
            rows.push_back(l);
        }
        plorwin_test::PointList base{{-15, 200}, {300, 200}};
        ROTATED_BOX grid;
        g_InitRectPointRecord(grid);
        grid.Point[kBoxUpperLeft] = tagSunkenPoint::At(-15, 0);
        grid.Point[kBoxLowerLeft] = tagSunkenPoint::At(-15, 200);
        grid.Point[kBoxUpperRight] = tagSunkenPoint::At(300, 0);
        grid.Point[kBoxLowerRight] = tagSunkenPoint::At(300, 200);
        g_SplitRowsByPattern(base, grid, sp, r.points, r.lines, 0);
        int split = 0, inside = 0, crossings = 0;
        for (plorwin::FILL_LINE* l : rows) {
            if (l->Kind != 7) continue;
            ++split;
            // Points between two consecutive crossings of the same copy.
            const tagSunkenPoint* last = nullptr;
            int between = 0;
            for (LINKNODE* n = l->First; n; n = n->Next) {
                const tagSunkenPoint& p = *PointOf(n);
                if (p.StitchType == 4) {
                    ++crossings;
                    if (last && last->Copy == p.Copy) inside += between;
                    last = &p;
                    between = 0;
                } else {
                    ++between;
                }
                if (n == l->Last) break;
            }
        }
        EXPECT_GT(split, 3) << (int)style;
        EXPECT_GT(crossings, 20) << (int)style;
        if (style == 1) EXPECT_EQ(inside, 0);
        else EXPECT_GT(inside, 10);
    }
}

namespace {

class ProgramFolder {
public:
    ProgramFolder() {
        m_root = fs::temp_directory_path() / ("plorwin_pattern_" + std::to_string(::getpid()));
        fs::create_directories(m_root / "pattern");
        AfxSetProgramFolderOverride(CString::FromUtf8(m_root.string()));
    }
    ~ProgramFolder() {
        AfxSetProgramFolderOverride(CString());
        fs::remove_all(m_root);
    }
    fs::path m_root;
};

}  // namespace

TEST(PatternSplit, DefaultsSplitRowsOnlyAtCrossingsThenLongStitches) {
    ProgramFolder folder;
    CTypedPtrList<CObList, CDefinedSplit*> pattern;
    auto* square = new CDefinedSplit;
    for (CTPoint p : {CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)}) square->m_listPoint.AddTail(p);
    square->m_bClosed = 1;
    pattern.AddTail(square);
    ASSERT_TRUE(g_CreatePatternFile(pattern, L"Arrow"));
    while (!pattern.IsEmpty()) delete pattern.RemoveHead();

    auto run = [](const CString& name, bool underlay = false) {
        CTypedPtrList<CObList, CComplexline*> lines;
        lines.AddTail(Rectangle40By20());
        CTypedPtrList<CObList, CDefinedSplit*> splits;
        CStitchFillType fill;
        fill.m_nStitchType = 10;
        fill.m_Texture.m_strPattern = name;
        CStitchEffect effect;
        effect.m_Underlay.m_Layer[0].m_bUse = underlay ? 1 : 0;
        CStitchConnectType connect;
        CList<CStitchPos, CStitchPos> out;
        EXPECT_EQ(g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(10000, 0), splits, CTPoint(0, 0),
                                        CTPoint(40000, 20000), fill, effect, connect, out),
                  1);
        delete lines.RemoveHead();
        std::vector<CStitchPos> v;
        for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
        return v;
    };
    for (const CString& name : {CString(L"Arrow"), CString(L"NoSuchPattern")}) {
        const std::vector<CStitchPos> v = run(name);
        ASSERT_GT(v.size(), 100u);
        int split = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_TRUE(v[i].x >= -5 && v[i].x <= 40005 && v[i].y >= -5 && v[i].y <= 20005) << v[i].x << "," << v[i].y << " t" << (int)v[i].nStitchType << " k" << (int)v[i].nStitchKind << " i" << i;
            split += v[i].nStitchType == 4 ? 1 : 0;
            if (i == 0 || v[i].nStitchKind != 1 || v[i - 1].nStitchKind != 1) continue;
            const double d = std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
            EXPECT_LE(d, 12100 + 1) << i;
        }
        if (name == L"Arrow") EXPECT_GT(split, 50);
        else EXPECT_EQ(split, 0);
    }
    // With the underlay on, its edge run comes first: the fill is the same region sewn after it.
    const std::vector<CStitchPos> plain = run(L"Arrow"), under = run(L"Arrow", true);
    ASSERT_GT(under.size(), plain.size() + 20);
    int nearEdge = 0;
    for (size_t i = 0; i < 20; ++i) {
        const CStitchPos& p = under[i];
        const int d = std::min({p.x, 40000 - p.x, p.y, 20000 - p.y});
        nearEdge += (d >= 300 && d <= 500) ? 1 : 0;  // the edge run lies 0.4 mm inside
    }
    EXPECT_GT(nearEdge, 15);
}

TEST(PatternSplit, DegradeLaysItsFirstRowAtTheWholeRowDistance) {
    CTypedPtrList<CObList, CComplexline*> lines;
    auto* l = new CComplexline;
    for (CTPoint p : {CTPoint(0, 0), CTPoint(40000, 0), CTPoint(40000, 20000), CTPoint(0, 20000), CTPoint(0, 0)})
        l->m_listPoint.AddTail(p);
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    lines.AddTail(l);
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = 10;
    CStitchEffect effect;
    effect.m_Degrade.m_bUse = 1;
    CStitchConnectType connect;
    CList<CStitchPos, CStitchPos> out;
    EXPECT_EQ(g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(10000, 0), splits, CTPoint(0, 0),
                                    CTPoint(40000, 20000), fill, effect, connect, out),
              1);
    delete lines.RemoveHead();
    ASSERT_FALSE(out.IsEmpty());
    // The first row lies the whole row distance of 0.4 mm in from the edge, not half of it.
    int low = INT_MAX;
    for (POSITION p = out.GetHeadPosition(); p;) low = std::min(low, out.GetNext(p).y);
    EXPECT_NEAR(low, 400, 20);
}

// On a 40 x 20 mm rectangle started at its top left corner, rows along x, without a pattern and
// split by a square one: the fill finishes at the end row's end nearest the end point (its last
// penetration is the one nearest the end point, give or take the trim of a split row's end),
// and reaches its last row without a move that leaves the thread (a jump) or a stitch longer
// than the machine takes.
TEST(PatternSplit, FinishesAtTheRowEndNearestTheEndPoint) {
    ProgramFolder folder;
    for (bool square : {false, true}) {
        if (square) {
            CTypedPtrList<CObList, CDefinedSplit*> pattern;
            auto* element = new CDefinedSplit;
            for (CTPoint p : {CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)})
                element->m_listPoint.AddTail(p);
            element->m_bClosed = 1;
            pattern.AddTail(element);
            ASSERT_TRUE(g_CreatePatternFile(pattern, L"Arrow"));
            while (!pattern.IsEmpty()) delete pattern.RemoveHead();
        }
        for (CTPoint end : {CTPoint(40000, 0), CTPoint(0, 20000), CTPoint(40000, 20000), CTPoint(0, 0)}) {
            SCOPED_TRACE(testing::Message() << (square ? "square pattern" : "no pattern") << ", end " << end.x << ","
                                            << end.y);
            CTypedPtrList<CObList, CComplexline*> lines;
            lines.AddTail(Rectangle40By20());
            CTypedPtrList<CObList, CDefinedSplit*> splits;
            CStitchFillType fill;
            fill.m_nStitchType = 10;
            fill.m_Texture.m_strPattern = L"Arrow";
            CStitchEffect effect;
            CStitchConnectType connect;
            CList<CStitchPos, CStitchPos> out;
            ASSERT_EQ(g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(10000, 0), splits, CTPoint(0, 0), end, fill,
                                            effect, connect, out),
                      1);
            delete lines.RemoveHead();
            std::vector<CStitchPos> v;
            for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
            ASSERT_GT(v.size(), 100u);
            double nearest = 1e300;
            for (const CStitchPos& s : v) nearest = std::min(nearest, std::hypot(s.x - end.x, s.y - end.y));
            const double last = std::hypot(v.back().x - end.x, v.back().y - end.y);
            // A pattern crossing near the end row's end may trim it by a few millimetres.
            EXPECT_LT(last - nearest, square ? 4000 : 1000);
            if (!square) EXPECT_LT(last, 1000);
            for (size_t i = 1; i < v.size(); ++i) {
                EXPECT_EQ(v[i].nStitchKind, 1) << "stitch " << i << " at " << v[i].x << "," << v[i].y;
                EXPECT_LE(std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y), 12100 + 1) << "stitch " << i;
            }
        }
    }
}

namespace {

// The pattern file "Arrow" as the program folder has it: a shaft and an open head.
void WriteArrowPattern() {
    CTypedPtrList<CObList, CDefinedSplit*> pattern;
    auto line = [&](std::initializer_list<CTPoint> pts) {
        auto* s = new CDefinedSplit;
        for (CTPoint p : pts) s->m_listPoint.AddTail(p);
        s->m_bClosed = 0;
        pattern.AddTail(s);
    };
    line({CTPoint(-220, 0), CTPoint(220, 0)});
    line({CTPoint(60, -160), CTPoint(220, 0), CTPoint(60, 160)});
    ASSERT_TRUE(g_CreatePatternFile(pattern, L"Arrow"));
    while (!pattern.IsEmpty()) delete pattern.RemoveHead();
}

// A w x h rectangle with a corner at the origin, rows along x, started at the origin.
std::vector<CStitchPos> SewRectangle(int w, int h, const CStitchFillType& fill) {
    CTypedPtrList<CObList, CComplexline*> lines;
    auto* l = new CComplexline;
    for (CTPoint p : {CTPoint(0, 0), CTPoint(w, 0), CTPoint(w, h), CTPoint(0, h), CTPoint(0, 0)})
        l->m_listPoint.AddTail(p);
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    lines.AddTail(l);
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType f = fill;
    CStitchEffect effect;
    CStitchConnectType connect;
    CList<CStitchPos, CStitchPos> out;
    g_CreateComplexStitch(lines, CTPoint(0, h + 1000), CTPoint(10000, h + 1000), splits, CTPoint(0, 0), CTPoint(w, h),
                          f, effect, connect, out);
    delete lines.RemoveHead();
    std::vector<CStitchPos> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

}  // namespace

// Rows over the longest stitch were cut in equal pieces at the same places in every row: on a
// 25 mm band with the Arrow pattern copies 15 or 30 mm apart, nearly every row had a cut within
// 0.25 mm of one in the row after it. The cuts added to a row move from row to row; the
// pattern's own crossings are where the pattern puts them.
TEST(PatternSplit, CutsAddedToLongRowsDoNotLineUpWithTheNextRows) {
    ProgramFolder folder;
    WriteArrowPattern();
    for (int spacing : {1500, 3000}) {
        CStitchFillType fill;
        fill.m_nStitchType = 10;
        fill.m_Texture.m_nRowSpacing = fill.m_Texture.m_nColSpacing = spacing;
        const std::vector<CStitchPos> v = SewRectangle(25000, 60000, fill);
        std::map<int, std::vector<int>> added;  // row -> the cuts of the split of long stitches
        int crossings = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const CStitchPos& s = v[i];
            if (i > 0) EXPECT_LE(std::hypot(s.x - v[i - 1].x, s.y - v[i - 1].y), 12100 + 1) << spacing << " " << i;
            if (s.nStitchKind != 1 || s.x < 500 || s.x > 24500) continue;
            if (s.nStitchType == 4) ++crossings;
            else added[s.y].push_back(s.x);
        }
        EXPECT_GT(crossings, 50) << spacing;
        ASSERT_GT(added.size(), 250u) << spacing;
        int close = 0;
        for (auto it = added.begin(); std::next(it) != added.end(); ++it) {
            bool near = false;
            for (int a : it->second)
                for (int b : std::next(it)->second) near = near || std::abs(a - b) < 250;
            close += near ? 1 : 0;
        }
        EXPECT_LE(close, (int)added.size() / 50) << spacing << ": neighbouring rows with cuts within 0.25 mm";
    }
}

// The rows lie at half the stitch spacing the user sets: 0.2 mm apart at the factory 0.4 mm, 0.3
// mm at 0.6 mm.
TEST(PatternSplit, RowsLieAtHalfTheStitchSpacing) {
    for (int spacing : {40, 60}) {
        CStitchFillType fill;
        fill.m_nStitchType = 10;
        fill.m_Texture.m_strPattern = L"NoSuchPattern";
        fill.m_Texture.m_nSpacing = spacing;
        const std::vector<CStitchPos> v = SewRectangle(40000, 20000, fill);
        std::map<int, int> rows;  // height -> penetrations
        for (const CStitchPos& s : v)
            if (s.nStitchKind == 1) ++rows[s.y];
        std::vector<int> gaps;
        int previous = INT_MIN;
        for (const auto& [y, count] : rows) {
            if (count < 2) continue;  // a travel's needle point
            if (previous != INT_MIN) gaps.push_back(y - previous);
            previous = y;
        }
        ASSERT_GT(gaps.size(), 20u) << spacing;
        std::sort(gaps.begin(), gaps.end());
        EXPECT_NEAR(gaps[gaps.size() / 2], spacing * 5, 5) << spacing;
        EXPECT_NEAR((double)gaps.size(), 20000.0 / (spacing * 5), 3) << spacing;
    }
}

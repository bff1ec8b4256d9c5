#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/stitchparam.h"
#include "rowends.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;

namespace {
// Rows 0..100 along x, one per y; kinds given per line.
struct Lines {
    PointList points;
    LINKLIST lines;
    explicit Lines(std::initializer_list<BYTE> kinds) {
        double y = 0;
        for (BYTE k : kinds) {
            auto* l = new FILL_LINE;
            l->Kind = k;
            l->First = points.Add(0, y);
            l->Last = points.Add(100, y);
            lines.AddTail(l);
            y += 10;
        }
    }
    ~Lines() { lines.RemoveAllLines(); }
    std::vector<double> Starts() const { return Xs(true); }
    std::vector<double> Ends() const { return Xs(false); }
    std::vector<double> Xs(bool first) const {
        std::vector<double> v;
        for (LINKNODE* n = lines.Head; n; n = n->Next) {
            const FILL_LINE& l = *DataOf<FILL_LINE>(n);
            v.push_back(std::round(PointOf(first ? l.First : l.Last)->x * 1e9) / 1e9);
        }
        return v;
    }
    // The x of every point of line i.
    std::vector<double> Row(int i) const {
        LINKNODE* n = lines.Head;
        while (i-- > 0) n = n->Next;
        const FILL_LINE& l = *DataOf<FILL_LINE>(n);
        std::vector<double> v;
        for (LINKNODE* p = l.First;; p = p->Next) {
            v.push_back(std::round(PointOf(p)->x * 1e9) / 1e9);
            if (p == l.Last) break;
        }
        return v;
    }
};
}  // namespace

TEST(OffsetRowEnds, TableCycleSkipsTravelLines) {
    FILL_PARAM p;
    p.bSawtoothSides = 0;
    p.nSawtoothTypeA = 0;
    p.nSawtoothCountA = 3;
    p.dSawtoothRatioA[0] = -0.1;
    p.dSawtoothRatioA[1] = -0.2;
    p.dSawtoothRatioA[2] = -0.3;
    p.nSawtoothTypeB = 0;
    p.nSawtoothCountB = 0;  // every row unchanged at the end
    Lines l({0, 2, 0, 0, 0, 0});
    EXPECT_EQ(g_OffsetRowEnds(p, l.lines), 1);
    EXPECT_EQ(l.Starts(), (std::vector<double>{-10, 0, -20, -30, 0, -10}));
    EXPECT_EQ(l.Ends(), (std::vector<double>{100, 100, 100, 100, 100, 100}));

    // A count above the ten entries uses the ten, then leaves one row and starts again; the
    // end side alone shortens the rows.
    FILL_PARAM q;
    q.bSawtoothSides = 2;
    q.nSawtoothTypeB = 0;
    q.nSawtoothCountB = 25;
    for (double& r : q.dSawtoothRatioB) r = 0.5;
    Lines m({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g_OffsetRowEnds(q, m.lines);
    EXPECT_EQ(m.Ends(), (std::vector<double>{50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 100, 50}));
    EXPECT_EQ(m.Starts(), std::vector<double>(12, 0));
}

TEST(OffsetRowEnds, RandomSequenceRepeatsOnEveryCallAndSide) {
    FILL_PARAM p;
    p.bSawtoothSides = 0;
    p.nSawtoothTypeA = p.nSawtoothTypeB = 2;
    p.dSawtoothMaxA = p.dSawtoothMaxB = -0.05;
    p.dSawtoothMinA = p.dSawtoothMinB = -0.4;
    p.dSawtoothRandomA = p.dSawtoothRandomB = 0.2;
    Lines a({0, 0, 0, 0, 0, 0, 0, 0}), b({0, 0, 0, 0, 0, 0, 0, 0});
    g_OffsetRowEnds(p, a.lines);
    g_OffsetRowEnds(p, b.lines);
    EXPECT_EQ(a.Starts(), b.Starts());
    EXPECT_EQ(a.Ends(), b.Ends());
    // Both sides draw the same fractions: every row is lengthened alike at both ends.
    std::vector<double> s = a.Starts(), e = a.Ends();
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_GE(-s[i], 5 - 1e-6);
        EXPECT_LE(-s[i], 40 + 1e-6);
        if (i) {
            EXPECT_GE(std::fabs(s[i] - s[i - 1]), 0.35 * 0.2 * 100 - 1e-6);  // spread holds
        }
    }
    // The first draw from 0.11: x = 0.11 * 2053 + 13849.
    const double x = 0.11 * 2053 + 13849;
    EXPECT_NEAR(s[0], (x / 65536 * (-0.05 + 0.4) - 0.4) * 100, 1e-6);
    // The end side draws the same fractions again, from the moved starts.
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(e[i], 100 + (s[i] - 100) * s[i] / 100, 1e-6);

    // Mode 1 with count 2 leaves every third row.
    FILL_PARAM c = p;
    c.bSawtoothSides = 1;
    c.nSawtoothTypeA = 1;
    c.nSawtoothCountA = 2;
    Lines m({0, 0, 0, 0, 0, 0});
    g_OffsetRowEnds(c, m.lines);
    std::vector<double> ms = m.Starts();
    EXPECT_EQ(ms[2], 0);
    EXPECT_EQ(ms[5], 0);
    EXPECT_LT(ms[0], 0);
    EXPECT_LT(ms[4], 0);
}

TEST(SplitLinesAtUserLines, CrossingsNearerFirstOnChosenLines) {
    auto split = [](FILL_PARAM& p) {
        auto* g = new GROUPLINE;
        for (auto [x, y] : {std::pair{75.0, 10.0}, {65.0, -10.0}, {15.0, 40.0}}) g->lstPoints.AddTail(dPOINT(x, y));
        p.lstUserSplits.AddTail(g);
        p.bUserSplitOn = 1;
    };
    // The split line crosses y = 0 at 70 first and at 55 after: inserted nearer one first.
    FILL_PARAM p;
    split(p);
    Lines l({0});
    g_SplitLinesAtUserLines(p, l.points, l.lines, 0);
    EXPECT_EQ(l.Row(0), (std::vector<double>{0, 55, 70, 100}));

    struct Case {
        BYTE mode;
        int alternate;
        std::vector<int> split;  // lines that get the crossings
    };
    // Kinds: 0, 7, 8, 2, 0, 0, 0 at y = 0, 10, ... The split line crosses y = 0..60.
    const Case cases[] = {
        {0, 0, {0, 1, 2, 4, 5, 6}},
        {1, 0, {2}},
        {1, 1, {1, 5}},
    };
    for (const Case& c : cases) {
        FILL_PARAM q;
        split(q);
        q.lstUserSplits.GetHead()->lstPoints.RemoveAll();
        q.lstUserSplits.GetHead()->lstPoints.AddTail(dPOINT(50, -5));
        q.lstUserSplits.GetHead()->lstPoints.AddTail(dPOINT(50, 65));
        q.bUserSplitAlternate = c.mode;
        Lines m({0, 7, 8, 2, 0, 0, 0});
        g_SplitLinesAtUserLines(q, m.points, m.lines, c.alternate);
        std::vector<int> got;
        for (int i = 0; i < 7; ++i)
            if (m.Row(i).size() == 3) got.push_back(i);
        EXPECT_EQ(got, c.split) << (int)c.mode << c.alternate;
    }

    // Switched off: nothing.
    FILL_PARAM off;
    split(off);
    off.bUserSplitOn = 0;
    Lines n({0});
    g_SplitLinesAtUserLines(off, n.points, n.lines, 0);
    EXPECT_EQ(n.Row(0).size(), 2u);
}

// The column of corner pieces chained into two travel runs and two row lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../src/fill_kinds.h"

using namespace tessaro;

namespace {

// Piece i of a straight column: pairs a_k = (x + 10k, 0), b_k = (x + 10k, 100).
struct Column {
    CRegionList regions;
    void Add(int m, bool cap = false) {
        auto* r = new tagRegionInfo;
        r->Index = (int)regions.GetCount();
        r->Cap = cap ? 1 : 0;
        for (int k = 0; k < m; ++k) {
            r->Side1.AddTail(dPOINT(x + 10.0 * k, 0));
            r->Side2.AddTail(dPOINT(x + 10.0 * k, 100));
        }
        x += 10.0 * m;
        regions.AddTail(r);
    }
    double x = 0;
};

SIDE_LOCATION At(int region, int position, BYTE side) {
    SIDE_LOCATION l;
    l.Region = region;
    l.Position = position;
    l.Side = side;
    return l;
}

std::vector<dPOINT> Vec(const CList<dPOINT>& l) {
    std::vector<dPOINT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Rows as "x+" (side 1 first) or "x-" (side 2 first); anything else as "?(x,y)".
std::string Rows(const CList<dPOINT>& rows) {
    std::string s;
    const std::vector<dPOINT> v = Vec(rows);
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        const dPOINT &p = v[i], &q = v[i + 1];
        if (!s.empty()) s += ' ';
        if (p.x == q.x && p.y == 0 && q.y == 100)
            s += std::to_string((int)p.x) + "+";
        else if (p.x == q.x && p.y == 100 && q.y == 0)
            s += std::to_string((int)p.x) + "-";
        else
            s += "?(" + std::to_string((int)p.x) + "," + std::to_string((int)p.y) + ")";
    }
    return s;
}

struct Built {
    CList<dPOINT> t1, t2, r1, r2;
};

void Build(Column& c, Built& b, SIDE_LOCATION s, SIDE_LOCATION e, double capRows = 0, double run = 50) {
    g_BuildRegionRows(c.regions, b.t1, b.t2, b.r1, b.r2, capRows, run, s, e);
}

}  // namespace

TEST(RegionRows, OneRegionGoesForwardOrBackwardByThePositions) {
    struct Case {
        int p, q;
        const char* rows1;
        const char* rows2;
    } cases[] = {
        {2, 4, "0+ 10+ 20+ 30+ 40+", "40-"},
        {0, 3, "0+ 0+ 10+ 20+ 30+", "40- 30-"},  // row 0 twice when the start is on it
        {2, 2, "0+ 10+ 20+", "40- 30- 20-"},       // equal positions go forwards
        {4, 1, "40- 30- 20- 10-", "0- 10-"},       // backwards: rows (b, a) towards the end
    };
    for (const Case& c : cases) {
        Column col;
        col.Add(5);
        Built b;
        Build(col, b, At(0, c.p, 1), At(0, c.q, 0));
        EXPECT_EQ(Rows(b.r1), c.rows1) << c.p << " " << c.q;
        EXPECT_EQ(Rows(b.r2), c.rows2) << c.p << " " << c.q;
    }
}

TEST(RegionRows, TravelRunsLoseTheirEnds) {
    // A run length far above the column leaves each travel list as its two ends before the drop.
    Column col;
    col.Add(5);
    Built b;
    Build(col, b, At(0, 2, 1), At(0, 1, 0), 0, 1e7);
    const std::vector<dPOINT> t1 = Vec(b.t1);
    ASSERT_EQ(t1.size(), 1u);  // travel1: start point kept, last dropped
    EXPECT_EQ(t1[0].x, 20);
    EXPECT_EQ(t1[0].y, 0);
    EXPECT_TRUE(b.t2.IsEmpty());  // travel2: both ends dropped

    // At a short run length the second travel runs along the middle between its dropped ends.
    Built s;
    Build(col, s, At(0, 2, 1), At(0, 1, 0), 0, 50);
    ASSERT_FALSE(s.t2.IsEmpty());
    for (const dPOINT& p : Vec(s.t2)) {
        EXPECT_GT(p.x, 10 - 1e-9);
        EXPECT_LT(p.x, 40);
    }
}

TEST(RegionRows, CapRegionsTakeHalfRowsFromTwoOverlapRows) {
    for (double capRows : {0.0, 1.9, 3.0}) {
        Column col;
        col.Add(3);
        col.Add(4, true);  // pairs at x = 30 .. 60
        col.Add(3);
        Built b;
        Build(col, b, At(0, 0, 1), At(2, 2, 0), capRows);
        const std::vector<dPOINT> r1 = Vec(b.r1);
        // After the start region's four rows the cap begins: with half rows (b_2, c_2), (b_1, c_1).
        ASSERT_GE(r1.size(), 10u);
        const bool halfRows = r1[8].x == 50 && r1[8].y == 100 && r1[9].x == 50 && r1[9].y == 50;
        EXPECT_EQ(halfRows, capRows >= 2) << capRows;
        // The cap's own rows follow all the same.
        CList<dPOINT> tail;
        for (size_t i = r1.size() - 14; i < r1.size(); ++i) tail.AddTail(r1[i]);
        EXPECT_EQ(Rows(tail), "30+ 40+ 50+ 60+ 70+ 80+ 90+");
    }
}

TEST(RegionRows, CapRuleByPositionInTheColumn) {
    {
        // A leading cap before the start region is sewn plain, forwards.
        Column col;
        col.Add(3, true);
        col.Add(3);
        col.Add(3);
        Built b;
        Build(col, b, At(1, 1, 1), At(2, 1, 0), 3);
        EXPECT_EQ(Rows(b.r1).substr(0, 11), "0+ 10+ 20+ ");
    }
    {
        // A trailing cap walked first by the backward pass takes the cap rule: half rows first.
        Column col;
        col.Add(3);
        col.Add(3);
        col.Add(4, true);  // x = 60 .. 90
        Built b;
        Build(col, b, At(1, 2, 1), At(0, 0, 0), 3);
        const std::vector<dPOINT> r1 = Vec(b.r1);
        ASSERT_GE(r1.size(), 2u);
        EXPECT_EQ(r1[0].x, 80);
        EXPECT_EQ(r1[0].y, 100);
        EXPECT_EQ(r1[1].x, 80);
        EXPECT_EQ(r1[1].y, 50);
    }
}

TEST(RegionRows, PieceWithoutPairIsPassedOver) {
    Column col;
    col.Add(3);
    col.Add(0);
    col.Add(3);
    Built b;
    Build(col, b, At(0, 0, 1), At(2, 2, 0));
    EXPECT_EQ(Rows(b.r1), "0+ 0+ 10+ 20+ 30+ 40+ 50+");
    EXPECT_EQ(Rows(b.r2), "50-");

    // A location on the empty piece moves onto the next piece with rows.
    Built c;
    Build(col, c, At(1, 0, 1), At(2, 2, 0));
    EXPECT_FALSE(c.r1.IsEmpty());
}

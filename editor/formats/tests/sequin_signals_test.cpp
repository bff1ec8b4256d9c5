#include <gtest/gtest.h>

#include <vector>

#include "formats/sequin_signals.h"
#include "formats/tests/machine_test_support.h"

using namespace machinetest;

namespace {

constexpr int kSequin[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
constexpr int kBead[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};

// Each stitch as (function code, second code, kind).
std::vector<std::vector<int>> Codes(const CStitchPosList& l)
{
    std::vector<std::vector<int>> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CStitchPos& s = l.GetNext(p);
        v.push_back({s.nFuncCode, s.nAttrCode, s.nStitchKind});
    }
    return v;
}

CStitchPosList Prepared(CStitchPosList l)
{
    g_PrepareSequinSignals(l, kSequin, kBead);
    return l;
}

}  // namespace

TEST(SequinSignals, CombinationsBecomeDropRuns)
{
    // B C inside a section: a drop and five more without movement, at the stitch's place.
    CStitchPosList l = Prepared(List({S(0, 0, 9), S(50, 0, 0, 47), S(90, 0, 10)}));
    EXPECT_EQ(Codes(l), (std::vector<std::vector<int>>{
                            {9, 0, 1}, {0, 30, 1}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {10, 0, 1}}));
    for (const CStitchPos& s : Vec(l)) {
        if (s.nStitchKind == 5) {
            EXPECT_EQ(s.x, 50);
        }
    }
    // The replace tables: sequin 34 is A B (3 records), bead 81 is D (8 records).
    EXPECT_EQ(Prepared(List({S(0, 0, 9, 34), S(0, 0, 10)})).GetCount(), 1 + 2 + 1);
    EXPECT_EQ(Prepared(List({S(0, 0, 9), S(0, 0, 0, 81), S(0, 0, 10)})).GetCount(), 1 + 8 + 1);
    EXPECT_EQ(Prepared(List({S(0, 0, 9), S(0, 0, 0, 55), S(0, 0, 10)})).GetCount(), 1 + 15 + 1);
    // Outside a section a combination is cleared; other codes stay.
    EXPECT_EQ(Codes(Prepared(List({S(0, 0, 0, 47), S(0, 0, 0, 24)}))),
              (std::vector<std::vector<int>>{{0, 0, 1}, {0, 24, 1}}));
}

TEST(SequinSignals, RedundantSignalsAndEmptyPairs)
{
    // A second on loses its code; off straight before on goes with it; a jump between keeps both.
    EXPECT_EQ(Codes(Prepared(List({S(0, 0, 9), S(1, 0, 9), S(2, 0)}))),
              (std::vector<std::vector<int>>{{9, 0, 1}, {0, 0, 1}, {0, 0, 1}}));
    EXPECT_EQ(Codes(Prepared(List({S(0, 0, 9), S(1, 0, 0, 30), S(2, 0, 10), S(3, 0), S(4, 0, 11), S(5, 0, 12)}))),
              (std::vector<std::vector<int>>{{9, 0, 1}, {0, 30, 1}, {0, 0, 1}, {12, 0, 1}}));
    EXPECT_EQ(Prepared(List({S(0, 0, 9), S(2, 0, 10), S(3, 0, 0, 0, 2), S(4, 0, 9), S(5, 0, 10)})).GetCount(), 5);
    // A lone off is dropped to a plain stitch.
    EXPECT_EQ(Codes(Prepared(List({S(0, 0, 12)}))), (std::vector<std::vector<int>>{{0, 0, 1}}));
}

TEST(SequinSignals, MergeDrops)
{
    // Inside a section a jump and the drops after it become one stitch with the combination.
    CStitchPosList l = List({S(0, 0, 9), S(5, 0, 0, 0, 2), S(5, 0, 0, 0, 5), S(5, 0, 0, 0, 5), S(5, 0, 0, 0, 5),
                             S(5, 0, 0, 0, 5), S(5, 0, 0, 0, 5), S(9, 0, 0, 0, 5), S(9, 0, 10), S(9, 0, 0, 0, 5)});
    g_MergeSequinDrops(l);
    EXPECT_EQ(Codes(l), (std::vector<std::vector<int>>{{9, 0, 1}, {0, 48, 1}, {10, 0, 1}, {0, 0, 5}}));
    // Runs of 16 or more keep their code.
    CStitchPosList big = List({S(0, 0, 9, 0, 5)});
    for (int i = 0; i < 15; ++i) big.AddTail(S(0, 0, 0, 24, 5));
    g_MergeSequinDrops(big);
    EXPECT_EQ(Codes(big), (std::vector<std::vector<int>>{{9, 0, 1}}));
    // Outside a section nothing merges.
    CStitchPosList off = List({S(0, 0, 0, 0, 2), S(0, 0, 0, 0, 5)});
    g_MergeSequinDrops(off);
    EXPECT_EQ(off.GetCount(), 2);
}

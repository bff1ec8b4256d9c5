// Seeded random regions through the grouping export: nothing fails, the same input gives the same
// column lines, and every column line has the record's shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <random>

#include "cambrin/group_complex.h"
#include "engine.h"
#include "test_support.h"

using namespace cambrin;

namespace {

// A star-shaped ring around (cx, cy) in design units, optionally with cubic edges and reversed.
void AddStar(cambrin_test::Region& region, std::mt19937& rng, double cx, double cy, double rMin, double rMax,
             bool cubic, bool reverse) {
    std::uniform_int_distribution<int> count(3, 16);
    std::uniform_real_distribution<double> jit(0.0, 0.6), rad(rMin, rMax);
    const int n = count(rng);
    std::vector<CTPoint> p;
    for (int k = 0; k < n; ++k) {
        // Jitter stays below 0.6 of a step, so the angles keep rising and the corners stay in
        // order round the centre. With n = 4 a step is 90 degrees, and corner 1 falls between 90
        // and 144.
        const double t = 2 * M_PI * (k + jit(rng)) / n, r = rad(rng);
        const CTPoint corner((int)std::lround(cx + r * std::cos(t)), (int)std::lround(cy + r * std::sin(t)));
        p.push_back(corner);
        // Each even corner is followed by two control points, which makes the edge to the next
        // corner a cubic. With n = 5, corners 0, 2 and 4 get them, 11 points in all, and the
        // closing edge is curved as well.
        if (cubic && k % 2 == 0) {
            const double t2 = 2 * M_PI * (k + 0.5) / n;
            for (double f : {0.9, 1.1})
                p.emplace_back((int)std::lround(cx + r * f * std::cos(t2)), (int)std::lround(cy + r * f * std::sin(t2)),
                               TPOINT_CONTROL);
        }
    }
    // With an odd n and cubic edges the list ends on two control points, so reversing puts them in
    // front and the loop below has to move them to the back.
    if (reverse) std::reverse(p.begin(), p.end());
    // A list starts on a node, never on a control point.
    while (p.front().nType == TPOINT_CONTROL) std::rotate(p.begin(), p.begin() + 1, p.end());
    region.owned.push_back(std::make_unique<CComplexline>());
    for (const CTPoint& q : p) region.owned.back()->m_listPoint.AddTail(q);
    region.list.AddTail(region.owned.back().get());
}

// Each line gives three entries in a fixed order, rail 1, rail 2 and directions, so line i fills
// entries 3i to 3i + 2. The lines are only read and still belong to the caller.
std::vector<std::vector<CTPoint>> Flatten(CTypedPtrList<CObList, CTwainline*>& lines) {
    std::vector<std::vector<CTPoint>> all;
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CTwainline* line = lines.GetNext(p);
        for (auto* list : {&line->m_listRail1, &line->m_listRail2, &line->m_listDirection}) {
            std::vector<CTPoint> v;
            for (POSITION q = list->GetHeadPosition(); q;) v.push_back(list->GetNext(q));
            all.push_back(v);
        }
    }
    return all;
}

}  // namespace

// Names in a folder that could be inspection pictures (the old name had backslashes in it).
std::set<std::string> Pictures(const std::filesystem::path& dir) {
    std::set<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.find('\\') != std::string::npos || e.path().extension() == ".bmp") names.insert(n);
    }
    return names;
}

// 1,000 regions in four shards of 250, so that they run side by side.
class GroupingRandom : public ::testing::TestWithParam<int> {};

TEST_P(GroupingRandom, RegionsGroupAlikeTwiceAndColumnsHaveTheirShape) {
    unsetenv("CAMBRIN_INSPECT_DIR");
    const auto cwd = std::filesystem::current_path(), tmp = std::filesystem::temp_directory_path();
    const auto cwdBefore = Pictures(cwd), tmpBefore = Pictures(tmp);
    // Shards 0 to 3 use seeds 99 to 102, so each draws its own regions and a failing round can be
    // repeated.
    std::mt19937 rng(99 + GetParam());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int columns = 0, regions = 0;
    for (int round = 0; round < 250; ++round) {
        // The exponent is uniform, not the size: 0 gives 5000, 0.5 about 27400 and 1 would give
        // 150000.
        const double size = 5000 * std::pow(30.0, unit(rng));  // 5 to 150 mm, as many small as large
        const double cx = (unit(rng) * 2 - 1) * 1e8, cy = (unit(rng) * 2 - 1) * 1e8;
        const bool bar = unit(rng) < 0.3;
        cambrin_test::Region region;
        if (bar) {
            const int w = (int)size, h = (int)(size * (0.1 + 0.2 * unit(rng)));
            region.AddRect((int)cx, (int)cy, (int)cx + w, (int)cy + h);
        } else {
            AddStar(region, rng, cx, cy, size * 0.3, size * 0.5, unit(rng) < 0.3, unit(rng) < 0.5);
            const int holes = (int)(unit(rng) * 4);
            for (int h = 0; h < holes; ++h) {
                // A hole reaches at most 0.15 + 0.08 = 0.23 of the size from the centre, inside
                // the outer corners at 0.3 or more. Outer edges can pass closer than their corners
                // and holes can overlap, so rings may cross.
                const double a = 2 * M_PI * unit(rng), r = size * 0.15 * unit(rng);
                AddStar(region, rng, cx + r * std::cos(a), cy + r * std::sin(a), size * 0.02, size * 0.08, false,
                        unit(rng) < 0.5);
            }
        }
        CTypedPtrList<CObList, CTwainline*> first, second;
        g_GroupComplexToTwain(nullptr, region.list, first);
        g_GroupComplexToTwain(nullptr, region.list, second);
        ASSERT_EQ(first.GetCount(), second.GetCount()) << round;
        columns += (int)first.GetCount();
        regions += first.IsEmpty() ? 0 : 1;
        // Every call must leave one entry in the application's list, so two calls make 2. The
        // clear that follows has to empty it, or the next round would count 4.
        EXPECT_EQ(g_CambrinApp().m_listComplexToTwain.GetCount(), 2) << round;
        g_ClearComplexToTwain();
        // The lines are read after the clear, so they must not depend on what the application's
        // list held.
        const auto a = Flatten(first), b = Flatten(second);
        ASSERT_EQ(a.size(), b.size()) << round;
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].size(), b[i].size()) << round;
            for (size_t k = 0; k < a[i].size(); ++k)
                ASSERT_TRUE(a[i][k].x == b[i][k].x && a[i][k].y == b[i][k].y && a[i][k].nType == b[i][k].nType)
                    << round;
        }
        for (POSITION p = first.GetHeadPosition(); p;) {
            CTwainline* line = first.GetNext(p);
            EXPECT_FALSE(line->m_listRail1.IsEmpty()) << round;
            EXPECT_FALSE(line->m_listRail2.IsEmpty()) << round;
            // Direction points come in twos, so an odd count would mean half a pair.
            EXPECT_EQ(line->m_listDirection.GetCount() % 2, 0) << round;
            EXPECT_TRUE(line->m_listReserved.IsEmpty()) << round;
        }
        for (auto* list : {&first, &second})
            while (!list->IsEmpty()) delete list->RemoveHead();
    }
    // Most regions come back as columns.
    EXPECT_GT(regions, 150) << columns;
    // Comparing with the names taken before the rounds lets pictures that were already there pass;
    // only a change in the set fails.
    EXPECT_EQ(Pictures(cwd), cwdBefore);
    EXPECT_EQ(Pictures(tmp), tmpBefore);
}

INSTANTIATE_TEST_SUITE_P(Shards, GroupingRandom, ::testing::Values(0, 1, 2, 3));

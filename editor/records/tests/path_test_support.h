// Point lists written out as tables for the path helper tests, and their checks.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace {

inline CList<CTPoint, CTPoint> Path(std::initializer_list<CTPoint> pts) {
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

inline std::vector<CTPoint> Points(const CList<CTPoint, CTPoint>& list) {
    std::vector<CTPoint> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

// Each expected point as x, y, kind.
inline void ExpectPath(const CList<CTPoint, CTPoint>& list, std::initializer_list<std::array<int, 3>> expected) {
    std::vector<CTPoint> v = Points(list);
    ASSERT_EQ(v.size(), expected.size());
    size_t i = 0;
    for (const auto& e : expected) {
        EXPECT_EQ(v[i].x, e[0]) << "point " << i;
        EXPECT_EQ(v[i].y, e[1]) << "point " << i;
        EXPECT_EQ(v[i].nType, e[2]) << "point " << i;
        ++i;
    }
}

}  // namespace

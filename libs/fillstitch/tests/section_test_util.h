// Helpers of the section generator tests: row lists, straight sections and list views.
#pragma once

#include <cmath>
#include <vector>

#include "../src/section_stitches.h"

namespace sectiontest {

inline std::vector<STITCH_PT> SVec(const CList<STITCH_PT>& list) {
    std::vector<STITCH_PT> out;
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
    return out;
}

inline std::vector<dPOINT> DVec(const CList<dPOINT>& list) {
    std::vector<dPOINT> out;
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
    return out;
}

inline CList<STITCH_PT> Rows(const std::vector<std::pair<double, double>>& pts) {
    CList<STITCH_PT> list;
    for (const auto& p : pts) list.AddTail(STITCH_PT(p.first, p.second, 0, 1));
    return list;
}

// count horizontal rows of the given length, y = spacing x i, alternating in direction.
inline CList<STITCH_PT> Serpentine(int count, double length, double spacing) {
    CList<STITCH_PT> list;
    for (int i = 0; i < count; ++i) {
        const double y = spacing * i;
        list.AddTail(STITCH_PT(i % 2 ? length : 0.0, y, 0, 1));
        list.AddTail(STITCH_PT(i % 2 ? 0.0 : length, y, 0, 1));
    }
    return list;
}

// Two straight paired sides: (step i, 0) and (step i, width), i = 0 .. count - 1.
inline void Straight(int count, double step, double width, CList<dPOINT>& a, CList<dPOINT>& b) {
    for (int i = 0; i < count; ++i) {
        a.AddTail(dPOINT(step * i, 0.0));
        b.AddTail(dPOINT(step * i, width));
    }
}

inline double Dist(const STITCH_PT& a, const STITCH_PT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace sectiontest

// Helpers shared by the library's sources; not exported.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

#include <climits>
#include <cmath>
#include <vector>

namespace quorith_internal {

typedef CList<CTPoint, CTPoint> PtList;
typedef std::vector<CTPoint> Vec;

// The library's rounding rule (g_FloatToInt), inline for the hot loops: 0.500001 away from zero,
// truncated; values outside int32 go to the nearest end and NaN to 0.
inline int Rnd(double x) {
    if (x >= 0) {
        double v = x + 0.500001;
        return v >= 2147483647.0 ? INT_MAX : (int)v;
    }
    if (std::isnan(x)) return 0;
    double v = x - 0.500001;
    return v <= -2147483648.0 ? INT_MIN : (int)v;
}

inline Vec ToVec(const PtList& l) {
    Vec v;
    v.reserve((size_t)l.GetCount());
    for (POSITION pos = l.GetHeadPosition(); pos;) v.push_back(l.GetNext(pos));
    return v;
}

inline void Assign(PtList& l, const Vec& v) {
    l.RemoveAll();
    for (const CTPoint& p : v) l.AddTail(p);
}

}  // namespace quorith_internal

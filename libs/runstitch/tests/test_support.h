// Helpers of the run library's tests: point tables in and out of lists.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "../src/runstitch_internal.h"

struct PointRow {
    double x, y;
    int kind = 0;
    int select = 0;
};

inline void AddPoints(CList<dPOINT>& list, std::initializer_list<PointRow> rows) {
    for (const PointRow& r : rows) list.AddTail(dPOINT(r.x, r.y, (BYTE)r.kind, (BYTE)r.select));
}

typedef std::pair<double, double> XyPair;
typedef std::vector<XyPair> XyList;

// Coordinates rounded to 1e-6, so that a computed point compares equal to a written one.
inline double Round6(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }
template <class P> XyPair Xy(const P& p) { return {Round6(p.x), Round6(p.y)}; }
template <class P> XyList Xys(const CList<P>& list) {
    XyList v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(Xy(list.GetNext(pos)));
    return v;
}

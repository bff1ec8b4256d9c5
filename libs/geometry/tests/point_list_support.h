// Small helpers the geometry tests share: point lists written as tables and checked point by point.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

typedef CList<CTPoint, CTPoint> PtList;

struct P {
    int x, y;
    int kind = 0;
    int sel = 0;
};

inline PtList Make(std::initializer_list<P> pts) {
    PtList l;
    for (const P& p : pts) l.AddTail(CTPoint(p.x, p.y, (BYTE)p.kind, (BYTE)p.sel));
    return l;
}

inline std::vector<CTPoint> Vec(const PtList& l) {
    std::vector<CTPoint> v;
    // GetNext returns the current element and moves pos on; pos turns null after the tail, so an
    // empty list gives an empty vector.
    for (POSITION pos = l.GetHeadPosition(); pos;) v.push_back(l.GetNext(pos));
    return v;
}

inline void ExpectPoints(const PtList& l, std::initializer_list<P> want) {
    std::vector<CTPoint> v = Vec(l);
    // ASSERT_EQ leaves this helper on a size mismatch, which keeps v[i] in range below. The
    // calling test carries on.
    ASSERT_EQ(v.size(), want.size());
    size_t i = 0;
    for (const P& w : want) {
        EXPECT_EQ(v[i].x, w.x) << "point " << i;
        EXPECT_EQ(v[i].y, w.y) << "point " << i;
        EXPECT_EQ(v[i].nType, w.kind) << "point " << i;
        EXPECT_EQ(v[i].bSelect, w.sel) << "point " << i;
        ++i;
    }
}

inline bool ThrowsInvalidArg(const std::function<void()>& f) {
    try {
        f();
    } catch (CInvalidArgException* e) {
        // MFC exceptions are caught by pointer and must be released with Delete. Exceptions of
        // other types pass through to the caller.
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace

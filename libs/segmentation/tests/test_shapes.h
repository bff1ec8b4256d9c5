// Small shapes and list helpers shared by the library's tests.
#pragma once

#include "common/records.h"
#include "quorith/quorith.h"

#include <memory>
#include <vector>

namespace test_shapes {

constexpr int kOrigin = 6000000;

inline CComplexline* NewLine(std::initializer_list<std::pair<int, int>> pts, BYTE hole = 0) {
    auto* line = new CComplexline;
    for (auto [x, y] : pts) line->m_listPoint.AddTail(CTPoint(x, y));
    line->m_bHole = hole;
    line->m_bClosed = 1;
    return line;
}

inline CComplexline* NewRect(int l, int t, int r, int b, BYTE hole = 0) {
    return NewLine({{l, t}, {r, t}, {r, b}, {l, b}}, hole);
}

// A closed Bezier ellipse inscribed in the rectangle.
inline CComplexline* NewEllipse(int l, int t, int r, int b, BYTE hole = 0) {
    auto* line = new CComplexline;
    g_EllipseToTBezier(l, t, r, b, line->m_listPoint);
    line->m_bHole = hole;
    line->m_bClosed = 1;
    return line;
}

inline CComplexline* NewCircle(int cx, int cy, int radius, BYTE hole = 0) {
    return NewEllipse(cx - radius, cy - radius, cx + radius, cy + radius, hole);
}

// Owns the lines of a caller's list for a test and frees them at the end.
template <class List>
struct ListOwner {
    List list;
    ~ListOwner() {
        for (POSITION pos = list.GetHeadPosition(); pos;) delete list.GetNext(pos);
    }
    std::vector<CComplexline*> Lines() {
        std::vector<CComplexline*> v;
        for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
        return v;
    }
};
using Lines = ListOwner<CTypedPtrList<CObList, CComplexline*>>;

inline std::vector<CTPoint> Points(const CList<CTPoint, CTPoint>& list) {
    std::vector<CTPoint> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

inline CRect FlatBounds(CComplexline& line) {
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(line.m_listPoint, flat, 1);
    return g_GetListBoundRect(flat);
}

}  // namespace test_shapes

// Small builders shared by the kernel tests.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "kernel_records.h"

namespace plorwin_test {
using plorwin::LINKLIST;
using plorwin::LINKNODE;
using plorwin::PointOf;
using plorwin::tagSunkenPoint;

// A list owning its points; freed on destruction.
struct PointList : LINKLIST {
    PointList() = default;
    PointList(std::initializer_list<std::pair<double, double>> pts) {
        for (auto [x, y] : pts) Add(x, y);
    }
    ~PointList() { RemoveAllPoints(); }
    // The list owns the new point, which the destructor frees through RemoveAllPoints, so a caller
    // may keep the returned node but must not delete it.
    LINKNODE* Add(double x, double y) { return AddTail(new tagSunkenPoint(tagSunkenPoint::At(x, y))); }
    std::vector<std::pair<double, double>> XY() const {
        std::vector<std::pair<double, double>> v;
        for (LINKNODE* n = Head; n; n = n->Next) v.emplace_back(PointOf(n)->x, PointOf(n)->y);
        return v;
    }
    // Steps i links on from Head: Node(0) and any negative i give the first node, while an i past
    // the end, or an empty list, gives null.
    LINKNODE* Node(int i) const {
        LINKNODE* n = Head;
        while (n && i-- > 0) n = n->Next;
        return n;
    }
};

inline CList<dPOINT> DList(std::initializer_list<dPOINT> pts) {
    CList<dPOINT> l;
    for (const dPOINT& p : pts) l.AddTail(p);
    return l;
}
}  // namespace plorwin_test

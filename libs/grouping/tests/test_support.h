// Small builders shared by the grouping tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "common/records.h"
#include "geometry.h"

namespace cambrin_test {

inline cambrin::DPointList Points(std::initializer_list<dPOINT> pts) {
    cambrin::DPointList l;
    for (const dPOINT& p : pts) l.AddTail(p);
    return l;
}

inline std::vector<dPOINT> Vec(const cambrin::DPointList& l) { return cambrin::g_ToVector(l); }

// Outlines in design units, owned here and listed for the engine.
struct Region {
    CTypedPtrList<CObList, CComplexline*> list;
    std::vector<std::unique_ptr<CComplexline>> owned;
    CComplexline& Add(std::initializer_list<CTPoint> pts) {
        owned.push_back(std::make_unique<CComplexline>());
        for (const CTPoint& p : pts) owned.back()->m_listPoint.AddTail(p);
        list.AddTail(owned.back().get());
        return *owned.back();
    }
    CComplexline& AddRect(int x0, int y0, int x1, int y1) {
        return Add({CTPoint(x0, y0), CTPoint(x1, y0), CTPoint(x1, y1), CTPoint(x0, y1)});
    }
};

}  // namespace cambrin_test

// The eight shape booleans on two outlines of up to 2,000 points each, both closed flags.
#include <cstdint>

#include "fuzz_support.h"
#include "zizodiviva/booleans.h"

namespace {

using BoolFn = void (*)(CList<CTPoint, CTPoint>&, int, CList<CTPoint, CTPoint>&, int,
                        CTypedPtrList<CObList, CComplexline*>&);
constexpr BoolFn kOps[] = {g_ShapeWeld,      g_ShapeFlatten,   g_ShapeIntersect, g_ShapeExclude,
                           g_ShapeFrontBack, g_ShapeBackFront, g_ShapeDivide,    g_ShapeCombine};

void FreeLines(CTypedPtrList<CObList, CComplexline*>& l) {
    while (!l.IsEmpty()) delete l.RemoveHead();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int op = in.ConsumeIntegralInRange<int>(0, 8);
    const int closedA = in.ConsumeBool() ? 1 : 0, closedB = in.ConsumeBool() ? 1 : 0;
    const bool narrow = in.ConsumeBool();
    CList<CTPoint, CTPoint> a, b;
    fuzzsupport::PointList(in, narrow, 2000, a);
    fuzzsupport::PointList(in, narrow, 2000, b);
    try {
        if (op == 8) {
            CList<CTPoint, CTPoint> first;
            g_ShapeBackFront(a, closedA, b, closedB, first);
        } else {
            CTypedPtrList<CObList, CComplexline*> out;
            kOps[op](a, closedA, b, closedB, out);
            FreeLines(out);
        }
    } catch (CInvalidArgException* e) {
        // A closed flag on an empty list is refused by design.
        e->Delete();
    }
    return 0;
}

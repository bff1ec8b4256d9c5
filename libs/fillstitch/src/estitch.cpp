// The E-stitch: a run along the first side with a spoke across to the second side and straight back
// from every row end.
#include <vector>

#include "row_pairing.h"

namespace tessaro {

void g_CreateEStitchRows(const CList<dPOINT>& side1, const CList<dPOINT>& side2, int runs, CList<STITCH_PT>& out) {
    const int k = runs + 1;
    CList<STITCH_PT> result;
    auto emit = [&](const dPOINT& p) { result.AddTail(STITCH_PT(p.x, p.y, 0, 1)); };
    POSITION p1 = side1.GetHeadPosition(), p2 = side2.GetHeadPosition();
    while (p1 && p2) {
        const dPOINT& p = side1.GetNext(p1);
        const dPOINT& q = side2.GetNext(p2);
        emit(p);
        emit(q);
        emit(p);
        if (!p1) break;
        if (k > 2) {
            CList<dPOINT> run;
            g_DivideSegmentIntoCount(p, side1.GetAt(p1), k, run);
            run.RemoveHead();
            run.RemoveTail();
            for (POSITION r = run.GetHeadPosition(); r;) emit(run.GetNext(r));
        }
    }
    out.AddTail(&result);
}

}  // namespace tessaro

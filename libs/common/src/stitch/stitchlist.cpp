/*
 * Appends point and stitch lists to one another, converting points to stitches, changing stitch
 * types and filling the gap between two stitches with a run. Destinations are added to, not
 * cleared. The functions that take and give the same list type build a copy first, so that a list
 * can be appended to itself.
 */
#include <cmath>
#include <vector>

#include "common/stitchgeom.h"
#include "common/stitchpoly.h"

namespace {

// Types outside 0 to 6 fall back to 0, which also keeps the cast to BYTE from wrapping.
BYTE StitchType(int type) { return (type >= 0 && type <= 6) ? (BYTE)type : 0; }

}  // namespace

void g_AppendDPointList(const CList<dPOINT>& source, CList<dPOINT>& destination, BYTE forward) {
    CList<dPOINT> copy;  // the source may be the destination itself
    if (forward) {
        for (POSITION pos = source.GetHeadPosition(); pos;) copy.AddTail(source.GetNext(pos));
    } else {
        for (POSITION pos = source.GetTailPosition(); pos;) copy.AddTail(source.GetPrev(pos));
    }
    destination.AddTail(&copy);
}

void g_AppendStitchList(const CList<STITCH_PT>& source, CList<STITCH_PT>& destination) {
    CList<STITCH_PT> copy;
    for (POSITION pos = source.GetHeadPosition(); pos;) copy.AddTail(source.GetNext(pos));
    destination.AddTail(&copy);
}

void g_DPointListToStitches(const CList<dPOINT>& source, int type, CList<STITCH_PT>& destination, BYTE forward) {
    auto make = [&](const dPOINT& p) {
        STITCH_PT s(p.x, p.y, StitchType(type), 1);
        // Carries over the mark that g_FlattenCubic20 puts on its tenth point.
        s.nAttrCode = p.bSelect == 4 ? 5 : 0;
        destination.AddTail(s);
    };
    if (forward) {
        for (POSITION pos = source.GetHeadPosition(); pos;) make(source.GetNext(pos));
    } else {
        for (POSITION pos = source.GetTailPosition(); pos;) make(source.GetPrev(pos));
    }
}

void g_RetypeStitchList(const CList<STITCH_PT>& source, int type, CList<STITCH_PT>& destination) {
    CList<STITCH_PT> copy;
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        STITCH_PT s = source.GetNext(pos);
        s.nStitchType = StitchType(type);
        s.nMark = 1;
        copy.AddTail(s);
    }
    destination.AddTail(&copy);
}

void g_AppendRunBetween(const STITCH_PT& a, const STITCH_PT& b, double step, CList<STITCH_PT>& out, double offset) {
    out.AddTail(a);
    if (step > 1e-6 && std::isfinite(step)) {
        double len = std::hypot(b.x - a.x, b.y - a.y);
        double d = len / step;
        double n = std::trunc(d);
        // Rounds to the nearest count, with halves going down. Length 10 and step 3 give 3, so
        // with no offset points fall at 3 and 6 and the last gap is 4; length 11 gives 4, with
        // points at 3, 6 and 9.
        if (d - n > 0.5) n += 1.0;
        if (n > 1e8) AfxThrowMemoryException();
        long long count = n >= 0.0 ? (long long)n : 0;
        dPOINT pa(a.x, a.y), pb(b.x, b.y);
        for (long long k = 1; k < count; ++k) {
            dPOINT p;
            // The spacing stays at step, so the stretch before b takes up the difference; offset
            // pulls the inner points back towards a.
            g_GetPointToward(pa, pb, (double)k * step - offset, p);
            out.AddTail(STITCH_PT(p.x, p.y));
        }
    }
    out.AddTail(b);
}

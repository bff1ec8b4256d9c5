// The fills that join their rows along the contours (straight line, grid styles, motif) on
// arbitrary regions: up to four contours of any coordinates, any direction and settings.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "fuzz_support.h"
#include "grid_fill.h"
#include "motif_fill.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool narrow = in.ConsumeBool();
    CList<dPOINT> points;
    FILL_REGION region;
    region.bRegionType = 6;
    double lo = 1e300, hi = -1e300;
    const int contours = in.ConsumeIntegralInRange<int>(1, 4);
    for (int c = 0; c < contours + 1 && in.remaining_bytes() > 0; ++c) {
        const bool direction = c == contours;
        const size_t n = direction ? 2 : in.ConsumeIntegralInRange<size_t>(0, 40);
        POSITION first = nullptr, last = nullptr;
        for (size_t i = 0; i < n; ++i) {
            const double x = fuzzsupport::Coord(in, narrow) / 100.0, y = fuzzsupport::Coord(in, narrow) / 100.0;
            lo = std::min({lo, x, y});
            hi = std::max({hi, x, y});
            last = points.AddTail(dPOINT(x, y, in.ConsumeIntegral<BYTE>() & 1));
            if (!first) first = last;
        }
        if (!first) continue;
        GROUP_INFO g;
        g.First = first;
        g.Last = last;
        g.bGroupKind = direction ? 2 : (c == 0 ? 0 : 1);
        g.bGroupFlag = direction ? 0 : 1;
        region.lstContours.AddTail(g);
    }
    // A region of more than a few centimetres is shrunk towards its lowest corner, which stays
    // where it was: the stitch lengths below are a design's own, and a region of kilometres would
    // only run out of time or memory on the stitches it asks for.
    constexpr double kMost = 655.36;  // 6.5 cm in the fills' 0.1 mm units
    if (hi - lo > kMost) {
        double x0 = 1e300, y0 = 1e300;
        for (POSITION p = points.GetHeadPosition(); p;) {
            const dPOINT& q = points.GetNext(p);
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
        }
        const double f = kMost / (hi - lo);
        lo = 1e300, hi = -1e300;
        for (POSITION p = points.GetHeadPosition(); p;) {
            dPOINT& q = points.GetNext(p);
            q.x = x0 + (q.x - x0) * f;
            q.y = y0 + (q.y - y0) * f;
            lo = std::min({lo, q.x, q.y});
            hi = std::max({hi, q.x, q.y});
        }
    }
    region.ptStart = dPOINT(fuzzsupport::Coord(in, true), fuzzsupport::Coord(in, true));
    region.ptEnd = dPOINT(fuzzsupport::Coord(in, true), fuzzsupport::Coord(in, true));

    FILL_PARAM fp{};
    fp.bCompensateOn = in.ConsumeBool();
    fp.bCompensateType = in.ConsumeIntegralInRange<BYTE>(0, 2);
    fp.dCompensateValue = in.ConsumeIntegralInRange<int>(-20, 20) / 10.0;
    STITCH_PARAM sp{};
    const double extent = hi > lo ? hi - lo : 0;
    CList<STITCH_PT> out;
    if (in.ConsumeBool()) {
        // Motif: every copy is clipped against whole contours, so rows and copies per row stay
        // at a few dozen over the region's extent.
        const double least = extent / 400.0;  // millimetres: a fortieth of the extent
        const int stitches = in.ConsumeIntegralInRange<int>(0, 12);
        for (int i = 0; i < stitches; ++i) {
            STITCH_PT st(in.ConsumeIntegralInRange<int>(-50, 50), in.ConsumeIntegralInRange<int>(-50, 50));
            st.nFuncCode = in.ConsumeIntegral<BYTE>();
            st.nAttrCode = in.ConsumeIntegral<BYTE>();
            sp.lstMotifStitches.AddTail(st);
        }
        sp.bMotifMode = in.ConsumeIntegralInRange<BYTE>(0, 2);
        sp.dMotifWidth = in.ConsumeIntegralInRange<int>(-10, 100) / 10.0;
        sp.dMotifHeight = in.ConsumeIntegralInRange<int>(-10, 100) / 10.0;
        sp.dMotifSpacingH = in.ConsumeIntegralInRange<int>(-10, 100) / 10.0;
        sp.dMotifSpacingV = in.ConsumeIntegralInRange<int>(-10, 100) / 10.0;
        // A step not above 1e-6 lays one copy per row; a pitch that small means 0.5 mm.
        if (sp.dMotifSpacingH > 1e-7) sp.dMotifSpacingH = std::max(sp.dMotifSpacingH, least);
        if (extent > 20.0) sp.dMotifSpacingV = std::max(sp.dMotifSpacingV, least);
        sp.bMotifArrangeH = in.ConsumeIntegralInRange<BYTE>(0, 3);
        sp.bMotifArrangeV = in.ConsumeIntegralInRange<BYTE>(0, 3);
        fp.bJumpMaxStitch10 = in.ConsumeIntegral<BYTE>();
        fp.bJumpLength10 = in.ConsumeIntegral<BYTE>();
        plorwin::g_CreateMotifStitch(points, region, fp, sp, out);
        return 0;
    }
    sp.GridTwoPasses = in.ConsumeIntegralInRange<BYTE>(0, 1);
    sp.bGridPointType = in.ConsumeIntegralInRange<BYTE>(0, 3);
    sp.bGridStitchLen10 = in.ConsumeIntegral<BYTE>();
    sp.dGridAngle2 = in.ConsumeIntegralInRange<int>(-360, 360);
    // About a hundred rows over the region's extent, so that one input stays quick under the
    // sanitizers: each row is cut against every contour, which gains a point at every crossing.
    sp.dGridSpacing = std::max(in.ConsumeIntegralInRange<int>(-5, 100) / 10.0, extent / 1000.0);
    plorwin::g_CreateGridLineFill(points, region, fp, sp, out);
    return 0;
}

// Helpers shared by the fill tests: stitch lists from tables, a star outline, and a scope that
// installs test entries in the routine table and puts the old ones back.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "../src/fill_dispatch.h"
#include "../src/fill_state.h"

namespace filltest {

struct Pt {
    double x, y;
    int type = 0;
};

inline CList<STITCH_PT> Stitches(const std::vector<Pt>& pts) {
    CList<STITCH_PT> list;
    for (const Pt& p : pts) list.AddTail(STITCH_PT(p.x, p.y, (BYTE)p.type, 1));
    return list;
}

inline std::vector<Pt> Points(const CList<STITCH_PT>& list) {
    std::vector<Pt> out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const STITCH_PT& s = list.GetNext(p);
        out.push_back({s.x, s.y, s.nStitchType});
    }
    return out;
}

inline std::vector<dPOINT> Vec(const CList<dPOINT>& list) {
    std::vector<dPOINT> out;
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
    return out;
}

inline POSITION At(CList<STITCH_PT>& list, int index) { return list.FindIndex(index); }

// An ellipse as the editor's star object hands it over: twelve points, four cubic quarter arcs,
// on-curve nodes of kind 2 and control points of kind 3, in design units.
inline CList<CTPoint, CTPoint> EllipseOutline(double cx, double cy, double rx, double ry, double rotation) {
    const double k = 0.5522847498307936;
    const double local[12][2] = {{1, 0},  {1, k},  {k, 1},  {0, 1},  {-k, 1}, {-1, k},
                                 {-1, 0}, {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}};
    CList<CTPoint, CTPoint> out;
    for (int i = 0; i < 12; ++i) {
        const double x = local[i][0] * rx, y = local[i][1] * ry;
        const double c = std::cos(rotation), s = std::sin(rotation);
        out.AddTail(CTPoint((int)std::lround(cx + x * c - y * s), (int)std::lround(cy + x * s + y * c),
                            i % 3 == 0 ? 2 : 3));
    }
    return out;
}

// Installs entries for one test and restores the library's table afterwards.
class RoutineScope {
public:
    RoutineScope() : m_saved(tessaro::g_FillRoutines()) {}
    ~RoutineScope() { tessaro::g_FillRoutines() = m_saved; }
    tessaro::FillRoutines& operator*() { return tessaro::g_FillRoutines(); }
    tessaro::FillRoutines* operator->() { return &tessaro::g_FillRoutines(); }

private:
    tessaro::FillRoutines m_saved;
};

// A handler that hands its arguments to whatever test installed a probe.
typedef std::function<void(CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&, CList<STITCH_PT>&)> Probe;
inline Probe& CurrentProbe() {
    static Probe probe;
    return probe;
}
inline void ProbeHandler(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                         CList<STITCH_PT>& out) {
    if (CurrentProbe()) CurrentProbe()(points, region, params, stitch, out);
}

// Every handler slot of both rows runs the probe.
inline void InstallProbe(tessaro::FillRoutines& r, Probe probe) {
    CurrentProbe() = std::move(probe);
    for (int i = 0; i < tessaro::kFillSlotCount; ++i) r.centric[i] = r.twain[i] = ProbeHandler;
}

}  // namespace filltest

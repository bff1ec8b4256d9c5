#include "basolin/underlay_line.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/records.h"
#include "underlay_geometry.h"

namespace basolin {

namespace {

constexpr std::int64_t kCoordLimit = std::int64_t(1) << 30;
// Past this the shrunk outlines vanish and the grown holes leave the int range for any region
// within the coordinate limit: the offsets could only give start and end.
constexpr double kDistanceLimit = 4294967296.0;

bool InRange(const CTPoint& p) { return std::llabs(p.x) <= kCoordLimit && std::llabs(p.y) <= kCoordLimit; }

std::vector<CTPoint> MakeLine(const CTypedPtrList<CObList, CComplexline*>& region, const CTPoint& start,
                              const CTPoint& end, double distance) {
    const std::vector<CTPoint> straight{CTPoint(start.x, start.y), CTPoint(end.x, end.y)};
    if (!std::isfinite(distance) || std::fabs(distance) > kDistanceLimit || !InRange(start) || !InRange(end))
        return straight;
    std::vector<PATH> paths;
    for (POSITION pos = region.GetHeadPosition(); pos;) {
        const CComplexline* line = region.GetNext(pos);
        if (!line || line->m_listPoint.IsEmpty()) continue;
        PATH path;
        path.reserve((size_t)line->m_listPoint.GetCount());
        for (POSITION p = line->m_listPoint.GetHeadPosition(); p;) {
            const CTPoint& pt = line->m_listPoint.GetNext(p);
            if (!InRange(pt)) return straight;
            path.emplace_back(pt);
        }
        paths.push_back(std::move(path));
    }
    if (paths.empty()) return straight;

    std::vector<POLYLINE> outlines = OffsetPaths(paths, -distance);
    paths.erase(paths.begin());
    for (POLYLINE& hole : OffsetPaths(paths, distance)) outlines.push_back(std::move(hole));
    return BuildLine(std::move(outlines), start, end);
}

}  // namespace

double round(double x) { return x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }

}  // namespace basolin

int CreateBasolin(const CTypedPtrList<CObList, CComplexline*>& region, CTPoint start, CTPoint end, double distance,
                  CList<CTPoint, CTPoint>& out) {
    // The line is appended only when whole; a failure inside leaves out as it was.
    const INT_PTR before = out.GetCount();
    try {
        for (const CTPoint& pt : basolin::MakeLine(region, start, end, distance)) out.AddTail(pt);
    } catch (CException* e) {
        e->Delete();
        while (out.GetCount() > before) out.RemoveTail();
    } catch (...) {
        while (out.GetCount() > before) out.RemoveTail();
    }
    return 0;
}

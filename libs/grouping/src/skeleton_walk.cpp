// Skeleton pixel walk: along unvisited neighbouring pixels until the branch ends or runs too far.
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine.h"

namespace cambrin {

namespace {

// -0.0 and 0.0 are one position.
double Key(double v) { return v == 0 ? 0.0 : v; }

}  // namespace

// A loop with the marks of one nested call per pixel: each step takes, of the unvisited pixels
// next to the current one, the first in list order.
int WalkSkeleton(const CXT_TPoint& s, const CXT_TPoint& c, XTPointList& pixels, double& maxDist, double limit,
                 CXT_TPoint* end) {
    std::vector<POSITION> nodes;
    nodes.reserve((size_t)pixels.GetCount());
    std::map<std::pair<double, double>, std::vector<size_t>> at;  // list indices per position, ascending
    for (POSITION p = pixels.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CXT_TPoint& px = pixels.GetNext(p);
        at[{Key(px.x), Key(px.y)}].push_back(nodes.size());
        nodes.push_back(here);
    }
    const int offsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    CXT_TPoint current = c;
    for (;;) {
        if (2 * limit < maxDist) return 0;
        size_t best = nodes.size();
        for (const auto& o : offsets) {
            const auto found = at.find({Key(current.x + o[0]), Key(current.y + o[1])});
            if (found == at.end()) continue;
            for (size_t index : found->second) {
                if (index >= best) break;
                const CXT_TPoint& n = pixels.GetAt(nodes[index]);
                const bool isStart = std::fabs(n.x - s.x) < 1e-15 && std::fabs(n.y - s.y) < 1e-15 && n.nType == s.nType;
                if (n.nVisited == 0 && !isStart) {
                    best = index;
                    break;
                }
            }
        }
        if (best == nodes.size()) {
            if (end && !pixels.IsEmpty()) *end = current;
            return 1;
        }
        CXT_TPoint& n = pixels.GetAt(nodes[best]);
        n.nVisited = 1;
        maxDist = std::max(maxDist, (double)g_RoundHalfAway(std::hypot(n.x - s.x, n.y - s.y)));
        current = n;
    }
}

}  // namespace cambrin

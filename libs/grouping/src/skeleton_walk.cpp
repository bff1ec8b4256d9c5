// Skeleton pixel walk: along unvisited neighbouring pixels until the branch ends or runs too far.
#include <algorithm>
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

void WALK_PIXELS::Index() {
    at.clear();
    gone.assign(px.size(), 0);
    for (size_t i = 0; i < px.size(); ++i) at[{Key(px[i].x), Key(px[i].y)}].push_back(i);
}

// A loop with the marks of one nested call per pixel: each step takes, of the unvisited pixels
// next to the current one, the first in list order.
int g_WalkPixels(const CXT_TPoint& s, const CXT_TPoint& c, WALK_PIXELS& pixels, double& maxDist, double limit,
                 CXT_TPoint* end) {
    const int offsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    CXT_TPoint current = c;
    for (;;) {
        if (2 * limit < maxDist) return 0;
        size_t best = pixels.px.size();
        for (const auto& o : offsets) {
            const auto found = pixels.at.find({Key(current.x + o[0]), Key(current.y + o[1])});
            if (found == pixels.at.end()) continue;
            for (size_t index : found->second) {
                if (index >= best) break;
                if (pixels.gone[index]) continue;
                const CXT_TPoint& n = pixels.px[index];
                const bool isStart = std::fabs(n.x - s.x) < 1e-15 && std::fabs(n.y - s.y) < 1e-15 && n.nType == s.nType;
                if (n.nVisited == 0 && !isStart) {
                    best = index;
                    break;
                }
            }
        }
        if (best == pixels.px.size()) {
            bool any = false;
            for (char g : pixels.gone) any |= !g;
            if (end && any) *end = current;
            return 1;
        }
        CXT_TPoint& n = pixels.px[best];
        n.nVisited = 1;
        maxDist = std::max(maxDist, (double)g_RoundHalfAway(std::hypot(n.x - s.x, n.y - s.y)));
        current = n;
    }
}

int WalkSkeleton(const CXT_TPoint& s, const CXT_TPoint& c, XTPointList& pixels, double& maxDist, double limit,
                 CXT_TPoint* end) {
    WALK_PIXELS w;
    for (POSITION p = pixels.GetHeadPosition(); p;) w.px.push_back(pixels.GetNext(p));
    w.Index();
    const int result = g_WalkPixels(s, c, w, maxDist, limit, end);
    size_t i = 0;
    for (POSITION p = pixels.GetHeadPosition(); p; ++i) pixels.GetNext(p).nVisited = w.px[i].nVisited;
    return result;
}

}  // namespace cambrin

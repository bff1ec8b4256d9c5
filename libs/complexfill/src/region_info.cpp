/*
 * Turns fill groups into row regions in design units, puts the regions in sewing order and lays a
 * zigzag path through the rows of each. The steps are tied together by a region's Mode: measuring
 * the distance to a region sets it and building the path reads it, so a path has to be built
 * before the region is measured from another point. The region list holds bare pointers: a region
 * deletes its row records, but nothing here deletes the regions.
 */
#include "region_info.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quorith/numbers.h"

namespace plorwin {

namespace {

constexpr double kFar = 999999999999999.9;

// One kernel unit becomes 100 design units, so 12.5 gives 1250.
CTPoint Design(const tagSunkenPoint& p) { return CTPoint((int)g_FloatToInt(p.x * 100), (int)g_FloatToInt(p.y * 100)); }

double Dist(const CTPoint& a, const CTPoint& b) { return std::hypot((double)b.x - a.x, (double)b.y - a.y); }

}  // namespace

CRegionInfoData::~CRegionInfoData() {
    while (!Rows.IsEmpty()) delete Rows.RemoveHead();
}

void g_BuildRegionInfoList(LINKLIST& groups, CList<CRegionInfoData*>& regions) {
    for (LINKNODE* gn = groups.Head; gn; gn = gn->Next) {
        const FILL_GROUP& g = *DataOf<FILL_GROUP>(gn);
        if (!g.Rows.Head) continue;  // no rows: no start, no path
        auto* region = new CRegionInfoData;
        regions.AddTail(region);
        for (LINKNODE* rn = g.Rows.Head; rn; rn = rn->Next) {
            const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(rn);
            // A row that lacks an end is skipped, so a region can come out without rows although
            // its group had some. The functions below therefore check Rows again.
            if (!row.First || !row.Last) continue;
            auto* line = new CDirectLineData;
            region->Rows.AddTail(line);
            line->First = Design(*PointOf(row.First));
            line->Second = Design(*PointOf(row.Last));
        }
        for (LINKNODE* pn = g.Points.Head; pn; pn = pn->Next) region->Outline.AddTail(Design(*PointOf(pn)));
    }
}

CTPoint g_BuildRegionZigzag(CRegionInfoData* region) {
    region->Path.RemoveAll();
    const int mode = region->Mode;
    if (region->Rows.IsEmpty() || mode < 0 || mode > 3) return CTPoint(0, 0);
    std::vector<const CDirectLineData*> rows;
    for (POSITION p = region->Rows.GetHeadPosition(); p;) rows.push_back(region->Rows.GetNext(p));
    if (mode >= 2) std::reverse(rows.begin(), rows.end());
    // Modes 0 and 2 enter the first row taken at its first end, 1 and 3 at its second, and the
    // direction flips from row to row. With mode 1 and rows A, B, C the path is A second, A first,
    // B first, B second, C second, C first.
    const bool oddFirstEnd = mode == 0 || mode == 2;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool odd = i % 2 == 0;  // 1st, 3rd, ... as taken
        const bool firstEndFirst = odd == oddFirstEnd;
        region->Path.AddTail(firstEndFirst ? rows[i]->First : rows[i]->Second);
        region->Path.AddTail(firstEndFirst ? rows[i]->Second : rows[i]->First);
    }
    return region->Path.GetTail();
}

double g_DistanceToRegionStart(int kind, CRegionInfoData* region, CTPoint from) {
    if (region->Rows.IsEmpty()) return kFar;
    const CDirectLineData& first = *region->Rows.GetHead();
    const CDirectLineData& last = *region->Rows.GetTail();
    int mode = 0;
    double best = Dist(from, first.First);
    auto consider = [&](const CTPoint& p, int m) {
        const double d = Dist(from, p);
        // Equal distances keep the corner tried earlier, so a region with a single row never gets
        // mode 2 or 3.
        if (d < best) {
            best = d;
            mode = m;
        }
    };
    consider(first.Second, 1);
    if (kind != 2) {
        consider(last.First, 2);
        consider(last.Second, 3);
    }
    region->Mode = mode;
    return best;
}

void g_OrderRegionInfoList(int mode, CList<CRegionInfoData*>& regions, CTPoint start) {
    if (regions.IsEmpty()) return;
    std::vector<CRegionInfoData*> left;
    for (POSITION p = regions.GetHeadPosition(); p;) left.push_back(regions.GetNext(p));
    std::vector<CRegionInfoData*> order;
    if (mode == 0) {
        // The list's first region stays first whatever its distance; start only chooses its
        // corner.
        CRegionInfoData* firstRegion = left.front();
        left.erase(left.begin());
        g_DistanceToRegionStart(0, firstRegion, start);
        CTPoint at = g_BuildRegionZigzag(firstRegion);
        order.push_back(firstRegion);
        while (!left.empty()) {
            double best = kFar;
            // Regions without rows measure kFar and never beat it, so they are taken when nothing
            // else is left.
            size_t pick = 0;
            for (size_t i = 0; i < left.size(); ++i) {
                const double d = g_DistanceToRegionStart(0, left[i], at);
                if (d < best) {
                    best = d;
                    pick = i;
                }
            }
            // The pass above measured this region from the same point, so its Mode is the corner
            // that won.
            at = g_BuildRegionZigzag(left[pick]);
            order.push_back(left[pick]);
            left.erase(left.begin() + (long)pick);
        }
    } else if (mode == 1 || mode == 2) {
        // Picks the region that belongs last and turns the order round at the end. In mode 1,
        // first rows at y 5, 9, 7 are picked as 9, 7, 5 and come out as 5, 7, 9. Mode is not set
        // here, so the paths use the one each region already has.
        while (!left.empty()) {
            size_t pick = 0;
            for (size_t i = 1; i < left.size(); ++i) {
                const CTPoint& a = left[i]->Rows.IsEmpty() ? CTPoint() : left[i]->Rows.GetHead()->First;
                const CTPoint& b = left[pick]->Rows.IsEmpty() ? CTPoint() : left[pick]->Rows.GetHead()->First;
                const bool better = mode == 1 ? (a.y > b.y || (a.y == b.y && a.x > b.x))
                                              : (a.y < b.y || (a.y == b.y && a.x < b.x));
                if (better) pick = i;
            }
            g_BuildRegionZigzag(left[pick]);
            order.push_back(left[pick]);
            left.erase(left.begin() + (long)pick);
        }
        std::reverse(order.begin(), order.end());
    } else {
        return;
    }
    // Drops the pointers alone; the same regions go back in below.
    regions.RemoveAll();
    for (CRegionInfoData* r : order) regions.AddTail(r);
}

void g_ReverseRegionLines(CList<CRegionInfoData*>& regions) {
    for (POSITION p = regions.GetHeadPosition(); p;) {
        CRegionInfoData* r = regions.GetNext(p);
        if (r->Rows.GetCount() < 2) continue;
        // The row records move through this list and back, so the region still owns them. Path and
        // Mode stay as they were, and modes 0/1 and 2/3 now refer to the opposite rows.
        CList<CDirectLineData*> reversed;
        while (!r->Rows.IsEmpty()) reversed.AddHead(r->Rows.RemoveHead());
        r->Rows.AddTail(&reversed);
    }
}

}  // namespace plorwin

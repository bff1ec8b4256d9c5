// Row regions of the front ends that sew fill groups as plain zigzags: each group's rows as
// line records in design units, the region's outline, its path and the corner it starts from.
#pragma once

#include "afx.h"
#include "common/tpoint.h"
#include "kernel_records.h"

namespace plorwin {

struct CDirectLineData {
    CTPoint First;
    CTPoint Second;
};

struct CRegionInfoData {
    CList<CDirectLineData*> Rows;
    CList<CTPoint, CTPoint> Outline;
    CList<CTPoint, CTPoint> Path;
    int Mode = 0;  // start corner: 0/1 first row's first/second end, 2/3 last row's
    int Value1 = 0;
    int IsOutline = 0;  // 1: Path is a hole outline, sewn as a run

    CRegionInfoData() = default;
    ~CRegionInfoData();
    CRegionInfoData(const CRegionInfoData&) = delete;
    CRegionInfoData& operator=(const CRegionInfoData&) = delete;
};

// One region per fill group with rows (a group without rows makes none), appended.
void g_BuildRegionInfoList(LINKLIST& groups, CList<CRegionInfoData*>& regions);
// The path through the ends of the region's rows from its start corner; returns its last
// point. A region without rows, or with an unknown mode, gets an empty path and (0, 0).
CTPoint g_BuildRegionZigzag(CRegionInfoData* region);
// The distance from the point to the region's nearest start corner, which becomes its mode.
double g_DistanceToRegionStart(int kind, CRegionInfoData* region, CTPoint from);
// Mode 0 nearest chain from start, 1 by rising y, 2 by falling y; paths built on the way.
void g_OrderRegionInfoList(int mode, CList<CRegionInfoData*>& regions, CTPoint start);
void g_ReverseRegionLines(CList<CRegionInfoData*>& regions);

}  // namespace plorwin

// Estimate of the largest circle that fits inside a region (an outer outline and its holes),
// found by bisection: image to stitches decides by it between satin columns and a fill.
#pragma once

#include <vector>

#include "afx.h"
#include "afxcoll.h"
#include "common/records.h"

struct DPOINT_FLAGS {
    double x = 0, y = 0;
    BYTE bSelect = 0, nType = 0;
};
using DPolygon = std::vector<DPOINT_FLAGS>;

// Always 1; *radius is the estimate in design units, 0 when no circle was found.
int g_GetInscribedRadius(CTypedPtrList<CObList, CComplexline*>& outlines, int* radius);
bool g_IsInsideRegion(const DPOINT_FLAGS& p, const DPolygon& outer, const std::vector<DPolygon>& holes);
bool g_IsPointInPolygon2(const DPOINT_FLAGS& p, const DPolygon& polygon);
double g_DistToRegion(const DPOINT_FLAGS& p, const DPolygon& outer, const std::vector<DPolygon>& holes);
double g_DistToPolygon(const DPOINT_FLAGS& p, const DPolygon& polygon);

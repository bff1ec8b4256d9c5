// The stitch kernel as the fill routines use it: work records, parameter records, the call guard
// and the point and curve routines.
#pragma once

#include "afx.h"
#include "common/kernelguard.h"
#include "common/records.h"
#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "common/tpoint.h"

// Kernel routines not yet in the kernel's headers (kernel_pending.cpp until they land).
void g_CTPointListToDPointList(CList<CTPoint, CTPoint>& in, CList<dPOINT>& out);
void g_FlattenCurveDPointList(const CList<dPOINT>& in, BYTE closed, CList<dPOINT>& out);
bool g_GetSegmentCrossing(const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d, dPOINT& out);

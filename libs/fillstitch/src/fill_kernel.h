// The stitch kernel as the fill routines use it: work records, parameter records, the call guard
// and the point and curve routines.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/stitchkernel.h"
#include "common/tpoint.h"

// The whole stitch kernel: records, parameter records, the per-call guard and the routines.
#pragma once

#include "common/kernelguard.h"
#include "common/stitchgeom.h"
#include "common/stitchparam.h"
#include "common/stitchpoly.h"
#include "common/stitchrec.h"

// The one shaded-thread renderer of the design view. The view sets its light, brightness,
// contrast and thread width; the stitch and link painters only change its thread colour and
// draw with it.
#pragma once

#include "loomvue/3dview.h"

C3DView& g_GetShadedThreadView();

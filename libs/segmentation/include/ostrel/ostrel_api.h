// Export macro and shared includes of the segmentation library.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

#define OSTREL_API __attribute__((visibility("default")))

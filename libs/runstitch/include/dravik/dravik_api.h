// Export macro and shared includes of Dravik. Every exported function runs its body through
// g_KernelCall (common/kernelguard.h): the library's random numbers start from seed 1 on every
// call, and no exception leaves the library.
#pragma once

#include "afx.h"
#include "common/kernelguard.h"
#include "common/stitchparam.h"
#include "common/stitchrec.h"

#define DRAVIK_API __attribute__((visibility("default")))

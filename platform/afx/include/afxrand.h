// The C library's random numbers as the original program had them: 0 to 32767 from the classic
// 15-bit linear congruential generator, one state shared by every library.
#pragma once

#include "afxtypes.h"

#define AFX_RAND_MAX 32767

AFX_API int AfxRand();
AFX_API void AfxSrand(unsigned int seed);

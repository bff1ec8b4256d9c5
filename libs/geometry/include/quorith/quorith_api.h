// Export macro and shared includes of the geometry library.
#pragma once

#include <cmath>

#include "afx.h"
#include "common/tpoint.h"

#define QUORITH_API __attribute__((visibility("default")))

// pi as the library computes it while loading (2 * asin(1)), and 2 * pi.
inline const double QUORITH_PI = 2.0 * std::asin(1.0);
inline const double QUORITH_2PI = 2.0 * QUORITH_PI;

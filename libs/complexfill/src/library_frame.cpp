#include "library_frame.h"

#include <cmath>

// The outline and split-line records that cross this library's interface are the shared
// classes, compiled in with their own registration, so archives create them here by name.
#include "common/records.h"

namespace plorwin {

int g_RandomSwitch = 0;
const double g_Pi = 2 * std::asin(1.0);

}  // namespace plorwin

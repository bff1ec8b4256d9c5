// Values the library itself owns.
#pragma once

namespace plorwin {

// Random placement of the row marks: 0 off, else the seed of the current fill. The fill
// dispatcher sets it at the start of every fill call, so no fill depends on an earlier one.
extern int g_RandomSwitch;

// pi, computed when the library is loaded.
extern const double g_Pi;

}  // namespace plorwin

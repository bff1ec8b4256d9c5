#include "fill_state.h"

namespace tessaro {

thread_local int g_RandomSwitch = 0;

}  // namespace tessaro

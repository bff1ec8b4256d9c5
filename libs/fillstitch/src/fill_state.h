// State of one fill call.
#pragma once

namespace tessaro {

// The random-variation value: 0 unless the effect record of the current call switched random
// variation on. Every export sets it to 0 on entry and on return, so no call sees another's.
extern thread_local int g_RandomSwitch;

}  // namespace tessaro

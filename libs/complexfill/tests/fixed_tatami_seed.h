// The random-length tatami style seeds from the clock; a test that compares fills sets a fixed
// seed for its lifetime, so that the same fill draws the same lengths on every run and thread.
#pragma once

#include "tatami_fill.h"

namespace plorwin_test {

struct FixedTatamiSeed {
    FixedTatamiSeed() { plorwin::g_SetTatamiSeedSource([]() -> unsigned int { return 1; }); }
    ~FixedTatamiSeed() { plorwin::g_SetTatamiSeedSource(nullptr); }
    FixedTatamiSeed(const FixedTatamiSeed&) = delete;
    FixedTatamiSeed& operator=(const FixedTatamiSeed&) = delete;
};

}  // namespace plorwin_test

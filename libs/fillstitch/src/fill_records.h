// The editor's fill and effect records, as the entry points and the decoder read them.
#pragma once

#include "fill_kernel.h"

#include "common/params/effect_params.h"
#include "common/params/fill_params.h"

// The editor's fill and effect records, as the entry points and the decoder read them.
#pragma once

#include "fill_kernel.h"

// The editor's underlay layer and the kernel's work layer share a name; here the editor's goes
// by another, so both can be read in one place. Its layout is unchanged.
#define UNDERLAY_LAYER CEditorUnderlayLayer
#include "common/params/effect_params.h"
#undef UNDERLAY_LAYER
#include "common/params/fill_params.h"

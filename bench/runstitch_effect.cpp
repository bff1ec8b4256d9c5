// The effect record that the run benchmark hands to the export.
#include <memory>

#include "common/params/effect_params.h"

std::shared_ptr<CStitchEffect> MakeBenchEffect() { return std::make_shared<CStitchEffect>(); }

// Effect records for the tests, built in a file of their own: the export takes one by reference
// and never reads it.
#include <memory>

#include "common/params/effect_params.h"

std::shared_ptr<CStitchEffect> MakeTestEffect(bool changed) {
    auto e = std::make_shared<CStitchEffect>();
    if (changed) {
        e->m_bHasSequins = 1;
        e->m_nReseed = 7;
    }
    return e;
}

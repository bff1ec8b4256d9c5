#include "globals/resources.h"

// The texts of the property panels and the property sheet's pages: the built-in (Simplified
// Chinese) line and the English line of each id. Keep the two tables to the same ids.

namespace {

const NRV_STRING_ENTRY kBuiltin[] = {
    {0, nullptr},
};

const NRV_STRING_ENTRY kEnglish[] = {
    {0, nullptr},
};

}  // namespace

extern const NRV_STRING_AREA g_kPanelTexts;
const NRV_STRING_AREA g_kPanelTexts = {kBuiltin, sizeof(kBuiltin) / sizeof(kBuiltin[0]), kEnglish,
                                 sizeof(kEnglish) / sizeof(kEnglish[0])};

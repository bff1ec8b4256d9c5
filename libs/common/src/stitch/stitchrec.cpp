/*
 * Stores and reads a stitch's attribute code through one list of kept codes; others become 0,
 * except that a stored 2 reads as 12.
 */
#include "common/stitchrec.h"

#include <cmath>

namespace {

bool IsKeptCode(BYTE c) {
    return c == 0 || c == 3 || c == 5 || c == 6 || c == 12 || c == 13 || (c >= 30 && c <= 55) || c == 70 ||
           c == 80;
}

}  // namespace

void g_SetStitchCode(STITCH_PT& stitch, BYTE code) { stitch.nAttrCode = IsKeptCode(code) ? code : 0; }

BYTE g_GetStitchCode(const STITCH_PT& stitch) {
    BYTE c = stitch.nAttrCode;
    if (IsKeptCode(c)) return c;
    return c == 2 ? 12 : 0;
}

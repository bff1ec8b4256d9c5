#include "common/stitchrec.h"

#include <cmath>

namespace {

bool IsKeptCode(BYTE c) {
    return c == 0 || c == 3 || c == 5 || c == 6 || c == 12 || c == 13 || (c >= 30 && c <= 55) || c == 70 ||
           c == 80;
}

}  // namespace

// Without the library call while the result fits: adding and taking away 1.5 x 2^52 rounds to a
// whole number in the current rounding mode, as nearbyint does.
int g_RoundDesignUnit(double v) {
    const double d = v * 100.0;
    if (std::fabs(d) < 2147483647.0) return (int)((d + 6755399441055744.0) - 6755399441055744.0);
    return dPOINT::DesignUnit(v);
}

void g_StitchToStitchPos(const STITCH_PT& in, CStitchPos& out) {
    out.x = g_RoundDesignUnit(in.x);
    out.y = g_RoundDesignUnit(in.y);
    out.nEmbedObject = 0;
    out.nStitchType = (in.nStitchType >= 1 && in.nStitchType <= 6) ? in.nStitchType : 0;
    out.bSelected = 0;
    switch (in.nFuncCode) {
    case 4: out.nFuncCode = 8; break;
    case 8: out.nFuncCode = 9; break;
    case 9: out.nFuncCode = 10; break;
    default: out.nFuncCode = 0; break;
    }
    out.nAttrCode = in.nAttrCode;
    out.nStitchKind = (in.nMark == 0 || in.nMark == 2) ? in.nMark : 1;
    // The count is a signed byte: above 127 it is negative and gives 0.
    signed char count = (signed char)in.nCount;
    out.nNeedle = count > 0 ? (BYTE)(count - 1) : 0;
    out.bFirst = 0;
    out.bLast = 0;
}

void g_SetStitchCode(STITCH_PT& stitch, BYTE code) { stitch.nAttrCode = IsKeptCode(code) ? code : 0; }

BYTE g_GetStitchCode(const STITCH_PT& stitch) {
    BYTE c = stitch.nAttrCode;
    if (IsKeptCode(c)) return c;
    return c == 2 ? 12 : 0;
}

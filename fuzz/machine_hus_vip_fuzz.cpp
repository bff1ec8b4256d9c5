// Any bytes as a HUS file (first byte even) or a VIP file (odd): read, imported and previewed.
// A refusal is fine; a crash, a leak or a list touched on a refusal is not.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "afx.h"
#include "afxgdi.h"
#include "formats/hus_vip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool hus = (data[0] & 1) == 0;
    // A header may announce up to 16,777,216 stitches that a few bytes expand into; that many
    // points outgrow the fuzzer's memory limit without reaching any other code, so the run keeps
    // to a million.
    if (size >= 9) {
        const uint32_t stitches = data[5] | (data[6] << 8) | (data[7] << 16) | ((uint32_t)data[8] << 24);
        if (stitches > 1000000 && stitches <= 16777216) return 0;
    }
    BIN_FILE* f = g_BinOpenBytes(data + 1, size - 1);
    if (!f) return 0;
    CMdPointList points;
    CMdColorList colours;
    const int r = hus ? g_ReadHusStream(f, points, colours) : g_ReadVipStream(f, points, colours);
    g_BinClose(f);
    if (r != 0 && r != 1) std::abort();
    if (r == 0) {
        if (!points.IsEmpty() || !colours.IsEmpty()) std::abort();
        return 0;
    }
    if (!hus && colours.GetCount() > VIP_COLOR_MAX) std::abort();
    CStitchPosList stitches;
    const int converted = g_ConvertForeignPoints(points, stitches);
    if (converted ? stitches.GetCount() != points.GetCount() : !stitches.IsEmpty()) std::abort();
    CDC dc;
    int nColours = -1, nStitches = -1;
    std::unique_ptr<CBitmap> bitmap(
        g_DrawForeignPreview(points, &colours, &dc, CRect(0, 0, 48, 40), &nColours, &nStitches));
    if (bitmap && nStitches != (int)points.GetCount()) std::abort();
    return 0;
}

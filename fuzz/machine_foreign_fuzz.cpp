// Any bytes as a foreign stitch file of the format the first byte picks: read, imported and
// previewed. A refusal is fine; a crash, a leak or a list touched on a refusal is not.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "afx.h"
#include "afxgdi.h"
#include "formats/foreign_readers.h"
#include "formats/foreign_stitch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int format = data[0] % 7;
    BIN_FILE* f = g_BinOpenBytes(data + 1, size - 1);
    if (!f) return 0;
    CMdPointList points;
    CMdColorList colours;
    int r = 0;
    switch (format) {
    case 0: r = g_ReadExpStream(f, points); break;
    case 1: r = g_ReadPcsStream(f, points, colours); break;
    case 2: r = g_Read10oStream(f, points); break;
    case 3: r = g_ReadTapStream(f, points); break;
    case 4: r = g_ReadJefStream(f, points, colours); break;
    case 5: r = g_ReadSewStream(f, points, colours); break;
    default: r = g_ReadXxxStream(f, points, colours); break;
    }
    g_BinClose(f);
    if (r != 0 && r != 1) std::abort();
    if (r == 0) {
        if (!points.IsEmpty() || !colours.IsEmpty()) std::abort();
        return 0;
    }

    CStitchPosList stitches;
    const int converted = g_ConvertForeignPoints(points, stitches);
    if (converted ? stitches.GetCount() != points.GetCount() : !stitches.IsEmpty()) std::abort();

    CDC dc;
    int nColours = -1, nStitches = -1;
    std::unique_ptr<CBitmap> bitmap(
        g_DrawForeignPreview(points, format >= 4 ? &colours : nullptr, &dc, CRect(0, 0, 48, 40), &nColours, &nStitches));
    if (bitmap && nStitches != (int)points.GetCount()) std::abort();
    if (!bitmap && (nColours != -1 || nStitches != -1)) std::abort();
    return 0;
}

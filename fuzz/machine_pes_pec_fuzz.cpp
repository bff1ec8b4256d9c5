// Any bytes as a PES file (first byte even) or a PEC file (odd): read, imported and previewed.
// A refusal is fine; a crash, a leak or a list touched on a refusal is not.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "afx.h"
#include "afxgdi.h"
#include "formats/pes_pec.h"

// The first byte only picks the format; the reader gets the rest as a stream. The PES path works
// on blocks and the PEC path on flat point and colour lists, but both go through read, close,
// convert and preview, and abort when the results disagree with each other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool pes = (data[0] & 1) == 0;
    BIN_FILE* f = g_BinOpenBytes(data + 1, size - 1);
    if (!f) return 0;
    CDC dc;
    int nColours = -1, nStitches = -1;
    if (pes) {
        CPesBlockList blocks;
        const int r = g_ReadPesStream(f, blocks);
        g_BinClose(f);
        if (r != 0 && r != 1) std::abort();
        if (r == 0) {
            if (!blocks.empty()) std::abort();
            return 0;
        }
        size_t count = 0;
        for (const PES_BLOCK& b : blocks) {
            // The count stored in a block has to agree with its list, since the checks below add
            // up the list sizes.
            if (b.m_nStitches != (int)b.m_listStitch.size()) std::abort();
            count += b.m_listStitch.size();
        }
        CStitchPosList stitches;
        CList<int, int> palette;
        if (g_ConvertPesBlocks(blocks, stitches, palette)) {
            // A conversion yields one palette entry per block and may add stitches but not lose
            // any: blocks of 3 and 4 stitches need 2 entries and at least 7 stitches.
            if (palette.GetCount() != (INT_PTR)blocks.size() || stitches.GetCount() < (INT_PTR)count) std::abort();
        } else if (!stitches.IsEmpty() || !palette.IsEmpty()) {
            std::abort();
        }
        std::unique_ptr<CBitmap> bitmap(g_DrawPesPreview(blocks, &dc, CRect(0, 0, 48, 40), &nColours, &nStitches));
        if (bitmap && (nStitches != (int)count || nColours != (int)blocks.size())) std::abort();
        return 0;
    }
    CMdPointList points;
    CMdColorList colours;
    const int r = g_ReadPecStream(f, points, colours);
    g_BinClose(f);
    if (r != 0 && r != 1) std::abort();
    if (r == 0) {
        if (!points.IsEmpty() || !colours.IsEmpty()) std::abort();
        return 0;
    }
    CStitchPosList stitches;
    const int converted = g_ConvertForeignPoints(points, stitches);
    // Success must give one stitch per point, and failure must leave the list empty.
    if (converted ? stitches.GetCount() != points.GetCount() : !stitches.IsEmpty()) std::abort();
    std::unique_ptr<CBitmap> bitmap(g_DrawForeignPreview(points, &colours, &dc, CRect(0, 0, 48, 40), &nColours, &nStitches));
    if (bitmap && nStitches != (int)points.GetCount()) std::abort();
    return 0;
}

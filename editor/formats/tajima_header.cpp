/*
 * Turns a design's statistics into Tajima header values: counts are copied as they are, extents
 * and end position pass through one scaling helper, and the name comes from the output path.
 */
#include "formats/tajima_header.h"

#include "formats/preview/design_head.h"
#include "quorith/numbers.h"
#include "records/text_path_helpers.h"

namespace {

// Dividing by 100.0 keeps the fraction for the rounding: 250 gives 2.5 and so 3, where integer
// division would already have cut it to 2.
int Steps(int v) { return (int)g_FloatToInt(v / 100.0); }

}  // namespace

TAJIMA_HEADER g_MakeTajimaHeader(const CDesignInfo& info, const CString& outputPath)
{
    TAJIMA_HEADER h;
    h.m_nColorChanges = info.m_nColorChanges;
    h.m_nRight = Steps(info.m_nRight);
    h.m_nLeft = Steps(info.m_nLeft);
    h.m_nTop = Steps(info.m_nTop);
    h.m_nBottom = Steps(info.m_nBottom);
    h.m_nEndX = Steps(info.m_nEndX);
    h.m_nEndY = Steps(info.m_nEndY);
    h.m_nStitches = info.m_nStitches;
    g_SplitFullPath(outputPath.GetString(), &h.m_strName, nullptr, nullptr, nullptr, nullptr, nullptr);
    return h;
}

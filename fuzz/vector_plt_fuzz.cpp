// Any bytes as a plotter file in either dialect: parsed and previewed. A refused file keeps no
// polyline, and a kept one has points within the design's range.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "afx.h"
#include "afxgdi.h"
#include "formats/plt_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CReadPlt reader;
    if (!reader.LoadBytes(reinterpret_cast<const char*>(data), size)) {
        if (!reader.m_listPolyline.IsEmpty()) std::abort();
        return 0;
    }
    for (POSITION p = reader.m_listPolyline.GetHeadPosition(); p;) {
        const auto* line = static_cast<const CPolyLine*>(reader.m_listPolyline.GetNext(p));
        if (line->m_listPoint.IsEmpty()) std::abort();
        for (POSITION q = line->m_listPoint.GetHeadPosition(); q;) {
            const CPoint& c = line->m_listPoint.GetNext(q);
            const long long x = g_PlotterToDesign(c.x), y = g_PlotterToDesign(c.y);
            if (x > 1000000000LL || x < -1000000000LL || y > 1000000000LL || y < -1000000000LL) std::abort();
        }
    }
    CDC dc;
    std::unique_ptr<CBitmap> bitmap(reader.CreatePreviewBitmap(&dc, CRect(0, 0, 48, 40)));
    return 0;
}

// Any bytes as a DXF drawing: read, turned into outlines (both curve fittings) and previewed. A
// refusal is fine; a crash, a leak or an endless loop is not.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "afx.h"
#include "afxgdi.h"
#include "formats/dxf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDxfAdapter adapter;
    if (!adapter.ReadBytes(reinterpret_cast<const char*>(data), size)) return 0;
    std::vector<DXF_OUTLINE> outlines;
    if (g_MakeDxfOutlines(adapter, (int)(size & 1), outlines)) {
        for (const DXF_OUTLINE& o : outlines)
            if (o.points.IsEmpty()) std::abort();
    } else if (!outlines.empty()) {
        std::abort();
    }
    CDC dc;
    std::unique_ptr<CBitmap> bitmap(adapter.CreatePreviewBitmap(&dc, CRect(0, 0, 48, 40)));
    return 0;
}

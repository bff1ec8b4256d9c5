// Any bytes as an enhanced or (first byte odd) placeable Windows metafile: read and previewed.
// A refused file keeps no entity.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "afx.h"
#include "afxgdi.h"
#include "formats/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    CReadMeta reader;
    if (!reader.LoadBytes(data + 1, size - 1, data[0] & 1)) {
        if (!reader.m_listEntity.IsEmpty()) std::abort();
        return 0;
    }
    CList<CTPoint, CTPoint> pts;
    for (POSITION p = reader.m_listEntity.GetHeadPosition(); p;) reader.m_listEntity.GetNext(p)->GetPoints(pts);
    CDC dc;
    std::unique_ptr<CBitmap> bitmap(reader.CreatePreviewBitmap(&dc, CRect(0, 0, 48, 40)));
    return 0;
}

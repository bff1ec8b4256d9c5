// Any bytes as a pmf text: its values and the stitches they make.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "afx.h"
#include "formats/pmf_motif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<BYTE> text(data, data + size);
    const std::vector<long long> values = g_ReadPmfValues(text);
    if (values.size() > size) std::abort();
    CStitchPosList stitches;
    if (g_PmfValuesToStitches(values, stitches)) {
        if (stitches.GetCount() != (INT_PTR)((values.size() - 1) / 2)) std::abort();
    } else if (!stitches.IsEmpty()) {
        std::abort();
    }
    return 0;
}

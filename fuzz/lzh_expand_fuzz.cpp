// Any bytes as one compressed section: the first two bytes choose the output size (up to
// 65,535), the rest is the section. The expansion must stay inside its buffer (a guard byte
// after it must survive) and answer 0 or 1.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "afx.h"
#include "formats/lzh_expand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const size_t outSize = (size_t)data[0] | ((size_t)data[1] << 8);
    std::vector<BYTE> out(outSize + 1, 0xA7);
    const int r = g_ExpandHusData(data + 2, out.data(), size - 2, outSize, 10);
    if (r != 0 && r != 1) std::abort();
    if (out[outSize] != 0xA7) std::abort();
    return 0;
}

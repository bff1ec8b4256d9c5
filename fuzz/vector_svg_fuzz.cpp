// Any bytes as an SVG drawing: parsed into shape records. Every subpath holds 1 + 3k points.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/svg_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<SVG_SHAPE> shapes;
    if (!g_ReadSvgShapes(reinterpret_cast<const char*>(data), size, shapes)) {
        if (!shapes.empty()) std::abort();
        return 0;
    }
    for (const SVG_SHAPE& s : shapes) {
        if (s.paths.empty() || s.nFillKind < 0 || s.nFillKind > 3) std::abort();
        for (const SVG_SUBPATH& p : s.paths)
            if (p.points.size() < 4 || p.points.size() % 3 != 1) std::abort();
    }
    return 0;
}

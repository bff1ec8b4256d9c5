// The decoded glyph stream of one character, read into cells as the font reader does.
#include <cstdint>
#include <vector>

#include "chartemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> stream(data, data + size);
    stream.push_back(1);  // the end marker the reader adds
    CList<CCharCell, CCharCell> cells;
    CPoint p1, p2;
    bool error = false;
    BuildCharCells(stream, cells, p1, p2, error);
    return 0;
}

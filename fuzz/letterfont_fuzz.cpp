// Letter fonts: the same bytes as a ".let" file and as a compound file, every character read.
#include <cstdint>

#include "fuzz_support.h"
#include "glyphor/letters.h"

namespace {

void ReadEveryCharacter() {
    CList<UINT, UINT> codes;
    g_GetAllChartUnicode(codes);
    for (POSITION p = codes.GetHeadPosition(); p;) {
        const UINT code = codes.GetNext(p);
        g_IsCharAtLib(code);
        CList<CCharCell, CCharCell> cells;
        CPoint p1, p2;
        g_GetCharPath(code, cells, p1, p2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& root = fuzzsupport::ProgramFolder();
    const auto let = root / "letter" / "f.let";
    fuzzsupport::WriteFile(let, data, size);
    if (g_SetFontPathNameLet(L"f")) ReadEveryCharacter();
    if (gl_SetFontPathNameEsa(CString::FromUtf8(let.string()))) ReadEveryCharacter();
    return 0;
}

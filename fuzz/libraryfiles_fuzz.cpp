// The four library-file kinds, read from a temporary program folder.
#include <cstdint>

#include "fendral/libraryfiles.h"
#include "fuzz_support.h"

namespace {

// The same bytes are written as a motif, pattern, frame and tatami file, and each reader then
// looks its file up by bare name. Guarded swallows a thrown CException, so one refused file does
// not keep the next reader from running.
template <class Fn>
void Guarded(Fn fn) {
    try {
        fn();
    } catch (CException* e) {
        e->Delete();
    }
}

void FreeSplits(CDefinedSplitList& l) {
    while (!l.IsEmpty()) delete l.RemoveHead();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& root = fuzzsupport::ProgramFolder();
    fuzzsupport::WriteFile(root / "theme" / "f" / "m.mif", data, size);
    fuzzsupport::WriteFile(root / "pattern" / "p.pat", data, size);
    fuzzsupport::WriteFile(root / "Frame" / "p.fae", data, size);
    fuzzsupport::WriteFile(root / "Tatami" / "t.ttm", data, size);

    CList<CStitchPos, CStitchPos> stitches;
    Guarded([&] { g_GetMotifFile(stitches, L"f", L"m"); });
    CDefinedSplitList splits;
    Guarded([&] { g_GetPatternFile(splits, L"p"); });
    // Runs even if the reader threw halfway, so entries already added are freed and the frame
    // reader starts with an empty list.
    FreeSplits(splits);
    Guarded([&] { g_GetFrameFile(splits, L"p"); });
    FreeSplits(splits);
    int count = 0, offsets[24] = {};
    Guarded([&] { g_GetTatamiFile(count, offsets, L"t"); });
    return 0;
}

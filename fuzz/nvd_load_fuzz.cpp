// Any bytes as a design file into a fresh model: a refusal is fine, a crash or leak is not. What
// loads must save, load back and save to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "afx.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"

namespace {

std::vector<BYTE> Save(CNrvStyle& s)
{
    CMemFile f;
    g_WriteDesignTo(&s, f);
    return f.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile in(data, (UINT)size);
    CNrvStyle first;
    if (g_LoadDesignFrom(&first, in) != DesignFileLoad::Read) return 0;
    const std::vector<BYTE> a = Save(first);

    CMemFile again(a.data(), (UINT)a.size());
    CNrvStyle second;
    if (g_LoadDesignFrom(&second, again) != DesignFileLoad::Read) std::abort();  // our own file must load
    if (Save(second) != a) std::abort();
    return 0;
}

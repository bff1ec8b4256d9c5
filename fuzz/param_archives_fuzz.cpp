// Any bytes as one of the parameter files of the program folder's "cfgpara" folder (the first
// byte picks the file): a refusal is fine, a crash or leak is not. A template that loads must
// write and load back.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "params/param_archives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::filesystem::path folder = fuzzsupport::ProgramFolder() / "cfgpara";
    static const char* const kNames[] = {"stitchpara.ini", "sequinpara.ini", "beadpara.ini"};
    const int which = data[0] % 3;
    fuzzsupport::WriteFile(folder / kNames[which], data + 1, size - 1);
    if (which == 1) {
        CSequinInfo table[SEQUIN_DEVICE_COUNT];
        g_LoadSequinTable(table);
        return 0;
    }
    if (which == 2) {
        CBeadInfo table[SEQUIN_DEVICE_COUNT];
        g_LoadBeadTable(table);
        return 0;
    }
    STITCH_DEFAULTS defaults;
    if (g_LoadStitchDefaults(defaults) != ParamFileLoad::Loaded) return 0;
    if (g_SaveStitchDefaults([] { return true; }, nullptr) != ParamFileSave::Written) std::abort();
    STITCH_DEFAULTS again;
    if (g_LoadStitchDefaults(again) != ParamFileLoad::Loaded) std::abort();
    return 0;
}

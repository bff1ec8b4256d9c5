// Helpers shared by the fuzz targets.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "afx.h"
#include "afxpath.h"
#include "common/tpoint.h"

namespace fuzzsupport {

// A temporary program folder for the whole run, removed at exit.
inline const std::filesystem::path& ProgramFolder() {
    static const std::filesystem::path root = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nrv-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        std::filesystem::path p(tmpl);
        AfxSetProgramFolderOverride(CString::FromUtf8(p.string() + "/"));
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ProgramFolder(), ec);
        });
        return p;
    }();
    return root;
}

inline void WriteFile(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
}

// Coordinates: every other input takes 16-bit values, so that the engines' ordinary paths are
// fuzzed for speed as well as the far ends of the int range.
inline int Coord(FuzzedDataProvider& in, bool narrow) {
    return narrow ? (int)in.ConsumeIntegral<int16_t>() : in.ConsumeIntegral<int32_t>();
}

// A point list of up to maxPoints points with arbitrary node kinds.
inline void PointList(FuzzedDataProvider& in, bool narrow, size_t maxPoints, CList<CTPoint, CTPoint>& out) {
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, maxPoints);
    for (size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        const int x = Coord(in, narrow);
        const int y = Coord(in, narrow);
        const BYTE kind = in.ConsumeIntegral<BYTE>() & 7;
        out.AddTail(CTPoint(x, y, kind));
    }
}

}  // namespace fuzzsupport

// Any bytes as a DST, DSB, DSZ and TBF file: a refusal is fine; what is read lies within the
// widest design a file may hold, centred on the design origin, and the caller's list is never
// touched on a refusal.
#include <cstdint>
#include <cstdlib>

#include "afx.h"
#include "formats/dsb_dsz_tbf.h"
#include "formats/dst_file.h"
#include "formats/machine_stitches.h"
#include "model/nrvstyle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    typedef int (*Reader)(const BYTE*, size_t, CStitchPosList&);
    for (Reader read : {g_ReadDstData, g_ReadDsbData, g_ReadDszData, g_ReadTbfData}) {
        CStitchPosList out;
        out.AddTail(CStitchPos(7, 7));
        const int r = read(data, size, out);
        if (r != 0 && r != 1) std::abort();
        if (out.GetHead().x != 7 || out.GetHead().y != 7) std::abort();
        if (r == 0) {
            if (out.GetCount() != 1) std::abort();
            continue;
        }
        if (out.GetCount() < 2) std::abort();
        bool sentinel = true;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const CStitchPos& s = out.GetNext(p);
            if (sentinel) {
                sentinel = false;
                continue;
            }
            const long long dx = (long long)s.x - DESIGN_ORIGIN, dy = (long long)s.y - DESIGN_ORIGIN;
            if (dx > MACHINE_SPAN_MAX || -dx > MACHINE_SPAN_MAX || dy > MACHINE_SPAN_MAX || -dy > MACHINE_SPAN_MAX)
                std::abort();
        }
    }
    return 0;
}

// Bytes become a stitch list (positions and machine codes), which the DST, DSB and DSZ writers
// write and the matching readers read back: every file our writers make must read, and its last
// stitch must land where the list's last written stitch is, in 0.1 mm.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "afx.h"
#include "formats/dsb_dsz_tbf.h"
#include "formats/dst_file.h"
#include "formats/machine_stitches.h"

namespace {

constexpr int kSequin[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
constexpr int kBead[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};

CStitchPosList MakeList(FuzzedDataProvider& in)
{
    CStitchPosList l;
    long long x = 0, y = 0;
    auto step = [&](long long& v, bool far) {
        // Mostly short moves, now and then one of up to a metre; the design stays within 10 m.
        v += far ? in.ConsumeIntegralInRange<int>(-1000000, 1000000) : in.ConsumeIntegralInRange<int>(-15000, 15000);
        v = std::clamp<long long>(v, -5000000, 5000000);
    };
    while (in.remaining_bytes() >= 6 && l.GetCount() < 4000) {
        const bool far = in.ConsumeIntegralInRange<int>(0, 15) == 0;
        step(x, far);
        step(y, far);
        CStitchPos s((int)x, (int)y);
        static const BYTE kFunc[] = {0, 0, 0, 0, 8, 9, 10, 11, 12, 15, 19, 20, 13};
        static const BYTE kAttr[] = {0, 0, 0, 30, 31, 34, 44, 45, 55, 70, 81, 84, 24};
        s.nFuncCode = kFunc[in.ConsumeIntegralInRange<size_t>(0, sizeof(kFunc) - 1)];
        s.nAttrCode = kAttr[in.ConsumeIntegralInRange<size_t>(0, sizeof(kAttr) - 1)];
        s.nStitchKind = (BYTE)in.ConsumeIntegralInRange<int>(1, 5);
        if (l.IsEmpty()) s.nFuncCode = s.nAttrCode = 0, s.nStitchKind = 1;  // the file's first record
        l.AddTail(s);
    }
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const CStitchPosList design = MakeList(in);
    if (design.IsEmpty()) return 0;
    typedef void (*Writer)(CStitchPosList&, const TAJIMA_HEADER&, const int*, const int*, std::vector<BYTE>&);
    typedef int (*Reader)(const BYTE*, size_t, CStitchPosList&);
    const struct {
        Writer write;
        Reader read;
        bool stopsWritten;
    } formats[] = {{g_WriteDstData, g_ReadDstData, false},
                   {g_WriteDsbData, g_ReadDsbData, false},
                   {g_WriteDszData, g_ReadDszData, true}};
    for (const auto& f : formats) {
        CStitchPosList list;
        list.AddTail(const_cast<CStitchPosList*>(&design));
        std::vector<BYTE> bytes;
        f.write(list, TAJIMA_HEADER(), kSequin, kBead, bytes);
        // The list is the prepared one now: its last written stitch is where the file ends.
        const CStitchPos first = list.GetHead();
        CStitchPos last = first;
        for (POSITION p = list.GetHeadPosition(); p;) {
            const CStitchPos& s = list.GetNext(p);
            if (f.stopsWritten || s.nFuncCode != 15 || s.nStitchKind == 5) last = s;
        }
        CStitchPosList back;
        if (f.read(bytes.data(), bytes.size(), back) != 1) std::abort();
        const long long wantX = (g_DesignToStep(last.x) - g_DesignToStep(first.x)) * 100;
        const long long wantY = (g_DesignToStep(last.y) - g_DesignToStep(first.y)) * 100;
        if ((long long)back.GetTail().x - back.GetHead().x != wantX) std::abort();
        if ((long long)back.GetTail().y - back.GetHead().y != wantY) std::abort();
    }
    return 0;
}

// libFuzzer target: the six fill entry points on point lists, split lines and parameter values
// taken from the input bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../src/fill_records.h"
#include "tessaro/fillstitch.h"

namespace {

// Turns one fuzzer input into settings, split lines, point lists and a start point, read in
// sequence from a single Reader, then runs the one entry point a later value selects. Nothing
// checks the stitches; a run fails only by crashing or tripping a sanitizer. Bytes that run out
// read as zero, so short inputs still reach a call.
struct Reader {
    const uint8_t* data;
    size_t size;
    int Int() {
        int v = 0;
        const size_t n = size < 4 ? size : 4;
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
    // Uses up four input bytes like Int and keeps only the low eight bits of the value.
    BYTE Byte() { return (BYTE)Int(); }
};

// The count runs from 0 to max inclusive: with max 40, a byte of 45 gives 45 % 41 = 4 points. It
// stops early once the input is used up.
void Points(Reader& r, CList<CTPoint, CTPoint>& out, int max) {
    const int count = (int)(r.Byte() % (max + 1));
    for (int i = 0; i < count && r.size; ++i) {
        const int x = r.Int(), y = r.Int();
        out.AddTail(CTPoint(x, y, (BYTE)(r.Byte() % 7)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    CStitchFillType fill;
    CStitchEffect effect;
    fill.m_nStitchType = r.Byte() % 17;
    fill.m_InputCenterC.m_nWidth = r.Int();
    fill.m_Sawtooth.m_nSpacing = r.Int();
    fill.m_Sawtooth.m_nRepeatCount = r.Byte();
    effect.m_Jump.m_nMaxStitch = r.Int();
    effect.m_Jump.m_nJumpLength = r.Int();
    effect.m_Degrade.m_bUse = r.Byte() & 1;
    effect.m_DefSplit.m_bUse = r.Byte() & 1;
    effect.m_DefSplit.m_bAlternate = r.Byte() & 1;
    effect.m_nReseed = r.Byte() & 1;
    // The corner pieces, underlay and repeats of the fill-kind handlers.
    effect.m_SmartAngle.m_bMitre = r.Byte() & 1;
    effect.m_SmartAngle.m_bCap = r.Byte() & 1;
    effect.m_SmartAngle.m_bOverlap = r.Byte() & 1;
    effect.m_Underlay.m_Layer[0].m_bUse = r.Byte() & 1;
    effect.m_Underlay.m_Layer[0].m_nType = r.Byte() % 6;
    effect.m_Compensate.m_bUse = r.Byte() & 1;
    fill.m_Satin.m_nRepeatCount = r.Byte();
    fill.m_Satin.m_nSpacing = r.Int();
    fill.m_Sawtooth.m_bWave = r.Byte() & 1;

    CTypedPtrList<CObList, CDefinedSplit*> splits;
    const int lines = r.Byte() % 4;
    for (int i = 0; i < lines; ++i) {
        // The list holds plain pointers, so the loop after the switch must delete each split line.
        auto* s = new CDefinedSplit;
        Points(r, s->m_listPoint, 16);
        s->m_bClosed = r.Byte();
        splits.AddTail(s);
    }
    CList<CTPoint, CTPoint> a, b, c;
    Points(r, a, 40);
    Points(r, b, 40);
    Points(r, c, 12);
    const CTPoint start(r.Int(), r.Int());
    // The remainder is 0 to 5, so default stands for 5 alone.
    const int which = r.Byte() % 6;

    CList<CStitchPos, CStitchPos> out;
    CList<CTPoint, CTPoint> o1, o2, o3;
    switch (which) {
    case 0: g_CreateCentricStitch(a, splits, start, start, fill, effect, out, r.Byte() & 1); break;
    case 1: g_CreateTwainStitch(a, b, c, splits, start, start, fill, effect, out); break;
    case 2: g_CreateOppoisteStitch(a, b, c, splits, start, start, fill, effect, out); break;
    case 3: g_CreateStarStitch(a, splits, start, start, fill, effect, out); break;
    case 4: g_GetCentricTwoSidePoint(a, fill, r.Byte() & 1, o1, o2, o3); break;
    // Dividing gives fractional steps, 2500 becoming 2.5, and lets zero and negative ones through.
    default: g_GetTwoEdgePoint(a, b, r.Int() / 1000.0, o1, o2); break;
    }
    while (!splits.IsEmpty()) delete splits.RemoveHead();
    return 0;
}

// The complex fill's export on fuzzed outlines (an outer contour and up to two holes), direction
// line, start and end points, the settings of the row, satin, zigzag and E-stitch fills and both
// underlay slots.
#include <cstdint>

#include "fuzz_support.h"
#include "plorwin/complexfill.h"

namespace {

CComplexline* Line(FuzzedDataProvider& in, bool narrow, BYTE hole) {
    auto* l = new CComplexline;
    fuzzsupport::PointList(in, narrow, 300, l->m_listPoint);
    l->m_bHole = hole;
    l->RecalcBoundRect();
    return l;
}

CTPoint Point(FuzzedDataProvider& in) {
    return CTPoint(in.ConsumeIntegralInRange<int>(-200000, 200000), in.ConsumeIntegralInRange<int>(-200000, 200000));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool narrow = in.ConsumeBool();
    CStitchFillType fill;
    fill.m_nStitchType = in.ConsumeIntegralInRange<int>(0, 16);
    fill.m_Tatami.m_nReturnKind = in.ConsumeIntegralInRange<int>(0, 3);
    fill.m_Tatami.m_nOffsetMode = in.ConsumeIntegralInRange<int>(0, 4);
    fill.m_Tatami.m_nSpacing = in.ConsumeIntegralInRange<int>(-10, 400);
    fill.m_Tatami.m_nStitchLength = in.ConsumeIntegralInRange<int>(0, 3000);
    fill.m_Tatami.m_nMinStitch = in.ConsumeIntegralInRange<int>(0, 1000);
    fill.m_Tatami.m_nRandomFactor = in.ConsumeIntegralInRange<int>(-50, 200);
    fill.m_Tatami.m_nPatternPeriod = in.ConsumeIntegralInRange<int>(0, 40);
    fill.m_nUnderRunLength = in.ConsumeIntegralInRange<int>(0, 500);
    // Toothbrush, towel, simple towel and pattern repeat values.
    fill.m_Zigzag.m_nSpacing = in.ConsumeIntegralInRange<int>(-10, 400);
    for (int& v : fill.m_Zigzag.m_nValue) v = in.ConsumeIntegralInRange<int>(-50, 300);
    for (int& v : fill.m_Towel.m_nValue) v = in.ConsumeIntegralInRange<int>(-10, 400);
    fill.m_Towel2.m_nSpacing = in.ConsumeIntegralInRange<int>(-10, 400);
    fill.m_Towel2.m_nStitchLength = in.ConsumeIntegralInRange<int>(0, 400);
    fill.m_Towel2.m_nUnderlayLength = in.ConsumeIntegralInRange<int>(0, 1000);
    fill.m_Towel2.m_nEdgeSpacing = in.ConsumeIntegralInRange<int>(-400, 400);
    fill.m_Texture.m_nPatternMode = in.ConsumeIntegralInRange<int>(0, 3);
    fill.m_Texture.m_nSpacing = in.ConsumeIntegralInRange<int>(-10, 400);
    fill.m_Texture.m_nStitchLength = in.ConsumeIntegralInRange<int>(0, 1000);
    fill.m_Texture.m_nOffset = in.ConsumeIntegralInRange<int>(-100, 200);
    fill.m_Texture.m_nRandomFactor = in.ConsumeIntegralInRange<int>(-50, 200);
    fill.m_Satin.m_nSpacing = in.ConsumeIntegralInRange<int>(-10, 400);
    fill.m_Satin.m_nRepeatCount = in.ConsumeIntegral<BYTE>();
    fill.m_Satin.m_nInterval = in.ConsumeIntegralInRange<int>(0, 100);
    fill.m_Satin.m_bAutoSplit = in.ConsumeBool();
    fill.m_Satin.m_nSplitLength = in.ConsumeIntegralInRange<int>(-100, 3000);
    fill.m_Satin.m_nMinStitch = in.ConsumeIntegralInRange<int>(-100, 1000);
    fill.m_Sawtooth.m_nSpacing = in.ConsumeIntegralInRange<int>(-10, 400);
    fill.m_Sawtooth.m_nRepeatCount = in.ConsumeIntegral<BYTE>();
    fill.m_EChar.m_nSpacing = in.ConsumeIntegralInRange<int>(-10, 400);
    CStitchEffect effect;
    effect.m_nReseed = in.ConsumeBool();
    for (CEffectUnderlayLayer& layer : effect.m_Underlay.m_Layer) {
        layer.m_bUse = in.ConsumeBool();
        layer.m_nType = in.ConsumeIntegralInRange<int>(0, 5);
        layer.m_nEdgeDist1 = in.ConsumeIntegralInRange<int>(-100, 500);
        layer.m_nRunLength = in.ConsumeIntegralInRange<int>(0, 1000);
        layer.m_nZigzagSpacing = in.ConsumeIntegralInRange<int>(-10, 1000);
        layer.m_nZigzagLength = in.ConsumeIntegralInRange<int>(0, 2000);
        layer.m_nTatamiSpacing = in.ConsumeIntegralInRange<int>(-10, 1000);
        layer.m_nTatamiAngle = in.ConsumeIntegralInRange<int>(-720, 720);
        layer.m_nTatamiReturn = in.ConsumeIntegralInRange<int>(0, 3);
    }
    effect.m_Jump.m_bUse = in.ConsumeBool();
    effect.m_Jump.m_nMaxStitch = in.ConsumeIntegralInRange<int>(0, 3000);
    effect.m_Jump.m_nJumpLength = in.ConsumeIntegralInRange<int>(0, 3000);
    effect.m_Degrade.m_bUse = in.ConsumeBool();
    CStitchConnectType connect;
    connect.m_LinkInside.m_nLinkType = in.ConsumeBool();
    connect.m_LinkInside.m_dRunLength = in.ConsumeFloatingPointInRange<double>(-1.0, 20.0);
    connect.m_LinkInside.m_dJumpLength = in.ConsumeFloatingPointInRange<double>(-1.0, 20.0);
    CTypedPtrList<CObList, CComplexline*> lines;
    const CTPoint d0 = Point(in), d1 = Point(in), start = Point(in), end = Point(in);
    lines.AddTail(Line(in, narrow, 0));
    if (in.ConsumeBool()) lines.AddTail(Line(in, narrow, 1));
    if (in.ConsumeBool()) lines.AddTail(Line(in, narrow, 1));  // holes that may cross
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    g_CreateComplexStitch(lines, d0, d1, splits, start, end, fill, effect, connect, out);
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    return 0;
}

// The complex fill's export on fuzzed outlines (an outer contour and up to two holes), direction
// line, start and end points, the settings of the row, satin, zigzag and E-stitch fills and both
// underlay slots.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fuzz_support.h"
#include "plorwin/complexfill.h"

namespace {

// One input becomes one call of g_CreateComplexStitch. The settings, the direction line and the
// start and end points are drawn before the contours, whose point lists stop early once the bytes
// run out. Line allocates each contour, the list keeps bare pointers, ShrinkToFuzzSize scales them
// together in place, and the entry point deletes them after the fill. The order of the draws
// decides which bytes feed which value, so moving or adding one gives saved inputs another
// meaning.
CComplexline* Line(FuzzedDataProvider& in, bool narrow, BYTE hole) {
    auto* l = new CComplexline;
    fuzzsupport::PointList(in, narrow, 300, l->m_listPoint);
    l->m_bHole = hole;
    l->RecalcBoundRect();
    return l;
}

// Shapes wider or taller than a few centimetres are shrunk towards their box's lower corner, which
// stays where it was (at the ends of the int range too): the fills' work grows with the area over
// their row spacing and stitch length, and the settings here are a design's own, so a shape of
// kilometres would only time out on work it was asked for.
void ShrinkToFuzzSize(CTypedPtrList<CObList, CComplexline*>& lines) {
    constexpr int64_t kMost = 65536;  // 6.5 cm
    // The bounds start inside out, so the first point sets all four, and a list without a point
    // leaves x0 above x1, which the check below relies on. 64 bits are needed because the distance
    // between the ends of the int range, 4294967295, does not fit an int.
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (POSITION p = lines.GetHeadPosition(); p;) {
        const CComplexline* l = lines.GetNext(p);
        for (POSITION q = l->m_listPoint.GetHeadPosition(); q;) {
            const CTPoint& t = l->m_listPoint.GetNext(q);
            x0 = std::min<int64_t>(x0, t.x), x1 = std::max<int64_t>(x1, t.x);
            y0 = std::min<int64_t>(y0, t.y), y1 = std::max<int64_t>(y1, t.y);
        }
    }
    if (x0 > x1) return;  // no points
    const int64_t extent = std::max(x1 - x0, y1 - y0);
    if (extent <= kMost) return;
    // One factor for both axes and for every contour keeps the proportions and the place of the
    // holes in the outline. An extent of 131072 gives 0.5, so a point 131072 right of x0 lands
    // 65536 right of it.
    const double s = (double)kMost / (double)extent;
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* l = lines.GetNext(p);
        for (POSITION q = l->m_listPoint.GetHeadPosition(); q;) {
            CTPoint& t = l->m_listPoint.GetNext(q);
            // The subtraction runs in 64 bits because x0 is an int64_t. The result lies between x0
            // and the old coordinate, so the cast back to int cannot overflow: with x0 at
            // -2147483648, a point at 2147483647 moves to -2147418112.
            t.x = (int)(x0 + (int64_t)std::llround((double)(t.x - x0) * s));
            t.y = (int)(y0 + (int64_t)std::llround((double)(t.y - y0) * s));
        }
        // The points have moved, so the rectangle that Line had computed from the old ones is out
        // of date.
        l->RecalcBoundRect();
    }
}

CTPoint Point(FuzzedDataProvider& in) {
    // At the scale of kMost this is up to 20 cm either way. These points are not shrunk with the
    // outline, so they can lie far outside it.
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
    // Here and in the other spacing draws the range starts below zero, so zero and negative
    // spacings reach the fill too.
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
    // Has to wait until the last contour is in the list, because the factor comes from the box
    // around all of them.
    ShrinkToFuzzSize(lines);
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    // The split list goes in empty, and nothing checks the stitches in out: a run passes when the
    // call returns without a crash or a sanitizer report.
    g_CreateComplexStitch(lines, d0, d1, splits, start, end, fill, effect, connect, out);
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    return 0;
}

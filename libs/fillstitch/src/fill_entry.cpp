/*
 * Turns the editor's point lists and fill records into stitches, or into the side lines shown
 * while editing. The stitch calls convert the points, describe the shape in a FILL_REGION,
 * dispatch it and convert the work stitches back to records; the star sets its own parameters,
 * while the others go through the decoder. The display calls use one routine of the shared table
 * directly. Each entry point works inside the kernel call guard with the random switch reset, and
 * gathers its results in local lists before appending them to the caller's.
 */
#include <algorithm>
#include <vector>

#include "fill_decode.h"
#include "fill_dispatch.h"
#include "fill_state.h"
#include "quorith/bezier.h"
#include "tessaro/fillstitch.h"

namespace tessaro {
// One value per thread, so calls running on different threads do not disturb each other's
// variation.
thread_local int g_RandomSwitch = 0;
}  // namespace tessaro

using namespace tessaro;

namespace {

typedef CList<CTPoint, CTPoint> PointList;
typedef CList<CStitchPos, CStitchPos> StitchPosList;

// The random-variation value lives for one call.
struct RandomSwitchScope {
    // Cleared on entry as well as on exit, so a call starts from 0 whatever the thread held
    // before; the destructor also covers early returns and exceptions.
    RandomSwitchScope() { g_RandomSwitch = 0; }
    ~RandomSwitchScope() { g_RandomSwitch = 0; }
    RandomSwitchScope(const RandomSwitchScope&) = delete;
    RandomSwitchScope& operator=(const RandomSwitchScope&) = delete;
};

// Appends every element of from to to, or nothing at all.
template <class T, class A>
void AppendAll(CList<T, A>& to, const CList<T, A>& from) {
    // The old tail marks where the rollback stops. For an empty list it is null, so a failed
    // append removes everything added.
    const POSITION tail = to.GetTailPosition();
    try {
        for (POSITION p = from.GetHeadPosition(); p;) to.AddTail(from.GetNext(p));
    } catch (...) {
        while (to.GetTailPosition() != tail) to.RemoveTail();
        throw;
    }
}

// The work stitches as the editor's records, the first and last marked, after what out holds.
void ConvertStitches(const CList<STITCH_PT>& stitches, StitchPosList& out) {
    // Built apart from out, so the duplicate test and the end marks concern this call's stitches
    // alone, and a failure during conversion leaves out untouched.
    StitchPosList converted;
    // A penetration in the hole of the one before (where two passes meet) is dropped: a record
    // with a machine code stays, as it is a command.
    auto sewn = [](const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; };
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        CStitchPos s;
        g_StitchToStitchPos(stitches.GetNext(p), s);
        if (!converted.IsEmpty()) {
            const CStitchPos& last = converted.GetTail();
            // The comparison is with the last record kept, so three sewn stitches on one spot
            // leave one. Kinds 2 to 5 are not counted as sewn and stay even on the same spot. Only
            // the new record's codes matter: a plain stitch after a coded one in the same place is
            // still dropped.
            if (sewn(last) && sewn(s) && last.x == s.x && last.y == s.y && s.nAttrCode == 0 && s.nFuncCode == 0) continue;
        }
        converted.AddTail(s);
    }
    if (!converted.IsEmpty()) {
        // A single stitch is marked first but not last.
        converted.GetHead().bFirst = 1;
        if (converted.GetCount() > 1) converted.GetTail().bLast = 1;
    }
    AppendAll(out, converted);
}

// Stored hundredths become whole units: a width of 300 gives 3.0 and an offset ratio of 40 gives
// 0.4. The angle is taken unscaled, and one rounding switch and one angle serve both corners.
void SetCentreInputFields(FILL_REGION& region, const CInputCenterC& cc) {
    region.dWidth = cc.m_nWidth / 100.0;
    region.dOffsetRatio = cc.m_nOffsetRatio / 100.0;
    region.bCornerRound1 = region.bCornerRound2 = g_OnByte(cc.m_bCornerRound);
    region.dCornerAngle1 = region.dCornerAngle2 = cc.m_nCornerAngle;
    region.dFirstSideLen = cc.m_nFirstSideLength / 100.0;
    region.dSecondSideLen = cc.m_nSecondSideLength / 100.0;
}

// First and last are both inside the contour and point into the shared point list, so that list
// must outlive the group and keep those nodes.
GROUP_INFO Contour(POSITION first, POSITION last, BYTE kind) {
    GROUP_INFO g;
    g.First = first;
    g.Last = last;
    g.bGroupKind = kind;
    return g;
}

// Puts both edges and the direction lines into one point list and marks each as a contour: the
// edges first with kind 0, then the line pairs with kind 2. An empty edge or an unsupported fill
// type gives 0 and leaves out unchanged.
int CreateTwoEdgeStitch(BYTE regionType, PointList& edge1, PointList& edge2, PointList& pairLines,
                        CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                        CStitchFillType& fill, CStitchEffect& effect, StitchPosList& out) {
    return g_KernelCall(0, [&] {
        RandomSwitchScope scope;
        // Without both edges there is no region to fill.
        if (edge1.IsEmpty() || edge2.IsEmpty()) return 0;

        FILL_REGION region;
        CList<dPOINT> points, converted;
        g_CTPointListToDPointList(edge1, converted);
        points.AddTail(&converted);
        region.lstContours.AddTail(Contour(points.GetHeadPosition(), points.GetTailPosition(), 0));

        // Taken before the second edge is added, the count is the index of that edge's first
        // point: after an edge of 4 points, FindIndex(4) finds it.
        const INT_PTR count = points.GetCount();
        g_CTPointListToDPointList(edge2, converted);
        points.AddTail(&converted);
        region.lstContours.AddTail(Contour(points.FindIndex(count), points.GetTailPosition(), 0));

        // Direction lines as point pairs; an odd last point belongs to no pair.
        POSITION p = pairLines.GetHeadPosition();
        // Five points give pairs at i = 0 and 2, and the fifth is ignored.
        for (INT_PTR i = 0; i + 1 < pairLines.GetCount(); i += 2) {
            const POSITION a = points.AddTail(dPOINT::FromDesign(pairLines.GetNext(p)));
            const POSITION b = points.AddTail(dPOINT::FromDesign(pairLines.GetNext(p)));
            region.lstContours.AddTail(Contour(a, b, 2));
        }

        region.bRegionType = regionType;
        region.ptStart = dPOINT::FromDesign(start);
        region.ptEnd = dPOINT::FromDesign(end);
        region.bClosed = 0;

        CList<STITCH_PT> stitches;
        const int result = g_DecodeFillParams(points, region, fill, effect, splits, stitches);
        if (result) ConvertStitches(stitches, out);
        return result;
    });
}

// The row spacing of a fill type in tenths of a millimetre, for the side lines shown while editing.
double DisplayStep(const CStitchFillType& fill) {
    // These are the editor's stitch types, not the internal kinds of the dispatch: 4 is the E
    // stitch here but tatami there. Spacings are held in hundredths of a millimetre, so 40 gives
    // 4.0, the same as the fallback for types without a spacing here.
    switch (fill.m_nStitchType) {
    case 1: return fill.m_Satin.m_nSpacing / 10.0;
    case 2: return fill.m_Sawtooth.m_nSpacing / 10.0;
    case 3: return fill.m_Tatami.m_nSpacing / 10.0;
    case 4: return fill.m_EChar.m_nSpacing / 10.0;
    case 5: return fill.m_Zigzag.m_nSpacing / 10.0;
    case 6: return fill.m_Grid.m_nSpacing / 10.0;
    case 11: return fill.m_Line.m_nSpacing / 10.0;
    case 12: return fill.m_Contour.m_nSpacing / 10.0;
    default: return 4.0;
    }
}

CTPoint PlainDesignPoint(const dPOINT& p) { return CTPoint(dPOINT::DesignUnit(p.x), dPOINT::DesignUnit(p.y)); }

}  // namespace

int g_CreateCentricStitch(PointList& centre, CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start,
                          CTPoint end, CStitchFillType& fill, CStitchEffect& effect, StitchPosList& out,
                          int closed) {
    return g_KernelCall(0, [&] {
        RandomSwitchScope scope;
        // Trivial points are removed from a copy, which leaves the caller's centre line as it was.
        PointList copy(centre);
        g_RemoveTrivialPoint(copy, closed);
        CList<dPOINT> points;
        g_CTPointListToDPointList(copy, points);

        FILL_REGION region;
        region.bRegionType = 3;
        region.ptStart = dPOINT::FromDesign(start);
        region.ptEnd = dPOINT::FromDesign(end);
        region.bClosed = closed != 0 ? 1 : 0;
        const CInputCenterC& cc = fill.m_InputCenterC;
        SetCentreInputFields(region, cc);
        region.bHeadRound = g_OnByte(cc.m_bHeadRound);
        region.dHeadRoundLen = cc.m_nHeadRoundLength / 100.0;
        region.bTailRound = g_OnByte(cc.m_bTailRound);
        region.dTailRoundLen = cc.m_nTailRoundLength / 100.0;

        CList<STITCH_PT> stitches;
        const int result = g_DecodeFillParams(points, region, fill, effect, splits, stitches);
        // An unsupported fill type gives 0 and adds nothing to out.
        if (result) ConvertStitches(stitches, out);
        return result;
    });
}

int g_CreateOppoisteStitch(PointList& edge1, PointList& edge2, PointList& pairLines,
                           CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                           CStitchFillType& fill, CStitchEffect& effect, StitchPosList& out) {
    // Differs from the twain call only in the region type, 4 against 5. The dispatch treats both
    // alike, but the type travels on in the region to the handler.
    return CreateTwoEdgeStitch(4, edge1, edge2, pairLines, splits, start, end, fill, effect, out);
}

int g_CreateTwainStitch(PointList& edge1, PointList& edge2, PointList& pairLines,
                        CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                        CStitchFillType& fill, CStitchEffect& effect, StitchPosList& out) {
    return CreateTwoEdgeStitch(5, edge1, edge2, pairLines, splits, start, end, fill, effect, out);
}

// Skips the decoder, so no fill type is refused, and returns 1 even when the outline yields no
// stitches.
int g_CreateStarStitch(PointList& outline, CTypedPtrList<CObList, CDefinedSplit*>& /*splits*/, CTPoint start,
                       CTPoint end, CStitchFillType& fill, CStitchEffect& effect, StitchPosList& out) {
    return g_KernelCall(0, [&] {
        RandomSwitchScope scope;
        CList<dPOINT> points;
        g_CTPointListToDPointList(outline, points);

        FILL_REGION region;
        region.bRegionType = 8;
        region.bClosed = 1;
        region.ptStart = dPOINT::FromDesign(start);
        region.ptEnd = dPOINT::FromDesign(end);

        FILL_PARAM params;
        // Defaults must come before the effect copy: the star's copy leaves some values unset, and
        // those keep what is set here.
        params.SetDefaults();
        STITCH_PARAM stitch;
        stitch.SetDefaults();
        g_CopyEffectValues(effect, params, kEffectStar);
        // The star is stitched as a zigzag whatever the fill type says.
        stitch.bKind = 16;
        stitch.bKindVariant = 0;
        // In millimetres, so a stored 40 gives 0.4, where the display step for the same value is
        // 4.0 tenths.
        stitch.dZigzagSpacing = fill.m_Sawtooth.m_nSpacing / 100.0;
        stitch.bZigzagRepeat = fill.m_Sawtooth.m_nRepeatCount;

        CList<STITCH_PT> stitches;
        g_DispatchFillRegion(points, region, params, stitch, stitches);
        ConvertStitches(stitches, out);
        return 1;
    });
}

void g_GetCentricTwoSidePoint(PointList& centre, CStitchFillType& fill, int closed, PointList& side1,
                              PointList& side2, PointList& rungs) {
    // Emptied before anything can fail or return early, so old lines never remain. The centre line
    // must therefore be a different list from the three outputs.
    side1.RemoveAll();
    side2.RemoveAll();
    rungs.RemoveAll();
    g_KernelCallVoid([&] {
        RandomSwitchScope scope;
        const SideLinesFn sideLines = g_FillRoutines().sideLines;
        if (!sideLines) return;

        PointList copy(centre);
        g_RemoveTrivialPoint(copy, closed);
        CList<dPOINT> points;
        g_CTPointListToDPointList(copy, points);

        FILL_REGION region;
        region.bRegionType = 0;
        // The region is marked open even for a closed line; closedness reaches the side-line
        // routine as its own argument. The head and tail rounding set in the fill is left out of
        // the display.
        region.bClosed = 0;
        SetCentreInputFields(region, fill.m_InputCenterC);
        region.bHeadRound = 0;
        region.dHeadRoundLen = 1.0;
        region.bTailRound = 0;
        region.dTailRoundLen = 1.0;

        // Width in tenths of a millimetre, split by the ratio in percent: a stored width of 300
        // and a ratio of 40 give W = 30, a = 12 and W - a = 18.
        const double W = fill.m_InputCenterC.m_nWidth / 100.0 * 10;
        const double a = fill.m_InputCenterC.m_nOffsetRatio * W / 100;
        CList<dPOINT> sideA, sideB;
        sideLines(points, closed != 0, region, sideA, sideB, a, W - a, DisplayStep(fill));

        PointList out1, out2, outRungs;
        std::vector<dPOINT> cornersA, cornersB;
        for (POSITION p = sideA.GetHeadPosition(); p;) {
            const dPOINT& q = sideA.GetNext(p);
            out1.AddTail(PlainDesignPoint(q));
            // Points with this mark are collected in line order, so the i-th on one side can be
            // matched with the i-th on the other.
            if (q.bSelect == 4) cornersA.push_back(q);
        }
        for (POSITION p = sideB.GetHeadPosition(); p;) {
            const dPOINT& q = sideB.GetNext(p);
            out2.AddTail(PlainDesignPoint(q));
            if (q.bSelect == 4) cornersB.push_back(q);
        }
        // Marked points beyond the shorter list have no partner and get no rung.
        const size_t n = std::min(cornersA.size(), cornersB.size());
        for (size_t i = 0; i < n; ++i) {
            const dPOINT& ca = cornersA[i];
            const dPOINT& cb = cornersB[i];
            // A pair alike in place and type gives no rung. Rungs go out as a flat list, two
            // points each, first side first.
            if (ca.x != cb.x || ca.y != cb.y || ca.nType != cb.nType) {
                outRungs.AddTail(PlainDesignPoint(ca));
                outRungs.AddTail(PlainDesignPoint(cb));
            }
        }
        try {
            AppendAll(side1, out1);
            AppendAll(side2, out2);
            AppendAll(rungs, outRungs);
        } catch (...) {
            // Clearing the sides keeps the three outputs all filled or all empty. The rungs need
            // no clearing, as their own append has already been rolled back.
            side1.RemoveAll();
            side2.RemoveAll();
            throw;
        }
    });
}

void g_GetTwoEdgePoint(PointList& edge1, PointList& edge2, double step, PointList& out1, PointList& out2) {
    // The outputs are cleared before the edges are read, so neither may be the same list as an
    // edge.
    out1.RemoveAll();
    out2.RemoveAll();
    g_KernelCallVoid([&] {
        RandomSwitchScope scope;
        const PairSectionFn pairSection = g_FillRoutines().pairSection;
        if (!pairSection) return;
        // The pairing appends to its outputs, so r1 and r2 must start empty. The step is handed on
        // as given, without any change of unit.
        CList<dPOINT> e1, e2, r1, r2;
        g_CTPointListToDPointList(edge1, e1);
        g_CTPointListToDPointList(edge2, e2);
        pairSection(e1, e2, r1, r2, step);

        PointList o1, o2;
        for (POSITION p = r1.GetHeadPosition(); p;) o1.AddTail(PlainDesignPoint(r1.GetNext(p)));
        for (POSITION p = r2.GetHeadPosition(); p;) o2.AddTail(PlainDesignPoint(r2.GetNext(p)));
        try {
            AppendAll(out1, o1);
            AppendAll(out2, o2);
        } catch (...) {
            // Only the first output can hold points here; a failed append to the second has
            // already emptied it again.
            out1.RemoveAll();
            throw;
        }
    });
}

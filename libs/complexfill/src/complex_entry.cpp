#include "complex_entry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/stitchpoly.h"
#include "complex_post.h"
#include "complex_region.h"
#include "fendral/libraryfiles.h"
#include "library_frame.h"
#include "outline_services.h"
#include "plorwin/complexfill.h"

namespace plorwin {

namespace {

constexpr double kDegToRad = 0.017453292519943295;

double Mm(int v) { return v / 100.0; }
double Neg(int v) { return -(v / 100.0); }
BYTE On(int v) { return v != 0 ? 1 : 0; }
BYTE Low(int v) { return (BYTE)(v & 0xFF); }

// Lines this call made; freed on every way out.
struct OWNED_LINES : CTypedPtrList<CObList, CComplexline*> {
    ~OWNED_LINES() {
        while (!IsEmpty()) delete RemoveHead();
    }
};
struct OWNED_SPLITS : CTypedPtrList<CObList, CDefinedSplit*> {
    ~OWNED_SPLITS() {
        while (!IsEmpty()) delete RemoveHead();
    }
};

// The pattern's lines; a missing or damaged file gives none.
void ReadPattern(const CString& name, OWNED_SPLITS& splits) {
    try {
        if (g_GetPatternFile(splits, name)) return;
    } catch (CException* e) {
        e->Delete();
    }
    while (!splits.IsEmpty()) delete splits.RemoveHead();
}

// Every line's points one after another with an index entry per line. The texture closes its
// closed lines and keeps kind 0; the pattern repeat keeps the kinds.
void FillSplitSet(OWNED_SPLITS& splits, SPLIT_SET& set, bool texture) {
    while (!splits.IsEmpty()) {
        CDefinedSplit* split = splits.RemoveHead();
        CList<dPOINT> pts;
        g_CTPointListToDPointList(split->m_listPoint, pts);
        const BYTE kind = Low(split->m_bClosed);
        delete split;
        if (pts.IsEmpty()) continue;  // a line without points has no first or last index
        if (texture && kind != 0) pts.AddTail(dPOINT(pts.GetHead()));
        GROUP_INDEX entry;
        entry.First = (int)set.lstPoints.GetCount();
        set.lstPoints.AddTail(&pts);
        entry.Last = (int)set.lstPoints.GetCount() - 1;
        entry.Kind = texture ? 0 : kind;
        entry.bSpare = 0;
        set.lstLines.AddTail(entry);
    }
}

// What the routing pass found for the run from the k-th stitch that is not a jump to the next:
// 1 inside, 0 leaving, -1 not tested. Kept only while that pass changed nothing; the long-move
// split after it adds jumps alone, so the trim pass meets the same runs between the same stitches.
typedef std::vector<signed char> RUN_ANSWERS;

CTPoint DesignPoint(const STITCH_PT& s) { return CTPoint(g_RoundDesignUnit(s.x), g_RoundDesignUnit(s.y)); }

// A move (a stitch, or jumps and the stitch they land on) that would cross a hole or leave the
// outline by more than stray becomes a jump with a trim at its start, in pieces no longer than
// the long-move limit.
void TrimMovesLeavingRegion(const FLAT_OUTLINES& outlines, const RUN_ANSWERS& known, std::vector<STITCH_PT>& stitches,
                            double limit, double stray) {
    if (outlines.empty()) return;
    const size_t n = stitches.size();
    std::vector<STITCH_PT> result;  // made only when jumps go in: [0, copied) of stitches is in it
    size_t copied = 0;
    size_t k = 0;  // stitches before from that are not jumps
    for (size_t from = 0; from + 1 < n;) {
        if (stitches[from].nMark == 2) {
            ++from;
            continue;
        }
        const size_t rank = k++;
        size_t landing = from + 1;
        while (stitches[landing].nMark == 2 && landing + 1 < n) ++landing;
        if (stitches[landing].nMark == 2) break;  // the list ends in the air
        STITCH_PT& a = stitches[from];
        const STITCH_PT& b = stitches[landing];
        const bool inside = rank < known.size() && known[rank] >= 0
                                ? known[rank] == 1
                                : g_RunStaysInside(DesignPoint(a), DesignPoint(b), outlines, stray);
        if (!inside) {
            a.nAttrCode = 27;
            if (landing == from + 1) {
                const double d = std::hypot(b.x - a.x, b.y - a.y);
                const int pieces = std::max(2, (int)std::ceil(d / limit));
                if (result.empty()) result.reserve(n + 64);
                result.insert(result.end(), stitches.begin() + (long)copied, stitches.begin() + (long)landing);
                copied = landing;
                for (int i = 1; i < pieces; ++i) {
                    STITCH_PT j = a;
                    j.x = a.x + (b.x - a.x) * i / pieces;
                    j.y = a.y + (b.y - a.y) * i / pieces;
                    j.nAttrCode = 0;
                    j.nMark = 2;
                    result.push_back(j);
                }
            }
        }
        from = landing;
    }
    if (copied == 0) return;
    result.insert(result.end(), stitches.begin() + (long)copied, stitches.end());
    stitches.swap(result);
}

// Sewn runs of the row fills that leave the region by more than stray (a travel leg across a
// hole or a notch, a step between rows round a notch's tip) are sewn along the shortest way
// that keeps inside instead, in stitches no longer than the ones they replace nor than
// longestStitch; where no way keeps inside they are left to the trimmed jumps that follow.
void RouteRunsInside(const FLAT_OUTLINES& outlines, std::vector<STITCH_PT>& stitches, double stray,
                     double longestStitch, RUN_ANSWERS& known) {
    known.clear();
    constexpr double kInset = 300.0;  // how far inside the outline the way runs
    const size_t n = stitches.size();
    if (n < 2 || outlines.empty()) return;
    // The list stays as it is until the end: its stitches are read in place.
    std::vector<CTPoint> at(n);
    std::vector<char> test(n, 0);
    size_t sewnCount = 0;
    {
        // Through plain pointers: the tests are bytes, which may alias anything.
        const STITCH_PT* st = stitches.data();
        CTPoint* points = at.data();
        char* tests = test.data();
        for (size_t i = 0; i < n; ++i) {
            const STITCH_PT& s = st[i];
            points[i].x = g_RoundDesignUnit(s.x);
            points[i].y = g_RoundDesignUnit(s.y);
            sewnCount += s.nMark != 2 ? 1 : 0;
            if (i + 1 < n) tests[i] = s.nMark != 2 && st[i + 1].nMark != 2;
        }
    }
    known.assign(sewnCount, -1);
    std::vector<signed char> inside;
    g_RunsStayInside(at, test, outlines, stray, inside);
    // None of these vectors changes size below.
    const STITCH_PT* stitch = stitches.data();
    const CTPoint* points = at.data();
    const char* tests = test.data();
    const signed char* answers = inside.data();
    signed char* answered = known.data();
    const auto st = [&](size_t i) -> const STITCH_PT& { return stitch[i]; };
    const auto sewn = [&](size_t i) { return stitch[i].nMark != 2; };
    const auto out = [&](size_t i) { return !g_PointNearOutlines(points[i].x, points[i].y, outlines, stray); };
    std::vector<STITCH_PT> result;
    bool changed = false;
    size_t copied = 0;  // stitches [0, copied) are in result
    size_t rank = 0;    // stitches before i that are not jumps
    for (size_t i = 0; i + 1 < n; rank += sewn(i) ? 1 : 0, ++i) {
        if (!tests[i]) continue;
        const bool leaves = answers[i] == 0;
        answered[rank] = leaves ? 0 : 1;
        if (!leaves) continue;
        size_t s = i, e = i + 1;
        while (s > copied && s > 0 && sewn(s - 1) && out(s)) --s;
        while (e + 1 < n && sewn(e + 1) && out(e)) ++e;
        const size_t skipTo = e - 1;
        if (out(s) || out(e)) {
            for (; i < skipTo; ++i) rank += sewn(i) ? 1 : 0;
            continue;
        }
        const std::vector<CTPoint> way = g_ShortestWayInside(at[s], at[e], outlines, kInset);
        if (way.size() < 2) {
            for (; i < skipTo; ++i) rank += sewn(i) ? 1 : 0;
            continue;
        }
        double longest = 0;
        for (size_t k = s; k < e; ++k) longest = std::max(longest, std::hypot(st(k + 1).x - st(k).x, st(k + 1).y - st(k).y));
        const double step = std::min(std::clamp(longest, 10.0, 70.0), longestStitch) * 100.0;  // design units
        for (size_t k = copied; k <= s; ++k) result.push_back(st(k));
        STITCH_PT like = st(s + 1 < e ? s + 1 : e);
        like.nAttrCode = 0;
        like.nFuncCode = 0;
        like.nMark = st(e).nMark;
        for (size_t k = 1; k + 1 < way.size() + 1; ++k) {
            const CTPoint p0 = way[k - 1], p1 = way[k];
            const double d = std::hypot((double)p1.x - p0.x, (double)p1.y - p0.y);
            const int pieces = std::max(1, (int)std::ceil(d / step));
            for (int j = 1; j <= pieces; ++j) {
                if (k + 1 == way.size() && j == pieces) break;  // the landing is stitch e itself
                STITCH_PT q = like;
                q.x = (p0.x + ((double)p1.x - p0.x) * j / pieces) / 100.0;
                q.y = (p0.y + ((double)p1.y - p0.y) * j / pieces) / 100.0;
                result.push_back(q);
            }
        }
        copied = e;
        changed = true;
        for (; i < skipTo; ++i) rank += sewn(i) ? 1 : 0;
    }
    if (!changed) return;
    known.clear();
    result.insert(result.end(), stitches.begin() + (long)copied, stitches.end());
    stitches.swap(result);
}

// The cloud's path keeps inside its outline: a penetration that its grid put outside a thin
// part moves to the nearest point inside, a stitch that would cross a hole or a notch is sewn
// the shortest way round inside, and where no way keeps inside the move becomes a trimmed jump.
void KeepPathInside(CTypedPtrList<CObList, CComplexline*>& lines, CList<CStitchPos, CStitchPos>& out, double stray) {
    constexpr double kInset = 300.0;
    if (out.IsEmpty()) return;  // a lone penetration is pulled inside too
    FLAT_OUTLINES outlines;
    g_FlattenOutlines(lines, outlines);
    if (outlines.empty()) return;
    std::vector<CStitchPos> st;
    for (POSITION p = out.GetHeadPosition(); p;) st.push_back(out.GetNext(p));
    const auto sewn = [](const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; };
    std::vector<CTPoint> at;
    for (const CStitchPos& s : st) at.push_back(CTPoint(s.x, s.y));
    g_PullPointsInside(at, outlines, stray, kInset);
    std::vector<CStitchPos> result;
    for (size_t i = 0; i < st.size(); ++i) {
        CStitchPos s = st[i];
        if (sewn(s)) s.x = at[i].x, s.y = at[i].y;
        if (!result.empty() && sewn(s) && sewn(result.back())) {
            const CTPoint a(result.back().x, result.back().y), b(s.x, s.y);
            if (!g_RunStaysInside(a, b, outlines, stray)) {
                const double step = 3000.0;  // the way round in stitches of at most 3 mm
                const std::vector<CTPoint> way = g_ShortestWayInside(a, b, outlines, kInset);
                CStitchPos like = s;
                like.nAttrCode = 0;
                like.nFuncCode = 0;
                like.bFirst = like.bLast = 0;
                if (way.size() >= 2) {
                    for (size_t k = 1; k < way.size(); ++k) {
                        const double d = std::hypot((double)way[k].x - way[k - 1].x, (double)way[k].y - way[k - 1].y);
                        const int pieces = std::max(1, (int)std::ceil(d / step));
                        for (int j = 1; j <= pieces; ++j) {
                            if (k + 1 == way.size() && j == pieces) break;
                            like.x = (int)std::lround(way[k - 1].x + ((double)way[k].x - way[k - 1].x) * j / pieces);
                            like.y = (int)std::lround(way[k - 1].y + ((double)way[k].y - way[k - 1].y) * j / pieces);
                            result.push_back(like);
                        }
                    }
                } else {
                    result.back().nAttrCode = 27;
                    like.nStitchKind = 2;
                    like.x = (a.x + b.x) / 2;
                    like.y = (a.y + b.y) / 2;
                    result.push_back(like);
                }
            }
        }
        // A penetration pulled onto the one before adds nothing.
        if (!result.empty() && sewn(s) && sewn(result.back()) && result.back().x == s.x && result.back().y == s.y &&
            s.nAttrCode == 0 && s.nFuncCode == 0)
            continue;
        result.push_back(s);
    }
    out.RemoveAll();
    for (const CStitchPos& s : result) out.AddTail(s);
}

}  // namespace

void g_LoadMotifStitches(const CStitchMotif& motif, STITCH_PARAM& stitch) {
    CList<CStitchPos, CStitchPos> loaded;
    try {
        if (!g_GetMotifFile(loaded, motif.m_strGroup, motif.m_strMotif)) loaded.RemoveAll();
    } catch (CException* e) {
        e->Delete();
        loaded.RemoveAll();
    }
    for (POSITION p = loaded.GetHeadPosition(); p;) {
        const CStitchPos& s = loaded.GetNext(p);
        if (s.nFuncCode >= 9 && s.nFuncCode <= 12) continue;  // sequin codes
        STITCH_PT pt(s.x / 100.0, s.y / 100.0);
        switch (s.nStitchKind) {
        case 2: pt.nMark = 2; break;
        case 4: pt.nMark = 20; break;
        case 5: pt.nMark = 16; break;
        default: pt.nMark = 1; break;
        }
        stitch.lstMotifStitches.AddTail(pt);
    }
}

void g_LoadSplitSet(const CString& name, SPLIT_SET& set, bool texture) {
    OWNED_SPLITS lines;
    ReadPattern(name, lines);
    FillSplitSet(lines, set, texture);
}

namespace {

void CopyUnderlayBlocks(const CEffectUnderlayLayer& layer, BYTE& edgeOn, BYTE& edgeStep, double& edgeDistance,
                        BYTE& tatamiOn, BYTE& tatamiReturn, double& tatamiInset, BYTE& tatamiLength,
                        double& tatamiSpacing, double& tatamiAngle, BYTE& zigzagOn, BYTE& zigzagSpare,
                        double& zigzagSpacing, BYTE& zigzagLength) {
    if (!layer.m_bUse) return;
    switch (layer.m_nType) {
    case 0:
        edgeOn = 1;
        edgeStep = g_TenthsByte(layer.m_nRunLength);
        edgeDistance = Mm(layer.m_nEdgeDist1);
        break;
    case 1:
        zigzagOn = 1;
        zigzagSpare = 0;
        zigzagSpacing = Mm(layer.m_nZigzagSpacing);
        zigzagLength = g_TenthsByte(layer.m_nZigzagLength);
        break;
    case 4:
        tatamiOn = 1;
        tatamiReturn = Low(layer.m_nTatamiReturn);
        tatamiInset = Mm(layer.m_nSpare17);
        tatamiLength = g_TenthsByte(layer.m_nTatamiLength);
        tatamiSpacing = Mm(layer.m_nTatamiSpacing);
        tatamiAngle = layer.m_nTatamiAngle;
        break;
    default:
        break;  // double zigzag, centre run and contour return have no block here
    }
}

}  // namespace

BYTE g_TenthsByte(int hundredths) {
    const int tenths = hundredths / 10;
    return (BYTE)std::clamp(tenths, 1, 255);
}

void g_CopyEffectToFillParam(const CStitchEffect& effect, FILL_PARAM& param) {
    param.bPassFlag2 = 0;
    param.aEffect1[0] = 0;
    param.aFlexBytes[3] = 0;

    const CEffectDegrade& grad = effect.m_Degrade;
    param.bGradientOn = On(grad.m_bUse);
    param.bGradientStyle = grad.m_nStyle;
    param.dGradientMaxSpacing = Mm(grad.m_nMaxSpacing);
    param.dGradientMinSpacing = Mm(grad.m_nMinSpacing);

    const CEffectSawtooth& saw = effect.m_Sawtooth;
    param.bSawtoothOn = On(saw.m_bUse);
    param.bSawtoothSides = saw.m_nEdgeSide;
    param.bSawtoothRange = saw.m_nDegree;
    param.dSawtoothDepth = Mm(saw.m_nRange);
    param.nSawtoothTypeA = saw.m_nTypeA;
    param.nSawtoothTypeB = saw.m_nTypeB;
    param.nSawtoothCountA = saw.m_nCountA;
    param.nSawtoothCountB = saw.m_nCountB;
    for (int i = 0; i < 10; ++i) {
        param.dSawtoothRatioA[i] = Neg(saw.m_anRatioA[i]);
        param.dSawtoothRatioB[i] = Neg(saw.m_anRatioB[i]);
    }
    param.dSawtoothMaxA = Neg(saw.m_nMaxRatioA);
    param.dSawtoothMinA = Neg(saw.m_nMinRatioA);
    param.dSawtoothRandomA = Mm(saw.m_nRandomA);
    param.dSawtoothMaxB = Neg(saw.m_nMaxRatioB);
    param.dSawtoothMinB = Neg(saw.m_nMinRatioB);
    param.dSawtoothRandomB = Mm(saw.m_nRandomB);

    const CEffectSmartAngle& corner = effect.m_SmartAngle;
    param.bMitreCornerOn = On(corner.m_bMitre);
    param.dMitreAngle = corner.m_nMitreAngle;
    param.dMitreOverlap = Mm(corner.m_nMitreOverlap);
    param.bCapCornerOn = On(corner.m_bCap);
    param.dCapAngle = corner.m_nCapAngle;
    param.dCapOverlapRows = corner.m_nCapRows;
    param.bCapMaxLen10 = Low(corner.m_nCapMaxLength);
    param.bOverlapCornerOn = On(corner.m_bOverlap);
    param.dOverlapMaxAngle = corner.m_nMaxAngle;
    param.dOverlapMaxExtension = corner.m_nMaxExtension;

    const CEffectShort& shortSt = effect.m_Short;
    param.bShortOn = On(shortSt.m_bUse);
    param.bShortType = Low(shortSt.m_nShortType);
    param.dShortSpacingRatio = Mm(shortSt.m_nThreshold);
    param.bShortMaxCount = Low(shortSt.m_nMaxCount);
    for (int i = 0; i < 15; ++i) param.dShortPercent[i] = Mm(shortSt.m_anPercent[i]);

    const CEffectCompensate& comp = effect.m_Compensate;
    param.bCompensateOn = On(comp.m_bUse);
    param.bCompensateType = comp.m_nSide;
    param.dCompensateValue = Mm(comp.m_nAmount);

    // A negative compensation widens the underlay's margin by its size.
    const CEffectUnderlayLayer* layer = effect.m_Underlay.m_Layer;
    const bool shrink = comp.m_bUse && comp.m_nAmount < 0;
    param.UnderlayOn = On(layer[0].m_bUse);
    for (int i = 0; i < 2; ++i) {
        int margin = layer[i].m_nEdgeDist1;
        if (shrink && layer[i].m_bUse) margin -= comp.m_nAmount;
        param.UnderlayInset[i] = Mm(margin);
    }
    CopyUnderlayBlocks(layer[0], param.EdgeRun1On, param.EdgeRun1Step, param.EdgeRun1Distance, param.Tatami1On,
                       param.Tatami1Return, param.Tatami1Inset, param.Tatami1StitchLength, param.Tatami1Spacing,
                       param.Tatami1Angle, param.Zigzag1On, param.Zigzag1Spare, param.Zigzag1Spacing,
                       param.Zigzag1StitchLength);
    CopyUnderlayBlocks(layer[1], param.EdgeRun2On, param.EdgeRun2Step, param.EdgeRun2Distance, param.Tatami2On,
                       param.Tatami2Return, param.Tatami2Inset, param.Tatami2StitchLength, param.Tatami2Spacing,
                       param.Tatami2Angle, param.Zigzag2On, param.Zigzag2Spare, param.Zigzag2Spacing,
                       param.Zigzag2StitchLength);

    const CEffectTexture& tex = effect.m_Texture;
    param.stFlex.bOn = On(tex.m_bUse);
    param.stFlex.bType = Low(tex.m_nSplitKind);
    param.dFlexSizeX = Mm(tex.m_nSizeX);
    param.dFlexSizeY = Mm(tex.m_nSizeY);
    param.dFlexRowSpacing = Mm(tex.m_nRowSpacing);
    param.dFlexColSpacing = Mm(tex.m_nColSpacing);
    param.dFlexRowOffset = Mm(tex.m_nRowOffset);
    param.dFlexColOffset = Mm(tex.m_nColOffset);

    const CEffectJump& jump = effect.m_Jump;
    param.bJumpOn = On(jump.m_bUse);
    param.bJumpMaxStitch10 = g_TenthsByte(jump.m_nMaxStitch);
    param.bJumpLength10 = g_TenthsByte(jump.m_nJumpLength);
    param.bJumpMeasure = jump.m_nMeasure;

    param.bUserSplitOn = On(effect.m_DefSplit.m_bUse);
    param.bUserSplitAlternate = On(effect.m_DefSplit.m_bAlternate);
}

bool g_CopyFillToStitchParam(const CStitchFillType& fill, STITCH_PARAM& stitch) {
    stitch.nCommon1 = fill.m_nUnderRunLength;
    stitch.nCommon2 = fill.m_nUnderEdgeDist;
    stitch.nCommon3 = fill.m_bUnderAlongEdge;
    const int kind = g_FillKindOfType(fill.m_nStitchType);
    switch (fill.m_nStitchType) {
    case 1: {
        const CStitchSatin& s = fill.m_Satin;
        stitch.bKindVariant = 0;
        stitch.dSatinSpacing = Mm(s.m_nSpacing);
        stitch.bSatinInterval = Low(s.m_nInterval);
        stitch.bSatinRepeat = s.m_nRepeatCount;
        stitch.bSatinAutoSplit = On(s.m_bAutoSplit);
        stitch.nSatinSplitLen = s.m_nSplitLength;
        stitch.nSatinMinStitch = s.m_nMinStitch;
        stitch.nBacklashOnA = s.m_bCompA;
        stitch.nBacklashType = s.m_nCompType;
        stitch.nBacklashPosA = s.m_nCompPosA;
        stitch.nBacklashValueA = s.m_nCompValueA;
        stitch.nBacklashOnB = s.m_bCompB;
        stitch.nBacklashPosB = s.m_nCompPosB;
        stitch.nBacklashValueB = s.m_nCompValueB;
        break;
    }
    case 2:
        stitch.bKindVariant = 1;
        stitch.dZigzagSpacing = Mm(fill.m_Sawtooth.m_nSpacing);
        stitch.bZigzagRepeat = fill.m_Sawtooth.m_nRepeatCount;
        break;
    case 3: {
        const CStitchTatami& t = fill.m_Tatami;
        TATAMI_PATTERN& tp = stitch.TatamiPattern;
        tp.dTatamiSpacing = Mm(t.m_nSpacing);
        tp.bTatamiStitchLen10 = g_TenthsByte(t.m_nStitchLength);
        tp.dTatamiMinStitch = Mm(t.m_nMinStitch);
        tp.dTatamiRandom = Mm(t.m_nRandomFactor);
        tp.bTatamiReturnMode = t.m_nReturnKind;
        tp.bTatamiOffsetMode = t.m_nOffsetMode;
        tp.dTatamiOffsetA = Mm(t.m_nOffsetA);
        tp.dTatamiOffsetB = Mm(t.m_nOffsetB);
        tp.bTatamiPatternRows = Low(t.m_nPatternPeriod);
        for (int i = 0; i < TATAMI_PATTERN::kMaxColumns; ++i) tp.dTatamiPattern[i] = Mm(t.m_nPatternOffsets[i]);
        tp.dTatamiSplitAngle = t.m_nAngle * kDegToRad;
        for (int i = 0; i < 8; ++i) tp.bTatamiRowOrder[i] = Low(t.m_nOrder[i]);
        break;
    }
    case 4:
        stitch.bEStitchRuns = fill.m_EChar.m_nRunCount;
        stitch.dEStitchSpacing = Mm(fill.m_EChar.m_nSpacing);
        break;
    case 6: {
        const CStitchGrid& g = fill.m_Grid;
        stitch.bGridPointType = g.m_nDropType;
        stitch.dGridSpacing = Mm(g.m_nSpacing);
        stitch.bGridStitchLen10 = g_TenthsByte(g.m_nStitchLength);
        stitch.dGridAngle2 = g.m_nSecondAngle;
        break;
    }
    case 9: {
        const CStitchMotif& m = fill.m_Motif;
        stitch.bMotifMode = 6400 & 0xFF;
        stitch.bMotifHeader = 6400 >> 8;
        stitch.dMotifWidth = Mm(m.m_nWidth);
        stitch.dMotifHeight = Mm(m.m_nHeight);
        stitch.dMotifSpacingH = Mm(m.m_nHSpacing);
        stitch.dMotifSpacingV = Mm(m.m_nVSpacing);
        stitch.bMotifArrangeH = Low(m.m_nHArrange);
        stitch.bMotifArrangeV = Low(m.m_nVArrange);
        break;
    }
    case 10: {
        const CStitchTexture& p = fill.m_Texture;
        stitch.bPatternShape = Low(p.m_nPatternMode);
        stitch.dPatternSizeX = Mm(p.m_nSizeX);
        stitch.dPatternSizeY = Mm(p.m_nSizeY);
        stitch.dPatternRowSpacing = Mm(p.m_nRowSpacing);
        stitch.dPatternColSpacing = Mm(p.m_nColSpacing);
        stitch.dPatternRowOffset = Mm(p.m_nRowOffset);
        stitch.dPatternColOffset = Mm(p.m_nColOffset);
        stitch.dPatternSpacing = Mm(p.m_nSpacing);
        stitch.bPatternStitchLen10 = g_TenthsByte(p.m_nStitchLength);
        stitch.bPatternMinStitch10 = g_TenthsByte(p.m_nMinStitch);
        stitch.dPatternOffset = Mm(p.m_nOffset);
        stitch.dPatternRandom = Mm(p.m_nRandomFactor);
        break;
    }
    case 11:
        stitch.dLineSpacing = Mm(fill.m_Line.m_nSpacing);
        stitch.bLineStitchLen10 = g_TenthsByte(fill.m_Line.m_nStitchLength);
        break;
    case 12: {
        const CStitchContour& c = fill.m_Contour;
        stitch.bContourStitchLen10 = g_TenthsByte(c.m_nStitchLength);
        stitch.dContourSpacing = Mm(c.m_nSpacing);
        stitch.dContourOffset = Mm(c.m_nOffsetFactor);
        stitch.dContourRandom = Mm(c.m_nRandomFactor);
        stitch.bContourTipType = c.m_nTipType;
        stitch.dContourChisel = Mm(c.m_nChisel);
        stitch.bContourChordOn = On(c.m_bChordSpacing);
        stitch.bContourMinStitch10 = g_TenthsByte(c.m_nMinStitch);
        stitch.dContourChordSpacing = Mm(c.m_nChordSpacing);
        break;
    }
    case 14: {
        const CStitchTowel2& t = fill.m_Towel2;
        stitch.dKind15Spacing = Mm(t.m_nSpacing);
        stitch.aKind15Bytes1[0] = g_TenthsByte(t.m_nUnderlayLength);
        stitch.aKind15Bytes1[1] = g_TenthsByte(t.m_nStitchLength);
        stitch.dKind15Spacing2 = (double)(t.m_nEdgeSpacing / 10);
        break;
    }
    default:
        break;
    }
    if (kind == 0) return false;
    stitch.bKind = (BYTE)kind;
    return true;
}

int g_DispatchFillEngine(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                         CStitchFillType& fill, CStitchEffect& effect,
                         CTypedPtrList<CObList, CDefinedSplit*>& splits, CList<STITCH_PT>& stitches) {
    // Random variation draws a fresh seed per fill; off means off, whatever ran before.
    if (effect.m_nReseed) {
        g_RandomSwitch = g_KernelRand();
        if (g_RandomSwitch == 0) g_RandomSwitch = 100;
    } else {
        g_RandomSwitch = 0;
    }

    FILL_PARAM param;
    param.SetDefaults();
    STITCH_PARAM stitch;
    stitch.SetDefaults();

    g_CopyEffectToFillParam(effect, param);
    param.stFlex.lstPoints.RemoveAll();
    param.stFlex.lstLines.RemoveAll();
    if (param.stFlex.bOn) g_LoadSplitSet(effect.m_Texture.m_strPattern, param.stFlex, true);
    for (POSITION p = splits.GetHeadPosition(); p;) {
        const CDefinedSplit* split = splits.GetNext(p);
        if (!split) continue;
        auto owned = std::make_unique<GROUPLINE>();
        param.lstUserSplits.AddTail(owned.get());
        GROUPLINE* line = owned.release();
        g_CTPointListToDPointList(split->m_listPoint, line->lstPoints);
        line->bKind = Low(split->m_bClosed);
    }

    if (!g_CopyFillToStitchParam(fill, stitch)) return 0;
    if (fill.m_nStitchType == 9) {
        g_LoadMotifStitches(fill.m_Motif, stitch);
    } else if (fill.m_nStitchType == 10) {
        stitch.stPattern.lstPoints.RemoveAll();
        stitch.stPattern.lstLines.RemoveAll();
        g_LoadSplitSet(fill.m_Texture.m_strPattern, stitch.stPattern, false);
    }

    if (region.bRegionType != 6) return 1;
    FILL_ENGINE engine = g_FindFillEngine(stitch.bKind);
    if (!engine) return 1;  // contour: parameters only
    if (stitch.bKind == 12) {
        // The straight line is a grid of one family, run with a grid record of its own.
        STITCH_PARAM grid;
        grid.bKind = 12;
        grid.nCommon1 = stitch.nCommon1;
        grid.nCommon2 = 60;
        grid.nCommon3 = 0;
        grid.dGridSpacing = stitch.dLineSpacing;
        grid.bGridStitchLen10 = stitch.bLineStitchLen10;
        grid.bGridPointType = 0;
        grid.GridTwoPasses = 0;
        engine(outline, region, outline2, region2, param, grid, stitches);
    } else {
        engine(outline, region, outline2, region2, param, stitch, stitches);
    }
    return 1;
}

void g_AppendStitchPositions(const std::vector<STITCH_PT>& stitches, CList<CStitchPos, CStitchPos>& out,
                             bool dropRepeats) {
    POSITION first = nullptr, last = nullptr;
    CStitchPos pos;
    int keptX = 0, keptY = 0;  // the last one appended
    BYTE keptMark = 0;
    for (const STITCH_PT& s : stitches) {
        g_StitchToStitchPos(s, pos);
        // The codes as the machine gets them: an engine's own marks (the towel's turns) are gone.
        if (dropRepeats && last && keptMark != 2 && s.nMark != 2 && pos.x == keptX && pos.y == keptY &&
            pos.nAttrCode == 0 && pos.nFuncCode == 0)
            continue;
        last = out.AddTail(pos);
        if (!first) first = last;
        keptX = pos.x;
        keptY = pos.y;
        keptMark = s.nMark;
    }
    if (first) out.GetAt(first).bFirst = 1;
    if (last != first) out.GetAt(last).bLast = 1;
}

int g_CreateComplexStitchBody(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint dirStart, CTPoint dirEnd,
                              CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                              CStitchFillType& fill, CStitchEffect& effect, CStitchConnectType& connect,
                              CList<CStitchPos, CStitchPos>& out) {
    const int type = fill.m_nStitchType;
    if (FRONT_END frontEnd = g_FindFrontEnd(type)) {
        const FRONT_END_CALL call{lines, dirStart, dirEnd, start, end, fill, effect, connect};
        CList<CStitchPos, CStitchPos> made;
        frontEnd(call, made);
        if (type == 8) KeepPathInside(lines, made, 500.0);
        g_DropRepeatedPenetrations(made);
        out.AddTail(&made);
        return 1;
    }

    CList<dPOINT> outline;
    FILL_REGION region;
    g_PrepareComplexRegion(lines, outline, dirStart, dirEnd, start, end, region);

    CList<dPOINT> outline2;
    FILL_REGION region2;
    const CEffectUnderlayLayer* layer = effect.m_Underlay.m_Layer;
    if (layer[0].m_bUse || layer[1].m_bUse) {
        int margin;
        if (layer[0].m_bUse && layer[1].m_bUse)
            margin = std::max(layer[0].m_nEdgeDist1, layer[1].m_nEdgeDist1);
        else
            margin = layer[0].m_bUse ? layer[0].m_nEdgeDist1 : layer[1].m_nEdgeDist1;
        OWNED_LINES inset;
        g_OffsetComplexLines(lines, inset, margin * 10.0);
        g_PrepareComplexRegion(inset, outline2, dirStart, dirEnd, start, end, region2);
    }

    CList<STITCH_PT> made;
    const int result = g_DispatchFillEngine(outline, region, outline2, region2, fill, effect, splits, made);
    g_OrderComplexStitches(lines, type == 14, fill, effect, made);
    // The passes after this one read neighbours and rebuild the list: they run over an array.
    std::vector<STITCH_PT> stitches;
    g_TakeUnrepeatedStitches(made, stitches);
    made.RemoveAll();
    const bool routed = type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 9 || type == 10;
    // Both passes test every stitch against the same outlines.
    FLAT_OUTLINES outlines;
    if (routed || type == 14) {
        g_FlattenOutlines(lines, outlines);
        g_FileClearCells(outlines, stitches.size());
    }
    // The longest stitch the machine takes, or the shorter one set for the object.
    const double longest =
        effect.m_Jump.m_bUse ? std::min(121.0, (double)g_TenthsByte(effect.m_Jump.m_nMaxStitch)) : 121.0;
    RUN_ANSWERS known;
    if (routed) RouteRunsInside(outlines, stitches, 1000.0, longest, known);
    if (type == 14) RouteRunsInside(outlines, stitches, 500.0, longest, known);
    g_SplitLongMoves(stitches, 70.0);
    if (type == 14) TrimMovesLeavingRegion(outlines, known, stitches, 70.0, 500.0);
    if (routed) TrimMovesLeavingRegion(outlines, known, stitches, 70.0, 1000.0);
    if (type != 4 && type != 14) {
        double minimum = 4.0;
        if (Low(fill.m_Tatami.m_nReturnKind) == 1) minimum = (double)(fill.m_Tatami.m_nMinStitch / 10);
        g_RemoveShortStitches(stitches, minimum);
    }
    // A sewn stitch longer than the longest stitch sews in pieces; a shorter one stays whole. It
    // runs after the trim pass: a stitch that leaves the shape has become trimmed jumps by then.
    g_SplitLongSewnStitches(stitches, longest);
    // A penetration in the hole of the one before (in design units) adds nothing, the simple
    // towel's doubled turn points included: their marks steer the engine's cleaning and do not
    // reach the machine.
    g_AppendStitchPositions(stitches, out, true);
    return result;
}

void g_DropRepeatedPenetrations(CList<CStitchPos, CStitchPos>& stitches) {
    const auto sewn = [](const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; };
    POSITION before = nullptr;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = stitches.GetNext(p);
        if (before) {
            CStitchPos& b = stitches.GetAt(before);
            if (sewn(b) && sewn(s) && b.x == s.x && b.y == s.y && s.nAttrCode == 0 && s.nFuncCode == 0) {
                b.bLast |= s.bLast;
                stitches.RemoveAt(here);
                continue;
            }
        }
        before = here;
    }
}

}  // namespace plorwin

int g_CreateComplexStitch(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint dirStart, CTPoint dirEnd,
                          CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                          CStitchFillType& fill, CStitchEffect& effect, CStitchConnectType& connect,
                          CList<CStitchPos, CStitchPos>& out) {
    // The random switch is this call's alone: it starts and ends at 0.
    struct SwitchOff {
        SwitchOff() { plorwin::g_RandomSwitch = 0; }
        ~SwitchOff() { plorwin::g_RandomSwitch = 0; }
    } switchOff;
    return g_KernelCall(0, [&] {
        const auto body = [&](CList<CStitchPos, CStitchPos>& to) {
            return plorwin::g_CreateComplexStitchBody(lines, dirStart, dirEnd, splits, start, end, fill, effect,
                                                      connect, to);
        };
        if (out.IsEmpty()) {
            // Built in place; a failure empties it again.
            try {
                return body(out);
            } catch (...) {
                out.RemoveAll();
                throw;
            }
        }
        CList<CStitchPos, CStitchPos> made;
        const int result = body(made);
        // Appending copies node by node: a failure part way takes the copied ones off again.
        const POSITION oldTail = out.GetTailPosition();
        try {
            out.AddTail(&made);
        } catch (...) {
            while (out.GetTailPosition() != oldTail) out.RemoveTail();
            throw;
        }
        return result;
    });
}

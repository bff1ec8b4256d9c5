// The sequin run entry: the path is trimmed so that the sequins fit between its ends (or opened a
// little way round a closed outline), the sequin setting is filled from the outline record and
// the sequin table, and the driver of the requested kind lays the stitches.
#include "sequin_run.h"

#include "common/params/outline_params.h"
#include "common/params/sequin_bead_info.h"
#include "dravik/runstitch.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"

namespace dravik {

namespace {

constexpr BYTE kCutMark = 3;
constexpr double kCutTolerance = 10.0;

typedef CList<CTPoint, CTPoint> CTPointList;

double FlatLength(CTPointList& path, int closed, CTPointList& flat) {
    flat.RemoveAll();
    g_TBCurveToLine(path, flat, closed);
    return flat.IsEmpty() ? 0.0 : g_GetPolylineLength(flat);
}

// Inserts the point at distance d along flat into path with the cut mark; the position of the
// marked node, or null when the point could not be inserted.
POSITION InsertCut(CTPointList& path, int closed, CTPointList& flat, double d) {
    CTPoint pt;
    POSITION segEnd = nullptr;
    if (flat.IsEmpty() || !g_GetPointOfPolyline(flat, d, pt, segEnd)) return nullptr;
    // A node already carrying the mark would be taken for the cut.
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        CTPoint& p = path.GetNext(pos);
        if (p.bSelect == kCutMark) p.bSelect = 0;
    }
    pt.bSelect = kCutMark;
    pt.nType = 0;
    if (g_InsertPointOnPath(path, closed, kCutTolerance, pt) != 1) return nullptr;
    for (POSITION pos = path.GetHeadPosition(); pos; path.GetNext(pos))
        if (path.GetAt(pos).bSelect == kCutMark) {
            path.GetAt(pos).bSelect = 0;
            return pos;
        }
    return nullptr;
}

// Trims W in place; closed becomes 0 when a closed path was opened.
void TrimPath(CTPointList& W, int& closed, double A) {
    CTPointList flat;
    if (closed) {
        g_TBCurveToLine(W, flat, 1);
        if (flat.IsEmpty()) return;
        const CTPoint head = flat.GetHead(), tail = flat.GetTail();
        if (head.x != tail.x || head.y != tail.y) flat.AddTail(head);
        const double L = g_GetPolylineLength(flat);
        const POSITION cut = InsertCut(W, 1, flat, A > L ? L * 0.5 : A);
        if (!cut) return;
        // Open at the cut: from the cut round to the first point.
        const CTPoint first = W.GetHead();
        while (W.GetHeadPosition() != cut) W.RemoveHead();
        W.AddTail(first);
        closed = 0;
        return;
    }
    const double L = FlatLength(W, 0, flat);
    const double h = A > L ? 0.0 : A * 0.5;
    // A start cut at or past the end would leave nothing of the path.
    if (A * 0.5 < L) {
        if (const POSITION cut = InsertCut(W, 0, flat, A * 0.5))
            while (W.GetHeadPosition() != cut) W.RemoveHead();
    }
    if (h > 10) {
        FlatLength(W, 0, flat);
        g_InvertedOrderPolyline(flat);
        if (const POSITION cut = InsertCut(W, 0, flat, h))
            while (W.GetTailPosition() != cut) W.RemoveTail();
    }
}

}  // namespace

void g_FillSequinParam(const CStitchOutlineType& outline, const CSequinInfo* table, SEQUIN_PARAM& s) {
    const CStitchSequinRun& r = outline.m_SequinRun;
    s.bStyle = r.m_nSequinStyle;
    s.bCode = r.m_nSequinType;
    s.dSpacing = r.m_nSequinSpacing / 100.0;
    s.dTackDistance = r.m_nOuterDistance / 100.0;
    s.bDistribution = r.m_nSplitMode;
    s.bSplitCorners = r.m_bKeepVertex != 0 ? 1 : 0;
    s.bField7 = r.m_nSpare7;
    s.dRunLength = r.m_nLinkLength / 100.0;
    s.bField9 = r.m_nSpare9;
    for (int k = 0; k < 20; ++k) {
        s.aCustom[k].bCode = (BYTE)(r.m_nCustomType[k] & 0xFF);
        s.aCustom[k].nCount = r.m_nCustomCount[k];
    }
    for (int k = 0; k < 15; ++k) {
        s.aSequins[k].dOuter = table[k].m_nSize / 100.0;
        s.aSequins[k].dInner = table[k].m_nHoleSize / 100.0;
        s.aSequins[k].nFaceColor = (int)table[k].m_clrColor;
        s.aSequins[k].bShape = table[k].m_nShape;
    }
}

int g_GenerateSequinRun(const CList<dPOINT>& path, FILL_REGION& region, const CStitchOutlineType& outline, int kind,
                        const CSequinInfo* table, CList<STITCH_PT>& out) {
    FILL_PARAM fp;
    fp.SetDefaults();
    fp.bPassFlag1 = 0;
    fp.bPassFlag2 = 0;
    fp.stFlex.bOn = 0;
    fp.aLineSlot[0].bOn = 0;
    STITCH_PARAM sp;
    sp.SetDefaults();
    if (!table) return 0;
    switch (kind) {
    case 30:
        region.bRegionType = 10;
        sp.bKind = 17;
        g_FillSequinParam(outline, table, sp.stSequin);
        g_CreateSequinRunKind30(path, region, sp.stSequin, out);
        break;
    case 31:
        region.bRegionType = 14;
        sp.bKind = 19;
        g_FillSequinParam(outline, table, sp.stSequin);
        g_CreateSequinRunKind31(path, region, sp.stSequin, out);
        break;
    case 32: {
        region.bRegionType = 11;
        sp.bKind = 18;
        g_FillSequinParam(outline, table, sp.stSequin);
        g_CreateSequinRunKind32(path, fp.bPresetMax10, fp.bPresetSplitRef10, out);
        // Every sequin of a manual run comes from the run's own feeder.
        const BYTE type = outline.m_SequinRun.m_nSequinType;
        for (POSITION pos = out.GetHeadPosition(); pos;) {
            STITCH_PT& s = out.GetNext(pos);
            if ((signed char)g_GetStitchCode(s) >= 30) g_SetStitchCode(s, type);
        }
        break;
    }
    default: break;
    }
    return 0;
}

}  // namespace dravik

int g_CreateSequinRunStitch(CList<CTPoint, CTPoint>& path, CTPoint start, CTPoint end, CStitchOutlineType& outline,
                            int kind, CStitchEffect& effect, CSequinInfo* sequins, CList<CStitchPos, CStitchPos>& out,
                            int closed) {
    (void)effect;
    const int result = g_KernelCall(-1, [&]() -> int {
        out.RemoveAll();
        if (kind < 30 || kind > 32 || !sequins || path.IsEmpty()) return 0;
        CList<CTPoint, CTPoint> W;
        for (POSITION pos = path.GetHeadPosition(); pos;) W.AddTail(path.GetNext(pos));
        int isClosed = closed != 0 ? 1 : 0;
        dravik::TrimPath(W, isClosed, outline.m_SequinRun.m_nSequinSpacing * 10.0);

        CList<dPOINT> dpath;
        g_CTPointListToDPointList(W, dpath);
        FILL_REGION region;
        region.ptStart = dPOINT(start.x / 100.0, start.y / 100.0, start.nType, start.bSelect);
        region.ptEnd = dPOINT(end.x / 100.0, end.y / 100.0, end.nType, end.bSelect);
        region.bClosed = (BYTE)isClosed;

        CList<STITCH_PT> stitches;
        dravik::g_GenerateSequinRun(dpath, region, outline, kind, sequins, stitches);

        const POSITION head = stitches.GetHeadPosition(), tail = stitches.GetTailPosition();
        for (POSITION pos = head; pos;) {
            const POSITION at = pos;
            CStitchPos s;
            g_StitchToStitchPos(stitches.GetNext(pos), s);
            if (at == head) s.bFirst = 1;
            else if (at == tail) s.bLast = 1;
            out.AddTail(s);
        }
        return 0;
    });
    if (result < 0) out.RemoveAll();
    return 0;
}

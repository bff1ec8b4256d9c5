#include "estitch.h"

#include <cmath>
#include <vector>

#include "kernel_lists.h"
#include "regions.h"
#include "rowends.h"
#include "satin.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "stitchpasses.h"
#include "underlay.h"

namespace plorwin {

namespace {

constexpr double kEps = 1e-6;

struct OWNED_LINES : LINKLIST {
    ~OWNED_LINES() { RemoveAllLines(); }
};

std::vector<tagSunkenPoint> RowPoints(const FILL_SEGMENT& row) {
    std::vector<tagSunkenPoint> pts;
    for (LINKNODE* n = row.First; n; n = n->Next) {
        pts.push_back(*PointOf(n));
        if (n == row.Last) break;
    }
    return pts;
}

tagSunkenPoint Marked(double x, double y, BYTE type, BYTE mark) {
    tagSunkenPoint p = tagSunkenPoint::At(x, y);
    p.StitchType = type;
    p.StitchMark = mark;
    return p;
}

// Inserts after node the n - 1 points dividing a->b into n equal pieces; returns the last node.
LINKNODE* Divide(LINKLIST& points, LINKNODE* at, const tagSunkenPoint& a, const tagSunkenPoint& b, int n, BYTE mark) {
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    for (int i = 1; i < n; ++i) {
        const double t = d < kEps ? 0.0 : (double)i / n;
        at = points.InsertAfter(at, new tagSunkenPoint(Marked(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0, mark)));
    }
    return at;
}

// Pieces of at most length: whole pieces, one more for a remainder; one piece when the length
// cannot divide.
int PieceCount(double d, double length) {
    if (!(length > kEps) || !std::isfinite(d)) return 1;
    double n = std::trunc(d / length);
    if (d / length - n > kEps) n += 1;
    return n < 1 ? 1 : (int)n;
}

// Whether the prong of this line node is sewn back to its start.
bool Returns(const LINKLIST& lines, const LINKNODE* ln, const LINE_END& end) {
    return ln != lines.Tail || end.AtFirst == 1;
}

}  // namespace

void g_EmitEStitchRows(const LINE_END& end, LINKLIST& steps, LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* sn = steps.Head; sn; sn = sn->Next) {
        ORDER_STEP& step = *DataOf<ORDER_STEP>(sn);
        const std::vector<FILL_SEGMENT*> rows = g_WalkedRows(step);
        const int n = (int)rows.size();
        if (step.Travel.Head) {
            std::vector<tagSunkenPoint> travel;
            for (LINKNODE* t = step.Travel.Head; t; t = t->Next) travel.push_back(*PointOf(t));
            // The travel ends exactly on the first prong's start.
            if (n > 0) {
                const tagSunkenPoint& s = *PointOf(rows.front()->First);
                travel.back().x = s.x;
                travel.back().y = s.y;
            }
            g_AppendLine(points, lines, travel, 2, -1, 0);
        }
        auto addRow = [&](const FILL_SEGMENT& row) {
            g_AppendLine(points, lines, RowPoints(row), 0, step.Number, row.CutLine);
        };
        int k = -1;
        if (step.Group == end.Group && end.Row)
            for (int i = 0; i < n; ++i)
                if (rows[i] == DataOf<FILL_SEGMENT>(end.Row)) k = i;
        if (k < 0) {
            for (const FILL_SEGMENT* row : rows) addRow(*row);
            continue;
        }

        // Rows before the end row; a travel over the middle of the rest to the far one; the rest
        // sewn back towards the end row, which comes last.
        for (int i = 0; i < k; ++i) addRow(*rows[i]);
        const int beyond = k > 0 ? k : 1;
        if (beyond < n) {
            std::vector<tagSunkenPoint> travel;
            const tagSunkenPoint& s = *PointOf(rows[beyond]->First);
            travel.push_back(tagSunkenPoint::At(s.x, s.y));
            for (int i = beyond; i < n; ++i) {
                tagSunkenPoint mid;
                g_GetMidPointOfTwoPts(*PointOf(rows[i]->First), *PointOf(rows[i]->Last), mid);
                travel.push_back(tagSunkenPoint::At(mid.x, mid.y));
            }
            if (lines.Head) {
                const tagSunkenPoint& f = *PointOf(rows[n - 1]->First);
                travel.push_back(tagSunkenPoint::At(f.x, f.y));
            }
            g_AppendLine(points, lines, travel, 2, -1, 0);
        }
        for (int i = n - 1; i > k; --i) addRow(*rows[i]);
        addRow(*rows[k]);
    }
}

void g_SplitProngsEvenly(LINKLIST& lines, double runSpacing, const LINE_END& end, LINKLIST& points, double maxLength) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!l.First || !l.Last) continue;
        if (l.Kind == 2) {
            g_ResampleContourRun(runSpacing, l, points);
            continue;
        }
        if (l.Kind != 0) continue;
        tagSunkenPoint& F = *PointOf(l.First);
        tagSunkenPoint& L = *PointOf(l.Last);
        F.StitchType = L.StitchType = 6;
        F.StitchMark = L.StitchMark = 1;
        const tagSunkenPoint f = F, last = L;
        const int n = PieceCount(std::hypot(last.x - f.x, last.y - f.y), maxLength);
        Divide(points, l.First, f, last, n, 1);
        if (!Returns(lines, ln, end)) continue;
        LINKNODE* at = Divide(points, l.Last, last, f, n, 1);
        l.Last = points.InsertAfter(at, new tagSunkenPoint(Marked(f.x, f.y, 0, 1)));
    }
}

void g_SplitProngsAtThreshold(LINKLIST& points, LINKLIST& lines, double threshold, double runSpacing,
                              double pieceLength, bool byAxis, const LINE_END& end) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!l.First || !l.Last) continue;
        if (l.Kind == 2) {
            g_ResampleContourRun(runSpacing, l, points);
            continue;
        }
        if (l.Kind != 0) continue;
        tagSunkenPoint& F = *PointOf(l.First);
        tagSunkenPoint& L = *PointOf(l.Last);
        F.StitchType = L.StitchType = 6;
        F.StitchMark = L.StitchMark = 1;
        const tagSunkenPoint f = F, last = L;
        const double d = std::hypot(last.x - f.x, last.y - f.y);
        const double m = byAxis ? std::max(std::fabs(last.x - f.x), std::fabs(last.y - f.y)) : d;
        const bool back = Returns(lines, ln, end);
        LINKNODE* at;
        if (m > threshold) {
            const int n = PieceCount(d, pieceLength);
            Divide(points, l.First, f, last, n, 2);
            at = back ? Divide(points, l.Last, last, f, n, 2) : l.Last;
        } else {
            // A short prong: one stitch out to a plain copy of its far end.
            l.Last = points.InsertAfter(l.First, new tagSunkenPoint(Marked(last.x, last.y, 0, 1)));
            at = l.Last;
        }
        if (back) l.Last = points.InsertAfter(at, new tagSunkenPoint(Marked(f.x, f.y, 0, 1)));
    }
}

void g_SewProngsOutAndBack(LINKLIST& points, LINKLIST& lines, const LINE_END& end, int runLength,
                           const PRONG_SPLIT& split) {
    g_JoinRunsToRows(points, lines);
    const double runSpacing = (double)(runLength / 10);
    if (split.On == 0)
        g_SplitProngsEvenly(lines, runSpacing, end, points, split.MaxLength);
    else
        g_SplitProngsAtThreshold(points, lines, split.MaxLength, runSpacing, split.Step, split.ByAxis != 0, end);
}

void g_CreateEStitchFill(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                         FILL_PARAM& fill, STITCH_PARAM& stitch, CList<STITCH_PT>& stitches) {
    const double s = 10.0 * stitch.dEStitchSpacing;
    if (s < 0 || !std::isfinite(s)) return;

    DECOMPOSE_INPUT in;
    in.Spacing = s;
    in.Param = &fill;
    in.MidFlag = stitch.nCommon3;
    in.MidDistance = stitch.nCommon2 / 10.0;
    in.Start = tagSunkenPoint::FromDPoint(region.ptStart);
    in.End = tagSunkenPoint::FromDPoint(region.ptEnd);
    if (fill.UnderlayOn) {
        g_CreateUnderlayOfRegion(outline2, region2, fill, stitch, stitches);
        // The fill begins where the underlay ended.
        if (!stitches.IsEmpty()) in.Start = tagSunkenPoint::FromStitch(stitches.GetTail());
    }

    FILL_DECOMPOSITION dec;
    g_DecomposeRegion(kDecomposeEStitch, region, outline, in, dec);
    if (!dec.Groups.Head) return;

    SEWING_ORDER order;
    g_OrderGroups(dec.Groups, dec.NearStart, dec.NearEnd, order.Order, order.Root, 3);
    g_BuildGroupConnections(order.Root, dec.NearStart, order.Connections, dec.Groups, order.Order);

    OWNED_POINTS points;
    OWNED_LINES lines;
    g_EmitEStitchRows(dec.NearEnd, order.Order, points, lines);
    if (fill.bSawtoothOn) g_OffsetRowEnds(fill, lines);
    if (fill.bCompensateOn) g_ExtendFillLines(fill, lines);
    PRONG_SPLIT split;
    split.On = fill.bJumpOn;
    split.MaxLength = fill.bJumpMaxStitch10;
    split.Step = fill.bJumpLength10;
    split.ByAxis = fill.bJumpMeasure;
    g_SewProngsOutAndBack(points, lines, dec.NearEnd, stitch.nCommon1, split);
    g_LinesToStitchList(lines, stitches);
    g_TidyStitchList(stitches, 1e-6, fill.StitchLimit, (double)(stitch.nCommon1 / 10));
}

}  // namespace plorwin

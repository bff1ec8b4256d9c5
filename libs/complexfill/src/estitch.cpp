#include "estitch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cut_stagger.h"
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

// Inserts after node the n - 1 points dividing a->b into n equal pieces, all moved by shift of a
// piece; returns the last node.
LINKNODE* Divide(LINKLIST& points, LINKNODE* at, const tagSunkenPoint& a, const tagSunkenPoint& b, int n, BYTE mark,
                 double shift = 0.0) {
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    for (int i = 1; i < n; ++i) {
        const double t = d < kEps ? 0.0 : (i + shift) / n;
        const tagSunkenPoint p = Marked(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0, mark);
        at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(p));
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

// A run between prongs of neighbouring cut lines gives way to the straight step between their
// starts, and prongs without a run between them are joined by that step, except where the step
// would cross a hole or a notch. There the run is kept, or one is laid along the first prong to
// the foot of the second prong's start and across to it; such runs are joined to the prongs here
// and held as kind 3 until the joining of the others is done.
void HoldRunsAcrossGaps(LINKLIST& points, LINKLIST& lines, const FILL_DECOMPOSITION& region,
                        std::vector<FILL_LINE*>& held) {
    for (LINKNODE* n = lines.Head; n && n->Next; n = n->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(n);
        if (l.Kind == 0 && DataOf<FILL_LINE>(n->Next)->Kind == 0) {
            const FILL_LINE& after = *DataOf<FILL_LINE>(n->Next);
            if (!l.First || !l.Last || !after.First) continue;
            const tagSunkenPoint a = *PointOf(l.First), e = *PointOf(l.Last), b = *PointOf(after.First);
            if (!g_StepLeavesRegion(a, b, region)) continue;
            const double dx = e.x - a.x, dy = e.y - a.y, l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((b.x - a.x) * dx + (b.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
            auto run = std::make_unique<FILL_LINE>();
            run->Kind = 3;
            run->CutLine = -1;
            LINKNODE* at = l.Last;
            for (const tagSunkenPoint& p : {a, tagSunkenPoint::At(a.x + dx * t, a.y + dy * t), b}) {
                at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(p.x, p.y)));
                if (!run->First) run->First = at;
            }
            run->Last = at;
            FILL_LINE* kept = run.get();
            n = lines.InsertAfter(n, std::move(run));
            held.push_back(kept);
            continue;
        }
        if (!n->Prev) continue;
        const FILL_LINE& before = *DataOf<FILL_LINE>(n->Prev);
        const FILL_LINE& after = *DataOf<FILL_LINE>(n->Next);
        if (l.Kind != 2 || before.Kind != 0 || after.Kind != 0 || std::abs(before.Piece - after.Piece) != 1) continue;
        if (!l.First || !l.Last || !before.First || !after.First) continue;
        const tagSunkenPoint a = *PointOf(before.First), b = *PointOf(after.First);
        if (!g_StepLeavesRegion(a, b, region)) continue;
        l.First = points.InsertBefore(l.First, std::make_unique<tagSunkenPoint>(a));
        l.Last = points.InsertAfter(l.Last, std::make_unique<tagSunkenPoint>(b));
        l.Kind = 3;
        held.push_back(&l);
    }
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

namespace {

// Runs resampled at runSpacing; every prong's ends marked as cut ends and handed to sew with the
// line's node and copies of its first and last point.
template <class Sew>
void ForEachProng(LINKLIST& lines, double runSpacing, LINKLIST& points, Sew sew) {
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
        sew(ln, l, tagSunkenPoint(F), tagSunkenPoint(L));
    }
}

}  // namespace

void g_SplitProngsEvenly(LINKLIST& lines, double runSpacing, const LINE_END& end, LINKLIST& points, double maxLength) {
    // The way back takes the holes of the way out; the next prong's lie beside them.
    CCutStagger stagger;
    ForEachProng(lines, runSpacing, points, [&](LINKNODE* ln, FILL_LINE& l, const tagSunkenPoint& f,
                                                const tagSunkenPoint& last) {
        const double d = std::hypot(last.x - f.x, last.y - f.y);
        const int n = PieceCount(d, maxLength);
        const double shift = n > 1 ? stagger.Next(last.x - f.x, last.y - f.y, d / n, maxLength) : 0.0;
        Divide(points, l.First, f, last, n, 1, shift);
        if (!Returns(lines, ln, end)) return;
        LINKNODE* at = Divide(points, l.Last, last, f, n, 1, -shift);
        l.Last = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(Marked(f.x, f.y, 0, 1)));
    });
}

void g_SplitProngsAtThreshold(LINKLIST& points, LINKLIST& lines, double threshold, double runSpacing,
                              double pieceLength, bool byAxis, const LINE_END& end) {
    CCutStagger stagger;
    ForEachProng(lines, runSpacing, points, [&](LINKNODE* ln, FILL_LINE& l, const tagSunkenPoint& f,
                                                const tagSunkenPoint& last) {
        const double d = std::hypot(last.x - f.x, last.y - f.y);
        const double m = byAxis ? std::max(std::fabs(last.x - f.x), std::fabs(last.y - f.y)) : d;
        const bool back = Returns(lines, ln, end);
        LINKNODE* at;
        if (m > threshold) {
            // A prong crosses the shape: its pieces are stitches that sew it, not jumps over it.
            // The way back takes the holes of the way out; the next prong's lie beside them.
            // A longest stitch set below the piece length takes more pieces, measured as it is.
            const int n = std::max(PieceCount(d, pieceLength), PieceCount(m, threshold));
            const double shift = n > 1 ? stagger.Next(last.x - f.x, last.y - f.y, d / n, threshold) : 0.0;
            Divide(points, l.First, f, last, n, 1, shift);
            at = back ? Divide(points, l.Last, last, f, n, 1, -shift) : l.Last;
        } else {
            // A short prong: one stitch out to a plain copy of its far end.
            l.Last = points.InsertAfter(l.First, std::make_unique<tagSunkenPoint>(Marked(last.x, last.y, 0, 1)));
            at = l.Last;
        }
        // Back at the start after the way back, whose points follow the far end.
        if (back) l.Last = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(Marked(f.x, f.y, 0, 1)));
    });
}

void g_SewProngsOutAndBack(LINKLIST& points, LINKLIST& lines, const LINE_END& end, int runLength,
                           const PRONG_SPLIT& split, const FILL_DECOMPOSITION* region) {
    std::vector<FILL_LINE*> held;
    if (region) HoldRunsAcrossGaps(points, lines, *region, held);
    g_JoinRunsToRows(points, lines);
    for (FILL_LINE* l : held) l->Kind = 2;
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
    SEWING_ORDER order;
    if (!g_DecomposeAndOrder(kDecomposeEStitch, region, outline, in, 3, dec, order)) return;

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
    g_SewProngsOutAndBack(points, lines, dec.NearEnd, stitch.nCommon1, split, &dec);
    g_LinesToStitchList(lines, stitches);
    g_TidyStitchList(stitches, 1e-6, fill.StitchLimit, (double)(stitch.nCommon1 / 10));
}

}  // namespace plorwin

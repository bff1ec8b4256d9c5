// The run and the triple run: running stitches of a set length along the prepared path, begun
// near the object's start point and ended near its end point; the triple run sews each stitch
// several times back and forth.
#include "runstitch_internal.h"

#include <cmath>
#include <vector>

namespace dravik {

// The two resamplers take their lists in opposite order, output first in one and input first in
// the other. The lower limit is held to len, so a larger minLen cannot exceed the stitch length.
void g_ResampleRunPath(const CList<dPOINT>& prepared, double len, BYTE variable, double minLen, double chord,
                       CList<dPOINT>& resampled) {
    if (!variable) g_ResamplePathBySegments(resampled, len, prepared);
    else dravik::g_ResampleCurvePolyline(prepared, resampled, len, std::min(len, minLen), chord * 10);
}

// Index of the first point with the smallest whole-unit distance to P, or -1.
static ptrdiff_t NearestNode(const std::vector<dPOINT>& pts, const dPOINT& P) {
    double best = 268435455.0;
    ptrdiff_t at = -1;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Cutting to whole units lets the earlier point win a near tie: 3.9 followed by 3.2 both
        // count as 3, and the first stays.
        const double d = std::trunc(std::hypot(pts[i].x - P.x, pts[i].y - P.y));
        if (d < best) {
            best = d;
            at = (ptrdiff_t)i;
        }
    }
    return at;
}

static double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The way from the start node back to the path's first point, sewn before the path.
static void StartExtension(const std::vector<dPOINT>& r, const dPOINT& start, std::vector<dPOINT>& a) {
    const ptrdiff_t s = NearestNode(r, start);
    // Nothing is needed when the nearest point is already the first, when there are no points, or
    // when the path begins within 10 units of the start.
    if (s <= 0 || !(Dist(r.front(), start) > 10.0)) return;
    a.push_back(r[s]);
    // Stops at 1 because the path itself supplies point 0. For s = 3 the way is 3, 3, 2, 1, and
    // then the path begins.
    for (ptrdiff_t i = s; i >= 1; --i) a.push_back(r[i]);
}

// The way from the path's last point to the end node, sewn after the path. removeLast is set
// when the caller must first drop the last point of what it sews.
static void EndExtension(const std::vector<dPOINT>& c, const dPOINT& end, bool closed, bool dropLast,
                         std::vector<dPOINT>& b, bool& removeLast) {
    removeLast = false;
    const ptrdiff_t e = NearestNode(c, end);
    const ptrdiff_t t = (ptrdiff_t)c.size() - 1;
    if (e < 0 || e == t || !(Dist(c.back(), end) > 10.0)) return;
    if (!closed) {
        // An open path is retraced from the point before its last: with t = 5 and e = 3 this adds
        // 4, 3, 3.
        for (ptrdiff_t i = t - 1; i >= e; --i) b.push_back(c[i]);
        b.push_back(c[e]);
        return;
    }
    // A closed ring ends where it began; the end node at its first point needs no way round.
    if (e == 0) return;
    removeLast = dropLast;
    for (ptrdiff_t i = 1; i <= e; ++i) b.push_back(c[i]);
    b.push_back(c[e]);
}

static void AppendAll(const std::vector<dPOINT>& v, CList<dPOINT>& out) {
    for (const dPOINT& p : v) out.AddTail(p);
}

// Looks at neighbouring stitches in pairs and puts evenly spaced ones between them where the gap
// exceeds maxLen. Both must be of a type that may be split.
void g_SplitOverlongStitches(CList<STITCH_PT>& stitches, double maxLen, double refLen, BYTE measureFlag) {
    if (!UsableLength(maxLen)) return;
    auto splittable = [](BYTE t) { return t == 0 || t == 4 || t == 5; };
    POSITION pos = stitches.GetHeadPosition();
    if (!pos) return;
    POSITION prevPos = pos;
    stitches.GetNext(pos);
    while (pos) {
        POSITION curPos = pos;
        stitches.GetNext(pos);
        const STITCH_PT a = stitches.GetAt(prevPos), b = stitches.GetAt(curPos);
        if (splittable(a.nStitchType) && splittable(b.nStitchType)) {
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double d = std::hypot(dx, dy);
            // The flag changes the test, not the count: a stitch of 100 by 100 passes a limit of
            // 120 by its larger side, though it is 141 long and would be split by length.
            const double measure = measureFlag ? std::max(std::fabs(dx), std::fabs(dy)) : d;
            const double l = (d + refLen * 0.5) / maxLen;
            if (measure > maxLen && l < 1e7) {
                // With maxLen 120 and refLen 0, a length of 300 gives l = 2.5 and three parts,
                // while 320 gives about 2.67 and four parts of 80.
                int n = (int)std::trunc(l) + 1;
                if (l - std::trunc(l) > 0.5) ++n;
                POSITION at = prevPos;
                for (int i = 1; i < n; ++i) {
                    const double f = (double)i / n;
                    at = stitches.InsertAfter(at, RunStitchAt(a.x + dx * f, a.y + dy * f));
                }
            }
        }
        // Moves on to the old neighbour, so the stitches just inserted are not measured again.
        prevPos = curPos;
    }
}

void g_MakeRunStitches(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out) {
    CList<dPOINT> prepared, resampled;
    int rotated = 0;
    double startSegLen = 121.0;
    g_PrepareRunPath(path, region.bClosed, region.ptStart, region.ptEnd, rotated, startSegLen, prepared);
    g_ResampleRunPath(prepared, sp.dRunLen, sp.bRunVariable, sp.dRunMinLen, sp.dRunChord, resampled);
    // The offset comes before the repeat and the travel stitches, so both of these follow the
    // moved points.
    if (sp.bRunOffsetOn) {
        CList<dPOINT> moved;
        g_OffsetRunPoints(resampled, sp, moved);
        resampled.RemoveAll();
        resampled.AddTail(&moved);
    }
    if (resampled.IsEmpty()) return;

    // A repeated run gets its passes after the first one and no travel stitches.
    if (sp.nRunRepeat > 1) {
        CList<dPOINT> passes;
        g_RepeatRunPasses(resampled, sp, passes);
        resampled.AddTail(&passes);
        g_DPointListToRunStitches(resampled, out);
    } else {
        const std::vector<dPOINT> r = ToVector(resampled);
        std::vector<dPOINT> a, b;
        bool removeLast = false;
        StartExtension(r, region.ptStart, a);
        EndExtension(r, region.ptEnd, region.bClosed != 0, sp.dRunLen > startSegLen && rotated == 1, b,
                     removeLast);
        // The point to drop is the path's own last one, so this must come before b is added behind
        // it.
        if (removeLast) resampled.RemoveTail();
        // AddHead turns the order round, so a is read from its back to come out in sewing order.
        for (auto it = a.rbegin(); it != a.rend(); ++it) resampled.AddHead(*it);
        AppendAll(b, resampled);
        g_DPointListToRunStitches(resampled, out);
    }
    // A longer set length is kept as it is. The splitting goes over the whole of out, including
    // stitches that were there before the call.
    if (sp.dRunLen <= 120.0) g_SplitOverlongStitches(out, 120.0, fp.bPresetSplitRef10, fp.bSplitMeasure);
}

void g_RepeatRunSegments(CList<dPOINT>& list, BYTE interval, BYTE repeatCount) {
    if (repeatCount < 2) return;
    // The number of passes must be odd to finish on Q, so that the path can go on from there: 4
    // becomes 5.
    const int n = repeatCount % 2 ? repeatCount : repeatCount + 1;
    POSITION cur = list.GetHeadPosition();
    while (cur) {
        POSITION next = cur;
        list.GetNext(next);
        if (!next) break;
        const dPOINT P = list.GetAt(cur), Q = list.GetAt(next);
        POSITION at = next;
        // Each round adds one pass back and one forward. For n = 3 the list reads P, Q, P, Q.
        for (int i = 0; i < (n - 1) / 2; ++i) {
            at = list.InsertAfter(at, P);
            at = list.InsertAfter(at, Q);
        }
        cur = at;
        // Leaves interval segments sewn once before the next repeated one; with 0, all segments
        // are repeated.
        for (int i = 0; i < interval && cur; ++i) list.GetNext(cur);
        if (!cur) break;
        POSITION probe = cur;
        list.GetNext(probe);
        if (!probe) break;
    }
}

void g_MakeTripleRunStitches(const dPOINT& start, const dPOINT& end, BYTE closed, STITCH_PARAM& sp,
                             CList<STITCH_PT>& out, const CList<dPOINT>& path) {
    CList<dPOINT> prepared, R;
    int rotated = 0;
    double startSegLen = 121.0;
    g_PrepareRunPath(path, closed, start, end, rotated, startSegLen, prepared);
    g_ResampleRunPath(prepared, sp.dTripleLen, sp.bTripleVariable, sp.dTripleMinLen, sp.dTripleChord, R);
    if (R.IsEmpty()) return;

    // This copy is taken before the repeats go in, so both ways are searched and sewn along the
    // plain path. They still fit on R afterwards, since repeating leaves its first and last points
    // in place.
    const std::vector<dPOINT> C = ToVector(R);
    std::vector<dPOINT> a, b;
    StartExtension(C, start, a);
    if (sp.bTripleRepeat) g_RepeatRunSegments(R, sp.bTripleInterval, sp.bTripleRepeat);
    bool removeLast = false;
    EndExtension(C, end, closed != 0, sp.dTripleLen > startSegLen && rotated == 1, b, removeLast);
    if (removeLast) R.RemoveTail();

    for (auto it = a.rbegin(); it != a.rend(); ++it) R.AddHead(*it);
    AppendAll(b, R);
    g_DPointListToRunStitches(R, out);
}

}  // namespace dravik

// The bead run: beads dropped one after another along the path, each tied down by a stitch across
// it, with running stitches between beads that lie far apart. Works in design units on the
// editor's own point list and writes the editor's stitch records.
#include "runstitch_internal.h"

#include <cmath>
#include <vector>

#include "common/params/sequin_bead_info.h"
#include "dravik/runstitch.h"
#include "quorith/bezier.h"
#include "quorith/pointlists.h"
#include "quorith/polylines.h"

namespace dravik {

namespace {

typedef CList<CTPoint, CTPoint> PointList;

struct BeadSetting {
    double b = 0.0;  // bead length
    double p = 0.0;  // pitch: the tie stitch across the bead
    double d = 0.0;  // interval between beads
    BYTE code = 0;
    bool addOne = false;
    bool centre = false;
    bool offset = false;
};

// The point at length s along the polyline; its end past the end.
CTPoint PointAt(PointList& line, double s) {
    CTPoint pt;
    POSITION seg = nullptr;
    if (!g_GetPointOfPolyline(line, s, pt, seg)) pt = line.GetTail();
    return pt;
}

void AddStitch(CList<CStitchPos, CStitchPos>& out, const CTPoint& pt, BYTE code = 0) {
    CStitchPos s(pt.x, pt.y);
    s.nAttrCode = code;
    s.nStitchKind = 1;
    out.AddTail(s);
}

}  // namespace

// The bead engine on one node list; appends to result.
static void GenerateBeadRun(const PointList& path, int closed, const BeadSetting& set,
                            CList<CStitchPos, CStitchPos>& result) {
    if (path.IsEmpty()) return;
    PointList nodes, line;
    nodes.AddTail(const_cast<PointList*>(&path));
    g_TBCurveToLine(nodes, line, closed);
    if (line.IsEmpty()) return;
    const CTPoint head = line.GetHead(), tail = line.GetTail();
    if (closed && (tail.x != head.x || tail.y != head.y)) line.AddTail(head);
    if (!closed && set.offset) g_SubHeadDisOflistPoint(line, set.b / 2);
    if (line.IsEmpty()) return;

    const double L = g_GetPolylineLength(line);
    const double p = set.p;
    double d = set.d;
    bool equal = set.centre;
    if (d < p) {
        d = p;
        equal = true;
    }
    if (!std::isfinite(L)) return;
    double nd = std::trunc(L / d) + (set.addOne ? 1 : 0);
    if (nd > 1e7) return;  // far beyond any bead count of a real path
    const int n = (int)nd;

    if (equal) {
        if (n <= 0) return;
        const double step = L / n;
        CTPoint prev = line.GetHead();
        for (int k = 1; k <= n; ++k) {
            const CTPoint next = k == n ? line.GetTail() : PointAt(line, k * step);
            AddStitch(result, next);
            AddStitch(result, prev, set.code);
            AddStitch(result, next);
            prev = next;
        }
        return;
    }

    // Bead positions at k x step, k = 0 .. beads - 1; the last piece ends at the path's end.
    const int beads = n > 0 ? n : 1;
    const double step = n > 0 ? L / n : L;
    for (int k = 0; k < beads; ++k) {
        const double at = k * step;
        const double pieceEnd = k + 1 == beads ? L : (k + 1) * step;
        const double s = pieceEnd - at;
        AddStitch(result, PointAt(line, std::min(at + p, pieceEnd)));
        AddStitch(result, k == 0 ? line.GetHead() : PointAt(line, at), set.code);
        AddStitch(result, PointAt(line, std::min(at + p, pieceEnd)));
        if (k + 1 < beads) {
            const double c = s - p < p / 2 ? 1 : std::trunc(s / p) + 1;
            const double nextEnd = k + 2 == beads ? L : (k + 2) * step;
            for (double i = 1; i < c; ++i) AddStitch(result, PointAt(line, std::min(at + p + i * s / c, nextEnd)));
        } else {
            const CTPoint E = line.GetTail();
            const CStitchPos& last = result.GetTail();
            if (std::hypot((double)last.x - E.x, (double)last.y - E.y) <= p / 2) result.RemoveTail();
            AddStitch(result, E);
        }
    }
}

// Per-piece mode: the path cut at its corner nodes, each piece run on its own.
static void GenerateByPieces(const PointList& path, int closed, const BeadSetting& set,
                             CList<CStitchPos, CStitchPos>& result) {
    if (path.IsEmpty()) return;
    std::vector<CTPoint> pts;
    for (POSITION pos = path.GetHeadPosition(); pos;) pts.push_back(path.GetNext(pos));
    if (closed) pts.push_back(pts.front());
    PointList piece;
    for (size_t i = 0; i < pts.size(); ++i) {
        CTPoint pt = pts[i];
        const bool cut = i > 0 && i + 1 < pts.size() && pt.nType == 0;
        piece.AddTail(pt);
        if (cut) {
            GenerateBeadRun(piece, 0, set, result);
            piece.RemoveAll();
            pt.nType = 0;
            piece.AddTail(pt);
        }
    }
    GenerateBeadRun(piece, 0, set, result);
}

}  // namespace dravik

int g_CreateBeadRunStitch(CList<CTPoint, CTPoint>& path, CTPoint start, CTPoint end, CStitchOutlineType& outline,
                          CStitchEffect& effect, CBeadInfo* beads, CList<CStitchPos, CStitchPos>& out, int closed) {
    (void)start;
    (void)end;
    (void)effect;
    const int done = g_KernelCall(-1, [&]() -> int {
        out.RemoveAll();
        const CStitchBeadRun& r = outline.m_BeadRun;
        // Only the fifteen bead types of the table can be laid.
        if (!beads || r.m_nBeadType < 70 || r.m_nBeadType > 84) return 0;
        dravik::BeadSetting set;
        set.b = beads[r.m_nBeadType - 70].m_nLength * 10.0;
        set.p = set.b + r.m_nEdgeDistance * 20.0;
        set.d = r.m_nSpacing * 10.0;
        set.code = (BYTE)(r.m_nBeadType & 0xFF);
        set.addOne = r.m_nSplitMode == 1;
        set.centre = r.m_bCentreNeedle != 0;
        set.offset = r.m_bOffset != 0;
        if (!dravik::UsableLength(set.p) || !dravik::UsableLength(set.d)) return 0;

        CList<CStitchPos, CStitchPos> result;
        if (!r.m_bKeepVertex) dravik::GenerateBeadRun(path, closed, set, result);
        else dravik::GenerateByPieces(path, closed, set, result);
        if (result.IsEmpty()) return 0;

        const POSITION head = result.GetHeadPosition(), tail = result.GetTailPosition();
        for (POSITION pos = head; pos;) {
            const POSITION at = pos;
            CStitchPos s = result.GetNext(pos);
            if (at == head) {
                s.bFirst = 1;
                out.AddTail(s);
                s.bFirst = 0;
                s.nFuncCode = 19;
                out.AddTail(s);
            } else if (at == tail) {
                out.AddTail(s);
                s.nFuncCode = 20;
                s.bLast = 1;
                out.AddTail(s);
            } else {
                out.AddTail(s);
            }
        }
        return 0;
    });
    if (done < 0) out.RemoveAll();  // never a half-made run
    return 1;
}

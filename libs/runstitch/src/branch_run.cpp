// The branch run: running stitches over one line of a branch figure, begun at the line's point
// nearest the start point and ended at its point nearest the end point. The needle runs out to
// the line's far end, over the whole line and back.
#include "runstitch_internal.h"

#include <cmath>
#include <vector>

#include "common/records.h"
#include "dravik/runstitch.h"

namespace dravik {

namespace {

typedef std::vector<dPOINT> Line;

double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Straight segments and curve chains divided into stitches; their end points stay.
Line ResampleLine(const Line& pts, const STITCH_PARAM& sp) {
    Line res;
    if (pts.empty()) return res;
    res.push_back(pts.front());
    size_t i = 0;
    while (i + 1 < pts.size()) {
        CList<dPOINT> piece, div;
        piece.AddTail(pts[i]);
        size_t j = i + 1;
        if (pts[i].nType == 0) {
            piece.AddTail(pts[j]);
        } else {
            // A chain runs to the first node that is not smooth, carries a mark or ends the line.
            for (; j < pts.size(); ++j) {
                const dPOINT& q = pts[j];
                piece.AddTail(q);
                if (q.nType != 3 && (q.nType != 2 || q.bSelect != 0 || j + 1 == pts.size())) break;
            }
            if (j == pts.size()) j = pts.size() - 1;
        }
        g_ResampleRunPath(piece, sp.dRunLen, pts[i].nType != 0 ? sp.bRunVariable : 0, sp.dRunMinLen, sp.dRunChord,
                          div);
        // The inner division points, then the piece's end point as it was.
        if (!div.IsEmpty()) div.RemoveHead();
        if (!div.IsEmpty()) div.RemoveTail();
        for (POSITION pos = div.GetHeadPosition(); pos;) res.push_back(div.GetNext(pos));
        res.push_back(pts[j]);
        i = j;
    }
    return res;
}

// The first nearest point of all lines to P: its line and index.
void FindNearestBranchPoint(const std::vector<Line>& lines, const dPOINT& P, size_t& line, size_t& index) {
    line = 0;
    index = 0;
    double best = Dist(lines[0][0], P);
    for (size_t l = 0; l < lines.size(); ++l) {
        for (size_t k = 0; k < lines[l].size(); ++k) {
            const double d = Dist(lines[l][k], P);
            if (d < best) {
                best = d;
                line = l;
                index = k;
            }
        }
    }
}

}  // namespace

// Appends the branch run over lines (each with at least one point) to stitches.
static void CreateBranchRun(const std::vector<Line>& given, const dPOINT& start, const dPOINT& end,
                            const STITCH_PARAM& sp, CList<STITCH_PT>& stitches) {
    if (given.empty()) return;
    std::vector<Line> lines;
    for (const Line& l : given) lines.push_back(ResampleLine(l, sp));

    size_t ls, is, le, ie;
    FindNearestBranchPoint(lines, start, ls, is);
    FindNearestBranchPoint(lines, end, le, ie);
    const Line& pts = lines[ls];
    if (le != ls) {
        // No link leads to another line: end at the start line's point nearest the end point.
        std::vector<Line> own{pts};
        FindNearestBranchPoint(own, end, le, ie);
    }

    auto add = [&](size_t k) { stitches.AddTail(STITCH_PT(pts[k].x, pts[k].y)); };
    // Inclusive index runs; an empty run adds nothing.
    auto up = [&](size_t from, size_t to) {
        for (size_t k = from; k <= to && k < pts.size(); ++k) add(k);
    };
    auto down = [&](size_t from, size_t to) {
        if (from >= pts.size()) return;
        for (size_t k = from + 1; k-- > to;) add(k);
    };
    const size_t last = pts.size() - 1;
    add(is);
    if (is < ie) {
        if (is > 0) down(is - 1, 0);
        up(1, is);
        up(is + 1, last);
        if (last > 0) down(last - 1, ie);
    } else {
        up(is + 1, last);
        if (last > 0) down(last - 1, is);
        if (is > 0) down(is - 1, 0);
        up(1, ie);
    }
}

}  // namespace dravik

int g_CreateBranchStitch(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint start, CTPoint end,
                         CStitchOutlineType& outline, CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out) {
    (void)effect;
    const INT_PTR before = out.GetCount();
    const int done = g_KernelCall(-1, [&]() -> int {
        std::vector<dravik::Line> given;
        for (POSITION pos = lines.GetHeadPosition(); pos;) {
            const CComplexline* line = lines.GetNext(pos);
            if (!line || line->m_listPoint.IsEmpty()) continue;
            dravik::Line pts;
            for (POSITION p = line->m_listPoint.GetHeadPosition(); p;)
                pts.push_back(dPOINT::FromDesign(line->m_listPoint.GetNext(p)));
            given.push_back(pts);
        }
        STITCH_PARAM sp;
        sp.SetDefaults();
        const CStitchRun& r = outline.m_Run;
        sp.bRunVariable = r.m_bVariableLength != 0 ? 1 : 0;
        sp.dRunLen = r.m_nStitchLength / 100.0 * 10;
        sp.dRunMinLen = r.m_nMinLength / 100.0 * 10;
        sp.dRunChord = r.m_nChordHeight / 100.0;
        const dPOINT S(start.x / 100.0, start.y / 100.0, 0, start.bSelect);
        const dPOINT E(end.x / 100.0, end.y / 100.0, 0, end.bSelect);

        CList<STITCH_PT> stitches;
        dravik::CreateBranchRun(given, S, E, sp, stitches);
        const POSITION head = stitches.GetHeadPosition(), tail = stitches.GetTailPosition();
        for (POSITION pos = head; pos;) {
            const POSITION at = pos;
            CStitchPos s;
            g_StitchToStitchPos(stitches.GetNext(pos), s);
            s.bFirst = at == head ? 1 : 0;
            s.bLast = at == tail && at != head ? 1 : 0;
            out.AddTail(s);
        }
        return 0;
    });
    if (done < 0) {
        while (out.GetCount() > before) out.RemoveTail();  // the caller's stitches stay as they were
    }
    return 0;
}

/*
 * Offsets closed outlines, unites outlines that cross, and joins open paths end to end, with the
 * Clipper library doing the polygon work. Points travel from a point list to a Clipper path and
 * back, and since a Clipper path holds just coordinates, the select and type marks are remembered
 * beforehand and put on the resulting points. The offset functions multiply their distances by 10
 * to reach coordinate units. Resulting lines are allocated here and appended to the output list,
 * which is not cleared first, and nothing here frees them afterwards.
 */
#include "records/clipper_outlines.h"

#include "quorith/arrows.h"
#include "quorith/lines.h"
#include "quorith/pointlists.h"
#include "quorith/polylines.h"
#include "records/path_geometry.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

struct Remembered {
    CTPoint first;
    BYTE lastSelect = 0;
    BYTE lastType = 0;
};

// Must run before the conversion to a Clipper path, which loses the marks. The last point's marks
// stand for the whole outline, and an empty polygon throws.
Remembered Remember(CList<CTPoint, CTPoint>& polygon) {
    if (polygon.IsEmpty()) AfxThrowInvalidArgException();
    Remembered r;
    r.first = polygon.GetHead();
    r.lastSelect = polygon.GetTail().bSelect;
    r.lastType = polygon.GetTail().nType;
    return r;
}

// May return several contours when shrinking splits the shape, or none when it shrinks away.
ClipperLib::Paths RunOffset(const ClipperLib::Path& path, bool round, double delta) {
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPath(path, round ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    // The higher limit lets sharp corners keep their points; at 2.0 Clipper would cut them off
    // much sooner. Execute reads the limit, so setting it after AddPath is early enough.
    if (!round) offset.MiterLimit = 100.0;
    ClipperLib::Paths result;
    offset.Execute(result, delta);
    return result;
}

// A contour as a closed counter-clockwise line started near the polygon's first point.
CComplexline* ContourLine(const ClipperLib::Path& contour, const Remembered& r, bool withBounds) {
    auto* line = new CComplexline;
    g_ClipperPathToList(contour, line->m_listPoint);
    for (POSITION pos = line->m_listPoint.GetHeadPosition(); pos;) {
        CTPoint& p = line->m_listPoint.GetNext(pos);
        p.bSelect = r.lastSelect;
        p.nType = r.lastType;
    }
    if (!line->m_listPoint.IsEmpty()) {
        // Direction first, start point second: reversing the ring afterwards could move the start
        // away again.
        g_CounterClockWiseOflist(line->m_listPoint);
        g_RestartRingAtPoint(r.first, line->m_listPoint);
    }
    line->m_bClosed = 1;
    if (withBounds) line->m_rcBound = g_GetListBoundRect(line->m_listPoint);
    return line;
}

void AppendContours(const ClipperLib::Paths& contours, const Remembered& r, bool withBounds, CComplexlineList& out) {
    for (const ClipperLib::Path& c : contours) out.AddTail(ContourLine(c, r, withBounds));
}

// Repeats the first point at the end, so that the crossing test also sees the closing edge. An
// empty list stays empty.
CList<CTPoint, CTPoint> ClosedCopy(const CList<CTPoint, CTPoint>& pts) {
    CList<CTPoint, CTPoint> copy(pts);
    if (!copy.IsEmpty()) copy.AddTail(CTPoint(copy.GetHead()));
    return copy;
}

CRect Normalised(const CRect& r) {
    CRect n(r);
    n.NormalizeRect();
    return n;
}

}  // namespace

// Appends to out without clearing it, so callers pass a fresh path.
void g_ListToClipperPath(CList<CTPoint, CTPoint>& points, ClipperLib::Path& out) {
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CTPoint& p = points.GetNext(pos);
        out.emplace_back((ClipperLib::cInt)p.x, (ClipperLib::cInt)p.y);
    }
}

// Replaces the contents of out. Each 64-bit coordinate keeps its low 32 bits, which preserves
// negative values in the int range; select and type become 0.
void g_ClipperPathToList(const ClipperLib::Path& in, CList<CTPoint, CTPoint>& out) {
    out.RemoveAll();
    for (const ClipperLib::IntPoint& p : in)
        out.AddTail(CTPoint((int)(uint32_t)(uint64_t)p.X, (int)(uint32_t)(uint64_t)p.Y, 0, 0));
}

// Keeps just the first contour Clipper returns, in Clipper's own direction and starting point. The
// polygon is fully read before out is cleared, so both may be the same list. If nothing is left
// after shrinking, out ends up empty.
void g_OffsetPathClipper(CList<CTPoint, CTPoint>& polygon, double distance, CList<CTPoint, CTPoint>& out, int bRound) {
    const Remembered r = Remember(polygon);
    ClipperLib::Path path;
    g_ListToClipperPath(polygon, path);
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPath(path, bRound ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.MiterLimit = 100.0;
    ClipperLib::Paths result;
    offset.Execute(result, distance * 10.0);
    out.RemoveAll();
    if (result.empty()) return;
    for (const ClipperLib::IntPoint& p : result.front())
        out.AddTail(CTPoint((int)(uint32_t)(uint64_t)p.X, (int)(uint32_t)(uint64_t)p.Y, r.lastType, r.lastSelect));
}

void g_OffsetToComplexLines(CList<CTPoint, CTPoint>& polygon, double distance, CComplexlineList& out, int bRound) {
    const Remembered r = Remember(polygon);
    // A distance of practically zero bypasses Clipper, so the points and their own select and type
    // marks are copied unchanged.
    if (distance > -0.0001 && distance < 0.0001) {
        auto* line = new CComplexline;
        line->m_listPoint.AddTail(&polygon);
        g_CounterClockWiseOflist(line->m_listPoint);
        g_RestartRingAtPoint(r.first, line->m_listPoint);
        line->m_bClosed = 1;
        line->m_rcBound = g_GetListBoundRect(line->m_listPoint);
        out.AddTail(line);
        return;
    }
    ClipperLib::Path path;
    g_ListToClipperPath(polygon, path);
    AppendContours(RunOffset(path, bRound != 0, distance * 10.0), r, true, out);
}

// Builds a list of offset distances from the settings and then makes the contours for each in that
// order. An offset type or direction other than 0 or 1 leaves the list empty, and nothing is
// added. The lines get no bounding rectangle here.
void g_OffsetPrimitiveClipper(CList<CTPoint, CTPoint>& polygon, COffsetPara para, CComplexlineList& out) {
    const Remembered r = Remember(polygon);
    ClipperLib::Path path;
    g_ListToClipperPath(polygon, path);

    std::vector<double> rings;
    if (para.m_nOffsetType == 0 && (para.m_nStitchDir == 0 || para.m_nStitchDir == 1)) {
        // Direction 0 hands the rings out from the outermost, 1 from the innermost.
        const bool descending = (para.m_nStitchDir == 0) == (para.m_nSize > 0);
        for (int k = 1; k <= para.m_nSum; ++k) {
            const int i = descending ? para.m_nSum - k + 1 : k;
            rings.push_back((double)(i * para.m_nSize) * 10.0);
        }
    } else if (para.m_nOffsetType == 1 && (para.m_nStitchDir == 0 || para.m_nStitchDir == 1)) {
        // Each distance is the running sum of the enabled steps. With steps 0 and 2 enabled at 10
        // and 5, the totals are 100 and 150, and direction 0 hands out 150 first.
        double total[8];
        double sum = 0.0;
        for (int j = 0; j < 8; ++j) {
            if (para.m_bOffet[j]) sum += (double)para.m_nOffet[j];
            total[j] = 10.0 * sum;
        }
        for (int k = 0; k < 8; ++k) {
            const int j = para.m_nStitchDir == 0 ? 7 - k : k;
            if (para.m_bOffet[j]) rings.push_back(total[j]);
        }
    }

    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.MiterLimit = 100.0;
    // The same offset object serves each ring, always starting from the original path, so rounding
    // does not build up from ring to ring.
    for (double delta : rings) {
        ClipperLib::Paths result;
        offset.Execute(result, delta);
        AppendContours(result, r, false, out);
    }
}

// Repeatedly replaces two crossing lines by their union until no pair is left to unite or the
// merge limit is reached. It works on copies, so the input lines stay as they are. Their m_rcBound
// must be up to date, because pairs whose rectangles do not meet are skipped without looking at
// the points.
void g_UniteOverlappingLines(CComplexlineList& lines, CComplexlineList& out) {
    std::vector<CComplexline*> work;
    size_t totalPoints = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        CComplexline* src = lines.GetNext(pos);
        if (!src) continue;
        auto* copy = new CComplexline;
        copy->m_bClosed = src->m_bClosed;
        copy->m_bHole = src->m_bHole;
        copy->m_rcBound = src->m_rcBound;
        copy->m_listPoint.AddTail(&src->m_listPoint);
        totalPoints += (size_t)src->m_listPoint.GetCount();
        work.push_back(copy);
    }
    // Lines that came out of one union are that union already: they are never united with each
    // other again (an outline that touches itself would otherwise be united for ever).
    std::map<CComplexline*, int> unionOf;
    int nextUnion = 1;
    // A bound on the merges as a last guard against repeating unions.
    size_t mergesLeft = 4 * (work.size() + totalPoints) + 16;

    bool merged = true;
    while (merged && mergesLeft > 0) {
        merged = false;
        for (size_t i = 0; i < work.size() && !merged; ++i) {
            for (size_t j = 0; j < work.size() && !merged; ++j) {
                if (i == j) continue;
                CComplexline* A = work[i];
                CComplexline* B = work[j];
                const int ga = unionOf.count(A) ? unionOf[A] : 0;
                const int gb = unionOf.count(B) ? unionOf[B] : 0;
                // Group 0 marks an input line, and two of those may be united.
                if (ga != 0 && ga == gb) continue;
                CRect ra = Normalised(A->m_rcBound), rb = Normalised(B->m_rcBound);
                if (!g_IsRectIntersect(&ra, &rb, 1)) continue;
                CList<CTPoint, CTPoint> pa = ClosedCopy(A->m_listPoint), pb = ClosedCopy(B->m_listPoint);
                if (!g_IsTwoPolylineOfInt(pa, pb)) continue;

                merged = true;
                --mergesLeft;
                ClipperLib::Path subject, clip;
                g_ListToClipperPath(A->m_listPoint, subject);
                g_ListToClipperPath(B->m_listPoint, clip);
                ClipperLib::Clipper clipper;
                clipper.AddPath(subject, ClipperLib::ptSubject, true);
                clipper.AddPath(clip, ClipperLib::ptClip, true);
                // The entries go before the lines are deleted, because a new line could be given
                // the same address and would inherit the old group.
                unionOf.erase(A);
                unionOf.erase(B);
                delete A;
                delete B;
                // The larger index goes first, since erasing the smaller one would shift it. The
                // changed vector is also why both loops stop after a merge and start over.
                work.erase(work.begin() + (long)std::max(i, j));
                work.erase(work.begin() + (long)std::min(i, j));
                ClipperLib::PolyTree tree;
                if (clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd)) {
                    ClipperLib::Paths paths;
                    ClipperLib::PolyTreeToPaths(tree, paths);
                    const int group = nextUnion++;
                    // Holes of the union become ordinary lines here, counter-clockwise and not
                    // marked as holes.
                    for (const ClipperLib::Path& p : paths) {
                        auto* line = new CComplexline;
                        g_ClipperPathToList(p, line->m_listPoint);
                        line->m_bClosed = 1;
                        line->m_rcBound = g_GetListBoundRect(line->m_listPoint);
                        g_CounterClockWiseOflist(line->m_listPoint);
                        line->m_bHole = 0;
                        work.push_back(line);
                        unionOf[line] = group;
                    }
                }
            }
        }
    }
    for (CComplexline* line : work) out.AddTail(line);
}

// Joins two paths at the first pair of ends closer than 1000, trying the start of a before its
// end. The joint keeps the point of a as a corner and drops the matching point of b: P, Q and R, S
// with Q near R become P, Q, S. With no ends that close, out gets nothing; an empty path throws.
void g_JoinOpenPaths(CList<CTPoint, CTPoint>& a, int /*aClosed*/, CList<CTPoint, CTPoint>& b, int /*bClosed*/,
                     CComplexlineList& out) {
    if (a.IsEmpty() || b.IsEmpty()) AfxThrowInvalidArgException();
    std::vector<CTPoint> va, vb;
    for (POSITION pos = a.GetHeadPosition(); pos;) va.push_back(a.GetNext(pos));
    for (POSITION pos = b.GetHeadPosition(); pos;) vb.push_back(b.GetNext(pos));
    // These are copies, so marking a joint as a corner below does not alter them.
    const CTPoint A0 = va.front(), A1 = va.back(), B0 = vb.front(), B1 = vb.back();
    auto near = [](const CTPoint& p, const CTPoint& q) { return g_DistOfTwoPoint(p, q) < 1000.0; };

    std::vector<CTPoint> j;
    std::vector<CTPoint> ra(va.rbegin(), va.rend()), rb(vb.rbegin(), vb.rend());
    if (near(A0, B0)) {
        j.assign(rb.begin(), rb.end() - 1);  // b reversed without B0
        va.front().nType = TPOINT_CORNER;
        j.insert(j.end(), va.begin(), va.end());
    } else if (near(A0, B1)) {
        ra.back().nType = TPOINT_CORNER;
        j = ra;
        j.insert(j.end(), rb.begin() + 1, rb.end());  // b reversed without B1
    } else if (near(A1, B0)) {
        va.back().nType = TPOINT_CORNER;
        j = va;
        j.insert(j.end(), vb.begin() + 1, vb.end());  // b without B0
    } else if (near(A1, B1)) {
        va.back().nType = TPOINT_CORNER;
        j = va;
        j.insert(j.end(), rb.begin() + 1, rb.end());
    } else {
        return;
    }

    auto* line = new CComplexline;
    line->m_bClosed = 0;
    // If the two outer ends also meet, the last point is dropped as a double of the first, which
    // becomes a corner: five points turn into a closed line of four. A single point counts as
    // meeting itself and stays as a closed line of one.
    if (near(j.front(), j.back())) {
        CTPoint first = j.front();
        first.nType = TPOINT_CORNER;
        if (j.size() >= 2) {
            j.erase(j.begin());
            j.pop_back();
        } else {
            j.clear();
        }
        j.insert(j.begin(), first);
        line->m_bClosed = 1;
    }
    for (const CTPoint& p : j) line->m_listPoint.AddTail(p);
    out.AddTail(line);
}

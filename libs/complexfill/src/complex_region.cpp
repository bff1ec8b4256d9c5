/*
 * Turns editor outlines into the region record and point list of the fill, offsets outlines, and
 * spaces points along paths. Outline work stays in integer design units; division by 100 happens
 * where kernel points are made. The resamplers build on one forward walk that appends to its
 * output: callers joining pieces first remove the output's tail, because the next piece starts
 * with that same point. An output that is not empty on entry is therefore expected to end where
 * the new path begins, both for paths with corners and for rows with turns.
 */
#include "complex_region.h"

#include <clipper.hpp>
#include <cmath>
#include <memory>

#include "common/stitchpoly.h"
#include "quorith/angles.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/pointlists.h"
#include "quorith/polylines.h"

namespace plorwin {

namespace {

constexpr double kDegPerRad = 57.29577951308232;

dPOINT KernelPoint(const CTPoint& p, BYTE second) {
    dPOINT d;
    d.x = p.x / 100.0;
    d.y = p.y / 100.0;
    d.bSelect = p.bSelect;
    d.nType = second;
    return d;
}

double Dist(const CTPoint& a, const CTPoint& b) { return std::hypot((double)b.x - a.x, (double)b.y - a.y); }

double PathLength(CList<CTPoint, CTPoint>& path) {
    double len = 0.0;
    POSITION pos = path.GetHeadPosition();
    if (!pos) return 0.0;
    CTPoint prev = path.GetNext(pos);
    while (pos) {
        const CTPoint cur = path.GetNext(pos);
        len += Dist(prev, cur);
        prev = cur;
    }
    return len;
}

void ResampleRowsAndTurns(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& out, double step, double maxTurn,
                          BYTE turnMark) {
    POSITION pos = path.GetHeadPosition();
    // A path of one point adds nothing, since points are written per segment.
    if (!pos) return;
    CTPoint prev = path.GetNext(pos);
    int segment = 0;
    while (pos) {
        const CTPoint cur = path.GetNext(pos);
        if (segment % 2 == 0) {
            CList<CTPoint, CTPoint> row;
            row.AddTail(prev);
            row.AddTail(cur);
            // The row writes its own first point again, so the end of the turn before it is taken
            // off.
            if (!out.IsEmpty()) out.RemoveTail();
            g_ResamplePathForward(row, out, step);
        } else {
            const double d = Dist(prev, cur);
            if (d < maxTurn || !(maxTurn > 1e-9)) {
                out.AddTail(cur);
            } else {
                // A turn of 250 with maxTurn 100 becomes 3 pieces of 83.3; one of exactly 100
                // becomes 2 of 50. Only the inner points carry turnMark.
                const int n = (int)(d / maxTurn) + 1;
                for (int i = 1; i < n; ++i) {
                    CTPoint a = prev, b = cur, p;
                    g_GetLineInnerPoint(a, b, p, d * i / n);
                    p.bSelect = turnMark;
                    out.AddTail(p);
                }
                out.AddTail(cur);
            }
        }
        prev = cur;
        ++segment;
    }
}

}  // namespace

void g_PrepareComplexRegion(CTypedPtrList<CObList, CComplexline*>& lines, CList<dPOINT>& points, CTPoint dirStart,
                            CTPoint dirEnd, CTPoint start, CTPoint end, FILL_REGION& region) {
    points.RemoveAll();
    CRect box;
    box.SetRectEmpty();
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        if (!line) continue;
        // The box takes in the bound of a line even when its outline turns out to have no points.
        box |= line->m_rcBound;
        // The conversion empties its output, so each outline goes through a scratch list.
        CList<dPOINT> scratch;
        g_CTPointListToDPointList(line->m_listPoint, scratch);
        if (scratch.IsEmpty()) continue;  // no first or last node to record
        POSITION before = points.GetTailPosition();
        points.AddTail(&scratch);
        GROUP_INFO info;
        // The group starts at the node after the old tail, or at the head if the list was empty.
        // Groups hold positions in points, so that list has to keep its nodes for as long as
        // region is used.
        info.First = before ? [&] {
            POSITION q = before;
            points.GetNext(q);
            return q;
        }()
                            : points.GetHeadPosition();
        info.Last = points.GetTailPosition();
        info.bGroupFlag = 1;
        info.bGroupKind = line->m_bHole;
        region.lstContours.AddTail(info);
    }

    // The direction line goes in last, so its two points are the final two of the list.
    points.AddTail(KernelPoint(dirStart, dirStart.nType));
    GROUP_INFO dir;
    dir.First = points.GetTailPosition();
    points.AddTail(KernelPoint(dirEnd, dirEnd.nType));
    dir.Last = points.GetTailPosition();
    dir.bGroupFlag = 0;
    dir.bGroupKind = 2;
    region.lstContours.AddTail(dir);

    // The sums in 64 bits: outlines may reach the ends of the int range.
    region.ptCentre.x = (int)(((long long)box.left + box.right) / 2) / 100.0;
    region.ptCentre.y = (int)(((long long)box.top + box.bottom) / 2) / 100.0;
    region.ptMin.x = box.left / 100.0;
    region.ptMin.y = box.top / 100.0;
    region.ptMax.x = box.right / 100.0;
    region.ptMax.y = box.bottom / 100.0;
    region.ptStart = KernelPoint(start, 0);
    region.ptEnd = KernelPoint(end, 0);
    region.bClosed = 1;
    region.bRegionType = 6;
}

void g_OffsetComplexLines(CTypedPtrList<CObList, CComplexline*>& lines, CTypedPtrList<CObList, CComplexline*>& out,
                          double distance) {
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        if (!line) continue;
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(line->m_listPoint, flat, 1);
        CList<CTPoint, CTPoint> pts;
        if (line->m_bHole == 0 || line->m_bHole == 1) {
            ClipperLib::Path path;
            for (POSITION q = flat.GetHeadPosition(); q;) {
                const CTPoint& t = flat.GetNext(q);
                path.emplace_back((ClipperLib::cInt)t.x, (ClipperLib::cInt)t.y);
            }
            // The miter limit of 2 lets a corner reach at most twice the distance from its old
            // vertex; sharper corners are squared off.
            ClipperLib::ClipperOffset co(2.0, 0.25);
            co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            ClipperLib::Paths solution;
            // A negative delta shrinks a closed polygon. One that shrinks away gives no paths, and
            // its new line is still added, with no points and its bound not set here.
            co.Execute(solution, line->m_bHole == 0 ? -distance : distance);
            for (const ClipperLib::Path& s : solution)
                for (const ClipperLib::IntPoint& q : s) pts.AddTail(CTPoint((int)q.X, (int)q.Y));
            if (!pts.IsEmpty()) g_CounterClockWiseOflist(pts);
        }
        // The unique_ptr holds the line until the list has taken the pointer, so a throwing
        // AddTail does not leak it.
        auto owned = std::make_unique<CComplexline>();
        out.AddTail(owned.get());
        CComplexline* copy = owned.release();
        copy->m_bHole = line->m_bHole;
        copy->m_bClosed = line->m_bClosed;
        copy->m_listPoint.AddTail(&pts);
        if (!pts.IsEmpty()) copy->m_rcBound = g_GetListBoundRect(pts);
    }
}

void g_ResamplePathForward(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& out, double step) {
    if (path.IsEmpty()) return;
    const double L = PathLength(path);
    const CTPoint first = path.GetHead();
    const CTPoint last = path.GetTail();
    // A path of no length is one point: copies of it would be stitches of no length.
    if (!(L > 1e-9)) {
        out.AddTail(first);
        return;
    }
    int n;
    if (!(step > 1e-9) || step > L) {
        // A path shorter than step, or any path when step is unusable, keeps just its ends if they
        // are more than half its length apart. Otherwise it is cut in three to preserve the bend.
        if (Dist(first, last) > L / 2) {
            out.AddTail(first);
            out.AddTail(last);
            return;
        }
        n = 3;
    } else {
        // Length 900 at step 300 gives 4 pieces of 225, so an exact multiple is still divided once
        // more.
        n = std::max(2, (int)g_FloatToInt(L / step) + 1);
    }
    out.AddTail(first);
    // One walk along the path for all the points, as they come in order along it.
    POSITION pos = path.GetHeadPosition();
    CTPoint prev = path.GetNext(pos), cur = prev;
    double walked = 0.0, seg = 0.0;
    bool inSegment = false;
    for (int i = 1; i <= n; ++i) {
        if (i == n) {
            out.AddTail(last);
            break;
        }
        const double d = L * i / n;
        CTPoint at = last;
        // inSegment keeps the current segment open between targets, as one long segment may hold
        // several points. Length 1000 at step 300 takes 250, 500 and 750 from the same segment.
        while (inSegment || pos) {
            if (!inSegment) {
                cur = path.GetNext(pos);
                seg = Dist(prev, cur);
                inSegment = true;
            }
            // On the last segment the walk stops even if rounding leaves the target just past its
            // end; the point is then cur.
            if (walked + seg >= d || !pos) {
                at = cur;
                if (seg > 0.0 && walked + seg > d) {
                    at = prev;
                    g_GetLineInnerPoint(prev, cur, at, d - walked);
                }
                break;
            }
            walked += seg;
            prev = cur;
            inSegment = false;
        }
        out.AddTail(at);
    }
}

void g_ResamplePathWithCorners(CList<CTPoint, CTPoint>& path, int closed, double step, CList<CTPoint, CTPoint>& out) {
    // A point repeating the one before adds no length and no corner.
    CList<CTPoint, CTPoint> pts;
    for (POSITION p = path.GetHeadPosition(); p;) {
        const CTPoint& q = path.GetNext(p);
        if (pts.IsEmpty() || pts.GetTail().x != q.x || pts.GetTail().y != q.y) pts.AddTail(q);
    }
    if (closed && !pts.IsEmpty()) {
        const CTPoint& a = pts.GetHead();
        const CTPoint& b = pts.GetTail();
        // The head is copied first because a refers into the list being extended. A tail at the
        // same place but of another type still gets the closing point.
        if (a.x != b.x || a.y != b.y || a.nType != b.nType) pts.AddTail(CTPoint(a));
    }
    CList<CTPoint, CTPoint> run;
    POSITION pos = pts.GetHeadPosition();
    POSITION prevPos = nullptr;
    while (pos) {
        POSITION here = pos;
        CTPoint p = pts.GetNext(pos);
        if (prevPos && pos && !run.IsEmpty()) {
            CTPoint before = pts.GetAt(prevPos);
            CTPoint after = pts.GetAt(pos);
            // 180 degrees is straight on. A right angle ends the run here and stays a point; a
            // bend of 170 lies inside the run and may be stepped over. The start of a closed path
            // is not tested, but stays a point as the end of its runs.
            if (std::fabs(g_Get3PointAngle(p, before, after)) * kDegPerRad < 150.0) {
                run.AddTail(p);
                if (!out.IsEmpty()) out.RemoveTail();
                g_ResamplePathForward(run, out, step);
                run.RemoveAll();
            }
        }
        run.AddTail(p);
        prevPos = here;
    }
    if (!run.IsEmpty()) {
        if (!out.IsEmpty()) out.RemoveTail();
        g_ResamplePathForward(run, out, step);
    }
}

void g_ResampleRowsAndTurns(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& out, double step,
                            double maxTurn) {
    ResampleRowsAndTurns(path, out, step, maxTurn, 0);
}

void g_ResampleRowsAndMarkedTurns(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& out, double step,
                                  double maxTurn) {
    ResampleRowsAndTurns(path, out, step, maxTurn, 3);
}

// Neither branch writes the end point to. The short form leaves out from as well, while the jump
// form begins with it.
void g_SplitMoveIntoStitches(CTPoint from, CTPoint to, CList<CStitchPos, CStitchPos>& out, double step,
                             double maxMove) {
    out.RemoveAll();
    const double d = Dist(from, to);
    auto inner = [&](int i, int n, BYTE mark) {
        CTPoint p;
        g_GetLineInnerPoint(from, to, p, d * i / n);
        CStitchPos s(p.x, p.y);
        s.nStitchKind = mark;
        out.AddTail(s);
    };
    if (maxMove >= d) {
        if (!(step > 1e-9)) return;
        // A distance of 1000 at step 400 gives 3 pieces, so points at about 333 and 667; a
        // distance below step gives none.
        const int n = (int)(d / step) + 1;
        for (int i = 1; i < n; ++i) inner(i, n, 1);
        return;
    }
    if (!(maxMove > 1e-9)) return;
    int n = (int)(d / maxMove);
    // A jump has at least 4 pieces: with maxMove 100, 250 is cut into 4 of 62.5 and 550 into 6 of
    // 91.7.
    n = n < 3 ? 4 : n + 1;
    CStitchPos a(from.x, from.y);
    a.nAttrCode = 27;
    a.nStitchKind = 1;
    out.AddTail(a);
    for (int i = 1; i < n; ++i) inner(i, n, 2);
}

}  // namespace plorwin

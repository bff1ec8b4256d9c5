/*
 * Builds the flattened outlines of a ring from two ellipses, and cleans, rotates or bounds lists
 * of points. Simplifying a polygon runs the approximation, drops short corner segments from the
 * result and only then replaces the caller's points. The cleaning functions edit the list in place
 * and step past a node before they may remove it.
 */
#include "records/point_list_builders.h"

#include "ostrel/polygon_simplify.h"
#include "quorith/angles.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"
#include "records/path_geometry.h"

#include <vector>

namespace {

// Both points must be corners, so smooth points are not dropped for being close. The limit is
// strict: corners exactly 50 apart both stay.
bool CloseCorners(const CTPoint& a, const CTPoint& b) {
    return g_DistOfTwoPoint(a, b) < 50.0 && a.nType == TPOINT_CORNER && b.nType == TPOINT_CORNER;
}

}  // namespace

void g_MakeRingOutlines(CTPoint a, CTPoint b, CTPoint c, CTPoint d, CTPoint e, CTPoint f, CTPoint g,
                        CList<CTPoint, CTPoint>* outer, CList<CTPoint, CTPoint>* inner) {
    if (!outer || !inner) return;
    const int s = g_NearestEllipseAxisStart(a, b, c, g);

    CList<CTPoint, CTPoint> ellipse;
    g_MakeEllipsePath(a, b, c, ellipse);
    std::vector<CTPoint> ev;
    for (POSITION pos = ellipse.GetHeadPosition(); pos;) ev.push_back(ellipse.GetNext(pos));
    if (ev.size() == 12) {
        // The nodes are read from s with wrap-around. With s = 9 the order is 9, 10, 11, 0 to 8,
        // and node 9 is then added once more as a corner to close the outline.
        for (int i = 0; i < 12; ++i) {
            CTPoint p = ev[(size_t)((s + i) % 12)];
            if (i == 0) p.nType = TPOINT_CORNER;
            outer->AddTail(p);
        }
        CTPoint start = ev[(size_t)s];
        start.nType = TPOINT_CORNER;
        outer->AddTail(start);
    }
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(*outer, flat, 1);
    outer->RemoveAll();
    outer->AddTail(&flat);
    const CTPoint first = outer->GetHead();  // an empty outline raises the invalid-argument exception

    CList<CTPoint, CTPoint> innerCtrl, innerFlat;
    g_MakeEllipsePath(d, e, f, innerCtrl);
    g_TBCurveToLine(innerCtrl, innerFlat, 1);
    CTPoint foot;
    double dist = 0.0;
    POSITION pos1 = nullptr, pos2 = nullptr, pos3 = nullptr;
    g_FixPointAtPolyline(innerFlat, first, foot, dist, pos1, pos2, pos3);
    // The inner outline is rotated to start at pos3: first from there to the tail, then from the
    // head up to it, so no point is taken twice. If pos3 is null, the second loop copies the whole
    // list in its own order.
    for (POSITION pos = pos3; pos;) inner->AddTail(innerFlat.GetNext(pos));
    for (POSITION pos = innerFlat.GetHeadPosition(); pos && pos != pos3;) inner->AddTail(innerFlat.GetNext(pos));
}

void g_SimplifyPolygon(CList<CTPoint, CTPoint>& polygon, int closed) {
    CList<CTPoint, CTPoint> simple;
    g_OpencvapproxPolyDPlistPoint(polygon, simple, closed);
    g_DropShortCornerSegments(simple, closed);
    // Cleaning can remove every point, so the original ones are taken back before polygon is
    // cleared.
    if (simple.IsEmpty()) simple.AddTail(&polygon);
    polygon.RemoveAll();
    polygon.AddTail(&simple);
}

void g_DropShortCornerSegments(CList<CTPoint, CTPoint>& list, int closed) {
    if (list.IsEmpty()) return;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION cur = pos;
        const CTPoint c = list.GetNext(pos);
        if (!pos) break;
        // The earlier of two close corners goes. Corners at x = 0, 30, 60 and 200 on one line
        // leave 60 and 200.
        if (CloseCorners(c, list.GetAt(pos))) list.RemoveAt(cur);
    }
    if (!closed) return;
    // A lone corner is compared with itself here, at distance 0, and removed, hence the empty
    // check that follows.
    if (CloseCorners(list.GetTail(), list.GetHead())) list.RemoveTail();
    if (list.IsEmpty()) return;
    const CTPoint& head = list.GetHead();
    const CTPoint& tail = list.GetTail();
    if (tail.x != head.x || tail.y != head.y) list.AddTail(CTPoint(head));
}

void g_RemoveDuplicatePoints(CList<CTPoint, CTPoint>& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION cur = pos;
        const CTPoint c = list.GetNext(pos);
        if (pos && list.GetAt(pos) == c) list.RemoveAt(cur);
    }
}

void g_RotatePointList(const CTPoint& centre, CList<CTPoint, CTPoint>& list, const double& angle) {
    for (POSITION pos = list.GetHeadPosition(); pos;) g_RotationPoint(centre, list.GetNext(pos), angle);
}

CRect g_GetSplitListBoundRect(CTypedPtrList<CObList, CDefinedSplit*>& splits) {
    // A union ignores empty rectangles, so this start value does not pull the bounds towards the
    // origin.
    CRect rc(0, 0, 0, 0);
    for (POSITION pos = splits.GetHeadPosition(); pos;) {
        CDefinedSplit* s = splits.GetNext(pos);
        if (!s) continue;
        const CRect r = g_GetListBoundRect(s->m_listPoint);
        rc.UnionRect(&rc, &r);
    }
    return rc;
}

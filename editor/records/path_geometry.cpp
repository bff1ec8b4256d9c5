#include "records/path_geometry.h"

#include "quorith/angles.h"
#include "quorith/bezier.h"
#include "quorith/flatten.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

const double kPi = 2.0 * std::asin(1.0);

bool IsAnchor(const CTPoint& p) { return p.nType == TPOINT_CORNER || p.nType == TPOINT_SMOOTH; }

std::vector<CTPoint> ToVector(const CList<CTPoint, CTPoint>& list) {
    std::vector<CTPoint> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

// x and y of the point at arc length target along the polyline; false beyond its end.
bool PointAtLength(const std::vector<CTPoint>& flat, double target, CTPoint& out) {
    if (flat.size() < 2) return false;
    for (size_t i = 0; i + 1 < flat.size(); ++i) {
        CTPoint a = flat[i], b = flat[i + 1];
        const double len = g_DistOfTwoPoint(a, b);
        if (len >= target) {
            CTPoint q = out;
            g_GetLineInnerPoint(a, b, q, target);
            out.x = q.x;
            out.y = q.y;
            return true;
        }
        target -= len;
    }
    return false;
}

std::vector<CTPoint> EllipsePoints(CTPoint a, CTPoint b, CTPoint c) {
    CList<CTPoint, CTPoint> e;
    g_MakeEllipsePath(a, b, c, e);
    return ToVector(e);
}

}  // namespace

void g_MakeEllipsePath(CTPoint a, CTPoint b, CTPoint c, CList<CTPoint, CTPoint>& out) {
    const double r1 = g_DistOfTwoPoint(a, b);
    const double r2 = g_DistOfTwoPoint(a, c);
    const double phi = g_GetAngleToX(a.x, a.y, b.x, b.y);
    g_EllipseToTBezier(g_FloatToInt(a.x - r1), g_FloatToInt(a.y - r2), g_FloatToInt(a.x + r1), g_FloatToInt(a.y + r2),
                       out);
    if (out.IsEmpty()) return;
    const double turn = -phi;
    for (POSITION pos = out.GetHeadPosition(); pos;) g_RotationPoint(a, out.GetNext(pos), turn);
}

int g_NearestEllipseAxisStart(CTPoint a, CTPoint b, CTPoint c, CPoint g) {
    CTPoint b2, c2;
    g_GetLineExtendPoint(b, a, b2, g_DistOfTwoPoint(a, b));
    g_GetLineExtendPoint(c, a, c2, g_DistOfTwoPoint(a, c));
    const CTPoint ends[4] = {b, c, b2, c2};
    const int starts[4] = {3, 0, 9, 6};
    int best = 0;
    double bestDist = g_DistOfTwoPoint(g.x, g.y, b.x, b.y);
    for (int i = 1; i < 4; ++i) {
        const double d = g_DistOfTwoPoint(g.x, g.y, ends[i].x, ends[i].y);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return starts[best];
}

void g_SplitEllipseAtNearestAxis(CTPoint a, CTPoint b, CTPoint c, CPoint g, CList<CTPoint, CTPoint>& half1,
                                 CList<CTPoint, CTPoint>& half2, CList<CTPoint, CTPoint>& axisPair) {
    CTPoint b2, c2;
    g_GetLineExtendPoint(b, a, b2, g_DistOfTwoPoint(a, b));
    g_GetLineExtendPoint(c, a, c2, g_DistOfTwoPoint(a, c));
    const int s = g_NearestEllipseAxisStart(a, b, c, g);
    const std::vector<CTPoint> e = EllipsePoints(a, b, c);
    half1.RemoveAll();
    half2.RemoveAll();
    if (e.size() != 12) return;
    for (int i = 0; i <= 6; ++i) {
        half1.AddTail(e[(size_t)((s + i) % 12)]);
        half2.AddTail(e[(size_t)((s - i + 12) % 12)]);
    }
    half1.GetHead().nType = half1.GetTail().nType = TPOINT_CORNER;
    half2.GetHead().nType = half2.GetTail().nType = TPOINT_CORNER;
    if (s == 0 || s == 6) {
        axisPair.AddTail(b);
        axisPair.AddTail(b2);
    } else {
        axisPair.AddTail(c);
        axisPair.AddTail(c2);
    }
}

void g_MakeRoundRectPath(CTPoint corners[4], double radius, CList<CTPoint, CTPoint>& out) {
    if (radius <= 0) {
        for (int i = 0; i < 4; ++i) out.AddTail(corners[i]);
        out.AddTail(corners[0]);
        return;
    }
    out.RemoveAll();
    const double r = std::min(0.5 * std::min(g_DistOfTwoPoint(corners[0], corners[1]),
                                             g_DistOfTwoPoint(corners[0], corners[3])),
                              radius);
    const double k = r * 0.358 * 0.6;
    for (int i = 0; i < 4; ++i) {
        CTPoint ci = corners[i], cp = corners[(i + 3) % 4], cn = corners[(i + 1) % 4];
        CTPoint p, q1, q2, p2;
        g_GetLineInnerPoint(ci, cp, p, r);
        g_GetLineInnerPoint(ci, cp, q1, k);
        g_GetLineInnerPoint(ci, cn, q2, k);
        g_GetLineInnerPoint(ci, cn, p2, r);
        g_TBezierToLine(out, p.x, p.y, q1.x, q1.y, q2.x, q2.y, p2.x, p2.y);
    }
    if (!out.IsEmpty()) out.AddTail(CTPoint(out.GetHead()));
}

int g_SplitPathAtCorners(CList<CTPoint, CTPoint>& path, int closed, CObList& out) {
    if (path.IsEmpty()) return 0;
    if (closed) path.AddTail(CTPoint(path.GetHead()));
    const std::vector<CTPoint> v = ToVector(path);
    int cuts = 0;
    auto piece = new CComplexline;
    piece->m_bClosed = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        piece->m_listPoint.AddTail(v[i]);
        if (v[i].nType != TPOINT_CORNER || i == 0 || i + 1 >= v.size()) continue;
        double a = g_GetCrossAngle(tagPOINT{v[i - 1].x, v[i - 1].y}, tagPOINT{v[i].x, v[i].y},
                                   tagPOINT{v[i + 1].x, v[i + 1].y});
        if (a > kPi) a -= kPi;
        if (a >= kPi * 30 / 180 && a <= kPi * 150 / 180) {
            out.AddTail(piece);
            ++cuts;
            piece = new CComplexline;
            piece->m_bClosed = 0;
            CTPoint corner = v[i];
            corner.nType = TPOINT_CORNER;
            piece->m_listPoint.AddTail(corner);
        }
    }
    if (!piece->m_listPoint.IsEmpty())
        out.AddTail(piece);
    else
        delete piece;
    return cuts > 0 ? 1 : 0;
}

void g_RestartRingAtPoint(const CTPoint& p, CList<CTPoint, CTPoint>& ring) {
    if (ring.IsEmpty()) AfxThrowInvalidArgException();
    ring.AddTail(CTPoint(ring.GetHead()));
    CTPoint foot;
    double d = 0.0;
    POSITION pos1 = nullptr, pos2 = nullptr, pos3 = nullptr;
    g_FixPointAtPolyline(ring, p, foot, d, pos1, pos2, pos3);

    std::vector<CTPoint> r;
    size_t startIdx = 0, endIdx = 0, vertexIdx = 0;
    bool haveVertex = false;
    for (POSITION pos = ring.GetHeadPosition(); pos;) {
        if (pos == pos1) startIdx = r.size();
        if (pos == pos3) endIdx = r.size();
        if (pos2 && pos == pos2) {
            vertexIdx = r.size();
            haveVertex = true;
        }
        r.push_back(ring.GetNext(pos));
    }
    size_t s;
    if (haveVertex) {
        s = vertexIdx;
    } else {
        CTPoint q;
        g_FixPointAtline(p, r[startIdx], r[endIdx], q);
        s = g_DistOfTwoPoint(r[startIdx], q) > g_DistOfTwoPoint(q, r[endIdx]) ? endIdx : startIdx;
    }
    const size_t m = r.size();
    std::vector<CTPoint> walk;
    walk.push_back(r[s]);
    for (size_t i = (s + 1) % m;; i = (i + 1) % m) {
        walk.push_back(r[i]);
        if (i == startIdx) break;
    }
    ring.RemoveAll();
    for (const CTPoint& t : walk) ring.AddTail(t);
}

void g_GetPointAtPathFraction(CList<CTPoint, CTPoint>& path, double fraction, CTPoint& out) {
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(path, flat, 0);
    const double length = g_GetPolylineLength(flat);
    PointAtLength(ToVector(flat), length * fraction, out);
}

void g_GetPointAtSegmentFraction(CList<CTPoint, CTPoint>& path, SEGMENT_POS& pos, CTPoint& out) {
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(path, flat, 0);
    const double length = g_GetPolylineLength(flat);
    std::vector<CTPoint> anchors;
    for (POSITION p = path.GetHeadPosition(); p;) {
        const CTPoint& t = path.GetNext(p);
        if (IsAnchor(t)) anchors.push_back(t);
    }
    const int k = pos.segment;
    if (k >= 1 && (size_t)k < anchors.size()) {
        const CTPoint& anchor = anchors[(size_t)k - 1];
        const CTPoint& next = anchors[(size_t)k];
        const double e = pos.fraction;
        if (std::fabs(e - 1) < 1e-4) {
            out = next;
        } else if (std::fabs(e) < 1e-4) {
            out = anchor;
        } else {
            double t = 0.0, u = 0.0;
            g_GetPointFractionOnPolyline(flat, length, anchor, &t);
            g_GetPointFractionOnPolyline(flat, length, next, &u);
            PointAtLength(ToVector(flat), (t + (u - t) * e) * length, out);
        }
    }
    out.bSelect = 0;
}

namespace {

// Shared by point and stitch lists: both hold x and y first.
template <class T>
int HitPolylinePoint(CList<T, T>& list, double tol, CPoint p, CTPoint& out, double& dist, POSITION& segStart,
                     POSITION& vertex, POSITION& segEnd) {
    if (list.IsEmpty()) return 0;
    auto setVertex = [&](const T& v) {
        out.x = v.x;
        out.y = v.y;
        out.bSelect = 0;
        out.nType = 0;
    };
    if (list.GetCount() == 1) {
        const T& only = list.GetHead();
        const double d = g_DistOfTwoPoint(p.x, p.y, only.x, only.y);
        if (tol <= d) return 0;
        setVertex(only);
        dist = d;
        segStart = vertex = segEnd = list.GetHeadPosition();
        return 1;
    }
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION nodePos = pos;
        const T node = list.GetNext(pos);
        if (node.x == p.x && node.y == p.y) {
            setVertex(node);
            dist = 1e-15;
            vertex = nodePos;
            segEnd = pos;
            POSITION prev = nodePos;
            list.GetPrev(prev);
            segStart = prev ? prev : nodePos;
            return 1;
        }
        if (!pos) return 0;
        POSITION nextPos = pos;
        const T& next = list.GetAt(nextPos);
        if (next.x == p.x && next.y == p.y) {
            setVertex(next);
            dist = 0.0;
            vertex = nextPos;
            segStart = nodePos;
            POSITION after = nextPos;
            list.GetNext(after);
            segEnd = after ? after : nextPos;
            return 1;
        }
        double dMin = 0.0, dMax = 0.0;
        CPoint nearest, farthest;
        g_GetMinMaxDistPointOnLine(p.x, p.y, node.x, node.y, next.x, next.y, dMin, dMax, nearest, farthest);
        if (tol > dMin) {
            out.x = nearest.x;
            out.y = nearest.y;
            dist = dMin;
            segStart = nodePos;
            segEnd = nextPos;
            vertex = nullptr;
            return 1;
        }
    }
    return 0;
}

}  // namespace

int g_HitPolylinePointEx(CList<CTPoint, CTPoint>& list, double tol, CPoint p, CTPoint& out, double& dist,
                         POSITION& segStart, POSITION& vertex, POSITION& segEnd) {
    return HitPolylinePoint(list, tol, p, out, dist, segStart, vertex, segEnd);
}

int g_HitPolylinePoint(CList<CTPoint, CTPoint>& list, double tol, CPoint p, CTPoint& out) {
    double d = 0.0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    return HitPolylinePoint(list, tol, p, out, d, a, b, c);
}

int g_HitPolylinePoint(CList<CStitchPos, CStitchPos>& list, double tol, CPoint p, CTPoint& out) {
    double d = 0.0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    return HitPolylinePoint(list, tol, p, out, d, a, b, c);
}

int g_ConstrainHandleDelta(int nHandle, CRect rect, CTPoint from, CTPoint to, int& dx, int& dy) {
    dx = to.x - from.x;
    dy = to.y - from.y;
    switch (nHandle) {
    case 2: case 6: dx = 0; return 1;
    case 4: case 8: dy = 0; return 1;
    case 1: case 3: case 5: case 7: break;
    default: return 0;
    }
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // A rectangle without width or height has no aspect ratio to keep.
    if (w == 0 || h == 0) return 0;
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // Directions with y upward, in degrees.
    auto dir = [&](int x, int y) { return g_GetAngle(x - cx, cy - y) * 180.0 / kPi; };
    const double tr = dir(rect.right, rect.top), tl = dir(rect.left, rect.top);
    const double bl = dir(rect.left, rect.bottom), br = dir(rect.right, rect.bottom);
    const double a = dir(to.x, to.y);
    const int sign = (nHandle == 3 || nHandle == 7) ? -1 : 1;
    if ((a > tr && a < tl) || (a > bl && a < br)) {
        dy = sign * g_FloatToInt((double)dx / w * h);
    } else if ((a > tl && a < bl) || a > br || a < tr) {
        dx = sign * g_FloatToInt((double)dy / h * w);
    }
    return 1;
}

void g_RemoveSmallOutlines(CObList& outlines, int nMinArea) {
    for (POSITION pos = outlines.GetHeadPosition(); pos;) {
        POSITION cur = pos;
        CComplexline* line = dynamic_cast<CComplexline*>(outlines.GetNext(pos));
        if (!line) continue;
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(line->m_listPoint, flat, line->m_bClosed);
        if (g_GetAreaOfPolygon(flat) < nMinArea) {
            outlines.RemoveAt(cur);
            delete line;
        }
    }
}

void g_GetPointsChainHull(CList<CTPoint, CTPoint>& points, CList<CTPoint, CTPoint>& out) {
    std::vector<std::pair<double, double>> v;
    v.reserve((size_t)points.GetCount());
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CTPoint& p = points.GetNext(pos);
        v.emplace_back(p.x / 100.0, p.y / 100.0);
    }
    const CChainHull hull(std::move(v));
    for (const auto& [x, y] : g_ChainHullOfPoints(hull))
        out.AddTail(CTPoint(g_FloatToInt(x * 100.0), g_FloatToInt(y * 100.0), 0, 0));
}
